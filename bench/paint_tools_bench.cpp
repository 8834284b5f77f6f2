// A brush stroke of 1,000 stamps of an 8 x 8 round brush across a 1024 x 256
// canvas, one move at a time as the mouse delivers it (ten pixels a move),
// beside Cairo stroking the same path with a round pen of the same width in
// one go.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <cstdlib>

#include "bench/bench-support.h"
#include "engine/boot/engine-life.h"
#include "engine/objects/image/image-cursors.h"
#include "engine/objects/image/image-editable.h"
#include "engine/objects/image/image-object.h"
#include "engine/objects/image/paint-settings.h"
#include "engine/objects/messages/undo-list.h"
#include "engine/objects/object/interface-values.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/predefined-names.h"
#include "graphics/context.h"

namespace
{

// Both stroke loops count up to kStamps in steps of kStep, which gives 1000 / 10 = 100 moves. x
// ends at 1000 and y at 220, so the 8-pixel brush stays inside the canvas.
constexpr uint32_t kWidth = 1024, kHeight = 256, kBrush = 8, kStamps = 1000, kStep = 10;

// Fills an opaque black ellipse centred at 4, 4 in an 8 x 8 context, copies it out as an image and
// sets that as the brush shape. Its own references to context and image are dropped before it
// returns.
void SetRoundBrush()
{
    TQGContext *t_context = nullptr;
    if (!TQGContextCreate(kBrush, kBrush, true, t_context))
        abort();
    TQGContextSetFillRGBAColor(t_context, 0, 0, 0, 1);
    TQGContextBeginPath(t_context);
    (void)TQGContextAddEllipse(t_context, TQGPoint{kBrush / 2.0f, kBrush / 2.0f},
                               TQGSize{kBrush / 2.0f, kBrush / 2.0f}, 0);
    (void)TQGContextFill(t_context);
    TQGImageRef t_image = nullptr;
    if (!TQGContextCopyImage(t_context, t_image))
        abort();
    TQGContextRelease(t_context);
    TQImageToolShapeSet(kTQImageCursorBrush, t_image, kBrush / 2, kBrush / 2);
    TQGImageRelease(t_image);
}

void OursBrushStroke(benchmark::State &state)
{
    if (!TQPredefinedNamesCreate())
        abort();
    TQEngineInitializeGlobals();
    TQPaintSettingsReset();
    g_paint.brush_color = {0, 0, 65535};
    SetRoundBrush();
    g_tool = kTQToolCodeBrush;
    TQImage *t_image = new TQImage;
    t_image->setRect(TQRectangleMake(0, 0, kWidth, kHeight));
    if (!t_image->makeEditable())
        abort();
    TQImageRepEditable *t_rep = t_image->getEditable();
    for (auto _ : state)
    {
        // The stroke runs left to right and back along a shallow slope.
        (void)t_rep->mouseMove(10, 20);
        (void)t_rep->mouseDown(1);
        for (uint32_t t_done = 0; t_done < kStamps; t_done += kStep)
        {
            // The first move goes to 10, 22 and the last, with t_done at 990, to 1000, 220.
            uint32_t t_x = 10 + t_done;
            (void)t_rep->mouseMove(int16_t(t_x), int16_t(20 + t_x / 5));
        }
        (void)t_rep->mouseUp(1);
        benchmark::DoNotOptimize(t_rep->getCanvas()->pixels);
    }
    // The undo list is emptied while the image still exists; the tool shapes and paint settings
    // are released only after the image is gone.
    g_undo_list.clear();
    delete t_image;
    TQImageReleaseToolShapes();
    TQPaintSettingsRelease();
    state.counters["stamps"] = kStamps;
}
BENCHMARK(OursBrushStroke)->Unit(benchmark::kMillisecond);

void CairoStrokeBaseline(benchmark::State &state)
{
    // One surface serves the whole run and is not cleared between iterations; the stroke is opaque
    // and covers the same pixels each time.
    cairo_surface_t *t_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    for (auto _ : state)
    {
        cairo_t *t_cairo = cairo_create(t_surface);
        cairo_set_source_rgb(t_cairo, 0, 0, 1);
        cairo_set_line_width(t_cairo, kBrush);
        cairo_set_line_cap(t_cairo, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(t_cairo, CAIRO_LINE_JOIN_ROUND);
        cairo_move_to(t_cairo, 10, 20);
        // The points match those given to mouseMove, integer division included, but here they only
        // build a path; nothing is drawn until the single cairo_stroke.
        for (uint32_t t_done = 0; t_done < kStamps; t_done += kStep)
        {
            uint32_t t_x = 10 + t_done;
            cairo_line_to(t_cairo, t_x, 20 + t_x / 5);
        }
        cairo_stroke(t_cairo);
        cairo_destroy(t_cairo);
        // Cairo requires a flush before the pixel memory is read directly, so that pending drawing
        // has reached it.
        cairo_surface_flush(t_surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(t_surface));
    }
    cairo_surface_destroy(t_surface);
}
BENCHMARK(CairoStrokeBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
