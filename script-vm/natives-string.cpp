// Natives of "com.kestrix.string", "com.kestrix.char" and
// "com.kestrix.codeunit". Chars are grapheme clusters, mapped to code units
// before the string is touched; code units are UTF-16 units. Comparisons are
// exact. A native whose foundation call fails has nothing more to do: that
// call left its error pending.

#include "script-vm/natives.h"

#include "foundation/locale.h"
#include "foundation/string-chars.h"
#include "foundation/text-chunk.h"

namespace
{

// A null target counts as the empty string.
TQStringRef OrEmpty(TQStringRef string)
{
    return string != nullptr && TQValueGetTypeCode(string) == kTQValueTypeCodeString ? string : kTQEmptyString;
}

template <typename Change> void Mutate(TQStringRef *x_target, Change change)
{
    TQValueHolder<TQStringObj> t_copy;
    if (!TQStringMutableCopy(OrEmpty(*x_target), t_copy.Ref()) || !change(t_copy.Get()))
        return;
    TQStringRef t_result = nullptr;
    if (TQStringCopy(t_copy.Get(), t_result))
        TQNativeReplace(x_target, t_result);
}

uindex_t CharCount(TQStringRef string)
{
    TQRange t_chars = TQRangeMake(0, 0);
    if (!TQStringUnmapGraphemeIndices(string, TQRangeMake(0, TQStringGetLength(string)), t_chars))
        return 0;
    return t_chars.count;
}

// Chunks counted in chars or in code units; ranges come back in code units.
struct Unit
{
    bool chars;

    bool Units(TQStringRef string, uindex_t start, uindex_t count, TQRange &r_units) const
    {
        if (!chars)
        {
            r_units = TQRangeMake(start, count);
            return true;
        }
        return TQStringMapGraphemeIndices(string, TQRangeMake(start, count), r_units);
    }

    bool Range(TQStringRef string, int32_t first, int32_t last, TQRange &r_units) const
    {
        uindex_t t_start = 0, t_count = 0;
        bool t_resolved =
            chars ? TQTextChunkResolveCharRange(string, nullptr, first, last, true, false, false, t_start, t_count)
                  : TQTextChunkResolveStringRange(string, nullptr, first, last, true, false, false, t_start, t_count);
        return TQNativeChunkResolved(t_resolved) && Units(string, t_start, t_count, r_units);
    }

    // The resolved (start, count) in the unit itself.
    bool Index(TQStringRef string, int32_t index, bool allow_before, bool allow_after, uindex_t &r_start,
               uindex_t &r_count) const
    {
        bool t_resolved = chars ? TQTextChunkResolveCharIndex(string, nullptr, index, true, allow_before, allow_after,
                                                              r_start, r_count)
                                : TQTextChunkResolveStringIndex(string, nullptr, index, true, allow_before,
                                                                allow_after, r_start, r_count);
        return TQNativeChunkResolved(t_resolved);
    }

    bool IndexUnits(TQStringRef string, int32_t index, TQRange &r_units) const
    {
        uindex_t t_start = 0, t_count = 0;
        return Index(string, index, false, false, t_start, t_count) && Units(string, t_start, t_count, r_units);
    }

    uindex_t Length(TQStringRef string) const { return chars ? CharCount(string) : TQStringGetLength(string); }

