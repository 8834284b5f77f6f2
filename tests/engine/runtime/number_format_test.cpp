/*
 * Checks the reading of numbers, coordinates and booleans from text, the writing of reals as text
 * under a number format, and a few numeric conversions. Most tests walk a table of inputs with
 * expected results, where nullopt or a false flag marks input that must be refused. Text owns the
 * engine string handed to a reader, Read folds a reader's success flag and output into one
 * optional, and Native turns a produced string back into a std::string for comparison. Strings
 * that the formatting calls hand out belong to the test, which releases them after its checks.
 */
#include "engine/runtime/number-format.h"

#include "foundation/foundation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <string>

namespace
{

using std::nullopt;
using std::optional;

// A string of native characters, NULs included; released with the test.
class Text
{
public:
    // The explicit length lets embedded NULs reach the engine string. A constructor cannot use
    // ASSERT_TRUE, which returns from the function, so a failed creation is only recorded and the
    // test goes on.
    explicit Text(const char *chars, size_t length) { EXPECT_TRUE(TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(chars), uindex_t(length), m_string)); }
    // strlen ends at the first NUL, so a text with a NUL inside has to come in as a std::string or
    // with its length.
    explicit Text(const char *cstring) : Text(cstring, strlen(cstring)) {}
    explicit Text(const std::string &text) : Text(text.data(), text.size()) {}
    ~Text() { TQValueRelease(m_string); }
    // The destructor releases the one reference held here; a copied object would release the same
    // string a second time.
    Text(const Text &) = delete;
    Text &operator=(const Text &) = delete;
    // Lets a Text stand directly as a reader's argument. The reference is borrowed: it must not be
    // used after the Text is gone.
    operator TQStringRef() const { return m_string; }

private:
    TQStringRef m_string = nullptr;
};

// Goes by the string's length and not by a terminator, so NULs survive the copy. It does not
// release the string; that stays with the caller.
std::string Native(TQStringRef string)
{
    std::string t_text;
    for (uindex_t i = 0; i < TQStringGetLength(string); i++)
        t_text += char(TQStringGetNativeCharAtIndex(string, i));
    return t_text;
}

// T is named by the caller and F is deduced from the reader. When the reader reports failure its
// output is dropped, so tests using this helper say nothing about what a refused text leaves in
// the output variable.
template <typename T, typename F>
optional<T> Read(const std::string &text, F read)
{
    Text t_string(text);
    T t_value{};
    if (!read(t_string, t_value))
        return nullopt;
    return t_value;
}

}  // namespace

