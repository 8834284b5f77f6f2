// Comparison and hashing of strings under a comparison option. Native text
// is compared bytewise through the native case tables; everything else goes
// through the code-point filter chains.
#include "foundation/string-private.h"

#include "foundation/locale.h"
#include "foundation/memory.h"
#include "foundation/unicode-filter.h"
#include "foundation/unicode.h"

#include <algorithm>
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

namespace
{

inline bool IsCaseless(TQStringCompareOption option)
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

    const char_t *bytes() const
    {
        return static_cast<const char_t *>(chars);
    }

    const unichar_t *units() const
    {
        return static_cast<const unichar_t *>(chars);
    }

    unichar_t unit(uindex_t index) const
    {
        return native ? TQStringNativeToUnit(bytes()[index]) : units()[index];
    }

    Text slice(uindex_t start, uindex_t end) const
    {
        if (native)
            return Text{bytes() + start, end - start, true};
        return Text{units() + start, end - start, false};
    }
};

Text TextOf(const TQStringRecord *record)
{
    if (TQStringRecordIsNative(record))
        return Text{record->native_chars, record->length, true};
    return Text{record->chars, record->length, false};
}

// The clamped range of the string; r_start is where it begins.
Text RangeOf(TQStringRef string, TQRange range, uindex_t &r_start)
{
    Text t_text = TextOf(TQStringRecordDirect(string));
    uindex_t t_end;
    TQRangeClamp(range, t_text.length, r_start, t_end);
    return t_text.slice(r_start, t_end);
}

Text NativeText(const char *cstring)
{
    return Text{cstring, uindex_t(strlen(cstring)), true};
}

// ---- Native text, a machine word at a time ----

using Word = uintptr_t;
constexpr Word kOnes = ~Word(0) / 0xFF;
constexpr Word kHighBits = kOnes * 0x80;

inline Word LoadWord(const char_t *bytes)
{
    Word t_word;
    memcpy(&t_word, bytes, sizeof(Word));
    return t_word;
}

// ASCII letters lowered in a word of ASCII bytes: A-Z are the bytes that
// reach the high bit when 0x3F is added but not when 0x25 is.
inline Word LowerASCIIWord(Word word)
{
    Word t_upper = ((word + kOnes * (0x80 - 'A')) & ~(word + kOnes * (0x80 - 'Z' - 1))) & kHighBits;
    return word | (t_upper >> 2);
}

inline bool NativeCharsEqualCaseless(const char_t *left, const char_t *right, uindex_t count)
{
    uindex_t i = 0;
    for (; i + sizeof(Word) <= count; i += sizeof(Word))
    {
        Word t_left = LoadWord(left + i);
        Word t_right = LoadWord(right + i);
        if (t_left == t_right)
            continue;
        if (((t_left | t_right) & kHighBits) == 0)
        {
            if (LowerASCIIWord(t_left) != LowerASCIIWord(t_right))
                return false;
            continue;
        }
        for (uindex_t j = i; j < i + sizeof(Word); j++)
            if (left[j] != right[j] && kTQNativeLowercaseTable[left[j]] != kTQNativeLowercaseTable[right[j]])
                return false;
    }
    for (; i < count; i++)
        if (left[i] != right[i] && kTQNativeLowercaseTable[left[i]] != kTQNativeLowercaseTable[right[i]])
            return false;
    return true;
}

inline bool NativeCharsEqual(const char_t *left, const char_t *right, uindex_t count, bool caseless)
{
    if (count == 0)
        return true;
    if (!caseless)
        return memcmp(left, right, count) == 0;
    return NativeCharsEqualCaseless(left, right, count);
}

inline bool NativeCharEqual(char_t left, char_t right, bool caseless)
{
    return left == right || (caseless && kTQNativeLowercaseTable[left] == kTQNativeLowercaseTable[right]);
}

// The first byte b in [from, to) with (b | 0x20) == key: both cases of a
// native letter (the partners differ in bit 0x20 only), and a few others.
// The C library's memchr is vectorised, so two of them over a block beat one
// pass over words. Blocks start small, since a caller resumes after every
// candidate, and grow while nothing turns up.
const char_t *FindEitherCase(const char_t *from, const char_t *to, char_t key)
{
    // (b | 0x20) always has the bit.
    if ((key & 0x20) == 0)
        return nullptr;
    // A near one is found sooner a word at a time than by two calls: a byte
    // of zero in (word | 0x20...) ^ key... is one, its borrow reaching the
    // high bit.
    using Word = uintptr_t;
    constexpr Word kOnes = ~Word(0) / 0xFF;
    const char_t *t_near = from + std::min<ptrdiff_t>(to - from, 32);
    while (t_near - from >= ptrdiff_t(sizeof(Word)))
    {
        Word t_word;
        memcpy(&t_word, from, sizeof(Word));
        Word t_x = (t_word | (kOnes * 0x20)) ^ (kOnes * key);
        if (((t_x - kOnes) & ~t_x & (kOnes * 0x80)) != 0)
            break;
        from += sizeof(Word);
    }
    for (; from < t_near; from++)
        if ((*from | 0x20) == key)
            return from;
    char_t t_other = char_t(key & ~0x20);
    ptrdiff_t t_block = 64;
    while (from < to)
    {
        size_t t_count = size_t(std::min(to - from, t_block));
        const void *t_key = memchr(from, key, t_count);
        if (t_key != nullptr)
            t_count = size_t(static_cast<const char_t *>(t_key) - from);
        const void *t_partner = memchr(from, t_other, t_count);
        if (t_partner != nullptr)
            return static_cast<const char_t *>(t_partner);
        if (t_key != nullptr)
            return static_cast<const char_t *>(t_key);
        from += t_count;
        t_block = std::min<ptrdiff_t>(t_block * 2, 16384);
    }
    return nullptr;
}

