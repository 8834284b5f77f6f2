// Image bitmaps: sizes, copies, masks and raster formats.
#include "engine/objects/image/formats/image-bitmap.h"

#include "tests/engine/objects/image/formats/image-test-support.h"

#include <gtest/gtest.h>

namespace
{

TEST(ImageBitmap, SidesAndTheDecodeLimitAreRefused)
{
    // The limit counts pixels and is inclusive: 100 x 100 equals 10,000 and passes, 100 x 101 is
    // 10,100 and fails. A side may be at most 32,767, and a side of 0 is accepted.
    struct Case
    {
        uint32_t width, height;
        uint64_t limit;
        bool ok;
    } const t_cases[] = {
        {32767, 1, kTQImageDefaultDecodeLimit, true},
        {32768, 1, kTQImageDefaultDecodeLimit, false},
        {1, 32768, kTQImageDefaultDecodeLimit, false},
        // 16,384 x 16,385 pixels is one row above 2^28.
        {16384, 16385, kTQImageDefaultDecodeLimit, false},
        {100, 100, 10000, true},
        {100, 101, 10000, false},
        {0, 5, kTQImageDefaultDecodeLimit, true},
    };
    for (const Case &t_case : t_cases)
    {
        // The limit is global state, so it is set before each creation and put back after the
        // loop. Otherwise later tests in the same process would run with the last case's limit.
        TQImageSetDecodeLimit(t_case.limit);
        TQImageBitmap *t_bitmap = nullptr;
        EXPECT_EQ(TQImageBitmapCreate(t_case.width, t_case.height, t_bitmap), t_case.ok)
            << t_case.width << " x " << t_case.height;
        if (t_bitmap != nullptr)
        {
            // MakeBitmap depends on this lack of padding when it copies all rows at once.
            EXPECT_EQ(t_bitmap->stride, t_case.width * 4);
        }
        TQImageBitmapDestroy(t_bitmap);
    }
    TQImageSetDecodeLimit(kTQImageDefaultDecodeLimit);
}

TEST(ImageBitmap, CopyRectClipsAndRecomputesFlags)
{
    // The pixels are numbered 1 to 6 in their low byte, so a result shows where each came from.
    // Only pixel 3 is half transparent.
    BitmapOwner t_source(MakeBitmap(3, 2, {1u | 0xFF000000u, 2u | 0xFF000000u, 0x80000003u, 4u | 0xFF000000u,
                                           5u | 0xFF000000u, 6u | 0xFF000000u}));
    BitmapOwner t_target(MakeBitmap(2, 2, std::vector<uint32_t>(4, 0xFF000000u)));
    // From (1, -1), which counts as (1, 0), to (0, 1): one row fits.
    TQImageBitmapCopyRect(t_source.bitmap, t_target.bitmap, 1, -1, 0, 1, 5, 5);
    // The width of 5 is cut to the 2 columns left from x = 1, so pixels 2 and 3 land in the second
    // row. Pixel 3 brings its alpha along, which is why an opaque target gains both flags.
    EXPECT_EQ(PixelsOf(t_target.bitmap), (std::vector<uint32_t>{0xFF000000u, 0xFF000000u, 0xFF000002u, 0x80000003u}));
    EXPECT_TRUE(t_target->hasTransparency);
    EXPECT_TRUE(t_target->hasPartialAlpha);

    BitmapOwner t_sub;
    // Takes the first two pixels of the second row, 4 and 5. Both are opaque, so the flags must
    // come from the copied area and not from the source.
    ASSERT_TRUE(TQImageBitmapCopySubrect(t_source.bitmap, TQRectangle{0, 1, 2, 1}, t_sub.bitmap));
    EXPECT_EQ(PixelsOf(t_sub.bitmap), (std::vector<uint32_t>{0xFF000004u, 0xFF000005u}));
    EXPECT_FALSE(t_sub->hasTransparency);

    BitmapOwner t_vertical, t_horizontal;
    // False swaps the rows, bringing pixel 4 to the top left; true mirrors each row, bringing
    // pixel 3 there.
    ASSERT_TRUE(TQImageBitmapCopyFlipped(t_source.bitmap, false, t_vertical.bitmap));
    ASSERT_TRUE(TQImageBitmapCopyFlipped(t_source.bitmap, true, t_horizontal.bitmap));
    EXPECT_EQ(TQImageBitmapGetPixel(t_vertical.bitmap, 0, 0), 0xFF000004u);
    EXPECT_EQ(TQImageBitmapGetPixel(t_horizontal.bitmap, 0, 0), 0x80000003u);
    EXPECT_TRUE(t_horizontal->hasPartialAlpha);
    // Column 3 is just outside the width. The getter gives 0 and not pixel 4, which comes next in
    // memory.
    EXPECT_EQ(TQImageBitmapGetPixel(t_source.bitmap, 3, 0), 0u);
}

TEST(ImageBitmap, MasksAndAlphaBounds)
{
    BitmapOwner t_bitmap(MakeBitmap(10, 2, std::vector<uint32_t>(20, 0x80123456u)));
    // Row 0: pixels 0 and 9 opaque; row 1 all clear.
    const uint8_t t_mask[] = {0x80, 0x40, 0x00, 0x00};
    // The 2 is the number of mask bytes per row, since 10 pixels need 10 bits. The highest bit is
    // the leftmost pixel, so 0x40 in the second byte is pixel 8 + 1 = 9.
    TQImageBitmapMergeMask(t_bitmap.bitmap, t_mask, 2);
    EXPECT_EQ(TQImageBitmapGetPixel(t_bitmap.bitmap, 0, 0), 0xFF123456u);
    // The mask replaces the old alpha of 0x80 but keeps the colour, so no partial alpha is left
    // anywhere.
    EXPECT_EQ(TQImageBitmapGetPixel(t_bitmap.bitmap, 1, 0), 0x00123456u);
    EXPECT_EQ(TQImageBitmapGetPixel(t_bitmap.bitmap, 9, 0), 0xFF123456u);
    EXPECT_TRUE(t_bitmap->hasTransparency);
    EXPECT_FALSE(t_bitmap->hasPartialAlpha);

    TQRectangle t_bounds = TQImageBitmapGetAlphaBounds(t_bitmap.bitmap, 0);
    EXPECT_EQ(t_bounds.x, 0);
    // The bounds reach from the first to the last visible pixel, here 0 to 9, and include the
    // clear ones between them.
    EXPECT_EQ(t_bounds.width, 10);
    EXPECT_EQ(t_bounds.height, 1);
    // With pixel 0 cleared only pixel 9 is left, so the bounds shrink to one column.
    TQImageBitmapClearRect(t_bitmap.bitmap, TQRectangle{0, 0, 1, 1});
    t_bounds = TQImageBitmapFindAlphaBounds(t_bitmap.bitmap, 0);
    EXPECT_EQ(t_bounds.x, 9);
    EXPECT_EQ(t_bounds.width, 1);

    BitmapOwner t_opaque(MakeBitmap(3, 4, std::vector<uint32_t>(12, 0xFFFFFFFFu)));
    t_bounds = TQImageBitmapGetAlphaBounds(t_opaque.bitmap, 0);
    EXPECT_EQ(t_bounds.width, 3);
    EXPECT_EQ(t_bounds.height, 4);
}

TEST(ImageBitmap, RasterFormatsFollowTheFlags)
{
    BitmapOwner t_bitmap(MakeBitmap(2, 1, {0xFF000000u, 0xFF000000u}));
    EXPECT_EQ(TQImageBitmapGetRaster(t_bitmap.bitmap, true).format, kTQGRasterFormatOpaque);
    // The pixels remain opaque and only the flag changes, which shows that the format follows the
    // flag. The second argument then chooses between premultiplied and unpremultiplied.
    t_bitmap->hasTransparency = true;
    EXPECT_EQ(TQImageBitmapGetRaster(t_bitmap.bitmap, true).format, kTQGRasterFormatPremultiplied);
    TQGRaster t_raster = TQImageBitmapGetRaster(t_bitmap.bitmap, false);
    EXPECT_EQ(t_raster.format, kTQGRasterFormatUnpremultiplied);
    // The raster points at the bitmap's own pixels, so it is valid only while the bitmap lives.
    EXPECT_EQ(t_raster.pixels, t_bitmap->pixels);
    // A plain struct and not a BitmapOwner, because its pixels still belong to t_bitmap and must
    // not be freed twice.
    TQImageBitmap t_view;
    TQImageBitmapFromRaster(t_raster, t_view);
    // Both pixels are opaque, so this flag is derived from the raster's format and not from a
    // scan.
    EXPECT_TRUE(t_view.hasPartialAlpha);
    EXPECT_EQ(t_view.stride, 8u);

    // A frame's image takes the bitmap's pixels, premultiplied in place.
    TQImageBitmapFrame t_frame{MakeBitmap(1, 1, {0x80FF0000u}), 0, 1.0f, 1.0f};
    // Saved before the conversion, which sets the frame's bitmap to null.
    uint32_t *t_pixels = t_frame.bitmap->pixels;
    TQImageFrame t_image{};
    ASSERT_TRUE(TQImageBitmapFrameConvertToImage(t_frame, false, t_image));
    EXPECT_EQ(t_frame.bitmap, nullptr);
    TQGRaster t_own{};
    ASSERT_TRUE(TQGImageGetRaster(t_image.image, t_own));
    EXPECT_EQ(t_own.pixels, t_pixels);
    // Red is scaled by alpha: 255 * 128 / 255 is 128, or 0x80.
    EXPECT_EQ(t_pixels[0], 0x80800000u);
    // The image owns the pixels now, so its release is the only cleanup needed.
    TQGImageRelease(t_image.image);
}

}  // namespace
