/*
 * Exercises the regular expression wrapper: compiling through a cache, matching within part of a
 * subject, and the error text left by a failure. Compile returns a record that owns its match
 * ranges and points to a compiled entry, which records of the same pattern can share. The tests
 * compare those entry pointers and the cache's slots to tell a hit from a miss. The cache outlasts
 * a single test, so the fixture empties it before and after each one.
 */
#include "engine/runtime/regex.h"

#include "foundation/memory.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Releases the string it was given.
class String
{
public:
    explicit String(const std::u16string &text)
    {
        // EXPECT is used because a fatal assertion returns from its function with a statement that
        // a constructor does not allow.
        EXPECT_TRUE(TQStringCreateWithChars(reinterpret_cast<const unichar_t *>(text.data()), uindex_t(text.size()),
                                            m_string));
    }
    explicit String(const std::string &text) { EXPECT_TRUE(TQStringCreateWithCString(text.c_str(), m_string)); }
    ~String() { TQValueRelease(m_string); }
    // Each object holds one reference and releases it once; a copy would release the same string
    // twice.
    String(const String &) = delete;
    String &operator=(const String &) = delete;
    // Lends the reference without retaining it, so the String has to live as long as the borrowed
    // value is used.
    operator TQStringRef() const { return m_string; }

private:
    TQStringRef m_string = nullptr;
};

// Lets a unique_ptr free the record on every way out of a test, including the early return of a
// failed ASSERT.
struct RegexDeleter
{
    void operator()(TQRegex *regex) const { TQRegexFree(regex); }
};
using RegexPtr = std::unique_ptr<TQRegex, RegexDeleter>;

// A pattern that does not compile gives an empty pointer, which tests compare with nullptr before
// reading LastError.
RegexPtr Compile(TQStringRef pattern, bool case_sensitive = true)
{
    return RegexPtr(TQRegexCompile(pattern, case_sensitive));
}

std::string LastError()
{
    TQStringRef t_error;
    TQRegexLastError(t_error);
    std::string t_text;
    // Narrows each character to a char, which is enough for the plain ASCII messages expected
    // here.
    for (uindex_t i = 0; i < TQStringGetLength(t_error); i++)
        t_text += char(TQStringGetCharAtIndex(t_error, i));
    // TQRegexLastError hands over a reference, which is given back once the text is copied.
    TQValueRelease(t_error);
    return t_text;
}

class RegexTest : public ::testing::Test
{
protected:
    void SetUp() override { TQRegexCacheReset(); }
    void TearDown() override { TQRegexCacheReset(); }
};

struct MatchCase
{
    const char *name;
    std::u16string pattern;
    bool case_sensitive;
    std::u16string subject;
    // Start and length count UTF-16 units of the subject, while the expected ranges count from
    // start.
    uindex_t start;
    uindex_t length;
    bool matches;
    // The leading ranges; every later one must be (-1, -1).
    std::vector<TQRegexRange> ranges;
};

TEST_F(RegexTest, MatchesAndCaptures)
{
    // Longer than any subject here, so it stands for the rest of the string and depends on the
    // length being clamped.
    const uindex_t kAll = 0xFFFFFFFF;
    // In "xac" the pattern (a)(b)?c matches units 1 to 3 and its second group takes no part, hence
    // (-1, -1). With start 5, "abcdecdxx" is matched as "cdxx", so "cd" is reported at 0 to 2 and
    // not at 5 to 7. Start 9 in "abc" leaves an empty subject, which ^$ matches at (0, 0).
    const MatchCase kCases[] = {
        {"groups, one unused", u"(a)(b)?c", true, u"xac", 0, kAll, true, {{1, 3}, {1, 2}, {-1, -1}}},
        {"no groups", u"b+", true, u"abbbc", 0, kAll, true, {{1, 4}}},
        {"offsets count from the start index", u"c(d)", true, u"abcdecdxx", 5, kAll, true, {{0, 2}, {1, 2}}},
        {"caret anchors at the start index", u"^cd", true, u"abcdecdxx", 5, 4, true, {{0, 2}}},
        {"caret not inside the range", u"^b", true, u"ab", 0, kAll, false, {}},
        {"length ends the subject", u"c", true, u"abc", 0, 2, false, {}},
        {"dollar at the end of the length", u"b$", true, u"abc", 0, 2, true, {{1, 2}}},
        {"caseless", u"ABC", false, u"xabc", 0, kAll, true, {{1, 4}}},
        {"case-sensitive", u"ABC", true, u"xabc", 0, kAll, false, {}},
        {"astral character is two units", u"^.$", true, u"\U0001F600", 0, kAll, false, {}},
        {"astral character as two dots", u"^(.)(.)$", true, u"\U0001F600", 0, kAll, true, {{0, 2}, {0, 1}, {1, 2}}},
        {"start past the end is clamped", u"^$", true, u"abc", 9, kAll, true, {{0, 0}}},
        {"a back reference to the last group", u"(b)(a)\\2", true, u"xbaa", 0, kAll, true, {{1, 4}, {1, 2}, {2, 3}}},
    };
    for (const MatchCase &t_case : kCases)
    {
        SCOPED_TRACE(t_case.name);
        String t_pattern(t_case.pattern);
        String t_subject(t_case.subject);
        RegexPtr t_regex = Compile(t_pattern, t_case.case_sensitive);
        ASSERT_NE(t_regex, nullptr);
        ASSERT_EQ(TQRegexMatch(t_regex.get(), t_subject, t_case.start, t_case.length), t_case.matches);
        if (!t_case.matches)
            continue;
        // Goes through all ranges and not just the expected ones, so a value left in an unused
        // range is caught.
        for (uindex_t i = 0; i < kTQRegexRangeCount; i++)
        {
            TQRegexRange t_expected = i < t_case.ranges.size() ? t_case.ranges[i] : TQRegexRange{-1, -1};
            EXPECT_EQ(t_regex->matches[i].start, t_expected.start) << "range " << i;
            EXPECT_EQ(t_regex->matches[i].end, t_expected.end) << "range " << i;
        }
    }
}

