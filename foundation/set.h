// Sets of non-negative integers, kept as bit sets. A copy always copies the
// bits: mutable and immutable sets never share them.
#pragma once

#include "foundation/value.h"

extern TQSetRef kTQEmptySet;

bool TQSetCreateMutable(TQSetRef &r_set);
bool TQSetCopy(TQSetRef set, TQSetRef &r_copy);
bool TQSetCopyAndRelease(TQSetRef set, TQSetRef &r_copy);
bool TQSetMutableCopy(TQSetRef set, TQSetRef &r_copy);
bool TQSetMutableCopyAndRelease(TQSetRef set, TQSetRef &r_copy);
bool TQSetIsMutable(TQSetRef set);
bool TQSetIsEmpty(TQSetRef set);
bool TQSetIsEqualTo(TQSetRef set, TQSetRef other);
bool TQSetContainsIndex(TQSetRef set, uindex_t index);
// False, changing nothing, on an immutable set.
bool TQSetIncludeIndex(TQSetRef set, uindex_t index);
