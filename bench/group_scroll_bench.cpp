// Scrolling a group of 300 controls by one pixel, 1,000 times (down and back
// up in turn), beside Cairo copying the group's 400 x 300 area one pixel up
// as many times: what a scroll costs the object tree against what moving the
// pixels costs; and the same scrolls each followed by the group's redraw of
// its whole area off screen, as a scrolled window would have it.
#include "bench/card-bench-support.h"

#include "engine/objects/control/control.h"
#include "engine/objects/group/group.h"
#include "engine/render/graphics-context.h"

#include <cairo.h>

#include <vector>

namespace
{

constexpr int kControls = 300;
constexpr int kSteps = 1000;
constexpr int kWidth = 400, kHeight = 300;

// A control that fills its rectangle: only its rectangle moves, and a redraw
// paints it.
class Box : public TQControl
{
public:
    void draw(TQDrawContext *context, TQRectangle, bool, bool) override
    {
        context->setForeground(TQColor{0x4000, 0x8000, 0xc000});
        context->fillRect(getRect(), false);
    }
};

void FillGroup(TQGroup &group)
{
    group.setFlag(true, kTQControlFlagLockLocation);
    for (int i = 0; i < kControls; i++)
    {
        Box *t_box = new Box;
        t_box->setRect(TQRectangleMake(int16_t(4 + (i % 10) * 40), int16_t(4 + (i / 10) * 30), 36, 26));
        t_box->setFlag(true, kTQObjectFlagVisible);
        group.appendChild(t_box);
    }
    group.setRect(TQRectangleMake(0, 0, kWidth, kHeight));
    (void)group.computeChildBounds(false);
}

// The group scrolled down and back up a pixel at a time, with what follows
// each step; false when it did not come back.
template <typename AfterStep>
bool ScrollBackAndForth(benchmark::State &state, TQGroup &group, AfterStep after_step)
{
    int32_t t_moved = 0;
    for (auto _ : state)
        for (int i = 0; i < kSteps; i++)
        {
            int32_t t_step = (i & 1) == 0 ? 1 : -1;
            (void)group.scrollVertically(t_step, true);
            t_moved += t_step;
            after_step();
        }
    if (t_moved == 0 && group.getVScroll() == 0)
        return true;
    state.SkipWithError("the group did not come back");
    return false;
}

void BM_GroupScrollOnePixel(benchmark::State &state)
{
    TQGroup t_group;
    FillGroup(t_group);
    (void)ScrollBackAndForth(state, t_group, [] {});
}
BENCHMARK(BM_GroupScrollOnePixel)->Unit(benchmark::kMicrosecond);

void BM_GroupScrollOnePixelAndRedraw(benchmark::State &state)
{
    TQGroup t_group;
    FillGroup(t_group);
    t_group.setFlag(true, kTQObjectFlagOpaque);
    std::vector<uint32_t> t_pixels(size_t(kWidth) * kHeight);
    TQGraphicsContext t_context(kWidth, kHeight, kWidth * 4, t_pixels.data(), true);
    TQRectangle t_all = TQRectangleMake(0, 0, kWidth, kHeight);
    if (!ScrollBackAndForth(state, t_group, [&] { t_group.draw(&t_context, t_all, false, false); }))
        return;
    // The first box's middle against the gap above it.
    if (t_pixels[size_t(17) * kWidth + 20] == t_pixels[size_t(2) * kWidth + 20])
        state.SkipWithError("the boxes were not drawn");
}
BENCHMARK(BM_GroupScrollOnePixelAndRedraw)->Unit(benchmark::kMicrosecond);

void BM_CairoCopyAreaOnePixel(benchmark::State &state)
{
    cairo_surface_t *t_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t *t_cairo = cairo_create(t_surface);
    cairo_set_source_rgb(t_cairo, 0.8, 0.8, 0.9);
    cairo_paint(t_cairo);
    for (auto _ : state)
        for (int i = 0; i < kSteps; i++)
        {
            // A self copy goes through a group, as a scrolling window does.
            cairo_push_group(t_cairo);
            cairo_set_source_surface(t_cairo, t_surface, 0, (i & 1) == 0 ? -1 : 1);
            cairo_paint(t_cairo);
            cairo_pop_group_to_source(t_cairo);
            cairo_paint(t_cairo);
        }
    cairo_surface_flush(t_surface);
    if (cairo_status(t_cairo) != CAIRO_STATUS_SUCCESS)
        state.SkipWithError("cairo failed");
    cairo_destroy(t_cairo);
    cairo_surface_destroy(t_surface);
}
BENCHMARK(BM_CairoCopyAreaOnePixel)->Unit(benchmark::kMicrosecond);

}  // namespace
