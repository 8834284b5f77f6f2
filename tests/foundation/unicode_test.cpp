/*
 * Exercises the Unicode layer against fixed expectations: property lookups, code page tables,
 * normalization, case mapping, collation, UTF-8 transcoding and the filter chains behind
 * comparison and hashing. Most tests walk a local table of cases and report the row or code point
 * that failed. Helpers in the anonymous namespaces turn the raw calling convention (pointer,
 * count, allocated result) into std::u16string or vector values, and they release whatever the
 * call handed over. Tests that call the layer directly must do that release themselves, with
 * TQMemoryDeallocate for buffers and the matching destroy call or delete for collators and chains.
 */
#include "foundation/memory.h"
#include "foundation/unicode-filter.h"
#include "foundation/unicode.h"

#include "foundation/locale.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <cmath>
#include <cstring>

#include <string>
#include <vector>

namespace
{

// Drains a filter chain into a vector, so that a test can compare the whole sequence of code
// points at once. An empty vector is returned when no chain was built, after the failure has been
// recorded.
std::vector<codepoint_t> Stream(const std::u16string &text, TQStringCompareOption option)
{
    std::vector<codepoint_t> t_points;
    TQUnicodeFilter *t_chain = TQUnicodeCreateFilterChain(text.data(), uindex_t(text.size()), kTQUnicodeTextKindUTF16, option, false);
    EXPECT_NE(t_chain, nullptr);
    // The check above must be the non-fatal kind, because gtest's ASSERT macros cannot be used in
    // a function that returns a value. This explicit return is what prevents the null dereference.
    if (t_chain == nullptr)
        return t_points;
    // current() is read before advance(), and hasData() guards both, so an empty text yields no
    // elements.
    while (t_chain->hasData())
    {
        t_points.push_back(t_chain->current());
        t_chain->advance();
    }
    // The one delete covers the filters linked behind this one too;
    // DestroyingAnyMemberDestroysTheChain pins that rule.
    delete t_chain;
    return t_points;
}

}  // namespace

namespace
{

using Mapper = bool (*)(const unichar_t *, uindex_t, unichar_t *&, uindex_t &);
using LocaleMapper = bool (*)(TQLocaleRef, const unichar_t *, uindex_t, unichar_t *&, uindex_t &);

// Runs a mapper that needs no locale and copies its result out. The mapper allocates the buffer
// and the caller owns it, so it is freed here once the copy exists.
std::u16string Apply(Mapper mapper, const std::u16string &text)
{
    unichar_t *t_chars = nullptr;
    uindex_t t_count = 0;
    EXPECT_TRUE(mapper(text.data(), uindex_t(text.size()), t_chars, t_count));
    // A null buffer becomes a visible marker text, so the comparison in the calling test fails as
    // well instead of reading through null.
    if (t_chars == nullptr)
        return u"<failed>";
    // Reading index t_count is valid because the buffer holds one unit more than the count
    // reports. The terminator is not part of the count.
    EXPECT_EQ(t_chars[t_count], 0) << "results are terminated";
    std::u16string t_result(t_chars, t_count);
    TQMemoryDeallocate(t_chars);
    return t_result;
}

// The caller receives a reference that it must give up with TQLocaleRelease.
TQLocaleRef MakeLocale(const char *name)
{
    TQLocaleRef t_locale = nullptr;
    EXPECT_TRUE(TQLocaleCreateWithName(TQSTR(name), t_locale));
    return t_locale;
}

// Locale-aware overload; the type of the mapper argument selects between the two. The locale can
// be released before the result is read, since the mapped text is a separate allocation.
std::u16string Apply(LocaleMapper mapper, const char *locale_name, const std::u16string &text)
{
    TQLocaleRef t_locale = MakeLocale(locale_name);
    unichar_t *t_chars = nullptr;
    uindex_t t_count = 0;
    EXPECT_TRUE(mapper(t_locale, text.data(), uindex_t(text.size()), t_chars, t_count));
    TQLocaleRelease(t_locale);
    if (t_chars == nullptr)
        return u"<failed>";
    std::u16string t_result(t_chars, t_count);
    TQMemoryDeallocate(t_chars);
    return t_result;
}

// Returns the collation order of left against right as the tests expect it: -1, 0 or 1. The locale
// lives just for the one call.
int32_t Collate(const char *locale_name, uint32_t flags, const std::u16string &left, const std::u16string &right)
{
    TQLocaleRef t_locale = MakeLocale(locale_name);
    int32_t t_result = TQUnicodeCollate(t_locale, flags, left.data(), uindex_t(left.size()), right.data(), uindex_t(right.size()));
    TQLocaleRelease(t_locale);
    return t_result;
}

}  // namespace

