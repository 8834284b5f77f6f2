// Delimited chunks and splitting.

#include "foundation/string-split.h"

#include "foundation/array.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/properlist.h"
#include "foundation/string-private.h"

#include <cstring>

namespace
{

// The first occurrence of the delimiter wholly inside [from, to), with the
// number of units it matched. A native one-byte delimiter in native text is
// looked for bytewise; everything else goes through the option's search.
bool FindDelimiter(TQStringRef string, uindex_t from, uindex_t to, TQStringRef delimiter, TQStringCompareOption option, TQRange &r_found)
{
    // Also the stop for callers that search on from the end of the last match: once that end
    // reaches the limit, to - from below would be zero or wrap around.
    if (from >= to)
        return false;

    // An indirect string keeps its target where a direct one keeps its length, so the flags,
    // length and characters must come from the record that holds the text.
    TQStringRecord *t_record = TQStringRecordDirect(string);
    TQStringRecord *t_delimiter = TQStringRecordDirect(delimiter);
    if (TQStringRecordIsNative(t_record) && TQStringRecordIsNative(t_delimiter) && t_delimiter->length == 1)
    {
        const char_t *t_chars = t_record->native_chars;
        char_t t_byte = t_delimiter->native_chars[0];
        const void *t_hit = nullptr;
        // A byte without case matches only itself under any option, so memchr serves the caseless
        // options too. Only a byte with case needs the folding loop.
        if (option < kTQStringCompareCaseless || !TQNativeCharHasCase(t_byte))
            t_hit = memchr(t_chars + from, t_byte, to - from);
        else
        {
            char_t t_lower = kTQNativeLowercaseTable[t_byte];
            for (uindex_t i = from; i < to && t_hit == nullptr; i++)
                if (kTQNativeLowercaseTable[t_chars[i]] == t_lower)
                    t_hit = t_chars + i;
        }
        if (t_hit == nullptr)
            return false;
        // The hit is measured from the start of the text, not from the search start, so callers
        // can use the offset as it stands.
        r_found = TQRangeMake(uindex_t(static_cast<const char_t *>(t_hit) - t_chars), 1);
        return true;
    }

    if (!TQStringFind(string, TQRangeMake(from, to - from), delimiter, option, r_found))
        return false;
    // A walk must always move on, whatever the match length.
    if (r_found.count == 0)
        r_found.count = 1;
    return true;
}

inline uindex_t EndOf(TQRange range)
{
    return range.start + range.count;
}

// The n-th (n > 0) delimiter occurrence in [from, to), found left to right. A
// delimiter of one unit up to 0x40 compares exactly under every option, so
// the string finds it by unit (from its index of offsets when it keeps one).
inline bool IsUnitDelimiter(TQStringRef delimiter)
{
    // The length test comes first, so the unit at 0 is read only when there is one. A comma (0x2C)
    // qualifies; "A" (0x41) does not, since letters can differ by case, and takes the general
    // search.
    return TQStringGetLength(delimiter) == 1 && TQStringGetCharAtIndex(delimiter, 0) <= 0x40;
}

// Offsets in r_found count from the start of the string. With n of 0 it succeeds and leaves
// r_found unset, so callers ask only for a positive n. After a failure r_found may hold an earlier
// delimiter and must not be used.
bool FindNthDelimiter(TQStringRef string, uindex_t from, uindex_t to, TQStringRef delimiter, uindex_t n, TQStringCompareOption option, TQRange &r_found)
{
    // Both guards protect unsigned subtractions: n - 1 and to - from. An empty range with n above
    // 0 falls to the loop, whose first search fails.
    if (n != 0 && from < to && IsUnitDelimiter(delimiter))
    {
        uindex_t t_offset;
        if (!TQStringFindNthUnit(string, TQStringGetCharAtIndex(delimiter, 0), TQRangeMake(from, to - from), n - 1, t_offset))
            return false;
        r_found = TQRangeMake(t_offset, 1);
        return true;
    }
    for (uindex_t i = 0; i < n; i++)
    {
        if (!FindDelimiter(string, from, to, delimiter, option, r_found))
            return false;
        // The next search starts behind the whole match, so delimiters never overlap: "--" in
        // "----" is found at 0 and 2, not at 1.
        from = EndOf(r_found);
    }
    return true;
}

// Element text, an immutable substring, under the next index key.
bool StoreElement(TQArrayRef array, index_t index, TQStringRef string, uindex_t start, uindex_t end)
{
    TQStringRef t_element;
    if (!TQStringCopySubstring(string, TQRangeMake(start, end - start), t_element))
        return false;
    bool t_success = TQArrayStoreValueAtIndex(array, index, t_element);
    // The reference made by the copy is given up whether or not the store worked; the array must
    // hold its own.
    TQValueRelease(t_element);
    return t_success;
}

// Key before the key delimiter, value after it; without one the whole element
// is the key.
bool StorePair(TQArrayRef array, TQStringRef string, uindex_t start, uindex_t end, TQStringRef key_delimiter, TQStringCompareOption option)
{
    TQRange t_found;
    // These defaults are the case without a key delimiter: the key runs to the end and the value
    // is the empty range there.
    uindex_t t_key_end = end, t_value_start = end;
    // Only the first key delimiter divides the element, so "k=v=w" gives key "k" and value "v=w".
    // The second test keeps the value from starting past the element's end, where end -
    // t_value_start would wrap.
    if (FindDelimiter(string, start, end, key_delimiter, option, t_found) && EndOf(t_found) <= end)
    {
        t_key_end = t_found.start;
        t_value_start = EndOf(t_found);
    }

    TQStringRef t_key_text;
    if (!TQStringCopySubstring(string, TQRangeMake(start, t_key_end - start), t_key_text))
        return false;
    TQNameRef t_key;
    bool t_success = TQNameCreate(t_key_text, t_key);
    TQValueRelease(t_key_text);
    if (!t_success)
        return false;

    // Null until the copy succeeds, so the clean-up below releases the value only if there is one,
    // while the key is released on every path from here.
    TQStringRef t_value = nullptr;
    t_success = TQStringCopySubstring(string, TQRangeMake(t_value_start, end - t_value_start), t_value) &&
                TQArrayStoreValue(array, true, t_key, t_value);
    if (t_value != nullptr)
        TQValueRelease(t_value);
    TQValueRelease(t_key);
    return t_success;
}

// Calls the element callback with the bounds of each element in order. A
// trailing delimiter ends the walk without an element after it.
template <typename Callback>
bool WalkElements(TQStringRef string, TQStringRef delimiter, TQStringCompareOption option, Callback callback)
{
    // For "a,b," the callback gets (0, 1) and (2, 3), and the walk ends at 4. Adjacent delimiters
    // give an empty element: "a,,b" yields (0, 1), (2, 2), (3, 4). An empty string would still
    // yield one empty element, which is why both callers handle it beforehand.
    uindex_t t_length = TQStringGetLength(string);
    uindex_t t_position = 0;
    for (;;)
    {
        TQRange t_found;
        // Without a further delimiter both stay at the length: the last element takes the rest of
        // the text and the test below ends the walk.
        uindex_t t_end = t_length, t_next = t_length;
        if (FindDelimiter(string, t_position, t_length, delimiter, option, t_found))
        {
            t_end = t_found.start;
            t_next = EndOf(t_found);
        }
        // A false from the callback means its element could not be stored; it ends the walk at
        // once and becomes the result.
        if (!callback(t_position, t_end))
            return false;
        if (t_next >= t_length)
            return true;
        t_position = t_next;
    }
}

}  // namespace

