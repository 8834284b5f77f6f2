/*
 * Checks how positions in a string convert between code units and larger units: codepoints,
 * characters as a reader sees them, words and sentences. Mapping turns a range of larger units
 * into code units and unmapping goes back, so most tests compare both against lists made by hand,
 * and some then send ranges through the pair and expect them back. The rest covers character
 * boundaries, reversed copies, which codepoints belong to words, and text direction. Test strings
 * are native or UTF-16 and are mostly held in the Text wrapper, while strings returned by a call
 * are released by hand.
 */
#include "foundation/string-chars.h"
#include "test-support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using tq_test::MakeString;
using tq_test::MakeUnicodeStorage;
using tq_test::TextOf;

namespace
{

// Owns a string for the length of a test.
struct Text
{
    // Takes over the caller's reference without adding one, so the string passed in must not be
    // released elsewhere.
    explicit Text(TQStringRef string) : string(string) {}
    ~Text() { TQValueRelease(string); }
    // A copy would hold the same reference and release it a second time.
    Text(const Text &) = delete;
    Text &operator=(const Text &) = delete;
    // Lets a Text be passed straight to the string functions. The reference is good only as long
    // as the Text lives.
    operator TQStringRef() const { return string; }
    TQStringRef string;
};

// e + combining acute | a | U+1F600 as a pair | CR | LF | x: six characters in
// eight units (the system's rule keeps CR and LF apart).
const std::u16string kMixed = u"e\u0301a\U0001F600\r\nx";
// The characters start at units 0, 2, 3, 5, 6 and 7, and the text ends at 8; the expected ranges
// below can be read off these numbers.
constexpr uindex_t kMixedCharacters = 6;

// Every range of the first count units of the kind maps to code units and back
// to itself.
void ExpectRoundTrips(TQStringRef text, TQStringUnitKind kind, uindex_t count)
{
    // Both bounds are included, so empty ranges and the one at the very end are tried too: 28
    // ranges for a count of 6. The count must not exceed the units in the text, because a mapping
    // is cut at the end and would come back shorter.
    for (uindex_t t_start = 0; t_start <= count; t_start++)
        for (uindex_t t_count = 0; t_start + t_count <= count; t_count++)
        {
            TQRange t_units, t_back;
            ASSERT_TRUE(TQStringMapIndices(text, kind, TQRangeMake(t_start, t_count), t_units));
            ASSERT_TRUE(TQStringUnmapIndices(text, kind, t_units, t_back));
            EXPECT_EQ(t_back, TQRangeMake(t_start, t_count));
        }
}

// A short English text: ten true words in three sentences.
const char *const kEnglish = "The quick brown fox. It jumped over 2 dogs! Done?";

}  // namespace

TEST(StringChars, CodepointMapping)
{
    // X Y Z with X the surrogate pair D83D DE00.
    Text t_text(MakeUnicodeStorage(u"\U0001F600YZ"));
    // Both tables below use this order of columns. In the reverse one it is the second column that
    // goes in and the first that is expected.
    struct Case
    {
        TQRange codepoints;
        TQRange units;
    };
    const Case t_cases[] = {
        {{1, 2}, {2, 2}},
        {{0, 1}, {0, 2}},
        {{0, 3}, {0, 4}},
        {{1, 10}, {2, 2}},   // count cut at the end
        {{3, 1}, {4, 0}},
        {{7, 2}, {4, 0}},    // start beyond the end
    };
    for (const Case &t_case : t_cases)
    {
        TQRange t_units;
        ASSERT_TRUE(TQStringMapCodepointIndices(t_text, t_case.codepoints, t_units));
        EXPECT_EQ(t_units, t_case.units) << t_case.codepoints;
    }

    // The start is the number of codepoints that begin before the range, the count the number that
    // begin inside it. For {1, 1} the pair begins at 0 and nothing begins at 1, which gives {1,
    // 0}.
    const Case t_reverse[] = {
        {{1, 2}, {2, 2}},
        {{0, 1}, {0, 2}},
        {{1, 0}, {1, 1}},    // a range starting inside the pair: the pair starts before it
        {{0, 0}, {0, 0}},
        {{3, 0}, {4, 0}},
    };
    for (const Case &t_case : t_reverse)
    {
        TQRange t_codepoints;
        ASSERT_TRUE(TQStringUnmapCodepointIndices(t_text, t_case.units, t_codepoints));
        EXPECT_EQ(t_codepoints, t_case.codepoints) << t_case.units;
    }

    TQRange t_out;
    // Mapping shortens a range that is too long, but unmapping refuses one: 3 + 2 is past the
    // length of 4. An empty range is refused too once it starts beyond the end, though {4, 0} is
    // accepted above.
    EXPECT_FALSE(TQStringUnmapCodepointIndices(t_text, TQRangeMake(3, 2), t_out)) << "beyond the string";
    EXPECT_FALSE(TQStringUnmapCodepointIndices(t_text, TQRangeMake(5, 0), t_out));
}

