// Regions, pixel scale, masks, fixed-point outlines and pattern locks.
#include "engine/render/fixed-path.h"
#include "engine/render/pattern.h"
#include "engine/render/pixel-masks.h"
#include "engine/render/pixel-scale.h"
#include "engine/render/regions.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// The arguments skip 3 bits and convert 6 pixels, so the run crosses into the second mask byte. A
// set bit makes the pixel opaque and keeps its colour; a clear bit zeroes the whole word, colour
// included.
TEST(PixelMasks, MaskToPixelsStartsAtTheFirstBit)
{
    std::vector<uint32_t> t_pixels(6, 0x00123456);
    // Bits 4..0 of the first byte, then bit 7 of the second: 1 0 1 0 1 | 1.
    const uint8_t t_mask[2] = {0x15, 0x80};
    TQMaskToPixels(t_pixels.data(), 24, t_mask, 2, 3, 6, 1);
    EXPECT_EQ(t_pixels, (std::vector<uint32_t>{0xff123456, 0, 0xff123456, 0, 0xff123456, 0xff123456}));
}

TEST(PixelMasks, PixelsToMaskPacksFromTheTopBit)
{
    // The alpha must be above the threshold of 127, not equal to it: 0x80 sets its bit and 0x7f
    // does not. The ninth pixel opens the second byte at its top bit.
    std::vector<uint32_t> t_pixels = {0x80000000, 0x7f000000, 0, 0, 0, 0, 0, 0, 0xff000000};
    // The mask starts out as 0xaa, so the expected 0x80 also proves that clear bits are written,
    // including the seven unused ones at the end of the second byte.
    uint8_t t_mask[2] = {0xaa, 0xaa};
    TQPixelsToMask(t_pixels.data(), 36, t_mask, 2, 9, 1, 127);
    EXPECT_EQ(t_mask[0], 0x80);
    EXPECT_EQ(t_mask[1], 0x80);
}

TEST(PixelMasks, AlphaPlanePremultiplies)
{
    uint32_t t_pixels[3] = {0xff8040c0, 0x12345678, 0x00abcdef};
    const uint8_t t_plane[3] = {128, 0, 255};
    // The plane replaces the pixel's own alpha, and the colours are scaled by it: 0x80 * 128 / 255
    // gives 0x40 and 0xc0 gives 0x60. The third pixel had alpha 0 and becomes fully opaque with
    // its colour unchanged.
    TQPixelsApplyAlphaPlane(t_pixels, 12, t_plane, 3, 3, 1);
    EXPECT_EQ(t_pixels[0], 0x80402060u);
    EXPECT_EQ(t_pixels[1], 0u);
    EXPECT_EQ(t_pixels[2], 0xffabcdefu);
    uint8_t t_out[3];
    TQPixelsExtractAlphaPlane(t_pixels, 12, t_out, 3, 3, 1);
    EXPECT_EQ(t_out[0], 0x80);
    EXPECT_EQ(t_out[2], 0xff);
}

TEST(Regions, RectanglesReadBackClamped)
{
    // Each field is clamped by itself: the position to -32768 to 32767, the size to 0 to 65535. A
    // negative height becomes 0.
    TQRectangle t_rect = TQRectangleClampFromIntegerRect(TQGIntegerRectangle{40000, -40000, 70000, -5});
    EXPECT_EQ(t_rect.x, 32767);
    EXPECT_EQ(t_rect.y, -32768);
    EXPECT_EQ(t_rect.width, 65535);
    EXPECT_EQ(t_rect.height, 0);

    TQRegionRef t_region = nullptr, t_other = nullptr;
    ASSERT_TRUE(TQRegionCreate(t_region));
    ASSERT_TRUE(TQRegionCreate(t_other));
    EXPECT_TRUE(TQRegionIsEmpty(t_region));
    TQRegionSetRect(t_region, TQRectangle{0, 0, 10, 10});
    // Scaled by 1.5 the rectangle spans 30 to 34.5 across and 0 to 4.5 down, and is widened to
    // whole pixels: 30 to 35 and 0 to 5. That gives the union its width of 35.
    TQRegionAddTransformedRect(t_other, TQGAffineTransformMakeScale(1.5f, 1.5f), TQRectangle{20, 0, 3, 3});
    // The result region is also one of the operands, which the union has to allow.
    ASSERT_TRUE(TQRegionSetUnion(t_region, t_region, t_other));
    TQRectangle t_bounds = TQRegionGetBounds(t_region);
    EXPECT_EQ(t_bounds.width, 35);
    EXPECT_EQ(t_bounds.height, 10);
    uint32_t t_count = 0;
    // Rows 0 to 4 hold a piece of each rectangle, and rows 5 to 9 only the rest of the 10 x 10
    // one.
    TQRegionForEachRect(
        t_region, [](void *context, const TQRectangle &) { ++*static_cast<uint32_t *>(context); }, &t_count);
    // Banded: two rectangles over the shared rows, one below.
    EXPECT_EQ(t_count, 3u);
    TQRegionDestroy(t_other);
    TQRegionDestroy(t_region);
}

