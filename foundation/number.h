// Numbers: a 32-bit signed integer or a double.
#pragma once

#include "foundation/string.h"

extern TQNumberRef kTQZero;
extern TQNumberRef kTQOne;
extern TQNumberRef kTQMinusOne;

[[nodiscard]] bool TQNumberCreateWithInteger(int32_t value, TQNumberRef &r_number);
[[nodiscard]] bool TQNumberCreateWithReal(double value, TQNumberRef &r_number);
[[nodiscard]] bool TQNumberCreateWithUnsignedInteger(uint32_t value, TQNumberRef &r_number);
// The slot's number made to hold the real: in place when the slot holds the
// only reference to a number nobody interned, else a new number replaces it
// (the old one released). False, the slot unchanged, when out of memory.
[[nodiscard]] bool TQNumberReuseWithReal(TQNumberRef &x_number, double value);
[[nodiscard]] bool TQNumberIsInteger(TQNumberRef number);
[[nodiscard]] bool TQNumberIsReal(TQNumberRef number);
double TQNumberFetchAsReal(TQNumberRef number);
int32_t TQNumberFetchAsInteger(TQNumberRef number);
uint32_t TQNumberFetchAsUnsignedInteger(TQNumberRef number);
[[nodiscard]] bool TQNumberStrictFetchAsIndex(TQNumberRef number, index_t &r_index);
int32_t TQNumberCompareTo(TQNumberRef number, TQNumberRef other);

[[nodiscard]] bool TQNumberParse(TQStringRef string, TQNumberRef &r_number);
[[nodiscard]] bool TQNumberParseInteger(TQStringRef string, TQNumberRef &r_number);
[[nodiscard]] bool TQNumberParseOffset(TQStringRef string, uindex_t start, uindex_t count, TQNumberRef &r_number);
[[nodiscard]] bool TQNumberParseOffsetPartial(TQStringRef string, uindex_t start, uindex_t &r_consumed, TQNumberRef &r_number);
[[nodiscard]] bool TQNumberParseUnicodeChars(const unichar_t *chars, uindex_t count, TQNumberRef &r_number);
