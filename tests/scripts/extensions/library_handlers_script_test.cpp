// A library module loaded by a script answers the script's messages and
// function calls, with values converted both ways.

#include "tests/scripts/extensions/extension-modules.h"
#include "tests/support/script-run-support.h"

#include <string>

namespace
{

using script_run::RunScriptIn;
using script_run::ScratchFolder;
using script_run::StartUp;

TEST(LibraryHandlers, CallsWithValuesEachWay)
{
    ScratchFolder t_scratch;
    ASSERT_FALSE(t_scratch.path.empty());
    const std::string t_module = t_scratch.path + "/bridge.kx";
    ASSERT_NO_FATAL_FAILURE(extension_modules::WriteModuleFile(t_module, {"bridge"}));
    script_run::Outcome t_outcome = RunScriptIn(t_scratch.path, StartUp(
        "  load extension from file \"" + t_module + "\"\n"
        "  put \"[\" & the result & \"]\"\n"
        "  put AddNumbers(2, \"3.5\")\n"
        "  AddNumbers 40, 2\n"
        "  put the result\n"
        "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    EXPECT_EQ(t_outcome.error, "");
    EXPECT_EQ(t_outcome.out, "[]\n5.5\n42\n");
}

}  // namespace
