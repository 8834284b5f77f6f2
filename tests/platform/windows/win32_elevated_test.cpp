#include "win32-system-fixture.h"

#include "engine/runtime/file-handles.h"
#include "engine/runtime/file-tables.h"
#include "platform/windows/win32-elevated.h"

#include <cwchar>

namespace
{

using namespace tq_win32_test;

// This test program is also the engine's elevated copy when started as one:
// the hand-over then runs before any test.
const int s_elevated_copy = [] {
    const wchar_t *t_arguments = wcsstr(GetCommandLineW(), L"-elevated-slave");
    if (t_arguments != nullptr)
        ExitProcess(UINT(TQWin32ElevatedHelperMain(t_arguments)));
    return 0;
}();

class Win32ElevatedTest : public Win32SystemTest
{
protected:
    void SetUp() override
    {
        Win32SystemTest::SetUp();
        m_saved_version = g_win32_version_word;
        m_saved_path = g_engine_path != nullptr ? TQValueRetain(g_engine_path) : nullptr;
        wchar_t t_module[MAX_PATH + 1] = {};
        ASSERT_NE(GetModuleFileNameW(nullptr, t_module, MAX_PATH), 0u);
        TQStringRef t_native = NativeString(t_module);
        TQStringRef t_path = nullptr;
        ASSERT_TRUE(m_system.pathFromNative(t_native, t_path));
        TQValueRelease(t_native);
        TQGlobalAssign(g_engine_path, t_path);
        TQValueRelease(t_path);
    }

    void TearDown() override
    {
        m_system.killAll();
        g_win32_version_word = m_saved_version;
        TQGlobalAssign(g_engine_path, m_saved_path);
        TQValueRelease(m_saved_path);
        Win32SystemTest::TearDown();
    }

    // Starts "echo <word>& exit <code>" through the command processor with the
    // output piped back, and reads it and the exit code.
    void RunAndRead(bool elevated, const char *word, int code, std::string &r_output, int32_t &r_status)
    {
        TQStringRef t_comspec = nullptr;
        ASSERT_TRUE(m_system.getEnv(TQSTR("COMSPEC"), t_comspec));
        TQStringRef t_line = nullptr;
        ASSERT_TRUE(TQStringFormat(t_line, "%@ /C echo %s& exit %d", t_comspec, word, code));
        TQValueRelease(t_comspec);
        TQNameRef t_name = nullptr;
        ASSERT_TRUE(TQNameCreate(t_line, t_name));
        TQValueRelease(t_line);
        ASSERT_TRUE(m_system.startProcess(t_name, nullptr, 3, elevated)) << Result();
        TQValueRelease(t_name);
        TQProcessEntry &t_entry = g_processes[g_process_count - 1];
        ASSERT_NE(t_entry.input, nullptr);
        for (int t_try = 0; t_try < 1000 && r_output.find('\n') == std::string::npos; t_try++)
        {
            char t_buffer[64];
            uindex_t t_read = 0;
            if (TQFileHandleRead(t_buffer, sizeof t_buffer, t_entry.input, t_read) == kTQStreamStatusError)
                break;
            r_output.append(t_buffer, t_read);
            if (t_read == 0)
                Sleep(10);
        }
        for (int t_try = 0; t_try < 500 && t_entry.pid != 0; t_try++)
        {
            m_system.checkProcesses();
            if (t_entry.pid != 0)
                Sleep(10);
        }
        r_status = t_entry.status;
    }

    uint32_t m_saved_version = 0;
    TQStringRef m_saved_path = nullptr;
};

// Wine has no elevation prompt: the copy runs with this one's rights, which
// is enough to see the whole hand-over of command, environment and pipes.
TEST_F(Win32ElevatedTest, AnElevatedCopyStartsTheCommandAndHandsBackItsPipes)
{
    g_win32_version_word = 0x60100;
    m_system.setEnv(TQSTR("RUNVANE_HANDED_OVER"), TQSTR("from the starting copy"));
    std::string t_output;
    int32_t t_status = -1;
    RunAndRead(true, "%RUNVANE_HANDED_OVER%", 5, t_output, t_status);
    EXPECT_EQ(t_output, "from the starting copy\r\n");
    EXPECT_EQ(t_status, 5);
    m_system.setEnv(TQSTR("RUNVANE_HANDED_OVER"), nullptr);
}

TEST_F(Win32ElevatedTest, BelowWindows6ElevationIsNotAskedFor)
{
    g_win32_version_word = 0x50100;
    // Were an elevated copy asked for, this program could not be one.
    TQGlobalAssign(g_engine_path, TQSTR("C:/no/such/engine.exe"));
    std::string t_output;
    int32_t t_status = -1;
    RunAndRead(true, "plain", 2, t_output, t_status);
    EXPECT_EQ(t_output, "plain\r\n");
    EXPECT_EQ(t_status, 2);
}

TEST_F(Win32ElevatedTest, AnElevatedCopyThatCannotStartIsNotOpened)
{
    g_win32_version_word = 0x60100;
    TQGlobalAssign(g_engine_path, TQSTR("C:/no/such/engine.exe"));
    uint16_t t_count = g_process_count;
    EXPECT_FALSE(m_system.startProcess(TQNAME("cmd"), nullptr, 3, true));
    EXPECT_EQ(Result(), "not opened");
    EXPECT_EQ(g_process_count, t_count);
}

TEST(Win32ElevatedHelperTest, OnlyTheExactCommandLineStartsAnything)
{
    // None of these names a thread to talk to: each ends at once.
    const wchar_t *const kLines[] = {L"-elevated-slave", L"-elevated-slavezz", L"-elevated-slave123456789",
                                     L"-elevated-slave0000001g", L"-elevated", nullptr};
    for (const wchar_t *t_line : kLines)
        EXPECT_EQ(TQWin32ElevatedHelperMain(t_line), 0);
}

}  // namespace
