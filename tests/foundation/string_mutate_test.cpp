#include "foundation/error.h"
#include "foundation/string-private.h"
#include "foundation/string.h"
#include "test-support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using tq_test::MakeMutableString;
using tq_test::NativeChars;
using tq_test::TextOf;

class StringAppendTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TQErrorReset();
        m_string = MakeMutableString("abc");
        ASSERT_FALSE(HasFailure());
    }
    void TearDown() override
    {
        TQValueRelease(m_string);
    }

    TQStringRef m_string = nullptr;
};

TEST_F(StringAppendTest, StaysNativeWhileUnitsHaveNativeForms)
{
    const unichar_t t_units[] = {u'd', 0xE9};
    ASSERT_TRUE(TQStringAppendChars(m_string, t_units, 2));
    ASSERT_TRUE(TQStringAppendChar(m_string, u'!'));

    // A UTF-16 string whose units are all native is written natively too.
    const unichar_t t_wide[] = {u'x', u'y'};
    TQStringRef t_unicode;
    ASSERT_TRUE(TQStringCreateUnicodeWithChars(t_wide, 2, t_unicode));
    ASSERT_TRUE(TQStringAppend(m_string, t_unicode));
    TQValueRelease(t_unicode);

    EXPECT_TRUE(TQStringIsNative(m_string));
    EXPECT_EQ(TextOf(m_string), u"abcd\u00E9!xy");
    EXPECT_EQ(TQStringGetNativeCharPtr(m_string)[TQStringGetLength(m_string)], 0);
}

TEST_F(StringAppendTest, UnitAboveNativeRangeConvertsToUnicode)
{
    const unichar_t t_units[] = {u'd', 0x263A, u'e'};
    ASSERT_TRUE(TQStringAppendChars(m_string, t_units, 3));
    EXPECT_FALSE(TQStringIsNative(m_string));
    EXPECT_FALSE(TQStringCanBeNative(m_string));
    EXPECT_EQ(TextOf(m_string), u"abcd\u263Ae");

    // Native characters written into UTF-16 storage are widened.
    ASSERT_TRUE(TQStringAppendNativeChars(m_string, NativeChars("\xE9z"), 2));
    EXPECT_EQ(TextOf(m_string), u"abcd\u263Ae\u00E9z");
    EXPECT_EQ(TQStringGetCharPtr(m_string)[TQStringGetLength(m_string)], 0);
}

TEST_F(StringAppendTest, NativeUnitsKeepAUnicodeStringNativeAble)
{
    ASSERT_TRUE(TQStringGetCharPtr(m_string) != nullptr);  // widens the storage
    ASSERT_FALSE(TQStringIsNative(m_string));
    ASSERT_TRUE(TQStringAppendChar(m_string, 0xE9));
    EXPECT_TRUE(TQStringCanBeNative(m_string));
    ASSERT_TRUE(TQStringAppendChar(m_string, 0x3A3));
    EXPECT_FALSE(TQStringCanBeNative(m_string));
    EXPECT_EQ(TextOf(m_string), u"abc\u00E9\u03A3");
}

TEST_F(StringAppendTest, AppendsClampedSubstrings)
{
    struct Case
    {
        TQRange range;
        std::u16string expected;
    };
    const std::vector<Case> t_cases = {
        {TQRangeMake(1, 2), u"bc"},
        {TQRangeMake(3, 100), u"d"},
        {TQRangeMake(10, 5), u""},
        {TQRangeMake(0, 0xFFFFFFFFu), u"abcd"},
        {TQRangeMake(2, 0xFFFFFFFFu), u"cd"},
    };
    TQStringRef t_source = TQSTR("abcd");
    for (const Case &t_case : t_cases)
    {
        TQStringRef t_target;
        ASSERT_TRUE(TQStringCreateMutable(0, t_target));
        ASSERT_TRUE(TQStringAppendSubstring(t_target, t_source, t_case.range));
        EXPECT_EQ(TextOf(t_target), t_case.expected) << t_case.range.start << "," << t_case.range.count;
        TQValueRelease(t_target);
    }
}

TEST_F(StringAppendTest, AppendingToItselfDoublesTheText)
{
    ASSERT_TRUE(TQStringAppend(m_string, m_string));
    EXPECT_EQ(TextOf(m_string), u"abcabc");
    ASSERT_TRUE(TQStringAppendSubstring(m_string, m_string, TQRangeMake(4, 2)));
    EXPECT_EQ(TextOf(m_string), u"abcabcbc");
}

TEST_F(StringAppendTest, MutableCopyChangesWithoutTouchingItsSource)
{
    TQStringRef t_source;
    ASSERT_TRUE(TQStringCreateWithNativeChars(NativeChars("hello"), 5, t_source));
    TQStringRef t_copy;
    ASSERT_TRUE(TQStringMutableCopy(t_source, t_copy));
    ASSERT_TRUE(TQStringAppendChar(t_copy, u'!'));
    EXPECT_EQ(TextOf(t_copy), u"hello!");
    EXPECT_EQ(TextOf(t_source), u"hello");
    TQValueRelease(t_copy);
    TQValueRelease(t_source);

    // A frozen copy keeps its text when the mutable string changes next.
    TQStringRef t_frozen;
    ASSERT_TRUE(TQStringCopy(m_string, t_frozen));
    ASSERT_TRUE(TQStringAppendChar(m_string, 0x263A));
    EXPECT_EQ(TextOf(t_frozen), u"abc");
    EXPECT_EQ(TextOf(m_string), u"abc\u263A");
    TQValueRelease(t_frozen);
}

TEST(StringAppendGrowthTest, GrowsInStepsOf64)
{
    TQStringRef t_string;
    ASSERT_TRUE(TQStringCreateMutable(0, t_string));
    EXPECT_EQ(TQStringRecordOf(t_string)->capacity, 63u);

    std::u16string t_expected;
    for (int i = 0; i < 64; i++)
    {
        unichar_t t_unit = unichar_t(u'a' + i % 26);
        ASSERT_TRUE(TQStringAppendChar(t_string, t_unit));
        t_expected.push_back(t_unit);
    }
    EXPECT_EQ(TQStringRecordOf(t_string)->capacity, 127u);
    EXPECT_EQ(TextOf(t_string), t_expected);
    TQValueRelease(t_string);
}

}  // namespace
