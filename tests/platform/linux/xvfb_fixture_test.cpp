// The private X server every desktop test runs against: it answers on the
// display it names, with the depth asked for, and is gone after.

#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

// What xdpyinfo prints about the display, and whether it could reach it.
struct DisplayInfo
{
    bool reached;
    std::string text;
};

DisplayInfo QueryDisplay(const std::string &display)
{
    std::string t_command = "xdpyinfo -display " + display + " 2>/dev/null";
    FILE *t_pipe = popen(t_command.c_str(), "r");
    DisplayInfo t_info = {false, {}};
    if (t_pipe == nullptr)
        return t_info;
    char t_buffer[4096];
    size_t t_count;
    while ((t_count = fread(t_buffer, 1, sizeof t_buffer, t_pipe)) > 0)
        t_info.text.append(t_buffer, t_count);
    int t_status = pclose(t_pipe);
    t_info.reached = WIFEXITED(t_status) && WEXITSTATUS(t_status) == 0;
    return t_info;
}

TEST(XvfbFixture, ServesTheDepthAskedForOnTheDisplayItSetsAndStopsAfter)
{
    struct Case
    {
        int depth;
        const char *root_depth;
    } const t_cases[] = {{24, "depth of root window:    24 planes"}, {16, "depth of root window:    16 planes"}};
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.depth);
        const char *t_before = std::getenv("DISPLAY");
        std::string t_before_text = t_before != nullptr ? t_before : "(none)";
        std::string t_display;
        pid_t t_pid = -1;
        {
            testsupport::XvfbServer t_server(t_case.depth, 640, 480);
            ASSERT_TRUE(t_server.running()) << t_server.error();
            t_display = t_server.display();
            t_pid = t_server.pid();
            ASSERT_NE(std::getenv("DISPLAY"), nullptr);
            EXPECT_EQ(std::string(std::getenv("DISPLAY")), t_display);

            DisplayInfo t_info = QueryDisplay(t_display);
            ASSERT_TRUE(t_info.reached);
            EXPECT_NE(t_info.text.find(t_case.root_depth), std::string::npos) << t_info.text;
            EXPECT_NE(t_info.text.find("dimensions:    640x480 pixels"), std::string::npos) << t_info.text;
        }
        const char *t_after = std::getenv("DISPLAY");
        EXPECT_EQ(t_after != nullptr ? std::string(t_after) : "(none)", t_before_text);
        // The display number may already serve a parallel test; the server
        // itself must be gone (reaped, so no such process).
        EXPECT_EQ(kill(t_pid, 0), -1);
        EXPECT_EQ(errno, ESRCH);
    }
}

TEST(XvfbFixture, TwoServersAtOnceTakeDifferentDisplays)
{
    testsupport::XvfbServer t_first;
    testsupport::XvfbServer t_second;
    ASSERT_TRUE(t_first.running()) << t_first.error();
    ASSERT_TRUE(t_second.running()) << t_second.error();
    EXPECT_NE(t_first.display(), t_second.display());
    EXPECT_TRUE(QueryDisplay(t_first.display()).reached);
    EXPECT_TRUE(QueryDisplay(t_second.display()).reached);
}

}  // namespace
