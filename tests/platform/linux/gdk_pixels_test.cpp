// Pixels between GDK and the engine: pixbuf bytes (red, green, blue, alpha,
// straight) against Cairo words, converted pixel by pixel both ways; pixmaps
// drawn on a private X server and read back.

#include <gtest/gtest.h>

#include "engine/render/pattern.h"
#include "tests/support/xvfb.h"
// Last: Xlib's macros.
#include "platform/linux/gdk-pixels.h"

#include <array>
#include <cstring>
#include <vector>

namespace
{

using Bytes = std::array<uint8_t, 4>;

// Base of both fixtures here. The tests using it directly touch only memory and need no display.
// GdkPixmapTest adds the server and reuses PixbufPixel to read its results.
class GdkPixelsTest : public ::testing::Test
{
protected:
    // Comes before the test body, which makes its GdkPixbuf and GObject calls through the function
    // tables g_gdk_pixbuf and g_gobject.
    void SetUp() override { TQDesktopBindRequired(); }

    // A 3-channel pixbuf reports alpha 255, so pixbufs with and without an alpha channel compare
    // against the same four-byte values. The coordinates are not checked and must lie inside the
    // pixbuf.
    static Bytes PixbufPixel(GdkPixbuf *pixbuf, int x, int y)
    {
        // Rows are stepped by the row stride, not by width times channels, because a row may end
        // in padding.
        const uint8_t *t_pixel = g_gdk_pixbuf.gdk_pixbuf_get_pixels(pixbuf) +
                                 y * g_gdk_pixbuf.gdk_pixbuf_get_rowstride(pixbuf) +
                                 x * g_gdk_pixbuf.gdk_pixbuf_get_n_channels(pixbuf);
        bool t_alpha = g_gdk_pixbuf.gdk_pixbuf_get_n_channels(pixbuf) == 4;
        return {t_pixel[0], t_pixel[1], t_pixel[2], t_alpha ? t_pixel[3] : uint8_t(255)};
    }
};

TEST_F(GdkPixelsTest, PixbufBecomesAnOpaqueBitmapPixelByPixel)
{
    // Five pixels a row: a 3-channel row is 15 bytes padded to 16, so copying
    // rows as bytes would shear it.
    for (bool t_has_alpha : {false, true})
    {
        SCOPED_TRACE(t_has_alpha ? "4 channels" : "3 channels");
        // Eight bits a sample, five wide, three high. GdkPixbuf does not clear the new buffer, so
        // the loop below writes every channel of every pixel.
        GdkPixbuf *t_pixbuf = g_gdk_pixbuf.gdk_pixbuf_new(GDK_COLORSPACE_RGB, t_has_alpha, 8, 5, 3);
        ASSERT_NE(t_pixbuf, nullptr);
        int t_channels = g_gdk_pixbuf.gdk_pixbuf_get_n_channels(t_pixbuf);
        uint8_t *t_pixels = g_gdk_pixbuf.gdk_pixbuf_get_pixels(t_pixbuf);
        int t_stride = g_gdk_pixbuf.gdk_pixbuf_get_rowstride(t_pixbuf);
        for (int y = 0; y < 3; y++)
            for (int x = 0; x < 5; x++)
            {
                uint8_t *t_pixel = t_pixels + y * t_stride + x * t_channels;
                // Red follows the column, green the row and blue their sum, each in its own range,
                // so swapped channels, columns or rows all give a wrong word. The last pixel, x 4
                // and y 2, gets 0x14, 0x22, 0x36 and must become 0xFF142236.
                t_pixel[0] = uint8_t(0x10 + x);  // red
                t_pixel[1] = uint8_t(0x20 + y);  // green
                t_pixel[2] = uint8_t(0x30 + x + y);
                if (t_has_alpha)
                    t_pixel[3] = uint8_t(x * 50);  // partial alpha is dropped
            }

        TQImageBitmap *t_bitmap = nullptr;
        ASSERT_TRUE(TQGdkPixbufToBitmap(t_pixbuf, t_bitmap));
        EXPECT_EQ(t_bitmap->width, 5u);
        EXPECT_EQ(t_bitmap->height, 3u);
        EXPECT_FALSE(t_bitmap->hasTransparency);
        // The stride counts bytes while pixels are indexed as 32-bit words, hence the division by
        // 4.
        for (uint32_t y = 0; y < 3; y++)
            for (uint32_t x = 0; x < 5; x++)
                EXPECT_EQ(t_bitmap->pixels[y * t_bitmap->stride / 4 + x],
                          0xFF000000u | (0x10 + x) << 16 | (0x20 + y) << 8 | (0x30 + x + y))
                    << x << "," << y;
        TQImageBitmapDestroy(t_bitmap);
        g_gobject.g_object_unref(t_pixbuf);
    }
}

// Colour is divided by alpha on the way out. In 0x80400020 alpha is 0x80, so red 0x40 becomes 0x40
// * 255 / 128, rounded to 0x80, and blue 0x20 becomes 0x40. Zero alpha gives four zero bytes. The
// opaque format ignores the top byte, so 0x00123456 still comes out with alpha 255, and the
// alpha-only format yields black carrying the given alpha.
TEST_F(GdkPixelsTest, ImageBecomesAStraightAlphaPixbuf)
{
    struct Case
    {
        const char *what;
        int32_t format;
        // Each case fills either words or alphas, as its format demands, and leaves the other
        // empty.
        std::vector<uint32_t> words;   // one row of Cairo words
        std::vector<uint8_t> alphas;   // or of alpha bytes
        // Its length also sets the width of the image.
        std::vector<Bytes> expected;
    } const t_cases[] = {
        {"premultiplied", kTQGRasterFormatPremultiplied,
         {0xFF123456, 0x80400020, 0x00000000, 0x01010101},
         {},
         {Bytes{0x12, 0x34, 0x56, 0xFF}, Bytes{0x80, 0x00, 0x40, 0x80}, Bytes{0, 0, 0, 0}, Bytes{255, 255, 255, 1}}},
        {"opaque", kTQGRasterFormatOpaque, {0x00123456, 0xFFABCDEF}, {},
         {Bytes{0x12, 0x34, 0x56, 0xFF}, Bytes{0xAB, 0xCD, 0xEF, 0xFF}}},
        {"alpha only", kTQGRasterFormatAlphaOnly, {}, {0x00, 0x7F, 0xFF},
         {Bytes{0, 0, 0, 0}, Bytes{0, 0, 0, 0x7F}, Bytes{0, 0, 0, 0xFF}}},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        std::vector<uint32_t> t_words = t_case.words;
        std::vector<uint8_t> t_alphas = t_case.alphas;
        // Two rows, the second the first again, with room to spare a row.
        uint32_t t_width = uint32_t(t_case.expected.size());
        bool t_alpha_only = t_case.format == kTQGRasterFormatAlphaOnly;
        // Adds 8 bytes and rounds down to a multiple of 4, which leaves at least 5 spare bytes a
        // row: four words give 24 bytes for 16 used, three alpha bytes give 8 for 3.
        uint32_t t_stride = ((t_alpha_only ? t_width : t_width * 4) + 8) & ~3u;
        // The filler 0xEE stays in the spare bytes, so a conversion that took rows as tightly
        // packed would read it into the second row and fail the comparison.
        std::vector<uint8_t> t_pixels(t_stride * 2, 0xEE);
        for (uint32_t y = 0; y < 2; y++)
            std::memcpy(t_pixels.data() + y * t_stride,
                        t_alpha_only ? static_cast<const void *>(t_alphas.data()) : t_words.data(),
                        t_alpha_only ? t_width : t_width * 4);
        TQGRaster t_raster = {t_case.format, t_width, 2, t_stride, t_pixels.data()};
        TQGImageRef t_image = nullptr;
        ASSERT_TRUE(TQGImageCreateWithRasterCopy(t_raster, t_image));

        GdkPixbuf *t_pixbuf = nullptr;
        ASSERT_TRUE(TQGImageToGdkPixbuf(t_image, t_pixbuf));
        EXPECT_EQ(g_gdk_pixbuf.gdk_pixbuf_get_width(t_pixbuf), int(t_width));
        EXPECT_EQ(g_gdk_pixbuf.gdk_pixbuf_get_height(t_pixbuf), 2);
        for (int y = 0; y < 2; y++)
            for (uint32_t x = 0; x < t_width; x++)
                EXPECT_EQ(PixbufPixel(t_pixbuf, int(x), y), t_case.expected[x]) << x << "," << y;
        TQGdkReleasePixbuf(t_pixbuf);
        TQGImageRelease(t_image);
    }
    // A null image is refused with false.
    GdkPixbuf *t_none = nullptr;
    EXPECT_FALSE(TQGImageToGdkPixbuf(nullptr, t_none));
}

TEST_F(GdkPixelsTest, WindowShapeMaskHoldsTheAlphaOfATransparentBitmap)
{
    TQImageBitmap *t_bitmap = nullptr;
    ASSERT_TRUE(TQImageBitmapCreate(5, 2, t_bitmap));
    TQImageBitmapFill(t_bitmap, 0xFF102030);
    // An opaque bitmap keeps the window's rectangle.
    t_bitmap->hasTransparency = false;
    // Here the flag and the pixels agree that nothing is transparent, and no mask is made.
    EXPECT_EQ(TQWindowShapeMaskCreate(t_bitmap), nullptr);

    // Column 1 of the first row, then column 4 of the second. Writing the words directly leaves
    // hasTransparency as it was, so it is set by hand before the mask is made.
    t_bitmap->pixels[1] = 0x00000000;
    t_bitmap->pixels[t_bitmap->stride / 4 + 4] = 0x80402010;
    t_bitmap->hasTransparency = true;
    TQWindowShapeMask *t_mask = TQWindowShapeMaskCreate(t_bitmap);
    ASSERT_NE(t_mask, nullptr);
    EXPECT_EQ(t_mask->width, 5u);
    EXPECT_EQ(t_mask->height, 2u);
    // One byte a pixel, with the row of 5 padded to 8.
    EXPECT_EQ(t_mask->stride, 8u);
    EXPECT_EQ(t_mask->flags & 1, 0);
    // Only the top byte of each word survives: 0x80402010 leaves 0x80, and the untouched fill
    // leaves 0xFF.
    const uint8_t t_expected[2][5] = {{0xFF, 0x00, 0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF, 0xFF, 0x80}};
    for (uint32_t y = 0; y < 2; y++)
        for (uint32_t x = 0; x < 5; x++)
            EXPECT_EQ(t_mask->pixels[y * t_mask->stride + x], t_expected[y][x]) << x << "," << y;
    TQWindowShapeMaskDestroy(t_mask);
    TQImageBitmapDestroy(t_bitmap);
}

// Pixmaps live on a display: a private server, opened as the driver does.
class GdkPixmapTest : public GdkPixelsTest
{
protected:
    void SetUp() override
    {
        // First, because the GDK calls below go through the table g_gdk.
        GdkPixelsTest::SetUp();
        ASSERT_TRUE(m_server.running()) << m_server.error();
        g_gdk.gdk_init(nullptr, nullptr);
        m_display = g_gdk.gdk_display_open(m_server.display().c_str());
        ASSERT_NE(m_display, nullptr);
    }

