/*
 * Drives the TQArray calls with small keyed tables and checks contents, counts, table capacity,
 * sharing between copies and the pending-error state. Helpers turn plain strings and integers into
 * names and numbers, pass them to the array and release what they own; fetched values are borrowed
 * from the array and are not released. The first tests cover growth, shrinking, key case, copying,
 * equality and iteration; later ones cover paths, integer keys, arrays kept by position, list
 * conversion, callbacks and keys given as text. Mutable arrays come from one factory helper, and
 * each test releases its arrays at the end. Where a layout cannot be predicted, two arrays built
 * differently are compared with each other instead of with fixed values.
 */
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
using tq_test::MakeNumber;
using tq_test::ToStd;

// Names made here stay alive for the test process, like literal names.
TQNameRef Key(const std::string &text)
{
    // Each call adds one more reference to the static vector, even for a text seen before, and
    // nothing removes it. Callers therefore use the result without releasing it, and a name made
    // through here exists until the process ends. A test that needs a name to be absent must not
    // pass its text through this helper.
    TQNameRef t_name = MakeName(text.c_str());
    static std::vector<TQNameRef> s_keep;
    s_keep.push_back(t_name);
    return t_name;
}

// The number is released right after the store, so a later fetch works because the array holds its
// own reference. The default is a case-sensitive store, where "key" and "KEY" become two entries.
void Store(TQArrayRef array, const std::string &key, int32_t value, bool case_sensitive = true)
{
    TQNumberRef t_number = MakeNumber(value);
    EXPECT_TRUE(TQArrayStoreValue(array, case_sensitive, Key(key), t_number));
    TQValueRelease(t_number);
}

// Iteration ends with the cursor at the table's capacity.
uindex_t Capacity(TQArrayRef array)
{
    // Starts at 0 and is moved on by the iterator, whose key and value are ignored here. A fresh
    // array never enters the loop body and leaves the cursor at 0, which is how the growth test
    // sees a capacity of 0.
    uindex_t t_cursor = 0;
    TQNameRef t_key;
    TQValueRef t_value;
    while (TQArrayIterate(array, t_cursor, t_key, t_value))
    {
    }
    return t_cursor;
}

// Returns -1 for an absent key, so a stored -1 could not be told from a miss. The value is cast to
// a number without a type check: call it just for keys that hold numbers, and use the path helpers
// where a nested array may turn up. The fetched value stays owned by the array.
int32_t Fetch(TQArrayRef array, const std::string &key, bool case_sensitive = true)
{
    TQValueRef t_value = nullptr;
    if (!TQArrayFetchValue(array, case_sensitive, Key(key), t_value))
        return -1;
    return TQNumberFetchAsInteger(static_cast<TQNumberRef>(t_value));
}

// The caller owns the returned reference and has to release it, or hand it to one of the consuming
// copy calls.
TQArrayRef MakeMutable()
{
    TQArrayRef t_array = nullptr;
    EXPECT_TRUE(TQArrayCreateMutable(t_array));
    return t_array;
}

using ArrayTest = tq_test::NoPendingErrorTest;

// Pins the exact count at which the table moves to its next capacity. The entries are the capacity
// after 1, 2, 3 and more keys: 3 slots take three keys, the 4th key moves to 7, the 7th to 13 and
// the 12th to 23. Apart from the smallest size, a table grows before it is full: 7 slots hold at
// most six keys and 13 hold eleven.
TEST_F(ArrayTest, TableGrowsAlongTheCapacityTable)
{
    TQArrayRef t_array = MakeMutable();
    EXPECT_EQ(Capacity(t_array), 0u);
    // The position in this list is the number of keys already stored, so the first entry belongs
    // to one key. A change to the growth rule means changing these numbers and the capacities in
    // the shrink and copy tests, which rest on the same rule.
    const uindex_t t_expected[] = {3, 3, 3, 7, 7, 7, 13, 13, 13, 13, 13, 23};
    for (uindex_t i = 0; i < sizeof(t_expected) / sizeof(t_expected[0]); i++)
    {
        Store(t_array, "k" + std::to_string(i), int32_t(i));
        EXPECT_EQ(Capacity(t_array), t_expected[i]) << "after " << i + 1 << " keys";
        EXPECT_EQ(TQArrayGetCount(t_array), i + 1);
    }
    // Growth moves entries to other slots, so all twelve keys are looked up again once the last
    // growth is done.
    for (uindex_t i = 0; i < 12; i++)
        EXPECT_EQ(Fetch(t_array, "k" + std::to_string(i)), int32_t(i));
    TQValueRelease(t_array);
}

// Shrinking happens later than growth would suggest, which keeps a table from flipping between two
// sizes. Row one: seven keys give 13 slots, the capacity is still 13 with three keys left, and at
// two keys it drops to 3. The rows with a shrink count of 0 are emptied completely and keep the
// capacity they had.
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
            // Keys go in the order they were stored, so the survivors are the last ones. With
            // seven keys and two left these are s5 and s6, which is the range the closing lookup
            // computes from the remaining count.
            ASSERT_TRUE(TQArrayRemoveValue(t_array, true, Key("s" + std::to_string(i))));
            uindex_t t_count = t_row.filled - i - 1;
            ASSERT_EQ(TQArrayGetCount(t_array), t_count);
            // Looks one removal before the expected point, so that a table shrinking too early
            // fails as well as one shrinking too late.
            if (t_row.shrink_count != 0 && t_count == t_row.shrink_count + 1)
            {
                EXPECT_EQ(Capacity(t_array), t_row.capacity) << "not yet at " << t_count;
            }
            if (t_row.shrink_count != 0 && t_count == t_row.shrink_count)
            {
                EXPECT_EQ(Capacity(t_array), t_row.shrunk);
                // Stops with entries still in the table, so the lookup below tests keys that have
                // just been moved into the smaller table. Removing on to zero would leave that
                // lookup nothing to check.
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

// Case sensitivity is an argument of each call, not a property of the array, so one array can be
// asked both ways. A miss is an ordinary result and must leave no pending error.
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
    // With both "key" and "KEY" stored, a caseless lookup of "Key" may meet either first,
    // depending on their slots. The test accepts 1 or 2 and does not fix which.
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

// A copy is taken without changing the source's own mutability, and the two part at the first
// change. The test follows the contents on both sides, then checks by pointer where an array is
// reused instead of duplicated.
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

    // One replacement and one new key, so both kinds of change are shown to stay out of the copies
    // taken before. The copy must still answer 1 for "a", miss "c" and count two entries.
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
    // The same pointer comes back but is now immutable: the array was frozen in place. The
    // reference in t_editable was consumed by the call, which is why the release loop below lists
    // t_frozen and leaves t_editable out. Releasing both would drop one reference twice.
    EXPECT_EQ(t_frozen, t_editable);
    EXPECT_FALSE(TQArrayIsMutable(t_frozen));

    for (TQArrayRef t_array : {t_frozen, t_second, t_copy, t_mutable})
        TQValueRelease(t_array);
}

