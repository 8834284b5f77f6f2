// The execution layer's operations on file handles: every reader and writer
// of stored data goes through them.

#include "engine/runtime/file-handles.h"

#include "engine/runtime/globals.h"
#include "foundation/memory.h"

#include <cstring>
#include <new>

TQFileHandle *TQStandardInputHandle = nullptr;
TQFileHandle *TQStandardOutputHandle = nullptr;
TQFileHandle *TQStandardErrorHandle = nullptr;

uint32_t TQFileHandleRead(void *buffer, uindex_t count, TQFileHandle *handle, uindex_t &r_read)
{
    r_read = 0;
    if (buffer == nullptr || handle == nullptr || g_interrupt_received != 0)
        return kTQStreamStatusError;
    uindex_t t_read = 0;
    bool t_ok = handle->read(buffer, count, t_read);
    r_read = t_read;
    // A short read at the end of the data is not a failure.
    bool t_at_end = handle->isAtEnd();
    if (!t_ok && !t_at_end)
        return kTQStreamStatusError;
    if (t_at_end)
        return kTQStreamStatusEnd;
    return kTQStreamStatusSuccess;
}

uint32_t TQFileHandleReadExact(void *buffer, uindex_t count, TQFileHandle *handle)
{
    if (buffer == nullptr || handle == nullptr || g_interrupt_received != 0 || g_quit)
        return kTQStreamStatusError;
    uindex_t t_read = 0;
    if (!handle->read(buffer, count, t_read) || t_read != count)
        return kTQStreamStatusError;
    return kTQStreamStatusSuccess;
}

uint32_t TQFileHandleWrite(const void *buffer, uindex_t size, uindex_t count, TQFileHandle *handle)
{
    if (handle == nullptr)
        return kTQStreamStatusError;
    if (handle == TQStandardInputHandle)
        return kTQStreamStatusSuccess;
    uint64_t t_total = uint64_t(size) * count;
    if (t_total > UINT32_MAX)
        return kTQStreamStatusError;
    if (t_total == 0)
        return kTQStreamStatusSuccess;
    if (buffer == nullptr || !handle->write(buffer, uindex_t(t_total)))
        return kTQStreamStatusError;
    return kTQStreamStatusSuccess;
}

uint32_t TQFileHandleSeekCurrent(TQFileHandle *handle, int64_t offset)
{
    if (handle == nullptr || !handle->seek(offset, 0))
        return kTQStreamStatusError;
    return kTQStreamStatusSuccess;
}

uint64_t TQFileHandleTell(TQFileHandle *handle)
{
    return handle != nullptr ? handle->tell() : 0;
}

uint64_t TQFileHandleGetSize(TQFileHandle *handle)
{
    return handle != nullptr ? handle->getSize() : 0;
}

uint32_t TQFileHandleSeekSet(TQFileHandle *handle, int64_t offset)
{
    if (handle == nullptr || !handle->seek(offset, 1))
        return kTQStreamStatusError;
    return kTQStreamStatusSuccess;
}

uint32_t TQFileHandleSeekEnd(TQFileHandle *handle, int64_t offset)
{
    if (handle == nullptr || !handle->seek(offset, -1))
        return kTQStreamStatusError;
    return kTQStreamStatusSuccess;
}

uint32_t TQFileHandlePutBack(char byte, TQFileHandle *handle)
{
    return handle != nullptr && handle->putBack(byte) ? kTQStreamStatusSuccess : kTQStreamStatusError;
}

uint32_t TQFileHandleFlush(TQFileHandle *handle)
{
    return handle != nullptr && handle->flush() ? kTQStreamStatusSuccess : kTQStreamStatusError;
}

uint32_t TQFileHandleSync(TQFileHandle *handle)
{
    return handle != nullptr && handle->sync() ? kTQStreamStatusSuccess : kTQStreamStatusError;
}

uint32_t TQFileHandleTruncate(TQFileHandle *handle)
{
    return handle != nullptr && handle->truncate() ? kTQStreamStatusSuccess : kTQStreamStatusError;
}

void TQFileHandleClose(TQFileHandle *&x_handle)
{
    if (x_handle == nullptr)
        return;
    TQFileHandle *t_handle = x_handle;
    x_handle = nullptr;
    t_handle->close();
}

bool TQFileHandleIsAtEnd(TQFileHandle *handle)
{
    return handle != nullptr && handle->tell() == handle->getSize();
}

