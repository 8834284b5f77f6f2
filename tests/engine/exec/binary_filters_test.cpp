// binaryEncode and binaryDecode over tables of formats, values and bytes.

#include "engine/exec/binary-filters.h"

#include "engine/runtime/globals.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "foundation/data.h"
#include "foundation/memory.h"
#include "foundation/number.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{

TQStringRef Utf8String(const std::string &text)
{
    TQStringRef t_string = nullptr;
    EXPECT_TRUE(TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(text.data()), uindex_t(text.size()),
                                        kTQStringEncodingUTF8, false, t_string));
    return t_string;
}

std::string Hex(const uint8_t *bytes, uindex_t count)
{
    std::string t_hex;
    for (uindex_t i = 0; i < count; i++)
    {
        char t_byte[4];
        snprintf(t_byte, sizeof t_byte, "%s%02X", i == 0 ? "" : " ", bytes[i]);
        t_hex += t_byte;
    }
    return t_hex;
}

TQDataRef FromHex(const std::string &hex)
{
    std::vector<uint8_t> t_bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 3)
        t_bytes.push_back(uint8_t(std::stoul(hex.substr(i, 2), nullptr, 16)));
    TQDataRef t_data = nullptr;
    EXPECT_TRUE(TQDataCreateWithBytes(t_bytes.data(), uindex_t(t_bytes.size()), t_data));
    return t_data;
}

// A slot as text: a number by its integer value, a string as its UTF-8.
std::string SlotText(TQValueRef value)
{
    if (value == nullptr)
        return "-";
    if (TQValueGetTypeCode(value) == kTQValueTypeCodeNumber)
    {
        char t_text[32];
        snprintf(t_text, sizeof t_text, "%g", TQNumberFetchAsReal(static_cast<TQNumberRef>(value)));
        return t_text;
    }
    char *t_utf8;
    uindex_t t_length;
    if (!TQStringConvertToUTF8(static_cast<TQStringRef>(value), t_utf8, t_length))
        return "<unconvertible>";
    std::string t_out(t_utf8, t_length);
    TQMemoryDeallocate(t_utf8);
    return "'" + t_out + "'";
}

class BinaryFilters : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = TQExecErrors;
        ASSERT_TRUE(TQErrorListCreate(TQExecErrors));
    }
    void TearDown() override
    {
        TQErrorListDelete(TQExecErrors);
        TQExecErrors = m_saved;
    }
    // The codes recorded, space-separated; "status" when the context failed
    // without one.
    std::string Outcome(const TQExecContext &ctxt)
    {
        TQStringRef t_text;
        if (!TQExecErrors->copyText(t_text))
            return "<none>";
        char *t_utf8;
        uindex_t t_length;
        std::string t_all;
        if (TQStringConvertToUTF8(t_text, t_utf8, t_length))
        {
            t_all.assign(t_utf8, t_length);
            TQMemoryDeallocate(t_utf8);
        }
        TQValueRelease(t_text);
        TQExecErrors->clear();
        if (t_all.empty())
            return ctxt.isFailed() ? "status" : "";
        return "error " + t_all.substr(0, t_all.find(','));
    }

    TQErrorList *m_saved = nullptr;
};

