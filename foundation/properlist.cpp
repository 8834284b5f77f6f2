// Proper lists: an element array sized exactly to the length, shared
// copy-on-write between a mutable list and its immutable copies.

#include "foundation/properlist.h"

#include <cstdlib>
#include <cstring>

#include "foundation/array.h"
#include "foundation/error.h"
#include "foundation/list.h"
#include "foundation/memory.h"
#include "foundation/string.h"
#include "foundation/value-private.h"

namespace
{

// Reads follow an indirect list to the immutable list that holds its elements, while changes go
// through ResolveIndirect first, so that the list has an array of its own before anything in it
// moves. Copying a mutable list freezes its elements and moves the array into a new immutable
// list, leaving the source indirect to it; a mutable copy is one more indirect list on the same
// target. A list with an array owns one reference to each element. The CopyAndRelease functions
// use up the caller's reference only when they succeed.
constexpr uint32_t kFlagMutable = 0x1;
// Set only on mutable lists. It decides which member of the union is valid, so flag and union must
// change together.
constexpr uint32_t kFlagIndirect = 0x2;

struct TQProperListRecord : TQProperListObj
{
    // An indirect list owns one reference to its target and none to the elements, which it reaches
    // only through that target.
    union
    {
        TQValueRef *elements;
        TQProperListRecord *target;  // indirect lists
    };
    // For an indirect list the target's length is the one that counts; ResolveIndirect stores it
    // here again.
    uindex_t length;
};

inline TQProperListRecord *RecordOf(TQProperListRef list)
{
    return static_cast<TQProperListRecord *>(list);
}

inline bool IsMutable(const TQProperListRecord *list)
{
    return (list->flags & kFlagMutable) != 0;
}

inline bool IsIndirect(const TQProperListRecord *list)
{
    return (list->flags & kFlagIndirect) != 0;
}

// One step is enough, because a target is immutable and only mutable lists are made indirect.
inline TQProperListRecord *Contents(TQProperListRef list)
{
    TQProperListRecord *t_list = RecordOf(list);
    return IsIndirect(t_list) ? t_list->target : t_list;
}

// First step of every change: takes the target's elements over when nothing
// else holds them, else retains them into a new array.
bool ResolveIndirect(TQProperListRecord *list)
{
    if (!IsIndirect(list))
        return true;
    TQProperListRecord *t_target = list->target;
    uindex_t t_length = t_target->length;
    TQValueRef *t_elements = nullptr;
    // A count of 1 means that only this list refers to the target, so the array and its references
    // can move over without a copy.
    if (TQValueGetRetainCount(t_target) == 1)
    {
        t_elements = t_target->elements;
        // The emptied target is destroyed by the release below; without this it would release the
        // elements that now belong to the list.
        t_target->elements = nullptr;
        t_target->length = 0;
    }
    else if (t_length != 0)
    {
        // The list is still indirect and unchanged if this fails.
        if (!TQMemoryAllocate(size_t(t_length) * sizeof(TQValueRef), t_elements))
            return false;
        for (uindex_t i = 0; i < t_length; i++)
            t_elements[i] = TQValueRetain(t_target->elements[i]);
    }
    // The target pointer shares its storage with elements, so it is read into t_target before this
    // point and released only after the switch.
    list->flags &= ~kFlagIndirect;
    list->elements = t_elements;
    list->length = t_length;
    TQValueRelease(t_target);
    return true;
}

// Releases the first count elements and then the array itself, so a partly filled array can be
// cleaned up by passing the number filled.
void ReleaseElements(TQValueRef *elements, uindex_t count)
{
    for (uindex_t i = 0; i < count; i++)
        TQValueRelease(elements[i]);
    TQMemoryDeallocate(elements);
}

// Sizes the element array of a direct list exactly to a new length; on
// failure the list is unchanged.
bool Resize(TQProperListRecord *list, uindex_t length)
{
    // An empty list keeps no block at all, which also means that shrinking to zero cannot fail.
    if (length == 0)
    {
        TQMemoryDeallocate(list->elements);
        list->elements = nullptr;
    }
    else
    {
        TQValueRef *t_elements;
        if (!TQMemoryReallocate(list->elements, size_t(length) * sizeof(TQValueRef), t_elements))
            return false;
        list->elements = t_elements;
    }
    // New slots are not filled here. The caller has to store a reference in each before anything
    // else reads the list.
    list->length = length;
    return true;
}

// After elements were taken out: a block that cannot be made smaller still
// holds the list, so the change stands either way.
void Shrink(TQProperListRecord *list, uindex_t length)
{
    if (!Resize(list, length))
        list->length = length;
}

// Replaces each element by an immutable copy, since an immutable list must not change through its
// elements. A slot is overwritten only after its copy succeeded, so a failure halfway leaves a
// valid list with some elements already frozen.
bool FreezeElements(TQProperListRecord *list)
{
    for (uindex_t i = 0; i < list->length; i++)
    {
        TQValueRef t_copy;
        if (!TQValueCopyAndRelease(list->elements[i], t_copy))
            return false;
        list->elements[i] = t_copy;
    }
    return true;
}

// Moves the elements of a frozen mutable direct list into a new immutable
// list and makes the source indirect to it; the new list is lent.
bool MoveIntoImmutable(TQProperListRecord *list, TQProperListRecord *&r_immutable)
{
    TQProperListRecord *t_immutable;
    if (!TQValueAllocate(kTQValueTypeCodeProperList, t_immutable))
        return false;
    // The references move along with the array, so no element is retained or released.
    t_immutable->elements = list->elements;
    t_immutable->length = list->length;
    // The list keeps the reference that came with the allocation. Callers that hand the new list
    // out must retain it for themselves.
    list->target = t_immutable;
    list->flags |= kFlagIndirect;
    r_immutable = t_immutable;
    return true;
}

// Freezing comes first: once the array has moved, the elements belong to a list that must not
// change.
bool Split(TQProperListRecord *list, TQProperListRecord *&r_immutable)
{
    return FreezeElements(list) && MoveIntoImmutable(list, r_immutable);
}

}  // namespace

