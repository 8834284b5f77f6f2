// The Windows program run on a stack file with its windows, for the
// desktop tests: stacks made and saved by a headless run, the program's
// lines awaited within its 30 s, and the screen's pixels under a window.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/stack-scripts.h"
#include "tests/support/windows-child.h"

namespace windows_desktop
{

inline std::wstring Wide(const std::string &text)
{
    return std::wstring(text.begin(), text.end());
}

inline std::wstring Program()
{
    return L"\"" + windows_child::ProgramFolder() + L"\\runvane.exe\"";
}

// A folder of its own for the files of one test, with forward slashes as
// scripts write paths.
inline std::string ScratchFolder()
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

inline bool WriteFile(const std::string &path, const std::string &text)
{
    FILE *t_stream = fopen(path.c_str(), "wb");
    if (t_stream == nullptr)
        return false;
    fwrite(text.data(), 1, text.size(), t_stream);
    return fclose(t_stream) == 0;
}

// The stack saved by a headless run: `setup` are statements about stack
// "Quiz", `script` its script. Answers the file's path.
inline std::string MakeStack(const std::string &setup, const std::string &script)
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

// The deliverable, which carries the trainer, in the folder beside; quoted
// for a command line.
inline std::wstring DeliverablePath()
{
    return windows_child::ProgramFolder() + L"\\app\\runvane.exe";
}
inline std::wstring Deliverable()
{
    return L"\"" + DeliverablePath() + L"\"";
}

// A program's whole command line, for a run of another program.
struct CommandLine
{
    std::wstring text;
};

// The program on a stack file with its windows, or another command line;
// ended when the object ends.
class DesktopRun
{
public:
    explicit DesktopRun(const std::string &stack_file)
        : DesktopRun(CommandLine{Program() + L" \"" + Wide(stack_file) + L"\""})
    {
    }
    explicit DesktopRun(const CommandLine &command_line)
        : m_child(command_line.text), m_deadline(GetTickCount64() + 30000)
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
inline POINT ScreenPoint(HWND window, int x, int y)
{
    POINT t_point = {x, y};
    ClientToScreen(window, &t_point);
    return t_point;
}

// The screen's pixel there as 0xRRGGBB.
inline uint32_t ScreenPixel(POINT point)
{
    HDC t_screen = GetDC(nullptr);
    COLORREF t_colour = GetPixel(t_screen, point.x, point.y);
    ReleaseDC(nullptr, t_screen);
    return uint32_t(GetRValue(t_colour)) << 16 | uint32_t(GetGValue(t_colour)) << 8 | GetBValue(t_colour);
}

// The window is painted once the program has handled its paint message,
// in its own time: the pixel is looked at until it is the one wanted or
// the run's time is up.
inline uint32_t AwaitPixel(DesktopRun &run, HWND window, int x, int y, uint32_t wanted)
{
    uint32_t t_pixel;
    while ((t_pixel = ScreenPixel(ScreenPoint(window, x, y))) != wanted && run.timeLeft())
        Sleep(10);
    return t_pixel;
}

// Whether the window is the one under its client point, looked at until it
// is or the run's time is up: a window shows in the program's own time,
// after the line that named it.
inline bool AwaitWindowAt(DesktopRun &run, HWND window, int x, int y)
{
    while (WindowFromPoint(ScreenPoint(window, x, y)) != window)
    {
        if (!run.timeLeft())
            return false;
        Sleep(10);
    }
    return true;
}

// The program's window, in front, so that the input below goes to it.
inline void BringToFront(HWND window)
{
    SetForegroundWindow(window);
    SetActiveWindow(window);
}

// A left click at the client point, through the system's input queue.
inline void ClickAt(HWND window, int x, int y)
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
inline void TypeText(const std::wstring &text)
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

}  // namespace windows_desktop
