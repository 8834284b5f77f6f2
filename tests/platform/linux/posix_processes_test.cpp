// Child processes, the shell and the signal work, with real children.

#include "engine/runtime/file-handles.h"
#include "engine/exec/global-settings.h"
#include "engine/runtime/file-tables.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/pending-messages.h"
#include "engine/script/error-list.h"
#include "platform/linux/posix-processes.h"
#include "platform/linux/posix-system.h"
#include "tests/platform/linux/system-test-support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/resource.h>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

using namespace tq_sysif_test;

namespace
{

class PosixProcesses : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved_system = g_system_interface;
        g_system_interface = &m_system;
        m_saved_shell = g_shellcommand;
        g_shellcommand = TQValueRetain(TQSTR("/bin/sh"));
        TQPosixInstallSignalHandlers();
        char t_template[] = "/tmp/posix-processes-XXXXXX";
        ASSERT_NE(mkdtemp(t_template), nullptr);
        m_folder = t_template;
    }
    void TearDown() override
    {
        m_system.killAll();
        TQValueRelease(g_shellcommand);
        g_shellcommand = m_saved_shell;
        g_system_interface = m_saved_system;
        std::string t_command = "rm -rf '" + m_folder + "'";
        ASSERT_EQ(system(t_command.c_str()), 0);
    }

    // The newest entry of that name.
    TQFileTableEntry *Entry(const char *name)
    {
        uindex_t t_index;
        if (!TQFileTableFind(g_processes, g_process_count, TQNAME(name), t_index))
            return nullptr;
        return &g_processes[t_index];
    }

    // Everything the child writes until its output ends; driven by the
    // output, bounded by the tests' 30 seconds.
    std::string ReadToEnd(TQFileHandle *handle)
    {
        std::string t_text;
        int t_fd = fileno(static_cast<FILE *>(handle->getNativeHandle()));
        for (int t_round = 0; t_round < 3000; t_round++)
        {
            char t_buffer[4096];
            ssize_t t_count = read(t_fd, t_buffer, sizeof(t_buffer));
            if (t_count > 0)
                t_text.append(t_buffer, size_t(t_count));
            else if (t_count == 0)
                break;
            else
            {
                struct pollfd t_poll = {t_fd, POLLIN, 0};
                poll(&t_poll, 1, 10);
            }
        }
        return t_text;
    }

    static TQNameRef Name(const std::string &text)
    {
        TQNameRef t_name = nullptr;
        EXPECT_TRUE(TQNameCreateWithNativeChars(reinterpret_cast<const char_t *>(text.data()), uindex_t(text.size()), t_name));
        return t_name;
    }

    // Waits in the system interface's wait until the entry's child has been
    // reaped (pid 0).
    bool WaitForEnd(const char *name)
    {
        for (int t_round = 0; t_round < 600; t_round++)
        {
            TQFileTableEntry *t_entry = Entry(name);
            if (t_entry == nullptr || t_entry->pid == 0)
                return true;
            (void)m_system.waitForEvent(0.05, -1);
        }
        return false;
    }

    std::string Path(const char *leaf) const { return m_folder + "/" + leaf; }

    TQPosixSystemInterface m_system;
    std::string m_folder;

private:
    TQSystemInterface *m_saved_system = nullptr;
    TQStringRef m_saved_shell = nullptr;
};

TEST_F(PosixProcesses, ShellGivesOutputAndExitStatus)
{
    struct Case
    {
        const char *command;
        size_t size;
        std::string start;
        int32_t status;
    };
    const Case kCases[] = {
        {"echo hi; exit 3", 3, "hi\n", 3},
        {"true", 0, "", 0},
        {"echo to-error >&2", 9, "to-error\n", 0},
        // More than the first read's room: the buffer grows while reading.
        {"head -c 30000 /dev/zero | tr '\\0' x", 30000, "xxxx", 0},
        {"printf 'a\\nb'; exit 7", 3, "a\nb", 7},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.command);
        TQDataRef t_output = nullptr;
        int32_t t_status = -99;
        TQStringRef t_command = Str(t_case.command);
        ASSERT_TRUE(m_system.shell(t_command, t_output, t_status));
        TQValueRelease(t_command);
        std::string t_bytes(reinterpret_cast<const char *>(TQDataGetBytePtr(t_output)), TQDataGetLength(t_output));
        TQValueRelease(t_output);
        EXPECT_EQ(t_bytes.size(), t_case.size);
        EXPECT_EQ(t_bytes.substr(0, t_case.start.size()), t_case.start);
        EXPECT_EQ(t_status, t_case.status);
    }
    // No shell entry outlives its run once the table is reaped.
    TQProcessTableReap();
    EXPECT_EQ(Entry("shell"), nullptr);
}

