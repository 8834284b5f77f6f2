// UTF-8 and UTF-16 buffers measured in bytes, as C interfaces hand them over,
// and small tests on values that every layer above shares.
#pragma once

#include "foundation/value.h"

// ---- Unicode buffers ----

// UTF-8 bytes into UTF-16 units; capacity and result count bytes (twice the
// units).
// With a null buffer or a capacity of 0 it only measures. Malformed input is
// never an error: a byte that does not start a whole sequence is skipped
// alone, and a sequence beyond U+10FFFF gives nothing. Decoding stops before
// the first unit (or pair) that would not fit.
uindex_t TQUTF8DecodeToUTF16(const uint8_t *bytes, uindex_t byte_count, unichar_t *r_units, uindex_t capacity);
// UTF-16 units into UTF-8 bytes; capacity and result count bytes. A valid
// surrogate pair becomes one four-byte sequence; any other unit, an unpaired
// surrogate included, one to three bytes by its value. With a null buffer or
// a capacity of 0 it only measures; otherwise encoding stops before the first
// sequence that would not fit.
uindex_t TQUTF16EncodeToUTF8(const unichar_t *units, uindex_t unit_count, uint8_t *r_bytes, uindex_t capacity);

// ---- Lists and values ----

// Appends "%d" of the integer as one element.
[[nodiscard]] bool TQListAppendInteger(TQListRef list, int32_t value);
// The script language's empty: null, the empty name, and an empty array,
// string, name, data or string list.
[[nodiscard]] bool TQValueIsEmpty(TQValueRef value);
// True when the keys are exactly 1 ... count (decimal, no leading zero);
// false for an empty array.
[[nodiscard]] bool TQArrayIsSequence(TQArrayRef array);
// True when the keys are count consecutive integers, the smallest of which is
// r_start ("-1", " 2" and "+3" count; "01" does not); false for an empty array.
[[nodiscard]] bool TQArraySequenceStart(TQArrayRef array, int64_t &r_start);
