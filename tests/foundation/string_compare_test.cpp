/*
 * Tests string equality, ordering, hashing, prefix and suffix matching, searching, wildcard
 * matching and case mapping, for native and UTF-16 storage and mixtures of the two. Most tests
 * walk a table of cases: a TextCase names a text and its storage, Make turns it into a string, and
 * the results of the calls are checked against the row. Made strings belong to the test, which
 * releases them by hand or leaves that to a Strings object. Indexes and lengths in the tables
 * count UTF-16 units of the searched text, so a decomposed letter or a surrogate pair counts as
 * two.
 */
#include "foundation/locale.h"
#include "foundation/memory.h"
#include "foundation/string-private.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

// A text and the storage it is to be made in.
struct TextCase
{
    // The kind picks the creating call in Make, so one text can be tried in both storages: u"abc"
    // is made from bytes under kNative and from 16-bit units under kUnicode.
    enum Kind
    {
        kNative,   // from native bytes
        kChars,    // TQStringCreateWithChars: native when it can be
        kUnicode,  // always UTF-16 storage
    } kind;
    // Held as UTF-16 whatever the kind. A code point above U+FFFF takes two units here:
    // u"\U0001F600a" has a size of 3.
    std::u16string units;
};

// The caller owns the returned reference and has to release it, directly or through Strings.
// Creation is checked with EXPECT and not ASSERT, because a fatal assertion returns without a
// value and so can't be used in a function that returns one.
TQStringRef Make(const TextCase &text_case)
{
    TQStringRef t_string = nullptr;
    switch (text_case.kind)
    {
        case TextCase::kNative:
        {
            std::basic_string<char_t> t_bytes(text_case.units.begin(), text_case.units.end());
            EXPECT_TRUE(TQStringCreateWithNativeChars(t_bytes.data(), uindex_t(t_bytes.size()), t_string));
            break;
        }
        case TextCase::kChars:
            EXPECT_TRUE(TQStringCreateWithChars(text_case.units.data(), uindex_t(text_case.units.size()), t_string));
            break;
        case TextCase::kUnicode:
            EXPECT_TRUE(TQStringCreateUnicodeWithChars(text_case.units.data(), uindex_t(text_case.units.size()), t_string));
            break;
    }
    return t_string;
}

// The values of these options serve as indexes into Case::equal below, so its four columns stand
// for exact, normalized, caseless and caseless normalized. A change to the option values would
// pair results with the wrong column.
const TQStringCompareOption kAllOptions[] = {kTQStringCompareExact, kTQStringCompareNormalized, kTQStringCompareCaseless,
                                              kTQStringCompareCaselessNormalized};

}  // namespace

// Each case gives equality under options 0, 1, 2 and 3; equal texts must hash
// alike under the same option, in both directions and whatever the storage.
TEST(StringCompare, EqualityAndHashUnderEachOption)
{
    // A row shows what each option adds. U+00E9 against "e" with U+0301 differs in units but not
    // after normalization, giving false, true, false, true. With U+00C9 on the left the case
    // differs too, so only the last option, which does both, finds them equal.
    struct Case
    {
        TextCase left, right;
        bool equal[4];
    } const kCases[] = {
        {{TextCase::kNative, u"ABC"}, {TextCase::kNative, u"abc"}, {false, false, true, true}},
        {{TextCase::kNative, u"abc"}, {TextCase::kUnicode, u"abc"}, {true, true, true, true}},
        {{TextCase::kNative, u"ABC"}, {TextCase::kUnicode, u"abc"}, {false, false, true, true}},
        {{TextCase::kNative, u"\u00E9"}, {TextCase::kChars, u"e\u0301"}, {false, true, false, true}},
        {{TextCase::kNative, u"\u00C9"}, {TextCase::kChars, u"e\u0301"}, {false, false, false, true}},
        {{TextCase::kChars, u"\u00C9\u263A"}, {TextCase::kChars, u"e\u0301\u263A"}, {false, false, false, true}},
        {{TextCase::kChars, u"X\u263A"}, {TextCase::kChars, u"x\u263A"}, {false, false, true, true}},
        {{TextCase::kChars, u"\U0001F600a"}, {TextCase::kChars, u"\U0001F600A"}, {false, false, true, true}},
        {{TextCase::kNative, u"abc"}, {TextCase::kChars, u"ab\u263A"}, {false, false, false, false}},
        {{TextCase::kNative, u"ab"}, {TextCase::kNative, u"abc"}, {false, false, false, false}},
        {{TextCase::kNative, u"\u00B5"}, {TextCase::kUnicode, u"\u00B5"}, {true, true, true, true}},
        {{TextCase::kNative, u""}, {TextCase::kUnicode, u""}, {true, true, true, true}},
        {{TextCase::kNative, u""}, {TextCase::kNative, u"a"}, {false, false, false, false}},
        // Conjoining jamo and the syllables they spell.
        {{TextCase::kChars, u"\u1100\u1161"}, {TextCase::kChars, u"\uAC00"}, {false, true, false, true}},
        {{TextCase::kChars, u"\u1112\u1161\u11AB\u1100\u1173\u11AF"}, {TextCase::kChars, u"\uD55C\uAE00"},
         {false, true, false, true}},
        {{TextCase::kChars, u"\uAC00\u11A8"}, {TextCase::kChars, u"\uAC01"}, {false, true, false, true}},
        {{TextCase::kChars, u"A \u1100\u1161"}, {TextCase::kChars, u"a \uAC00"}, {false, false, false, true}},
        {{TextCase::kChars, u"\u1100\u1161"}, {TextCase::kChars, u"\uAC01"}, {false, false, false, false}},
    };
    // The loop variable has to stay a reference: the row number in the trace is its address less
    // the start of kCases, which would mean nothing for a copy.
    for (const Case &t_case : kCases)
    {
        TQStringRef t_left = Make(t_case.left);
        TQStringRef t_right = Make(t_case.right);
        for (TQStringCompareOption t_option : kAllOptions)
        {
            SCOPED_TRACE(testing::Message() << "case " << (&t_case - kCases) << " option " << t_option);
            bool t_expected = t_case.equal[t_option];
            EXPECT_EQ(TQStringIsEqualTo(t_left, t_right, t_option), t_expected);
            EXPECT_EQ(TQStringIsEqualTo(t_right, t_left, t_option), t_expected);
            // Ordering and equality have to agree: a result of 0 is expected exactly where the row
            // says equal. Signs are left to CompareToSigns.
            EXPECT_EQ(TQStringCompareTo(t_left, t_right, t_option) == 0, t_expected);
            // Hashes are compared only for equal texts. Unequal texts may collide by chance, so a
            // difference there can't be demanded.
            if (t_expected)
            {
                EXPECT_EQ(TQStringHash(t_left, t_option), TQStringHash(t_right, t_option));
            }
        }
        TQValueRelease(t_left);
        TQValueRelease(t_right);
    }
}

