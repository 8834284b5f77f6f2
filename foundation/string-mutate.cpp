// Changes to mutable strings. Storage stays native while every character
// written has a native form and turns UTF-16 when one does not; every change
// drops the cached number and any attribute bit it may have made stale.

#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/string-private.h"

#include <cstring>

namespace
{

// Edits text inside a mutable string's own buffer and joins two strings into a new one. An
// insertion or replacement makes the record direct, clamps its indexes, widens native storage if a
// unit needs it, opens or closes a gap, fills it and sets the flags to match; most public
// functions just choose an index and call these shared steps. Find-and-replace rewrites native
// text in place when it cannot grow, and otherwise builds the result in a second buffer. Pointers
// and lengths must be read after a record has been made direct or widened.
constexpr uindex_t kMaximumLength = 0x7FFFFFFEu;
// Larger than a length can be, so clamping turns it into the string's end: as an index it appends,
// as a count it takes the rest of the text. TQStringNormalizeLineEndings also uses it for "not
// found".
constexpr uindex_t kEnd = 0xFFFFFFFFu;

// What SetNativeFlags carries over when it rewrites the low flags: facts about how the record is
// held, not about its text.
constexpr uint32_t kStringStorageBits = kTQStringFlagIndirect | kTQStringFlagMutable;
// Bits 0x08 to 0x80: everything a change to UTF-16 text can invalidate.
constexpr uint32_t kStringAttributeBits = kTQStringFlagBasic | kTQStringFlagAttributesKnown | kTQStringFlagTrivial |
                                          kTQStringFlagNumericCached | kTQStringFlagCanBeNative;
// Set as one group on UTF-16 text known to have a native form throughout.
constexpr uint32_t kStringNativeAbleBits = kTQStringFlagBasic | kTQStringFlagTrivial | kTQStringFlagCanBeNative;

inline bool IsUnicode(const TQStringRecord *record)
{
    return (record->flags & kTQStringFlagUnicode) != 0;
}

inline bool IsCaseless(TQStringCompareOption option)
{
    return option == kTQStringCompareCaseless || option == kTQStringCompareCaselessNormalized;
}

inline void SetNativeFlags(TQStringRecord *record)
{
    TQStringSetLowFlags(record, (record->flags & kStringStorageBits) | kTQStringNativeFlags);
}

// UTF-16 storage after units were written: text known to be native-able stays
// so when every unit written has a native form.
inline void SetWrittenFlags(TQStringRecord *record, bool units_native)
{
    // Read before the clear below. Text not known to be native-able does not become so here, even
    // if the one unit that prevented it was just removed: finding that out would take a scan.
    bool t_native_able = units_native && (record->flags & kTQStringFlagCanBeNative) != 0;
    record->flags &= ~kStringAttributeBits;
    if (t_native_able)
        record->flags |= kStringNativeAbleBits;
}

// UTF-16 storage after only native characters were inserted.
inline void SetWidenedFlags(TQStringRecord *record)
{
    // The native-able bits stay as they were: native characters do not take that property away,
    // nor give it to text without it.
    record->flags &= ~(kTQStringFlagAttributesKnown | kTQStringFlagNumericCached);
}

// Has to come before a change reads the record's buffer or clamps against its length, since the
// text of an indirect string is held elsewhere.
inline bool MakeDirect(TQStringRecord *record)
{
    if ((record->flags & kTQStringFlagIndirect) == 0)
        return true;
    return TQStringResolveIndirect(record);
}

// True for no units at all, so replacing a range by nothing does not widen native storage.
inline bool AllNative(const unichar_t *chars, uindex_t count)
{
    for (uindex_t i = 0; i < count; i++)
        if (chars[i] > 0xFF)
            return false;
    return true;
}

inline size_t UnitSize(const TQStringRecord *record)
{
    return IsUnicode(record) ? sizeof(unichar_t) : sizeof(char_t);
}

// Makes [start, end) of a direct string into a gap of count units: the tail
// moves right (growing the buffer) or left. The gap's contents are left for
// the caller.
bool ResizeRange(TQStringRecord *record, uindex_t start, uindex_t end, uindex_t count)
{
    // Asking for 5 units in place of [1, 4) of "abcdef" makes t_old 3, so 2 more are opened at
    // index 4 and the gap becomes [1, 6).
    uindex_t t_old = end - start;
    if (count > t_old)
        return TQStringExpandAt(record, end, count - t_old);
    if (count < t_old)
    {
        // The tail runs through the terminating NUL.
        size_t t_size = UnitSize(record);
        // native_chars and chars name the same buffer, so a byte pointer with scaled offsets
        // serves both storage forms. When [1, 4) of "abcdef" shrinks to 1 unit, "ef" and the NUL
        // move from index 4 to 2 and the length drops from 6 to 4.
        char_t *t_base = record->native_chars;
        memmove(t_base + (size_t(start) + count) * t_size, t_base + size_t(end) * t_size,
                (size_t(record->length - end) + 1) * t_size);
        record->length -= t_old - count;
    }
    return true;
}

// Replaces [start, end) of a direct string by UTF-16 units. Native storage
// that cannot hold one of them is widened first, so a failure leaves the text
// as it was.
bool ReplaceWithChars(TQStringRecord *record, uindex_t start, uindex_t end, const unichar_t *chars, uindex_t count)
{
    bool t_units_native = AllNative(chars, count);
    if (!IsUnicode(record) && !t_units_native && !TQStringConvertStorageToUnicode(record))
        return false;
    // chars must lie outside this record's buffer, which can move or shift here before they are
    // read. ReplaceWithSubstring makes a copy for that reason.
    if (!ResizeRange(record, start, end, count))
        return false;

    // Asked again because the storage may have been widened above.
    if (IsUnicode(record))
    {
        if (count != 0)
            memcpy(record->chars + start, chars, size_t(count) * sizeof(unichar_t));
        SetWrittenFlags(record, t_units_native);
        return true;
    }

    char_t *t_gap = record->native_chars + start;
    // Every unit is native here: the storage was widened otherwise.
    for (uindex_t i = 0; i < count; i++)
        (void)TQStringUnitToNative(chars[i], t_gap[i]);
    SetNativeFlags(record);
    return true;
}

// Replaces [start, end) of a direct string by native characters.
bool ReplaceWithChars(TQStringRecord *record, uindex_t start, uindex_t end, const char_t *chars, uindex_t count)
{
    // Native characters fit both storage forms, so no widening has to come before the resize.
    if (!ResizeRange(record, start, end, count))
        return false;

    if (IsUnicode(record))
    {
        unichar_t *t_gap = record->chars + start;
        for (uindex_t i = 0; i < count; i++)
            t_gap[i] = TQStringNativeToUnit(chars[i]);
        // Removing units may have joined or split characters.
        if (start != end)
            SetWrittenFlags(record, true);
        else
            SetWidenedFlags(record);
        return true;
    }

    if (count != 0)
        memcpy(record->native_chars + start, chars, count);
    SetNativeFlags(record);
    return true;
}

// An index past the end becomes the length, so inserting there appends instead of failing.
inline uindex_t ClampIndex(const TQStringRecord *record, uindex_t index)
{
    return index < record->length ? index : record->length;
}

// Native characters onto the end of native storage that has room for them,
// the usual way text is built up; false, with nothing done, otherwise.
inline bool AppendNativeInPlace(TQStringRecord *record, const char_t *chars, uindex_t count)
{
    // The room is tested by subtracting, since adding could wrap. With capacity 10 and length 7, a
    // count of 3 passes (7 is not above 7) and 4 does not (7 is above 6). The capacity leaves out
    // the NUL, so the write at the new length stays inside the buffer. A capacity of 0 goes the
    // slow way.
    if ((record->flags & (kTQStringFlagIndirect | kTQStringFlagUnicode)) != 0 || record->capacity == 0 ||
        count > record->capacity || record->length > record->capacity - count)
        return false;
    // The characters may be the string's own: they lie before its end.
    if (count != 0)
        memcpy(record->native_chars + record->length, chars, count);
    record->length += count;
    record->native_chars[record->length] = 0;
    SetNativeFlags(record);
    return true;
}

// Inserts UTF-16 units or native characters.
template <typename Unit>
bool InsertChars(TQStringRef string, uindex_t index, const Unit *chars, uindex_t count)
{
    TQStringRecord *t_record = TQStringRecordOf(string);
    if (!MakeDirect(t_record))
        return false;
    // An empty insertion succeeds and keeps the flags and the cached number.
    if (count == 0)
        return true;
    index = ClampIndex(t_record, index);
    return ReplaceWithChars(t_record, index, index, chars, count);
}

bool InsertCodepoint(TQStringRef string, uindex_t index, codepoint_t codepoint)
{
    // One unit up to U+FFFF, two above: U+1F600 becomes D83D DE00. Both go in by one call, so a
    // failure cannot leave half a pair behind.
    unichar_t t_units[2];
    uindex_t t_count = TQStringCodepointToSurrogates(codepoint, t_units);
    return InsertChars(string, index, t_units, t_count);
}

// An immutable copy of the clamped range of a direct string, for writing a
// string into itself.
bool CopyOwnRange(TQStringRecord *record, TQRange range, TQStringRef &r_copy)
{
    uindex_t t_start, t_end;
    TQRangeClamp(range, record->length, t_start, t_end);
    if (IsUnicode(record))
        return TQStringCreateUnicodeWithChars(record->chars + t_start, t_end - t_start, r_copy);
    return TQStringCreateWithNativeChars(record->native_chars + t_start, t_end - t_start, r_copy);
}

// Replaces [start, end) of the string, clamped after it has been made direct
// (an index range of kEnd, kEnd inserts at the end), by the clamped range of
// another string in that string's storage form.
bool ReplaceWithSubstring(TQStringRef string, TQRange target, bool is_insertion, TQStringRef other, TQRange range)
{
    TQStringRecord *t_record = TQStringRecordOf(string);
    if (!MakeDirect(t_record))
        return false;

    TQStringRef t_copy = nullptr;
    // The resize would move or overwrite the source before it is read. Inserting the range (1, 2)
    // of "abcd" at its own index 0 copies "bc" first and gives "bcabcd".
    if (TQStringRecordOf(other) == t_record)
    {
        if (!CopyOwnRange(t_record, range, t_copy))
            return false;
        other = t_copy;
        // The copy holds just the picked part, so from here on it is used whole.
        range = TQRangeMake(0, kEnd);
    }

    uindex_t t_start, t_end;
    if (is_insertion)
        t_start = t_end = ClampIndex(t_record, target.start);
    else
        TQRangeClamp(target, t_record->length, t_start, t_end);

    const TQStringRecord *t_source = TQStringRecordDirect(other);
    uindex_t t_from, t_to;
    TQRangeClamp(range, t_source->length, t_from, t_to);

    bool t_success = true;
    // Nothing is taken out and nothing put in, so the flags and the cached number still hold.
    if (t_from == t_to && t_start == t_end)
        t_success = true;
    else if (IsUnicode(t_source))
        t_success = ReplaceWithChars(t_record, t_start, t_end, t_source->chars + t_from, t_to - t_from);
    else
        t_success = ReplaceWithChars(t_record, t_start, t_end, t_source->native_chars + t_from, t_to - t_from);

    TQValueRelease(t_copy);
    return t_success;
}

bool InsertSubstring(TQStringRef string, uindex_t index, TQStringRef other, TQRange range)
{
    return ReplaceWithSubstring(string, TQRangeMake(index, 0), true, other, range);
}

// The result buffer of find-and-replace: 4,096 units at first, doubling until
// the next pieces fit.
template <typename Unit>
struct ResultBuffer
{
    // Owned by this buffer until Install hands it to a record.
    Unit *units = nullptr;
    // Counted in units with the NUL's slot included; used leaves that slot out.
    size_t size = 0;
    size_t used = 0;