// Native search (exact, or caseless through the lower table) of the needle
// in the text, from the start; occurrences never overlap, so a caller that
// goes on resumes after the match.
class NativeSearch
{
public:
    NativeSearch(const char_t *needle, uindex_t length, bool caseless)
        : m_needle(needle), m_length(length), m_caseless(caseless), m_folded(nullptr)
    {
        m_first = length == 0 ? 0 : needle[0];
        if (!m_caseless)
            return;
        bool t_has_case = false;
        for (uindex_t i = 0; i < length && !t_has_case; i++)
            t_has_case = TQNativeCharHasCase(needle[i]);
        if (!t_has_case)
        {
            m_caseless = false;
            return;
        }
        m_first = kTQNativeLowercaseTable[needle[0]];
        m_either_case = TQNativeCharHasCase(needle[0]);
        // Folded once, when small enough.
        if (length < sizeof(m_buffer))
        {
            for (uindex_t i = 0; i < length; i++)
                m_buffer[i] = kTQNativeLowercaseTable[needle[i]];
            m_folded = m_buffer;
        }
    }

    bool matchesAt(const char_t *text) const
    {
        if (!m_caseless)
            return memcmp(text, m_needle, m_length) == 0;
        if (m_folded != nullptr)
        {
            for (uindex_t i = 0; i < m_length; i++)
                if (kTQNativeLowercaseTable[text[i]] != m_folded[i])
                    return false;
            return true;
        }
        return NativeCharsEqualCaseless(text, m_needle, m_length);
    }

    // Offset of the first occurrence in the text.
    bool first(const char_t *text, uindex_t length, uindex_t &r_offset) const
    {
        if (m_length == 0 || m_length > length)
            return false;
        // The first byte by memchr, then the rest: faster than memmem on
        // ordinary text.
        const char_t *t_last = text + (length - m_length);
        for (const char_t *t_at = text; t_at <= t_last; t_at++)
        {
            t_at = m_either_case ? FindEitherCase(t_at, t_last + 1, m_first)
                                 : static_cast<const char_t *>(memchr(t_at, m_first, size_t(t_last - t_at) + 1));
            if (t_at == nullptr)
                return false;
            if (matchesAt(t_at))
            {
                r_offset = uindex_t(t_at - text);
                return true;
            }
        }
        return false;
    }

    // Offset of the last occurrence, trying every start from the last possible one down.
    bool last(const char_t *text, uindex_t length, uindex_t &r_offset) const
    {
        if (m_length == 0 || m_length > length)
            return false;
        for (uindex_t t_offset = length - m_length + 1; t_offset-- > 0;)
        {
            if (NativeCharEqual(text[t_offset], m_needle[0], m_caseless) && matchesAt(text + t_offset))
            {
                r_offset = t_offset;
                return true;
            }
        }
        return false;
    }

    uindex_t count(const char_t *text, uindex_t length) const
    {
        uindex_t t_count = 0;
        uindex_t t_offset = 0;
        uindex_t t_found;
        while (first(text + t_offset, length - t_offset, t_found))
        {
            t_count++;
            t_offset += t_found + m_length;
        }
        return t_count;
    }

private:
    const char_t *m_needle;
    uindex_t m_length;
    bool m_caseless;
    const char_t *m_folded;
    // The byte a match starts with (lower case when caseless), and whether
    // its other case starts one too.
    char_t m_first;
    bool m_either_case = false;
    char_t m_buffer[64];
};

// ---- Exact comparison of units, whatever the storage ----

bool UnitsEqualAt(const Text &text, uindex_t offset, const Text &other)
{
    if (text.native && other.native)
        return memcmp(text.bytes() + offset, other.bytes(), other.length) == 0;
    if (!text.native && !other.native)
        return memcmp(text.units() + offset, other.units(), size_t(other.length) * sizeof(unichar_t)) == 0;
    for (uindex_t i = 0; i < other.length; i++)
        if (text.unit(offset + i) != other.unit(i))
            return false;
    return true;
}

enum class Scan
{
    kFirst,
    kLast,
    kCount,
};

