// Reads outside text with the engine's own number scanners and as a
// "numberformat" pattern, and formats reals with what the pattern gives.
// Every scanner shares one integer grammar, so their readings of the same
// text must agree: each string form with its span form, the 16-bit forms
// with the low bits of the 32-bit ones, integers with reals; the cursor
// scanners always move forward; a pattern made from a parsed pattern parses
// back to the same decimals; a formatted real reads back near its value.
#include "engine/runtime/c-text.h"
#include "engine/runtime/number-format.h"
#include "foundation/string-encoding.h"
#include "fuzz/fuzz-support.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

using fuzz::Check;

void CheckIntegers(TQStringRef text, const char *chars, uint32_t length, bool has_nul)
{
    int32_t t_integer = 0;
    bool t_is_integer = TQStringToInteger(text, t_integer);
    uint32_t t_unsigned = 0;
    bool t_is_unsigned = TQStringToUnsignedInteger(text, t_unsigned);
    Check(t_is_integer == t_is_unsigned && (!t_is_integer || uint32_t(t_integer) == t_unsigned),
          "signed and unsigned readings differ");

    int16_t t_short = 0;
    uint16_t t_ushort = 0;
    bool t_is_short = TQStringToInt16(text, t_short);
    bool t_is_ushort = TQStringToUInt16(text, t_ushort);
    Check(t_is_short == t_is_ushort && (!t_is_short || uint16_t(t_short) == t_ushort),
          "16-bit readings differ");
    // Zero fractions pass the rounded rule unchanged.
    if (t_is_integer)
        Check(t_is_short && t_ushort == uint16_t(uint32_t(t_integer)), "16-bit reading is not the low bits");

    double t_real = 0;
    bool t_is_real = TQStringToReal(text, t_real);
    if (t_is_integer)
        Check(t_is_real && t_real == double(t_integer), "integer not read as the same real");

    int32_t t_counted = 0;
    bool t_is_counted = TQStringToIntegerCounted(text, t_counted);
    if (has_nul)
        return;
    // Without a NUL the string forms read what the span forms read.
    TQCharSpan t_span = {chars, length};
    int32_t t_span_integer = 0;
    uint32_t t_span_unsigned = 0;
    Check(TQCharSpanToSignedInteger(t_span, t_span_integer) == t_is_integer &&
              (!t_is_integer || t_span_integer == t_integer),
          "span and string read differently");
    Check(TQCharSpanToInteger(t_span, t_span_unsigned) == t_is_integer &&
              (!t_is_integer || t_span_unsigned == t_unsigned),
          "unsigned span and string read differently");
    if (t_is_integer)
        Check(t_is_counted && t_counted == t_integer, "counted reading differs");

    bool t_bool = false;
    bool t_is_bool = TQStringToBoolean(text, t_bool);
    bool t_span_bool = false;
    Check(TQCharSpanToBoolean(t_span, t_span_bool) == t_is_bool && (!t_is_bool || t_span_bool == t_bool),
          "boolean span and string read differently");
    bool t_true = length == 4 && strncasecmp(chars, "true", 4) == 0;
    bool t_false = length == 5 && strncasecmp(chars, "false", 5) == 0;
    Check(t_is_bool == (t_true || t_false) && (!t_is_bool || t_bool == t_true), "boolean differs from its rule");
}

void CheckCoordinates(TQStringRef text)
{
    int16_t t_x = 0, t_y = 0;
    int32_t t_first = 0, t_second = 0;
    bool t_point = TQStringToPointCoordinates(text, t_x, t_y);
    bool t_pair = TQStringToIntegerPair(text, t_first, t_second);
    Check(t_point == t_pair && (!t_point || (uint16_t(t_x) == uint16_t(uint32_t(t_first)) &&
                                              uint16_t(t_y) == uint16_t(uint32_t(t_second)))),
          "point and pair read differently");

    int16_t t_rect[4] = {};
    int32_t t_rect32[4] = {};
    bool t_is_rect = TQStringToRectangleCoordinates(text, t_rect[0], t_rect[1], t_rect[2], t_rect[3]);
    bool t_is_rect32 = TQStringToRectangleCoordinates32(text, t_rect32[0], t_rect32[1], t_rect32[2], t_rect32[3]);
    Check(t_is_rect == t_is_rect32, "rectangle forms disagree");
    for (int i = 0; t_is_rect && i < 4; i++)
        Check(uint16_t(t_rect[i]) == uint16_t(uint32_t(t_rect32[i])), "rectangle forms read differently");
}

