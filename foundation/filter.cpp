/*
 * Turns data and strings into Base64, gzip and URL-encoded form and back. Output goes into one
 * heap block sized beforehand, which DataFromBlock or NativeStringFromBlock trims and hands to the
 * new value; URL decoding instead converts its bytes from UTF-8 and frees the block. Only
 * inflating may have to grow its block, since the size it starts from is read from the input.
 * Decompressing runs in a fixed order: signature, optional header fields, raw stream with its
 * length, then checksum. Nothing is kept between calls.
 */
#include "foundation/filter.h"

#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace
{

// Largest byte count a data value or string can hold.
constexpr uint64_t kMaxLength = 0xFFFFFFFFu;

// Hands a heap block of size bytes, count of them used, to a new data value
// (trimmed to count), or frees it and gives the shared empty value when
// nothing was written.
bool DataFromBlock(uint8_t *block, size_t size, size_t count, TQDataRef &r_data)
{
    if (count == 0)
    {
        TQMemoryDeallocate(block);
        r_data = TQValueRetain(kTQEmptyData);
        return true;
    }
    if (count < size && !TQMemoryReallocate(block, count, block))
    {
        // A failed shrink is taken to leave block as it was, so the old block is what gets freed.
        TQMemoryDeallocate(block);
        return false;
    }
    // The new value takes over the block on success only. On failure it is freed below, so the
    // caller never frees it after calling this function.
    if (!TQDataCreateWithBytesAndRelease(block, uindex_t(count), r_data))
    {
        TQMemoryDeallocate(block);
        return false;
    }
    return true;
}

// The same for count native characters in a block of size bytes (at least
// count + 1).
bool NativeStringFromBlock(char_t *block, size_t size, size_t count, TQStringRef &r_string)
{
    // One more than count stays allocated, which keeps the place for the terminating zero.
    if (count + 1 < size && !TQMemoryReallocate(block, count + 1, block))
    {
        TQMemoryDeallocate(block);
        return false;
    }
    if (!TQStringCreateWithNativeCharBufferAndRelease(block, uindex_t(count), uindex_t(count + 1), r_string))
    {
        TQMemoryDeallocate(block);
        return false;
    }
    return true;
}

// The string's native characters through a native copy that the caller
// releases; an empty string may give a null pointer.
bool NativeCharsOf(TQStringRef string, TQStringRef &r_native, const char_t *&r_chars, uindex_t &r_length)
{
    if (!TQStringNativeCopy(string, r_native))
        return false;
    r_length = TQStringGetLength(r_native);
    r_chars = nullptr;
    if (r_length == 0)
        return true;
    r_chars = TQStringGetNativeCharPtrAndLength(r_native, r_length);
    if (r_chars == nullptr)
    {
        // Released here so that after a false the caller has nothing to clean up; after a true it
        // must release r_native even when the string is empty.
        TQValueRelease(r_native);
        return false;
    }
    return true;
}

// Writes the lowest byte first by shifting, so the result depends on neither the host's byte order
// nor alignment: 0x01020304 becomes 04 03 02 01.
void PutUInt32LE(uint8_t *bytes, uint32_t value)
{
    bytes[0] = uint8_t(value);
    bytes[1] = uint8_t(value >> 8);
    bytes[2] = uint8_t(value >> 16);
    bytes[3] = uint8_t(value >> 24);
}

uint32_t GetUInt32LE(const uint8_t *bytes)
{
    // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// Base64

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Must be a multiple of 4, as the encoder adds whole groups. 72 characters are 18 groups or 54
// input bytes, and that 54 appears again in the encoder's size formula.
constexpr uindex_t kBase64LineLength = 72;
// Lies outside the values 0 to 63 that a character can stand for.
constexpr uint8_t kBase64Invalid = 0xFF;

constexpr std::array<uint8_t, 256> MakeBase64DecodeTable()
{
    std::array<uint8_t, 256> t_table{};
    // The whole table is marked first, because the zero it starts with is the value of "A".
    for (auto &t_entry : t_table)
        t_entry = kBase64Invalid;
    for (uint8_t i = 0; i < 64; i++)
        t_table[uint8_t(kBase64Alphabet[i])] = i;
    return t_table;
}
constexpr std::array<uint8_t, 256> kBase64DecodeTable = MakeBase64DecodeTable();

// URL encoding: bytes that stand for themselves.
constexpr std::array<bool, 256> MakeUrlPlainTable()
{
    std::array<bool, 256> t_table{};
    for (int c = '0'; c <= '9'; c++)
        t_table[c] = true;
    for (int c = 'A'; c <= 'Z'; c++)
        t_table[c] = true;
    for (int c = 'a'; c <= 'z'; c++)
        t_table[c] = true;
    // A space is not in the table because the encoder writes it as "+". Every byte from 0x80 up
    // stays false, so each byte of a multi-byte UTF-8 character is escaped.
    t_table['*'] = t_table['-'] = t_table['.'] = t_table['_'] = true;
    return t_table;
}
constexpr std::array<bool, 256> kUrlPlainTable = MakeUrlPlainTable();

constexpr char kUpperHexDigits[] = "0123456789ABCDEF";

// A hexadecimal digit's value; anything else counts as 0.
uint8_t HexValue(char_t c)
{
    if (c >= '0' && c <= '9')
        return uint8_t(c - '0');
    if (c >= 'A' && c <= 'F')
        return uint8_t(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return uint8_t(c - 'a' + 10);
    return 0;
}

// Gzip

constexpr uint8_t kGzipMagic1 = 0x1F;
constexpr uint8_t kGzipMagic2 = 0x8B;
constexpr uint8_t kGzipDeflate = 0x08;
constexpr uint8_t kGzipOSUnix = 0x03;
// The order of the flag bits is not the order of the fields: extra, name and comment come first in
// the header and the header CRC last, as ParseGzipHeader reads them.
constexpr uint8_t kGzipFlagHeaderCRC = 0x02;
constexpr uint8_t kGzipFlagExtra = 0x04;
constexpr uint8_t kGzipFlagName = 0x08;
constexpr uint8_t kGzipFlagComment = 0x10;
// The fixed part only; the optional fields follow it.
constexpr uindex_t kGzipHeaderSize = 10;
// The CRC-32 of the uncompressed bytes and then their length modulo 2^32, both little-endian.
constexpr uindex_t kGzipTrailerSize = 8;

// The trailer's length only sizes the first output block, and a stream can
// expand its input at most about 1032 times, so a lying trailer cannot make
// us reserve much more than the stream gives.
constexpr uint64_t kInflateFirstBlockCap = 16u << 20;
constexpr uint64_t kDeflateMaxRatio = 1032;

// Skips a zero-terminated header field; false when it runs off the end.
bool SkipZeroTerminated(const uint8_t *bytes, uindex_t length, uindex_t &x_offset)
{
    const void *t_zero = x_offset < length ? memchr(bytes + x_offset, 0, length - x_offset) : nullptr;
    if (t_zero == nullptr)
        return false;
    // One past the zero, so at most length. That keeps the "length - t_offset" tests in
    // ParseGzipHeader from wrapping below zero.
    x_offset = uindex_t(static_cast<const uint8_t *>(t_zero) - bytes) + 1;
    return true;
}

// The offset of the deflate stream behind a member's header, checking the
// header's own CRC when it has one.
bool ParseGzipHeader(const uint8_t *bytes, uindex_t length, uindex_t &r_offset)
{
    // Needs at least the 10 fixed header bytes, which TQFiltersIsCompressed has checked for its
    // caller.
    uint8_t t_flags = bytes[3];
    uindex_t t_offset = kGzipHeaderSize;
    if ((t_flags & kGzipFlagExtra) != 0)
    {
        if (length - t_offset < 2)
            return false;
        // The extra field's size is little-endian: bytes 05 01 mean 261 bytes to skip.
        uindex_t t_extra = uindex_t(bytes[t_offset]) | uindex_t(bytes[t_offset + 1]) << 8;
        t_offset += 2;
        if (length - t_offset < t_extra)
            return false;
        t_offset += t_extra;
    }
    if ((t_flags & kGzipFlagName) != 0 && !SkipZeroTerminated(bytes, length, t_offset))
        return false;
    if ((t_flags & kGzipFlagComment) != 0 && !SkipZeroTerminated(bytes, length, t_offset))
        return false;
    if ((t_flags & kGzipFlagHeaderCRC) != 0)
    {
        if (length - t_offset < 2)
            return false;
        // Covers every header byte before the CRC itself and keeps the low 16 bits, so it has to
        // be checked after the other optional fields are passed.
        uint32_t t_crc = crc32(0, bytes, t_offset) & 0xFFFF;
        if (t_crc != (uint32_t(bytes[t_offset]) | uint32_t(bytes[t_offset + 1]) << 8))
            return false;
        t_offset += 2;
    }
    r_offset = t_offset;
    return true;
}

// Inflates a raw deflate stream that must end exactly at the end of the input
// and give exactly expected_size bytes. False with the out-of-memory error
// pending when memory ran out, with nothing pending when the stream is bad.
bool InflateWhole(const uint8_t *input, uindex_t input_length, uint32_t expected_size, uint8_t *&r_output, size_t &r_output_size,
                  size_t &r_capacity)
{
    // One byte of room beyond the expected size shows a stream that runs longer.
    uint64_t t_limit = uint64_t(expected_size) + 1;
    if (t_limit > kMaxLength)
        t_limit = kMaxLength;
    // Matters only where size_t is narrower than 64 bits.
    if (t_limit > SIZE_MAX)
        t_limit = SIZE_MAX;

    // The first block is the smallest of three bounds. For 1,000,000 input bytes and an expected
    // 100,000,000, the limit is 100,000,001 but the block starts at 16,777,216; for 10 input bytes
    // it is at most 10,321. The added 1 keeps it from being zero.
    uint64_t t_capacity = t_limit;
    if (t_capacity > kInflateFirstBlockCap)
        t_capacity = kInflateFirstBlockCap;
    if (t_capacity > uint64_t(input_length) * kDeflateMaxRatio + 1)
        t_capacity = uint64_t(input_length) * kDeflateMaxRatio + 1;

    uint8_t *t_output;
    if (!TQMemoryAllocate(size_t(t_capacity), t_output))
        return false;

    z_stream t_stream;
    memset(&t_stream, 0, sizeof(t_stream));
    // Negative window bits select a raw deflate stream without a zlib header or checksum; the gzip
    // parts around it are handled by TQFiltersDecompress.
    int t_result = inflateInit2(&t_stream, -MAX_WBITS);
    if (t_result != Z_OK)
    {
        TQMemoryDeallocate(t_output);
        return t_result == Z_MEM_ERROR ? TQErrorThrowOutOfMemory() : false;
    }
    t_stream.next_in = const_cast<Bytef *>(input);
    t_stream.avail_in = input_length;
    t_stream.next_out = t_output;
    t_stream.avail_out = uInt(t_capacity);

    bool t_success = true;
    bool t_out_of_memory = false;
    for (;;)
    {
        t_result = inflate(&t_stream, Z_NO_FLUSH);
        if (t_result == Z_STREAM_END)
            break;
        if (t_result == Z_MEM_ERROR)
            t_out_of_memory = true;
        // With room left, a stalled stream has run out of input: it is truncated.
        if ((t_result != Z_OK && t_result != Z_BUF_ERROR) || t_stream.avail_out != 0 || t_capacity == t_limit)
        {
            t_success = false;
            break;
        }
        // Doubles up to the limit: in the example above 33,554,432, then 67,108,864, then
        // 100,000,001. Being full at the limit means the stream is longer than the trailer says,
        // which the test above has already refused.
        uint64_t t_new_capacity = t_capacity * 2 < t_limit ? t_capacity * 2 : t_limit;
        uint8_t *t_grown;
        // The new pointer goes into a variable of its own, so t_output still names the old block
        // if growing fails and can be freed below.
        if (!TQMemoryReallocate(t_output, size_t(t_new_capacity), t_grown))
        {
            t_success = false;
            t_out_of_memory = true;
            break;
        }
        size_t t_used = size_t(t_capacity);
        t_output = t_grown;
        // The block may have moved, so the output pointer is set anew. The old part is completely
        // full at this point, which is why only the added bytes count as room.
        t_stream.next_out = t_output + t_used;
        t_stream.avail_out = uInt(t_new_capacity - t_capacity);
        t_capacity = t_new_capacity;
    }

    size_t t_produced = size_t(t_capacity) - t_stream.avail_out;
    if (t_success)
        t_success = t_stream.avail_in == 0 && t_produced == expected_size;
    // Runs for every outcome after a successful inflateInit2, as zlib's own memory is freed only
    // here.
    if (inflateEnd(&t_stream) != Z_OK)
        t_success = false;
    if (!t_success)
    {
        TQMemoryDeallocate(t_output);
        // A failed reallocation may have left an error pending already; it is kept, and one is
        // thrown only when zlib itself ran out of memory.
        if (t_out_of_memory && !TQErrorIsPending())
            TQErrorThrowOutOfMemory();
        return false;
    }
    r_output = t_output;
    r_output_size = t_produced;
    r_capacity = size_t(t_capacity);
    return true;
}

}  // namespace

bool TQFiltersBase64Encode(TQDataRef data, TQStringRef &r_string)
{
    uindex_t t_length = TQDataGetLength(data);
    const uint8_t *t_bytes = TQDataGetBytePtr(data);
    if (t_length == 0)
    {
        r_string = TQValueRetain(kTQEmptyString);
        return true;
    }

    // Room for every group, its line feeds and the terminating zero.
    uint64_t t_size = uint64_t(t_length) * 4 / 3 + t_length / 54 + 5;
    // The bound can be met exactly: 52 bytes give 69 + 0 + 5 = 74, and they need 18 groups of 4
    // characters, a line feed and the zero, also 74.
    if (t_size > kMaxLength || t_size > SIZE_MAX)
        return TQErrorThrowOutOfMemory();
    char_t *t_text;
    if (!TQMemoryAllocate(size_t(t_size), t_text))
        return false;

    char_t *t_out = t_text;
    uindex_t t_line = 0;
    for (uindex_t i = 0; i < t_length; i += 3)
    {
        uindex_t t_left = t_length - i;
        // Three bytes form 24 bits, taken out as four 6-bit indexes. Bytes missing from the last
        // group count as zero bits and their characters become "=": the single byte 0x41 gives
        // "QQ==".
        uint32_t t_group = uint32_t(t_bytes[i]) << 16;
        if (t_left > 1)
            t_group |= uint32_t(t_bytes[i + 1]) << 8;
        if (t_left > 2)
            t_group |= t_bytes[i + 2];
        t_out[0] = char_t(kBase64Alphabet[(t_group >> 18) & 0x3F]);
        t_out[1] = char_t(kBase64Alphabet[(t_group >> 12) & 0x3F]);
        t_out[2] = t_left > 1 ? char_t(kBase64Alphabet[(t_group >> 6) & 0x3F]) : char_t('=');
        t_out[3] = t_left > 2 ? char_t(kBase64Alphabet[t_group & 0x3F]) : char_t('=');
        t_out += 4;
        t_line += 4;
        // Tested after each group, so a full last line gets its line feed too: 54 bytes give 73
        // characters.
        if (t_line >= kBase64LineLength)
        {
            *t_out++ = '\n';
            t_line = 0;
        }
    }
    return NativeStringFromBlock(t_text, size_t(t_size), size_t(t_out - t_text), r_string);
}

// Decodes leniently: characters outside the alphabet, line feeds among them, are skipped, and a
// short group gives the bytes it fully holds. Bad text therefore gives less data rather than a
// failure.
bool TQFiltersBase64Decode(TQStringRef string, TQDataRef &r_data)
{
    TQStringRef t_native;
    const char_t *t_chars;
    uindex_t t_length;
    if (!NativeCharsOf(string, t_native, t_chars, t_length))
        return false;

    uint8_t *t_bytes = nullptr;
    // One byte per character is more than enough, as four characters give three bytes and a
    // shorter group gives fewer bytes than it has characters.
    if (t_length != 0 && !TQMemoryAllocate(t_length, t_bytes))
    {
        TQValueRelease(t_native);
        return false;
    }

    size_t t_count = 0;
    uindex_t i = 0;
    // After a group closed by "=", further "=" are the rest of its padding, so
    // that "QQ==" followed by more groups goes on decoding them.
    bool t_in_padding = false;
    for (;;)
    {
        uint32_t t_group = 0;
        unsigned t_taken = 0;
        bool t_ended = false;
        bool t_padded = false;
        while (t_taken < 4)
        {
            if (i == t_length)
            {
                t_ended = true;
                break;
            }
            char_t t_char = t_chars[i++];
            // Only before the first character of a group is "=" still padding of the previous one;
            // later it closes the current group.
            if (t_char == '=' && t_in_padding && t_taken == 0)
                continue;
            // A zero character closes a group just as "=" does, but does not start a run of
            // padding.
            if (t_char == '=' || t_char == 0)
            {
                t_padded = t_char == '=';
                break;
            }
            uint8_t t_value = kBase64DecodeTable[t_char];
            if (t_value == kBase64Invalid)
                continue;
            t_in_padding = false;
            t_group = t_group << 6 | t_value;
            t_taken++;
        }

        if (t_taken == 4)
        {
            t_bytes[t_count++] = uint8_t(t_group >> 16);
            t_bytes[t_count++] = uint8_t(t_group >> 8);
            t_bytes[t_count++] = uint8_t(t_group);
            continue;
        }
        // Three characters hold 18 bits, of which the top 16 make two bytes: "QUI=" gives 0x41
        // 0x42. Two characters hold 12 bits and make one byte: "QQ==" gives 0x41. A single
        // character holds only 6 and is dropped.
        if (t_taken == 3)
        {
            t_bytes[t_count++] = uint8_t(t_group >> 10);
            t_bytes[t_count++] = uint8_t(t_group >> 2);
        }
        else if (t_taken == 2)
            t_bytes[t_count++] = uint8_t(t_group >> 4);
        // An empty group ends the decoding, whether from the end of the text, a zero or a "=" that
        // does not belong to padding. A short group ends it only at the end of the text.
        if (t_taken == 0 || t_ended)
            break;
        t_in_padding = t_padded;
    }
    TQValueRelease(t_native);
    return DataFromBlock(t_bytes, t_length, t_count, r_data);
}

// Builds one gzip member: fixed header, raw deflate stream and trailer.
bool TQFiltersCompress(TQDataRef data, TQDataRef &r_data)
{
    uindex_t t_length = TQDataGetLength(data);
    const uint8_t *t_bytes = TQDataGetBytePtr(data);

    // Leaves room for data that does not shrink. For 1000 bytes it is 1000 + 30 + 1 = 1031, of
    // which 18 go to header and trailer and 1013 to the stream.
    uint64_t t_size = uint64_t(t_length) + 30 + (uint64_t(t_length) + 30) / 999;
    if (t_size > kMaxLength || t_size > SIZE_MAX)
        return TQErrorThrowOutOfMemory();
    uint8_t *t_member;
    if (!TQMemoryAllocate(size_t(t_size), t_member))
        return false;

    // No flags are set, so the stream starts right after these bytes. The time field is zero, so
    // the output does not depend on when it was made.
    const uint8_t t_header[kGzipHeaderSize] = {kGzipMagic1, kGzipMagic2, kGzipDeflate, 0, 0, 0, 0, 0, 0, kGzipOSUnix};
    memcpy(t_member, t_header, kGzipHeaderSize);

    z_stream t_stream;
    memset(&t_stream, 0, sizeof(t_stream));
    int t_result = deflateInit2(&t_stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    if (t_result != Z_OK)
    {
        TQMemoryDeallocate(t_member);
        return t_result == Z_MEM_ERROR ? TQErrorThrowOutOfMemory() : false;
    }
    t_stream.next_in = const_cast<Bytef *>(t_bytes);
    t_stream.avail_in = t_length;
    t_stream.next_out = t_member + kGzipHeaderSize;
    t_stream.avail_out = uInt(t_size - kGzipHeaderSize - kGzipTrailerSize);
    t_result = deflate(&t_stream, Z_FINISH);
    size_t t_compressed = size_t(t_size - kGzipHeaderSize - kGzipTrailerSize) - t_stream.avail_out;
    // The whole input goes through one deflate call, so anything but Z_STREAM_END means the stream
    // is incomplete. deflateEnd stands first in the test so that it always runs.
    if (deflateEnd(&t_stream) != Z_OK || t_result != Z_STREAM_END)
    {
        TQMemoryDeallocate(t_member);
        return t_result == Z_MEM_ERROR ? TQErrorThrowOutOfMemory() : false;
    }

    // The trailer follows the bytes actually written, not the end of the block; DataFromBlock cuts
    // off the rest.
    uint8_t *t_trailer = t_member + kGzipHeaderSize + t_compressed;
    PutUInt32LE(t_trailer, uint32_t(crc32(0, t_bytes, t_length)));
    PutUInt32LE(t_trailer + 4, t_length);
    return DataFromBlock(t_member, size_t(t_size), kGzipHeaderSize + t_compressed + kGzipTrailerSize, r_data);
}

// Looks at the fixed header only, so true does not promise that decompressing works. The length is
// tested before any byte is read, and flags of 32 or more are refused because gzip reserves those
// bits.
bool TQFiltersIsCompressed(TQDataRef data)
{
    const uint8_t *t_bytes = TQDataGetBytePtr(data);
    return TQDataGetLength(data) > 9 && t_bytes[0] == kGzipMagic1 && t_bytes[1] == kGzipMagic2 &&
           t_bytes[2] == kGzipDeflate && t_bytes[3] < 32;
}

// Data that is not gzip or is damaged gives false with no error pending, while lack of memory
// leaves one pending; TQErrorIsPending tells the caller which it was.
bool TQFiltersDecompress(TQDataRef data, TQDataRef &r_data)
{
    if (!TQFiltersIsCompressed(data))
        return false;
    const uint8_t *t_bytes = TQDataGetBytePtr(data);
    uindex_t t_length = TQDataGetLength(data);

    uindex_t t_offset;
    // The second test also keeps the stream length computed below from wrapping when the optional
    // fields reach into the trailer.
    if (!ParseGzipHeader(t_bytes, t_length, t_offset) || t_length - t_offset < kGzipTrailerSize)
        return false;

    const uint8_t *t_trailer = t_bytes + t_length - kGzipTrailerSize;
    uint8_t *t_output = nullptr;
    size_t t_output_size = 0, t_capacity = 0;
    if (!InflateWhole(t_bytes + t_offset, t_length - kGzipTrailerSize - t_offset, GetUInt32LE(t_trailer + 4), t_output,
                      t_output_size, t_capacity))
        return false;
    // The length already matched in InflateWhole; the checksum finds content that differs at the
    // same length.
    if (uint32_t(crc32(0, t_output, uInt(t_output_size))) != GetUInt32LE(t_trailer))
    {
        TQMemoryDeallocate(t_output);
        return false;
    }
    return DataFromBlock(t_output, t_capacity, t_output_size, r_data);
}

// Encodes the UTF-8 bytes in two passes, the first counting and the second writing. "a b" and a
// line feed count 1 + 1 + 1 + 6 = 9 and become "a+b%0D%0A".
bool TQFiltersUrlEncode(TQStringRef string, TQStringRef &r_string)
{
    char *t_utf8;
    uindex_t t_count;
    if (!TQStringConvertToUTF8(string, t_utf8, t_count))
        return false;
    const uint8_t *t_bytes = reinterpret_cast<const uint8_t *>(t_utf8);

    uint64_t t_size = 0;
    for (uindex_t i = 0; i < t_count; i++)
    {
        uint8_t t_byte = t_bytes[i];
        // These sizes must match what the writing loop below puts out for each byte, since that
        // loop does not check for room.
        t_size += kUrlPlainTable[t_byte] || t_byte == ' ' ? 1 : t_byte == '\n' ? 6 : 3;
    }
    // Equality is refused too, because one more byte is allocated for the terminating zero.
    if (t_size >= kMaxLength || t_size >= SIZE_MAX)
    {
        TQMemoryDeallocate(t_utf8);
        return TQErrorThrowOutOfMemory();
    }
    char_t *t_text;
    if (!TQMemoryAllocate(size_t(t_size) + 1, t_text))
    {
        TQMemoryDeallocate(t_utf8);
        return false;
    }

    char_t *t_out = t_text;
    for (uindex_t i = 0; i < t_count; i++)
    {
        uint8_t t_byte = t_bytes[i];
        if (kUrlPlainTable[t_byte])
            *t_out++ = t_byte;
        else if (t_byte == ' ')
            *t_out++ = '+';
        else if (t_byte == '\n')
        {
            // A line feed is sent as the pair CR LF; TQFiltersUrlDecode turns it back into one
            // line feed.
            memcpy(t_out, "%0D%0A", 6);
            t_out += 6;
        }
        else
        {
            t_out[0] = '%';
            t_out[1] = char_t(kUpperHexDigits[t_byte >> 4]);
            t_out[2] = char_t(kUpperHexDigits[t_byte & 0xF]);
            t_out += 3;
        }
    }
    TQMemoryDeallocate(t_utf8);
    return NativeStringFromBlock(t_text, size_t(t_size) + 1, size_t(t_size), r_string);
}

// Undoes the encoding and brings line ends to a single line feed. The bytes are collected first
// and read as UTF-8 only at the end, so that "%C3%A9" becomes one character.
bool TQFiltersUrlDecode(TQStringRef string, TQStringRef &r_string)
{
    TQStringRef t_native;
    const char_t *t_chars;
    uindex_t t_length;
    if (!NativeCharsOf(string, t_native, t_chars, t_length))
        return false;
    if (t_length == 0)
    {
        TQValueRelease(t_native);
        r_string = TQValueRetain(kTQEmptyString);
        return true;
    }

    uint8_t *t_bytes;
    // The output never outgrows the input: each step consumes at least one character and writes at
    // most one byte.
    if (!TQMemoryAllocate(t_length, t_bytes))
    {
        TQValueRelease(t_native);
        return false;
    }
    uindex_t t_count = 0;
    uindex_t i = 0;
    while (i < t_length)
    {
        char_t t_char = t_chars[i++];
        if (t_char == '+')
            t_bytes[t_count++] = ' ';
        else if (t_char == '%')
        {
            // Takes two digits whatever they are: a character that is not a digit is consumed and
            // counts as 0, and so does one missing at the end. "%4" at the end of the text gives
            // 0x40.
            uint8_t t_byte = 0;
            for (int t_digit = 0; t_digit < 2; t_digit++)
                t_byte = uint8_t(t_byte << 4 | (i < t_length ? HexValue(t_chars[i++]) : 0));
            // An escaped CR is dropped wherever it stands, so "%0D%0A" leaves only the line feed
            // and a lone "%0D" leaves nothing.
            if (t_byte != '\r')
                t_bytes[t_count++] = t_byte;
        }
        else if (t_char == '\r')
        {
            // A plain CR, unlike an escaped one, becomes a line feed itself and swallows a plain
            // line feed right behind it, so a CR LF pair does not give two lines.
            t_bytes[t_count++] = '\n';
            if (i < t_length && t_chars[i] == '\n')
                i++;
        }
        else
            t_bytes[t_count++] = t_char;
    }
    TQValueRelease(t_native);

    bool t_success = TQStringCreateWithBytes(t_bytes, t_count, kTQStringEncodingUTF8, false, r_string);
    TQMemoryDeallocate(t_bytes);
    return t_success;
}
