// Helpers where the engine meets C interfaces: C strings from the engine's
// allocator (free with TQCStringFree), command lines, strict number
// conversions and growable byte buffers. Comparisons of C strings are
// engine/runtime/c-text's; UTF-8 and UTF-16 buffers the foundation's
// (foundation/text-utilities.h).
#pragma once

#include "engine/runtime/c-text.h"
#include "foundation/value.h"

#include <cstdarg>
#include <cstdint>

void TQCStringFree(void *block);
[[nodiscard]] bool TQCStringClone(const char *cstring, char *&r_clone);
// count bytes and a terminator.
[[nodiscard]] bool TQCStringCloneBytes(const char *bytes, uindex_t count, char *&r_clone);
[[nodiscard]] bool TQCStringAppend(char *&x_cstring, const char *suffix);
// printf-style into a new C string, or appended to an allocated one.
[[nodiscard]] bool TQCStringFormat(char *&r_cstring, const char *format, ...) __attribute__((format(printf, 2, 3)));
[[nodiscard]] bool TQCStringFormatV(char *&r_cstring, const char *format, va_list args)
    __attribute__((format(printf, 2, 0)));
[[nodiscard]] bool TQCStringAppendFormat(char *&x_cstring, const char *format, ...)
    __attribute__((format(printf, 2, 3)));
uindex_t TQCStringLength(const char *cstring);
[[nodiscard]] bool TQCStringIsEmpty(const char *cstring);
// The C library's comparisons; null counts as empty.
[[nodiscard]] bool TQCStringIsEqual(const char *left, const char *right);
[[nodiscard]] bool TQCStringIsEqualCaseless(const char *left, const char *right);
[[nodiscard]] bool TQCStringIsEqualN(const char *left, const char *right, uindex_t count);
[[nodiscard]] bool TQCStringIsEqualNCaseless(const char *left, const char *right, uindex_t count);
[[nodiscard]] bool TQCStringBeginsWith(const char *cstring, const char *prefix);
[[nodiscard]] bool TQCStringBeginsWithCaseless(const char *cstring, const char *prefix);
[[nodiscard]] bool TQCStringEndsWith(const char *cstring, const char *suffix);
[[nodiscard]] bool TQCStringEndsWithCaseless(const char *cstring, const char *suffix);
// Offsets of the first or last occurrence; false when absent or the text is
// null.
[[nodiscard]] bool TQCStringFirstIndexOfChar(const char *cstring, char c, uindex_t &r_index);
[[nodiscard]] bool TQCStringLastIndexOfChar(const char *cstring, char c, uindex_t &r_index);
[[nodiscard]] bool TQCStringFirstIndexOf(const char *cstring, const char *sought, uindex_t &r_index);
[[nodiscard]] bool TQCStringLastIndexOf(const char *cstring, const char *sought, uindex_t &r_index);
[[nodiscard]] bool TQCStringContains(const char *cstring, const char *sought);

// Pieces between every separator byte, empty ones kept; a null text gives
// no array and 0.
[[nodiscard]] bool TQCStringSplit(const char *cstring, char separator, char **&r_pieces, uindex_t &r_count);
void TQCStringArrayFree(char **pieces, uindex_t count);
// A null element counts as empty.
[[nodiscard]] bool TQCStringJoin(char *const *pieces, uindex_t count, char separator, char *&r_joined);
// Words between blanks; a word that starts with a double quote runs to the
// next one and keeps both quotes.
[[nodiscard]] bool TQCStringSplitArguments(const char *cstring, char **&r_words, uindex_t &r_count);

// ISO-8859-1 bytes (or a C string, null counting as empty) as a new
// zero-terminated UTF-8 text.
[[nodiscard]] bool TQNativeBytesCopyAsUTF8(const uint8_t *bytes, uindex_t count, char *&r_utf8);
[[nodiscard]] bool TQCStringCopyAsUTF8(const char *cstring, char *&r_utf8);
// A UTF-8 C string (null counting as empty) as new zero-terminated UTF-16.
[[nodiscard]] bool TQCStringCopyAsUTF16(const char *cstring, unichar_t *&r_units);
// UTF-16 units (count of them, or up to a zero unit) as a new UTF-8 C string;
// the Z form refuses null.
[[nodiscard]] bool TQUnicodeCopyAsUTF8CString(const unichar_t *units, uindex_t count, char *&r_utf8);
[[nodiscard]] bool TQUnicodeCopyAsUTF8CStringZ(const unichar_t *units, char *&r_utf8);

// ---- singly linked nodes: each node begins with its next pointer ----

struct TQListNode
{
    TQListNode *next;
};
void TQListAppendNode(TQListNode *&x_list, TQListNode *node);
void TQListPushNode(TQListNode *&x_list, TQListNode *node);
// The list must not be empty.
TQListNode *TQListPopNode(TQListNode *&x_list);
// Nothing happens when the node is not in the list.
void TQListRemoveNode(TQListNode *&x_list, TQListNode *node);

// ---- lists and values ----

// A null text appends an empty element.
[[nodiscard]] bool TQListAppendCString(TQListRef list, const char *cstring);
[[nodiscard]] bool TQListAppendUnsigned(TQListRef list, uint32_t value);
[[nodiscard]] bool TQValueIsArray(TQValueRef value);
[[nodiscard]] bool TQNativeStringCopyAsString(const char_t *chars, uindex_t count, TQStringRef &r_string);
[[nodiscard]] bool TQNativeCharsIsEqual(TQStringRef string, const char_t *chars, uindex_t count,
                                        TQStringCompareOption option);
void TQDataGetSpan(TQDataRef data, const uint8_t *&r_bytes, uindex_t &r_count);
[[nodiscard]] bool TQNumberIsNaN(double number);
[[nodiscard]] bool TQNumberIsFinite(double number);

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
