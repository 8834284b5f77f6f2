/*
 * Runs debugger scripts inside a chosen entry of the call stack, reports failed assertions as
 * messages, and reads and writes the debugger's global state. DebugDo, the debugContext property
 * and the executionContexts property share TQCallStack, its count and TQDebugContextIndex, a
 * zero-based index that may be none or past the end and is checked before use. Code that needs the
 * running context on that stack pushes it and pops it again only if the push succeeded. The trace
 * stack and the log message are owned references, released when replaced.
 */
#include "engine/exec/debugging.h"

#include "engine/exec/interface-functions.h"
#include "engine/exec/message-sending.h"
#include "engine/objects/object/object.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/debugger.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/ui-driver.h"
#include "engine/script/error-list.h"
#include "engine/script/handler.h"
#include "engine/script/parameter.h"

// Owned once set: the setter releases the old name before storing the new one.
TQNameRef g_log_message = nullptr;

namespace
{

TQNameRef LogMessage()
{
    return g_log_message != nullptr ? g_log_message : TQNAME("log");
}

// "long id,handler,line" of a call-stack entry; the behaviour's long id
// after it when asked and the entry runs one.
bool DescribeContext(TQExecContext &entry, bool with_handler_always, bool with_behavior, TQStringRef &r_text)
{
    // An entry with no object, or whose long id can't be copied, still gets a line; its first item
    // is empty.
    TQStringRef t_id = nullptr;
    if (entry.object == nullptr || !TQEngineGetObjectSeam().copy_long_id(entry.object, t_id))
        t_id = TQValueRetain(kTQEmptyString);
    TQStringRef t_text;
    bool t_ok = TQStringCreateMutable(0, t_text);
    if (t_ok)
    {
        t_ok = TQStringAppendFormat(t_text, "%@", t_id);
        if (t_ok && (with_handler_always || entry.handler_name != nullptr))
            t_ok = TQStringAppendFormat(t_text, ",%@",
                                        entry.handler_name != nullptr ? TQNameGetString(entry.handler_name)
                                                                      : kTQEmptyString);
        if (t_ok)
            t_ok = TQStringAppendFormat(t_text, ",%u", uint32_t(entry.line));
        if (t_ok && with_behavior && entry.parent_script_object != nullptr)
        {
            TQStringRef t_behavior = nullptr;
            // A behaviour whose long id can't be copied is left out without failing the whole
            // line.
            if (TQEngineGetObjectSeam().copy_long_id(entry.parent_script_object, t_behavior))
            {
                t_ok = TQStringAppendFormat(t_text, ",%@", t_behavior);
                TQValueRelease(t_behavior);
            }
        }
        if (!t_ok)
            TQValueRelease(t_text);
    }
    TQValueRelease(t_id);
    // On failure t_text has already been released above, and the short circuit keeps it from being
    // touched again.
    return t_ok && TQStringCopyAndRelease(t_text, r_text);
}

}  // namespace

// Runs the script in the context the debugger has selected, which need not be ctxt. Pushing ctxt
// first gives the script an entry to run in when the stack was empty.
void TQDebuggingExecDebugDo(TQExecContext &ctxt, TQStringRef script, uint16_t line, uint16_t column)
{
    // Set before the push because the call stack holds pointers: whoever describes this entry
    // reads its position from ctxt itself.
    ctxt.line = line;
    ctxt.column = column;
    bool t_pushed = TQDebugContextPush(&ctxt);
    if (g_debug_context_count == 0)
        return;
    // An index past the end falls back to the last entry: with 3 entries, 7 becomes 2.
    if (TQDebugContextIndex >= g_debug_context_count)
        TQDebugContextIndex = uint16_t(g_debug_context_count - 1);
    TQExecContext *t_target = TQCallStack[TQDebugContextIndex];
    t_target->doScript(script, line, column);
    // The target is a handler that carries on later, so an error or exit raised by the debugger's
    // script must not stay in its status.
    t_target->status = kTQExecStatusNormal;
    if (t_pushed)
        TQDebugContextPop();
}

void TQDebuggingExecBreakpoint(TQExecContext &ctxt, uint16_t line, uint16_t column)
{
    ctxt.sendTraceBreak(line, column);
}

