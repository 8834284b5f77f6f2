#include "engine/runtime/startup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace
{

std::string ReadAll(const std::filesystem::path &path)
{
    std::ifstream t_in(path);
    if (!t_in)
        return "<missing>";
    std::stringstream t_text;
    t_text << t_in.rdbuf();
    return t_text.str();
}

TEST(StartupFailureBox, MessageAndCommand)
{
    char t_message[256];
    char t_command[1024];
    TQStartupFailureBoxFormat("pangocairo", "libpangocairo-1.0.so.0", t_message, sizeof t_message, t_command,
                              sizeof t_command);
    EXPECT_STREQ(t_message, "Failed to load library 'pangocairo' (tried libpangocairo-1.0.so.0)");
    EXPECT_STREQ(t_command,
                 "TITLE=\"Kestrix startup error\" TEXT=\"Failed to load library 'pangocairo' (tried "
                 "libpangocairo-1.0.so.0)\" /bin/sh -c 'zenity --error --title \"$TITLE\" --text \"$TEXT\" "
                 "2>/dev/null 1>/dev/null || echo \"wm state . withdrawn ; tk_messageBox -icon error -message "
                 "\\\"$TEXT\\\" -title \\\"$TITLE\\\" -type ok ; exit \" | wish || xmessage -center -buttons OK "
                 "-default OK \"$TITLE:\" \"$TEXT\"' &");
}

TEST(StartupFailureBox, LongNamesAreCut)
{
    std::string t_long(100000, 'x');
    char t_message[64];
    char t_command[128];
    TQStartupFailureBoxFormat(t_long.c_str(), "y", t_message, sizeof t_message, t_command, sizeof t_command);
    EXPECT_EQ(std::string(t_message), "Failed to load library '" + std::string(63 - 24, 'x'));
    EXPECT_EQ(std::string(t_command).size(), 127u);
}

// Runs the box's command in the foreground with stand-in tools first on the
// path, each recording how it was called.
class FailureBoxTools : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char t_template[] = "/tmp/boxtest-XXXXXX";
        ASSERT_NE(mkdtemp(t_template), nullptr);
        m_dir = t_template;
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // A tool that records its arguments and standard input, then exits.
    void Tool(const char *name, int status)
    {
        std::ofstream t_out(m_dir / name);
        t_out << "#!/bin/sh\nprintf '%s|' \"$@\" > \"" << (m_dir / name).string() << ".args\"\ncat > \""
              << (m_dir / name).string() << ".in\"\nexit " << status << "\n";
        t_out.close();
        std::filesystem::permissions(m_dir / name, std::filesystem::perms::owner_all);
    }

    void Run()
    {
        char t_message[1024];
        char t_command[4096];
        TQStartupFailureBoxFormat("glib", "libglib-2.0.so.0", t_message, sizeof t_message, t_command,
                                  sizeof t_command);
        std::string t_foreground(t_command);
        ASSERT_EQ(t_foreground.substr(t_foreground.size() - 2), " &");
        t_foreground.resize(t_foreground.size() - 2);
        std::string t_line = "PATH='" + m_dir.string() + ":/usr/bin:/bin' " + t_foreground + " </dev/null";
        ASSERT_EQ(std::system(t_line.c_str()), 0);
    }

    std::string Args(const char *name) { return ReadAll(m_dir / (std::string(name) + ".args")); }
    std::string Input(const char *name) { return ReadAll(m_dir / (std::string(name) + ".in")); }

    std::filesystem::path m_dir;
};

TEST_F(FailureBoxTools, ZenityShowsItAlone)
{
    Tool("zenity", 0);
    Tool("wish", 0);
    Tool("xmessage", 0);
    Run();
    EXPECT_EQ(Args("zenity"),
              "--error|--title|Kestrix startup error|--text|Failed to load library 'glib' (tried libglib-2.0.so.0)|");
    EXPECT_EQ(Args("wish"), "<missing>");
    EXPECT_EQ(Args("xmessage"), "<missing>");
}

TEST_F(FailureBoxTools, EachToolFallsBackToTheNext)
{
    Tool("zenity", 127);
    Tool("wish", 0);
    Tool("xmessage", 0);
    Run();
    EXPECT_EQ(Input("wish"), "wm state . withdrawn ; tk_messageBox -icon error -message \"Failed to load library "
                             "'glib' (tried libglib-2.0.so.0)\" -title \"Kestrix startup error\" -type ok ; exit \n");
    EXPECT_EQ(Args("xmessage"), "<missing>");

    Tool("wish", 127);
    Run();
    EXPECT_EQ(Args("xmessage"), "-center|-buttons|OK|-default|OK|Kestrix startup error:|Failed to load library "
                                "'glib' (tried libglib-2.0.so.0)|");
}

}  // namespace