TQProperListRef kTQEmptyProperList = nullptr;

// The new list is direct and empty, and relies on the allocation for a null array and a length of
// zero.
bool TQProperListCreateMutable(TQProperListRef &r_list)
{
    TQProperListRecord *t_list;
    if (!TQValueAllocate(kTQValueTypeCodeProperList, t_list))
        return false;
    t_list->flags |= kFlagMutable;
    r_list = t_list;
    return true;
}

bool TQProperListCreate(const TQValueRef *values, uindex_t count, TQProperListRef &r_list)
{
    // An empty list needs neither an array nor freezing, and values is not read, so it may be
    // null.
    if (count == 0)
    {
        TQProperListRecord *t_list;
        if (!TQValueAllocate(kTQValueTypeCodeProperList, t_list))
            return false;
        r_list = t_list;
        return true;
    }
    TQProperListRef t_list;
    if (!TQProperListCreateMutable(t_list))
        return false;
    TQProperListRecord *t_record = RecordOf(t_list);
    if (!TQMemoryAllocate(size_t(count) * sizeof(TQValueRef), t_record->elements))
    {
        TQValueRelease(t_list);
        return false;
    }
    for (uindex_t i = 0; i < count; i++)
        t_record->elements[i] = TQValueRetain(values[i]);
    // The length is set only once all slots are filled, so that destroying the list never meets an
    // unset element.
    t_record->length = count;
    // The list has a single reference here, so after freezing the elements it becomes immutable in
    // place, without a second record.
    if (!TQProperListCopyAndRelease(t_list, r_list))
    {
        TQValueRelease(t_list);
        return false;
    }
    return true;
}

// Takes over the array and the references in it, but only on success; after a failure the caller
// still owns both. The array must come from the TQMemory functions, which free it when the list is
// destroyed.
bool TQProperListCreateAdoptingElements(TQValueRef *elements, uindex_t count, TQProperListRef &r_list)
{
    TQProperListRecord *t_list;
    if (!TQValueAllocate(kTQValueTypeCodeProperList, t_list))
        return false;
    t_list->elements = elements;
    t_list->length = count;
    r_list = t_list;
    return true;
}

bool TQProperListConvertToArray(TQProperListRef list, TQArrayRef &r_array)
{
    TQProperListRecord *t_list = Contents(list);
    TQArrayRef t_array;
    if (!TQArrayCreateMutable(t_array))
        return false;
    for (uindex_t i = 0; i < t_list->length; i++)
        if (i >= uindex_t(INT32_MAX) || !TQArrayStoreValueAtIndex(t_array, index_t(i + 1), t_list->elements[i]))
        {
            TQValueRelease(t_array);
            return i >= uindex_t(INT32_MAX) ? TQErrorThrowOutOfMemory() : false;
        }
    if (!TQArrayCopyAndRelease(t_array, r_array))
    {
        TQValueRelease(t_array);
        return false;
    }
    return true;
}

