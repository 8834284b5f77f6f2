// Natives of "com.kestrix.list", "com.kestrix.array" and "com.kestrix.sort".
// inout targets are changed on a mutable copy that replaces them only when
// every step worked. A native whose foundation call fails has nothing more to
// do: that call left its error pending.

#include "script-vm/natives.h"

#include "foundation/handler.h"
#include "foundation/name.h"
#include "foundation/text-chunk.h"

namespace
{

// Carries out script operations on lists and arrays: reading, storing, inserting, splicing,
// searching, sorting and looping. Positional natives resolve script indexes on the current list to
// a zero-based start and count, then read there or hand a change to Mutate. Mutate and its
// counterpart for arrays work on a copy, so a range resolved beforehand still fits and a failure
// leaves the target alone. A missing value is stored or searched for as kTQNull, not as a null
// pointer. Storing puts in one element, while splicing puts in the elements of a list. Looping
// natives keep their place in the caller's iterator slot.
TQValueRef OrNull(TQValueRef value)
{
    return value != nullptr ? value : kTQNull;
}

bool ResolveRange(TQProperListRef list, int32_t first, int32_t last, uindex_t &r_start, uindex_t &r_count)
{
    return TQNativeChunkResolved(
        TQTextChunkResolveListRange(list, nullptr, first, last, true, false, false, r_start, r_count));
}

// Indexes count from 1, and -1 names the last element. Reading and replacing keep both allow flags
// off; insertions and the searches after or before a position turn one of them on.
bool ResolveIndex(TQProperListRef list, int32_t index, bool allow_before, bool allow_after, uindex_t &r_start,
                  uindex_t &r_count)
{
    return TQNativeChunkResolved(
        TQTextChunkResolveListIndex(list, nullptr, index, true, allow_before, allow_after, r_start, r_count));
}

// Runs the change on a mutable copy and puts the copy in the target.
template <typename Change> void Mutate(TQProperListRef *x_target, Change change)
{
    TQValueHolder<TQProperListObj> t_copy;
    // The pending error is tested as well as the result, because a change can report success
    // although script code it called has failed: a sort finishes even when its handler raised an
    // error. Without the test, a half-ordered list would reach the target.
    if (!TQProperListMutableCopy(*x_target, t_copy.Ref()) || !change(t_copy.Get()) || TQErrorIsPending())
        return;
    TQProperListRef t_result = nullptr;
    // Only this last step touches the target, so it keeps its old list if the final copy cannot be
    // made.
    if (TQProperListCopy(t_copy.Get(), t_result))
        TQNativeReplace(x_target, t_result);
}

// Replaces (start, count) of the list by the elements of the source.
bool Splice(TQProperListRef list, uindex_t start, uindex_t count, TQProperListRef source)
{
    // Removing first means that start is then the place where the gap was. With a, b, c, d, start
    // 1, count 2 and a source of x, y, the list becomes a, d and then a, x, y, d.
    return TQProperListRemoveElements(list, start, count) && TQProperListInsertList(list, source, start);
}

// Unlike Splice, puts the value in as one element even when it is a list: replacing b, c in a, b,
// c, d by the list x, y gives three elements, the middle one being that list.
bool Replace(TQProperListRef list, uindex_t start, uindex_t count, TQValueRef value)
{
    return TQProperListRemoveElements(list, start, count) && TQProperListInsertElement(list, OrNull(value), start);
}

void FetchAt(TQProperListRef list, int32_t index, TQValueRef *r_value)
{
    uindex_t t_start = 0, t_count = 0;
    // The list keeps its own reference to the element, so the caller is given another one.
    if (ResolveIndex(list, index, false, false, t_start, t_count))
        *r_value = TQValueRetain(TQProperListFetchElementAtIndex(list, t_start));
}

// The index is resolved before anything is copied, so one that does not resolve costs no copy and
// leaves the target alone.
void StoreAt(TQValueRef value, int32_t index, TQProperListRef *x_target)
{
    uindex_t t_start = 0, t_count = 0;
    if (ResolveIndex(*x_target, index, false, false, t_start, t_count))
        Mutate(x_target, [&](TQProperListRef list) { return Replace(list, t_start, t_count, value); });
}

// The element gives way to all elements of the source, so the list changes length unless the
// source has exactly one. An empty source deletes the element.
void SpliceAt(TQProperListRef source, int32_t index, TQProperListRef *x_target)
{
    uindex_t t_start = 0, t_count = 0;
    if (ResolveIndex(*x_target, index, false, false, t_start, t_count))
        Mutate(x_target, [&](TQProperListRef list) { return Splice(list, t_start, t_count, source); });
}

// Where an insertion before or after the indexed element goes.
bool InsertionPoint(TQProperListRef list, int32_t index, bool after, uindex_t &r_at)
{
    uindex_t t_start = 0, t_count = 0;
    // An insertion after an element turns on allow_before and one before an element turns on
    // allow_after, so that each can also use the position just outside the list on its far side.
    if (!ResolveIndex(list, index, after, !after, t_start, t_count))
        return false;
    // In a, b, c, index 2 resolves to start 1 and count 1: inserting before it goes to offset 1,
    // inserting after it to offset 2.
    r_at = after ? t_start + t_count : t_start;
    return true;
}

// Inserts the elements of the source one after another; InsertValue puts its value in as a single
// element, even when that value is a list.
void InsertList(TQProperListRef source, int32_t index, bool after, TQProperListRef *x_target)
{
    uindex_t t_at = 0;
    if (InsertionPoint(*x_target, index, after, t_at))
        Mutate(x_target, [&](TQProperListRef list) { return TQProperListInsertList(list, source, t_at); });
}

void InsertValue(TQValueRef value, int32_t index, bool after, TQProperListRef *x_target)
{
    uindex_t t_at = 0;
    if (InsertionPoint(*x_target, index, after, t_at))
        Mutate(x_target,
               [&](TQProperListRef list) { return TQProperListInsertElement(list, OrNull(value), t_at); });
}

void DeleteAt(int32_t index, TQProperListRef *x_target)
{
    SpliceAt(kTQEmptyProperList, index, x_target);
}

// A search for a single element (needle) or a run of elements (run) in
// (start, count) of the haystack; the 1-based position in the whole list,
// or 0.
uint32_t Search(TQProperListRef haystack, TQValueRef needle, TQProperListRef run, bool last, uindex_t start,
                uindex_t count)
{
    // Searches after the last or before the first element arrive here with nothing to look at.
    if (count == 0)
        return 0;
    uindex_t t_offset = 0;
    bool t_found;
    // A run that is not null decides the kind of search, and the needle is then ignored. Callers
    // pass null for the one they do not use.
    if (run != nullptr)
    {
        // An empty run counts as not found, where it could otherwise match at any position.
        if (TQProperListIsEmpty(run))
            return 0;
        t_found = last ? TQProperListLastOffsetOfListInRange(haystack, run, start, count, t_offset)
                       : TQProperListFirstOffsetOfListInRange(haystack, run, start, count, t_offset);
    }
    else
        t_found = last ? TQProperListLastIndexOfElementInRange(haystack, OrNull(needle), start, count, t_offset)
                       : TQProperListFirstIndexOfElementInRange(haystack, OrNull(needle), start, count, t_offset);
    // t_offset counts from start, so a match at offset 1 of a search from start 2 is reported as 2
    // + 1 + 1 = 4, its position in the whole list.
    return t_found ? uint32_t(start + t_offset + 1) : 0;
}

void SearchAfter(bool is_last, TQValueRef needle, TQProperListRef run, int32_t after, TQProperListRef haystack,
                 uint32_t *r_index)
{
    uindex_t t_start = 0, t_count = 0;
    if (!ResolveIndex(haystack, after, true, false, t_start, t_count))
        return;
    // The named element itself is left out. In a list of five, after 2 resolves to start 1 and
    // count 1, so t_from is 2 and the last three elements are searched.
    uindex_t t_from = t_start + t_count;
    *r_index = Search(haystack, needle, run, is_last, t_from, TQProperListGetLength(haystack) - t_from);
}

// Before-searches read IsLast the other way round: the nearest match, the
// last one, unless it is set.
void SearchBefore(bool is_last, TQValueRef needle, TQProperListRef run, int32_t before, TQProperListRef haystack,
                  uint32_t *r_index)
{
    // The length is the starting value because before 0 stands for the end of the list: no index
    // is resolved then, and the whole list is searched.
    uindex_t t_start = TQProperListGetLength(haystack), t_count = 0;
    // Otherwise t_start becomes the number of elements ahead of the named one: before 4 leaves the
    // first three to search, and before 1 leaves none.
    if (before != 0 && !ResolveIndex(haystack, before, false, true, t_start, t_count))
        return;
    *r_index = Search(haystack, needle, run, !is_last, 0, t_start);
}

// Sorting.
enum class SortKind
{
    // The comparison is chosen from the type the elements share; Text, Binary and Numeric name the
    // type they demand.
    Any,
    Text,
    Binary,
    Numeric,
    DateTime,
};

// Casts without a check, as the next two comparisons do: Sort has already made sure of the element
// type before it picks one of them.
int CompareStrings(void *, TQValueRef left, TQValueRef right)
{
    return TQStringCompareTo(static_cast<TQStringRef>(left), static_cast<TQStringRef>(right),
                             kTQStringCompareExact);
}

int CompareData(void *, TQValueRef left, TQValueRef right)
{
    return TQDataCompareTo(static_cast<TQDataRef>(left), static_cast<TQDataRef>(right));
}

int CompareNumbers(void *, TQValueRef left, TQValueRef right)
{
    double t_left = TQNumberFetchAsReal(static_cast<TQNumberRef>(left));
    double t_right = TQNumberFetchAsReal(static_cast<TQNumberRef>(right));
    // Comparing instead of subtracting keeps fractions: 0.5 and 0.2 differ by 0.3, which would be
    // cut to 0, that is equal, in an int.
    return t_left < t_right ? -1 : t_left > t_right ? 1 : 0;
}

int CompareNothing(void *, TQValueRef, TQValueRef)
{
    return 0;
}

// Asks the script handler passed as context for the order of two elements. Once an error is
// pending, the handler is not called again and the remaining pairs count as equal, so the sort can
// run to its end.
int CompareByHandler(void *context, TQValueRef left, TQValueRef right)
{
    // An error the handler raises stays pending for the machine to report.
    if (TQErrorIsPending())
        return 0;
    // The argument slots hold references of their own for the length of the call, and they are
    // released through the array afterwards.
    TQValueRef t_arguments[] = {TQValueRetain(left), TQValueRetain(right)};
    TQValueRef t_result = nullptr;
    // Zero stays in place when the call fails or its result is missing or not a number, so such a
    // pair counts as equal.
    int t_order = 0;
    if (TQHandlerInvoke(static_cast<TQHandlerRef>(context), t_arguments, 2, t_result) && t_result != nullptr &&
        TQValueGetTypeCode(t_result) == kTQValueTypeCodeNumber)
        t_order = TQNumberFetchAsInteger(static_cast<TQNumberRef>(t_result));
    TQValueRelease(t_result);
    TQValueRelease(t_arguments[0]);
    TQValueRelease(t_arguments[1]);
    return t_order;
}

// Checks the element types on the target itself before copying it, so a refused list is neither
// copied nor changed. The comparisons depend on these checks.
void Sort(TQProperListRef *x_target, SortKind kind, bool descending)
{
    TQProperListStableSortCallback t_compare = CompareNothing;
    switch (kind)
    {
    case SortKind::Any:
    {
        TQValueTypeCode t_type;
        // Fills t_type with the type the elements share. Mixed lists are turned away, since one
        // comparison must fit every pair.
        if (!TQProperListIsHomogeneous(*x_target, t_type))
        {
            TQNativeThrow("list elements are not all of the same type");
            return;
        }
        // The test for an empty list comes first, so t_type is not consulted when there is no
        // element to give it a meaning.
        if (TQProperListIsEmpty(*x_target) || (t_type != kTQValueTypeCodeString && t_type != kTQValueTypeCodeData &&
                                               t_type != kTQValueTypeCodeNumber))
        {
            TQNativeThrow("list type does not have default comparison operator");
            return;
        }
        // Only these three types are left after the test above, so the last branch can only mean
        // numbers.
        t_compare = t_type == kTQValueTypeCodeString ? CompareStrings
                    : t_type == kTQValueTypeCodeData ? CompareData
                                                     : CompareNumbers;
        break;
    }
    case SortKind::Text:
        if (!TQProperListIsListOfType(*x_target, kTQValueTypeCodeString))
        {
            TQNativeThrow("list contains non-string element");
            return;
        }
        t_compare = CompareStrings;
        break;
    case SortKind::Binary:
        if (!TQProperListIsListOfType(*x_target, kTQValueTypeCodeData))
        {
            TQNativeThrow("list contains non-data element");
            return;
        }
        t_compare = CompareData;
        break;
    case SortKind::Numeric:
        if (!TQProperListIsListOfType(*x_target, kTQValueTypeCodeNumber))
        {
            TQNativeThrow("list contains non-numeric element");
            return;
        }
        t_compare = CompareNumbers;
        break;
    case SortKind::DateTime:
        break;
    }
    // The direction goes to the sort itself, so the comparisons describe ascending order only.
    // They take no context, hence the null.
    Mutate(x_target,
           [&](TQProperListRef list) { return TQProperListStableSort(list, descending, t_compare, nullptr); });
}

// Array keys are names looked up caselessly.
bool KeyName(TQStringRef key, TQNameRef &r_name)
{
    // The name is new to the caller, who has to release it; the natives below keep it in a holder
    // for that.
    return TQNameCreate(key, r_name);
}

template <typename Change> void MutateArray(TQArrayRef *x_target, Change change)
{
    TQValueHolder<TQArrayObj> t_copy;
    // As with lists, the target is replaced only after the change and the final copy have both
    // worked.
    if (!TQArrayMutableCopy(*x_target, t_copy.Ref()) || !change(t_copy.Get()))
        return;
    TQArrayRef t_result = nullptr;
    if (TQArrayCopy(t_copy.Get(), t_result))
        TQNativeReplace(x_target, t_result);
}

// The keys (as strings) or the values of the array, in its order.
bool ArrayList(TQArrayRef array, bool keys, TQProperListRef &r_list)
{
    TQValueHolder<TQProperListObj> t_list;
    if (!TQProperListCreateMutable(t_list.Ref()))
        return false;
    // The cursor belongs to TQArrayIterate, which moves it on; it must start at 0 and is not to be
    // changed in between.
    uindex_t t_cursor = 0;
    TQNameRef t_key = nullptr;
    TQValueRef t_value = nullptr;
    // The key and the value are lent by the array for the step, so nothing is released here. A
    // failed push gives up the partly built list through its holder and leaves r_list unset.
    while (TQArrayIterate(array, t_cursor, t_key, t_value))
        if (!TQProperListPushElementOntoBack(t_list.Get(), keys ? TQNameGetString(t_key) : t_value))
            return false;
    return TQProperListCopy(t_list.Get(), r_list);
}

}  // namespace

