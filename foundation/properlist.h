// Proper lists: ordered sequences of values with copy-on-write sharing.
#pragma once

#include "foundation/value.h"

extern TQProperListRef kTQEmptyProperList;

bool TQProperListCreate(const TQValueRef *values, uindex_t count, TQProperListRef &r_list);
bool TQProperListCreateMutable(TQProperListRef &r_list);
bool TQProperListCopy(TQProperListRef list, TQProperListRef &r_copy);
bool TQProperListCopyAndRelease(TQProperListRef list, TQProperListRef &r_copy);
bool TQProperListMutableCopy(TQProperListRef list, TQProperListRef &r_copy);
bool TQProperListMutableCopyAndRelease(TQProperListRef list, TQProperListRef &r_copy);
bool TQProperListIsMutable(TQProperListRef list);
uindex_t TQProperListGetLength(TQProperListRef list);
bool TQProperListIsEmpty(TQProperListRef list);
bool TQProperListIsEqualTo(TQProperListRef list, TQProperListRef other);

// Lends the element at a 0-based index; kTQNull at or past the end.
TQValueRef TQProperListFetchElementAtIndex(TQProperListRef list, uindex_t index);
// Expects a mutable list; the value is retained.
bool TQProperListPushElementOntoBack(TQProperListRef list, TQValueRef value);
