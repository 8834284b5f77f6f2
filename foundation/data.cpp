// Data: byte strings. Immutable values own a buffer of exactly their length;
// a mutable value shares an immutable value's bytes (indirect) until it
// changes, and then owns a buffer that grows in 64-byte steps.

#include "foundation/data.h"

#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/string-encoding.h"
#include "foundation/string-private.h"
#include "foundation/value-private.h"

#include <cstring>

namespace
{

// Three states come from the two flags: neither set is immutable, mutable alone owns its bytes,
// and both together share a target's bytes. An immutable value never has kFlagIndirect, so a
// target is always direct and Contents needs just one step.
constexpr uint32_t kFlagMutable = 0x1;
constexpr uint32_t kFlagIndirect = 0x2;

// length and target occupy the same storage, so length means something only while kFlagIndirect is
// clear. Readers therefore go through Contents, and changes call Resolve before they look at
// length.
struct TQDataRecord : TQDataObj
{
    union
    {
        uindex_t length;
        TQDataRecord *target;  // indirect values
    };
    // The allocated size, or 0 when none is recorded; a value with 0 is reallocated as soon as it
    // has to grow.
    uindex_t capacity;
    uint8_t *bytes;
};

// One shared immutable value per byte value, handed out by one-byte range
// copies; each is made on its first such copy.
TQDataRef s_single_bytes[256] = {};

inline TQDataRecord *RecordOf(TQDataRef data)
{
    return static_cast<TQDataRecord *>(data);
}

inline bool IsIndirect(const TQDataRecord *data)
{
    return (data->flags & kFlagIndirect) != 0;
}

// The record that holds the bytes.
inline TQDataRecord *Contents(TQDataRef data)
{
    TQDataRecord *t_data = RecordOf(data);
    return IsIndirect(t_data) ? t_data->target : t_data;
}

// Turns any start and count into a range with r_start <= r_end <= length. For length 10, start 4
// and count 0xFFFFFFFF the sum would wrap, so the end is first set to 0xFFFFFFFF and then cut to
// 10. A start of 12 gives the empty range 10 to 10.
inline void Clamp(uindex_t length, uindex_t start, uindex_t count, uindex_t &r_start, uindex_t &r_end)
{
    r_start = start < length ? start : length;
    uindex_t t_end = count < 0xFFFFFFFFu - start ? start + count : 0xFFFFFFFFu;
    r_end = t_end < length ? t_end : length;
}

// Takes over the buffer without copying it. On failure the buffer still belongs to the caller, who
// has to free it or keep it.
bool CreateImmutable(uint8_t *bytes, uindex_t length, TQDataRecord *&r_data)
{
    if (!TQValueAllocate(kTQValueTypeCodeData, r_data))
        return false;
    r_data->length = length;
    r_data->bytes = bytes;
    return true;
}

// A new immutable value holding a copy of the bytes; no bytes give the empty
// constant.
bool CreateCopy(const uint8_t *bytes, uindex_t count, TQDataRef &r_data)
{
    return TQDataCreateWithBytes(bytes, count, r_data);
}

// Trims the buffer of a mutable direct value to its length; a length of 0
// frees it.
bool ShrinkToLength(TQDataRecord *data)
{
    if (data->length == 0)
    {
        TQMemoryDeallocate(data->bytes);
        data->bytes = nullptr;
    }
    else if (data->capacity != data->length)
    {
        // A capacity of 0 comes this way too: TQDataRemove can shorten a value without touching
        // its buffer, so the buffer may be longer than the length.
        uint8_t *t_bytes;
        if (!TQMemoryReallocate(data->bytes, data->length, t_bytes))
            return false;
        data->bytes = t_bytes;
    }
    data->capacity = 0;
    return true;
}

// Hands the bytes of a mutable direct value to an immutable value (the empty
// constant when there are none) and makes the source indirect to it; the
// source holds the only new reference, lent through r_immutable.
bool Split(TQDataRecord *data, TQDataRecord *&r_immutable)
{
    if (!ShrinkToLength(data))
        return false;
    TQDataRecord *t_immutable;
    if (data->length == 0)
        t_immutable = TQValueRetain(RecordOf(kTQEmptyData));
    else if (!CreateImmutable(data->bytes, data->length, t_immutable))
        return false;
    // Reached only once the immutable value exists. If creating it fails, data keeps its bytes and
    // remains a valid direct value.
    data->bytes = nullptr;
    // Overwrites length, which shares this storage, so it has to come after the last use of
    // data->length.
    data->target = t_immutable;
    data->flags |= kFlagIndirect;
    r_immutable = t_immutable;
    return true;
}

// The target must be immutable and direct. Only a record is allocated here; the bytes are shared
// until Resolve has to give the new value its own.
bool CreateIndirectTo(TQDataRecord *target, TQDataRef &r_copy)
{
    TQDataRecord *t_data;
    if (!TQValueAllocate(kTQValueTypeCodeData, t_data))
        return false;
    t_data->target = TQValueRetain(target);
    t_data->flags |= kFlagMutable | kFlagIndirect;
    r_copy = t_data;
    return true;
}

// First step of every change: own the bytes.
bool Resolve(TQDataRecord *data)
{
    if (!IsIndirect(data))
        return true;
    // Held in a local because setting data->length below overwrites data->target.
    TQDataRecord *t_target = data->target;
    // Nobody else holds the target, so its buffer can be taken instead of copied. Interned values
    // are left intact even at a count of 1. The empty constant and the cached single bytes are
    // held by this file as well, which puts their count at 2 or more here.
    if (TQValueGetRetainCount(t_target) == 1 && (t_target->flags & kTQValueFlagIsInterned) == 0)
    {
        data->bytes = t_target->bytes;
        data->length = t_target->length;
        data->capacity = t_target->capacity;
        // Cleared so that the release at the end does not free the buffer that data now owns.
        t_target->bytes = nullptr;
        t_target->length = 0;
    }
    else
    {
        // Copied before data is touched: when memory runs out, data is still indirect and still
        // readable.
        void *t_bytes;
        if (!TQMemoryAllocateCopy(t_target->bytes, t_target->length, t_bytes))
            return false;
        data->bytes = static_cast<uint8_t *>(t_bytes);
        data->length = t_target->length;
        data->capacity = t_target->length;
    }
    data->flags &= ~kFlagIndirect;
    TQValueRelease(t_target);
    return true;
}

// Makes sure a direct value can hold length bytes: reallocates to the 64-byte
// step when the capacity is 0 or too small.
bool Reserve(TQDataRecord *data, uint64_t length)
{
    if (data->capacity != 0 && length <= data->capacity)
        return true;
    // Rounds up to a multiple of 64: 64 stays 64 and 65 becomes 128. A length above 0xFFFFFFC0
    // rounds to 0x100000000 and is refused, although the length itself would fit a uindex_t.
    uint64_t t_size = (length + 63) & ~uint64_t(63);
    if (t_size > 0xFFFFFFFFu)
        return TQErrorThrowOutOfMemory();
    uint8_t *t_bytes;
    if (!TQMemoryReallocate(data->bytes, size_t(t_size), t_bytes))
        return false;
    data->bytes = t_bytes;
    data->capacity = uindex_t(t_size);
    return true;
}

// Replaces [start, end) of a direct value by count bytes, or by count copies
// of one byte when bytes is null.
bool ReplaceRange(TQDataRecord *data, uindex_t start, uindex_t end, const uint8_t *bytes, uindex_t count, uint8_t fill)
{
    uindex_t t_old = data->length;
    // Needs start <= end <= length, which Clamp provides. Worked out in 64 bits so that too long a
    // result is noticed instead of wrapping. Length 10 with the range 2 to 5 replaced by 4 bytes
    // gives 10 - 3 + 4 = 11.
    uint64_t t_new = uint64_t(t_old) - (end - start) + count;
    if (t_new > 0xFFFFFFFFu)
        return TQErrorThrowOutOfMemory();

    // Bytes taken from the value's own buffer would not survive the move.
    uint8_t *t_kept = nullptr;
    uintptr_t t_from = reinterpret_cast<uintptr_t>(bytes);
    uintptr_t t_base = reinterpret_cast<uintptr_t>(data->bytes);
    if (bytes != nullptr && count != 0 && data->bytes != nullptr && t_from >= t_base && t_from < t_base + t_old)
    {
        void *t_copy;
        if (!TQMemoryAllocateCopy(bytes, count, t_copy))
            return false;
        t_kept = static_cast<uint8_t *>(t_copy);
        bytes = t_kept;
    }

    // A capacity of 0 means the buffer is exactly the length.
    bool t_grows = data->capacity == 0 ? t_new > t_old : t_new > data->capacity;
    if (t_grows && !Reserve(data, t_new))
    {
        TQMemoryDeallocate(t_kept);
        return false;
    }

    // The tail moves before the new bytes go in, which could otherwise overwrite it. In the
    // example of length 10, range 2 to 5 and 4 bytes, the 5 tail bytes move from offset 5 to
    // offset 6.
    if (end != t_old)
        memmove(data->bytes + start + count, data->bytes + end, t_old - end);
    if (count != 0)
    {
        if (bytes != nullptr)
            memcpy(data->bytes + start, bytes, count);
        else
            memset(data->bytes + start, fill, count);
    }
    // A shorter result keeps its buffer and capacity, so growing again up to that capacity needs
    // no allocation.
    data->length = uindex_t(t_new);
    TQMemoryDeallocate(t_kept);
    return true;
}

// Replaces the clamped range of data by the bytes of other; a value written
// into itself is read from a copy taken first.
bool ReplaceWithData(TQDataRef data, uindex_t start, uindex_t count, TQDataRef other)
{
    TQDataRecord *t_data = RecordOf(data);
    // Comes before anything reads t_data->length, which is no length while the value is indirect.
    if (!Resolve(t_data))
        return false;

    TQDataRef t_copy = nullptr;
    if (other == data)
    {
        if (!CreateCopy(t_data->bytes, t_data->length, t_copy))
            return false;
        other = t_copy;
    }
    // Looked up only now, because other may have just been replaced by the copy.
    const TQDataRecord *t_other = Contents(other);
    uindex_t t_start, t_end;
    Clamp(t_data->length, start, count, t_start, t_end);
    bool t_success = ReplaceRange(t_data, t_start, t_end, t_other->bytes, t_other->length, 0);
    TQValueRelease(t_copy);
    return t_success;
}

// Resolve runs even when there turns out to be nothing to replace, so after success data always
// owns its bytes.
bool ReplaceWithBytes(TQDataRef data, uindex_t start, uindex_t count, const uint8_t *bytes, uindex_t byte_count)
{
    TQDataRecord *t_data = RecordOf(data);
    if (!Resolve(t_data))
        return false;
    uindex_t t_start, t_end;
    Clamp(t_data->length, start, count, t_start, t_end);
    if (byte_count == 0 && t_start == t_end)
        return true;
    return ReplaceRange(t_data, t_start, t_end, bytes, byte_count, 0);
}

// Inserting is replacing an empty range. An offset past the end means the end, which is why the
// append functions pass 0xFFFFFFFF.
bool InsertBytesAt(TQDataRef data, uindex_t offset, const uint8_t *bytes, uindex_t count)
{
    TQDataRecord *t_data = RecordOf(data);
    if (!Resolve(t_data))
        return false;
    if (count == 0)
        return true;
    if (offset > t_data->length)
        offset = t_data->length;
    return ReplaceRange(t_data, offset, offset, bytes, count, 0);
}

bool InsertDataAt(TQDataRef data, uindex_t offset, TQDataRef other)
{
    // Resolved here as well as in ReplaceWithData, because the offset is compared with a length
    // that must be valid first. The second call finds a direct value and returns at once.
    TQDataRecord *t_data = RecordOf(data);
    if (!Resolve(t_data))
        return false;
    if (offset > t_data->length)
        offset = t_data->length;
    return ReplaceWithData(data, offset, 0, other);
}

// The caller must have checked that part is not empty and that part->length bytes are readable
// from bytes on.
bool Matches(const uint8_t *bytes, const TQDataRecord *part)
{
    return memcmp(bytes, part->bytes, part->length) == 0;
}

}  // namespace

