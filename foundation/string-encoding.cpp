// Text encodings: strings from and to bytes, C-string buffers, normalised
// copies and nativising. The system character set's converters are the
// platform's (string-sys-charset.cpp).
#include "foundation/string-encoding.h"

#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/string-private.h"
#include "foundation/unicode.h"

#include <bit>
#include <cerrno>
#include <cstring>

// ---- Helpers ----

static inline bool IsLeadSurrogate(unichar_t unit)
{
    // No unit above 0xDBFF counts as a lead, so a stray trail unit is never taken as the start of
    // a pair.
    return unit >= 0xD800 && unit <= 0xDBFF;
}

// The trail range begins right after the lead range ends, so the two never overlap and one unit
// alone tells which half of a pair it is.
static inline bool IsTrailSurrogate(unichar_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// True for 0x80 to 0xBF only, so neither an ASCII byte nor the lead byte of another sequence can
// pass as the rest of the current one.
static inline bool IsContinuationByte(uint8_t byte)
{
    return (byte & 0xC0) == 0x80;
}

// Known at compile time. The conversions compare the byte order they need with this one and swap
// only when the two differ.
static constexpr bool kHostIsBigEndian = std::endian::native == std::endian::big;

static inline uint16_t SwapBytes16(uint16_t value)
{
    // The shifts work on a wider int and the cast drops what spills over: 0x1234 gives 0x123412,
    // then 0x3412.
    return uint16_t((value >> 8) | (value << 8));
}

static inline uint32_t SwapBytes32(uint32_t value)
{
    // The masks keep one middle byte each, while the outer shifts need none: 0x11223344 gives
    // 0x11, 0x2200, 0x330000 and 0x44000000, together 0x44332211.
    return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

// Buffers handed out hold at most 0xFFFFFFFF bytes, counts being 32-bit.
static bool CheckedByteCount(uint64_t count, size_t unit_size, uindex_t &r_count)
{
    // The product is taken in 64 bits, so a 32-bit count times a small unit size cannot wrap
    // before it is compared.
    uint64_t t_bytes = count * unit_size;
    // The limit itself is refused as well, so a byte count that passes can grow by one for a NUL
    // without wrapping, even where size_t has 32 bits. With 2-byte units, 0x7FFFFFFF units
    // (0xFFFFFFFE bytes) pass and 0x80000000 do not.
    if (t_bytes >= 0xFFFFFFFFu)
        return TQErrorThrowOutOfMemory();
    // Gives back the number of units, not of bytes, and is set only on success.
    r_count = uindex_t(count);
    return true;
}

// The code point that starts at index i of units: a lead surrogate followed by
// a trail surrogate is one; r_units is 1 or 2.
static inline codepoint_t CodepointAt(const unichar_t *chars, uindex_t count, uindex_t index, uindex_t &r_units)
{
    unichar_t t_unit = chars[index];
    // The bound is tested before the next unit is read, so a lead surrogate at the very end is not
    // looked past.
    if (IsLeadSurrogate(t_unit) && index + 1 < count && IsTrailSurrogate(chars[index + 1]))
    {
        r_units = 2;
        return TQStringSurrogatesToCodepoint(t_unit, chars[index + 1]);
    }
    // A lone surrogate comes back as its own value. r_units is never 0, so a loop that steps by it
    // always moves on.
    r_units = 1;
    return t_unit;
}

// ---- UTF-8 ----

// Decodes the sequence at the start of bytes (count > 0 of them left). Gives the
// number of bytes it takes, or 0 when the byte does not start a well-formed
// sequence and is skipped. Overlong forms and surrogate values are taken as
// their value; 4-byte sequences may reach 0x1FFFFF.
static inline uindex_t DecodeUTF8Sequence(const uint8_t *bytes, uindex_t count, codepoint_t &r_value)
{
    uint8_t t_lead = bytes[0];
    // The tests go from the shortest lead pattern to the longest, each masking only the bits that
    // fix the length of the sequence; the remaining low bits of the lead byte are the top bits of
    // the value.
    if (t_lead < 0x80)
    {
        r_value = t_lead;
        return 1;
    }
    if ((t_lead & 0xE0) == 0xC0)
    {
        // The count is tested first, so a sequence cut off at the end of the input is refused
        // without reading past it.
        if (count < 2 || !IsContinuationByte(bytes[1]))
            return 0;
        // C3 A9 gives (0x03 << 6) | 0x29 = 0xE9. C0 80 passes too and gives 0.
        r_value = (codepoint_t(t_lead & 0x1F) << 6) | (bytes[1] & 0x3F);
        return 2;
    }
    if ((t_lead & 0xF0) == 0xE0)
    {
        if (count < 3 || !IsContinuationByte(bytes[1]) || !IsContinuationByte(bytes[2]))
            return 0;
        // E2 82 AC gives 0x2000 | 0x80 | 0x2C = 0x20AC.
        r_value = (codepoint_t(t_lead & 0x0F) << 12) | (codepoint_t(bytes[1] & 0x3F) << 6) | (bytes[2] & 0x3F);
        return 3;
    }
    if ((t_lead & 0xF8) == 0xF0)
    {
        if (count < 4 || !IsContinuationByte(bytes[1]) || !IsContinuationByte(bytes[2]) || !IsContinuationByte(bytes[3]))
            return 0;
        // F0 9F 98 80 gives 0 | 0x1F000 | 0x600 | 0 = 0x1F600.
        r_value = (codepoint_t(t_lead & 0x07) << 18) | (codepoint_t(bytes[1] & 0x3F) << 12) |
                  (codepoint_t(bytes[2] & 0x3F) << 6) | (bytes[3] & 0x3F);
        return 4;
    }
    // Reached by a continuation byte with no lead before it and by bytes from 0xF8 up. r_value is
    // not set whenever the result is 0, so callers must test the result first.
    return 0;
}

// The length of the leading run of bytes below 0x80.
static inline uindex_t AsciiPrefixLength(const uint8_t *bytes, uindex_t count)
{
    uindex_t i = 0;
    for (; i + 8 <= count; i += 8)
    {
        uint64_t t_word;
        // Copying the word out lets bytes have any alignment. The mask looks at the top bit of
        // eight bytes at once, which works in either byte order.
        memcpy(&t_word, bytes + i, 8);
        if ((t_word & 0x8080808080808080ull) != 0)
            break;
    }
    // Finishes both a tail shorter than eight bytes and the word in which a high byte was seen, so
    // the length is exact: ten ASCII bytes followed by C3 pass one whole word, then two single
    // bytes, and give 10.
    while (i < count && bytes[i] < 0x80)
        i++;
    return i;
}

// The number of bytes the UTF-8 form of a value below 0x110000 takes.
static inline uindex_t UTF8Length(codepoint_t value)
{
    // A lone surrogate lies between 0x800 and 0xFFFF and so counts as 3 bytes.
    return value < 0x80 ? 1 : value < 0x800 ? 2 : value < 0x10000 ? 3 : 4;
}

// Writes the UTF-8 form of a value below 0x110000; gives the end of it.
static inline uint8_t *WriteUTF8(codepoint_t value, uint8_t *out)
{
    // The switch uses the same length function that TQStringConvertToUTF8 measures with, so what
    // is written cannot outgrow the buffer sized from it. No NUL is added here.
    switch (UTF8Length(value))
    {
    case 1:
        *out++ = uint8_t(value);
        break;
    case 2:
        *out++ = uint8_t(0xC0 | (value >> 6));
        *out++ = uint8_t(0x80 | (value & 0x3F));
        break;
    // 0x20AC is split into its top 4, middle 6 and low 6 bits and becomes E2 82 AC.
    case 3:
        *out++ = uint8_t(0xE0 | (value >> 12));
        *out++ = uint8_t(0x80 | ((value >> 6) & 0x3F));
        *out++ = uint8_t(0x80 | (value & 0x3F));
        break;
    default:
        *out++ = uint8_t(0xF0 | (value >> 18));
        *out++ = uint8_t(0x80 | ((value >> 12) & 0x3F));
        *out++ = uint8_t(0x80 | ((value >> 6) & 0x3F));
        *out++ = uint8_t(0x80 | (value & 0x3F));
        break;
    }
    return out;
}

// Shrinks a block to its used size; keeps the larger block when that fails.
template <typename T>
static T *ShrinkBlock(T *block, size_t used_size)
{
    // The result goes to a variable of its own, so that block is still at hand to return when the
    // reallocation fails.
    T *t_block;
    if (!TQMemoryReallocate(block, used_size, t_block))
    {
        // The larger block still serves, so the caller goes on to succeed and must not leave an
        // error pending.
        TQErrorReset();
        return block;
    }
    return t_block;
}

// A UTF-16 string that takes the units over (count + 1 of them, NUL last),
// for text known to hold a unit without a native form.
static bool CreateUnicodeTakingOver(unichar_t *chars, uindex_t count, TQStringRef &r_string)
{
    // Ownership of chars passes only on success; after a failure the caller still has to free
    // them.
    TQStringRecord *t_record;
    if (!TQValueAllocate(kTQValueTypeCodeString, t_record))
        return false;
    t_record->chars = chars;
    t_record->length = count;
    // The flag is set without looking at the text, which is why the caller must already know that
    // it holds a unit with no native form.
    TQStringSetLowFlags(t_record, kTQStringFlagUnicode);
    r_string = t_record;
    return true;
}

// Decodes the rest of the bytes from index i into units after the first
// out of them; gives the number of units.
static uindex_t DecodeUTF8ToUnits(const uint8_t *bytes, uindex_t count, uindex_t i, unichar_t *chars, uindex_t out)
{
    // Index i must lie at the start of a sequence, and chars must have room for out plus one unit
    // for each remaining byte. The caller writes the NUL.
    while (i < count)
    {
        if (bytes[i] < 0x80)
        {
            // The byte just tested makes the run at least 1 long, so the loop always advances.
            uindex_t t_run = AsciiPrefixLength(bytes + i, count - i);
            for (uindex_t j = 0; j < t_run; j++)
                chars[out + j] = bytes[i + j];
            i += t_run;
            out += t_run;
            continue;
        }
        codepoint_t t_value;
        uindex_t t_taken = DecodeUTF8Sequence(bytes + i, count - i, t_value);
        if (t_taken == 0)
        {
            // Only one byte is dropped before decoding is tried again, so a damaged sequence does
            // not swallow the text after it: in E2 82 41 the first two bytes are skipped in turn
            // and 41 still gives "A".
            i++;
            continue;
        }
        i += t_taken;
        // A value above 0xFFFF becomes two units but took four bytes, so out cannot overtake i.
        if (t_value > 0xFFFF)
            out += TQStringCodepointToSurrogates(t_value, chars + out);
        else
            chars[out++] = unichar_t(t_value);
    }
    return out;
}

// The result is what decoding into units and TQStringCreateWithCharsAndRelease
// give, in one pass: text is decoded as native characters until the first unit
// without a native form, and from there into units. No sequence makes more
// units than it has bytes, so count + 1 is room enough either way.
static bool CreateWithUTF8(const uint8_t *bytes, uindex_t count, TQStringRef &r_string)
{
    // Room for count + 1 units must be addressable, also at 32 bits.
    if ((uint64_t(count) + 1) * sizeof(unichar_t) > SIZE_MAX)
        return TQErrorThrowOutOfMemory();

    // The native form is tried first, at one byte a character; the buffer for units, twice as
    // large, is allocated only when a character demands it.
    char_t *t_native;
    if (!TQMemoryAllocate(size_t(count) + 1, t_native))
        return false;

    uindex_t i = 0;
    uindex_t t_out = 0;
    while (i < count)
    {
        if (bytes[i] < 0x80)
        {
            uindex_t t_run = AsciiPrefixLength(bytes + i, count - i);
            // Bytes below 0x80 are the same in UTF-8 and in native text, so the run is copied as
            // it is.
            memcpy(t_native + t_out, bytes + i, t_run);
            i += t_run;
            t_out += t_run;
            continue;
        }
        codepoint_t t_value;
        uindex_t t_taken = DecodeUTF8Sequence(bytes + i, count - i, t_value);
        if (t_taken == 0)
        {
            // A skipped byte leaves nothing in the output, one of the two reasons why t_out can
            // end up below count.
            i++;
            continue;
        }
        // The loop ends before i moves past this sequence, so DecodeUTF8ToUnits meets it again and
        // nothing is lost. Values up to 0xFF, such as C3 A9 for 0xE9, stay in native form.
        if (t_value > 0xFF)
            break;
        t_native[t_out++] = char_t(t_value);
        i += t_taken;
    }

    // The break above leaves i below count, so equality means that all of the text fitted the
    // native form.
    if (i == count)
    {
        // Pure ASCII fills the block exactly and needs no resizing; the two bytes C3 A9 give one
        // character, and the block shrinks from three bytes to two.
        if (t_out < count)
            t_native = ShrinkBlock(t_native, size_t(t_out) + 1);
        if (!TQStringCreateWithNativeCharBufferAndRelease(t_native, t_out, t_out + 1, r_string))
        {
            // The block is still owned here when the string could not be made.
            TQMemoryDeallocate(t_native);
            return false;
        }
        return true;
    }

    unichar_t *t_chars;
    if (!TQMemoryAllocate((size_t(count) + 1) * sizeof(unichar_t), t_chars))
    {
        TQMemoryDeallocate(t_native);
        return false;
    }
    // The characters decoded so far are widened rather than decoded again, and the native block
    // may be freed only after that.
    TQUnicodeConvertNativeToUTF16(t_native, t_out, t_chars);
    TQMemoryDeallocate(t_native);
    // For C3 A9 E2 82 AC the loop above stops at i = 2 with one native character, 0xE9. This call
    // adds 0x20AC as the second unit, and the block then shrinks from six units to three.
    t_out = DecodeUTF8ToUnits(bytes, count, i, t_chars, t_out);
    t_chars[t_out] = 0;
    if (t_out < count)
        t_chars = ShrinkBlock(t_chars, (size_t(t_out) + 1) * sizeof(unichar_t));
    // The value that stopped the native pass is now in the text, so the requirement of
    // CreateUnicodeTakingOver is met without a scan.
    if (!CreateUnicodeTakingOver(t_chars, t_out, r_string))
    {
        TQMemoryDeallocate(t_chars);
        return false;
    }
    return true;
}

// ---- UTF-16 and UTF-32 ----

static bool CreateWithUTF16(const uint8_t *bytes, uindex_t byte_count, bool big_endian, TQStringRef &r_string)
{
    // An odd last byte is dropped, and a single byte gives the empty string.
    uindex_t t_count = byte_count >> 1;
    if (t_count == 0)
        return TQStringCreateWithNativeChars(nullptr, 0, r_string);

    unichar_t *t_chars;
    if (!TQMemoryAllocate(size_t(t_count) * sizeof(unichar_t), t_chars))
        return false;
    // The bytes may lie at any address, so they are copied rather than read in place as 16-bit
    // units. The swap below also works on this copy and leaves the caller's bytes alone.
    memcpy(t_chars, bytes, size_t(t_count) * sizeof(unichar_t));
    if (big_endian != kHostIsBigEndian)
        for (uindex_t i = 0; i < t_count; i++)
            t_chars[i] = unichar_t(SwapBytes16(t_chars[i]));

    bool t_success = TQStringCreateWithChars(t_chars, t_count, r_string);
    // The buffer is only a workspace and is freed whether or not the string was made.
    TQMemoryDeallocate(t_chars);
    return t_success;
}

// Values are not validated: one above 0x10FFFF gives a pair that no longer
// means it, and the lead unit keeps only its low 16 bits.
static bool CreateWithUTF32(const uint8_t *bytes, uindex_t byte_count, bool big_endian, TQStringRef &r_string)
{
    // One to three bytes left over at the end are dropped: 10 bytes give two values.
    uindex_t t_count = byte_count >> 2;
    if (t_count == 0)
        return TQStringCreateWithNativeChars(nullptr, 0, r_string);

    uint32_t *t_values;
    if (!TQMemoryAllocate(size_t(t_count) * sizeof(uint32_t), t_values))
        return false;
    memcpy(t_values, bytes, size_t(t_count) * sizeof(uint32_t));
    // Two passes: the first puts the values in host order and counts the units they need, the
    // second writes the units into a buffer of that size.
    uint64_t t_units = 0;
    for (uindex_t i = 0; i < t_count; i++)
    {
        if (big_endian != kHostIsBigEndian)
            t_values[i] = SwapBytes32(t_values[i]);
        // Counting must follow the swap: the bytes 41 00 00 00 in little-endian order mean 0x41,
        // one unit, but would count as two if still read as 0x41000000.
        t_units += t_values[i] < 0x10000 ? 1 : 2;
    }
    if (t_units > 0x7FFFFFFEu)
    {
        TQMemoryDeallocate(t_values);
        return TQErrorThrowOutOfMemory();
    }

    unichar_t *t_chars;
    if (!TQMemoryAllocate(size_t(t_units) * sizeof(unichar_t), t_chars))
    {
        TQMemoryDeallocate(t_values);
        return false;
    }
    uindex_t t_out = 0;
    // Advances by the number of units written for each value, in the same order as the counting
    // pass, so the write position stays within t_units.
    for (uindex_t i = 0; i < t_count; i++)
        t_out += TQStringCodepointToSurrogates(t_values[i], t_chars + t_out);
    TQMemoryDeallocate(t_values);

    bool t_success = TQStringCreateWithChars(t_chars, t_out, r_string);
    TQMemoryDeallocate(t_chars);
    return t_success;
}

// ---- From bytes ----

bool TQStringCreateWithBytes(const uint8_t *bytes, uindex_t byte_count, TQStringEncoding encoding, bool, TQStringRef &r_string)
{
    // Answered before the encoding is looked at, so no bytes give the empty string even for an
    // encoding the switch does not handle, and bytes is not read.
    if (byte_count == 0)
        return TQStringCreateWithNativeChars(nullptr, 0, r_string);

    switch (encoding)
    {
    case kTQStringEncodingASCII:
    case kTQStringEncodingNative:
        // Bytes of 0x80 and above are kept as they are, ASCII or not.
        return TQStringCreateWithNativeChars(bytes, byte_count, r_string);
    case kTQStringEncodingUTF8:
        return CreateWithUTF8(bytes, byte_count, r_string);
    // The named orders force a swap where the host differs. The plain UTF-16 and UTF-32 cases pass
    // the host's own order and so never swap; no byte order mark is looked for, and one in the
    // input goes on as an ordinary unit.
    case kTQStringEncodingUTF16LE:
        return CreateWithUTF16(bytes, byte_count, false, r_string);
    case kTQStringEncodingUTF16BE:
        return CreateWithUTF16(bytes, byte_count, true, r_string);
    case kTQStringEncodingUTF16:
        return CreateWithUTF16(bytes, byte_count, kHostIsBigEndian, r_string);
    case kTQStringEncodingUTF32LE:
        return CreateWithUTF32(bytes, byte_count, false, r_string);
    case kTQStringEncodingUTF32BE:
        return CreateWithUTF32(bytes, byte_count, true, r_string);
    case kTQStringEncodingUTF32:
        return CreateWithUTF32(bytes, byte_count, kHostIsBigEndian, r_string);
    // Unlike the size checks, an encoding without a case fails with no error raised.
    default:
        return false;
    }
}

// Consumes bytes on success. Where the text has to be decoded into storage of its own, the block
// is freed only after the string exists, so after a failure there the caller still owns it.
bool TQStringCreateWithBytesAndRelease(uint8_t *bytes, uindex_t byte_count, TQStringEncoding encoding, bool is_external_rep, TQStringRef &r_string)
{
    if (byte_count == 0)
    {
        if (!TQStringCreateWithNativeChars(nullptr, 0, r_string))
            return false;
        TQMemoryDeallocate(bytes);
        return true;
    }

    // These two need no decoding, so the block itself is handed on instead of being copied and
    // freed.
    if (encoding == kTQStringEncodingASCII || encoding == kTQStringEncodingNative)
        return TQStringCreateWithNativeCharsAndRelease(bytes, byte_count, r_string);

    if (!TQStringCreateWithBytes(bytes, byte_count, encoding, is_external_rep, r_string))
        return false;
    TQMemoryDeallocate(bytes);
    return true;
}

bool TQStringDecode(TQDataRef data, TQStringEncoding encoding, bool is_external_rep, TQStringRef &r_string)
{
    return TQStringCreateWithBytes(TQDataGetBytePtr(data), TQDataGetLength(data), encoding, is_external_rep, r_string);
}

// The caller's reference to data is given up only on success; after a failure data is still the
// caller's to release.
bool TQStringDecodeAndRelease(TQDataRef data, TQStringEncoding encoding, bool is_external_rep, TQStringRef &r_string)
{
    if (!TQStringDecode(data, encoding, is_external_rep, r_string))
        return false;
    TQValueRelease(data);
    return true;
}

bool TQStringCreateWithPascalString(const uint8_t *pascal_string, TQStringRef &r_string)
{
    return TQStringCreateWithBytes(pascal_string + 1, pascal_string[0], kTQStringEncodingMacRoman, false, r_string);
}

namespace
{

// Whether the system's character set reads every byte below 0x80 as that
// ASCII character and nothing else: then text in that range needs no
// converter (though the converters must be open, as for any other text).
// Sets with shifts, escapes or a yen at 0x5C are left to the converter.
bool SysCharsetKeepsASCII()
{
    if (!TQStringSysConvertersAreOpen())
        return false;
    const char *t_charset = TQStringGetSysCharset();
    // Names are compared exactly, and ANSI_X3.4-1968 is what glibc calls plain ASCII in the C
    // locale. A character set spelled in some other way just goes through the converter.
    return t_charset != nullptr &&
           (strcmp(t_charset, "UTF-8") == 0 || strcmp(t_charset, "ANSI_X3.4-1968") == 0 ||
            strncmp(t_charset, "ISO-8859-", 9) == 0);
}

// Empty text counts as ASCII.
bool IsASCII(const char_t *chars, size_t count)
{
    for (size_t i = 0; i < count; i++)
        if (chars[i] >= 0x80)
            return false;
    return true;
}

}  // namespace

bool TQStringCreateWithSysString(const char *sys_string, TQStringRef &r_string)
{
    // A null pointer is treated like an empty string, and no converter is needed for either.
    if (sys_string == nullptr || *sys_string == '\0')
        return TQStringCreateWithNativeChars(nullptr, 0, r_string);
    // The arguments and the environment, mostly: a fifth of start-up went
    // through the converter.
    size_t t_length = strlen(sys_string);
    const char_t *t_bytes = reinterpret_cast<const char_t *>(sys_string);
    // The length is tested first because it is narrowed to 32 bits below. The bytes are scanned
    // before the character set is asked about, so text with a high byte goes straight to the
    // converter.
    if (t_length <= 0xFFFFFFFEu && IsASCII(t_bytes, t_length) && SysCharsetKeepsASCII())
        return TQStringCreateWithNativeChars(t_bytes, uindex_t(t_length), r_string);

    void *t_converter = TQStringGetSysConverter(kTQStringSysConverterToUTF16);
    char *t_output;
    size_t t_output_size;
    if (!TQStringRunSysConverter(t_converter, sys_string, strlen(sys_string), t_output, t_output_size))
        return false;

    // The converter writes little-endian units whatever the host.
    TQStringEncoding t_encoding = kHostIsBigEndian ? kTQStringEncodingUTF16LE : kTQStringEncodingUTF16;
    bool t_success;
    // The size is checked before it is narrowed to 32 bits; a larger one would otherwise decode
    // only part of the output.
    if (t_output_size > 0xFFFFFFFEu)
        t_success = TQErrorThrowOutOfMemory();
    else
        t_success = TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(t_output), uindex_t(t_output_size), t_encoding, false, r_string);
    // Reached whether decoding succeeded, failed or was refused for its size, so the converter's
    // output is released on each of these paths.
    TQMemoryDeallocate(t_output);
    return t_success;
}

// ---- To bytes ----

bool TQStringConvertToNative(TQStringRef string, char_t *&r_chars, uindex_t &r_char_count)
{
    TQStringRecord *t_record = TQStringRecordDirect(string);
    uindex_t t_length = t_record->length;
    char_t *t_chars;
    if (!TQMemoryAllocate(size_t(t_length) + 1, t_chars))
        return false;
    if (TQStringRecordIsNative(t_record))
        memcpy(t_chars, t_record->native_chars, t_length);
    else
        (void)TQUnicodeConvertUTF16ToNative(t_record->chars, t_length, t_chars, '?');  // lossy by design
    // TQStringConvertToCString passes on no count, so its callers have only this NUL to find the
    // end by.
    t_chars[t_length] = 0;
    r_chars = t_chars;
    r_char_count = t_length;
    return true;
}

bool TQStringConvertToAscii(TQStringRef string, char_t *&r_chars, uindex_t &r_char_count)
{
    // Goes through the native form first, then replaces what lies above ASCII in that new buffer:
    // 0xE9 becomes "?". The number of characters stays the same.
    if (!TQStringConvertToNative(string, r_chars, r_char_count))
        return false;
    for (uindex_t i = 0; i < r_char_count; i++)
        if (r_chars[i] >= 0x80)
            r_chars[i] = '?';
    return true;
}

bool TQStringConvertToCString(TQStringRef string, char *&r_cstring)
{
    char_t *t_chars;
    uindex_t t_count = 0;
    // The count is dropped, so a NUL within the text ends the C string early for its reader.
    if (!TQStringConvertToNative(string, t_chars, t_count))
        return false;
    r_cstring = reinterpret_cast<char *>(t_chars);
    return true;
}

bool TQStringConvertToUnicode(TQStringRef string, unichar_t *&r_chars, uindex_t &r_char_count)
{
    TQStringRecord *t_record = TQStringRecordDirect(string);
    uindex_t t_length = t_record->length;
    unichar_t *t_chars;
    // One more unit than the length, for a zero that r_char_count leaves out. The caller owns the
    // buffer and has to free it.
    if (!TQMemoryAllocate((size_t(t_length) + 1) * sizeof(unichar_t), t_chars))
        return false;
    if (TQStringRecordIsNative(t_record))
        TQUnicodeConvertNativeToUTF16(t_record->native_chars, t_length, t_chars);
    else
        memcpy(t_chars, t_record->chars, size_t(t_length) * sizeof(unichar_t));
    t_chars[t_length] = 0;
    r_chars = t_chars;
    r_char_count = t_length;
    return true;
}

bool TQStringConvertToWString(TQStringRef string, unichar_t *&r_wstring)
{
    uindex_t t_count = 0;
    // Only the closing zero unit marks the end for the caller, as the count is not passed on.
    return TQStringConvertToUnicode(string, r_wstring, t_count);
}

bool TQStringConvertToUTF8(TQStringRef string, char *&r_utf8, uindex_t &r_byte_count)
{
    TQStringRecord *t_record = TQStringRecordDirect(string);
    uindex_t t_length = t_record->length;

    // Measure: a pair is 4 bytes, any other unit (a lone surrogate too) 1 to 3.
    uint64_t t_bytes = 0;
    if (TQStringRecordIsNative(t_record))
    {
        const char_t *t_chars = t_record->native_chars;
        // Starts from one byte a character and adds one for each character from 0x80 up, whose top
        // bit is what the shift leaves: "a" and 0xE9 give 2 + 1 = 3.
        t_bytes = t_length;
        for (uindex_t i = 0; i < t_length; i++)
            t_bytes += t_chars[i] >> 7;
    }
    else
    {
        const unichar_t *t_chars = t_record->chars;
        // CodepointAt sets t_units before the loop step adds it, so a pair is stepped over whole
        // and counted as one value.
        for (uindex_t i = 0, t_units = 0; i < t_length; i += t_units)
            t_bytes += UTF8Length(CodepointAt(t_chars, t_length, i, t_units));
    }

    uindex_t t_count = 0;
    // With a unit size of 1 this only checks and narrows the total, so the addition of the NUL
    // below cannot wrap.
    if (!CheckedByteCount(t_bytes, 1, t_count))
        return false;
    uint8_t *t_utf8;
    if (!TQMemoryAllocate(size_t(t_count) + 1, t_utf8))
        return false;

    // The second pass has to walk the text exactly as the measuring pass did, since the writes are
    // not checked against the end of the buffer.
    uint8_t *t_out = t_utf8;
    if (TQStringRecordIsNative(t_record))
    {
        const char_t *t_chars = t_record->native_chars;
        for (uindex_t i = 0; i < t_length;)
        {
            uindex_t t_run = AsciiPrefixLength(t_chars + i, t_length - i);
            memcpy(t_out, t_chars + i, t_run);
            t_out += t_run;
            i += t_run;
            // A run can reach the end of the text, and then there is no high character left to
            // read.
            if (i == t_length)
                break;
            // The run stopped here, so this character is at least 0x80 and takes exactly two
            // bytes: 0xE9 becomes C3 A9.
            char_t t_char = t_chars[i++];
            *t_out++ = uint8_t(0xC0 | (t_char >> 6));
            *t_out++ = uint8_t(0x80 | (t_char & 0x3F));
        }
    }
    else
    {
        const unichar_t *t_chars = t_record->chars;
        for (uindex_t i = 0, t_units = 0; i < t_length; i += t_units)
            t_out = WriteUTF8(CodepointAt(t_chars, t_length, i, t_units), t_out);
    }
    *t_out = 0;

    r_utf8 = reinterpret_cast<char *>(t_utf8);
    r_byte_count = t_count;
    return true;
}

bool TQStringConvertToUTF8String(TQStringRef string, char *&r_utf8)
{
    uindex_t t_count = 0;
    // Without the byte count, the caller can tell the end only by the NUL.
    return TQStringConvertToUTF8(string, r_utf8, t_count);
}

bool TQStringConvertToUTF32(TQStringRef string, uint32_t *&r_codepoints, uindex_t &r_codepoint_count)
{
    TQStringRecord *t_record = TQStringRecordDirect(string);
    uindex_t t_length = t_record->length;
    uindex_t t_unused = 0;
    // Checks the largest case, one value for each unit and a closing zero. Only the verdict
    // matters; the count it gives is not used.
    if (!CheckedByteCount(uint64_t(t_length) + 1, sizeof(uint32_t), t_unused))
        return false;
    uint32_t *t_values;
    if (!TQMemoryAllocate((size_t(t_length) + 1) * sizeof(uint32_t), t_values))
        return false;

    if (TQStringRecordIsNative(t_record))
    {
        // A native character is its own code point, so each is widened and the number of values
        // equals the length.
        for (uindex_t i = 0; i < t_length; i++)
            t_values[i] = t_record->native_chars[i];
        t_values[t_length] = 0;
        r_codepoints = t_values;
        r_codepoint_count = t_length;
        return true;
    }

    const unichar_t *t_chars = t_record->chars;
    uindex_t t_out = 0;
    for (uindex_t i = 0; i < t_length; i++)
    {
        unichar_t t_unit = t_chars[i];
        // Pairs join into one value. A lead surrogate followed by anything but a trail fails the
        // whole conversion with no error raised, while a lead in last place, or a trail on its
        // own, is kept as its own value.
        if (IsLeadSurrogate(t_unit) && i + 1 < t_length)
        {
            if (!IsTrailSurrogate(t_chars[i + 1]))
            {
                TQMemoryDeallocate(t_values);
                return false;
            }
            t_values[t_out++] = TQStringSurrogatesToCodepoint(t_unit, t_chars[++i]);
        }
        else
            t_values[t_out++] = t_unit;
    }
    t_values[t_out] = 0;
    // Only joined pairs make t_out smaller than the length: D83D DE00 gives the single value
    // 0x1F600. Without any pair the block already fits and is left as it is.
    if (t_out != t_length && !TQMemoryReallocate(t_values, (size_t(t_out) + 1) * sizeof(uint32_t), t_values))
    {
        TQMemoryDeallocate(t_values);
        return false;
    }
    r_codepoints = t_values;
    r_codepoint_count = t_out;
    return true;
}

bool TQStringConvertToBytes(TQStringRef string, TQStringEncoding encoding, bool, uint8_t *&r_bytes, uindex_t &r_byte_count)
{
    // In each case the caller gets a new buffer to free and a count in bytes that leaves out the
    // terminator.
    switch (encoding)
    {
    case kTQStringEncodingASCII:
        return TQStringConvertToAscii(string, r_bytes, r_byte_count);
    case kTQStringEncodingNative:
        return TQStringConvertToNative(string, r_bytes, r_byte_count);
    case kTQStringEncodingUTF8:
    {
        char *t_utf8;
        if (!TQStringConvertToUTF8(string, t_utf8, r_byte_count))
            return false;
        r_bytes = reinterpret_cast<uint8_t *>(t_utf8);
        return true;
    }
    case kTQStringEncodingUTF16LE:
    case kTQStringEncodingUTF16BE:
    case kTQStringEncodingUTF16:
    {
        uindex_t t_count = 0, t_byte_count = 0;
        // Done before anything is allocated, so that the byte count worked out after the
        // conversion cannot wrap in 32 bits.
        if (!CheckedByteCount(TQStringGetLength(string), sizeof(unichar_t), t_byte_count))
            return false;
        unichar_t *t_chars;
        if (!TQStringConvertToUnicode(string, t_chars, t_count))
            return false;
        bool t_big_endian = encoding == kTQStringEncodingUTF16BE || (encoding == kTQStringEncodingUTF16 && kHostIsBigEndian);
        // The units sit in a fresh buffer, so they can be swapped in place without touching the
        // string.
        if (t_big_endian != kHostIsBigEndian)
            for (uindex_t i = 0; i < t_count; i++)
                t_chars[i] = unichar_t(SwapBytes16(t_chars[i]));
        r_bytes = reinterpret_cast<uint8_t *>(t_chars);
        r_byte_count = t_count * uindex_t(sizeof(unichar_t));
        return true;
    }
    case kTQStringEncodingUTF32LE:
    case kTQStringEncodingUTF32BE:
    case kTQStringEncodingUTF32:
    {
        uint32_t *t_values;
        uindex_t t_count = 0, t_byte_count = 0;
        if (!TQStringConvertToUTF32(string, t_values, t_count))
            return false;
        // The values already exist at this point, so refusing them means freeing them too.
        if (!CheckedByteCount(t_count, sizeof(uint32_t), t_byte_count))
        {
            TQMemoryDeallocate(t_values);
            return false;
        }
        bool t_big_endian = encoding == kTQStringEncodingUTF32BE || (encoding == kTQStringEncodingUTF32 && kHostIsBigEndian);
        if (t_big_endian != kHostIsBigEndian)
            for (uindex_t i = 0; i < t_count; i++)
                t_values[i] = SwapBytes32(t_values[i]);
        r_bytes = reinterpret_cast<uint8_t *>(t_values);
        r_byte_count = t_count * uindex_t(sizeof(uint32_t));
        return true;
    }
    default:
        return false;
    }
}

bool TQStringEncode(TQStringRef string, TQStringEncoding encoding, bool is_external_rep, TQDataRef &r_data)
{
    uint8_t *t_bytes;
    uindex_t t_count = 0;
    if (!TQStringConvertToBytes(string, encoding, is_external_rep, t_bytes, t_count))
        return false;
    // On success the data object takes the block over; otherwise it is still owned here and has to
    // be freed.
    if (!TQDataCreateWithBytesAndRelease(t_bytes, t_count, r_data))
    {
        TQMemoryDeallocate(t_bytes);
        return false;
    }
    return true;
}

// Gives up the caller's reference to string only once the data exists, so a failed call can be
// retried with the same string.
bool TQStringEncodeAndRelease(TQStringRef string, TQStringEncoding encoding, bool is_external_rep, TQDataRef &r_data)
{
    if (!TQStringEncode(string, encoding, is_external_rep, r_data))
        return false;
    TQValueRelease(string);
    return true;
}

bool TQStringConvertToSysString(TQStringRef string, char *&r_sys_string, uindex_t &r_byte_count)
{
    // With no system character set known there is nothing to convert to, and the call fails before
    // it allocates.
    if (TQStringGetSysCharset() == nullptr)
        return false;

    const char *t_input;
    size_t t_input_size;
    void *t_converter;
    unichar_t *t_swapped = nullptr;
    if (TQStringIsNative(string))
    {
        const char_t *t_chars = TQStringGetNativeCharPtr(string);
        if (t_chars == nullptr)
            return false;
        uindex_t t_length = TQStringGetLength(string);
        // ASCII text is the same bytes in such a character set, so a copy with a NUL replaces the
        // run of the converter.
        if (IsASCII(t_chars, t_length) && SysCharsetKeepsASCII())
        {
            char *t_copy;
            if (!TQMemoryAllocate(size_t(t_length) + 1, t_copy))
                return false;
            memcpy(t_copy, t_chars, t_length);
            t_copy[t_length] = '\0';
            r_sys_string = t_copy;
            r_byte_count = t_length;
            return true;
        }
        t_input = reinterpret_cast<const char *>(t_chars);
        // The converter takes its input size in bytes. For native text that is the length; for
        // UTF-16 further down it is twice the length.
        t_input_size = t_length;
        t_converter = TQStringGetSysConverter(kTQStringSysConverterFromNative);
    }
    else
    {
        const unichar_t *t_chars = TQStringGetCharPtr(string);
        if (t_chars == nullptr)
            return false;
        uindex_t t_length = TQStringGetLength(string);
        if constexpr (kHostIsBigEndian)
        {
            // The converter reads little-endian units.
            if (!TQMemoryAllocate(size_t(t_length) * sizeof(unichar_t), t_swapped))
                return false;
            for (uindex_t i = 0; i < t_length; i++)
                t_swapped[i] = unichar_t(SwapBytes16(t_chars[i]));
            t_chars = t_swapped;
        }
        t_input = reinterpret_cast<const char *>(t_chars);
        t_input_size = size_t(t_length) * sizeof(unichar_t);
        t_converter = TQStringGetSysConverter(kTQStringSysConverterFromUTF16);
    }

    char *t_output;
    size_t t_output_size;
    bool t_success = TQStringRunSysConverter(t_converter, t_input, t_input_size, t_output, t_output_size);
    // Freed only after the converter has run, because on a big-endian host t_input points into it.
    TQMemoryDeallocate(t_swapped);
    if (!t_success)
        return false;

    // The size must fit the 32-bit count and leave room for one more byte.
    if (t_output_size >= 0xFFFFFFFFu)
    {
        TQMemoryDeallocate(t_output);
        return TQErrorThrowOutOfMemory();
    }
    // The converter's output is not taken to end in a NUL, so the block grows by one byte for it.
    // r_byte_count does not include that byte.
    if (!TQMemoryReallocate(t_output, t_output_size + 1, t_output))
    {
        TQMemoryDeallocate(t_output);
        return false;
    }
    t_output[t_output_size] = '\0';
    r_sys_string = t_output;
    r_byte_count = uindex_t(t_output_size);
    return true;
}

// ---- Native and Unicode forms ----

// Shrinks a direct string's buffer to its length + 1 units.
static bool ShrinkBufferToFit(TQStringRecord *record)
{
    size_t t_unit_size = TQStringRecordIsNative(record) ? sizeof(char_t) : sizeof(unichar_t);
    // The new address goes to a separate variable, so a failed reallocation leaves the record
    // pointing at the buffer it had.
    void *t_buffer;
    if (!TQMemoryReallocate(record->native_chars, (size_t(record->length) + 1) * t_unit_size, t_buffer))
        return false;
    // The pointer is read and stored through native_chars for either storage, which relies on
    // native_chars and chars being the same slot of the record.
    record->native_chars = static_cast<char_t *>(t_buffer);
    return true;
}

// Native text of one character per grapheme cluster of the NFC form: a cluster
// that is one unit with a native form is that character, any other "?".
static bool NativizeByClusters(const unichar_t *chars, uindex_t count, char_t *&r_native, uindex_t &r_count)
{
    unichar_t *t_nfc;
    uindex_t t_nfc_count;
    // Composing first lets "e" followed by U+0301 become the one unit U+00E9, which has a native
    // form.
    if (!TQUnicodeNormalizeToNFC(chars, count, t_nfc, t_nfc_count))
        return false;

    char_t *t_native;
    // Each cluster takes at least one unit, so the number of NFC units bounds the number of
    // characters.
    if (!TQMemoryAllocate(size_t(t_nfc_count) + 1, t_native))
    {
        TQMemoryDeallocate(t_nfc);
        return false;
    }

    uindex_t t_out = 0;
    for (uindex_t i = 0; i < t_nfc_count;)
    {
        uindex_t t_start = i;
        uindex_t t_units;
        codepoint_t t_previous = CodepointAt(t_nfc, t_nfc_count, i, t_units);
        i += t_units;
        // Extends the cluster while no boundary falls between neighbouring code points. At a
        // boundary i has not yet moved, so the next cluster starts exactly there.
        while (i < t_nfc_count)
        {
            codepoint_t t_next = CodepointAt(t_nfc, t_nfc_count, i, t_units);
            if (TQUnicodeIsGraphemeClusterBoundary(t_previous, t_next))
                break;
            t_previous = t_next;
            i += t_units;
        }
        char_t t_char;
        // Both the length and the unit have to fit. U+20AC is one unit without a native form, "q"
        // with U+0301 stays two units, and U+1F600 is a pair: each gives a single "?".
        if (i - t_start == 1 && TQStringUnitToNative(t_nfc[t_start], t_char))
            t_native[t_out++] = t_char;
        else
            t_native[t_out++] = '?';
    }
    t_native[t_out] = 0;
    TQMemoryDeallocate(t_nfc);

    r_native = t_native;
    r_count = t_out;
    return true;
}

bool TQStringNativize(TQStringRef string)
{
    // Has to come first, as the code below reads and replaces the buffer of the record itself.
    if (!TQStringResolveIndirect(string))
        return false;

    TQStringRecord *t_record = TQStringRecordOf(string);
    if (TQStringRecordIsNative(t_record))
        return true;

    uindex_t t_length = t_record->length;
    char_t *t_native;
    if (!TQMemoryAllocate(size_t(t_length) + 1, t_native))
        return false;
    t_native[t_length] = 0;
    // The direct conversion is tried first because it needs no normalising and keeps the length.
    // Its result is used only when every unit had a native form.
    if (!TQUnicodeConvertUTF16ToNative(t_record->chars, t_length, t_native, '?'))
    {
        // Some unit has no native form: characters that compose to one do.
        TQMemoryDeallocate(t_native);
        // The length goes in by value and comes back as the number of clusters, which may be
        // smaller. The record has not been changed yet, so a failure leaves the string with its
        // old text.
        if (!NativizeByClusters(t_record->chars, t_length, t_native, t_length))
            return false;
    }

    // The old buffer is freed only now that its replacement is complete. From here on pointers
    // obtained earlier into the string's units are no longer valid.
    TQMemoryDeallocate(t_record->chars);
    t_record->native_chars = t_native;
    t_record->length = t_length;
    // The new buffer has no spare room.
    t_record->capacity = 0;
    // Whether the string is mutable or indirect does not depend on its storage, so those two flags
    // stay; the other low flags are replaced by the native set.
    uint32_t t_kept = TQStringGetLowFlags(t_record) & (kTQStringFlagIndirect | kTQStringFlagMutable);
    TQStringSetLowFlags(t_record, t_kept | kTQStringNativeFlags);
    return true;
}

const char_t *TQStringGetNativeCharPtrAndLength(TQStringRef string, uindex_t &r_length)
{
    // Converts the string itself, with "?" for what has no native form, rather than a copy. The
    // length is read afterwards because clusters may have shortened it.
    if (!TQStringNativize(string))
        return nullptr;
    TQStringRecord *t_record = TQStringRecordOf(string);
    r_length = t_record->length;
    return t_record->native_chars;
}

const char *TQStringGetCString(TQStringRef string)
{
    // The pointer is into the string's own buffer, so the caller must not free it, and it lasts
    // only as long as that buffer does.
    if (string == nullptr || !TQStringNativize(string))
        return nullptr;
    return reinterpret_cast<const char *>(TQStringRecordOf(string)->native_chars);
}

// A mutable string, direct after its conversion, frozen in place.
static bool FreezeConverted(TQStringRef string, TQStringRef &r_copy)
{
    TQStringRecord *t_record = TQStringRecordOf(string);
    // Consumes the reference to string either way: released here on failure, handed back as r_copy
    // on success. Shrinking comes before the mutable flag is cleared, so only a finished string is
    // given out as immutable.
    if (!ShrinkBufferToFit(t_record))
    {
        TQValueRelease(string);
        return false;
    }
    t_record->capacity = 0;
    TQStringSetLowFlags(t_record, TQStringGetLowFlags(t_record) & ~kTQStringFlagMutable);
    r_copy = string;
    return true;
}

// An immutable copy in native storage (to_native) or UTF-16 storage, converted
// by convert when the string has the other.
static bool CopyInStorage(TQStringRef string, bool to_native, bool (*convert)(TQStringRef), TQStringRef &r_copy)
{
    // Text already in the wanted storage needs no conversion, and an ordinary copy does.
    if (TQStringIsNative(string) == to_native)
        return TQStringCopy(string, r_copy);

    TQStringRef t_mutable;
    // The convert functions change a string in place, so they work on a mutable copy and the
    // original keeps its storage.
    if (!TQStringMutableCopy(string, t_mutable))
        return false;
    if (!convert(t_mutable))
    {
        TQValueRelease(t_mutable);
        return false;
    }
    // No release follows, as FreezeConverted takes over the reference whether it succeeds or
    // fails.
    return FreezeConverted(t_mutable, r_copy);
}

bool TQStringNativeCopy(TQStringRef string, TQStringRef &r_copy)
{
    // Lossy where the text has characters without a native form, since TQStringNativize puts "?"
    // in their place.
    return CopyInStorage(string, true, TQStringNativize, r_copy);
}

bool TQStringUnicodeCopy(TQStringRef string, TQStringRef &r_copy)
{
    return CopyInStorage(string, false, TQStringConvertStorageToUnicode, r_copy);
}

// The shape shared by the four Unicode normalisers, which lets one function wrap them all. The
// result comes in a block that the caller must free or hand on.
typedef bool (*NormalizeFunction)(const unichar_t *chars, uindex_t count, unichar_t *&r_chars, uindex_t &r_count);

static bool NormalizedCopy(NormalizeFunction normalize, const unichar_t *chars, uindex_t count, TQStringRef &r_copy)
{
    unichar_t *t_chars;
    uindex_t t_count = 0;
    if (!normalize(chars, count, t_chars, t_count))
        return false;
    // The new string takes the normalised units over on success; after a failure they are still
    // owned here.
    if (!TQStringCreateWithCharsAndRelease(t_chars, t_count, r_copy))
    {
        TQMemoryDeallocate(t_chars);
        return false;
    }
    return true;
}

// Native text is its own NFC: ISO-8859-1 has no decomposed forms.
static bool NormalizedCopyNFCOf(TQStringRef string, TQStringRef &r_copy)
{
    if (TQStringIsNative(string))
        return TQStringCopy(string, r_copy);
    // Native text has already returned, so the record is sure to hold UTF-16 units.
    TQStringRecord *t_record = TQStringRecordDirect(string);
    return NormalizedCopy(TQUnicodeNormalizeToNFC, t_record->chars, t_record->length, r_copy);
}

// Whether native text may have a character with a compatibility
// decomposition (such as U+00BD, U+00AA or U+00B5): all of them lie above
// U+009F.
static bool NativeMayHaveCompatibilityForms(TQStringRef string)
{
    // Only for native strings: native_chars is read without a check of the storage.
    TQStringRecord *t_record = TQStringRecordDirect(string);
    for (uindex_t i = 0; i < t_record->length; i++)
        if (t_record->native_chars[i] >= 0xA0)
            return true;
    return false;
}

static bool NormalizedCopyDecomposed(NormalizeFunction normalize, TQStringRef string, TQStringRef &r_copy)
{
    // Native text gets no shortcut here, as it can decompose: U+00E9 becomes "e" and U+0301. It is
    // therefore read as UTF-16 units like any other.
    const unichar_t *t_chars = TQStringGetCharPtr(string);
    if (t_chars == nullptr)
        return false;
    return NormalizedCopy(normalize, t_chars, TQStringGetLength(string), r_copy);
}

bool TQStringNormalizedCopyNFC(TQStringRef string, TQStringRef &r_copy)
{
    return NormalizedCopyNFCOf(string, r_copy);
}

// Native text has compatibility characters too (U+00BD becomes 1, U+2044,
// 2): such text is widened into a buffer of its own, leaving the string's
// storage as it is.
bool TQStringNormalizedCopyNFKC(TQStringRef string, TQStringRef &r_copy)
{
    if (!TQStringIsNative(string))
    {
        TQStringRecord *t_record = TQStringRecordDirect(string);
        return NormalizedCopy(TQUnicodeNormalizeToNFKC, t_record->chars, t_record->length, r_copy);
    }
    // Text entirely below 0xA0 is its own NFKC form, so the common case needs neither a buffer nor
    // the normaliser.
    if (!NativeMayHaveCompatibilityForms(string))
        return TQStringCopy(string, r_copy);

    TQStringRecord *t_record = TQStringRecordDirect(string);
    unichar_t *t_units;
    if (!TQMemoryAllocate(size_t(t_record->length) * sizeof(unichar_t), t_units))
        return false;
    TQUnicodeConvertNativeToUTF16(t_record->native_chars, t_record->length, t_units);
    bool t_success;
    // Text such as 0xE9 gets past the quick test but is already normalised; a plain copy then
    // spares the normaliser and a second buffer.
    if (TQUnicodeIsNormalizedNFKC(t_units, t_record->length))
        t_success = TQStringCopy(string, r_copy);
    else
        t_success = NormalizedCopy(TQUnicodeNormalizeToNFKC, t_units, t_record->length, r_copy);
    // Any new string was built from the normaliser's own output, so the widened units can go on
    // every path.
    TQMemoryDeallocate(t_units);
    return t_success;
}

bool TQStringNormalizedCopyNFD(TQStringRef string, TQStringRef &r_copy)
{
    return NormalizedCopyDecomposed(TQUnicodeNormalizeToNFD, string, r_copy);
}

bool TQStringNormalizedCopyNFKD(TQStringRef string, TQStringRef &r_copy)
{
    return NormalizedCopyDecomposed(TQUnicodeNormalizeToNFKD, string, r_copy);
}

bool TQStringNormalizeAndConvertToNative(TQStringRef string, char_t *&r_chars, uindex_t &r_char_count)
{
    TQStringRef t_nfc;
    // Composing first saves characters from being lost: "e" followed by U+0301 becomes 0xE9, where
    // converting unit by unit would give "e?".
    if (!TQStringNormalizedCopyNFC(string, t_nfc))
        return false;
    bool t_success = TQStringConvertToNative(t_nfc, r_chars, r_char_count);
    // The characters are in a buffer of their own, so the composed copy can be released whether or
    // not the conversion worked.
    TQValueRelease(t_nfc);
    return t_success;
}

bool TQStringNormalizeAndConvertToCString(TQStringRef string, char *&r_cstring)
{
    TQStringRef t_nfc;
    // As for the native form, accents are composed before the conversion to one character per
    // unit; the text then ends at its NUL, with no count given.
    if (!TQStringNormalizedCopyNFC(string, t_nfc))
        return false;
    bool t_success = TQStringConvertToCString(t_nfc, r_cstring);
    TQValueRelease(t_nfc);
    return t_success;
}
