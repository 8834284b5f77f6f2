// The engine module's log, which scripts receive as "logChanged"; its
// run-loop actions and waits; and small queries of engine state: the chunk
// delimiters, modifier keys and file paths.

#include "engine/extensions/engine-module.h"

#include "engine/extensions/engine-module-support.h"
#include "engine/objects/object/object.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/file-services.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/notify.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/ui-driver.h"
#include "engine/runtime/url-path-helpers.h"
#include "engine/script/handler-call.h"
#include "foundation/error.h"
#include "foundation/name.h"

#include <new>

namespace
{

TQStringRef s_log = nullptr;
bool s_log_pending = false;

// Hands the log gathered since the last delivery to the current card of the
// default stack. Without a default stack the text is dropped: nobody could
// receive it, and keeping it would deliver it to whichever stack comes next.
class LogEvent : public TQCustomEvent
{
public:
    void destroy() override { delete this; }
    void dispatch() override
    {
        s_log_pending = false;
        if (s_log == nullptr)
            return;
        TQStringRef t_text = nullptr;
        if (!TQStringCopy(s_log, t_text))
            return;
        TQStringRef t_empty = nullptr;
        if (TQStringCreateMutable(0, t_empty))
        {
            TQValueRelease(s_log);
            s_log = t_empty;
        }
        TQObject *t_stack = g_default_stack != nullptr ? g_default_stack->get() : nullptr;
        TQObject *t_card = t_stack != nullptr ? t_stack->getStackCurrentCard() : nullptr;
        if (t_card != nullptr)
            (void)TQObjectSendMessageWithString(t_card, TQNAME("logChanged"), t_text);
        TQValueRelease(t_text);
    }
};

void AppendToLog(TQStringRef text)
{
    if (s_log == nullptr)
        return;
    if (!TQStringIsEmpty(s_log) && !TQStringAppendChar(s_log, '\n'))
        return;
    if (!TQStringAppend(s_log, text) || s_log_pending)
        return;
    LogEvent *t_event = new (std::nothrow) LogEvent;
    if (t_event == nullptr)
        return;
    if (!TQEventQueuePostCustom(t_event))
    {
        delete t_event;
        return;
    }
    s_log_pending = true;
}

void DoNothing(void *)
{
}

enum Delimiter
{
    kColumn,
    kRow,
    kLine,
    kItem,
};

void EvalDelimiter(Delimiter which, TQStringRef *r_delimiter)
{
    // The running script's, else those a handler starts with.
    TQExecContext t_defaults;
    const TQExecContext &t_ctxt = TQCurrentContext != nullptr ? *TQCurrentContext : t_defaults;
    TQStringRef t_delimiter = which == kColumn ? t_ctxt.column_delimiter
                              : which == kRow  ? t_ctxt.row_delimiter
                              : which == kLine ? t_ctxt.line_delimiter
                                               : t_ctxt.item_delimiter;
    *r_delimiter = TQValueRetain(t_delimiter);
}

TQStringRef ResolvePath(TQStringRef path, TQObject *object)
{
    if (TQPathIsAbsolute(path))
        return TQValueRetain(path);
    TQObjectHandle *t_stack_handle = object != nullptr ? object->getStack() : nullptr;
    TQObject *t_stack = t_stack_handle != nullptr ? t_stack_handle->get() : nullptr;
    if (t_stack == nullptr)
    {
        TQObject *t_target = TQEngineGetDefaultTarget();
        if (t_stack_handle != nullptr)
            t_stack_handle->release();
        if (t_target == nullptr)
            return nullptr;
        t_stack_handle = t_target->getStack();
        t_stack = t_stack_handle != nullptr ? t_stack_handle->get() : nullptr;
    }
    TQStringRef t_resolved = nullptr;
    bool t_found = t_stack != nullptr && t_stack->getType() == kTQObjectTypeStack &&
                   static_cast<TQStack *>(t_stack)->resolveFilePath(path, t_resolved);
    if (!t_found && !TQSystemResolvePath(path, t_resolved))
        t_resolved = TQValueRetain(path);
    if (t_stack_handle != nullptr)
        t_stack_handle->release();
    return t_resolved;
}

}  // namespace

using namespace enginemodule;

bool TQEngineModuleLogInitialize()
{
    s_log_pending = false;
    return s_log != nullptr || TQStringCreateMutable(0, s_log);
}

void TQEngineModuleLogFinalize()
{
    if (s_log != nullptr)
        TQValueRelease(s_log);
    s_log = nullptr;
}

// ---- the log ----

