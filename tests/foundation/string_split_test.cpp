/*
 * Runs the string splitting and delimiter search calls over tables of small texts with worked
 * answers, and over long generated texts whose answers come from plain reference walks. Make
 * builds each text in native or UTF-16 storage, the call under test runs, and its containers,
 * ranges or offsets are compared with the row. One table serves both the array and the list form,
 * so the two must agree. What a call hands back is released once its row is checked, while
 * elements fetched from a container are not. Offsets count units from the start of the whole
 * string, even when only part of it is searched.
 */
#include "foundation/string-split.h"
#include "test-support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using tq_test::MakeText;
using tq_test::MakeUnicodeStorage;
using tq_test::TextOf;

namespace
{

// Text made natively when every unit has a native form, as UTF-16 otherwise
// (or always, with force_unicode); the caller releases it.
TQStringRef Make(const std::u16string &units, bool force_unicode = false)
{
    // Forcing UTF-16 lets a test send the same plain text through both storage forms and expect
    // one answer.
    return force_unicode ? MakeUnicodeStorage(units) : MakeText(units);
}

// Makes a label for SCOPED_TRACE only, never a value to compare. Each unit from 0x80 up becomes
// one question mark, so a surrogate pair shows as two.
std::string Narrow(const std::u16string &text)
{
    std::string t_text;
    for (char16_t t_unit : text)
        t_text.push_back(t_unit < 0x80 ? char(t_unit) : '?');
    return t_text;
}

// One row is the input and the elements expected in order. IntoArrays and IntoLists both read it,
// so a changed row changes what both containers must hold.
struct SplitCase
{
    std::u16string text;
    std::u16string delimiter;
    TQStringCompareOption option;
    std::vector<std::u16string> elements;
};

// A delimiter ends an element, so one at the very end adds no empty element after it: "a,b," gives
// a and b, "," gives one empty element and ",," gives two. Leading and doubled delimiters do give
// empty elements. Matching takes the leftmost hit and goes on after it: in "a---b" the delimiter
// "--" is found at 1, the search resumes at 3, and "-b" is left.
const SplitCase kSplitCases[] = {
    {u"a,b,,c", u",", kTQStringCompareExact, {u"a", u"b", u"", u"c"}},
    {u"a,b,", u",", kTQStringCompareExact, {u"a", u"b"}},
    {u",a", u",", kTQStringCompareExact, {u"", u"a"}},
    {u",", u",", kTQStringCompareExact, {u""}},
    {u",,", u",", kTQStringCompareExact, {u"", u""}},
    {u"abc", u",", kTQStringCompareExact, {u"abc"}},
    {u"abc", u"", kTQStringCompareExact, {u"abc"}},          // an empty delimiter is never found
    {u"a--b--", u"--", kTQStringCompareExact, {u"a", u"b"}},
    {u"a---b", u"--", kTQStringCompareExact, {u"a", u"-b"}},
    {u"axbXc", u"X", kTQStringCompareCaseless, {u"a", u"b", u"c"}},
    {u";a;;b;", u";", kTQStringCompareCaseless, {u"", u"a", u"", u"b"}},
    {u"axbXc", u"X", kTQStringCompareExact, {u"axb", u"c"}},
    {u"a\r\nb\r\n", u"\r\n", kTQStringCompareExact, {u"a", u"b"}},
    {u"\u03B1\u2022\u03B2\u2022", u"\u2022", kTQStringCompareExact, {u"\u03B1", u"\u03B2"}},
    {u"a\u03A3b\u03C3c", u"\u03C3", kTQStringCompareCaseless, {u"a", u"b", u"c"}},
    {u"a\u03A3b\u03C3c", u"\u03C3", kTQStringCompareExact, {u"a\u03A3b", u"c"}},
    // Under normalisation the decomposed text matches, and all its units are skipped.
    {u"xe\u0301y\u00E9z", u"\u00E9", kTQStringCompareNormalized, {u"x", u"y", u"z"}},
    {u"xe\u0301y", u"\u00E9", kTQStringCompareExact, {u"xe\u0301y"}},
};

}  // namespace

class StringSplit : public tq_test::NoPendingErrorTest
{
};

