// The context services the runtime relies on: error recording, the plain
// value conversions, dates and times, and the debugger messages. Chunk-aware
// and typed conversions come with the evaluator and will extend these.

#include "engine/script/exec-context.h"

#include "engine/exec/date-services.h"
#include "engine/runtime/date-time.h"
#include "engine/runtime/debugger.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/ui-driver.h"
#include "engine/script/parameter.h"
#include "engine/script/variable.h"
#include "foundation/memory.h"
#include "foundation/number.h"
#include "foundation/text-utilities.h"

#include <initializer_list>

uint32_t g_result_mode = 0;

void TQExecContext::throwError(uint16_t code, TQValueRef hint)
{
    if (g_execution_errors != nullptr)
        g_execution_errors->add(code, line, column, hint);
    status = kTQExecStatusError;
}

bool TQExecContext::convertToString(TQValueRef value, TQStringRef &r_string)
{
    if (value == nullptr)
        return TQStringCopy(kTQEmptyString, r_string);
    switch (TQValueGetTypeCode(value))
    {
    case kTQValueTypeCodeNull:
        return TQStringCopy(kTQEmptyString, r_string);
    case kTQValueTypeCodeBoolean:
        return TQStringCopy(value == kTQTrue ? TQSTR("true") : TQSTR("false"), r_string);
    case kTQValueTypeCodeNumber:
    {
        TQNumberRef t_number = static_cast<TQNumberRef>(value);
        if (TQNumberIsInteger(t_number))
            return TQStringFormat(r_string, "%d", TQNumberFetchAsInteger(t_number));
        return TQRealFormat(TQNumberFetchAsReal(t_number), number_format, r_string);
    }
    case kTQValueTypeCodeName:
        return TQStringCopy(TQNameGetString(static_cast<TQNameRef>(value)), r_string);
    case kTQValueTypeCodeString:
        return TQStringCopy(static_cast<TQStringRef>(value), r_string);
    case kTQValueTypeCodeData:
    {
        TQDataRef t_data = static_cast<TQDataRef>(value);
        return TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(TQDataGetBytePtr(t_data)),
                                             TQDataGetLength(t_data), r_string);
    }
    default:
        // Containers and foreign values have no text form yet.
        return TQStringCopy(kTQEmptyString, r_string);
    }
}

bool TQExecContext::convertToData(TQValueRef value, TQDataRef &r_data)
{
    if (value != nullptr && TQValueGetTypeCode(value) == kTQValueTypeCodeData)
    {
        r_data = static_cast<TQDataRef>(TQValueRetain(value));
        return true;
    }
    TQStringRef t_string;
    if (!convertToString(value, t_string))
        return false;
    // Binary conversion takes the native 8-bit form of the text.
    uindex_t t_length = TQStringGetLength(t_string);
    uint8_t *t_bytes;
    bool t_success = TQMemoryAllocate(size_t(t_length) + 1, t_bytes);
    if (t_success)
    {
        TQStringGetNativeChars(t_string, TQRange{0, t_length}, reinterpret_cast<char_t *>(t_bytes));
        t_success = TQDataCreateWithBytes(t_bytes, t_length, r_data);
        TQMemoryDeallocate(t_bytes);
    }
    TQValueRelease(t_string);
    return t_success;
}

bool TQExecContext::convertToReal(TQValueRef value, double &r_real)
{
    if (value == nullptr)
        return false;
    switch (TQValueGetTypeCode(value))
    {
    case kTQValueTypeCodeNumber:
        r_real = TQNumberFetchAsReal(static_cast<TQNumberRef>(value));
        return true;
    case kTQValueTypeCodeName:
    case kTQValueTypeCodeString:
    case kTQValueTypeCodeData:
    {
        TQStringRef t_string;
        if (!convertToString(value, t_string))
            return false;
        TQNumberRef t_number;
        bool t_success = TQNumberParse(t_string, t_number);
        TQValueRelease(t_string);
        if (!t_success)
            return false;
        r_real = TQNumberFetchAsReal(t_number);
        TQValueRelease(t_number);
        return true;
    }
    default:
        return false;
    }
}

void TQResultSetEmpty(TQExecContext &)
{
    if (g_result_variable != nullptr)
        g_result_variable->clear();
}