TEST(NumberScanTest, IntegerMembers)
{
    // The three columns differ on purpose. "12.5" is refused as an integer but rounds to 13 as an
    // int16. "12 abc" passes only the counted form, which accepts other text once white space has
    // ended the number. "12\0 x" passes the other two string forms, which end at the NUL, but not
    // the counted one.
    struct Case
    {
        std::string text;
        optional<int32_t> integer;  // TQStringToInteger and the span form
        optional<int32_t> counted;
        optional<int16_t> int16;
    };
    // The int16 column rounds halves away from zero, so 12.5 gives 13 and -12.5 gives -13, and
    // then keeps the low 16 bits: 70000 - 65536 = 4464, and 2147483640 is 0x7FFFFFF8, whose low
    // half 0xFFF8 reads as -8. The integer columns accept a fraction only when it is all zeros.
    // Hexadecimal fills the whole 32-bit pattern, so 0xFFFFFFFF comes out as -1.
    const Case t_cases[] = {
        {"42", 42, 42, 42},
        {" \t+42 \n", 42, 42, 42},
        {"7\xA0", 7, 7, 7},
        {"  -0x1F  ", -31, -31, -31},
        {"0X1f", 31, 31, 31},
        {"0xFFFFFFFF", -1, -1, -1},
        {"0x", nullopt, nullopt, nullopt},
        {"0xG", nullopt, nullopt, nullopt},
        {"+", nullopt, nullopt, nullopt},
        {"-", nullopt, nullopt, nullopt},
        {"", nullopt, nullopt, nullopt},
        {"   ", nullopt, nullopt, nullopt},
        {"+-1", nullopt, nullopt, nullopt},
        {"12.000", 12, 12, 12},
        {"12.5", nullopt, nullopt, 13},
        {"-12.5", nullopt, nullopt, -13},
        {"2.49", nullopt, nullopt, 2},
        {"0x1F.00", 31, 31, 31},
        {"5.", 5, 5, 5},
        // What ends a number after its point does not round it up.
        {"2.\xA0", 2, 2, 2},
        {".0", 0, 0, 0},
        {".", nullopt, nullopt, nullopt},
        {"-.", nullopt, nullopt, nullopt},
        {"70000", 70000, 70000, 4464},
        {"2147483640", 2147483640, 2147483640, -8},
        {"-2147483640", -2147483640, -2147483640, 8},
        {"2147483639", nullopt, nullopt, nullopt},
        {"2147483641", nullopt, nullopt, nullopt},
        {"99999999999", nullopt, nullopt, nullopt},
        {"12 abc", nullopt, 12, nullopt},
        {"12abc", nullopt, nullopt, nullopt},
        {"1,2", nullopt, nullopt, nullopt},
        {"1.5x", nullopt, nullopt, nullopt},
        {std::string("12\0 x", 5), 12, nullopt, 12},
    };
    for (const Case &t_case : t_cases)
    {
        // The rows share the same check lines, so the trace is what tells which text failed.
        SCOPED_TRACE("text '" + t_case.text + "'");
        EXPECT_EQ(Read<int32_t>(t_case.text, TQStringToInteger), t_case.integer);
        EXPECT_EQ(Read<int32_t>(t_case.text, TQStringToIntegerCounted), t_case.counted);
        EXPECT_EQ(Read<int16_t>(t_case.text, TQStringToInt16), t_case.int16);

        // The unsigned reader must accept exactly the texts the signed one accepts and yield the
        // same bits: "  -0x1F  " gives -31 signed and 4294967265 unsigned.
        optional<uint32_t> t_unsigned = Read<uint32_t>(t_case.text, TQStringToUnsignedInteger);
        EXPECT_EQ(t_unsigned.has_value(), t_case.integer.has_value());
        // Both optionals are tested because a mismatch just above does not stop the test, and
        // dereferencing an empty optional is undefined.
        if (t_unsigned && t_case.integer)
        {
            EXPECT_EQ(*t_unsigned, uint32_t(*t_case.integer));
        }

        // The same pairing at 16 bits: "-12.5" gives -13 as an int16 and 65523 as a uint16.
        optional<uint16_t> t_uint16 = Read<uint16_t>(t_case.text, TQStringToUInt16);
        EXPECT_EQ(t_uint16.has_value(), t_case.int16.has_value());
        if (t_uint16 && t_case.int16)
        {
            EXPECT_EQ(*t_uint16, uint16_t(*t_case.int16));
        }

        // The span forms read exactly the span, so an embedded NUL is text.
        TQCharSpan t_span{t_case.text.data(), uint32_t(t_case.text.size())};
        int32_t t_signed = 0;
        uint32_t t_bits = 0;
        bool t_has_nul = t_case.text.find('\0') != std::string::npos;
        // Only the row with an embedded NUL separates the two forms: the string reader takes 12
        // from it, while the span readers must refuse it.
        bool t_expected = t_case.integer.has_value() && !t_has_nul;
        EXPECT_EQ(TQCharSpanToSignedInteger(t_span, t_signed), t_expected);
        EXPECT_EQ(TQCharSpanToInteger(t_span, t_bits), t_expected);
        if (t_expected)
        {
            EXPECT_EQ(t_signed, *t_case.integer);
            EXPECT_EQ(t_bits, uint32_t(*t_case.integer));
        }
    }
}

