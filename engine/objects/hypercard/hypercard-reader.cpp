// Reading a legacy card stack from its plain, MacBinary or BinHex file.
#include "engine/objects/hypercard/hypercard-reader.h"

#include "engine/runtime/file-handles.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{

// Turns a stack file into the record lists of a TQHyperCardReader. read() tells the container from
// the first 2048 bytes. Plain and MacBinary files are walked block by block from the stream, while
// BinHex is decoded into memory first; both walks pass their blocks to readBlock. The STAK block
// sets the global format that later blocks are parsed by, so it has to come before them. A
// resource fork is read after the data fork and adds icons, cursors and sounds. cardOrder() joins
// the pages and cards, so it is of use only after the walk.
constexpr size_t kPrefixSize = 2048;
constexpr size_t kBlockHeaderSize = 8;
constexpr size_t kReadChunk = 1 << 16;

// A character's position is its six-bit value: '!' is 0, '"' is 1 and 'r' is 63. The assertion
// below counts 64 characters and the closing zero.
constexpr char kBinHexAlphabet[] = "!\"#$%&'()*+,-012345689@ABCDEFGHIJKLMNPQRSTUVXYZ[`abcdefhijklmpqr";
static_assert(sizeof(kBinHexAlphabet) == 65);

// The alphabet turned round at compile time, so that feed() needs one lookup per character.
// Characters outside it give -1, which an int8_t holds beside 0 to 63.
struct BinHexTable
{
    int8_t values[256];
    constexpr BinHexTable() : values()
    {
        for (int i = 0; i < 256; i++)
            values[i] = -1;
        for (int i = 0; i < 64; i++)
            values[uint8_t(kBinHexAlphabet[i])] = int8_t(i);
    }
};
constexpr BinHexTable kBinHex;

// Compares exactly four bytes with no terminator, so the caller must have checked that they are
// there.
bool IsType(const uint8_t *p_type, const char *p_name)
{
    return memcmp(p_type, p_name, 4) == 0;
}

// The decoded BinHex header: name length, name, zero, type, creator, flags,
// both fork lengths and a checksum.
size_t BinHexHeaderSize(uint8_t p_name_length)
{
    // Everything but the name adds up to 22: 1 + 1 + 4 + 4 + 2 + 8 + 2. A name of 5 bytes makes a
    // header of 27.
    return size_t(p_name_length) + 22;
}

}  // namespace

// ---- Bytes ----

TQHyperCardBytes::~TQHyperCardBytes()
{
    free(m_bytes);
}

// Capacity doubles from 4096, so asking for 5000 bytes reserves 8192; shrinking frees nothing.
// Added bytes are not cleared and must be filled by the caller. When memory runs out, the old
// buffer and size stay valid, but on success the buffer may have moved, so pointers into it must
// be fetched again.
bool TQHyperCardBytes::resize(size_t p_size)
{
    if (p_size > m_capacity)
    {
        size_t t_capacity = m_capacity < 4096 ? 4096 : m_capacity;
        while (t_capacity < p_size)
            t_capacity = t_capacity > SIZE_MAX / 2 ? p_size : t_capacity * 2;
        void *t_bytes = realloc(m_bytes, t_capacity);
        if (t_bytes == nullptr)
            return false;
        m_bytes = static_cast<uint8_t *>(t_bytes);
        m_capacity = t_capacity;
    }
    m_size = p_size;
    return true;
}

bool TQHyperCardBytes::appendGrowing(uint8_t p_byte)
{
    // Taken before resize(), which changes m_size; the old size is the index of the new byte.
    size_t t_at = m_size;
    if (!resize(t_at + 1))
        return false;
    m_bytes[t_at] = p_byte;
    return true;
}

// ---- BinHex ----