    // A return before Install frees the half-built result here, while the string keeps its old
    // text.
    ~ResultBuffer() { TQMemoryDeallocate(units); }

    // Room for the text so far, the next piece, the replacement and the NUL.
    bool Reserve(uindex_t piece, uindex_t replacement)
    {
        // Summed in 64 bits so that it cannot wrap. With 4,000 units used, a piece of 90 and a
        // replacement of 10 need 4,101 with the NUL, so a size of 4,096 doubles to 8,192.
        uint64_t t_needed = uint64_t(used) + piece + replacement + 1;
        if (t_needed > uint64_t(kMaximumLength) + 1)
            return TQErrorThrowOutOfMemory();
        if (t_needed <= size)
            return true;
        uint64_t t_size = size != 0 ? size : 4096;
        while (t_size < t_needed)
            t_size *= 2;
        // For a 32-bit size_t: 2^31 units of two bytes make 2^32 bytes, which the cast below would
        // turn into 0.
        if (t_size * sizeof(Unit) > SIZE_MAX)
            return TQErrorThrowOutOfMemory();
        Unit *t_units;
        if (!TQMemoryReallocate(units, size_t(t_size * sizeof(Unit)), t_units))
            return false;
        units = t_units;
        size = size_t(t_size);
        return true;
    }

