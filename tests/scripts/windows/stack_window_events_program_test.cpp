// A stack in a real window hearing the keyboard and the pointer, and taking
// a new window when its style changes: the program opens a stack file on a
// private X server, xdotool types and moves, and the stack's script prints
// what it sees.

#include "tests/support/desktop-run-support.h"
#include "tests/support/window-manager.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using desktop_run::AwaitOutput;
using desktop_run::DesktopRun;
using desktop_run::kAnnounceLine;
using desktop_run::MakeStack;
using desktop_run::PixelOf;
using script_run::CommandOutput;

class StackWindowEvents : public desktop_run::ProgramTest
{
protected:
    std::string prop(const std::string &window, const std::string &property)
    {
        return CommandOutput("xprop -display " + m_server.display() + " -id " + window + " " + property);
    }
    // The id of the window whose name holds the text, once there is one;
    // empty when the run's time is up first.
    std::string windowNamed(DesktopRun &run, const std::string &name)
    {
        std::string t_found = AwaitOutput(
            run,
            "xwininfo -display " + m_server.display() + " -root -children 2>/dev/null | grep '\"" + name +
                "' | awk '{print $1}'",
            [](const std::string &output) { return !output.empty(); });
        return t_found.empty() ? t_found : t_found.substr(0, t_found.find('\n'));
    }
};

// Cards announce themselves; the stack's window lies at (100, 100).
const char kCards[] = "  set the rect of stack \"Quiz\" to 100,100,300,200\n"
                      "  set the defaultStack to \"Quiz\"\n"
                      "  create card\n"
                      "  create card\n"
                      "  go card 1\n";

// A button copied by script comes back once for each paste key pressed
// over the window; "r" asks for the count after the key before it.
TEST_F(StackWindowEvents, ThePasteKeysPasteTheCopiedButton)
{
    std::string t_file = MakeStack(m_folder.path, kCards,
                                   std::string("on openStack\n"
                                               "  create button \"Weiter\"\n"
                                               "  copy button \"Weiter\"\n"
                                               "  choose pointer tool\n") +
                                       kAnnounceLine +
                                       "end openStack\n"
                                       "on keyDown pKey\n"
                                       "  if pKey is \"r\" then\n"
                                       "    write \"buttons \" & the number of buttons & return to stdout\n"
                                       "  else\n"
                                       "    pass keyDown\n"
                                       "  end if\n"
                                       "end keyDown\n");
    DesktopRun t_run(t_file);
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");
    const InputStep kSteps[] = {
        {"mousemove 150 150 key r", "buttons ", "1"},
        {"key ctrl+v r", "buttons ", "2"},
        {"key shift+Insert r", "buttons ", "3"},
    };
    play(t_run, kSteps);
}

TEST_F(StackWindowEvents, ArrowKeysWalkTheCardsAndTheRecentCards)
{
    std::string t_file = MakeStack(m_folder.path, kCards,
                                   std::string("on openStack\n") + kAnnounceLine +
                                       "end openStack\n"
                                       "on openCard\n"
                                       "  write \"card \" & the number of this card & return to stdout\n"
                                       "end openCard\n");
    DesktopRun t_run(t_file);
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");
    const InputStep kSteps[] = {
        {"", "card ", "1"},
        {"mousemove 150 150 key Right", "card ", "2"},
        {"key ctrl+Right", "card ", "3"},
        {"key Left", "card ", "2"},
        // Back through the cards visited: 2, 3, 2, 1.
        {"key Up", "card ", "3"},
        {"key Down", "card ", "2"},
    };
    play(t_run, kSteps);
}

// A button saved as the default answers Return and keypad Enter as soon as
// its stack opens from the file (no button takes the keyboard: a focused
// one would be the default).
TEST_F(StackWindowEvents, ReturnAndEnterPressTheSavedDefaultButton)
{
    std::string t_file = MakeStack(m_folder.path,
                                   "  set the rect of stack \"Quiz\" to 100,100,300,200\n"
                                   "  set the defaultStack to \"Quiz\"\n"
                                   "  create button \"Abbrechen\"\n"
                                   "  set the rect of button \"Abbrechen\" to 20,60,100,84\n"
                                   "  set the traversalOn of button \"Abbrechen\" to false\n"
                                   "  create button \"OK\"\n"
                                   "  set the rect of button \"OK\" to 110,60,190,84\n"
                                   "  set the traversalOn of button \"OK\" to false\n"
                                   "  set the default of button \"OK\" to true\n",
                                   std::string("on openStack\n") + kAnnounceLine +
                                       "end openStack\n"
                                       "on mouseUp\n"
                                       "  write \"pressed \" & the short name of the target & return to stdout\n"
                                       "end mouseUp\n");
    DesktopRun t_run(t_file);
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");
    const InputStep kSteps[] = {
        {"mousemove 150 110 key Return", "pressed ", "OK"},
        {"key KP_Enter", "pressed ", "OK"},
    };
    play(t_run, kSteps);
}

