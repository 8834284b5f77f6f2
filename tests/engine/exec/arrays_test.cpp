/*
 * Checks the array commands and functions of the script language: joining and splitting text, set
 * operations, keys and extents, matrices, and the binary encodings. Inputs are built from short
 * texts by Make, Key, Store and Array, and results come back as text through Text, Show or Hex, so
 * most tests are tables of input and expected text. Objects made by the helpers or returned by the
 * calls are owned by the test, which releases them. Failures are read in two ways: from the
 * execution context, which a test makes itself, and from the global error list, which the fixture
 * replaces for the length of a test. The decoding tests feed in hand-made bytes to fix where
 * nesting and stated lengths are refused.
 */
#include "engine/exec/arrays.h"
#include "engine/objects/object/stackfile-arrays.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/stackfile-stream.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/name.h"
#include "foundation/number.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{

// Keeps the low byte of each character, which is enough for 8-bit text. The test that joins wide
// texts compares the strings themselves instead.
std::string Text(TQStringRef string)
{
    std::string t_text;
    for (uindex_t i = 0; i < TQStringGetLength(string); i++)
        t_text += char(TQStringGetCharAtIndex(string, i));
    return t_text;
}

// The caller owns the string and releases it. The length is passed along, so the text may contain
// zero bytes.
TQStringRef Make(const std::string &text)
{
    TQStringRef t_string;
    EXPECT_TRUE(TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(text.data()), text.size(), t_string));
    return t_string;
}

TQNameRef Key(const std::string &text)
{
    TQNameRef t_name;
    EXPECT_TRUE(TQNameCreateWithNativeChars(reinterpret_cast<const char_t *>(text.data()), text.size(), t_name));
    return t_name;
}

// Releases the key it makes but not the value. The array keeps its own hold on what is stored, so
// a caller that created the value still has to release it.
void Store(TQArrayRef array, const std::string &key, TQValueRef value)
{
    TQNameRef t_key = Key(key);
    EXPECT_TRUE(TQArrayStoreValue(array, true, t_key, value));
    TQValueRelease(t_key);
}

// An array of texts, in the order given.
TQArrayRef Array(std::initializer_list<std::pair<const char *, const char *>> elements)
{
    TQArrayRef t_array;
    EXPECT_TRUE(TQArrayCreateMutable(t_array));
    for (const auto &t_element : elements)
    {
        TQStringRef t_value = Make(t_element.second);
        Store(t_array, t_element.first, t_value);
        TQValueRelease(t_value);
    }
    return t_array;
}

// "key=value;" for every element in key order; nested arrays in braces.
std::string Show(TQValueRef value)
{
    if (value == nullptr)
        return "<none>";
    if (TQValueGetTypeCode(value) != kTQValueTypeCodeArray)
    {
        if (TQValueGetTypeCode(value) == kTQValueTypeCodeNumber)
        {
            char t_text[64];
            // "%g" drops a needless fraction, so 5.0 shows as 5. A number and a text with the same
            // digits therefore show alike; the encoding test tells them apart by their bytes.
            snprintf(t_text, sizeof t_text, "%g", TQNumberFetchAsReal(static_cast<TQNumberRef>(value)));
            return t_text;
        }
        if (TQValueGetTypeCode(value) == kTQValueTypeCodeBoolean)
            return value == kTQTrue ? "true" : "false";
        if (TQValueGetTypeCode(value) == kTQValueTypeCodeName)
            return Text(TQNameGetString(static_cast<TQNameRef>(value)));
        return Text(static_cast<TQStringRef>(value));
    }
    // The map sorts the elements by key, so the result does not depend on the order in which the
    // array hands them out. Sorting is by text: "10" comes before "2".
    std::map<std::string, std::string> t_sorted;
    uindex_t t_cursor = 0;
    TQNameRef t_key;
    TQValueRef t_element;
    while (TQArrayIterate(static_cast<TQArrayRef>(value), t_cursor, t_key, t_element))
        t_sorted[Text(TQNameGetString(t_key))] = Show(t_element);
    std::string t_text = "{";
    for (const auto &t_pair : t_sorted)
        t_text += t_pair.first + "=" + t_pair.second + ";";
    return t_text + "}";
}

// Gives each test an empty error list and the stream byte order the binary forms need, and puts
// the previous ones back. Both are global, so a test that left its own behind would affect the
// tests after it.
class Arrays : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = TQExecErrors;
        ASSERT_TRUE(TQErrorListCreate(TQExecErrors));
        // Engine start-up makes the stream integers big-endian on this host.
        m_saved_swap = TQStreamByteSwap;
        TQStreamByteSwap = true;
    }
    void TearDown() override
    {
        TQStreamByteSwap = m_saved_swap;
        TQErrorListDelete(TQExecErrors);
        TQExecErrors = m_saved;
    }
    // The code of the first error line, 0 when none.
    int Code()
    {
        TQStringRef t_text;
        EXPECT_TRUE(TQExecErrors->copyText(t_text));
        std::string t_line = Text(t_text);
        TQValueRelease(t_text);
        // Reading the code also empties the list, so the next case of a table does not see this
        // one's error.
        TQExecErrors->clear();
        // stoi stops at the first character that cannot belong to the number, so whatever follows
        // the code in the text is ignored.
        return t_line.empty() ? 0 : std::stoi(t_line);
    }

    TQErrorList *m_saved = nullptr;
    bool m_saved_swap = false;
};