// With a null key delimiter the split gives a numbered array. Each row runs in both storage forms,
// with text and delimiter in the same form.
TEST_F(StringSplit, IntoArrays)
{
    for (const SplitCase &t_case : kSplitCases)
        for (bool t_unicode : {false, true})
        {
            SCOPED_TRACE(Narrow(t_case.text) + " by " + Narrow(t_case.delimiter) + (t_unicode ? " (UTF-16)" : ""));
            TQStringRef t_text = Make(t_case.text, t_unicode);
            TQStringRef t_delimiter = Make(t_case.delimiter, t_unicode);
            TQArrayRef t_array = nullptr;
            ASSERT_TRUE(TQStringSplit(t_text, t_delimiter, nullptr, t_case.option, t_array));
            // The result comes back immutable, so a caller who wants to add elements needs a
            // mutable copy first.
            EXPECT_FALSE(TQArrayIsMutable(t_array));
            // The count is asserted before the loop, so a missing or extra element stops the test
            // here instead of showing up as a failed fetch.
            ASSERT_EQ(TQArrayGetCount(t_array), t_case.elements.size());
            for (size_t i = 0; i < t_case.elements.size(); i++)
            {
                TQValueRef t_element = nullptr;
                // Array elements are numbered from 1 while the expected vector starts at 0. For
                // "a,b,,c" the empty element is i = 2 and is fetched at index 3.
                ASSERT_TRUE(TQArrayFetchValueAtIndex(t_array, index_t(i + 1), t_element));
                // The static_cast below checks nothing at run time, so the type code has to be
                // known to be a string before the value is read as one.
                ASSERT_EQ(TQValueGetTypeCode(t_element), kTQValueTypeCodeString);
                EXPECT_TRUE(TextOf(static_cast<TQStringRef>(t_element)) == t_case.elements[i]) << i + 1;
            }
            TQValueRelease(t_array);
            TQValueRelease(t_delimiter);
            TQValueRelease(t_text);
        }
}

TEST_F(StringSplit, IntoLists)
{
    for (const SplitCase &t_case : kSplitCases)
    {
        SCOPED_TRACE(Narrow(t_case.text) + " by " + Narrow(t_case.delimiter));
        TQStringRef t_text = Make(t_case.text);
        TQStringRef t_delimiter = Make(t_case.delimiter);
        TQProperListRef t_list = nullptr;
        ASSERT_TRUE(TQStringSplitByDelimiter(t_text, t_delimiter, t_case.option, t_list));
        ASSERT_EQ(TQProperListGetLength(t_list), t_case.elements.size());
        for (uindex_t i = 0; i < t_case.elements.size(); i++)
            EXPECT_TRUE(TextOf(static_cast<TQStringRef>(TQProperListFetchElementAtIndex(t_list, i))) == t_case.elements[i]) << i;
        TQValueRelease(t_list);
        TQValueRelease(t_delimiter);
        TQValueRelease(t_text);
    }
}

// Empty text has no elements at all, unlike ",", which has one empty element. The results are
// compared by address, as the shared empty constants themselves are expected rather than new empty
// containers. They are released like any other result.
TEST_F(StringSplit, EmptyTextGivesTheEmptyContainers)
{
    TQArrayRef t_array = nullptr;
    ASSERT_TRUE(TQStringSplit(kTQEmptyString, kTQCommaString, nullptr, kTQStringCompareExact, t_array));
    EXPECT_EQ(t_array, kTQEmptyArray);
    TQValueRelease(t_array);
    TQProperListRef t_list = nullptr;
    ASSERT_TRUE(TQStringSplitByDelimiter(kTQEmptyString, kTQCommaString, kTQStringCompareExact, t_list));
    EXPECT_EQ(t_list, kTQEmptyProperList);
    TQValueRelease(t_list);
}

