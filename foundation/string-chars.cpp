// Characters, code points, words and sentences.
//
// Every walk below runs over UTF-16 storage only: native text is one code
// point and one character per unit, and the attribute bits send it (and any
// UTF-16 text whose units coincide with its characters) down the shortcuts.

#include "foundation/string-chars.h"

#include "foundation/bidi.h"
#include "foundation/memory.h"
#include "foundation/string-private.h"
#include "foundation/unicode.h"

#include <algorithm>
#include <cstring>

namespace
{

// Translates between ranges of UTF-16 units and ranges counted in code points, characters, words
// or sentences, and also reverses text and finds its direction. The Map functions turn items into
// units and the Unmap functions go back. Code points are walked with CodepointAt and characters
// with NextBoundary, starting from the beginning of the text, so the cost grows with the position
// asked for. Words and sentences come from a locale's break iterator, which OpenIterator creates
// and the calling function must release.
inline bool IsLead(unichar_t unit)
{
    return (unit & 0xFC00) == 0xD800;
}

inline bool IsTrail(unichar_t unit)
{
    // The mask keeps the top six bits, so this matches 0xDC00 to 0xDFFF, just as IsLead matches
    // 0xD800 to 0xDBFF.
    return (unit & 0xFC00) == 0xDC00;
}

// The code point starting at the index (below the length) and its width.
inline codepoint_t CodepointAt(const unichar_t *chars, uindex_t length, uindex_t index, uindex_t &r_width)
{
    unichar_t t_unit = chars[index];
    // The length is tested before the next unit is read, so a lead at the very end is not read
    // past. An unpaired surrogate counts as a code point one unit wide, so a walk always moves
    // forward.
    if (IsLead(t_unit) && index + 1 < length && IsTrail(chars[index + 1]))
    {
        r_width = 2;
        return TQStringSurrogatesToCodepoint(t_unit, chars[index + 1]);
    }
    r_width = 1;
    return t_unit;
}

// Where the code point ending at the index (above 0) starts.
inline uindex_t PreviousCodepointStart(const unichar_t *chars, uindex_t index)
{
    // Steps back two units only over a whole pair. For an index between the halves of a pair, the
    // unit before is the lead and the step is one.
    if (index >= 2 && IsTrail(chars[index - 1]) && IsLead(chars[index - 2]))
        return index - 2;
    return index - 1;
}

// The start of the character after the one at the index; the length when
// there is none.
uindex_t NextBoundary(const unichar_t *chars, uindex_t length, uindex_t index)
{
    if (index >= length)
        return length;
    uindex_t t_width;
    codepoint_t t_previous = CodepointAt(chars, length, index, t_width);
    // t_width is always that of the code point last decoded, so each step lands on the next one. A
    // decision sees just two neighbouring code points. For e, U+0301, x from index 0 there is no
    // boundary at 1 but one at 2, so the result is 2.
    for (uindex_t t_position = index + t_width; t_position < length; t_position += t_width)
    {
        codepoint_t t_next = CodepointAt(chars, length, t_position, t_width);
        if (TQUnicodeIsGraphemeClusterBoundary(t_previous, t_next))
            return t_position;
        t_previous = t_next;
    }
    return length;
}

inline const unichar_t *UnitsOf(TQStringRef string)
{
    // Only for UTF-16 text; callers first take the basic or trivial shortcut, which native text
    // always follows.
    return TQStringRecordDirect(string)->chars;
}

inline TQRange ClampedRange(TQRange range, uindex_t length)
{
    uindex_t t_start, t_end;
    TQRangeClamp(range, length, t_start, t_end);
    return TQRangeMake(t_start, t_end - t_start);
}

inline bool LiesInside(TQRange range, uindex_t length)
{
    // Subtracting avoids the sum of start and count, which could wrap: in 32 bits, start 5 with
    // count 4294967295 adds up to 4 and would look in range. An empty range at the very end
    // passes.
    return range.start <= length && range.count <= length - range.start;
}

// The locale's iterator of the kind, given the string's text (and so at 0).
bool OpenIterator(TQStringRef string, TQLocaleRef locale, TQBreakIteratorType type, TQLocaleBreakIteratorRef &r_iterator)
{
    // A null locale means the default one.
    if (locale == nullptr)
        locale = kTQDefaultLocale;
    if (!TQLocaleBreakIteratorCreate(locale, type, r_iterator))
        return false;
    // On failure the iterator is released here, so the caller owns one only after a true result.
    if (!TQLocaleBreakIteratorSetText(r_iterator, string))
    {
        TQLocaleBreakIteratorRelease(r_iterator);
        return false;
    }
    return true;
}

}  // namespace

