/*
 * Checks the data filters: Base64, gzip members and URL encoding, each in both directions. Small
 * helpers turn byte strings into runtime values, run one filter, copy the result out and release
 * the values, so the tests compare plain strings. Expected gzip output is computed with zlib
 * itself instead of being stored, and zlib's own gzip writer supplies members with header fields
 * that the tested compressor leaves out. Tables of damaged or odd input pin down what is refused
 * and what is skipped.
 */
#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/filter.h"
#include "foundation/string-encoding.h"
#include "test-support.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <functional>
#include <string>

namespace
{

using tq_test::BytesOf;
using tq_test::MakeData;
using tq_test::MakeText;
using tq_test::TextOf;
using tq_test::ToStd;

using Bytes = std::string;

// The length is passed along, so zero bytes inside the text survive. The caller releases the
// result.
TQStringRef MakeNative(const Bytes &text)
{
    TQStringRef t_string = nullptr;
    EXPECT_TRUE(TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(text.data()), uindex_t(text.size()), t_string));
    return t_string;
}

// Bytes that do not compress, the same every run.
Bytes NoiseBytes(size_t count)
{
    Bytes t_bytes(count, '\0');
    uint32_t t_state = 0x12345678u;
    for (char &t_byte : t_bytes)
    {
        // A linear congruential step that relies on unsigned wrap-around at 32 bits. The top byte
        // is used because the low bits of such a generator repeat after a few steps, and a
        // repeating pattern would compress.
        t_state = t_state * 1664525u + 1013904223u;
        t_byte = char(t_state >> 24);
    }
    return t_bytes;
}

uint32_t Crc(const Bytes &bytes)
{
    return uint32_t(crc32(0, reinterpret_cast<const Bytef *>(bytes.data()), uInt(bytes.size())));
}

// Least significant byte first, as the gzip trailer stores its two numbers: 300 is 0x12C and gives
// 2C 01 00 00. Shifting keeps the result independent of the machine's own byte order.
Bytes LittleEndian(uint32_t value)
{
    return Bytes{char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
}

// zlib's own deflate of the whole input, with the header fields set when a
// header is given.
Bytes ZlibDeflate(const Bytes &input, int level, int window_bits, int memory_level, gz_header *header, size_t slack)
{
    // Zeroed allocator fields make zlib use its default allocation functions.
    z_stream t_stream{};
    EXPECT_EQ(deflateInit2(&t_stream, level, Z_DEFLATED, window_bits, memory_level, Z_DEFAULT_STRATEGY), Z_OK);
    if (header != nullptr)
    {
        EXPECT_EQ(deflateSetHeader(&t_stream, header), Z_OK);
    }
    // The bound is asked for after the header is set. The buffer has to hold the whole result,
    // because the single deflate call below must reach the end of the stream; the slack adds room
    // on top of the bound.
    Bytes t_output(deflateBound(&t_stream, uLong(input.size())) + slack, '\0');
    // zlib's input pointer is not const here, but deflate does not write through it.
    t_stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.data()));
    t_stream.avail_in = uInt(input.size());
    t_stream.next_out = reinterpret_cast<Bytef *>(t_output.data());
    t_stream.avail_out = uInt(t_output.size());
    EXPECT_EQ(deflate(&t_stream, Z_FINISH), Z_STREAM_END);
    // Cuts the buffer from its upper bound down to the bytes written.
    t_output.resize(t_stream.total_out);
    deflateEnd(&t_stream);
    return t_output;
}

// The same raw stream zlib makes with the settings the member format uses.
Bytes RawDeflate(const Bytes &input)
{
    // Negative window bits ask zlib for a bare deflate stream with no header or trailer, using the
    // 32 KB window.
    return ZlibDeflate(input, Z_DEFAULT_COMPRESSION, -15, 8, nullptr, 0);
}

// A member written by zlib's own gzip writer, with the optional header fields
// when a header is given.
Bytes ZlibGzip(const Bytes &input, gz_header *header)
{
    // 31 is 15 window bits plus 16, which selects the gzip wrapper. Level and memory setting
    // differ from RawDeflate, so reading these members back does not depend on the compressor's
    // own settings.
    return ZlibDeflate(input, Z_BEST_COMPRESSION, 31, 9, header, 256);
}