// Lists.
void TQListEvalHeadOf(TQProperListRef p_target, TQValueRef *r_value)
{
    FetchAt(p_target, 1, r_value);
}

void TQListEvalTailOf(TQProperListRef p_target, TQValueRef *r_value)
{
    FetchAt(p_target, -1, r_value);
}

// Works on a copy of the list, so a failed push leaves the target with its old elements.
void TQListExecPushSingleElementOnto(TQValueRef p_value, bool p_isfront, TQProperListRef *x_target)
{
    Mutate(x_target, [&](TQProperListRef list) {
        return p_isfront ? TQProperListPushElementOntoFront(list, OrNull(p_value))
                         : TQProperListPushElementOntoBack(list, OrNull(p_value));
    });
}

// Takes an element off the chosen end and returns it with a reference that passes to the caller.
// Null means failure, with an error pending.
TQValueRef TQListExecPopElement(bool p_isfront, TQProperListRef *x_source)
{
    // Tested before the copy is made, so an empty list gets this message and stays as it is.
    if (TQProperListIsEmpty(*x_source))
    {
        TQNativeThrow("pop from empty list");
        return nullptr;
    }
    // Lives outside the change because the element has to outlast the working copy it is popped
    // from.
    TQValueRef t_element = nullptr;
    Mutate(x_source, [&](TQProperListRef list) {
        return p_isfront ? TQProperListPopFront(list, t_element) : TQProperListPopBack(list, t_element);
    });
    // Mutate returns nothing, so a pending error is the only sign of failure. The pop may have
    // worked on the copy and the step after it failed; the element is then still in the target,
    // and the reference taken here must be given back.
    if (TQErrorIsPending())
    {
        TQValueRelease(t_element);
        return nullptr;
    }
    return t_element;
}

