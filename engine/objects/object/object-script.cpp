// Script text run in an object's context: statements (doMenu, a delayed
// message nobody took) and one expression.

#include "engine/objects/object/object.h"

#include "engine/runtime/globals.h"
#include "engine/runtime/script-state.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/handler.h"
#include "engine/script/variable.h"
#include "foundation/string.h"

#include <new>

namespace
{

// The text of an evaluation that failed, in compiling or in running.
bool ParseErrorText(TQValueRef &r_value)
{
    TQStringRef t_text = nullptr;
    if (!TQStringCreateWithCString("Error parsing expression\n", t_text))
        return false;
    r_value = t_text;
    return true;
}

// Builds a list of the one handler the text makes; compiling records no
// parse error. Null when it does not compile.
TQHandlerList *Compile(TQObjectHandle *object, const char *format, TQStringRef text)
{
    TQStringRef t_script = nullptr;
    if (!TQStringFormat(t_script, format, text))
        return nullptr;
    TQHandlerList *t_list = new (std::nothrow) TQHandlerList;
    TQErrorLockCount++;
    bool t_built = t_list != nullptr && t_list->buildFromString(object, t_script);
    TQErrorLockCount--;
    TQValueRelease(t_script);
    if (!t_built)
    {
        delete t_list;
        return nullptr;
    }
    return t_list;
}

}  // namespace

bool TQObject::executeStatements(TQStringRef statements, TQParameter *parameters, bool clear_errors_on_failure)
{
    TQHandlerList *t_list = Compile(m_handle, "on message\n%@\nend message\n", statements);
    TQScriptHandler *t_handler = t_list != nullptr ? t_list->findHandler(kTQHandlerKindCommand, TQNAME("message"))
                                                   : nullptr;
    uint32_t t_status = kTQExecStatusError;
    if (t_handler != nullptr)
    {
        TQTargetScope t_target(m_handle);
        bool t_old_lock = g_lockerrordialogs;
        g_lockerrordialogs = true;
        TQExecContext t_context;
        t_context.initForHandler(m_handle, t_list, t_handler, nullptr);
        t_context.handler_name = t_handler->getName();
        t_status = t_handler->exec(t_context, parameters);
        g_lockerrordialogs = t_old_lock;
    }
    delete t_list;
    if (t_status == kTQExecStatusNormal)
        return true;
    if (clear_errors_on_failure && TQExecErrors != nullptr)
        TQExecErrors->clear();
    return false;
}

void TQObject::evaluate(TQExecContext &ctxt, TQStringRef expression, TQValueRef &r_value)
{
    r_value = nullptr;
    // The text sees what the object's own handlers see: its script locals
    // and, through the context's object, its handlers.
    (void)ensureScriptParsed(false, false);
    TQTargetScope t_target(m_handle);
    TQObjectHandle *t_old_object = ctxt.object;
    TQHandlerList *t_old_list = ctxt.handler_list;
    TQScriptHandler *t_old_handler = ctxt.handler;
    ctxt.object = m_handle;
    ctxt.handler_list = m_handlers;
    ctxt.handler = nullptr;
    bool t_old_lock = g_lockerrordialogs;
    g_lockerrordialogs = true;
    m_script_depth++;
    bool t_done = ctxt.evalTextAsExpression(expression, r_value);
    m_script_depth--;
    g_lockerrordialogs = t_old_lock;
    ctxt.object = t_old_object;
    ctxt.handler_list = t_old_list;
    ctxt.handler = t_old_handler;
    if (t_done)
    {
        ctxt.status = kTQExecStatusNormal;
        return;
    }
    if (!ParseErrorText(r_value))
        r_value = nullptr;
    ctxt.status = kTQExecStatusError;
}

bool TQObject::setPatternsFromLines(TQStringRef lines)
{
    // Line i sets pattern i; lines beyond the text are empty and remove theirs.
    uindex_t t_length = TQStringGetLength(lines);
    uindex_t t_start = 0;
    for (uint16_t i = 0; i < 8; i++)
    {
        TQStringRef t_line = nullptr;
        uindex_t t_end = t_start;
        if (t_start <= t_length)
        {
            uindex_t t_found;
            if (!TQStringFirstIndexOfChar(lines, '\n', t_start, kTQStringCompareExact, t_found))
                t_found = t_length;
            t_end = t_found;
            if (!TQStringCopySubstring(lines, TQRange{t_start, t_end - t_start}, t_line))
                return false;
        }
        else
            t_line = TQValueRetain(kTQEmptyString);
        bool t_done = setPatternFromString(i, t_line);
        TQValueRelease(t_line);
        if (!t_done)
            return false;
        t_start = t_end + 1;
    }
    return true;
}
