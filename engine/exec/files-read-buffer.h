// A file that a script opened for reading, read through a block of its bytes:
// text reads look for their delimiter in the block and take only what they
// return, so a large file read by lines is never held whole. To everything
// else the handle is the file itself: positions, seeks, sizes and short reads
// come out as the file's own.
#pragma once

#include "engine/runtime/file-handle.h"

#include <cstdint>

class TQFilesReadBuffer final : public TQFileHandle
{
public:
    // Takes the handle over: close closes it, destroying the buffer alone
    // leaves it open (where the buffer's fills left it). block is the size of
    // the first fill; a read that needs more bytes in one piece doubles it.
    TQFilesReadBuffer(TQFileHandle *inner, uindex_t block);
    TQFilesReadBuffer(const TQFilesReadBuffer &) = delete;
    TQFilesReadBuffer &operator=(const TQFilesReadBuffer &) = delete;
    ~TQFilesReadBuffer() override;

    // The handle as a read buffer; null for any other kind of handle.
    static TQFilesReadBuffer *From(TQFileHandle *handle);

    // The bytes from the position on that the block holds; the pointer holds
    // until the next fill, read or seek.
    const uint8_t *unread() const { return m_bytes + m_start; }
    uindex_t unreadCount() const { return m_end - m_start; }
    // True when the last fill met the end of the file (or failed): no more
    // bytes follow those held.
    bool ended() const { return m_ended; }
    // Reads on after the bytes held, keeping those from the position on.
    // False only when memory runs out.
    [[nodiscard]] bool fill();

    void close() override;
    [[nodiscard]] bool isAtEnd() override { return m_at_end; }
    [[nodiscard]] bool read(void *buffer, uindex_t count, uindex_t &r_read) override;
    [[nodiscard]] bool write(const void *, uindex_t) override { return false; }
    [[nodiscard]] bool seek(int64_t offset, int32_t origin) override;
    [[nodiscard]] bool truncate() override { return false; }
    [[nodiscard]] bool sync() override { return true; }
    [[nodiscard]] bool flush() override { return true; }
    // Steps back over the byte before the position, which a read-only file
    // keeps as it is.
    [[nodiscard]] bool putBack(char byte) override;
    uint64_t tell() override { return m_base + m_start; }
    void *getNativeHandle() override { return m_inner->getNativeHandle(); }
    uint64_t getSize() override { return m_inner->getSize(); }
    [[nodiscard]] bool takeBuffer(void *&, uindex_t &) override { return false; }

private:
    TQFileHandle *m_inner;
    uint8_t *m_bytes = nullptr;
    uindex_t m_capacity = 0;
    uindex_t m_block;
    // The block holds the file's bytes from m_base on: m_bytes[m_start] is
    // at the position and m_end bytes are held. The inner handle stands
    // right after them.
    uint64_t m_base = 0;
    uindex_t m_start = 0;
    uindex_t m_end = 0;
    bool m_ended = false;
    // The last fill failed for another reason than the file's end.
    bool m_failed = false;
    bool m_at_end = false;
};
