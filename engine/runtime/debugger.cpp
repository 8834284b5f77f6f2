// Breakpoints, watched variables, message-box output and handler providers.
//
// The lists are parsed from native text: object references, line numbers and
// conditions are plain script text, so nothing here needs Unicode.

#include "engine/runtime/debugger.h"

#include "engine/runtime/object-handle.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/message-parameters.h"
#include "engine/runtime/number-format.h"
#include "engine/runtime/object-text.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/system-interface.h"
#include "engine/runtime/ui-driver.h"
#include "foundation/memory.h"

#include <cstdio>

TQBreakpoint *g_breakpoints = nullptr;
uint16_t g_breakpoint_count = 0;
TQWatchedVariable *g_watched_variables = nullptr;
uint16_t g_watched_variable_count = 0;

namespace
{

struct ProviderEntry
{
    ProviderEntry *next;
    uint32_t kind;
    const void *descriptor;
};

ProviderEntry *s_providers = nullptr;

// The text's native characters; the caller frees them.
bool CopyNative(TQStringRef text, char_t *&r_chars, uindex_t &r_length)
{
    uindex_t t_length = TQStringGetLength(text);
    char_t *t_chars;
    if (!TQMemoryAllocate(size_t(t_length) + 1, t_chars))
        return false;
    TQStringGetNativeChars(text, TQRange{0, t_length}, t_chars);
    r_chars = t_chars;
    r_length = t_length;
    return true;
}

uindex_t FindChar(const char_t *chars, uindex_t from, uindex_t to, char_t c)
{
    while (from < to && chars[from] != c)
        from++;
    return from;
}

bool ObjectExists(TQObjectHandle *object)
{
    return object != nullptr && object->isValid();
}

bool ResolveReference(const char_t *chars, uindex_t length, TQObjectHandle *&r_object)
{
    TQStringRef t_reference;
    if (!TQStringCreateWithNativeChars(chars, length, t_reference))
        return false;
    TQObjectTextTarget t_target;
    bool t_resolved = TQObjectTextGetSeam().resolve(nullptr, t_reference, true, t_target) && t_target.handle != nullptr;
    TQValueRelease(t_reference);
    if (t_resolved)
        r_object = t_target.handle->retain();
    return t_resolved;
}

void FreeBreakpoint(TQBreakpoint &x_entry)
{
    if (x_entry.object != nullptr)
        x_entry.object->release();
    if (x_entry.condition != nullptr)
        TQValueRelease(x_entry.condition);
    x_entry.object = nullptr;
    x_entry.condition = nullptr;
    x_entry.line = 0;
}

void FreeWatch(TQWatchedVariable &x_entry)
{
    if (x_entry.object != nullptr)
        x_entry.object->release();
    if (x_entry.handler != nullptr)
        TQValueRelease(x_entry.handler);
    if (x_entry.variable != nullptr)
        TQValueRelease(x_entry.variable);
    if (x_entry.expression != nullptr)
        TQValueRelease(x_entry.expression);
}

// Grows a list by one entry; the counts are 16-bit, so a full list refuses.
template <typename T>
bool GrowByOne(T *&x_list, uint16_t count)
{
    if (count == UINT16_MAX)
        return false;
    T *t_grown;
    if (!TQMemoryReallocate(x_list, sizeof(T) * (size_t(count) + 1), t_grown))
        return false;
    x_list = t_grown;
    return true;
}

void AddBreakpointLine(const char_t *chars, uindex_t start, uindex_t end, bool &r_stop)
{
    r_stop = false;
    // The first comma outside double quotes ends the object reference.
    bool t_quoted = false;
    uindex_t t_comma = start;
    while (t_comma < end && (t_quoted || chars[t_comma] != ','))
    {
        if (chars[t_comma] == '"')
            t_quoted = !t_quoted;
        t_comma++;
    }
    if (t_comma == end)
        return;

    uindex_t t_number_end = FindChar(chars, t_comma + 1, end, ',');
    TQStringRef t_number;
    if (!TQStringCreateWithNativeChars(chars + t_comma + 1, t_number_end - t_comma - 1, t_number))
    {
        r_stop = true;
        return;
    }
    int32_t t_line;
    bool t_valid = TQStringToInteger(t_number, t_line) && t_line >= 1;
    TQValueRelease(t_number);
    if (!t_valid)
        return;

    TQObjectHandle *t_object;
    if (!ResolveReference(chars + start, t_comma - start, t_object))
        return;

    uindex_t t_condition_start = t_number_end < end ? t_number_end + 1 : end;
    TQStringRef t_condition;
    if (!TQStringCreateWithNativeChars(chars + t_condition_start, end - t_condition_start, t_condition))
    {
        t_object->release();
        r_stop = true;
        return;
    }
    if (!GrowByOne(g_breakpoints, g_breakpoint_count))
    {
        t_object->release();
        TQValueRelease(t_condition);
        r_stop = true;
        return;
    }
    g_breakpoints[g_breakpoint_count++] = TQBreakpoint{t_object, uint32_t(t_line), t_condition};
}

void AddWatchLine(const char_t *chars, uindex_t start, uindex_t end, bool &r_stop)
{
    r_stop = false;
    uindex_t t_commas[3];
    uindex_t t_from = start;
    for (uindex_t i = 0; i < 3; i++)
    {
        t_commas[i] = FindChar(chars, t_from, end, ',');
        if (t_commas[i] == end)
            return;
        t_from = t_commas[i] + 1;
    }

    uindex_t t_object_length = t_commas[0] - start;
    uindex_t t_handler_length = t_commas[1] - t_commas[0] - 1;
    TQObjectHandle *t_object = nullptr;
    if (t_object_length != 0 || t_handler_length != 0)
    {
        // Only a watch without object and without handler is global.
        if (!ResolveReference(chars + start, t_object_length, t_object))
            return;
    }

    TQWatchedVariable t_entry = {t_object, nullptr, nullptr, nullptr};
    bool t_made = (t_handler_length == 0 ||
                   TQNameCreateWithNativeChars(chars + t_commas[0] + 1, t_handler_length, t_entry.handler)) &&
                  TQNameCreateWithNativeChars(chars + t_commas[1] + 1, t_commas[2] - t_commas[1] - 1,
                                              t_entry.variable) &&
                  TQStringCreateWithNativeChars(chars + t_commas[2] + 1, end - t_commas[2] - 1,
                                                t_entry.expression) &&
                  GrowByOne(g_watched_variables, g_watched_variable_count);
    if (!t_made)
    {
        FreeWatch(t_entry);
        r_stop = true;
        return;
    }
    g_watched_variables[g_watched_variable_count++] = t_entry;
}

// Runs the line reader over each line feed separated line until it stops.
void ForEachLine(TQStringRef text, void (*reader)(const char_t *, uindex_t, uindex_t, bool &))
{
    char_t *t_chars;
    uindex_t t_length;
    if (!CopyNative(text, t_chars, t_length))
        return;
    uindex_t t_start = 0;
    while (t_start < t_length)
    {
        uindex_t t_end = FindChar(t_chars, t_start, t_length, '\n');
        bool t_stop;
        reader(t_chars, t_start, t_end, t_stop);
        if (t_stop)
            break;
        t_start = t_end + 1;
    }
    TQMemoryDeallocate(t_chars);
}

// The object's long id, or the empty string when it has none or is gone.
bool CopyLongIdOrEmpty(TQObjectHandle *object, TQStringRef &r_id)
{
    if (ObjectExists(object) && TQEngineGetObjectSeam().copy_long_id(object, r_id))
        return true;
    return TQStringCreateWithNativeChars(nullptr, 0, r_id);
}

}  // namespace

