// The number hunt of the deliverable on a private X server, with the known
// seed: where each number sits is worked out by a headless run that seeds
// the built main stack alike. A hit shows in its colour, Tab goes through
// the grid as it is drawn, each click of a double click counts, and a hunt
// finished by pointer shows its result on "Start" and in the results.

#include "tests/scripts/trainer/trainer-run-support.h"
#include "tests/support/desktop-run-support.h"
#include "tests/support/script-run-support.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace
{

using desktop_run::AwaitCrop;
using desktop_run::AwaitOutput;
using desktop_run::kImageTolerance;
using script_run::CommandOutput;
using trainer_desktop::TrainerRun;

// The buttons fill a 5 x 5 grid from 124,104, 72 x 48 each, 80 apart across
// and 56 down; positions count row by row from 0.
int Left(int position) { return 124 + position % 5 * 80; }
int Top(int position) { return 104 + position / 5 * 56; }

// The grid position of each number, 1 first, as the seed shuffles them when
// the hunt opens.
std::vector<int> HuntPositions()
{
    script_run::Outcome t_outcome = script_run::RunScript(
        "\xEF\xBB\xBFscript \"Jagd\"\n" +
        script_run::StartUp("  go stack \"" + trainer_desktop::BuiltStackPath() + "\"\n"
                            "  set the randomSeed to " + std::string(trainer_desktop::kSeed) + "\n"
                            "  go card \"Zahlenjagd\" of stack \"Kopfrechentrainer\"\n"
                            "  repeat with i = 1 to 25\n"
                            "    put the rect of button (\"Zahl\" && i) of stack \"Kopfrechentrainer\"\n"
                            "  end repeat\n"
                            "  quit 0\n"));
    EXPECT_EQ(t_outcome.error, "");
    std::vector<int> t_positions;
    int t_left, t_top, t_right, t_bottom;
    for (size_t t_at = 0; t_at < t_outcome.out.size(); t_at = t_outcome.out.find('\n', t_at) + 1)
    {
        if (sscanf(t_outcome.out.c_str() + t_at, "%d,%d,%d,%d", &t_left, &t_top, &t_right, &t_bottom) != 4)
            break;
        t_positions.push_back((t_top - 104) / 56 * 5 + (t_left - 124) / 80);
        if (t_outcome.out.find('\n', t_at) == std::string::npos)
            break;
    }
    EXPECT_EQ(t_positions.size(), 25u) << t_outcome.out;
    return t_positions;
}

// A button's face, clear of its border and its number.
std::string FaceProbe(const std::string &window, int position)
{
    return trainer_desktop::ProbeCommand(window, Left(position) + 10, Top(position) + 10);
}

// Every button's face, in grid order, one a line.
std::string AllFacesProbe(const std::string &window)
{
    std::string t_format;
    for (int t_position = 0; t_position < 25; t_position++)
        t_format += "%[pixel:p{" + std::to_string(Left(t_position) + 10) + "," + std::to_string(Top(t_position) + 10) +
                    "}]\\n";
    return "import -window " + window + " png:- 2>/dev/null | convert png:- -format '" + t_format +
           "' info: 2>/dev/null";
}

// A button not yet hit, and one hit.
const char kPlainFace[] = "srgb(225,233,242)";
const char kHitFace[] = "srgb(60,160,90)";

// The hunt, opened from its cell of "Start" and drawn.
void OpenHunt(TrainerRun &trainer)
{
    ASSERT_LT(trainer_desktop::AwaitStart(trainer.run(), trainer.window), kImageTolerance);
    trainer.click(trainer_desktop::kStartHunt);
    std::string t_probe = FaceProbe(trainer.window, 0);
    ASSERT_EQ(AwaitOutput(trainer.run(), t_probe, [](const std::string &out) { return out == kPlainFace; }),
              kPlainFace);
}

// The deliverable on its own X server with the hunt open, and where the
// seed put each number.
struct OpenedHunt
{
    testsupport::XvfbServer server{24, 1024, 768};
    std::vector<int> at;
    std::unique_ptr<TrainerRun> trainer;
};

void StartHunt(OpenedHunt &hunt)
{
    ASSERT_TRUE(hunt.server.running()) << hunt.server.error();
    hunt.at = HuntPositions();
    ASSERT_EQ(hunt.at.size(), 25u);
    hunt.trainer = std::make_unique<TrainerRun>();
    ASSERT_FALSE(hunt.trainer->window.empty());
    OpenHunt(*hunt.trainer);
}

// A click in the middle of the button at a grid position.
void ClickAt(TrainerRun &trainer, int position)
{
    trainer.click(Left(position) + 37, Top(position) + 24);
}

// "Falsch" (312,22 to 464,58) against the reference of that tally.
double AwaitMisses(TrainerRun &trainer, int misses)
{
    return AwaitCrop(trainer.run(), trainer.window, 312, 22, 152, 36,
                     "scripts/trainer/trainer-hunt-misses-" + std::to_string(misses) + ".png");
}

TEST(TrainerHunt, AHitNumberShowsItsColourAndTakesNoMoreClicks)
{
    OpenedHunt t_hunt;
    StartHunt(t_hunt);
    if (HasFatalFailure())
        return;
    TrainerRun &t_trainer = *t_hunt.trainer;
    const std::vector<int> &t_at = t_hunt.at;
    ClickAt(t_trainer, t_at[0]);
    std::string t_hit = FaceProbe(t_trainer.window, t_at[0]);
    EXPECT_EQ(AwaitOutput(t_trainer.run(), t_hit, [](const std::string &out) { return out == kHitFace; }), kHitFace);
    EXPECT_EQ(CommandOutput(FaceProbe(t_trainer.window, t_at[1])), kPlainFace);
    // Another click on the hit is no miss; the wrong 3 after it is the first.
    ClickAt(t_trainer, t_at[0]);
    ClickAt(t_trainer, t_at[2]);
    EXPECT_LT(AwaitMisses(t_trainer, 1), kImageTolerance);
    // Back on "Start" ("Zur Übersicht", 224,408 to 416,456) and into a new
    // hunt, every button is plain again once the pointer has left the one it
    // lit.
    t_trainer.click(320, 432);
    OpenHunt(t_trainer);
    if (HasFatalFailure())
        return;
    CommandOutput("xdotool mousemove --window " + t_trainer.window + " 600 450");
    std::string t_plain;
    for (int t_position = 0; t_position < 25; t_position++)
        t_plain += std::string(kPlainFace) + "\n";
    EXPECT_EQ(AwaitOutput(t_trainer.run(), AllFacesProbe(t_trainer.window),
                          [&](const std::string &out) { return out == t_plain; }),
              t_plain);
}

// The crops that show a finished hunt, clear of its time: the start of
// "Meldung" ("Geschafft in"), the first line of the hunt's cell of "Start"
// ("geschafft · 1 falsch") and the hunt's row of the results but for its time.
constexpr trainer_desktop::Crop kDone{24, 68, 314, 28, "scripts/trainer/trainer-hunt-done.png"};
constexpr trainer_desktop::Crop kDoneOnStart{172, 316, 440, 19, "scripts/trainer/trainer-hunt-cell.png"};
constexpr trainer_desktop::Crop kDoneInResults{25, 94, 460, 20, "scripts/trainer/trainer-hunt-result.png"};

double AwaitShown(TrainerRun &trainer, const trainer_desktop::Crop &crop)
{
    return AwaitCrop(trainer.run(), trainer.window, crop.x, crop.y, crop.width, crop.height, crop.reference);
}

// All 25 clicked in order with one miss after 12: the hunt says it is done,
// and "Start" and the results show its result.
TEST(TrainerHunt, FinishedByPointerItsResultShowsOnStartAndInTheResults)
{
    OpenedHunt t_hunt;
    StartHunt(t_hunt);
    if (HasFatalFailure())
        return;
    TrainerRun &t_trainer = *t_hunt.trainer;
    for (int t_number = 1; t_number <= 25; t_number++)
    {
        ClickAt(t_trainer, t_hunt.at[size_t(t_number - 1)]);
        if (t_number == 12)
            ClickAt(t_trainer, t_hunt.at[20]);
    }
    EXPECT_LT(AwaitShown(t_trainer, kDone), kImageTolerance);
    EXPECT_LT(AwaitMisses(t_trainer, 1), kImageTolerance);
    t_trainer.click(320, 432);
    EXPECT_LT(AwaitShown(t_trainer, kDoneOnStart), kImageTolerance);
    t_trainer.click(trainer_desktop::kStartResults);
    EXPECT_LT(AwaitShown(t_trainer, kDoneInResults), kImageTolerance);
}

// Shift-Tab reaches "Zur Übersicht", the last in the order, whatever had the
// focus; from there each Tab goes one button on through the grid, so the
// Space after as many Tabs as 1's position plus one hits 1.
TEST(TrainerHunt, TabGoesThroughTheGridRowByRow)
{
    OpenedHunt t_hunt;
    StartHunt(t_hunt);
    if (HasFatalFailure())
        return;
    TrainerRun &t_trainer = *t_hunt.trainer;
    const std::vector<int> &t_at = t_hunt.at;
    // At the grid's start, 1 would be hit in the number order too.
    ASSERT_NE(t_at[0], 0);
    CommandOutput("xdotool key shift+Tab");
    CommandOutput("xdotool key --repeat " + std::to_string(t_at[0] + 1) + " --delay 20 Tab");
    CommandOutput("xdotool key space");
    std::string t_hit = FaceProbe(t_trainer.window, t_at[0]);
    EXPECT_EQ(AwaitOutput(t_trainer.run(), t_hit, [](const std::string &out) { return out == kHitFace; }), kHitFace);
}

// Numbers double-clicked (or clicked once), in turn, and the misses then.
struct DoubleClickCase
{
    const char *name;
    std::vector<std::pair<int, int>> clicks;
    int misses;
};

void PrintTo(const DoubleClickCase &tested, std::ostream *out) { *out << tested.name; }

class TrainerHuntDoubleClick : public testing::TestWithParam<DoubleClickCase>
{
};

TEST_P(TrainerHuntDoubleClick, CountsEachClick)
{
    OpenedHunt t_hunt;
    StartHunt(t_hunt);
    if (HasFatalFailure())
        return;
    TrainerRun &t_trainer = *t_hunt.trainer;
    const std::vector<int> &t_at = t_hunt.at;
    for (const auto &[t_number, t_count] : GetParam().clicks)
    {
        int t_position = t_at[size_t(t_number - 1)];
        CommandOutput("xdotool mousemove --window " + t_trainer.window + " " + std::to_string(Left(t_position) + 37) +
                      " " + std::to_string(Top(t_position) + 24) + " click --repeat " + std::to_string(t_count) +
                      " --delay 60 1");
    }
    EXPECT_LT(AwaitMisses(t_trainer, GetParam().misses), kImageTolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, TrainerHuntDoubleClick,
    testing::Values(DoubleClickCase{"WrongNumberTwice", {{3, 2}}, 2},
                    // The second click meets the hit 1, which takes no more.
                    DoubleClickCase{"RightNumberOnce", {{1, 2}, {3, 1}}, 1}),
    [](const testing::TestParamInfo<DoubleClickCase> &info) { return std::string(info.param.name); });

}  // namespace