TQHyperCardBinHexDecoder::Status TQHyperCardBinHexDecoder::put(uint8_t p_byte)
{
    if (m_output.size() >= m_limit)
        return kOverLimit;
    if (!m_output.append(p_byte))
        return kNoMemory;
    size_t t_size = m_output.size();
    // Once the header is complete, its fork lengths bound the data.
    if (t_size >= 1 && t_size == BinHexHeaderSize(m_output.data()[0]))
    {
        const uint8_t *t_header = m_output.data();
        size_t t_lengths = size_t(t_header[0]) + 12;
        // Each fork is followed by a two-byte checksum. A 27-byte header with 100 data bytes and
        // no resources gives 27 + 100 + 2 + 0 + 2 = 131. The sum is 64-bit because two 32-bit
        // lengths can exceed 32 bits.
        uint64_t t_total = uint64_t(t_size) + TQHyperCardU32(t_header + t_lengths) + 2 +
                           TQHyperCardU32(t_header + t_lengths + 4) + 2;
        if (t_total > m_limit)
            return kOverLimit;
        // From here on the limit is the exact size of the content, and reaching it sets m_done, so
        // trailing characters are not decoded.
        m_limit = size_t(t_total);
    }
    if (t_size >= 1 && t_size > BinHexHeaderSize(m_output.data()[0]) && t_size == m_limit)
        m_done = true;
    return kMore;
}

// Undoes the run-length coding: 0x90 and a count n mean that the byte before occurs n times in
// all, so 41 90 05 gives five 41s. The state lives in members because a marker and its count can
// fall into different feed() calls.
TQHyperCardBinHexDecoder::Status TQHyperCardBinHexDecoder::emit(uint8_t p_byte)
{
    if (m_after_marker)
    {
        m_after_marker = false;
        // A count of 0 stands for a literal 0x90, which then is the byte a following marker
        // repeats.
        if (p_byte == 0)
        {
            m_last = 0x90;
            m_have_last = true;
            return put(0x90);
        }
        // The byte was written once already.
        for (uint32_t i = 1; i < p_byte && m_have_last && !m_done; i++)
        {
            Status t_status = put(m_last);
            if (t_status != kMore)
                return t_status;
        }
        return kMore;
    }
    if (p_byte == 0x90)
    {
        m_after_marker = true;
        return kMore;
    }
    m_last = p_byte;
    m_have_last = true;
    return put(p_byte);
}

// Can be called with pieces of any length, as leftover bits are kept between calls. Four
// characters make three bytes: the bit count goes 6, 12 down to 4, 10 down to 2, and 8 down to 0.
TQHyperCardBinHexDecoder::Status TQHyperCardBinHexDecoder::feed(const uint8_t *p_chars, size_t p_count)
{
    for (size_t i = 0; i < p_count && !m_done; i++)
    {
        uint8_t t_char = p_chars[i];
        if (t_char == ':')
        {
            // A colon closes the data even if the announced length was not reached, so kDone does
            // not promise complete forks; readBinHex checks the sizes itself.
            m_done = true;
            break;
        }
        int8_t t_value = kBinHex.values[t_char];
        // Line breaks and other characters outside the alphabet are passed over without touching
        // the bits.
        if (t_value < 0)
            continue;
        m_bits = (m_bits << 6) | uint32_t(t_value);
        m_bit_count += 6;
        if (m_bit_count >= 8)
        {
            m_bit_count -= 8;
            Status t_status = emit(uint8_t(m_bits >> m_bit_count));
            m_bits &= (1u << m_bit_count) - 1;
            if (t_status != kMore)
                return t_status;
        }
    }
    return m_done ? kDone : kMore;
}

// ---- The walk ----

