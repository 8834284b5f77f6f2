// RTF character sets converted through the platform's iconv conversion.

#include "foundation/rtf-charset.h"
#include "platform/linux/text-conversion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

// Converts bytes in RTF character sets to UTF-16 and checks the text, the byte count and the
// failures. The fixture installs the iconv-based converter before each test and clears it
// afterwards, so TQTextConvertToUTF16 reaches the system only while a test runs. Two tests take
// that route for their conversions; the table test calls the platform functions directly. A
// charset is either 0x10000 plus a Windows code page or a plain number, of which 1024 and 0xFFFF
// give Macintosh while 1, 2 and 1023 give none.
class TextConversion : public ::testing::Test
{
protected:
    void SetUp() override { TQTextSetPlatformConverter(TQPosixConvertTextEncoding); }
    void TearDown() override { TQTextSetPlatformConverter(nullptr); }
};

struct ConvertCase
{
    const char *label;
    uint32_t charset;
    std::string source;
    std::u16string text;  // expected; unused when the conversion fails
    bool converts;
};

TEST_F(TextConversion, OtherSetsConvertThroughTheSystem)
{
    // The Shift-JIS literal is split before the A because a hex escape takes in every hex digit
    // that follows; unsplit it would read as one oversized escape.
    const ConvertCase kCases[] = {
        {"windows-1252 euro", 0x10000 + 1252, "a\x80", u"a\u20AC", true},
        {"windows-1252 quotes", 0x10000 + 1252, "\x93x\x94", u"\u201Cx\u201D", true},
        {"windows-1251 cyrillic", 0x10000 + 1251, "\xC0\xE1\xFF", u"\u0410\u0431\u044F", true},
        {"windows-1250", 0x10000 + 1250, "\x8A\xB9", u"\u0160\u0105", true},
        {"code page 437", 0x10000 + 437, "\x82\xDB", u"\u00E9\u2588", true},
        {"shift-jis", 0x10000 + 932, "\x82\xA0" "A", u"\u3042A", true},
        {"macintosh code page", 0x10000 + 10000, "\x8A\xA5", u"\u00E4\u2022", true},
        {"macintosh set", 1024, "\x8A", u"\u00E4", true},
        {"highest macintosh set", 0xFFFF, "\x8A", u"\u00E4", true},
        {"empty source", 0x10000 + 1252, "", u"", true},
        {"empty source of an unknown set", 2, "", u"", true},
        {"code page without a row", 0x10000 + 1200, "abc", u"", false},
        {"set below the macintosh range", 1023, "abc", u"", false},
        {"set 2", 2, "abc", u"", false},
        {"byte undefined in windows-1252", 0x10000 + 1252, "a\x81", u"", false},
        {"truncated shift-jis", 0x10000 + 932, "A\x82", u"", false},
    };
    for (const ConvertCase &t_case : kCases)
    {
        unichar_t t_output[16];
        // Starts at 99 so that the empty sources, which must report 0, show that the value was
        // really written.
        uindex_t t_needed = 99;
        bool t_converted = TQTextConvertToUTF16(t_case.charset, reinterpret_cast<const uint8_t *>(t_case.source.data()),
                                                uindex_t(t_case.source.size()), t_output, sizeof(t_output), t_needed);
        ASSERT_EQ(t_converted, t_case.converts) << t_case.label;
        // Sizes are in bytes: two per UTF-16 unit on success. A failure reports four per source
        // byte whatever its cause, so the undefined byte in "a\x81" gives 8, just as a lack of
        // room would.
        if (t_converted)
        {
            EXPECT_EQ(t_needed, t_case.text.size() * 2) << t_case.label;
            EXPECT_EQ(std::u16string(t_output, t_needed / 2), t_case.text) << t_case.label;
        }
        else
            EXPECT_EQ(t_needed, t_case.source.size() * 4) << t_case.label;
    }
}

