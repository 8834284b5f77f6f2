// Bitmap records, their copies and flips, and the frames made from them.

#include "engine/objects/image/formats/image-bitmap.h"

#include "foundation/memory.h"

#include <algorithm>
#include <cstring>

namespace
{

// Creates, copies, edits and converts 32-bit bitmaps whose alpha sits in the top byte of each
// pixel. Creation goes through one function that applies the process-wide decode limit, and the
// copies and flips build on it. Each bitmap caches two flags, for any alpha below 255 and for
// alpha strictly between 0 and 255; the raster format, premultiplying and bounds code trust them
// without looking at pixels. Code that changes alpha must therefore keep the flags current or have
// them recomputed. Frames pair a bitmap with its scales and can hand their pixels over to an
// image.
uint64_t s_decode_limit = kTQImageDefaultDecodeLimit;

inline uint32_t *Row(const TQImageBitmap *bitmap, uint32_t y)
{
    // The stride counts bytes, so the step is made on a byte pointer before the cast back to
    // pixels. Widening y first keeps the product from wrapping in 32 bits.
    return reinterpret_cast<uint32_t *>(reinterpret_cast<uint8_t *>(bitmap->pixels) + size_t(y) * bitmap->stride);
}

// Both flags from scratch; the first partial alpha ends the scan.
void RecomputeFlags(TQImageBitmap *bitmap)
{
    bitmap->hasTransparency = false;
    bitmap->hasPartialAlpha = false;
    for (uint32_t y = 0; y < bitmap->height; y++)
    {
        const uint32_t *t_row = Row(bitmap, y);
        for (uint32_t x = 0; x < bitmap->width; x++)
        {
            // Alpha 0 sets only hasTransparency, while 1 to 254 settles both flags. An opaque
            // bitmap is scanned to its last pixel.
            uint32_t t_alpha = t_row[x] >> 24;
            if (t_alpha == 255)
                continue;
            bitmap->hasTransparency = true;
            if (t_alpha != 0)
            {
                bitmap->hasPartialAlpha = true;
                return;
            }
        }
    }
}

}  // namespace

void TQImageSetDecodeLimit(uint64_t pixels)
{
    s_decode_limit = pixels;
}

uint64_t TQImageGetDecodeLimit()
{
    return s_decode_limit;
}

bool TQImageSizeIsAcceptable(uint64_t width, uint64_t height)
{
    // The sides are tested first, so the product is formed only from sides within the maximum.
    // Both limits are inclusive, and a zero side passes.
    return width <= kTQImageMaximumSide && height <= kTQImageMaximumSide && width * height <= s_decode_limit;
}

// The pixels are not cleared here, so a caller must write them all before reading them. A zero
// width or height gets a record without a pixel buffer, which is why other functions test pixels
// for null. r_bitmap is set only on success.
bool TQImageBitmapCreate(uint32_t width, uint32_t height, TQImageBitmap *&r_bitmap)
{
    if (!TQImageSizeIsAcceptable(width, height))
        return false;
    // In 64 bits: width x height x 4 wraps 32 bits long before the limits.
    uint64_t t_size = uint64_t(width) * height * 4;
    // Matters where size_t is 32 bits: the cast in the allocation below would otherwise drop the
    // high bits and yield too small a buffer.
    if (t_size > SIZE_MAX)
        return false;
    TQImageBitmap *t_bitmap = nullptr;
    if (!TQMemoryNew(sizeof(TQImageBitmap), t_bitmap))
        return false;
    t_bitmap->width = width;
    t_bitmap->height = height;
    t_bitmap->stride = width * 4;
    if (t_size != 0 && !TQMemoryAllocate(size_t(t_size), t_bitmap->pixels))
    {
        TQMemoryDelete(t_bitmap);
        return false;
    }
    r_bitmap = t_bitmap;
    return true;
}

