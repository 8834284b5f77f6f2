// Conversion of text in a legacy character set to UTF-16 through iconv: the
// system interface's text-encoding conversion on Linux.
#pragma once

#include "foundation/value.h"

// Converts source_length bytes in the character set to UTF-16LE in the
// destination, whose size in bytes *destination_size gives (it is read, never
// changed). Sets above 0xFFFF are 0x10000 plus a code page of the code-page
// table; sets from 1024 to 0xFFFF are the Macintosh set; other sets have no
// converter. An empty source: written 0, true. Success: written = bytes
// produced, true. No destination space, no converter or a failed conversion:
// written = 4 x source_length (the size to try next), false.
[[nodiscard]] bool TQPosixConvertTextEncoding(uint32_t charset, const void *source, uindex_t source_length,
                                void *destination, const uindex_t *destination_size, uindex_t &r_written);

// The iconv name of a character set, or null when it has none.
const char *TQPosixTextEncodingName(uint32_t charset);