void TQListEvalNumberOfElementsIn(TQProperListRef p_target, uint32_t *r_count)
{
    *r_count = uint32_t(TQProperListGetLength(p_target));
}

// Only the finding matters; the offset is required by the call and dropped.
void TQListEvalIsAmongTheElementsOf(TQValueRef p_needle, TQProperListRef p_target, bool *r_result)
{
    uindex_t t_offset = 0;
    *r_result = TQProperListFirstIndexOfElement(p_target, OrNull(p_needle), 0, t_offset);
}

// An empty needle gives false without a search, in line with the offset natives, which answer 0
// for it.
void TQListEvalContainsElements(TQProperListRef p_target, TQProperListRef p_needle, bool *r_result)
{
    uindex_t t_offset = 0;
    *r_result = !TQProperListIsEmpty(p_needle) && TQProperListFirstOffsetOfList(p_target, p_needle, 0, t_offset);
}

void TQListEvalBeginsWith(TQProperListRef p_target, TQProperListRef p_needle, bool *r_result)
{
    *r_result = TQProperListBeginsWithList(p_target, p_needle);
}

void TQListEvalEndsWith(TQProperListRef p_target, TQProperListRef p_needle, bool *r_result)
{
    *r_result = TQProperListEndsWithList(p_target, p_needle);
}

