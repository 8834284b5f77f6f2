// The program with its desktop driver: without -u it opens the X display
// (or says why it cannot), and scripts see the screen, working area and
// bell of the display it opened.

#include "tests/platform/linux/script-run-support.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{

using script_run::CommandOutput;
using script_run::Outcome;
using script_run::ProgramPath;
using script_run::RunScriptIn;
using script_run::ScratchFolder;
using script_run::StartUp;

// Runs a script-only stack without -u, on the display the environment names.
// (A plain command-line script would give way to the windowless driver.)
Outcome RunOnDesktop(const std::string &body, const std::vector<std::string> &options = {})
{
    ScratchFolder t_folder;
    return RunScriptIn(t_folder.path, "script \"Main\"\n" + StartUp(body), nullptr, "main.kwxs", options);
}

TEST(GdkDriverProgram, WithoutServerSaysItCannotOpenTheDisplay)
{
    // No server answers on this display number.
    Outcome t_outcome = RunOnDesktop("  quit 0\n", {"-display", ":7707"});
    EXPECT_FALSE(t_outcome.timed_out);
    EXPECT_EQ(t_outcome.status, 255);
    EXPECT_EQ(t_outcome.error,
              ProgramPath() + ": Can't open display :7707\nStartup error - can't open display\n");
}

TEST(GdkDriverProgram, OpensTheDisplayAtEveryDepth)
{
    for (int t_depth : {24, 16, 8})
    {
        SCOPED_TRACE(t_depth);
        testsupport::XvfbServer t_server(t_depth, 800, 600);
        ASSERT_TRUE(t_server.running()) << t_server.error();
        Outcome t_outcome = RunOnDesktop("  write the screenDepth & \",\" & the screenRect & return to stdout\n  quit 0\n");
        EXPECT_EQ(t_outcome.error, "");
        EXPECT_EQ(t_outcome.status, 0);
        EXPECT_EQ(t_outcome.out, std::to_string(t_depth) + ",0,0,800,600\n");
    }
}

TEST(GdkDriverProgram, WorkingAreaComesFromTheWindowManagersProperty)
{
    testsupport::XvfbServer t_server(24, 800, 600);
    ASSERT_TRUE(t_server.running()) << t_server.error();
    struct Case
    {
        const char *property;
        const char *working;
    } const t_cases[] = {
        // A panel of 20 pixels above and 40 below.
        {"0,20,800,540", "0,20,800,560"},
        // Reaching beyond the screen: only the overlap counts.
        {"100,0,900,600", "100,0,800,600"},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.property);
        std::string t_set = "xprop -display " + t_server.display() +
                            " -root -f _NET_WORKAREA 32c -set _NET_WORKAREA " + t_case.property +
                            " && echo set";
        ASSERT_EQ(CommandOutput(t_set), "set\n");
        Outcome t_outcome = RunOnDesktop("  write the working screenRect & return to stdout\n  quit 0\n");
        EXPECT_EQ(t_outcome.error, "");
        EXPECT_EQ(t_outcome.out, std::string(t_case.working) + "\n");
    }
}

TEST(GdkDriverProgram, BellLoudnessIsLimitedToOneHundredPercent)
{
    testsupport::XvfbServer t_server(24, 640, 480);
    ASSERT_TRUE(t_server.running()) << t_server.error();
    Outcome t_outcome = RunOnDesktop("  set the beepLoudness to 150\n  write the beepLoudness & return to stdout\n  quit 0\n");
    EXPECT_EQ(t_outcome.error, "");
    EXPECT_EQ(t_outcome.out, "100\n");
    std::string t_settings = CommandOutput("xset -display " + t_server.display() + " q");
    EXPECT_NE(t_settings.find("bell percent:  100"), std::string::npos) << t_settings;
}

}  // namespace
