// A handler that moves an object is seen moving while it still runs: the
// window is brought up to date after each statement, not only when the
// handler ends or waits. The handler below says where it moved the box and
// then spins on a file the test makes, so the window is looked at while the
// handler is still running.

#include "tests/support/desktop-run-support.h"
#include "tests/support/script-run-support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace
{

using desktop_run::DesktopRun;
using desktop_run::MakeStack;
using desktop_run::PixelOf;

class HandlerRedrawProgram : public desktop_run::ProgramTest
{
};

TEST_F(HandlerRedrawProgram, AMovedObjectShowsBeforeTheHandlerEnds)
{
    const std::string kRed = "srgb(255,0,0)", kWhite = "srgb(255,255,255)";
    struct Case
    {
        const char *what;
        const char *before;
        const char *after;
    } const kCases[] = {
        {"plain moves", "", ""},
        {"each move inside lock screen", "    lock screen\n", "    unlock screen\n"},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.what);
        std::string t_go = m_folder.path + "/go";
        std::string t_file =
            MakeStack(m_folder.path,
                      "  set the rect of stack \"Quiz\" to 100,100,500,300\n"
                      "  set the defaultStack to \"Quiz\"\n"
                      "  set the backColor of card 1 to \"255,255,255\"\n"
                      "  create graphic \"box\"\n"
                      "  set the style of graphic \"box\" to \"rectangle\"\n"
                      "  set the lineSize of graphic \"box\" to 0\n"
                      "  set the backColor of graphic \"box\" to \"255,0,0\"\n"
                      "  set the filled of graphic \"box\" to true\n"
                      "  set the rect of graphic \"box\" to 20,80,60,120\n",
                      std::string(desktop_run::kAnnounce) +
                          "on mouseUp\n"
                          "  repeat with i = 1 to 2\n" +
                          t_case.before + "    set the loc of graphic \"box\" to (40 + 100 * i) & \",100\"\n" +
                          t_case.after +
                          "    write \"moved \" & i & return to stdout\n"
                          "    repeat until there is a file (\"" + t_go + "\" & i)\n"
                          "      get i\n"
                          "    end repeat\n"
                          "  end repeat\n"
                          "  write \"done\" & return to stdout\n"
                          "end mouseUp\n");
        DesktopRun t_run(t_file);
        std::string t_window = t_run.awaitLine("window ").value_or("");
        ASSERT_NE(t_window, "");
        ASSERT_EQ(PixelOf(t_run, m_server.display(), t_window, 40, 100, kRed), kRed);
        // A click on the card, right of the box, starts the handler.
        xdotool("mousemove 450 150 click 1");
        for (int i = 1; i <= 2; i++)
        {
            ASSERT_EQ(t_run.awaitLine("moved "), std::to_string(i));
            int t_x = 40 + 100 * i;
            EXPECT_EQ(PixelOf(t_run, m_server.display(), t_window, t_x, 100, kRed), kRed) << "move " << i;
            EXPECT_EQ(PixelOf(t_run, m_server.display(), t_window, t_x - 100, 100, kWhite), kWhite) << "move " << i;
            std::ofstream(t_go + std::to_string(i)) << "go\n";
        }
        EXPECT_EQ(t_run.awaitLine("done"), "");
        std::remove((t_go + "1").c_str());
        std::remove((t_go + "2").c_str());
    }
}

}  // namespace
