// Typing undone with the undo key on a private X server: xdotool types into
// a field and presses Ctrl+Z, and the stack's script prints the text each
// change leaves.

#include "tests/support/desktop-run-support.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using desktop_run::DesktopRun;
using desktop_run::MakeStack;

// The window lies at (100, 100) of the screen; "Note" covers (120, 120)-
// (320, 160) there.
const char kSetup[] = "  set the rect of stack \"Quiz\" to 100,100,400,300\n"
                      "  set the defaultStack to \"Quiz\"\n"
                      "  create field \"Note\"\n"
                      "  set the rect of field \"Note\" to 20,20,220,60\n"
                      "  put \"pq\" into field \"Note\"\n";

const char kScript[] = "on openStack\n"
                       "  write \"window \" & the windowId of this stack & return to stdout\n"
                       "end openStack\n"
                       "on textChanged\n"
                       "  write \"text \" & the text of the target && the selectedChunk & return to stdout\n"
                       "end textChanged\n";

using FieldUndoProgram = desktop_run::ProgramTest;

TEST_F(FieldUndoProgram, CtrlZUndoesAndRedoesTyping)
{
    std::string t_file = MakeStack(m_folder.path, kSetup, kScript);
    DesktopRun t_run(t_file);
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");

    const InputStep kSteps[] = {
        // Clicked far right of the text: the caret after "pq".
        {"mousemove 300 135 click 1 type a", "text ", "pqa char 4 to 3 of field 1"},
        {"type b", "text ", "pqab char 5 to 4 of field 1"},
        // Both letters were one typing: one undo takes them, another
        // puts them back selected.
        {"key ctrl+z", "text ", "pq char 3 to 2 of field 1"},
        {"key ctrl+z", "text ", "pqab char 3 to 4 of field 1"},
        // Left goes to the selection's start; a caret move starts another
        // record: only "x" goes.
        {"key Left type x", "text ", "pqxab char 4 to 3 of field 1"},
        {"key ctrl+z", "text ", "pqab char 3 to 2 of field 1"},
        // A deleted letter comes back selected.
        {"key BackSpace", "text ", "pab char 2 to 1 of field 1"},
        {"key ctrl+z", "text ", "pqab char 2 to 2 of field 1"},
    };
    play(t_run, kSteps);
}

}  // namespace