// With a key delimiter each piece is cut at its first key delimiter only, so "k3=v3=x" gives the
// key k3 and the value "v3=x". A piece without one, such as "k2", becomes a key with an empty
// value.
TEST_F(StringSplit, KeysAndValues)
{
    struct Case
    {
        const char *text;
        const char *delimiter;
        const char *key_delimiter;
        // Holds what the array has at the end, not one pair for each piece: "a=1&a=2" has two
        // pieces but a single pair.
        std::vector<std::pair<const char *, const char *>> pairs;
    };
    // An empty piece between delimiters still counts, giving the empty key with an empty value in
    // "x:=1;;y:=". The last row shows that a trailing delimiter adds no piece: an extra one would
    // replace the value v of the empty key with empty text.
    const Case t_cases[] = {
        {"k1=v1&k2&k3=v3=x", "&", "=", {{"k1", "v1"}, {"k2", ""}, {"k3", "v3=x"}}},
        {"a=1&a=2", "&", "=", {{"a", "2"}}},                   // a later key replaces the value
        {"A=1&a=2", "&", "=", {{"A", "1"}, {"a", "2"}}},        // keys are case-sensitive
        {"x:=1;;y:=", ";", ":=", {{"x", "1"}, {"", ""}, {"y", ""}}},
        {"=v&", "&", "=", {{"", "v"}}},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.text);
        TQStringRef t_text = tq_test::MakeString(t_case.text);
        TQStringRef t_delimiter = tq_test::MakeString(t_case.delimiter);
        TQStringRef t_key_delimiter = tq_test::MakeString(t_case.key_delimiter);
        TQArrayRef t_array = nullptr;
        ASSERT_TRUE(TQStringSplit(t_text, t_delimiter, t_key_delimiter, kTQStringCompareExact, t_array));
        // The count together with a successful fetch of each listed pair shows that the array
        // holds no other keys.
        EXPECT_EQ(TQArrayGetCount(t_array), t_case.pairs.size());
        for (const auto &t_pair : t_case.pairs)
        {
            TQNameRef t_key = tq_test::MakeName(t_pair.first);
            TQValueRef t_value = nullptr;
            // The lookup has to tell A from a, or the row that holds both could not give 1 for one
            // and 2 for the other.
            ASSERT_TRUE(TQArrayFetchValue(t_array, true, t_key, t_value)) << t_pair.first;
            EXPECT_EQ(tq_test::ToStd(static_cast<TQStringRef>(t_value)), t_pair.second) << t_pair.first;
            TQValueRelease(t_key);
        }
        TQValueRelease(t_array);
        TQValueRelease(t_key_delimiter);
        TQValueRelease(t_delimiter);
        TQValueRelease(t_text);
    }
}

