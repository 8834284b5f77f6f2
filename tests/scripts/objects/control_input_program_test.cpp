// Input in real windows: scripts that click, type and drag in their own
// stack, and a real pointer that rests on, holds and grabs buttons, whose
// "mouseWithin", "mouseStillDown" and grab follow it.

#include "tests/support/desktop-run-support.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using desktop_run::DesktopRun;
using desktop_run::MakeStack;
using desktop_run::ScriptExpression;

using ControlInputProgram = desktop_run::ProgramTest;

// The stack's window lies at (100, 100) of the screen.
const std::string kWindow = "  set the rect of stack \"Quiz\" to 100,100,400,340\n"
                            "  set the defaultStack to \"Quiz\"\n";

TEST_F(ControlInputProgram, ScriptsClickTypeAndDrag)
{
    std::string t_setup = kWindow + "  create button \"B\"\n"
                                    "  set the rect of button \"B\" to 20,20,100,44\n"
                                    "  create field \"F\"\n"
                                    "  set the rect of field \"F\" to 20,100,200,160\n";
    const char kScript[] = "on openStack\n"
                           "  send \"runInput\" to me in 100 milliseconds\n"
                           "end openStack\n"
                           "on mouseDown which\n"
                           "  write \"down \" & the short name of the target && which && the mouse"
                           " & return to stdout\n"
                           "  pass mouseDown\n"
                           "end mouseDown\n"
                           "on mouseUp which\n"
                           "  write \"up \" & the short name of the target && which & return to stdout\n"
                           "end mouseUp\n"
                           "on mouseMove\n"
                           "  global gMoves\n"
                           "  add 1 to gMoves\n"
                           "end mouseMove\n"
                           "on keyDown k\n"
                           "  write \"key \" & k & return to stdout\n"
                           "  pass keyDown\n"
                           "end keyDown\n"
                           "on runInput\n"
                           "  write \"go\" & return to stdout\n"
                           "  click at the loc of button \"B\"\n"
                           "  write \"after \" & the mouse & return to stdout\n"
                           "  focus on field \"F\"\n"
                           "  set the typingRate to 5\n"
                           "  type \"ab\" & return & \"c\"\n"
                           "  put field \"F\" into t\n"
                           "  replace return with \"/\" in t\n"
                           "  write \"typed \" & t & return to stdout\n"
                           "  focus on nothing\n"
                           "  choose pointer tool\n"
                           "  drag from 60,32 to 100,62\n"
                           "  write \"dragged \" & the loc of button \"B\" & return to stdout\n"
                           "  global gMoves\n"
                           "  put 0 into gMoves\n"
                           "  set the dragSpeed to 400\n"
                           "  drag from 100,64 to 60,34\n"
                           "  write \"slowly \" & the loc of button \"B\" && (gMoves > 4) & return to stdout\n"
                           "  undo\n"
                           "  write \"undone \" & the loc of button \"B\" & return to stdout\n"
                           "  quit 0\n"
                           "end runInput\n";
    std::string t_file = MakeStack(m_folder.path, t_setup, kScript);
    DesktopRun t_run(t_file);
    ASSERT_TRUE(t_run.awaitLine("go").has_value());
    // The press holds button 1 for the handlers; the release lets it go.
    EXPECT_EQ(t_run.awaitLine("down "), "B 1 down");
    EXPECT_EQ(t_run.awaitLine("up "), "B 1");
    EXPECT_EQ(t_run.awaitLine("after "), "up");
    // A line feed types Return.
    EXPECT_EQ(t_run.awaitLine("key "), "a");
    EXPECT_EQ(t_run.awaitLine("key "), "b");
    EXPECT_EQ(t_run.awaitLine("key "), "c");
    EXPECT_EQ(t_run.awaitLine("typed "), "ab/c");
    // Under the pointer tool the drag moves the button, snapped to the grid.
    EXPECT_EQ(t_run.awaitLine("dragged "), "100,64");
    // With a dragSpeed it goes in steps (50 pixels at 400 a second, a step
    // every 20 ms) and ends where it goes: the grid snaps the top from 22 to
    // 24.
    EXPECT_EQ(t_run.awaitLine("slowly "), "60,36 true");
    EXPECT_EQ(t_run.awaitLine("undone "), "100,64");
}