// An immutable copy has to be immutable all the way down. If it shared the mutable inner array, a
// later store into that inner array would show through the copy.
TEST_F(ArrayTest, CopyFreezesNestedValues)
{
    TQArrayRef t_inner = MakeMutable();
    Store(t_inner, "x", 1);
    TQArrayRef t_outer = MakeMutable();
    ASSERT_TRUE(TQArrayStoreValue(t_outer, true, Key("inner"), t_inner));
    // From here the outer array holds the remaining reference to the inner one.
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

// Two arrays are equal when they hold the same keys and values, however their tables came about,
// and equal arrays must hash alike. Key case does count, although lookups can ignore it.
TEST_F(ArrayTest, EqualityIgnoresSlotOrderButNotKeyCase)
{
    // The same entries in different insertion orders and table sizes.
    TQArrayRef t_a = MakeMutable();
    TQArrayRef t_b = MakeMutable();
    for (int i = 0; i < 4; i++)
        Store(t_a, "e" + std::to_string(i), i);
    // Twelve filler keys push this table to 23 slots, while the other array needs just 7 for its
    // four keys. The fillers are then removed in descending order with e3 to e0 stored in between,
    // so the keys also arrive in the opposite order.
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

    // The keys are still the same four; one value goes from 0 to 99, and that alone must make the
    // arrays unequal.
    Store(t_b, "e0", 99);
    EXPECT_FALSE(TQValueIsEqualTo(t_a, t_b));
    for (TQArrayRef t_array : {t_a, t_b, t_upper})
        TQValueRelease(t_array);
}

// The slot order depends on the hashes, so the expected description is built from the iteration
// itself. This ties the two together: both must visit the entries in the same order, whatever that
// order is.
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
        // The cursor must rise with each entry. Since the comparison starts from 0, the first
        // entry has to leave it at 1 or more, so it points past the entry just returned.
        EXPECT_GT(t_cursor, t_previous);
        t_previous = t_cursor;
        std::string t_text = ToStd(TQNameGetString(t_key));
        t_seen.insert(t_text);
        // The string holds just the opening brace before the first entry, so a length above 1
        // means a separator is due.
        if (t_expected.size() > 1)
            t_expected += ", ";
        t_expected += t_text + ": " + std::to_string(TQNumberFetchAsInteger(static_cast<TQNumberRef>(t_value)));
    }
    t_expected += "}";
    // A set drops repeats, so five members prove that five different keys were visited and not one
    // key several times.
    EXPECT_EQ(t_seen.size(), 5u);
    EXPECT_EQ(Describe(t_array), t_expected);
    EXPECT_EQ(Describe(kTQEmptyArray), "{}");
    TQValueRelease(t_array);
}

TEST_F(ArrayTest, CreateFreezesAndSharesTheEmptyArray)
{
    TQArrayRef t_empty = nullptr;
    ASSERT_TRUE(TQArrayCreate(true, nullptr, nullptr, 0, t_empty));
    // Creating from no entries yields the shared empty array, compared here by pointer. The call
    // still hands out a reference, which the release below gives back.
    EXPECT_EQ(t_empty, kTQEmptyArray);
    EXPECT_FALSE(TQArrayIsMutable(t_empty));
    EXPECT_TRUE(TQArrayIsEmpty(t_empty));
    TQValueRelease(t_empty);

    TQNameRef t_keys[] = {Key("one"), Key("two")};
    TQNumberRef t_one = MakeNumber(1), t_two = MakeNumber(2);
    TQValueRef t_values[] = {t_one, t_two};
    TQArrayRef t_array = nullptr;
    ASSERT_TRUE(TQArrayCreate(true, t_keys, t_values, 2, t_array));
    EXPECT_FALSE(TQArrayIsMutable(t_array));
    EXPECT_EQ(TQArrayGetCount(t_array), 2u);
    EXPECT_EQ(Fetch(t_array, "two"), 2);
    // The numbers are released before the array, whose own references keep them alive. The keys
    // need no release because they come from the helper that keeps them.
    TQValueRelease(t_one);
    TQValueRelease(t_two);
    TQValueRelease(t_array);
}

// --- Paths -----------------------------------------------------------------

std::vector<TQNameRef> Path(std::initializer_list<const char *> keys)
{
    // The vector holds borrowed names, valid without release because the key helper keeps a
    // reference to each. The vector itself has to outlive the call that is given its data pointer.
    std::vector<TQNameRef> t_path;
    for (const char *t_key : keys)
        t_path.push_back(Key(t_key));
    return t_path;
}

// Stores case-sensitively and passes the path as pointer and length. The result goes back to the
// caller, so a test decides whether a failed store ends it.
bool StorePath(TQArrayRef array, std::initializer_list<const char *> keys, int32_t value)
{
    std::vector<TQNameRef> t_path = Path(keys);
    TQNumberRef t_number = MakeNumber(value);
    bool t_stored = TQArrayStoreValueOnPath(array, true, t_path.data(), uindex_t(t_path.size()), t_number);
    TQValueRelease(t_number);
    return t_stored;
}