// Clears only the pixels; the flags are not updated to match the zero alpha.
bool TQImageBitmapCreateCleared(uint32_t width, uint32_t height, TQImageBitmap *&r_bitmap)
{
    if (!TQImageBitmapCreate(width, height, r_bitmap))
        return false;
    if (r_bitmap->pixels != nullptr)
        memset(r_bitmap->pixels, 0, size_t(r_bitmap->stride) * height);
    return true;
}

void TQImageBitmapDestroy(TQImageBitmap *bitmap)
{
    if (bitmap == nullptr)
        return;
    TQMemoryDeallocate(bitmap->pixels);
    TQMemoryDelete(bitmap);
}

bool TQImageBitmapCopy(const TQImageBitmap *bitmap, TQImageBitmap *&r_copy)
{
    if (bitmap == nullptr)
        return false;
    if (!TQImageBitmapCreateWithPixels(bitmap->pixels, bitmap->stride, bitmap->width, bitmap->height, r_copy))
        return false;
    // The pixels are identical, so the flags can be taken over without a scan; CreateWithPixels
    // leaves them to its caller.
    r_copy->hasTransparency = bitmap->hasTransparency;
    r_copy->hasPartialAlpha = bitmap->hasPartialAlpha;
    return true;
}

bool TQImageBitmapCreateWithPixels(const void *pixels, uint32_t stride, uint32_t width, uint32_t height,
                                   TQImageBitmap *&r_bitmap)
{
    TQImageBitmap *t_bitmap = nullptr;
    if (!TQImageBitmapCreate(width, height, t_bitmap))
        return false;
    if (t_bitmap->pixels != nullptr)
    {
        const uint8_t *t_source = static_cast<const uint8_t *>(pixels);
        // Equal strides allow one block copy. Otherwise only the pixels of each row are taken and
        // any padding is dropped: with width 3 and a source stride of 16, each row copies 12 bytes
        // and then skips 4.
        if (stride == t_bitmap->stride)
            memcpy(t_bitmap->pixels, t_source, size_t(stride) * height);
        else
            for (uint32_t y = 0; y < height; y++)
                memcpy(Row(t_bitmap, y), t_source + size_t(y) * stride, size_t(width) * 4);
    }
    r_bitmap = t_bitmap;
    return true;
}

void TQImageBitmapClear(TQImageBitmap *bitmap)
{
    if (bitmap->pixels != nullptr)
        memset(bitmap->pixels, 0, size_t(bitmap->stride) * bitmap->height);
    bitmap->hasTransparency = true;
}

// Nothing is clipped here: the rect must lie inside the bitmap, because the rows are written
// without a bounds check.
void TQImageBitmapClearRect(TQImageBitmap *bitmap, const TQRectangle &rect)
{
    for (uint32_t y = 0; y < rect.height; y++)
        memset(Row(bitmap, uint32_t(rect.y) + y) + rect.x, 0, size_t(rect.width) * 4);
    bitmap->hasTransparency = true;
}

// Leaves the flags as they were, so a caller that changes the alpha this way must follow up with
// TQImageBitmapCheckTransparency.
void TQImageBitmapFill(TQImageBitmap *bitmap, uint32_t pixel)
{
    for (uint32_t y = 0; y < bitmap->height; y++)
        std::fill_n(Row(bitmap, y), bitmap->width, pixel);
}

// The rows are copied with memcpy, so the source and destination areas must not overlap in memory.
void TQImageBitmapCopyRect(const TQImageBitmap *source, TQImageBitmap *destination, int32_t sx, int32_t sy, int32_t dx,
                           int32_t dy, uint32_t width, uint32_t height)
{
    uint32_t t_sx = uint32_t(std::max(sx, 0)), t_sy = uint32_t(std::max(sy, 0));
    uint32_t t_dx = uint32_t(std::max(dx, 0)), t_dy = uint32_t(std::max(dy, 0));
    // Rules out starts beyond either bitmap before the subtractions below, which are unsigned and
    // would wrap.
    if (t_sx >= source->width || t_sy >= source->height || t_dx >= destination->width ||
        t_dy >= destination->height)
        width = height = 0;
    else
    {
        // The size shrinks to what both sides can hold: asking for 20 from x 4 of a 10-wide source
        // to x 5 of an 8-wide destination gives min(20, 6, 3) = 3.
        width = std::min({width, source->width - t_sx, destination->width - t_dx});
        height = std::min({height, source->height - t_sy, destination->height - t_dy});
    }
    for (uint32_t y = 0; y < height; y++)
        memcpy(Row(destination, t_dy + y) + t_dx, Row(source, t_sy + y) + t_sx, size_t(width) * 4);
    // The copy may bring transparent pixels in or overwrite the last ones, so the destination is
    // scanned again. Two opaque bitmaps cannot produce either case and skip the scan.
    if (source->hasTransparency || destination->hasTransparency)
        RecomputeFlags(destination);
}

