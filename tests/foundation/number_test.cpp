/*
 * Checks number values through creation, fetching, comparison, hashing, description, parsing and
 * in-place reuse. Integer and Real build a value inside a Number, whose destructor gives the
 * reference back when a case ends, while parse results go through Outcome, which turns success,
 * kind and value into one string and releases the value. Most tests loop over a table of cases, so
 * a new input usually means a new row. The fixture is tq_test::NoPendingErrorTest. One test
 * changes the process-wide numeric locale and must put it back before it formats a result.
 */
#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/number.h"
#include "foundation/string.h"
#include "test-support.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{
using tq_test::TextOf;

// A number that releases itself.
struct Number
{
    // Null while nothing is held. The destructor passes it to TQValueRelease even then, as happens
    // for a moved-from Number.
    TQNumberRef ref = nullptr;
    Number() = default;
    // Takes over the reference and clears the source, so that one reference is released once.
    // Returning from Integer and Real and filling the Case arrays depend on this.
    Number(Number &&other) noexcept : ref(other.ref)
    {
        other.ref = nullptr;
    }
    // A copy would hold the same pointer without a retain of its own, and both destructors would
    // release it.
    Number(const Number &) = delete;
    Number &operator=(const Number &) = delete;
    ~Number()
    {
        TQValueRelease(ref);
    }
};

// EXPECT is used because the ASSERT macros return without a value, which a function returning
// Number can't do. A failed creation is therefore reported and the test runs on.
Number Integer(int32_t value)
{
    Number t_number;
    EXPECT_TRUE(TQNumberCreateWithInteger(value, t_number.ref));
    return t_number;
}

// Shares its name with the overload taking text: Real(2.5) makes a number, Real("2.500000") makes
// the string that Outcome should give.
Number Real(double value)
{
    Number t_number;
    EXPECT_TRUE(TQNumberCreateWithReal(value, t_number.ref));
    return t_number;
}

// What a parse gave: "fail", "int N" or "real X". The number is read by
// reference, after the parse in the same call has filled it in.
std::string Outcome(bool parsed, TQNumberRef &number)
{
    // On failure the number is neither read nor released, so callers may pass one that is still
    // null.
    if (!parsed)
        return "fail";
    // std::to_string writes six decimals, so 1.5e3 becomes "real 1500.000000". It also follows
    // LC_NUMERIC, so the locale has to be "C" here for the expected strings to match.
    std::string t_outcome = TQNumberIsReal(number) ? "real " + std::to_string(TQNumberFetchAsReal(number))
                                                   : "int " + std::to_string(TQNumberFetchAsInteger(number));
    // The caller's variable still holds the old pointer after this. It may be used again as the
    // out value of another parse, but not read.
    TQValueRelease(number);
    return t_outcome;
}

std::string Real(const char *text)
{
    return std::string("real ") + text;
}

using NumberTest = tq_test::NoPendingErrorTest;

// The kind turns on whether the value fits a signed 32-bit integer: 0x7FFFFFFF does and stays an
// integer, 0x80000000 is one more and becomes the real 2147483648.
TEST_F(NumberTest, UnsignedCreationPicksTheKind)
{
    Number t_big;
    ASSERT_TRUE(TQNumberCreateWithUnsignedInteger(0x80000000u, t_big.ref));
    EXPECT_TRUE(TQNumberIsReal(t_big.ref));
    EXPECT_EQ(TQNumberFetchAsReal(t_big.ref), 2147483648.0);

    Number t_max;
    ASSERT_TRUE(TQNumberCreateWithUnsignedInteger(0x7FFFFFFFu, t_max.ref));
    EXPECT_TRUE(TQNumberIsInteger(t_max.ref));
    EXPECT_EQ(TQNumberFetchAsInteger(t_max.ref), 0x7FFFFFFF);
}

TEST_F(NumberTest, FetchesRoundHalfAwayFromZero)
{
    struct Case
    {
        double real;
        int32_t as_integer;
        uint32_t as_unsigned;
    };
    // Halves go away from zero, so 2.5 gives 3 and -2.5 gives -3. Values outside the target range
    // are clamped: -2.5 is 0 as unsigned, and 4294967295 is INT32_MAX as signed. NaN reads as 0
    // both ways.
    const std::vector<Case> t_cases = {
        {2.5, 3, 3},           {-2.5, -3, 0},       {2.4999, 2, 2},           {-2.4999, -2, 0},
        {-0.4, 0, 0},          {0.0, 0, 0},         {4294967295.0, INT32_MAX, 0xFFFFFFFFu},
        {std::nan(""), 0, 0},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.real);
        Number t_number = Real(t_case.real);
        EXPECT_EQ(TQNumberFetchAsInteger(t_number.ref), t_case.as_integer);
        EXPECT_EQ(TQNumberFetchAsUnsignedInteger(t_number.ref), t_case.as_unsigned);
    }

    // An integer is clamped as well: -1 gives 0 as unsigned and does not wrap to 4294967295.
    Number t_minus_one = Integer(-1);
    EXPECT_EQ(TQNumberFetchAsUnsignedInteger(t_minus_one.ref), 0u);
    EXPECT_EQ(TQNumberFetchAsReal(t_minus_one.ref), -1.0);
}

