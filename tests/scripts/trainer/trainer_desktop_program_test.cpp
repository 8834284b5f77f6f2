// The deliverable itself on a private X server: it opens the trainer from its
// capsule, shows "Start" under its own title, draws the number hunt's
// buttons and comes back, asks the level of an operation in the answer
// dialog's own window and shows the task, takes a typed answer, and
// "Beenden" ends it with status 0. What other programs (the X server,
// ImageMagick) see is looked at until it matches or the run's 30 seconds are
// up.

#include "tests/support/desktop-run-support.h"
#include "tests/support/script-run-support.h"
#include "tests/support/trainer-run-support.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using desktop_run::AwaitCrop;
using desktop_run::AwaitImage;
using desktop_run::AwaitOutput;
using desktop_run::DesktopRun;
using desktop_run::kImageTolerance;
using script_run::CommandOutput;
using trainer_run::AwaitStart;
using trainer_run::AwaitWindow;
using trainer_run::kSeed;
using trainer_run::TrainerRun;

// The first task of "Addition Stufe 1" the known seed gives, worked out by
// a headless run that seeds the built main stack alike: "a + b =" and the
// sum.
struct Task
{
    std::string text;
    std::string answer;
};

Task FirstAdditionTask()
{
    std::string t_stack = script_run::ProgramPath();
    t_stack = t_stack.substr(0, t_stack.rfind('/')) + "/project/Kopfrechentrainer.kwx";
    script_run::Outcome t_outcome = script_run::RunScript(
        "\xEF\xBB\xBFscript \"Aufgabe\"\n" +
        script_run::StartUp("  go stack \"" + t_stack + "\"\n"
                            "  set the randomSeed to " + std::string(kSeed) + "\n"
                            "  go card \"Addition Stufe 1\" of stack \"Kopfrechentrainer\"\n"
                            "  put field \"Aufgabe\" of stack \"Kopfrechentrainer\"\n"
                            "  put word 1 of field \"Aufgabe\" of stack \"Kopfrechentrainer\" + "
                            "word 3 of field \"Aufgabe\" of stack \"Kopfrechentrainer\"\n"
                            "  quit 0\n"));
    EXPECT_EQ(t_outcome.error, "");
    size_t t_break = t_outcome.out.find('\n');
    if (t_break == std::string::npos || t_outcome.out.back() != '\n')
        return {};
    return {t_outcome.out.substr(0, t_break), t_outcome.out.substr(t_break + 1, t_outcome.out.size() - t_break - 2)};
}

// "Addition" (60,120 to 180,170 of "Start") asks the level in the answer
// dialog, a window of its own whose first button, "Stufe 1", sits at
// 114,116 to 204,146; the exercise card then shows its task in "Aufgabe"
// (20,40 to 320,90), as the reference drawn from the known seed has it.
void OpenAdditionLevelOne(TrainerRun &trainer)
{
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
    EXPECT_LT(AwaitCrop(trainer.run(), trainer.window, 20, 40, 300, 50, "scripts/trainer/trainer-task.png"), kImageTolerance);
}

TEST(TrainerDesktop, OpensStartFromItsCapsuleAndEndsOnBeenden)
{
    testsupport::XvfbServer t_server{24, 1024, 768};
    ASSERT_TRUE(t_server.running()) << t_server.error();
    TrainerRun t_trainer;
    const std::string &t_window = t_trainer.window;
    ASSERT_FALSE(t_window.empty());
    EXPECT_EQ(CommandOutput("xprop -id " + t_window + " WM_NAME"), "WM_NAME(STRING) = \"Kopfrechentrainer\"\n");

    // The card scaled down to the reference's size, against the reference.
    EXPECT_LT(AwaitStart(t_trainer.run(), t_window), kImageTolerance);

    // "Zahlenjagd" (60,200 to 315,250) opens the number hunt, whose
    // shuffled buttons fill a 5 x 5 grid from 120,110; 126,172 lies in the
    // grid's second row and between the buttons of "Start". Drawn, it is
    // neither the card of "Start" nor black.
    std::string t_probe = "import -window " + t_window + " png:- 2>/dev/null | convert png:- -format " +
                          "'%[pixel:p{126,172}]' info: 2>/dev/null";
    std::string t_start_pixel = CommandOutput(t_probe);
    ASSERT_FALSE(t_start_pixel.empty());
    t_trainer.click(187, 225);
    std::string t_hunt_pixel = AwaitOutput(t_trainer.run(), t_probe, [&](const std::string &out) {
        return !out.empty() && out != t_start_pixel && out != "srgb(0,0,0)" && out != "gray(0)";
    });
    EXPECT_NE(t_hunt_pixel, t_start_pixel);
    EXPECT_NE(t_hunt_pixel, "srgb(0,0,0)");
    EXPECT_NE(t_hunt_pixel, "gray(0)");
    // "Zur Übersicht" (240,400 to 400,440) goes back to "Start".
    t_trainer.click(320, 420);
    EXPECT_EQ(AwaitOutput(t_trainer.run(), t_probe, [&](const std::string &out) { return out == t_start_pixel; }),
              t_start_pixel);

    // "Beenden" sits at 330,270 to 585,320 of the card.
    t_trainer.click(457, 294);
    int t_status = -1;
    ASSERT_TRUE(t_trainer.run().awaitExit(t_status));
    EXPECT_EQ(t_status, 0);
}

TEST(TrainerDesktop, AdditionAsksTheLevelInItsOwnWindowAndShowsTheTask)
{
    testsupport::XvfbServer t_server{24, 1024, 768};
    ASSERT_TRUE(t_server.running()) << t_server.error();
    // The task the reference of "Aufgabe" shows.
    EXPECT_EQ(FirstAdditionTask().text, "3 + 5 =");
    TrainerRun t_trainer;
    ASSERT_FALSE(t_trainer.window.empty());
    OpenAdditionLevelOne(t_trainer);
    // "Zur Übersicht" (420,110 to 600,150) goes back to "Start".
    t_trainer.click(510, 130);
    EXPECT_LT(AwaitStart(t_trainer.run(), t_trainer.window), kImageTolerance);
}

// The known answer typed into "Antwort" (330,40 to 450,90) and Return give
// "Richtig!" in "Rückmeldung" (20,170 to 620,210).
TEST(TrainerDesktop, TypedAnswerGivesFeedback)
{
    testsupport::XvfbServer t_server{24, 1024, 768};
    ASSERT_TRUE(t_server.running()) << t_server.error();
    Task t_task = FirstAdditionTask();
    ASSERT_FALSE(t_task.answer.empty());
    TrainerRun t_trainer;
    ASSERT_FALSE(t_trainer.window.empty());
    OpenAdditionLevelOne(t_trainer);
    if (HasFatalFailure())
        return;
    t_trainer.click(390, 65);
    CommandOutput("xdotool type --delay 20 '" + t_task.answer + "'");
    CommandOutput("xdotool key Return");
    EXPECT_LT(AwaitCrop(t_trainer.run(), t_trainer.window, 20, 170, 600, 40, "scripts/trainer/trainer-feedback.png"), kImageTolerance);
}

}  // namespace