// The first match fills group 1 and the second fills group 2 through the same record. Group 1 must
// go back to -1, or a caller would take it for part of the new match.
TEST_F(RegexTest, NewMatchClearsRangesOfThePreviousOne)
{
    String t_pattern(u"(a)|(b)");
    String t_first(u"a");
    String t_second(u"b");
    RegexPtr t_regex = Compile(t_pattern);
    ASSERT_TRUE(TQRegexMatch(t_regex.get(), t_first, 0, 1));
    EXPECT_EQ(t_regex->matches[1].start, 0);
    ASSERT_TRUE(TQRegexMatch(t_regex.get(), t_second, 0, 1));
    EXPECT_EQ(t_regex->matches[1].start, -1);
    EXPECT_EQ(t_regex->matches[2].start, 0);
}

// More groups take part than there are ranges: all fifty are filled.
TEST_F(RegexTest, MoreGroupsThanRangesFillsEveryRange)
{
    std::u16string t_text;
    std::u16string t_groups;
    for (int i = 0; i < 60; i++)
    {
        t_text += u"x";
        t_groups += u"(x)";
    }
    String t_pattern(t_groups);
    String t_subject(t_text);
    RegexPtr t_regex = Compile(t_pattern);
    ASSERT_NE(t_regex, nullptr);
    // The count tells how many groups the pattern has, not how many ranges can be stored, so it
    // can be larger than the array.
    EXPECT_EQ(TQRegexGetCaptureCount(t_regex.get()), 60);
    ASSERT_TRUE(TQRegexMatch(t_regex.get(), t_subject, 0, 60));
    EXPECT_EQ(t_regex->matches[0].end, 60);
    // Range 0 is the whole match. Group i takes the i-th "x", so group 1 starts at 0 and group 49
    // at 48.
    for (int32_t i = 1; i < int32_t(kTQRegexRangeCount); i++)
        EXPECT_EQ(t_regex->matches[i].start, i - 1);
}

TEST_F(RegexTest, CompileFailuresSetTheLastErrorText)
{
    const struct
    {
        const char *pattern;
        const char *error;
    } kCases[] = {
        {"a{2,1}", "invalid repeat counts in {}"},
        {"[a", "unbalanced []"},
        {"(a", "unbalanced ()"},
        {"*a", "? * + invalid"},
        {"a\\", "bad escape sequence"},
        {"[z-a]", "bad range inside []"},
        {"(a)\\2", "bad back reference"},
        {"[[:nonsense:]]", "bad class"},
    };
    for (const auto &t_case : kCases)
    {
        SCOPED_TRACE(t_case.pattern);
        String t_pattern{std::string(t_case.pattern)};
        EXPECT_EQ(Compile(t_pattern), nullptr);
        // The text belongs to the latest failure, so it is read right after the compile it
        // describes.
        EXPECT_EQ(LastError(), t_case.error);
    }
    // A failure leaves nothing in the cache.
    for (uindex_t i = 0; i < kTQRegexCacheSize; i++)
        EXPECT_EQ(TQRegexCacheGetSlotPattern(i), nullptr);
}

