// BMP files and bare device-independent bitmaps: headers of 12 to 124 bytes,
// indexed, RGB, run-length and bit-field pixels; and the writer of
// uncompressed files.

#include "engine/objects/image/formats/image-bmp.h"

#include "engine/objects/image/formats/image-format-support.h"
#include "engine/objects/image/formats/image-formats.h"
#include "engine/objects/image/formats/image-loader.h"
#include "engine/runtime/colour.h"
#include "foundation/memory.h"

#include <cstring>
#include <new>

using namespace image_format;

namespace
{

// Decodes a BMP stream into one 32-bit bitmap and writes bitmaps out as uncompressed files.
// Decoding is strictly sequential: loadHeader passes the file header if there is one,
// ReadInfoHeader normalises the info header, and loadFrames reads the colour table and picks one
// of three pixel decoders by the compression value. The header kept in m_header is the state those
// steps share, so loadFrames needs loadHeader to have run on the same stream. Export tries an
// exact palette first, falls back to 24-bit pixels, and pads its rows by the same RowBytes rule as
// the decoders.
struct BMPHeader
{
    uint32_t headerSize;
    int64_t width;
    // Wider than the file's 32-bit field so that even -2147483648 can be negated; once
    // ReadInfoHeader succeeds the height is never negative and the direction is in topDown.
    int64_t height;
    uint16_t planes;
    uint16_t bits;
    uint32_t compression;
    uint32_t imageSize;
    uint32_t xResolution;
    uint32_t yResolution;
    uint32_t colorsUsed;
    uint32_t colorsImportant;
    // In the order red, green, blue, alpha; a zero alpha mask makes every bit-field pixel opaque.
    uint32_t masks[4];
    bool topDown;
    // Set for the 12-byte header, whose colour table entries take 3 bytes instead of 4.
    bool core;
};

bool ReadU16(TQFileHandle *stream, uint32_t &r_value)
{
    uint16_t t_value;
    if (!ReadLE16(stream, t_value))
        return false;
    r_value = t_value;
    return true;
}

bool Skip(TQFileHandle *stream, uint32_t count)
{
    return count == 0 || TQFileHandleSeekCurrent(stream, count) == kTQStreamStatusSuccess;
}

// Leaves the stream just past the header and any masks that follow it, where ReadColorTable
// carries on. On success the bits are 1 to 32, the compression is 0 to 3 and the size is one a
// bitmap may have, so the decoders don't test these again.
bool ReadInfoHeader(TQFileHandle *stream, BMPHeader &r_header)
{
    r_header = {};
    if (!ReadLE32(stream, r_header.headerSize))
        return false;
    uint32_t t_size = r_header.headerSize;
    if (t_size != 12 && t_size != 40 && t_size != 52 && t_size != 56 && t_size != 108 && t_size != 124)
        return false;
    uint32_t t_value;
    if (t_size == 12)
    {
        r_header.core = true;
        uint32_t t_width, t_height, t_planes, t_bits;
        if (!ReadU16(stream, t_width) || !ReadU16(stream, t_height) || !ReadU16(stream, t_planes) ||
            !ReadU16(stream, t_bits))
            return false;
        r_header.width = t_width;
        r_header.height = t_height;
        r_header.planes = uint16_t(t_planes);
        r_header.bits = uint16_t(t_bits);
        r_header.imageSize = uint32_t(((uint64_t(t_width) * 3 + 3) / 4) * 4 * t_height);
    }
    else
    {
        uint32_t t_planes, t_bits;
        if (!ReadLE32(stream, t_value))
            return false;
        // The cast through int32_t keeps the sign, so a negative width reaches the size check as
        // negative and not as a huge positive number.
        r_header.width = int32_t(t_value);
        if (!ReadLE32(stream, t_value))
            return false;
        r_header.height = int32_t(t_value);
        if (!ReadU16(stream, t_planes) || !ReadU16(stream, t_bits) || !ReadLE32(stream, r_header.compression) ||
            !ReadLE32(stream, r_header.imageSize) || !ReadLE32(stream, r_header.xResolution) ||
            !ReadLE32(stream, r_header.yResolution) || !ReadLE32(stream, r_header.colorsUsed) ||
            !ReadLE32(stream, r_header.colorsImportant))
            return false;
        r_header.planes = uint16_t(t_planes);
        r_header.bits = uint16_t(t_bits);
        // Masks start at byte 40 of the header: a 40-byte header takes none here, 52 bytes hold
        // three, and 56 or more hold all four.
        for (uint32_t i = 0; i < 4 && 40 + 4 * i < t_size; i++)
            if (!ReadLE32(stream, r_header.masks[i]))
                return false;
        // The remaining fields of the longer headers are not used, but must be passed to reach
        // what follows: 52 bytes for a 108-byte header, 68 for a 124-byte one.
        if (t_size > 56 && !Skip(stream, t_size - 56))
            return false;
    }
    if (r_header.planes != 1 || r_header.compression > 3)
        return false;
    // Pixels of no bits or of more than a word cannot be read.
    if (r_header.bits == 0 || r_header.bits > 32)
        return false;
    // A 40-byte header has its three bit-field masks right after it. There is no alpha mask among
    // them, so masks[3] stays 0.
    if (r_header.compression == 3 && t_size == 40)
        for (uint32_t i = 0; i < 3; i++)
            if (!ReadLE32(stream, r_header.masks[i]))
                return false;
    // Plain 16-bit pixels hold five bits per channel, so they are turned into bit fields and share
    // DecodeBitFields. This must come before the test of uncompressed depths below, which would
    // refuse 16.
    if (r_header.compression == 0 && r_header.bits == 16)
    {
        r_header.compression = 3;
        r_header.masks[0] = 0x7C00;
        r_header.masks[1] = 0x03E0;
        r_header.masks[2] = 0x001F;
        r_header.masks[3] = 0;
    }
    // Uncompressed pixels are whole indices within a byte, three bytes or
    // four bytes.
    uint32_t t_bits = r_header.bits;
    if (r_header.compression == 0 && t_bits != 1 && t_bits != 2 && t_bits != 4 && t_bits != 8 && t_bits != 24 &&
        t_bits != 32)
        return false;
    if (!r_header.core && r_header.height < 0)
    {
        r_header.topDown = true;
        r_header.height = -r_header.height;
    }
    // More colours than the bits can index are refused.
    if (r_header.bits <= 8 && r_header.colorsUsed > (1u << r_header.bits))
        return false;
    return SizeIsAcceptable(r_header.width, r_header.height);
}

// 2^bits entries, those the file does not give 0.
bool ReadColorTable(TQFileHandle *stream, const BMPHeader &header, uint32_t *table, uint32_t &r_count)
{
    // A count of 0 stands for the full table, so 4 bits give 16 entries. ReadInfoHeader has
    // limited colorsUsed to 2^bits, and the caller asks only for 8 bits or fewer, so the 256
    // entries of its table are enough.
    uint32_t t_count = header.colorsUsed != 0 ? header.colorsUsed : 1u << header.bits;
    uint32_t t_entry_size = header.core ? 3 : 4;
    for (uint32_t i = 0; i < t_count; i++)
    {
        uint8_t t_entry[4];
        if (!ReadExact(stream, t_entry, t_entry_size))
            return false;
        table[i] = Pixel(t_entry[2], t_entry[1], t_entry[0]);
    }
    r_count = t_count;
    return true;
}

// Maps the r-th row of the file to a bitmap row: with height 10 and bottom-up data, row 0 goes to
// 9. r must be below the height, or the subtraction wraps.
uint32_t DataRow(const BMPHeader &header, uint32_t r)
{
    return header.topDown ? r : uint32_t(header.height) - 1 - r;
}

// Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, which round up to 4
// words or 16 bytes. The 64-bit width keeps the product from wrapping.
uint64_t RowBytes(uint32_t bits, uint64_t width)
{
    return ((bits * width + 31) / 32) * 4;
}

bool DecodeRGB(TQFileHandle *stream, const BMPHeader &header, const uint32_t *table, TQImageBitmap *bitmap)
{
    uint64_t t_row_bytes = RowBytes(header.bits, bitmap->width);
    uint8_t *t_row = nullptr;
    if (!TQMemoryAllocate(size_t(t_row_bytes), t_row))
        return false;
    bool t_ok = true;
    for (uint32_t r = 0; t_ok && r < bitmap->height; r++)
    {
        if (!ReadExact(stream, t_row, uindex_t(t_row_bytes)))
        {
            t_ok = false;
            break;
        }
        uint32_t *t_out = RowOf(bitmap, DataRow(header, r));
        uint32_t t_bits = header.bits;
        for (uint32_t x = 0; x < bitmap->width; x++)
        {
            if (t_bits <= 8)
            {
                // The leftmost pixel sits in the highest bits of its byte. With 4 bits and x = 3,
                // t_bit is 12, so byte 1 is shifted by 8 - 4 - 4 = 0 and its low nibble is the
                // index.
                uint64_t t_bit = uint64_t(x) * t_bits;
                uint32_t t_index = (t_row[t_bit / 8] >> (8 - t_bits - t_bit % 8)) & ((1u << t_bits) - 1);
                t_out[x] = table[t_index];
            }
            else if (t_bits == 24)
                t_out[x] = Pixel(t_row[3 * x + 2], t_row[3 * x + 1], t_row[3 * x]);
            else
                t_out[x] = Pixel(t_row[4 * x + 2], t_row[4 * x + 1], t_row[4 * x]);
        }
    }
    TQMemoryDeallocate(t_row);
    return t_ok;
}

bool DecodeBitFields(TQFileHandle *stream, const BMPHeader &header, TQImageBitmap *bitmap)
{
    uint32_t t_shifts[4], t_maxima[4];
    for (int i = 0; i < 4; i++)
    {
        uint32_t t_mask = header.masks[i];
        t_shifts[i] = 0;
        // Splits each mask into a shift and the largest value left after it: 0x7C00 gives shift 10
        // and maximum 31. An absent mask gets maximum 1, so that the scaling below never divides
        // by 0 and the channel comes out as 0.
        while (t_mask != 0 && (t_mask & 1) == 0)
            t_mask >>= 1, t_shifts[i]++;
        t_maxima[i] = t_mask == 0 ? 1 : t_mask;
    }
    uint32_t t_bytes = (header.bits + 7u) / 8;
    uint64_t t_row_bytes = RowBytes(header.bits, bitmap->width);
    if (t_row_bytes < uint64_t(t_bytes) * bitmap->width)
        t_row_bytes = uint64_t(t_bytes) * bitmap->width;
    uint8_t *t_row = nullptr;
    if (!TQMemoryAllocate(size_t(t_row_bytes), t_row))
        return false;
    // In 64 bits: a 32-bit channel times 255 wraps 32 bits.
    auto t_channel = [&](uint32_t value, int i) -> uint32_t {
        // Scales the channel to 0-255, rounding down: with a maximum of 31, the value 31 becomes
        // 255 and 16 becomes 4080 / 31 = 131.
        return uint32_t(uint64_t((value & header.masks[i]) >> t_shifts[i]) * 255 / t_maxima[i]);
    };
    bool t_ok = true;
    for (uint32_t r = 0; r < bitmap->height; r++)
    {
        if (!ReadExact(stream, t_row, uindex_t(RowBytes(header.bits, bitmap->width))))
        {
            t_ok = false;
            break;
        }
        uint32_t *t_out = RowOf(bitmap, DataRow(header, r));
        for (uint32_t x = 0; x < bitmap->width; x++)
        {
            uint32_t t_value = 0;
            // Pixels are assembled from their lowest byte up, whatever the byte order of the host.
            for (uint32_t b = 0; b < t_bytes; b++)
                t_value |= uint32_t(t_row[size_t(x) * t_bytes + b]) << (8 * b);
            uint32_t t_alpha = header.masks[3] != 0 ? t_channel(t_value, 3) : 255;
            t_out[x] = Pixel(t_channel(t_value, 0), t_channel(t_value, 1), t_channel(t_value, 2), t_alpha);
        }
    }
    TQMemoryDeallocate(t_row);
    // Without an alpha mask every pixel was written with alpha 255, so there is nothing to look
    // for.
    if (t_ok && header.masks[3] != 0)
        TQImageBitmapCheckTransparency(bitmap);
    return t_ok;
}

// Bytes of run-length data, read in blocks.
struct ByteReader
{
    TQFileHandle *stream;
    uint8_t buffer[4096];
    uindex_t position;
    uindex_t end;