// Pins the exact hash to TQHashChars over the UTF-16 units. Native text therefore has to hash as
// if each byte were widened to 16 bits, or the same text would hash differently in the two
// storages.
TEST(StringCompare, ExactHashIsTheHashOfTheUnits)
{
    // The texts cover no units, ASCII, native bytes above 0x7F, and a surrogate pair. The last one
    // has two code points but three units, and it is the three units that are hashed.
    const std::u16string kTexts[] = {u"", u"abc", u"\u00E9t\u00E9", u"\u263A\U0001F600"};
    for (const std::u16string &t_text : kTexts)
    {
        TQStringRef t_chars = Make({TextCase::kChars, t_text});
        TQStringRef t_unicode = Make({TextCase::kUnicode, t_text});
        uint32_t t_expected = TQHashChars(t_text.data(), t_text.size());
        EXPECT_EQ(TQStringHash(t_chars, kTQStringCompareExact), t_expected);
        EXPECT_EQ(TQStringHash(t_unicode, kTQStringCompareExact), t_expected);
        TQValueRelease(t_chars);
        TQValueRelease(t_unicode);
    }
}

TEST(StringCompare, CompareToSigns)
{
    // Exact order puts "B" (0x42) before "a" (0x61), giving -1, while caseless order compares "b"
    // with "a" and gives 1. The last row shows order by code point: U+1F600 starts with the unit
    // D83D, which is below FFFD, so a comparison by units would give -1 and not the 1 expected.
    struct Case
    {
        TextCase left, right;
        TQStringCompareOption option;
        int sign;
    } const kCases[] = {
        {{TextCase::kNative, u"abc"}, {TextCase::kNative, u"abd"}, kTQStringCompareExact, -1},
        {{TextCase::kNative, u"abc"}, {TextCase::kNative, u"ab"}, kTQStringCompareExact, 1},
        {{TextCase::kNative, u"ab"}, {TextCase::kNative, u"abc"}, kTQStringCompareExact, -1},
        {{TextCase::kNative, u"B"}, {TextCase::kNative, u"a"}, kTQStringCompareExact, -1},
        {{TextCase::kNative, u"B"}, {TextCase::kNative, u"a"}, kTQStringCompareCaseless, 1},
        {{TextCase::kUnicode, u"abc"}, {TextCase::kUnicode, u"abd"}, kTQStringCompareExact, -1},
        {{TextCase::kChars, u"ab\u263A"}, {TextCase::kNative, u"ab"}, kTQStringCompareCaseless, 1},
        {{TextCase::kNative, u"ab"}, {TextCase::kChars, u"ab\u263A"}, kTQStringCompareNormalized, -1},
        {{TextCase::kChars, u"\U0001F600"}, {TextCase::kChars, u"\uFFFD"}, kTQStringCompareExact, 1},
    };
    for (const Case &t_case : kCases)
    {
        TQStringRef t_left = Make(t_case.left);
        TQStringRef t_right = Make(t_case.right);
        int32_t t_result = TQStringCompareTo(t_left, t_right, t_case.option);
        // Reduces any result to -1, 0 or 1, as the table holds signs and not amounts. A result of
        // 5 gives 1 - 0 = 1, and -5 gives 0 - 1 = -1.
        EXPECT_EQ((t_result > 0) - (t_result < 0), t_case.sign) << "case " << (&t_case - kCases);
        TQValueRelease(t_left);
        TQValueRelease(t_right);
    }

    // The difference of the first differing code points.
    TQStringRef t_abc = Make({TextCase::kUnicode, u"abc"});
    TQStringRef t_abd = Make({TextCase::kNative, u"abd"});
    // Here the amount itself is checked, across storages: "c" is 0x63 and "d" is 0x64, so the
    // result is -1.
    EXPECT_EQ(TQStringCompareTo(t_abc, t_abd, kTQStringCompareExact), -1);
    TQValueRelease(t_abc);
    TQValueRelease(t_abd);
}