// The first (last) index in [from, end) that matches, or the number that do.
template <class Match>
bool ScanIndices(uindex_t from, uindex_t end, Scan scan, Match matches, uindex_t &r_result)
{
    switch (scan)
    {
        case Scan::kFirst:
            for (uindex_t i = from; i < end; i++)
                if (matches(i))
                {
                    r_result = i;
                    return true;
                }
            return false;
        case Scan::kLast:
            for (uindex_t i = end; i-- > from;)
                if (matches(i))
                {
                    r_result = i;
                    return true;
                }
            return false;
        case Scan::kCount:
        {
            uindex_t t_count = 0;
            for (uindex_t i = from; i < end; i++)
                if (matches(i))
                    t_count++;
            r_result = t_count;
            return true;
        }
    }
    return false;
}

// The first (last) offset from `from` at which the needle's units stand.
bool ExactFind(const Text &text, const Text &needle, uindex_t from, Scan scan, uindex_t &r_offset)
{
    if (needle.length == 0 || needle.length > text.length)
        return false;
    uindex_t t_end = text.length - needle.length + 1;
    unichar_t t_first = needle.unit(0);
    if (!text.native)
    {
        const unichar_t *t_units = text.units();
        return ScanIndices(from, t_end, scan, [&](uindex_t offset) { return t_units[offset] == t_first && UnitsEqualAt(text, offset, needle); }, r_offset);
    }
    return ScanIndices(from, t_end, scan, [&](uindex_t offset) { return text.unit(offset) == t_first && UnitsEqualAt(text, offset, needle); }, r_offset);
}

// ---- Choosing the way ----

// Equality of two texts once the shortcuts have had their say (the UTF-16
// side of a mixed pair has passed the native test).
inline unichar_t AsciiLower(unichar_t unit)
{
    return unichar_t(unit - 'A') < 26u ? unichar_t(unit + ('a' - 'A')) : unit;
}

// The number of leading units below 0x80.
uindex_t AsciiPrefixLength(const unichar_t *units, uindex_t length)
{
    uindex_t i = 0;
    while (i < length && units[i] < 0x80)
        i++;
    return i;
}

bool TextsEqual(const Text &left, const Text &right, TQStringCompareOption option)
{
    if (left.native && right.native)
        return left.length == right.length && NativeCharsEqual(left.bytes(), right.bytes(), left.length, IsCaseless(option));

    if (left.native != right.native)
    {
        if (option == kTQStringCompareExact)
            return left.length == right.length && UnitsEqualAt(left, 0, right);
    }
    else
    {
        if (left.length == right.length && memcmp(left.chars, right.chars, size_t(left.length) * sizeof(unichar_t)) == 0)
            return true;
        if (option == kTQStringCompareExact)
            return false;
        if (IsCaseless(option))
        {
            // ASCII folds unit by unit and never joins the ASCII unit after
            // it: a caseless difference there decides, and an agreeing run
            // is left out of the filtered comparison, all but its last unit,
            // which a mark after it may join.
            const unichar_t *t_left = left.units();
            const unichar_t *t_right = right.units();
            uindex_t t_shorter = std::min(left.length, right.length);
            uindex_t i = 0;
            for (; i < t_shorter && (t_left[i] | t_right[i]) < 0x80; i++)
                if (AsciiLower(t_left[i]) != AsciiLower(t_right[i]))
                    return false;
            if (i == left.length && i == right.length)
                return true;
            if (i > 1)
            {
                int32_t t_rest;
                return TQUnicodeCompare(t_left + i - 1, left.length - (i - 1), kTQUnicodeTextKindUTF16, t_right + i - 1,
                                        right.length - (i - 1), kTQUnicodeTextKindUTF16, option, t_rest) &&
                       t_rest == 0;
            }
        }
    }

    int32_t t_result;
    if (!TQUnicodeCompare(left.chars, left.length, left.kind(), right.chars, right.length, right.kind(), option, t_result))
        return false;
    return t_result == 0;
}

enum class Route
{
    kNone,    // cannot match
    kNative,  // both native: bytewise
    kExact,   // unit by unit
    kFilter,  // through the option's filter chains
};

// How a needle (prefix, suffix) given as a string (or null for native
// characters) is looked for in a text. Rule 5 may turn the option exact.
Route RouteFor(const Text &text, TQStringRef needle_string, const Text &needle, TQStringCompareOption &x_option)
{
    if (needle.length == 1 && needle.unit(0) <= 64)
        x_option = kTQStringCompareExact;
    if (text.native && needle.native)
        return Route::kNative;
    if (text.native && needle_string != nullptr && TQStringCantBeEqualToNative(needle_string, x_option))
        return Route::kNone;
    if (x_option == kTQStringCompareExact)
        return Route::kExact;
    return Route::kFilter;
}

enum class Search
{
    kFind,   // the first, and the text's units it covers
    kFirst,  // the first one's offset
    kLast,   // the last one's offset
};