TEST(StringChars, NativeTextMapsToItself)
{
    Text t_text(MakeString("a\r\nbc"));
    // The expectations below hold for native strings, where each code unit is one codepoint and
    // one character.
    ASSERT_TRUE(TQStringIsNative(t_text));
    for (TQStringUnitKind t_kind : {kTQStringUnitKindCodepoint, kTQStringUnitKindGrapheme})
    {
        TQRange t_range;
        ASSERT_TRUE(TQStringMapIndices(t_text, t_kind, TQRangeMake(1, 2), t_range));
        EXPECT_EQ(t_range, TQRangeMake(1, 2)) << "CR LF is two characters";
    }
    TQRange t_range;
    ASSERT_TRUE(TQStringMapCodepointIndices(t_text, TQRangeMake(3, 9), t_range));
    EXPECT_EQ(t_range, TQRangeMake(3, 2));
    ASSERT_TRUE(TQStringMapGraphemeIndices(t_text, TQRangeMake(8, 1), t_range));
    EXPECT_EQ(t_range, TQRangeMake(5, 0));
    // Here the native string is more lenient than the UTF-16 one above, which refuses a range that
    // runs past its end.
    ASSERT_TRUE(TQStringUnmapCodepointIndices(t_text, TQRangeMake(4, 9), t_range));
    EXPECT_EQ(t_range, TQRangeMake(4, 1)) << "clamped, never refused";
    // Code units pass through untouched, not even clamped.
    ASSERT_TRUE(TQStringMapIndices(t_text, kTQStringUnitKindCodeunit, TQRangeMake(9, 9), t_range));
    EXPECT_EQ(t_range, TQRangeMake(9, 9));
    // A kind outside the named ones is treated like code units: the range comes back as it went
    // in.
    ASSERT_TRUE(TQStringUnmapIndices(t_text, TQStringUnitKind(7), TQRangeMake(9, 9), t_range));
    EXPECT_EQ(t_range, TQRangeMake(9, 9));

    EXPECT_EQ(TQStringFindNextGraphemeBoundary(t_text, 1), 2);
    // The end is not reported as a next boundary. From 4 only the length, 5, is left, and the
    // answer is -1.
    EXPECT_EQ(TQStringFindNextGraphemeBoundary(t_text, 4), -1);
    EXPECT_EQ(TQStringFindPreviousGraphemeBoundary(t_text, 2), 1);
    EXPECT_EQ(TQStringFindPreviousGraphemeBoundary(t_text, 0), -1);
    EXPECT_TRUE(TQStringIsGraphemeClusterBoundary(t_text, 2));
}

TEST(StringChars, GraphemeMapping)
{
    Text t_text(MakeUnicodeStorage(kMixed));
    struct Case
    {
        TQRange characters;
        TQRange units;
    };
    // A range runs from the start of its first character to the start of the one after its last.
    // For {1, 2} these are units 2 and 5, which gives {2, 3}.
    const Case t_cases[] = {
        {{0, 1}, {0, 2}},    // e with its mark
        {{1, 2}, {2, 3}},    // a and the pair
        {{3, 2}, {5, 2}},    // CR and LF, two characters
        {{5, 1}, {7, 1}},
        {{6, 1}, {8, 0}},
        {{9, 1}, {8, 0}},
        {{2, 100}, {3, 5}},
    };
    for (const Case &t_case : t_cases)
    {
        TQRange t_units;
        ASSERT_TRUE(TQStringMapGraphemeIndices(t_text, t_case.characters, t_units));
        EXPECT_EQ(t_units, t_case.units) << t_case.characters;
        // The same table goes through the general call as well, to show that it picks the grapheme
        // mapping for this kind.
        ASSERT_TRUE(TQStringMapIndices(t_text, kTQStringUnitKindGrapheme, t_case.characters, t_units));
        EXPECT_EQ(t_units, t_case.units) << "dispatch " << t_case.characters;
    }

    // Code-unit ranges count the characters that start before and inside them.
    const Case t_reverse[] = {
        {{0, 1}, {0, 2}},
        {{1, 0}, {1, 1}},    // inside e + mark
        {{2, 3}, {3, 4}},
        {{6, 0}, {8, 5}},    // clamped
    };
    // Units 3 to 6 contain the starts 3, 5 and 6, with 0 and 2 before them, so {3, 4} gives {2,
    // 3}. The last row runs past the end and succeeds, where the codepoint version would refuse
    // it.
    for (const Case &t_case : t_reverse)
    {
        TQRange t_characters;
        ASSERT_TRUE(TQStringUnmapGraphemeIndices(t_text, t_case.units, t_characters));
        EXPECT_EQ(t_characters, t_case.characters) << t_case.units;
    }

    // Every character range survives the round trip.
    ExpectRoundTrips(t_text, kTQStringUnitKindGrapheme, kMixedCharacters);
}

