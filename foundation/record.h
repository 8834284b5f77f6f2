// Records: values whose fields follow a record type info. Fields are found by
// name, caselessly; stores are checked against the field's type.
#pragma once

#include "foundation/value.h"

// A mutable record with every field holding kTQNull.
[[nodiscard]] bool TQRecordCreateMutable(TQTypeInfoRef type, TQRecordRef &r_record);
// An immutable record of the first field-count values, each checked against
// its field's type; values beyond the field count are ignored.
[[nodiscard]] bool TQRecordCreate(TQTypeInfoRef type, const TQValueRef *values, uindex_t count, TQRecordRef &r_record);

// Records are copied at once: copies never share their values array. The
// copies of a mutable record re-check every value against its field's type,
// so a copy fails while a field still holds a kTQNull that its type refuses.
[[nodiscard]] bool TQRecordCopy(TQRecordRef record, TQRecordRef &r_copy);
// The source reference is consumed even when making the copy fails.
[[nodiscard]] bool TQRecordCopyAndRelease(TQRecordRef record, TQRecordRef &r_copy);
[[nodiscard]] bool TQRecordMutableCopy(TQRecordRef record, TQRecordRef &r_copy);
[[nodiscard]] bool TQRecordMutableCopyAndRelease(TQRecordRef record, TQRecordRef &r_copy);
[[nodiscard]] bool TQRecordIsMutable(TQRecordRef record);

// Fetch lends the value; an unknown field name is false without an error.
[[nodiscard]] bool TQRecordFetchValue(TQRecordRef record, TQNameRef field, TQValueRef &r_value);
// Expects a mutable record. A value whose type does not conform to the field's
// throws the generic error; an unknown field name is false without an error.
[[nodiscard]] bool TQRecordStoreValue(TQRecordRef record, TQNameRef field, TQValueRef value);
// Lends the field name and value at the cursor, in field order; start at 0.
[[nodiscard]] bool TQRecordIterate(TQRecordRef record, uindex_t &x_cursor, TQNameRef &r_field, TQValueRef &r_value);

// An immutable array keyed by field name (stored caselessly), and back.
[[nodiscard]] bool TQRecordEncodeAsArray(TQRecordRef record, TQArrayRef &r_array);
// A missing field in the array is false without an error.
[[nodiscard]] bool TQRecordDecodeFromArray(TQArrayRef array, TQTypeInfoRef type, TQRecordRef &r_record);
