// The shell without a usable shell program, and launch url handing the URL to
// the desktop's opener as one argument: whole runs of the program.

#include "tests/support/script-run-support.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

using script_run::Outcome;
using script_run::RunScriptIn;
using script_run::ScratchFolder;
using script_run::StartUp;

// An empty shellCommand is error 539 with the hint "no shell". A program that
// cannot be executed is still a shell that ran: its child ends at once with
// status 255, which becomes the result, and there is no output.
TEST(FilesMoreScript, ShellWithoutAShellProgram)
{
    ScratchFolder t_folder;
    ASSERT_FALSE(t_folder.path.empty());
    const std::string t_body =
        "set the shellCommand to empty\n"
        "try\n"
        "  get shell(\"echo no\")\n"
        "  put \"ran\"\n"
        "catch tError\n"
        "  put item 1 of line 1 of tError & \"|\" & (tError contains \"no shell\")\n"
        "end try\n"
        "set the shellCommand to \"" + t_folder.path + "/no-such-shell\"\n"
        "put \"[\" & shell(\"echo no\") & \"]\" & the result\n"
        "set the shellCommand to \"/bin/sh\"\n"
        "put shell(\"echo yes\")\n"
        "quit 0\n";
    Outcome t_outcome = RunScriptIn(t_folder.path, StartUp(t_body));
    EXPECT_EQ(t_outcome.out, "539|true\n[]255\nyes\n") << t_outcome.error;
    EXPECT_EQ(t_outcome.status, 0);
}

// A child that ignores TERM: usr1 reaches it without touching its pipes or
// waiting; a signal name kill does not know sends TERM, which closes the
// pipes, waits about two seconds and then gives the child up. The process
// tests follow the table throughout.
TEST(FilesMoreScript, KillSignalsAndAChildThatWillNotDie)
{
    ScratchFolder t_folder;
    ASSERT_FALSE(t_folder.path.empty());
    const std::string t_child = t_folder.path + "/stubborn";
    std::ofstream(t_child) << "#!/bin/sh\ntrap '' TERM\ntrap 'echo usr1' USR1\necho ready\n"
                              "while :; do sleep 0.05; done\n";
    ASSERT_EQ(chmod(t_child.c_str(), 0755), 0);
    const std::string t_body =
        "put \"" + t_child + "\" into p\n"
        "put (there is a process p) & (there is not a process p)\n"
        "open process p for read\n"
        "put (there is a process p) & (there is not a process p)\n"
        "read from process p until return in 10 seconds\n"
        "put it & the result\n"
        "put the openProcessIds into tPid\n"
        "kill \"usr1\" process p\n"
        "read from process p until return in 10 seconds\n"
        "put it & the result\n"
        "kill \"nonsense\" process p\n"
        "put the result & \"|\" & (there is a process p) & \"|\" & the openProcesses\n"
        "kill \"-9\" process tPid\n"
        "put \"pid \" & tPid\n"
        "quit 0\n";
    Outcome t_outcome = RunScriptIn(t_folder.path, StartUp(t_body));
    EXPECT_EQ(t_outcome.status, 0);
    const std::string t_expected = "falsetrue\ntruefalse\nready\nusr1\nprocess didn't die|false|\npid ";
    ASSERT_EQ(t_outcome.out.substr(0, t_expected.size()), t_expected) << t_outcome.out << t_outcome.error;

    // kill "-9" of the pid, no longer in the table, ended the child.
    pid_t t_pid = pid_t(atoi(t_outcome.out.c_str() + t_expected.size()));
    ASSERT_GT(t_pid, 0);
    bool t_gone = false;
    for (int i = 0; i < 500 && !t_gone; i++)
    {
        std::ifstream t_stat("/proc/" + std::to_string(t_pid) + "/stat");
        std::string t_line;
        std::getline(t_stat, t_line);
        size_t t_paren = t_line.rfind(')');
        t_gone = !t_stat || t_paren == std::string::npos || t_line.compare(t_paren, 3, ") Z") == 0;
        if (!t_gone)
            usleep(10000);
    }
    EXPECT_TRUE(t_gone);
    if (!t_gone)
        kill(t_pid, SIGKILL);
}

