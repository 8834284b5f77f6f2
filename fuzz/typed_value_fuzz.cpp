// Reads a typed value from outside bytes, as a stack file would hand them over.
// Whatever the bytes, the reader must fail cleanly or produce a value that
// writes back and reads again, and a handle that cannot tell its size (a
// pipe) must give the same result as one that can.
#include "fuzz/fuzz-support.h"

#include "engine/runtime/stackfile-stream.h"

#include <cstring>
#include <vector>

namespace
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
        size_t t_available = m_bytes.size() - m_position;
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

private:
    std::vector<uint8_t> m_bytes;
    size_t m_position = 0;
    bool m_at_end = false;
    bool m_pipe = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("typed_value_fuzz", size, 1 << 16))
        return 0;
    TQStreamByteSwap = true;

    MemoryHandle t_input(data, size);
    TQValueRef t_value = nullptr;
    uint32_t t_status = TQFileHandleReadValue(t_value, &t_input);
    fuzz::Check((t_status == kTQStreamStatusSuccess) == (t_value != nullptr), "status and value disagree");
    fuzz::Check(t_input.tell() <= size, "read past the input");

    MemoryHandle t_pipe(data, size, true);
    TQValueRef t_piped = nullptr;
    fuzz::Check(TQFileHandleReadValue(t_piped, &t_pipe) == t_status, "a pipe gives another status");
    if (t_piped != nullptr)
    {
        fuzz::Check(TQValueGetTypeCode(t_piped) == TQValueGetTypeCode(t_value), "a pipe gives another type");
        TQValueRelease(t_piped);
    }
    if (t_value == nullptr)
        return fuzz::Finish();

    // Everything the reader makes, the writer can store.
    MemoryHandle t_output;
    fuzz::Check(TQFileHandleWriteValue(t_value, &t_output) == kTQStreamStatusSuccess, "value read does not write");
    fuzz::Check(t_output.seek(0, 1), "rewind failed");
    TQValueRef t_again = nullptr;
    fuzz::Check(TQFileHandleReadValue(t_again, &t_output) == kTQStreamStatusSuccess, "value written does not read");
    fuzz::Check(TQValueGetTypeCode(t_again) == TQValueGetTypeCode(t_value), "type changed on the way back");
    TQValueRelease(t_again);
    TQValueRelease(t_value);
    return fuzz::Finish();
}
