/*
 * Changes strings through the writing operations and checks the resulting text together with its
 * storage, which is either native (one byte a unit) or UTF-16. Most tests walk a table: a row's
 * start text becomes a mutable string, the operation runs on it, and the text and storage kind are
 * compared before the strings are released. UTF-16 storage is expected to stay UTF-16 even when an
 * edit leaves only units with native forms, so storage and text are checked separately. Asking a
 * native string for its UTF-16 pointer converts it, so the storage kind has to be checked before
 * that call.
 */
#include "foundation/error.h"
#include "foundation/string-private.h"
#include "foundation/string.h"
#include "test-support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

using tq_test::ExpectOutOfMemoryPending;
using tq_test::MakeMutableString;
using tq_test::MakeText;
using tq_test::NativeChars;
using tq_test::TextOf;

// A mutable string of the text; with unicode set its storage is UTF-16 even
// when every unit has a native form.
TQStringRef MakeMutable(const std::u16string &text, bool unicode = false)
{
    // The caller owns the result and must release it. Without the unicode argument the storage
    // follows the text: "abc" stays native, while a text holding U+263A is converted during the
    // append.
    TQStringRef t_string = nullptr;
    EXPECT_TRUE(TQStringCreateMutable(0, t_string));
    EXPECT_TRUE(TQStringAppendChars(t_string, text.data(), uindex_t(text.size())));
    // The pointer call does the work here: asking for UTF-16 units widens the storage in place and
    // leaves the text alone.
    if (unicode)
    {
        EXPECT_NE(TQStringGetCharPtr(t_string), nullptr);
    }
    return t_string;
}

uint32_t LowFlags(TQStringRef string)
{
    // The comparison covers the low eight bits, where the mutable, storage and text attribute
    // flags used below lie. Higher bits of the word are masked off so they can't upset an exact
    // comparison.
    return TQStringRecordOf(string)->flags & 0xFF;
}

// ---- Appending (from the first cut of this unit) ----

class StringAppendTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TQErrorReset();
        m_string = MakeMutableString("abc");
        // MakeMutableString may have recorded a failure without stopping. A fatal assertion in
        // SetUp keeps the test body from running on a string that was not made properly.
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
    // U+00E9 lies above ASCII but still has a native form, so appending it must not convert the
    // storage.
    const unichar_t t_units[] = {u'd', 0xE9};
    ASSERT_TRUE(TQStringAppendChars(m_string, t_units, 2));
    ASSERT_TRUE(TQStringAppendChar(m_string, u'!'));

    // A UTF-16 string whose units are all native is written natively too.
    const unichar_t t_wide[] = {u'x', u'y'};
    TQStringRef t_unicode;
    ASSERT_TRUE(TQStringCreateUnicodeWithChars(t_wide, 2, t_unicode));
    ASSERT_TRUE(TQStringAppend(m_string, t_unicode));
    // The source is released before the text is read, so the appended units must by then belong to
    // m_string.
    TQValueRelease(t_unicode);

    EXPECT_TRUE(TQStringIsNative(m_string));
    EXPECT_EQ(TextOf(m_string), u"abcd\u00E9!xy");
    // The storage keeps a zero unit just after the text, at the index equal to the length, and
    // appending has to move it along.
    EXPECT_EQ(TQStringGetNativeCharPtr(m_string)[TQStringGetLength(m_string)], 0);
}

