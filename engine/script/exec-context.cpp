// The context record, its errors, the result, the secure-mode checks and the
// script-text entry points. Conversions and evaluation have files of their
// own.

#include "engine/script/exec-context.h"

#include "engine/runtime/globals.h"
#include "engine/runtime/secure-mode.h"
#include "engine/script/variable.h"
#include "foundation/number.h"

#include <cstring>

uint32_t g_result_mode = 0;
bool TQExitAllFlag = false;
int32_t TQTryDepth = 0;

namespace
{

TQStringRef Retained(TQStringRef string)
{
    return string != nullptr ? static_cast<TQStringRef>(TQValueRetain(string)) : nullptr;
}

void Release(TQStringRef &x_string)
{
    if (x_string != nullptr)
        TQValueRelease(x_string);
    x_string = nullptr;
}

}  // namespace

TQExecContext::TQExecContext()
{
    clearRecord();
    setDefaults();
}

TQExecContext::TQExecContext(const TQExecContext &other)
{
    clearRecord();
    *this = other;
}

TQExecContext &TQExecContext::operator=(const TQExecContext &other)
{
    if (this == &other)
        return *this;
    TQStringRef t_delimiters[4] = {Retained(other.item_delimiter), Retained(other.column_delimiter),
                                   Retained(other.line_delimiter), Retained(other.row_delimiter)};
    Release(item_delimiter);
    Release(column_delimiter);
    Release(line_delimiter);
    Release(row_delimiter);
    status = other.status;
    object = other.object;
    parent_script_object = other.parent_script_object;
    handler_list = other.handler_list;
    handler = other.handler;
    item_delimiter = t_delimiters[0];
    column_delimiter = t_delimiters[1];
    line_delimiter = t_delimiters[2];
    row_delimiter = t_delimiters[3];
    number_format = other.number_format;
    century_cutoff = other.century_cutoff;
    line = other.line;
    column = other.column;
    options = other.options;
    flags = uint8_t(other.flags & kTQExecFlagsDefined);
    handler_name = other.handler_name;
    abort_requested = other.abort_requested;
    return *this;
}

TQExecContext::~TQExecContext()
{
    Release(item_delimiter);
    Release(column_delimiter);
    Release(line_delimiter);
    Release(row_delimiter);
}

void TQExecContext::clearRecord()
{
    status = kTQExecStatusError;
    object = nullptr;
    parent_script_object = nullptr;
    handler_list = nullptr;
    handler = nullptr;
    item_delimiter = nullptr;
    column_delimiter = nullptr;
    line_delimiter = nullptr;
    row_delimiter = nullptr;
    number_format = TQNumberFormat{0, 0, 0};
    century_cutoff = 0;
    line = 0;
    column = 0;
    options = 0;
    flags = 0;
    handler_name = nullptr;
    abort_requested = false;
}

void TQExecContext::setDefaults()
{
    item_delimiter = Retained(kTQCommaString);
    column_delimiter = Retained(kTQTabString);
    line_delimiter = Retained(kTQLineEndString);
    row_delimiter = Retained(kTQLineEndString);
    number_format = TQNumberFormat{8, 6, 0};
    century_cutoff = 35;
    options = kTQExecOptionFormInsensitive | kTQExecOptionCaseInsensitive;
    flags = 0;
    status = kTQExecStatusNormal;
}

void TQExecContext::initForHandler(TQObjectHandle *me, TQHandlerList *list, TQScriptHandler *running_handler,
                                   TQObjectHandle *parent_script_use)
{
    Release(item_delimiter);
    Release(column_delimiter);
    Release(line_delimiter);
    Release(row_delimiter);
    clearRecord();
    object = me;
    handler_list = list;
    handler = running_handler;
    parent_script_object = parent_script_use;
    setDefaults();
}

void TQExecContext::replace(TQStringRef &x_slot, TQStringRef value)
{
    TQStringRef t_new = Retained(value);
    Release(x_slot);
    x_slot = t_new;
}

void TQExecContext::throwError(uint16_t code, TQValueRef hint)
{
    if (g_execution_errors != nullptr)
        g_execution_errors->addWithValue(code, line, column, hint);
    status = kTQExecStatusError;
}

void TQExecContext::throwErrorWithNumber(uint16_t code, uint32_t number)
{
    if (g_execution_errors != nullptr)
        g_execution_errors->addWithNumber(code, line, column, number);
    status = kTQExecStatusError;
}

