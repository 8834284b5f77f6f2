// The pointer tool worked by a real pointer: xdotool drags a button, the
// stack's script hears "moveControl" with the new location, and undo puts
// the button back.

#include "tests/support/desktop-run-support.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using desktop_run::DesktopRun;
using desktop_run::MakeStack;
using desktop_run::PixelOf;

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

// A red "Mover" on a white card, in the engine's own drawing; the script
// says when it was moved and leaves it there.
const char kShownSetup[] = "  set the rect of stack \"Quiz\" to 100,100,400,300\n"
                           "  set the defaultStack to \"Quiz\"\n"
                           "  set the backColor of stack \"Quiz\" to \"255,255,255\"\n"
                           "  create button \"Mover\"\n"
                           "  set the rect of button \"Mover\" to 20,20,100,44\n"
                           "  set the backColor of button \"Mover\" to \"255,0,0\"\n"
                           "  set the showName of button \"Mover\" to false\n";

const char kShownScript[] = "on openStack\n"
                            "  set the lookAndFeel to \"Motif\"\n"
                            "  choose pointer tool\n"
                            "  write \"window \" & the windowId of this stack & return to stdout\n"
                            "end openStack\n"
                            "on mouseDown\n"
                            "  write \"down\" & return to stdout\n"
                            "  pass mouseDown\n"
                            "end mouseDown\n"
                            "on mouseMove x, y\n"
                            "  write \"move \" & x & comma & y & return to stdout\n"
                            "end mouseMove\n"
                            "on moveControl\n"
                            "  write \"moved \" & the rect of the target & return to stdout\n"
                            "end moveControl\n";

// The selected button shows its handles (the top-left one covers the pixel
// two up and left of its corner); dragged, it shows none, at the old corner
// or the new; released, they are back at the new corner.
TEST_F(ControlEditDragProgram, TheHandlesHideWhileTheButtonIsDragged)
{
    std::string t_file = MakeStack(m_folder.path, kShownSetup, kShownScript);
    DesktopRun t_run(t_file);
    std::string t_window = t_run.awaitLine("window ").value_or("");
    ASSERT_NE(t_window, "");
    const std::string t_display = m_server.display();
    const std::string kBlack = "srgb(0,0,0)", kWhite = "srgb(255,255,255)", kRed = "srgb(255,0,0)";

    xdotool("mousemove 150 130");
    ASSERT_EQ(t_run.awaitLine("move "), "50,30");
    xdotool("mousedown 1");
    ASSERT_EQ(t_run.awaitLine("down"), "");
    EXPECT_EQ(PixelOf(t_run, t_display, t_window, 18, 18, kBlack), kBlack);

    xdotool("mousemove 160 135");
    ASSERT_EQ(t_run.awaitLine("move "), "60,35");
    xdotool("mousemove 180 150");
    ASSERT_EQ(t_run.awaitLine("move "), "80,50");
    // Drawn at its new place (52, 40): red below the old bottom edge.
    ASSERT_EQ(PixelOf(t_run, t_display, t_window, 70, 52, kRed), kRed);
    EXPECT_EQ(PixelOf(t_run, t_display, t_window, 50, 38, kWhite), kWhite);
    EXPECT_EQ(PixelOf(t_run, t_display, t_window, 18, 18, kWhite), kWhite);

    xdotool("mouseup 1");
    EXPECT_EQ(t_run.awaitLine("moved "), "52,40,132,64");
    EXPECT_EQ(PixelOf(t_run, t_display, t_window, 50, 38, kBlack), kBlack);
}

}  // namespace
