/*
 * Checks the two steps between painting a GTK widget and reusing its picture: deriving alpha from
 * a black and a white rendering, and keeping finished images in a size-limited cache. A cache
 * lookup goes through find, and its result goes to touch, which yields the image and marks it as
 * used. The cache takes an image over only when insert returns true. The alpha tests hand pairs of
 * pixel buffers to TQGtkDeriveAlpha and compare the premultiplied words, which hold alpha, red,
 * green and blue from the top byte down.
 */
#include "platform/linux/gtk-alpha.h"
#include "platform/linux/gtk-image-cache.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Pixels are never read by the cache, so its tests hold none.
TQGtkThemeImage *Image(uint32_t width, uint32_t height)
{
    return new TQGtkThemeImage{width, height, nullptr};
}

// Every state byte starts at zero, so an image inserted with this record is found again with an
// empty TQGtkWidgetState.
TQThemeDrawRecord Record(uint32_t kind, uint32_t flags = 0)
{
    TQThemeDrawRecord t_record = {};
    t_record.kind = kind;
    t_record.flags = flags;
    return t_record;
}

// The limit is for one image and is inclusive: 2000 × 2000 = 4,000,000 pixels goes in, 4,000,001
// is refused. A refusal must leave the total, the count and the images already held as they were.
TEST(GtkImageCache, KeepsImagesUpToFourMillionPixels)
{
    TQGtkImageCache t_cache;
    TQGtkThemeImage *t_limit = Image(2000, 2000);
    ASSERT_TRUE(t_cache.insert(t_limit, Record(0)));
    EXPECT_EQ(t_cache.total(), 4000000u);

    TQGtkThemeImage *t_over = Image(4000001, 1);
    EXPECT_FALSE(t_cache.insert(t_over, Record(0)));
    EXPECT_EQ(t_cache.total(), 4000000u);
    EXPECT_EQ(t_cache.count(), 1u);
    TQGtkThemeImageRelease(t_over);  // still the caller's

    TQGtkWidgetState t_state = {};
    EXPECT_EQ(t_cache.touch(t_cache.find(2000, 2000, 0, t_state, 0)), t_limit);
}

TEST(GtkImageCache, EvictsTheLeastRecentlyUsed)
{
    // Two images of 3,000,000 pixels fit together, so the limit on the total is higher than the
    // one on a single image. A third would make 9,000,000, and one eviction brings that back to
    // 6,000,000.
    TQGtkImageCache t_cache;
    TQGtkWidgetState t_state = {};
    ASSERT_TRUE(t_cache.insert(Image(3000, 1000), Record(1)));
    ASSERT_TRUE(t_cache.insert(Image(3000, 1000), Record(2)));
    // Using the first makes the second the oldest.
    ASSERT_NE(t_cache.find(3000, 1000, 1, t_state, 0), nullptr);
    t_cache.touch(t_cache.find(3000, 1000, 1, t_state, 0));
    ASSERT_TRUE(t_cache.insert(Image(3000, 1000), Record(3)));
    EXPECT_EQ(t_cache.total(), 6000000u);
    EXPECT_EQ(t_cache.count(), 2u);
    EXPECT_NE(t_cache.find(3000, 1000, 1, t_state, 0), nullptr);
    EXPECT_EQ(t_cache.find(3000, 1000, 2, t_state, 0), nullptr);
    EXPECT_NE(t_cache.find(3000, 1000, 3, t_state, 0), nullptr);

    // Without a touch, insertion order decides.
    ASSERT_TRUE(t_cache.insert(Image(3000, 1000), Record(4)));
    // Image 1 was last touched before image 3 went in, so it is now the older of the two and makes
    // room for image 4.
    EXPECT_EQ(t_cache.find(3000, 1000, 1, t_state, 0), nullptr);
    EXPECT_EQ(t_cache.count(), 2u);
}

TEST(GtkImageCache, KeyIsSizeKindFlagsAndFiveStateBytes)
{
    TQGtkImageCache t_cache;
    TQThemeDrawRecord t_record = Record(21, 4);
    t_record.state.focused = 1;
    t_record.state.curPos = 3;
    t_record.state.maxPos = 40;
    TQGtkThemeImage *t_image = Image(30, 20);
    ASSERT_TRUE(t_cache.insert(t_image, t_record));

    // Two tab panes whose gaps differ share the picture; so do canDefault.
    TQGtkWidgetState t_state = t_record.state;
    // The gap position and size are not part of the key, so changing 3 and 40 to 9 and 12 must
    // still hit.
    t_state.curPos = 9;
    t_state.maxPos = 12;
    t_state.canDefault = 1;
    EXPECT_EQ(t_cache.touch(t_cache.find(30, 20, 21, t_state, 4)), t_image);

    struct Miss
    {
        const char *what;
        uint32_t width, height, kind, flags;
        TQGtkWidgetState state;
    };
    // Each row below departs from the stored key in a single value, so a hit names the value that
    // the lookup ignores.
    const TQGtkWidgetState s = t_record.state;
    const Miss kMisses[] = {
        {"width", 31, 20, 21, 4, s},
        {"height", 30, 21, 21, 4, s},
        {"kind", 30, 20, 19, 4, s},
        {"flags", 30, 20, 21, 5, s},
        {"active", 30, 20, 21, 4, {1, 1, 0, 0, 0, 0, 3, 40}},
        {"focused", 30, 20, 21, 4, {0, 0, 0, 0, 0, 0, 3, 40}},
        {"hover", 30, 20, 21, 4, {0, 1, 1, 0, 0, 0, 3, 40}},
        {"disabled", 30, 20, 21, 4, {0, 1, 0, 1, 0, 0, 3, 40}},
        {"default", 30, 20, 21, 4, {0, 1, 0, 0, 1, 0, 3, 40}},
    };
    for (const Miss &m : kMisses)
        EXPECT_EQ(t_cache.find(m.width, m.height, m.kind, m.state, m.flags), nullptr) << m.what;
}

