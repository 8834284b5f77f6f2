// Widgets written in the extension language in real windows on a private X
// server: the switch flipped by the pointer and by Space when focused, and
// heard by the script, the progress bar redrawn by its own timer, a widget
// moving with its group, a popup widget and a widget's popup menu returning
// their results, a widget showing another client's window through its
// native layer, widgets saved and reopened, and a deleted widget brought
// back by undo.

#include "tests/scripts/extensions/extension-modules.h"
#include "tests/support/desktop-run-support.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// Xlib's macros would break the test framework's names: the X client last.
#include "tests/support/foreign-x-window.h"

namespace
{

using desktop_run::AwaitOutput;
using desktop_run::DesktopRun;
using desktop_run::MakeStack;
using desktop_run::PixelOf;
using script_run::CommandOutput;

// The stack's window lies at (100, 100) of the screen: a card point is the
// screen point less 100 each way.
const char kSetup[] = "  set the rect of stack \"Quiz\" to 100,100,400,300\n";

const char kGrey[] = "gray(153)";
// The same grey in a window that shows other colours too.
const char kGreyAmongColours[] = "srgb(153,153,153)";
const char kGreen[] = "srgb(51,153,102)";

class WidgetWindowProgram : public desktop_run::ProgramTest
{
protected:
    // The stack's script: `opening` runs when it opens, after the module
    // named is loaded; then it tells the window id. With `before`, the
    // opening runs before the stack's window shows.
    std::string startScript(const std::string &module, const std::string &opening, const std::string &handlers,
                            const std::string &fixture = "", bool before = false)
    {
        std::string t_file = m_folder.path + "/" + module + ".kx";
        extension_modules::WriteModuleFile(t_file, {module}, fixture);
        std::string t_opening = "  load extension from file \"" + t_file + "\"\n" + opening;
        std::string t_script = before ? "on preOpenStack\n" + t_opening + "end preOpenStack\n" +
                                            "on openStack\n" + desktop_run::kAnnounceLine + "end openStack\n"
                                      : "on openStack\n" + t_opening + desktop_run::kAnnounceLine + "end openStack\n";
        return MakeStack(m_folder.path, kSetup, t_script + handlers);
    }
    std::string pixel(DesktopRun &run, const std::string &window, int x, int y, const std::string &wanted)
    {
        return PixelOf(run, m_server.display(), window, x, y, wanted);
    }
    // The pixel as it is now, without waiting for a colour.
    std::string pixelNow(const std::string &window, int x, int y)
    {
        return CommandOutput("import -display " + m_server.display() + " -window " + window +
                             " png:- 2>/dev/null | convert png:- -format '%[pixel:p{" + std::to_string(x) + "," +
                             std::to_string(y) + "}]' info: 2>/dev/null");
    }
    std::string capture(const std::string &window, const char *name)
    {
        std::string t_path = m_folder.path + "/" + name + ".png";
        (void)CommandOutput("import -display " + m_server.display() + " -window " + window + " " + t_path +
                            " 2>/dev/null");
        return t_path;
    }
};

TEST_F(WidgetWindowProgram, TheSwitchFlipsOnAClickAndTheScriptHearsIt)
{
    std::string t_stack = startScript("switch",
                                      "  create widget \"S\" as \"com.runvane.test.switch\"\n"
                                      "  set the rect of widget \"S\" to 20,20,80,44\n",
                                      "on hiliteChanged\n"
                                      "  write \"changed \" & the short name of the target && "
                                      "the hilite of the target & return to stdout\n"
                                      "end hiliteChanged\n");
    DesktopRun t_run(t_stack);
    std::string t_window = t_run.awaitLine("window ").value_or("");
    ASSERT_NE(t_window, "");
    // Off: the knob on the left, grey track to its right.
    EXPECT_EQ(pixel(t_run, t_window, 70, 32, kGrey), kGrey);
    xdotool("mousemove 150 132 click 1");
    EXPECT_EQ(t_run.awaitLine("changed "), "S true");
    EXPECT_EQ(pixel(t_run, t_window, 25, 32, kGreen), kGreen);
    xdotool("mousemove 151 132 click 1");
    EXPECT_EQ(t_run.awaitLine("changed "), "S false");
    EXPECT_EQ(pixel(t_run, t_window, 70, 32, kGrey), kGrey);
}

TEST_F(WidgetWindowProgram, TheFocusedSwitchFlipsWithSpaceAfterTheScriptLetsItPass)
{
    std::string t_stack = startScript("switch",
                                      "  create widget \"S\" as \"com.runvane.test.switch\"\n"
                                      "  set the rect of widget \"S\" to 20,20,80,44\n"
                                      "  set the traversalOn of widget \"S\" to true\n",
                                      "on focusIn\n"
                                      "  write \"focused \" & the short name of the target & return to stdout\n"
                                      "end focusIn\n"
                                      "on keyDown pKey\n"
                                      "  write \"key [\" & pKey & \"]\" & return to stdout\n"
                                      "  pass keyDown\n"
                                      "end keyDown\n"
                                      "on hiliteChanged\n"
                                      "  write \"changed \" & the short name of the target && "
                                      "the hilite of the target & return to stdout\n"
                                      "end hiliteChanged\n");
    DesktopRun t_run(t_stack);
    std::string t_window = t_run.awaitLine("window ").value_or("");
    ASSERT_NE(t_window, "");
    EXPECT_EQ(pixel(t_run, t_window, 70, 32, kGrey), kGrey);
    xdotool("windowfocus --sync " + t_window + " key Tab");
    EXPECT_EQ(t_run.awaitLine("focused "), "S");
    // A key the switch does not take changes nothing; Space flips it, and
    // the script hears both keys first.
    xdotool("key x");
    EXPECT_EQ(t_run.awaitLine("key "), "[x]");
    xdotool("key space");
    EXPECT_EQ(t_run.awaitLine("key "), "[ ]");
    EXPECT_EQ(t_run.awaitLine("changed "), "S true");
    EXPECT_EQ(pixel(t_run, t_window, 25, 32, kGreen), kGreen);
    xdotool("key space");
    EXPECT_EQ(t_run.awaitLine("changed "), "S false");
    EXPECT_EQ(pixel(t_run, t_window, 70, 32, kGrey), kGrey);
}

TEST_F(WidgetWindowProgram, TheProgressBarRedrawsOnItsTimerInItsRectangleOnly)
{
    std::string t_stack = startScript("progress",
                                      "  create widget \"P\" as \"com.runvane.test.progress\"\n"
                                      "  set the rect of widget \"P\" to 20,100,220,120\n",
                                      "");
    DesktopRun t_run(t_stack);
    std::string t_window = t_run.awaitLine("window ").value_or("");
    ASSERT_NE(t_window, "");
    // Once something shows in the bar's rectangle.
    EXPECT_EQ(pixel(t_run, t_window, 21, 110, "srgb(51,102,229)"), "srgb(51,102,229)");
    std::string t_first = capture(t_window, "first");
    // How many pixels of the two pictures differ once ImageMagick's
    // operations have changed both.
    auto t_differing = [&](const std::string &second, const std::string &operations) {
        std::string t_a = m_folder.path + "/a.png";
        std::string t_b = m_folder.path + "/b.png";
        return CommandOutput("convert " + t_first + " " + operations + " " + t_a + " && convert " + second + " " +
                             operations + " " + t_b + " && compare -metric AE " + t_a + " " + t_b + " null: 2>&1");
    };
    const std::string t_inside = "-crop 200x20+20+100 +repage";
    const std::string t_outside = "-fill black -draw 'rectangle 20,100 219,119'";
    std::string t_second;
    (void)AwaitOutput(t_run, "true", [&](const std::string &) {
        t_second = capture(t_window, "second");
        return std::atoi(t_differing(t_second, t_inside).c_str()) > 0;
    });
    EXPECT_GT(std::atoi(t_differing(t_second, t_inside).c_str()), 0);
    EXPECT_EQ(t_differing(t_second, t_outside), "0");
}

TEST_F(WidgetWindowProgram, AWidgetInAGroupMovesWithIt)
{
    std::string t_stack = startScript("switch",
                                      "  create widget \"S\" as \"com.runvane.test.switch\"\n"
                                      "  set the rect of widget \"S\" to 20,20,80,44\n"
                                      "  group widget \"S\"\n",
                                      "on mouseUp\n"
                                      "  if the short name of the target is not \"S\" then\n"
                                      "    set the topLeft of group 1 to 120,120\n"
                                      "    write \"moved \" & the rect of widget \"S\" & return to stdout\n"
                                      "  end if\n"
                                      "end mouseUp\n");
    DesktopRun t_run(t_stack);
    std::string t_window = t_run.awaitLine("window ").value_or("");
    ASSERT_NE(t_window, "");
    EXPECT_EQ(pixel(t_run, t_window, 70, 32, kGrey), kGrey);
    xdotool("mousemove 350 280 click 1");
    // The group keeps its margin of 4 around the widget.
    EXPECT_EQ(t_run.awaitLine("moved "), "124,124,184,148");
    EXPECT_EQ(pixel(t_run, t_window, 174, 136, kGrey), kGrey);
    // Drawn in the same update: the old place shows the card again.
    EXPECT_NE(pixelNow(t_window, 70, 32), kGrey);
}

TEST_F(WidgetWindowProgram, APopupWidgetHandsItsResultToTheOpener)
{
    std::string t_stack = startScript("chooser",
                                      "  create button \"Open\"\n"
                                      "  set the rect of button \"Open\" to 20,20,100,44\n",
                                      "on mouseUp\n"
                                      "  if the short name of the target is \"Open\" then\n"
                                      "    popup widget \"com.runvane.test.chooser\" at 150,100\n"
                                      "    put it & \"|\" & the result into tOut\n"
                                      "    write \"popup \" & tOut & return to stdout\n"
                                      "  end if\n"
                                      "end mouseUp\n");
    DesktopRun t_run(t_stack);
    std::string t_window = t_run.awaitLine("window ").value_or("");
    ASSERT_NE(t_window, "");
    // The popup of 120 x 40 opens at (250, 200) of the screen. A click
    // outside it dismisses it without a value; one in it closes it with its
    // value.
    const std::string t_shown = "DISPLAY=" + m_server.display() + " xdotool search --name 'Popup Widget' 2>/dev/null";
    xdotool("mousemove 150 132 click 1");
    ASSERT_NE(AwaitOutput(t_run, t_shown, [](const std::string &out) { return !out.empty(); }), "");
    xdotool("mousemove 120 280 click 1");
    EXPECT_EQ(t_run.awaitLine("popup "), "|Cancel");
    xdotool("mousemove 150 132 click 1");
    ASSERT_NE(AwaitOutput(t_run, t_shown, [](const std::string &out) { return !out.empty(); }), "");
    xdotool("mousemove 300 220 click 1");
    EXPECT_EQ(t_run.awaitLine("popup "), "chosen|");
}

// Given before the stack's window shows or after, the view shows with it.
class WidgetNativeLayerProgram : public WidgetWindowProgram, public testing::WithParamInterface<bool>
{
};

TEST_P(WidgetNativeLayerProgram, AWidgetsNativeLayerShowsAnotherClientsWindowAtItsRectangle)
{
    // A blue window of 60 x 24 made by another client; the widget paints
    // itself red, which shows nowhere while its layer shows the window.
    testsupport::ForeignXWindow t_client;
    uint32_t t_view = t_client.start(60, 24, 0x0000FF);
    ASSERT_NE(t_view, 0u);
    const std::string t_blue = "srgb(0,0,255)";
    std::string t_stack = startScript("layer",
                                      "  create widget \"L\" as \"com.runvane.test.layer\"\n"
                                      "  set the rect of widget \"L\" to 20,20,80,44\n"
                                      "  set the view of widget \"L\" to " + std::to_string(t_view) + "\n"
                                      "  write \"view \" & (the view of widget \"L\" is " +
                                          std::to_string(t_view) + ") & return to stdout\n",
                                      "on mouseUp\n"
                                      "  set the rect of widget \"L\" to 120,100,180,124\n"
                                      "  write \"moved\" & return to stdout\n"
                                      "end mouseUp\n",
                                      RUNVANE_FOREIGN_FIXTURE, GetParam());
    DesktopRun t_run(t_stack);
    EXPECT_EQ(t_run.awaitLine("view "), "true");
    std::string t_window = t_run.awaitLine("window ").value_or("");
    ASSERT_NE(t_window, "");
    // The screen shows what lies over the stack window, the embedded view
    // included.
    EXPECT_EQ(PixelOf(t_run, m_server.display(), "root", 125, 125, t_blue), t_blue);
    EXPECT_EQ(PixelOf(t_run, m_server.display(), "root", 178, 142, t_blue), t_blue);
    // The view goes where the widget goes.
    xdotool("mousemove 350 280 click 1");
    EXPECT_EQ(t_run.awaitLine("moved"), "");
    EXPECT_EQ(PixelOf(t_run, m_server.display(), "root", 225, 205, t_blue), t_blue);
    EXPECT_NE(pixelNow("root", 125, 125), t_blue);
}

INSTANTIATE_TEST_SUITE_P(BeforeOrAfterTheWindow, WidgetNativeLayerProgram, testing::Values(false, true));

TEST_F(WidgetWindowProgram, AWidgetsPopupMenuHandsThePickToTheWidget)
{
    std::string t_stack = startScript("picker",
                                      "  create widget \"P\" as \"com.runvane.test.picker\"\n"
                                      "  set the rect of widget \"P\" to 20,20,80,44\n"
                                      "  set the choices of widget \"P\" to \"Red\" & return & \"Green\"\n",
                                      "on picked pPick\n"
                                      "  write \"picked [\" & pPick & \"]\" & return to stdout\n"
                                      "end picked\n");
    DesktopRun t_run(t_stack);
    std::string t_window = t_run.awaitLine("window ").value_or("");
    ASSERT_NE(t_window, "");
    EXPECT_EQ(pixel(t_run, t_window, 50, 32, "srgb(0,0,255)"), "srgb(0,0,255)");
    // The menu opens below the widget, at (120, 144) of the screen, its
    // first item from 2 pixels further down: it shows once the card's
    // pixel there changes.
    const std::string t_card = pixelNow("root", 130, 151);
    const std::string t_probe = "import -display " + m_server.display() +
                                " -window root png:- 2>/dev/null | convert png:- -format "
                                "'%[pixel:p{130,151}]' info: 2>/dev/null";
    auto t_await_menu = [&] {
        return AwaitOutput(t_run, t_probe, [&](const std::string &pixel) { return pixel != t_card; });
    };
    xdotool("mousemove 150 132 click 1");
    ASSERT_NE(t_await_menu(), t_card);
    xdotool("mousemove 130 151 mousedown 1 mouseup 1");
    EXPECT_EQ(t_run.awaitLine("picked "), "[Red]");
    // Escape closes it without a pick.
    xdotool("mousemove 150 132 click 1");
    ASSERT_NE(t_await_menu(), t_card);
    xdotool("key Escape");
    EXPECT_EQ(t_run.awaitLine("picked "), "[]");
}

// Both modules' load, as statements.
std::string LoadBoth(const std::string &folder)
{
    std::string t_lines;
    for (const char *t_module : {"switch", "progress"})
    {
        std::string t_file = folder + "/" + t_module + ".kx";
        extension_modules::WriteModuleFile(t_file, {t_module});
        t_lines += "  load extension from file \"" + t_file + "\"\n";
    }
    return t_lines;
}

TEST_F(WidgetWindowProgram, BothWidgetsSavedAt8100KeepTheirStateWhenReopened)
{
    // The program's own stack stays out of the way of "Keep", which lies
    // where the others' stack does.
    const char kAside[] = "  set the rect of stack \"Quiz\" to 600,400,800,500\n";
    const std::string t_keep = m_folder.path + "/keep.kwx";
    // The switch flipped by the pointer, the bar held at 60 of 100; the
    // flip saves the stack.
    std::string t_stack = MakeStack(
        m_folder.path, kAside,
        "on openStack\n" + LoadBoth(m_folder.path) +
            "  create stack \"Keep\"\n"
            "  set the rect of stack \"Keep\" to 100,100,400,300\n"
            "  set the defaultStack to \"Keep\"\n"
            "  create widget \"S\" as \"com.runvane.test.switch\"\n"
            "  set the rect of widget \"S\" to 20,20,80,44\n"
            "  set the script of widget \"S\" to \"on hiliteChanged\" & return & \"send\" && quote & \"keepIt\" & "
            "quote && \"to stack\" && quote & \"Quiz\" & quote & return & \"end hiliteChanged\"\n"
            "  create widget \"P\" as \"com.runvane.test.progress\"\n"
            "  set the rect of widget \"P\" to 20,100,220,120\n"
            "  set the step of widget \"P\" to 0\n"
            "  set the progress of widget \"P\" to 60\n"
            "  go stack \"Keep\"\n"
            "  write \"window \" & the windowId of stack \"Keep\" & return to stdout\n"
            "end openStack\n"
            "on keepIt\n"
            "  save stack \"Keep\" as \"" + t_keep + "\" with format \"8.1\"\n"
            "  write \"saved [\" & the result & \"]\" & return to stdout\n"
            "end keepIt\n");
    {
        DesktopRun t_run(t_stack);
        std::string t_window = t_run.awaitLine("window ").value_or("");
        ASSERT_NE(t_window, "");
        EXPECT_EQ(pixel(t_run, t_window, 70, 32, kGreyAmongColours), kGreyAmongColours);
        xdotool("mousemove 150 132 click 1");
        EXPECT_EQ(t_run.awaitLine("saved "), "[]");
    }

    // Another program loads the modules first, then opens the saved stack;
    // the bar's timer steps by 10 again, so only the switch's state is read
    // before the pictures are looked at.
    std::string t_again = m_folder.path + "/again";
    ASSERT_EQ(CommandOutput("mkdir -p " + t_again + " && echo ok"), "ok\n");
    std::string t_opener = MakeStack(t_again, kAside,
                                     "on openStack\n" + LoadBoth(t_again) +
                                         "  go stack \"" + t_keep + "\"\n"
                                         "  write \"reopened \" & the hilite of widget \"S\" of stack \"Keep\" & "
                                         "return to stdout\n"
                                         "  set the step of widget \"P\" of stack \"Keep\" to 0\n"
                                         "  write \"window \" & the windowId of stack \"Keep\" & return to stdout\n"
                                         "end openStack\n");
    DesktopRun t_run(t_opener);
    EXPECT_EQ(t_run.awaitLine("reopened "), "true");
    std::string t_window = t_run.awaitLine("window ").value_or("");
    ASSERT_NE(t_window, "");
    EXPECT_EQ(pixel(t_run, t_window, 25, 32, kGreen), kGreen);
    // Blue to past the middle of the bar, the light trough beyond 70.
    EXPECT_EQ(pixel(t_run, t_window, 120, 110, "srgb(51,102,229)"), "srgb(51,102,229)");
    EXPECT_EQ(pixel(t_run, t_window, 180, 110, "srgb(216,216,216)"), "srgb(216,216,216)");
}

TEST_F(WidgetWindowProgram, UndoBringsADeletedWidgetBackWithItsState)
{
    std::string t_stack = startScript("switch",
                                      "  create widget \"S\" as \"com.runvane.test.switch\"\n"
                                      "  set the rect of widget \"S\" to 20,20,80,44\n"
                                      "  create button \"Undo\"\n"
                                      "  set the rect of button \"Undo\" to 200,150,280,174\n",
                                      "on hiliteChanged\n"
                                      "  select widget \"S\"\n"
                                      "  delete\n"
                                      "  choose browse tool\n"
                                      "  write \"deleted \" & (there is a widget \"S\") & return to stdout\n"
                                      "end hiliteChanged\n"
                                      "on mouseUp\n"
                                      "  if the short name of the target is not \"Undo\" then exit mouseUp\n"
                                      "  undo\n"
                                      "  write \"back \" & the hilite of widget \"S\" & return to stdout\n"
                                      "end mouseUp\n");
    DesktopRun t_run(t_stack);
    std::string t_window = t_run.awaitLine("window ").value_or("");
    ASSERT_NE(t_window, "");
    EXPECT_EQ(pixel(t_run, t_window, 70, 32, kGreyAmongColours), kGreyAmongColours);
    const std::string t_card = pixelNow(t_window, 10, 10);
    xdotool("mousemove 150 132 click 1");
    EXPECT_EQ(t_run.awaitLine("deleted "), "false");
    EXPECT_EQ(pixel(t_run, t_window, 25, 32, t_card), t_card);
    xdotool("mousemove 340 262 click 1");
    EXPECT_EQ(t_run.awaitLine("back "), "true");
    EXPECT_EQ(pixel(t_run, t_window, 25, 32, kGreen), kGreen);
}

}  // namespace
