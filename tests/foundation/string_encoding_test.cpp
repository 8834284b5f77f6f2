// Strings from and to bytes in each encoding, the system character set,
// nativising and the normalised copies.
#include "foundation/string-encoding.h"
#include "foundation/string-private.h"
#include "tests/foundation/test-support.h"

#include <cstdlib>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <spawn.h>
#include <sys/wait.h>

// POSIX leaves this declaration to the program. RunSysCharsetChild walks the list to build the
// environment of the process it starts.
extern char **environ;
#endif

namespace
{

using Bytes = std::vector<uint8_t>;
using tq_test::MakeText;
using tq_test::MakeUnicodeStorage;
using tq_test::TextOf;

// Each build converts one of the two 8-bit sets, its native set, and refuses
// the other.
constexpr TQStringEncoding kOtherEightBitSet = kTQStringEncodingNative == kTQStringEncodingISO8859_1
                                                   ? kTQStringEncodingWindows1252
                                                   : kTQStringEncodingISO8859_1;

// Copies the range, so the result outlives the source buffer. A count of zero gives an empty
// vector, which lets the tests compare an empty conversion without looking at its pointer.
Bytes BytesOf(const void *bytes, size_t count)
{
    const uint8_t *t_bytes = static_cast<const uint8_t *>(bytes);
    return Bytes(t_bytes, t_bytes + count);
}

Bytes HostUTF16(const std::u16string &text)
{
    return BytesOf(text.data(), text.size() * sizeof(char16_t));
}

// Same idea for four-byte values: on a little-endian machine U+1F600 becomes 00 F6 01 00.
Bytes HostUTF32(const std::u32string &text)
{
    return BytesOf(text.data(), text.size() * sizeof(char32_t));
}

class StringEncodingTest : public tq_test::NoPendingErrorTest
{
};

// ---- Reading bytes ----

struct DecodeCase
{
    // Printed with each failed check, as all rows share the same lines of code.
    const char *what;
    TQStringEncoding encoding;
    Bytes bytes;
    // Expected UTF-16 units, not code points, so a row can state a lone surrogate.
    std::u16string text;
    bool native;  // expected storage
};

TEST_F(StringEncodingTest, CreateWithBytesDecodesEachEncoding)
{
    // Values above 0xFFFF become a pair: 0x1F600 - 0x10000 = 0xF600, whose top bits 0x3D give
    // 0xD83D and whose low ten bits 0x200 give 0xDE00. The same sum for 0x110000 leaves 0x100000,
    // so the lead comes out as 0xD800 + 0x400 = 0xDC00 and the trail as 0xDC00. Incomplete units
    // at the end are dropped: seven bytes of UTF-32 hold one value and three ignored bytes.
    const DecodeCase kCases[] = {
        {"ascii keeps high bytes", kTQStringEncodingASCII, {0x63, 0x61, 0x66, 0xE9}, u"caf\u00E9", true},
        {"the native set by its code", kTQStringEncodingNative, {0x41, 0xE9, 0xFF}, u"A\u00E9\u00FF", true},
        {"native code", kTQStringEncodingNative, {0xA9}, u"\u00A9", true},
        {"utf-8 ascii", kTQStringEncodingUTF8, {0x61, 0x62}, u"ab", true},
        {"utf-8 latin-1 is native", kTQStringEncodingUTF8, {0xC3, 0xA9}, u"\u00E9", true},
        {"utf-8 bmp", kTQStringEncodingUTF8, {0xCE, 0xA3, 0xE2, 0x82, 0xAC}, u"\u03A3\u20AC", false},
        {"utf-8 supplementary", kTQStringEncodingUTF8, {0xF0, 0x9F, 0x98, 0x80}, u"\U0001F600", false},
        {"utf-8 byte order mark is kept", kTQStringEncodingUTF8, {0xEF, 0xBB, 0xBF, 0x41}, u"\uFEFFA", false},
        {"utf-16le odd byte ignored", kTQStringEncodingUTF16LE, {0x41, 0x00, 0x42}, u"A", true},
        {"utf-16le pair", kTQStringEncodingUTF16LE, {0x3D, 0xD8, 0x00, 0xDE}, u"\U0001F600", false},
        {"utf-16be", kTQStringEncodingUTF16BE, {0x00, 0x41, 0x03, 0xA3}, u"A\u03A3", false},
        {"utf-16be byte order mark is kept", kTQStringEncodingUTF16BE, {0xFE, 0xFF, 0x00, 0x41}, u"\uFEFFA", false},
        {"utf-16le one byte", kTQStringEncodingUTF16LE, {0x41}, u"", true},
        {"utf-32le", kTQStringEncodingUTF32LE, {0xE9, 0x00, 0x00, 0x00, 0x00, 0xF6, 0x01, 0x00}, u"\u00E9\U0001F600", false},
        {"utf-32be", kTQStringEncodingUTF32BE, {0x00, 0x01, 0xF6, 0x00}, u"\U0001F600", false},
        {"utf-32be trailing bytes ignored", kTQStringEncodingUTF32BE, {0x00, 0x00, 0x00, 0x41, 0x00, 0x00, 0x42}, u"A", true},
        // Not validated: a surrogate value passes, beyond 0x10FFFF the pair formula still applies.
        {"utf-32be surrogate value", kTQStringEncodingUTF32BE, {0x00, 0x00, 0xDC, 0x00}, u"\xDC00", false},
        {"utf-32be above the last code point", kTQStringEncodingUTF32BE, {0x00, 0x11, 0x00, 0x00}, u"\xDC00\xDC00", false},
        {"utf-16 host order", kTQStringEncodingUTF16, HostUTF16(u"x\u03A3"), u"x\u03A3", false},
        {"utf-32 host order", kTQStringEncodingUTF32, HostUTF32(U"x\U0001F600"), u"x\U0001F600", false},
    };
    for (const DecodeCase &t_case : kCases)
    {
        TQStringRef t_string = nullptr;
        ASSERT_TRUE(TQStringCreateWithBytes(t_case.bytes.data(), uindex_t(t_case.bytes.size()), t_case.encoding, false, t_string)) << t_case.what;
        EXPECT_EQ(TextOf(t_string), t_case.text) << t_case.what;
        // The same text can be held in either storage, so comparing the text alone would not
        // notice a needlessly wide string.
        EXPECT_EQ(TQStringIsNative(t_string), t_case.native) << t_case.what;
        TQValueRelease(t_string);
    }
}

// Malformed UTF-8: a byte that does not start a well-formed sequence is
// skipped alone and decoding resumes at the next byte; overlong forms and
// surrogate values are taken as their value.
TEST_F(StringEncodingTest, MalformedUTF8SkipsOneByteAtATime)
{
    // Traces: in C3 C3 A9 the first C3 has no continuation and is dropped alone, then C3 A9 gives
    // (3 << 6) | 0x29 = 0xE9. In F0 9F 98 the lead is dropped first, then each continuation as a
    // stray. The overlong C1 81 is (1 << 6) | 1 = 0x41, "A". F4 90 80 80 gives 0x110000, which the
    // pair formula turns into two 0xDC00 units.
    struct Case
    {
        const char *what;
        Bytes bytes;
        std::u16string text;
    } const kCases[] = {
        {"stray continuation", {0x80}, u""},
        {"stray continuations between", {0x61, 0x80, 0xBF, 0x62}, u"ab"},
        {"lead without continuation", {0x61, 0xC3, 0x62}, u"ab"},
        {"three-byte lead cut short", {0x61, 0xE2, 0x82, 0x62}, u"ab"},
        {"truncated at the end", {0x61, 0xF0, 0x9F, 0x98}, u"a"},
        {"five-byte lead", {0xF8, 0x88, 0x80, 0x80, 0x80, 0x41}, u"A"},
        {"0xFF", {0xFF, 0xFE, 0x41}, u"A"},
        {"continuation resumes as its own byte", {0xC3, 0xC3, 0xA9}, u"\u00E9"},
        {"overlong two-byte", {0xC1, 0x81}, u"A"},
        {"overlong three-byte", {0xE0, 0x80, 0xAF}, u"/"},
        {"encoded lone surrogate", {0xED, 0xA0, 0x80}, u"\xD800"},
        {"native text, then wider, then malformed", {0xC3, 0xA9, 0xCE, 0xA3, 0x80, 0xC3, 'x', 0xC3, 0xA9}, u"\u00E9\u03A3x\u00E9"},
        {"four-byte above the last code point", {0xF4, 0x90, 0x80, 0x80}, u"\xDC00\xDC00"},
    };
    for (const Case &t_case : kCases)
    {
        TQStringRef t_string = nullptr;
        // Malformed input does not make the call fail. Even {0x80}, where nothing can be decoded,
        // succeeds with an empty string.
        ASSERT_TRUE(TQStringCreateWithBytes(t_case.bytes.data(), uindex_t(t_case.bytes.size()), kTQStringEncodingUTF8, false, t_string)) << t_case.what;
        EXPECT_EQ(TextOf(t_string), t_case.text) << t_case.what;
        TQValueRelease(t_string);
    }
}

// Creating, converting and encoding must refuse the same codes. A refusal is told by the return
// value alone, with no error left pending.
TEST_F(StringEncodingTest, RefusedEncodingsFailWithoutError)
{
    // 0x41 is plain ASCII, so the refusal must come from the encoding code and not from a
    // character that cannot be converted.
    const uint8_t kByte = 0x41;
    // Kept as plain numbers and cast in the loop, so that enumerators and raw codes can share one
    // list. The first entry depends on the build.
    const uint32_t kRefused[] = {kOtherEightBitSet, kTQStringEncodingMacRoman, 11, 0xFFFFFFFFu};
    TQStringRef t_text = TQSTR("A");
    for (uint32_t t_code : kRefused)
    {
        TQStringEncoding t_encoding = static_cast<TQStringEncoding>(t_code);
        TQStringRef t_string = nullptr;
        EXPECT_FALSE(TQStringCreateWithBytes(&kByte, 1, t_encoding, false, t_string)) << t_code;
        uint8_t *t_bytes = nullptr;
        uindex_t t_count = 0;
        EXPECT_FALSE(TQStringConvertToBytes(t_text, t_encoding, false, t_bytes, t_count)) << t_code;
        TQDataRef t_data = nullptr;
        EXPECT_FALSE(TQStringEncode(t_text, t_encoding, false, t_data)) << t_code;
        // One check covers the three refused calls above, as an error raised by any of them would
        // still be pending here.
        EXPECT_FALSE(TQErrorIsPending()) << t_code;

        // No bytes, no encoding needed.
        ASSERT_TRUE(TQStringCreateWithBytes(nullptr, 0, t_encoding, false, t_string)) << t_code;
        // With a count of zero even a refused code succeeds and gives an empty string, so callers
        // need no special case for empty input.
        EXPECT_TRUE(TQStringIsEmpty(t_string));
        TQValueRelease(t_string);
    }
#if defined(_WIN32)
    // Fixes the choice that kOtherEightBitSet is derived from: with Windows-1252 as the native
    // set, ISO 8859-1 is the one refused.
    EXPECT_EQ(kTQStringEncodingNative, kTQStringEncodingWindows1252);
#else
    // Here the roles are swapped and Windows-1252 is the refused set.
    EXPECT_EQ(kTQStringEncodingNative, kTQStringEncodingISO8859_1);
#endif
}

// The first byte of a Pascal string is its length, so kEmpty holds no characters and kOne holds
// one.
TEST_F(StringEncodingTest, PascalStringsAreRefusedUnlessEmpty)
{
    const uint8_t kEmpty[] = {0};
    const uint8_t kOne[] = {1, 'a'};
    TQStringRef t_string = nullptr;
    ASSERT_TRUE(TQStringCreateWithPascalString(kEmpty, t_string));
    EXPECT_TRUE(TQStringIsEmpty(t_string));
    TQValueRelease(t_string);
    // Nothing is released after this call, because a refusal creates no string.
    EXPECT_FALSE(TQStringCreateWithPascalString(kOne, t_string));
}

// The buffer changes owner on success and stays with the caller on failure. Each half of the test
// frees accordingly.
TEST_F(StringEncodingTest, CreateWithBytesAndReleaseConsumesOnSuccessOnly)
{
    // The same four bytes serve all encodings. As UTF-16LE they are the two units of "ab"; in the
    // byte encodings they are four characters, two of them NUL.
    for (TQStringEncoding t_encoding : {kTQStringEncodingASCII, kTQStringEncodingNative, kTQStringEncodingUTF8, kTQStringEncodingUTF16LE})
    {
        uint8_t *t_bytes;
        // The buffer comes from the library's allocator because the call below takes it over and
        // releases it.
        ASSERT_TRUE(TQMemoryAllocateCopy("a\0b\0", 4, reinterpret_cast<void *&>(t_bytes)));
        TQStringRef t_string = nullptr;
        // From here the buffer belongs to the callee, so the loop never deallocates t_bytes
        // itself.
        ASSERT_TRUE(TQStringCreateWithBytesAndRelease(t_bytes, 4, t_encoding, false, t_string));
        // The length 4 is spelled out because building the string from the literal alone would
        // stop at the first NUL.
        EXPECT_EQ(TextOf(t_string), t_encoding == kTQStringEncodingUTF16LE ? u"ab" : std::u16string(u"a\0b\0", 4));
        TQValueRelease(t_string);
    }

    // Refused: the caller keeps the buffer (the sanitizer build sees a double free otherwise).
    uint8_t *t_bytes;
    ASSERT_TRUE(TQMemoryAllocateCopy("ab", 2, reinterpret_cast<void *&>(t_bytes)));
    TQStringRef t_string = nullptr;
    EXPECT_FALSE(TQStringCreateWithBytesAndRelease(t_bytes, 2, kOtherEightBitSet, false, t_string));
    // Reads the buffer after the refusal to show it is still allocated and unchanged.
    EXPECT_EQ(t_bytes[1], 'b');
    TQMemoryDeallocate(t_bytes);
}

// ---- Writing bytes ----

struct EncodeCase
{
    const char *what;
    std::u16string text;
    TQStringEncoding encoding;
    Bytes bytes;
};

// Characters the target set lacks are replaced, not refused: ASCII and the native set write "?"
// and the call still succeeds.
TEST_F(StringEncodingTest, ConvertToBytesWritesEachEncoding)
{
    // Lone surrogates go out in UTF-8 as ordinary three-byte values, 0xD800 as ED A0 80, matching
    // what the decoder accepts. A trail followed by a lead is not a pair, so "\xDC00\xD800" gives
    // two such sequences and not one four-byte one.
    const EncodeCase kCases[] = {
        {"ascii", u"caf\u00E9\u03A3", kTQStringEncodingASCII, {'c', 'a', 'f', '?', '?'}},
        {"native", u"caf\u00E9\u03A3", kTQStringEncodingNative, {'c', 'a', 'f', 0xE9, '?'}},
        {"utf-8 native text", u"\u00E9a", kTQStringEncodingUTF8, {0xC3, 0xA9, 'a'}},
        {"utf-8 bmp", u"\u03A3\u20AC", kTQStringEncodingUTF8, {0xCE, 0xA3, 0xE2, 0x82, 0xAC}},
        {"utf-8 pair", u"\U0001F600", kTQStringEncodingUTF8, {0xF0, 0x9F, 0x98, 0x80}},
        {"utf-8 lone lead surrogate", u"\xD800", kTQStringEncodingUTF8, {0xED, 0xA0, 0x80}},
        {"utf-8 trail before lead", u"\xDC00\xD800", kTQStringEncodingUTF8, {0xED, 0xB0, 0x80, 0xED, 0xA0, 0x80}},
        {"utf-16be", u"AB", kTQStringEncodingUTF16BE, {0x00, 0x41, 0x00, 0x42}},
        {"utf-16le", u"A\U0001F600", kTQStringEncodingUTF16LE, {0x41, 0x00, 0x3D, 0xD8, 0x00, 0xDE}},
        {"utf-32le", u"\u00E9", kTQStringEncodingUTF32LE, {0xE9, 0x00, 0x00, 0x00}},
        {"utf-32be", u"A\U0001F600", kTQStringEncodingUTF32BE, {0x00, 0x00, 0x00, 0x41, 0x00, 0x01, 0xF6, 0x00}},
        {"utf-16 host", u"\u03A3", kTQStringEncodingUTF16, HostUTF16(u"\u03A3")},
        {"utf-32 host", u"\U0001F600", kTQStringEncodingUTF32, HostUTF32(U"\U0001F600")},
        {"empty", u"", kTQStringEncodingUTF8, {}},
    };
    for (const EncodeCase &t_case : kCases)
    {
        TQStringRef t_string = MakeText(t_case.text);
        uint8_t *t_bytes = nullptr;
        uindex_t t_count = 0;
        ASSERT_TRUE(TQStringConvertToBytes(t_string, t_case.encoding, false, t_bytes, t_count)) << t_case.what;
        EXPECT_EQ(BytesOf(t_bytes, t_count), t_case.bytes) << t_case.what;
        // The caller owns the converted bytes and returns them to the library's allocator.
        TQMemoryDeallocate(t_bytes);
        TQValueRelease(t_string);
    }
}

// Texts in both storages through every lossless encoding and back.
TEST_F(StringEncodingTest, RoundTripsThroughEveryEncoding)
{
    // The first two texts and the empty one fit the native set; the other two need wide storage.
    // All are well formed, as lone surrogates have their own cases elsewhere.
    const std::u16string kTexts[] = {
        u"plain ascii",
        u"Latin-1: \u00E9\u00E0\u00FF\u00A0",
        u"BMP: \u03A3\u20AC\u4E2D\uFFFD",
        u"supplementary: \U0001F600\U00010400",
        u"",
    };
    // ASCII is left out because it turns everything above 0x7F into "?" and could not return the
    // Latin-1 text.
    const TQStringEncoding kEncodings[] = {kTQStringEncodingUTF8, kTQStringEncodingUTF16LE, kTQStringEncodingUTF16BE,
                                           kTQStringEncodingUTF32LE, kTQStringEncodingUTF32BE, kTQStringEncodingUTF16,
                                           kTQStringEncodingUTF32, kTQStringEncodingNative};
    for (const std::u16string &t_text : kTexts)
    {
        for (bool t_unicode_storage : {false, true})
        {
            // MakeUnicodeStorage holds even a text that would fit the native set as UTF-16, so
            // each encoder is run from both representations.
            TQStringRef t_string = t_unicode_storage ? MakeUnicodeStorage(t_text) : MakeText(t_text);
            // Stays true while no unit is above 0xFF. The empty text keeps it true and takes part
            // in the native round trip.
            bool t_has_native_form = true;
            for (char16_t t_unit : t_text)
                t_has_native_form = t_has_native_form && t_unit <= 0xFF;
            for (TQStringEncoding t_encoding : kEncodings)
            {
                // The native set would write "?" for such a text, and the round trip would fail
                // for a reason this test is not about.
                if (t_encoding == kTQStringEncodingNative && !t_has_native_form)
                    continue;
                TQDataRef t_data = nullptr;
                ASSERT_TRUE(TQStringEncode(t_string, t_encoding, false, t_data)) << t_encoding;
                TQStringRef t_back = nullptr;
                // Takes over t_data on success, so there is no release of it in this loop.
                ASSERT_TRUE(TQStringDecodeAndRelease(t_data, t_encoding, false, t_back)) << t_encoding;
                EXPECT_EQ(TextOf(t_back), t_text) << "encoding " << t_encoding;
                TQValueRelease(t_back);
            }
            TQValueRelease(t_string);
        }
    }
}

TEST_F(StringEncodingTest, EncodeAndDecodeWorkOnDataValues)
{
    const uint8_t kUTF8[] = {'a', 0xC3, 0xA9};
    TQDataRef t_data = nullptr;
    ASSERT_TRUE(TQDataCreateWithBytes(kUTF8, 3, t_data));
    TQStringRef t_string = nullptr;
    ASSERT_TRUE(TQStringDecode(t_data, kTQStringEncodingUTF8, false, t_string));
    EXPECT_EQ(TextOf(t_string), u"a\u00E9");
    // A count of one shows that the decoded string keeps no reference to the data value it came
    // from.
    EXPECT_EQ(TQValueGetRetainCount(t_data), 1u);

    // Refused: the data value stays the caller's.
    TQStringRef t_refused = nullptr;
    EXPECT_FALSE(TQStringDecodeAndRelease(t_data, kOtherEightBitSet, false, t_refused));
    // Reads the data value after the refusal; the test still holds its reference and drops it on
    // the next line.
    EXPECT_EQ(TQDataGetLength(t_data), 3u);
    TQValueRelease(t_data);

    TQDataRef t_native = nullptr;
    // The string is consumed here and must not be used or released below.
    ASSERT_TRUE(TQStringEncodeAndRelease(t_string, kTQStringEncodingNative, false, t_native));
    const uint8_t kNative[] = {'a', 0xE9};
    EXPECT_EQ(BytesOf(TQDataGetBytePtr(t_native), TQDataGetLength(t_native)), BytesOf(kNative, 2));
    TQValueRelease(t_native);
}

// UTF-32 output is stricter than UTF-8 output: a lead surrogate followed by anything but a trail
// fails the whole conversion. A lead at the very end and a lone trail still pass through as their
// own values.
TEST_F(StringEncodingTest, UTF32OutputFailsOnHighSurrogateBeforeOtherUnit)
{
    // In "lead before lead" the second and third units form a valid pair, yet the first lead is
    // followed by 0xD800, which is no trail, so the conversion fails.
    struct Case
    {
        const char *what;
        std::u16string text;
        bool succeeds;
        // Not looked at when the conversion is expected to fail.
        std::u32string values;
    } const kCases[] = {
        {"lead before letter", u"\xD800\x0041", false, U""},
        {"lead before lead", u"\xD800\xD800\xDC00", false, U""},
        {"lead at the end", u"\x0041\xD800", true, U"\x41\xD800"},
        {"lone trail", u"\xDC00\x0041", true, U"\xDC00\x41"},
        {"pair", u"a\U0001F600b", true, U"a\U0001F600b"},
        {"native", u"\u00E9t\u00E9", true, U"\u00E9t\u00E9"},
    };
    for (const Case &t_case : kCases)
    {
        TQStringRef t_string = MakeText(t_case.text);
        uint32_t *t_values = nullptr;
        uindex_t t_count = 0;
        ASSERT_EQ(TQStringConvertToUTF32(t_string, t_values, t_count), t_case.succeeds) << t_case.what;
        EXPECT_FALSE(TQErrorIsPending()) << t_case.what;
        if (t_case.succeeds)
        {
            EXPECT_EQ(std::u32string(reinterpret_cast<char32_t *>(t_values), t_count), t_case.values) << t_case.what;
            // The count leaves out the terminator, so the zero sits at index t_count and the
            // buffer holds one value more than the count says.
            EXPECT_EQ(t_values[t_count], 0u) << t_case.what;
            // Freed in this branch because a failed conversion hands over no buffer.
            TQMemoryDeallocate(t_values);
        }
        TQValueRelease(t_string);
    }
}

TEST_F(StringEncodingTest, CBuffersAreTerminatedAndUseQuestionMarks)
{
    // Eight UTF-16 units: "caf", é, a space, U+03A3 and the two halves of U+1F600.
    TQStringRef t_string = MakeText(u"caf\u00E9 \u03A3\U0001F600");

    char *t_cstring = nullptr;
    ASSERT_TRUE(TQStringConvertToCString(t_string, t_cstring));
    // Replacement works per unit, not per character: U+03A3 gives one "?" and the surrogate pair
    // gives two. Nativising differs here and writes a single "?" for a pair.
    EXPECT_STREQ(t_cstring, "caf\xE9 ???");
    TQMemoryDeallocate(t_cstring);

    char_t *t_ascii = nullptr;
    uindex_t t_count = 0;
    ASSERT_TRUE(TQStringConvertToAscii(t_string, t_ascii, t_count));
    // Compares t_count + 1 bytes so that the terminator is checked too: eight characters and a NUL
    // make nine.
    EXPECT_EQ(std::string(reinterpret_cast<char *>(t_ascii), t_count + 1), std::string("caf? ???", 9));
    TQMemoryDeallocate(t_ascii);

    char *t_utf8 = nullptr;
    ASSERT_TRUE(TQStringConvertToUTF8String(t_string, t_utf8));
    EXPECT_STREQ(t_utf8, "caf\xC3\xA9 \xCE\xA3\xF0\x9F\x98\x80");
    TQMemoryDeallocate(t_utf8);

    unichar_t *t_wstring = nullptr;
    ASSERT_TRUE(TQStringConvertToWString(t_string, t_wstring));
    // This constructor reads up to the first zero unit, so the comparison also depends on the
    // terminator.
    EXPECT_EQ(std::u16string(t_wstring), u"caf\u00E9 \u03A3\U0001F600");
    TQMemoryDeallocate(t_wstring);

    // The conversions read the string without changing it.
    EXPECT_FALSE(TQStringIsNative(t_string));
    // The length is still in UTF-16 units; had the string been nativised in place, the pair would
    // have shrunk to one "?".
    EXPECT_EQ(TQStringGetLength(t_string), 8u);
    TQValueRelease(t_string);
}

// ---- Nativising ----

struct NativizeCase
{
    const char *what;
    std::u16string text;
    // Expected bytes in the native set, with "?" where a cluster has no native form.
    std::string native;
};

const NativizeCase kNativizeCases[] = {
    {"all native", u"caf\u00E9", "caf\xE9"},
    {"no native form", u"a\u03A3b", "a?b"},
    {"composes to native", u"e\u0301t\u00E9", "\xE9t\xE9"},
    {"cluster without native form", u"q\u0301!", "?!"},
    {"native letter with two marks", u"e\u0301\u0302", "?"},
    {"supplementary", u"\U0001F600x", "?x"},
    {"lone surrogate", u"\xD800y", "?y"},
    {"CR LF stay two", u"\u03A3\r\n", "?\r\n"},
};

// Asking for the C string converts the string itself, so afterwards its storage, length and text
// are the native ones and the replaced characters are gone.
TEST_F(StringEncodingTest, GetCStringNativizesInPlace)
{
    for (const NativizeCase &t_case : kNativizeCases)
    {
        TQStringRef t_string = MakeUnicodeStorage(t_case.text);
        const char *t_cstring = TQStringGetCString(t_string);
        ASSERT_NE(t_cstring, nullptr) << t_case.what;
        EXPECT_EQ(std::string(t_cstring), t_case.native) << t_case.what;
        EXPECT_TRUE(TQStringIsNative(t_string)) << t_case.what;
        // The result points into the string's own buffer. It is not freed separately and belongs
        // to t_string.
        EXPECT_EQ(t_cstring, reinterpret_cast<const char *>(TQStringGetNativeCharPtr(t_string))) << t_case.what;
        EXPECT_EQ(TQStringGetLength(t_string), t_case.native.size()) << t_case.what;
        TQValueRelease(t_string);
    }
    // A null string gives a null pointer instead of an empty C string.
    EXPECT_EQ(TQStringGetCString(nullptr), nullptr);
}

// Runs the same table as the in-place test, but here the result is a new immutable string and the
// source must keep both its text and its wide storage.
TEST_F(StringEncodingTest, NativeCopyLeavesTheSourceAlone)
{
    for (const NativizeCase &t_case : kNativizeCases)
    {
        // Wide storage is forced so that even the "all native" row needs a real conversion; a
        // native source would be returned as its own copy.
        TQStringRef t_string = MakeUnicodeStorage(t_case.text);
        TQStringRef t_copy = nullptr;
        ASSERT_TRUE(TQStringNativeCopy(t_string, t_copy)) << t_case.what;
        EXPECT_TRUE(TQStringIsNative(t_copy)) << t_case.what;
        EXPECT_FALSE(TQStringIsMutable(t_copy)) << t_case.what;
        EXPECT_EQ(tq_test::ToStd(t_copy), t_case.native) << t_case.what;
        EXPECT_EQ(TextOf(t_string), t_case.text) << t_case.what;
        EXPECT_FALSE(TQStringIsNative(t_string)) << t_case.what;
        TQValueRelease(t_copy);
        TQValueRelease(t_string);
    }

    // A native string is its own copy.
    TQStringRef t_native = tq_test::MakeString("abc");
    TQStringRef t_copy = nullptr;
    ASSERT_TRUE(TQStringNativeCopy(t_native, t_copy));
    EXPECT_EQ(t_copy, t_native);
    // The copy is the same object with a reference of its own, so both names have to be released.
    TQValueRelease(t_copy);
    TQValueRelease(t_native);
}

TEST_F(StringEncodingTest, NativizingKeepsAMutableStringMutable)
{
    TQStringRef t_string = nullptr;
    ASSERT_TRUE(TQStringCreateMutable(0, t_string));
    ASSERT_TRUE(TQStringAppendChars(t_string, reinterpret_cast<const unichar_t *>(u"x\u03A3"), 2));
    // Precondition of the test: U+03A3 must have made the storage wide, or there would be nothing
    // to nativise below.
    ASSERT_FALSE(TQStringIsNative(t_string));

    // Shared with an immutable copy first: that copy must keep its text.
    TQStringRef t_frozen = nullptr;
    // The order matters: the copy is taken while the text is still wide, so that the nativising
    // below could damage it if the two shared a buffer.
    ASSERT_TRUE(TQStringCopy(t_string, t_frozen));
    uindex_t t_length = 0;
    // Nativises t_string in place, as the C string getter does, and reports the length as well.
    const char_t *t_chars = TQStringGetNativeCharPtrAndLength(t_string, t_length);
    ASSERT_NE(t_chars, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(t_chars), t_length), "x?");
    EXPECT_TRUE(TQStringIsMutable(t_string));
    EXPECT_EQ(TextOf(t_frozen), u"x\u03A3");

