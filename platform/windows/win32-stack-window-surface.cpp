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

void TQWin32StackSurface::setPixels(void *pixels, uint32_t stride, const TQGIntegerRectangle &bounds, bool opaque)
{
    m_pixels = pixels;
    m_stride = stride;
    m_format = opaque ? kTQGRasterFormatOpaque : kTQGRasterFormatPremultiplied;
    m_x = bounds.x;
    m_y = bounds.y;
    m_width = bounds.width;
    m_height = bounds.height;
}

void TQWin32StackSurface::clearPixels()
{
    m_pixels = nullptr;
    m_width = m_height = 0;
}

void TQWin32StackSurface::applyMask()
{
    if (m_mask == nullptr || m_pixels == nullptr)
        return;
    TQWin32Raster t_raster{uint32_t(m_width), uint32_t(m_height), m_stride, m_pixels, false};
    TQWin32RasterApplyMask(t_raster, *m_mask, -m_x, -m_y);
}

bool TQWin32StackSurface::lockPixels(const TQGIntegerRectangle &area, TQGRaster &r_raster,
                                     TQGIntegerRectangle &r_locked)
{
    if (m_pixels == nullptr)
        return false;
    TQGIntegerRectangle t_locked = TQGIntegerRectIntersect(area, getBounds());
    if (IsEmpty(t_locked))
        return false;
    uint8_t *t_first =
        static_cast<uint8_t *>(m_pixels) + size_t(t_locked.y - m_y) * m_stride + size_t(t_locked.x - m_x) * 4;
    r_raster = TQGRaster{m_format, uint32_t(t_locked.width), uint32_t(t_locked.height), m_stride, t_first};
    r_locked = t_locked;
    return true;
}

void TQWin32StackSurface::unlockPixels(const TQGIntegerRectangle &, const TQGRaster &) {}

bool TQWin32StackSurface::lockGraphics(const TQGIntegerRectangle &area, TQGContext *&r_context, TQGRaster &r_raster)
{
    TQGIntegerRectangle t_locked;
    if (!lockPixels(area, r_raster, t_locked))
        return false;
    TQGContext *t_context = nullptr;
    if (!TQGContextCreateWithRaster(r_raster, t_context))
    {
        unlockPixels(area, r_raster);
        return false;
    }
    TQGContextTranslateCTM(t_context, -float(t_locked.x), -float(t_locked.y));
    if (clipsToRegion() && m_region != nullptr)
        TQGContextClipToRegion(t_context, m_region);
    TQGContextClipToRect(t_context, TQGRectangle{float(t_locked.x), float(t_locked.y), float(t_locked.width),
                                                 float(t_locked.height)});
    r_context = t_context;
    return true;
}

void TQWin32StackSurface::unlockGraphics(const TQGIntegerRectangle &area, TQGContext *context, const TQGRaster &raster)
{
    TQGContextRelease(context);
    unlockPixels(area, raster);
}

bool TQWin32StackSurface::lockTarget(int32_t, void *&)
{
    return false;
}

void TQWin32StackSurface::unlockTarget() {}

bool TQWin32StackSurface::composite(const TQGRectangle &destination, TQGImageRef picture, const TQGRectangle &source,
                                    float opacity, int32_t blend_mode)
{
    TQGIntegerRectangle t_area = TQGRectGetIntegerBound(destination);
    TQGContext *t_context = nullptr;
    TQGRaster t_raster;
    if (!lockGraphics(t_area, t_context, t_raster))
        return false;
    TQGContextSetOpacity(t_context, opacity);
    TQGContextSetBlendMode(t_context, blend_mode);
    (void)TQGContextDrawRectOfImage(t_context, picture, source, destination, 0);
    unlockGraphics(t_area, t_context, t_raster);
    return true;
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
    BLENDFUNCTION t_blend{AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA};
    UpdateLayeredWindow(window, t_memory, &origin, &t_size, t_memory, &t_source, 0, &t_blend, ULW_ALPHA);
    SelectObject(t_memory, t_old);
}

bool TQWin32LayeredSurface::lockSurface()
{
    if (m_locked || m_bitmap == nullptr || m_region == nullptr)
        return false;
    TQRectangle t_region = TQRegionGetBounds(m_region);
    TQGIntegerRectangle t_area = TQGIntegerRectIntersect({0, 0, m_bitmap_width, m_bitmap_height},
                                                         {t_region.x, t_region.y, t_region.width, t_region.height});
    if (IsEmpty(t_area))
        return false;
    const uint32_t t_stride = uint32_t(m_bitmap_width) * 4;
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
