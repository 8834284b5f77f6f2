#pragma once
#if defined(_WIN32)

#include <cstdint>

// The Windows version word: (major << 16) | (minor << 8); 0 when unknown.
uint32_t TQWin32VersionWord();

#endif
