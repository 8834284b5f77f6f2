/*
 * Checks locale names, text boundaries and the conversion of unsigned numbers to and from text in
 * a given base. The boundary tests set a text on a break iterator and then step through it, so the
 * order of calls matters: set the text, go to the first position, then move. Expected positions
 * are offsets into the text, and -1 means there is no further boundary. The default locale is
 * expected to be en_US, and the English display names and the boundary lists rely on it.
 */
#include "foundation/locale.h"
#include "test-support.h"

#include <gtest/gtest.h>

#include <vector>

using tq_test::MakeString;
using tq_test::ToStd;

namespace
{

// Every boundary after the first, from a fresh iterator of the kind.
std::vector<index_t> Boundaries(TQLocaleRef locale, TQBreakIteratorType type, const char *text)
{
    std::vector<index_t> t_boundaries;
    TQLocaleBreakIteratorRef t_iterator = nullptr;
    EXPECT_TRUE(TQLocaleBreakIteratorCreate(locale, type, t_iterator));
    // Without an iterator the result stays empty, so the caller's comparison fails and nothing is
    // called on null.
    if (t_iterator == nullptr)
        return t_boundaries;
    TQStringRef t_text = MakeString(text);
    EXPECT_TRUE(TQLocaleBreakIteratorSetText(t_iterator, t_text));
    // The walk below runs after this release, so the iterator cannot depend on the caller's
    // reference to the text.
    TQValueRelease(t_text);
    // The first call already moves off position 0, which is why 0 never shows up in the result;
    // the end of the text does, as the last entry. A negative position ends the loop.
    for (index_t t_boundary = TQLocaleBreakIteratorNext(t_iterator); t_boundary >= 0; t_boundary = TQLocaleBreakIteratorNext(t_iterator))
        t_boundaries.push_back(t_boundary);
    TQLocaleBreakIteratorRelease(t_iterator);
    return t_boundaries;
}

}  // namespace

TEST(Locale, DefaultLocaleNames)
{
    ASSERT_NE(kTQDefaultLocale, nullptr);
    EXPECT_EQ(ToStd(TQLocaleGetName(kTQDefaultLocale)), "en_US");
    EXPECT_EQ(ToStd(TQLocaleGetLanguage(kTQDefaultLocale)), "en");
    EXPECT_EQ(ToStd(TQLocaleGetCountry(kTQDefaultLocale)), "US");
    // A locale without a script reports a blank text.
    EXPECT_EQ(ToStd(TQLocaleGetScript(kTQDefaultLocale)), "");
    // Compares pointers: both calls must return the same string object. The getters' results are
    // not released anywhere in these tests.
    EXPECT_EQ(TQLocaleGetName(kTQDefaultLocale), TQLocaleGetName(kTQDefaultLocale)) << "cached";
    EXPECT_EQ(TQLocaleGetLineOrientation(kTQDefaultLocale), 2u) << "top to bottom";
    EXPECT_EQ(TQLocaleGetCharacterOrientation(kTQDefaultLocale), 0u) << "left to right";
}

TEST(Locale, CreatedLocalesAndDisplayNames)
{
    TQStringRef t_name = MakeString("sr_Cyrl_RS");
    TQLocaleRef t_serbian = nullptr;
    ASSERT_TRUE(TQLocaleCreateWithName(t_name, t_serbian));
    TQValueRelease(t_name);
    EXPECT_EQ(ToStd(TQLocaleGetName(t_serbian)), "sr_Cyrl_RS");
    EXPECT_EQ(ToStd(TQLocaleGetLanguage(t_serbian)), "sr");
    EXPECT_EQ(ToStd(TQLocaleGetScript(t_serbian)), "Cyrl");
    EXPECT_EQ(ToStd(TQLocaleGetCountry(t_serbian)), "RS");

    TQStringRef t_display = nullptr;
    // The first locale is the one being named, the second sets the language of the answer: Serbian
    // is described in English.
    ASSERT_TRUE(TQLocaleCopyDisplayLanguage(t_serbian, kTQDefaultLocale, t_display));
    EXPECT_EQ(ToStd(t_display), "Serbian");
    // Each copy call hands over a new reference, so the string is released before t_display is
    // reused.
    TQValueRelease(t_display);
    ASSERT_TRUE(TQLocaleCopyDisplayScript(t_serbian, kTQDefaultLocale, t_display));
    EXPECT_EQ(ToStd(t_display), "Cyrillic");
    TQValueRelease(t_display);
    ASSERT_TRUE(TQLocaleCopyDisplayCountry(kTQDefaultLocale, kTQDefaultLocale, t_display));
    EXPECT_EQ(ToStd(t_display), "United States");
    TQValueRelease(t_display);
    ASSERT_TRUE(TQLocaleCopyDisplayName(kTQDefaultLocale, kTQDefaultLocale, t_display));
    EXPECT_EQ(ToStd(t_display), "English (United States)");
    TQValueRelease(t_display);

    // The retain returns its argument and adds a second reference, so two releases follow, and the
    // locale must stay readable between them.
    EXPECT_EQ(TQLocaleRetain(t_serbian), t_serbian);
    TQLocaleRelease(t_serbian);
    EXPECT_EQ(ToStd(TQLocaleGetLanguage(t_serbian)), "sr") << "still held once";
    TQLocaleRelease(t_serbian);

    TQLocaleRef t_arabic = nullptr;
    ASSERT_TRUE(TQLocaleCreateWithLCID(0x0401, t_arabic));
    EXPECT_EQ(ToStd(TQLocaleGetName(t_arabic)), "ar_SA");
    EXPECT_EQ(TQLocaleGetCharacterOrientation(t_arabic), 1u) << "right to left";
    TQLocaleRelease(t_arabic);
}