// The one shared empty value. TQDataInitialize has to set it before other calls are made, since
// Split retains it whenever a mutable value without bytes is copied.
TQDataRef kTQEmptyData = nullptr;

// ---- Creation ----

bool TQDataCreateWithBytes(const uint8_t *bytes, uindex_t count, TQDataRef &r_data)
{
    // The test for null lets TQDataInitialize through to build the constant itself; after that,
    // empty requests share it. Null bytes count as empty whatever count says.
    if ((count == 0 || bytes == nullptr) && kTQEmptyData != nullptr)
    {
        r_data = TQValueRetain(kTQEmptyData);
        return true;
    }
    uint8_t *t_bytes = nullptr;
    if (count != 0 && bytes != nullptr)
    {
        void *t_block;
        if (!TQMemoryAllocateCopy(bytes, count, t_block))
            return false;
        t_bytes = static_cast<uint8_t *>(t_block);
    }
    else
        count = 0;
    TQDataRecord *t_data;
    if (!CreateImmutable(t_bytes, count, t_data))
    {
        TQMemoryDeallocate(t_bytes);
        return false;
    }
    r_data = t_data;
    return true;
}

// Adopts the buffer instead of copying it. On failure the buffer stays with the caller. Null bytes
// give a new value of length 0 rather than another reference to the empty constant.
bool TQDataCreateWithBytesAndRelease(uint8_t *bytes, uindex_t count, TQDataRef &r_data)
{
    TQDataRecord *t_data;
    if (!CreateImmutable(bytes, bytes != nullptr ? count : 0, t_data))
        return false;
    r_data = t_data;
    return true;
}

