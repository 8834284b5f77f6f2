// The Windows driver's wait on a display: messages other threads hand to
// addMessage end a long sleep, and window messages that arrive while the
// engine does not dispatch wait, in order, for a wait that does.

#include <gtest/gtest.h>

#include <thread>

#include <windows.h>

#include "engine/runtime/predefined-names.h"
#include "engine/runtime/notify.h"
#include "platform/windows/win32-ui-driver.h"

namespace
{

class DriverWait : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TQPredefinedNamesCreate());
        ASSERT_TRUE(m_driver.open());
    }
    void TearDown() override
    {
        (void)m_driver.close(true);
        TQPredefinedNamesRelease();
    }

    TQWin32UIDriver m_driver;
};

struct Handover
{
    TQWin32UIDriver *driver;
    HANDLE go;
    bool added;
};

// Runs on the main thread inside the wait, just before it sleeps: lets the
// other thread go.
void ReleaseThread(void *context)
{
    SetEvent(static_cast<Handover *>(context)->go);
}

TEST_F(DriverWait, AMessageAddedOnAnotherThreadEndsALongSleep)
{
    Handover t_handover = {&m_driver, CreateEventW(nullptr, FALSE, FALSE, nullptr), false};
    std::thread t_thread([&t_handover] {
        WaitForSingleObject(t_handover.go, INFINITE);
        t_handover.added = t_handover.driver->addMessage(nullptr, kTQIdleName, 0.0, nullptr);
    });
    ASSERT_TRUE(TQNotifyPush(ReleaseThread, &t_handover, false, false, false));
    ULONGLONG t_start = GetTickCount64();
    // Delivering the message ends a wait for any event; without the wake
    // the wait would sleep its 20 seconds.
    (void)m_driver.wait(20.0, true, true);
    ULONGLONG t_took = GetTickCount64() - t_start;
    t_thread.join();
    CloseHandle(t_handover.go);
    EXPECT_TRUE(t_handover.added);
    EXPECT_LT(t_took, 10000u);
    EXPECT_EQ(m_driver.getPendingMessageCount(), 0u);
}

TEST_F(DriverWait, MessagesAddedOnTheMainThreadGoStraightToTheList)
{
    ASSERT_TRUE(m_driver.addMessage(nullptr, kTQIdleName, 1e12, nullptr));
    EXPECT_EQ(m_driver.getPendingMessageCount(), 1u);
}

TEST_F(DriverWait, AZeroWaitRunsOnePassWithoutSleeping)
{
    ULONGLONG t_start = GetTickCount64();
    (void)m_driver.wait(0.0, true, false);
    (void)m_driver.wait(-5.0, true, false);
    EXPECT_LT(GetTickCount64() - t_start, 5000u);
}

}  // namespace
