// Scrolling a group of 300 controls by one pixel, 1,000 times (down and back
// up in turn), beside Cairo copying the group's 400 x 300 area one pixel up
// as many times: what a scroll costs the object tree against what moving the
// pixels costs. The redrawing form scrolls a group of 300 filled rectangle
// graphics on a card and draws the group off screen after every step.
#include "bench/bench-support.h"

#include "bench/card-bench-support.h"
#include "engine/objects/control.h"
#include "engine/objects/graphic.h"
#include "engine/objects/group.h"
#include "engine/render/graphics-context.h"
#include "engine/script/exec-context.h"

#include <cairo.h>

namespace
{

constexpr int kControls = 300;
constexpr int kSteps = 1000;
constexpr int kWidth = 400, kHeight = 300;

// A control that draws nothing: only its rectangle moves.
class Box : public TQControl
{
public:
    void draw(TQDrawContext *, TQRectangle, bool, bool) override {}
};

void BM_GroupScrollOnePixel(benchmark::State &state)
{
    TQGroup t_group;
    t_group.setFlag(true, kTQControlFlagLockLocation);
    for (int i = 0; i < kControls; i++)
    {
        Box *t_box = new Box;
        t_box->setRect(TQRectangleMake(int16_t(4 + (i % 10) * 40), int16_t(4 + (i / 10) * 30), 36, 26));
        t_box->setFlag(true, kTQObjectFlagVisible);
        t_group.appendChild(t_box);
    }
    t_group.setRect(TQRectangleMake(0, 0, kWidth, kHeight));
    (void)t_group.computeChildBounds(false);
    int32_t t_moved = 0;
    for (auto _ : state)
        for (int i = 0; i < kSteps; i++)
        {
            int32_t t_step = (i & 1) == 0 ? 1 : -1;
            (void)t_group.scrollVertically(t_step, true);
            t_moved += t_step;
        }
    if (t_moved != 0 || t_group.getVScroll() != 0)
        state.SkipWithError("the group did not come back");
}
BENCHMARK(BM_GroupScrollOnePixel)->Unit(benchmark::kMicrosecond);

// A group of filled rectangles on the card of a stack without a window.
struct DrawnGroup
{
    DrawnGroup()
    {
        bench::WindowlessCard t_card = bench::MakeWindowlessCard(kWidth, kHeight);
        stack = t_card.stack;
        group = new TQGroup;
        group->setFlag(true, kTQObjectFlagVisible);
        t_card.add(group);
        TQExecContext t_ctxt;
        for (int i = 0; i < kControls; i++)
        {
            TQGraphic *t_graphic = new TQGraphic;
            t_graphic->setId(stack->allocateObjectId());
            t_graphic->setRect(TQRectangleMake(int16_t(4 + (i % 10) * 40), int16_t(4 + (i / 10) * 30), 36, 26));
            t_graphic->setStyle(kTQGraphicStyleRectangle);
            TQObjectColor t_colour{uint16_t((i * 37 % 256) * 257), uint16_t((i * 91 % 256) * 257), 0x8080};
            if (!t_graphic->setColor(1, t_colour, nullptr) || !t_graphic->setFilled(t_ctxt, true))
                abort();
            group->appendChild(t_graphic);
        }
        group->setRect(TQRectangleMake(0, 0, kWidth, kHeight));
        (void)group->computeChildBounds(false);
    }
    TQStack *stack = nullptr;
    TQGroup *group = nullptr;
};

void BM_GroupScrollAndRedrawOnePixel(benchmark::State &state)
{
    static DrawnGroup *s_world = new DrawnGroup;
    TQGroup *t_group = s_world->group;
    TQGraphicsContext t_context(kWidth, kHeight, true);
    const TQRectangle t_all = TQRectangleMake(0, 0, kWidth, kHeight);
    for (auto _ : state)
        for (int i = 0; i < kSteps; i++)
        {
            (void)t_group->scrollVertically((i & 1) == 0 ? 1 : -1, true);
            t_group->draw(&t_context, t_all, false, false);
        }
    if (t_group->getVScroll() != 0)
        state.SkipWithError("the group did not come back");
}
BENCHMARK(BM_GroupScrollAndRedrawOnePixel)->Unit(benchmark::kMillisecond);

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
