#include "engine/exec/patterns.h"
#include "engine/runtime/globals.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "foundation/array.h"
#include "foundation/name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace
{

std::string Text(TQStringRef string)
{
    std::string t_text;
    for (uindex_t i = 0; i < TQStringGetLength(string); i++)
        t_text += char(TQStringGetCharAtIndex(string, i));
    return t_text;
}

TQStringRef Make(const std::string &text)
{
    TQStringRef t_string;
    EXPECT_TRUE(TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(text.data()), text.size(), t_string));
    return t_string;
}

bool Native(const std::string &text, const std::string &pattern, bool caseless)
{
    return TQWildcardMatchNative(reinterpret_cast<const char_t *>(text.data()), text.size(),
                                 reinterpret_cast<const char_t *>(pattern.data()), pattern.size(), caseless);
}

bool Foundation(const std::string &text, const std::string &pattern, bool caseless)
{
    TQStringRef t_text = Make(text), t_pattern = Make(pattern);
    bool t_match = TQStringWildcardMatch(t_text, TQRangeMake(0, text.size()), t_pattern,
                                         caseless ? kTQStringCompareCaseless : kTQStringCompareExact);
    TQValueRelease(t_text);
    TQValueRelease(t_pattern);
    return t_match;
}

class Patterns : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = TQExecErrors;
        ASSERT_TRUE(TQErrorListCreate(TQExecErrors));
    }
    void TearDown() override
    {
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
        TQExecErrors->clear();
        return t_line.empty() ? 0 : std::stoi(t_line);
    }

    TQErrorList *m_saved = nullptr;
};

struct WildcardCase
{
    const char *text;
    const char *pattern;
    bool caseless;
    bool match;
};

TEST(WildcardNative, MatchesTheTable)
{
    const WildcardCase kCases[] = {
        {"", "", false, true},
        {"a", "", false, false},
        {"", "*", false, true},
        {"anything", "*", false, true},
        {"apple", "a*", false, true},
        {"apple", "A*", true, true},
        {"apple", "A*", false, false},
        {"apple", "[!a-c]*", false, false},
        {"banana", "[!a-c]*", false, false},
        {"date", "[!a-c]*", false, true},
        {"a", "[a-]", false, true},
        {"-", "[a-]", false, true},
        {"b", "[a-]", false, false},
        {"]", "[]x]", false, true},
        {"x", "[]x]", false, true},
        {"a", "[abc", false, false},
        {"abc", "a?c", false, true},
        {"ac", "a?c", false, false},
        {"abcabd", "*abd", false, true},
        {"mississippi", "m*iss*ppi", false, true},
        {"mississippi", "m*iss*ppx", false, false},
        {"\xC9t\xC9", "\xE9*", true, true},
        // Classes compare exactly even when caseless.
        {"A", "[a]", true, false},
        {"ab\0cd", "ab*", false, true},
    };
    for (const WildcardCase &t_case : kCases)
        EXPECT_EQ(Native(t_case.text, t_case.pattern, t_case.caseless), t_case.match)
            << "\"" << t_case.text << "\" against \"" << t_case.pattern << "\"";
    // A zero byte ends the text.
    EXPECT_FALSE(Native(std::string("ab\0cd", 5), "ab*d", false));
}

TEST(WildcardNative, StarsDoNotDeepenTheStack)
{
    // Each star would recurse at every position in a naive matcher.
    std::string t_pattern;
    for (int i = 0; i < 5000; i++)
        t_pattern += "*a";
    t_pattern += "b";
    std::string t_text(20000, 'a');
    EXPECT_FALSE(Native(t_text, t_pattern, false));
    EXPECT_TRUE(Native(t_text + "b", t_pattern, false));
}

