// Records: a type info and one value per field of the resolved record type.

#include "foundation/record.h"

#include "foundation/array.h"
#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "foundation/typeinfo.h"
#include "foundation/value-private.h"

namespace
{

// Implements a value kind that pairs a retained type info with an array of one value per field.
// Creation checks the supplied values and passes them to a common allocator; copies go back
// through that checked creation unless the existing object can be reused. Array encoding and
// decoding are built on the by-name fetch and store. The mutable bit in the header flags decides
// between sharing and copying. No field count is stored: it is read from the resolved type, so the
// type must outlive the values array.
constexpr uint32_t kFlagMutable = 0x1;

// The type must stay the first field: the value core reads a value's type
// info from the word after the header.
struct TQRecordRecord : TQRecordObj
{
    TQTypeInfoRef type;  // as passed at creation, possibly a named type
    TQValueRef *values;  // one per field of the resolved type
};

inline TQRecordRecord *RecordOf(TQRecordRef record)
{
    return static_cast<TQRecordRecord *>(record);
}

// The record type behind aliases and named types. The caller guarantees
// that there is one.
TQTypeInfoRef ResolveRecordType(TQTypeInfoRef type)
{
    // Each pass strips one alias or one bound name, so an alias to a named type bound to a record
    // type takes two passes. A named type that is not bound is returned as it is.
    for (;;)
    {
        if (TQTypeInfoIsAlias(type))
            type = TQAliasTypeInfoGetTarget(type);
        else if (TQTypeInfoIsNamed(type) && TQNamedTypeInfoIsBound(type))
            type = TQNamedTypeInfoGetBoundTypeInfo(type);
        else
            return type;
    }
}

// This is also the length of the values array, because creation sizes it from the same resolved
// type.
inline uindex_t FieldCountOf(const TQRecordRecord *record)
{
    return TQRecordTypeInfoGetFieldCount(ResolveRecordType(record->type));
}

// The index of the first field named name, caselessly.
bool FindField(const TQRecordRecord *record, TQNameRef name, uindex_t &r_index)
{
    TQTypeInfoRef t_type = ResolveRecordType(record->type);
    uindex_t t_count = TQRecordTypeInfoGetFieldCount(t_type);
    // A linear scan in field order. If two field names differ only in case, the earlier one is
    // found and the later one cannot be reached by name.
    for (uindex_t i = 0; i < t_count; i++)
        if (TQNameIsEqualToCaseless(TQRecordTypeInfoGetFieldName(t_type, i), name))
        {
            r_index = i;
            return true;
        }
    return false;
}

// A record of type holding the first field-count values, retained; values are
// not checked here.
bool CreateRecord(TQTypeInfoRef type, uindex_t field_count, const TQValueRef *values, bool is_mutable,
                  TQRecordRef &r_record)
{
    TQValueRef *t_values;
    // The array is allocated before the record, so a failure of the second allocation has just
    // this plain block to undo and no half-built record to destroy.
    if (!TQMemoryAllocateZeroedArray(field_count, t_values))
        return false;
    TQRecordRecord *t_record;
    if (!TQValueAllocate(kTQValueTypeCodeRecord, t_record))
    {
        TQMemoryFreeArray(t_values);
        return false;
    }
    // A null values pointer fills every field with kTQNull. The record holds its own reference to
    // each value, which RecordDestroy gives back.
    for (uindex_t i = 0; i < field_count; i++)
        t_values[i] = TQValueRetain(values != nullptr ? values[i] : kTQNull);
    // The type is kept as passed, not resolved, because RecordEqual and RecordHash work on this
    // exact pointer.
    t_record->type = TQValueRetain(type);
    t_record->values = t_values;
    if (is_mutable)
        t_record->flags |= kFlagMutable;
    r_record = t_record;
    return true;
}

bool ThrowFieldDoesNotConform(TQValueRef value, TQTypeInfoRef field_type)
{
    TQStringRef t_message = TQSTR("record field %{field} does not conform to target type %{type}");
    // Remembering the pending error lets the code below tell whether the first throw really
    // produced a new one.
    TQErrorRef t_previous = TQErrorPeek();
    TQErrorThrowGenericWithMessage(t_message, "field", value, "type", static_cast<TQValueRef>(field_type),
                                   static_cast<const char *>(nullptr));
    // A value without a description (a record) cannot fill the message; the
    // mismatch must still be reported, so it is left out.
    if (TQErrorPeek() == t_previous)
        TQErrorThrowGenericWithMessage(t_message, "type", static_cast<TQValueRef>(field_type),
                                       static_cast<const char *>(nullptr));
    // The result is false on every path, so a caller can return this call directly.
    return false;
}

}  // namespace

bool TQRecordCreateMutable(TQTypeInfoRef type, TQRecordRef &r_record)
{
    // The kTQNull fields are not checked against their types here; a field whose type refuses null
    // has to be stored before a checked copy can succeed.
    return CreateRecord(type, TQRecordTypeInfoGetFieldCount(ResolveRecordType(type)), nullptr, true, r_record);
}

