// The deliverable played by keyboard alone on a private X server, with the
// known seed: an exercise of each operation is found on "Start" with the
// arrows or Tab and opened with Return, Enter or Space; its answers are typed
// and checked with Return or Enter, F5 poses a new task, and Escape goes back
// to "Start", where the exercise's cell shows its tally. Escape leads back
// from every other card too.

#include "tests/scripts/trainer/trainer-run-support.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace
{

using namespace trainer_desktop;

// "Richtig" and "Falsch" (24,360 to 416,396) after two right answers and one
// wrong.
constexpr Crop kTwoRightOneWrong{24, 360, 392, 36, "scripts/trainer/trainer-tally-2-1.png"};

// The first line of a cell of "Start", inside its focus frame: "2 richtig ·
// 1 falsch" after that play.
double AwaitCellTally(TrainerRun &trainer, int operation, int level)
{
    Point t_cell = StartCell(operation, level);
    return AwaitCrop(trainer.run(), trainer.window, t_cell.x - 68, t_cell.y - 20, 136, 19,
                     "scripts/trainer/trainer-cell-tally.png");
}

// A point of the task's white panel, on "Start" the card's background.
constexpr Point kPanel{30, 80};
const char kPanelWhite[] = "srgb(255,255,255)";

void Keys(const std::string &keys)
{
    CommandOutput("xdotool key --delay 20 " + keys);
}

void Type(const std::string &text, const std::string &key)
{
    CommandOutput("xdotool type --delay 20 '" + text + "'");
    Keys(key);
}

struct KeyboardCase
{
    const char *card;
    int operation, level;
    // From "Addition Stufe 1", where the keyboard is when the trainer opens.
    const char *to_cell;
};

void PrintTo(const KeyboardCase &tested, std::ostream *out) { *out << tested.card; }

class TrainerKeyboard : public testing::TestWithParam<KeyboardCase>
{
protected:
    void SetUp() override { ASSERT_TRUE(m_server.running()) << m_server.error(); }
    testsupport::XvfbServer m_server{24, 1024, 768};
};

TEST_P(TrainerKeyboard, AnExerciseIsPlayedFromStartAndBack)
{
    const KeyboardCase &c = GetParam();
    std::vector<Task> t_tasks = ExerciseTasks(kSeed, c.card, 4);
    ASSERT_EQ(t_tasks.size(), 4u);
    TrainerRun t_trainer;
    ASSERT_FALSE(t_trainer.window.empty());
    DesktopRun &t_run = t_trainer.run();
    ASSERT_LT(AwaitStart(t_run, t_trainer.window), kImageTolerance);
    // The window takes the keyboard; the pointer stays out of play.
    CommandOutput("xdotool windowfocus --sync " + t_trainer.window);
    Keys(c.to_cell);
    ASSERT_EQ(AwaitPixel(t_run, t_trainer.window, kPanel.x, kPanel.y, kPanelWhite), kPanelWhite) << "not opened";
    // Right, wrong, a new task passed over, right.
    Type(t_tasks[0].answer, "Return");
    Type(std::to_string(std::stoi(t_tasks[1].answer) + 1), "Return");
    Keys("F5");
    Type(t_tasks[3].answer, "KP_Enter");
    EXPECT_LT(AwaitCrop(t_run, t_trainer.window, kTwoRightOneWrong.x, kTwoRightOneWrong.y, kTwoRightOneWrong.width,
                        kTwoRightOneWrong.height, kTwoRightOneWrong.reference),
              kImageTolerance);
    Keys("Escape");
    EXPECT_LT(AwaitCellTally(t_trainer, c.operation, c.level), kImageTolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, TrainerKeyboard,
    testing::Values(KeyboardCase{"Addition Stufe 1", 0, 1, "Return"},
                    KeyboardCase{"Subtraktion Stufe 2", 1, 2, "Down Right Return"},
                    KeyboardCase{"Multiplikation Stufe 3", 2, 3, "Down Down Right Right Right space"},
                    // Tab goes row by row through the cells.
                    KeyboardCase{"Division Stufe 1", 3, 1, "Tab Tab Tab Tab Tab Tab Tab Tab Tab KP_Enter"}),
    [](const testing::TestParamInfo<KeyboardCase> &info) {
        std::string t_name = info.param.card;
        t_name.erase(t_name.find(' '), 7);
        return t_name;
    });

// Each card opened by pointer, then Escape: "Start" again.
TEST(TrainerEscape, LeadsBackToStartFromEveryCard)
{
    testsupport::XvfbServer t_server{24, 1024, 768};
    ASSERT_TRUE(t_server.running()) << t_server.error();
    TrainerRun t_trainer;
    ASSERT_FALSE(t_trainer.window.empty());
    DesktopRun &t_run = t_trainer.run();
    struct Card
    {
        const char *name;
        Point cell;
        // A point that shows the card is open, and its colour there.
        Point probe;
        const char *colour;
    };
    const Card t_cards[] = {
        {"exercise", StartCell(2, 2), kPanel, kPanelWhite},
        // The hunt's first grid button.
        {"hunt", kStartHunt, {130, 110}, "srgb(225,233,242)"},
        // The results' white table.
        {"results", kStartResults, {600, 380}, "srgb(255,255,255)"},
    };
    for (const Card &t_card : t_cards)
    {
        SCOPED_TRACE(t_card.name);
        ASSERT_LT(AwaitStart(t_run, t_trainer.window), kImageTolerance);
        t_trainer.click(t_card.cell);
        ASSERT_EQ(AwaitPixel(t_run, t_trainer.window, t_card.probe.x, t_card.probe.y, t_card.colour), t_card.colour);
        Keys("Escape");
    }
    EXPECT_LT(AwaitStart(t_run, t_trainer.window), kImageTolerance);
}

}  // namespace
