// The Windows deliverable, app\runvane.exe, which carries the trainer in its
// program file, under wine on a private X server: started with no arguments
// it shows the overview, an exercise played from the keyboard and the hunt
// played by pointer, and a second start is handed to the running copy. The
// trainer's fields are not a window another program can read: with
// KOPFRECHEN_PROTOKOLL set the trainer writes what it shows, a line each.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "tests/platform/windows/desktop/desktop-run.h"
#include "tests/support/windows-child.h"

namespace
{

using namespace windows_desktop;

// The seed of the trainer's own tests on Linux.
const wchar_t kSeed[] = L"7";

// The main stack the deliverable's capsule carries, as the build saved it,
// with forward slashes as scripts write paths.
std::string BuiltStack()
{
    std::wstring t_folder = windows_child::ProgramFolder();
    std::string t_path(t_folder.begin(), t_folder.end());
    t_path += "/project/Kopfrechentrainer.kwx";
    for (char &c : t_path)
        if (c == '\\')
            c = '/';
    return t_path;
}

// What a headless run prints of the built stack with the seed: `body` are
// statements after the stack is open and seeded.
std::string HeadlessOutput(const std::string &body)
{
    std::string t_folder = ScratchFolder();
    std::string t_script = t_folder + "/driver.kwxs";
    EXPECT_TRUE(WriteFile(t_script, "script \"Treiber\"\non startUp\n  go stack \"" + BuiltStack() +
                                        "\"\n  set the randomSeed to 7\n" + body + "  quit 0\nend startUp\n"));
    windows_child::Child t_child(Program() + L" -ui \"" + Wide(t_script) + L"\"");
    EXPECT_EQ(t_child.finish(), 0) << t_child.error();
    return t_child.out();
}

// The first task of "Addition Stufe 1" with the seed ("a + b =") and its
// answer: this program's random numbers are the system's, not Linux's.
std::pair<std::string, std::string> FirstAdditionTask()
{
    std::string t_out = HeadlessOutput("  go card \"Addition Stufe 1\" of stack \"Kopfrechentrainer\"\n"
                                       "  put field \"Aufgabe\" of stack \"Kopfrechentrainer\" into tAufgabe\n"
                                       "  put tAufgabe & return & word 1 of tAufgabe + word 3 of tAufgabe\n");
    size_t t_end = t_out.find('\n');
    if (t_end == std::string::npos)
        return {};
    return {t_out.substr(0, t_end), t_out.substr(t_end + 1, t_out.find_first_of("\r\n", t_end + 1) - t_end - 1)};
}

// The buttons of the hunt fill a 5 x 5 grid from 124,104, 72 x 48 each, 80
// apart across and 56 down; the grid position of each number, 1 first, as
// the seed shuffles them when the hunt opens.
std::vector<int> HuntPositions()
{
    std::string t_out = HeadlessOutput("  go card \"Zahlenjagd\" of stack \"Kopfrechentrainer\"\n"
                                       "  repeat with i = 1 to 25\n"
                                       "    put the rect of button (\"Zahl\" && i) of stack \"Kopfrechentrainer\"\n"
                                       "  end repeat\n");
    std::vector<int> t_positions;
    int t_left, t_top, t_right, t_bottom;
    for (size_t t_at = 0; t_at < t_out.size(); t_at = t_out.find('\n', t_at) + 1)
    {
        if (sscanf(t_out.c_str() + t_at, "%d,%d,%d,%d", &t_left, &t_top, &t_right, &t_bottom) != 4)
            break;
        t_positions.push_back((t_top - 104) / 56 * 5 + (t_left - 124) / 80);
        if (t_out.find('\n', t_at) == std::string::npos)
            break;
    }
    EXPECT_EQ(t_positions.size(), 25u) << t_out;
    return t_positions;
}

// "Start": the cell of "Addition Stufe 1" and the hunt's.
constexpr POINT kAdditionLevelOne{240, 112};
constexpr POINT kHunt{392, 336};

// The deliverable with no arguments; with the seed and its lines when logged.
class TrainerRun
{
public:
    explicit TrainerRun(bool logged, const std::wstring &arguments = L"")
    {
        if (logged)
        {
            SetEnvironmentVariableW(L"KOPFRECHEN_SEED", kSeed);
            SetEnvironmentVariableW(L"KOPFRECHEN_PROTOKOLL", L"1");
        }
        run = std::make_unique<DesktopRun>(CommandLine{Deliverable() + arguments});
        SetEnvironmentVariableW(L"KOPFRECHEN_SEED", nullptr);
        SetEnvironmentVariableW(L"KOPFRECHEN_PROTOKOLL", nullptr);
        while (run->timeLeft() && (window = FindWindowW(nullptr, L"Kopfrechentrainer")) == nullptr)
            Sleep(20);
    }

    // Clicks the card point once the window is the one under it.
    void click(POINT at)
    {
        BringToFront(window);
        ASSERT_TRUE(AwaitWindowAt(*run, window, at.x, at.y));
        ClickAt(window, at.x, at.y);
    }

