// A read-only stream over bytes the caller keeps alive, for decoding image
// bytes held in memory.
#pragma once

#include "engine/runtime/file-handle.h"

#include <cstdint>

// The handle is closed (and destroyed) with close().
[[nodiscard]] bool TQImageMemoryStreamCreate(const uint8_t *bytes, uint32_t length, TQFileHandle *&r_stream);

// A growable stream for writing: takeBuffer hands the written bytes over
// (free them with TQMemoryDeallocate); reads see what was written.
[[nodiscard]] bool TQImageMemoryStreamCreateGrowable(TQFileHandle *&r_stream);
