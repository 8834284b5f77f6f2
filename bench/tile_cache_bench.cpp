// Frames of a 1024 x 768 card with 500 static and 20 moving controls: through
// the tile cache (moving sprites, static scenery), beside redrawing the whole
// card each frame through the graphics library, and beside Cairo drawing the
// same shapes itself.
#include "bench/bench-support.h"

#include "engine/render/tile-cache.h"
#include "graphics/context.h"
#include "graphics/paint.h"

#include <cairo.h>

#include <vector>

namespace
{

// Times one moving scene drawn three ways into a plain block of 32-bit pixels, one frame per
// benchmark iteration. The card is built on first use and shared: an iteration moves the sprites,
// then paints, so positions carry over from one benchmark into the next. The cache is given its
// layers front to back, each with a callback that paints it; the two direct versions paint back to
// front, so that the front controls end on top.
constexpr int32_t kWidth = 1024, kHeight = 768;

struct Control
{
    TQGIntegerRectangle rect;
    // Read as 0xAARRGGBB; the drawing code takes red, green and blue and paints opaque whatever
    // the top byte holds.
    uint32_t colour;
    bool sprite;
    uint32_t id;
};

struct Card
{
    Card()
    {
        // Each benchmark fetches the card before it makes a cache or a context, so the library is
        // set up by then.
        if (!TQGraphicsInitialize())
            abort();
        uint32_t t_seed = 7;
        // The shift drops the low 8 bits, which repeat quickly in a generator that wraps at 2^32,
        // and leaves 24-bit values. The fixed seed gives the same card in every run.
        auto t_next = [&]() { return t_seed = t_seed * 1103515245u + 12345u, t_seed >> 8; };
        for (int i = 0; i < 520; i++)
        {
            Control t_control;
            // Braces evaluate left to right, so the numbers go to x, y, width and height in that
            // order. With x up to 943 and width up to 99, a control may reach past the right edge,
            // to 1042 at most.
            t_control.rect = {int32_t(t_next() % (kWidth - 80)), int32_t(t_next() % (kHeight - 30)),
                              int32_t(40 + t_next() % 60), int32_t(16 + t_next() % 20)};
            t_control.colour = 0xff000000u | (t_next() & 0xffffff);
            // The sprites are the first 20 entries, so they lie in front of all scenery; Move()
            // relies on the same range.
            t_control.sprite = i < 20;
            t_control.id = 0;
            controls.push_back(t_control);
        }
        background = {{0, 0, kWidth, kHeight}, 0xffe0e0e0, false, 0};
    }
    std::vector<Control> controls;  // front to back
    Control background;
    int frame = 0;