    // Refills the buffer once it is used up, so the stream may end up as much as a block beyond
    // the last byte handed out. A short read is used as it is; only an error or an empty read ends
    // the data.
    bool next(uint8_t &r_byte)
    {
        if (position == end)
        {
            uindex_t t_read = 0;
            uint32_t t_status = TQFileHandleRead(buffer, sizeof buffer, stream, t_read);
            if (t_status == kTQStreamStatusError || t_read == 0)
                return false;
            position = 0;
            end = t_read;
        }
        r_byte = buffer[position++];
        return true;
    }
};

bool DecodeRLE(TQFileHandle *stream, const BMPHeader &header, const uint32_t *table, uint32_t colors,
               TQImageBitmap *bitmap, bool four_bit)
{
    ByteReader *t_reader = nullptr;
    if (!TQMemoryNew(sizeof(ByteReader), t_reader))
        return false;
    t_reader->stream = stream;
    uint64_t x = 0, r = 0;
    // Advances x even when nothing is drawn, so that runs past the right edge or outside the rows
    // keep their count. The test of r comes before DataRow, which needs a row inside the bitmap.
    // Indices without a colour leave the pixel at 0.
    auto t_set = [&](uint32_t index) {
        if (index < colors && x < bitmap->width && r < bitmap->height)
            RowOf(bitmap, DataRow(header, uint32_t(r)))[x] = table[index];
        x++;
    };
    bool t_ok = false;
    for (;;)
    {
        uint8_t n, c;
        if (!t_reader->next(n) || !t_reader->next(c))
            break;
        if (n != 0)
        {
            // In 4-bit data a run alternates between the two nibbles, high one first: count 5 with
            // byte 0x12 draws 1, 2, 1, 2, 1.
            for (uint32_t i = 0; i < n; i++)
                t_set(four_bit ? (i % 2 == 0 ? c >> 4 : c & 15) : c);
            continue;
        }
        // After a zero count the second byte is a code: 0 ends the row, 1 ends the bitmap, 2 moves
        // the position by two further bytes, and 3 or more announces that many literal pixels.
        if (c == 0)
        {
            x = 0;
            r++;
            continue;
        }
        if (c == 1)
        {
            // The only way to succeed: data that runs out before the end code fails, even if every
            // pixel has been drawn.
            t_ok = true;
            break;
        }
        if (c == 2)
        {
            uint8_t dx, dy;
            if (!t_reader->next(dx) || !t_reader->next(dy))
                break;
            x += dx;
            r += dy;
            continue;
        }
        // Five literal 4-bit pixels take 3 bytes, the last low nibble being unused. Literals are
        // padded to an even number of bytes, so one more byte is then read and dropped.
        uint32_t t_bytes = four_bit ? (c + 1u) / 2 : c;
        bool t_failed = false;
        for (uint32_t i = 0; i < t_bytes; i++)
        {
            uint8_t t_byte;
            if (!t_reader->next(t_byte))
            {
                t_failed = true;
                break;
            }
            if (!four_bit)
                t_set(t_byte);
            else
            {
                t_set(t_byte >> 4);
                if (2 * i + 1 < c)
                    t_set(t_byte & 15);
            }
        }
        uint8_t t_pad;
        if (t_failed || (t_bytes % 2 != 0 && !t_reader->next(t_pad)))
            break;
    }
    TQMemoryDelete(t_reader);
    return t_ok;
}

class BMPLoader : public TQImageLoader
{
public:
    explicit BMPLoader(TQFileHandle *stream, bool file) : TQImageLoader(stream), m_file(file) {}
    uint32_t getFormat() override { return kTQImageFormatBMP; }

protected:
    bool loadHeader(uint32_t &r_width, uint32_t &r_height, int32_t &r_hot_x, int32_t &r_hot_y, TQStringRef &,
                    uint32_t &r_frame_count, TQImageMetadata &r_metadata) override
    {
        TQFileHandle *t_stream = getStream();
        r_hot_x = r_hot_y = 0;
        // A bare bitmap starts directly at its info header. In a file 14 bytes precede it, and
        // their two 16-bit fields after the size are reported as the hot spot.
        if (m_file)
        {
            uint8_t t_magic[2];
            uint32_t t_size, t_hot_x, t_hot_y, t_offset;
            if (!ReadExact(t_stream, t_magic, 2) || !ReadLE32(t_stream, t_size) || !ReadU16(t_stream, t_hot_x) ||
                !ReadU16(t_stream, t_hot_y) || !ReadLE32(t_stream, t_offset))
                return false;
            r_hot_x = int32_t(t_hot_x);
            r_hot_y = int32_t(t_hot_y);
        }
        if (!ReadInfoHeader(t_stream, m_header))
            return false;
        r_width = uint32_t(m_header.width);
        r_height = uint32_t(m_header.height);
        r_frame_count = 1;
        r_metadata = {};
        return true;
    }

