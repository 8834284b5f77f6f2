// The primitives that lay out everything the engine stores: stack files,
// object pickles, stored text runs and image data. Integers are swapped while
// TQStreamByteSwap is set (so they are big-endian in files), reals stay in host
// order. Every operation returns a status and takes the handle last.
//
// Lengths and counts come from outside bytes: a reader refuses one beyond the
// bytes the handle has left before allocating anything, and from a handle
// that cannot say (a pipe, a device) it reads in growing steps, so a false
// length fails at the end of the input. A failed read leaves the caller's
// variables as they were.
#pragma once

#include "engine/runtime/c-text.h"
#include "engine/runtime/colour.h"
#include "engine/runtime/file-handle.h"
#include "engine/runtime/file-handles.h"
#include "foundation/name.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"
#include "foundation/value.h"

// Deepest nesting of arrays and proper lists a typed-value reader accepts;
// anything deeper is malformed input, not a value worth a machine stack.
constexpr uint32_t kTQStreamValueDepthLimit = 256;

// Tested at every call, never cached: image readers flip it around reads of
// little-endian formats.
extern bool TQStreamByteSwap;
// Set while the stack being read stores legacy Macintosh text.
extern bool TQStreamTranslateText;

// Entry i is the native byte for legacy byte i.
extern const char_t kTQLegacyCharsetTable[256];

// ---- Raw bytes, numbers and colours ----
[[nodiscard]] uint32_t TQFileHandleReadBlock(void *buffer, uindex_t count, TQFileHandle *handle);
[[nodiscard]] uint32_t TQFileHandleWriteBlock(const void *buffer, uindex_t size, uindex_t count, TQFileHandle *handle);
[[nodiscard]] uint32_t TQFileHandleReadUInt32(uint32_t &r_value, TQFileHandle *handle);
[[nodiscard]] uint32_t TQFileHandleReadInt32(int32_t &r_value, TQFileHandle *handle);
[[nodiscard]] uint32_t TQFileHandleReadUInt16(uint16_t &r_value, TQFileHandle *handle);
[[nodiscard]] uint32_t TQFileHandleReadInt16(int16_t &r_value, TQFileHandle *handle);
[[nodiscard]] uint32_t TQFileHandleReadUInt8(uint8_t &r_value, TQFileHandle *handle);
[[nodiscard]] uint32_t TQFileHandleReadInt8(int8_t &r_value, TQFileHandle *handle);
[[nodiscard]] uint32_t TQFileHandleWriteUInt32(uint32_t value, TQFileHandle *handle);
[[nodiscard]] uint32_t TQFileHandleWriteInt32(int32_t value, TQFileHandle *handle);
[[nodiscard]] uint32_t TQFileHandleWriteUInt16(uint16_t value, TQFileHandle *handle);
[[nodiscard]] uint32_t TQFileHandleWriteInt16(int16_t value, TQFileHandle *handle);
[[nodiscard]] uint32_t TQFileHandleWriteUInt8(uint8_t value, TQFileHandle *handle);
[[nodiscard]] uint32_t TQFileHandleWriteInt8(int8_t value, TQFileHandle *handle);
[[nodiscard]] uint32_t TQFileHandleReadReal64(double &r_value, TQFileHandle *handle);
[[nodiscard]] uint32_t TQFileHandleWriteReal64(double value, TQFileHandle *handle);
[[nodiscard]] uint32_t TQFileHandleReadReal32(float &r_value, TQFileHandle *handle);
[[nodiscard]] uint32_t TQFileHandleWriteReal32(float value, TQFileHandle *handle);
[[nodiscard]] uint32_t TQFileHandleReadColor(TQColor &r_color, TQFileHandle *handle);
[[nodiscard]] uint32_t TQFileHandleWriteColor(const TQColor &color, TQFileHandle *handle);

// ---- Legacy 8-bit strings (prefix width 1, 2 or 4) ----
// Buffers handed out are new[] arrays owned by the caller (delete[]).
[[nodiscard]] uint32_t TQFileHandleWriteCString(const char *cstring, uint32_t width, TQFileHandle *handle);
[[nodiscard]] uint32_t TQFileHandleWriteCharSpan(TQCharSpan span, uint32_t width, uint32_t terminator, TQFileHandle *handle);
[[nodiscard]] uint32_t TQFileHandleReadCString(uint32_t width, char *&r_cstring, TQFileHandle *handle);
[[nodiscard]] uint32_t TQFileHandleReadCStringRaw(uint32_t width, char *&r_cstring, TQFileHandle *handle);
[[nodiscard]] uint32_t TQFileHandleReadCStringBytes(uint32_t width, bool terminator, bool translate, char *&r_buffer, uindex_t &r_length, TQFileHandle *handle);
[[nodiscard]] uint32_t TQFileHandleSkipCString(uint32_t width, TQFileHandle *handle);
[[nodiscard]] uint32_t TQFileHandleWriteStringLegacy(TQStringRef string, bool wide, uint32_t width, TQFileHandle *handle);
[[nodiscard]] uint32_t TQFileHandleReadStringLegacy(bool wide, uint32_t width, TQStringRef &r_string, TQFileHandle *handle);
[[nodiscard]] uint32_t TQFileHandleWriteNameLegacy(TQNameRef name, bool wide, uint32_t width, TQFileHandle *handle);
[[nodiscard]] uint32_t TQFileHandleReadNameLegacy(bool wide, uint32_t width, TQNameRef &r_name, TQFileHandle *handle);
[[nodiscard]] uint32_t TQFileHandleWriteUTF8CString(TQStringRef string, uint32_t width, TQFileHandle *handle);
[[nodiscard]] uint32_t TQFileHandleReadUTF8CString(uint32_t width, TQStringRef &r_string, TQFileHandle *handle);

// ---- Unicode strings and names ----
[[nodiscard]] uint32_t TQFileHandleWriteUnicodeCount(uint32_t count, TQFileHandle *handle);
[[nodiscard]] uint32_t TQFileHandleReadUnicodeCount(uint32_t &r_count, TQFileHandle *handle);
[[nodiscard]] uint32_t TQFileHandleWriteString(TQStringRef string, bool unicode, uint32_t width, TQFileHandle *handle);
[[nodiscard]] uint32_t TQFileHandleReadString(bool unicode, uint32_t width, TQStringRef &r_string, TQFileHandle *handle);
[[nodiscard]] uint32_t TQFileHandleWriteName(TQNameRef name, bool unicode, uint32_t width, TQFileHandle *handle);
[[nodiscard]] uint32_t TQFileHandleReadName(bool unicode, uint32_t width, TQNameRef &r_name, TQFileHandle *handle);

// ---- Typed values ----
[[nodiscard]] uint32_t TQFileHandleWriteValue(TQValueRef value, TQFileHandle *handle);
// Refuses nesting deeper than kTQStreamValueDepthLimit.
[[nodiscard]] uint32_t TQFileHandleReadValue(TQValueRef &r_value, TQFileHandle *handle);

// ---- Text helpers ----
// At end of file gives kTQStreamStatusEnd and leaves the buffer untouched.
[[nodiscard]] uint32_t TQFileHandleReadLine(char *buffer, uindex_t capacity, TQFileHandle *handle);
[[nodiscard]] uint32_t TQFileHandleReadRemaining(TQDataRef &r_data, TQFileHandle *handle);
void TQTextTranslateCharset(char_t *bytes, uindex_t length);
TQStringEncoding TQTextEncodingToStringEncoding(uint32_t index);