TEST(StringCompare, EqualityWithNativeText)
{
    TQStringRef t_native = Make({TextCase::kNative, u"Caf\u00E9"});
    TQStringRef t_combining = Make({TextCase::kChars, u"Cafe\u0301"});
    TQStringRef t_smile = Make({TextCase::kChars, u"\u263A"});
    // The escape has to end the literal, as a hex escape takes in every hex digit that follows it.
    // The bytes are "c", "a", "f" and E9, the native form of U+00E9.
    const char *kCafe = "caf\xE9";

    EXPECT_FALSE(TQStringIsEqualToCString(t_native, kCafe, kTQStringCompareExact));
    EXPECT_TRUE(TQStringIsEqualToCString(t_native, kCafe, kTQStringCompareCaseless));
    // Case folding alone leaves "e" and U+0301 as two units against the one byte E9. The next line
    // adds normalization, which joins them, and the texts match.
    EXPECT_FALSE(TQStringIsEqualToCString(t_combining, kCafe, kTQStringCompareCaseless));
    EXPECT_TRUE(TQStringIsEqualToCString(t_combining, kCafe, kTQStringCompareCaselessNormalized));
    // If U+263A were converted to native text with "?" as a substitute, this would match. It has
    // to be false even under the loosest option.
    EXPECT_FALSE(TQStringIsEqualToCString(t_smile, "?", kTQStringCompareCaselessNormalized));
    // A null pointer is accepted with a length of 0 and stands for empty text, equal to the empty
    // string.
    EXPECT_TRUE(TQStringIsEqualToNativeChars(kTQEmptyString, nullptr, 0, kTQStringCompareExact));

    // Rule 3 shortcuts: text with no native form cannot match native text.
    EXPECT_TRUE(TQStringCantBeEqualToNative(t_smile, kTQStringCompareExact));
    // The shortcut depends on the option. U+0301 has no native form, so without normalization the
    // text can't match; with it, "e" and U+0301 become U+00E9, which is native, and the next line
    // has to get false.
    EXPECT_TRUE(TQStringCantBeEqualToNative(t_combining, kTQStringCompareCaseless));
    EXPECT_FALSE(TQStringCantBeEqualToNative(t_combining, kTQStringCompareNormalized));
    EXPECT_FALSE(TQStringCantBeEqualToNative(t_native, kTQStringCompareExact));

    TQValueRelease(t_native);
    TQValueRelease(t_combining);
    TQValueRelease(t_smile);
}

TEST(StringCompare, IndirectStringsAreReadThroughTheirTargets)
{
    TQStringRef t_source = Make({TextCase::kNative, u"Text"});
    TQStringRef t_copy;
    // ASSERT leaves the test on failure, so the lines below don't read a t_copy that was never
    // set.
    ASSERT_TRUE(TQStringMutableCopy(t_source, t_copy));
    EXPECT_TRUE(TQStringIsEqualTo(t_copy, t_source, kTQStringCompareExact));
    // Equality across the copy also needs equal hashes, so hashing has to reach the same text as
    // comparing does.
    EXPECT_EQ(TQStringHash(t_copy, kTQStringCompareCaseless), TQStringHash(t_source, kTQStringCompareCaseless));
    EXPECT_TRUE(TQStringIsEqualToCString(t_copy, "TEXT", kTQStringCompareCaseless));
    TQValueRelease(t_copy);
    TQValueRelease(t_source);
}

TEST(StringCompare, NativeCaseTables)
{
    // Each pair is checked in both directions. 0xC0 and 0xE0 differ by 0x20 as ASCII letters do,
    // but that rule doesn't hold for the whole range: 0xD7 is a multiplication sign, and 0xDF,
    // 0xFF and 0xB5 have no single native uppercase form. Such bytes map to themselves and count
    // as having no case.
    struct Case
    {
        char_t upper, lower;
        bool has_case;
    } const kCases[] = {
        {'A', 'a', true}, {0xC0, 0xE0, true}, {0xDE, 0xFE, true}, {0xD7, 0xD7, false},
        {0xDF, 0xDF, false}, {0xFF, 0xFF, false}, {0xB5, 0xB5, false}, {'1', '1', false},
    };
    for (const Case &t_case : kCases)
    {
        // The cast to int in the message makes a failure print the byte's number and not a raw
        // character.
        EXPECT_EQ(kTQNativeLowercaseTable[t_case.upper], t_case.lower) << int(t_case.upper);
        EXPECT_EQ(kTQNativeUppercaseTable[t_case.lower], t_case.upper) << int(t_case.lower);
        EXPECT_EQ(TQNativeCharHasCase(t_case.upper), t_case.has_case) << int(t_case.upper);
    }
}

namespace
{

// Shorthand for table rows. The text is read up to its first zero unit, so a text holding U+0000
// can't be written this way.
TextCase N(const char16_t *text)
{
    return {TextCase::kNative, text};
}

// Forces 16-bit storage even for text that native bytes could hold, so that paths for mixed
// storage are reached with plain ASCII such as u"ab".
TextCase U(const char16_t *text)
{
    return {TextCase::kUnicode, text};
}

// The storage follows from the text: a single unit with no native form, such as U+263A, makes the
// whole string UTF-16.
TextCase C(const char16_t *text)
{
    return {TextCase::kChars, text};
}

// Releases the strings it made when the test ends.
class Strings
{
public:
    // Runs on every way out of the test, including the early return of a failed ASSERT, so tests
    // that make strings through this class need no release calls.
    ~Strings()
    {
        for (TQStringRef t_string : m_strings)
            TQValueRelease(t_string);
    }
    // Makes the string and keeps the only reference that has to be released. What is returned is
    // borrowed: callers must not release it, and it is good for as long as this object lives. That
    // lets a string be made inside an argument list.
    TQStringRef operator()(const TextCase &text_case)
    {
        m_strings.push_back(Make(text_case));
        return m_strings.back();
    }

private:
    // Owns one reference for each entry. When the vector grows it moves only the references, so
    // those handed out earlier stay usable.
    std::vector<TQStringRef> m_strings;
};

// Gives a string that case mapping can change. The first string isn't released here, because
// TQStringMutableCopyAndRelease takes over its reference; the mutable copy is the caller's to
// release.
TQStringRef MakeMutable(const TextCase &text_case)
{
    TQStringRef t_string = Make(text_case);
    TQStringRef t_mutable = nullptr;
    EXPECT_TRUE(TQStringMutableCopyAndRelease(t_string, t_mutable));
    return t_mutable;
}

// Reads a string back as UTF-16 units whatever its storage, so results can be compared with plain
// literals.
std::u16string Units(TQStringRef string)
{
    std::u16string t_text(TQStringGetLength(string), u'\0');
    // The count asks for more than the string holds and relies on being cut to its length, which
    // is also the size given to the buffer above.
    TQStringGetChars(string, TQRangeMake(0, 0xFFFFFFFFu), t_text.data());
    return t_text;
}

// Has two meanings in the tables below: as an expected index or length it says that nothing is
// found, and as the count of a range it means up to the end of the text.
constexpr uindex_t kNone = 0xFFFFFFFFu;

}  // namespace