void TQListEvalIsEqualTo(TQProperListRef p_target, TQProperListRef p_needle, bool *r_result)
{
    *r_result = TQProperListIsEqualTo(p_target, p_needle);
}

void TQListEvalIsNotEqualTo(TQProperListRef p_target, TQProperListRef p_needle, bool *r_result)
{
    *r_result = !TQProperListIsEqualTo(p_target, p_needle);
}

void TQListFetchElementOf(int32_t p_index, TQProperListRef p_target, TQValueRef *r_value)
{
    FetchAt(p_target, p_index, r_value);
}

// Does the same as TQListFetchElementOf with the parameters in another order. The order belongs to
// the native's signature, so the two cannot stand in for each other.
void TQListFetchIndexOf(TQProperListRef p_target, int32_t p_index, TQValueRef *r_value)
{
    FetchAt(p_target, p_index, r_value);
}

void TQListStoreElementOf(TQValueRef p_value, int32_t p_index, TQProperListRef *x_target)
{
    StoreAt(p_value, p_index, x_target);
}

void TQListStoreIndexOf(TQValueRef p_value, TQProperListRef *x_target, int32_t p_index)
{
    StoreAt(p_value, p_index, x_target);
}

// The result is a list of its own and the target is not changed. If the range does not resolve,
// r_value stays unwritten.
void TQListFetchElementRangeOf(int32_t p_start, int32_t p_finish, TQProperListRef p_target, TQProperListRef *r_value)
{
    uindex_t t_start = 0, t_count = 0;
    if (ResolveRange(p_target, p_start, p_finish, t_start, t_count))
        (void)TQProperListCopySublist(p_target, t_start, t_count, *r_value);
}

