// answer with windows: the dialog stack opens modally in a window of its own
// on a private X server, xdotool clicks its button, and the script waiting
// in answer goes on with the button's name in "it". While the dialog is open
// (by answer or by modal) it holds the input: the stack behind it hears no
// clicks until it closes.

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

// "Quiz" also has a button "Hit" at its top left and "Ask" at its bottom
// left, out of the way of the dialog centred over it; "Ask" asks through the
// dialog. Once open, the stack shows the dialog by modal.
const std::string kBehindSetup =
    "  set the defaultStack to \"Quiz\"\n"
    "  create button \"Hit\"\n"
    "  set the rect of button \"Hit\" to 10,10,90,40\n"
    "  set the script of button \"Hit\" to " +
    ScriptExpression("on mouseUp\n  write \"hit\" & return to stdout\nend mouseUp") +
    "\n"
    "  create button \"Ask\"\n"
    "  set the rect of button \"Ask\" to 10,160,90,190\n"
    "  set the script of button \"Ask\" to " +
    ScriptExpression("on mouseUp\n"
                     "  answer \"Weiter?\" with \"Ja\" or \"Nein\"\n"
                     "  write \"answered \" & it & return to stdout\n"
                     "end mouseUp") +
    "\n";

const char kModalScript[] = "on openStack\n"
                            "  write \"window \" & the windowId of this stack & return to stdout\n"
                            "  send \"showModal\" to me in 10 milliseconds\n"
                            "end openStack\n"
                            "on showModal\n"
                            "  modal stack \"Answer Dialog\"\n"
                            "  write \"modal closed\" & return to stdout\n"
                            "end showModal\n";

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

// A click the blocked window swallowed would print before what the
// dialog's own click prints, so the order of the lines tells.
TEST_F(DialogStackProgram, ClicksBehindTheOpenDialogReachNothingUntilItCloses)
{
    std::string t_file = MakeStack(m_folder.path, kSetup + kBehindSetup, kModalScript);
    DesktopRun t_run(t_file);
    std::string t_quiz = t_run.awaitLine("window ").value_or("");
    ASSERT_NE(t_quiz, "");
    const std::string kHit = "mousemove --window " + t_quiz + " 50 25 click 1";

    struct Case
    {
        const char *opening;  // the click on "Quiz" that opens the dialog, if any
        const char *closed;   // what the script prints once it has closed
    } const kCases[] = {
        {"", "modal closed"},
        {" 50 175 click 1", "answered Ja"},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.closed);
        if (*t_case.opening != '\0')
            xdotool("mousemove --window " + t_quiz + t_case.opening);
        std::string t_dialog = t_run.awaitLine("dialog ").value_or("");
        ASSERT_NE(t_dialog, "");
        EXPECT_EQ(t_dialog.substr(t_dialog.find(' ') + 1), "5");
        std::string t_window = t_dialog.substr(0, t_dialog.find(' '));
        xdotool(kHit);
        xdotool("mousemove --window " + t_window + " 50 30 click 1");
        EXPECT_EQ(t_run.awaitLine("").value_or("(none)"), t_case.closed);
        // With the dialog gone the button hears the click.
        xdotool(kHit);
        EXPECT_EQ(t_run.awaitLine("").value_or("(none)"), "hit");
    }
}

}  // namespace
