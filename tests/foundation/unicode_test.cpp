#include "foundation/memory.h"
#include "foundation/unicode-filter.h"
#include "foundation/unicode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

std::vector<codepoint_t> Stream(const std::u16string &text, TQStringCompareOption option)
{
    std::vector<codepoint_t> t_points;
    TQUnicodeFilter *t_chain = TQUnicodeCreateFilterChain(text.data(), uindex_t(text.size()), kTQUnicodeTextKindUTF16, option, false);
    EXPECT_NE(t_chain, nullptr);
    if (t_chain == nullptr)
        return t_points;
    while (t_chain->hasData())
    {
        t_points.push_back(t_chain->current());
        t_chain->advance();
    }
    delete t_chain;
    return t_points;
}

}  // namespace

TEST(Unicode, GraphemeClusterBoundary)
{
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

TEST(Unicode, NormalizeToNFC)
{
    struct Case
    {
        std::u16string text, nfc;
    } const kCases[] = {
        {u"e\u0301", u"\u00E9"},
        {u"abc", u"abc"},
        {u"", u""},
        {u"\u1100\u1161", u"\uAC00"},
        {u"\uFB2C", u"\u05E9\u05BC\u05C1"},
    };
    for (const Case &t_case : kCases)
    {
        unichar_t *t_result;
        uindex_t t_count;
        ASSERT_TRUE(TQUnicodeNormalizeToNFC(t_case.text.data(), uindex_t(t_case.text.size()), t_result, t_count));
        EXPECT_EQ(std::u16string(t_result, t_count), t_case.nfc);
        TQMemoryDeallocate(t_result);
        EXPECT_EQ(TQUnicodeIsNormalizedNFC(t_case.text.data(), uindex_t(t_case.text.size())), t_case.text == t_case.nfc);
    }
}

TEST(Unicode, CaseFoldingIsSimple)
{
    EXPECT_EQ(TQUnicodeMapCodepoint('A', kTQUnicodePropertySimpleCaseFolding), codepoint_t('a'));
    EXPECT_EQ(TQUnicodeMapCodepoint(0xDF, kTQUnicodePropertySimpleCaseFolding), 0xDFu);
    EXPECT_EQ(TQUnicodeMapCodepoint(0xB5, kTQUnicodePropertySimpleCaseFolding), 0x3BCu);
    EXPECT_EQ(TQUnicodeMapCodepoint('a', kTQUnicodePropertySimpleUppercaseMapping), codepoint_t('A'));
    EXPECT_EQ(TQUnicodeMapCodepoint('a', TQUnicodeProperty(87)), kTQUnicodeNoCodepoint);
}

TEST(UnicodeFilter, ChainsYieldFilteredCodePoints)
{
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
    EXPECT_EQ(t_stream.size(), t_text.size() - 1) << "a + U+0308 composes to one code point";
    EXPECT_EQ(t_stream.front(), 0xE4u);
}

TEST(UnicodeFilter, NativeSourceAndCompare)
{
    const char_t kNative[] = {'A', 0xC9};
    int32_t t_result = 1;
    ASSERT_TRUE(TQUnicodeCompare(kNative, 2, kTQUnicodeTextKindNative, u"ae\u0301", 3, kTQUnicodeTextKindUTF16,
                                 kTQStringCompareCaselessNormalized, t_result));
    EXPECT_EQ(t_result, 0);
    ASSERT_TRUE(TQUnicodeCompare(u"abc", 3, kTQUnicodeTextKindUTF16, u"abd", 3, kTQUnicodeTextKindUTF16, kTQStringCompareExact, t_result));
    EXPECT_EQ(t_result, 'c' - 'd');
    ASSERT_TRUE(TQUnicodeCompare(u"ab", 2, kTQUnicodeTextKindUTF16, u"abc", 3, kTQUnicodeTextKindUTF16, kTQStringCompareExact, t_result));
    EXPECT_EQ(t_result, -1);

    uint32_t t_native_hash, t_unicode_hash;
    ASSERT_TRUE(TQUnicodeHash(kNative, 2, kTQUnicodeTextKindNative, kTQStringCompareCaseless, t_native_hash));
    ASSERT_TRUE(TQUnicodeHash(u"a\u00E9", 2, kTQUnicodeTextKindUTF16, kTQStringCompareExact, t_unicode_hash));
    EXPECT_EQ(t_native_hash, t_unicode_hash);
}

TEST(UnicodeFilter, DestroyingAnyMemberDestroysTheChain)
{
    // Built by hand so that the middle of the chain is what gets deleted;
    // the sanitizer build reports anything left behind.
    TQUnicodeFilter *t_source = new TQUnicodeFilterSourceUTF16(u"ab", 2, false);
    TQUnicodeFilter *t_fold = new TQUnicodeFilterFold();
    TQUnicodeFilter *t_normalize = new TQUnicodeFilterNormalize(false);
    ASSERT_TRUE(t_source->attach(t_fold));
    ASSERT_TRUE(t_fold->attach(t_normalize));
    EXPECT_FALSE(t_fold->attach(t_source)) << "a source takes no source";
    delete t_fold;
}
