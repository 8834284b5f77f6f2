// The string record and the internal operations shared by the string units.
#pragma once

#include "foundation/string.h"

constexpr uint32_t kTQStringFlagIndirect = 0x01;
constexpr uint32_t kTQStringFlagMutable = 0x02;
constexpr uint32_t kTQStringFlagUnicode = 0x04;
constexpr uint32_t kTQStringFlagBasic = 0x08;
constexpr uint32_t kTQStringFlagAttributesKnown = 0x10;
constexpr uint32_t kTQStringFlagTrivial = 0x20;
constexpr uint32_t kTQStringFlagNumericCached = 0x40;
constexpr uint32_t kTQStringFlagCanBeNative = 0x80;

// Above the low byte: the string has offsets kept by TQStringFindNthUnit,
// which go when it is freed or made mutable again.
constexpr uint32_t kTQStringFlagUnitIndexed = 0x100;
// Above the low byte: the characters live in the record's own inline_chars,
// not in a block of their own. Only immutable native text is kept so; a
// string made mutable or given other storage moves them to a block first.
constexpr uint32_t kTQStringFlagInline = 0x200;

// Native text this long, its NUL included, fits in the record.
constexpr uindex_t kTQStringInlineBytes = 16;

// Low-byte flags of native storage: basic, trivial and can-be-native, with
// attributes-known and numeric-cached clear.
constexpr uint32_t kTQStringNativeFlags = 0xA8;

struct TQStringRecord : TQStringObj
{
    union
    {
        uindex_t length;
        TQStringRecord *target;  // indirect strings
    };
    union
    {
        char_t *native_chars;
        unichar_t *chars;
    };
    double numeric_value;
    uindex_t capacity;
    char_t inline_chars[kTQStringInlineBytes];
};

inline TQStringRecord *TQStringRecordOf(TQStringRef string)
{
    return static_cast<TQStringRecord *>(string);
}

// Clamps a range to a length; the result is [start, end).
inline void TQRangeClamp(TQRange range, uindex_t length, uindex_t &r_start, uindex_t &r_end)
{
    uindex_t t_start = range.start < length ? range.start : length;
    uindex_t t_count = range.count < 0xFFFFFFFFu - range.start ? range.count : 0xFFFFFFFFu - range.start;
    uindex_t t_end = range.start + t_count;
    r_start = t_start;
    r_end = t_end < length ? t_end : length;
}

[[nodiscard]] inline bool TQStringRecordIsInline(const TQStringRecord *record)
{
    return (record->flags & kTQStringFlagInline) != 0;
}
// Moves inline characters to a block of their own (with room to grow), so
// that the buffer may be reallocated, freed or handed on; true at once for a
// string that has one.
[[nodiscard]] bool TQStringMoveInlineChars(TQStringRecord *record);
inline bool TQStringEnsureOwnBuffer(TQStringRecord *record)
{
    return !TQStringRecordIsInline(record) || TQStringMoveInlineChars(record);
}

void TQStringComputeAttributes(TQStringRef string);
void TQStringDropUnitIndexes(TQStringRecord *record);
inline void TQStringForgetUnitIndexes(TQStringRecord *record)
{
    if ((record->flags & kTQStringFlagUnitIndexed) != 0)
        TQStringDropUnitIndexes(record);
}
// Occurrences n and n + extra (counting from 0) of a unit as
// TQStringFindNthUnit finds them, with one look at the string's offsets: how
// many of the two there are (0, 1 or 2), with their offsets.
uindex_t TQStringFindUnitPair(TQStringRef string, unichar_t unit, TQRange range, uindex_t n, uindex_t extra, uindex_t &r_first, uindex_t &r_second);
[[nodiscard]] bool TQStringResolveIndirect(TQStringRef string);
[[nodiscard]] bool TQStringExpandAt(TQStringRef string, uindex_t index, uindex_t count);
[[nodiscard]] bool TQStringConvertStorageToUnicode(TQStringRef string);

// ---- Added by the string unit: helpers shared by the string units. ----