bool TQImageBitmapCopySubrect(const TQImageBitmap *bitmap, const TQRectangle &rect, TQImageBitmap *&r_copy)
{
    // A rect covering the whole bitmap takes the plain copy, which carries the flags over without
    // a scan.
    if (rect.x == 0 && rect.y == 0 && rect.width == bitmap->width && rect.height == bitmap->height)
        return TQImageBitmapCopy(bitmap, r_copy);
    TQImageBitmap *t_copy = nullptr;
    // Cleared first because TQImageBitmapCopyRect clips to the source and can leave part of the
    // copy unwritten.
    if (!TQImageBitmapCreateCleared(rect.width, rect.height, t_copy))
        return false;
    TQImageBitmapCopyRect(bitmap, t_copy, rect.x, rect.y, 0, 0, rect.width, rect.height);
    if (bitmap->hasTransparency)
        RecomputeFlags(t_copy);
    r_copy = t_copy;
    return true;
}

bool TQImageBitmapCopyFlippedVertically(const TQImageBitmap *bitmap, TQImageBitmap *&r_copy)
{
    TQImageBitmap *t_copy = nullptr;
    if (!TQImageBitmapCreate(bitmap->width, bitmap->height, t_copy))
        return false;
    // Row y lands in row height - 1 - y, so with three rows, 0 goes to 2 and 1 stays. Moving
    // pixels does not change their alpha, so the flags are carried over below.
    for (uint32_t y = 0; y < bitmap->height; y++)
        memcpy(Row(t_copy, bitmap->height - 1 - y), Row(bitmap, y), size_t(bitmap->width) * 4);
    t_copy->hasTransparency = bitmap->hasTransparency;
    t_copy->hasPartialAlpha = bitmap->hasPartialAlpha;
    r_copy = t_copy;
    return true;
}

bool TQImageBitmapCopyFlippedHorizontally(const TQImageBitmap *bitmap, TQImageBitmap *&r_copy)
{
    TQImageBitmap *t_copy = nullptr;
    if (!TQImageBitmapCreate(bitmap->width, bitmap->height, t_copy))
        return false;
    // The range ends at the width and not at the stride, so row padding never gets mixed into the
    // pixels.
    for (uint32_t y = 0; y < bitmap->height; y++)
        std::reverse_copy(Row(bitmap, y), Row(bitmap, y) + bitmap->width, Row(t_copy, y));
    t_copy->hasTransparency = bitmap->hasTransparency;
    t_copy->hasPartialAlpha = bitmap->hasPartialAlpha;
    r_copy = t_copy;
    return true;
}

bool TQImageBitmapCopyFlipped(const TQImageBitmap *bitmap, bool horizontal, TQImageBitmap *&r_copy)
{
    return horizontal ? TQImageBitmapCopyFlippedHorizontally(bitmap, r_copy)
                      : TQImageBitmapCopyFlippedVertically(bitmap, r_copy);
}

