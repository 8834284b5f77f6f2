/*
 * Checks how text is converted to integers, reals and booleans, and how integers are written as
 * decimal text. Convert runs one text through the integer, real and octal real readings and
 * repeats the real reading on a data value, so that each row of the acceptance table states the
 * results of all of them. The other tests cover counted characters, locales, text held as UTF-16,
 * boolean words and the strict integer form. Out values start from marker values, so that a write
 * on failure or a missing write on success shows up. The last test compares TQIntegerToDecimal
 * with snprintf.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/foundation.h"
#include "test-support.h"

namespace
{
using tq_test::MakeString;

// No text in the tables converts to this value, so finding it afterwards means the conversion
// wrote nothing.
constexpr double kNo = -12345.678;  // marks "not a number" in the tables

// The two reals have no success flag: a failed reading is recorded as kNo. octal_real is the same
// text read with the octal flag set, so "017" gives 17 in real and 15 in octal_real.
struct Conversions
{
    bool integer_ok = false;
    int32_t integer = 0;
    double real = kNo;
    double octal_real = kNo;
};

// Runs every conversion over the native string of the text.
Conversions Convert(const std::string &text)
{
    TQStringRef t_string = nullptr;
    // The length is passed separately, so a text with an embedded null character, such as the two
    // characters of "5\0", reaches the conversion whole.
    EXPECT_TRUE(TQStringCreateWithNativeChars(tq_test::NativeChars(text.c_str()), uindex_t(text.size()), t_string));
    Conversions t_result;
    // The marker is checked below when the conversion fails. It is also copied into the result
    // then, so integer means something only if integer_ok is true.
    int32_t t_integer = -77;
    t_result.integer_ok = TQTypeConvertStringToLongInteger(t_string, t_integer);
    t_result.integer = t_integer;
    if (!t_result.integer_ok)
    {
        EXPECT_EQ(t_integer, -77) << "out value written on failure: " << text;
    }
    double t_real = kNo;
    if (!TQTypeConvertStringToReal(t_string, t_real, false))
    {
        EXPECT_EQ(t_real, kNo) << text;
    }
    t_result.real = t_real;
    // Without this reset, a failed octal reading would seem to have returned the decimal result.
    t_real = kNo;
    (void)TQTypeConvertStringToReal(t_string, t_real, true);  // a failure leaves kNo, which the table expects
    t_result.octal_real = t_real;

    // The same bytes as a data value read alike.
    TQDataRef t_data = nullptr;
    EXPECT_TRUE(TQDataCreateWithBytes(reinterpret_cast<const uint8_t *>(text.data()), uindex_t(text.size()), t_data));
    double t_data_real = kNo;
    (void)TQTypeConvertDataToReal(t_data, t_data_real, false);  // a failure leaves kNo, compared below
    // NaN is unequal to itself, so whether both are NaN is compared first, and the values only if
    // the data reading is not NaN.
    EXPECT_EQ(std::isnan(t_data_real), std::isnan(t_result.real)) << text;
    if (!std::isnan(t_data_real))
    {
        EXPECT_EQ(t_data_real, t_result.real) << "data: " << text;
    }
    TQValueRelease(t_data);
    TQValueRelease(t_string);
    return t_result;
}

using NumberTextTest = tq_test::NoPendingErrorTest;

TEST_F(NumberTextTest, AcceptanceTable)
{
    // Sized to meet the 384-character limit: "1." plus 381 zeros plus "5" is exactly 384 and reads
    // as 1, since the last digit is too small to alter a double. With "05" it is 385 and fails.
    // The row with 762 zeros is longer still, but passes because it already reads as an integer.
    const std::string t_zeros_381(381, '0');
    // The integer column counts only where integer_ok is true. 0xFFFFFFFF gives -1 because its 32
    // bits are taken as signed. In octal, "09" is 0 * 8 + 9 = 9 and "07777777777" is 1073741823.
    // "017777777777" would be 2147483647, at the top of the range, so it goes to the real reading,
    // which takes the digits as decimal.
    struct Row
    {
        std::string text;
        bool integer_ok;
        int32_t integer;
        double real, octal_real;
    } const t_rows[] = {
        {"42", true, 42, 42, 42},
        {" 42 ", true, 42, 42, 42},
        {"\t\n42\r\v\f", true, 42, 42, 42},
        {"+5", true, 5, 5, 5},
        {"-5", true, -5, -5, -5},
        {"--5", false, 0, kNo, kNo},
        {"+-5", false, 0, kNo, kNo},
        {"-+5", false, 0, kNo, kNo},
        {"-", false, 0, kNo, kNo},
        {"", false, 0, kNo, kNo},
        {"   ", false, 0, kNo, kNo},
        {"42abc", false, 0, kNo, kNo},
        {"4 2", false, 0, kNo, kNo},
        {"abc", false, 0, kNo, kNo},
        // A point followed by zeros only is still an integer.
        {"12.000", true, 12, 12, 12},
        {"12. ", true, 12, 12, 12},
        {"12.", false, 0, 12, 12},
        {"12.5", false, 0, 12.5, 12.5},
        {"12.05 ", false, 0, 12.05, 12.05},
        {".5", false, 0, 0.5, 0.5},
        {"1,5", false, 0, kNo, kNo},
        // Hexadecimal.
        {"0x1F", true, 31, 31, 31},
        {" -0X1f ", true, -31, -31, -31},
        {"0xFFFFFFFF", true, -1, -1, -1},
        {"0x", false, 0, kNo, kNo},
        {"0xg", false, 0, kNo, kNo},
        {"0x.8", false, 0, kNo, kNo},
        {"0x1A.0", true, 26, 26, 26},
        {"0x1A.8", false, 0, 26.5, 26.5},
        {"0x1p4", false, 0, 16, 16},
        // Octal only when asked for; 8 and 9 keep their face value.
        {"017", true, 17, 17, 15},
        {"-017", true, -17, -17, -15},
        {"09", true, 9, 9, 9},
        {"0", true, 0, 0, 0},
        {"-0", true, 0, 0, 0},
        {"07777777777", false, 0, 7777777777.0, 1073741823},
        {"017777777777", false, 0, 17777777777.0, 17777777777.0},
        // The top of the 32-bit range is left to the real reading.
        {"214748364", true, 214748364, 214748364, 214748364},
        {"2147483640", true, 2147483640, 2147483640, 2147483640},
        {"-2147483640", true, -2147483640, -2147483640, -2147483640},
        {"2147483647", false, 0, 2147483647.0, 2147483647.0},
        {"-2147483648", false, 0, -2147483648.0, -2147483648.0},
        {"99999999999", false, 0, 99999999999.0, 99999999999.0},
        // Exponents and the rest of strtod's forms.
        {"1e3", false, 0, 1000, 1000},
        {" 1E-2 ", false, 0, 0.01, 0.01},
        {"1e", false, 0, kNo, kNo},
        {"e3", false, 0, kNo, kNo},
        {"-inf", false, 0, -INFINITY, -INFINITY},
        {"1x5", false, 0, kNo, kNo},
        // Long texts: at most 384 characters after the leading white space.
        {"  1." + t_zeros_381 + "5", false, 0, 1, 1},
        {"1." + t_zeros_381 + "05", false, 0, kNo, kNo},
        {"1." + t_zeros_381 + t_zeros_381 + "0", true, 1, 1, 1},
        {std::string("5\0", 2), false, 0, kNo, kNo},
    };
    for (const Row &t_row : t_rows)
    {
        Conversions t_result = Convert(t_row.text);
        // The brackets in the messages make leading and trailing white space visible.
        EXPECT_EQ(t_result.integer_ok, t_row.integer_ok) << "[" << t_row.text << "]";
        if (t_row.integer_ok)
        {
            EXPECT_EQ(t_result.integer, t_row.integer) << "[" << t_row.text << "]";
        }
        // Exact comparison is intended: it also proves failure, as kNo matches only if the out
        // value was left untouched.
        EXPECT_EQ(t_result.real, t_row.real) << "[" << t_row.text << "]";
        EXPECT_EQ(t_result.octal_real, t_row.octal_real) << "octal [" << t_row.text << "]";
    }
}

// Kept out of the acceptance table because its rows are compared with EXPECT_EQ, which can't
// succeed for NaN.
TEST_F(NumberTextTest, NaNIsANumber)
{
    Conversions t_result = Convert(" nan ");
    EXPECT_FALSE(t_result.integer_ok);
    EXPECT_TRUE(std::isnan(t_result.real));
}

TEST_F(NumberTextTest, NativeCharsReportWhatFollows)
{
    // remaining is what is left after the number and the white space behind it: "12 34" leaves the
    // 2 characters "34", and "  -7  x " leaves "x ". The number must end at white space or at the
    // end of the text, so "12x 1" fails. On failure neither value nor remaining is compared.
    struct Row
    {
        const char *text;
        bool octal;
        bool ok;
        int32_t value;
        uindex_t remaining;
    } const t_rows[] = {
        {"12 34", false, true, 12, 2},
        {"  -7  x ", false, true, -7, 2},
        {"0x10 g", false, true, 16, 1},
        {"010 1", true, true, 8, 1},
        {"12.00 a", false, true, 12, 1},
        {"12x 1", false, false, 0, 0},
        {"12.01 1", false, false, 0, 0},
    };
    for (const auto &t_row : t_rows)
    {
        int32_t t_value = 0;
        // 99 matches no row, so a success that doesn't set the count is noticed.
        uindex_t t_remaining = 99;
        bool t_ok = TQTypeConvertNativeCharsToInteger(tq_test::NativeChars(t_row.text), uindex_t(strlen(t_row.text)),
                                                      t_row.octal, t_value, t_remaining);
        EXPECT_EQ(t_ok, t_row.ok) << t_row.text;
        if (t_ok)
        {
            EXPECT_EQ(t_value, t_row.value) << t_row.text;
            EXPECT_EQ(t_remaining, t_row.remaining) << t_row.text;
        }
    }

    // Counted characters: nothing past the count is read.
    double t_real = 0;
    // A count of 3 covers just "2.5"; reading one character more would meet the "j" and fail.
    ASSERT_TRUE(TQTypeConvertNativeCharsToReal(tq_test::NativeChars("2.5junk"), 3, false, t_real));
    EXPECT_EQ(t_real, 2.5);
    ASSERT_TRUE(TQTypeConvertNativeCharsToReal(tq_test::NativeChars("7junk"), 1, true, t_real));
    EXPECT_EQ(t_real, 7);
}

TEST_F(NumberTextTest, DecimalPointInEveryLocale)
{
    // Unlike a skipped test, this one goes on without a comma locale. The expectations are the
    // same in both cases: "1.5" is a number and "1,5" is not.
    bool t_switched = tq_test::SelectDecimalCommaLocale();
    double t_point = kNo, t_comma = kNo;
    TQStringRef t_with_point = MakeString("1.5"), t_with_comma = MakeString("1,5");
    bool t_point_ok = TQTypeConvertStringToReal(t_with_point, t_point, false);
    bool t_comma_ok = TQTypeConvertStringToReal(t_with_comma, t_comma, false);
    // Both conversions have run by now, so the locale can be restored before any expectation is
    // checked.
    setlocale(LC_NUMERIC, "C");
    if (!t_switched)
        GTEST_LOG_(INFO) << "no decimal-comma locale installed";
    EXPECT_TRUE(t_point_ok);
    EXPECT_EQ(t_point, 1.5);
    EXPECT_FALSE(t_comma_ok);
    TQValueRelease(t_with_point);
    TQValueRelease(t_with_comma);
}

TEST_F(NumberTextTest, UnicodeTextMustBeNativeable)
{
    // One ok column serves both the real and the integer conversion, which works because the
    // accepted text, 42, is a whole number. "42" followed by a Hebrew letter shows that a single
    // character without a native form fails the whole text, even after valid digits.
    struct Row
    {
        std::u16string text;
        bool ok;
        double value;
    } const t_rows[] = {
        {u" 42 ", true, 42},
        {u"\u0661\u0662", false, 0},   // Arabic-Indic digits are not digits here
        {u"42\u05D0", false, 0},
        {u"42\u00A0", false, 0},       // no-break space is not white space
        {u"\uFF14\uFF12", false, 0},   // nor are full-width digits
    };
    for (const auto &t_row : t_rows)
    {
        TQStringRef t_string = nullptr;
        ASSERT_TRUE(TQStringCreateWithChars(reinterpret_cast<const unichar_t *>(t_row.text.data()),
                                            uindex_t(t_row.text.size()), t_string));
        // The marker is not compared in the refused rows; there the return value alone is checked.
        double t_value = kNo;
        EXPECT_EQ(TQTypeConvertStringToReal(t_string, t_value, false), t_row.ok);
        if (t_row.ok)
        {
            EXPECT_EQ(t_value, t_row.value);
        }
        int32_t t_integer = 0;
        EXPECT_EQ(TQTypeConvertStringToLongInteger(t_string, t_integer), t_row.ok);
        TQValueRelease(t_string);
    }
}

TEST_F(NumberTextTest, NativeableTextHeldAsUnicodeIsANumber)
{
    const std::u16string t_text = u"-12.5";
    TQStringRef t_string = nullptr;
    // This creation call keeps the text as UTF-16 although each character has a native form, so
    // the outcome depends on the characters and not on how they are stored.
    ASSERT_TRUE(TQStringCreateUnicodeWithChars(reinterpret_cast<const unichar_t *>(t_text.data()),
                                               uindex_t(t_text.size()), t_string));
    double t_value = kNo;
    EXPECT_TRUE(TQTypeConvertStringToReal(t_string, t_value, false));
    EXPECT_EQ(t_value, -12.5);
    TQValueRelease(t_string);
}

TEST_F(NumberTextTest, Booleans)
{
    // Case is ignored, but white space is not trimmed as it is for numbers: " true" and "true "
    // fail. "yes" and "1" are not booleans either.
    struct Row
    {
        const char *text;
        bool ok;
        bool value;
    } const t_rows[] = {
        {"true", true, true},   {"TRUE", true, true},   {"tRuE", true, true}, {"false", true, false},
        {"False", true, false}, {"yes", false, false},  {"1", false, false},  {" true", false, false},
        {"true ", false, false}, {"", false, false},    {"truefalse", false, false},
    };
    for (const auto &t_row : t_rows)
    {
        TQStringRef t_string = MakeString(t_row.text);
        // Starts as the opposite of the expected value, so a call that reports success without
        // writing is caught.
        bool t_value = !t_row.value;
        EXPECT_EQ(TQTypeConvertStringToBool(t_string, t_value), t_row.ok) << t_row.text;
        if (t_row.ok)
        {
            EXPECT_EQ(t_value, t_row.value) << t_row.text;
        }
        TQValueRelease(t_string);
    }

    // Text held as UTF-16 compares alike.
    TQStringRef t_wide = nullptr;
    const unichar_t t_units[] = {u'T', u'R', u'U', u'E'};
    ASSERT_TRUE(TQStringCreateUnicodeWithChars(t_units, 4, t_wide));
    // Starts as false so that the true expected below must come from the conversion.
    bool t_value = false;
    EXPECT_TRUE(TQTypeConvertStringToBool(t_wide, t_value));
    EXPECT_TRUE(t_value);
    TQValueRelease(t_wide);
}

TEST_F(NumberTextTest, IsInteger)
{
    // Stricter than TQTypeConvertStringToLongInteger, which takes "+5", " 42 ", "017" and
    // "12.000". Here a plus sign, white space, leading zeros and a decimal point are all refused,
    // while "-0" passes.
    struct Row
    {
        const char *text;
        bool is_integer;
    } const t_rows[] = {
        {"0", true},    {"-0", true},  {"7", true},    {"123", true},   {"-123", true},
        {"", false},    {"-", false},  {"007", false}, {"-01", false},  {"+1", false},
        {" 1", false},  {"1 ", false}, {"12a", false}, {"1.0", false},  {"--1", false},
    };
    for (const auto &t_row : t_rows)
    {
        TQStringRef t_string = MakeString(t_row.text);
        EXPECT_EQ(TQStringIsInteger(t_string), t_row.is_integer) << "[" << t_row.text << "]";
        TQValueRelease(t_string);
    }

    // U+0661 is ARABIC-INDIC DIGIT ONE, a digit in Unicode but not for this check.
    const unichar_t t_arabic[] = {0x0661};
    TQStringRef t_string = nullptr;
    ASSERT_TRUE(TQStringCreateWithChars(t_arabic, 1, t_string));
    EXPECT_FALSE(TQStringIsInteger(t_string));
    TQValueRelease(t_string);
}

}  // namespace

// Every digit count, both signs, and the ends of 32 and 64 bits, against the
// C library's text.
TEST(IntegerToDecimal, MatchesPrintf)
{
    std::vector<int64_t> t_values = {0, INT64_MAX, INT64_MIN, int64_t(UINT32_MAX), int64_t(UINT32_MAX) + 1,
                                     INT32_MIN, INT32_MAX};
    // The bound keeps t_power *= 10 from overflowing. The last power used is 10^17, and 7 * 10^17
    // + 3 still fits. The neighbours of each power lie where the digit count changes, such as 99,
    // 100 and 101.
    for (int64_t t_power = 1; t_power <= INT64_MAX / 10; t_power *= 10)
        for (int64_t t_near : {t_power - 1, t_power, t_power + 1, t_power * 7 + 3})
            t_values.push_back(t_near);
    // Loops over a copy, because push_back may reallocate t_values and invalidate its iterators.
    // INT64_MIN is left out as its negation does not fit in 64 bits.
    for (int64_t t_value : std::vector<int64_t>(t_values))
        if (t_value != INT64_MIN)
            t_values.push_back(-t_value);
    for (int64_t t_value : t_values)
    {
        // Exactly fits the longest text, "-9223372036854775808", a sign and 19 digits. That leaves
        // no room for a terminator, so the string below is built from the returned length.
        char t_buffer[20];
        uindex_t t_length = TQIntegerToDecimal(t_value, t_buffer);
        char t_expected[32];
        // The cast matches %lld, since int64_t is plain long on some platforms.
        snprintf(t_expected, sizeof t_expected, "%lld", static_cast<long long>(t_value));
        EXPECT_EQ(std::string(t_buffer, t_length), t_expected);
    }
}
