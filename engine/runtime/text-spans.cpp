// Character spans, plain arrays, language character sets and range lists.

#include "engine/runtime/text-spans.h"

#include "engine/runtime/globals.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/system-interface.h"
#include "foundation/data.h"
#include "foundation/memory.h"
#include "foundation/text-utilities.h"

#include <cstring>

namespace
{

// Searches and splits character spans, resizes plain arrays, converts text between language
// character sets and UTF-16, and keeps sorted lists of integer ranges. Nothing is remembered
// between calls: results go to the caller, and the one table here is constant. Both conversion
// directions end in ConvertData, which measures and then writes through the converter it is
// handed, either a UTF-8 codec or the platform's. Array resizing and range insertion build the new
// array before they release the old one, while line splitting frees the caller's array first.
struct LanguageCharset
{
    // Points at the global variable, not at the name itself, so a lookup sees whatever the
    // variable holds at that moment. It may still be null, and both lookups skip such entries.
    TQNameRef *word;
    uint32_t charset;
};

// Searched in this order, so the first word of a code is its name.
const LanguageCharset kLanguageCharsets[22] = {
    {&kTQAnsiName, 0},
    {&kTQArabicName, 5},
    {&kTQBulgarianName, 9},
    {&kTQChineseName, 3},
    {&kTQEnglishName, 0},
    {&kTQGreekName, 12},
    {&kTQHebrewName, 6},
    {&kTQJapaneseName, 2},
    {&kTQKoreanName, 4},
    {&kTQLithuanianName, 16},
    {&kTQPolishName, 11},
    {&kTQRomanName, 1},
    {&kTQRussianName, 7},
    {&kTQSimpleChineseName, 13},
    {&kTQThaiName, 14},
    {&kTQTurkishName, 8},
    {&kTQUkrainianName, 10},
    {&kTQUnicodeName, 17},
    {&kTQUtf8Name, 18},
    {&kTQVietnameseName, 15},
    {&kTQWName, 17},
    {&kTQAsteriskName, 0},
};

constexpr uint8_t kLineFeed = 10;

// Wide spans need not be aligned for 16-bit access.
inline uint16_t UnitAt(const char *chars, uint32_t byte_offset)
{
    uint16_t t_unit;
    std::memcpy(&t_unit, chars + byte_offset, sizeof(t_unit));
    return t_unit;
}

// The offset counts bytes in both forms. A wide unit has to equal 10 as a whole, so 0x0A41, which
// merely contains the byte 10, does not match.
inline bool IsLineFeedAt(const char *chars, uint32_t offset, bool wide)
{
    if (wide)
        return UnitAt(chars, offset) == kLineFeed;
    return uint8_t(chars[offset]) == kLineFeed;
}

// Signature of a two-pass converter: with no output it returns the size
// needed, otherwise the bytes produced.
using Converter = uindex_t (*)(const uint8_t *source, uindex_t length, uint8_t *output, uindex_t capacity,
                               uint32_t from, uint32_t to);

uindex_t PlatformConvert(const uint8_t *source, uindex_t length, uint8_t *output, uindex_t capacity, uint32_t from,
                         uint32_t to)
{
    // The 0 becomes a failure in ConvertData, because this converter is used with
    // nothing_is_failure set.
    if (g_system_interface == nullptr)
        return 0;
    return g_system_interface->convertText(source, length, output, capacity, from, to);
}

// The direction is fixed, so the two character sets go unnamed; they are there only to fit the
// Converter signature.
uindex_t DecodeUTF8(const uint8_t *source, uindex_t length, uint8_t *output, uindex_t capacity, uint32_t, uint32_t)
{
    return TQUTF8DecodeToUTF16(source, length, reinterpret_cast<unichar_t *>(output), capacity);
}

uindex_t EncodeUTF8(const uint8_t *source, uindex_t length, uint8_t *output, uindex_t capacity, uint32_t, uint32_t)
{
    // Converter lengths are bytes but the encoder takes code units, so 7 bytes are read as 3 units
    // and the odd last byte is ignored.
    return TQUTF16EncodeToUTF8(reinterpret_cast<const unichar_t *>(source), length / 2, output, capacity);
}

// The platform says nothing about failures other than producing nothing, which
// for non-empty 8-bit text cannot be right; malformed UTF-8 may well decode
// to nothing.
bool ConvertData(TQDataRef source, uint32_t from, uint32_t to, Converter converter, bool nothing_is_failure,
                 TQDataRef &r_result)
{
    uindex_t t_length = TQDataGetLength(source);
    // Empty text is settled here as a success. Without this, the platform route would take the
    // size 0 of an empty text for a failure.
    if (t_length == 0)
        return TQDataCreateWithBytes(nullptr, 0, r_result);

    // Data bytes come from the C allocator, so wide text is aligned for units.
    const uint8_t *t_source = TQDataGetBytePtr(source);

    uindex_t t_needed = converter(t_source, t_length, nullptr, 0, from, to);
    if (t_needed == 0)
        return nothing_is_failure ? false : TQDataCreateWithBytes(nullptr, 0, r_result);

    uint8_t *t_output = nullptr;
    if (!TQMemoryNew(t_needed, t_output))
        return false;
    uindex_t t_produced = converter(t_source, t_length, t_output, t_needed, from, to);
    // Keeps the recorded length inside the allocation even if the second pass reports more than
    // the first one measured.
    if (t_produced > t_needed)
        t_produced = t_needed;
    // On success the new data value takes over the buffer; on failure it still belongs to this
    // function and has to be freed.
    if (!TQDataCreateWithBytesAndRelease(t_output, t_produced, r_result))
    {
        TQMemoryDelete(t_output);
        return false;
    }
    return true;
}

}  // namespace