    void TearDown() override
    {
        // TearDown also runs when an assertion in SetUp failed, and then the display may never
        // have been opened.
        if (m_display != nullptr)
            g_gdk.gdk_display_close(m_display);
    }

    // What the pixmap shows, as bytes.
    std::vector<Bytes> ReadBack(GdkPixmap *pixmap, int width, int height)
    {
        // With no destination GDK makes a new pixbuf, owned here. With no colormap given it uses
        // the pixmap's own, so a 24-bit pixmap must have one attached to be readable.
        GdkPixbuf *t_pixbuf = g_gdk.gdk_pixbuf_get_from_drawable(nullptr, pixmap, nullptr, 0, 0, 0, 0, width, height);
        std::vector<Bytes> t_pixels;
        // An empty result fails the callers' comparisons or their size check.
        if (t_pixbuf == nullptr)
            return t_pixels;
        // Row by row: pixel x, y lands at index y * width + x.
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++)
                t_pixels.push_back(PixbufPixel(t_pixbuf, x, y));
        g_gobject.g_object_unref(t_pixbuf);
        return t_pixels;
    }

    // Built before SetUp and destroyed after TearDown, so it outlives the display connection. Each
    // test gets its own.
    testsupport::XvfbServer m_server;
    GdkDisplay *m_display = nullptr;
};

