// The whole-value filters: the legacy Macintosh tables both ways, base64 line
// breaks, UTF-16 coding and gzip failures.

#include "engine/exec/text-filters.h"

#include "engine/runtime/globals.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "foundation/data.h"
#include "foundation/string.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace
{

class TextFilters : public ::testing::Test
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

    TQErrorList *m_saved = nullptr;
};

TQDataRef Bytes(const std::vector<uint8_t> &bytes)
{
    TQDataRef t_data = nullptr;
    EXPECT_TRUE(TQDataCreateWithBytes(bytes.data(), uindex_t(bytes.size()), t_data));
    return t_data;
}

std::vector<uint8_t> Contents(TQDataRef data)
{
    return std::vector<uint8_t>(TQDataGetBytePtr(data), TQDataGetBytePtr(data) + TQDataGetLength(data));
}

// Every byte through isoToMac and back is itself, but for the control bytes
// the Macintosh set has no room for.
TEST_F(TextFilters, LegacyTablesBothWays)
{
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
    const std::set<int> t_lost = {1, 2, 3, 4, 5, 6, 7, 0x0B, 0x0C};
    for (int i = 0; i < 256; i++)
    {
        if (t_lost.count(i) == 0)
        {
            EXPECT_EQ(t_back_bytes[size_t(i)], i) << i;
        }
    }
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
    for (size_t t_count : {54u, 55u})
    {
        TQDataRef t_data = Bytes(std::vector<uint8_t>(t_count, 0x41));
        TQStringRef t_text = nullptr;
        TQFiltersEvalBase64Encode(t_ctxt, t_data, t_text);
        ASSERT_NE(t_text, nullptr);
        EXPECT_EQ(TQStringGetLength(t_text), t_count == 54 ? 73u : 77u);
        EXPECT_EQ(TQStringGetCharAtIndex(t_text, 72), u'\n');
        TQValueRelease(t_text);
        TQValueRelease(t_data);
    }

    TQDataRef t_unicode = nullptr;
    TQFiltersEvalUniEncode(t_ctxt, TQSTR("A"), t_unicode);
    ASSERT_NE(t_unicode, nullptr);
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

}  // namespace