// Ranges are start and count, not start and end: (2, 3) in "xxAbCyy" is "AbC". A count that runs
// past the end is cut to what is left.
TEST(StringCompare, SubstringEquality)
{
    Strings S;
    TQStringRef t_text = S(N(u"xxAbCyy"));
    TQStringRef t_decomposed = S(C(u"-e\u0301-"));
    EXPECT_TRUE(TQStringSubstringIsEqualTo(t_text, TQRangeMake(2, 3), S(N(u"abc")), kTQStringCompareCaseless));
    EXPECT_FALSE(TQStringSubstringIsEqualTo(t_text, TQRangeMake(2, 3), S(N(u"abc")), kTQStringCompareExact));
    // A start equal to the length, 7, is allowed and leaves an empty range whatever the count,
    // which equals the empty string.
    EXPECT_TRUE(TQStringSubstringIsEqualTo(t_text, TQRangeMake(7, 5), kTQEmptyString, kTQStringCompareExact));
    EXPECT_TRUE(TQStringSubstringIsEqualTo(t_decomposed, TQRangeMake(1, 2), S(N(u"\u00C9")), kTQStringCompareCaselessNormalized));
    // The ranges give "yy", after the count of 99 is cut to 2, and the final "-", so they differ.
    EXPECT_TRUE(TQStringSubstringIsEqualToSubstring(t_text, TQRangeMake(5, 99), t_decomposed, TQRangeMake(3, 1), kTQStringCompareExact) == false);
    EXPECT_TRUE(TQStringSubstringIsEqualToSubstring(t_text, TQRangeMake(3, 1), S(U(u"bb")), TQRangeMake(1, 1), kTQStringCompareCaseless));
    // The end must not be found by simply adding start and count: in 32 bits, 5 + 0xFFFFFFFF wraps
    // to 4, which lies before the start. The range here is "yy".
    EXPECT_TRUE(TQStringSubstringIsEqualToCString(t_text, TQRangeMake(5, 0xFFFFFFFFu), "YY", kTQStringCompareCaseless));
    EXPECT_TRUE(TQStringSubstringIsEqualToNativeChars(t_decomposed, TQRangeMake(1, 2), reinterpret_cast<const char_t *>("\xE9"), 1, kTQStringCompareNormalized));
    EXPECT_FALSE(TQStringSubstringIsEqualToNativeChars(t_decomposed, TQRangeMake(1, 2), reinterpret_cast<const char_t *>("\xE9"), 1, kTQStringCompareExact));
}

TEST(StringCompare, PrefixesAndSuffixes)
{
    // The expected lengths count units matched in the text, not units of the prefix or suffix. For
    // "e", U+0301, "t", U+00E9 against the single unit U+00E9, the start matches 2 units and the
    // end 1. An empty prefix or suffix matches with a length of 0, which is not the same as kNone.
    struct Case
    {
        TextCase text, end;
        TQStringCompareOption option;
        uindex_t begins, ends;  // matched length, or kNone
    } const kCases[] = {
        {N(u"Hello"), N(u"he"), kTQStringCompareCaseless, 2, kNone},
        {N(u"Hello"), N(u"he"), kTQStringCompareExact, kNone, kNone},
        {N(u"abcab"), C(u"AB"), kTQStringCompareCaseless, 2, 2},
        {C(u"e\u0301t\u00E9"), N(u"\u00E9"), kTQStringCompareNormalized, 2, 1},
        {C(u"e\u0301te\u0301"), C(u"\u00C9"), kTQStringCompareCaselessNormalized, 2, 2},
        {C(u"\u263Ax\u263A"), C(u"\u263A"), kTQStringCompareExact, 1, 1},
        {N(u"abc"), C(u"\u263A"), kTQStringCompareCaselessNormalized, kNone, kNone},
        {N(u"abc"), N(u""), kTQStringCompareExact, 0, 0},
        {N(u"ab"), N(u"abc"), kTQStringCompareExact, kNone, kNone},
        {C(u"\u1100\u1161\u11A8x"), C(u"\uAC01"), kTQStringCompareNormalized, 3, kNone},
        {C(u"x\u1100\u1161"), C(u"\uAC00"), kTQStringCompareNormalized, kNone, 2},
        {C(u"\uAC00x\uAC00"), C(u"\u1100\u1161"), kTQStringCompareNormalized, 1, 1},
        // A trailing jamo joins the syllable before it, which is then another one.
        {C(u"\uAC00\u11A8"), C(u"\uAC00"), kTQStringCompareNormalized, kNone, kNone},
    };
    Strings S;
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(testing::Message() << "case " << (&t_case - kCases));
        TQStringRef t_text = S(t_case.text);
        TQStringRef t_end = S(t_case.end);
        // No row expects a length of 99, so a BeginsWith call that reports a match without writing
        // the length fails the check.
        uindex_t t_length = 99;
        EXPECT_EQ(TQStringBeginsWith(t_text, t_end, t_case.option, &t_length), t_case.begins != kNone);
        // The length is looked at only after a match; the table says nothing about its value
        // otherwise.
        if (t_case.begins != kNone)
        {
            EXPECT_EQ(t_length, t_case.begins);
        }
        EXPECT_EQ(TQStringEndsWith(t_text, t_end, t_case.option, &t_length), t_case.ends != kNone);
        if (t_case.ends != kNone)
        {
            EXPECT_EQ(t_length, t_case.ends);
        }
    }
    // U+263A puts this text in 16-bit storage, so the native prefix is compared across storages;
    // U+00E9 meets the byte C9 and matches only when case is ignored.
    TQStringRef t_unicode = S(C(u"Caf\u00E9 \u263A"));
    EXPECT_TRUE(TQStringBeginsWithCString(t_unicode, "CAF\xC9", kTQStringCompareCaseless));
    EXPECT_FALSE(TQStringBeginsWithCString(t_unicode, "CAF\xC9", kTQStringCompareExact));
    EXPECT_TRUE(TQStringEndsWithCString(S(N(u"file.TXT")), ".txt", kTQStringCompareCaseless));
}

