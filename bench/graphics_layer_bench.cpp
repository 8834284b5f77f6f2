// A drop shadow under a 400 × 300 shape drawn in a transparency layer, beside
// Cairo doing the layer's compositing directly. Cairo has no blur, so its
// shadow is the shape's mask offset and composited unblurred: the difference
// is the cost of the blur and of the library's layer bookkeeping.

#include "bench-support.h"

#include "graphics/context.h"
#include "graphics/layer.h"

#include <cairo.h>

#include <cstdlib>

namespace
{

const bool s_graphics_started = [] {
    if (!TQGraphicsInitialize())
        abort();
    return true;
}();

constexpr int kWidth = 600;
constexpr int kHeight = 500;
const TQGRectangle kShape = {100, 100, 400, 300};

void BM_DropShadowThroughLayer(benchmark::State &state)
{
    TQGContext *t_context = nullptr;
    if (!TQGContextCreate(kWidth, kHeight, true, t_context))
        abort();
    TQGBitmapEffects t_effects = {};
    t_effects.has_drop_shadow = true;
    t_effects.drop_shadow = TQGShadowEffect{0x80000000u, 2, float(state.range(0)), 0.0f, 6.0f, 6.0f, false};
    for (auto _ : state)
    {
        TQGContextBeginLayerWithEffects(t_context, kShape, t_effects);
        TQGContextSetFillRGBAColor(t_context, 0.2f, 0.4f, 0.8f, 1.0f);
        TQGContextAddRectangle(t_context, kShape);
        TQGContextFill(t_context);
        TQGContextEndLayer(t_context);
    }
    if (!TQGContextIsValid(t_context))
        abort();
    TQGContextRelease(t_context);
}
BENCHMARK(BM_DropShadowThroughLayer)->Arg(4)->Arg(16);

void BM_UnblurredShadowThroughCairo(benchmark::State &state)
{
    cairo_surface_t *t_target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t *cr = cairo_create(t_target);
    for (auto _ : state)
    {
        cairo_push_group(cr);
        cairo_set_source_rgba(cr, 0.2, 0.4, 0.8, 1.0);
        cairo_rectangle(cr, kShape.x, kShape.y, kShape.width, kShape.height);
        cairo_fill(cr);
        cairo_pattern_t *t_layer = cairo_pop_group(cr);
        cairo_save(cr);
        cairo_translate(cr, 6, 6);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
        cairo_mask(cr, t_layer);
        cairo_restore(cr);
        cairo_set_source(cr, t_layer);
        cairo_paint(cr);
        cairo_pattern_destroy(t_layer);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(t_target);
}
BENCHMARK(BM_UnblurredShadowThroughCairo);

} // namespace