// Finds a needle and counts the delimiters before it. For c in "a,b,c,d" the count is 2, the
// occurrence is {4, 1}, and the delimiters beside it are {3, 1} and {5, 1}. Where a side has no
// delimiter, its range is empty and sits at the edge: {0, 0} before a first item, {5, 0} after a
// last one.
TEST_F(StringSplit, DelimitedOffset)
{
    // The count runs far past the end of each text, so these rows also rely on the range being cut
    // to the length of the text.
    const TQRange kAll = TQRangeMake(0, 0xFFFFFFFFu);
    struct Case
    {
        std::u16string text;
        TQRange range;
        std::u16string needle, delimiter;
        // The number of delimiters to pass before the search for the needle begins. Those passed
        // still count in the result: b in "a,b,c" with skip 1 gives count 1, not 0.
        uindex_t skip;
        TQStringCompareOption option;
        bool found;
        uindex_t count;
        TQRange occurrence, preceding, following;
    };
    // In the row with range {2, 3} the search sees only "b,c". The count of 1 leaves out the comma
    // at 1, the offsets still belong to the whole text, and the comma at 5 lies outside, so the
    // following range is {5, 0}. A needle may itself contain the delimiter, as "b,c" does. An
    // empty needle is not found, nor is one behind more delimiters than the text has.
    const Case t_cases[] = {
        {u"a,b,c,d", kAll, u"c", u",", 0, kTQStringCompareExact, true, 2, {4, 1}, {3, 1}, {5, 1}},
        {u"a,b,a", kAll, u"a", u",", 1, kTQStringCompareExact, true, 2, {4, 1}, {3, 1}, {5, 0}},
        {u"a,b,c", kAll, u"a", u",", 0, kTQStringCompareExact, true, 0, {0, 1}, {0, 0}, {1, 1}},
        {u"a,b,c", kAll, u"b", u",", 1, kTQStringCompareExact, true, 1, {2, 1}, {1, 1}, {3, 1}},  // the skipped one precedes
        {u"a,b,c,d", kAll, u"b,c", u",", 0, kTQStringCompareExact, true, 1, {2, 3}, {1, 1}, {5, 1}},
        {u"a,b,c,d", {2, 3}, u"c", u",", 0, kTQStringCompareExact, true, 1, {4, 1}, {3, 1}, {5, 0}},
        {u"one<>two<>three", kAll, u"three", u"<>", 0, kTQStringCompareExact, true, 2, {10, 5}, {8, 2}, {15, 0}},
        {u"xAyaz", kAll, u"Z", u"a", 0, kTQStringCompareCaseless, true, 2, {4, 1}, {3, 1}, {5, 0}},
        {u"xAyaz", kAll, u"z", u"a", 0, kTQStringCompareExact, true, 1, {4, 1}, {3, 1}, {5, 0}},
        {u"\u03B1,\u03B2,\u03B3", kAll, u"\u03B3", u",", 0, kTQStringCompareExact, true, 2, {4, 1}, {3, 1}, {5, 0}},
        {u"p\u03A3q\u03C3r", kAll, u"R", u"\u03C3", 0, kTQStringCompareCaseless, true, 2, {4, 1}, {3, 1}, {5, 0}},
        {u"a,b,c", kAll, u"z", u",", 0, kTQStringCompareExact, false, 0, {}, {}, {}},
        {u"a,b", kAll, u"", u",", 0, kTQStringCompareExact, false, 0, {}, {}, {}},
        {u"a,b", kAll, u"b", u",", 5, kTQStringCompareExact, false, 0, {}, {}, {}},
        {u"a,b,a", kAll, u"b", u",", 2, kTQStringCompareExact, false, 0, {}, {}, {}},  // only before the skip
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(Narrow(t_case.text) + " / " + Narrow(t_case.needle) + " skip " + std::to_string(t_case.skip));
        TQStringRef t_text = Make(t_case.text);
        TQStringRef t_needle = Make(t_case.needle);
        TQStringRef t_delimiter = Make(t_case.delimiter);
        // No row expects {77, 77} or a count of 99, so these starting values show whether a failed
        // search wrote to its outputs.
        const TQRange kUntouched = TQRangeMake(77, 77);
        uindex_t t_count = 99;
        TQRange t_found = kUntouched, t_preceding = kUntouched, t_following = kUntouched;
        EXPECT_EQ(TQStringDelimitedOffset(t_text, t_case.range, t_needle, t_delimiter, t_case.skip, t_case.option, t_count, &t_found, &t_preceding, &t_following), t_case.found);
        if (t_case.found)
        {
            EXPECT_EQ(t_count, t_case.count);
            EXPECT_EQ(t_found, t_case.occurrence);
            EXPECT_EQ(t_preceding, t_case.preceding);
            EXPECT_EQ(t_following, t_case.following);
            // The optional outs may be left out.
            uindex_t t_bare = 0;
            EXPECT_TRUE(TQStringDelimitedOffset(t_text, t_case.range, t_needle, t_delimiter, t_case.skip, t_case.option, t_bare));
            EXPECT_EQ(t_bare, t_case.count);
        }
        else
        {
            // A miss must leave the count and the three ranges as the caller set them, so a caller
            // can put defaults there beforehand.
            EXPECT_EQ(t_count, 99u);
            EXPECT_EQ(t_found, kUntouched);
            EXPECT_EQ(t_preceding, kUntouched);
            EXPECT_EQ(t_following, kUntouched);
        }
        TQValueRelease(t_delimiter);
        TQValueRelease(t_needle);
        TQValueRelease(t_text);
    }
}

