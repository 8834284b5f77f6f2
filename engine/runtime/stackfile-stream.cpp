/*
 * Reads and writes the pieces of a stack file on a TQFileHandle: integers, reals, colours,
 * length-prefixed text, strings and names, and whole tagged values. Higher layers are built from
 * lower ones: a value is a tag followed by integers, Unicode strings or nested values, and those
 * strings are a count followed by bytes. The functions pass stream statuses up unchanged and stop
 * at the first failure, so the handle may then stand part way through an item. Two globals shape
 * what the primitives do, so a caller has to set them before the first affected item. Lengths
 * found in the input are treated as claims, and memory grows no further than the handle's size or
 * the bytes already received support.
 */
#include "engine/runtime/stackfile-stream.h"

#include "engine/runtime/globals.h"
#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/properlist.h"
#include "foundation/string.h"
#include "foundation/text-utilities.h"

#include <algorithm>
#include <cstring>
#include <new>

// Applies to 16- and 32-bit integers in both directions, and so also to length prefixes, Unicode
// counts, element counts and colours. Reals and single bytes pass through unchanged. Changing it
// in the middle of an item would misread the item's length.
bool TQStreamByteSwap = false;
// Consulted only when reading native 8-bit text, which is then mapped through
// kTQLegacyCharsetTable. The writers ignore it, and UTF-8 and UTF-16 text is never translated.
bool TQStreamTranslateText = false;

// ---- Lengths read from the input ----

namespace
{

// The first read of a length the handle cannot vouch for; every later read
// adds at most as much again as has already arrived.
constexpr uint32_t kUnvouchedStep = 64 * 1024;

// How many bytes the handle can still deliver. Pipes and devices report no
// size (pipes no position either), and neither may bound a length then.
bool BytesLeft(TQFileHandle *handle, uint64_t &r_left)
{
    // A size of 0 means "unknown" here, which also covers a file that really is empty; its reads
    // then simply meet the end of the input.
    uint64_t t_size = TQFileHandleGetSize(handle);
    uint64_t t_position = TQFileHandleTell(handle);
    // The position test also keeps the subtraction below from wrapping round to a huge unsigned
    // number.
    if (t_size == 0 || t_position > t_size)
        return false;
    r_left = t_size - t_position;
    return true;
}

// What a length read from the input is read into: new[] arrays that callers
// own, or foundation heap blocks that values take over. Resize keeps the
// first kept bytes and leaves the old block alone when it fails.
struct ArrayBlock
{
    using Byte = char;
    // The new block is filled before the old one is deleted, so a failed allocation leaves the
    // caller's data intact. The first call passes a null block with kept 0; memcpy must be skipped
    // then, as it may not be given a null pointer even for no bytes.
    static char *Resize(char *block, uint32_t kept, uint32_t size)
    {
        char *t_block = new (std::nothrow) char[size];
        if (t_block == nullptr)
            return nullptr;
        if (kept != 0)
            memcpy(t_block, block, kept);
        delete[] block;
        return t_block;
    }
    static void Free(char *block) { delete[] block; }
};

struct HeapBlock
{
    using Byte = uint8_t;
    // The kept count is not needed because reallocation preserves the contents itself. A null
    // result means the old block still belongs to the caller, who has to free it.
    static uint8_t *Resize(uint8_t *block, uint32_t, uint32_t size)
    {
        uint8_t *t_block;
        return TQMemoryReallocate(block, size, t_block) ? t_block : nullptr;
    }
    static void Free(uint8_t *block) { TQMemoryDeallocate(block); }
};

// Reads count bytes, a count taken from the input, into a new block of that
// size. A count beyond the bytes the handle has left fails before anything is
// allocated; where the handle cannot say, the block grows only as the bytes
// arrive, so a false count ends at the end of the input, not in a huge
// allocation.
template <typename Block>
uint32_t ReadClaimed(uint32_t count, typename Block::Byte *&r_block, TQFileHandle *handle)
{
    uint64_t t_left = 0;
    bool t_vouched = BytesLeft(handle, t_left);
    // Only a handle that knows its size can refuse here. With 100 bytes left, a claimed count of
    // 101 fails without reading or allocating anything, while 100 is accepted.
    if (t_vouched && count > t_left)
        return kTQStreamStatusError;

    typename Block::Byte *t_block = nullptr;
    uint32_t t_have = 0;
    // A vouched count is allocated in one go, as is an unvouched one below 64 KiB. Otherwise
    // reading starts with 64 KiB and the loop grows the block.
    uint32_t t_size = t_vouched || count < kUnvouchedStep ? count : kUnvouchedStep;
    for (;;)
    {
        typename Block::Byte *t_grown = Block::Resize(t_block, t_have, t_size);
        if (t_grown == nullptr)
        {
            // Resize left the previous block alone, so it has to be freed here. r_block has not
            // been touched on this or the other failure path.
            Block::Free(t_block);
            return kTQStreamStatusError;
        }
        t_block = t_grown;
        // Reads only the newly added part, behind the bytes already in place. Success means that
        // the whole part arrived, which is what lets t_have become t_size below.
        uint32_t t_status = TQFileHandleReadExact(t_block + t_have, t_size - t_have, handle);
        if (t_status != kTQStreamStatusSuccess)
        {
            Block::Free(t_block);
            return t_status;
        }
        t_have = t_size;
        if (t_have == count)
            break;
        // Doubles the block but never passes count, and since the addition stops at count it
        // cannot overflow. An unvouched count of 200000 is read with block sizes of 65536, 131072
        // and 200000.
        t_size = t_have + std::min(count - t_have, t_have);
    }
    r_block = t_block;
    return kTQStreamStatusSuccess;
}

}  // namespace

// ---- Raw bytes, numbers and colours ----