TEST_F(NumberTest, StrictIndexNeedsAnIntegralValue)
{
    struct Case
    {
        double real;
        bool is_index;
        index_t index;
    };
    // Nothing is rounded here: 3.5 is refused although the plain fetch would give 4. Being whole
    // is not enough either, since 1e12 is refused for its size.
    const std::vector<Case> t_cases = {
        {3.0, true, 3}, {-2.0, true, -2}, {3.5, false, 0}, {std::nan(""), false, 0},
        {std::numeric_limits<double>::infinity(), false, 0}, {1e12, false, 0},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.real);
        Number t_number = Real(t_case.real);
        // 77 is no expected index, so finding it afterwards shows that a refused fetch leaves the
        // out value alone.
        index_t t_index = 77;
        EXPECT_EQ(TQNumberStrictFetchAsIndex(t_number.ref, t_index), t_case.is_index);
        EXPECT_EQ(t_index, t_case.is_index ? t_case.index : 77);
    }

    Number t_integer = Integer(-5);
    index_t t_index = 0;
    EXPECT_TRUE(TQNumberStrictFetchAsIndex(t_integer.ref, t_index));
    EXPECT_EQ(t_index, -5);
}

TEST_F(NumberTest, ComparesAsIntegersOrAsReals)
{
    struct Case
    {
        Number a;
        Number b;
        int sign;
    };
    // A plain array, because std::vector would copy the cases out of its initializer list and
    // Number can't be copied.
    Case t_cases[] = {
        {Integer(INT32_MIN), Integer(1), -1},
        {Integer(1), Integer(INT32_MIN), 1},
        {Integer(7), Integer(7), 0},
        {Integer(1), Real(1.5), -1},
        {Real(2.0), Integer(2), 0},
        {Real(std::nan("")), Integer(1), 0},
    };
    for (const Case &t_case : t_cases)
    {
        // Just the sign of the result is compared, not its size. The INT32_MIN rows catch a
        // comparison done by 32-bit subtraction: INT32_MIN - 1 would wrap to a positive number.
        // NaN against 1 counts as equal.
        int32_t t_result = TQNumberCompareTo(t_case.a.ref, t_case.b.ref);
        EXPECT_EQ((t_result > 0) - (t_result < 0), t_case.sign)
            << TQNumberFetchAsReal(t_case.a.ref) << " vs " << TQNumberFetchAsReal(t_case.b.ref);
    }
}

TEST_F(NumberTest, EqualityAndHashAsValues)
{
    Number t_one = Integer(1);
    Number t_one_real = Real(1.0);
    Number t_two = Integer(2);
    Number t_nan = Real(std::nan(""));

    // Integer 1 and real 1.0 are equal, so they must hash alike too, or a hashed lookup with one
    // would miss the other.
    EXPECT_TRUE(TQValueIsEqualTo(t_one.ref, t_one_real.ref));
    EXPECT_EQ(TQValueHash(t_one.ref), TQValueHash(t_one_real.ref));
    EXPECT_FALSE(TQValueIsEqualTo(t_one.ref, t_two.ref));
    // Equality agrees with the ordering test, where NaN compared with a number gives 0.
    EXPECT_TRUE(TQValueIsEqualTo(t_nan.ref, t_two.ref));
    EXPECT_EQ(TQValueHash(t_two.ref), TQHashInteger(2));
}

TEST_F(NumberTest, Descriptions)
{
    struct Case
    {
        Number number;
        std::u16string expected;
    };
    // The kind shows in the text: real 1.0 is described as "1.000000", although it equals the
    // integer 1, and reals carry six decimals.
    Case t_cases[] = {
        {Integer(-5), u"-5"},
        {Real(2.5), u"2.500000"},
        {Real(1.0), u"1.000000"},
    };
    for (const Case &t_case : t_cases)
    {
        // Filled in by the copy call. The test owns the description and releases it once it has
        // been compared.
        TQStringRef t_description;
        ASSERT_TRUE(TQValueCopyDescription(t_case.number.ref, t_description));
        EXPECT_EQ(TextOf(t_description), t_case.expected);
        TQValueRelease(t_description);
    }
}

