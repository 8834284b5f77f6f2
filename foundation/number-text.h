// Deciding whether text is a number or a boolean. Strict: the whole text must
// be the number, apart from white space around it. Decimal point "." in every
// locale. Text that is not a number gives false with no pending error and
// leaves the out value untouched.
#pragma once

#include "foundation/string.h"

// Integer reading of native characters: white space, an optional sign, then
// "0x" and hexadecimal digits (wrapping), octal digits after a leading "0"
// when convert_octals is set, or decimal digits (values that might not fit
// in 32 bits are refused); "." and zeros only may follow. True when a number
// was read; r_remaining counts the characters after it and its trailing
// white space.
[[nodiscard]] bool TQTypeConvertNativeCharsToInteger(const char_t *chars, uindex_t count, bool convert_octals, int32_t &r_value,
                                       uindex_t &r_remaining);

// The integer reading when nothing follows it, otherwise the C library's
// reading of reals (exponents, hexadecimal fractions, "inf", "nan").
[[nodiscard]] bool TQTypeConvertNativeCharsToReal(const char_t *chars, uindex_t count, bool convert_octals, double &r_real);

// The string conversions need text that can be native; an allocation
// failure returns false with the out-of-memory error pending.
[[nodiscard]] bool TQTypeConvertStringToLongInteger(TQStringRef string, int32_t &r_integer);
[[nodiscard]] bool TQTypeConvertStringToReal(TQStringRef string, double &r_real, bool convert_octals);
// The data's bytes read as native characters.
[[nodiscard]] bool TQTypeConvertDataToReal(TQDataRef data, double &r_real, bool convert_octals);

// "true" or "false", ignoring case and normalisation.
[[nodiscard]] bool TQTypeConvertStringToBool(TQStringRef string, bool &r_bool);

// An optional "-", then "0" alone or ASCII digits not starting with "0".
[[nodiscard]] bool TQStringIsInteger(TQStringRef string);

// The decimal text of the integer ("-" before a negative one), as printf's
// "%lld" writes it, in the buffer without a terminator; its length.
uindex_t TQIntegerToDecimal(int64_t value, char (&r_buffer)[20]);
// A new immutable string of that text.
[[nodiscard]] bool TQStringCreateWithInteger(int64_t value, TQStringRef &r_string);
