// Bidirectional embedding levels: one level per UTF-16 unit, even for
// left-to-right and odd for right-to-left, by the engine's own resolver (the
// bidi classes come from the Unicode layer). Levels only: callers reorder.
#pragma once

#include "foundation/string.h"

// Bidi classes by their ICU numbers.
enum TQBidiClass : uint8_t
{
    kTQBidiClassL = 0,
    kTQBidiClassR = 1,
    kTQBidiClassEN = 2,
    kTQBidiClassES = 3,
    kTQBidiClassET = 4,
    kTQBidiClassAN = 5,
    kTQBidiClassCS = 6,
    kTQBidiClassB = 7,
    kTQBidiClassS = 8,
    kTQBidiClassWS = 9,
    kTQBidiClassON = 10,
    kTQBidiClassLRE = 11,
    kTQBidiClassLRO = 12,
    kTQBidiClassAL = 13,
    kTQBidiClassRLE = 14,
    kTQBidiClassRLO = 15,
    kTQBidiClassPDF = 16,
    kTQBidiClassNSM = 17,
    kTQBidiClassBN = 18,
    kTQBidiClassFSI = 19,
    kTQBidiClassLRI = 20,
    kTQBidiClassRLI = 21,
    kTQBidiClassPDI = 22,
};

// 0 (left to right) or 1 (right to left): the first strong code point at or
// after the index that lies outside isolates; 0 when there is none.
uint8_t TQBidiGetFirstStrongDirection(TQStringRef string, uindex_t index);

// A new array of one level per unit of the string (free it with
// TQMemoryFreeArray; null for the empty string), r_count being the string's
// length. The base level is 0 or 1; any other value (-1 by custom) takes it
// from the text's first strong direction. The whole string is one paragraph.
// Fails only when memory runs out.
[[nodiscard]] bool TQBidiResolveLevels(TQStringRef string, int32_t base_level, uint8_t *&r_levels, uindex_t &r_count);
