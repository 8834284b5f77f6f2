// Scripts reach the drawing services: the look and feel chooses a theme
// (without a display the GTK theme does not load, but its look is the one
// the engine starts with) and the font files in use.

#include "tests/support/script-run-support.h"

#include <string>

namespace
{

using script_run::RunScript;
using script_run::StartUp;

TEST(DrawingScript, NativeLookNeedsATheme)
{
    std::string t_body = "  put the lookandfeel\n"
                         "  set the lookandfeel to \"Appearance Manager\"\n"
                         "  put the lookandfeel\n"
                         "  set the lookandfeel to \"Windows 95\"\n"
                         "  put the lookandfeel\n"
                         "  put \"[\" & the fontfilesinuse & \"]\"\n"
                         "  quit\n";
    script_run::Outcome t_run = RunScript(StartUp(t_body));
    EXPECT_EQ(t_run.status, 0) << t_run.error;
    EXPECT_EQ(t_run.out, "Windows 95\nWindows 95\nWindows 95\n[]\n");
}

}  // namespace