TEST_F(BinaryFilters, Encodes)
{
    const struct
    {
        const char *format;
        std::vector<std::string> values;
        const char *bytes;  // or the outcome of a failure
    } t_cases[] = {
        {"NnA4", {"1", "-2", "ab"}, "00 00 00 01 FF FE 61 62 20 20"},
        {"", {"1"}, ""},
        {"C", {"300"}, "2C"},
        {"C", {"-1"}, "FF"},
        {"I", {"-1"}, "FF FF FF FF"},
        {"c2", {"2.9", "-2.9"}, "02 FE"},
        {"S", {"70000"}, "70 11"},
        {"m", {"258"}, "01 02"},
        {"M*", {"16909060"}, "01 02 03 04"},
        // Beyond the intermediate integer: held at its ends.
        {"n", {"40000"}, "7F FF"},
        {"n", {"-1e300"}, "80 00"},
        {"N", {"1e12"}, "7F FF FF FF"},
        {"i", {"-1e12"}, "00 00 00 80"},
        {"M", {"1e30"}, "FF FF FF FF"},
        {"f", {"1.5"}, "00 00 C0 3F"},
        {"f", {"1e300"}, "00 00 80 7F"},
        {"d", {"-2"}, "00 00 00 00 00 00 00 C0"},
        {"a5", {"abc"}, "61 62 63 00 00"},
        {"A5", {"abc"}, "61 62 63 20 20"},
        {"a2", {"abc"}, "61 62"},
        {"a*", {"abc"}, "61 62 63"},
        {"a", {"\xE2\x82\xAC"}, "3F"},
        {"B8", {"1"}, "80"},
        {"b8", {"1"}, "01"},
        {"B*", {"101"}, "A0"},
        {"b12", {"111111111"}, "FF 01"},
        {"H4", {"a"}, "A0 00"},
        {"h*", {"abc"}, "BA 0C"},
        {"H*", {"1F"}, "1F"},
        {"x3a1", {"", "z"}, "00 00 00 7A"},
        {"x*", {"e\xCC\x81x"}, "00 00"},
        {"a0a", {"q", "rs"}, "72"},
        {"u{utf16}5", {"ab"}, "61 00 62 00 00"},
        {"U{utf16}6", {"ab"}, "61 00 62 00 20 00"},
        {"U{UTF-8}4", {"\xC3\xA9"}, "C3 A9 20 20"},
        // A character that does not fit is not split.
        {"u{utf8}3", {"a\xE2\x82\xAC"}, "61 00 00"},
        {"u{utf16be}*", {"\xF0\x9F\x98\x80"}, "D8 3D DE 00"},
        {"u", {"\xC3\xA9"}, "E9"},
        // Leftover values are ignored.
        {"C", {"1", "2"}, "01"},
        {"h2", {"xz"}, "error 49"},
        {"b4", {"1201"}, "error 49"},
        {"N", {"one"}, "error 49"},
        {"q", {"1"}, "error 49"},
        {"@1", {"1"}, "error 49"},
        {"@0", {"1"}, "error 49"},
        {"@0", {}, "error 50"},
        {"C2", {"1"}, "error 50"},
        {"a", {}, "error 50"},
        {"u{latin1}", {"a"}, "status"},
        {"u{utf8", {"a"}, "status"},
        // An encoding this build refuses.
        {"u{cp1252}", {"a"}, "status"},
    };
    for (const auto &t_case : t_cases)
    {
        std::vector<TQValueRef> t_values;
        for (const std::string &t_value : t_case.values)
            t_values.push_back(Utf8String(t_value));
        TQStringRef t_format = Utf8String(t_case.format);
        TQExecContext t_ctxt;
        TQDataRef t_data = nullptr;
        TQFiltersEvalBinaryEncode(t_ctxt, t_format, t_values.data(), uindex_t(t_values.size()), t_data);
        std::string t_outcome = Outcome(t_ctxt);
        if (t_outcome.empty())
        {
            ASSERT_NE(t_data, nullptr) << t_case.format;
            EXPECT_EQ(Hex(TQDataGetBytePtr(t_data), TQDataGetLength(t_data)), t_case.bytes) << t_case.format;
        }
        else
        {
            EXPECT_EQ(t_outcome, t_case.bytes) << t_case.format;
            EXPECT_EQ(t_data, nullptr) << t_case.format;
        }
        TQValueRelease(t_data);
        TQValueRelease(t_format);
        for (TQValueRef t_value : t_values)
            TQValueRelease(t_value);
    }
}