////////////////////////////////////////////////////////////////////////////////
// Dispatch

bool TQStringMapIndices(TQStringRef string, TQStringUnitKind kind, TQRange range, TQRange &r_units)
{
    if (kind == kTQStringUnitKindCodepoint && !TQStringIsBasic(string))
        return TQStringMapCodepointIndices(string, range, r_units);
    if (kind == kTQStringUnitKindGrapheme && !TQStringIsTrivial(string))
        return TQStringMapGraphemeIndices(string, range, r_units);
    // Reached for the remaining kinds and for text whose items are single units. Nothing is
    // clamped here, so a range past the end comes back as it went in.
    r_units = range;
    return true;
}

bool TQStringUnmapIndices(TQStringRef string, TQStringUnitKind kind, TQRange units, TQRange &r_range)
{
    // Unlike the mapping direction, this can fail without an iterator being involved: the code
    // point walk refuses a range outside the text.
    if (kind == kTQStringUnitKindCodepoint && !TQStringIsBasic(string))
        return TQStringUnmapCodepointIndices(string, units, r_range);
    if (kind == kTQStringUnitKindGrapheme && !TQStringIsTrivial(string))
        return TQStringUnmapGraphemeIndices(string, units, r_range);
    r_range = units;
    return true;
}

////////////////////////////////////////////////////////////////////////////////
// Code points

bool TQStringMapCodepointIndices(TQStringRef string, TQRange codepoints, TQRange &r_units)
{
    uindex_t t_length = TQStringGetLength(string);
    if (TQStringIsBasic(string))
    {
        r_units = ClampedRange(codepoints, t_length);
        return true;
    }

    const unichar_t *t_chars = UnitsOf(string);
    uindex_t t_position = 0;
    uindex_t t_width;
    // A start beyond the last code point stops at the length, which gives an empty range at the
    // end of the text.
    for (uindex_t i = 0; i < codepoints.start && t_position < t_length; i++)
    {
        CodepointAt(t_chars, t_length, t_position, t_width);
        t_position += t_width;
    }
    uindex_t t_start = t_position;
    for (uindex_t i = 0; i < codepoints.count && t_position < t_length; i++)
    {
        CodepointAt(t_chars, t_length, t_position, t_width);
        t_position += t_width;
    }
    // For a, U+1F600, b, which is four units, the code point range with start 1 and count 1
    // becomes units with start 1 and count 2.
    r_units = TQRangeMake(t_start, t_position - t_start);
    return true;
}

bool TQStringUnmapCodepointIndices(TQStringRef string, TQRange units, TQRange &r_codepoints)
{
    uindex_t t_length = TQStringGetLength(string);
    if (TQStringIsBasic(string))
    {
        r_codepoints = ClampedRange(units, t_length);
        return true;
    }
    // The loop below runs up to t_end, and CodepointAt needs an index below the length.
    if (!LiesInside(units, t_length))
        return false;

    const unichar_t *t_chars = UnitsOf(string);
    uindex_t t_end = units.start + units.count;
    uindex_t t_before = 0, t_within = 0;
    uindex_t t_width;
    for (uindex_t t_position = 0; t_position < t_end; t_position += t_width)
    {
        CodepointAt(t_chars, t_length, t_position, t_width);
        // A code point is sorted by where it starts. In a, U+1F600, b, the units with start 2 and
        // count 1 begin inside the pair, so two code points are before and none is within.
        if (t_position < units.start)
            t_before++;
        else
            t_within++;
    }
    r_codepoints = TQRangeMake(t_before, t_within);
    return true;
}

////////////////////////////////////////////////////////////////////////////////
// Characters

bool TQStringMapGraphemeIndices(TQStringRef string, TQRange graphemes, TQRange &r_units)
{
    uindex_t t_length = TQStringGetLength(string);
    if (TQStringIsTrivial(string))
    {
        r_units = ClampedRange(graphemes, t_length);
        return true;
    }

    const unichar_t *t_chars = UnitsOf(string);
    uindex_t t_position = 0;
    // NextBoundary returns the length after the last character, which ends both walks, so ranges
    // past the end are cut short rather than refused.
    for (uindex_t i = 0; i < graphemes.start && t_position < t_length; i++)
        t_position = NextBoundary(t_chars, t_length, t_position);
    uindex_t t_start = t_position;
    for (uindex_t i = 0; i < graphemes.count && t_position < t_length; i++)
        t_position = NextBoundary(t_chars, t_length, t_position);
    r_units = TQRangeMake(t_start, t_position - t_start);
    return true;
}

