// The two array forms of stack files older than the typed values: the legacy
// form, a flat list of key and value texts on a file handle, and the typed
// form, element records in an object stream that can nest. Both answer file
// statuses: 0 success, 2 error, 3 end.
#pragma once

#include "engine/objects/object/object-stream.h"
#include "foundation/value.h"

// Elements whose value is an array are left out.
[[nodiscard]] uint32_t TQArraySaveLegacy(TQArrayRef array, TQFileHandle *handle);
// Adds the entries read to the mutable array.
[[nodiscard]] uint32_t TQArrayLoadLegacy(TQArrayRef array, TQFileHandle *handle);
// With arrays_only, elements whose value is no array are left out.
[[nodiscard]] uint32_t TQArraySaveTyped(TQArrayRef array, bool arrays_only, TQObjectOutputStream &stream);
// Adds the entries read to the mutable array; refuses nesting deeper than
// the typed values allow.
[[nodiscard]] uint32_t TQArrayLoadTyped(TQArrayRef array, TQObjectInputStream &stream);
// The bytes TQArraySaveTyped writes; 0 with arrays_only when no element is
// an array.
uint32_t TQArrayMeasureTyped(TQArrayRef array, bool arrays_only);
[[nodiscard]] bool TQArrayHasNestedArrays(TQArrayRef array);
// Every key, in iteration order, the delimiter between them.
[[nodiscard]] bool TQArrayJoinKeys(TQArrayRef array, char_t delimiter, TQStringRef &r_string);