    // The 1-based position, in the unit, of the needle found in the code-unit
    // range; 0 when absent.
    uint32_t Search(TQStringRef string, TQStringRef needle, bool last, TQRange units) const
    {
        if (TQStringIsEmpty(needle) || units.count == 0)
            return 0;
        uindex_t t_found = 0;
        bool t_hit = last ? TQStringLastIndexOfStringInRange(string, needle, units, kTQStringCompareExact, t_found)
                          : TQStringFirstIndexOfStringInRange(string, needle, units, kTQStringCompareExact, t_found);
        if (!t_hit)
            return 0;
        if (!chars)
            return uint32_t(t_found + 1);
        TQRange t_before = TQRangeMake(0, 0);
        if (!TQStringUnmapGraphemeIndices(string, TQRangeMake(0, t_found), t_before))
            return 0;
        return uint32_t(t_before.count + 1);
    }
};

constexpr Unit kChars = {true};
constexpr Unit kCodeunits = {false};

void Fetch(const Unit &unit, TQStringRef string, int32_t index, TQStringRef *r_value)
{
    TQRange t_units;
    if (unit.IndexUnits(string, index, t_units))
        (void)TQStringCopySubstring(string, t_units, *r_value);
}

void FetchRange(const Unit &unit, TQStringRef string, int32_t first, int32_t last, TQStringRef *r_value)
{
    TQRange t_units;
    if (unit.Range(string, first, last, t_units))
        (void)TQStringCopySubstring(string, t_units, *r_value);
}

void Store(const Unit &unit, TQStringRef value, int32_t index, TQStringRef *x_target)
{
    TQRange t_units;
    if (unit.IndexUnits(OrEmpty(*x_target), index, t_units))
        Mutate(x_target, [&](TQStringRef string) { return TQStringReplace(string, t_units, value); });
}

void StoreRange(const Unit &unit, TQStringRef value, int32_t first, int32_t last, TQStringRef *x_target)
{
    TQRange t_units;
    if (unit.Range(OrEmpty(*x_target), first, last, t_units))
        Mutate(x_target, [&](TQStringRef string) { return TQStringReplace(string, t_units, value); });
}

void Offset(const Unit &unit, bool is_last, TQStringRef needle, TQStringRef target, uint32_t *r_offset)
{
    *r_offset = unit.Search(target, needle, is_last, TQRangeMake(0, TQStringGetLength(target)));
}

// The search behind the index. Chars count from the start of the string;
// code units from the first unit behind the index.
void OffsetAfter(const Unit &unit, bool is_last, TQStringRef needle, int32_t after, TQStringRef target,
                 uint32_t *r_offset)
{
    uindex_t t_start = 0, t_count = 0;
    if (!unit.Index(target, after, true, false, t_start, t_count))
        return;
    uindex_t t_from = t_start + t_count;
    TQRange t_units;
    if (!unit.Units(target, t_from, unit.Length(target) - t_from, t_units))
        return;
    uint32_t t_found = unit.Search(target, needle, is_last, t_units);
    *r_offset = t_found == 0 || unit.chars ? t_found : t_found - uint32_t(t_from);
}

// Index 0 is refused here; IsLast reads the other way round, the nearest
// match unless it is set.
void OffsetBefore(const Unit &unit, bool is_last, TQStringRef needle, int32_t before, TQStringRef target,
                  uint32_t *r_offset)
{
    uindex_t t_start = 0, t_count = 0;
    if (before == 0)
    {
        (void)TQNativeChunkResolved(false);
        return;
    }
    TQRange t_units;
    if (unit.Index(target, before, false, true, t_start, t_count) && unit.Units(target, 0, t_start, t_units))
        *r_offset = unit.Search(target, needle, !is_last, t_units);
}

}  // namespace

// Strings.
void TQStringEvalConcatenate(TQStringRef p_left, TQStringRef p_right, TQStringRef *r_result)
{
    (void)TQStringCreateWithStrings(*r_result, p_left, p_right);
}

void TQStringEvalConcatenateWithSpace(TQStringRef p_left, TQStringRef p_right, TQStringRef *r_result)
{
    (void)TQStringCreateWithStringsAndSeparator(*r_result, ' ', p_left, p_right);
}

void TQStringExecPutStringBefore(TQStringRef p_source, TQStringRef *x_target)
{
    Mutate(x_target, [&](TQStringRef string) { return TQStringPrepend(string, p_source); });
}

void TQStringExecPutStringAfter(TQStringRef p_source, TQStringRef *x_target)
{
    Mutate(x_target, [&](TQStringRef string) { return TQStringAppend(string, p_source); });
}

void TQStringExecReplace(TQStringRef p_pattern, TQStringRef p_replacement, TQStringRef *x_target)
{
    Mutate(x_target, [&](TQStringRef string) {
        return TQStringFindAndReplace(string, p_pattern, p_replacement, kTQStringCompareExact);
    });
}

void TQStringEvalLowercaseOf(TQStringRef p_source, TQStringRef *r_result)
{
    TQStringRef t_result = static_cast<TQStringRef>(TQValueRetain(p_source));
    Mutate(&t_result, [](TQStringRef string) { return TQStringLowercase(string, kTQDefaultLocale); });
    if (TQErrorIsPending())
        TQValueRelease(t_result);
    else
        *r_result = t_result;
}