// Returns an empty string when no member was made. That cannot pass for a result, since even the
// member of empty input has 20 bytes.
Bytes Compress(const Bytes &input)
{
    TQDataRef t_input = MakeData(input);
    TQDataRef t_member = nullptr;
    EXPECT_TRUE(TQFiltersCompress(t_input, t_member));
    TQValueRelease(t_input);
    if (t_member == nullptr)
        return Bytes();
    Bytes t_bytes = BytesOf(t_member);
    TQValueRelease(t_member);
    return t_bytes;
}

// True and the bytes when the member decompresses; false with nothing handed
// out otherwise.
bool Decompress(const Bytes &member, Bytes &r_output)
{
    TQDataRef t_input = MakeData(member);
    TQDataRef t_output = nullptr;
    // r_output is written only on success, so after a refusal it still holds what the caller had
    // in it.
    bool t_success = TQFiltersDecompress(t_input, t_output);
    TQValueRelease(t_input);
    if (!t_success)
    {
        EXPECT_EQ(t_output, nullptr);
        return false;
    }
    EXPECT_NE(t_output, nullptr);
    r_output = BytesOf(t_output);
    TQValueRelease(t_output);
    return true;
}

using FilterTest = tq_test::NoPendingErrorTest;

// Base64

std::string Base64Encode(const Bytes &input)
{
    TQDataRef t_data = MakeData(input);
    TQStringRef t_text = nullptr;
    EXPECT_TRUE(TQFiltersBase64Encode(t_data, t_text));
    TQValueRelease(t_data);
    if (t_text == nullptr)
        return "<failed>";
    EXPECT_TRUE(TQStringIsNative(t_text));
    std::string t_result = ToStd(t_text);
    TQValueRelease(t_text);
    return t_result;
}

// Borrows the text; the overload taking bytes makes the string, calls this one and releases it.
Bytes Base64Decode(TQStringRef text)
{
    TQDataRef t_data = nullptr;
    EXPECT_TRUE(TQFiltersBase64Decode(text, t_data));
    if (t_data == nullptr)
        return "<failed>";
    Bytes t_bytes = BytesOf(t_data);
    TQValueRelease(t_data);
    return t_bytes;
}

Bytes Base64Decode(const Bytes &text)
{
    TQStringRef t_text = MakeNative(text);
    Bytes t_bytes = Base64Decode(t_text);
    TQValueRelease(t_text);
    return t_bytes;
}

struct Base64Vector
{
    const char *bytes;
    const char *text;
};