TEST_F(Arrays, CombineOrdersByKeyText)
{
    TQExecContext t_ctxt;
    TQArrayRef t_array = Array({{"1", "a"}, {"2", "b"}, {"10", "c"}});
    TQStringRef t_text = nullptr;
    TQArraysExecCombine(t_ctxt, t_array, TQSTR(","), nullptr, t_text);
    ASSERT_NE(t_text, nullptr);
    // Keys are ordered as text, so "10" falls between "1" and "2" and its value "c" comes second.
    EXPECT_EQ(Text(t_text), "a,c,b");
    // The next call writes a new string into the same variable, so the old one is released first.
    TQValueRelease(t_text);
    TQArraysExecCombineByRow(t_ctxt, t_array, t_text);
    EXPECT_EQ(Text(t_text), "a\nc\nb");
    TQValueRelease(t_text);
    TQValueRelease(t_array);

    t_array = Array({{"x", "1"}, {"y", "2"}});
    TQArraysExecCombine(t_ctxt, t_array, TQSTR("&"), TQSTR("="), t_text);
    EXPECT_EQ(Text(t_text), "x=1&y=2");
    TQValueRelease(t_text);
    TQValueRelease(t_array);
    EXPECT_FALSE(t_ctxt.isFailed());
}

// The keys 1 to n of a split come out in the order of their texts, as any
// other keys do; near misses (a gap, 0, a leading zero, a key beyond n, a
// word) go the general way to the same order.
TEST_F(Arrays, CombineOrdersNumberKeysByTheirText)
{
    // A count of 12 with a replacement changes key 12 / 2 + 1 = 7. With "13" the keys are 1 to 6,
    // 8 to 12 and 13: still twelve numbers, but not 1 to 12.
    struct Case
    {
        uint32_t count;
        const char *replaced;  // replaces key n / 2 + 1, when given
    } const kCases[] = {
        {1, nullptr},   {9, nullptr},     {10, nullptr},    {11, nullptr},   {99, nullptr},
        {100, nullptr}, {101, nullptr},   {1234, nullptr},  {10000, nullptr}, {12, "0"},
        {12, "07"},     {12, "13"},       {12, "word"},     {12, "1000000000000"},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(testing::Message() << t_case.count << " " << (t_case.replaced ? t_case.replaced : ""));
        std::vector<std::string> t_keys;
        for (uint32_t i = 1; i <= t_case.count; i++)
            t_keys.push_back(t_case.replaced != nullptr && i == t_case.count / 2 + 1 ? t_case.replaced
                                                                                    : std::to_string(i));
        TQArrayRef t_array = nullptr;
        ASSERT_TRUE(TQArrayCreateMutable(t_array));
        // Stored backwards, so that no order of storing carries over.
        for (size_t i = t_keys.size(); i-- > 0;)
        {
            // Each value is the text of its own key, so the joined values show the order of the
            // keys directly.
            TQStringRef t_value = Make(t_keys[i]);
            Store(t_array, t_keys[i], t_value);
            TQValueRelease(t_value);
        }
        std::vector<std::string> t_sorted = t_keys;
        // Sorting std::string compares bytes, which gives the expected order independently of the
        // code under test: for a count of 11 it is 1, 10, 11, 2, 3 and so on to 9.
        std::sort(t_sorted.begin(), t_sorted.end());
        std::string t_expected;
        for (const std::string &t_key : t_sorted)
            t_expected += (t_expected.empty() ? "" : ",") + t_key;

        TQExecContext t_ctxt;
        TQStringRef t_text = nullptr;
        TQArraysExecCombine(t_ctxt, t_array, TQSTR(","), nullptr, t_text);
        ASSERT_NE(t_text, nullptr);
        EXPECT_EQ(Text(t_text), t_expected);
        TQValueRelease(t_text);
        TQArraysExecCombineByRow(t_ctxt, t_array, t_text);
        ASSERT_NE(t_text, nullptr);
        // Joining by row differs in the separator alone. No key contains a comma, so replacing the
        // commas turns one expected text into the other.
        std::replace(t_expected.begin(), t_expected.end(), ',', '\n');
        EXPECT_EQ(Text(t_text), t_expected);
        TQValueRelease(t_text);
        TQValueRelease(t_array);
        EXPECT_FALSE(t_ctxt.isFailed());
    }
}

// Keys sharing their first eight bytes, a key that is a prefix of another,
// bytes above 127, and a key that is not 8-bit among 8-bit ones.
TEST_F(Arrays, CombineOrdersLongAndWideKeys)
{
    TQExecContext t_ctxt;
    // The values spell out the expected order: "abcdefg" (1), "abcdefgh" (2), "abcdefgh0" (a),
    // "abcdefgh1" (3), "b", then the byte E9 (e). A comparison that stopped after eight bytes
    // could not order the three longest.
    TQArrayRef t_array = Array({{"abcdefgh1", "3"}, {"abcdefgh", "2"}, {"abcdefgh0", "a"}, {"abcdefg", "1"},
                                {"\xE9", "e"}, {"b", "b"}});
    // Character 0x100 does not fit in 8 bits. It has to sort after 0xE9; cut down to its low byte
    // it would be 0 and come first.
    const unichar_t kWide[] = {0x100};
    TQStringRef t_wide_text = nullptr;
    ASSERT_TRUE(TQStringCreateWithChars(kWide, 1, t_wide_text));
    TQNameRef t_wide = nullptr;
    // This call takes over the string, so the name alone is released further down.
    ASSERT_TRUE(TQNameCreateAndRelease(t_wide_text, t_wide));
    TQStringRef t_value = Make("w");
    ASSERT_TRUE(TQArrayStoreValue(t_array, true, t_wide, t_value));
    TQValueRelease(t_value);
    TQValueRelease(t_wide);

    TQStringRef t_text = nullptr;
    TQArraysExecCombine(t_ctxt, t_array, TQSTR(","), nullptr, t_text);
    ASSERT_NE(t_text, nullptr);
    EXPECT_EQ(Text(t_text), "1,2,a,3,b,e,w");
    TQValueRelease(t_text);
    TQValueRelease(t_array);
}

