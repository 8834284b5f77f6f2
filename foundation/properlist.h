// Proper lists: ordered sequences of values with copy-on-write sharing.
#pragma once

#include "foundation/value.h"

extern TQProperListRef kTQEmptyProperList;

[[nodiscard]] bool TQProperListCreate(const TQValueRef *values, uindex_t count, TQProperListRef &r_list);
[[nodiscard]] bool TQProperListCreateMutable(TQProperListRef &r_list);
// Takes over an element array of retained values allocated with
// TQMemoryAllocate; on failure the caller still owns it.
[[nodiscard]] bool TQProperListCreateAdoptingElements(TQValueRef *elements, uindex_t count, TQProperListRef &r_list);
// Element i under the index key i + 1, as an immutable array.
[[nodiscard]] bool TQProperListConvertToArray(TQProperListRef list, TQArrayRef &r_array);

[[nodiscard]] bool TQProperListCopy(TQProperListRef list, TQProperListRef &r_copy);
[[nodiscard]] bool TQProperListCopyAndRelease(TQProperListRef list, TQProperListRef &r_copy);
[[nodiscard]] bool TQProperListMutableCopy(TQProperListRef list, TQProperListRef &r_copy);
[[nodiscard]] bool TQProperListMutableCopyAndRelease(TQProperListRef list, TQProperListRef &r_copy);
[[nodiscard]] bool TQProperListIsMutable(TQProperListRef list);
uindex_t TQProperListGetLength(TQProperListRef list);
[[nodiscard]] bool TQProperListIsEmpty(TQProperListRef list);

// Element access lends. Head and tail expect a non-empty list.
TQValueRef TQProperListFetchHead(TQProperListRef list);
TQValueRef TQProperListFetchTail(TQProperListRef list);
// The element at a 0-based index; kTQNull at or past the end.
TQValueRef TQProperListFetchElementAtIndex(TQProperListRef list, uindex_t index);
[[nodiscard]] bool TQProperListIterate(TQProperListRef list, uindex_t &x_cursor, TQValueRef &r_element);

typedef bool (*TQProperListApplyCallback)(void *context, TQValueRef element);
[[nodiscard]] bool TQProperListApply(TQProperListRef list, TQProperListApplyCallback callback, void *context);
// The callback hands out a value it owns (left null or set on failure).
typedef bool (*TQProperListMapCallback)(void *context, TQValueRef element, TQValueRef &r_value);
[[nodiscard]] bool TQProperListMap(TQProperListRef list, TQProperListMapCallback callback, TQProperListRef &r_list, void *context);

// Changes expect a mutable list; indices and runs must lie inside it
// (insertion at most at the length), and pops expect a non-empty list.
[[nodiscard]] bool TQProperListInsertElements(TQProperListRef list, const TQValueRef *values, uindex_t count, uindex_t index);
[[nodiscard]] bool TQProperListInsertElement(TQProperListRef list, TQValueRef value, uindex_t index);
[[nodiscard]] bool TQProperListInsertList(TQProperListRef list, TQProperListRef other, uindex_t index);
[[nodiscard]] bool TQProperListPushElementsOntoBack(TQProperListRef list, const TQValueRef *values, uindex_t count);
[[nodiscard]] bool TQProperListPushElementOntoBack(TQProperListRef list, TQValueRef value);
[[nodiscard]] bool TQProperListPushElementsOntoFront(TQProperListRef list, const TQValueRef *values, uindex_t count);
[[nodiscard]] bool TQProperListPushElementOntoFront(TQProperListRef list, TQValueRef value);
[[nodiscard]] bool TQProperListAppendList(TQProperListRef list, TQProperListRef other);
[[nodiscard]] bool TQProperListRemoveElements(TQProperListRef list, uindex_t start, uindex_t count);
[[nodiscard]] bool TQProperListRemoveElement(TQProperListRef list, uindex_t index);
// The popped element's reference passes to the caller.
[[nodiscard]] bool TQProperListPopFront(TQProperListRef list, TQValueRef &r_element);
[[nodiscard]] bool TQProperListPopBack(TQProperListRef list, TQValueRef &r_element);
[[nodiscard]] bool TQProperListReverse(TQProperListRef list);

// Quick sort (not stable): the comparator gets two element slots. The flag
// is accepted for symmetry with the stable sort and not used.
typedef int (*TQProperListQuickSortCallback)(const TQValueRef *left, const TQValueRef *right);
[[nodiscard]] bool TQProperListSort(TQProperListRef list, bool descending, TQProperListQuickSortCallback compare);
// Merge sort: equal elements keep their order, ascending or descending.
typedef int (*TQProperListStableSortCallback)(void *context, TQValueRef left, TQValueRef right);
[[nodiscard]] bool TQProperListStableSort(TQProperListRef list, bool descending, TQProperListStableSortCallback compare, void *context);

// Ranges are (start, count), clamped to the list; offsets are from the
// clamped start. Nothing found: false, offset untouched.
[[nodiscard]] bool TQProperListCopySublist(TQProperListRef list, uindex_t start, uindex_t count, TQProperListRef &r_list);
[[nodiscard]] bool TQProperListFirstIndexOfElementInRange(TQProperListRef list, TQValueRef value, uindex_t start, uindex_t count, uindex_t &r_offset);
[[nodiscard]] bool TQProperListFirstIndexOfElement(TQProperListRef list, TQValueRef value, uindex_t start, uindex_t &r_offset);
[[nodiscard]] bool TQProperListLastIndexOfElementInRange(TQProperListRef list, TQValueRef value, uindex_t start, uindex_t count, uindex_t &r_offset);
[[nodiscard]] bool TQProperListFirstOffsetOfListInRange(TQProperListRef list, TQProperListRef other, uindex_t start, uindex_t count, uindex_t &r_offset);
[[nodiscard]] bool TQProperListFirstOffsetOfList(TQProperListRef list, TQProperListRef other, uindex_t start, uindex_t &r_offset);
[[nodiscard]] bool TQProperListLastOffsetOfListInRange(TQProperListRef list, TQProperListRef other, uindex_t start, uindex_t count, uindex_t &r_offset);

[[nodiscard]] bool TQProperListIsEqualTo(TQProperListRef list, TQProperListRef other);
[[nodiscard]] bool TQProperListBeginsWithList(TQProperListRef list, TQProperListRef other);
[[nodiscard]] bool TQProperListEndsWithList(TQProperListRef list, TQProperListRef other);
[[nodiscard]] bool TQProperListIsListOfType(TQProperListRef list, TQValueTypeCode type);
[[nodiscard]] bool TQProperListIsHomogeneous(TQProperListRef list, TQValueTypeCode &r_type);
