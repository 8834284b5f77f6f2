// Rasters (caller pixels described for the library), their import into Cairo
// image surfaces, reference-counted images, and coverage masks.
//
// 32-bit pixels are Cairo's native ARGB32 words: alpha in bits 24-31, red
// 16-23, green 8-15, blue 0-7.
#pragma once

#include "graphics/geometry.h"

#include <cairo.h>

#include <cstddef>
#include <cstdint>

enum TQGRasterFormat : int32_t
{
    kTQGRasterFormatOpaque = 0,
    kTQGRasterFormatPremultiplied = 1,
    kTQGRasterFormatUnpremultiplied = 2,
    kTQGRasterFormatAlphaOnly = 3,
};

// Owned by the caller.
struct TQGRaster
{
    int32_t format;
    uint32_t width;
    uint32_t height;
    // Bytes from one row to the next.
    uint32_t stride;
    void *pixels;
};

enum TQGRasterImportMode : int32_t
{
    // The surface draws on the caller's pixels, which must outlive it.
    kTQGRasterImportModeWrap = 0,
    // Copied into a block of the surface's own, at the raster's stride where
    // Cairo accepts it.
    kTQGRasterImportModeCopyIntoData = 1,
    // Copied into pixels Cairo allocates, rows packed.
    kTQGRasterImportModeAllocateAndCopy = 2,
};

// Makes a new image surface over the raster: ARGB32 for premultiplied and
// unpremultiplied pixels (the latter premultiplied while copied, never
// wrapped), RGB24 for opaque ones, A8 for alpha-only. Wrapping fails when
// Cairo cannot address the pixels in place (a stride that is not a multiple of
// 4 or too short, misaligned 32-bit pixels); rows shorter than width pixels,
// null pixels, unknown formats and unknown modes fail too. The caller owns
// the surface it gets.
[[nodiscard]] bool TQGRasterToCairoSurface(const TQGRaster &raster, int32_t mode, cairo_surface_t *&r_surface);

// Premultiplies count ARGB32 words in place with the library's rounding.
void TQGRasterPremultiplyPixels(uint32_t *x_pixels, size_t count);

// A shared, reference-counted picture. The count is atomic: images may be
// retained and released from any thread.
typedef struct TQGImage *TQGImageRef;

[[nodiscard]] bool TQGImageCreateWithRaster(const TQGRaster &raster, TQGImageRef &r_image);
// Wraps the caller's pixels, which must stay alive and unchanged while the
// image exists; pixels Cairo cannot address in place are copied instead.
[[nodiscard]] bool TQGImageCreateWithRasterNoCopy(const TQGRaster &raster, TQGImageRef &r_image);
[[nodiscard]] bool TQGImageCreateWithRasterCopy(const TQGRaster &raster, TQGImageRef &r_image);
[[nodiscard]] bool TQGImageCreateWithRasterInMode(const TQGRaster &raster, int32_t mode, TQGImageRef &r_image);
// Takes over pixels from TQMemoryAllocate, freed with the image: decoded
// frames become images without a second copy. Unpremultiplied 32-bit pixels
// are premultiplied in place first. Fails, leaving the pixels untouched and
// the caller's, when Cairo cannot draw on them where they are.
[[nodiscard]] bool TQGImageCreateWithRasterTakingPixels(const TQGRaster &raster, TQGImageRef &r_image);
// Shares the surface's pixels (an image surface of format ARGB32, RGB24 or A8).
[[nodiscard]] bool TQGImageCreateWithSurface(cairo_surface_t *surface, TQGImageRef &r_image);
TQGImageRef TQGImageRetain(TQGImageRef image);
void TQGImageRelease(TQGImageRef image);
[[nodiscard]] bool TQGImageIsValid(TQGImageRef image);
// The image must not be null.
uint32_t TQGImageGetWidth(TQGImageRef image);
uint32_t TQGImageGetHeight(TQGImageRef image);
// (0, 0) for a null or invalid image.
TQGSize TQGImageGetSize(TQGImageRef image);
[[nodiscard]] bool TQGImageIsOpaque(TQGImageRef image);
// Some alpha strictly between 0 and 255; always true for alpha-only images,
// never for opaque ones.
[[nodiscard]] bool TQGImageHasPartialTransparency(TQGImageRef image);
// Format 0, 1 or 3 (never 2) and the image's own pixels.
[[nodiscard]] bool TQGImageGetRaster(TQGImageRef image, TQGRaster &r_raster);
// The stored value: a premultiplied word, or an alpha byte widened.
[[nodiscard]] bool TQGImageGetPixel(TQGImageRef image, uint32_t x, uint32_t y, uint32_t &r_pixel);
// The image's surface, borrowed: valid while the caller holds the image.
cairo_surface_t *TQGImageGetSurface(TQGImageRef image);

// Coverage masks of caller data.
enum TQGMaskFormat : int32_t
{
    kTQGMaskFormatOneBit = 0,
    kTQGMaskFormatEightBit = 1,
};

struct TQGMaskInfo
{
    int32_t format;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    void *data;
};

struct TQGMask
{
    uint8_t *image;
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
    uint32_t row_bytes;
    int32_t format;
};

// Mask pixels come from here, since the mask frees them when released.
[[nodiscard]] bool TQGMaskAllocateImage(size_t size, uint8_t *&r_image);
void TQGMaskFreeImage(uint8_t *image);

// Takes over info.data, which holds height rows of the mask's row bytes
// (width for 8-bit masks, (width + 7) / 8 for 1-bit ones); an unknown format
// gives a 1-bit mask of row bytes 0.
[[nodiscard]] bool TQGMaskCreate(const TQGMaskInfo &info, TQGMask *&r_mask);
void TQGMaskRelease(TQGMask *mask);
TQGRectangle TQGMaskGetBounds(const TQGMask *mask);
