// What the UI driver's pending messages, its wait and the run loop need from
// outside: the way messages reach objects, the clock, and the counters of
// received user signals.
#pragma once

#include "engine/runtime/ui-driver.h"

#include <cstddef>
#include <cstdint>

class TQObjectHandle;
struct TQParameter;

// Message statuses as the object layer reports them.
enum TQMessageStatus : uint32_t
{
    kTQMessageStatusError = 0,
    kTQMessageStatusHandled = 1,
    kTQMessageStatusPassed = 8,
    kTQMessageStatusNotHandled = 10,
};

// How the runtime reaches objects and stacks. Every message this subsystem
// sends goes through here. The object layer installs its own; until it does,
// the defaults answer that nothing was handled, that no stack is open, that
// no object has a long id and that there is no default stack; the deletion
// pool and the stacks to destroy are left alone (there are no objects).
struct TQEngineObjectSeam
{
    // The target's timer operation: hands it a due pending message. The
    // parameters stay the caller's.
    TQMessageStatus (*deliver_timer)(TQObjectHandle *target, TQNameRef message, TQParameter *parameters);
    // Sends a message to the object, or, with a null target, to the current
    // card of the default stack.
    TQMessageStatus (*send)(TQObjectHandle *target, TQNameRef message, TQParameter *parameters);
    // The object's long id ("field id 1003 of card id 1002 ...").
    bool (*copy_long_id)(TQObjectHandle *target, TQStringRef &r_long_id);
    // Whether the open-stack list holds any stack.
    bool (*has_open_stacks)();
    // The deletion pool's frames around a wait (dispatching: the wait runs
    // handlers), and the destruction of what waits on the current frame.
    void (*deletion_pool_push)(bool dispatching);
    void (*deletion_pool_pop)(bool dispatching);
    void (*deletion_pool_drain)();
    // Destroys the stacks closed for good, between events.
    void (*destroy_marked_stacks)();
    // A new reference to the file of the default stack, or of its main stack
    // when it has none (possibly empty); false without a default stack.
    bool (*copy_default_stack_file)(TQStringRef &r_file);
};

// A null seam restores the defaults; a null entry takes its default.
void TQEngineSetObjectSeam(const TQEngineObjectSeam *seam);
const TQEngineObjectSeam &TQEngineGetObjectSeam();
// Whether every entry is an installed one rather than its default.
[[nodiscard]] bool TQEngineObjectSeamIsInstalled();

// The clock the waits read and sleep on. The default reads the system
// interface's time and sleeps in its wait for events; tests put their own.
struct TQEngineClock
{
    double (*now)(void *context);
    // Sleeps up to the time given; true when something arrived meanwhile.
    bool (*wait_for_event)(void *context, double seconds);
    void *context;
};

// A null clock restores the system's.
void TQEngineSetClock(const TQEngineClock *clock);
double TQEngineClockNow();
[[nodiscard]] bool TQEngineClockWaitForEvent(double seconds);

// Received SIGUSR1 and SIGUSR2 signals not yet delivered; the signal handlers
// count them up, TQUIDriver::dispatchUserSignals counts them down.
extern volatile uint16_t g_user_signal_counts[2];

// Waits in progress (nested waits count each).
extern uint32_t g_wait_depth;

// How the pending-message list resizes its array (as TQMemoryReallocate:
// false leaves the block as it was). Tests put one that fails; null restores
// the allocator's.
typedef bool (*TQPendingResize)(void *block, size_t size, void *&r_block);
void TQEngineSetPendingResize(TQPendingResize resize);

// Releases what a record holds: its target handle, message name and
// parameters.
void TQPendingMessageFreeFields(TQPendingMessage &x_record);