// The whole range gives way to one element, so storing over three elements makes the list two
// shorter. To put in several elements, use TQListSpliceIntoElementRangeOf.
void TQListStoreElementRangeOf(TQValueRef p_value, int32_t p_start, int32_t p_finish, TQProperListRef *x_target)
{
    uindex_t t_start = 0, t_count = 0;
    if (ResolveRange(*x_target, p_start, p_finish, t_start, t_count))
        Mutate(x_target, [&](TQProperListRef list) { return Replace(list, t_start, t_count, p_value); });
}

void TQListStoreBeforeElementOf(TQValueRef p_value, int32_t p_index, TQProperListRef *x_target)
{
    InsertValue(p_value, p_index, false, x_target);
}

void TQListStoreAfterElementOf(TQValueRef p_value, int32_t p_index, TQProperListRef *x_target)
{
    InsertValue(p_value, p_index, true, x_target);
}

// The elements of the source take the place of the range, whatever the two lengths are. The source
// may be the target's own list, since the change works on a copy.
void TQListSpliceIntoElementRangeOf(TQProperListRef p_source, int32_t p_start, int32_t p_finish,
                                    TQProperListRef *x_target)
{
    uindex_t t_start = 0, t_count = 0;
    if (ResolveRange(*x_target, p_start, p_finish, t_start, t_count))
        Mutate(x_target, [&](TQProperListRef list) { return Splice(list, t_start, t_count, p_source); });
}

void TQListSpliceIntoElementOf(TQProperListRef p_source, int32_t p_index, TQProperListRef *x_target)
{
    SpliceAt(p_source, p_index, x_target);
}

