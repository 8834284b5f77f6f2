// XWD window dumps: a header of 25 big-endian words, the window name, a
// colour table and the pixels. The loader also takes every stream whose
// first bytes name no other format.

#include "engine/objects/image/formats/image-format-support.h"
#include "engine/objects/image/formats/image-loader.h"
#include "foundation/memory.h"

#include <cstring>
#include <new>

using namespace image_format;

namespace
{

// Decodes window dumps from raw header words to pixels. loadHeader reads all the words into
// m_header, which these constants index, checks them and consumes the window name. loadFrames must
// follow it on the same stream: it reads the colour table, checks the row layout against the bytes
// left, and converts each row by its bits per pixel. The words after kColorCount are read only to
// keep the stream in step.
enum
{
    kHeaderSize,
    kFileVersion,
    kPixmapFormat,
    kPixmapDepth,
    kPixmapWidth,
    kPixmapHeight,
    kXOffset,
    kByteOrder,
    kBitmapUnit,
    kBitmapBitOrder,
    kBitmapPad,
    kBitsPerPixel,
    kBytesPerLine,
    kVisualClass,
    kRedMask,
    kGreenMask,
    kBlueMask,
    kBitsPerRGB,
    kColorMapEntries,
    kColorCount,
    kHeaderWords = 25,
};

// Gives the number of zero bits below the mask and the length of its lowest run of ones: 0xF800
// gives shift 11 and 5 bits. A zero mask must return early, because the first loop would never
// end.
void MaskShape(uint32_t mask, uint32_t &r_shift, uint32_t &r_bits)
{
    r_shift = r_bits = 0;
    if (mask == 0)
        return;
    while ((mask & 1) == 0)
        mask >>= 1, r_shift++;
    while ((mask & 1) != 0)
        mask >>= 1, r_bits++;
}

// Scales a masked field to eight bits. With mask 0xF800, 0x8000 gives 16, and 16 << 3 is 128; a
// field of 10 bits is shifted right by 2 instead. A zero mask gives 0.
uint32_t Channel(uint32_t value, uint32_t mask, uint32_t shift, uint32_t bits)
{
    uint32_t t_value = (value & mask) >> shift;
    return (bits <= 8 ? t_value << (8 - bits) : t_value >> (bits - 8)) & 0xFF;
}

class XWDLoader : public TQImageLoader
{
public:
    explicit XWDLoader(TQFileHandle *stream) : TQImageLoader(stream) {}
    uint32_t getFormat() override { return kTQImageFormatXWD; }

protected:
    bool loadHeader(uint32_t &r_width, uint32_t &r_height, int32_t &r_hot_x, int32_t &r_hot_y, TQStringRef &r_name,
                    uint32_t &r_frame_count, TQImageMetadata &r_metadata) override
    {
        TQFileHandle *t_stream = getStream();
        for (uint32_t i = 0; i < kHeaderWords; i++)
            if (!ReadBE32(t_stream, m_header[i]))
                return false;
        // What the header size leaves after the 25 words is the name: 104 gives 4 bytes. A size
        // below 100 wraps to a huge number, which the next test refuses.
        uint32_t t_name_length = m_header[kHeaderSize] - 100;
        // These limits protect fixed arrays: the name and its terminator fit 257 characters, and
        // the colours fit the table of 256 in loadFrames.
        if (m_header[kFileVersion] != 7 || t_name_length >= 257 || m_header[kColorCount] >= 257)
            return false;
        char t_name[257];
        if (!ReadExact(t_stream, t_name, t_name_length))
            return false;
        t_name[t_name_length] = '\0';
        if (!SizeIsAcceptable(m_header[kPixmapWidth], m_header[kPixmapHeight]))
            return false;
        TQStringRef t_string = nullptr;
        // strlen ends the name at its first zero byte, which may come before the stored length.
        if (!TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_name), uindex_t(strlen(t_name)),
                                           t_string))
            return false;
        TQValueRelease(r_name);
        r_name = t_string;
        r_width = m_header[kPixmapWidth];
        r_height = m_header[kPixmapHeight];
        r_hot_x = r_hot_y = 0;
        r_frame_count = 1;
        r_metadata = {};
        return true;
    }

    bool loadFrames(TQImageBitmapFrame *&r_frames, uint32_t &r_count) override;

private:
    uint32_t m_header[kHeaderWords] = {};
};

