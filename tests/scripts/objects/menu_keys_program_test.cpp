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

// Substack "Menu" of "Quiz", 80 by 60: "Eins" underlined at its E over
// "Zwei" underlined at its w, each writing its pick; the stack tells its
// opening and closing.
std::string MenuSubstack()
{
    const std::string t_item = "on mouseUp\n  write \"picked \" & the short name of me & return to stdout\n"
                               "end mouseUp\n";
    const std::string t_menu = "on openStack\n  write \"menu open\" & return to stdout\nend openStack\n"
                               "on closeStack\n  write \"menu closed\" & return to stdout\nend closeStack\n";
    return "  create stack \"Menu\"\n"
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
           "  set the script of it to " + ScriptExpression(t_item) + "\n";
}

// "Quiz" at 100,100, 200 by 100, announcing its window, with `setup` and
// the menu substack.
std::string MenuStack(const std::string &folder, const std::string &setup)
{
    return MakeStack(folder, "  set the rect of stack \"Quiz\" to 100,100,300,200\n" + setup + MenuSubstack(),
                     std::string("on openStack\n") + kAnnounceLine + "end openStack\n");
}

// The card pops up "Menu" at 10,20 of it on each click while no menu is
// open, and tells the releases it gets.
std::string CardMenuStack(const std::string &folder)
{
    const std::string t_card = "on mouseUp pButton\n"
                               "  write \"card mouseUp \" & pButton & return to stdout\n"
                               "end mouseUp\n"
                               "on mouseDown\n"
                               "  popup stack \"Menu\" at 10,20\n"
                               "end mouseDown\n";
    return MenuStack(folder, "  set the script of card 1 of stack \"Quiz\" to " + ScriptExpression(t_card) + "\n");
}

using MenuKeysProgram = desktop_run::ProgramTest;

TEST_F(MenuKeysProgram, TheKeyboardPicksFromAMenuTheCardHolds)
{
    std::string t_file = CardMenuStack(m_folder.path);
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

// A button that pops up the menu holds it the same way: a click beside it
// closes it, and the button opens it again and takes a pick.
TEST_F(MenuKeysProgram, AButtonHoldsTheMenuItPoppedUp)
{
    const std::string t_button = "on mouseDown\n  popup stack \"Menu\" at 10,20\nend mouseDown\n"
                                 "on mouseUp\n  write \"button mouseUp\" & return to stdout\nend mouseUp\n";
    std::string t_file = MenuStack(m_folder.path, "  set the defaultStack to \"Quiz\"\n"
                                                  "  create button \"Open\"\n"
                                                  "  set the rect of it to 10,60,90,90\n"
                                                  "  set the script of it to " +
                                                      ScriptExpression(t_button) + "\n");
    DesktopRun t_run(t_file);
    std::string t_window = t_run.awaitLine("window ").value_or("");
    ASSERT_NE(t_window, "");
    CommandOutput("xdotool windowfocus --sync " + t_window);
    CommandOutput("xdotool mousemove 150 175 click 1");
    ASSERT_EQ(t_run.awaitLine("menu "), "open");
    CommandOutput("xdotool mousemove 280 120 click 1");
    EXPECT_EQ(t_run.awaitLine("menu "), "closed");
    CommandOutput("xdotool mousemove 150 175 click 1");
    ASSERT_EQ(t_run.awaitLine("menu "), "open");
    CommandOutput("xdotool key w");
    EXPECT_EQ(t_run.awaitLine("menu "), "closed");
    EXPECT_EQ(t_run.awaitLine("picked "), "Zwei");
    EXPECT_EQ(t_run.awaitLine("button "), "mouseUp");
}

}  // namespace