void TQListSpliceBeforeElementOf(TQProperListRef p_source, int32_t p_index, TQProperListRef *x_target)
{
    InsertList(p_source, p_index, false, x_target);
}

void TQListSpliceAfterElementOf(TQProperListRef p_source, int32_t p_index, TQProperListRef *x_target)
{
    InsertList(p_source, p_index, true, x_target);
}

// Inserts at offset 0 without resolving an index, so this works on an empty list too.
void TQListSpliceBefore(TQProperListRef p_source, TQProperListRef *x_target)
{
    Mutate(x_target, [&](TQProperListRef list) { return TQProperListInsertList(list, p_source, 0); });
}

void TQListSpliceAfter(TQProperListRef p_source, TQProperListRef *x_target)
{
    Mutate(x_target, [&](TQProperListRef list) { return TQProperListAppendList(list, p_source); });
}

void TQListSpliceIntoFirstElementOf(TQProperListRef p_source, TQProperListRef *x_target)
{
    SpliceAt(p_source, 1, x_target);
}

void TQListSpliceIntoLastElementOf(TQProperListRef p_source, TQProperListRef *x_target)
{
    SpliceAt(p_source, -1, x_target);
}

void TQListExecDeleteElementRangeOf(int32_t p_start, int32_t p_finish, TQProperListRef *x_target)
{
    // A splice of the empty list removes the range and puts nothing back.
    TQListSpliceIntoElementRangeOf(kTQEmptyProperList, p_start, p_finish, x_target);
}

void TQListExecDeleteElementOf(int32_t p_index, TQProperListRef *x_target)
{
    DeleteAt(p_index, x_target);
}

void TQListExecDeleteFirstElementOf(TQProperListRef *x_target)
{
    DeleteAt(1, x_target);
}

void TQListExecDeleteLastElementOf(TQProperListRef *x_target)
{
    DeleteAt(-1, x_target);
}

void TQListFetchFirstElementOf(TQProperListRef p_target, TQValueRef *r_value)
{
    FetchAt(p_target, 1, r_value);
}

void TQListFetchLastElementOf(TQProperListRef p_target, TQValueRef *r_value)
{
    FetchAt(p_target, -1, r_value);
}

void TQListStoreFirstElementOf(TQValueRef p_value, TQProperListRef *x_target)
{
    StoreAt(p_value, 1, x_target);
}

void TQListStoreLastElementOf(TQValueRef p_value, TQProperListRef *x_target)
{
    StoreAt(p_value, -1, x_target);
}

// Shares the one empty list and adds a reference for the receiver.
void TQListEvalEmpty(TQProperListRef *r_value)
{
    *r_value = static_cast<TQProperListRef>(TQValueRetain(kTQEmptyProperList));
}

// Steps a loop over the elements and returns false at the end, with the iterand and the slot
// untouched.
bool TQListRepeatForEachElement(void **x_iterator, TQValueRef *r_iterand, TQProperListRef p_container)
{
    // The slot holds the position of the next element cast to a pointer, not an address. It must
    // start as null, which reads as 0, and owns nothing, so a loop may be left early.
    uintptr_t t_position = reinterpret_cast<uintptr_t>(*x_iterator);
    if (t_position >= TQProperListGetLength(p_container))
        return false;
    *r_iterand = TQValueRetain(TQProperListFetchElementAtIndex(p_container, uindex_t(t_position)));
    *x_iterator = reinterpret_cast<void *>(t_position + 1);
    return true;
}

void TQListEvalIndexOfElement(bool p_islast, TQValueRef p_needle, TQProperListRef p_haystack, uint32_t *r_index)
{
    *r_index = Search(p_haystack, p_needle, nullptr, p_islast, 0, TQProperListGetLength(p_haystack));
}

void TQListEvalIndexOfElementAfter(bool p_islast, TQValueRef p_needle, int32_t p_after, TQProperListRef p_haystack,
                                   uint32_t *r_index)
{
    SearchAfter(p_islast, p_needle, nullptr, p_after, p_haystack, r_index);
}

void TQListEvalIndexOfElementBefore(bool p_islast, TQValueRef p_needle, int32_t p_before,
                                    TQProperListRef p_haystack, uint32_t *r_index)
{
    SearchBefore(p_islast, p_needle, nullptr, p_before, p_haystack, r_index);
}

