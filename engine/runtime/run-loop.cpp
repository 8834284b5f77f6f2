#include "engine/runtime/run-loop.h"

#include "engine/runtime/globals.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/system-interface.h"
#include "engine/runtime/ui-driver.h"

namespace
{
void (*s_update_pass)() = nullptr;
}

void TQEngineSetUpdatePass(void (*pass)())
{
    s_update_pass = pass;
}

void TQEngineRunLoop()
{
    while (!g_quit)
        TQEngineRunLoopIteration();
}

bool TQEngineRunLoopIteration()
{
    // The recursion guard measures the machine stack from here.
    volatile char t_stack_mark = 0;
    g_stack_base = reinterpret_cast<uintptr_t>(&t_stack_mark);

    const TQEngineObjectSeam &t_objects = TQEngineGetObjectSeam();

    // Nothing left: no iconified stack, no pending message (timers included),
    // no open stack and no open socket.
    if (g_iconified_stack_count == 0 && g_ui_driver->getPendingMessageCount() == 0 && !t_objects.has_open_stacks() &&
        g_open_socket_count == 0)
    {
        t_objects.send(nullptr, kTQShutDownName, nullptr);
        g_quit = true;
        return false;
    }

    g_ui_driver->wait(g_maximum_wait, true, true);

    TQEngineResetScriptState(true);

    if ((g_pending_actions & kTQPendingActionWindowUpdates) != 0)
        TQEngineDoPendingActions(kTQPendingActionWindowUpdates);

    g_interrupt_received = 0;

    // The debugger's "traceDone" is sent here once the debugger exists.

    // Stacks closed for good go between events, outside any handler. (The
    // tooltip hides first once it exists.)
    t_objects.destroy_marked_stacks();

    TQEngineRemoveMarkedScripts();

    g_ui_driver->dispatchUserSignals();

    if (g_chosen_default_stack != g_default_stack)
    {
        if (g_default_stack != nullptr)
            g_default_stack->release();
        g_default_stack = g_chosen_default_stack != nullptr ? g_chosen_default_stack->retain() : nullptr;
    }

    // Cancels the interrupt alarm.
    if (g_system_interface != nullptr)
        g_system_interface->alarm(0.0);

    return true;
}

void TQEngineDoPendingActions(uint32_t mask)
{
    if ((mask & kTQPendingActionDeletedObjects) != 0 && (g_pending_actions & kTQPendingActionDeletedObjects) != 0)
    {
        g_pending_actions &= ~kTQPendingActionDeletedObjects;
        TQEngineGetObjectSeam().deletion_pool_drain();
    }
    // A handler the pass itself runs (a stack told of its new rectangle)
    // leaves the updates it asks for to the pass after this one.
    static bool s_updating = false;
    if ((mask & kTQPendingActionWindowUpdates) != 0 && (g_pending_actions & kTQPendingActionWindowUpdates) != 0 &&
        !s_updating)
    {
        g_pending_actions &= ~kTQPendingActionWindowUpdates;
        if (s_update_pass != nullptr)
        {
            s_updating = true;
            s_update_pass();
            s_updating = false;
        }
    }
}
