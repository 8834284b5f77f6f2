// The Windows program with its windows, under wine on a private X server
// (tools/wine-desktop gives each test its own server and prefix): a stack is
// made and saved by a runvane.exe -ui run, then opened by runvane.exe
// without -ui; its handlers print what reaches them, and the test drives and
// looks at the windows through the system, as another program would.

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "tests/support/stack-scripts.h"
#include "tests/support/windows-child.h"

namespace
{

using stack_scripts::kAnnounce;
using stack_scripts::kAnnounceLine;

std::wstring Wide(const std::string &text)
{
    return std::wstring(text.begin(), text.end());
}

std::wstring Program()
{
    return L"\"" + windows_child::ProgramFolder() + L"\\runvane.exe\"";
}

// A folder of its own for the files of one test, with forward slashes as
// scripts write paths.
std::string ScratchFolder()
{
    char t_base[MAX_PATH];
    GetTempPathA(MAX_PATH, t_base);
    static int s_serial = 0;
    std::string t_folder = std::string(t_base) + "runvane-desktop-" + std::to_string(GetCurrentProcessId()) + "-" +
                           std::to_string(++s_serial);
    CreateDirectoryA(t_folder.c_str(), nullptr);
    for (char &c : t_folder)
        if (c == '\\')
            c = '/';
    return t_folder;
}

bool WriteFile(const std::string &path, const std::string &text)
{
    FILE *t_stream = fopen(path.c_str(), "wb");
    if (t_stream == nullptr)
        return false;
    fwrite(text.data(), 1, text.size(), t_stream);
    return fclose(t_stream) == 0;
}

// The stack saved by a headless run: `setup` are statements about stack
// "Quiz", `script` its script. Answers the file's path.
std::string MakeStack(const std::string &setup, const std::string &script)
{
    std::string t_folder = ScratchFolder();
    std::string t_path = t_folder + "/quiz.kwx";
    std::string t_maker = t_folder + "/maker.kwxs";
    EXPECT_TRUE(WriteFile(t_maker, stack_scripts::StackMaker(t_path, setup, script)));
    windows_child::Child t_child(Program() + L" -ui \"" + Wide(t_maker) + L"\"");
    long long t_status = t_child.finish();
    EXPECT_EQ(t_child.out().substr(0, 6), "saved\n") << t_child.error();
    EXPECT_EQ(t_status, 0);
    return t_path;
}

// The program on a stack file with its windows; ended when the object ends.
class DesktopRun
{
public:
    explicit DesktopRun(const std::string &stack_file)
        : m_child(Program() + L" \"" + Wide(stack_file) + L"\""), m_deadline(GetTickCount64() + 30000)
    {
    }

    // The rest of the next line printed that starts with the prefix; none
    // when the program ends or its 30 s are up first.
    std::optional<std::string> awaitLine(const std::string &prefix)
    {
        while (GetTickCount64() < m_deadline)
        {
            std::string t_line = m_child.nextLine();
            if (t_line == "<timeout>" || t_line == "<ended>")
                break;
            m_lines.push_back(t_line);
            if (t_line.compare(0, prefix.size(), prefix) == 0)
                return t_line.substr(prefix.size());
        }
        return std::nullopt;
    }

    // The window the line "window <id>" named.
    HWND awaitWindow(const std::string &prefix = "window ")
    {
        std::optional<std::string> t_id = awaitLine(prefix);
        if (!t_id)
            return nullptr;
        return reinterpret_cast<HWND>(uintptr_t(std::stoull(*t_id)));
    }