TEST_F(NumberTest, Constants)
{
    EXPECT_TRUE(TQNumberIsInteger(kTQZero));
    EXPECT_EQ(TQNumberFetchAsInteger(kTQZero), 0);
    EXPECT_EQ(TQNumberFetchAsInteger(kTQOne), 1);
    EXPECT_EQ(TQNumberFetchAsInteger(kTQMinusOne), -1);
}

TEST_F(NumberTest, ParsesWholeTexts)
{
    struct Case
    {
        const char *text;
        std::string expected;
    };
    // White space may lead but not trail, and an empty text is 0 while a lone space fails. A
    // decimal integer beyond 32 bits turns into a real, as 2147483648 does, but hexadecimal does
    // not: 0xFFFFFFFF fails. So does 1e400, which is too large for a double.
    const std::vector<Case> t_cases = {
        {"12", "int 12"},
        {"-4711", "int -4711"},
        {" 12", "int 12"},
        {"", "int 0"},
        {"2147483647", "int 2147483647"},
        {"2147483648", Real("2147483648.000000")},
        {"-2147483649", Real("-2147483649.000000")},
        {"0x1F", "int 31"},
        {"0X7fffffff", "int 2147483647"},
        {"0xFFFFFFFF", "fail"},
        {"0x1.8p1", "fail"},
        {"0xg", "fail"},
        {"1.5e3", Real("1500.000000")},
        {"3.25", Real("3.250000")},
        {"-.5", Real("-0.500000")},
        {"1e400", "fail"},
        {"12 ", "fail"},
        {"1,5", "fail"},
        {" ", "fail"},
        {"abc", "fail"},
        {"0x", "fail"},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.text);
        TQStringRef t_string;
        ASSERT_TRUE(TQStringCreateWithCString(t_case.text, t_string));
        TQNumberRef t_number = nullptr;
        EXPECT_EQ(Outcome(TQNumberParse(t_string, t_number), t_number), t_case.expected);

        // The same text held as UTF-16 parses alike.
        std::u16string t_units(t_case.text, t_case.text + strlen(t_case.text));
        TQStringRef t_unicode;
        ASSERT_TRUE(TQStringCreateUnicodeWithChars(t_units.data(), uindex_t(t_units.size()), t_unicode));
        // t_number may still hold the pointer that the previous Outcome released; the parse
        // overwrites it before it is read again.
        EXPECT_EQ(Outcome(TQNumberParse(t_unicode, t_number), t_number), t_case.expected);
        EXPECT_EQ(Outcome(TQNumberParseUnicodeChars(t_units.data(), uindex_t(t_units.size()), t_number), t_number),
                  t_case.expected);

        TQValueRelease(t_unicode);
        TQValueRelease(t_string);
    }
}

TEST_F(NumberTest, IntegerParseTakesOnlyDecimalIntegers)
{
    // Stricter than TQNumberParse: 0x1F and 2147483648, which that function reads as an integer
    // and a real, both fail here.
    const std::vector<std::pair<const char *, std::string>> t_cases = {
        {"12", "int 12"}, {"-3", "int -3"}, {"1.5", "fail"}, {"0x1F", "fail"}, {"2147483648", "fail"},
    };
    for (const auto &[t_text, t_expected] : t_cases)
    {
        TQNumberRef t_number = nullptr;
        EXPECT_EQ(Outcome(TQNumberParseInteger(TQSTR(t_text), t_number), t_number), t_expected) << t_text;
    }
}

TEST_F(NumberTest, UnitsWithoutNativeFormsAreNotDigits)
{
    // U+0662 is ARABIC-INDIC DIGIT TWO; it reads as "?" and so is no number.
    const unichar_t t_units[] = {u'1', 0x0662};
    TQNumberRef t_number = nullptr;
    // The leading "1" is not taken as a number by itself, because this call must use up the whole
    // text.
    EXPECT_FALSE(TQNumberParseUnicodeChars(t_units, 2, t_number));
}

TEST_F(NumberTest, ParsesRanges)
{
    struct Case
    {
        const char *text;
        uindex_t start;
        uindex_t count;
        std::string expected;
    };
    // A count past the end is cut to the text. 0xFFFFFFFF guards the arithmetic, as 2 + 0xFFFFFFFF
    // is 1 in 32 bits. Inside the range the whole text must parse: "b12" fails, and three
    // characters of "0x1F" are "0x1", giving 1.
    const std::vector<Case> t_cases = {
        {"ab123cd", 2, 3, "int 123"},
        {"ab12", 2, 100, "int 12"},
        {"ab12", 2, 0xFFFFFFFFu, "int 12"},
        {"x1.5y", 1, 3, Real("1.500000")},
        {"ab12", 1, 3, "fail"},
        {"0x1F", 0, 3, "int 1"},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.text);
        TQNumberRef t_number = nullptr;
        EXPECT_EQ(Outcome(TQNumberParseOffset(TQSTR(t_case.text), t_case.start, t_case.count, t_number), t_number),
                  t_case.expected);
    }
}

