/*
 * Checks the allocation calls and the hash functions. The memory tests follow a block through
 * creation, resizing and release, and show that a request of 2^32 bytes or more fails with an
 * out-of-memory error while the caller's pointer and count stay as they were. The hash tests pin
 * exact values, so a change to the arithmetic shows up at once. They also check that different
 * forms of the same input, such as native and Unicode text or one run of bytes split in two, give
 * one hash.
 */
#include "foundation/memory.h"

#include "foundation/error.h"
#include "test-support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace
{

using tq_test::ExpectOutOfMemoryPending;

using MemoryTest = tq_test::ClearErrorTest;

TEST_F(MemoryTest, ZeroSizedAllocationsGiveUsableBlocks)
{
    void *t_block = nullptr;
    ASSERT_TRUE(TQMemoryAllocate(0, t_block));
    ASSERT_NE(t_block, nullptr);
    std::memset(t_block, 0xAB, 4);  // the sanitizer build checks the 4 bytes exist
    TQMemoryDeallocate(t_block);

    ASSERT_TRUE(TQMemoryNew(0, t_block));
    // Even with size 0 the block must have four readable bytes, and this call must have zeroed
    // them.
    EXPECT_EQ(std::memcmp(t_block, "\0\0\0\0", 4), 0);
    TQMemoryDelete(t_block);

    ASSERT_TRUE(TQMemoryAllocateZeroedArray(0, 8, t_block));
    ASSERT_NE(t_block, nullptr);
    TQMemoryFreeArray(t_block);

    // Freeing null is allowed everywhere.
    TQMemoryDeallocate(nullptr);
    TQMemoryDelete(nullptr);
    TQMemoryFreeArray(nullptr);
    // The null releases must not leave an error behind either.
    EXPECT_FALSE(TQErrorIsPending());
}

TEST_F(MemoryTest, NewAndCopyFillTheBlock)
{
    void *t_block;
    ASSERT_TRUE(TQMemoryNew(64, t_block));
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(static_cast<unsigned char *>(t_block)[i], 0) << i;
    TQMemoryDelete(t_block);

    ASSERT_TRUE(TQMemoryAllocateCopy("abcdef", 6, t_block));
    EXPECT_EQ(std::memcmp(t_block, "abcdef", 6), 0);

    // The same variable is passed as source and result, because the block may move and the old
    // pointer would then be stale.
    ASSERT_TRUE(TQMemoryReallocate(t_block, 100, t_block));
    EXPECT_EQ(std::memcmp(t_block, "abcdef", 6), 0);
    // Shrinking keeps the leading bytes. From here on only three bytes belong to the block, so the
    // checks compare no more than that.
    ASSERT_TRUE(TQMemoryReallocate(t_block, 3, t_block));
    EXPECT_EQ(std::memcmp(t_block, "abc", 3), 0);

    TQMemoryClearSecure(t_block, 3);
    EXPECT_EQ(std::memcmp(t_block, "\0\0\0", 3), 0);
    TQMemoryDeallocate(t_block);
}

TEST_F(MemoryTest, ResizeZeroedArrayGrowsWithZerosAndShrinksTheCount)
{
    uint32_t *t_array;
    uindex_t t_count = 0;
    void *t_block;
    // This call fills a void pointer, so the typed one is set from it. Later resizes update only
    // t_array, which makes t_block stale and t_array the pointer to free.
    ASSERT_TRUE(TQMemoryAllocateZeroedArrayWithCount(3, sizeof(uint32_t), t_block, t_count));
    t_array = static_cast<uint32_t *>(t_block);
    EXPECT_EQ(t_count, 3u);
    t_array[0] = 10, t_array[1] = 11, t_array[2] = 12;

    ASSERT_TRUE(TQMemoryResizeZeroedArray(5, t_array, t_count));
    EXPECT_EQ(t_count, 5u);
    EXPECT_EQ(t_array[0], 10u);
    EXPECT_EQ(t_array[1], 11u);
    EXPECT_EQ(t_array[2], 12u);
    EXPECT_EQ(t_array[3], 0u);
    EXPECT_EQ(t_array[4], 0u);

    // Nonzero values go in here so that the later regrowth would reveal them if the tail were not
    // cleared.
    t_array[3] = 13, t_array[4] = 14;
    ASSERT_TRUE(TQMemoryResizeZeroedArray(3, t_array, t_count));
    EXPECT_EQ(t_count, 3u);
    EXPECT_EQ(t_array[2], 12u);

    // Growing again must not resurrect the old contents of elements 3 and 4.
    ASSERT_TRUE(TQMemoryResizeZeroedArray(5, t_array, t_count));
    EXPECT_EQ(t_array[3], 0u);
    EXPECT_EQ(t_array[4], 0u);
    TQMemoryFreeArray(t_array);
}

TEST_F(MemoryTest, SizesBeyond32BitsAreOutOfMemory)
{
    void *t_block = nullptr;
    // 0x10000 × 0x10000 is 2^32: one past what 32 bits hold.
    EXPECT_FALSE(TQMemoryAllocateZeroedArray(0x10000, 0x10000, t_block));
    ExpectOutOfMemoryPending();
    // The pointer was null before the call and must still be null after the failure.
    EXPECT_EQ(t_block, nullptr);

    uindex_t t_count = 7;
    // 0x80000000 elements of 2 bytes are again 2^32 bytes. The count starts at 7 so that a write
    // to it would be noticed.
    EXPECT_FALSE(TQMemoryAllocateZeroedArrayWithCount(0x80000000u, 2, t_block, t_count));
    ExpectOutOfMemoryPending();
    EXPECT_EQ(t_count, 7u);

    // A failed resize leaves block and count alone.
    uint16_t *t_array;
    ASSERT_TRUE(TQMemoryAllocateZeroedArray(2, t_array));
    t_array[0] = 0x1234;
    uindex_t t_array_count = 2;
    uint16_t *t_before = t_array;
    // With 2-byte elements this also asks for 2^32 bytes, a size that would wrap to 0 in 32 bits.
    EXPECT_FALSE(TQMemoryResizeZeroedArray(0x80000000u, t_array, t_array_count));
    ExpectOutOfMemoryPending();
    EXPECT_EQ(t_array, t_before);
    EXPECT_EQ(t_array_count, 2u);
    EXPECT_EQ(t_array[0], 0x1234);
    TQMemoryFreeArray(t_array);

    // Where size_t has 32 bits, the size tested here cannot be expressed at all.
    if constexpr (sizeof(size_t) > 4)
    {
        size_t t_too_big = size_t(std::numeric_limits<uint32_t>::max()) + 1;
        EXPECT_FALSE(TQMemoryAllocate(t_too_big, t_block));
        ExpectOutOfMemoryPending();
        EXPECT_FALSE(TQMemoryNew(t_too_big, t_block));
        ExpectOutOfMemoryPending();
        // The source holds just two bytes, so the size has to be refused before anything is
        // copied.
        EXPECT_FALSE(TQMemoryAllocateCopy("x", t_too_big, t_block));
        ExpectOutOfMemoryPending();

        void *t_small;
        ASSERT_TRUE(TQMemoryAllocateCopy("xy", 2, t_small));
        void *t_resized = nullptr;
        EXPECT_FALSE(TQMemoryReallocate(t_small, t_too_big, t_resized));
        ExpectOutOfMemoryPending();
        EXPECT_EQ(t_resized, nullptr);
        // After a failed reallocation the old block is intact and still the caller's to free.
        EXPECT_EQ(std::memcmp(t_small, "xy", 2), 0);
        TQMemoryDeallocate(t_small);
    }
}

////////////////////////////////////////////////////////////////////////////////

TEST(HashTest, IntegerHashes)
{
    EXPECT_EQ(TQHashBool(true), 1u);
    EXPECT_EQ(TQHashBool(false), 0u);

    // Hashing 1 exposes the multiplier itself. For 7 the product wraps: 7 * 0x9E3779B1 modulo 2^32
    // is 0x538453D7, and -7 gives the same because the sign is dropped first.
    EXPECT_EQ(TQHashUInteger(1), 0x9E3779B1u);
    EXPECT_EQ(TQHashInteger(7), 0x538453D7u);
    EXPECT_EQ(TQHashInteger(-7), 0x538453D7u);
    // abs of the most negative value is itself; the odd multiplier keeps the top bit.
    EXPECT_EQ(TQHashInteger(std::numeric_limits<int32_t>::min()), 0x80000000u);
    // 0xFFFFFFFF acts as -1 modulo 2^32, so the result is the negated multiplier.
    EXPECT_EQ(TQHashUInteger(0xFFFFFFFFu), uint32_t(0u - 0x9E3779B1u));

    // The two halves are added before the multiplication.
    EXPECT_EQ(TQHashUInt64(0x0000000300000004ull), 0x538453D7u);
    // The halves are 3 and 4, so the sum is 7 and the hash equals that of 7. The sign is dropped
    // before the halves are taken.
    EXPECT_EQ(TQHashInt64(-int64_t(0x0000000300000004ll)), 0x538453D7u);
    // The absolute value wraps to itself; its halves 0x80000000 and 0 add up to 0x80000000.
    EXPECT_EQ(TQHashInt64(std::numeric_limits<int64_t>::min()), TQHashUInteger(0x80000000u));

    EXPECT_EQ(TQHashSize(-7), 0x538453D7u);
    EXPECT_EQ(TQHashUSize(1), 0x9E3779B1u);
    // A 32-bit uintptr_t has no upper half to add.
    if constexpr (sizeof(uintptr_t) > 4)
    {
        EXPECT_EQ(TQHashUSize(uintptr_t(0x0000000300000004ull)), 0x538453D7u);
        EXPECT_EQ(TQHashSize(-intptr_t(0x0000000300000004ll)), 0x538453D7u);
    }

    EXPECT_EQ(TQHashPointer(reinterpret_cast<const void *>(uintptr_t(7))), 0x538453D7u);
}

TEST(HashTest, DoubleHash)
{
    // 2.5 works out as the hash of 3, 0xDAA66D13, plus 0x7FFFFFFF for the half, which wraps to
    // 0x5AA66D12. 2.25 is the hash of 2, 0x3C6EF362, less 0x3FFFFFFF for the quarter.
    struct Case
    {
        double value;
        uint32_t hash;
    };
    const Case t_cases[] = {
        {0.0, 0u},
        {5.0, TQHashInteger(5)},                  // whole numbers hash like integers
        {2.5, 0x5AA66D12u},                       // rounds up: the fraction part is positive
        {2.25, 0xFC6EF363u},                      // rounds down: the fraction part wraps
        {0.49999999999999994, 0x1E3779B0u},       // a + 0.5 must round to 1.0 in double
        {4294967295.0 * 2 + 7, TQHashInteger(7)}, // the whole part is taken modulo 2^32 - 1
        {123456.789, 0xD5394084u},
        {1e300, 0x84317098u},
    };
    for (const Case &t_case : t_cases)
    {
        EXPECT_EQ(TQHashDouble(t_case.value), t_case.hash) << t_case.value;
        // The sign must not matter, for fractions as well as whole numbers.
        EXPECT_EQ(TQHashDouble(-t_case.value), t_case.hash) << -t_case.value;
    }
}

TEST(HashTest, ElfHash)
{
    EXPECT_EQ(TQHashBytes("", 0), 0u);
    // Each byte is added after a shift by four bits: 0x61, then 0x610 + 0x62 = 0x672, then 0x6720
    // + 0x63 = 0x6783.
    EXPECT_EQ(TQHashBytes("abc", 3), 0x6783u);
    // Long enough for the top nibble to fold back in.
    const char *t_alphabet = "abcdefghijklmnopqrstuvwxyz";
    EXPECT_EQ(TQHashBytes(t_alphabet, 26), 0x08D1E00Au);

    // Continuing a hash over further bytes equals hashing the whole run.
    EXPECT_EQ(TQHashBytesStream(TQHashBytes("ab", 2), "c", 1), 0x6783u);
    EXPECT_EQ(TQHashBytesStream(TQHashBytes(t_alphabet, 11), t_alphabet + 11, 15), 0x08D1E00Au);
    // An empty run returns the hash it was given.
    EXPECT_EQ(TQHashBytesStream(0x1234, "", 0), 0x1234u);

    const uint8_t *t_bytes = reinterpret_cast<const uint8_t *>(t_alphabet);
    EXPECT_EQ(TQHashBytes(TQSpan<uint8_t>{t_bytes, 26}), 0x08D1E00Au);
    EXPECT_EQ(TQHashBytesStream(TQHashBytes(t_bytes, 11), TQSpan<uint8_t>{t_bytes + 11, 15}), 0x08D1E00Au);
}

TEST(HashTest, TextHashesAgreeForNativeAndUnicodeText)
{
    // Null is accepted with length 0, and both forms give the same starting value.
    EXPECT_EQ(TQHashChars(nullptr, 0), 0x811C9DC5u);
    EXPECT_EQ(TQHashNativeChars(nullptr, 0), 0x811C9DC5u);

    const char_t t_native[] = {'a', 'b', 'c'};
    const unichar_t t_units[] = {u'a', u'b', u'c'};
    // Equal text must hash alike whether it is stored as bytes or as 16-bit units, so all four
    // calls expect one number.
    EXPECT_EQ(TQHashChars(t_units, 3), 0xAE1E997Du);
    EXPECT_EQ(TQHashNativeChars(t_native, 3), 0xAE1E997Du);
    EXPECT_EQ(TQHashChars(TQSpan<unichar_t>{t_units, 3}), 0xAE1E997Du);
    EXPECT_EQ(TQHashNativeChars(TQSpan<char_t>{t_native, 3}), 0xAE1E997Du);

    // Latin-1 bytes above 0x7F widen to units with a zero high byte.
    const char_t t_latin1[] = {0xE9, 0xFF};
    const unichar_t t_latin1_units[] = {0x00E9, 0x00FF};
    EXPECT_EQ(TQHashNativeChars(t_latin1, 2), TQHashChars(t_latin1_units, 2));

    // The high byte takes part: low byte first.
    const unichar_t t_euro[] = {0x20AC};
    EXPECT_EQ(TQHashChars(t_euro, 1), 0x8892CC71u);
}

}  // namespace
