/*
 * Supplies the table of functions through which runtime services set, clear and read results,
 * record execution errors and convert values. The result and error functions look at their globals
 * at each call, so the table may be installed before those exist. While a result variable is null,
 * setting or copying it answers false and clearing does nothing.
 */
#include "engine/script/outcome-seam.h"

#include "engine/runtime/globals.h"
#include "engine/runtime/number-format.h"
#include "engine/runtime/script-outcome.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/variable.h"

namespace
{

bool SetResultText(const char *text)
{
    return TQresult != nullptr && TQresult->setCString(text);
}

bool SetResultValue(TQValueRef value)
{
    return TQresult != nullptr && TQresult->setValue(value);
}

void ClearResult()
{
    if (TQresult != nullptr)
        TQresult->clear();
}

bool CopyValueOf(TQVariable *variable, TQValueRef &r_value)
{
    if (variable == nullptr || variable->isUndefined())
        return false;
    // The added reference belongs to the caller, who must release it. On false r_value is left
    // unwritten.
    r_value = TQValueRetain(variable->getValue());
    return true;
}

bool CopyResult(TQValueRef &r_value)
{
    return CopyValueOf(TQresult, r_value);
}

bool CopyUrlResult(TQValueRef &r_value)
{
    return CopyValueOf(g_urlresult_variable, r_value);
}

void AddError(uint16_t code, uint16_t line, uint16_t column)
{
    // A list that cannot take the line still has the caller fail.
    if (TQExecErrors != nullptr)
        TQExecErrors->addCode(code, line, column);
}

bool ConvertToText(TQValueRef value, const TQNumberFormat &format, TQStringRef &r_text)
{
    return TQValueConvertToStringWithNumberFormat(value, format, r_text);
}

// The context's own conversion, in a context with the number format.
bool ConvertToData(TQValueRef value, const TQNumberFormat &format, TQDataRef &r_data)
{
    // A fresh context for each call keeps the format out of any running handler's context.
    TQExecContext t_context;
    t_context.number_format = format;
    return t_context.convertToData(value, r_data);
}

}  // namespace

void TQScriptInstallOutcomeSeam()
{
    // Static storage keeps the table valid after this function returns, as only its address is
    // passed on. The entries are positional and must follow the struct's field order.
    static const TQScriptOutcomeSeam s_seam = {SetResultText, SetResultValue, ClearResult,   CopyResult,
                                               CopyUrlResult, AddError,       ConvertToText, ConvertToData};
    TQScriptSetOutcomeSeam(&s_seam);
}
