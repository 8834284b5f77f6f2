// A field on a stack opened in a real window on a private X server: its text
// shows as dark ink inside the field and its back colour fills the rest; its
// grid lines go on below the text, and its text moves up as it scrolls.

#include "tests/support/desktop-run-support.h"
#include "tests/support/script-run-support.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace
{

using desktop_run::DesktopRun;
using desktop_run::MakeStack;
using desktop_run::PixelOf;
using script_run::CommandOutput;
using script_run::ScratchFolder;

class FieldDrawingProgram : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_server.running()) << m_server.error(); }

    // The darkest and the mean grey (0 to 1) of an area of the window.
    double Grey(const std::string &window, const std::string &area, const char *measure)
    {
        std::string t_out = CommandOutput("import -display " + m_server.display() + " -window " + window +
                                          " png:- 2>/dev/null | convert png:- -crop " + area +
                                          " +repage -colorspace gray -format '%[fx:" + measure + "]' info: 2>/dev/null");
        return t_out.empty() ? -1 : std::atof(t_out.c_str());
    }

    // The darkest grey of an area once it is below `limit` (the program may
    // paint a frame later), or the last seen when the run's time is up.
    double AwaitDarkest(DesktopRun &run, const std::string &window, const std::string &area, double limit)
    {
        double t_darkest;
        do
            t_darkest = Grey(window, area, "minima");
        while (!(t_darkest >= 0 && t_darkest < limit) && run.timeLeft());
        return t_darkest;
    }

    testsupport::XvfbServer m_server{24, 1024, 768};
    ScratchFolder m_folder;
};

TEST_F(FieldDrawingProgram, TextInkInsideTheBackColour)
{
    // Made on opening, in the window.
    std::string t_file = MakeStack(m_folder.path,
                                   "  set the rect of stack \"Quiz\" to 100,100,400,300\n"
                                   "  set the backColor of stack \"Quiz\" to \"255,255,255\"\n",
                                   "on openStack\n"
                                   "  create field \"Note\"\n"
                                   "  set the rect of field \"Note\" to 20,20,220,120\n"
                                   "  set the backColor of field \"Note\" to \"255,255,0\"\n"
                                   "  set the text of field \"Note\" to \"Hallo\"\n" +
                                       std::string(desktop_run::kAnnounceLine) + "end openStack\n");
    DesktopRun t_run(t_file);
    std::optional<std::string> t_window = t_run.awaitLine("window ");
    ASSERT_TRUE(t_window.has_value());
    // Painted once the back colour shows below the text.
    ASSERT_EQ(PixelOf(t_run, m_server.display(), *t_window, 150, 100, "srgb(255,255,0)"), "srgb(255,255,0)");
    // Beside the text, still inside the field, and outside it.
    EXPECT_EQ(PixelOf(t_run, m_server.display(), *t_window, 200, 30, "srgb(255,255,0)"), "srgb(255,255,0)");
    EXPECT_EQ(PixelOf(t_run, m_server.display(), *t_window, 260, 150, "srgb(255,255,255)"), "srgb(255,255,255)");
    // The word lies from the text origin (left + border + margin - 2, top +
    // border + margin - 6) over one line: dark ink there among the yellow.
    std::string t_word = "60x22+28+24";
    // The text may reach the window a frame after the back colour.
    double t_darkest = AwaitDarkest(t_run, *t_window, t_word, 0.3);
    double t_mean = Grey(*t_window, t_word, "mean");
    EXPECT_GE(t_darkest, 0.0);
    EXPECT_LT(t_darkest, 0.3);
    EXPECT_GT(t_mean, 0.5);
    // Nothing dark in the field below the line.
    EXPECT_GT(Grey(*t_window, "150x40+40+70", "minima"), 0.7);
}