TEST_F(ControlInputProgram, ThePointerRestsHoldsAndGrabs)
{
    std::string t_setup =
        kWindow + "  create button \"W\"\n"
                  "  set the rect of button \"W\" to 20,20,100,44\n"
                  "  set the script of button \"W\" to " +
        ScriptExpression("on mouseWithin\n  write \"within\" & return to stdout\nend mouseWithin\n") +
        "\n"
        "  create button \"S\"\n"
        "  set the rect of button \"S\" to 20,60,100,84\n"
        "  set the script of button \"S\" to " +
        ScriptExpression("on mouseStillDown\n  write \"still \" & the mouse & return to stdout\n"
                         "end mouseStillDown\n") +
        "\n"
        "  create button \"G\"\n"
        "  set the rect of button \"G\" to 20,100,100,124\n"
        "  set the script of button \"G\" to " +
        ScriptExpression("on mouseDown\n  grab me\n  write \"grab \" & the short name of me & return to stdout\n"
                         "end mouseDown\n"
                         "on mouseUp\n  write \"grabbed \" & the loc of me & return to stdout\nend mouseUp\n") +
        "\n";
    const char kScript[] = "on openStack\n"
                           "  write \"window \" & the windowId of this stack & return to stdout\n"
                           "end openStack\n"
                           "on mouseMove x, y\n"
                           "  write \"move \" & the short name of the target && x & comma & y & return to stdout\n"
                           "end mouseMove\n"
                           "on mouseUp\n"
                           "  write \"up \" & the short name of the target & return to stdout\n"
                           "end mouseUp\n";
    std::string t_file = MakeStack(m_folder.path, t_setup, kScript);
    DesktopRun t_run(t_file);
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");

    const InputStep kSteps[] = {
        // Resting on "W": "mouseWithin" comes round.
        {"mousemove 150 130", "move W ", "50,30"},
        {"", "within", ""},
        // Held on "S": "mouseStillDown", and the mouse is down meanwhile.
        {"mousemove 150 170", "move S ", "50,70"},
        {"mousedown 1", "still ", "down"},
        {"mouseup 1", "up ", "S"},
        // "G" grabs itself on the press and follows the pointer.
        {"mousemove 150 210", "move G ", "50,110"},
        {"mousedown 1", "grab ", "G"},
        {"mousemove 200 250", "move G ", "100,150"},
        {"mouseup 1", "grabbed ", "110,152"},
    };
    play(t_run, kSteps);
}

}  // namespace

namespace
{

// Held on the card itself, away from every control, the card's own script
// hears "mouseStillDown" until the release; every click reaches "mouseUp"
// once.
TEST_F(ControlInputProgram, TheCardHearsMouseStillDownAndOneReleasePerClick)
{
    std::string t_setup = kWindow + "  create button \"B\"\n"
                                    "  set the rect of button \"B\" to 200,200,280,224\n"
                                    "  set the script of this card to " +
                          ScriptExpression("on mouseStillDown\n  write \"still \" & the short name of the target"
                                           " && the mouse & return to stdout\nend mouseStillDown\n") +
                          "\n";
    const char kScript[] = "on openStack\n"
                           "  write \"window \" & the windowId of this stack & return to stdout\n"
                           "end openStack\n"
                           "on mouseMove x, y\n"
                           "  write \"move \" & x & comma & y & return to stdout\n"
                           "end mouseMove\n"
                           "on mouseDown\n"
                           "  write \"down\" & return to stdout\n"
                           "end mouseDown\n"
                           "on mouseUp\n"
                           "  global gUps\n"
                           "  add 1 to gUps\n"
                           "  write \"up \" & the short name of the target && gUps & return to stdout\n"
                           "end mouseUp\n";
    std::string t_file = MakeStack(m_folder.path, t_setup, kScript);
    DesktopRun t_run(t_file);
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");

    const InputStep kSteps[] = {
        {"mousemove 150 150", "move ", "50,50"},
        {"mousedown 1", "still ", "card id 1002 down"},
        {"mouseup 1", "up ", "card id 1002 1"},
        // Released, the card's timer stops; each click (away from the one
        // before, so that none is a double click) is one "mouseUp".
        {"mousemove 180 150 click 1", "up ", "card id 1002 2"},
        {"mousemove 150 180 click 1", "up ", "card id 1002 3"},
    };
    play(t_run, kSteps);
}

}  // namespace
