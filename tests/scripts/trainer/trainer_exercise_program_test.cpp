// The deliverable's exercise cards, played from the keyboard, on a bare X
// server and under a window manager: the answer field has the keyboard focus
// when a card opens from its cell and
// again after "Prüfen" and "Neue Aufgabe", letters get a hint and count
// nothing, and "Neue Aufgabe" never shows the task just shown.

#include "tests/scripts/trainer/trainer-run-support.h"
#include "tests/support/window-manager.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace
{

using namespace trainer_desktop;

// "Rückmeldung" (24,284 to 616,340) after a right answer, which names the
// task answered (the first of the known seed, "3 + 5"), empty, and with the
// hint that asks for a number; "Falsch" (224,360 to 416,396) before any
// wrong answer.
constexpr Crop kRight{24, 284, 592, 56, "scripts/trainer/trainer-feedback.png"};
constexpr Crop kNoFeedback{24, 284, 592, 56, "scripts/trainer/trainer-no-feedback.png"};
constexpr Crop kNumberHint{24, 284, 592, 56, "scripts/trainer/trainer-number-hint.png"};
constexpr Crop kNoneWrong{224, 360, 192, 36, "scripts/trainer/trainer-none-wrong.png"};

// "Prüfen" and "Neue Aufgabe" share a row.
constexpr int kCheckX = kExerciseCheck.x, kNewTaskX = kExerciseNewTask.x, kButtonY = kExerciseCheck.y;

// With a window manager or without: the card opens on a click, and the
// keyboard must still reach the answer field.
class TrainerExercise : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.running()) << m_server.error();
        if (GetParam())
        {
            m_manager.emplace(m_server.display());
            ASSERT_TRUE(m_manager->ready());
        }
    }

    static double await(TrainerRun &trainer, const Crop &crop)
    {
        return AwaitCrop(trainer.run(), trainer.window, crop.x, crop.y, crop.width, crop.height, crop.reference);
    }
    // Typed where the keyboard focus is, never clicked into a field.
    static void type(const std::string &text)
    {
        CommandOutput("xdotool type --delay 20 '" + text + "'");
        CommandOutput("xdotool key Return");
    }

    testsupport::XvfbServer m_server{24, 1024, 768};
    std::optional<testsupport::WindowManager> m_manager;
};

INSTANTIATE_TEST_SUITE_P(Desktop, TrainerExercise, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool> &info) { return info.param ? "Managed" : "Bare"; });

TEST_P(TrainerExercise, AnswerFieldHasTheFocusOnOpeningAndAfterEachButton)
{
    std::vector<Task> t_tasks = AdditionTasks(kSeed, 5);
    ASSERT_EQ(t_tasks.size(), 5u);
    TrainerRun t_trainer;
    ASSERT_NO_FATAL_FAILURE(OpenAdditionLevelOne(t_trainer));
    // Each right answer poses the next task; a button clicked before it
    // hands the keyboard back to the answer field.
    struct Step
    {
        std::vector<int> clicks;
        size_t task;
        Crop right;
    };
    const Step t_steps[] = {
        {{}, 0, kRight},
        {{kNewTaskX}, 2, {24, 284, 592, 56, "scripts/trainer/trainer-feedback-5-2.png"}},
        {{kNewTaskX, kCheckX}, 4, {24, 284, 592, 56, "scripts/trainer/trainer-feedback-1-1.png"}},
    };
    for (const Step &t_step : t_steps)
    {
        for (int t_x : t_step.clicks)
            t_trainer.click(t_x, kButtonY);
        // "Neue Aufgabe" takes the last feedback away.
        if (!t_step.clicks.empty())
        {
            ASSERT_LT(await(t_trainer, kNoFeedback), kImageTolerance) << t_step.task;
        }
        type(t_tasks[t_step.task].answer);
        ASSERT_LT(await(t_trainer, t_step.right), kImageTolerance) << t_tasks[t_step.task].text;
    }
}

TEST_P(TrainerExercise, LettersAskForANumberAndCountNothing)
{
    Task t_task = FirstAdditionTask();
    ASSERT_FALSE(t_task.answer.empty());
    TrainerRun t_trainer;
    ASSERT_NO_FATAL_FAILURE(OpenAdditionLevelOne(t_trainer));
    type("acht");
    EXPECT_LT(await(t_trainer, kNumberHint), kImageTolerance);
    EXPECT_LT(await(t_trainer, kNoneWrong), kImageTolerance);
    // The same task waits, with the focus in the answer field.
    type(t_task.answer);
    EXPECT_LT(await(t_trainer, kRight), kImageTolerance);
    EXPECT_LT(await(t_trainer, kNoneWrong), kImageTolerance);
}

// A seed whose next draw for "Addition Stufe 1" is the task it drew first.
const char kRepeatingSeed[] = "121";

TEST_P(TrainerExercise, NewTaskIsNeverTheTaskJustShown)
{
    std::vector<Task> t_tasks = AdditionTasks(kRepeatingSeed, 2);
    ASSERT_EQ(t_tasks.size(), 2u);
    EXPECT_NE(t_tasks[1].text, t_tasks[0].text);
    TrainerRun t_trainer(kRepeatingSeed);
    ASSERT_NO_FATAL_FAILURE(OpenAdditionLevelOne(t_trainer, kNoneWrong));
    t_trainer.click(kNewTaskX, kButtonY);
    type(t_tasks[1].answer);
    EXPECT_EQ(t_tasks[1].text, "2 + 8 =");
    EXPECT_LT(await(t_trainer, {24, 284, 592, 56, "scripts/trainer/trainer-feedback-2-8.png"}), kImageTolerance)
        << t_tasks[1].text;
}

}  // namespace