bool TQDataCreateWithData(TQDataRef &r_data, TQDataRef first, TQDataRef second)
{
    const TQDataRecord *t_first = Contents(first);
    const TQDataRecord *t_second = Contents(second);
    // Added in 64 bits, since two uindex_t lengths can exceed the range: 0xFFFFFFFF + 1 would wrap
    // to 0.
    uint64_t t_length = uint64_t(t_first->length) + t_second->length;
    if (t_length > 0xFFFFFFFFu)
        return TQErrorThrowOutOfMemory();
    if (t_length == 0)
        return TQDataCreateWithBytes(nullptr, 0, r_data);

    uint8_t *t_bytes;
    if (!TQMemoryAllocate(size_t(t_length), t_bytes))
        return false;
    // An empty side may have null bytes, which memcpy must not be given even for a size of 0.
    if (t_first->length != 0)
        memcpy(t_bytes, t_first->bytes, t_first->length);
    if (t_second->length != 0)
        memcpy(t_bytes + t_first->length, t_second->bytes, t_second->length);
    TQDataRecord *t_data;
    if (!CreateImmutable(t_bytes, uindex_t(t_length), t_data))
    {
        TQMemoryDeallocate(t_bytes);
        return false;
    }
    r_data = t_data;
    return true;
}

bool TQDataConvertStringToData(TQStringRef string, TQDataRef &r_data)
{
    TQStringRef t_native;
    if (!TQStringNativeCopy(string, t_native))
        return false;

    TQStringRecord *t_record = TQStringRecordDirect(t_native);
    bool t_success;
    // The characters may be taken only from a direct, immutable, unshared and not interned record
    // whose characters are not inline. In any other case they are copied and the string keeps its
    // own.
    if (t_record == TQStringRecordOf(t_native) && !TQStringIsMutable(t_native) && t_record->length != 0 &&
        TQValueGetRetainCount(t_native) == 1 && (t_record->flags & kTQValueFlagIsInterned) == 0 &&
        !TQStringRecordIsInline(t_record))
    {
        // Held only here: its characters become the bytes.
        t_success = TQDataCreateWithBytesAndRelease(t_record->native_chars, t_record->length, r_data);
        if (t_success)
        {
            // The data value owns the buffer now, so the string must let go of it before it is
            // released below.
            t_record->native_chars = nullptr;
            t_record->length = 0;
        }
    }
    else
        t_success = TQDataCreateWithBytes(t_record->native_chars, t_record->length, r_data);

    TQValueRelease(t_native);
    return t_success;
}

