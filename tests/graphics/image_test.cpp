/*
 * Tests images made from rasters and Cairo surfaces: which pixels an image shares or copies, how
 * colours are premultiplied, and which input is refused. Most tests fill a small pixel array,
 * describe it with a raster of format, width, height, row stride in bytes and pixel pointer,
 * create an image and read it back by pixel or as a raster. Ownership depends on the creating
 * call: pixels may stay with the caller, be copied, or pass to the image. Masks and the reference
 * count have tests of their own.
 */
#include "graphics/image.h"

#include "foundation/memory.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{

// Owns an image for one test.
struct Image
{
    TQGImageRef image = nullptr;
    ~Image() { TQGImageRelease(image); }
};

TEST(GraphicsImage, PremultipliesWithRounding)
{
    struct Case
    {
        // Pixels are 0xAARRGGBB. With alpha 0x80, channel 0x80 becomes 128 · 128 / 255 = 64.25, so
        // 0x40, while the alpha byte itself stays.
        uint32_t pixel, expected;
    } const t_cases[] = {
        {0x80ff0000u, 0x80800000u},
        {0x80ff8040u, 0x80804020u},
        {0xff123456u, 0xff123456u},
        {0x00ffffffu, 0x00000000u},
        {0x01ffffffu, 0x01010101u},
        {0xfe010203u, 0xfe010203u},
    };
    for (const Case &t_case : t_cases)
    {
        uint32_t t_pixel = t_case.pixel;
        TQGRasterPremultiplyPixels(&t_pixel, 1);
        EXPECT_EQ(t_pixel, t_case.expected) << std::hex << t_case.pixel;
    }
    // The rounding is round-to-nearest of x·a/255 for every pair.
    for (uint32_t a = 0; a < 256; a++)
        for (uint32_t x = 0; x < 256; x++)
        {
            uint32_t t_pixel = (a << 24) | (x << 16) | (x << 8) | x;
            TQGRasterPremultiplyPixels(&t_pixel, 1);
            // Adding 127 before the integer division rounds to nearest; 255 is odd, so an exact
            // tie cannot occur. For 3 at alpha 254 this gives (762 + 127) / 255 = 3.
            uint32_t t_expected = (x * a + 127) / 255;
            // ASSERT ends the test at the first wrong pair, where EXPECT could report up to 65536
            // of them.
            ASSERT_EQ(t_pixel & 0xff, t_expected) << a << " " << x;
            ASSERT_EQ((t_pixel >> 16) & 0xff, t_expected);
        }
}

TEST(GraphicsImage, UnpremultipliedRastersArePremultipliedInEveryMode)
{
    // Premultiplying changes pixels, so even the mode that would otherwise wrap must work on
    // memory of its own.
    for (int32_t t_mode : {0, 1, 2})
    {
        SCOPED_TRACE(t_mode);
        uint32_t t_pixels[4] = {0x80ff0000u, 0x80ff0000u, 0x80ff0000u, 0xff00ff00u};
        TQGRaster t_raster{kTQGRasterFormatUnpremultiplied, 2, 2, 8, t_pixels};
        Image t_image;
        ASSERT_TRUE(TQGImageCreateWithRasterInMode(t_raster, t_mode, t_image.image));
        uint32_t t_pixel = 0;
        ASSERT_TRUE(TQGImageGetPixel(t_image.image, 1, 0, t_pixel));
        EXPECT_EQ(t_pixel, 0x80800000u);
        ASSERT_TRUE(TQGImageGetPixel(t_image.image, 1, 1, t_pixel));
        EXPECT_EQ(t_pixel, 0xff00ff00u);
        // Never wrapped: the caller's pixels stay as they were.
        EXPECT_EQ(t_pixels[0], 0x80ff0000u);
        TQGRaster t_out;
        ASSERT_TRUE(TQGImageGetRaster(t_image.image, t_out));
        EXPECT_EQ(t_out.format, kTQGRasterFormatPremultiplied);
        // The image reports pixels at another address, already premultiplied.
        EXPECT_NE(t_out.pixels, static_cast<void *>(t_pixels));
    }
}