// Without a key delimiter the elements go under 1, 2, 3 and so on; with one, each element becomes
// a name key and its value. The array is filled while mutable and handed out as a copy; r_array is
// set only on success, and the caller owns the reference.
bool TQStringSplit(TQStringRef string, TQStringRef delimiter, TQStringRef key_delimiter, TQStringCompareOption option, TQArrayRef &r_array)
{
    if (TQStringIsEmpty(string))
    {
        // The shared empty array is retained, so the caller releases this result like any other.
        r_array = TQValueRetain(kTQEmptyArray);
        return true;
    }

    TQArrayRef t_array;
    if (!TQArrayCreateMutable(t_array))
        return false;

    index_t t_index = 1;
    bool t_success;
    const TQStringRecord *t_record = TQStringRecordDirect(string);
    const TQStringRecord *t_delimiter = TQStringRecordDirect(delimiter);
    // Key pairs and delimiters that need the option's search take the general walk below. Both
    // branches must cut the text at the same places, so a change to the rule for trailing
    // delimiters belongs in both.
    if (key_delimiter == nullptr && TQStringRecordIsNative(t_record) && TQStringRecordIsNative(t_delimiter) &&
        t_delimiter->length == 1 && (option < kTQStringCompareCaseless || !TQNativeCharHasCase(t_delimiter->native_chars[0])))
    {
        // Native text at a byte without case: each element straight from its
        // bytes.
        const char_t *t_chars = t_record->native_chars;
        uindex_t t_length = t_record->length;
        char_t t_byte = t_delimiter->native_chars[0];
        uindex_t t_position = 0;
        t_success = true;
        while (t_success)
        {
            const void *t_hit = memchr(t_chars + t_position, t_byte, t_length - t_position);
            uindex_t t_end = t_hit != nullptr ? uindex_t(static_cast<const char_t *>(t_hit) - t_chars) : t_length;
            TQStringRef t_element;
            t_success = TQStringCreateWithNativeChars(t_chars + t_position, t_end - t_position, t_element);
            if (!t_success)
                break;
            t_success = TQArrayStoreValueAtIndex(t_array, t_index++, t_element);
            TQValueRelease(t_element);
            // Ends both after the last element (no hit, t_end is the length) and at a trailing
            // delimiter. In "a,b," the second hit is at 3, and 3 + 1 reaches the length 4, so no
            // empty element follows "b".
            if (t_end + 1 >= t_length)
                break;
            t_position = t_end + 1;
        }
    }
    else
        t_success = WalkElements(string, delimiter, option, [&](uindex_t start, uindex_t end) {
            if (key_delimiter == nullptr)
                return StoreElement(t_array, t_index++, string, start, end);
            return StorePair(t_array, string, start, end, key_delimiter, option);
        });

    TQArrayRef t_frozen = nullptr;
    // The copy is attempted only for a complete array; the mutable one is released either way, so
    // a failed split leaves nothing behind.
    if (t_success)
        t_success = TQArrayCopy(t_array, t_frozen);
    TQValueRelease(t_array);
    if (!t_success)
        return false;
    r_array = t_frozen;
    return true;
}