// The value on the path: -1 when absent, -2 when it is an array.
int32_t FetchPath(TQArrayRef array, std::initializer_list<const char *> keys, bool case_sensitive = true)
{
    // Uses the span form of the fetch, while the array-returning helper below uses pointer and
    // length, so both forms get exercised. A path that ends at an array answers -2, because the
    // cast to a number would be wrong for it.
    std::vector<TQNameRef> t_path = Path(keys);
    TQValueRef t_value = nullptr;
    if (!TQArrayFetchValueOnPath(array, case_sensitive, TQSpan<TQNameRef>{t_path.data(), uindex_t(t_path.size())},
                                 t_value))
        return -1;
    if (TQValueGetTypeCode(t_value) == kTQValueTypeCodeArray)
        return -2;
    return TQNumberFetchAsInteger(static_cast<TQNumberRef>(t_value));
}

// Returns null both for an absent path and for a value that is not an array. The result is
// borrowed: it must not be released, and it is good for as long as the array it came from still
// holds it.
TQArrayRef FetchArray(TQArrayRef array, std::initializer_list<const char *> keys)
{
    std::vector<TQNameRef> t_path = Path(keys);
    TQValueRef t_value = nullptr;
    if (!TQArrayFetchValueOnPath(array, true, t_path.data(), uindex_t(t_path.size()), t_value) ||
        TQValueGetTypeCode(t_value) != kTQValueTypeCodeArray)
        return nullptr;
    return static_cast<TQArrayRef>(t_value);
}

// Levels missing on the way are made as mutable arrays. Storing 7 at a, b, c in an empty array
// gives {a: {b: {c: 7}}}, with one entry at each level.
TEST_F(ArrayTest, StoreOnPathCreatesNestedArrays)
{
    TQArrayRef t_array = MakeMutable();
    ASSERT_TRUE(StorePath(t_array, {"a", "b", "c"}, 7));
    EXPECT_EQ(FetchPath(t_array, {"a", "b", "c"}), 7);
    EXPECT_EQ(FetchPath(t_array, {"A", "B", "C"}, false), 7);
    EXPECT_EQ(FetchPath(t_array, {"A", "B", "C"}, true), -1);
    for (auto t_level : {FetchArray(t_array, {"a"}), FetchArray(t_array, {"a", "b"})})
    {
        ASSERT_NE(t_level, nullptr);
        EXPECT_TRUE(TQArrayIsMutable(t_level));
        EXPECT_EQ(TQArrayGetCount(t_level), 1u);
    }

    // A second store along the same path reuses the levels.
    ASSERT_TRUE(StorePath(t_array, {"a", "b", "d"}, 8));
    // The top level still has its single key "a" and the innermost level now has "c" and "d". Had
    // the second store made new levels, "c" would be lost.
    EXPECT_EQ(TQArrayGetCount(t_array), 1u);
    EXPECT_EQ(TQArrayGetCount(FetchArray(t_array, {"a", "b"})), 2u);
    EXPECT_EQ(FetchPath(t_array, {"a", "b", "c"}), 7);

    // Fetching through a value that is not an array finds nothing.
    EXPECT_EQ(FetchPath(t_array, {"a", "b", "c", "x"}), -1);
    EXPECT_EQ(FetchPath(t_array, {"a", "z", "c"}), -1);
    EXPECT_FALSE(TQErrorIsPending());
    TQValueRelease(t_array);
}

// A store on a path wins over what stands in its way: the text under "a" is dropped for a new
// array holding "b". The count stays at 1 because the entry is replaced, not added.
TEST_F(ArrayTest, StoreOnPathReplacesAValueThatIsNoArray)
{
    TQArrayRef t_array = MakeMutable();
    TQStringRef t_text = tq_test::MakeString("text");
    ASSERT_TRUE(TQArrayStoreValue(t_array, true, Key("a"), t_text));
    TQValueRelease(t_text);

    ASSERT_TRUE(StorePath(t_array, {"a", "b"}, 3));
    ASSERT_NE(FetchArray(t_array, {"a"}), nullptr);
    EXPECT_EQ(FetchPath(t_array, {"a", "b"}), 3);
    EXPECT_EQ(TQArrayGetCount(t_array), 1u);
    EXPECT_EQ(Describe(t_array), "{a: {b: 3}}");

    // And the other way: a one-key store replaces the nested array.
    Store(t_array, "a", 4);
    EXPECT_EQ(FetchPath(t_array, {"a"}), 4);
    TQValueRelease(t_array);
}

// Removal follows the path as far as it goes and reports success even when nothing is there to
// remove. Each row starts from {a: {b: {c: 2}}, s: 1} and lists what the three fetches must answer
// afterwards. In the first row "c" goes while the emptied "b" stays, hence -1 and then -2.
TEST_F(ArrayTest, RemoveOnPath)
{
    // FetchPath results after the removal: -1 absent, -2 an array.
    struct Row
    {
        // The lists can be kept as members because t_rows is initialized in place: the arrays
        // behind them then live as long as t_rows does. Copying a row elsewhere would copy just
        // the view, not the keys.
        std::initializer_list<const char *> path;
        int32_t abc, ab, s;
    } const t_rows[] = {
        {{"a", "b", "c"}, -1, -2, 1},  // emptied levels stay
        {{"a", "b"}, -1, -1, 1},
        {{"a", "x", "c"}, 2, -2, 1},  // absent on the way
        {{"s", "y"}, 2, -2, 1},       // through a number: nothing removed
        {{"s"}, 2, -2, -1},
        {{"absent"}, 2, -2, 1},
    };
    for (const Row &t_row : t_rows)
    {
        SCOPED_TRACE(*t_row.path.begin());
        TQArrayRef t_array = MakeMutable();
        ASSERT_TRUE(StorePath(t_array, {"a", "b", "c"}, 2));
        Store(t_array, "s", 1);
        // The levels of a frozen copy must not change with the array.
        TQArrayRef t_copy = nullptr;
        // Taken before the removal, so the nested levels are shared when the change comes. A
        // removal working directly on a shared level would alter the description compared below.
        ASSERT_TRUE(TQArrayCopy(t_array, t_copy));
        std::string t_before = Describe(t_copy);

        std::vector<TQNameRef> t_path = Path(t_row.path);
        EXPECT_TRUE(TQArrayRemoveValueOnPath(t_array, true, TQSpan<TQNameRef>{t_path.data(), uindex_t(t_path.size())}));
        EXPECT_EQ(FetchPath(t_array, {"a", "b", "c"}), t_row.abc);
        EXPECT_EQ(FetchPath(t_array, {"a", "b"}), t_row.ab);
        EXPECT_EQ(FetchPath(t_array, {"s"}), t_row.s);
        // Holds for each row, since no row removes "a" itself.
        EXPECT_NE(FetchArray(t_array, {"a"}), nullptr);
        EXPECT_EQ(Describe(t_copy), t_before);
        EXPECT_EQ(FetchPath(t_copy, {"a", "b", "c"}), 2);
        EXPECT_FALSE(TQErrorIsPending());
        TQValueRelease(t_copy);
        TQValueRelease(t_array);
    }
}

