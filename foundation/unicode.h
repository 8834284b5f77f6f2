// The Unicode layer: the one place where the foundation calls ICU for
// character properties, case mapping, normalisation and collation, and where
// it keeps its own small tables and transcoders. All text handed to it is
// UTF-16: a pointer to units and a count.
#pragma once

#include "foundation/string.h"

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Collator;
U_NAMESPACE_END

// The engine's dense property index: 0-56 the ICU binary properties by number,
// 57-78 the integer properties 0x1000-0x1015 in order, 79 the category mask,
// 80 the numeric value, 81-94 mappings and string properties.
enum TQUnicodeProperty : uint32_t
{
    kTQUnicodePropertyAlphabetic = 0,
    kTQUnicodePropertyGraphemeBase = 10,
    kTQUnicodePropertyIdContinue = 15,
    kTQUnicodePropertyIdStart = 16,
    kTQUnicodePropertyLowercase = 22,
    kTQUnicodePropertyUppercase = 30,
    kTQUnicodePropertyWhiteSpace = 31,
    kTQUnicodePropertyPosixAlnum = 44,
    kTQUnicodePropertyPosixBlank = 45,
    kTQUnicodePropertyPosixGraph = 46,
    kTQUnicodePropertyPosixPrint = 47,
    kTQUnicodePropertyPosixXDigit = 48,
    kTQUnicodePropertyLastBinary = 56,

    kTQUnicodePropertyBidiClass = 57,
    kTQUnicodePropertyBlock = 58,
    kTQUnicodePropertyCanonicalCombiningClass = 59,
    kTQUnicodePropertyGeneralCategory = 62,
    kTQUnicodePropertyLineBreak = 65,
    kTQUnicodePropertyScript = 67,
    kTQUnicodePropertyGraphemeClusterBreak = 75,
    kTQUnicodePropertySentenceBreak = 76,
    kTQUnicodePropertyWordBreak = 77,
    kTQUnicodePropertyBidiPairedBracketType = 78,

    kTQUnicodePropertyGeneralCategoryMask = 79,
    kTQUnicodePropertyNumericValue = 80,

    kTQUnicodePropertyBidiMirroringGlyph = 81,
    kTQUnicodePropertySimpleCaseFolding = 82,
    kTQUnicodePropertySimpleLowercaseMapping = 83,
    kTQUnicodePropertySimpleTitlecaseMapping = 84,
    kTQUnicodePropertySimpleUppercaseMapping = 85,
    kTQUnicodePropertyBidiPairedBracket = 86,
    kTQUnicodePropertyAge = 87,
    kTQUnicodePropertyCaseFolding = 88,
    kTQUnicodePropertyISOComment = 89,
    kTQUnicodePropertyLowercaseMapping = 90,
    kTQUnicodePropertyName = 91,
    kTQUnicodePropertyTitlecaseMapping = 92,
    kTQUnicodePropertyUnicode1Name = 93,
    kTQUnicodePropertyUppercaseMapping = 94,

    kTQUnicodePropertyLast = 94,
};

// Not a code point: the answer of a mapping asked for a property it lacks.
constexpr codepoint_t kTQUnicodeNoCodepoint = 0xFFFFFFFFu;

[[nodiscard]] bool TQUnicodeInitialize();
void TQUnicodeFinalize();

// ---- Properties of one code point, chosen by engine index ----

[[nodiscard]] bool TQUnicodeHasBinaryProperty(codepoint_t codepoint, TQUnicodeProperty property);
int32_t TQUnicodeGetIntegerProperty(codepoint_t codepoint, TQUnicodeProperty property);
// Not-a-number unless the index is the numeric value.
double TQUnicodeGetNumericValue(codepoint_t codepoint, TQUnicodeProperty property);
codepoint_t TQUnicodeMapCodepoint(codepoint_t codepoint, TQUnicodeProperty property);
// Zero-terminated UTF-16 in a buffer owned by the layer and replaced by the
// next call; null for an index without a string form or on failure.
const unichar_t *TQUnicodeGetStringProperty(codepoint_t codepoint, TQUnicodeProperty property);
// The long name of a property value; null when ICU has none.
const char *TQUnicodeGetPropertyValueName(TQUnicodeProperty property, int32_t value);

// Element kinds of TQUnicodeGetPropertyOfChars.
enum TQUnicodePropertyElementKind : uint32_t
{
    kTQUnicodePropertyElementBool = 0,    // uint8_t 0/1, binary property
    kTQUnicodePropertyElementUInt8 = 1,   // integer property
    kTQUnicodePropertyElementUInt16 = 2,  // integer property
    kTQUnicodePropertyElementInt32 = 3,   // integer property, non-negative
    kTQUnicodePropertyElementFloat = 4,   // numeric value
    kTQUnicodePropertyElementDouble = 5,  // numeric value
    kTQUnicodePropertyElementCodepoint = 6,  // codepoint_t mapping
};