TEST_F(PosixProcesses, ShellNeedsAShellCommand)
{
    TQValueRelease(g_shellcommand);
    g_shellcommand = TQValueRetain(kTQEmptyString);
    TQDataRef t_output = nullptr;
    int32_t t_status = 0;
    TQStringRef t_command = Str("echo hi");
    EXPECT_FALSE(m_system.shell(t_command, t_output, t_status));
    TQValueRelease(t_command);
}

// With no descriptor left for a pipe, the shell and a process start fail and
// the shell says why: the step, errno and its text.
TEST_F(PosixProcesses, NoRoomForAPipeIsReported)
{
    TQErrorList *t_saved_errors = TQExecErrors;
    TQErrorList *t_errors = nullptr;
    ASSERT_TRUE(TQErrorListCreate(t_errors));
    TQExecErrors = t_errors;
    TQStringRef t_command = Str("echo hi");
    uindex_t t_count = g_process_count;

    // The same calls once with room, so that checks the sanitizers make on
    // first use (which need descriptors of their own) are behind us.
    TQDataRef t_output = nullptr;
    int32_t t_status = 0;
    ASSERT_TRUE(m_system.shell(t_command, t_output, t_status));
    TQValueRelease(t_output);
    t_output = nullptr;
    ASSERT_TRUE(m_system.startProcess(TQNAME("cat"), nullptr, 5, false));  // update
    m_system.killAll();
    t_count = g_process_count;

    // The lowest free descriptor: every one below it is taken, so a limit
    // there leaves no room for another.
    int t_free = dup(0);
    ASSERT_GE(t_free, 0);
    close(t_free);
    struct rlimit t_old;
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &t_old), 0);
    struct rlimit t_tight = t_old;
    t_tight.rlim_cur = rlim_t(t_free);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &t_tight), 0);
    bool t_shell = m_system.shell(t_command, t_output, t_status);
    bool t_started = m_system.startProcess(TQNAME("cat"), nullptr, 5, false);  // update
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &t_old), 0);

    EXPECT_FALSE(t_shell);
    EXPECT_FALSE(t_started);
    EXPECT_EQ(g_process_count, t_count);
    TQStringRef t_text = nullptr;
    ASSERT_TRUE(t_errors->copyText(t_text));
    std::string t_expected = "869,0,0,pipe\n870,0,0," + std::to_string(EMFILE) + "\n871,0,0," + strerror(EMFILE);
    EXPECT_EQ(Take(t_text), t_expected);
    TQValueRelease(t_command);
    TQExecErrors = t_saved_errors;
    TQErrorListDelete(t_errors);
}

TEST_F(PosixProcesses, ReadModeSplitsTheCommandLineAndEnds)
{
    struct Case
    {
        const char *command;
        std::string output;
    };
    const Case kCases[] = {
        {"/bin/echo \"a  b\" c", "a  b c\n"},
        {"\"/bin/echo\" one\ttwo", "one two\n"},
        {"/bin/sh -c exit", ""},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.command);
        ASSERT_TRUE(m_system.startProcess(TQNAME(t_case.command), nullptr, 3, false));
        TQFileTableEntry *t_entry = Entry(t_case.command);
        ASSERT_NE(t_entry, nullptr);
        EXPECT_EQ(t_entry->output, nullptr);
        ASSERT_NE(t_entry->input, nullptr);
        EXPECT_EQ(ReadToEnd(t_entry->input), t_case.output);
        EXPECT_TRUE(WaitForEnd(t_case.command));
        EXPECT_EQ(Entry(t_case.command)->status, 0);
    }
}

// A launch passes the whole text as the program, unsplit, and the document
// as its one argument.
TEST_F(PosixProcesses, DocumentIsTheOneArgument)
{
    std::string t_program = Path("prog with space");
    WriteFile(t_program, "#!/bin/sh\nprintf '%s|' \"$@\" > \"$(dirname \"$0\")/args\"\n");
    ASSERT_EQ(chmod(t_program.c_str(), 0755), 0);
    TQNameRef t_name = Name(t_program);
    TQStringRef t_document = Str("$(x);'\" two");
    ASSERT_TRUE(m_system.startProcess(t_name, t_document, 1, false));
    TQValueRelease(t_document);
    TQFileTableEntry *t_entry = Entry(t_program.c_str());
    ASSERT_NE(t_entry, nullptr);
    EXPECT_EQ(t_entry->input, nullptr);
    EXPECT_EQ(t_entry->output, nullptr);
    EXPECT_TRUE(WaitForEnd(t_program.c_str()));
    EXPECT_EQ(ReadFile(Path("args")), "$(x);'\" two|");
    TQValueRelease(t_name);
}