// The value starts with a length of count, not merely with room for it: a count of 100 gives
// length 100 and capacity 128. A count of 0 allocates no buffer.
bool TQDataCreateMutable(uindex_t count, TQDataRef &r_data)
{
    TQDataRecord *t_data;
    if (!TQValueAllocate(kTQValueTypeCodeData, t_data))
        return false;
    t_data->flags |= kFlagMutable;
    if (count != 0 && !Reserve(t_data, count))
    {
        TQValueRelease(t_data);
        return false;
    }
    t_data->length = count;
    r_data = t_data;
    return true;
}

// ---- Copies ----

bool TQDataCopy(TQDataRef data, TQDataRef &r_copy)
{
    TQDataRecord *t_data = RecordOf(data);
    if ((t_data->flags & kFlagMutable) == 0)
    {
        r_copy = TQValueRetain(data);
        return true;
    }
    // The target is already the immutable value wanted, so another reference to it is enough.
    if (IsIndirect(t_data))
    {
        r_copy = TQValueRetain(t_data->target);
        return true;
    }
    // No bytes are duplicated here. The buffer moves to a new immutable value that both sides
    // share, and the source copies it at its next change if the copy is still held then.
    TQDataRecord *t_immutable;
    if (!Split(t_data, t_immutable))
        return false;
    r_copy = TQValueRetain(t_immutable);
    return true;
}