TEST(GtkImageCache, ProcessCacheIsReplacedEmpty)
{
    // A reset leaves a new, empty cache behind, while destroying it makes the getter return null
    // until the next reset.
    TQGtkImageCacheReset();
    ASSERT_NE(TQGtkImageCacheGet(), nullptr);
    ASSERT_TRUE(TQGtkImageCacheGet()->insert(Image(10, 10), Record(0)));
    TQGtkImageCacheReset();
    TQGtkWidgetState t_state = {};
    EXPECT_EQ(TQGtkImageCacheGet()->find(10, 10, 0, t_state, 0), nullptr);
    TQGtkImageCacheDestroy();
    EXPECT_EQ(TQGtkImageCacheGet(), nullptr);
}

struct AlphaCase
{
    const char *what;
    uint8_t black[3];
    uint8_t white[3];
    // Alpha is 255 less the rise from the black to the white pass, and the colour is the black
    // pass held to alpha. In the last case red rises from 10 to 200, so alpha is 255 - 190 = 65
    // (0x41), and green 90 is cut to 65. A fall, as from 120 to 110, counts as opaque.
    uint32_t word;
};

const AlphaCase kAlphaCases[] = {
    {"untouched", {0, 0, 0}, {255, 255, 255}, 0x00000000},
    {"opaque keeps its colour", {200, 100, 50}, {200, 100, 50}, 0xFFC86432},
    {"opaque white", {255, 255, 255}, {255, 255, 255}, 0xFFFFFFFF},
    {"half-transparent red, premultiplied", {128, 0, 0}, {255, 127, 127}, 0x80800000},
    {"white pass darker than black", {120, 130, 140}, {110, 120, 130}, 0xFF78828C},
    {"a brighter channel is held to alpha", {10, 90, 40}, {200, 200, 200}, 0x410A4128},
};

TEST(GtkAlpha, DerivedFromTheBlackAndWhitePasses)
{
    for (uint32_t t_channels : {3u, 4u})
    {
        // A row of the cases, padded to a stride wider than the row.
        uint32_t t_width = uint32_t(std::size(kAlphaCases));
        // Six cases make 18 + 5 = 23 bytes a row with three channels and 24 + 5 = 29 with four.
        // Code that took the row length for the stride would misread the second row.
        uint32_t t_stride = t_width * t_channels + 5;
        // The filler stays in the padding and in the fourth channel, neither of which may affect
        // the result.
        std::vector<uint8_t> t_black(t_stride * 2, 0xEE), t_white(t_stride * 2, 0xEE);
        for (uint32_t y = 0; y < 2; y++)
            for (uint32_t x = 0; x < t_width; x++)
                for (int c = 0; c < 3; c++)
                {
                    t_black[y * t_stride + x * t_channels + c] = kAlphaCases[x].black[c];
                    t_white[y * t_stride + x * t_channels + c] = kAlphaCases[x].white[c];
                }
        // The starting value matches no expected word, so a pixel that is never written fails too.
        std::vector<uint32_t> t_out(t_width * 2, 0xDEADBEEF);
        TQGtkDeriveAlpha({t_black.data(), t_stride, t_channels}, {t_white.data(), t_stride, t_channels}, t_width, 2,
                         t_out.data());
        for (uint32_t y = 0; y < 2; y++)
            for (uint32_t x = 0; x < t_width; x++)
                EXPECT_EQ(t_out[y * t_width + x], kAlphaCases[x].word)
                    << kAlphaCases[x].what << " with " << t_channels << " channels";
    }
}

TEST(GtkAlpha, EveryWordIsAValidPremultipliedPixel)
{
    // Every pair of black and white red values, with the other channels at
    // their brightest.
    std::vector<uint8_t> t_black(256 * 256 * 3), t_white(256 * 256 * 3);
    for (uint32_t i = 0; i < 256 * 256; i++)
    {
        // The high byte of i gives the black value and the low byte the white one, so row 128,
        // column 127 pairs black 128 with white 127. Pairs where white is darker are included.
        t_black[i * 3] = uint8_t(i >> 8);
        t_white[i * 3] = uint8_t(i);
        t_black[i * 3 + 1] = t_black[i * 3 + 2] = 255;
        t_white[i * 3 + 1] = t_white[i * 3 + 2] = 255;
    }
    std::vector<uint32_t> t_out(256 * 256);
    TQGtkDeriveAlpha({t_black.data(), 256 * 3, 3}, {t_white.data(), 256 * 3, 3}, 256, 256, t_out.data());
    for (uint32_t t_word : t_out)
    {
        uint32_t a = t_word >> 24;
        ASSERT_LE((t_word >> 16) & 0xFF, a);
        ASSERT_LE((t_word >> 8) & 0xFF, a);
        ASSERT_LE(t_word & 0xFF, a);
    }
}

}  // namespace
