// Object streams: tag and string forms, refills, budgets and skips.
#include "engine/objects/object/object-stream.h"

#include "foundation/name.h"
#include "foundation/string.h"
#include "tests/foundation/allocation-probe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;

// Copies the whole content from the first byte, wherever the handle's position is. It takes the
// native handle for the bytes themselves, which holds for the memory handles used here.
Bytes Written(TQFileHandle *handle)
{
    const uint8_t *t_bytes = static_cast<const uint8_t *>(handle->getNativeHandle());
    return Bytes(t_bytes, t_bytes + handle->getSize());
}

TEST(ObjectStream, TagFormsAtTheirBoundaries)
{
    struct Case
    {
        uint32_t flags, length, size;
    };
    // Four bytes hold flags up to 255 with lengths up to 0x7FFFFF, which is 23 bits. One more in
    // either, 256 or 0x800000, needs the eight-byte form.
    const Case t_cases[] = {
        {0, 0, 4},
        {255, 0x7FFFFF, 4},
        {256, 0, 8},
        {0, 0x800000, 8},
        {0xFFFFFFFF, 0x7FFFFFFF, 8},
        {0x12345678, 0x1ABCDEF, 8},
    };
    for (const Case &t_case : t_cases)
    {
        TQMemoryFileHandle t_handle;
        {
            TQObjectOutputStream t_out(&t_handle);
            ASSERT_EQ(t_out.writeTag(t_case.flags, t_case.length), 0u);
            ASSERT_EQ(t_out.flush(true), 0u);
        }
        EXPECT_EQ(t_handle.getSize(), t_case.size);
        EXPECT_EQ(TQObjectOutputStream::measureTag(t_case.flags, t_case.length), t_case.size);
        ASSERT_TRUE(t_handle.seek(0, 1));
        TQObjectInputStream t_in(&t_handle, t_case.size, true);
        uint32_t t_flags = 0, t_length = 0, t_tag_size = 0;
        ASSERT_EQ(t_in.readTag(t_flags, t_length, t_tag_size), 0u);
        EXPECT_EQ(t_flags, t_case.flags);
        EXPECT_EQ(t_length, t_case.length);
        EXPECT_EQ(t_tag_size, t_case.size);
    }
    // The short form is the length above the flag byte.
    TQMemoryFileHandle t_handle;
    TQObjectOutputStream t_out(&t_handle);
    // 0x123 << 8 | 0x21 is 0x00012321, written with the highest byte first.
    ASSERT_EQ(t_out.writeTag(0x21, 0x123), 0u);
    ASSERT_EQ(t_out.flush(true), 0u);
    EXPECT_EQ(Written(&t_handle), (Bytes{0x00, 0x01, 0x23, 0x21}));
}

TEST(ObjectStream, StringFormsAndTheirMeasures)
{
    // Five characters, but E9 becomes C3 A9 in UTF-8, so the Unicode form has six bytes of text.
    // The escape ends at the l, which is no hex digit.
    TQStringRef t_text = TQSTR("h\xE9llo");
    TQMemoryFileHandle t_handle;
    {
        TQObjectOutputStream t_out(&t_handle);
        ASSERT_EQ(t_out.writeStringRef(kTQEmptyString, true), 0u);
        ASSERT_EQ(t_out.writeStringRef(nullptr, false), 0u);
        ASSERT_EQ(t_out.writeStringRef(t_text, true), 0u);
        ASSERT_EQ(t_out.writeStringRef(t_text, false), 0u);
        ASSERT_EQ(t_out.flush(true), 0u);
    }
    // In order: a four-byte length of 0, a lone terminator for the null string, the length 6 with
    // its UTF-8 text, then the native characters with a closing 0. That is 4 + 1 + 10 + 6 = 21
    // bytes, as the measures below add up to.
    EXPECT_EQ(Written(&t_handle), (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 6, 'h', 0xC3, 0xA9, 'l', 'l', 'o', 'h', 0xE9, 'l', 'l', 'o', 0}));
    EXPECT_EQ(TQObjectOutputStream::measureStringRef(kTQEmptyString, true), 4u);
    EXPECT_EQ(TQObjectOutputStream::measureStringRef(kTQEmptyString, false), 1u);
    EXPECT_EQ(TQObjectOutputStream::measureStringRef(t_text, true), 10u);
    EXPECT_EQ(TQObjectOutputStream::measureStringRef(t_text, false), 6u);

    ASSERT_TRUE(t_handle.seek(0, 1));
    TQObjectInputStream t_in(&t_handle, uint32_t(t_handle.getSize()), true);
    // The bytes carry no mark of their form, so the reads have to ask for the forms in the order
    // they were written.
    for (bool t_unicode : {true, false, true, false})
    {
        TQStringRef t_read = nullptr;
        ASSERT_EQ(t_in.readStringRef(t_read, t_unicode), 0u);
        bool t_empty = TQStringIsEmpty(t_read);
        EXPECT_TRUE(t_empty || TQStringIsEqualTo(t_read, t_text, kTQStringCompareExact));
        TQValueRelease(t_read);
    }
    // The budget is spent: a further byte is the end.
    EXPECT_EQ(t_in.readU8(nullptr), 3u);
}

