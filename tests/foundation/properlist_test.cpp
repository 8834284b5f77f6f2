/*
 * Checks proper lists through creation, copying, editing, searching, sorting, mapping, type tests
 * and conversion to and from arrays. Small helpers build lists from plain integers and read them
 * back into vectors or text, so that an expected result can be written as a literal. A concern
 * running through the editing and sorting tests is that a copy may share storage with its source:
 * a change is repeated with a copy alive, and the copy must keep its old elements. Lists hold
 * their own references to their elements, so a test releases its lists itself while the number
 * helper releases the numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/foundation.h"
#include "test-support.h"

namespace
{
using tq_test::Describe;
using tq_test::MakeNumber;
using tq_test::MakeString;
using tq_test::ToStd;

// Owns the numbers it hands out for the length of a test.
class Numbers
{
public:
    // Drops the one reference held for each number. The object must be passed by reference, as the
    // helpers below do, because a copy would hold the same pointers and release them a second
    // time.
    ~Numbers()
    {
        for (TQValueRef t_value : m_values)
            TQValueRelease(t_value);
    }
    // The result is borrowed: callers must not release it, and it stays valid as long as this
    // object lives. Growth of the vector does no harm, since the pointer itself is returned and
    // not a reference to its slot.
    TQValueRef operator()(int32_t value)
    {
        m_values.push_back(MakeNumber(value));
        return m_values.back();
    }
    // Goes through the call operator for each entry, so these numbers are released by the
    // destructor too. Only the pointers are copied into the result, and an empty input gives an
    // empty vector.
    std::vector<TQValueRef> Many(const std::vector<int32_t> &values)
    {
        std::vector<TQValueRef> t_result;
        for (int32_t t_value : values)
            t_result.push_back((*this)(t_value));
        return t_result;
    }

private:
    std::vector<TQValueRef> m_values;
};

// The list is created empty and then filled in one push. The caller releases the list but not its
// numbers, which belong to the Numbers object.
TQProperListRef MakeMutable(Numbers &numbers, const std::vector<int32_t> &values)
{
    TQProperListRef t_list = nullptr;
    EXPECT_TRUE(TQProperListCreateMutable(t_list));
    std::vector<TQValueRef> t_values = numbers.Many(values);
    EXPECT_TRUE(TQProperListPushElementsOntoBack(t_list, t_values.data(), uindex_t(t_values.size())));
    return t_list;
}

// Creates the list in one step from a temporary vector, which is gone on return, so the list
// cannot depend on that buffer. The caller releases the list.
TQProperListRef MakeImmutable(Numbers &numbers, const std::vector<int32_t> &values)
{
    std::vector<TQValueRef> t_values = numbers.Many(values);
    TQProperListRef t_list = nullptr;
    EXPECT_TRUE(TQProperListCreate(t_values.data(), uindex_t(t_values.size()), t_list));
    return t_list;
}

// Turns a list into plain integers for comparison. An element that is not a number becomes -1
// instead of being cast wrongly, so a list under test should not use -1 as a real value.
std::vector<int32_t> Elements(TQProperListRef list)
{
    std::vector<int32_t> t_result;
    // The cursor has to start at 0. The iterator advances it on each call and returns false after
    // the last element.
    uindex_t t_cursor = 0;
    TQValueRef t_element;
    while (TQProperListIterate(list, t_cursor, t_element))
        t_result.push_back(TQValueGetTypeCode(t_element) == kTQValueTypeCodeNumber
                               ? TQNumberFetchAsInteger(static_cast<TQNumberRef>(t_element))
                               : -1);
    return t_result;
}

using V = std::vector<int32_t>;
using ProperListTest = tq_test::NoPendingErrorTest;

TEST_F(ProperListTest, CopiesAndDescription)
{
    TQProperListRef t_list = nullptr;
    ASSERT_TRUE(TQProperListCreateMutable(t_list));
    TQStringRef t_text = MakeString("a");
    TQNumberRef t_number = MakeNumber(2);
    ASSERT_TRUE(TQProperListPushElementOntoBack(t_list, t_text));
    ASSERT_TRUE(TQProperListPushElementOntoBack(t_list, t_number));
    EXPECT_EQ(TQProperListGetLength(t_list), 2u);
    EXPECT_EQ(TQProperListFetchElementAtIndex(t_list, 1), static_cast<TQValueRef>(t_number));
    // Index 2 is one past the end of a list of two. Fetching there gives the null value and not an
    // error.
    EXPECT_EQ(TQProperListFetchElementAtIndex(t_list, 2), kTQNull);
    EXPECT_EQ(TQProperListFetchHead(t_list), static_cast<TQValueRef>(t_text));
    EXPECT_EQ(TQProperListFetchTail(t_list), static_cast<TQValueRef>(t_number));
    EXPECT_EQ(Describe(t_list), "[\"a\", 2]");
    // The hash matches the element count here, 2 for two elements.
    EXPECT_EQ(TQValueHash(t_list), 2u);

    TQProperListRef t_copy = nullptr, t_second = nullptr;
    ASSERT_TRUE(TQProperListCopy(t_list, t_copy));
    ASSERT_TRUE(TQProperListCopy(t_list, t_second));
    // With no change between them, two copies are one and the same object. Each still counts as a
    // reference, so both names appear in the release loop at the end.
    EXPECT_EQ(t_copy, t_second);
    // This push comes after the copies were taken, so it must give the list its own elements: the
    // copy stays at 2 while the list grows to 3.
    ASSERT_TRUE(TQProperListPushElementOntoBack(t_list, kTQTrue));
    EXPECT_EQ(TQProperListGetLength(t_copy), 2u);
    EXPECT_EQ(TQProperListGetLength(t_list), 3u);
    EXPECT_FALSE(TQValueIsEqualTo(t_copy, t_list));

    TQValueRef t_values[] = {t_text, t_number};
    TQProperListRef t_made = nullptr;
    ASSERT_TRUE(TQProperListCreate(t_values, 2, t_made));
    EXPECT_FALSE(TQProperListIsMutable(t_made));
    // The two lists were made in different ways, one from an array and one by copying, so equality
    // has to rest on their elements.
    EXPECT_TRUE(TQValueIsEqualTo(t_made, t_copy));

    TQProperListRef t_editable = nullptr;
    ASSERT_TRUE(TQProperListMutableCopy(t_made, t_editable));
    // Editing the mutable copy must not reach the immutable list it was taken from, which keeps
    // its length of 2.
    ASSERT_TRUE(TQProperListPushElementOntoBack(t_editable, kTQFalse));
    EXPECT_EQ(TQProperListGetLength(t_made), 2u);
    EXPECT_EQ(TQProperListGetLength(t_editable), 3u);

    // The casts give the braced list a single element type, without which the loop would not
    // compile.
    for (TQValueRef t_value : {static_cast<TQValueRef>(t_editable), static_cast<TQValueRef>(t_made),
                               static_cast<TQValueRef>(t_second), static_cast<TQValueRef>(t_copy),
                               static_cast<TQValueRef>(t_list), static_cast<TQValueRef>(t_number),
                               static_cast<TQValueRef>(t_text)})
        TQValueRelease(t_value);
}

TEST_F(ProperListTest, InsertRemoveAndPop)
{
    enum class Op
    {
        Insert,     // a = index, values
        Remove,     // a = start, b = count
        PopFront,   // popped value checked against b
        PopBack,
        PushFront,  // values
        Reverse,
    };
    // The rows start from {1, 2, 3, 4}, so after is the whole expected list. Inserting {8} at 2
    // gives {1, 2, 8, 3, 4}, inserting at 4, the length, appends, and removing 2 elements from 1
    // leaves {1, 4}. Inserting nothing or removing a count of 0 succeeds and changes nothing.
    struct Row
    {
        Op op;
        // The meaning depends on the operation. The pop rows leave a unused and put the expected
        // popped value in b, such as 4 for a pop from the back.
        uindex_t a, b;
        V values;
        V after;
    } const t_rows[] = {
        {Op::Insert, 0, 0, {8, 9}, {8, 9, 1, 2, 3, 4}},
        {Op::Insert, 2, 0, {8}, {1, 2, 8, 3, 4}},
        {Op::Insert, 4, 0, {8, 9}, {1, 2, 3, 4, 8, 9}},
        {Op::Insert, 1, 0, {}, {1, 2, 3, 4}},
        {Op::Remove, 0, 1, {}, {2, 3, 4}},
        {Op::Remove, 1, 2, {}, {1, 4}},
        {Op::Remove, 3, 1, {}, {1, 2, 3}},
        {Op::Remove, 0, 4, {}, {}},
        {Op::Remove, 2, 0, {}, {1, 2, 3, 4}},
        {Op::PopFront, 0, 1, {}, {2, 3, 4}},
        {Op::PopBack, 0, 4, {}, {1, 2, 3}},
        {Op::PushFront, 0, 0, {7}, {7, 1, 2, 3, 4}},
        {Op::Reverse, 0, 0, {}, {4, 3, 2, 1}},
    };
    // Each row runs twice, once with the list on its own and once with a copy alive, since an edit
    // may have to take a different path when storage is shared.
    for (const Row &t_row : t_rows)
        for (bool t_shared : {false, true})
        {
            SCOPED_TRACE(testing::Message() << int(t_row.op) << " " << t_row.a << " " << t_shared);
            Numbers t_numbers;
            // A new list per run keeps the rows independent of each other and of their order.
            TQProperListRef t_list = MakeMutable(t_numbers, {1, 2, 3, 4});
            // A shared list must be resolved before it changes.
            TQProperListRef t_copy = nullptr;
            if (t_shared)
            {
                // The copy stays alive until after the checks. Released any earlier, it would no
                // longer make the edit deal with a shared list.
                ASSERT_TRUE(TQProperListCopy(t_list, t_copy));
            }

            // Built for every row, including those whose operation takes no values, where the
            // vector is empty and goes unread.
            std::vector<TQValueRef> t_values = t_numbers.Many(t_row.values);
            TQValueRef t_popped = nullptr;
            switch (t_row.op)
            {
            case Op::Insert:
                ASSERT_TRUE(TQProperListInsertElements(t_list, t_values.data(), uindex_t(t_values.size()), t_row.a));
                break;
            case Op::Remove:
                ASSERT_TRUE(TQProperListRemoveElements(t_list, t_row.a, t_row.b));
                break;
            case Op::PopFront:
                ASSERT_TRUE(TQProperListPopFront(t_list, t_popped));
                break;
            case Op::PopBack:
                ASSERT_TRUE(TQProperListPopBack(t_list, t_popped));
                break;
            case Op::PushFront:
                ASSERT_TRUE(TQProperListPushElementsOntoFront(t_list, t_values.data(), uindex_t(t_values.size())));
                break;
            case Op::Reverse:
                ASSERT_TRUE(TQProperListReverse(t_list));
                break;
            }
            EXPECT_EQ(Elements(t_list), t_row.after);
            // The stored length is compared on its own, because the line above finds the elements
            // by iterating and would not show a wrong count.
            EXPECT_EQ(TQProperListGetLength(t_list), t_row.after.size());
            // Non-null just for the two pop operations, as the others never write to it.
            if (t_popped != nullptr)
            {
                EXPECT_EQ(TQNumberFetchAsInteger(static_cast<TQNumberRef>(t_popped)), int32_t(t_row.b));
                TQValueRelease(t_popped);  // the caller owns it
            }
            if (t_copy != nullptr)
            {
                // The copy must still read as the list did before the edit, whatever the operation
                // was.
                EXPECT_EQ(Elements(t_copy), V({1, 2, 3, 4}));
                TQValueRelease(t_copy);
            }
            TQValueRelease(t_list);
        }
}

// Source and destination are the same list here, so its elements must not be overwritten or moved
// away before they have been read.
TEST_F(ProperListTest, InsertingAListIntoItself)
{
    Numbers t_numbers;
    TQProperListRef t_list = MakeMutable(t_numbers, {1, 2, 3});
    ASSERT_TRUE(TQProperListAppendList(t_list, t_list));
    EXPECT_EQ(Elements(t_list), V({1, 2, 3, 1, 2, 3}));
    // Inserting {1, 2, 3, 1, 2, 3} at 1 splits the list after its first element: 1, then the six
    // inserted values, then the remaining 2, 3, 1, 2, 3, twelve in all.
    ASSERT_TRUE(TQProperListInsertList(t_list, t_list, 1));
    EXPECT_EQ(Elements(t_list), V({1, 1, 2, 3, 1, 2, 3, 2, 3, 1, 2, 3}));

    TQProperListRef t_other = MakeImmutable(t_numbers, {8, 9});
    ASSERT_TRUE(TQProperListInsertList(t_list, t_other, 0));
    // The list has 12 elements plus the 2 just inserted in front. Removing 12 from index 2
    // therefore leaves exactly {8, 9}.
    ASSERT_TRUE(TQProperListRemoveElements(t_list, 2, 12));
    EXPECT_EQ(Elements(t_list), V({8, 9}));
    // One list is mutable and the other is not, which must make no difference to equality.
    EXPECT_TRUE(TQProperListIsEqualTo(t_list, t_other));
    TQValueRelease(t_other);
    TQValueRelease(t_list);
}

TEST_F(ProperListTest, SearchesInRanges)
{
    Numbers t_numbers;
    TQProperListRef t_list = MakeImmutable(t_numbers, {5, 6, 7, 5, 6, 7, 8});
    TQProperListRef t_run = MakeImmutable(t_numbers, {6, 7});
    TQProperListRef t_empty = MakeImmutable(t_numbers, {});
    TQValueRef t_five = t_numbers(5);
    TQValueRef t_nine = t_numbers(9);

    enum class Search
    {
        FirstElement,
        LastElement,
        FirstRun,
        LastRun,
    };
    // Serves both as the mark for "not found" in the table and as the starting value of the
    // output. It is far beyond any offset in a list of seven, so a real hit cannot be mistaken for
    // it.
    const uindex_t kNone = 0xEEEE;
    struct Row
    {
        Search search;
        TQValueRef value;          // element searches
        TQProperListRef run;       // run searches
        // The range is a start and a length, cut off at the end of the list. A start of 2 with a
        // count of 0xFFFFFFFF would wrap to an end of 1 in 32-bit arithmetic, yet it must mean
        // "from 2 to the end".
        uindex_t start, count;
        // Counted from start, not from the head of the list. A run must also fit wholly inside the
        // range: with start 0 and count 5 the last {6, 7} is at 1, because the one at position 4
        // would need position 5 as well.
        uindex_t offset;           // kNone: not found
    } const t_rows[] = {
        {Search::FirstElement, t_five, nullptr, 0, 0xFFFFFFFF, 0},
        {Search::FirstElement, t_five, nullptr, 2, 0xFFFFFFFF, 1},  // position 3 from start 2
        {Search::FirstElement, t_five, nullptr, 1, 2, kNone},
        {Search::FirstElement, t_nine, nullptr, 0, 0xFFFFFFFF, kNone},
        {Search::FirstElement, t_five, nullptr, 99, 5, kNone},  // start clamped to the end
        {Search::LastElement, t_five, nullptr, 0, 0xFFFFFFFF, 3},
        {Search::LastElement, t_five, nullptr, 0, 3, 0},
        {Search::LastElement, t_five, nullptr, 1, 0xFFFFFFF0, 2},  // end saturates
        {Search::FirstRun, nullptr, t_run, 0, 0xFFFFFFFF, 1},
        {Search::FirstRun, nullptr, t_run, 2, 0xFFFFFFFF, 2},
        {Search::FirstRun, nullptr, t_run, 4, 3, 0},
        {Search::FirstRun, nullptr, t_run, 4, 1, kNone},  // range shorter than the run
        {Search::FirstRun, nullptr, t_empty, 0, 0xFFFFFFFF, kNone},
        {Search::LastRun, nullptr, t_run, 0, 0xFFFFFFFF, 4},
        {Search::LastRun, nullptr, t_run, 0, 5, 1},
        {Search::LastRun, nullptr, t_run, 1, 2, 0},
        {Search::LastRun, nullptr, t_empty, 0, 7, kNone},
    };
    for (const Row &t_row : t_rows)
    {
        SCOPED_TRACE(testing::Message() << int(t_row.search) << " " << t_row.start << " " << t_row.count);
        // Reset for every row, so that a search that finds nothing can be seen to have left the
        // output alone.
        uindex_t t_offset = kNone;
        bool t_found = false;
        switch (t_row.search)
        {
        case Search::FirstElement:
            t_found = TQProperListFirstIndexOfElementInRange(t_list, t_row.value, t_row.start, t_row.count, t_offset);
            break;
        case Search::LastElement:
            t_found = TQProperListLastIndexOfElementInRange(t_list, t_row.value, t_row.start, t_row.count, t_offset);
            break;
        case Search::FirstRun:
            t_found = TQProperListFirstOffsetOfListInRange(t_list, t_row.run, t_row.start, t_row.count, t_offset);
            break;
        case Search::LastRun:
            t_found = TQProperListLastOffsetOfListInRange(t_list, t_row.run, t_row.start, t_row.count, t_offset);
            break;
        }
        EXPECT_EQ(t_found, t_row.offset != kNone);
        EXPECT_EQ(t_offset, t_row.offset);  // untouched when not found
    }

    uindex_t t_offset = 0;
    // The forms without a range take just a start and run to the end, with the offset again
    // relative: from 1, the next 5 is at position 3, so the offset is 2.
    EXPECT_TRUE(TQProperListFirstIndexOfElement(t_list, t_five, 1, t_offset));
    EXPECT_EQ(t_offset, 2u);
    EXPECT_TRUE(TQProperListFirstOffsetOfList(t_list, t_run, 3, t_offset));
    EXPECT_EQ(t_offset, 1u);

    TQProperListRef t_head = MakeImmutable(t_numbers, {5, 6});
    TQProperListRef t_tail = MakeImmutable(t_numbers, {7, 8});
    // The whole list with a 9 added, one element longer than the list itself. The prefix and
    // suffix tests must refuse it instead of reading past the end.
    TQProperListRef t_long = MakeImmutable(t_numbers, {5, 6, 7, 5, 6, 7, 8, 9});
    EXPECT_TRUE(TQProperListBeginsWithList(t_list, t_head));
    EXPECT_FALSE(TQProperListBeginsWithList(t_list, t_tail));
    EXPECT_TRUE(TQProperListEndsWithList(t_list, t_tail));
    EXPECT_FALSE(TQProperListEndsWithList(t_list, t_head));
    // An empty list counts as both a prefix and a suffix, although the run searches above report
    // an empty run as not found.
    EXPECT_TRUE(TQProperListBeginsWithList(t_list, t_empty));
    EXPECT_TRUE(TQProperListEndsWithList(t_list, t_empty));
    EXPECT_FALSE(TQProperListBeginsWithList(t_list, t_long));
    EXPECT_FALSE(TQProperListEndsWithList(t_list, t_long));
    EXPECT_TRUE(TQProperListBeginsWithList(t_list, t_list));

    TQProperListRef t_sub = nullptr;
    // Only two elements remain from index 5, so a count of 100 is cut to 2. A start of 50, further
    // down, gives an empty list and not a failure.
    ASSERT_TRUE(TQProperListCopySublist(t_list, 5, 100, t_sub));
    EXPECT_EQ(Elements(t_sub), V({7, 8}));
    EXPECT_FALSE(TQProperListIsMutable(t_sub));
    // Released before the variable is used again, since the next call overwrites the pointer.
    TQValueRelease(t_sub);
    ASSERT_TRUE(TQProperListCopySublist(t_list, 50, 1, t_sub));
    EXPECT_TRUE(TQProperListIsEmpty(t_sub));
    TQValueRelease(t_sub);

    for (TQProperListRef t_value : {t_list, t_run, t_empty, t_head, t_tail, t_long})
        TQValueRelease(t_value);
}

// Sort keys are the first letter; the second tells equal keys apart.
int CompareFirstLetter(void *context, TQValueRef left, TQValueRef right)
{
    // The context is the test's call counter, which shows whether the sort compared anything at
    // all.
    ++*static_cast<int *>(context);
    // Both characters are widened to int before subtracting, so '1' against '2' gives -1 and not a
    // large positive number. The second letter is left out on purpose of the result: "1b" and "1d"
    // must compare as equal.
    return int(TQStringGetCharAtIndex(static_cast<TQStringRef>(left), 0)) -
           int(TQStringGetCharAtIndex(static_cast<TQStringRef>(right), 0));
}

// The elements are cast without a check, so the list may hold strings only. They are separated by
// single spaces, and an empty list gives an empty text.
std::string Joined(TQProperListRef list)
{
    std::string t_text;
    uindex_t t_cursor = 0;
    TQValueRef t_element;
    while (TQProperListIterate(list, t_cursor, t_element))
        t_text += (t_text.empty() ? "" : " ") + ToStd(static_cast<TQStringRef>(t_element));
    return t_text;
}

TEST_F(ProperListTest, StableSortKeepsEqualKeysInOrder)
{
    // Descending order turns the keys around but not the ties: "2a 1b 2c 1d" becomes "2a 2c 1b
    // 1d". Reversing an ascending result would give "2c 2a 1d 1b" and fail the row.
    struct Row
    {
        std::vector<const char *> input;
        bool descending;
        const char *sorted;
    } const t_rows[] = {
        {{"2a", "1b", "2c", "1d"}, false, "1b 1d 2a 2c"},
        {{"2a", "1b", "2c", "1d"}, true, "2a 2c 1b 1d"},
        {{"3a", "1b", "2c", "1d", "3e", "2f", "1g"}, false, "1b 1d 1g 2c 2f 3a 3e"},
        {{"3a", "1b", "2c", "1d", "3e", "2f", "1g"}, true, "3a 3e 2c 2f 1b 1d 1g"},
        {{"1a", "1b", "1c"}, true, "1a 1b 1c"},
        {{"1a"}, false, "1a"},
        {{}, false, ""},
    };
    for (const Row &t_row : t_rows)
        for (bool t_shared : {false, true})
        {
            SCOPED_TRACE(testing::Message() << t_row.sorted << " " << t_shared);
            TQProperListRef t_list = nullptr;
            ASSERT_TRUE(TQProperListCreateMutable(t_list));
            for (const char *t_text : t_row.input)
            {
                TQStringRef t_string = MakeString(t_text);
                ASSERT_TRUE(TQProperListPushElementOntoBack(t_list, t_string));
                // The list holds its own reference by now, so the local one can go at once.
                TQValueRelease(t_string);
            }
            TQProperListRef t_copy = nullptr;
            if (t_shared)
            {
                ASSERT_TRUE(TQProperListCopy(t_list, t_copy));
            }
            // Taken before the sort, because it is what the copy must still read afterwards.
            std::string t_before = Joined(t_list);

            int t_calls = 0;
            ASSERT_TRUE(TQProperListStableSort(t_list, t_row.descending, CompareFirstLetter, &t_calls));
            EXPECT_EQ(Joined(t_list), t_row.sorted);
            // With no elements or one there is nothing to compare, so the comparator must not be
            // called.
            if (t_row.input.size() < 2)
            {
                EXPECT_EQ(t_calls, 0);
            }
            if (t_copy != nullptr)
            {
                EXPECT_EQ(Joined(t_copy), t_before);
                TQValueRelease(t_copy);
            }
            TQValueRelease(t_list);
        }
}

// Receives pointers to the list's slots and not the elements, hence the extra dereference.
// Elements must be numbers. It compares instead of subtracting, since the difference of two
// distant int32_t values could overflow.
int CompareNumberSlots(const TQValueRef *left, const TQValueRef *right)
{
    int32_t a = TQNumberFetchAsInteger(static_cast<TQNumberRef>(*left));
    int32_t b = TQNumberFetchAsInteger(static_cast<TQNumberRef>(*right));
    return a < b ? -1 : a > b ? 1 : 0;
}

TEST_F(ProperListTest, QuickSortOrdersBySlotComparator)
{
    Numbers t_numbers;
    // The two fives cannot be told apart in the result, so this test makes no demand on the order
    // of equal elements.
    TQProperListRef t_list = MakeMutable(t_numbers, {5, -2, 9, 0, 5, 3});
    TQProperListRef t_copy = nullptr;
    ASSERT_TRUE(TQProperListCopy(t_list, t_copy));
    ASSERT_TRUE(TQProperListSort(t_list, false, CompareNumberSlots));
    EXPECT_EQ(Elements(t_list), V({-2, 0, 3, 5, 5, 9}));
    // Sorting must not reorder the elements seen through the copy that was taken before it.
    EXPECT_EQ(Elements(t_copy), V({5, -2, 9, 0, 5, 3}));
    TQValueRelease(t_copy);
    TQValueRelease(t_list);
}

// Map callback whose result is a new number that passes to the map. The context may be null. When
// set, it points to the one input value to refuse, which makes the callback return false.
bool Double(void *context, TQValueRef element, TQValueRef &r_value)
{
    int32_t t_value = TQNumberFetchAsInteger(static_cast<TQNumberRef>(element));
    if (context != nullptr && t_value == *static_cast<int32_t *>(context))
    {
        r_value = MakeNumber(0);  // handed out and then refused: the map releases it
        return false;
    }
    r_value = MakeNumber(t_value * 2);
    return true;
}

// Counts its calls through the context and returns false on reaching a 4, which asks the caller to
// stop.
bool CountUntilFour(void *context, TQValueRef element)
{
    ++*static_cast<int *>(context);
    return TQNumberFetchAsInteger(static_cast<TQNumberRef>(element)) != 4;
}

TEST_F(ProperListTest, ApplyAndMap)
{
    Numbers t_numbers;
    TQProperListRef t_list = MakeMutable(t_numbers, {1, 4, 6});
    int t_calls = 0;
    EXPECT_FALSE(TQProperListApply(t_list, CountUntilFour, &t_calls));
    // For {1, 4, 6} the callback runs on 1 and on 4, where it stops the walk. A count of 3 would
    // mean that 6 was visited after the refusal.
    EXPECT_EQ(t_calls, 2);

    TQProperListRef t_mapped = nullptr;
    ASSERT_TRUE(TQProperListMap(t_list, Double, t_mapped, nullptr));
    EXPECT_EQ(Elements(t_mapped), V({2, 8, 12}));
    // The mapped list is immutable even though its source is mutable.
    EXPECT_FALSE(TQProperListIsMutable(t_mapped));
    TQValueRelease(t_mapped);

    // 6 is the last element, so the map already holds the results for 1 and 4 when it is refused
    // and has to give them up.
    int32_t t_refuse = 6;
    // The variable still holds the pointer released above. Clearing it lets the check below show
    // that a failed map hands out no list.
    t_mapped = nullptr;
    EXPECT_FALSE(TQProperListMap(t_list, Double, t_mapped, &t_refuse));
    EXPECT_EQ(t_mapped, nullptr);
    TQValueRelease(t_list);
}

TEST_F(ProperListTest, TypeTests)
{
    Numbers t_numbers;
    TQStringRef t_string = MakeString("x");
    // A string and a name with the same text, so that the elements differ in type but not in what
    // they spell.
    TQValueRef t_mixed_values[] = {t_string, TQNAME("x")};
    TQValueRef t_number_values[] = {t_numbers(1), t_numbers(2)};
    TQProperListRef t_mixed = nullptr, t_all_numbers = nullptr;
    ASSERT_TRUE(TQProperListCreate(t_mixed_values, 2, t_mixed));
    ASSERT_TRUE(TQProperListCreate(t_number_values, 2, t_all_numbers));

    // Starts as a code that neither successful check expects, so both have to write the output
    // themselves.
    TQValueTypeCode t_type = kTQValueTypeCodeError;
    EXPECT_TRUE(TQProperListIsHomogeneous(kTQEmptyProperList, t_type));
    // An empty list has no element to take a type from, so it counts as homogeneous with the null
    // type code.
    EXPECT_EQ(t_type, kTQValueTypeCodeNull);
    EXPECT_FALSE(TQProperListIsHomogeneous(t_mixed, t_type));
    EXPECT_TRUE(TQProperListIsHomogeneous(t_all_numbers, t_type));
    EXPECT_EQ(t_type, kTQValueTypeCodeNumber);

    // Holds for the empty list because no element contradicts it, even though its homogeneous type
    // was reported as null just above.
    EXPECT_TRUE(TQProperListIsListOfType(kTQEmptyProperList, kTQValueTypeCodeString));
    EXPECT_TRUE(TQProperListIsListOfType(t_all_numbers, kTQValueTypeCodeNumber));
    EXPECT_FALSE(TQProperListIsListOfType(t_mixed, kTQValueTypeCodeString));
    for (TQValueRef t_value : {static_cast<TQValueRef>(t_mixed), static_cast<TQValueRef>(t_all_numbers),
                               static_cast<TQValueRef>(t_string)})
        TQValueRelease(t_value);
}

TEST_F(ProperListTest, ConvertToArrayAndBack)
{
    Numbers t_numbers;
    TQProperListRef t_list = MakeImmutable(t_numbers, {10, 20, 30});
    TQArrayRef t_array = nullptr;
    ASSERT_TRUE(TQProperListConvertToArray(t_list, t_array));
    EXPECT_FALSE(TQArrayIsMutable(t_array));
    EXPECT_EQ(TQArrayGetCount(t_array), 3u);
    // Arrays count from 1 while lists count from 0, so the list's element 0 is found at array
    // index 1 and the expected value is simply i * 10.
    for (index_t i = 1; i <= 3; i++)
    {
        TQValueRef t_value = nullptr;
        // The fetched value is borrowed from the array and is not released here.
        ASSERT_TRUE(TQArrayFetchValueAtIndex(t_array, i, t_value));
        EXPECT_EQ(TQNumberFetchAsInteger(static_cast<TQNumberRef>(t_value)), i * 10);
    }
    TQProperListRef t_back = nullptr;
    ASSERT_TRUE(TQArrayConvertToProperList(t_array, t_back));
    // The result is checked for null before it is compared, so a conversion that yields no list
    // stops here.
    ASSERT_NE(t_back, nullptr);
    EXPECT_TRUE(TQValueIsEqualTo(t_back, t_list));
    for (TQValueRef t_value : {static_cast<TQValueRef>(t_back), static_cast<TQValueRef>(t_array),
                               static_cast<TQValueRef>(t_list)})
        TQValueRelease(t_value);
}

TEST_F(ProperListTest, CreateAdoptingElementsTakesTheArrayOver)
{
    TQValueRef *t_elements = nullptr;
    // The buffer must come from the library's allocator, because the list takes it over and frees
    // it itself.
    ASSERT_TRUE(TQMemoryAllocate(2 * sizeof(TQValueRef), t_elements));
    t_elements[0] = MakeNumber(1);
    // Each slot must own a reference, as the list will release every element. MakeNumber returns a
    // new one, but the shared true constant has to be retained first.
    t_elements[1] = TQValueRetain(kTQTrue);
    TQProperListRef t_list = nullptr;
    // From here on the buffer belongs to the list, so the test neither frees it nor releases its
    // elements.
    ASSERT_TRUE(TQProperListCreateAdoptingElements(t_elements, 2, t_list));
    EXPECT_FALSE(TQProperListIsMutable(t_list));
    EXPECT_EQ(Describe(t_list), "[1, true]");
    TQValueRelease(t_list);  // frees the adopted array and its elements
}

// Every way of taking a copy, then a change of the mutable side: the copy
// keeps its elements, and taking the buffer over frees nothing twice.
TEST_F(ProperListTest, CopyThenMutate)
{
    enum class CopyKind
    {
        Copy,
        MutableCopy,
        CopyAndReleaseShared,
        MutableCopyAndReleaseShared,
        MutableCopyOfImmutable,
    };
    enum class Change
    {
        Push,
        Remove,
        Pop,
        Reverse,
        Sort,
        AppendSelf,
    };
    // Five ways of copying, six changes and two release orders make 60 runs, each on a newly built
    // list.
    for (CopyKind t_kind : {CopyKind::Copy, CopyKind::MutableCopy, CopyKind::CopyAndReleaseShared,
                            CopyKind::MutableCopyAndReleaseShared, CopyKind::MutableCopyOfImmutable})
        for (Change t_change :
             {Change::Push, Change::Remove, Change::Pop, Change::Reverse, Change::Sort, Change::AppendSelf})
            for (bool t_release_copy_first : {false, true})
            {
                SCOPED_TRACE(testing::Message() << int(t_kind) << "/" << int(t_change) << "/" << t_release_copy_first);
                Numbers t_numbers;
                TQProperListRef t_list = MakeMutable(t_numbers, {3, 1, 2});
                // A nested mutable list is frozen by the copy.
                TQProperListRef t_inner = MakeMutable(t_numbers, {7});
                ASSERT_TRUE(TQProperListPushElementOntoBack(t_list, t_inner));
                // The outer list keeps the inner one alive from here, so no outside reference is
                // left when the copy freezes it.
                TQValueRelease(t_inner);

                TQProperListRef t_copy = nullptr;
                switch (t_kind)
                {
                case CopyKind::Copy:
                    ASSERT_TRUE(TQProperListCopy(t_list, t_copy));
                    break;
                case CopyKind::MutableCopy:
                    ASSERT_TRUE(TQProperListMutableCopy(t_list, t_copy));
                    break;
                case CopyKind::CopyAndReleaseShared:
                case CopyKind::MutableCopyAndReleaseShared:
                {
                    // The releasing calls use up the reference they are given. The extra one pays
                    // for that and keeps t_list usable, and it also means that the list is held
                    // twice at the time of the copy.
                    TQProperListRef t_extra = TQValueRetain(t_list);
                    ASSERT_TRUE(t_kind == CopyKind::CopyAndReleaseShared
                                    ? TQProperListCopyAndRelease(t_extra, t_copy)
                                    : TQProperListMutableCopyAndRelease(t_extra, t_copy));
                    break;
                }
                case CopyKind::MutableCopyOfImmutable:
                {
                    // The list to change is the mutable copy; the copy kept is the original.
                    TQProperListRef t_frozen = nullptr;
                    // This uses up the only reference to the mutable list. The next line gives
                    // t_list a new one, so the release at the end stays balanced.
                    ASSERT_TRUE(TQProperListCopyAndRelease(t_list, t_frozen));
                    ASSERT_TRUE(TQProperListMutableCopy(t_frozen, t_list));
                    t_copy = t_frozen;
                    break;
                }
                }
                // If both names meant one object, the change below would show up in both and the
                // later checks would prove nothing.
                ASSERT_NE(t_copy, t_list);
                // Borrowed from the copy, so it is not released. It must be immutable for the
                // mutable kinds of copy as well.
                TQValueRef t_nested = TQProperListFetchTail(t_copy);
                EXPECT_FALSE(TQProperListIsMutable(static_cast<TQProperListRef>(t_nested)));
                std::string t_before = Describe(t_copy);
                EXPECT_EQ(t_before, "[3, 1, 2, [7]]");
                // Letting go of the copy first leaves the list as the remaining holder of whatever
                // the two shared, so the change has to work without a partner too. The cleared
                // pointer skips the later checks and the second release.
                if (t_release_copy_first)
                {
                    TQValueRelease(t_copy);
                    t_copy = nullptr;
                }

                std::string t_after;
                switch (t_change)
                {
                case Change::Push:
                    ASSERT_TRUE(TQProperListPushElementOntoBack(t_list, t_numbers(4)));
                    t_after = "[3, 1, 2, [7], 4]";
                    break;
                case Change::Remove:
                    // Index 3 is the nested list, the last of the four elements.
                    ASSERT_TRUE(TQProperListRemoveElement(t_list, 3));
                    t_after = "[3, 1, 2]";
                    break;
                case Change::Pop:
                {
                    TQValueRef t_popped = nullptr;
                    ASSERT_TRUE(TQProperListPopFront(t_list, t_popped));
                    TQValueRelease(t_popped);
                    t_after = "[1, 2, [7]]";
                    break;
                }
                case Change::Reverse:
                    ASSERT_TRUE(TQProperListReverse(t_list));
                    // Only the outer order is turned around, and the nested list moves as a single
                    // element.
                    t_after = "[[7], 2, 1, 3]";
                    break;
                case Change::Sort:
                    // The nested list has to go before sorting, because the comparator casts every
                    // element to a number.
                    ASSERT_TRUE(TQProperListRemoveElement(t_list, 3));
                    ASSERT_TRUE(TQProperListSort(t_list, false, CompareNumberSlots));
                    t_after = "[1, 2, 3]";
                    break;
                case Change::AppendSelf:
                    ASSERT_TRUE(TQProperListAppendList(t_list, t_list));
                    // The source is read at its old length of 4, giving 8 elements and not an
                    // append that feeds on its own output.
                    t_after = "[3, 1, 2, [7], 3, 1, 2, [7]]";
                    break;
                }
                EXPECT_EQ(Describe(t_list), t_after);
                if (t_copy != nullptr)
                {
                    EXPECT_EQ(Describe(t_copy), t_before);
                    // True for the two mutable kinds of copy taken from t_list. They are changed
                    // in turn to show that the separation holds in the other direction as well.
                    if (TQProperListIsMutable(t_copy))
                    {
                        ASSERT_TRUE(TQProperListPushElementOntoFront(t_copy, kTQTrue));
                        EXPECT_EQ(Describe(t_list), t_after);
                    }
                    TQValueRelease(t_copy);
                }
                TQValueRelease(t_list);
            }
}

}  // namespace
