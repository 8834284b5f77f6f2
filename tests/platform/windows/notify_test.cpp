// The notification queue over the Windows wake event and pooled wait events.

#include "engine/runtime/notify.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include <windows.h>

namespace
{

class WindowsNotifyTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(TQNotifyInitialize()); }
    // The last test finalises the queue itself, so this call must also work on a queue that is
    // already finalised.
    void TearDown() override { TQNotifyFinalize(); }

    // Takes the wake as the UI driver's wait does; the event is auto-reset.
    static bool TakeWake(DWORD milliseconds)
    {
        // A successful wait consumes the signal, so each call takes at most one wake, and a
        // timeout of 0 merely polls.
        return WaitForSingleObject(TQNotifyGetWakeDescriptor(), milliseconds) == WAIT_OBJECT_0;
    }
};

// The log outlives each test and has no lock, so tests that read it clear it first.
std::vector<int> g_log;

void LogPointee(void *context)
{
    g_log.push_back(*static_cast<int *>(context));
}

// An abandoned callback logs its id and a normal one raises runs, which lets a test tell the two
// outcomes apart.
struct Abandonable
{
    int id = 0;
    int runs = 0;
};

void NoteRun(void *context, bool abandoned)
{
    Abandonable *t_state = static_cast<Abandonable *>(context);
    if (abandoned)
        g_log.push_back(t_state->id);
    else
        t_state->runs++;
}

TEST_F(WindowsNotifyTest, TheWakeIsAnAutoResetEventSignalledOncePerDispatch)
{
    ASSERT_NE(TQNotifyGetWakeDescriptor(), kTQSNoWakeHandle);
    g_log.clear();
    // Static storage lets the thread lambdas use the values without a capture.
    static int s_values[] = {1, 2, 3};
    std::thread([] {
        // The three flags are, in order, blocking, safe and abandonable.
        for (int &t_value : s_values)
            EXPECT_TRUE(TQNotifyPush(LogPointee, &t_value, false, false, false));
    }).join();
    EXPECT_TRUE(TQNotifyHasPending());
    // The thread has been joined, so all three pushes are already queued and share this one
    // signal. The long timeout turns a lost wake into a failure instead of a hang.
    EXPECT_TRUE(TakeWake(20000));
    EXPECT_FALSE(TakeWake(0));
    EXPECT_TRUE(TQNotifyDispatch(false));
    EXPECT_EQ(g_log, (std::vector<int>{1, 2, 3}));

    // A dispatch that pops an item takes back a wake no wait has taken yet.
    std::thread([] { EXPECT_TRUE(TQNotifyPush(LogPointee, &s_values[0], false, false, false)); }).join();
    EXPECT_TRUE(TQNotifyDispatch(false));
    EXPECT_FALSE(TakeWake(0));

    TQNotifyWake();
    EXPECT_TRUE(TakeWake(0));
}

TEST_F(WindowsNotifyTest, MainThreadPushesQueueOrRunOrAreRefusedAsTheirKindSays)
{
    g_log.clear();
    static int s_safe = 1, s_ordinary = 2;
    // Non-blocking: queued, also on the main thread.
    ASSERT_TRUE(TQNotifyPush(LogPointee, &s_safe, false, true, false));
    ASSERT_TRUE(TQNotifyPush(LogPointee, &s_ordinary, false, false, false));
    EXPECT_TRUE(g_log.empty());
    EXPECT_TRUE(TQNotifyDispatch(false));
    // The ordinary item overtakes the safe one pushed before it, which stays queued.
    EXPECT_EQ(g_log, (std::vector<int>{2}));
    // Only safe items left: a dispatch that may not run them runs nothing.
    EXPECT_FALSE(TQNotifyDispatch(false));
    EXPECT_TRUE(TQNotifyHasPending());
    EXPECT_TRUE(TQNotifyDispatch(true));
    EXPECT_EQ(g_log, (std::vector<int>{2, 1}));

    // Blocking: an ordinary one runs at once, a safe one is refused.
    Abandonable t_state;
    // Waiting here would deadlock, since the waiting thread is the one that has to dispatch.
    EXPECT_TRUE(TQNotifyPush(TQNotifyAbandonableAsCallback(NoteRun), &t_state, true, false, true));
    EXPECT_EQ(t_state.runs, 1);
    EXPECT_FALSE(TQNotifyPush(TQNotifyAbandonableAsCallback(NoteRun), &t_state, true, true, true));
    EXPECT_FALSE(TQNotifyHasPending());
    EXPECT_EQ(t_state.runs, 1);
}

struct Handover
{
    std::atomic<bool> pusher_returned{false};
    // It starts as true so that a callback that never ran fails the check too.
    bool pusher_returned_before_run = true;
    int value = 0;
};

void RecordHandover(void *context)
{
    Handover *t_handover = static_cast<Handover *>(context);
    t_handover->pusher_returned_before_run = t_handover->pusher_returned.load();
    t_handover->value = 42;
}

// Twice, so the second push takes the first one's pooled wait event.
TEST_F(WindowsNotifyTest, BlockingPushesFromAThreadReturnAfterTheMainThreadRanThem)
{
    for (int t_round = 0; t_round < 2; t_round++)
    {
        Handover t_handover;
        int t_seen = 0;
        bool t_pushed = false;
        std::thread t_worker([&] {
            // The worker reads value without a lock once the push returns, so the push must not
            // return before the callback has finished.
            t_pushed = TQNotifyPush(RecordHandover, &t_handover, true, false, false);
            t_seen = t_handover.value;
            t_handover.pusher_returned = true;
        });
        // The wake shows that the worker's item is queued; dispatching earlier could find nothing
        // and leave the worker blocked at the join.
        ASSERT_TRUE(TakeWake(20000));
        EXPECT_TRUE(TQNotifyDispatch(false));
        t_worker.join();
        EXPECT_TRUE(t_pushed);
        EXPECT_FALSE(t_handover.pusher_returned_before_run);
        EXPECT_EQ(t_seen, 42);
    }
}

TEST_F(WindowsNotifyTest, FinaliseReleasesABlockedPusherAndAbandonsTheQueue)
{
    g_log.clear();
    static int s_plain = 7;
    Abandonable t_queued{1}, t_blocked{2};
    bool t_pushed = false;
    std::thread t_worker([&] {
        t_pushed = TQNotifyPush(TQNotifyAbandonableAsCallback(NoteRun), &t_blocked, true, true, true);
    });
    ASSERT_TRUE(TakeWake(20000));
    ASSERT_TRUE(TQNotifyPush(LogPointee, &s_plain, false, false, false));
    ASSERT_TRUE(TQNotifyPush(TQNotifyAbandonableAsCallback(NoteRun), &t_queued, false, false, true));

    TQNotifyFinalize();
    t_worker.join();

    EXPECT_TRUE(t_pushed);
    // The blocked item was queued first but is abandoned last. The plain item is dropped silently,
    // because its callback cannot be told that it was abandoned; otherwise 7 would appear here.
    EXPECT_EQ(g_log, (std::vector<int>{1, 2}));
    EXPECT_EQ(t_queued.runs + t_blocked.runs, 0);
    EXPECT_FALSE(TQNotifyPush(LogPointee, &s_plain, false, false, false));
    // Before finalising, a blocking ordinary push on this thread would have run at once; now it is
    // refused as well.
    EXPECT_FALSE(TQNotifyPush(LogPointee, &s_plain, true, false, false));
    EXPECT_EQ(TQNotifyGetWakeDescriptor(), kTQSNoWakeHandle);
}

}  // namespace
