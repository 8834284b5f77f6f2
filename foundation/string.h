// Strings: text stored as native 8-bit characters or as UTF-16 code units.
// Lengths, indices and ranges count UTF-16 code units.
#pragma once

#include "foundation/value.h"

// A range of code units; every operation that takes one clamps it.
struct TQRange
{
    uindex_t start;
    uindex_t count;
};

inline TQRange TQRangeMake(uindex_t start, uindex_t count)
{
    return TQRange{start, count};
}

// Case tables of the build's native set (ISO-8859-1 on Linux), indexed by a
// native byte.
extern const char_t kTQNativeLowercaseTable[256];
extern const char_t kTQNativeUppercaseTable[256];

enum TQStringCompareOption : uint32_t
{
    kTQStringCompareExact = 0,
    kTQStringCompareNormalized = 1,
    kTQStringCompareCaseless = 2,
    kTQStringCompareCaselessNormalized = 3,
};

extern TQStringRef kTQEmptyString;
extern TQStringRef kTQTrueString;
extern TQStringRef kTQFalseString;
extern TQStringRef kTQMixedString;
extern TQStringRef kTQCommaString;
extern TQStringRef kTQLineEndString;
extern TQStringRef kTQTabString;
extern TQStringRef kTQNulString;

// Creation
[[nodiscard]] bool TQStringCreateWithChars(const unichar_t *chars, uindex_t count, TQStringRef &r_string);
[[nodiscard]] bool TQStringCreateWithCharsAndRelease(unichar_t *chars, uindex_t count, TQStringRef &r_string);
[[nodiscard]] bool TQStringCreateUnicodeWithChars(const unichar_t *chars, uindex_t count, TQStringRef &r_string);
[[nodiscard]] bool TQStringCreateWithWString(const unichar_t *wstring, TQStringRef &r_string);
[[nodiscard]] bool TQStringCreateWithWStringAndRelease(unichar_t *wstring, TQStringRef &r_string);
[[nodiscard]] bool TQStringCreateWithNativeChars(const char_t *chars, uindex_t count, TQStringRef &r_string);
[[nodiscard]] bool TQStringCreateWithCString(const char *cstring, TQStringRef &r_string);
[[nodiscard]] bool TQStringCreateWithCStringAndRelease(char *cstring, TQStringRef &r_string);
[[nodiscard]] bool TQStringCreateWithNativeCharBufferAndRelease(char_t *buffer, uindex_t count, uindex_t buffer_size, TQStringRef &r_string);
[[nodiscard]] bool TQStringCreateWithNativeCharsAndRelease(char_t *chars, uindex_t count, TQStringRef &r_string);
TQStringRef TQSTR(const char *cstring);
[[nodiscard]] bool TQStringCreateMutable(uindex_t capacity_hint, TQStringRef &r_string);
[[nodiscard]] bool TQStringCreateWithDataBytes(TQDataRef data, TQStringRef &r_string);

// Copies
[[nodiscard]] bool TQStringCopy(TQStringRef string, TQStringRef &r_copy);
[[nodiscard]] bool TQStringCopyAndRelease(TQStringRef string, TQStringRef &r_copy);
[[nodiscard]] bool TQStringMutableCopy(TQStringRef string, TQStringRef &r_copy);
[[nodiscard]] bool TQStringMutableCopyAndRelease(TQStringRef string, TQStringRef &r_copy);
[[nodiscard]] bool TQStringCopySubstring(TQStringRef string, TQRange range, TQStringRef &r_copy);
[[nodiscard]] bool TQStringCopySubstringAndRelease(TQStringRef string, TQRange range, TQStringRef &r_copy);
[[nodiscard]] bool TQStringMutableCopySubstring(TQStringRef string, TQRange range, TQStringRef &r_copy);
[[nodiscard]] bool TQStringMutableCopySubstringAndRelease(TQStringRef string, TQRange range, TQStringRef &r_copy);

