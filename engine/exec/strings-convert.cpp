/*
 * Converts text between cases, character numbers, encodings and normal forms, and looks up Unicode
 * properties of a code point. The Eval functions return nothing: they write their result on
 * success, and otherwise leave a failure in the context, either a bare error status or a specific
 * error code, so a caller must check the context before using the result. Encoding and property
 * names are first brought to the spelling of a fixed table and then searched for in order. Case
 * mapping reads the shared locale g_text_locales[0]; the other conversions keep no state between
 * calls.
 */
#include "engine/exec/strings-convert.h"

#include "engine/runtime/globals.h"
#include "engine/script/exec-context.h"
#include "foundation/data.h"
#include "foundation/memory.h"
#include "foundation/number.h"
#include "foundation/string-chars.h"
#include "foundation/string.h"
#include "foundation/unicode.h"

#include <cmath>

#include <cstring>
#include <iterator>
#include <vector>

namespace
{

// The names scripts give the Unicode properties, with the engine's property
// index; searched in order, caselessly, with "_" read as a space.
const struct
{
    // Must be spelled with spaces: the lookup has already turned every "_" of the script's name
    // into a space, so an entry with an underscore could not match.
    const char *name;
    // Not the row position: 17 is skipped, so "IDS Binary Operator" in row 17 (from 0) has 18. The
    // number also decides which kind of result the property gives.
    uint32_t property;
} kPropertyNames[] = {
    {"Alphabetic", 0},
    {"ASCII Hex Digit", 1},
    {"Bidi Control", 2},
    {"Bidi Mirrored", 3},
    {"Dash", 4},
    {"Default Ignorable Codepoint", 5},
    {"Deprecated", 6},
    {"Diacritic", 7},
    {"Extender", 8},
    {"Full Composition Exclusion", 9},
    {"Grapheme Base", 10},
    {"Grapheme Extend", 11},
    {"Grapheme Link", 12},
    {"Hex Digit", 13},
    {"Hyphen", 14},
    {"ID Continue", 15},
    {"ID Start", 16},
    {"IDS Binary Operator", 18},
    {"IDS Trinary Operator", 19},
    {"Join Control", 20},
    {"Logical Order Exception", 21},
    {"Lowercase", 22},
    {"Math", 23},
    {"Noncharacter Codepoint", 24},
    {"Quotation Mark", 25},
    {"Radical", 26},
    {"Soft Dotted", 27},
    {"Terminal Punctuation", 28},
    {"Unified Ideograph", 29},
    {"Uppercase", 30},
    {"White Space", 31},
    {"XID Continue", 32},
    {"XID Start", 33},
    {"CASE SENSITIVE", 34},
    {"STerm", 35},
    {"Variation Selector", 36},
    {"NFD INERT", 37},
    {"NFKD INERT", 38},
    {"NFC INERT", 39},
    {"NFKC INERT", 40},
    {"SEGMENT STARTER", 41},
    {"Pattern Syntax", 42},
    {"Pattern White Space", 43},
    {"POSIX ALNUM", 44},
    {"POSIX BLANK", 45},
    {"POSIX GRAPH", 46},
    {"POSIX PRINT", 47},
    {"POSIX HEX DIGIT", 48},
    {"Cased", 49},
    {"Case Ignorable", 50},
    {"Changes When Lowercased", 51},
    {"Changes When Uppercased", 52},
    {"Changes When Titlecased", 53},
    {"Changes When Casefolded", 54},
    {"Changes When Casemapped", 55},
    {"Changes When NFKC Casefolded", 56},
    {"Bidi Class", 57},
    {"Block", 58},
    {"Canonical Combining Class", 59},
    {"Decomposition Type", 60},
    {"East Asian Width", 61},
    {"General Category", 62},
    {"Joining Group", 63},
    {"Joining Type", 64},
    {"Line Break", 65},
    {"Numeric Type", 66},
    {"Script", 67},
    {"Hangul Syllable Type", 68},
    {"NFD Quick Check", 69},
    {"NFKD Quick Check", 70},
    {"NFC Quick Check", 71},
    {"NFKC Quick Check", 72},
    {"LEAD CANONICAL COMBINING CLASS", 73},
    {"TRAIL CANONICAL COMBINING CLASS", 74},
    {"Grapheme Cluster Break", 75},
    {"Sentence Break", 76},
    {"Word Break", 77},
    {"Bidi Paired Bracket Type", 78},
    {"GENERAL CATEGORY MASK", 79},
    {"Numeric Value", 80},
    {"Bidi Mirroring Glyph", 81},
    {"Simple Case Folding", 82},
    {"Simple Lowercase Mapping", 83},
    {"Simple Titlecase Mapping", 84},
    {"Simple Uppercase Mapping", 85},
    {"Bidi Paired Bracket", 86},
    {"Age", 87},
    {"Case Folding", 88},
    {"ISO Comment", 89},
    {"Lowercase Mapping", 90},
    {"Name", 91},
    {"Titlecase Mapping", 92},
    {"Unicode 1 Name", 93},
    {"Uppercase Mapping", 94},
};

// Searched in this order; the first equal reduced name wins.
const struct
{
    // Must already be in reduced form, as it is compared byte for byte: lower-case letters and
    // digits only, with no 0 directly after a letter.
    const char *name;
    TQStringEncoding encoding;
} kEncodingNames[] = {
    {"ascii", kTQStringEncodingASCII},     {"iso88591", kTQStringEncodingISO8859_1},
    {"macroman", kTQStringEncodingMacRoman}, {"native", kTQStringEncodingNative},
    {"utf16", kTQStringEncodingUTF16},     {"utf16be", kTQStringEncodingUTF16BE},
    {"utf16le", kTQStringEncodingUTF16LE}, {"utf32", kTQStringEncodingUTF32},
    {"utf32be", kTQStringEncodingUTF32BE}, {"utf32le", kTQStringEncodingUTF32LE},
    {"utf8", kTQStringEncodingUTF8},       {"cp1252", kTQStringEncodingWindows1252},
};

// The longest table name; a reduced name beyond it matches nothing.
constexpr size_t kReducedNameLimit = 16;

// Marks the call as failed without recording an error code; used where the failure has no code of
// its own, such as a string that could not be created.
void Fail(TQExecContext &ctxt)
{
    ctxt.status = kTQExecStatusError;
}

// The one-unit string, or failure status.
bool MakeUnitString(TQExecContext &ctxt, const unichar_t *units, uindex_t count, TQStringRef &r_result)
{
    if (TQStringCreateWithChars(units, count, r_result))
        return true;
    Fail(ctxt);
    return false;
}

// The native code of a text that is one character: a single unit, or one
// that composes to a single unit.
bool SingleNativeChar(TQStringRef text, char_t &r_char)
{
    // Empty text is no character and gives false, so callers that want 0 for it must test for
    // empty text first.
    uindex_t t_length = TQStringGetLength(text);
    if (t_length == 1)
    {
        r_char = TQUnicodeNativeCharFromUnit(TQStringGetCharAtIndex(text, 0));
        return true;
    }
    if (t_length == 0)
        return false;
    TQStringRef t_composed;
    // Composing lets a decomposed character count as one: "e" followed by U+0301 becomes the
    // single unit U+00E9 and is accepted, while "ab" stays two units and is refused.
    if (!TQStringNormalizedCopyNFC(text, t_composed))
        return false;
    bool t_single = TQStringGetLength(t_composed) == 1;
    if (t_single)
        r_char = TQUnicodeNativeCharFromUnit(TQStringGetCharAtIndex(t_composed, 0));
    TQValueRelease(t_composed);
    return t_single;
}

// Native text only takes the byte tables when it is plain ASCII: the full
// mappings of the upper half can lengthen the text or leave the native set
// ("straße" becomes "STRASSE").
bool IsPlainAscii(TQStringRef text)
{
    // Tested before the scan because the native character pointer is only read for native text;
    // other text takes the full Unicode mapping.
    if (!TQStringIsNative(text))
        return false;
    const char_t *t_chars = TQStringGetNativeCharPtr(text);
    uindex_t t_length = TQStringGetLength(text);
    for (uindex_t i = 0; i < t_length; i++)
        if (t_chars[i] >= 0x80)
            return false;
    return true;
}

void MapCase(TQExecContext &ctxt, TQStringRef text, bool upper, TQStringRef &r_result)
{
    if (IsPlainAscii(text))
    {
        TQStringRef t_copy;
        // The case functions change their string in place, so they work on a mutable copy and the
        // caller's text keeps its case.
        if (!TQStringMutableCopy(text, t_copy))
            return Fail(ctxt);
        bool t_done =
            upper ? TQStringUppercase(t_copy, g_text_locales[0]) : TQStringLowercase(t_copy, g_text_locales[0]);
        if (!t_done)
        {
            TQValueRelease(t_copy);
            return Fail(ctxt);
        }
        if (!TQStringCopyAndRelease(t_copy, r_result))
            Fail(ctxt);
        return;
    }
    uindex_t t_length = TQStringGetLength(text);
    // The extra unit keeps the vector non-empty, so data() is a usable pointer even for text of
    // length 0.
    std::vector<unichar_t> t_units(size_t(t_length) + 1);
    TQStringGetChars(text, TQRange{0, t_length}, t_units.data());
    // The mapping hands back a buffer and a count of its own, since the result can be longer than
    // the input: upper-casing one "ß" gives the two units "SS".
    unichar_t *t_mapped = nullptr;
    uindex_t t_count = 0;
    bool t_done = upper ? TQUnicodeUppercase(g_text_locales[0], t_units.data(), t_length, t_mapped, t_count)
                        : TQUnicodeLowercase(g_text_locales[0], t_units.data(), t_length, t_mapped, t_count);
    if (!t_done)
        return Fail(ctxt);
    // On success the new string takes over the mapped buffer; on failure it still belongs to this
    // function and has to be freed here.
    if (!TQStringCreateWithCharsAndRelease(t_mapped, t_count, r_result))
    {
        TQMemoryDeallocate(t_mapped);
        Fail(ctxt);
    }
}

}  // namespace

