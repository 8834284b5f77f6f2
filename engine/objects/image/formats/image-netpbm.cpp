// Netpbm: the plain and raw bitmap, grey map and colour map forms (P1-P6)
// read into one frame; colour maps (P6) and alpha masks (P4) written.

#include "engine/objects/image/formats/image-format-support.h"
#include "engine/objects/image/formats/image-formats.h"
#include "engine/objects/image/formats/image-loader.h"
#include "engine/objects/image/formats/image-netpbm.h"
#include "foundation/memory.h"

#include <cstdio>
#include <cstring>
#include <new>

using namespace image_format;

namespace
{

// No number needs more characters; a longer token is refused rather than
// grown without end.
constexpr uint32_t kMaximumToken = 64;

// A buffered reader over the stream for tokens and raw rows.
class PBMReader
{
public:
    // The stream is borrowed; the buffer is allocated by the first fill, not here.
    explicit PBMReader(TQFileHandle *stream) : m_stream(stream) {}
    ~PBMReader() { TQMemoryDeallocate(m_buffer); }

    // The next white-space separated token, comments removed.
    bool token(char (&r_text)[kMaximumToken + 1])
    {
        // The white space that ends a token stays in the buffer, and the raw forms count on that
        // to find their separator byte. After a false return r_text may lack its terminator.
        uint32_t t_length = 0;
        bool t_started = false;
        for (;;)
        {
            if (m_position == m_end && !fill())
            {
                // The end of the stream also ends a token, so a last number needs no line end
                // after it.
                if (t_started)
                    break;
                return false;
            }
            char t_char = char(m_buffer[m_position]);
            // A comment vanishes together with its line end, even inside a token: 12#x, a line end
            // and 34 read as the one token 1234.
            if (t_char == '#')
            {
                if (!skipComment())
                {
                    if (t_started)
                        break;
                    return false;
                }
                continue;
            }
            bool t_space = t_char == ' ' || t_char == '\t' || t_char == '\n' || t_char == '\r';
            if (t_space)
            {
                if (t_started)
                    break;
                m_position++;
                continue;
            }
            // The 65th character is refused; the extra place in r_text is for the terminator.
            if (t_length == kMaximumToken)
                return false;
            r_text[t_length++] = t_char;
            t_started = true;
            m_position++;
        }
        r_text[t_length] = '\0';
        return true;
    }

    // Fails on a missing token as well as on one that is not wholly a number: 12a is refused, not
    // read as 12.
    bool integer(int64_t &r_value)
    {
        char t_text[kMaximumToken + 1];
        return token(t_text) && ParseInteger(t_text, r_value);
    }

    // Hands out what fill has read ahead before turning to the stream; reading m_stream directly
    // would skip those bytes. With 100 bytes buffered and 300 wanted, 100 are copied and 200 read
    // straight into the caller's memory.
    bool bytes(uint8_t *buffer, uint64_t count)
    {
        uint64_t t_buffered = m_end - m_position;
        uint64_t t_take = t_buffered < count ? t_buffered : count;
        memcpy(buffer, m_buffer + m_position, size_t(t_take));
        m_position += uint32_t(t_take);
        return t_take == count || ReadExact(m_stream, buffer + t_take, uindex_t(count - t_take));
    }

private:
    // Takes an optional sign, then decimal or 0x digits: -0x1F gives -31. A text without digits,
    // such as + or 0x, is refused.
    static bool ParseInteger(const char *text, int64_t &r_value)
    {
        const char *t_at = text;
        bool t_negative = *t_at == '-';
        if (*t_at == '-' || *t_at == '+')
            t_at++;
        uint32_t t_base = 10;
        if (t_at[0] == '0' && (t_at[1] == 'x' || t_at[1] == 'X'))
            t_base = 16, t_at += 2;
        if (*t_at == '\0')
            return false;
        int64_t t_value = 0;
        for (; *t_at != '\0'; t_at++)
        {
            char c = *t_at;
            uint32_t t_digit;
            if (c >= '0' && c <= '9')
                t_digit = uint32_t(c - '0');
            else if (t_base == 16 && c >= 'a' && c <= 'f')
                t_digit = uint32_t(c - 'a' + 10);
            else if (t_base == 16 && c >= 'A' && c <= 'F')
                t_digit = uint32_t(c - 'A' + 10);
            else
                return false;
            // Testing after each digit keeps the 64-bit product from overflowing: the value before
            // it is at most 2147483647 and grows at most sixteenfold. Results lie between
            // -2147483647 and 2147483647.
            t_value = t_value * t_base + t_digit;
            if (t_value > INT32_MAX)
                return false;
        }
        r_value = t_negative ? -t_value : t_value;
        return true;
    }

