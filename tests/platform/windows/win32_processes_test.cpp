#include "win32-system-fixture.h"

#include "engine/runtime/file-handles.h"
#include "engine/runtime/file-tables.h"
#include "engine/exec/global-settings.h"
#include "engine/script/error-list.h"

namespace
{

using namespace tq_win32_test;

class Win32ProcessesTest : public Win32SystemTest
{
protected:
    void TearDown() override
    {
        m_system.killAll();
        Win32SystemTest::TearDown();
    }

    // The shell's output as text and its exit status.
    bool Shell(const char *command, std::string &r_output, int32_t &r_status)
    {
        TQDataRef t_output = nullptr;
        if (!m_system.shell(TQSTR(command), t_output, r_status))
            return false;
        r_output.assign(reinterpret_cast<const char *>(TQDataGetBytePtr(t_output)), TQDataGetLength(t_output));
        TQValueRelease(t_output);
        return true;
    }
};

TEST_F(Win32ProcessesTest, TheShellGathersBothStreamsAndTheExitCode)
{
    struct Case
    {
        const char *command;
        const char *output;
        int32_t status;
    };
    const Case kCases[] = {
        {"echo out", "out\r\n", 0},
        {"echo err 1>&2", "err \r\n", 0},
        {"exit 3", "", 3},
        // Input is at its end at once: the prompt gets nothing and goes on.
        {"set /p answer=? & echo done", "? done\r\n", 0},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.command);
        std::string t_output;
        int32_t t_status = -1;
        ASSERT_TRUE(Shell(t_case.command, t_output, t_status));
        EXPECT_EQ(t_output, t_case.output);
        EXPECT_EQ(t_status, t_case.status);
    }
}

TEST_F(Win32ProcessesTest, AShellThatCannotStartIsExecutionError539)
{
    TQStringRef t_saved = g_shellcommand != nullptr ? TQValueRetain(g_shellcommand) : nullptr;
    TQGlobalAssign(g_shellcommand, TQSTR("C:\\no\\such\\shell.exe"));
    TQErrorList *t_errors = nullptr;
    ASSERT_TRUE(TQErrorListCreate(t_errors));
    TQErrorList *t_previous = TQExecErrors;
    TQExecErrors = t_errors;
    std::string t_output;
    int32_t t_status = 0;
    EXPECT_FALSE(Shell("echo x", t_output, t_status));
    TQStringRef t_text = nullptr;
    ASSERT_TRUE(t_errors->copyText(t_text));
    // The code, its position, and the command as the hint.
    EXPECT_EQ(Take(t_text).rfind("539,", 0), 0u);
    TQExecErrors = t_previous;
    TQErrorListDelete(t_errors);
    TQGlobalAssign(g_shellcommand, t_saved);
    TQValueRelease(t_saved);
}

// A process the script reads from: its output through the pipe, then its
// exit code once the output has been read.
TEST_F(Win32ProcessesTest, AProcessWithAPipeAndExitCode3)
{
    TQStringRef t_comspec = nullptr;
    ASSERT_TRUE(m_system.getEnv(TQSTR("COMSPEC"), t_comspec));
    TQStringRef t_line = nullptr;
    ASSERT_TRUE(TQStringFormat(t_line, "%@ /C echo piped& exit 3", t_comspec));
    TQValueRelease(t_comspec);
    TQNameRef t_name = nullptr;
    ASSERT_TRUE(TQNameCreate(t_line, t_name));
    TQValueRelease(t_line);
    ASSERT_TRUE(m_system.startProcess(t_name, nullptr, 3, false)) << Result();
    uindex_t t_index = 0;
    ASSERT_TRUE(TQFileTableFind(g_processes, g_process_count, t_name, t_index));
    TQProcessEntry &t_entry = g_processes[t_index];
    EXPECT_NE(t_entry.input, nullptr);
    EXPECT_EQ(t_entry.output, nullptr);

    std::string t_output;
    for (int t_try = 0; t_try < 500 && t_output.find('\n') == std::string::npos; t_try++)
    {
        char t_buffer[64];
        uindex_t t_read = 0;
        if (TQFileHandleRead(t_buffer, sizeof t_buffer, t_entry.input, t_read) == kTQStreamStatusError)
            break;
        t_output.append(t_buffer, t_read);
        if (t_read == 0)
            Sleep(10);
    }
    EXPECT_EQ(t_output, "piped\r\n");
    for (int t_try = 0; t_try < 500 && t_entry.pid != 0; t_try++)
    {
        m_system.checkProcesses();
        if (t_entry.pid != 0)
            Sleep(10);
    }
    EXPECT_EQ(t_entry.pid, 0);
    EXPECT_EQ(t_entry.status, 3);
    TQValueRelease(t_name);
}

TEST_F(Win32ProcessesTest, ModesKeepThePipeEndsTheyName)
{
    struct Case
    {
        uint32_t mode;
        bool reads;
        bool writes;
    };
    const Case kCases[] = {{1, false, false}, {3, true, false}, {0, false, true}, {5, true, true}};
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.mode);
        TQStringRef t_comspec = nullptr;
        ASSERT_TRUE(m_system.getEnv(TQSTR("COMSPEC"), t_comspec));
        TQNameRef t_name = nullptr;
        ASSERT_TRUE(TQNameCreate(t_comspec, t_name));
        TQValueRelease(t_comspec);
        ASSERT_TRUE(m_system.startProcess(t_name, nullptr, t_case.mode, false));
        TQProcessEntry &t_entry = g_processes[g_process_count - 1];
        EXPECT_EQ(t_entry.input != nullptr, t_case.reads);
        EXPECT_EQ(t_entry.output != nullptr, t_case.writes);
        int32_t t_pid = t_entry.pid;
        EXPECT_EQ(m_system.kill(t_pid, 9), 0);
        EXPECT_EQ(t_entry.pid, 0);
        m_system.closeProcess(g_process_count - 1);
        TQValueRelease(t_name);
    }
    EXPECT_EQ(m_system.kill(123456789, 9), -1);
}

TEST_F(Win32ProcessesTest, AProgramThatIsNotThereIsNotOpened)
{
    TQNameRef t_name = TQNAME("C:\\no\\such\\program.exe");
    uint16_t t_count = g_process_count;
    EXPECT_FALSE(m_system.startProcess(t_name, nullptr, 5, false));
    EXPECT_EQ(Result(), "not opened");
    EXPECT_EQ(g_process_count, t_count);
    EXPECT_EQ(m_system.getErrno(), int32_t(ERROR_FILE_NOT_FOUND));
}

}  // namespace