// Takes over the caller's reference to data on success. On failure data still belongs to the
// caller.
bool TQDataCopyAndRelease(TQDataRef data, TQDataRef &r_copy)
{
    TQDataRecord *t_data = RecordOf(data);
    if ((t_data->flags & kFlagMutable) == 0)
    {
        r_copy = data;
        return true;
    }
    if (IsIndirect(t_data))
    {
        r_copy = TQValueRetain(t_data->target);
        TQValueRelease(data);
        return true;
    }
    // With no other holder the same record can become the immutable result: the spare room is
    // trimmed and the mutable flag cleared, without a new value.
    if (TQValueGetRetainCount(data) == 1)
    {
        if (!ShrinkToLength(t_data))
            return false;
        t_data->flags &= ~kFlagMutable;
        r_copy = data;
        return true;
    }
    // Others still hold data and expect it to stay mutable, so it is split and only this one
    // reference is given up.
    TQDataRecord *t_immutable;
    if (!Split(t_data, t_immutable))
        return false;
    r_copy = TQValueRetain(t_immutable);
    TQValueRelease(data);
    return true;
}

// The new value always starts out indirect. If creating it fails after the split, data is indirect
// by then but has the same contents as before.
bool TQDataMutableCopy(TQDataRef data, TQDataRef &r_copy)
{
    TQDataRecord *t_data = RecordOf(data);
    if ((t_data->flags & kFlagMutable) == 0)
        return CreateIndirectTo(t_data, r_copy);
    if (IsIndirect(t_data))
        return CreateIndirectTo(t_data->target, r_copy);
    TQDataRecord *t_immutable;
    if (!Split(t_data, t_immutable))
        return false;
    return CreateIndirectTo(t_immutable, r_copy);
}

bool TQDataMutableCopyAndRelease(TQDataRef data, TQDataRef &r_copy)
{
    TQDataRecord *t_data = RecordOf(data);
    // The only holder gets the same record back as mutable, whether it was immutable, mutable or
    // indirect. An interned value must not change, so it takes the copying path.
    if (TQValueGetRetainCount(data) == 1 && (t_data->flags & kTQValueFlagIsInterned) == 0)
    {
        // An immutable buffer is exactly the length, which capacity 0 says.
        t_data->flags |= kFlagMutable;
        r_copy = data;
        return true;
    }
    if (!TQDataMutableCopy(data, r_copy))
        return false;
    TQValueRelease(data);
    return true;
}

bool TQDataCopyRange(TQDataRef data, uindex_t start, uindex_t count, TQDataRef &r_copy)
{
    const TQDataRecord *t_data = Contents(data);
    uindex_t t_start, t_end;
    Clamp(t_data->length, start, count, t_start, t_end);
    // Ranges that clamp to nothing, such as a start past the end, succeed with the empty constant.
    if (t_start == t_end)
        return CreateCopy(nullptr, 0, r_copy);
    if (t_end - t_start == 1)
    {
        // A reference to the slot, so the first copy of a byte value fills the cache. The cache
        // keeps that reference until TQDataFinalize and each caller gets one more. A failed
        // creation leaves the slot null, and a later call tries again.
        TQDataRef &t_single = s_single_bytes[t_data->bytes[t_start]];
        if (t_single == nullptr && !CreateCopy(t_data->bytes + t_start, 1, t_single))
            return false;
        r_copy = TQValueRetain(t_single);
        return true;
    }
    return CreateCopy(t_data->bytes + t_start, t_end - t_start, r_copy);
}