// Access
uindex_t TQStringGetLength(TQStringRef string);
[[nodiscard]] bool TQStringIsEmpty(TQStringRef string);
[[nodiscard]] bool TQStringIsMutable(TQStringRef string);
[[nodiscard]] bool TQStringIsNative(TQStringRef string);
[[nodiscard]] bool TQStringCanBeNative(TQStringRef string);
[[nodiscard]] bool TQStringIsTrivial(TQStringRef string);
[[nodiscard]] bool TQStringIsBasic(TQStringRef string);
unichar_t TQStringGetCharAtIndex(TQStringRef string, uindex_t index);
char_t TQStringGetNativeCharAtIndex(TQStringRef string, uindex_t index);
codepoint_t TQStringGetCodepointAtIndex(TQStringRef string, uindex_t index);
uindex_t TQStringGetChars(TQStringRef string, TQRange range, unichar_t *r_chars);
uindex_t TQStringGetNativeChars(TQStringRef string, TQRange range, char_t *r_chars);
const char_t *TQStringGetNativeCharPtr(TQStringRef string);
// The characters of text stored natively and their number, read without
// changing the string; null for UTF-16 storage.
const char_t *TQStringPeekNativeChars(TQStringRef string, uindex_t &r_length);
const unichar_t *TQStringGetCharPtr(TQStringRef string);
[[nodiscard]] bool TQStringIsValidSurrogatePair(TQStringRef string, uindex_t index);
codepoint_t TQStringSurrogatesToCodepoint(unichar_t lead, unichar_t trail);
uindex_t TQStringCodepointToSurrogates(codepoint_t codepoint, unichar_t *r_units);
// The offset of the n-th occurrence (counting from 0) of the unit within the
// range, or false with r_offset the number of occurrences there are. The
// unit is a delimiter of one unit up to 0x40, which compares exactly under
// every option. A long string that cannot change remembers where the unit
// is, so asking again does not walk the text again.
[[nodiscard]] bool TQStringFindNthUnit(TQStringRef string, unichar_t unit, TQRange range, uindex_t n, uindex_t &r_offset);
// A cache of the number the text reads as; a mutable string keeps none (false).
bool TQStringSetNumericValue(TQStringRef string, double value);
[[nodiscard]] bool TQStringGetNumericValue(TQStringRef string, double &r_value);

// Comparison and hashing under a comparison option. Indices given back count
// code units of the searched string from its start.
[[nodiscard]] bool TQStringIsEqualTo(TQStringRef string, TQStringRef other, TQStringCompareOption option);
[[nodiscard]] bool TQStringSubstringIsEqualTo(TQStringRef string, TQRange range, TQStringRef other, TQStringCompareOption option);
[[nodiscard]] bool TQStringSubstringIsEqualToSubstring(TQStringRef string, TQRange range, TQStringRef other, TQRange other_range, TQStringCompareOption option);
[[nodiscard]] bool TQStringIsEqualToNativeChars(TQStringRef string, const char_t *chars, uindex_t count, TQStringCompareOption option);
[[nodiscard]] bool TQStringIsEqualToCString(TQStringRef string, const char *cstring, TQStringCompareOption option);
[[nodiscard]] bool TQStringSubstringIsEqualToNativeChars(TQStringRef string, TQRange range, const char_t *chars, uindex_t count, TQStringCompareOption option);
[[nodiscard]] bool TQStringSubstringIsEqualToCString(TQStringRef string, TQRange range, const char *cstring, TQStringCompareOption option);
int32_t TQStringCompareTo(TQStringRef string, TQStringRef other, TQStringCompareOption option);
[[nodiscard]] bool TQStringCantBeEqualToNative(TQStringRef string, TQStringCompareOption option);