// Passes its needle as the run, so the elements are looked for in sequence and the answer is the
// position of the first of them.
void TQListEvalOffsetOfList(bool p_islast, TQProperListRef p_needle, TQProperListRef p_haystack, uint32_t *r_index)
{
    *r_index = Search(p_haystack, nullptr, p_needle, p_islast, 0, TQProperListGetLength(p_haystack));
}

void TQListEvalOffsetOfListAfter(bool p_islast, TQProperListRef p_needle, int32_t p_after,
                                 TQProperListRef p_haystack, uint32_t *r_index)
{
    SearchAfter(p_islast, nullptr, p_needle, p_after, p_haystack, r_index);
}

void TQListEvalOffsetOfListBefore(bool p_islast, TQProperListRef p_needle, int32_t p_before,
                                  TQProperListRef p_haystack, uint32_t *r_index)
{
    SearchBefore(p_islast, nullptr, p_needle, p_before, p_haystack, r_index);
}

// Appends to a copy of the left list, so neither operand changes. The result is written only if
// the append worked.
void TQListEvalConcatenate(TQProperListRef p_left, TQProperListRef p_right, TQProperListRef *r_result)
{
    TQValueHolder<TQProperListObj> t_list;
    if (TQProperListMutableCopy(p_left, t_list.Ref()) && TQProperListAppendList(t_list.Get(), p_right))
        (void)TQProperListCopy(t_list.Get(), *r_result);
}

void TQListExecReverseElementsOf(TQProperListRef *x_target)
{
    Mutate(x_target, [](TQProperListRef list) { return TQProperListReverse(list); });
}

// Arrays.
void TQArrayEvalKeysOf(TQArrayRef p_target, TQProperListRef *r_value)
{
    (void)ArrayList(p_target, true, *r_value);
}

void TQArrayEvalElementsOf(TQArrayRef p_target, TQProperListRef *r_value)
{
    (void)ArrayList(p_target, false, *r_value);
}

void TQArrayEvalIsAmongTheKeysOfCaseless(TQStringRef p_needle, bool p_isnot, TQArrayRef p_target, bool *r_result)
{
    TQValueHolder<TQNameObj> t_key;
    // The name is made before the lookup; if that fails, the result stays unwritten.
    if (!KeyName(p_needle, t_key.Ref()))
        return;
    TQValueRef t_value = nullptr;
    *r_result = TQArrayFetchValue(p_target, false, t_key.Get(), t_value) != p_isnot;
}

// Arrays are indexed by key, so a value has to be looked for one element at a time. The scan stops
// at the first match, and p_isnot inverts the answer.
void TQArrayEvalIsAmongTheElementsOf(TQValueRef p_needle, bool p_isnot, TQArrayRef p_target, bool *r_result)
{
    TQValueRef t_needle = OrNull(p_needle);
    bool t_found = false;
    uindex_t t_cursor = 0;
    TQNameRef t_key = nullptr;
    TQValueRef t_value = nullptr;
    while (!t_found && TQArrayIterate(p_target, t_cursor, t_key, t_value))
        t_found = TQValueIsEqualTo(t_value, t_needle);
    *r_result = t_found != p_isnot;
}

void TQArrayEvalNumberOfElementsIn(TQArrayRef p_target, uint32_t *r_count)
{
    *r_count = uint32_t(TQArrayGetCount(p_target));
}

// The lookup flag here is the same false that storing, deleting and the key test pass, so all four
// agree on which keys are equal.
void TQArrayFetchElementOfCaseless(TQArrayRef p_target, TQStringRef p_key, TQValueRef *r_value)
{
    TQValueHolder<TQNameObj> t_key;
    if (!KeyName(p_key, t_key.Ref()))
        return;
    TQValueRef t_value = nullptr;
    if (!TQArrayFetchValue(p_target, false, t_key.Get(), t_value))
    {
        // A missing key is an error for a fetch, unlike for a deletion, and r_value stays
        // unwritten.
        TQNativeThrow("array key does not exist");
        return;
    }
    *r_value = TQValueRetain(t_value);
}

void TQArrayStoreElementOfCaseless(TQValueRef p_value, TQArrayRef *x_target, TQStringRef p_key)
{
    TQValueHolder<TQNameObj> t_key;
    if (KeyName(p_key, t_key.Ref()))
        MutateArray(x_target,
                    [&](TQArrayRef array) { return TQArrayStoreValue(array, false, t_key.Get(), OrNull(p_value)); });
}

