// Recording 100,000 marks into a display list and replaying them onto a
// graphics context, beside a Cairo recording surface given the same shapes
// and replayed onto an image surface of the same size.

#include "bench-support.h"
#include "cairo-marks.h"

#include "engine/render/display-list.h"
#include "engine/render/graphics-context.h"
#include "graphics/context.h"
#include "graphics/paint.h"

#include <cairo.h>

#include <cstdlib>

namespace
{

// Draws the same run of marks through the engine's display list and through a Cairo recording
// surface, each time recording first and then replaying onto a pixel target. ShapeAt and the index
// arithmetic for colours give both sides the same geometry and paint. The targets outlive the
// loops while the recordings are made anew in each iteration, so building a recording is timed but
// creating a target is not. Graphics start during static initialisation, before any benchmark can
// create a context.
const bool s_graphics_started = [] {
    if (!TQGraphicsInitialize())
        abort();
    return true;
}();

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kMarks = 100000;

TQRectangle ShapeAt(int i)
{
    // The margin of 20 keeps the 12 by 9 shape on the page: x is at most 1003 and y at most 747.
    // Mark 100 lands at 3700 % 1004 = 688 and 5300 % 748 = 64. The two cycles together repeat only
    // after 187,748 marks, so no two marks share a position.
    return {int16_t((i * 37) % (kWidth - 20)), int16_t((i * 53) % (kHeight - 20)), 12, 9};
}

// Every fourth mark changes colour; every other one is a stroked outline.
void Record(TQDrawContext &context)
{
    for (int i = 0; i < kMarks; i++)
    {
        // The casts keep the low 16 bits: mark 10,000 has red 70000 - 65536 = 4464. The Cairo side
        // masks with 0xffff to get the same colour.
        if (i % 4 == 0)
            context.setForeground({uint16_t(i * 7), uint16_t(i * 13), uint16_t(i * 29)});
        // Even marks fill this rectangle; odd ones draw a line from its top left corner to the
        // opposite one.
        TQRectangle t_rect = ShapeAt(i);
        if (i % 2 == 0)
            context.fillRect(t_rect, false);
        else
            context.drawLine(t_rect.x, t_rect.y, int16_t(t_rect.x + t_rect.width), int16_t(t_rect.y + t_rect.height));
    }
}

void BM_DisplayListRecordAndReplay(benchmark::State &state)
{
    const TQRectangle t_page = {0, 0, kWidth, kHeight};
    TQGraphicsContext t_target(kWidth, kHeight, true);
    for (auto _ : state)
    {
        // The list lives for one iteration, so its teardown is timed along with recording and
        // replay.
        TQDisplayListContext t_list(t_page);
        Record(t_list);
        (void)TQDisplayListContext::replayMark(&t_target, t_list.getRoot(), nullptr, t_page);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kMarks);
}
BENCHMARK(BM_DisplayListRecordAndReplay)->Unit(benchmark::kMillisecond);

void BM_CairoRecordingSurfaceAndReplay(benchmark::State &state)
{
    cairo_surface_t *t_image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t *t_replay = cairo_create(t_image);
    for (auto _ : state)
    {
        cairo_rectangle_t t_extents = {0, 0, kWidth, kHeight};
        cairo_surface_t *t_recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &t_extents);
        cairo_t *cr = cairo_create(t_recording);
        // A new Cairo context starts with a line width of 2, so this has to be set for each
        // recording.
        cairo_set_line_width(cr, 1.0);
        for (int i = 0; i < kMarks; i++)
        {
            if (i % 4 == 0)
                cairo_set_source_rgb(cr, ((i * 7) & 0xffff) / 65535.0, ((i * 13) & 0xffff) / 65535.0,
                                     ((i * 29) & 0xffff) / 65535.0);
            bench::CairoMark(cr, ShapeAt(i), i % 2 == 0);
        }
        cairo_destroy(cr);
        // The replay context takes its own reference to the recording. The destroy below therefore
        // drops only the local one, and the surface is freed when the next iteration sets another
        // source or when t_replay is destroyed.
        cairo_set_source_surface(t_replay, t_recording, 0, 0);
        cairo_paint(t_replay);
        cairo_surface_destroy(t_recording);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kMarks);
    cairo_destroy(t_replay);
    cairo_surface_destroy(t_image);
}
BENCHMARK(BM_CairoRecordingSurfaceAndReplay)->Unit(benchmark::kMillisecond);

}  // namespace
