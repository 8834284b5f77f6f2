// A stack that is the source of a behaviour lets its users go when it gets
// a new name, run by the program.

#include "tests/support/script-run-support.h"

namespace
{

using namespace script_run;

TEST(BehaviourSourceScript, RenamedSourceStackNoLongerServesItsUsers)
{
    Outcome t_outcome = RunScript(
        "script \"Main\"\n" +
        StartUp("  create stack \"Lib\"\n"
                "  set the script of stack \"Lib\" to \"on hello\" & return & \"  put \" & quote & \"hello\" & "
                "quote & return & \"end hello\"\n"
                "  set the defaultStack to \"Main\"\n"
                "  create group \"user\"\n"
                "  set the behavior of group \"user\" to the long id of stack \"Lib\"\n"
                "  dispatch \"hello\" to group \"user\"\n"
                "  put it\n"
                "  set the name of stack \"Lib\" to \"Other\"\n"
                "  dispatch \"hello\" to group \"user\"\n"
                "  put it\n"
                "  quit 0\n"));
    ExpectCleanRun(t_outcome, "hello\nhandled\nunhandled\n");
}

}  // namespace
