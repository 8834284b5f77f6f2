// Stream and mapped file handles made by the system interface's open
// operations.

#include "system-test-support.h"

#include "platform/linux/posix-file-handle.h"

#include <cerrno>
#include <fcntl.h>

using namespace tq_sysif_test;

namespace
{

class FileHandleTest : public TempFolderTest
{
protected:
    void TearDown() override
    {
        TQValueRelease(m_path);
        g_posix_engine_state.memory_map = true;
        g_posix_engine_state.terminal_interrupt = 0;
        TempFolderTest::TearDown();
    }

    // Opens the file "f" of the temporary folder.
    TQFileHandle *Open(uint32_t mode, bool map = false)
    {
        if (m_path == nullptr)
            m_path = Str(Path("f"));
        return m_system.openFileMapped(m_path, mode, map);
    }

    static std::string ReadAll(TQFileHandle *handle, uindex_t count)
    {
        std::string t_bytes(count, '\0');
        uindex_t t_read = 0;
        (void)handle->read(&t_bytes[0], count, t_read);  // a short read is false; t_read counts it either way
        t_bytes.resize(t_read);
        return t_bytes;
    }

    TQStringRef m_path = nullptr;
};

TEST_F(FileHandleTest, OpenModes)
{
    // Reading a missing file fails; the other modes create it.
    EXPECT_EQ(Open(kTQSystemOpenModeRead), nullptr);
    EXPECT_EQ(Open(kTQSystemOpenModeRead, true), nullptr);
    for (uint32_t t_mode : {kTQSystemOpenModeWrite, kTQSystemOpenModeUpdate, kTQSystemOpenModeAppend})
    {
        unlink(Path("f").c_str());
        TQFileHandle *t_handle = Open(t_mode);
        ASSERT_NE(t_handle, nullptr) << t_mode;
        EXPECT_TRUE(t_handle->write("ab", 2));
        t_handle->close();
        EXPECT_EQ(ReadFile(Path("f")), "ab") << t_mode;
    }
    EXPECT_EQ(Open(5), nullptr);

    // Write truncates.
    WriteFile(Path("f"), "0123456789");
    TQFileHandle *t_handle = Open(kTQSystemOpenModeWrite);
    ASSERT_NE(t_handle, nullptr);
    EXPECT_TRUE(t_handle->write("xy", 2));
    t_handle->close();
    EXPECT_EQ(ReadFile(Path("f")), "xy");

    // Update writes in place, after a sync between reading and writing.
    WriteFile(Path("f"), "0123456789");
    t_handle = Open(kTQSystemOpenModeUpdate);
    ASSERT_NE(t_handle, nullptr);
    EXPECT_EQ(ReadAll(t_handle, 3), "012");
    EXPECT_TRUE(t_handle->sync());
    EXPECT_TRUE(t_handle->write("AB", 2));
    t_handle->close();
    EXPECT_EQ(ReadFile(Path("f")), "012AB56789");

    // Append writes at the end wherever the position stands.
    WriteFile(Path("f"), "0123");
    t_handle = Open(kTQSystemOpenModeAppend);
    ASSERT_NE(t_handle, nullptr);
    EXPECT_TRUE(t_handle->seek(0, 1));
    EXPECT_TRUE(t_handle->write("xy", 2));
    EXPECT_TRUE(t_handle->flush());
    EXPECT_EQ(t_handle->getSize(), 6u);
    t_handle->close();
    EXPECT_EQ(ReadFile(Path("f")), "0123xy");
}

TEST_F(FileHandleTest, OpenFileModes)
{
    TQStringRef t_path = Str(Path("new"));
    TQFileHandle *t_handle = m_system.openFile(t_path, kTQSystemOpenModeNewUTF8);
    ASSERT_NE(t_handle, nullptr);
    EXPECT_TRUE(t_handle->write("abc", 3));
    EXPECT_TRUE(t_handle->seek(0, 1));
    EXPECT_EQ(ReadAll(t_handle, 3), "abc");
    t_handle->close();

    t_handle = m_system.openFile(t_path, kTQSystemOpenModeRead);
    ASSERT_NE(t_handle, nullptr);
    EXPECT_NE(dynamic_cast<TQSystemFileHandle *>(t_handle), nullptr);  // never mapped
    t_handle->close();
    EXPECT_EQ(m_system.openFile(t_path, 5), nullptr);
    TQValueRelease(t_path);
}

// The same positioning on a stream and on a mapping of "0123456789".
TEST_F(FileHandleTest, SeekTellSizeAndEnd)
{
    WriteFile(Path("f"), "0123456789");
    for (bool t_map : {false, true})
    {
        TQFileHandle *t_handle = Open(kTQSystemOpenModeRead, t_map);
        ASSERT_NE(t_handle, nullptr);
        EXPECT_EQ(dynamic_cast<TQMappedFileHandle *>(t_handle) != nullptr, t_map);
        EXPECT_EQ(t_handle->getSize(), 10u);

        const struct
        {
            int64_t offset;
            int32_t origin;
            uint64_t position;
            char next;
        } kSeeks[] = {
            {3, 1, 3, '3'},   // from the start
            {2, 0, 6, '6'},   // from the current position (after the byte read)
            {-2, -1, 8, '8'}, // from the end
            {0, 5, 0, '0'},   // any positive origin is the start
            {-1, 0, 0, '0'},  // back over the byte just read
        };
        for (const auto &t_seek : kSeeks)
        {
            ASSERT_TRUE(t_handle->seek(t_seek.offset, t_seek.origin)) << t_seek.offset << " " << t_seek.origin;
            EXPECT_EQ(t_handle->tell(), t_seek.position);
            EXPECT_EQ(ReadAll(t_handle, 1), std::string(1, t_seek.next));
        }

        // A read past the end gives what there is and marks the end: a stream
        // answers false, a mapping true.
        ASSERT_TRUE(t_handle->seek(-4, -1));
        EXPECT_FALSE(t_handle->isAtEnd());
        char t_buffer[10];
        uindex_t t_read = 0;
        EXPECT_EQ(t_handle->read(t_buffer, 10, t_read), t_map);
        EXPECT_EQ(t_read, 4u);
        EXPECT_EQ(std::string(t_buffer, 4), "6789");
        EXPECT_TRUE(t_handle->isAtEnd());
        EXPECT_TRUE(t_handle->seek(0, 1));
        EXPECT_FALSE(t_handle->isAtEnd());

        // Putting a byte back makes it the next one read.
        EXPECT_EQ(ReadAll(t_handle, 2), "01");
        EXPECT_TRUE(t_handle->putBack('1'));
        EXPECT_EQ(ReadAll(t_handle, 1), "1");

        EXPECT_FALSE(t_handle->write("z", 1));
        t_handle->close();
    }
    EXPECT_EQ(ReadFile(Path("f")), "0123456789");
}

TEST_F(FileHandleTest, MappedHandle)
{
    // Empty files are never mapped; one byte is.
    WriteFile(Path("f"), "");
    TQFileHandle *t_handle = Open(kTQSystemOpenModeRead, true);
    ASSERT_NE(t_handle, nullptr);
    EXPECT_NE(dynamic_cast<TQSystemFileHandle *>(t_handle), nullptr);
    t_handle->close();

    WriteFile(Path("f"), "z");
    t_handle = Open(kTQSystemOpenModeRead, true);
    ASSERT_NE(t_handle, nullptr);
    ASSERT_NE(dynamic_cast<TQMappedFileHandle *>(t_handle), nullptr);
    EXPECT_EQ(*static_cast<const char *>(t_handle->getNativeHandle()), 'z');
    t_handle->close();

    // Only mode 0 maps, and only while the engine's option is on.
    t_handle = Open(kTQSystemOpenModeUpdate, true);
    ASSERT_NE(t_handle, nullptr);
    EXPECT_NE(dynamic_cast<TQSystemFileHandle *>(t_handle), nullptr);
    t_handle->close();
    g_posix_engine_state.memory_map = false;
    t_handle = Open(kTQSystemOpenModeRead, true);
    ASSERT_NE(t_handle, nullptr);
    EXPECT_NE(dynamic_cast<TQSystemFileHandle *>(t_handle), nullptr);
    t_handle->close();
    g_posix_engine_state.memory_map = true;

    WriteFile(Path("f"), "0123456789");
    t_handle = Open(kTQSystemOpenModeRead, true);
    ASSERT_NE(dynamic_cast<TQMappedFileHandle *>(t_handle), nullptr);
    EXPECT_FALSE(t_handle->putBack('x'));  // at the start
    EXPECT_FALSE(t_handle->seek(11, 1));
    EXPECT_FALSE(t_handle->seek(-1, 1));
    EXPECT_FALSE(t_handle->seek(1, -1));
    EXPECT_EQ(t_handle->tell(), 0u);
    EXPECT_TRUE(t_handle->seek(10, 1));
    EXPECT_TRUE(t_handle->seek(0, -1));
    EXPECT_EQ(t_handle->tell(), 10u);
    EXPECT_FALSE(t_handle->truncate());
    EXPECT_TRUE(t_handle->sync());
    EXPECT_TRUE(t_handle->flush());
    void *t_buffer = nullptr;
    uindex_t t_length = 0;
    EXPECT_FALSE(t_handle->takeBuffer(t_buffer, t_length));
    t_handle->close();
}

TEST_F(FileHandleTest, StreamTruncateAndSync)
{
    WriteFile(Path("f"), "0123456789");
    TQFileHandle *t_handle = Open(kTQSystemOpenModeUpdate);
    ASSERT_NE(t_handle, nullptr);
    ASSERT_TRUE(t_handle->seek(4, 1));
    EXPECT_TRUE(t_handle->truncate());
    EXPECT_EQ(t_handle->getSize(), 4u);
    EXPECT_TRUE(t_handle->write("AB", 2));
    EXPECT_TRUE(t_handle->sync());
    EXPECT_EQ(t_handle->tell(), 6u);
    void *t_buffer = nullptr;
    uindex_t t_length = 0;
    EXPECT_FALSE(t_handle->takeBuffer(t_buffer, t_length));
    FILE *t_stream = static_cast<TQSystemFileHandle *>(t_handle)->getFilePointer();
    EXPECT_EQ(t_stream, t_handle->getNativeHandle());
    t_handle->close();
    EXPECT_EQ(ReadFile(Path("f")), "0123AB");
}

TEST_F(FileHandleTest, TerminalInterruptStopsStreamReads)
{
    WriteFile(Path("f"), "0123");
    TQFileHandle *t_handle = Open(kTQSystemOpenModeRead);
    ASSERT_NE(t_handle, nullptr);
    char t_buffer[4];
    uindex_t t_read = 99;
    g_posix_engine_state.terminal_interrupt = 1;
    EXPECT_FALSE(t_handle->read(t_buffer, 4, t_read));
    EXPECT_EQ(t_handle->tell(), 0u);
    g_posix_engine_state.terminal_interrupt = 0;
    EXPECT_FALSE(t_handle->read(nullptr, 4, t_read));
    EXPECT_TRUE(t_handle->read(t_buffer, 4, t_read));
    EXPECT_EQ(t_read, 4u);
    t_handle->close();
}

TEST_F(FileHandleTest, StandardStreamsOverPipes)
{
    EXPECT_EQ(m_system.openStdFile(0, 4), nullptr);

    int t_pipe[2];
    ASSERT_EQ(pipe(t_pipe), 0);
    TQFileHandle *t_reader = m_system.openStdFile(t_pipe[0], kTQSystemOpenModeRead);
    TQFileHandle *t_writer = m_system.openStdFile(t_pipe[1], kTQSystemOpenModeWrite);
    ASSERT_NE(t_reader, nullptr);
    ASSERT_NE(t_writer, nullptr);

    // A non-blocking pipe without more data gives what it has, and true.
    ASSERT_EQ(fcntl(t_pipe[0], F_SETFL, fcntl(t_pipe[0], F_GETFL) | O_NONBLOCK), 0);
    EXPECT_TRUE(t_writer->write("abc", 3));
    EXPECT_TRUE(t_writer->flush());
    char t_buffer[8];
    uindex_t t_read = 0;
    EXPECT_TRUE(t_reader->read(t_buffer, 8, t_read));
    EXPECT_EQ(t_read, 3u);
    EXPECT_EQ(std::string(t_buffer, 3), "abc");
    EXPECT_FALSE(t_reader->isAtEnd());

    // Once the writer is gone the reader is at the end.
    t_writer->close();
    EXPECT_FALSE(t_reader->read(t_buffer, 8, t_read));
    EXPECT_EQ(t_read, 0u);
    EXPECT_TRUE(t_reader->isAtEnd());
    t_reader->close();
    EXPECT_EQ(fcntl(t_pipe[0], F_GETFD), -1);  // closed with the handle
}

}  // namespace
