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
// "00" to "99".
extern const char kTQDigitPairs[201];

// The decimal digits of the value (1 to 10 of them) at the buffer, without a
// terminator; their number. Inline: number text is made in the hot paths of
// joins and keys.
inline uindex_t TQUInt32ToDecimal(uint32_t value, char *r_buffer)
{
    // Counted first, so the digits go straight to their places, two at a time.
    uindex_t t_count = value < 100000 ? (value < 100 ? (value < 10 ? 1 : 2) : value < 1000 ? 3 : value < 10000 ? 4 : 5)
                                      : value < 10000000 ? (value < 1000000 ? 6 : 7)
                                      : value < 100000000 ? 8 : value < 1000000000 ? 9 : 10;
    char *t_out = r_buffer + t_count;
    while (value >= 100)
    {
        uint32_t t_rest = value / 100;
        const char *t_pair = kTQDigitPairs + 2 * (value - t_rest * 100);
        *--t_out = t_pair[1];
        *--t_out = t_pair[0];
        value = t_rest;
    }
    if (value >= 10)
    {
        *--t_out = kTQDigitPairs[2 * value + 1];
        *--t_out = kTQDigitPairs[2 * value];
    }
    else
        *--t_out = char('0' + value);
    return t_count;
}
// A new immutable string of that text.
[[nodiscard]] bool TQStringCreateWithInteger(int64_t value, TQStringRef &r_string);
