// `intersect` with "pixels" of two 400 × 400 filled ovals on a card, once
// overlapping by 300 × 300 with their pixels meeting and once by 100 × 100
// corner to corner with their pixels apart (every pixel of the overlap
// looked at); beside Cairo drawing the two ovals' masks over the same overlap
// and pixman compositing one into the other, then looking for any pixel left.
#include "bench/card-bench-support.h"

#include "engine/objects/graphic/graphic.h"
#include "engine/script/exec-context.h"

#include <cairo.h>
#include <pixman.h>

#include <cstdlib>

namespace
{

constexpr int kSize = 400;
// Where the second oval's corner lies: pixels meeting, pixels apart.
constexpr int kMeetingOffset = 100;
constexpr int kApartOffset = 300;
constexpr uint32_t kAnyPixel = 1;

struct World
{
    World()
    {
        card = bench::MakeCardOfStack(1024, 768, stack);
        first = Oval(0);
        meeting = Oval(kMeetingOffset);
        apart = Oval(kApartOffset);
    }

    TQGraphic *Oval(int offset)
    {
        TQExecContext t_ctxt;
        TQGraphic *t_graphic = new TQGraphic;
        t_graphic->setId(stack->allocateObjectId());
        t_graphic->setOwner(card);
        stack->appendControl(t_graphic);
        card->addObject(t_graphic);
        t_graphic->setRect(TQRectangleMake(int16_t(offset), int16_t(offset), kSize, kSize));
        t_graphic->setStyle(kTQGraphicStyleOval);
        if (!t_graphic->setColor(1, TQObjectColor{0xffff, 0, 0}, nullptr) || !t_graphic->setFilled(t_ctxt, true))
            abort();
        return t_graphic;
    }

    TQStack *stack = nullptr;
    TQCard *card = nullptr;
    TQGraphic *first = nullptr, *meeting = nullptr, *apart = nullptr;
};

World &TheWorld()
{
    static World *s_world = new World;
    return *s_world;
}

void Intersect(benchmark::State &state, TQGraphic *other, bool expected)
{
    World &t_world = TheWorld();
    for (auto _ : state)
    {
        bool t_intersects = false;
        if (!t_world.first->intersects(other, kAnyPixel, t_intersects) || t_intersects != expected)
        {
            state.SkipWithError("wrong answer");
            break;
        }
    }
}

void BM_IntersectPixelsMeeting(benchmark::State &state)
{
    Intersect(state, TheWorld().meeting, true);
}
BENCHMARK(BM_IntersectPixelsMeeting)->Unit(benchmark::kMicrosecond);

void BM_IntersectPixelsApart(benchmark::State &state)
{
    Intersect(state, TheWorld().apart, false);
}
BENCHMARK(BM_IntersectPixelsApart)->Unit(benchmark::kMicrosecond);

// An oval of the size at the offset, drawn into an A8 mask of the overlap
// that starts at the second oval's corner.
void DrawOvalMask(cairo_surface_t *surface, double x, double y)
{
    cairo_t *cr = cairo_create(surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_translate(cr, x + kSize / 2.0, y + kSize / 2.0);
    cairo_scale(cr, kSize / 2.0, kSize / 2.0);
    cairo_arc(cr, 0, 0, 1, 0, 6.283185307179586);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
}

void PixmanMasks(benchmark::State &state, int offset, bool expected)
{
    int t_side = kSize - offset;
    cairo_surface_t *t_first = cairo_image_surface_create(CAIRO_FORMAT_A8, t_side, t_side);
    cairo_surface_t *t_second = cairo_image_surface_create(CAIRO_FORMAT_A8, t_side, t_side);
    int t_stride = cairo_image_surface_get_stride(t_first);
    pixman_image_t *t_source = pixman_image_create_bits(
        PIXMAN_a8, t_side, t_side, reinterpret_cast<uint32_t *>(cairo_image_surface_get_data(t_first)), t_stride);
    pixman_image_t *t_target = pixman_image_create_bits(
        PIXMAN_a8, t_side, t_side, reinterpret_cast<uint32_t *>(cairo_image_surface_get_data(t_second)), t_stride);
    for (auto _ : state)
    {
        DrawOvalMask(t_first, -offset, -offset);
        DrawOvalMask(t_second, 0, 0);
        pixman_image_composite32(PIXMAN_OP_IN, t_source, nullptr, t_target, 0, 0, 0, 0, 0, 0, t_side, t_side);
        const uint8_t *t_bytes = cairo_image_surface_get_data(t_second);
        bool t_found = false;
        for (int y = 0; y < t_side && !t_found; y++)
            for (int x = 0; x < t_side; x++)
                if (t_bytes[y * t_stride + x] >= kAnyPixel)
                {
                    t_found = true;
                    break;
                }
        if (t_found != expected)
        {
            state.SkipWithError("wrong answer");
            break;
        }
    }
    pixman_image_unref(t_target);
    pixman_image_unref(t_source);
    cairo_surface_destroy(t_second);
    cairo_surface_destroy(t_first);
}

void BM_PixmanMasksMeeting(benchmark::State &state)
{
    PixmanMasks(state, kMeetingOffset, true);
}
BENCHMARK(BM_PixmanMasksMeeting)->Unit(benchmark::kMicrosecond);

void BM_PixmanMasksApart(benchmark::State &state)
{
    PixmanMasks(state, kApartOffset, false);
}
BENCHMARK(BM_PixmanMasksApart)->Unit(benchmark::kMicrosecond);

}  // namespace