TEST(StringChars, CodepointRoundTrip)
{
    Text t_text(MakeUnicodeStorage(kMixed));
    // Seven codepoints against six characters, because the combining mark counts for itself here.
    ExpectRoundTrips(t_text, kTQStringUnitKindCodepoint, 7);
}

TEST(StringChars, GraphemeBoundaries)
{
    Text t_text(MakeUnicodeStorage(kMixed));
    // Per index 0..8: next, previous and the boundary test.
    const index_t t_next[] = {2, 2, 3, 5, 5, 6, 7, -1, -1};
    // Index 4 lies inside the pair: the boundaries around it are 3 and 5, and it is none itself.
    // From 7 only the end is left, so the next boundary is -1, yet the end itself passes the
    // boundary test.
    const index_t t_previous[] = {-1, 0, 0, 2, 3, 3, 5, 6, 7};
    const bool t_boundary[] = {true, false, true, true, false, true, true, true, true};
    for (uindex_t i = 0; i <= kMixed.size(); i++)
    {
        EXPECT_EQ(TQStringFindNextGraphemeBoundary(t_text, i), t_next[i]) << i;
        EXPECT_EQ(TQStringFindPreviousGraphemeBoundary(t_text, i), t_previous[i]) << i;
        EXPECT_EQ(TQStringIsGraphemeClusterBoundary(t_text, i), t_boundary[i]) << i;
    }
    EXPECT_EQ(TQStringFindPreviousGraphemeBoundary(t_text, 40), 7) << "an index beyond counts as the end";

    // A run of marks stays with its base.
    Text t_marks(MakeUnicodeStorage(u"a\u0301\u0302\u0303b"));
    // The base and its three marks are units 0 to 3 and b is unit 4, so no boundary lies in
    // between in either direction.
    EXPECT_EQ(TQStringFindNextGraphemeBoundary(t_marks, 0), 4);
    EXPECT_EQ(TQStringFindPreviousGraphemeBoundary(t_marks, 4), 0);
    EXPECT_FALSE(TQStringIsGraphemeClusterBoundary(t_marks, 3));
}

TEST(StringChars, CopyReversed)
{
    // Characters change places but keep their inner order. Reversing the units one by one would
    // put the mark in front of its e and turn the surrogate pair round.
    struct Case
    {
        std::u16string text;
        std::u16string reversed;
    };
    const Case t_cases[] = {
        {u"abe\u0301", u"e\u0301ba"},
        {u"a\U0001F600b", u"b\U0001F600a"},
        {u"\u03A9\r\n", u"\n\r\u03A9"},    // CR and LF are characters of their own
        {u"\u03A9\u03B2\u03B3", u"\u03B3\u03B2\u03A9"},
        {u"x", u"x"},
        {u"", u""},
    };
    for (const Case &t_case : t_cases)
    {
        Text t_text(MakeUnicodeStorage(t_case.text));
        TQStringRef t_reversed = nullptr;
        ASSERT_TRUE(TQStringCopyReversed(t_text, t_reversed));
        EXPECT_TRUE(TextOf(t_reversed) == t_case.reversed);
        EXPECT_TRUE(TextOf(t_text) == t_case.text) << "the source is untouched";
        TQValueRelease(t_reversed);
    }

    Text t_native(MakeString("a\r\nbc"));
    TQStringRef t_reversed = nullptr;
    ASSERT_TRUE(TQStringCopyReversed(t_native, t_reversed));
    EXPECT_EQ(tq_test::ToStd(t_reversed), "cb\n\ra");
    EXPECT_EQ(tq_test::ToStd(t_native), "a\r\nbc");
    TQValueRelease(t_reversed);

    // Reversal may make a pair of two lone surrogates: the attributes follow.
    Text t_lone(MakeUnicodeStorage(u"\xDE00\xD83D"));
    // DE00 D83D has no pair, but reversed it is D83D DE00, which is U+1F600. The attributes must
    // be worked out from the result; copied from the source they would call it basic.
    ASSERT_TRUE(TQStringCopyReversed(t_lone, t_reversed));
    EXPECT_FALSE(TQStringIsBasic(t_reversed));
    EXPECT_EQ(TQStringGetCodepointAtIndex(t_reversed, 0), 0x1F600u);
    TQValueRelease(t_reversed);
}

