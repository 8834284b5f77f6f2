#include "foundation/data.h"
#include "foundation/memory.h"
#include "foundation/unicode-filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

const TQStringCompareOption kAllOptions[] = {kTQStringCompareExact, kTQStringCompareNormalized, kTQStringCompareCaseless,
                                              kTQStringCompareCaselessNormalized};

std::vector<codepoint_t> Drain(TQUnicodeFilter *chain)
{
    std::vector<codepoint_t> t_points;
    EXPECT_NE(chain, nullptr);
    if (chain == nullptr)
        return t_points;
    while (chain->hasData())
    {
        t_points.push_back(chain->current());
        chain->advance();
    }
    delete chain;
    return t_points;
}

std::vector<codepoint_t> Stream(const std::u16string &text, TQStringCompareOption option, bool backward)
{
    return Drain(TQUnicodeCreateFilterChain(text.data(), uindex_t(text.size()), kTQUnicodeTextKindUTF16, option, backward));
}

// Texts are UTF-16 unless marked native; native ones hold Latin-1 only.
struct Text
{
    std::u16string units;
    bool native = false;
    std::basic_string<char_t> bytes;

    Text(const char16_t *text, bool is_native = false) : units(text), native(is_native)
    {
        bytes.assign(units.begin(), units.end());
    }

    const void *chars() const
    {
        return native ? static_cast<const void *>(bytes.data()) : static_cast<const void *>(units.data());
    }
    uindex_t length() const
    {
        return uindex_t(units.size());
    }
    TQUnicodeTextKind kind() const
    {
        return native ? kTQUnicodeTextKindNative : kTQUnicodeTextKindUTF16;
    }
};

Text Native(const char16_t *text)
{
    return Text(text, true);
}

}  // namespace

// Each filter reads a code point above U+FFFF as one, in both directions.
TEST(UnicodeFilter, SupplementaryCodePointIsOneCodePointEverywhere)
{
    const std::u16string kText = u"a\U00010000\U00010400b";
    for (TQStringCompareOption t_option : kAllOptions)
    {
        codepoint_t t_deseret = t_option >= kTQStringCompareCaseless ? 0x10428 : 0x10400;
        std::vector<codepoint_t> t_forward = {'a', 0x10000, t_deseret, 'b'};
        std::vector<codepoint_t> t_backward(t_forward.rbegin(), t_forward.rend());
        EXPECT_EQ(Stream(kText, t_option, false), t_forward) << t_option;
        EXPECT_EQ(Stream(kText, t_option, true), t_backward) << t_option;
    }
}

TEST(UnicodeFilter, BackwardNormalizerHandsSegmentsOutFromTheEnd)
{
    EXPECT_EQ(Stream(u"xe\u0301Y", kTQStringCompareNormalized, true), (std::vector<codepoint_t>{'Y', 0xE9, 'x'}));
    EXPECT_EQ(Stream(u"xE\u0301Y", kTQStringCompareCaselessNormalized, true), (std::vector<codepoint_t>{'y', 0xE9, 'x'}));
    // Marks before any base stay a segment of their own.
    EXPECT_EQ(Stream(u"\u0301\u0301a", kTQStringCompareNormalized, true), (std::vector<codepoint_t>{'a', 0x301, 0x301}));
    // A long run of marks is split, and nothing is lost.
    std::u16string t_long = u"a" + std::u16string(600, u'\u0301');
    EXPECT_EQ(Stream(t_long, kTQStringCompareNormalized, true).size(), 600u);
}

TEST(UnicodeFilter, MarkedIndexCountsUnitsOfTheText)
{
    const std::u16string kText = u"a\U00010000b";
    TQUnicodeFilter *t_forward = TQUnicodeCreateFilterChain(kText.data(), 4, kTQUnicodeTextKindUTF16, kTQStringCompareCaseless, false);
    ASSERT_NE(t_forward, nullptr);
    EXPECT_EQ(t_forward->markedIndex(), 0u);
    t_forward->advance();
    t_forward->advance();
    t_forward->mark();
    EXPECT_EQ(t_forward->markedIndex(), 4u);
    EXPECT_EQ(t_forward->current(), codepoint_t('b'));
    delete t_forward;

    TQUnicodeFilter *t_backward = TQUnicodeCreateFilterChain(kText.data(), 4, kTQUnicodeTextKindUTF16, kTQStringCompareNormalized, true);
    ASSERT_NE(t_backward, nullptr);
    t_backward->advance();
    t_backward->mark();
    EXPECT_EQ(t_backward->markedIndex(), 2u);
    EXPECT_EQ(t_backward->current(), 0x10000u);
    delete t_backward;
}

