/*
 * Checks pattern matching and what is built on it: wildcards, filters over arrays and text, regex
 * match and replace, splitting, merging and sort keys. Most tests are tables whose rows run
 * through one engine call, with the result turned into a std::string for comparison. The Patterns
 * fixture gives each test an error list of its own, and Code() reads and empties it, so successive
 * failures can be told apart. InHandler adds a parse error list and a running handler, which
 * expressions over "each" need. Strings and arrays handed out by the engine belong to the test,
 * which releases them.
 */
#include "engine/exec/patterns.h"
#include "engine/exec/sorting.h"
#include "engine/runtime/globals.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/expression.h"
#include "engine/script/handler.h"
#include "engine/script/lexer.h"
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

// Narrows each unit to one char, which suits native text only. Text with units beyond that range
// is checked by its length instead.
std::string Text(TQStringRef string)
{
    std::string t_text;
    for (uindex_t i = 0; i < TQStringGetLength(string); i++)
        t_text += char(TQStringGetCharAtIndex(string, i));
    return t_text;
}

// Passes the size along, so a zero byte inside the text does not end it. The caller releases the
// result.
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

// Puts the same question as Native to the foundation's matcher, over the whole text, so the two
// answers can be compared.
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
        // The global list is swapped for a fresh one, which TearDown deletes before it puts the
        // saved list back; errors of one test cannot reach another.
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
        // Reading empties the list, so the next call reports only errors raised in between. stoi
        // stops at the first comma, so a line such as "301,0,0" gives 301.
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
    // The columns are text, pattern, caseless and expected match. In a class, "!" in front
    // negates, a "]" in first place and a "-" in last place stand for themselves, and a class that
    // is never closed does not match. "abcabd" against "*abd" makes the star try again after "ab"
    // at the start is followed by "c".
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
    // The pattern asks for 5000 times "a" with anything between them, then a "b". The 20000
    // characters of text satisfy all the stars in a huge number of ways, yet the first call must
    // fail for want of a final "b". With a "b" added the stars absorb the 15000 spare characters
    // and it matches.
    for (int i = 0; i < 5000; i++)
        t_pattern += "*a";
    t_pattern += "b";
    std::string t_text(20000, 'a');
    EXPECT_FALSE(Native(t_text, t_pattern, false));
    EXPECT_TRUE(Native(t_text + "b", t_pattern, false));
}