bool TQStringsLookupEncoding(TQStringRef name, TQStringEncoding &r_encoding)
{
    char t_reduced[kReducedNameLimit + 1];
    size_t t_length = 0;
    // Tells whether a 0 is significant. In "UTF-08" the 0 follows no kept digit and is dropped,
    // giving "utf8"; in a name such as "x10" it follows the 1 and stays.
    bool t_in_digits = false;
    uindex_t t_count = TQStringGetLength(name);
    for (uindex_t i = 0; i < t_count; i++)
    {
        unichar_t t_unit = TQStringGetCharAtIndex(name, i);
        char t_keep = 0;
        if (t_unit >= 129)
            t_in_digits = false;
        else if ((t_unit >= 'a' && t_unit <= 'z') || (t_unit >= 'A' && t_unit <= 'Z'))
        {
            // Setting bit 0x20 lower-cases an ASCII letter and leaves a lower-case one alone: "U"
            // is 0x55 and becomes 0x75, "u".
            t_keep = char(t_unit | 0x20);
            t_in_digits = false;
        }
        else if (t_unit >= '1' && t_unit <= '9')
        {
            t_keep = char(t_unit);
            t_in_digits = true;
        }
        else if (t_unit == '0' && t_in_digits)
            t_keep = '0';
        if (t_keep == 0)
            continue;
        // Checked before the store, so the last element of the buffer stays free for the
        // terminating 0. The limit counts kept characters only; spaces and hyphens do not use it
        // up.
        if (t_length == kReducedNameLimit)
            return false;
        t_reduced[t_length++] = t_keep;
    }
    t_reduced[t_length] = 0;
    // A name without any letters or digits has been reduced to an empty string here, which equals
    // no entry, so it is reported as unknown.
    for (const auto &t_entry : kEncodingNames)
        if (std::strcmp(t_entry.name, t_reduced) == 0)
        {
            r_encoding = t_entry.encoding;
            return true;
        }
    return false;
}