// launch DOCUMENT with PROGRAM starts the program without pipes, the document
// its one argument; while it runs a second launch is refused.
TEST(FilesMoreScript, LaunchApplicationWithADocument)
{
    ScratchFolder t_folder;
    ASSERT_FALSE(t_folder.path.empty());
    const std::string t_app = t_folder.path + "/app";
    const std::string t_record = t_folder.path + "/args";
    const std::string t_go = t_folder.path + "/go";
    std::ofstream(t_app) << "#!/bin/sh\n{ echo \"$#\"; printf '%s\\n' \"$1\"; } > '" << t_record << ".part'\n"
                         << "mv '" << t_record << ".part' '" << t_record << "'\n"
                         << "i=0\nwhile [ ! -e '" << t_go << "' ] && [ $i -lt 250 ]; do sleep 0.1; i=$((i+1)); done\n";
    ASSERT_EQ(chmod(t_app.c_str(), 0755), 0);
    const std::string t_body =
        "put \"" + t_app + "\" into tApp\n"
        "launch \"a doc; $(x)\" with tApp\n"
        "put \"[\" & the result & \"]\" & (there is a process tApp)\n"
        "launch \"other\" with tApp\n"
        "put the result\n"
        "repeat with i = 1 to 2000\n"
        "  if there is a file \"" + t_record + "\" then exit repeat\n"
        "  wait 10 milliseconds\n"
        "end repeat\n"
        "put url (\"file:" + t_record + "\")\n"
        "put empty into url (\"file:" + t_go + "\")\n"
        "quit 0\n";
    Outcome t_outcome = RunScriptIn(t_folder.path, StartUp(t_body));
    EXPECT_EQ(t_outcome.out, "[]true\nprocess is already open\n1\na doc; $(x)\n") << t_outcome.error;
    EXPECT_EQ(t_outcome.status, 0);
}

// A child that closed its input: the write fails and says so.
TEST(FilesMoreScript, WriteToAProcessThatClosedItsInput)
{
    ScratchFolder t_folder;
    ASSERT_FALSE(t_folder.path.empty());
    const std::string t_body =
        "put \"sh -c \" & quote & \"exec 0<&-; echo ready; sleep 20\" & quote into p\n"
        "open process p for update\n"
        "read from process p until return in 10 seconds\n"
        "put it & the result\n"
        "write \"x\" & return to process p\n"
        "put the result\n"
        "kill 9 process p\n"
        "put the result & \"|\" & the openProcesses\n"
        "quit 0\n";
    Outcome t_outcome = RunScriptIn(t_folder.path, StartUp(t_body));
    EXPECT_EQ(t_outcome.out, "ready\nerror writing to process\nerror writing to process|\n") << t_outcome.error;
    EXPECT_EQ(t_outcome.status, 0);
}

// A PATH holding only a fake xdg-open that writes its arguments, one a line,
// and their count to a file.
class FakeOpener : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_folder.path.empty());
        m_bin = m_folder.path + "/bin";
        m_record = m_folder.path + "/opened";
        ASSERT_EQ(mkdir(m_bin.c_str(), 0755), 0);
        std::string t_opener = m_bin + "/xdg-open";
        std::ofstream(t_opener) << "#!/bin/sh\n"
                                   "{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '"
                                << m_record << ".part'\nmv '" << m_record << ".part' '" << m_record << "'\n";
        ASSERT_EQ(chmod(t_opener.c_str(), 0755), 0);
        const char *t_path = getenv("PATH");
        m_old_path = t_path != nullptr ? t_path : "";
        // The opener's own shell lines need /bin for mv.
        setenv("PATH", (m_bin + ":/bin:/usr/bin").c_str(), 1);
    }
    void TearDown() override { setenv("PATH", m_old_path.c_str(), 1); }

    ScratchFolder m_folder;
    std::string m_bin;
    std::string m_record;
    std::string m_old_path;
};

// launch url goes straight to the opener (no message, no UI needed): shell
// text in the URL stays one argument, never run. A file URL, whatever the
// case of its scheme, is passed as it is; another URL has its quote and
// space percent-encoded.
TEST_F(FakeOpener, LaunchUrlGivesTheOpenerOneArgument)
{
    const std::string t_wait = "repeat with i = 1 to 2000\n"
                               "  if there is a file \"" + m_record + "\" then exit repeat\n"
                               "  wait 10 milliseconds\n"
                               "end repeat\n"
                               "put url (\"file:" + m_record + "\")\n"
                               "delete file \"" + m_record + "\"\n";
    const std::string t_body = "launch url \"file:/tmp/$(x);'\" & quote\n"
                               "put \"[\" & the result & \"]\"\n" +
                               t_wait +
                               "launch url \"http://example.invalid/$(x);'\" & quote & \" a\"\n" + t_wait +
                               "launch url \"FILE:/tmp/a b\"\n" + t_wait + "quit 0\n";
    Outcome t_outcome = RunScriptIn(m_folder.path, StartUp(t_body));
    EXPECT_EQ(t_outcome.out, "[]\n1\nfile:/tmp/$(x);'\"\n1\nhttp://example.invalid/$(x);'%22%20a\n1\nFILE:/tmp/a b\n")
        << t_outcome.error;
    EXPECT_EQ(t_outcome.status, 0);
}

// Without any opener on the PATH the launch says so.
TEST_F(FakeOpener, LaunchUrlWithoutAnOpenerIsNotSupported)
{
    ASSERT_EQ(unlink((m_bin + "/xdg-open").c_str()), 0);
    setenv("PATH", m_bin.c_str(), 1);
    Outcome t_outcome =
        RunScriptIn(m_folder.path, StartUp("launch url \"http://example.invalid/\"\nput the result\nquit 0\n"));
    EXPECT_EQ(t_outcome.out, "not supported\n") << t_outcome.error;
}

}  // namespace