void TQEngineExecLog(TQValueRef p_message)
{
    TQStringRef t_description = nullptr;
    if (!TQValueCopyDescription(p_message != nullptr ? p_message : kTQNull, t_description))
    {
        TQErrorReset();
        return;
    }
    AppendToLog(t_description);
    TQValueRelease(t_description);
}

void TQEngineExecLogWithValues(TQStringRef p_format, TQProperListRef p_values)
{
    TQStringRef t_text = nullptr;
    if (!TQStringCreateMutable(0, t_text))
    {
        TQErrorReset();
        return;
    }
    uindex_t t_next = 0, t_count = p_values != nullptr ? TQProperListGetLength(p_values) : 0;
    uindex_t t_length = TQStringGetLength(p_format);
    bool t_ok = true;
    for (uindex_t i = 0; t_ok && i < t_length; i++)
    {
        unichar_t t_char = TQStringGetCharAtIndex(p_format, i);
        if (t_char != '%' || i + 1 >= t_length || TQStringGetCharAtIndex(p_format, i + 1) != '@')
        {
            t_ok = TQStringAppendChar(t_text, t_char);
            continue;
        }
        i++;
        if (t_next >= t_count)
        {
            t_ok = TQStringAppendFormat(t_text, "<overflow>");
            continue;
        }
        TQStringRef t_description = nullptr;
        if (TQValueCopyDescription(TQProperListFetchElementAtIndex(p_values, t_next++), t_description))
        {
            t_ok = TQStringAppend(t_text, t_description);
            TQValueRelease(t_description);
        }
        else
        {
            TQErrorReset();
            t_ok = TQStringAppendFormat(t_text, "<unknown>");
        }
    }
    if (t_ok)
        AppendToLog(t_text);
    else
        TQErrorReset();
    TQValueRelease(t_text);
}

// ---- the run loop ----

bool TQEngineAddRunloopAction(void *p_callback, void *p_context, void **r_action)
{
    if (g_ui_driver == nullptr)
        return Fail("no run loop");
    TQRunloopAction *t_action = nullptr;
    if (!g_ui_driver->addRunloopAction(reinterpret_cast<TQRunloopActionCallback>(p_callback), p_context, t_action))
        return TQErrorThrowOutOfMemory();
    *r_action = t_action;
    return true;
}

void TQEngineRemoveRunloopAction(void *p_action)
{
    if (g_ui_driver != nullptr)
        g_ui_driver->removeRunloopAction(static_cast<TQRunloopAction *>(p_action));
}

bool TQEngineRunloopWait()
{
    if (g_ui_driver != nullptr)
        (void)g_ui_driver->wait(60.0, true, true);
    return true;
}

void TQEngineRunloopBreakWait()
{
    (void)TQNotifyPush(DoNothing, nullptr, false, true, false);
}

// ---- engine queries ----

void TQEngineEvalTheColumnDelimiter(TQStringRef *r_delimiter)
{
    EvalDelimiter(kColumn, r_delimiter);
}

void TQEngineEvalTheRowDelimiter(TQStringRef *r_delimiter)
{
    EvalDelimiter(kRow, r_delimiter);
}

void TQEngineEvalTheLineDelimiter(TQStringRef *r_delimiter)
{
    EvalDelimiter(kLine, r_delimiter);
}

void TQEngineEvalTheItemDelimiter(TQStringRef *r_delimiter)
{
    EvalDelimiter(kItem, r_delimiter);
}

void TQEngineEvalKeyIsDown(uint8_t p_key, bool p_from_event, bool *r_state)
{
    static const uint32_t kBits[] = {0x01, 0x02, 0x02, 0x04, 0x80};
    if (p_key >= sizeof kBits / sizeof kBits[0])
    {
        *r_state = false;
        return;
    }
    uint32_t t_state = p_from_event ? g_modifier_state : (g_ui_driver != nullptr ? g_ui_driver->queryModifiers() : 0);
    *r_state = (t_state & kBits[p_key]) != 0;
}

TQStringRef TQEngineExecResolveFilePath(TQStringRef p_path)
{
    if (!CheckAccess())
        return nullptr;
    return ResolvePath(p_path, nullptr);
}

TQStringRef TQEngineExecResolveFilePathRelativeToObject(TQStringRef p_path, TQValueRef p_object)
{
    uint32_t t_part = 0;
    TQObject *t_object = nullptr;
    if (!CheckAccess() || (t_object = ExistingObject(p_object, t_part)) == nullptr)
        return nullptr;
    return ResolvePath(p_path, t_object);
}