TQStringRef TQDebuggerNameString(TQNameRef name)
{
    return name != nullptr ? TQNameGetString(name) : kTQEmptyString;
}

// ---- breakpoints ----

void TQBreakpointsSet(TQStringRef text)
{
    TQBreakpointsClear(nullptr);
    ForEachLine(text, AddBreakpointLine);
}

bool TQBreakpointsList(TQStringRef &r_list)
{
    TQStringRef t_list;
    if (!TQStringCreateMutable(0, t_list))
        return false;
    bool t_success = true;
    bool t_first = true;
    for (uindex_t i = 0; t_success && i < g_breakpoint_count; i++)
    {
        const TQBreakpoint &t_entry = g_breakpoints[i];
        if (!ObjectExists(t_entry.object))
            continue;
        TQStringRef t_id = nullptr;
        t_success = TQEngineGetObjectSeam().copy_long_id(t_entry.object, t_id) &&
                    TQStringAppendFormat(t_list, t_first ? "%@,%d" : "\n%@,%d", t_id, int32_t(t_entry.line)) &&
                    (TQStringIsEmpty(t_entry.condition) || TQStringAppendFormat(t_list, ",%@", t_entry.condition));
        if (t_id != nullptr)
            TQValueRelease(t_id);
        t_first = false;
    }
    if (t_success && TQStringCopyAndRelease(t_list, r_list))
        return true;
    TQValueRelease(t_list);
    return false;
}