float s_system_scale = 2.0f;
int s_changes = 0;

TEST(PixelScale, LinuxKeepsOneAndAnotherPlatformSwitches)
{
    // With no platform table the scale is fixed at 1, and both setters are ignored without an
    // error.
    TQPixelScaleSetPlatform(nullptr);
    TQPixelScaleInitialize();
    EXPECT_EQ(TQGetPixelScale(), 1.0f);
    EXPECT_FALSE(TQGetUsePixelScaling());
    TQSetPixelScale(2.0f);
    EXPECT_EQ(TQGetPixelScale(), 1.0f);
    TQSetUsePixelScaling(true);
    EXPECT_FALSE(TQGetUsePixelScaling());

    // The functions are plain pointers, so the system scale and the change counter live in
    // file-level variables. The table is static, so it stays valid for as long as the library may
    // hold its address.
    static const TQPixelScalePlatform kScaling = {
        [] { return true; }, [] { return true; }, [] { return s_system_scale; }, [] { return 2.0f; },
        [] { s_changes++; }};
    TQPixelScaleSetPlatform(&kScaling);
    // Initializing after the switch picks up the new platform's scale of 2. It does not report a
    // change; the two changes counted below come from the two setters.
    TQPixelScaleInitialize();
    EXPECT_EQ(TQGetPixelScale(), 2.0f);
    TQSetPixelScale(3.0f);
    EXPECT_EQ(TQGetPixelScale(), 3.0f);
    // 3 divided by the system's 2.
    EXPECT_EQ(TQGetPixelScaleRelativeToSystem(), 1.5f);
    TQSetUsePixelScaling(false);
    EXPECT_EQ(TQGetPixelScale(), 1.0f);
    EXPECT_EQ(s_changes, 2);
    // The platform is process-wide, so the default is put back for later tests.
    TQPixelScaleSetPlatform(nullptr);
    TQPixelScaleInitialize();
}

// Copies just the commands in use, as told by the counts, so the result stays valid even if the
// outline is released or rewritten.
std::vector<uint8_t> Commands(const TQFixedPath *path)
{
    uint32_t t_commands, t_points;
    TQFixedPathGetCounts(path, t_commands, t_points);
    return std::vector<uint8_t>(path->commands, path->commands + t_commands);
}