    // Appending after the conversion shows the string can still be edited, beyond merely reporting
    // that it is mutable.
    ASSERT_TRUE(TQStringAppendNativeChars(t_string, tq_test::NativeChars("yz"), 2));
    EXPECT_EQ(tq_test::ToStd(t_string), "x?yz");
    TQValueRelease(t_frozen);
    TQValueRelease(t_string);
}

// The reverse of the native copy: the text stays the same and the storage becomes UTF-16, without
// touching the source.
TEST_F(StringEncodingTest, UnicodeCopyHasUnicodeStorage)
{
    TQStringRef t_native = tq_test::MakeString("caf\xE9");
    TQStringRef t_copy = nullptr;
    ASSERT_TRUE(TQStringUnicodeCopy(t_native, t_copy));
    EXPECT_FALSE(TQStringIsNative(t_copy));
    EXPECT_FALSE(TQStringIsMutable(t_copy));
    EXPECT_EQ(TextOf(t_copy), u"caf\u00E9");
    EXPECT_TRUE(TQStringIsNative(t_native));

    TQStringRef t_again = nullptr;
    ASSERT_TRUE(TQStringUnicodeCopy(t_copy, t_again));
    // An immutable string already in UTF-16 is returned as itself with one more reference, which
    // is why both names are released.
    EXPECT_EQ(t_again, t_copy);
    TQValueRelease(t_again);
    TQValueRelease(t_copy);
    TQValueRelease(t_native);
}

