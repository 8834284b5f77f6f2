// Arrays: name-keyed open-addressing hash tables with copy-on-write sharing.
// Case sensitivity is chosen per operation, not per array.
#pragma once

#include "foundation/memory.h"
#include "foundation/name.h"

extern TQArrayRef kTQEmptyArray;

[[nodiscard]] bool TQArrayCreate(bool case_sensitive, const TQNameRef *keys, const TQValueRef *values, uindex_t count, TQArrayRef &r_array);
[[nodiscard]] bool TQArrayCreateMutable(TQArrayRef &r_array);
[[nodiscard]] bool TQArrayCopy(TQArrayRef array, TQArrayRef &r_copy);
[[nodiscard]] bool TQArrayCopyAndRelease(TQArrayRef array, TQArrayRef &r_copy);
[[nodiscard]] bool TQArrayMutableCopy(TQArrayRef array, TQArrayRef &r_copy);
[[nodiscard]] bool TQArrayMutableCopyAndRelease(TQArrayRef array, TQArrayRef &r_copy);
[[nodiscard]] bool TQArrayIsMutable(TQArrayRef array);
uindex_t TQArrayGetCount(TQArrayRef array);
[[nodiscard]] bool TQArrayIsEmpty(TQArrayRef array);

// Fetch lends the stored value. Store and remove expect a mutable array.
[[nodiscard]] bool TQArrayFetchValue(TQArrayRef array, bool case_sensitive, TQNameRef key, TQValueRef &r_value);
[[nodiscard]] bool TQArrayStoreValue(TQArrayRef array, bool case_sensitive, TQNameRef key, TQValueRef value);
[[nodiscard]] bool TQArrayRemoveValue(TQArrayRef array, bool case_sensitive, TQNameRef key);

// Path forms reach into nested arrays, one key per level. A store creates the
// missing levels (and replaces a value that is not an array on the way); a
// fetch through a value that is not an array finds nothing; a remove through
// one removes nothing and succeeds.
[[nodiscard]] bool TQArrayFetchValueOnPath(TQArrayRef array, bool case_sensitive, const TQNameRef *path, uindex_t path_length, TQValueRef &r_value);
[[nodiscard]] bool TQArrayStoreValueOnPath(TQArrayRef array, bool case_sensitive, const TQNameRef *path, uindex_t path_length, TQValueRef value);
[[nodiscard]] bool TQArrayRemoveValueOnPath(TQArrayRef array, bool case_sensitive, const TQNameRef *path, uindex_t path_length);
[[nodiscard]] bool TQArrayFetchValueOnPath(TQArrayRef array, bool case_sensitive, TQSpan<TQNameRef> path, TQValueRef &r_value);
[[nodiscard]] bool TQArrayStoreValueOnPath(TQArrayRef array, bool case_sensitive, TQSpan<TQNameRef> path, TQValueRef value);
[[nodiscard]] bool TQArrayRemoveValueOnPath(TQArrayRef array, bool case_sensitive, TQSpan<TQNameRef> path);

// Index forms: case-sensitive access under the key named by the index's
// decimal text. Fetch and remove create no name.
[[nodiscard]] bool TQArrayFetchValueAtIndex(TQArrayRef array, index_t index, TQValueRef &r_value);
[[nodiscard]] bool TQArrayStoreValueAtIndex(TQArrayRef array, index_t index, TQValueRef value);
[[nodiscard]] bool TQArrayRemoveValueAtIndex(TQArrayRef array, index_t index);

// Text forms: access under the name of the text, found without making the
// name when the key is there; a store of a new key makes it.
[[nodiscard]] bool TQArrayFetchValueWithText(TQArrayRef array, bool case_sensitive, TQStringRef key, TQValueRef &r_value);
[[nodiscard]] bool TQArrayStoreValueWithText(TQArrayRef array, bool case_sensitive, TQStringRef key, TQValueRef value);

// True when the array is known, without looking at its keys, to hold exactly
// the keys 1 to its count (it was stored as such a sequence).
[[nodiscard]] bool TQArrayIsKeptAsSequence(TQArrayRef array);

// Lends the next live entry in slot order; start with the cursor at 0.
[[nodiscard]] bool TQArrayIterate(TQArrayRef array, uindex_t &x_cursor, TQNameRef &r_key, TQValueRef &r_value);

// Calls the callback for each entry in slot order with the array as given; a
// false result stops the walk and makes the apply fail.
typedef bool (*TQArrayApplyCallback)(void *context, TQArrayRef array, TQNameRef key, TQValueRef value);
[[nodiscard]] bool TQArrayApply(TQArrayRef array, TQArrayApplyCallback callback, void *context);

// The values under the keys 1 to count as an immutable proper list. When the
// array is no such sequence the result is true and r_list is null.
[[nodiscard]] bool TQArrayConvertToProperList(TQArrayRef array, TQProperListRef &r_list);
