// Stream and mapped file handles.

#include "platform/linux/posix-file-handle.h"

#include "platform/linux/posix-system.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

const char *TQPosixOpenModeString(uint32_t mode)
{
    // By TQSystemOpenMode, up to append.
    static const char *const kModes[kTQSystemOpenModeAppend + 1] = {"r", "w", "r+", "a"};
    return mode <= kTQSystemOpenModeAppend ? kModes[mode] : nullptr;
}

namespace
{

int WhenceOf(int32_t origin)
{
    if (origin > 0)
        return SEEK_SET;
    if (origin == 0)
        return SEEK_CUR;
    return SEEK_END;
}

}  // namespace

// ---- Stream handle ----

void TQSystemFileHandle::close()
{
    if (m_stream != nullptr)
        fclose(m_stream);
    delete this;
}

bool TQSystemFileHandle::isAtEnd()
{
    return feof(m_stream) != 0;
}

bool TQSystemFileHandle::read(void *buffer, uindex_t count, uindex_t &r_read)
{
    // An interrupt from the terminal stops long reads until the engine clears it.
    if (buffer == nullptr || g_posix_engine_state.terminal_interrupt != 0)
        return false;

    uint8_t *t_bytes = static_cast<uint8_t *>(buffer);
    uindex_t t_total = 0;
    errno = 0;
    for (;;)
    {
        size_t t_got = fread(t_bytes + t_total, 1, count, m_stream);
        if (t_got == count)
        {
            r_read = t_total + count;
            return true;
        }
        t_total += uindex_t(t_got);
        r_read = t_total;
        // A short read without an error is the end of the file.
        if (!ferror(m_stream))
            return false;
        clearerr(m_stream);
        // A non-blocking pipe or terminal with nothing more to give: the caller
        // compares the count.
        if (errno == EAGAIN)
            return true;
        count -= uindex_t(t_got);
        if (errno != EINTR)
            return false;
    }
}

bool TQSystemFileHandle::write(const void *buffer, uindex_t count)
{
    const uint8_t *t_bytes = static_cast<const uint8_t *>(buffer);
    for (;;)
    {
        errno = 0;
        size_t t_put = fwrite(t_bytes, 1, count, m_stream);
        if (t_put == count)
            return true;
        int t_error = errno;
        if (!ferror(m_stream) || (t_error != EAGAIN && t_error != EINTR))
            return false;
        clearerr(m_stream);
        t_bytes += t_put;
        count -= uindex_t(t_put);
        // A non-blocking device or pipe that is full: wait until it drains.
        if (t_error == EAGAIN)
        {
            pollfd t_room = {fileno(m_stream), POLLOUT, 0};
            if (poll(&t_room, 1, -1) < 0 && errno != EINTR)
                return false;
        }
    }
}

bool TQSystemFileHandle::seek(int64_t offset, int32_t origin)
{
    return fseeko(m_stream, off_t(offset), WhenceOf(origin)) == 0;
}

bool TQSystemFileHandle::truncate()
{
    off_t t_position = ftello(m_stream);
    if (t_position < 0)
        return false;
    // Bytes still in the buffer would otherwise land after the cut.
    if (fflush(m_stream) != 0)
        return false;
    return ftruncate(fileno(m_stream), t_position) == 0;
}

bool TQSystemFileHandle::sync()
{
    if (m_stream == nullptr)
        return true;
    off_t t_position = ftello(m_stream);
    // A terminal or pipe has no position to come back to: nothing to sync.
    if (t_position < 0)
        return errno == ESPIPE;
    return fseeko(m_stream, t_position, SEEK_SET) == 0;
}

bool TQSystemFileHandle::flush()
{
    return fflush(m_stream) == 0;
}

bool TQSystemFileHandle::putBack(char byte)
{
    int t_byte = static_cast<unsigned char>(byte);
    return ungetc(t_byte, m_stream) == t_byte;
}

uint64_t TQSystemFileHandle::tell()
{
    return uint64_t(ftello(m_stream));
}

void *TQSystemFileHandle::getNativeHandle()
{
    return m_stream;
}

uint64_t TQSystemFileHandle::getSize()
{
    struct stat t_status;
    if (fstat(fileno(m_stream), &t_status) != 0)
        return 0;
    return uint64_t(t_status.st_size);
}

bool TQSystemFileHandle::takeBuffer(void *&, uindex_t &)
{
    return false;
}

FILE *TQSystemFileHandle::getFilePointer()
{
    return m_stream;
}

// ---- Mapped handle ----

TQMappedFileHandle::TQMappedFileHandle(int descriptor, void *address, uint64_t length)
    : m_buffer(static_cast<const uint8_t *>(address)),
      m_position(0),
      m_length(length),
      m_at_end(false),
      m_descriptor(descriptor),
      m_map_address(address),
      m_map_length(length)
{
}

void TQMappedFileHandle::close()
{
    munmap(m_map_address, size_t(m_map_length));
    ::close(m_descriptor);
    // The buffer is the mapping (capacity 0), never heap memory.
    delete this;
}

bool TQMappedFileHandle::isAtEnd()
{
    return m_at_end;
}

bool TQMappedFileHandle::read(void *buffer, uindex_t count, uindex_t &r_read)
{
    uint64_t t_available = m_length - m_position;
    uindex_t t_count = t_available < count ? uindex_t(t_available) : count;
    if (t_count != 0)
        memcpy(buffer, m_buffer + m_position, t_count);
    m_position += t_count;
    m_at_end = t_count < count;
    r_read = t_count;
    return true;
}

bool TQMappedFileHandle::write(const void *, uindex_t)
{
    return false;
}

bool TQMappedFileHandle::seek(int64_t offset, int32_t origin)
{
    int64_t t_base = 0;
    if (origin == 0)
        t_base = int64_t(m_position);
    else if (origin < 0)
        t_base = int64_t(m_length);
    // The length is below 2^32, so the sum cannot overflow.
    if (offset < -int64_t(m_length) || offset > int64_t(m_length))
        return false;
    int64_t t_target = t_base + offset;
    if (t_target < 0 || t_target > int64_t(m_length))
        return false;
    m_position = uint64_t(t_target);
    m_at_end = false;
    return true;
}

bool TQMappedFileHandle::truncate()
{
    return false;
}

bool TQMappedFileHandle::sync()
{
    return true;
}

bool TQMappedFileHandle::flush()
{
    return true;
}

bool TQMappedFileHandle::putBack(char)
{
    if (m_position == 0)
        return false;
    m_position -= 1;
    return true;
}

uint64_t TQMappedFileHandle::tell()
{
    return m_position;
}

void *TQMappedFileHandle::getNativeHandle()
{
    return m_map_address;
}

uint64_t TQMappedFileHandle::getSize()
{
    return m_length;
}

bool TQMappedFileHandle::takeBuffer(void *&, uindex_t &)
{
    return false;
}
