// Image transforms: scaling and rotation.
#include "engine/objects/image/formats/image-transform.h"

#include "tests/engine/objects/image/formats/image-test-support.h"

#include <gtest/gtest.h>

namespace
{

BitmapOwner Scaled(const std::vector<uint32_t> &pixels, uint32_t width, uint32_t height, uint32_t to_width,
                   uint32_t to_height, uint32_t quality)
{
    // The source is freed when this returns, so the scaled result must own its pixels, also when
    // the size does not change.
    BitmapOwner t_source(MakeBitmap(width, height, pixels));
    TQImageBitmap *t_result = nullptr;
    EXPECT_TRUE(TQImageBitmapScale(t_source.bitmap, to_width, to_height, quality, t_result));
    return BitmapOwner(t_result);
}

TEST(ImageScale, SmallExamples)
{
    // The rows are one pixel high, so a case tests the horizontal pass alone. Quality 3 gives the
    // same as 0, nearest pixel. For bilinear two to four the step is 0.5: positions 0, 0.5, 1 and
    // 1.5 give 0, 127, 254, and the last is held at the final pixel, 254.
    struct Case
    {
        std::vector<uint32_t> pixels;
        uint32_t width, to_width, quality;
        std::vector<uint32_t> expected;
    } const t_cases[] = {
        // A single pixel repeats, whatever the quality.
        {{0xFF336699u}, 1, 3, 2, {0xFF336699u, 0xFF336699u, 0xFF336699u}},
        {{0xFF336699u}, 1, 3, 1, {0xFF336699u, 0xFF336699u, 0xFF336699u}},
        // Four to one by the spline is the mean: (0 + 10 + 20 + 50) / 4 = 20.
        {{0xFF000000u, 0xFF0A0A0Au, 0xFF141414u, 0xFF323232u}, 4, 1, 2, {0xFF141414u}},
        // Two to three is linear: 127.5 + 0.5 truncates to 128.
        {{0xFF000000u, 0xFFFFFFFFu}, 2, 3, 2, {0xFF000000u, 0xFF808080u, 0xFFFFFFFFu}},
        // Nearest three to two takes columns 0 and 1.
        {{0xFF000001u, 0xFF000002u, 0xFF000003u}, 3, 2, 0, {0xFF000001u, 0xFF000002u}},
        {{0xFF000001u, 0xFF000002u, 0xFF000003u}, 3, 2, 3, {0xFF000001u, 0xFF000002u}},
        // Bilinear halfway between 0 and 254 is 127.
        {{0xFF000000u, 0xFFFEFEFEu}, 2, 4, 1, {0xFF000000u, 0xFF7F7F7Fu, 0xFFFEFEFEu, 0xFFFEFEFEu}},
    };
    for (const Case &t_case : t_cases)
    {
        BitmapOwner t_result = Scaled(t_case.pixels, t_case.width, 1, t_case.to_width, 1, t_case.quality);
        EXPECT_EQ(PixelsOf(t_result.bitmap), t_case.expected) << t_case.quality << " " << t_case.width;
    }
    // Now both directions grow from a single pixel, where there is no neighbour to blend with on
    // either axis.
    BitmapOwner t_square = Scaled({0xFF336699u}, 1, 1, 5, 5, 2);
    EXPECT_EQ(PixelsOf(t_square.bitmap), std::vector<uint32_t>(25, 0xFF336699u));
    BitmapOwner t_linear = Scaled({0xFF336699u}, 1, 1, 5, 5, 1);
    EXPECT_EQ(PixelsOf(t_linear.bitmap), std::vector<uint32_t>(25, 0xFF336699u));
}

TEST(ImageScale, UniformStaysUniformAndFlagsFollowTheQuality)
{
    // Widens from 7 to 13 and shrinks from 5 to 3 in one call. The weights for each target pixel
    // must add up to exactly one, or a channel of the flat colour would drift; the half alpha must
    // not darken it either.
    std::vector<uint32_t> t_pixels(7 * 5, 0x80C0A060u);
    for (uint32_t t_quality : {0u, 1u, 2u})
    {
        BitmapOwner t_result = Scaled(t_pixels, 7, 5, 13, 3, t_quality);
        EXPECT_EQ(PixelsOf(t_result.bitmap), std::vector<uint32_t>(13 * 3, 0x80C0A060u)) << t_quality;
    }
    // Nearest only copies pixels, so alpha stays 0 or 255. The bilinear call below meets a
    // position halfway between the two and makes an alpha in between, which sets the partial flag.
    BitmapOwner t_holes = Scaled({0x00000000u, 0xFFFFFFFFu}, 2, 1, 4, 1, 0);
    EXPECT_TRUE(t_holes->hasTransparency);
    EXPECT_FALSE(t_holes->hasPartialAlpha);
    BitmapOwner t_blended = Scaled({0x00000000u, 0xFFFFFFFFu}, 2, 1, 4, 1, 1);
    EXPECT_TRUE(t_blended->hasPartialAlpha);

    // A target width of 0 is a success with an empty bitmap, not a failure.
    BitmapOwner t_empty = Scaled({0xFFFFFFFFu}, 1, 1, 0, 4, 2);
    EXPECT_EQ(t_empty->width, 0u);
}

TEST(ImageRotate, QuarterTurnsAndSizes)
{
    // 3 x 2: a b c / d e f.
    BitmapOwner t_source(MakeBitmap(3, 2, {0xFF00000Au, 0xFF00000Bu, 0xFF00000Cu, 0xFF00000Du, 0xFF00000Eu,
                                           0xFF00000Fu}));
    // Turns run counterclockwise: at 90 the right column c f becomes the top row. Both settings of
    // smooth must give the same pixels, since quarter turns move pixels and never blend them, and
    // they add no background, so the result stays opaque.
    struct Case
    {
        double angle;
        uint32_t width, height;
        std::vector<uint32_t> pixels;
    } const t_cases[] = {
        {90, 2, 3, {0xFF00000Cu, 0xFF00000Fu, 0xFF00000Bu, 0xFF00000Eu, 0xFF00000Au, 0xFF00000Du}},
        {180, 3, 2, {0xFF00000Fu, 0xFF00000Eu, 0xFF00000Du, 0xFF00000Cu, 0xFF00000Bu, 0xFF00000Au}},
        {270, 2, 3, {0xFF00000Du, 0xFF00000Au, 0xFF00000Eu, 0xFF00000Bu, 0xFF00000Fu, 0xFF00000Cu}},
        {0, 3, 2, {0xFF00000Au, 0xFF00000Bu, 0xFF00000Cu, 0xFF00000Du, 0xFF00000Eu, 0xFF00000Fu}},
    };
    for (const Case &t_case : t_cases)
        for (bool t_smooth : {false, true})
        {
            BitmapOwner t_result;
            ASSERT_TRUE(TQImageBitmapRotate(t_source.bitmap, t_case.angle, t_smooth, 0, t_result.bitmap));
            EXPECT_EQ(t_result->width, t_case.width);
            EXPECT_EQ(t_result->height, t_case.height);
            EXPECT_EQ(PixelsOf(t_result.bitmap), t_case.pixels) << t_case.angle;
            EXPECT_FALSE(t_result->hasTransparency);
        }

    uint32_t t_width = 0, t_height = 0;
    // The bounding box of a 10 x 10 square at 30 degrees is 10 * cos 30 + 10 * sin 30 = 8.66 + 5 =
    // 13.66, which gives 14.
    TQImageRotatedSize(10, 10, 30, t_width, t_height);
    EXPECT_EQ(t_width, 14u);
    EXPECT_EQ(t_height, 14u);
}

TEST(ImageRotate, SamplersAtAFullTurnAndAfterAQuarter)
{
    std::vector<uint32_t> t_pixels(10 * 10);
    // The blue byte equals i, from 0 to 99, so no two pixels are alike and a shift by one column
    // or row would be caught.
    for (uint32_t i = 0; i < t_pixels.size(); i++)
        t_pixels[i] = 0xFF000000u | (i * 0x020301u);
    BitmapOwner t_source(MakeBitmap(10, 10, t_pixels));
    // 360 is not reduced: the sampler runs with cos 1 and sin 0.
    for (bool t_smooth : {false, true})
    {
        BitmapOwner t_result;
        ASSERT_TRUE(TQImageBitmapRotate(t_source.bitmap, 360, t_smooth, 0, t_result.bitmap));
        // sin 360 is not exactly 0, so the size may round up by one; the
        // picture itself is not moved.
        ASSERT_GE(t_result->width, 10u);
        ASSERT_GE(t_result->height, 10u);
        for (uint32_t y = 0; y < 10; y++)
            for (uint32_t x = 0; x < 10; x++)
                EXPECT_EQ(TQImageBitmapGetPixel(t_result.bitmap, x, y), t_pixels[y * 10 + x]);
        // Both flags are set even though the area compared above is opaque, and without smoothing
        // too. After the sampler they mean that alpha may be present, not that it is.
        EXPECT_TRUE(t_result->hasTransparency);
        EXPECT_TRUE(t_result->hasPartialAlpha);
    }

    // 100 degrees: a quarter turn, then 10 by bilinear sampling; only the
    // right and bottom edges of the source fade into the background.
    BitmapOwner t_white(MakeBitmap(20, 20, std::vector<uint32_t>(400, 0xFFFFFFFFu)));
    BitmapOwner t_turned;
    ASSERT_TRUE(TQImageBitmapRotate(t_white.bitmap, 100, true, 0, t_turned.bitmap));
    uint32_t t_expected_width = 0, t_expected_height = 0;
    // The size is worked out for the 10 degrees left after the quarter turn; the quarter turn
    // itself does not change a square.
    TQImageRotatedSize(20, 20, 10, t_expected_width, t_expected_height);
    EXPECT_EQ(t_turned->width, t_expected_width);
    bool t_partial = false, t_opaque = false;
    for (uint32_t t_pixel : PixelsOf(t_turned.bitmap))
    {
        uint32_t t_alpha = t_pixel >> 24;
        // Collected over the whole picture: one blended pixel and one fully opaque pixel are
        // enough.
        t_partial |= t_alpha != 0 && t_alpha != 255;
        t_opaque |= t_alpha == 255;
    }
    EXPECT_TRUE(t_partial);
    EXPECT_TRUE(t_opaque);
}

TEST(ImageRotate, FlipsInPlace)
{
    std::vector<uint32_t> t_pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    BitmapOwner t_bitmap(MakeBitmap(3, 3, t_pixels));
    // With three rows the middle one has no partner, so an in-place flip must still reverse it by
    // itself: 4, 5, 6 becomes 6, 5, 4. Flipping both ways equals a half turn, which is why the
    // half turn below restores the start.
    TQImageBitmapFlip(t_bitmap.bitmap, true, true);
    EXPECT_EQ(TQImageBitmapGetPixel(t_bitmap.bitmap, 1, 2), 2u);
    EXPECT_EQ(PixelsOf(t_bitmap.bitmap), (std::vector<uint32_t>{9, 8, 7, 6, 5, 4, 3, 2, 1}));
    TQImageBitmapRotateHalf(t_bitmap.bitmap);
    EXPECT_EQ(PixelsOf(t_bitmap.bitmap), t_pixels);
    TQImageBitmapFlipHorizontal(t_bitmap.bitmap);
    EXPECT_EQ(PixelsOf(t_bitmap.bitmap), (std::vector<uint32_t>{3, 2, 1, 6, 5, 4, 9, 8, 7}));
    // A null bitmap is accepted and ignored.
    TQImageBitmapFlip(nullptr, true, true);
    // Quality 1 maps to filter 2 and quality 2 to filter 3; 7 is not a known quality and falls
    // back to filter 0.
    EXPECT_EQ(TQImageResizeQualityToFilter(1), 2u);
    EXPECT_EQ(TQImageResizeQualityToFilter(2), 3u);
    EXPECT_EQ(TQImageResizeQualityToFilter(7), 0u);
}

}  // namespace
