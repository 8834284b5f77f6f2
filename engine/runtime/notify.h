// The main-thread notification queue: the one way other threads hand work to
// the engine's main thread. A push queues a callback, wakes the main thread's
// wait (through a pipe on POSIX, an event on Windows), and may block until the
// main thread has run it.
//
// Two queues: the ordinary one, run by every wait, and the safe one, run only
// by waits that dispatch (waits that may run script handlers).
//
// This unit touches no foundation value, so it may be called from any thread.
#pragma once

#include <cstdint>

#include "foundation/system-wake.h"

// A callback that takes only its context.
typedef void (*TQNotifyCallback)(void *context);

// A callback pushed with the takes-abandoned flag: abandoned is false when it
// runs normally, true when the queue is finalised before it ran. Pass it to
// TQNotifyPush through TQNotifyAbandonableAsCallback; the queue casts it back.
typedef void (*TQNotifyAbandonableCallback)(void *context, bool abandoned);

// The round trip through a function pointer of another type is well defined;
// the detour through void (*)() says the change of type is meant.
inline TQNotifyCallback TQNotifyAbandonableAsCallback(TQNotifyAbandonableCallback callback)
{
    return reinterpret_cast<TQNotifyCallback>(reinterpret_cast<void (*)()>(callback));
}

struct TQNotifyWaitObject;

struct TQNotifyItem
{
    TQNotifyItem *next;
    uint8_t takes_abandoned_flag;
    TQNotifyCallback callback;
    void *context;
    // Null for a non-blocking push.
    TQNotifyWaitObject *wait;
};

// Called on the thread that is the main thread from then on. Does nothing when
// already initialised. False only when the wake cannot be made (the queue then
// stays uninitialised and refuses pushes).
[[nodiscard]] bool TQNotifyInitialize();

// Refuses further pushes, hands every queued item its abandonment (callbacks
// that take the flag are called with true; blocked pushers are released) and
// releases the wake and the pooled wait objects.
void TQNotifyFinalize();

// Queues callback(context) for the main thread. With blocking, returns only
// after the main thread has run it. On the main thread a blocking ordinary
// push runs the callback at once and a blocking safe push is refused. False
// when the queue is not open or memory is exhausted; nothing is queued then.
[[nodiscard]] bool TQNotifyPush(TQNotifyCallback callback, void *context, bool blocking, bool safe, bool takes_abandoned_flag);

// Main thread: runs the ordinary queue, then, with allow_safe, the safe queue,
// each until empty (items pushed by the callbacks included). True when any
// callback ran.
bool TQNotifyDispatch(bool allow_safe);

// Any thread: raises the wake unless a wake is already pending.
void TQNotifyWake();

// True when either queue holds an item.
[[nodiscard]] bool TQNotifyHasPending();

// What the platform's wait for events watches: on POSIX the wake-up pipe's
// read end, from which it reads one byte per wake; on Windows the auto-reset
// wake event, which the wait takes. kTQSNoWakeHandle (-1 on POSIX) while the
// queue is not initialised.
TQSWakeHandle TQNotifyGetWakeDescriptor();