// An occurrence of the needle in the text: its offset, and the text's units
// it covers (for other than kFind, the needle's length).
bool SearchIn(const Text &text, TQStringRef needle_string, const Text &needle, TQStringCompareOption option, Search search, TQRange &r_found)
{
    if (needle.length == 0 || text.length == 0)
        return false;
    bool t_last = search == Search::kLast;
    uindex_t t_offset = 0;
    bool t_found = false;
    switch (RouteFor(text, needle_string, needle, option))
    {
        case Route::kNone:
            return false;
        case Route::kNative:
        {
            NativeSearch t_search(needle.bytes(), needle.length, IsCaseless(option));
            t_found = t_last ? t_search.last(text.bytes(), text.length, t_offset) : t_search.first(text.bytes(), text.length, t_offset);
            break;
        }
        case Route::kExact:
            t_found = ExactFind(text, needle, 0, t_last ? Scan::kLast : Scan::kFirst, t_offset);
            break;
        case Route::kFilter:
            if (search == Search::kFind)
                return TQUnicodeFind(text.chars, text.length, text.kind(), needle.chars, needle.length, needle.kind(), option, r_found);
            t_found = (t_last ? TQUnicodeLastIndexOf : TQUnicodeFirstIndexOf)(text.chars, text.length, text.kind(), needle.chars, needle.length,
                                                                              needle.kind(), option, t_offset);
            break;
    }
    if (!t_found)
        return false;
    r_found = TQRangeMake(t_offset, needle.length);
    return true;
}

// Whether the text begins (ends, when at_end) with the whole of the other
// text; r_length is the number of the text's units it covered.
bool EndMatches(const Text &text, TQStringRef other_string, const Text &other, TQStringCompareOption option, bool at_end, uindex_t &r_length)
{
    if (other.length == 0)
    {
        r_length = 0;
        return true;
    }
    if (text.length == 0)
        return false;
    switch (RouteFor(text, other_string, other, option))
    {
        case Route::kNone:
            return false;
        case Route::kNative:
        case Route::kExact:
            if (other.length > text.length)
                return false;
            if (text.native && other.native)
            {
                const char_t *t_at = text.bytes() + (at_end ? text.length - other.length : 0);
                if (!NativeCharsEqual(t_at, other.bytes(), other.length, IsCaseless(option)))
                    return false;
            }
            else if (!UnitsEqualAt(text, at_end ? text.length - other.length : 0, other))
                return false;
            r_length = other.length;
            return true;
        case Route::kFilter:
            if (at_end)
                return TQUnicodeEndsWith(text.chars, text.length, text.kind(), other.chars, other.length, other.kind(), option, r_length);
            return TQUnicodeBeginsWith(text.chars, text.length, text.kind(), other.chars, other.length, other.kind(), option, r_length);
    }
    return false;
}

// Units of the text (from its start, or from its end) that match the other
// text; true when all of the other matched.
bool Shared(const Text &text, const Text &other, TQStringCompareOption option, bool from_end, uindex_t &r_length)
{
    r_length = 0;
    if (other.length == 0)
        return true;
    if (text.length == 0)
        return false;
    if ((text.native && other.native) || option == kTQStringCompareExact)
    {
        bool t_caseless = text.native && other.native && IsCaseless(option);
        uindex_t t_limit = text.length < other.length ? text.length : other.length;
        uindex_t t_count = 0;
        while (t_count < t_limit)
        {
            uindex_t t_at = from_end ? text.length - 1 - t_count : t_count;
            uindex_t t_other_at = from_end ? other.length - 1 - t_count : t_count;
            bool t_equal = t_caseless ? NativeCharEqual(text.bytes()[t_at], other.bytes()[t_other_at], true)
                                      : text.unit(t_at) == other.unit(t_other_at);
            if (!t_equal)
                break;
            t_count++;
        }
        r_length = t_count;
        return t_count == other.length;
    }
    uindex_t t_length, t_other_length;
    bool t_done = from_end ? TQUnicodeSharedSuffix(text.chars, text.length, text.kind(), other.chars, other.length, other.kind(), option, t_length, t_other_length)
                           : TQUnicodeSharedPrefix(text.chars, text.length, text.kind(), other.chars, other.length, other.kind(), option, t_length, t_other_length);
    if (!t_done)
        return false;
    r_length = t_length;
    return t_other_length == other.length;
}

// ---- Characters ----

// The code point's native byte, when it has one.
bool NativeCharOf(codepoint_t codepoint, char_t &r_char)
{
    if (codepoint > 0xFFFF)
        return false;
    return TQStringUnitToNative(static_cast<unichar_t>(codepoint), r_char);
}

// Whether the unit sequence at offset spells the code point exactly.
inline bool CodepointAt(const unichar_t *units, uindex_t length, uindex_t offset, codepoint_t codepoint)
{
    if (codepoint < 0x10000)
        return units[offset] == codepoint;
    return offset + 1 < length && units[offset] == ((codepoint - 0x10000) >> 10) + 0xD800 &&
           units[offset + 1] == ((codepoint & 0x3FF) | 0xDC00);
}