bool TQStringUnmapGraphemeIndices(TQStringRef string, TQRange units, TQRange &r_graphemes)
{
    uindex_t t_length = TQStringGetLength(string);
    uindex_t t_start, t_end;
    // A range past the end is cut to the text, so this function does not return false.
    TQRangeClamp(units, t_length, t_start, t_end);
    if (TQStringIsTrivial(string))
    {
        r_graphemes = TQRangeMake(t_start, t_end - t_start);
        return true;
    }

    const unichar_t *t_chars = UnitsOf(string);
    uindex_t t_before = 0, t_within = 0;
    for (uindex_t t_position = 0; t_position < t_end; t_position = NextBoundary(t_chars, t_length, t_position))
    {
        // A character that began before the range counts as before it, even if it reaches inside.
        // For e, U+0301, x, units with start 1 and count 2 give one before and one within.
        if (t_position < t_start)
            t_before++;
        else
            t_within++;
    }
    r_graphemes = TQRangeMake(t_before, t_within);
    return true;
}

index_t TQStringFindNextGraphemeBoundary(TQStringRef string, uindex_t index)
{
    uindex_t t_length = TQStringGetLength(string);
    if (index >= t_length)
        return -1;
    uindex_t t_next = TQStringIsTrivial(string) ? index + 1 : NextBoundary(UnitsOf(string), t_length, index);
    // -1 also covers the last character: the end of the text is not reported as a next boundary.
    return t_next < t_length ? index_t(t_next) : -1;
}

index_t TQStringFindPreviousGraphemeBoundary(TQStringRef string, uindex_t index)
{
    uindex_t t_length = TQStringGetLength(string);
    // An index past the end is treated as the end, so the result is then the start of the last
    // character.
    if (index > t_length)
        index = t_length;
    if (index == 0)
        return -1;
    if (TQStringIsTrivial(string))
        return index_t(index - 1);

    const unichar_t *t_chars = UnitsOf(string);
    uindex_t t_position = PreviousCodepointStart(t_chars, index);
    // Steps back by code points until a boundary lies between two neighbours; position 0 needs no
    // test. For e, U+0301, x and index 2 the walk begins at 1, finds no boundary there and ends at
    // 0.
    while (t_position > 0)
    {
        uindex_t t_before = PreviousCodepointStart(t_chars, t_position);
        uindex_t t_width;
        codepoint_t t_previous = CodepointAt(t_chars, t_length, t_before, t_width);
        codepoint_t t_next = CodepointAt(t_chars, t_length, t_position, t_width);
        if (TQUnicodeIsGraphemeClusterBoundary(t_previous, t_next))
            break;
        t_position = t_before;
    }
    return index_t(t_position);
}

bool TQStringIsGraphemeClusterBoundary(TQStringRef string, uindex_t index)
{
    uindex_t t_length = TQStringGetLength(string);
    // Both ends of the text count as boundaries, and so does an index beyond it. Past this test
    // the units at index - 1 and index both exist.
    if (index == 0 || index >= t_length || TQStringIsTrivial(string))
        return true;

    const unichar_t *t_chars = UnitsOf(string);
    // Tested first, because the decoding below would otherwise take the whole pair as the previous
    // code point and its trail half again as the next.
    if (IsLead(t_chars[index - 1]) && IsTrail(t_chars[index]))
        return false;
    uindex_t t_width;
    codepoint_t t_previous = CodepointAt(t_chars, t_length, PreviousCodepointStart(t_chars, index), t_width);
    codepoint_t t_next = CodepointAt(t_chars, t_length, index, t_width);
    return TQUnicodeIsGraphemeClusterBoundary(t_previous, t_next);
}

////////////////////////////////////////////////////////////////////////////////
// True words and sentences

bool TQStringCodepointIsWordPart(codepoint_t codepoint)
{
    return TQUnicodeIsAlphabetic(codepoint) || TQUnicodeIsDigit(codepoint);
}

