// A memory handle over the caller's bytes that remembers the largest read
// asked of it: a reader that trusts a length the bytes declare asks for (and
// makes room for) all of it at once.
#pragma once

#include "engine/runtime/file-handles.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace testsupport
{

class ReadSizeHandle : public TQMemoryFileHandle
{
public:
    explicit ReadSizeHandle(const std::vector<uint8_t> &bytes)
        : TQMemoryFileHandle(bytes.data(), uint32_t(bytes.size()))
    {
    }
    bool read(void *buffer, uindex_t count, uindex_t &r_read) override
    {
        largest = std::max(largest, count);
        return TQMemoryFileHandle::read(buffer, count, r_read);
    }
    // Lives on the caller's stack.
    void close() override {}

    uindex_t largest = 0;
};

}  // namespace testsupport
