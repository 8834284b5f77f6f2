// Sets of non-negative integers, kept as bit sets. A copy always copies the
// bits: mutable and immutable sets never share them.
#pragma once

#include "foundation/value.h"

extern TQSetRef kTQEmptySet;

[[nodiscard]] bool TQSetCreateMutable(TQSetRef &r_set);
// An immutable set that owns limbs (a block from the foundation's allocator);
// bit (i mod 32) of limb (i div 32) is index i. Takes the block only on success.
[[nodiscard]] bool TQSetCreateWithLimbsAndRelease(uint32_t *limbs, uindex_t limb_count, TQSetRef &r_set);
[[nodiscard]] bool TQSetCreateWithIndices(const uindex_t *indices, uindex_t count, TQSetRef &r_set);
[[nodiscard]] bool TQSetCreateSingleton(uindex_t index, TQSetRef &r_set);

[[nodiscard]] bool TQSetCopy(TQSetRef set, TQSetRef &r_copy);
[[nodiscard]] bool TQSetCopyAndRelease(TQSetRef set, TQSetRef &r_copy);
[[nodiscard]] bool TQSetMutableCopy(TQSetRef set, TQSetRef &r_copy);
[[nodiscard]] bool TQSetMutableCopyAndRelease(TQSetRef set, TQSetRef &r_copy);

[[nodiscard]] bool TQSetIsMutable(TQSetRef set);
[[nodiscard]] bool TQSetIsEmpty(TQSetRef set);
[[nodiscard]] bool TQSetIsEqualTo(TQSetRef set, TQSetRef other);
// Whether every member of other is a member of set.
[[nodiscard]] bool TQSetContains(TQSetRef set, TQSetRef other);
[[nodiscard]] bool TQSetIntersects(TQSetRef set, TQSetRef other);
[[nodiscard]] bool TQSetContainsIndex(TQSetRef set, uindex_t index);

// The changing operations return false, changing nothing and throwing
// nothing, on an immutable set.
[[nodiscard]] bool TQSetIncludeIndex(TQSetRef set, uindex_t index);
[[nodiscard]] bool TQSetExcludeIndex(TQSetRef set, uindex_t index);
[[nodiscard]] bool TQSetUnion(TQSetRef set, TQSetRef other);
[[nodiscard]] bool TQSetIntersect(TQSetRef set, TQSetRef other);
[[nodiscard]] bool TQSetDifference(TQSetRef set, TQSetRef other);

// The next member at or after the cursor; the cursor moves one past it. Start
// with the cursor at 0.
[[nodiscard]] bool TQSetIterate(TQSetRef set, uindex_t &x_cursor, uindex_t &r_index);
