// A field's own scrollbar under a real pointer: the program opens a stack
// on a private X server, xdotool presses on the field's vertical scrollbar,
// and the stack's script prints each "scrollbarDrag" with the field's
// vScroll.

#include "tests/support/desktop-run-support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace
{

using desktop_run::DesktopRun;
using desktop_run::MakeStack;

// The window lies at (100, 100) of the screen; the field covers (120, 120)-
// (320, 220) there, its scrollbar the 20 pixels along its right edge.
const char kSetup[] = "  set the rect of stack \"Quiz\" to 100,100,400,300\n"
                      "  set the defaultStack to \"Quiz\"\n"
                      "  create field \"Long\"\n"
                      "  set the rect of field \"Long\" to 20,20,220,120\n"
                      "  set the vScrollbar of field \"Long\" to true\n"
                      "  repeat with i = 1 to 60\n"
                      "    put \"line\" && i & return after t\n"
                      "  end repeat\n"
                      "  put t into field \"Long\"\n";

const char kScript[] = "on openStack\n"
                       "  write \"window \" & the windowId of this stack & return to stdout\n"
                       "end openStack\n"
                       "on scrollbarDrag pValue\n"
                       "  write \"drag \" & pValue && the vScroll of field \"Long\" & return to stdout\n"
                       "end scrollbarDrag\n";

using FieldScrollbarProgram = desktop_run::ProgramTest;

// "N M" from a drag line: the message's value and the field's vScroll.
std::pair<int, int> Values(const std::string &rest)
{
    return {std::atoi(rest.c_str()), std::atoi(rest.c_str() + rest.find(' ') + 1)};
}

TEST_F(FieldScrollbarProgram, PressesAndDragsOnTheScrollbarScrollTheText)
{
    std::string t_file = MakeStack(m_folder.path, kSetup, kScript);
    DesktopRun t_run(t_file);
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");

    // A click on the track below the thumb: a page down.
    xdotool("mousemove 310 205 click 1");
    std::optional<std::string> t_page = t_run.awaitLine("drag ");
    ASSERT_TRUE(t_page.has_value()) << testing::PrintToString(t_run.lines());
    auto [t_page_value, t_page_scroll] = Values(*t_page);
    EXPECT_GT(t_page_value, 0);
    EXPECT_EQ(t_page_scroll, t_page_value);

    // The middle button drags the thumb to the pointer, near the end, and
    // back up with it.
    xdotool("mousemove 310 210");
    xdotool("mousedown 2");
    std::optional<std::string> t_down = t_run.awaitLine("drag ");
    ASSERT_TRUE(t_down.has_value()) << testing::PrintToString(t_run.lines());
    auto [t_down_value, t_down_scroll] = Values(*t_down);
    EXPECT_GT(t_down_value, t_page_value);
    EXPECT_EQ(t_down_scroll, t_down_value);
    xdotool("mousemove 310 150");
    std::optional<std::string> t_up = t_run.awaitLine("drag ");
    ASSERT_TRUE(t_up.has_value()) << testing::PrintToString(t_run.lines());
    auto [t_up_value, t_up_scroll] = Values(*t_up);
    EXPECT_LT(t_up_value, t_down_value);
    EXPECT_EQ(t_up_scroll, t_up_value);
    xdotool("mouseup 2");
}

}  // namespace