void TQStringsEvalToLower(TQExecContext &ctxt, TQStringRef text, TQStringRef &r_result)
{
    MapCase(ctxt, text, false, r_result);
}

void TQStringsEvalToUpper(TQExecContext &ctxt, TQStringRef text, TQStringRef &r_result)
{
    MapCase(ctxt, text, true, r_result);
}

void TQStringsEvalNumToChar(TQExecContext &ctxt, uint32_t number, TQValueRef &r_result)
{
    if (ctxt.getUseUnicode())
    {
        // Only the low 16 bits survive: 65601 gives the unit 65. A code point above 0xFFFF
        // therefore needs TQStringsEvalNumToCodepoint instead.
        uint16_t t_unit = uint16_t(number);
        uint8_t t_bytes[2];
        std::memcpy(t_bytes, &t_unit, 2);
        TQDataRef t_data;
        if (!TQDataCreateWithBytes(t_bytes, 2, t_data))
            return Fail(ctxt);
        r_result = t_data;
        return;
    }
    // Numbers wrap at 256 here, so 321 gives character 65, where TQStringsEvalNumToNativeChar
    // would give "?".
    char_t t_char = char_t(number & 0xFF);
    TQStringRef t_string;
    if (!TQStringCreateWithNativeChars(&t_char, 1, t_string))
        return Fail(ctxt);
    r_result = t_string;
}