TEST(NumberScanTest, SpanFormsReadOnlyTheSpan)
{
    const char *t_text = "123456";
    int32_t t_value = 0;
    // More digits follow the span in memory, so a reader that ran past the length would give
    // 123456 instead of 123.
    EXPECT_TRUE(TQCharSpanToSignedInteger(TQCharSpan{t_text, 3}, t_value));
    EXPECT_EQ(t_value, 123);
    EXPECT_FALSE(TQCharSpanToSignedInteger(TQCharSpan{t_text, 0}, t_value));
}

// Both readers must accept and refuse the same texts; they differ only in the width of the result.
// White space alone can separate the two numbers, but an empty item, a trailing comma or a third
// number makes the text fail. Halves round away from zero, so "10.5,-20.5" gives 11 and -21.
TEST(NumberScanTest, PointsAndPairs)
{
    struct Case
    {
        const char *text;
        bool ok;
        int32_t x;
        int32_t y;
    };
    const Case t_cases[] = {
        {"10,20", true, 10, 20},
        {" 10 , 20 ", true, 10, 20},
        {"10 20", true, 10, 20},
        {"-10,\t+20\n", true, -10, 20},
        {"10.5,-20.5", true, 11, -21},
        {"0x10,0x20", true, 16, 32},
        {"70000,1", true, 70000, 1},
        {"10", false, 0, 0},
        {"10,", false, 0, 0},
        {"10,,20", false, 0, 0},
        {"10,20,", false, 0, 0},
        {"10,20,30", false, 0, 0},
        {"10,20 x", false, 0, 0},
        {"10;20", false, 0, 0},
        {"a,b", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.text);
        Text t_string(t_case.text);
        int32_t t_first = 0, t_second = 0;
        EXPECT_EQ(TQStringToIntegerPair(t_string, t_first, t_second), t_case.ok);
        int16_t t_x = 0, t_y = 0;
        EXPECT_EQ(TQStringToPointCoordinates(t_string, t_x, t_y), t_case.ok);
        if (t_case.ok)
        {
            EXPECT_EQ(t_first, t_case.x);
            EXPECT_EQ(t_second, t_case.y);
            // Going through uint16_t keeps the low 16 bits, so 70000 is expected as 4464 here
            // while the pair above keeps 70000. The narrow reader wraps a large coordinate and
            // does not refuse it.
            EXPECT_EQ(t_x, int16_t(uint16_t(t_case.x)));
            EXPECT_EQ(t_y, int16_t(uint16_t(t_case.y)));
        }
    }
}

TEST(NumberScanTest, Rectangles)
{
    struct Case
    {
        const char *text;
        bool ok;
        int32_t values[4];
    };
    const Case t_cases[] = {
        {"10,20,30,40", true, {10, 20, 30, 40}},
        {"10, 20 ,30,40", true, {10, 20, 30, 40}},
        {"10 20 30 40", true, {10, 20, 30, 40}},
        {"10,20,30,40\n", true, {10, 20, 30, 40}},
        {"1.5,2.4,-3.5,4.9", true, {2, 2, -4, 5}},
        {"-5,-6,70000,8", true, {-5, -6, 70000, 8}},
        {"10,20,30", false, {}},
        {"10,20,30,", false, {}},
        {"10,20,30,40,50", false, {}},
        {"10,20,30,40 x", false, {}},
        {"10,20,x,40", false, {}},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.text);
        Text t_string(t_case.text);
        int32_t t_wide[4] = {};
        EXPECT_EQ(TQStringToRectangleCoordinates32(t_string, t_wide[0], t_wide[1], t_wide[2], t_wide[3]), t_case.ok);
        int16_t t_narrow[4] = {};
        EXPECT_EQ(TQStringToRectangleCoordinates(t_string, t_narrow[0], t_narrow[1], t_narrow[2], t_narrow[3]),
                  t_case.ok);
        if (t_case.ok)
            for (int i = 0; i < 4; i++)
            {
                EXPECT_EQ(t_wide[i], t_case.values[i]) << i;
                EXPECT_EQ(t_narrow[i], int16_t(uint16_t(t_case.values[i]))) << i;
            }
    }
}

