// The Windows common dialogs and theme in the Windows program under wine: a
// stack asks for a file and a colour, the test finds each dialog above the
// stack's window and answers it from the keyboard, and the stack prints
// what the script got back; a push button is drawn by the visual styles.

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include <windows.h>

#include <uxtheme.h>
#include <vssym32.h>

#include "tests/platform/windows/desktop/desktop-run.h"
#include "tests/support/stack-scripts.h"

namespace
{

using namespace windows_desktop;
using stack_scripts::kAnnounceLine;

const char kRect[] = "  set the rect of stack \"Quiz\" to 100,100,300,200\n";

// The stack announces its window, then runs the steps; each prints
// "<name> <it>/<the result>".
std::string Asking(const std::string &steps)
{
    return std::string("on openStack\n") + kAnnounceLine +
           "  send \"askNow\" to me in 10 milliseconds\n"
           "end openStack\n"
           "on askNow\n" +
           steps + "  quit 0\nend askNow\n";
}

std::string Step(const std::string &name, const std::string &command)
{
    return "  " + command + "\n  put it & \"/\" & the result into tAnswer\n  write \"" + name +
           " \" & tAnswer & return to stdout\n";
}

struct DialogSearch
{
    HWND owner;
    HWND found;
};

BOOL CALLBACK FindOwnedDialog(HWND window, LPARAM data)
{
    DialogSearch *t_search = reinterpret_cast<DialogSearch *>(data);
    wchar_t t_class[16] = {};
    GetClassNameW(window, t_class, 16);
    if (IsWindowVisible(window) && wcscmp(t_class, L"#32770") == 0 && GetWindow(window, GW_OWNER) == t_search->owner)
    {
        t_search->found = window;
        return FALSE;
    }
    return TRUE;
}

// The dialog the program shows above its stack window, once it takes keys:
// in front, with the keyboard focus in one of its controls of the class.
HWND AwaitDialog(DesktopRun &run, HWND owner, const wchar_t *focus_class)
{
    while (run.timeLeft())
    {
        DialogSearch t_search = {owner, nullptr};
        EnumWindows(FindOwnedDialog, reinterpret_cast<LPARAM>(&t_search));
        if (t_search.found != nullptr)
        {
            BringToFront(t_search.found);
            GUITHREADINFO t_info = {};
            t_info.cbSize = sizeof t_info;
            wchar_t t_class[16] = {};
            if (GetGUIThreadInfo(GetWindowThreadProcessId(t_search.found, nullptr), &t_info) &&
                t_info.hwndFocus != nullptr && IsChild(t_search.found, t_info.hwndFocus))
            {
                GetClassNameW(t_info.hwndFocus, t_class, 16);
                if (focus_class == nullptr || _wcsicmp(t_class, focus_class) == 0)
                    return t_search.found;
            }
        }
        Sleep(10);
    }
    return nullptr;
}

void PressKey(WORD key)
{
    INPUT t_input[2] = {};
    t_input[0].type = t_input[1].type = INPUT_KEYBOARD;
    t_input[0].ki.wVk = t_input[1].ki.wVk = key;
    t_input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, t_input, sizeof(INPUT));
}