// Passes skip delimiters and returns the range of the next count chunks, with the delimiters
// between them but not the one after. For "a,b,c" with skip 1 and count 2 that is {2, 3}, the text
// "b,c". A count beyond the last chunk runs to the end of the range.
TEST_F(StringSplit, ForwardDelimitedRegion)
{
    const TQRange kAll = TQRangeMake(0, 0xFFFFFFFFu);
    struct Case
    {
        std::u16string text;
        TQRange range;
        std::u16string delimiter;
        uindex_t skip, count;
        TQStringCompareOption option;
        TQRange region;
    };
    // Too few delimiters for the skip give an empty region at the end of the range, {5, 0} for
    // "a,b,c" with skip 5. Count 0 gives an empty region at its start instead, {0, 0}. In "a,b,"
    // skip 2 reaches the empty text after the last comma, so {4, 0} alone does not tell a caller
    // whether the skip was met.
    const Case t_cases[] = {
        {u"a,b,c", kAll, u",", 5, 1, kTQStringCompareExact, {5, 0}},
        {u"a,b,c", kAll, u",", 1, 1, kTQStringCompareExact, {2, 1}},
        {u"a,b,c", kAll, u",", 0, 1, kTQStringCompareExact, {0, 1}},
        {u"a,b,c", kAll, u",", 2, 1, kTQStringCompareExact, {4, 1}},
        {u"a,b,c", kAll, u",", 1, 2, kTQStringCompareExact, {2, 3}},
        {u"a,b,c", kAll, u",", 0, 9, kTQStringCompareExact, {0, 5}},
        {u"a,b,c", kAll, u",", 1, 0, kTQStringCompareExact, {0, 0}},
        {u"a,b,c", kAll, u",", 3, 0, kTQStringCompareExact, {5, 0}},   // a missing skip wins over count 0
        {u"a,,b", kAll, u",", 1, 1, kTQStringCompareExact, {2, 0}},
        {u"a,b,", kAll, u",", 2, 1, kTQStringCompareExact, {4, 0}},
        {u"a\r\nbb\r\nc", kAll, u"\r\n", 1, 1, kTQStringCompareExact, {3, 2}},
        {u"a,b,c,d", {2, 5}, u",", 1, 1, kTQStringCompareExact, {4, 1}},
        {u"a,b,c,d", {2, 3}, u",", 0, 3, kTQStringCompareExact, {2, 3}},
        {u"aXbxc", kAll, u"x", 2, 1, kTQStringCompareCaseless, {4, 1}},
        {u"\u03B1\u03A3\u03B2\u03C3\u03B3", kAll, u"\u03C3", 1, 1, kTQStringCompareCaseless, {2, 1}},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(Narrow(t_case.text) + " skip " + std::to_string(t_case.skip) + " count " + std::to_string(t_case.count));
        TQStringRef t_text = Make(t_case.text);
        TQStringRef t_delimiter = Make(t_case.delimiter);
        TQRange t_region;
        // A skip that cannot be met is an answer and not a failure, so the call must return true
        // for these rows too.
        ASSERT_TRUE(TQStringForwardDelimitedRegion(t_text, t_case.range, t_delimiter, t_case.skip, t_case.count, t_case.option, t_region));
        EXPECT_EQ(t_region, t_case.region);
        TQValueRelease(t_delimiter);
        TQValueRelease(t_text);
    }
}

// Returns chunk ranges instead of new strings. Empty text gives one empty chunk here, where the
// splits give an empty container. A trailing delimiter again adds nothing, so "a,b" and "a,b,"
// have the same chunks.
TEST_F(StringSplit, BreakIntoChunks)
{
    struct Case
    {
        std::u16string text;
        codepoint_t delimiter;
        TQStringCompareOption option;
        std::vector<TQRange> chunks;
    };
    // Ranges count units while the delimiter is one code point. U+1F600 takes two units, at 1 and
    // 2, so the chunk after it starts at 3. In "ab\ncd\n\nef" the line feeds at 5 and 6 enclose
    // the empty chunk {6, 0}.
    const Case t_cases[] = {
        {u"", ',', kTQStringCompareExact, {{0, 0}}},
        {u"a,b", ',', kTQStringCompareExact, {{0, 1}, {2, 1}}},
        {u"a,b,", ',', kTQStringCompareExact, {{0, 1}, {2, 1}}},
        {u",a", ',', kTQStringCompareExact, {{0, 0}, {1, 1}}},
        {u"a,,b", ',', kTQStringCompareExact, {{0, 1}, {2, 0}, {3, 1}}},
        {u",", ',', kTQStringCompareExact, {{0, 0}}},
        {u"ab\ncd\n\nef", '\n', kTQStringCompareExact, {{0, 2}, {3, 2}, {6, 0}, {7, 2}}},
        {u"aXbxc", 'x', kTQStringCompareCaseless, {{0, 1}, {2, 1}, {4, 1}}},
        {u"aXbxc", 'x', kTQStringCompareExact, {{0, 3}, {4, 1}}},
        {u"\u03B1\U0001F600\u03B2", 0x1F600, kTQStringCompareExact, {{0, 1}, {3, 1}}},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(Narrow(t_case.text));
        TQStringRef t_text = Make(t_case.text);
        TQRange *t_chunks = nullptr;
        uindex_t t_count = 0;
        ASSERT_TRUE(TQStringBreakIntoChunks(t_text, t_case.delimiter, t_case.option, t_chunks, t_count));
        ASSERT_EQ(t_count, t_case.chunks.size());
        for (uindex_t i = 0; i < t_count; i++)
            EXPECT_EQ(t_chunks[i], t_case.chunks[i]) << i;
        // The call allocates the array of ranges and the caller owns it, so it is freed here,
        // apart from the string it describes.
        TQMemoryFreeArray(t_chunks);
        TQValueRelease(t_text);
    }
}

