// For the trainer's whole-program tests: the deliverable on a private X server
// with a known seed (its window found by title, clicks into it, the first task
// the seed gives), and a driver that prints the results of the built stack.
#pragma once

#include "tests/support/desktop-run-support.h"
#include "tests/support/script-run-support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace trainer_desktop
{

using desktop_run::AwaitCrop;
using desktop_run::AwaitImage;
using desktop_run::AwaitOutput;
using desktop_run::DesktopRun;
using desktop_run::kImageTolerance;
using script_run::CommandOutput;

inline std::string DeliverableFolder()
{
    std::string t_program = script_run::ProgramPath();
    return t_program.substr(0, t_program.rfind('/'));
}

inline std::string DeliverablePath()
{
    return DeliverableFolder() + "/app/runvane";
}

// The main stack the deliverable's capsule carries, as the build saved it.
inline std::string BuiltStackPath()
{
    return DeliverableFolder() + "/project/Kopfrechentrainer.kwx";
}

// The id of the shown window with exactly this title, once there is one.
inline std::string AwaitWindow(DesktopRun &run, const std::string &title)
{
    std::string t_search = "xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null | head -1";
    std::string t_window = AwaitOutput(run, t_search, [](const std::string &out) { return !out.empty(); });
    if (!t_window.empty())
        t_window.pop_back();
    return t_window;
}

// The whole window scaled down to the size of a reference screenshot.
inline double AwaitScreen(DesktopRun &run, const std::string &window, const std::string &reference)
{
    return AwaitImage(run, window, "-resize 320x240!", reference);
}

// "Start" drawn: its heading and the levels over the grid, which stay as
// they are whatever was played and wherever the keyboard is.
inline double AwaitStart(DesktopRun &run, const std::string &window)
{
    return AwaitCrop(run, window, 0, 0, 640, 88, "scripts/trainer/trainer-start-top.png");
}

// The colour of a window pixel as ImageMagick names it, "srgb(r,g,b)".
inline std::string ProbeCommand(const std::string &window, int x, int y)
{
    return "import -window " + window + " png:- 2>/dev/null | convert png:- -format '%[pixel:p{" +
           std::to_string(x) + "," + std::to_string(y) + "}]' info: 2>/dev/null";
}

// The pixel once it has the colour, or its last colour when the time is up.
inline std::string AwaitPixel(DesktopRun &run, const std::string &window, int x, int y, const std::string &colour)
{
    const char *t_display = getenv("DISPLAY");
    return desktop_run::PixelOf(run, t_display != nullptr ? t_display : "", window, x, y, colour);
}

// The seed the tests start the deliverable with; the first task of
// "Addition Stufe 1" it gives is "3 + 5 =".
inline const char kSeed[] = "7";

struct Task
{
    std::string text;
    std::string answer;
};

// The tasks an exercise card shows with the seed when it is the first card
// opened: the first, then one after each answer or new task, worked out by a
// headless run that seeds the built main stack alike ("a + b =" and its
// result).
inline std::vector<Task> ExerciseTasks(const std::string &seed, const std::string &card, int count)
{
    std::string t_stack = BuiltStackPath();
    script_run::Outcome t_outcome = script_run::RunScript(
        "\xEF\xBB\xBFscript \"Aufgabe\"\n" +
        script_run::StartUp("  go stack \"" + t_stack + "\"\n"
                            "  set the randomSeed to " + seed + "\n"
                            "  go card \"" + card + "\" of stack \"Kopfrechentrainer\"\n"
                            "  repeat " + std::to_string(count) + "\n"
                            "    put field \"Aufgabe\" of stack \"Kopfrechentrainer\" into tAufgabe\n"
                            "    put tAufgabe\n"
                            "    put word 1 of tAufgabe into a\n"
                            "    put word 3 of tAufgabe into b\n"
                            "    switch word 2 of tAufgabe\n"
                            "      case \"+\"\n        put a + b\n        break\n"
                            "      case \"-\"\n        put a - b\n        break\n"
                            "      case \":\"\n        put a div b\n        break\n"
                            "      default\n        put a * b\n"
                            "    end switch\n"
                            "    send \"mouseUp\" to button \"Neue Aufgabe\" of stack \"Kopfrechentrainer\"\n"
                            "  end repeat\n"
                            "  quit 0\n"));
    EXPECT_EQ(t_outcome.error, "");
    std::vector<Task> t_tasks;
    size_t t_start = 0;
    for (;;)
    {
        size_t t_text_end = t_outcome.out.find('\n', t_start);
        size_t t_answer_end = t_text_end == std::string::npos ? t_text_end : t_outcome.out.find('\n', t_text_end + 1);
        if (t_answer_end == std::string::npos)
            break;
        t_tasks.push_back({t_outcome.out.substr(t_start, t_text_end - t_start),
                           t_outcome.out.substr(t_text_end + 1, t_answer_end - t_text_end - 1)});
        t_start = t_answer_end + 1;
    }
    EXPECT_EQ(t_tasks.size(), size_t(count)) << t_outcome.out;
    return t_tasks;
}

inline std::vector<Task> AdditionTasks(const std::string &seed, int count)
{
    return ExerciseTasks(seed, "Addition Stufe 1", count);
}

inline Task FirstAdditionTask()
{
    std::vector<Task> t_tasks = AdditionTasks(kSeed, 1);
    return t_tasks.empty() ? Task{} : t_tasks.front();
}

// Where the pointer finds things, in the window's (the card's) coordinates.
struct Point
{
    int x, y;
};

// The deliverable with a known seed, its window found.
class TrainerRun
{
public:
    explicit TrainerRun(const std::string &seed = kSeed)
    {
        setenv("KOPFRECHEN_SEED", seed.c_str(), 1);
        m_run = std::make_unique<DesktopRun>(DeliverablePath(), std::vector<std::string>{});
        unsetenv("KOPFRECHEN_SEED");
        window = AwaitWindow(*m_run, "Kopfrechentrainer");
    }
    DesktopRun &run() { return *m_run; }
    void click(int x, int y, const std::string &in_window)
    {
        CommandOutput("xdotool mousemove --window " + in_window + " " + std::to_string(x) + " " +
                      std::to_string(y) + " click 1");
    }
    void click(int x, int y) { click(x, y, window); }
    void click(Point at) { click(at.x, at.y, window); }

    std::string window;

private:
    std::unique_ptr<DesktopRun> m_run;
};

// A part of the window and the reference it is to look like.
struct Crop
{
    int x, y, width, height;
    const char *reference;
};

// "Start": the cell of an operation (row 0 Addition to 3 Division) and level
// (1 to 3); the hunt's cell below them; the buttons at the foot.
inline Point StartCell(int operation, int level)
{
    return {168 + (level - 1) * 152 + 72, 88 + operation * 56 + 24};
}
inline constexpr Point kStartHunt{392, 336};
inline constexpr Point kStartResults{116, 432};
inline constexpr Point kStartPrint{320, 432};
inline constexpr Point kStartQuit{524, 432};

// An exercise card: "Prüfen", "Neue Aufgabe" and "Zur Übersicht".
inline constexpr Point kExerciseCheck{116, 244};
inline constexpr Point kExerciseNewTask{320, 244};
inline constexpr Point kExerciseBack{524, 244};

// "Aufgabe" (40,92 to 360,180) with the first task of the known seed.
inline constexpr Crop kFirstTask{40, 92, 320, 88, "scripts/trainer/trainer-task.png"};

// A click on the cell of an exercise of "Start" opens its card, which then
// shows `shown`.
inline void OpenExercise(TrainerRun &trainer, int operation, int level, const Crop &shown)
{
    ASSERT_FALSE(trainer.window.empty());
    // Drawn first, so the click meets the cell.
    ASSERT_LT(AwaitStart(trainer.run(), trainer.window), kImageTolerance);
    Point t_cell = StartCell(operation, level);
    trainer.click(t_cell.x, t_cell.y);
    EXPECT_LT(AwaitCrop(trainer.run(), trainer.window, shown.x, shown.y, shown.width, shown.height, shown.reference),
              kImageTolerance);
}

inline void OpenAdditionLevelOne(TrainerRun &trainer, const Crop &shown = kFirstTask)
{
    OpenExercise(trainer, 0, 1, shown);
}

// A driver on the built stack: one subtraction answered, then "Ergebnisse
// drucken" through the capsule's print dialog to `output`, `setup` said
// before; it writes what it saw and ends.
inline std::string PrintingDriver(const std::string &output, const std::string &setup, const std::string &handlers)
{
    return "\xEF\xBB\xBFscript \"Treiber\"\n"
           "on openStack\n"
           "  send \"drucke\" to me in 10 milliseconds\n"
           "end openStack\n"
           "on drucke\n"
           "  go stack \"" + BuiltStackPath() + "\"\n"
           "  go stack \"" + std::string(RUNVANE_SOURCE_DIR) + "/app/dialogs/print-dialog.kwxs\"\n"
           "  go stack \"" + std::string(RUNVANE_SOURCE_DIR) + "/app/dialogs/answer-dialog.kwxs\"\n"
           "  set the defaultStack to \"Kopfrechentrainer\"\n"
           "  set the randomSeed to 4711\n"
           "  set the printerOutput to \"file:" + output + "\"\n"
           // The capsule's own print dialog, not GTK's.
           "  set the systemPrintSelector to false\n" +
           setup +
           "  go card \"Subtraktion Stufe 1\"\n"
           "  put word 1 of field \"Aufgabe\" - word 3 of field \"Aufgabe\" into field \"Antwort\"\n"
           "  send \"returnInField\" to field \"Antwort\"\n"
           "  send \"mouseUp\" to button \"Zur Übersicht\"\n"
           "  send \"mouseUp\" to button \"Drucken\" of stack \"Print Dialog\" in 20 milliseconds\n"
           "  send \"mouseUp\" to button \"Ergebnisse drucken\" of card \"Start\" of stack \"Kopfrechentrainer\"\n"
           "  write \"gedruckt\" & return to stdout\n"
           "  quit 0\n"
           "end drucke\n" +
           handlers;
}

}  // namespace trainer_desktop

