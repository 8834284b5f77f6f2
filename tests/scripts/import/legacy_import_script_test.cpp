// The import log of legacy card stacks as whole scripts see it.

#include "tests/support/script-run-support.h"

#include <string>

namespace
{

using script_run::Outcome;
using script_run::RunScript;
using script_run::StartUp;

// Runs one script that reads the import log at startup, sets it to two lines, copies it, then
// empties it, and checks the printed lines and the exit status.
TEST(LegacyImportScript, TheImportLogIsReadAndSet)
{
    Outcome t_outcome = RunScript(StartUp("  put \"[\" & the hcimportstat & \"]\"\n"
                                          "  set the hcimportstat to \"Loading stack x...\" & return & \"line 2\"\n"
                                          "  put the hcimportstat into tLog\n"
                                          "  put the number of lines of tLog && line 2 of tLog\n"
                                          "  set the hcimportstat to empty\n"
                                          "  put \"[\" & the hcimportstat & \"]\" && the number of lines of tLog\n"
                                          "  quit 0\n"));
    // The last line still counts 2 because tLog keeps its own copy of the text after the property
    // has been emptied.
    EXPECT_EQ(t_outcome.out, "[]\n2 line 2\n[] 2\n") << t_outcome.error;
    EXPECT_EQ(t_outcome.status, 0);
}

}  // namespace