TEST(GraphicsImage, ImportModesAndStrides)
{
    // Three pixels a row, rows five pixels apart; the padding must not leak.
    uint32_t t_pixels[10] = {0xff000001u, 0xff000002u, 0xff000003u, 0xdeadbeefu, 0xdeadbeefu,
                             0xff000004u, 0xff000005u, 0xff000006u, 0xdeadbeefu, 0xdeadbeefu};
    // The stride is 20 bytes for 12 bytes of pixels, so each row ends in 8 bytes of padding.
    TQGRaster t_raster{kTQGRasterFormatPremultiplied, 3, 2, 20, t_pixels};
    struct Case
    {
        int32_t mode;
        uint32_t stride;
        bool wraps;
    } const t_cases[] = {
        {kTQGRasterImportModeWrap, 20, true},
        {kTQGRasterImportModeCopyIntoData, 20, false},
        {kTQGRasterImportModeAllocateAndCopy, 12, false},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.mode);
        Image t_image;
        ASSERT_TRUE(TQGImageCreateWithRasterInMode(t_raster, t_case.mode, t_image.image));
        TQGRaster t_out;
        ASSERT_TRUE(TQGImageGetRaster(t_image.image, t_out));
        EXPECT_EQ(t_out.stride, t_case.stride);
        EXPECT_EQ(t_out.pixels == static_cast<void *>(t_pixels), t_case.wraps);
        EXPECT_EQ(t_out.width, 3u);
        EXPECT_EQ(t_out.height, 2u);
        uint32_t t_pixel = 0;
        // Column 2 of row 1 is array entry 1 · 5 + 2 = 7. Code that ignored the stride would read
        // entry 5 instead.
        ASSERT_TRUE(TQGImageGetPixel(t_image.image, 2, 1, t_pixel));
        EXPECT_EQ(t_pixel, 0xff000006u);
        // Column 3 exists in memory as padding but lies outside the image, so the read has to
        // fail.
        EXPECT_FALSE(TQGImageGetPixel(t_image.image, 3, 0, t_pixel));
        EXPECT_FALSE(TQGImageGetPixel(t_image.image, 0, 2, t_pixel));
        TQGSize t_size = TQGImageGetSize(t_image.image);
        EXPECT_EQ(t_size.width, 3);
        EXPECT_EQ(t_size.height, 2);
    }
}

TEST(GraphicsImage, AlphaOnlyAndOpaqueRasters)
{
    uint8_t t_alpha[6] = {0, 10, 255, 1, 2, 3};
    TQGRaster t_mask{kTQGRasterFormatAlphaOnly, 3, 2, 3, t_alpha};
    Image t_mask_image;
    // Cairo cannot draw on rows 3 bytes apart in place, so the image copies.
    cairo_surface_t *t_surface = nullptr;
    // Cairo wants A8 rows aligned to 4 bytes. Wrapping directly is refused, yet the no-copy
    // creation below still succeeds.
    EXPECT_FALSE(TQGRasterToCairoSurface(t_mask, kTQGRasterImportModeWrap, t_surface));
    ASSERT_TRUE(TQGImageCreateWithRasterNoCopy(t_mask, t_mask_image.image));
    uint32_t t_pixel = 0;
    ASSERT_TRUE(TQGImageGetPixel(t_mask_image.image, 1, 1, t_pixel));
    // For an alpha-only image the pixel value is the bare alpha: entry 3 + 1 holds 2.
    EXPECT_EQ(t_pixel, 2u);
    TQGRaster t_out;
    ASSERT_TRUE(TQGImageGetRaster(t_mask_image.image, t_out));
    EXPECT_EQ(t_out.format, kTQGRasterFormatAlphaOnly);
    EXPECT_FALSE(TQGImageIsOpaque(t_mask_image.image));
    EXPECT_TRUE(TQGImageHasPartialTransparency(t_mask_image.image));

    // Opaque pixels ignore their alpha byte.
    uint32_t t_opaque_pixels[2] = {0x10203040u, 0x80000000u};
    TQGRaster t_opaque{kTQGRasterFormatOpaque, 2, 1, 8, t_opaque_pixels};
    Image t_opaque_image;
    ASSERT_TRUE(TQGImageCreateWithRaster(t_opaque, t_opaque_image.image));
    EXPECT_TRUE(TQGImageIsOpaque(t_opaque_image.image));
    EXPECT_FALSE(TQGImageHasPartialTransparency(t_opaque_image.image));
    ASSERT_TRUE(TQGImageGetRaster(t_opaque_image.image, t_out));
    EXPECT_EQ(t_out.format, kTQGRasterFormatOpaque);
}