// The character search over a text; r_result is the offset found, or the count.
bool ScanForChar(const Text &text, codepoint_t codepoint, TQStringCompareOption option, Scan scan, uindex_t &r_result)
{
    if (codepoint <= 64)
        option = kTQStringCompareExact;

    if (text.native)
    {
        char_t t_char;
        if (!NativeCharOf(codepoint, t_char))
            return scan == Scan::kCount ? (r_result = 0, true) : false;
        const char_t *t_bytes = text.bytes();
        bool t_caseless = IsCaseless(option) && TQNativeCharHasCase(t_char);
        char_t t_lower = kTQNativeLowercaseTable[t_char];
        if (scan == Scan::kFirst)
        {
            const char_t *t_found;
            if (!t_caseless)
                t_found = static_cast<const char_t *>(memchr(t_bytes, t_char, text.length));
            else
            {
                t_found = nullptr;
                for (const char_t *t_at = t_bytes; t_at < t_bytes + text.length; t_at++)
                {
                    t_at = FindEitherCase(t_at, t_bytes + text.length, t_lower);
                    if (t_at == nullptr)
                        break;
                    if (kTQNativeLowercaseTable[*t_at] == t_lower)
                    {
                        t_found = t_at;
                        break;
                    }
                }
            }
            if (t_found == nullptr)
                return false;
            r_result = uindex_t(t_found - t_bytes);
            return true;
        }
        return ScanIndices(0, text.length, scan, [&](uindex_t i) { return t_bytes[i] == t_char || (t_caseless && kTQNativeLowercaseTable[t_bytes[i]] == t_lower); }, r_result);
    }

    if (option == kTQStringCompareExact)
    {
        const unichar_t *t_units = text.units();
        return ScanIndices(0, text.length, scan, [&](uindex_t i) { return CodepointAt(t_units, text.length, i, codepoint); }, r_result);
    }

    switch (scan)
    {
        case Scan::kFirst:
            return TQUnicodeFirstIndexOfChar(text.chars, text.length, text.kind(), codepoint, option, r_result);
        case Scan::kLast:
            return TQUnicodeLastIndexOfChar(text.chars, text.length, text.kind(), codepoint, option, r_result);
        case Scan::kCount:
            if (!TQUnicodeCountChar(text.chars, text.length, text.kind(), codepoint, option, r_result))
                r_result = 0;
            return true;
    }
    return false;
}

}  // namespace

bool TQStringNativeFindEach(const char_t *text, uindex_t length, const char_t *needle, uindex_t needle_length,
                            TQStringCompareOption option, bool (*each)(void *context, uindex_t offset), void *context)
{
    if (needle_length == 0)
        return true;
    // A lone delimiter-like unit compares exactly, as every search takes it.
    bool t_caseless = IsCaseless(option) && !(needle_length == 1 && needle[0] <= 64);
    NativeSearch t_search(needle, needle_length, t_caseless);
    uindex_t t_at = 0;
    uindex_t t_found;
    while (t_at < length && t_search.first(text + t_at, length - t_at, t_found))
    {
        if (!each(context, t_at + t_found))
            return false;
        t_at += t_found + needle_length;
    }
    return true;
}

namespace
{

// Copies between places that may overlap, the destination never after the
// source; the short pieces of dense matches are not worth a call.
inline void MoveBack(char_t *to, const char_t *from, uindex_t count)
{
    if (count > 32)
    {
        memmove(to, from, count);
        return;
    }
    // Each word is read before it is written, so the overlap does no harm.
    for (; count >= 4; count -= 4, to += 4, from += 4)
    {
        uint32_t t_word;
        memcpy(&t_word, from, 4);
        memcpy(to, &t_word, 4);
    }
    for (; count > 0; count--)
        *to++ = *from++;
}

}  // namespace

uindex_t TQStringNativeReplaceInPlace(char_t *text, uindex_t length, const char_t *needle, uindex_t needle_length,
                                      const char_t *replacement, uindex_t replacement_length,
                                      TQStringCompareOption option)
{
    if (needle_length == 0)
        return length;
    bool t_caseless = IsCaseless(option) && !(needle_length == 1 && needle[0] <= 64);
    NativeSearch t_search(needle, needle_length, t_caseless);
    uindex_t t_read = 0, t_write = 0, t_found;
    while (t_read < length && t_search.first(text + t_read, length - t_read, t_found))
    {
        if (t_write != t_read)
            MoveBack(text + t_write, text + t_read, t_found);
        t_write += t_found;
        MoveBack(text + t_write, replacement, replacement_length);
        t_write += replacement_length;
        t_read += t_found + needle_length;
    }
    if (t_read >= length)
        return t_write;
    if (t_write != t_read)
        memmove(text + t_write, text + t_read, length - t_read);
    return t_write + (length - t_read);
}

// ---- Equality and order ----

