#include "engine/exec/message-sending.h"

#include "engine/objects/messages/dispatch.h"
#include "engine/objects/object/object.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/debugger.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/ui-driver.h"
#include "engine/script/error-list.h"
#include "engine/script/function-ids.h"
#include "engine/script/handler-call.h"
#include "engine/script/handler.h"
#include "engine/script/parameter.h"
#include "foundation/memory.h"

#include <new>

namespace
{

bool IsSeparator(unichar_t unit)
{
    return unit == 9 || unit == 10 || unit == 11 || unit == 12 || unit == 13 || unit == 32 || unit == 0xA0;
}

// One parameter from text[start, end): its value, or the text itself when it
// is no single expression.
bool AppendParameter(TQExecContext &ctxt, TQStringRef text, uindex_t start, uindex_t end, TQParameter **&x_tail)
{
    TQStringRef t_piece;
    if (!TQStringCopySubstring(text, TQRange{start, end - start}, t_piece))
        return false;
    TQValueRef t_value = nullptr;
    uint32_t t_status = ctxt.status;
    bool t_made;
    if (ctxt.evalTextAsExpression(t_piece, t_value))
    {
        t_made = TQParameterCreate(t_value, *x_tail);
        TQValueRelease(t_value);
    }
    else
    {
        ctxt.status = kTQExecStatusNormal;
        t_made = TQParameterCreate(t_piece, *x_tail);
    }
    if (t_status != kTQExecStatusError)
        ctxt.status = TQExecStatus(t_status);
    TQValueRelease(t_piece);
    if (!t_made)
        return false;
    x_tail = &(*x_tail)->next;
    return true;
}

TQObject *Receiver(TQExecContext &ctxt, TQObject *target)
{
    if (target != nullptr)
        return target;
    return ctxt.object != nullptr ? ctxt.object->get() : nullptr;
}

void Record(TQExecContext &ctxt, uint16_t code, TQValueRef hint)
{
    ctxt.throwError(code, hint);
}

// "name p1,p2,...": what an unhandled message runs as.
bool BuildStatementText(TQExecContext &ctxt, TQNameRef name, TQParameter *parameters, TQStringRef &r_text)
{
    TQStringRef t_text;
    if (!TQStringCreateMutable(0, t_text))
        return false;
    bool t_ok = TQStringAppendFormat(t_text, "%@ ", TQNameGetString(name));
    for (TQParameter *p = parameters; t_ok && p != nullptr; p = p->next)
    {
        TQStringRef t_string = nullptr;
        t_ok = ctxt.convertToString(p->value != nullptr ? p->value : kTQEmptyString, t_string) &&
               TQStringAppendFormat(t_text, p->next != nullptr ? "%@," : "%@", t_string);
        if (t_string != nullptr)
            TQValueRelease(t_string);
    }
    if (!t_ok)
    {
        TQValueRelease(t_text);
        return false;
    }
    return TQStringCopyAndRelease(t_text, r_text);
}

// Restores the lock on messages and pops the context when it goes.
class SendScope
{
public:
    explicit SendScope(TQExecContext &ctxt) : m_locked(g_lockmessages)
    {
        g_lockmessages = false;
        m_pushed = TQDebugContextPush(&ctxt);
    }
    ~SendScope()
    {
        if (m_pushed)
            TQDebugContextPop();
        g_lockmessages = m_locked;
    }
    SendScope(const SendScope &) = delete;
    SendScope &operator=(const SendScope &) = delete;

private:
    bool m_locked;
    bool m_pushed;
};

}  // namespace

// From the default stack: its substacks and the open stacks.
TQStack *TQEngineFindStackByName(TQStringRef name)
{
    TQObject *t_default = g_default_stack != nullptr ? g_default_stack->get() : nullptr;
    if (t_default != nullptr && t_default->getType() == kTQObjectTypeStack)
        return static_cast<TQStack *>(t_default)->findStackByName(name);
    return g_dispatch != nullptr ? g_dispatch->findStackByName(name) : nullptr;
}

