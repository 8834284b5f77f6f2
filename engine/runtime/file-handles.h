// The execution layer's operations on file handles. Each answers a status:
// 0 success, 2 error, 3 end of file.
#pragma once

#include "engine/runtime/file-handle.h"

#include <cstdint>

constexpr uint32_t kTQStreamStatusSuccess = 0;
constexpr uint32_t kTQStreamStatusError = 2;
constexpr uint32_t kTQStreamStatusEnd = 3;

// The standard streams as handles, made when the system interface starts;
// null until then. A write to the standard-input handle does nothing.
extern TQFileHandle *TQStandardInputHandle;
extern TQFileHandle *TQStandardOutputHandle;
extern TQFileHandle *TQStandardErrorHandle;

// Reads up to count bytes; 3 when the handle is at its end after the read.
// Fails after an interrupt.
[[nodiscard]] uint32_t TQFileHandleRead(void *buffer, uindex_t count, TQFileHandle *handle, uindex_t &r_read);
// Exactly count bytes or failure; fails without reading after an interrupt or
// once the engine is quitting.
[[nodiscard]] uint32_t TQFileHandleReadExact(void *buffer, uindex_t count, TQFileHandle *handle);
[[nodiscard]] uint32_t TQFileHandleWrite(const void *buffer, uindex_t size, uindex_t count, TQFileHandle *handle);
[[nodiscard]] uint32_t TQFileHandleSeekCurrent(TQFileHandle *handle, int64_t offset);
uint64_t TQFileHandleTell(TQFileHandle *handle);
uint64_t TQFileHandleGetSize(TQFileHandle *handle);
[[nodiscard]] uint32_t TQFileHandleSeekSet(TQFileHandle *handle, int64_t offset);
[[nodiscard]] uint32_t TQFileHandleSeekEnd(TQFileHandle *handle, int64_t offset);
[[nodiscard]] uint32_t TQFileHandlePutBack(char byte, TQFileHandle *handle);
[[nodiscard]] uint32_t TQFileHandleFlush(TQFileHandle *handle);
[[nodiscard]] uint32_t TQFileHandleSync(TQFileHandle *handle);
[[nodiscard]] uint32_t TQFileHandleTruncate(TQFileHandle *handle);
// Closes the handle in the variable (when there is one) and clears it.
void TQFileHandleClose(TQFileHandle *&x_handle);
// True when the position is the size.
[[nodiscard]] bool TQFileHandleIsAtEnd(TQFileHandle *handle);
// Writes the bytes at an absolute position and returns to where the handle
// was: record writers patch a length word this way once the body is out.
[[nodiscard]] uint32_t TQFileHandleWriteAt(const void *bytes, uindex_t length, uint32_t position, TQFileHandle *handle);

// ---- Bytes in memory ----

// A handle over a block of memory: either borrowed read-only bytes that stay
// the caller's, or a block of its own that grows as it is written. Positions
// and sizes are 32-bit.
class TQMemoryFileHandle : public TQFileHandle
{
public:
    TQMemoryFileHandle() = default;
    TQMemoryFileHandle(const void *bytes, uint32_t length)
        : m_buffer(static_cast<uint8_t *>(const_cast<void *>(bytes))), m_end(length)
    {
    }
    TQMemoryFileHandle(const TQMemoryFileHandle &) = delete;
    TQMemoryFileHandle &operator=(const TQMemoryFileHandle &) = delete;
    ~TQMemoryFileHandle() override;

    void close() override;
    [[nodiscard]] bool isAtEnd() override { return m_at_end; }
    [[nodiscard]] bool read(void *buffer, uindex_t count, uindex_t &r_read) override;
    [[nodiscard]] bool write(const void *buffer, uindex_t count) override;
    [[nodiscard]] bool seek(int64_t offset, int32_t origin) override;
    [[nodiscard]] bool truncate() override;
    [[nodiscard]] bool sync() override { return true; }
    [[nodiscard]] bool flush() override { return true; }
    [[nodiscard]] bool putBack(char byte) override;
    uint64_t tell() override { return m_position; }
    void *getNativeHandle() override { return m_buffer; }
    uint64_t getSize() override { return m_end; }
    // The written bytes become the caller's (TQMemoryDeallocate them); the
    // handle is left empty. Fails on borrowed bytes.
    [[nodiscard]] bool takeBuffer(void *&r_buffer, uindex_t &r_length) override;

