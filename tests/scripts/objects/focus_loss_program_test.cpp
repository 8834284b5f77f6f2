// A focused button that its own click disables or hides lets the focus go:
// it hears "focusOut" and the card is focused after.

#include "tests/support/desktop-run-support.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using desktop_run::DesktopRun;
using desktop_run::MakeStack;

// The window lies at (100, 100) of the screen; button "B" at 20,20,120,50 of
// the card.
const char kSetup[] = "  set the rect of stack \"Quiz\" to 100,100,400,300\n"
                      "  set the defaultStack to \"Quiz\"\n"
                      "  create button \"B\"\n"
                      "  set the rect of button \"B\" to 20,20,120,50\n"
                      "  set the traversalOn of button \"B\" to true\n";

std::string Script(const std::string &action)
{
    return "on openStack\n"
           "  focus on button \"B\"\n"
           "  write \"focused \" & the short name of the focusedObject & return to stdout\n"
           "  write \"window \" & the windowId of this stack & return to stdout\n"
           "end openStack\n"
           "on focusOut\n"
           "  write \"out \" & the short name of the target & return to stdout\n"
           "end focusOut\n"
           "on mouseUp\n" +
           action +
           "  write \"focus \" & word 1 of the name of the focusedObject & return to stdout\n"
           "end mouseUp\n";
}

using FocusLossProgram = desktop_run::ProgramTest;

TEST_F(FocusLossProgram, ADisabledOrHiddenButtonHearsFocusOut)
{
    for (const char *t_action : {"  set the enabled of the target to false\n", "  hide the target\n"})
    {
        SCOPED_TRACE(t_action);
        std::string t_file = MakeStack(m_folder.path, kSetup, Script(t_action));
        DesktopRun t_run(t_file);
        ASSERT_EQ(t_run.awaitLine("focused "), "B");
        ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");
        xdotool("mousemove 170 135 click 1");
        EXPECT_EQ(t_run.awaitLine("out "), "B");
        EXPECT_EQ(t_run.awaitLine("focus "), "card");
    }
}

}  // namespace
