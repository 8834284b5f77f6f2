/*
 * Tests the splitting of UTF-16 text into runs that do or do not fit a single-byte set, and the
 * conversion of bytes to UTF-16. A split reports how many units it used and how many bytes it
 * made, so a caller walks a text by advancing by the first number. Conversion handles sets 0 and 1
 * itself and passes others to a replaceable platform converter, which is global state that the
 * tests must put back.
 */
#include "foundation/rtf-charset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace
{

struct SplitCase
{
    const char *label;
    std::u16string text;
    uindex_t used;
    std::string bytes;  // made; empty for an unrepresentable run
};

TEST(RTFCharset, SplitNativeRun)
{
    const SplitCase kCases[] = {
        {"empty", u"", 0, ""},
        {"letters", u"abc", 3, "abc"},
        {"latin-1 above ascii", u"\u00E9\u00FF!", 3, "\xE9\xFF!"},
        {"wide character first", u"\u0100abc", 1, ""},
        {"run of wide characters", u"\u4E00\u4E01a", 2, ""},
        {"native run ends at a wide character", u"ab\u4E00c", 2, "ab"},
        {"letter with two marks is one cluster", u"a\u0301\u0302b", 3, ""},
        {"marked letter ends a native run", u"xa\u0301\u0302", 1, "x"},
        {"pair outside the composition table", u"e\u0301", 2, ""},
        {"composed pair", u"S\u030Cb", 3, "\x8A" "b"},
        {"composed pair after letters", u"aZ\u030C", 3, "a\x8E"},
        {"surrogate pair is one cluster", u"\U0001F600a", 2, ""},
        {"mark on a supplementary character", u"\U0001F600\u0301a", 3, ""},
        {"lone high surrogate", u"\xD800" "a", 1, ""},
        {"high surrogate at the end", u"a\xD800", 1, "a"},
        {"modifier letter is no mark", u"a\u02B0", 1, "a"},
    };
    for (const SplitCase &t_case : kCases)
    {
        std::string t_native(t_case.text.size() + 1, '\x7F');
        // Starting at 99 shows that both results are written even for empty text, where 0 is
        // expected.
        uindex_t t_used = 99, t_made = 99;
        TQTextSplitNativeRun(t_case.text.data(), uindex_t(t_case.text.size()),
                             reinterpret_cast<char_t *>(t_native.data()), t_used, t_made);
        EXPECT_EQ(t_used, t_case.used) << t_case.label;
        EXPECT_EQ(std::string(t_native.data(), t_made), t_case.bytes) << t_case.label;
    }
}

TEST(RTFCharset, SplitWalksATextRunByRun)
{
    std::u16string t_text = u"\u0100abc";
    char_t t_native[8];
    uindex_t t_used = 0, t_made = 0;
    TQTextSplitNativeRun(t_text.data(), uindex_t(t_text.size()), t_native, t_used, t_made);
    EXPECT_EQ(t_used, 1u);
    EXPECT_EQ(t_made, 0u);
    // The second call starts where the first one stopped: one wide character was used, so three
    // letters remain.
    TQTextSplitNativeRun(t_text.data() + t_used, uindex_t(t_text.size()) - t_used, t_native, t_used, t_made);
    EXPECT_EQ(t_used, 3u);
    EXPECT_EQ(t_made, 3u);
}

TEST(RTFCharset, ByteSetsConvertInTheFoundation)
{
    const uint8_t kSource[5] = {'a', 0x80, 0xE9, 0xFF, 0x00};
    unichar_t t_output[8];
    uindex_t t_needed = 99;

    // Set 0 yields no output for these five bytes, so a capacity of 0 is enough.
    EXPECT_TRUE(TQTextConvertToUTF16(0, kSource, 5, t_output, 0, t_needed));
    EXPECT_EQ(t_needed, 0u);

    std::fill(std::begin(t_output), std::end(t_output), u'#');
    // Capacity and needed size are in bytes. Five source bytes become five two-byte units, so 10
    // are needed and 9 is one short.
    EXPECT_FALSE(TQTextConvertToUTF16(1, kSource, 5, t_output, 9, t_needed));
    EXPECT_EQ(t_needed, 10u);
    EXPECT_EQ(t_output[0], u'#') << "nothing is written when the output is too small";

    EXPECT_TRUE(TQTextConvertToUTF16(1, kSource, 5, t_output, 10, t_needed));
    EXPECT_EQ(t_needed, 10u);
    // The explicit length of 5 keeps the final zero unit in the comparison. Each byte becomes the
    // unit of the same value, 0x80 included.
    EXPECT_EQ(std::u16string(t_output, 5), std::u16string(u"a\u0080\u00E9\u00FF\0", 5));
    EXPECT_EQ(t_output[5], u'#');
}

// Sets above 1 belong to the platform: without its conversion they do not
// convert; with it, they reach it unchanged.
uint32_t s_seen_charset = 0;
// Stands in for the platform: notes the set it was given and writes one '?' per source byte,
// reporting the size in bytes. It reads capacity without a check, so the pointer must not be null.
bool RecordingConverter(uint32_t charset, const void *, uindex_t source_length, void *r_output,
                        const uindex_t *capacity, uindex_t &r_written)
{
    s_seen_charset = charset;
    if (*capacity < 2 * source_length)
        return false;
    std::fill_n(static_cast<unichar_t *>(r_output), source_length, u'?');
    r_written = 2 * source_length;
    return true;
}

TEST(RTFCharset, OtherSetsGoToThePlatformConverter)
{
    const uint8_t kSource[3] = {'a', 'b', 'c'};
    unichar_t t_output[3];
    uindex_t t_needed = 0;

    TQTextSetPlatformConverter(nullptr);
    EXPECT_FALSE(TQTextConvertToUTF16(0x10000 + 1252, kSource, 3, t_output, sizeof(t_output), t_needed));
    // Without a converter the call fails but still reports a size, here four bytes for each of the
    // 3 source bytes. An empty source needs no converter and succeeds.
    EXPECT_EQ(t_needed, 12u);
    EXPECT_TRUE(TQTextConvertToUTF16(0x10000 + 1252, kSource, 0, t_output, sizeof(t_output), t_needed));
    EXPECT_EQ(t_needed, 0u);

    TQTextSetPlatformConverter(RecordingConverter);
    ASSERT_TRUE(TQTextConvertToUTF16(1024, kSource, 3, t_output, sizeof(t_output), t_needed));
    EXPECT_EQ(s_seen_charset, 1024u);
    EXPECT_EQ(std::u16string(t_output, 3), u"???");
    // The converter outlives the test unless it is cleared, and would then answer calls made by
    // other tests.
    TQTextSetPlatformConverter(nullptr);
}

}  // namespace