// The text is the same whether everything joined is 8-bit or a value, a key or a
// delimiter is not, with and without the keys.
TEST_F(Arrays, CombineJoinsWideAndNarrowTextsAlike)
{
    // Makes an owned string from UTF-16 text, for content that Make cannot express because it
    // takes 8-bit characters.
    auto t_make = [](const std::u16string &text) {
        TQStringRef t_string = nullptr;
        EXPECT_TRUE(TQStringCreateWithChars(reinterpret_cast<const unichar_t *>(text.data()), text.size(), t_string));
        return t_string;
    };
    // The bits of t_wide pick the case: 1 widens the value, 2 the key, 4 the delimiter, and 8
    // joins with keys. 13 is 8 + 4 + 1, so it joins with keys using a wide value and a wide
    // delimiter.
    for (int t_wide = 0; t_wide < 16; t_wide++)
    {
        bool t_keyed = (t_wide & 8) != 0;
        std::u16string t_mark = u"\u0100";
        std::u16string t_value = u"v" + ((t_wide & 1) != 0 ? t_mark : u"");
        std::u16string t_key = u"k" + ((t_wide & 2) != 0 ? t_mark : u"");
        std::u16string t_delimiter = u"&" + ((t_wide & 4) != 0 ? t_mark : u"");
        SCOPED_TRACE(t_wide);

        TQArrayRef t_array = nullptr;
        ASSERT_TRUE(TQArrayCreateMutable(t_array));
        TQStringRef t_text = t_make(t_value);
        TQNameRef t_name = nullptr;
        ASSERT_TRUE(TQNameCreateAndRelease(t_make(t_key), t_name));
        EXPECT_TRUE(TQArrayStoreValue(t_array, true, t_name, t_text));
        TQValueRelease(t_name);
        TQValueRelease(t_text);
        // A number among the values shows that joining also converts what is not a string: 3 is
        // expected as "3".
        TQNumberRef t_number = nullptr;
        ASSERT_TRUE(TQNumberCreateWithInteger(3, t_number));
        Store(t_array, "n", t_number);
        TQValueRelease(t_number);
        Store(t_array, "e", kTQEmptyString);

        // The keys sort as e, k, n whether or not k carries the wide mark. The value of e is
        // empty, so without keys the text begins with a delimiter: with nothing widened it is
        // "&v&3", and with keys "e=&k=v&n=3".
        std::u16string t_expected = t_keyed ? u"e=" + t_delimiter + t_key + u"=" + t_value + t_delimiter + u"n=3"
                                            : t_delimiter + t_value + t_delimiter + u"3";
        TQExecContext t_ctxt;
        TQStringRef t_delimiter_text = t_make(t_delimiter);
        TQStringRef t_combined = nullptr;
        TQArraysExecCombine(t_ctxt, t_array, t_delimiter_text, t_keyed ? TQSTR("=") : nullptr, t_combined);
        ASSERT_NE(t_combined, nullptr);
        TQStringRef t_want = t_make(t_expected);
        EXPECT_TRUE(TQStringIsEqualTo(t_combined, t_want, kTQStringCompareExact));
        // The result has to be an immutable string, whichever way it was put together.
        EXPECT_FALSE(TQStringIsMutable(t_combined));
        EXPECT_FALSE(t_ctxt.isFailed());
        TQValueRelease(t_want);
        TQValueRelease(t_combined);
        TQValueRelease(t_delimiter_text);
        TQValueRelease(t_array);
    }
}

TEST_F(Arrays, SplitTable)
{
    // A delimiter ends an element, it does not start one: "a,,b," gives three elements and not
    // four, "," gives a single empty one, and the empty text gives none. With a key delimiter, a
    // repeated key keeps its last value and a part without that delimiter gets an empty value.
    struct Case
    {
        const char *text;
        const char *delimiter;
        const char *key_delimiter;
        const char *array;
    } const kCases[] = {
        {"a,,b,", ",", nullptr, "{1=a;2=;3=b;}"},
        {",", ",", nullptr, "{1=;}"},
        {"", ",", nullptr, "{}"},
        {"p=x&q&p=y", "&", "=", "{p=y;q=;}"},
        // Caseless by default: "X" ends an element too.
        {"axbXc", "x", nullptr, "{1=a;2=b;3=c;}"},
    };
    for (const Case &t_case : kCases)
    {
        TQExecContext t_ctxt;
        TQArrayRef t_array = nullptr;
        TQArraysExecSplit(t_ctxt, TQSTR(t_case.text), TQSTR(t_case.delimiter),
                          t_case.key_delimiter != nullptr ? TQSTR(t_case.key_delimiter) : nullptr, t_array);
        EXPECT_EQ(Show(t_array), t_case.array) << t_case.text;
        if (t_array != nullptr)
            TQValueRelease(t_array);
    }
}

