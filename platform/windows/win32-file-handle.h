// File handles of the Windows system interface: one over a Windows handle
// (files, serial ports, pipes, standard streams) and one over a read-only
// mapped view of a whole file.
#pragma once

#include "engine/runtime/file-handles.h"

#include <windows.h>

class TQWin32FileHandle : public TQFileHandle
{
public:
    // Takes the handle over: close closes it. A pipe handle's reads take only
    // the bytes already waiting.
    TQWin32FileHandle(HANDLE handle, bool is_pipe) : m_handle(handle), m_is_pipe(is_pipe) {}

    void close() override;
    [[nodiscard]] bool isAtEnd() override { return m_at_end; }
    [[nodiscard]] bool read(void *buffer, uindex_t count, uindex_t &r_read) override;
    [[nodiscard]] bool write(const void *buffer, uindex_t count) override;
    [[nodiscard]] bool seek(int64_t offset, int32_t origin) override;
    [[nodiscard]] bool truncate() override;
    [[nodiscard]] bool sync() override;
    [[nodiscard]] bool flush() override;
    [[nodiscard]] bool putBack(char byte) override;
    uint64_t tell() override;
    void *getNativeHandle() override { return m_handle; }
    uint64_t getSize() override;
    [[nodiscard]] bool takeBuffer(void *&, uindex_t &) override { return false; }
    ~TQWin32FileHandle() override {}

private:
    [[nodiscard]] bool readPipe(uint8_t *buffer, uindex_t count, uindex_t &r_read);
    [[nodiscard]] bool readFile(uint8_t *buffer, uindex_t count, uindex_t &r_read);

    HANDLE m_handle;
    // -1 when no byte is pending.
    int32_t m_put_back = -1;
    bool m_is_pipe;
    bool m_at_end = false;
};

// A read-only memory handle over a mapped view; writes fail as for any
// borrowed memory. Closing unmaps the view and closes the mapping.
class TQWin32MappedFileHandle : public TQMemoryFileHandle
{
public:
    TQWin32MappedFileHandle(HANDLE mapping, const void *view, uint32_t length)
        : TQMemoryFileHandle(view, length), m_mapping(mapping), m_view(view)
    {
    }

    void close() override;
    ~TQWin32MappedFileHandle() override {}

private:
    HANDLE m_mapping;
    const void *m_view;
};

// The file's whole contents mapped read-only; null when it cannot be mapped
// (an empty file among them). The file handle stays the caller's.
[[nodiscard]] TQFileHandle *TQWin32MapWholeFile(HANDLE file);