// A scanner moves the cursor past the number, the white space around it and one delimiter, so
// repeated calls on one cursor walk the list. Success is told by the found flag, as the result
// alone cannot tell a failed scan from a number.
TEST(NumberScanTest, CursorScannersReadConsecutiveItems)
{
    const char *t_text = "1, 2 3 ,4.6\t";
    TQCharSpan t_cursor{t_text, uint32_t(strlen(t_text))};
    bool t_found = false;
    // 4.6 rounds to 5. The tab after it is consumed too, which is why the cursor must be empty
    // after the loop.
    for (int32_t t_expected : {1, 2, 3, 5})
    {
        EXPECT_EQ(TQNumberScanCoordinate(t_cursor, t_found), t_expected);
        EXPECT_TRUE(t_found);
    }
    EXPECT_EQ(t_cursor.length, 0u);
    // An exhausted cursor reports not found, which is how a caller's loop can end.
    TQNumberScanCoordinate(t_cursor, t_found);
    EXPECT_FALSE(t_found);

    // White space followed by something else: found, stopped there.
    TQCharSpan t_word{"5 x", 3};
    EXPECT_EQ(TQNumberScanCoordinate(t_word, t_found), 5);
    EXPECT_TRUE(t_found);
    EXPECT_EQ(std::string(t_word.chars, t_word.length), "x");

    // Without white space or a delimiter after the digit, the whole item is refused, unlike "5 x"
    // above.
    TQCharSpan t_glued{"5x", 2};
    TQNumberScanCoordinate(t_glued, t_found);
    EXPECT_FALSE(t_found);

    // Zeros-only fractions and another delimiter.
    TQCharSpan t_items{"1.00;2.5;3", 10};
    // With the last argument false, a fraction passes only if it is all zeros: 1.00 reads as 1 and
    // the 2.5 after it is refused. With true, as below, 2.5 is rounded to 3.
    EXPECT_EQ(TQNumberScanWithDelimiter(t_items, ';', t_found, false), 1);
    EXPECT_TRUE(t_found);
    TQNumberScanWithDelimiter(t_items, ';', t_found, false);
    EXPECT_FALSE(t_found);

    TQCharSpan t_rounded{"2.5;3", 5};
    EXPECT_EQ(TQNumberScanWithDelimiter(t_rounded, ';', t_found, true), 3);
    EXPECT_EQ(TQNumberScanWithDelimiter(t_rounded, ';', t_found, true), 3);
    EXPECT_TRUE(t_found);
    EXPECT_EQ(t_rounded.length, 0u);

    // A delimiter right after the point sorts above "4" but is no digit.
    TQCharSpan t_bare_point{"2.;3", 4};
    EXPECT_EQ(TQNumberScanWithDelimiter(t_bare_point, ';', t_found, true), 2);
    EXPECT_TRUE(t_found);
    EXPECT_EQ(TQNumberScanWithDelimiter(t_bare_point, ';', t_found, true), 3);
}

TEST(NumberScanTest, ScanRealFromACursor)
{
    const char *t_text = "1.5, 2e2,7 , -0x10,abc";
    TQCharSpan t_cursor{t_text, uint32_t(strlen(t_text))};
    bool t_found = false;
    // The items mix a fraction, an exponent, white space before the delimiter and signed
    // hexadecimal. The comma after -0x10 is consumed with its number, so the cursor then stands on
    // "abc".
    for (double t_expected : {1.5, 200.0, 7.0, -16.0})
    {
        EXPECT_EQ(TQNumberScanReal(t_cursor, ',', t_found), t_expected);
        EXPECT_TRUE(t_found);
    }
    EXPECT_EQ(std::string(t_cursor.chars, t_cursor.length), "abc");
    TQNumberScanReal(t_cursor, ',', t_found);
    EXPECT_FALSE(t_found);

    // Without a delimiter, strtod stops where the number does.
    TQCharSpan t_rest{"0.25x", 5};
    EXPECT_EQ(TQNumberScanReal(t_rest, 0, t_found), 0.25);
    EXPECT_TRUE(t_found);
    EXPECT_EQ(std::string(t_rest.chars, t_rest.length), "x");
}