// ---- Normalised copies ----

TEST_F(StringEncodingTest, NormalizedCopies)
{
    struct Case
    {
        const char *what;
        // The four normalising functions share this signature, so one loop can run them all.
        bool (*copy)(TQStringRef, TQStringRef &);
        std::u16string text;
        std::u16string result;
        bool native;
    } const kCases[] = {
        {"NFC composes to native", TQStringNormalizedCopyNFC, u"e\u0301", u"\u00E9", true},
        {"NFC keeps what has no composition", TQStringNormalizedCopyNFC, u"q\u0301", u"q\u0301", false},
        {"NFKC folds compatibility", TQStringNormalizedCopyNFKC, u"\uFB01\u00E9", u"fi\u00E9", true},
        {"NFD decomposes native text", TQStringNormalizedCopyNFD, u"\u00E9", u"e\u0301", false},
        {"NFKD", TQStringNormalizedCopyNFKD, u"\uFB01\u00C5", u"fiA\u030A", false},
    };
    for (const Case &t_case : kCases)
    {
        TQStringRef t_string = MakeText(t_case.text);
        TQStringRef t_copy = nullptr;
        ASSERT_TRUE(t_case.copy(t_string, t_copy)) << t_case.what;
        EXPECT_EQ(TextOf(t_copy), t_case.result) << t_case.what;
        EXPECT_EQ(TQStringIsNative(t_copy), t_case.native) << t_case.what;
        TQValueRelease(t_copy);
        TQValueRelease(t_string);
    }

    // Native text is its own NFC, and its own NFKC when it has no
    // compatibility character.
    TQStringRef t_plain = tq_test::MakeString("caf\xE9 \xC5");
    TQStringRef t_copy = nullptr;
    ASSERT_TRUE(TQStringNormalizedCopyNFC(t_plain, t_copy));
    EXPECT_EQ(t_copy, t_plain);
    TQValueRelease(t_copy);
    ASSERT_TRUE(TQStringNormalizedCopyNFKC(t_plain, t_copy));
    // é and Å decompose canonically but have no compatibility form, so NFKC has nothing to fold
    // and can return the same object.
    EXPECT_EQ(t_copy, t_plain);
    TQValueRelease(t_copy);
    TQValueRelease(t_plain);
}