    // The room must have been reserved before, as nothing is checked here. An empty piece skips
    // memcpy, whose pointers have to be valid even for no bytes.
    void Add(const Unit *from, uindex_t count)
    {
        if (count != 0)
            memcpy(units + used, from, count * sizeof(Unit));
        used += count;
    }

    // One native character becomes one unit, so room reserved by the native length is enough.
    void AddWidened(const char_t *from, uindex_t count)
    {
        for (uindex_t i = 0; i < count; i++)
            units[used + i] = TQStringNativeToUnit(from[i]);
        used += count;
    }

    // Hands the buffer to a direct string in place of its own.
    void Install(TQStringRecord *record)
    {
        // Needs a Reserve before it, which left the slot for this NUL. The old buffer is freed
        // here and not sooner, because a pattern or replacement that is the string itself is read
        // from it. Setting the flags is left to the caller.
        units[used] = 0;
        TQMemoryDeallocate(record->native_chars);
        record->native_chars = reinterpret_cast<char_t *>(units);
        record->length = uindex_t(used);
        // Without the NUL, as AppendNativeInPlace counts it.
        record->capacity = uindex_t(size - 1);
        // Keeps the destructor from freeing what the record now owns.
        units = nullptr;
    }
};

// Native text, native pattern and replacement.
bool FindAndReplaceNative(TQStringRecord *record, TQStringRef pattern, TQStringRef replacement, TQStringCompareOption option)
{
    const TQStringRecord *t_pattern = TQStringRecordDirect(pattern);
    const TQStringRecord *t_replacement = TQStringRecordDirect(replacement);

    if (t_pattern->length == 1 && t_replacement->length == 1)
    {
        // Both are read before the loops write, so the pattern or the replacement may be this very
        // string.
        char_t t_from = t_pattern->native_chars[0];
        char_t t_to = t_replacement->native_chars[0];
        char_t *t_chars = record->native_chars;
        if (IsCaseless(option))
        {
            // Text and pattern both go through the table, so the pattern "A" also replaces "a".
            char_t t_lower = kTQNativeLowercaseTable[t_from];
            for (uindex_t i = 0; i < record->length; i++)
                if (kTQNativeLowercaseTable[t_chars[i]] == t_lower)
                    t_chars[i] = t_to;
        }
        else
        {
            for (uindex_t i = 0; i < record->length; i++)
                if (t_chars[i] == t_from)
                    t_chars[i] = t_to;
        }
        SetNativeFlags(record);
        return true;
    }

    // No longer than the pattern, and neither of them the string itself: the
    // text is rewritten in place, each piece moving back over what the
    // matches before it gave up.
    if (t_replacement->length <= t_pattern->length && t_pattern != record && t_replacement != record)
    {
        // Replacing "XX" by "Y" turns "aXXbXX" into "aYbY", so the length returned is 4 where it
        // was 6. The record's capacity is left as it is.
        uindex_t t_length = TQStringNativeReplaceInPlace(record->native_chars, record->length, t_pattern->native_chars,
                                                         t_pattern->length, t_replacement->native_chars,
                                                         t_replacement->length, option);
        if (t_length != record->length)
        {
            record->length = t_length;
            record->native_chars[t_length] = 0;
        }
        SetNativeFlags(record);
        return true;
    }

    // The callback gets a single context pointer, so what it reads and what it builds travel
    // together in this struct. Its result buffer is freed with it when the walk fails.
    struct Walk
    {
        ResultBuffer<char_t> result;
        const TQStringRecord *record;
        const TQStringRecord *pattern;
        const TQStringRecord *replacement;
        // Where the text not yet copied begins, which is the end of the last match.
        uindex_t from = 0;
    } t_walk;
    t_walk.record = record;
    t_walk.pattern = t_pattern;
    t_walk.replacement = t_replacement;
    // The pattern or the replacement may be the string itself: their
    // characters are read from the old buffer, which stays until the end.
    auto t_each = [](void *context, uindex_t found) {
        Walk &t = *static_cast<Walk *>(context);
        // Replacing "-" by "--" in "a-b-c" finds 1 and 3: the two calls add "a--" and "b--", and
        // the code after the walk adds the "c".
        if (!t.result.Reserve(found - t.from, t.replacement->length))
            return false;
        t.result.Add(t.record->native_chars + t.from, found - t.from);
        t.result.Add(t.replacement->native_chars, t.replacement->length);
        t.from = found + t.pattern->length;
        return true;
    };
    // The record is not written to before Install, so a failure here leaves its text as it was.
    if (!TQStringNativeFindEach(record->native_chars, record->length, t_pattern->native_chars, t_pattern->length,
                                option, t_each, &t_walk))
        return false;
    ResultBuffer<char_t> &t_result = t_walk.result;
    uindex_t t_from = t_walk.from;
    uindex_t t_length = record->length;
    // Keeps the unsigned subtractions below from wrapping.
    if (t_from > t_length)
        t_from = t_length;
    if (!t_result.Reserve(t_length - t_from, 0))
        return false;
    t_result.Add(record->native_chars + t_from, t_length - t_from);
    t_result.Install(record);
    SetNativeFlags(record);
    return true;
}

// UTF-16 text; the replacement in either storage form.
bool FindAndReplaceUnicode(TQStringRecord *record, TQStringRef pattern, TQStringRef replacement, TQStringCompareOption option)
{
    // Worked out before the text changes, since the replacement may be this string. The result
    // stays native-able when both the old text and what goes into it are.
    bool t_native_able = (record->flags & kTQStringFlagCanBeNative) != 0 && TQStringCanBeNative(replacement);

    ResultBuffer<unichar_t> t_result;
    uindex_t t_from = 0;
    uindex_t t_length = record->length;
    TQRange t_found;
    // The search covers the rest of the text, while t_found.start counts from the start of the
    // string. The match's length comes from t_found and not from the pattern, so a match of
    // another length is replaced whole.
    while (t_from < t_length && TQStringFind(record, TQRangeMake(t_from, t_length - t_from), pattern, option, t_found))
    {
        // The replacement may be this string: it is read from the old buffer,
        // which stays until the result is installed.
        const TQStringRecord *t_replacement = TQStringRecordDirect(replacement);
        if (!t_result.Reserve(t_found.start - t_from, t_replacement->length))
            return false;
        t_result.Add(record->chars + t_from, t_found.start - t_from);
        if (IsUnicode(t_replacement))
            t_result.Add(t_replacement->chars, t_replacement->length);
        else
            t_result.AddWidened(t_replacement->native_chars, t_replacement->length);
        // A match always consumes text, so the walk moves on.
        uindex_t t_next = t_found.start + (t_found.count != 0 ? t_found.count : 1);
        // The unit stepped over has to be kept. It takes the slot that Reserve counted for the
        // NUL, and the Reserve before the next piece or the tail makes room again.
        if (t_found.count == 0)
            t_result.Add(record->chars + t_found.start, 1);
        t_from = t_next;
    }
    if (t_from > t_length)
        t_from = t_length;
    if (!t_result.Reserve(t_length - t_from, 0))
        return false;
    t_result.Add(record->chars + t_from, t_length - t_from);
    t_result.Install(record);

    // The cached number and the other attributes described the old text.
    record->flags &= ~kStringAttributeBits;
    if (t_native_able)
        record->flags |= kStringNativeAbleBits;
    return true;
}

// A new immutable string of one code point.
bool CreateWithCodepoint(codepoint_t codepoint, TQStringRef &r_string)
{
    unichar_t t_units[2];
    uindex_t t_count = TQStringCodepointToSurrogates(codepoint, t_units);
    return TQStringCreateWithChars(t_units, t_count, r_string);
}

// A new immutable string of the given storage and length with an
// uninitialised, NUL-terminated buffer.
bool CreateRecord(bool native, uint64_t length, bool native_able, TQStringRecord *&r_record)
{
    // Tested while still 64 bits wide, before the cast to uindex_t below could cut it.
    if (length > kMaximumLength)
        return TQErrorThrowOutOfMemory();
    TQStringRecord *t_record;
    if (!TQValueAllocate(kTQValueTypeCodeString, t_record))
        return false;
    bool t_allocated = native ? TQMemoryAllocate(size_t(length) + 1, t_record->native_chars)
                              : TQMemoryAllocate((size_t(length) + 1) * sizeof(unichar_t), t_record->chars);
    // The record exists by now and would leak without this release.
    if (!t_allocated)
    {
        TQValueRelease(t_record);
        return false;
    }
    // The caller has to fill exactly this many units; the NUL is put in place below.
    t_record->length = uindex_t(length);
    if (native)
    {
        t_record->native_chars[length] = 0;
        TQStringSetLowFlags(t_record, kTQStringNativeFlags);
    }
    else
    {
        t_record->chars[length] = 0;
        TQStringSetLowFlags(t_record, kTQStringFlagUnicode | (native_able ? kStringNativeAbleBits : 0));
    }
    r_record = t_record;
    return true;
}

// Copies a direct string's units into a UTF-16 buffer.
void CopyAsUnits(const TQStringRecord *record, unichar_t *r_units)
{
    // Writes no NUL, so CreateJoined can lay two copies and a separator end to end.
    if (IsUnicode(record))
    {
        if (record->length != 0)
            memcpy(r_units, record->chars, size_t(record->length) * sizeof(unichar_t));
        return;
    }
    for (uindex_t i = 0; i < record->length; i++)
        r_units[i] = TQStringNativeToUnit(record->native_chars[i]);
}

// first, the separator (when there is one), second.
bool CreateJoined(TQStringRef &r_string, const unichar_t *separator, TQStringRef first, TQStringRef second)
{
    const TQStringRecord *t_first = TQStringRecordDirect(first);
    const TQStringRecord *t_second = TQStringRecordDirect(second);
    char_t t_native_separator = 0;
    // True without a separator, so a missing one does not force UTF-16 storage.
    bool t_separator_native = separator == nullptr || TQStringUnitToNative(*separator, t_native_separator);
    uindex_t t_separator_length = separator != nullptr ? 1 : 0;
    // Added in 64 bits, so that two long strings cannot wrap before CreateRecord checks the limit.
    uint64_t t_length = uint64_t(t_first->length) + t_separator_length + t_second->length;
    // Two empty strings and no separator give the shared empty string, with a reference for the
    // caller just as for a new one.
    if (t_length == 0)
    {
        r_string = TQValueRetain(kTQEmptyString);
        return true;
    }

    // Storage and content are asked for separately: UTF-16 strings whose text has native forms
    // give a UTF-16 result marked native-able. A separator such as U+2028, which has no native
    // form, rules out both.
    bool t_native = !IsUnicode(t_first) && !IsUnicode(t_second) && t_separator_native;
    bool t_native_able = TQStringCanBeNative(first) && TQStringCanBeNative(second) && t_separator_native;
    TQStringRecord *t_record = nullptr;
    if (!CreateRecord(t_native, t_length, t_native_able, t_record))
        return false;

    if (t_native)
    {
        char_t *t_chars = t_record->native_chars;
        if (t_first->length != 0)
            memcpy(t_chars, t_first->native_chars, t_first->length);
        t_chars += t_first->length;
        if (separator != nullptr)
            *t_chars++ = t_native_separator;
        if (t_second->length != 0)
            memcpy(t_chars, t_second->native_chars, t_second->length);
    }
    else
    {
        unichar_t *t_units = t_record->chars;
        CopyAsUnits(t_first, t_units);
        t_units += t_first->length;
        if (separator != nullptr)
            *t_units++ = *separator;
        CopyAsUnits(t_second, t_units);
    }
    r_string = t_record;
    return true;
}

}  // namespace