// data is released only after the copy has succeeded; on failure the caller still holds it.
bool TQDataCopyRangeAndRelease(TQDataRef data, uindex_t start, uindex_t count, TQDataRef &r_copy)
{
    if (!TQDataCopyRange(data, start, count, r_copy))
        return false;
    TQValueRelease(data);
    return true;
}

// ---- Access ----

bool TQDataIsMutable(TQDataRef data)
{
    return (RecordOf(data)->flags & kFlagMutable) != 0;
}

uindex_t TQDataGetLength(TQDataRef data)
{
    return Contents(data)->length;
}

bool TQDataIsEmpty(TQDataRef data)
{
    return TQDataGetLength(data) == 0;
}

// The pointer is lent and may be null for an empty value. For an indirect value it points into the
// shared target. A later change can move or replace the buffer, so fetch the pointer again after
// one.
uint8_t *TQDataGetBytePtr(TQDataRef data)
{
    return Contents(data)->bytes;
}

// There is no range check: index must be below the length.
uint8_t TQDataGetByteAtIndex(TQDataRef data, uindex_t index)
{
    return Contents(data)->bytes[index];
}

// ---- Changes ----

bool TQDataAppendBytes(TQDataRef data, const uint8_t *bytes, uindex_t count)
{
    return InsertBytesAt(data, 0xFFFFFFFFu, bytes, count);
}

bool TQDataAppend(TQDataRef data, TQDataRef other)
{
    return InsertDataAt(data, 0xFFFFFFFFu, other);
}

bool TQDataAppendByte(TQDataRef data, uint8_t byte)
{
    return InsertBytesAt(data, 0xFFFFFFFFu, &byte, 1);
}

bool TQDataPrependBytes(TQDataRef data, const uint8_t *bytes, uindex_t count)
{
    return InsertBytesAt(data, 0, bytes, count);
}

bool TQDataPrepend(TQDataRef data, TQDataRef other)
{
    return InsertDataAt(data, 0, other);
}

bool TQDataPrependByte(TQDataRef data, uint8_t byte)
{
    return InsertBytesAt(data, 0, &byte, 1);
}

bool TQDataInsertBytes(TQDataRef data, uindex_t offset, const uint8_t *bytes, uindex_t count)
{
    return InsertBytesAt(data, offset, bytes, count);
}

bool TQDataInsert(TQDataRef data, uindex_t offset, TQDataRef other)
{
    return InsertDataAt(data, offset, other);
}

bool TQDataRemove(TQDataRef data, uindex_t start, uindex_t count)
{
    TQDataRecord *t_data = RecordOf(data);
    if (!Resolve(t_data))
        return false;
    uindex_t t_start, t_end;
    Clamp(t_data->length, start, count, t_start, t_end);
    if (t_start == t_end)
        return true;
    // Closes the gap in place and keeps the buffer. Removing offsets 2 to 5 of 10 bytes moves 5
    // bytes down to offset 2 and leaves a length of 7. The spare room is given back when
    // ShrinkToLength next runs.
    memmove(t_data->bytes + t_start, t_data->bytes + t_end, t_data->length - t_end);
    t_data->length -= t_end - t_start;
    return true;
}

bool TQDataReplaceBytes(TQDataRef data, uindex_t start, uindex_t count, const uint8_t *bytes, uindex_t byte_count)
{
    return ReplaceWithBytes(data, start, count, bytes, byte_count);
}

bool TQDataReplace(TQDataRef data, uindex_t start, uindex_t count, TQDataRef other)
{
    return ReplaceWithData(data, start, count, other);
}

// Appends count copies of the byte; the null bytes argument is what selects filling in
// ReplaceRange.
bool TQDataPad(TQDataRef data, uint8_t byte, uindex_t count)
{
    TQDataRecord *t_data = RecordOf(data);
    if (!Resolve(t_data))
        return false;
    if (count == 0)
        return true;
    return ReplaceRange(t_data, t_data->length, t_data->length, nullptr, count, byte);
}

