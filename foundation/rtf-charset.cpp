// The split of field text into native and Unicode runs for RTF export, and
// the conversion of RTF character-set bytes to UTF-16 for import.

#include "foundation/rtf-charset.h"

#include "foundation/unicode.h"

namespace
{

// Splits UTF-16 text into runs that do or do not fit native characters, and turns character-set
// bytes into UTF-16. Splitting walks the text cluster by cluster, so a base character is never
// parted from its combining marks. Conversion handles sets 0 and 1 itself and passes others to the
// converter registered in this pointer, which is null until one is set.
TQTextPlatformConverter s_platform_converter = nullptr;

inline bool IsHighSurrogate(unichar_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

inline bool IsLowSurrogate(unichar_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The code point at the index and the number of units it takes.
codepoint_t CodepointAt(const unichar_t *text, uindex_t length, uindex_t index, uindex_t &r_units)
{
    unichar_t t_unit = text[index];
    if (IsHighSurrogate(t_unit) && index + 1 < length && IsLowSurrogate(text[index + 1]))
    {
        r_units = 2;
        // For example, 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. An unpaired
        // surrogate falls through and counts as one unit with its own value.
        return 0x10000 + ((codepoint_t(t_unit) - 0xD800) << 10) + (codepoint_t(text[index + 1]) - 0xDC00);
    }
    r_units = 1;
    return t_unit;
}

uindex_t ClusterEnd(const unichar_t *text, uindex_t length, uindex_t start)
{
    uindex_t t_units = 0;
    CodepointAt(text, length, start, t_units);
    uindex_t t_end = start + t_units;
    while (t_end < length)
    {
        codepoint_t t_next = CodepointAt(text, length, t_end, t_units);
        // The cheap comparison spares ordinary text the combining-mark lookup.
        if (t_next < 0x0300 || !TQUnicodeIsCombiningMark(t_next))
            break;
        t_end += t_units;
    }
    return t_end;
}

bool ClusterToNative(const unichar_t *cluster, uindex_t count, char_t &r_byte)
{
    // Units below 256 map to the byte of the same value.
    if (count == 1 && cluster[0] < 256)
    {
        r_byte = char_t(cluster[0]);
        return true;
    }
    // A letter with one mark may still have a single native character. Longer clusters are not
    // tried.
    if (count == 2 && cluster[0] >= 0x41 && cluster[0] <= 0x7A && cluster[1] >= 0x0300 && cluster[1] <= 0x0327)
        return TQUnicodeComposeToNative(cluster[0], cluster[1], r_byte);
    return false;
}

} // namespace

void TQTextSplitNativeRun(const unichar_t *text, uindex_t length, char_t *r_native, uindex_t &r_used, uindex_t &r_made)
{
    uindex_t t_position = 0;
    uindex_t t_made = 0;
    while (t_position < length)
    {
        uindex_t t_end = ClusterEnd(text, length, t_position);
        char_t t_byte = 0;
        if (ClusterToNative(text + t_position, t_end - t_position, t_byte))
        {
            // A representable cluster ends an unrepresentable run.
            if (t_made == 0 && t_position != 0)
                break;
            r_native[t_made++] = t_byte;
        }
        else if (t_made != 0)
            break;
        t_position = t_end;
    }
    r_used = t_position;
    r_made = t_made;
}

void TQTextSetPlatformConverter(TQTextPlatformConverter converter)
{
    s_platform_converter = converter;
}

bool TQTextConvertToUTF16(uint32_t charset, const uint8_t *source, uindex_t source_length,
                          unichar_t *r_output, uindex_t capacity, uindex_t &r_needed)
{
    if (charset == 0)
    {
        r_needed = 0;
        return true;
    }

    if (charset == 1)
    {
        uint64_t t_needed = uint64_t(source_length) * 2;
        r_needed = t_needed > 0xFFFFFFFFu ? 0xFFFFFFFFu : uindex_t(t_needed);
        // Capacity is in bytes: 3 source bytes need 6. Comparing with the 64-bit size keeps the
        // capped r_needed from passing as enough room.
        if (capacity < t_needed)
            return false;
        for (uindex_t i = 0; i < source_length; i++)
            r_output[i] = source[i];
        return true;
    }

    if (s_platform_converter != nullptr)
        return s_platform_converter(charset, source, source_length, r_output, &capacity, r_needed);

    // As the platform answers a set it has no converter for.
    uint64_t t_needed = uint64_t(source_length) * 4;
    r_needed = t_needed > 0xFFFFFFFFu ? 0xFFFFFFFFu : uindex_t(t_needed);
    return source_length == 0;
}