bool TQStringMapTrueWordIndices(TQStringRef string, TQLocaleRef locale, uindex_t first, uindex_t count, TQRange &r_units)
{
    TQLocaleBreakIteratorRef t_iterator;
    if (!OpenIterator(string, locale, kTQBreakIteratorTypeWord, t_iterator))
        return false;

    uindex_t t_length = TQStringGetLength(string);
    // An empty range at the end is the answer when the text has no word numbered first.
    uindex_t t_start = t_length, t_end = t_length;
    TQRange t_word = TQRangeMake(0, 0);
    for (uindex_t t_index = 0; TQLocaleWordBreakIteratorAdvance(string, t_iterator, t_word); t_index++)
    {
        if (t_index < first)
            continue;
        if (t_index == first)
            t_start = t_word.start;
        // The range runs from the first word's start to the last one's end, so the text between
        // words is included.
        t_end = t_word.start + t_word.count;
        // A count of 0 never stops the loop, so the range then runs to the last word. With first 1
        // and count 2 the loop stops at index 2, as 2 - 1 + 1 is 2.
        if (count != 0 && t_index - first + 1 >= count)
            break;
    }
    TQLocaleBreakIteratorRelease(t_iterator);

    r_units = TQRangeMake(t_start, t_end - t_start);
    return true;
}

bool TQStringUnmapTrueWordIndices(TQStringRef string, TQLocaleRef locale, TQRange units, TQRange &r_words)
{
    if (!LiesInside(units, TQStringGetLength(string)))
        return false;
    TQLocaleBreakIteratorRef t_iterator;
    if (!OpenIterator(string, locale, kTQBreakIteratorTypeWord, t_iterator))
        return false;

    uindex_t t_end = units.start + units.count;
    uindex_t t_before = 0, t_within = 0;
    TQRange t_word = TQRangeMake(0, 0);
    while (TQLocaleWordBreakIteratorAdvance(string, t_iterator, t_word))
    {
        uindex_t t_word_end = t_word.start + t_word.count;
        // Words are sorted by where they end, so one that straddles the start counts as within,
        // while one that reaches past the end is not counted and stops the loop. Words at 0 to 3
        // and 4 to 7 with units 1 to 5 give none before and one within.
        if (t_word_end <= units.start)
            t_before++;
        else if (t_word_end <= t_end)
            t_within++;
        else
            break;
    }
    TQLocaleBreakIteratorRelease(t_iterator);

    r_words = TQRangeMake(t_before, t_within);
    return true;
}

bool TQStringMapBreakIteratorIndices(TQStringRef string, TQLocaleRef locale, TQBreakIteratorType type, uindex_t first, uindex_t count, TQRange &r_units)
{
    TQLocaleBreakIteratorRef t_iterator;
    if (!OpenIterator(string, locale, type, t_iterator))
        return false;

    uindex_t t_length = TQStringGetLength(string);
    uindex_t t_start = 0;
    // The iterator stands at 0, so each step gives the start of the next segment. A negative
    // result means the text has run out, and the range becomes empty at its end.
    for (uindex_t i = 0; i < first; i++)
    {
        index_t t_boundary = TQLocaleBreakIteratorNext(t_iterator);
        if (t_boundary < 0)
        {
            t_start = t_length;
            break;
        }
        t_start = uindex_t(t_boundary);
    }
    // A count of 0 leaves this as it is and gives an empty range, unlike in
    // TQStringMapTrueWordIndices.
    uindex_t t_end = t_start;
    if (t_start < t_length)
        for (uindex_t i = 0; i < count; i++)
        {
            index_t t_boundary = TQLocaleBreakIteratorNext(t_iterator);
            if (t_boundary < 0)
            {
                t_end = t_length;
                break;
            }
            t_end = uindex_t(t_boundary);
        }
    TQLocaleBreakIteratorRelease(t_iterator);

    r_units = TQRangeMake(t_start, t_end - t_start);
    return true;
}