// An integer key is another way to write the name with its decimal text: storing at 12 is found
// under "12" and storing at -3 under "-3".
TEST_F(ArrayTest, IndexForms)
{
    TQArrayRef t_array = MakeMutable();
    TQNumberRef t_value = MakeNumber(5);
    ASSERT_TRUE(TQArrayStoreValueAtIndex(t_array, 12, t_value));
    ASSERT_TRUE(TQArrayStoreValueAtIndex(t_array, -3, t_value));
    TQValueRelease(t_value);

    TQValueRef t_fetched = nullptr;
    ASSERT_TRUE(TQArrayFetchValueAtIndex(t_array, 12, t_fetched));
    EXPECT_EQ(TQNumberFetchAsInteger(static_cast<TQNumberRef>(t_fetched)), 5);
    EXPECT_EQ(Fetch(t_array, "12"), 5);  // the same name as the decimal key
    EXPECT_EQ(Fetch(t_array, "-3"), 5);

    // A fetch or remove by an index whose name was never made creates none.
    const index_t t_unnamed = 1987654321;
    // A precondition of the checks below: the number must not have a name yet, so no test in this
    // program may make a name with this text and keep it. The later lookup then shows that neither
    // the fetch nor the remove made one.
    ASSERT_EQ(TQNameLookupIndex(t_unnamed), nullptr);
    EXPECT_FALSE(TQArrayFetchValueAtIndex(t_array, t_unnamed, t_fetched));
    EXPECT_TRUE(TQArrayRemoveValueAtIndex(t_array, t_unnamed));
    EXPECT_EQ(TQNameLookupIndex(t_unnamed), nullptr);
    EXPECT_EQ(TQArrayGetCount(t_array), 2u);

    EXPECT_TRUE(TQArrayRemoveValueAtIndex(t_array, 12));
    EXPECT_FALSE(TQArrayFetchValueAtIndex(t_array, 12, t_fetched));
    EXPECT_EQ(TQArrayGetCount(t_array), 1u);
    EXPECT_FALSE(TQErrorIsPending());
    TQValueRelease(t_array);
}

// An array of the keys 1 to n stored in order is kept by position: it must
// answer every question as the array of the same keys stored otherwise, and
// copies of it must not see each other's changes.
TEST_F(ArrayTest, KeysOneToNStoredInOrderAnswerAsAnyArray)
{
    TQArrayRef t_sequence = MakeMutable();
    TQArrayRef t_by_name = MakeMutable();
    TQArrayRef t_backwards = MakeMutable();
    // Each round stores the value i * 3 in three ways: by index in rising order, by name in rising
    // order, and by index from 30 down to 1. In round one the third array gets key 30 with 90, in
    // round thirty key 1 with 3, so all three end with the same entries.
    for (index_t i = 1; i <= 30; i++)
    {
        TQNumberRef t_number = MakeNumber(i * 3);
        ASSERT_TRUE(TQArrayStoreValueAtIndex(t_sequence, i, t_number));
        ASSERT_TRUE(TQArrayStoreValue(t_by_name, true, Key(std::to_string(i)), t_number));
        TQValueRelease(t_number);
        t_number = MakeNumber((31 - i) * 3);
        ASSERT_TRUE(TQArrayStoreValueAtIndex(t_backwards, 31 - i, t_number));
        TQValueRelease(t_number);
    }
    // Compared in both directions, because the two sides may be held differently and either may be
    // the one that leads the comparison.
    EXPECT_TRUE(TQValueIsEqualTo(t_sequence, t_backwards));
    EXPECT_TRUE(TQValueIsEqualTo(t_backwards, t_sequence));
    EXPECT_TRUE(TQValueIsEqualTo(t_sequence, t_by_name));
    // The misses lie just outside the range on both sides, or look like a position without being
    // one: "01" is a different name from "1", so it must not be read as position 1.
    for (const char *t_miss : {"0", "31", "01", "x", "-1"})
        EXPECT_EQ(Fetch(t_sequence, t_miss), -1) << t_miss;
    EXPECT_EQ(Fetch(t_sequence, "17"), 51);
    EXPECT_EQ(Fetch(t_sequence, "30", false), 90);

    // Copies share until the first change, either way round.
    TQArrayRef t_frozen = nullptr;
    ASSERT_TRUE(TQArrayCopy(t_sequence, t_frozen));
    TQArrayRef t_copy = nullptr;
    ASSERT_TRUE(TQArrayMutableCopy(t_frozen, t_copy));
    TQNumberRef t_value = MakeNumber(999);
    // Changes the mutable copy in the middle and at its end, and the source at its start. The
    // frozen copy between them must keep 30 entries with 3 and 6 under its first two keys.
    ASSERT_TRUE(TQArrayStoreValueAtIndex(t_copy, 2, t_value));
    ASSERT_TRUE(TQArrayStoreValue(t_copy, true, Key("31"), t_value));
    ASSERT_TRUE(TQArrayStoreValueAtIndex(t_sequence, 1, t_value));
    TQValueRelease(t_value);
    EXPECT_EQ(TQArrayGetCount(t_frozen), 30u);
    EXPECT_EQ(Fetch(t_frozen, "1"), 3);
    EXPECT_EQ(Fetch(t_frozen, "2"), 6);
    EXPECT_EQ(TQArrayGetCount(t_copy), 31u);
    EXPECT_EQ(Fetch(t_copy, "2"), 999);
    EXPECT_EQ(Fetch(t_copy, "31"), 999);
    EXPECT_EQ(Fetch(t_sequence, "1"), 999);
    EXPECT_FALSE(TQValueIsEqualTo(t_copy, t_frozen));

    // A path goes on through a position; removing one leaves the others.
    TQNameRef t_path[] = {Key("3"), Key("inner")};
    t_value = MakeNumber(7);
    // Key 3 holds the number 9, which is no array, so it is replaced by a new array with the one
    // key "inner". The count stays at 31.
    ASSERT_TRUE(TQArrayStoreValueOnPath(t_copy, true, t_path, 2, t_value));
    TQValueRelease(t_value);
    TQValueRef t_fetched = nullptr;
    ASSERT_TRUE(TQArrayFetchValueOnPath(t_copy, true, t_path, 2, t_fetched));
    EXPECT_EQ(TQNumberFetchAsInteger(static_cast<TQNumberRef>(t_fetched)), 7);
    // Removing key 1 leaves the keys 2 to 31, which no longer start at 1. The others must keep
    // their keys and not move down: "2" still answers 999 and "30" still answers 90.
    EXPECT_TRUE(TQArrayRemoveValueAtIndex(t_copy, 1));
    EXPECT_EQ(TQArrayGetCount(t_copy), 30u);
    EXPECT_EQ(Fetch(t_copy, "1"), -1);
    EXPECT_EQ(Fetch(t_copy, "2"), 999);
    EXPECT_EQ(Fetch(t_copy, "30"), 90);

    // Another key after the sequence: every key is still there.
    t_value = MakeNumber(5);
    // A word cannot be a position, so the array must go on with mixed keys. It now has 31 entries
    // and "12" still answers 36.
    ASSERT_TRUE(TQArrayStoreValue(t_by_name, true, Key("ArrayTestWord"), t_value));
    TQValueRelease(t_value);
    EXPECT_EQ(Fetch(t_by_name, "ArrayTestWord"), 5);
    EXPECT_EQ(Fetch(t_by_name, "12"), 36);
    EXPECT_EQ(TQArrayGetCount(t_by_name), 31u);
    EXPECT_FALSE(TQErrorIsPending());
    for (TQArrayRef t_array : {t_sequence, t_by_name, t_backwards, t_frozen, t_copy})
        TQValueRelease(t_array);
}

