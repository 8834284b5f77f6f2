// The edit command run by the program: "editScript" reaches the card of the
// object's stack even while messages are locked.

#include "tests/support/script-run-support.h"

namespace
{

using namespace script_run;

TEST(EditorCommandsScript, EditScriptIsSentThroughLockedMessages)
{
    Outcome t_outcome = RunScript(
        "script \"E\"\n" +
        StartUp("  create stack \"W\"\n"
                "  go stack \"W\"\n"
                "  put \"on editScript pObject, pAt\" & return & \"put word 1 of pObject && pAt\" & return & "
                "\"end editScript\" into tScript\n"
                "  set the script of stack \"W\" to tScript\n"
                "  create graphic \"g\"\n"
                "  lock messages\n"
                "  edit the script of graphic \"g\" at 12\n"
                "  put the lockMessages\n"
                "  unlock messages\n"
                "  edit the script of graphic \"g\"\n"
                "  quit 0\n"));
    ExpectCleanRun(t_outcome, "graphic 12\ntrue\ngraphic \n");
}

}  // namespace
