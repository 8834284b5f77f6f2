#include "engine/exec/file-handles.h"
#include "engine/runtime/globals.h"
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
        g_interrupt_received = 0;
        g_quit = false;
    }

    TQFileHandle *handle = nullptr;
};

TEST_F(FileHandles, StatusesOfReadsWritesAndSeeks)
{
    EXPECT_EQ(TQFileHandleWrite("abcdef", 2, 3, handle), kTQStreamStatusSuccess);
    EXPECT_EQ(TQFileHandleWrite(nullptr, 0, 5, handle), kTQStreamStatusSuccess);
    EXPECT_EQ(TQFileHandleWrite("x", 1, 1, nullptr), kTQStreamStatusError);
    EXPECT_EQ(TQFileHandleTell(handle), 6u);
    ASSERT_TRUE(handle->flush());
    EXPECT_EQ(TQFileHandleGetSize(handle), 6u);

    ASSERT_EQ(TQFileHandleSeekCurrent(handle, -6), kTQStreamStatusSuccess);
    char t_buffer[8] = {};
    EXPECT_EQ(TQFileHandleReadExact(t_buffer, 2, handle), kTQStreamStatusSuccess);
    EXPECT_EQ(std::string(t_buffer, 2), "ab");

    // A short read at the end is the end, not a failure.
    uindex_t t_read = 0;
    EXPECT_EQ(TQFileHandleRead(t_buffer, 8, handle, t_read), kTQStreamStatusEnd);
    EXPECT_EQ(t_read, 4u);
    EXPECT_EQ(std::string(t_buffer, 4), "cdef");
    EXPECT_EQ(TQFileHandleReadExact(t_buffer, 1, handle), kTQStreamStatusError);
    EXPECT_EQ(TQFileHandleSeekCurrent(handle, -100), kTQStreamStatusError);
}

TEST_F(FileHandles, InterruptsAndQuittingStopReads)
{
    ASSERT_EQ(TQFileHandleWrite("abc", 1, 3, handle), kTQStreamStatusSuccess);
    ASSERT_EQ(TQFileHandleSeekCurrent(handle, -3), kTQStreamStatusSuccess);
    char t_buffer[4];
    uindex_t t_read = 9;
    g_interrupt_received = 1;
    EXPECT_EQ(TQFileHandleRead(t_buffer, 3, handle, t_read), kTQStreamStatusError);
    EXPECT_EQ(t_read, 0u);
    g_interrupt_received = 0;
    g_quit = true;
    EXPECT_EQ(TQFileHandleReadExact(t_buffer, 3, handle), kTQStreamStatusError);
    EXPECT_EQ(TQFileHandleTell(handle), 0u);
}

} // namespace