// Cuts a text in two and drops what lies at the cut. By character, the first separator counts, so
// "=x=y" gives an empty head and "x=y". Without a separator the whole text is the head and the
// tail is empty.
TEST_F(StringSplit, Divide)
{
    struct Case
    {
        std::u16string text;
        codepoint_t separator;
        TQStringCompareOption option;
        std::u16string head, tail;
    };
    const Case t_cases[] = {
        {u"key=value", '=', kTQStringCompareExact, u"key", u"value"},
        {u"plain text", '=', kTQStringCompareExact, u"plain text", u""},
        {u"=x=y", '=', kTQStringCompareExact, u"", u"x=y"},
        {u"a=", '=', kTQStringCompareExact, u"a", u""},
        {u"aXb", 'x', kTQStringCompareCaseless, u"a", u"b"},
        {u"aXb", 'x', kTQStringCompareExact, u"aXb", u""},
        {u"\u03B1\U0001F600\u03B2", 0x1F600, kTQStringCompareExact, u"\u03B1", u"\u03B2"},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(Narrow(t_case.text));
        TQStringRef t_text = Make(t_case.text);
        TQStringRef t_head = nullptr, t_tail = nullptr;
        ASSERT_TRUE(TQStringDivideAtChar(t_text, t_case.separator, t_case.option, t_head, t_tail));
        EXPECT_TRUE(TextOf(t_head) == t_case.head);
        EXPECT_TRUE(TextOf(t_tail) == t_case.tail);
        TQValueRelease(t_head);
        TQValueRelease(t_tail);
        TQValueRelease(t_text);
    }

    struct IndexCase
    {
        uindex_t index;
        const char *head, *tail;
    };
    // The unit at the index goes into neither half: index 1 of "abcd" gives "a" and "cd", and
    // index 3 gives "abc" and nothing. From the length upwards no unit is dropped and the head is
    // the whole text.
    const IndexCase t_index_cases[] = {
        {1, "a", "cd"}, {0, "", "bcd"}, {3, "abc", ""}, {4, "abcd", ""}, {0xFFFFFFFFu, "abcd", ""},
    };
    // One source serves all the index rows, so a division that changed its source would spoil the
    // rows after it.
    TQStringRef t_text = tq_test::MakeString("abcd");
    for (const IndexCase &t_case : t_index_cases)
    {
        TQStringRef t_head = nullptr, t_tail = nullptr;
        ASSERT_TRUE(TQStringDivideAtIndex(t_text, t_case.index, t_head, t_tail));
        EXPECT_EQ(tq_test::ToStd(t_head), t_case.head) << t_case.index;
        EXPECT_EQ(tq_test::ToStd(t_tail), t_case.tail) << t_case.index;
        TQValueRelease(t_head);
        TQValueRelease(t_tail);
    }
    TQValueRelease(t_text);
}