uint32_t TQHyperCardReader::read(TQFileHandle *p_stream)
{
    uint8_t t_prefix[kPrefixSize];
    // A full prefix is required, so a file under 2048 bytes fails here. The stream is then just
    // behind the prefix, where readBinHex goes on reading; the other two paths seek first.
    if (TQFileHandleReadExact(t_prefix, kPrefixSize, p_stream) != kTQStreamStatusSuccess)
        return 2;
    uint64_t t_file_size = TQFileHandleGetSize(p_stream);

    if (IsType(t_prefix + 4, "STAK"))
        return readPlainBlocks(p_stream, 0, t_file_size);
    // Only a guess from three zero bytes; readMacBinary still checks the type. Text holds no
    // zeros, so a BinHex file falls through to the last case.
    if (t_prefix[0] == 0 && t_prefix[74] == 0 && t_prefix[82] == 0)
        return readMacBinary(p_stream, t_prefix, t_file_size);
    return readBinHex(p_stream, t_prefix, kPrefixSize);
}

// Succeeds only on reaching a TAIL block; running out of bytes before it is an error, though the
// records read so far stay in the reader. Stream position and t_position advance together, one
// whole block per turn.
uint32_t TQHyperCardReader::readPlainBlocks(TQFileHandle *p_stream, uint64_t p_start, uint64_t p_end)
{
    uint64_t t_position = p_start;
    if (TQFileHandleSeekSet(p_stream, int64_t(p_start)) != kTQStreamStatusSuccess)
        return 2;
    for (;;)
    {
        uint8_t t_header[kBlockHeaderSize];
        if (p_end < t_position || p_end - t_position < kBlockHeaderSize ||
            TQFileHandleReadExact(t_header, kBlockHeaderSize, p_stream) != kTQStreamStatusSuccess)
        {
            TQHyperCardLog("Error: file ends inside the section at offset %llu", (unsigned long long)t_position);
            return 2;
        }
        uint64_t t_size = TQHyperCardU32(t_header);
        // For this type the stored size is ignored and the walk steps 512 bytes. readBlock logs
        // the type as unknown and, not being strict here, lets the walk go on.
        if (TQHyperCardU32(t_header + 4) == 0xFFFF5354u)
            t_size = 512;
        // A smaller size would make the subtraction for the rest of the block wrap around.
        if (t_size < kBlockHeaderSize)
        {
            TQHyperCardLog("Error: section size %u at offset %llu is smaller than its header", unsigned(t_size),
                           (unsigned long long)t_position);
            return 2;
        }
        // Comparing with the remaining bytes avoids a sum that could overflow. The cast there and
        // back catches a size that size_t cannot hold.
        if (t_size > p_end - t_position || uint64_t(size_t(t_size)) != t_size)
        {
            TQHyperCardLog("Error: file ends inside the section at offset %llu", (unsigned long long)t_position);
            return 2;
        }
        // Lives for one turn only, so readBlock has to copy whatever it keeps.
        TQHyperCardBytes t_block;
        if (!t_block.resize(size_t(t_size)))
            return 2;
        memcpy(t_block.data(), t_header, kBlockHeaderSize);
        if (TQFileHandleReadExact(t_block.data() + kBlockHeaderSize, uindex_t(t_size - kBlockHeaderSize), p_stream) !=
            kTQStreamStatusSuccess)
            return 2;
        bool t_tail = false;
        if (readBlock(t_block.data(), t_block.size(), false, t_tail) != 0)
            return 2;
        if (t_tail)
            return 0;
        t_position += t_size;
    }
}