TEST(Unicode, PropertyIndexReachesTheMappedIcuProperty)
{
    EXPECT_TRUE(TQUnicodeHasBinaryProperty('a', kTQUnicodePropertyAlphabetic));
    EXPECT_FALSE(TQUnicodeHasBinaryProperty('1', kTQUnicodePropertyAlphabetic));
    // Stands at the upper edge of the binary range, while the next line uses a property outside
    // it, which must answer false and not fail.
    EXPECT_TRUE(TQUnicodeHasBinaryProperty('A', kTQUnicodePropertyLastBinary)) << "changes when NFKC-casefolded";
    EXPECT_FALSE(TQUnicodeHasBinaryProperty('a', kTQUnicodePropertyBidiClass)) << "not a binary index";

    // The indexes are written as plain numbers and cast below, so the table pins the numeric value
    // of each property as well as the result. Renumbering the enumeration would break these rows.
    struct Case
    {
        codepoint_t codepoint;
        uint32_t index;
        int32_t value;
        const char *value_name;
    } const kCases[] = {
        {'A', 57, 0, "Left_To_Right"},             // bidi class L
        {0x05D0, 57, 1, "Right_To_Left"},          // Hebrew alef
        {0x0301, 59, 230, nullptr},                // combining class
        {'a', 62, 2, "Lowercase_Letter"},          // general category
        {'(', 65, 20, "Open_Punctuation"},         // line break OP
        {0x0E01, 67, 38, "Thai"},                  // script
        {'\r', 75, 2, "CR"},                       // grapheme cluster break
        {'(', 78, 1, "Open"},                      // bidi paired bracket type
    };
    for (const Case &t_case : kCases)
    {
        TQUnicodeProperty t_property = TQUnicodeProperty(t_case.index);
        EXPECT_EQ(TQUnicodeGetIntegerProperty(t_case.codepoint, t_property), t_case.value) << t_case.index;
        // The combining class row has no name to compare, so a null name skips this half of the
        // check.
        if (t_case.value_name != nullptr)
        {
            EXPECT_STREQ(TQUnicodeGetPropertyValueName(t_property, t_case.value), t_case.value_name) << t_case.index;
        }
    }
    // The mask form is one bit shifted by the category number: lowercase letter is 2 in the table
    // above, so the expected mask is 1 << 2 = 4.
    EXPECT_EQ(TQUnicodeGetIntegerProperty('a', kTQUnicodePropertyGeneralCategoryMask), int32_t(U_MASK(U_LOWERCASE_LETTER)));
}

TEST(Unicode, NumericValueOnlyForItsIndex)
{
    EXPECT_EQ(TQUnicodeGetNumericValue('5', kTQUnicodePropertyNumericValue), 5.0);
    EXPECT_EQ(TQUnicodeGetNumericValue(0x00BD, kTQUnicodePropertyNumericValue), 0.5);
    // NaN marks a property that has no numeric value. It compares unequal to everything, itself
    // included, so it has to be detected with isnan.
    EXPECT_TRUE(std::isnan(TQUnicodeGetNumericValue('5', kTQUnicodePropertyGeneralCategoryMask)));
}

TEST(Unicode, MapCodepoint)
{
    // A mapping yields exactly one code point. Sharp s (0xDF) therefore folds to itself here,
    // although its full folding is two letters. Properties that do not map to a code point, such
    // as age or alphabetic, give kTQUnicodeNoCodepoint instead of the input.
    struct Case
    {
        codepoint_t codepoint;
        TQUnicodeProperty property;
        codepoint_t mapped;
    } const kCases[] = {
        {'(', kTQUnicodePropertyBidiMirroringGlyph, ')'},
        {'A', kTQUnicodePropertySimpleCaseFolding, 'a'},
        {0xDF, kTQUnicodePropertySimpleCaseFolding, 0xDF},
        {0xB5, kTQUnicodePropertySimpleCaseFolding, 0x3BC},
        {'Q', kTQUnicodePropertySimpleLowercaseMapping, 'q'},
        {0x01C6, kTQUnicodePropertySimpleTitlecaseMapping, 0x01C5},
        {'a', kTQUnicodePropertySimpleUppercaseMapping, 'A'},
        {'[', kTQUnicodePropertyBidiPairedBracket, ']'},
        {0x10428, kTQUnicodePropertySimpleUppercaseMapping, 0x10400},
        {'a', kTQUnicodePropertyAge, kTQUnicodeNoCodepoint},
        {'a', kTQUnicodePropertyAlphabetic, kTQUnicodeNoCodepoint},
    };
    for (const Case &t_case : kCases)
        EXPECT_EQ(TQUnicodeMapCodepoint(t_case.codepoint, t_case.property), t_case.mapped) << std::hex << t_case.codepoint;
}

TEST(Unicode, StringProperties)
{
    // These are the full mappings, which may be longer than one code point: 0xDF folds to "ss" and
    // U+0130 lowercases to i plus a combining dot. A null text means that the lookup has no string
    // for that property, and the titlecase mapping is among those.
    struct Case
    {
        codepoint_t codepoint;
        TQUnicodeProperty property;
        const char16_t *text;
    } const kCases[] = {
        {0xDF, kTQUnicodePropertyCaseFolding, u"ss"},
        {0xDF, kTQUnicodePropertyUppercaseMapping, u"SS"},
        {0x0130, kTQUnicodePropertyLowercaseMapping, u"i\u0307"},
        {'A', kTQUnicodePropertyName, u"LATIN CAPITAL LETTER A"},
        {0x1F600, kTQUnicodePropertyName, u"GRINNING FACE"},
        {'A', kTQUnicodePropertyAge, nullptr},
        {'A', kTQUnicodePropertyTitlecaseMapping, nullptr},
    };
    for (const Case &t_case : kCases)
    {
        const unichar_t *t_text = TQUnicodeGetStringProperty(t_case.codepoint, t_case.property);
        if (t_case.text == nullptr)
            EXPECT_EQ(t_text, nullptr);
        else
        {
            // Must be fatal: the next line builds a string from the pointer, reading up to its
            // terminator, and that is undefined for null.
            ASSERT_NE(t_text, nullptr) << std::hex << t_case.codepoint;
            EXPECT_EQ(std::u16string(t_text), std::u16string(t_case.text));
        }
    }
}

