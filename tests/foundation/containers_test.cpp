#include <gtest/gtest.h>

#include <string>

#include "foundation/foundation.h"
#include "test-support.h"

namespace
{
using tq_test::Describe;
using tq_test::MakeString;
using tq_test::NativeChars;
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

TEST_F(ContainersTest, StringListJoinsElements)
{
    TQListRef t_list = nullptr;
    ASSERT_TRUE(TQListCreateMutableWithDelimiterChar(',', t_list));
    EXPECT_EQ(ListText(t_list), "");

    TQStringRef t_empty = MakeString("");
    ASSERT_TRUE(TQListAppend(t_list, t_empty));
    EXPECT_FALSE(TQListIsEmpty(t_list));
    EXPECT_EQ(ListText(t_list), "");

    TQListRef t_inner = nullptr;
    ASSERT_TRUE(TQListCreateMutableWithDelimiterChar(';', t_inner));
    ASSERT_TRUE(TQListAppendNativeChars(t_inner, NativeChars("x"), 1));
    ASSERT_TRUE(TQListAppendNativeChars(t_inner, NativeChars("y"), 1));

    TQNumberRef t_number = nullptr;
    ASSERT_TRUE(TQNumberCreateWithInteger(42, t_number));
    for (TQValueRef t_element : {static_cast<TQValueRef>(kTQTrue), static_cast<TQValueRef>(kTQFalse),
                                 static_cast<TQValueRef>(kTQTrueName), static_cast<TQValueRef>(t_number),
                                 static_cast<TQValueRef>(t_inner)})
        ASSERT_TRUE(TQListAppend(t_list, t_element));
    EXPECT_EQ(ListText(t_list), ",true,false,true,42,x;y");

    // A copy keeps its text while the list grows on.
    TQListRef t_copy = nullptr;
    ASSERT_TRUE(TQListCopy(t_list, t_copy));
    ASSERT_TRUE(TQListAppendNativeChars(t_list, NativeChars("z"), 1));
    EXPECT_EQ(ListText(t_copy), ",true,false,true,42,x;y");
    EXPECT_EQ(ListText(t_list), ",true,false,true,42,x;y,z");
    EXPECT_FALSE(TQValueIsEqualTo(t_copy, t_list));

    // Lists compare by text alone, not by delimiter.
    TQListRef t_same = nullptr;
    ASSERT_TRUE(TQListCreateMutableWithDelimiterChar('\t', t_same));
    ASSERT_TRUE(TQListAppendNativeChars(t_same, NativeChars("x;y"), 3));
    EXPECT_TRUE(TQValueIsEqualTo(t_same, t_inner));
    EXPECT_EQ(TQValueHash(t_same), TQValueHash(t_inner));
    EXPECT_EQ(Describe(t_same), "\"x;y\"");

    TQStringRef t_text = nullptr;
    ASSERT_TRUE(TQListCopyAsStringAndRelease(t_same, t_text));
    EXPECT_EQ(ToStd(t_text), "x;y");
    EXPECT_FALSE(TQStringIsMutable(t_text));

    for (TQValueRef t_value : {static_cast<TQValueRef>(t_text), static_cast<TQValueRef>(t_copy),
                               static_cast<TQValueRef>(t_list), static_cast<TQValueRef>(t_inner),
                               static_cast<TQValueRef>(t_number), static_cast<TQValueRef>(t_empty)})
        TQValueRelease(t_value);
}

TEST_F(ContainersTest, SetMembershipEqualityAndDescription)
{
    TQSetRef t_set = nullptr;
    ASSERT_TRUE(TQSetCreateMutable(t_set));
    for (uindex_t t_index : {1u, 5u, 32u, 100u})
        ASSERT_TRUE(TQSetIncludeIndex(t_set, t_index));
    EXPECT_TRUE(TQSetContainsIndex(t_set, 100));
    EXPECT_FALSE(TQSetContainsIndex(t_set, 127));
    EXPECT_FALSE(TQSetContainsIndex(t_set, 128));  // beyond the limbs
    EXPECT_EQ(Describe(t_set), "{1,5,32,100}");

    TQSetRef t_frozen = nullptr;
    ASSERT_TRUE(TQSetCopy(t_set, t_frozen));
    EXPECT_NE(t_frozen, t_set);
    EXPECT_FALSE(TQSetIncludeIndex(t_frozen, 7));
    EXPECT_FALSE(TQSetContainsIndex(t_frozen, 7));
    EXPECT_TRUE(TQValueIsEqualTo(t_set, t_frozen));

    // Fewer limbs, same members but one: equal once that member is added.
    TQSetRef t_other = nullptr;
    ASSERT_TRUE(TQSetCreateMutable(t_other));
    for (uindex_t t_index : {1u, 5u, 32u})
        ASSERT_TRUE(TQSetIncludeIndex(t_other, t_index));
    EXPECT_FALSE(TQValueIsEqualTo(t_set, t_other));
    ASSERT_TRUE(TQSetIncludeIndex(t_other, 100));
    EXPECT_TRUE(TQValueIsEqualTo(t_set, t_other));
    EXPECT_EQ(TQValueHash(t_set), TQValueHash(t_other));

    for (TQSetRef t_value : {t_set, t_frozen, t_other})
        TQValueRelease(t_value);
}

TEST_F(ContainersTest, ProperListCopiesAndDescription)
{
    TQProperListRef t_list = nullptr;
    ASSERT_TRUE(TQProperListCreateMutable(t_list));
    TQStringRef t_text = MakeString("a");
    TQNumberRef t_number = nullptr;
    ASSERT_TRUE(TQNumberCreateWithInteger(2, t_number));
    ASSERT_TRUE(TQProperListPushElementOntoBack(t_list, t_text));
    ASSERT_TRUE(TQProperListPushElementOntoBack(t_list, t_number));
    EXPECT_EQ(TQProperListGetLength(t_list), 2u);
    EXPECT_EQ(TQProperListFetchElementAtIndex(t_list, 1), static_cast<TQValueRef>(t_number));
    EXPECT_EQ(TQProperListFetchElementAtIndex(t_list, 2), kTQNull);
    EXPECT_EQ(Describe(t_list), "[\"a\", 2]");
    EXPECT_EQ(TQValueHash(t_list), 2u);

    TQProperListRef t_copy = nullptr, t_second = nullptr;
    ASSERT_TRUE(TQProperListCopy(t_list, t_copy));
    ASSERT_TRUE(TQProperListCopy(t_list, t_second));
    EXPECT_EQ(t_copy, t_second);
    ASSERT_TRUE(TQProperListPushElementOntoBack(t_list, kTQTrue));
    EXPECT_EQ(TQProperListGetLength(t_copy), 2u);
    EXPECT_EQ(TQProperListGetLength(t_list), 3u);
    EXPECT_FALSE(TQValueIsEqualTo(t_copy, t_list));

    TQValueRef t_values[] = {t_text, t_number};
    TQProperListRef t_made = nullptr;
    ASSERT_TRUE(TQProperListCreate(t_values, 2, t_made));
    EXPECT_FALSE(TQProperListIsMutable(t_made));
    EXPECT_TRUE(TQValueIsEqualTo(t_made, t_copy));

    TQProperListRef t_editable = nullptr;
    ASSERT_TRUE(TQProperListMutableCopy(t_made, t_editable));
    ASSERT_TRUE(TQProperListPushElementOntoBack(t_editable, kTQFalse));
    EXPECT_EQ(TQProperListGetLength(t_made), 2u);
    EXPECT_EQ(TQProperListGetLength(t_editable), 3u);

    for (TQValueRef t_value : {static_cast<TQValueRef>(t_editable), static_cast<TQValueRef>(t_made),
                               static_cast<TQValueRef>(t_second), static_cast<TQValueRef>(t_copy),
                               static_cast<TQValueRef>(t_list), static_cast<TQValueRef>(t_number),
                               static_cast<TQValueRef>(t_text)})
        TQValueRelease(t_value);
}

}  // namespace
