/*
 * Carries out the statements that steer a running script. Nested scripts run through a context's
 * doScript, bracketed by a push and pop on the shared call stack, and their failures travel as a
 * context status. The waits go to the UI driver, or to the engine clock when there is no driver,
 * and look for an abort once the wait returns. Quit and the locks work by setting globals.
 */
#include "engine/exec/script-flow.h"

#include "engine/exec/debugging.h"
#include "engine/objects/card/card.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/debugger.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/ui-driver.h"
#include "engine/script/error-list.h"
#include "engine/script/function-ids.h"
#include "engine/script/variable.h"

// Holds a reference of its own, taken in TQEngineExecLockErrors, which releases the one before it.
TQObjectHandle *g_error_dialog_object = nullptr;

namespace
{

// With no driver there is no key to poll, so the answer is false.
bool Aborted()
{
    return g_ui_driver != nullptr && g_ui_driver->abortKeyPressed();
}

// The wait's outcome is dropped here, so callers must ask Aborted() themselves afterwards. Without
// a driver, dispatch and any_event have no effect.
void Wait(double seconds, bool dispatch, bool any_event)
{
    if (g_ui_driver == nullptr)
        (void)TQEngineClockWaitForEvent(seconds);
    else
        (void)g_ui_driver->wait(seconds, dispatch, any_event);
}

// Until: stop once true; while: stop once false.
void WaitOnCondition(TQExecContext &ctxt, TQExpression *condition, bool with_messages, bool stop_when)
{
    for (;;)
    {
        TQAudioClipPollPlaying();
        bool t_value;
        // The condition is evaluated before the first wait, so one that is already settled costs
        // no delay. A failed evaluation ends the loop at once.
        if (!ctxt.evalAsBoolean(condition, kTQExecErrorWaitBadDuration, t_value))
            return;
        if (t_value == stop_when)
            return;
        Wait(0.25, with_messages, true);
        if (Aborted())
        {
            ctxt.throwError(kTQExecErrorInterrupted);
            return;
        }
        // A handler that runs during the wait can set g_quit; the loop then ends without an error.
        if (g_quit)
            return;
    }
}

}  // namespace

void TQEngineExecDo(TQExecContext &ctxt, TQStringRef script, uint16_t line, uint16_t column)
{
    ctxt.line = line;
    ctxt.column = column;
    // The pop must match a successful push. When the push fails the script still runs, and popping
    // then would remove another context's entry.
    bool t_pushed = TQDebugContextPush(&ctxt);
    ctxt.doScript(script, line, column);
    if (t_pushed)
        TQDebugContextPop();
}

void TQEngineExecDoInCaller(TQExecContext &ctxt, TQStringRef script, uint16_t line, uint16_t column)
{
    // Below the limit this context is pushed, so the caller sits one entry under the top. With two
    // contexts on the stack, the push makes the count 3 and the caller is entry 1. At the limit
    // nothing can be pushed, and the caller is the top entry itself.
    if (g_debug_context_count < kTQDebugContextLimit)
    {
        ctxt.line = line;
        ctxt.column = column;
        if (!TQDebugContextPush(&ctxt))
            return;
        // A count of 1 after the push means this context is alone on the stack. It has to come off
        // again before the error is thrown.
        if (g_debug_context_count == 1)
        {
            TQDebugContextPop();
            ctxt.throwError(kTQExecErrorDoInCallerFailed);
            return;
        }
        TQExecContext *t_caller = TQCallStack[g_debug_context_count - 2];
        t_caller->doScript(script, line, column);
        // The caller's own flow is not this statement's: only a failure
        // carries over.
        if (t_caller->status == kTQExecStatusError)
        {
            // The error moves from the caller to this statement: the caller goes back to normal,
            // so that it isn't left failed by a script it did not run itself.
            t_caller->status = kTQExecStatusNormal;
            ctxt.status = kTQExecStatusError;
        }
        TQDebugContextPop();
        return;
    }
    TQExecContext *t_caller = TQCallStack[g_debug_context_count - 1];
    t_caller->doScript(script, line, column);
    if (t_caller->status == kTQExecStatusError)
    {
        t_caller->status = kTQExecStatusNormal;
        ctxt.status = kTQExecStatusError;
    }
}

