// Menu buttons worked by a real pointer and keyboard: the program opens a
// stack file on a private X server, xdotool presses and picks, and the
// stack's script prints what its buttons hear.

#include "tests/support/desktop-run-support.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using desktop_run::DesktopRun;
using desktop_run::MakeStack;

// The stack's window lies at (100, 100) of the screen. Items are 24 pixels
// high (text height 20) and start 2 pixels into their menu.
//   "Pull"  pulldown (120, 120)-(200, 144): its menu from y 144, items at
//           146, 170, 194.
//   "Pop"   popup    (220, 120)-(300, 144)
//   "Opt"   option   (320, 120)-(400, 144): item n's middle lies over the
//           button's middle when chosen.
//   "Casc"  pulldown (120, 200)-(200, 224): "Top" (y 226 to 250) with a
//           submenu beside it, 4 pixels up; its left margin of 100 makes
//           the items so wide that x 300 lies in the submenu, whatever
//           the font.
//   "Go"    push button (320, 200)-(400, 224): pops up "Pop" at 50,150.
//   "Long"  pulldown (120, 250)-(200, 274) of 40 items, taller than the
//           screen: cut to it, it scrolls.
//   "Set"   push button (320, 250)-(400, 274): sets the menuHistory of
//           "Pop" beyond its lines.
const char kSetup[] = "  set the rect of stack \"Quiz\" to 100,100,500,400\n"
                      "  set the defaultStack to \"Quiz\"\n"
                      "  repeat for each item tName in \"Pull,Pop,Opt,Casc,Long\"\n"
                      "    create button tName\n"
                      "    set the style of button tName to \"menu\"\n"
                      "    set the textHeight of button tName to 20\n"
                      "  end repeat\n"
                      "  set the menuMode of button \"Pull\" to \"pulldown\"\n"
                      "  set the text of button \"Pull\" to \"One\" & return & \"Two\" & return & \"Three\"\n"
                      "  set the rect of button \"Pull\" to 20,20,100,44\n"
                      "  set the menuMode of button \"Pop\" to \"popup\"\n"
                      "  set the text of button \"Pop\" to \"Alpha\" & return & \"Beta\"\n"
                      "  set the rect of button \"Pop\" to 120,20,200,44\n"
                      "  set the menuMode of button \"Opt\" to \"option\"\n"
                      "  set the text of button \"Opt\" to \"Red\" & return & \"Green\" & return & \"Blue\"\n"
                      "  set the rect of button \"Opt\" to 220,20,300,44\n"
                      "  set the menuMode of button \"Casc\" to \"pulldown\"\n"
                      "  set the text of button \"Casc\" to \"Top\" & return & tab & \"Sub\" & return & \"Last\"\n"
                      "  set the rect of button \"Casc\" to 20,100,100,124\n"
                      "  set the leftMargin of button \"Casc\" to 100\n"
                      "  create button \"Go\"\n"
                      "  set the rect of button \"Go\" to 220,100,300,124\n"
                      "  repeat with i = 1 to 40\n"
                      "    put \"I\" & i & return after tItems\n"
                      "  end repeat\n"
                      "  set the menuMode of button \"Long\" to \"pulldown\"\n"
                      "  set the text of button \"Long\" to tItems\n"
                      "  set the rect of button \"Long\" to 20,150,100,174\n"
                      "  create button \"Set\"\n"
                      "  set the rect of button \"Set\" to 220,150,300,174\n";

// The Motif look: option menus open over their button (the desktop's theme
// would make them lists below it).
const char kScript[] = "on openStack\n"
                       "  set the doubleClickInterval to 0\n"
                       "  set the lookAndFeel to \"Motif\"\n"
                       "  write \"window \" & the windowId of this stack & return to stdout\n"
                       "end openStack\n"
                       "on menuPick which\n"
                       "  write \"pick \" & the short name of the target && which & return to stdout\n"
                       "end menuPick\n"
                       "on mouseDown which\n"
                       "  write \"down \" & the short name of the target & return to stdout\n"
                       "  if the short name of the target is \"Opt\" then send \"ready\" to me in 300 milliseconds\n"
                       "end mouseDown\n"
                       "on ready\n"
                       "  write \"ready\" & return to stdout\n"
                       "end ready\n"
                       "on mouseUp which\n"
                       "  write \"up \" & the short name of the target & return to stdout\n"
                       "  if the short name of the target is \"Go\" then popup button \"Pop\" at 50,150\n"
                       "  if the short name of the target is \"Set\" then\n"
                       "    set the menuHistory of button \"Pop\" to 5\n"
                       "    write \"history \" & the menuHistory of button \"Pop\" & return to stdout\n"
                       "  end if\n"
                       "end mouseUp\n"
                       "on mouseRelease which\n"
                       "  write \"release \" & the short name of the target & return to stdout\n"
                       "end mouseRelease\n";

using ButtonMenuProgram = desktop_run::ProgramTest;

