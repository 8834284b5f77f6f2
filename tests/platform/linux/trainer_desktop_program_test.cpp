// The deliverable itself on a private X server: it opens the trainer from its
// capsule, shows "Start" under its own title, draws the number hunt's
// buttons and comes back, and "Beenden" ends it with status 0. What other
// programs (the X server, ImageMagick) see is looked at until it matches or
// the run's 30 seconds are up.

#include "tests/platform/linux/desktop-run-support.h"
#include "tests/platform/linux/script-run-support.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{

using desktop_run::AwaitOutput;
using desktop_run::DesktopRun;
using script_run::CommandOutput;

std::string DeliverablePath()
{
    std::string t_program = script_run::ProgramPath();
    return t_program.substr(0, t_program.rfind('/')) + "/app/runvane";
}

// ImageMagick's normalised root-mean-square difference, the number in
// brackets of "1234 (0.0188)"; 1 when it cannot say.
double Difference(const std::string &output)
{
    size_t t_open = output.find('(');
    return t_open == std::string::npos ? 1.0 : atof(output.c_str() + t_open + 1);
}

TEST(TrainerDesktop, OpensStartFromItsCapsuleAndEndsOnBeenden)
{
    testsupport::XvfbServer t_server{24, 1024, 768};
    ASSERT_TRUE(t_server.running()) << t_server.error();
    // A known seed, as the start-up script reads it.
    setenv("KOPFRECHEN_SEED", "7", 1);
    DesktopRun t_run(DeliverablePath(), {});
    unsetenv("KOPFRECHEN_SEED");
    std::string t_window = AwaitOutput(t_run, "xdotool search --name '^Kopfrechentrainer$' 2>/dev/null | head -1",
                                       [](const std::string &out) { return !out.empty(); });
    ASSERT_FALSE(t_window.empty());
    t_window.pop_back();
    EXPECT_EQ(CommandOutput("xprop -id " + t_window + " WM_NAME"), "WM_NAME(STRING) = \"Kopfrechentrainer\"\n");

    // The card scaled down to the reference's size, against the reference.
    std::string t_reference = std::string(RUNVANE_SOURCE_DIR) + "/tests/platform/linux/trainer-start.png";
    std::string t_compare = "import -window " + t_window + " png:- 2>/dev/null | convert png:- -resize 160x120! png:- " +
                            "2>/dev/null | compare -metric RMSE png:- " + t_reference + " null: 2>&1";
    std::string t_difference =
        AwaitOutput(t_run, t_compare, [](const std::string &out) { return Difference(out) < 0.03; });
    EXPECT_LT(Difference(t_difference), 0.03) << t_difference;

    // "Zahlenjagd" (60,200 to 315,250) opens the number hunt, whose
    // shuffled buttons fill a 5 x 5 grid from 120,110; 126,172 lies in the
    // grid's second row and between the buttons of "Start". Drawn, it is
    // neither the card of "Start" nor black.
    std::string t_probe = "import -window " + t_window + " png:- 2>/dev/null | convert png:- -format " +
                          "'%[pixel:p{126,172}]' info: 2>/dev/null";
    std::string t_start_pixel = CommandOutput(t_probe);
    ASSERT_FALSE(t_start_pixel.empty());
    CommandOutput("xdotool mousemove --window " + t_window + " 187 225 click 1");
    std::string t_hunt_pixel = AwaitOutput(t_run, t_probe, [&](const std::string &out) {
        return !out.empty() && out != t_start_pixel && out != "srgb(0,0,0)" && out != "gray(0)";
    });
    EXPECT_NE(t_hunt_pixel, t_start_pixel);
    EXPECT_NE(t_hunt_pixel, "srgb(0,0,0)");
    EXPECT_NE(t_hunt_pixel, "gray(0)");
    // "Zur Übersicht" (240,400 to 400,440) goes back to "Start".
    CommandOutput("xdotool mousemove --window " + t_window + " 320 420 click 1");
    EXPECT_EQ(AwaitOutput(t_run, t_probe, [&](const std::string &out) { return out == t_start_pixel; }),
              t_start_pixel);

    // "Beenden" sits at 330,270 to 585,320 of the card.
    CommandOutput("xdotool mousemove --window " + t_window + " 457 294 click 1");
    int t_status = -1;
    ASSERT_TRUE(t_run.awaitExit(t_status));
    EXPECT_EQ(t_status, 0);
}

}  // namespace
