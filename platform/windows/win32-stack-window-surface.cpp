/*
 * Provides the 32-bit pixels that a redraw draws on and brings them to the window. Both surfaces
 * follow one sequence: a region is set, lockSurface exposes pixels in window coordinates, the
 * caller draws, and unlockSurface multiplies in the alpha mask. The paint surface makes a bitmap
 * for each lock, blits it at unlock and frees it. The layered surface keeps its bitmap between
 * locks, and present shows it as a separate step.
 */
#if defined(_WIN32)

#include "platform/windows/win32-stack-window-surface.h"

#include "graphics/context.h"
#include "platform/windows/win32-gdi-bitmaps.h"
#include "platform/windows/win32-regions.h"

namespace
{

bool IsEmpty(const TQGIntegerRectangle &rect)
{
    return rect.width <= 0 || rect.height <= 0;
}

}  // namespace

// ---- shared ----

void TQWin32StackSurface::applyMask()
{
    if (m_mask == nullptr || !hasPixels())
        return;
    // The raster's first pixel is the window point at the corner of the bounds, while the mask
    // starts at the window's origin. The mask is therefore shifted back: bounds at (40, 10) pass
    // -40 and -10.
    TQGIntegerRectangle t_bounds = getBounds();
    TQWin32Raster t_raster{uint32_t(t_bounds.width), uint32_t(t_bounds.height), getStride(), getPixels(), false};
    TQWin32RasterApplyMask(t_raster, *m_mask, -t_bounds.x, -t_bounds.y);
}

// ---- WM_PAINT ----

TQWin32PaintSurface::~TQWin32PaintSurface()
{
    release();
}

void TQWin32PaintSurface::release()
{
    if (m_bitmap != nullptr)
        DeleteObject(m_bitmap);
    m_bitmap = nullptr;
    clearPixels();
    m_locked = false;
}

bool TQWin32PaintSurface::lockSurface()
{
    // A second lock before the unlock is refused, since it would overwrite m_bitmap and lose the
    // first bitmap.
    if (m_locked)
        return false;
    if (m_region == nullptr)
        return false;
    TQRectangle t_bounds = TQRegionGetBounds(m_region);
    if (t_bounds.width == 0 || t_bounds.height == 0)
        return false;
    void *t_pixels = nullptr;
    if (!TQWin32CreateDIBSection32(TQWin32MemoryDC(), t_bounds.width, t_bounds.height, m_bitmap, t_pixels))
        return false;
    setPixels(t_pixels, uint32_t(t_bounds.width) * 4, {t_bounds.x, t_bounds.y, t_bounds.width, t_bounds.height},
              m_opaque);
    m_locked = true;
    return true;
}

void TQWin32PaintSurface::unlockSurface()
{
    if (!m_locked)
        return;
    // The mask has to be in the pixels before BitBlt copies them, and release() frees them at the
    // end.
    applyMask();
    HDC t_memory = TQWin32MemoryDC();
    HRGN t_clip = nullptr;
    if (m_paint_dc != nullptr && t_memory != nullptr && TQWin32RegionFromGraphicsRegion(m_region, t_clip))
    {
        TQGIntegerRectangle t_bounds = getBounds();
        HGDIOBJ t_old = SelectObject(t_memory, m_bitmap);
        // The paint context's own clip (the update region) comes back after.
        int t_saved = SaveDC(m_paint_dc);
        ExtSelectClipRgn(m_paint_dc, t_clip, RGN_AND);
        BitBlt(m_paint_dc, t_bounds.x, t_bounds.y, t_bounds.width, t_bounds.height, t_memory, 0, 0, SRCCOPY);
        RestoreDC(m_paint_dc, t_saved);
        // GDI does not delete a bitmap that is selected into a device context, so the old object
        // goes back before release().
        SelectObject(t_memory, t_old);
        TQWin32RegionDestroy(t_clip);
    }
    release();
}

// ---- layered windows ----

TQWin32LayeredSurface::~TQWin32LayeredSurface()
{
    freeBitmap();
}

void TQWin32LayeredSurface::freeBitmap()
{
    if (m_bitmap != nullptr)
        DeleteObject(m_bitmap);
    m_bitmap = nullptr;
    m_bits = nullptr;
    m_bitmap_width = m_bitmap_height = 0;
}

bool TQWin32LayeredSurface::ensureBitmap(int32_t width, int32_t height)
{
    // Keeping a bitmap of the same size also keeps its pixels, so a later update can draw just its
    // own region.
    if (m_bitmap != nullptr && m_bitmap_width == width && m_bitmap_height == height)
        return true;
    freeBitmap();
    if (!TQWin32CreateDIBSection32(TQWin32MemoryDC(), width, height, m_bitmap, m_bits))
    {
        m_bitmap = nullptr;
        m_bits = nullptr;
        return false;
    }
    m_bitmap_width = width;
    m_bitmap_height = height;
    return true;
}

void TQWin32LayeredSurface::present(HWND window, POINT origin, uint8_t alpha)
{
    HDC t_memory = TQWin32MemoryDC();
    if (m_bitmap == nullptr || window == nullptr || t_memory == nullptr)
        return;
    HGDIOBJ t_old = SelectObject(t_memory, m_bitmap);
    SIZE t_size{m_bitmap_width, m_bitmap_height};
    POINT t_source{0, 0};
    // The window's alpha scales the alpha of each pixel. AC_SRC_ALPHA expects colours already
    // multiplied by their alpha.
    BLENDFUNCTION t_blend{AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA};
    UpdateLayeredWindow(window, t_memory, &origin, &t_size, t_memory, &t_source, 0, &t_blend, ULW_ALPHA);
    SelectObject(t_memory, t_old);
}

bool TQWin32LayeredSurface::lockSurface()
{
    if (m_locked || m_bitmap == nullptr || m_region == nullptr)
        return false;
    TQRectangle t_region = TQRegionGetBounds(m_region);
    // The region may reach past the bitmap, so only the shared part is handed out.
    TQGIntegerRectangle t_area = TQGIntegerRectIntersect({0, 0, m_bitmap_width, m_bitmap_height},
                                                         {t_region.x, t_region.y, t_region.width, t_region.height});
    if (IsEmpty(t_area))
        return false;
    const uint32_t t_stride = uint32_t(m_bitmap_width) * 4;
    // Rows span the whole bitmap even when the area is smaller. In a bitmap 200 pixels wide, an
    // area at (10, 5) starts at 5 * 800 + 10 * 4 = 4040 bytes.
    uint8_t *t_first = static_cast<uint8_t *>(m_bits) + size_t(t_area.y) * t_stride + size_t(t_area.x) * 4;
    // A layered window's pixels carry their alpha to the screen.
    setPixels(t_first, t_stride, t_area, false);
    m_locked = true;
    return true;
}

void TQWin32LayeredSurface::unlockSurface()
{
    if (!m_locked)
        return;
    applyMask();
    GdiFlush();
    clearPixels();
    m_locked = false;
}

#endif