    bool loadFrames(TQImageBitmapFrame *&r_frames, uint32_t &r_count) override
    {
        TQFileHandle *t_stream = getStream();
        // Zeroed so that an index beyond the colours given yields pixel 0 in DecodeRGB rather than
        // an indeterminate value.
        uint32_t t_table[256] = {};
        uint32_t t_colors = 0;
        if (m_header.bits <= 8 && !ReadColorTable(t_stream, m_header, t_table, t_colors))
            return false;
        TQImageBitmap *t_bitmap = nullptr;
        // Cleared because run-length data may skip pixels; those stay 0, which is why transparency
        // is checked after decoding.
        if (!TQImageBitmapCreateCleared(uint32_t(m_header.width), uint32_t(m_header.height), t_bitmap))
            return false;
        bool t_ok;
        switch (m_header.compression)
        {
        case 1:
        case 2:
            t_ok = m_header.bits <= 8 &&
                   DecodeRLE(t_stream, m_header, t_table, t_colors, t_bitmap, m_header.compression == 2);
            if (t_ok)
                TQImageBitmapCheckTransparency(t_bitmap);
            break;
        case 3:
            t_ok = DecodeBitFields(t_stream, m_header, t_bitmap);
            break;
        default:
            t_ok = DecodeRGB(t_stream, m_header, t_table, t_bitmap);
            if (t_ok)
                TQImageBitmapCheckTransparency(t_bitmap);
            break;
        }
        if (!t_ok)
        {
            TQImageBitmapDestroy(t_bitmap);
            return false;
        }
        return MakeSingleFrame(t_bitmap, r_frames, r_count);
    }

private:
    bool m_file;
    BMPHeader m_header = {};
};

bool WriteAll(TQFileHandle *stream, const uint8_t *bytes, size_t count, uint32_t &x_total)
{
    if (!Write(stream, bytes, uindex_t(count)))
        return false;
    // Cannot wrap, because the exporter refuses files whose size does not fit 32 bits before it
    // writes anything.
    x_total += uint32_t(count);
    return true;
}

}  // namespace

