/*
 * Formats text through TQStringFormat and TQStringAppendFormat and compares it with literal
 * expectations. The fixture builds a string and two numbers for the %@ conversions before each
 * test and releases them afterwards. Table rows wrap their variadic call in a callable that stores
 * into a reference, and one loop runs the call, compares the text and releases the result. An
 * unknown conversion must return false with no error pending, so the fixture clears the error
 * state first.
 */
#include "foundation/error.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/string.h"
#include "test-support.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace
{

using tq_test::TextOf;

// Turns each char into one UTF-16 unit without decoding. That is right for ASCII, which is all the
// expected texts here hold; where char is signed, a byte such as 0xE9 would become 0xFFE9.
std::u16string Widen(const std::string &text)
{
    return std::u16string(text.begin(), text.end());
}

struct FormatCase
{
    const char *name;
    // Argument types and counts differ from row to row, so the call is stored whole. It returns
    // the formatter's result and leaves the new string in the reference, which the running loop
    // releases.
    std::function<bool(TQStringRef &)> format;
    std::string expected;
};

class StringFormatTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TQErrorReset();
        const unichar_t t_abcd[] = {u'a', u'b', u'c', u'd'};
        ASSERT_TRUE(TQStringCreateWithChars(t_abcd, 4, m_abcd));
        ASSERT_TRUE(TQNumberCreateWithInteger(2, m_two));
        ASSERT_TRUE(TQNumberCreateWithReal(2.5, m_two_and_a_half));
    }
    void TearDown() override
    {
        TQValueRelease(m_abcd);
        TQValueRelease(m_two);
        TQValueRelease(m_two_and_a_half);
    }

    TQStringRef m_abcd = nullptr;
    TQNumberRef m_two = nullptr;
    TQNumberRef m_two_and_a_half = nullptr;
};

TEST_F(StringFormatTest, FormatsTheLanguage)
{
    // "%*@" takes the address of a range and then the value. On "abcd", {1, 2} picks "bc", and {3,
    // 100} is cut to the one unit left after index 3, "d".
    TQRange t_middle = TQRangeMake(1, 2);
    TQRange t_past_end = TQRangeMake(3, 100);
    const std::string t_long(600, 'z');

    const std::vector<FormatCase> t_cases = {
        {"no percent", [](TQStringRef &s) { return TQStringFormat(s, "plain text"); }, "plain text"},
        {"empty", [](TQStringRef &s) { return TQStringFormat(s, ""); }, ""},
        {"percent after int", [](TQStringRef &s) { return TQStringFormat(s, "%d%%", 5); }, "5%"},
        {"string unquoted", [](TQStringRef &s) { return TQStringFormat(s, "<%@>", TQSTR("abc")); }, "<abc>"},
        {"name", [](TQStringRef &s) { return TQStringFormat(s, "%@", TQNAME("SomeName")); }, "SomeName"},
        {"integer number", [this](TQStringRef &s) { return TQStringFormat(s, "%@", m_two); }, "2"},
        {"real number", [this](TQStringRef &s) { return TQStringFormat(s, "%@", m_two_and_a_half); }, "2.500000"},
        {"null pointer", [](TQStringRef &s) { return TQStringFormat(s, "%@", static_cast<TQValueRef>(nullptr)); },
         "(null)"},
        {"range inside", [&](TQStringRef &s) { return TQStringFormat(s, "%*@", &t_middle, m_abcd); }, "bc"},
        {"range past end", [&](TQStringRef &s) { return TQStringFormat(s, "%*@", &t_past_end, m_abcd); }, "d"},
        {"flags before @ ignored", [this](TQStringRef &s) { return TQStringFormat(s, "%-08.3l@", m_abcd); },
         "abcd"},
        {"c string then value",
         [this](TQStringRef &s) { return TQStringFormat(s, "%s and %@!", "first", m_abcd); }, "first and abcd!"},
        {"width and precision", [](TQStringRef &s) { return TQStringFormat(s, "%5.2f|", 3.14159); }, " 3.14|"},
        {"left aligned", [](TQStringRef &s) { return TQStringFormat(s, "%-3d|", 7); }, "7  |"},
        {"long long", [](TQStringRef &s) { return TQStringFormat(s, "%lld", 1099511627776LL); }, "1099511627776"},
        {"size", [](TQStringRef &s) { return TQStringFormat(s, "%zu", size_t(42)); }, "42"},
        {"star width", [](TQStringRef &s) { return TQStringFormat(s, "%*d", 4, 7); }, "   7"},
        {"star precision", [](TQStringRef &s) { return TQStringFormat(s, "%.*f", 3, 2.0); }, "2.000"},
        {"long output", [](TQStringRef &s) { return TQStringFormat(s, "%300d", 1); }, std::string(299, ' ') + "1"},
        {"long format run", [&](TQStringRef &s) { return TQStringFormat(s, (t_long + "%d").c_str(), 9); },
         t_long + "9"},
        // Every argument type must be stepped over by its own size for the
        // values after it to land right.
        {"walks every argument type",
         [this](TQStringRef &s) {
             // Short and char arguments arrive promoted to int, while 4LL, 8.5L and the pointers
             // keep their own sizes. A wrong step anywhere would spoil the later values, so a
             // second %@ closes the list and must still read m_two.
             return TQStringFormat(s, "%hhd %hd %ld %lld %jd %zu %td %Lf %e %s %c %x %@ %lu|%@", 1, 2, 3L, 4LL,
                                   intmax_t(5), size_t(6), ptrdiff_t(7), 8.5L, 9.0, "ten", 'k', 12u, m_abcd,
                                   static_cast<unsigned long>(13), m_two);
         },
         "1 2 3 4 5 6 7 8.500000 9.000000e+00 ten k c abcd 13|2"},
        {"star width and precision before value",
         [this](TQStringRef &s) { return TQStringFormat(s, "[%*.*s]%@", 6, 2, "abcdef", m_two); }, "[    ab]2"},
    };

    for (const FormatCase &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        TQStringRef t_result = nullptr;
        ASSERT_TRUE(t_case.format(t_result));
        EXPECT_EQ(TextOf(t_result), Widen(t_case.expected));
        EXPECT_FALSE(TQStringIsMutable(t_result));
        TQValueRelease(t_result);
    }
    EXPECT_FALSE(TQErrorIsPending());
}

