// Heap memory and the hash family.

#include "foundation/memory.h"

#include "foundation/error.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{

// Sizes and products are 32-bit quantities in the foundation's data model; a
// request that does not fit is treated like exhaustion.
constexpr uint64_t kMaximumBlockSize = UINT32_MAX;

// A zero-byte request still yields a real block, so success never means null.
inline size_t EffectiveSize(size_t size)
{
    return size == 0 ? 4 : size;
}

inline bool FitsIn32Bits(uint64_t size)
{
    return size <= kMaximumBlockSize;
}

bool ComputeArraySize(uindex_t count, size_t element_size, size_t &r_size)
{
    // Done in 64 bits: count and element size are each at most 32 bits wide
    // once checked, so the product cannot wrap.
    if (!FitsIn32Bits(element_size))
        return false;
    uint64_t t_size = uint64_t(count) * uint64_t(element_size);
    if (!FitsIn32Bits(t_size))
        return false;
    r_size = size_t(t_size);
    return true;
}

}  // namespace

bool TQMemoryAllocate(size_t size, void *&r_block)
{
    if (!FitsIn32Bits(size))
        return TQErrorThrowOutOfMemory();
    void *t_block = std::malloc(EffectiveSize(size));
    if (t_block == nullptr)
        return TQErrorThrowOutOfMemory();
    r_block = t_block;
    return true;
}

bool TQMemoryAllocateCopy(const void *bytes, size_t size, void *&r_block)
{
    void *t_block = nullptr;
    if (!TQMemoryAllocate(size, t_block))
        return false;
    if (size != 0)
        std::memcpy(t_block, bytes, size);
    r_block = t_block;
    return true;
}

bool TQMemoryReallocate(void *block, size_t new_size, void *&r_new_block)
{
    if (!FitsIn32Bits(new_size))
        return TQErrorThrowOutOfMemory();
    // realloc leaves the old block intact when it fails.
    void *t_block = std::realloc(block, EffectiveSize(new_size));
    if (t_block == nullptr)
        return TQErrorThrowOutOfMemory();
    r_new_block = t_block;
    return true;
}

void TQMemoryDeallocate(void *block)
{
    std::free(block);
}

bool TQMemoryNew(size_t size, void *&r_block)
{
    if (!FitsIn32Bits(size))
        return TQErrorThrowOutOfMemory();
    // calloc leaves fresh pages from the system untouched: a large table costs
    // nothing until it is used.
    void *t_block = std::calloc(1, EffectiveSize(size));
    if (t_block == nullptr)
        return TQErrorThrowOutOfMemory();
    r_block = t_block;
    return true;
}

void TQMemoryDelete(void *block)
{
    std::free(block);
}

bool TQMemoryAllocateZeroedArray(uindex_t count, size_t element_size, void *&r_block)
{
    size_t t_size;
    if (!ComputeArraySize(count, element_size, t_size))
        return TQErrorThrowOutOfMemory();
    return TQMemoryNew(t_size, r_block);
}

bool TQMemoryAllocateZeroedArrayWithCount(uindex_t count, size_t element_size, void *&r_block, uindex_t &r_count)
{
    if (!TQMemoryAllocateZeroedArray(count, element_size, r_block))
        return false;
    r_count = count;
    return true;
}

bool TQMemoryResizeZeroedArray(uindex_t new_count, size_t element_size, void *&x_block, uindex_t &x_count)
{
    size_t t_new_size;
    if (!ComputeArraySize(new_count, element_size, t_new_size))
        return TQErrorThrowOutOfMemory();

    void *t_block = nullptr;
    if (!TQMemoryReallocate(x_block, t_new_size, t_block))
        return false;

    if (new_count > x_count)
    {
        // The old elements fit in 32 bits because the larger new size does.
        size_t t_old_size = size_t(x_count) * element_size;
        std::memset(static_cast<char *>(t_block) + t_old_size, 0, t_new_size - t_old_size);
    }

    x_block = t_block;
    x_count = new_count;
    return true;
}

void TQMemoryFreeArray(void *block)
{
    std::free(block);
}

void TQMemoryClearSecure(void *block, size_t size)
{
    // Written through a volatile pointer so that clearing a block that is about
    // to be freed is not optimised away.
    volatile unsigned char *t_bytes = static_cast<volatile unsigned char *>(block);
    for (size_t i = 0; i < size; ++i)
        t_bytes[i] = 0;
}

////////////////////////////////////////////////////////////////////////////////

uint32_t TQHashBool(bool value)
{
    return value ? 1 : 0;
}

uint32_t TQHashInteger(int32_t value)
{
    // Negated in unsigned arithmetic: the most negative value stays itself.
    uint32_t t_magnitude = value < 0 ? 0u - uint32_t(value) : uint32_t(value);
    return t_magnitude * kTQHashMultiplier;
}