    uint32_t getCapacity() const { return m_capacity; }

private:
    uint8_t *m_buffer = nullptr;
    uint32_t m_position = 0;
    uint32_t m_end = 0;
    // 0: the bytes are borrowed and read-only.
    uint32_t m_capacity = 0;
    bool m_at_end = false;
};

// Read-only over the caller's bytes, which must outlive the handle. Null when
// memory runs out. Close with close().
[[nodiscard]] TQMemoryFileHandle *TQMemoryFileHandleCreateWithData(const void *bytes, uint32_t length);
// Empty and writable.
[[nodiscard]] TQMemoryFileHandle *TQMemoryFileHandleCreate();
// Takes the written bytes and closes the handle (clearing the variable). The
// unchecked form stores whatever takeBuffer left (nothing, on failure, is a
// null pointer and 0); the checked form touches the outputs only on success.
[[nodiscard]] uint32_t TQMemoryFileHandleTakeBuffer(TQFileHandle *&x_handle, void *&r_buffer, uindex_t &r_length);
[[nodiscard]] uint32_t TQMemoryFileHandleTakeBufferChecked(TQFileHandle *&x_handle, void *&r_buffer, uindex_t &r_length);

// ---- Bytes through callbacks ----

// Statuses of the read callback: 0 success, 3 end of data, others error.
struct TQFileHandleCallbacks
{
    uint32_t (*read)(void *context, void *buffer, uindex_t count, uindex_t &r_read);
    uint64_t (*tell)(void *context);
    // 0 on success.
    int32_t (*seek_set)(void *context, int64_t offset);
    int32_t (*seek_current)(void *context, int64_t offset);
};

// A read-only handle whose bytes come from a caller's callbacks; closing it
// leaves the context to its owner.
class TQCallbackFileHandle : public TQFileHandle
{
public:
    TQCallbackFileHandle(const TQFileHandleCallbacks *callbacks, void *context)
        : m_context(context), m_callbacks(callbacks)
    {
    }
    TQCallbackFileHandle(const TQCallbackFileHandle &) = delete;
    TQCallbackFileHandle &operator=(const TQCallbackFileHandle &) = delete;
    ~TQCallbackFileHandle() override {}

    void close() override { delete this; }
    [[nodiscard]] bool isAtEnd() override { return m_at_end; }
    [[nodiscard]] bool read(void *buffer, uindex_t count, uindex_t &r_read) override;
    [[nodiscard]] bool write(const void *, uindex_t) override { return false; }
    [[nodiscard]] bool seek(int64_t offset, int32_t origin) override;
    [[nodiscard]] bool truncate() override { return false; }
    [[nodiscard]] bool sync() override { return true; }
    [[nodiscard]] bool flush() override { return true; }
    [[nodiscard]] bool putBack(char) override { return false; }
    uint64_t tell() override;
    void *getNativeHandle() override { return nullptr; }
    uint64_t getSize() override { return 0; }
    [[nodiscard]] bool takeBuffer(void *&, uindex_t &) override { return false; }

private:
    void *m_context;
    const TQFileHandleCallbacks *m_callbacks;
    bool m_at_end = false;
};

// Null when memory runs out.
[[nodiscard]] TQCallbackFileHandle *TQCallbackFileHandleCreate(const TQFileHandleCallbacks *callbacks, void *context);

// ---- Byte-order marks ----

enum TQDetectedTextEncoding : uint32_t
{
    kTQDetectedTextEncodingNative = 1,
    kTQDetectedTextEncodingUTF8 = 2,
    kTQDetectedTextEncodingUTF16LE = 4,
    kTQDetectedTextEncodingUTF16BE = 5,
    kTQDetectedTextEncodingUTF32LE = 7,
    kTQDetectedTextEncodingUTF32BE = 8,
};

// The encoding a mark at the start of the bytes announces, and the mark's
// length (0 without one).
TQDetectedTextEncoding TQTextDetectByteOrderMark(const void *bytes, uindex_t count, uindex_t &r_mark_length);
// The same over the first bytes of a handle, whose position is kept. A null
// handle or a failed read counts as no mark.
TQDetectedTextEncoding TQFileHandleDetectByteOrderMark(TQFileHandle *handle, uindex_t &r_mark_length);
