#pragma once
// Waking and waiting between threads, as the engine's main-thread notification
// queue needs them: a lock, events a thread sleeps on, and the wake that the
// platform's wait for events watches beside its other sources. Callable from
// any thread; nothing here touches a foundation value.

#include <cstdint>

#if defined(_WIN32)
// An event handle (a HANDLE) for WaitForMultipleObjects and its kin.
typedef void *TQSWakeHandle;
inline constexpr TQSWakeHandle kTQSNoWakeHandle = nullptr;
#else
// A descriptor that poll() reports readable; the waiter reads one byte a wake.
typedef int TQSWakeHandle;
inline constexpr TQSWakeHandle kTQSNoWakeHandle = -1;
#endif

// A mutual-exclusion lock (a critical section on Windows). Not recursive.
typedef struct __TQSLock *TQSLockRef;
[[nodiscard]] bool TQSLockCreate(TQSLockRef &r_lock);
void TQSLockDestroy(TQSLockRef lock);
void TQSLockAcquire(TQSLockRef lock);
void TQSLockRelease(TQSLockRef lock);

// An auto-reset event: a signal releases one wait, or the next one when no
// thread waits yet; the wait takes the signal.
typedef struct __TQSEvent *TQSEventRef;
[[nodiscard]] bool TQSEventCreate(TQSEventRef &r_event);
void TQSEventDestroy(TQSEventRef event);
void TQSEventSignal(TQSEventRef event);
void TQSEventWait(TQSEventRef event);
// Takes back a signal no wait has taken.
void TQSEventReset(TQSEventRef event);

// The wake of one thread's wait for events. Raising it makes its handle ready
// (a pipe byte, or a signalled auto-reset event); the waiter consumes that.
// Raising from several threads at once is the caller's to serialise.
typedef struct __TQSWake *TQSWakeRef;
[[nodiscard]] bool TQSWakeCreate(TQSWakeRef &r_wake);
void TQSWakeDestroy(TQSWakeRef wake);
void TQSWakeRaise(TQSWakeRef wake);
// Takes back a raise that no wait has consumed, where the handle allows it
// (the event); a pipe keeps its byte, which costs the waiter one early return.
void TQSWakeClear(TQSWakeRef wake);
TQSWakeHandle TQSWakeGetHandle(TQSWakeRef wake);
