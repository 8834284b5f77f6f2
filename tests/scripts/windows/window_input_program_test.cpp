// Pointer input from a private X server reaching a stack's card script in
// the program: the pointer entering, the wheel as keys, double clicks.

#include "tests/support/desktop-run-support.h"
#include "tests/support/script-run-support.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using desktop_run::DesktopRun;
using desktop_run::MakeStack;
using script_run::CommandOutput;
using script_run::ScratchFolder;

// Every message the test looks for, written as one line "message params".
const char kReporter[] = "on openStack\n"
                         "  write \"window \" & the windowId of this stack & return to stdout\n"
                         "end openStack\n"
                         "on mouseEnter\n  write \"mouseEnter\" & return to stdout\nend mouseEnter\n"
                         "on rawKeyDown k\n  write \"rawKeyDown \" & k & return to stdout\nend rawKeyDown\n"
                         "on mouseDoubleDown b\n  write \"mouseDoubleDown \" & b & return to stdout\n"
                         "end mouseDoubleDown\n"
                         "on mouseDoubleUp b\n  write \"mouseDoubleUp \" & b & return to stdout\nend mouseDoubleUp\n";

class WindowInputProgram : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_server.running()) << m_server.error(); }

    void xdotool(const std::string &arguments)
    {
        (void)CommandOutput("xdotool " + arguments + " 2>&1");
    }

    testsupport::XvfbServer m_server{24, 1024, 768};
    ScratchFolder m_folder;
};

TEST_F(WindowInputProgram, EnterWheelAndDoubleClickReachTheCardScript)
{
    std::string t_file = MakeStack(m_folder.path, "  set the rect of stack \"Quiz\" to 100,100,300,200\n", kReporter);
    DesktopRun t_run(t_file);
    std::string t_window = t_run.awaitLine("window ").value_or("");
    ASSERT_NE(t_window, "");

    // The server starts with the pointer in the middle of the screen, off
    // the window.
    xdotool("mousemove 150 150");
    EXPECT_EQ(t_run.awaitLine("mouseEnter"), "");

    // Wheel up, down, left, right: the four scroll keys.
    struct Case
    {
        const char *button;
        const char *key;
    } const t_wheel[] = {{"4", "65309"}, {"5", "65308"}, {"6", "65311"}, {"7", "65310"}};
    for (const Case &t_case : t_wheel)
    {
        SCOPED_TRACE(t_case.button);
        xdotool(std::string("click ") + t_case.button);
        EXPECT_EQ(t_run.awaitLine("rawKeyDown "), t_case.key);
    }

    // Two clicks inside the double-click interval: the second press and
    // release are the double ones.
    xdotool("click --repeat 2 --delay 60 1");
    EXPECT_EQ(t_run.awaitLine("mouseDoubleDown "), "1");
    EXPECT_EQ(t_run.awaitLine("mouseDoubleUp "), "1");
    xdotool("click --repeat 2 --delay 60 3");
    EXPECT_EQ(t_run.awaitLine("mouseDoubleDown "), "3");
    EXPECT_EQ(t_run.awaitLine("mouseDoubleUp "), "3");
}

}  // namespace
