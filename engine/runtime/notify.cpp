// The main-thread notification queue. The lock, the waits of blocking pushers
// and the wake of the main thread's wait are the system layer's: a pipe and
// pthreads on POSIX, auto-reset events and a critical section on Windows.

#include "engine/runtime/notify.h"

#include <atomic>
#include <new>
#include <thread>

// A blocking pusher sleeps on its own event, never on the queue lock, so the
// main thread can keep pushing and dispatching meanwhile.
struct TQNotifyWaitObject
{
    TQNotifyWaitObject *next;
    TQSEventRef event;
};

namespace
{

struct TQNotifyQueue
{
    TQNotifyItem *head;
    TQNotifyItem *tail;
};

// The lock lives for the whole process rather than from initialise to
// finalise: a pusher on another thread may still reach it while the main
// thread finalises, and must then find the closed flag, not a dead lock.
TQSLockRef QueueLock()
{
    static TQSLockRef s_lock = [] {
        TQSLockRef t_lock = nullptr;
        return TQSLockCreate(t_lock) ? t_lock : nullptr;
    }();
    return s_lock;
}

// Written on the main thread; read without the lock by pushers as a fast
// refusal, and again under the lock before anything is queued.
std::atomic<bool> s_initialised{false};
std::atomic<bool> s_closed{false};

std::thread::id s_main_thread;

// Guarded by the lock. The wake is only raised under the lock so that
// finalise cannot destroy it under a waker's feet.
TQSWakeRef s_wake = nullptr;

// Guarded by the lock for every change; atomic so that a waker may skip the
// lock when a wake is plainly already pending.
std::atomic<bool> s_wake_pending{false};

TQNotifyQueue s_ordinary = {nullptr, nullptr};
TQNotifyQueue s_safe = {nullptr, nullptr};
TQNotifyWaitObject *s_pool = nullptr;

// Without a lock nothing was ever initialised, so nothing needs guarding.
class Lock
{
public:
    Lock() : m_lock(QueueLock())
    {
        if (m_lock != nullptr)
            TQSLockAcquire(m_lock);
    }
    ~Lock()
    {
        if (m_lock != nullptr)
            TQSLockRelease(m_lock);
    }
    Lock(const Lock &) = delete;
    Lock &operator=(const Lock &) = delete;

private:
    TQSLockRef m_lock;
};

bool IsOpen()
{
    return s_initialised.load(std::memory_order_acquire) && !s_closed.load(std::memory_order_acquire);
}

bool IsMainThread()
{
    return std::this_thread::get_id() == s_main_thread;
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
    TQNotifyWaitObject *t_wait = new (std::nothrow) TQNotifyWaitObject{nullptr, nullptr};
    if (t_wait == nullptr)
        return nullptr;
    if (!TQSEventCreate(t_wait->event))
    {
        delete t_wait;
        return nullptr;
    }
    return t_wait;
}

void WaitObjectDestroy(TQNotifyWaitObject *wait)
{
    TQSEventDestroy(wait->event);
    delete wait;
}

// After this the pusher owns the item again: nothing here touches it or the
// wait object once the event is signalled.
void WaitObjectSignal(TQNotifyWaitObject *wait)
{
    TQSEventSignal(wait->event);
}

// Called with the lock held.
void WakeLocked()
{
    if (s_wake_pending.load(std::memory_order_relaxed) || s_wake == nullptr)
        return;
    s_wake_pending.store(true, std::memory_order_relaxed);
    TQSWakeRaise(s_wake);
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
            // Cleared even when nothing is taken: a push from here on must
            // raise the wake anew, or an ordinary push arriving while only
            // safe items wait would never wake a wait that does not dispatch.
            if (s_wake != nullptr)
                TQSWakeClear(s_wake);
            t_item = TakeHead(queue);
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
    TQSWakeRef t_wake = nullptr;
    if (QueueLock() == nullptr || !TQSWakeCreate(t_wake))
        return false;
    {
        Lock t_lock;
        s_wake = t_wake;
        s_wake_pending.store(false, std::memory_order_relaxed);
    }
    s_main_thread = std::this_thread::get_id();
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

    // Callbacks never run under the lock: an abandoned callback may push
    // (and be refused) without deadlocking.
    TQNotifyItem *t_ordinary;
    TQNotifyItem *t_safe;
    TQSWakeRef t_wake;
    {
        Lock t_lock;
        t_ordinary = s_ordinary.head;
        t_safe = s_safe.head;
        s_ordinary = {nullptr, nullptr};
        s_safe = {nullptr, nullptr};
        t_wake = s_wake;
        s_wake = nullptr;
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
    TQSWakeDestroy(t_wake);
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

    TQSEventWait(t_wait->event);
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

TQSWakeHandle TQNotifyGetWakeDescriptor()
{
    Lock t_lock;
    return s_wake != nullptr ? TQSWakeGetHandle(s_wake) : kTQSNoWakeHandle;
}