// ---- Append ----

bool TQStringAppendChars(TQStringRef string, const unichar_t *chars, uindex_t count)
{
    return InsertChars(string, kEnd, chars, count);
}

bool TQStringAppendNativeChars(TQStringRef string, const char_t *chars, uindex_t count)
{
    // The slow way runs when the fast one refuses, for instance on UTF-16 storage or a full
    // buffer. A refusal has changed nothing, so the text cannot be added twice.
    return AppendNativeInPlace(TQStringRecordOf(string), chars, count) || InsertChars(string, kEnd, chars, count);
}

bool TQStringAppendChar(TQStringRef string, unichar_t unit)
{
    return InsertChars(string, kEnd, &unit, 1);
}

bool TQStringAppendNativeChar(TQStringRef string, char_t native_char)
{
    return InsertChars(string, kEnd, &native_char, 1);
}

bool TQStringAppendCodepoint(TQStringRef string, codepoint_t codepoint)
{
    return InsertCodepoint(string, kEnd, codepoint);
}

bool TQStringAppend(TQStringRef string, TQStringRef suffix)
{
    const TQStringRecord *t_suffix = TQStringRecordDirect(suffix);
    // Appending a native string to itself may take the fast way, since the source ends where the
    // new text begins. Otherwise InsertSubstring copies it first.
    return (!IsUnicode(t_suffix) &&
            AppendNativeInPlace(TQStringRecordOf(string), t_suffix->native_chars, t_suffix->length)) ||
           InsertSubstring(string, kEnd, suffix, TQRangeMake(0, kEnd));
}

