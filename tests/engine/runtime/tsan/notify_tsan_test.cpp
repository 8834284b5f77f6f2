// The notification queue under ThreadSanitizer: worker threads push blocking
// and non-blocking, ordinary and safe items while the main thread waits on the
// wake descriptor and dispatches, then finalise races with pushers still
// pushing. Built without GoogleTest (whose build carries the other
// sanitizers): a plain program whose exit status is the verdict.

#include "engine/runtime/notify.h"

#include <atomic>
#include <cstdio>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

int g_failures = 0;

void Check(bool condition, const char *what)
{
    if (!condition)
    {
        fprintf(stderr, "notify_tsan: FAILED: %s\n", what);
        g_failures++;
    }
}

constexpr int kThreads = 6;
constexpr int kPushesPerThread = 2000;

// Per-thread state. The main thread's fields are touched only by callbacks,
// the worker's only by the worker, plus the hand-over the queue provides.
struct Worker
{
    int index = 0;
    int next_sequence = 0;   // main thread: the sequence expected next
    bool in_order = true;    // main thread
    int runs = 0;            // main thread
    int abandoned = 0;       // main thread
    int last_blocking_run = -1;  // written on the main thread, read by the worker after its blocking push
    int accepted = 0;        // worker
};

struct Push
{
    Worker *worker;
    int sequence;
    bool blocking;
};

void Arrive(void *context, bool abandoned)
{
    Push *t_push = static_cast<Push *>(context);
    Worker *t_worker = t_push->worker;
    if (abandoned)
        t_worker->abandoned++;
    else
    {
        t_worker->runs++;
        if (t_push->sequence < t_worker->next_sequence)
            t_worker->in_order = false;
        t_worker->next_sequence = t_push->sequence + 1;
        if (t_push->blocking)
            t_worker->last_blocking_run = t_push->sequence;
    }
    // A blocking pusher frees its own record after the push returns.
    if (!t_push->blocking)
        delete t_push;
}

// Waits for a wake as the platform wait does, reading one byte; false when
// nothing came for a long time (a lost wake-up).
bool AwaitWake(int timeout_ms)
{
    pollfd t_poll = {TQNotifyGetWakeDescriptor(), POLLIN, 0};
    int t_ready = poll(&t_poll, 1, timeout_ms);
    if (t_ready != 1)
        return false;
    char t_byte;
    return read(t_poll.fd, &t_byte, 1) == 1;
}

void PushSome(Worker &worker, int count, bool stop_at_refusal)
{
    for (int i = 0; i < count || stop_at_refusal; i++)
    {
        // Every third push blocks; odd workers push safe items.
        bool t_blocking = i % 3 == 0;
        bool t_safe = worker.index % 2 == 1;
        Push *t_push = new Push{&worker, i, t_blocking};
        bool t_accepted = TQNotifyPush(TQNotifyAbandonableAsCallback(Arrive), t_push, t_blocking, t_safe, true);
        if (t_blocking)
        {
            if (t_accepted && !stop_at_refusal)
                Check(worker.last_blocking_run == i, "a blocking push returned before its callback ran");
            delete t_push;
        }
        else if (!t_accepted)
            delete t_push;
        if (t_accepted)
            worker.accepted++;
        else
        {
            Check(stop_at_refusal, "a push was refused while the queue was open");
            return;
        }
        if (i % 97 == 0)
            TQNotifyWake();
    }
}

// Every item pushed while the queue is open runs exactly once, in each
// thread's order.
void RunWhileOpen()
{
    Check(TQNotifyInitialize(), "initialise");
    std::vector<Worker> t_workers(kThreads);
    std::vector<std::thread> t_threads;
    for (int t = 0; t < kThreads; t++)
    {
        t_workers[t].index = t;
        t_threads.emplace_back([&t_workers, t] { PushSome(t_workers[t], kPushesPerThread, false); });
    }
    int t_expected = kThreads * kPushesPerThread;
    int t_runs = 0;
    bool t_safe_turn = false;
    for (;;)
    {
        // Alternate with waits that leave the safe items queued.
        TQNotifyDispatch(t_safe_turn);
        t_safe_turn = !t_safe_turn;
        t_runs = 0;
        for (const Worker &t_worker : t_workers)
            t_runs += t_worker.runs;
        if (t_runs == t_expected)
            break;
        // Sleep only when nothing waits, as the engine's wait does.
        if (!TQNotifyHasPending() && !AwaitWake(20000))
        {
            Check(false, "no wake-up while items were outstanding");
            break;
        }
    }
    for (std::thread &t_thread : t_threads)
        t_thread.join();
    TQNotifyDispatch(true);
    for (const Worker &t_worker : t_workers)
    {
        Check(t_worker.runs == kPushesPerThread, "every push ran once");
        Check(t_worker.in_order, "one thread's items ran in push order");
        Check(t_worker.abandoned == 0, "nothing abandoned while open");
    }
    Check(!TQNotifyHasPending(), "queues empty at the end");
    TQNotifyFinalize();
}

// Finalise while workers keep pushing until refused: each accepted push is
// run or abandoned exactly once, and no pusher stays blocked.
void FinaliseUnderLoad()
{
    Check(TQNotifyInitialize(), "initialise again");
    std::vector<Worker> t_workers(kThreads);
    std::vector<std::thread> t_threads;
    for (int t = 0; t < kThreads; t++)
    {
        t_workers[t].index = t;
        t_threads.emplace_back([&t_workers, t] { PushSome(t_workers[t], 0, true); });
    }
    for (int t_dispatches = 0; t_dispatches < 200; t_dispatches++)
    {
        if (!TQNotifyHasPending() && !AwaitWake(20000))
        {
            Check(false, "no wake-up under load");
            break;
        }
        TQNotifyDispatch(true);
    }
    TQNotifyFinalize();
    for (std::thread &t_thread : t_threads)
        t_thread.join();
    for (const Worker &t_worker : t_workers)
        Check(t_worker.runs + t_worker.abandoned == t_worker.accepted, "every accepted push ran or was abandoned once");
    Check(!TQNotifyPush(TQNotifyAbandonableAsCallback(Arrive), nullptr, false, false, true), "push after finalise refused");
}

}  // namespace

int main()
{
    RunWhileOpen();
    FinaliseUnderLoad();
    if (g_failures != 0)
        return 1;
    printf("notify_tsan: passed\n");
    return 0;
}