void TQImageBitmapMergeMask(TQImageBitmap *bitmap, const uint8_t *mask_bits, uint32_t mask_stride)
{
    bool t_transparent = false;
    for (uint32_t y = 0; y < bitmap->height; y++)
    {
        uint32_t *t_row = Row(bitmap, y);
        const uint8_t *t_bits = mask_bits + size_t(y) * mask_stride;
        for (uint32_t x = 0; x < bitmap->width; x++)
        {
            // The mask has one bit a pixel, highest bit first: x = 10 reads byte 1 with 0x80 >> 2
            // = 0x20. A set bit makes the pixel opaque and a clear one fully transparent; the
            // colour bits stay as they are.
            if (t_bits[x >> 3] & (0x80 >> (x & 7)))
                t_row[x] |= 0xFF000000u;
            else
            {
                t_row[x] &= 0x00FFFFFFu;
                t_transparent = true;
            }
        }
    }
    bitmap->hasTransparency = t_transparent;
    // Each alpha was just replaced by 0 or 255, so nothing partial can remain.
    bitmap->hasPartialAlpha = false;
}

// Right and bottom are kept exclusive. Hits at (2,1) and (5,3) give left 2, top 1, right 6, bottom
// 4, so the result is x 2, y 1, width 4, height 3. The comparison is strict: threshold 0 accepts
// any alpha but 0.
TQRectangle TQImageBitmapFindAlphaBounds(const TQImageBitmap *bitmap, uint8_t threshold)
{
    uint32_t t_left = bitmap->width, t_top = bitmap->height, t_right = 0, t_bottom = 0;
    for (uint32_t y = 0; y < bitmap->height; y++)
    {
        const uint32_t *t_row = Row(bitmap, y);
        for (uint32_t x = 0; x < bitmap->width; x++)
            if ((t_row[x] >> 24) > threshold)
            {
                t_left = std::min(t_left, x);
                t_right = std::max(t_right, x + 1);
                t_top = std::min(t_top, y);
                t_bottom = y + 1;
            }
    }
    // A hit sets t_right to at least 1, so 0 means that no pixel passed the threshold.
    if (t_right == 0)
        return TQRectangle{0, 0, 0, 0};
    return TQRectangle{int16_t(t_left), int16_t(t_top), uint16_t(t_right - t_left), uint16_t(t_bottom - t_top)};
}

TQRectangle TQImageBitmapGetAlphaBounds(const TQImageBitmap *bitmap, uint8_t threshold)
{
    if (!bitmap->hasTransparency)
        return TQRectangle{0, 0, uint16_t(bitmap->width), uint16_t(bitmap->height)};
    return TQImageBitmapFindAlphaBounds(bitmap, threshold);
}

// The raster borrows the bitmap's pixels and is valid only while they are. With hasTransparency
// unset it is labelled opaque whatever the argument says, so a stale flag would make the alpha be
// ignored.
TQGRaster TQImageBitmapGetRaster(const TQImageBitmap *bitmap, bool premultiplied)
{
    int32_t t_format = !bitmap->hasTransparency ? kTQGRasterFormatOpaque
                       : premultiplied          ? kTQGRasterFormatPremultiplied
                                                : kTQGRasterFormatUnpremultiplied;
    return TQGRaster{t_format, bitmap->width, bitmap->height, bitmap->stride, bitmap->pixels};
}

// Wraps the raster's pixels without copying them, so the record must not be used to free memory
// that belongs to the raster. An alpha format sets both flags without a scan; they mean "may have"
// until TQImageBitmapCheckTransparency is run.
void TQImageBitmapFromRaster(const TQGRaster &raster, TQImageBitmap &r_bitmap)
{
    bool t_alpha = raster.format == kTQGRasterFormatPremultiplied || raster.format == kTQGRasterFormatUnpremultiplied;
    r_bitmap = TQImageBitmap{raster.width, raster.height, raster.stride, static_cast<uint32_t *>(raster.pixels),
                             t_alpha, t_alpha};
}

bool TQImageBitmapCopyAsImage(const TQImageBitmap *bitmap, bool premultiplied, TQGImageRef &r_image)
{
    return TQGImageCreateWithRasterCopy(TQImageBitmapGetRaster(bitmap, premultiplied), r_image);
}