TEST(StringCompare, SharedPrefixAndSuffixWithinARange)
{
    Strings S;
    uindex_t t_length = 99;
    // The result tells whether the whole second string was matched, while the length reports how
    // far the match got. The range leaves "Stra", U+00DF, "e"; four units agree with "STRASSE",
    // then U+00DF meets "S" and is not expanded to "ss", so the answer is false with a length of
    // 4.
    EXPECT_FALSE(TQStringSharedPrefix(S(N(u"xxStra\u00DFe")), TQRangeMake(2, 99), S(N(u"STRASSE")), kTQStringCompareCaseless, t_length));
    EXPECT_EQ(t_length, 4u);
    EXPECT_TRUE(TQStringSharedPrefix(S(N(u"xxabcd")), TQRangeMake(2, 3), S(U(u"AB")), kTQStringCompareCaseless, t_length));
    EXPECT_EQ(t_length, 2u);
    // The range of 5 leaves out the "!", so the text ends in "e" and U+0301. Both units belong to
    // the match with the one-unit U+00E9, hence 2.
    EXPECT_TRUE(TQStringSharedSuffix(S(C(u"cafe\u0301!")), TQRangeMake(0, 5), S(N(u"\u00E9")), kTQStringCompareNormalized, t_length));
    EXPECT_EQ(t_length, 2u);
    // A suffix is counted back from the end of the range, "abc": "c" and "b" agree with "xbc",
    // then "a" meets "x", leaving 2 and false.
    EXPECT_FALSE(TQStringSharedSuffix(S(N(u"abcd")), TQRangeMake(0, 3), S(N(u"xbc")), kTQStringCompareExact, t_length));
    EXPECT_EQ(t_length, 2u);
    EXPECT_FALSE(TQStringSharedPrefix(kTQEmptyString, TQRangeMake(0, 9), S(N(u"a")), kTQStringCompareExact, t_length));
    EXPECT_EQ(t_length, 0u);
}