TEST(ObjectStream, ValuesStraddleRefillsAndBudgetsEnd)
{
    // A u32 across the buffer's edge, a real after it.
    TQMemoryFileHandle t_handle;
    {
        TQObjectOutputStream t_out(&t_handle);
        // Two bytes short of a full buffer, so the u32 has its first half before the edge and its
        // second half after it.
        Bytes t_filler(kTQObjectStreamBufferSize - 2, 0xEE);
        ASSERT_EQ(t_out.writeBytes(t_filler.data(), uint32_t(t_filler.size())), 0u);
        ASSERT_EQ(t_out.writeU32(0x01020304), 0u);
        ASSERT_EQ(t_out.writeReal64(-2.5), 0u);
        ASSERT_EQ(t_out.writeU16(0xBEEF), 0u);
        ASSERT_EQ(t_out.flush(true), 0u);
    }
    ASSERT_TRUE(t_handle.seek(0, 1));
    TQObjectInputStream t_in(&t_handle, uint32_t(t_handle.getSize()) - 1, false);
    ASSERT_EQ(t_in.readBytes(nullptr, kTQObjectStreamBufferSize - 2), 0u);
    uint32_t t_word = 0;
    ASSERT_EQ(t_in.readU32(t_word), 0u);
    EXPECT_EQ(t_word, 0x01020304u);
    double t_real = 0;
    ASSERT_EQ(t_in.readReal64(t_real), 0u);
    EXPECT_EQ(t_real, -2.5);
    // One byte of the last u16 lies beyond the budget.
    uint16_t t_short = 0;
    EXPECT_EQ(t_in.readU16(t_short), 3u);

    TQMemoryFileHandle t_three("abcd", 4);
    // The handle holds the four bytes a u32 needs, so it is the budget of three bytes that ends
    // the read.
    TQObjectInputStream t_small(&t_three, 3, false);
    EXPECT_EQ(t_small.readU32(t_word), 3u);
}

TEST(ObjectStream, SkipsKeepTheHandleOnTheBlock)
{
    Bytes t_block(20000, 7);
    t_block.push_back(0x5A);
    TQMemoryFileHandle t_handle(t_block.data(), uint32_t(t_block.size()));
    {
        TQObjectInputStream t_in(&t_handle, 20000, false);
        ASSERT_EQ(t_in.readBytes(nullptr, 1000), 0u);
        ASSERT_EQ(t_in.skipToEnd(), 0u);
    }
    EXPECT_EQ(t_handle.tell(), 20000u);

    ASSERT_TRUE(t_handle.seek(0, 1));
    TQObjectInputStream t_in(&t_handle, 20001, false);
    ASSERT_EQ(t_in.readBytes(nullptr, 10), 0u);
    ASSERT_EQ(t_in.mark(), 0u);
    ASSERT_EQ(t_in.readBytes(nullptr, 6), 0u);
    // The mark is at 10 and 6 bytes are read, so a length of 5 ends behind the position and gives
    // 2. A length of 6 ends right at it and moves nothing. The next mark is at 16, and 16 + 19984
    // = 20000 is where the 0x5A lies.
    EXPECT_EQ(t_in.skipFromMark(5), 2u);
    ASSERT_EQ(t_in.skipFromMark(6), 0u);
    ASSERT_EQ(t_in.mark(), 0u);
    ASSERT_EQ(t_in.skipFromMark(19984), 0u);
    uint8_t t_last = 0;
    ASSERT_EQ(t_in.readU8(&t_last), 0u);
    EXPECT_EQ(t_last, 0x5A);
}

TEST(ObjectStream, FalseLengthsAreRefusedBeforeAllocating)
{
    // Lengths beyond the budget, and beyond what the handle holds under a
    // budget that claims more.
    Bytes t_large(20000, 'x');
    // The length reads 0x10000000, 256 MiB, which the budget below allows but the 19996 bytes left
    // in the handle do not.
    t_large[0] = 0x10;
    t_large[1] = t_large[2] = t_large[3] = 0;
    struct Case
    {
        Bytes bytes;
        uint32_t budget;
    };
    // Each budget includes the four length bytes: a budget of 6 leaves 2, so even the small length
    // 3 is refused.
    const Case t_cases[] = {
        {{0x7F, 0xFF, 0xFF, 0xF0, 'a', 'b'}, 6},
        {{0xFF, 0xFF, 0xFF, 0xFF}, 4},
        {{0x00, 0x00, 0x00, 0x03, 'a', 'b'}, 6},
        {t_large, 0x7FFFFFFF},
    };
    for (const Case &t_case : t_cases)
    {
        // Made before the handle and the stream so that it covers their allocations too. Where it
        // cannot see allocations, the size check is left out.
        tq_test::AllocationProbe t_probe;
        TQMemoryFileHandle t_handle(t_case.bytes.data(), uint32_t(t_case.bytes.size()));
        TQObjectInputStream t_in(&t_handle, t_case.budget, true);
        TQStringRef t_string = nullptr;
        EXPECT_EQ(t_in.readStringRef(t_string, true), 2u);
        EXPECT_EQ(t_string, nullptr);
        if (t_probe.sees())
        {
            EXPECT_LT(t_probe.largest(), size_t(1) << 20);
        }
    }
    TQMemoryFileHandle t_handle("abc", 3);
    TQObjectInputStream t_in(&t_handle, 2, false);
    TQStringRef t_string = nullptr;
    // The budget runs out before a terminator is met, so the answer is 3, the end, and not the 2
    // of a false length.
    EXPECT_EQ(t_in.readStringRef(t_string, false), 3u);
    EXPECT_EQ(t_string, nullptr);
}

}  // namespace
