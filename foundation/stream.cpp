// Byte streams over a kind's table of operations; memory streams; typed and
// tagged-value reads.

#include "foundation/stream.h"

#include <algorithm>
#include <cstring>

#include "foundation/array.h"
#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/set.h"
#include "foundation/string.h"
#include "foundation/typeinfo.h"
#include "foundation/value-private.h"

// Each stream call looks up the table of function pointers kept in the stream's body and forwards
// to the matching entry, returning false where that entry is null. Typed reads and writes pass one
// fixed-size value at a time through TQStreamRead and TQStreamWrite, and the tagged-value reads
// are built on those, so they work over whichever kind supplies a read entry. Two kinds live here,
// one walking over a caller's bytes and one appending to a growing heap buffer, each with its
// cursor in the state block behind the body. TQStreamInitialize must succeed before the first
// stream is created, because creation uses this type info.
TQTypeInfoRef kTQStreamTypeInfo = nullptr;

namespace
{

// The custom value's body: the callbacks, then the kind's state at the next
// 8-byte boundary (the body's own alignment is the value core's business).
struct TQStreamBody
{
    // Borrowed, not owned: destroying the stream calls through the table but leaves the table
    // itself alone.
    const TQStreamCallbacks *callbacks;
};

constexpr uintptr_t kStateAlignment = 8;
// The most that rounding an address up to a multiple of 8 can add; TQStreamCreate reserves this
// much so the aligned state still fits in the body.
constexpr size_t kStatePadding = kStateAlignment - 1;

inline TQStreamBody *BodyOf(TQStreamRef stream)
{
    return static_cast<TQStreamBody *>(TQValueGetCustomBody(stream));
}

// Expects a non-null table. The forwarding functions check just the entry they need, not the table
// pointer.
inline const TQStreamCallbacks &CallbacksOf(TQStreamRef stream)
{
    return *BodyOf(stream)->callbacks;
}

// ---------------------------------------------------------------------------
// Custom-value behaviour: streams are unique, so equality is identity.

void StreamValueDestroy(TQValueRef value)
{
    // Fetched as a pointer rather than through CallbacksOf, so that a stream whose table is null
    // can still be destroyed.
    TQStreamRef t_stream = static_cast<TQStreamRef>(value);
    const TQStreamCallbacks *t_callbacks = BodyOf(t_stream)->callbacks;
    if (t_callbacks != nullptr && t_callbacks->destroy != nullptr)
        t_callbacks->destroy(t_stream);
}

// Sharing stands in for copying, since a stream is unique. With release set, the caller's own
// reference becomes the result; otherwise the result is a new reference.
bool StreamValueCopy(TQValueRef value, bool release, TQValueRef &r_copy)
{
    r_copy = release ? value : TQValueRetain(value);
    return true;
}

bool StreamValueEqual(TQValueRef value, TQValueRef other)
{
    return value == other;
}

// Hashing the address agrees with StreamValueEqual: values that compare equal are the same pointer
// and so share a hash.
uint32_t StreamValueHash(TQValueRef value)
{
    return TQHashPointer(value);
}

// Streams have no description.
bool StreamValueDescribe(TQValueRef, TQStringRef &)
{
    return false;
}

// Entries are positional, so their order must match TQValueCustomCallbacks. The unique flag goes
// together with the identity comparison and the sharing copy.
const TQValueCustomCallbacks kStreamValueCallbacks = {
    kTQValueCustomFlagIsUnique,
    StreamValueDestroy,
    StreamValueCopy,
    StreamValueEqual,
    StreamValueHash,
    StreamValueDescribe,
    nullptr,
    nullptr,
};

// ---------------------------------------------------------------------------
// Memory input streams

struct MemoryInputState
{
    // The caller's memory, read in place; this kind's table has no destroy entry, so nothing here
    // frees it.
    const uint8_t *bytes;
    uint32_t length;
    // May lie beyond length after a seek; reads of one byte or more then fail until the position
    // is moved back.
    uint32_t position;
    // Starts at 0 with the zero-filled state, so a reset with no earlier mark returns to the first
    // byte.
    uint32_t mark;
};

// Casts without checking the kind, so it is only for streams made with kMemoryInputCallbacks.
// Changes made through the reference move the stream itself.
inline MemoryInputState &InputStateOf(TQStreamRef stream)
{
    return *static_cast<MemoryInputState *>(TQStreamGetState(stream));
}

// A position beyond the length leaves nothing to read.
inline uint32_t InputRemaining(const MemoryInputState &state)
{
    // The comparison comes first because the subtraction is unsigned: position 12 with length 10
    // would wrap to 4294967294 instead of giving 0.
    return state.position >= state.length ? 0 : state.length - state.position;
}

bool MemoryInputIsFinished(TQStreamRef stream, bool &r_finished)
{
    r_finished = InputRemaining(InputStateOf(stream)) == 0;
    return true;
}

// Exact, since the whole input is in memory. ReadClaimedBytes and MayHold rely on this figure to
// refuse an oversized count before allocating.
bool MemoryInputGetAvailableForRead(TQStreamRef stream, uindex_t &r_available)
{
    r_available = InputRemaining(InputStateOf(stream));
    return true;
}

bool MemoryInputRead(TQStreamRef stream, void *buffer, uindex_t count)
{
    MemoryInputState &t_state = InputStateOf(stream);
    // Checked before anything moves, so a read is all or nothing: with 3 bytes left, a read of 4
    // fails and the position stays put.
    if (InputRemaining(t_state) < count)
        return false;
    // memcpy must not be given a null pointer even for zero bytes, and an empty stream may have
    // been made over null.
    if (count != 0)
        std::memcpy(buffer, t_state.bytes + t_state.position, count);
    t_state.position += count;
    return true;
}

bool MemoryInputSkip(TQStreamRef stream, uindex_t count)
{
    MemoryInputState &t_state = InputStateOf(stream);
    // Stricter than MemoryInputSeek: skipping exactly to the end is allowed, skipping past it
    // fails. A non-zero count that passes leaves the position at or below length, so the addition
    // cannot overflow.
    if (InputRemaining(t_state) < count)
        return false;
    t_state.position += count;
    return true;
}

// The read limit is ignored: the bytes all stay in memory, so a mark does not expire. A new mark
// replaces the old one.
bool MemoryInputMark(TQStreamRef stream, uindex_t)
{
    MemoryInputState &t_state = InputStateOf(stream);
    t_state.mark = t_state.position;
    return true;
}

bool MemoryInputReset(TQStreamRef stream)
{
    MemoryInputState &t_state = InputStateOf(stream);
    // The mark itself is kept, so the stream can be reset to it again.
    t_state.position = t_state.mark;
    return true;
}

bool MemoryInputTell(TQStreamRef stream, uint64_t &r_position)
{
    r_position = InputStateOf(stream).position;
    return true;
}

bool MemoryInputSeek(TQStreamRef stream, uint64_t position)
{
    // The position is stored in 32 bits, so a larger one is refused rather than cut down;
    // 4294967297 would otherwise become 1. A position past the length is accepted.
    if ((position >> 32) != 0)
        return false;
    InputStateOf(stream).position = uint32_t(position);
    return true;
}

// The null entries are destroy, as the bytes are borrowed, and the two for writing, which makes
// TQStreamIsWritable false for this kind.
const TQStreamCallbacks kMemoryInputCallbacks = {
    nullptr,
    MemoryInputIsFinished,
    MemoryInputGetAvailableForRead,
    MemoryInputRead,
    nullptr,
    nullptr,
    MemoryInputSkip,
    MemoryInputMark,
    MemoryInputReset,
    MemoryInputTell,
    MemoryInputSeek,
};

// ---------------------------------------------------------------------------
// Memory output streams

constexpr uint32_t kOutputGrowthStep = 65536;

// An append-only buffer in which size never exceeds capacity. The zero-filled state is already a
// valid empty one: no buffer, size 0, capacity 0.
struct MemoryOutputState
{
    // Owned by the stream until TQMemoryOutputStreamFinish hands it over.
    uint8_t *buffer;
    uint32_t size;
    uint32_t capacity;
};

inline MemoryOutputState &OutputStateOf(TQStreamRef stream)
{
    return *static_cast<MemoryOutputState *>(TQStreamGetState(stream));
}

void MemoryOutputDestroy(TQStreamRef stream)
{
    // After a finish the field is null, so the block the caller took is not freed here as well.
    TQMemoryDeallocate(OutputStateOf(stream).buffer);
}

bool MemoryOutputIsFinished(TQStreamRef, bool &r_finished)
{
    r_finished = false;
    return true;
}

bool MemoryOutputGetAvailableForWrite(TQStreamRef, uindex_t &r_available)
{
    // A fixed figure, whatever the buffer holds; the real limits are memory and the capacity check
    // in MemoryOutputWrite.
    r_available = 0xFFFFFFFFu;
    return true;
}

bool MemoryOutputWrite(TQStreamRef stream, const void *buffer, uindex_t count)
{
    MemoryOutputState &t_state = OutputStateOf(stream);
    // The subtraction cannot wrap because size never exceeds capacity, whereas size + count could
    // overflow 32 bits.
    if (t_state.capacity - t_state.size < count)
    {
        // Whole 64 KiB steps that always leave room for the write.
        uint64_t t_capacity = (uint64_t(t_state.size) + count + kOutputGrowthStep) & ~uint64_t(kOutputGrowthStep - 1);
        // The sum is made in 64 bits so that this test can see an overflow. Size 65530 with count
        // 10 gives 131076, rounded down to 131072; size 0 with count 65536 also gives 131072,
        // which leaves a whole step spare.
        if (t_capacity > UINT32_MAX)
            return TQErrorThrowOutOfMemory();
        uint8_t *t_buffer;
        if (!TQMemoryReallocate(t_state.buffer, size_t(t_capacity), t_buffer))
            return false;
        // The state changes only once the reallocation has worked, so a failed write leaves the
        // recorded buffer, size and capacity as they were.
        t_state.buffer = t_buffer;
        t_state.capacity = uint32_t(t_capacity);
    }
    // A zero-length first write finds the buffer still null, which memcpy must not be given.
    if (count != 0)
        std::memcpy(t_state.buffer + t_state.size, buffer, count);
    t_state.size += count;
    return true;
}

// With no read, tell or seek entry, written bytes are got back through TQMemoryOutputStreamFinish.
const TQStreamCallbacks kMemoryOutputCallbacks = {
    MemoryOutputDestroy,
    MemoryOutputIsFinished,
    nullptr,
    nullptr,
    MemoryOutputGetAvailableForWrite,
    MemoryOutputWrite,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

// ---------------------------------------------------------------------------
// Byte order

template <typename T>
T FromBigEndian(const uint8_t *bytes)
{
    // Shifting makes the result independent of the machine's byte order. Bytes 01 02 read as 16
    // bits go 0, 0x01, 0x0102, which is 258. The cast trims the int that small types are promoted
    // to.
    T t_value = 0;
    for (size_t i = 0; i < sizeof(T); i++)
        t_value = T((t_value << 8) | bytes[i]);
    return t_value;
}

template <typename T>
void ToBigEndian(T value, uint8_t *r_bytes)
{
    // Fills from the last byte to the first: 258 as 16 bits puts 02 at index 1, then 01 at index
    // 0. The decrement sits in the test because i is unsigned, and a condition of i >= 0 would
    // never become false.
    for (size_t i = sizeof(T); i-- > 0;)
    {
        r_bytes[i] = uint8_t(value & 0xFF);
        value = T(value >> 8);
    }
}

// Reads through a temporary, so a failed read leaves the variable alone.
template <typename U>
bool ReadUnsigned(TQStreamRef stream, U &r_value)
{
    uint8_t t_bytes[sizeof(U)];
    if (!TQStreamRead(stream, t_bytes, sizeof(U)))
        return false;
    r_value = FromBigEndian<U>(t_bytes);
    return true;
}

// Reads the bits as unsigned, then reinterprets them as two's complement: bytes FF FE as 16 bits
// give 65534, which becomes -2.
template <typename U, typename S>
bool ReadSigned(TQStreamRef stream, S &r_value)
{
    U t_value;
    if (!ReadUnsigned(stream, t_value))
        return false;
    r_value = S(t_value);
    return true;
}

// The bytes go out in a single write call, so the kind sees the value as one piece.
template <typename U>
bool WriteUnsigned(TQStreamRef stream, U value)
{
    uint8_t t_bytes[sizeof(U)];
    ToBigEndian(value, t_bytes);
    return TQStreamWrite(stream, t_bytes, sizeof(U));
}

}  // namespace

// ---------------------------------------------------------------------------
// Streams

TQTypeInfoRef TQStreamTypeInfo()
{
    return kTQStreamTypeInfo;
}

bool TQStreamCreate(const TQStreamCallbacks *callbacks, size_t state_size, TQStreamRef &r_stream)
{
    // Subtracting from the limit avoids overflowing the very sum being tested, which is the body
    // size passed on below.
    if (state_size > UINT32_MAX - sizeof(TQStreamBody) - kStatePadding)
        return TQErrorThrowOutOfMemory();
    TQValueRef t_value;
    // The padding is reserved whether or not it turns out to be needed, as the body's address is
    // not known until the value exists.
    if (!TQValueCreateCustom(kTQStreamTypeInfo, sizeof(TQStreamBody) + kStatePadding + state_size, t_value))
        return false;
    TQStreamRef t_stream = static_cast<TQStreamRef>(t_value);
    // Set before the stream is handed out, since the forwarding functions follow this pointer
    // unchecked. The state is left zero-filled for the kind to fill in.
    BodyOf(t_stream)->callbacks = callbacks;
    r_stream = t_stream;
    return true;
}

const TQStreamCallbacks *TQStreamGetCallbacks(TQStreamRef stream)
{
    return BodyOf(stream)->callbacks;
}

void *TQStreamGetState(TQStreamRef stream)
{
    // Computed on each call, not stored. An 8-byte body at 0x1004 ends at 0x100C; adding 7 gives
    // 0x1013 and masking gives 0x1010. A body at 0x1008 ends at 0x1010, which is already aligned
    // and stays.
    uintptr_t t_state = reinterpret_cast<uintptr_t>(BodyOf(stream)) + sizeof(TQStreamBody);
    return reinterpret_cast<void *>((t_state + kStatePadding) & ~(kStateAlignment - 1));
}

bool TQStreamIsReadable(TQStreamRef stream)
{
    // Says that the kind can read, not that bytes are left; TQStreamIsFinished answers that.
    return CallbacksOf(stream).read != nullptr;
}

bool TQStreamIsWritable(TQStreamRef stream)
{
    return CallbacksOf(stream).write != nullptr;
}

bool TQStreamIsMarkable(TQStreamRef stream)
{
    // Looks at the mark entry alone, so a kind that supplies mark should supply reset as well.
    return CallbacksOf(stream).mark != nullptr;
}

bool TQStreamIsSeekable(TQStreamRef stream)
{
    return CallbacksOf(stream).seek != nullptr;
}

bool TQStreamIsFinished(TQStreamRef stream, bool &r_finished)
{
    const TQStreamCallbacks &t_callbacks = CallbacksOf(stream);
    // The output is meaningful only after a true result: with a null entry it is not written at
    // all.
    return t_callbacks.is_finished != nullptr && t_callbacks.is_finished(stream, r_finished);
}

bool TQStreamGetAvailableForRead(TQStreamRef stream, uindex_t &r_available)
{
    const TQStreamCallbacks &t_callbacks = CallbacksOf(stream);
    return t_callbacks.get_available_for_read != nullptr && t_callbacks.get_available_for_read(stream, r_available);
}

bool TQStreamRead(TQStreamRef stream, void *buffer, uindex_t count)
{
    const TQStreamCallbacks &t_callbacks = CallbacksOf(stream);
    // False covers both a kind that cannot read and a read that came up short; TQStreamIsReadable
    // tells the two apart.
    return t_callbacks.read != nullptr && t_callbacks.read(stream, buffer, count);
}

bool TQStreamGetAvailableForWrite(TQStreamRef stream, uindex_t &r_available)
{
    const TQStreamCallbacks &t_callbacks = CallbacksOf(stream);
    return t_callbacks.get_available_for_write != nullptr && t_callbacks.get_available_for_write(stream, r_available);
}

bool TQStreamWrite(TQStreamRef stream, const void *buffer, uindex_t count)
{
    const TQStreamCallbacks &t_callbacks = CallbacksOf(stream);
    return t_callbacks.write != nullptr && t_callbacks.write(stream, buffer, count);
}

bool TQStreamSkip(TQStreamRef stream, uindex_t count)
{
    const TQStreamCallbacks &t_callbacks = CallbacksOf(stream);
    // The kind's own skip has priority, and if it fails, seeking is not tried instead.
    if (t_callbacks.skip != nullptr)
        return t_callbacks.skip(stream, count);
    if (t_callbacks.seek == nullptr)
        return false;
    uint64_t t_position;
    if (!TQStreamTell(stream, t_position))
        return false;
    // Whether a target past the end is accepted is up to the kind's seek.
    return t_callbacks.seek(stream, t_position + count);
}

bool TQStreamMark(TQStreamRef stream, uindex_t read_limit)
{
    const TQStreamCallbacks &t_callbacks = CallbacksOf(stream);
    return t_callbacks.mark != nullptr && t_callbacks.mark(stream, read_limit);
}

bool TQStreamReset(TQStreamRef stream)
{
    const TQStreamCallbacks &t_callbacks = CallbacksOf(stream);
    return t_callbacks.reset != nullptr && t_callbacks.reset(stream);
}

bool TQStreamTell(TQStreamRef stream, uint64_t &r_position)
{
    const TQStreamCallbacks &t_callbacks = CallbacksOf(stream);
    return t_callbacks.tell != nullptr && t_callbacks.tell(stream, r_position);
}

bool TQStreamSeek(TQStreamRef stream, uint64_t position)
{
    const TQStreamCallbacks &t_callbacks = CallbacksOf(stream);
    return t_callbacks.seek != nullptr && t_callbacks.seek(stream, position);
}

// ---------------------------------------------------------------------------
// Memory streams

bool TQMemoryInputStreamCreate(const void *bytes, uindex_t length, TQStreamRef &r_stream)
{
    TQStreamRef t_stream;
    if (!TQStreamCreate(&kMemoryInputCallbacks, sizeof(MemoryInputState), t_stream))
        return false;
    // Position and mark are not set here; they rely on the zero-filled state to start at the first
    // byte.
    MemoryInputState &t_state = InputStateOf(t_stream);
    t_state.bytes = static_cast<const uint8_t *>(bytes);
    t_state.length = length;
    r_stream = t_stream;
    return true;
}

bool TQMemoryOutputStreamCreate(TQStreamRef &r_stream)
{
    return TQStreamCreate(&kMemoryOutputCallbacks, sizeof(MemoryOutputState), r_stream);
}

bool TQMemoryOutputStreamFinish(TQStreamRef stream, void *&r_bytes, uindex_t &r_size)
{
    // The table's address identifies the kind. This must come before OutputStateOf, which would
    // read another kind's state as if it were this one's.
    if (TQStreamGetCallbacks(stream) != &kMemoryOutputCallbacks)
        return false;
    MemoryOutputState &t_state = OutputStateOf(stream);
    uint8_t *t_bytes = t_state.buffer;
    // Trims the spare capacity so that the caller gets a block of exactly size bytes. On failure
    // t_state has not been touched, and the stream still holds its bytes.
    if (t_bytes != nullptr && t_state.size < t_state.capacity &&
        !TQMemoryReallocate(t_bytes, t_state.size, t_bytes))
        return false;
    r_bytes = t_bytes;
    r_size = t_state.size;
    // Gives up ownership; without this MemoryOutputDestroy would free the caller's block. The
    // stream stays usable, and the next write starts a new buffer.
    t_state = MemoryOutputState{nullptr, 0, 0};
    return true;
}

// The buffer's capacity, for tests of the growth steps.
uint32_t TQMemoryOutputStreamTestGetCapacity(TQStreamRef stream)
{
    // Does not check the kind, unlike TQMemoryOutputStreamFinish, so it must be given a memory
    // output stream.
    return OutputStateOf(stream).capacity;
}

// ---------------------------------------------------------------------------
// Typed reads and writes

bool TQStreamReadUInt8(TQStreamRef stream, uint8_t &r_value)
{
    return ReadUnsigned(stream, r_value);
}

bool TQStreamReadInt8(TQStreamRef stream, int8_t &r_value)
{
    // The unsigned type is named because it cannot be deduced; the signed one comes from r_value.
    return ReadSigned<uint8_t>(stream, r_value);
}

bool TQStreamReadUInt16(TQStreamRef stream, uint16_t &r_value)
{
    return ReadUnsigned(stream, r_value);
}

bool TQStreamReadInt16(TQStreamRef stream, int16_t &r_value)
{
    return ReadSigned<uint16_t>(stream, r_value);
}

bool TQStreamReadUInt32(TQStreamRef stream, uint32_t &r_value)
{
    return ReadUnsigned(stream, r_value);
}

bool TQStreamReadInt32(TQStreamRef stream, int32_t &r_value)
{
    return ReadSigned<uint32_t>(stream, r_value);
}

bool TQStreamReadUInt64(TQStreamRef stream, uint64_t &r_value)
{
    return ReadUnsigned(stream, r_value);
}

bool TQStreamReadInt64(TQStreamRef stream, int64_t &r_value)
{
    return ReadSigned<uint64_t>(stream, r_value);
}

bool TQStreamReadDouble(TQStreamRef stream, double &r_value)
{
    uint64_t t_bits;
    if (!ReadUnsigned(stream, t_bits))
        return false;
    // Copies the bit pattern instead of converting the number: 0x3FF0000000000000 becomes 1.0,
    // where a cast would give about 4.6e18.
    std::memcpy(&r_value, &t_bits, sizeof(r_value));
    return true;
}

bool TQStreamWriteUInt8(TQStreamRef stream, uint8_t value)
{
    return WriteUnsigned(stream, value);
}

bool TQStreamWriteInt8(TQStreamRef stream, int8_t value)
{
    // The cast wraps modulo 256, so -2 is sent as 0xFE and TQStreamReadInt8 turns it back into -2.
    return WriteUnsigned(stream, uint8_t(value));
}

bool TQStreamWriteUInt16(TQStreamRef stream, uint16_t value)
{
    return WriteUnsigned(stream, value);
}

bool TQStreamWriteInt16(TQStreamRef stream, int16_t value)
{
    return WriteUnsigned(stream, uint16_t(value));
}

bool TQStreamWriteUInt32(TQStreamRef stream, uint32_t value)
{
    return WriteUnsigned(stream, value);
}

bool TQStreamWriteInt32(TQStreamRef stream, int32_t value)
{
    return WriteUnsigned(stream, uint32_t(value));
}

bool TQStreamWriteUInt64(TQStreamRef stream, uint64_t value)
{
    return WriteUnsigned(stream, value);
}

bool TQStreamWriteInt64(TQStreamRef stream, int64_t value)
{
    return WriteUnsigned(stream, uint64_t(value));
}

bool TQStreamWriteDouble(TQStreamRef stream, double value)
{
    uint64_t t_bits;
    // The mirror of TQStreamReadDouble: the bits are sent unchanged, so no precision is lost on
    // the way.
    std::memcpy(&t_bits, &value, sizeof(t_bits));
    return WriteUnsigned(stream, t_bits);
}

// ---------------------------------------------------------------------------
// Value reads

namespace
{

// The first read of a count the stream cannot vouch for; every later read
// adds at most as much again as has already arrived.
constexpr uindex_t kUnvouchedStep = 65536;

// Whether the stream says it can still deliver count items of the given
// least size; a kind that cannot say lets every count through.
bool MayHold(TQStreamRef stream, uint64_t count, uint64_t item_size)
{
    uindex_t t_available;
    // When the kind cannot say, the first test ends the expression and t_available is not read.
    // The product is made in 64 bits, as 4294967295 items of 5 bytes do not fit in 32.
    return !TQStreamGetAvailableForRead(stream, t_available) || count * item_size <= t_available;
}

// Reads count bytes, a count taken from the input, into a new heap block (the
// caller frees it with TQMemoryDeallocate). A count beyond what the stream
// says it has fails before anything is allocated; where the kind cannot say,
// the block grows only as the bytes arrive, so a false count ends at the end
// of the input, not in a huge allocation.
bool ReadClaimedBytes(TQStreamRef stream, uindex_t count, uint8_t *&r_bytes)
{
    uindex_t t_available;
    bool t_vouched = TQStreamGetAvailableForRead(stream, t_available);
    if (t_vouched && count > t_available)
        return false;

    uint8_t *t_bytes = nullptr;
    uindex_t t_have = 0;
    // Callers deal with a zero count themselves, so the first block is never empty. A vouched
    // count is read in one piece; an unvouched 200000 goes through capacities 65536, 131072 and
    // 200000.
    uindex_t t_capacity = t_vouched || count < kUnvouchedStep ? count : kUnvouchedStep;
    for (;;)
    {
        uint8_t *t_grown;
        // The result goes to a separate variable, so the old block can still be freed if the
        // reallocation fails.
        if (!TQMemoryReallocate(t_bytes, t_capacity, t_grown))
        {
            TQMemoryDeallocate(t_bytes);
            return false;
        }
        t_bytes = t_grown;
        // Reads just the newly added tail; the bytes before t_have have already arrived.
        if (!TQStreamRead(stream, t_bytes + t_have, t_capacity - t_have))
        {
            TQMemoryDeallocate(t_bytes);
            return false;
        }
        t_have = t_capacity;
        if (t_have == count)
            break;
        // Doubles what has arrived, capped by what is left, so the sum cannot pass count or
        // overflow.
        t_capacity = t_have + std::min(count - t_have, t_have);
    }
    r_bytes = t_bytes;
    return true;
}

}  // namespace

bool TQStreamReadBoolean(TQStreamRef stream, TQBooleanRef &r_boolean)
{
    uint8_t t_byte;
    if (!TQStreamReadUInt8(stream, t_byte))
        return false;
    // Here 2 is true, unlike in TQStreamReadValue, where the tag 2 stands for false.
    return TQBooleanCreateWithBool(t_byte != 0, r_boolean);
}

bool TQStreamReadNumber(TQStreamRef stream, TQNumberRef &r_number)
{
    uint8_t t_tag;
    if (!TQStreamReadUInt8(stream, t_tag))
        return false;
    // From here on a failure leaves the tag consumed; nothing rewinds the stream. The same holds
    // for the other value reads.
    if (t_tag == 0)
    {
        int32_t t_integer;
        return TQStreamReadInt32(stream, t_integer) && TQNumberCreateWithInteger(t_integer, r_number);
    }
    double t_real;
    return TQStreamReadDouble(stream, t_real) && TQNumberCreateWithReal(t_real, r_number);
}

bool TQStreamReadString(TQStreamRef stream, TQStringRef &r_string)
{
    uint32_t t_count;
    if (!TQStreamReadUInt32(stream, t_count))
        return false;
    // Handled apart so that ReadClaimedBytes is not asked for zero bytes. The shared empty string
    // is retained, so the caller releases it like any other result.
    if (t_count == 0)
    {
        r_string = TQValueRetain(kTQEmptyString);
        return true;
    }
    uint8_t *t_chars;
    if (!ReadClaimedBytes(stream, t_count, t_chars))
        return false;
    // On success the string takes over the block; on failure it still belongs to this function and
    // is freed here.
    if (!TQStringCreateWithNativeCharsAndRelease(t_chars, t_count, r_string))
    {
        TQMemoryDeallocate(t_chars);
        return false;
    }
    return true;
}

bool TQStreamReadName(TQStreamRef stream, TQNameRef &r_name)
{
    TQStringRef t_string;
    if (!TQStreamReadString(stream, t_string))
        return false;
    // The name takes over the string reference only when creation works, hence the release on
    // failure.
    if (!TQNameCreateAndRelease(t_string, r_name))
    {
        TQValueRelease(t_string);
        return false;
    }
    return true;
}

bool TQStreamReadSet(TQStreamRef stream, TQSetRef &r_set)
{
    uint32_t t_count;
    if (!TQStreamReadUInt32(stream, t_count))
        return false;
    if (t_count == 0)
    {
        r_set = TQValueRetain(kTQEmptySet);
        return true;
    }
    // The limbs are stored as they lie in memory, not byte-swapped.
    uint64_t t_size = uint64_t(t_count) * sizeof(uint32_t);
    uint8_t *t_bytes;
    // Tested in 64 bits before the narrowing cast: 1073741823 limbs make 4294967292 bytes and
    // pass, while one more makes 4294967296, which would be cut to 0.
    if (t_size > UINT32_MAX || !ReadClaimedBytes(stream, uindex_t(t_size), t_bytes))
        return false;
    // Heap blocks are aligned for any limb.
    uint32_t *t_limbs = reinterpret_cast<uint32_t *>(t_bytes);
    if (!TQSetCreateWithLimbsAndRelease(t_limbs, t_count, r_set))
    {
        TQMemoryDeallocate(t_limbs);
        return false;
    }
    return true;
}

// Reads a value of one kind through that kind's read.
template <typename Ref>
static bool ReadAsValue(TQStreamRef stream, bool (*read)(TQStreamRef, Ref &), TQValueRef &r_value)
{
    // A local of the exact type is needed because a TQValueRef cannot bind to the Ref & parameter.
    // It also leaves r_value alone on failure.
    Ref t_value;
    if (!read(stream, t_value))
        return false;
    r_value = t_value;
    return true;
}

bool TQStreamReadValue(TQStreamRef stream, TQValueRef &r_value)
{
    uint8_t t_tag;
    if (!TQStreamReadUInt8(stream, t_tag))
        return false;
    // None of the tags leads to an array, so values do not nest and this read does not recurse.
    switch (t_tag)
    {
    case 0:
        r_value = TQValueRetain(kTQNull);
        return true;
    case 1:
    case 2:
        r_value = TQValueRetain(t_tag == 1 ? kTQTrue : kTQFalse);
        return true;
    case 3:
    {
        // The integer follows the tag directly. TQStreamReadNumber cannot be used here, as it
        // would take the integer's first byte for a tag of its own.
        int32_t t_integer;
        TQNumberRef t_number;
        if (!TQStreamReadInt32(stream, t_integer) || !TQNumberCreateWithInteger(t_integer, t_number))
            return false;
        r_value = t_number;
        return true;
    }
    case 4:
        return ReadAsValue(stream, TQStreamReadString, r_value);
    case 5:
        return ReadAsValue(stream, TQStreamReadName, r_value);
    case 6:
        return ReadAsValue(stream, TQStreamReadSet, r_value);
    default:
        return false;
    }
}

bool TQStreamReadArray(TQStreamRef stream, TQArrayRef &r_array)
{
    uint32_t t_count;
    if (!TQStreamReadUInt32(stream, t_count))
        return false;
    if (t_count == 0)
    {
        r_array = TQValueRetain(kTQEmptyArray);
        return true;
    }
    // An entry is at least a name's count and a tag.
    if (!MayHold(stream, t_count, 5))
        return false;
    // The 5 above is 4 bytes for an empty name's count plus 1 for a tag such as null's, so 1000
    // entries need at least 5000 bytes. It rules out only hopeless counts; longer entries can
    // still run out midway.
    TQArrayRef t_array;
    if (!TQArrayCreateMutable(t_array))
        return false;
    // Entries go into a private array, so a failure at any of them releases the partial result and
    // r_array stays untouched.
    for (uint32_t i = 0; i < t_count; i++)
    {
        TQNameRef t_key;
        if (!TQStreamReadName(stream, t_key))
        {
            TQValueRelease(t_array);
            return false;
        }
        TQValueRef t_value;
        bool t_stored = TQStreamReadValue(stream, t_value);
        if (t_stored)
        {
            // The outcome is kept in a flag rather than returned at once, so that the value and
            // key are released whether or not the store worked.
            t_stored = TQArrayStoreValue(t_array, true, t_key, t_value);
            TQValueRelease(t_value);
        }
        // Released on each path, whereas t_value is released only in the branch above because it
        // is unset when its read fails.
        TQValueRelease(t_key);
        if (!t_stored)
        {
            TQValueRelease(t_array);
            return false;
        }
    }
    // As with names and strings, the array passes to the callee only on success.
    if (!TQArrayCopyAndRelease(t_array, r_array))
    {
        TQValueRelease(t_array);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Start-up and shut-down

bool TQStreamInitialize()
{
    TQNameRef t_name;
    static const char kName[] = "kestrix.lang.Stream";
    // sizeof counts the terminating zero, which is not part of the name, so one is taken off.
    if (!TQNameCreateWithNativeChars(reinterpret_cast<const char_t *>(kName), uindex_t(sizeof(kName) - 1), t_name))
        return false;
    bool t_success = TQNamedCustomTypeInfoCreate(t_name, kTQNullTypeInfo, &kStreamValueCallbacks, kTQStreamTypeInfo);
    // The local reference is dropped on both outcomes; t_success carries the result past it.
    TQValueRelease(t_name);
    return t_success;
}

void TQStreamFinalize()
{
    TQValueRelease(kTQStreamTypeInfo);
    // Cleared so that no released type info is left behind in the variable.
    kTQStreamTypeInfo = nullptr;
}