TEST_F(FieldDrawingProgram, GridLinesBelowTheTextAndTheScrolledText)
{
    // "Grid" has a column line one tab stop (60) right of the text origin
    // (28, 24); "Long" shows "XXXX" on its first line and "YYYY" on its
    // fourth until a script scrolls it by three lines.
    std::string t_file = MakeStack(m_folder.path,
                                   "  set the rect of stack \"Quiz\" to 100,100,500,300\n"
                                   "  set the backColor of stack \"Quiz\" to \"255,255,255\"\n",
                                   "on openStack\n"
                                   "  create field \"Grid\"\n"
                                   "  set the rect of field \"Grid\" to 20,20,220,120\n"
                                   "  set the backColor of field \"Grid\" to \"255,255,0\"\n"
                                   "  set the tabStops of field \"Grid\" to 60\n"
                                   "  set the vGrid of field \"Grid\" to true\n"
                                   "  set the text of field \"Grid\" to \"a\"\n"
                                   "  create field \"Long\"\n"
                                   "  set the rect of field \"Long\" to 240,20,380,120\n"
                                   "  set the backColor of field \"Long\" to \"255,255,0\"\n"
                                   "  set the text of field \"Long\" to \"XXXX\" & return & return & return & "
                                   "\"YYYY\" & return & return & return & return & return & return & return\n" +
                                       std::string(desktop_run::kAnnounceLine) + "end openStack\n"
                                   "on mouseUp\n"
                                   "  set the vScroll of field \"Long\" to 3 * the effective textHeight of field "
                                   "\"Long\"\n"
                                   "  write \"scrolled \" & the vScroll of field \"Long\" & return to stdout\n"
                                   "end mouseUp\n");
    DesktopRun t_run(t_file);
    std::optional<std::string> t_window = t_run.awaitLine("window ");
    ASSERT_TRUE(t_window.has_value());
    ASSERT_EQ(PixelOf(t_run, m_server.display(), *t_window, 150, 110, "srgb(255,255,0)"), "srgb(255,255,0)");
    // The column line runs down the field where no text is, beside yellow.
    double t_line = AwaitDarkest(t_run, *t_window, "3x40+86+70", 0.7);
    EXPECT_GE(t_line, 0.0);
    EXPECT_LT(t_line, 0.7);
    EXPECT_GT(Grey(*t_window, "3x40+95+70", "minima"), 0.9);
    // "Long": ink on the first line and on the fourth before the scroll.
    auto Ink = [&](int top) { return Grey(*t_window, "40x12+250+" + std::to_string(top), "minima"); };
    int t_line_height = 0;
    double t_first = Ink(24);
    EXPECT_LT(t_first, 0.3);
    for (int y = 30; y < 80 && t_line_height == 0; y += 2)
        if (Ink(24 + y) < 0.3)
            t_line_height = y / 3;
    ASSERT_GT(t_line_height, 0);
    (void)CommandOutput("DISPLAY=" + m_server.display() + " xdotool mousemove 450 250 click 1 2>&1");
    ASSERT_NE(t_run.awaitLine("scrolled ").value_or("0"), "0");
    // The fourth line came up to the top; nothing is where it was.
    double t_top;
    do
        t_top = Ink(24 + 3 * t_line_height);
    while (!(t_top > 0.9) && t_run.timeLeft());
    EXPECT_GT(t_top, 0.9);
    EXPECT_LT(Ink(24), 0.3);
}

TEST_F(FieldDrawingProgram, AHilitedListLineIsABarAcrossTheField)
{
    // Lines 1 and 3 (empty) hilited; each line about one text height from
    // the text top, 24.
    std::string t_file = MakeStack(m_folder.path,
                                   "  set the rect of stack \"Quiz\" to 100,100,400,300\n"
                                   "  set the backColor of stack \"Quiz\" to \"255,255,255\"\n",
                                   "on openStack\n"
                                   "  create field \"List\"\n"
                                   "  set the rect of field \"List\" to 20,20,220,120\n"
                                   "  set the listBehavior of field \"List\" to true\n"
                                   "  set the fixedLineHeight of field \"List\" to true\n"
                                   "  set the backColor of field \"List\" to \"255,255,0\"\n"
                                   "  set the hiliteColor of field \"List\" to \"0,0,255\"\n"
                                   "  put \"ab\" & return & \"cd\" & return & return & \"ef\" into field \"List\"\n"
                                   "  set the hilitedLines of field \"List\" to 1,3\n"
                                   "  write \"line \" & the effective textHeight of field \"List\" & return to stdout\n" +
                                       std::string(desktop_run::kAnnounceLine) + "end openStack\n");
    DesktopRun t_run(t_file);
    int t_line = std::atoi(t_run.awaitLine("line ").value_or("0").c_str());
    ASSERT_GT(t_line, 4);
    std::optional<std::string> t_window = t_run.awaitLine("window ");
    ASSERT_TRUE(t_window.has_value());
    const std::string kBlue = "srgb(0,0,255)", kYellow = "srgb(255,255,0)";
    struct Probe
    {
        const char *what;
        int x, line;
        const std::string &wanted;
    } const kProbes[] = {
        {"line 1 beside its text", 100, 0, kBlue},
        {"line 1 at the field's right", 214, 0, kBlue},
        {"line 1 at the field's left", 24, 0, kBlue},
        {"line 2", 100, 1, kYellow},
        {"the empty line 3", 100, 2, kBlue},
        {"line 4 beside its text", 100, 3, kYellow},
    };
    for (const Probe &t_probe : kProbes)
    {
        int t_y = 24 + t_probe.line * t_line + t_line / 2;
        EXPECT_EQ(PixelOf(t_run, m_server.display(), *t_window, t_probe.x, t_y, t_probe.wanted), t_probe.wanted)
            << t_probe.what;
    }
}

TEST_F(FieldDrawingProgram, TextPastTheFieldsWidthStaysOffItsFrame)
{
    // A number wider than its field, in the standard look: the frame's light
    // inner line on the right (x 77) keeps its colour where the digits reach.
    std::string t_file = MakeStack(m_folder.path,
                                   "  set the rect of stack \"Quiz\" to 100,100,400,300\n"
                                   "  set the backColor of stack \"Quiz\" to \"255,255,255\"\n",
                                   "on openStack\n"
                                   "  create field \"Number\"\n"
                                   "  set the rect of field \"Number\" to 20,20,80,50\n"
                                   "  put \"88888888888888888888\" into field \"Number\"\n" +
                                       std::string(desktop_run::kAnnounceLine) + "end openStack\n");
    DesktopRun t_run(t_file);
    std::optional<std::string> t_window = t_run.awaitLine("window ");
    ASSERT_TRUE(t_window.has_value());
    // The digits run up to the frame.
    double t_digits = AwaitDarkest(t_run, *t_window, "4x20+73+24", 0.5);
    EXPECT_GE(t_digits, 0.0);
    EXPECT_LT(t_digits, 0.5);
    EXPECT_GT(Grey(*t_window, "1x20+77+24", "minima"), 0.9);
}

}  // namespace