TEST(GraphicsImage, PartialTransparency)
{
    struct Case
    {
        uint32_t second_pixel;
        bool partial;
    } const t_cases[] = {{0x00000000u, false}, {0xffffffffu, false}, {0xfe000000u, true}, {0x01000000u, true}};
    // Partial means an alpha strictly between 0 and 255, so a fully clear pixel does not count.
    // The first pixel is opaque, which leaves the answer to the second; 0xfe and 0x01 are the
    // values next to the limits.
    for (const Case &t_case : t_cases)
    {
        uint32_t t_pixels[2] = {0xff000000u, t_case.second_pixel};
        TQGRaster t_raster{kTQGRasterFormatPremultiplied, 2, 1, 8, t_pixels};
        Image t_image;
        ASSERT_TRUE(TQGImageCreateWithRasterCopy(t_raster, t_image.image));
        EXPECT_EQ(TQGImageHasPartialTransparency(t_image.image), t_case.partial) << std::hex << t_case.second_pixel;
    }
    EXPECT_FALSE(TQGImageHasPartialTransparency(nullptr));
}

TEST(GraphicsImage, RefusesRastersItCannotRead)
{
    uint32_t t_pixels[4] = {};
    // The array holds only 16 bytes, so a raster that claims more must be refused before its
    // pixels are read. Two pixels need 8 bytes a row, hence a stride of 4 overlaps.
    const TQGRaster t_rasters[] = {
        {4, 1, 1, 4, t_pixels},                                  // unknown format
        {kTQGRasterFormatPremultiplied, 2, 1, 4, t_pixels},      // rows overlap
        {kTQGRasterFormatPremultiplied, 1, 1, 4, nullptr},       // no pixels
        {kTQGRasterFormatPremultiplied, 100000, 1, 400000, t_pixels},  // beyond Cairo's sizes
    };
    for (const TQGRaster &t_raster : t_rasters)
    {
        TQGImageRef t_image = nullptr;
        EXPECT_FALSE(TQGImageCreateWithRaster(t_raster, t_image));
        // A refused raster must leave the caller's reference null, so there is nothing to release.
        EXPECT_EQ(t_image, nullptr);
    }
    // An unknown import mode is a failure, not an empty success.
    TQGRaster t_good{kTQGRasterFormatPremultiplied, 1, 1, 4, t_pixels};
    TQGImageRef t_image = nullptr;
    EXPECT_FALSE(TQGImageCreateWithRasterInMode(t_good, 7, t_image));

    // Queries on a null image must answer with false or a zero size instead of reading through it.
    EXPECT_FALSE(TQGImageIsValid(nullptr));
    TQGSize t_size = TQGImageGetSize(nullptr);
    EXPECT_EQ(t_size.width, 0);
    TQGRaster t_out;
    EXPECT_FALSE(TQGImageGetRaster(nullptr, t_out));
}

TEST(GraphicsImage, SharedSurfacesAndWrappedPixelsShowLaterChanges)
{
    cairo_surface_t *t_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2, 2);
    Image t_image;
    ASSERT_TRUE(TQGImageCreateWithSurface(t_surface, t_image.image));
    // Painting happens after the image was made, so the red pixel below can only appear if the
    // image shares the surface and did not copy it.
    cairo_t *cr = cairo_create(t_surface);
    cairo_set_source_rgba(cr, 1, 0, 0, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    // This drops the test's own reference; the image must hold another to keep the surface
    // readable.
    cairo_surface_destroy(t_surface);
    uint32_t t_pixel = 0;
    ASSERT_TRUE(TQGImageGetPixel(t_image.image, 1, 1, t_pixel));
    EXPECT_EQ(t_pixel, 0xffff0000u);

    // A wrapping image reads this array directly, so the array has to outlive it. Locals are
    // destroyed in reverse order, so t_wrapped, declared later, goes first.
    uint32_t t_pixels[1] = {0x11111111u};
    TQGRaster t_raster{kTQGRasterFormatPremultiplied, 1, 1, 4, t_pixels};
    Image t_wrapped;
    ASSERT_TRUE(TQGImageCreateWithRasterNoCopy(t_raster, t_wrapped.image));
    t_pixels[0] = 0x22222222u;
    ASSERT_TRUE(TQGImageGetPixel(t_wrapped.image, 0, 0, t_pixel));
    EXPECT_EQ(t_pixel, 0x22222222u);

    // A recording surface stores drawing commands and has no pixel buffer, so no image can be made
    // from it.
    cairo_surface_t *t_recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    TQGImageRef t_none = nullptr;
    EXPECT_FALSE(TQGImageCreateWithSurface(t_recording, t_none));
    cairo_surface_destroy(t_recording);
}