bool TQStringCantBeEqualToNative(TQStringRef string, TQStringCompareOption option)
{
    TQStringRecord *t_record = TQStringRecordDirect(string);
    if (TQStringRecordIsNative(t_record))
        return false;

    TQStringComputeAttributes(t_record);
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
    if (t_left_native && t_right_native)
        return t_left->length == t_right->length &&
               NativeCharsEqual(t_left->native_chars, t_right->native_chars, t_left->length, IsCaseless(option));
    if (t_left_native != t_right_native)
    {
        TQStringRecord *t_unicode = t_left_native ? t_right : t_left;
        if (TQStringCantBeEqualToNative(t_unicode, option))
            return false;
        option = MixedOption(t_unicode, option);
    }
    return TextsEqual(TextOf(t_left), TextOf(t_right), option);
}

bool TQStringSubstringIsEqualTo(TQStringRef string, TQRange range, TQStringRef other, TQStringCompareOption option)
{
    uindex_t t_start;
    Text t_text = RangeOf(string, range, t_start);
    TQStringRecord *t_other = TQStringRecordDirect(other);
    if (t_text.length == 0 || t_other->length == 0)
        return t_text.length == t_other->length;
    if (t_text.native && !TQStringRecordIsNative(t_other) && TQStringCantBeEqualToNative(t_other, option))
        return false;
    return TextsEqual(t_text, TextOf(t_other), option);
}