uint32_t TQHyperCardReader::readMacBinary(TQFileHandle *p_stream, const uint8_t *p_header, uint64_t p_file_size)
{
    constexpr size_t kHeaderSize = 128;
    if (!IsType(p_header + 65, "STAK"))
        return 2;
    // The name field runs from offset 2 to the type at 65.
    const uint8_t *t_name = p_header + 2;
    // The name ends at its first zero or fills all 63 bytes. It replaces the path that
    // TQHyperCardImportRead stored.
    const void *t_zero = memchr(t_name, 0, 63);
    file_name.assign(reinterpret_cast<const char *>(t_name),
                     t_zero != nullptr ? size_t(static_cast<const uint8_t *>(t_zero) - t_name) : 63);
    uint64_t t_data_length = TQHyperCardU32(p_header + 83);
    uint64_t t_resource_length = TQHyperCardU32(p_header + 87);
    uint64_t t_data_end = kHeaderSize + t_data_length;
    // A file cut short is not refused for that alone; it still loads if its TAIL block lies before
    // the end.
    if (t_data_end > p_file_size)
        t_data_end = p_file_size;
    if (readPlainBlocks(p_stream, kHeaderSize, t_data_end) != 0)
        return 2;
    if (t_resource_length == 0)
        return 0;

    // The fork starts at the next multiple of 128 after header and data: 1000 data bytes end at
    // 1128, and (1000 + 255) rounded down to 128 is 1152.
    uint64_t t_resource_start = (t_data_length + 255) & ~uint64_t(127);
    if (t_resource_start > p_file_size || t_resource_length > p_file_size - t_resource_start ||
        t_resource_length > kTQHyperCardDataLimit)
    {
        TQHyperCardLog("Error: resource fork of %llu bytes runs past the end of the file",
                       (unsigned long long)t_resource_length);
        // The stack itself is already read, so a misplaced resource fork costs only its icons,
        // cursors and sounds.
        return 0;
    }
    TQHyperCardBytes t_fork;
    if (!t_fork.resize(size_t(t_resource_length)) ||
        TQFileHandleSeekSet(p_stream, int64_t(t_resource_start)) != kTQStreamStatusSuccess ||
        TQFileHandleReadExact(t_fork.data(), uindex_t(t_fork.size()), p_stream) != kTQStreamStatusSuccess)
        return 2;
    readResources(t_fork.data(), t_fork.size());
    return 0;
}

uint32_t TQHyperCardReader::readBinHex(TQFileHandle *p_stream, const uint8_t *p_prefix, size_t p_prefix_size)
{
    static const uint8_t kBinHex[] = {'B', 'i', 'n', 'H', 'e', 'x'};
    const uint8_t *t_marker = std::search(p_prefix, p_prefix + p_prefix_size, kBinHex, kBinHex + sizeof(kBinHex));
    if (t_marker == p_prefix + p_prefix_size)
        return 2;
    const uint8_t *t_start = t_marker + 6;
    const uint8_t *t_prefix_end = p_prefix + p_prefix_size;
    while (t_start < t_prefix_end && *t_start != ':')
    {
        // A zero byte between the marker and the colon means the file is not text.
        if (*t_start == 0)
            return 2;
        t_start++;
    }
    if (t_start == t_prefix_end)
        return 2;
    // Steps over the opening colon, which feed() would otherwise take for the closing one.
    t_start++;

    TQHyperCardBinHexDecoder t_decoder;
    TQHyperCardBinHexDecoder::Status t_status = t_decoder.feed(t_start, size_t(t_prefix_end - t_start));
    uint8_t t_chunk[kReadChunk];
    while (t_status == TQHyperCardBinHexDecoder::kMore)
    {
        uindex_t t_read = 0;
        uint32_t t_read_status = TQFileHandleRead(t_chunk, kReadChunk, p_stream, t_read);
        if (t_read_status != kTQStreamStatusSuccess && t_read_status != kTQStreamStatusEnd)
            return 2;
        t_status = t_decoder.feed(t_chunk, t_read);
        // Tested after feeding, since the last read can report the end and still bring bytes.
        // Leaving with kMore is no error yet: a file cut inside its resource fork passes the
        // checks below.
        if (t_read_status == kTQStreamStatusEnd || t_read == 0)
            break;
    }
    if (t_status == TQHyperCardBinHexDecoder::kNoMemory)
        return 2;
    if (t_status == TQHyperCardBinHexDecoder::kOverLimit)
    {
        TQHyperCardLog("Error: BinHex data larger than %u bytes", unsigned(t_decoder.limit()));
        return 2;
    }

    const TQHyperCardBytes &t_data = t_decoder.output();
    if (t_data.size() < 1 || t_data.size() < BinHexHeaderSize(t_data.data()[0]))
    {
        TQHyperCardLog("Error: BinHex data ends inside its header");
        return 2;
    }
    const uint8_t *t_header = t_data.data();
    size_t t_name_length = t_header[0];
    if (!IsType(t_header + t_name_length + 2, "STAK"))
        return 2;
    file_name.assign(reinterpret_cast<const char *>(t_header + 1), t_name_length);
    size_t t_data_start = BinHexHeaderSize(uint8_t(t_name_length));
    size_t t_data_length = TQHyperCardU32(t_header + t_name_length + 12);
    size_t t_resource_length = TQHyperCardU32(t_header + t_name_length + 16);
    if (!TQHyperCardFits(t_data.size(), t_data_start, t_data_length))
    {
        TQHyperCardLog("Error: BinHex data ends inside its data fork");
        return 2;
    }
    if (walkMemory(t_data.data() + t_data_start, t_data_length) != 0)
        return 2;
    // Skips the two checksum bytes behind the data fork. The resource length is then cut to what
    // was decoded.
    size_t t_resource_start = t_data_start + t_data_length + 2;
    if (t_resource_length != 0 && t_resource_start < t_data.size())
    {
        size_t t_available = t_data.size() - t_resource_start;
        readResources(t_data.data() + t_resource_start,
                      t_resource_length < t_available ? t_resource_length : t_available);
    }
    return 0;
}