// Reals allow what the integer readers refuse, such as fractions, exponents and infinities, but
// the rest of the text must still be white space or lie behind a NUL. A hexadecimal fraction
// counts in sixteenths: 0x1.8 is 1 + 8/16 = 1.5. Values are compared exactly, without a tolerance.
TEST(NumberScanTest, Reals)
{
    struct Case
    {
        std::string text;
        optional<double> value;
    };
    const Case t_cases[] = {
        {"42", 42.0},
        {"  -0x1F  ", -31.0},
        {"12.000", 12.0},
        {" 2.5 ", 2.5},
        {".5", 0.5},
        {"-.5", -0.5},
        {"1.5e3", 1500.0},
        {"1E-2", 0.01},
        {"0x1.8", 1.5},
        {"2147483639", 2147483639.0},
        {"-99999999999", -99999999999.0},
        {"inf", HUGE_VAL},
        {"-Infinity", -HUGE_VAL},
        {std::string("3.25\0junk", 9), 3.25},
        {"1-", nullopt},
        {"+-1", nullopt},
        {"-+1", nullopt},
        {"0x", nullopt},
        {"0xG", nullopt},
        {"12 abc", nullopt},
        {"12 2", nullopt},
        {"12abc", nullopt},
        {"1.5 x", nullopt},
        {"1,5", nullopt},
        {"", nullopt},
        {"   ", nullopt},
        {"abc", nullopt},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE("text '" + t_case.text + "'");
        EXPECT_EQ(Read<double>(t_case.text, TQStringToReal), t_case.value);
    }

    // NaN is unequal even to itself, so a table row compared with EXPECT_EQ would fail on a
    // correct result.
    optional<double> t_nan = Read<double>("nan", TQStringToReal);
    ASSERT_TRUE(t_nan.has_value());
    EXPECT_TRUE(std::isnan(*t_nan));
}

// Case is ignored, but the word must fill the text: unlike for numbers, a space before or after it
// is refused. The string and span readers must agree.
TEST(NumberScanTest, Booleans)
{
    struct Case
    {
        const char *text;
        optional<bool> value;
    };
    for (Case t_case : {Case{"true", true}, Case{"TRUE", true}, Case{"False", false}, Case{"false", false},
                        Case{" true", nullopt}, Case{"true ", nullopt}, Case{"tru", nullopt}, Case{"yes", nullopt},
                        Case{"", nullopt}, Case{"falsey", nullopt}})
    {
        SCOPED_TRACE(t_case.text);
        EXPECT_EQ(Read<bool>(t_case.text, TQStringToBoolean), t_case.value);
        bool t_value = false;
        TQCharSpan t_span{t_case.text, uint32_t(strlen(t_case.text))};
        EXPECT_EQ(TQCharSpanToBoolean(t_span, t_value), t_case.value.has_value());
        if (t_case.value)
        {
            EXPECT_EQ(t_value, *t_case.value);
        }
    }
}

