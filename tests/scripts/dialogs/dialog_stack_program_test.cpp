// answer with windows: the dialog stack opens modally in a window of its own
// on a private X server, xdotool clicks its button, and the script waiting
// in answer goes on with the button's name in "it".

#include "tests/support/desktop-run-support.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using desktop_run::DesktopRun;
using desktop_run::MakeStack;
using desktop_run::ScriptExpression;
using script_run::CommandOutput;
using script_run::ScratchFolder;

// The dialog is a substack of "Quiz" with one button at (20, 20)-(100, 44).
const std::string kSetup =
    "  set the rect of stack \"Quiz\" to 100,100,400,300\n"
    "  create stack \"Answer Dialog\" in stack \"Quiz\"\n"
    "  set the rect of stack \"Answer Dialog\" to 150,150,350,250\n"
    "  set the defaultStack to \"Answer Dialog\"\n"
    "  create button \"Ja\"\n"
    "  set the rect of button \"Ja\" to 20,20,100,44\n"
    "  set the script of button \"Ja\" to " +
    ScriptExpression("on mouseUp\n"
                     "  set the dialogData to the short name of me\n"
                     "  close this stack\n"
                     "end mouseUp") +
    "\n"
    "  set the script of stack \"Answer Dialog\" to " +
    ScriptExpression("on openStack\n"
                     "  write \"dialog \" & the windowId of this stack && the mode of this stack & return to stdout\n"
                     "end openStack") +
    "\n";

const char kScript[] = "on openStack\n"
                       "  write \"window \" & the windowId of this stack & return to stdout\n"
                       "  send \"showDialog\" to me in 10 milliseconds\n"
                       "end openStack\n"
                       "on showDialog\n"
                       "  answer \"Weiter?\" with \"Ja\" or \"Nein\"\n"
                       "  write \"answered \" & it & \"/\" & the result & return to stdout\n"
                       "end showDialog\n";

using DialogStackProgram = desktop_run::ProgramTest;

TEST_F(DialogStackProgram, AClickOnTheDialogsButtonIsTheAnswer)
{
    std::string t_file = MakeStack(m_folder.path, kSetup, kScript);
    DesktopRun t_run(t_file);
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");
    std::string t_dialog = t_run.awaitLine("dialog ").value_or("");
    ASSERT_NE(t_dialog, "");
    std::string t_window = t_dialog.substr(0, t_dialog.find(' '));
    // Modal, in a window of its own.
    EXPECT_EQ(t_dialog.substr(t_dialog.find(' ') + 1), "5");
    xdotool("mousemove --window " + t_window + " 50 30 mousedown 1 mouseup 1");
    EXPECT_EQ(t_run.awaitLine("answered ").value_or("(none)"), "Ja/");
}

}  // namespace
