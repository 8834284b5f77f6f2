#include "engine/runtime/notify.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

// Each test owns a fresh queue, made on the test's thread (the main thread).
class NotifyTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(TQNotifyInitialize()); }
    void TearDown() override { TQNotifyFinalize(); }

    static int BytesInPipe()
    {
        int t_count = -1;
        EXPECT_EQ(ioctl(TQNotifyGetWakeDescriptor(), FIONREAD, &t_count), 0);
        return t_count;
    }

    // What the platform's wait does when the descriptor wakes it. The timeout
    // only keeps a broken queue from hanging the test.
    static bool AwaitWake()
    {
        pollfd t_poll = {TQNotifyGetWakeDescriptor(), POLLIN, 0};
        if (poll(&t_poll, 1, 20000) != 1)
            return false;
        char t_byte;
        return read(t_poll.fd, &t_byte, 1) == 1;
    }
};

// The log of callbacks run, in order; touched on the main thread only.
std::vector<int> g_log;

void LogPointee(void *context)
{
    g_log.push_back(*static_cast<int *>(context));
}

struct Abandonable
{
    int id = 0;
    int runs = 0;
};

// Abandonments go to the log, by id.
void NoteRun(void *context, bool abandoned)
{
    Abandonable *t_state = static_cast<Abandonable *>(context);
    if (abandoned)
        g_log.push_back(t_state->id);
    else
        t_state->runs++;
}