// One element per code unit: the property of the code point starting there
// (both units of a surrogate pair get the pair's value). False when an integer
// does not fit the element kind or the kind is unknown.
[[nodiscard]] bool TQUnicodeGetPropertyOfChars(const unichar_t *chars, uindex_t count, TQUnicodeProperty property, TQUnicodePropertyElementKind kind, void *r_elements);

// ---- Fixed predicates ----

[[nodiscard]] bool TQUnicodeIsAlphabetic(codepoint_t codepoint);
[[nodiscard]] bool TQUnicodeIsLowercase(codepoint_t codepoint);
[[nodiscard]] bool TQUnicodeIsUppercase(codepoint_t codepoint);
[[nodiscard]] bool TQUnicodeIsTitlecase(codepoint_t codepoint);
[[nodiscard]] bool TQUnicodeIsWhitespace(codepoint_t codepoint);
[[nodiscard]] bool TQUnicodeIsPunctuation(codepoint_t codepoint);
[[nodiscard]] bool TQUnicodeIsDigit(codepoint_t codepoint);
[[nodiscard]] bool TQUnicodeIsHexDigit(codepoint_t codepoint);
[[nodiscard]] bool TQUnicodeIsAlphanumeric(codepoint_t codepoint);
[[nodiscard]] bool TQUnicodeIsBlank(codepoint_t codepoint);
[[nodiscard]] bool TQUnicodeIsControl(codepoint_t codepoint);
[[nodiscard]] bool TQUnicodeIsGraphic(codepoint_t codepoint);
[[nodiscard]] bool TQUnicodeIsPrintable(codepoint_t codepoint);
[[nodiscard]] bool TQUnicodeIsIdentifierStart(codepoint_t codepoint);
[[nodiscard]] bool TQUnicodeIsIdentifierContinue(codepoint_t codepoint);
// From the layer's own tables.
[[nodiscard]] bool TQUnicodeIsCombiningMark(codepoint_t codepoint);
[[nodiscard]] bool TQUnicodeIsBreakAnywhere(codepoint_t codepoint);

// Line-break restriction of a code point (0 when it has none).
enum TQUnicodeLineBreakClass : uint32_t
{
    kTQUnicodeLineBreakClassNone = 0,
    kTQUnicodeLineBreakClassNoBreakBefore = 1,
    kTQUnicodeLineBreakClassNoBreakAfter = 2,
    kTQUnicodeLineBreakClassNoBreakAround = 3,
};
TQUnicodeLineBreakClass TQUnicodeGetLineBreakClass(codepoint_t codepoint);

// Whether a grapheme cluster may end between two adjacent code points.
[[nodiscard]] bool TQUnicodeIsGraphemeClusterBoundary(codepoint_t before, codepoint_t after);

// ---- Normalisation and case mapping ----
// Each result is a new zero-terminated buffer owned by the caller
// (TQMemoryDeallocate); the count excludes the terminator.

[[nodiscard]] bool TQUnicodeNormalizeToNFC(const unichar_t *chars, uindex_t count, unichar_t *&r_chars, uindex_t &r_count);
[[nodiscard]] bool TQUnicodeNormalizeToNFKC(const unichar_t *chars, uindex_t count, unichar_t *&r_chars, uindex_t &r_count);
[[nodiscard]] bool TQUnicodeNormalizeToNFD(const unichar_t *chars, uindex_t count, unichar_t *&r_chars, uindex_t &r_count);
[[nodiscard]] bool TQUnicodeNormalizeToNFKD(const unichar_t *chars, uindex_t count, unichar_t *&r_chars, uindex_t &r_count);
[[nodiscard]] bool TQUnicodeIsNormalizedNFC(const unichar_t *chars, uindex_t count);
[[nodiscard]] bool TQUnicodeIsNormalizedNFKC(const unichar_t *chars, uindex_t count);
[[nodiscard]] bool TQUnicodeIsNormalizedNFD(const unichar_t *chars, uindex_t count);
[[nodiscard]] bool TQUnicodeIsNormalizedNFKD(const unichar_t *chars, uindex_t count);
// NFC into a caller's buffer; false when it does not fit or ICU fails.
[[nodiscard]] bool TQUnicodeNormalizeToNFCInBuffer(const unichar_t *chars, uindex_t count, unichar_t *r_buffer, uindex_t capacity, uindex_t &r_count);

