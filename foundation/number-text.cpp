// Text to number and boolean conversion. Integers are read by hand so that
// the common case needs no buffer and no locale; everything else goes to the
// C library's strtod under the "C" locale, so "." is the decimal point
// whatever the user's locale.

#include "foundation/number-text.h"

#include "foundation/data.h"
#include "foundation/string-encoding.h"
#include "foundation/c-locale.h"
#include "foundation/string-private.h"

#include <clocale>
#include <cstdlib>
#include <cstring>

namespace
{

// Refused before strtod: it would only be slow on them.
constexpr uindex_t kMaxRealChars = 384;

// The "C" locale's isspace.
inline bool IsSpace(char_t c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

inline bool IsDigit(char_t c)
{
    return c >= '0' && c <= '9';
}

inline int HexDigitValue(char_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

double StringToDouble(const char *text, char **r_end)
{
    return TQCLocaleStrtod(text, r_end);
}

// Runs the reader over the string's native characters.
template <typename Reader>
bool ReadNative(TQStringRef string, Reader reader)
{
    // Text held as UTF-16 may not have learnt yet that it could be native.
    TQStringComputeAttributes(string);
    if (!TQStringCanBeNative(string))
        return false;
    TQStringRef t_native;
    if (!TQStringNativeCopy(string, t_native))
        return false;
    uindex_t t_length = 0;
    const char_t *t_chars = TQStringGetNativeCharPtrAndLength(t_native, t_length);
    bool t_success = t_chars != nullptr && reader(t_chars, t_length);
    TQValueRelease(t_native);
    return t_success;
}

}  // namespace

bool TQTypeConvertNativeCharsToInteger(const char_t *chars, uindex_t count, bool convert_octals, int32_t &r_value,
                                       uindex_t &r_remaining)
{
    uindex_t i = 0;
    while (i < count && IsSpace(chars[i]))
        i++;
    if (i == count)
        return false;

    bool t_negative = false;
    if (chars[i] == '+' || chars[i] == '-')
    {
        t_negative = chars[i] == '-';
        if (++i == count)
            return false;
    }

    // Unsigned, so that hexadecimal digits wrap instead of overflowing.
    uint32_t t_value = 0;
    // A sign, a point or "0x" without a digit is no number.
    uindex_t t_digits_start = i;
    if (count - i > 2 && chars[i] == '0' && (chars[i + 1] == 'x' || chars[i + 1] == 'X'))
    {
        t_digits_start = i + 2;
        for (i += 2; i < count && HexDigitValue(chars[i]) >= 0; i++)
            t_value = t_value * 16 + uint32_t(HexDigitValue(chars[i]));
        if (i == t_digits_start)
            return false;
    }
    else if (convert_octals && chars[i] == '0')
    {
        // 8 and 9 keep their face value.
        for (i++; i < count && IsDigit(chars[i]); i++)
        {
            uint32_t t_digit = chars[i] - '0';
            if (t_value > 268435455 - t_digit)
                return false;
            t_value = t_value * 8 + t_digit;
        }
    }
    else
    {
        // Stops short of the top of the range: the real reading takes over there.
        for (; i < count && IsDigit(chars[i]); i++)
        {
            uint32_t t_digit = chars[i] - '0';
            if (t_value > 214748364 - t_digit)
                return false;
            t_value = t_value * 10 + t_digit;
        }
    }

    bool t_has_digit = i > t_digits_start;
    if (i < count && chars[i] == '.')
    {
        // Only zeros may follow the point, and something must.
        if (count - i < 2)
            return false;
        for (i++; i < count && chars[i] == '0'; i++)
            t_has_digit = true;
    }
    if (!t_has_digit)
        return false;
    if (i < count && !IsSpace(chars[i]))
        return false;
    while (i < count && IsSpace(chars[i]))
        i++;

    r_value = int32_t(t_negative ? 0u - t_value : t_value);
    r_remaining = count - i;
    return true;
}

bool TQTypeConvertNativeCharsToReal(const char_t *chars, uindex_t count, bool convert_octals, double &r_real)
{
    int32_t t_integer;
    uindex_t t_remaining;
    if (TQTypeConvertNativeCharsToInteger(chars, count, convert_octals, t_integer, t_remaining) && t_remaining == 0)
    {
        r_real = t_integer;
        return true;
    }

    uindex_t i = 0;
    while (i < count && IsSpace(chars[i]))
        i++;
    uindex_t t_left = count - i;
    if (t_left == 0)
        return false;
    if (t_left >= 2)
    {
        char_t t_second = chars[i + 1];
        if ((t_second == 'x' || t_second == 'X') && (t_left < 3 || HexDigitValue(chars[i + 2]) < 0))
            return false;
        if (t_second == '+' || t_second == '-')
            return false;
        if (t_left > kMaxRealChars)
            return false;
    }

    char t_buffer[kMaxRealChars + 1];
    memcpy(t_buffer, chars + i, t_left);
    t_buffer[t_left] = '\0';
    char *t_end = nullptr;
    double t_real = StringToDouble(t_buffer, &t_end);
    if (t_end == t_buffer)
        return false;
    // Counted, not up to a NUL: a NUL among the characters is not white space.
    for (const char *t_char = t_end; t_char < t_buffer + t_left; t_char++)
        if (!IsSpace(char_t(*t_char)))
            return false;
    r_real = t_real;
    return true;
}

bool TQTypeConvertStringToLongInteger(TQStringRef string, int32_t &r_integer)
{
    return ReadNative(string, [&r_integer](const char_t *chars, uindex_t count) {
        int32_t t_value;
        uindex_t t_remaining;
        if (!TQTypeConvertNativeCharsToInteger(chars, count, false, t_value, t_remaining) || t_remaining != 0)
            return false;
        r_integer = t_value;
        return true;
    });
}

bool TQTypeConvertStringToReal(TQStringRef string, double &r_real, bool convert_octals)
{
    return ReadNative(string, [&r_real, convert_octals](const char_t *chars, uindex_t count) {
        return TQTypeConvertNativeCharsToReal(chars, count, convert_octals, r_real);
    });
}

bool TQTypeConvertDataToReal(TQDataRef data, double &r_real, bool convert_octals)
{
    return TQTypeConvertNativeCharsToReal(TQDataGetBytePtr(data), TQDataGetLength(data), convert_octals, r_real);
}

bool TQTypeConvertStringToBool(TQStringRef string, bool &r_bool)
{
    if (TQStringIsEqualTo(string, kTQTrueString, kTQStringCompareCaselessNormalized))
    {
        r_bool = true;
        return true;
    }
    if (TQStringIsEqualTo(string, kTQFalseString, kTQStringCompareCaselessNormalized))
    {
        r_bool = false;
        return true;
    }
    return false;
}

const char kTQDigitPairs[201] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                "8081828384858687888990919293949596979899";

uindex_t TQIntegerToDecimal(int64_t value, char (&r_buffer)[20])
{
    // The magnitude in unsigned arithmetic: the most negative value has no
    // positive counterpart.
    uint64_t t_magnitude = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
    uindex_t t_length = 0;
    if (value < 0)
        r_buffer[t_length++] = '-';
    if (t_magnitude <= UINT32_MAX)
        return t_length + TQUInt32ToDecimal(uint32_t(t_magnitude), r_buffer + t_length);

    // 64-bit division is a library call on 32-bit targets: only the digits
    // above the low nine are taken that way.
    char t_digits[20];
    char *t_end = t_digits + sizeof(t_digits);
    char *t_first = t_end;
    while (t_magnitude > UINT32_MAX)
    {
        *--t_first = char('0' + t_magnitude % 10);
        t_magnitude /= 10;
    }
    t_length += TQUInt32ToDecimal(uint32_t(t_magnitude), r_buffer + t_length);
    while (t_first != t_end)
        r_buffer[t_length++] = *t_first++;
    return t_length;
}

bool TQStringCreateWithInteger(int64_t value, TQStringRef &r_string)
{
    char t_digits[20];
    uindex_t t_length = TQIntegerToDecimal(value, t_digits);
    return TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_digits), t_length, r_string);
}

bool TQStringIsInteger(TQStringRef string)
{
    uindex_t t_length = TQStringGetLength(string);
    uindex_t i = 0;
    if (t_length > 0 && TQStringGetCharAtIndex(string, 0) == '-')
        i++;
    if (i == t_length)
        return false;
    unichar_t t_first = TQStringGetCharAtIndex(string, i);
    if (t_first == '0')
        return i + 1 == t_length;
    for (; i < t_length; i++)
    {
        unichar_t t_unit = TQStringGetCharAtIndex(string, i);
        if (t_unit < '0' || t_unit > '9')
            return false;
    }
    return true;
}