// The compatibility decompositions of the Latin-1 characters that have one,
// as the Unicode Character Database gives them, apply to native text as to
// UTF-16 text.
TEST_F(StringEncodingTest, CompatibilityFormsOfNativeText)
{
    struct Case
    {
        const char *native;
        // The two forms differ in the last row alone: é stays composed in NFKC and splits into e
        // and U+0301 in NFKD.
        std::u16string nfkc, nfkd;
    } const kCases[] = {
        {"\xBD", u"1\u20442", u"1\u20442"},
        {"\xBC\xBE", u"1\u20444" u"3\u20444", u"1\u20444" u"3\u20444"},
        {"\xAA\xBA", u"ao", u"ao"},
        {"x\xB2\xB3\xB9", u"x231", u"x231"},
        {"\xB5", u"\u03BC", u"\u03BC"},
        {"a\xA0" "b", u"a b", u"a b"},
        {"\xA8\xAF\xB4\xB8", u" \u0308 \u0304 \u0301 \u0327", u" \u0308 \u0304 \u0301 \u0327"},
        // Characters around them keep their canonical forms.
        {"\xE9\xBD", u"\u00E91\u20442", u"e\u03011\u20442"},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.native);
        TQStringRef t_string = tq_test::MakeString(t_case.native);
        // Without native storage the calls below would go through UTF-16 text and the case would
        // not test what it is meant to.
        ASSERT_TRUE(TQStringIsNative(t_string));
        TQStringRef t_copy = nullptr;
        ASSERT_TRUE(TQStringNormalizedCopyNFKC(t_string, t_copy));
        EXPECT_EQ(TextOf(t_copy), t_case.nfkc);
        EXPECT_TRUE(TQStringIsNative(t_string)) << "the source keeps its storage";
        TQValueRelease(t_copy);
        ASSERT_TRUE(TQStringNormalizedCopyNFKD(t_string, t_copy));
        EXPECT_EQ(TextOf(t_copy), t_case.nfkd);
        TQValueRelease(t_copy);

        // The same text held as UTF-16 gives the same forms.
        TQStringRef t_unicode = tq_test::MakeUnicodeStorage(TextOf(t_string));
        ASSERT_TRUE(TQStringNormalizedCopyNFKC(t_unicode, t_copy));
        EXPECT_EQ(TextOf(t_copy), t_case.nfkc);
        TQValueRelease(t_copy);
        TQValueRelease(t_unicode);
        TQValueRelease(t_string);
    }
}