// ---- Dates and times ----

bool TQExecContext::evalDate(int32_t form, TQStringRef &r_string)
{
    TQDateTime t_now;
    TQDateTimeFieldsGetLocalNow(t_now);
    switch (TQDateFormBase(form))
    {
    case kTQDateFormInternet:
        return TQDateTimeFormat(g_english_date_locale, TQSTR(kTQDateInternetPattern), t_now, r_string);
    case kTQDateFormAbbreviated:
        return TQDateTimeFormatEntry(TQDateFormLocale(*this, form), kTQDateLocaleAbbreviatedDate, t_now, r_string);
    case kTQDateFormLong:
        return TQDateTimeFormatEntry(TQDateFormLocale(*this, form), kTQDateLocaleLongDate, t_now, r_string);
    default:
        return TQDateTimeFormatEntry(TQDateFormLocale(*this, form), kTQDateLocaleShortDate, t_now, r_string);
    }
}

bool TQExecContext::evalTime(int32_t form, TQStringRef &r_string)
{
    TQDateTime t_now;
    TQDateTimeFieldsGetLocalNow(t_now);
    switch (TQDateFormBase(form))
    {
    case kTQDateFormInternet:
        return TQDateTimeFormat(g_english_date_locale, TQSTR(kTQDateInternetPattern), t_now, r_string);
    case kTQDateFormLong:
        return TQDateTimeFormatEntry(TQDateFormLocale(*this, form), TQDateLocaleTimeEntry(true), t_now, r_string);
    default:
        return TQDateTimeFormatEntry(TQDateFormLocale(*this, form), TQDateLocaleTimeEntry(false), t_now, r_string);
    }
}

bool TQExecContext::evalMonthNames(int32_t form, TQStringRef &r_string)
{
    return TQDateFormatNameList(*this, form, 12, kTQDateLocaleMonthNames, kTQDateLocaleAbbreviatedMonthNames,
                                r_string);
}

bool TQExecContext::evalWeekdayNames(int32_t form, TQStringRef &r_string)
{
    return TQDateFormatNameList(*this, form, 7, kTQDateLocaleWeekdayNames, kTQDateLocaleAbbreviatedWeekdayNames,
                                r_string);
}

bool TQExecContext::parseDateTime(TQValueRef value, int32_t from_form, int32_t second_from_form,
                                 TQDateTime &r_record)
{
    if (TQValueIsEmpty(value))
        return false;

    int32_t t_form = TQDateFormBase(from_form);
    double t_seconds;
    if (t_form == kTQDateFormSeconds)
        return convertToReal(value, t_seconds) && TQDateTimeFieldsFromSeconds(t_seconds, r_record);
    if (t_form == kTQDateFormNone && convertToReal(value, t_seconds))
        return t_seconds >= 0 && t_seconds <= kTQDateMaximumFormlessSeconds &&
               TQDateTimeFieldsFromSeconds(t_seconds, r_record);

    TQStringRef t_text;
    if (!convertToString(value, t_text))
        return false;
    bool t_success = TQDateTimeParseText(*this, t_text, from_form, second_from_form, r_record);
    TQValueRelease(t_text);
    return t_success;
}

bool TQExecContext::formatDateTime(const TQDateTime &record, int32_t to_form, int32_t second_to_form,
                                  TQValueRef &r_value)
{
    int32_t t_form = TQDateFormBase(to_form);
    if (t_form == kTQDateFormSeconds)
    {
        double t_seconds;
        TQNumberRef t_number;
        if (!record.universalToSeconds(t_seconds) || !TQNumberCreateWithReal(t_seconds, t_number))
            return false;
        r_value = t_number;
        return true;
    }

    TQDateTime t_local = record;
    if (!t_local.universalToLocal())
        return false;
    const TQDateLocale *t_locale;
    TQStringRef t_pattern;
    TQDateFormatSelect(*this, to_form, t_locale, t_pattern);
    TQStringRef t_first;
    if (!TQDateTimeFormat(t_locale, t_pattern, t_local, t_first))
        return false;
    if (second_to_form == kTQDateFormNone || t_form == kTQDateFormInternetDate ||
        TQDateFormBase(second_to_form) == kTQDateFormDateItems)
    {
        r_value = t_first;
        return true;
    }

    TQDateFormatSelect(*this, second_to_form, t_locale, t_pattern);
    TQStringRef t_second;
    bool t_success = TQDateTimeFormat(t_locale, t_pattern, t_local, t_second);
    TQStringRef t_joined;
    if (t_success)
    {
        t_success = TQStringFormat(t_joined, "%@ %@", t_first, t_second);
        TQValueRelease(t_second);
    }
    TQValueRelease(t_first);
    if (!t_success)
        return false;
    r_value = t_joined;
    return true;
}