// Reads items until none is found; every found item moves the cursor on.
void CheckScanners(const char *chars, uint32_t length, char delimiter)
{
    for (int t_kind = 0; t_kind < 4; t_kind++)
    {
        TQCharSpan t_cursor = {chars, length};
        for (uint32_t t_items = 0; t_items <= length + 1; t_items++)
        {
            TQCharSpan t_before = t_cursor;
            bool t_found = false;
            if (t_kind == 0)
                TQNumberScanCoordinate(t_cursor, t_found);
            else if (t_kind == 1)
                TQNumberScanWithDelimiter(t_cursor, delimiter, t_found, true);
            else if (t_kind == 2)
                TQNumberScanWithDelimiter(t_cursor, delimiter, t_found, false);
            else
                TQNumberScanReal(t_cursor, delimiter, t_found);
            uint32_t t_consumed = t_before.length - t_cursor.length;
            Check(t_cursor.length <= t_before.length && t_cursor.chars == t_before.chars + t_consumed,
                  "cursor moved outside the text");
            if (!t_found || t_cursor.length == 0)
                break;
            Check(t_cursor.length < t_before.length, "an item was found without moving on");
        }
    }
}

void CheckPattern(TQStringRef pattern)
{
    uint16_t t_width = 0, t_max = 0, t_min = 0;
    Check(TQNumberFormatParse(pattern, t_width, t_max, t_min), "pattern not parsed");
    Check(t_min <= t_max, "fewer most decimals than least");
    TQStringRef t_made = nullptr;
    Check(TQNumberFormatMake(t_width, t_max, t_min, t_made), "pattern not made");
    uint16_t t_width2 = 0, t_max2 = 0, t_min2 = 0;
    Check(TQNumberFormatParse(t_made, t_width2, t_max2, t_min2), "made pattern not parsed");
    Check(t_max2 == t_max && t_min2 == t_min, "made pattern has other decimals");
    if (t_max > 0)
        Check(t_width2 >= t_max + 1u, "made pattern too narrow for its decimals");
    TQValueRelease(t_made);
}

void CheckFormat(double value, uint16_t width, uint16_t max_decimals, uint16_t min_decimals)
{
    TQStringRef t_text = nullptr;
    if (!TQRealFormat(value, width, max_decimals, min_decimals, t_text))
        return;
    uindex_t t_length = TQStringGetLength(t_text);
    // The digits of the largest double, the width and the decimals bound it.
    Check(t_length > 0 && t_length <= 400u + width + max_decimals, "formatted text has a bad length");
    // The string keeps the exact value.
    double t_back = 0;
    Check(TQStringGetNumericValue(t_text, t_back) &&
              (t_back == value || (std::isnan(t_back) && std::isnan(value))),
          "formatted text lost its value");
    // The characters themselves read back near the value when short enough.
    if (std::isfinite(value) && std::fabs(value) < 1e15 && max_decimals <= 15 && width < 300)
    {
        std::string t_chars(t_length, '\0');
        for (uindex_t i = 0; i < t_length; i++)
            t_chars[i] = char(TQStringGetNativeCharAtIndex(t_text, i));
        char *t_end = nullptr;
        double t_shown = strtod(t_chars.c_str(), &t_end);
        Check(t_end == t_chars.c_str() + t_length, "formatted text is no number");
        double t_step = std::pow(10.0, -double(max_decimals));
        // Rounding noise just below zero prints as zero.
        double t_printed = value >= -2.220446049250313e-15 && value < 0 ? 0 : value;
        Check(std::fabs(t_shown - t_printed) <= t_step * 0.5 + std::fabs(value) * 1e-15 + 1e-300,
              "formatted text strays from the value");
    }
    TQValueRelease(t_text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("number_format_fuzz", size, 4096) || size < 1)
        return 0;
    // The first byte is the cursor scanners' delimiter (0 for none).
    char t_delimiter = char(data[0]);
    data++;
    size--;

    const char *t_chars = reinterpret_cast<const char *>(data);
    uint32_t t_length = uint32_t(size);
    bool t_has_nul = memchr(data, 0, size) != nullptr;
    TQStringRef t_text = fuzz::NativeText(data, size);
    CheckIntegers(t_text, t_chars, t_length, t_has_nul);
    CheckCoordinates(t_text);
    CheckScanners(t_chars, t_length, t_delimiter);
    CheckPattern(t_text);

    // The text's own value, or its first eight bytes, formatted as the text
    // read as a pattern says, and with widths and decimals from its bytes.
    double t_value = 0;
    if (!TQStringToReal(t_text, t_value) && size >= 8)
        memcpy(&t_value, data, 8);
    uint16_t t_width = 0, t_max = 0, t_min = 0;
    // Any text is a pattern; what it does not say keeps the zeros above.
    (void)TQNumberFormatParse(t_text, t_width, t_max, t_min);
    CheckFormat(t_value, t_width, t_max, t_min);
    if (size >= 14)
    {
        uint16_t t_fields[3];
        memcpy(t_fields, data + 8, sizeof(t_fields));
        CheckFormat(t_value, t_fields[0], t_fields[1], t_fields[2]);
    }

    // The small conversions take any value.
    if (size >= 10)
        TQExtended80ToReal(data);
    TQRealToChannel(t_value);
    if (size >= 2)
        TQRealToChannel(TQChannelToReal(uint16_t(data[0] | data[1] << 8)));
    TQRealWrap(t_value, size >= 16 ? t_value * double(data[15]) : 1.0);
    TQValueRelease(t_text);
    return fuzz::Finish();
}