    // Drops the comment up to and including its line end from the buffer.
    bool skipComment()
    {
        for (;;)
        {
            if (m_position == m_end && !fill())
                return false;
            char t_char = char(m_buffer[m_position++]);
            if (t_char == '\n' || t_char == '\r')
                return true;
        }
    }

    // Call this only once the buffer is used up, since it overwrites the contents and restarts at
    // 0. A short read is fine, as m_end records what came; a read of nothing counts as the end.
    bool fill()
    {
        if (m_buffer == nullptr && !TQMemoryAllocate(kCapacity, m_buffer))
            return false;
        uindex_t t_read = 0;
        uint32_t t_status = TQFileHandleRead(m_buffer, kCapacity, m_stream, t_read);
        if (t_status == kTQStreamStatusError || t_read == 0)
            return false;
        m_position = 0;
        m_end = uint32_t(t_read);
        return true;
    }

    static constexpr uint32_t kCapacity = 256;
    TQFileHandle *m_stream;
    uint8_t *m_buffer = nullptr;
    // Unread bytes lie from m_position up to m_end; equal values, as at the start, mean an empty
    // buffer.
    uint32_t m_position = 0;
    uint32_t m_end = 0;
};

// Both hooks share one reader, because after the header it already holds the first pixel bytes.
// loadHeader also leaves m_form and m_maximum for loadFrames. As the reader fetches up to 256
// bytes at a time, the stream may end up past the image.
class NetPBMLoader : public TQImageLoader
{
public:
    explicit NetPBMLoader(TQFileHandle *stream) : TQImageLoader(stream), m_reader(stream) {}
    uint32_t getFormat() override { return kTQImageFormatNetPBM; }

protected:
    bool loadHeader(uint32_t &r_width, uint32_t &r_height, int32_t &r_hot_x, int32_t &r_hot_y, TQStringRef &,
                    uint32_t &r_frame_count, TQImageMetadata &r_metadata) override
    {
        char t_magic[kMaximumToken + 1];
        // The terminator must follow the digit, so P12 is refused. A lone P fails at t_magic[1],
        // where the terminator is below '1'.
        if (!m_reader.token(t_magic) || t_magic[0] != 'P' || t_magic[1] < '1' || t_magic[1] > '6' ||
            t_magic[2] != '\0')
            return false;
        m_form = uint32_t(t_magic[1] - '0');
        int64_t t_width, t_height, t_maximum = 1;
        if (!m_reader.integer(t_width) || !m_reader.integer(t_height))
            return false;
        // The bitmap forms P1 and P4 carry no maximum in their header, so theirs stays 1.
        if (m_form != 1 && m_form != 4 && !m_reader.integer(t_maximum))
            return false;
        // A maximum of 0 cannot scale samples.
        if (t_maximum < 1 || t_maximum > 65535 || !SizeIsAcceptable(t_width, t_height))
            return false;
        m_maximum = uint32_t(t_maximum);
        r_width = uint32_t(t_width);
        r_height = uint32_t(t_height);
        r_hot_x = r_hot_y = 0;
        r_frame_count = 1;
        r_metadata = {};
        return true;
    }

