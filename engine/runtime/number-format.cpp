// Number scanning over native text and formatting of reals.

#include "engine/runtime/number-format.h"

#include "foundation/memory.h"
#include "foundation/number-text.h"
#include "foundation/real-integer.h"
#include "foundation/string-encoding.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

enum class FractionRule
{
    kZerosOnly,
    kRounded,
};

// Beyond this the strtod fallback reads no further; the buffer adds the NUL.
constexpr uindex_t kRealTextLimit = 383;

inline bool IsSpace(char_t c)
{
    return (c >= 9 && c <= 13) || c == ' ' || c == 0xA0;
}

inline bool IsDigit(char_t c)
{
    return c >= '0' && c <= '9';
}

// The value of a hexadecimal digit, or -1.
inline int32_t HexValue(char_t c)
{
    if (IsDigit(c))
        return c - '0';
    char_t t_lower = TQNativeCharLowercase(c);
    if (t_lower >= 'a' && t_lower <= 'f')
        return t_lower - 'a' + 10;
    return -1;
}

inline bool IsDelimiter(char_t c, char delimiter)
{
    return delimiter != 0 && c == char_t(delimiter);
}

inline uindex_t SkipSpace(const char_t *chars, uindex_t count, uindex_t index)
{
    while (index < count && IsSpace(chars[index]))
        index++;
    return index;
}

// Reads one integer starting at x_index. On success x_index is left on what
// ends the number: the end, white space or the delimiter. The result is the
// 32-bit pattern: hexadecimal digits wrap, a "-" negates last.
bool ScanInteger(const char_t *chars, uindex_t count, char delimiter, FractionRule rule, uindex_t &x_index,
                 uint32_t &r_value)
{
    uindex_t i = SkipSpace(chars, count, x_index);
    if (i == count)
        return false;

    bool t_negative = false;
    if (chars[i] == '+' || chars[i] == '-')
    {
        t_negative = chars[i] == '-';
        if (++i == count)
            return false;
    }

    uindex_t t_start = i;
    // A sign, a point or "0x" without a digit is no number.
    uindex_t t_digits_start = i;
    uint32_t t_magnitude = 0;
    if (chars[i] == '0' && count - i >= 3 && TQNativeCharLowercase(chars[i + 1]) == 'x')
    {
        t_digits_start = i + 2;
        for (i += 2; i < count && HexValue(chars[i]) >= 0; i++)
            t_magnitude = t_magnitude * 16 + uint32_t(HexValue(chars[i]));
        if (i == t_digits_start)
            return false;
    }
    else
    {
        // Stricter than the 32-bit range, so that a negated value always fits.
        for (; i < count && IsDigit(chars[i]); i++)
        {
            uint32_t t_digit = chars[i] - '0';
            if (t_magnitude > 214748364u - t_digit)
                return false;
            t_magnitude = t_magnitude * 10 + t_digit;
        }
    }

    // A point is a fraction only when the text from the number's start has
    // room for it, so that "." alone stays no number.
    bool t_has_digit = i > t_digits_start;
    if (i < count && chars[i] == '.' && count - t_start >= 2)
    {
        uindex_t t_fraction_start = ++i;
        if (rule == FractionRule::kZerosOnly)
        {
            while (i < count && chars[i] == '0')
                i++;
        }
        else
        {
            // Only a digit rounds: a no-break space or a delimiter such as
            // ";" also sorts above "4" but ends the number.
            if (i < count && IsDigit(chars[i]) && chars[i] > '4')
                t_magnitude += 1;
            while (i < count && IsDigit(chars[i]))
                i++;
        }
        t_has_digit = t_has_digit || i > t_fraction_start;
    }
    if (!t_has_digit)
        return false;

    if (i < count && !IsSpace(chars[i]) && !IsDelimiter(chars[i], delimiter))
        return false;

    r_value = t_negative ? 0u - t_magnitude : t_magnitude;
    x_index = i;
    return true;
}