TEST_F(NumberTest, ParsesTheLongestPrefix)
{
    struct Case
    {
        const char *text;
        uindex_t start;
        std::string expected;
        uindex_t consumed;
    };
    // Consumed is counted from start, not from the beginning of the text: "ab-7z" from 2 uses the
    // two characters "-7". Skipped white space counts as well, so " 8" gives 2. "0xg" fails
    // instead of stopping after the "0", and a start beyond the end fails.
    const std::vector<Case> t_cases = {
        {"42abc", 0, "int 42", 2},
        {"abc", 0, "fail", 0},
        {"0x1Fg", 0, "int 31", 4},
        {"0xg", 0, "fail", 0},
        {"3.5kg", 0, Real("3.500000"), 3},
        {"1e3x", 0, Real("1000.000000"), 3},
        {"ab-7z", 2, "int -7", 2},
        {" 8", 0, "int 8", 2},
        {"99", 5, "fail", 0},
        {"99999999999x", 0, Real("99999999999.000000"), 11},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.text);
        TQNumberRef t_number = nullptr;
        uindex_t t_consumed = 0;
        bool t_parsed = TQNumberParseOffsetPartial(TQSTR(t_case.text), t_case.start, t_consumed, t_number);
        EXPECT_EQ(Outcome(t_parsed, t_number), t_case.expected);
        // The consumed count is checked on success alone; the zeros in the failing rows are not
        // compared.
        if (t_parsed)
        {
            EXPECT_EQ(t_consumed, t_case.consumed);
        }
    }
}

// The engine reads numbers with "." whatever the user's locale.
TEST_F(NumberTest, ParsesAPointInAnyLocale)
{
    if (!tq_test::SelectDecimalCommaLocale())
        GTEST_SKIP() << "no locale with a decimal comma installed";

    TQNumberRef t_number = nullptr;
    bool t_parsed = TQNumberParse(TQSTR("1.5"), t_number);
    // Has to come before Outcome, whose std::to_string would otherwise write "1,500000". It also
    // keeps the comma locale from reaching later tests.
    setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(Outcome(t_parsed, t_number), Real("1.500000"));
}

}  // namespace

namespace
{

// Reusing a slot's number changes it in place only where nobody else could
// see the change: a shared or interned number stays as it was.
TEST_F(NumberTest, ReuseChangesOnlyANumberNobodyElseHolds)
{
    struct Case
    {
        const char *name;
        bool shared;
        bool interned;
        bool integer;
    };
    // The sole integer row also covers a change of kind: the integer 7 becomes the real 0.25
    // within the same object.
    const Case kCases[] = {
        {"sole real", false, false, false},
        {"sole integer", false, false, true},
        {"shared real", true, false, false},
        {"interned real", false, true, false},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.name);
        Number t_slot = t_case.integer ? Integer(7) : Real(7.5);
        if (t_case.interned)
        {
            // The slot gives up its own reference and takes over the one TQValueInter returned, so
            // it still owns exactly one for the destructor to release.
            TQValueRef t_unique = nullptr;
            ASSERT_TRUE(TQValueInter(t_slot.ref, t_unique));
            TQValueRelease(t_slot.ref);
            t_slot.ref = static_cast<TQNumberRef>(t_unique);
        }
        TQNumberRef t_other = t_case.shared ? TQValueRetain(t_slot.ref) : nullptr;
        TQNumberRef t_before = t_slot.ref;
        // Read before the reuse, which may overwrite the number in place.
        double t_old = TQNumberFetchAsReal(t_before);
        bool t_sole = !t_case.shared && !t_case.interned;
        ASSERT_TRUE(TQNumberReuseWithReal(t_slot.ref, 0.25));
        EXPECT_TRUE(TQNumberIsReal(t_slot.ref));
        EXPECT_EQ(TQNumberFetchAsReal(t_slot.ref), 0.25);
        // The address tells whether the object was reused or replaced. t_before is only compared
        // here, not read, since the slot's reference to it may be gone.
        EXPECT_EQ(t_slot.ref == t_before, t_sole);
        if (t_other != nullptr)
        {
            EXPECT_EQ(TQNumberFetchAsReal(t_other), t_old);
            TQValueRelease(t_other);
        }
    }
}

// A null slot is valid input: the call then creates a number, which the slot owns.
TEST_F(NumberTest, ReuseOfAnEmptySlotMakesANumber)
{
    Number t_slot;
    ASSERT_TRUE(TQNumberReuseWithReal(t_slot.ref, -3.5));
    ASSERT_NE(t_slot.ref, nullptr);
    EXPECT_EQ(TQNumberFetchAsReal(t_slot.ref), -3.5);
}

}  // namespace
