// The deliverable itself on a private X server: it opens the trainer from its
// capsule, shows "Start" under its own title, opens an exercise straight from
// its cell, takes a typed answer and colours the feedback, draws the number
// hunt and comes back, and "Beenden" ends it with status 0. The start card,
// an exercise card and the results card look like their reference
// screenshots. What other programs (the X server, ImageMagick) see is looked
// at until it matches or the run's 30 seconds are up.

#include "tests/scripts/trainer/trainer-run-support.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using namespace trainer_desktop;

// "Rückmeldung" (24,284 to 616,340), a point clear of its text.
constexpr Point kFeedbackProbe{40, 292};

TEST(TrainerDesktop, OpensStartFromItsCapsuleAndEndsOnBeenden)
{
    testsupport::XvfbServer t_server{24, 1024, 768};
    ASSERT_TRUE(t_server.running()) << t_server.error();
    TrainerRun t_trainer;
    const std::string &t_window = t_trainer.window;
    ASSERT_FALSE(t_window.empty());
    EXPECT_EQ(CommandOutput("xprop -id " + t_window + " WM_NAME"), "WM_NAME(STRING) = \"Kopfrechentrainer\"\n");
    EXPECT_LT(AwaitScreen(t_trainer.run(), t_window, "scripts/trainer/trainer-start.png"), kImageTolerance);

    // The hunt's cell opens the number hunt, whose first grid button covers
    // 130,110, a point of the card's background on "Start".
    EXPECT_EQ(CommandOutput(ProbeCommand(t_window, 130, 110)), "srgb(242,246,250)");
    t_trainer.click(kStartHunt);
    EXPECT_EQ(AwaitPixel(t_trainer.run(), t_window, 130, 110, "srgb(225,233,242)"), "srgb(225,233,242)");
    // "Zur Übersicht" (224,408 to 416,456) goes back to "Start".
    t_trainer.click(320, 432);
    EXPECT_LT(AwaitStart(t_trainer.run(), t_window), kImageTolerance);

    t_trainer.click(kStartQuit);
    int t_status = -1;
    ASSERT_TRUE(t_trainer.run().awaitExit(t_status));
    EXPECT_EQ(t_status, 0);
}

TEST(TrainerDesktop, ACellOpensItsExerciseWithTheTask)
{
    testsupport::XvfbServer t_server{24, 1024, 768};
    ASSERT_TRUE(t_server.running()) << t_server.error();
    // The task the reference of "Aufgabe" shows.
    EXPECT_EQ(FirstAdditionTask().text, "3 + 5 =");
    TrainerRun t_trainer;
    ASSERT_FALSE(t_trainer.window.empty());
    OpenAdditionLevelOne(t_trainer);
    t_trainer.click(kExerciseBack);
    EXPECT_LT(AwaitStart(t_trainer.run(), t_trainer.window), kImageTolerance);
}

// A right answer, a wrong one and letters, each typed and checked with
// Return: the feedback's face in its colour, and the exercise card, then
// "Start" with the cell's result and the results card, as their references
// show them.
TEST(TrainerDesktop, FeedbackColoursAndTheThreeCardsLookAsTheirReferences)
{
    testsupport::XvfbServer t_server{24, 1024, 768};
    ASSERT_TRUE(t_server.running()) << t_server.error();
    std::vector<Task> t_tasks = AdditionTasks(kSeed, 2);
    ASSERT_EQ(t_tasks.size(), 2u);
    TrainerRun t_trainer;
    ASSERT_NO_FATAL_FAILURE(OpenAdditionLevelOne(t_trainer));
    DesktopRun &t_run = t_trainer.run();
    const std::string &t_window = t_trainer.window;
    struct Answer
    {
        std::string typed;
        const char *face;
    };
    const Answer t_answers[] = {
        {"x", "srgb(255,243,205)"},
        {t_tasks[0].answer, "srgb(223,244,228)"},
        {std::to_string(std::stoi(t_tasks[1].answer) + 1), "srgb(252,230,230)"},
    };
    for (const Answer &t_answer : t_answers)
    {
        CommandOutput("xdotool type --delay 20 '" + t_answer.typed + "'");
        CommandOutput("xdotool key Return");
        EXPECT_EQ(AwaitPixel(t_run, t_window, kFeedbackProbe.x, kFeedbackProbe.y, t_answer.face), t_answer.face)
            << t_answer.typed;
    }
    EXPECT_LT(AwaitScreen(t_run, t_window, "scripts/trainer/trainer-exercise.png"), kImageTolerance);
    t_trainer.click(kExerciseBack);
    EXPECT_LT(AwaitScreen(t_run, t_window, "scripts/trainer/trainer-start-played.png"), kImageTolerance);
    t_trainer.click(kStartResults);
    EXPECT_LT(AwaitScreen(t_run, t_window, "scripts/trainer/trainer-results.png"), kImageTolerance);
}

}  // namespace
