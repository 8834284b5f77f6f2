/*
 * Lets drawing code reach a 32-bit raster supplied by a derived class, addressed in window
 * coordinates. Each request is first narrowed to the bounds given with the pixels; the context
 * lock builds on the pixel lock, and compositing builds on the context lock. No pixels are copied,
 * so the memory must stay alive until the matching unlock.
 */
#include "engine/render/stack-surface.h"

void TQRasterStackSurface::setPixels(void *pixels, uint32_t stride, const TQGIntegerRectangle &bounds, bool opaque)
{
    m_pixels = pixels;
    m_stride = stride;
    m_format = opaque ? kTQGRasterFormatOpaque : kTQGRasterFormatPremultiplied;
    m_bounds = bounds;
}

void TQRasterStackSurface::clearPixels()
{
    m_pixels = nullptr;
    m_bounds = TQGIntegerRectangle{};
}

bool TQRasterStackSurface::lockPixels(const TQGIntegerRectangle &area, TQGRaster &r_raster,
                                      TQGIntegerRectangle &r_locked)
{
    if (m_pixels == nullptr)
        return false;
    TQGIntegerRectangle t_locked = TQGIntegerRectIntersect(area, m_bounds);
    if (t_locked.width <= 0 || t_locked.height <= 0)
        return false;
    // The intersection lies inside the bounds, so neither offset is negative. With bounds at (10,
    // 20), a stride of 400 and a locked corner of (12, 23), the first pixel is 3 * 400 + 2 * 4 =
    // 1208 bytes in.
    uint8_t *t_first = static_cast<uint8_t *>(m_pixels) + size_t(t_locked.y - m_bounds.y) * m_stride +
                       size_t(t_locked.x - m_bounds.x) * 4;
    r_raster = TQGRaster{m_format, uint32_t(t_locked.width), uint32_t(t_locked.height), m_stride, t_first};
    r_locked = t_locked;
    return true;
}

void TQRasterStackSurface::unlockPixels(const TQGIntegerRectangle &, const TQGRaster &) {}

bool TQRasterStackSurface::lockGraphics(const TQGIntegerRectangle &area, TQGContext *&r_context, TQGRaster &r_raster)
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
    // The clips below are in window coordinates, so the shift that puts the locked corner on the
    // raster's first pixel comes before them.
    TQGContextTranslateCTM(t_context, -float(t_locked.x), -float(t_locked.y));
    if (clipsToRegion() && m_region != nullptr)
        TQGContextClipToRegion(t_context, m_region);
    TQGContextClipToRect(t_context, TQGRectangle{float(t_locked.x), float(t_locked.y), float(t_locked.width),
                                                 float(t_locked.height)});
    r_context = t_context;
    return true;
}

void TQRasterStackSurface::unlockGraphics(const TQGIntegerRectangle &area, TQGContext *context,
                                          const TQGRaster &raster)
{
    // The context draws into the locked pixels, so it goes before they are unlocked.
    TQGContextRelease(context);
    unlockPixels(area, raster);
}

bool TQRasterStackSurface::lockTarget(int32_t, void *&)
{
    return false;
}

void TQRasterStackSurface::unlockTarget() {}

bool TQRasterStackSurface::composite(const TQGRectangle &destination, TQGImageRef picture, const TQGRectangle &source,
                                     float opacity, int32_t blend_mode)
{
    TQGIntegerRectangle t_area = TQGRectGetIntegerBound(destination);
    TQGContext *t_context = nullptr;
    TQGRaster t_raster;
    // False also covers a destination wholly outside the bounds, where there is nothing to draw.
    if (!lockGraphics(t_area, t_context, t_raster))
        return false;
    TQGContextSetOpacity(t_context, opacity);
    TQGContextSetBlendMode(t_context, blend_mode);
    (void)TQGContextDrawRectOfImage(t_context, picture, source, destination, 0);
    unlockGraphics(t_area, t_context, t_raster);
    return true;
}
