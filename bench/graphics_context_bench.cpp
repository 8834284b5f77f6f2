// Drawing through a graphics context beside the same work through Cairo
// directly, so that the cost of the library's layer can be read: a
// 1024 × 768 image unscaled and scaled, and 10,000 small paths filled and
// stroked.

#include "bench-support.h"

#include "graphics/context.h"

#include <cairo.h>

#include <cstdlib>
#include <vector>

namespace
{

// Sets each drawing job done through a TQGContext against equivalent Cairo calls on an image
// surface of the same size. The library is started here, during static initialization, so it is
// ready before main runs a benchmark. The four workers build their image or shapes, their target
// and their fixed state before the timed loop, and the small BM_ functions only choose a scale, or
// fill against stroke. A change to the geometry or colours on one side needs the same change on
// the other, since nothing checks that the results agree.
const bool s_graphics_started = [] {
    if (!TQGraphicsInitialize())
        abort();
    return true;
}();

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kPathCount = 10000;

// Returns an image that the caller must release.
TQGImageRef MakeImage()
{
    std::vector<uint32_t> t_pixels(size_t(kWidth) * kHeight);
    // The multiplier scatters neighbouring indices over unlike colours, and the OR makes every
    // pixel opaque, so the colour bytes are valid premultiplied values as they stand. Index 1
    // gives 2654435761 = 0x9e3779b1, shifted to 0x9e3779, and so the pixel 0xff9e3779.
    for (size_t i = 0; i < t_pixels.size(); i++)
        t_pixels[i] = 0xff000000u | uint32_t(i * 2654435761u >> 8);
    TQGRaster t_raster = {kTQGRasterFormatPremultiplied, kWidth, kHeight, kWidth * 4, t_pixels.data()};
    // The pixel vector dies when this function returns, hence the call that copies the raster.
    TQGImageRef t_image = nullptr;
    if (!TQGImageCreateWithRasterCopy(t_raster, t_image))
        abort();
    return t_image;
}

TQGContext *MakeContext()
{
    TQGContext *t_context = nullptr;
    if (!TQGContextCreate(kWidth, kHeight, true, t_context))
        abort();
    return t_context;
}

// Small shapes spread over the target: a triangle with a curved side.
struct SmallShape
{
    float x;
    float y;
};

// Positions are fixed by the index: shape 30 lies at (1110 % 1004, 1590 % 748) = (106, 94). The
// pair of remainders first repeats after 187,748 shapes, so no two positions coincide. A shape is
// 14 wide and 14 high, and the margin of 20 leaves room for it and its stroke.
std::vector<SmallShape> MakeShapes()
{
    std::vector<SmallShape> t_shapes;
    for (int i = 0; i < kPathCount; i++)
        t_shapes.push_back(SmallShape{float((i * 37) % (kWidth - 20)), float((i * 53) % (kHeight - 20))});
    return t_shapes;
}

void ImageThroughContext(benchmark::State &state, float scale)
{
    TQGImageRef t_image = MakeImage();
    TQGContext *t_context = MakeContext();
    // At 0.75 the image lands in 768 x 576 pixels from the origin.
    TQGRectangle t_destination = {0, 0, kWidth * scale, kHeight * scale};
    for (auto _ : state)
        TQGContextDrawImage(t_context, t_image, t_destination, kTQGImageFilterLow);
    TQGContextRelease(t_context);
    TQGImageRelease(t_image);
}

void ImageThroughCairo(benchmark::State &state, float scale)
{
    TQGImageRef t_image = MakeImage();
    cairo_surface_t *t_target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t *cr = cairo_create(t_target);
    for (auto _ : state)
    {
        // The clip and the scale would otherwise carry over into the next pass, where 0.75 would
        // become 0.5625.
        cairo_save(cr);
        // Clipped before scaling, because these sizes are already scaled; the other order would
        // shrink the area twice.
        cairo_rectangle(cr, 0, 0, kWidth * scale, kHeight * scale);
        cairo_clip(cr);
        cairo_scale(cr, scale, scale);
        // Setting a source surface makes a new pattern with the default filter, so the filter has
        // to be chosen after it in each pass.
        cairo_set_source_surface(cr, TQGImageGetSurface(t_image), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), scale == 1.0f ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(t_target);
    TQGImageRelease(t_image);
}

void BM_ContextDrawImageUnscaled(benchmark::State &state)
{
    ImageThroughContext(state, 1.0f);
}
BENCHMARK(BM_ContextDrawImageUnscaled);

void BM_CairoDrawImageUnscaled(benchmark::State &state)
{
    ImageThroughCairo(state, 1.0f);
}
BENCHMARK(BM_CairoDrawImageUnscaled);

void BM_ContextDrawImageScaled(benchmark::State &state)
{
    ImageThroughContext(state, 0.75f);
}
BENCHMARK(BM_ContextDrawImageScaled);

void BM_CairoDrawImageScaled(benchmark::State &state)
{
    ImageThroughCairo(state, 0.75f);
}
BENCHMARK(BM_CairoDrawImageScaled);

void PathsThroughContext(benchmark::State &state, bool stroke)
{
    std::vector<SmallShape> t_shapes = MakeShapes();
    TQGContext *t_context = MakeContext();
    // The context keeps separate fill and stroke colours, so both are set once here. Cairo has a
    // single source, which the other worker sets for each shape.
    TQGContextSetShouldAntialias(t_context, true);
    TQGContextSetFillRGBAColor(t_context, 0.2f, 0.4f, 0.8f, 1.0f);
    TQGContextSetStrokeRGBAColor(t_context, 0.8f, 0.2f, 0.1f, 1.0f);
    TQGContextSetStrokeWidth(t_context, 1.5f);
    for (auto _ : state)
        for (const SmallShape &t_shape : t_shapes)
        {
            TQGContextMoveTo(t_context, TQGPoint{t_shape.x, t_shape.y});
            TQGContextLineTo(t_context, TQGPoint{t_shape.x + 12, t_shape.y});
            TQGContextQuadraticTo(t_context, TQGPoint{t_shape.x + 14, t_shape.y + 10}, TQGPoint{t_shape.x + 4, t_shape.y + 14});
            TQGContextCloseSubpath(t_context);
            if (stroke)
                TQGContextStroke(t_context);
            else
                TQGContextFill(t_context);
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPathCount);
    TQGContextRelease(t_context);
}

void PathsThroughCairo(benchmark::State &state, bool stroke)
{
    std::vector<SmallShape> t_shapes = MakeShapes();
    cairo_surface_t *t_target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t *cr = cairo_create(t_target);
    cairo_set_line_width(cr, 1.5);
    for (auto _ : state)
        for (const SmallShape &t_shape : t_shapes)
        {
            double x = t_shape.x, y = t_shape.y;
            // No cairo_new_path is needed, since cairo_fill and cairo_stroke clear the path they
            // have drawn.
            cairo_move_to(cr, x, y);
            // Ends at (x + 12, y), where the curve begins. Each control point of the cubic lies
            // two thirds of the way from an end of the quadratic to its control point (x + 14, y +
            // 10); for x = y = 0 they are about (13.33, 6.67) and (10.67, 11.33).
            cairo_line_to(cr, x + 12, y);
            // The quadratic as the cubic Cairo draws.
            cairo_curve_to(cr, x + 12 + 2.0 / 3 * 2, y + 2.0 / 3 * 10, x + 4 + 2.0 / 3 * 10, y + 14 - 2.0 / 3 * 4, x + 4, y + 14);
            cairo_close_path(cr);
            if (stroke)
            {
                cairo_set_source_rgb(cr, 0.8, 0.2, 0.1);
                cairo_stroke(cr);
            }
            else
            {
                cairo_set_source_rgb(cr, 0.2, 0.4, 0.8);
                cairo_fill(cr);
            }
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPathCount);
    cairo_destroy(cr);
    cairo_surface_destroy(t_target);
}

void BM_ContextFillSmallPaths(benchmark::State &state)
{
    PathsThroughContext(state, false);
}
BENCHMARK(BM_ContextFillSmallPaths);

void BM_CairoFillSmallPaths(benchmark::State &state)
{
    PathsThroughCairo(state, false);
}
BENCHMARK(BM_CairoFillSmallPaths);

void BM_ContextStrokeSmallPaths(benchmark::State &state)
{
    PathsThroughContext(state, true);
}
BENCHMARK(BM_ContextStrokeSmallPaths);

void BM_CairoStrokeSmallPaths(benchmark::State &state)
{
    PathsThroughCairo(state, true);
}
BENCHMARK(BM_CairoStrokeSmallPaths);

}  // namespace