TEST(Unicode, PropertyOfCharsGivesOneElementPerUnit)
{
    // Four code points but five UTF-16 units, since U+10428 takes a surrogate pair. Output arrays
    // are sized by units, and both halves of a pair receive the value of the whole code point.
    const std::u16string t_text = u"a1\U00010428 ";
    const uindex_t t_count = uindex_t(t_text.size());

    uint8_t t_alpha[5];
    ASSERT_TRUE(TQUnicodeGetPropertyOfChars(t_text.data(), t_count, kTQUnicodePropertyAlphabetic, kTQUnicodePropertyElementBool, t_alpha));
    EXPECT_EQ(std::vector<uint8_t>(t_alpha, t_alpha + 5), (std::vector<uint8_t>{1, 0, 1, 1, 0}));

    uint16_t t_category[5];
    ASSERT_TRUE(TQUnicodeGetPropertyOfChars(t_text.data(), t_count, kTQUnicodePropertyGeneralCategory, kTQUnicodePropertyElementUInt16, t_category));
    // Categories by unit: lowercase letter 2, decimal digit 9, then 2 twice for the two halves of
    // U+10428, and space separator 12.
    EXPECT_EQ(std::vector<uint16_t>(t_category, t_category + 5), (std::vector<uint16_t>{2, 9, 2, 2, 12}));

    double t_numeric[5];
    ASSERT_TRUE(TQUnicodeGetPropertyOfChars(t_text.data(), t_count, kTQUnicodePropertyNumericValue, kTQUnicodePropertyElementDouble, t_numeric));
    EXPECT_EQ(t_numeric[1], 1.0);
    // Asking for a floating-point element of a property other than the numeric value succeeds and
    // fills in NaN. It is not treated as an error.
    float t_not_numeric[5];
    ASSERT_TRUE(TQUnicodeGetPropertyOfChars(t_text.data(), t_count, kTQUnicodePropertyScript, kTQUnicodePropertyElementFloat, t_not_numeric));
    EXPECT_TRUE(std::isnan(t_not_numeric[0]));

    codepoint_t t_upper[5];
    ASSERT_TRUE(TQUnicodeGetPropertyOfChars(t_text.data(), t_count, kTQUnicodePropertySimpleUppercaseMapping, kTQUnicodePropertyElementCodepoint, t_upper));
    // An element can hold a full code point, so 0x10400 is stored whole in both positions and not
    // split back into surrogates.
    EXPECT_EQ(std::vector<codepoint_t>(t_upper, t_upper + 5), (std::vector<codepoint_t>{'A', '1', 0x10400, 0x10400, ' '}));

    // Adlam's block number is beyond 255: the byte kind refuses it.
    const std::u16string t_adlam = u"\U0001E900";
    uint8_t t_block[2];
    EXPECT_FALSE(TQUnicodeGetPropertyOfChars(t_adlam.data(), 2, kTQUnicodePropertyBlock, kTQUnicodePropertyElementUInt8, t_block));
    uint16_t t_wide_block[2];
    ASSERT_TRUE(TQUnicodeGetPropertyOfChars(t_adlam.data(), 2, kTQUnicodePropertyBlock, kTQUnicodePropertyElementUInt16, t_wide_block));
    // The block number itself is not pinned, just that it fits 16 bits and that both surrogate
    // positions agree.
    EXPECT_EQ(t_wide_block[0], t_wide_block[1]);
}

TEST(Unicode, Predicates)
{
    using Predicate = bool (*)(codepoint_t);
    // Each predicate gets one member and one near miss. One half (U+00BD) is numeric but no digit,
    // '+' is a symbol and not punctuation, 'A' is uppercase but not titlecase, and a space is
    // printable but not graphic.
    struct Case
    {
        const char *name;
        Predicate predicate;
        codepoint_t yes, no;
    } const kCases[] = {
        {"alphabetic", TQUnicodeIsAlphabetic, 0x05D0, '1'},
        {"lowercase", TQUnicodeIsLowercase, 0xDF, 'A'},
        {"uppercase", TQUnicodeIsUppercase, 0x0410, 'a'},
        {"titlecase", TQUnicodeIsTitlecase, 0x01C5, 'A'},
        {"whitespace", TQUnicodeIsWhitespace, 0x3000, 'x'},
        {"punctuation", TQUnicodeIsPunctuation, 0x00BF, '+'},
        {"digit", TQUnicodeIsDigit, 0x0663, 0x00BD},
        {"hex digit", TQUnicodeIsHexDigit, 'f', 'g'},
        {"alphanumeric", TQUnicodeIsAlphanumeric, '7', '-'},
        {"blank", TQUnicodeIsBlank, '\t', '\n'},
        {"control", TQUnicodeIsControl, 0x7F, ' '},
        {"graphic", TQUnicodeIsGraphic, '!', ' '},
        {"printable", TQUnicodeIsPrintable, ' ', '\n'},
        {"identifier start", TQUnicodeIsIdentifierStart, 'x', '1'},
        {"identifier continue", TQUnicodeIsIdentifierContinue, '1', '-'},
    };
    for (const Case &t_case : kCases)
    {
        EXPECT_TRUE(t_case.predicate(t_case.yes)) << t_case.name;
        EXPECT_FALSE(t_case.predicate(t_case.no)) << t_case.name;
    }
}