    long long finish() { return m_child.finish(); }
    std::string errors() { return m_child.error(); }
    const std::vector<std::string> &lines() const { return m_lines; }
    bool timeLeft() const { return GetTickCount64() < m_deadline; }

private:
    windows_child::Child m_child;
    ULONGLONG m_deadline;
    std::vector<std::string> m_lines;
};

// Where a client point of the window is on the screen.
POINT ScreenPoint(HWND window, int x, int y)
{
    POINT t_point = {x, y};
    ClientToScreen(window, &t_point);
    return t_point;
}

// The screen's pixel there as 0xRRGGBB.
uint32_t ScreenPixel(POINT point)
{
    HDC t_screen = GetDC(nullptr);
    COLORREF t_colour = GetPixel(t_screen, point.x, point.y);
    ReleaseDC(nullptr, t_screen);
    return uint32_t(GetRValue(t_colour)) << 16 | uint32_t(GetGValue(t_colour)) << 8 | GetBValue(t_colour);
}

// The window is painted once the program has handled its paint message,
// in its own time: the pixel is looked at until it is the one wanted or
// the run's time is up.
uint32_t AwaitPixel(DesktopRun &run, HWND window, int x, int y, uint32_t wanted)
{
    uint32_t t_pixel;
    while ((t_pixel = ScreenPixel(ScreenPoint(window, x, y))) != wanted && run.timeLeft())
        Sleep(10);
    return t_pixel;
}

// The program's window, in front, so that the input below goes to it.
void BringToFront(HWND window)
{
    SetForegroundWindow(window);
    SetActiveWindow(window);
}

// A left click at the client point, through the system's input queue.
void ClickAt(HWND window, int x, int y)
{
    POINT t_point = ScreenPoint(window, x, y);
    SetCursorPos(t_point.x, t_point.y);
    INPUT t_input[2] = {};
    t_input[0].type = INPUT_MOUSE;
    t_input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    t_input[1].type = INPUT_MOUSE;
    t_input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, t_input, sizeof(INPUT));
}

// The keys of the text, each pressed and released.
void TypeText(const std::wstring &text)
{
    for (wchar_t c : text)
    {
        SHORT t_key = VkKeyScanW(c);
        bool t_shift = (t_key & 0x100) != 0;
        std::vector<INPUT> t_inputs;
        auto t_press = [&t_inputs](WORD key, bool up) {
            INPUT t_input = {};
            t_input.type = INPUT_KEYBOARD;
            t_input.ki.wVk = key;
            t_input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
            t_inputs.push_back(t_input);
        };
        if (t_shift)
            t_press(VK_SHIFT, false);
        t_press(WORD(t_key & 0xFF), false);
        t_press(WORD(t_key & 0xFF), true);
        if (t_shift)
            t_press(VK_SHIFT, true);
        SendInput(UINT(t_inputs.size()), t_inputs.data(), sizeof(INPUT));
    }
}

const char kRect[] = "  set the rect of stack \"Quiz\" to 100,100,300,200\n";

TEST(WindowsDesktop, AStackOpensInAWindowTitledWithItsNameShowingItsCard)
{
    std::string t_file = MakeStack(std::string(kRect) + "  set the backColor of card 1 of stack \"Quiz\" to \"255,0,0\"\n",
                                   kAnnounce);
    DesktopRun t_run(t_file);
    HWND t_window = t_run.awaitWindow();
    ASSERT_NE(t_window, nullptr) << t_run.errors();
    ASSERT_TRUE(IsWindow(t_window));
    wchar_t t_title[64] = {};
    GetWindowTextW(t_window, t_title, 64);
    // The name and the mark of an editable stack, as on Linux.
    EXPECT_STREQ(t_title, L"Quiz *");
    RECT t_client = {};
    GetClientRect(t_window, &t_client);
    EXPECT_EQ(t_client.right, 200);
    EXPECT_EQ(t_client.bottom, 100);
    POINT t_origin = ScreenPoint(t_window, 0, 0);
    EXPECT_EQ(t_origin.x, 100);
    EXPECT_EQ(t_origin.y, 100);
    // Opaque red from corner to corner, not the blue of a swapped channel
    // order.
    EXPECT_EQ(AwaitPixel(t_run, t_window, 10, 10, 0xFF0000), 0xFF0000u);
    EXPECT_EQ(AwaitPixel(t_run, t_window, 199, 99, 0xFF0000), 0xFF0000u);
}