TEST_F(StringAppendTest, UnitAboveNativeRangeConvertsToUnicode)
{
    // One unit without a native form converts the whole string: the existing "abc" is widened, and
    // the 'd' and 'e' around U+263A are stored as UTF-16 too.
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
    // Being native and being able to be native are separate answers. U+00E9 leaves the UTF-16
    // string convertible, and U+03A3 then ends that, because it has no native form.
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
    // Start and count are both clamped to the four units of the source: {3, 100} leaves one unit
    // and {10, 5} leaves none. In {2, 0xFFFFFFFF} a plain 32-bit sum of start and count would wrap
    // to 1, so the end can't be found by adding them first.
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

TEST_F(StringAppendTest, MutableCopyChangesWithoutTouchingItsSource)
{
    TQStringRef t_source;
    ASSERT_TRUE(TQStringCreateWithNativeChars(NativeChars("hello"), 5, t_source));
    TQStringRef t_copy;
    ASSERT_TRUE(TQStringMutableCopy(t_source, t_copy));
    // Writing to the copy must first give it text of its own if it still shares the source's, or
    // "hello" would change as well.
    ASSERT_TRUE(TQStringAppendChar(t_copy, u'!'));
    EXPECT_EQ(TextOf(t_copy), u"hello!");
    EXPECT_EQ(TextOf(t_source), u"hello");
    TQValueRelease(t_copy);
    TQValueRelease(t_source);

    // A frozen copy keeps its text when the mutable string changes next.
    TQStringRef t_frozen;
    ASSERT_TRUE(TQStringCopy(m_string, t_frozen));
    // U+263A changes the storage as well as the text of m_string. The frozen copy must keep its
    // three units through both changes.
    ASSERT_TRUE(TQStringAppendChar(m_string, 0x263A));
    EXPECT_EQ(TextOf(t_frozen), u"abc");
    EXPECT_EQ(TextOf(m_string), u"abc\u263A");
    TQValueRelease(t_frozen);
}

TEST(StringAppendGrowthTest, GrowsInStepsOf64)
{
    TQStringRef t_string;
    ASSERT_TRUE(TQStringCreateMutable(0, t_string));
    // One slot goes to the closing zero, so a block of 64 units holds 63 of text. The first 63
    // appends below fit, and the 64th moves on to a block of 128, giving a capacity of 127.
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

// Text built up one piece at a time gets room for half as much again each
// time it grows, so building it stays linear; the room is used before any
// further growth.
TEST(StringAppendGrowthTest, ABuiltUpStringGrowsByHalfAsMuchAgain)
{
    for (bool t_unicode : {false, true})
    {
        SCOPED_TRACE(t_unicode ? "UTF-16" : "native");
        // The second argument stays false in both rounds because U+263A by itself already forces
        // UTF-16 storage.
        TQStringRef t_string = MakeMutable(t_unicode ? u"\u263A" : u"a", false);
        uindex_t t_capacity = TQStringRecordOf(t_string)->capacity;
        std::u16string t_expected = t_unicode ? u"\u263A" : u"a";
        for (int i = 0; i < 200000; i++)
        {
            const char_t t_piece[] = {char_t('a' + i % 26), ','};
            ASSERT_TRUE(TQStringAppendNativeChars(t_string, t_piece, 2));
            t_expected.push_back(char16_t(t_piece[0]));
            t_expected.push_back(u',');
            uindex_t t_length = TQStringGetLength(t_string);
            uindex_t t_now = TQStringRecordOf(t_string)->capacity;
            // A changed capacity is the sign that the string grew, so the growth rules are checked
            // just in those rounds.
            if (t_now != t_capacity)
            {
                // It grew only when the room ran out.
                ASSERT_GT(t_length, t_capacity);
                // For the native string the first growth comes when the length goes from 63 to 65,
                // which needs room for at least 65 + 32 = 97 units. Growth by a fixed step would
                // pass early on but fail here once the text is long.
                ASSERT_GE(t_now, t_length + t_length / 2);
                t_capacity = t_now;
            }
        }
        EXPECT_EQ(TextOf(t_string), t_expected);
        // The native pieces must neither turn the UTF-16 string back to native nor convert the
        // native one.
        EXPECT_EQ(TQStringIsNative(t_string), !t_unicode);
        TQValueRelease(t_string);
    }
}

// ---- Every writing operation, on native and on UTF-16 storage ----

struct EditCase
{
    const char *name;
    std::u16string start;
    // True widens the storage before the edit even when the text would fit native storage; false
    // lets the text decide.
    bool start_unicode;
    std::function<bool(TQStringRef)> edit;
    std::u16string expected;
    // This describes the storage, not the text: "ab" started as UTF-16 and given a native
    // character is still expected to be not native.
    bool expected_native;
};

class StringEditTest : public tq_test::NoPendingErrorTest
{
protected:
    // Applies each row's edit to a fresh string, so rows can't affect one another. A fatal failure
    // returns from this method alone, leaving the remaining rows unrun while the calling test goes
    // on to its own releases.
    void Run(const std::vector<EditCase> &cases)
    {
        for (const EditCase &t_case : cases)
        {
            SCOPED_TRACE(t_case.name);
            TQStringRef t_string = MakeMutable(t_case.start, t_case.start_unicode);
            ASSERT_TRUE(t_case.edit(t_string));
            EXPECT_EQ(TextOf(t_string), t_case.expected);
            EXPECT_EQ(TQStringIsNative(t_string), t_case.expected_native);
            uindex_t t_length = TQStringGetLength(t_string);
            // The closing zero is read through the pointer that matches the storage. Using the
            // UTF-16 pointer for a native string would convert it and so miss a missing zero in
            // the native buffer.
            if (TQStringIsNative(t_string))
            {
                EXPECT_EQ(TQStringGetNativeCharPtr(t_string)[t_length], 0);
            }
            else
            {
                EXPECT_EQ(TQStringGetCharPtr(t_string)[t_length], 0);
            }
            TQValueRelease(t_string);
        }
    }
};

TEST_F(StringEditTest, InsertsAtTheEndTheStartAndAnIndex)
{
    // These arrays are static so that the lambdas can use them without a capture, whereas the
    // local string t_abcd has to be captured.
    static const unichar_t kSmile[] = {0x263A};
    static const unichar_t kXY[] = {u'x', u'y'};
    TQStringRef t_abcd = TQSTR("abcd");
    // An index beyond the end counts as the end, so inserting at 100 in "abc" appends. Code points
    // above U+FFFF, such as U+1F600, go in as two units. In the last row U+263A is passed with a
    // count of 0, so it must not convert the storage.
    Run({
        {"append U+263A to native", u"abc", false, [](TQStringRef s) { return TQStringAppendCodepoint(s, 0x263A); }, u"abc\u263A", false},
        {"append astral code point", u"a", false, [](TQStringRef s) { return TQStringAppendCodepoint(s, 0x1F600); }, u"a\U0001F600", false},
        {"append native char", u"ab", true, [](TQStringRef s) { return TQStringAppendNativeChar(s, 0xE9); }, u"ab\u00E9", false},
        {"prepend chars", u"abc", false, [](TQStringRef s) { return TQStringPrependChars(s, kXY, 2); }, u"xyabc", true},
        {"prepend native chars", u"\u263A", false, [](TQStringRef s) { return TQStringPrependNativeChars(s, NativeChars("xy"), 2); }, u"xy\u263A", false},
        {"prepend char", u"abc", false, [](TQStringRef s) { return TQStringPrependChar(s, 0x263A); }, u"\u263Aabc", false},
        {"prepend native char", u"abc", false, [](TQStringRef s) { return TQStringPrependNativeChar(s, 'z'); }, u"zabc", true},
        {"prepend code point", u"abc", false, [](TQStringRef s) { return TQStringPrependCodepoint(s, 0x10400); }, u"\U00010400abc", false},
        {"prepend string", u"abc", false, [t_abcd](TQStringRef s) { return TQStringPrepend(s, t_abcd); }, u"abcdabc", true},
        {"prepend substring", u"xyz", false, [t_abcd](TQStringRef s) { return TQStringPrependSubstring(s, t_abcd, TQRangeMake(1, 2)); }, u"bcxyz", true},
        {"insert native chars beyond the end", u"abc", false,
         [](TQStringRef s) { return TQStringInsertNativeChars(s, 100, NativeChars("xy"), 2); }, u"abcxy", true},
        {"insert chars", u"abc", false, [](TQStringRef s) { return TQStringInsertChars(s, 1, kSmile, 1); }, u"a\u263Abc", false},
        {"insert char into UTF-16", u"abc", true, [](TQStringRef s) { return TQStringInsertChar(s, 3, u'd'); }, u"abcd", false},
        {"insert native char", u"abc", false, [](TQStringRef s) { return TQStringInsertNativeChar(s, 0, '-'); }, u"-abc", true},
        {"insert code point", u"ab", false, [](TQStringRef s) { return TQStringInsertCodepoint(s, 1, 0x263A); }, u"a\u263Ab", false},
        {"insert string", u"xy", false, [t_abcd](TQStringRef s) { return TQStringInsert(s, 1, t_abcd); }, u"xabcdy", true},
        {"insert substring", u"xy", true, [t_abcd](TQStringRef s) { return TQStringInsertSubstring(s, 2, t_abcd, TQRangeMake(2, 0xFFFFFFFFu)); }, u"xycd", false},
        {"insert nothing", u"abc", false, [](TQStringRef s) { return TQStringInsertChars(s, 1, kSmile, 0); }, u"abc", true},
    });
}

TEST_F(StringEditTest, RemovesKeepsAndReplacesClampedRanges)
{
    TQStringRef t_xyz = TQSTR("xyz");
    TQStringRef t_smile = MakeText(u"\u263A");
    // Replacement is a removal and an insertion at the clamped start: {1, 2} of "abcd" gives "a" +
    // "xyz" + "d", while {9, 9} of "ab" becomes an empty range at 2 and so appends. Taking out the
    // only U+263A leaves "axyzd" in UTF-16, since an edit doesn't narrow the storage. A removal
    // past the end changes nothing, but a substring past the end empties the string.
    Run({
        {"replace {1, 2} of abcd", u"abcd", false, [t_xyz](TQStringRef s) { return TQStringReplace(s, TQRangeMake(1, 2), t_xyz); }, u"axyzd", true},
        {"replace shrinking", u"abcdef", false, [](TQStringRef s) { return TQStringReplace(s, TQRangeMake(1, 4), TQSTR("-")); }, u"a-f", true},
        {"replace past the end appends", u"ab", false, [t_xyz](TQStringRef s) { return TQStringReplace(s, TQRangeMake(9, 9), t_xyz); }, u"abxyz", true},
        {"replace by UTF-16", u"abcd", false, [t_smile](TQStringRef s) { return TQStringReplace(s, TQRangeMake(1, 2), t_smile); }, u"a\u263Ad", false},
        {"replace in UTF-16 by native", u"a\u263Ad", false, [t_xyz](TQStringRef s) { return TQStringReplace(s, TQRangeMake(1, 1), t_xyz); }, u"axyzd", false},
        {"replace by empty", u"abcd", false, [](TQStringRef s) { return TQStringReplace(s, TQRangeMake(0, 2), kTQEmptyString); }, u"cd", true},
        {"remove {2, all}", u"abcdef", false, [](TQStringRef s) { return TQStringRemove(s, TQRangeMake(2, 0xFFFFFFFFu)); }, u"ab", true},
        {"remove in the middle", u"a\u263Abc", false, [](TQStringRef s) { return TQStringRemove(s, TQRangeMake(1, 2)); }, u"ac", false},
        {"remove past the end", u"abc", false, [](TQStringRef s) { return TQStringRemove(s, TQRangeMake(5, 2)); }, u"abc", true},
        {"substring", u"abcdef", false, [](TQStringRef s) { return TQStringSubstring(s, TQRangeMake(2, 3)); }, u"cde", true},
        {"substring UTF-16", u"ab\u263Acd", false, [](TQStringRef s) { return TQStringSubstring(s, TQRangeMake(1, 0xFFFFFFFFu)); }, u"b\u263Acd", false},
        {"substring past the end", u"abc", false, [](TQStringRef s) { return TQStringSubstring(s, TQRangeMake(7, 1)); }, u"", true},
    });
    TQValueRelease(t_smile);
}

TEST_F(StringEditTest, PadsWithRepeatedText)
{
    TQStringRef t_xy = TQSTR("xy");
    TQStringRef t_smile = MakeText(u"\u263A.");
    // The count is the number of copies of the pad, not of units: three copies of "xy" at index 1
    // turn "ab" into "a" + "xyxyxy" + "b". An empty pad or a zero count succeeds and leaves the
    // text unchanged.
    Run({
        {"native pad", u"ab", false, [t_xy](TQStringRef s) { return TQStringPad(s, 1, 3, t_xy); }, u"axyxyxyb", true},
        {"index beyond the end", u"ab", false, [t_xy](TQStringRef s) { return TQStringPad(s, 9, 1, t_xy); }, u"abxy", true},
        {"UTF-16 pad converts", u"ab", false, [t_smile](TQStringRef s) { return TQStringPad(s, 0, 2, t_smile); }, u"\u263A.\u263A.ab", false},
        {"native pad into UTF-16", u"\u263A", false, [t_xy](TQStringRef s) { return TQStringPad(s, 1, 2, t_xy); }, u"\u263Axyxy", false},
        {"empty pad", u"ab", false, [](TQStringRef s) { return TQStringPad(s, 1, 5, kTQEmptyString); }, u"ab", true},
        {"zero count", u"ab", false, [t_xy](TQStringRef s) { return TQStringPad(s, 1, 0, t_xy); }, u"ab", true},
    });
    TQValueRelease(t_smile);
}

// Writing a string into itself reads from a copy taken first.
TEST_F(StringEditTest, TakesItselfAsSource)
{
    // The source must be the text as it was before the edit. Inserting "abc" into itself at 1
    // gives "a" + "abc" + "bc"; units read from the buffer after the tail had moved would be
    // different ones. Padding "ab" with two copies of itself gives "ababab", so the second copy
    // doesn't include the first.
    Run({
        {"append itself", u"abc", false, [](TQStringRef s) { return TQStringAppend(s, s); }, u"abcabc", true},
        {"append own substring", u"abcd", true, [](TQStringRef s) { return TQStringAppendSubstring(s, s, TQRangeMake(1, 2)); }, u"abcdbc", false},
        {"prepend itself", u"ab\u263A", false, [](TQStringRef s) { return TQStringPrepend(s, s); }, u"ab\u263Aab\u263A", false},
        {"insert itself", u"abc", false, [](TQStringRef s) { return TQStringInsert(s, 1, s); }, u"aabcbc", true},
        {"replace by itself", u"abc", false, [](TQStringRef s) { return TQStringReplace(s, TQRangeMake(1, 1), s); }, u"aabcc", true},
        {"pad with itself", u"ab", false, [](TQStringRef s) { return TQStringPad(s, 2, 2, s); }, u"ababab", true},
    });

    // The same through an indirect string: the check is made once it is direct.
    TQStringRef t_source = MakeText(u"xy");
    TQStringRef t_copy;
    ASSERT_TRUE(TQStringMutableCopy(t_source, t_copy));
    // The copy may still be sharing its text with t_source when it is both target and source.
    // Doubling it has to leave t_source at "xy".
    ASSERT_TRUE(TQStringAppend(t_copy, t_copy));
    EXPECT_EQ(TextOf(t_copy), u"xyxy");
    EXPECT_EQ(TextOf(t_source), u"xy");
    TQValueRelease(t_copy);
    TQValueRelease(t_source);
}

TEST(StringEditFlagsTest, ChangesSetTheFlagsOfTheirStorage)
{
    const uint32_t kMutable = kTQStringFlagMutable;
    // A UTF-16 string that gains or loses just native units keeps these attributes, since they
    // still hold for the new text.
    const uint32_t kNativeAble = kTQStringFlagUnicode | kTQStringFlagBasic | kTQStringFlagTrivial | kTQStringFlagCanBeNative;
    struct Case
    {
        const char *name;
        std::u16string start;
        bool start_unicode;
        std::function<bool(TQStringRef)> edit;
        uint32_t flags;
    };
    // Text without a native form keeps the unicode flag alone after a change. Removing U+263A from
    // the last row leaves just "ab", yet the native-able flag is not expected back, as the change
    // itself doesn't look through the remaining text.
    const std::vector<Case> t_cases = {
        {"native write", u"abc", false, [](TQStringRef s) { return TQStringAppendChar(s, 'd'); }, kMutable | kTQStringNativeFlags},
        {"native chars onto the end", u"abc", false, [](TQStringRef s) { return TQStringAppendNativeChars(s, NativeChars("de"), 2); }, kMutable | kTQStringNativeFlags},
        {"native string onto the end", u"abc", false, [](TQStringRef s) { return TQStringAppend(s, s); }, kMutable | kTQStringNativeFlags},
        {"native units into native-able UTF-16", u"abc", true, [](TQStringRef s) { return TQStringAppendChar(s, 0xE9); }, kMutable | kNativeAble},
        {"non-native unit", u"abc", true, [](TQStringRef s) { return TQStringAppendChar(s, 0x263A); }, kMutable | kTQStringFlagUnicode},
        {"native unit into non-native text", u"\u263A", false, [](TQStringRef s) { return TQStringAppendChar(s, 'a'); }, kMutable | kTQStringFlagUnicode},
        {"removal from native-able UTF-16", u"abc", true, [](TQStringRef s) { return TQStringRemove(s, TQRangeMake(0, 1)); }, kMutable | kNativeAble},
        {"removal from other UTF-16", u"\u263Aab", false, [](TQStringRef s) { return TQStringRemove(s, TQRangeMake(0, 1)); }, kMutable | kTQStringFlagUnicode},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        TQStringRef t_string = MakeMutable(t_case.start, t_case.start_unicode);
        // Known attributes must not survive a change.
        (void)TQStringIsTrivial(t_string);  // computes them
        ASSERT_TRUE(t_case.edit(t_string));
        // The whole low byte is compared rather than single flags, so an attribute left over from
        // before the edit shows up as well as one that is missing.
        EXPECT_EQ(LowFlags(t_string), t_case.flags);
        TQValueRelease(t_string);
    }
}

TEST(StringEditFailureTest, GrowthBeyondTheLimitLeavesTheText)
{
    TQErrorReset();
    TQStringRef t_string = MakeMutable(u"abc");
    TQStringRef t_smile = MakeText(u"\u263A");

    // 0x40000000 copies of a two-unit pad come to 0x80000000 units. The next call asks for
    // 0x7FFFFFFF copies of one unit, which passes the same mark once the three existing units are
    // added.
    EXPECT_FALSE(TQStringPad(t_string, 1, 0x40000000u, TQSTR("ab")));
    ExpectOutOfMemoryPending();
    EXPECT_FALSE(TQStringPad(t_string, 1, 0x7FFFFFFFu, t_smile));
    ExpectOutOfMemoryPending();
    EXPECT_EQ(TextOf(t_string), u"abc");
    // The second pad is UTF-16, which would convert the string if it succeeded. The request has to
    // be refused before that conversion, so the string is still native.
    EXPECT_TRUE(TQStringIsNative(t_string));

    TQValueRelease(t_smile);
    TQValueRelease(t_string);
}

// ---- Find and replace ----

struct ReplaceCase
{
    const char *name;
    std::u16string text;
    // The rows all leave this false, so the storage follows the text.
    bool text_unicode;
    std::u16string pattern;
    std::u16string replacement;
    TQStringCompareOption option;
    std::u16string expected;
    bool expected_native;
};

TEST(StringFindAndReplaceTest, ReplacesEveryOccurrence)
{
    // Matches are taken left to right and each is replaced once: "abab" with b to "xyz" gives
    // "axyzaxyz". An empty pattern matches nowhere, and a pattern with U+263A can't occur in
    // native text, so both succeed without a change. A replacement such as U+263A converts native
    // text, but replacing the last such unit in UTF-16 text doesn't turn it back.
    const std::vector<ReplaceCase> t_cases = {
        {"one char in place", u"a,b,,c", false, u",", u";", kTQStringCompareExact, u"a;b;;c", true},
        {"one char caseless", u"aXbxc", false, u"x", u"-", kTQStringCompareCaseless, u"a-b-c", true},
        {"one char, case kept", u"aXbxc", false, u"x", u"-", kTQStringCompareExact, u"aXb-c", true},
        {"native words caseless", u"Hello hello HELLO", false, u"hello", u"bye", kTQStringCompareCaseless, u"bye bye bye", true},
        {"native growing", u"abab", false, u"b", u"xyz", kTQStringCompareExact, u"axyzaxyz", true},
        {"native shrinking", u"aXYbXY", false, u"XY", u"", kTQStringCompareExact, u"ab", true},
        {"no occurrence", u"abc", false, u"zz", u"y", kTQStringCompareExact, u"abc", true},
        {"non-native pattern on native text", u"abc", false, u"\u263A", u"x", kTQStringCompareExact, u"abc", true},
        {"empty pattern", u"abc", false, u"", u"x", kTQStringCompareExact, u"abc", true},
        {"non-native replacement", u"a,b", false, u",", u"\u263A", kTQStringCompareExact, u"a\u263Ab", false},
        {"UTF-16 text", u"x\u263Ay\u263A", false, u"\u263A", u"-", kTQStringCompareExact, u"x-y-", false},
        {"UTF-16 text, native pattern", u"a\u263A,b,", false, u",", u"", kTQStringCompareExact, u"a\u263Ab", false},
        {"UTF-16 caseless", u"\u03A3a\u03C3", false, u"\u03C3", u"s", kTQStringCompareCaseless, u"sas", false},
        // The match is longer than the pattern: e + U+0301 against one native character.
        {"match longer than pattern", u"xe\u0301y", false, u"\u00C9", u"E", kTQStringCompareCaselessNormalized, u"xEy", false},
        // ... and shorter: U+00E9 against e + U+0301.
        {"match shorter than pattern", u"caf\u00E9!", false, u"e\u0301", u"E", kTQStringCompareNormalized, u"cafE!", false},
        {"exact leaves the combining form", u"caf\u00E9", false, u"e\u0301", u"E", kTQStringCompareExact, u"caf\u00E9", true},
    };
    for (const ReplaceCase &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        TQErrorReset();
        TQStringRef t_string = MakeMutable(t_case.text, t_case.text_unicode);
        TQStringRef t_pattern = MakeText(t_case.pattern);
        TQStringRef t_replacement = MakeText(t_case.replacement);
        ASSERT_TRUE(TQStringFindAndReplace(t_string, t_pattern, t_replacement, t_case.option));
        EXPECT_EQ(TextOf(t_string), t_case.expected);
        EXPECT_EQ(TQStringIsNative(t_string), t_case.expected_native);
        // Finding no match counts as success, so those rows must leave no error behind either.
        EXPECT_FALSE(TQErrorIsPending());
        TQValueRelease(t_replacement);
        TQValueRelease(t_pattern);
        TQValueRelease(t_string);
    }
}

// Results beyond the first 4,096 units make the buffer grow; the replacement
// may be the string itself.
TEST(StringFindAndReplaceTest, GrowsTheResultAndReadsItselfSafely)
{
    for (bool t_unicode : {false, true})
    {
        SCOPED_TRACE(t_unicode ? "UTF-16" : "native");
        std::u16string t_text;
        // 6,000 units go in and 3,000 of them become three units each, so 12,000 come out, plus
        // the U+263A in the UTF-16 round.
        for (int i = 0; i < 3000; i++)
            t_text += u"ab";
        if (t_unicode)
            t_text += u"\u263A";
        TQStringRef t_string = MakeMutable(t_text);
        ASSERT_TRUE(TQStringFindAndReplace(t_string, TQSTR("a"), TQSTR("xyz"), kTQStringCompareExact));

        std::u16string t_expected;
        for (int i = 0; i < 3000; i++)
            t_expected += u"xyzb";
        if (t_unicode)
            t_expected += u"\u263A";
        EXPECT_EQ(TextOf(t_string), t_expected);
        // Doubling 4,096 once gives 8,192, which is too small for the 12,000 units, and doubling
        // again gives 16,384. One slot is kept for the closing zero.
        EXPECT_EQ(TQStringRecordOf(t_string)->capacity, 16383u);

        TQStringRef t_short = MakeMutable(t_unicode ? u"a\u263Ab" : u"ab");
        // The replacement has to be read as it was before the call: "ab" with b replaced by "ab"
        // is "aab".
        ASSERT_TRUE(TQStringFindAndReplace(t_short, TQSTR("b"), t_short, kTQStringCompareExact));
        EXPECT_EQ(TextOf(t_short), t_unicode ? u"a\u263Aa\u263Ab" : u"aab");
        TQValueRelease(t_short);
        TQValueRelease(t_string);
    }
}

// What a replacement no longer than its pattern gives: every ASCII match,
// caseless or not, found left to right.
std::u16string Reference(std::u16string text, const std::u16string &pattern, const std::u16string &replacement,
                         bool caseless)
{
    // Lowers A to Z by adding 32 and leaves other units alone, working on its own copy. The length
    // doesn't change, so an index into the folded text is also valid in the original.
    auto t_fold = [caseless](std::u16string t) {
        for (char16_t &c : t)
            if (caseless && c >= u'A' && c <= u'Z')
                c = char16_t(c + 32);
        return t;
    };
    std::u16string t_folded = t_fold(text), t_pattern = t_fold(pattern), t_out;
    size_t t_from = 0;
    // Matches are looked up in the folded text but the pieces between them are copied from the
    // original, which keeps their case. For "aCDb" with "cd" to "x", the match at 1 adds "a" +
    // "x", the search resumes at 3, and the tail "b" completes "axb". The pattern must not be
    // empty, or the search would never move forward.
    for (size_t t_at = t_folded.find(t_pattern); t_at != std::u16string::npos; t_at = t_folded.find(t_pattern, t_from))
    {
        t_out += text.substr(t_from, t_at - t_from) + replacement;
        t_from = t_at + t_pattern.size();
    }
    return t_out + text.substr(t_from);
}

// Native text rewritten where it is: matches side by side, a few bytes apart
// and far apart, in either case, with the pieces between them of every length
// the copy treats alike.
TEST(StringFindAndReplaceTest, NoLongerReplacementsOverManyMatches)
{
    struct Case
    {
        const char *name;
        std::u16string pattern, replacement;
        TQStringCompareOption option;
    };
    // No replacement here is longer than its pattern, so the output never overtakes the input
    // being read. The last row begins with '-', which has a single form, so both cases need to be
    // tried only from the second character on.
    const Case kCases[] = {
        {"shrinking", u"cd", u"x", kTQStringCompareExact},
        {"shrinking caseless", u"cD", u"x", kTQStringCompareCaseless},
        {"to nothing", u"cd", u"", kTQStringCompareCaseless},
        {"same length", u"cd", u"QR", kTQStringCompareCaseless},
        {"a first byte without case", u"-c", u"+", kTQStringCompareCaseless},
    };
    // The filler runs from 0 to 44 letters and is made of 'c' on every third round, which puts
    // false starts right before a match. Round 5 adds "ccccc" + "cd" + "cdcD": near misses
    // followed by three matches side by side when case is ignored.
    std::u16string t_text;
    for (int i = 0; i < 400; i++)
        t_text += std::u16string(size_t(i % 45), char16_t(u'a' + i % 3)) + (i % 2 ? u"cd" : u"-CD") + (i % 5 ? u"" : u"cdcD");
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.name);
        TQStringRef t_string = MakeMutable(t_text);
        TQStringRef t_pattern = MakeText(t_case.pattern);
        TQStringRef t_replacement = MakeText(t_case.replacement);
        ASSERT_TRUE(TQStringFindAndReplace(t_string, t_pattern, t_replacement, t_case.option));
        // Comparing inside EXPECT_TRUE keeps a failure from printing two texts of thousands of
        // characters. Any option other than exact counts as caseless for the reference, which
        // suits the two options used in this table.
        EXPECT_TRUE(TextOf(t_string) ==
                    Reference(t_text, t_case.pattern, t_case.replacement, t_case.option != kTQStringCompareExact));
        EXPECT_TRUE(TQStringIsNative(t_string));
        TQValueRelease(t_replacement);
        TQValueRelease(t_pattern);
        TQValueRelease(t_string);
    }
    // The string as its own pattern is replaced whole.
    TQStringRef t_self = MakeMutable(u"abcabc");
    // The pattern has to keep its value while the text is rewritten, since both are the same
    // string. It matches once, at 0, and takes up all six units.
    ASSERT_TRUE(TQStringFindAndReplace(t_self, t_self, TQSTR("x"), kTQStringCompareExact));
    EXPECT_TRUE(TextOf(t_self) == u"x");
    TQValueRelease(t_self);
}