// A runaway pattern ends with an error at its limit: neither a hang nor a
// plain "no match".
TEST_F(RegexTest, RunawayMatchesFailWithAnError)
{
    struct Case
    {
        const char *name;
        std::u16string pattern;
        std::u16string subject;
    };
    std::u16string t_pairs;
    for (int i = 0; i < 100000; i++)
        t_pairs += u"ab";
    // A run of 40 letters can be split among the repeats in 2 to the 39th ways, and the closing
    // "b" makes each of them fail. In the second case the "x" after 200000 letters stops the
    // repeat, so the "c" never follows and every level has to be undone.
    const Case kCases[] = {
        // Exponential backtracking: the step limit.
        {"nested repeats", u"(a+)+$", std::u16string(40, u'a') + u"b"},
        // One level of recursion per repeat: far deeper than the stack.
        {"deep repeat", u"^(a|b)*c", t_pairs + u"xc"},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.name);
        // Leaves a different error text behind on purpose. Without it, an "internal error" from
        // the previous round could pass for one set by this match.
        String t_bad{std::string("(a")};
        EXPECT_EQ(Compile(t_bad), nullptr);
        ASSERT_EQ(LastError(), "unbalanced ()");

        String t_pattern(t_case.pattern);
        String t_subject(t_case.subject);
        RegexPtr t_regex = Compile(t_pattern);
        ASSERT_NE(t_regex, nullptr);
        // The return value is false for a plain mismatch too; the error text below is what tells
        // the two apart.
        EXPECT_FALSE(TQRegexMatch(t_regex.get(), t_subject, 0, TQStringGetLength(t_subject)));
        EXPECT_EQ(LastError(), "internal error");
    }

    // Within the limits the same kind of pattern still matches.
    String t_pattern(u"^(a|b)*$");
    String t_subject(t_pairs.substr(0, 2000));
    RegexPtr t_regex = Compile(t_pattern);
    EXPECT_TRUE(TQRegexMatch(t_regex.get(), t_subject, 0, 2000));
}

// The recursion limit follows the stack that is left: on a small thread stack
// a deep match fails instead of overflowing it.
TEST_F(RegexTest, DeepMatchOnASmallStackFailsCleanly)
{
    struct Work
    {
        TQRegex *regex;
        TQStringRef subject;
        bool matched;
    };
    std::u16string t_text;
    for (int i = 0; i < 20000; i++)
        t_text += u"ab";
    String t_pattern(u"^(a|b)*c");
    String t_subject(t_text + u"xc");
    RegexPtr t_regex = Compile(t_pattern);
    ASSERT_NE(t_regex, nullptr);
    // matched starts out true, so a false at the end must have been written by the thread.
    Work t_work = {t_regex.get(), t_subject, true};

    pthread_attr_t t_attributes;
    ASSERT_EQ(pthread_attr_init(&t_attributes), 0);
    // Half a megabyte is far less than 40000 repeats need at one level of recursion each.
    ASSERT_EQ(pthread_attr_setstacksize(&t_attributes, 512 * 1024), 0);
    pthread_t t_thread;
    auto t_body = [](void *work) -> void * {
        Work *t_work = static_cast<Work *>(work);
        t_work->matched =
            TQRegexMatch(t_work->regex, t_work->subject, 0, TQStringGetLength(t_work->subject));
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&t_thread, &t_attributes, t_body, &t_work), 0);
    // The thread writes to t_work on this function's stack, so it must have ended before the
    // result is read or the function returns.
    pthread_join(t_thread, nullptr);
    pthread_attr_destroy(&t_attributes);
    EXPECT_FALSE(t_work.matched);
    // Read on the test's own thread although the match ran on another, so the error text has to be
    // shared between threads.
    EXPECT_EQ(LastError(), "internal error");
}

TEST_F(RegexTest, CacheIsKeyedByPatternValueAndCase)
{
    String t_pattern(u"a+");
    String t_equal_text(u"a+");
    RegexPtr t_first = Compile(t_pattern);
    RegexPtr t_again = Compile(t_pattern);
    RegexPtr t_caseless = Compile(t_pattern, false);
    // The same text held by a second string value is a miss: the cache looks at which value it is
    // given, not just at the characters.
    RegexPtr t_other_value = Compile(t_equal_text);
    // Two compiles of one value share the compiled entry, while a change of case sensitivity alone
    // needs another.
    EXPECT_EQ(t_first->entry, t_again->entry);
    EXPECT_NE(t_first->entry, t_caseless->entry);
    EXPECT_NE(t_first->entry, t_other_value->entry);
    // Each record has ranges of its own.
    EXPECT_NE(t_first.get(), t_again.get());
}