TEST_F(Arrays, SplitAndCombineRoundTrip)
{
    // In "k3=v=3" the key ends at the first "=", and the rest, "v=3", is the value. The keys are
    // already in text order, so joining can give the source back.
    const char *const kTexts[] = {"a&b&c", "k1=v1&k2=&k3=v=3", "only", "x\ty\nz\tw"};
    for (const char *t_source : kTexts)
    {
        TQExecContext t_ctxt;
        bool t_keyed = strchr(t_source, '=') != nullptr;
        TQArrayRef t_array = nullptr;
        TQArraysExecSplit(t_ctxt, TQSTR(t_source), TQSTR("&"), t_keyed ? TQSTR("=") : nullptr, t_array);
        ASSERT_NE(t_array, nullptr);
        TQStringRef t_text = nullptr;
        TQArraysExecCombine(t_ctxt, t_array, TQSTR("&"), t_keyed ? TQSTR("=") : nullptr, t_text);
        ASSERT_NE(t_text, nullptr);
        EXPECT_EQ(Text(t_text), t_source);
        TQValueRelease(t_text);
        TQValueRelease(t_array);

        // By column and back: "," between cells, line ends between rows.
        t_ctxt.setColumnDelimiter(TQSTR("\t"));
        // The column delimiter is a tab, so the last text splits into two columns, "x\nz" and
        // "y\nw". The others have no tab or line end and come back as one column with one row.
        TQArraysExecSplitByColumn(t_ctxt, TQSTR(t_source), t_array);
        ASSERT_NE(t_array, nullptr);
        TQArraysExecCombineByColumn(t_ctxt, t_array, t_text);
        ASSERT_NE(t_text, nullptr);
        EXPECT_EQ(Text(t_text), t_source);
        TQValueRelease(t_text);
        TQValueRelease(t_array);
        EXPECT_FALSE(t_ctxt.isFailed());
    }
}

TEST_F(Arrays, ColumnsFillMissingCells)
{
    TQExecContext t_ctxt;
    t_ctxt.setColumnDelimiter(TQSTR(","));
    TQArrayRef t_array = nullptr;
    TQArraysExecSplitByColumn(t_ctxt, TQSTR("a,b\nc"), t_array);
    // The second row has no second cell, so column 2 is "b", a line end and an empty cell. Joining
    // writes that empty cell out, which is why the text ends in "c," and not in "c".
    EXPECT_EQ(Show(t_array), "{1=a\nc;2=b\n;}");
    TQStringRef t_text = nullptr;
    TQArraysExecCombineByColumn(t_ctxt, t_array, t_text);
    ASSERT_NE(t_text, nullptr);
    EXPECT_EQ(Text(t_text), "a,b\nc,");
    TQValueRelease(t_text);
    TQValueRelease(t_array);

    // Not consecutive: empty text; a key that is no number: failure.
    t_array = Array({{"1", "x"}, {"3", "y"}});
    TQArraysExecCombineByColumn(t_ctxt, t_array, t_text);
    EXPECT_EQ(Text(t_text), "");
    TQValueRelease(t_text);
    TQValueRelease(t_array);
    t_array = Array({{"a", "x"}});
    // Cleared because the string it pointed to was released. The check that it is still null
    // afterwards then shows that the failing call gave no text.
    t_text = nullptr;
    TQArraysExecCombineByColumn(t_ctxt, t_array, t_text);
    EXPECT_EQ(t_text, nullptr);
    EXPECT_TRUE(t_ctxt.isFailed());
    TQValueRelease(t_array);
}

TEST_F(Arrays, SetsSplitCaselesslyAndCombineTheirKeys)
{
    TQExecContext t_ctxt;
    TQArrayRef t_set = nullptr;
    TQArraysExecSplitAsSet(t_ctxt, TQSTR("a,A,b"), TQSTR(","), t_set);
    ASSERT_NE(t_set, nullptr);
    // "a" and "A" count as the same member, leaving two keys.
    EXPECT_EQ(TQArrayGetCount(t_set), 2u);
    TQStringRef t_text = nullptr;
    TQArraysExecCombineAsSet(t_ctxt, t_set, TQSTR(","), t_text);
    ASSERT_NE(t_text, nullptr);
    // Two one-letter keys and a comma make three characters. The length is compared and not the
    // text, so the test does not depend on the order of the keys or on which spelling was kept.
    EXPECT_EQ(Text(t_text).size(), 3u);
    TQValueRelease(t_text);
    TQValueRelease(t_set);
}