    bool loadFrames(TQImageBitmapFrame *&r_frames, uint32_t &r_count) override
    {
        uint32_t t_width, t_height;
        if (!getGeometry(t_width, t_height))
            return false;
        TQImageBitmap *t_bitmap = nullptr;
        uint16_t *t_samples = nullptr;
        uint8_t *t_row = nullptr;
        // Colour forms have three samples per pixel, the others one, and a maximum above 255
        // doubles the raw size. For 10 pixels a P6 row takes 30 bytes at maximum 255 and 60 at
        // 65535, while a P4 row packs them into 2.
        uint32_t t_components = m_form == 3 || m_form == 6 ? 3 : 1;
        bool t_wide = m_maximum > 255;
        uint64_t t_count = uint64_t(t_components) * t_width;
        uint64_t t_row_bytes = m_form == 4 ? (uint64_t(t_width) + 7) / 8 : t_count * (t_wide ? 2 : 1);
        bool t_ok = TQImageBitmapCreate(t_width, t_height, t_bitmap) &&
                    TQMemoryAllocate(size_t(t_count) * 2, t_samples) &&
                    TQMemoryAllocate(size_t(t_row_bytes) + 1, t_row);
        // In the raw forms one white-space byte parts the header from the data. Exactly one is
        // dropped, since a data byte may itself have the value of a space or line end.
        if (t_ok && m_form >= 4)
        {
            uint8_t t_space;
            t_ok = m_reader.bytes(&t_space, 1);
        }
        for (uint32_t y = 0; t_ok && y < t_height; y++)
        {
            t_ok = m_form <= 3 ? readPlainRow(t_samples, t_count) : readRawRow(t_samples, t_count, t_row, t_row_bytes);
            if (!t_ok)
                break;
            // From here on each sample is on the scale of 0 to 255, so building the pixels needs
            // no knowledge of form or maximum.
            TQNetPBMScaleSamples(t_samples, m_maximum, uint32_t(t_count), m_form == 1 || m_form == 4);
            uint32_t *t_out = RowOf(t_bitmap, y);
            for (uint32_t x = 0; x < t_width; x++)
            {
                const uint16_t *t_in = t_samples + size_t(x) * t_components;
                t_out[x] = t_components == 3 ? Pixel(t_in[0], t_in[1], t_in[2]) : Pixel(t_in[0], t_in[0], t_in[0]);
            }
        }
        // The row buffers are released on both paths, the bitmap only on failure: on success it
        // goes into the frame.
        TQMemoryDeallocate(t_samples);
        TQMemoryDeallocate(t_row);
        if (!t_ok)
        {
            TQImageBitmapDestroy(t_bitmap);
            return false;
        }
        t_bitmap->hasTransparency = t_bitmap->hasPartialAlpha = false;
        return MakeSingleFrame(t_bitmap, r_frames, r_count);
    }

private:
    // Samples are tokens, so line breaks in the text need not match the rows. A value outside 0 to
    // m_maximum fails the whole image, which also keeps the 16-bit cast exact.
    bool readPlainRow(uint16_t *samples, uint64_t count)
    {
        for (uint64_t i = 0; i < count; i++)
        {
            int64_t t_value;
            if (!m_reader.integer(t_value) || t_value < 0 || t_value > int64_t(m_maximum))
                return false;
            samples[i] = uint16_t(t_value);
        }
        return true;
    }

    bool readRawRow(uint16_t *samples, uint64_t count, uint8_t *row, uint64_t row_bytes)
    {
        if (!m_reader.bytes(row, row_bytes))
            return false;
        if (m_form == 4)
        {
            // The highest bit is the leftmost pixel: pixel 9 is bit 6 of row[1]. Padding bits at
            // the end of a row are read but not looked at.
            for (uint64_t i = 0; i < count; i++)
                samples[i] = (row[i / 8] >> (7 - i % 8)) & 1;
            return true;
        }
        bool t_wide = m_maximum > 255;
        // Two-byte samples come high byte first: 0x12 0x34 gives 0x1234.
        for (uint64_t i = 0; i < count; i++)
            samples[i] = t_wide ? uint16_t(row[2 * i] << 8 | row[2 * i + 1]) : row[i];
        return true;
    }

    PBMReader m_reader;
    uint32_t m_form = 0;
    uint32_t m_maximum = 1;
};

// The total grows only after a successful write, so a failed one is not counted.
bool WriteAll(TQFileHandle *stream, const void *bytes, size_t count, uint32_t &x_total)
{
    if (!Write(stream, bytes, uindex_t(count)))
        return false;
    x_total += uint32_t(count);
    return true;
}

}  // namespace

void TQNetPBMScaleSamples(uint16_t *samples, uint32_t maximum, uint32_t count, bool bitmap_form)
{
    // Full-scale bytes stay as they are.
    if (maximum == 255 && !bitmap_form)
        return;
    // Scales in place and rounds down: with a maximum of 15, a sample of 7 becomes 7 * 255 / 15 =
    // 119.
    for (uint32_t i = 0; i < count; i++)
    {
        uint32_t t_value = samples[i];
        if (bitmap_form)
            t_value = t_value == 1 ? 0 : 255;
        else
            t_value = uint32_t(uint64_t(t_value) * 255 / maximum) & 0xFF;
        samples[i] = uint16_t(t_value);
    }
}

bool TQImageLoaderCreateNetPBM(TQFileHandle *stream, TQImageLoader *&r_loader)
{
    TQImageLoader *t_loader = new (std::nothrow) NetPBMLoader(stream);
    if (t_loader == nullptr)
        return false;
    r_loader = t_loader;
    return true;
}

