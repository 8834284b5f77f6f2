// The Unicode layer: the one place where the foundation calls ICU for
// character properties, case mapping and normalisation. All text handed to it
// is UTF-16: a pointer to units and a count.
#pragma once

#include "foundation/value.h"

// The engine's dense property index (0-56 the ICU binary properties by number,
// 57-78 the integer properties, 79 the category mask, 80 the numeric value,
// 81-94 mappings and string properties). Only the entries named here are used
// so far.
enum TQUnicodeProperty : uint32_t
{
    kTQUnicodePropertyAlphabetic = 0,
    kTQUnicodePropertyGraphemeBase = 10,
    kTQUnicodePropertyLowercase = 22,
    kTQUnicodePropertyUppercase = 30,
    kTQUnicodePropertyWhiteSpace = 31,
    kTQUnicodePropertyLastBinary = 56,
    kTQUnicodePropertyBidiMirroringGlyph = 81,
    kTQUnicodePropertySimpleCaseFolding = 82,
    kTQUnicodePropertySimpleLowercaseMapping = 83,
    kTQUnicodePropertySimpleTitlecaseMapping = 84,
    kTQUnicodePropertySimpleUppercaseMapping = 85,
    kTQUnicodePropertyBidiPairedBracket = 86,
};

// Not a code point: the answer of a mapping asked for a property it lacks.
constexpr codepoint_t kTQUnicodeNoCodepoint = 0xFFFFFFFFu;

bool TQUnicodeInitialize();
void TQUnicodeFinalize();

// Properties of one code point.
bool TQUnicodeHasBinaryProperty(codepoint_t codepoint, TQUnicodeProperty property);
codepoint_t TQUnicodeMapCodepoint(codepoint_t codepoint, TQUnicodeProperty property);
bool TQUnicodeIsWhitespace(codepoint_t codepoint);

// Whether a grapheme cluster may end between two adjacent code points.
bool TQUnicodeIsGraphemeClusterBoundary(codepoint_t before, codepoint_t after);

// NFC of the text into a new buffer owned by the caller (TQMemoryDeallocate).
bool TQUnicodeNormalizeToNFC(const unichar_t *chars, uindex_t count, unichar_t *&r_chars, uindex_t &r_count);
bool TQUnicodeIsNormalizedNFC(const unichar_t *chars, uindex_t count);
// NFC into a caller's buffer; false when it does not fit or ICU fails.
bool TQUnicodeNormalizeToNFCInBuffer(const unichar_t *chars, uindex_t count, unichar_t *r_buffer, uindex_t capacity, uindex_t &r_count);

// Native (ISO-8859-1) text and UTF-16 units.
inline char_t TQUnicodeNativeCharFromUnit(unichar_t unit)
{
    return unit < 0x100 ? static_cast<char_t>(unit) : static_cast<char_t>('?');
}
// True only when every unit had a native form (the others become the replacement).
bool TQUnicodeConvertUTF16ToNative(const unichar_t *chars, uindex_t count, char_t *r_native, char_t replacement);
void TQUnicodeConvertNativeToUTF16(const char_t *native, uindex_t count, unichar_t *r_chars);
