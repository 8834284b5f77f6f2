// The wait for input, the interval alarm and sleeping. Nothing here measures
// time: a wait that answers true did not run out its time-out, which would
// have answered false.

#include "system-test-support.h"

#include "engine/runtime/notify.h"

#include <csignal>
#include <sys/time.h>
#include <thread>

using namespace tq_sysif_test;

namespace
{

// Drives the system interface's wait, alarm and sleep calls against a real pipe and the real
// interval timer. Each test makes an event pending, or has a thread cause one, then checks the
// wait's answer and what became of the byte and the alarm. The engine state and the main context
// hooks are globals that the tests change, so TearDown puts them back.
volatile sig_atomic_t s_alarms = 0;

// Without a handler SIGALRM would end the process. It does no more than assign a sig_atomic_t,
// which is allowed inside a signal handler.
void CountAlarm(int)
{
    s_alarms = s_alarms + 1;
}

class EventWaitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        struct sigaction t_action = {};
        t_action.sa_handler = CountAlarm;
        t_action.sa_flags = SA_RESTART;
        sigemptyset(&t_action.sa_mask);
        ASSERT_EQ(sigaction(SIGALRM, &t_action, &m_saved_action), 0);
        ASSERT_EQ(pipe(m_pipe), 0);
    }

    void TearDown() override
    {
        // The timer is stopped before the saved handler returns below; otherwise a late SIGALRM
        // could meet the default action and kill the test run.
        m_system.alarm(0.0);
        g_posix_engine_state.headless = false;
        g_posix_engine_state.synchronous_read_descriptor = -1;
        g_posix_main_context = {nullptr, nullptr, nullptr, nullptr};
        close(m_pipe[0]);
        close(m_pipe[1]);
        sigaction(SIGALRM, &m_saved_action, nullptr);
    }

    // Asks the kernel for the repeat interval, so that the tests can compare it with what the
    // alarm code reports. Half a second comes back as 0 s and 500000 µs, which gives 0.5.
    static double TimerInterval()
    {
        struct itimerval t_timer;
        getitimer(ITIMER_REAL, &t_timer);
        return double(t_timer.it_interval.tv_sec) + double(t_timer.it_interval.tv_usec) / 1000000.0;
    }

    // Looks without reading: select with a zero time-out returns at once and leaves the byte in
    // the pipe.
    bool PipeHasByte()
    {
        fd_set t_set;
        FD_ZERO(&t_set);
        FD_SET(m_pipe[0], &t_set);
        struct timeval t_zero = {0, 0};
        return select(m_pipe[0] + 1, &t_set, nullptr, nullptr, &t_zero) == 1;
    }

    TQPosixSystemInterface m_system;
    int m_pipe[2];
    struct sigaction m_saved_action;
};

TEST_F(EventWaitTest, ReturnsWhenTheDescriptorIsWritten)
{
    // The pipe is still empty, so a wait of zero has nothing to report.
    EXPECT_FALSE(m_system.waitForEvent(0.0, m_pipe[0]));

    std::thread t_writer([this] { EXPECT_EQ(write(m_pipe[1], "x", 1), 1); });
    EXPECT_TRUE(m_system.waitForEvent(30.0, m_pipe[0]));
    t_writer.join();
    // The caller's descriptor is left for the caller to read.
    EXPECT_TRUE(PipeHasByte());
}

TEST_F(EventWaitTest, HeadlessIgnoresTheDescriptor)
{
    ASSERT_EQ(write(m_pipe[1], "x", 1), 1);
    // The byte is already in the pipe, so false can only mean that the descriptor was not looked
    // at. Once the flag is cleared, the same byte makes the wait answer true.
    g_posix_engine_state.headless = true;
    EXPECT_FALSE(m_system.waitForEvent(0.0, m_pipe[0]));
    g_posix_engine_state.headless = false;
    EXPECT_TRUE(m_system.waitForEvent(0.0, m_pipe[0]));
}

TEST_F(EventWaitTest, SynchronousReadReturnsAtOnceWithoutRearming)
{
    // The waits below are given -1, so the pipe can reach them only through this global.
    g_posix_engine_state.synchronous_read_descriptor = m_pipe[0];
    m_system.alarm(0.25);
    ASSERT_EQ(write(m_pipe[1], "x", 1), 1);
    EXPECT_TRUE(m_system.waitForEvent(30.0, -1));
    EXPECT_FALSE(TQPosixAlarmIsArmed());
    EXPECT_TRUE(PipeHasByte());
}

TEST_F(EventWaitTest, NotificationWakesAndIsDrained)
{
    ASSERT_TRUE(TQNotifyInitialize());
    // Without a valid wake descriptor the wait below would have nothing to wake it.
    ASSERT_NE(TQNotifyGetWakeDescriptor(), -1);
    std::thread t_waker([] { TQNotifyWake(); });
    EXPECT_TRUE(m_system.waitForEvent(30.0, -1));
    t_waker.join();
    // Exactly the one byte of the wake was taken.
    EXPECT_FALSE(m_system.waitForEvent(0.0, -1));
    TQNotifyFinalize();
}