bool TQImageLoaderCreateBMP(TQFileHandle *stream, TQImageLoader *&r_loader)
{
    TQImageLoader *t_loader = new (std::nothrow) BMPLoader(stream, true);
    if (t_loader == nullptr)
        return false;
    r_loader = t_loader;
    return true;
}

bool TQImageDecodeDIB(TQFileHandle *stream, TQImageBitmap *&r_bitmap)
{
    BMPLoader *t_loader = new (std::nothrow) BMPLoader(stream, false);
    if (t_loader == nullptr)
        return false;
    TQImageBitmapFrame *t_frames = nullptr;
    uint32_t t_count = 0;
    bool t_ok = t_loader->takeFrames(t_frames, t_count) && t_count != 0;
    delete t_loader;
    if (!t_ok)
    {
        TQImageBitmapFramesFree(t_frames, t_count);
        return false;
    }
    r_bitmap = t_frames[0].bitmap;
    // Detached first so that freeing the frame array does not destroy the bitmap now owned by the
    // caller.
    t_frames[0].bitmap = nullptr;
    TQImageBitmapFramesFree(t_frames, t_count);
    return true;
}

bool TQImageBitmapExportBMP(const TQImageBitmap *bitmap, TQFileHandle *stream, uint32_t &r_byte_count)
{
    TQImageIndexed *t_raster = nullptr;
    uint32_t t_colors = 0, t_bits = 24;
    // When the conversion succeeds the smallest of 1, 4 or 8 bits that can index the colours is
    // used: 5 colours take 4 bits, and the pixels start at 54 + 20 = 74. Otherwise t_raster stays
    // null and marks the 24-bit path below.
    if (TQImageBitmapToIndexedExact(bitmap, t_raster))
    {
        t_colors = t_raster->colorCount;
        t_bits = t_colors <= 2 ? 1 : t_colors <= 16 ? 4 : 8;
    }
    uint32_t t_offset = 54 + 4 * t_colors;
    uint64_t t_row_bytes = RowBytes(t_bits, bitmap->width);
    uint64_t t_file_size = t_offset + t_row_bytes * bitmap->height;
    if (t_file_size > UINT32_MAX || bitmap->width > INT32_MAX || bitmap->height > INT32_MAX)
    {
        TQImageIndexedFree(t_raster);
        return false;
    }
    uint8_t t_header[54] = {'B', 'M'};
    PutLE32(t_header + 2, uint32_t(t_file_size));
    PutLE32(t_header + 10, t_offset);
    PutLE32(t_header + 14, 40);
    PutLE32(t_header + 18, bitmap->width);
    PutLE32(t_header + 22, bitmap->height);
    PutLE16(t_header + 26, 1);
    PutLE16(t_header + 28, uint16_t(t_bits));
    PutLE32(t_header + 34, uint32_t(t_row_bytes * bitmap->height));
    PutLE32(t_header + 46, t_colors);
    uint32_t t_total = 0;
    uint8_t *t_row = nullptr;
    // The extra byte keeps the request above 0 for a bitmap of no width.
    bool t_ok = WriteAll(stream, t_header, sizeof t_header, t_total) && TQMemoryAllocate(size_t(t_row_bytes) + 1, t_row);
    for (uint32_t i = 0; t_ok && i < t_colors; i++)
    {
        const TQColor &t_colour = t_raster->colors[i];
        uint8_t t_entry[4] = {uint8_t(t_colour.blue >> 8), uint8_t(t_colour.green >> 8), uint8_t(t_colour.red >> 8),
                              0};
        t_ok = WriteAll(stream, t_entry, 4, t_total);
    }
    for (uint32_t r = 0; t_ok && r < bitmap->height; r++)
    {
        uint32_t y = bitmap->height - 1 - r;
        // Indices are merged in with OR, so bits of the row before must be gone; this also writes
        // the padding as zeros.
        memset(t_row, 0, size_t(t_row_bytes));
        if (t_raster != nullptr)
        {
            const uint8_t *t_indices = t_raster->pixels + size_t(y) * t_raster->stride;
            for (uint32_t x = 0; x < bitmap->width; x++)
            {
                uint64_t t_bit = uint64_t(x) * t_bits;
                t_row[t_bit / 8] |= uint8_t(t_indices[x] << (8 - t_bits - t_bit % 8));
            }
        }
        else
        {
            const uint32_t *t_pixels = RowOf(bitmap, y);
            for (uint32_t x = 0; x < bitmap->width; x++)
            {
                t_row[3 * x] = uint8_t(BlueOf(t_pixels[x]));
                t_row[3 * x + 1] = uint8_t(GreenOf(t_pixels[x]));
                t_row[3 * x + 2] = uint8_t(RedOf(t_pixels[x]));
            }
        }
        t_ok = WriteAll(stream, t_row, size_t(t_row_bytes), t_total);
    }
    TQMemoryDeallocate(t_row);
    TQImageIndexedFree(t_raster);
    // The count is reported only for a complete file; after a failure the stream may hold part of
    // one.
    if (t_ok)
        r_byte_count = t_total;
    return t_ok;
}