TEST_F(PosixProcesses, ProgramThatCannotStartFailsAndLeavesNoEntry)
{
    uint16_t t_count = g_process_count;
    EXPECT_FALSE(m_system.startProcess(TQNAME("/no/such/program arg"), nullptr, 5, false));
    EXPECT_EQ(g_process_count, t_count);
}

TEST_F(PosixProcesses, UpdateModeTalksBothWays)
{
    ASSERT_TRUE(m_system.startProcess(TQNAME("cat"), nullptr, 5, false));
    TQFileTableEntry *t_entry = Entry("cat");
    ASSERT_NE(t_entry, nullptr);
    ASSERT_NE(t_entry->output, nullptr);
    ASSERT_TRUE(t_entry->output->write("ping\n", 5));
    ASSERT_TRUE(t_entry->output->flush());
    // Closing its input ends cat, which then ends its output.
    TQFileHandleClose(t_entry->output);
    EXPECT_EQ(ReadToEnd(t_entry->input), "ping\n");
    EXPECT_TRUE(WaitForEnd("cat"));
}

// Pipes are closed on exec: the second child does not hold the first one's
// input open, so the first still sees the end of its input.
TEST_F(PosixProcesses, TwoChildrenDoNotShareTheirPipes)
{
    ASSERT_TRUE(m_system.startProcess(TQNAME("cat"), nullptr, 5, false));
    ASSERT_TRUE(m_system.startProcess(TQNAME("cat -"), nullptr, 5, false));
    uindex_t t_index;
    ASSERT_TRUE(TQFileTableFind(g_processes, g_process_count, TQNAME("cat"), t_index));
    TQFileHandleClose(g_processes[t_index].output);
    EXPECT_EQ(ReadToEnd(g_processes[t_index].input), "");
    EXPECT_TRUE(WaitForEnd("cat"));
    EXPECT_NE(Entry("cat -")->pid, 0);
}

// A stream the child is not given leads to /dev/null: a file the child opens
// must not take the place of its standard output.
TEST_F(PosixProcesses, UnusedStreamsLeadNowhere)
{
    std::string t_command = "tee " + Path("copy");
    TQNameRef t_name = Name(t_command);
    ASSERT_TRUE(m_system.startProcess(t_name, nullptr, 4, false));
    TQFileTableEntry *t_entry = Entry(t_command.c_str());
    ASSERT_NE(t_entry, nullptr);
    EXPECT_EQ(t_entry->input, nullptr);
    ASSERT_TRUE(t_entry->output->write("x\n", 2));
    TQFileHandleClose(t_entry->output);
    EXPECT_TRUE(WaitForEnd(t_command.c_str()));
    EXPECT_EQ(ReadFile(Path("copy")), "x\n");
    TQValueRelease(t_name);
}

TEST_F(PosixProcesses, CloseProcessDropsThePipesAndKeepsTheEntry)
{
    ASSERT_TRUE(m_system.startProcess(TQNAME("cat"), nullptr, 5, false));
    uindex_t t_index;
    ASSERT_TRUE(TQFileTableFind(g_processes, g_process_count, TQNAME("cat"), t_index));
    m_system.closeProcess(t_index);
    EXPECT_EQ(g_processes[t_index].input, nullptr);
    EXPECT_EQ(g_processes[t_index].output, nullptr);
    EXPECT_EQ(g_processes[t_index].mode, 1u);
    EXPECT_TRUE(WaitForEnd("cat"));
}

// killAll ends the piped children, closes their handles and empties the
// table.
TEST_F(PosixProcesses, KillAllEndsPipedChildren)
{
    ASSERT_TRUE(m_system.startProcess(TQNAME("cat"), nullptr, 5, false));
    int32_t t_pid = Entry("cat")->pid;
    ASSERT_GT(t_pid, 0);
    m_system.killAll();
    EXPECT_EQ(g_process_count, 0u);
    // Already waited for: no such child remains.
    EXPECT_EQ(waitpid(pid_t(t_pid), nullptr, WNOHANG), -1);
    EXPECT_EQ(::kill(pid_t(t_pid), 0), -1);
}