TEST(Unicode, OwnTables)
{
    // Combining marks: the first and last ranges and their neighbours.
    struct Mark
    {
        codepoint_t codepoint;
        bool mark;
    } const kMarks[] = {
        {0x02FF, false}, {0x0300, true}, {0x034F, true}, {0x0350, true}, {0x0301, true}, {0x05B0, true},
        {'a', false}, {0x1D241, false}, {0x1D242, true}, {0x1D245, true}, {0x1D246, false}, {0x10FFFF, false},
    };
    for (const Mark &t_case : kMarks)
        EXPECT_EQ(TQUnicodeIsCombiningMark(t_case.codepoint), t_case.mark) << std::hex << t_case.codepoint;

    // Checks both sides of a range edge: U+0E01 and U+FFE4 are in, their neighbours U+0E00 and
    // U+FFE5 are out. The ideograph at U+20000 is out as well, so the answer does not extend to
    // that supplementary plane.
    struct Anywhere
    {
        codepoint_t codepoint;
        bool anywhere;
    } const kAnywhere[] = {
        {0x0E00, false}, {0x0E01, true}, {0x0E81, true}, {0x4E00, true}, {0x3042, true}, {0xAC00, true},
        {0xFFE4, true}, {0xFFE5, false}, {'a', false}, {0x20000, false},
    };
    for (const Anywhere &t_case : kAnywhere)
        EXPECT_EQ(TQUnicodeIsBreakAnywhere(t_case.codepoint), t_case.anywhere) << std::hex << t_case.codepoint;

    // The straight double quote has no direction of its own, yet it is classed with the opening
    // brackets. Code points without an entry, U+10000 included, must come back as None.
    struct LineBreak
    {
        codepoint_t codepoint;
        TQUnicodeLineBreakClass restriction;
    } const kLineBreaks[] = {
        {')', kTQUnicodeLineBreakClassNoBreakBefore}, {']', kTQUnicodeLineBreakClassNoBreakBefore},
        {'}', kTQUnicodeLineBreakClassNoBreakBefore}, {'!', kTQUnicodeLineBreakClassNoBreakBefore},
        {'?', kTQUnicodeLineBreakClassNoBreakBefore}, {'(', kTQUnicodeLineBreakClassNoBreakAfter},
        {'[', kTQUnicodeLineBreakClassNoBreakAfter}, {'{', kTQUnicodeLineBreakClassNoBreakAfter},
        {'"', kTQUnicodeLineBreakClassNoBreakAfter}, {0x00A0, kTQUnicodeLineBreakClassNoBreakAround},
        {0x2060, kTQUnicodeLineBreakClassNoBreakAround}, {'a', kTQUnicodeLineBreakClassNone},
        {' ', kTQUnicodeLineBreakClassNone}, {0x10000, kTQUnicodeLineBreakClassNone},
    };
    for (const LineBreak &t_case : kLineBreaks)
        EXPECT_EQ(TQUnicodeGetLineBreakClass(t_case.codepoint), t_case.restriction) << std::hex << t_case.codepoint;
}

