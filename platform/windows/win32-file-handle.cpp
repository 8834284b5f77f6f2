#include "platform/windows/win32-file-handle.h"

#include <cerrno>
#include <cstring>
#include <new>

namespace
{

// Windows errors are the C error number after a failure: scripts see them
// through the system error.
void StoreLastError()
{
    errno = int(GetLastError());
}

constexpr uindex_t kLargestRead = 0x400000;

}  // namespace

void TQWin32FileHandle::close()
{
    if (m_handle != nullptr && m_handle != INVALID_HANDLE_VALUE)
        CloseHandle(m_handle);
    delete this;
}

bool TQWin32FileHandle::read(void *buffer, uindex_t count, uindex_t &r_read)
{
    r_read = 0;
    if (m_handle == nullptr || m_handle == INVALID_HANDLE_VALUE)
    {
        StoreLastError();
        return false;
    }
    uint8_t *t_bytes = static_cast<uint8_t *>(buffer);
    return m_is_pipe ? readPipe(t_bytes, count, r_read) : readFile(t_bytes, count, r_read);
}

bool TQWin32FileHandle::readPipe(uint8_t *buffer, uindex_t count, uindex_t &r_read)
{
    DWORD t_waiting = 0;
    if (!PeekNamedPipe(m_handle, nullptr, 0, nullptr, &t_waiting, nullptr))
    {
        DWORD t_error = GetLastError();
        // A console or a redirected file is no pipe: it is read like a file.
        if (t_error == ERROR_INVALID_FUNCTION || t_error == ERROR_INVALID_HANDLE)
            return readFile(buffer, count, r_read);
        m_at_end = t_error == ERROR_HANDLE_EOF || t_error == ERROR_BROKEN_PIPE;
        if (!m_at_end)
            errno = int(t_error);
        return false;
    }
    uindex_t t_pending = m_put_back >= 0 ? 1 : 0;
    uindex_t t_want = count < uindex_t(t_waiting) + t_pending ? count : uindex_t(t_waiting) + t_pending;
    uindex_t t_done = 0;
    if (t_want > 0 && m_put_back >= 0)
    {
        buffer[t_done++] = uint8_t(m_put_back);
        m_put_back = -1;
    }
    if (t_want > t_done)
    {
        DWORD t_got = 0;
        if (!ReadFile(m_handle, buffer + t_done, DWORD(t_want - t_done), &t_got, nullptr))
        {
            DWORD t_error = GetLastError();
            r_read = t_done;
            m_at_end = t_error == ERROR_HANDLE_EOF || t_error == ERROR_BROKEN_PIPE;
            if (!m_at_end)
                errno = int(t_error);
            return false;
        }
        t_done += t_got;
    }
    r_read = t_done;
    m_at_end = false;
    return true;
}

bool TQWin32FileHandle::readFile(uint8_t *buffer, uindex_t count, uindex_t &r_read)
{
    uindex_t t_done = 0;
    bool t_had_put_back = m_put_back >= 0 && count > 0;
    if (t_had_put_back)
    {
        buffer[t_done++] = uint8_t(m_put_back);
        m_put_back = -1;
    }
    while (t_done < count)
    {
        uindex_t t_piece = count - t_done < kLargestRead ? count - t_done : kLargestRead;
        DWORD t_got = 0;
        if (!ReadFile(m_handle, buffer + t_done, DWORD(t_piece), &t_got, nullptr))
        {
            DWORD t_error = GetLastError();
            r_read = t_done;
            // The write end of a pipe read as a file went away: its end.
            if (t_error == ERROR_BROKEN_PIPE || t_error == ERROR_HANDLE_EOF)
            {
                m_at_end = true;
                return t_done > 0;
            }
            errno = int(t_error);
            return false;
        }
        if (t_got == 0)
            break;
        t_done += t_got;
    }
    r_read = t_done;
    m_at_end = t_done < count;
    // A short read straight from the file is its end, not a failure; with a
    // put-back byte in front it answers false, as callers of old expect.
    return !m_at_end || !t_had_put_back;
}

bool TQWin32FileHandle::write(const void *buffer, uindex_t count)
{
    if (this == TQStandardInputHandle)
        return true;
    if (m_handle == nullptr || m_handle == INVALID_HANDLE_VALUE)
        return false;
    DWORD t_written = 0;
    if (!WriteFile(m_handle, buffer, DWORD(count), &t_written, nullptr))
    {
        StoreLastError();
        return false;
    }
    return t_written == count;
}

bool TQWin32FileHandle::seek(int64_t offset, int32_t origin)
{
    DWORD t_method = origin > 0 ? FILE_BEGIN : origin < 0 ? FILE_END : FILE_CURRENT;
    LARGE_INTEGER t_distance;
    t_distance.QuadPart = offset;
    SetLastError(NO_ERROR);
    return SetFilePointerEx(m_handle, t_distance, nullptr, t_method) || GetLastError() == NO_ERROR;
}

bool TQWin32FileHandle::truncate()
{
    return SetEndOfFile(m_handle) != 0;
}

bool TQWin32FileHandle::sync()
{
    LARGE_INTEGER t_zero, t_position;
    t_zero.QuadPart = 0;
    return SetFilePointerEx(m_handle, t_zero, &t_position, FILE_CURRENT) &&
           SetFilePointerEx(m_handle, t_position, nullptr, FILE_BEGIN);
}

bool TQWin32FileHandle::flush()
{
    return FlushFileBuffers(m_handle) != 0;
}

bool TQWin32FileHandle::putBack(char byte)
{
    if (m_put_back >= 0)
        return false;
    m_put_back = int32_t(static_cast<uint8_t>(byte));
    return true;
}

uint64_t TQWin32FileHandle::tell()
{
    LARGE_INTEGER t_zero, t_position;
    t_zero.QuadPart = 0;
    if (!SetFilePointerEx(m_handle, t_zero, &t_position, FILE_CURRENT))
        return 0;
    return uint64_t(t_position.QuadPart);
}

uint64_t TQWin32FileHandle::getSize()
{
    LARGE_INTEGER t_size;
    if (!GetFileSizeEx(m_handle, &t_size))
        return 0;
    return uint64_t(t_size.QuadPart);
}

void TQWin32MappedFileHandle::close()
{
    UnmapViewOfFile(m_view);
    CloseHandle(m_mapping);
    // The memory handle owns no bytes of its own: the view was all.
    TQMemoryFileHandle::close();
}

TQFileHandle *TQWin32MapWholeFile(HANDLE file)
{
    LARGE_INTEGER t_size;
    // A mapping of nothing cannot be made; such files are read plainly.
    if (!GetFileSizeEx(file, &t_size) || t_size.QuadPart == 0)
        return nullptr;
    HANDLE t_mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (t_mapping == nullptr)
        return nullptr;
    const void *t_view = MapViewOfFile(t_mapping, FILE_MAP_READ, 0, 0, 0);
    if (t_view == nullptr)
    {
        CloseHandle(t_mapping);
        return nullptr;
    }
    TQFileHandle *t_handle =
        new (std::nothrow) TQWin32MappedFileHandle(t_mapping, t_view, uint32_t(uint64_t(t_size.QuadPart)));
    if (t_handle == nullptr)
    {
        UnmapViewOfFile(t_view);
        CloseHandle(t_mapping);
    }
    return t_handle;
}