TEST_F(ButtonMenuProgram, MenusOpenTrackAndReportPicks)
{
    std::string t_file = MakeStack(m_folder.path, kSetup, kScript);
    DesktopRun t_run(t_file);
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");

    // Each step once the program has printed the line the step before
    // caused; every line the script prints is expected in order.
    struct Step
    {
        const char *input;
        const char *line;
    } const kSteps[] = {
        // Pulldown: pressed, dragged onto "Two", released there.
        {"mousemove 140 130 mousedown 1", "down Pull"},
        {"mousemove 140 180", nullptr},
        {"mouseup 1", "pick Pull Two"},
        // Clicked open, it stays; Escape closes it without a pick, and the
        // next click goes to the button under the pointer again.
        {"mousemove 140 130 mousedown 1", "down Pull"},
        {"mouseup 1", nullptr},
        {"key Escape", nullptr},
        {"mousemove 340 210 mousedown 1", "down Go"},
        // The release pops "Pop" up at 50,150 of the card: its first item
        // lies from y 252 of the screen.
        {"mouseup 1", "up Go"},
        {"mousemove 160 262 mousedown 1", nullptr},
        {"mouseup 1", "pick Pop Alpha"},
        // Popup: pressed at (240, 130), where its menu opens, released 3
        // pixels down and right: the menu stays; a click on "Beta" picks it.
        {"mousemove 240 130 mousedown 1", "down Pop"},
        {"mousemove 243 133 mouseup 1", nullptr},
        {"mousemove 260 164 mousedown 1", nullptr},
        {"mouseup 1", "pick Pop Beta"},
        // Option menu: "Red" is over the button, "Blue" two items below; a
        // release sooner than a quarter second after the press would keep
        // the menu, so the script says when that time is over.
        {"mousemove 340 132 mousedown 1", "down Opt"},
        {nullptr, "ready"},
        {"mousemove 340 180", nullptr},
        {"mouseup 1", "pick Opt Blue"},
        // Cascade: onto "Top", across into its submenu, released on "Sub".
        {"mousemove 140 210 mousedown 1", "down Casc"},
        {"mousemove 150 236", nullptr},
        {"mousemove 300 236", nullptr},
        {"mouseup 1", "pick Casc Top|Sub"},
        // Clicked open, the long menu shows its first items; Up wraps to
        // the last, which scrolls into sight, and Return picks it.
        {"mousemove 140 260 mousedown 1", "down Long"},
        {"mouseup 1", nullptr},
        {"key Up", nullptr},
        {"key Return", "pick Long I40"},
        // A menuHistory beyond the lines chooses the last line.
        {"mousemove 340 260 mousedown 1", "down Set"},
        {"mouseup 1", "up Set"},
        {nullptr, "pick Pop Beta"},
        {nullptr, "history 2"},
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

}  // namespace

namespace
{

// An author's stack "Choices" of the buttons "Left" and "Right" (80 by 24
// each) is the menu of the option button "Named" at (120, 120)-(200, 144)
// of the screen; the item chosen ("Left") lies over the button.
const char kNamedSetup[] = "  set the rect of stack \"Quiz\" to 100,100,500,400\n"
                           "  create stack \"Choices\"\n"
                           "  set the rect of stack \"Choices\" to 0,0,80,48\n"
                           "  set the mainStack of stack \"Choices\" to \"Quiz\"\n"
                           "  set the defaultStack to \"Choices\"\n"
                           "  create button \"Left\"\n"
                           "  set the rect of button \"Left\" to 0,0,80,24\n"
                           "  create button \"Right\"\n"
                           "  set the rect of button \"Right\" to 0,24,80,48\n"
                           "  set the script of stack \"Choices\" to "
                           "\"on mouseUp\" & return & "
                           "\"  write \" & quote & \"menu up \" & quote & \" & the short name of the target & return "
                           "to stdout\" & return & \"end mouseUp\" & return & "
                           "\"on mouseDoubleDown\" & return & "
                           "\"  write \" & quote & \"menu doubledown \" & quote & \" & the short name of the target & "
                           "return to stdout\" & return & \"end mouseDoubleDown\" & return & "
                           "\"on mouseDoubleUp\" & return & "
                           "\"  write \" & quote & \"menu doubleup \" & quote & \" & the short name of the target & "
                           "return to stdout\" & return & \"end mouseDoubleUp\" & return & "
                           "\"on keyUp k\" & return & "
                           "\"  write \" & quote & \"menu keyUp \" & quote & \" & k & return to stdout\" & return & "
                           "\"end keyUp\" & return & \"on openStack\" & return & \"end openStack\"\n"
                           "  set the defaultStack to \"Quiz\"\n"
                           "  create button \"Named\"\n"
                           "  set the style of button \"Named\" to \"menu\"\n"
                           "  set the menuMode of button \"Named\" to \"option\"\n"
                           "  set the menuName of button \"Named\" to \"Choices\"\n"
                           "  set the rect of button \"Named\" to 20,20,100,44\n";

const char kNamedScript[] = "on openStack\n"
                            "  set the lookAndFeel to \"Motif\"\n"
                            "  write \"window \" & the windowId of this stack & return to stdout\n"
                            "end openStack\n"
                            "on mouseDown\n"
                            "  write \"down \" & the short name of the target & return to stdout\n"
                            "end mouseDown\n"
                            "on mouseDoubleDown\n"
                            "  write \"doubledown \" & the short name of the target & return to stdout\n"
                            "end mouseDoubleDown\n"
                            "on menuPick which\n"
                            "  write \"pick \" & which & return to stdout\n"
                            "end menuPick\n"
                            "on mouseRelease\n"
                            "  write \"release \" & the short name of the target & return to stdout\n"
                            "end mouseRelease\n";

// A double click on an option menu opens it with the first click and hands
// the second to the item under the pointer; a released key reaches the
// menu's stack; Return is the focused item's, a click on it.
TEST_F(ButtonMenuProgram, AnAuthorsMenuHearsDoubleClicksAndKeys)
{
    std::string t_file = MakeStack(m_folder.path, kNamedSetup, kNamedScript);
    DesktopRun t_run(t_file);
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");
    const InputStep kSteps[] = {
        {"mousemove 140 132 click --repeat 2 --delay 40 1", "", "down Named"},
        {"", "", "menu doubledown Left"},
        {"", "", "menu doubleup Left"},
        {"key x", "", "menu keyUp x"},
        {"key Down key Return", "", "menu up Left"},
        {"", "", "release Named"},
    };
    play(t_run, kSteps);
}

}  // namespace