TEST(WindowsDesktop, AClickRunsMouseUpAndTypedKeysReachAField)
{
    std::string t_file = MakeStack(std::string(kRect) +
                                       "  set the defaultStack to \"Quiz\"\n"
                                       "  create field \"Entry\"\n"
                                       "  set the rect of field \"Entry\" to 20,50,180,74\n"
                                       "  set the lockText of field \"Entry\" to false\n",
                                   std::string(kAnnounce) +
                                       "on mouseUp\n"
                                       "  write \"up \" & the clickH & \",\" & the clickV & return to stdout\n"
                                       "end mouseUp\n"
                                       "on returnInField\n"
                                       "  write \"entered \" & the text of the target & return to stdout\n"
                                       "end returnInField\n");
    DesktopRun t_run(t_file);
    HWND t_window = t_run.awaitWindow();
    ASSERT_NE(t_window, nullptr) << t_run.errors();
    BringToFront(t_window);
    ClickAt(t_window, 30, 20);
    EXPECT_EQ(t_run.awaitLine("up "), "30,20");
    ClickAt(t_window, 60, 60);
    TypeText(L"Ab7\r");
    EXPECT_EQ(t_run.awaitLine("entered "), "Ab7");
}

TEST(WindowsDesktop, MovingAndResizingTheWindowTellTheStack)
{
    std::string t_file = MakeStack(kRect, std::string(kAnnounce) +
                                              "on resizeStack pNewWidth, pNewHeight, pOldWidth, pOldHeight\n"
                                              "  write \"resized \" & pNewWidth,pNewHeight,pOldWidth,pOldHeight && "
                                              "the width of this card & return to stdout\n"
                                              "end resizeStack\n"
                                              "on moveStack pLeft, pTop\n"
                                              "  write \"moved \" & pLeft,pTop && the rect of this stack & return to "
                                              "stdout\n"
                                              "end moveStack\n");
    DesktopRun t_run(t_file);
    HWND t_window = t_run.awaitWindow();
    ASSERT_NE(t_window, nullptr) << t_run.errors();
    // The frame Windows adds around the client area stays as it is.
    RECT t_frame = {}, t_client = {};
    GetWindowRect(t_window, &t_frame);
    GetClientRect(t_window, &t_client);
    int t_extra_width = (t_frame.right - t_frame.left) - t_client.right;
    int t_extra_height = (t_frame.bottom - t_frame.top) - t_client.bottom;
    SetWindowPos(t_window, nullptr, 0, 0, 250 + t_extra_width, 120 + t_extra_height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(t_run.awaitLine("resized "), "250,120,200,100 250");
    GetWindowRect(t_window, &t_frame);
    POINT t_origin = ScreenPoint(t_window, 0, 0);
    SetWindowPos(t_window, nullptr, 40 - (t_origin.x - t_frame.left), 60 - (t_origin.y - t_frame.top), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(t_run.awaitLine("moved "), "40,60 40,60,290,180");
}

TEST(WindowsDesktop, AModalStackBlocksTheWindowBehindIt)
{
    std::string t_file = MakeStack(
        std::string(kRect) + "  create stack \"Dialog\"\n  set the mainStack of stack \"Dialog\" to \"Quiz\"\n"
                             "  set the rect of stack \"Dialog\" to 400,300,520,380\n"
                             "  set the script of stack \"Dialog\" to " +
            stack_scripts::ScriptExpression("on openStack\n"
                                            "  write \"dialog \" & the mode of this stack & \" \" & the windowId of this "
                                            "stack & return to stdout\n"
                                            "end openStack\n"
                                            "on mouseUp\n"
                                            "  write \"dialog up\" & return to stdout\n"
                                            "  close this stack\n"
                                            "end mouseUp\n") +
            "\n",
        std::string("on openStack\n") + kAnnounceLine +
            "  modal stack \"Dialog\"\n"
            "  write \"after modal\" & return to stdout\n"
            "end openStack\n"
            "on mouseUp\n"
            "  write \"main up \" & the clickH & \",\" & the clickV & return to stdout\n"
            "end mouseUp\n");
    DesktopRun t_run(t_file);
    HWND t_window = t_run.awaitWindow();
    ASSERT_NE(t_window, nullptr) << t_run.errors();
    HWND t_dialog = t_run.awaitWindow("dialog 5 ");
    ASSERT_NE(t_dialog, nullptr) << t_run.errors();
    // A click on the window behind reaches no script; the dialog's does,
    // and the handler that opened it goes on once it has closed.
    ClickAt(t_window, 30, 20);
    BringToFront(t_dialog);
    ClickAt(t_dialog, 20, 20);
    EXPECT_EQ(t_run.awaitLine("after modal"), "");
    std::vector<std::string> t_expected = {"window " + std::to_string(reinterpret_cast<uintptr_t>(t_window)),
                                           "dialog 5 " + std::to_string(reinterpret_cast<uintptr_t>(t_dialog)),
                                           "dialog up", "after modal"};
    EXPECT_EQ(t_run.lines(), t_expected);
    // Unblocked, the window takes clicks again; the blocked click was
    // dropped, not kept for later.
    BringToFront(t_window);
    ClickAt(t_window, 60, 40);
    EXPECT_EQ(t_run.awaitLine("main up "), "60,40");
}

// Snapshots of a screen rectangle and of a part of the window read back the
// card's colour; the script looks again until the window has been painted.
TEST(WindowsDesktop, SnapshotsOfTheScreenAndOfTheWindowShowTheCard)
{
    std::string t_file = MakeStack(
        "  set the rect of stack \"Quiz\" to 100,100,260,220\n"
        "  set the backColor of card 1 of stack \"Quiz\" to \"0,255,0\"\n",
        "on openStack\n"
        "  send \"look 1\" to me in 50 milliseconds\n"
        "end openStack\n"
        "function probe pImage\n"
        "  put the imageData of pImage into tData\n"
        "  return byteToNum(byte 2 of tData) & \",\" & byteToNum(byte 3 of tData) & \",\" & "
        "byteToNum(byte 4 of tData) && the width of pImage & \"x\" & the height of pImage\n"
        "end probe\n"
        "on look pTry\n"
        "  export snapshot from rect the rect of this stack to tPng as png\n"
        "  if there is no image \"probe\" then create image \"probe\"\n"
        "  set the text of image \"probe\" to tPng\n"
        "  put probe(the long id of image \"probe\") into tExported\n"
        "  if word 1 of tExported is not \"0,255,0\" and pTry < 200 then\n"
        "    send \"look\" && pTry + 1 to me in 50 milliseconds\n"
        "    exit look\n"
        "  end if\n"
        "  write \"exported \" & tExported & return to stdout\n"
        "  import snapshot from rect 10,20,40,30 of window the windowId of this stack\n"
        "  write \"imported \" & probe(it) & return to stdout\n"
        "  quit 0\n"
        "end look\n");
    DesktopRun t_run(t_file);
    EXPECT_EQ(t_run.awaitLine("exported "), "0,255,0 160x120");
    EXPECT_EQ(t_run.awaitLine("imported "), "0,255,0 30x10");
    EXPECT_EQ(t_run.finish(), 0) << t_run.errors();
}

TEST(WindowsDesktop, ClosingTheLastWindowEndsTheProgram)
{
    std::string t_file = MakeStack(kRect, std::string(kAnnounce) +
                                              "on closeStack\n"
                                              "  write \"closing\" & return to stdout\n"
                                              "end closeStack\n");
    DesktopRun t_run(t_file);
    HWND t_window = t_run.awaitWindow();
    ASSERT_NE(t_window, nullptr) << t_run.errors();
    PostMessageW(t_window, WM_CLOSE, 0, 0);
    EXPECT_EQ(t_run.awaitLine("closing"), "");
    EXPECT_EQ(t_run.finish(), 0) << t_run.errors();
}

}  // namespace