TEST(FixedPath, OutlinesOfShapes)
{
    // With true the corners move to pixel centres and the far corner comes in by a pixel: 2 + 10 -
    // 1 = 11, plus half, is 11 * 256 + 128. With false the far corner is the plain sum, 12 * 256.
    // Points are x, y pairs in 1/256 of a pixel, so index 4 is the third corner's x.
    TQFixedPath *t_rect = TQFixedPathCreateRectangle(TQRectangle{2, 3, 10, 10}, true);
    EXPECT_EQ(t_rect->points[0], 2 * 256 + 128);
    EXPECT_EQ(t_rect->points[4], 11 * 256 + 128);
    TQFixedPath *t_plain = TQFixedPathCreateRectangle(TQRectangle{2, 3, 10, 10}, false);
    EXPECT_NE(t_plain, t_rect);
    EXPECT_EQ(t_plain->points[4], 12 * 256);
    EXPECT_EQ(t_plain->points[5], 13 * 256);

    // 45 to 90, 90 to 180, 180 to 225; open.
    TQFixedPath *t_arc = TQFixedPathCreateArc(TQRectangle{0, 0, 20, 20}, 45, 180, false);
    EXPECT_EQ(Commands(t_arc), (std::vector<uint8_t>{1, 3, 3, 3, 0}));
    // A sweep beyond 360 is cut to one full turn: four quarter pieces, and the outline is closed,
    // unlike the partial arc above.
    TQFixedPath *t_full = TQFixedPathCreateArc(TQRectangle{0, 0, 20, 20}, 0, 400, false);
    EXPECT_EQ(Commands(t_full), (std::vector<uint8_t>{1, 3, 3, 3, 3, 5, 0}));
    TQFixedPath *t_pie = TQFixedPathCreateSegment(TQRectangle{0, 0, 20, 20}, 0, 90, false);
    EXPECT_EQ(Commands(t_pie), (std::vector<uint8_t>{1, 3, 2, 5, 0}));
    TQFixedPath *t_round = TQFixedPathCreateRoundRectangle(TQRectangle{0, 0, 20, 20}, 4, false);
    EXPECT_EQ(Commands(t_round), (std::vector<uint8_t>{1, 3, 2, 3, 2, 3, 2, 3, 5, 0}));
    // The point with x -32768 is a break and not a position: it yields no command, and the next
    // point starts a new run. Five points thus give two runs of two.
    const TQPoint t_points[] = {{0, 0}, {5, 0}, {-32768, 0}, {1, 1}, {2, 2}};
    TQFixedPath *t_breaks = TQFixedPathCreatePointListWithBreaks(t_points, 5, false);
    EXPECT_EQ(Commands(t_breaks), (std::vector<uint8_t>{1, 2, 1, 2, 5, 0}));

    // A rectangle without width still yields a valid outline to be released, holding one command
    // and no points.
    TQFixedPath *t_empty = TQFixedPathCreateRectangle(TQRectangle{0, 0, 0, 5}, false);
    uint32_t t_commands, t_count;
    TQFixedPathGetCounts(t_empty, t_commands, t_count);
    EXPECT_EQ(t_commands, 1u);
    EXPECT_EQ(t_count, 0u);
    for (TQFixedPath *t_path : {t_rect, t_plain, t_arc, t_full, t_pie, t_round, t_breaks, t_empty})
        TQFixedPathRelease(t_path);
}

TEST(FixedPath, OutlinesAreRewrittenOnlyWhenNobodyHoldsThem)
{
    TQFixedPath *t_first = TQFixedPathCreateRectangle(TQRectangle{0, 0, 4, 4}, false);
    TQFixedPath *t_second = TQFixedPathCreateRectangle(TQRectangle{1, 1, 4, 4}, false);
    ASSERT_NE(t_first, t_second);
    // The first still holds its own corners.
    EXPECT_EQ(t_first->points[0], 0);
    EXPECT_EQ(t_second->points[0], 256);
    TQFixedPathRelease(t_first);
    TQFixedPathRelease(t_second);
    // The second outline's object is handed out again, now with its corner at 2 * 256 = 512. This
    // is possible only because the test has released it; while the first was held, the second call
    // had to make a separate object.
    TQFixedPath *t_third = TQFixedPathCreateRectangle(TQRectangle{2, 2, 4, 4}, false);
    EXPECT_EQ(t_third, t_second);
    EXPECT_EQ(t_third->points[0], 512);
    TQFixedPathRelease(t_third);
}

// A stand-in image representation that records what it was asked.
struct SourceLog
{
    std::vector<float> scales;
    // The scale the source claims its bitmap has. Changing it between locks imitates a
    // representation that switches to a denser bitmap.
    float lend_scale = 1.0f;
    TQGImageRef image = nullptr;
};
SourceLog s_log;

// The source holds no references of its own: retain, release and unlock do nothing, and each lock
// lends the same image from s_log. That image therefore belongs to the test and must outlive the
// patterns that use it.
const TQPatternImageSource kTestSource = {
    [](TQImageRep *rep) { return rep; },
    [](TQImageRep *) {},
    [](TQImageRep *, uint32_t &w, uint32_t &h) {
        w = 10;
        h = 10;
        return true;
    },
    [](TQImageRep *, float scale, TQGImageRef &r_image, float &r_xs, float &r_ys) {
        s_log.scales.push_back(scale);
        r_image = s_log.image;
        r_xs = r_ys = s_log.lend_scale;
        return true;
    },
    [](TQImageRep *, TQGImageRef, float, float) {},
};

