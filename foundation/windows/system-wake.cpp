// Waking and waiting on Windows: critical sections, and auto-reset events for
// both the waits and the wake.

#include "foundation/system-wake.h"

#include <new>

#include <windows.h>

// Wraps Win32 primitives behind references: a lock is a heap-allocated critical section, while an
// event or a wake is a bare kernel handle cast to its reference type. Events and wakes share one
// creation path, but an event is waited on here and a wake gives its handle to the caller. A
// failed create returns false and leaves its out-parameter untouched; a successful one needs one
// matching destroy, after the last use by any thread.
struct __TQSLock
{
    CRITICAL_SECTION section;
};

bool TQSLockCreate(TQSLockRef &r_lock)
{
    TQSLockRef t_lock = new (std::nothrow) __TQSLock;
    if (t_lock == nullptr)
        return false;
    InitializeCriticalSection(&t_lock->section);
    r_lock = t_lock;
    return true;
}

void TQSLockDestroy(TQSLockRef lock)
{
    if (lock == nullptr)
        return;
    // No thread may still hold or be waiting for the section, and it must be deleted before its
    // memory is freed.
    DeleteCriticalSection(&lock->section);
    delete lock;
}

void TQSLockAcquire(TQSLockRef lock)
{
    // The owning thread may enter again without blocking, but then needs one release per acquire.
    EnterCriticalSection(&lock->section);
}

void TQSLockRelease(TQSLockRef lock)
{
    LeaveCriticalSection(&lock->section);
}

// The reference is the event handle itself.
namespace
{

HANDLE AsHandle(const void *object)
{
    return const_cast<void *>(object);
}

bool CreateAutoResetEvent(void *&r_handle)
{
    // The first FALSE selects auto-reset, the second starts the event unsignalled. Failure gives
    // null here, not INVALID_HANDLE_VALUE.
    HANDLE t_event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (t_event == nullptr)
        return false;
    r_handle = t_event;
    return true;
}

}  // namespace

bool TQSEventCreate(TQSEventRef &r_event)
{
    void *t_handle;
    if (!CreateAutoResetEvent(t_handle))
        return false;
    r_event = static_cast<TQSEventRef>(t_handle);
    return true;
}

void TQSEventDestroy(TQSEventRef event)
{
    if (event != nullptr)
        CloseHandle(AsHandle(event));
}

void TQSEventSignal(TQSEventRef event)
{
    // Signals don't count up: two before a wait release one wait, and the next one blocks. With no
    // waiter the event stays set, so an early signal isn't lost.
    SetEvent(AsHandle(event));
}

void TQSEventWait(TQSEventRef event)
{
    WaitForSingleObject(AsHandle(event), INFINITE);
}

void TQSEventReset(TQSEventRef event)
{
    ResetEvent(AsHandle(event));
}

bool TQSWakeCreate(TQSWakeRef &r_wake)
{
    void *t_handle;
    if (!CreateAutoResetEvent(t_handle))
        return false;
    r_wake = static_cast<TQSWakeRef>(t_handle);
    return true;
}

void TQSWakeDestroy(TQSWakeRef wake)
{
    if (wake != nullptr)
        CloseHandle(AsHandle(wake));
}

void TQSWakeRaise(TQSWakeRef wake)
{
    SetEvent(AsHandle(wake));
}

void TQSWakeClear(TQSWakeRef wake)
{
    ResetEvent(AsHandle(wake));
}

TQSWakeHandle TQSWakeGetHandle(TQSWakeRef wake)
{
    // The wake still owns this handle, so the caller must not close it. A successful wait on it
    // also clears the wake.
    return AsHandle(wake);
}
