// Frames per second redrawing a card of 100 images of 64 × 64 off screen
// through the image objects and the engine's drawing context, beside Cairo
// painting the same surfaces: opaque pictures, pictures with partial alpha,
// and 128 × 128 pictures shown at 64 × 64 with "best" resampling.
#include "bench/card-bench-support.h"

#include "engine/objects/image/formats/image-bitmap.h"
#include "engine/objects/image/image-object.h"
#include "engine/render/graphics-context.h"

#include <cairo.h>

#include <cstdlib>
#include <vector>

namespace
{

constexpr int kWidth = 700;
constexpr int kHeight = 700;
constexpr int kSide = 64;
constexpr int kImages = 100;

// Kind 0 opaque, 1 partial alpha, 2 twice the size, shown at 64 × 64.
int SourceSide(int kind)
{
    return kind == 2 ? 2 * kSide : kSide;
}

// A premultiplied picture with a gradient per image, so that no two are
// alike; with alpha its left half fades out.
TQImageBitmap *Picture(int kind, int index)
{
    uint32_t t_side = uint32_t(SourceSide(kind));
    TQImageBitmap *t_bitmap = nullptr;
    if (!TQImageBitmapCreate(t_side, t_side, t_bitmap))
        abort();
    for (uint32_t y = 0; y < t_side; y++)
    {
        uint32_t *t_row = reinterpret_cast<uint32_t *>(reinterpret_cast<uint8_t *>(t_bitmap->pixels) +
                                                       size_t(y) * t_bitmap->stride);
        for (uint32_t x = 0; x < t_side; x++)
        {
            uint32_t t_alpha = kind == 1 ? 128 + x * 127 / (t_side - 1) : 255;
            uint32_t r = (x * 4 + uint32_t(index) * 7) & 255, g = (y * 4) & 255, b = uint32_t(index * 37) & 255;
            t_row[x] = t_alpha << 24 | (r * t_alpha / 255) << 16 | (g * t_alpha / 255) << 8 | (b * t_alpha / 255);
        }
    }
    t_bitmap->hasTransparency = kind == 1;
    t_bitmap->hasPartialAlpha = kind == 1;
    return t_bitmap;
}

int XOf(int index)
{
    return 10 + (index % 10) * 68;
}

int YOf(int index)
{
    return 10 + (index / 10) * 68;
}

// A card of 100 open images of one kind on a stack without a window.
struct World
{
    explicit World(int kind)
    {
        card = bench::MakeCardOfStack(kWidth, kHeight, stack);
        for (int i = 0; i < kImages; i++)
        {
            TQImage *t_image = new TQImage;
            t_image->setId(stack->allocateObjectId());
            t_image->setOwner(card);
            stack->appendControl(t_image);
            card->addObject(t_image);
            int t_side = SourceSide(kind);
            t_image->setRect(TQRectangleMake(int16_t(XOf(i)), int16_t(YOf(i)), uint16_t(t_side), uint16_t(t_side)));
            // The object takes its picture as scripts give it, unpremultiplied.
            TQImageBitmap *t_bitmap = Picture(kind, i);
            if (t_bitmap->hasTransparency)
                TQImageBitmapUnpremultiply(t_bitmap);
            if (!t_image->setBitmap(t_bitmap, false))
                abort();
            TQImageBitmapDestroy(t_bitmap);
            if (kind == 2)
            {
                t_image->setResizeQuality(2);
                t_image->setRect(TQRectangleMake(int16_t(XOf(i)), int16_t(YOf(i)), kSide, kSide));
            }
            t_image->open();
            images.push_back(t_image);
        }
    }
    TQStack *stack = nullptr;
    TQCard *card = nullptr;
    std::vector<TQImage *> images;
};

World &TheWorld(int kind)
{
    static World *s_worlds[3] = {};
    if (s_worlds[kind] == nullptr)
        s_worlds[kind] = new World(kind);
    return *s_worlds[kind];
}

void ImagesThroughObjects(benchmark::State &state)
{
    World &t_world = TheWorld(int(state.range(0)));
    TQGraphicsContext t_context(kWidth, kHeight, true);
    TQRectangle t_all = TQRectangleMake(0, 0, kWidth, kHeight);
    for (auto _ : state)
    {
        for (TQImage *t_image : t_world.images)
            t_image->draw(&t_context, t_all, false, false);
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(ImagesThroughObjects)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The baseline: the same pictures as Cairo image surfaces painted at the
// same places; the third kind scaled with CAIRO_FILTER_GOOD, and with
// CAIRO_FILTER_BEST, which resamples at every paint where the image object
// resamples once and keeps the copy.
void ImagesThroughCairo(benchmark::State &state)
{
    int t_kind = int(state.range(0));
    cairo_filter_t t_filter = state.range(1) == 2 ? CAIRO_FILTER_BEST : CAIRO_FILTER_GOOD;
    std::vector<TQImageBitmap *> t_bitmaps;
    std::vector<cairo_surface_t *> t_sources;
    for (int i = 0; i < kImages; i++)
    {
        TQImageBitmap *t_bitmap = Picture(t_kind, i);
        int t_side = SourceSide(t_kind);
        t_bitmaps.push_back(t_bitmap);
        t_sources.push_back(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char *>(t_bitmap->pixels),
                                                                t_kind == 0 ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32,
                                                                t_side, t_side, int(t_bitmap->stride)));
    }
    cairo_surface_t *t_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t *cr = cairo_create(t_surface);
    for (auto _ : state)
    {
        for (int i = 0; i < kImages; i++)
        {
            cairo_save(cr);
            cairo_translate(cr, XOf(i), YOf(i));
            if (t_kind == 2)
                cairo_scale(cr, 0.5, 0.5);
            cairo_set_source_surface(cr, t_sources[size_t(i)], 0, 0);
            if (t_kind == 2)
                cairo_pattern_set_filter(cairo_get_source(cr), t_filter);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        cairo_surface_flush(t_surface);
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    cairo_destroy(cr);
    cairo_surface_destroy(t_surface);
    for (size_t i = 0; i < t_sources.size(); i++)
    {
        cairo_surface_destroy(t_sources[i]);
        TQImageBitmapDestroy(t_bitmaps[i]);
    }
}
BENCHMARK(ImagesThroughCairo)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({2, 1})
    ->Args({2, 2})
    ->Unit(benchmark::kMillisecond);

}  // namespace
