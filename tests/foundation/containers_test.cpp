#include <gtest/gtest.h>

#include <string>

#include "foundation/foundation.h"
#include "test-support.h"

namespace
{
using tq_test::Describe;
using tq_test::ToStd;

std::string ListText(TQListRef list)
{
    TQStringRef t_text = nullptr;
    EXPECT_TRUE(TQListCopyAsString(list, t_text));
    std::string t_result = ToStd(t_text);
    TQValueRelease(t_text);
    return t_result;
}

using ContainersTest = tq_test::NoPendingErrorTest;

TEST_F(ContainersTest, EmptyConstants)
{
    EXPECT_TRUE(TQDataIsEmpty(kTQEmptyData));
    EXPECT_FALSE(TQDataIsMutable(kTQEmptyData));
    EXPECT_TRUE(TQListIsEmpty(kTQEmptyList));
    EXPECT_EQ(ListText(kTQEmptyList), "");
    EXPECT_TRUE(TQSetIsEmpty(kTQEmptySet));
    EXPECT_FALSE(TQSetIsMutable(kTQEmptySet));
    EXPECT_TRUE(TQProperListIsEmpty(kTQEmptyProperList));
    EXPECT_FALSE(TQProperListIsMutable(kTQEmptyProperList));

    struct Row
    {
        TQValueRef value;
        const char *description;
        uint32_t hash;
    } const t_rows[] = {
        {kTQEmptyData, "<data: 0 B>", 0},
        {kTQEmptySet, "{}", 0},
        {kTQEmptyProperList, "[]", 0},
        {kTQEmptyList, "\"\"", TQStringHash(kTQEmptyString, kTQStringCompareExact)},
    };
    for (const Row &t_row : t_rows)
    {
        EXPECT_EQ(Describe(t_row.value), t_row.description);
        EXPECT_EQ(TQValueHash(t_row.value), t_row.hash) << t_row.description;
    }

    TQDataRef t_data = nullptr;
    ASSERT_TRUE(TQDataCreateWithBytes(nullptr, 0, t_data));
    EXPECT_EQ(t_data, kTQEmptyData);
    TQValueRelease(t_data);
}

TEST_F(ContainersTest, DataBytesEqualityAndHash)
{
    const uint8_t t_bytes[] = {'a', 'b', 'c'};
    TQDataRef t_a = nullptr, t_b = nullptr, t_short = nullptr;
    ASSERT_TRUE(TQDataCreateWithBytes(t_bytes, 3, t_a));
    ASSERT_TRUE(TQDataCreateWithBytes(t_bytes, 3, t_b));
    ASSERT_TRUE(TQDataCreateWithBytes(t_bytes, 2, t_short));
    EXPECT_NE(t_a, t_b);
    EXPECT_NE(TQDataGetBytePtr(t_a), t_bytes);
    EXPECT_EQ(TQDataGetLength(t_a), 3u);
    EXPECT_TRUE(TQValueIsEqualTo(t_a, t_b));
    EXPECT_FALSE(TQValueIsEqualTo(t_a, t_short));
    EXPECT_EQ(TQValueHash(t_a), TQHashBytes(t_bytes, 3));
    EXPECT_EQ(Describe(t_a), "<data: 3 B>");

    TQDataRef t_copy = nullptr;
    ASSERT_TRUE(TQDataCopy(t_a, t_copy));
    EXPECT_EQ(t_copy, t_a);
    for (TQDataRef t_data : {t_a, t_b, t_short, t_copy})
        TQValueRelease(t_data);
}

}  // namespace