// The walk of readPlainBlocks over decoded bytes, handing out blocks in place without copying. It
// is strict, so an unknown block type ends the import instead of being logged and skipped.
uint32_t TQHyperCardReader::walkMemory(const uint8_t *p_data, size_t p_size)
{
    size_t t_position = 0;
    for (;;)
    {
        if (!TQHyperCardFits(p_size, t_position, kBlockHeaderSize))
        {
            TQHyperCardLog("Error: data ends inside the section at offset %u", unsigned(t_position));
            return 2;
        }
        size_t t_size = TQHyperCardU32(p_data + t_position);
        if (t_size < kBlockHeaderSize)
        {
            TQHyperCardLog("Error: section size %u at offset %u is smaller than its header", unsigned(t_size),
                           unsigned(t_position));
            return 2;
        }
        if (!TQHyperCardFits(p_size, t_position, t_size))
        {
            TQHyperCardLog("Error: data ends inside the section at offset %u", unsigned(t_position));
            return 2;
        }
        bool t_tail = false;
        if (readBlock(p_data + t_position, t_size, true, t_tail) != 0)
            return 2;
        if (t_tail)
            return 0;
        t_position += t_size;
    }
}

// r_tail is only ever set to true, so the caller must clear it first. The result is 2 for a bad
// STAK block or, when strict, an unknown type; other damaged blocks are logged or dropped and the
// walk continues.
uint32_t TQHyperCardReader::readBlock(const uint8_t *p_block, size_t p_size, bool p_strict, bool &r_tail)
{
    const uint8_t *t_type = p_block + 4;
    if (IsType(t_type, "STAK"))
        return readStack(p_block, p_size);
    if (IsType(t_type, "LIST"))
    {
        // The offset depends on the format, so it is right only once STAK has been read.
        // cardOrder() uses the entry size to step through the pages.
        size_t t_at = g_hypercard_format == 1 ? 24 : 28;
        if (TQHyperCardFits(p_size, t_at, 2))
            page_entry_size = TQHyperCardU16(p_block + t_at);
        else
            TQHyperCardLog("Error: LIST section of %u bytes too short", unsigned(p_size));
    }
    else if (IsType(t_type, "FTBL"))
        readFonts(p_block, p_size);
    else if (IsType(t_type, "STBL"))
        readStyles(p_block, p_size);
    else if (IsType(t_type, "PAGE"))
        pages.emplace_back(p_block, p_block + p_size);
    else if (IsType(t_type, "BKGD") || IsType(t_type, "CARD"))
    {
        bool t_is_background = IsType(t_type, "BKGD");
        TQHyperCardCard t_card;
        if (TQHyperCardParseCard(p_block, p_size, t_is_background, t_card))
            (t_is_background ? backgrounds : cards).push_back(std::move(t_card));
    }
    else if (IsType(t_type, "BMAP"))
    {
        TQHyperCardBitmap t_bitmap;
        TQHyperCardBitmapReadBlock(t_bitmap, p_block, p_size);
        bitmaps.push_back(std::move(t_bitmap));
    }
    else if (IsType(t_type, "TAIL"))
        r_tail = true;
    else if (!IsType(t_type, "MAST") && !IsType(t_type, "FREE") && !IsType(t_type, "PRFT") &&
             !IsType(t_type, "PRNT") && !IsType(t_type, "PRST"))
    {
        TQHyperCardLog("Error: unknown section type -> %x", TQHyperCardU32(t_type));
        if (p_strict)
            return 2;
    }
    return 0;
}