// Cuts the text as TQStringSplit does without a key delimiter, but collects the elements in a
// plain block that grows as needed, which the list then takes over without copying.
bool TQStringSplitByDelimiter(TQStringRef string, TQStringRef delimiter, TQStringCompareOption option, TQProperListRef &r_list)
{
    if (TQStringIsEmpty(string))
    {
        r_list = TQValueRetain(kTQEmptyProperList);
        return true;
    }

    TQValueRef *t_elements = nullptr;
    uindex_t t_count = 0, t_capacity = 0;
    bool t_success = WalkElements(string, delimiter, option, [&](uindex_t start, uindex_t end) {
        if (t_count == t_capacity)
        {
            uindex_t t_new_capacity = t_capacity == 0 ? 8 : t_capacity * 2;
            TQValueRef *t_grown;
            // The grown block goes to a separate variable, so after a failure t_elements still
            // names the old block and the clean-up at the end can release its elements and free
            // it.
            if (!TQMemoryReallocate(t_elements, size_t(t_new_capacity) * sizeof(TQValueRef), t_grown))
                return false;
            t_elements = t_grown;
            t_capacity = t_new_capacity;
        }
        TQStringRef t_element;
        if (!TQStringCopySubstring(string, TQRangeMake(start, end - start), t_element))
            return false;
        // The reference moves into the block, so there is no release here; it later belongs to the
        // list or is dropped by the clean-up.
        t_elements[t_count++] = t_element;
        return true;
    });

    // On success the list owns the block and its references. If the walk or the list creation
    // fails, both are still held here, and control falls through to release them.
    if (t_success && TQProperListCreateAdoptingElements(t_elements, t_count, r_list))
        return true;

    for (uindex_t i = 0; i < t_count; i++)
        TQValueRelease(t_elements[i]);
    TQMemoryDeallocate(t_elements);
    return false;
}