// An array converts to a list when its keys are exactly 1 to n, in whatever order they were
// stored. In the second row "3" gets 1, "1" gets 2 and "2" gets 3, so reading keys 1, 2, 3 gives
// the elements 2, 3, 1. An empty array counts as a sequence and gives an empty list.
TEST_F(ArrayTest, ConvertToProperList)
{
    struct Row
    {
        std::vector<const char *> keys;  // each stores its position + 1
        bool is_sequence;
        std::vector<int32_t> elements;
    } const t_rows[] = {
        {{"1", "2", "3"}, true, {1, 2, 3}},
        {{"3", "1", "2"}, true, {2, 3, 1}},
        {{"1", "3"}, false, {}},
        {{"2", "3"}, false, {}},
        {{"1", "01"}, false, {}},
        {{"1", "x"}, false, {}},
        {{}, true, {}},
    };
    for (const Row &t_row : t_rows)
    {
        SCOPED_TRACE(t_row.keys.size());
        TQArrayRef t_array = MakeMutable();
        for (size_t i = 0; i < t_row.keys.size(); i++)
            Store(t_array, t_row.keys[i], int32_t(i + 1));
        // Starts as a non-null marker that is never dereferenced. A call that left the output
        // untouched would fail the null check for the rows that are no sequence. The conversion
        // itself returns true for those rows too: not being a sequence is an answer, not an error.
        TQProperListRef t_list = reinterpret_cast<TQProperListRef>(uintptr_t(1));
        ASSERT_TRUE(TQArrayConvertToProperList(t_array, t_list));
        if (!t_row.is_sequence)
        {
            EXPECT_EQ(t_list, nullptr);
        }
        else
        {
            ASSERT_NE(t_list, nullptr);
            EXPECT_FALSE(TQProperListIsMutable(t_list));
            ASSERT_EQ(TQProperListGetLength(t_list), t_row.elements.size());
            for (uindex_t i = 0; i < t_row.elements.size(); i++)
                EXPECT_EQ(TQNumberFetchAsInteger(static_cast<TQNumberRef>(TQProperListFetchElementAtIndex(t_list, i))),
                          t_row.elements[i]);
            TQValueRelease(t_list);
        }
        TQValueRelease(t_array);
    }
}

struct ApplyLog
{
    TQArrayRef array;
    uindex_t calls;
    // The number of the call that returns false. 0 means never, because the counter is raised
    // before it is compared and so is at least 1.
    uindex_t stop_after;
};

bool LogEntry(void *context, TQArrayRef array, TQNameRef, TQValueRef)
{
    ApplyLog *t_log = static_cast<ApplyLog *>(context);
    // The callback must be given the array the caller passed in, even when that array reads its
    // entries through a shared one.
    EXPECT_EQ(array, t_log->array);
    return ++t_log->calls != t_log->stop_after;
}

// The result of the whole run tells whether it finished: true after all nine entries, false when
// the callback stopped it. With a stop at 4 the fourth call returns false and no fifth may follow.
TEST_F(ArrayTest, ApplyVisitsEachEntryAndStopsOnFalse)
{
    TQArrayRef t_array = MakeMutable();
    for (int i = 0; i < 9; i++)
        Store(t_array, "p" + std::to_string(i), i);
    TQArrayRef t_copy = nullptr;
    ASSERT_TRUE(TQArrayCopy(t_array, t_copy));  // the mutable one is indirect now

    ApplyLog t_all{t_array, 0, 0};
    EXPECT_TRUE(TQArrayApply(t_array, LogEntry, &t_all));
    EXPECT_EQ(t_all.calls, 9u);
    ApplyLog t_stopped{t_array, 0, 4};
    EXPECT_FALSE(TQArrayApply(t_array, LogEntry, &t_stopped));
    EXPECT_EQ(t_stopped.calls, 4u);
    TQValueRelease(t_copy);
    TQValueRelease(t_array);
}

