// A file handle over bytes in memory, for the targets that read stack-file
// primitives.
#pragma once

#include "engine/exec/file-handles.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace fuzz
{

// Bytes in memory: reads from the input, writes grow a buffer. As a pipe it
// tells neither its size nor its position.
class MemoryHandle : public TQFileHandle
{
public:
    MemoryHandle(const uint8_t *data, size_t size, bool pipe = false) : m_bytes(data, data + size), m_pipe(pipe) {}
    MemoryHandle() = default;

    void close() override {}
    bool isAtEnd() override { return m_at_end; }
    bool read(void *buffer, uindex_t count, uindex_t &r_read) override
    {
        size_t t_available = m_position < m_bytes.size() ? m_bytes.size() - m_position : 0;
        size_t t_count = t_available < count ? t_available : count;
        if (t_count != 0)
            memcpy(buffer, m_bytes.data() + m_position, t_count);
        m_position += t_count;
        m_at_end = t_count < count;
        r_read = uindex_t(t_count);
        return true;
    }
    bool write(const void *buffer, uindex_t count) override
    {
        const uint8_t *t_bytes = static_cast<const uint8_t *>(buffer);
        m_bytes.insert(m_bytes.end(), t_bytes, t_bytes + count);
        m_position = m_bytes.size();
        return true;
    }
    bool seek(int64_t offset, int32_t origin) override
    {
        int64_t t_base = origin > 0 ? 0 : origin == 0 ? int64_t(m_position) : int64_t(m_bytes.size());
        if (t_base + offset < 0 || uint64_t(t_base + offset) > m_bytes.size())
            return false;
        m_position = size_t(t_base + offset);
        m_at_end = false;
        return true;
    }
    bool truncate() override { return false; }
    bool sync() override { return true; }
    bool flush() override { return true; }
    bool putBack(char) override { return false; }
    uint64_t tell() override { return m_pipe ? UINT64_MAX : m_position; }
    void *getNativeHandle() override { return m_bytes.data(); }
    uint64_t getSize() override { return m_pipe ? 0 : m_bytes.size(); }
    bool takeBuffer(void *&, uindex_t &) override { return false; }

    size_t position() const { return m_position; }
    size_t size() const { return m_bytes.size(); }

private:
    std::vector<uint8_t> m_bytes;
    size_t m_position = 0;
    bool m_at_end = false;
    bool m_pipe = false;
};

}  // namespace fuzz