uint32_t TQFileHandleWriteAt(const void *bytes, uindex_t length, uint32_t position, TQFileHandle *handle)
{
    if (handle == nullptr)
        return kTQStreamStatusError;
    uint64_t t_back = handle->tell();
    bool t_ok = handle->seek(int64_t(position), 1);
    t_ok = t_ok && (length == 0 || handle->write(bytes, length));
    // Return even after a failed write, so the caller's position holds.
    bool t_returned = handle->seek(int64_t(t_back), 1);
    return t_ok && t_returned ? kTQStreamStatusSuccess : kTQStreamStatusError;
}

// ---- Bytes in memory ----

TQMemoryFileHandle::~TQMemoryFileHandle()
{
    if (m_capacity != 0)
        TQMemoryDeallocate(m_buffer);
}

void TQMemoryFileHandle::close()
{
    delete this;
}

bool TQMemoryFileHandle::read(void *buffer, uindex_t count, uindex_t &r_read)
{
    uint32_t t_available = m_end - m_position;
    uint32_t t_count = count;
    m_at_end = t_available < count;
    if (m_at_end)
        t_count = t_available;
    if (t_count != 0)
        memcpy(buffer, m_buffer + m_position, t_count);
    m_position += t_count;
    r_read = t_count;
    return true;
}

bool TQMemoryFileHandle::write(const void *buffer, uindex_t count)
{
    if (m_buffer != nullptr && m_capacity == 0)
        return false;
    uint64_t t_needed = uint64_t(m_position) + count;
    if (t_needed > m_capacity)
    {
        // Whole pages with room to spare, so byte-at-a-time writers do not
        // reallocate every time. Sizes are 32-bit: beyond 4 GiB the write is
        // refused, and the last page is cut short rather than wrap.
        if (t_needed > UINT32_MAX)
            return false;
        uint64_t t_size = (t_needed + 4096) & ~uint64_t(4095);
        if (t_size > UINT32_MAX)
            t_size = UINT32_MAX;
        uint8_t *t_grown;
        if (!TQMemoryReallocate(m_buffer, size_t(t_size), t_grown))
            return false;
        m_buffer = t_grown;
        m_capacity = uint32_t(t_size);
    }
    if (count != 0)
        memcpy(m_buffer + m_position, buffer, count);
    m_position += count;
    if (m_position > m_end)
        m_end = m_position;
    m_at_end = false;
    return true;
}

bool TQMemoryFileHandle::seek(int64_t offset, int32_t origin)
{
    int64_t t_base = origin > 0 ? 0 : origin == 0 ? int64_t(m_position) : int64_t(m_end);
    // No overflow: the base is 32-bit and offsets that far out are refused.
    if (offset > INT64_MAX / 2 || offset < INT64_MIN / 2)
        return false;
    int64_t t_target = t_base + offset;
    if (t_target < 0 || t_target > int64_t(m_end))
        return false;
    m_position = uint32_t(t_target);
    m_at_end = false;
    return true;
}

bool TQMemoryFileHandle::truncate()
{
    if (m_capacity == 0)
        return false;
    m_end = m_position;
    return true;
}

bool TQMemoryFileHandle::putBack(char)
{
    if (m_position == 0)
        return false;
    m_position--;
    return true;
}

bool TQMemoryFileHandle::takeBuffer(void *&r_buffer, uindex_t &r_length)
{
    if (m_capacity == 0 && m_buffer != nullptr)
        return false;
    uint8_t *t_bytes = m_buffer;
    // Even an empty handle hands over a block, so callers always free one.
    if (!TQMemoryReallocate(m_buffer, m_end != 0 ? m_end : 1, t_bytes))
        return false;
    r_buffer = t_bytes;
    r_length = m_end;
    m_buffer = nullptr;
    m_position = m_end = m_capacity = 0;
    m_at_end = false;
    return true;
}

TQMemoryFileHandle *TQMemoryFileHandleCreateWithData(const void *bytes, uint32_t length)
{
    return new (std::nothrow) TQMemoryFileHandle(bytes, length);
}

TQMemoryFileHandle *TQMemoryFileHandleCreate()
{
    return new (std::nothrow) TQMemoryFileHandle();
}

