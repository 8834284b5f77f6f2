// Read-only memory streams for image bytes.

#include "engine/objects/image/image-memory-stream.h"

#include "foundation/memory.h"

#include <cstring>
#include <new>

namespace
{

class MemoryStream : public TQFileHandle
{
public:
    MemoryStream(const uint8_t *bytes, uint32_t length) : m_bytes(bytes), m_length(length) {}

    void close() override { delete this; }
    bool isAtEnd() override { return m_at_end; }
    bool read(void *buffer, uindex_t count, uindex_t &r_read) override
    {
        uint64_t t_available = m_position < m_length ? m_length - m_position : 0;
        uint32_t t_count = uint32_t(t_available < count ? t_available : count);
        if (t_count != 0)
            memcpy(buffer, m_bytes + m_position, t_count);
        m_position += t_count;
        m_at_end = t_count < count;
        r_read = t_count;
        return true;
    }
    bool write(const void *, uindex_t) override { return false; }
    bool seek(int64_t offset, int32_t origin) override
    {
        int64_t t_base = origin > 0 ? 0 : origin == 0 ? int64_t(m_position) : int64_t(m_length);
        int64_t t_position = t_base + offset;
        if (t_position < 0 || t_position > int64_t(m_length))
            return false;
        m_position = uint64_t(t_position);
        m_at_end = false;
        return true;
    }
    bool truncate() override { return false; }
    bool sync() override { return true; }
    bool flush() override { return true; }
    bool putBack(char) override
    {
        if (m_position == 0)
            return false;
        m_position--;
        return true;
    }
    uint64_t tell() override { return m_position; }
    void *getNativeHandle() override { return const_cast<uint8_t *>(m_bytes); }
    uint64_t getSize() override { return m_length; }
    bool takeBuffer(void *&, uindex_t &) override { return false; }

private:
    const uint8_t *m_bytes;
    uint64_t m_length;
    uint64_t m_position = 0;
    bool m_at_end = false;
};

// Stands in for the memory file handle until the execution layer has one
// that grows.
class GrowableStream : public TQFileHandle
{
public:
    ~GrowableStream() override { TQMemoryDeallocate(m_bytes); }
    void close() override { delete this; }
    bool isAtEnd() override { return m_at_end; }
    bool read(void *buffer, uindex_t count, uindex_t &r_read) override
    {
        uint64_t t_available = m_position < m_length ? m_length - m_position : 0;
        uint32_t t_count = uint32_t(t_available < count ? t_available : count);
        if (t_count != 0)
            memcpy(buffer, m_bytes + m_position, t_count);
        m_position += t_count;
        m_at_end = t_count < count;
        r_read = t_count;
        return true;
    }
    bool write(const void *buffer, uindex_t count) override
    {
        uint64_t t_end = m_position + count;
        if (t_end > UINT32_MAX)
            return false;
        if (t_end > m_capacity)
        {
            uint64_t t_capacity = m_capacity < 256 ? 256 : m_capacity;
            while (t_capacity < t_end)
                t_capacity *= 2;
            if (t_capacity > UINT32_MAX)
                t_capacity = UINT32_MAX;
            uint8_t *t_bytes = nullptr;
            if (!TQMemoryReallocate(m_bytes, size_t(t_capacity), t_bytes))
                return false;
            m_bytes = t_bytes;
            m_capacity = t_capacity;
        }
        if (m_position > m_length)
            memset(m_bytes + m_length, 0, size_t(m_position - m_length));
        if (count != 0)
            memcpy(m_bytes + m_position, buffer, count);
        m_position = t_end;
        if (t_end > m_length)
            m_length = t_end;
        return true;
    }
    bool seek(int64_t offset, int32_t origin) override
    {
        int64_t t_base = origin > 0 ? 0 : origin == 0 ? int64_t(m_position) : int64_t(m_length);
        int64_t t_position = t_base + offset;
        if (t_position < 0 || t_position > int64_t(m_length))
            return false;
        m_position = uint64_t(t_position);
        m_at_end = false;
        return true;
    }
    bool truncate() override
    {
        m_length = m_position;
        return true;
    }
    bool sync() override { return true; }
    bool flush() override { return true; }
    bool putBack(char) override
    {
        if (m_position == 0)
            return false;
        m_position--;
        return true;
    }
    uint64_t tell() override { return m_position; }
    void *getNativeHandle() override { return m_bytes; }
    uint64_t getSize() override { return m_length; }
    bool takeBuffer(void *&r_buffer, uindex_t &r_length) override
    {
        r_buffer = m_bytes;
        r_length = uindex_t(m_length);
        m_bytes = nullptr;
        m_capacity = m_length = m_position = 0;
        return true;
    }

private:
    uint8_t *m_bytes = nullptr;
    uint64_t m_capacity = 0;
    uint64_t m_length = 0;
    uint64_t m_position = 0;
    bool m_at_end = false;
};

}  // namespace

bool TQImageMemoryStreamCreate(const uint8_t *bytes, uint32_t length, TQFileHandle *&r_stream)
{
    TQFileHandle *t_stream = new (std::nothrow) MemoryStream(bytes, length);
    if (t_stream == nullptr)
        return false;
    r_stream = t_stream;
    return true;
}

bool TQImageMemoryStreamCreateGrowable(TQFileHandle *&r_stream)
{
    TQFileHandle *t_stream = new (std::nothrow) GrowableStream();
    if (t_stream == nullptr)
        return false;
    r_stream = t_stream;
    return true;
}