TEST_F(StringEncodingTest, NormalizeAndConvertComposesFirst)
{
    TQStringRef t_string = MakeText(u"e\u0301\u03A3");
    char_t *t_chars = nullptr;
    uindex_t t_count = 0;
    ASSERT_TRUE(TQStringNormalizeAndConvertToNative(t_string, t_chars, t_count));
    EXPECT_EQ(std::string(reinterpret_cast<char *>(t_chars), t_count), "\xE9?");
    TQMemoryDeallocate(t_chars);

    char *t_cstring = nullptr;
    ASSERT_TRUE(TQStringNormalizeAndConvertToCString(t_string, t_cstring));
    EXPECT_STREQ(t_cstring, "\xE9?");
    TQMemoryDeallocate(t_cstring);
    TQValueRelease(t_string);
}

// ---- The system character set ----

TEST_F(StringEncodingTest, SysStringNullAndEmpty)
{
    TQStringRef t_string = nullptr;
    // A null system string counts as empty input, not as a failure.
    ASSERT_TRUE(TQStringCreateWithSysString(nullptr, t_string));
    EXPECT_TRUE(TQStringIsEmpty(t_string));
    TQValueRelease(t_string);
    ASSERT_TRUE(TQStringCreateWithSysString("", t_string));
    EXPECT_TRUE(TQStringIsEmpty(t_string));
    TQValueRelease(t_string);

    char *t_sys = nullptr;
    // Starts at 1 so that the check below proves the call stored zero.
    uindex_t t_count = 1;
    ASSERT_TRUE(TQStringConvertToSysString(kTQEmptyString, t_sys, t_count));
    EXPECT_EQ(t_count, 0u);
    // Even an empty string yields an allocated, terminated buffer, which the caller has to free.
    EXPECT_EQ(t_sys[0], '\0');
    TQMemoryDeallocate(t_sys);
}