TEST_F(TextConversion, SystemConversionWithoutRoomAsksForFourBytesPerByte)
{
    const uint8_t kSource[] = {'a', 'b', 'c'};
    unichar_t t_output[4];
    uindex_t t_needed = 0;
    EXPECT_FALSE(TQTextConvertToUTF16(0x10000 + 1252, kSource, 3, t_output, 0, t_needed));
    EXPECT_EQ(t_needed, 12u);
    // Four bytes hold two of the three units, so the call still fails and asks for 12.
    EXPECT_FALSE(TQTextConvertToUTF16(0x10000 + 1252, kSource, 3, t_output, 4, t_needed));
    EXPECT_EQ(t_needed, 12u);
    // The 12 asked for is a generous bound, not a minimum: three units fit in 6 bytes, and success
    // reports those 6.
    EXPECT_TRUE(TQTextConvertToUTF16(0x10000 + 1252, kSource, 3, t_output, 6, t_needed));
    EXPECT_EQ(t_needed, 6u);
}

// The code-page table, row by row: every row names a converter that opens.
TEST_F(TextConversion, CodePageTable)
{
    struct Row
    {
        uint32_t code_page;
        const char *name;
    };
    const Row kRows[18] = {
        {437, "CP437"}, {850, "CP850"}, {932, "CP932"}, {949, "CP949"}, {1361, "CP1361"}, {936, "CP936"},
        {950, "CP950"}, {1253, "WINDOWS-1253"}, {1254, "WINDOWS-1254"}, {1258, "WINDOWS-1258"},
        {1255, "WINDOWS-1255"}, {1256, "WINDOWS-1256"}, {1257, "WINDOWS-1257"}, {1251, "WINDOWS-1251"},
        {874, "CP874"}, {1250, "WINDOWS-1250"}, {1252, "WINDOWS-1252"}, {10000, "MACINTOSH"},
    };
    for (const Row &t_row : kRows)
    {
        const char *t_name = TQPosixTextEncodingName(0x10000 + t_row.code_page);
        ASSERT_NE(t_name, nullptr) << t_row.code_page;
        EXPECT_STREQ(t_name, t_row.name);

        // These letters have the same codes in each listed code page, so one expected text serves
        // for all rows.
        const uint8_t kSource[] = {'R', 't', 'f'};
        unichar_t t_output[3];
        // The capacity is exactly the 6 bytes the three units take, so a converter that demanded
        // spare room would fail here.
        uindex_t t_capacity = sizeof(t_output), t_written = 0;
        EXPECT_TRUE(TQPosixConvertTextEncoding(0x10000 + t_row.code_page, kSource, 3, t_output, &t_capacity, t_written))
            << t_row.name;
        EXPECT_EQ(std::u16string(t_output, t_written / 2), u"Rtf") << t_row.name;
        EXPECT_EQ(t_capacity, sizeof(t_output)) << "the capacity is only read";
    }
    // Neither 1200 nor code page 0 has a row, and such a set gives null rather than a default
    // name.
    EXPECT_EQ(TQPosixTextEncodingName(0x10000 + 1200), nullptr);
    EXPECT_EQ(TQPosixTextEncodingName(0x10000), nullptr);
    EXPECT_STREQ(TQPosixTextEncodingName(1024), "MACINTOSH");
    EXPECT_EQ(TQPosixTextEncodingName(1023), nullptr);
    EXPECT_EQ(TQPosixTextEncodingName(1), nullptr);
}

// Converters stay cached whatever order the sets come in.
TEST_F(TextConversion, AlternatingSetsKeepTheirConverters)
{
    const uint8_t kByte[] = {0xC0};
    // Later rounds return to sets used before. The byte 0xC0 is a different character in each of
    // the four, so a converter mixed up with another set's would show in the output.
    for (int t_round = 0; t_round < 3; t_round++)
    {
        struct
        {
            uint32_t charset;
            unichar_t expected;
        } const kSets[] = {{0x10000 + 1251, 0x0410}, {0x10000 + 1252, 0x00C0}, {0x10000 + 1253, 0x0390}, {1024, 0x00BF}};
        for (const auto &t_set : kSets)
        {
            unichar_t t_output[2];
            uindex_t t_needed = 0;
            ASSERT_TRUE(TQTextConvertToUTF16(t_set.charset, kByte, 1, t_output, sizeof(t_output), t_needed)) << t_set.charset;
            EXPECT_EQ(t_needed, 2u);
            EXPECT_EQ(t_output[0], t_set.expected) << t_set.charset;
        }
    }
}

}  // namespace
