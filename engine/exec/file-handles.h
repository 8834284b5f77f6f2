// The execution layer's operations on file handles. Each answers a status:
// 0 success, 2 error, 3 end of file.
#pragma once

#include "engine/runtime/file-handle.h"

#include <cstdint>

constexpr uint32_t kTQStreamStatusSuccess = 0;
constexpr uint32_t kTQStreamStatusError = 2;
constexpr uint32_t kTQStreamStatusEnd = 3;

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