bool TQDataReverse(TQDataRef data)
{
    TQDataRecord *t_data = RecordOf(data);
    if (!Resolve(t_data))
        return false;
    uindex_t t_length = t_data->length;
    // Swaps from both ends towards the middle. With an odd length the middle byte stays where it
    // is: for 5 bytes only indices 0 and 1 are swapped, with 4 and 3.
    for (uindex_t i = 0; i < t_length / 2; i++)
    {
        uint8_t t_byte = t_data->bytes[i];
        t_data->bytes[i] = t_data->bytes[t_length - 1 - i];
        t_data->bytes[t_length - 1 - i] = t_byte;
    }
    return true;
}

// ---- Comparison and search ----

bool TQDataIsEqualTo(TQDataRef data, TQDataRef other)
{
    const TQDataRecord *t_a = Contents(data);
    const TQDataRecord *t_b = Contents(other);
    if (t_a->length != t_b->length)
        return false;
    // Two empty values are equal without memcmp, because their bytes may be null.
    return t_a->length == 0 || memcmp(t_a->bytes, t_b->bytes, t_a->length) == 0;
}

// Orders by the first differing byte, taken as unsigned, and otherwise by length, so a prefix
// sorts before the longer value. The result is a difference, not just a sign: bytes 16 and 10 give
// 6, while 1 2 against 1 2 3 gives -1.
int32_t TQDataCompareTo(TQDataRef data, TQDataRef other)
{
    const TQDataRecord *t_a = Contents(data);
    const TQDataRecord *t_b = Contents(other);
    uindex_t t_common = t_a->length < t_b->length ? t_a->length : t_b->length;
    for (uindex_t i = 0; i < t_common; i++)
        if (t_a->bytes[i] != t_b->bytes[i])
            return int32_t(t_a->bytes[i]) - int32_t(t_b->bytes[i]);
    // Lengths can differ by more than an int32_t holds, so the difference is taken in 64 bits and
    // cut to its limits; plain narrowing could flip the sign.
    int64_t t_difference = int64_t(t_a->length) - int64_t(t_b->length);
    if (t_difference > INT32_MAX)
        return INT32_MAX;
    if (t_difference < INT32_MIN)
        return INT32_MIN;
    return int32_t(t_difference);
}

bool TQDataContains(TQDataRef data, TQDataRef part)
{
    const TQDataRecord *t_data = Contents(data);
    const TQDataRecord *t_part = Contents(part);
    if (t_part->length == 0)
        return true;
    if (t_part->length > t_data->length)
        return false;
    // The last position where part still fits. The length check above keeps this subtraction from
    // wrapping.
    const uint8_t *t_last = t_data->bytes + (t_data->length - t_part->length);
    for (const uint8_t *t_at = t_data->bytes; t_at <= t_last; t_at++)
    {
        // memchr jumps to the next place where the first byte of part occurs, and its size ends at
        // t_last so that Matches never reads past the data. For part "ab" in "aab" the first hit
        // at 0 fails and the next one at 1 matches.
        t_at = static_cast<const uint8_t *>(memchr(t_at, t_part->bytes[0], size_t(t_last - t_at) + 1));
        if (t_at == nullptr)
            return false;
        if (Matches(t_at, t_part))
            return true;
    }
    return false;
}

bool TQDataBeginsWith(TQDataRef data, TQDataRef part)
{
    const TQDataRecord *t_data = Contents(data);
    const TQDataRecord *t_part = Contents(part);
    if (t_part->length == 0)
        return true;
    return t_part->length <= t_data->length && Matches(t_data->bytes, t_part);
}

bool TQDataEndsWith(TQDataRef data, TQDataRef part)
{
    const TQDataRecord *t_data = Contents(data);
    const TQDataRecord *t_part = Contents(part);
    if (t_part->length == 0)
        return true;
    // The length test has to come first, since the subtraction would wrap for a part longer than
    // the data.
    return t_part->length <= t_data->length && Matches(t_data->bytes + (t_data->length - t_part->length), t_part);
}