bool TQStringAppendSubstring(TQStringRef string, TQStringRef suffix, TQRange range)
{
    // The range is clamped to the suffix, so one that reaches past its end takes what is there.
    return InsertSubstring(string, kEnd, suffix, range);
}

// ---- Prepend ----

bool TQStringPrependChars(TQStringRef string, const unichar_t *chars, uindex_t count)
{
    return InsertChars(string, 0, chars, count);
}

bool TQStringPrependNativeChars(TQStringRef string, const char_t *chars, uindex_t count)
{
    // There is no fast way as for appending: the existing text has to move aside, so a loop of
    // prepends moves it again on each call.
    return InsertChars(string, 0, chars, count);
}

bool TQStringPrependChar(TQStringRef string, unichar_t unit)
{
    return InsertChars(string, 0, &unit, 1);
}

bool TQStringPrependNativeChar(TQStringRef string, char_t native_char)
{
    return InsertChars(string, 0, &native_char, 1);
}

bool TQStringPrependCodepoint(TQStringRef string, codepoint_t codepoint)
{
    return InsertCodepoint(string, 0, codepoint);
}

bool TQStringPrepend(TQStringRef string, TQStringRef prefix)
{
    return InsertSubstring(string, 0, prefix, TQRangeMake(0, kEnd));
}