uint32_t TQHyperCardReader::readStack(const uint8_t *p_block, size_t p_size)
{
    // 444 is the end of the last fixed field, the width at 442.
    if (p_size < 444)
    {
        TQHyperCardLog("Error: STAK section of %u bytes too short", unsigned(p_size));
        return 2;
    }
    uint8_t t_format = p_block[108];
    if (t_format == 0)
        t_format = 1;
    if (t_format > 2)
        return 2;
    g_hypercard_format = t_format;
    card_height = TQHyperCardU16(p_block + 440);
    card_width = TQHyperCardU16(p_block + 442);
    // Format 1 gets 512 by 342 whatever the block holds, as does a stack with a zero in either
    // dimension.
    if (t_format == 1 || card_width == 0 || card_height == 0)
    {
        card_width = 512;
        card_height = 342;
    }
    std::string t_script;
    size_t t_next = 0;
    // A block that ends at or before 1536 has no script, which is no error; the script is then
    // empty.
    if (p_size > 1536 && !TQHyperCardReadCText(p_block, p_size, 1536, t_script, t_next))
        TQHyperCardLog("Error: stack script runs past its section");
    script = TQHyperCardConvertText(reinterpret_cast<const uint8_t *>(t_script.data()), t_script.size(), true);
    return 0;
}

void TQHyperCardReader::readFonts(const uint8_t *p_block, size_t p_size)
{
    if (p_size < 24)
    {
        TQHyperCardLog("Error: FTBL section of %u bytes too short", unsigned(p_size));
        return;
    }
    uint32_t t_count = TQHyperCardU16(p_block + 18);
    size_t t_offset = 24;
    for (uint32_t i = 0; i < t_count; i++)
    {
        TQHyperCardFont t_font;
        size_t t_next = 0;
        if (!TQHyperCardFits(p_size, t_offset, 2) ||
            !TQHyperCardReadCText(p_block, p_size, t_offset + 2, t_font.name, t_next))
        {
            TQHyperCardLog("Error: font %u runs past the FTBL section", i + 1);
            return;
        }
        t_font.id = TQHyperCardU16(p_block + t_offset);
        fonts.push_back(std::move(t_font));
        // Entries start on even offsets. With an entry at 24, the name "Geneva" fills 26 to 31 and
        // its zero is at 32, so the next entry begins at 34.
        t_offset = (t_next + 1) & ~size_t(1);
    }
}

void TQHyperCardReader::readStyles(const uint8_t *p_block, size_t p_size)
{
    constexpr size_t kEntrySize = 24;
    if (p_size < 24)
    {
        TQHyperCardLog("Error: STBL section of %u bytes too short", unsigned(p_size));
        return;
    }
    uint32_t t_count = TQHyperCardU16(p_block + 18);
    for (uint32_t i = 0; i < t_count; i++)
    {
        size_t t_offset = 24 + size_t(i) * kEntrySize;
        if (!TQHyperCardFits(p_size, t_offset, kEntrySize))
        {
            TQHyperCardLog("Error: style %u runs past the STBL section", i + 1);
            return;
        }
        const uint8_t *t_entry = p_block + t_offset;
        // The initialiser is positional and follows the struct's members, not the entry, which is
        // why offset 16 is read before 14.
        styles.push_back(TQHyperCardStyle{TQHyperCardU16(t_entry + 2), TQHyperCardU16(t_entry + 12),
                                          TQHyperCardU16(t_entry + 16),
                                          TQHyperCardConvertStyle(TQHyperCardU16(t_entry + 14))});
    }
}