bool TQRecordCreate(TQTypeInfoRef type, const TQValueRef *values, uindex_t count, TQRecordRef &r_record)
{
    TQTypeInfoRef t_resolved = ResolveRecordType(type);
    uindex_t t_field_count = TQRecordTypeInfoGetFieldCount(t_resolved);
    // Too few values are refused before any of them is read. With three fields, a count of 2
    // fails, while a count of 5 passes and the last two values are never looked at.
    if (count < t_field_count)
        return TQErrorThrowGeneric(TQSTR("record does not conform to target type: not enough fields"));

    // All checks run before anything is allocated or retained, so a mismatch needs no cleanup.
    for (uindex_t i = 0; i < t_field_count; i++)
    {
        TQTypeInfoRef t_field_type = TQRecordTypeInfoGetFieldType(t_resolved, i);
        if (!TQTypeInfoConforms(TQValueGetTypeInfo(values[i]), t_field_type))
            return ThrowFieldDoesNotConform(values[i], t_field_type);
    }
    return CreateRecord(type, t_field_count, values, false, r_record);
}

bool TQRecordCopy(TQRecordRef record, TQRecordRef &r_copy)
{
    if (!TQRecordIsMutable(record))
    {
        // An immutable record is shared: the copy is the same object with one more reference.
        r_copy = TQValueRetain(record);
        return true;
    }
    const TQRecordRecord *t_record = RecordOf(record);
    // Passing the stored type, not the resolved one, keeps the copy equal to its source, since
    // equality compares type pointers.
    return TQRecordCreate(t_record->type, t_record->values, FieldCountOf(t_record), r_copy);
}

bool TQRecordCopyAndRelease(TQRecordRef record, TQRecordRef &r_copy)
{
    if (!TQRecordIsMutable(record))
    {
        // The caller's reference moves to r_copy, so the retain count stays the same.
        r_copy = record;
        return true;
    }
    // With a single reference nobody else can see the change, so the record is frozen in place.
    // This path does not check the values again, so a kTQNull left in a field survives it.
    if (TQValueGetRetainCount(record) == 1)
    {
        record->flags &= ~kFlagMutable;
        r_copy = record;
        return true;
    }
    // Other holders may still change the original, so they keep it and the result is a separate
    // record.
    bool t_success = TQRecordCopy(record, r_copy);
    TQValueRelease(record);
    return t_success;
}

bool TQRecordMutableCopy(TQRecordRef record, TQRecordRef &r_copy)
{
    const TQRecordRecord *t_record = RecordOf(record);
    TQRecordRef t_copy;
    // A new record is built even from an immutable source, because setting the flag on a shared
    // one would let its other holders see later stores.
    if (!TQRecordCreate(t_record->type, t_record->values, FieldCountOf(t_record), t_copy))
        return false;
    t_copy->flags |= kFlagMutable;
    r_copy = t_copy;
    return true;
}

bool TQRecordMutableCopyAndRelease(TQRecordRef record, TQRecordRef &r_copy)
{
    if (!TQRecordMutableCopy(record, r_copy))
        return false;
    // Reached only after a successful copy; on failure the caller still owns the source reference.
    TQValueRelease(record);
    return true;
}

bool TQRecordIsMutable(TQRecordRef record)
{
    return (record->flags & kFlagMutable) != 0;
}

bool TQRecordFetchValue(TQRecordRef record, TQNameRef field, TQValueRef &r_value)
{
    const TQRecordRecord *t_record = RecordOf(record);
    uindex_t t_index;
    if (!FindField(t_record, field, t_index))
        return false;
    // No reference is added. The loan ends when the field is overwritten or the record is
    // destroyed, so a caller that keeps the value longer must retain it.
    r_value = t_record->values[t_index];
    return true;
}

bool TQRecordStoreValue(TQRecordRef record, TQNameRef field, TQValueRef value)
{
    TQRecordRecord *t_record = RecordOf(record);
    uindex_t t_index;
    if (!FindField(t_record, field, t_index))
        return false;
    TQTypeInfoRef t_field_type = TQRecordTypeInfoGetFieldType(ResolveRecordType(t_record->type), t_index);
    // The check comes before any change, so a refused value leaves the old one in place.
    if (!TQTypeInfoConforms(TQValueGetTypeInfo(value), t_field_type))
        return TQErrorThrowGeneric(nullptr);
    // Retain first: the value may be the one stored there.
    TQValueRetain(value);
    TQValueRelease(t_record->values[t_index]);
    t_record->values[t_index] = value;
    return true;
}

bool TQRecordIterate(TQRecordRef record, uindex_t &x_cursor, TQNameRef &r_field, TQValueRef &r_value)
{
    const TQRecordRecord *t_record = RecordOf(record);
    TQTypeInfoRef t_type = ResolveRecordType(t_record->type);
    // The cursor is simply the index of the next field. At the end it is left alone, so further
    // calls keep returning false.
    if (x_cursor >= TQRecordTypeInfoGetFieldCount(t_type))
        return false;
    r_field = TQRecordTypeInfoGetFieldName(t_type, x_cursor);
    r_value = t_record->values[x_cursor];
    x_cursor++;
    return true;
}

