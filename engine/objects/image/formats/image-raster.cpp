// Indexed rasters, the exact conversion and export dispatch.

#include "engine/objects/image/formats/image-raster.h"

#include "engine/objects/image/formats/image-formats.h"
#include "engine/objects/image/formats/image-palette.h"
#include "engine/script/exec-context.h"
#include "foundation/array.h"
#include "foundation/memory.h"
#include "foundation/name.h"

#include <cstring>

namespace
{

// Builds, converts and exports images of at most 256 colours. The exact conversion gives each
// distinct opaque colour its own palette entry and fails rather than lose anything; the general
// one tries that first, then maps to the driver's colours. Export sends a bitmap straight to the
// writer for its code or, when a palette is asked for, quantizes it first and turns the raster
// back into a bitmap for codes with no indexed writer. New rasters and bitmaps are handed over
// only on success.
constexpr uint32_t kBuckets = 719;
constexpr uint32_t kNoEntry = UINT32_MAX;

// Multiplying by 257 repeats the byte: 0x80 becomes 0x8080 and 255 becomes 65535. Taking the high
// byte, as TQImageIndexedToBitmap does, gives the old value back exactly.
TQColor ColorOfPixel(uint32_t pixel)
{
    return TQColor{uint16_t(((pixel >> 16) & 0xFF) * 257), uint16_t(((pixel >> 8) & 0xFF) * 257),
                   uint16_t((pixel & 0xFF) * 257)};
}

constexpr TQColor kWhite = {65535, 65535, 65535};

}  // namespace

// The colour table has room for 256 entries from the start, so colours can be added without
// growing it. An image of zero area gets no pixel block.
bool TQImageIndexedCreate(uint32_t width, uint32_t height, TQImageIndexed *&r_raster)
{
    if (!TQImageSizeIsAcceptable(width, height))
        return false;
    TQImageIndexed *t_raster = nullptr;
    if (!TQMemoryNew(sizeof(TQImageIndexed), t_raster))
        return false;
    t_raster->width = width;
    t_raster->height = height;
    t_raster->stride = width;
    t_raster->transparentIndex = kTQImageNoTransparentIndex;
    if (!TQMemoryAllocateZeroedArray(256, t_raster->colors) ||
        (size_t(width) * height != 0 && !TQMemoryNew(size_t(width) * height, t_raster->pixels)))
    {
        TQImageIndexedFree(t_raster);
        return false;
    }
    r_raster = t_raster;
    return true;
}

void TQImageIndexedFree(TQImageIndexed *raster)
{
    if (raster == nullptr)
        return;
    TQMemoryDeallocate(raster->pixels);
    TQMemoryFreeArray(raster->colors);
    TQMemoryDelete(raster);
}

// Any index outside the palette counts as none, so the marker set on creation needs no test of its
// own.
bool TQImageIndexedHasTransparency(const TQImageIndexed *raster)
{
    return raster->transparentIndex < raster->colorCount;
}

// A second call keeps the entry already there. A new one goes just past the last colour, so the
// table must still have its full room, as it has until TQImageBitmapToIndexedExact shrinks it.
bool TQImageIndexedAddTransparent(TQImageIndexed *raster)
{
    if (TQImageIndexedHasTransparency(raster))
        return true;
    if (raster->colorCount >= 256)
        return false;
    raster->transparentIndex = raster->colorCount;
    raster->colors[raster->colorCount++] = kWhite;
    return true;
}