TEST_F(StringEncodingTest, ClosedConvertersFailWithoutError)
{
    // Closes state shared by the whole process, so the test must reopen it before it ends or later
    // conversions through the system set would fail.
    TQStringCloseSysConverters();
    TQStringRef t_string = nullptr;
    // With the converters closed even plain ASCII fails; there is no fallback that copies the
    // bytes.
    EXPECT_FALSE(TQStringCreateWithSysString("abc", t_string));
    char *t_sys = nullptr;
    uindex_t t_count = 0;
    EXPECT_FALSE(TQStringConvertToSysString(TQSTR("abc"), t_sys, t_count));
    EXPECT_FALSE(TQErrorIsPending());
    ASSERT_TRUE(TQStringOpenSysConverters());
    // Converts once more to show that reopening fully restores the service.
    ASSERT_TRUE(TQStringConvertToSysString(TQSTR("abc"), t_sys, t_count));
    EXPECT_STREQ(t_sys, "abc");
    TQMemoryDeallocate(t_sys);
}

#if !defined(_WIN32)
// The system set is read from the environment once per process, so each
// locale is tried in a fresh run of this program that runs the disabled
// test below only.
int RunSysCharsetChild(const char *locale, const char *expected_charset)
{
    // Must match the suite and test name of the disabled test below. A filter that selects nothing
    // normally lets the run exit with 0, which the parent would take for success.
    std::string t_filter = "--gtest_filter=StringEncodingSysChild.DISABLED_ConvertsUnderTheLocale";
    char t_self[] = "/proc/self/exe";
    char t_also[] = "--gtest_also_run_disabled_tests";
    // The argument list needs writable strings and a closing null, hence the local arrays. They
    // live until the spawn call has returned.
    char *t_argv[] = {t_self, t_filter.data(), t_also, nullptr};

    std::vector<std::string> t_env_texts;
    // Inherited locale settings are dropped so that the one added below decides. GTEST_ variables
    // go too, because the test framework reads its flags from them, and sharding or a report path
    // meant for the parent would change the child's run.
    for (char **t_var = environ; *t_var != nullptr; t_var++)
        if (strncmp(*t_var, "LC_", 3) != 0 && strncmp(*t_var, "LANG=", 5) != 0 && strncmp(*t_var, "GTEST_", 6) != 0)
            t_env_texts.push_back(*t_var);
    // LC_ALL overrides the other locale variables.
    t_env_texts.push_back(std::string("LC_ALL=") + locale);
    t_env_texts.push_back(std::string("RUNVANE_EXPECT_CHARSET=") + expected_charset);
    // The pointers are gathered once the text list is complete. Adding another text could move the
    // strings and leave earlier pointers dangling.
    std::vector<char *> t_env;
    for (std::string &t_text : t_env_texts)
        t_env.push_back(t_text.data());
    t_env.push_back(nullptr);

    pid_t t_pid;
    // Returns an error number rather than setting errno; anything but zero means no child was
    // started.
    if (posix_spawn(&t_pid, "/proc/self/exe", nullptr, nullptr, t_argv, t_env.data()) != 0)
        return -1;
    int t_status = 0;
    // A child killed by a signal has no exit status and is reported as -1, which no real status
    // from 0 to 255 can equal.
    if (waitpid(t_pid, &t_status, 0) != t_pid || !WIFEXITED(t_status))
        return -1;
    return WEXITSTATUS(t_status);
}