uint32_t TQMemoryFileHandleTakeBuffer(TQFileHandle *&x_handle, void *&r_buffer, uindex_t &r_length)
{
    void *t_buffer = nullptr;
    uindex_t t_length = 0;
    bool t_ok = x_handle != nullptr && x_handle->takeBuffer(t_buffer, t_length);
    r_buffer = t_buffer;
    r_length = t_length;
    TQFileHandleClose(x_handle);
    return t_ok ? kTQStreamStatusSuccess : kTQStreamStatusError;
}

uint32_t TQMemoryFileHandleTakeBufferChecked(TQFileHandle *&x_handle, void *&r_buffer, uindex_t &r_length)
{
    void *t_buffer = nullptr;
    uindex_t t_length = 0;
    bool t_ok = x_handle != nullptr && x_handle->takeBuffer(t_buffer, t_length);
    if (t_ok)
    {
        r_buffer = t_buffer;
        r_length = t_length;
    }
    TQFileHandleClose(x_handle);
    return t_ok ? kTQStreamStatusSuccess : kTQStreamStatusError;
}

// ---- Bytes through callbacks ----

bool TQCallbackFileHandle::read(void *buffer, uindex_t count, uindex_t &r_read)
{
    r_read = 0;
    if (m_callbacks == nullptr || m_callbacks->read == nullptr)
        return false;
    uindex_t t_read = 0;
    uint32_t t_status = m_callbacks->read(m_context, buffer, count, t_read);
    r_read = t_read;
    m_at_end = t_status == kTQStreamStatusEnd;
    return t_status == kTQStreamStatusSuccess;
}

bool TQCallbackFileHandle::seek(int64_t offset, int32_t origin)
{
    if (m_callbacks == nullptr || origin < 0)
        return false;
    if (origin > 0)
        return m_callbacks->seek_set != nullptr && m_callbacks->seek_set(m_context, offset) == 0;
    return m_callbacks->seek_current != nullptr && m_callbacks->seek_current(m_context, offset) == 0;
}

uint64_t TQCallbackFileHandle::tell()
{
    return m_callbacks != nullptr && m_callbacks->tell != nullptr ? m_callbacks->tell(m_context) : 0;
}

TQCallbackFileHandle *TQCallbackFileHandleCreate(const TQFileHandleCallbacks *callbacks, void *context)
{
    return new (std::nothrow) TQCallbackFileHandle(callbacks, context);
}

// ---- Byte-order marks ----

TQDetectedTextEncoding TQTextDetectByteOrderMark(const void *bytes, uindex_t count, uindex_t &r_mark_length)
{
    const uint8_t *b = static_cast<const uint8_t *>(bytes);
    r_mark_length = 0;
    if (b == nullptr || count < 2)
        return kTQDetectedTextEncodingNative;
    if (b[0] == 0xFF && b[1] == 0xFE)
    {
        if (count >= 4 && b[2] == 0 && b[3] == 0)
        {
            r_mark_length = 4;
            return kTQDetectedTextEncodingUTF32LE;
        }
        r_mark_length = 2;
        return kTQDetectedTextEncodingUTF16LE;
    }
    if (count >= 4 && b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF)
    {
        r_mark_length = 4;
        return kTQDetectedTextEncodingUTF32BE;
    }
    if (b[0] == 0xFE && b[1] == 0xFF)
    {
        r_mark_length = 2;
        return kTQDetectedTextEncodingUTF16BE;
    }
    if (count >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
    {
        r_mark_length = 3;
        return kTQDetectedTextEncodingUTF8;
    }
    return kTQDetectedTextEncodingNative;
}

TQDetectedTextEncoding TQFileHandleDetectByteOrderMark(TQFileHandle *handle, uindex_t &r_mark_length)
{
    r_mark_length = 0;
    if (handle == nullptr)
        return kTQDetectedTextEncodingNative;
    uint64_t t_back = handle->tell();
    uint64_t t_size = handle->getSize();
    uint8_t t_bytes[4] = {};
    uindex_t t_read = 0;
    TQDetectedTextEncoding t_encoding = kTQDetectedTextEncodingNative;
    if (handle->seek(0, 1))
    {
        uindex_t t_wanted = t_size < 4 ? uindex_t(t_size) : 4;
        (void)handle->read(t_bytes, t_wanted, t_read);
        t_encoding = TQTextDetectByteOrderMark(t_bytes, t_read, r_mark_length);
    }
    (void)handle->seek(int64_t(t_back), 1);
    return t_encoding;
}