// Finds the needle after the first skip delimiters and reports the delimiters around it. In
// "a,b,c" with needle "c" and skip 0, the count is 2, the preceding delimiter is (3, 1) and the
// following one is (5, 0), the empty range at the end. The outputs are written only on success,
// and the three range pointers may be null.
bool TQStringDelimitedOffset(TQStringRef string, TQRange range, TQStringRef needle, TQStringRef delimiter, uindex_t skip, TQStringCompareOption option, uindex_t &r_delimiter_count, TQRange *r_found, TQRange *r_preceding, TQRange *r_following)
{
    uindex_t t_start, t_end;
    TQRangeClamp(range, TQStringGetLength(string), t_start, t_end);
    if (TQStringIsEmpty(needle))
        return false;

    // With no delimiter before the needle, the preceding one is reported as an empty range at the
    // start of the searched range.
    TQRange t_preceding = TQRangeMake(t_start, 0);
    uindex_t t_search_start = t_start;
    if (skip > 0)
    {
        if (!FindNthDelimiter(string, t_start, t_end, delimiter, skip, option, t_preceding))
            return false;
        t_search_start = EndOf(t_preceding);
    }

    TQRange t_found;
    // The start is compared with the end first, because the subtraction in the range would wrap if
    // the last skipped match ended beyond it.
    if (t_search_start > t_end || !TQStringFind(string, TQRangeMake(t_search_start, t_end - t_search_start), needle, option, t_found))
        return false;

    // Skipped delimiters count too, so the total is measured from the start of the range: "c" in
    // "a,b,c" gives 2 with skip 0 and with skip 1.
    uindex_t t_count = skip;
    TQRange t_delimiter;
    // Walks the delimiters between the search start and the needle; the last one becomes the
    // preceding delimiter. A match reaching into the needle ends the walk uncounted.
    for (uindex_t t_from = t_search_start; FindDelimiter(string, t_from, t_found.start, delimiter, option, t_delimiter) && EndOf(t_delimiter) <= t_found.start; t_from = EndOf(t_delimiter))
    {
        t_preceding = t_delimiter;
        t_count++;
    }

    TQRange t_following;
    if (!FindDelimiter(string, EndOf(t_found), t_end, delimiter, option, t_following))
        t_following = TQRangeMake(t_end, 0);

    r_delimiter_count = t_count;
    if (r_found != nullptr)
        *r_found = t_found;
    if (r_preceding != nullptr)
        *r_preceding = t_preceding;
    if (r_following != nullptr)
        *r_following = t_following;
    return true;
}

// The region holds count chunks after the first skip delimiters, with the delimiters between them
// but not the one behind. Too few delimiters is not a failure: the region then runs to the end of
// the range, or is empty there when even the skip cannot be met.
bool TQStringForwardDelimitedRegion(TQStringRef string, TQRange range, TQStringRef delimiter, uindex_t skip, uindex_t count, TQStringCompareOption option, TQRange &r_region)
{
    uindex_t t_start, t_end;
    TQRangeClamp(range, TQStringGetLength(string), t_start, t_end);

    // A one-unit delimiter: the delimiters before and after the region at once.
    if (count != 0 && IsUnitDelimiter(delimiter))
    {
        uindex_t t_before, t_after;
        // With a skip, the pair is the delimiter before the region and the one count further on.
        // In "a,b,c,d" with skip 1 and count 2 these are occurrences 0 and 2, at offsets 1 and 5,
        // so the region is (2, 3), "b,c". Without a skip only the closing delimiter, occurrence
        // count - 1, matters, and extra is 0.
        uindex_t t_found = TQStringFindUnitPair(string, TQStringGetCharAtIndex(delimiter, 0), TQRangeMake(t_start, t_end - t_start), skip == 0 ? count - 1 : skip - 1, skip == 0 ? 0 : count, t_before, t_after);
        if (skip == 0)
            r_region = TQRangeMake(t_start, (t_found != 0 ? t_before : t_end) - t_start);
        else if (t_found == 0)
            r_region = TQRangeMake(t_end, 0);
        else
            r_region = TQRangeMake(t_before + 1, (t_found == 2 ? t_after : t_end) - t_before - 1);
        return true;
    }

    TQRange t_delimiter;
    if (skip > 0)
    {
        if (!FindNthDelimiter(string, t_start, t_end, delimiter, skip, option, t_delimiter))
        {
            r_region = TQRangeMake(t_end, 0);
            return true;
        }
        t_start = EndOf(t_delimiter);
    }
    // A count of 0 gives (0, 0), not an empty range at the skipped position. It is tested after
    // the skip, so a skip that cannot be met still answers with the end of the range.
    if (count == 0)
    {
        r_region = TQRangeMake(0, 0);
        return true;
    }

    uindex_t t_region_end = t_end;
    // t_region_end changes only on success, since a failed search can leave an earlier delimiter
    // in t_delimiter.
    if (FindNthDelimiter(string, t_start, t_end, delimiter, count, option, t_delimiter))
        t_region_end = t_delimiter.start;
    r_region = TQRangeMake(t_start, t_region_end - t_start);
    return true;
}

