/*
 * Clips mask and clear rectangles to a raster, rewrites its pixels in place, and turns the pixels
 * that keep some alpha into rectangles for a sink. Masking first clears the bands that the mask
 * misses, then scales the overlap, so each pixel ends up either cleared or carrying the mask's
 * alpha. The run walk only reads pixels and reuses one heap array for its batches. Rectangle
 * clamping stands apart and touches no raster.
 */
#include "platform/windows/logic/win32-regions-logic.h"

#include <algorithm>
#include <cstddef>
#include <new>

namespace
{

// The stride counts bytes, so the offset is added before the cast to pixels. The row is not
// checked here; callers pass only rows inside the raster.
uint32_t *RowOf(const TQWin32Raster &raster, int64_t y)
{
    return reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(raster.pixels) + size_t(y) * raster.stride);
}

uint32_t MaskPixel(uint32_t pixel, uint32_t mask)
{
    // The pixel's old alpha is dropped, not multiplied. For example, a channel of 200 under mask
    // 128 gives 25728, then (25728 + 100) >> 8 = 100, and the alpha becomes 128.
    return (mask << 24) | (TQWin32ScaleChannel((pixel >> 16) & 0xFF, mask) << 16) |
           (TQWin32ScaleChannel((pixel >> 8) & 0xFF, mask) << 8) | TQWin32ScaleChannel(pixel & 0xFF, mask);
}

}  // namespace

void TQWin32RasterClear(TQWin32Raster &raster, const TQWin32IntRect &rect)
{
    if (rect.width <= 0 || rect.height <= 0 || raster.pixels == nullptr)
        return;
    int64_t t_left = std::max<int64_t>(rect.x, 0);
    int64_t t_top = std::max<int64_t>(rect.y, 0);
    // The sum is taken in 64 bits because x plus width can pass the 32-bit range. A rectangle
    // wholly outside leaves an end at or before its start, so the loops do nothing.
    int64_t t_right = std::min<int64_t>(int64_t(rect.x) + rect.width, raster.width);
    int64_t t_bottom = std::min<int64_t>(int64_t(rect.y) + rect.height, raster.height);
    for (int64_t y = t_top; y < t_bottom; y++)
    {
        uint32_t *t_row = RowOf(raster, y);
        for (int64_t x = t_left; x < t_right; x++)
            t_row[x] = 0;
    }
}

void TQWin32RasterApplyMask(TQWin32Raster &raster, const TQWin32AlphaMask &mask, int32_t offset_x, int32_t offset_y)
{
    // The mask's area placed at the offset, cut to the raster.
    int64_t t_mask_left = int64_t(mask.x) + offset_x;
    int64_t t_mask_top = int64_t(mask.y) + offset_y;
    int64_t t_left = std::max<int64_t>(t_mask_left, 0);
    int64_t t_top = std::max<int64_t>(t_mask_top, 0);
    int64_t t_right = std::min<int64_t>(t_mask_left + mask.width, raster.width);
    int64_t t_bottom = std::min<int64_t>(t_mask_top + mask.height, raster.height);
    const int32_t t_width = int32_t(raster.width);
    const int32_t t_height = int32_t(raster.height);
    // With no overlap or no mask bits nothing is covered, so the whole raster goes to 0 and still
    // counts as masked.
    if (t_left >= t_right || t_top >= t_bottom || mask.bits == nullptr)
    {
        TQWin32RasterClear(raster, {0, 0, t_width, t_height});
        raster.masked = true;
        return;
    }
    // Four bands surround the overlap: above and below at full width, then left and right at its
    // height. In a 10 by 10 raster with overlap 2..6 by 3..8 they are 10x3, 10x2, 2x5 and 4x5.
    // Empty bands return early in the clear.
    TQWin32RasterClear(raster, {0, 0, t_width, int32_t(t_top)});
    TQWin32RasterClear(raster, {0, int32_t(t_bottom), t_width, int32_t(t_height - t_bottom)});
    TQWin32RasterClear(raster, {0, int32_t(t_top), int32_t(t_left), int32_t(t_bottom - t_top)});
    TQWin32RasterClear(raster, {int32_t(t_right), int32_t(t_top), int32_t(t_width - t_right), int32_t(t_bottom - t_top)});
    for (int64_t y = t_top; y < t_bottom; y++)
    {
        uint32_t *t_row = RowOf(raster, y);
        // A negative offset starts inside the mask.
        const uint8_t *t_mask_row = mask.bits + size_t(y - t_mask_top) * mask.stride;
        for (int64_t x = t_left; x < t_right; x++)
            t_row[x] = MaskPixel(t_row[x], t_mask_row[x - t_mask_left]);
    }
    raster.masked = true;
}

TQWin32RegionRect TQWin32ClampRegionRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    auto t_position = [](int32_t v) { return v < -32767 ? -32768 : std::min(v, 32767); };
    auto t_size = [](int32_t v) { return std::clamp(v, 0, 65535); };
    int32_t t_x = t_position(x), t_y = t_position(y);
    // The far edges may pass 32,767 but cannot overflow: x 40000 with width 70000 gives left 32767
    // and right 98302.
    return {t_x, t_y, t_x + t_size(width), t_y + t_size(height)};
}

bool TQWin32ForEachOpaqueRunBatch(const TQWin32Raster &raster, uint32_t batch, TQWin32RunBatchSink sink,
                                  void *context)
{
    if (batch == 0 || raster.pixels == nullptr)
        return false;
    TQWin32RegionRect *t_rects = new (std::nothrow) TQWin32RegionRect[batch];
    if (t_rects == nullptr)
        return false;
    // Inverted bounds, so the first run of a batch replaces all four sides through min and max.
    const TQWin32RegionRect t_empty_bounds{0x7FFFFFFF, 0x7FFFFFFF, 0, 0};
    TQWin32RegionRect t_bounds = t_empty_bounds;
    uint32_t t_count = 0;
    bool t_ok = true;
    for (uint32_t y = 0; t_ok && y < raster.height; y++)
    {
        const uint32_t *t_row = RowOf(raster, y);
        uint32_t x = 0;
        while (t_ok && x < raster.width)
        {
            while (x < raster.width && (t_row[x] >> 24) == 0)
                x++;
            if (x == raster.width)
                break;
            uint32_t t_start = x;
            while (x < raster.width && (t_row[x] >> 24) != 0)
                x++;
            // Right and bottom are exclusive. Alphas 0, 255, 255, 0, 9 in row 0 give the runs 1..3
            // and 4..5.
            TQWin32RegionRect t_rect{int32_t(t_start), int32_t(y), int32_t(x), int32_t(y + 1)};
            t_rects[t_count++] = t_rect;
            t_bounds.left = std::min(t_bounds.left, t_rect.left);
            t_bounds.top = std::min(t_bounds.top, t_rect.top);
            t_bounds.right = std::max(t_bounds.right, t_rect.right);
            t_bounds.bottom = std::max(t_bounds.bottom, t_rect.bottom);
            if (t_count == batch)
            {
                // The array is overwritten by the next batch, so the sink must finish with the
                // rectangles before it returns.
                t_ok = sink(t_rects, t_count, t_bounds, context);
                t_count = 0;
                t_bounds = t_empty_bounds;
            }
        }
    }
    // Hands over the last, partly filled batch. A raster with no opaque pixel never calls the sink
    // and gives true.
    if (t_ok && t_count != 0)
        t_ok = sink(t_rects, t_count, t_bounds, context);
    delete[] t_rects;
    return t_ok;
}