TEST_F(Arrays, SetOperationsTable)
{
    using Operation = void (*)(TQExecContext &, TQValueRef, TQValueRef, TQValueRef &);
    // The operands are named after their contents: t_a2b3 holds a=2 and b=3, and t_kxy holds under
    // k an array with x and y.
    TQArrayRef t_a1 = Array({{"a", "1"}});
    TQArrayRef t_a2b3 = Array({{"a", "2"}, {"b", "3"}});
    TQArrayRef t_kx = Array({});
    TQArrayRef t_ky = Array({});
    {
        TQArrayRef t_x = Array({{"x", "1"}}), t_y = Array({{"y", "2"}});
        // The outer array holds the inner one after this, so the inner ones can be released at the
        // end of the block.
        Store(t_kx, "k", t_x);
        Store(t_ky, "k", t_y);
        TQValueRelease(t_x);
        TQValueRelease(t_y);
    }
    TQArrayRef t_kxy = Array({}), t_ky5 = Array({}), t_k7 = Array({{"k", "7"}});
    {
        TQArrayRef t_xy = Array({{"x", "1"}, {"y", "2"}}), t_y5 = Array({{"y", "5"}});
        Store(t_kxy, "k", t_xy);
        Store(t_ky5, "k", t_y5);
        TQValueRelease(t_xy);
        TQValueRelease(t_y5);
    }
    TQArrayRef t_upper = Array({{"A", "1"}}), t_lower = Array({{"a", "2"}});
    TQStringRef t_text = TQSTR("text");
    // Where both sides have a key, the left value wins: the union of a=1 with a=2, b=3 keeps a=1.
    // The recursive forms go down where both values are arrays, so k becomes x=1, y=2, while the
    // plain union keeps the left k whole. In a recursive intersection of an array with the text
    // "7", k is left empty.
    struct Case
    {
        Operation operation;
        TQValueRef left;
        TQValueRef right;
        bool case_sensitive;
        const char *result;
    } const kCases[] = {
        {TQArraysExecUnion, t_a1, t_a2b3, false, "{a=1;b=3;}"},
        {TQArraysExecIntersect, t_a1, t_a2b3, false, "{a=1;}"},
        {TQArraysExecDifference, t_a1, t_a2b3, false, "{}"},
        {TQArraysExecSymmetricDifference, t_a1, t_a2b3, false, "{b=3;}"},
        {TQArraysExecUnionRecursively, t_kx, t_ky, false, "{k={x=1;y=2;};}"},
        {TQArraysExecUnion, t_kx, t_ky, false, "{k={x=1;};}"},
        {TQArraysExecIntersectRecursively, t_kxy, t_ky5, false, "{k={y=2;};}"},
        {TQArraysExecIntersectRecursively, t_kx, t_k7, false, "{k=;}"},
        {TQArraysExecUnion, t_text, t_a1, false, "{a=1;}"},
        {TQArraysExecUnion, t_a1, t_text, false, "{a=1;}"},
        {TQArraysExecIntersect, t_a1, t_text, false, ""},
        {TQArraysExecDifference, t_a1, t_text, false, "{a=1;}"},
        {TQArraysExecUnion, t_upper, t_lower, false, "{A=1;}"},
        {TQArraysExecUnion, t_upper, t_lower, true, "{A=1;a=2;}"},
    };
    for (const Case &t_case : kCases)
    {
        TQExecContext t_ctxt;
        t_ctxt.setCaseSensitive(t_case.case_sensitive);
        // Taken before the operation, so that the comparison afterwards shows that the result is a
        // separate value and the left operand was not changed.
        std::string t_left_before = Show(t_case.left);
        TQValueRef t_result = nullptr;
        t_case.operation(t_ctxt, t_case.left, t_case.right, t_result);
        // The pointer difference gives the row's index in the table, since many rows share the
        // same operands.
        EXPECT_EQ(Show(t_result), t_case.result) << &t_case - kCases;
        EXPECT_EQ(Show(t_case.left), t_left_before);
        if (t_result != nullptr)
            TQValueRelease(t_result);
    }
    for (TQArrayRef t_array : {t_a1, t_a2b3, t_kx, t_ky, t_kxy, t_ky5, t_k7, t_upper, t_lower})
        TQValueRelease(t_array);
}

TEST_F(Arrays, KeysAndExtents)
{
    // The extents have one "lowest,highest" line per dimension, so the keys 1, 2 and 5 give "1,5"
    // in spite of the gap. Hexadecimal indices are read as numbers: 0x10 is 16. A word, an empty
    // index or keys with differing numbers of dimensions give an empty text.
    struct Case
    {
        std::vector<const char *> keys;
        const char *extents;
    } const kCases[] = {
        {{"1,1", "1,2", "2,1", "2,2"}, "1,2\n1,2"},
        {{"1", "2", "5"}, "1,5"},
        {{"1", "x"}, ""},
        {{"1,2", "3"}, ""},
        {{"1,"}, ""},
        {{"0x10,-3"}, "16,16\n-3,-3"},
        {{"-2147483648,1", "2147483647,1"}, "-2147483648,2147483647\n1,1"},
        {{}, ""},
    };
    for (const Case &t_case : kCases)
    {
        TQExecContext t_ctxt;
        TQArrayRef t_array = Array({});
        for (const char *t_key : t_case.keys)
            Store(t_array, t_key, kTQEmptyString);
        TQStringRef t_text = nullptr;
        TQArraysEvalExtents(t_ctxt, t_array, t_text);
        ASSERT_NE(t_text, nullptr);
        EXPECT_EQ(Text(t_text), t_case.extents);
        TQValueRelease(t_text);
        TQArraysEvalKeys(t_ctxt, t_array, t_text);
        std::string t_lines = Text(t_text);
        // Lines are separated, not ended, by line ends, so n keys have n - 1 of them. The added 1
        // makes up for that, except for the empty array, which has no line at all.
        EXPECT_EQ(std::count(t_lines.begin(), t_lines.end(), '\n') + (t_case.keys.empty() ? 0 : 1),
                  long(t_case.keys.size()));
        TQValueRelease(t_text);
        TQValueRelease(t_array);
    }
}