void TQStringEvalUppercaseOf(TQStringRef p_source, TQStringRef *r_result)
{
    TQStringRef t_result = static_cast<TQStringRef>(TQValueRetain(p_source));
    Mutate(&t_result, [](TQStringRef string) { return TQStringUppercase(string, kTQDefaultLocale); });
    if (TQErrorIsPending())
        TQValueRelease(t_result);
    else
        *r_result = t_result;
}

void TQStringEvalIsEqualTo(TQStringRef p_left, TQStringRef p_right, bool *r_value)
{
    *r_value = TQStringIsEqualTo(p_left, p_right, kTQStringCompareExact);
}

void TQStringEvalIsNotEqualTo(TQStringRef p_left, TQStringRef p_right, bool *r_value)
{
    *r_value = !TQStringIsEqualTo(p_left, p_right, kTQStringCompareExact);
}

void TQStringEvalIsLessThan(TQStringRef p_left, TQStringRef p_right, bool *r_value)
{
    *r_value = TQStringCompareTo(p_left, p_right, kTQStringCompareExact) < 0;
}

void TQStringEvalIsGreaterThan(TQStringRef p_left, TQStringRef p_right, bool *r_value)
{
    *r_value = TQStringCompareTo(p_left, p_right, kTQStringCompareExact) > 0;
}

void TQStringEvalEmpty(TQStringRef *r_value)
{
    *r_value = static_cast<TQStringRef>(TQValueRetain(kTQEmptyString));
}

void TQStringEvalCodeOfChar(TQStringRef p_pchar, uint32_t *r_pcode)
{
    uindex_t t_length = TQStringGetLength(p_pchar);
    if (t_length == 1 || t_length == 2)
    {
        codepoint_t t_code = TQStringGetCodepointAtIndex(p_pchar, 0);
        if (t_length == 1 || t_code > 0xFFFF)
        {
            *r_pcode = uint32_t(t_code);
            return;
        }
    }
    TQNativeThrow("not a single code character");
}

void TQStringEvalCharWithCode(uint32_t p_pcode, TQStringRef *r_pchar)
{
    if (p_pcode > 0x10FFFF)
    {
        TQNativeThrow("code out of range");
        return;
    }
    unichar_t t_units[2];
    uindex_t t_count = 1;
    if (p_pcode < 0x10000)
        t_units[0] = unichar_t(p_pcode);
    else
    {
        t_units[0] = unichar_t(0xD800 + ((p_pcode - 0x10000) >> 10));
        t_units[1] = unichar_t(0xDC00 + (p_pcode & 0x3FF));
        t_count = 2;
    }
    (void)TQStringCreateWithChars(t_units, t_count, *r_pchar);
}

void TQStringExecReverseCharsOf(TQStringRef *x_target)
{
    TQStringRef t_reversed = nullptr;
    if (!TQStringCopyReversed(OrEmpty(*x_target), t_reversed))
        return;
    TQStringRef t_result = nullptr;
    if (TQStringCopyAndRelease(t_reversed, t_result))
        TQNativeReplace(x_target, t_result);
}

// Chars.
void TQCharEvalNumberOfCharsIn(TQStringRef p_target, int32_t *r_count)
{
    *r_count = int32_t(CharCount(p_target));
}

void TQCharFetchCharOf(int32_t p_index, TQStringRef p_target, TQStringRef *r_value)
{
    Fetch(kChars, p_target, p_index, r_value);
}

void TQCharStoreCharOf(TQStringRef p_value, int32_t p_index, TQStringRef *x_target)
{
    Store(kChars, p_value, p_index, x_target);
}

void TQCharFetchCharRangeOf(int32_t p_start, int32_t p_finish, TQStringRef p_target, TQStringRef *r_value)
{
    FetchRange(kChars, p_target, p_start, p_finish, r_value);
}

void TQCharStoreCharRangeOf(TQStringRef p_value, int32_t p_start, int32_t p_finish, TQStringRef *x_target)
{
    StoreRange(kChars, p_value, p_start, p_finish, x_target);
}

void TQCharFetchFirstCharOf(TQStringRef p_target, TQStringRef *r_value)
{
    Fetch(kChars, p_target, 1, r_value);
}

void TQCharFetchLastCharOf(TQStringRef p_target, TQStringRef *r_value)
{
    Fetch(kChars, p_target, -1, r_value);
}

void TQCharStoreFirstCharOf(TQStringRef p_value, TQStringRef *x_target)
{
    Store(kChars, p_value, 1, x_target);
}

