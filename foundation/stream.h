// Byte streams: values whose behaviour comes from their kind's table of
// operations, with big-endian typed reads and writes on top.
#pragma once

#include "foundation/value.h"

struct TQStreamObj : TQValueObj {};
typedef TQStreamObj *TQStreamRef;

// A stream kind's operations. A null entry means the kind does not support the
// operation; the stream functions then return false without an error.
struct TQStreamCallbacks
{
    void (*destroy)(TQStreamRef stream);
    bool (*is_finished)(TQStreamRef stream, bool &r_finished);
    // Everything the stream can still deliver, not just what is buffered:
    // value reads refuse counts beyond it.
    bool (*get_available_for_read)(TQStreamRef stream, uindex_t &r_available);
    // Reads exactly count bytes or fails.
    bool (*read)(TQStreamRef stream, void *buffer, uindex_t count);
    bool (*get_available_for_write)(TQStreamRef stream, uindex_t &r_available);
    bool (*write)(TQStreamRef stream, const void *buffer, uindex_t count);
    bool (*skip)(TQStreamRef stream, uindex_t count);
    bool (*mark)(TQStreamRef stream, uindex_t read_limit);
    bool (*reset)(TQStreamRef stream);
    bool (*tell)(TQStreamRef stream, uint64_t &r_position);
    bool (*seek)(TQStreamRef stream, uint64_t position);
};

// The custom type info of streams, "kestrix.lang.Stream".
extern TQTypeInfoRef kTQStreamTypeInfo;
TQTypeInfoRef TQStreamTypeInfo();

// A stream of the kind whose operations are callbacks (a table that outlives
// the stream), with state_size zero-filled bytes of state for the kind.
[[nodiscard]] bool TQStreamCreate(const TQStreamCallbacks *callbacks, size_t state_size, TQStreamRef &r_stream);
const TQStreamCallbacks *TQStreamGetCallbacks(TQStreamRef stream);
// The kind's state block, aligned for any 8-byte field.
void *TQStreamGetState(TQStreamRef stream);

[[nodiscard]] bool TQStreamIsReadable(TQStreamRef stream);
[[nodiscard]] bool TQStreamIsWritable(TQStreamRef stream);
[[nodiscard]] bool TQStreamIsMarkable(TQStreamRef stream);
[[nodiscard]] bool TQStreamIsSeekable(TQStreamRef stream);

[[nodiscard]] bool TQStreamIsFinished(TQStreamRef stream, bool &r_finished);
[[nodiscard]] bool TQStreamGetAvailableForRead(TQStreamRef stream, uindex_t &r_available);
[[nodiscard]] bool TQStreamRead(TQStreamRef stream, void *buffer, uindex_t count);
[[nodiscard]] bool TQStreamGetAvailableForWrite(TQStreamRef stream, uindex_t &r_available);
[[nodiscard]] bool TQStreamWrite(TQStreamRef stream, const void *buffer, uindex_t count);
// Skips with the kind's skip, else by telling and seeking, else fails.
[[nodiscard]] bool TQStreamSkip(TQStreamRef stream, uindex_t count);
[[nodiscard]] bool TQStreamMark(TQStreamRef stream, uindex_t read_limit);
[[nodiscard]] bool TQStreamReset(TQStreamRef stream);
[[nodiscard]] bool TQStreamTell(TQStreamRef stream, uint64_t &r_position);
[[nodiscard]] bool TQStreamSeek(TQStreamRef stream, uint64_t position);

// Reads the caller's bytes in place: they are neither copied nor freed and
// must outlive the stream.
[[nodiscard]] bool TQMemoryInputStreamCreate(const void *bytes, uindex_t length, TQStreamRef &r_stream);
// Collects what is written in a heap buffer.
[[nodiscard]] bool TQMemoryOutputStreamCreate(TQStreamRef &r_stream);
// Hands the bytes written so far to the caller (free with TQMemoryDeallocate;
// null when nothing was written) and leaves the stream empty.
[[nodiscard]] bool TQMemoryOutputStreamFinish(TQStreamRef stream, void *&r_bytes, uindex_t &r_size);

// Typed reads and writes; multi-byte values are big-endian on the stream. A
// failed read leaves the variable as it was.
[[nodiscard]] bool TQStreamReadUInt8(TQStreamRef stream, uint8_t &r_value);
[[nodiscard]] bool TQStreamReadInt8(TQStreamRef stream, int8_t &r_value);
[[nodiscard]] bool TQStreamReadUInt16(TQStreamRef stream, uint16_t &r_value);
[[nodiscard]] bool TQStreamReadInt16(TQStreamRef stream, int16_t &r_value);
[[nodiscard]] bool TQStreamReadUInt32(TQStreamRef stream, uint32_t &r_value);
[[nodiscard]] bool TQStreamReadInt32(TQStreamRef stream, int32_t &r_value);
[[nodiscard]] bool TQStreamReadUInt64(TQStreamRef stream, uint64_t &r_value);
[[nodiscard]] bool TQStreamReadInt64(TQStreamRef stream, int64_t &r_value);
[[nodiscard]] bool TQStreamReadDouble(TQStreamRef stream, double &r_value);
[[nodiscard]] bool TQStreamWriteUInt8(TQStreamRef stream, uint8_t value);
[[nodiscard]] bool TQStreamWriteInt8(TQStreamRef stream, int8_t value);
[[nodiscard]] bool TQStreamWriteUInt16(TQStreamRef stream, uint16_t value);
[[nodiscard]] bool TQStreamWriteInt16(TQStreamRef stream, int16_t value);
[[nodiscard]] bool TQStreamWriteUInt32(TQStreamRef stream, uint32_t value);
[[nodiscard]] bool TQStreamWriteInt32(TQStreamRef stream, int32_t value);
[[nodiscard]] bool TQStreamWriteUInt64(TQStreamRef stream, uint64_t value);
[[nodiscard]] bool TQStreamWriteInt64(TQStreamRef stream, int64_t value);
[[nodiscard]] bool TQStreamWriteDouble(TQStreamRef stream, double value);

// Value reads of the tagged format; each result is a new reference. Counts
// come from outside bytes: one beyond what the stream has available fails
// before anything is allocated, and from a kind that cannot say the bytes are
// read in growing steps, so a false count fails at the end of the input.
// Boolean: one byte, non-zero is true.
[[nodiscard]] bool TQStreamReadBoolean(TQStreamRef stream, TQBooleanRef &r_boolean);
// Number: a tag byte, then a 32-bit integer (tag 0) or a double (any other).
[[nodiscard]] bool TQStreamReadNumber(TQStreamRef stream, TQNumberRef &r_number);
// String and name: a 32-bit byte count, then that many native characters.
[[nodiscard]] bool TQStreamReadString(TQStreamRef stream, TQStringRef &r_string);
[[nodiscard]] bool TQStreamReadName(TQStreamRef stream, TQNameRef &r_name);
// Set: a 32-bit limb count, then the limbs in the machine's own byte order.
[[nodiscard]] bool TQStreamReadSet(TQStreamRef stream, TQSetRef &r_set);
// Value: a tag byte (0 null, 1 true, 2 false, 3 integer, 4 string, 5 name,
// 6 set), then the value; an unknown tag fails without an error.
[[nodiscard]] bool TQStreamReadValue(TQStreamRef stream, TQValueRef &r_value);
// Array: a 32-bit entry count, then each entry as a name and a tagged value;
// keys are stored case-sensitively.
[[nodiscard]] bool TQStreamReadArray(TQStreamRef stream, TQArrayRef &r_array);