void TQStringsEvalNumToNativeChar(TQExecContext &ctxt, uint32_t number, TQStringRef &r_result)
{
    // The range is tested on the full number, before the cast could wrap a large one into a valid
    // character.
    char_t t_char = number >= 256 ? char_t('?') : char_t(number);
    if (!TQStringCreateWithNativeChars(&t_char, 1, r_result))
        Fail(ctxt);
}

void TQStringsEvalNumToCodepoint(TQExecContext &ctxt, uint32_t number, TQStringRef &r_result)
{
    unichar_t t_units[2];
    uindex_t t_count = 1;
    if (number > 0x10FFFF)
        t_units[0] = 0xFFFD;
    else if (number < 0x10000)
        t_units[0] = unichar_t(number);
    else
    {
        // Builds a UTF-16 surrogate pair. 0xD7C0 is 0xD800 less 0x40, which takes off the 0x10000
        // offset in the same addition. For 0x1F600 the high unit is 0x7D + 0xD7C0 = 0xD83D and the
        // low unit is 0x200 | 0xDC00 = 0xDE00.
        t_units[0] = unichar_t((number >> 10) + 0xD7C0);
        t_units[1] = unichar_t((number & 0x3FF) | 0xDC00);
        t_count = 2;
    }
    MakeUnitString(ctxt, t_units, t_count, r_result);
}

void TQStringsEvalCharToNum(TQExecContext &ctxt, TQValueRef value, TQValueRef &r_result)
{
    TQDataRef t_data;
    if (!ctxt.convertToData(value, t_data))
        return Fail(ctxt);
    uindex_t t_length = TQDataGetLength(t_data);
    const uint8_t *t_bytes = TQDataGetBytePtr(t_data);
    // Empty data gives the empty string rather than a number, which is why the result is a general
    // value. From here on t_data is released on every path.
    if (t_length == 0)
    {
        TQValueRelease(t_data);
        r_result = TQValueRetain(kTQEmptyString);
        return;
    }
    uint32_t t_number;
    if (!ctxt.getUseUnicode())
        t_number = t_bytes[0];
    else if (t_length < 2)
        t_number = UINT32_MAX;
    else
    {
        // Copied byte by byte in host order, matching how TQStringsEvalNumToChar writes the unit,
        // so a number below 65536 survives the round trip. The copy also needs no alignment of the
        // data.
        uint16_t t_unit;
        std::memcpy(&t_unit, t_bytes, 2);
        t_number = t_unit;
    }
    // Released only now because t_bytes points into the data.
    TQValueRelease(t_data);
    TQNumberRef t_result;
    if (!TQNumberCreateWithUnsignedInteger(t_number, t_result))
        return Fail(ctxt);
    r_result = t_result;
}

void TQStringsEvalNativeCharToNum(TQExecContext &ctxt, TQStringRef text, uint32_t &r_result)
{
    if (TQStringIsEmpty(text))
    {
        r_result = 0;
        return;
    }
    char_t t_char;
    if (!SingleNativeChar(text, t_char))
        return Fail(ctxt);
    r_result = t_char;
}