void TQCharStoreLastCharOf(TQStringRef p_value, TQStringRef *x_target)
{
    Store(kChars, p_value, -1, x_target);
}

void TQCharExecDeleteCharOf(int32_t p_index, TQStringRef *x_target)
{
    Store(kChars, kTQEmptyString, p_index, x_target);
}

void TQCharExecDeleteCharRangeOf(int32_t p_start, int32_t p_finish, TQStringRef *x_target)
{
    StoreRange(kChars, kTQEmptyString, p_start, p_finish, x_target);
}

void TQCharExecDeleteFirstCharOf(TQStringRef *x_target)
{
    Store(kChars, kTQEmptyString, 1, x_target);
}

void TQCharExecDeleteLastCharOf(TQStringRef *x_target)
{
    Store(kChars, kTQEmptyString, -1, x_target);
}

void TQCharEvalOffsetOfChars(bool p_islast, TQStringRef p_needle, TQStringRef p_target, uint32_t *r_offset)
{
    Offset(kChars, p_islast, p_needle, p_target, r_offset);
}

void TQCharEvalOffsetOfCharsAfter(bool p_islast, TQStringRef p_needle, int32_t p_after, TQStringRef p_target,
                                  uint32_t *r_offset)
{
    OffsetAfter(kChars, p_islast, p_needle, p_after, p_target, r_offset);
}

void TQCharEvalOffsetOfCharsBefore(bool p_islast, TQStringRef p_needle, int32_t p_before, TQStringRef p_target,
                                   uint32_t *r_offset)
{
    OffsetBefore(kChars, p_islast, p_needle, p_before, p_target, r_offset);
}

void TQCharEvalContains(TQStringRef p_needle, TQStringRef p_target, bool *r_result)
{
    *r_result = TQStringContains(p_needle, p_target, kTQStringCompareExact);
}

void TQCharEvalBeginsWith(TQStringRef p_needle, TQStringRef p_target, bool *r_result)
{
    *r_result = TQStringBeginsWith(p_needle, p_target, kTQStringCompareExact);
}

void TQCharEvalEndsWith(TQStringRef p_needle, TQStringRef p_target, bool *r_result)
{
    *r_result = TQStringEndsWith(p_needle, p_target, kTQStringCompareExact);
}

void TQCharEvalIsAmongTheCharsOf(TQStringRef p_needle, TQStringRef p_target, bool *r_value)
{
    if (CharCount(p_needle) != 1)
    {
        TQNativeThrow("needle must be a single char");
        return;
    }
    uindex_t t_length = TQStringGetLength(p_target);
    uindex_t t_needle = TQStringGetLength(p_needle);
    bool t_found = false;
    for (uindex_t t_at = 0; !t_found && t_at < t_length;)
    {
        index_t t_next = TQStringFindNextGraphemeBoundary(p_target, t_at);
        uindex_t t_end = t_next < 0 ? t_length : uindex_t(t_next);
        t_found = t_end - t_at == t_needle &&
                  TQStringSubstringIsEqualTo(p_target, TQRangeMake(t_at, t_end - t_at), p_needle,
                                             kTQStringCompareExact);
        t_at = t_end;
    }
    *r_value = t_found;
}

void TQCharEvalNewlineCharacter(TQStringRef *r_value)
{
    unichar_t t_line_feed = 10;
    (void)TQStringCreateWithChars(&t_line_feed, 1, *r_value);
}

bool TQCharRepeatForEachChar(void **x_iterator, TQStringRef *r_iterand, TQStringRef p_container)
{
    uindex_t t_at = uindex_t(reinterpret_cast<uintptr_t>(*x_iterator));
    uindex_t t_length = TQStringGetLength(p_container);
    if (t_at >= t_length)
        return false;
    index_t t_next = TQStringFindNextGraphemeBoundary(p_container, t_at);
    uindex_t t_end = t_next < 0 ? t_length : uindex_t(t_next);
    if (!TQStringCopySubstring(p_container, TQRangeMake(t_at, t_end - t_at), *r_iterand))
        return false;
    *x_iterator = reinterpret_cast<void *>(uintptr_t(t_end));
    return true;
}

// Code units.
void TQCodeunitEvalNumberOfCodeunitsIn(TQStringRef p_target, uint32_t *r_count)
{
    *r_count = uint32_t(TQStringGetLength(p_target));
}