// On success the frame's bitmap is used up and r_frame holds the new image. On failure the frame
// still owns its bitmap and r_frame is not touched.
bool TQImageBitmapFrameConvertToImage(TQImageBitmapFrame &x_frame, bool premultiplied, TQImageFrame &r_frame)
{
    TQImageBitmap *t_bitmap = x_frame.bitmap;
    if (t_bitmap == nullptr)
        return false;
    TQGImageRef t_image = nullptr;
    if (!TQGImageCreateWithRasterTakingPixels(TQImageBitmapGetRaster(t_bitmap, premultiplied), t_image))
    {
        // Pixels Cairo cannot take over (an empty bitmap) are copied.
        if (!TQImageBitmapCopyAsImage(t_bitmap, premultiplied, t_image))
            return false;
        // After a copy the old pixels still belong to the bitmap and are freed here; on the other
        // path the image has taken them, so only the record goes.
        TQMemoryDeallocate(t_bitmap->pixels);
    }
    TQMemoryDelete(t_bitmap);
    // Lets TQImageBitmapFramesFree run over the array later without freeing this bitmap twice, as
    // destroying null does nothing.
    x_frame.bitmap = nullptr;
    r_frame = TQImageFrame{t_image, x_frame.xScale, x_frame.yScale};
    return true;
}

void TQImageBitmapFramesFree(TQImageBitmapFrame *frames, uint32_t count)
{
    if (frames == nullptr)
        return;
    for (uint32_t i = 0; i < count; i++)
        TQImageBitmapDestroy(frames[i].bitmap);
    TQMemoryFreeArray(frames);
}

void TQImageFramesFree(TQImageFrame *frames, uint32_t count)
{
    if (frames == nullptr)
        return;
    for (uint32_t i = 0; i < count; i++)
        TQGImageRelease(frames[i].image);
    TQMemoryFreeArray(frames);
}

bool TQImageFramesCopyAsBitmapFrames(const TQImageFrame *frames, uint32_t count, TQImageBitmapFrame *&r_frames)
{
    TQImageBitmapFrame *t_frames = nullptr;
    // The zeroed array lets the failure path free all count entries, including those not yet
    // filled.
    if (!TQMemoryAllocateZeroedArray(count, t_frames))
        return false;
    for (uint32_t i = 0; i < count; i++)
    {
        TQGRaster t_raster{};
        if (!TQGImageGetRaster(frames[i].image, t_raster) ||
            !TQImageBitmapCreateWithPixels(t_raster.pixels, t_raster.stride, t_raster.width, t_raster.height,
                                           t_frames[i].bitmap))
        {
            TQImageBitmapFramesFree(t_frames, count);
            return false;
        }
        // The new bitmap has no flags of its own yet, so they are worked out from the copied
        // pixels.
        TQImageBitmapCheckTransparency(t_frames[i].bitmap);
        t_frames[i].xScale = frames[i].xScale;
        t_frames[i].yScale = frames[i].yScale;
    }
    r_frames = t_frames;
    return true;
}

// ---- transparency and pixels ----

void TQImageBitmapCheckTransparency(TQImageBitmap *bitmap)
{
    RecomputeFlags(bitmap);
}

bool TQImageBitmapHasTransparency(const TQImageBitmap *bitmap)
{
    return bitmap != nullptr && bitmap->hasTransparency;
}

// Reports the cached flags without a scan; a null bitmap counts as opaque.
bool TQImageBitmapGetTransparency(const TQImageBitmap *bitmap, bool &r_has_partial_alpha)
{
    if (bitmap == nullptr)
    {
        r_has_partial_alpha = false;
        return false;
    }
    r_has_partial_alpha = bitmap->hasPartialAlpha;
    return bitmap->hasTransparency;
}

uint32_t TQImageBitmapGetPixel(const TQImageBitmap *bitmap, uint32_t x, uint32_t y)
{
    // A position outside the bitmap reads as 0, the same value as a cleared pixel.
    if (bitmap == nullptr || x >= bitmap->width || y >= bitmap->height)
        return 0;
    return Row(bitmap, y)[x];
}

