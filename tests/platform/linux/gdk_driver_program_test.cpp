// The program with its desktop driver: without -u it opens the X display
// (or says why it cannot), and scripts see the screen, working area and
// bell of the display it opened.

#include "tests/support/script-run-support.h"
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

TEST(GdkDriverProgram, OpensEveryVisualClassOfAnEightBitServerById)
{
    testsupport::XvfbServer t_server(8, 320, 240);
    ASSERT_TRUE(t_server.running()) << t_server.error();
    // xdpyinfo lists each visual's id with its class on the next line.
    std::string t_list = CommandOutput("xdpyinfo -display " + t_server.display() +
                                       " | awk '/visual id:/ {id=$3} /class:/ {print $2, id}'");
    for (const char *t_class : {"PseudoColor", "GrayScale", "DirectColor", "StaticColor", "TrueColor"})
    {
        SCOPED_TRACE(t_class);
        size_t t_at = t_list.find(std::string(t_class) + " 0x");
        ASSERT_NE(t_at, std::string::npos) << t_list;
        unsigned long t_id = std::stoul(t_list.substr(t_at + std::string(t_class).size() + 1), nullptr, 16);
        Outcome t_outcome = RunOnDesktop("  write the screenType & return to stdout\n  quit 0\n",
                                         {"-visualid", std::to_string(t_id)});
        EXPECT_EQ(t_outcome.error, "");
        EXPECT_EQ(t_outcome.status, 0);
        EXPECT_EQ(t_outcome.out, std::string(t_class) + "\n");
    }
}

TEST(GdkDriverProgram, WindowBoundingRectKeepsDocumentWindowsInside)
{
    testsupport::XvfbServer t_server(24, 800, 600);
    ASSERT_TRUE(t_server.running()) << t_server.error();
    // A stack saved across the bottom left of the rectangle a script sets.
    ScratchFolder t_folder;
    std::string t_file = t_folder.path + "/moved.kwx";
    Outcome t_made = RunScriptIn(t_folder.path, "script \"maker\"\n" +
                                                    StartUp("  create stack \"Moved\"\n"
                                                            "  set the rect of stack \"Moved\" to 20,460,220,560\n"
                                                            "  save stack \"Moved\" as \"" + t_file + "\"\n"
                                                            "  quit 0\n"),
                                 nullptr, "maker.kwxs");
    ASSERT_EQ(t_made.error, "");
    // The screen at first, then the script's rectangle, moving the window
    // (never sizing it) inside.
    Outcome t_outcome = RunOnDesktop("  write the windowBoundingRect & return to stdout\n"
                                     "  set the windowBoundingRect to 100,100,700,500\n"
                                     "  go stack \"" + t_file + "\"\n"
                                     "  write the rect of stack \"Moved\" & return to stdout\n"
                                     "  quit 0\n");
    EXPECT_EQ(t_outcome.error, "");
    EXPECT_EQ(t_outcome.out, "0,0,800,600\n100,400,300,500\n");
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
