// The execution layer's operations on file handles: every reader and writer
// of stored data goes through them.

#include "engine/exec/file-handles.h"

#include "engine/runtime/globals.h"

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