void TQHyperCardReader::readResources(const uint8_t *p_fork, size_t p_size)
{
    TQHyperCardBitmapResetLayout();
    if (p_size < 16)
    {
        TQHyperCardLog("Error: resource fork of %u bytes too short", unsigned(p_size));
        return;
    }
    uint64_t t_data_offset = TQHyperCardU32(p_fork);
    // The map is taken to begin where the resource data ends: offset 256 and length 1000 put it at
    // 1256. The sum is 64-bit so that it cannot wrap before the check.
    uint64_t t_map = t_data_offset + TQHyperCardU32(p_fork + 8);
    if (t_map > p_size || !TQHyperCardFits(p_size, size_t(t_map), 30))
    {
        TQHyperCardLog("Error: resource map lies outside the resource fork");
        return;
    }
    const uint8_t *t_map_bytes = p_fork + t_map;
    size_t t_names = size_t(t_map) + TQHyperCardU16(t_map_bytes + 26);
    // The count is stored less one, so 0xFFFF wraps to 0 and means that there are no types.
    uint32_t t_type_count = (uint32_t(TQHyperCardU16(t_map_bytes + 28)) + 1) & 0xFFFF;
    size_t t_types = size_t(t_map) + 30;
    // The reference lists are read as one run straight after the type list, in type order.
    // t_reference is never reset between types, so each type's count also decides where the next
    // type's references begin.
    size_t t_reference = t_types + size_t(t_type_count) * 8;
    for (uint32_t t = 0; t < t_type_count; t++)
    {
        if (!TQHyperCardFits(p_size, t_types + size_t(t) * 8, 8))
        {
            TQHyperCardLog("Error: resource type list runs past the resource fork");
            return;
        }
        const uint8_t *t_type = p_fork + t_types + size_t(t) * 8;
        uint32_t t_count = uint32_t(TQHyperCardU16(t_type + 4)) + 1;
        // The step is in the loop header so that a resource skipped with continue still moves on
        // to the next reference.
        for (uint32_t r = 0; r < t_count; r++, t_reference += 12)
        {
            if (!TQHyperCardFits(p_size, t_reference, 12))
            {
                TQHyperCardLog("Error: resource references run past the resource fork");
                return;
            }
            const uint8_t *t_ref = p_fork + t_reference;
            int16_t t_id = int16_t(TQHyperCardU16(t_ref));
            uint16_t t_name_offset = TQHyperCardU16(t_ref + 2);
            std::string t_name;
            if (t_name_offset != 0xFFFF)
            {
                size_t t_at = t_names + t_name_offset;
                // The name begins with its length byte, which must itself be inside the fork
                // before it is used to check the rest.
                if (TQHyperCardFits(p_size, t_at, 1) && TQHyperCardFits(p_size, t_at + 1, p_fork[t_at]))
                    t_name.assign(reinterpret_cast<const char *>(p_fork + t_at + 1), p_fork[t_at]);
                else
                    TQHyperCardLog("Error: name of %4.4s id %d lies outside the resource fork",
                                   reinterpret_cast<const char *>(t_type), t_id);
            }
            // The low 24 bits are the offset from the start of the data; the byte before them is
            // left out. A four-byte length comes ahead of the resource's bytes.
            uint64_t t_at = t_data_offset + ((uint32_t(t_ref[5]) << 16) | (uint32_t(t_ref[6]) << 8) | t_ref[7]);
            if (t_at > p_size || !TQHyperCardFits(p_size, size_t(t_at), 4) ||
                !TQHyperCardFits(p_size, size_t(t_at) + 4, TQHyperCardU32(p_fork + t_at)))
            {
                TQHyperCardLog("Error: data of %4.4s id %d lies outside the resource fork",
                               reinterpret_cast<const char *>(t_type), t_id);
                continue;
            }
            const uint8_t *t_data = p_fork + t_at + 4;
            size_t t_length = TQHyperCardU32(p_fork + t_at);

            if (IsType(t_type, "ICON") || IsType(t_type, "CURS"))
            {
                bool t_icon = IsType(t_type, "ICON");
                TQHyperCardBitmap t_bitmap;
                // Negative resource ids become large positive ones, so -1 is stored as 65535.
                t_bitmap.id = uint16_t(t_id);
                t_bitmap.name = t_name;
                if (t_icon ? TQHyperCardBitmapReadIcon(t_bitmap, t_data, t_length)
                           : TQHyperCardBitmapReadCursor(t_bitmap, t_data, t_length))
                {
                    TQHyperCardRaiseId(t_bitmap.id);
                    (t_icon ? icons : cursors).push_back(std::move(t_bitmap));
                }
                else
                    TQHyperCardLog("Error: %4.4s id %d is too short", reinterpret_cast<const char *>(t_type), t_id);
            }
            else if (IsType(t_type, "snd "))
            {
                TQHyperCardSound t_sound;
                if (TQHyperCardParseSound(t_id, t_name, t_data, t_length, t_sound))
                    sounds.push_back(std::move(t_sound));
            }
            else
                TQHyperCardLog("Not converting %4.4s id %5d \"%s\"", reinterpret_cast<const char *>(t_type), t_id,
                               t_name.c_str());
        }
    }
}