// Characters typed as Unicode key strokes.
void TypeText(const std::string &text)
{
    for (char c : text)
    {
        INPUT t_input[2] = {};
        t_input[0].type = t_input[1].type = INPUT_KEYBOARD;
        t_input[0].ki.wScan = t_input[1].ki.wScan = WORD(c);
        t_input[0].ki.dwFlags = KEYEVENTF_UNICODE;
        t_input[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        SendInput(2, t_input, sizeof(INPUT));
    }
}

std::string Lower(std::string text)
{
    for (char &c : text)
        c = char(tolower(static_cast<unsigned char>(c)));
    return text;
}

// The next dialog above the window, once its focus is in a control of the
// class, answered with the text and the key; then the rest of the line the
// program prints with the prefix, in lower case (wine's paths keep the case
// of the folders on disk). None when either does not come in time.
std::optional<std::string> Answer(DesktopRun &run, HWND window, const wchar_t *focus_class, const std::string &text,
                                  WORD key, const std::string &prefix, std::wstring *r_title = nullptr)
{
    HWND t_dialog = AwaitDialog(run, window, focus_class);
    if (t_dialog == nullptr)
        return std::nullopt;
    if (r_title != nullptr)
    {
        wchar_t t_title[64] = {};
        GetWindowTextW(t_dialog, t_title, 64);
        *r_title = t_title;
    }
    TypeText(text);
    PressKey(key);
    std::optional<std::string> t_line = run.awaitLine(prefix);
    return t_line ? std::optional<std::string>(Lower(*t_line)) : std::nullopt;
}

TEST(WindowsCommonDialogs, AnswerFileOpensInTheInitialFolderAndAnswersTheTypedFile)
{
    std::string t_folder = ScratchFolder();
    ASSERT_TRUE(WriteFile(t_folder + "/chosen.txt", "x"));
    ASSERT_TRUE(WriteFile(t_folder + "/other.kwx", "x"));
    std::string t_file =
        MakeStack(kRect, Asking(Step("file", "answer file \"Choose one\" with \"" + t_folder + "\" with type "
                                             "\"Texts|txt\" or type \"Stacks|kwx\"") +
                                Step("cancelled", "answer file \"Choose again\" with \"" + t_folder + "\"")));
    DesktopRun t_run(t_file);
    HWND t_window = t_run.awaitWindow();
    ASSERT_NE(t_window, nullptr) << t_run.errors();

    // Only the file name: the folder comes from the initial path. An engine
    // path (slashes) and the first type's description come back.
    std::wstring t_title;
    EXPECT_EQ(Answer(t_run, t_window, L"Edit", "chosen.txt", VK_RETURN, "file ", &t_title),
              Lower(t_folder + "/chosen.txt/Texts"))
        << t_run.errors();
    EXPECT_EQ(t_title, L"Choose one");
    EXPECT_EQ(Answer(t_run, t_window, nullptr, "", VK_ESCAPE, "cancelled "), "/cancel");
    EXPECT_EQ(t_run.finish(), 0);
}

TEST(WindowsCommonDialogs, AnswerFilesAnswersEveryChosenPathOneALine)
{
    std::string t_folder = ScratchFolder();
    for (const char *t_name : {"/a.txt", "/b.txt", "/c.txt"})
        ASSERT_TRUE(WriteFile(t_folder + t_name, "x"));
    std::string t_file =
        MakeStack(kRect, Asking("  answer files \"Several\" with \"" + t_folder +
                                "\"\n  replace return with \"|\" in it\n  write \"files \" & it & return to stdout\n"));
    DesktopRun t_run(t_file);
    HWND t_window = t_run.awaitWindow();
    ASSERT_NE(t_window, nullptr) << t_run.errors();
    EXPECT_EQ(Answer(t_run, t_window, L"Edit", "\"a.txt\" \"b.txt\" \"c.txt\"", VK_RETURN, "files "),
              Lower(t_folder + "/a.txt|" + t_folder + "/b.txt|" + t_folder + "/c.txt"))
        << t_run.errors();
}

TEST(WindowsCommonDialogs, AskFileProposesTheNameOfItsPathAndAnswerFolderStartsInTheFolder)
{
    std::string t_folder = ScratchFolder();
    ASSERT_TRUE(CreateDirectoryA((t_folder + "/pick").c_str(), nullptr));
    std::string t_file = MakeStack(
        kRect, Asking(Step("saved", "ask file \"Save as\" with \"" + t_folder + "/report.txt\"") +
                      Step("folder", "answer folder \"Which folder\" with \"" + t_folder + "\"")));
    DesktopRun t_run(t_file);
    HWND t_window = t_run.awaitWindow();
    ASSERT_NE(t_window, nullptr) << t_run.errors();
    // A name that is not there yet is accepted as it is proposed.
    EXPECT_EQ(Answer(t_run, t_window, L"Edit", "", VK_RETURN, "saved "), Lower(t_folder + "/report.txt/"))
        << t_run.errors();
    // A folder named inside the one it starts in.
    EXPECT_EQ(Answer(t_run, t_window, L"Edit", "pick", VK_RETURN, "folder "), Lower(t_folder + "/pick/"))
        << t_run.errors();
    EXPECT_EQ(t_run.finish(), 0);
}

TEST(WindowsCommonDialogs, AnswerColorStartsFromTheGivenColourAndEscapeCancels)
{
    std::string t_file = MakeStack(kRect, Asking(Step("chosen", "answer color with \"255,0,128\"") +
                                                 Step("cancelled", "answer color with \"0,0,255\"")));
    DesktopRun t_run(t_file);
    HWND t_window = t_run.awaitWindow();
    ASSERT_NE(t_window, nullptr) << t_run.errors();
    EXPECT_EQ(Answer(t_run, t_window, nullptr, "", VK_RETURN, "chosen "), "255,0,128/") << t_run.errors();
    EXPECT_EQ(Answer(t_run, t_window, nullptr, "", VK_ESCAPE, "cancelled "), "/cancel");
    EXPECT_EQ(t_run.finish(), 0);
}

// The push button's part as the visual styles draw it at the size over red,
// read back from a bitmap of the test's own.
bool DrawPushButton(int width, int height, uint32_t *r_pixels)
{
    HTHEME t_theme = OpenThemeData(nullptr, L"Button");
    if (t_theme == nullptr)
        return false;
    HDC t_screen = GetDC(nullptr);
    HDC t_dc = CreateCompatibleDC(t_screen);
    HBITMAP t_bitmap = CreateCompatibleBitmap(t_screen, width, height);
    HGDIOBJ t_old = SelectObject(t_dc, t_bitmap);
    RECT t_rect = {0, 0, width, height};
    // Over the card's red, as in the program's window.
    HBRUSH t_red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(t_dc, &t_rect, t_red);
    DeleteObject(t_red);
    bool t_ok = SUCCEEDED(DrawThemeBackground(t_theme, t_dc, BP_PUSHBUTTON, PBS_NORMAL, &t_rect, nullptr));
    for (int y = 0; t_ok && y < height; y++)
        for (int x = 0; x < width; x++)
        {
            COLORREF t_colour = GetPixel(t_dc, x, y);
            r_pixels[y * width + x] =
                uint32_t(GetRValue(t_colour)) << 16 | uint32_t(GetGValue(t_colour)) << 8 | GetBValue(t_colour);
        }
    SelectObject(t_dc, t_old);
    DeleteObject(t_bitmap);
    DeleteDC(t_dc);
    ReleaseDC(nullptr, t_screen);
    CloseThemeData(t_theme);
    return t_ok;
}

bool Near(uint32_t a, uint32_t b)
{
    for (int t_shift : {0, 8, 16})
        if (abs(int((a >> t_shift) & 0xFF) - int((b >> t_shift) & 0xFF)) > 3)
            return false;
    return true;
}

// The pixel once it is within the tolerance of the one wanted, or when the
// run's time is up.
uint32_t AwaitNearPixel(DesktopRun &run, HWND window, int x, int y, uint32_t wanted)
{
    uint32_t t_pixel;
    while (!Near(t_pixel = ScreenPixel(ScreenPoint(window, x, y)), wanted) && run.timeLeft())
        Sleep(10);
    return t_pixel;
}

TEST(WindowsTheme, APushButtonIsDrawnByTheVisualStyles)
{
    constexpr int kWidth = 80, kHeight = 30;
    uint32_t t_expected[kWidth * kHeight];
    ASSERT_TRUE(DrawPushButton(kWidth, kHeight, t_expected)) << "no Button theme";
    std::string t_file = MakeStack(std::string(kRect) +
                                       "  set the backColor of card 1 of stack \"Quiz\" to \"255,0,0\"\n"
                                       "  set the defaultStack to \"Quiz\"\n"
                                       "  create button \"Plain\"\n"
                                       "  set the showName of button \"Plain\" to false\n"
                                       // Without the focus it is drawn in its normal state.
                                       "  set the traversalOn of button \"Plain\" to false\n"
                                       "  set the rect of button \"Plain\" to 20,20,100,50\n",
                                   std::string("on openStack\n") + kAnnounceLine + "end openStack\n");
    // The pointer away from the button, which would otherwise be hot.
    SetCursorPos(900, 700);
    DesktopRun t_run(t_file);
    HWND t_window = t_run.awaitWindow();
    ASSERT_NE(t_window, nullptr) << t_run.errors();
    // Outside the button the card's red.
    EXPECT_EQ(AwaitPixel(t_run, t_window, 10, 10, 0xFF0000), 0xFF0000u);
    // Inside, the part's own pixels: the face, the edges and a corner.
    const POINT kProbes[] = {{kWidth / 2, kHeight / 2}, {kWidth / 2, 0}, {0, kHeight / 2}, {0, 0}, {kWidth / 4, kHeight - 1}};
    for (const POINT &t_probe : kProbes)
    {
        uint32_t t_want = t_expected[t_probe.y * kWidth + t_probe.x];
        uint32_t t_got = AwaitNearPixel(t_run, t_window, 20 + t_probe.x, 20 + t_probe.y, t_want);
        EXPECT_TRUE(Near(t_got, t_want)) << t_probe.x << "," << t_probe.y << ": " << std::hex << t_got << " not "
                                         << t_want;
    }
}

}  // namespace