// Prefixes and suffixes; the optional out length counts the string's units that matched.
[[nodiscard]] bool TQStringBeginsWith(TQStringRef string, TQStringRef prefix, TQStringCompareOption option, uindex_t *r_length = nullptr);
[[nodiscard]] bool TQStringEndsWith(TQStringRef string, TQStringRef suffix, TQStringCompareOption option, uindex_t *r_length = nullptr);
[[nodiscard]] bool TQStringBeginsWithCString(TQStringRef string, const char *prefix, TQStringCompareOption option);
[[nodiscard]] bool TQStringEndsWithCString(TQStringRef string, const char *suffix, TQStringCompareOption option);
[[nodiscard]] bool TQStringSharedPrefix(TQStringRef string, TQRange range, TQStringRef other, TQStringCompareOption option, uindex_t &r_length);
[[nodiscard]] bool TQStringSharedSuffix(TQStringRef string, TQRange range, TQStringRef other, TQStringCompareOption option, uindex_t &r_length);

// Search.
[[nodiscard]] bool TQStringContains(TQStringRef string, TQStringRef needle, TQStringCompareOption option);
[[nodiscard]] bool TQStringSubstringContains(TQStringRef string, TQRange range, TQStringRef needle, TQStringCompareOption option);
[[nodiscard]] bool TQStringFirstIndexOfStringInRange(TQStringRef string, TQStringRef needle, TQRange range, TQStringCompareOption option, uindex_t &r_index);
[[nodiscard]] bool TQStringFirstIndexOf(TQStringRef string, TQStringRef needle, uindex_t after, TQStringCompareOption option, uindex_t &r_index);
[[nodiscard]] bool TQStringLastIndexOfStringInRange(TQStringRef string, TQStringRef needle, TQRange range, TQStringCompareOption option, uindex_t &r_index);
[[nodiscard]] bool TQStringLastIndexOf(TQStringRef string, TQStringRef needle, uindex_t before, TQStringCompareOption option, uindex_t &r_index);
[[nodiscard]] bool TQStringFind(TQStringRef string, TQRange range, TQStringRef needle, TQStringCompareOption option, TQRange &r_found);
[[nodiscard]] bool TQStringFirstIndexOfCharInRange(TQStringRef string, codepoint_t needle, TQRange range, TQStringCompareOption option, uindex_t &r_index);
[[nodiscard]] bool TQStringFirstIndexOfChar(TQStringRef string, codepoint_t needle, uindex_t after, TQStringCompareOption option, uindex_t &r_index);
[[nodiscard]] bool TQStringLastIndexOfChar(TQStringRef string, codepoint_t needle, uindex_t before, TQStringCompareOption option, uindex_t &r_index);
uindex_t TQStringCountChar(TQStringRef string, TQRange range, codepoint_t needle, TQStringCompareOption option);
uindex_t TQStringCount(TQStringRef string, TQRange range, TQStringRef needle, TQStringCompareOption option);
[[nodiscard]] bool TQStringWildcardMatch(TQStringRef string, TQRange range, TQStringRef pattern, TQStringCompareOption option);

// Hash and case. The case operations change a mutable string in place.
uint32_t TQStringHash(TQStringRef string, TQStringCompareOption option);
struct TQLocale;
typedef TQLocale *TQLocaleRef;
[[nodiscard]] bool TQStringFold(TQStringRef string, TQStringCompareOption option);
[[nodiscard]] bool TQStringLowercase(TQStringRef string, TQLocaleRef locale);
[[nodiscard]] bool TQStringUppercase(TQStringRef string, TQLocaleRef locale);

// Gives a string nothing else holds new native text in place, as a new
// string of it would be (no cached number, attribute or index stays); false,
// with nothing done, when it is held elsewhere, interned or not a direct
// native string.
[[nodiscard]] bool TQStringReuseWithNativeChars(TQStringRef string, const char_t *chars, uindex_t count);

