// A stack popped up as a menu from a card's script, on a private X server:
// the card holds the menu, so a click beside it closes it, and the keyboard
// picks from it: a letter by an item's mnemonic, escape closing it with no
// pick.

#include "tests/support/desktop-run-support.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using desktop_run::DesktopRun;
using desktop_run::kAnnounceLine;
using desktop_run::MakeStack;
using desktop_run::ScriptExpression;
using script_run::CommandOutput;

// "Quiz" at 100,100, 200 by 100; its card pops up "Menu" (two items, "Eins"
// underlined at its E, "Zwei" at its w) at 10,20 of it on each click while
// no menu is open.
std::string MenuStack(const std::string &folder)
{
    const std::string t_item = "on mouseUp\n  write \"picked \" & the short name of me & return to stdout\n"
                               "end mouseUp\n";
    const std::string t_menu = "on openStack\n  write \"menu open\" & return to stdout\nend openStack\n"
                               "on closeStack\n  write \"menu closed\" & return to stdout\nend closeStack\n";
    const std::string t_card = "on mouseUp pButton\n"
                               "  write \"card mouseUp \" & pButton & return to stdout\n"
                               "end mouseUp\n"
                               "on mouseDown\n"
                               "  popup stack \"Menu\" at 10,20\n"
                               "end mouseDown\n";
    return MakeStack(folder,
                     "  set the rect of stack \"Quiz\" to 100,100,300,200\n"
                     "  set the script of card 1 of stack \"Quiz\" to " + ScriptExpression(t_card) + "\n"
                     "  create stack \"Menu\"\n"
                     "  set the rect of stack \"Menu\" to 0,0,80,60\n"
                     "  set the mainStack of stack \"Menu\" to \"Quiz\"\n"
                     "  set the script of stack \"Menu\" to " + ScriptExpression(t_menu) + "\n"
                     "  set the defaultStack to \"Menu\"\n"
                     "  create button \"Eins\"\n"
                     "  set the rect of it to 0,0,80,30\n"
                     "  set the mnemonic of it to 1\n"
                     "  set the script of it to " + ScriptExpression(t_item) + "\n"
                     "  create button \"Zwei\"\n"
                     "  set the rect of it to 0,30,80,60\n"
                     "  set the mnemonic of it to 2\n"
                     "  set the script of it to " + ScriptExpression(t_item) + "\n",
                     std::string("on openStack\n") + kAnnounceLine + "end openStack\n");
}

using MenuKeysProgram = desktop_run::ProgramTest;

TEST_F(MenuKeysProgram, TheKeyboardPicksFromAMenuTheCardHolds)
{
    std::string t_file = MenuStack(m_folder.path);
    DesktopRun t_run(t_file);
    std::string t_window = t_run.awaitLine("window ").value_or("");
    ASSERT_NE(t_window, "");
    CommandOutput("xdotool windowfocus --sync " + t_window);

    // Each step opens the menu with a click on the card, then acts; an
    // item picked from the keyboard gets its click, and the card the
    // release. A pick where none was due shows as the next step's.
    struct Step
    {
        const char *open_at;
        const char *action;
        const char *picked;
    } const t_steps[] = {
        // The card holds the menu: a click beside it closes it.
        {"250 180", "mousemove 280 120 click 1", nullptr},
        // A letter that underlines an item picks it: the menu goes first.
        {"250 180", "key w", "Zwei"},
        // Escape closes the menu with no pick.
        {"260 150", "key Escape", nullptr},
        // A letter no item underlines is left alone: the menu stays open
        // for the key that does pick.
        {"250 170", "key q key e", "Eins"},
    };
    for (const Step &t_step : t_steps)
    {
        SCOPED_TRACE(t_step.action);
        CommandOutput(std::string("xdotool mousemove ") + t_step.open_at + " click 1");
        ASSERT_EQ(t_run.awaitLine("menu "), "open");
        CommandOutput(std::string("xdotool ") + t_step.action);
        EXPECT_EQ(t_run.awaitLine("menu "), "closed");
        if (t_step.picked == nullptr)
            continue;
        EXPECT_EQ(t_run.awaitLine("picked "), t_step.picked);
        EXPECT_EQ(t_run.awaitLine("card mouseUp "), "1");
    }
}

}  // namespace