bool TQExecContext::convertDateTime(TQValueRef value, int32_t from_form, int32_t second_from_form,
                                   int32_t to_form, int32_t second_to_form, TQValueRef &r_value)
{
    TQDateTime t_record;
    return parseDateTime(value, from_form, second_from_form, t_record) &&
           formatDateTime(t_record, to_form, second_to_form, r_value);
}

// ---- Debugger messages ----

namespace
{

// Builds the chain from the values in order; false (chain freed) on failure.
bool MakeParameters(std::initializer_list<TQValueRef> values, TQParameter *&r_chain)
{
    TQParameter *t_chain = nullptr;
    TQParameter **t_tail = &t_chain;
    for (TQValueRef t_value : values)
    {
        if (!TQParameterCreate(t_value, *t_tail))
        {
            TQParameterFreeChain(t_chain);
            return false;
        }
        t_tail = &(*t_tail)->next;
    }
    r_chain = t_chain;
    return true;
}

}  // namespace

void TQExecContext::putMessageBox(TQStringRef text)
{
    bool t_pushed = TQDebugContextPush(this);
    TQDebuggerPutMessageBox(object, text, handler_name, line);
    if (t_pushed)
        TQDebugContextPop();
}

TQMessageStatus TQExecContext::sendDebuggerMessage(TQNameRef message, TQParameter *parameters)
{
    TQScriptState t_state;
    TQScriptStateSave(t_state);
    TQEngineResetScriptState(true);
    g_tracing = false;

    // The debugger's own result must not disturb the interrupted handler's.
    TQVariable *t_saved_result = g_result_variable;
    TQVariable *t_debug_result = nullptr;
    if (TQVariableCreate(TQNAME("TQdebugresult"), t_debug_result))
        g_result_variable = t_debug_result;
    g_debug_continue = false;
    g_debug_abort = false;
    uint32_t t_result_mode = g_result_mode;
    bool t_recursion_check = g_recursion_check;
    g_recursion_check = false;

    TQMessageStatus t_status = TQEngineGetObjectSeam().send(object, message, parameters);

    if (t_status == kTQMessageStatusHandled)
    {
        g_recursion_check = true;
        if (TQDebuggerAwaitContinue(object))
            abort_requested = true;
    }

    g_result_variable = t_saved_result;
    if (t_debug_result != nullptr)
        t_debug_result->destroy();
    g_recursion_check = t_recursion_check;
    TQScriptStateRestore(t_state);
    g_result_mode = t_result_mode;
    return t_status;
}

TQMessageStatus TQExecContext::notifyDebugger(TQNameRef message, uint16_t p_line, uint16_t p_column,
                                              uint16_t error_code, TQStringRef text)
{
    bool t_pushed = TQDebugContextPush(this);
    line = p_line;
    column = p_column;

    TQStringRef t_line = nullptr, t_column = nullptr, t_extra = nullptr;
    bool t_success = TQStringFormat(t_line, "%u", unsigned(p_line)) &&
                     TQStringFormat(t_column, "%u", unsigned(p_column));
    if (t_success && error_code != 0 && g_execution_errors != nullptr)
    {
        g_execution_errors->add(error_code, p_line, p_column, nullptr);
        TQStringRef t_long_id = nullptr;
        if (object != nullptr && TQEngineGetObjectSeam().copy_long_id(object, t_long_id))
        {
            g_execution_errors->add(353, p_line, p_column, t_long_id);
            TQValueRelease(t_long_id);
        }
        else
            g_execution_errors->add(353, p_line, p_column, nullptr);
        t_success = g_execution_errors->copyAsString(t_extra);
        g_execution_errors->clear();
    }
    else if (t_success && text != nullptr && !TQStringIsEmpty(text))
        t_extra = static_cast<TQStringRef>(TQValueRetain(text));

    TQMessageStatus t_status = kTQMessageStatusError;
    TQParameter *t_parameters = nullptr;
    TQStringRef t_handler = TQDebuggerNameString(handler_name);
    if (t_success &&
        (t_extra != nullptr ? MakeParameters({t_handler, t_line, t_column, t_extra}, t_parameters)
                            : MakeParameters({t_handler, t_line, t_column}, t_parameters)))
    {
        t_status = sendDebuggerMessage(message, t_parameters);
        TQParameterFreeChain(t_parameters);
    }
    for (TQStringRef t_string : {t_line, t_column, t_extra})
        if (t_string != nullptr)
            TQValueRelease(t_string);
    if (t_pushed)
        TQDebugContextPop();
    return t_status;
}