// Changes to mutable strings. An insertion index beyond the length means the end.
[[nodiscard]] bool TQStringAppendChars(TQStringRef string, const unichar_t *chars, uindex_t count);
[[nodiscard]] bool TQStringAppendNativeChars(TQStringRef string, const char_t *chars, uindex_t count);
[[nodiscard]] bool TQStringAppendChar(TQStringRef string, unichar_t unit);
[[nodiscard]] bool TQStringAppendNativeChar(TQStringRef string, char_t native_char);
[[nodiscard]] bool TQStringAppendCodepoint(TQStringRef string, codepoint_t codepoint);
[[nodiscard]] bool TQStringAppend(TQStringRef string, TQStringRef suffix);
[[nodiscard]] bool TQStringAppendSubstring(TQStringRef string, TQStringRef suffix, TQRange range);
[[nodiscard]] bool TQStringPrependChars(TQStringRef string, const unichar_t *chars, uindex_t count);
[[nodiscard]] bool TQStringPrependNativeChars(TQStringRef string, const char_t *chars, uindex_t count);
[[nodiscard]] bool TQStringPrependChar(TQStringRef string, unichar_t unit);
[[nodiscard]] bool TQStringPrependNativeChar(TQStringRef string, char_t native_char);
[[nodiscard]] bool TQStringPrependCodepoint(TQStringRef string, codepoint_t codepoint);
[[nodiscard]] bool TQStringPrepend(TQStringRef string, TQStringRef prefix);
[[nodiscard]] bool TQStringPrependSubstring(TQStringRef string, TQStringRef prefix, TQRange range);
[[nodiscard]] bool TQStringInsertChars(TQStringRef string, uindex_t index, const unichar_t *chars, uindex_t count);
[[nodiscard]] bool TQStringInsertNativeChars(TQStringRef string, uindex_t index, const char_t *chars, uindex_t count);
[[nodiscard]] bool TQStringInsertChar(TQStringRef string, uindex_t index, unichar_t unit);
[[nodiscard]] bool TQStringInsertNativeChar(TQStringRef string, uindex_t index, char_t native_char);
[[nodiscard]] bool TQStringInsertCodepoint(TQStringRef string, uindex_t index, codepoint_t codepoint);
[[nodiscard]] bool TQStringInsert(TQStringRef string, uindex_t index, TQStringRef other);
[[nodiscard]] bool TQStringInsertSubstring(TQStringRef string, uindex_t index, TQStringRef other, TQRange range);
[[nodiscard]] bool TQStringRemove(TQStringRef string, TQRange range);
[[nodiscard]] bool TQStringSubstring(TQStringRef string, TQRange range);
[[nodiscard]] bool TQStringReplace(TQStringRef string, TQRange range, TQStringRef replacement);
[[nodiscard]] bool TQStringPad(TQStringRef string, uindex_t index, uindex_t count, TQStringRef pad);
[[nodiscard]] bool TQStringFindAndReplace(TQStringRef string, TQStringRef pattern, TQStringRef replacement, TQStringCompareOption option);
[[nodiscard]] bool TQStringFindAndReplaceChar(TQStringRef string, codepoint_t pattern, codepoint_t replacement, TQStringCompareOption option);

// Line-ending styles: 0 LF, 1 CR, 2 CR LF. Flag bit 0 turns U+2029 into LF,
// bit 1 turns U+2028 into a vertical tab.
[[nodiscard]] bool TQStringNormalizeLineEndings(TQStringRef string, uint32_t output_style, uint32_t flags, TQStringRef &r_string, uint32_t *r_detected_style = nullptr);

[[nodiscard]] bool TQStringCreateWithStrings(TQStringRef &r_string, TQStringRef first, TQStringRef second);
[[nodiscard]] bool TQStringCreateWithStringsAndSeparator(TQStringRef &r_string, unichar_t separator, TQStringRef first, TQStringRef second);

// Formatting: the C library's conversions plus "%@" (a value) and "%*@"
// (a range of a value, the range pointer taken first).
[[nodiscard]] bool TQStringFormat(TQStringRef &r_string, const char *format, ...);
[[nodiscard]] bool TQStringFormatV(TQStringRef &r_string, const char *format, va_list args);
[[nodiscard]] bool TQStringAppendFormat(TQStringRef string, const char *format, ...);
[[nodiscard]] bool TQStringAppendFormatV(TQStringRef string, const char *format, va_list args);