void TQBreakpointsClear(TQObjectHandle *object)
{
    if (object == nullptr)
    {
        for (uindex_t i = 0; i < g_breakpoint_count; i++)
            FreeBreakpoint(g_breakpoints[i]);
        TQMemoryDeallocate(g_breakpoints);
        g_breakpoints = nullptr;
        g_breakpoint_count = 0;
        return;
    }
    // Dropped entries are closed up rather than left as holes with line 0.
    uint16_t t_kept = 0;
    for (uindex_t i = 0; i < g_breakpoint_count; i++)
    {
        TQBreakpoint &t_entry = g_breakpoints[i];
        bool t_drop = !ObjectExists(t_entry.object) || t_entry.object->get() == object->get();
        if (t_drop)
            FreeBreakpoint(t_entry);
        else
            g_breakpoints[t_kept++] = t_entry;
    }
    g_breakpoint_count = t_kept;
}

// ---- watched variables ----

void TQWatchedVariablesSet(TQStringRef text)
{
    TQWatchedVariablesClear();
    ForEachLine(text, AddWatchLine);
}

bool TQWatchedVariablesList(TQStringRef &r_list)
{
    TQStringRef t_list;
    if (!TQStringCreateMutable(0, t_list))
        return false;
    bool t_success = true;
    for (uindex_t i = 0; t_success && i < g_watched_variable_count; i++)
    {
        const TQWatchedVariable &t_entry = g_watched_variables[i];
        TQStringRef t_id = nullptr;
        t_success = CopyLongIdOrEmpty(t_entry.object, t_id) &&
                    TQStringAppendFormat(t_list, i == 0 ? "%@,%@,%@,%@" : "\n%@,%@,%@,%@", t_id,
                                         TQDebuggerNameString(t_entry.handler), TQDebuggerNameString(t_entry.variable),
                                         t_entry.expression);
        if (t_id != nullptr)
            TQValueRelease(t_id);
    }
    if (t_success && TQStringCopyAndRelease(t_list, r_list))
        return true;
    TQValueRelease(t_list);
    return false;
}

void TQWatchedVariablesClear()
{
    for (uindex_t i = 0; i < g_watched_variable_count; i++)
        FreeWatch(g_watched_variables[i]);
    TQMemoryDeallocate(g_watched_variables);
    g_watched_variables = nullptr;
    g_watched_variable_count = 0;
}

// ---- message box ----

void TQDebuggerPutMessageBox(TQObjectHandle *context_object, TQStringRef text, TQNameRef handler_name, uint32_t line)
{
    TQObjectHandle *t_target = nullptr;
    if (ObjectExists(context_object))
        t_target = context_object;
    else if (ObjectExists(g_default_stack))
        t_target = g_default_stack;

    if (t_target != nullptr)
    {
        TQStringRef t_line;
        TQParameter *t_parameters = nullptr;
        if (!TQStringFormat(t_line, "%u", line))
            return;
        bool t_made = TQParameterCreate(TQDebuggerNameString(handler_name), t_parameters) &&
                      TQParameterCreate(t_line, t_parameters->next);
        TQValueRelease(t_line);
        if (!t_made)
        {
            TQParameterFreeChain(t_parameters);
            return;
        }
        bool t_locked = g_lockmessages;
        g_lockmessages = false;
        TQMessageStatus t_status = TQEngineGetObjectSeam().send(t_target, TQNAME("msgchanged"), t_parameters);
        g_lockmessages = t_locked;
        TQParameterFreeChain(t_parameters);
        if (t_status != kTQMessageStatusPassed && t_status != kTQMessageStatusNotHandled)
            return;
    }

    if (!g_no_ui && g_system_interface != nullptr)
    {
        g_system_interface->debugLog(text);
        return;
    }

    char_t *t_chars;
    uindex_t t_length;
    if (!CopyNative(text, t_chars, t_length))
        return;
    fwrite(t_chars, 1, t_length, stdout);
    if (t_length == 0 || t_chars[t_length - 1] != '\n')
        fputc('\n', stdout);
    fflush(stdout);
    TQMemoryDeallocate(t_chars);
}

// ---- handler providers ----