TEST(StringChars, CopyReversedOfAMutableString)
{
    TQStringRef t_mutable = tq_test::MakeMutableString("abc");
    ASSERT_TRUE(TQStringAppendCodepoint(t_mutable, 0x1F600));
    TQStringRef t_reversed = nullptr;
    ASSERT_TRUE(TQStringCopyReversed(t_mutable, t_reversed));
    // Appending after the copy shows that the copy has characters of its own: with shared storage
    // the d could turn up in it or upset its text.
    ASSERT_TRUE(TQStringAppendNativeChars(t_mutable, tq_test::NativeChars("d"), 1));
    EXPECT_TRUE(TextOf(t_reversed) == u"\U0001F600cba");
    EXPECT_TRUE(TextOf(t_mutable) == u"abc\U0001F600d");
    TQValueRelease(t_reversed);
    TQValueRelease(t_mutable);
}

TEST(StringChars, WordPart)
{
    struct Case
    {
        codepoint_t codepoint;
        bool word_part;
    };
    // Letters and decimal digits count, also outside Latin. The underscore does not, unlike in
    // many programming notions of a word, nor does a combining mark on its own.
    const Case t_cases[] = {
        {'a', true}, {'Z', true}, {'7', true}, {0x0663, true},   // Arabic-Indic three
        {0x4E00, true}, {0x00E9, true}, {0x1D400, true},         // mathematical bold A
        {' ', false}, {'-', false}, {'_', false}, {0x00B2, false},  // superscript two: not a decimal digit
        {0x00BD, false}, {0x0301, false}, {0x1F600, false},
    };
    for (const Case &t_case : t_cases)
        EXPECT_EQ(TQStringCodepointIsWordPart(t_case.codepoint), t_case.word_part) << std::hex << t_case.codepoint;
}

TEST(StringChars, TrueWords)
{
    Text t_hello(MakeString("hello, world!"));
    TQRange t_range;
    ASSERT_TRUE(TQStringMapTrueWordIndices(t_hello, kTQDefaultLocale, 1, 1, t_range));
    // Punctuation and spaces are not counted, so word 1 is world, which starts at 7 and ends
    // before the exclamation mark.
    EXPECT_EQ(t_range, TQRangeMake(7, 5));

    Text t_text(MakeString(kEnglish));
    const uindex_t t_length = TQStringGetLength(t_text);
    struct MapCase
    {
        uindex_t first, count;
        TQRange units;
    };
    // A count of 0 means up to the last word: word 4 is It at 21 and Done ends at 48, which gives
    // {21, 27}. There are ten words, so word 10 gives an empty range at the end, 49.
    const MapCase t_maps[] = {
        {0, 1, {0, 3}},       // The
        {3, 1, {16, 3}},      // fox, without its full stop
        {7, 2, {36, 6}},      // 2 dogs
        {9, 1, {44, 4}},      // Done
        {8, 5, {38, 10}},     // dogs! Done, cut at the last word
        {0, 0, {0, 48}},      // count 0: to the last word
        {4, 0, {21, 27}},
        {10, 1, {t_length, 0}},
    };
    for (const MapCase &t_case : t_maps)
    {
        // The locale is null here and kTQDefaultLocale elsewhere; both are accepted.
        ASSERT_TRUE(TQStringMapTrueWordIndices(t_text, nullptr, t_case.first, t_case.count, t_range));
        EXPECT_EQ(t_range, t_case.units) << t_case.first << " " << t_case.count;
    }

    struct UnmapCase
    {
        TQRange units;
        TQRange words;
    };
    // Words are counted by where they end, not where they start as characters are. For {16, 5},
    // three words end by 16, at 3, 9 and 15, and fox ends inside at 19, which gives {3, 1}.
    const UnmapCase t_unmaps[] = {
        {{4, 5}, {1, 1}},          // quick
        {{5, 1}, {1, 0}},          // inside quick: it does not end there
        {{0, 20}, {0, 4}},
        {{16, 5}, {3, 1}},         // fox. and the space
        {{t_length, 0}, {10, 0}},
        {{0, t_length}, {0, 10}},
    };
    for (const UnmapCase &t_case : t_unmaps)
    {
        ASSERT_TRUE(TQStringUnmapTrueWordIndices(t_text, kTQDefaultLocale, t_case.units, t_range));
        EXPECT_EQ(t_range, t_case.words) << t_case.units;
    }
    // 40 + 10 is one past the length of 49, so the range is refused and not shortened.
    EXPECT_FALSE(TQStringUnmapTrueWordIndices(t_text, kTQDefaultLocale, TQRangeMake(40, 10), t_range));

    Text t_empty(MakeString(""));
    ASSERT_TRUE(TQStringMapTrueWordIndices(t_empty, kTQDefaultLocale, 0, 1, t_range));
    EXPECT_EQ(t_range, TQRangeMake(0, 0));
}

