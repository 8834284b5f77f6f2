// Reads of a file through a block of its bytes.

#include "engine/exec/files-read-buffer.h"

#include "engine/runtime/file-handles.h"
#include "foundation/memory.h"

#include <cstring>
#include <typeinfo>

// Serves reads, seeks and single steps back from a block of bytes taken from an inner handle,
// which closing this object also closes. The position is m_base + m_start and the inner handle
// stands at m_base + m_end, so a method that moves one side has to keep both sums true. fill
// appends to the block, read drains it and fills it again when it is empty, and seek only moves
// m_start when the target is already held.
TQFilesReadBuffer::TQFilesReadBuffer(TQFileHandle *inner, uindex_t block)
    : m_inner(inner), m_block(block == 0 ? 1 : block), m_base(inner->tell())
{
}

TQFilesReadBuffer::~TQFilesReadBuffer()
{
    TQMemoryDeallocate(m_bytes);
}

TQFilesReadBuffer *TQFilesReadBuffer::From(TQFileHandle *handle)
{
    // No handle derives from this one, so the type alone tells.
    return handle != nullptr && typeid(*handle) == typeid(TQFilesReadBuffer) ? static_cast<TQFilesReadBuffer *>(handle)
                                                                            : nullptr;
}

void TQFilesReadBuffer::close()
{
    m_inner->close();
    delete this;
}

bool TQFilesReadBuffer::fill()
{
    // Bytes before the position are dropped first, so the block grows only when unread bytes fill
    // it whole. With m_start 10 and m_end 64, 54 bytes move to the front and m_base rises by 10.
    if (m_start != 0)
    {
        memmove(m_bytes, m_bytes + m_start, m_end - m_start);
        m_base += m_start;
        m_end -= m_start;
        m_start = 0;
    }
    if (m_end == m_capacity)
    {
        uindex_t t_capacity = m_capacity == 0 ? m_block : m_capacity * 2;
        uint8_t *t_grown = nullptr;
        // Doubling can wrap to a smaller number; the comparison turns that into a failed fill with
        // the old block intact.
        if (t_capacity <= m_capacity || !TQMemoryReallocate(m_bytes, t_capacity, t_grown))
            return false;
        m_bytes = t_grown;
        m_capacity = t_capacity;
    }
    uindex_t t_want = m_capacity - m_end;
    uindex_t t_got = 0;
    uint32_t t_status = TQFileHandleRead(m_bytes + m_end, t_want, m_inner, t_got);
    m_end += t_got;
    m_failed = t_status == kTQStreamStatusError;
    m_ended = t_status != kTQStreamStatusSuccess || t_got < t_want;
    return true;
}

bool TQFilesReadBuffer::read(void *buffer, uindex_t count, uindex_t &r_read)
{
    uint8_t *t_out = static_cast<uint8_t *>(buffer);
    uindex_t t_done = 0;
    bool t_ok = true;
    while (t_done < count)
    {
        if (m_start == m_end)
        {
            // A large read goes straight to the caller's bytes.
            if (count - t_done >= m_block)
            {
                // The drained block is skipped by adding m_end before it is zeroed; m_base then
                // names the inner handle's place.
                m_base += m_end;
                m_start = m_end = 0;
                uindex_t t_got = 0;
                t_ok = m_inner->read(t_out + t_done, count - t_done, t_got);
                m_base += t_got;
                t_done += t_got;
                t_ok = t_ok || m_inner->isAtEnd();
                break;
            }
            if (!fill())
            {
                t_ok = false;
                break;
            }
            if (m_start == m_end)
            {
                t_ok = !m_failed;
                break;
            }
        }
        uindex_t t_count = m_end - m_start;
        if (t_count > count - t_done)
            t_count = count - t_done;
        memcpy(t_out + t_done, m_bytes + m_start, t_count);
        m_start += t_count;
        t_done += t_count;
    }
    r_read = t_done;
    m_at_end = t_ok && t_done < count;
    return t_ok;
}

bool TQFilesReadBuffer::seek(int64_t offset, int32_t origin)
{
    int64_t t_base = 0;
    if (origin == 0)
        t_base = int64_t(tell());
    else if (origin < 0)
        t_base = int64_t(m_inner->getSize());
    // Positions are below 2^63 and so are the offsets that can reach one.
    if (offset > INT64_MAX / 2 || offset < INT64_MIN / 2)
        return false;
    int64_t t_target = t_base + offset;
    if (t_target < 0)
        return false;
    // The upper bound is inclusive: with m_base 100 and 50 bytes held, 150 is reached without
    // touching the inner handle, and the next read fills from there.
    if (uint64_t(t_target) >= m_base && uint64_t(t_target) <= m_base + m_end)
    {
        m_start = uindex_t(uint64_t(t_target) - m_base);
        m_at_end = false;
        return true;
    }
    // As for a file read from memory: no position lies past the end.
    if (uint64_t(t_target) > m_inner->getSize() || !m_inner->seek(t_target, 1))
        return false;
    m_base = uint64_t(t_target);
    m_start = m_end = 0;
    m_ended = m_failed = m_at_end = false;
    return true;
}

bool TQFilesReadBuffer::putBack(char)
{
    if (m_start != 0)
    {
        m_start--;
        m_at_end = false;
        return true;
    }
    // Nothing held lies before the position, so the step goes through seek, which drops the block;
    // at position 0 it fails.
    uint64_t t_position = tell();
    return t_position != 0 && seek(int64_t(t_position - 1), 1);
}