void TQStringsEvalCodepointToNum(TQExecContext &ctxt, TQStringRef text, uint32_t &r_result)
{
    uindex_t t_length = TQStringGetLength(text);
    // No composing is tried here, unlike in the native conversion: "e" followed by U+0301 is two
    // code points and fails. A lone surrogate is one unit and gives its own value.
    if (t_length == 0)
        r_result = 0;
    else if (t_length == 1)
        r_result = TQStringGetCharAtIndex(text, 0);
    else if (t_length == 2 && TQStringIsValidSurrogatePair(text, 0))
        r_result = TQStringGetCodepointAtIndex(text, 0);
    else
        Fail(ctxt);
}

void TQStringsEvalNumToByte(TQExecContext &ctxt, int32_t number, TQDataRef &r_result)
{
    // Going through the unsigned type makes negative numbers wrap predictably: -1 gives 255, and
    // 256 gives 0.
    uint8_t t_byte = uint8_t(uint32_t(number) & 0xFF);
    if (!TQDataCreateWithBytes(&t_byte, 1, r_result))
        Fail(ctxt);
}

void TQStringsEvalByteToNum(TQExecContext &ctxt, TQStringRef text, int32_t &r_result)
{
    if (TQStringIsEmpty(text))
    {
        r_result = 0;
        return;
    }
    // Accepts the same texts as TQStringsEvalNativeCharToNum, including a sequence that composes
    // to one unit; only the error reported differs.
    char_t t_char;
    if (!SingleNativeChar(text, t_char))
        return ctxt.throwError(kTQExecErrorByteToNumParameter);
    r_result = t_char;
}

void TQStringsEvalTextDecode(TQExecContext &ctxt, TQStringRef encoding_name, TQDataRef data, TQStringRef &r_result)
{
    TQStringEncoding t_encoding;
    // The name is resolved before the data is touched, so an unknown encoding is reported even
    // when the bytes would not decode either. t_encoding has a value only after a successful
    // lookup.
    if (!TQStringsLookupEncoding(encoding_name, t_encoding))
        return ctxt.throwError(kTQExecErrorTextDecodeBadEncoding);
    if (!TQStringDecode(data, t_encoding, false, r_result))
        ctxt.throwError(kTQExecErrorTextDecodeFailed);
}

void TQStringsEvalTextEncode(TQExecContext &ctxt, TQStringRef encoding_name, TQStringRef text, TQDataRef &r_result)
{
    TQStringEncoding t_encoding;
    if (!TQStringsLookupEncoding(encoding_name, t_encoding))
        return ctxt.throwError(kTQExecErrorTextEncodeBadEncoding);
    if (!TQStringEncode(text, t_encoding, false, r_result))
        ctxt.throwError(kTQExecErrorTextEncodeFailed);
}

void TQStringsEvalNormalizeText(TQExecContext &ctxt, TQStringRef text, TQStringRef form, TQStringRef &r_result)
{
    // The two arrays run in parallel: the index of the matching name picks the function. A new
    // form needs an entry at the same position in both and a higher loop bound.
    static const char *const kForms[] = {"NFC", "NFD", "NFKC", "NFKD"};
    static bool (*const kNormalize[])(TQStringRef, TQStringRef &) = {
        TQStringNormalizedCopyNFC, TQStringNormalizedCopyNFD, TQStringNormalizedCopyNFKC,
        TQStringNormalizedCopyNFKD};
    for (size_t i = 0; i < 4; i++)
        if (TQStringIsEqualToCString(form, kForms[i], kTQStringCompareCaselessNormalized))
        {
            if (!kNormalize[i](text, r_result))
                Fail(ctxt);
            return;
        }
    ctxt.throwError(kTQExecErrorNormalizeTextBadForm);
}

void TQStringsEvalBidiDirection(TQExecContext &ctxt, TQStringRef text, TQStringRef &r_result)
{
    if (!TQStringCopy(TQSTR(TQStringResolvesLeftToRight(text) ? "ltr" : "rtl"), r_result))
        Fail(ctxt);
}

