// The edit tools worked by a real pointer: a field resized by its
// bottom-right handle and put back by undo, a marquee dragged across two
// buttons, a button dragged out with the button tool, and a grabbed button.

#include "tests/support/desktop-run-support.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using desktop_run::DesktopRun;
using desktop_run::MakeStack;

// The stack's window lies at (100, 100) of the screen: card coordinates are
// the screen's less 100.
const char kWindow[] = "  set the rect of stack \"Quiz\" to 100,100,400,300\n"
                       "  set the defaultStack to \"Quiz\"\n";

// Every line the tests wait for; the tool comes from the setup.
const char kHandlers[] = "on mouseDown which\n"
                         "  write \"down \" & which & return to stdout\n"
                         "  pass mouseDown\n"
                         "end mouseDown\n"
                         "on mouseMove x, y\n"
                         "  write \"move \" & x & comma & y & return to stdout\n"
                         "end mouseMove\n"
                         "on resizeControl\n"
                         "  write \"resized \" & the short name of the target && the rect of the target"
                         " & return to stdout\n"
                         "  send \"takeBack\" to me in 0 milliseconds\n"
                         "end resizeControl\n"
                         "on takeBack\n"
                         "  undo\n"
                         "  write \"undone \" & the rect of field \"Notes\" & return to stdout\n"
                         "end takeBack\n"
                         "on objectSelectionStarted\n"
                         "  write \"started \" & the selected of button \"A\" & return to stdout\n"
                         "end objectSelectionStarted\n"
                         "on objectSelectionEnded\n"
                         "  write \"ended \" & the selected of button \"A\" && the selected of button \"B\""
                         " & return to stdout\n"
                         "end objectSelectionEnded\n"
                         "on newButton\n"
                         "  write \"new \" & the rect of the target && the selected of the target & return to stdout\n"
                         "end newButton\n";

std::string Script(const char *open_stack)
{
    return std::string("on openStack\n") + open_stack +
           "  write \"window \" & the windowId of this stack & return to stdout\nend openStack\n" + kHandlers;
}

using ControlResizeProgram = desktop_run::ProgramTest;

TEST_F(ControlResizeProgram, AFieldResizedByItsHandleAndUndone)
{
    std::string t_setup = std::string(kWindow) + "  create field \"Notes\"\n"
                                                 "  set the rect of field \"Notes\" to 20,20,120,64\n";
    std::string t_file = MakeStack(m_folder.path, t_setup,
                                   Script("  choose pointer tool\n  select field \"Notes\"\n"));
    DesktopRun t_run(t_file);
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");

    const InputStep kSteps[] = {
        // A pixel inside the corner: on the bottom-right handle.
        {"mousemove 219 163", "move ", "119,63"},
        {"mousedown 1", "down ", "1"},
        {"mousemove 240 180", "move ", "140,80"},
        {"mousemove 260 190", "move ", "160,90"},
        // The grid (4) snaps the edges one pixel beyond the pointer.
        {"mouseup 1", "resized ", "Notes 20,20,160,92"},
    };
    play(t_run, kSteps);
    EXPECT_EQ(t_run.awaitLine("undone "), "20,20,120,64");
}

TEST_F(ControlResizeProgram, AMarqueeSelectsTwoButtons)
{
    std::string t_setup = std::string(kWindow) + "  create button \"A\"\n"
                                                 "  set the rect of button \"A\" to 20,20,80,44\n"
                                                 "  create button \"B\"\n"
                                                 "  set the rect of button \"B\" to 120,20,180,44\n";
    std::string t_file = MakeStack(m_folder.path, t_setup, Script("  choose pointer tool\n"));
    DesktopRun t_run(t_file);
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");

    const InputStep kSteps[] = {
        {"mousemove 105 200", "move ", "5,100"},
        {"mousedown 1", "down ", "1"},
        // The marquee touches "A" before the card hears the move.
        {"mousemove 190 130", "started ", "true"},
        {"", "move ", "90,30"},
        {"mousemove 300 140", "move ", "200,40"},
        {"mouseup 1", "ended ", "true true"},
    };
    play(t_run, kSteps);
}

TEST_F(ControlResizeProgram, TheButtonToolDragsOutAButton)
{
    std::string t_file = MakeStack(m_folder.path, kWindow, Script("  choose button tool\n"));
    DesktopRun t_run(t_file);
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");

    const InputStep kSteps[] = {
        {"mousemove 140 200", "move ", "40,100"},
        {"mousedown 1", "down ", "1"},
        // The new button starts at the press.
        {"", "move ", "40,100"},
        {"mousemove 200 230", "move ", "100,130"},
        {"mousemove 240 250", "move ", "140,150"},
        {"mouseup 1", "new ", "40,100,140,152 true"},
    };
    play(t_run, kSteps);
}

// Under the browse tool: a button grabbed by its press follows the
// pointer, keeping where it was taken, until the release.
TEST_F(ControlResizeProgram, AGrabbedButtonFollowsThePointer)
{
    std::string t_setup = std::string(kWindow) + "  create button \"Mover\"\n"
                                                 "  set the rect of button \"Mover\" to 20,20,100,44\n";
    const char kGrab[] = "on openStack\n"
                         "  write \"window \" & the windowId of this stack & return to stdout\n"
                         "end openStack\n"
                         "on mouseDown\n"
                         "  grab the target\n"
                         "  write \"grabbed\" & return to stdout\n"
                         "end mouseDown\n"
                         "on mouseMove x, y\n"
                         "  write \"move \" & x & comma & y & return to stdout\n"
                         "end mouseMove\n"
                         "on mouseUp\n"
                         "  write \"up \" & the loc of the target & return to stdout\n"
                         "end mouseUp\n";
    std::string t_file = MakeStack(m_folder.path, t_setup, kGrab);
    DesktopRun t_run(t_file);
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");

    const InputStep kSteps[] = {
        {"mousemove 150 130", "move ", "50,30"},
        {"mousedown 1", "grabbed", ""},
        {"mousemove 170 150", "move ", "70,50"},
        {"mousemove 190 170", "move ", "90,70"},
        // Taken 30 right and 10 down of its corner: the corner is at 60,60.
        {"mouseup 1", "up ", "100,72"},
    };
    play(t_run, kSteps);
}

}  // namespace
