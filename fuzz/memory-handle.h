// The engine's memory handle for the targets that read stack-file primitives,
// with a pipe form that tells neither its size nor its position.
#pragma once

#include "engine/runtime/file-handles.h"

#include <cstdint>

namespace fuzz
{

// Reads borrow the input; the default-made handle grows as it is written.
// Lives on the caller's stack, so close() leaves it alone.
class MemoryHandle : public TQMemoryFileHandle
{
public:
    MemoryHandle(const uint8_t *data, size_t size, bool pipe = false)
        : TQMemoryFileHandle(data, uint32_t(size)), m_pipe(pipe)
    {
    }
    MemoryHandle() = default;

    void close() override {}
    uint64_t tell() override { return m_pipe ? UINT64_MAX : TQMemoryFileHandle::tell(); }
    uint64_t getSize() override { return m_pipe ? 0 : TQMemoryFileHandle::getSize(); }

    size_t position() { return size_t(TQMemoryFileHandle::tell()); }
    size_t size() { return size_t(TQMemoryFileHandle::getSize()); }

private:
    bool m_pipe = false;
};

}  // namespace fuzz