// The width covers the whole pattern, so when there are decimals the integer part gets width -
// max_decimals - 1 places: 7 with width 10 and 6 decimals has 3 and gives "007". A minus takes one
// of those places, giving "-07". Trailing zeros are dropped down to min_decimals, and the point
// goes too if no decimals remain.
TEST(NumberFormatTest, FormatsRealsByTheNumberFormat)
{
    struct Case
    {
        double value;
        uint16_t width, max_decimals, min_decimals;
        const char *text;
    };
    // A minus is dropped when no nonzero digit is left, but the place it took is not refilled:
    // -0.0 at width 3 gives "00". So -0.001 at two decimals is "0", while -0.006 keeps its sign as
    // "-0.01". The exact tie 2.5 goes to the even "2", unlike in the readers, where halves move
    // away from zero. Infinities are not padded to the width.
    const Case t_cases[] = {
        {3.14159, 4, 2, 2, "3.14"},
        {5, 3, 0, 0, "005"},
        {-42, 6, 0, 0, "-00042"},
        {1.5, 0, 3, 0, "1.5"},
        {1.5, 0, 3, 2, "1.50"},
        {1.5, 6, 4, 2, "1.50"},
        {2, 0, 3, 0, "2"},
        {100, 0, 2, 0, "100"},
        {10, 0, 2, 1, "10.0"},
        {1.006, 0, 2, 0, "1.01"},
        {-1.006, 0, 2, 0, "-1.01"},
        {2.994, 0, 2, 0, "2.99"},
        {0.999, 0, 2, 0, "1"},
        {1234567.891, 0, 2, 0, "1234567.89"},
        {0.000001, 0, 6, 0, "0.000001"},
        {0.0000001, 0, 6, 0, "0"},
        {1e20, 0, 0, 0, "100000000000000000000"},
        {-0.0000000000000001, 0, 2, 0, "0"},
        {-0.0000000000000001, 0, 2, 2, "0.00"},
        {-0.0, 0, 0, 0, "0"},
        {-0.001, 0, 2, 0, "0"},
        {-0.001, 5, 2, 2, "0.00"},
        {-0.004, 0, 2, 1, "0.0"},
        {-0.006, 0, 2, 0, "-0.01"},
        {7, 8, 6, 0, "7"},
        {7, 10, 6, 0, "007"},
        {-7, 10, 6, 0, "-07"},
        {-7, 10, 6, 1, "-07.0"},
        {0, 3, 1, 0, "0"},
        {0, 4, 0, 0, "0000"},
        {999999999999999, 0, 6, 0, "999999999999999"},
        {-100000000000000, 16, 0, 0, "-100000000000000"},
        {1e15, 0, 2, 0, "1000000000000000"},
        {4294967296, 0, 6, 0, "4294967296"},
        {2147483647, 0, 6, 0, "2147483647"},
        {2147483648, 0, 0, 0, "2147483648"},
        {-2147483648.0, 12, 0, 0, "-02147483648"},
        {-2147483649.0, 0, 6, 0, "-2147483649"},
        {-5, 3, 0, 0, "-05"},
        {-0.0, 3, 0, 0, "00"},
        {2.5, 0, 0, 0, "2"},
        {1e-300, 0, 0, 0, "0"},
        {HUGE_VAL, 0, 2, 0, "inf"},
        {-HUGE_VAL, 8, 2, 0, "-inf"},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(testing::Message() << t_case.value << " " << t_case.width << "/" << t_case.max_decimals << "/"
                                        << t_case.min_decimals);
        TQStringRef t_text = nullptr;
        // A fatal check, because the lines below read and release the string.
        ASSERT_TRUE(TQRealFormat(t_case.value, t_case.width, t_case.max_decimals, t_case.min_decimals, t_text));
        EXPECT_EQ(Native(t_text), t_case.text);
        TQValueRelease(t_text);
        // The characters alone, as joins write them, are the same text.
        char t_chars[64];
        // The text need not begin at the start of the buffer: t_start is its offset and the result
        // is its length, so both are needed to cut it out.
        size_t t_start = 0;
        int t_length = TQRealFormatChars(t_case.value, t_case.width, t_case.max_decimals, t_case.min_decimals,
                                         t_chars, sizeof t_chars, t_start);
        // Must come before the cast below, where a negative length would turn into a huge size_t.
        ASSERT_GT(t_length, 0);
        EXPECT_EQ(std::string(t_chars + t_start, size_t(t_length)), t_case.text);
    }
}

TEST(NumberFormatTest, FormattedTextKeepsTheExactValue)
{
    TQStringRef t_text = nullptr;
    ASSERT_TRUE(TQRealFormat(3.14159, TQNumberFormat{0, 2, 0}, t_text));
    double t_value = 0;
    EXPECT_TRUE(TQStringGetNumericValue(t_text, t_value));
    // The characters hold only two decimals, so reading them again would give 3.14. An exact
    // 3.14159 shows that the string carries the number it was made from.
    EXPECT_EQ(t_value, 3.14159);
    TQValueRelease(t_text);

    TQStringRef t_nan = nullptr;
    ASSERT_TRUE(TQRealFormat(NAN, 0, 2, 0, t_nan));
    std::string t_words = Native(t_nan);
    // Whether a NaN is printed with a sign depends on its sign bit and the C library, so both
    // spellings pass.
    EXPECT_TRUE(t_words == "nan" || t_words == "-nan") << t_words;
    TQValueRelease(t_nan);
}

