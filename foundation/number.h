// Numbers: a 32-bit signed integer or a double.
#pragma once

#include "foundation/string.h"

extern TQNumberRef kTQZero;
extern TQNumberRef kTQOne;
extern TQNumberRef kTQMinusOne;

bool TQNumberCreateWithInteger(int32_t value, TQNumberRef &r_number);
bool TQNumberCreateWithReal(double value, TQNumberRef &r_number);
bool TQNumberCreateWithUnsignedInteger(uint32_t value, TQNumberRef &r_number);
bool TQNumberIsInteger(TQNumberRef number);
bool TQNumberIsReal(TQNumberRef number);
double TQNumberFetchAsReal(TQNumberRef number);
int32_t TQNumberFetchAsInteger(TQNumberRef number);
uint32_t TQNumberFetchAsUnsignedInteger(TQNumberRef number);
bool TQNumberStrictFetchAsIndex(TQNumberRef number, index_t &r_index);
int32_t TQNumberCompareTo(TQNumberRef number, TQNumberRef other);

bool TQNumberParse(TQStringRef string, TQNumberRef &r_number);
bool TQNumberParseInteger(TQStringRef string, TQNumberRef &r_number);
bool TQNumberParseOffset(TQStringRef string, uindex_t start, uindex_t count, TQNumberRef &r_number);
bool TQNumberParseOffsetPartial(TQStringRef string, uindex_t start, uindex_t &r_consumed, TQNumberRef &r_number);
bool TQNumberParseUnicodeChars(const unichar_t *chars, uindex_t count, TQNumberRef &r_number);