// One number and nothing but white space after it.
bool ScanWholeInteger(const char_t *chars, uindex_t count, FractionRule rule, uint32_t &r_value)
{
    uindex_t t_index = 0;
    if (!ScanInteger(chars, count, 0, rule, t_index, r_value))
        return false;
    return SkipSpace(chars, count, t_index) == count;
}

// Copies at most kRealTextLimit characters from the first non-space one and
// converts them with strtod. r_consumed counts the characters read from
// chars, white space skipped included; r_space_only_after tells whether only
// white space follows within the copy.
bool ScanRealText(const char_t *chars, uindex_t count, double &r_value, uindex_t &r_consumed,
                  bool &r_space_only_after)
{
    char t_buffer[kRealTextLimit + 1];
    uindex_t t_start = SkipSpace(chars, count, 0);
    uindex_t t_length = count - t_start;
    if (t_length > kRealTextLimit)
        t_length = kRealTextLimit;
    if (t_length != 0)
        memcpy(t_buffer, chars + t_start, t_length);
    t_buffer[t_length] = '\0';

    // Refused before strtod sees them: "0x" without a digit after it, and a
    // sign in second place ("+-1", "1-").
    if (t_length >= 2)
    {
        if (TQNativeCharLowercase(char_t(t_buffer[1])) == 'x' &&
            (t_length <= 2 || HexValue(char_t(t_buffer[2])) < 0))
            return false;
        if (t_buffer[1] == '+' || t_buffer[1] == '-')
            return false;
        // After a sign too, where strtod would read the "0" alone.
        if ((t_buffer[0] == '+' || t_buffer[0] == '-') && t_length >= 3 && t_buffer[1] == '0' &&
            TQNativeCharLowercase(char_t(t_buffer[2])) == 'x' && (t_length <= 3 || HexValue(char_t(t_buffer[3])) < 0))
            return false;
    }

    char *t_end = nullptr;
    double t_value = strtod(t_buffer, &t_end);
    if (t_end == t_buffer)
        return false;

    uindex_t t_converted = uindex_t(t_end - t_buffer);
    r_value = t_value;
    r_consumed = t_start + t_converted;
    r_space_only_after = SkipSpace(reinterpret_cast<const char_t *>(t_buffer), t_length, t_converted) == t_length;
    return true;
}

// What a number after the integer grammar leaves: one delimiter, directly or
// after white space, and the white space after that.
uindex_t SkipSeparator(const char_t *chars, uindex_t count, char delimiter, uindex_t index)
{
    if (index < count && IsSpace(chars[index]))
        index = SkipSpace(chars, count, index);
    if (index < count && IsDelimiter(chars[index], delimiter))
        index = SkipSpace(chars, count, index + 1);
    return index;
}

inline const char_t *SpanChars(const TQCharSpan &span)
{
    return reinterpret_cast<const char_t *>(span.chars);
}

inline void Advance(TQCharSpan &x_cursor, uindex_t count)
{
    x_cursor.chars += count;
    x_cursor.length -= count;
}

bool EqualsCaseless(const char_t *chars, uindex_t count, const char *word)
{
    for (uindex_t i = 0; i < count; i++)
        if (TQNativeCharLowercase(chars[i]) != char_t(word[i]))
            return false;
    return true;
}

bool NativeCharsToBoolean(const char_t *chars, uindex_t count, bool &r_value)
{
    if (count == 4 && EqualsCaseless(chars, 4, "true"))
    {
        r_value = true;
        return true;
    }
    if (count == 5 && EqualsCaseless(chars, 5, "false"))
    {
        r_value = false;
        return true;
    }
    return false;
}

// A native copy of a string, freed when it goes out of scope.
class NativeText
{
public:
    NativeText() = default;
    NativeText(const NativeText &) = delete;
    NativeText &operator=(const NativeText &) = delete;
    ~NativeText() { TQMemoryDeallocate(m_chars); }

