/*
 * Builds a string from a format and an array of script values in one pass from left to right. An
 * object made for the call holds the format's units, the position in the values and the growing
 * result; its loop hands each escape or directive to a method that appends output and moves the
 * read position on. Directives go one of three ways: text is padded by characters, plain integers
 * and fixed-point reals are printed directly, and the rest are rebuilt in a reduced form for the C
 * library. A false return stops the pass, with the failure already recorded in the context.
 */
#include "engine/exec/strings-format.h"

#include "engine/script/exec-context.h"
#include "foundation/c-locale.h"
#include "foundation/memory.h"
#include "foundation/number-text.h"
#include "foundation/string-chars.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

#include <algorithm>
#include <iterator>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{

// Room for "%", the five flags, a width, a precision, "h" and the letter.
constexpr size_t kDirectiveSize = 48;

// Wider fields than this go to the C library.
constexpr uint32_t kPlainWidthLimit = 64;
// Also the last index of the scale tables in FixedPoint, so the limit and the tables must change
// together.
constexpr uint32_t kPlainPrecisionLimit = 9;

// The text "%.<precision>f" prints for real, when it can be had from the
// scaled value alone: a value whose scaled form lies clearly off a rounding
// tie (the product is within a millionth of the exact one below 2^31), so
// that rounding it half up rounds the exact binary value the same way. False
// for anything else (ties, large or odd values), which the C library prints.
bool FixedPoint(double real, uint32_t precision, char (&r_text)[24], uindex_t &r_length)
{
    static const double kScales[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    static const uint32_t kIntegerScales[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000,
                                              1000000000};
    double t_scaled = std::fabs(real) * kScales[precision];
    // Written as a negated less-than so that NaN, which compares false, is turned away together
    // with infinities and large values.
    if (!(t_scaled < 2147483648.0))
        return false;
    double t_floor = std::floor(t_scaled);
    double t_fraction = t_scaled - t_floor;
    if (std::fabs(t_fraction - 0.5) < 1e-6)
        return false;
    // The floor is at most 2147483647, so adding 1 still fits 32 bits. For 3.14159 with precision
    // 2 the scaled value is about 314.159: 314 units, split into whole 3 and part 14, which print
    // as "3.14".
    uint32_t t_units = uint32_t(t_floor) + (t_fraction > 0.5 ? 1 : 0);
    uint32_t t_whole = t_units / kIntegerScales[precision];
    uint32_t t_part = t_units % kIntegerScales[precision];
    // The text takes at most 12 of the 24 places: a sign, a point and ten digits.
    uindex_t t_length = 0;
    // A negative value keeps its sign even when it prints as zero.
    if (std::signbit(real))
        r_text[t_length++] = '-';
    char t_digits[20];
    uindex_t t_count = TQIntegerToDecimal(t_whole, t_digits);
    std::memcpy(r_text + t_length, t_digits, t_count);
    t_length += t_count;
    if (precision != 0)
    {
        r_text[t_length++] = '.';
        // Filled from the right, so leading zeros survive: a part of 5 at precision 2 becomes
        // "05".
        for (uint32_t k = precision; k > 0; k--)
        {
            r_text[t_length + k - 1] = char('0' + t_part % 10);
            t_part /= 10;
        }
        t_length += precision;
    }
    r_length = t_length;
    return true;
}

// Gives -1 for a unit that is no hex digit, which escape() uses to see where a \x sequence stops.
int HexValue(unichar_t unit)
{
    if (unit >= '0' && unit <= '9')
        return unit - '0';
    if (unit >= 'a' && unit <= 'f')
        return unit - 'a' + 10;
    if (unit >= 'A' && unit <= 'F')
        return unit - 'A' + 10;
    return -1;
}

bool IsDigit(unichar_t unit)
{
    return unit >= '0' && unit <= '9';
}

// One object serves one run(): m_next and m_result carry on from directive to directive and are
// not reset. The values are borrowed, while an allocated unit buffer and an unfinished result are
// given back by the destructor, so run() can return early anywhere.
class Formatter
{
public:
    Formatter(TQExecContext &ctxt, TQValueRef const *values, uindex_t count)
        : m_ctxt(ctxt), m_values(values), m_count(count)
    {
    }
    ~Formatter()
    {
        // m_units points either at the array inside the object or at an allocated buffer; only the
        // latter may be deallocated.
        if (m_units != m_short_units)
            TQMemoryDeallocate(m_units);
        TQValueRelease(m_result);
    }

    bool run(TQStringRef format, TQStringRef &r_result)
    {
        // A format is mostly short: its units on the stack.
        uindex_t t_length = TQStringGetLength(format);
        if (t_length <= std::size(m_short_units))
        {
            m_length = TQStringGetChars(format, TQRangeMake(0, t_length), m_short_units);
            m_units = m_short_units;
        }
        else if (!TQStringConvertToUnicode(format, m_units, m_length))
            return fail();
        if (!TQStringCreateMutable(m_length, m_result))
            return fail();
        uindex_t i = 0;
        // Each branch must move i past what it consumed, or the loop would not end. A "%" that
        // ends the format reaches directive(), which finds no conversion letter there and reports
        // a bad parameter.
        while (i < m_length)
        {
            unichar_t t_unit = m_units[i];
            bool t_done;
            if (t_unit == '\\')
                t_done = escape(i);
            else if (t_unit == '%' && i + 1 < m_length && m_units[i + 1] == '%')
            {
                t_done = TQStringAppendNativeChar(m_result, '%') || fail();
                i += 2;
            }
            else if (t_unit == '%')
                t_done = directive(i);
            else
            {
                // Wide units and plain text alike go in as they are.
                uindex_t t_end = i + 1;
                // Runs up to the next special unit, so that a stretch of plain text takes a single
                // append.
                while (t_end < m_length && m_units[t_end] != '%' && m_units[t_end] != '\\')
                    t_end++;
                t_done = TQStringAppendChars(m_result, m_units + i, t_end - i) || fail();
                i = t_end;
            }
            if (!t_done)
                return false;
        }
        if (!TQStringCopyAndRelease(m_result, r_result))
            return fail();
        // The reference has been given up by the call above; clearing it keeps the destructor from
        // releasing it again.
        m_result = nullptr;
        return true;
    }

private:
    // Marks a failure without an error code of its own, such as a failed append. The overload
    // below throws a code, with the offending value as an optional hint.
    bool fail()
    {
        m_ctxt.status = kTQExecStatusError;
        return false;
    }
    bool fail(uint16_t code, TQValueRef hint = nullptr)
    {
        m_ctxt.throwError(code, hint);
        return false;
    }

    // Keeps the low eight bits: the escape \777 has the value 511 and appends 255.
    bool appendByte(uint32_t value) { return TQStringAppendNativeChar(m_result, char_t(value & 0xFF)) || fail(); }

    // An escape that the format ends inside appends nothing.
    bool escape(uindex_t &x_at)
    {
        uindex_t i = x_at;
        if (i + 1 >= m_length)
        {
            x_at = m_length;
            return true;
        }
        unichar_t t_unit = m_units[i + 1];
        static const char kLetters[] = "ntrabfv";
        static const uint8_t kCodes[] = {10, 9, 13, 7, 8, 12, 11};
        // strchr also matches the terminator, and the cast to char could fold wide units onto
        // letters, so zero and units from 0x80 up are excluded first. The position found indexes
        // kCodes, whose order must follow kLetters: "n" is at 0 and gives 10.
        if (t_unit < 0x80 && t_unit != 0 && std::strchr(kLetters, char(t_unit)) != nullptr)
        {
            x_at = i + 2;
            return appendByte(kCodes[std::strchr(kLetters, char(t_unit)) - kLetters]);
        }
        if (t_unit == '\\' || t_unit == '\'' || t_unit == '"' || t_unit == '?')
        {
            x_at = i + 2;
            return appendByte(t_unit);
        }
        if (t_unit == 'x')
        {
            if (i + 2 >= m_length)
            {
                x_at = m_length;
                return true;
            }
            int t_high = HexValue(m_units[i + 2]);
            // A first unit that is no hex digit is consumed, and a zero byte goes in.
            if (t_high < 0)
            {
                x_at = i + 3;
                return appendByte(0);
            }
            if (i + 3 >= m_length)
            {
                x_at = m_length;
                return true;
            }
            int t_low = HexValue(m_units[i + 3]);
            // Here the offending unit is left unread: \x4g appends byte 4, and "g" then follows as
            // plain text.
            if (t_low < 0)
            {
                x_at = i + 3;
                return appendByte(uint32_t(t_high));
            }
            x_at = i + 4;
            return appendByte(uint32_t(t_high * 16 + t_low));
        }
        if (IsDigit(t_unit))
        {
            // Octal in name only: 8 and 9 weigh what they say.
            uint32_t t_value = 0;
            uindex_t j = i + 1;
            // Takes at most three digits: \089 gives (0 * 8 + 8) * 8 + 9 = 73.
            for (; j < m_length && j < i + 4 && IsDigit(m_units[j]); j++)
                t_value = t_value * 8 + uint32_t(m_units[j] - '0');
            x_at = j;
            return appendByte(t_value);
        }
        // Any other escaped unit is consumed and stands for a zero byte.
        x_at = i + 2;
        return appendByte(0);
    }

    // Values are used strictly in order: one for a "*" width, one for a "*" precision, then the
    // one to print. The reference handed out is borrowed, so callers do not release it.
    bool takeValue(TQValueRef &r_value)
    {
        if (m_next >= m_count)
            return fail(kTQExecErrorFormatBadParameter);
        r_value = m_values[m_next++];
        return true;
    }

    // The unit at j when it belongs to the directive's native run, else 0.
    unichar_t at(uindex_t j) const { return j < m_length && m_units[j] <= 0xFF ? m_units[j] : 0; }

    // Reads flags, width, precision, length letters and conversion in that order, gathering a
    // reduced copy in t_directive for the C library. x_at is moved just past the conversion
    // letter.
    bool directive(uindex_t &x_at)
    {
        char t_directive[kDirectiveSize];
        size_t t_used = 0;
        // One place is held back for the terminator. The longest directive has "%", 5 flags, 11
        // characters of negative width, a point, 10 digits, "h" and the letter: 30 in all, so
        // nothing is dropped.
        auto t_put = [&](char c) {
            if (t_used + 1 < kDirectiveSize)
                t_directive[t_used++] = c;
        };
        t_put('%');
        uindex_t j = x_at + 1;

        bool t_left = false;
        bool t_other_flags = false;
        // A leading zero is taken here as a flag, so "%05d" has the flag "0" and the width 5.
        for (unichar_t t_flag = at(j); t_flag == '#' || t_flag == '+' || t_flag == ' ' || t_flag == '0' || t_flag == '-';
             t_flag = at(++j))
        {
            // Repeats say nothing more.
            if (std::memchr(t_directive + 1, char(t_flag), t_used - 1) == nullptr)
                t_put(char(t_flag));
            if (t_flag == '-')
                t_left = true;
            else
                t_other_flags = true;
        }

        bool t_has_width = false;
        int32_t t_width = 0;
        if (at(j) == '*')
        {
            TQValueRef t_value;
            if (!takeValue(t_value))
                return false;
            if (!m_ctxt.convertToInteger(t_value, t_width))
                return fail(kTQExecErrorFormatBadParameter, t_value);
            t_has_width = true;
            j++;
        }
        else if (IsDigit(at(j)))
        {
            int64_t t_read = 0;
            // Capping at every step keeps the product inside 64 bits however many digits follow,
            // and the result inside int32_t.
            for (; IsDigit(at(j)); j++)
                t_read = std::min<int64_t>(t_read * 10 + (at(j) - '0'), INT32_MAX);
            t_width = int32_t(t_read);
            t_has_width = true;
        }

        bool t_has_precision = false;
        uint32_t t_precision = 0;
        if (at(j) == '.')
        {
            // A point with no digits after it means precision 0, not the default.
            t_has_precision = true;
            j++;
            if (at(j) == '*')
            {
                TQValueRef t_value;
                if (!takeValue(t_value))
                    return false;
                if (!m_ctxt.convertToUnsigned(t_value, t_precision))
                    return fail(kTQExecErrorFormatBadParameter, t_value);
                j++;
            }
            else
            {
                uint64_t t_read = 0;
                for (; IsDigit(at(j)); j++)
                    t_read = std::min<uint64_t>(t_read * 10 + (at(j) - '0'), INT32_MAX);
                t_precision = uint32_t(t_read);
            }
        }

        bool t_short = false;
        // "l" is dropped and "h" only noted: integers are passed to the C library as int or
        // unsigned int, and a retained "l" would make it read a long.
        for (; at(j) == 'l' || at(j) == 'h'; j++)
            if (at(j) == 'h')
                t_short = true;

        unichar_t t_conversion = at(j);
        // Zero is tested first because strchr would find it as the list's terminator. at() gives
        // it at the end of the format and for units above 0xFF.
        if (t_conversion == 0 || std::strchr("diouxXceEfgGs", char(t_conversion)) == nullptr)
            return fail(kTQExecErrorFormatBadParameter);
        x_at = j + 1;

        TQValueRef t_value;
        if (!takeValue(t_value))
            return false;
        // A real the fast path read but could not print.
        bool t_done_real = false;
        double t_real_value = 0;
        // A precision has been read by now, along with any value for its "*", but it is not passed
        // on, so the text is not shortened.
        if (t_conversion == 's')
            return string(t_value, t_has_width, t_width, t_left);

        // A plain decimal or fixed-point directive needs no C library.
        uint32_t t_field = t_has_width && t_width > 0 ? uint32_t(t_width) : 0;
        // The short route pads with spaces only, so flags other than "-" and negative widths are
        // left to the C library.
        bool t_plain = !t_other_flags && (!t_has_width || t_width >= 0) && t_field <= kPlainWidthLimit;
        // An integer's precision sets a minimum number of digits, which appendField does not
        // supply.
        if (t_plain && (t_conversion == 'd' || t_conversion == 'i') && !t_has_precision)
        {
            int32_t t_integer;
            if (!m_ctxt.convertToInteger(t_value, t_integer))
                return fail(kTQExecErrorFormatBadParameter, t_value);
            // Keeps the low 16 bits as a signed number: 70000 becomes 4464.
            if (t_short)
                t_integer = int16_t(t_integer);
            char t_digits[20];
            uindex_t t_length = TQIntegerToDecimal(t_integer, t_digits);
            return appendField(t_digits, t_length, t_field, t_left) || fail();
        }
        if (t_plain && t_conversion == 'f' && (!t_has_precision || t_precision <= kPlainPrecisionLimit))
        {
            double t_real;
            if (!m_ctxt.convertToReal(t_value, t_real))
                return fail(kTQExecErrorFormatBadParameter, t_value);
            char t_fixed[24];
            uindex_t t_length;
            // Six is the C default when no precision is given.
            if (FixedPoint(t_real, t_has_precision ? t_precision : 6, t_fixed, t_length))
                return appendField(t_fixed, t_length, t_field, t_left) || fail();
            // Keeps the real for the C library route, so the value is not converted a second time.
            t_done_real = true;
            t_real_value = t_real;
        }

        char t_number[20];
        // A negative width brings its own minus sign, which printf reads as the left-align flag:
        // -5 gives "%-5d". A zero width is left out.
        if (t_has_width && t_width != 0)
        {
            uindex_t t_length = TQIntegerToDecimal(t_width, t_number);
            for (uindex_t k = 0; k < t_length; k++)
                t_put(t_number[k]);
        }
        if (t_has_precision)
        {
            t_put('.');
            if (t_precision != 0)
            {
                uindex_t t_length = TQIntegerToDecimal(t_precision, t_number);
                for (uindex_t k = 0; k < t_length; k++)
                    t_put(t_number[k]);
            }
        }
        if (t_short)
            t_put('h');
        t_put(t_conversion == 'i' ? 'd' : char(t_conversion));
        // By now "%-+8.3lf", for example, has become "%-+8.3f".
        t_directive[t_used] = 0;

        bool t_done;
        if (std::strchr("eEfgG", char(t_conversion)) != nullptr)
        {
            double t_real = t_real_value;
            if (!t_done_real && !m_ctxt.convertToReal(t_value, t_real))
                return fail(kTQExecErrorFormatBadParameter, t_value);
            t_done = appendPrinted(true, t_directive, t_real);
        }
        else
        {
            int32_t t_integer;
            if (!m_ctxt.convertToInteger(t_value, t_integer))
                return fail(kTQExecErrorFormatBadParameter, t_value);
            if (t_short)
                t_integer = int16_t(t_integer);
            // The argument's type must match the letter: "d" and "c" read an int, "o", "u", "x"
            // and "X" an unsigned int. A value of -1 under "%u" is passed as 4294967295.
            if (t_conversion == 'd' || t_conversion == 'i' || t_conversion == 'c')
                t_done = appendPrinted(false, t_directive, int(t_integer));
            else
                t_done = appendPrinted(false, t_directive, unsigned(uint32_t(t_integer)));
        }
        // appendPrinted only returns false when it fails; the status is set here.
        return t_done || fail();
    }

    // Text right-aligned in a field of spaces, or left-aligned.
    bool appendField(const char *text, uindex_t length, uint32_t field, bool left)
    {
        // The comparison keeps the subtraction from wrapping when the text is wider than the
        // field. "42" in a field of 5 gets three spaces.
        uint32_t t_pad = field > length ? field - length : 0;
        return (left || appendSpaces(t_pad)) &&
               TQStringAppendNativeChars(m_result, reinterpret_cast<const char_t *>(text), length) &&
               (!left || appendSpaces(t_pad));
    }

    // One directive as the C library prints it (numbers with "." whatever
    // the locale), written straight after the result's text.
    bool appendPrinted(bool real, const char *directive, ...)
    {
        char t_stack[256];
        va_list t_args;
        va_start(t_args, directive);
        int t_length = real ? TQCLocaleVsnprintf(t_stack, sizeof t_stack, directive, t_args)
                            : vsnprintf(t_stack, sizeof t_stack, directive, t_args);
        va_end(t_args);
        if (t_length < 0)
            return false;
        // The length returned excludes the terminator, so 255 characters are the most that fit.
        // Appending by length also keeps a zero character printed by "%c".
        if (size_t(t_length) < sizeof t_stack)
            return TQStringAppendNativeChars(m_result, reinterpret_cast<const char_t *>(t_stack), uindex_t(t_length));
        // A wide field: printed again into a buffer of its size.
        char *t_buffer;
        // Widened before adding 1 for the terminator, so that the largest int cannot overflow.
        if (!TQMemoryAllocate(size_t(t_length) + 1, t_buffer))
            return false;
        // The first printing used up the argument list, so it has to be started afresh.
        va_start(t_args, directive);
        t_length = real ? TQCLocaleVsnprintf(t_buffer, size_t(t_length) + 1, directive, t_args)
                        : vsnprintf(t_buffer, size_t(t_length) + 1, directive, t_args);
        va_end(t_args);
        bool t_done = t_length >= 0 &&
                      TQStringAppendNativeChars(m_result, reinterpret_cast<const char_t *>(t_buffer), uindex_t(t_length));
        TQMemoryDeallocate(t_buffer);
        return t_done;
    }

    // Padded to the width in characters, with spaces whatever the flags.
    bool string(TQValueRef value, bool has_width, int32_t width, bool left)
    {
        // Owned here once converted, and released on both ways out below.
        TQStringRef t_text;
        if (!m_ctxt.convertToString(value, t_text))
            return fail(kTQExecErrorFormatBadParameter, value);
        uint64_t t_pad = 0;
        if (has_width && width > 0)
        {
            TQRange t_chars;
            if (!TQStringUnmapGraphemeIndices(t_text, TQRangeMake(0, TQStringGetLength(t_text)), t_chars))
            {
                TQValueRelease(t_text);
                return fail();
            }
            // Text longer than the width is left whole. An "e" with a combining accent is one
            // character, so a width of 3 adds two spaces.
            if (t_chars.count < uint32_t(width))
                t_pad = uint32_t(width) - t_chars.count;
        }
        bool t_done = (left || appendSpaces(t_pad)) && TQStringAppend(m_result, t_text) && (!left || appendSpaces(t_pad));
        TQValueRelease(t_text);
        return t_done || fail();
    }

    bool appendSpaces(uint64_t count)
    {
        static const char_t kSpaces[] = "                                ";
        while (count > 0)
        {
            // No step may exceed the 32 spaces of the literal: 70 go in as 32, 32 and 6.
            uindex_t t_step = uindex_t(count < 32 ? count : 32);
            if (!TQStringAppendNativeChars(m_result, kSpaces, t_step))
                return false;
            count -= t_step;
        }
        return true;
    }

    TQExecContext &m_ctxt;
    TQValueRef const *m_values;
    uindex_t m_count;
    // Index of the next value to hand out; takeValue() alone moves it.
    uindex_t m_next = 0;
    unichar_t m_short_units[64];
    unichar_t *m_units = nullptr;
    uindex_t m_length = 0;
    // The text built so far; null before run() creates it and again once it has been handed over.
    TQStringRef m_result = nullptr;
};

}  // namespace

void TQStringsEvalFormat(TQExecContext &ctxt, TQStringRef format, TQValueRef const *values, uindex_t value_count,
                         TQStringRef &r_result)
{
    // The bool can be dropped because a failure is already recorded in the context. r_result is
    // handed over only in the last step of run().
    Formatter t_formatter(ctxt, values, value_count);
    (void)t_formatter.run(format, r_result);
}