TEST_F(NotifyTest, PushesFromAThreadWakeOnceAndRunInOrder)
{
    g_log.clear();
    static int s_values[] = {1, 2, 3};
    std::thread t_worker([] {
        for (int &t_value : s_values)
            EXPECT_TRUE(TQNotifyPush(LogPointee, &t_value, false, false, false));
    });
    t_worker.join();

    EXPECT_TRUE(TQNotifyHasPending());
    EXPECT_EQ(BytesInPipe(), 1);
    ASSERT_TRUE(AwaitWake());

    EXPECT_TRUE(TQNotifyDispatch(false));
    EXPECT_EQ(g_log, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(TQNotifyHasPending());
    EXPECT_FALSE(TQNotifyDispatch(true));
    EXPECT_EQ(BytesInPipe(), 0);

    // The dispatch ended the pending wake: the next push wakes again.
    std::thread([] { EXPECT_TRUE(TQNotifyPush(LogPointee, &s_values[0], false, false, false)); }).join();
    EXPECT_EQ(BytesInPipe(), 1);
    EXPECT_TRUE(TQNotifyDispatch(false));
}

TEST_F(NotifyTest, WakeWritesOneByteUntilADispatch)
{
    TQNotifyWake();
    TQNotifyWake();
    EXPECT_EQ(BytesInPipe(), 1);
    ASSERT_TRUE(AwaitWake());
    EXPECT_FALSE(TQNotifyDispatch(true));
    TQNotifyWake();
    EXPECT_EQ(BytesInPipe(), 1);
}

// A full pipe must never stall a pusher, and a started child must not inherit it.
TEST_F(NotifyTest, WakeDescriptorIsNonBlockingAndCloseOnExec)
{
    int t_descriptor = TQNotifyGetWakeDescriptor();
    ASSERT_GE(t_descriptor, 0);
    EXPECT_TRUE(fcntl(t_descriptor, F_GETFL) & O_NONBLOCK);
    EXPECT_TRUE(fcntl(t_descriptor, F_GETFD) & FD_CLOEXEC);
}

TEST_F(NotifyTest, SafeItemsRunOnlyWhenDispatchingAndAfterOrdinaryOnes)
{
    g_log.clear();
    static int s_safe = 1, s_first = 2, s_second = 3;
    // Non-blocking pushes on the main thread are queued like any other.
    ASSERT_TRUE(TQNotifyPush(LogPointee, &s_safe, false, true, false));
    ASSERT_TRUE(TQNotifyPush(LogPointee, &s_first, false, false, false));
    ASSERT_TRUE(TQNotifyPush(LogPointee, &s_second, false, false, false));
    EXPECT_TRUE(g_log.empty());

    EXPECT_TRUE(TQNotifyDispatch(false));
    EXPECT_EQ(g_log, (std::vector<int>{2, 3}));
    EXPECT_TRUE(TQNotifyHasPending());
    EXPECT_FALSE(TQNotifyDispatch(false));

    EXPECT_TRUE(TQNotifyDispatch(true));
    EXPECT_EQ(g_log, (std::vector<int>{2, 3, 1}));
    EXPECT_FALSE(TQNotifyHasPending());
}

// A safe item left queued by a wait that does not dispatch must not swallow the
// wake of a later ordinary push.
TEST_F(NotifyTest, OrdinaryPushWakesWhileASafeItemWaits)
{
    g_log.clear();
    static int s_safe = 1, s_ordinary = 2;
    std::thread([] { EXPECT_TRUE(TQNotifyPush(LogPointee, &s_safe, false, true, false)); }).join();
    ASSERT_TRUE(AwaitWake());
    EXPECT_FALSE(TQNotifyDispatch(false));

    std::thread([] { EXPECT_TRUE(TQNotifyPush(LogPointee, &s_ordinary, false, false, false)); }).join();
    EXPECT_EQ(BytesInPipe(), 1);
    ASSERT_TRUE(AwaitWake());
    EXPECT_TRUE(TQNotifyDispatch(false));
    EXPECT_EQ(g_log, (std::vector<int>{2}));
}

void PushAgainUntilThree(void *context)
{
    int &t_depth = *static_cast<int *>(context);
    g_log.push_back(t_depth);
    if (t_depth++ < 3)
    {
        EXPECT_TRUE(TQNotifyPush(PushAgainUntilThree, context, false, false, false));
    }
}

TEST_F(NotifyTest, ItemsPushedByCallbacksRunInTheSameDispatch)
{
    g_log.clear();
    int t_depth = 1;
    ASSERT_TRUE(TQNotifyPush(PushAgainUntilThree, &t_depth, false, false, false));
    EXPECT_TRUE(TQNotifyDispatch(false));
    EXPECT_EQ(g_log, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(TQNotifyHasPending());
}

TEST_F(NotifyTest, BlockingPushOnTheMainThreadRunsAtOnceOrIsRefused)
{
    g_log.clear();
    Abandonable t_state;
    ASSERT_TRUE(TQNotifyPush(TQNotifyAbandonableAsCallback(NoteRun), &t_state, true, false, true));
    EXPECT_EQ(t_state.runs, 1);
    EXPECT_FALSE(TQNotifyHasPending());
    EXPECT_EQ(BytesInPipe(), 0);

    EXPECT_FALSE(TQNotifyPush(TQNotifyAbandonableAsCallback(NoteRun), &t_state, true, true, true));
    EXPECT_FALSE(TQNotifyHasPending());
    EXPECT_FALSE(TQNotifyDispatch(true));
    EXPECT_EQ(t_state.runs, 1);
    EXPECT_TRUE(g_log.empty());
}

struct Handover
{
    std::atomic<bool> pusher_returned{false};
    bool pusher_returned_before_run = true;
    int value = 0;
};

void RecordHandover(void *context)
{
    Handover *t_handover = static_cast<Handover *>(context);
    t_handover->pusher_returned_before_run = t_handover->pusher_returned.load();
    t_handover->value = 42;
}

TEST_F(NotifyTest, BlockingPushFromAThreadReturnsAfterTheMainThreadRanIt)
{
    Handover t_handover;
    int t_seen = 0;
    bool t_pushed = false;
    std::thread t_worker([&] {
        t_pushed = TQNotifyPush(RecordHandover, &t_handover, true, false, false);
        // Plain read: only the push's hand-over orders it after the write.
        t_seen = t_handover.value;
        t_handover.pusher_returned = true;
    });
    ASSERT_TRUE(AwaitWake());
    EXPECT_TRUE(TQNotifyDispatch(false));
    t_worker.join();

    EXPECT_TRUE(t_pushed);
    EXPECT_FALSE(t_handover.pusher_returned_before_run);
    EXPECT_EQ(t_seen, 42);
}

TEST_F(NotifyTest, FinaliseAbandonsQueuedItemsAndReleasesBlockedPushers)
{
    g_log.clear();
    static int s_plain = 7;
    Abandonable t_queued{1}, t_blocked{2};
    bool t_pushed = false;
    std::thread t_worker([&] {
        t_pushed = TQNotifyPush(TQNotifyAbandonableAsCallback(NoteRun), &t_blocked, true, true, true);
    });
    // Readable once the worker's item is queued.
    ASSERT_TRUE(AwaitWake());
    ASSERT_TRUE(TQNotifyPush(LogPointee, &s_plain, false, false, false));
    ASSERT_TRUE(TQNotifyPush(TQNotifyAbandonableAsCallback(NoteRun), &t_queued, false, false, true));

    TQNotifyFinalize();
    t_worker.join();

    EXPECT_TRUE(t_pushed);
    // The ordinary queue first; a callback without the flag is not called.
    EXPECT_EQ(g_log, (std::vector<int>{1, 2}));
    EXPECT_EQ(t_queued.runs + t_blocked.runs, 0);

    EXPECT_FALSE(TQNotifyPush(LogPointee, &s_plain, false, false, false));
    EXPECT_FALSE(TQNotifyPush(LogPointee, &s_plain, true, false, false));
    EXPECT_FALSE(TQNotifyHasPending());
    EXPECT_EQ(TQNotifyGetWakeDescriptor(), -1);
}

// Every pusher's items arrive, each thread's in its own order, while blocking
// and non-blocking pushes mix with the main thread's dispatching.
TEST_F(NotifyTest, ConcurrentPushersAllArriveInPerThreadOrder)
{
    constexpr int kThreads = 8;
    constexpr int kPushes = 500;
    struct Item
    {
        int thread;
        int sequence;
    };
    static std::vector<int> s_next;
    static int s_total;
    s_next.assign(kThreads, 0);
    s_total = 0;
    static bool s_in_order;
    s_in_order = true;
    auto t_arrive = [](void *context) {
        Item *t_item = static_cast<Item *>(context);
        if (s_next[t_item->thread] != t_item->sequence)
            s_in_order = false;
        s_next[t_item->thread] = t_item->sequence + 1;
        s_total++;
        delete t_item;
    };
    std::vector<std::thread> t_workers;
    for (int t = 0; t < kThreads; t++)
        t_workers.emplace_back([t, t_arrive] {
            for (int i = 0; i < kPushes; i++)
                EXPECT_TRUE(TQNotifyPush(t_arrive, new Item{t, i}, i % 3 == 0, t % 2 == 1, false));
        });
    while (s_total < kThreads * kPushes)
    {
        if (!AwaitWake())
            break;
        TQNotifyDispatch(true);
    }
    for (std::thread &t_worker : t_workers)
        t_worker.join();

    EXPECT_EQ(s_total, kThreads * kPushes);
    EXPECT_TRUE(s_in_order);
    EXPECT_FALSE(TQNotifyHasPending());
}

}  // namespace
