// The engine's own number scanners over native text, the "numberformat"
// formatter of reals, booleans as text and a few numeric conversions.
//
// Integer grammar shared by every scanner: leading white space (codes 9-13,
// 32 and 160), one optional sign, then "0x" and wrapping hexadecimal digits,
// or decimal digits under an overflow guard stricter than 32 bits (at most
// 2147483640). A "." may start a fraction, read under one of two rules:
// zeros only ("12.000" is 12, "12.5" is no number) or rounded (the first
// fraction digit above 4 rounds the magnitude up, away from zero). The decimal
// point is always ".".
//
// String forms read a native copy of the string up to its first NUL (the
// counted form reads all of it). On failure the outputs hold nothing
// meaningful.
#pragma once

#include "engine/runtime/c-text.h"
#include "foundation/string.h"

#include <cstdint>

// The number format an execution context formats reals with.
struct TQNumberFormat
{
    uint16_t width;
    uint16_t max_decimals;
    uint16_t min_decimals;
};

// One number and nothing but white space after it; fractions zeros only.
[[nodiscard]] bool TQStringToInteger(TQStringRef string, int32_t &r_value);
[[nodiscard]] bool TQStringToUnsignedInteger(TQStringRef string, uint32_t &r_value);
[[nodiscard]] bool TQCharSpanToSignedInteger(const TQCharSpan &span, int32_t &r_value);
[[nodiscard]] bool TQCharSpanToInteger(const TQCharSpan &span, uint32_t &r_value);
// Reads every character of the string; after the number comes nothing, or
// white space and then anything.
[[nodiscard]] bool TQStringToIntegerCounted(TQStringRef string, int32_t &r_value);
// Fractions rounded; the low 16 bits of the 32-bit value, unchecked.
[[nodiscard]] bool TQStringToInt16(TQStringRef string, int16_t &r_value);
[[nodiscard]] bool TQStringToUInt16(TQStringRef string, uint16_t &r_value);

// Items separated by "," or white space, fractions rounded: "10,20",
// "10 20"; rectangles as left, top, right, bottom.
[[nodiscard]] bool TQStringToPointCoordinates(TQStringRef string, int16_t &r_x, int16_t &r_y);
[[nodiscard]] bool TQStringToIntegerPair(TQStringRef string, int32_t &r_first, int32_t &r_second);
[[nodiscard]] bool TQStringToRectangleCoordinates(TQStringRef string, int16_t &r_left, int16_t &r_top, int16_t &r_right,
                                    int16_t &r_bottom);
[[nodiscard]] bool TQStringToRectangleCoordinates32(TQStringRef string, int32_t &r_left, int32_t &r_top, int32_t &r_right,
                                      int32_t &r_bottom);

// The integer grammar when it covers the text, otherwise the C library's
// strtod (exponents, "inf", "nan", hexadecimal forms) with white space only
// after it.
[[nodiscard]] bool TQStringToReal(TQStringRef string, double &r_value);

// Exactly "true" or "false", ignoring Latin-1 case.
[[nodiscard]] bool TQStringToBoolean(TQStringRef string, bool &r_value);
[[nodiscard]] bool TQCharSpanToBoolean(const TQCharSpan &span, bool &r_value);

// Cursor scanners: the span is what is left to read and moves past what each
// call consumed, so consecutive calls read consecutive items. After a number,
// one delimiter (0 for none) is consumed, directly or after white space, and
// the white space after it skipped; when white space is followed by something
// else the number still counts and the cursor stops there.
int32_t TQNumberScanWithDelimiter(TQCharSpan &x_cursor, char delimiter, bool &r_found, bool rounded);
// "," as the delimiter, fractions rounded.
int32_t TQNumberScanCoordinate(TQCharSpan &x_cursor, bool &r_found);
// The integer grammar with zeros-only fractions first, otherwise strtod.
double TQNumberScanReal(TQCharSpan &x_cursor, char delimiter, bool &r_found);

// The real as text by "%0*.*f" (width and max_decimals), then trailing zeros
// beyond min_decimals dropped (and a bare point with them); tiny negatives and
// negative zeros print without their "-". The string caches the exact value.
[[nodiscard]] bool TQRealFormat(double value, uint16_t width, uint16_t max_decimals, uint16_t min_decimals,
                  TQStringRef &r_string);
[[nodiscard]] inline bool TQRealFormat(double value, const TQNumberFormat &format, TQStringRef &r_string)
{
    return TQRealFormat(value, format.width, format.max_decimals, format.min_decimals, r_string);
}
// The same text into the buffer, without a string: its length, the text
// starting at buffer + r_start; -1 when it does not fit (or fails).
int TQRealFormatChars(double value, uint16_t width, uint16_t max_decimals, uint16_t min_decimals, char *buffer,
                      size_t size, size_t &r_start);

// The "numberformat" pattern: '0.00##' is width 6, at least 2 and at most 4
// decimals; a pattern without decimals is zeros only, "000" being width 3.
[[nodiscard]] bool TQNumberFormatParse(TQStringRef pattern, uint16_t &r_width, uint16_t &r_max_decimals,
                         uint16_t &r_min_decimals);
[[nodiscard]] bool TQNumberFormatMake(uint16_t width, uint16_t max_decimals, uint16_t min_decimals, TQStringRef &r_pattern);

// A 16-bit colour channel as 0 to 1, and back: value * 65535 truncated
// toward zero (values outside 0 to 1 give integers outside the channel).
double TQChannelToReal(uint16_t channel);
int32_t TQRealToChannel(double value);
// Wraps a value into 1..|modulus| (negative values into -|modulus|..-1).
double TQRealWrap(double value, double modulus);
// The big-endian 80-bit IEEE extended format (AIFF sample rates).
double TQExtended80ToReal(const uint8_t bytes[10]);