// When the window gets the focus the card gives the keyboard to the first
// control that takes it: the question shown does not, the answer does, so
// typed digits reach it without a click into it.
TEST_F(StackWindowEvents, TheWindowsFocusGivesTheKeysToTheFirstEntryField)
{
    std::string t_file = MakeStack(m_folder.path,
                                   "  set the rect of stack \"Quiz\" to 100,100,300,200\n"
                                   "  set the defaultStack to \"Quiz\"\n"
                                   "  create field \"Frage\"\n"
                                   "  set the rect of field \"Frage\" to 20,10,180,34\n"
                                   "  set the lockText of field \"Frage\" to true\n"
                                   "  set the traversalOn of field \"Frage\" to false\n"
                                   "  create field \"Antwort\"\n"
                                   "  set the rect of field \"Antwort\" to 20,40,180,64\n"
                                   "  set the lockText of field \"Antwort\" to false\n"
                                   "  set the traversalOn of field \"Antwort\" to true\n",
                                   std::string("on openStack\n") + kAnnounceLine +
                                       "end openStack\n"
                                       "on openField\n"
                                       "  write \"open \" & the short name of the target & return to stdout\n"
                                       "end openField\n"
                                       "on returnInField\n"
                                       "  write \"entered \" & the short name of the target & colon & the text of the target"
                                       " & return to stdout\n"
                                       "end returnInField\n");
    // The manager gives the new window the focus.
    testsupport::WindowManager t_manager(m_server.display());
    ASSERT_TRUE(t_manager.ready());
    DesktopRun t_run(t_file);
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");
    EXPECT_EQ(t_run.awaitLine("open "), "Antwort");
    xdotool("type --delay 20 42");
    const InputStep kSteps[] = {
        {"key Return", "entered ", "Antwort:42"},
    };
    play(t_run, kSteps);
}

TEST_F(StackWindowEvents, TheStackHearsIdleWhileItHasTheFocus)
{
    std::string t_file = MakeStack(m_folder.path, kCards,
                                   std::string("local sIdles\n"
                                               "on openStack\n"
                                               "  set the idleRate to 20\n") +
                                       kAnnounceLine +
                                       "end openStack\n"
                                       "on idle\n"
                                       "  add 1 to sIdles\n"
                                       "  if sIdles is 3 then write \"idle \" & sIdles & return to stdout\n"
                                       "end idle\n");
    DesktopRun t_run(t_file);
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");
    xdotool("mousemove 150 150 click 1");
    EXPECT_EQ(t_run.awaitLine("idle "), "3");
}

TEST_F(StackWindowEvents, AStyleChangeGivesTheOpenStackANewWindow)
{
    std::string t_file = MakeStack(m_folder.path, kCards,
                                   std::string("on openStack\n") + kAnnounceLine +
                                       "  set the style of this stack to \"palette\"\n"
                                       "  write \"palette \" & the windowId of this stack && the mode of this stack"
                                       " & return to stdout\n"
                                       "end openStack\n");
    DesktopRun t_run(t_file);
    std::string t_old = t_run.awaitLine("window ").value_or("");
    ASSERT_NE(t_old, "");
    std::string t_line = t_run.awaitLine("palette ").value_or("");
    std::string t_new = t_line.substr(0, t_line.find(' '));
    ASSERT_NE(t_new, "");
    EXPECT_NE(t_new, t_old);
    EXPECT_EQ(t_line.substr(t_line.find(' ') + 1), "4");
    EXPECT_EQ(prop(t_new, "_NET_WM_WINDOW_TYPE"), "_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_UTILITY\n");
    std::string t_info = AwaitOutput(
        t_run, "xwininfo -display " + m_server.display() + " -id " + t_new,
        [](const std::string &info) { return info.find("IsViewable") != std::string::npos; });
    EXPECT_NE(t_info.find("Width: 200\n"), std::string::npos) << t_info;
    EXPECT_NE(t_info.find("Absolute upper-left X:  100\n"), std::string::npos) << t_info;
    // The old window is gone.
    EXPECT_EQ(CommandOutput("xwininfo -display " + m_server.display() + " -id " + t_old + " >/dev/null 2>&1 || "
                            "echo gone"),
              "gone\n");
}

