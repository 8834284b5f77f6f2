// The main-thread notification queue over POSIX threads and a wake-up pipe.

#include "engine/runtime/notify.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <new>
#include <pthread.h>
#include <unistd.h>

// A blocking pusher sleeps on its own condition, never on the queue mutex, so
// the main thread can keep pushing and dispatching meanwhile.
struct TQNotifyWaitObject
{
    TQNotifyWaitObject *next;
    pthread_mutex_t mutex;
    pthread_cond_t condition;
    uint8_t signalled;
};

namespace
{

struct TQNotifyQueue
{
    TQNotifyItem *head;
    TQNotifyItem *tail;
};

// The mutex lives for the whole process rather than from initialise to
// finalise: a pusher on another thread may still reach it while the main
// thread finalises, and must then find the closed flag, not a dead mutex.
pthread_mutex_t s_mutex = PTHREAD_MUTEX_INITIALIZER;

// Written on the main thread; read without the mutex by pushers as a fast
// refusal, and again under the mutex before anything is queued.
std::atomic<bool> s_initialised{false};
std::atomic<bool> s_closed{false};

pthread_t s_main_thread;

// Guarded by s_mutex. The write end is only written under the mutex so that
// finalise cannot close it (and the number be reused) under a waker's feet.
int s_wake_read = -1;
int s_wake_write = -1;

// Guarded by s_mutex for every change; atomic so that a waker may skip the
// mutex when a wake is plainly already pending.
std::atomic<bool> s_wake_pending{false};

TQNotifyQueue s_ordinary = {nullptr, nullptr};
TQNotifyQueue s_safe = {nullptr, nullptr};
TQNotifyWaitObject *s_pool = nullptr;

class Lock
{
public:
    Lock() { pthread_mutex_lock(&s_mutex); }
    ~Lock() { pthread_mutex_unlock(&s_mutex); }
    Lock(const Lock &) = delete;
    Lock &operator=(const Lock &) = delete;
};

bool IsOpen()
{
    return s_initialised.load(std::memory_order_acquire) && !s_closed.load(std::memory_order_acquire);
}

bool IsMainThread()
{
    return pthread_equal(pthread_self(), s_main_thread) != 0;
}

void Append(TQNotifyQueue &queue, TQNotifyItem *item)
{
    item->next = nullptr;
    if (queue.tail != nullptr)
        queue.tail->next = item;
    else
        queue.head = item;
    queue.tail = item;
}

TQNotifyItem *TakeHead(TQNotifyQueue &queue)
{
    TQNotifyItem *t_item = queue.head;
    if (t_item == nullptr)
        return nullptr;
    queue.head = t_item->next;
    if (queue.head == nullptr)
        queue.tail = nullptr;
    t_item->next = nullptr;
    return t_item;
}

void Run(const TQNotifyItem &item, bool abandoned)
{
    if (item.takes_abandoned_flag)
        reinterpret_cast<TQNotifyAbandonableCallback>(reinterpret_cast<void (*)()>(item.callback))(item.context, abandoned);
    else
        item.callback(item.context);
}

TQNotifyWaitObject *WaitObjectCreate()
{
    TQNotifyWaitObject *t_wait = new (std::nothrow) TQNotifyWaitObject;
    if (t_wait == nullptr)
        return nullptr;
    t_wait->next = nullptr;
    t_wait->signalled = 0;
    if (pthread_mutex_init(&t_wait->mutex, nullptr) != 0)
    {
        delete t_wait;
        return nullptr;
    }
    if (pthread_cond_init(&t_wait->condition, nullptr) != 0)
    {
        pthread_mutex_destroy(&t_wait->mutex);
        delete t_wait;
        return nullptr;
    }
    return t_wait;
}

void WaitObjectDestroy(TQNotifyWaitObject *wait)
{
    pthread_cond_destroy(&wait->condition);
    pthread_mutex_destroy(&wait->mutex);
    delete wait;
}

// After this the pusher owns the item again: nothing here touches it or the
// wait object once the wait object's mutex is released.
void WaitObjectSignal(TQNotifyWaitObject *wait)
{
    pthread_mutex_lock(&wait->mutex);
    wait->signalled = 1;
    pthread_cond_signal(&wait->condition);
    pthread_mutex_unlock(&wait->mutex);
}

void WaitObjectAwait(TQNotifyWaitObject *wait)
{
    pthread_mutex_lock(&wait->mutex);
    while (wait->signalled == 0)
        pthread_cond_wait(&wait->condition, &wait->mutex);
    wait->signalled = 0;
    pthread_mutex_unlock(&wait->mutex);
}

// Called with s_mutex held. A full pipe is already readable, so a refused
// write loses nothing.
void WakeLocked()
{
    if (s_wake_pending.load(std::memory_order_relaxed) || s_wake_write < 0)
        return;
    s_wake_pending.store(true, std::memory_order_relaxed);
    const uint8_t t_byte = 1;
    while (write(s_wake_write, &t_byte, 1) < 0 && errno == EINTR)
    {
    }
}

// Hands a taken item back after its callback ran (or was skipped): a blocked
// pusher frees it, otherwise it is freed here.
void Release(TQNotifyItem *item)
{
    if (item->wait != nullptr)
        WaitObjectSignal(item->wait);
    else
        delete item;
}

// Runs one queue until it is empty, re-testing after every callback so that
// items pushed meanwhile (by the callbacks too) are served now.
bool DispatchQueue(TQNotifyQueue &queue)
{
    bool t_ran = false;
    for (;;)
    {
        TQNotifyItem *t_item;
        {
            Lock t_lock;
            t_item = TakeHead(queue);
            // Cleared even when nothing is taken: a push from here on must
            // write a new byte, or an ordinary push arriving while only safe
            // items wait would never wake a wait that does not dispatch.
            s_wake_pending.store(false, std::memory_order_relaxed);
        }
        if (t_item == nullptr)
            return t_ran;
        Run(*t_item, false);
        t_ran = true;
        Release(t_item);
    }
}

void Abandon(TQNotifyItem *list)
{
    while (list != nullptr)
    {
        TQNotifyItem *t_next = list->next;
        if (list->takes_abandoned_flag)
            Run(*list, true);
        Release(list);
        list = t_next;
    }
}

}  // namespace