TEST(Unicode, CodePageTables)
{
    EXPECT_EQ(TQUnicodeWindows1252ToUnicode(0x80), 0x20AC);
    EXPECT_EQ(TQUnicodeWindows1252ToUnicode(0x9F), 0x0178);
    // These five bytes have no character assigned in Windows-1252. They map to the code point of
    // the same value, so a conversion through the table keeps them.
    for (uint8_t t_undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(TQUnicodeWindows1252ToUnicode(t_undefined), t_undefined);
    EXPECT_EQ(TQUnicodeMacRomanToUnicode(0x80), 0x00C4);
    EXPECT_EQ(TQUnicodeMacRomanToUnicode(0xF0), 0xF8FF);
    EXPECT_EQ(TQUnicodeMacRomanToUnicode(0xFF), 0x02C7);
    EXPECT_EQ(TQUnicodeMacRomanToUnicode('A'), 'A');

    char_t t_native;
    ASSERT_TRUE(TQUnicodeComposeToNative('S', 0x030C, t_native));
    EXPECT_EQ(t_native, 0x8A);
    ASSERT_TRUE(TQUnicodeComposeToNative('Y', 0x0308, t_native));
    EXPECT_EQ(t_native, 0x9F);
    // The native composer refuses e with acute, though the Windows-1252 composer below accepts the
    // same pair and gives 0xE9. The two are not interchangeable.
    EXPECT_FALSE(TQUnicodeComposeToNative('e', 0x0301, t_native));

    uint8_t t_byte;
    ASSERT_TRUE(TQUnicodeWindows1252FromCodepoint(0x2122, t_byte));
    EXPECT_EQ(t_byte, 0x99);
    // U+00E9 does exist in Windows-1252, at the byte equal to its own value, and is still refused.
    // A false result here does not prove that the page lacks the character, so callers have to
    // deal with such code points separately.
    EXPECT_FALSE(TQUnicodeWindows1252FromCodepoint(0x00E9, t_byte));
    ASSERT_TRUE(TQUnicodeMacRomanFromCodepoint(0xF8FF, t_byte));
    EXPECT_EQ(t_byte, 0xF0);
    // Here the character really is absent: byte 0xD0 in Mac Roman is a dash, not U+00D0. Passing
    // the value through unchanged would produce the wrong character.
    EXPECT_FALSE(TQUnicodeMacRomanFromCodepoint(0x00D0, t_byte));
    ASSERT_TRUE(TQUnicodeComposeToWindows1252('e', 0x0301, t_byte));
    EXPECT_EQ(t_byte, 0xE9);
    ASSERT_TRUE(TQUnicodeComposeToWindows1252('z', 0x030C, t_byte));
    EXPECT_EQ(t_byte, 0x9E);
    ASSERT_TRUE(TQUnicodeComposeToMacRoman('e', 0x0301, t_byte));
    EXPECT_EQ(t_byte, 0x8E);
    EXPECT_FALSE(TQUnicodeComposeToMacRoman('Y', 0x0301, t_byte));
}

TEST(Unicode, GraphemeClusterBoundary)
{
    // The decision rests on two adjacent code points with no earlier context. That is why any two
    // regional indicators join, without counting how many came before, and why a joiner followed
    // by an emoji still counts as a boundary.
    struct Case
    {
        codepoint_t before, after;
        bool boundary;
    } const kCases[] = {
        {'e', 0x0301, false},    // extend
        {'\r', '\n', true},      // controls always break, CR LF included
        {'a', 'b', true},
        {'a', '\n', true},
        {0x1100, 0x1161, false}, // Hangul L V
        {0xAC00, 0x11A8, false}, // LV T
        {0x11A8, 0x1161, true},  // T V
        {0x1F1E6, 0x1F1E8, false},
        {0x0915, 0x093F, false}, // spacing mark
        {0x200D, 0x1F469, true}, // no joiner rule
    };
    for (const Case &t_case : kCases)
        EXPECT_EQ(TQUnicodeIsGraphemeClusterBoundary(t_case.before, t_case.after), t_case.boundary)
            << std::hex << t_case.before << " " << t_case.after;
}

TEST(Unicode, NormalizationForms)
{
    // The last row shows reordering: U+1E9B splits into U+017F and U+0307, and the dot below
    // (U+0323, lower combining class) then moves in front of U+0307. The compatibility forms also
    // turn U+017F into s, which lets NFKC compose everything into U+1E69.
    struct Case
    {
        std::u16string text, nfc, nfd, nfkc, nfkd;
    } const kCases[] = {
        {u"e\u0301", u"\u00E9", u"e\u0301", u"\u00E9", u"e\u0301"},
        {u"\u00E9", u"\u00E9", u"e\u0301", u"\u00E9", u"e\u0301"},
        {u"abc", u"abc", u"abc", u"abc", u"abc"},
        {u"", u"", u"", u"", u""},
        {u"\uFB01", u"\uFB01", u"\uFB01", u"fi", u"fi"},
        {u"\u1100\u1161", u"\uAC00", u"\u1100\u1161", u"\uAC00", u"\u1100\u1161"},
        {u"\u1E9B\u0323", u"\u1E9B\u0323", u"\u017F\u0323\u0307", u"\u1E69", u"s\u0323\u0307"},
    };
    for (const Case &t_case : kCases)
    {
        const unichar_t *t_chars = t_case.text.data();
        const uindex_t t_count = uindex_t(t_case.text.size());
        EXPECT_EQ(Apply(TQUnicodeNormalizeToNFC, t_case.text), t_case.nfc);
        EXPECT_EQ(Apply(TQUnicodeNormalizeToNFD, t_case.text), t_case.nfd);
        EXPECT_EQ(Apply(TQUnicodeNormalizeToNFKC, t_case.text), t_case.nfkc);
        EXPECT_EQ(Apply(TQUnicodeNormalizeToNFKD, t_case.text), t_case.nfkd);
        // The expected answer is derived, not listed: a text is in a form exactly when converting
        // it changes nothing. For e plus U+0301 that gives false for NFC and true for NFD. The
        // empty text is normalized in all four forms.
        EXPECT_EQ(TQUnicodeIsNormalizedNFC(t_chars, t_count), t_case.text == t_case.nfc);
        EXPECT_EQ(TQUnicodeIsNormalizedNFD(t_chars, t_count), t_case.text == t_case.nfd);
        EXPECT_EQ(TQUnicodeIsNormalizedNFKC(t_chars, t_count), t_case.text == t_case.nfkc);
        EXPECT_EQ(TQUnicodeIsNormalizedNFKD(t_chars, t_count), t_case.text == t_case.nfkd);
    }
}

TEST(Unicode, CaseMappingFollowsTheLocale)
{
    struct Case
    {
        LocaleMapper mapper;
        const char *locale;
        std::u16string text, result;
    } const kCases[] = {
        {TQUnicodeUppercase, "en_US", u"i", u"I"},
        {TQUnicodeUppercase, "tr", u"i", u"\u0130"},
        {TQUnicodeLowercase, "en_US", u"I", u"i"},
        {TQUnicodeLowercase, "tr", u"I", u"\u0131"},
        {TQUnicodeLowercase, "en_US", u"\u0130", u"i\u0307"},
        {TQUnicodeUppercase, "de", u"Stra\u00DFe", u"STRASSE"},
        {TQUnicodeLowercase, "en_US", u"\u039F\u03A3", u"\u03BF\u03C2"},  // final sigma
        {TQUnicodeTitlecase, "en_US", u"hello wORLD", u"Hello World"},
        {TQUnicodeTitlecase, "nl", u"ijssel", u"IJssel"},
        {TQUnicodeUppercase, "en_US", u"", u""},
    };
    for (const Case &t_case : kCases)
        EXPECT_EQ(Apply(t_case.mapper, t_case.locale, t_case.text), t_case.result) << t_case.locale << " case " << (&t_case - kCases);
}

// Folding maps one code point to one code point and takes no locale. U+0130 becomes a bare i here,
// while TQUnicodeLowercase gives i plus a combining dot for the same input.
TEST(Unicode, FoldIsSimpleLowercasing)
{
    EXPECT_EQ(Apply(TQUnicodeFold, u"ABC\u00C9"), u"abc\u00E9");
    EXPECT_EQ(Apply(TQUnicodeFold, u"\u00DF"), u"\u00DF") << "no expansion, unlike full folding";
    EXPECT_EQ(Apply(TQUnicodeFold, u"\u0130"), u"i") << "simple mapping of dotted capital I";
    EXPECT_EQ(Apply(TQUnicodeFold, u"\U00010400x"), u"\U00010428x");
    EXPECT_EQ(Apply(TQUnicodeFold, std::u16string{0xD800, u'A'}), (std::u16string{0xD800, u'a'})) << "lone surrogates pass through";
    EXPECT_EQ(Apply(TQUnicodeFold, u"\u03A3"), u"\u03C3");
}

TEST(Unicode, CollationStrengthsAndAttributes)
{
    // Strength decides which differences count: accents are ignored at primary, case up to
    // secondary. Without the numeric flag item10 sorts before item9, since '1' is less than '9';
    // with it 10 is compared with 9 and the order flips. Shifted makes the hyphen ignorable, so
    // a-b equals ab.
    struct Case
    {
        uint32_t flags;
        std::u16string left, right;
        int32_t order;
    } const kCases[] = {
        {kTQUnicodeCollateStrengthPrimary, u"a", u"A", 0},
        {kTQUnicodeCollateStrengthPrimary, u"e", u"\u00E9", 0},
        {kTQUnicodeCollateStrengthSecondary, u"e", u"\u00E9", -1},
        {kTQUnicodeCollateStrengthSecondary, u"a", u"A", 0},
        {kTQUnicodeCollateStrengthTertiary, u"a", u"A", -1},
        {kTQUnicodeCollateStrengthTertiary, u"b", u"A", 1},
        {kTQUnicodeCollateStrengthIdentical, u"\u00E9", u"e\u0301", 0},
        {0, u"item10", u"item9", -1},
        {kTQUnicodeCollateNumeric, u"item10", u"item9", 1},
        {kTQUnicodeCollateStrengthTertiary, u"a-b", u"ab", -1},
        {kTQUnicodeCollateStrengthTertiary | kTQUnicodeCollateShifted, u"a-b", u"ab", 0},
    };
    for (const Case &t_case : kCases)
        EXPECT_EQ(Collate("en_US", t_case.flags, t_case.left, t_case.right), t_case.order) << "case " << (&t_case - kCases);

    // Swedish sorts a-ring after z; English does not.
    EXPECT_EQ(Collate("sv", kTQUnicodeCollateStrengthTertiary, u"\u00E5", u"z"), 1);
    // English treats a-ring as an accented a, so it lands before z.
    EXPECT_EQ(Collate("en_US", kTQUnicodeCollateStrengthTertiary, u"\u00E5", u"z"), -1);
}

TEST(Unicode, SortKeysOrderLikeTheCollator)
{
    TQUnicodeCollatorRef t_collator = nullptr;
    ASSERT_TRUE(TQUnicodeCreateCollator(kTQDefaultLocale, kTQUnicodeCollateNumeric, t_collator));
    // The texts are listed in ascending order under numeric collation: 2 before 10, and lowercase
    // before uppercase when nothing else differs. The loop below can therefore compare neighbours
    // and expect -1 each time.
    const std::u16string kTexts[] = {u"file2", u"file10", u"File10"};
    uint8_t *t_keys[3];
    uindex_t t_lengths[3];
    for (int i = 0; i < 3; i++)
        ASSERT_TRUE(TQUnicodeCreateSortKeyWithCollator(t_collator, kTexts[i].data(), uindex_t(kTexts[i].size()), t_keys[i], t_lengths[i]));
    for (int i = 0; i < 2; i++)
    {
        // A plain strcmp is enough because ICU sort keys contain no zero byte before the final
        // one. Byte order of two keys must agree with the collator that made them.
        int t_bytes = std::strcmp(reinterpret_cast<char *>(t_keys[i]), reinterpret_cast<char *>(t_keys[i + 1]));
        int32_t t_order = TQUnicodeCollateWithCollator(t_collator, kTexts[i].data(), uindex_t(kTexts[i].size()), kTexts[i + 1].data(), uindex_t(kTexts[i + 1].size()));
        EXPECT_EQ(t_bytes < 0, t_order < 0) << i;
        EXPECT_EQ(t_order, -1) << i;
    }
    // Keys are separate allocations owned by the caller, not by the collator.
    for (uint8_t *t_key : t_keys)
        TQMemoryDeallocate(t_key);
    TQUnicodeDestroyCollator(t_collator);
    // Destroying a null collator must be harmless.
    TQUnicodeDestroyCollator(nullptr);

    uint8_t *t_key;
    uindex_t t_length;
    // A null locale is accepted for a one-off key. The reported length includes the terminating
    // zero, hence the index t_length - 1 below.
    ASSERT_TRUE(TQUnicodeCreateSortKey(nullptr, 0, u"x", 1, t_key, t_length));
    EXPECT_EQ(t_key[t_length - 1], 0) << "ICU keys end with a zero byte";
    TQMemoryDeallocate(t_key);
}

TEST(Unicode, CollateFlagsForOptions)
{
    // The literals pin the exact bit patterns. Normalization adds 16 to the exact flags (15 + 16 =
    // 31), but caseless normalized is 2 + 16 = 18 and not 3 + 16, so the options cannot be derived
    // by combining one another.
    EXPECT_EQ(TQUnicodeCollateFlagsForOption(kTQStringCompareExact), 15u);
    EXPECT_EQ(TQUnicodeCollateFlagsForOption(kTQStringCompareNormalized), 31u);
    EXPECT_EQ(TQUnicodeCollateFlagsForOption(kTQStringCompareCaseless), 3u);
    EXPECT_EQ(TQUnicodeCollateFlagsForOption(kTQStringCompareCaselessNormalized), 18u);
}

TEST(Unicode, UTF8Transcoding)
{
    // Unpaired surrogates are encoded as three bytes each and not rejected. In the last row the
    // halves stand in the wrong order, so they form no pair and give six bytes instead of four.
    struct ToUTF8
    {
        std::u16string text;
        std::vector<uint8_t> bytes;
    } const kEncodes[] = {
        {u"A\u00E9\u20AC", {0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC}},
        {u"\U0001F600", {0xF0, 0x9F, 0x98, 0x80}},
        {u"\xD800", {0xED, 0xA0, 0x80}},
        {u"\xDC00\xD800", {0xED, 0xB0, 0x80, 0xED, 0xA0, 0x80}},
    };
    for (const ToUTF8 &t_case : kEncodes)
    {
        uindex_t t_count = uindex_t(t_case.text.size());
        // A null destination with capacity 0 asks for the required size. The real call must then
        // report the same number.
        ASSERT_EQ(TQUnicodeConvertUTF16ToUTF8(t_case.text.data(), t_count, nullptr, 0), t_case.bytes.size());
        std::vector<uint8_t> t_bytes(t_case.bytes.size());
        EXPECT_EQ(TQUnicodeConvertUTF16ToUTF8(t_case.text.data(), t_count, t_bytes.data(), uindex_t(t_bytes.size())), t_case.bytes.size());
        EXPECT_EQ(t_bytes, t_case.bytes);
    }
    // A sequence that does not fit is not begun.
    uint8_t t_small[3];
    // A takes one byte and the euro sign needs three, which makes four against a capacity of
    // three. Writing stops after the A and the count is 1, with no partial sequence left behind.
    EXPECT_EQ(TQUnicodeConvertUTF16ToUTF8(u"A\u20AC", 2, t_small, 3), 1u);

    // Malformed bytes are dropped without a replacement character, and decoding resumes at the
    // next usable byte: E2 41 82 42 loses E2 and 82 and keeps AB. E0 9F BF would be 0x7FF, which
    // fits two bytes, so it is overlong. Surrogates written by the encoder above are dropped here,
    // so such text does not survive a round trip.
    struct ToUTF16
    {
        std::vector<uint8_t> bytes;
        std::u16string text;
    } const kDecodes[] = {
        {{0x41, 0xFF, 0x42}, u"AB"},
        {{0xC3, 0xA9, 0xE2, 0x82, 0xAC}, u"\u00E9\u20AC"},
        {{0xF0, 0x9F, 0x98, 0x80}, u"\U0001F600"},
        {{0x41, 0xC0, 0x81, 0x42}, u"AB"},   // overlong forms are malformed
        {{0xC1, 0xBF}, u""},
        {{0xE0, 0x80, 0xAF}, u""},
        {{0xE0, 0x9F, 0xBF}, u""},
        {{0xF0, 0x8F, 0xBF, 0xBF}, u""},
        {{0xC2, 0x80}, u"\u0080"},          // the least of each length
        {{0xE0, 0xA0, 0x80}, u"\u0800"},
        {{0xF0, 0x90, 0x80, 0x80}, u"\U00010000"},
        {{0xED, 0xA0, 0x80}, u""},            // surrogate values are malformed
        {{0xED, 0xBF, 0xBF, 0x41}, u"A"},
        {{0xED, 0x9F, 0xBF}, u"\uD7FF"},
        {{0xEE, 0x80, 0x80}, u"\uE000"},
        {{0xF4, 0x8F, 0xBF, 0xBF}, u"\U0010FFFF"},
        {{0xF4, 0x90, 0x80, 0x80}, u""},      // beyond the code space
        {{0xE2, 0x82}, u""},                 // cut short: both bytes dropped
        {{0xE2, 0x41, 0x82, 0x42}, u"AB"},
    };
    for (const ToUTF16 &t_case : kDecodes)
    {
        uindex_t t_count = uindex_t(t_case.bytes.size());
        ASSERT_EQ(TQUnicodeConvertUTF8ToUTF16(t_case.bytes.data(), t_count, nullptr, 0), t_case.text.size());
        // The spare unit keeps the buffer non-empty for rows that decode to nothing, and it leaves
        // room for a surplus unit to show up in the count.
        std::u16string t_text(t_case.text.size() + 1, u'\0');
        uindex_t t_units = TQUnicodeConvertUTF8ToUTF16(t_case.bytes.data(), t_count, t_text.data(), uindex_t(t_text.size()));
        EXPECT_EQ(t_text.substr(0, t_units), t_case.text);
    }
    unichar_t t_one[1];
    const uint8_t kPair[] = {0xF0, 0x9F, 0x98, 0x80};
    // U+1F600 becomes two surrogates. With room for one, nothing is written, so no lone half can
    // appear at the end of a full buffer.
    EXPECT_EQ(TQUnicodeConvertUTF8ToUTF16(kPair, 4, t_one, 1), 0u) << "a pair needs two units";
}

TEST(UnicodeFilter, ChainsYieldFilteredCodePoints)
{
    // Each option selects the filters between source and reader. Normalized streams are composed,
    // so e plus U+0301 arrives as 0xE9, while a mark with no base before it passes through
    // unchanged. Caseless uses the one-to-one fold and leaves 0xDF alone. A lone surrogate comes
    // out as its own value.
    struct Case
    {
        std::u16string text;
        TQStringCompareOption option;
        std::vector<codepoint_t> stream;
    } const kCases[] = {
        {u"aB", kTQStringCompareExact, {'a', 'B'}},
        {u"aB", kTQStringCompareCaseless, {'a', 'b'}},
        {u"\U00010000x", kTQStringCompareExact, {0x10000, 'x'}},
        {u"\U00010000x", kTQStringCompareCaselessNormalized, {0x10000, 'x'}},
        {u"\xD800x", kTQStringCompareExact, {0xD800, 'x'}},
        {u"Ae\u0301 E\u0301", kTQStringCompareNormalized, {'A', 0xE9, ' ', 0xC9}},
        {u"Ae\u0301 E\u0301", kTQStringCompareCaselessNormalized, {'a', 0xE9, ' ', 0xE9}},
        {u"\u0301e", kTQStringCompareNormalized, {0x0301, 'e'}},
        {u"Stra\u00DFe", kTQStringCompareCaseless, {'s', 't', 'r', 'a', 0xDF, 'e'}},
    };
    for (const Case &t_case : kCases)
        EXPECT_EQ(Stream(t_case.text, t_case.option), t_case.stream) << "case " << (&t_case - kCases);
}

TEST(UnicodeFilter, LongCombiningRunsAreSplitIntoSegments)
{
    // More marks than one segment holds: nothing is lost.
    std::u16string t_text = u"a" + std::u16string(600, u'\u0308');
    std::vector<codepoint_t> t_stream = Stream(t_text, kTQStringCompareNormalized);
    // The input has 1 + 600 = 601 units. The a absorbs the first mark and becomes U+00E4, and the
    // other 599 marks follow it, which makes 600 code points.
    EXPECT_EQ(t_stream.size(), t_text.size() - 1) << "a + U+0308 composes to one code point";
    EXPECT_EQ(t_stream.front(), 0xE4u);
}

TEST(UnicodeFilter, NativeSourceAndCompare)
{
    const char_t kNative[] = {'A', 0xC9};
    // Starts at 1, so a comparison that reports success without storing a result would fail the
    // check for 0.
    int32_t t_result = 1;
    // The two sides differ in encoding, case and composition. Both filter down to a, U+00E9, which
    // makes them equal although their lengths are 2 and 3.
    ASSERT_TRUE(TQUnicodeCompare(kNative, 2, kTQUnicodeTextKindNative, u"ae\u0301", 3, kTQUnicodeTextKindUTF16,
                                 kTQStringCompareCaselessNormalized, t_result));
    EXPECT_EQ(t_result, 0);
    ASSERT_TRUE(TQUnicodeCompare(u"abc", 3, kTQUnicodeTextKindUTF16, u"abd", 3, kTQUnicodeTextKindUTF16, kTQStringCompareExact, t_result));
    // The first differing code points decide, and the result is their difference. Callers should
    // look at the sign and not expect just -1, 0 or 1.
    EXPECT_EQ(t_result, 'c' - 'd');
    ASSERT_TRUE(TQUnicodeCompare(u"ab", 2, kTQUnicodeTextKindUTF16, u"abc", 3, kTQUnicodeTextKindUTF16, kTQStringCompareExact, t_result));
    // When one text is a prefix of the other, the shorter one sorts first.
    EXPECT_EQ(t_result, -1);

    uint32_t t_native_hash, t_unicode_hash;
    ASSERT_TRUE(TQUnicodeHash(kNative, 2, kTQUnicodeTextKindNative, kTQStringCompareCaseless, t_native_hash));
    ASSERT_TRUE(TQUnicodeHash(u"a\u00E9", 2, kTQUnicodeTextKindUTF16, kTQStringCompareExact, t_unicode_hash));
    // The hash is taken over the filtered code points and not the stored bytes. Folding 'A', 0xC9
    // gives the same sequence as the exact UTF-16 text, so the hashes match across encodings.
    EXPECT_EQ(t_native_hash, t_unicode_hash);
}

TEST(UnicodeFilter, DestroyingAnyMemberDestroysTheChain)
{
    // Built by hand so that the middle of the chain is what gets deleted;
    // the sanitizer build reports anything left behind.
    TQUnicodeFilter *t_source = new TQUnicodeFilterSourceUTF16(u"ab", 2, false);
    TQUnicodeFilter *t_fold = new TQUnicodeFilterFold();
    TQUnicodeFilter *t_normalize = new TQUnicodeFilterNormalize(false);
    // Data flows from the object to the argument: the fold filter reads from the source, and the
    // normalizer reads from the fold filter.
    ASSERT_TRUE(t_source->attach(t_fold));
    ASSERT_TRUE(t_fold->attach(t_normalize));
    EXPECT_FALSE(t_fold->attach(t_source)) << "a source takes no source";
    // Takes the source and the normalizer with it, so neither pointer may be used or deleted after
    // this. The refused attach above must leave the links intact for that to work.
    delete t_fold;
}