    std::unique_ptr<DesktopRun> run;
    HWND window = nullptr;
};

TEST(WindowsTrainer, StartedWithoutArgumentsItShowsTheOverview)
{
    TrainerRun t_trainer(false);
    ASSERT_NE(t_trainer.window, nullptr) << t_trainer.run->errors();
    // The overview is 640 by 480 on the trainer's light ground.
    RECT t_client = {};
    GetClientRect(t_trainer.window, &t_client);
    EXPECT_EQ(t_client.right, 640);
    EXPECT_EQ(t_client.bottom, 480);
    EXPECT_EQ(AwaitPixel(*t_trainer.run, t_trainer.window, 4, 4, 0xF2F6FA), 0xF2F6FAu);
    PostMessageW(t_trainer.window, WM_CLOSE, 0, 0);
    EXPECT_EQ(t_trainer.run->finish(), 0);
}

// The program file holds the icon its window classes load (111) and the
// manifest that asks for the visual styles and DPI awareness.
TEST(WindowsTrainer, TheProgramFileHoldsItsIconAndManifest)
{
    HMODULE t_file = LoadLibraryExW(DeliverablePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(t_file, nullptr);
    HICON t_icon = LoadIconW(t_file, MAKEINTRESOURCEW(111));
    ASSERT_NE(t_icon, nullptr);
    ICONINFO t_info = {};
    ASSERT_TRUE(GetIconInfo(t_icon, &t_info));
    BITMAP t_colour = {};
    GetObjectW(t_info.hbmColor, sizeof t_colour, &t_colour);
    EXPECT_EQ(t_colour.bmWidth, GetSystemMetrics(SM_CXICON));
    DeleteObject(t_info.hbmColor);
    DeleteObject(t_info.hbmMask);
    HRSRC t_found = FindResourceW(t_file, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(t_found, nullptr);
    std::string t_manifest(static_cast<const char *>(LockResource(LoadResource(t_file, t_found))),
                           SizeofResource(t_file, t_found));
    EXPECT_NE(t_manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    EXPECT_NE(t_manifest.find(">true</dpiAware>"), std::string::npos);
    FreeLibrary(t_file);
}

TEST(WindowsTrainer, AnExercisePlayedFromTheKeyboardIsRight)
{
    std::pair<std::string, std::string> t_task = FirstAdditionTask();
    ASSERT_FALSE(t_task.second.empty());
    TrainerRun t_trainer(true);
    ASSERT_NE(t_trainer.window, nullptr) << t_trainer.run->errors();
    ASSERT_EQ(t_trainer.run->awaitLine("Karte: "), "Start");
    ASSERT_NO_FATAL_FAILURE(t_trainer.click(kAdditionLevelOne));
    ASSERT_EQ(t_trainer.run->awaitLine("Karte: "), "Addition Stufe 1");
    // The answer field has the keyboard.
    TypeText(std::wstring(t_task.second.begin(), t_task.second.end()) + L"\r");
    EXPECT_EQ(t_trainer.run->awaitLine("Richtig! "), t_task.first + " " + t_task.second + ".")
        << t_trainer.run->errors();
}

TEST(WindowsTrainer, TheHuntIsFinishedByPointer)
{
    std::vector<int> t_positions = HuntPositions();
    ASSERT_EQ(t_positions.size(), 25u);
    TrainerRun t_trainer(true);
    ASSERT_NE(t_trainer.window, nullptr) << t_trainer.run->errors();
    ASSERT_EQ(t_trainer.run->awaitLine("Karte: "), "Start");
    ASSERT_NO_FATAL_FAILURE(t_trainer.click(kHunt));
    ASSERT_EQ(t_trainer.run->awaitLine("Karte: "), "Zahlenjagd");
    for (int t_position : t_positions)
        ClickAt(t_trainer.window, 124 + t_position % 5 * 80 + 36, 104 + t_position / 5 * 56 + 24);
    std::optional<std::string> t_done = t_trainer.run->awaitLine("Geschafft in ");
    ASSERT_TRUE(t_done.has_value()) << t_trainer.run->errors();
    // The time as minutes and seconds, "00:01!".
    ASSERT_EQ(t_done->size(), 6u) << *t_done;
    EXPECT_EQ(t_done->find(':'), 2u) << *t_done;
    EXPECT_EQ(t_done->back(), '!') << *t_done;
}

TEST(WindowsTrainer, ASecondStartIsHandedToTheRunningCopy)
{
    TrainerRun t_first(true);
    ASSERT_NE(t_first.window, nullptr) << t_first.run->errors();
    ASSERT_EQ(t_first.run->awaitLine("Karte: "), "Start");
    // The second copy hands its command line over and ends at once.
    SetEnvironmentVariableW(L"KOPFRECHEN_PROTOKOLL", L"1");
    windows_child::Child t_second(Deliverable() + L" noch \"ein Mal\"");
    SetEnvironmentVariableW(L"KOPFRECHEN_PROTOKOLL", nullptr);
    EXPECT_EQ(t_second.finish(), 0);
    EXPECT_EQ(t_second.out(), "");
    EXPECT_EQ(t_first.run->awaitLine("Wieder gestartet: "), "noch ein Mal");
    // One trainer, the first, in front.
    int t_count = 0;
    EnumWindows(
        [](HWND window, LPARAM count) -> BOOL {
            wchar_t t_title[32] = {};
            GetWindowTextW(window, t_title, 32);
            if (IsWindowVisible(window) && wcscmp(t_title, L"Kopfrechentrainer") == 0)
                ++*reinterpret_cast<int *>(count);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&t_count));
    EXPECT_EQ(t_count, 1);
    EXPECT_EQ(GetForegroundWindow(), t_first.window);
}

}  // namespace