TEST(StringChars, Sentences)
{
    Text t_text(MakeString(kEnglish));
    const uindex_t t_length = TQStringGetLength(t_text);
    struct Case
    {
        uindex_t first, count;
        TQRange units;
    };
    // A sentence includes the space after it, so the first runs to 21, where It begins. A count of
    // 0 gives an empty range here, not the rest of the text as it does for words.
    const Case t_cases[] = {
        {0, 1, {0, 21}},
        {1, 1, {21, 23}},
        {2, 1, {44, 5}},
        {1, 5, {21, 28}},
        {3, 1, {t_length, 0}},
        {7, 1, {t_length, 0}},
        {1, 0, {21, 0}},
    };
    for (const Case &t_case : t_cases)
    {
        TQRange t_range;
        ASSERT_TRUE(TQStringMapSentenceIndices(t_text, kTQDefaultLocale, t_case.first, t_case.count, t_range));
        EXPECT_EQ(t_range, t_case.units) << t_case.first << " " << t_case.count;
    }

    // Whole sentences come back as their indices.
    for (uindex_t t_first = 0; t_first <= 3; t_first++)
        for (uindex_t t_count = 0; t_first + t_count <= 3; t_count++)
        {
            TQRange t_units, t_back;
            ASSERT_TRUE(TQStringMapSentenceIndices(t_text, kTQDefaultLocale, t_first, t_count, t_units));
            // The empty range at the end, {3, 0}, is among those tried and has to come back with
            // start 3, the number of sentences.
            ASSERT_TRUE(TQStringUnmapSentenceIndices(t_text, kTQDefaultLocale, t_units, t_back));
            EXPECT_EQ(t_back, TQRangeMake(t_first, t_count)) << t_units;
        }

    TQRange t_range;
    ASSERT_TRUE(TQStringUnmapSentenceIndices(t_text, kTQDefaultLocale, TQRangeMake(t_length, 0), t_range));
    EXPECT_EQ(t_range, TQRangeMake(3, 0));
    EXPECT_FALSE(TQStringUnmapSentenceIndices(t_text, kTQDefaultLocale, TQRangeMake(1, t_length), t_range));

    // The same walk over another kind: raw word segments, spaces included.
    ASSERT_TRUE(TQStringMapBreakIteratorIndices(t_text, kTQDefaultLocale, kTQBreakIteratorTypeWord, 1, 2, t_range));
    // Spaces count as segments here: 0 is The, 1 a space and 2 quick. Segments 1 and 2 therefore
    // cover units 3 to 8, six in all.
    EXPECT_EQ(t_range, TQRangeMake(3, 6)) << "a space and quick";
}

TEST(StringChars, ResolvesLeftToRight)
{
    struct Case
    {
        std::u16string text;
        bool left_to_right;
    };
    // Digits and spaces have no strong direction and are passed over, so the Hebrew letter after
    // 123 decides even though Latin letters follow. A text without any strong character counts as
    // left to right.
    const Case t_cases[] = {
        {u"abc", true},                    // native-able UTF-16
        {u"\u03A9mega", true},
        {u"\u05D0\u05D1", false},
        {u"123 \u05D0 abc", false},        // the first strong character decides
        {u"123 \u0627", false},
        {u"\u2603", true},                 // no strong character at all
    };
    for (const Case &t_case : t_cases)
    {
        Text t_text(MakeUnicodeStorage(t_case.text));
        EXPECT_EQ(TQStringResolvesLeftToRight(t_text), t_case.left_to_right);
    }
    Text t_native(MakeString("abc"));
    EXPECT_TRUE(TQStringResolvesLeftToRight(t_native));
}