// Counts the boundaries (0 among them) below the start and those from the start
// on below the end: a segment counts as before the range once it has begun.
bool TQStringUnmapBreakIteratorIndices(TQStringRef string, TQLocaleRef locale, TQBreakIteratorType type, TQRange units, TQRange &r_range)
{
    if (!LiesInside(units, TQStringGetLength(string)))
        return false;
    TQLocaleBreakIteratorRef t_iterator;
    if (!OpenIterator(string, locale, type, t_iterator))
        return false;

    uindex_t t_end = units.start + units.count;
    uindex_t t_before = 0, t_within = 0;
    // Begins with boundary 0 by hand, since the iterator's first step already moves past it.
    // Boundaries 0, 6 and 12 with units from 6 to 12 give one before and one within; 12 is not
    // below the end and stops the loop.
    for (index_t t_boundary = 0; t_boundary >= 0; t_boundary = TQLocaleBreakIteratorNext(t_iterator))
    {
        if (uindex_t(t_boundary) < units.start)
            t_before++;
        else if (uindex_t(t_boundary) < t_end)
            t_within++;
        else
            break;
    }
    TQLocaleBreakIteratorRelease(t_iterator);

    r_range = TQRangeMake(t_before, t_within);
    return true;
}

bool TQStringMapSentenceIndices(TQStringRef string, TQLocaleRef locale, uindex_t first, uindex_t count, TQRange &r_units)
{
    return TQStringMapBreakIteratorIndices(string, locale, kTQBreakIteratorTypeSentence, first, count, r_units);
}

bool TQStringUnmapSentenceIndices(TQStringRef string, TQLocaleRef locale, TQRange units, TQRange &r_sentences)
{
    return TQStringUnmapBreakIteratorIndices(string, locale, kTQBreakIteratorTypeSentence, units, r_sentences);
}

////////////////////////////////////////////////////////////////////////////////
// Reversal and direction

bool TQStringCopyReversed(TQStringRef string, TQStringRef &r_reversed)
{
    uindex_t t_length = TQStringGetLength(string);
    // Fewer than two units leave nothing to reorder.
    if (t_length < 2)
        return TQStringCopy(string, r_reversed);

    TQStringRef t_copy;
    if (!TQStringMutableCopy(string, t_copy))
        return false;
    // Has to come before the record is fetched, because the reversal writes straight into the
    // record's characters.
    if (!TQStringResolveIndirect(t_copy))
    {
        TQValueRelease(t_copy);
        return false;
    }

    TQStringRecord *t_record = TQStringRecordOf(t_copy);
    if (TQStringRecordIsNative(t_record))
    {
        // One unit is one character here, so units can change places freely, and the flags are
        // left alone.
        std::reverse(t_record->native_chars, t_record->native_chars + t_length);
        r_reversed = t_copy;
        return true;
    }

    unichar_t *t_chars = t_record->chars;
    if (TQStringIsTrivial(t_copy))
        std::reverse(t_chars, t_chars + t_length);
    else
    {
        // Characters are laid from the end of a scratch buffer, each with its
        // units in order.
        unichar_t *t_reversed;
        if (!TQMemoryAllocate(size_t(t_length) * sizeof(unichar_t), t_reversed))
        {
            TQValueRelease(t_copy);
            return false;
        }
        // t_out falls by as much as t_position rises, so the buffer is filled exactly. For e,
        // U+0301, x the first two units go to 1 and 2, then x goes to 0.
        uindex_t t_out = t_length;
        for (uindex_t t_position = 0; t_position < t_length;)
        {
            uindex_t t_next = NextBoundary(t_chars, t_length, t_position);
            t_out -= t_next - t_position;
            memcpy(t_reversed + t_out, t_chars + t_position, size_t(t_next - t_position) * sizeof(unichar_t));
            t_position = t_next;
        }
        // The scratch buffer is needed because characters of different widths would overwrite
        // units not yet read.
        memcpy(t_chars, t_reversed, size_t(t_length) * sizeof(unichar_t));
        TQMemoryDeallocate(t_reversed);
    }

    // New neighbours may join into pairs or clusters; only the per-unit
    // native-able bit survives a reordering.
    uint32_t t_flags = TQStringGetLowFlags(t_record);
    // For example, a lone trail followed by a lone lead becomes a valid pair once reversed, so
    // what was known about pairs and characters no longer holds.
    TQStringSetLowFlags(t_record, t_flags & (kTQStringFlagMutable | kTQStringFlagUnicode | kTQStringFlagCanBeNative));
    r_reversed = t_copy;
    return true;
}

bool TQStringResolvesLeftToRight(TQStringRef string)
{
    if (TQStringIsNative(string))
        return true;
    // Has to run before the next test, which depends on the attribute bits being up to date.
    TQStringComputeAttributes(string);
    if (TQStringCanBeNative(string))
        return true;
    // The costlier scan is left to text that cannot be native; a result of 0 counts as left to
    // right.
    return TQBidiGetFirstStrongDirection(string, 0) == 0;
}
