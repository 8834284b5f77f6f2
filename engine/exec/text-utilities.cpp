#include "engine/exec/text-utilities.h"

#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/list.h"
#include "foundation/name.h"
#include "foundation/properlist.h"
#include "foundation/string.h"

namespace
{

bool IsContinuation(uint8_t byte)
{
    return (byte & 0xC0) == 0x80;
}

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

}  // namespace

uindex_t TQUTF8DecodeToUTF16(const uint8_t *bytes, uindex_t byte_count, unichar_t *r_units, uindex_t capacity)
{
    bool t_measure = r_units == nullptr || capacity == 0;
    uindex_t t_units = 0;
    uindex_t t_limit = capacity / 2;
    uindex_t i = 0;
    while (i < byte_count)
    {
        uint8_t t_lead = bytes[i];
        uindex_t t_left = byte_count - i;
        codepoint_t t_code;
        uindex_t t_length;
        if (t_lead < 0x80)
        {
            t_code = t_lead;
            t_length = 1;
        }
        else if ((t_lead & 0xE0) == 0xC0 && t_left >= 2 && IsContinuation(bytes[i + 1]))
        {
            t_code = codepoint_t(t_lead & 0x1F) << 6 | (bytes[i + 1] & 0x3F);
            t_length = 2;
        }
        else if ((t_lead & 0xF0) == 0xE0 && t_left >= 3 && IsContinuation(bytes[i + 1]) &&
                 IsContinuation(bytes[i + 2]))
        {
            t_code = codepoint_t(t_lead & 0x0F) << 12 | codepoint_t(bytes[i + 1] & 0x3F) << 6 | (bytes[i + 2] & 0x3F);
            t_length = 3;
        }
        else if ((t_lead & 0xF8) == 0xF0 && t_left >= 4 && IsContinuation(bytes[i + 1]) &&
                 IsContinuation(bytes[i + 2]) && IsContinuation(bytes[i + 3]))
        {
            t_code = codepoint_t(t_lead & 0x07) << 18 | codepoint_t(bytes[i + 1] & 0x3F) << 12 |
                     codepoint_t(bytes[i + 2] & 0x3F) << 6 | (bytes[i + 3] & 0x3F);
            t_length = 4;
        }
        else
        {
            // Not the start of a whole sequence: skipped alone.
            i++;
            continue;
        }

        // Four-byte values past U+10FFFF keep only what a pair can carry.
        uindex_t t_needed = t_code > 0xFFFF ? 2 : 1;
        if (!t_measure)
        {
            if (t_limit - t_units < t_needed)
                break;
            if (t_needed == 2)
            {
                codepoint_t t_value = t_code - 0x10000;
                r_units[t_units] = unichar_t(0xD800 + ((t_value >> 10) & 0x3FF));
                r_units[t_units + 1] = unichar_t(0xDC00 + (t_value & 0x3FF));
            }
            else
                r_units[t_units] = unichar_t(t_code);
        }
        t_units += t_needed;
        i += t_length;
    }
    return t_units * 2;
}

uindex_t TQUTF16EncodeToUTF8(const unichar_t *units, uindex_t unit_count, uint8_t *r_bytes, uindex_t capacity)
{
    bool t_measure = r_bytes == nullptr || capacity == 0;
    uindex_t t_count = 0;
    uindex_t i = 0;
    while (i < unit_count)
    {
        codepoint_t t_code = units[i];
        uindex_t t_consumed = 1;
        if (t_code >= 0xD800 && t_code <= 0xDBFF && i + 1 < unit_count && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF)
        {
            t_code = 0x10000 + ((t_code - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            t_consumed = 2;
        }

        uint8_t t_sequence[4];
        uindex_t t_length;
        if (t_code < 0x80)
        {
            t_sequence[0] = uint8_t(t_code);
            t_length = 1;
        }
        else if (t_code < 0x800)
        {
            t_sequence[0] = uint8_t(0xC0 | (t_code >> 6));
            t_sequence[1] = uint8_t(0x80 | (t_code & 0x3F));
            t_length = 2;
        }
        else if (t_code < 0x10000)
        {
            t_sequence[0] = uint8_t(0xE0 | (t_code >> 12));
            t_sequence[1] = uint8_t(0x80 | ((t_code >> 6) & 0x3F));
            t_sequence[2] = uint8_t(0x80 | (t_code & 0x3F));
            t_length = 3;
        }
        else
        {
            t_sequence[0] = uint8_t(0xF0 | (t_code >> 18));
            t_sequence[1] = uint8_t(0x80 | ((t_code >> 12) & 0x3F));
            t_sequence[2] = uint8_t(0x80 | ((t_code >> 6) & 0x3F));
            t_sequence[3] = uint8_t(0x80 | (t_code & 0x3F));
            t_length = 4;
        }

        if (!t_measure)
        {
            if (capacity - t_count < t_length)
                break;
            for (uindex_t j = 0; j < t_length; j++)
                r_bytes[t_count + j] = t_sequence[j];
        }
        t_count += t_length;
        i += t_consumed;
    }
    return t_count;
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
