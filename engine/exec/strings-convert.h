// Case, character and encoding conversions behind the text functions:
// case mapping with the engine's locale, numbers to characters and back (in
// native characters, 16-bit units, code points and bytes), text to bytes and
// back by encoding name, normalisation, Unicode character properties and the
// reading direction of text.
#pragma once

#include "foundation/string-encoding.h"
#include "foundation/value.h"

#include <cstdint>

class TQExecContext;

// The encoding an encoding name names, after the name is reduced to lower-case
// letters and digit runs that do not start with 0 ("UTF-16 LE" is "utf16le").
[[nodiscard]] bool TQStringsLookupEncoding(TQStringRef name, TQStringEncoding &r_encoding);

void TQStringsEvalToLower(TQExecContext &ctxt, TQStringRef text, TQStringRef &r_result);
void TQStringsEvalToUpper(TQExecContext &ctxt, TQStringRef text, TQStringRef &r_result);

// useUnicode clear: a native character; set: two bytes of data (host order).
void TQStringsEvalNumToChar(TQExecContext &ctxt, uint32_t number, TQValueRef &r_result);
// 256 and above give "?".
void TQStringsEvalNumToNativeChar(TQExecContext &ctxt, uint32_t number, TQStringRef &r_result);
// Above the last code point U+FFFD; below 0x10000 the one unit as it is.
void TQStringsEvalNumToCodepoint(TQExecContext &ctxt, uint32_t number, TQStringRef &r_result);
// The value as data: its first byte, or with useUnicode its first two bytes
// (4294967295 when there is one only); empty data gives empty.
void TQStringsEvalCharToNum(TQExecContext &ctxt, TQValueRef value, TQValueRef &r_result);
// More than one character fails with no code of its own.
void TQStringsEvalNativeCharToNum(TQExecContext &ctxt, TQStringRef text, uint32_t &r_result);
void TQStringsEvalCodepointToNum(TQExecContext &ctxt, TQStringRef text, uint32_t &r_result);
void TQStringsEvalNumToByte(TQExecContext &ctxt, int32_t number, TQDataRef &r_result);
// More than one character records kTQExecErrorByteToNumParameter.
void TQStringsEvalByteToNum(TQExecContext &ctxt, TQStringRef text, int32_t &r_result);

// Unknown names record kTQExecErrorTextDecodeBadEncoding and
// kTQExecErrorTextEncodeBadEncoding; bytes or text that do not convert
// kTQExecErrorTextDecodeFailed and kTQExecErrorTextEncodeFailed.
void TQStringsEvalTextDecode(TQExecContext &ctxt, TQStringRef encoding_name, TQDataRef data, TQStringRef &r_result);
void TQStringsEvalTextEncode(TQExecContext &ctxt, TQStringRef encoding_name, TQStringRef text, TQDataRef &r_result);
// "NFC", "NFD", "NFKC" or "NFKD" in any case; any other form records
// kTQExecErrorNormalizeTextBadForm.
void TQStringsEvalNormalizeText(TQExecContext &ctxt, TQStringRef text, TQStringRef form, TQStringRef &r_result);

// A Unicode property of one code point: true or false, a value name (or
// number), a number, a mapped character or a text. Anything but one code
// point records kTQExecErrorCodepointPropertyBadCharacter, a property name
// not known kTQExecErrorCodepointPropertyBadName.
void TQStringsEvalCodepointProperty(TQExecContext &ctxt, TQStringRef character, TQStringRef property_name,
                                    TQValueRef &r_result);

// "ltr" or "rtl".
void TQStringsEvalBidiDirection(TQExecContext &ctxt, TQStringRef text, TQStringRef &r_result);
