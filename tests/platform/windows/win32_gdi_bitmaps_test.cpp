// DIB sections, engine bitmaps and images given to GDI, metafiles and
// arcs drawn by GDI, and GDI drawing brought back with its alpha; and the
// pixels a stack window's paint puts into the window's context.
#include <gtest/gtest.h>

#include "engine/objects/image/formats/image-bitmap.h"
#include "graphics/context.h"
#include "platform/windows/win32-gdi-bitmaps.h"
#include "platform/windows/win32-stack-window-surface.h"

#include <vector>

namespace
{

// A 32-bit DIB section selected into a memory context, as a target to draw
// into and read back.
class Canvas
{
public:
    Canvas(int32_t width, int32_t height) : m_width(width)
    {
        m_dc = CreateCompatibleDC(nullptr);
        if (m_dc != nullptr && TQWin32CreateDIBSection32(m_dc, width, height, m_bitmap, m_pixels))
            m_old = SelectObject(m_dc, m_bitmap);
    }
    ~Canvas()
    {
        // GDI will not delete a bitmap that is still selected into a DC, so the old object goes
        // back first, then the bitmap goes, then the DC.
        if (m_old != nullptr)
            SelectObject(m_dc, m_old);
        if (m_bitmap != nullptr)
            DeleteObject(m_bitmap);
        if (m_dc != nullptr)
            DeleteDC(m_dc);
    }
    // m_old is set by the last step of the constructor, so a failure in an earlier step shows here
    // as null.
    bool ready() const { return m_old != nullptr; }
    HDC dc() const { return m_dc; }
    uint32_t at(int32_t x, int32_t y) const
    {
        // GDI may batch drawing calls, and the pixels are read straight from memory here, so
        // pending drawing has to be flushed first or a test could see stale pixels.
        GdiFlush();
        return static_cast<const uint32_t *>(m_pixels)[y * m_width + x];
    }
    void fill(uint32_t pixel, size_t count)
    {
        for (size_t i = 0; i < count; i++)
            static_cast<uint32_t *>(m_pixels)[i] = pixel;
    }

private:
    int32_t m_width;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    void *m_pixels = nullptr;
    HGDIOBJ m_old = nullptr;
};

// The pixels of a GDI bitmap, top row first.
std::vector<uint32_t> PixelsOf(HBITMAP bitmap, int32_t width, int32_t height)
{
    std::vector<uint32_t> t_pixels(size_t(width) * height);
    BITMAPINFO t_info{};
    t_info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    t_info.bmiHeader.biWidth = width;
    t_info.bmiHeader.biHeight = -height;
    t_info.bmiHeader.biPlanes = 1;
    t_info.bmiHeader.biBitCount = 32;
    t_info.bmiHeader.biCompression = BI_RGB;
    HDC t_dc = CreateCompatibleDC(nullptr);
    GetDIBits(t_dc, bitmap, 0, UINT(height), t_pixels.data(), &t_info, DIB_RGB_COLORS);
    DeleteDC(t_dc);
    return t_pixels;
}

TEST(Win32DIBSection, RowsRunTopDown)
{
    Canvas t_canvas(4, 3);
    ASSERT_TRUE(t_canvas.ready());
    t_canvas.fill(0, 12);
    RECT t_top{0, 0, 4, 1};
    HBRUSH t_red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(t_canvas.dc(), &t_top, t_red);
    DeleteObject(t_red);
    // RGB() keeps red in its low byte while a DIB pixel keeps blue there, so RGB(255, 0, 0) reads
    // back as 0xFF0000. The mask drops the top byte, which a GDI fill does not set to opaque.
    EXPECT_EQ(t_canvas.at(3, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(t_canvas.at(0, 2) & 0xFFFFFF, 0u);
    HBITMAP t_bitmap = nullptr;
    void *t_pixels = nullptr;
    EXPECT_FALSE(TQWin32CreateDIBSection32(t_canvas.dc(), 0, 5, t_bitmap, t_pixels));
}

TEST(Win32RasterToDIB, OnlyPartialAlphaIsFlattenedOntoWhite)
{
    struct Case
    {
        std::vector<uint32_t> pixels;
        bool partial;
        std::vector<uint32_t> result;
    };
    // In the last case alpha 0x80 leaves 255 - 128 = 127 (0x7F) of white to add to each
    // premultiplied channel: red 0x40 + 0x7F = 0xBF, green and blue 0x7F, giving 0xFFBF7F7F. The
    // clear pixel beside it becomes full white, while in the second case, with no partial alpha, a
    // clear pixel stays clear.
    const Case kCases[] = {
        {{0xFF123456, 0xFF000000}, false, {0xFF123456, 0xFF000000}},
        {{0xFF123456, 0x00000000}, false, {0xFF123456, 0x00000000}},
        {{0x80400000, 0x00000000}, true, {0xFFBF7F7F, 0xFFFFFFFF}},
    };
    HDC t_dc = TQWin32MemoryDC();
    ASSERT_NE(t_dc, nullptr);
    for (const Case &c : kCases)
    {
        std::vector<uint32_t> t_pixels = c.pixels;
        // The transparency flag is false just for the first case, whose second pixel is opaque
        // black; the second case has transparency without partial alpha.
        TQImageBitmap t_bitmap{2, 1, 8, t_pixels.data(), c.pixels[1] != 0xFF000000, c.partial};
        HBITMAP t_dib = nullptr;
        ASSERT_TRUE(TQWin32RasterToDIB(t_dc, t_bitmap, t_dib));
        EXPECT_EQ(PixelsOf(t_dib, 2, 1), c.result);
        // The engine's pixels are left as they were.
        EXPECT_EQ(t_pixels, c.pixels);
        DeleteObject(t_dib);
    }
}

TEST(Win32ImageToDIB, TheImagesAlphaDecidesTheFlattening)
{
    uint32_t t_pixels[2] = {0x80400000, 0xFF00FF00};
    TQGImageRef t_image = nullptr;
    ASSERT_TRUE(TQGImageCreateWithRasterCopy(TQGRaster{kTQGRasterFormatPremultiplied, 2, 1, 8, t_pixels}, t_image));
    HBITMAP t_dib = nullptr;
    ASSERT_TRUE(TQWin32ImageToDIB(TQWin32MemoryDC(), t_image, t_dib));
    // One half-transparent pixel is enough to have the image flattened, yet the opaque green is
    // unchanged because white contributes 255 - 255 = 0 to it.
    EXPECT_EQ(PixelsOf(t_dib, 2, 1), (std::vector<uint32_t>{0xFFBF7F7F, 0xFF00FF00}));
    DeleteObject(t_dib);
    TQGImageRelease(t_image);
    EXPECT_FALSE(TQWin32ImageToDIB(TQWin32MemoryDC(), nullptr, t_dib));
}

TEST(Win32ImageToDIB, ForPrintersEveryTransparentPixelIsFlattened)
{
    // All-or-nothing alpha: the screen's copy keeps the clear pixel clear,
    // the printer's makes it white.
    uint32_t t_pixels[2] = {0x00000000, 0xFF00FF00};
    TQGImageRef t_image = nullptr;
    ASSERT_TRUE(TQGImageCreateWithRasterCopy(TQGRaster{kTQGRasterFormatPremultiplied, 2, 1, 8, t_pixels}, t_image));
    HBITMAP t_dib = nullptr;
    ASSERT_TRUE(TQWin32ImageToDIB(TQWin32MemoryDC(), t_image, t_dib));
    EXPECT_EQ(PixelsOf(t_dib, 2, 1), (std::vector<uint32_t>{0x00000000, 0xFF00FF00}));
    DeleteObject(t_dib);
    ASSERT_TRUE(TQWin32ImageToOpaqueDIB(TQWin32MemoryDC(), t_image, t_dib));
    EXPECT_EQ(PixelsOf(t_dib, 2, 1), (std::vector<uint32_t>{0xFFFFFFFF, 0xFF00FF00}));
    DeleteObject(t_dib);
    TQGImageRelease(t_image);
}

void DrawNothing(HDC, void *) {}

void FillLeftHalf(HDC dc, void *)
{
    // Right and bottom edges are exclusive, so this covers columns 0 and 1 of both rows of a 4 by
    // 2 target.
    RECT t_rect{0, 0, 2, 2};
    HBRUSH t_brush = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(dc, &t_rect, t_brush);
    DeleteObject(t_brush);
}

TEST(Win32RenderWithAlpha, UntouchedPixelsAreClearAndDrawnOnesOpaque)
{
    TQImageBitmap *t_bitmap = nullptr;
    ASSERT_TRUE(TQWin32RenderWithAlpha(4, 2, DrawNothing, nullptr, t_bitmap));
    for (uint32_t i = 0; i < 8; i++)
        EXPECT_EQ(t_bitmap->pixels[i] >> 24, 0u) << i;
    EXPECT_TRUE(t_bitmap->hasTransparency);
    EXPECT_FALSE(t_bitmap->hasPartialAlpha);
    TQImageBitmapDestroy(t_bitmap);

    ASSERT_TRUE(TQWin32RenderWithAlpha(4, 2, FillLeftHalf, nullptr, t_bitmap));
    EXPECT_EQ(t_bitmap->pixels[0], 0xFF0000FFu);
    // Index 5 is row 1, column 1, inside the filled half; index 3 is row 0, column 3, outside it.
    // This counts on rows of 4 pixels with no padding.
    EXPECT_EQ(t_bitmap->pixels[5], 0xFF0000FFu);
    EXPECT_EQ(t_bitmap->pixels[3] >> 24, 0u);
    EXPECT_TRUE(t_bitmap->hasTransparency);
    EXPECT_FALSE(t_bitmap->hasPartialAlpha);
    TQImageBitmapDestroy(t_bitmap);
}

// An enhanced metafile of a green rectangle, as stored data.
std::vector<uint8_t> GreenMetafile()
{
    // With no file name the metafile is kept in memory, and with no frame rectangle GDI takes the
    // frame from the bounds of what is drawn, here the green rectangle itself.
    HDC t_recorder = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    HBRUSH t_green = CreateSolidBrush(RGB(0, 255, 0));
    RECT t_rect{0, 0, 100, 100};
    FillRect(t_recorder, &t_rect, t_green);
    DeleteObject(t_green);
    HENHMETAFILE t_metafile = CloseEnhMetaFile(t_recorder);
    std::vector<uint8_t> t_data(GetEnhMetaFileBits(t_metafile, 0, nullptr));
    GetEnhMetaFileBits(t_metafile, UINT(t_data.size()), t_data.data());
    DeleteEnhMetaFile(t_metafile);
    return t_data;
}

TEST(Win32DrawMetafile, AnEnhancedMetafilePlaysIntoTheRectangleAndUnknownDataDrawsNothing)
{
    Canvas t_canvas(20, 20);
    ASSERT_TRUE(t_canvas.ready());
    t_canvas.fill(0xFF000000, 400);
    std::vector<uint8_t> t_data = GreenMetafile();
    ASSERT_GT(t_data.size(), 44u);
    TQWin32DrawMetafile(t_canvas.dc(), t_data.data(), t_data.size(), 5, 5, 10, 10);
    // The target spans 5 to 14 in both directions, so (10, 10) lies inside it and (2, 2) and (17,
    // 17) on either side of it.
    EXPECT_EQ(t_canvas.at(10, 10) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(t_canvas.at(2, 2) & 0xFFFFFF, 0u);
    EXPECT_EQ(t_canvas.at(17, 17) & 0xFFFFFF, 0u);

    std::vector<uint8_t> t_noise(100, 0x5A);
    TQWin32DrawMetafile(t_canvas.dc(), t_noise.data(), t_noise.size(), 0, 0, 20, 20);
    EXPECT_EQ(t_canvas.at(2, 2) & 0xFFFFFF, 0u);
}

TEST(Win32DrawArc, APieFillsItsQuarterOnly)
{
    Canvas t_canvas(40, 40);
    ASSERT_TRUE(t_canvas.ready());
    t_canvas.fill(0xFFFFFFFF, 1600);
    // The pie is filled with the DC's current brush. A stock brush needs no deleting, and the
    // previous one is put back at the end.
    HGDIOBJ t_brush = SelectObject(t_canvas.dc(), GetStockObject(BLACK_BRUSH));
    // Angles run counter-clockwise from the right, so 0 to 90 is the upper right quarter. About a
    // centre near (19, 19), the point (28, 10) falls in it, and the other points read fall in
    // neighbouring quarters.
    TQWin32DrawArc(t_canvas.dc(), true, 0, 0, 39, 39, 0, 90);
    // Upper right filled, the other quarters not.
    EXPECT_EQ(t_canvas.at(28, 10) & 0xFFFFFF, 0u);
    EXPECT_EQ(t_canvas.at(10, 10) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(t_canvas.at(28, 28) & 0xFFFFFF, 0xFFFFFFu);
    // Equal angles draw nothing.
    TQWin32DrawArc(t_canvas.dc(), true, 0, 0, 39, 39, 180, 180);
    EXPECT_EQ(t_canvas.at(10, 28) & 0xFFFFFF, 0xFFFFFFu);
    SelectObject(t_canvas.dc(), t_brush);
}

// A paint of two separate rectangles: the stack's drawing reaches the
// context only inside them, though its pixels cover their bounds.
TEST(Win32PaintSurface, DrawingReachesThePaintContextOnlyInsideTheRegion)
{
    Canvas t_window(40, 20);
    ASSERT_TRUE(t_window.ready());
    t_window.fill(0xFF000000, 800);
    TQRegionRef t_region = nullptr;
    ASSERT_TRUE(TQRegionCreate(t_region));
    TQRegionAddRect(t_region, TQRectangle{2, 2, 6, 6});
    TQRegionAddRect(t_region, TQRectangle{20, 10, 8, 8});
    TQWin32PaintSurface t_surface(nullptr, t_window.dc(), true);
    t_surface.setRegion(t_region);
    ASSERT_TRUE(t_surface.lockSurface());
    // The two rectangles span columns 2 to 7 and 20 to 27, so their bounds start at 2 and are 28 -
    // 2 = 26 wide.
    EXPECT_EQ(t_surface.getBounds().x, 2);
    EXPECT_EQ(t_surface.getBounds().width, 26);
    // Everything the surface covers, as a stack's background would be.
    TQGContext *t_context = nullptr;
    TQGRaster t_raster{};
    ASSERT_TRUE(t_surface.lockGraphics(TQGIntegerRectangle{0, 0, 40, 20}, t_context, t_raster));
    TQGContextSetFillRGBAColor(t_context, 1.0f, 0.0f, 0.0f, 1.0f);
    ASSERT_TRUE(TQGContextAddRectangle(t_context, TQGRectangle{0, 0, 40, 20}));
    ASSERT_TRUE(TQGContextFill(t_context));
    t_surface.unlockGraphics(TQGIntegerRectangle{0, 0, 40, 20}, t_context, t_raster);
    TQGRaster t_pixels{};
    TQGIntegerRectangle t_locked{};
    ASSERT_TRUE(t_surface.lockPixels(TQGIntegerRectangle{0, 0, 4, 4}, t_pixels, t_locked));
    // The request covers columns 0 to 3 but the bounds start at 2, so what is locked is clipped to
    // columns 2 and 3. The clipped rectangle, not the requested one, goes to unlockPixels.
    EXPECT_EQ(t_locked.x, 2);
    EXPECT_EQ(t_locked.width, 2);
    t_surface.unlockPixels(t_locked, t_pixels);
    t_surface.unlockSurface();
    EXPECT_EQ(t_window.at(3, 3) & 0xFFFFFF, 0xFF0000u);
    // The last pixel of the second rectangle: 20 + 8 - 1 = 27 across and 10 + 8 - 1 = 17 down.
    EXPECT_EQ(t_window.at(27, 17) & 0xFFFFFF, 0xFF0000u);
    // Inside the bounds, outside the region.
    EXPECT_EQ(t_window.at(15, 5) & 0xFFFFFF, 0u);
    EXPECT_EQ(t_window.at(3, 15) & 0xFFFFFF, 0u);
    // Outside the bounds.
    EXPECT_EQ(t_window.at(35, 5) & 0xFFFFFF, 0u);
    // An empty region gives no pixels.
    TQRegionSetEmpty(t_region);
    // setRegion is not called again, so this expects the surface to look at the caller's own
    // region, which must stay alive while the surface is locked.
    EXPECT_FALSE(t_surface.lockSurface());
    TQRegionDestroy(t_region);
}

}  // namespace
