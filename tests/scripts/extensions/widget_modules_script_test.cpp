// The toggle switch and the progress bar, widgets written in the extension
// language, as scripts use them: their properties read and set, their state
// through a stack file, and kept unchanged by a program that has not loaded
// their modules.

#include "tests/scripts/extensions/extension-modules.h"
#include "tests/support/script-run-support.h"

#include <string>

namespace
{

using script_run::ExpectCleanRun;
using script_run::RunScriptIn;
using script_run::ScratchFolder;
using script_run::StartUp;

// Drives two widget modules through scripts and follows their saved state from one program to the
// next. Each test starts several programs in turn, which share nothing but the fixture's folder:
// one creates and saves a stack, and later ones open the file it left. The expected output
// therefore depends on the order of the runs and on which of them load the modules first.
class WidgetModulesScript : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_folder.path.empty());
        ASSERT_NO_FATAL_FAILURE(extension_modules::WriteModuleFile(m_folder.path + "/switch.kx", {"switch"}));
        ASSERT_NO_FATAL_FAILURE(extension_modules::WriteModuleFile(m_folder.path + "/progress.kx", {"progress"}));
    }
    // The statements that load both modules.
    std::string loadModules() const
    {
        // Each load prints its result in brackets, so the output of any program using these lines
        // begins with two lines of [].
        return "  load extension from file \"" + m_folder.path + "/switch.kx\"\n"
               "  put \"[\" & the result & \"]\"\n"
               "  load extension from file \"" + m_folder.path + "/progress.kx\"\n"
               "  put \"[\" & the result & \"]\"\n";
    }
    // The quotes are part of the returned text, so it can be placed straight after a word such as
    // stack or as in a script line.
    std::string file(const char *name) const { return "\"" + m_folder.path + "/" + name + "\""; }

    ScratchFolder m_folder;
};

TEST_F(WidgetModulesScript, PropertiesFromScriptsAndTheStateThroughAStackFile)
{
    // The properties are read before and after being set, so the output shows both the defaults
    // and the new values: false then true, and 0 10 then 40 25.
    script_run::Outcome t_made = RunScriptIn(
        m_folder.path,
        StartUp(loadModules() +
                "  create stack \"Keep\"\n"
                "  set the defaultStack to \"Keep\"\n"
                "  create widget \"S\" as \"com.runvane.test.switch\"\n"
                "  put the hilite of widget \"S\"\n"
                "  set the hilite of widget \"S\" to true\n"
                "  put the hilite of widget \"S\"\n"
                "  create widget \"P\" as \"com.runvane.test.progress\"\n"
                "  put the progress of widget \"P\" && the step of widget \"P\"\n"
                "  set the step of widget \"P\" to 25\n"
                "  set the progress of widget \"P\" to 40\n"
                "  put the progress of widget \"P\" && the step of widget \"P\"\n"
                "  save stack \"Keep\" as " + file("keep.kwx") + " with format \"8.1\"\n"
                "  put \"[\" & the result & \"]\"\n"
                "  quit 0\n"));
    ExpectCleanRun(t_made, "[]\n[]\nfalse\ntrue\n0 10\n40 25\n[]\n");

    // Only the states travel: the step starts again from its default.
    script_run::Outcome t_read =
        RunScriptIn(m_folder.path, StartUp(loadModules() +
                                           "  put the hilite of widget \"S\" of stack " + file("keep.kwx") + "\n"
                                           "  put the progress of widget \"P\" of stack \"Keep\" && "
                                           "the step of widget \"P\" of stack \"Keep\"\n"
                                           "  quit 0\n"));
    // The progress returns as the saved 40, but the step is 10 and not the 25 that was set before
    // saving.
    ExpectCleanRun(t_read, "[]\n[]\ntrue\n40 10\n");
}

TEST_F(WidgetModulesScript, AProgramWithoutTheModulesSavesTheirStatesUnchanged)
{
    // The saved values, true and 70, differ from the defaults false and 0, so widgets that lost
    // their state on the way could not pass the last check.
    script_run::Outcome t_made = RunScriptIn(
        m_folder.path, StartUp(loadModules() +
                               "  create stack \"Keep\"\n"
                               "  set the defaultStack to \"Keep\"\n"
                               "  create widget \"S\" as \"com.runvane.test.switch\"\n"
                               "  set the hilite of widget \"S\" to true\n"
                               "  create widget \"P\" as \"com.runvane.test.progress\"\n"
                               "  set the progress of widget \"P\" to 70\n"
                               "  save stack \"Keep\" as " + file("first.kwx") + "\n"
                               "  quit 0\n"));
    ExpectCleanRun(t_made, "[]\n[]\n");

    // This program leaves out loadModules on purpose. It must still count two widgets and write
    // them to a second file, although nothing it has loaded can interpret their states.
    script_run::Outcome t_passed =
        RunScriptIn(m_folder.path, StartUp("  put the number of widgets of card 1 of stack " + file("first.kwx") +
                                           "\n"
                                           "  save stack \"Keep\" as " + file("second.kwx") + "\n"
                                           "  put \"[\" & the result & \"]\"\n"
                                           "  quit 0\n"));
    ExpectCleanRun(t_passed, "2\n[]\n");

    // Reading second.kwx, not first.kwx, is what tests the program in the middle: the values must
    // have passed through it. The modules are loaded again here so that the properties can be
    // read.
    script_run::Outcome t_read =
        RunScriptIn(m_folder.path, StartUp(loadModules() +
                                           "  put the hilite of widget \"S\" of stack " + file("second.kwx") + "\n"
                                           "  put the progress of widget \"P\" of stack \"Keep\"\n"
                                           "  quit 0\n"));
    ExpectCleanRun(t_read, "[]\n[]\ntrue\n70\n");
}

}  // namespace