TEST_F(GdkPixmapTest, PixbufAndImageDrawIntoPixmapsWithTheirColours)
{
    TQGdkPixmapTarget t_target = {m_display, 24};
    GdkPixbuf *t_pixbuf = TQGdkCreatePixbuf(2, 1, true, 0xFF);
    ASSERT_NE(t_pixbuf, nullptr);
    uint8_t *t_bytes = g_gdk_pixbuf.gdk_pixbuf_get_pixels(t_pixbuf);
    const uint8_t t_colours[] = {0xC0, 0x20, 0x10, 0xFF, 0x00, 0x80, 0xF0, 0xFF};
    // A single row, so the stride does not matter.
    std::memcpy(t_bytes, t_colours, sizeof t_colours);

    GdkPixmap *t_pixmap = nullptr;
    ASSERT_TRUE(TQGdkPixbufToPixmap(t_target, t_pixbuf, t_pixmap));
    EXPECT_EQ(g_gdk.gdk_drawable_get_depth(t_pixmap), 24);
    EXPECT_EQ(ReadBack(t_pixmap, 2, 1), (std::vector<Bytes>{{0xC0, 0x20, 0x10, 0xFF}, {0x00, 0x80, 0xF0, 0xFF}}));
    g_gobject.g_object_unref(t_pixmap);
    TQGdkReleasePixbuf(t_pixbuf);

    // The same two colours as Cairo words. At full alpha premultiplied and straight values are
    // equal, so both routes must show identical pixels.
    uint32_t t_words[2] = {0xFFC02010, 0xFF0080F0};
    TQGRaster t_raster = {kTQGRasterFormatPremultiplied, 2, 1, 8, t_words};
    TQGImageRef t_image = nullptr;
    ASSERT_TRUE(TQGImageCreateWithRasterCopy(t_raster, t_image));
    // The old pointer was just released and must not be carried into the next conversion.
    t_pixmap = nullptr;
    ASSERT_TRUE(TQGImageToGdkPixmap(t_target, t_image, t_pixmap));
    EXPECT_EQ(ReadBack(t_pixmap, 2, 1), (std::vector<Bytes>{{0xC0, 0x20, 0x10, 0xFF}, {0x00, 0x80, 0xF0, 0xFF}}));
    g_gobject.g_object_unref(t_pixmap);
    TQGImageRelease(t_image);
}