bool TQStringPrependSubstring(TQStringRef string, TQStringRef prefix, TQRange range)
{
    return InsertSubstring(string, 0, prefix, range);
}

// ---- Insert ----

bool TQStringInsertChars(TQStringRef string, uindex_t index, const unichar_t *chars, uindex_t count)
{
    return InsertChars(string, index, chars, count);
}

bool TQStringInsertNativeChars(TQStringRef string, uindex_t index, const char_t *chars, uindex_t count)
{
    return InsertChars(string, index, chars, count);
}

bool TQStringInsertChar(TQStringRef string, uindex_t index, unichar_t unit)
{
    return InsertChars(string, index, &unit, 1);
}

bool TQStringInsertNativeChar(TQStringRef string, uindex_t index, char_t native_char)
{
    return InsertChars(string, index, &native_char, 1);
}

bool TQStringInsertCodepoint(TQStringRef string, uindex_t index, codepoint_t codepoint)
{
    return InsertCodepoint(string, index, codepoint);
}

bool TQStringInsert(TQStringRef string, uindex_t index, TQStringRef other)
{
    return InsertSubstring(string, index, other, TQRangeMake(0, kEnd));
}

bool TQStringInsertSubstring(TQStringRef string, uindex_t index, TQStringRef other, TQRange range)
{
    return InsertSubstring(string, index, other, range);
}

// ---- Remove, substring, replace, pad ----

bool TQStringRemove(TQStringRef string, TQRange range)
{
    TQStringRecord *t_record = TQStringRecordOf(string);
    if (!MakeDirect(t_record))
        return false;
    uindex_t t_start, t_end;
    TQRangeClamp(range, t_record->length, t_start, t_end);
    // The result can be passed over: growing is the one step of ResizeRange that can fail, and a
    // count of 0 does not grow.
    ResizeRange(t_record, t_start, t_end, 0);
    if (IsUnicode(t_record))
        SetWrittenFlags(t_record, true);
    else
        SetNativeFlags(t_record);
    return true;
}

bool TQStringSubstring(TQStringRef string, TQRange range)
{
    TQStringRecord *t_record = TQStringRecordOf(string);
    if (!MakeDirect(t_record))
        return false;
    uindex_t t_start, t_end;
    TQRangeClamp(range, t_record->length, t_start, t_end);
    size_t t_size = UnitSize(t_record);
    char_t *t_base = t_record->native_chars;
    // For the range (2, 3) of "abcdef", "cde" moves to the front. A range that starts at 0 is in
    // place already. The pieces may overlap, hence memmove.
    if (t_start != 0 && t_end != t_start)
        memmove(t_base, t_base + size_t(t_start) * t_size, size_t(t_end - t_start) * t_size);
    t_record->length = t_end - t_start;
    // The NUL is one unit wide, which is two bytes in UTF-16 storage.
    memset(t_base + size_t(t_record->length) * t_size, 0, t_size);
    return true;
}

bool TQStringReplace(TQStringRef string, TQRange range, TQStringRef replacement)
{
    // The replacement may be longer or shorter than the range; an empty one removes the range, and
    // an empty range makes this an insertion.
    return ReplaceWithSubstring(string, range, false, replacement, TQRangeMake(0, kEnd));
}