TEST(WildcardNative, AgreesWithTheFoundationOnRandomInput)
{
    uint32_t t_seed = std::random_device{}();
    std::mt19937 t_random(t_seed);
    const char kTextChars[] = "abAB-]";
    const char *const kAtoms[] = {"a", "b", "A", "?", "*", "**", "[ab]", "[!a]", "[a-b]", "[]a]", "[a-]", "-"};
    for (int t_round = 0; t_round < 3000; t_round++)
    {
        std::string t_text, t_pattern;
        for (uint32_t i = t_random() % 8; i > 0; i--)
            t_text += kTextChars[t_random() % (sizeof(kTextChars) - 1)];
        for (uint32_t i = t_random() % 6; i > 0; i--)
            t_pattern += kAtoms[t_random() % (sizeof(kAtoms) / sizeof(kAtoms[0]))];
        // The foundation folds classes too when caseless; compare exactly.
        ASSERT_EQ(Native(t_text, t_pattern, false), Foundation(t_text, t_pattern, false))
            << "seed " << t_seed << ": \"" << t_text << "\" against \"" << t_pattern << "\"";
    }
}

// {apple: 1, banana: 2, cherry: 3} or keys 1..3.
TQArrayRef Fruit()
{
    TQArrayRef t_array;
    EXPECT_TRUE(TQArrayCreateMutable(t_array));
    const char *const kKeys[] = {"apple", "banana", "cherry"};
    for (int i = 0; i < 3; i++)
    {
        TQStringRef t_value = Make(std::to_string(i + 1));
        EXPECT_TRUE(TQArrayStoreValue(t_array, true, TQNAME(kKeys[i]), t_value));
        TQValueRelease(t_value);
    }
    return t_array;
}

// The keys in sorted order (iteration order is the table's).
std::string Keys(TQArrayRef array)
{
    std::vector<std::string> t_sorted;
    uindex_t t_cursor = 0;
    TQNameRef t_key;
    TQValueRef t_value;
    while (TQArrayIterate(array, t_cursor, t_key, t_value))
        t_sorted.push_back(Text(TQNameGetString(t_key)));
    std::sort(t_sorted.begin(), t_sorted.end());
    std::string t_keys;
    for (const std::string &t_one : t_sorted)
        t_keys += t_one + ";";
    return t_keys;
}

TEST_F(Patterns, ArrayFiltersKeepOrDropAndLeaveTheOperand)
{
    struct Case
    {
        bool regex;
        const char *pattern;
        bool without;
        bool keys;
        const char *kept;
    } const kCases[] = {
        {false, "a*", false, true, "apple;"},
        {false, "a*", true, true, "banana;cherry;"},
        {false, "A*", false, true, "apple;"},
        {false, "[23]", false, false, "banana;cherry;"},
        {true, "an", false, true, "banana;"},
        {true, "^[12]$", true, false, "cherry;"},
    };
    for (const Case &t_case : kCases)
    {
        TQExecContext t_ctxt;
        TQArrayRef t_fruit = Fruit();
        TQStringRef t_pattern = Make(t_case.pattern);
        TQArrayRef t_result = nullptr;
        if (t_case.regex)
            TQArraysEvalFilterRegex(t_ctxt, t_fruit, t_pattern, t_case.without, t_case.keys, t_result);
        else
            TQArraysEvalFilterWildcard(t_ctxt, t_fruit, t_pattern, t_case.without, t_case.keys, t_result);
        ASSERT_NE(t_result, nullptr) << t_case.pattern;
        EXPECT_EQ(Keys(t_result), t_case.kept) << t_case.pattern;
        EXPECT_EQ(TQArrayGetCount(t_fruit), 3u);
        TQValueRelease(t_result);
        TQValueRelease(t_pattern);
        TQValueRelease(t_fruit);
    }
}

TEST_F(Patterns, CaseSensitivityGovernsTheWildcard)
{
    TQExecContext t_ctxt;
    t_ctxt.setCaseSensitive(true);
    TQArrayRef t_fruit = Fruit();
    TQArrayRef t_result = nullptr;
    TQArraysEvalFilterWildcard(t_ctxt, t_fruit, TQSTR("A*"), false, true, t_result);
    ASSERT_NE(t_result, nullptr);
    EXPECT_EQ(Keys(t_result), "");
    TQValueRelease(t_result);
    TQValueRelease(t_fruit);
}

