// A modal stack holds the input: while one is open (by `modal` or by
// `answer` showing its dialog), clicks on the stack behind it do not reach
// that stack's button, and they reach it again once the modal stack closes.
// A click the blocked window swallowed would print before what the dialog's
// own click prints, so the order of the lines tells.

#include "tests/support/desktop-run-support.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using desktop_run::DesktopRun;
using desktop_run::MakeStack;
using desktop_run::ScriptExpression;

// "Quiz" has a button "Hit" at its top left, out of the way of the dialog
// centred over it, and "Ask", which asks through the dialog; the dialog's
// button "Ja" closes it.
const std::string kSetup =
    "  set the rect of stack \"Quiz\" to 100,100,500,400\n"
    "  set the defaultStack to \"Quiz\"\n"
    "  create button \"Hit\"\n"
    "  set the rect of button \"Hit\" to 10,10,90,40\n"
    "  set the script of button \"Hit\" to " +
    ScriptExpression("on mouseUp\n  write \"hit\" & return to stdout\nend mouseUp") +
    "\n"
    "  create button \"Ask\"\n"
    "  set the rect of button \"Ask\" to 10,250,90,280\n"
    "  set the script of button \"Ask\" to " +
    ScriptExpression("on mouseUp\n"
                     "  answer \"Weiter?\" with \"Ja\" or \"Nein\"\n"
                     "  write \"answered \" & it & return to stdout\n"
                     "end mouseUp") +
    "\n"
    "  create stack \"Answer Dialog\" in stack \"Quiz\"\n"
    "  set the rect of stack \"Answer Dialog\" to 0,0,200,100\n"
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
                       "  send \"showModal\" to me in 10 milliseconds\n"
                       "end openStack\n"
                       "on showModal\n"
                       "  modal stack \"Answer Dialog\"\n"
                       "  write \"modal closed\" & return to stdout\n"
                       "end showModal\n";

using ModalityProgram = desktop_run::ProgramTest;

TEST_F(ModalityProgram, ClicksBehindAModalStackReachNothingUntilItCloses)
{
    std::string t_file = MakeStack(m_folder.path, kSetup, kScript);
    DesktopRun t_run(t_file);
    std::string t_quiz = t_run.awaitLine("window ").value_or("");
    ASSERT_NE(t_quiz, "");
    const std::string kHit = "mousemove --window " + t_quiz + " 50 25 click 1";

    struct Case
    {
        const char *opening;  // the click that opens the dialog, if any
        const char *closed;   // what the script prints once it has closed
    } const kCases[] = {
        {"", "modal closed"},
        {" 50 265 click 1", "answered Ja"},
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
        // Behind the dialog: nothing.
        xdotool(kHit);
        xdotool("mousemove --window " + t_window + " 50 30 click 1");
        EXPECT_EQ(t_run.awaitLine("").value_or("(none)"), t_case.closed);
        // With the dialog gone the button hears the click.
        xdotool(kHit);
        EXPECT_EQ(t_run.awaitLine("").value_or("(none)"), "hit");
    }
}

}  // namespace