TEST_F(Arrays, ArrayAndKeyTests)
{
    TQExecContext t_ctxt;
    TQArrayRef t_empty = Array({});
    TQArrayRef t_one = Array({{"Key", "1"}});
    TQStringRef t_text = Make("x");
    // An empty array does not count as an array here, and neither does a missing value.
    const struct
    {
        TQValueRef value;
        bool is_array;
    } kArrays[] = {{t_empty, false}, {t_one, true}, {t_text, false}, {nullptr, false}};
    for (const auto &t_case : kArrays)
    {
        // Both start with the wrong answer, so a call that leaves its output untouched fails the
        // test.
        bool t_is = !t_case.is_array, t_is_not = t_case.is_array;
        TQArraysEvalIsAnArray(t_ctxt, t_case.value, t_is);
        TQArraysEvalIsNotAnArray(t_ctxt, t_case.value, t_is_not);
        EXPECT_EQ(t_is, t_case.is_array);
        EXPECT_EQ(t_is_not, !t_case.is_array);
    }
    // Keys compare as the context says: caseless by default.
    TQNameRef t_lower = Key("key");
    // The starting values are again the opposite of what is expected. The stored key is "Key", so
    // finding "key" depends on the case setting.
    bool t_among = false, t_not_among = true;
    TQArraysEvalIsAmongTheKeysOf(t_ctxt, t_lower, t_one, t_among);
    TQArraysEvalIsNotAmongTheKeysOf(t_ctxt, t_lower, t_one, t_not_among);
    EXPECT_TRUE(t_among);
    EXPECT_FALSE(t_not_among);
    t_ctxt.setCaseSensitive(true);
    TQArraysEvalIsAmongTheKeysOf(t_ctxt, t_lower, t_one, t_among);
    EXPECT_FALSE(t_among);
    TQValueRelease(t_lower);
    TQValueRelease(t_text);
    TQValueRelease(t_one);
    TQValueRelease(t_empty);
}

TEST_F(Arrays, MatricesAndTheirErrors)
{
    TQExecContext t_ctxt;
    TQArrayRef t_row = Array({{"1,1", "1"}, {"1,2", "2"}});
    TQArrayRef t_column = Array({{"1,1", "3"}, {"2,1", "4"}});
    TQArrayRef t_product = nullptr;
    TQArraysEvalMatrixMultiply(t_ctxt, t_row, t_column, t_product);
    // A 1 by 2 matrix times a 2 by 1 matrix is a single cell: 1 * 3 + 2 * 4 = 11.
    EXPECT_EQ(Show(t_product), "{1,1=11;}");
    TQValueRelease(t_product);

    TQArrayRef t_transposed = nullptr;
    TQArraysEvalTranspose(t_ctxt, t_row, t_transposed);
    EXPECT_EQ(Show(t_transposed), "{1,1=1;2,1=2;}");
    TQValueRelease(t_transposed);
    EXPECT_EQ(Code(), 0);

    // Spans beyond 32 bits: without 64-bit sizes, max - min + 1 wraps and the
    // table is taken as complete.
    TQArrayRef t_wide = Array({{"-2147483648,1", "1"}, {"2147483647,1", "2"}});
    TQArrayRef t_wide_columns = Array({{"1,-2147483648", "1"}, {"1,2147483647", "2"}});
    // t_zero and t_one are both 1 by 1 but start at different indices, and their product below is
    // refused.
    TQArrayRef t_zero = Array({{"0,0", "1"}}), t_one = Array({{"1,1", "1"}}), t_empty = Array({});
    // Cell 2,2 is missing, so the keys do not fill the 2 by 2 table that their extents describe.
    TQArrayRef t_incomplete = Array({{"1,1", "a"}, {"1,2", "b"}, {"2,1", "c"}});
    TQArrayRef t_text_cells = Array({{"1,1", "a"}});
    // Besides the bad extents, a cell that is no number is refused, and so is a row times a row:
    // two columns on the left do not match one row on the right.
    const struct
    {
        TQArrayRef left;
        TQArrayRef right;
    } kBadProducts[] = {
        {t_wide, t_wide},           {t_wide_columns, t_wide_columns}, {t_zero, t_one}, {t_empty, t_one},
        {t_one, t_empty},           {t_incomplete, t_incomplete},     {t_text_cells, t_one},
        {t_row, t_row},
    };
    for (const auto &t_case : kBadProducts)
    {
        // Each bad case gets its own context, so that t_ctxt does not carry their failures into
        // the later checks.
        TQExecContext t_bad;
        t_product = nullptr;
        TQArraysEvalMatrixMultiply(t_bad, t_case.left, t_case.right, t_product);
        EXPECT_EQ(t_product, nullptr);
        EXPECT_EQ(Code(), 305) << &t_case - kBadProducts;
    }
    for (TQArrayRef t_bad_array : {t_wide, t_wide_columns, t_incomplete, t_empty})
    {
        TQExecContext t_bad;
        t_transposed = nullptr;
        TQArraysEvalTranspose(t_bad, t_bad_array, t_transposed);
        EXPECT_EQ(t_transposed, nullptr);
        EXPECT_EQ(Code(), 601);
    }
    TQArrayRef t_empty_product = nullptr;
    // Two empty arrays multiply to an empty array without an error, although one empty operand
    // beside a filled one is refused above, and so is transposing an empty array.
    TQArraysEvalMatrixMultiply(t_ctxt, t_empty, t_empty, t_empty_product);
    EXPECT_EQ(Show(t_empty_product), "{}");
    TQValueRelease(t_empty_product);

    TQArrayRef t_v1 = Array({{"1", "2"}, {"2", "3"}}), t_v2 = Array({{"1", "4"}, {"2", "5"}});
    TQArrayRef t_short = Array({{"1", "4"}});
    double t_dot = 0;
    TQArraysEvalVectorDotProduct(t_ctxt, t_v1, t_v2, t_dot);
    // 2 * 4 + 3 * 5 = 23. The short vector below has no key "2", which gives an error instead of
    // counting as zero.
    EXPECT_EQ(t_dot, 23);
    TQArraysEvalVectorDotProduct(t_ctxt, t_v1, t_short, t_dot);
    EXPECT_EQ(Code(), 891);

    for (TQArrayRef t_array : {t_row, t_column, t_wide, t_wide_columns, t_zero, t_one, t_empty, t_incomplete,
                               t_text_cells, t_v1, t_v2, t_short})
        TQValueRelease(t_array);
}