namespace
{

TQInsertedScript *&Ring(bool front)
{
    return front ? g_front_scripts : g_back_scripts;
}

}  // namespace

bool TQEngineParseMessageText(TQExecContext &ctxt, TQStringRef text, TQNameRef &r_name, TQParameter *&r_parameters)
{
    TQErrorLockCount += 1;
    uindex_t t_length = TQStringGetLength(text);
    uindex_t t_end = 0;
    while (t_end < t_length && !IsSeparator(TQStringGetCharAtIndex(text, t_end)))
        t_end += 1;

    bool t_ok;
    TQNameRef t_name = nullptr;
    // A message without parameters is named by the whole text.
    if (t_end == t_length)
        t_ok = TQNameCreate(text, t_name);
    else
    {
        TQStringRef t_head;
        t_ok = TQStringCopySubstring(text, TQRange{0, t_end}, t_head);
        if (t_ok)
        {
            t_ok = TQNameCreate(t_head, t_name);
            TQValueRelease(t_head);
        }
    }

    TQParameter *t_first = nullptr;
    TQParameter **t_tail = &t_first;
    if (t_ok && t_end < t_length)
    {
        uindex_t t_start = t_end + 1;
        bool t_quoted = false;
        for (uindex_t i = t_start; t_ok && i < t_length; i++)
        {
            unichar_t t_unit = TQStringGetCharAtIndex(text, i);
            if (t_unit == '"')
                t_quoted = !t_quoted;
            else if (t_unit == ',' && !t_quoted)
            {
                t_ok = AppendParameter(ctxt, text, t_start, i, t_tail);
                t_start = i + 1;
            }
        }
        if (t_ok)
            t_ok = AppendParameter(ctxt, text, t_start, t_length, t_tail);
    }
    TQErrorLockCount -= 1;

    if (!t_ok)
    {
        TQParameterFreeChain(t_first);
        if (t_name != nullptr)
            TQValueRelease(t_name);
        ctxt.status = kTQExecStatusError;
        return false;
    }
    r_name = t_name;
    r_parameters = t_first;
    return true;
}

void TQEngineExecuteStatementsInObject(TQExecContext &ctxt, TQObject *object, TQStringRef text)
{
    ctxt.status = object->executeStatements(text, nullptr, false) ? kTQExecStatusNormal : kTQExecStatusError;
}

void TQMessageNameCache::forget()
{
    if (text != nullptr)
        TQValueRelease(text);
    if (name != nullptr)
        TQValueRelease(name);
    text = nullptr;
    name = nullptr;
}

void TQEngineSendMessageText(TQExecContext &ctxt, TQStringRef text, TQObject *target, bool is_send,
                             TQMessageNameCache *cache)
{
    TQNameRef t_name;
    TQParameter *t_parameters = nullptr;
    if (cache != nullptr && cache->text == text)
        t_name = TQValueRetain(cache->name);
    else
    {
        if (!TQEngineParseMessageText(ctxt, text, t_name, t_parameters))
            return;
        if (cache != nullptr && t_parameters == nullptr && !TQStringIsMutable(text))
        {
            cache->forget();
            cache->text = TQValueRetain(text);
            cache->name = TQValueRetain(t_name);
        }
    }
    TQObject *t_receiver = Receiver(ctxt, target);
    if (t_receiver == nullptr)
    {
        Record(ctxt, kTQExecErrorSendBadOperand, t_name);
        TQParameterFreeChain(t_parameters);
        TQValueRelease(t_name);
        return;
    }

    {
        SendScope t_scope(ctxt);
        TQMessageStatus t_status = TQObjectSendMessage(t_receiver, t_name, t_parameters, is_send, true, false);
        if (t_status == kTQMessageStatusNotHandled)
        {
            TQScriptHandler *t_handler = t_receiver->findHandler(kTQHandlerKindCommand, t_name);
            if (t_handler != nullptr && t_handler->isPrivate())
                Record(ctxt, kTQExecErrorSendBadOperand, t_name);
            else
            {
                TQStringRef t_statement;
                if (!BuildStatementText(ctxt, t_name, t_parameters, t_statement))
                    ctxt.status = kTQExecStatusError;
                else
                {
                    TQEngineExecuteStatementsInObject(ctxt, t_receiver, t_statement);
                    TQValueRelease(t_statement);
                }
            }
        }
        else if (t_status == kTQMessageStatusError)
            Record(ctxt, kTQExecErrorSendBadOperand, t_name);
        else
            ctxt.status = kTQExecStatusNormal;
    }
    TQParameterFreeChain(t_parameters);
    TQValueRelease(t_name);
}

