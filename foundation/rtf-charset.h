// Character set conversions of the rich-text (RTF) reader and writer.
#pragma once

#include "foundation/value.h"

// The longest leading run of the UTF-16 text that is either wholly
// representable as native characters or wholly not, cluster by cluster (a
// code point with the combining marks from U+0300 up that follow it). When
// r_made is above 0 the run's native bytes are in r_native (room for one byte
// per unit); when it is 0 the run is unrepresentable (written as Unicode
// escapes). An empty text gives 0 and 0.
void TQTextSplitNativeRun(const unichar_t *text, uindex_t length, char_t *r_native, uindex_t &r_used, uindex_t &r_made);

// The platform's conversion of a character set to UTF-16 (0x10000 plus a
// Windows code page, 1024 to 0xFFFF the Macintosh set): output and capacity in
// bytes, the capacity only read. On a false result r_written is the output
// size to try next.
typedef bool (*TQTextPlatformConverter)(uint32_t charset, const void *source, uindex_t source_length, void *r_output,
                                        const uindex_t *capacity, uindex_t &r_written);
// The platform registers its conversion at start-up (null removes it); the
// foundation cannot reach the platform layer itself.
void TQTextSetPlatformConverter(TQTextPlatformConverter converter);

// Converts bytes of an RTF character set to UTF-16: set 0 converts nothing,
// set 1 is the code points 0-255, any other set goes to the platform's
// conversion. Without one, a non-empty source does not convert.
// On a false result r_needed is the output size in bytes to try next.
[[nodiscard]] bool TQTextConvertToUTF16(uint32_t charset, const uint8_t *source, uindex_t source_length,
                          unichar_t *r_output, uindex_t capacity, uindex_t &r_needed);