TEST_F(BinaryFilters, Decodes)
{
    const struct
    {
        const char *format;
        const char *bytes;
        uindex_t slots;
        const char *outcome;  // converted count and the slots, or the failure
    } t_cases[] = {
        {"NnA4", "00 00 00 01 FF FE 61 62 20 20", 3, "3: 1 -2 'ab'"},
        {"N", "00 00 01 00", 1, "1: 256"},
        {"M", "FF FF FF FF", 1, "1: 4.29497e+09"},
        {"c2", "80 7F", 2, "2: -128 127"},
        {"s", "FE FF", 1, "1: -2"},
        {"d", "00 00 00 00 00 00 F0 BF", 1, "1: -1"},
        {"C3", "01 02", 3, "2: 1 2 -"},
        {"C3", "01 02 03", 2, "error 47"},
        {"b*", "01", 1, "1: '10000000'"},
        {"B*", "01", 1, "1: '00000001'"},
        {"B4", "F0", 1, "1: '1111'"},
        {"h*", "AB CD", 1, "1: 'badc'"},
        {"H*", "AB CD", 1, "1: 'abcd'"},
        {"H3", "AB CD", 1, "1: 'abc'"},
        {"A*", "61 62 20 20 00", 1, "1: 'ab'"},
        {"a*", "61 62 20 20", 1, "1: 'ab  '"},
        {"x2C", "01 02 03", 2, "2: - 3"},
        {"a5a1", "61 62 63", 2, "2: - 'a'"},
        {"Nx*C", "00 00 00 05 09 09", 3, "2: 5 - -"},
        {"U{utf16}*", "61 00 62 00 20 00 20 00", 1, "1: 'ab'"},
        // A space that ends short of the window's end cuts what follows.
        {"U{utf16}5", "61 00 20 00 62", 1, "1: 'a'"},
        {"u{utf8}2", "C3 A9 41", 1, "1: '\xC3\xA9'"},
        {"C", "", 1, "0: -"},
        // A format that ends before the data leaves the rest unread.
        {"C", "01 02", 1, "1: 1"},
        {"C0C", "01 02", 1, "1: 1"},
        {"CC", "01 02", 1, "error 45"},
        {"xC", "01 02", 0, "error 45"},
        {"x", "01 02", 0, "1:"},
        {"q", "01", 1, "error 46"},
        {"@1", "01", 1, "error 46"},
        {"@0", "01", 1, "error 46"},
        {"@0", "01", 0, "error 45"},
        {"u{nothing}", "01", 1, "status"},
    };
    for (const auto &t_case : t_cases)
    {
        TQStringRef t_format = Utf8String(t_case.format);
        TQDataRef t_data = FromHex(t_case.bytes);
        std::vector<TQValueRef> t_slots(t_case.slots, nullptr);
        TQExecContext t_ctxt;
        int32_t t_converted = -1;
        TQFiltersEvalBinaryDecode(t_ctxt, t_format, t_data, t_slots.data(), t_case.slots, t_converted);
        std::string t_got = Outcome(t_ctxt);
        if (t_got.empty())
        {
            t_got = std::to_string(t_converted) + ":";
            for (TQValueRef t_slot : t_slots)
                t_got += " " + SlotText(t_slot);
        }
        EXPECT_EQ(t_got, t_case.outcome) << t_case.format << " from " << t_case.bytes;
        for (TQValueRef t_slot : t_slots)
            TQValueRelease(t_slot);
        TQValueRelease(t_data);
        TQValueRelease(t_format);
    }

    // Without data there is nothing to decode.
    TQExecContext t_ctxt;
    int32_t t_converted = -1;
    TQFiltersEvalBinaryDecode(t_ctxt, TQSTR("C"), nullptr, nullptr, 0, t_converted);
    EXPECT_EQ(Outcome(t_ctxt), "error 47");
}

// Whatever the directive reads, the position ends after it.
TEST_F(BinaryFilters, DirectivesAndTheirCounts)
{
    const struct
    {
        const char *format;
        bool read;
        unichar_t letter;
        int64_t count;
        TQStringEncoding encoding;
        uindex_t end;
    } t_cases[] = {
        {"N", true, 'N', 1, kTQStringEncodingNative, 1},
        {"a12b", true, 'a', 12, kTQStringEncodingNative, 3},
        {"A*", true, 'A', kTQBinaryCountAll, kTQStringEncodingNative, 2},
        {"u{UTF-16 BE}3", true, 'u', 3, kTQStringEncodingUTF16BE, 13},
        {"C{utf8}", true, 'C', 1, kTQStringEncodingUTF8, 7},
        {"a99999999999x", true, 'a', 0, kTQStringEncodingNative, 12},
        {"a0", true, 'a', 0, kTQStringEncodingNative, 2},
        {"u{utf7}", false, 'u', 0, kTQStringEncodingNative, 0},
        {"u{utf8", false, 'u', 0, kTQStringEncodingNative, 0},
    };
    for (const auto &t_case : t_cases)
    {
        TQStringRef t_format = Utf8String(t_case.format);
        uindex_t t_position = 0;
        unichar_t t_letter = 0;
        int64_t t_count = 0;
        TQStringEncoding t_encoding = kTQStringEncodingNative;
        bool t_read = TQFiltersParseFormatDirective(t_format, t_position, t_letter, t_count, t_encoding);
        EXPECT_EQ(t_read, t_case.read) << t_case.format;
        if (t_read)
        {
            EXPECT_EQ(t_letter, t_case.letter) << t_case.format;
            EXPECT_EQ(t_count, t_case.count) << t_case.format;
            EXPECT_EQ(t_encoding, t_case.encoding) << t_case.format;
            EXPECT_EQ(t_position, t_case.end) << t_case.format;
        }
        TQValueRelease(t_format);
    }
}

}  // namespace
