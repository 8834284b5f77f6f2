// Changes to mutable strings. Storage stays native while every character
// written has a native form and turns UTF-16 when one does not; every change
// drops the cached number and any attribute bit it may have made stale.

#include "foundation/string-private.h"

#include <cstring>

namespace
{

constexpr uint32_t kStringStorageBits = kTQStringFlagIndirect | kTQStringFlagMutable;
// Bits 0x08 to 0x80: everything a change to UTF-16 text can invalidate.
constexpr uint32_t kStringAttributeBits = kTQStringFlagBasic | kTQStringFlagAttributesKnown | kTQStringFlagTrivial |
                                          kTQStringFlagNumericCached | kTQStringFlagCanBeNative;
constexpr uint32_t kStringNativeAbleBits = kTQStringFlagBasic | kTQStringFlagTrivial | kTQStringFlagCanBeNative;

// Native form of a unit (ISO-8859-1): units up to 255 map to the same byte.
inline bool UnitToNative(unichar_t unit, char_t &r_char)
{
    if (unit > 0xFF)
        return false;
    r_char = static_cast<char_t>(unit);
    return true;
}

inline bool IsUnicode(const TQStringRecord *record)
{
    return (record->flags & kTQStringFlagUnicode) != 0;
}

// The record that holds the characters.
inline const TQStringRecord *Direct(TQStringRecord *record)
{
    return (record->flags & kTQStringFlagIndirect) != 0 ? record->target : record;
}

inline void SetNativeFlags(TQStringRecord *record)
{
    record->flags = (record->flags & ~uint32_t(0xFF)) | (record->flags & kStringStorageBits) | kTQStringNativeFlags;
}

inline void ClearFlags(TQStringRecord *record, uint32_t bits)
{
    record->flags &= ~bits;
}

inline bool MakeDirect(TQStringRecord *record)
{
    if ((record->flags & kTQStringFlagIndirect) == 0)
        return true;
    return TQStringResolveIndirect(record);
}

// Closes a gap of count units at index that a write could not fill.
void CloseGap(TQStringRecord *record, uindex_t index, uindex_t count)
{
    // The tail runs through the terminating NUL.
    uindex_t t_tail = record->length - index - count + 1;
    if (IsUnicode(record))
        memmove(record->chars + index, record->chars + index + count, t_tail * sizeof(unichar_t));
    else
        memmove(record->native_chars + index, record->native_chars + index + count, t_tail);
    record->length -= count;
}

// Writes UTF-16 units at index (insertion; the gap is opened here).
bool InsertCharsAt(TQStringRecord *record, uindex_t index, const unichar_t *chars, uindex_t count)
{
    for (;;)
    {
        if (!MakeDirect(record))
            return false;
        if (index > record->length)
            index = record->length;
        if (count == 0)
            return true;
        if (!TQStringExpandAt(record, index, count))
            return false;

        if (IsUnicode(record))
        {
            memcpy(record->chars + index, chars, count * sizeof(unichar_t));
            bool t_native_able = (record->flags & kTQStringFlagCanBeNative) != 0;
            for (uindex_t i = 0; t_native_able && i < count; i++)
                t_native_able = chars[i] <= 0xFF;
            ClearFlags(record, kStringAttributeBits);
            if (t_native_able)
                record->flags |= kStringNativeAbleBits;
            return true;
        }

        char_t *t_gap = record->native_chars + index;
        uindex_t i = 0;
        while (i < count && UnitToNative(chars[i], t_gap[i]))
            i++;
        if (i == count)
        {
            record->native_chars[record->length] = 0;
            SetNativeFlags(record);
            return true;
        }

        // A unit without a native form: put the text back as it was, widen the
        // storage and write again.
        CloseGap(record, index, count);
        if (!TQStringConvertStorageToUnicode(record))
            return false;
    }
}

// Writes native characters at index (insertion).
bool InsertNativeCharsAt(TQStringRecord *record, uindex_t index, const char_t *chars, uindex_t count)
{
    if (!MakeDirect(record))
        return false;
    if (index > record->length)
        index = record->length;
    if (count == 0)
        return true;
    if (!TQStringExpandAt(record, index, count))
        return false;

    if (IsUnicode(record))
    {
        unichar_t *t_gap = record->chars + index;
        for (uindex_t i = 0; i < count; i++)
            t_gap[i] = chars[i];
        ClearFlags(record, kTQStringFlagAttributesKnown | kTQStringFlagNumericCached);
        return true;
    }

    memcpy(record->native_chars + index, chars, count);
    record->native_chars[record->length] = 0;
    SetNativeFlags(record);
    return true;
}

// Writes the clamped range of another string at index, in the other string's
// storage form. Writing a string into itself reads from an immutable copy.
bool InsertSubstringAt(TQStringRecord *record, uindex_t index, TQStringRef other, TQRange range)
{
    if (!MakeDirect(record))
        return false;

    TQStringRecord *t_other = TQStringRecordOf(other);
    TQStringRef t_copy = nullptr;
    if (t_other == record)
    {
        uindex_t t_start, t_end;
        TQRangeClamp(range, record->length, t_start, t_end);
        bool t_made;
        if (IsUnicode(record))
            t_made = TQStringCreateUnicodeWithChars(record->chars + t_start, t_end - t_start, t_copy);
        else
            t_made = TQStringCreateWithNativeChars(record->native_chars + t_start, t_end - t_start, t_copy);
        if (!t_made)
            return false;
        t_other = TQStringRecordOf(t_copy);
        range = TQRangeMake(0, t_end - t_start);
    }

    const TQStringRecord *t_source = Direct(t_other);
    uindex_t t_start, t_end;
    TQRangeClamp(range, t_source->length, t_start, t_end);

    bool t_success;
    if (IsUnicode(t_source))
        t_success = InsertCharsAt(record, index, t_source->chars + t_start, t_end - t_start);
    else
        t_success = InsertNativeCharsAt(record, index, t_source->native_chars + t_start, t_end - t_start);

    TQValueRelease(t_copy);
    return t_success;
}

}  // namespace

bool TQStringAppendChars(TQStringRef string, const unichar_t *chars, uindex_t count)
{
    TQStringRecord *t_record = TQStringRecordOf(string);
    return InsertCharsAt(t_record, 0xFFFFFFFFu, chars, count);
}

bool TQStringAppendNativeChars(TQStringRef string, const char_t *chars, uindex_t count)
{
    TQStringRecord *t_record = TQStringRecordOf(string);
    return InsertNativeCharsAt(t_record, 0xFFFFFFFFu, chars, count);
}

bool TQStringAppendChar(TQStringRef string, unichar_t unit)
{
    return TQStringAppendChars(string, &unit, 1);
}

bool TQStringAppend(TQStringRef string, TQStringRef suffix)
{
    return InsertSubstringAt(TQStringRecordOf(string), 0xFFFFFFFFu, suffix, TQRangeMake(0, 0xFFFFFFFFu));
}

bool TQStringAppendSubstring(TQStringRef string, TQStringRef suffix, TQRange range)
{
    return InsertSubstringAt(TQStringRecordOf(string), 0xFFFFFFFFu, suffix, range);
}
