// Documents and URLs opened through GNOME when the desktop has its libraries:
// the stand-ins built for the tests record what they were asked to show.
// Without them the desktop's opener is looked for instead.

#include "tests/support/desktop-run-support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace
{

using desktop_run::DesktopRun;
using desktop_run::MakeStack;

std::string ReadFile(const std::string &path)
{
    std::ifstream t_file(path);
    std::stringstream t_text;
    t_text << t_file.rdbuf();
    return t_text.str();
}

class GnomeLaunchProgram : public desktop_run::ProgramTest
{
protected:
    void SetUp() override
    {
        desktop_run::ProgramTest::SetUp();
        m_log = m_folder.path + "/gnome.log";
        setenv("RUNVANE_TEST_GNOME_LOG", m_log.c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("RUNVANE_TEST_GNOME_LOG");
        unsetenv("RUNVANE_TEST_GNOME_VFS_OFF");
        unsetenv("LD_LIBRARY_PATH");
    }
    // The stack runs the launches once its window is open, writing the
    // result after each, then "done".
    std::string Launching(const std::string &launches)
    {
        return MakeStack(m_folder.path, "",
                         "on openStack\n" + launches + "  write \"done\" & return to stdout\nend openStack\n");
    }
    static std::string Launch(const std::string &command)
    {
        // Writing sets the result of its own.
        return "  " + command + "\n  put the result into tResult\n"
               "  write \"result [\" & tResult & \"]\" & return to stdout\n";
    }
    std::string m_log;
};

TEST_F(GnomeLaunchProgram, UrlsAndDocumentsGoToGnome)
{
    setenv("LD_LIBRARY_PATH", RUNVANE_TEST_GNOME_FOLDER, 1);
    const std::string t_notes = m_folder.path + "/notes.txt";
    std::string t_file = Launching(Launch("launch url \"http://example.invalid/page\"") +
                                   Launch("launch url \"http://refuse.invalid/\"") +
                                   Launch("launch document \"" + t_notes + "\"") +
                                   Launch("launch document \"" + m_folder.path + "/plan.none\""));
    DesktopRun t_run(t_file);
    EXPECT_EQ(t_run.awaitLine("result "), "[]");
    EXPECT_EQ(t_run.awaitLine("result "), "[There was an error showing the URL]");
    EXPECT_EQ(t_run.awaitLine("result "), "[]");
    // A document without an application is left alone, quietly.
    EXPECT_EQ(t_run.awaitLine("result "), "[]");
    ASSERT_TRUE(t_run.awaitLine("done").has_value());
    EXPECT_EQ(ReadFile(m_log), "url http://example.invalid/page\nlaunch text/plain " + t_notes + "\n");
}

TEST_F(GnomeLaunchProgram, DocumentsNeedAnInitialisedVfs)
{
    setenv("LD_LIBRARY_PATH", RUNVANE_TEST_GNOME_FOLDER, 1);
    setenv("RUNVANE_TEST_GNOME_VFS_OFF", "1", 1);
    std::string t_file = Launching(Launch("launch document \"" + m_folder.path + "/notes.txt\""));
    DesktopRun t_run(t_file);
    EXPECT_EQ(t_run.awaitLine("result "), "[not supported]");
    ASSERT_TRUE(t_run.awaitLine("done").has_value());
    EXPECT_EQ(ReadFile(m_log), "");
}

// Without the libraries GNOME is never asked: with no opener on the PATH
// either, the launch says it is not supported.
TEST_F(GnomeLaunchProgram, WithoutTheLibrariesTheOpenerIsLookedFor)
{
    const std::string t_bin = m_folder.path + "/bin";
    ASSERT_EQ(mkdir(t_bin.c_str(), 0700), 0);
    std::string t_file = Launching(Launch("launch url \"http://example.invalid/page\"") +
                                   Launch("launch document \"" + m_folder.path + "/notes.txt\""));
    const char *t_saved = getenv("PATH");
    std::string t_path = t_saved != nullptr ? t_saved : "";
    setenv("PATH", t_bin.c_str(), 1);
    DesktopRun t_run(t_file);
    setenv("PATH", t_path.c_str(), 1);
    EXPECT_EQ(t_run.awaitLine("result "), "[not supported]");
    EXPECT_EQ(t_run.awaitLine("result "), "[not supported]");
    ASSERT_TRUE(t_run.awaitLine("done").has_value());
    EXPECT_EQ(ReadFile(m_log), "");
}

}  // namespace
