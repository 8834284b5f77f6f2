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
bool TQStringCreateWithChars(const unichar_t *chars, uindex_t count, TQStringRef &r_string);
bool TQStringCreateWithCharsAndRelease(unichar_t *chars, uindex_t count, TQStringRef &r_string);
bool TQStringCreateUnicodeWithChars(const unichar_t *chars, uindex_t count, TQStringRef &r_string);
bool TQStringCreateWithWString(const unichar_t *wstring, TQStringRef &r_string);
bool TQStringCreateWithWStringAndRelease(unichar_t *wstring, TQStringRef &r_string);
bool TQStringCreateWithNativeChars(const char_t *chars, uindex_t count, TQStringRef &r_string);
bool TQStringCreateWithCString(const char *cstring, TQStringRef &r_string);
bool TQStringCreateWithCStringAndRelease(char *cstring, TQStringRef &r_string);
bool TQStringCreateWithNativeCharBufferAndRelease(char_t *buffer, uindex_t count, uindex_t buffer_size, TQStringRef &r_string);
bool TQStringCreateWithNativeCharsAndRelease(char_t *chars, uindex_t count, TQStringRef &r_string);
TQStringRef TQSTR(const char *cstring);
bool TQStringCreateMutable(uindex_t capacity_hint, TQStringRef &r_string);
bool TQStringCreateWithDataBytes(TQDataRef data, TQStringRef &r_string);

// Copies
bool TQStringCopy(TQStringRef string, TQStringRef &r_copy);
bool TQStringCopyAndRelease(TQStringRef string, TQStringRef &r_copy);
bool TQStringMutableCopy(TQStringRef string, TQStringRef &r_copy);
bool TQStringMutableCopyAndRelease(TQStringRef string, TQStringRef &r_copy);
bool TQStringCopySubstring(TQStringRef string, TQRange range, TQStringRef &r_copy);
bool TQStringCopySubstringAndRelease(TQStringRef string, TQRange range, TQStringRef &r_copy);
bool TQStringMutableCopySubstring(TQStringRef string, TQRange range, TQStringRef &r_copy);
bool TQStringMutableCopySubstringAndRelease(TQStringRef string, TQRange range, TQStringRef &r_copy);

// Access
uindex_t TQStringGetLength(TQStringRef string);
bool TQStringIsEmpty(TQStringRef string);
bool TQStringIsMutable(TQStringRef string);
bool TQStringIsNative(TQStringRef string);
bool TQStringCanBeNative(TQStringRef string);
bool TQStringIsTrivial(TQStringRef string);
bool TQStringIsBasic(TQStringRef string);
unichar_t TQStringGetCharAtIndex(TQStringRef string, uindex_t index);
char_t TQStringGetNativeCharAtIndex(TQStringRef string, uindex_t index);
codepoint_t TQStringGetCodepointAtIndex(TQStringRef string, uindex_t index);
uindex_t TQStringGetChars(TQStringRef string, TQRange range, unichar_t *r_chars);
uindex_t TQStringGetNativeChars(TQStringRef string, TQRange range, char_t *r_chars);
const char_t *TQStringGetNativeCharPtr(TQStringRef string);
const unichar_t *TQStringGetCharPtr(TQStringRef string);
bool TQStringIsValidSurrogatePair(TQStringRef string, uindex_t index);
codepoint_t TQStringSurrogatesToCodepoint(unichar_t lead, unichar_t trail);
uindex_t TQStringCodepointToSurrogates(codepoint_t codepoint, unichar_t *r_units);
bool TQStringSetNumericValue(TQStringRef string, double value);
bool TQStringGetNumericValue(TQStringRef string, double &r_value);

// Comparison and hashing under a comparison option.
bool TQStringIsEqualTo(TQStringRef string, TQStringRef other, TQStringCompareOption option);
bool TQStringIsEqualToNativeChars(TQStringRef string, const char_t *chars, uindex_t count, TQStringCompareOption option);
bool TQStringIsEqualToCString(TQStringRef string, const char *cstring, TQStringCompareOption option);
int32_t TQStringCompareTo(TQStringRef string, TQStringRef other, TQStringCompareOption option);
uint32_t TQStringHash(TQStringRef string, TQStringCompareOption option);

// Changes to mutable strings.
bool TQStringAppend(TQStringRef string, TQStringRef suffix);
bool TQStringAppendSubstring(TQStringRef string, TQStringRef suffix, TQRange range);
bool TQStringAppendNativeChars(TQStringRef string, const char_t *chars, uindex_t count);
bool TQStringAppendChars(TQStringRef string, const unichar_t *chars, uindex_t count);
bool TQStringAppendChar(TQStringRef string, unichar_t unit);

// Formatting: the C library's conversions plus "%@" (a value) and "%*@"
// (a range of a value, the range pointer taken first).
bool TQStringFormat(TQStringRef &r_string, const char *format, ...);
bool TQStringFormatV(TQStringRef &r_string, const char *format, va_list args);
bool TQStringAppendFormat(TQStringRef string, const char *format, ...);
bool TQStringAppendFormatV(TQStringRef string, const char *format, va_list args);
