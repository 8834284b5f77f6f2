// Text conversion on Windows: the engine's legacy charsets mapped to Windows
// languages and their ANSI code pages, and the code-page conversions behind
// the system interface's convertText and convertTextEncoding.
#pragma once

#include "foundation/value.h"

#include <cstdint>

// The engine's charset number of UTF-16 little-endian text.
constexpr uint32_t kTQWin32CharsetUnicode = 17;

// The language of the first table entry for the charset; 0 when none.
uint32_t TQWin32LanguageFromCharset(uint32_t charset);
// The charset of the first table entry whose language is the low 16 bits of
// the identifier; 0 when none.
uint32_t TQWin32CharsetFromLanguage(uint32_t language);

#if defined(_WIN32)

// The default ANSI code page of the charset's language; 0 when it has none.
uint32_t TQWin32CodePageOfCharset(uint32_t charset);

// UTF-16 text (byte length) into the charset's code page; the bytes written,
// or with capacity 0 the bytes needed.
uindex_t TQWin32UnicodeToCharset(const void *text, uindex_t byte_length, void *destination, uindex_t capacity,
                                 uint32_t charset);

// One of the charsets is kTQWin32CharsetUnicode, the other a legacy charset.
// Capacities and answers are in bytes; capacity 0 answers the size needed.
uindex_t TQWin32ConvertText(const void *source, uindex_t length, void *destination, uindex_t capacity,
                            uint32_t from_charset, uint32_t to_charset);

// Text in an encoding to UTF-16: 1024 to 0xFFFF name the code page
// encoding + 8976, from 0x10000 on a code page + 0x10000; encodings below
// 1024 produce nothing. When the capacity is too small r_produced is the
// bytes needed and the answer false.
[[nodiscard]] bool TQWin32ConvertTextEncoding(uint32_t encoding, const void *source, uindex_t length,
                                              void *destination, const uindex_t *capacity, uindex_t &r_produced);

#endif