// ---- Windows as the X server sees them ----

#include <cstdio>

namespace trainer_desktop
{

// The title between the quotes of xprop's WM_NAME line, read as UTF-8.
inline std::string TitleOf(const std::string &window)
{
    std::string t_line = CommandOutput("LC_ALL=C.UTF-8 xprop -id " + window + " WM_NAME");
    size_t t_open = t_line.find("= \"");
    size_t t_close = t_line.rfind('"');
    if (t_open == std::string::npos || t_close <= t_open + 2)
        return "(none: " + t_line + ")";
    return t_line.substr(t_open + 3, t_close - t_open - 3);
}

struct Size
{
    int width = 0;
    int height = 0;
};

// The program's minimum size in WM_NORMAL_HINTS; zero when it sets none.
inline Size MinimumOf(const std::string &window)
{
    std::string t_hints = CommandOutput("xprop -id " + window + " WM_NORMAL_HINTS");
    Size t_size;
    size_t t_at = t_hints.find("minimum size: ");
    if (t_at != std::string::npos)
        sscanf(t_hints.c_str() + t_at, "minimum size: %d by %d", &t_size.width, &t_size.height);
    return t_size;
}

struct Box
{
    int x = 0, y = 0, width = 0, height = 0;
    int centreX() const { return x + width / 2; }
    int centreY() const { return y + height / 2; }
};

// Where the window is on the screen and its size, as xdotool gives them.
inline Box BoxOf(const std::string &window)
{
    std::string t_geometry = CommandOutput("xdotool getwindowgeometry " + window);
    Box t_box;
    size_t t_at = t_geometry.find("Position: ");
    if (t_at != std::string::npos)
        sscanf(t_geometry.c_str() + t_at, "Position: %d,%d", &t_box.x, &t_box.y);
    t_at = t_geometry.find("Geometry: ");
    if (t_at != std::string::npos)
        sscanf(t_geometry.c_str() + t_at, "Geometry: %dx%d", &t_box.width, &t_box.height);
    return t_box;
}

}  // namespace trainer_desktop
