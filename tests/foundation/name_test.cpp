/*
 * Checks names, which are shared objects: making a name from the same exact text twice returns the
 * same one with a further reference. Names that differ only in case form a group with one hash and
 * one search key, the member made first, and a caseless lookup returns that key. Names made from
 * an index are the same objects as names made from its decimal text. Lookups add no reference,
 * while each creation does, so the tests release once per creation and then check that the name is
 * gone. Several tests depend on the order in which names are made or released.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "foundation/foundation.h"
#include "foundation/value-private.h"
#include "test-support.h"

// Every name text here is particular to this file, so names other units hold
// cannot interfere.

namespace
{
using tq_test::Describe;
using tq_test::MakeMutableString;
using tq_test::MakeName;
using tq_test::MakeString;
using tq_test::NativeChars;

// Compares exactly, so a name from the same caseless group with other letter case does not pass.
bool NameHasText(TQNameRef name, const char *text)
{
    return TQStringIsEqualToCString(TQNameGetString(name), text, kTQStringCompareExact);
}
}  // namespace

TEST(NameTest, CaselessVariantsAreDistinctNamesWithOneKey)
{
    // Made first, and therefore the key that the whole group reports below.
    TQNameRef t_foo = MakeName("NameTestFoo");
    TQNameRef t_upper = MakeName("NAMETESTFOO");
    TQNameRef t_lower = MakeName("nametestfoo");

    EXPECT_NE(t_foo, t_upper);
    EXPECT_NE(t_foo, t_lower);
    EXPECT_NE(t_upper, t_lower);
    for (TQNameRef t_name : {t_foo, t_upper, t_lower})
    {
        EXPECT_EQ(TQNameGetCaselessSearchKey(t_name), t_foo);
        EXPECT_EQ(TQNameGetHash(t_name), TQNameGetHash(t_foo));
        for (TQNameRef t_other : {t_foo, t_upper, t_lower})
            EXPECT_TRUE(TQNameIsEqualToCaseless(t_name, t_other));
    }
    EXPECT_TRUE(NameHasText(t_upper, "NAMETESTFOO"));

    // No name has this spelling, so the lookup can only succeed through the caseless group.
    TQStringRef t_probe = MakeString("nAmEtEsTfOo");
    EXPECT_EQ(TQNameLookupCaseless(t_probe), t_foo);
    TQValueRelease(t_probe);

    TQValueRelease(t_lower);
    TQValueRelease(t_upper);
    TQValueRelease(t_foo);
}

TEST(NameTest, RecreatingReturnsTheSameNameWithOneMoreReference)
{
    // This name becomes the group's key, so the one made again below is an ordinary member.
    TQNameRef t_foo = MakeName("NameTestAgain");
    TQNameRef t_upper = MakeName("NAMETESTAGAIN");
    // Counts are compared relative to this one, which leaves room for references held elsewhere.
    uint32_t t_count = TQValueGetRetainCount(t_upper);

    TQNameRef t_again = MakeName("NAMETESTAGAIN");
    EXPECT_EQ(t_again, t_upper);
    EXPECT_EQ(TQValueGetRetainCount(t_upper), t_count + 1);

    // A mutable string of the same text finds the same name too.
    TQStringRef t_mutable = MakeMutableString("NAMETESTAGAIN");
    TQNameRef t_third;
    ASSERT_TRUE(TQNameCreate(t_mutable, t_third));
    EXPECT_EQ(t_third, t_upper);
    TQValueRelease(t_mutable);

    // Three of these variables point to the same name, and each owns a reference of its own.
    TQValueRelease(t_third);
    TQValueRelease(t_again);
    TQValueRelease(t_upper);
    TQValueRelease(t_foo);
}

// The key of a group outlives every other member, whatever the release order.
TEST(NameTest, GroupKeyIsDestroyedLast)
{
    // All six orders of releasing three names; index 0 is the key, as it is made first.
    const int kOrders[][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (const auto &t_order : kOrders)
    {
        SCOPED_TRACE(testing::Message() << t_order[0] << t_order[1] << t_order[2]);
        TQNameRef t_names[3] = {MakeName("NameTestOrder"), MakeName("NAMETESTORDER"), MakeName("nametestorder")};
        TQStringRef t_probe = MakeString("NameTestOrder");
        ASSERT_EQ(TQNameLookupCaseless(t_probe), t_names[0]);

        for (int i = 0; i < 3; i++)
        {
            TQValueRelease(t_names[t_order[i]]);
            if (i < 2)
            {
                // When the key is the first to be released, as in 0, 1, 2, the test no longer
                // holds it, yet the remaining members must keep it alive and findable.
                EXPECT_EQ(TQNameLookupCaseless(t_probe), t_names[0]);
            }
        }
        // The whole group has to vanish with its last member, or the next round would not start
        // with a fresh key.
        EXPECT_EQ(TQNameLookupCaseless(t_probe), nullptr);
        TQValueRelease(t_probe);
    }
}

TEST(NameTest, IndexNamesAreTheNamesOfTheirDecimalText)
{
    struct Case
    {
        // The flag chooses which creation runs first, by index or by text. The second one must
        // find the name the first has made.
        index_t index;
        const char *text;
        bool index_first;
    };
    const Case kCases[] = {
        {-5, "-5", true},
        {-5, "-5", false},
        {918273645, "918273645", true},
        {-918273646, "-918273646", false},
        {INT32_MIN, "-2147483648", true},
        {INT32_MAX, "2147483647", false},
        // Small indexes, which are looked up by index as well.
        {0, "0", true},
        {7, "7", false},
        {300000, "300000", true},
        {1048575, "1048575", false},
        {1048576, "1048576", true},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.text);
        // Another test's TQNAME may keep the name for the whole run.
        bool t_held_elsewhere = TQNameLookupIndex(t_case.index) != nullptr;
        // With a reference held elsewhere the name would survive the releases below, so the check
        // that it is gone is skipped in that case.
        TQNameRef t_by_index = nullptr;
        TQNameRef t_by_text = nullptr;
        if (t_case.index_first)
        {
            ASSERT_TRUE(TQNameCreateWithIndex(t_case.index, t_by_index));
            t_by_text = MakeName(t_case.text);
        }
        else
        {
            t_by_text = MakeName(t_case.text);
            ASSERT_TRUE(TQNameCreateWithIndex(t_case.index, t_by_index));
        }
        EXPECT_EQ(t_by_index, t_by_text);
        EXPECT_TRUE(NameHasText(t_by_index, t_case.text));
        // A name made by index must carry the hash its text would have, so that both roads lead to
        // equal hashes.
        EXPECT_EQ(TQNameGetHash(t_by_index),
                  TQStringHash(TQNameGetString(t_by_index), kTQStringCompareCaselessNormalized));
        EXPECT_EQ(TQNameLookupIndex(t_case.index), t_by_index);
        // Both variables hold the same name, with one reference each.
        TQValueRelease(t_by_text);
        TQValueRelease(t_by_index);
        // Gone with its last reference, by index too; made afresh after.
        if (t_case.index >= 0 && t_case.index < 2000000 && !t_held_elsewhere)
        {
            EXPECT_EQ(TQNameLookupIndex(t_case.index), nullptr);
            ASSERT_TRUE(TQNameCreateWithIndex(t_case.index, t_by_index));
            EXPECT_TRUE(NameHasText(t_by_index, t_case.text));
            // The index lookup must also find the new name, not only the one just destroyed.
            EXPECT_EQ(TQNameLookupIndex(t_case.index), t_by_index);
            TQValueRelease(t_by_index);
        }
    }
    // Large indexes are left out of the check inside the loop; this covers one of them once its
    // references are gone.
    EXPECT_EQ(TQNameLookupIndex(918273645), nullptr);
}

// Index names live apart from the table of other names: every way of making
// or finding a name of the same text must still reach the one name, and
// texts that only look like an index stay names of their own.
TEST(NameTest, IndexTextReachesTheIndexNameByEveryRoad)
{
    // The same digits as 16-bit units, to enter through the creation call that takes Unicode
    // characters.
    const unichar_t kWide[] = {u'4', u'2', u'4', u'3', u'1'};
    TQNameRef t_by_index = nullptr;
    ASSERT_TRUE(TQNameCreateWithIndex(42431, t_by_index));

    TQNameRef t_native = MakeName("42431");
    TQNameRef t_wide = nullptr;
    ASSERT_TRUE(TQNameCreateWithChars(kWide, 5, t_wide));
    TQStringRef t_probe = MakeString("42431");
    EXPECT_EQ(t_native, t_by_index);
    EXPECT_EQ(t_wide, t_by_index);
    EXPECT_EQ(TQNameLookupCaseless(t_probe), t_by_index);
    // The index name is alone in its group and so is its own key.
    EXPECT_EQ(TQNameGetCaselessSearchKey(t_by_index), t_by_index);

    // Not the canonical text of 42431: other names, caselessly too.
    for (const char *t_text : {"042431", "+42431", "42431 ", "42431.0"})
    {
        SCOPED_TRACE(t_text);
        TQNameRef t_other = MakeName(t_text);
        EXPECT_NE(t_other, t_by_index);
        EXPECT_FALSE(TQNameIsEqualToCaseless(t_other, t_by_index));
        EXPECT_TRUE(NameHasText(t_other, t_text));
        TQValueRelease(t_other);
    }

    // Three references to one name are dropped here; after the last, neither lookup may find it.
    TQValueRelease(t_wide);
    TQValueRelease(t_native);
    TQValueRelease(t_by_index);
    EXPECT_EQ(TQNameLookupCaseless(t_probe), nullptr);
    EXPECT_EQ(TQNameLookupIndex(42431), nullptr);
    // Made again from text, it is the index's name.
    TQNameRef t_again = MakeName("42431");
    // Nothing was made by index this time, so a text creation alone must make the name reachable
    // through the index lookup.
    EXPECT_EQ(TQNameLookupIndex(42431), t_again);
    EXPECT_EQ(TQNameLookupCaseless(t_probe), t_again);
    TQValueRelease(t_again);
    TQValueRelease(t_probe);
}

TEST(NameTest, EqualityUnderEachOption)
{
    // "e" with a combining acute accent against the precomposed letter.
    const unichar_t kDecomposed[] = {u'N', u'T', u'e', 0x0301};
    const unichar_t kComposed[] = {u'N', u'T', 0x00E9};
    const unichar_t kComposedLower[] = {u'n', u't', 0x00E9};

    // Each row lists the expected answer for the four comparison options, in the order the checks
    // below run.
    struct Case
    {
        const unichar_t *a;
        uindex_t a_count;
        const unichar_t *b;
        uindex_t b_count;
        bool exact, normalized, caseless, caseless_normalized;
    };
    const unichar_t kUpper[] = {u'N', u'T', u'E', u'Q'};
    const unichar_t kLower[] = {u'n', u't', u'e', u'q'};
    const unichar_t kOther[] = {u'n', u't', u'e', u'x'};
    // Ignoring case does not join an accent to its letter, so the decomposed and composed texts
    // differ under plain caseless comparison. When the case differs too, only the option that does
    // both finds them equal.
    const Case kCases[] = {
        {kUpper, 4, kLower, 4, false, false, true, true},
        {kUpper, 4, kOther, 4, false, false, false, false},
        {kDecomposed, 4, kComposed, 3, false, true, false, true},
        {kDecomposed, 4, kComposedLower, 3, false, false, false, true},
        {kUpper, 4, kUpper, 4, true, true, true, true},
    };
    for (const Case &t_case : kCases)
    {
        TQNameRef t_a, t_b;
        ASSERT_TRUE(TQNameCreateWithChars(t_case.a, t_case.a_count, t_a));
        ASSERT_TRUE(TQNameCreateWithChars(t_case.b, t_case.b_count, t_b));
        // The loop variable is a reference into the array, so subtracting the array's start gives
        // the row number.
        SCOPED_TRACE(testing::Message() << "case " << (&t_case - kCases));
        EXPECT_EQ(TQNameIsEqualTo(t_a, t_b, kTQStringCompareExact), t_case.exact);
        EXPECT_EQ(TQNameIsEqualTo(t_a, t_b, kTQStringCompareNormalized), t_case.normalized);
        EXPECT_EQ(TQNameIsEqualTo(t_a, t_b, kTQStringCompareCaseless), t_case.caseless);
        EXPECT_EQ(TQNameIsEqualTo(t_a, t_b, kTQStringCompareCaselessNormalized), t_case.caseless_normalized);
        // The shorthand follows the caseless option that also normalizes, as the accent rows show:
        // plain caseless comparison would answer false there.
        EXPECT_EQ(TQNameIsEqualToCaseless(t_a, t_b), t_case.caseless_normalized);
        EXPECT_EQ(t_a == t_b, t_case.exact);
        // As values, names are equal only when they are one name.
        EXPECT_EQ(TQValueIsEqualTo(t_a, t_b), t_case.exact);
        // In the last row both variables hold one name, created twice, so both releases are needed
        // there too.
        TQValueRelease(t_b);
        TQValueRelease(t_a);
    }
}

TEST(NameTest, EmptyTextGivesTheSharedEmptyName)
{
    uint32_t t_count = TQValueGetRetainCount(kTQEmptyName);
    TQNameRef t_empty;
    ASSERT_TRUE(TQNameCreate(kTQEmptyString, t_empty));
    EXPECT_EQ(t_empty, kTQEmptyName);
    EXPECT_TRUE(TQNameIsEmpty(t_empty));
    // The shared empty name is counted like any other: creating it adds a reference, which the
    // caller gives back.
    EXPECT_EQ(TQValueGetRetainCount(kTQEmptyName), t_count + 1);
    TQValueRelease(t_empty);

    // The array holds a character but the length passed is 0, so "x" must not be read into the
    // name.
    const unichar_t kNothing[1] = {u'x'};
    ASSERT_TRUE(TQNameCreateWithChars(kNothing, 0, t_empty));
    EXPECT_EQ(t_empty, kTQEmptyName);
    TQValueRelease(t_empty);

    EXPECT_TRUE(NameHasText(kTQTrueName, "true"));
    EXPECT_TRUE(NameHasText(kTQFalseName, "false"));
    EXPECT_FALSE(TQNameIsEmpty(kTQTrueName));
}

TEST(NameTest, ValueOperations)
{
    TQNameRef t_name = MakeName("NameTestValue");
    EXPECT_EQ(TQValueGetTypeCode(t_name), kTQValueTypeCodeName);
    EXPECT_TRUE(TQValueIsUnique(t_name));
    EXPECT_EQ(TQValueHash(t_name), TQNameGetHash(t_name));

    EXPECT_EQ(Describe(t_name), "NameTestValue");

    TQValueRef t_copy;
    ASSERT_TRUE(TQValueCopy(t_name, t_copy));
    // Copying returns the same name, since there is just one per text, but with a new reference to
    // release.
    EXPECT_EQ(t_copy, t_name);
    TQValueRelease(t_copy);
    TQValueRelease(t_name);
}

TEST(NameTest, NameOwnsAnImmutableCopyOfItsText)
{
    TQStringRef t_mutable = MakeMutableString("NameTestCopy");
    TQNameRef t_name;
    ASSERT_TRUE(TQNameCreate(t_mutable, t_name));
    // Changing the source after the name is made must not reach the name's text.
    ASSERT_TRUE(TQStringAppendNativeChars(t_mutable, NativeChars("X"), 1));
    EXPECT_TRUE(NameHasText(t_name, "NameTestCopy"));
    EXPECT_FALSE(TQStringIsMutable(TQNameGetString(t_name)));
    TQValueRelease(t_mutable);
    TQValueRelease(t_name);
}

// Many groups (two members each) force the table through several doublings;
// releasing them halves it back. Every name must stay findable throughout, and
// a group split across buckets would show as a duplicate name on re-creation.
TEST(NameTest, TableGrowsAndShrinksKeepingNamesFindable)
{
    const uindex_t t_initial_buckets = TQNameTableGetBucketCount();
    // The later checks assume the table starts at this size, so names held by other tests must not
    // have grown it already.
    ASSERT_EQ(t_initial_buckets, 1024u);

    const int kGroups = 5000;
    std::vector<TQNameRef> t_keys, t_members;
    for (int i = 0; i < kGroups; i++)
    {
        std::string t_text = "NameTestGrow" + std::to_string(i);
        // The mixed-case spelling goes first and becomes the key; the upper-case one made after it
        // joins the group as a plain member.
        t_keys.push_back(MakeName(t_text.c_str()));
        for (char &c : t_text)
            c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        // The cast to unsigned char in the loop above is needed because toupper is undefined for
        // negative values other than EOF.
        t_members.push_back(MakeName(t_text.c_str()));
    }
    // From 1024 buckets it takes three doublings to reach 8192.
    EXPECT_GE(TQNameTableGetBucketCount(), 8192u);

    // Checks the groups from the given index up, whose references must still be held. For each one
    // the caseless lookup has to give the key, and making the upper-case name again has to give
    // the existing member. The extra reference is released, so the pass leaves all counts
    // unchanged. A failing ASSERT leaves only the lambda.
    auto t_check = [&](int from) {
        for (int i = from; i < kGroups; i++)
        {
            std::string t_text = "NameTestGrow" + std::to_string(i);
            TQStringRef t_string = MakeString(t_text.c_str());
            ASSERT_EQ(TQNameLookupCaseless(t_string), t_keys[i]) << t_text;
            TQValueRelease(t_string);
            for (char &c : t_text)
                c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
            TQNameRef t_again = MakeName(t_text.c_str());
            ASSERT_EQ(t_again, t_members[i]) << t_text;
            ASSERT_EQ(TQNameGetCaselessSearchKey(t_again), t_keys[i]);
            TQValueRelease(t_again);
        }
    };
    t_check(0);

    // Release most groups (keys first: members keep them alive), which must
    // halve the table, then check the rest.
    const int kKept = 100;
    // Releases the keys of groups 0 to 4899; the pointers stay in the vector but are not used
    // after this.
    for (int i = 0; i < kGroups - kKept; i++)
        TQValueRelease(t_keys[i]);
    for (int i = 0; i < kGroups - kKept; i++)
        TQValueRelease(t_members[i]);
    // With 100 test groups left the table must be back at its first size.
    EXPECT_EQ(TQNameTableGetBucketCount(), t_initial_buckets);
    t_check(kGroups - kKept);

    for (int i = kGroups - kKept; i < kGroups; i++)
    {
        // Here the member goes before its key, the opposite of the bulk release above.
        TQValueRelease(t_members[i]);
        TQValueRelease(t_keys[i]);
    }
    TQStringRef t_string = MakeString("NameTestGrow4999");
    // The last group made stands in for all of them: with both references gone, the lookup finds
    // nothing.
    EXPECT_EQ(TQNameLookupCaseless(t_string), nullptr);
    TQValueRelease(t_string);
}
