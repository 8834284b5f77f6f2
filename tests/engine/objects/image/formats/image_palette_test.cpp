// Image palettes: nearest colours, dithering and transparency.
#include "engine/objects/image/formats/image-palette.h"

#include "engine/runtime/colour.h"
#include "foundation/memory.h"
#include "tests/engine/objects/image/formats/image-test-support.h"

#include <gtest/gtest.h>

namespace
{

// Widens an 8-bit level to the 16 bits of a TQColor channel. The factor 257 repeats the byte in
// both halves, so 255 becomes exactly 65535.
TQColor Grey(uint8_t value)
{
    return TQColor{uint16_t(value * 257), uint16_t(value * 257), uint16_t(value * 257)};
}

TEST(ImagePalette, NearestColourPrefersTheFirstOfEquals)
{
    const TQColor t_palette[] = {Grey(0), Grey(100), Grey(120), Grey(110)};
    // 0x6E is 110, an exact match for the last entry.
    EXPECT_EQ(TQImageFindNearestColor(0xFF6E6E6Eu, t_palette, 4), 3u);
    // 110 is as near to 100 as to 120.
    EXPECT_EQ(TQImageFindNearestColor(0xFF6E6E6Eu, t_palette, 3), 1u);
    // An empty palette gives 0, the same answer as a match on the first entry, so a caller cannot
    // tell the two apart by the result.
    EXPECT_EQ(TQImageFindNearestColor(0xFF6E6E6Eu, t_palette, 0), 0u);
}

TEST(ImagePalette, DitheringRunsSerpentineAndTruncates)
{
    const TQColor t_palette[] = {Grey(0), Grey(255)};
    // One row: the error of each pixel goes only to the right.
    BitmapOwner t_row(MakeBitmap(4, 1, std::vector<uint32_t>(4, 0xFF808080u)));
    RasterOwner t_raster;
    ASSERT_TRUE(TQImageMapToPalette(t_row.bitmap, t_palette, 2, true, false, t_raster.raster));
    // 128 -> white (error -127 sends -55 on), 73 -> black (+32), 160 -> white (-41), 87 -> black.
    EXPECT_EQ(std::vector<uint8_t>(t_raster->pixels, t_raster->pixels + 4), (std::vector<uint8_t>{1, 0, 1, 0}));

    // The second row runs right to left: its first pixel is the last column.
    BitmapOwner t_two(MakeBitmap(3, 2, std::vector<uint32_t>(6, 0xFF808080u)));
    RasterOwner t_serpentine;
    ASSERT_TRUE(TQImageMapToPalette(t_two.bitmap, t_palette, 2, true, false, t_serpentine.raster));
    RasterOwner t_plain;
    ASSERT_TRUE(TQImageMapToPalette(t_two.bitmap, t_palette, 2, false, false, t_plain.raster));
    // Without dithering each pixel stands alone: 128 is 127 away from white and 128 away from
    // black, so all six become white.
    EXPECT_EQ(std::vector<uint8_t>(t_plain->pixels, t_plain->pixels + 6), std::vector<uint8_t>(6, 1));
    EXPECT_EQ(std::vector<uint8_t>(t_serpentine->pixels, t_serpentine->pixels + 6),
              (std::vector<uint8_t>{1, 0, 1, 0, 1, 0}));

    // An error of -10 passes (-70 + 8) / 16 = -3 on, not -4: 107 - 3 = 104 is
    // nearer 107 than 100, where 103 would not be.
    const TQColor t_near[] = {Grey(10), Grey(200), Grey(100), Grey(107)};
    // The first pixel is 0 and its nearest entry is Grey(10) at index 0, which is where the error
    // of -10 comes from. The second pixel, 0x6B, is 107 and would match index 3 exactly without
    // that error.
    BitmapOwner t_small(MakeBitmap(2, 1, {0xFF000000u, 0xFF6B6B6Bu}));
    RasterOwner t_truncated;
    ASSERT_TRUE(TQImageMapToPalette(t_small.bitmap, t_near, 4, true, false, t_truncated.raster));
    EXPECT_EQ(t_truncated->pixels[0], 0);
    EXPECT_EQ(t_truncated->pixels[1], 3);
}

TEST(ImagePalette, TransparentPixelsGetTheirOwnLastEntry)
{
    const TQColor t_palette[] = {Grey(0), Grey(255)};
    BitmapOwner t_bitmap(MakeBitmap(3, 1, {0xFFFFFFFFu, 0x00000000u, 0xFF000000u}));
    RasterOwner t_raster;
    // The last flag keeps transparency: an entry is added after the two given colours, at index 2,
    // and the transparent pixel maps to it instead of to its nearest colour, black.
    ASSERT_TRUE(TQImageMapToPalette(t_bitmap.bitmap, t_palette, 2, true, true, t_raster.raster));
    EXPECT_EQ(t_raster->colorCount, 3u);
    EXPECT_EQ(t_raster->transparentIndex, 2u);
    EXPECT_EQ(std::vector<uint8_t>(t_raster->pixels, t_raster->pixels + 3), (std::vector<uint8_t>{1, 2, 0}));

    // A palette of 256 colours leaves no room for the extra entry, since pixel indices are single
    // bytes. The call must fail rather than give up a colour.
    std::vector<TQColor> t_full(256, Grey(9));
    RasterOwner t_none;
    EXPECT_FALSE(TQImageMapToPalette(t_bitmap.bitmap, t_full.data(), 256, false, true, t_none.raster));
}

TEST(ImagePalette, AlphaDitherStartsOpaqueAtTheThreshold)
{
    BitmapOwner t_bitmap(MakeBitmap(4, 1, std::vector<uint32_t>(4, 0x80123456u)));
    // Alpha 0x80 is rounded up to 255 at the first pixel, and the error of -127 pushes the next
    // one below the threshold, so equal alphas alternate. The colour bits stay as they were, even
    // under alpha 0.
    ASSERT_TRUE(TQImageDitherAlpha(t_bitmap.bitmap));
    EXPECT_EQ(PixelsOf(t_bitmap.bitmap),
              (std::vector<uint32_t>{0xFF123456u, 0x00123456u, 0xFF123456u, 0x00123456u}));
    EXPECT_FALSE(t_bitmap->hasPartialAlpha);
}

TEST(ImagePalette, QuantizeCountsWithTransparency)
{
    std::vector<uint32_t> t_pixels;
    for (uint32_t i = 0; i < 30; i++)
        t_pixels.push_back(0xFF000000u | (i * 0x080808u));
    // Leaves one fully transparent pixel and 29 different opaque greys. The lightest is 29 x 8 =
    // 232, so no channel carries into the next.
    t_pixels[0] = 0;
    BitmapOwner t_bitmap(MakeBitmap(30, 1, t_pixels));
    struct Case
    {
        uint32_t requested;
        bool keep;
        // Total entries expected, the transparent one included. Keeping transparency turns 8 into
        // 9, but a request for 2 stays at 2 and 300 stops at 256. The total follows the request
        // and not the colours in use: 256 is reported for a bitmap with 30 different pixels.
        uint32_t colours;
    } const t_cases[] = {{2, true, 2}, {8, true, 9}, {8, false, 8}, {2, false, 2}, {300, true, 256}};
    for (const Case &t_case : t_cases)
    {
        TQImagePaletteSpec t_spec = {kTQImagePaletteOptimal, nullptr, 0, t_case.requested};
        RasterOwner t_raster;
        ASSERT_TRUE(TQImageQuantize(t_bitmap.bitmap, t_spec, false, t_case.keep, t_raster.raster));
        EXPECT_EQ(t_raster->colorCount, t_case.colours) << t_case.requested;
        EXPECT_EQ(TQImageIndexedHasTransparency(t_raster.raster), t_case.keep);
    }
    // The input is never changed.
    EXPECT_EQ(PixelsOf(t_bitmap.bitmap), t_pixels);
}

TEST(ImagePalette, FixedPaletteIsTheColourCube)
{
    TQColor *t_colors = nullptr;
    uint32_t t_count = 0;
    ASSERT_TRUE(TQImagePaletteCreateFixed(t_colors, t_count));
    // Six levels per channel, 51 apart, make 6 x 6 x 6 = 216 colours. Entry 1 is one step up in
    // red, and the last entry is white.
    EXPECT_EQ(t_count, 216u);
    EXPECT_EQ(t_colors[1].red, 51 * 257);
    EXPECT_EQ(t_colors[215].blue, 65535);
    // The array was allocated by the call and belongs to the caller, who frees it.
    TQMemoryFreeArray(t_colors);

    // Pixels now map onto the cube, not all to index 0.
    BitmapOwner t_bitmap(MakeBitmap(2, 1, {0xFF000000u, 0xFFFFFFFFu}));
    TQImagePaletteSpec t_spec = {kTQImagePaletteFixed, nullptr, 0, 256};
    RasterOwner t_raster;
    ASSERT_TRUE(TQImageQuantize(t_bitmap.bitmap, t_spec, false, false, t_raster.raster));
    EXPECT_EQ(t_raster->pixels[0], 0);
    EXPECT_EQ(t_raster->pixels[1], 215);
}

TEST(ImagePalette, ParsesOneColourALine)
{
    uint32_t t_count = 0;
    TQColor *t_colors = nullptr;
    // Three notations are mixed on purpose: decimal channels, hexadecimal and a colour name. 8-bit
    // values are widened, so 255 arrives as 65535.
    ASSERT_TRUE(TQImagePaletteParseLines(TQSTR("255,0,0\n#00FF00\nblue"), t_count, t_colors));
    EXPECT_EQ(t_count, 3u);
    EXPECT_EQ(t_colors[0].red, 65535);
    EXPECT_EQ(t_colors[1].green, 65535);
    EXPECT_EQ(t_colors[2].blue, 65535);
    TQMemoryFreeArray(t_colors);
    // One bad line refuses the whole text, even though the line before it is good. Nothing is
    // freed after a refusal, so a failing call must not leave the caller an array to release.
    EXPECT_FALSE(TQImagePaletteParseLines(TQSTR("255,0,0\nnot a colour"), t_count, t_colors));
    EXPECT_FALSE(TQImagePaletteParseLines(TQSTR(""), t_count, t_colors));
}

TEST(ImagePalette, FlatteningAlpha)
{
    BitmapOwner t_bitmap(MakeBitmap(3, 1, {0x80FF8040u, 0x00123456u, 0xFF010203u}));
    TQImageBitmapFlattenAlpha(t_bitmap.bitmap, false);
    // Colours are scaled by alpha, as if laid over black: 0xFF x 128 / 255 is 0x80, 0x80 becomes
    // 0x40 and 0x40 becomes 0x20. A fully transparent pixel turns into opaque black, and an opaque
    // one is unchanged.
    EXPECT_EQ(PixelsOf(t_bitmap.bitmap), (std::vector<uint32_t>{0xFF804020u, 0xFF000000u, 0xFF010203u}));
    EXPECT_FALSE(t_bitmap->hasTransparency);

    BitmapOwner t_kept(MakeBitmap(2, 1, {0x80FF8040u, 0x00123456u}));
    TQImageBitmapFlattenAlpha(t_kept.bitmap, true);
    // With the flag set, a fully transparent pixel stays transparent but loses its hidden colour,
    // while partial alpha is still flattened. So hasTransparency remains and hasPartialAlpha is
    // cleared.
    EXPECT_EQ(PixelsOf(t_kept.bitmap), (std::vector<uint32_t>{0xFF804020u, 0u}));
    EXPECT_TRUE(t_kept->hasTransparency);
    EXPECT_FALSE(t_kept->hasPartialAlpha);
}

// One colour for the box splitter, with the number of pixels that have it. The count is the weight
// in medians and averages.
TQImagePaletteItem Item(uint8_t red, uint8_t green, uint8_t blue, uint32_t count)
{
    return TQImagePaletteItem{{red, green, blue, 255}, count};
}

TEST(ImagePalette, BoxSplitAtTheWeightedMedian)
{
    // Three pixels of 10 and one of 250 on the longest axis split between them.
    TQImagePaletteItem t_items[] = {Item(10, 0, 0, 3), Item(250, 0, 0, 1)};
    TQImagePaletteItem *t_entries = nullptr;
    ASSERT_TRUE(TQImageBoxSplitPalette(t_items, 2, 2, t_entries));
    // Finished boxes newest first: the right box, then the left.
    EXPECT_EQ(t_entries[0].channels[0], 250);
    EXPECT_EQ(t_entries[1].channels[0], 10);
    TQMemoryFreeArray(t_entries);

    // Equal extents split on red; averages are weighted and rounded.
    TQImagePaletteItem t_cube[] = {Item(0, 0, 0, 1), Item(0, 100, 100, 1), Item(100, 0, 0, 1), Item(100, 100, 100, 3)};
    // A split on red puts the first two items in one box and the last two in the other. The left
    // green is (0 + 100) / 2 = 50; the right is (0 x 1 + 100 x 3) / 4 = 75. Both boxes still hold
    // two colours when the palette is full, so they end as active boxes.
    ASSERT_TRUE(TQImageBoxSplitPalette(t_cube, 4, 2, t_entries));
    // Active boxes join the finished list lowest priority first.
    EXPECT_EQ(t_entries[0].channels[0], 0);
    EXPECT_EQ(t_entries[0].channels[1], 50);
    EXPECT_EQ(t_entries[1].channels[0], 100);
    EXPECT_EQ(t_entries[1].channels[1], 75);
    TQMemoryFreeArray(t_entries);
}

TEST(ImagePalette, OptimalPaletteWithoutSplittingIsSortedWords)
{
    // Stored order: red in the low byte, so blue decides first.
    BitmapOwner t_bitmap(MakeBitmap(4, 1, {0xFF0000FFu, 0xFFFF0000u, 0x00000000u, 0xFF0000FFu}));
    TQColor *t_colors = nullptr;
    // As stored words red is 0xFF0000FF and blue 0xFFFF0000, so red sorts first. The transparent
    // pixel is left out, or its 0 would lead. Sorted, the words are red, blue, blue; two are
    // distinct, so the third entry still shows the second blue.
    ASSERT_TRUE(TQImageBuildOptimalPalette(t_bitmap.bitmap, 3, t_colors));
    EXPECT_EQ(t_colors[0].red, 65535);
    EXPECT_EQ(t_colors[1].blue, 65535);
    // Past the distinct colours the sorted array shows through.
    EXPECT_EQ(t_colors[2].red, 0);
    EXPECT_EQ(t_colors[2].blue, 65535);
    TQMemoryFreeArray(t_colors);
}

TEST(ImagePalette, BoxTotalsDoNotWrap)
{
    // Over 16,843,009 pixels in one box: total x 255 needs more than 32 bits.
    TQImagePaletteItem t_items[] = {Item(0, 0, 0, 20000000), Item(200, 0, 0, 20000000), Item(0, 0, 60, 1)};
    TQImagePaletteItem *t_entries = nullptr;
    ASSERT_TRUE(TQImageBoxSplitPalette(t_items, 3, 3, t_entries));
    // Three items and three entries mean that each colour must come out unmixed. The order is left
    // open; it is enough that 200 red without any blue is found. One large item alone shows the
    // range needed: 20,000,000 x 255 is 5,100,000,000, above the 32-bit limit of 4,294,967,295.
    bool t_found_red = false;
    for (uint32_t i = 0; i < 3; i++)
        t_found_red |= t_entries[i].channels[0] == 200 && t_entries[i].channels[2] == 0;
    EXPECT_TRUE(t_found_red);
    TQMemoryFreeArray(t_entries);
}

}  // namespace