// The low byte of the flags word holds the string's own flags.
constexpr uint32_t kTQStringLowFlagsMask = 0xFF;

inline uint32_t TQStringGetLowFlags(const TQStringRecord *record)
{
    return record->flags & kTQStringLowFlagsMask;
}

inline void TQStringSetLowFlags(TQStringRecord *record, uint32_t low_flags)
{
    record->flags = (record->flags & ~kTQStringLowFlagsMask) | (low_flags & kTQStringLowFlagsMask);
}

[[nodiscard]] inline bool TQStringRecordIsIndirect(const TQStringRecord *record)
{
    return (record->flags & kTQStringFlagIndirect) != 0;
}

[[nodiscard]] inline bool TQStringRecordIsNative(const TQStringRecord *record)
{
    return (record->flags & kTQStringFlagUnicode) == 0;
}

// The record that holds the characters: the target of an indirect string.
inline TQStringRecord *TQStringRecordDirect(TQStringRef string)
{
    TQStringRecord *t_record = TQStringRecordOf(string);
    return TQStringRecordIsIndirect(t_record) ? t_record->target : t_record;
}

// Native form of a unit (ISO-8859-1 in this build): units up to 255 only.
[[nodiscard]] inline bool TQStringUnitToNative(unichar_t unit, char_t &r_char)
{
    if (unit > 0xFF)
        return false;
    r_char = static_cast<char_t>(unit);
    return true;
}

inline unichar_t TQStringNativeToUnit(char_t native_char)
{
    return static_cast<unichar_t>(native_char);
}

extern const uint8_t kTQNativeHasCaseSet[32];

[[nodiscard]] inline bool TQNativeCharHasCase(char_t native_char)
{
    return (kTQNativeHasCaseSet[native_char >> 3] & (1u << (native_char & 7))) != 0;
}

// Each occurrence of a native needle in native text, from the start and
// without overlaps, as the searches find them one at a time, with one set-up
// for all of them. each takes an offset and answers whether to go on; false
// when it stopped the walk.
[[nodiscard]] bool TQStringNativeFindEach(const char_t *text, uindex_t length, const char_t *needle,
                                          uindex_t needle_length, TQStringCompareOption option,
                                          bool (*each)(void *context, uindex_t offset), void *context);

// Replaces each occurrence of a native needle in native text, found as
// TQStringNativeFindEach finds them, by a replacement no longer than the
// needle, moving the text between them back; the text's new length.
uindex_t TQStringNativeReplaceInPlace(char_t *text, uindex_t length, const char_t *needle, uindex_t needle_length,
                                      const char_t *replacement, uindex_t replacement_length,
                                      TQStringCompareOption option);

// A UTF-16 string that cannot match native text under the option.

// The system character set and its converters (open from string start-up to
// shut-down; each is made on its first use).
enum TQStringSysConverter : uint32_t
{
    kTQStringSysConverterToUTF16 = 0,    // system set to "UTF-16LE"
    kTQStringSysConverterFromUTF16 = 1,  // "UTF-16LE" to system set
    kTQStringSysConverterFromNative = 2, // "ISO-8859-1" to system set
};

// The name of the system character set, determined on first use and kept for
// the life of the process; null when the C library cannot tell.
const char *TQStringGetSysCharset();
[[nodiscard]] bool TQStringOpenSysConverters();
void TQStringCloseSysConverters();
[[nodiscard]] bool TQStringSysConvertersAreOpen();
// The converter, opaque to the caller, or (void *)-1 when it is closed.
void *TQStringGetSysConverter(TQStringSysConverter which);
// Runs the converter over the whole input into a new buffer. A failure of
// the conversion itself (an invalid or incomplete sequence, a character the
// target set lacks) fails without a pending error; only exhausted memory
// throws. UTF-16 is little-endian on both sides.
[[nodiscard]] bool TQStringRunSysConverter(void *converter, const char *input, size_t input_size, char *&r_output,
                                           size_t &r_output_size);
