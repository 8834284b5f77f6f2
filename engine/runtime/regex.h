// Regular expressions: PCRE's 16-bit matcher run over UTF-16 code units (not
// in its UTF-16 mode: a character outside the Basic Multilingual Plane is two
// units to a pattern), behind a process-wide cache of compiled patterns keyed
// by the pattern value itself. Main thread only.
#pragma once

#include "foundation/string.h"

#include <cstdint>

constexpr uindex_t kTQRegexCacheSize = 20;
// Range 0 is the whole match, range n the n-th group.
constexpr uindex_t kTQRegexRangeCount = 50;

// A compiled pattern held by the cache and by every match record made for it.
struct TQRegexCacheEntry;

// Offsets in code units counted from the start index given to the match;
// (-1, -1) for a range that took no part.
struct TQRegexRange
{
    int32_t start;
    int32_t end;
};

// Made by TQRegexCompile, freed by its caller with TQRegexFree. It keeps its
// compiled pattern alive even after the cache lets go of it.
struct TQRegex
{
    TQRegexCacheEntry *entry;
    TQRegexRange matches[kTQRegexRangeCount];
};

// Null when the pattern does not compile (the last error text tells why) or
// when memory runs out (the out-of-memory error is pending). A pattern value
// compiled before with the same flag is not compiled again.
[[nodiscard]] TQRegex *TQRegexCompile(TQStringRef pattern, bool case_sensitive);
void TQRegexFree(TQRegex *regex);

// Whether the pattern matches within the length units of the subject from the
// start index on ("^" anchors at the start index); fills the ranges on success.
// The start and length are clamped to the subject. A match that backtracks
// past a bounded number of steps, or deeper than the stack allows, fails with
// an error text (not as "no match").
[[nodiscard]] bool TQRegexMatch(TQRegex *regex, TQStringRef subject, uindex_t start, uindex_t length);
// The same over units the caller holds, the subject being exactly those count
// units; offsets count from units. A caller matching again and again over one
// text converts it once and passes the rest of it each time.
[[nodiscard]] bool TQRegexMatchUnits(TQRegex *regex, const unichar_t *units, uindex_t count);

// The text of the last compile or match failure (empty when there was none),
// retained for the caller.
void TQRegexLastError(TQStringRef &r_error);

// Frees every cached pattern; engine initialisation and close call it.
void TQRegexCacheReset();

// The number of capturing groups of a record's pattern.
int32_t TQRegexGetCaptureCount(const TQRegex *regex);

// The pattern held in a cache slot (not retained), or null for an empty slot.
TQStringRef TQRegexCacheGetSlotPattern(uindex_t slot);