// Evaluated is false when the expression failed, and value then means nothing. Success and failure
// modes test only whether evaluation worked; the others test the value.
void TQDebuggingExecAssert(TQExecContext &ctxt, uint32_t mode, bool evaluated, bool value)
{
    bool t_holds;
    switch (mode)
    {
    case kTQAssertSuccess:
        t_holds = evaluated;
        break;
    case kTQAssertFailure:
        t_holds = !evaluated;
        break;
    // Covers plain, true and unknown modes as well as false. Here a failed evaluation is not a
    // failed assertion: the error status goes on to the script and no message is sent.
    default:
        if (!evaluated)
        {
            ctxt.status = kTQExecStatusError;
            return;
        }
        t_holds = mode == kTQAssertFalse ? !value : value;
        break;
    }
    // A failed evaluation that the mode was asking about must not go on as a script error.
    ctxt.status = kTQExecStatusNormal;
    if (t_holds)
        return;
    // Reached only when the assertion does not hold; the failure is reported by message, so errors
    // from evaluating it are dropped.
    if (TQExecErrors != nullptr)
        TQExecErrors->clear();
    // Without a living object there is no one to send the message to, and the failed assertion
    // passes silently.
    if (ctxt.object == nullptr || ctxt.object->get() == nullptr)
        return;
    TQStringRef t_id = nullptr;
    if (!TQEngineGetObjectSeam().copy_long_id(ctxt.object, t_id))
        t_id = TQValueRetain(kTQEmptyString);
    TQStringRef t_handler = ctxt.handler_name != nullptr ? TQNameGetString(ctxt.handler_name) : kTQEmptyString;
    TQParameter *t_parameters = nullptr;
    // Builds handler name, line, column and long id in that order, such as "mouseUp", 12, 3 and
    // the id. The chain stops at the first failure, so no step reaches through a link that was not
    // made.
    bool t_made = TQParameterCreate(t_handler, t_parameters) && TQParameterCreate(kTQEmptyString, t_parameters->next) &&
                  t_parameters->next->setReal(ctxt.line) && TQParameterCreate(kTQEmptyString, t_parameters->next->next) &&
                  t_parameters->next->next->setReal(ctxt.column) &&
                  TQParameterCreate(t_id, t_parameters->next->next->next);
    if (t_made)
        (void)TQObjectSendMessage(ctxt.object->get(), TQNAME("assertError"), t_parameters, true, true, false);
    TQParameterFreeChain(t_parameters);
    TQValueRelease(t_id);
}

void TQDebuggingGetTraceAbort(TQExecContext &, bool &r_value)
{
    r_value = g_debug_abort;
}

void TQDebuggingSetTraceAbort(TQExecContext &, bool value)
{
    g_debug_abort = value;
}

void TQDebuggingGetTraceDelay(TQExecContext &, uint16_t &r_value)
{
    r_value = TQTraceDelay;
}

void TQDebuggingSetTraceDelay(TQExecContext &, uint16_t value)
{
    TQTraceDelay = value;
}

// Backed by the debugger's continue flag, as traceAbort is by its abort flag.
void TQDebuggingGetTraceReturn(TQExecContext &, bool &r_value)
{
    r_value = g_debug_continue;
}

void TQDebuggingSetTraceReturn(TQExecContext &, bool value)
{
    g_debug_continue = value;
}

void TQDebuggingGetTraceStack(TQExecContext &, TQStringRef &r_name)
{
    // The handle can outlast its stack; a stack that is gone reads as empty, like none set.
    TQObject *t_stack = TQTraceStack != nullptr ? TQTraceStack->get() : nullptr;
    r_name = TQValueRetain(t_stack != nullptr && t_stack->getName() != nullptr ? TQNameGetString(t_stack->getName())
                                                                               : kTQEmptyString);
}

void TQDebuggingForgetTraceStack()
{
    if (TQTraceStack != nullptr)
        TQTraceStack->release();
    // Cleared so that a second call, from quit or from the setter, does not release the handle
    // twice.
    TQTraceStack = nullptr;
}

// An empty name forgets the trace stack. The new stack is looked up before the old one is dropped,
// so an unknown name throws and changes nothing.
void TQDebuggingSetTraceStack(TQExecContext &ctxt, TQStringRef name)
{
    if (TQStringIsEmpty(name))
    {
        TQDebuggingForgetTraceStack();
        return;
    }
    TQStack *t_stack = TQEngineFindStackByName(name);
    if (t_stack == nullptr)
    {
        ctxt.throwError(kTQExecErrorNoStackNamed, name);
        return;
    }
    TQDebuggingForgetTraceStack();
    // The retained handle is the reference that TQDebuggingForgetTraceStack gives up.
    TQTraceStack = t_stack->getHandle()->retain();
}

// Reads and writes the debugger's trace depth under the property's name.
void TQDebuggingGetTraceUntil(TQExecContext &, uint16_t &r_value)
{
    r_value = g_trace_depth;
}

void TQDebuggingSetTraceUntil(TQExecContext &, uint16_t value)
{
    g_trace_depth = value;
}

void TQDebuggingGetMessageMessages(TQExecContext &, bool &r_value)
{
    r_value = TQMessageMessages;
}

void TQDebuggingSetMessageMessages(TQExecContext &, bool value)
{
    TQMessageMessages = value;
}

// A list that can't be built reads as empty and raises no error.
void TQDebuggingGetBreakpoints(TQExecContext &, TQStringRef &r_list)
{
    if (!TQBreakpointsList(r_list))
        r_list = TQValueRetain(kTQEmptyString);
}

