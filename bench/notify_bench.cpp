// Notifications handed from a worker thread to the main thread: the queue's
// pushes, woken through its pipe and drained by dispatch, against a
// std::mutex + std::deque + std::condition_variable queue doing the same.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <utility>

#include "bench/bench-support.h"
#include "engine/runtime/notify.h"

namespace
{

constexpr int kPushes = 1000000;
constexpr int kRoundTrips = 20000;

void Count(void *context)
{
    ++*static_cast<int *>(context);
}

// The main thread's side of a wait: sleep on the descriptor until woken, take
// the wake byte, run what is queued.
void DrainUntil(const int &count, int target)
{
    int t_descriptor = TQNotifyGetWakeDescriptor();
    while (count < target)
    {
        pollfd t_poll = {t_descriptor, POLLIN, 0};
        if (poll(&t_poll, 1, 1000) == 1)
        {
            char t_bytes[64];
            if (read(t_descriptor, t_bytes, sizeof t_bytes) < 0)
                abort();
        }
        TQNotifyDispatch(false);
    }
}

void RunNotify(benchmark::State &state, int pushes, bool blocking)
{
    if (!TQNotifyInitialize())
        abort();
    for (auto _ : state)
    {
        int t_count = 0;
        std::thread t_worker([&t_count, pushes, blocking] {
            for (int i = 0; i < pushes; i++)
                if (!TQNotifyPush(Count, &t_count, blocking, false, false))
                    abort();
        });
        DrainUntil(t_count, pushes);
        t_worker.join();
    }
    TQNotifyFinalize();
    state.SetItemsProcessed(int64_t(state.iterations()) * pushes);
}

// The baseline hands over the same callback and context; the consumer takes
// one item per lock and runs it unlocked, as dispatch does.
class BaselineQueue
{
public:
    void Push(TQNotifyCallback callback, void *context)
    {
        {
            std::lock_guard<std::mutex> t_lock(m_mutex);
            m_items.emplace_back(callback, context);
        }
        m_ready.notify_one();
    }

    void DrainUntil(const int &count, int target)
    {
        while (count < target)
        {
            std::pair<TQNotifyCallback, void *> t_item;
            {
                std::unique_lock<std::mutex> t_lock(m_mutex);
                m_ready.wait(t_lock, [this] { return !m_items.empty(); });
                t_item = m_items.front();
                m_items.pop_front();
            }
            t_item.first(t_item.second);
        }
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<std::pair<TQNotifyCallback, void *>> m_items;
};

// A blocking baseline push waits on a condition of its own until run.
struct BlockingBaselineItem
{
    int *count;
    std::mutex mutex;
    std::condition_variable done_condition;
    bool done = false;
};

void CountAndRelease(void *context)
{
    BlockingBaselineItem *t_item = static_cast<BlockingBaselineItem *>(context);
    ++*t_item->count;
    std::lock_guard<std::mutex> t_lock(t_item->mutex);
    t_item->done = true;
    t_item->done_condition.notify_one();
}

void RunBaseline(benchmark::State &state, int pushes, bool blocking)
{
    for (auto _ : state)
    {
        BaselineQueue t_queue;
        int t_count = 0;
        std::thread t_worker([&t_queue, &t_count, pushes, blocking] {
            for (int i = 0; i < pushes; i++)
            {
                if (!blocking)
                {
                    t_queue.Push(Count, &t_count);
                    continue;
                }
                BlockingBaselineItem t_item;
                t_item.count = &t_count;
                t_queue.Push(CountAndRelease, &t_item);
                std::unique_lock<std::mutex> t_lock(t_item.mutex);
                t_item.done_condition.wait(t_lock, [&t_item] { return t_item.done; });
            }
        });
        t_queue.DrainUntil(t_count, pushes);
        t_worker.join();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * pushes);
}

void BM_NotifyPush(benchmark::State &state)
{
    RunNotify(state, kPushes, false);
}
BENCHMARK(BM_NotifyPush)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MutexDequeConditionPush(benchmark::State &state)
{
    RunBaseline(state, kPushes, false);
}
BENCHMARK(BM_MutexDequeConditionPush)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NotifyBlockingPush(benchmark::State &state)
{
    RunNotify(state, kRoundTrips, true);
}
BENCHMARK(BM_NotifyBlockingPush)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MutexDequeConditionBlockingPush(benchmark::State &state)
{
    RunBaseline(state, kRoundTrips, true);
}
BENCHMARK(BM_MutexDequeConditionBlockingPush)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
