/*
 * Checks the pixel and rectangle arithmetic behind window regions on small in-memory bitmaps, with
 * no window involved. The raster tests wrap a pixel vector with RasterOf, let the called function
 * change it in place and compare the pixels afterwards. The run tests work the other way round:
 * the walk hands batches of rectangles to a callback, which records them through its context
 * pointer and decides by its return value whether the walk goes on.
 */
#include <gtest/gtest.h>

#include "platform/windows/logic/win32-regions-logic.h"

#include <vector>

namespace
{

TQWin32Raster RasterOf(std::vector<uint32_t> &pixels, uint32_t width, uint32_t height)
{
    // The raster borrows the vector's memory, so the vector must outlive it and must not
    // reallocate. Rows are packed at four bytes a pixel, and masked starts false so that a test
    // can see it being set.
    return TQWin32Raster{width, height, width * 4, pixels.data(), false};
}

TEST(Win32RasterMask, MultipliesEveryChannelAndSetsTheAlpha)
{
    struct Case
    {
        uint32_t pixel;
        uint8_t mask;
        uint32_t result;
    };
    // Products are divided by 255 and rounded to the nearest: with mask 100, 0xC8 gives 200 * 100
    // / 255 = 78.4, so 0x4E, and 0x82 gives 50.98, so 0x33. The alpha byte becomes the mask value
    // itself.
    const Case kCases[] = {
        {0xFFFFFFFF, 128, 0x80808080},
        {0xFFFFFFFF, 0, 0x00000000},
        {0x12345678, 255, 0xFF345678},
        // The old alpha plays no part.
        {0x00FF4000, 255, 0xFFFF4000},
        {0xFF102030, 1, 0x01000000},
        {0xFFC88232, 100, 0x644E3314},
    };
    for (const Case &c : kCases)
    {
        std::vector<uint32_t> t_pixels{c.pixel};
        TQWin32Raster t_raster = RasterOf(t_pixels, 1, 1);
        uint8_t t_bits = c.mask;
        TQWin32RasterApplyMask(t_raster, {0, 0, 1, 1, 1, &t_bits}, 0, 0);
        EXPECT_EQ(t_pixels[0], c.result) << std::hex << c.pixel << " mask " << std::dec << int(c.mask);
        EXPECT_TRUE(t_raster.masked);
    }
}

// A 4 x 3 raster of opaque white and a 2 x 2 mask at (0, 1) moved one
// column left: the raster's first column takes the mask's second, and
// nothing else survives.
TEST(Win32RasterMask, ClearsWhatTheMaskDoesNotCoverAndStartsInsideItAtANegativeOffset)
{
    std::vector<uint32_t> t_pixels(12, 0xFFFFFFFF);
    TQWin32Raster t_raster = RasterOf(t_pixels, 4, 3);
    // Mask rows are four bytes apart but two columns wide, so the zeros are padding. At offset -1
    // the raster's column 0 reads 255 and 64, while 10 and 128 fall off the left side.
    const uint8_t t_bits[] = {10, 255, 0, 0, 128, 64, 0, 0};
    TQWin32RasterApplyMask(t_raster, {0, 1, 2, 2, 4, t_bits}, -1, 0);
    const std::vector<uint32_t> kExpected = {
        0,          0, 0, 0,
        0xFFFFFFFF, 0, 0, 0,
        0x40404040, 0, 0, 0,
    };
    EXPECT_EQ(t_pixels, kExpected);
}

TEST(Win32RasterMask, AMaskOutsideTheRasterClearsItAll)
{
    std::vector<uint32_t> t_pixels(4, 0xFFFFFFFF);
    TQWin32Raster t_raster = RasterOf(t_pixels, 2, 2);
    const uint8_t t_bits[] = {255};
    TQWin32RasterApplyMask(t_raster, {0, 0, 1, 1, 1, t_bits}, 5, 5);
    EXPECT_EQ(t_pixels, std::vector<uint32_t>(4, 0));
    EXPECT_TRUE(t_raster.masked);
}

TEST(Win32RasterClear, ClearsOnlyThePartInsideTheRaster)
{
    std::vector<uint32_t> t_pixels(9, 7);
    TQWin32Raster t_raster = RasterOf(t_pixels, 3, 3);
    // The request spans columns -5 to 1 and rows 1 to 40, which leaves columns 0 and 1 of rows 1
    // and 2.
    TQWin32RasterClear(t_raster, {-5, 1, 7, 40});
    EXPECT_EQ(t_pixels, (std::vector<uint32_t>{7, 7, 7, 0, 0, 7, 0, 0, 7}));
}

TEST(Win32RegionRects, ClampsPositionsAndSizesToWhatGdiTakes)
{
    struct Case
    {
        int32_t x, y, width, height;
        TQWin32RegionRect rect;
    };
    // The position is clamped before the size is added, so -40000 with width 10 ends at -32768 +
    // 10 = -32758. A far edge may therefore pass 32767, as 32777 does.
    const Case kCases[] = {
        {10, 20, 30, 40, {10, 20, 40, 60}},
        {-40000, 0, 10, 10, {-32768, 0, -32758, 10}},
        {-32767, 40000, 10, 10, {-32767, 32767, -32757, 32777}},
        {0, 0, -5, 70000, {0, 0, 0, 65535}},
    };
    for (const Case &c : kCases)
    {
        TQWin32RegionRect t_rect = TQWin32ClampRegionRect(c.x, c.y, c.width, c.height);
        EXPECT_EQ(t_rect, c.rect) << c.x << "," << c.y << " " << c.width << "x" << c.height << ": " << t_rect.left
                                  << "," << t_rect.top << " to " << t_rect.right << "," << t_rect.bottom;
    }
}

struct Batches
{
    std::vector<std::vector<TQWin32RegionRect>> batches;
    std::vector<TQWin32RegionRect> bounds;
};

bool Collect(const TQWin32RegionRect *rects, uint32_t count, const TQWin32RegionRect &bounds, void *context)
{
    Batches *t_batches = static_cast<Batches *>(context);
    t_batches->batches.emplace_back(rects, rects + count);
    t_batches->bounds.push_back(bounds);
    return true;
}

TEST(Win32MaskRuns, OneRectangleARunAndRowWithTheBatchBounds)
{
    // Rows: ".XX.X", ".....", "XXXXX".
    std::vector<uint32_t> t_pixels = {0, 1u << 24, 0xFF000000, 0x00FFFFFF, 0x80000000,
                                      0, 0, 0, 0, 0,
                                      0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000};
    TQWin32Raster t_raster = RasterOf(t_pixels, 5, 3);
    Batches t_out;
    // Any nonzero alpha counts as opaque, so alpha 1 joins the first run while white with alpha 0
    // breaks it. Two runs fill the first batch, and its bounds, 1 to 5, span the gap between them.
    ASSERT_TRUE(TQWin32ForEachOpaqueRunBatch(t_raster, 2, Collect, &t_out));
    ASSERT_EQ(t_out.batches.size(), 2u);
    EXPECT_EQ(t_out.batches[0], (std::vector<TQWin32RegionRect>{{1, 0, 3, 1}, {4, 0, 5, 1}}));
    EXPECT_EQ(t_out.bounds[0], (TQWin32RegionRect{1, 0, 5, 1}));
    EXPECT_EQ(t_out.batches[1], (std::vector<TQWin32RegionRect>{{0, 2, 5, 3}}));
    EXPECT_EQ(t_out.bounds[1], (TQWin32RegionRect{0, 2, 5, 3}));
}

TEST(Win32MaskRuns, ATransparentBitmapHasNoRunsAndARefusingSinkEndsTheWalk)
{
    std::vector<uint32_t> t_clear(6, 0x00FFFFFF);
    TQWin32Raster t_raster = RasterOf(t_clear, 3, 2);
    Batches t_out;
    EXPECT_TRUE(TQWin32ForEachOpaqueRunBatch(t_raster, kTQWin32RegionBatch, Collect, &t_out));
    EXPECT_TRUE(t_out.batches.empty());

    std::vector<uint32_t> t_opaque(6, 0xFF000000);
    TQWin32Raster t_full = RasterOf(t_opaque, 3, 2);
    int t_calls = 0;
    // With a batch size of 1 the two opaque rows would need two calls; the refusal of the first
    // makes the walk return false.
    EXPECT_FALSE(TQWin32ForEachOpaqueRunBatch(
        t_full, 1,
        [](const TQWin32RegionRect *, uint32_t, const TQWin32RegionRect &, void *context) {
            ++*static_cast<int *>(context);
            return false;
        },
        &t_calls));
    EXPECT_EQ(t_calls, 1);
}

}  // namespace