bool TQStringSubstringIsEqualToSubstring(TQStringRef string, TQRange range, TQStringRef other, TQRange other_range, TQStringCompareOption option)
{
    uindex_t t_start, t_other_start;
    Text t_text = RangeOf(string, range, t_start);
    Text t_other = RangeOf(other, other_range, t_other_start);
    if (t_text.length == 0 || t_other.length == 0)
        return t_text.length == t_other.length;
    return TextsEqual(t_text, t_other, option);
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

bool TQStringSubstringIsEqualToNativeChars(TQStringRef string, TQRange range, const char_t *chars, uindex_t count, TQStringCompareOption option)
{
    uindex_t t_start;
    Text t_text = RangeOf(string, range, t_start);
    if (t_text.length == 0 || count == 0)
        return t_text.length == count;
    return TextsEqual(t_text, Text{chars, count, true}, option);
}

bool TQStringSubstringIsEqualToCString(TQStringRef string, TQRange range, const char *cstring, TQStringCompareOption option)
{
    return TQStringSubstringIsEqualToNativeChars(string, range, reinterpret_cast<const char_t *>(cstring), uindex_t(strlen(cstring)), option);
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

// ---- Prefixes and suffixes ----

static bool StringEndMatches(TQStringRef string, TQStringRef other, TQStringCompareOption option, bool at_end, uindex_t *r_length)
{
    uindex_t t_length;
    if (!EndMatches(TextOf(TQStringRecordDirect(string)), other, TextOf(TQStringRecordDirect(other)), option, at_end, t_length))
        return false;
    if (r_length != nullptr)
        *r_length = t_length;
    return true;
}

bool TQStringBeginsWith(TQStringRef string, TQStringRef prefix, TQStringCompareOption option, uindex_t *r_length)
{
    return StringEndMatches(string, prefix, option, false, r_length);
}

bool TQStringEndsWith(TQStringRef string, TQStringRef suffix, TQStringCompareOption option, uindex_t *r_length)
{
    return StringEndMatches(string, suffix, option, true, r_length);
}

bool TQStringBeginsWithCString(TQStringRef string, const char *prefix, TQStringCompareOption option)
{
    uindex_t t_length;
    return EndMatches(TextOf(TQStringRecordDirect(string)), nullptr, NativeText(prefix), option, false, t_length);
}

bool TQStringEndsWithCString(TQStringRef string, const char *suffix, TQStringCompareOption option)
{
    uindex_t t_length;
    return EndMatches(TextOf(TQStringRecordDirect(string)), nullptr, NativeText(suffix), option, true, t_length);
}

bool TQStringSharedPrefix(TQStringRef string, TQRange range, TQStringRef other, TQStringCompareOption option, uindex_t &r_length)
{
    uindex_t t_start;
    return Shared(RangeOf(string, range, t_start), TextOf(TQStringRecordDirect(other)), option, false, r_length);
}

bool TQStringSharedSuffix(TQStringRef string, TQRange range, TQStringRef other, TQStringCompareOption option, uindex_t &r_length)
{
    uindex_t t_start;
    return Shared(RangeOf(string, range, t_start), TextOf(TQStringRecordDirect(other)), option, true, r_length);
}

// ---- Search ----

// The occurrence of the needle in the clamped range, in the string's offsets.
static bool SearchInRange(TQStringRef string, TQRange range, TQStringRef needle, TQStringCompareOption option, Search search, TQRange &r_found)
{
    uindex_t t_start;
    Text t_text = RangeOf(string, range, t_start);
    TQRange t_found;
    if (!SearchIn(t_text, needle, TextOf(TQStringRecordDirect(needle)), option, search, t_found))
        return false;
    r_found = TQRangeMake(t_start + t_found.start, t_found.count);
    return true;
}

static bool IndexInRange(TQStringRef string, TQRange range, TQStringRef needle, TQStringCompareOption option, Search search, uindex_t &r_index)
{
    TQRange t_found;
    if (!SearchInRange(string, range, needle, option, search, t_found))
        return false;
    r_index = t_found.start;
    return true;
}

bool TQStringContains(TQStringRef string, TQStringRef needle, TQStringCompareOption option)
{
    TQRange t_found;
    return SearchIn(TextOf(TQStringRecordDirect(string)), needle, TextOf(TQStringRecordDirect(needle)), option, Search::kFirst, t_found);
}

bool TQStringSubstringContains(TQStringRef string, TQRange range, TQStringRef needle, TQStringCompareOption option)
{
    uindex_t t_index;
    return TQStringFirstIndexOfStringInRange(string, needle, range, option, t_index);
}

bool TQStringFirstIndexOfStringInRange(TQStringRef string, TQStringRef needle, TQRange range, TQStringCompareOption option, uindex_t &r_index)
{
    return IndexInRange(string, range, needle, option, Search::kFirst, r_index);
}

bool TQStringFirstIndexOf(TQStringRef string, TQStringRef needle, uindex_t after, TQStringCompareOption option, uindex_t &r_index)
{
    return TQStringFirstIndexOfStringInRange(string, needle, TQRangeMake(after, 0xFFFFFFFFu), option, r_index);
}

bool TQStringLastIndexOfStringInRange(TQStringRef string, TQStringRef needle, TQRange range, TQStringCompareOption option, uindex_t &r_index)
{
    return IndexInRange(string, range, needle, option, Search::kLast, r_index);
}

bool TQStringLastIndexOf(TQStringRef string, TQStringRef needle, uindex_t before, TQStringCompareOption option, uindex_t &r_index)
{
    return TQStringLastIndexOfStringInRange(string, needle, TQRangeMake(0, before), option, r_index);
}

bool TQStringFind(TQStringRef string, TQRange range, TQStringRef needle, TQStringCompareOption option, TQRange &r_found)
{
    return SearchInRange(string, range, needle, option, Search::kFind, r_found);
}

bool TQStringFirstIndexOfCharInRange(TQStringRef string, codepoint_t needle, TQRange range, TQStringCompareOption option, uindex_t &r_index)
{
    uindex_t t_start, t_index;
    Text t_text = RangeOf(string, range, t_start);
    if (!ScanForChar(t_text, needle, option, Scan::kFirst, t_index))
        return false;
    r_index = t_start + t_index;
    return true;
}

bool TQStringFirstIndexOfChar(TQStringRef string, codepoint_t needle, uindex_t after, TQStringCompareOption option, uindex_t &r_index)
{
    return TQStringFirstIndexOfCharInRange(string, needle, TQRangeMake(after, 0xFFFFFFFFu), option, r_index);
}

bool TQStringLastIndexOfChar(TQStringRef string, codepoint_t needle, uindex_t before, TQStringCompareOption option, uindex_t &r_index)
{
    uindex_t t_start;
    Text t_text = RangeOf(string, TQRangeMake(0, before), t_start);
    return ScanForChar(t_text, needle, option, Scan::kLast, r_index);
}

uindex_t TQStringCountChar(TQStringRef string, TQRange range, codepoint_t needle, TQStringCompareOption option)
{
    uindex_t t_start, t_count;
    Text t_text = RangeOf(string, range, t_start);
    if (!ScanForChar(t_text, needle, option, Scan::kCount, t_count))
        return 0;
    return t_count;
}

uindex_t TQStringCount(TQStringRef string, TQRange range, TQStringRef needle, TQStringCompareOption option)
{
    uindex_t t_start;
    Text t_text = RangeOf(string, range, t_start);
    Text t_needle = TextOf(TQStringRecordDirect(needle));
    if (t_needle.length == 0 || t_text.length == 0)
        return 0;
    uindex_t t_count = 0;
    switch (RouteFor(t_text, needle, t_needle, option))
    {
        case Route::kNone:
            return 0;
        case Route::kNative:
            return NativeSearch(t_needle.bytes(), t_needle.length, IsCaseless(option)).count(t_text.bytes(), t_text.length);
        case Route::kExact:
        {
            uindex_t t_from = 0;
            uindex_t t_offset;
            while (ExactFind(t_text, t_needle, t_from, Scan::kFirst, t_offset))
            {
                t_count++;
                t_from = t_offset + t_needle.length;
            }
            return t_count;
        }
        case Route::kFilter:
            if (!TQUnicodeCount(t_text.chars, t_text.length, t_text.kind(), t_needle.chars, t_needle.length, t_needle.kind(), option, t_count))
                return 0;
            return t_count;
    }
    return 0;
}

bool TQStringWildcardMatch(TQStringRef string, TQRange range, TQStringRef pattern, TQStringCompareOption option)
{
    uindex_t t_start;
    Text t_text = RangeOf(string, range, t_start);
    Text t_pattern = TextOf(TQStringRecordDirect(pattern));
    return TQUnicodeWildcardMatch(t_text.chars, t_text.length, t_text.kind(), t_pattern.chars, t_pattern.length, t_pattern.kind(), option);
}

// ---- Hash ----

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

    // Leading ASCII folds to lower case unit by unit and is never joined to
    // what follows it by normalising: it is hashed here, up to the last unit
    // before the first other one, which a mark after it may join.
    uint32_t t_hash = kTQHashFNVBasis;
    uindex_t t_ascii = IsCaseless(option) ? AsciiPrefixLength(t_record->chars, t_record->length) : 0;
    uindex_t t_hashed = t_ascii == t_record->length ? t_ascii : (t_ascii == 0 ? 0 : t_ascii - 1);
    for (uindex_t i = 0; i < t_hashed; i++)
        t_hash = (t_hash ^ AsciiLower(t_record->chars[i])) * kTQHashFNVPrimeSquared;
    if (t_hashed != t_record->length &&
        !TQUnicodeHashOnward(t_record->chars + t_hashed, t_record->length - t_hashed, kTQUnicodeTextKindUTF16, option, t_hash))
        return TQHashChars(t_record->chars, t_record->length);
    return t_hash;
}

// ---- Case ----

namespace
{

constexpr uint32_t kStorageBits = kTQStringFlagIndirect | kTQStringFlagMutable;
// Everything a change to UTF-16 text can make stale; the attributes are
// worked out again when next asked for.
constexpr uint32_t kAttributeBits = kTQStringFlagBasic | kTQStringFlagAttributesKnown | kTQStringFlagTrivial |
                                    kTQStringFlagNumericCached | kTQStringFlagCanBeNative;

// The mutable string made direct, or null.
TQStringRecord *DirectMutable(TQStringRef string)
{
    TQStringRecord *t_record = TQStringRecordOf(string);
    if ((t_record->flags & kTQStringFlagMutable) == 0)
        return nullptr;
    if (TQStringRecordIsIndirect(t_record) && !TQStringResolveIndirect(t_record))
        return nullptr;
    return t_record;
}

void MapNative(TQStringRecord *record, const char_t *table)
{
    for (uindex_t i = 0; i < record->length; i++)
        record->native_chars[i] = table[record->native_chars[i]];
    TQStringSetLowFlags(record, (TQStringGetLowFlags(record) & kStorageBits) | kTQStringNativeFlags);
}

using UnicodeMapping = bool (*)(TQLocaleRef, const unichar_t *, uindex_t, unichar_t *&, uindex_t &);

// Replaces the UTF-16 text by the mapping's result; the string keeps its
// text when the mapping fails.
bool MapUnicode(TQStringRecord *record, TQLocaleRef locale, UnicodeMapping mapping)
{
    unichar_t *t_chars;
    uindex_t t_count;
    if (!mapping(locale, record->chars, record->length, t_chars, t_count))
        return false;
    // The buffer is always followed by a NUL unit.
    unichar_t *t_buffer;
    if (!TQMemoryReallocate(t_chars, (size_t(t_count) + 1) * sizeof(unichar_t), t_buffer))
    {
        TQMemoryDeallocate(t_chars);
        return false;
    }
    t_buffer[t_count] = 0;
    TQMemoryDeallocate(record->chars);
    record->chars = t_buffer;
    record->length = t_count;
    record->capacity = t_count;
    record->flags &= ~kAttributeBits;
    return true;
}

bool FoldMapping(TQLocaleRef, const unichar_t *chars, uindex_t count, unichar_t *&r_chars, uindex_t &r_count)
{
    return TQUnicodeFold(chars, count, r_chars, r_count);
}

bool ChangeCase(TQStringRef string, TQLocaleRef locale, const char_t *native_table, UnicodeMapping mapping)
{
    TQStringRecord *t_record = DirectMutable(string);
    if (t_record == nullptr)
        return false;
    if (TQStringRecordIsNative(t_record))
    {
        MapNative(t_record, native_table);
        return true;
    }
    if (t_record->length == 0)
        return true;
    return MapUnicode(t_record, locale != nullptr ? locale : kTQDefaultLocale, mapping);
}

}  // namespace

bool TQStringFold(TQStringRef string, TQStringCompareOption option)
{
    if (!IsCaseless(option))
        return true;
    return ChangeCase(string, nullptr, kTQNativeLowercaseTable, FoldMapping);
}

bool TQStringLowercase(TQStringRef string, TQLocaleRef locale)
{
    return ChangeCase(string, locale, kTQNativeLowercaseTable, TQUnicodeLowercase);
}

bool TQStringUppercase(TQStringRef string, TQLocaleRef locale)
{
    return ChangeCase(string, locale, kTQNativeUppercaseTable, TQUnicodeUppercase);
}