TEST(Locale, WordAndSentenceBoundaries)
{
    // The apostrophe does not split a word: "cat's" runs from 4 to 9. Spaces and the full stop
    // form pieces of their own, giving 3 to 4, 9 to 10 and 13 to 14.
    EXPECT_EQ(Boundaries(kTQDefaultLocale, kTQBreakIteratorTypeWord, "The cat's hat."),
              (std::vector<index_t>{3, 4, 9, 10, 13, 14}));
    // A sentence takes its trailing space along: "Hi there. " ends at 10 and "How are you? " at
    // 23.
    EXPECT_EQ(Boundaries(kTQDefaultLocale, kTQBreakIteratorTypeSentence, "Hi there. How are you? Fine!"),
              (std::vector<index_t>{10, 23, 28}));
    // A line may break after the space, at 4, not before it, at 3.
    EXPECT_EQ(Boundaries(kTQDefaultLocale, kTQBreakIteratorTypeLine, "one two"), (std::vector<index_t>{4, 7}));
    EXPECT_EQ(Boundaries(kTQDefaultLocale, kTQBreakIteratorTypeCharacter, "ab"), (std::vector<index_t>{1, 2}));
}

TEST(Locale, BreakIteratorPositioning)
{
    TQLocaleBreakIteratorRef t_iterator = nullptr;
    ASSERT_TRUE(TQLocaleBreakIteratorCreate(kTQDefaultLocale, kTQBreakIteratorTypeWord, t_iterator));
    // Word boundaries in this text are 0, 3, 4, 7, 8 and 13; the positions checked below all
    // follow from them.
    TQStringRef t_text = MakeString("one two three");
    ASSERT_TRUE(TQLocaleBreakIteratorSetText(t_iterator, t_text));
    TQValueRelease(t_text);

    EXPECT_EQ(TQLocaleBreakIteratorFirst(t_iterator), 0);
    // Two steps from 0 pass 3 and stop at 4. The call counts from the current position, so it
    // needs the preceding move to the first one.
    EXPECT_EQ(TQLocaleBreakIteratorNextBy(t_iterator, 2), 4);
    // Position 5 lies inside "two", so the neighbours are its end at 7 and its start at 4.
    EXPECT_EQ(TQLocaleBreakIteratorFollowing(t_iterator, 5), 7);
    EXPECT_EQ(TQLocaleBreakIteratorPreceding(t_iterator, 5), 4);
    // Nothing lies before the start or after the end, and both cases answer -1.
    EXPECT_EQ(TQLocaleBreakIteratorPreceding(t_iterator, 0), -1);
    EXPECT_EQ(TQLocaleBreakIteratorFollowing(t_iterator, 13), -1);
    EXPECT_TRUE(TQLocaleBreakIteratorIsBoundary(t_iterator, 8));
    EXPECT_FALSE(TQLocaleBreakIteratorIsBoundary(t_iterator, 9));
    TQLocaleBreakIteratorRelease(t_iterator);
    // Releasing null is accepted.
    TQLocaleBreakIteratorRelease(nullptr);

    // Kinds beyond the five give a wrapper that finds no boundary.
    ASSERT_TRUE(TQLocaleBreakIteratorCreate(kTQDefaultLocale, TQBreakIteratorType(9), t_iterator));
    EXPECT_EQ(TQLocaleBreakIteratorNext(t_iterator), -1);
    TQLocaleBreakIteratorRelease(t_iterator);
}

TEST(Locale, WrappersOfOneKindShareTheIterator)
{
    TQLocaleBreakIteratorRef t_first = nullptr, t_second = nullptr;
    ASSERT_TRUE(TQLocaleBreakIteratorCreate(kTQDefaultLocale, kTQBreakIteratorTypeWord, t_first));
    ASSERT_TRUE(TQLocaleBreakIteratorCreate(kTQDefaultLocale, kTQBreakIteratorTypeWord, t_second));
    TQStringRef t_short = MakeString("ab cd");
    TQStringRef t_long = MakeString("abcdefgh ij");
    // The order of these two calls matters: the text set last is the one both wrappers walk.
    ASSERT_TRUE(TQLocaleBreakIteratorSetText(t_first, t_short));
    ASSERT_TRUE(TQLocaleBreakIteratorSetText(t_second, t_long));
    EXPECT_EQ(TQLocaleBreakIteratorFirst(t_first), 0);
    // "ab cd" is only 5 long, so 8 can only come from the longer text.
    EXPECT_EQ(TQLocaleBreakIteratorNext(t_first), 8) << "the first now walks the second's text";
    TQLocaleBreakIteratorRelease(t_second);
    // In the longer text the next boundary would be 9. The test still holds that string, so -1
    // comes from releasing the wrapper and not from the string being gone.
    EXPECT_EQ(TQLocaleBreakIteratorNext(t_first), -1) << "released text is not read";
    TQLocaleBreakIteratorRelease(t_first);
    TQValueRelease(t_short);
    TQValueRelease(t_long);
}