// Unlike the getter, this needs a real bitmap and a position inside it. The flags are not updated,
// so changing alpha calls for a recompute afterwards.
void TQImageBitmapSetPixel(TQImageBitmap *bitmap, uint32_t x, uint32_t y, uint32_t pixel)
{
    Row(bitmap, y)[x] = pixel;
}

// Nothing in the bitmap records that it is premultiplied, so a second call would scale the colours
// again.
void TQImageBitmapPremultiply(TQImageBitmap *bitmap)
{
    if (bitmap == nullptr || !bitmap->hasTransparency)
        return;
    for (uint32_t y = 0; y < bitmap->height; y++)
    {
        uint32_t *t_row = Row(bitmap, y);
        for (uint32_t x = 0; x < bitmap->width; x++)
        {
            uint32_t t_pixel = t_row[x];
            uint32_t t_alpha = t_pixel >> 24;
            if (t_alpha == 0)
                t_row[x] = 0;
            else if (t_alpha != 255)
            {
                uint32_t t_result = t_pixel & 0xFF000000u;
                for (uint32_t t_shift = 0; t_shift < 24; t_shift += 8)
                {
                    // Rounded division by 255 without a divide: colour 200 at alpha 128 gives t =
                    // 25728, and (25728 + 100) >> 8 = 100. The loop stops at shift 24, so alpha
                    // itself is not scaled.
                    uint32_t t = ((t_pixel >> t_shift) & 0xFF) * t_alpha + 128;
                    t_result |= (((t + (t >> 8)) >> 8) & 0xFF) << t_shift;
                }
                t_row[x] = t_result;
            }
        }
    }
}

// Not an exact inverse of premultiplying: 200 at alpha 128 became 100, which comes back as 100 *
// 255 / 128 = 199. Colours under alpha 0 are lost altogether.
void TQImageBitmapUnpremultiply(TQImageBitmap *bitmap)
{
    if (bitmap == nullptr || !bitmap->hasTransparency)
        return;
    for (uint32_t y = 0; y < bitmap->height; y++)
    {
        uint32_t *t_row = Row(bitmap, y);
        for (uint32_t x = 0; x < bitmap->width; x++)
        {
            uint32_t t_pixel = t_row[x];
            uint32_t t_alpha = t_pixel >> 24;
            if (t_alpha == 0)
                t_row[x] = 0;
            else if (t_alpha != 255)
            {
                uint32_t t_result = t_pixel & 0xFF000000u;
                // A colour above its alpha (not truly premultiplied) would
                // overflow into the next channel.
                for (uint32_t t_shift = 0; t_shift < 24; t_shift += 8)
                    t_result |= std::min(((t_pixel >> t_shift) & 0xFF) * 255 / t_alpha, 255u) << t_shift;
                t_row[x] = t_result;
            }
        }
    }
}

void TQImageBitmapSetAlpha(TQImageBitmap *bitmap, const uint8_t *bytes, size_t length, bool as_alpha)
{
    if (bitmap == nullptr || bitmap->height == 0)
        return;
    // The bytes are shared out evenly over the rows: 10 bytes for 4 rows of 5 pixels give 2 a row,
    // the last 2 bytes go unused and columns 2 to 4 keep their alpha. Fewer bytes than rows change
    // nothing.
    size_t t_per_row = std::min<size_t>(length / bitmap->height, bitmap->width);
    for (uint32_t y = 0; y < bitmap->height; y++)
    {
        uint32_t *t_row = Row(bitmap, y);
        const uint8_t *t_bytes = bytes + y * t_per_row;
        for (size_t x = 0; x < t_per_row; x++)
        {
            // Either the byte is the alpha itself, or it is a mask in which any nonzero value
            // means opaque.
            uint32_t t_alpha = as_alpha ? t_bytes[x] : (t_bytes[x] != 0 ? 255 : 0);
            t_row[x] = (t_row[x] & 0x00FFFFFFu) | (t_alpha << 24);
        }
    }
    RecomputeFlags(bitmap);
}
