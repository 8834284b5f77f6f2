// The engine's handle on an open byte stream: a file, a standard stream, a
// pipe to a child process, a serial device or bytes in memory. The engine
// never holds a C stream itself; everything goes through these operations.
//
// The operations and their order are shared by every platform's handles.
#pragma once

#include "foundation/value.h"

class TQFileHandle
{
public:
    // Closes the underlying stream and destroys the handle; the handle must
    // not be used afterwards.
    virtual void close() = 0;
    [[nodiscard]] virtual bool isAtEnd() = 0;
    // Reads up to count bytes; r_read says how many arrived (also on false).
    [[nodiscard]] virtual bool read(void *buffer, uindex_t count, uindex_t &r_read) = 0;
    // True only when all count bytes were written.
    [[nodiscard]] virtual bool write(const void *buffer, uindex_t count) = 0;
    // origin above 0: from the start; 0: from the current position; below 0:
    // from the end.
    [[nodiscard]] virtual bool seek(int64_t offset, int32_t origin) = 0;
    // Cuts the stream at the current position.
    [[nodiscard]] virtual bool truncate() = 0;
    // Makes the position valid for switching between reading and writing.
    [[nodiscard]] virtual bool sync() = 0;
    [[nodiscard]] virtual bool flush() = 0;
    // Pushes one byte back so that the next read returns it.
    [[nodiscard]] virtual bool putBack(char byte) = 0;
    virtual uint64_t tell() = 0;
    // The C stream of a stream handle, the bytes of a memory handle.
    virtual void *getNativeHandle() = 0;
    virtual uint64_t getSize() = 0;
    // Hands the written bytes of a growable memory handle to the caller and
    // empties the handle; false for every other kind of handle.
    [[nodiscard]] virtual bool takeBuffer(void *&r_buffer, uindex_t &r_length) = 0;
    // Declared last so that the plain and the deleting destructor follow the
    // operations above.
    virtual ~TQFileHandle() {}
};
