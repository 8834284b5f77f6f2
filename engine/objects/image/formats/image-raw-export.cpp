// Headerless exports: raw 32-bit pixels in four byte orders and packed
// colour indices; and PNG bytes as a data value.

#include "engine/objects/image/formats/image-format-support.h"
#include "engine/objects/image/formats/image-formats.h"
#include "engine/runtime/file-handles.h"
#include "foundation/data.h"
#include "foundation/memory.h"

#include <cstring>

using namespace image_format;

namespace
{

// Both row exporters build one output row at a time in a temporary buffer and send it through
// WriteAll, which adds to the running total only after a successful write. A failed write ends the
// row loop, the buffer is still freed, and the caller's byte count stays as it was. The packed
// bitmap export goes through an indexed raster, the PNG export through a memory stream.
bool WriteAll(TQFileHandle *stream, const void *bytes, size_t count, uint32_t &x_total)
{
    if (!Write(stream, bytes, uindex_t(count)))
        return false;
    x_total += uint32_t(count);
    return true;
}

}  // namespace

bool TQImageBitmapExportRaw(const TQImageBitmap *bitmap, uint32_t code, TQFileHandle *stream,
                            uint32_t &r_byte_count)
{
    uint32_t t_total = 0;
    // An empty bitmap succeeds with 0 bytes, before a row buffer of size 0 would be requested.
    if (bitmap->height == 0 || bitmap->width == 0)
    {
        r_byte_count = 0;
        return true;
    }
    uint8_t *t_row = nullptr;
    if (!TQMemoryAllocate(size_t(bitmap->width) * 4, t_row))
        return false;
    bool t_ok = true;
    for (uint32_t y = 0; t_ok && y < bitmap->height; y++)
    {
        const uint32_t *t_pixels = RowOf(bitmap, y);
        for (uint32_t x = 0; x < bitmap->width; x++)
        {
            uint8_t a = uint8_t(AlphaOf(t_pixels[x])), r = uint8_t(RedOf(t_pixels[x])),
                    g = uint8_t(GreenOf(t_pixels[x])), b = uint8_t(BlueOf(t_pixels[x]));
            uint8_t *t_out = t_row + size_t(x) * 4;
            switch (code)
            {
            case kTQImageExportARGB:
                t_out[0] = a, t_out[1] = r, t_out[2] = g, t_out[3] = b;
                break;
            case kTQImageExportABGR:
                t_out[0] = a, t_out[1] = b, t_out[2] = g, t_out[3] = r;
                break;
            case kTQImageExportBGRA:
                t_out[0] = b, t_out[1] = g, t_out[2] = r, t_out[3] = a;
                break;
            // RGBA order also serves every code not named above, kTQImageExportRaw among them.
            default:
                t_out[0] = r, t_out[1] = g, t_out[2] = b, t_out[3] = a;
                break;
            }
        }
        t_ok = WriteAll(stream, t_row, size_t(bitmap->width) * 4, t_total);
    }
    TQMemoryDeallocate(t_row);
    if (t_ok)
        r_byte_count = t_total;
    return t_ok;
}

bool TQImageIndexedExportPacked(const TQImageIndexed *raster, TQFileHandle *stream, uint32_t &r_byte_count)
{
    // The depth doubles until it can hold every index: for 5 colours it passes 2 (4 values) and
    // stops at 4 (16 values).
    uint32_t t_bits = 1;
    while (t_bits < 8 && (1u << t_bits) < raster->colorCount)
        t_bits *= 2;
    // Rows are padded to whole bytes: 5 pixels of 4 bits are 20 bits, and (20 + 7) / 8 gives 3.
    size_t t_row_bytes = (size_t(t_bits) * raster->width + 7) / 8;
    uint8_t *t_row = nullptr;
    if (!TQMemoryAllocate(t_row_bytes + 1, t_row))
        return false;
    uint32_t t_total = 0;
    bool t_ok = true;
    for (uint32_t y = 0; t_ok && y < raster->height; y++)
    {
        // Pixels are ORed in below, so the bits of the previous row must be cleared.
        memset(t_row, 0, t_row_bytes);
        const uint8_t *t_indices = raster->pixels + size_t(y) * raster->stride;
        for (uint32_t x = 0; x < raster->width; x++)
        {
            size_t t_bit = size_t(x) * t_bits;
            // The leftmost pixel takes the highest bits: at 2 bits, pixel 2 starts at bit 4 and is
            // shifted left by 8 - 2 - 4 = 2.
            t_row[t_bit / 8] |= uint8_t((t_indices[x] & ((1u << t_bits) - 1)) << (8 - t_bits - t_bit % 8));
        }
        t_ok = WriteAll(stream, t_row, t_row_bytes, t_total);
    }
    TQMemoryDeallocate(t_row);
    if (t_ok)
        r_byte_count = t_total;
    return t_ok;
}

bool TQImageBitmapExportPacked(const TQImageBitmap *bitmap, TQFileHandle *stream, uint32_t &r_byte_count)
{
    TQImageIndexed *t_raster = nullptr;
    if (!TQImageBitmapToIndexedExact(bitmap, t_raster))
        return false;
    bool t_ok = TQImageIndexedExportPacked(t_raster, stream, r_byte_count);
    TQImageIndexedFree(t_raster);
    return t_ok;
}

bool TQImageBitmapCopyPNGData(const TQImageBitmap *bitmap, TQDataRef &r_data)
{
    TQFileHandle *t_stream = nullptr;
    if ((t_stream = TQMemoryFileHandleCreate()) == nullptr)
        return false;
    uint32_t t_count = 0;
    void *t_bytes = nullptr;
    uindex_t t_length = 0;
    bool t_ok = TQImagePNGWrite(bitmap, nullptr, t_stream, t_count) && t_stream->takeBuffer(t_bytes, t_length);
    // Closed on either outcome. After a successful takeBuffer the bytes belong to this method,
    // which frees them once the data value was made.
    t_stream->close();
    if (!t_ok)
        return false;
    t_ok = TQDataCreateWithBytes(static_cast<const uint8_t *>(t_bytes), t_length, r_data);
    TQMemoryDeallocate(t_bytes);
    return t_ok;
}