// Searches of a needle in a range, under every storage the texts allow.
TEST(StringCompare, SearchInRanges)
{
    // A match has to lie wholly inside the range: {2, 5} in "xAbCxabc" is "bCxab", which holds no
    // "abc". Counting doesn't overlap, so "aa" in "aaaa" counts 2, at 0 and 2, and in the range
    // {1, 3} it counts 1 although the first match is at 1 and the last at 2. find_length is in
    // units of the text: U+00E9 found as "e" and U+0301 has 2. An empty needle is never found
    // here, unlike an empty prefix.
    struct Case
    {
        TextCase text, needle;
        TQRange range;
        TQStringCompareOption option;
        uindex_t first, last;  // kNone when not found
        uindex_t find_length;
        uindex_t count;
    } const kCases[] = {
        {N(u"abcabc"), N(u"abc"), {0, kNone}, kTQStringCompareExact, 0, 3, 3, 2},
        {N(u"abc"), N(u"abc"), {0, kNone}, kTQStringCompareExact, 0, 0, 3, 1},
        {N(u"aaaa"), N(u"aa"), {0, kNone}, kTQStringCompareExact, 0, 2, 2, 2},
        {N(u"aaaa"), N(u"aa"), {1, 3}, kTQStringCompareExact, 1, 2, 2, 1},
        {N(u"xAbCxabc"), N(u"abc"), {0, kNone}, kTQStringCompareCaseless, 1, 5, 3, 2},
        {N(u"xAbCxabc"), N(u"abc"), {2, 5}, kTQStringCompareCaseless, kNone, kNone, 0, 0},
        {N(u"x\u00C9T\u00C9 \u00E9t\u00E9"), N(u"\u00E9T\u00C9"), {0, kNone}, kTQStringCompareCaseless, 1, 5, 3, 2},
        {U(u"xAbCxabc"), N(u"abc"), {0, kNone}, kTQStringCompareCaseless, 1, 5, 3, 2},
        {N(u"xAbCxabc"), U(u"aBc"), {0, kNone}, kTQStringCompareCaseless, 1, 5, 3, 2},
        {C(u"\u263Aab\u263Aab"), C(u"\u263AA"), {0, kNone}, kTQStringCompareCaseless, 0, 3, 2, 2},
        {C(u"\u263Aab\u263Aab"), C(u"\u263AA"), {0, kNone}, kTQStringCompareExact, kNone, kNone, 0, 0},
        {C(u"xe\u0301\u263Ae\u0301"), N(u"\u00E9"), {0, kNone}, kTQStringCompareNormalized, 1, 4, 2, 2},
        {N(u"caf\u00E9"), C(u"e\u0301"), {0, kNone}, kTQStringCompareNormalized, 3, 3, 1, 1},
        {N(u"caf\u00E9"), C(u"e\u0301"), {0, kNone}, kTQStringCompareExact, kNone, kNone, 0, 0},
        {N(u"abc"), C(u"\u263A"), {0, kNone}, kTQStringCompareCaselessNormalized, kNone, kNone, 0, 0},
        // A one-unit needle at or below "@" is compared exactly whatever the option.
        {C(u"a<\u0338<"), N(u"<"), {0, kNone}, kTQStringCompareNormalized, 1, 3, 1, 2},
        {N(u"abc"), N(u""), {0, kNone}, kTQStringCompareExact, kNone, kNone, 0, 0},
        {C(u"\U0001F600x\U0001F600"), C(u"\U0001F600"), {1, kNone}, kTQStringCompareCaseless, 3, 3, 2, 1},
        {C(u"x\u1100\u1161y\uAC00"), C(u"\uAC00"), {0, kNone}, kTQStringCompareNormalized, 1, 4, 2, 2},
        {C(u"x\uAC00\u11A8"), C(u"\u1100\u1161"), {0, kNone}, kTQStringCompareNormalized, kNone, kNone, 0, 0},
    };
    Strings S;
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(testing::Message() << "case " << (&t_case - kCases));
        TQStringRef t_text = S(t_case.text);
        TQStringRef t_needle = S(t_case.needle);
        // One flag serves the searches below, as first and last are both kNone in the same rows.
        bool t_found = t_case.first != kNone;
        uindex_t t_index = 99;
        EXPECT_EQ(TQStringFirstIndexOfStringInRange(t_text, t_needle, t_case.range, t_case.option, t_index), t_found);
        if (t_found)
        {
            EXPECT_EQ(t_index, t_case.first);
        }
        EXPECT_EQ(TQStringLastIndexOfStringInRange(t_text, t_needle, t_case.range, t_case.option, t_index), t_found);
        if (t_found)
        {
            EXPECT_EQ(t_index, t_case.last);
        }
        // Starts with values that no row expects, so a successful search that leaves the range
        // unwritten is noticed.
        TQRange t_range = {99, 99};
        EXPECT_EQ(TQStringFind(t_text, t_case.range, t_needle, t_case.option, t_range), t_found);
        if (t_found)
        {
            EXPECT_EQ(t_range.start, t_case.first);
            EXPECT_EQ(t_range.count, t_case.find_length);
        }
        EXPECT_EQ(TQStringSubstringContains(t_text, t_case.range, t_needle, t_case.option), t_found);
        EXPECT_EQ(TQStringCount(t_text, t_case.range, t_needle, t_case.option), t_case.count);
    }

    // The whole-string forms.
    TQStringRef t_text = S(N(u"abcabc"));
    TQStringRef t_abc = S(N(u"abc"));
    uindex_t t_index = 99;
    EXPECT_TRUE(TQStringContains(t_text, t_abc, kTQStringCompareExact));
    EXPECT_FALSE(TQStringContains(t_text, kTQEmptyString, kTQStringCompareExact));
    EXPECT_TRUE(TQStringFirstIndexOf(t_text, t_abc, 1, kTQStringCompareExact, t_index));
    EXPECT_EQ(t_index, 3u);
    // The 5 is a limit that the whole match has to stay within. The match at 3 would end at 6, so
    // the one at 0 is the last that fits.
    EXPECT_TRUE(TQStringLastIndexOf(t_text, t_abc, 5, kTQStringCompareExact, t_index));
    EXPECT_EQ(t_index, 0u);
    // The start is tested as well: only "bc" remains from index 4, and the match at 3 isn't
    // reached back for.
    EXPECT_FALSE(TQStringFirstIndexOf(t_text, t_abc, 4, kTQStringCompareExact, t_index));
}

TEST(StringCompare, CharacterSearches)
{
    // The needle is a code point and may cover several units of the text. U+1F600 in "a", U+1F600,
    // "b", U+1F600 is found at 1 and 4, each match being two units long. U+1E9E isn't found in
    // native text holding U+00DF, although Unicode's simple case folding links the two.
    struct Case
    {
        TextCase text;
        codepoint_t needle;
        TQRange range;
        TQStringCompareOption option;
        uindex_t first, last;  // first in the range; last before the range's end
        uindex_t count;
    } const kCases[] = {
        {N(u"aXbxc"), 'x', {0, kNone}, kTQStringCompareExact, 3, 3, 1},
        {N(u"aXbxc"), 'x', {0, kNone}, kTQStringCompareCaseless, 1, 3, 2},
        {N(u"aXbxc"), 'X', {2, 2}, kTQStringCompareCaseless, 3, 3, 1},
        {N(u"caf\u00C9 \u00E9"), 0xE9, {0, kNone}, kTQStringCompareCaseless, 3, 5, 2},
        {N(u"abc"), 0x263A, {0, kNone}, kTQStringCompareCaseless, kNone, kNone, 0},
        {N(u"a\u00DFb"), 0x1E9E, {0, kNone}, kTQStringCompareCaseless, kNone, kNone, 0},
        {C(u"\u263Ax\u263AX"), 'x', {0, kNone}, kTQStringCompareCaseless, 1, 3, 2},
        {C(u"\u263Ax\u263AX"), 0x263A, {1, 3}, kTQStringCompareExact, 2, 2, 1},
        {C(u"a\U0001F600b\U0001F600"), 0x1F600, {0, kNone}, kTQStringCompareExact, 1, 4, 2},
        {C(u"\u263Ae\u0301\u00E9"), 0xE9, {0, kNone}, kTQStringCompareNormalized, 1, 3, 2},
        {C(u"\u263Ae\u0301\u00E9"), 0xE9, {0, kNone}, kTQStringCompareExact, 3, 3, 1},
    };
    Strings S;
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(testing::Message() << "case " << (&t_case - kCases));
        TQStringRef t_text = S(t_case.text);
        uindex_t t_index = 99;
        EXPECT_EQ(TQStringFirstIndexOfCharInRange(t_text, t_case.needle, t_case.range, t_case.option, t_index), t_case.first != kNone);
        if (t_case.first != kNone)
        {
            EXPECT_EQ(t_index, t_case.first);
        }
        // The backward search takes an end and no start, so the range is turned into one: {2, 2}
        // gives 4. A count of kNone is passed on as it is, since adding a start above 0 would wrap
        // round to a small number. A row's last index therefore has to hold for the text from 0 up
        // to that end.
        uindex_t t_before = t_case.range.count == kNone ? kNone : t_case.range.start + t_case.range.count;
        EXPECT_EQ(TQStringLastIndexOfChar(t_text, t_case.needle, t_before, t_case.option, t_index), t_case.last != kNone);
        if (t_case.last != kNone)
        {
            EXPECT_EQ(t_index, t_case.last);
        }
        EXPECT_EQ(TQStringCountChar(t_text, t_case.range, t_case.needle, t_case.option), t_case.count);
    }
    uindex_t t_index = 99;
    TQStringRef t_text = S(N(u"abab"));
    EXPECT_TRUE(TQStringFirstIndexOfChar(t_text, 'b', 2, kTQStringCompareExact, t_index));
    EXPECT_EQ(t_index, 3u);
}