    void Move()
    {
        frame++;
        for (int i = 0; i < 20; i++)
        {
            // Wraps within the range the constructor draws from: x 942 moves to 945 % 944 = 1, y
            // 737 to 0.
            controls[size_t(i)].rect.x = (controls[size_t(i)].rect.x + 3) % (kWidth - 80);
            controls[size_t(i)].rect.y = (controls[size_t(i)].rect.y + 1) % (kHeight - 30);
        }
    }
};

Card &Shared()
{
    static Card s_card;
    return s_card;
}

void FillControl(TQGContext *context, const Control &control, int32_t x, int32_t y)
{
    float a = 1.0f;
    TQGContextSetFillRGBAColor(context, float((control.colour >> 16) & 255) / 255,
                               float((control.colour >> 8) & 255) / 255, float(control.colour & 255) / 255, a);
    TQGContextBeginPath(context);
    (void)TQGContextAddRectangle(context, TQGRectangle{float(x), float(y), float(control.rect.width),
                                                       float(control.rect.height)});
    TQGContextFill(context);
    // A black bar inset by 2, making two fills per control; the narrowest, 40 wide, gets a bar of
    // 36.
    TQGContextSetFillRGBAColor(context, 0, 0, 0, 1);
    TQGContextBeginPath(context);
    (void)TQGContextAddRectangle(context, TQGRectangle{float(x + 2), float(y + 2), float(control.rect.width - 4), 3});
    TQGContextFill(context);
}

// Paints in card coordinates, unlike DrawSprite, which paints the control with its corner at 0,0.
bool DrawScenery(void *context, TQGContext *target, const TQGIntegerRectangle &)
{
    const Control &c = *static_cast<const Control *>(context);
    FillControl(target, c, c.rect.x, c.rect.y);
    return true;
}

bool DrawSprite(void *context, TQGContext *target, const TQGIntegerRectangle &)
{
    FillControl(target, *static_cast<const Control *>(context), 0, 0);
    return true;
}

class Surface : public TQWindowSurface
{
public:
    Surface() : pixels(size_t(kWidth) * kHeight) {}
    bool lock(const TQGIntegerRectangle &, TQGRaster &r_raster, int32_t &r_x, int32_t &r_y) override
    {
        // Hands out the whole buffer whatever area is asked for, hence the origin 0,0; a row is
        // 4096 bytes.
        r_raster = TQGRaster{1, kWidth, kHeight, kWidth * 4, pixels.data()};
        r_x = r_y = 0;
        return true;
    }
    void unlock(const TQGIntegerRectangle &, const TQGRaster &) override {}
    std::vector<uint32_t> pixels;
};

void BM_TileCacheFrame(benchmark::State &state)
{
    Card &t_card = Shared();
    Surface t_window;
    TQTileCache *t_cache = nullptr;
    if (!TQTileCacheCreate(32, 32u << 20, t_cache) ||
        !TQTileCacheSetCompositorType(t_cache, kTQTileCacheCompositorSoftware))
        abort();
    TQTileCacheSetViewport(t_cache, TQGIntegerRectangle{0, 0, kWidth, kHeight});
    for (auto _ : state)
    {
        t_card.Move();
        if (!TQTileCacheIsValid(t_cache))
            TQTileCacheFlush(t_cache);
        TQTileCacheBeginFrame(t_cache);
        for (Control &c : t_card.controls)
        {
            // The pointer to the control stays good because the list no longer grows once the card
            // is built.
            TQTileCacheLayer t_layer = {c.id, c.rect, true, c.rect, 255, 3, c.sprite ? DrawSprite : DrawScenery, &c};
            if (c.sprite)
                TQTileCacheRenderSprite(t_cache, t_layer);
            else
                TQTileCacheRenderScenery(t_cache, t_layer);
            // Kept so that the next frame passes the same id in again.
            c.id = t_layer.id;
        }
        // Last, because layers go in front to back and the background lies behind everything.
        TQTileCacheLayer t_back = {t_card.background.id, t_card.background.rect, true, t_card.background.rect,
                                   255, 29, DrawScenery, &t_card.background};
        TQTileCacheRenderScenery(t_cache, t_back);
        t_card.background.id = t_back.id;
        TQTileCacheEndFrame(t_cache);
        if (!TQTileCacheComposite(t_cache, &t_window, TQGIntegerRectangle{0, 0, kWidth, kHeight}))
            abort();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    TQTileCacheDestroy(t_cache);
}
BENCHMARK(BM_TileCacheFrame)->Unit(benchmark::kMillisecond);

void BM_RedrawEveryFrame(benchmark::State &state)
{
    Card &t_card = Shared();
    Surface t_window;
    for (auto _ : state)
    {
        t_card.Move();
        // Made and released in each iteration, so both are part of the measured time.
        TQGContext *t_context = nullptr;
        if (!TQGContextCreateWithPixels(kWidth, kHeight, kWidth * 4, t_window.pixels.data(), true, t_context))
            abort();
        FillControl(t_context, t_card.background, 0, 0);
        // Testing before decrementing lets the unsigned index run from 519 down to 0 and stop
        // there.
        for (size_t i = t_card.controls.size(); i-- > 0;)
            FillControl(t_context, t_card.controls[i], t_card.controls[i].rect.x, t_card.controls[i].rect.y);
        TQGContextRelease(t_context);
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RedrawEveryFrame)->Unit(benchmark::kMillisecond);

// The baseline: Cairo alone drawing the same rectangles each frame.
void BM_CairoEveryFrame(benchmark::State &state)
{
    Card &t_card = Shared();
    Surface t_window;
    // Cairo draws straight into the vector's memory, so the surface is destroyed before t_window
    // goes.
    cairo_surface_t *t_surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char *>(t_window.pixels.data()), CAIRO_FORMAT_ARGB32, kWidth, kHeight, kWidth * 4);
    for (auto _ : state)
    {
        t_card.Move();
        cairo_t *cr = cairo_create(t_surface);
        auto t_fill = [&](const Control &c) {
            cairo_set_source_rgb(cr, double((c.colour >> 16) & 255) / 255, double((c.colour >> 8) & 255) / 255,
                                 double(c.colour & 255) / 255);
            cairo_rectangle(cr, c.rect.x, c.rect.y, c.rect.width, c.rect.height);
            // Filling also clears the path, so the bar's rectangle starts a new one.
            cairo_fill(cr);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_rectangle(cr, c.rect.x + 2, c.rect.y + 2, c.rect.width - 4, 3);
            cairo_fill(cr);
        };
        t_fill(t_card.background);
        for (size_t i = t_card.controls.size(); i-- > 0;)
            t_fill(t_card.controls[i]);
        cairo_destroy(cr);
        cairo_surface_flush(t_surface);
    }
    cairo_surface_destroy(t_surface);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CairoEveryFrame)->Unit(benchmark::kMillisecond);

}  // namespace
