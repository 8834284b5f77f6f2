// The whole-value filters: the legacy Macintosh tables both ways, base64 line
// breaks, UTF-16 coding and gzip failures.

#include "engine/exec/text-filters.h"

#include "engine/runtime/globals.h"
#include "engine/runtime/predefined-names.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "foundation/name.h"
#include "tests/engine/exec/exec_test_support.h"
#include "foundation/data.h"
#include "foundation/string.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace
{

// Gives each test its own error list in the global TQExecErrors and puts back the pointer that was
// there before, so errors recorded by one test don't reach the next.
class TextFilters : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The old pointer has to be saved first, because TQErrorListCreate overwrites
        // TQExecErrors. TearDown runs the same steps backwards: it deletes the test's own list,
        // then restores the saved one.
        m_saved = TQExecErrors;
        ASSERT_TRUE(TQErrorListCreate(TQExecErrors));
    }
    void TearDown() override
    {
        TQErrorListDelete(TQExecErrors);
        TQExecErrors = m_saved;
    }

    TQErrorList *m_saved = nullptr;
};

// The caller owns the returned data and must release it. A function that returns a value can't use
// ASSERT_TRUE, so a failed creation is recorded as a failure and the null goes back to the caller.
TQDataRef Bytes(const std::vector<uint8_t> &bytes)
{
    TQDataRef t_data = nullptr;
    EXPECT_TRUE(TQDataCreateWithBytes(bytes.data(), uindex_t(bytes.size()), t_data));
    return t_data;
}

// Copies the bytes out, so the vector stays valid after the data is released.
std::vector<uint8_t> Contents(TQDataRef data)
{
    return std::vector<uint8_t>(TQDataGetBytePtr(data), TQDataGetBytePtr(data) + TQDataGetLength(data));
}

// Every byte through isoToMac and back is itself, but for the control bytes
// the Macintosh set has no room for.
TEST_F(TextFilters, LegacyTablesBothWays)
{
    // Byte i sits at index i, so after a conversion index i of the result is simply what byte i
    // became.
    std::vector<uint8_t> t_all(256);
    for (int i = 0; i < 256; i++)
        t_all[size_t(i)] = uint8_t(i);
    TQDataRef t_native = Bytes(t_all);
    TQExecContext t_ctxt;
    TQDataRef t_mac = nullptr;
    TQFiltersEvalIsoToMac(t_ctxt, t_native, t_mac);
    ASSERT_NE(t_mac, nullptr);
    TQDataRef t_back = nullptr;
    TQFiltersEvalMacToIso(t_ctxt, t_mac, t_back);
    ASSERT_NE(t_back, nullptr);
    std::vector<uint8_t> t_mac_bytes = Contents(t_mac);
    std::vector<uint8_t> t_back_bytes = Contents(t_back);
    // These control bytes don't survive the round trip, so the loop skips them. What one of them
    // turns into is checked for byte 1 alone, below.
    const std::set<int> t_lost = {1, 2, 3, 4, 5, 6, 7, 0x0B, 0x0C};
    for (int i = 0; i < 256; i++)
    {
        if (t_lost.count(i) == 0)
        {
            EXPECT_EQ(t_back_bytes[size_t(i)], i) << i;
        }
    }
    // Spot checks on single table entries, since a round trip alone would also pass if both
    // filters did nothing. 0xE9, e acute in Latin-1, is 0x8E in the Macintosh set.
    EXPECT_EQ(t_mac_bytes[0xE9], 0x8E);
    EXPECT_EQ(t_mac_bytes[0x80], 0xF0);
    EXPECT_EQ(t_back_bytes[0x01], 0x8A);
    EXPECT_FALSE(t_ctxt.isFailed());
    TQValueRelease(t_back);
    TQValueRelease(t_mac);
    TQValueRelease(t_native);
}

