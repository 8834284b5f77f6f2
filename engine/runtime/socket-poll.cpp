// poll() rather than select(): a descriptor set has room for descriptors
// below 1,024 only, and placing a higher one there writes past the set.

#include "engine/runtime/socket-poll.h"

#include "engine/runtime/notify.h"
#include "foundation/system-socket.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <pthread.h>
#include <thread>

namespace
{

TQSocketPollClient s_client = {nullptr, nullptr};

pthread_mutex_t s_mutex;
TQSWakeChannel s_wake;
pthread_t s_thread;
std::atomic<bool> s_keep_running{false};
// Main thread only.
bool s_thread_exists = false;
// Set by the thread as its last act; lets a stopping main thread serve a
// batch the thread is still blocked on.
std::atomic<bool> s_thread_finished{false};
// While set, batches are dropped: the engine is closing.
bool s_stopping = false;

// The published watch list (mutex held).
TQSocketPollWatch *s_watches = nullptr;
uint32_t s_watch_count = 0;
uint32_t s_watch_capacity = 0;

struct Batch
{
    const TQSocketPollReady *ready;
    uint32_t count;
};

// Main thread: asks the client for the watch list under the mutex.
void Publish()
{
    if (!s_thread_exists)
        return;
    pthread_mutex_lock(&s_mutex);
    uint32_t t_count = 0;
    if (s_client.build != nullptr)
    {
        t_count = s_client.build(s_watches, s_watch_capacity);
        if (t_count > s_watch_capacity)
        {
            uint32_t t_capacity = t_count + 16;
            void *t_grown = realloc(s_watches, size_t(t_capacity) * sizeof(TQSocketPollWatch));
            if (t_grown != nullptr)
            {
                s_watches = static_cast<TQSocketPollWatch *>(t_grown);
                s_watch_capacity = t_capacity;
                t_count = s_client.build(s_watches, s_watch_capacity);
            }
            if (t_count > s_watch_capacity)
                t_count = s_watch_capacity;
        }
    }
    s_watch_count = t_count;
    pthread_mutex_unlock(&s_mutex);
}

void HandleBatch(void *context)
{
    const Batch *t_batch = static_cast<const Batch *>(context);
    if (s_stopping)
        return;
    if (s_client.handle != nullptr)
        s_client.handle(t_batch->ready, t_batch->count);
    // The handlers changed what is to be watched; the thread polls again next.
    Publish();
}

void DrainOneByte()
{
    TQSWakeChannelDrain(s_wake);
}

// Waits on the pipe alone: the published list is stale or cannot be served.
void WaitForWake()
{
    struct pollfd t_pipe = TQSSocketPollEntry(s_wake.read_end, POLLIN);
    if (TQSSocketPoll(&t_pipe, 1, -1) > 0)
        DrainOneByte();
}

void *ThreadMain(void *)
{
    struct pollfd *t_fds = nullptr;
    TQSocketPollReady *t_ready = nullptr;
    uint32_t t_capacity = 0;

    while (s_keep_running.load())
    {
        pthread_mutex_lock(&s_mutex);
        uint32_t t_count = s_watch_count;
        if (t_count + 1 > t_capacity)
        {
            uint32_t t_new_capacity = t_count + 17;
            void *t_new_fds = realloc(t_fds, size_t(t_new_capacity) * sizeof(struct pollfd));
            if (t_new_fds != nullptr)
                t_fds = static_cast<struct pollfd *>(t_new_fds);
            void *t_new_ready = realloc(t_ready, size_t(t_new_capacity) * sizeof(TQSocketPollReady));
            if (t_new_ready != nullptr)
                t_ready = static_cast<TQSocketPollReady *>(t_new_ready);
            if (t_new_fds != nullptr && t_new_ready != nullptr)
                t_capacity = t_new_capacity;
        }
        if (t_count + 1 > t_capacity)
            t_count = t_capacity > 0 ? t_capacity - 1 : 0;
        uint32_t t_used = 0;
        if (t_fds != nullptr)
        {
            t_fds[t_used++] = TQSSocketPollEntry(s_wake.read_end, POLLIN);
            for (uint32_t i = 0; i < t_count; i++)
            {
                short t_events = POLLPRI;
                if (s_watches[i].read)
                    t_events |= POLLIN;
                if (s_watches[i].write)
                    t_events |= POLLOUT;
                t_fds[t_used++] = TQSSocketPollEntry(s_watches[i].descriptor, t_events);
            }
        }
        pthread_mutex_unlock(&s_mutex);

        if (t_fds == nullptr)
        {
            WaitForWake();
            continue;
        }

        if (TQSSocketPoll(t_fds, t_used, -1) <= 0)
            continue;
        // A wake comes first; the sockets that were ready too are reported by
        // the next poll over the list published with the wake.
        if (t_fds[0].revents != 0)
        {
            DrainOneByte();
            continue;
        }

        uint32_t t_ready_count = 0;
        bool t_stale = false;
        for (uint32_t i = 1; i < t_used; i++)
        {
            short t_events = t_fds[i].events;
            short t_revents = t_fds[i].revents;
            if (t_revents == 0)
                continue;
            // A descriptor closed since the list was published.
            if ((t_revents & POLLNVAL) != 0)
            {
                t_stale = true;
                continue;
            }
            TQSocketPollReady t_entry;
            t_entry.descriptor = int32_t(t_fds[i].fd);
            t_entry.read = (t_events & POLLIN) != 0 && (t_revents & (POLLIN | POLLHUP | POLLERR)) != 0;
            t_entry.write = (t_events & POLLOUT) != 0 && (t_revents & (POLLOUT | POLLERR)) != 0;
            t_entry.error = (t_revents & POLLPRI) != 0;
            if (t_entry.read || t_entry.write || t_entry.error)
                t_ready[t_ready_count++] = t_entry;
        }

        if (t_ready_count == 0)
        {
            // Only stale or unwanted conditions: polling again would return at
            // once, so wait for the next published list instead.
            if (t_stale || t_used > 1)
                WaitForWake();
            continue;
        }

        std::sort(t_ready, t_ready + t_ready_count,
                  [](const TQSocketPollReady &a, const TQSocketPollReady &b) { return a.descriptor < b.descriptor; });
        Batch t_batch = {t_ready, t_ready_count};
        if (!TQNotifyPush(HandleBatch, &t_batch, true, false, false))
            WaitForWake();
    }

    free(t_fds);
    free(t_ready);
    s_thread_finished.store(true);
    return nullptr;
}

bool MakePipe()
{
    return s_wake.read_end >= 0 || TQSWakeChannelCreate(s_wake);
}

void WriteWakeByte()
{
    TQSWakeChannelSignal(s_wake);
}

}  // namespace