void TQArrayDeleteElementOfCaseless(TQArrayRef *x_target, TQStringRef p_key)
{
    TQValueHolder<TQNameObj> t_key;
    if (KeyName(p_key, t_key.Ref()))
        MutateArray(x_target, [&](TQArrayRef array) {
            // A missing key is no fault: the array stays as it is.
            (void)TQArrayRemoveValue(array, false, t_key.Get());
            // The removal's own result cannot tell a missing key from a failure, so only a pending
            // error stops the change.
            return !TQErrorIsPending();
        });
}

void TQArrayEvalEmpty(TQArrayRef *r_value)
{
    *r_value = static_cast<TQArrayRef>(TQValueRetain(kTQEmptyArray));
}

bool TQArrayRepeatForEachElement(void **x_iterator, TQValueRef *r_iterand, TQArrayRef p_container)
{
    // Unlike the list loop, the slot keeps the array's cursor and not an element number. It starts
    // as null for 0, TQArrayIterate moves it on, and it is stored again only after a successful
    // step.
    uindex_t t_cursor = uindex_t(reinterpret_cast<uintptr_t>(*x_iterator));
    TQNameRef t_key = nullptr;
    TQValueRef t_value = nullptr;
    if (!TQArrayIterate(p_container, t_cursor, t_key, t_value))
        return false;
    *r_iterand = TQValueRetain(t_value);
    *x_iterator = reinterpret_cast<void *>(uintptr_t(t_cursor));
    return true;
}

// Follows the same cursor as TQArrayRepeatForEachElement but hands out the string of the key, with
// a reference added for the receiver.
bool TQArrayRepeatForEachKey(void **x_iterator, TQStringRef *r_iterand, TQArrayRef p_container)
{
    uindex_t t_cursor = uindex_t(reinterpret_cast<uintptr_t>(*x_iterator));
    TQNameRef t_key = nullptr;
    TQValueRef t_value = nullptr;
    if (!TQArrayIterate(p_container, t_cursor, t_key, t_value))
        return false;
    *r_iterand = static_cast<TQStringRef>(TQValueRetain(TQNameGetString(t_key)));
    *x_iterator = reinterpret_cast<void *>(uintptr_t(t_cursor));
    return true;
}

// Sorting.
void TQSortExecSortListAscending(TQProperListRef *x_target)
{
    Sort(x_target, SortKind::Any, false);
}

void TQSortExecSortListDescending(TQProperListRef *x_target)
{
    Sort(x_target, SortKind::Any, true);
}

// Demands strings throughout and orders them by exact comparison, so letter case counts.
void TQSortExecSortListAscendingText(TQProperListRef *x_target)
{
    Sort(x_target, SortKind::Text, false);
}

void TQSortExecSortListDescendingText(TQProperListRef *x_target)
{
    Sort(x_target, SortKind::Text, true);
}

void TQSortExecSortListAscendingBinary(TQProperListRef *x_target)
{
    Sort(x_target, SortKind::Binary, false);
}

void TQSortExecSortListDescendingBinary(TQProperListRef *x_target)
{
    Sort(x_target, SortKind::Binary, true);
}

// Demands numbers throughout and compares them as reals, so whole and fractional numbers may be
// mixed.
void TQSortExecSortListAscendingNumeric(TQProperListRef *x_target)
{
    Sort(x_target, SortKind::Numeric, false);
}

void TQSortExecSortListDescendingNumeric(TQProperListRef *x_target)
{
    Sort(x_target, SortKind::Numeric, true);
}

void TQSortExecSortListAscendingDateTime(TQProperListRef *x_target)
{
    Sort(x_target, SortKind::DateTime, false);
}

void TQSortExecSortListDescendingDateTime(TQProperListRef *x_target)
{
    Sort(x_target, SortKind::DateTime, true);
}

// The elements may be of any type, since only the handler looks at them. It must answer with a
// negative number when the left element comes first, a positive one when the right does and 0 for
// a tie. p_handler has to be a handler, because CompareByHandler casts it without a check.
void TQSortExecSortListUsingHandler(TQProperListRef *x_target, TQValueRef p_handler)
{
    // An error the handler raises stays pending: the sort finishes, the
    // target stays as it was and the call fails.
    Mutate(x_target,
           [&](TQProperListRef list) { return TQProperListStableSort(list, false, CompareByHandler, p_handler); });
}