TEST(Pattern, LockedAtTheScaleOfTheDrawing)
{
    std::vector<uint32_t> t_pixels(100, 0xff00ff00);
    ASSERT_TRUE(TQGImageCreateWithRasterCopy(TQGRaster{1, 10, 10, 40, t_pixels.data()}, s_log.image));
    TQPatternSetImageSource(&kTestSource);
    // The address only serves as a token: none of the callbacks looks behind it.
    TQImageRep *t_rep = reinterpret_cast<TQImageRep *>(&s_log);

    TQPattern *t_pattern = nullptr;
    ASSERT_TRUE(TQPatternCreateWithImageRep(t_rep, TQGAffineTransformMakeScale(2, 2), 2, t_pattern));
    TQGImageRef t_image = nullptr;
    TQGAffineTransform t_transform;
    ASSERT_TRUE(TQPatternLock(t_pattern, TQGAffineTransformMakeScale(1.5f, 1.5f), t_image, t_transform));
    ASSERT_EQ(s_log.scales.size(), 1u);
    // The scale asked of the source combines the pattern's own 2 with the drawing's 1.5. The
    // returned transform holds just the pattern's part, 2, because the lent bitmap has scale 1.
    EXPECT_FLOAT_EQ(s_log.scales[0], 3.0f);
    EXPECT_FLOAT_EQ(t_transform.a, 2.0f);
    TQPatternUnlock(t_pattern, t_image);
    uint32_t t_width, t_height;
    ASSERT_TRUE(TQPatternGetGeometry(t_pattern, t_width, t_height));
    // The geometry is in pattern units, 10 * 2, and does not depend on the drawing's scale.
    EXPECT_EQ(t_width, 20u);
    TQPatternRelease(t_pattern);

    // Rotated: resampled once per bitmap scale.
    ASSERT_TRUE(TQPatternCreateWithImageRep(t_rep, TQGAffineTransformMakeRotation(45), 2, t_pattern));
    ASSERT_TRUE(TQPatternGetGeometry(t_pattern, t_width, t_height));
    // The turned square spans 10 * 1.414 = 14.14, rounded up to 15. The bitmap checked below is 16
    // wide, since there each edge is rounded outwards separately, to -8 and 8.
    EXPECT_EQ(t_width, 15u);
    TQGImageRef t_images[3] = {};
    for (int i = 0; i < 3; i++)
    {
        // The first two locks see the same bitmap scale and share one resampled image. The third
        // sees scale 2, so a new image is made, and its transform shrinks it by 1 / 2 = 0.5.
        if (i == 2)
            s_log.lend_scale = 2.0f;
        ASSERT_TRUE(TQPatternLock(t_pattern, TQGAffineTransformMakeIdentity(), t_images[i], t_transform));
    }
    // The 10 x 10 bitmap turned by 45 degrees spans -7.07 to 7.07: 16 whole pixels.
    EXPECT_EQ(TQGImageGetWidth(t_images[0]), 16u);
    EXPECT_EQ(t_images[0], t_images[1]);
    EXPECT_NE(t_images[1], t_images[2]);
    EXPECT_FLOAT_EQ(t_transform.a, 0.5f);
    // All three images stay locked until the comparisons are done, so their pointers remain
    // meaningful. Each lock is paired with its own unlock.
    for (TQGImageRef t_locked : t_images)
        TQPatternUnlock(t_pattern, t_locked);
    TQPatternRelease(t_pattern);

    // A pattern with its own image lends it as it is.
    ASSERT_TRUE(TQPatternCreateWithImage(TQGRaster{0, 10, 10, 40, t_pixels.data()}, 1.0f, 0, t_pattern));
    EXPECT_TRUE(TQPatternIsOpaque(t_pattern));
    // The drawing's scale of 3 has no effect here: the image stays 10 wide and the transform is
    // the identity.
    ASSERT_TRUE(TQPatternLock(t_pattern, TQGAffineTransformMakeScale(3, 3), t_image, t_transform));
    EXPECT_EQ(TQGImageGetWidth(t_image), 10u);
    EXPECT_FLOAT_EQ(t_transform.a, 1.0f);
    TQPatternUnlock(t_pattern, t_image);
    TQPatternRelease(t_pattern);

    TQPatternSetImageSource(nullptr);
    // Released last, after the patterns that borrowed it are gone and the source has been removed.
    TQGImageRelease(s_log.image);
    s_log.image = nullptr;
}

} // namespace