TEST_F(Patterns, ABadRegexIsError301AndNoResult)
{
    TQExecContext t_ctxt;
    TQArrayRef t_fruit = Fruit();
    TQArrayRef t_result = nullptr;
    TQArraysEvalFilterRegex(t_ctxt, t_fruit, TQSTR("(a"), false, false, t_result);
    EXPECT_EQ(t_result, nullptr);
    EXPECT_TRUE(t_ctxt.isFailed());
    EXPECT_EQ(Code(), 301);

    TQExecContext t_text_ctxt;
    TQStringRef t_filtered = nullptr;
    TQStringsEvalFilterRegex(t_text_ctxt, TQSTR("a"), TQSTR("(a"), false, true, t_filtered);
    EXPECT_EQ(t_filtered, nullptr);
    EXPECT_EQ(Code(), 301);
    TQValueRelease(t_fruit);
}

TEST_F(Patterns, TextFiltersWalkEveryChunk)
{
    struct Case
    {
        const char *text;
        const char *pattern;
        bool regex;
        bool without;
        bool lines;
        const char *result;
    } const kCases[] = {
        {"apple\nbanana\navocado", "a*", false, false, true, "apple\navocado"},
        {"apple\nbanana\navocado", "a*", false, true, true, "banana"},
        // A trailing delimiter is a last, empty chunk.
        {"x\ny\n", "*", false, false, true, "x\ny\n"},
        {"x\ny\n", "?", false, false, true, "x\ny"},
        {"", "*", false, false, true, ""},
        {"a,bb,c", "?", false, false, false, "a,c"},
        {"one\ntwo\nthree", "^t", true, false, true, "two\nthree"},
        // Caseless by default.
        {"one\ntwo\nthree", "O", true, false, true, "one\ntwo"},
        // A non-native text takes the foundation's path.
        {"\xC3\xA9t\xC3\xA9\nb", "?t?", false, false, true, ""},
    };
    for (const Case &t_case : kCases)
    {
        TQExecContext t_ctxt;
        TQStringRef t_text = Make(t_case.text), t_pattern = Make(t_case.pattern);
        TQStringRef t_result = nullptr;
        if (t_case.regex)
            TQStringsEvalFilterRegex(t_ctxt, t_text, t_pattern, t_case.without, t_case.lines, t_result);
        else
            TQStringsEvalFilterWildcard(t_ctxt, t_text, t_pattern, t_case.without, t_case.lines, t_result);
        ASSERT_NE(t_result, nullptr) << t_case.text;
        EXPECT_EQ(Text(t_result), t_case.result) << t_case.text << " / " << t_case.pattern;
        TQValueRelease(t_result);
        TQValueRelease(t_text);
        TQValueRelease(t_pattern);
    }
}

TEST_F(Patterns, UnicodeTextFiltersThroughTheFoundation)
{
    TQExecContext t_ctxt;
    static const unichar_t kText[] = {0x0416, 'x', '\n', 'y', 'x'};
    TQStringRef t_text;
    ASSERT_TRUE(TQStringCreateWithChars(kText, 5, t_text));
    TQStringRef t_result = nullptr;
    TQStringsEvalFilterWildcard(t_ctxt, t_text, TQSTR("?X"), false, true, t_result);
    ASSERT_NE(t_result, nullptr);
    EXPECT_EQ(TQStringGetLength(t_result), 5u);
    TQValueRelease(t_result);
    TQValueRelease(t_text);
}

TEST_F(Patterns, MatchTextFillsSlotsFromGroupOne)
{
    TQExecContext t_ctxt;
    TQStringRef t_slots[2];
    bool t_match = false;
    TQStringsEvalMatchText(t_ctxt, TQSTR("abc"), TQSTR("a(x)?b"), t_slots, 2, t_match);
    EXPECT_TRUE(t_match);
    EXPECT_EQ(Text(t_slots[0]), "");
    EXPECT_EQ(Text(t_slots[1]), "");
    for (TQStringRef t_slot : t_slots)
        TQValueRelease(t_slot);

    std::vector<TQStringRef> t_many(51);
    TQStringsEvalMatchText(t_ctxt, TQSTR("xaby"), TQSTR("(a)(b)"), t_many.data(), 51, t_match);
    EXPECT_TRUE(t_match);
    EXPECT_EQ(Text(t_many[0]), "a");
    EXPECT_EQ(Text(t_many[1]), "b");
    EXPECT_EQ(Text(t_many[2]), "");
    EXPECT_EQ(Text(t_many[49]), "ab");
    EXPECT_EQ(Text(t_many[50]), "a");
    for (TQStringRef t_slot : t_many)
        TQValueRelease(t_slot);

    TQStringRef t_bad[1] = {nullptr};
    TQStringsEvalMatchText(t_ctxt, TQSTR("abc"), TQSTR("(b"), t_bad, 1, t_match);
    EXPECT_EQ(t_bad[0], nullptr);
    EXPECT_EQ(Code(), 301);
}