TEST(UnicodeFilter, DataChainReadsBytesAsNativeOrUnits)
{
    const uint8_t kBytes[] = {'A', 0xC9, 'b', 0};
    TQDataRef t_data;
    ASSERT_TRUE(TQDataCreateWithBytes(kBytes, 4, t_data));
    EXPECT_EQ(Drain(TQUnicodeCreateFilterChainForData(t_data, kTQUnicodeTextKindNative, kTQStringCompareCaseless)),
              (std::vector<codepoint_t>{'a', 0xE9, 'b', 0}));
    EXPECT_EQ(Drain(TQUnicodeCreateFilterChainForData(t_data, kTQUnicodeTextKindUTF16, kTQStringCompareExact)),
              (std::vector<codepoint_t>{0xC941, 'b'}));
    TQValueRelease(t_data);
}

TEST(UnicodeFilter, SharedPrefixAndSuffixCountEachTextsUnits)
{
    struct Case
    {
        Text text, other;
        TQStringCompareOption option;
        bool suffix;
        uindex_t length, other_length;
    } const kCases[] = {
        // Simple folding does not expand the sharp s.
        {u"Stra\u00DFe", u"STRASSE", kTQStringCompareCaseless, false, 4, 4},
        {u"e\u0301tude", u"\u00E9t", kTQStringCompareNormalized, false, 3, 2},
        {u"e\u0301tude", u"\u00E9t", kTQStringCompareExact, false, 0, 0},
        {Native(u"\u00E9tude"), u"E\u0301TE", kTQStringCompareCaselessNormalized, false, 2, 3},
        {u"cafe\u0301", u"\u00E9", kTQStringCompareNormalized, true, 2, 1},
        {u"cafe\u0301", Native(u"CAF\u00C9"), kTQStringCompareCaselessNormalized, true, 5, 4},
        {u"x\U00010400", u"\U00010428", kTQStringCompareCaseless, true, 2, 2},
        {u"abc", u"", kTQStringCompareExact, false, 0, 0},
    };
    for (const Case &t_case : kCases)
    {
        uindex_t t_length = 99, t_other_length = 99;
        bool (*t_shared)(const void *, uindex_t, TQUnicodeTextKind, const void *, uindex_t, TQUnicodeTextKind,
                         TQStringCompareOption, uindex_t &, uindex_t &) = t_case.suffix ? TQUnicodeSharedSuffix : TQUnicodeSharedPrefix;
        ASSERT_TRUE(t_shared(t_case.text.chars(), t_case.text.length(), t_case.text.kind(), t_case.other.chars(),
                             t_case.other.length(), t_case.other.kind(), t_case.option, t_length, t_other_length));
        EXPECT_EQ(t_length, t_case.length) << "case " << (&t_case - kCases);
        EXPECT_EQ(t_other_length, t_case.other_length) << "case " << (&t_case - kCases);
    }
}

TEST(UnicodeFilter, BeginsAndEndsWithReportTheTextsUnits)
{
    struct Case
    {
        Text text, end;
        TQStringCompareOption option;
        bool at_end;
        bool matches;
        uindex_t length;
    } const kCases[] = {
        {u"e\u0301tude", u"\u00E9", kTQStringCompareNormalized, false, true, 2},
        {u"e\u0301tude", u"e", kTQStringCompareNormalized, false, false, 0},
        {u"\u00E9tude", u"E\u0301", kTQStringCompareCaselessNormalized, false, true, 1},
        {u"cafe\u0301", Native(u"\u00C9"), kTQStringCompareCaselessNormalized, true, true, 2},
        {u"cafe\u0301", u"e", kTQStringCompareNormalized, true, false, 0},
        {u"cafe\u0301", u"", kTQStringCompareNormalized, true, true, 0},
        {u"", u"a", kTQStringCompareCaseless, false, false, 0},
        {u"ab", u"abc", kTQStringCompareCaseless, false, false, 0},
    };
    for (const Case &t_case : kCases)
    {
        uindex_t t_length = 99;
        bool t_matches = (t_case.at_end ? TQUnicodeEndsWith : TQUnicodeBeginsWith)(
            t_case.text.chars(), t_case.text.length(), t_case.text.kind(), t_case.end.chars(), t_case.end.length(),
            t_case.end.kind(), t_case.option, t_length);
        EXPECT_EQ(t_matches, t_case.matches) << "case " << (&t_case - kCases);
        if (t_case.matches)
        {
            EXPECT_EQ(t_length, t_case.length) << "case " << (&t_case - kCases);
        }
    }
}