TEST(NumberFormatTest, HugeValuesAndWidthsAreWrittenWhole)
{
    TQStringRef t_text = nullptr;
    ASSERT_TRUE(TQRealFormat(1e300, 0, 0, 0, t_text));
    // 1e300 has 301 digits before the point. Only the leading ones are compared, since the double
    // nearest to 1e300 is not exactly that power of ten.
    EXPECT_EQ(TQStringGetLength(t_text), 301u);
    EXPECT_EQ(Native(t_text).substr(0, 5), "10000");
    TQValueRelease(t_text);

    // Widths and decimals reach 65,535: the whole text is made.
    ASSERT_TRUE(TQRealFormat(1.5, 0, 500, 500, t_text));
    // One integer digit, the point and 500 decimals make 502.
    EXPECT_EQ(TQStringGetLength(t_text), 502u);
    EXPECT_EQ(Native(t_text).substr(0, 4), "1.50");
    TQValueRelease(t_text);

    // The minus, the padding zeros and "2.25" together fill exactly 65535 characters, with the
    // padding placed after the sign.
    ASSERT_TRUE(TQRealFormat(-2.25, 65535, 2, 0, t_text));
    std::string t_wide = Native(t_text);
    ASSERT_EQ(t_wide.size(), 65535u);
    EXPECT_EQ(t_wide.substr(0, 3), "-00");
    EXPECT_EQ(t_wide.substr(t_wide.size() - 5), "02.25");
    TQValueRelease(t_text);

    ASSERT_TRUE(TQRealFormat(1e300, 0, 65535, 1, t_text));
    EXPECT_EQ(TQStringGetLength(t_text), 303u);  // trailing zeros dropped to one
    TQValueRelease(t_text);
}

// The width is the pattern's length, except that a point with nothing after it is not counted:
// "0." gives 1. Decimals before the first '#' form the minimum, and the run of '#' adds up to the
// maximum; what follows that run counts only towards the width. So "0.00##0#" gives width 8,
// maximum 2 + 2 = 4 and minimum 2. Characters other than '#' count like zeros, as in "0.xy".
TEST(NumberFormatTest, ParsesPatterns)
{
    struct Case
    {
        const char *pattern;
        uint16_t width, max_decimals, min_decimals;
    };
    for (Case t_case : {Case{"0.00##", 6, 4, 2}, Case{"0", 1, 0, 0}, Case{"000", 3, 0, 0}, Case{"0.", 1, 0, 0},
                        Case{"", 0, 0, 0}, Case{"#.##", 4, 2, 0}, Case{"0.0#0", 5, 2, 1}, Case{"0.xy", 4, 2, 2},
                        Case{"0.00##0#", 8, 4, 2}, Case{".5", 2, 1, 1}})
    {
        SCOPED_TRACE(t_case.pattern);
        Text t_pattern(t_case.pattern);
        // Starting from 99, which no row expects, exposes an output that was never written; a
        // start of 0 would hide that for the empty pattern.
        uint16_t t_width = 99, t_max = 99, t_min = 99;
        ASSERT_TRUE(TQNumberFormatParse(t_pattern, t_width, t_max, t_min));
        EXPECT_EQ(t_width, t_case.width);
        EXPECT_EQ(t_max, t_case.max_decimals);
        EXPECT_EQ(t_min, t_case.min_decimals);
    }
}