TEST(StringFindAndReplaceTest, ReplacesOneCharacter)
{
    struct Case
    {
        const char *name;
        std::u16string text;
        codepoint_t from, to;
        TQStringCompareOption option;
        std::u16string expected;
        bool expected_native;
    };
    // Both characters are code points, so one of them may be two units long: U+1F600 is matched as
    // a pair and replaced by a single '!'. A character with no native form can't be in native
    // text, and that row succeeds unchanged.
    const std::vector<Case> t_cases = {
        {"comma to U+263A", u"a,b,c", ',', 0x263A, kTQStringCompareExact, u"a\u263Ab\u263Ac", false},
        {"native in place", u"a,b", ',', ';', kTQStringCompareExact, u"a;b", true},
        {"non-native on native text", u"abc", 0x263A, 'x', kTQStringCompareExact, u"abc", true},
        {"UTF-16 in place", u"\u263Aa\u263A", 0x263A, 'b', kTQStringCompareExact, u"bab", false},
        {"caseless", u"aAb", 'A', 'x', kTQStringCompareCaseless, u"xxb", true},
        {"astral code point", u"x\U0001F600y", 0x1F600, '!', kTQStringCompareExact, u"x!y", false},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        TQStringRef t_string = MakeMutable(t_case.text);
        ASSERT_TRUE(TQStringFindAndReplaceChar(t_string, t_case.from, t_case.to, t_case.option));
        EXPECT_EQ(TextOf(t_string), t_case.expected);
        EXPECT_EQ(TQStringIsNative(t_string), t_case.expected_native);
        TQValueRelease(t_string);
    }
}