    // Unless counted, the text ends at its first NUL.
    bool load(TQStringRef string, bool counted)
    {
        if (!TQStringConvertToNative(string, m_chars, m_length))
            return false;
        if (!counted)
        {
            const void *t_nul = memchr(m_chars, 0, m_length);
            if (t_nul != nullptr)
                m_length = uindex_t(static_cast<const char_t *>(t_nul) - m_chars);
        }
        return true;
    }

    const char_t *chars() const { return m_chars; }
    uindex_t length() const { return m_length; }
    TQCharSpan span() const { return TQCharSpan{reinterpret_cast<const char *>(m_chars), m_length}; }

private:
    char_t *m_chars = nullptr;
    uindex_t m_length = 0;
};

bool StringToWholeInteger(TQStringRef string, FractionRule rule, uint32_t &r_value)
{
    NativeText t_text;
    return t_text.load(string, false) && ScanWholeInteger(t_text.chars(), t_text.length(), rule, r_value);
}

// Two numbers: the first with "," or white space after it, the second
// followed by white space only.
bool ScanPair(TQCharSpan cursor, int32_t &r_first, int32_t &r_second)
{
    bool t_found;
    r_first = TQNumberScanCoordinate(cursor, t_found);
    if (!t_found || cursor.length == 0)
        return false;
    r_second = TQNumberScanWithDelimiter(cursor, 0, t_found, true);
    return t_found && cursor.length == 0;
}

bool ScanRectangle(TQCharSpan cursor, int32_t (&r_values)[4])
{
    bool t_found;
    for (int i = 0; i < 3; i++)
    {
        r_values[i] = TQNumberScanCoordinate(cursor, t_found);
        if (!t_found || cursor.length == 0)
            return false;
    }
    r_values[3] = TQNumberScanWithDelimiter(cursor, 0, t_found, true);
    return t_found && cursor.length == 0;
}

}  // namespace

bool TQStringToInteger(TQStringRef string, int32_t &r_value)
{
    uint32_t t_value;
    if (!StringToWholeInteger(string, FractionRule::kZerosOnly, t_value))
        return false;
    r_value = int32_t(t_value);
    return true;
}

bool TQStringToUnsignedInteger(TQStringRef string, uint32_t &r_value)
{
    return StringToWholeInteger(string, FractionRule::kZerosOnly, r_value);
}

bool TQCharSpanToSignedInteger(const TQCharSpan &span, int32_t &r_value)
{
    uint32_t t_value;
    if (!ScanWholeInteger(SpanChars(span), span.length, FractionRule::kZerosOnly, t_value))
        return false;
    r_value = int32_t(t_value);
    return true;
}

bool TQCharSpanToInteger(const TQCharSpan &span, uint32_t &r_value)
{
    return ScanWholeInteger(SpanChars(span), span.length, FractionRule::kZerosOnly, r_value);
}

bool TQStringToIntegerCounted(TQStringRef string, int32_t &r_value)
{
    NativeText t_text;
    if (!t_text.load(string, true))
        return false;
    // The grammar itself refuses anything but white space directly after the
    // number; what comes after that white space is the caller's business.
    uindex_t t_index = 0;
    uint32_t t_value;
    if (!ScanInteger(t_text.chars(), t_text.length(), 0, FractionRule::kZerosOnly, t_index, t_value))
        return false;
    r_value = int32_t(t_value);
    return true;
}

bool TQStringToInt16(TQStringRef string, int16_t &r_value)
{
    uint32_t t_value;
    if (!StringToWholeInteger(string, FractionRule::kRounded, t_value))
        return false;
    r_value = int16_t(uint16_t(t_value));
    return true;
}

bool TQStringToUInt16(TQStringRef string, uint16_t &r_value)
{
    uint32_t t_value;
    if (!StringToWholeInteger(string, FractionRule::kRounded, t_value))
        return false;
    r_value = uint16_t(t_value);
    return true;
}

