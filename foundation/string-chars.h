// Characters, code points, words and sentences: mapping ranges of these text
// units to code-unit ranges and back, grapheme-cluster boundaries, reversal by
// characters and the reading direction of a string.
#pragma once

#include "foundation/string.h"
#include "foundation/locale.h"

// The unit a mapped range counts; any value other than 1 and 2 means code units.
enum TQStringUnitKind : uint32_t
{
    kTQStringUnitKindCodeunit = 0,
    kTQStringUnitKindCodepoint = 1,
    kTQStringUnitKindGrapheme = 2,
};

// Dispatch by the kind. Code units (and characters of a trivial string, code
// points of a basic one) come back unchanged, not clamped.
[[nodiscard]] bool TQStringMapIndices(TQStringRef string, TQStringUnitKind kind, TQRange range, TQRange &r_units);
[[nodiscard]] bool TQStringUnmapIndices(TQStringRef string, TQStringUnitKind kind, TQRange units, TQRange &r_range);

// Code points: a valid surrogate pair is one code point. The unmap form fails
// when a range of a non-basic string reaches beyond it.
[[nodiscard]] bool TQStringMapCodepointIndices(TQStringRef string, TQRange codepoints, TQRange &r_units);
[[nodiscard]] bool TQStringUnmapCodepointIndices(TQStringRef string, TQRange units, TQRange &r_codepoints);

// Characters (grapheme clusters) by the Unicode layer's own boundary rule.
[[nodiscard]] bool TQStringMapGraphemeIndices(TQStringRef string, TQRange graphemes, TQRange &r_units);
[[nodiscard]] bool TQStringUnmapGraphemeIndices(TQStringRef string, TQRange units, TQRange &r_graphemes);

// True words: the locale's word segments that hold a letter or a decimal digit.
// A count of 0 extends the mapped range to the last true word. The unmap form
// fails when the range reaches beyond the string. A null locale means
// kTQDefaultLocale (in these and the forms below).
[[nodiscard]] bool TQStringMapTrueWordIndices(TQStringRef string, TQLocaleRef locale, uindex_t first, uindex_t count, TQRange &r_units);
[[nodiscard]] bool TQStringUnmapTrueWordIndices(TQStringRef string, TQLocaleRef locale, TQRange units, TQRange &r_words);

// Sentences: the segments of the locale's sentence break iterator.
[[nodiscard]] bool TQStringMapSentenceIndices(TQStringRef string, TQLocaleRef locale, uindex_t first, uindex_t count, TQRange &r_units);
[[nodiscard]] bool TQStringUnmapSentenceIndices(TQStringRef string, TQLocaleRef locale, TQRange units, TQRange &r_sentences);

// The segments of any break iterator kind of the locale, counted as sentences are.
[[nodiscard]] bool TQStringMapBreakIteratorIndices(TQStringRef string, TQLocaleRef locale, TQBreakIteratorType type, uindex_t first, uindex_t count, TQRange &r_units);
[[nodiscard]] bool TQStringUnmapBreakIteratorIndices(TQStringRef string, TQLocaleRef locale, TQBreakIteratorType type, TQRange units, TQRange &r_range);

// Alphabetic, or a decimal digit.
[[nodiscard]] bool TQStringCodepointIsWordPart(codepoint_t codepoint);

// Where the character after the one at the index starts; -1 when that is the
// end or beyond.
index_t TQStringFindNextGraphemeBoundary(TQStringRef string, uindex_t index);
// Where the character before the index starts; -1 at 0.
index_t TQStringFindPreviousGraphemeBoundary(TQStringRef string, uindex_t index);
[[nodiscard]] bool TQStringIsGraphemeClusterBoundary(TQStringRef string, uindex_t index);

// The characters in reverse order, each kept intact; the result is mutable
// (strings shorter than two units are copied as they are).
[[nodiscard]] bool TQStringCopyReversed(TQStringRef string, TQStringRef &r_reversed);

// Native-able text, or text whose first strong direction is left to right.
[[nodiscard]] bool TQStringResolvesLeftToRight(TQStringRef string);
