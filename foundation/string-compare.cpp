// Comparison and hashing of strings under a comparison option. Native text
// is compared bytewise through the native case tables; everything else goes
// through the code-point filter chains.
#include "foundation/string-private.h"

#include "foundation/memory.h"
#include "foundation/unicode-filter.h"

#include <cstring>

// Native case tables (ISO-8859-1): the pairs A-Z / a-z, 0xC0-0xD6 and
// 0xD8-0xDE / 0xE0-0xF6 and 0xF8-0xFE. 0xDF, 0xB5, 0xAA, 0xBA and 0xFF have no partner.
const char_t kTQNativeLowercaseTable[256] = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
    0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F,
    0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F,
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
    0x40, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F,
    0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F,
    0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F,
    0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E, 0x7F,
    0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F,
    0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F,
    0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF,
    0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF,
    0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF,
    0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xD7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xDF,
    0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF,
    0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF,
};

const char_t kTQNativeUppercaseTable[256] = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
    0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F,
    0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F,
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
    0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F,
    0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F,
    0x60, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F,
    0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x7B, 0x7C, 0x7D, 0x7E, 0x7F,
    0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F,
    0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F,
    0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF,
    0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF,
    0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF,
    0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF,
    0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF,
    0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xF7, 0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xFF,
};

const uint8_t kTQNativeHasCaseSet[32] = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFE, 0xFF, 0xFF, 0x07, 0xFE, 0xFF, 0xFF, 0x07,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x7F, 0x7F, 0xFF, 0xFF, 0x7F, 0x7F,
};

// Simple case folding takes the micro sign to Greek small mu; the native
// caseless hash follows it so that it agrees with the folding chains.
constexpr char_t kMicroSign = 0xB5;
constexpr unichar_t kGreekSmallMu = 0x03BC;

static inline bool IsCaseless(TQStringCompareOption option)
{
    return option == kTQStringCompareCaseless || option == kTQStringCompareCaselessNormalized;
}

// A run of text in one storage form.
struct Text
{
    const void *chars;
    uindex_t length;
    bool native;

    TQUnicodeTextKind kind() const
    {
        return native ? kTQUnicodeTextKindNative : kTQUnicodeTextKindUTF16;
    }
};

static Text TextOf(const TQStringRecord *record)
{
    if (TQStringRecordIsNative(record))
        return Text{record->native_chars, record->length, true};
    return Text{record->chars, record->length, false};
}

static bool NativeCharsEqual(const char_t *left, const char_t *right, uindex_t count, bool caseless)
{
    if (count == 0)
        return true;
    if (!caseless)
        return memcmp(left, right, count) == 0;
    for (uindex_t i = 0; i < count; i++)
    {
        if (left[i] != right[i] && kTQNativeLowercaseTable[left[i]] != kTQNativeLowercaseTable[right[i]])
            return false;
    }
    return true;
}

// Equality of two texts once the shortcuts have had their say (the UTF-16
// side of a mixed pair has passed the native test).
static bool TextsEqual(const Text &left, const Text &right, TQStringCompareOption option)
{
    if (left.native && right.native)
        return left.length == right.length &&
               NativeCharsEqual(static_cast<const char_t *>(left.chars), static_cast<const char_t *>(right.chars), left.length, IsCaseless(option));

    if (left.native != right.native)
    {
        if (option == kTQStringCompareExact)
        {
            const Text &t_native = left.native ? left : right;
            const Text &t_unicode = left.native ? right : left;
            if (t_native.length != t_unicode.length)
                return false;
            const char_t *t_bytes = static_cast<const char_t *>(t_native.chars);
            const unichar_t *t_units = static_cast<const unichar_t *>(t_unicode.chars);
            for (uindex_t i = 0; i < t_native.length; i++)
                if (TQStringNativeToUnit(t_bytes[i]) != t_units[i])
                    return false;
            return true;
        }
    }
    else
    {
        if (left.length == right.length &&
            memcmp(left.chars, right.chars, size_t(left.length) * sizeof(unichar_t)) == 0)
            return true;
        if (option == kTQStringCompareExact)
            return false;
    }

    int32_t t_result;
    if (!TQUnicodeCompare(left.chars, left.length, left.kind(), right.chars, right.length, right.kind(), option, t_result))
        return false;
    return t_result == 0;
}

bool TQStringCantBeEqualToNative(TQStringRef string, TQStringCompareOption option)
{
    TQStringRecord *t_record = TQStringRecordDirect(string);
    if (TQStringRecordIsNative(t_record))
        return false;

    TQStringComputeAttributes(string);
    uint32_t t_flags = TQStringGetLowFlags(t_record);
    if ((t_flags & kTQStringFlagCanBeNative) != 0)
        return false;
    if (option == kTQStringCompareExact || option == kTQStringCompareCaseless)
        return true;
    // Whole characters none of which is native cannot normalise to native text.
    // (The basic bit cannot tell a surrogate pair from a combining sequence,
    // so anything else is left to the filter chains.)
    return (t_flags & (kTQStringFlagAttributesKnown | kTQStringFlagTrivial)) == (kTQStringFlagAttributesKnown | kTQStringFlagTrivial);
}