bool TQProviderRegister(uint32_t kind, const void *descriptor)
{
    ProviderEntry *t_entry;
    if (!TQMemoryNew(sizeof(ProviderEntry), t_entry))
        return false;
    t_entry->next = s_providers;
    t_entry->kind = kind;
    t_entry->descriptor = descriptor;
    s_providers = t_entry;
    return true;
}

void TQProviderUnregister(uint32_t kind, const void *descriptor)
{
    for (ProviderEntry **t_link = &s_providers; *t_link != nullptr; t_link = &(*t_link)->next)
        if ((*t_link)->kind == kind && (*t_link)->descriptor == descriptor)
        {
            ProviderEntry *t_entry = *t_link;
            *t_link = t_entry->next;
            TQMemoryDelete(t_entry);
            return;
        }
}

bool TQProviderForEach(uint32_t kind, TQProviderCallback callback, void *context)
{
    for (ProviderEntry *t_entry = s_providers; t_entry != nullptr; t_entry = t_entry->next)
        if (t_entry->kind == kind && callback(context, t_entry->descriptor))
            return true;
    return false;
}

bool TQProviderAnyRegistered()
{
    return s_providers != nullptr;
}

bool TQProviderHasHandler(TQNameRef name)
{
    return TQProviderForEach(
        0,
        [](void *context, const void *descriptor) {
            const TQHandlerProvider *t_provider = static_cast<const TQHandlerProvider *>(descriptor);
            return t_provider->has_handler(t_provider, static_cast<TQNameRef>(context));
        },
        static_cast<void *>(name));
}

bool TQExecCallHandlerProviders(TQNameRef name, TQParameter *parameters, TQMessageStatus &r_status)
{
    struct Call
    {
        TQNameRef name;
        TQParameter *parameters;
        TQMessageStatus status;
    } t_call = {name, parameters, kTQMessageStatusNotHandled};
    bool t_handled = TQProviderForEach(
        0,
        [](void *context, const void *descriptor) {
            Call *t_call = static_cast<Call *>(context);
            const TQHandlerProvider *t_provider = static_cast<const TQHandlerProvider *>(descriptor);
            return t_provider->call_handler(t_provider, t_call->name, t_call->parameters, t_call->status);
        },
        &t_call);
    if (t_handled)
        r_status = t_call.status;
    return t_handled;
}

// ---- trace state and debugger messages ----

TQExecContext *TQCallStack[kTQDebugContextLimit];
uint16_t g_debug_context_count = 0;
bool g_tracing = false;
uint16_t g_trace_depth = kTQTraceDepthNone;
TQObjectHandle *g_debug_object = nullptr;
bool g_debug_continue = true;
bool g_debug_abort = false;
bool g_trace_error_active = false;
uint32_t g_trace_error_count = 0;
TQObjectHandle *g_trace_return = nullptr;
bool TQMessageMessages = false;
TQObjectHandle *TQTraceStack = nullptr;
uint16_t TQTraceDelay = 500;
uintptr_t TQTraceWindow = 0;
uint16_t TQDebugContextIndex = kTQTraceDepthNone;

bool TQDebugContextPush(TQExecContext *context)
{
    if (g_debug_context_count >= kTQDebugContextLimit)
        return false;
    TQCallStack[g_debug_context_count++] = context;
    return true;
}

void TQDebugContextPop()
{
    if (g_debug_context_count > 0)
        g_debug_context_count--;
}

// ---- what the context's debugger messages build on ----

bool TQBreakpointMatches(const TQBreakpoint &breakpoint, uint32_t line, TQObjectHandle *owner)
{
    if (breakpoint.line != line)
        return false;
    TQObjectHandle *t_object = breakpoint.object;
    return t_object == nullptr ? owner == nullptr
                               : (owner != nullptr && t_object->get() == owner->get() && t_object->isValid());
}

bool TQDebuggerAwaitContinue(TQObjectHandle *context_object)
{
    // Without a driver nothing can wake us, so there is no wait.
    while (!g_debug_continue && g_ui_driver != nullptr)
    {
        TQEngineResetScriptState(true);
        g_ui_driver->wait(10.0, true, true);
    }
    if (!ObjectExists(g_trace_return) && context_object != nullptr)
    {
        if (g_trace_return != nullptr)
            g_trace_return->release();
        g_trace_return = context_object->retain();
    }
    if (g_debug_abort)
    {
        g_debug_abort = false;
        return true;
    }
    if (ObjectExists(g_debug_object))
        g_tracing = true;
    return false;
}