void TQExecContext::debugStep(uint16_t p_line, uint16_t p_column)
{
    if (handler_name != nullptr && TQNameIsEqualToCaseless(handler_name, TQNAME("message")))
        return;
    if (g_tracing)
    {
        if (g_trace_depth == kTQTraceDepthNone || g_trace_depth == g_debug_context_count)
        {
            g_trace_depth = kTQTraceDepthNone;
            notifyDebugger(TQNAME("trace"), p_line, p_column, 0, kTQEmptyString);
        }
        return;
    }
    TQObjectHandle *t_owner = runsParentScript() ? parent_script_object : object;
    for (uindex_t i = 0; i < g_breakpoint_count; i++)
    {
        if (!TQBreakpointMatches(g_breakpoints[i], p_line, t_owner))
            continue;
        TQStringRef t_condition = static_cast<TQStringRef>(TQValueRetain(g_breakpoints[i].condition));
        notifyDebugger(TQNAME("traceBreak"), p_line, p_column, 0, t_condition);
        TQValueRelease(t_condition);
    }
}

void TQExecContext::sendTraceBreak(uint16_t p_line, uint16_t p_column)
{
    if (g_ui_driver != nullptr)
        g_ui_driver->abortModalLoops();
    notifyDebugger(TQNAME("traceBreak"), p_line, p_column, 0, kTQEmptyString);
}

bool TQExecContext::sendTraceError(uint16_t p_line, uint16_t p_column, uint16_t error_code)
{
    if (g_trace_error_active)
        return false;
    if (g_ui_driver != nullptr)
        g_ui_driver->abortModalLoops();
    g_trace_error_active = true;
    g_trace_error_count++;
    TQMessageStatus t_status = notifyDebugger(TQNAME("traceError"), p_line, p_column, error_code, kTQEmptyString);
    g_trace_error_active = false;
    return t_status == kTQMessageStatusHandled;
}

void TQExecContext::sendTraceDone()
{
    sendDebuggerMessage(TQNAME("traceDone"), nullptr);
}

void TQExecContext::sendUpdateVariable(TQNameRef name, TQValueRef value)
{
    TQParameter *t_parameters;
    if (!MakeParameters({TQNameGetString(name), value != nullptr ? value : kTQEmptyString}, t_parameters))
        return;
    sendDebuggerMessage(TQNAME("updateVariable"), t_parameters);
    TQParameterFreeChain(t_parameters);
}

void TQExecContext::sendUpdateVariableList(TQNameRef name, TQProperListRef values)
{
    // The variable's name, then each value as a parameter of its own.
    TQParameter *t_parameters;
    if (!MakeParameters({TQNameGetString(name)}, t_parameters))
        return;
    TQParameter *t_last = t_parameters;
    uindex_t t_count = values != nullptr ? TQProperListGetLength(values) : 0;
    for (uindex_t i = 0; i < t_count; i++)
    {
        TQParameter *t_next;
        if (!MakeParameters({TQProperListFetchElementAtIndex(values, i)}, t_next))
        {
            TQParameterFreeChain(t_parameters);
            return;
        }
        t_last->next = t_next;
        t_last = t_next;
    }
    sendDebuggerMessage(TQNAME("updateVariable"), t_parameters);
    TQParameterFreeChain(t_parameters);
}
