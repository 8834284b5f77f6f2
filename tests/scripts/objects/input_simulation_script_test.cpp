// Simulated input headless: without windows the commands still run their
// checks and leave the stack as it was.
#include "tests/support/script-run-support.h"

namespace
{

using script_run::Outcome;
using script_run::RunScriptIn;
using script_run::ScratchFolder;
using script_run::StartUp;

// Nothing here has a window to act on, so the script can only observe the checks of each command
// and the state left behind: a button that refuses the focus raises an error, while the grab and
// the drag must leave its location alone.
TEST(InputSimulationScript, FocusTypeDragAndGrabWithoutAWindow)
{
    ScratchFolder t_folder;
    ASSERT_FALSE(t_folder.path.empty());
    // The first focus runs while traversalOn is false and has to throw, so the try block prints
    // just the error code. The same statement is repeated outside any try once the property is
    // true, where the script would not catch an error.
    Outcome t_outcome = RunScriptIn(
        t_folder.path, "script \"Main\"\n" +
                           StartUp("  create button \"B\"\n"
                                   "  set the traversalOn of button \"B\" to false\n"
                                   "  try\n"
                                   "    focus on button \"B\"\n"
                                   "  catch e\n"
                                   "    put item 1 of line 1 of e\n"
                                   "  end try\n"
                                   "  set the traversalOn of button \"B\" to true\n"
                                   "  focus on button \"B\"\n"
                                   "  focus on nothing\n"
                                   // Nothing is pressed: the grab takes nothing.
                                   "  grab button \"B\"\n"
                                   "  put the loc of button \"B\"\n"
                                   "  type \"ab\" & return\n"
                                   "  drag from 1,1 to 50,50\n"
                                   "  put the loc of button \"B\" && the mouse\n"
                                   "  quit 0\n"));
    EXPECT_EQ(t_outcome.error, "");
    // 213 is the code of the refused focus. The location reads 0,0 both before and after the drag
    // from 1,1 to 50,50, and the mouse reads up once the drag is over.
    EXPECT_EQ(t_outcome.out, "213\n"
                             "0,0\n"
                             "0,0 up\n");
    EXPECT_EQ(t_outcome.status, 0);
}

}  // namespace
