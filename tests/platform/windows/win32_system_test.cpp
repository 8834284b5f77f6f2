#include "win32-system-fixture.h"

#include "engine/exec/global-settings.h"

namespace
{

using namespace tq_win32_test;

TEST(Win32VersionTest, TheWordKeepsEightBitsOfEachPart)
{
    struct Case
    {
        uint32_t word;
        const char *text;
    };
    const Case kCases[] = {{0x60100, "NT 6.1"}, {0xA0000, "NT 10.0"}, {0x50100, "NT 5.1"}, {0x1FF0200, "NT 255.2"}};
    for (const Case &t_case : kCases)
    {
        TQStringRef t_text = nullptr;
        ASSERT_TRUE(TQWin32VersionText(t_case.word, t_text));
        EXPECT_EQ(Take(t_text), t_case.text);
    }
}

uint64_t s_fake_tick = 0;
double s_fake_clock = 0.0;

uint64_t FakeTick()
{
    return s_fake_tick;
}

double FakeClock()
{
    return s_fake_clock;
}

const TQWin32Clock kFakeClock = {FakeTick, FakeClock};

TEST_F(Win32SystemTest, TimeCountsOnFromOneReadingOfTheClock)
{
    TQWin32SetClock(&kFakeClock);
    s_fake_tick = 0xFFFFF000u;
    s_fake_clock = 1000.0;
    m_system.resetTime();
    // The clock is not read again while the count runs on, in 100 ns units.
    s_fake_clock = 5000.0;
    s_fake_tick += 15000000;
    EXPECT_DOUBLE_EQ(m_system.getCurrentTime(), 1001.5);
    s_fake_tick += 3;
    EXPECT_DOUBLE_EQ(m_system.getCurrentTime(), 1001.5000003);
    // The count goes back: the clock is read again and counting starts from it.
    s_fake_tick = 100;
    EXPECT_DOUBLE_EQ(m_system.getCurrentTime(), 5000.0);
    s_fake_tick = 2500100;
    EXPECT_DOUBLE_EQ(m_system.getCurrentTime(), 5000.25);
    TQWin32SetClock(nullptr);
    m_system.resetTime();
    EXPECT_NEAR(m_system.getCurrentTime(), double(time(nullptr)), 2.0);
}

// Successive readings differ by less than a millisecond, which a clock of
// milliseconds never does.
TEST_F(Win32SystemTest, TheTimeIsFinerThanMilliseconds)
{
    m_system.resetTime();
    int t_finer = 0;
    double t_previous = m_system.getCurrentTime();
    for (int i = 0; i < 50; i++)
    {
        double t_now = m_system.getCurrentTime();
        if (t_now > t_previous && t_now - t_previous < 0.0009)
            t_finer++;
        t_previous = t_now;
    }
    EXPECT_GT(t_finer, 0);
}

TEST_F(Win32SystemTest, EnvironmentVariables)
{
    TQStringRef t_value = nullptr;
    EXPECT_FALSE(m_system.getEnv(TQSTR("RUNVANE_NO_SUCH_VARIABLE"), t_value));
    TQStringRef t_set = Str("w\u00e4rt");
    m_system.setEnv(TQSTR("RUNVANE_TEST_VARIABLE"), t_set);
    TQValueRelease(t_set);
    ASSERT_TRUE(m_system.getEnv(TQSTR("RUNVANE_TEST_VARIABLE"), t_value));
    EXPECT_EQ(Take(t_value), "w\u00e4rt");
    // Set but empty is a value, not a missing variable.
    m_system.setEnv(TQSTR("RUNVANE_TEST_VARIABLE"), kTQEmptyString);
    ASSERT_TRUE(m_system.getEnv(TQSTR("RUNVANE_TEST_VARIABLE"), t_value));
    EXPECT_EQ(Take(t_value), "");
    m_system.setEnv(TQSTR("RUNVANE_TEST_VARIABLE"), nullptr);
    EXPECT_FALSE(m_system.getEnv(TQSTR("RUNVANE_TEST_VARIABLE"), t_value));

    // The shell is the command processor the environment names.
    TQStringRef t_comspec = nullptr;
    ASSERT_TRUE(m_system.getEnv(TQSTR("COMSPEC"), t_comspec));
    EXPECT_EQ(Text(g_shellcommand), Take(t_comspec));
}

TEST_F(Win32SystemTest, InterfacesByIdAndSimpleAnswers)
{
    EXPECT_EQ(m_system.queryInterface(1), static_cast<TQWindowsServiceInterface *>(&m_system));
    EXPECT_EQ(m_system.queryInterface(2), nullptr);
    EXPECT_EQ(m_system.queryInterface(0), nullptr);

    TQStringRef t_text = nullptr;
    ASSERT_TRUE(m_system.getVersion(t_text));
    EXPECT_EQ(Take(t_text).rfind("NT ", 0), 0u);
    ASSERT_TRUE(m_system.getMachine(t_text));
    EXPECT_EQ(Take(t_text), "x86_64");
    ASSERT_TRUE(m_system.getAddress(t_text));
    std::string t_address = Take(t_text);
    EXPECT_NE(t_address, "unknown");
    EXPECT_NE(t_address.find(':'), std::string::npos);
    EXPECT_EQ(m_system.getProcessId(), int32_t(GetCurrentProcessId()));

    m_system.setErrno(1234);
    EXPECT_EQ(m_system.getErrno(), 1234);
}

// The registry through the engine's Windows services, as scripts reach it.
TEST_F(Win32SystemTest, TheRegistryRoundTripsThroughTheServices)
{
    auto *t_services = static_cast<TQWindowsServiceInterface *>(m_system.queryInterface(kTQSystemWindowsServicesId));
    ASSERT_NE(t_services, nullptr);
    TQStringRef t_path = TQSTR("HKEY_CURRENT_USER\\Software\\RunvaneTest\\Sub\\greeting");
    TQStringRef t_error = nullptr;
    ASSERT_TRUE(t_services->setRegistry(t_path, TQSTR("hello"), t_services->registryTypeFromName(nullptr), t_error));
    EXPECT_EQ(t_error, nullptr) << Text(t_error);

    TQValueRef t_value = nullptr;
    TQStringRef t_type = nullptr;
    ASSERT_TRUE(t_services->queryRegistry(t_path, t_value, t_type, t_error));
    EXPECT_EQ(t_error, nullptr);
    EXPECT_EQ(Take(static_cast<TQStringRef>(t_value)), "hello");
    EXPECT_EQ(Take(t_type), "string");

    TQStringRef t_list = nullptr;
    ASSERT_TRUE(t_services->listRegistry(TQSTR("HKEY_CURRENT_USER\\Software\\RunvaneTest"), t_list, t_error));
    EXPECT_EQ(Take(t_list), "Sub");

    ASSERT_TRUE(t_services->deleteRegistry(TQSTR("HKEY_CURRENT_USER\\Software\\RunvaneTest"), t_error));
    EXPECT_EQ(t_error, nullptr);
    ASSERT_TRUE(t_services->queryRegistry(t_path, t_value, t_type, t_error));
    EXPECT_EQ(Take(t_error), "bad key");
    TQValueRelease(t_value);
    TQValueRelease(t_type);

    EXPECT_EQ(t_services->registryTypeFromName(TQSTR("DWORD")), 4u);
}

TEST_F(Win32SystemTest, MediaCommandsAnswerErrorsAsText)
{
    TQStringRef t_text = nullptr;
    bool t_is_error = false;
    ASSERT_TRUE(m_system.sendMediaCommand(TQSTR("no such media command"), t_text, t_is_error));
    EXPECT_TRUE(t_is_error);
    EXPECT_NE(Take(t_text), "");
}

TEST_F(Win32SystemTest, TheAlarmRaisesTheAbortCheckUntilItIsStopped)
{
    bool t_saved = g_no_ui;
    g_no_ui = false;
    g_win32_abort_check = 0;
    m_system.alarm(0.02);
    // A second interval leaves the first in force.
    m_system.alarm(60.0);
    for (int t_try = 0; t_try < 500 && g_win32_abort_check == 0; t_try++)
        Sleep(2);
    EXPECT_EQ(g_win32_abort_check, 1);
    m_system.alarm(0.0);
    Sleep(50);
    g_win32_abort_check = 0;
    Sleep(100);
    EXPECT_EQ(g_win32_abort_check, 0);

    // Without a user interface there is no alarm.
    g_no_ui = true;
    m_system.alarm(0.02);
    Sleep(100);
    EXPECT_EQ(g_win32_abort_check, 0);
    g_no_ui = t_saved;
}

void Noted(void *context)
{
    *static_cast<bool *>(context) = true;
}

TEST_F(Win32SystemTest, TheWaitEndsWhenANotificationIsQueued)
{
    EXPECT_FALSE(m_system.waitForEvent(0.05, -1));
    bool t_ran = false;
    ASSERT_TRUE(TQNotifyPush(Noted, &t_ran, false, false, false));
    EXPECT_TRUE(m_system.waitForEvent(10.0, -1));
    EXPECT_TRUE(TQNotifyDispatch(false));
    EXPECT_TRUE(t_ran);
}

TEST_F(Win32SystemTest, DocumentsWithoutAnAssociationSaySo)
{
    std::wstring t_path = m_folder + L"\\document.runvane-no-such-type";
    HANDLE t_file = CreateFileW(t_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(t_file, INVALID_HANDLE_VALUE);
    CloseHandle(t_file);
    TQStringRef t_native = NativeString(t_path);
    m_system.launchDocument(t_native);
    TQValueRelease(t_native);
    EXPECT_EQ(Result(), "no association");
}

TEST_F(Win32SystemTest, ConvertTextThroughTheInterface)
{
    // Greek (charset 12) in code page 1253: 0xC1 is capital alpha.
    const uint8_t kGreek[] = {0xC1};
    EXPECT_EQ(m_system.convertText(kGreek, 1, nullptr, 0, 12, 17), 2u);
    char16_t t_unit = 0;
    ASSERT_EQ(m_system.convertText(kGreek, 1, &t_unit, 2, 12, 17), 2u);
    EXPECT_EQ(t_unit, u'\u0391');
}

}  // namespace