const Base64Vector kRfc4648Vectors[] = {
    {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
};

TEST_F(FilterTest, Base64MatchesRfc4648Vectors)
{
    for (const Base64Vector &t_vector : kRfc4648Vectors)
    {
        EXPECT_EQ(Base64Encode(t_vector.bytes), t_vector.text) << t_vector.bytes;
        EXPECT_EQ(Base64Decode(Bytes(t_vector.text)), t_vector.bytes) << t_vector.text;
    }
    // The bits of 00 FF FE split into the six-bit values 0, 15, 63 and 62, which are "A", "P", "/"
    // and "+", so both symbols of the alphabet are covered. The explicit length is needed because
    // the first byte is zero.
    EXPECT_EQ(Base64Encode(Bytes("\x00\xFF\xFE", 3)), "AP/+");
}

// A line of 72 characters is 18 groups of four, or 54 input bytes. The line feed follows the full
// line at once, not the start of the next one: 54 bytes end with it, while 51 bytes make 17
// groups, or 68 characters, and get none.
TEST_F(FilterTest, Base64BreaksLinesAfter72Characters)
{
    struct Case
    {
        size_t bytes;
        std::string expected_shape;  // x for a base64 character
    };
    const std::string t_line(72, 'x');
    const Case t_cases[] = {
        {53, t_line + "\n"},                  // 18 groups, the last one padded
        {54, t_line + "\n"},                  // exactly one line: it still ends with a line feed
        {55, t_line + "\n" + "xxxx"},         // the next group begins a new line
        {108, t_line + "\n" + t_line + "\n"},
        {51, std::string(68, 'x')},
    };
    for (const Case &t_case : t_cases)
    {
        std::string t_text = Base64Encode(NoiseBytes(t_case.bytes));
        std::string t_shape = t_text;
        // Everything except line feeds becomes "x", so the comparison is about line structure and
        // not about the noise that was encoded.
        for (char &c : t_shape)
            if (c != '\n')
                c = 'x';
        EXPECT_EQ(t_shape, t_case.expected_shape) << t_case.bytes << " bytes";
    }
}

TEST_F(FilterTest, Base64RoundTripsEveryLength)
{
    // 220 bytes is just over four full lines of 54, so the range covers the three padding cases at
    // many positions and requires the decoder to pass over line feeds.
    for (size_t t_length = 0; t_length <= 220; t_length++)
    {
        Bytes t_bytes = NoiseBytes(t_length);
        EXPECT_EQ(Base64Decode(Bytes(Base64Encode(t_bytes))), t_bytes) << t_length;
    }
}

TEST_F(FilterTest, Base64DecodeSkipsAndStopsAsDocumented)
{
    struct Case
    {
        // Held as a sized string because two rows contain a zero byte, which would end a C string
        // early.
        Bytes text;
        Bytes bytes;
    };
    // Four characters make three bytes. A shorter group can be closed by "=", a zero character or
    // the end of the text, and then three characters give two bytes, two give one and one gives
    // none. Decoding goes on after a closed group, and a second "=" belongs to the same padding.
    // An "=" or zero character that finds no group begun stops decoding: "QUI=QUJD" gives "AB" and
    // then "ABC", but "QUJD=QUJD" gives "ABC" alone.
    const Case t_cases[] = {
        {"Zm9v\nYmFy", "foobar"},
        {" Zm 9v\r\nYm\tFy\n", "foobar"},            // white space anywhere
        {"*Zm9v!?Ym.F-y", "foobar"},                 // characters outside the alphabet
        {"QQ==", "A"},
        {"QQ==QUJD", "AABC"},                        // text after padding goes on
        {"QQ= =\nQUJD", "AABC"},                     // padding broken by white space
        {"QUI=QUJD", "ABABC"},
        {"QUI", "AB"},                               // the end closes a group of three
        {"QQ", "A"},
        {"Q", ""},                                   // one character makes no byte
        {"Q=QUJD", "ABC"},
        {"QUJD=QUJD", "ABC"},                        // "=" before any character stops
        {"=QUJD", ""},
        {Bytes("QQ\0QUJD", 7), "AABC"},              // a zero character closes a group
        {Bytes("QUJD\0QUJD", 9), "ABC"},             // ...and stops when it is empty
        {"!!!", ""},
    };
    for (const Case &t_case : t_cases)
        EXPECT_EQ(Base64Decode(t_case.text), t_case.bytes) << t_case.text;

    // Characters without a native form become "?" and are skipped.
    TQStringRef t_unicode = MakeText(u"Zm\u4E2D9v\u00E9");
    EXPECT_EQ(Base64Decode(t_unicode), "foo");
    TQValueRelease(t_unicode);
}

TEST_F(FilterTest, Base64OfEmptyValuesGivesSharedEmptyValues)
{
    TQDataRef t_data = nullptr;
    ASSERT_TRUE(TQFiltersBase64Decode(kTQEmptyString, t_data));
    // An empty result is the shared constant, compared by address. It still comes with a reference
    // of its own to release.
    EXPECT_EQ(t_data, kTQEmptyData);
    TQValueRelease(t_data);

    TQStringRef t_text = nullptr;
    ASSERT_TRUE(TQFiltersBase64Encode(kTQEmptyData, t_text));
    EXPECT_TRUE(TQStringIsEmpty(t_text));
    TQValueRelease(t_text);
}

// Gzip

const char kGzipHeader[] = "\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x03";

TEST_F(FilterTest, CompressWritesExactMembers)
{
    // Covers no input, input too short to compress, repeated text, a long run, and noise that
    // deflate cannot shrink.
    const Bytes t_inputs[] = {"", "a", "hello, hello, hello, hello", NoiseBytes(70000), Bytes(100000, 'z')};
    for (const Bytes &t_input : t_inputs)
    {
        // A member is the ten fixed header bytes, the raw stream, then the CRC and length of the
        // uncompressed input. The header needs an explicit length because it contains zero bytes.
        Bytes t_expected = Bytes(kGzipHeader, 10) + RawDeflate(t_input) + LittleEndian(Crc(t_input)) +
                           LittleEndian(uint32_t(t_input.size()));
        EXPECT_EQ(Compress(t_input), t_expected) << t_input.size() << " bytes";
    }
    // zlib's raw form of nothing is two bytes; the trailer holds CRC 0 and length 0.
    EXPECT_EQ(Compress(""), Bytes(kGzipHeader, 10) + Bytes("\x03\x00", 2) + Bytes(8, '\0'));
}

TEST_F(FilterTest, GzipRoundTrips)
{
    // The last input is 17 MB of zeros. Its member is tiny, so the output size cannot be judged
    // from the size of the compressed data.
    const Bytes t_inputs[] = {"", "x", Bytes("\0\0\0", 3), "The quick brown fox jumps over the lazy dog.",
                              NoiseBytes(70000), Bytes(3u << 20, 'q'),
                              // more than the first output block: the buffer grows
                              Bytes(17u << 20, '\0')};
    for (const Bytes &t_input : t_inputs)
    {
        Bytes t_member = Compress(t_input);
        Bytes t_output;
        ASSERT_TRUE(Decompress(t_member, t_output)) << t_input.size() << " bytes";
        EXPECT_EQ(t_output, t_input);
    }
}

TEST_F(FilterTest, DecompressesMembersOfZlibsGzipWriter)
{
    Bytes t_input = "Line one\nLine two\n" + NoiseBytes(5000) + Bytes(20000, '-');
    Bytes t_output;
    ASSERT_TRUE(Decompress(ZlibGzip(t_input, nullptr), t_output));
    EXPECT_EQ(t_output, t_input);

    // Every optional header field: extra data, file name, comment, header CRC.
    Bytef t_extra[] = {'A', 'B', 3, 0, 'x', 'y', 'z'};
    // zlib keeps pointers to this header and its fields, so they have to stay alive until the
    // deflate call in ZlibGzip has finished.
    gz_header t_header{};
    t_header.extra = t_extra;
    t_header.extra_len = sizeof(t_extra);
    t_header.name = reinterpret_cast<Bytef *>(const_cast<char *>("file.txt"));
    t_header.comment = reinterpret_cast<Bytef *>(const_cast<char *>("a comment"));
    t_header.hcrc = 1;
    t_header.os = 3;
    Bytes t_member = ZlibGzip(t_input, &t_header);
    // Byte 3 holds the flags: 0x02 header CRC, 0x04 extra data, 0x08 name and 0x10 comment add up
    // to 0x1E. Without this check the test could pass on a member that lacks the fields.
    ASSERT_EQ(uint8_t(t_member[3]), 0x1E);
    ASSERT_TRUE(Decompress(t_member, t_output));
    EXPECT_EQ(t_output, t_input);

    // A damaged file name no longer matches the header CRC.
    t_member[10 + 2 + sizeof(t_extra)] ^= 1;
    // The changed byte is at 10 + 2 + 7 = 19: past the fixed header, the two-byte extra length and
    // the extra data, on the first letter of the name.
    EXPECT_FALSE(Decompress(t_member, t_output));
}

TEST_F(FilterTest, DecompressRefusesDamagedMembers)
{
    const Bytes t_input = "Some text that compresses: " + Bytes(300, 'a') + NoiseBytes(300);
    const Bytes t_member = Compress(t_input);
    const size_t t_size = t_member.size();
    // Returns a copy with one byte replaced, leaving the good member as it was for the other rows.
    auto Changed = [&](size_t offset, char value) {
        Bytes t_changed = t_member;
        t_changed[offset] = value;
        return t_changed;
    };
    const Bytes t_empty_member = Compress("");

    struct Case
    {
        const char *what;
        Bytes member;
    };
    // The CRC begins 8 bytes before the end and the length 4 bytes before it; both must match the
    // output exactly. A length of zero does not excuse a broken stream. The stream starts at byte
    // 10, where 0x07 sets the final-block bit and block type 3, which deflate reserves. Data after
    // the trailer is refused too, even if it is another whole member. The empty member is cut at
    // 12, after its header and two stream bytes.
    const Case t_cases[] = {
        {"no trailer", t_member.substr(0, t_size - 8)},
        {"half a trailer", t_member.substr(0, t_size - 4)},
        {"cut in the stream", t_member.substr(0, t_size / 2)},
        {"header only", t_member.substr(0, 10)},
        {"one stream byte", t_member.substr(0, 11)},
        {"bad CRC", Changed(t_size - 8, char(t_member[t_size - 8] ^ 0x01))},
        {"length one more", t_member.substr(0, t_size - 4) + LittleEndian(uint32_t(t_input.size() + 1))},
        {"length one less", t_member.substr(0, t_size - 4) + LittleEndian(uint32_t(t_input.size() - 1))},
        {"length zero", t_member.substr(0, t_size - 4) + LittleEndian(0)},
        {"length huge", t_member.substr(0, t_size - 4) + LittleEndian(0xFFFFFFFFu)},
        {"invalid block type", Changed(10, '\x07')},
        {"garbage stream", Bytes(kGzipHeader, 10) + NoiseBytes(200) + LittleEndian(0) + LittleEndian(100)},
        {"bytes after the trailer", t_member + "x"},
        {"second member after the first", t_member + t_member},
        {"damaged stream with length zero", Bytes(kGzipHeader, 10) + "\xFF\xFF" + Bytes(8, '\0')},
        {"empty member with wrong CRC", t_empty_member.substr(0, 12) + LittleEndian(1) + LittleEndian(0)},
        {"not gzip", "\x1F\x8B\x07" + t_member.substr(3)},
        {"reserved flag", Changed(3, '\x20')},
        {"name without its end", Changed(3, '\x08').substr(0, 10) + "name"},
        {"extra longer than the member", Changed(3, '\x04').substr(0, 10) + "\xFF\x00" + Bytes(20, 'e')},
        {"header CRC wrong", Changed(3, '\x02').substr(0, 10) + "\x00\x00" + t_member.substr(10)},
        {"too short", Bytes(kGzipHeader, 9)},
    };
    for (const Case &t_case : t_cases)
    {
        Bytes t_output;
        EXPECT_FALSE(Decompress(t_case.member, t_output)) << t_case.what;
        // Damage is reported by the return value alone; no error may be left pending.
        EXPECT_FALSE(TQErrorIsPending()) << t_case.what;
    }
}

TEST_F(FilterTest, DecompressOfEmptyMemberGivesSharedEmptyData)
{
    TQDataRef t_member = MakeData(Compress(""));
    TQDataRef t_output = nullptr;
    ASSERT_TRUE(TQFiltersDecompress(t_member, t_output));
    // Empty output must be the shared constant, not a new empty value.
    EXPECT_EQ(t_output, kTQEmptyData);
    TQValueRelease(t_output);
    TQValueRelease(t_member);
}

TEST_F(FilterTest, IsCompressedLooksAtMagicMethodAndFlags)
{
    const Bytes t_member = Compress("data");
    struct Case
    {
        Bytes bytes;
        bool expected;
    };
    // Ten bytes are enough, even with no stream behind them, so a positive answer does not mean
    // the member will decompress. The flag byte may have its low five bits set (0x1F), but 0x20 is
    // refused. The plain text row is 20 bytes long, so it fails on its content and not on its
    // length.
    const Case t_cases[] = {
        {t_member, true},
        {Bytes(kGzipHeader, 10), true},
        {Bytes(kGzipHeader, 9), false},  // needs more than nine bytes
        {Bytes("\x1F\x8B\x08\x1F", 4) + Bytes(6, '\0'), true},
        {Bytes("\x1F\x8B\x08\x20", 4) + Bytes(6, '\0'), false},
        {Bytes("\x1F\x8B\x09\x00", 4) + Bytes(6, '\0'), false},
        {Bytes("\x1F\x8C\x08\x00", 4) + Bytes(6, '\0'), false},
        {"plain text, not gzip", false},
        {"", false},
    };
    for (const Case &t_case : t_cases)
    {
        TQDataRef t_data = MakeData(t_case.bytes);
        EXPECT_EQ(TQFiltersIsCompressed(t_data), t_case.expected) << t_case.bytes.size() << " bytes";
        TQValueRelease(t_data);
    }
}

// URL encoding

TEST_F(FilterTest, UrlEncodeEscapesAllButPlainCharacters)
{
    struct Case
    {
        std::u16string text;
        const char *expected;
    };
    // A space becomes "+", and a line feed becomes an escaped carriage return and line feed, while
    // a lone carriage return stays one escape. Other text is escaped byte by byte in UTF-8: U+00E9
    // is C3 A9 and gives "%C3%A9". Note that "~" is escaped as well.
    const Case t_cases[] = {
        {u"", ""},
        {u"AZaz09*-._", "AZaz09*-._"},
        {u"a b", "a+b"},
        {u"one\ntwo", "one%0D%0Atwo"},
        {u"\r", "%0D"},
        {u"~/?&=+%", "%7E%2F%3F%26%3D%2B%25"},
        {u"\u00E9", "%C3%A9"},
        {u"\u4E2D", "%E4%B8%AD"},
        {u"\U0001F600", "%F0%9F%98%80"},
        {std::u16string(u"\0\x7F", 2), "%00%7F"},
    };
    for (const Case &t_case : t_cases)
    {
        TQStringRef t_text = MakeText(t_case.text);
        TQStringRef t_encoded = nullptr;
        ASSERT_TRUE(TQFiltersUrlEncode(t_text, t_encoded));
        EXPECT_TRUE(TQStringIsNative(t_encoded));
        EXPECT_EQ(ToStd(t_encoded), t_case.expected);
        TQValueRelease(t_encoded);
        TQValueRelease(t_text);
    }
}

TEST_F(FilterTest, UrlDecodeReadsEscapesAndLineEnds)
{
    struct Case
    {
        Bytes text;
        std::u16string expected;
    };
    // Carriage returns are treated by how they arrive: an escaped one is dropped, a raw one
    // becomes a line feed or merges with the line feed after it. A digit that is missing or not
    // hexadecimal counts as 0, so "%4" is 0x40 and "%zz1" is a zero character followed by "1".
    // That expected text is written as two literals because "\01" would be read as one octal
    // escape. Escaped bytes are joined before being read as UTF-8, since one character may span
    // several escapes.
    const Case t_cases[] = {
        {"", u""},
        {"a+b", u"a b"},
        {"%41%4a%4A%7e", u"AJJ~"},
        {"%0D%0A", u"\n"},              // the escaped carriage return is dropped
        {"x%0Dy", u"xy"},
        {"a\r\nb", u"a\nb"},            // a carriage return and line feed make one line feed
        {"a\rb", u"a\nb"},
        {"a\r\r\nb", u"a\n\nb"},
        {"a\nb", u"a\nb"},
        {"%4", u"@"},                   // a missing digit counts as 0
        {"%zz1", std::u16string(u"\0" u"1", 2)},
        {"%", std::u16string(1, u'\0')},
        {"100%25", u"100%"},
        {"%C3%A9t%C3%A9", u"\u00E9t\u00E9"},
        {"%E4%B8%AD", u"\u4E2D"},
    };
    for (const Case &t_case : t_cases)
    {
        TQStringRef t_text = MakeNative(t_case.text);
        TQStringRef t_decoded = nullptr;
        ASSERT_TRUE(TQFiltersUrlDecode(t_text, t_decoded));
        EXPECT_EQ(TextOf(t_decoded), t_case.expected) << t_case.text;
        TQValueRelease(t_decoded);
        TQValueRelease(t_text);
    }
}

TEST_F(FilterTest, UrlRoundTripsText)
{
    // These texts have no carriage return, because one would not come back: it is encoded as
    // "%0D", which decoding drops.
    const std::u16string t_texts[] = {u"plain", u"two words\nand a line", u"caf\u00E9 \u4E2D\u6587 \U0001F600",
                                      u"100% & more ~/?#"};
    for (const std::u16string &t_text : t_texts)
    {
        TQStringRef t_string = MakeText(t_text);
        TQStringRef t_encoded = nullptr;
        TQStringRef t_decoded = nullptr;
        ASSERT_TRUE(TQFiltersUrlEncode(t_string, t_encoded));
        ASSERT_TRUE(TQFiltersUrlDecode(t_encoded, t_decoded));
        EXPECT_EQ(TextOf(t_decoded), t_text);
        TQValueRelease(t_decoded);
        TQValueRelease(t_encoded);
        TQValueRelease(t_string);
    }
}

}  // namespace