TEST_F(EventWaitTest, AlarmIsSuspendedAndRearmedAtHalfASecond)
{
    // Set to a quarter of a second so that the 0.5 found after the wait shows a fixed interval,
    // not the earlier one restored.
    m_system.alarm(0.25);
    ASSERT_EQ(write(m_pipe[1], "x", 1), 1);
    EXPECT_TRUE(m_system.waitForEvent(1.0, m_pipe[0]));
    EXPECT_TRUE(TQPosixAlarmIsArmed());
    EXPECT_EQ(TQPosixAlarmGetInterval(), 0.5);
    EXPECT_EQ(TimerInterval(), 0.5);

    // A wait that times out leaves it off.
    char t_byte;
    // The wait left the byte unread; it is taken out here so that the next wait can time out.
    ASSERT_EQ(read(m_pipe[0], &t_byte, 1), 1);
    EXPECT_FALSE(m_system.waitForEvent(0.0, m_pipe[0]));
    EXPECT_FALSE(TQPosixAlarmIsArmed());
    EXPECT_EQ(TimerInterval(), 0.0);
}

TEST_F(EventWaitTest, AlarmSetting)
{
    const struct
    {
        // Repeated rows check that setting the same interval again, or stopping a stopped alarm,
        // changes nothing.
        double seconds;
        bool armed;
        double timer;
    } kSteps[] = {
        {0.25, true, 0.25},
        {0.25, true, 0.25},
        {1.5, true, 1.5},
        {0.0, false, 0.0},
        {0.0, false, 0.0},
    };
    for (const auto &t_step : kSteps)
    {
        m_system.alarm(t_step.seconds);
        EXPECT_EQ(TQPosixAlarmIsArmed(), t_step.armed) << t_step.seconds;
        EXPECT_EQ(TQPosixAlarmGetInterval(), t_step.seconds);
        EXPECT_EQ(TimerInterval(), t_step.timer) << t_step.seconds;
    }

    // The last row left the alarm off, and in headless mode a request for 0.25 must not start it.
    g_posix_engine_state.headless = true;
    m_system.alarm(0.25);
    EXPECT_FALSE(TQPosixAlarmIsArmed());
    EXPECT_EQ(TimerInterval(), 0.0);
}

TEST_F(EventWaitTest, SleepOfZero)
{
    m_system.sleep(0.0);
    EXPECT_FALSE(TQPosixAlarmIsArmed());

    // An alarm that was running comes back at 0.5 after the sleep, as it does after a successful
    // wait; one that was off stays off.
    m_system.alarm(0.25);
    m_system.sleep(0.0);
    EXPECT_TRUE(TQPosixAlarmIsArmed());
    EXPECT_EQ(TQPosixAlarmGetInterval(), 0.5);
}

// A stand-in for GLib's default main context: one source watching a pipe.
struct FakeContext
{
    bool ready;
    int fd;
    // Counts the calls of FakeCheck, which shows whether a wait reached that step.
    int checked;
    unsigned short revents;
};
FakeContext s_fake;

void *FakeDefault()
{
    return &s_fake;
}

int FakePrepare(void *context, int *r_priority)
{
    *r_priority = 0;
    return static_cast<FakeContext *>(context)->ready ? 1 : 0;
}

// Sets no time limit of its own (-1) and returns the number of descriptors it needs, which is 1
// even when the array has no room for it.
int FakeQuery(void *context, int, int *r_timeout, TQPosixPollFD *fds, int count)
{
    *r_timeout = -1;
    if (count >= 1)
        fds[0] = {static_cast<FakeContext *>(context)->fd, 1, 0};
    return 1;
}

// Records the readiness that the wait handed back for the descriptor, and reports whether there
// was any.
int FakeCheck(void *context, int, TQPosixPollFD *fds, int count)
{
    FakeContext &t_fake = *static_cast<FakeContext *>(context);
    t_fake.checked += 1;
    t_fake.revents = count >= 1 ? fds[0].revents : 0;
    return t_fake.revents != 0;
}

TEST_F(EventWaitTest, MainContextIsPreparedQueriedAndChecked)
{
    s_fake = {false, m_pipe[0], 0, 0};
    g_posix_main_context = {FakeDefault, FakePrepare, FakeQuery, FakeCheck};

    // A ready source makes the wait answer true without waiting.
    s_fake.ready = true;
    EXPECT_TRUE(m_system.waitForEvent(30.0, -1));
    // A ready source ends the wait at the prepare step, so check is not called.
    EXPECT_EQ(s_fake.checked, 0);

    // The context's descriptors are watched and their readiness handed back.
    s_fake.ready = false;
    std::thread t_writer([this] { EXPECT_EQ(write(m_pipe[1], "x", 1), 1); });
    EXPECT_TRUE(m_system.waitForEvent(30.0, -1));
    t_writer.join();
    EXPECT_EQ(s_fake.checked, 1);
    // FakeQuery handed over revents as 0, so the 1 was filled in by the wait.
    EXPECT_EQ(s_fake.revents, 1);
}

}  // namespace