// Yields ranges into the string rather than copies, in a block that passes to the caller. An empty
// string gives one empty chunk, unlike TQStringSplit, which gives no elements.
bool TQStringBreakIntoChunks(TQStringRef string, codepoint_t delimiter, TQStringCompareOption option, TQRange *&r_chunks, uindex_t &r_count)
{
    uindex_t t_length = TQStringGetLength(string);
    // A delimiter beyond the BMP takes two UTF-16 units, and the walk must step over both.
    uindex_t t_width = delimiter > 0xFFFF ? 2 : 1;
    uindex_t t_count = TQStringCountChar(string, TQRangeMake(0, t_length), delimiter, option) + 1;
    uindex_t t_last;
    // A trailing delimiter opens no chunk after it: "a,b," has two delimiters, so 3 falls to 2.
    // The length test keeps t_length - t_width from wrapping on text shorter than the delimiter.
    if (t_length >= t_width && TQStringFirstIndexOfCharInRange(string, delimiter, TQRangeMake(t_length - t_width, t_width), option, t_last))
        t_count--;

    TQRange *t_chunks;
    if (!TQMemoryAllocateZeroedArray(t_count, t_chunks))
        return false;

    uindex_t t_position = 0;
    for (uindex_t i = 0; i < t_count; i++)
    {
        uindex_t t_index;
        // The index found counts from the start of the string, so the chunk's length is its
        // distance from t_position. No hit means the last chunk, which takes the rest.
        if (!TQStringFirstIndexOfCharInRange(string, delimiter, TQRangeMake(t_position, t_length - t_position), option, t_index))
        {
            t_chunks[i] = TQRangeMake(t_position, t_length - t_position);
            break;
        }
        t_chunks[i] = TQRangeMake(t_position, t_index - t_position);
        t_position = t_index + t_width;
    }

    r_chunks = t_chunks;
    r_count = t_count;
    return true;
}

// The unit at the index goes to neither part: "ab,cd" at 2 gives "ab" and "cd". An index at or
// past the end gives an empty tail.
bool TQStringDivideAtIndex(TQStringRef string, uindex_t index, TQStringRef &r_head, TQStringRef &r_tail)
{
    uindex_t t_length = TQStringGetLength(string);
    uindex_t t_tail_start = index < t_length ? index + 1 : t_length;
    TQStringRef t_head;
    if (!TQStringCopySubstring(string, TQRangeMake(0, index), t_head))
        return false;
    if (!TQStringCopySubstring(string, TQRangeMake(t_tail_start, t_length - t_tail_start), r_tail))
    {
        // r_head is assigned only once both copies exist, so the head made so far is released here
        // and never reaches the caller.
        TQValueRelease(t_head);
        return false;
    }
    r_head = t_head;
    return true;
}

// Divides at the first separator and drops it. Without one the head is the whole string and the
// tail is empty, which still counts as success, so the result does not tell whether the separator
// was there.
bool TQStringDivideAtChar(TQStringRef string, codepoint_t separator, TQStringCompareOption option, TQStringRef &r_head, TQStringRef &r_tail)
{
    uindex_t t_index;
    if (!TQStringFirstIndexOfChar(string, separator, 0, option, t_index))
    {
        if (!TQStringCopy(string, r_head))
            return false;
        r_tail = TQValueRetain(kTQEmptyString);
        return true;
    }

    // A character beyond the BMP is dropped whole, both its units.
    TQStringRef t_head;
    if (!TQStringCopySubstring(string, TQRangeMake(0, t_index), t_head))
        return false;
    uindex_t t_tail_start = t_index + (separator > 0xFFFF ? 2 : 1);
    // The largest count stands for "to the end" and relies on the copy clamping it to the text; a
    // separator at the very end leaves an empty tail.
    if (!TQStringCopySubstring(string, TQRangeMake(t_tail_start, 0xFFFFFFFFu), r_tail))
    {
        TQValueRelease(t_head);
        return false;
    }
    r_head = t_head;
    return true;
}
