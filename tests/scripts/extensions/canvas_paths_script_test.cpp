// Extension code reads path data into a canvas path, draws on from its end
// and writes it back for the script that loaded it; malformed path data
// reaches the script as an execution error naming the place.

#include "tests/scripts/extensions/extension-modules.h"
#include "tests/support/script-run-support.h"

#include <string>

namespace
{

using script_run::RunScriptIn;
using script_run::ScratchFolder;
using script_run::StartUp;

TEST(CanvasPathsScript, PathDataGoesInAndComesBackWithALineDrawnOn)
{
    ScratchFolder t_scratch;
    ASSERT_FALSE(t_scratch.path.empty());
    const std::string t_module = t_scratch.path + "/paths.kx";
    ASSERT_NO_FATAL_FAILURE(extension_modules::WriteModuleFile(t_module, {"paths"}));
    script_run::Outcome t_outcome =
        RunScriptIn(t_scratch.path, StartUp("  load extension from file \"" + t_module + "\"\n"
                                            "  put \"[\" & the result & \"]\"\n"
                                            "  put PathDataWithLineTo(\"m0 0 h10\", 10, -5)\n"
                                            "  try\n"
                                            "    put PathDataWithLineTo(\"M0 0 L10 x\", 1, 1)\n"
                                            "  catch tError\n"
                                            "    put item 4 of line 2 of tError\n"
                                            "  end try\n"
                                            "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    EXPECT_EQ(t_outcome.error, "");
    EXPECT_EQ(t_outcome.out, "[]\nM0.000000 0.000000L10.000000 0.000000 10.000000-5.000000\n"
                            "Unable to parse path data: \"Expected number value\" at position 10\n");
    EXPECT_EQ(t_outcome.status, 0);
}

}  // namespace