TEST_F(StringFormatTest, UnknownConversionFailsWithoutError)
{
    // The formats fail at different points: at once, after literal text, at a lone percent, at a
    // width with no conversion, and after a good "%ld" that has already used up 1L.
    const char *const t_formats[] = {"%q", "abc %n", "trailing %", "%5", "%ld then %k"};
    for (const char *t_format : t_formats)
    {
        SCOPED_TRACE(t_format);
        TQStringRef t_result = nullptr;
        EXPECT_FALSE(TQStringFormat(t_result, t_format, 1L, 2));
        // The reference keeps its null, so a failed call leaves nothing to release.
        EXPECT_EQ(t_result, nullptr);
        EXPECT_FALSE(TQErrorIsPending());
    }
}

TEST_F(StringFormatTest, InsertsUnicodeValuesAsTheyAre)
{
    const unichar_t t_units[] = {u'x', 0x263A};
    TQStringRef t_smile;
    ASSERT_TRUE(TQStringCreateWithChars(t_units, 2, t_smile));

    TQStringRef t_result;
    ASSERT_TRUE(TQStringFormat(t_result, "%d:%@.", 1, t_smile));
    EXPECT_EQ(TextOf(t_result), u"1:x\u263A.");
    // U+263A has no native form, so one such unit in an inserted value makes the whole result
    // UTF-16.
    EXPECT_FALSE(TQStringIsNative(t_result));

    TQValueRelease(t_result);
    TQValueRelease(t_smile);
}

TEST_F(StringFormatTest, AppendFormatAddsToTheEnd)
{
    TQStringRef t_string;
    ASSERT_TRUE(TQStringCreateMutable(0, t_string));
    ASSERT_TRUE(TQStringAppendFormat(t_string, "x=%d", 3));
    ASSERT_TRUE(TQStringAppendFormat(t_string, ", y=%@", m_abcd));
    EXPECT_EQ(TextOf(t_string), u"x=3, y=abcd");

    // A failed append must leave the earlier text as it was, with no partial output added.
    EXPECT_FALSE(TQStringAppendFormat(t_string, "%q"));
    EXPECT_EQ(TextOf(t_string), u"x=3, y=abcd");
    TQValueRelease(t_string);
}

// The engine writes numbers with "." whatever the user's locale.
TEST_F(StringFormatTest, RealsUseAPointInAnyLocale)
{
    if (!tq_test::SelectDecimalCommaLocale())
        GTEST_SKIP() << "no locale with a decimal comma installed";

    TQStringRef t_result;
    // The outcome is kept in a variable so that the locale, which belongs to the whole process, is
    // set back before an assertion can leave the test early.
    bool t_formatted = TQStringFormat(t_result, "%.1f", 2.5);
    setlocale(LC_NUMERIC, "C");
    ASSERT_TRUE(t_formatted);
    EXPECT_EQ(TextOf(t_result), u"2.5");
    TQValueRelease(t_result);
}

}  // namespace