void TQSocketPollSetClient(const TQSocketPollClient *client)
{
    if (client != nullptr)
        s_client = *client;
    else
        s_client = {nullptr, nullptr};
}

void TQSocketPollWake()
{
    if (s_thread_exists)
    {
        Publish();
        WriteWakeByte();
        return;
    }
    if (pthread_mutex_init(&s_mutex, nullptr) != 0)
        return;
    if (!MakePipe())
    {
        pthread_mutex_destroy(&s_mutex);
        return;
    }
    s_keep_running.store(true);
    s_thread_finished.store(false);
    s_stopping = false;
    // The list is published before the thread first reads it.
    s_thread_exists = true;
    Publish();
    if (pthread_create(&s_thread, nullptr, ThreadMain, nullptr) != 0)
    {
        s_thread_exists = false;
        s_keep_running.store(false);
        pthread_mutex_destroy(&s_mutex);
    }
}

void TQSocketPollReset()
{
    s_keep_running.store(false);
    s_thread_exists = false;
}

void TQSocketPollStop()
{
    if (!s_thread_exists)
        return;
    s_stopping = true;
    s_keep_running.store(false);
    WriteWakeByte();
    // The thread may be blocked handing over a batch: serve the queue (the
    // batch is dropped) until it has left its loop. The queue's own wake is
    // left to the platform's wait, whatever the system makes it of.
    while (!s_thread_finished.load())
    {
        if (!TQNotifyDispatch(false))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    int t_error = pthread_join(s_thread, nullptr);
    if (t_error == 0 || t_error == ESRCH || t_error == EINVAL)
        s_thread_exists = false;
    pthread_mutex_destroy(&s_mutex);
    free(s_watches);
    s_watches = nullptr;
    s_watch_count = 0;
    s_watch_capacity = 0;
    s_stopping = false;
}

bool TQSocketPollIsRunning()
{
    return s_thread_exists;
}

void TQSocketListLock()
{
    if (s_thread_exists)
        pthread_mutex_lock(&s_mutex);
}

void TQSocketListUnlock()
{
    if (s_thread_exists)
        pthread_mutex_unlock(&s_mutex);
}