// SIGCHLD reaches the table through the self-pipe that the wait watches.
TEST_F(PosixProcesses, ChildSignalReapsThroughTheWait)
{
    ASSERT_TRUE(m_system.startProcess(TQNAME("/bin/sh -c \"exit 4\""), nullptr, 1, false));
    EXPECT_TRUE(WaitForEnd("/bin/sh -c \"exit 4\""));
    EXPECT_EQ(Entry("/bin/sh -c \"exit 4\"")->status, 4);
}

TEST_F(PosixProcesses, UserSignalsAreCountedAndFpeIsSurvived)
{
    uint16_t t_before = g_user_signal_counts[1];
    raise(SIGUSR2);
    EXPECT_EQ(g_user_signal_counts[1], uint16_t(t_before + 1));
    g_user_signal_counts[1] = t_before;
    errno = 0;
    raise(SIGFPE);
    EXPECT_EQ(errno, EDOM);
}

}  // namespace

// ---- serial devices and the desktop's opener ----

#include "engine/script/variable.h"

#include <fcntl.h>
#include <termios.h>

namespace
{

TEST(SerialSettings, AttributesFollowTheControlString)
{
    struct Case
    {
        const char *settings;
        speed_t speed;
        tcflag_t size;
        bool parity;
        bool odd;
        bool two_stops;
    };
    const Case kCases[] = {
        {"baud=115200 parity=E data=7 stop=2", B115200, CS7, true, false, true},
        {"baud=9600 parity=N data=8 stop=1", B9600, CS8, false, false, false},
        // Unknown rates give 9600; a shortened name is the first keyword it
        // begins; pieces without "=" and other sizes are ignored.
        {"baud=7 p=O junk data=5 stop=3", B9600, CS8, true, true, false},
        {"b=19200 parity=E parity=N", B19200, CS8, false, false, false},
        {"", B9600, CS8, false, false, false},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.settings);
        struct termios t_attributes;
        memset(&t_attributes, 0xFF, sizeof(t_attributes));
        TQPosixSerialAttributes(t_case.settings, t_attributes);
        EXPECT_EQ(cfgetispeed(&t_attributes), t_case.speed);
        EXPECT_EQ(cfgetospeed(&t_attributes), t_case.speed);
        EXPECT_EQ(t_attributes.c_cflag & CSIZE, t_case.size);
        EXPECT_EQ((t_attributes.c_cflag & PARENB) != 0, t_case.parity);
        EXPECT_EQ((t_attributes.c_cflag & PARODD) != 0, t_case.odd);
        EXPECT_EQ((t_attributes.c_cflag & CSTOPB) != 0, t_case.two_stops);
        // Kept on, or nothing could be read from the device.
        EXPECT_NE(t_attributes.c_cflag & CREAD, 0u);
        EXPECT_NE(t_attributes.c_cflag & CLOCAL, 0u);
    }
}

// A pseudo-terminal stands in for the serial line: the settings reach it
// (as far as a pseudo-terminal keeps them) and bytes pass.
TEST_F(PosixProcesses, DeviceOpensWithTheSerialSettings)
{
    int t_master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(t_master, 0);
    ASSERT_EQ(grantpt(t_master), 0);
    ASSERT_EQ(unlockpt(t_master), 0);
    TQStringRef t_saved = g_serialcontrolstring;
    g_serialcontrolstring = Str("baud=57600 stop=2");
    TQStringRef t_path = Str(ptsname(t_master));
    TQFileHandle *t_device = m_system.openDevice(t_path, 2);
    TQValueRelease(t_path);
    TQValueRelease(g_serialcontrolstring);
    g_serialcontrolstring = t_saved;
    ASSERT_NE(t_device, nullptr);
    struct termios t_attributes;
    ASSERT_EQ(tcgetattr(fileno(static_cast<FILE *>(t_device->getNativeHandle())), &t_attributes), 0);
    EXPECT_EQ(cfgetospeed(&t_attributes), speed_t(B57600));
    EXPECT_NE(t_attributes.c_cflag & CSTOPB, 0u);
    EXPECT_NE(t_attributes.c_cflag & CREAD, 0u);
    EXPECT_NE(t_attributes.c_cflag & CLOCAL, 0u);
    ASSERT_TRUE(t_device->write("z", 1));
    char t_byte = 0;
    ASSERT_EQ(read(t_master, &t_byte, 1), 1);
    EXPECT_EQ(t_byte, 'z');
    t_device->close();
    close(t_master);
}

