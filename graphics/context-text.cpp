// Drawing text through the platform text layout: the run is rendered, under
// the context's transform, into an 8-bit grey buffer covering only its visible
// part, which is then drawn as coverage of the fill paint.

#include "graphics/context.h"

#include "foundation/memory.h"

void TQGContextDrawPlatformText(TQGContext *context, const void *text, uint32_t byte_length, float x, float y,
                                const TQGFont &font, bool)
{
    if (!TQGPlatformTextIsAvailable() || context == nullptr || !context->valid)
        return;

    TQGAffineTransform t_device = TQGContextGetDeviceTransform(context);
    TQGRectangle t_extents;
    if (!TQGPlatformTextLayoutLine(text, byte_length, font, t_device, t_extents))
    {
        context->valid = false;
        return;
    }

    TQGAffineTransform t_placed = TQGAffineTransformConcat(t_device, TQGAffineTransformMakeTranslation(x, y));
    TQGRectangle t_bounds = TQGRectIntersect(TQGRectApplyAffineTransform(t_extents, t_placed),
                                             TQGContextGetDeviceClipBounds(context));
    TQGIntegerRectangle t_pixels = TQGRectGetIntegerBound(t_bounds);
    if (t_pixels.width <= 0 || t_pixels.height <= 0)
        return;

    uint8_t *t_grey = nullptr;
    size_t t_size = size_t(t_pixels.width) * size_t(t_pixels.height);
    if (!TQMemoryNew(t_size, t_grey))
    {
        context->valid = false;
        return;
    }
    TQGPlatformTextRenderLine(
        TQGAffineTransformConcat(TQGAffineTransformMakeTranslation(-float(t_pixels.x), -float(t_pixels.y)), t_placed),
        t_grey, t_pixels.width, t_pixels.height);

    cairo_surface_t *t_mask =
        TQGCanvasCreateCoverageSurface(t_grey, uint32_t(t_pixels.width), t_pixels.width, t_pixels.height);
    bool t_success = t_mask != nullptr && TQGContextDrawCoverage(context, false, t_mask, t_pixels.x, t_pixels.y);
    cairo_surface_destroy(t_mask);
    TQMemoryDelete(t_grey);
    if (!t_success)
        context->valid = false;
}
