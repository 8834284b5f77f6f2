// The commands that can be aimed at a widget reach its module's handlers,
// which answer the widget object's script and see the widget object as the
// target; aimed at another object they fail, and a widget without an
// instance hears nothing.

#include "tests/scripts/extensions/extension-modules.h"
#include "tests/support/script-run-support.h"

#include <string>

namespace
{

using script_run::ExpectCleanRun;
using script_run::RunScriptIn;
using script_run::ScratchFolder;
using script_run::StartUp;

// Runs a single program that aims go, launch and do at three kinds of object and checks everything
// it prints. The hooks module's handlers answer by sending heard to the widget's script, which
// prints its parameters, so each line shows a command that went into the module and back out to
// the script. The same commands then go to a widget whose module is not loaded and to a button.
TEST(WidgetCommandsScript, GoLaunchAndDoReachTheWidgetsHandlers)
{
    ScratchFolder t_folder;
    ASSERT_FALSE(t_folder.path.empty());
    std::string t_module = t_folder.path + "/hooks.kx";
    ASSERT_NO_FATAL_FAILURE(extension_modules::WriteModuleFile(t_module, {"hooks"}));
    // The widget's script is assembled by the running script itself, so its line breaks and inner
    // quotes are written with the return and quote constants. The commands to widget "M" stand
    // outside any try and must pass silently, while each button command has its own try so that
    // one error does not hide the next.
    script_run::Outcome t_outcome = RunScriptIn(
        t_folder.path,
        StartUp("  load extension from file \"" + t_module + "\"\n"
                "  put \"[\" & the result & \"]\"\n"
                "  create stack \"Hooks\"\n"
                "  set the defaultStack to \"Hooks\"\n"
                "  create widget \"H\" as \"com.runvane.test.hooks\"\n"
                "  set the script of widget \"H\" to \"on heard pWhat, pText, pTarget\" & return & "
                "\"put pWhat && pText\" & return & "
                "\"if pTarget is not empty then put \" & quote & \"target\" & quote & \" && pTarget\" & return & "
                "\"end heard\"\n"
                "  go back in widget \"H\"\n"
                "  go forward in widget \"H\"\n"
                "  launch url \"https://example.org/a\" in widget \"H\"\n"
                "  do \"put 1 + 1\" in widget \"H\"\n"
                "  create widget \"M\" as \"com.runvane.test.missing\"\n"
                "  go back in widget \"M\"\n"
                "  do \"beep\" in widget \"M\"\n"
                "  create button \"B\"\n"
                "  try\n"
                "    go back in button \"B\"\n"
                "  catch tError\n"
                "    put item 1 of line 1 of tError\n"
                "  end try\n"
                "  try\n"
                "    launch url \"x\" in button \"B\"\n"
                "  catch tError\n"
                "    put item 1 of line 1 of tError\n"
                "  end try\n"
                "  try\n"
                "    do \"beep\" in button \"B\"\n"
                "  catch tError\n"
                "    put item 1 of line 1 of tError\n"
                "  end try\n"
                "  quit 0\n"));
    // The lines for back and forward end in a space because && joins pWhat to an empty pText. Only
    // the do command yields a target line. The last three numbers are the button errors for go,
    // launch and do, in that order.
    ExpectCleanRun(t_outcome,
                   "[]\nback \nforward \nurl https://example.org/a\ndo put 1 + 1\ntarget widget \"H\"\n879\n880\n881\n");
}

}  // namespace
