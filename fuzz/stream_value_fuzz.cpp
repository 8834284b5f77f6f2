// Reads outside bytes with the foundation's typed stream reads in the order
// the first bytes choose, once from a memory stream, which says how much it
// has left, and once from a stream that cannot say. Whatever the bytes, both
// give the same results; a failed read leaves its variable as it was.
//
// Input: an operation count, that many operation bytes (each chooses a
// reader), then the stream's bytes.
#include "fuzz/fuzz-support.h"

#include "foundation/array.h"
#include "foundation/number.h"
#include "foundation/stream.h"

#include <cstring>

using fuzz::Check;

namespace
{

// Reads are exact or fail, and nothing tells how much is left.
struct UnvouchedState
{
    const uint8_t *bytes;
    uindex_t length;
    uindex_t position;
};

bool UnvouchedRead(TQStreamRef stream, void *buffer, uindex_t count)
{
    UnvouchedState &t_state = *static_cast<UnvouchedState *>(TQStreamGetState(stream));
    if (t_state.length - t_state.position < count)
        return false;
    if (count != 0)
        memcpy(buffer, t_state.bytes + t_state.position, count);
    t_state.position += count;
    return true;
}

bool UnvouchedTell(TQStreamRef stream, uint64_t &r_position)
{
    r_position = static_cast<UnvouchedState *>(TQStreamGetState(stream))->position;
    return true;
}

const TQStreamCallbacks kUnvouchedCallbacks = {
    nullptr, nullptr, nullptr, UnvouchedRead, nullptr, nullptr, nullptr, nullptr, nullptr, UnvouchedTell, nullptr,
};

enum Reader : uint8_t
{
    kBoolean,
    kNumber,
    kString,
    kName,
    kSet,
    kValue,
    kArray,
    kUInt8,
    kUInt16,
    kUInt32,
    kInt64,
    kDouble,
    kReaderCount
};

// What one read gave: a value (null for plain numbers) and the raw bits of
// a plain number.
struct Result
{
    bool read = false;
    TQValueRef value = nullptr;
    uint64_t bits = 0;
};

// Never produced by a reader.
template <typename Ref>
Ref Sentinel()
{
    return reinterpret_cast<Ref>(uintptr_t(0x5E50));
}

template <typename Ref>
Result ReadValue(TQStreamRef stream, bool (*read)(TQStreamRef, Ref &))
{
    Ref t_value = Sentinel<Ref>();
    Result t_result;
    t_result.read = read(stream, t_value);
    if (!t_result.read)
    {
        Check(t_value == Sentinel<Ref>(), "failed read changed its value");
        return t_result;
    }
    Check(t_value != Sentinel<Ref>() && t_value != nullptr, "successful read gave no value");
    t_result.value = t_value;
    return t_result;
}

template <typename T>
Result ReadPlain(TQStreamRef stream, bool (*read)(TQStreamRef, T &))
{
    T t_value;
    memset(&t_value, 0x5E, sizeof t_value);
    T t_before = t_value;
    Result t_result;
    t_result.read = read(stream, t_value);
    Check(t_result.read || memcmp(&t_value, &t_before, sizeof t_value) == 0, "failed read changed its number");
    if (t_result.read)
        memcpy(&t_result.bits, &t_value, sizeof t_value);
    return t_result;
}

Result RunReader(uint8_t operation, TQStreamRef stream)
{
    switch (Reader(operation % kReaderCount))
    {
    case kBoolean: return ReadValue(stream, TQStreamReadBoolean);
    case kNumber: return ReadValue(stream, TQStreamReadNumber);
    case kString: return ReadValue(stream, TQStreamReadString);
    case kName: return ReadValue(stream, TQStreamReadName);
    case kSet: return ReadValue(stream, TQStreamReadSet);
    case kValue: return ReadValue(stream, TQStreamReadValue);
    case kArray:
    {
        Result t_result = ReadValue(stream, TQStreamReadArray);
        if (t_result.read)
            Check(!TQArrayIsMutable(static_cast<TQArrayRef>(t_result.value)), "array read stays mutable");
        return t_result;
    }
    case kUInt8: return ReadPlain(stream, TQStreamReadUInt8);
    case kUInt16: return ReadPlain(stream, TQStreamReadUInt16);
    case kUInt32: return ReadPlain(stream, TQStreamReadUInt32);
    case kInt64: return ReadPlain(stream, TQStreamReadInt64);
    case kDouble: return ReadPlain(stream, TQStreamReadDouble);
    case kReaderCount: break;
    }
    return Result();
}

// Reals compare by their bits, so that a NaN read twice is the same.
bool SameValue(TQValueRef a, TQValueRef b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    if (TQValueGetTypeCode(a) == kTQValueTypeCodeNumber && TQValueGetTypeCode(b) == kTQValueTypeCodeNumber &&
        TQNumberIsReal(static_cast<TQNumberRef>(a)) && TQNumberIsReal(static_cast<TQNumberRef>(b)))
    {
        double t_a = TQNumberFetchAsReal(static_cast<TQNumberRef>(a));
        double t_b = TQNumberFetchAsReal(static_cast<TQNumberRef>(b));
        return memcmp(&t_a, &t_b, sizeof t_a) == 0;
    }
    return TQValueIsEqualTo(a, b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("stream_value_fuzz", size, 1 << 16) || size < 1)
        return 0;
    size_t t_operation_count = data[0] % 32;
    if (size < 1 + t_operation_count)
        return 0;
    const uint8_t *t_operations = data + 1;
    const uint8_t *t_bytes = t_operations + t_operation_count;
    uindex_t t_byte_count = uindex_t(size - 1 - t_operation_count);

    TQStreamRef t_memory = nullptr;
    Check(TQMemoryInputStreamCreate(t_bytes, t_byte_count, t_memory), "memory stream not made");
    TQStreamRef t_unvouched = nullptr;
    Check(TQStreamCreate(&kUnvouchedCallbacks, sizeof(UnvouchedState), t_unvouched), "stream not made");
    *static_cast<UnvouchedState *>(TQStreamGetState(t_unvouched)) = {t_bytes, t_byte_count, 0};

    for (size_t i = 0; i < t_operation_count; i++)
    {
        Result t_first = RunReader(t_operations[i], t_memory);
        Result t_second = RunReader(t_operations[i], t_unvouched);
        Check(t_first.read == t_second.read, "the two streams disagree on success");
        if (t_first.read)
        {
            Check(t_first.bits == t_second.bits && SameValue(t_first.value, t_second.value),
                  "the two streams read different values");
            // Only a failed read may leave the two positions apart.
            uint64_t t_first_position = 0;
            uint64_t t_second_position = 0;
            Check(TQStreamTell(t_memory, t_first_position) && TQStreamTell(t_unvouched, t_second_position),
                  "tell failed");
            Check(t_first_position == t_second_position, "the two streams stand apart");
            Check(t_first_position <= t_byte_count, "read past the input");
        }
        if (t_first.value != nullptr)
            TQValueRelease(t_first.value);
        if (t_second.value != nullptr)
            TQValueRelease(t_second.value);
        // A record's reader stops at the first field that fails.
        if (!t_first.read)
            break;
    }

    TQValueRelease(t_memory);
    TQValueRelease(t_unvouched);
    return fuzz::Finish();
}