namespace
{

// The reference: the n-th occurrence of the unit in the range, walked unit by
// unit; or the number there are.
bool ExpectedNthUnit(const std::u16string &text, char16_t unit, TQRange range, uindex_t n, uindex_t &r_offset)
{
    // The count is capped before it is added. With start 1 and count 0xFFFFFFFF the plain sum
    // would wrap to 0 in 32 bits and leave nothing to walk.
    uindex_t t_end = std::min<uindex_t>(uindex_t(text.size()), range.start + std::min<uindex_t>(range.count, 0xFFFFFFFFu - range.start));
    uindex_t t_seen = 0;
    // The && counts only matching units, and the comparison comes before the increment, so n
    // starts at 0: in "a,b," the comma for n = 1 is at offset 3.
    for (uindex_t i = range.start; i < t_end; i++)
        if (text[i] == unit && t_seen++ == n)
        {
            r_offset = i;
            return true;
        }
    // After a miss the offset carries the number of occurrences in the range, and the function
    // under test is held to the same rule.
    r_offset = t_seen;
    return false;
}

// Puts the same questions to the string and to the reference walk. The text must have at least 4
// units, or t_length - 4 would wrap; the shortest used here has 9.
void ExpectNthUnits(TQStringRef string, const std::u16string &text, char16_t unit)
{
    uindex_t t_length = uindex_t(text.size());
    // Several asks sit on an edge of the 2000-item text "ab,ab,...". Its last comma is at 5999, so
    // n = 1999 is found with the full length and missed with one unit less. Units 4000 to 5199
    // hold 400 commas, so n = 299 is found and n = 400 is just too many. For the 3-item text that
    // range starts past the end and must report 0.
    const struct
    {
        TQRange range;
        uindex_t n;
    } t_asks[] = {
        {{0, 0xFFFFFFFFu}, 0},       {{0, 0xFFFFFFFFu}, 1},    {{0, 0xFFFFFFFFu}, 1500},
        {{0, 0xFFFFFFFFu}, 1999},    {{0, 0xFFFFFFFFu}, 5000}, {{1, 0xFFFFFFFFu}, 0},
        {{3, 10}, 0},                {{3, 10}, 5},             {{t_length - 4, 4}, 0},
        {{t_length, 0xFFFFFFFFu}, 0}, {{4000, 1200}, 299},     {{4000, 1200}, 400},
        {{0, 10}, 2},                {{0, 10}, 4},             {{0, t_length - 1}, 1999},
        {{0, t_length}, 1999},
    };
    for (const auto &t_ask : t_asks)
    {
        SCOPED_TRACE(std::to_string(t_ask.range.start) + "+" + std::to_string(t_ask.range.count) + " n " +
                     std::to_string(t_ask.n));
        uindex_t t_expected = 0, t_offset = 0;
        bool t_found = ExpectedNthUnit(text, unit, t_ask.range, t_ask.n, t_expected);
        EXPECT_EQ(TQStringFindNthUnit(string, unit, t_ask.range, t_ask.n, t_offset), t_found);
        EXPECT_EQ(t_offset, t_expected);
    }
}

// The last item has its comma too, so the number of commas equals count. With "ab" comma n stands
// at 3n + 2.
std::u16string Items(const char16_t *item, uindex_t count)
{
    std::u16string t_text;
    for (uindex_t i = 0; i < count; i++)
        t_text += item + std::u16string(u",");
    return t_text;
}

}  // namespace

// Long texts that cannot change answer from an index of their offsets; a
// text that was indexed and then changed in place, or a new one where a freed
// one was, must not answer from the old offsets.
TEST_F(StringSplit, FindNthUnit)
{
    for (bool t_unicode : {false, true})
    {
        SCOPED_TRACE(t_unicode ? "UTF-16 storage" : "native storage");
        // Three items make a short text and 2000 a long one; both must give the answers of the
        // plain walk.
        for (uindex_t t_count : {3u, 2000u})
        {
            std::u16string t_text = Items(u"ab", t_count);
            TQStringRef t_string = Make(t_text, t_unicode);
            ExpectNthUnits(t_string, t_text, u',');
            ExpectNthUnits(t_string, t_text, u'b');
            // Asked again, from what the first walk left behind.
            ExpectNthUnits(t_string, t_text, u',');

            // Changed in place: mutable again, an item more at the front,
            // frozen in place again.
            TQStringRef t_mutable = nullptr;
            // The call uses up the reference in t_string, so from here only t_mutable may be used
            // or released.
            ASSERT_TRUE(TQStringMutableCopyAndRelease(t_string, t_mutable));
            // Four units at the front move each old comma: those at 2, 5 and 8 are now at 6, 9 and
            // 12, with a new one at 3. An answer from remembered offsets would be wrong at once.
            ASSERT_TRUE(TQStringPrependChars(t_mutable, u"xyz,", 4));
            ExpectNthUnits(t_mutable, u"xyz," + t_text, u',');
            TQStringRef t_frozen = nullptr;
            ASSERT_TRUE(TQStringCopyAndRelease(t_mutable, t_frozen));
            ExpectNthUnits(t_frozen, u"xyz," + t_text, u',');
            TQValueRelease(t_frozen);

            // Freed, and other texts made in its place.
            for (int i = 0; i < 4; i++)
            {
                // Items of "abc" put comma n at 4n + 3 instead of 3n + 2, so offsets kept from the
                // freed text would show. Whether a new string lands at the old address is up to
                // the allocator, and repeating gives it more chances.
                std::u16string t_other = Items(u"abc", t_count);
                TQStringRef t_next = Make(t_other, t_unicode);
                ExpectNthUnits(t_next, t_other, u',');
                TQValueRelease(t_next);
            }
        }
    }
}