bool TQStringToPointCoordinates(TQStringRef string, int16_t &r_x, int16_t &r_y)
{
    NativeText t_text;
    int32_t t_x, t_y;
    if (!t_text.load(string, false) || !ScanPair(t_text.span(), t_x, t_y))
        return false;
    r_x = int16_t(uint16_t(t_x));
    r_y = int16_t(uint16_t(t_y));
    return true;
}

bool TQStringToIntegerPair(TQStringRef string, int32_t &r_first, int32_t &r_second)
{
    NativeText t_text;
    return t_text.load(string, false) && ScanPair(t_text.span(), r_first, r_second);
}

bool TQStringToRectangleCoordinates(TQStringRef string, int16_t &r_left, int16_t &r_top, int16_t &r_right,
                                    int16_t &r_bottom)
{
    NativeText t_text;
    int32_t t_values[4];
    if (!t_text.load(string, false) || !ScanRectangle(t_text.span(), t_values))
        return false;
    r_left = int16_t(uint16_t(t_values[0]));
    r_top = int16_t(uint16_t(t_values[1]));
    r_right = int16_t(uint16_t(t_values[2]));
    r_bottom = int16_t(uint16_t(t_values[3]));
    return true;
}

bool TQStringToRectangleCoordinates32(TQStringRef string, int32_t &r_left, int32_t &r_top, int32_t &r_right,
                                      int32_t &r_bottom)
{
    NativeText t_text;
    int32_t t_values[4];
    if (!t_text.load(string, false) || !ScanRectangle(t_text.span(), t_values))
        return false;
    r_left = t_values[0];
    r_top = t_values[1];
    r_right = t_values[2];
    r_bottom = t_values[3];
    return true;
}

bool TQStringToReal(TQStringRef string, double &r_value)
{
    NativeText t_text;
    if (!t_text.load(string, false))
        return false;
    const char_t *t_chars = t_text.chars();
    uindex_t t_count = t_text.length();

    uindex_t t_index = 0;
    uint32_t t_integer;
    if (ScanInteger(t_chars, t_count, 0, FractionRule::kZerosOnly, t_index, t_integer))
    {
        // An integer followed by white space and then more is not a number,
        // whatever strtod would make of it.
        if (SkipSpace(t_chars, t_count, t_index) != t_count)
            return false;
        r_value = double(int32_t(t_integer));
        return true;
    }

    double t_value;
    uindex_t t_consumed;
    bool t_space_only_after;
    if (!ScanRealText(t_chars, t_count, t_value, t_consumed, t_space_only_after) || !t_space_only_after)
        return false;
    r_value = t_value;
    return true;
}

bool TQStringToBoolean(TQStringRef string, bool &r_value)
{
    NativeText t_text;
    return t_text.load(string, false) && NativeCharsToBoolean(t_text.chars(), t_text.length(), r_value);
}

bool TQCharSpanToBoolean(const TQCharSpan &span, bool &r_value)
{
    return NativeCharsToBoolean(SpanChars(span), span.length, r_value);
}

int32_t TQNumberScanWithDelimiter(TQCharSpan &x_cursor, char delimiter, bool &r_found, bool rounded)
{
    const char_t *t_chars = SpanChars(x_cursor);
    uindex_t t_index = 0;
    uint32_t t_value;
    r_found = ScanInteger(t_chars, x_cursor.length, delimiter,
                          rounded ? FractionRule::kRounded : FractionRule::kZerosOnly, t_index, t_value);
    if (!r_found)
        return 0;
    Advance(x_cursor, SkipSeparator(t_chars, x_cursor.length, delimiter, t_index));
    return int32_t(t_value);
}

int32_t TQNumberScanCoordinate(TQCharSpan &x_cursor, bool &r_found)
{
    return TQNumberScanWithDelimiter(x_cursor, ',', r_found, true);
}