void TQStringsEvalCodepointProperty(TQExecContext &ctxt, TQStringRef character, TQStringRef property_name,
                                    TQValueRef &r_result)
{
    uindex_t t_length = TQStringGetLength(character);
    // A single unit passes even if it is a lone surrogate; two units pass only as a valid pair. A
    // base letter with a combining mark is two code points and is refused.
    if (t_length != 1 && !(t_length == 2 && TQStringIsValidSurrogatePair(character, 0)))
        return ctxt.throwError(kTQExecErrorCodepointPropertyBadCharacter);
    codepoint_t t_codepoint = TQStringGetCodepointAtIndex(character, 0);

    TQStringRef t_name;
    // The underscores are replaced in place, so a copy is edited and the caller's name stays as it
    // was.
    if (!TQStringMutableCopy(property_name, t_name))
        return Fail(ctxt);
    if (!TQStringFindAndReplaceChar(t_name, '_', ' ', kTQStringCompareExact))
    {
        TQValueRelease(t_name);
        return Fail(ctxt);
    }
    const auto *t_entry = std::begin(kPropertyNames);
    while (t_entry != std::end(kPropertyNames) &&
           !TQStringIsEqualToCString(t_name, t_entry->name, kTQStringCompareCaselessNormalized))
        t_entry++;
    // The entry found lies in the static table, so it stays valid after the name is released;
    // releasing here covers both the found and the unknown case.
    TQValueRelease(t_name);
    if (t_entry == std::end(kPropertyNames))
        return ctxt.throwError(kTQExecErrorCodepointPropertyBadName);

    TQUnicodeProperty t_property = TQUnicodeProperty(t_entry->property);
    bool t_made = true;
    // The branches split the property numbers by rising upper bounds, and each relies on the ones
    // before having taken the lower numbers, so their order matters.
    if (t_property <= kTQUnicodePropertyLastBinary)
        r_result = TQValueRetain(TQUnicodeHasBinaryProperty(t_codepoint, t_property) ? kTQTrue : kTQFalse);
    else if (t_property <= kTQUnicodePropertyGeneralCategoryMask)
    {
        int32_t t_value = TQUnicodeGetIntegerProperty(t_codepoint, t_property);
        const char *t_value_name = TQUnicodeGetPropertyValueName(t_property, t_value);
        TQStringRef t_string;
        TQNumberRef t_number;
        // A value without a name goes out as its plain number, so a script can get either a string
        // or a number from this group.
        if (t_value_name != nullptr)
        {
            t_made = TQStringCreateWithCString(t_value_name, t_string);
            if (t_made)
                r_result = t_string;
        }
        else
        {
            t_made = TQNumberCreateWithInteger(t_value, t_number);
            if (t_made)
                r_result = t_number;
        }
    }
    else if (t_property == kTQUnicodePropertyNumericValue)
    {
        TQNumberRef t_number;
        // A real number is needed because characters can stand for fractions: U+00BD gives 0.5.
        t_made = TQNumberCreateWithReal(TQUnicodeGetNumericValue(t_codepoint, t_property), t_number);
        if (t_made)
            r_result = t_number;
    }
    else if (t_property <= kTQUnicodePropertyBidiPairedBracket)
    {
        codepoint_t t_mapped = TQUnicodeMapCodepoint(t_codepoint, t_property);
        unichar_t t_units[2];
        // The no-mapping marker is not a code point, so it is caught before the conversion to
        // units; a count of 0 then makes an empty string.
        uindex_t t_count = t_mapped == kTQUnicodeNoCodepoint ? 0 : TQStringCodepointToSurrogates(t_mapped, t_units);
        TQStringRef t_string;
        t_made = TQStringCreateWithChars(t_units, t_count, t_string);
        if (t_made)
            r_result = t_string;
    }
    else
    {
        const unichar_t *t_units = TQUnicodeGetStringProperty(t_codepoint, t_property);
        TQStringRef t_string;
        // A property with no text for this code point gives an empty string instead of an error.
        t_made = t_units == nullptr ? TQStringCopy(kTQEmptyString, t_string) : TQStringCreateWithWString(t_units, t_string);
        if (t_made)
            r_result = t_string;
    }
    // One check serves all branches: each sets r_result only when its value was made, and the
    // true-or-false branch leaves t_made true.
    if (!t_made)
        Fail(ctxt);
}