bool TQStringPad(TQStringRef string, uindex_t index, uindex_t count, TQStringRef pad)
{
    TQStringRecord *t_record = TQStringRecordOf(string);
    if (!MakeDirect(t_record))
        return false;

    TQStringRef t_copy = nullptr;
    // Opening the gap would shift the pad text before it is read, so a string padded with itself
    // works from a copy.
    if (TQStringRecordOf(pad) == t_record)
    {
        if (!CopyOwnRange(t_record, TQRangeMake(0, kEnd), t_copy))
            return false;
        pad = t_copy;
    }

    const TQStringRecord *t_pad = TQStringRecordDirect(pad);
    uindex_t t_pad_length = t_pad->length;
    // Three times "ab" makes 6 units, written at index, index + 2 and index + 4. The product is
    // taken in 64 bits and checked before the text is touched. A count of 0 or an empty pad gives
    // 0 and succeeds without adding anything.
    uint64_t t_total = uint64_t(count) * t_pad_length;
    bool t_success = true;
    if (t_total > kMaximumLength)
        t_success = TQErrorThrowOutOfMemory();
    else if (t_total != 0)
    {
        bool t_pad_native = !IsUnicode(t_pad);
        bool t_units_native = t_pad_native || AllNative(t_pad->chars, t_pad_length);
        // Widened before the gap is opened, so a failure in either step leaves the same text.
        if (!IsUnicode(t_record) && !t_units_native)
            t_success = TQStringConvertStorageToUnicode(t_record);
        index = ClampIndex(t_record, index);
        // One gap for all the copies, so the tail moves once and not once per copy.
        if (t_success)
            t_success = TQStringExpandAt(t_record, index, uindex_t(t_total));
        if (t_success)
        {
            for (uindex_t i = 0; i < count; i++)
            {
                // Cannot wrap: the offset stays below the total checked above.
                uindex_t t_at = index + i * t_pad_length;
                if (IsUnicode(t_record))
                {
                    unichar_t *t_gap = t_record->chars + t_at;
                    if (t_pad_native)
                        for (uindex_t j = 0; j < t_pad_length; j++)
                            t_gap[j] = TQStringNativeToUnit(t_pad->native_chars[j]);
                    else
                        memcpy(t_gap, t_pad->chars, size_t(t_pad_length) * sizeof(unichar_t));
                }
                else
                {
                    char_t *t_gap = t_record->native_chars + t_at;
                    if (t_pad_native)
                        memcpy(t_gap, t_pad->native_chars, t_pad_length);
                    else
                        for (uindex_t j = 0; j < t_pad_length; j++)
                            (void)TQStringUnitToNative(t_pad->chars[j], t_gap[j]);  // native: checked above
                }
            }
            // The same cases as in ReplaceWithChars: native storage, native characters put into
            // UTF-16 text without removing any, and UTF-16 units.
            if (!IsUnicode(t_record))
                SetNativeFlags(t_record);
            else if (t_pad_native)
                SetWidenedFlags(t_record);
            else
                SetWrittenFlags(t_record, t_units_native);
        }
    }

    TQValueRelease(t_copy);
    return t_success;
}

// ---- Find and replace ----

bool TQStringFindAndReplace(TQStringRef string, TQStringRef pattern, TQStringRef replacement, TQStringCompareOption option)
{
    TQStringRecord *t_record = TQStringRecordOf(string);
    if (!MakeDirect(t_record))
        return false;

    if (!IsUnicode(t_record))
    {
        // FindAndReplaceNative reads native_chars of the text, the pattern and the replacement, so
        // all three have to be native.
        if (TQStringIsNative(pattern) && TQStringIsNative(replacement))
            return FindAndReplaceNative(t_record, pattern, replacement, option);
        // Such a pattern cannot occur in native text under this comparison, so the string is left
        // alone and is not widened for nothing.
        if (TQStringCantBeEqualToNative(pattern, option))
            return true;
    }

    // FindAndReplaceUnicode reads chars, so the storage has to be UTF-16 from here on, even if the
    // pattern then turns out not to occur.
    if (!TQStringConvertStorageToUnicode(t_record))
        return false;
    if (t_record->length == 0)
        return true;
    return FindAndReplaceUnicode(t_record, pattern, replacement, option);
}

bool TQStringFindAndReplaceChar(TQStringRef string, codepoint_t pattern, codepoint_t replacement, TQStringCompareOption option)
{
    // The loops below swap one unit for one unit. Code points above U+FFFF take two, and the other
    // comparisons need more than ==, so both go through strings.
    if (option != kTQStringCompareExact || pattern > 0xFFFF || replacement > 0xFFFF)
    {
        TQStringRef t_pattern = nullptr, t_replacement = nullptr;
        bool t_success = CreateWithCodepoint(pattern, t_pattern) && CreateWithCodepoint(replacement, t_replacement) &&
                         TQStringFindAndReplace(string, t_pattern, t_replacement, option);
        TQValueRelease(t_pattern);
        TQValueRelease(t_replacement);
        return t_success;
    }

    TQStringRecord *t_record = TQStringRecordOf(string);
    if (!MakeDirect(t_record))
        return false;

    if (!IsUnicode(t_record))
    {
        char_t t_from;
        // Native storage cannot hold a character without a native form, so there is nothing to
        // replace.
        if (!TQStringUnitToNative(unichar_t(pattern), t_from))
            return true;
        char_t t_to;
        // One native character takes the place of another, so neither the length nor the storage
        // changes.
        if (TQStringUnitToNative(unichar_t(replacement), t_to))
        {
            for (uindex_t i = 0; i < t_record->length; i++)
                if (t_record->native_chars[i] == t_from)
                    t_record->native_chars[i] = t_to;
            SetNativeFlags(t_record);
            return true;
        }
        // Reached when the pattern may occur but the replacement does not fit native storage.
        if (!TQStringConvertStorageToUnicode(t_record))
            return false;
    }

    unichar_t t_from = unichar_t(pattern);
    unichar_t t_to = unichar_t(replacement);
    for (uindex_t i = 0; i < t_record->length; i++)
        if (t_record->chars[i] == t_from)
            t_record->chars[i] = t_to;
    // Unlike SetWrittenFlags, this drops the native-able bits even when the replacement has a
    // native form; the text is then merely not known to be native-able.
    t_record->flags &= ~kStringAttributeBits;
    return true;
}