double TQNumberScanReal(TQCharSpan &x_cursor, char delimiter, bool &r_found)
{
    const char_t *t_chars = SpanChars(x_cursor);
    uindex_t t_count = x_cursor.length;

    uindex_t t_index = 0;
    uint32_t t_integer;
    if (ScanInteger(t_chars, t_count, delimiter, FractionRule::kZerosOnly, t_index, t_integer))
    {
        Advance(x_cursor, SkipSeparator(t_chars, t_count, delimiter, t_index));
        r_found = true;
        return double(int32_t(t_integer));
    }

    double t_value;
    uindex_t t_consumed;
    bool t_space_only_after;
    r_found = ScanRealText(t_chars, t_count, t_value, t_consumed, t_space_only_after);
    if (!r_found)
        return 0;
    t_index = SkipSpace(t_chars, t_count, t_consumed);
    if (t_index < t_count && IsDelimiter(t_chars[t_index], delimiter))
        t_index++;
    Advance(x_cursor, t_index);
    return t_value;
}

namespace
{

// A whole number below 1e15 in magnitude, shown without decimals, as the
// printf form would show it once its zero decimals are trimmed: the digits
// after the zeros that pad it to the width. Negative zero is left to printf.
int FormatIntegral(char *buffer, size_t size, double value, uint16_t width, uint16_t max_decimals)
{
    int32_t t_small;
    if (TQRealIsSmallWhole(value, t_small) && width <= 11 && size > 12)
    {
        // Digits written in place; 11 covers the sign and ten digits.
        char *t_out = buffer;
        uint32_t t_magnitude = uint32_t(t_small);
        if (t_small < 0)
        {
            *t_out++ = '-';
            t_magnitude = 0 - t_magnitude;
        }
        uindex_t t_count = TQUInt32ToDecimal(t_magnitude, t_out);
        size_t t_shown = size_t(t_out - buffer) + t_count + (max_decimals != 0 ? 1 + size_t(max_decimals) : 0);
        if (width > t_shown)
        {
            size_t t_padding = width - t_shown;
            memmove(t_out + t_padding, t_out, t_count);
            memset(t_out, '0', t_padding);
            t_count += uindex_t(t_padding);
        }
        t_out[t_count] = '\0';
        return int(t_out + t_count - buffer);
    }
    int64_t t_whole;
    if (!(value > -1e15 && value < 1e15) || !TQRealIsWhole(value, t_whole) || (value == 0 && std::signbit(value)))
        return -1;
    bool t_negative = t_whole < 0;
    char t_digits[20];
    size_t t_count = TQIntegerToDecimal(t_negative ? -t_whole : t_whole, t_digits);
    size_t t_shown = (t_negative ? 1 : 0) + t_count + (max_decimals != 0 ? 1 + size_t(max_decimals) : 0);
    size_t t_padding = width > t_shown ? width - t_shown : 0;
    size_t t_length = (t_negative ? 1 : 0) + t_padding + t_count;
    if (t_length >= size)
        return -1;
    char *t_out = buffer;
    if (t_negative)
        *t_out++ = '-';
    memset(t_out, '0', t_padding);
    memcpy(t_out + t_padding, t_digits, t_count);
    buffer[t_length] = '\0';
    return int(t_length);
}

int FormatReal(char *buffer, size_t size, double value, uint16_t width, uint16_t max_decimals)
{
    if (std::isfinite(value))
        return snprintf(buffer, size, "%0*.*f", int(width), int(max_decimals), value);
    return snprintf(buffer, size, "%f", value);
}

}  // namespace

