// Read-only memory streams for image bytes.

#include "engine/objects/image/image-memory-stream.h"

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

}  // namespace

bool TQImageMemoryStreamCreate(const uint8_t *bytes, uint32_t length, TQFileHandle *&r_stream)
{
    TQFileHandle *t_stream = new (std::nothrow) MemoryStream(bytes, length);
    if (t_stream == nullptr)
        return false;
    r_stream = t_stream;
    return true;
}
