// Text encodings and conversions of strings: reading and writing bytes in the
// encodings the foundation knows, the system character set, buffers for C code,
// normalised copies and turning UTF-16 storage back into native storage.
//
// Buffers handed out by the TQStringConvertTo... functions are owned by the
// caller (free them with TQMemoryDeallocate) and, unless said otherwise, are
// followed by a zero unit that the returned count does not include.
#pragma once

#include "foundation/string.h"

enum TQStringEncoding : uint32_t
{
    kTQStringEncodingASCII = 0,
    kTQStringEncodingWindows1252 = 1,
    kTQStringEncodingMacRoman = 2,  // no build converts it
    kTQStringEncodingISO8859_1 = 3,
    kTQStringEncodingUTF8 = 4,
    kTQStringEncodingUTF16LE = 5,
    kTQStringEncodingUTF16BE = 6,
    kTQStringEncodingUTF32LE = 7,
    kTQStringEncodingUTF32BE = 8,
    kTQStringEncodingUTF16 = 9,   // host byte order
    kTQStringEncodingUTF32 = 10,  // host byte order

#if defined(_WIN32)
    kTQStringEncodingNative = kTQStringEncodingWindows1252,
#else
    kTQStringEncodingNative = kTQStringEncodingISO8859_1,
#endif
};

// Every function that takes an encoding takes a flag right after it, which is
// not read. A refused encoding makes these functions return false without a
// pending error.

// From bytes.
[[nodiscard]] bool TQStringCreateWithBytes(const uint8_t *bytes, uindex_t byte_count, TQStringEncoding encoding, bool is_external_rep, TQStringRef &r_string);
// bytes: a TQMemory block, consumed on success only.
[[nodiscard]] bool TQStringCreateWithBytesAndRelease(uint8_t *bytes, uindex_t byte_count, TQStringEncoding encoding, bool is_external_rep, TQStringRef &r_string);
[[nodiscard]] bool TQStringDecode(TQDataRef data, TQStringEncoding encoding, bool is_external_rep, TQStringRef &r_string);
[[nodiscard]] bool TQStringDecodeAndRelease(TQDataRef data, TQStringEncoding encoding, bool is_external_rep, TQStringRef &r_string);
// The first byte is the length of the text after it.
[[nodiscard]] bool TQStringCreateWithPascalString(const uint8_t *pascal_string, TQStringRef &r_string);
// A C string in the system character set; null gives the empty string. A
// conversion iconv refuses fails without a pending error.
[[nodiscard]] bool TQStringCreateWithSysString(const char *sys_string, TQStringRef &r_string);

// To bytes. Units without a native form become "?" in the native forms.
[[nodiscard]] bool TQStringConvertToAscii(TQStringRef string, char_t *&r_chars, uindex_t &r_char_count);
[[nodiscard]] bool TQStringConvertToNative(TQStringRef string, char_t *&r_chars, uindex_t &r_char_count);
[[nodiscard]] bool TQStringConvertToUnicode(TQStringRef string, unichar_t *&r_chars, uindex_t &r_char_count);
[[nodiscard]] bool TQStringConvertToCString(TQStringRef string, char *&r_cstring);
[[nodiscard]] bool TQStringConvertToWString(TQStringRef string, unichar_t *&r_wstring);
[[nodiscard]] bool TQStringConvertToUTF8(TQStringRef string, char *&r_utf8, uindex_t &r_byte_count);
[[nodiscard]] bool TQStringConvertToUTF8String(TQStringRef string, char *&r_utf8);
// Fails without a pending error when a high surrogate is followed by anything
// but a low surrogate.
[[nodiscard]] bool TQStringConvertToUTF32(TQStringRef string, uint32_t *&r_codepoints, uindex_t &r_codepoint_count);
[[nodiscard]] bool TQStringConvertToBytes(TQStringRef string, TQStringEncoding encoding, bool is_external_rep, uint8_t *&r_bytes, uindex_t &r_byte_count);
[[nodiscard]] bool TQStringEncode(TQStringRef string, TQStringEncoding encoding, bool is_external_rep, TQDataRef &r_data);
[[nodiscard]] bool TQStringEncodeAndRelease(TQStringRef string, TQStringEncoding encoding, bool is_external_rep, TQDataRef &r_data);
// The text in the system character set, NUL-terminated; a conversion iconv
// refuses fails without a pending error.
[[nodiscard]] bool TQStringConvertToSysString(TQStringRef string, char *&r_sys_string, uindex_t &r_byte_count);

#if defined(_WIN32)
// System strings (BSTR, a wchar_t pointer): a string of the BSTR's
// SysStringLen units, and a BSTR of the string's units up to its first NUL
// (free it with SysFreeString). False without a pending error when the BSTR
// cannot be made.
[[nodiscard]] bool TQStringCreateWithBSTR(const wchar_t *bstr, TQStringRef &r_string);
[[nodiscard]] bool TQStringConvertToBSTR(TQStringRef string, wchar_t *&r_bstr);
#endif

// Native and Unicode forms. Nativising changes the string in place (storage
// and, when some character has no native form, the text: such characters
// become "?").
[[nodiscard]] bool TQStringNativize(TQStringRef string);
const char_t *TQStringGetNativeCharPtrAndLength(TQStringRef string, uindex_t &r_length);
const char *TQStringGetCString(TQStringRef string);
[[nodiscard]] bool TQStringNativeCopy(TQStringRef string, TQStringRef &r_copy);
[[nodiscard]] bool TQStringUnicodeCopy(TQStringRef string, TQStringRef &r_copy);
[[nodiscard]] bool TQStringNormalizedCopyNFC(TQStringRef string, TQStringRef &r_copy);
[[nodiscard]] bool TQStringNormalizedCopyNFKC(TQStringRef string, TQStringRef &r_copy);
[[nodiscard]] bool TQStringNormalizedCopyNFD(TQStringRef string, TQStringRef &r_copy);
[[nodiscard]] bool TQStringNormalizedCopyNFKD(TQStringRef string, TQStringRef &r_copy);
[[nodiscard]] bool TQStringNormalizeAndConvertToNative(TQStringRef string, char_t *&r_chars, uindex_t &r_char_count);
[[nodiscard]] bool TQStringNormalizeAndConvertToCString(TQStringRef string, char *&r_cstring);