void TQCharSpanCopyLowercase(char *r_buffer, const TQCharSpan &span)
{
    // Exactly span.length bytes are written and no terminator is added.
    for (uint32_t i = 0; i < span.length; i++)
        r_buffer[i] = char(TQNativeCharLowercase(char_t(span.chars[i])));
}

bool TQCharSpanFind(const TQCharSpan &needle, const TQCharSpan &haystack, uint32_t &r_offset, bool case_sensitive)
{
    r_offset = 0;
    if (needle.length == 0 || haystack.length == 0 || needle.length > haystack.length)
        return false;

    // The length check above keeps this from wrapping. A needle of 3 in a haystack of 10 gives 7,
    // so the last comparison reads bytes 7 to 9 and stays inside the haystack.
    uint32_t t_last_start = haystack.length - needle.length;
    if (case_sensitive)
    {
        for (uint32_t i = 0; i <= t_last_start; i++)
            if (std::memcmp(haystack.chars + i, needle.chars, needle.length) == 0)
            {
                r_offset = i;
                return true;
            }
        return false;
    }

    // Lower-cased once, so that the full caseless comparison runs only at positions whose first
    // character already matches.
    char_t t_first = TQNativeCharLowercase(char_t(needle.chars[0]));
    for (uint32_t i = 0; i <= t_last_start; i++)
        if (TQNativeCharLowercase(char_t(haystack.chars[i])) == t_first &&
            TQCStringCompareCaselessN(haystack.chars + i, needle.chars, needle.length) == 0)
        {
            r_offset = i;
            return true;
        }
    return false;
}

bool TQCharSpanSplitLines(const TQCharSpan &span, TQCharSpan *&x_lines, uint32_t &r_count, bool wide)
{
    // The old array is gone on every path, including the failing ones, so the caller must not keep
    // pointers into it.
    TQMemoryDeallocate(x_lines);
    x_lines = nullptr;
    r_count = 0;
    if (span.chars == nullptr)
        return true;

    uint32_t t_unit = wide ? 2 : 1;
    uint32_t t_length = wide ? span.length & ~1u : span.length;

    // A line feed that is the span's last unit ends the last line instead of
    // starting another. Counted in 64 bits: a span of line feeds only has
    // one line per byte, plus one.
    uint64_t t_count = 1;
    // Leaves out the last unit. The filling loop below has the same bounds and test, so it stores
    // exactly t_count - 1 lines and leaves the last slot for the line after the loop.
    for (uint32_t t_offset = 0; t_offset + t_unit < t_length; t_offset += t_unit)
        if (IsLineFeedAt(span.chars, t_offset, wide))
            t_count++;
    if (t_count > UINT32_MAX)
        return false;

    TQCharSpan *t_lines = nullptr;
    if (!TQMemoryAllocateZeroedArray(uindex_t(t_count), t_lines))
        return false;

    uint32_t t_index = 0;
    uint32_t t_start = 0;
    for (uint32_t t_offset = 0; t_offset + t_unit < t_length; t_offset += t_unit)
        if (IsLineFeedAt(span.chars, t_offset, wide))
        {
            // Lines point into the span's own characters, nothing is copied, so those characters
            // must outlive the array.
            t_lines[t_index++] = TQCharSpan{span.chars + t_start, t_offset - t_start};
            t_start = t_offset + t_unit;
        }
    uint32_t t_end = t_length;
    // The first test keeps the subtraction from wrapping for an empty span. With "a\nb\n" the loop
    // cuts "a" and leaves t_start at 2; the last unit, at 3, is a line feed, so t_end becomes 3
    // and the final line is "b".
    if (t_length >= t_unit && t_length - t_unit >= t_start && IsLineFeedAt(span.chars, t_length - t_unit, wide))
        t_end = t_length - t_unit;
    t_lines[t_index] = TQCharSpan{span.chars + t_start, t_end - t_start};

    x_lines = t_lines;
    r_count = uint32_t(t_count);
    return true;
}