// Full case mappings with the locale's rules (null: the default locale).
[[nodiscard]] bool TQUnicodeLowercase(TQLocaleRef locale, const unichar_t *chars, uindex_t count, unichar_t *&r_chars, uindex_t &r_count);
[[nodiscard]] bool TQUnicodeUppercase(TQLocaleRef locale, const unichar_t *chars, uindex_t count, unichar_t *&r_chars, uindex_t &r_count);
[[nodiscard]] bool TQUnicodeTitlecase(TQLocaleRef locale, const unichar_t *chars, uindex_t count, unichar_t *&r_chars, uindex_t &r_count);
// Every code point replaced by its simple lower-case mapping; no locale.
[[nodiscard]] bool TQUnicodeFold(const unichar_t *chars, uindex_t count, unichar_t *&r_chars, uindex_t &r_count);

// ---- Collation ----

// Flags: bits 0-3 strength (1 primary, 2 secondary, 3 tertiary,
// 4 quaternary, 15 identical, else the collator's default).
constexpr uint32_t kTQUnicodeCollateStrengthMask = 0x0F;
constexpr uint32_t kTQUnicodeCollateStrengthPrimary = 1;
constexpr uint32_t kTQUnicodeCollateStrengthSecondary = 2;
constexpr uint32_t kTQUnicodeCollateStrengthTertiary = 3;
constexpr uint32_t kTQUnicodeCollateStrengthQuaternary = 4;
constexpr uint32_t kTQUnicodeCollateStrengthIdentical = 15;
constexpr uint32_t kTQUnicodeCollateNormalize = 0x10;
constexpr uint32_t kTQUnicodeCollateNumeric = 0x20;
constexpr uint32_t kTQUnicodeCollateShifted = 0x40;

typedef U_ICU_NAMESPACE::Collator *TQUnicodeCollatorRef;

[[nodiscard]] bool TQUnicodeCreateCollator(TQLocaleRef locale, uint32_t flags, TQUnicodeCollatorRef &r_collator);
void TQUnicodeDestroyCollator(TQUnicodeCollatorRef collator);
// -1, 0 or 1; 0 when no collator can be made.
int32_t TQUnicodeCollate(TQLocaleRef locale, uint32_t flags, const unichar_t *left, uindex_t left_count, const unichar_t *right, uindex_t right_count);
int32_t TQUnicodeCollateWithCollator(TQUnicodeCollatorRef collator, const unichar_t *left, uindex_t left_count, const unichar_t *right, uindex_t right_count);
// The sort key in a new buffer owned by the caller (TQMemoryDeallocate).
[[nodiscard]] bool TQUnicodeCreateSortKey(TQLocaleRef locale, uint32_t flags, const unichar_t *chars, uindex_t count, uint8_t *&r_key, uindex_t &r_length);
[[nodiscard]] bool TQUnicodeCreateSortKeyWithCollator(TQUnicodeCollatorRef collator, const unichar_t *chars, uindex_t count, uint8_t *&r_key, uindex_t &r_length);

uint32_t TQUnicodeCollateFlagsForOption(TQStringCompareOption option);

// ---- Transcoding and small conversions ----

// Both return the units produced; with capacity 0 they only count (the out
// pointer may then be null).
uindex_t TQUnicodeConvertUTF16ToUTF8(const unichar_t *chars, uindex_t count, uint8_t *r_bytes, uindex_t capacity);
uindex_t TQUnicodeConvertUTF8ToUTF16(const uint8_t *bytes, uindex_t count, unichar_t *r_chars, uindex_t capacity);

// Native (ISO-8859-1) text and UTF-16 units.
inline char_t TQUnicodeNativeCharFromUnit(unichar_t unit)
{
    return unit < 0x100 ? static_cast<char_t>(unit) : static_cast<char_t>('?');
}
// True only when every unit had a native form (the others become the replacement).
[[nodiscard]] bool TQUnicodeConvertUTF16ToNative(const unichar_t *chars, uindex_t count, char_t *r_native, char_t replacement);
void TQUnicodeConvertNativeToUTF16(const char_t *native, uindex_t count, unichar_t *r_chars);

// Code page tables. Bytes outside the table's range map to themselves.
unichar_t TQUnicodeWindows1252ToUnicode(uint8_t byte);
unichar_t TQUnicodeMacRomanToUnicode(uint8_t byte);
// S, s, Z, z with caron and Y with diaeresis as one native byte.
[[nodiscard]] bool TQUnicodeComposeToNative(codepoint_t base, codepoint_t mark, char_t &r_byte);

// Reverse lookups into code page bytes; false when the code point (or pair)
// has no byte there.
[[nodiscard]] bool TQUnicodeWindows1252FromCodepoint(codepoint_t codepoint, uint8_t &r_byte);
[[nodiscard]] bool TQUnicodeMacRomanFromCodepoint(codepoint_t codepoint, uint8_t &r_byte);
[[nodiscard]] bool TQUnicodeComposeToWindows1252(codepoint_t base, codepoint_t mark, uint8_t &r_byte);
[[nodiscard]] bool TQUnicodeComposeToMacRoman(codepoint_t base, codepoint_t mark, uint8_t &r_byte);
