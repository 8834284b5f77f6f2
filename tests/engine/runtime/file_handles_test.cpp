/*
 * Checks the status, position and size that file handles report when backed by a temporary stream,
 * by memory or by a caller's callbacks, and then byte order mark detection on raw bytes and
 * through a handle. Most steps go through the TQFileHandle functions, which return a stream
 * status; direct method calls look at the end flag, the capacity and the plain success flag. Steps
 * within a test build on each other, since each read, write or seek starts at the position the
 * last one left. The interrupt flag, the quit flag and the standard input handle are globals, so
 * whatever a test sets there has to be put back.
 */
#include "engine/runtime/file-handles.h"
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
        FILE *t_stream = tmpfile();
        ASSERT_NE(t_stream, nullptr);
        handle = new TQSystemFileHandle(t_stream);
    }
    void TearDown() override
    {
        handle->close();
        // These flags outlive the fixture object. The quit flag is still set when the interrupt
        // test ends, and later reads would fail if it stayed so.
        g_interrupt_received = 0;
        g_quit = false;
    }

    TQFileHandle *handle = nullptr;
};

TEST_F(FileHandles, StatusesOfReadsWritesAndSeeks)
{
    // Size and count multiply: 2 times 3 is 6 bytes, which the position and the size below
    // confirm.
    EXPECT_EQ(TQFileHandleWrite("abcdef", 2, 3, handle), kTQStreamStatusSuccess);
    // Zero times five is no bytes at all, so the null buffer is accepted.
    EXPECT_EQ(TQFileHandleWrite(nullptr, 0, 5, handle), kTQStreamStatusSuccess);
    EXPECT_EQ(TQFileHandleWrite("x", 1, 1, nullptr), kTQStreamStatusError);
    EXPECT_EQ(TQFileHandleTell(handle), 6u);
    // stdio may still hold the six bytes in its own buffer, so they are pushed out before the size
    // is asked for.
    ASSERT_TRUE(handle->flush());
    EXPECT_EQ(TQFileHandleGetSize(handle), 6u);

    // Goes from 6 back to 0. C also requires a flush or a reposition between writing to a stream
    // and reading from it.
    ASSERT_EQ(TQFileHandleSeekCurrent(handle, -6), kTQStreamStatusSuccess);
    char t_buffer[8] = {};
    EXPECT_EQ(TQFileHandleReadExact(t_buffer, 2, handle), kTQStreamStatusSuccess);
    EXPECT_EQ(std::string(t_buffer, 2), "ab");

    // A short read at the end is the end, not a failure.
    uindex_t t_read = 0;
    EXPECT_EQ(TQFileHandleRead(t_buffer, 8, handle, t_read), kTQStreamStatusEnd);
    EXPECT_EQ(t_read, 4u);
    EXPECT_EQ(std::string(t_buffer, 4), "cdef");
    // The exact form has no end status: at position 6 of 6 it cannot deliver its one byte, and
    // that is an error.
    EXPECT_EQ(TQFileHandleReadExact(t_buffer, 1, handle), kTQStreamStatusError);
    // 6 minus 100 would land before the start.
    EXPECT_EQ(TQFileHandleSeekCurrent(handle, -100), kTQStreamStatusError);
}

