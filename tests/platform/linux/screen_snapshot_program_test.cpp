// The program reading the screen through the driver's snapshot: the
// mouseColor over a red card on a private X server is the card's red.

#include "tests/platform/linux/desktop-run-support.h"
#include "tests/platform/linux/script-run-support.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using desktop_run::DesktopRun;
using desktop_run::kAnnounceLine;
using desktop_run::MakeStack;
using script_run::CommandOutput;
using script_run::ScratchFolder;

TEST(ScreenSnapshotProgram, TheMouseColorIsReadFromTheScreen)
{
    testsupport::XvfbServer t_server{24, 640, 480};
    ASSERT_TRUE(t_server.running()) << t_server.error();
    ScratchFolder t_folder;
    std::string t_file = MakeStack(t_folder.path,
                                   "  set the rect of stack \"Quiz\" to 100,100,300,200\n"
                                   "  set the backColor of card 1 of stack \"Quiz\" to \"255,0,0\"\n",
                                   std::string("on openStack\n") + kAnnounceLine +
                                       "end openStack\n"
                                       "on mouseMove\n"
                                       "  write \"colour \" & the mouseColor & return to stdout\n"
                                       "end mouseMove\n");
    DesktopRun t_run(t_file);
    std::string t_window = t_run.awaitLine("window ").value_or("");
    ASSERT_NE(t_window, "");
    // Each move is answered; the card is red once its window is painted.
    std::string t_colour;
    for (int i = 0; i < 50 && t_colour != "255,0,0" && t_run.timeLeft(); i++)
    {
        (void)CommandOutput("DISPLAY=" + t_server.display() + " xdotool mousemove --window " + t_window + " " +
                            std::to_string(20 + i) + " 40 2>&1");
        t_colour = t_run.awaitLine("colour ").value_or("");
    }
    EXPECT_EQ(t_colour, "255,0,0");
}

}  // namespace