void TQEngineExecSend(TQExecContext &ctxt, TQStringRef text, TQObject *target, TQMessageNameCache *cache)
{
    TQEngineSendMessageText(ctxt, text, target, true, cache);
}

void TQEngineExecCall(TQExecContext &ctxt, TQStringRef text, TQObject *target, TQMessageNameCache *cache)
{
    TQEngineSendMessageText(ctxt, text, target, false, cache);
}

void TQEngineExecSendScript(TQExecContext &ctxt, TQStringRef script, TQObject *target)
{
    TQObject *t_receiver = Receiver(ctxt, target);
    if (t_receiver == nullptr)
    {
        Record(ctxt, kTQExecErrorSendBadOperand, nullptr);
        return;
    }
    SendScope t_scope(ctxt);
    TQEngineExecuteStatementsInObject(ctxt, t_receiver, script);
}

void TQEngineExecSendInTime(TQExecContext &ctxt, TQStringRef text, TQObject *target, double delay, uint16_t unit)
{
    TQNameRef t_name;
    TQParameter *t_parameters;
    if (!TQEngineParseMessageText(ctxt, text, t_name, t_parameters))
        return;
    if (unit == kTQFunctionMilliseconds)
        delay /= 1000.0;
    else if (unit == kTQFunctionTicks)
        delay /= 60.0;
    TQObject *t_receiver = Receiver(ctxt, target);
    if (t_receiver == nullptr || g_ui_driver == nullptr)
    {
        TQParameterFreeChain(t_parameters);
        Record(ctxt, kTQExecErrorSendBadOperand, t_name);
        TQValueRelease(t_name);
        return;
    }
    if (g_ui_driver->getPendingMessageCount() >= kTQPendingMessageLimit)
    {
        TQParameterFreeChain(t_parameters);
        Record(ctxt, kTQExecErrorSendInTimeFailed, t_name);
    }
    else if (!g_ui_driver->scheduleMessage(t_receiver->getHandle(), t_name, TQEngineClockNow() + delay, t_parameters))
        Record(ctxt, kTQExecErrorSendInTimeFailed, t_name);
    TQValueRelease(t_name);
}

uint32_t TQEngineDispatchMessage(TQExecContext &ctxt, uint32_t kind, TQNameRef name, const TQObjectPart *target,
                                 TQParameter *parameters)
{
    if (g_ui_driver != nullptr && g_ui_driver->abortKeyPressed())
    {
        Record(ctxt, kTQExecErrorAborted, nullptr);
        return kTQExecStatusError;
    }
    TQObject *t_object = target != nullptr ? target->object : Receiver(ctxt, nullptr);
    uint32_t t_part = target != nullptr ? target->part_id : 0;
    if (t_object == nullptr)
    {
        Record(ctxt, kTQExecErrorDispatchFailed, name);
        return kTQExecStatusError;
    }
    TQObjectHandle *t_self = t_object->getHandle()->retain();

    TQObjectHandle *t_old_default = g_default_stack;
    TQObjectHandle *t_new_default = t_object->getStack();
    g_default_stack = t_new_default != nullptr ? t_new_default->retain() : nullptr;

    TQObjectPartHandle t_old_target;
    t_old_target.set(TQTarget.object, TQTarget.part_id);
    TQTarget.set(t_self, t_part);

    TQExecContext *t_old_sender = TQCurrentContext;
    TQCurrentContext = &ctxt;
    uint32_t t_status;
    {
        SendScope t_scope(ctxt);
        t_status = TQFrontScriptsHandleMessage(kind, name, parameters);
        if ((t_status == kTQExecStatusPass || t_status == kTQExecStatusNotHandled) && t_self->isValid())
        {
            uint32_t t_path = t_object->handle(kind, name, parameters, t_object);
            if (!(t_status == kTQExecStatusPass && t_path == kTQExecStatusNotHandled))
                t_status = t_path;
            if (t_path == kTQExecStatusError)
                Record(ctxt, kTQExecErrorDispatchFailed, name);
        }
    }

    if (t_old_default != nullptr && t_old_default->isValid() && g_default_stack == t_new_default)
    {
        if (g_default_stack != nullptr)
            g_default_stack->release();
        g_default_stack = t_old_default;
    }
    else if (t_old_default != nullptr)
        t_old_default->release();
    if (t_new_default != nullptr)
        t_new_default->release();

    TQTarget.set(t_old_target.object, t_old_target.part_id);
    t_old_target.clear();
    TQCurrentContext = t_old_sender;
    t_self->release();
    return t_status;
}