// ---- Line endings ----

bool TQStringNormalizeLineEndings(TQStringRef string, uint32_t output_style, uint32_t flags, TQStringRef &r_string, uint32_t *r_detected_style)
{
    // Native text without a return already ends its lines with line feeds
    // and holds neither separator.
    uindex_t t_native_length;
    const char_t *t_native = TQStringPeekNativeChars(string, t_native_length);
    if (t_native != nullptr && output_style == 0 && memchr(t_native, '\r', t_native_length) == nullptr)
    {
        if (!TQStringCopy(string, r_string))
            return false;
        if (r_detected_style != nullptr)
            *r_detected_style = 0;
        return true;
    }

    // The style is that of the first line break.
    uindex_t t_length = TQStringGetLength(string);
    // The search stops once both are found. One that is missing stays at kEnd and so compares as
    // later than the other.
    uindex_t t_first_cr = kEnd, t_first_lf = kEnd;
    for (uindex_t i = 0; i < t_length && (t_first_cr == kEnd || t_first_lf == kEnd); i++)
    {
        unichar_t t_unit = TQStringGetCharAtIndex(string, i);
        if (t_unit == '\r' && t_first_cr == kEnd)
            t_first_cr = i;
        else if (t_unit == '\n' && t_first_lf == kEnd)
            t_first_lf = i;
    }
    // 0 stands for a line feed, 1 for a return, 2 for the pair. "a\r\nb" has its return at 1 and
    // line feed at 2, which gives 2; "a\rb\n" has them at 1 and 3, which gives 1; "a\nb\r\n" has
    // them at 3 and 1, which gives 0. Text without a break gives 0 as well.
    uint32_t t_detected = 0;
    if (t_first_cr != kEnd)
    {
        if (t_first_lf == t_first_cr + 1)
            t_detected = 2;
        else if (t_first_cr < t_first_lf)
            t_detected = 1;
    }

    TQStringRef t_copy;
    // The changes are made to a copy, so the caller's string keeps its text.
    if (!TQStringMutableCopy(string, t_copy))
        return false;

    TQStringRef t_crlf = TQSTR("\r\n");
    // Pairs go before single returns. The other way round, the return of a pair would become a
    // second line feed and each such break would count twice.
    bool t_success = TQStringFindAndReplace(t_copy, t_crlf, kTQLineEndString, kTQStringCompareExact) &&
                     TQStringFindAndReplaceChar(t_copy, '\r', '\n', kTQStringCompareExact);
    // The flags are bits and can be combined. Both steps come before the output style, so a U+2029
    // turned into a line feed also gets the requested ending, while the 0x0B made from U+2028 is
    // left as it is.
    if (t_success && (flags & 2) != 0)
        t_success = TQStringFindAndReplaceChar(t_copy, 0x2028, 0x0B, kTQStringCompareExact);
    if (t_success && (flags & 1) != 0)
        t_success = TQStringFindAndReplaceChar(t_copy, 0x2029, '\n', kTQStringCompareExact);
    // Breaks are single line feeds by now, so one replacement gives the style asked for; a style
    // other than 1 or 2 leaves them so.
    if (t_success && output_style == 1)
        t_success = TQStringFindAndReplaceChar(t_copy, '\n', '\r', kTQStringCompareExact);
    else if (t_success && output_style == 2)
        t_success = TQStringFindAndReplace(t_copy, kTQLineEndString, t_crlf, kTQStringCompareExact);

    // On success the copy has been taken over; after a failed step or a failed handover it still
    // belongs to this function.
    if (!t_success || !TQStringCopyAndRelease(t_copy, r_string))
    {
        TQValueRelease(t_copy);
        return false;
    }
    // Set on success alone, and describes the text as it came in, not the result.
    if (r_detected_style != nullptr)
        *r_detected_style = t_detected;
    return true;
}

// ---- Creation from two strings ----

bool TQStringCreateWithStrings(TQStringRef &r_string, TQStringRef first, TQStringRef second)
{
    // A null pointer means no separator. That differs from a separator of 0 in the function below,
    // which puts a NUL unit between the two texts.
    return CreateJoined(r_string, nullptr, first, second);
}

bool TQStringCreateWithStringsAndSeparator(TQStringRef &r_string, unichar_t separator, TQStringRef first, TQStringRef second)
{
    return CreateJoined(r_string, &separator, first, second);
}