void TQExecContext::throwUserError(TQStringRef text)
{
    // A text that cannot be copied leaves the list as it was; the context
    // fails either way.
    if (g_execution_errors != nullptr)
        (void)g_execution_errors->setText(text, true);
    status = kTQExecStatusError;
}

bool TQExecContext::fail(uint16_t error)
{
    if (g_execution_errors != nullptr)
        g_execution_errors->addWithValue(error, line, column, nullptr);
    status = kTQExecStatusError;
    return false;
}

// ---- script text at run time ----
// Statements, the expression parser and handlers come with the parser and
// statement layers; until then these fail the context.

void TQExecContext::doScript(TQStringRef, uint16_t, uint16_t)
{
    status = kTQExecStatusError;
}

bool TQExecContext::evalTextAsExpression(TQStringRef, TQValueRef &)
{
    status = kTQExecStatusError;
    return false;
}

bool TQExecContext::evalTextAsExpressionToExecValue(TQStringRef, TQExecValue &)
{
    status = kTQExecStatusError;
    return false;
}

TQVariableReference *TQExecContext::getItReference()
{
    return nullptr;
}

void TQExecContext::setIt(TQValueRef)
{
    status = kTQExecStatusError;
}

void TQExecContext::setItToExecValue(TQExecValue &x_value)
{
    TQExecValueFree(x_value);
    status = kTQExecStatusError;
}

void TQExecContext::clearIt()
{
    status = kTQExecStatusError;
}

bool TQExecContext::findVariable(TQNameRef, TQVariable *&)
{
    status = kTQExecStatusError;
    return false;
}

// putMessageBox lives with the debugger, which keeps the context stack.

// ---- the result ----

namespace
{

void SetResult(TQValueRef value, uint32_t mode)
{
    if (g_result_variable != nullptr)
    {
        if (value == nullptr)
            g_result_variable->clear();
        else
            (void)g_result_variable->setValue(value);
    }
    g_result_mode = mode;
}

}  // namespace

void TQResultSetEmpty(TQExecContext &)
{
    SetResult(nullptr, kTQReturnModePlain);
}

void TQResultSetValue(TQExecContext &, TQValueRef value)
{
    SetResult(value != nullptr ? value : kTQEmptyString, kTQReturnModePlain);
}

void TQResultSetCString(TQExecContext &, const char *text)
{
    // Text that cannot be made leaves the old result; the mode is set anyway.
    TQStringRef t_string;
    if (TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(text), uindex_t(strlen(text)), t_string))
    {
        SetResult(t_string, kTQReturnModePlain);
        TQValueRelease(t_string);
    }
    else
        g_result_mode = kTQReturnModePlain;
}

void TQResultSetCStringChecked(TQExecContext &ctxt, const char *text)
{
    TQResultSetCString(ctxt, text);
}

void TQResultSetReal(TQExecContext &, double value)
{
    TQNumberRef t_number;
    if (TQNumberCreateWithReal(value, t_number))
    {
        SetResult(t_number, kTQReturnModePlain);
        TQValueRelease(t_number);
    }
    else
        g_result_mode = kTQReturnModePlain;
}

void TQResultSetForValue(TQExecContext &, TQValueRef value)
{
    SetResult(value != nullptr ? value : kTQEmptyString, kTQReturnModeForValue);
}

void TQResultSetForError(TQExecContext &, TQValueRef value)
{
    SetResult(value != nullptr ? value : kTQEmptyString, kTQReturnModeForError);
}

// ---- secure mode ----
// Recorded without a position so that the statement that fails in turn owns
// the list's first position.

namespace
{

bool ContextCheck(TQExecContext &ctxt, bool (*check)(uint16_t, uint16_t))
{
    if (check(0, 0))
        return true;
    ctxt.status = kTQExecStatusError;
    return false;
}

}  // namespace

bool TQExecContextCheckSecurityDisk(TQExecContext &ctxt)
{
    return ContextCheck(ctxt, TQSecurityCheckDisk);
}

bool TQExecContextCheckSecurityNetwork(TQExecContext &ctxt)
{
    return ContextCheck(ctxt, TQSecurityCheckNetwork);
}

bool TQExecContextCheckSecurityProcess(TQExecContext &ctxt)
{
    return ContextCheck(ctxt, TQSecurityCheckProcess);
}

bool TQExecContextCheckSecurityPrinting(TQExecContext &ctxt)
{
    return ContextCheck(ctxt, TQSecurityCheckPrinting);
}

bool TQExecContextCheckSecurityPrivacy(TQExecContext &ctxt)
{
    return ContextCheck(ctxt, TQSecurityCheckPrivacy);
}