// Every way of taking a copy, followed by every kind of change to the
// mutable side: the copy keeps its contents and nothing is freed twice.
TEST_F(ArrayTest, CopyThenMutate)
{
    enum class CopyKind
    {
        Copy,
        MutableCopy,
        CopyAndReleaseShared,
        MutableCopyAndReleaseShared,
        CopyOfCopy,
    };
    enum class Change
    {
        Store,
        Replace,
        Remove,
        StoreOnPath,
        RemoveOnPath,
        Grow,
        Shrink,
    };
    const CopyKind t_copies[] = {CopyKind::Copy, CopyKind::MutableCopy, CopyKind::CopyAndReleaseShared,
                                 CopyKind::MutableCopyAndReleaseShared, CopyKind::CopyOfCopy};
    const Change t_changes[] = {Change::Store,        Change::Replace, Change::Remove, Change::StoreOnPath,
                                Change::RemoveOnPath, Change::Grow,    Change::Shrink};
    for (CopyKind t_kind : t_copies)
        for (Change t_change : t_changes)
            for (bool t_release_copy_first : {false, true})
            {
                // The trace prints the enumerators as numbers in declaration order: "1/3/1" is a
                // mutable copy, a store on a path, with the copy released first.
                SCOPED_TRACE(testing::Message() << int(t_kind) << "/" << int(t_change) << "/" << t_release_copy_first);
                TQArrayRef t_array = MakeMutable();
                for (int i = 0; i < 8; i++)
                    Store(t_array, "m" + std::to_string(i), i);
                // The nested array makes the ninth top-level entry, beside m0 to m7. It is there
                // so that the changes on a path have a level that the copy may share.
                ASSERT_TRUE(StorePath(t_array, {"n", "o"}, 40));

                // The copy is taken; t_array stays the array that is changed.
                TQArrayRef t_copy = nullptr;
                switch (t_kind)
                {
                case CopyKind::Copy:
                    ASSERT_TRUE(TQArrayCopy(t_array, t_copy));
                    break;
                case CopyKind::MutableCopy:
                    ASSERT_TRUE(TQArrayMutableCopy(t_array, t_copy));
                    break;
                case CopyKind::CopyAndReleaseShared:
                case CopyKind::MutableCopyAndReleaseShared:
                {
                    // The consuming calls give up the reference they are passed. The extra one is
                    // spent here, so t_array stays valid and its array is not the sole property of
                    // the call, which must then make a separate copy.
                    TQArrayRef t_extra = TQValueRetain(t_array);
                    ASSERT_TRUE(t_kind == CopyKind::CopyAndReleaseShared ? TQArrayCopyAndRelease(t_extra, t_copy)
                                                                         : TQArrayMutableCopyAndRelease(t_extra, t_copy));
                    break;
                }
                case CopyKind::CopyOfCopy:
                {
                    TQArrayRef t_first = nullptr;
                    ASSERT_TRUE(TQArrayCopy(t_array, t_first));
                    // The intermediate copy is consumed by this call, so it is not released again.
                    ASSERT_TRUE(TQArrayMutableCopyAndRelease(t_first, t_copy));
                    break;
                }
                }
                // With other references still held, no copy may be the array itself. If it were,
                // the change below would hit both and the comparisons would prove nothing.
                ASSERT_NE(t_copy, t_array);
                TQArrayRef t_snapshot = nullptr;
                // A second witness with its own reference. It lets the mutable kinds of copy be
                // changed at the end while something still shows the earlier contents.
                ASSERT_TRUE(TQArrayCopy(t_copy, t_snapshot));
                std::string t_before = Describe(t_copy);

                // Releasing the copy first lets the change take the table over.
                if (t_release_copy_first)
                {
                    TQValueRelease(t_copy);
                    TQValueRelease(t_snapshot);
                    t_copy = t_snapshot = nullptr;
                }

                // Counts the top level: eight m keys and "n". Cases that replace a value or work
                // below "n" leave it at 9.
                uindex_t t_expected_count = 9;
                switch (t_change)
                {
                case Change::Store:
                    Store(t_array, "new", 99);
                    t_expected_count = 10;
                    break;
                case Change::Replace:
                    Store(t_array, "m3", 33);
                    EXPECT_EQ(Fetch(t_array, "m3"), 33);
                    break;
                case Change::Remove:
                    ASSERT_TRUE(TQArrayRemoveValue(t_array, true, Key("m3")));
                    t_expected_count = 8;
                    break;
                case Change::StoreOnPath:
                    ASSERT_TRUE(StorePath(t_array, {"n", "o"}, 41));
                    // Makes the level "p" inside the existing "n", so this case covers replacing a
                    // value in a level and adding to it. The top-level count does not move.
                    ASSERT_TRUE(StorePath(t_array, {"n", "p", "q"}, 42));
                    EXPECT_EQ(FetchPath(t_array, {"n", "o"}), 41);
                    EXPECT_EQ(FetchPath(t_array, {"n", "p", "q"}), 42);
                    break;
                case Change::RemoveOnPath:
                {
                    std::vector<TQNameRef> t_path = Path({"n", "o"});
                    ASSERT_TRUE(TQArrayRemoveValueOnPath(t_array, true, t_path.data(), 2));
                    EXPECT_EQ(FetchPath(t_array, {"n", "o"}), -1);
                    break;
                }
                case Change::Grow:
                    for (int i = 0; i < 30; i++)
                        Store(t_array, "g" + std::to_string(i), i);
                    t_expected_count = 39;
                    break;
                case Change::Shrink:
                    for (int i = 0; i < 8; i++)
                        ASSERT_TRUE(TQArrayRemoveValue(t_array, true, Key("m" + std::to_string(i))));
                    t_expected_count = 1;
                    // Nine keys sit in a table of 13, and by the rule pinned in the shrink test it
                    // drops to 3 slots once two keys are left. The last removal leaves "n" alone
                    // in it.
                    EXPECT_EQ(Capacity(t_array), 3u);
                    break;
                }
                EXPECT_EQ(TQArrayGetCount(t_array), t_expected_count);
                // No case but the shrinking one touches m5, so it stands for the entries a change
                // must leave as they were.
                EXPECT_EQ(FetchPath(t_array, {"m5"}), t_change == Change::Shrink ? -1 : 5);

                if (t_copy != nullptr)
                {
                    EXPECT_EQ(Describe(t_copy), t_before);
                    EXPECT_EQ(TQArrayGetCount(t_copy), 9u);
                    EXPECT_EQ(FetchPath(t_copy, {"n", "o"}), 40);
                    EXPECT_TRUE(TQValueIsEqualTo(t_copy, t_snapshot));
                    // Changing the copy, when it is mutable, leaves the array alone.
                    if (TQArrayIsMutable(t_copy))
                    {
                        // Goes two levels deep on purpose: the copy must separate its nested level
                        // from the snapshot too. The original holds 40, 41 or nothing there by
                        // now, so 50 could reach it just through a shared level.
                        ASSERT_TRUE(StorePath(t_copy, {"n", "o"}, 50));
                        EXPECT_EQ(FetchPath(t_snapshot, {"n", "o"}), 40);
                        EXPECT_NE(FetchPath(t_array, {"n", "o"}), 50);
                    }
                    TQValueRelease(t_snapshot);
                    TQValueRelease(t_copy);
                }
                TQValueRelease(t_array);
            }
}