bool TQMemoryResizeArray(void *&x_array, uint32_t old_count, uint32_t new_count, size_t element_size)
{
    void *t_array = nullptr;
    if (!TQMemoryAllocateZeroedArray(new_count, element_size, t_array))
        return false;
    if (x_array != nullptr)
    {
        uint32_t t_kept = old_count < new_count ? old_count : new_count;
        // Elements move as raw bytes, so T must tolerate that. Growing from 4 to 6 elements of 8
        // bytes copies 32 bytes and leaves 16 zeroed; elements cut off by shrinking are dropped
        // without any release of what they refer to.
        std::memcpy(t_array, x_array, size_t(t_kept) * element_size);
        TQMemoryDeallocate(x_array);
    }
    x_array = t_array;
    return true;
}

TQNameRef TQLanguageNameFromCharset(uint32_t charset)
{
    // Code 17 stands in the table twice and gives kTQUnicodeName, not kTQWName, unless the former
    // is still null.
    for (const LanguageCharset &t_entry : kLanguageCharsets)
        if (t_entry.charset == charset && *t_entry.word != nullptr)
            return *t_entry.word;
    return kTQEmptyName;
}

uint32_t TQLanguageCharsetFromName(TQStringRef name)
{
    for (const LanguageCharset &t_entry : kLanguageCharsets)
        if (*t_entry.word != nullptr &&
            TQStringIsEqualTo(name, TQNameGetString(*t_entry.word), kTQStringCompareCaseless))
            return t_entry.charset;
    // Not distinguishable from a match, since 0 is also the code of several words in the table.
    return 0;
}

bool TQLanguageTextToUnicode(TQDataRef text, uint32_t charset, TQDataRef &r_unicode)
{
    if (charset == kTQLanguageCharsetUnicode)
        return TQDataCopy(text, r_unicode);
    // UTF-8 that decodes to nothing gives empty data and true, whereas on the platform route below
    // non-empty text that yields nothing is false.
    if (charset == kTQLanguageCharsetUTF8)
        return ConvertData(text, charset, kTQLanguageCharsetUnicode, DecodeUTF8, false, r_unicode);
    return ConvertData(text, charset, kTQLanguageCharsetUnicode, PlatformConvert, true, r_unicode);
}

bool TQUnicodeToLanguageText(TQDataRef unicode, uint32_t charset, TQDataRef &r_text)
{
    if (charset == kTQLanguageCharsetUnicode)
        return TQDataCopy(unicode, r_text);
    if (charset == kTQLanguageCharsetUTF8)
        return ConvertData(unicode, kTQLanguageCharsetUnicode, charset, EncodeUTF8, false, r_text);
    return ConvertData(unicode, kTQLanguageCharsetUnicode, charset, PlatformConvert, true, r_text);
}

bool TQRangeTableInsert(TQRangeTableEntry *&x_ranges, uint32_t &x_count, int32_t first, int32_t last)
{
    // A full count is refused because x_count + 1 would wrap to 0 and the allocation would be far
    // too small.
    if (first > last || x_count == UINT32_MAX)
        return false;

    TQRangeTableEntry *t_ranges = nullptr;
    // One slot more than before is enough: merging only lowers the count, and otherwise a single
    // range is added.
    if (!TQMemoryAllocate(size_t(x_count + 1) * sizeof(TQRangeTableEntry), t_ranges))
        return false;

    // In 64 bits, so that touching is decidable at the ends of the int32 range.
    int64_t t_first = first;
    int64_t t_last = last;
    uint32_t t_from = 0;
    uint32_t t_to = 0;
    // Copies the ranges that end before first with at least one integer between. Inserting 4..8
    // into 1..3, 5..6, 10..12 copies none, because 3 touches 4; the next loop absorbs 1..3 and
    // 5..6 and stops at 10, giving 1..8, 10..12.
    while (t_from < x_count && int64_t(x_ranges[t_from].last) < t_first - 1)
        t_ranges[t_to++] = x_ranges[t_from++];
    while (t_from < x_count && int64_t(x_ranges[t_from].first) <= t_last + 1)
    {
        if (x_ranges[t_from].first < t_first)
            t_first = x_ranges[t_from].first;
        if (x_ranges[t_from].last > t_last)
            t_last = x_ranges[t_from].last;
        t_from++;
    }
    // Narrowing loses nothing, as both ends came from int32 values.
    t_ranges[t_to++] = TQRangeTableEntry{int32_t(t_first), int32_t(t_last)};
    while (t_from < x_count)
        t_ranges[t_to++] = x_ranges[t_from++];

    TQMemoryDeallocate(x_ranges);
    x_ranges = t_ranges;
    x_count = t_to;
    return true;
}

bool TQRangeTableFind(const TQRangeTableEntry *ranges, uint32_t count, int32_t value)
{
    // Halving works only because the ranges are sorted and disjoint: a value below a range's first
    // cannot lie in a later range, nor one above its last in an earlier range.
    uint32_t t_low = 0;
    uint32_t t_high = count;
    while (t_low < t_high)
    {
        uint32_t t_middle = t_low + (t_high - t_low) / 2;
        if (value < ranges[t_middle].first)
            t_high = t_middle;
        else if (value > ranges[t_middle].last)
            t_low = t_middle + 1;
        else
            return true;
    }
    return false;
}
