/*
 * Exercises index sets, which store members as bits in 32-bit limbs: creation, membership,
 * iteration, algebra, equality, hashing and copying. Two helpers translate between sets and plain
 * vectors, so the expected results can be written as lists. Many indices sit at limb edges or in
 * sets of different lengths, where an operation has to cope with limbs that only one side has.
 * Mutable sets change in place, immutable ones refuse, and the tests release the references they
 * own.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "foundation/foundation.h"
#include "test-support.h"

namespace
{
using tq_test::Describe;
using tq_test::ExpectValueCopyIsNewAndEqual;

using Indices = std::vector<uindex_t>;

// Goes through TQSetIncludeIndex one index at a time, so the order given is the order of
// inclusion. The caller owns the result.
TQSetRef MakeMutableSet(const Indices &indices)
{
    TQSetRef t_set = nullptr;
    EXPECT_TRUE(TQSetCreateMutable(t_set));
    for (uindex_t t_index : indices)
        EXPECT_TRUE(TQSetIncludeIndex(t_set, t_index)) << t_index;
    return t_set;
}

// Collects members by repeated iteration from cursor 0. After each step the cursor must stand just
// past the index returned, which is what lets a caller stop and resume.
Indices Members(TQSetRef set)
{
    Indices t_members;
    uindex_t t_cursor = 0;
    uindex_t t_index;
    while (TQSetIterate(set, t_cursor, t_index))
    {
        t_members.push_back(t_index);
        EXPECT_EQ(t_cursor, t_index + 1);
    }
    return t_members;
}

using SetTest = tq_test::NoPendingErrorTest;

// Members on both sides of each limb boundary, iterated in ascending order
// whatever the order of inclusion.
TEST_F(SetTest, LimbBoundariesMembershipAndIteration)
{
    // Index n is bit n % 32 of limb n / 32. So 31 and 32 are the last bit of limb 0 and the first
    // of limb 1, 63 and 64 straddle the next edge, and 100 is bit 4 of limb 3.
    const Indices t_members = {0, 31, 32, 63, 64, 100};
    TQSetRef t_set = MakeMutableSet({100, 64, 63, 32, 31, 0});
    EXPECT_EQ(Members(t_set), t_members);
    EXPECT_EQ(Describe(t_set), "{0,31,32,63,64,100}");

    struct Row
    {
        uindex_t index;
        bool member;
    } const t_rows[] = {
        {0, true},   {1, false},   {30, false},  {31, true},   {32, true},   {33, false},
        {62, false}, {63, true},   {64, true},   {65, false},  {100, true},  {127, false},
        {128, false}, {0xFFFFFFFFu, false},
    };
    // Indices beyond the last limb, such as 128 and 0xFFFFFFFF, are simply not members.
    for (const Row &t_row : t_rows)
        EXPECT_EQ(TQSetContainsIndex(t_set, t_row.index), t_row.member) << t_row.index;

    // Iteration resumes at the cursor, including from inside a limb.
    uindex_t t_cursor = 32;
    uindex_t t_index = 0;
    ASSERT_TRUE(TQSetIterate(t_set, t_cursor, t_index));
    EXPECT_EQ(t_index, 32u);
    // 65 is inside limb 2, just after member 64, so the search has to pass the rest of that limb
    // and go on to 100 in limb 3.
    t_cursor = 65;
    ASSERT_TRUE(TQSetIterate(t_set, t_cursor, t_index));
    EXPECT_EQ(t_index, 100u);
    EXPECT_FALSE(TQSetIterate(t_set, t_cursor, t_index));
    t_cursor = 1000;
    EXPECT_FALSE(TQSetIterate(t_set, t_cursor, t_index));

    EXPECT_EQ(Members(kTQEmptySet), Indices{});
    TQValueRelease(t_set);
}

TEST_F(SetTest, CreationForms)
{
    TQSetRef t_none = nullptr;
    ASSERT_TRUE(TQSetCreateWithIndices(nullptr, 0, t_none));
    // No indices gives the shared empty set itself, yet the caller still receives a reference,
    // which the loop at the end releases.
    EXPECT_EQ(t_none, kTQEmptySet);

    // The repeated 5 counts once, since including a member again changes nothing.
    const uindex_t t_indices[] = {5, 63, 5};
    TQSetRef t_some = nullptr;
    ASSERT_TRUE(TQSetCreateWithIndices(t_indices, 3, t_some));
    EXPECT_FALSE(TQSetIsMutable(t_some));
    EXPECT_EQ(Members(t_some), (Indices{5, 63}));

    TQSetRef t_single = nullptr;
    ASSERT_TRUE(TQSetCreateSingleton(64, t_single));
    EXPECT_FALSE(TQSetIsMutable(t_single));
    EXPECT_EQ(Members(t_single), Indices{64});

    // The set takes the limbs over.
    uint32_t *t_limbs = nullptr;
    ASSERT_TRUE(TQMemoryAllocateZeroedArray(2, t_limbs));
    // 0x80000001 has bits 0 and 31 set, giving members 0 and 31; bit 0 of the second limb is
    // member 32.
    t_limbs[0] = 0x80000001u;
    t_limbs[1] = 0x1u;
    TQSetRef t_owned = nullptr;
    ASSERT_TRUE(TQSetCreateWithLimbsAndRelease(t_limbs, 2, t_owned));
    EXPECT_FALSE(TQSetIsMutable(t_owned));
    EXPECT_EQ(Members(t_owned), (Indices{0, 31, 32}));

    for (TQSetRef t_set : {t_none, t_some, t_single, t_owned})
        TQValueRelease(t_set);
}

TEST_F(SetTest, Algebra)
{
    // Difference means a without b. The empty set is contained in any set, itself included, but
    // intersects none, as the second and third rows show.
    struct Row
    {
        Indices a, b;
        Indices united, intersected, difference;
        bool a_contains_b, b_contains_a, intersects;
    } const t_rows[] = {
        {{1, 2}, {2}, {1, 2}, {2}, {1}, true, false, true},
        {{}, {3}, {3}, {}, {}, false, true, false},
        {{}, {}, {}, {}, {}, true, true, false},
        {{0, 31}, {32, 63}, {0, 31, 32, 63}, {}, {0, 31}, false, false, false},
        {{31, 32, 64}, {32}, {31, 32, 64}, {32}, {31, 64}, true, false, true},
        {{127}, {0}, {0, 127}, {}, {127}, false, false, false},  // 4 limbs against 1
        {{0, 127}, {0, 64}, {0, 64, 127}, {0}, {127}, false, false, true},
        {{63, 64}, {63, 64}, {63, 64}, {63, 64}, {}, true, true, true},
    };
    for (const Row &t_row : t_rows)
    {
        TQSetRef t_a = MakeMutableSet(t_row.a);
        TQSetRef t_b = MakeMutableSet(t_row.b);
        EXPECT_EQ(TQSetContains(t_a, t_b), t_row.a_contains_b) << Describe(t_a) << " " << Describe(t_b);
        EXPECT_EQ(TQSetContains(t_b, t_a), t_row.b_contains_a) << Describe(t_a) << " " << Describe(t_b);
        EXPECT_EQ(TQSetIntersects(t_a, t_b), t_row.intersects) << Describe(t_a) << " " << Describe(t_b);
        EXPECT_EQ(TQSetIntersects(t_b, t_a), t_row.intersects) << Describe(t_a) << " " << Describe(t_b);

        struct Operation
        {
            // The operations share one shape: the first set is changed in place and the second is
            // only read. The expected list is a reference into the row, which outlives this table.
            bool (*apply)(TQSetRef, TQSetRef);
            const Indices &expected;
        } const t_operations[] = {
            {TQSetUnion, t_row.united},
            {TQSetIntersect, t_row.intersected},
            {TQSetDifference, t_row.difference},
        };
        for (const Operation &t_operation : t_operations)
        {
            TQSetRef t_result = nullptr;
            // Each operation starts from a fresh copy, since it overwrites its first operand and
            // t_a is needed again for the next one.
            ASSERT_TRUE(TQSetMutableCopy(t_a, t_result));
            EXPECT_TRUE(t_operation.apply(t_result, t_b));
            EXPECT_EQ(Members(t_result), t_operation.expected) << Describe(t_a) << " " << Describe(t_b);
            TQSetRef t_expected = MakeMutableSet(t_operation.expected);
            // The expected set is built from its members alone, so equality and hash must not
            // depend on how the result was reached.
            EXPECT_TRUE(TQSetIsEqualTo(t_result, t_expected));
            EXPECT_EQ(TQValueHash(t_result), TQValueHash(t_expected));
            TQValueRelease(t_expected);
            TQValueRelease(t_result);
        }
        // The operand is left alone.
        EXPECT_EQ(Members(t_b), t_row.b);
        TQValueRelease(t_a);
        TQValueRelease(t_b);
    }
}

TEST_F(SetTest, EqualityAndHashIgnoreTrailingZeroLimbs)
{
    TQSetRef t_short = MakeMutableSet({1, 40});
    // 200 is bit 8 of limb 6, so this set needs 7 limbs where {1, 40} needs 2. Excluding 200
    // leaves the same members in both.
    TQSetRef t_long = MakeMutableSet({1, 40, 200});
    EXPECT_FALSE(TQValueIsEqualTo(t_short, t_long));
    ASSERT_TRUE(TQSetExcludeIndex(t_long, 200));
    ASSERT_TRUE(TQSetExcludeIndex(t_long, 5000));  // beyond the limbs: nothing to clear
    EXPECT_TRUE(TQValueIsEqualTo(t_short, t_long));
    // Asked both ways round, because the longer set is on the left in one call and on the right in
    // the other.
    EXPECT_TRUE(TQValueIsEqualTo(t_long, t_short));
    EXPECT_EQ(TQValueHash(t_short), TQValueHash(t_long));

    TQSetRef t_cleared = MakeMutableSet({300});
    ASSERT_TRUE(TQSetExcludeIndex(t_cleared, 300));
    EXPECT_TRUE(TQSetIsEmpty(t_cleared));
    EXPECT_TRUE(TQValueIsEqualTo(t_cleared, kTQEmptySet));
    EXPECT_EQ(TQValueHash(t_cleared), TQValueHash(kTQEmptySet));
    EXPECT_EQ(Describe(t_cleared), "{}");

    for (TQSetRef t_set : {t_short, t_long, t_cleared})
        TQValueRelease(t_set);
}

TEST_F(SetTest, ImmutableSetsRefuseChangesWithoutError)
{
    const uindex_t t_indices[] = {3, 40};
    TQSetRef t_set = nullptr;
    ASSERT_TRUE(TQSetCreateWithIndices(t_indices, 2, t_set));
    // Chosen so that each operation would show: on {3, 40}, union would add 1 and 70, intersection
    // would leave 3, and difference would leave 40.
    TQSetRef t_other = MakeMutableSet({1, 3, 70});

    EXPECT_FALSE(TQSetIncludeIndex(t_set, 7));
    EXPECT_FALSE(TQSetExcludeIndex(t_set, 3));
    EXPECT_FALSE(TQSetUnion(t_set, t_other));
    EXPECT_FALSE(TQSetIntersect(t_set, t_other));
    EXPECT_FALSE(TQSetDifference(t_set, t_other));
    EXPECT_FALSE(TQSetIncludeIndex(kTQEmptySet, 0));
    EXPECT_EQ(Members(t_set), (Indices{3, 40}));
    EXPECT_TRUE(TQSetIsEmpty(kTQEmptySet));

    TQValueRelease(t_set);
    TQValueRelease(t_other);
}

// Copies never share limbs: a change to one side never shows in the other.
TEST_F(SetTest, CopiesAreMadeAtOnce)
{
    TQSetRef t_set = MakeMutableSet({2, 33});

    TQSetRef t_frozen = nullptr;
    ASSERT_TRUE(TQSetCopy(t_set, t_frozen));
    EXPECT_NE(t_frozen, t_set);
    EXPECT_FALSE(TQSetIsMutable(t_frozen));
    TQSetRef t_again = nullptr;
    ASSERT_TRUE(TQSetCopy(t_frozen, t_again));
    // An immutable set is shared instead of copied, so this is one more reference to t_frozen and
    // is released on its own.
    EXPECT_EQ(t_again, t_frozen);
    TQValueRelease(t_again);

    TQSetRef t_thawed = nullptr;
    ASSERT_TRUE(TQSetMutableCopy(t_frozen, t_thawed));
    EXPECT_TRUE(TQSetIsMutable(t_thawed));
    ASSERT_TRUE(TQSetIncludeIndex(t_thawed, 90));
    ASSERT_TRUE(TQSetExcludeIndex(t_set, 2));
    // All three sets began as {2, 33}. One has since gained 90 and one has lost 2, while the
    // frozen one stays as it was.
    EXPECT_EQ(Members(t_frozen), (Indices{2, 33}));
    EXPECT_EQ(Members(t_thawed), (Indices{2, 33, 90}));
    EXPECT_EQ(Members(t_set), Indices{33});

    // Held only by the caller: frozen and thawed in place.
    TQSetRef t_in_place = nullptr;
    ASSERT_TRUE(TQSetCopyAndRelease(t_thawed, t_in_place));
    EXPECT_EQ(t_in_place, t_thawed);
    EXPECT_FALSE(TQSetIsMutable(t_in_place));
    // The same object goes there and back, and its single reference with it. It ends up in
    // t_thawed again, so t_in_place is missing from the clean-up list.
    ASSERT_TRUE(TQSetMutableCopyAndRelease(t_in_place, t_thawed));
    EXPECT_EQ(t_thawed, t_in_place);
    EXPECT_TRUE(TQSetIsMutable(t_thawed));

    // Shared: a new set, and the caller's reference goes.
    TQValueRetain(t_thawed);
    TQSetRef t_shared_copy = nullptr;
    ASSERT_TRUE(TQSetCopyAndRelease(t_thawed, t_shared_copy));
    EXPECT_NE(t_shared_copy, t_thawed);
    EXPECT_EQ(TQValueGetRetainCount(t_thawed), 1u);
    EXPECT_TRUE(TQSetIsMutable(t_thawed));
    EXPECT_FALSE(TQSetIsMutable(t_shared_copy));

    // The value core copies through the set's own copy.
    ExpectValueCopyIsNewAndEqual(t_set);

    for (TQValueRef t_value : {static_cast<TQValueRef>(t_set), static_cast<TQValueRef>(t_frozen),
                               static_cast<TQValueRef>(t_thawed), static_cast<TQValueRef>(t_shared_copy)})
        TQValueRelease(t_value);
}

}  // namespace
