// The list, array and sort natives called as plain C functions: the chunk
// position rule, insertions at the edges, searches around an index, caseless
// array keys and the sorts' refusals and stability.

#include "script-vm/natives.h"

#include "tests/script-vm/vm-test-support.h"

#include "foundation/name.h"

#include <string>
#include <vector>

namespace
{

// Takes the pending error text, which is empty when the native reported nothing.
std::string Reason()
{
    return vmtest::VmTest::TakeMessage();
}

// The caller owns the number and either releases it or puts it in a holder.
TQNumberRef Integer(int32_t value)
{
    TQNumberRef t_number = nullptr;
    EXPECT_TRUE(TQNumberCreateWithInteger(value, t_number));
    return t_number;
}

// A list of the integers.
TQProperListRef Numbers(std::vector<int32_t> values)
{
    // Filled as a mutable list, because the elements arrive one at a time, and handed out as the
    // copy made at the end.
    TQProperListRef t_list = nullptr;
    EXPECT_TRUE(TQProperListCreateMutable(t_list));
    for (int32_t t_value : values)
    {
        TQNumberRef t_number = Integer(t_value);
        EXPECT_TRUE(TQProperListPushElementOntoBack(t_list, t_number));
        // The list keeps its own reference to the number, so the one from Integer is given back
        // here.
        TQValueRelease(t_number);
    }
    TQProperListRef t_copy = nullptr;
    // Uses up t_list, so only t_copy is left for the caller to release.
    EXPECT_TRUE(TQProperListCopyAndRelease(t_list, t_copy));
    return t_copy;
}

// The list's elements as text, "1,2,3"; a null or non-number element shows
// as "-".
std::string Show(TQProperListRef list)
{
    // Keeps a missing list apart from an empty one, which shows as "". The range test relies on
    // that difference.
    if (list == nullptr)
        return "<none>";
    std::string t_text;
    for (uindex_t i = 0; i < TQProperListGetLength(list); i++)
    {
        TQValueRef t_element = TQProperListFetchElementAtIndex(list, i);
        if (i != 0)
            t_text += ",";
        // The type is checked before the cast, since a list may also hold kTQNull or other values.
        // A real is cut to three characters, so 1.0 shows as "1.0" and not as "1.000000".
        if (TQValueGetTypeCode(t_element) == kTQValueTypeCodeNumber)
        {
            TQNumberRef t_number = static_cast<TQNumberRef>(t_element);
            t_text += TQNumberIsInteger(t_number) ? std::to_string(TQNumberFetchAsInteger(t_number))
                                                  : std::to_string(TQNumberFetchAsReal(t_number)).substr(0, 3);
        }
        else
            t_text += "-";
    }
    return t_text;
}

class ListNatives : public ::testing::Test
{
protected:
    // Drops an error that a test left pending, so that the next one starts without it.
    void TearDown() override { TQErrorReset(); }
};

TEST_F(ListNatives, RangesFollowThePositionRule)
{
    struct Case
    {
        int32_t first, last;
        std::vector<int32_t> list;
        const char *expected;  // null: refused
    };
    // Positions count from 1, and negative ones from the end, so -2 to -1 of five elements is 4 to
    // 5. Reversed ranges are not all alike: 4 to 2 gives an empty list, but 2 to 1 is refused. In
    // an empty list -1 has no element to stand for, and 0 and 9 lie outside a list of three.
    const Case kCases[] = {
        {2, 1, {1, 2, 3, 4, 5}, nullptr},
        {4, 2, {1, 2, 3, 4, 5}, ""},
        {1, -1, {1, 2, 3, 4, 5}, "1,2,3,4,5"},
        {1, -1, {}, nullptr},
        {-2, -1, {1, 2, 3, 4, 5}, "4,5"},
        {0, 2, {1, 2, 3}, nullptr},
        {2, 9, {1, 2, 3}, nullptr},
    };
    for (const Case &t_case : kCases)
    {
        TQValueHolder<TQProperListObj> t_list;
        t_list.Set(Numbers(t_case.list));
        // Starts as null, so a refused range can be recognised by the result staying null.
        TQProperListRef t_range = nullptr;
        TQListFetchElementRangeOf(t_case.first, t_case.last, t_list.Get(), &t_range);
        if (t_case.expected == nullptr)
        {
            EXPECT_EQ(t_range, nullptr) << t_case.first << "," << t_case.last;
            EXPECT_EQ(Reason(), "chunk index out of range");
        }
        else
            EXPECT_EQ(Show(t_range), t_case.expected) << t_case.first << "," << t_case.last;
        TQValueRelease(t_range);
    }
}

TEST_F(ListNatives, StoresSplicesAndInsertions)
{
    TQProperListRef t_list = Numbers({1, 2, 3, 4});
    TQValueHolder<TQNumberObj> t_nine;
    t_nine.Set(Integer(9));
    // The range 2 to 3 is replaced by a single element, so the list shrinks from four elements to
    // three.
    TQListStoreElementRangeOf(t_nine.Get(), 2, 3, &t_list);
    EXPECT_EQ(Show(t_list), "1,9,4");
    TQValueRelease(t_list);

    t_list = Numbers({1, 2, 3, 4});
    TQValueHolder<TQProperListObj> t_pair;
    t_pair.Set(Numbers({7, 8}));
    // Splicing puts in the elements of t_pair, not the pair as a nested list. Two replace two
    // here, so the length stays at four.
    TQListSpliceIntoElementRangeOf(t_pair.Get(), 2, 3, &t_list);
    EXPECT_EQ(Show(t_list), "1,7,8,4");

    // After element 0 means the front of the list, a position that the plain store further down
    // refuses.
    TQListStoreAfterElementOf(t_nine.Get(), 0, &t_list);
    EXPECT_EQ(Show(t_list), "9,1,7,8,4");
    // The list has five elements, so before element 6 means the end. L + 1 is accepted here
    // although no element stands there.
    TQListStoreBeforeElementOf(t_nine.Get(), 6, &t_list);
    EXPECT_EQ(Show(t_list), "9,1,7,8,4,9");
    // After element L + 1 is refused and changes nothing.
    TQProperListRef t_before = t_list;
    TQListStoreAfterElementOf(t_nine.Get(), 7, &t_list);
    EXPECT_EQ(Reason(), "chunk index out of range");
    EXPECT_EQ(t_list, t_before);
    // Unlike the insertions, a plain store needs an existing element, so 0 is refused and the list
    // remains the same object.
    TQListStoreElementOf(t_nine.Get(), 0, &t_list);
    EXPECT_EQ(Reason(), "chunk index out of range");
    EXPECT_EQ(t_list, t_before);

    // A null pointer is stored as the value kTQNull, so the list has no null entries. The false
    // flag chooses the back, as the fetch of the last element shows.
    TQListExecPushSingleElementOnto(nullptr, false, &t_list);
    EXPECT_EQ(TQProperListFetchElementAtIndex(t_list, TQProperListGetLength(t_list) - 1), kTQNull);
    TQListExecDeleteLastElementOf(&t_list);
    // With the pushed null gone the list is 9,1,7,8,4,9 again, and removing elements 1 and 2
    // leaves 7,8,4,9.
    TQListExecDeleteElementRangeOf(1, 2, &t_list);
    EXPECT_EQ(Show(t_list), "7,8,4,9");
    // The true flag takes the front element, here 7, and the caller gets a reference to release.
    TQValueRef t_popped = TQListExecPopElement(true, &t_list);
    EXPECT_EQ(TQNumberFetchAsInteger(static_cast<TQNumberRef>(t_popped)), 7);
    TQValueRelease(t_popped);
    TQValueRelease(t_list);

    // Retained because the splice below puts another list into t_empty, and the release at the end
    // has to match a reference that the test owns.
    TQProperListRef t_empty = static_cast<TQProperListRef>(TQValueRetain(kTQEmptyProperList));
    EXPECT_EQ(TQListExecPopElement(false, &t_empty), nullptr);
    EXPECT_EQ(Reason(), "pop from empty list");
    TQValueRef t_head = nullptr;
    TQListEvalHeadOf(t_empty, &t_head);
    EXPECT_EQ(Reason(), "chunk index out of range");
    TQListSpliceAfter(t_pair.Get(), &t_empty);
    EXPECT_EQ(Show(t_empty), "7,8");
    TQValueRelease(t_empty);
}

TEST_F(ListNatives, SearchesAroundAnIndex)
{
    TQValueHolder<TQProperListObj> t_list;
    // 5 stands at 1, 3 and 5, so each direction and limit used below leads to a position that can
    // be told apart from a wrong turn.
    t_list.Set(Numbers({5, 1, 5, 2, 5}));
    TQValueHolder<TQNumberObj> t_five;
    t_five.Set(Integer(5));
    // The natives take different arguments. The lambdas capture nothing and so convert to this one
    // pointer type, which lets a single loop run them all.
    struct Case
    {
        const char *what;
        uint32_t (*search)(TQValueRef, TQProperListRef);
        uint32_t expected;
    };
    auto First = [](TQValueRef n, TQProperListRef l) {
        // 99 lies outside the list, so a native that leaves the result alone cannot match an
        // expected position. The other lambdas do the same.
        uint32_t r = 99;
        TQListEvalIndexOfElement(false, n, l, &r);
        return r;
    };
    auto Last = [](TQValueRef n, TQProperListRef l) {
        uint32_t r = 99;
        TQListEvalIndexOfElement(true, n, l, &r);
        return r;
    };
    // Element 1 is itself a 5 but is not considered, so the answer is 3. It counts from the start
    // of the list, not from the index.
    auto After1 = [](TQValueRef n, TQProperListRef l) {
        uint32_t r = 99;
        TQListEvalIndexOfElementAfter(false, n, 1, l, &r);
        return r;
    };
    // The 5 at the index is left out. With the flag false the nearest earlier match wins, which is
    // 3.
    auto Before5Nearest = [](TQValueRef n, TQProperListRef l) {
        uint32_t r = 99;
        TQListEvalIndexOfElementBefore(false, n, 5, l, &r);
        return r;
    };
    // The same limit with the flag true takes the match farthest from the index, which is 1.
    auto Before5First = [](TQValueRef n, TQProperListRef l) {
        uint32_t r = 99;
        TQListEvalIndexOfElementBefore(true, n, 5, l, &r);
        return r;
    };
    // 0 puts no limit on the search, so the nearest match counted from the end is the last
    // element, 5.
    auto Before0 = [](TQValueRef n, TQProperListRef l) {
        uint32_t r = 99;
        TQListEvalIndexOfElementBefore(false, n, 0, l, &r);
        return r;
    };
    const Case kCases[] = {
        {"first", First, 1},      {"last", Last, 5},           {"after 1", After1, 3},
        {"before 5", Before5Nearest, 3}, {"before 5, first", Before5First, 1}, {"before 0", Before0, 5},
    };
    for (const Case &t_case : kCases)
        EXPECT_EQ(t_case.search(t_five.Get(), t_list.Get()), t_case.expected) << t_case.what;

    TQValueHolder<TQProperListObj> t_run;
    // The 5 at position 1 is followed by 1, so the run 5,2 first matches at 3.
    t_run.Set(Numbers({5, 2}));
    uint32_t t_offset = 0;
    TQListEvalOffsetOfList(false, t_run.Get(), t_list.Get(), &t_offset);
    EXPECT_EQ(t_offset, 3u);
    TQListEvalOffsetOfList(false, kTQEmptyProperList, t_list.Get(), &t_offset);
    EXPECT_EQ(t_offset, 0u);
    bool t_contains = true;
    // Empty lists are treated differently: no list contains an empty run, yet every list begins
    // with one. The variable holds the opposite answer before each call, so both have to write it.
    TQListEvalContainsElements(t_list.Get(), kTQEmptyProperList, &t_contains);
    EXPECT_FALSE(t_contains);
    TQListEvalBeginsWith(t_list.Get(), kTQEmptyProperList, &t_contains);
    EXPECT_TRUE(t_contains);
}

TEST_F(ListNatives, IterationWalksEveryElement)
{
    TQValueHolder<TQProperListObj> t_list;
    t_list.Set(Numbers({3, 4}));
    // A null iterator starts the walk, and the native keeps its place in it between calls. The
    // same variable has to be passed until the call returns false.
    void *t_iterator = nullptr;
    std::vector<int32_t> t_seen;
    TQValueRef t_element = nullptr;
    while (TQListRepeatForEachElement(&t_iterator, &t_element, t_list.Get()))
    {
        t_seen.push_back(TQNumberFetchAsInteger(static_cast<TQNumberRef>(t_element)));
        // Each step hands over a reference to the element, which the loop has to release before
        // the next one overwrites the pointer.
        TQValueRelease(t_element);
    }
    EXPECT_EQ(t_seen, (std::vector<int32_t>{3, 4}));
}

TEST_F(ListNatives, ArrayKeysAreCaseless)
{
    // Retained because the stores replace t_array with a changed array, and the test releases
    // whatever it holds at the end.
    TQArrayRef t_array = static_cast<TQArrayRef>(TQValueRetain(kTQEmptyArray));
    TQValueHolder<TQNumberObj> t_one;
    t_one.Set(Integer(1));
    TQArrayStoreElementOfCaseless(t_one.Get(), &t_array, TQSTR("Key"));
    // A null value still creates the key. It reads back as kTQNull below, while the key "none",
    // which was never stored, is an error.
    TQArrayStoreElementOfCaseless(nullptr, &t_array, TQSTR("other"));
    TQValueRef t_value = nullptr;
    TQArrayFetchElementOfCaseless(t_array, TQSTR("KEY"), &t_value);
    // Compares pointers: the array returns the number that was stored, not an equal one, although
    // the key was written in another case.
    EXPECT_EQ(t_value, t_one.Get());
    TQValueRelease(t_value);
    t_value = nullptr;
    TQArrayFetchElementOfCaseless(t_array, TQSTR("other"), &t_value);
    EXPECT_EQ(t_value, kTQNull);
    TQValueRelease(t_value);
    t_value = nullptr;
    TQArrayFetchElementOfCaseless(t_array, TQSTR("none"), &t_value);
    EXPECT_EQ(Reason(), "array key does not exist");

    bool t_result = true;
    // The true flag turns the question round to "is not among", so the answer is false even though
    // 1 is an element. The key test below passes false and gets the plain answer.
    TQArrayEvalIsAmongTheElementsOf(t_one.Get(), true, t_array, &t_result);
    EXPECT_FALSE(t_result);
    TQArrayEvalIsAmongTheKeysOfCaseless(TQSTR("kEy"), false, t_array, &t_result);
    EXPECT_TRUE(t_result);
    // Deleting an absent key does nothing and reports nothing, whereas fetching one is an error.
    TQArrayDeleteElementOfCaseless(&t_array, TQSTR("absent"));
    EXPECT_EQ(Reason(), "");
    TQArrayDeleteElementOfCaseless(&t_array, TQSTR("KEY"));
    uint32_t t_count = 0;
    TQArrayEvalNumberOfElementsIn(t_array, &t_count);
    EXPECT_EQ(t_count, 1u);

    void *t_iterator = nullptr;
    TQStringRef t_key = nullptr;
    // Only "other" is left after the deletion, so the first step yields it and the second returns
    // false.
    ASSERT_TRUE(TQArrayRepeatForEachKey(&t_iterator, &t_key, t_array));
    EXPECT_EQ(vmtest::Text(t_key), "other");
    TQValueRelease(t_key);
    EXPECT_FALSE(TQArrayRepeatForEachKey(&t_iterator, &t_key, t_array));
    TQValueRelease(t_array);
}

TEST_F(ListNatives, SortsRefuseMixedListsAndKeepEqualsInOrder)
{
    TQValueRef t_mixed_values[] = {TQSTR("a"), kTQTrue};
    TQProperListRef t_mixed = nullptr;
    ASSERT_TRUE(TQProperListCreate(t_mixed_values, 2, t_mixed));
    // Kept to show that a refused sort leaves the same list object in the variable.
    TQProperListRef t_before = t_mixed;
    TQSortExecSortListAscending(&t_mixed);
    EXPECT_EQ(Reason(), "list elements are not all of the same type");
    EXPECT_EQ(t_mixed, t_before);
    // The numeric sort has its own message, because it asks for numbers and not merely for
    // elements of one type.
    TQSortExecSortListAscendingNumeric(&t_mixed);
    EXPECT_EQ(Reason(), "list contains non-numeric element");
    TQValueRelease(t_mixed);

    TQProperListRef t_empty = static_cast<TQProperListRef>(TQValueRetain(kTQEmptyProperList));
    // The default order depends on the type of the elements, and an empty list has none to go by.
    // The text sort brings its own comparison and accepts the empty list.
    TQSortExecSortListAscending(&t_empty);
    EXPECT_EQ(Reason(), "list type does not have default comparison operator");
    TQSortExecSortListAscendingText(&t_empty);
    EXPECT_EQ(Reason(), "");
    TQValueRelease(t_empty);

    // 1 and 1.0 compare equal and keep their order both ways.
    for (auto t_sort : {TQSortExecSortListAscendingNumeric, TQSortExecSortListDescendingNumeric})
    {
        TQNumberRef t_real = nullptr;
        ASSERT_TRUE(TQNumberCreateWithReal(1.0, t_real));
        TQValueHolder<TQNumberObj> t_integer;
        t_integer.Set(Integer(1));
        // The integer goes first. Since the two values differ only in kind, TQNumberIsInteger
        // tells which one leads after the sort. A descending sort that merely reversed the
        // ascending result would put the real first and fail.
        TQValueRef t_values[] = {t_integer.Get(), t_real};
        TQProperListRef t_list = nullptr;
        ASSERT_TRUE(TQProperListCreate(t_values, 2, t_list));
        // The list holds its own reference by now, so the one from the creation is given back.
        TQValueRelease(t_real);
        t_sort(&t_list);
        EXPECT_TRUE(TQNumberIsInteger(static_cast<TQNumberRef>(TQProperListFetchElementAtIndex(t_list, 0))));
        TQValueRelease(t_list);
    }

    TQProperListRef t_list = Numbers({3, 1, 2});
    TQSortExecSortListDescending(&t_list);
    EXPECT_EQ(Show(t_list), "3,2,1");
    // Plain numbers are not put in order by the date sort: an ascending result would be 1,2,3, but
    // the list keeps the 3,2,1 from the sort before.
    TQSortExecSortListAscendingDateTime(&t_list);
    EXPECT_EQ(Show(t_list), "3,2,1");
    TQValueRelease(t_list);
}

}  // namespace