// The frozen copy has its own immutable level under "a". A store through the mutable array must
// swap in a mutable level on its own side and leave the frozen one in place, which the pointer
// comparison shows.
TEST_F(ArrayTest, StoreOnPathIntoAFrozenLevelCopiesOnlyThatLevel)
{
    TQArrayRef t_array = MakeMutable();
    ASSERT_TRUE(StorePath(t_array, {"a", "b"}, 1));
    TQArrayRef t_frozen = nullptr;
    ASSERT_TRUE(TQArrayCopy(t_array, t_frozen));
    // Borrowed from the frozen copy, so it may be used until that copy is released below.
    TQArrayRef t_level = FetchArray(t_frozen, {"a"});
    ASSERT_NE(t_level, nullptr);
    EXPECT_FALSE(TQArrayIsMutable(t_level));

    ASSERT_TRUE(StorePath(t_array, {"a", "c"}, 2));
    EXPECT_TRUE(TQArrayIsMutable(FetchArray(t_array, {"a"})));
    EXPECT_EQ(FetchArray(t_frozen, {"a"}), t_level);
    EXPECT_EQ(TQArrayGetCount(t_level), 1u);
    EXPECT_EQ(FetchPath(t_array, {"a", "b"}), 1);
    EXPECT_EQ(FetchPath(t_array, {"a", "c"}), 2);
    TQValueRelease(t_frozen);
    TQValueRelease(t_array);
}

}  // namespace

namespace
{

// The value under the name of the text, fetched by the name; -1 for none.
int32_t FetchByName(TQArrayRef array, const std::u16string &text, bool case_sensitive)
{
    TQStringRef t_text = tq_test::MakeText(text);
    TQNameRef t_name = nullptr;
    EXPECT_TRUE(TQNameCreate(t_text, t_name));
    TQValueRef t_value = nullptr;
    bool t_found = TQArrayFetchValue(array, case_sensitive, t_name, t_value);
    // The name can go before the value is read, because the value belongs to the array and not to
    // the name. Unlike the key helper above, this one keeps no reference to the name after the
    // call.
    TQValueRelease(t_name);
    TQValueRelease(t_text);
    return t_found ? TQNumberFetchAsInteger(static_cast<TQNumberRef>(t_value)) : -1;
}

// Hands the string itself to the array and makes no name here. The result follows the same rule as
// the lookup by name, so the two can be compared directly.
int32_t FetchByText(TQArrayRef array, const std::u16string &text, bool case_sensitive)
{
    TQStringRef t_text = tq_test::MakeText(text);
    TQValueRef t_value = nullptr;
    bool t_found = TQArrayFetchValueWithText(array, case_sensitive, t_text, t_value);
    TQValueRelease(t_text);
    return t_found ? TQNumberFetchAsInteger(static_cast<TQNumberRef>(t_value)) : -1;
}

// Takes UTF-16 text, so keys beyond ASCII and the empty key can be stored, and is case-sensitive
// throughout. Name, number and string are all released here; the array keeps what it needs.
void StoreUnderText(TQArrayRef array, const std::u16string &text, int32_t value)
{
    TQStringRef t_text = tq_test::MakeText(text);
    TQNameRef t_name = nullptr;
    EXPECT_TRUE(TQNameCreate(t_text, t_name));
    TQNumberRef t_number = MakeNumber(value);
    EXPECT_TRUE(TQArrayStoreValue(array, true, t_name, t_number));
    TQValueRelease(t_number);
    TQValueRelease(t_name);
    TQValueRelease(t_text);
}

// Stores the value under the text into one array and under the text's name
// into the other.
void StoreBothWays(TQArrayRef by_text, TQArrayRef by_name, bool case_sensitive, const std::u16string &text,
                   int32_t value)
{
    TQStringRef t_string = tq_test::MakeText(text);
    TQNumberRef t_number = MakeNumber(value);
    TQNameRef t_name = nullptr;
    // The store by text comes before the name is made, so this helper does not hand the array a
    // name that it has just created. Both arrays get the same number object, which lets a later
    // check compare values by pointer.
    EXPECT_TRUE(TQArrayStoreValueWithText(by_text, case_sensitive, t_string, t_number));
    EXPECT_TRUE(TQNameCreate(t_string, t_name));
    EXPECT_TRUE(TQArrayStoreValue(by_name, case_sensitive, t_name, t_number));
    TQValueRelease(t_name);
    TQValueRelease(t_number);
    TQValueRelease(t_string);
}

}  // namespace

