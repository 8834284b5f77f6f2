// Pickle records: a table-driven serialiser. A static description lists a
// record's fields (kind, slot offset, count offset, nested description); the
// three operations write, read and free a record field by field. Integers and
// counts travel as 7-bit variable-length integers; values and type infos carry
// a one-byte tag.
#pragma once

#include "foundation/stream.h"

#include <cstddef>
#include <cstdint>

enum TQPickleFieldKind : uint32_t
{
    kTQPickleFieldKindEnd = 0,
    kTQPickleFieldKindByte = 1,
    kTQPickleFieldKindUInt = 2,
    kTQPickleFieldKindEnum = 3,
    kTQPickleFieldKindValue = 4,
    kTQPickleFieldKindString = 5,
    kTQPickleFieldKindName = 6,
    kTQPickleFieldKindTypeInfo = 7,
    kTQPickleFieldKindBytes = 8,
    kTQPickleFieldKindUIntArray = 9,
    kTQPickleFieldKindValueArray = 10,
    kTQPickleFieldKindNameArray = 11,
    kTQPickleFieldKindTypeInfoArray = 12,
    kTQPickleFieldKindRecordArray = 13,
    kTQPickleFieldKindVariantArray = 14,
};

struct TQPickleDescription;
struct TQPickleVariant;

struct TQPickleField
{
    uint32_t kind;
    // Documentation only: nothing reads or writes it.
    const char *label;
    uint32_t value_position;
    // The element count (32-bit) of the array kinds 8 to 14.
    uint32_t count_position;
    // A record description (kind 13) or a variant description (kind 14).
    const void *nested;
};

struct TQPickleDescription
{
    uint32_t record_size;
    const TQPickleField *fields;  // ended by a field of kind 0
};

struct TQPickleCase
{
    int32_t kind;  // -1 ends the table
    const TQPickleDescription *description;  // null: the kind is refused
};

struct TQPickleVariant
{
    // Where each element keeps its 32-bit kind.
    uint32_t kind_position;
    const TQPickleCase *cases;
};

// Writes the record's fields in description order; bytes already written stay
// on a failure.
[[nodiscard]] bool TQPickleWrite(TQStreamRef stream, const TQPickleDescription *description, const void *record);
// Reads into a record whose slots are all empty. Counts come from outside
// bytes: a count that the bytes left in the stream cannot hold fails before
// anything is allocated. On failure the record is released (every slot empty
// again) and any pending error is the stream's or the allocator's.
[[nodiscard]] bool TQPickleRead(TQStreamRef stream, const TQPickleDescription *description, void *record);
// Frees what the record holds and clears its slots (not the record itself).
void TQPickleRelease(const TQPickleDescription *description, void *record);

// The variable-length integers on their own.
[[nodiscard]] bool TQPickleWriteUInt(TQStreamRef stream, uint32_t value);
[[nodiscard]] bool TQPickleReadUInt(TQStreamRef stream, uint32_t &r_value);
// Tagged values and type infos on their own.
[[nodiscard]] bool TQPickleWriteValue(TQStreamRef stream, TQValueRef value);
[[nodiscard]] bool TQPickleReadValue(TQStreamRef stream, TQValueRef &r_value);
