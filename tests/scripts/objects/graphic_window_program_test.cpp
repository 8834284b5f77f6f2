// Graphics in a real window on a private X server: pixels read back from
// the window with a tolerance for antialiasing and gradient steps, and a
// polygon's points dragged by xdotool through its edit mode.

#include "tests/support/desktop-run-support.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

using desktop_run::AwaitOutput;
using desktop_run::DesktopRun;
using desktop_run::kAnnounce;
using desktop_run::kAnnounceLine;
using desktop_run::MakeStack;
using script_run::CommandOutput;
using script_run::ScratchFolder;

struct Rgb
{
    int red = -1, green = -1, blue = -1;
};

Rgb ParsePixel(const std::string &text)
{
    Rgb t_rgb;
    if (std::sscanf(text.c_str(), "srgb(%d,%d,%d)", &t_rgb.red, &t_rgb.green, &t_rgb.blue) != 3)
        return Rgb{};
    return t_rgb;
}

bool Near(const Rgb &a, const Rgb &b, int tolerance)
{
    return a.red >= 0 && std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance;
}

class GraphicWindowProgram : public desktop_run::ProgramTest
{
protected:
    // The window pixel once it lies within the tolerance of the colour
    // wanted, or the last seen when the run's time is up.
    std::string PixelNear(DesktopRun &run, const std::string &window, int x, int y, Rgb wanted, int tolerance)
    {
        std::string t_command = "import -display " + m_server.display() + " -window " + window +
                                " png:- 2>/dev/null | convert png:- -format '%[pixel:p{" + std::to_string(x) + "," +
                                std::to_string(y) + "}]' info: 2>/dev/null";
        std::string t_seen = AwaitOutput(run, t_command, [&](const std::string &pixel) {
            return Near(ParsePixel(pixel), wanted, tolerance);
        });
        return Near(ParsePixel(t_seen), wanted, tolerance) ? "near" : t_seen;
    }
};

TEST_F(GraphicWindowProgram, FilledOvalAndLinearGradientPixels)
{
    // The oval's centre is (70, 50) with radii 50 and 30; the gradient runs
    // from black at x = 20 to white at x = 220.
    std::string t_file =
        MakeStack(m_folder.path,
                  "  set the rect of stack \"Quiz\" to 100,100,400,300\n"
                  "  set the defaultStack to \"Quiz\"\n"
                  "  set the backColor of card 1 to \"255,255,255\"\n"
                  "  create graphic \"oval\"\n"
                  "  set the style of graphic \"oval\" to \"oval\"\n"
                  "  set the rect of graphic \"oval\" to 20,20,120,80\n"
                  "  set the lineSize of graphic \"oval\" to 0\n"
                  "  set the backColor of graphic \"oval\" to \"255,0,0\"\n"
                  "  set the filled of graphic \"oval\" to true\n"
                  "  create graphic \"ramp\"\n"
                  "  set the rect of graphic \"ramp\" to 20,120,220,170\n"
                  "  set the lineSize of graphic \"ramp\" to 0\n"
                  "  set the filled of graphic \"ramp\" to true\n"
                  "  set the fillGradient[\"ramp\"] of graphic \"ramp\" to \"0,0,0,0\" & return & \"1,255,255,255\"\n"
                  "  set the fillGradient[\"from\"] of graphic \"ramp\" to \"20,145\"\n"
                  "  set the fillGradient[\"to\"] of graphic \"ramp\" to \"220,145\"\n"
                  "  set the fillGradient[\"via\"] of graphic \"ramp\" to \"20,170\"\n",
                  kAnnounce);
    DesktopRun t_run(t_file);
    std::string t_window = t_run.awaitLine("window ").value_or("");
    ASSERT_NE(t_window, "");
    const Rgb kRed{255, 0, 0}, kWhite{255, 255, 255};
    struct Probe
    {
        const char *what;
        int x, y;
        Rgb wanted;
        int tolerance;
    } const kProbes[] = {
        {"oval centre", 70, 50, kRed, 8},
        // Beside the curve on the diagonal, where it passes (105.4, 28.8).
        {"just inside the curve", 102, 31, kRed, 24},
        {"just outside the curve", 108, 26, kWhite, 24},
        {"left of the oval", 16, 50, kWhite, 8},
        {"a quarter along the gradient", 70, 145, Rgb{64, 64, 64}, 12},
        {"three quarters along the gradient", 170, 145, Rgb{191, 191, 191}, 12},
    };
    for (const Probe &t_probe : kProbes)
        EXPECT_EQ(PixelNear(t_run, t_window, t_probe.x, t_probe.y, t_probe.wanted, t_probe.tolerance), "near")
            << t_probe.what;
}

TEST_F(GraphicWindowProgram, PolygonPointDraggedInItsEditMode)
{
    // The window lies at (100, 100) of the screen. The polygon's run is
    // closed: dragging its first point takes the last along.
    std::string t_file = MakeStack(
        m_folder.path,
        "  set the rect of stack \"Quiz\" to 100,100,400,300\n"
        "  set the defaultStack to \"Quiz\"\n"
        "  create graphic \"poly\"\n"
        "  set the style of graphic \"poly\" to \"polygon\"\n"
        "  set the points of graphic \"poly\" to \"40,40\" & return & \"140,40\" & return & \"90,120\" & return & "
        "\"40,40\"\n",
        // The edit mode is not saved with the stack: the open stack sets it.
        std::string("on openStack\n  set the editMode of graphic \"poly\" to \"polygon\"\n") + kAnnounceLine +
            "end openStack\n"
            "on mouseUp which\n"
            "  put the points of the target into tPoints\n"
            "  replace return with space in tPoints\n"
            "  write \"points \" & tPoints & return to stdout\n"
            "end mouseUp\n");
    DesktopRun t_run(t_file);
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");
    xdotool("mousemove 141 141 mousedown 1");
    xdotool("mousemove 150 145 mousemove 161 151 mouseup 1");
    EXPECT_EQ(t_run.awaitLine("points "), "60,50 140,40 90,120 60,50");
}

TEST_F(GraphicWindowProgram, PolygonDrawnPointByPointWithTheGraphicTool)
{
    // Clicks put the points; a double click ends the polygon, which then
    // tells the script it is new. The grid (on, 4 pixels) snaps each point.
    std::string t_file = MakeStack(m_folder.path,
                                   "  set the rect of stack \"Quiz\" to 100,100,400,300\n"
                                   "  set the defaultStack to \"Quiz\"\n",
                                   std::string("on openStack\n"
                                               "  set the doubleClickInterval to 400\n"
                                               "  set the style of the templateGraphic to \"polygon\"\n"
                                               "  choose graphic tool\n") +
                                       kAnnounceLine +
                                       "end openStack\n"
                                       "on newGraphic\n"
                                       "  put the points of the target into tPoints\n"
                                       "  replace return with space in tPoints\n"
                                       "  write \"new \" & the style of the target && tPoints & return to stdout\n"
                                       "end newGraphic\n");
    DesktopRun t_run(t_file);
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");
    xdotool("mousemove 140 140 click 1");
    xdotool("mousemove 240 140 click 1");
    xdotool("mousemove 189 221 click --repeat 2 --delay 50 1");
    EXPECT_EQ(t_run.awaitLine("new "), "polygon 40,40 140,40 88,120");
}

}  // namespace