void TQEngineExecReturn(TQExecContext &ctxt, TQValueRef value)
{
    TQResultSetValue(ctxt, value);
}

void TQEngineExecReturnValue(TQExecContext &ctxt, TQValueRef value)
{
    TQResultSetForValue(ctxt, value);
}

void TQEngineExecReturnError(TQExecContext &ctxt, TQValueRef value)
{
    TQResultSetForError(ctxt, value);
}

void TQExecReturnWithUrlResult(TQExecContext &ctxt, TQValueRef value, TQValueRef url_result)
{
    TQResultSetValue(ctxt, value);
    // The result is already set at this point and keeps its value even when the variable is
    // missing or refuses the url result.
    if (g_urlresult_variable == nullptr || !g_urlresult_variable->setValue(url_result))
        ctxt.status = kTQExecStatusError;
}

void TQEngineExecQuit(TQExecContext &, int32_t status)
{
    TQObject *t_default = g_default_stack != nullptr ? g_default_stack->get() : nullptr;
    if (t_default != nullptr && t_default->getType() == kTQObjectTypeStack)
    {
        TQObject *t_card = static_cast<TQStack *>(t_default)->getCurrentCard();
        if (t_card != nullptr)
        {
            // Only a passed or unhandled request lets the quit go on. Any other status returns
            // before the globals below are touched, so a refused quit leaves no trace in them.
            TQMessageStatus t_status = TQObjectSendMessage(t_card, TQNAME("shutDownRequest"), nullptr, true, true, false);
            if (t_status != kTQMessageStatusPassed && t_status != kTQMessageStatusNotHandled)
                return;
            (void)TQObjectSendMessage(t_card, TQNAME("shutDown"), nullptr, true, true, false);
        }
    }
    g_exit_status = status;
    g_quit = true;
    g_quitting = true;
    TQDebuggingForgetTraceStack();
    g_debug_abort = true;
    g_debug_continue = true;
}

void TQEngineExecCancel(TQExecContext &, uint32_t id)
{
    // An id of 0 or a missing driver makes this a silent no-op.
    if (id != 0 && g_ui_driver != nullptr)
        g_ui_driver->cancelMessageId(id);
}

void TQEngineExecWaitFor(TQExecContext &ctxt, double duration, uint16_t unit, bool with_messages)
{
    TQAudioClipPollPlaying();
    // The form without a duration asks for 60 seconds, and any event may end it only when messages
    // are dispatched. It also heeds g_interrupt_requested, which the timed form does not test.
    if (unit == kTQWaitUnitNone)
    {
        Wait(60.0, with_messages, with_messages);
        if (Aborted() || g_interrupt_requested)
            ctxt.throwError(kTQExecErrorInterrupted);
        return;
    }
    // Everything is brought to seconds: 1500 milliseconds and 90 ticks both become 1.5. Any other
    // unit is taken as seconds already.
    double t_seconds = duration;
    if (unit == kTQFunctionMilliseconds)
        t_seconds = duration / 1000.0;
    else if (unit == kTQFunctionTicks)
        t_seconds = duration / 60.0;
    Wait(t_seconds, with_messages, false);
    if (Aborted())
        ctxt.throwError(kTQExecErrorInterrupted);
}

void TQEngineExecWaitUntil(TQExecContext &ctxt, TQExpression *condition, bool with_messages)
{
    WaitOnCondition(ctxt, condition, with_messages, true);
}

void TQEngineExecWaitWhile(TQExecContext &ctxt, TQExpression *condition, bool with_messages)
{
    WaitOnCondition(ctxt, condition, with_messages, false);
}

void TQEngineExecLockMessages(TQExecContext &)
{
    g_lockmessages = true;
}

void TQEngineExecUnlockMessages(TQExecContext &)
{
    g_lockmessages = false;
}

void TQEngineExecLockErrors(TQExecContext &ctxt)
{
    g_lockerrordialogs = true;
    if (g_error_dialog_object != nullptr)
        g_error_dialog_object->release();
    // A context without an object leaves the handle null, so the object of an earlier lock does
    // not linger.
    g_error_dialog_object = ctxt.object != nullptr ? ctxt.object->retain() : nullptr;
}

void TQEngineExecUnlockErrors(TQExecContext &)
{
    // Only the flag drops; the handle stays until the next lock replaces it.
    g_lockerrordialogs = false;
}
