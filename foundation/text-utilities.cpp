#include "foundation/text-utilities.h"

#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/list.h"
#include "foundation/name.h"
#include "foundation/properlist.h"
#include "foundation/string.h"
#include "foundation/unicode.h"

namespace
{

// The key as a positive decimal index; false for anything else, a leading
// zero included. Ten digits at most keeps the value in 64 bits.
bool KeyAsIndex(TQNameRef key, int64_t &r_index)
{
    TQStringRef t_text = TQNameGetString(key);
    uindex_t t_length = TQStringGetLength(t_text);
    if (t_length == 0 || t_length > 10)
        return false;
    int64_t t_index = 0;
    for (uindex_t i = 0; i < t_length; i++)
    {
        unichar_t t_char = TQStringGetCharAtIndex(t_text, i);
        if (t_char < '0' || t_char > '9' || (i == 0 && t_char == '0' && t_length > 1))
            return false;
        t_index = t_index * 10 + (t_char - '0');
    }
    r_index = t_index;
    return true;
}

// A key as an integer the way sequence starts read it: a key of more than one
// character beginning with "0" is none; otherwise the whole key is a decimal
// integer, blanks and a sign allowed before it.
bool KeyAsSignedIndex(TQNameRef key, int64_t &r_index)
{
    TQStringRef t_text = TQNameGetString(key);
    uindex_t t_length = TQStringGetLength(t_text);
    if (t_length == 0 || (t_length > 1 && TQStringGetCharAtIndex(t_text, 0) == '0'))
        return false;
    uindex_t i = 0;
    while (i < t_length && (TQStringGetCharAtIndex(t_text, i) == ' ' || TQStringGetCharAtIndex(t_text, i) == '\t'))
        i++;
    bool t_negative = false;
    if (i < t_length && (TQStringGetCharAtIndex(t_text, i) == '-' || TQStringGetCharAtIndex(t_text, i) == '+'))
        t_negative = TQStringGetCharAtIndex(t_text, i++) == '-';
    if (i == t_length || t_length - i > 10)
        return false;
    int64_t t_index = 0;
    for (; i < t_length; i++)
    {
        unichar_t t_char = TQStringGetCharAtIndex(t_text, i);
        if (t_char < '0' || t_char > '9')
            return false;
        t_index = t_index * 10 + (t_char - '0');
    }
    r_index = t_negative ? -t_index : t_index;
    return true;
}

}  // namespace

uindex_t TQUTF8DecodeToUTF16(const uint8_t *bytes, uindex_t byte_count, unichar_t *r_units, uindex_t capacity)
{
    // The foundation's decoder has the same rules but counts units, and only
    // measures with a capacity of 0.
    if (r_units == nullptr || capacity == 0)
        return TQUnicodeConvertUTF8ToUTF16(bytes, byte_count, nullptr, 0) * 2;
    if (capacity < 2)
        return 0;
    return TQUnicodeConvertUTF8ToUTF16(bytes, byte_count, r_units, capacity / 2) * 2;
}

uindex_t TQUTF16EncodeToUTF8(const unichar_t *units, uindex_t unit_count, uint8_t *r_bytes, uindex_t capacity)
{
    // The foundation's encoder has the same rules; it only measures with a
    // capacity of 0, so a null buffer asks for that.
    return TQUnicodeConvertUTF16ToUTF8(units, unit_count, r_bytes, r_bytes == nullptr ? 0 : capacity);
}

bool TQListAppendInteger(TQListRef list, int32_t value)
{
    return TQListAppendFormat(list, "%d", value);
}

bool TQValueIsEmpty(TQValueRef value)
{
    if (value == nullptr)
        return true;
    switch (TQValueGetTypeCode(value))
    {
    case kTQValueTypeCodeNull:
        return true;
    case kTQValueTypeCodeName:
        return TQNameIsEmpty(static_cast<TQNameRef>(value));
    case kTQValueTypeCodeString:
        return TQStringIsEmpty(static_cast<TQStringRef>(value));
    case kTQValueTypeCodeData:
        return TQDataIsEmpty(static_cast<TQDataRef>(value));
    case kTQValueTypeCodeArray:
        return TQArrayIsEmpty(static_cast<TQArrayRef>(value));
    case kTQValueTypeCodeList:
        return TQListIsEmpty(static_cast<TQListRef>(value));
    case kTQValueTypeCodeProperList:
        return TQProperListIsEmpty(static_cast<TQProperListRef>(value));
    default:
        return false;
    }
}

bool TQArrayIsSequence(TQArrayRef array)
{
    uindex_t t_count = TQArrayGetCount(array);
    if (t_count == 0)
        return false;
    if (TQArrayIsKeptAsSequence(array))
        return true;
    int64_t t_min = INT64_MAX;
    int64_t t_max = INT64_MIN;
    uindex_t t_cursor = 0;
    TQNameRef t_key;
    TQValueRef t_value;
    while (TQArrayIterate(array, t_cursor, t_key, t_value))
    {
        int64_t t_index;
        if (!KeyAsIndex(t_key, t_index))
            return false;
        t_min = t_index < t_min ? t_index : t_min;
        t_max = t_index > t_max ? t_index : t_max;
    }
    return t_min == 1 && t_max - t_min + 1 == int64_t(t_count);
}

bool TQArraySequenceStart(TQArrayRef array, int64_t &r_start)
{
    uindex_t t_count = TQArrayGetCount(array);
    if (t_count == 0)
        return false;
    int64_t t_min = INT64_MAX;
    int64_t t_max = INT64_MIN;
    uindex_t t_cursor = 0;
    TQNameRef t_key;
    TQValueRef t_value;
    while (TQArrayIterate(array, t_cursor, t_key, t_value))
    {
        int64_t t_index;
        if (!KeyAsSignedIndex(t_key, t_index))
            return false;
        t_min = t_index < t_min ? t_index : t_min;
        t_max = t_index > t_max ? t_index : t_max;
    }
    // Keys are unique, so as many keys as the span holds are all of it.
    if (t_max - t_min + 1 != int64_t(t_count))
        return false;
    r_start = t_min;
    return true;
}
