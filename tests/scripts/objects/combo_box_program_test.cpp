// Combo boxes and list menus worked by a real pointer and keyboard: the
// program opens a stack file on a private X server, xdotool clicks, types
// and picks, and the stack's script prints what the buttons hear and show.

#include "tests/support/desktop-run-support.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using desktop_run::DesktopRun;
using desktop_run::MakeStack;

// The stack's window lies at (100, 100) of the screen; lines are 20 pixels
// high.
//   "Combo" combo box (120, 120)-(260, 144): its entry field from x 122 to
//           234, the arrow's square from 236; its list opens below it, line
//           n from y 146 + 20 (n - 1) (a 2-pixel frame).
//   "Opt"   option menu (320, 120)-(400, 144), a list under the Windows 95
//           look: line n from y 146 + 20 (n - 1) as well.
//   "Show"  push button (120, 200)-(200, 224): prints both labels.
const char kSetup[] = "  set the rect of stack \"Quiz\" to 100,100,500,400\n"
                      "  set the defaultStack to \"Quiz\"\n"
                      "  create button \"Combo\"\n"
                      "  set the style of button \"Combo\" to \"menu\"\n"
                      "  set the menuMode of button \"Combo\" to \"combobox\"\n"
                      "  set the textHeight of button \"Combo\" to 20\n"
                      "  set the text of button \"Combo\" to \"One\" & return & \"Two\" & return & \"Three\"\n"
                      "  set the rect of button \"Combo\" to 20,20,160,44\n"
                      "  create button \"Opt\"\n"
                      "  set the style of button \"Opt\" to \"menu\"\n"
                      "  set the menuMode of button \"Opt\" to \"option\"\n"
                      "  set the textHeight of button \"Opt\" to 20\n"
                      "  set the text of button \"Opt\" to \"Red\" & return & \"Green\" & return & \"Blue\"\n"
                      "  set the rect of button \"Opt\" to 220,20,300,44\n"
                      "  create button \"Show\"\n"
                      "  set the rect of button \"Show\" to 20,100,100,124\n";

const char kScript[] = "on openStack\n"
                       "  set the doubleClickInterval to 0\n"
                       "  set the lookAndFeel to \"Motif\"\n"
                       "  write \"window \" & the windowId of this stack & return to stdout\n"
                       "end openStack\n"
                       "on menuPick which\n"
                       "  write \"pick \" & the short name of the target && which & return to stdout\n"
                       "end menuPick\n"
                       "on mouseDown\n"
                       "  if the short name of the target is not \"Show\" then\n"
                       "    write \"down \" & the short name of the target & return to stdout\n"
                       "    send \"ready\" to me in 300 milliseconds\n"
                       "  end if\n"
                       "end mouseDown\n"
                       "on ready\n"
                       "  write \"ready\" & return to stdout\n"
                       "end ready\n"
                       "on mouseUp\n"
                       "  if the short name of the target is \"Show\" then\n"
                       "    write \"label \" & the label of button \"Combo\" & \",\" & the label of button \"Opt\" & "
                       "return to stdout\n"
                       "    write \"history \" & the menuHistory of button \"Combo\" & return to stdout\n"
                       "    if the lookAndFeel is \"Motif\" then set the lookAndFeel to \"Windows 95\"\n"
                       "  end if\n"
                       "end mouseUp\n";

using ComboBoxProgram = desktop_run::ProgramTest;

TEST_F(ComboBoxProgram, TheEntryFieldTakesTypingAndTheListPicksALine)
{
    std::string t_file = MakeStack(m_folder.path, kSetup, kScript);
    DesktopRun t_run(t_file);
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");

    struct Step
    {
        const char *input;
        const char *line;
    } const kSteps[] = {
        // Clicked past the end of "One", the entry field types "Hi" after it.
        {"mousemove 225 132 click 1", nullptr},
        {"type Hi", nullptr},
        {"mousemove 140 212 click 1", "label OneHi,Red"},
        {nullptr, "history 1"},
        // A quick click on the arrow leaves the list open; a click on its
        // second line picks it, and the label shows it. Releases sooner
        // than a quarter second after the opening press are ignored, so
        // the script says when that time is over.
        {"mousemove 248 132 mousedown 1 mouseup 1", "down Combo"},
        {nullptr, "ready"},
        {"mousemove 150 176 mousedown 1 mouseup 1", "pick Combo Two"},
        {"mousemove 140 212 click 1", "label Two,Red"},
        {nullptr, "history 2"},
        // From the keys: the list starts at the chosen line; Down, Return.
        {"mousemove 248 132 mousedown 1 mouseup 1", "down Combo"},
        {nullptr, "ready"},
        {"key Down", nullptr},
        {"key Return", "pick Combo Three"},
        // Now under the Windows 95 look, the option menu shows a list too.
        {"mousemove 140 212 click 1", "label Three,Red"},
        {nullptr, "history 3"},
        {"mousemove 340 132 mousedown 1 mouseup 1", "down Opt"},
        {nullptr, "ready"},
        {"mousemove 350 196 mousedown 1 mouseup 1", "pick Opt Blue"},
        {"mousemove 140 212 click 1", "label Three,Blue"},
        {nullptr, "history 3"},
    };
    for (const Step &t_step : kSteps)
    {
        if (t_step.input != nullptr)
            xdotool(t_step.input);
        if (t_step.line != nullptr)
        {
            EXPECT_EQ(t_run.awaitLine("").value_or("<none>"), t_step.line)
                << (t_step.input != nullptr ? t_step.input : "");
        }
    }
}

// Under the Macintosh look without a theme the entry field leaves 5 more
// pixels beside the arrow: after the look changes, a press at x 231 of the
// screen is the box's own and opens its list.
TEST_F(ComboBoxProgram, ALookChangePlacesTheEntryFieldAgain)
{
    const char kLookScript[] = "on openStack\n"
                               "  set the doubleClickInterval to 0\n"
                               "  set the lookAndFeel to \"Motif\"\n"
                               "  write \"window \" & the windowId of this stack & return to stdout\n"
                               "end openStack\n"
                               "on mouseDown\n"
                               "  if the short name of the target is \"Combo\" then\n"
                               "    write \"down\" & return to stdout\n"
                               "    send \"ready\" to me in 300 milliseconds\n"
                               "  end if\n"
                               "end mouseDown\n"
                               "on ready\n"
                               "  write \"ready\" & return to stdout\n"
                               "end ready\n"
                               "on mouseUp\n"
                               "  if the short name of the target is \"Show\" then\n"
                               "    set the lookAndFeel to \"Macintosh\"\n"
                               "    write \"look\" & return to stdout\n"
                               "  end if\n"
                               "end mouseUp\n"
                               "on menuPick which\n"
                               "  write \"pick \" & which & return to stdout\n"
                               "end menuPick\n";
    std::string t_file = MakeStack(m_folder.path, kSetup, kLookScript);
    DesktopRun t_run(t_file);
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");
    const InputStep kSteps[] = {
        {"mousemove 140 212 click 1", "", "look"},
        {"mousemove 231 132 mousedown 1 mouseup 1", "", "down"},
        {"", "", "ready"},
        {"key Return", "", "pick One"},
    };
    play(t_run, kSteps);
}

}  // namespace