bool TQNotifyInitialize()
{
    if (s_initialised.load(std::memory_order_acquire))
        return true;
    int t_pipe[2];
    if (pipe2(t_pipe, O_NONBLOCK | O_CLOEXEC) != 0)
        return false;
    {
        Lock t_lock;
        s_wake_read = t_pipe[0];
        s_wake_write = t_pipe[1];
        s_wake_pending.store(false, std::memory_order_relaxed);
    }
    s_main_thread = pthread_self();
    s_closed.store(false, std::memory_order_release);
    s_initialised.store(true, std::memory_order_release);
    return true;
}

void TQNotifyFinalize()
{
    if (!s_initialised.load(std::memory_order_acquire))
        return;
    s_closed.store(true, std::memory_order_release);
    s_initialised.store(false, std::memory_order_release);

    // Callbacks never run under the mutex: an abandoned callback may push
    // (and be refused) without deadlocking.
    TQNotifyItem *t_ordinary;
    TQNotifyItem *t_safe;
    int t_read;
    int t_write;
    {
        Lock t_lock;
        t_ordinary = s_ordinary.head;
        t_safe = s_safe.head;
        s_ordinary = {nullptr, nullptr};
        s_safe = {nullptr, nullptr};
        t_read = s_wake_read;
        t_write = s_wake_write;
        s_wake_read = -1;
        s_wake_write = -1;
        s_wake_pending.store(false, std::memory_order_relaxed);
    }
    Abandon(t_ordinary);
    Abandon(t_safe);

    TQNotifyWaitObject *t_pool;
    {
        Lock t_lock;
        t_pool = s_pool;
        s_pool = nullptr;
    }
    while (t_pool != nullptr)
    {
        TQNotifyWaitObject *t_next = t_pool->next;
        WaitObjectDestroy(t_pool);
        t_pool = t_next;
    }
    close(t_read);
    close(t_write);
}

bool TQNotifyPush(TQNotifyCallback callback, void *context, bool blocking, bool safe, bool takes_abandoned_flag)
{
    if (!IsOpen())
        return false;

    if (blocking && IsMainThread())
    {
        // A safe item could never be served while its only dispatcher waits
        // for it.
        if (safe)
            return false;
        TQNotifyItem t_item = {nullptr, uint8_t(takes_abandoned_flag), callback, context, nullptr};
        Run(t_item, false);
        return true;
    }

    TQNotifyItem *t_item = new (std::nothrow) TQNotifyItem{nullptr, uint8_t(takes_abandoned_flag), callback, context, nullptr};
    if (t_item == nullptr)
        return false;

    if (blocking)
    {
        {
            Lock t_lock;
            t_item->wait = s_pool;
            if (s_pool != nullptr)
                s_pool = s_pool->next;
        }
        if (t_item->wait == nullptr)
            t_item->wait = WaitObjectCreate();
        if (t_item->wait == nullptr)
        {
            delete t_item;
            return false;
        }
    }

    TQNotifyWaitObject *t_wait = t_item->wait;
    {
        Lock t_lock;
        // Tested again here: finalise may have emptied the queues since the
        // first test, and nothing may be queued after it did.
        if (s_closed.load(std::memory_order_relaxed) || !s_initialised.load(std::memory_order_relaxed))
        {
            if (t_wait != nullptr)
                WaitObjectDestroy(t_wait);
            delete t_item;
            return false;
        }
        Append(safe ? s_safe : s_ordinary, t_item);
        WakeLocked();
    }

    // A non-blocking item now belongs to the queue.
    if (!blocking)
        return true;

    WaitObjectAwait(t_wait);
    {
        Lock t_lock;
        if (s_initialised.load(std::memory_order_relaxed))
        {
            t_wait->next = s_pool;
            s_pool = t_wait;
            t_wait = nullptr;
        }
    }
    // Released by finalise, whose pool is already gone.
    if (t_wait != nullptr)
        WaitObjectDestroy(t_wait);
    delete t_item;
    return true;
}

bool TQNotifyDispatch(bool allow_safe)
{
    bool t_ran = DispatchQueue(s_ordinary);
    if (allow_safe && DispatchQueue(s_safe))
        t_ran = true;
    return t_ran;
}

void TQNotifyWake()
{
    if (s_wake_pending.load(std::memory_order_relaxed))
        return;
    Lock t_lock;
    WakeLocked();
}

bool TQNotifyHasPending()
{
    Lock t_lock;
    return s_ordinary.head != nullptr || s_safe.head != nullptr;
}

int TQNotifyGetWakeDescriptor()
{
    Lock t_lock;
    return s_wake_read;
}