TEST(GraphicsImage, ReferencesCountAcrossThreads)
{
    uint32_t t_pixels[1] = {0};
    TQGRaster t_raster{kTQGRasterFormatPremultiplied, 1, 1, 4, t_pixels};
    TQGImageRef t_image = nullptr;
    ASSERT_TRUE(TQGImageCreateWithRaster(t_raster, t_image));
    std::vector<std::thread> t_threads;
    // Each thread retains before it releases, so its pairs balance and the reference held by the
    // test keeps the image alive throughout. A count that was not atomic could lose updates over
    // these 80000 pairs.
    for (int i = 0; i < 4; i++)
        t_threads.emplace_back([t_image] {
            for (int k = 0; k < 20000; k++)
                TQGImageRelease(TQGImageRetain(t_image));
        });
    for (std::thread &t_thread : t_threads)
        t_thread.join();
    // Still alive on the one reference left; the sanitizer build sees any
    // early free or leak.
    EXPECT_TRUE(TQGImageIsValid(t_image));
    EXPECT_EQ(TQGImageRetain(nullptr), nullptr);
    TQGImageRelease(nullptr);
    TQGImageRelease(t_image);
}

TEST(GraphicsImage, Masks)
{
    struct Case
    {
        int32_t format;
        int32_t expected_format;
        uint32_t row_bytes;
    } const t_cases[] = {
        {kTQGMaskFormatOneBit, kTQGMaskFormatOneBit, 2},
        {kTQGMaskFormatEightBit, kTQGMaskFormatEightBit, 10},
        {9, kTQGMaskFormatOneBit, 0},
    };
    for (const Case &t_case : t_cases)
    {
        uint8_t *t_data = nullptr;
        // 30 bytes cover the largest case, 3 rows of 10. The test hands the buffer to the mask and
        // afterwards releases only the mask.
        ASSERT_TRUE(TQGMaskAllocateImage(30, t_data));
        TQGMask *t_mask = nullptr;
        ASSERT_TRUE(TQGMaskCreate({t_case.format, -2, 5, 10, 3, t_data}, t_mask));
        EXPECT_EQ(t_mask->format, t_case.expected_format);
        EXPECT_EQ(t_mask->row_bytes, t_case.row_bytes);
        TQGRectangle t_bounds = TQGMaskGetBounds(t_mask);
        EXPECT_EQ(t_bounds.x, -2);
        EXPECT_EQ(t_bounds.y, 5);
        EXPECT_EQ(t_bounds.width, 10);
        EXPECT_EQ(t_bounds.height, 3);
        TQGMaskRelease(t_mask);
    }
    TQGMaskRelease(nullptr);
    EXPECT_EQ(TQGMaskGetBounds(nullptr).width, 0);
}

}  // namespace

namespace
{

TEST(GraphicsImage, TakenPixelsArePremultipliedInPlaceAndFreedWithTheImage)
{
    uint32_t *t_pixels = nullptr;
    // The pixels come from the library's allocator because the image takes them over and frees
    // them at its end. An array on the stack would not do for a call that succeeds.
    ASSERT_TRUE(TQMemoryAllocate(2 * sizeof(uint32_t), t_pixels));
    t_pixels[0] = 0x80ff8040u;
    t_pixels[1] = 0xff123456u;
    TQGRaster t_raster{kTQGRasterFormatUnpremultiplied, 2, 1, 8, t_pixels};
    Image t_image;
    ASSERT_TRUE(TQGImageCreateWithRasterTakingPixels(t_raster, t_image.image));
    TQGRaster t_own{};
    ASSERT_TRUE(TQGImageGetRaster(t_image.image, t_own));
    // The same address shows that nothing was copied, so the premultiplied values appear in the
    // original buffer.
    EXPECT_EQ(t_own.pixels, t_pixels);
    EXPECT_EQ(t_pixels[0], 0x80804020u);
    EXPECT_EQ(t_pixels[1], 0xff123456u);

    // A stride Cairo cannot use leaves the pixels with the caller, unchanged.
    uint32_t t_kept[2] = {0x80ff8040u, 0};
    TQGRaster t_odd{kTQGRasterFormatUnpremultiplied, 1, 1, 6, t_kept};
    TQGImageRef t_none = nullptr;
    EXPECT_FALSE(TQGImageCreateWithRasterTakingPixels(t_odd, t_none));
    EXPECT_EQ(t_kept[0], 0x80ff8040u);
}

}  // namespace