// The offset from the clamped range's start of the first (or, with last, the
// last) occurrence of part lying wholly in the range.
static bool FindPart(TQDataRef data, TQDataRef part, uindex_t start, uindex_t count, bool last, uindex_t &r_offset)
{
    const TQDataRecord *t_data = Contents(data);
    const TQDataRecord *t_part = Contents(part);
    uindex_t t_start, t_end;
    Clamp(t_data->length, start, count, t_start, t_end);
    // An empty part is not found here, although TQDataContains answers true for it. This early
    // return leaves r_offset as the caller had it.
    if (t_start == t_end || t_part->length == 0 || t_part->length > t_end - t_start)
        return false;
    // The number of offsets at which part fits. A range of 4 bytes and a part of 2 give 3, so a
    // forward search tries 0, 1, 2 and a backward one 2, 1, 0.
    uindex_t t_positions = t_end - t_start - t_part->length + 1;
    for (uindex_t n = 0; n < t_positions; n++)
    {
        uindex_t t_offset = last ? t_positions - 1 - n : n;
        if (Matches(t_data->bytes + t_start + t_offset, t_part))
        {
            r_offset = t_offset;
            return true;
        }
    }
    // A forward search that ran and found nothing gives offset 0.
    if (!last)
        r_offset = 0;
    return false;
}

bool TQDataFirstIndexOf(TQDataRef data, TQDataRef part, uindex_t start, uindex_t count, uindex_t &r_offset)
{
    return FindPart(data, part, start, count, false, r_offset);
}

bool TQDataLastIndexOf(TQDataRef data, TQDataRef part, uindex_t start, uindex_t count, uindex_t &r_offset)
{
    return FindPart(data, part, start, count, true, r_offset);
}

// ---------------------------------------------------------------------------
// Value kind operations

static void DataDestroy(TQValueRef value)
{
    // An indirect value owns a reference to its target and no bytes of its own; a direct one owns
    // its buffer.
    TQDataRecord *t_data = RecordOf(static_cast<TQDataRef>(value));
    if (IsIndirect(t_data))
        TQValueRelease(t_data->target);
    else
        TQMemoryDeallocate(t_data->bytes);
}

static bool DataCopy(TQValueRef value, bool release, TQValueRef &r_copy)
{
    TQDataRef t_data = static_cast<TQDataRef>(value);
    TQDataRef t_copy;
    if (!(release ? TQDataCopyAndRelease(t_data, t_copy) : TQDataCopy(t_data, t_copy)))
        return false;
    r_copy = t_copy;
    return true;
}

static bool DataEqual(TQValueRef value, TQValueRef other)
{
    return TQDataIsEqualTo(static_cast<TQDataRef>(value), static_cast<TQDataRef>(other));
}

// Hashes the bytes through Contents, so an indirect value and its target, which compare equal,
// also hash alike.
static uint32_t DataHash(TQValueRef value)
{
    const TQDataRecord *t_data = Contents(static_cast<TQDataRef>(value));
    return TQHashBytes(t_data->bytes, t_data->length);
}

static bool DataDescribe(TQValueRef value, TQStringRef &r_description)
{
    return TQStringFormat(r_description, "<data: %u B>", unsigned(TQDataGetLength(static_cast<TQDataRef>(value))));
}

// The entries are positional and must follow the field order of TQValueKindOps.
const TQValueKindOps kTQDataKindOps = {
    DataDestroy, DataCopy, DataEqual, DataHash, DataDescribe,
};

// kTQEmptyData must still be null at this point; otherwise the call would hand back the existing
// value instead of making one.
bool TQDataInitialize()
{
    return TQDataCreateWithBytes(nullptr, 0, kTQEmptyData);
}

// Drops the references held by the cache and by the empty constant. Setting them to null lets a
// later TQDataInitialize start afresh and keeps stale values from being handed out.
void TQDataFinalize()
{
    for (TQDataRef &t_single : s_single_bytes)
    {
        TQValueRelease(t_single);
        t_single = nullptr;
    }
    TQValueRelease(kTQEmptyData);
    kTQEmptyData = nullptr;
}

// Test hook: the capacity field (0 for immutable values and indirect ones).
uindex_t TQDataTestGetCapacity(TQDataRef data);
uindex_t TQDataTestGetCapacity(TQDataRef data)
{
    TQDataRecord *t_data = RecordOf(data);
    return IsIndirect(t_data) ? 0 : t_data->capacity;
}