// ---- encoding ----

std::string Hex(TQDataRef data)
{
    std::string t_hex;
    // Four bytes are just enough for a space, two digits and the closing zero.
    char t_byte[4];
    for (uindex_t i = 0; i < TQDataGetLength(data); i++)
    {
        snprintf(t_byte, sizeof t_byte, "%s%02X", i == 0 ? "" : " ", TQDataGetBytePtr(data)[i]);
        t_hex += t_byte;
    }
    return t_hex;
}

TQDataRef Bytes(const std::vector<uint8_t> &bytes)
{
    TQDataRef t_data;
    EXPECT_TRUE(TQDataCreateWithBytes(bytes.data(), bytes.size(), t_data));
    return t_data;
}

TEST_F(Arrays, EncodingFixtures)
{
    TQNumberRef t_five;
    ASSERT_TRUE(TQNumberCreateWithInteger(5, t_five));
    TQArrayRef t_number = Array({});
    Store(t_number, "x", t_five);
    TQValueRelease(t_five);
    TQArrayRef t_text = Array({{"x", "5"}});
    TQArrayRef t_sequence = Array({{"1", "a"}});
    TQArrayRef t_empty = Array({});
    // The version asked for selects the form: the same text array gives different bytes for "7.0"
    // and "6.5". A null version uses the default form.
    const struct
    {
        TQArrayRef array;
        const char *version;
        const char *hex;
    } kCases[] = {
        {t_empty, nullptr, "06 0B"},
        {t_sequence, nullptr, "06 0C 00 00 00 01 08 00 01 61"},
        {t_number, nullptr, "06 0D 00 00 00 01 00 01 78 03 00 00 00 05"},
        {t_text, "7.0", "06 0D 00 00 00 01 00 01 78 08 00 01 35"},
        // The stack-file form: count, a kind-2 record of length 4 + 2 + 4 + 1.
        {t_text, "6.5", "05 00 00 00 01 02 00 00 00 0B 78 00 00 00 00 01 35 00"},
        {t_number, "2.4.0", "05 00 00 00 01 03 00 00 00 0E 78 00 40 14 00 00 00 00 00 00 00"},
    };
    for (const auto &t_case : kCases)
    {
        TQExecContext t_ctxt;
        TQDataRef t_data = nullptr;
        TQArraysEvalArrayEncode(t_ctxt, t_case.array, t_case.version != nullptr ? TQSTR(t_case.version) : nullptr,
                                t_data);
        ASSERT_NE(t_data, nullptr);
        EXPECT_EQ(Hex(t_data), t_case.hex);
        // And back.
        TQValueRef t_decoded = nullptr;
        // Decoding is not told the version, so it has to recognise the form from the bytes
        // themselves.
        TQArraysEvalArrayDecode(t_ctxt, t_data, t_decoded);
        EXPECT_EQ(Show(t_decoded), Show(t_case.array)) << t_case.hex;
        if (t_decoded != nullptr)
            TQValueRelease(t_decoded);
        TQValueRelease(t_data);
    }
    // Versions outside the accepted range or not in the accepted shape give error 632 and no data.
    for (const char *t_version : {"9.0", "1.0", "7", "x.y", "8.0.9.1", ""})
    {
        TQExecContext t_ctxt;
        TQDataRef t_data = nullptr;
        TQArraysEvalArrayEncode(t_ctxt, t_text, TQSTR(t_version), t_data);
        EXPECT_EQ(t_data, nullptr) << t_version;
        EXPECT_EQ(Code(), 632) << t_version;
    }
    for (TQArrayRef t_array : {t_number, t_text, t_sequence, t_empty})
        TQValueRelease(t_array);
}

// The typed stack-file form nested depth times: each level one kind-5
// element "a" holding the next.
std::vector<uint8_t> NestedTypedForm(int depth)
{
    // The innermost level is an empty form: a four-byte count of zero and the end byte. It counts
    // as one level, which is why the loop starts at 1.
    std::vector<uint8_t> t_form = {0, 0, 0, 0, 0};
    for (int i = 1; i < depth; i++)
    {
        // The length covers its own four bytes, the two bytes of the name and the nested form. For
        // depth 2 that is 4 + 2 + 5 = 11, and the whole form is then 11 + 5 + 1 = 17 bytes.
        uint32_t t_length = uint32_t(4 + 2 + t_form.size());
        std::vector<uint8_t> t_outer = {0, 0, 0, 1, 5, uint8_t(t_length >> 24), uint8_t(t_length >> 16),
                                        uint8_t(t_length >> 8), uint8_t(t_length), 'a', 0};
        t_outer.insert(t_outer.end(), t_form.begin(), t_form.end());
        // Each level closes with its own end byte, after the nested form and outside the length
        // written above.
        t_outer.push_back(0);
        t_form = std::move(t_outer);
    }
    return t_form;
}

