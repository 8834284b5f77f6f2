// Heap memory and the hash family. Every foundation allocation goes through
// here so that exhaustion always ends in the one pending out-of-memory error;
// every foundation hash table hashes through here, so these constants fix
// their probe orders.
#pragma once

#include "foundation/value.h"

// A read-only view of count elements.
template <typename T>
struct TQSpan
{
    const T *data;
    // Counts elements, not bytes, and the view doesn't own them, so the data must outlive the
    // span.
    uindex_t count;
};

[[nodiscard]] bool TQMemoryAllocate(size_t size, void *&r_block);
[[nodiscard]] bool TQMemoryAllocateCopy(const void *bytes, size_t size, void *&r_block);
// After success the old pointer is dead; after failure the old block is still live and still the
// caller's to free. Bytes gained by growing are not cleared.
[[nodiscard]] bool TQMemoryReallocate(void *block, size_t new_size, void *&r_new_block);
void TQMemoryDeallocate(void *block);
[[nodiscard]] bool TQMemoryNew(size_t size, void *&r_block);
void TQMemoryDelete(void *block);
[[nodiscard]] bool TQMemoryAllocateZeroedArray(uindex_t count, size_t element_size, void *&r_block);
[[nodiscard]] bool TQMemoryAllocateZeroedArrayWithCount(uindex_t count, size_t element_size, void *&r_block, uindex_t &r_count);
// x_count must hold the block's real element count on entry, because clearing starts there:
// growing 4 elements of 8 bytes to 6 zeroes bytes 32 to 47. A null block with a count of 0 makes a
// fresh array.
[[nodiscard]] bool TQMemoryResizeZeroedArray(uindex_t new_count, size_t element_size, void *&x_block, uindex_t &x_count);
void TQMemoryFreeArray(void *block);
void TQMemoryClearSecure(void *block, size_t size);

// Typed forms, so that callers need no casts.
template <typename T>
[[nodiscard]] inline bool TQMemoryAllocate(size_t size, T *&r_block)
{
    void *t_block;
    // The void * argument selects the non-template overload, so this does not call itself.
    if (!TQMemoryAllocate(size, t_block))
        return false;
    r_block = static_cast<T *>(t_block);
    return true;
}

template <typename T>
[[nodiscard]] inline bool TQMemoryReallocate(T *block, size_t new_size, T *&r_new_block)
{
    void *t_block;
    if (!TQMemoryReallocate(static_cast<void *>(block), new_size, t_block))
        return false;
    r_new_block = static_cast<T *>(t_block);
    return true;
}

template <typename T>
[[nodiscard]] inline bool TQMemoryNew(size_t size, T *&r_block)
{
    void *t_block;
    if (!TQMemoryNew(size, t_block))
        return false;
    r_block = static_cast<T *>(t_block);
    return true;
}

template <typename T>
[[nodiscard]] inline bool TQMemoryAllocateZeroedArray(uindex_t count, T *&r_block)
{
    void *t_block;
    // Elements start as zero bytes and no constructor runs, so T must be usable in that state.
    if (!TQMemoryAllocateZeroedArray(count, sizeof(T), t_block))
        return false;
    r_block = static_cast<T *>(t_block);
    return true;
}

template <typename T>
[[nodiscard]] inline bool TQMemoryResizeZeroedArray(uindex_t new_count, T *&x_block, uindex_t &x_count)
{
    // A T * cannot bind to the void *& parameter, hence the local; on failure x_block still points
    // to the live old array.
    void *t_block = x_block;
    if (!TQMemoryResizeZeroedArray(new_count, sizeof(T), t_block, x_count))
        return false;
    x_block = static_cast<T *>(t_block);
    return true;
}

// Hashes: unsigned 32-bit, arithmetic modulo 2^32.
constexpr uint32_t kTQHashMultiplier = 0x9E3779B1u;
constexpr uint32_t kTQHashFNVBasis = 0x811C9DC5u;
constexpr uint32_t kTQHashFNVPrime = 16777619u;
constexpr uint32_t kTQHashFNVPrimeSquared = kTQHashFNVPrime * kTQHashFNVPrime;  // 0x26027A69

uint32_t TQHashBool(bool value);
// Hashes the magnitude, so 5 and -5 collide.
uint32_t TQHashInteger(int32_t value);
uint32_t TQHashUInteger(uint32_t value);
uint32_t TQHashSize(intptr_t value);
uint32_t TQHashUSize(uintptr_t value);
// Adds the magnitude's two halves, so a value that fits in 32 bits hashes as TQHashInteger does.
uint32_t TQHashInt64(int64_t value);
uint32_t TQHashUInt64(uint64_t value);
uint32_t TQHashPointer(const void *pointer);
// Whole numbers with a magnitude below 4294967295 hash like integers: 2.0 rounds to 2 with
// difference 0, giving 2 * kTQHashMultiplier.
uint32_t TQHashDouble(double value);
uint32_t TQHashBytes(const void *bytes, size_t count);
uint32_t TQHashBytes(TQSpan<uint8_t> bytes);
// Passing each result as the next previous, starting from 0, hashes split data as if it were one
// block.
uint32_t TQHashBytesStream(uint32_t previous, const void *bytes, size_t count);
uint32_t TQHashBytesStream(uint32_t previous, TQSpan<uint8_t> bytes);
uint32_t TQHashNativeChars(const char_t *chars, size_t count);
uint32_t TQHashNativeChars(TQSpan<char_t> chars);
// Mixes the low byte before the high one by shifting, so the result does not depend on the
// machine's byte order.
uint32_t TQHashChars(const unichar_t *chars, size_t count);
uint32_t TQHashChars(TQSpan<unichar_t> chars);