// A button with a tooltip at (120, 120)-(200, 144) of the screen, whose
// stack's card lies at (100, 100).
// `opening` are more statements of its openStack.
std::string TooltipStack(const std::string &folder, int delay, const std::string &stack_rect = "100,100,300,200",
                         const std::string &opening = "")
{
    return MakeStack(folder,
                     "  set the rect of stack \"Quiz\" to " + stack_rect + "\n"
                     "  set the defaultStack to \"Quiz\"\n"
                     "  create button \"Go\"\n"
                     "  set the rect of button \"Go\" to 20,20,100,44\n"
                     "  set the toolTip of button \"Go\" to \"Rechne schnell\"\n",
                     "on openStack\n" + opening +
                         "  set the tooltipDelay to " + std::to_string(delay) + "\n" + kAnnounceLine +
                         "end openStack\n"
                         "on mouseEnter\n"
                         "  if the short name of the target is not \"Go\" then exit mouseEnter\n"
                         "  write \"enter \" & the short name of the target & return to stdout\n"
                         "  send \"later\" to me in 600 milliseconds\n"
                         "end mouseEnter\n"
                         "on later\n"
                         "  write \"later\" & return to stdout\n"
                         "end later\n");
}

TEST_F(StackWindowEvents, TheTooltipOpensAfterItsDelayWithItsText)
{
    DesktopRun t_run(TooltipStack(m_folder.path, 200));
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");
    xdotool("mousemove 150 150 click 1 mousemove 130 130 mousemove 131 131");
    EXPECT_EQ(t_run.awaitLine("enter "), "Go");
    std::string t_tip = windowNamed(t_run, "Tool Tip");
    ASSERT_NE(t_tip, "");
    EXPECT_EQ(prop(t_tip, "_NET_WM_WINDOW_TYPE"), "_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_TOOLTIP\n");
    // Its yellow background inside a black border.
    EXPECT_EQ(PixelOf(t_run, m_server.display(), t_tip, 2, 2, "srgb(255,255,207)"), "srgb(255,255,207)");
    EXPECT_EQ(PixelOf(t_run, m_server.display(), t_tip, 0, 0, "srgb(0,0,0)"), "srgb(0,0,0)");
    // On the screen just below the pointer's 16 x 16 square at (131, 131),
    // not at the pointer's place in the window.
    EXPECT_EQ(CommandOutput("xwininfo -display " + m_server.display() + " -id " + t_tip +
                            " | awk '/Absolute upper-left/ {print $4}'"),
              "131\n147\n");
}

// Full screen, a 256 by 192 stack fills the display four times over: the
// pointer at (200, 120) of the screen rests on the card at (50, 30), whose
// 16 x 16 square covers (200, 120)-(264, 184) of the screen; the tooltip
// opens just below that.
TEST_F(StackWindowEvents, InAScaledFullScreenStackTheTooltipOpensBelowTheScaledPointerSquare)
{
    DesktopRun t_run(TooltipStack(m_folder.path, 200, "100,100,356,292",
                                  "  set the fullscreenMode of this stack to \"showAll\"\n"
                                  "  set the fullscreen of this stack to true\n"));
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");
    xdotool("mousemove 600 600 click 1 mousemove 190 110 mousemove 200 120");
    EXPECT_EQ(t_run.awaitLine("enter "), "Go");
    std::string t_tip = windowNamed(t_run, "Tool Tip");
    ASSERT_NE(t_tip, "");
    EXPECT_EQ(CommandOutput("xwininfo -display " + m_server.display() + " -id " + t_tip +
                            " | awk '/Absolute upper-left/ {print $4}'"),
              "200\n184\n");
}

TEST_F(StackWindowEvents, ATooltipDelayOfZeroShowsNoTooltip)
{
    DesktopRun t_run(TooltipStack(m_folder.path, 0));
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");
    xdotool("mousemove 150 150 click 1 mousemove 130 130 mousemove 131 131");
    EXPECT_EQ(t_run.awaitLine("enter "), "Go");
    // Well past any delay the pointer still rests on the button.
    ASSERT_EQ(t_run.awaitLine("later"), "");
    EXPECT_EQ(CommandOutput("xwininfo -display " + m_server.display() + " -root -children | grep -c 'Tool Tip'"),
              "0\n");
}

// An image whose left half is transparent shapes the 200 x 100 window to
// its right half.
TEST_F(StackWindowEvents, AnImageWithTransparencyShapesTheWindow)
{
    std::string t_file = MakeStack(m_folder.path,
                                   "  set the rect of stack \"Quiz\" to 100,100,300,200\n" +
                                   stack_scripts::HalfClearShape(false),
                                   std::string("on openStack\n") + kAnnounceLine + "end openStack\n");
    DesktopRun t_run(t_file);
    std::string t_window = t_run.awaitLine("window ").value_or("");
    ASSERT_NE(t_window, "");
    std::string t_shape = CommandOutput("xwininfo -display " + m_server.display() + " -shape -id " + t_window);
    EXPECT_NE(t_shape.find("Window shape extents:  100x100+100+0"), std::string::npos) << t_shape;
}

}  // namespace
