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

// "Start", the whole window scaled down to the reference's size.
inline double AwaitStart(DesktopRun &run, const std::string &window)
{
    return AwaitImage(run, window, "-resize 160x120!", "scripts/trainer/trainer-start.png");
}

// The seed the tests start the deliverable with; the first task of
// "Addition Stufe 1" it gives is "3 + 5 =".
inline const char kSeed[] = "7";

struct Task
{
    std::string text;
    std::string answer;
};

// The tasks "Addition Stufe 1" shows with the seed: the first, then one
// after each "Neue Aufgabe", worked out by a headless run that seeds the
// built main stack alike ("a + b =" and the sum).
inline std::vector<Task> AdditionTasks(const std::string &seed, int count)
{
    std::string t_stack = BuiltStackPath();
    script_run::Outcome t_outcome = script_run::RunScript(
        "\xEF\xBB\xBFscript \"Aufgabe\"\n" +
        script_run::StartUp("  go stack \"" + t_stack + "\"\n"
                            "  set the randomSeed to " + seed + "\n"
                            "  go card \"Addition Stufe 1\" of stack \"Kopfrechentrainer\"\n"
                            "  repeat " + std::to_string(count) + "\n"
                            "    put field \"Aufgabe\" of stack \"Kopfrechentrainer\"\n"
                            "    put word 1 of field \"Aufgabe\" of stack \"Kopfrechentrainer\" + "
                            "word 3 of field \"Aufgabe\" of stack \"Kopfrechentrainer\"\n"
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

inline Task FirstAdditionTask()
{
    std::vector<Task> t_tasks = AdditionTasks(kSeed, 1);
    return t_tasks.empty() ? Task{} : t_tasks.front();
}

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

// "Aufgabe" (20,40 to 320,90) with the first task of the known seed.
inline constexpr Crop kFirstTask{20, 40, 300, 50, "scripts/trainer/trainer-task.png"};

// "Addition" (60,120 to 180,170 of "Start") asks the level in the answer
// dialog, a window of its own titled "Stufe wählen" whose first button, "Stufe 1", sits at
// 114,116 to 204,146; the exercise card then shows `shown`.
inline void OpenAdditionLevelOne(TrainerRun &trainer, const Crop &shown = kFirstTask)
{
    ASSERT_FALSE(trainer.window.empty());
    // Drawn first, so the click meets the button.
    ASSERT_LT(AwaitStart(trainer.run(), trainer.window), kImageTolerance);
    trainer.click(120, 145);
    std::string t_dialog = AwaitWindow(trainer.run(), "Stufe wählen");
    ASSERT_FALSE(t_dialog.empty()) << "no window for the level choice";
    ASSERT_NE(t_dialog, trainer.window);
    // The prompt and the three levels, drawn before the click.
    ASSERT_LT(AwaitImage(trainer.run(), t_dialog, "", "scripts/trainer/trainer-level-choice.png"), kImageTolerance);
    trainer.click(159, 131, t_dialog);
    EXPECT_EQ(AwaitOutput(trainer.run(), "xdotool search --onlyvisible --name '^Stufe wählen$' 2>/dev/null",
                          [](const std::string &out) { return out.empty(); }),
              "")
        << "the dialog stays open";
    EXPECT_LT(AwaitCrop(trainer.run(), trainer.window, shown.x, shown.y, shown.width, shown.height, shown.reference),
              kImageTolerance);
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