class DesktopOpen : public PosixProcesses
{
protected:
    void SetUp() override
    {
        PosixProcesses::SetUp();
        const char *t_path = getenv("PATH");
        m_saved_path = t_path != nullptr ? t_path : "";
        for (const char *t_name : {"GNOME_DESKTOP_SESSION_ID", "KDE_FULL_SESSION"})
        {
            const char *t_value = getenv(t_name);
            m_saved_env.push_back(t_value != nullptr ? t_value : "");
            unsetenv(t_name);
        }
        // Only the test's folder is searched, so the machine's openers do not
        // count.
        setenv("PATH", m_folder.c_str(), 1);
        m_saved_result = TQresult;
        ASSERT_TRUE(TQVariableCreate(TQNAME("TQresult"), m_result));
        TQresult = m_result;
    }
    void TearDown() override
    {
        setenv("PATH", m_saved_path.c_str(), 1);
        const char *kNames[] = {"GNOME_DESKTOP_SESSION_ID", "KDE_FULL_SESSION"};
        for (size_t i = 0; i < 2; i++)
            if (!m_saved_env[i].empty())
                setenv(kNames[i], m_saved_env[i].c_str(), 1);
        TQresult = m_saved_result;
        m_result->destroy();
        PosixProcesses::TearDown();
    }

    // A fake opener that records its arguments, one per line.
    void MakeOpener(const char *name)
    {
        std::string t_path = Path(name);
        WriteFile(t_path, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n");
        ASSERT_EQ(chmod(t_path.c_str(), 0755), 0);
    }

    std::string Result() { return m_result->isUndefined() ? "" : Text(static_cast<TQStringRef>(m_result->getValue())); }

    std::string m_saved_path;
    std::vector<std::string> m_saved_env;
    TQVariable *m_saved_result = nullptr;
    TQVariable *m_result = nullptr;
};

TEST_F(DesktopOpen, TheTargetIsOneArgumentNeverShellText)
{
    MakeOpener("xdg-open");
    TQStringRef t_url = Str("http://x/$(touch pwned);'\" a b");
    m_system.launchUrl(t_url);
    TQValueRelease(t_url);
    std::string t_opener = Path("xdg-open");
    EXPECT_TRUE(WaitForEnd(t_opener.c_str()));
    EXPECT_EQ(ReadFile(t_opener + ".args"), "http://x/$(touch pwned);'\" a b\n");
    EXPECT_FALSE(access(Path("pwned").c_str(), F_OK) == 0);
    EXPECT_EQ(Result(), "");
}

TEST_F(DesktopOpen, KdeFallsBackToKfmclientExec)
{
    MakeOpener("kfmclient");
    setenv("KDE_FULL_SESSION", "true", 1);
    TQStringRef t_path = Str("/tmp/a document.txt");
    m_system.launchDocument(t_path);
    TQValueRelease(t_path);
    std::string t_opener = Path("kfmclient");
    EXPECT_TRUE(WaitForEnd(t_opener.c_str()));
    EXPECT_EQ(ReadFile(t_opener + ".args"), "exec\n/tmp/a document.txt\n");
    unsetenv("KDE_FULL_SESSION");
}

TEST_F(DesktopOpen, NoOpenerIsNotSupported)
{
    // gnome-open counts only inside a GNOME session.
    MakeOpener("gnome-open");
    TQStringRef t_url = Str("http://example.com/");
    m_system.launchUrl(t_url);
    TQValueRelease(t_url);
    EXPECT_EQ(Result(), "not supported");
}

}  // namespace

// ---- the signal handler in a child of the test ----

#include "engine/runtime/pending-messages.h"
#include "engine/runtime/predefined-names.h"
#include "engine/script/handler.h"