namespace
{

// Reverses the bytes of a 2- or 4-byte integer, 0x1234 becoming 0x3412. A type of another size
// would fall into the 32-bit branch, so it needs a case of its own first. Going through the
// unsigned type keeps sign extension out of the swap.
template <typename T>
T Swapped(T value)
{
    if constexpr (sizeof(T) == 2)
        return T(__builtin_bswap16(uint16_t(value)));
    else
        return T(__builtin_bswap32(uint32_t(value)));
}

// Reads into a local first, so r_value keeps its old contents when the read fails. The public 16-
// and 32-bit readers all come through here, which makes this the one place where byte order is
// settled on input.
template <typename T>
uint32_t ReadSwapped(T &r_value, TQFileHandle *handle)
{
    T t_value;
    uint32_t t_status = TQFileHandleReadExact(&t_value, sizeof(T), handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    r_value = TQStreamByteSwap ? Swapped(t_value) : t_value;
    return kTQStreamStatusSuccess;
}

// Swaps a copy and writes it as one item; the counterpart of ReadSwapped, so that a number written
// and read under the same TQStreamByteSwap setting comes back unchanged.
template <typename T>
uint32_t WriteSwapped(T value, TQFileHandle *handle)
{
    T t_value = TQStreamByteSwap ? Swapped(value) : value;
    return TQFileHandleWrite(&t_value, sizeof(T), 1, handle);
}

}  // namespace

uint32_t TQFileHandleReadBlock(void *buffer, uindex_t count, TQFileHandle *handle)
{
    return TQFileHandleReadExact(buffer, count, handle);
}

uint32_t TQFileHandleWriteBlock(const void *buffer, uindex_t size, uindex_t count, TQFileHandle *handle)
{
    return TQFileHandleWrite(buffer, size, count, handle);
}

uint32_t TQFileHandleReadUInt32(uint32_t &r_value, TQFileHandle *handle) { return ReadSwapped(r_value, handle); }
uint32_t TQFileHandleReadInt32(int32_t &r_value, TQFileHandle *handle) { return ReadSwapped(r_value, handle); }
uint32_t TQFileHandleReadUInt16(uint16_t &r_value, TQFileHandle *handle) { return ReadSwapped(r_value, handle); }
uint32_t TQFileHandleReadInt16(int16_t &r_value, TQFileHandle *handle) { return ReadSwapped(r_value, handle); }
uint32_t TQFileHandleWriteUInt32(uint32_t value, TQFileHandle *handle) { return WriteSwapped(value, handle); }
uint32_t TQFileHandleWriteInt32(int32_t value, TQFileHandle *handle) { return WriteSwapped(value, handle); }
uint32_t TQFileHandleWriteUInt16(uint16_t value, TQFileHandle *handle) { return WriteSwapped(value, handle); }
uint32_t TQFileHandleWriteInt16(int16_t value, TQFileHandle *handle) { return WriteSwapped(value, handle); }

uint32_t TQFileHandleReadUInt8(uint8_t &r_value, TQFileHandle *handle)
{
    return TQFileHandleReadExact(&r_value, 1, handle);
}

uint32_t TQFileHandleReadInt8(int8_t &r_value, TQFileHandle *handle)
{
    return TQFileHandleReadExact(&r_value, 1, handle);
}

uint32_t TQFileHandleWriteUInt8(uint8_t value, TQFileHandle *handle)
{
    return TQFileHandleWrite(&value, 1, 1, handle);
}

uint32_t TQFileHandleWriteInt8(int8_t value, TQFileHandle *handle)
{
    return TQFileHandleWrite(&value, 1, 1, handle);
}

// Copies the eight bytes as they lie in memory, without consulting TQStreamByteSwap. The bytes go
// straight into r_value, so its contents should not be relied on after a failure.
uint32_t TQFileHandleReadReal64(double &r_value, TQFileHandle *handle)
{
    return TQFileHandleReadExact(&r_value, 8, handle);
}

uint32_t TQFileHandleWriteReal64(double value, TQFileHandle *handle)
{
    return TQFileHandleWrite(&value, 8, 1, handle);
}

uint32_t TQFileHandleReadReal32(float &r_value, TQFileHandle *handle)
{
    return TQFileHandleReadExact(&r_value, 4, handle);
}

uint32_t TQFileHandleWriteReal32(float value, TQFileHandle *handle)
{
    return TQFileHandleWrite(&value, 4, 1, handle);
}

// Three 16-bit components in the order red, green, blue, six bytes in all, each subject to
// TQStreamByteSwap. A failure part way leaves the components already read in r_color.
uint32_t TQFileHandleReadColor(TQColor &r_color, TQFileHandle *handle)
{
    uint32_t t_status = TQFileHandleReadUInt16(r_color.red, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleReadUInt16(r_color.green, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleReadUInt16(r_color.blue, handle);
    return t_status;
}

uint32_t TQFileHandleWriteColor(const TQColor &color, TQFileHandle *handle)
{
    uint32_t t_status = TQFileHandleWriteUInt16(color.red, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleWriteUInt16(color.green, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleWriteUInt16(color.blue, handle);
    return t_status;
}

// ---- Legacy 8-bit strings ----

namespace
{

// The prefix widths the legacy strings know. With another width, such as 0, WritePrefixed writes
// nothing and ReadPrefixed reads nothing, and both report success, so the text counts as absent on
// both sides.
bool IsWidth(uint32_t width)
{
    return width == 1 || width == 2 || width == 4;
}

// Expects a width that IsWidth has accepted, since whatever is not 1 or 2 is read as four bytes.
// The 2- and 4-byte forms follow TQStreamByteSwap.
uint32_t ReadPrefix(uint32_t width, uint32_t &r_value, TQFileHandle *handle)
{
    uint32_t t_status;
    if (width == 1)
    {
        uint8_t t_value = 0;
        t_status = TQFileHandleReadUInt8(t_value, handle);
        r_value = t_value;
    }
    else if (width == 2)
    {
        uint16_t t_value = 0;
        t_status = TQFileHandleReadUInt16(t_value, handle);
        r_value = t_value;
    }
    else
        t_status = TQFileHandleReadUInt32(r_value, handle);
    return t_status;
}

// Writes the prefix, the text and, when terminator is 1, a zero byte that the prefix counts too.
// With width 2 and a terminator, "abc" becomes the prefix 4 followed by four bytes. terminator
// must be 0 or 1, as it is both added to the length and compared with 1.
uint32_t WritePrefixed(const void *text, uindex_t length, uint32_t width, uint32_t terminator, TQFileHandle *handle)
{
    if (!IsWidth(width))
        return kTQStreamStatusSuccess;

    // Empty text is a bare zero prefix without a terminator, which the readers recognise by a null
    // buffer. The sum is made in 64 bits so that adding the terminator to the largest 32-bit
    // length cannot wrap to 0.
    uint64_t t_value = length == 0 ? 0 : uint64_t(length) + terminator;
    // Text too long for a narrow prefix is cut rather than refused. With width 1 and a terminator,
    // 300 characters give 301, which is limited to 255: 254 characters and the zero byte are
    // written. Only the 4-byte prefix can fail for length, and it does so before anything is
    // written.
    if (width == 1 && t_value > 255)
        t_value = 255;
    else if (width == 2 && t_value > 65535)
        t_value = 65535;
    else if (t_value > UINT32_MAX)
        return kTQStreamStatusError;

    uint32_t t_status;
    if (width == 1)
        t_status = TQFileHandleWriteUInt8(uint8_t(t_value), handle);
    else if (width == 2)
        t_status = TQFileHandleWriteUInt16(uint16_t(t_value), handle);
    else
        t_status = TQFileHandleWriteUInt32(uint32_t(t_value), handle);
    if (t_status != kTQStreamStatusSuccess || t_value == 0)
        return t_status;

    // Takes the length from the possibly limited prefix value and not from length, so that prefix
    // and bytes agree; otherwise a reader would lose its place in the stream.
    t_status = TQFileHandleWrite(text, 1, uindex_t(t_value - terminator), handle);
    if (t_status == kTQStreamStatusSuccess && terminator == 1)
        t_status = TQFileHandleWriteUInt8(0, handle);
    return t_status;
}

// Reads the prefix v and then v bytes into a new[] buffer (null for v = 0).
// The results are set only on success.
uint32_t ReadPrefixed(uint32_t width, char *&r_buffer, uint32_t &r_value, TQFileHandle *handle)
{
    uint32_t t_value = 0;
    if (IsWidth(width))
    {
        uint32_t t_status = ReadPrefix(width, t_value, handle);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
    }
    char *t_buffer = nullptr;
    if (t_value != 0)
    {
        uint32_t t_status = ReadClaimed<ArrayBlock>(t_value, t_buffer, handle);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
    }
    r_buffer = t_buffer;
    r_value = t_value;
    return kTQStreamStatusSuccess;
}

// Shared by the translating and the raw reader. A prefix of 0 yields a null pointer, not an empty
// string, while a prefix of 1 yields a buffer holding just the terminator. The caller owns the
// buffer and frees it with delete[].
uint32_t ReadCStringTranslated(uint32_t width, bool translate, char *&r_cstring, TQFileHandle *handle)
{
    char *t_cstring = nullptr;
    uint32_t t_value = 0;
    uint32_t t_status = ReadPrefixed(width, t_cstring, t_value, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    if (t_cstring != nullptr)
    {
        // The stored terminator may be anything; the caller's text ends here.
        t_cstring[t_value - 1] = 0;
        // The terminator is left out of the translation, because the table might map zero to
        // something else and the text would lose its end.
        if (translate && TQStreamTranslateText && t_value > 1)
            TQTextTranslateCharset(reinterpret_cast<char_t *>(t_cstring), t_value - 1);
    }
    r_cstring = t_cstring;
    return kTQStreamStatusSuccess;
}

// Takes the bytes over on success and on failure; sets the string only on
// success.
uint32_t CreateStringFromBytes(char *bytes, uindex_t count, TQStringEncoding encoding, TQStringRef &r_string)
{
    TQStringRef t_string;
    bool t_ok = TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(bytes), count, encoding, false, t_string);
    delete[] bytes;
    if (!t_ok)
        return kTQStreamStatusError;
    r_string = t_string;
    return kTQStreamStatusSuccess;
}

// Takes the string over on success and on failure; sets the name only on
// success.
uint32_t NameFromString(TQStringRef string, TQNameRef &r_name)
{
    TQNameRef t_name;
    if (!TQNameCreateAndRelease(string, t_name))
    {
        TQValueRelease(string);
        return kTQStreamStatusError;
    }
    r_name = t_name;
    return kTQStreamStatusSuccess;
}

// The string's bytes in the given encoding (TQMemoryDeallocate them).
bool EncodeString(TQStringRef string, TQStringEncoding encoding, uint8_t *&r_bytes, uindex_t &r_count)
{
    return TQStringConvertToBytes(string, encoding, false, r_bytes, r_count);
}

}  // namespace

uint32_t TQFileHandleWriteCString(const char *cstring, uint32_t width, TQFileHandle *handle)
{
    // A null pointer is written like empty text, as a zero prefix. Other text ends at its first
    // zero byte, so characters that may include zeros need TQFileHandleWriteCharSpan instead.
    uindex_t t_length = cstring != nullptr ? uindex_t(strlen(cstring)) : 0;
    return WritePrefixed(cstring, t_length, width, 1, handle);
}

uint32_t TQFileHandleWriteCharSpan(TQCharSpan span, uint32_t width, uint32_t terminator, TQFileHandle *handle)
{
    // A non-zero terminator argument is brought down to 1, since WritePrefixed adds the number to
    // the length as well as testing it.
    return WritePrefixed(span.chars, span.length, width, terminator != 0 ? 1 : 0, handle);
}

uint32_t TQFileHandleReadCString(uint32_t width, char *&r_cstring, TQFileHandle *handle)
{
    return ReadCStringTranslated(width, true, r_cstring, handle);
}

uint32_t TQFileHandleReadCStringRaw(uint32_t width, char *&r_cstring, TQFileHandle *handle)
{
    return ReadCStringTranslated(width, false, r_cstring, handle);
}

// Returns the bytes with an explicit length, so that zeros inside the text survive. Unlike
// TQFileHandleReadCString it does not write a terminator, so the buffer must not be taken for a C
// string.
uint32_t TQFileHandleReadCStringBytes(uint32_t width, bool terminator, bool translate, char *&r_buffer, uindex_t &r_length, TQFileHandle *handle)
{
    char *t_buffer = nullptr;
    uint32_t t_value = 0;
    uint32_t t_status = ReadPrefixed(width, t_buffer, t_value, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    // The null test comes first because a prefix of 0 has no terminator to take off, and 0 - 1
    // would wrap to the largest length. A prefix of 5 gives 4 characters with a terminator and 5
    // without.
    uindex_t t_length = t_buffer == nullptr ? 0 : terminator ? t_value - 1 : t_value;
    if (translate && TQStreamTranslateText && t_length > 0)
        TQTextTranslateCharset(reinterpret_cast<char_t *>(t_buffer), t_length);
    r_buffer = t_buffer;
    r_length = t_length;
    return kTQStreamStatusSuccess;
}

// Reads the text and drops it instead of seeking, so it also works on a handle that cannot seek,
// and text cut short by the end of the input is noticed here and not at the next item.
uint32_t TQFileHandleSkipCString(uint32_t width, TQFileHandle *handle)
{
    char *t_buffer = nullptr;
    uint32_t t_status = TQFileHandleReadCStringRaw(width, t_buffer, handle);
    delete[] t_buffer;
    return t_status;
}

// The prefix counts bytes, not characters, and even wide text ends in a single zero byte. "ab" in
// the wide form is four bytes of UTF-16BE, so its prefix is 5. The bytes come from the foundation
// heap and are given back on success and failure alike.
uint32_t TQFileHandleWriteStringLegacy(TQStringRef string, bool wide, uint32_t width, TQFileHandle *handle)
{
    uint8_t *t_bytes = nullptr;
    uindex_t t_count = 0;
    if (!EncodeString(string, wide ? kTQStringEncodingUTF16BE : kTQStringEncodingNative, t_bytes, t_count))
        return kTQStreamStatusError;
    uint32_t t_status = WritePrefixed(t_bytes, t_count, width, 1, handle);
    TQMemoryDeallocate(t_bytes);
    return t_status;
}

uint32_t TQFileHandleReadStringLegacy(bool wide, uint32_t width, TQStringRef &r_string, TQFileHandle *handle)
{
    char *t_buffer = nullptr;
    uint32_t t_value = 0;
    uint32_t t_status = ReadPrefixed(width, t_buffer, t_value, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    // An absent text becomes the shared empty string, retained so that the caller owns a reference
    // on this path just as on the one below.
    if (t_buffer == nullptr)
    {
        r_string = static_cast<TQStringRef>(TQValueRetain(kTQEmptyString));
        return kTQStreamStatusSuccess;
    }
    // Only native text goes through the charset table; it works byte by byte and would corrupt
    // UTF-16 units. The last byte is the terminator and is left out of both the translation and
    // the string.
    if (!wide && TQStreamTranslateText && t_value > 1)
        TQTextTranslateCharset(reinterpret_cast<char_t *>(t_buffer), t_value - 1);
    return CreateStringFromBytes(t_buffer, t_value - 1, wide ? kTQStringEncodingUTF16BE : kTQStringEncodingNative, r_string);
}

uint32_t TQFileHandleWriteNameLegacy(TQNameRef name, bool wide, uint32_t width, TQFileHandle *handle)
{
    return TQFileHandleWriteStringLegacy(TQNameGetString(name), wide, width, handle);
}

// The name is built from the finished string, and NameFromString takes over the reference to it,
// so there is nothing to release here.
uint32_t TQFileHandleReadNameLegacy(bool wide, uint32_t width, TQNameRef &r_name, TQFileHandle *handle)
{
    TQStringRef t_string;
    uint32_t t_status = TQFileHandleReadStringLegacy(wide, width, t_string, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    return NameFromString(t_string, r_name);
}

uint32_t TQFileHandleWriteUTF8CString(TQStringRef string, uint32_t width, TQFileHandle *handle)
{
    char *t_utf8 = nullptr;
    uindex_t t_count = 0;
    if (!TQStringConvertToUTF8(string, t_utf8, t_count))
        return kTQStreamStatusError;
    uint32_t t_status = WritePrefixed(t_utf8, t_count, width, 1, handle);
    TQMemoryDeallocate(t_utf8);
    return t_status;
}

uint32_t TQFileHandleReadUTF8CString(uint32_t width, TQStringRef &r_string, TQFileHandle *handle)
{
    char *t_buffer = nullptr;
    uint32_t t_value = 0;
    uint32_t t_status = ReadPrefixed(width, t_buffer, t_value, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    if (t_buffer == nullptr)
    {
        r_string = static_cast<TQStringRef>(TQValueRetain(kTQEmptyString));
        return kTQStreamStatusSuccess;
    }
    // The text ends at the first zero byte within the prefix, if there is one, though all the
    // counted bytes have been consumed. A prefix of 6 over "ab", a zero, "cd" and a zero gives
    // "ab". TQFileHandleReadStringLegacy does not cut at an inner zero.
    const void *t_nul = memchr(t_buffer, 0, t_value - 1);
    uindex_t t_count = t_nul != nullptr ? uindex_t(static_cast<const char *>(t_nul) - t_buffer) : t_value - 1;
    return CreateStringFromBytes(t_buffer, t_count, kTQStringEncodingUTF8, r_string);
}

// ---- Unicode strings and names ----

uint32_t TQFileHandleWriteUnicodeCount(uint32_t count, TQFileHandle *handle)
{
    // A short count takes one 16-bit number whose top bit is clear. The reader accepts this form
    // up to 0x7FFF, but the writer already changes to the long form at 0x4000.
    if (count <= 0x3FFF)
        return TQFileHandleWriteUInt16(uint16_t(count), handle);
    // The first half carries the low 15 bits under the marker bit 0x8000, the second half carries
    // bits 15 to 30. For 100000 the halves are 0x86A0 and 3, and the reader gets back 0x06A0 + 3 *
    // 32768 = 100000. Bit 15 is hidden by the marker, which is why the second half starts at it.
    uint32_t t_status = TQFileHandleWriteUInt16(uint16_t(count | 0x8000), handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleWriteUInt16(uint16_t(count >> 15), handle);
    return t_status;
}

uint32_t TQFileHandleReadUnicodeCount(uint32_t &r_count, TQFileHandle *handle)
{
    uint16_t t_first;
    uint32_t t_status = TQFileHandleReadUInt16(t_first, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    // The top bit decides whether a second half follows, so it has to be tested before anything
    // more is read.
    if ((t_first & 0x8000) == 0)
    {
        r_count = t_first;
        return kTQStreamStatusSuccess;
    }
    uint16_t t_second;
    t_status = TQFileHandleReadUInt16(t_second, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    r_count = (uint32_t(t_first) & 0x7FFF) | (uint32_t(t_second) << 15);
    return kTQStreamStatusSuccess;
}

namespace
{

// The string is stored as a byte count and its UTF-8 bytes, without a terminator, so "é" has a
// count of 2. The conversion comes first, so that a string that cannot be converted puts nothing
// in the stream.
uint32_t WriteUnicodeString(TQStringRef string, TQFileHandle *handle)
{
    char *t_utf8 = nullptr;
    uindex_t t_count = 0;
    if (!TQStringConvertToUTF8(string, t_utf8, t_count))
        return kTQStreamStatusError;
    // The count codec holds 31 bits.
    uint32_t t_status = kTQStreamStatusError;
    if (t_count <= 0x7FFFFFFF)
    {
        t_status = TQFileHandleWriteUnicodeCount(t_count, handle);
        if (t_status == kTQStreamStatusSuccess)
            t_status = TQFileHandleWrite(t_utf8, 1, t_count, handle);
    }
    TQMemoryDeallocate(t_utf8);
    return t_status;
}

uint32_t ReadUnicodeString(TQStringRef &r_string, TQFileHandle *handle)
{
    uint32_t t_count;
    uint32_t t_status = TQFileHandleReadUnicodeCount(t_count, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    // A count of zero is settled without a buffer, and the retained constant gives the caller a
    // reference to release like that of a string newly made.
    if (t_count == 0)
    {
        r_string = static_cast<TQStringRef>(TQValueRetain(kTQEmptyString));
        return kTQStreamStatusSuccess;
    }
    char *t_buffer = nullptr;
    t_status = ReadClaimed<ArrayBlock>(t_count, t_buffer, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    return CreateStringFromBytes(t_buffer, t_count, kTQStringEncodingUTF8, r_string);
}

uint32_t ReadUnicodeName(TQNameRef &r_name, TQFileHandle *handle)
{
    TQStringRef t_string;
    uint32_t t_status = ReadUnicodeString(t_string, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    return NameFromString(t_string, r_name);
}

}  // namespace

// width matters only for the legacy form, because the Unicode form carries its own count. The
// reader must be given the same unicode and width values, as nothing in the stream tells the two
// forms apart.
uint32_t TQFileHandleWriteString(TQStringRef string, bool unicode, uint32_t width, TQFileHandle *handle)
{
    if (unicode)
        return WriteUnicodeString(string, handle);
    return TQFileHandleWriteStringLegacy(string, false, width, handle);
}

uint32_t TQFileHandleReadString(bool unicode, uint32_t width, TQStringRef &r_string, TQFileHandle *handle)
{
    if (unicode)
        return ReadUnicodeString(r_string, handle);
    return TQFileHandleReadStringLegacy(false, width, r_string, handle);
}

uint32_t TQFileHandleWriteName(TQNameRef name, bool unicode, uint32_t width, TQFileHandle *handle)
{
    return TQFileHandleWriteString(TQNameGetString(name), unicode, width, handle);
}

uint32_t TQFileHandleReadName(bool unicode, uint32_t width, TQNameRef &r_name, TQFileHandle *handle)
{
    if (unicode)
        return ReadUnicodeName(r_name, handle);

    // The legacy form makes the name directly from native characters, without a string in between.
    // Translation happens inside TQFileHandleReadCStringBytes, before the name is created.
    char *t_buffer = nullptr;
    uindex_t t_length = 0;
    uint32_t t_status = TQFileHandleReadCStringBytes(width, true, true, t_buffer, t_length, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    if (t_buffer == nullptr)
    {
        r_name = static_cast<TQNameRef>(TQValueRetain(kTQEmptyName));
        return kTQStreamStatusSuccess;
    }
    TQNameRef t_name;
    bool t_ok = TQNameCreateWithNativeChars(reinterpret_cast<const char_t *>(t_buffer), t_length, t_name);
    delete[] t_buffer;
    if (!t_ok)
        return kTQStreamStatusError;
    r_name = t_name;
    return kTQStreamStatusSuccess;
}

// ---- Typed values ----

namespace
{

// These numbers are the first byte of each stored value, so changing one makes existing data
// unreadable. An empty name, string, data, array or list has a tag of its own with nothing after
// it, so an empty string takes one byte.
enum : uint8_t
{
    kTagNull = 0,
    kTagFalse = 1,
    kTagTrue = 2,
    kTagInteger = 3,
    kTagReal = 4,
    kTagEmptyName = 5,
    kTagName = 6,
    kTagEmptyString = 7,
    kTagString = 8,
    kTagEmptyData = 9,
    kTagData = 10,
    kTagEmptyArray = 11,
    kTagSequence = 12,
    kTagArray = 13,
    kTagEmptyProperList = 14,
    kTagProperList = 15,
};

// Decimal without a leading zero ("0" itself allowed); false past 32 bits.
uint32_t WriteTag(uint8_t tag, TQFileHandle *handle)
{
    return TQFileHandleWriteUInt8(tag, handle);
}

// An array that is a sequence is stored as a count and its values in the order 1 to count, the
// keys being implied by position. Other arrays store each key as a Unicode string before its
// value. The elements are borrowed from the array and not released here.
uint32_t WriteArray(TQArrayRef array, TQFileHandle *handle)
{
    uindex_t t_count = TQArrayGetCount(array);
    if (TQArrayIsSequence(array))
    {
        uint32_t t_status = WriteTag(kTagSequence, handle);
        if (t_status == kTQStreamStatusSuccess)
            t_status = TQFileHandleWriteUInt32(t_count, handle);
        for (uindex_t i = 1; t_status == kTQStreamStatusSuccess && i <= t_count; i++)
        {
            TQValueRef t_element = nullptr;
            if (!TQArrayFetchValueAtIndex(array, index_t(i), t_element))
                return kTQStreamStatusError;
            t_status = TQFileHandleWriteValue(t_element, handle);
        }
        return t_status;
    }

    uint32_t t_status = WriteTag(kTagArray, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleWriteUInt32(t_count, handle);
    uindex_t t_cursor = 0;
    TQNameRef t_key;
    TQValueRef t_element;
    while (t_status == kTQStreamStatusSuccess && TQArrayIterate(array, t_cursor, t_key, t_element))
    {
        t_status = WriteUnicodeString(TQNameGetString(t_key), handle);
        if (t_status == kTQStreamStatusSuccess)
            t_status = TQFileHandleWriteValue(t_element, handle);
    }
    return t_status;
}

// Stores the length and then the elements in list order. Elements may be containers themselves, so
// this and WriteArray recurse through TQFileHandleWriteValue.
uint32_t WriteProperList(TQProperListRef list, TQFileHandle *handle)
{
    uint32_t t_status = WriteTag(kTagProperList, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleWriteUInt32(TQProperListGetLength(list), handle);
    uindex_t t_cursor = 0;
    TQValueRef t_element;
    while (t_status == kTQStreamStatusSuccess && TQProperListIterate(list, t_cursor, t_element))
        t_status = TQFileHandleWriteValue(t_element, handle);
    return t_status;
}

uint32_t ReadValue(uint32_t depth, TQValueRef &r_value, TQFileHandle *handle);

// Reads count values in turn and hands each, owned, to the store.
template <typename Store>
uint32_t ReadElements(uint32_t depth, bool keyed, TQFileHandle *handle, Store store)
{
    uint32_t t_count;
    uint32_t t_status = TQFileHandleReadUInt32(t_count, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    // Every element takes at least one byte, so a count beyond what is left
    // cannot be genuine; where the handle cannot say, the elements run out.
    uint64_t t_left = 0;
    // A count of 1000 with 10 bytes left is refused before the first element is read. This check
    // holds again for each nested container, against what is left at that point.
    if (BytesLeft(handle, t_left) && t_count > t_left)
        return kTQStreamStatusError;
    // Counting starts at 1 because the number is passed on as the element's index in a sequence.
    for (uint32_t i = 1; i <= t_count; i++)
    {
        TQNameRef t_key = nullptr;
        if (keyed)
        {
            t_status = ReadUnicodeName(t_key, handle);
            if (t_status != kTQStreamStatusSuccess)
                return t_status;
        }
        TQValueRef t_element;
        // The depth goes up by one here and nowhere else, so it equals the number of containers
        // around the element.
        t_status = ReadValue(depth + 1, t_element, handle);
        if (t_status != kTQStreamStatusSuccess)
        {
            if (t_key != nullptr)
                TQValueRelease(t_key);
            return t_status;
        }
        // The store has to keep a reference of its own, because the key and the element are
        // released straight afterwards whether it succeeded or not.
        bool t_stored = store(i, t_key, t_element);
        if (t_key != nullptr)
            TQValueRelease(t_key);
        TQValueRelease(t_element);
        if (!t_stored)
            return kTQStreamStatusError;
    }
    return kTQStreamStatusSuccess;
}

// Fills a mutable array and hands out an immutable one, so a partly read array never reaches the
// caller. keyed selects between the two stored forms, and the store tells them apart by the key
// being null.
uint32_t ReadArray(uint32_t depth, bool keyed, TQValueRef &r_value, TQFileHandle *handle)
{
    TQArrayRef t_array;
    if (!TQArrayCreateMutable(t_array))
        return kTQStreamStatusError;
    uint32_t t_status = ReadElements(depth, keyed, handle, [t_array](uint32_t index, TQNameRef key, TQValueRef element) {
        if (key != nullptr)
            return TQArrayStoreValue(t_array, true, key, element);
        // The index is checked before the cast, since a count in the stream may exceed what a
        // signed 32-bit index can hold.
        return index <= uint32_t(INT32_MAX) && TQArrayStoreValueAtIndex(t_array, index_t(index), element);
    });
    if (t_status != kTQStreamStatusSuccess)
    {
        TQValueRelease(t_array);
        return t_status;
    }
    TQArrayRef t_immutable;
    // The mutable array is used up only on success, so the failure path still has to release it.
    // ReadProperList follows the same pattern.
    if (!TQArrayCopyAndRelease(t_array, t_immutable))
    {
        TQValueRelease(t_array);
        return kTQStreamStatusError;
    }
    r_value = t_immutable;
    return kTQStreamStatusSuccess;
}

uint32_t ReadProperList(uint32_t depth, TQValueRef &r_value, TQFileHandle *handle)
{
    TQProperListRef t_list;
    if (!TQProperListCreateMutable(t_list))
        return kTQStreamStatusError;
    uint32_t t_status = ReadElements(depth, false, handle, [t_list](uint32_t, TQNameRef, TQValueRef element) {
        return TQProperListPushElementOntoBack(t_list, element);
    });
    if (t_status != kTQStreamStatusSuccess)
    {
        TQValueRelease(t_list);
        return t_status;
    }
    TQProperListRef t_immutable;
    if (!TQProperListCopyAndRelease(t_list, t_immutable))
    {
        TQValueRelease(t_list);
        return kTQStreamStatusError;
    }
    r_value = t_immutable;
    return kTQStreamStatusSuccess;
}

// The value a tag that carries no data stands for, or null.
TQValueRef ConstantForTag(uint8_t tag)
{
    switch (tag)
    {
    case kTagNull: return kTQNull;
    case kTagFalse: return kTQFalse;
    case kTagTrue: return kTQTrue;
    case kTagEmptyName: return kTQEmptyName;
    case kTagEmptyString: return kTQEmptyString;
    case kTagEmptyData: return kTQEmptyData;
    case kTagEmptyArray: return kTQEmptyArray;
    case kTagEmptyProperList: return kTQEmptyProperList;
    default: return nullptr;
    }
}

// The inverse of TQFileHandleWriteValue: one tag byte, then whatever that tag calls for. r_value
// is set only on success and then holds a reference the caller must release, even when the value
// is a shared constant.
uint32_t ReadValue(uint32_t depth, TQValueRef &r_value, TQFileHandle *handle)
{
    uint8_t t_tag;
    uint32_t t_status = TQFileHandleReadUInt8(t_tag, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;

    if (TQValueRef t_constant = ConstantForTag(t_tag))
    {
        r_value = TQValueRetain(t_constant);
        return kTQStreamStatusSuccess;
    }

    switch (t_tag)
    {
    case kTagInteger:
    {
        int32_t t_integer;
        t_status = TQFileHandleReadInt32(t_integer, handle);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
        TQNumberRef t_number;
        if (!TQNumberCreateWithInteger(t_integer, t_number))
            return kTQStreamStatusError;
        r_value = t_number;
        return kTQStreamStatusSuccess;
    }
    case kTagReal:
    {
        double t_real;
        t_status = TQFileHandleReadReal64(t_real, handle);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
        TQNumberRef t_number;
        if (!TQNumberCreateWithReal(t_real, t_number))
            return kTQStreamStatusError;
        r_value = t_number;
        return kTQStreamStatusSuccess;
    }
    case kTagName:
    {
        TQNameRef t_name;
        t_status = ReadUnicodeName(t_name, handle);
        if (t_status == kTQStreamStatusSuccess)
            r_value = t_name;
        return t_status;
    }
    case kTagString:
    {
        TQStringRef t_string;
        t_status = ReadUnicodeString(t_string, handle);
        if (t_status == kTQStreamStatusSuccess)
            r_value = t_string;
        return t_status;
    }
    case kTagData:
    {
        uint32_t t_length;
        t_status = TQFileHandleReadUInt32(t_length, handle);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
        uint8_t *t_bytes = nullptr;
        // Data is read into a foundation heap block instead of a new[] array because the data
        // value takes the block over without copying the ownership rules of new[]. Until that
        // succeeds the block is ours to free.
        t_status = ReadClaimed<HeapBlock>(t_length, t_bytes, handle);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
        TQDataRef t_data;
        if (!TQDataCreateWithBytesAndRelease(t_bytes, t_length, t_data))
        {
            TQMemoryDeallocate(t_bytes);
            return kTQStreamStatusError;
        }
        r_value = t_data;
        return kTQStreamStatusSuccess;
    }

    case kTagSequence:
    case kTagArray:
    case kTagProperList:
        // The outermost value has depth 0, so kTQStreamValueDepthLimit containers may be nested
        // and the next one fails. Without the limit, a few bytes per level in the input could
        // drive the recursion until the stack runs out. Plain values are not limited.
        if (depth >= kTQStreamValueDepthLimit)
            return kTQStreamStatusError;
        if (t_tag == kTagProperList)
            return ReadProperList(depth, r_value, handle);
        return ReadArray(depth, t_tag == kTagArray, r_value, handle);

    default:
        return kTQStreamStatusError;
    }
}

}  // namespace

// Writes the tag chosen from the value's type and then its contents. A type without a tag fails
// before anything is written, but when it sits inside a container, the container's tag, count and
// earlier elements are already in the stream.
uint32_t TQFileHandleWriteValue(TQValueRef value, TQFileHandle *handle)
{
    switch (TQValueGetTypeCode(value))
    {
    case kTQValueTypeCodeNull:
        return WriteTag(kTagNull, handle);
    case kTQValueTypeCodeBoolean:
        return WriteTag(value == kTQFalse ? kTagFalse : kTagTrue, handle);
    case kTQValueTypeCodeNumber:
    {
        TQNumberRef t_number = static_cast<TQNumberRef>(value);
        // Whether a number is held as an integer or a real is kept in the stream: four bytes after
        // one tag, eight after the other. Reading it back therefore gives the same kind of number.
        if (TQNumberIsInteger(t_number))
        {
            uint32_t t_status = WriteTag(kTagInteger, handle);
            if (t_status == kTQStreamStatusSuccess)
                t_status = TQFileHandleWriteInt32(TQNumberFetchAsInteger(t_number), handle);
            return t_status;
        }
        uint32_t t_status = WriteTag(kTagReal, handle);
        if (t_status == kTQStreamStatusSuccess)
            t_status = TQFileHandleWriteReal64(TQNumberFetchAsReal(t_number), handle);
        return t_status;
    }
    case kTQValueTypeCodeName:
    {
        TQNameRef t_name = static_cast<TQNameRef>(value);
        if (TQNameIsEmpty(t_name))
            return WriteTag(kTagEmptyName, handle);
        uint32_t t_status = WriteTag(kTagName, handle);
        if (t_status == kTQStreamStatusSuccess)
            t_status = WriteUnicodeString(TQNameGetString(t_name), handle);
        return t_status;
    }
    case kTQValueTypeCodeString:
    {
        TQStringRef t_string = static_cast<TQStringRef>(value);
        if (TQStringIsEmpty(t_string))
            return WriteTag(kTagEmptyString, handle);
        uint32_t t_status = WriteTag(kTagString, handle);
        if (t_status == kTQStreamStatusSuccess)
            t_status = WriteUnicodeString(t_string, handle);
        return t_status;
    }
    case kTQValueTypeCodeData:
    {
        TQDataRef t_data = static_cast<TQDataRef>(value);
        if (TQDataIsEmpty(t_data))
            return WriteTag(kTagEmptyData, handle);
        uindex_t t_length = TQDataGetLength(t_data);
        uint32_t t_status = WriteTag(kTagData, handle);
        if (t_status == kTQStreamStatusSuccess)
            t_status = TQFileHandleWriteUInt32(t_length, handle);
        if (t_status == kTQStreamStatusSuccess)
            t_status = TQFileHandleWrite(TQDataGetBytePtr(t_data), 1, t_length, handle);
        return t_status;
    }
    case kTQValueTypeCodeArray:
    {
        TQArrayRef t_array = static_cast<TQArrayRef>(value);
        if (TQArrayIsEmpty(t_array))
            return WriteTag(kTagEmptyArray, handle);
        return WriteArray(t_array, handle);
    }
    case kTQValueTypeCodeProperList:
    {
        TQProperListRef t_list = static_cast<TQProperListRef>(value);
        if (TQProperListIsEmpty(t_list))
            return WriteTag(kTagEmptyProperList, handle);
        return WriteProperList(t_list, handle);
    }
    default:
        return kTQStreamStatusError;
    }
}

uint32_t TQFileHandleReadValue(TQValueRef &r_value, TQFileHandle *handle)
{
    return ReadValue(0, r_value, handle);
}

// ---- Text helpers ----

uint32_t TQFileHandleReadLine(char *buffer, uindex_t capacity, TQFileHandle *handle)
{
    // Reads a whole buffer at once, finds the end of the line in it and seeks back over the
    // surplus, so the handle must be able to seek whenever more than the line was read. Reaching
    // the end of the input is no failure as long as some bytes arrived.
    uindex_t t_read = 0;
    uint32_t t_status = TQFileHandleRead(buffer, capacity, handle, t_read);
    if (t_status == kTQStreamStatusError)
        return t_status;
    // Nothing read: there is no last byte to sacrifice, and no line.
    if (t_read == 0)
        return kTQStreamStatusEnd;

    buffer[t_read - 1] = 0;
    // Line feeds at the start stay in the line; the first one after any other
    // character ends it.
    uindex_t t_start = 0;
    // The zero just written at the end stops this loop and the search below, even when the buffer
    // holds nothing but line feeds.
    while (buffer[t_start] == '\n')
        t_start++;
    char *t_end = strchr(buffer + t_start, '\n');
    if (t_end != nullptr && buffer[t_start] != 0)
        *t_end = 0;

    uindex_t t_length = uindex_t(strlen(buffer));
    if (t_length + 1 == t_read)
        return kTQStreamStatusSuccess;
    // Moves back to just behind the line feed or zero that ended the line. If 10 bytes were read
    // and the line is "ab", the offset is 2 + 1 - 10 = -7, so the next read starts at the fourth
    // byte.
    return TQFileHandleSeekCurrent(handle, int64_t(t_length) + 1 - int64_t(t_read));
}

uint32_t TQFileHandleReadRemaining(TQDataRef &r_data, TQFileHandle *handle)
{
    uint64_t t_size = TQFileHandleGetSize(handle);
    uint64_t t_position = TQFileHandleTell(handle);
    uint64_t t_left = t_size - t_position;
    // A position beyond the size makes the subtraction wrap to a huge number, which is brought
    // down to the size here. With a reported size of 0 the result is 0 and the function returns
    // empty data without reading.
    if (t_left > t_size)
        t_left = t_size;
    // Data lengths are 32-bit, so at most UINT32_MAX bytes are returned and the rest stays unread
    // on the handle.
    if (t_left > UINT32_MAX)
        t_left = UINT32_MAX;
    uint32_t t_wanted = uint32_t(t_left);

    // The size is the handle's word, not bytes in hand (a file cut short
    // behind our back, a device that reports a size it never delivers): the
    // block grows only as the bytes arrive.
    uint8_t *t_bytes = nullptr;
    uint32_t t_have = 0;
    uint32_t t_capacity = std::min(t_wanted, kUnvouchedStep);
    while (t_have < t_wanted)
    {
        uint8_t *t_grown = HeapBlock::Resize(t_bytes, t_have, t_capacity);
        if (t_grown == nullptr)
        {
            HeapBlock::Free(t_bytes);
            return kTQStreamStatusError;
        }
        t_bytes = t_grown;
        uindex_t t_read = 0;
        uint32_t t_status = TQFileHandleRead(t_bytes + t_have, t_capacity - t_have, handle, t_read);
        // A read that fails part way must not pass for the whole rest.
        if (t_status == kTQStreamStatusError)
        {
            HeapBlock::Free(t_bytes);
            return kTQStreamStatusError;
        }
        t_have += t_read;
        // A short read ends the loop without an error: what has arrived is the result. This is
        // where the function differs from ReadClaimed, which insists on its full count.
        if (t_status != kTQStreamStatusSuccess || t_have < t_capacity)
            break;
        // Reached only with a full block, so t_have is not zero and the block at least grows by
        // one byte; it doubles until t_wanted caps it.
        t_capacity = t_have + std::min(t_wanted - t_have, t_have);
    }

    if (t_have == 0)
    {
        HeapBlock::Free(t_bytes);
        r_data = static_cast<TQDataRef>(TQValueRetain(kTQEmptyData));
        return kTQStreamStatusSuccess;
    }
    TQDataRef t_data;
    // The block stays ours in this call and is freed whether or not the data value could be made,
    // unlike the one handed over in ReadValue.
    bool t_ok = TQDataCreateWithBytes(t_bytes, t_have, t_data);
    HeapBlock::Free(t_bytes);
    if (!t_ok)
        return kTQStreamStatusError;
    r_data = t_data;
    return kTQStreamStatusSuccess;
}

// Replaces each byte in place by its table entry, so the length does not change. Text must pass
// through once only, since a second pass would map the results again.
void TQTextTranslateCharset(char_t *bytes, uindex_t length)
{
    for (uindex_t i = 0; i < length; i++)
        bytes[i] = kTQLegacyCharsetTable[bytes[i]];
}

// Turns a numeric encoding index into the foundation's encoding. Indexes outside 2 to 8, including
// 0 and 1, are not refused but mean native text.
TQStringEncoding TQTextEncodingToStringEncoding(uint32_t index)
{
    switch (index)
    {
    case 2:
        return kTQStringEncodingUTF8;
    case 3:
        return kTQStringEncodingUTF16;
    case 4:
        return kTQStringEncodingUTF16LE;
    case 5:
        return kTQStringEncodingUTF16BE;
    case 6:
        return kTQStringEncodingUTF32;
    case 7:
        return kTQStringEncodingUTF32LE;
    case 8:
        return kTQStringEncodingUTF32BE;
    default:
        return kTQStringEncodingNative;
    }
}