TEST_F(GdkPixmapTest, PatternTileLiesOverOpaqueBlack)
{
    TQGdkPixmapTarget t_target = {m_display, 24};
    // Red, half-transparent green, blue, transparent.
    uint32_t t_words[4] = {0xFFFF0000, 0x80008000, 0xFF0000FF, 0x00000000};
    TQGRaster t_raster = {kTQGRasterFormatPremultiplied, 2, 2, 8, t_words};
    TQPattern *t_pattern = nullptr;
    ASSERT_TRUE(TQPatternCreateWithImage(t_raster, 1.0f, 0, t_pattern));
    GdkPixmap *t_pixmap = nullptr;
    ASSERT_TRUE(TQPatternToGdkPixmap(t_target, t_pattern, t_pixmap));
    // The green word is already multiplied by its alpha, so over black it keeps 0x80, and the
    // transparent pixel shows plain black. The pixmap has no alpha, so 255 is reported throughout.
    EXPECT_EQ(ReadBack(t_pixmap, 2, 2),
              (std::vector<Bytes>{{0xFF, 0, 0, 0xFF}, {0, 0x80, 0, 0xFF}, {0, 0, 0xFF, 0xFF}, {0, 0, 0, 0xFF}}));
    g_gobject.g_object_unref(t_pixmap);
    TQPatternRelease(t_pattern);

    // The pattern's own transform sizes the tile.
    ASSERT_TRUE(TQPatternCreateWithImage(t_raster, 2.0f, 0, t_pattern));
    t_pixmap = nullptr;
    ASSERT_TRUE(TQPatternToGdkPixmap(t_target, t_pattern, t_pixmap));
    gint t_width = 0, t_height = 0;
    g_gdk.gdk_pixmap_get_size(t_pixmap, &t_width, &t_height);
    // Two pixels at scale 2 make four.
    EXPECT_EQ(t_width, 4);
    EXPECT_EQ(t_height, 4);
    std::vector<Bytes> t_tile = ReadBack(t_pixmap, 4, 4);
    // Stops the test before the indexing below if the read-back failed.
    ASSERT_EQ(t_tile.size(), 16u);
    // Smoothed, but red stays red and blue blue.
    EXPECT_GT(t_tile[0][0], 0xC0);
    EXPECT_LT(t_tile[0][2], 0x40);
    EXPECT_GT(t_tile[12][2], 0xC0);
    EXPECT_LT(t_tile[12][0], 0x40);
    g_gobject.g_object_unref(t_pixmap);
    TQPatternRelease(t_pattern);

    GdkPixmap *t_none = nullptr;
    EXPECT_FALSE(TQPatternToGdkPixmap(t_target, nullptr, t_none));
}

}  // namespace