bool TQProperListCopy(TQProperListRef list, TQProperListRef &r_copy)
{
    TQProperListRecord *t_list = RecordOf(list);
    // An immutable list is its own copy, so another reference is enough.
    if (!IsMutable(t_list))
    {
        r_copy = TQValueRetain(list);
        return true;
    }
    // An indirect list already has an immutable list with the same contents, so repeated copies
    // without a change between them share one target.
    if (IsIndirect(t_list))
    {
        r_copy = TQValueRetain(t_list->target);
        return true;
    }
    TQProperListRecord *t_immutable;
    // The first copy of a direct list alters its representation but not its contents: the list
    // becomes indirect and gets an array back at its next change.
    if (!Split(t_list, t_immutable))
        return false;
    r_copy = TQValueRetain(t_immutable);
    return true;
}

bool TQProperListCopyAndRelease(TQProperListRef list, TQProperListRef &r_copy)
{
    TQProperListRecord *t_list = RecordOf(list);
    if (!IsMutable(t_list))
    {
        r_copy = list;
        return true;
    }
    if (IsIndirect(t_list))
    {
        // The target is retained before the list is released, because that release may destroy the
        // list and with it the reference that kept the target alive.
        r_copy = TQValueRetain(t_list->target);
        TQValueRelease(list);
        return true;
    }
    if (!FreezeElements(t_list))
        return false;
    // With no other holder nobody can notice the change, so the list turns immutable where it
    // stands. Otherwise the others must keep a mutable list, and the array moves into a separate
    // immutable one.
    if (TQValueGetRetainCount(list) == 1)
    {
        t_list->flags &= ~kFlagMutable;
        r_copy = list;
        return true;
    }
    TQProperListRecord *t_immutable;
    if (!MoveIntoImmutable(t_list, t_immutable))
        return false;
    r_copy = TQValueRetain(t_immutable);
    TQValueRelease(list);
    return true;
}

bool TQProperListMutableCopy(TQProperListRef list, TQProperListRef &r_copy)
{
    TQProperListRecord *t_list = RecordOf(list);
    // Each branch finds an immutable list to share; only a direct mutable list has to be split to
    // get one.
    TQProperListRecord *t_shared;
    if (!IsMutable(t_list))
        t_shared = t_list;
    else if (IsIndirect(t_list))
        t_shared = t_list->target;
    else if (!Split(t_list, t_shared))
        return false;

    TQProperListRecord *t_copy;
    if (!TQValueAllocate(kTQValueTypeCodeProperList, t_copy))
        return false;
    // No element is copied here. The cost of a real copy is put off until the first change to
    // either list.
    t_copy->flags |= kFlagMutable | kFlagIndirect;
    t_copy->target = TQValueRetain(t_shared);
    t_copy->length = t_shared->length;
    r_copy = t_copy;
    return true;
}

bool TQProperListMutableCopyAndRelease(TQProperListRef list, TQProperListRef &r_copy)
{
    // An interned list must not change under the unique-value table.
    if (TQValueGetRetainCount(list) == 1 && (list->flags & kTQValueFlagIsInterned) == 0)
    {
        // Sole ownership allows the list itself to become mutable. If it is already mutable,
        // setting the flag again changes nothing.
        list->flags |= kFlagMutable;
        r_copy = list;
        return true;
    }
    if (!TQProperListMutableCopy(list, r_copy))
        return false;
    TQValueRelease(list);
    return true;
}

bool TQProperListIsMutable(TQProperListRef list)
{
    return IsMutable(RecordOf(list));
}

uindex_t TQProperListGetLength(TQProperListRef list)
{
    return Contents(list)->length;
}

bool TQProperListIsEmpty(TQProperListRef list)
{
    return TQProperListGetLength(list) == 0;
}

// The list must not be empty. The element is lent, not retained, so it is good only as long as
// something else keeps it alive.
TQValueRef TQProperListFetchHead(TQProperListRef list)
{
    return Contents(list)->elements[0];
}

// The list must not be empty: with length 0 the index would wrap round to the largest value.
TQValueRef TQProperListFetchTail(TQProperListRef list)
{
    TQProperListRecord *t_list = Contents(list);
    return t_list->elements[t_list->length - 1];
}

// An index past the end gives kTQNull, not a null pointer, so the result alone does not tell it
// from a stored kTQNull.
TQValueRef TQProperListFetchElementAtIndex(TQProperListRef list, uindex_t index)
{
    TQProperListRecord *t_list = Contents(list);
    return index < t_list->length ? t_list->elements[index] : kTQNull;
}