TEST(WildcardNative, AgreesWithTheFoundationOnRandomInput)
{
    // The seed differs from run to run and is printed with a failing pair; putting that value here
    // repeats the run.
    uint32_t t_seed = std::random_device{}();
    std::mt19937 t_random(t_seed);
    // As an array this includes the closing zero, which is why the pick below uses sizeof minus 1.
    // Brackets and dashes are in both alphabets so that literal and class meanings meet.
    const char kTextChars[] = "abAB-]";
    const char *const kAtoms[] = {"a", "b", "A", "?", "*", "**", "[ab]", "[!a]", "[a-b]", "[]a]", "[a-]", "-"};
    for (int t_round = 0; t_round < 3000; t_round++)
    {
        std::string t_text, t_pattern;
        // Texts have 0 to 7 characters and patterns 0 to 5 atoms, so empty input on either side
        // comes up often.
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
    // The values are the strings "1" to "3" and not numbers, so patterns can be matched against
    // them as well as against the keys. The caller releases the array.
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
    // Each key is followed by a semicolon, so two keys give "a;b;" and an empty array gives "".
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
    // "without" drops the matches instead of keeping them, and "keys" chooses whether keys or
    // values are matched.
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
    // "[23]" is matched against values and so keeps banana and cherry. The regex "an" is not
    // anchored and finds banana by its middle, while "^[12]$" with "without" drops the values 1
    // and 2 and leaves cherry.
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
        // The filter builds a new array; its operand still has all three entries.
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
    // Nothing matching gives an empty array, not null, which is kept for failure. The same "A*"
    // keeps apple in the table above, where the context has its default setting.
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
    // The result stays null as it was set, so there is nothing to release on this path.
    EXPECT_EQ(t_result, nullptr);
    EXPECT_TRUE(t_ctxt.isFailed());
    EXPECT_EQ(Code(), 301);

    // A second context is used because the first has already failed. Code() has emptied the list,
    // so the 301 below can only come from the text filter.
    TQExecContext t_text_ctxt;
    TQStringRef t_filtered = nullptr;
    TQStringsEvalFilterRegex(t_text_ctxt, TQSTR("a"), TQSTR("(a"), false, true, t_filtered);
    EXPECT_EQ(t_filtered, nullptr);
    EXPECT_EQ(Code(), 301);
    TQValueRelease(t_fruit);
}

TEST_F(Patterns, TextFiltersWalkEveryChunk)
{
    // "lines" chooses the delimiter: line breaks when true, commas when false.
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
    // "x\ny\n" has three chunks: "x", "y" and an empty one. "*" keeps all three and so the final
    // line break, while "?" needs one character, drops the empty chunk and leaves "x\ny" without
    // it.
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
    // The first unit is outside the native range, which keeps the whole text from being native.
    static const unichar_t kText[] = {0x0416, 'x', '\n', 'y', 'x'};
    TQStringRef t_text;
    ASSERT_TRUE(TQStringCreateWithChars(kText, 5, t_text));
    TQStringRef t_result = nullptr;
    TQStringsEvalFilterWildcard(t_ctxt, t_text, TQSTR("?X"), false, true, t_result);
    ASSERT_NE(t_result, nullptr);
    // Both lines are two units that end in "x", and the caseless "?X" keeps both: 2 + 1 + 2 = 5
    // units.
    EXPECT_EQ(TQStringGetLength(t_result), 5u);
    TQValueRelease(t_result);
    TQValueRelease(t_text);
}

// Records the chunks a text filter hands over, and keeps them all.
class ChunkRecorder : public TQPatternMatcher
{
public:
    // No pattern is given, as compile and both match methods are overridden to answer true without
    // looking at one.
    explicit ChunkRecorder(TQStringRef text) : TQPatternMatcher(nullptr, text, nullptr, 0) {}
    bool compile(TQStringRef &) override { return true; }
    bool matchRange(TQExecContext &, uindex_t start, uindex_t length) override
    {
        // Start and length are offsets into the text being filtered, so the recorded pairs show
        // exactly where each delimiter was taken to begin and end.
        chunks.push_back({start, length});
        return true;
    }
    bool matchEntry(TQExecContext &, TQNameRef, bool) override { return true; }
    std::vector<std::pair<uindex_t, uindex_t>> chunks;
};

TEST_F(Patterns, ADelimiterEndsAtWhatItMatchedInTheText)
{
    // Normalised, "e" with a combining acute accent (two units) matches the
    // one unit of "\u00E9": each chunk starts right after that one unit,
    // and none runs past the text.
    TQExecContext t_ctxt;
    // Without this the two spellings of the accented letter would count as different and the
    // delimiter would not be found.
    t_ctxt.setFormSensitive(false);
    TQStringRef t_text = Make("x\xE9y\xE9");
    static const unichar_t kDelimiter[] = {'e', 0x0301};
    TQStringRef t_delimiter;
    ASSERT_TRUE(TQStringCreateWithChars(kDelimiter, 2, t_delimiter));
    ChunkRecorder t_recorder(t_text);
    TQStringRef t_result = nullptr;
    TQStringsFilterChunks(t_ctxt, t_text, false, t_delimiter, t_recorder, t_result);
    // The text has units 0 to 3 with delimiters at 1 and 3. That leaves "x" at 0, "y" at 2 and an
    // empty chunk at 4, the end of the text. Stepping by the delimiter's own two units would start
    // the second chunk at 3.
    std::vector<std::pair<uindex_t, uindex_t>> t_expected = {{0, 1}, {2, 1}, {4, 0}};
    EXPECT_EQ(t_recorder.chunks, t_expected);
    ASSERT_NE(t_result, nullptr);
    // The kept chunks are joined with the delimiter as given, not as found: 1 + 2 + 1 + 2 + 0 = 6
    // units.
    EXPECT_EQ(TQStringGetLength(t_result), 6u);
    TQValueRelease(t_result);
    TQValueRelease(t_delimiter);
    TQValueRelease(t_text);
}

TEST_F(Patterns, MatchTextFillsSlotsFromGroupOne)
{
    TQExecContext t_ctxt;
    TQStringRef t_slots[2];
    bool t_match = false;
    // The group takes no part in the match and the second slot has no group at all. Both slots
    // still get an empty string, so every slot can be read and released after a call that
    // succeeds.
    TQStringsEvalMatchText(t_ctxt, TQSTR("abc"), TQSTR("a(x)?b"), t_slots, 2, t_match);
    EXPECT_TRUE(t_match);
    EXPECT_EQ(Text(t_slots[0]), "");
    EXPECT_EQ(Text(t_slots[1]), "");
    for (TQStringRef t_slot : t_slots)
        TQValueRelease(t_slot);

    // With 51 slots the numbering starts over after slot 48. Slot 49 gets the whole match "ab", as
    // group 0, and slot 50 gets group 1 again, "a". Slots between the last group and there are
    // empty.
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
    // A pattern that does not compile leaves the slot untouched, so there is nothing to release.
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
    // Slots come in pairs of first and last character, counted from 1 with both ends included. In
    // "xxabcx", "ab" is 3 to 4 and "c" is 5 to 5; the fifth slot belongs to a group that the
    // pattern lacks and is empty.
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
    // "a*" takes all of "aaa" at once and adds nothing for the empty match at the end, and "x*",
    // which matches only emptiness in "abc", changes nothing. "$1" is inserted as written: the
    // replacement has no group references.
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
    // A bad pattern is reported here as 501, where the filters and matchText report 301.
    EXPECT_EQ(Code(), 501);
}

TEST(Splits, CutAtEveryOccurrence)
{
    // A separator found n times gives n + 1 pieces, empty ones included: "a,,b," has three commas
    // and so four pieces, and an empty text is one empty piece. The comparison is exact, so "x"
    // does not cut "aXb".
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
        // The array of pieces and its count go back together, and must do so before both variables
        // are filled again below.
        TQStringPiecesRelease(t_pieces, t_count);
        // Separators of one character also go through the split by character, which has to agree
        // on the count; "::" cannot be put that way.
        if (strlen(t_case.separator) == 1)
        {
            ASSERT_TRUE(TQStringSplitByChar(TQSTR(t_case.text), codepoint_t(t_case.separator[0]), t_pieces, t_count));
            EXPECT_EQ(t_count, t_case.pieces.size()) << t_case.text;
            TQStringPiecesRelease(t_pieces, t_count);
        }
    }
}

}  // namespace

