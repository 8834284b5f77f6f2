/*
 * Exercises the file-handle functions over two kinds of handle: one on a temporary stdio stream
 * and one on memory, either borrowed or grown as it is written. Reads and writes share one
 * position, so tests that read back what they wrote seek first. The checks cover the status of
 * each call and also what a refused call leaves behind in the position, the counts and the output
 * pointers.
 */
#include "engine/exec/file-handles.h"
#include "engine/runtime/globals.h"
#include "foundation/memory.h"
#include "platform/linux/posix-file-handle.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace
{

class FileHandles : public testing::Test
{
protected:
    void SetUp() override
    {
        // The C library deletes this file when its stream is closed, so there is no path to clean
        // up.
        FILE *t_stream = tmpfile();
        ASSERT_NE(t_stream, nullptr);
        handle = new TQSystemFileHandle(t_stream);
    }
    void TearDown() override
    {
        handle->close();
        // Both flags are global and stop reads, so they are cleared here even when a test ends
        // early.
        g_interrupt_received = 0;
        g_quit = false;
    }

    TQFileHandle *handle = nullptr;
};

TEST_F(FileHandles, StatusesOfReadsWritesAndSeeks)
{
    // Element size 2 times count 3 gives the 6 bytes that the position shows below.
    EXPECT_EQ(TQFileHandleWrite("abcdef", 2, 3, handle), kTQStreamStatusSuccess);
    // With an element size of 0 there is nothing to write, so a null buffer is accepted and the
    // position stays put.
    EXPECT_EQ(TQFileHandleWrite(nullptr, 0, 5, handle), kTQStreamStatusSuccess);
    EXPECT_EQ(TQFileHandleWrite("x", 1, 1, nullptr), kTQStreamStatusError);
    EXPECT_EQ(TQFileHandleTell(handle), 6u);
    // Written bytes may still sit in the stream's buffer; flushing first lets the size count them.
    ASSERT_TRUE(handle->flush());
    EXPECT_EQ(TQFileHandleGetSize(handle), 6u);

    // Returns to the start; stdio also requires a reposition between writing and reading on one
    // stream.
    ASSERT_EQ(TQFileHandleSeekCurrent(handle, -6), kTQStreamStatusSuccess);
    char t_buffer[8] = {};
    EXPECT_EQ(TQFileHandleReadExact(t_buffer, 2, handle), kTQStreamStatusSuccess);
    EXPECT_EQ(std::string(t_buffer, 2), "ab");

    // A short read at the end is the end, not a failure.
    uindex_t t_read = 0;
    EXPECT_EQ(TQFileHandleRead(t_buffer, 8, handle, t_read), kTQStreamStatusEnd);
    EXPECT_EQ(t_read, 4u);
    EXPECT_EQ(std::string(t_buffer, 4), "cdef");
    // An exact read must deliver every byte, so what is an end for a plain read is an error here.
    EXPECT_EQ(TQFileHandleReadExact(t_buffer, 1, handle), kTQStreamStatusError);
    EXPECT_EQ(TQFileHandleSeekCurrent(handle, -100), kTQStreamStatusError);
}

TEST_F(FileHandles, InterruptsAndQuittingStopReads)
{
    ASSERT_EQ(TQFileHandleWrite("abc", 1, 3, handle), kTQStreamStatusSuccess);
    ASSERT_EQ(TQFileHandleSeekCurrent(handle, -3), kTQStreamStatusSuccess);
    char t_buffer[4];
    // Starts at 9 to show that a refused read sets the count to 0.
    uindex_t t_read = 9;
    g_interrupt_received = 1;
    EXPECT_EQ(TQFileHandleRead(t_buffer, 3, handle, t_read), kTQStreamStatusError);
    EXPECT_EQ(t_read, 0u);
    g_interrupt_received = 0;
    g_quit = true;
    EXPECT_EQ(TQFileHandleReadExact(t_buffer, 3, handle), kTQStreamStatusError);
    // Neither refused read consumed anything.
    EXPECT_EQ(TQFileHandleTell(handle), 0u);
}

// ---- the memory handle ----

TEST(MemoryFileHandle, ShortReadsSeeksAndEnd)
{
    const char t_bytes[] = "abcd";
    // Only the four letters are lent, without the terminating zero.
    TQFileHandle *t_handle = TQMemoryFileHandleCreateWithData(t_bytes, 4);
    ASSERT_NE(t_handle, nullptr);
    char t_buffer[10] = {};
    uindex_t t_read = 0;
    EXPECT_EQ(TQFileHandleRead(t_buffer, 10, t_handle, t_read), kTQStreamStatusEnd);
    EXPECT_EQ(t_read, 4u);
    EXPECT_TRUE(t_handle->isAtEnd());
    ASSERT_EQ(TQFileHandleSeekSet(t_handle, 0), kTQStreamStatusSuccess);
    EXPECT_FALSE(t_handle->isAtEnd());
    EXPECT_EQ(TQFileHandleReadExact(t_buffer, 10, t_handle), kTQStreamStatusError);

    // The end itself is a place to seek to; one byte beyond is not.
    ASSERT_EQ(TQFileHandleSeekEnd(t_handle, 0), kTQStreamStatusSuccess);
    EXPECT_TRUE(TQFileHandleIsAtEnd(t_handle));
    EXPECT_EQ(TQFileHandleSeekCurrent(t_handle, 1), kTQStreamStatusError);
    // INT64_MIN has no positive counterpart in 64 bits, so a range check that negated the offset
    // would overflow.
    EXPECT_EQ(TQFileHandleSeekCurrent(t_handle, INT64_MIN), kTQStreamStatusError);
    EXPECT_EQ(TQFileHandleTell(t_handle), 4u);
    // 'd' is the byte already lying before position 4, so stepping back to 3 leaves the borrowed
    // text as it was.
    EXPECT_EQ(TQFileHandlePutBack('d', t_handle), kTQStreamStatusSuccess);
    EXPECT_EQ(TQFileHandleTell(t_handle), 3u);

    // Borrowed bytes are read-only and stay the caller's.
    EXPECT_EQ(TQFileHandleWrite("x", 1, 1, t_handle), kTQStreamStatusError);
    EXPECT_EQ(TQFileHandleTruncate(t_handle), kTQStreamStatusError);
    void *t_taken = nullptr;
    uindex_t t_length = 7;
    // A borrowed buffer cannot be handed over. The handle is used up all the same and becomes
    // null, while the length keeps its 7.
    EXPECT_EQ(TQMemoryFileHandleTakeBufferChecked(t_handle, t_taken, t_length), kTQStreamStatusError);
    EXPECT_EQ(t_handle, nullptr);
    EXPECT_EQ(t_taken, nullptr);
    EXPECT_EQ(t_length, 7u);
    EXPECT_STREQ(t_bytes, "abcd");
}

TEST(MemoryFileHandle, GrowsByPagesAndPatchesInPlace)
{
    TQMemoryFileHandle *t_memory = TQMemoryFileHandleCreate();
    ASSERT_NE(t_memory, nullptr);
    TQFileHandle *t_handle = t_memory;
    // At position 0 there is no earlier byte to step back to.
    EXPECT_EQ(TQFileHandlePutBack('x', t_handle), kTQStreamStatusError);
    ASSERT_EQ(TQFileHandleWrite("a", 1, 1, t_handle), kTQStreamStatusSuccess);
    EXPECT_EQ(t_memory->getCapacity(), 4096u);
    std::string t_page(4096, 'b');
    // 1 + 4095 bytes fill the first page exactly without growing it; the single byte after that
    // brings the second page.
    ASSERT_EQ(TQFileHandleWrite(t_page.data(), 1, 4095, t_handle), kTQStreamStatusSuccess);
    EXPECT_EQ(t_memory->getCapacity(), 4096u);
    ASSERT_EQ(TQFileHandleWrite(t_page.data(), 1, 1, t_handle), kTQStreamStatusSuccess);
    EXPECT_EQ(t_memory->getCapacity(), 8192u);

    // A patch overwrites, leaves the end alone and returns to the position.
    ASSERT_EQ(TQFileHandleSeekSet(t_handle, 10), kTQStreamStatusSuccess);
    // Two bytes go to offset 1, whatever the current position is.
    EXPECT_EQ(TQFileHandleWriteAt("XY", 2, 1, t_handle), kTQStreamStatusSuccess);
    EXPECT_EQ(TQFileHandleTell(t_handle), 10u);
    EXPECT_EQ(TQFileHandleGetSize(t_handle), 4097u);
    // Offset 5000 lies past the end at 4097; a patch does not extend the contents.
    EXPECT_EQ(TQFileHandleWriteAt("Z", 1, 5000, t_handle), kTQStreamStatusError);
    EXPECT_EQ(TQFileHandleTell(t_handle), 10u);

    // Cuts at the current position, so 10 of the 4097 bytes remain: "a", the patched "XY" and
    // seven "b".
    ASSERT_EQ(TQFileHandleTruncate(t_handle), kTQStreamStatusSuccess);
    void *t_taken = nullptr;
    uindex_t t_length = 0;
    ASSERT_EQ(TQMemoryFileHandleTakeBuffer(t_handle, t_taken, t_length), kTQStreamStatusSuccess);
    EXPECT_EQ(t_handle, nullptr);
    ASSERT_EQ(t_length, 10u);
    EXPECT_EQ(std::string(static_cast<char *>(t_taken), 10), "aXYbbbbbbb");
    // A buffer that was taken belongs to the caller, who frees it.
    TQMemoryDeallocate(t_taken);
}

} // namespace