bool TQRecordEncodeAsArray(TQRecordRef record, TQArrayRef &r_array)
{
    TQArrayRef t_array;
    if (!TQArrayCreateMutable(t_array))
        return false;
    TQTypeInfoRef t_type = ResolveRecordType(RecordOf(record)->type);
    uindex_t t_count = TQRecordTypeInfoGetFieldCount(t_type);
    for (uindex_t i = 0; i < t_count; i++)
    {
        TQNameRef t_name = TQRecordTypeInfoGetFieldName(t_type, i);
        TQValueRef t_value;
        // Values are fetched by name, not by index, so the caseless first-match rule of FindField
        // applies here too.
        if (!TQRecordFetchValue(record, t_name, t_value) || !TQArrayStoreValue(t_array, false, t_name, t_value))
        {
            TQValueRelease(t_array);
            return false;
        }
    }
    // A failed conversion leaves the mutable array with this function, which has to release it.
    if (!TQArrayCopyAndRelease(t_array, r_array))
    {
        TQValueRelease(t_array);
        return false;
    }
    return true;
}

bool TQRecordDecodeFromArray(TQArrayRef array, TQTypeInfoRef type, TQRecordRef &r_record)
{
    TQRecordRef t_record;
    if (!TQRecordCreateMutable(type, t_record))
        return false;
    TQTypeInfoRef t_type = ResolveRecordType(type);
    uindex_t t_count = TQRecordTypeInfoGetFieldCount(t_type);
    // The type's fields drive the loop, not the array's keys, so extra keys in the array are
    // ignored.
    for (uindex_t i = 0; i < t_count; i++)
    {
        TQNameRef t_name = TQRecordTypeInfoGetFieldName(t_type, i);
        TQValueRef t_value;
        // The two failures differ: a missing key is quiet, while a value of the wrong type has
        // thrown an error inside the store.
        if (!TQArrayFetchValue(array, false, t_name, t_value) || !TQRecordStoreValue(t_record, t_name, t_value))
        {
            TQValueRelease(t_record);
            return false;
        }
    }
    // No release is needed on failure, since this call consumes the reference either way.
    return TQRecordCopyAndRelease(t_record, r_record);
}

// ---------------------------------------------------------------------------
// Value kind operations

static void RecordDestroy(TQValueRef value)
{
    TQRecordRecord *t_record = RecordOf(static_cast<TQRecordRef>(value));
    // The count has to be read before the type is released, because it is looked up through that
    // type.
    uindex_t t_count = FieldCountOf(t_record);
    for (uindex_t i = 0; i < t_count; i++)
        TQValueRelease(t_record->values[i]);
    TQValueRelease(t_record->type);
    TQMemoryFreeArray(t_record->values);
}

static bool RecordCopy(TQValueRef value, bool release, TQValueRef &r_copy)
{
    TQRecordRef t_record = static_cast<TQRecordRef>(value);
    TQRecordRef t_copy;
    // The release flag selects who owns the source afterwards: with it the caller's reference is
    // consumed, without it the caller keeps it.
    if (!(release ? TQRecordCopyAndRelease(t_record, t_copy) : TQRecordCopy(t_record, t_copy)))
        return false;
    r_copy = t_copy;
    return true;
}

static bool RecordEqual(TQValueRef value, TQValueRef other)
{
    const TQRecordRecord *t_record = RecordOf(static_cast<TQRecordRef>(value));
    const TQRecordRecord *t_other = RecordOf(static_cast<TQRecordRef>(other));
    // Types are compared by pointer without resolving, so a record made with an alias differs from
    // one made with the alias's target. Past this test both records have the same field count, and
    // one count serves for both arrays.
    if (t_record->type != t_other->type)
        return false;
    uindex_t t_count = FieldCountOf(t_record);
    for (uindex_t i = 0; i < t_count; i++)
        if (!TQValueIsEqualTo(t_record->values[i], t_other->values[i]))
            return false;
    return true;
}

static uint32_t RecordHash(TQValueRef value)
{
    const TQRecordRecord *t_record = RecordOf(static_cast<TQRecordRef>(value));
    // Hashes the same things that RecordEqual compares, the type pointer and then each value in
    // field order, so equal records get equal hashes.
    uint32_t t_part = TQHashPointer(t_record->type);
    uint32_t t_hash = TQHashBytesStream(0, &t_part, sizeof(t_part));
    uindex_t t_count = FieldCountOf(t_record);
    for (uindex_t i = 0; i < t_count; i++)
    {
        t_part = TQValueHash(t_record->values[i]);
        t_hash = TQHashBytesStream(t_hash, &t_part, sizeof(t_part));
    }
    return t_hash;
}

// Records have no description: asking for one fails, without an error.
static bool RecordDescribe(TQValueRef, TQStringRef &)
{
    return false;
}

const TQValueKindOps kTQRecordKindOps = {
    RecordDestroy, RecordCopy, RecordEqual, RecordHash, RecordDescribe,
};

bool TQRecordInitialize()
{
    // Records keep no shared state, so there is nothing to set up or tear down.
    return true;
}

void TQRecordFinalize()
{
}