namespace
{

// A handler "test" with one run in progress: expressions parse and run as in
// its body.
class InHandler : public Patterns
{
protected:
    void SetUp() override
    {
        // The base comes first because it installs the error list for running code; the parse
        // errors get a list of their own in the same manner.
        Patterns::SetUp();
        m_saved_parse = TQParseErrors;
        ASSERT_TRUE(TQErrorListCreate(TQParseErrors));
        m_handler = new TQScriptHandler(&m_list, kTQHandlerKindCommand, TQNAME("test"));
        ASSERT_TRUE(m_handler->finishHeader());
        ASSERT_TRUE(m_handler->beginRun(nullptr, 0, m_saved_run));
        ctxt.initForHandler(nullptr, &m_list, m_handler, nullptr);
    }
    void TearDown() override
    {
        // The trees were parsed against the handler, so they are deleted before it. The base
        // fixture, set up first, is taken down last.
        for (TQExpression *t_node : m_trees)
            delete t_node;
        m_handler->endRun(m_saved_run);
        delete m_handler;
        TQErrorListDelete(TQParseErrors);
        TQParseErrors = m_saved_parse;
        Patterns::TearDown();
    }

    // Parses one expression as if it stood in the handler's body. The fixture keeps the tree and
    // deletes it in TearDown, so callers must not.
    TQExpression *Parse(const char *text)
    {
        TQStringRef t_text = Make(text);
        TQScriptLexer t_lexer;
        TQExpression *t_root = nullptr;
        // Starts at 0 so that a lexer that could not be set up also fails the check below.
        uint32_t t_parsed = 0;
        if (t_lexer.initWithObject(nullptr, &m_list, t_text))
        {
            t_lexer.setHandler(m_handler);
            t_parsed = t_lexer.parseExpression(false, true, t_root);
        }
        // Runs whether or not the lexer could be set up, and before the text it was given is
        // released.
        t_lexer.finalize();
        TQValueRelease(t_text);
        EXPECT_EQ(t_parsed, 1u) << text;
        m_trees.push_back(t_root);
        return t_root;
    }