void TQEngineExecDispatch(TQExecContext &ctxt, uint32_t kind, TQNameRef name, const TQObjectPart *target,
                          TQParameter *parameters)
{
    uint32_t t_status = TQEngineDispatchMessage(ctxt, kind, name, target, parameters);
    const char *t_outcome = "";
    if (t_status == kTQExecStatusNormal || t_status == kTQExecStatusExitHandler)
        t_outcome = "handled";
    else if (t_status == kTQExecStatusPass)
        t_outcome = "passed";
    else if (t_status == kTQExecStatusNotHandled || t_status == kTQExecStatusHandlerNotFound)
        t_outcome = "unhandled";
    ctxt.status = t_status == kTQExecStatusError ? kTQExecStatusError : kTQExecStatusNormal;
    TQStringRef t_it;
    if (!TQStringCreateWithCString(t_outcome, t_it))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    uint32_t t_kept = ctxt.status;
    ctxt.setIt(t_it);
    if (t_kept == kTQExecStatusError)
        ctxt.status = kTQExecStatusError;
    TQValueRelease(t_it);
}

// ---- front scripts, back scripts ----

void TQEngineExecInsertScript(TQExecContext &ctxt, TQObject *object, bool front)
{
    if (!object->ensureScriptParsed(false, false))
    {
        ctxt.throwError(kTQExecErrorInsertScriptNoObject);
        return;
    }
    TQEngineExecRemoveScript(ctxt, object, front);
    TQInsertedScript *t_entry = new (std::nothrow) TQInsertedScript(object->getHandle()->retain());
    if (t_entry == nullptr)
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    TQDLList *t_head = Ring(front);
    t_entry->prependToList(t_head);
    Ring(front) = static_cast<TQInsertedScript *>(t_head);
}

void TQEngineExecRemoveScript(TQExecContext &, TQObject *object, bool front)
{
    TQInsertedScript *t_head = Ring(front);
    if (t_head == nullptr)
        return;
    TQInsertedScript *t_entry = t_head;
    do
    {
        if (!t_entry->isRemoved() && t_entry->getHandle()->get() == object)
        {
            t_entry->markRemoved();
            return;
        }
        t_entry = t_entry->next();
    } while (t_entry != t_head);
}

void TQEngineExecRemoveAllScripts(TQExecContext &, bool front)
{
    TQInsertedScript *t_head = Ring(front);
    if (t_head == nullptr)
        return;
    TQInsertedScript *t_entry = t_head;
    do
    {
        t_entry->markRemoved();
        t_entry = t_entry->next();
    } while (t_entry != t_head);
}