// ---- Line endings ----

TEST(StringLineEndingsTest, DetectsAndNormalises)
{
    struct Case
    {
        std::u16string text;
        uint32_t style, flags;
        std::u16string expected;
        uint32_t detected;
    };
    // Styles 0, 1 and 2 write "\n", "\r" and "\r\n". The detected value uses the same numbers and
    // names the first ending in the text, so "a\r\nb\rc\n" reports 2 although it mixes all three;
    // text without an ending reports 0. With flags 2, U+2028 becomes a vertical tab; with 3,
    // U+2029 also becomes the chosen ending. With flags 0 both are kept.
    const std::vector<Case> t_cases = {
        {u"a\r\nb\r\nc", 0, 0, u"a\nb\nc", 2},
        {u"a\r\nb\rc\n", 0, 0, u"a\nb\nc\n", 2},
        {u"a\rb\nc", 0, 0, u"a\nb\nc", 1},
        {u"a\rb", 0, 0, u"a\nb", 1},
        {u"a\nb\r\nc", 0, 0, u"a\nb\nc", 0},
        {u"abc", 0, 0, u"abc", 0},
        {u"a\nb\n\xE9\n", 0, 3, u"a\nb\n\xE9\n", 0},
        {u"", 0, 0, u"", 0},
        {u"a\nb", 1, 0, u"a\rb", 0},
        {u"a\r\nb\n", 2, 0, u"a\r\nb\r\n", 2},
        {u"a\u2028b\u2029c", 0, 0, u"a\u2028b\u2029c", 0},
        {u"a\u2028b\u2029c", 0, 2, u"a\vb\u2029c", 0},
        {u"a\u2028b\u2029c\r\n", 2, 3, u"a\vb\r\nc\r\n", 2},
    };
    for (const Case &t_case : t_cases)
    {
        TQStringRef t_source = MakeText(t_case.text);
        SCOPED_TRACE(testing::Message() << "style " << t_case.style << " flags " << t_case.flags << " text " << tq_test::ToStd(t_source));
        TQStringRef t_result = nullptr;
        // No style has the value 99, so a detected style that was never written would fail the
        // comparison.
        uint32_t t_detected = 99;
        ASSERT_TRUE(TQStringNormalizeLineEndings(t_source, t_case.style, t_case.flags, t_result, &t_detected));
        EXPECT_EQ(TextOf(t_result), t_case.expected);
        EXPECT_EQ(t_detected, t_case.detected);
        EXPECT_FALSE(TQStringIsMutable(t_result));
        // Normalising gives its result as a separate string, and the source has to keep its own
        // endings.
        EXPECT_EQ(TextOf(t_source), t_case.text);
        TQValueRelease(t_result);
        TQValueRelease(t_source);
    }
}