// Caseless searches of long native texts land where a plain scan does:
// candidates of either case near and far, in runs and spread out, at the
// ends of the text and of the range.
TEST(StringCompare, CaselessSearchesOfLongNativeTextAgreeWithAScan)
{
    // Folds ASCII letters only, which is enough as the generated text holds just ".", "z", "Z" and
    // "q".
    auto t_lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
    // The reference to compare against: it tries each position in turn. The bound is written as a
    // sum because text.size() - needle.size() would wrap round for a needle longer than the text.
    auto t_scan = [&](const std::string &text, const std::string &needle, size_t from) {
        for (size_t i = from; i + needle.size() <= text.size(); i++)
        {
            size_t j = 0;
            while (j < needle.size() && t_lower(text[i + j]) == t_lower(needle[j]))
                j++;
            if (j == needle.size())
                return i;
        }
        return std::string::npos;
    };
    // The fixed seed gives the same texts on every run, so a failure can be repeated. Arithmetic
    // wraps at 32 bits, and the shift drops the low 8 bits, which repeat after short periods in a
    // generator of this form.
    uint32_t t_state = 7;
    auto t_next = [&t_state] { return (t_state = t_state * 1664525u + 1013904223u) >> 8; };
    // Candidates every few bytes, then ever more rarely.
    const uint32_t kSpacings[] = {2, 5, 60, 700, 9000, 100000};
    // The mixed case in "zZ" and "Zq" makes both the needle and the text need folding, and "zzz"
    // needs runs of candidates.
    const char *const kNeedles[] = {"zZ", "z", "Zq", "zzz"};
    for (uint32_t t_spacing : kSpacings)
    {
        std::string t_text(40000, '.');
        for (size_t i = 0; i < t_text.size(); i++)
            if (t_next() % t_spacing == 0)
                t_text[i] = "zZq"[t_next() % 3];
        // Ends each text with "Zz", so "z" and "zZ" have a match from every starting point used
        // below, even at a spacing of 100000, where the 40000 random steps may place nothing. It
        // also puts a match against the very end of the text.
        t_text[t_text.size() - 2] = 'Z';
        t_text[t_text.size() - 1] = 'z';
        TQStringRef t_string = nullptr;
        ASSERT_TRUE(TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_text.data()),
                                                  uindex_t(t_text.size()), t_string));
        for (const char *t_needle_text : kNeedles)
        {
            TQStringRef t_needle = nullptr;
            ASSERT_TRUE(TQStringCreateWithCString(t_needle_text, t_needle));
            // The starts include 63 and 64, on either side of a multiple of 64, and 39990, which
            // leaves just 10 bytes to search.
            for (size_t t_from : {size_t(0), size_t(1), size_t(63), size_t(64), size_t(5000), size_t(39990)})
            {
                SCOPED_TRACE(testing::Message() << "spacing " << t_spacing << " needle " << t_needle_text
                                                << " from " << t_from);
                size_t t_expected = t_scan(t_text, t_needle_text, t_from);
                uindex_t t_index = 0;
                ASSERT_EQ(TQStringFirstIndexOf(t_string, t_needle, uindex_t(t_from), kTQStringCompareCaseless,
                                               t_index),
                          t_expected != std::string::npos);
                if (t_expected != std::string::npos)
                {
                    EXPECT_EQ(t_index, t_expected);
                }
                // Picks the one-character needle, "z". Reading index 1 stays within the literal
                // because no needle is empty. The character search then has to land where the
                // string search did.
                if (t_needle_text[1] == '\0')
                {
                    // Can demand a match outright, as the last byte of the text is "z".
                    ASSERT_TRUE(TQStringFirstIndexOfChar(t_string, 'z', uindex_t(t_from), kTQStringCompareCaseless,
                                                         t_index));
                    EXPECT_EQ(t_index, t_expected);
                }
            }
            // The expected count steps past the whole needle after each hit, the same rule of no
            // overlap as in SearchInRanges: "zzzz" holds "zzz" once.
            EXPECT_EQ(TQStringCount(t_string, {0, kNone}, t_needle, kTQStringCompareCaseless),
                      [&] {
                          uindex_t t_count = 0;
                          for (size_t i = t_scan(t_text, t_needle_text, 0); i != std::string::npos;
                               i = t_scan(t_text, t_needle_text, i + strlen(t_needle_text)))
                              t_count++;
                          return t_count;
                      }());
            TQValueRelease(t_needle);
        }
        TQValueRelease(t_string);
    }
}