std::vector<TQHyperCardCardOrderEntry> TQHyperCardReader::cardOrder() const
{
    std::vector<TQHyperCardCardOrderEntry> t_order;
    // A page can name a card that was dropped as too short, so each id is looked up among the
    // parsed cards.
    auto t_exists = [&](uint32_t p_id) {
        for (const TQHyperCardCard &t_card : cards)
            if (t_card.id == p_id)
                return true;
        return false;
    };
    // An entry needs five bytes, a four-byte id and a flag byte. With a size of 0 the loop below
    // would not advance either.
    if (!pages.empty() && page_entry_size < 5)
        TQHyperCardLog("Error: page entry size %u too small", page_entry_size);
    // Without usable pages the cards keep their order in the file, with the flag false for each.
    if (pages.empty() || page_entry_size < 5)
    {
        // Id 0 names no object in a stack, and a page list ends at it.
        for (const TQHyperCardCard &t_card : cards)
            if (t_card.id != 0)
                t_order.push_back(TQHyperCardCardOrderEntry{t_card.id, false});
            else
                TQHyperCardLog("Error: card with id 0 skipped");
        return t_order;
    }
    for (const std::vector<uint8_t> &t_page : pages)
        for (size_t t_at = 24; TQHyperCardFits(t_page.size(), t_at, page_entry_size); t_at += page_entry_size)
        {
            uint32_t t_id = TQHyperCardU32(t_page.data() + t_at);
            // Ends this page only; the next page is still read.
            if (t_id == 0)
                break;
            if (t_exists(t_id))
                t_order.push_back(TQHyperCardCardOrderEntry{t_id, (t_page[t_at + 4] & 0x10) != 0});
        }
    return t_order;
}

// Resets the highest id before parsing raises it again. The path serves as file name until a
// MacBinary or BinHex header gives another. The reader's lists are appended to, not cleared, so
// r_reader should be a fresh one.
uint32_t TQHyperCardImportRead(const char *p_path, TQFileHandle *p_stream, TQHyperCardReader &r_reader)
{
    g_hypercard_max_id = 0;
    TQHyperCardSetLog(nullptr);
    TQHyperCardLog("Loading stack %s...", p_path);
    r_reader.file_name = p_path;
    return r_reader.read(p_stream);
}
