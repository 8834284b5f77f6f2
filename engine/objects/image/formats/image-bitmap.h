// 32-bit bitmaps, decoded frames and image metadata: the pixels every image
// reader, writer and converter of the engine works on.
//
// A pixel is Cairo's ARGB32 word (alpha 24-31, red 16-23, green 8-15, blue
// 0-7), so frames reach the graphics library without conversion. Byte orders
// that leave the process are converted where they leave.
#pragma once

#include "engine/runtime/geometry.h"
#include "graphics/image.h"

#include <cstddef>
#include <cstdint>

struct TQImageBitmap
{
    uint32_t width;
    uint32_t height;
    // Bytes per row; width x 4 for every bitmap made here.
    uint32_t stride;
    uint32_t *pixels;
    // Some alpha below 255.
    bool hasTransparency;
    // Some alpha strictly between 0 and 255.
    bool hasPartialAlpha;
};

struct TQImageBitmapFrame
{
    TQImageBitmap *bitmap;
    // Milliseconds.
    uint32_t duration;
    // Pixels per logical pixel.
    float xScale;
    float yScale;
};

struct TQImageFrame
{
    TQGImageRef image;
    float xScale;
    float yScale;
};

constexpr uint32_t kTQImageMetadataHasDensity = 1;

struct TQImageMetadata
{
    uint32_t flags;
    // Pixels per inch.
    double density;
};

// Geometry is 16-bit everywhere else (the graphics library refuses larger
// sides), so no bitmap side may exceed this.
constexpr uint32_t kTQImageMaximumSide = 32767;
constexpr uint64_t kTQImageDefaultDecodeLimit = uint64_t(1) << 28;

// The most pixels one bitmap may hold: an engine setting, lowered by fuzz
// targets so that hostile headers cannot ask for huge buffers.
void TQImageSetDecodeLimit(uint64_t pixels);
uint64_t TQImageGetDecodeLimit();
// Whether a bitmap of this size may be made: both sides within the maximum
// and the pixel count within the decode limit.
[[nodiscard]] bool TQImageSizeIsAcceptable(uint64_t width, uint64_t height);

// Pixels are left uninitialised; false for a refused size or no memory.
[[nodiscard]] bool TQImageBitmapCreate(uint32_t width, uint32_t height, TQImageBitmap *&r_bitmap);
// Pixels all 0.
[[nodiscard]] bool TQImageBitmapCreateCleared(uint32_t width, uint32_t height, TQImageBitmap *&r_bitmap);
void TQImageBitmapDestroy(TQImageBitmap *bitmap);
[[nodiscard]] bool TQImageBitmapCopy(const TQImageBitmap *bitmap, TQImageBitmap *&r_copy);
[[nodiscard]] bool TQImageBitmapCreateWithPixels(const void *pixels, uint32_t stride, uint32_t width, uint32_t height,
                                                 TQImageBitmap *&r_bitmap);
void TQImageBitmapClear(TQImageBitmap *bitmap);
// The rectangle must lie inside the bitmap.
void TQImageBitmapClearRect(TQImageBitmap *bitmap, const TQRectangle &rect);
void TQImageBitmapFill(TQImageBitmap *bitmap, uint32_t pixel);
// Negative positions count as 0; the size is clipped to both bitmaps.
void TQImageBitmapCopyRect(const TQImageBitmap *source, TQImageBitmap *destination, int32_t sx, int32_t sy, int32_t dx,
                           int32_t dy, uint32_t width, uint32_t height);
[[nodiscard]] bool TQImageBitmapCopySubrect(const TQImageBitmap *bitmap, const TQRectangle &rect,
                                            TQImageBitmap *&r_copy);
[[nodiscard]] bool TQImageBitmapCopyFlippedVertically(const TQImageBitmap *bitmap, TQImageBitmap *&r_copy);
[[nodiscard]] bool TQImageBitmapCopyFlippedHorizontally(const TQImageBitmap *bitmap, TQImageBitmap *&r_copy);
[[nodiscard]] bool TQImageBitmapCopyFlipped(const TQImageBitmap *bitmap, bool horizontal, TQImageBitmap *&r_copy);
// Mask bits most significant first: set opaque, clear transparent.
void TQImageBitmapMergeMask(TQImageBitmap *bitmap, const uint8_t *mask_bits, uint32_t mask_stride);
TQRectangle TQImageBitmapFindAlphaBounds(const TQImageBitmap *bitmap, uint8_t threshold);
TQRectangle TQImageBitmapGetAlphaBounds(const TQImageBitmap *bitmap, uint8_t threshold);

// The bitmap's own pixels described for the graphics library.
TQGRaster TQImageBitmapGetRaster(const TQImageBitmap *bitmap, bool premultiplied);
void TQImageBitmapFromRaster(const TQGRaster &raster, TQImageBitmap &r_bitmap);
[[nodiscard]] bool TQImageBitmapCopyAsImage(const TQImageBitmap *bitmap, bool premultiplied, TQGImageRef &r_image);
// The image takes over the bitmap's pixels; on success the bitmap record is
// freed and the frame's bitmap becomes null.
[[nodiscard]] bool TQImageBitmapFrameConvertToImage(TQImageBitmapFrame &x_frame, bool premultiplied,
                                                    TQImageFrame &r_frame);
void TQImageBitmapFramesFree(TQImageBitmapFrame *frames, uint32_t count);
void TQImageFramesFree(TQImageFrame *frames, uint32_t count);
// Copies every image's pixels (the images hold premultiplied colour).
[[nodiscard]] bool TQImageFramesCopyAsBitmapFrames(const TQImageFrame *frames, uint32_t count,
                                                   TQImageBitmapFrame *&r_frames);

// Transparency and single pixels.
void TQImageBitmapCheckTransparency(TQImageBitmap *bitmap);
[[nodiscard]] bool TQImageBitmapHasTransparency(const TQImageBitmap *bitmap);
[[nodiscard]] bool TQImageBitmapGetTransparency(const TQImageBitmap *bitmap, bool &r_has_partial_alpha);
uint32_t TQImageBitmapGetPixel(const TQImageBitmap *bitmap, uint32_t x, uint32_t y);
// No bounds test.
void TQImageBitmapSetPixel(TQImageBitmap *bitmap, uint32_t x, uint32_t y, uint32_t pixel);
// Only for a bitmap with transparency.
void TQImageBitmapPremultiply(TQImageBitmap *bitmap);
void TQImageBitmapUnpremultiply(TQImageBitmap *bitmap);
// With as_alpha the bytes are alpha values, otherwise a mask (non-zero
// opaque); rows take min(length / height, width) bytes each.
void TQImageBitmapSetAlpha(TQImageBitmap *bitmap, const uint8_t *bytes, size_t length, bool as_alpha);