namespace
{

// Rounding noise just below zero would otherwise print as "-0".
double Printed(double value)
{
    return value >= -2.220446049250313e-15 && value < 0 ? 0 : value;
}

int FormatRaw(char *buffer, size_t size, double printed, uint16_t width, uint16_t max_decimals,
              uint16_t min_decimals)
{
    int t_written = min_decimals == 0 ? FormatIntegral(buffer, size, printed, width, max_decimals) : -1;
    return t_written < 0 ? FormatReal(buffer, size, printed, width, max_decimals) : t_written;
}

// The part of printf's text that is shown: decimals beyond the minimum go
// (a bare point with them), and a negative zero loses its sign. The end of
// the text; r_start is where it begins.
size_t Shown(const char *buffer, size_t length, double printed, uint16_t max_decimals, uint16_t min_decimals,
             size_t &r_start)
{
    if (std::isfinite(printed) && max_decimals != 0)
    {
        const char *t_point = static_cast<const char *>(memchr(buffer, '.', length));
        if (t_point != nullptr)
        {
            size_t t_point_index = size_t(t_point - buffer);
            size_t t_keep = t_point_index + 1 + min_decimals;
            size_t t_end = length;
            while (t_end > t_keep && buffer[t_end - 1] == '0')
                t_end--;
            if (t_end < length && t_end == t_point_index + 1)
                t_end = t_point_index;
            length = t_end;
        }
    }

    r_start = 0;
    if (buffer[0] == '-')
    {
        size_t i = 1;
        while (i < length && (buffer[i] == '0' || buffer[i] == '.'))
            i++;
        if (i == length || buffer[i] == 'e')
            r_start = 1;
    }
    return length;
}

}  // namespace

int TQRealFormatChars(double value, uint16_t width, uint16_t max_decimals, uint16_t min_decimals, char *buffer,
                      size_t size, size_t &r_start)
{
    double t_printed = Printed(value);
    // Whole numbers' digits have no point and no lone sign to take away.
    if (min_decimals == 0)
    {
        int t_whole = FormatIntegral(buffer, size, t_printed, width, max_decimals);
        if (t_whole > 0)
        {
            r_start = 0;
            return t_whole;
        }
    }
    int t_written = FormatRaw(buffer, size, t_printed, width, max_decimals, min_decimals);
    if (t_written <= 0 || size_t(t_written) >= size)
        return -1;
    size_t t_end = Shown(buffer, size_t(t_written), t_printed, max_decimals, min_decimals, r_start);
    return t_end > r_start ? int(t_end - r_start) : -1;
}

bool TQRealFormat(double value, uint16_t width, uint16_t max_decimals, uint16_t min_decimals,
                  TQStringRef &r_string)
{
    double t_printed = Printed(value);

    // Widths and decimals reach 65,535 and 1e308 has 309 digits: most texts
    // fit the local buffer, the rest get a block of their size.
    char t_local[384];
    char *t_buffer = t_local;
    int t_written = FormatRaw(t_local, sizeof(t_local), t_printed, width, max_decimals, min_decimals);
    if (t_written <= 0)
        return false;
    if (size_t(t_written) >= sizeof(t_local))
    {
        if (!TQMemoryAllocate(size_t(t_written) + 1, t_buffer))
            return false;
        if (FormatReal(t_buffer, size_t(t_written) + 1, t_printed, width, max_decimals) != t_written)
        {
            TQMemoryDeallocate(t_buffer);
            return false;
        }
    }
    size_t t_start = 0;
    size_t t_length = Shown(t_buffer, size_t(t_written), t_printed, max_decimals, min_decimals, t_start);

    TQStringRef t_string = nullptr;
    bool t_success = t_length != t_start &&
                     TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_buffer + t_start),
                                                   uindex_t(t_length - t_start), t_string);
    if (t_buffer != t_local)
        TQMemoryDeallocate(t_buffer);
    if (!t_success)
        return false;
    // Reading the text back as a number gives the exact value, not the
    // rounded one the text shows.
    TQStringSetNumericValue(t_string, value);
    r_string = t_string;
    return true;
}