// The cursor is the index of the next element and starts at 0. It is all the state there is, so
// inserting or removing between calls shifts what comes next.
bool TQProperListIterate(TQProperListRef list, uindex_t &x_cursor, TQValueRef &r_element)
{
    TQProperListRecord *t_list = Contents(list);
    if (x_cursor >= t_list->length)
        return false;
    r_element = t_list->elements[x_cursor++];
    return true;
}

// Stops at the first callback that returns false and returns false itself, so the caller cannot
// tell from the result how far it came.
bool TQProperListApply(TQProperListRef list, TQProperListApplyCallback callback, void *context)
{
    TQProperListRecord *t_list = Contents(list);
    for (uindex_t i = 0; i < t_list->length; i++)
        if (!callback(context, t_list->elements[i]))
            return false;
    return true;
}

bool TQProperListMap(TQProperListRef list, TQProperListMapCallback callback, TQProperListRef &r_list, void *context)
{
    TQProperListRecord *t_list = Contents(list);
    uindex_t t_length = t_list->length;
    TQValueRef *t_elements = nullptr;
    if (t_length != 0 && !TQMemoryAllocate(size_t(t_length) * sizeof(TQValueRef), t_elements))
        return false;
    for (uindex_t i = 0; i < t_length; i++)
    {
        // The callback hands over a reference that the new list then owns. Starting from null lets
        // the failure path release whatever the callback had stored before it failed.
        TQValueRef t_value = nullptr;
        if (!callback(context, t_list->elements[i], t_value))
        {
            TQValueRelease(t_value);
            // Only the first i slots are filled at this point.
            ReleaseElements(t_elements, i);
            return false;
        }
        t_elements[i] = t_value;
    }
    // The array is adopted on success only, so a failure leaves all the mapped values to be
    // released here.
    if (!TQProperListCreateAdoptingElements(t_elements, t_length, r_list))
    {
        ReleaseElements(t_elements, t_length);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Changes

bool TQProperListInsertElements(TQProperListRef list, const TQValueRef *values, uindex_t count, uindex_t index)
{
    TQProperListRecord *t_list = RecordOf(list);
    if (!ResolveIndirect(t_list))
        return false;
    if (count == 0)
        return true;
    uindex_t t_length = t_list->length;
    // Written as a subtraction because length plus count could wrap round: at length 4294967290 a
    // count of 5 still fits and 6 does not.
    if (count > UINT32_MAX - t_length)
        return TQErrorThrowOutOfMemory();
    if (!Resize(t_list, t_length + count))
        return false;
    TQValueRef *t_elements = t_list->elements;
    // Opens the gap from the back end of the list: inserting 2 elements at index 1 of [a, b, c]
    // moves b and c from slots 1 and 2 to 3 and 4. The ranges may overlap, which memmove allows.
    std::memmove(t_elements + index + count, t_elements + index, size_t(t_length - index) * sizeof(TQValueRef));
    for (uindex_t i = 0; i < count; i++)
        t_elements[index + i] = TQValueRetain(values[i]);
    return true;
}

bool TQProperListInsertElement(TQProperListRef list, TQValueRef value, uindex_t index)
{
    return TQProperListInsertElements(list, &value, 1, index);
}

bool TQProperListInsertList(TQProperListRef list, TQProperListRef other, uindex_t index)
{
    // A list inserted into itself contributes an immutable copy; any other
    // list is held for the call so that resolving this one cannot take over
    // the elements read from it.
    TQProperListRef t_other;
    if (other == list)
    {
        // The copy leaves this list indirect to t_other with two references on it, so
        // ResolveIndirect below has to copy the elements and t_other keeps its own.
        if (!TQProperListCopy(list, t_other))
            return false;
    }
    else
        t_other = TQValueRetain(other);

    // The other's elements are read after this list is resolved: the
    // resolution may have copied them, never moved them.
    TQProperListRecord *t_list = RecordOf(list);
    bool t_success = ResolveIndirect(t_list);
    if (t_success)
    {
        TQProperListRecord *t_source = Contents(t_other);
        // The list is direct by now, so the second resolution inside this call does nothing and
        // the source array stays valid.
        t_success = TQProperListInsertElements(list, t_source->elements, t_source->length, index);
    }
    TQValueRelease(t_other);
    return t_success;
}

bool TQProperListPushElementsOntoBack(TQProperListRef list, const TQValueRef *values, uindex_t count)
{
    return TQProperListInsertElements(list, values, count, TQProperListGetLength(list));
}

bool TQProperListPushElementOntoBack(TQProperListRef list, TQValueRef value)
{
    return TQProperListInsertElements(list, &value, 1, TQProperListGetLength(list));
}

bool TQProperListPushElementsOntoFront(TQProperListRef list, const TQValueRef *values, uindex_t count)
{
    return TQProperListInsertElements(list, values, count, 0);
}

bool TQProperListPushElementOntoFront(TQProperListRef list, TQValueRef value)
{
    return TQProperListInsertElements(list, &value, 1, 0);
}

bool TQProperListAppendList(TQProperListRef list, TQProperListRef other)
{
    return TQProperListInsertList(list, other, TQProperListGetLength(list));
}

// The range must lie within the list: start plus count may not exceed the length, as nothing here
// checks it.
bool TQProperListRemoveElements(TQProperListRef list, uindex_t start, uindex_t count)
{
    TQProperListRecord *t_list = RecordOf(list);
    if (!ResolveIndirect(t_list))
        return false;
    if (count == 0)
        return true;

    // The removed elements are released only once the list is consistent
    // again, as their finalisers may run.
    TQValueRef *t_removed;
    // Allocating before the array is touched means that a failure leaves the contents as they
    // were.
    if (!TQMemoryAllocate(size_t(count) * sizeof(TQValueRef), t_removed))
        return false;
    TQValueRef *t_elements = t_list->elements;
    uindex_t t_length = t_list->length;
    std::memcpy(t_removed, t_elements + start, size_t(count) * sizeof(TQValueRef));
    // Closes the gap: removing 2 at index 1 from five elements moves the last 5 - 1 - 2 = 2 from
    // slot 3 to slot 1.
    std::memmove(t_elements + start, t_elements + start + count,
                 size_t(t_length - start - count) * sizeof(TQValueRef));
    Shrink(t_list, t_length - count);
    ReleaseElements(t_removed, count);
    return true;
}

bool TQProperListRemoveElement(TQProperListRef list, uindex_t index)
{
    return TQProperListRemoveElements(list, index, 1);
}

// The list must not be empty. The reference the list held passes to the caller, so the element is
// neither retained nor released here.
bool TQProperListPopFront(TQProperListRef list, TQValueRef &r_element)
{
    TQProperListRecord *t_list = RecordOf(list);
    if (!ResolveIndirect(t_list))
        return false;
    TQValueRef *t_elements = t_list->elements;
    TQValueRef t_element = t_elements[0];
    // Every remaining element moves down one slot, so popping from the front costs time in
    // proportion to the length.
    std::memmove(t_elements, t_elements + 1, size_t(t_list->length - 1) * sizeof(TQValueRef));
    Shrink(t_list, t_list->length - 1);
    r_element = t_element;
    return true;
}

// The list must not be empty. As with the front, the caller receives the list's own reference, but
// no other element has to move.
bool TQProperListPopBack(TQProperListRef list, TQValueRef &r_element)
{
    TQProperListRecord *t_list = RecordOf(list);
    if (!ResolveIndirect(t_list))
        return false;
    TQValueRef t_element = t_list->elements[t_list->length - 1];
    Shrink(t_list, t_list->length - 1);
    r_element = t_element;
    return true;
}

bool TQProperListReverse(TQProperListRef list)
{
    TQProperListRecord *t_list = RecordOf(list);
    if (!ResolveIndirect(t_list))
        return false;
    TQValueRef *t_elements = t_list->elements;
    uindex_t t_length = t_list->length;
    // Each step swaps a mirrored pair, so half the length suffices: with 5 elements the pairs are
    // 0 and 4, 1 and 3, and element 2 stays.
    for (uindex_t i = 0; i < t_length / 2; i++)
    {
        TQValueRef t_element = t_elements[i];
        t_elements[i] = t_elements[t_length - 1 - i];
        t_elements[t_length - 1 - i] = t_element;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Sorting

// qsort takes no context: the comparator of the sort in progress is kept
// here and restored afterwards, so a sort inside a comparator still works.
static TQProperListQuickSortCallback s_quick_sort_compare = nullptr;

// qsort passes pointers to the array slots, so the comparator receives the address of each
// reference and not the reference itself.
static int QuickSortTrampoline(const void *left, const void *right)
{
    return s_quick_sort_compare(static_cast<const TQValueRef *>(left), static_cast<const TQValueRef *>(right));
}

// The order of elements that compare equal is not defined; TQProperListStableSort keeps it. The
// comparator is held in one variable for the whole process, so two threads must not sort through
// here at the same time.
bool TQProperListSort(TQProperListRef list, bool /*descending*/, TQProperListQuickSortCallback compare)
{
    if (TQProperListGetLength(list) < 2)
        return true;
    TQProperListRecord *t_list = RecordOf(list);
    if (!ResolveIndirect(t_list))
        return false;
    TQProperListQuickSortCallback t_outer = s_quick_sort_compare;
    s_quick_sort_compare = compare;
    std::qsort(t_list->elements, t_list->length, sizeof(TQValueRef), QuickSortTrampoline);
    s_quick_sort_compare = t_outer;
    return true;
}

namespace
{

// A merge sort over references: they only change places, so no element is retained or released and
// the counts stay right.
struct MergeSort
{
    bool descending;
    TQProperListStableSortCallback compare;
    void *context;
    // Needs room for as many references as the whole array. All levels can share it, because both
    // halves are finished before their merge starts to use it.
    TQValueRef *buffer;

    // Whether the head of the second half goes before the head of the first.
    bool TakeSecond(TQValueRef first, TQValueRef second) const
    {
        // Equal elements give 0 and so take the first half's head in both directions. This keeps
        // their original order, which reversing an ascending result would not.
        int t_order = compare(context, first, second);
        return descending ? t_order < 0 : t_order > 0;
    }

    void Sort(TQValueRef *elements, uindex_t count)
    {
        if (count < 2)
            return;
        uindex_t t_half = count / 2;
        Sort(elements, t_half);
        Sort(elements + t_half, count - t_half);

        // i and j are the heads of the two halves and k counts what has been merged into the
        // buffer.
        uindex_t i = 0, j = t_half, k = 0;
        while (i < t_half && j < count)
        {
            if (TakeSecond(elements[i], elements[j]))
                buffer[k++] = elements[j++];
            else
                buffer[k++] = elements[i++];
        }
        // What is left of the second half is already in place.
        while (i < t_half)
            buffer[k++] = elements[i++];
        // Copies back only the k merged elements. For the halves [1, 3] and [2, 4] the buffer gets
        // 1, 2, 3 and k is 3, while 4 already sits in slot 3.
        std::memcpy(elements, buffer, size_t(k) * sizeof(TQValueRef));
    }
};

}  // namespace

bool TQProperListStableSort(TQProperListRef list, bool descending, TQProperListStableSortCallback compare,
                            void *context)
{
    if (TQProperListGetLength(list) < 2)
        return true;
    TQProperListRecord *t_list = RecordOf(list);
    if (!ResolveIndirect(t_list))
        return false;
    MergeSort t_sort{descending, compare, context, nullptr};
    // This one allocation serves the whole sort. If it fails, the elements are still in their old
    // order.
    if (!TQMemoryAllocate(size_t(t_list->length) * sizeof(TQValueRef), t_sort.buffer))
        return false;
    t_sort.Sort(t_list->elements, t_list->length);
    TQMemoryDeallocate(t_sort.buffer);
    return true;
}

// ---------------------------------------------------------------------------
// Searching and comparing

namespace
{

// A half-open span of indexes: end is one past the last, and the two are equal when the span is
// empty.
struct Range
{
    uindex_t start;
    uindex_t end;
};

// Cuts a requested range to the list. At length 5, start 3 with count UINT32_MAX gives 3 to 5, and
// start 9 gives the empty range 5 to 5.
Range Clamp(const TQProperListRecord *list, uindex_t start, uindex_t count)
{
    uindex_t t_start = start < list->length ? start : list->length;
    // A sum that would wrap is held at UINT32_MAX, so a huge count means "to the end" and never a
    // small range.
    uindex_t t_end = count > UINT32_MAX - t_start ? UINT32_MAX : t_start + count;
    if (t_end > list->length)
        t_end = list->length;
    return {t_start, t_end};
}

// Whether other's elements equal list's from position at on, compared from
// the last back to the first or from the first on.
bool RunMatches(const TQProperListRecord *list, uindex_t at, const TQProperListRecord *other, bool backwards)
{
    // The caller must make sure that this many elements exist in list from position at on. An
    // empty other matches anywhere.
    uindex_t t_count = other->length;
    for (uindex_t n = 0; n < t_count; n++)
    {
        uindex_t t_index = backwards ? t_count - 1 - n : n;
        if (!TQValueIsEqualTo(other->elements[t_index], list->elements[at + t_index]))
            return false;
    }
    return true;
}

// The offset from the clamped range's start of the first (or, with last, the
// last) run of other's elements that lies wholly in the range.
bool FindRun(TQProperListRef list, TQProperListRef other, uindex_t start, uindex_t count, bool last, uindex_t &r_offset)
{
    TQProperListRecord *t_list = Contents(list);
    TQProperListRecord *t_other = Contents(other);
    Range t_range = Clamp(t_list, start, count);
    uindex_t t_size = t_range.end - t_range.start;
    // An empty list is never found. The size test also keeps the subtraction below from wrapping.
    if (t_other->length == 0 || t_size < t_other->length)
        return false;
    // A range of 6 elements has 6 - 2 + 1 = 5 places for a run of 2, at offsets 0 to 4; a search
    // for the last one starts at 4.
    uindex_t t_positions = t_size - t_other->length + 1;
    for (uindex_t n = 0; n < t_positions; n++)
    {
        uindex_t t_offset = last ? t_positions - 1 - n : n;
        // A forward search compares each run from its end, a backward one from its start.
        if (RunMatches(t_list, t_range.start + t_offset, t_other, !last))
        {
            r_offset = t_offset;
            return true;
        }
    }
    return false;
}

}  // namespace

bool TQProperListCopySublist(TQProperListRef list, uindex_t start, uindex_t count, TQProperListRef &r_list)
{
    TQProperListRecord *t_list = Contents(list);
    Range t_range = Clamp(t_list, start, count);
    // The clamped start never passes the length, so the pointer stays within the array or just
    // past its end. An empty range gives an empty list.
    return TQProperListCreate(t_list->elements + t_range.start, t_range.end - t_range.start, r_list);
}

bool TQProperListFirstIndexOfElementInRange(TQProperListRef list, TQValueRef value, uindex_t start, uindex_t count,
                                            uindex_t &r_offset)
{
    TQProperListRecord *t_list = Contents(list);
    Range t_range = Clamp(t_list, start, count);
    for (uindex_t i = t_range.start; i < t_range.end; i++)
        if (TQValueIsEqualTo(value, t_list->elements[i]))
        {
            // The offset counts from the clamped start and not from the head of the list: with
            // start 2, a match at index 5 gives 3. When nothing matches, r_offset is left alone.
            r_offset = i - t_range.start;
            return true;
        }
    return false;
}

bool TQProperListFirstIndexOfElement(TQProperListRef list, TQValueRef value, uindex_t start, uindex_t &r_offset)
{
    return TQProperListFirstIndexOfElementInRange(list, value, start, UINT32_MAX, r_offset);
}

bool TQProperListLastIndexOfElementInRange(TQProperListRef list, TQValueRef value, uindex_t start, uindex_t count,
                                           uindex_t &r_offset)
{
    TQProperListRecord *t_list = Contents(list);
    Range t_range = Clamp(t_list, start, count);
    // i stays one above the element being tested, so the loop can end at a start of 0 without the
    // unsigned index wrapping.
    for (uindex_t i = t_range.end; i > t_range.start; i--)
        if (TQValueIsEqualTo(value, t_list->elements[i - 1]))
        {
            r_offset = i - 1 - t_range.start;
            return true;
        }
    return false;
}

bool TQProperListFirstOffsetOfListInRange(TQProperListRef list, TQProperListRef other, uindex_t start, uindex_t count,
                                          uindex_t &r_offset)
{
    return FindRun(list, other, start, count, false, r_offset);
}

bool TQProperListFirstOffsetOfList(TQProperListRef list, TQProperListRef other, uindex_t start, uindex_t &r_offset)
{
    return TQProperListFirstOffsetOfListInRange(list, other, start, UINT32_MAX, r_offset);
}

bool TQProperListLastOffsetOfListInRange(TQProperListRef list, TQProperListRef other, uindex_t start, uindex_t count,
                                         uindex_t &r_offset)
{
    return FindRun(list, other, start, count, true, r_offset);
}

bool TQProperListIsEqualTo(TQProperListRef list, TQProperListRef other)
{
    TQProperListRecord *t_a = Contents(list);
    TQProperListRecord *t_b = Contents(other);
    // Equal lengths are required first, because RunMatches looks only at as many elements as its
    // other list has.
    return t_a->length == t_b->length && RunMatches(t_a, 0, t_b, false);
}

bool TQProperListBeginsWithList(TQProperListRef list, TQProperListRef other)
{
    TQProperListRecord *t_list = Contents(list);
    TQProperListRecord *t_other = Contents(other);
    // An empty other counts as a beginning of every list, unlike in the offset searches, which
    // never find an empty one.
    return t_other->length <= t_list->length && RunMatches(t_list, 0, t_other, false);
}

bool TQProperListEndsWithList(TQProperListRef list, TQProperListRef other)
{
    TQProperListRecord *t_list = Contents(list);
    TQProperListRecord *t_other = Contents(other);
    // The length test has to come first, as the starting position would wrap if other were the
    // longer list.
    return t_other->length <= t_list->length &&
           RunMatches(t_list, t_list->length - t_other->length, t_other, false);
}

// An empty list passes for any type, as there is no element to contradict it.
bool TQProperListIsListOfType(TQProperListRef list, TQValueTypeCode type)
{
    TQProperListRecord *t_list = Contents(list);
    for (uindex_t i = 0; i < t_list->length; i++)
        if (TQValueGetTypeCode(t_list->elements[i]) != type)
            return false;
    return true;
}

bool TQProperListIsHomogeneous(TQProperListRef list, TQValueTypeCode &r_type)
{
    TQProperListRecord *t_list = Contents(list);
    if (t_list->length == 0)
    {
        // With no element to take a type from, the null type code is reported and the list still
        // counts as homogeneous.
        r_type = kTQValueTypeCodeNull;
        return true;
    }
    // The first element sets the type the others must share. r_type is written only when they do.
    TQValueTypeCode t_type = TQValueGetTypeCode(t_list->elements[0]);
    if (!TQProperListIsListOfType(list, t_type))
        return false;
    r_type = t_type;
    return true;
}

// ---------------------------------------------------------------------------
// Value kind operations

static void ProperListDestroy(TQValueRef value)
{
    TQProperListRecord *t_list = RecordOf(static_cast<TQProperListRef>(value));
    // The elements belong to the target, so only the reference to it is given up. Going on would
    // read the target pointer as an element array.
    if (IsIndirect(t_list))
    {
        TQValueRelease(t_list->target);
        return;
    }
    for (uindex_t i = 0; i < t_list->length; i++)
        TQValueRelease(t_list->elements[i]);
    TQMemoryDeallocate(t_list->elements);
}

static bool ProperListCopy(TQValueRef value, bool release, TQValueRef &r_copy)
{
    TQProperListRef t_list = static_cast<TQProperListRef>(value);
    // A separate variable is needed because a TQValueRef cannot be passed where a reference to a
    // TQProperListRef is expected.
    TQProperListRef t_copy;
    if (!(release ? TQProperListCopyAndRelease(t_list, t_copy) : TQProperListCopy(t_list, t_copy)))
        return false;
    r_copy = t_copy;
    return true;
}

static bool ProperListEqual(TQValueRef value, TQValueRef other)
{
    return TQProperListIsEqualTo(static_cast<TQProperListRef>(value), static_cast<TQProperListRef>(other));
}

// Equal lists have equal lengths, so they hash alike as hashing requires. Lists of the same length
// all collide and are told apart by ProperListEqual.
static uint32_t ProperListHash(TQValueRef value)
{
    return TQProperListGetLength(static_cast<TQProperListRef>(value));
}

static bool ProperListDescribe(TQValueRef value, TQStringRef &r_description)
{
    TQProperListRecord *t_list = Contents(static_cast<TQProperListRef>(value));
    if (t_list->length == 0)
        return TQStringFormat(r_description, "[]");

    TQListRef t_joined;
    if (!TQListCreateMutableWithDelimiter(TQSTR(", "), t_joined))
        return false;
    for (uindex_t i = 0; i < t_list->length; i++)
    {
        // Each description is owned here and released right after the append, before its result is
        // checked, so neither outcome leaks it.
        TQStringRef t_element;
        if (!TQValueCopyDescription(t_list->elements[i], t_element))
        {
            TQValueRelease(t_joined);
            return false;
        }
        bool t_appended = TQListAppend(t_joined, t_element);
        TQValueRelease(t_element);
        if (!t_appended)
        {
            TQValueRelease(t_joined);
            return false;
        }
    }
    TQStringRef t_text;
    // The joined list is used up only on success, so the failure path still has to release it.
    if (!TQListCopyAsStringAndRelease(t_joined, t_text))
    {
        TQValueRelease(t_joined);
        return false;
    }
    bool t_success = TQStringFormat(r_description, "[%@]", static_cast<TQValueRef>(t_text));
    TQValueRelease(t_text);
    return t_success;
}

// The entries are matched by position, so their order has to follow the members of TQValueKindOps.
const TQValueKindOps kTQProperListKindOps = {
    ProperListDestroy, ProperListCopy, ProperListEqual, ProperListHash, ProperListDescribe,
};

bool TQProperListInitialize()
{
    // Until this has run, kTQEmptyProperList is null.
    return TQProperListCreate(nullptr, 0, kTQEmptyProperList);
}

void TQProperListFinalize()
{
    TQValueRelease(kTQEmptyProperList);
    // Clearing the pointer keeps later code from reaching a list whose reference has been given
    // up, and lets TQProperListInitialize start afresh.
    kTQEmptyProperList = nullptr;
}