// Latin text is always NFC, so a native-able UTF-16 side needs no normaliser.
static TQStringCompareOption MixedOption(const TQStringRecord *unicode_side, TQStringCompareOption option)
{
    if ((unicode_side->flags & kTQStringFlagCanBeNative) != 0)
        return static_cast<TQStringCompareOption>(option & ~uint32_t(kTQStringCompareNormalized));
    return option;
}

bool TQStringIsEqualTo(TQStringRef string, TQStringRef other, TQStringCompareOption option)
{
    TQStringRecord *t_left = TQStringRecordDirect(string);
    TQStringRecord *t_right = TQStringRecordDirect(other);
    if (t_left == t_right)
        return true;
    if ((t_left->length == 0) != (t_right->length == 0))
        return false;
    if (t_left->length == 0)
        return true;

    bool t_left_native = TQStringRecordIsNative(t_left);
    bool t_right_native = TQStringRecordIsNative(t_right);
    if (t_left_native != t_right_native)
    {
        TQStringRecord *t_unicode = t_left_native ? t_right : t_left;
        if (TQStringCantBeEqualToNative(t_unicode, option))
            return false;
        option = MixedOption(t_unicode, option);
    }
    return TextsEqual(TextOf(t_left), TextOf(t_right), option);
}

bool TQStringIsEqualToNativeChars(TQStringRef string, const char_t *chars, uindex_t count, TQStringCompareOption option)
{
    TQStringRecord *t_record = TQStringRecordDirect(string);
    if (TQStringRecordIsNative(t_record))
        return t_record->length == count && NativeCharsEqual(t_record->native_chars, chars, count, IsCaseless(option));

    if ((t_record->length == 0) != (count == 0))
        return false;
    if (TQStringCantBeEqualToNative(t_record, option))
        return false;
    return TextsEqual(TextOf(t_record), Text{chars, count, true}, MixedOption(t_record, option));
}

bool TQStringIsEqualToCString(TQStringRef string, const char *cstring, TQStringCompareOption option)
{
    return TQStringIsEqualToNativeChars(string, reinterpret_cast<const char_t *>(cstring), uindex_t(strlen(cstring)), option);
}

int32_t TQStringCompareTo(TQStringRef string, TQStringRef other, TQStringCompareOption option)
{
    TQStringRecord *t_left = TQStringRecordDirect(string);
    TQStringRecord *t_right = TQStringRecordDirect(other);

    if (TQStringRecordIsNative(t_left) && TQStringRecordIsNative(t_right))
    {
        const char_t *t_a = t_left->native_chars;
        const char_t *t_b = t_right->native_chars;
        uindex_t t_count = t_left->length < t_right->length ? t_left->length : t_right->length;
        bool t_caseless = IsCaseless(option);
        for (uindex_t i = 0; i < t_count; i++)
        {
            int32_t t_x = t_caseless ? kTQNativeLowercaseTable[t_a[i]] : t_a[i];
            int32_t t_y = t_caseless ? kTQNativeLowercaseTable[t_b[i]] : t_b[i];
            if (t_x != t_y)
                return t_x - t_y;
        }
        return static_cast<int32_t>(t_left->length) - static_cast<int32_t>(t_right->length);
    }

    Text t_a = TextOf(t_left);
    Text t_b = TextOf(t_right);
    int32_t t_result;
    if (!TQUnicodeCompare(t_a.chars, t_a.length, t_a.kind(), t_b.chars, t_b.length, t_b.kind(), option, t_result))
        return 0;
    return t_result;
}

uint32_t TQStringHash(TQStringRef string, TQStringCompareOption option)
{
    TQStringRecord *t_record = TQStringRecordDirect(string);
    if (TQStringRecordIsNative(t_record))
    {
        if (!IsCaseless(option))
            return TQHashNativeChars(t_record->native_chars, t_record->length);

        uint32_t t_hash = kTQHashFNVBasis;
        for (uindex_t i = 0; i < t_record->length; i++)
        {
            char_t t_char = t_record->native_chars[i];
            unichar_t t_unit = t_char == kMicroSign ? kGreekSmallMu : TQStringNativeToUnit(kTQNativeLowercaseTable[t_char]);
            // A zero high byte makes the second FNV step a plain multiply.
            if ((t_unit >> 8) == 0)
                t_hash = (t_hash ^ t_unit) * kTQHashFNVPrimeSquared;
            else
                t_hash = ((t_hash ^ (t_unit & 0xFFu)) * kTQHashFNVPrime ^ (t_unit >> 8)) * kTQHashFNVPrime;
        }
        return t_hash;
    }

    if (option == kTQStringCompareExact)
        return TQHashChars(t_record->chars, t_record->length);

    uint32_t t_hash;
    if (!TQUnicodeHash(t_record->chars, t_record->length, kTQUnicodeTextKindUTF16, option, t_hash))
        return TQHashChars(t_record->chars, t_record->length);
    return t_hash;
}