bool TQEngineListScriptObjects(bool front, TQStringRef &r_list)
{
    TQStringRef t_list;
    if (!TQStringCreateMutable(0, t_list))
        return false;
    bool t_ok = true;
    bool t_first = true;
    TQInsertedScript *t_head = Ring(front);
    TQInsertedScript *t_entry = t_head;
    while (t_ok && t_entry != nullptr)
    {
        if (!t_entry->isRemoved() && t_entry->getHandle()->isValid())
        {
            TQStringRef t_id = nullptr;
            t_ok = TQEngineGetObjectSeam().copy_long_id(t_entry->getHandle(), t_id) &&
                   TQStringAppendFormat(t_list, t_first ? "%@" : "\n%@", t_id);
            if (t_id != nullptr)
                TQValueRelease(t_id);
            t_first = false;
        }
        t_entry = t_entry->next();
        if (t_entry == t_head)
            break;
    }
    if (!t_ok)
    {
        TQValueRelease(t_list);
        return false;
    }
    return TQStringCopyAndRelease(t_list, r_list);
}

void TQEngineEvalBackScripts(TQExecContext &ctxt, TQStringRef &r_list)
{
    if (!TQEngineListScriptObjects(false, r_list))
        ctxt.status = kTQExecStatusError;
}

void TQEngineEvalFrontScripts(TQExecContext &ctxt, TQStringRef &r_list)
{
    if (!TQEngineListScriptObjects(true, r_list))
        ctxt.status = kTQExecStatusError;
}

// ---- stacks in use ----

void TQEngineExecStartUsingStack(TQExecContext &ctxt, TQObject *stack)
{
    if (stack->getType() != kTQObjectTypeStack)
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    // The list the message path reads: using a stack again moves it last.
    TQStacksInUseRemove(static_cast<TQStack *>(stack));
    if (TQStacksInUseCount() >= kTQStacksInUseLimit || !TQStacksInUseAdd(static_cast<TQStack *>(stack)))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    if (TQObjectSendMessage(stack, TQNAME("libraryStack"), nullptr, true, true, false) == kTQMessageStatusError)
        ctxt.status = kTQExecStatusError;
}

void TQEngineExecStartUsingStackByName(TQExecContext &ctxt, TQStringRef name)
{
    TQStack *t_stack = TQEngineFindStackByName(name);
    if (t_stack == nullptr)
    {
        ctxt.throwError(kTQExecErrorNoStackToUse, name);
        return;
    }
    if (!t_stack->ensureScriptParsed(false, false))
    {
        ctxt.throwError(kTQExecErrorStackScriptNotParsed, name);
        return;
    }
    TQEngineExecStartUsingStack(ctxt, t_stack);
}

void TQEngineExecStopUsingStack(TQExecContext &, TQObject *stack)
{
    if (stack->getType() == kTQObjectTypeStack)
        TQStacksInUseRemove(static_cast<TQStack *>(stack));
    (void)TQObjectSendMessage(stack, TQNAME("releaseStack"), nullptr, true, true, false);
}

void TQEngineExecStopUsingStackByName(TQExecContext &ctxt, TQStringRef name)
{
    TQStack *t_stack = TQEngineFindStackByName(name);
    if (t_stack == nullptr)
    {
        ctxt.throwError(kTQExecErrorNoStackToUse, name);
        return;
    }
    TQEngineExecStopUsingStack(ctxt, t_stack);
}

void TQEngineGetStacksInUse(TQExecContext &ctxt, TQStringRef &r_list)
{
    TQStringRef t_list;
    if (!TQStringCreateMutable(0, t_list))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    bool t_ok = true;
    bool t_first = true;
    for (uindex_t i = TQStacksInUseCount(); t_ok && i > 0; i--)
    {
        TQObject *t_stack = TQStacksInUseAt(i - 1);
        if (t_stack == nullptr)
            continue;
        t_ok = TQStringAppendFormat(t_list, t_first ? "%@" : "\n%@",
                                    t_stack->getName() != nullptr ? TQNameGetString(t_stack->getName())
                                                                  : kTQEmptyString);
        t_first = false;
    }
    if (!t_ok || !TQStringCopyAndRelease(t_list, r_list))
    {
        if (!t_ok)
            TQValueRelease(t_list);
        ctxt.status = kTQExecStatusError;
    }
}

void TQEngineClearStacksInUse()
{
    TQStacksInUseClear();
}
