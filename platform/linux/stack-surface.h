// A stack window's pixels during one paint: a Cairo ARGB32 image of the
// dirty region's bounds, which the stack (or a visual effect's frame drawer)
// renders into and which is then painted into the window, clipped to the
// region. Also the expose handling that feeds paints.
#pragma once

#include "engine/objects/stack/stack-platform.h"
#include "engine/render/stack-surface.h"
#include "platform/linux/gdk-pixels.h"

#include <cstdint>

typedef struct _cairo_surface cairo_surface_t;
typedef struct _GdkRegion GdkRegion;

class TQLinuxStackSurface : public TQRasterStackSurface
{
public:
    explicit TQLinuxStackSurface(TQStack *stack) : m_stack(stack) {}
    ~TQLinuxStackSurface() override;
    TQLinuxStackSurface(const TQLinuxStackSurface &) = delete;
    TQLinuxStackSurface &operator=(const TQLinuxStackSurface &) = delete;

    // The stack that took the window over.
    void setStack(TQStack *stack) { m_stack = stack; }

    // Makes the pixels of the region's bounds; false when the region is
    // empty or no image can be made.
    [[nodiscard]] bool lockSurface() override;
    // Puts the pixels into the window (when the stack's is open) and lets
    // them go.
    void unlockSurface() override;

private:
    void release();

    TQStack *m_stack;
    cairo_surface_t *m_image = nullptr;
};

// Combines the pixels of a surface at (origin x, origin y) of the window
// with a window shape's alpha: beyond the mask transparent, mask 0
// transparent, 255 opaque, any other value scales the colour and becomes
// the alpha.
void TQStackSurfaceApplyShapeMask(const TQGRaster &raster, int32_t origin_x, int32_t origin_y,
                                  const TQWindowShapeMask &mask);

// A new GDK region of the region's rectangles; false when none can be made.
[[nodiscard]] bool TQRegionToGdkRegion(TQRegionRef region, GdkRegion *&r_region);
// A new region of the GDK region's rectangles.
[[nodiscard]] bool TQRegionFromGdkRegion(GdkRegion *region, TQRegionRef &r_region);

// Renders the region of the stack's window (through the callback when one
// is given) and paints it.
void TQLinuxStackPaintRegion(TQStack *stack, TQRegionRef region, TQStackSurfaceCallback callback, void *context);
// The region together with the exposures pending for the window, painted
// once.
void TQLinuxStackRedrawRegion(TQStack *stack, TQRegionRef region);
void TQLinuxStackUpdateWithCallback(TQStack *stack, TQRegionRef region, TQStackSurfaceCallback callback,
                                    void *context);
