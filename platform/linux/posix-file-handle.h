// File handles of the Linux system interface: one over a C library stream and
// one over a read-only memory mapping of a whole file.
#pragma once

#include "engine/runtime/file-handle.h"

#include <cstdio>

class TQSystemFileHandle : public TQFileHandle
{
public:
    // Takes the stream over: close closes it.
    explicit TQSystemFileHandle(FILE *stream) : m_stream(stream) {}

    void close() override;
    [[nodiscard]] bool isAtEnd() override;
    [[nodiscard]] bool read(void *buffer, uindex_t count, uindex_t &r_read) override;
    [[nodiscard]] bool write(const void *buffer, uindex_t count) override;
    [[nodiscard]] bool seek(int64_t offset, int32_t origin) override;
    [[nodiscard]] bool truncate() override;
    [[nodiscard]] bool sync() override;
    [[nodiscard]] bool flush() override;
    [[nodiscard]] bool putBack(char byte) override;
    uint64_t tell() override;
    void *getNativeHandle() override;
    uint64_t getSize() override;
    [[nodiscard]] bool takeBuffer(void *&r_buffer, uindex_t &r_length) override;
    ~TQSystemFileHandle() override {}

    virtual FILE *getFilePointer();

private:
    FILE *m_stream;
};

// Reads come from the mapping; it never grows and cannot be written.
class TQMappedFileHandle : public TQFileHandle
{
public:
    // Takes the descriptor and the mapping over: close releases both.
    TQMappedFileHandle(int descriptor, void *address, uint64_t length);

    void close() override;
    [[nodiscard]] bool isAtEnd() override;
    [[nodiscard]] bool read(void *buffer, uindex_t count, uindex_t &r_read) override;
    [[nodiscard]] bool write(const void *buffer, uindex_t count) override;
    [[nodiscard]] bool seek(int64_t offset, int32_t origin) override;
    [[nodiscard]] bool truncate() override;
    [[nodiscard]] bool sync() override;
    [[nodiscard]] bool flush() override;
    [[nodiscard]] bool putBack(char byte) override;
    uint64_t tell() override;
    void *getNativeHandle() override;
    uint64_t getSize() override;
    [[nodiscard]] bool takeBuffer(void *&r_buffer, uindex_t &r_length) override;
    ~TQMappedFileHandle() override {}

private:
    const uint8_t *m_buffer;
    uint64_t m_position;
    uint64_t m_length;
    bool m_at_end;
    int m_descriptor;
    void *m_map_address;
    uint64_t m_map_length;
};

// The C library's mode text of an open mode 0 to 3, null for any other.
const char *TQPosixOpenModeString(uint32_t mode);
