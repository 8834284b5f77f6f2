// Buttons worked by a real pointer and keyboard: the program opens a stack
// file on a private X server, xdotool presses, and the stack's script
// prints what its buttons hear.

#include "tests/support/desktop-run-support.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using desktop_run::DesktopRun;
using desktop_run::MakeStack;
using script_run::CommandOutput;
using script_run::ScratchFolder;

// The stack's window lies at (100, 100) of the screen; "Go" covers
// (120, 120)-(200, 144) and "Check" (120, 160)-(200, 184) there.
const char kSetup[] = "  set the rect of stack \"Quiz\" to 100,100,400,300\n"
                      "  set the defaultStack to \"Quiz\"\n"
                      "  create button \"Go\"\n"
                      "  set the rect of button \"Go\" to 20,20,100,44\n"
                      "  create button \"Check\"\n"
                      "  set the style of button \"Check\" to \"checkbox\"\n"
                      "  set the rect of button \"Check\" to 20,60,100,84\n";

// The clicks follow each other faster than a person's: none of them may
// count as the second of a double click.
const char kScript[] = "on openStack\n"
                       "  set the doubleClickInterval to 0\n"
                       "  write \"window \" & the windowId of this stack & return to stdout\n"
                       "end openStack\n"
                       "on mouseUp which\n"
                       "  write \"up \" & the short name of the target && which && the hilite of the target"
                       " & return to stdout\n"
                       "end mouseUp\n"
                       "on mouseDown which\n"
                       "  write \"down \" & the short name of the target && which & return to stdout\n"
                       "end mouseDown\n"
                       "on mouseMove x, y\n"
                       "  write \"move \" & the short name of the target && x & comma & y & return to stdout\n"
                       "end mouseMove\n"
                       "on mouseRelease which\n"
                       "  write \"release \" & the short name of the target && which & return to stdout\n"
                       "end mouseRelease\n";

using ButtonProgram = desktop_run::ProgramTest;

TEST_F(ButtonProgram, PressReleaseAndKeysReachTheButtons)
{
    std::string t_file = MakeStack(m_folder.path, kSetup, kScript);
    DesktopRun t_run(t_file);
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");

    const InputStep kSteps[] = {
        // Pressed on "Go", released outside it.
        {"mousemove 150 130 mousedown 1", "down ", "Go 1"},
        {"mousemove 30 30", "move Go -70,-70", ""},
        {"mouseup 1", "release ", "Go 1"},
        // A click inside: "mouseUp", the hilite gone again; the button now
        // has the keyboard focus, and Space clicks it.
        {"mousemove 150 130 mousedown 1 mouseup 1", "up ", "Go 1 false"},
        {"key space", "up ", "Go 1 false"},
        // A check box's hilite toggles per click.
        {"mousemove 150 170 mousedown 1 mouseup 1", "up ", "Check 1 true"},
        {"mousemove 152 171 mousedown 1 mouseup 1", "up ", "Check 1 false"},
    };
    play(t_run, kSteps);
}

}  // namespace