TEST(Locale, WordAdvanceSkipsSpacesAndPunctuation)
{
    TQStringRef t_text = MakeString("  hello, world");
    TQLocaleBreakIteratorRef t_iterator = nullptr;
    ASSERT_TRUE(TQLocaleBreakIteratorCreate(kTQDefaultLocale, kTQBreakIteratorTypeWord, t_iterator));
    ASSERT_TRUE(TQLocaleBreakIteratorSetText(t_iterator, t_text));
    // Advancing continues from the iterator's current position, so it has to stand at 0 for the
    // first word to be found.
    ASSERT_EQ(TQLocaleBreakIteratorFirst(t_iterator), 0);

    TQRange t_range = TQRangeMake(0, 0);
    ASSERT_TRUE(TQLocaleWordBreakIteratorAdvance(t_text, t_iterator, t_range));
    // Two leading spaces are skipped and "hello" covers 2 to 7. The next call skips the comma and
    // the space, and "world" covers 9 to 14.
    EXPECT_EQ(t_range.start, 2u);
    EXPECT_EQ(t_range.count, 5u);
    ASSERT_TRUE(TQLocaleWordBreakIteratorAdvance(t_text, t_iterator, t_range));
    EXPECT_EQ(t_range.start, 9u);
    EXPECT_EQ(t_range.count, 5u);
    // No word is left after "world", so the call reports false.
    EXPECT_FALSE(TQLocaleWordBreakIteratorAdvance(t_text, t_iterator, t_range));

    TQLocaleBreakIteratorRelease(t_iterator);
    TQValueRelease(t_text);
}

TEST(Locale, FormatUnsignedInBase)
{
    // The value is a magnitude and the sign a separate flag: 5 with the flag set gives "-101" in
    // base 2. The last row is the longest here, a sign and 32 binary digits.
    struct Case
    {
        uint32_t value;
        bool negative;
        uint32_t base;
        const char *text;
    } const kCases[] = {
        {255, false, 16, "FF"}, {0, false, 10, "0"}, {5, true, 2, "-101"},
        {0xFFFFFFFFu, false, 36, "1Z141Z3"}, {0x80000000u, true, 2, "-10000000000000000000000000000000"},
    };
    for (const Case &t_case : kCases)
    {
        TQStringRef t_string = nullptr;
        ASSERT_TRUE(TQStringFormatUnsignedInBase(t_case.value, t_case.negative, t_case.base, t_string));
        EXPECT_EQ(ToStd(t_string), t_case.text);
        EXPECT_TRUE(TQStringIsNative(t_string));
        TQValueRelease(t_string);
    }
}

TEST(Locale, ParseUnsignedInBase)
{
    // The sign is reported apart from the magnitude, and a lone "+" succeeds with 0 while a blank
    // text fails. In base 36 "zz" is 35 * 36 + 35 = 1295; "19" fails in base 8 because 9 is not a
    // digit there.
    struct Case
    {
        const char *text;
        uint32_t base;
        bool success;
        bool negative;
        uint32_t value;
    } const kCases[] = {
        {"-ff", 16, true, true, 255},
        {"19", 8, false, false, 0},
        {"+", 10, true, false, 0},
        {"", 10, false, false, 0},
        {"zz", 36, true, false, 1295},
        {"1_0", 10, false, false, 0},
        {"100000000", 16, true, false, 0},  // wraps
        {"101", 2, true, false, 5},
    };
    for (const Case &t_case : kCases)
    {
        TQStringRef t_string = MakeString(t_case.text);
        bool t_negative = false, t_error = false;
        // Starts at a value that no row expects, so a row expecting 0 cannot pass on an output
        // that was never written.
        uint32_t t_value = 12345;
        EXPECT_EQ(TQStringParseUnsignedInBase(t_string, t_case.base, t_negative, t_value, t_error), t_case.success) << t_case.text;
        EXPECT_EQ(t_error, !t_case.success) << t_case.text;
        // After a failure the outputs are not compared; only the return value and the error flag
        // are fixed by this test.
        if (t_case.success)
        {
            EXPECT_EQ(t_negative, t_case.negative) << t_case.text;
            EXPECT_EQ(t_value, t_case.value) << t_case.text;
        }
        TQValueRelease(t_string);
    }
}
