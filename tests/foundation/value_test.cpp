/*
 * Exercises the value layer through its public calls and its test counters: the shared constants,
 * the record pools, the table of interned values, and custom types driven by callbacks. The
 * interning tests work with differences from a reading taken first, because the table may already
 * hold entries from elsewhere. The custom tests build values with MakeCounter, which stores a key
 * that the counting callbacks read back through BodyOf. Those callbacks report into s_counts,
 * which the fixture clears before each test along with making a fresh type. References are
 * released by hand, and the calls ending in AndRelease consume their argument, so such a value
 * must not be released again.
 */
#include "foundation/foundation.h"
#include "foundation/value-private.h"
#include "test-support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace
{

using tq_test::Describe;
using tq_test::ExpectOutOfMemoryPending;
using tq_test::MakeMutableString;
using tq_test::MakeString;
using tq_test::NativeChars;

using ValueTest = tq_test::ClearErrorTest;

////////////////////////////////////////////////////////////////////////////////
// Null and booleans

TEST_F(ValueTest, NullAndBooleans)
{
    // There is no result to check here: the line passes by not crashing, which lets cleanup code
    // release a reference that was never set.
    TQValueRelease(nullptr);

    // The hashes are pinned to exact constants, so changing one in the library fails here even if
    // the three stay distinct.
    EXPECT_EQ(TQValueHash(kTQNull), 0xDEADBEEFu);
    EXPECT_EQ(TQValueHash(kTQTrue), 0xFEEDBEEFu);
    EXPECT_EQ(TQValueHash(kTQFalse), 0xDEADFEEDu);

    EXPECT_EQ(TQValueGetTypeCode(kTQNull), kTQValueTypeCodeNull);
    EXPECT_EQ(TQValueGetTypeCode(kTQTrue), kTQValueTypeCodeBoolean);
    // Which boolean a value is, is told by identity alone.
    EXPECT_EQ(kTQTrue->flags, kTQFalse->flags);
    EXPECT_EQ(TQValueGetTypeInfo(kTQNull), kTQNullTypeInfo);
    EXPECT_EQ(TQValueGetTypeInfo(kTQTrue), kTQBooleanTypeInfo);

    // The constants count as unique although nothing here interned them, so comparing their
    // pointers is enough.
    EXPECT_TRUE(TQValueIsUnique(kTQNull));
    EXPECT_TRUE(TQValueIsUnique(kTQFalse));
    EXPECT_FALSE(TQValueIsEqualTo(kTQTrue, kTQFalse));
    EXPECT_FALSE(TQValueIsEqualTo(kTQNull, kTQFalse));
    EXPECT_TRUE(TQValueIsEqualTo(kTQTrue, kTQTrue));

    // The constant is shared, so its count is read first and only the change is checked: one more
    // after the create, and back to the start after the release.
    uint32_t t_count = TQValueGetRetainCount(kTQTrue);
    TQBooleanRef t_boolean;
    ASSERT_TRUE(TQBooleanCreateWithBool(true, t_boolean));
    EXPECT_EQ(t_boolean, kTQTrue);
    EXPECT_EQ(TQValueGetRetainCount(kTQTrue), t_count + 1);
    TQValueRelease(t_boolean);
    // The variable now holds the other constant, whose retain and release must leave the count of
    // kTQTrue alone.
    ASSERT_TRUE(TQBooleanCreateWithBool(false, t_boolean));
    EXPECT_EQ(t_boolean, kTQFalse);
    TQValueRelease(t_boolean);
    EXPECT_EQ(TQValueGetRetainCount(kTQTrue), t_count);

    EXPECT_EQ(Describe(kTQNull), "<null>");
    EXPECT_EQ(Describe(kTQTrue), "true");
    EXPECT_EQ(Describe(kTQFalse), "false");
    // The log output is not captured; this only shows that logging a constant does not crash.
    TQValueLog(kTQNull);

    // Immutable: the copy is the value itself, and there is no mutable copy.
    TQValueRef t_copy;
    // The copy is the same pointer but still a reference the caller owns, hence the release after
    // the check.
    ASSERT_TRUE(TQValueCopy(kTQNull, t_copy));
    EXPECT_EQ(t_copy, kTQNull);
    TQValueRelease(t_copy);
    EXPECT_FALSE(TQValueIsMutable(kTQNull));
    // After a false result t_copy is not read again, because the call promises nothing about it
    // here.
    EXPECT_FALSE(TQValueMutableCopy(kTQTrue, t_copy));
    EXPECT_FALSE(TQValueMutableCopyAndRelease(kTQTrue, t_copy));
    // Refusing a mutable copy is an answer and not an error: both calls returned false, yet
    // nothing is pending.
    EXPECT_FALSE(TQErrorIsPending());
}

TEST_F(ValueTest, DispatchesToTheKind)
{
    TQStringRef t_string = MakeString("abc");
    TQStringRef t_other = MakeString("abc");
    EXPECT_EQ(TQValueGetTypeCode(t_string), kTQValueTypeCodeString);
    EXPECT_EQ(TQValueGetTypeInfo(t_string), kTQStringTypeInfo);
    EXPECT_TRUE(TQValueIsEqualTo(t_string, t_other));
    // Values that compare equal must hash alike, so the generic hash has to be the one for exact
    // comparison and not for a caseless one.
    EXPECT_EQ(TQValueHash(t_string), TQStringHash(t_string, kTQStringCompareExact));
    EXPECT_EQ(Describe(t_string), "\"abc\"");
    EXPECT_FALSE(TQValueIsMutable(t_string));

    // Same text, different kinds: the kind check comes first.
    TQValueRef t_name = TQNAME("abc");
    EXPECT_FALSE(TQValueIsEqualTo(t_string, t_name));
    // A name is unique from the start, while a plain string with the same text is not until it is
    // interned.
    EXPECT_TRUE(TQValueIsUnique(t_name));
    EXPECT_FALSE(TQValueIsUnique(t_string));

    TQValueRelease(t_string);
    TQValueRelease(t_other);
}

////////////////////////////////////////////////////////////////////////////////
// Pools

TEST_F(ValueTest, PoolKeepsAtMost32RecordsAndReusesTheLast)
{
    // 40 is the pool's 32 plus 8, so the same records first drain the pool and later overfill it.
    constexpr int kCount = 40;
    std::vector<TQNumberRef> t_numbers;
    for (int i = 0; i < kCount; ++i)
    {
        TQNumberRef t_number;
        ASSERT_TRUE(TQNumberCreateWithInteger(100000 + i, t_number));
        t_numbers.push_back(t_number);
    }
    // Taking 40 records empties a pool of at most 32.
    EXPECT_EQ(TQValueTestGetPoolCount(kTQValueTypeCodeNumber), 0u);

    // Releasing in index order makes record 31 the last one in, and so the head of the pool.
    for (int i = 0; i < 32; ++i)
        TQValueRelease(t_numbers[i]);
    EXPECT_EQ(TQValueTestGetPoolCount(kTQValueTypeCodeNumber), 32u);
    // Only the address is taken, as an integer: the record has been released and must not be read.
    uintptr_t t_last_pooled = reinterpret_cast<uintptr_t>(t_numbers[31]);

    // The 33rd and later are freed, not pooled.
    for (int i = 32; i < kCount; ++i)
        TQValueRelease(t_numbers[i]);
    EXPECT_EQ(TQValueTestGetPoolCount(kTQValueTypeCodeNumber), 32u);

    // The next record comes from the head of the pool, cleared.
    TQNumberRef t_reused;
    // The record last held 100031. Reading 7, a count of 1 and no unique flag shows that nothing
    // of that life is left.
    ASSERT_TRUE(TQNumberCreateWithInteger(7, t_reused));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(t_reused), t_last_pooled);
    EXPECT_EQ(TQValueGetRetainCount(t_reused), 1u);
    EXPECT_FALSE(TQValueIsUnique(t_reused));
    EXPECT_EQ(TQNumberFetchAsInteger(t_reused), 7);
    // One record was taken from the full pool, 32 - 1 = 31; the release below puts it back.
    EXPECT_EQ(TQValueTestGetPoolCount(kTQValueTypeCodeNumber), 31u);
    TQValueRelease(t_reused);
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang reports the sanitizer through __has_feature and GCC through __SANITIZE_ADDRESS__. The two
// conditions are nested because a compiler without __has_feature cannot parse the call, even
// behind a defined() test on the same line.
#define TQ_TEST_ADDRESS_SANITIZER 1
#endif
#endif
#if !defined(__SANITIZE_ADDRESS__) && !defined(TQ_TEST_ADDRESS_SANITIZER)
// Records past the pool's capacity are kept for later records of their kind;
// each comes back cleared, with no flag of its last life.
TEST_F(ValueTest, RecordsPastThePoolAreReusedCleared)
{
    // 48 is the pool's 32 plus 16 records that have to go elsewhere.
    constexpr int kCount = 48;
    std::vector<TQStringRef> t_strings;
    std::vector<uintptr_t> t_spare_addresses;
    for (int i = 0; i < kCount; ++i)
    {
        char t_text[32];
        // The number keeps the texts distinct. Equal texts would intern to one entry, and there
        // would be fewer than 48 records to release.
        std::snprintf(t_text, sizeof t_text, "spare record %d", i);
        TQValueRef t_unique = nullptr;
        // Interning sets the unique flag, so each record dies with a flag that its next life must
        // not inherit.
        ASSERT_TRUE(TQValueInterAndRelease(MakeString(t_text), t_unique));
        ASSERT_TRUE(TQValueIsUnique(t_unique));
        t_strings.push_back(static_cast<TQStringRef>(t_unique));
    }
    for (int i = 0; i < kCount; ++i)
    {
        // The pool count is read around each release: if it does not move, the record went past
        // the pool and its address is noted as a spare.
        uint32_t t_pooled = TQValueTestGetPoolCount(kTQValueTypeCodeString);
        // The address has to be taken before the release, while the record is still alive.
        uintptr_t t_address = reinterpret_cast<uintptr_t>(t_strings[i]);
        TQValueRelease(t_strings[i]);
        if (TQValueTestGetPoolCount(kTQValueTypeCodeString) == t_pooled)
            t_spare_addresses.push_back(t_address);
    }
    EXPECT_EQ(TQValueTestGetPoolCount(kTQValueTypeCodeString), 32u);
    // A pool that starts empty takes 32 of the 48 and leaves 16 spares. One that already holds
    // records takes fewer, so 16 is a lower bound.
    EXPECT_GE(t_spare_addresses.size(), size_t(kCount - 32));

    std::vector<TQStringRef> t_again;
    uint32_t t_spares_reused = 0;
    for (int i = 0; i < kCount; ++i)
    {
        // Equal text is fine here, because strings that are not interned each get a record of
        // their own.
        TQStringRef t_string = MakeString("x");
        EXPECT_FALSE(TQValueIsUnique(t_string));
        EXPECT_EQ(TQValueGetRetainCount(t_string), 1u);
        EXPECT_EQ(TQStringGetLength(t_string), 1u);
        EXPECT_TRUE(TQStringIsEqualToCString(t_string, "x", kTQStringCompareExact));
        for (uintptr_t t_address : t_spare_addresses)
            if (reinterpret_cast<uintptr_t>(t_string) == t_address)
                t_spares_reused += 1;
        // The strings stay alive until the loop is done; releasing one early would let the same
        // record be handed out and counted twice.
        t_again.push_back(t_string);
    }
    // The pool's records first, then the spares, the last kept first.
    EXPECT_EQ(t_spares_reused, uint32_t(kCount - 32));
    for (TQStringRef t_string : t_again)
        TQValueRelease(t_string);
}
#endif

////////////////////////////////////////////////////////////////////////////////
// Interning

TEST_F(ValueTest, InterningEqualStringsGivesOneRecord)
{
    TQStringRef t_first = MakeString("interned text");
    TQStringRef t_second = MakeString("interned text");
    // The rest of the test means something only if the two equal strings begin as separate
    // records.
    ASSERT_NE(t_first, t_second);

    TQValueRef t_unique;
    ASSERT_TRUE(TQValueInter(t_first, t_unique));
    EXPECT_TRUE(TQValueIsUnique(t_unique));
    // The count is read and not assumed to be 1, since the entry may be t_first itself, to which
    // the test still holds a reference.
    uint32_t t_count = TQValueGetRetainCount(t_unique);

    TQValueRef t_again;
    ASSERT_TRUE(TQValueInter(t_second, t_again));
    EXPECT_EQ(t_again, t_unique);
    // Finding an existing entry adds one reference to it, owned by the caller through t_again.
    EXPECT_EQ(TQValueGetRetainCount(t_unique), t_count + 1);
    // The caller's own string is untouched.
    EXPECT_EQ(TQValueGetRetainCount(t_second), 1u);
    EXPECT_FALSE(TQValueIsUnique(t_second));

    // The consuming form hands the entry out and releases the caller's string
    // (the sanitizer build reports it if it does not).
    TQValueRef t_third;
    // t_second is gone after this call, which is why it is missing from the releases at the end.
    ASSERT_TRUE(TQValueInterAndRelease(t_second, t_third));
    EXPECT_EQ(t_third, t_unique);
    EXPECT_EQ(TQValueGetRetainCount(t_unique), t_count + 2);

    // Interning a unique value hands out the value itself.
    TQValueRef t_itself;
    // Even when the same pointer comes back it carries a new reference, released right after the
    // check.
    ASSERT_TRUE(TQValueInter(t_unique, t_itself));
    EXPECT_EQ(t_itself, t_unique);
    TQValueRelease(t_itself);

    TQValueRelease(t_third);
    TQValueRelease(t_again);
    TQValueRelease(t_unique);
    TQValueRelease(t_first);
}

TEST_F(ValueTest, InterningAMutableStringStoresAnImmutableCopy)
{
    TQStringRef t_mutable = MakeMutableString("mutable text");

    TQValueRef t_unique;
    // The table finds entries by their hash, so it cannot hold a value whose text may change
    // later; a mutable string has to be copied first.
    ASSERT_TRUE(TQValueInter(t_mutable, t_unique));
    ASSERT_NE(t_unique, t_mutable);
    EXPECT_FALSE(TQStringIsMutable(static_cast<TQStringRef>(t_unique)));
    EXPECT_TRUE(TQValueIsUnique(t_unique));
    EXPECT_TRUE(TQStringIsMutable(t_mutable));
    EXPECT_FALSE(TQValueIsUnique(t_mutable));
    // The count is still 1, so the entry is an independent copy and does not keep the caller's
    // string alive.
    EXPECT_EQ(TQValueGetRetainCount(t_mutable), 1u);

    // Changing the mutable string afterwards leaves the entry alone.
    ASSERT_TRUE(TQStringAppendChar(t_mutable, u'!'));
    EXPECT_TRUE(TQStringIsEqualToCString(static_cast<TQStringRef>(t_unique), "mutable text", kTQStringCompareExact));
    EXPECT_TRUE(TQStringIsEqualToCString(t_mutable, "mutable text!", kTQStringCompareExact));

    TQValueRelease(t_unique);
    TQValueRelease(t_mutable);
}

TEST_F(ValueTest, StringAndStringListOfEqualTextAreBothKept)
{
    // Joined by its delimiter, the list reads "one,two", the same text as the string interned
    // below. Only the kind tells the two apart.
    TQListRef t_list;
    ASSERT_TRUE(TQListCreateMutableWithDelimiterChar(',', t_list));
    ASSERT_TRUE(TQListAppendNativeChars(t_list, NativeChars("one"), 3));
    ASSERT_TRUE(TQListAppendNativeChars(t_list, NativeChars("two"), 3));

    TQValueRef t_unique_string, t_unique_list;
    ASSERT_TRUE(TQValueInterAndRelease(MakeString("one,two"), t_unique_string));
    // This consumes t_list, so only the interned references are released at the end.
    ASSERT_TRUE(TQValueInterAndRelease(t_list, t_unique_list));
    EXPECT_NE(t_unique_list, t_unique_string);
    EXPECT_EQ(TQValueGetTypeCode(t_unique_list), kTQValueTypeCodeList);
    EXPECT_EQ(TQValueGetTypeCode(t_unique_string), kTQValueTypeCodeString);

    TQValueRelease(t_unique_list);
    TQValueRelease(t_unique_string);
}

TEST_F(ValueTest, ReleasedEntryLeavesATombstoneThatIsReused)
{
    TQValueRef t_unique;
    ASSERT_TRUE(TQValueInterAndRelease(MakeString("short-lived entry"), t_unique));
    // The readings are taken while the entry is live, so they include it.
    uint32_t t_used = TQValueTestGetUniqueTableUsed();
    uint32_t t_tombstones = TQValueTestGetUniqueTableTombstoneCount();
    uint32_t t_capacity = TQValueTestGetUniqueTableCapacity();

    TQValueRelease(t_unique);
    // With 10 used and 2 tombstones before, the release gives 9 and 3. The slot is marked and not
    // emptied, because an empty slot would cut short the probe for another entry stored beyond it.
    EXPECT_EQ(TQValueTestGetUniqueTableUsed(), t_used - 1);
    EXPECT_EQ(TQValueTestGetUniqueTableTombstoneCount(), t_tombstones + 1);

    // An equal value is a new entry; its probe meets a tombstone first.
    TQValueRef t_new;
    ASSERT_TRUE(TQValueInterAndRelease(MakeString("short-lived entry"), t_new));
    EXPECT_TRUE(TQValueIsUnique(t_new));
    EXPECT_EQ(TQValueGetRetainCount(t_new), 1u);
    // Continuing that example, the counters return to 10 and 2: the equal text hashes alike, and
    // the new entry takes over a tombstone instead of a fresh slot.
    EXPECT_EQ(TQValueTestGetUniqueTableUsed(), t_used);
    EXPECT_EQ(TQValueTestGetUniqueTableTombstoneCount(), t_tombstones);
    EXPECT_EQ(TQValueTestGetUniqueTableCapacity(), t_capacity);
    TQValueRelease(t_new);
}

TEST_F(ValueTest, TableGrowsOnlyWhenFullToTheNextCapacity)
{
    std::vector<TQValueRef> t_entries;
    int t_growths = 0;
    // The loop ends at the third growth. The bound of 100000 stops it if the table does not grow,
    // and the check after the loop then fails.
    for (int i = 0; t_growths < 3 && i < 100000; ++i)
    {
        char t_text[48];
        std::snprintf(t_text, sizeof t_text, "growth entry %d", i);
        // Capacity and use are read before the insertion, as the checks below compare the table
        // just before and just after it grew.
        uint32_t t_capacity = TQValueTestGetUniqueTableCapacity();
        uint32_t t_used = TQValueTestGetUniqueTableUsed();

        TQValueRef t_unique;
        ASSERT_TRUE(TQValueInterAndRelease(MakeString(t_text), t_unique));
        t_entries.push_back(t_unique);

        uint32_t t_new_capacity = TQValueTestGetUniqueTableCapacity();
        if (t_new_capacity == t_capacity)
            continue;
        t_growths += 1;
        // Every slot was live (the table fills completely), and the new
        // capacity is the first whose fill limit takes one more entry.
        EXPECT_EQ(t_used, t_capacity);
        // Finds the first limit that is large enough. With 13 entries in use it skips the limits
        // below 14 and stops at the first of 14 or more.
        unsigned t_index = 1;
        while (kTQHashTableFillLimits[t_index] < t_used + 1)
            ++t_index;
        EXPECT_EQ(t_new_capacity, kTQHashTableCapacities[t_index]);
        // Growing moves only live entries, so the rebuilt table starts without tombstones.
        EXPECT_EQ(TQValueTestGetUniqueTableTombstoneCount(), 0u);
        EXPECT_EQ(TQValueTestGetUniqueTableUsed(), t_used + 1);
    }
    EXPECT_EQ(t_growths, 3);

    // Every entry is still found after the moves.
    for (size_t i = 0; i < t_entries.size(); ++i)
    {
        char t_text[48];
        std::snprintf(t_text, sizeof t_text, "growth entry %zu", i);
        TQValueRef t_found;
        // Interning an equal text again must find the stored pointer. A lookup that missed after a
        // move would make a second entry, and the pointers would differ.
        ASSERT_TRUE(TQValueInterAndRelease(MakeString(t_text), t_found));
        EXPECT_EQ(t_found, t_entries[i]) << t_text;
        // Drops only the reference this lookup added; the one held in t_entries stays until the
        // end.
        TQValueRelease(t_found);
    }

    uint32_t t_used = TQValueTestGetUniqueTableUsed();
    for (TQValueRef t_entry : t_entries)
        TQValueRelease(t_entry);
    // Each release was the last reference to its entry, so use falls by exactly the number of
    // entries made here.
    EXPECT_EQ(TQValueTestGetUniqueTableUsed(), t_used - t_entries.size());
}

////////////////////////////////////////////////////////////////////////////////
// Custom values

// Counts the callbacks a custom type receives. The body is a key that drives
// equality and hashing, and a mutability flag.
struct CounterBody
{
    int32_t key;
    bool is_mutable;
};

// One counter for each callback, so a test can tell both that a callback ran and that it was not
// asked.
struct CallbackCounts
{
    int destroy, copy, equal, hash, describe, is_mutable, mutable_copy;
};
// Global because the callbacks receive only values and have no parameter for a test's own data.
CallbackCounts s_counts;
// Valid only while a CustomValueTest runs: SetUp creates it and TearDown releases it.
TQTypeInfoRef s_counter_type;

// The value must have been created with room for a CounterBody, as MakeCounter does. The reference
// points into the value and is good only while the value lives.
CounterBody &BodyOf(TQValueRef value)
{
    return *static_cast<CounterBody *>(TQValueGetCustomBody(value));
}

// The caller owns the new value. If creation fails the body is not touched, and the callbacks
// below pass that failure on.
bool MakeCounter(TQTypeInfoRef type, int32_t key, bool is_mutable, TQValueRef &r_value)
{
    if (!TQValueCreateCustom(type, sizeof(CounterBody), r_value))
        return false;
    BodyOf(r_value) = CounterBody{key, is_mutable};
    return true;
}

void CounterDestroy(TQValueRef)
{
    s_counts.destroy += 1;
}

// An immutable value is its own copy, while a mutable one gets a new immutable counter with the
// same key. With release set, the caller's reference is used up on success; on failure it is left
// alone.
bool CounterCopy(TQValueRef value, bool release, TQValueRef &r_copy)
{
    s_counts.copy += 1;
    if (!BodyOf(value).is_mutable)
    {
        // With a count of 1, a plain copy raises it to 2 and the caller holds both. A consuming
        // copy leaves it at 1, as the caller's reference becomes the result.
        r_copy = release ? value : TQValueRetain(value);
        return true;
    }
    if (!MakeCounter(TQValueGetTypeInfo(value), BodyOf(value).key, false, r_copy))
        return false;
    // The original is released only after the copy exists, because its key is needed to make the
    // copy and a failure must leave it intact.
    if (release)
        TQValueRelease(value);
    return true;
}

bool CounterEqual(TQValueRef value, TQValueRef other)
{
    s_counts.equal += 1;
    return BodyOf(value).key == BodyOf(other).key;
}

// Agrees with CounterEqual, since both use only the key. A negative key wraps, so -1 hashes to
// 4294967295.
uint32_t CounterHash(TQValueRef value)
{
    s_counts.hash += 1;
    return uint32_t(BodyOf(value).key);
}

bool CounterDescribe(TQValueRef, TQStringRef &r_description)
{
    s_counts.describe += 1;
    return TQStringCopy(TQSTR("a counter"), r_description);
}

bool CounterIsMutable(TQValueRef value)
{
    s_counts.is_mutable += 1;
    return BodyOf(value).is_mutable;
}

// Makes a new record even from a value that is already mutable, so changes to one do not show in
// the other.
bool CounterMutableCopy(TQValueRef value, bool release, TQValueRef &r_copy)
{
    s_counts.mutable_copy += 1;
    if (!MakeCounter(TQValueGetTypeInfo(value), BodyOf(value).key, true, r_copy))
        return false;
    if (release)
        TQValueRelease(value);
    return true;
}

// The entries are matched by position, so their order has to follow the members of the struct.
const TQValueCustomCallbacks kCounterCallbacks = {
    0, CounterDestroy, CounterCopy, CounterEqual, CounterHash, CounterDescribe, CounterIsMutable, CounterMutableCopy,
};

class CustomValueTest : public ValueTest
{
protected:
    void SetUp() override
    {
        ValueTest::SetUp();
        // Clearing the counters for each test lets the tests check exact totals.
        s_counts = CallbackCounts{};
        ASSERT_TRUE(TQCustomTypeInfoCreate(kTQNullTypeInfo, &kCounterCallbacks, s_counter_type));
    }
    void TearDown() override { TQValueRelease(s_counter_type); }
};

TEST_F(CustomValueTest, WithoutCallbacksDefaultsApply)
{
    // Every callback is null and no flag is set, so what follows is the behaviour a type gets for
    // free.
    const TQValueCustomCallbacks t_none = {};
    TQTypeInfoRef t_type;
    ASSERT_TRUE(TQCustomTypeInfoCreate(kTQNullTypeInfo, &t_none, t_type));
    uint32_t t_type_count = TQValueGetRetainCount(t_type);

    TQValueRef t_value, t_other;
    ASSERT_TRUE(TQValueCreateCustom(t_type, 24, t_value));
    ASSERT_TRUE(TQValueCreateCustom(t_type, 24, t_other));
    EXPECT_EQ(TQValueGetTypeCode(t_value), kTQValueTypeCodeCustom);
    EXPECT_EQ(TQValueGetTypeInfo(t_value), t_type);
    // Each of the two values keeps a reference to its type, so the type outlives them even if its
    // creator lets go first.
    EXPECT_EQ(TQValueGetRetainCount(t_type), t_type_count + 2);
    const unsigned char *t_body = static_cast<const unsigned char *>(TQValueGetCustomBody(t_value));
    // The body arrives zeroed, so a type may rely on that instead of clearing it.
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(t_body[i], 0) << i;

    // Identity equality and a pointer hash.
    EXPECT_FALSE(TQValueIsEqualTo(t_value, t_other));
    EXPECT_TRUE(TQValueIsEqualTo(t_value, t_value));
    EXPECT_EQ(TQValueHash(t_value), TQHashPointer(t_value));

    char t_expected[64];
    std::snprintf(t_expected, sizeof t_expected, "<custom: %p>", static_cast<void *>(t_value));
    EXPECT_EQ(Describe(t_value), t_expected);

    // Immutable: the copy is the value itself; no mutable copy.
    TQValueRef t_copy;
    ASSERT_TRUE(TQValueCopy(t_value, t_copy));
    EXPECT_EQ(t_copy, t_value);
    EXPECT_EQ(TQValueGetRetainCount(t_value), 2u);
    TQValueRelease(t_copy);
    EXPECT_FALSE(TQValueIsMutable(t_value));
    EXPECT_FALSE(TQValueMutableCopy(t_value, t_copy));
    EXPECT_FALSE(TQErrorIsPending());

    // Interning stores the value itself, which then counts as unique.
    EXPECT_FALSE(TQValueIsUnique(t_value));
    TQValueRef t_unique;
    ASSERT_TRUE(TQValueInter(t_value, t_unique));
    EXPECT_EQ(t_unique, t_value);
    // Interning marked the caller's own record, so t_value itself now reports unique.
    EXPECT_TRUE(TQValueIsUnique(t_value));
    TQValueRelease(t_unique);

    TQValueRelease(t_value);
    TQValueRelease(t_other);
    // Back to the first reading: freeing a value also drops its reference to the type.
    EXPECT_EQ(TQValueGetRetainCount(t_type), t_type_count);
    TQValueRelease(t_type);
}

TEST_F(CustomValueTest, CallbacksDriveTheOperations)
{
    TQValueRef t_value, t_equal, t_different;
    ASSERT_TRUE(MakeCounter(s_counter_type, 42, false, t_value));
    ASSERT_TRUE(MakeCounter(s_counter_type, 42, false, t_equal));
    ASSERT_TRUE(MakeCounter(s_counter_type, 43, false, t_different));

    EXPECT_TRUE(TQValueIsEqualTo(t_value, t_equal));
    EXPECT_FALSE(TQValueIsEqualTo(t_value, t_different));
    // Two comparisons of distinct records made two calls; the total is read before interning,
    // which may compare as well.
    EXPECT_EQ(s_counts.equal, 2);
    EXPECT_EQ(TQValueHash(t_value), 42u);
    EXPECT_EQ(Describe(t_value), "a counter");
    EXPECT_EQ(s_counts.describe, 1);

    // Interning asks the type for hash and equality.
    TQValueRef t_first, t_second;
    ASSERT_TRUE(TQValueInter(t_value, t_first));
    ASSERT_TRUE(TQValueInter(t_equal, t_second));
    EXPECT_EQ(t_first, t_value);
    // t_equal has key 42 as well, so the lookup ends at t_value, which was interned first.
    EXPECT_EQ(t_second, t_value);
    TQValueRelease(t_first);
    TQValueRelease(t_second);

    TQValueRelease(t_value);
    TQValueRelease(t_equal);
    TQValueRelease(t_different);
    // Three values were made. The interned results were extra references to t_value and add no
    // destruction of their own.
    EXPECT_EQ(s_counts.destroy, 3);
}

TEST_F(CustomValueTest, MutableValuesCopyThroughTheType)
{
    TQValueRef t_mutable;
    ASSERT_TRUE(MakeCounter(s_counter_type, 5, true, t_mutable));
    EXPECT_TRUE(TQValueIsMutable(t_mutable));

    TQValueRef t_copy;
    ASSERT_TRUE(TQValueCopy(t_mutable, t_copy));
    EXPECT_NE(t_copy, t_mutable);
    EXPECT_FALSE(TQValueIsMutable(t_copy));
    EXPECT_EQ(s_counts.copy, 1);

    TQValueRef t_mutable_copy;
    ASSERT_TRUE(TQValueMutableCopy(t_copy, t_mutable_copy));
    EXPECT_TRUE(TQValueIsMutable(t_mutable_copy));
    EXPECT_EQ(s_counts.mutable_copy, 1);

    // The consuming form passes the release flag on.
    TQValueRef t_again;
    ASSERT_TRUE(TQValueMutableCopyAndRelease(t_mutable_copy, t_again));
    // The callback released t_mutable_copy after copying it, and that was its last reference.
    EXPECT_EQ(s_counts.destroy, 1);

    TQValueRelease(t_again);
    TQValueRelease(t_copy);
    TQValueRelease(t_mutable);
    // Four records were made: the original, its immutable copy, and two mutable copies. One died
    // above and three die here.
    EXPECT_EQ(s_counts.destroy, 4);
}

TEST_F(CustomValueTest, ValuesOfDifferentTypesAreUnequalWithoutAsking)
{
    TQTypeInfoRef t_other_type;
    ASSERT_TRUE(TQCustomTypeInfoCreate(kTQNullTypeInfo, &kCounterCallbacks, t_other_type));
    ASSERT_NE(t_other_type, s_counter_type);

    TQValueRef t_value, t_other;
    ASSERT_TRUE(MakeCounter(s_counter_type, 1, false, t_value));
    ASSERT_TRUE(MakeCounter(t_other_type, 1, false, t_other));
    EXPECT_FALSE(TQValueIsEqualTo(t_value, t_other));
    // The keys match and both types share one callback table, so CounterEqual would have said yes.
    // It was not asked, because the types differ.
    EXPECT_EQ(s_counts.equal, 0);

    TQValueRelease(t_value);
    TQValueRelease(t_other);
    TQValueRelease(t_other_type);
}

TEST_F(CustomValueTest, AlwaysUniqueTypesCompareByIdentity)
{
    TQValueCustomCallbacks t_callbacks = kCounterCallbacks;
    t_callbacks.flags = kTQValueCustomFlagIsUnique;
    TQTypeInfoRef t_type;
    ASSERT_TRUE(TQCustomTypeInfoCreate(kTQNullTypeInfo, &t_callbacks, t_type));

    TQValueRef t_value, t_twin;
    ASSERT_TRUE(MakeCounter(t_type, 9, false, t_value));
    ASSERT_TRUE(MakeCounter(t_type, 9, false, t_twin));
    EXPECT_TRUE(TQValueIsUnique(t_value));
    // Both keys are 9, so the callback would call them equal; the flag makes identity decide
    // instead.
    EXPECT_FALSE(TQValueIsEqualTo(t_value, t_twin));
    EXPECT_EQ(s_counts.equal, 0);

    uint32_t t_used = TQValueTestGetUniqueTableUsed();
    TQValueRef t_unique;
    ASSERT_TRUE(TQValueInter(t_value, t_unique));
    EXPECT_EQ(t_unique, t_value);
    // An always unique value is handed back without entering the table, so neither the use count
    // nor the hash counter moves.
    EXPECT_EQ(TQValueTestGetUniqueTableUsed(), t_used);
    EXPECT_EQ(s_counts.hash, 0);
    TQValueRelease(t_unique);

    TQValueRelease(t_value);
    TQValueRelease(t_twin);
    TQValueRelease(t_type);
}

TEST_F(CustomValueTest, NamedTypeIsFollowedToItsCallbacks)
{
    TQTypeInfoRef t_named;
    ASSERT_TRUE(TQNamedCustomTypeInfoCreate(TQNAME("runvane.test.NamedCounter"), kTQNullTypeInfo,
                                            &kCounterCallbacks, t_named));
    ASSERT_TRUE(TQTypeInfoIsNamed(t_named));

    TQValueRef t_value;
    ASSERT_TRUE(MakeCounter(t_named, 77, false, t_value));
    // The value keeps the named type as its own, although its callbacks are found through that
    // name.
    EXPECT_EQ(TQValueGetTypeInfo(t_value), t_named);
    EXPECT_EQ(TQValueHash(t_value), 77u);
    EXPECT_EQ(s_counts.hash, 1);
    TQValueRelease(t_value);
    EXPECT_EQ(s_counts.destroy, 1);

    TQValueRelease(t_named);
}

TEST_F(CustomValueTest, OversizedBodyIsOutOfMemory)
{
    TQValueRef t_value = nullptr;
    // Adding even a small header to this size wraps past SIZE_MAX: 16 more bytes would come to 13.
    // The call has to refuse instead of allocating the wrapped size.
    EXPECT_FALSE(TQValueCreateCustom(s_counter_type, SIZE_MAX - 2, t_value));
    EXPECT_EQ(t_value, nullptr);
    ExpectOutOfMemoryPending();
}

}  // namespace