// The reverse of parsing: width - max_decimals - 1 zeros, the point, min_decimals zeros, then '#'
// up to the maximum. Width 6 with 4 and 2 gives "0.00##". A width too small for its decimals
// leaves the integer part empty, so 1 with 2 and 0 gives ".##".
TEST(NumberFormatTest, MakesPatterns)
{
    struct Case
    {
        uint16_t width, max_decimals, min_decimals;
        const char *pattern;
    };
    for (Case t_case : {Case{6, 4, 2, "0.00##"}, Case{3, 0, 0, "000"}, Case{1, 0, 0, "0"}, Case{0, 0, 0, ""},
                        Case{4, 2, 2, "0.00"}, Case{1, 2, 0, ".##"}, Case{0, 3, 1, ".0##"}})
    {
        TQStringRef t_pattern = nullptr;
        ASSERT_TRUE(TQNumberFormatMake(t_case.width, t_case.max_decimals, t_case.min_decimals, t_pattern));
        EXPECT_EQ(Native(t_pattern), t_case.pattern);
        EXPECT_FALSE(TQStringIsMutable(t_pattern));
        TQValueRelease(t_pattern);
    }
    // A pattern longer than the usual ones is written whole too.
    TQStringRef t_long = nullptr;
    // 70 - 66 - 1 = 3 integer zeros, then the point, one required decimal and 65 optional ones.
    ASSERT_TRUE(TQNumberFormatMake(70, 66, 1, t_long));
    EXPECT_EQ(Native(t_long), "000.0" + std::string(65, '#'));
    TQValueRelease(t_long);
}

TEST(NumberConversionTest, ChannelsAndWrapping)
{
    EXPECT_EQ(TQChannelToReal(0), 0.0);
    EXPECT_EQ(TQChannelToReal(65535), 1.0);
    EXPECT_EQ(TQRealToChannel(1.0), 65535);
    // 0.5 * 65535 is 32767.5, and the half is cut off towards zero on both sides. The result type
    // has to hold 65535 as well as negative values.
    EXPECT_EQ(TQRealToChannel(0.5), 32767);
    EXPECT_EQ(TQRealToChannel(-0.5), -32767);

    struct Case
    {
        double value, modulus, wrapped;
    };
    // Wrapping counts from 1 to the modulus, not from 0: 7 stays 7, and 8 becomes (8 - 1) mod 7 +
    // 1 = 1. The modulus's sign is ignored, negative values mirror positive ones and 0 stays 0.
    // Fractions follow the same rule: 3.5 by 2 is 2.5 mod 2 + 1 = 1.5.
    for (Case t_case : {Case{1, 7, 1}, Case{7, 7, 7}, Case{8, 7, 1}, Case{15, -7, 1}, Case{0, 7, 0}, Case{-1, 7, -1},
                        Case{-7, 7, -7}, Case{-8, 7, -1}, Case{3.5, 2, 1.5}})
        EXPECT_EQ(TQRealWrap(t_case.value, t_case.modulus), t_case.wrapped) << t_case.value << " " << t_case.modulus;
}

TEST(NumberConversionTest, Extended80)
{
    struct Case
    {
        uint8_t bytes[10];
        double value;
    };
    const Case t_cases[] = {
        {{0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0}, 44100.0},
        {{0x3F, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0}, 1.0},
        {{0xC0, 0x00, 0x80, 0, 0, 0, 0, 0, 0, 0}, -2.0},
        {{0x40, 0x1E, 0, 0, 0, 1, 0x80, 0, 0, 0}, 1.5},
        {{0x7F, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}, HUGE_VAL},
        {{0xFF, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0}, -HUGE_VAL},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0.0},
    };
    for (const Case &t_case : t_cases)
        EXPECT_EQ(TQExtended80ToReal(t_case.bytes), t_case.value) << t_case.value;

    // Kept out of the table because -0.0 == 0.0 holds, so EXPECT_EQ could not notice a lost sign;
    // signbit can. The bytes not listed are zero by aggregate initialisation.
    const uint8_t t_negative_zero[10] = {0x80};
    double t_zero = TQExtended80ToReal(t_negative_zero);
    EXPECT_EQ(t_zero, 0.0);
    EXPECT_TRUE(std::signbit(t_zero));
}