namespace
{

struct SignalOutcome
{
    int status;
    std::string error_text;
    std::string said;
};

// What the child's shutDownRequest handler does: 0 handles it, 1 leaves it
// unhandled with the handler-passed flag set, 2 leaves it unhandled.
int s_term_answer = 0;
int s_said_descriptor = -1;

TQMessageStatus AnswerShutDown(TQObjectHandle *, TQNameRef message, TQParameter *)
{
    if (TQNameIsEqualToCaseless(message, TQNAME("shutDownRequest")))
    {
        if (s_term_answer == 0)
        {
            ssize_t t_ignored = write(s_said_descriptor, "request handled\n", 16);
            (void)t_ignored;
            return kTQMessageStatusHandled;
        }
        TQHandlerPassed = s_term_answer == 1;
        return kTQMessageStatusNotHandled;
    }
    ssize_t t_ignored = write(s_said_descriptor, "shutDown\n", 9);
    (void)t_ignored;
    return kTQMessageStatusHandled;
}

// Forks a child that installs the handler, says it is ready, and waits in
// the system interface's wait until it quits; the parent sends the signal
// once the child is ready (never after a sleep).
SignalOutcome SignalChild(int signal_number, bool headless, int term_answer)
{
    int t_said[2], t_error[2];
    EXPECT_EQ(pipe(t_said), 0);
    EXPECT_EQ(pipe(t_error), 0);
    pid_t t_child = fork();
    if (t_child == 0)
    {
        dup2(t_error[1], 2);
        close(t_said[0]);
        close(t_error[0]);
        s_said_descriptor = t_said[1];
        s_term_answer = term_answer;
        g_no_ui = headless;
        TQEngineObjectSeam t_seam{};  // null entries take the defaults
        t_seam.send = AnswerShutDown;
        TQEngineSetObjectSeam(&t_seam);
        TQPosixInstallSignalHandlers();
        TQPosixSystemInterface t_system;
        ssize_t t_ignored = write(t_said[1], "ready\n", 6);
        (void)t_ignored;
        for (int t_round = 0; t_round < 300 && !g_quit; t_round++)
            (void)t_system.waitForEvent(0.1, -1);
        _exit(g_quit ? 0 : 3);
    }
    close(t_said[1]);
    close(t_error[1]);
    SignalOutcome t_outcome = {-1, "", ""};
    char t_buffer[256];
    std::string t_ready;
    while (t_ready.find('\n') == std::string::npos)
    {
        ssize_t t_count = read(t_said[0], t_buffer, sizeof(t_buffer));
        if (t_count <= 0)
            break;
        t_ready.append(t_buffer, size_t(t_count));
    }
    kill(t_child, signal_number);
    if (term_answer == 0 && signal_number == SIGTERM)
    {
        // Handled: the child runs on until told otherwise.
        std::string t_more;
        while (t_more.find('\n') == std::string::npos)
        {
            ssize_t t_count = read(t_said[0], t_buffer, sizeof(t_buffer));
            if (t_count <= 0)
                break;
            t_more.append(t_buffer, size_t(t_count));
        }
        t_outcome.said = t_more;
        EXPECT_EQ(kill(t_child, 0), 0);
        kill(t_child, SIGKILL);
    }
    for (;;)
    {
        ssize_t t_count = read(t_error[0], t_buffer, sizeof(t_buffer));
        if (t_count <= 0)
            break;
        t_outcome.error_text.append(t_buffer, size_t(t_count));
    }
    for (;;)
    {
        ssize_t t_count = read(t_said[0], t_buffer, sizeof(t_buffer));
        if (t_count <= 0)
            break;
        t_outcome.said.append(t_buffer, size_t(t_count));
    }
    int t_status = 0;
    waitpid(t_child, &t_status, 0);
    t_outcome.status = WIFEXITED(t_status) ? WEXITSTATUS(t_status) : 128 + WTERMSIG(t_status);
    close(t_said[0]);
    close(t_error[0]);
    return t_outcome;
}

TEST(SignalHandler, InterruptEndsAHeadlessEngine)
{
    SignalOutcome t_outcome = SignalChild(SIGINT, true, 2);
    EXPECT_EQ(t_outcome.status, 1);
    EXPECT_EQ(t_outcome.error_text, "\n\nGot SIGIOT\n");
}

TEST(SignalHandler, TermAsksTheScriptsFirst)
{
    struct Case
    {
        int answer;
        int status;
        const char *said;
        bool fatal;
    };
    const Case kCases[] = {
        // Handled: the engine keeps running (the test ends it).
        {0, 128 + SIGKILL, "request handled\n", false},
        // Passed: shutDown, then a normal end.
        {1, 0, "shutDown\n", false},
        // Not handled: the fatal path.
        {2, 255, "", true},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.answer);
        SignalOutcome t_outcome = SignalChild(SIGTERM, false, t_case.answer);
        EXPECT_EQ(t_outcome.status, t_case.status);
        EXPECT_EQ(t_outcome.said, t_case.said);
        EXPECT_EQ(t_outcome.error_text.find("exiting on signal 15\n") != std::string::npos, t_case.fatal)
            << t_outcome.error_text;
    }
}

}  // namespace