    TQExecContext ctxt;
    TQHandlerList m_list;
    TQScriptHandler *m_handler = nullptr;
    TQHandlerRunState m_saved_run;
    TQErrorList *m_saved_parse = nullptr;
    std::vector<TQExpression *> m_trees;
};

TEST_F(InHandler, WhereFiltersJudgeEachPieceAndCountFailuresAsFalse)
{
    // For "x" the addition fails, which makes the piece neither true nor an error. Of "3,x,1,2"
    // the filter keeps "3" and "2".
    TQExpression *t_where = Parse("each + 0 > 1");
    TQExecContext &t_ctxt = ctxt;
    TQStringRef t_result = nullptr;
    TQStringsEvalFilterExpression(t_ctxt, TQSTR("3,x,1,2"), t_where, false, false, t_result);
    ASSERT_NE(t_result, nullptr);
    EXPECT_EQ(Text(t_result), "3,2");
    EXPECT_FALSE(t_ctxt.isFailed());
    // The failed piece leaves no trace: the context can go on and the error list is empty.
    EXPECT_EQ(Code(), 0);
    TQValueRelease(t_result);
    TQStringsEvalFilterExpression(t_ctxt, TQSTR("3,x,1,2"), t_where, true, false, t_result);
    // Since a failure counts as false, inverting the filter keeps "x" along with "1".
    EXPECT_EQ(Text(t_result), "x,1");
    TQValueRelease(t_result);

    // Keys 1..3 where each is 2.
    TQExpression *t_two = Parse("each = 2");
    TQArrayRef t_array;
    ASSERT_TRUE(TQArrayCreateMutable(t_array));
    for (int i = 1; i <= 3; i++)
    {
        TQNameRef t_key;
        ASSERT_TRUE(TQNameCreateWithIndex(i, t_key));
        // The values are all empty, so only a filter that really looks at the keys can find the 2.
        ASSERT_TRUE(TQArrayStoreValue(t_array, true, t_key, kTQEmptyString));
        TQValueRelease(t_key);
    }
    TQArrayRef t_kept = nullptr;
    TQArraysEvalFilterExpression(t_ctxt, t_array, t_two, false, true, t_kept);
    ASSERT_NE(t_kept, nullptr);
    EXPECT_EQ(Keys(t_kept), "2;");
    TQValueRelease(t_kept);
    TQValueRelease(t_array);
}

TEST_F(InHandler, MergeEvaluatesSegmentsOnce)
{
    const struct
    {
        const char *text;
        const char *merged;
    } kCases[] = {
        {"a[[1+1]]b", "a2b"},
        {"[[\"[[1]]\"]]", "[[1]]"},
        {"x[[1+]]y", "x[[1+]]y"},
        {"[[]]z", "z"},
        {"[[ [1] ]]", "[[ [1] ]]"},
        {"open [[ only", "open [[ only"},
        {"", ""},
    };
    // A result is not scanned again: the second row evaluates to the text "[[1]]", which stays as
    // it is. A segment that does not parse, or is never closed, is copied unchanged and raises no
    // error, while an empty one vanishes.
    for (const auto &t_case : kCases)
    {
        TQExecContext &t_ctxt = ctxt;
        TQStringRef t_result = nullptr;
        TQStringsEvalMerge(t_ctxt, TQSTR(t_case.text), t_result);
        ASSERT_NE(t_result, nullptr) << t_case.text;
        EXPECT_EQ(Text(t_result), t_case.merged) << t_case.text;
        EXPECT_FALSE(t_ctxt.isFailed());
        EXPECT_EQ(Code(), 0) << t_case.text;
        TQValueRelease(t_result);
    }
}

}  // namespace

namespace
{

// Sort keys made by an expression over each; one that fails keys its item by
// the item's own text (chunk sort) or by the lowest key (pairs).
TEST_F(InHandler, SortKeysComeFromTheExpression)
{
    // Negating turns an ascending sort around: 3, 1 and 2 get the keys -3, -1 and -2 and come out
    // as 3, 2, 1. Doubling fails for "x", which the numeric sort then puts first.
    TQExpression *t_negated = Parse("0 - each");
    TQExpression *t_doubled = Parse("each * 2");
    const struct
    {
        TQExpression *key;
        uint32_t type;
        const char *text;
        const char *sorted;
    } kCases[] = {
        {t_negated, kTQSortTypeNumeric, "3\n1\n2", "3\n2\n1"},
        {t_doubled, kTQSortTypeNumeric, "2\nx\n1", "x\n1\n2"},
        // "x" fails and keys as "x"; the others key as "2" and "20".
        {t_doubled, kTQSortTypeText, "10\nx\n1", "1\n10\nx"},
    };
    for (const auto &t_case : kCases)
    {
        TQStringRef t_text = Make(t_case.text);
        // The sorted text comes back in the variable that was passed in, so the same one is read
        // and released below.
        TQInterfaceExecSortContainer(ctxt, t_text, 61, true, t_case.type, t_case.key);
        EXPECT_EQ(Text(t_text), t_case.sorted) << t_case.text;
        EXPECT_FALSE(ctxt.isFailed());
        EXPECT_EQ(Code(), 0);
        TQValueRelease(t_text);
    }

    TQSortValue t_pairs[3];
    uindex_t t_index = 0;
    const char *const kItems[] = {"2", "x", "1"};
    // The calls share t_index and fill t_pairs one after the other. Each item is just its position
    // 0 to 2, so the order after sorting can be read off the item pointers.
    for (int i = 0; i < 3; i++)
        TQExecContextEvalSortKey(ctxt, t_pairs, t_index, kTQSortTypeNumeric, TQSTR(kItems[i]),
                                 reinterpret_cast<void *>(uintptr_t(i)), t_doubled);
    EXPECT_EQ(t_pairs[1].number, kTQSortKeyLowest);
    EXPECT_EQ(t_pairs[0].number, 4);
    // The keys are 4, the lowest and 2. Descending, that is item 0, item 2 and item 1, so the
    // failed "x" comes last.
    ASSERT_TRUE(TQSortValueList(t_pairs, 3, kTQSortDescending, kTQSortTypeNumeric, ctxt.options));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(t_pairs[0].item), 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(t_pairs[2].item), 1u);
    TQSortValueListClear(t_pairs, 3);
}

}  // namespace