TEST_F(Patterns, MatchChunkGivesCharacterPositions)
{
    TQExecContext t_ctxt;
    TQStringRef t_slots[5];
    bool t_match = false;
    TQStringsEvalMatchChunk(t_ctxt, TQSTR("xxabcx"), TQSTR("(ab)(c)"), t_slots, 5, t_match);
    EXPECT_TRUE(t_match);
    const char *const kExpected[] = {"3", "4", "5", "5", ""};
    for (int i = 0; i < 5; i++)
    {
        EXPECT_EQ(Text(t_slots[i]), kExpected[i]) << i;
        TQValueRelease(t_slots[i]);
    }
}

TEST_F(Patterns, ReplaceTextTable)
{
    struct Case
    {
        const char *text;
        const char *pattern;
        const char *replacement;
        const char *result;
    } const kCases[] = {
        {"aaa", "^a", "b", "baa"},
        {"aaa", "a*", "b", "b"},
        {"abc", "x*", "-", "abc"},
        {"a1b22c", "[0-9]+", "#", "a#b#c"},
        {"a.b", "\\.", "$1", "a$1b"},
    };
    for (const Case &t_case : kCases)
    {
        TQExecContext t_ctxt;
        TQStringRef t_result = nullptr;
        TQStringsEvalReplaceText(t_ctxt, TQSTR(t_case.text), TQSTR(t_case.pattern), TQSTR(t_case.replacement),
                                 t_result);
        ASSERT_NE(t_result, nullptr) << t_case.pattern;
        EXPECT_EQ(Text(t_result), t_case.result) << t_case.pattern;
        TQValueRelease(t_result);
    }
    TQExecContext t_ctxt;
    TQStringRef t_result = nullptr;
    TQStringsEvalReplaceText(t_ctxt, TQSTR("abc"), TQSTR("("), TQSTR("x"), t_result);
    EXPECT_EQ(t_result, nullptr);
    EXPECT_EQ(Code(), 501);
}

TEST(Splits, CutAtEveryOccurrence)
{
    struct Case
    {
        const char *text;
        const char *separator;
        std::vector<std::string> pieces;
    } const kCases[] = {
        {"", ",", {""}},
        {"a", ",", {"a"}},
        {"a,,b,", ",", {"a", "", "b", ""}},
        {"a::b::", "::", {"a", "b", ""}},
        {"aXb", "x", {"aXb"}},
    };
    for (const Case &t_case : kCases)
    {
        TQStringRef *t_pieces = nullptr;
        uindex_t t_count = 0;
        ASSERT_TRUE(TQStringSplitByString(TQSTR(t_case.text), TQSTR(t_case.separator), t_pieces, t_count));
        std::vector<std::string> t_got;
        for (uindex_t i = 0; i < t_count; i++)
            t_got.push_back(Text(t_pieces[i]));
        EXPECT_EQ(t_got, t_case.pieces) << t_case.text;
        TQStringPiecesRelease(t_pieces, t_count);
        if (strlen(t_case.separator) == 1)
        {
            ASSERT_TRUE(TQStringSplitByChar(TQSTR(t_case.text), codepoint_t(t_case.separator[0]), t_pieces, t_count));
            EXPECT_EQ(t_count, t_case.pieces.size()) << t_case.text;
            TQStringPiecesRelease(t_pieces, t_count);
        }
    }
}

}  // namespace