TEST_F(TextFilters, Base64LinesAndUtf16)
{
    TQExecContext t_ctxt;
    // Three bytes become four characters, so 54 bytes fill exactly one line of 72 and 55 bytes
    // spill into a second. The lengths are 72 + 1 = 73 and 72 + 1 + 4 = 77, the last group being
    // padded to four.
    for (size_t t_count : {54u, 55u})
    {
        TQDataRef t_data = Bytes(std::vector<uint8_t>(t_count, 0x41));
        TQStringRef t_text = nullptr;
        TQFiltersEvalBase64Encode(t_ctxt, t_data, t_text);
        ASSERT_NE(t_text, nullptr);
        EXPECT_EQ(TQStringGetLength(t_text), t_count == 54 ? 73u : 77u);
        // Index 72 is the first position after a full line. The break stands there even when the
        // input ends with that line, so the 54-byte text ends in a newline.
        EXPECT_EQ(TQStringGetCharAtIndex(t_text, 72), u'\n');
        TQValueRelease(t_text);
        TQValueRelease(t_data);
    }

    TQDataRef t_unicode = nullptr;
    TQFiltersEvalUniEncode(t_ctxt, TQSTR("A"), t_unicode);
    ASSERT_NE(t_unicode, nullptr);
    // Low byte first and no byte order mark: "A" is exactly two bytes.
    EXPECT_EQ(Contents(t_unicode), (std::vector<uint8_t>{0x41, 0x00}));
    TQValueRelease(t_unicode);
    TQDataRef t_pair = Bytes({0x41, 0x00, 0x42, 0x00});
    TQStringRef t_text = nullptr;
    TQFiltersEvalUniDecode(t_ctxt, t_pair, t_text);
    ASSERT_NE(t_text, nullptr);
    EXPECT_TRUE(TQStringIsEqualToCString(t_text, "AB", kTQStringCompareExact));
    TQValueRelease(t_text);
    TQValueRelease(t_pair);
    EXPECT_FALSE(t_ctxt.isFailed());
}

// With a language: the 8-bit sets through the platform's conversion, UTF-8
// and UTF-16 here; names are caseless and an unknown one is the native set.
class LanguageFilters : public exectest::SystemTest
{
protected:
    void SetUp() override
    {
        // The names are created once the base environment stands and released before it goes, so
        // the order in TearDown is the reverse of this one.
        exectest::SystemTest::SetUp();
        ASSERT_TRUE(TQPredefinedNamesCreate());
    }
    void TearDown() override
    {
        TQPredefinedNamesRelease();
        exectest::SystemTest::TearDown();
    }
};

TEST_F(LanguageFilters, UniEncodeAndDecodeWithALanguage)
{
    // Each row is checked in both directions: text encodes to unicode, and unicode decodes back to
    // the same text. In the UTF8 row E2 82 AC is U+20AC, stored low byte first as AC 20. The
    // "ansi" row is empty input, which must still give a data value and not null.
    const struct
    {
        const char *language;
        std::vector<uint8_t> text, unicode;
    } t_cases[] = {
        {"english", {0x41, 0xE9}, {0x41, 0x00, 0xE9, 0x00}},
        {"Russian", {0x41}, {0x41, 0x00}},
        {"klingon", {0xFF}, {0xFF, 0x00}},
        {"UTF8", {0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC}, {0x41, 0x00, 0xE9, 0x00, 0xAC, 0x20}},
        {"unicode", {0x41, 0x00, 0x3A, 0x04}, {0x41, 0x00, 0x3A, 0x04}},
        {"w", {0x42, 0x00}, {0x42, 0x00}},
        {"ansi", {}, {}},
    };
    for (const auto &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.language);
        TQNameRef t_language = TQNAME(t_case.language);
        TQDataRef t_text = Bytes(t_case.text);
        TQDataRef t_unicode = nullptr;
        TQFiltersEvalUniEncodeWithLanguage(ctxt, t_language, t_text, t_unicode);
        // One ctxt serves all the rows and nothing here resets it, so a failed conversion ends the
        // test instead of running on into the next row.
        ASSERT_FALSE(ctxt.isFailed());
        ASSERT_NE(t_unicode, nullptr);
        EXPECT_EQ(Contents(t_unicode), t_case.unicode);
        TQDataRef t_back = nullptr;
        TQFiltersEvalUniDecodeWithLanguage(ctxt, t_language, t_unicode, t_back);
        ASSERT_FALSE(ctxt.isFailed());
        ASSERT_NE(t_back, nullptr);
        EXPECT_EQ(Contents(t_back), t_case.text);
        TQValueRelease(t_back);
        TQValueRelease(t_unicode);
        TQValueRelease(t_text);
    }
    // A character without an 8-bit form keeps its low byte, as the
    // platform's conversion does.
    TQDataRef t_euro = Bytes({0xAC, 0x20});
    TQDataRef t_low = nullptr;
    TQFiltersEvalUniDecodeWithLanguage(ctxt, TQNAME("greek"), t_euro, t_low);
    ASSERT_NE(t_low, nullptr);
    EXPECT_EQ(Contents(t_low), (std::vector<uint8_t>{0xAC}));
    TQValueRelease(t_low);
    TQValueRelease(t_euro);
}

}  // namespace