TEST_F(RegexTest, EditedMutablePatternIsCompiledAfresh)
{
    TQStringRef t_pattern;
    ASSERT_TRUE(TQStringCreateMutable(0, t_pattern));
    ASSERT_TRUE(TQStringAppendChar(t_pattern, u'a'));
    String t_subject(u"b");
    RegexPtr t_first = Compile(t_pattern);
    EXPECT_FALSE(TQRegexMatch(t_first.get(), t_subject, 0, 1));
    // Edits the string in place, so the reference stays the same while the text goes from "a" to
    // "b". A cache that compared references alone would return the old entry and the match below
    // would fail.
    ASSERT_TRUE(TQStringRemove(t_pattern, TQRangeMake(0, 1)) && TQStringAppendChar(t_pattern, u'b'));
    RegexPtr t_second = Compile(t_pattern);
    EXPECT_TRUE(TQRegexMatch(t_second.get(), t_subject, 0, 1));
    TQValueRelease(t_pattern);
}

TEST_F(RegexTest, NewestEntryTakesSlotZeroAndAFullCacheEvictsByPointerHash)
{
    // Held by pointer because a String cannot be copied or moved when the vector grows.
    std::vector<std::unique_ptr<String>> t_patterns;
    // One pattern more than there are slots, so the last one forces an eviction.
    for (uindex_t i = 0; i <= kTQRegexCacheSize; i++)
        t_patterns.push_back(std::make_unique<String>("p" + std::to_string(i)));
    // Held across the eviction: a record outlives its slot.
    std::vector<RegexPtr> t_held;
    for (uindex_t i = 0; i < kTQRegexCacheSize; i++)
    {
        t_held.push_back(Compile(*t_patterns[i]));
        EXPECT_EQ(TQRegexCacheGetSlotPattern(0), TQStringRef(*t_patterns[i]));
    }

    std::vector<TQStringRef> t_before;
    for (uindex_t i = 0; i < kTQRegexCacheSize; i++)
        t_before.push_back(TQRegexCacheGetSlotPattern(i));
    // The slot worked out below is used only when no slot is free, so the cache must be full at
    // this point.
    ASSERT_EQ(std::count(t_before.begin(), t_before.end(), nullptr), 0);

    TQStringRef t_newest = *t_patterns[kTQRegexCacheSize];
    RegexPtr t_regex = Compile(t_newest);
    uindex_t t_victim = TQHashPointer(t_newest) % kTQRegexCacheSize;
    std::vector<TQStringRef> t_expected = t_before;
    // The entry in slot 0 moves to the victim's slot and the newest takes slot 0. With victim 5,
    // slot 5 loses its entry to the old slot 0; with victim 0 the old slot 0 is itself replaced.
    if (t_victim != 0)
        t_expected[t_victim] = t_before[0];
    t_expected[0] = t_newest;
    for (uindex_t i = 0; i < kTQRegexCacheSize; i++)
        EXPECT_EQ(TQRegexCacheGetSlotPattern(i), t_expected[i]) << "slot " << i;

    // The evicted pattern's record still matches; compiling it again is a miss.
    String t_subject(u"xp3y");
    // Of all the patterns just "p3" occurs in "xp3y", so each record must still hold its own
    // pattern and not one that took over its slot.
    for (uindex_t i = 0; i < t_held.size(); i++)
        EXPECT_EQ(TQRegexMatch(t_held[i].get(), t_subject, 0, 4), i == 3) << "p" << i;
    TQStringRef t_evicted = t_before[t_victim];
    auto t_index = std::find_if(t_patterns.begin(), t_patterns.end(),
                                [&](const std::unique_ptr<String> &p) { return TQStringRef(*p) == t_evicted; }) -
                   t_patterns.begin();
    RegexPtr t_recompiled = Compile(t_evicted);
    // The held record keeps the old entry alive, so a new entry cannot end up at the same address
    // and look like a hit.
    EXPECT_NE(t_recompiled->entry, t_held[size_t(t_index)]->entry);
}

TEST_F(RegexTest, ResetEmptiesTheCacheButHeldRecordsStillMatch)
{
    String t_pattern(u"(b)");
    String t_subject(u"abc");
    RegexPtr t_regex = Compile(t_pattern);
    TQRegexCacheReset();
    for (uindex_t i = 0; i < kTQRegexCacheSize; i++)
        EXPECT_EQ(TQRegexCacheGetSlotPattern(i), nullptr);
    // The record was made before the reset, so its entry must live on after the cache has let go
    // of it.
    ASSERT_TRUE(TQRegexMatch(t_regex.get(), t_subject, 0, 3));
    EXPECT_EQ(t_regex->matches[1].start, 1);
    RegexPtr t_again = Compile(t_pattern);
    EXPECT_NE(t_again->entry, t_regex->entry);
}

}  // namespace
