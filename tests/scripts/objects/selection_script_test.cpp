// Whole scripts, headless, that select objects, read the selection, delete
// it and undo that, and group and ungroup what is selected.
#include "tests/support/script-run-support.h"

#include <string>

namespace
{

using script_run::ExpectCleanRun;
using script_run::Outcome;
using script_run::RunScriptIn;
using script_run::ScratchFolder;
using script_run::StartUp;

// The steps build on each other: each undo acts on the state the previous one left, and the
// grouping part needs buttons "A" and "B" to be back.
TEST(SelectionScript, SelectDeleteUndoGroupAndUngroup)
{
    ScratchFolder t_folder;
    ASSERT_FALSE(t_folder.path.empty());
    // The start-up part calls undo before the handler has created or deleted anything, and the
    // line after it proves that the script goes on. The rest runs in openStack, passed as the
    // second argument, once the stack is open. Its last line quits the program.
    Outcome t_outcome = RunScriptIn(
        t_folder.path,
        "script \"Board\"\n" +
            StartUp("  undo\n"
                    "  put \"nothing to undo\"\n",
                    "on openStack\n"
                    "  create button \"A\"\n"
                    "  create button \"B\"\n"
                    "  create button \"C\"\n"
                    "  select button \"A\" and button \"C\"\n"
                    "  put the selected of button \"A\" && the selected of button \"B\"\n"
                    "  put the selectedObjects into tSelected\n"
                    "  put the number of lines of tSelected\n"
                    "  put the short name of the selectedObject\n"
                    "  delete\n"
                    "  put the number of buttons && the short name of button 1\n"
                    "  undo\n"
                    "  put the short name of button 1 && the short name of button 2 && the short name of button 3\n"
                    "  put the selected of button \"A\" && the selected of button \"B\"\n"
                    "  undo\n"
                    "  put the number of buttons\n"
                    "  undo\n"
                    "  select empty\n"
                    "  set the selected of button \"A\" to true\n"
                    "  set the selected of button \"B\" to true\n"
                    "  group\n"
                    "  put the number of groups && (word 1 of it)\n"
                    "  put the selected of group 1 && the selected of button \"A\"\n"
                    "  ungroup\n"
                    "  put the selectedObjects into tSelected\n"
                    "  put the number of groups && the number of lines of tSelected\n"
                    "  select empty\n"
                    "  put \"[\" & the selectedObjects & \"]\"\n"
                    "  quit 0\n"
                    "end openStack\n"),
        nullptr, "board.kwxs", {"-u"});
    // Deleting "A" and "C" leaves "B" as button 1. The first undo brings them back in their old
    // order, A B C, and selects them again, hence "true false". The second undo takes back the
    // first, so one button is left, and the third restores all of them without printing. After
    // group, it holds text that starts with the word "group", and the selection has moved from the
    // buttons to the group. Ungroup hands it back to the two members, so there are 0 groups and 2
    // selected objects.
    ExpectCleanRun(t_outcome, "nothing to undo\n"
                              "true false\n"
                              "2\n"
                              "A\n"
                              "1 B\n"
                              "A B C\n"
                              "true false\n"
                              "1\n"
                              "1 group\n"
                              "true false\n"
                              "0 2\n"
                              "[]\n");
}

// The first copy comes before any select statement, and the handler must get past it. The result
// is printed after the later copy and after the cut to show that both leave it empty.
TEST(SelectionScript, CopyKeepsAndCutRemovesTheSelectedObjects)
{
    // The start-up part is empty because all the work is in openStack. Paste follows the cut, when
    // no button is left, so the buttons counted afterwards can only be pasted ones. The
    // parentheses round the last comparison make it a value of its own; without them the joined
    // text would be compared with the long id.
    Outcome t_outcome = script_run::RunScript("script \"Board\"\n" +
                                              StartUp("",
                                                      "on openStack\n"
                                                      "  create button \"A\"\n"
                                                      "  create button \"B\"\n"
                                                      "  copy\n"
                                                      "  select button \"A\" and button \"B\"\n"
                                                      "  copy\n"
                                                      "  put the number of buttons && the result\n"
                                                      "  cut\n"
                                                      "  put the number of buttons && the result\n"
                                                      "  put \"[\" & the selectedObjects & \"]\"\n"
                                                      // Under the pointer tool what is pasted is the selection.
                                                      "  choose pointer tool\n"
                                                      "  paste\n"
                                                      "  put the number of buttons\n"
                                                      "  put the selectedObjects into tPasted\n"
                                                      "  put the number of lines of tPasted && "
                                                      "(the long id of button \"B\" is line 2 of tPasted)\n"
                                                      "  quit 0\n"
                                                      "end openStack\n"),
                                              nullptr, "board.kwxs");
    ExpectCleanRun(t_outcome, "2 \n"
                              "0 \n"
                              "[]\n"
                              "2\n"
                              "2 true\n");
}

}  // namespace