bool TQImageDecodeNetPBM(TQFileHandle *stream, TQImageBitmap *&r_bitmap)
{
    TQImageLoader *t_loader = nullptr;
    if (!TQImageLoaderCreateNetPBM(stream, t_loader))
        return false;
    TQImageBitmapFrame *t_frames = nullptr;
    uint32_t t_count = 0;
    bool t_ok = t_loader->takeFrames(t_frames, t_count) && t_count != 0;
    // The frames belong to this function once taken, so the loader can go before they are used.
    delete t_loader;
    if (!t_ok)
    {
        TQImageBitmapFramesFree(t_frames, t_count);
        return false;
    }
    r_bitmap = t_frames[0].bitmap;
    // Clearing the pointer keeps the bitmap out of the freeing that follows; it now belongs to the
    // caller.
    t_frames[0].bitmap = nullptr;
    TQImageBitmapFramesFree(t_frames, t_count);
    return true;
}

// Writes the header, then the rows as red, green and blue bytes; alpha is dropped. r_byte_count is
// set only on success: a 2 by 2 bitmap gives 11 header bytes and 12 pixel bytes, 23 in all. A
// failure can leave part of the image in the stream.
bool TQImageBitmapExportPPM(const TQImageBitmap *bitmap, TQFileHandle *stream, uint32_t &r_byte_count)
{
    char t_header[64];
    int t_length = snprintf(t_header, sizeof t_header, "P6\n%u %u\n255\n", bitmap->width, bitmap->height);
    uint32_t t_total = 0;
    uint8_t *t_row = nullptr;
    bool t_ok = WriteAll(stream, t_header, size_t(t_length), t_total) &&
                TQMemoryAllocate(size_t(bitmap->width) * 3 + 1, t_row);
    for (uint32_t y = 0; t_ok && y < bitmap->height; y++)
    {
        const uint32_t *t_pixels = RowOf(bitmap, y);
        for (uint32_t x = 0; x < bitmap->width; x++)
        {
            t_row[3 * x] = uint8_t(RedOf(t_pixels[x]));
            t_row[3 * x + 1] = uint8_t(GreenOf(t_pixels[x]));
            t_row[3 * x + 2] = uint8_t(BlueOf(t_pixels[x]));
        }
        t_ok = WriteAll(stream, t_row, size_t(bitmap->width) * 3, t_total);
    }
    TQMemoryDeallocate(t_row);
    if (t_ok)
        r_byte_count = t_total;
    return t_ok;
}

// An alpha above 0 sets the bit, so a faint pixel counts as fully inside the mask. Set bits mean
// black: read back through the loader, inside pixels become 0 and the others 255.
bool TQImageBitmapExportPBMMask(const TQImageBitmap *bitmap, TQFileHandle *stream, uint32_t &r_byte_count)
{
    char t_header[64];
    int t_length = snprintf(t_header, sizeof t_header, "P4\n%u %u\n", bitmap->width, bitmap->height);
    uint32_t t_total = 0;
    size_t t_row_bytes = (size_t(bitmap->width) + 7) / 8;
    uint8_t *t_row = nullptr;
    bool t_ok =
        WriteAll(stream, t_header, size_t(t_length), t_total) && TQMemoryAllocate(t_row_bytes + 1, t_row);
    for (uint32_t y = 0; t_ok && y < bitmap->height; y++)
    {
        // The loop below only sets bits, so those of the previous row must be cleared first.
        memset(t_row, 0, t_row_bytes);
        const uint32_t *t_pixels = RowOf(bitmap, y);
        // The leftmost pixel takes the highest bit: x = 9 sets 0x40 in byte 1.
        for (uint32_t x = 0; x < bitmap->width; x++)
            if (AlphaOf(t_pixels[x]) > 0)
                t_row[x / 8] |= uint8_t(0x80 >> (x % 8));
        t_ok = WriteAll(stream, t_row, t_row_bytes, t_total);
    }
    TQMemoryDeallocate(t_row);
    if (t_ok)
        r_byte_count = t_total;
    return t_ok;
}

void TQExpandPackedPixels(uint8_t *destination, const uint8_t *packed, uint32_t count, uint32_t bits,
                          bool high_first)
{
    uint32_t t_per_byte = 8 / bits;
    uint32_t t_mask = (1u << bits) - 1;
    // From the last value backwards, so that the destination may be the
    // packed row itself.
    for (uint32_t i = count; i-- > 0;)
    {
        // With bits 2 and i 5, the value sits in byte 1, slot 1: the shift is 4 with high_first
        // and 2 without. As i / t_per_byte is never greater than i, a write in place cannot hit a
        // byte that a later step still reads.
        uint32_t t_slot = i % t_per_byte;
        uint32_t t_shift = high_first ? 8 - bits * (t_slot + 1) : bits * t_slot;
        destination[i] = uint8_t((packed[i / t_per_byte] >> t_shift) & t_mask);
    }
}
