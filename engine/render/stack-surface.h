// The pixels of a stack's window during one update: the platform layer makes
// one per paint over the dirty region and hands it to whatever draws, the
// stack's own layers or a visual effect's frame drawer.
#pragma once

#include "engine/render/regions.h"
#include "engine/render/tile-cache.h"
#include "graphics/context.h"
#include "graphics/geometry.h"
#include "graphics/image.h"

class TQStackSurface : public TQWindowSurface
{
public:
    // A graphics context over the part of the area inside the dirty region,
    // in window coordinates. False when nothing of the area is dirty.
    [[nodiscard]] virtual bool lockGraphics(const TQGIntegerRectangle &area, TQGContext *&r_context,
                                            TQGRaster &r_raster) = 0;
    virtual void unlockGraphics(const TQGIntegerRectangle &area, TQGContext *context, const TQGRaster &raster) = 0;
    // The pixels of the area's intersection with the dirty region's bounds;
    // r_locked is that intersection.
    [[nodiscard]] virtual bool lockPixels(const TQGIntegerRectangle &area, TQGRaster &r_raster,
                                          TQGIntegerRectangle &r_locked) = 0;
    virtual void unlockPixels(const TQGIntegerRectangle &area, const TQGRaster &raster) = 0;
    // A native drawing target of the given kind; none on platforms drawing
    // only through pixels.
    [[nodiscard]] virtual bool lockTarget(int32_t kind, void *&r_target) = 0;
    virtual void unlockTarget() = 0;
    // Draws the source part of the picture into the destination with the
    // opacity (0 to 1) and the graphics library's blend mode.
    [[nodiscard]] virtual bool composite(const TQGRectangle &destination, TQGImageRef picture,
                                         const TQGRectangle &source, float opacity, int32_t blend_mode) = 0;
    // Makes the whole surface ready before pieces are locked; unlock puts it
    // on the screen.
    [[nodiscard]] virtual bool lockSurface() = 0;
    virtual void unlockSurface() = 0;

    // The tile cache and the stack's direct drawing see the surface as plain
    // pixels.
    [[nodiscard]] bool lock(const TQGIntegerRectangle &area, TQGRaster &r_raster, int32_t &r_x, int32_t &r_y) override
    {
        TQGIntegerRectangle t_locked;
        if (!lockPixels(area, r_raster, t_locked))
            return false;
        r_x = t_locked.x;
        r_y = t_locked.y;
        return true;
    }
    void unlock(const TQGIntegerRectangle &area, const TQGRaster &raster) override { unlockPixels(area, raster); }
};

// A surface whose pixels are one 32-bit raster of the dirty region's bounds,
// in window coordinates: the platforms' surfaces differ only in where those
// pixels live and how they reach the window.
class TQRasterStackSurface : public TQStackSurface
{
public:
    // The region (window coordinates, the caller's) the next lockSurface
    // covers.
    void setRegion(TQRegionRef region) { m_region = region; }
    // What the pixels cover once locked.
    TQGIntegerRectangle getBounds() const { return m_bounds; }

    [[nodiscard]] bool lockGraphics(const TQGIntegerRectangle &area, TQGContext *&r_context,
                                    TQGRaster &r_raster) override;
    void unlockGraphics(const TQGIntegerRectangle &area, TQGContext *context, const TQGRaster &raster) override;
    [[nodiscard]] bool lockPixels(const TQGIntegerRectangle &area, TQGRaster &r_raster,
                                  TQGIntegerRectangle &r_locked) override;
    void unlockPixels(const TQGIntegerRectangle &area, const TQGRaster &raster) override;
    // No native target: everything is drawn through pixels.
    [[nodiscard]] bool lockTarget(int32_t kind, void *&r_target) override;
    void unlockTarget() override;
    [[nodiscard]] bool composite(const TQGRectangle &destination, TQGImageRef picture, const TQGRectangle &source,
                                 float opacity, int32_t blend_mode) override;

protected:
    // The pixels of the bounds, the first at (x, y) of the window.
    void setPixels(void *pixels, uint32_t stride, const TQGIntegerRectangle &bounds, bool opaque);
    void clearPixels();
    bool hasPixels() const { return m_pixels != nullptr; }
    void *getPixels() const { return m_pixels; }
    uint32_t getStride() const { return m_stride; }
    // Whether drawing is clipped to the region as well as to the bounds.
    virtual bool clipsToRegion() const { return true; }

    TQRegionRef m_region = nullptr;

private:
    void *m_pixels = nullptr;
    uint32_t m_stride = 0;
    int32_t m_format = 0;
    TQGIntegerRectangle m_bounds{};
};