TEST(StringEncodingSysTest, ConvertsUnderTheCLocale)
{
    // This is the name glibc gives plain ASCII, the character set of its C locale. The child
    // compares it letter for letter.
    EXPECT_EQ(RunSysCharsetChild("C", "ANSI_X3.4-1968"), 0);
}

TEST(StringEncodingSysTest, ConvertsUnderTheUTF8Locale)
{
    // The locale has to exist on the machine; otherwise the child stays with another set and stops
    // at its charset check.
    EXPECT_EQ(RunSysCharsetChild("C.UTF-8", "UTF-8"), 0);
}

#endif

// One text with its expected outcome under each of the two sets the child is run with.
struct SysCase
{
    const char *what;
    std::u16string text;
    const char *utf8;   // the bytes under UTF-8, null when the text is not sent through
    const char *ascii;  // the bytes under ASCII, null when the conversion fails there
};

// The DISABLED_ prefix keeps this out of ordinary runs, as it needs the variable that
// RunSysCharsetChild sets. Its exit status carries the result back to the parent.
TEST(StringEncodingSysChild, DISABLED_ConvertsUnderTheLocale)
{
    const char *t_expected = getenv("RUNVANE_EXPECT_CHARSET");
    ASSERT_NE(t_expected, nullptr);
    // Confirms the locale took effect before anything is converted; the expected bytes below would
    // be meaningless under another set.
    ASSERT_STREQ(TQStringGetSysCharset(), t_expected);
    bool t_utf8 = strcmp(t_expected, "UTF-8") == 0;
    // Clears whatever start-up may have left pending, so that the checks in the loop judge the
    // conversions alone.
    TQErrorReset();

    const SysCase kCases[] = {
        {"ascii", u"plain", "plain", "plain"},
        {"native text", u"caf\u00E9", "caf\xC3\xA9", nullptr},
        {"bmp", u"\u03A3\u20AC", "\xCE\xA3\xE2\x82\xAC", nullptr},
        {"supplementary", u"x\U0001F600", "x\xF0\x9F\x98\x80", nullptr},
    };
    for (const SysCase &t_case : kCases)
    {
        const char *t_bytes = t_utf8 ? t_case.utf8 : t_case.ascii;
        TQStringRef t_string = MakeText(t_case.text);
        char *t_sys = nullptr;
        uindex_t t_count = 0;
        // Kept in a variable instead of asserted, since for some rows failure is the expected
        // outcome.
        bool t_converted = TQStringConvertToSysString(t_string, t_sys, t_count);
        EXPECT_FALSE(TQErrorIsPending()) << t_case.what;
        if (t_bytes == nullptr)
            EXPECT_FALSE(t_converted) << t_case.what;
        else
        {
            ASSERT_TRUE(t_converted) << t_case.what;
            EXPECT_EQ(std::string(t_sys, t_count), t_bytes) << t_case.what;
            // The count leaves out the terminator, which is checked on its own.
            EXPECT_EQ(t_sys[t_count], '\0') << t_case.what;
            TQMemoryDeallocate(t_sys);

            TQStringRef t_back = nullptr;
            // Decodes the expected bytes from the table, as t_sys has already been freed.
            ASSERT_TRUE(TQStringCreateWithSysString(t_bytes, t_back)) << t_case.what;
            EXPECT_EQ(TextOf(t_back), t_case.text) << t_case.what;
            TQValueRelease(t_back);
        }
        TQValueRelease(t_string);
    }

    // Bytes that are no text in the set fail quietly.
    for (const char *t_invalid : {"\xFF", "ab\xC3"})
    {
        TQStringRef t_string = nullptr;
        // Both inputs are invalid under either set: FF never occurs in UTF-8, C3 at the end is a
        // lead without its continuation, and neither byte is ASCII. TQStringCreateWithBytes would
        // skip such bytes in UTF-8 and succeed; the system converter refuses the whole string.
        EXPECT_FALSE(TQStringCreateWithSysString(t_invalid, t_string));
        EXPECT_FALSE(TQErrorIsPending());
    }
}

}  // namespace