TEST(UnicodeFilter, SearchesReportOffsetsAndLengthsInTheTextsUnits)
{
    struct Case
    {
        Text text, needle;
        TQStringCompareOption option;
        bool found;
        uindex_t first, last;  // FirstIndexOf, LastIndexOf
        TQRange find;
    } const kCases[] = {
        {u"abcabc", u"abc", kTQStringCompareExact, true, 0, 3, {0, 3}},
        {u"xABcabC", u"abc", kTQStringCompareCaseless, true, 1, 4, {1, 3}},
        // Precomposed needle in decomposed text, and the reverse.
        {u"xe\u0301ye\u0301", u"\u00E9", kTQStringCompareNormalized, true, 1, 4, {1, 2}},
        {u"xe\u0301ye\u0301", u"\u00C9y", kTQStringCompareCaselessNormalized, true, 1, 1, {1, 3}},
        {Native(u"caf\u00E9 caf\u00E9"), u"E\u0301", kTQStringCompareCaselessNormalized, true, 3, 8, {3, 1}},
        {u"xe\u0301y", u"e", kTQStringCompareNormalized, false, 0, 0, {0, 0}},
        {u"a\U00010400b\U00010400", u"\U00010428", kTQStringCompareCaseless, true, 1, 4, {1, 2}},
        {u"abc", u"", kTQStringCompareCaseless, false, 0, 0, {0, 0}},
        {u"ab", u"abc", kTQStringCompareCaseless, false, 0, 0, {0, 0}},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(testing::Message() << "case " << (&t_case - kCases));
        const Text &t_text = t_case.text;
        const Text &t_needle = t_case.needle;
        uindex_t t_first = 99, t_last = 99;
        TQRange t_find = {99, 99};
        EXPECT_EQ(TQUnicodeFirstIndexOf(t_text.chars(), t_text.length(), t_text.kind(), t_needle.chars(), t_needle.length(),
                                        t_needle.kind(), t_case.option, t_first), t_case.found);
        EXPECT_EQ(TQUnicodeLastIndexOf(t_text.chars(), t_text.length(), t_text.kind(), t_needle.chars(), t_needle.length(),
                                       t_needle.kind(), t_case.option, t_last), t_case.found);
        EXPECT_EQ(TQUnicodeFind(t_text.chars(), t_text.length(), t_text.kind(), t_needle.chars(), t_needle.length(),
                                t_needle.kind(), t_case.option, t_find), t_case.found);
        if (t_case.found)
        {
            EXPECT_EQ(t_first, t_case.first);
            EXPECT_EQ(t_last, t_case.last);
            EXPECT_EQ(t_find.start, t_case.find.start);
            EXPECT_EQ(t_find.count, t_case.find.count);
        }
    }
}

TEST(UnicodeFilter, CharacterSearchesAndCount)
{
    const std::u16string kText = u"Xe\u0301x\U00010400e\u0301";
    const uindex_t kLength = uindex_t(kText.size());
    uindex_t t_index = 99;
    ASSERT_TRUE(TQUnicodeFirstIndexOfChar(kText.data(), kLength, kTQUnicodeTextKindUTF16, 0xC9, kTQStringCompareCaselessNormalized, t_index));
    EXPECT_EQ(t_index, 1u);
    ASSERT_TRUE(TQUnicodeLastIndexOfChar(kText.data(), kLength, kTQUnicodeTextKindUTF16, 0xE9, kTQStringCompareNormalized, t_index));
    EXPECT_EQ(t_index, 6u);
    // The start of a surrogate pair, not its second unit.
    ASSERT_TRUE(TQUnicodeLastIndexOfChar(kText.data(), kLength, kTQUnicodeTextKindUTF16, 0x10428, kTQStringCompareCaseless, t_index));
    EXPECT_EQ(t_index, 4u);
    EXPECT_FALSE(TQUnicodeFirstIndexOfChar(kText.data(), kLength, kTQUnicodeTextKindUTF16, 'e', kTQStringCompareNormalized, t_index));

    uindex_t t_count = 99;
    ASSERT_TRUE(TQUnicodeCountChar(kText.data(), kLength, kTQUnicodeTextKindUTF16, 'x', kTQStringCompareCaseless, t_count));
    EXPECT_EQ(t_count, 2u);
    ASSERT_TRUE(TQUnicodeCount(kText.data(), kLength, kTQUnicodeTextKindUTF16, u"\u00E9", 1, kTQUnicodeTextKindUTF16,
                               kTQStringCompareNormalized, t_count));
    EXPECT_EQ(t_count, 2u);
}