// Looks up each opaque pixel in a chained hash table and numbers new colours in order of
// appearance. It gives up on a half-transparent pixel, or when more than 256 entries are needed,
// the transparent one included.
bool TQImageBitmapToIndexedExact(const TQImageBitmap *bitmap, TQImageIndexed *&r_raster)
{
    TQImageIndexed *t_raster = nullptr;
    if (!TQImageIndexedCreate(bitmap->width, bitmap->height, t_raster))
        return false;

    // At most 256 colours are ever entered, so the entries live in place.
    uint32_t t_heads[kBuckets];
    for (uint32_t &t_head : t_heads)
        t_head = kNoEntry;
    // index can differ from the entry's own position, because the transparent colour takes a
    // palette slot but no entry here. For red, clear, blue, the entries 0 and 1 carry the indices
    // 0 and 2.
    struct Entry
    {
        uint32_t next;
        uint32_t pixel;
        uint32_t index;
    } t_entries[256];
    uint32_t t_entry_count = 0;

    bool t_ok = true;
    for (uint32_t y = 0; t_ok && y < bitmap->height; y++)
    {
        const uint32_t *t_row =
            reinterpret_cast<const uint32_t *>(reinterpret_cast<const uint8_t *>(bitmap->pixels) + size_t(y) * bitmap->stride);
        uint8_t *t_out = t_raster->pixels + size_t(y) * t_raster->stride;
        for (uint32_t x = 0; x < bitmap->width; x++)
        {
            uint32_t t_pixel = t_row[x];
            uint32_t t_alpha = t_pixel >> 24;
            // The colour bits are ignored at alpha 0, so all clear pixels share one palette entry.
            if (t_alpha == 0)
            {
                if (!TQImageIndexedAddTransparent(t_raster))
                {
                    t_ok = false;
                    break;
                }
                t_out[x] = uint8_t(t_raster->transparentIndex);
                continue;
            }
            if (t_alpha != 255)
            {
                t_ok = false;
                break;
            }
            // Pixels that differ by 719 share a bucket: 0xFF000000 and 0xFF0002CF both fall in
            // 594, and comparing along the chain tells them apart.
            uint32_t t_bucket = t_pixel % kBuckets;
            uint32_t t_found = t_heads[t_bucket];
            while (t_found != kNoEntry && t_entries[t_found].pixel != t_pixel)
                t_found = t_entries[t_found].next;
            if (t_found == kNoEntry)
            {
                // This limit also keeps t_entries in bounds, since each new entry adds a colour.
                if (t_raster->colorCount >= 256)
                {
                    t_ok = false;
                    break;
                }
                t_found = t_entry_count++;
                t_entries[t_found] = Entry{t_heads[t_bucket], t_pixel, t_raster->colorCount};
                t_heads[t_bucket] = t_found;
                t_raster->colors[t_raster->colorCount++] = ColorOfPixel(t_pixel);
            }
            t_out[x] = uint8_t(t_entries[t_found].index);
        }
    }
    if (!t_ok)
    {
        TQImageIndexedFree(t_raster);
        return false;
    }
    // The table shrinks to the entries in use; keeping the larger block is
    // harmless when the shrink fails.
    TQColor *t_colors = nullptr;
    if (t_raster->colorCount != 0 &&
        TQMemoryReallocate(t_raster->colors, t_raster->colorCount * sizeof(TQColor), t_colors))
        t_raster->colors = t_colors;
    r_raster = t_raster;
    return true;
}

bool TQImageIndexedToBitmap(const TQImageIndexed *raster, TQImageBitmap *&r_bitmap)
{
    TQImageBitmap *t_bitmap = nullptr;
    if (!TQImageBitmapCreate(raster->width, raster->height, t_bitmap))
        return false;
    // Zeroed so that a pixel index beyond the palette gives the word 0 and not a stray value.
    uint32_t t_words[256] = {};
    for (uint32_t i = 0; i < raster->colorCount && i < 256; i++)
    {
        const TQColor &t_colour = raster->colors[i];
        t_words[i] = 0xFF000000u | uint32_t(t_colour.red >> 8) << 16 | uint32_t(t_colour.green >> 8) << 8 |
                     uint32_t(t_colour.blue >> 8);
    }
    bool t_transparent = TQImageIndexedHasTransparency(raster);
    if (t_transparent)
        t_words[raster->transparentIndex] = 0;
    // Records whether a clear pixel really occurs; a transparent palette entry that no pixel uses
    // does not set the flag.
    bool t_used = false;
    for (uint32_t y = 0; y < raster->height; y++)
    {
        const uint8_t *t_in = raster->pixels + size_t(y) * raster->stride;
        // Steps by width in whole words, so it counts on the new bitmap having no padding between
        // rows.
        uint32_t *t_out = t_bitmap->pixels + size_t(y) * raster->width;
        for (uint32_t x = 0; x < raster->width; x++)
        {
            t_out[x] = t_words[t_in[x]];
            t_used |= t_transparent && t_in[x] == raster->transparentIndex;
        }
    }
    t_bitmap->hasTransparency = t_used;
    t_bitmap->hasPartialAlpha = false;
    r_bitmap = t_bitmap;
    return true;
}

bool TQImageBitmapToIndexed(const TQImageBitmap *bitmap, bool dither, TQImageIndexed *&r_raster)
{
    if (TQImageBitmapToIndexedExact(bitmap, r_raster))
        return true;
    // 255 colours leave one slot free for the white entry that mapping with transparency adds; a
    // palette of 256 would make it fail.
    TQColor t_palette[255];
    for (uint32_t i = 0; i < 255; i++)
        t_palette[i] = TQUIDriver::getPaletteEntry(i);
    return TQImageMapToPalette(bitmap, t_palette, 255, dither, bitmap->hasTransparency, r_raster);
}