bool TQNumberFormatParse(TQStringRef pattern, uint16_t &r_width, uint16_t &r_max_decimals,
                         uint16_t &r_min_decimals)
{
    uindex_t t_length = TQStringGetLength(pattern);
    uindex_t t_point = 0;
    while (t_point < t_length && TQStringGetCharAtIndex(pattern, t_point) != '.')
        t_point++;

    if (t_point == t_length || t_point + 1 == t_length)
    {
        r_width = uint16_t(t_point);
        r_max_decimals = 0;
        r_min_decimals = 0;
        return true;
    }

    uindex_t i = t_point + 1;
    while (i < t_length && TQStringGetCharAtIndex(pattern, i) != '#')
        i++;
    uindex_t t_min = i - (t_point + 1);
    while (i < t_length && TQStringGetCharAtIndex(pattern, i) == '#')
        i++;
    uindex_t t_max = i - (t_point + 1);

    r_width = uint16_t(t_length);
    r_max_decimals = uint16_t(t_max);
    r_min_decimals = uint16_t(t_min);
    return true;
}

bool TQNumberFormatMake(uint16_t width, uint16_t max_decimals, uint16_t min_decimals, TQStringRef &r_pattern)
{
    // Without decimals there is no point to count: a pattern of zeros reads
    // back as itself.
    int32_t t_zeros = max_decimals == 0 ? int32_t(width) : int32_t(width) - int32_t(max_decimals) - 1;
    int32_t t_hashes = int32_t(max_decimals) - int32_t(min_decimals);
    size_t t_length = size_t(t_zeros > 0 ? t_zeros : 0);
    if (max_decimals > 0)
        t_length += 1 + size_t(min_decimals) + size_t(t_hashes > 0 ? t_hashes : 0);

    // The pattern is written whole and made into its string once.
    char_t t_local[64];
    char_t *t_chars = t_local;
    if (t_length > sizeof(t_local) && !TQMemoryAllocate(t_length, t_chars))
        return false;
    char_t *t_end = t_chars;
    for (int32_t i = t_zeros; i > 0; i--)
        *t_end++ = '0';
    if (max_decimals > 0)
    {
        *t_end++ = '.';
        for (uint16_t i = 0; i < min_decimals; i++)
            *t_end++ = '0';
        for (int32_t i = t_hashes; i > 0; i--)
            *t_end++ = '#';
    }
    bool t_made = TQStringCreateWithNativeChars(t_chars, uindex_t(t_end - t_chars), r_pattern);
    if (t_chars != t_local)
        TQMemoryDeallocate(t_chars);
    return t_made;
}

double TQChannelToReal(uint16_t channel)
{
    return channel / 65535.0;
}

int32_t TQRealToChannel(double value)
{
    double t_scaled = value * 65535;
    // Out of the 32-bit range (or not a number) the conversion would be
    // undefined; such values have no channel anyway.
    if (!(t_scaled > -2147483649.0 && t_scaled < 2147483648.0))
        return t_scaled > 0 ? INT32_MAX : INT32_MIN;
    return int32_t(t_scaled);
}

double TQRealWrap(double value, double modulus)
{
    double t_modulus = fabs(modulus);
    if (value >= 0)
        return fmod(value - 1, t_modulus) + 1;
    return -(fmod(-value - 1, t_modulus) + 1);
}

double TQExtended80ToReal(const uint8_t bytes[10])
{
    bool t_negative = (bytes[0] & 0x80) != 0;
    int32_t t_exponent = ((bytes[0] & 0x7F) << 8) | bytes[1];
    uint32_t t_high = uint32_t(bytes[2]) << 24 | uint32_t(bytes[3]) << 16 | uint32_t(bytes[4]) << 8 | bytes[5];
    uint32_t t_low = uint32_t(bytes[6]) << 24 | uint32_t(bytes[7]) << 16 | uint32_t(bytes[8]) << 8 | bytes[9];

    double t_value;
    if (t_exponent == 0x7FFF)
        t_value = HUGE_VAL;
    else if (t_exponent == 0 && t_high == 0 && t_low == 0)
        t_value = 0;
    else
        t_value = ldexp(double(t_high), t_exponent - 16414) + ldexp(double(t_low), t_exponent - 16446);
    return t_negative ? -t_value : t_value;
}
