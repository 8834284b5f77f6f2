// Small helpers for C text (NUL-terminated 8-bit text) and for character spans,
// the engine's views of native text that it does not own.
#pragma once

#include "foundation/string.h"

#include <cstddef>
#include <cstdint>

// Native 8-bit text: not NUL-terminated, not owned.
struct TQCharSpan
{
    const char *chars;
    uint32_t length;
};

// ISO-8859-1 lower-casing: "A" to "Z" and 0xC0 to 0xDE (except 0xD7) move up
// by 0x20; every other code maps to itself. On Linux this is the foundation's
// native table.
inline constexpr const char_t (&kTQLowercaseTable)[256] = kTQNativeLowercaseTable;

inline char_t TQNativeCharLowercase(char_t c)
{
    return kTQLowercaseTable[c];
}

// Both null counts as equal; exactly one null does not.
[[nodiscard]] bool TQCStringEqual(const char *left, const char *right);
[[nodiscard]] bool TQCStringEqualN(const char *left, const char *right, size_t count);
[[nodiscard]] bool TQCStringEqualCaseless(const char *left, const char *right);
// The difference of the lower-cased bytes where the texts first differ or
// either ends; 0 when equal.
int32_t TQCStringCompareCaseless(const char *left, const char *right);
// Compares exactly count bytes, NULs included.
int32_t TQCStringCompareCaselessN(const char *left, const char *right, size_t count);

// Arrays from new[] (free with delete[]); null when allocation fails.
[[nodiscard]] char *TQCStringDuplicate(const char *cstring);
[[nodiscard]] char *TQCStringDuplicateN(const char *chars, size_t count);
// A block from malloc (free with free); null when allocation fails.
void *TQMemoryDuplicate(const void *bytes, size_t size);

// A null or empty text sets the length to 0 and leaves the pointer alone.
void TQCharSpanSetCString(TQCharSpan &x_span, const char *cstring);
[[nodiscard]] bool TQCharSpanInitialize(TQCharSpan &r_span, const char *cstring);
// A new[] array with the span's characters and a NUL.
[[nodiscard]] char *TQCharSpanToCString(const TQCharSpan &span);
[[nodiscard]] bool TQCharSpanEqual(const TQCharSpan &left, const TQCharSpan &right);
[[nodiscard]] bool TQCharSpanEqualCaseless(const TQCharSpan &left, const TQCharSpan &right);

// Lower-cases a key code for accelerator matching: Latin-1 codes and their
// Unicode key codes (0x1000000 plus the code point) fold; others stay.
uint32_t TQKeysymFoldCase(uint32_t keysym);

// Moves the span's start to the first occurrence of the character, keeping
// what remains from there. With is_unicode the span holds 16-bit units and its
// length counts bytes. False, with the span untouched, when it does not occur.
[[nodiscard]] bool TQCharSpanFindChar(TQCharSpan &x_span, uint32_t character, bool is_unicode);