// Reached by its text, a key finds and replaces what its name would, in a
// table and in an array kept by position, under both case choices; a new
// key's store gives the array its name stored the usual way.
TEST_F(ArrayTest, TextKeysAnswerAsTheirNames)
{
    // Chosen to meet the places where text and name could disagree: spellings that differ in case,
    // the empty text, decimals with and without a leading zero, a negative number, an accented
    // letter both as one character and with a combining mark, and a key stored in both arrays.
    const std::u16string t_texts[] = {u"key1", u"KEY1", u"Key1", u"", u"5", u"05", u"-3",
                                      u"\u00E9t", u"e\u0301t", u"\u00C9T", u"absent", u"2"};
    for (bool t_sequence : {false, true})
        for (bool t_case_sensitive : {false, true})
        {
            SCOPED_TRACE(std::string(t_sequence ? "kept by position" : "table") +
                         (t_case_sensitive ? ", case-sensitive" : ", caseless"));
            TQArrayRef t_array = MakeMutable();
            for (int32_t i = 1; i <= 3; i++)
            {
                TQNumberRef t_number = MakeNumber(i);
                EXPECT_TRUE(TQArrayStoreValueAtIndex(t_array, i, t_number));
                TQValueRelease(t_number);
            }
            // The keys 1 to 3 alone leave the array kept by position; these added keys turn it
            // into a table. The assertion after this makes sure each half tests the form it names.
            if (!t_sequence)
                for (const auto &[t_text, t_value] :
                     {std::pair<std::u16string, int32_t>{u"key1", 10}, {u"5", 50}, {u"-3", 30}, {u"\u00E9t", 70},
                      {u"", 90}})
                    StoreUnderText(t_array, t_text, t_value);
            ASSERT_EQ(TQArrayIsKeptAsSequence(t_array), t_sequence);
            // The two lookups are compared with each other and not with fixed numbers. The test
            // thus asks that they agree, and leaves open what a caseless lookup makes of the
            // accented spellings.
            for (const std::u16string &t_text : t_texts)
                EXPECT_EQ(FetchByText(t_array, t_text, t_case_sensitive),
                          FetchByName(t_array, t_text, t_case_sensitive));

            // Each text stored both ways into copies: the copies stay equal.
            TQArrayRef t_by_text = nullptr, t_by_name = nullptr;
            ASSERT_TRUE(TQArrayMutableCopy(t_array, t_by_text));
            ASSERT_TRUE(TQArrayMutableCopy(t_array, t_by_name));
            int32_t t_value = 100;
            // The twelve texts get the values 100 to 111. Later texts can meet entries made by
            // earlier ones: in the caseless rounds "KEY1" replaces what "key1" stored, in the
            // others it is a new key.
            for (const std::u16string &t_text : t_texts)
                StoreBothWays(t_by_text, t_by_name, t_case_sensitive, t_text, t_value++);
            EXPECT_EQ(TQArrayGetCount(t_by_text), TQArrayGetCount(t_by_name));
            EXPECT_TRUE(TQValueIsEqualTo(t_by_text, t_by_name));
            EXPECT_EQ(Describe(t_by_text), Describe(t_by_name));
            // The copies were changed heavily, so the source is checked last: "key1" must still
            // answer 10 in the table and be absent in the sequence.
            EXPECT_EQ(Fetch(t_array, "key1"), t_sequence ? -1 : 10);
            TQValueRelease(t_by_text);
            TQValueRelease(t_by_name);
            TQValueRelease(t_array);
        }
}

// A text key the table lacks goes where the store of its name would put it:
// into the slot of a removed key met on the way, through the table's growth,
// and beside keys that differ only in case.
TEST_F(ArrayTest, NewTextKeysTakeTheSlotsTheirNamesWould)
{
    // Widens each character to one UTF-16 unit, which is right for ASCII text and for nothing
    // else.
    auto Ascii16 = [](const std::string &text) { return std::u16string(text.begin(), text.end()); };
    // Stricter than equality, which ignores slots. The cursors must match at each step, so both
    // tables have the same entries in the same slots, and names and values are compared by
    // pointer. A failed assertion in here leaves the lambda and not the whole test.
    auto ExpectSameSlots = [](TQArrayRef array, TQArrayRef other) {
        ASSERT_EQ(TQArrayGetCount(array), TQArrayGetCount(other));
        uindex_t t_cursor = 0, t_other_cursor = 0;
        TQNameRef t_key, t_other_key;
        TQValueRef t_value, t_other_value;
        while (TQArrayIterate(array, t_cursor, t_key, t_value))
        {
            ASSERT_TRUE(TQArrayIterate(other, t_other_cursor, t_other_key, t_other_value));
            EXPECT_EQ(t_cursor, t_other_cursor);
            EXPECT_EQ(t_key, t_other_key);
            EXPECT_EQ(t_value, t_other_value);
        }
        // The first array is exhausted here, so the second must be too.
        EXPECT_FALSE(TQArrayIterate(other, t_other_cursor, t_other_key, t_other_value));
    };
    for (bool t_case_sensitive : {false, true})
    {
        SCOPED_TRACE(t_case_sensitive ? "case-sensitive" : "caseless");
        TQArrayRef t_array = MakeMutable();
        for (int32_t i = 0; i < 40; i++)
            StoreUnderText(t_array, Ascii16("k" + std::to_string(i)), i);
        // Takes out k0, k3 and so on up to k39, 14 of the 40 keys. The copies below start from
        // this table, so new keys can meet the slots of removed ones.
        for (int32_t i = 0; i < 40; i += 3)
            EXPECT_TRUE(TQArrayRemoveValue(t_array, true, Key("k" + std::to_string(i))));
        TQArrayRef t_by_text = nullptr, t_by_name = nullptr;
        ASSERT_TRUE(TQArrayMutableCopy(t_array, t_by_text));
        ASSERT_TRUE(TQArrayMutableCopy(t_array, t_by_name));
        // First within the table's size, past the removed keys' slots; then
        // through its growth.
        for (int32_t t_end : {20, 300})
        {
            // Even numbers use "K", odd ones "k", and the number wraps at 150. As 150 is even, a
            // repeat has the same spelling: 20 and 170 both give "K20", so the second replaces the
            // first. "K2" is a new key beside "k2" when case counts and replaces it when it does
            // not, so the arrays end with 163 or 150 entries.
            for (int32_t i = t_end == 20 ? 0 : 20; i < t_end; i++)
                StoreBothWays(t_by_text, t_by_name, t_case_sensitive,
                              Ascii16((i % 2 == 0 ? "K" : "k") + std::to_string(i % 150)), 1000 + i);
            ExpectSameSlots(t_by_text, t_by_name);
        }
        TQValueRelease(t_by_text);
        TQValueRelease(t_by_name);
        TQValueRelease(t_array);
    }
}
