/*
 * Turns a value into display text by its type code, copying text the value already holds and
 * formatting numbers. On an unsupported type it returns false and leaves r_string alone.
 */
#include "engine/script/value-text.h"

#include "engine/runtime/number-format.h"
#include "foundation/data.h"
#include "foundation/name.h"
#include "foundation/number-text.h"
#include "foundation/number.h"
#include "foundation/string.h"

bool TQConvertValueToString(TQValueRef value, TQStringRef &r_string)
{
    if (value == nullptr)
        return TQStringCopy(kTQEmptyString, r_string);
    switch (TQValueGetTypeCode(value))
    {
    case kTQValueTypeCodeNull:
    case kTQValueTypeCodeArray:
        return TQStringCopy(kTQEmptyString, r_string);
    case kTQValueTypeCodeBoolean:
        // Booleans are told apart by identity: whatever is not the kTQTrue object reads as false.
        return TQStringCopy(value == kTQTrue ? kTQTrueString : kTQFalseString, r_string);
    case kTQValueTypeCodeNumber:
    {
        TQNumberRef t_number = static_cast<TQNumberRef>(value);
        // Integers are written from their integer form and skip the real-number format.
        if (TQNumberIsInteger(t_number))
            return TQStringCreateWithInteger(TQNumberFetchAsInteger(t_number), r_string);
        return TQRealFormat(TQNumberFetchAsReal(t_number), 8, 6, 0, r_string);
    }
    case kTQValueTypeCodeName:
        return TQStringCopy(TQNameGetString(static_cast<TQNameRef>(value)), r_string);
    case kTQValueTypeCodeString:
        return TQStringCopy(static_cast<TQStringRef>(value), r_string);
    case kTQValueTypeCodeData:
    {
        TQDataRef t_data = static_cast<TQDataRef>(value);
        // The bytes are taken as native characters with an explicit length, so no terminator is
        // needed.
        return TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(TQDataGetBytePtr(t_data)),
                                             TQDataGetLength(t_data), r_string);
    }
    default:
        return false;
    }
}