bool XWDLoader::loadFrames(TQImageBitmapFrame *&r_frames, uint32_t &r_count)
{
    TQFileHandle *t_stream = getStream();
    uint32_t t_table[256] = {};
    uint32_t t_colors = m_header[kColorCount] & 0xFFFF;
    for (uint32_t i = 0; i < t_colors; i++)
    {
        uint8_t t_entry[12];
        if (!ReadExact(t_stream, t_entry, 12))
            return false;
        // Red, green and blue are 16-bit big-endian values at offsets 4, 6 and 8, so these are
        // their high bytes. Entries are filed by their order in the stream.
        t_table[i] = Pixel(t_entry[4], t_entry[6], t_entry[8]);
    }
    uint32_t t_depth = m_header[kPixmapDepth] == 24 ? 32 : m_header[kPixmapDepth];
    uint32_t t_width = m_header[kPixmapWidth], t_height = m_header[kPixmapHeight];
    uint32_t t_bits = m_header[kBitsPerPixel];
    uint64_t t_line = m_header[kBytesPerLine];
    // Every row holds its pixels; bit counts without a layout of their own
    // take four bytes a pixel.
    bool t_known = t_bits == 1 || t_bits == 4 || t_bits == 8 || t_bits == 16 || t_bits == 32;
    // At 8 bits, a width of 100 needs lines of at least 100 bytes; at 24 bits it needs 400.
    // Without this, the pixel loop could read past the end of the data.
    if (t_line * 8 < uint64_t(t_width) * t_bits || (!t_known && t_line < uint64_t(t_width) * 4))
        return false;
    // In 64 bits, against what the stream still holds.
    uint64_t t_size = uint64_t(t_height) * t_line * (t_bits == 1 ? (t_depth == 0 ? 1 : t_depth) : 1);
    // The SIZE_MAX test matters where size_t has 32 bits and the cast below would cut the size
    // short.
    if (t_size > BytesLeft(t_stream) || t_size > SIZE_MAX)
        return false;
    uint8_t *t_data = nullptr;
    TQImageBitmap *t_bitmap = nullptr;
    // The extra byte keeps the request above zero when the pixel data is empty.
    if (!TQMemoryAllocate(size_t(t_size) + 1, t_data))
        return false;
    // The bitmap is created only after a full read, so on either failure the data buffer alone has
    // to be freed.
    if (!ReadExact(t_stream, t_data, uindex_t(t_size)) || !TQImageBitmapCreate(t_width, t_height, t_bitmap))
    {
        TQMemoryDeallocate(t_data);
        return false;
    }
    uint32_t t_shifts[3] = {}, t_counts[3] = {};
    const uint32_t t_masks[3] = {m_header[kRedMask], m_header[kGreenMask], m_header[kBlueMask]};
    for (int i = 0; i < 3; i++)
        MaskShape(t_masks[i], t_shifts[i], t_counts[i]);
    // An index past the table gives 0, a pixel with zero alpha.
    auto t_lookup = [&](uint32_t index) { return index < t_colors ? t_table[index] : 0; };
    for (uint32_t y = 0; y < t_height; y++)
    {
        const uint8_t *t_in = t_data + size_t(y) * t_line;
        uint32_t *t_out = RowOf(t_bitmap, y);
        for (uint32_t x = 0; x < t_width; x++)
        {
            switch (t_bits)
            {
            case 1:
                // The highest bit is the leftmost pixel, the reverse of XBM.
                t_out[x] = (t_in[x / 8] >> (7 - x % 8)) & 1 ? 0xFFFFFFFF : 0xFF000000;
                break;
            case 4:
                // The low half of the byte is the first pixel: 0x21 gives index 1 and then 2.
                t_out[x] = t_lookup((t_in[x / 2] >> (4 * (x % 2))) & 15);
                break;
            case 8:
                t_out[x] = t_lookup(t_in[x]);
                break;
            case 16:
            {
                uint16_t t_value;
                // Copied because a row can start at an odd address, where a direct 16-bit read is
                // not allowed on every machine.
                memcpy(&t_value, t_in + 2 * size_t(x), 2);
                t_out[x] = Pixel(Channel(t_value, t_masks[0], t_shifts[0], t_counts[0]),
                                 Channel(t_value, t_masks[1], t_shifts[1], t_counts[1]),
                                 Channel(t_value, t_masks[2], t_shifts[2], t_counts[2]));
                break;
            }
            case 32:
            {
                const uint8_t *b = t_in + 4 * size_t(x);
                t_out[x] = Pixel(b[0], b[1], b[2]);
                break;
            }
            default:
            {
                const uint8_t *b = t_in + 4 * size_t(x);
                // 24 bits per pixel comes here. The colour bytes run opposite to the 32-bit case,
                // and byte 0 is unused.
                t_out[x] = Pixel(b[3], b[2], b[1]);
                break;
            }
            }
        }
    }
    TQMemoryDeallocate(t_data);
    TQImageBitmapCheckTransparency(t_bitmap);
    return MakeSingleFrame(t_bitmap, r_frames, r_count);
}

}  // namespace

bool TQImageLoaderCreateXWD(TQFileHandle *stream, TQImageLoader *&r_loader)
{
    // The stream is not examined here; the checks in loadHeader are what turn away data of another
    // kind.
    TQImageLoader *t_loader = new (std::nothrow) XWDLoader(stream);
    if (t_loader == nullptr)
        return false;
    r_loader = t_loader;
    return true;
}