void TQDebuggingSetBreakpoints(TQExecContext &, TQStringRef list)
{
    TQBreakpointsSet(list);
}

void TQDebuggingGetWatchedVariables(TQExecContext &, TQStringRef &r_list)
{
    if (!TQWatchedVariablesList(r_list))
        r_list = TQValueRetain(kTQEmptyString);
}

void TQDebuggingSetWatchedVariables(TQExecContext &, TQStringRef list)
{
    TQWatchedVariablesSet(list);
}

void TQDebuggingGetDebugContext(TQExecContext &ctxt, TQStringRef &r_value)
{
    // Checked on each read because the stack may have shrunk since the index was chosen.
    if (TQDebugContextIndex == kTQTraceDepthNone || TQDebugContextIndex >= g_debug_context_count)
    {
        r_value = TQValueRetain(kTQEmptyString);
        return;
    }
    if (!DescribeContext(*TQCallStack[TQDebugContextIndex], true, false, r_value))
        ctxt.status = kTQExecStatusError;
}

// Takes either "reference,line" or a position counted from 1; a comma anywhere selects the first
// form.
void TQDebuggingSetDebugContext(TQExecContext &ctxt, TQStringRef value)
{
    uindex_t t_comma;
    // The last comma splits the value, since the object reference may hold commas itself. With the
    // comma at 10 in a text of 13 characters, the line is the 2 characters from 11.
    if (TQStringLastIndexOfChar(value, ',', TQStringGetLength(value), kTQStringCompareExact, t_comma))
    {
        // An object reference and a line: the first context running there.
        TQStringRef t_reference = nullptr;
        TQStringRef t_line = nullptr;
        TQObjectPart t_object;
        double t_number = 0;
        // Both strings start as null and the chain stops at the first failure, so the releases
        // below cover whichever were made.
        bool t_ok = TQStringCopySubstring(value, TQRange{0, t_comma}, t_reference) &&
                    TQStringCopySubstring(value, TQRange{t_comma + 1, TQStringGetLength(value) - t_comma - 1},
                                          t_line) &&
                    TQInterfaceResolveObjectString(ctxt, t_reference, t_object) &&
                    ctxt.convertToReal(t_line, t_number);
        if (t_reference != nullptr)
            TQValueRelease(t_reference);
        if (t_line != nullptr)
            TQValueRelease(t_line);
        if (!t_ok)
        {
            ctxt.status = kTQExecStatusError;
            return;
        }
        for (uint16_t i = 0; i < g_debug_context_count; i++)
        {
            TQExecContext *t_entry = TQCallStack[i];
            // Compares the line as a real number, so 12.5 matches nothing. When no entry matches,
            // the old selection stays.
            if (t_entry->object != nullptr && t_entry->object->get() == t_object.object && t_entry->line == t_number)
            {
                TQDebugContextIndex = i;
                break;
            }
        }
        return;
    }
    double t_number;
    // With 3 contexts, "3" selects index 2, while "0", "4" or a word clears the selection without
    // an error.
    if (!ctxt.convertToReal(value, t_number) || t_number < 1 || t_number > g_debug_context_count)
    {
        TQDebugContextIndex = kTQTraceDepthNone;
        return;
    }
    TQDebugContextIndex = uint16_t(uint32_t(t_number) - 1);
}

void TQDebuggingGetExecutionContexts(TQExecContext &ctxt, TQStringRef &r_list)
{
    // Pushed for the length of the listing so that the context asking is listed too.
    bool t_pushed = TQDebugContextPush(&ctxt);
    TQStringRef t_list;
    bool t_ok = TQStringCreateMutable(0, t_list);
    for (uint16_t i = 0; t_ok && i < g_debug_context_count; i++)
    {
        TQStringRef t_line;
        // Here the handler item is dropped when absent and a behaviour's long id is added, unlike
        // in the debugContext property.
        t_ok = DescribeContext(*TQCallStack[i], false, true, t_line);
        if (t_ok)
        {
            t_ok = TQStringAppendFormat(t_list, i == 0 ? "%@" : "\n%@", t_line);
            TQValueRelease(t_line);
        }
    }
    if (t_pushed)
        TQDebugContextPop();
    if (!t_ok || !TQStringCopyAndRelease(t_list, r_list))
    {
        if (!t_ok && t_list != nullptr)
            TQValueRelease(t_list);
        ctxt.status = kTQExecStatusError;
    }
}

void TQDebuggingGetLogMessage(TQExecContext &, TQStringRef &r_name)
{
    r_name = TQValueRetain(TQNameGetString(LogMessage()));
}

void TQDebuggingSetLogMessage(TQExecContext &ctxt, TQStringRef name)
{
    TQNameRef t_name;
    // The new name is made first, so a failure leaves the current log message in place.
    if (!TQNameCreate(name, t_name))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    if (g_log_message != nullptr)
        TQValueRelease(g_log_message);
    g_log_message = t_name;
}
