// Typing into fields with a real pointer and keyboard: the program opens a
// stack file on a private X server, xdotool clicks into a field and types,
// and the stack's script prints the text each change leaves.

#include "tests/platform/linux/desktop-run-support.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using desktop_run::DesktopRun;
using desktop_run::MakeStack;

// The window lies at (100, 100) of the screen: "Note" covers (120, 120)-
// (320, 160) there and "Pass" (120, 180)-(320, 260).
const char kSetup[] = "  set the rect of stack \"Quiz\" to 100,100,400,300\n"
                      "  set the defaultStack to \"Quiz\"\n"
                      "  create field \"Note\"\n"
                      "  set the rect of field \"Note\" to 20,20,220,60\n"
                      "  create field \"Pass\"\n"
                      "  set the rect of field \"Pass\" to 20,80,220,160\n";

// "Pass" lets Return through, "Note" keeps it.
const char kScript[] = "on openStack\n"
                       "  write \"window \" & the windowId of this stack & return to stdout\n"
                       "end openStack\n"
                       "on textChanged\n"
                       "  put the text of the target into t\n"
                       "  replace return with \"|\" in t\n"
                       "  write \"text \" & the short name of the target & colon & t & return to stdout\n"
                       "end textChanged\n"
                       "on returnInField\n"
                       "  write \"return \" & the short name of the target & return to stdout\n"
                       "  if the short name of the target is \"Pass\" then pass returnInField\n"
                       "end returnInField\n";

using FieldTypingProgram = desktop_run::ProgramTest;

TEST_F(FieldTypingProgram, ClickAndTypeIntoFields)
{
    std::string t_file = MakeStack(m_folder.path, kSetup, kScript);
    DesktopRun t_run(t_file);
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");

    struct Step
    {
        const char *input;
        const char *prefix;
        const char *rest;
    } const kSteps[] = {
        {"mousemove 150 135 click 1 type a", "text ", "Note:a"},
        {"type b", "text ", "Note:ab"},
        // Handled without pass: no break goes in.
        {"key Return", "return ", "Note"},
        {"type c", "text ", "Note:abc"},
        {"key BackSpace", "text ", "Note:ab"},
        {"key Left type x", "text ", "Note:axb"},
        // Another field takes the focus; a passed Return breaks the line.
        {"mousemove 150 200 click 1 type y", "text ", "Pass:y"},
        {"key Return", "return ", "Pass"},
        {"", "text ", "Pass:y|"},
        {"type z", "text ", "Pass:y|z"},
        {"key Up key End type w", "text ", "Pass:yw|z"},
    };
    for (const Step &t_step : kSteps)
    {
        if (*t_step.input != '\0')
            xdotool(t_step.input);
        EXPECT_EQ(t_run.awaitLine(t_step.prefix), t_step.rest) << t_step.input;
    }
}

}  // namespace
