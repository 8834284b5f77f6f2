#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "foundation/foundation.h"
#include "test-support.h"

namespace
{
using tq_test::Describe;
using tq_test::MakeName;
using tq_test::ToStd;

// Names made here stay alive for the test process, like literal names.
TQNameRef Key(const std::string &text)
{
    TQNameRef t_name = MakeName(text.c_str());
    static std::vector<TQNameRef> s_keep;
    s_keep.push_back(t_name);
    return t_name;
}

TQNumberRef Number(int32_t value)
{
    TQNumberRef t_number = nullptr;
    EXPECT_TRUE(TQNumberCreateWithInteger(value, t_number));
    return t_number;
}

void Store(TQArrayRef array, const std::string &key, int32_t value, bool case_sensitive = true)
{
    TQNumberRef t_number = Number(value);
    EXPECT_TRUE(TQArrayStoreValue(array, case_sensitive, Key(key), t_number));
    TQValueRelease(t_number);
}

// Iteration ends with the cursor at the table's capacity.
uindex_t Capacity(TQArrayRef array)
{
    uindex_t t_cursor = 0;
    TQNameRef t_key;
    TQValueRef t_value;
    while (TQArrayIterate(array, t_cursor, t_key, t_value))
    {
    }
    return t_cursor;
}

int32_t Fetch(TQArrayRef array, const std::string &key, bool case_sensitive = true)
{
    TQValueRef t_value = nullptr;
    if (!TQArrayFetchValue(array, case_sensitive, Key(key), t_value))
        return -1;
    return TQNumberFetchAsInteger(static_cast<TQNumberRef>(t_value));
}

TQArrayRef MakeMutable()
{
    TQArrayRef t_array = nullptr;
    EXPECT_TRUE(TQArrayCreateMutable(t_array));
    return t_array;
}

using ArrayTest = tq_test::NoPendingErrorTest;

TEST_F(ArrayTest, TableGrowsAlongTheCapacityTable)
{
    TQArrayRef t_array = MakeMutable();
    EXPECT_EQ(Capacity(t_array), 0u);
    const uindex_t t_expected[] = {3, 3, 3, 7, 7, 7, 13, 13, 13, 13, 13, 23};
    for (uindex_t i = 0; i < sizeof(t_expected) / sizeof(t_expected[0]); i++)
    {
        Store(t_array, "k" + std::to_string(i), int32_t(i));
        EXPECT_EQ(Capacity(t_array), t_expected[i]) << "after " << i + 1 << " keys";
        EXPECT_EQ(TQArrayGetCount(t_array), i + 1);
    }
    for (uindex_t i = 0; i < 12; i++)
        EXPECT_EQ(Fetch(t_array, "k" + std::to_string(i)), int32_t(i));
    TQValueRelease(t_array);
}

TEST_F(ArrayTest, TableShrinksOnRemoval)
{
    struct Row
    {
        uindex_t filled;        // keys stored
        uindex_t capacity;      // capacity once filled
        uindex_t shrink_count;  // count at which it shrinks (0: never)
        uindex_t shrunk;        // capacity after shrinking, or after emptying
    } const t_rows[] = {
        {7, 13, 2, 3},
        {20, 41, 10, 13},
        {5, 7, 0, 7},
        {2, 3, 0, 3},
    };
    for (const Row &t_row : t_rows)
    {
        SCOPED_TRACE(t_row.filled);
        TQArrayRef t_array = MakeMutable();
        for (uindex_t i = 0; i < t_row.filled; i++)
            Store(t_array, "s" + std::to_string(i), int32_t(i));
        ASSERT_EQ(Capacity(t_array), t_row.capacity);
        for (uindex_t i = 0; i < t_row.filled; i++)
        {
            ASSERT_TRUE(TQArrayRemoveValue(t_array, true, Key("s" + std::to_string(i))));
            uindex_t t_count = t_row.filled - i - 1;
            ASSERT_EQ(TQArrayGetCount(t_array), t_count);
            if (t_row.shrink_count != 0 && t_count == t_row.shrink_count + 1)
            {
                EXPECT_EQ(Capacity(t_array), t_row.capacity) << "not yet at " << t_count;
            }
            if (t_row.shrink_count != 0 && t_count == t_row.shrink_count)
            {
                EXPECT_EQ(Capacity(t_array), t_row.shrunk);
                break;
            }
        }
        if (t_row.shrink_count == 0)
        {
            EXPECT_EQ(Capacity(t_array), t_row.shrunk);
        }
        // Whatever is left is still found.
        for (uindex_t i = t_row.filled - TQArrayGetCount(t_array); i < t_row.filled; i++)
            EXPECT_EQ(Fetch(t_array, "s" + std::to_string(i)), int32_t(i));
        TQValueRelease(t_array);
    }
}

TEST_F(ArrayTest, CaseSensitivityIsChosenPerOperation)
{
    TQArrayRef t_array = MakeMutable();
    Store(t_array, "key", 1);
    EXPECT_EQ(Fetch(t_array, "KEY", false), 1);
    EXPECT_EQ(Fetch(t_array, "KEY", true), -1);
    EXPECT_FALSE(TQErrorIsPending());

    // Stored case-sensitively, the two spellings are two entries.
    Store(t_array, "KEY", 2);
    EXPECT_EQ(TQArrayGetCount(t_array), 2u);
    int32_t t_either = Fetch(t_array, "Key", false);
    EXPECT_TRUE(t_either == 1 || t_either == 2);

    // A caseless store replaces whichever it finds.
    Store(t_array, "kEy", 3, false);
    EXPECT_EQ(TQArrayGetCount(t_array), 2u);

    // Removing an absent key succeeds and changes nothing.
    EXPECT_TRUE(TQArrayRemoveValue(t_array, true, Key("absent")));
    EXPECT_EQ(TQArrayGetCount(t_array), 2u);
    TQValueRelease(t_array);
}

TEST_F(ArrayTest, CopiesShareUntilTheFirstChange)
{
    TQArrayRef t_mutable = MakeMutable();
    Store(t_mutable, "a", 1);
    Store(t_mutable, "b", 2);

    TQArrayRef t_copy = nullptr, t_second = nullptr;
    ASSERT_TRUE(TQArrayCopy(t_mutable, t_copy));
    ASSERT_TRUE(TQArrayCopy(t_mutable, t_second));
    EXPECT_EQ(t_copy, t_second);  // no change in between: the same immutable array
    EXPECT_FALSE(TQArrayIsMutable(t_copy));
    EXPECT_TRUE(TQArrayIsMutable(t_mutable));
    EXPECT_EQ(TQArrayGetCount(t_mutable), 2u);
    EXPECT_EQ(Fetch(t_mutable, "a"), 1);

    Store(t_mutable, "a", 10);
    Store(t_mutable, "c", 3);
    EXPECT_EQ(Fetch(t_copy, "a"), 1);
    EXPECT_EQ(Fetch(t_copy, "c"), -1);
    EXPECT_EQ(TQArrayGetCount(t_copy), 2u);
    EXPECT_EQ(Fetch(t_mutable, "a"), 10);

    // A mutable copy of the immutable array reads through it until changed.
    TQArrayRef t_editable = nullptr;
    ASSERT_TRUE(TQArrayMutableCopy(t_copy, t_editable));
    EXPECT_TRUE(TQArrayIsMutable(t_editable));
    EXPECT_EQ(Fetch(t_editable, "b"), 2);
    EXPECT_TRUE(TQArrayRemoveValue(t_editable, true, Key("b")));
    EXPECT_EQ(Fetch(t_editable, "b"), -1);
    EXPECT_EQ(Fetch(t_copy, "b"), 2);

    // Consuming copies of a sole reference reuse the array itself.
    TQArrayRef t_frozen = nullptr;
    ASSERT_TRUE(TQArrayCopyAndRelease(t_editable, t_frozen));
    EXPECT_EQ(t_frozen, t_editable);
    EXPECT_FALSE(TQArrayIsMutable(t_frozen));

    for (TQArrayRef t_array : {t_frozen, t_second, t_copy, t_mutable})
        TQValueRelease(t_array);
}

TEST_F(ArrayTest, CopyFreezesNestedValues)
{
    TQArrayRef t_inner = MakeMutable();
    Store(t_inner, "x", 1);
    TQArrayRef t_outer = MakeMutable();
    ASSERT_TRUE(TQArrayStoreValue(t_outer, true, Key("inner"), t_inner));
    TQValueRelease(t_inner);

    TQArrayRef t_copy = nullptr;
    ASSERT_TRUE(TQArrayCopy(t_outer, t_copy));
    TQValueRef t_value = nullptr;
    ASSERT_TRUE(TQArrayFetchValue(t_copy, true, Key("inner"), t_value));
    EXPECT_FALSE(TQArrayIsMutable(static_cast<TQArrayRef>(t_value)));
    EXPECT_EQ(Fetch(static_cast<TQArrayRef>(t_value), "x"), 1);
    TQValueRelease(t_copy);
    TQValueRelease(t_outer);
}

TEST_F(ArrayTest, EqualityIgnoresSlotOrderButNotKeyCase)
{
    // The same entries in different insertion orders and table sizes.
    TQArrayRef t_a = MakeMutable();
    TQArrayRef t_b = MakeMutable();
    for (int i = 0; i < 4; i++)
        Store(t_a, "e" + std::to_string(i), i);
    for (int i = 0; i < 12; i++)
        Store(t_b, "f" + std::to_string(i), i);
    for (int i = 11; i >= 0; i--)
    {
        if (i < 4)
            Store(t_b, "e" + std::to_string(i), i);
        ASSERT_TRUE(TQArrayRemoveValue(t_b, true, Key("f" + std::to_string(i))));
    }
    EXPECT_TRUE(TQValueIsEqualTo(t_a, t_b));
    EXPECT_EQ(TQValueHash(t_a), TQValueHash(t_b));

    TQArrayRef t_upper = MakeMutable();
    for (int i = 0; i < 4; i++)
        Store(t_upper, "E" + std::to_string(i), i);
    EXPECT_FALSE(TQValueIsEqualTo(t_a, t_upper));

    Store(t_b, "e0", 99);
    EXPECT_FALSE(TQValueIsEqualTo(t_a, t_b));
    for (TQArrayRef t_array : {t_a, t_b, t_upper})
        TQValueRelease(t_array);
}

TEST_F(ArrayTest, IterationAndDescriptionFollowSlotOrder)
{
    TQArrayRef t_array = MakeMutable();
    for (int i = 0; i < 5; i++)
        Store(t_array, "d" + std::to_string(i), i);

    std::string t_expected = "{";
    std::set<std::string> t_seen;
    uindex_t t_cursor = 0, t_previous = 0;
    TQNameRef t_key;
    TQValueRef t_value;
    while (TQArrayIterate(t_array, t_cursor, t_key, t_value))
    {
        EXPECT_GT(t_cursor, t_previous);
        t_previous = t_cursor;
        std::string t_text = ToStd(TQNameGetString(t_key));
        t_seen.insert(t_text);
        if (t_expected.size() > 1)
            t_expected += ", ";
        t_expected += t_text + ": " + std::to_string(TQNumberFetchAsInteger(static_cast<TQNumberRef>(t_value)));
    }
    t_expected += "}";
    EXPECT_EQ(t_seen.size(), 5u);
    EXPECT_EQ(Describe(t_array), t_expected);
    EXPECT_EQ(Describe(kTQEmptyArray), "{}");
    TQValueRelease(t_array);
}

TEST_F(ArrayTest, CreateFreezesAndSharesTheEmptyArray)
{
    TQArrayRef t_empty = nullptr;
    ASSERT_TRUE(TQArrayCreate(true, nullptr, nullptr, 0, t_empty));
    EXPECT_EQ(t_empty, kTQEmptyArray);
    EXPECT_FALSE(TQArrayIsMutable(t_empty));
    EXPECT_TRUE(TQArrayIsEmpty(t_empty));
    TQValueRelease(t_empty);

    TQNameRef t_keys[] = {Key("one"), Key("two")};
    TQNumberRef t_one = Number(1), t_two = Number(2);
    TQValueRef t_values[] = {t_one, t_two};
    TQArrayRef t_array = nullptr;
    ASSERT_TRUE(TQArrayCreate(true, t_keys, t_values, 2, t_array));
    EXPECT_FALSE(TQArrayIsMutable(t_array));
    EXPECT_EQ(TQArrayGetCount(t_array), 2u);
    EXPECT_EQ(Fetch(t_array, "two"), 2);
    TQValueRelease(t_one);
    TQValueRelease(t_two);
    TQValueRelease(t_array);
}

}  // namespace