bool TQImageDataIsJPEG(const uint8_t *bytes, size_t length)
{
    return length > 8 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF &&
           (bytes[3] == 0xE0 || bytes[3] == 0xDB);
}

bool TQImageDataIsPNG(const uint8_t *bytes, size_t length)
{
    static const uint8_t kSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    return length >= 8 && memcmp(bytes, kSignature, 8) == 0;
}

// Relies on the order of the export codes: one placed between these two ends counts as raw too.
bool TQImageExportIsRawCode(uint32_t code)
{
    return (code >= kTQImageExportRaw && code <= kTQImageExportBGRA) || code == kTQImageExportPacked;
}

bool TQImageBitmapExport(const TQImageBitmap *bitmap, uint32_t code, bool dither, const TQImageMetadata *metadata,
                         TQFileHandle *stream, uint32_t &r_byte_count)
{
    switch (code)
    {
    case kTQImageExportGIF:
        return TQImageBitmapWriteGIF(bitmap, dither, stream, r_byte_count);
    case kTQImageExportJPEG:
        return TQImageBitmapWriteJPEG(bitmap, metadata, stream, r_byte_count);
    case kTQImageExportPNG:
        return TQImagePNGWrite(bitmap, metadata, stream, r_byte_count);
    case kTQImageExportARGB:
    case kTQImageExportABGR:
    case kTQImageExportRGBA:
    case kTQImageExportBGRA:
        return TQImageBitmapExportRaw(bitmap, code, stream, r_byte_count);
    case kTQImageExportPacked:
        return TQImageBitmapExportPacked(bitmap, stream, r_byte_count);
    case kTQImageExportBMP:
        return TQImageBitmapExportBMP(bitmap, stream, r_byte_count);
    // A code not listed above is written as PPM and not refused.
    default:
        return TQImageBitmapExportPPM(bitmap, stream, r_byte_count);
    }
}

bool TQImageExport(const TQImageBitmap *bitmap, uint32_t code, const TQImagePaletteSpec *palette, bool dither,
                   const TQImageMetadata *metadata, TQFileHandle *stream, TQFileHandle *mask_stream,
                   uint32_t &r_byte_count)
{
    bool t_written;
    if (palette != nullptr && palette->kind != 0)
    {
        TQImageIndexed *t_raster = nullptr;
        // Transparent pixels are kept only for GIF and PNG; for other codes the quantizer is told
        // not to keep them.
        bool t_keep = code == kTQImageExportGIF || code == kTQImageExportPNG;
        if (!TQImageQuantize(bitmap, *palette, dither, t_keep, t_raster))
            return false;
        switch (code)
        {
        case kTQImageExportPNG:
            t_written = TQImagePNGWriteIndexed(t_raster, metadata, stream, r_byte_count);
            break;
        case kTQImageExportPacked:
            t_written = TQImageIndexedExportPacked(t_raster, stream, r_byte_count);
            break;
        case kTQImageExportGIF:
            t_written = TQImageIndexedWriteGIF(t_raster, stream, r_byte_count);
            break;
        // The palette's colours are expanded to pixels and go through the plain export. If the
        // expansion fails, the export is skipped and t_bitmap is still null.
        default:
        {
            TQImageBitmap *t_bitmap = nullptr;
            t_written = TQImageIndexedToBitmap(t_raster, t_bitmap) &&
                        TQImageBitmapExport(t_bitmap, code, dither, metadata, stream, r_byte_count);
            TQImageBitmapDestroy(t_bitmap);
            break;
        }
        }
        TQImageIndexedFree(t_raster);
    }
    else
        t_written = TQImageBitmapExport(bitmap, code, dither, metadata, stream, r_byte_count);
    // The mask comes from the source bitmap, so it still shows transparency that quantizing did
    // not keep. It is written only after the image itself succeeded.
    if (t_written && mask_stream != nullptr)
        return TQImageBitmapExportPBMMask(bitmap, mask_stream, r_byte_count);
    return t_written;
}

// Returns true in every case: a null array, or a density that is missing or not a number, only
// clears the density flag and leaves the other flags as they were.
bool TQImageMetadataFromArray(TQExecContext &ctxt, TQArrayRef array, TQImageMetadata &r_metadata)
{
    TQValueRef t_value = nullptr;
    double t_density = 0;
    if (array != nullptr && TQArrayFetchValue(array, false, TQNAME("density"), t_value) &&
        ctxt.convertToReal(t_value, t_density))
    {
        r_metadata.flags |= kTQImageMetadataHasDensity;
        r_metadata.density = t_density;
    }
    else
        r_metadata.flags &= ~kTQImageMetadataHasDensity;
    return true;
}
