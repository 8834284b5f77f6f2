// The pointer tool worked by a real pointer: xdotool drags a button, the
// stack's script hears "moveControl" with the new location, and undo puts
// the button back.

#include "tests/platform/linux/desktop-run-support.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using desktop_run::DesktopRun;
using desktop_run::MakeStack;

// The stack's window lies at (100, 100) of the screen; "Mover" covers
// (120, 120)-(200, 144) there.
const char kSetup[] = "  set the rect of stack \"Quiz\" to 100,100,400,300\n"
                      "  set the defaultStack to \"Quiz\"\n"
                      "  create button \"Mover\"\n"
                      "  set the rect of button \"Mover\" to 20,20,100,44\n";

const char kScript[] = "on openStack\n"
                       "  choose pointer tool\n"
                       "  write \"window \" & the windowId of this stack & return to stdout\n"
                       "end openStack\n"
                       "on mouseDown which\n"
                       "  write \"down \" & the short name of the target && which & return to stdout\n"
                       "  pass mouseDown\n"
                       "end mouseDown\n"
                       "on mouseMove x, y\n"
                       "  write \"move \" & x & comma & y & return to stdout\n"
                       "end mouseMove\n"
                       "on moveControl\n"
                       "  write \"moved \" & the short name of the target && the loc of the target"
                       " && the selected of the target & return to stdout\n"
                       "  send \"takeBack\" to me in 0 milliseconds\n"
                       "end moveControl\n"
                       "on takeBack\n"
                       "  undo\n"
                       "  write \"undone \" & the loc of button \"Mover\" & return to stdout\n"
                       "end takeBack\n";

using ControlEditDragProgram = desktop_run::ProgramTest;

TEST_F(ControlEditDragProgram, ThePointerToolDragsAButtonAndUndoPutsItBack)
{
    std::string t_file = MakeStack(m_folder.path, kSetup, kScript);
    DesktopRun t_run(t_file);
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");

    const InputStep kSteps[] = {
        {"mousemove 150 130", "move ", "50,30"},
        {"mousedown 1", "down ", "Mover 1"},
        {"mousemove 160 135", "move ", "60,35"},
        {"mousemove 180 150", "move ", "80,50"},
        // The grid (4) snaps the left edge from 50 to 52.
        {"mouseup 1", "moved ", "Mover 92,52 true"},
    };
    play(t_run, kSteps);
    EXPECT_EQ(t_run.awaitLine("undone "), "60,32");
}

}  // namespace
