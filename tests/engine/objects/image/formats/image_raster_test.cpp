// Image rasters: transparency flags, premultiplying and conversions.
#include "engine/objects/image/formats/image-raster.h"

#include "engine/runtime/colour.h"
#include "engine/runtime/ui-driver.h"
#include "tests/engine/objects/image/formats/image-test-support.h"

#include <gtest/gtest.h>

namespace
{

// The four cases separate no transparency, partial alpha and holes that are either fully clear or
// fully opaque. Alpha 1 counts as partial, so the last pair sets both flags though no pixel in it
// looks more than faintly visible.
TEST(ImageRaster, TransparencyFlags)
{
    struct Case
    {
        std::vector<uint32_t> pixels;
        bool transparency, partial;
    } const t_cases[] = {
        {{0xFF000000u, 0xFFFFFFFFu}, false, false},
        {{0xFF000000u, 0x80FFFFFFu}, true, true},
        {{0xFF000000u, 0x00FFFFFFu}, true, false},
        {{0x00000000u, 0x01000000u}, true, true},
    };
    for (const Case &t_case : t_cases)
    {
        BitmapOwner t_bitmap(MakeBitmap(2, 1, t_case.pixels));
        // Starting from the opposite of the expected value makes the case fail if the function
        // leaves the flag unwritten, also for an opaque bitmap.
        bool t_partial = !t_case.partial;
        EXPECT_EQ(TQImageBitmapGetTransparency(t_bitmap.bitmap, t_partial), t_case.transparency);
        EXPECT_EQ(t_partial, t_case.partial);
    }
}

TEST(ImageRaster, PremultiplyRoundsAndUnpremultiplyClamps)
{
    // (200, 100, 0) at alpha 128.
    BitmapOwner t_bitmap(MakeBitmap(3, 1, {0x80C86400u, 0x00FFFFFFu, 0xFF123456u}));
    // Each channel becomes channel * alpha / 255 to the nearest whole number: 200 * 128 / 255 =
    // 100.4 gives 0x64 and 100 * 128 / 255 = 50.2 gives 0x32. The clear white pixel becomes 0, so
    // its colour is lost for good, and the opaque pixel is unchanged.
    TQImageBitmapPremultiply(t_bitmap.bitmap);
    EXPECT_EQ(PixelsOf(t_bitmap.bitmap), (std::vector<uint32_t>{0x80643200u, 0u, 0xFF123456u}));
    // The way back truncates: 100 * 255 / 128 = 199.2 gives 0xC7 and 50 * 255 / 128 = 99.6 gives
    // 0x63. A round trip may therefore end one below the starting 200 and 100.
    TQImageBitmapUnpremultiply(t_bitmap.bitmap);
    EXPECT_EQ(TQImageBitmapGetPixel(t_bitmap.bitmap, 0, 0), 0x80C76300u);

    // Colour above its alpha: each channel stops at 255.
    BitmapOwner t_odd(MakeBitmap(1, 1, {0x10FF2010u}));
    // At alpha 16 the channels work out as 255 * 255 / 16 = 4064, 32 * 255 / 16 = 510 and 16 * 255
    // / 16 = 255. Without the clamp the first two would spill into neighbouring channels.
    TQImageBitmapUnpremultiply(t_odd.bitmap);
    EXPECT_EQ(TQImageBitmapGetPixel(t_odd.bitmap, 0, 0), 0x10FFFFFFu);
}

TEST(ImageRaster, SetAlphaTakesWholeRowsOfBytes)
{
    const uint8_t t_bytes[10] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
    BitmapOwner t_bitmap(MakeBitmap(4, 2, std::vector<uint32_t>(8, 0xFF010203u)));
    // Ten bytes over two rows allow five a row, but a row uses no more than its width of four. The
    // second row goes on directly after the first, so pixel (0, 1) takes the fifth byte, 50 =
    // 0x32, and the last two bytes are not used.
    TQImageBitmapSetAlpha(t_bitmap.bitmap, t_bytes, 10, true);
    EXPECT_EQ(TQImageBitmapGetPixel(t_bitmap.bitmap, 3, 0), 0x28010203u);
    EXPECT_EQ(TQImageBitmapGetPixel(t_bitmap.bitmap, 0, 1), 0x32010203u);
    EXPECT_TRUE(t_bitmap->hasPartialAlpha);

    BitmapOwner t_mask(MakeBitmap(4, 2, std::vector<uint32_t>(8, 0xFF010203u)));
    const uint8_t t_mask_bytes[6] = {0, 1, 0, 9, 0, 9};
    // With false the bytes act as a mask: 0 gives alpha 0 and any other value here, 1 or 9, gives
    // 0xFF. Six bytes over two rows are three a row, {0, 1, 0} and {9, 0, 9}, and the fourth pixel
    // of each row keeps the 0xFF it had.
    TQImageBitmapSetAlpha(t_mask.bitmap, t_mask_bytes, 6, false);
    EXPECT_EQ(PixelsOf(t_mask.bitmap), (std::vector<uint32_t>{0x00010203u, 0xFF010203u, 0x00010203u, 0xFF010203u,
                                                               0xFF010203u, 0x00010203u, 0xFF010203u,
                                                               0xFF010203u}));
    EXPECT_TRUE(t_mask->hasTransparency);
    EXPECT_FALSE(t_mask->hasPartialAlpha);

    // No rows: nothing to divide by.
    TQImageBitmap t_empty = {4, 0, 16, nullptr, false, false};
    // Nothing is expected of the result; the call has to return without touching the null pixel
    // pointer.
    TQImageBitmapSetAlpha(&t_empty, t_bytes, 10, true);
}

TEST(ImageRaster, ExactConversionInOrderOfFirstAppearance)
{
    BitmapOwner t_bitmap(MakeBitmap(2, 1, {0x00000000u, 0xFFFF0000u}));
    RasterOwner t_raster;
    // A fully clear pixel gets a palette entry of its own, named by transparentIndex and stored as
    // white. Channels widen from 8 to 16 bits, so 0xFF becomes 65535.
    ASSERT_TRUE(TQImageBitmapToIndexedExact(t_bitmap.bitmap, t_raster.raster));
    EXPECT_EQ(t_raster->colorCount, 2u);
    EXPECT_EQ(t_raster->transparentIndex, 0u);
    EXPECT_EQ(t_raster->colors[0].red, 65535);
    EXPECT_EQ(t_raster->colors[0].blue, 65535);
    EXPECT_EQ(t_raster->colors[1].red, 65535);
    EXPECT_EQ(t_raster->colors[1].green, 0);
    EXPECT_EQ(t_raster->colors[1].blue, 0);
    EXPECT_EQ(t_raster->pixels[0], 0);
    EXPECT_EQ(t_raster->pixels[1], 1);

    BitmapOwner t_back;
    ASSERT_TRUE(TQImageIndexedToBitmap(t_raster.raster, t_back.bitmap));
    // The clear pixel comes back as 0x00000000, not 0x00FFFFFF: the white of its palette entry
    // must not leak into the bitmap.
    EXPECT_EQ(PixelsOf(t_back.bitmap), PixelsOf(t_bitmap.bitmap));
    EXPECT_TRUE(t_back->hasTransparency);
}

TEST(ImageRaster, ExactConversionRefusesAndTheFixedPaletteTakesOver)
{
    std::vector<uint32_t> t_many;
    // The blue and green bytes count up to 256, which makes 257 different opaque colours, one more
    // than a byte index can tell apart.
    for (uint32_t i = 0; i < 257; i++)
        t_many.push_back(0xFF000000u | i);
    BitmapOwner t_wide(MakeBitmap(257, 1, t_many));
    // Alpha 1 is neither opaque nor fully clear, and an indexed raster has just one transparent
    // index to offer, so the exact conversion refuses even these two pixels.
    BitmapOwner t_partial(MakeBitmap(2, 1, {0xFF000000u, 0x01000000u}));
    for (const TQImageBitmap *t_bitmap : {t_wide.bitmap, t_partial.bitmap})
    {
        RasterOwner t_exact;
        EXPECT_FALSE(TQImageBitmapToIndexedExact(t_bitmap, t_exact.raster));
        RasterOwner t_fallback;
        ASSERT_TRUE(TQImageBitmapToIndexed(t_bitmap, false, t_fallback.raster));
        // The fallback does not build a palette from the picture: even the two-pixel bitmap ends
        // with at least 255 colours, and the first one is the driver's own entry 0.
        EXPECT_GE(t_fallback->colorCount, 255u);
        TQColor t_first = TQUIDriver::getPaletteEntry(0);
        EXPECT_EQ(t_fallback->colors[0].red, t_first.red);
    }
}

TEST(ImageRaster, DataTests)
{
    const uint8_t t_jfif[] = {0xFF, 0xD8, 0xFF, 0xE0, 0, 0, 0, 0, 0};
    const uint8_t t_exif[] = {0xFF, 0xD8, 0xFF, 0xE1, 0, 0, 0, 0, 0};
    const uint8_t t_png[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    // The same JFIF bytes pass at length 9 and fail at 8, so the length is tested as well as the
    // marker. An Exif start, 0xE1 in place of 0xE0, is refused. PNG needs its full signature of
    // eight bytes.
    EXPECT_TRUE(TQImageDataIsJPEG(t_jfif, sizeof t_jfif));
    EXPECT_FALSE(TQImageDataIsJPEG(t_jfif, 8));
    EXPECT_FALSE(TQImageDataIsJPEG(t_exif, sizeof t_exif));
    EXPECT_TRUE(TQImageDataIsPNG(t_png, 8));
    EXPECT_FALSE(TQImageDataIsPNG(t_png, 7));
    EXPECT_TRUE(TQImageExportIsRawCode(17));
    // 26 is the last raw code; the range includes it and stops before 27.
    EXPECT_TRUE(TQImageExportIsRawCode(26));
    EXPECT_FALSE(TQImageExportIsRawCode(27));
}

}  // namespace

#include "engine/script/exec-context.h"
#include "foundation/array.h"
#include "foundation/name.h"
#include "foundation/number.h"

namespace
{

TEST(ImageRaster, MetadataTakesADensityThatConverts)
{
    TQExecContext t_ctxt;
    TQArrayRef t_array = nullptr;
    ASSERT_TRUE(TQArrayCreateMutable(t_array));
    // The density is stored as a string, so reading it has to convert "144" to the number 144.
    ASSERT_TRUE(TQArrayStoreValue(t_array, false, TQNAME("Density"), TQSTR("144")));
    TQImageMetadata t_metadata = {};
    ASSERT_TRUE(TQImageMetadataFromArray(t_ctxt, t_array, t_metadata));
    EXPECT_EQ(t_metadata.flags & kTQImageMetadataHasDensity, kTQImageMetadataHasDensity);
    EXPECT_EQ(t_metadata.density, 144.0);

    ASSERT_TRUE(TQArrayStoreValue(t_array, false, TQNAME("density"), TQSTR("dense")));
    // The same metadata is passed again with the density flag still set from the first call. The
    // call has to clear it, and a density that does not convert leaves the field out without
    // making the call fail.
    ASSERT_TRUE(TQImageMetadataFromArray(t_ctxt, t_array, t_metadata));
    EXPECT_EQ(t_metadata.flags & kTQImageMetadataHasDensity, 0u);
    TQValueRelease(t_array);
}

}  // namespace
