#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/memory.h"
#include "test-support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Test hook of the data unit.
uindex_t TQDataTestGetCapacity(TQDataRef data);

namespace
{

using tq_test::BytesOf;
using tq_test::Describe;
using tq_test::ExpectOutOfMemoryPending;
using tq_test::MakeData;

using Bytes = std::string;

const uint8_t *Ptr(const char *text)
{
    return reinterpret_cast<const uint8_t *>(text);
}

using DataTest = tq_test::NoPendingErrorTest;

TEST_F(DataTest, CreatesImmutableValues)
{
    TQDataRef t_first = MakeData("ab");
    TQDataRef t_second = MakeData("cde");
    EXPECT_FALSE(TQDataIsMutable(t_first));
    EXPECT_EQ(TQDataGetByteAtIndex(t_second, 2), 'e');

    TQDataRef t_joined = nullptr;
    ASSERT_TRUE(TQDataCreateWithData(t_joined, t_first, t_second));
    EXPECT_EQ(BytesOf(t_joined), "abcde");
    EXPECT_FALSE(TQDataIsMutable(t_joined));

    TQDataRef t_none = nullptr;
    ASSERT_TRUE(TQDataCreateWithData(t_none, kTQEmptyData, kTQEmptyData));
    EXPECT_EQ(t_none, kTQEmptyData);

    uint8_t *t_block = nullptr;
    ASSERT_TRUE(TQMemoryAllocate(3, t_block));
    memcpy(t_block, "xyz", 3);
    TQDataRef t_owned = nullptr;
    ASSERT_TRUE(TQDataCreateWithBytesAndRelease(t_block, 3, t_owned));
    EXPECT_EQ(TQDataGetBytePtr(t_owned), t_block);
    EXPECT_EQ(BytesOf(t_owned), "xyz");

    for (TQDataRef t_data : {t_first, t_second, t_joined, t_none, t_owned})
        TQValueRelease(t_data);
}

TEST_F(DataTest, MutableBuffersGrowIn64ByteSteps)
{
    TQDataRef t_data = nullptr;
    ASSERT_TRUE(TQDataCreateMutable(10, t_data));
    EXPECT_TRUE(TQDataIsMutable(t_data));
    EXPECT_EQ(TQDataGetLength(t_data), 10u);
    EXPECT_EQ(TQDataTestGetCapacity(t_data), 64u);
    memset(TQDataGetBytePtr(t_data), 'a', 10);

    ASSERT_TRUE(TQDataPad(t_data, 'b', 54));
    EXPECT_EQ(TQDataTestGetCapacity(t_data), 64u);
    const Bytes t_six(6, 'c');
    ASSERT_TRUE(TQDataAppendBytes(t_data, Ptr(t_six.data()), 6));
    EXPECT_EQ(TQDataTestGetCapacity(t_data), 128u);
    EXPECT_EQ(BytesOf(t_data), Bytes(10, 'a') + Bytes(54, 'b') + t_six);

    // Removal keeps the buffer.
    ASSERT_TRUE(TQDataRemove(t_data, 1, 0xFFFFFFFFu));
    EXPECT_EQ(BytesOf(t_data), "a");
    EXPECT_EQ(TQDataTestGetCapacity(t_data), 128u);
    TQValueRelease(t_data);
}

TEST_F(DataTest, CopiesClampedRanges)
{
    TQDataRef t_data = MakeData("abcdefgh");
    struct Case
    {
        uindex_t start, count;
        Bytes expected;
    };
    const std::vector<Case> t_cases = {
        {2, 3, "cde"},        {5, 0xFFFFFFFFu, "fgh"}, {0, 100, "abcdefgh"},
        {8, 1, ""},           {20, 2, ""},             {3, 0, ""},
    };
    for (const Case &t_case : t_cases)
    {
        TQDataRef t_copy = nullptr;
        ASSERT_TRUE(TQDataCopyRange(t_data, t_case.start, t_case.count, t_copy));
        EXPECT_EQ(BytesOf(t_copy), t_case.expected) << t_case.start << "," << t_case.count;
        EXPECT_FALSE(TQDataIsMutable(t_copy));
        if (t_case.expected.empty())
        {
            EXPECT_EQ(t_copy, kTQEmptyData);
        }
        TQValueRelease(t_copy);
    }

    // One-byte ranges are the shared value of that byte.
    TQDataRef t_one = nullptr, t_again = nullptr, t_other = MakeData("xbx");
    ASSERT_TRUE(TQDataCopyRange(t_data, 1, 1, t_one));
    ASSERT_TRUE(TQDataCopyRangeAndRelease(t_other, 1, 1, t_again));
    EXPECT_EQ(t_one, t_again);
    EXPECT_EQ(BytesOf(t_one), "b");
    TQValueRelease(t_one);
    TQValueRelease(t_again);
    TQValueRelease(t_data);
}

// Every change, applied to a direct mutable value, to one sharing the bytes of
// a value held elsewhere and to one that holds its target alone.
TEST_F(DataTest, ChangesWorkOnEveryKindOfMutableValue)
{
    struct Case
    {
        const char *name;
        Bytes start;
        std::function<bool(TQDataRef)> change;
        Bytes expected;
    };
    TQDataRef t_xy = MakeData("XY");
    const std::vector<Case> t_cases = {
        {"append bytes", "ab", [](TQDataRef d) { return TQDataAppendBytes(d, Ptr("cd"), 2); }, "abcd"},
        {"append data", "ab", [t_xy](TQDataRef d) { return TQDataAppend(d, t_xy); }, "abXY"},
        {"append byte", "", [](TQDataRef d) { return TQDataAppendByte(d, 'z'); }, "z"},
        {"append itself", "abc", [](TQDataRef d) { return TQDataAppend(d, d); }, "abcabc"},
        {"prepend bytes", "ab", [](TQDataRef d) { return TQDataPrependBytes(d, Ptr("cd"), 2); }, "cdab"},
        {"prepend data", "ab", [t_xy](TQDataRef d) { return TQDataPrepend(d, t_xy); }, "XYab"},
        {"prepend byte", "ab", [](TQDataRef d) { return TQDataPrependByte(d, 0); }, Bytes("\0ab", 3)},
        {"prepend itself", "ab", [](TQDataRef d) { return TQDataPrepend(d, d); }, "abab"},
        {"insert bytes", "abcd", [](TQDataRef d) { return TQDataInsertBytes(d, 2, Ptr("XY"), 2); }, "abXYcd"},
        {"insert beyond the end", "ab", [t_xy](TQDataRef d) { return TQDataInsert(d, 10, t_xy); }, "abXY"},
        {"insert itself", "ab", [](TQDataRef d) { return TQDataInsert(d, 1, d); }, "aabb"},
        {"insert own bytes", "abcd", [](TQDataRef d) { return TQDataInsertBytes(d, 0, TQDataGetBytePtr(d) + 2, 2); }, "cdabcd"},
        {"remove", "abcdef", [](TQDataRef d) { return TQDataRemove(d, 1, 2); }, "adef"},
        {"remove to the end", "abcdef", [](TQDataRef d) { return TQDataRemove(d, 2, 0xFFFFFFFFu); }, "ab"},
        {"remove past the end", "ab", [](TQDataRef d) { return TQDataRemove(d, 5, 1); }, "ab"},
        {"replace growing", "abcd", [](TQDataRef d) { return TQDataReplaceBytes(d, 1, 2, Ptr("xyz"), 3); }, "axyzd"},
        {"replace shrinking", "abcdef", [](TQDataRef d) { return TQDataReplaceBytes(d, 1, 4, Ptr("-"), 1); }, "a-f"},
        {"replace clamped", "abc", [t_xy](TQDataRef d) { return TQDataReplace(d, 2, 0xFFFFFFFFu, t_xy); }, "abXY"},
        {"replace by itself", "abc", [](TQDataRef d) { return TQDataReplace(d, 1, 1, d); }, "aabcc"},
        {"pad", "a", [](TQDataRef d) { return TQDataPad(d, '.', 3); }, "a..."},
        {"reverse even", "abcd", [](TQDataRef d) { return TQDataReverse(d); }, "dcba"},
        {"reverse odd", "abcde", [](TQDataRef d) { return TQDataReverse(d); }, "edcba"},
    };

    enum Form
    {
        kDirect,
        kSharing,
        kSoleHolder
    };
    for (Form t_form : {kDirect, kSharing, kSoleHolder})
    {
        for (const Case &t_case : t_cases)
        {
            SCOPED_TRACE(testing::Message() << t_case.name << " form " << int(t_form));
            TQDataRef t_source = MakeData(t_case.start);
            TQDataRef t_data = nullptr;
            if (t_form == kDirect)
            {
                ASSERT_TRUE(TQDataCreateMutable(0, t_data));
                ASSERT_TRUE(TQDataAppend(t_data, t_source));
            }
            else
                ASSERT_TRUE(TQDataMutableCopy(t_source, t_data));
            if (t_form == kSoleHolder)
            {
                TQValueRelease(t_source);
                t_source = nullptr;
            }

            ASSERT_TRUE(t_case.change(t_data));
            EXPECT_EQ(BytesOf(t_data), t_case.expected);
            EXPECT_TRUE(TQDataIsMutable(t_data));
            if (t_source != nullptr)
            {
                EXPECT_EQ(BytesOf(t_source), t_case.start);
            }
            TQValueRelease(t_data);
            TQValueRelease(t_source);
        }
    }
    TQValueRelease(t_xy);
}

TEST_F(DataTest, CopiesShareBytesUntilTheNextChange)
{
    TQDataRef t_data = nullptr;
    ASSERT_TRUE(TQDataCreateMutable(0, t_data));
    ASSERT_TRUE(TQDataAppendBytes(t_data, Ptr("abc"), 3));

    // An immutable copy takes the buffer over; the mutable value reads through it.
    TQDataRef t_copy = nullptr;
    ASSERT_TRUE(TQDataCopy(t_data, t_copy));
    EXPECT_FALSE(TQDataIsMutable(t_copy));
    EXPECT_EQ(TQDataGetBytePtr(t_data), TQDataGetBytePtr(t_copy));
    EXPECT_EQ(TQDataTestGetCapacity(t_data), 0u);

    TQDataRef t_second = nullptr;
    ASSERT_TRUE(TQDataCopy(t_data, t_second));
    EXPECT_EQ(t_second, t_copy);
    TQValueRelease(t_second);

    ASSERT_TRUE(TQDataAppendByte(t_data, 'd'));
    EXPECT_EQ(BytesOf(t_copy), "abc");
    EXPECT_EQ(BytesOf(t_data), "abcd");
    EXPECT_EQ(TQDataGetLength(t_data), 4u);
    TQDataRef t_d = MakeData("d");
    EXPECT_TRUE(TQDataContains(t_data, t_d));
    EXPECT_FALSE(TQDataContains(t_copy, t_d));
    EXPECT_EQ(TQValueHash(t_data), TQHashBytes("abcd", 4));

    // A mutable copy of a direct mutable value: both read the same bytes and
    // change apart.
    TQDataRef t_mutable = nullptr;
    ASSERT_TRUE(TQDataMutableCopy(t_data, t_mutable));
    ASSERT_TRUE(TQDataReverse(t_mutable));
    ASSERT_TRUE(TQDataAppendByte(t_data, 'e'));
    EXPECT_EQ(BytesOf(t_mutable), "dcba");
    EXPECT_EQ(BytesOf(t_data), "abcde");

    for (TQDataRef t_value : {t_d, t_copy, t_mutable, t_data})
        TQValueRelease(t_value);
}

TEST_F(DataTest, AndReleaseFormsReuseAnUnsharedValue)
{
    // Unshared: the value itself is frozen, then made mutable again.
    TQDataRef t_data = nullptr;
    ASSERT_TRUE(TQDataCreateMutable(0, t_data));
    ASSERT_TRUE(TQDataAppendBytes(t_data, Ptr("abc"), 3));
    TQDataRef t_frozen = nullptr;
    ASSERT_TRUE(TQDataCopyAndRelease(t_data, t_frozen));
    EXPECT_EQ(t_frozen, t_data);
    EXPECT_FALSE(TQDataIsMutable(t_frozen));
    TQDataRef t_thawed = nullptr;
    ASSERT_TRUE(TQDataMutableCopyAndRelease(t_frozen, t_thawed));
    EXPECT_EQ(t_thawed, t_frozen);
    ASSERT_TRUE(TQDataAppendByte(t_thawed, 'd'));
    EXPECT_EQ(BytesOf(t_thawed), "abcd");

    // Shared: the other holder keeps a mutable value of its own.
    TQValueRetain(t_thawed);
    TQDataRef t_copy = nullptr;
    ASSERT_TRUE(TQDataCopyAndRelease(t_thawed, t_copy));
    EXPECT_NE(t_copy, t_thawed);
    EXPECT_TRUE(TQDataIsMutable(t_thawed));
    ASSERT_TRUE(TQDataAppendByte(t_thawed, 'e'));
    EXPECT_EQ(BytesOf(t_copy), "abcd");

    TQDataRef t_again = nullptr;
    TQValueRetain(t_copy);
    ASSERT_TRUE(TQDataMutableCopyAndRelease(t_copy, t_again));
    EXPECT_NE(t_again, t_copy);
    ASSERT_TRUE(TQDataAppendByte(t_again, '!'));
    EXPECT_EQ(BytesOf(t_copy), "abcd");
    EXPECT_EQ(BytesOf(t_again), "abcd!");

    // The value core's copy freezes.
    TQValueRef t_value_copy = nullptr;
    ASSERT_TRUE(TQValueCopy(t_again, t_value_copy));
    EXPECT_FALSE(TQDataIsMutable(static_cast<TQDataRef>(t_value_copy)));
    EXPECT_TRUE(TQValueIsEqualTo(t_value_copy, t_again));

    for (TQValueRef t_value : {static_cast<TQValueRef>(t_thawed), static_cast<TQValueRef>(t_copy),
                               static_cast<TQValueRef>(t_again), t_value_copy})
        TQValueRelease(t_value);
}

TEST_F(DataTest, ComparesAsUnsignedBytesThenByLength)
{
    struct Case
    {
        Bytes left, right;
        int sign;
    };
    const std::vector<Case> t_cases = {
        {"ab", "abc", -1}, {"b", "abc", 1},   {"abc", "abc", 0},
        {"", "", 0},       {"\x80", "\x7F", 1}, {"abd", "abc", 1},
    };
    for (const Case &t_case : t_cases)
    {
        TQDataRef t_left = MakeData(t_case.left), t_right = MakeData(t_case.right);
        int32_t t_result = TQDataCompareTo(t_left, t_right);
        EXPECT_EQ((t_result > 0) - (t_result < 0), t_case.sign) << t_case.left << " / " << t_case.right;
        EXPECT_EQ(TQDataIsEqualTo(t_left, t_right), t_case.sign == 0);
        EXPECT_EQ(TQValueIsEqualTo(t_left, t_right), t_case.sign == 0);
        TQValueRelease(t_left);
        TQValueRelease(t_right);
    }
}

TEST_F(DataTest, SearchesWithinClampedRanges)
{
    TQDataRef t_data = MakeData("abcb");
    struct Case
    {
        Bytes part;
        uindex_t start, count;
        bool first_found;
        uindex_t first;
        bool last_found;
        uindex_t last;
    };
    const std::vector<Case> t_cases = {
        {"b", 2, 2, true, 1, true, 1},
        {"b", 0, 2, true, 1, true, 1},
        {"b", 0, 0xFFFFFFFFu, true, 1, true, 3},
        {"cb", 1, 100, true, 1, true, 1},
        {"abcb", 0, 4, true, 0, true, 0},
        {"bc", 2, 2, false, 0, false, 77},
        {"abcbx", 0, 10, false, 77, false, 77},  // longer than the data
        {"ab", 1, 1, false, 77, false, 77},      // longer than the range
        {"b", 4, 2, false, 77, false, 77},       // empty range
        {"", 0, 4, false, 77, false, 77},        // empty part
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(testing::Message() << t_case.part << " in " << t_case.start << "," << t_case.count);
        TQDataRef t_part = MakeData(t_case.part);
        uindex_t t_offset = 77;
        EXPECT_EQ(TQDataFirstIndexOf(t_data, t_part, t_case.start, t_case.count, t_offset), t_case.first_found);
        EXPECT_EQ(t_offset, t_case.first);
        t_offset = 77;
        EXPECT_EQ(TQDataLastIndexOf(t_data, t_part, t_case.start, t_case.count, t_offset), t_case.last_found);
        EXPECT_EQ(t_offset, t_case.last);
        TQValueRelease(t_part);
    }

    struct Containment
    {
        Bytes part;
        bool contains, begins, ends;
    };
    const std::vector<Containment> t_containments = {
        {"", true, true, true},          {"ab", true, true, false}, {"cb", true, false, true},
        {"bc", true, false, false},      {"abcb", true, true, true}, {"bb", false, false, false},
        {"abcbb", false, false, false},
    };
    for (const Containment &t_case : t_containments)
    {
        TQDataRef t_part = MakeData(t_case.part);
        EXPECT_EQ(TQDataContains(t_data, t_part), t_case.contains) << t_case.part;
        EXPECT_EQ(TQDataBeginsWith(t_data, t_part), t_case.begins) << t_case.part;
        EXPECT_EQ(TQDataEndsWith(t_data, t_part), t_case.ends) << t_case.part;
        TQValueRelease(t_part);
    }
    TQValueRelease(t_data);
}

TEST_F(DataTest, KindOperations)
{
    TQDataRef t_data = MakeData("abc");
    EXPECT_EQ(TQValueHash(t_data), TQHashBytes("abc", 3));
    EXPECT_EQ(Describe(t_data), "<data: 3 B>");
    EXPECT_EQ(TQValueGetTypeCode(t_data), kTQValueTypeCodeData);
    TQValueRelease(t_data);
}

TEST_F(DataTest, ConvertsStringsToTheirNativeBytes)
{
    struct Case
    {
        std::u16string text;
        bool is_mutable;
        Bytes expected;
    };
    const std::vector<Case> t_cases = {
        {u"abc\u00E9", false, "abc\xE9"},
        {u"abc", true, "abc"},
        {u"a\u263A", false, "a?"},
        {u"", false, ""},
    };
    for (const Case &t_case : t_cases)
    {
        TQStringRef t_string = nullptr;
        if (t_case.is_mutable)
        {
            ASSERT_TRUE(TQStringCreateMutable(0, t_string));
            ASSERT_TRUE(TQStringAppendChars(t_string, t_case.text.data(), uindex_t(t_case.text.size())));
        }
        else
            ASSERT_TRUE(TQStringCreateWithChars(t_case.text.data(), uindex_t(t_case.text.size()), t_string));
        TQDataRef t_data = nullptr;
        ASSERT_TRUE(TQDataConvertStringToData(t_string, t_data));
        EXPECT_EQ(BytesOf(t_data), t_case.expected);
        EXPECT_EQ(tq_test::TextOf(t_string), t_case.text);
        if (t_case.expected.empty())
        {
            EXPECT_EQ(t_data, kTQEmptyData);
        }
        TQValueRelease(t_data);
        TQValueRelease(t_string);
    }
}

TEST(DataFailureTest, GrowthBeyondFourGigabytesLeavesTheBytes)
{
    TQErrorReset();
    TQDataRef t_data = MakeData("abc");
    TQDataRef t_mutable = nullptr;
    ASSERT_TRUE(TQDataMutableCopy(t_data, t_mutable));
    EXPECT_FALSE(TQDataPad(t_mutable, 'x', 0xFFFFFFFEu));
    ExpectOutOfMemoryPending();
    EXPECT_EQ(BytesOf(t_mutable), "abc");

    TQDataRef t_huge = nullptr;
    EXPECT_FALSE(TQDataCreateMutable(0xFFFFFFF0u, t_huge));
    ExpectOutOfMemoryPending();
    TQValueRelease(t_mutable);
    TQValueRelease(t_data);
}

}  // namespace
