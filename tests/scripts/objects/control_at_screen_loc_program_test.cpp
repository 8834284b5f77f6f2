// The control under a point of the screen, asked by a stack in a real window
// under a private X server.

#include "tests/support/desktop-run-support.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using desktop_run::DesktopRun;
using desktop_run::MakeStack;

using ControlAtScreenLocProgram = desktop_run::ProgramTest;

// The window lies at (100, 100) of the screen, the button "Go" at (120, 120)
// to (240, 150) there.
TEST_F(ControlAtScreenLocProgram, ControlCardOrNothing)
{
    // The script sends "report" to itself 10 ticks after openStack, so the questions are asked
    // once that handler has ended. It compares long ids, so each answer has to name the very same
    // object.
    std::string t_file = MakeStack(m_folder.path,
                                   "  set the rect of stack \"Quiz\" to 100,100,400,300\n"
                                   "  set the defaultStack to \"Quiz\"\n"
                                   "  create button \"Go\"\n"
                                   "  set the rect of button \"Go\" to 20,20,140,50\n",
                                   "on openStack\n"
                                   "  send \"report\" to me in 10 ticks\n"
                                   "end openStack\n"
                                   "on report\n"
                                   "  put the long id of button \"Go\" into tButton\n"
                                   "  put the long id of this card into tCard\n"
                                   "  write \"button \" & (controlAtScreenLoc(\"130,130\") is tButton) & return to stdout\n"
                                   "  write \"card \" & (controlAtScreenLoc(\"350,250\") is tCard) & return to stdout\n"
                                   "  write \"outside [\" & controlAtScreenLoc(\"50,50\") & \"]\" & return to stdout\n"
                                   "  write \"local [\" & controlAtLoc(\"30,30\") & \"]\" & return to stdout\n"
                                   "end report\n");
    DesktopRun t_run(t_file);
    // Less the window's corner at (100, 100), screen point 130,130 is 30,30 in the card, inside
    // the button's 20,20 to 140,50.
    EXPECT_EQ(t_run.awaitLine("button "), "true");
    // 350,250 is 250,150 in the card: within the window but clear of the button, so the card
    // itself is the answer.
    EXPECT_EQ(t_run.awaitLine("card "), "true");
    // 50,50 lies left of and above the window; the brackets make the empty answer visible.
    EXPECT_EQ(t_run.awaitLine("outside "), "[]");
    // controlAtLoc takes card coordinates, so 30,30 is the spot asked about first, here named by
    // number.
    EXPECT_EQ(t_run.awaitLine("local "), "[control 1]");
}

}  // namespace
