// A script loads a library that makes child widgets through the widget
// module: a loose widget is shaped from library code, and placing one outside
// any widget's handler fails as an execution error.
#include "tests/scripts/extensions/extension-modules.h"
#include "tests/support/script-run-support.h"

#include <string>

namespace
{

using script_run::RunScriptIn;
using script_run::ScratchFolder;
using script_run::StartUp;

TEST(WidgetNativesScript, LibraryCodeShapesALooseWidgetButCannotPlaceIt)
{
    ScratchFolder t_scratch;
    ASSERT_FALSE(t_scratch.path.empty());
    const std::string t_kind = t_scratch.path + "/probe.kx";
    const std::string t_module = t_scratch.path + "/widgets.kx";
    ASSERT_NO_FATAL_FAILURE(extension_modules::WriteModuleFile(t_kind, {"widgets-probe"}));
    ASSERT_NO_FATAL_FAILURE(extension_modules::WriteModuleFile(t_module, {"widgets"}));
    script_run::Outcome t_outcome = RunScriptIn(
        t_scratch.path, StartUp("  load extension from file \"" + t_kind + "\"\n"
                                "  load extension from file \"" + t_module + "\"\n"
                                "  put \"[\" & the result & \"]\"\n"
                                // A 100-wide widget at 10 narrowed to 50 keeps its centre.
                                "  put NarrowedLeft(10, 110, 50)\n"
                                "  try\n    PlaceOutside\n  catch tError\n"
                                "    put item 4 of line 1 of tError & \"|\" & item 4 of line 2 of tError\n"
                                "  end try\n"
                                "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    EXPECT_EQ(t_outcome.error, "");
    EXPECT_EQ(t_outcome.out, "[]\n35\nwidget|No current widget.\n");
    EXPECT_EQ(t_outcome.status, 0);
}

}  // namespace