// Sequences of one element nested depth times as typed values, the last
// holding the empty array.
std::vector<uint8_t> NestedTypedValue(int depth)
{
    // One leading byte, five bytes per level and one closing byte: depth 256 makes 1 + 256 * 5 + 1
    // = 1282 bytes. The empty array at the end is not counted in the depth.
    std::vector<uint8_t> t_bytes = {6};
    for (int i = 0; i < depth; i++)
        t_bytes.insert(t_bytes.end(), {12, 0, 0, 0, 1});
    t_bytes.push_back(11);
    return t_bytes;
}

TEST_F(Arrays, DecodingRefusesDeepNestingAndFalseLengths)
{
    struct Case
    {
        const char *what;
        std::vector<uint8_t> bytes;
        bool decodes;
    };
    // Most rows state a count or length far greater than the bytes that follow, and decoding has
    // to refuse them. The pairs at 256 and 257 fix the nesting limit from both sides.
    std::vector<Case> t_cases = {
        {"tag 2", {2}, true},
        {"a text", {6, 8, 0, 1, 'a'}, true},
        {"nothing", {}, false},
        {"tag above 15", {6, 16}, false},
        {"truncated count", {6, 12, 0, 0}, false},
        {"string beyond the bytes", {6, 8, 0x3F, 0xFF, 'a'}, false},
        {"long string beyond the bytes", {6, 8, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}, false},
        {"data beyond the bytes", {6, 10, 0x7F, 0xFF, 0xFF, 0xFF, 1}, false},
        {"count beyond the bytes", {6, 13, 0xFF, 0xFF, 0xFF, 0xFF}, false},
        {"stack-file text beyond the bytes", {5, 0, 0, 0, 1, 2, 0, 0, 0, 9, 'x', 0, 0xFF, 0xFF, 0xFF, 0xF0, 'a', 0},
         false},
        {"stack-file kind 6", {5, 0, 0, 0, 1, 6, 0, 0, 0, 5, 'x', 0, 0}, false},
        {"stack-file without end marker", {5, 0, 0, 0, 0}, false},
        {"typed values nested 256 deep", NestedTypedValue(256), true},
        {"typed values nested 257 deep", NestedTypedValue(257), false},
    };
    std::vector<uint8_t> t_deep = NestedTypedForm(256);
    // NestedTypedForm builds the form without its leading byte, so it is added here, once for the
    // whole value and not once per level.
    t_deep.insert(t_deep.begin(), 5);
    t_cases.push_back({"stack-file form nested 256 deep", t_deep, true});
    t_deep = NestedTypedForm(257);
    t_deep.insert(t_deep.begin(), 5);
    t_cases.push_back({"stack-file form nested 257 deep", t_deep, false});

    for (const Case &t_case : t_cases)
    {
        TQExecContext t_ctxt;
        TQDataRef t_data = Bytes(t_case.bytes);
        TQValueRef t_value = nullptr;
        TQArraysEvalArrayDecode(t_ctxt, t_data, t_value);
        // Success and failure each have to show in both places: a value with a context that has
        // not failed, or no value with one that has.
        EXPECT_EQ(t_value != nullptr, t_case.decodes) << t_case.what;
        EXPECT_EQ(t_ctxt.isFailed(), !t_case.decodes) << t_case.what;
        if (t_value != nullptr)
            TQValueRelease(t_value);
        TQValueRelease(t_data);
    }
}

TEST_F(Arrays, LegacyFormLengthsBeyondTheBytesFail)
{
    // Loading fills an array the caller supplies, so what was read before an error stays in it. In
    // the last row the first entry is stored, the second runs out of bytes, and the array is left
    // as "{a=;}" with an error status.
    const struct
    {
        const char *what;
        std::vector<uint8_t> bytes;
        uint32_t status;
        const char *array;
    } kCases[] = {
        {"one entry", {0, 0, 0, 1, 2, 'a', 0, 0, 1, 'x'}, kTQStreamStatusSuccess, "{a=x;}"},
        {"wide entry", {0x40, 0, 0, 1, 2, 'a', 0, 0, 0, 0, 1, 'x'}, kTQStreamStatusSuccess, "{a=x;}"},
        {"value beyond the bytes", {0, 0, 0, 1, 2, 'a', 0, 0xFF, 0xFF, 'x'}, kTQStreamStatusError, "{}"},
        {"wide value beyond the bytes", {0x40, 0, 0, 1, 2, 'a', 0, 0xFF, 0xFF, 0xFF, 0xFF, 'x'}, kTQStreamStatusError,
         "{}"},
        {"key beyond the bytes", {0, 0, 0, 1, 0xFF, 'a'}, kTQStreamStatusError, "{}"},
        {"more entries than bytes", {0x3F, 0xFF, 0xFF, 0xFF, 2, 'a', 0, 0, 0}, kTQStreamStatusError, "{a=;}"},
    };
    for (const auto &t_case : kCases)
    {
        // The handle is made over the row's own bytes. They belong to the table and outlast the
        // handle, which is closed at the end of the loop body.
        TQFileHandle *t_handle = TQMemoryFileHandleCreateWithData(t_case.bytes.data(), uint32_t(t_case.bytes.size()));
        ASSERT_NE(t_handle, nullptr);
        TQArrayRef t_array = Array({});
        EXPECT_EQ(TQArrayLoadLegacy(t_array, t_handle), t_case.status) << t_case.what;
        EXPECT_EQ(Show(t_array), t_case.array) << t_case.what;
        TQValueRelease(t_array);
        TQFileHandleClose(t_handle);
    }
}

}  // namespace