uint32_t TQHashUInteger(uint32_t value)
{
    return value * kTQHashMultiplier;
}

uint32_t TQHashInt64(int64_t value)
{
    uint64_t t_magnitude = value < 0 ? 0u - uint64_t(value) : uint64_t(value);
    return (uint32_t(t_magnitude) + uint32_t(t_magnitude >> 32)) * kTQHashMultiplier;
}

uint32_t TQHashUInt64(uint64_t value)
{
    return (uint32_t(value) + uint32_t(value >> 32)) * kTQHashMultiplier;
}

uint32_t TQHashSize(intptr_t value)
{
    if constexpr (sizeof(intptr_t) <= sizeof(int32_t))
        return TQHashInteger(int32_t(value));
    else
        return TQHashInt64(int64_t(value));
}

uint32_t TQHashUSize(uintptr_t value)
{
    if constexpr (sizeof(uintptr_t) <= sizeof(uint32_t))
        return TQHashUInteger(uint32_t(value));
    else
        return TQHashUInt64(uint64_t(value));
}

uint32_t TQHashPointer(const void *pointer)
{
    // The address is cut to 32 bits first, so every build multiplies alike.
    return uint32_t(reinterpret_cast<uintptr_t>(pointer)) * kTQHashMultiplier;
}

namespace
{

// A double truncated toward zero to 64 bits, then cut to its low 32 bits. What
// the processor produces for NaN and out-of-range values (the "integer
// indefinite" 0x8000000000000000) has zero low bits, and is fixed here so the
// result does not depend on undefined behaviour.
uint32_t TruncateToLow32(double value)
{
    if (!(value > -9223372036854775808.0 && value < 9223372036854775808.0))
        return 0;
    return uint32_t(uint64_t(int64_t(value)));
}

}  // namespace

uint32_t TQHashDouble(double value)
{
    // The intermediates go through volatile doubles so that the x87 unit of
    // the 32-bit build rounds them to double exactly as SSE does.
    volatile double t_abs = std::fabs(value);
    volatile double t_half_up = t_abs + 0.5;
    volatile double t_rounded = std::floor(t_half_up);
    volatile double t_difference = t_rounded - t_abs;
    volatile double t_scaled = t_difference * 4294967295.0;
    volatile double t_modulus = std::fmod(t_rounded, 4294967295.0);
    uint32_t t_fraction = TruncateToLow32(t_scaled);
    uint32_t t_whole = TruncateToLow32(t_modulus);
    return t_fraction + t_whole * kTQHashMultiplier;
}

uint32_t TQHashBytesStream(uint32_t previous, const void *bytes, size_t count)
{
    const uint8_t *t_bytes = static_cast<const uint8_t *>(bytes);
    uint32_t h = previous;
    for (size_t i = 0; i < count; ++i)
    {
        h = (h << 4) + t_bytes[i];
        uint32_t g = h & 0xF0000000u;
        if (g != 0)
            h ^= g >> 24;
        h &= ~g;
    }
    return h;
}

uint32_t TQHashBytesStream(uint32_t previous, TQSpan<uint8_t> bytes)
{
    return TQHashBytesStream(previous, bytes.data, bytes.count);
}

uint32_t TQHashBytes(const void *bytes, size_t count)
{
    return TQHashBytesStream(0, bytes, count);
}

uint32_t TQHashBytes(TQSpan<uint8_t> bytes)
{
    return TQHashBytesStream(0, bytes.data, bytes.count);
}

// One FNV step over a byte with a zero high byte folds into one multiply by
// the squared prime, so native text hashes like its UTF-16 widening.
static_assert(kTQHashFNVPrimeSquared == 0x26027A69u);

uint32_t TQHashNativeChars(const char_t *chars, size_t count)
{
    uint32_t h = kTQHashFNVBasis;
    for (size_t i = 0; i < count; ++i)
        h = (h ^ chars[i]) * kTQHashFNVPrimeSquared;
    return h;
}

uint32_t TQHashNativeChars(TQSpan<char_t> chars)
{
    return TQHashNativeChars(chars.data, chars.count);
}

uint32_t TQHashChars(const unichar_t *chars, size_t count)
{
    uint32_t h = kTQHashFNVBasis;
    for (size_t i = 0; i < count; ++i)
    {
        uint32_t u = chars[i];
        h = (h ^ (u & 0xFF)) * kTQHashFNVPrime;
        h = (h ^ (u >> 8)) * kTQHashFNVPrime;
    }
    return h;
}

uint32_t TQHashChars(TQSpan<unichar_t> chars)
{
    return TQHashChars(chars.data, chars.count);
}