TEST_F(FileHandles, InterruptsAndQuittingStopReads)
{
    ASSERT_EQ(TQFileHandleWrite("abc", 1, 3, handle), kTQStreamStatusSuccess);
    ASSERT_EQ(TQFileHandleSeekCurrent(handle, -3), kTQStreamStatusSuccess);
    char t_buffer[4];
    // Starts at a value no read here could give, so the 0 below proves that a refused read still
    // sets the count.
    uindex_t t_read = 9;
    // Three bytes are waiting at position 0, so only the flag can make this read fail.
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
    // The array also holds a terminating zero; passing 4 keeps it out of the data.
    TQFileHandle *t_handle = TQMemoryFileHandleCreateWithData(t_bytes, 4);
    ASSERT_NE(t_handle, nullptr);
    char t_buffer[10] = {};
    uindex_t t_read = 0;
    EXPECT_EQ(TQFileHandleRead(t_buffer, 10, t_handle, t_read), kTQStreamStatusEnd);
    EXPECT_EQ(t_read, 4u);
    EXPECT_TRUE(t_handle->isAtEnd());
    ASSERT_EQ(TQFileHandleSeekSet(t_handle, 0), kTQStreamStatusSuccess);
    // The seek clears the end flag that the short read had set.
    EXPECT_FALSE(t_handle->isAtEnd());
    EXPECT_EQ(TQFileHandleReadExact(t_buffer, 10, t_handle), kTQStreamStatusError);

    // The end itself is a place to seek to; one byte beyond is not.
    ASSERT_EQ(TQFileHandleSeekEnd(t_handle, 0), kTQStreamStatusSuccess);
    EXPECT_TRUE(TQFileHandleIsAtEnd(t_handle));
    EXPECT_EQ(TQFileHandleSeekCurrent(t_handle, 1), kTQStreamStatusError);
    // The most negative offset has no positive counterpart in 64 bits, so a bounds check that
    // negates it would overflow.
    EXPECT_EQ(TQFileHandleSeekCurrent(t_handle, INT64_MIN), kTQStreamStatusError);
    EXPECT_EQ(TQFileHandleTell(t_handle), 4u);
    // Steps back from 4 to 3, where the borrowed data already holds this same 'd'.
    EXPECT_EQ(TQFileHandlePutBack('d', t_handle), kTQStreamStatusSuccess);
    EXPECT_EQ(TQFileHandleTell(t_handle), 3u);

    // Borrowed bytes are read-only and stay the caller's.
    EXPECT_EQ(TQFileHandleWrite("x", 1, 1, t_handle), kTQStreamStatusError);
    EXPECT_EQ(TQFileHandleTruncate(t_handle), kTQStreamStatusError);
    void *t_taken = nullptr;
    uindex_t t_length = 7;
    // Even a failed take uses up the handle and nulls the caller's pointer, so no close follows.
    // The length keeps its marker value of 7.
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
    // At position 0 there is no earlier byte to step back over.
    EXPECT_EQ(TQFileHandlePutBack('x', t_handle), kTQStreamStatusError);
    ASSERT_EQ(TQFileHandleWrite("a", 1, 1, t_handle), kTQStreamStatusSuccess);
    EXPECT_EQ(t_memory->getCapacity(), 4096u);
    std::string t_page(4096, 'b');
    // 1 plus 4095 fills the first page exactly without growing it; the next single byte makes 4097
    // and brings in a second page.
    ASSERT_EQ(TQFileHandleWrite(t_page.data(), 1, 4095, t_handle), kTQStreamStatusSuccess);
    EXPECT_EQ(t_memory->getCapacity(), 4096u);
    ASSERT_EQ(TQFileHandleWrite(t_page.data(), 1, 1, t_handle), kTQStreamStatusSuccess);
    EXPECT_EQ(t_memory->getCapacity(), 8192u);

    // A patch overwrites, leaves the end alone and returns to the position.
    ASSERT_EQ(TQFileHandleSeekSet(t_handle, 10), kTQStreamStatusSuccess);
    // The arguments after the data are length, then offset: two bytes go to offsets 1 and 2.
    EXPECT_EQ(TQFileHandleWriteAt("XY", 2, 1, t_handle), kTQStreamStatusSuccess);
    EXPECT_EQ(TQFileHandleTell(t_handle), 10u);
    EXPECT_EQ(TQFileHandleGetSize(t_handle), 4097u);
    // Offset 5000 lies past the 4097 bytes held; the patch is refused, not padded, and the
    // position stays at 10.
    EXPECT_EQ(TQFileHandleWriteAt("Z", 1, 5000, t_handle), kTQStreamStatusError);
    EXPECT_EQ(TQFileHandleTell(t_handle), 10u);

    // Cuts at the current position, so 4097 bytes become 10.
    ASSERT_EQ(TQFileHandleTruncate(t_handle), kTQStreamStatusSuccess);
    void *t_taken = nullptr;
    uindex_t t_length = 0;
    // The buffer now belongs to the caller, who frees it with TQMemoryDeallocate; the handle is
    // gone.
    ASSERT_EQ(TQMemoryFileHandleTakeBuffer(t_handle, t_taken, t_length), kTQStreamStatusSuccess);
    EXPECT_EQ(t_handle, nullptr);
    ASSERT_EQ(t_length, 10u);
    EXPECT_EQ(std::string(static_cast<char *>(t_taken), 10), "aXYbbbbbbb");
    TQMemoryDeallocate(t_taken);
}

} // namespace

