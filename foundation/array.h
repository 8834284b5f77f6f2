// Arrays: name-keyed open-addressing hash tables with copy-on-write sharing.
// Case sensitivity is chosen per operation, not per array.
#pragma once

#include "foundation/name.h"

extern TQArrayRef kTQEmptyArray;

bool TQArrayCreate(bool case_sensitive, const TQNameRef *keys, const TQValueRef *values, uindex_t count, TQArrayRef &r_array);
bool TQArrayCreateMutable(TQArrayRef &r_array);
bool TQArrayCopy(TQArrayRef array, TQArrayRef &r_copy);
bool TQArrayCopyAndRelease(TQArrayRef array, TQArrayRef &r_copy);
bool TQArrayMutableCopy(TQArrayRef array, TQArrayRef &r_copy);
bool TQArrayMutableCopyAndRelease(TQArrayRef array, TQArrayRef &r_copy);
bool TQArrayIsMutable(TQArrayRef array);
uindex_t TQArrayGetCount(TQArrayRef array);
bool TQArrayIsEmpty(TQArrayRef array);

// Fetch lends the stored value. Store and remove expect a mutable array.
bool TQArrayFetchValue(TQArrayRef array, bool case_sensitive, TQNameRef key, TQValueRef &r_value);
bool TQArrayStoreValue(TQArrayRef array, bool case_sensitive, TQNameRef key, TQValueRef value);
bool TQArrayRemoveValue(TQArrayRef array, bool case_sensitive, TQNameRef key);

// Lends the next live entry in slot order; start with the cursor at 0.
bool TQArrayIterate(TQArrayRef array, uindex_t &x_cursor, TQNameRef &r_key, TQValueRef &r_value);
