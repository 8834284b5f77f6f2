// Helpers where the engine meets C interfaces: C strings from the engine's
// allocator (free with TQCStringFree), command lines, strict number
// conversions and growable byte buffers. Comparisons of C strings are
// engine/runtime/c-text's; UTF-8 and UTF-16 buffers the foundation's
// (foundation/text-utilities.h).
#pragma once

#include "engine/runtime/c-text.h"
#include "foundation/value.h"

#include <cstdint>

void TQCStringFree(void *block);
[[nodiscard]] bool TQCStringClone(const char *cstring, char *&r_clone);
[[nodiscard]] bool TQCStringAppend(char *&x_cstring, const char *suffix);
uindex_t TQCStringLength(const char *cstring);
[[nodiscard]] bool TQCStringIsEmpty(const char *cstring);
[[nodiscard]] bool TQCStringBeginsWith(const char *cstring, const char *prefix);
[[nodiscard]] bool TQCStringBeginsWithCaseless(const char *cstring, const char *prefix);
[[nodiscard]] bool TQCStringEndsWith(const char *cstring, const char *suffix);
[[nodiscard]] bool TQCStringEndsWithCaseless(const char *cstring, const char *suffix);

// Pieces between every separator byte, empty ones kept; a null text gives
// no array and 0.
[[nodiscard]] bool TQCStringSplit(const char *cstring, char separator, char **&r_pieces, uindex_t &r_count);
void TQCStringArrayFree(char **pieces, uindex_t count);
// A null element counts as empty.
[[nodiscard]] bool TQCStringJoin(char *const *pieces, uindex_t count, char separator, char *&r_joined);
// Words between blanks; a word that starts with a double quote runs to the
// next one and keeps both quotes.
[[nodiscard]] bool TQCStringSplitArguments(const char *cstring, char **&r_words, uindex_t &r_count);

// ISO-8859-1 bytes as a new zero-terminated UTF-8 text.
[[nodiscard]] bool TQNativeBytesCopyAsUTF8(const uint8_t *bytes, uindex_t count, char *&r_utf8);

// Over the whole text, or false.
[[nodiscard]] bool TQStringToIntegerStrict(TQStringRef string, int32_t &r_integer);
[[nodiscard]] bool TQStringToRealStrict(TQStringRef string, double &r_real);

// Host byte order throughout.
struct TQByteBuffer
{
    uint8_t *bytes;
    uindex_t capacity;
    uindex_t length;
};
struct TQByteCursor
{
    const uint8_t *bytes;
    uindex_t length;
    uindex_t offset;
};
[[nodiscard]] bool TQBufferAppendBytes(TQByteBuffer &x_buffer, const void *bytes, uindex_t count);
[[nodiscard]] bool TQBufferAppendInt32(TQByteBuffer &x_buffer, int32_t value);
// A 32-bit length, then the bytes.
[[nodiscard]] bool TQBufferAppendBlock(TQByteBuffer &x_buffer, const void *bytes, uindex_t count);
[[nodiscard]] bool TQBufferReadBytes(TQByteCursor &x_cursor, void *r_bytes, uindex_t count);
[[nodiscard]] bool TQBufferReadInt32(TQByteCursor &x_cursor, int32_t &r_value);
// Into a new block (free with TQCStringFree); an empty block gives null and 0.
[[nodiscard]] bool TQBufferReadBlock(TQByteCursor &x_cursor, uint8_t *&r_bytes, uindex_t &r_count);