namespace
{

TEST(MemoryFileHandle, GrowthPastFourGibibytesIsRefusedAndKeepsTheContents)
{
    TQFileHandle *t_handle = TQMemoryFileHandleCreate();
    ASSERT_NE(t_handle, nullptr);
    ASSERT_TRUE(t_handle->write("ab", 2));
    // Position 2 plus nearly 4 GiB does not fit 32 bits; a 32-bit sum would
    // wrap to a tiny size and overrun the buffer.
    char t_byte = 'x';
    // 2 plus 4294967294 is exactly 2 to the 32nd, which wraps to 0. The source is a single byte,
    // so the refusal has to come before any copying.
    EXPECT_FALSE(t_handle->write(&t_byte, uindex_t(UINT32_MAX - 1)));
    EXPECT_EQ(t_handle->tell(), 2u);
    EXPECT_EQ(t_handle->getSize(), 2u);
    // The handle stays usable after the refusal, and 'c' lands right behind "ab".
    EXPECT_TRUE(t_handle->write("c", 1));
    void *t_bytes = nullptr;
    uindex_t t_length = 0;
    ASSERT_EQ(TQMemoryFileHandleTakeBuffer(t_handle, t_bytes, t_length), kTQStreamStatusSuccess);
    EXPECT_EQ(std::string(static_cast<char *>(t_bytes), t_length), "abc");
    TQMemoryDeallocate(t_bytes);
}

TEST(FileHandleWrite, StandardInputSwallowsWrites)
{
    const char t_bytes[] = "abc";
    TQFileHandle *t_stdin = TQMemoryFileHandleCreateWithData(t_bytes, 3);
    ASSERT_NE(t_stdin, nullptr);
    TQStandardInputHandle = t_stdin;
    // A borrowed memory handle refuses writes, so success means nothing ran.
    EXPECT_EQ(TQFileHandleWrite("x", 1, 1, t_stdin), kTQStreamStatusSuccess);
    // With the global cleared, the same call on the same handle fails, so the earlier success came
    // from matching it. Clearing it before the close also keeps it from pointing at a closed
    // handle.
    TQStandardInputHandle = nullptr;
    EXPECT_EQ(TQFileHandleWrite("x", 1, 1, t_stdin), kTQStreamStatusError);
    t_stdin->close();
}

// A source of the bytes "hello" that reports its end as status 3.
struct CallbackSource
{
    std::string bytes = "hello";
    uint64_t position = 0;
    bool fail = false;
};

// Hands out the smaller of what was asked and what is left. At position 1, a request for 8 gives 4
// bytes and the end status; a request for exactly the rest is still a success, and only the next
// read reports the end. The failing path leaves the count untouched.
uint32_t CallbackRead(void *context, void *buffer, uindex_t count, uindex_t &r_read)
{
    auto *t_source = static_cast<CallbackSource *>(context);
    if (t_source->fail)
        return 7;
    uint64_t t_left = t_source->bytes.size() - t_source->position;
    r_read = uindex_t(count < t_left ? count : t_left);
    memcpy(buffer, t_source->bytes.data() + t_source->position, r_read);
    t_source->position += r_read;
    return r_read < count ? kTQStreamStatusEnd : kTQStreamStatusSuccess;
}

uint64_t CallbackTell(void *context)
{
    return static_cast<CallbackSource *>(context)->position;
}

// Zero means success. An offset equal to the size is allowed, so 5 is valid for "hello"; a refused
// seek leaves the position alone.
int32_t CallbackSeekSet(void *context, int64_t offset)
{
    auto *t_source = static_cast<CallbackSource *>(context);
    if (offset < 0 || uint64_t(offset) > t_source->bytes.size())
        return 1;
    t_source->position = uint64_t(offset);
    return 0;
}

int32_t CallbackSeekCurrent(void *context, int64_t offset)
{
    auto *t_source = static_cast<CallbackSource *>(context);
    // Going through the absolute seek applies the same bounds: position 3 with offset -2 becomes
    // 1.
    return CallbackSeekSet(context, int64_t(t_source->position) + offset);
}

TEST(CallbackFileHandle, ReadsSeeksAndRefusesWhatItCannotDo)
{
    // The table supplies a read, a tell and two seeks. Nothing in it can write, truncate or find
    // the end, hence the refusals below.
    static const TQFileHandleCallbacks s_callbacks = {CallbackRead, CallbackTell, CallbackSeekSet, CallbackSeekCurrent};
    CallbackSource t_source;
    TQFileHandle *t_handle = TQCallbackFileHandleCreate(&s_callbacks, &t_source);
    ASSERT_NE(t_handle, nullptr);
    char t_buffer[8] = {};
    EXPECT_EQ(TQFileHandleReadExact(t_buffer, 3, t_handle), kTQStreamStatusSuccess);
    EXPECT_EQ(std::string(t_buffer, 3), "hel");
    EXPECT_FALSE(t_handle->isAtEnd());
    EXPECT_EQ(TQFileHandleSeekCurrent(t_handle, -2), kTQStreamStatusSuccess);
    EXPECT_EQ(TQFileHandleTell(t_handle), 1u);
    uindex_t t_read = 0;
    EXPECT_EQ(TQFileHandleRead(t_buffer, 8, t_handle, t_read), kTQStreamStatusEnd);
    EXPECT_EQ(std::string(t_buffer, t_read), "ello");
    EXPECT_EQ(TQFileHandleSeekSet(t_handle, 4), kTQStreamStatusSuccess);
    EXPECT_EQ(TQFileHandleSeekEnd(t_handle, 0), kTQStreamStatusError);
    EXPECT_EQ(TQFileHandleWrite("x", 1, 1, t_handle), kTQStreamStatusError);
    EXPECT_EQ(TQFileHandleTruncate(t_handle), kTQStreamStatusError);
    EXPECT_EQ(TQFileHandlePutBack('o', t_handle), kTQStreamStatusError);
    EXPECT_EQ(TQFileHandleFlush(t_handle), kTQStreamStatusSuccess);
    // An unknown size comes back as 0, not as an error, so 0 does not mean empty here: the source
    // holds five bytes.
    EXPECT_EQ(TQFileHandleGetSize(t_handle), 0u);
    // Any other status is an error that clears the end.
    t_source.fail = true;
    EXPECT_EQ(TQFileHandleRead(t_buffer, 1, t_handle, t_read), kTQStreamStatusError);
    EXPECT_FALSE(t_handle->isAtEnd());
    // The context stays its owner's.
    t_handle->close();
    EXPECT_EQ(t_source.bytes, "hello");

    // Absent callbacks turn into error statuses instead of calls through null.
    static const TQFileHandleCallbacks s_empty = {nullptr, nullptr, nullptr, nullptr};
    t_handle = TQCallbackFileHandleCreate(&s_empty, nullptr);
    ASSERT_NE(t_handle, nullptr);
    EXPECT_EQ(TQFileHandleRead(t_buffer, 1, t_handle, t_read), kTQStreamStatusError);
    EXPECT_EQ(TQFileHandleSeekSet(t_handle, 0), kTQStreamStatusError);
    t_handle->close();
}

TEST(ByteOrderMarks, FirstMatchingRuleWins)
{
    struct Case
    {
        // Built with explicit lengths where marks contain zero bytes, since a plain literal would
        // stop at the first one.
        std::string bytes;
        TQDetectedTextEncoding encoding;
        uindex_t mark;
    };
    // FF FE opens both little-endian marks, so the four-byte one must be tried first. With only
    // three bytes it cannot match, and the two-byte mark wins.
    const Case t_cases[] = {
        {std::string("\xFF\xFE\x00\x00", 4), kTQDetectedTextEncodingUTF32LE, 4},
        {std::string("\xFF\xFE\x41\x00", 4), kTQDetectedTextEncodingUTF16LE, 2},
        {std::string("\xFF\xFE\x00", 3), kTQDetectedTextEncodingUTF16LE, 2},
        {std::string("\x00\x00\xFE\xFF", 4), kTQDetectedTextEncodingUTF32BE, 4},
        {std::string("\xFE\xFF", 2), kTQDetectedTextEncodingUTF16BE, 2},
        {std::string("\xEF\xBB\xBF", 3), kTQDetectedTextEncodingUTF8, 3},
        {std::string("\xEF\xBB", 2), kTQDetectedTextEncodingNative, 0},
        {std::string("\xFF", 1), kTQDetectedTextEncodingNative, 0},
        {std::string("abcd"), kTQDetectedTextEncodingNative, 0},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(testing::PrintToString(t_case.bytes));
        // Starts at 99 to show that a length of 0 is really written when no mark is found.
        uindex_t t_mark = 99;
        EXPECT_EQ(TQTextDetectByteOrderMark(t_case.bytes.data(), uindex_t(t_case.bytes.size()), t_mark), t_case.encoding);
        EXPECT_EQ(t_mark, t_case.mark);
        // The handle form gives the same and leaves the position alone.
        TQFileHandle *t_handle = TQMemoryFileHandleCreateWithData(t_case.bytes.data(), uint32_t(t_case.bytes.size()));
        ASSERT_NE(t_handle, nullptr);
        // Starting at 1 shows that detection looks from the beginning of the data and then
        // restores the position. Even the one-byte case allows this, as 1 is its end.
        ASSERT_EQ(TQFileHandleSeekSet(t_handle, 1), kTQStreamStatusSuccess);
        t_mark = 99;
        EXPECT_EQ(TQFileHandleDetectByteOrderMark(t_handle, t_mark), t_case.encoding);
        EXPECT_EQ(t_mark, t_case.mark);
        EXPECT_EQ(TQFileHandleTell(t_handle), 1u);
        t_handle->close();
    }
}

}  // namespace