void TQCodeunitFetchCodeunitOf(int32_t p_index, TQStringRef p_target, TQStringRef *r_value)
{
    Fetch(kCodeunits, p_target, p_index, r_value);
}

void TQCodeunitStoreCodeunitOf(TQStringRef p_value, int32_t p_index, TQStringRef *x_target)
{
    Store(kCodeunits, p_value, p_index, x_target);
}

void TQCodeunitFetchCodeunitRangeOf(int32_t p_start, int32_t p_finish, TQStringRef p_target, TQStringRef *r_value)
{
    FetchRange(kCodeunits, p_target, p_start, p_finish, r_value);
}

void TQCodeunitStoreCodeunitRangeOf(TQStringRef p_value, int32_t p_start, int32_t p_finish, TQStringRef *x_target)
{
    StoreRange(kCodeunits, p_value, p_start, p_finish, x_target);
}

void TQCodeunitFetchFirstCodeunitOf(TQStringRef p_target, TQStringRef *r_value)
{
    Fetch(kCodeunits, p_target, 1, r_value);
}

void TQCodeunitFetchLastCodeunitOf(TQStringRef p_target, TQStringRef *r_value)
{
    Fetch(kCodeunits, p_target, -1, r_value);
}

void TQCodeunitStoreFirstCodeunitOf(TQStringRef p_value, TQStringRef *x_target)
{
    Store(kCodeunits, p_value, 1, x_target);
}

void TQCodeunitStoreLastCodeunitOf(TQStringRef p_value, TQStringRef *x_target)
{
    Store(kCodeunits, p_value, -1, x_target);
}

void TQCodeunitExecDeleteCodeunitOf(int32_t p_index, TQStringRef *x_target)
{
    Store(kCodeunits, kTQEmptyString, p_index, x_target);
}

void TQCodeunitExecDeleteCodeunitRangeOf(int32_t p_start, int32_t p_finish, TQStringRef *x_target)
{
    StoreRange(kCodeunits, kTQEmptyString, p_start, p_finish, x_target);
}

void TQCodeunitExecDeleteFirstCodeunitOf(TQStringRef *x_target)
{
    Store(kCodeunits, kTQEmptyString, 1, x_target);
}

void TQCodeunitExecDeleteLastCodeunitOf(TQStringRef *x_target)
{
    Store(kCodeunits, kTQEmptyString, -1, x_target);
}

void TQCodeunitEvalOffsetOfCodeunits(bool p_islast, TQStringRef p_needle, TQStringRef p_target, uint32_t *r_offset)
{
    Offset(kCodeunits, p_islast, p_needle, p_target, r_offset);
}

void TQCodeunitEvalOffsetOfCodeunitsAfter(bool p_islast, TQStringRef p_needle, int32_t p_after,
                                          TQStringRef p_target, uint32_t *r_offset)
{
    OffsetAfter(kCodeunits, p_islast, p_needle, p_after, p_target, r_offset);
}

void TQCodeunitEvalOffsetOfCodeunitsBefore(bool p_islast, TQStringRef p_needle, int32_t p_before,
                                           TQStringRef p_target, uint32_t *r_offset)
{
    OffsetBefore(kCodeunits, p_islast, p_needle, p_before, p_target, r_offset);
}

void TQCodeunitEvalContains(TQStringRef p_source, TQStringRef p_needle, bool *r_result)
{
    *r_result = TQStringContains(p_source, p_needle, kTQStringCompareExact);
}

void TQCodeunitEvalBeginsWith(TQStringRef p_source, TQStringRef p_needle, bool *r_result)
{
    *r_result = TQStringBeginsWith(p_source, p_needle, kTQStringCompareExact);
}

void TQCodeunitEvalEndsWith(TQStringRef p_source, TQStringRef p_needle, bool *r_result)
{
    *r_result = TQStringEndsWith(p_source, p_needle, kTQStringCompareExact);
}

bool TQCodeunitRepeatForEachCodeunit(void **x_iterator, TQStringRef *r_iterand, TQStringRef p_container)
{
    uindex_t t_at = uindex_t(reinterpret_cast<uintptr_t>(*x_iterator));
    if (t_at >= TQStringGetLength(p_container))
        return false;
    if (!TQStringCopySubstring(p_container, TQRangeMake(t_at, 1), *r_iterand))
        return false;
    *x_iterator = reinterpret_cast<void *>(uintptr_t(t_at + 1));
    return true;
}