// ---- Creation from two strings ----

TEST(StringCreateWithStringsTest, JoinsInTheNarrowestStorage)
{
    struct Case
    {
        const char *name;
        std::u16string first, second;
        bool first_unicode;
        int separator;  // -1: none
        std::u16string expected;
        // The first value is about the storage of the result and the second about its text. A join
        // of UTF-16 "ab" and native "cd" stays UTF-16 but could be native.
        bool native, native_able;
    };
    // One UTF-16 operand, or a separator with no native form such as U+2028, makes the result
    // UTF-16. The separator is written even when the second string is empty, so U+263A and ""
    // joined by '-' give two units.
    const std::vector<Case> t_cases = {
        {"two native", u"ab", u"cd", false, -1, u"abcd", true, true},
        {"native-able UTF-16", u"ab", u"cd", true, -1, u"abcd", false, true},
        {"non-native", u"ab", u"\u263A", false, -1, u"ab\u263A", false, false},
        {"empty", u"", u"", false, -1, u"", true, true},
        {"comma", u"ab", u"cd", false, ',', u"ab,cd", true, true},
        {"separator U+2028", u"ab", u"cd", false, 0x2028, u"ab\u2028cd", false, false},
        {"separator into UTF-16", u"\u263A", u"", false, '-', u"\u263A-", false, false},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        // Only the first operand can be forced into UTF-16; the second takes whatever storage
        // MakeText gives its text.
        TQStringRef t_first = MakeMutable(t_case.first, t_case.first_unicode);
        TQStringRef t_second = MakeText(t_case.second);
        TQStringRef t_result = nullptr;
        // The separator is an int so that -1 can stand outside the range of units and select the
        // plain join. It is narrowed to unichar_t only after that test, because -1 would otherwise
        // turn into 0xFFFF.
        if (t_case.separator < 0)
        {
            ASSERT_TRUE(TQStringCreateWithStrings(t_result, t_first, t_second));
        }
        else
        {
            ASSERT_TRUE(TQStringCreateWithStringsAndSeparator(t_result, unichar_t(t_case.separator), t_first, t_second));
        }
        EXPECT_EQ(TextOf(t_result), t_case.expected);
        EXPECT_EQ(TQStringIsNative(t_result), t_case.native);
        EXPECT_EQ(TQStringCanBeNative(t_result), t_case.native_able);
        EXPECT_FALSE(TQStringIsMutable(t_result));
        TQValueRelease(t_result);
        TQValueRelease(t_second);
        TQValueRelease(t_first);
    }
}

}  // namespace
