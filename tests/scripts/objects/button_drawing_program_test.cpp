// Buttons drawn by the engine itself in a real window on a private X server:
// a tabbed button against a small committed picture (DejaVu Sans 12, colours
// of its own), and pixels of a plain button's face and three-dimensional
// border, raised and then sunk while hilited, and inherited again once its
// own colours are cleared.

#include "tests/support/desktop-run-support.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using desktop_run::AwaitCrop;
using desktop_run::DesktopRun;
using desktop_run::MakeStack;
using desktop_run::PixelOf;

// The window lies at (100, 100) of the screen, 300 by 200. The tabbed button
// covers (20, 20)-(220, 100) of it; "face" (20, 120)-(120, 160).
const char kSetup[] = "  set the rect of stack \"Quiz\" to 100,100,400,300\n"
                      "  set the defaultStack to \"Quiz\"\n"
                      "  set the backColor of stack \"Quiz\" to \"200,200,200\"\n"
                      "  set the foreColor of stack \"Quiz\" to \"0,0,0\"\n"
                      "  set the topColor of stack \"Quiz\" to \"255,255,255\"\n"
                      "  set the bottomColor of stack \"Quiz\" to \"96,96,96\"\n"
                      "  set the shadowColor of stack \"Quiz\" to \"160,160,160\"\n"
                      "  create button \"tabs\"\n"
                      "  set the style of it to \"menu\"\n"
                      "  set the menuMode of it to \"tabbed\"\n"
                      "  set the textFont of it to \"DejaVu Sans\"\n"
                      "  set the textSize of it to 12\n"
                      "  set the text of it to \"Eins\" & return & \"Zwei\" & return & \"(Drei\"\n"
                      "  set the rect of it to 20,20,220,100\n"
                      "  create button \"face\"\n"
                      "  set the showName of it to false\n"
                      "  set the rect of it to 20,120,120,160\n"
                      "  set the backColor of it to \"255,0,0\"\n"
                      "  set the topColor of it to \"0,255,0\"\n"
                      "  set the bottomColor of it to \"0,0,255\"\n";

// Motif: drawn by the engine, whatever the desktop's theme.
const char kScript[] = "on openStack\n"
                       "  set the lookAndFeel to \"Motif\"\n"
                       "  write \"window \" & the windowId of this stack & return to stdout\n"
                       "end openStack\n"
                       "on mouseUp\n"
                       "  set the hilite of button \"face\" to true\n"
                       "  write \"hilited\" & return to stdout\n"
                       "end mouseUp\n";

using ButtonDrawingProgram = desktop_run::ProgramTest;

TEST_F(ButtonDrawingProgram, ATabbedButtonAndAPlainFaceDrawAsThePicturesShow)
{
    std::string t_file = MakeStack(m_folder.path, kSetup, kScript);
    DesktopRun t_run(t_file);
    std::string t_window = t_run.awaitLine("window ").value_or("");
    ASSERT_NE(t_window, "");

    // Red inside, green top and left, blue bottom and right.
    const std::string t_display = m_server.display();
    EXPECT_EQ(PixelOf(t_run, t_display, t_window, 70, 140, "srgb(255,0,0)"), "srgb(255,0,0)");
    EXPECT_EQ(PixelOf(t_run, t_display, t_window, 21, 140, "srgb(0,255,0)"), "srgb(0,255,0)");
    EXPECT_EQ(PixelOf(t_run, t_display, t_window, 70, 121, "srgb(0,255,0)"), "srgb(0,255,0)");
    EXPECT_EQ(PixelOf(t_run, t_display, t_window, 118, 140, "srgb(0,0,255)"), "srgb(0,0,255)");
    EXPECT_EQ(PixelOf(t_run, t_display, t_window, 70, 158, "srgb(0,0,255)"), "srgb(0,0,255)");

    EXPECT_LT(AwaitCrop(t_run, t_window, 20, 20, 200, 80, "scripts/objects/tabbed-button.png"), desktop_run::kImageTolerance);

    // Hilited, the border sinks: the bands change colours.
    xdotool("mousemove 170 240 click 1");
    ASSERT_EQ(t_run.awaitLine("hilited"), "");
    EXPECT_EQ(PixelOf(t_run, t_display, t_window, 21, 140, "srgb(0,0,255)"), "srgb(0,0,255)");
    EXPECT_EQ(PixelOf(t_run, t_display, t_window, 118, 140, "srgb(0,255,0)"), "srgb(0,255,0)");
}

// A colour set to empty, or an empty line of the colors, is no colour of the
// button's own: it takes the stack's again (grey face, white and dark grey
// bands), not black.
TEST_F(ButtonDrawingProgram, ClearedColoursInheritTheStacksAgain)
{
    const char *const kClearings[] = {
        "  set the backColor of button \"face\" to empty\n"
        "  set the topColor of button \"face\" to empty\n"
        "  set the bottomColor of button \"face\" to \"\"\n",
        "  set the colors of button \"face\" to \"0,0,0\" & return & return & return & return & return & return\n",
    };
    for (const char *t_clearing : kClearings)
    {
        SCOPED_TRACE(t_clearing);
        std::string t_file = MakeStack(m_folder.path, kSetup,
                                       std::string("on openStack\n"
                                                   "  set the lookAndFeel to \"Motif\"\n"
                                                   "  write \"window \" & the windowId of this stack & return to stdout\n"
                                                   "end openStack\n"
                                                   "on mouseUp\n") +
                                           t_clearing +
                                           "  write \"cleared [\" & the backColor of button \"face\" & \"]\" & return "
                                           "to stdout\n"
                                           "end mouseUp\n");
        DesktopRun t_run(t_file);
        std::string t_window = t_run.awaitLine("window ").value_or("");
        ASSERT_NE(t_window, "");
        const std::string t_display = m_server.display();
        ASSERT_EQ(PixelOf(t_run, t_display, t_window, 70, 140, "srgb(255,0,0)"), "srgb(255,0,0)");
        xdotool("mousemove 170 240 click 1");
        EXPECT_EQ(t_run.awaitLine("cleared "), "[]");
        EXPECT_EQ(PixelOf(t_run, t_display, t_window, 70, 140, "srgb(200,200,200)"), "srgb(200,200,200)");
        EXPECT_EQ(PixelOf(t_run, t_display, t_window, 21, 140, "srgb(255,255,255)"), "srgb(255,255,255)");
        EXPECT_EQ(PixelOf(t_run, t_display, t_window, 118, 140, "srgb(96,96,96)"), "srgb(96,96,96)");
    }
}

}  // namespace
