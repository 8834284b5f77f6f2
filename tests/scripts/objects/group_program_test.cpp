// Groups and scrollbars worked by a real pointer: the program opens a stack
// file on a private X server, xdotool presses and drags, and the stack's
// script prints what its controls hear; pixels of the window show how the
// scrollbar's thumb stands out from its track, drawn by the theme or not.

#include "tests/support/desktop-run-support.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace
{

using desktop_run::DesktopRun;
using desktop_run::MakeStack;
using script_run::CommandOutput;
using script_run::ScratchFolder;

// The window lies at (100, 100) of the screen. Three radio buttons in group
// "radios" at (20, 20), (20, 50), (20, 80), each 80 x 20; group "box" at
// (140, 20)-(340, 220), without border, scrolling 15 buttons with its
// vertical scrollbar along its right edge; scrollbar "sb" at (360, 20)-(380,
// 220) with a red thumb a quarter of the range long.
const char kSetup[] = "  set the rect of stack \"Quiz\" to 100,100,500,400\n"
                      "  set the defaultStack to \"Quiz\"\n"
                      "  create group \"radios\"\n"
                      "  repeat with i = 1 to 3\n"
                      "    create button (\"r\" & i) in group \"radios\"\n"
                      "    set the style of button (\"r\" & i) to \"radiobutton\"\n"
                      "    set the rect of button (\"r\" & i) to 20, i * 30 - 10, 100, i * 30 + 10\n"
                      "  end repeat\n"
                      "  set the radioBehavior of group \"radios\" to true\n"
                      "  create group \"box\"\n"
                      "  repeat with i = 1 to 15\n"
                      "    create button (\"b\" & i) in group \"box\"\n"
                      "    set the rect of button (\"b\" & i) to 144, i * 40 - 36, 244, i * 40 - 16\n"
                      "  end repeat\n"
                      "  set the lockLocation of group \"box\" to true\n"
                      "  set the showBorder of group \"box\" to false\n"
                      "  set the rect of group \"box\" to 140,20,340,220\n"
                      "  set the vScrollbar of group \"box\" to true\n"
                      "  create scrollbar \"sb\"\n"
                      "  set the rect of scrollbar \"sb\" to 360,20,380,220\n"
                      "  set the thumbSize of scrollbar \"sb\" to 16384\n"
                      "  set the backColor of scrollbar \"sb\" to \"255,0,0\"\n";

std::string Script(const char *look)
{
    return std::string("on openStack\n"
                       "  set the doubleClickInterval to 0\n"
                       "  set the lookAndFeel to \"") +
           look +
           "\"\n"
           "  write \"window \" & the windowId of this stack & return to stdout\n"
           "end openStack\n"
           "on mouseUp\n"
           "  if the short name of the target begins with \"r\" then\n"
           "    write \"radios\" && the hilite of button \"r1\" && the hilite of button \"r2\""
           " && the hilite of button \"r3\" && the hilitedButtonName of group \"radios\" & return to stdout\n"
           "  end if\n"
           "end mouseUp\n"
           "on mouseDown\n"
           "  write \"down \" & the short name of the target & return to stdout\n"
           "end mouseDown\n"
           "on scrollbarDrag newPosition\n"
           "  write \"drag \" & the short name of the target && newPosition & return to stdout\n"
           "end scrollbarDrag\n"
           "on scrollbarLineInc newPosition\n"
           "  write \"lineinc \" & newPosition & return to stdout\n"
           "end scrollbarLineInc\n";
}

class GroupProgram : public desktop_run::ProgramTest
{
protected:
    std::string Pixel(const std::string &window, int x, int y)
    {
        return CommandOutput("import -display " + m_server.display() + " -window " + window +
                             " png:- 2>/dev/null | convert png:- -format '%[pixel:p{" + std::to_string(x) + "," +
                             std::to_string(y) + "}]' info: 2>/dev/null");
    }
};

TEST_F(GroupProgram, RadioButtonsOfAGroupHiliteOne)
{
    std::string t_file = MakeStack(m_folder.path, kSetup, Script("Windows 95"));
    DesktopRun t_run(t_file);
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");
    struct Step
    {
        const char *input;
        const char *heard;
    } const kSteps[] = {
        {"mousemove 130 130 mousedown 1 mouseup 1", "true false false r1"},
        {"mousemove 130 160 mousedown 1 mouseup 1", "false true false r2"},
        {"mousemove 130 190 mousedown 1 mouseup 1", "false false true r3"},
        {"mousemove 131 131 mousedown 1 mouseup 1", "true false false r1"},
    };
    for (const Step &t_step : kSteps)
    {
        xdotool(t_step.input);
        EXPECT_EQ(t_run.awaitLine("radios "), t_step.heard) << t_step.input;
    }
}

TEST_F(GroupProgram, ATrackClickScrollsAGroupAPage)
{
    std::string t_file = MakeStack(m_folder.path, kSetup, Script("Windows 95"));
    DesktopRun t_run(t_file);
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");
    // Below the thumb of the group's scrollbar (x 320-340 of the window): the
    // view is 200 high, a page less a line of 8 is 192.
    xdotool("mousemove 430 280 mousedown 1 mouseup 1");
    EXPECT_EQ(t_run.awaitLine("drag "), "box 192");
}

TEST_F(GroupProgram, ADraggedThumbDragsAndAHeldArrowRepeats)
{
    std::string t_file = MakeStack(m_folder.path, kSetup, Script("Windows 95"));
    DesktopRun t_run(t_file);
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");
    // The thumb starts below the upper arrow.
    xdotool("mousemove 470 150 mousedown 1");
    EXPECT_EQ(t_run.awaitLine("down "), "sb");
    xdotool("mousemove 470 170 mousemove 470 190");
    std::optional<std::string> t_drag = t_run.awaitLine("drag sb ");
    ASSERT_TRUE(t_drag.has_value());
    EXPECT_GT(std::atof(t_drag->c_str()), 0.0);
    xdotool("mouseup 1");

    // Held on the lower arrow: the first step at once, then repeats until
    // the release.
    xdotool("mousemove 470 312 mousedown 1");
    EXPECT_EQ(t_run.awaitLine("down "), "sb");
    int t_steps = 0;
    double t_last = -1;
    while (t_steps < 4)
    {
        std::optional<std::string> t_step = t_run.awaitLine("lineinc ");
        if (!t_step.has_value())
            break;
        double t_value = std::atof(t_step->c_str());
        EXPECT_GT(t_value, t_last);
        t_last = t_value;
        t_steps++;
    }
    xdotool("mouseup 1");
    EXPECT_EQ(t_steps, 4);
}

// The thumb's centre against a point of the track below it, in window
// coordinates.
TEST_F(GroupProgram, TheThumbStandsOutFromTheTrackThemedAndNot)
{
    struct Case
    {
        const char *look;
        // The thumb's own colour when the scrollbar paints it; the theme's
        // is its own.
        const char *thumb;
    } const kCases[] = {{"Windows 95", "srgb(255,0,0)"}, {"Appearance Manager", nullptr}};
    for (const Case &t_case : kCases)
    {
        ScratchFolder t_folder;
        std::string t_file = MakeStack(t_folder.path, kSetup, Script(t_case.look));
        DesktopRun t_run(t_file);
        std::optional<std::string> t_window = t_run.awaitLine("window ");
        ASSERT_TRUE(t_window.has_value());
        std::string t_thumb, t_track;
        do
        {
            t_thumb = Pixel(*t_window, 370, 70);
            t_track = Pixel(*t_window, 370, 170);
        } while ((t_thumb.empty() || t_thumb == t_track ||
                  (t_case.thumb != nullptr && t_thumb != t_case.thumb)) &&
                 t_run.timeLeft());
        EXPECT_FALSE(t_thumb.empty()) << t_case.look;
        EXPECT_NE(t_thumb, t_track) << t_case.look;
        if (t_case.thumb != nullptr)
        {
            EXPECT_EQ(t_thumb, t_case.thumb) << t_case.look;
        }
        else
        {
            // The theme's thumb, not the scrollbar's own red one.
            EXPECT_NE(t_thumb, "srgb(255,0,0)") << t_case.look;
        }
    }
}

}  // namespace