TEST(UnicodeFilter, CompareAndHash)
{
    int32_t t_result = 0;
    ASSERT_TRUE(TQUnicodeCompare(u"abc", 3, kTQUnicodeTextKindUTF16, u"abd", 3, kTQUnicodeTextKindUTF16, kTQStringCompareCaseless, t_result));
    EXPECT_EQ(t_result, 'c' - 'd');
    ASSERT_TRUE(TQUnicodeCompare(u"ab", 2, kTQUnicodeTextKindUTF16, u"abc", 3, kTQUnicodeTextKindUTF16, kTQStringCompareNormalized, t_result));
    EXPECT_EQ(t_result, -1);

    uint32_t t_decomposed = 0, t_precomposed = 1, t_plain = 2;
    ASSERT_TRUE(TQUnicodeHash(u"E\u0301", 2, kTQUnicodeTextKindUTF16, kTQStringCompareCaselessNormalized, t_decomposed));
    ASSERT_TRUE(TQUnicodeHash(u"\u00E9", 1, kTQUnicodeTextKindUTF16, kTQStringCompareCaselessNormalized, t_precomposed));
    EXPECT_EQ(t_decomposed, t_precomposed);
    // Text the filters leave alone hashes as its units do.
    const std::u16string kUnchanged = u"\u00E9t\u00E9 \U0001F600";
    ASSERT_TRUE(TQUnicodeHash(kUnchanged.data(), uindex_t(kUnchanged.size()), kTQUnicodeTextKindUTF16, kTQStringCompareCaselessNormalized, t_plain));
    EXPECT_EQ(t_plain, TQHashChars(kUnchanged.data(), kUnchanged.size()));
}

TEST(UnicodeFilter, WildcardMatch)
{
    struct Case
    {
        Text text;
        const char16_t *pattern;
        TQStringCompareOption option;
        bool matches;
    } const kCases[] = {
        {u"abc", u"a*c", kTQStringCompareExact, true},
        {u"ac", u"a*c", kTQStringCompareExact, true},
        {u"abd", u"a*c", kTQStringCompareExact, false},
        {u"dx", u"[!a-c]x", kTQStringCompareExact, true},
        {u"bx", u"[!a-c]x", kTQStringCompareExact, false},
        {u"bx", u"[a-c]x", kTQStringCompareExact, true},
        {u"ab", u"a[b", kTQStringCompareExact, false},
        {u"a]", u"a[]]", kTQStringCompareExact, true},
        {u"a-", u"a[x-]", kTQStringCompareExact, true},
        {u"", u"**", kTQStringCompareExact, true},
        {u"", u"?", kTQStringCompareExact, false},
        {u"abc", u"a?c", kTQStringCompareExact, true},
        {u"aXbXc", u"a**b*c", kTQStringCompareExact, true},
        {u"abcd", u"*[c]", kTQStringCompareExact, false},
        {u"abcd", u"*[c]?", kTQStringCompareExact, true},
        {Native(u"FILE.TXT"), u"file.*", kTQStringCompareExact, false},
        {Native(u"FILE.TXT"), u"file.*", kTQStringCompareCaseless, true},
        {u"\u00C9T\u00C9", u"[\u00E0-\u00EF]t?", kTQStringCompareCaseless, true},
        {u"e\u0301te\u0301", u"\u00E9t?", kTQStringCompareNormalized, true},
        {u"e\u0301te\u0301", u"?t??", kTQStringCompareNormalized, false},
        {u"\U00010400x", u"?x", kTQStringCompareExact, true},
    };
    for (const Case &t_case : kCases)
    {
        std::u16string t_pattern(t_case.pattern);
        EXPECT_EQ(TQUnicodeWildcardMatch(t_case.text.chars(), t_case.text.length(), t_case.text.kind(), t_pattern.data(),
                                         uindex_t(t_pattern.size()), kTQUnicodeTextKindUTF16, t_case.option),
                  t_case.matches)
            << "case " << (&t_case - kCases);
    }
}

// "*a*a*...*ab" against a long run of "a" has a number of ways to place the
// stars that grows exponentially; the match must neither take that long nor
// recurse once per star.
TEST(UnicodeFilter, WildcardManyStarsStayLinear)
{
    std::u16string t_pattern;
    for (int i = 0; i < 4000; i++)
        t_pattern += u"*\u0416";
    t_pattern += u"b";
    std::u16string t_text(12000, u'\u0416');
    EXPECT_FALSE(TQUnicodeWildcardMatch(t_text.data(), uindex_t(t_text.size()), kTQUnicodeTextKindUTF16,
                                        t_pattern.data(), uindex_t(t_pattern.size()), kTQUnicodeTextKindUTF16,
                                        kTQStringCompareExact));
    t_text += u"b";
    EXPECT_TRUE(TQUnicodeWildcardMatch(t_text.data(), uindex_t(t_text.size()), kTQUnicodeTextKindUTF16,
                                       t_pattern.data(), uindex_t(t_pattern.size()), kTQUnicodeTextKindUTF16,
                                       kTQStringCompareExact));
}
