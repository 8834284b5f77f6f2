/*
 * Checks lists that join appended elements into one text with a delimiter between them. Most tests
 * build a list with MakeList, append through the call under examination, and compare the text that
 * ListText reads back. The fixture holds the references handed to Keep and drops them in TearDown,
 * so a test that stops at a failed ASSERT still gives those up. Calls that consume a reference are
 * the exception: the list passed to one is not kept, and the test deals with the result instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/foundation.h"
#include "test-support.h"

namespace
{
using tq_test::Describe;
using tq_test::MakeMutableString;
using tq_test::MakeName;
using tq_test::MakeString;
using tq_test::NativeChars;
using tq_test::TextOf;
using tq_test::ToStd;

// EXPECT is used because gtest's ASSERT macros only work in functions returning void. After a
// failed copy the marker text is returned, so the caller's comparison fails as well and no null
// string is read.
std::string ListText(TQListRef list)
{
    TQStringRef t_text = nullptr;
    EXPECT_TRUE(TQListCopyAsString(list, t_text));
    if (t_text == nullptr)
        return "<failed>";
    std::string t_result = ToStd(t_text);
    TQValueRelease(t_text);
    return t_result;
}

// The caller owns the mutable list that comes back and must release it, keep it, or hand it to a
// call that consumes it. Element lengths come from strlen, so an element ends at its first zero
// byte.
TQListRef MakeList(const char *delimiter, std::initializer_list<const char *> elements)
{
    TQStringRef t_delimiter = MakeString(delimiter);
    TQListRef t_list = nullptr;
    EXPECT_TRUE(TQListCreateMutableWithDelimiter(t_delimiter, t_list));
    TQValueRelease(t_delimiter);
    for (const char *t_element : elements)
        EXPECT_TRUE(TQListAppendNativeChars(t_list, NativeChars(t_element), uindex_t(strlen(t_element))));
    return t_list;
}

// Owns the values a test makes.
class ListTest : public tq_test::NoPendingErrorTest
{
protected:
    void TearDown() override
    {
        // Each entry stands for one reference, so a value stored twice is released twice.
        for (TQValueRef t_value : m_values)
            TQValueRelease(t_value);
        NoPendingErrorTest::TearDown();
    }

    // Takes over the caller's reference without adding one: a kept value must not be released by
    // the test as well. Returning the argument with its own type lets a creation call be wrapped
    // in place, as in Keep(MakeList(...)).
    template <typename T>
    T *Keep(T *value)
    {
        m_values.push_back(value);
        return value;
    }

    std::vector<TQValueRef> m_values;
};

TEST_F(ListTest, ElementsOfEveryKindAppendTheirText)
{
    TQNumberRef t_integer = nullptr, t_real = nullptr;
    ASSERT_TRUE(TQNumberCreateWithInteger(-42, t_integer));
    ASSERT_TRUE(TQNumberCreateWithReal(2.5, t_real));
    const uint8_t t_bytes[] = {1, 2, 3};
    TQDataRef t_data = nullptr;
    ASSERT_TRUE(TQDataCreateWithBytes(t_bytes, 3, t_data));
    Keep(t_integer), Keep(t_real), Keep(t_data);
    TQListRef t_inner = Keep(MakeList(";", {"x", "y"}));
    TQListRef t_blank_inner = Keep(MakeList(";", {}));

    // Constants such as kTQTrue go in without Keep, because the test owns no reference to them.
    struct Row
    {
        const char *what;
        TQValueRef element;
        std::string text;
    } const t_rows[] = {
        {"true", kTQTrue, "true"},
        {"false", kTQFalse, "false"},
        {"name keeps its case", Keep(MakeName("MixedCase")), "MixedCase"},
        {"string", Keep(MakeString("abc")), "abc"},
        {"mutable string", Keep(MakeMutableString("m n")), "m n"},
        {"empty string", kTQEmptyString, ""},
        {"integer", t_integer, Describe(t_integer)},
        {"real", t_real, Describe(t_real)},
        {"data", t_data, Describe(t_data)},
        {"null", kTQNull, Describe(kTQNull)},
        {"list: its whole text", t_inner, "x;y"},
        {"list without text", t_blank_inner, ""},
        {"the empty list", kTQEmptyList, ""},
    };
    for (const Row &t_row : t_rows)
    {
        // After "first" an element must bring a delimiter even when its text is blank: the empty
        // string row expects "first, ".
        TQListRef t_list = Keep(MakeList(", ", {"first"}));
        ASSERT_TRUE(TQListAppend(t_list, t_row.element)) << t_row.what;
        EXPECT_EQ(ListText(t_list), "first, " + t_row.text) << t_row.what;

        // Alone in a list the same element gets no delimiter, so the empty string row now expects
        // a blank text.
        TQListRef t_alone = Keep(MakeList(", ", {}));
        ASSERT_TRUE(TQListAppend(t_alone, t_row.element)) << t_row.what;
        EXPECT_EQ(ListText(t_alone), t_row.text) << t_row.what;
    }
    // Several rows take their expected text from Describe, so this pins one of them to a literal;
    // otherwise both sides could be wrong in the same way.
    EXPECT_EQ(Describe(t_integer), "-42");
}

TEST_F(ListTest, DelimiterGoesBetweenElementsOnly)
{
    // Blank elements count as elements. With "," the pair "" and "b" gives ",b" and two blanks
    // give ",", so the delimiter depends on an earlier element existing, not on text being there
    // already.
    struct Row
    {
        const char *delimiter;
        std::vector<const char *> elements;
        const char *text;
    } const t_rows[] = {
        {",", {}, ""},
        {",", {"a"}, "a"},
        {",", {"a", "b", "c"}, "a,b,c"},
        {",", {"", "b"}, ",b"},
        {",", {"a", ""}, "a,"},
        {",", {"", ""}, ","},
        {"\n", {"line 1", "line 2"}, "line 1\nline 2"},
        {" -- ", {"a", "b", "c"}, "a -- b -- c"},
        {"", {"a", "b"}, "ab"},
    };
    for (const Row &t_row : t_rows)
    {
        TQStringRef t_delimiter = MakeString(t_row.delimiter);
        TQListRef t_list = nullptr;
        ASSERT_TRUE(TQListCreateMutableWithDelimiter(t_delimiter, t_list));
        TQValueRelease(t_delimiter);
        for (const char *t_element : t_row.elements)
            ASSERT_TRUE(TQListAppendNativeChars(t_list, NativeChars(t_element), uindex_t(strlen(t_element))));
        EXPECT_EQ(TQListIsEmpty(t_list), t_row.elements.empty()) << t_row.text;
        EXPECT_EQ(ListText(t_list), t_row.text);

        // The same elements through the single-character form.
        if (strlen(t_row.delimiter) == 1)
        {
            // Reached by the "," and newline rows; " -- " and the blank delimiter have no
            // single-character form.
            TQListRef t_char_list = nullptr;
            ASSERT_TRUE(TQListCreateMutableWithDelimiterChar(char_t(t_row.delimiter[0]), t_char_list));
            for (const char *t_element : t_row.elements)
            {
                // Appending string values here, where the other list took native characters, makes
                // the equality check compare the two ways of appending too.
                TQStringRef t_string = MakeString(t_element);
                ASSERT_TRUE(TQListAppend(t_char_list, t_string));
                TQValueRelease(t_string);
            }
            EXPECT_TRUE(TQValueIsEqualTo(t_char_list, t_list)) << t_row.text;
            TQValueRelease(t_char_list);
        }

        TQStringRef t_text = nullptr;
        // This uses up the test's only reference to the list, which is why t_list is neither kept
        // nor released afterwards.
        ASSERT_TRUE(TQListCopyAsStringAndRelease(t_list, t_text));
        EXPECT_EQ(ToStd(t_text), t_row.text);
        EXPECT_FALSE(TQStringIsMutable(t_text));
        if (t_row.elements.empty())
        {
            // Compares pointers: a list without elements must yield the shared empty string
            // itself, not merely an equal one.
            EXPECT_EQ(t_text, kTQEmptyString);
        }
        TQValueRelease(t_text);
    }
}

TEST_F(ListTest, FormatAndSubstringElements)
{
    TQListRef t_list = Keep(MakeList("|", {}));
    ASSERT_TRUE(TQListAppendFormat(t_list, "%d-%s", 7, "x"));
    TQStringRef t_abcd = Keep(MakeString("abcd"));
    ASSERT_TRUE(TQListAppendFormat(t_list, "<%@>", t_abcd));
    // Ranges are a start and a count, so (1, 2) picks "bc" out of "abcd".
    ASSERT_TRUE(TQListAppendSubstring(t_list, t_abcd, TQRangeMake(1, 2)));
    // A count running past the end is cut to what is left, here "d".
    ASSERT_TRUE(TQListAppendSubstring(t_list, t_abcd, TQRangeMake(3, 100)));
    // A start beyond the end gives a blank element, which still gets its delimiter: hence the "||"
    // in the expected text.
    ASSERT_TRUE(TQListAppendSubstring(t_list, t_abcd, TQRangeMake(9, 1)));
    ASSERT_TRUE(TQListAppendSubstring(t_list, t_abcd, TQRangeMake(0, 0xFFFFFFFFu)));
    EXPECT_EQ(ListText(t_list), "7-x|<abcd>|bc|d||abcd");

    // A formatted number is written with "." in any locale.
    TQListRef t_reals = Keep(MakeList(";", {}));
    bool t_switched = tq_test::SelectDecimalCommaLocale();
    bool t_appended = TQListAppendFormat(t_reals, "%.1f", 1.5);
    // The locale belongs to the whole process, so it is put back before the result is asserted; a
    // failing ASSERT would leave the test early and later tests would run with the decimal comma.
    setlocale(LC_NUMERIC, "C");
    ASSERT_TRUE(t_appended);
    EXPECT_EQ(ListText(t_reals), "1.5") << (t_switched ? "with a decimal comma locale" : "");
}

TEST_F(ListTest, UnicodeElementsAndDelimiters)
{
    const unichar_t t_hebrew[] = {0x05D0, 0x05D1};
    const unichar_t t_arrow[] = {0x2192};
    TQStringRef t_word = nullptr, t_delimiter = nullptr;
    ASSERT_TRUE(TQStringCreateWithChars(t_hebrew, 2, t_word));
    ASSERT_TRUE(TQStringCreateWithChars(t_arrow, 1, t_delimiter));
    Keep(t_word), Keep(t_delimiter);

    TQListRef t_list = nullptr;
    ASSERT_TRUE(TQListCreateMutableWithDelimiter(t_delimiter, t_list));
    Keep(t_list);
    // The single byte 0xE9 must come out as the unit U+00E9, although the delimiter and the other
    // elements do not fit in one byte per character.
    ASSERT_TRUE(TQListAppendNativeChars(t_list, NativeChars("a\xE9"), 2));
    ASSERT_TRUE(TQListAppend(t_list, t_word));
    // Picks only the second Hebrew letter, U+05D1, which ends the expected text.
    ASSERT_TRUE(TQListAppendSubstring(t_list, t_word, TQRangeMake(1, 1)));

    TQStringRef t_text = nullptr;
    ASSERT_TRUE(TQListCopyAsString(t_list, t_text));
    EXPECT_EQ(TextOf(t_text), std::u16string(u"a\u00E9\u2192\u05D0\u05D1\u2192\u05D1"));
    TQValueRelease(t_text);
}

TEST_F(ListTest, CopiesKeepTheirText)
{
    // Not kept, because the last TQListCopyAndRelease below takes over this reference.
    TQListRef t_list = MakeList(",", {"a", "b"});

    TQListRef t_copy = nullptr;
    ASSERT_TRUE(TQListCopy(t_list, t_copy));
    Keep(t_copy);
    EXPECT_NE(t_copy, t_list);
    // Appending to the original after the copy shows that the two no longer share text.
    ASSERT_TRUE(TQListAppendNativeChars(t_list, NativeChars("c"), 1));
    EXPECT_EQ(ListText(t_copy), "a,b");
    EXPECT_EQ(ListText(t_list), "a,b,c");
    EXPECT_FALSE(TQValueIsEqualTo(t_copy, t_list));

    // A copy is immutable: copying it again hands out the copy itself.
    TQListRef t_again = nullptr;
    ASSERT_TRUE(TQListCopy(t_copy, t_again));
    EXPECT_EQ(t_again, t_copy);
    // The pointer equals t_copy but carries a reference of its own, which has to be dropped
    // separately.
    TQValueRelease(t_again);

    // Shared: copy-and-release makes a new list and drops the caller's reference.
    TQValueRetain(t_list);
    TQListRef t_shared_copy = nullptr;
    ASSERT_TRUE(TQListCopyAndRelease(t_list, t_shared_copy));
    Keep(t_shared_copy);
    EXPECT_NE(t_shared_copy, t_list);
    // The retain above brought the count to two; the call gave up one and left the test with one.
    EXPECT_EQ(TQValueGetRetainCount(t_list), 1u);
    ASSERT_TRUE(TQListAppendNativeChars(t_list, NativeChars("d"), 1));
    EXPECT_EQ(ListText(t_shared_copy), "a,b,c");

    // Sole reference: the list itself is frozen and handed back.
    TQListRef t_frozen = nullptr;
    ASSERT_TRUE(TQListCopyAndRelease(t_list, t_frozen));
    // The reference now travels under the name t_frozen, so this one Keep covers t_list as well.
    Keep(t_frozen);
    EXPECT_EQ(t_frozen, t_list);
    EXPECT_EQ(ListText(t_frozen), "a,b,c,d");
    TQListRef t_frozen_copy = nullptr;
    ASSERT_TRUE(TQListCopy(t_frozen, t_frozen_copy));
    EXPECT_EQ(t_frozen_copy, t_frozen);
    TQValueRelease(t_frozen_copy);

    // A list that never had an element copies to one without text.
    TQListRef t_blank = MakeList(",", {});
    TQValueRef t_blank_copy = nullptr;
    // Goes through the call for values of any type, hence the casts back to a list below.
    ASSERT_TRUE(TQValueCopyAndRelease(t_blank, t_blank_copy));
    Keep(t_blank_copy);
    EXPECT_TRUE(TQListIsEmpty(static_cast<TQListRef>(t_blank_copy)));
    EXPECT_EQ(ListText(static_cast<TQListRef>(t_blank_copy)), "");
}

TEST_F(ListTest, EqualityHashAndDescriptionFollowTheText)
{
    // Only the resulting text counts. One element "a;b" equals the elements "a" and "b" joined by
    // ";", and a list with no elements equals one holding a single blank element.
    struct Row
    {
        TQListRef left, right;
        bool equal;
    } const t_rows[] = {
        {Keep(MakeList(",", {"a", "b"})), Keep(MakeList(",", {"a", "b"})), true},
        {Keep(MakeList(",", {"a;b"})), Keep(MakeList(";", {"a", "b"})), true},
        {Keep(MakeList(",", {})), Keep(MakeList(";", {""})), true},
        {Keep(MakeList(",", {})), kTQEmptyList, true},
        {Keep(MakeList(",", {"a", "b"})), Keep(MakeList(",", {"A", "B"})), false},
        {Keep(MakeList(",", {"a", "b"})), Keep(MakeList(";", {"a", "b"})), false},
    };
    for (const Row &t_row : t_rows)
    {
        std::string t_left = ListText(t_row.left), t_right = ListText(t_row.right);
        EXPECT_EQ(TQValueIsEqualTo(t_row.left, t_row.right), t_row.equal) << t_left << " / " << t_right;
        if (t_row.equal)
        {
            // Hashes are compared for equal pairs only, since unequal values are allowed to
            // collide.
            EXPECT_EQ(TQValueHash(t_row.left), TQValueHash(t_row.right)) << t_left;
        }
    }

    TQListRef t_list = Keep(MakeList(",", {"x", "y"}));
    TQStringRef t_text = Keep(MakeString("x,y"));
    // A list hashes like a string of the same text under exact comparison, yet the last check
    // shows the two are still unequal as values.
    EXPECT_EQ(TQValueHash(t_list), TQStringHash(t_text, kTQStringCompareExact));
    EXPECT_EQ(Describe(t_list), Describe(t_text));
    EXPECT_EQ(TQValueHash(kTQEmptyList), TQStringHash(kTQEmptyString, kTQStringCompareExact));
    EXPECT_EQ(Describe(kTQEmptyList), Describe(kTQEmptyString));
    // A list is never equal to its text as a string.
    EXPECT_FALSE(TQValueIsEqualTo(t_list, t_text));
}

}  // namespace
