// Region and mask arithmetic of the Windows layer that needs no GDI: alpha
// masks applied to 32-bit pixels, rectangles made fit for GDI's 32-bit
// regions, and the opaque runs of a bitmap's alpha that a window region is
// built of.
#pragma once

#include <cstdint>

// 32-bit pixels, blue in the low byte and alpha in the high byte.
struct TQWin32Raster
{
    uint32_t width;
    uint32_t height;
    uint32_t stride;
    void *pixels;
    bool masked;
};

// 8-bit alpha values over an area.
struct TQWin32AlphaMask
{
    int32_t x;
    int32_t y;
    uint32_t width;
    uint32_t height;
    uint32_t stride;
    const uint8_t *bits;
};

struct TQWin32IntRect
{
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

// Sets the pixels of the part of the rectangle inside the raster to 0.
void TQWin32RasterClear(TQWin32Raster &raster, const TQWin32IntRect &rect);

// Multiplies the raster by the mask placed at the offset: every channel c
// becomes c * m / 255 rounded, the alpha becomes m, and what the mask does
// not cover is cleared. Sets the masked flag.
void TQWin32RasterApplyMask(TQWin32Raster &raster, const TQWin32AlphaMask &mask, int32_t offset_x, int32_t offset_y);

// One channel scaled by a mask value, rounded as the mask's product.
inline uint32_t TQWin32ScaleChannel(uint32_t channel, uint32_t mask)
{
    uint32_t t_value = channel * mask + 128;
    return (t_value + (t_value >> 8)) >> 8;
}

// A rectangle of GDI's region: left, top, right, bottom.
struct TQWin32RegionRect
{
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;

    bool operator==(const TQWin32RegionRect &) const = default;
};

// An engine rectangle made fit for a GDI region: x and y within
// -32,767..32,767 (anything smaller becomes -32,768), width and height
// within 0..65,535.
TQWin32RegionRect TQWin32ClampRegionRect(int32_t x, int32_t y, int32_t width, int32_t height);

// The runs of the pixels whose alpha byte is not 0, one rectangle a run and
// row, handed to the sink in batches of at most `batch` rectangles (with
// their bounds). False when the sink answers false, which ends the walk.
typedef bool (*TQWin32RunBatchSink)(const TQWin32RegionRect *rects, uint32_t count, const TQWin32RegionRect &bounds,
                                    void *context);
bool TQWin32ForEachOpaqueRunBatch(const TQWin32Raster &raster, uint32_t batch, TQWin32RunBatchSink sink,
                                  void *context);
// The batch size window regions are built in.
constexpr uint32_t kTQWin32RegionBatch = 2000;
