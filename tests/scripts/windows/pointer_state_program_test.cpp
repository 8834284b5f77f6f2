// The pointer's buttons as a script sees them in a real window on a private
// X server, pressed and released by xdotool: a handler waiting for the
// release inside its "mouseDown" sees it, for the left and the right button.

#include "tests/support/desktop-run-support.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using desktop_run::DesktopRun;
using desktop_run::kAnnounce;
using desktop_run::MakeStack;

class PointerStateProgram : public desktop_run::ProgramTest
{
};

TEST_F(PointerStateProgram, AWaitForTheReleaseInsideMouseDownEndsWithIt)
{
    std::string t_file =
        MakeStack(m_folder.path, "  set the rect of stack \"Quiz\" to 100,100,400,300\n",
                  kAnnounce + desktop_run::kFirstMoveHandler +
                      "on mouseDown b\n"
                      "  write \"down \" & b && mouse(b) & return to stdout\n"
                      "  wait until mouse(b) is up\n"
                      "  write \"released \" & b && mouse(b) && the mouseLoc & return to stdout\n"
                      "end mouseDown\n");
    DesktopRun t_run(t_file);
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");
    xdotool("mousemove 150 150");
    ASSERT_EQ(t_run.awaitLine("moved "), "50,50");
    // Each press far from the one before: no double clicks.
    const struct
    {
        const char *button;
        int x;
    } t_presses[] = {{"1", 150}, {"3", 200}, {"1", 250}};
    for (const auto &t_press : t_presses)
    {
        SCOPED_TRACE(t_press.button);
        std::string t_x = std::to_string(t_press.x);
        xdotool("mousemove " + t_x + " 150 mousedown " + t_press.button);
        EXPECT_EQ(t_run.awaitLine("down "), std::string(t_press.button) + " down");
        // Moved while held: the release ends the wait where it happened.
        xdotool("mousemove " + std::to_string(t_press.x + 20) + " 160 mouseup " + t_press.button);
        EXPECT_EQ(t_run.awaitLine("released "),
                  std::string(t_press.button) + " up " + std::to_string(t_press.x - 80) + ",60");
    }
}

}  // namespace
