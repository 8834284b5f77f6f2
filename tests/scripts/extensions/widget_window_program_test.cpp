// Widgets written in the extension language in real windows on a private X
// server: the switch flipped by the pointer and heard by the script, the
// progress bar redrawn by its own timer, a widget moving with its group,
// and a popup widget returning its result to the handler that opened it.

#include "tests/scripts/extensions/extension-modules.h"
#include "tests/support/desktop-run-support.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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
const char kGreen[] = "srgb(51,153,102)";

class WidgetWindowProgram : public desktop_run::ProgramTest
{
protected:
    // The stack's script: `opening` runs when it opens, after the module
    // named is loaded; then it tells the window id.
    std::string startScript(const std::string &module, const std::string &opening, const std::string &handlers)
    {
        std::string t_file = m_folder.path + "/" + module + ".kx";
        extension_modules::WriteModuleFile(t_file, {module});
        std::string t_script = "on openStack\n"
                               "  load extension from file \"" + t_file + "\"\n" +
                               opening + desktop_run::kAnnounceLine + "end openStack\n" + handlers;
        return MakeStack(m_folder.path, kSetup, t_script);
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

}  // namespace
