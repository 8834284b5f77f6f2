// The context services the runtime relies on: error recording and the plain
// value conversions. Chunk-aware and typed conversions come with the
// evaluator and will extend these.

#include "engine/script/exec-context.h"

#include "engine/runtime/globals.h"
#include "engine/script/variable.h"
#include "foundation/memory.h"
#include "foundation/number.h"

uint32_t g_result_mode = 0;

void TQExecContext::throwError(uint16_t code, TQValueRef hint)
{
    // The status carries the error even when the list cannot take its line.
    if (g_execution_errors != nullptr)
        (void)g_execution_errors->add(code, line, column, hint);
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

// putMessageBox lives with the debugger, which keeps the context stack.

void TQResultSetEmpty(TQExecContext &)
{
    if (g_result_variable != nullptr)
        g_result_variable->clear();
}