TEST(StringCompare, WildcardMatch)
{
    // The pattern has to cover the whole range, not just part of it: {1, 4} leaves "file" of the
    // first text with U+263A, and "F?L[A-F]" matches it with "?" taking "i" and the set taking
    // "e". In the last rows the text ends in "e" and U+0301, which matches U+00C9 only when
    // normalization is on as well.
    struct Case
    {
        TextCase text;
        TQRange range;
        const char16_t *pattern;
        TQStringCompareOption option;
        bool matches;
    } const kCases[] = {
        {N(u"file.txt"), {0, kNone}, u"*.txt", kTQStringCompareExact, true},
        {N(u"file.txt"), {0, kNone}, u"[!f]*", kTQStringCompareExact, false},
        {N(u"file.txt"), {0, kNone}, u"FILE.*", kTQStringCompareExact, false},
        {N(u"file.txt"), {0, kNone}, u"FILE.*", kTQStringCompareCaseless, true},
        {C(u"\u263Afile.txt"), {1, 4}, u"F?L[A-F]", kTQStringCompareCaseless, true},
        {C(u"r\u00E9sume\u0301"), {0, kNone}, u"R\u00C9SUM\u00C9", kTQStringCompareCaselessNormalized, true},
        {C(u"r\u00E9sume\u0301"), {0, kNone}, u"r\u00E9sum\u00E9", kTQStringCompareCaseless, false},
    };
    Strings S;
    for (const Case &t_case : kCases)
    {
        TQStringRef t_pattern = S(C(t_case.pattern));
        EXPECT_EQ(TQStringWildcardMatch(S(t_case.text), t_case.range, t_pattern, t_case.option), t_case.matches)
            << "case " << (&t_case - kCases);
    }
}

TEST(StringCompare, HashAgreesAcrossStorage)
{
    Strings S;
    EXPECT_EQ(TQStringHash(S(N(u"abc")), kTQStringCompareExact), TQStringHash(S(U(u"abc")), kTQStringCompareExact));
    EXPECT_EQ(TQStringHash(S(N(u"ABC")), kTQStringCompareCaseless), TQStringHash(S(N(u"abc")), kTQStringCompareCaseless));
    // Hashes of different texts may be equal in general. This holds for these two fixed texts and
    // shows that the option takes part in the hash.
    EXPECT_NE(TQStringHash(S(N(u"ABC")), kTQStringCompareExact), TQStringHash(S(N(u"abc")), kTQStringCompareExact));
    EXPECT_EQ(TQStringHash(S(N(u"\u00C9t\u00E9")), kTQStringCompareCaselessNormalized),
              TQStringHash(S(C(u"E\u0301te\u0301")), kTQStringCompareCaselessNormalized));
}

TEST(StringCompare, CaseMapping)
{
    // The same mapping depends on storage. In native text U+00DF stays as it is when uppercased,
    // and so does U+00FF, whose uppercase U+0178 has no native form. In UTF-16 text U+00DF becomes
    // "SS", so the result can be longer than the source: 2 units become 3.
    struct Case
    {
        TextCase text;
        int operation;  // 0 fold (caseless), 1 lower, 2 upper, 3 fold (exact: no change)
        std::u16string result;
    } const kCases[] = {
        {N(u"\u00FF\u00E9\u00DF\u00B5a"), 2, u"\u00FF\u00C9\u00DF\u00B5A"},
        {N(u"A\u00C9\u00DE"), 1, u"a\u00E9\u00FE"},
        {N(u"A\u00C9"), 0, u"a\u00E9"},
        {N(u"A\u00C9"), 3, u"A\u00C9"},
        {U(u"A\u00C9"), 2, u"A\u00C9"},
        {C(u"\u00DF\u263A"), 2, u"SS\u263A"},
        {C(u"\u03A3\u263A\U00010400"), 0, u"\u03C3\u263A\U00010428"},
        {C(u"\u0130\u263A"), 1, u"i\u0307\u263A"},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(testing::Message() << "case " << (&t_case - kCases));
        TQStringRef t_string = MakeMutable(t_case.text);
        // Read before the mapping, because the check further down is whether the mapping has kept
        // this storage.
        bool t_native = TQStringIsNative(t_string);
        // Stays false for an operation number the switch doesn't handle, so a mistyped row fails.
        bool t_done = false;
        switch (t_case.operation)
        {
            case 0: t_done = TQStringFold(t_string, kTQStringCompareCaseless); break;
            case 1: t_done = TQStringLowercase(t_string, kTQDefaultLocale); break;
            case 2: t_done = TQStringUppercase(t_string, kTQDefaultLocale); break;
            // The option passed has no caseless part, so the fold reports success and leaves "A"
            // and U+00C9 as they were.
            case 3: t_done = TQStringFold(t_string, kTQStringCompareNormalized); break;
        }
        EXPECT_TRUE(t_done);
        EXPECT_EQ(Units(t_string), t_case.result);
        // Native text stays native.
        if (t_native)
        {
            EXPECT_TRUE(TQStringIsNative(t_string));
        }
        // The new text is seen afresh by comparisons.
        TQStringRef t_expected = nullptr;
        ASSERT_TRUE(TQStringCreateWithChars(t_case.result.data(), uindex_t(t_case.result.size()), t_expected));
        EXPECT_TRUE(TQStringIsEqualTo(t_string, t_expected, kTQStringCompareExact));
        TQValueRelease(t_expected);
        TQValueRelease(t_string);
    }

    // Only mutable strings change.
    TQStringRef t_immutable = Make(N(u"abc"));
    EXPECT_FALSE(TQStringUppercase(t_immutable, kTQDefaultLocale));
    TQValueRelease(t_immutable);

    // A mutable copy changes; its source keeps its text.
    TQStringRef t_source = Make(C(u"abc\u263A"));
    TQStringRef t_copy = nullptr;
    ASSERT_TRUE(TQStringMutableCopy(t_source, t_copy));
    ASSERT_TRUE(TQStringUppercase(t_copy, kTQDefaultLocale));
    // Both strings are read after the change: if the copy wrote into text it shares with t_source,
    // the source would show the capitals too.
    EXPECT_EQ(Units(t_copy), u"ABC\u263A");
    EXPECT_EQ(Units(t_source), u"abc\u263A");
    TQValueRelease(t_copy);
    TQValueRelease(t_source);
}