namespace
{

// The reference: the region of count chunks after skip one-unit delimiters in
// the range, walked unit by unit.
TQRange ExpectedRegion(const std::u16string &text, char16_t unit, TQRange range, uindex_t skip, uindex_t count)
{
    // Start and end are clamped first, so a range that begins past the text becomes an empty one
    // at its end.
    uindex_t t_start = std::min<uindex_t>(range.start, uindex_t(text.size()));
    uindex_t t_end = std::min<uindex_t>(uindex_t(text.size()), t_start + std::min<uindex_t>(range.count, 0xFFFFFFFFu - t_start));
    std::vector<uindex_t> t_offsets;
    for (uindex_t i = t_start; i < t_end; i++)
        if (text[i] == unit)
            t_offsets.push_back(i);
    if (skip > 0)
    {
        // This return also protects the sum below: a skip and count of 4000000000 each would wrap
        // in 32 bits, but a text with fewer delimiters than the skip never gets that far.
        if (t_offsets.size() < skip)
            return TQRangeMake(t_end, 0);
        t_start = t_offsets[skip - 1] + 1;
    }
    // The index of the delimiter that closes the region; count must be at least 1. For "a,b,c"
    // with skip 1 and count 2 the delimiters are at 1 and 3 and the index is 2, past the last of
    // them, so the region runs from 2 to the end.
    uindex_t t_last = skip > 0 ? skip - 1 + count : count - 1;
    uindex_t t_region_end = t_last < t_offsets.size() ? t_offsets[t_last] : t_end;
    return TQRangeMake(t_start, t_region_end - t_start);
}

}  // namespace

// A one-unit delimiter finds the delimiters on both sides of the region in one
// look, from a long text's offsets or walking a short or changing one.
TEST_F(StringSplit, ForwardDelimitedRegionOfOneUnitAgreesWithAWalk)
{
    // The items are 0 to 6 letters long in turn, so some chunks are empty and the text starts with
    // a comma. The 3000 commas and the "tail" without one make 3001 chunks: skip 3000 reaches
    // "tail" and skip 3001 finds nothing.
    std::u16string t_text;
    for (uindex_t i = 0; i < 3000; i++)
        t_text += std::u16string(i % 7, u'a') + u",";
    t_text += u"tail";
    uindex_t t_length = uindex_t(t_text.size());
    const struct
    {
        TQRange range;
        uindex_t skip, count;
    } t_asks[] = {
        {{0, 0xFFFFFFFFu}, 0, 1},    {{0, 0xFFFFFFFFu}, 1, 1},     {{0, 0xFFFFFFFFu}, 2999, 1},
        {{0, 0xFFFFFFFFu}, 3000, 1}, {{0, 0xFFFFFFFFu}, 3001, 1},  {{0, 0xFFFFFFFFu}, 2998, 5},
        {{0, 0xFFFFFFFFu}, 10, 20},  {{0, 0xFFFFFFFFu}, 0, 3001},  {{100, 500}, 0, 1},
        {{100, 500}, 3, 2},          {{100, 500}, 200, 1},         {{t_length - 4, 4}, 0, 1},
        {{t_length - 5, 5}, 1, 1},   {{t_length, 0xFFFFFFFFu}, 1, 1}, {{7, 0}, 0, 1},
        {{0, 0xFFFFFFFFu}, 4000000000u, 4000000000u},
    };
    for (bool t_unicode : {false, true})
        for (bool t_mutable : {false, true})
        {
            SCOPED_TRACE(std::string(t_unicode ? "UTF-16" : "native") + (t_mutable ? ", mutable" : ""));
            TQStringRef t_string = Make(t_text, t_unicode);
            if (t_mutable)
            {
                // The same variable may be input and output, since the call consumes the old
                // reference and stores the one that replaces it.
                ASSERT_TRUE(TQStringMutableCopyAndRelease(t_string, t_string));
            }
            TQStringRef t_delimiter = Make(u",");
            for (const auto &t_ask : t_asks)
            {
                SCOPED_TRACE(std::to_string(t_ask.range.start) + "+" + std::to_string(t_ask.range.count) + " skip " +
                             std::to_string(t_ask.skip) + " count " + std::to_string(t_ask.count));
                TQRange t_region;
                // A comma has no other case, so a caseless search must agree with a walk that
                // compares units exactly.
                ASSERT_TRUE(TQStringForwardDelimitedRegion(t_string, t_ask.range, t_delimiter, t_ask.skip, t_ask.count,
                                                           kTQStringCompareCaseless, t_region));
                EXPECT_EQ(t_region, ExpectedRegion(t_text, u',', t_ask.range, t_ask.skip, t_ask.count));
            }
            TQValueRelease(t_delimiter);
            TQValueRelease(t_string);
        }
}
