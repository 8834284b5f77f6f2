// The tile cache against drawing each frame directly: test layers (scenery,
// sprites with inks and opacity) through the cache must give the window the
// same bytes as drawing them back to front, frame after frame, while layers
// move, hide, change, scroll and tiles are evicted.

#include "engine/render/tile-cache.h"

#include "engine/render/inks.h"
#include "graphics/context.h"
#include "tests/support/pixel_surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

struct TestLayer
{
    bool sprite = false;
    TQGIntegerRectangle rect = {};
    uint32_t colour = 0xff808080;  // premultiplied ARGB
    uint32_t ink = 3;
    uint8_t opacity = 255;
    bool opaque = false;
    bool visible = true;
    int32_t scroll = 0;  // a sprite's content, moved up by this much
    uint32_t id = 0;
};

void SetColour(TQGContext *context, uint32_t colour)
{
    float a = float(colour >> 24) / 255;
    auto channel = [&](int shift) { return a > 0 ? float((colour >> shift) & 0xff) / 255 / a : 0.0f; };
    TQGContextSetFillRGBAColor(context, channel(16), channel(8), channel(0), a);
}

void Fill(TQGContext *context, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour)
{
    SetColour(context, colour);
    TQGContextBeginPath(context);
    (void)TQGContextAddRectangle(context, TQGRectangle{float(x), float(y), float(w), float(h)});
    TQGContextFill(context);
}

// Scenery draws at its device place; a sprite in its own space from (0, 0).
// Both draw a face and a bar, so that not every tile is of one colour.
bool DrawLayer(void *context, TQGContext *target, const TQGIntegerRectangle &)
{
    const TestLayer &l = *static_cast<const TestLayer *>(context);
    int32_t x = l.sprite ? 0 : l.rect.x, y = l.sprite ? 0 : l.rect.y;
    // A static control clips itself to its rectangle; a sprite's content
    // runs on past it (scrolling brings it into view), and the compositor
    // clips it.
    if (!l.sprite)
        TQGContextClipToRect(target, TQGRectangle{float(x), float(y), float(l.rect.width), float(l.rect.height)});
    Fill(target, x, y - l.scroll, l.rect.width, l.rect.height + (l.sprite ? 200 : 0), l.colour);
    Fill(target, x + 3, y + 5 - l.scroll, l.rect.width / 2, 7, 0xff102030);
    Fill(target, x + 3, y + 40 - l.scroll, 9, l.rect.height, 0xff20a040 & (l.sprite ? 0x7fffffff : 0xffffffff));
    return true;
}

TQGIntegerRectangle Clamp(const TQGIntegerRectangle &r, int32_t width, int32_t height)
{
    int32_t x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    int32_t x1 = std::min(r.x + r.width, width), y1 = std::min(r.y + r.height, height);
    return x1 > x0 && y1 > y0 ? TQGIntegerRectangle{x0, y0, x1 - x0, y1 - y0} : TQGIntegerRectangle{0, 0, 0, 0};
}

// Every visible layer back to front, straight into the window.
void DrawDirectly(std::vector<TestLayer> &layers, PixelSurface &window)
{
    std::fill(window.pixels.begin(), window.pixels.end(), 0);
    for (size_t i = layers.size(); i-- > 0;)
    {
        TestLayer &l = layers[i];
        if (!l.visible)
            continue;
        if (!l.sprite)
        {
            TQGContext *t_context = nullptr;
            ASSERT_TRUE(TQGContextCreateWithPixels(window.width, window.height, window.width * 4,
                                                   window.pixels.data(), true, t_context));
            TQGContextClipToRect(t_context, TQGRectangle{float(l.rect.x), float(l.rect.y), float(l.rect.width),
                                                          float(l.rect.height)});
            DrawLayer(&l, t_context, l.rect);
            TQGContextRelease(t_context);
            continue;
        }
        std::vector<uint32_t> t_content(size_t(l.rect.width) * l.rect.height, 0);
        TQGContext *t_context = nullptr;
        ASSERT_TRUE(TQGContextCreateWithPixels(l.rect.width, l.rect.height, l.rect.width * 4, t_content.data(), true,
                                               t_context));
        DrawLayer(&l, t_context, TQGIntegerRectangle{0, 0, l.rect.width, l.rect.height});
        TQGContextRelease(t_context);
        TQGIntegerRectangle t_area = Clamp(l.rect, window.width, window.height);
        if (t_area.width == 0)
            continue;
        uint32_t t_ink = l.ink < kTQInkTableSize ? l.ink : 3;
        kTQInkCombiners[t_ink](window.pixels.data() + size_t(t_area.y) * window.width + t_area.x, window.width * 4,
                               t_content.data() + size_t(t_area.y - l.rect.y) * l.rect.width + (t_area.x - l.rect.x),
                               uint32_t(l.rect.width) * 4, uint32_t(t_area.width), uint32_t(t_area.height),
                               l.opacity);
    }
}

class TileCacheOracle : public ::testing::Test
{
protected:
    void Start(uint32_t tile_size, uint32_t limit, int32_t width, int32_t height)
    {
        window = std::make_unique<PixelSurface>(width, height);
        ASSERT_TRUE(TQTileCacheCreate(tile_size, limit, cache));
        ASSERT_TRUE(TQTileCacheSetCompositorType(cache, kTQTileCacheCompositorSoftware));
        TQTileCacheSetViewport(cache, TQGIntegerRectangle{0, 0, width, height});
    }
    void TearDown() override { TQTileCacheDestroy(cache); }

    // One update as the stack runs it; answers whether the cache drew it.
    // With an area, only that area is visited and composited.
    bool Frame(const TQGIntegerRectangle *area = nullptr)
    {
        if (!TQTileCacheIsValid(cache))
            TQTileCacheFlush(cache);
        if (area != nullptr)
            TQTileCacheBeginFrameInArea(cache, *area);
        else
            TQTileCacheBeginFrame(cache);
        for (TestLayer &l : layers)
        {
            if (!l.visible)
                continue;
            TQTileCacheLayer t_layer = {l.id,  l.rect, l.opaque, l.rect, l.opacity, l.ink, DrawLayer, &l};
            if (!l.sprite)
                t_layer.region = t_layer.clip = Clamp(l.rect, window->width, window->height);
            if (l.sprite)
                TQTileCacheRenderSprite(cache, t_layer);
            else
                TQTileCacheRenderScenery(cache, t_layer);
            l.id = t_layer.id;
        }
        TQTileCacheEndFrame(cache);
        TQGIntegerRectangle t_all = {0, 0, window->width, window->height};
        if (TQTileCacheComposite(cache, window.get(), area != nullptr ? *area : t_all))
            return true;
        DrawDirectly(layers, *window);
        return false;
    }

    void ExpectSameAsDirect(const char *step)
    {
        PixelSurface t_reference(window->width, window->height);
        DrawDirectly(layers, t_reference);
        EXPECT_TRUE(SamePixels(*window, t_reference)) << step;
    }

    void Hide(size_t index)
    {
        TestLayer &l = layers[index];
        l.visible = false;
        if (l.sprite)
            TQTileCacheRemoveSprite(cache, l.id);
        else
            TQTileCacheRemoveScenery(cache, l.id, l.rect);
        l.id = 0;
    }

    void Card()
    {
        // Front to back: a sprite with an ink, a static control, a
        // translucent sprite, a static control, the card background.
        layers.clear();
        layers.push_back(TestLayer{true, {40, 30, 70, 60}, 0x80402010, 7, 255, false});
        layers.push_back(TestLayer{false, {100, 70, 90, 50}, 0xff3060c0});
        layers.push_back(TestLayer{true, {20, 90, 120, 80}, 0x60603000, 3, 200, false});
        layers.push_back(TestLayer{false, {10, 10, 50, 140}, 0xffc0c000});
        layers.push_back(TestLayer{true, {150, 20, 64, 64}, 0xffa00000, 3, 255, true});
        layers.push_back(TestLayer{false, {0, 0, 230, 190}, 0xffe0e0e0, 3, 255, true});
    }

    TQTileCache *cache = nullptr;
    std::unique_ptr<PixelSurface> window;
    std::vector<TestLayer> layers;
};

TEST_F(TileCacheOracle, FramesOverTheChangedAreaAlone)
{
    Start(32, 32u << 20, 230, 190);
    Card();
    ASSERT_TRUE(Frame());
    auto t_union = [](TQGIntegerRectangle a, TQGIntegerRectangle b) {
        int32_t x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
        int32_t x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
        return TQGIntegerRectangle{x0, y0, x1 - x0, y1 - y0};
    };
    // Each change is drawn over the area it touched only; the rest of the
    // window keeps what earlier frames put there.
    struct Step
    {
        const char *what;
        size_t layer;
        int32_t dx, dy;
        bool hide;
    } const kSteps[] = {
        {"a static control moved", 3, 40, 0, false},
        {"a static control moved back, under a sprite", 3, -25, 10, false},
        {"a sprite moved", 0, 17, -9, false},
        {"a translucent sprite moved over static controls", 2, 30, -40, false},
        {"a static control hidden", 1, 0, 0, true},
    };
    for (const Step &t_step : kSteps)
    {
        TestLayer &l = layers[t_step.layer];
        TQGIntegerRectangle t_old = l.rect;
        if (t_step.hide)
            Hide(t_step.layer);
        else
        {
            l.rect.x += t_step.dx, l.rect.y += t_step.dy;
            if (!l.sprite)
                TQTileCacheReshapeScenery(cache, l.id, t_old, l.rect);
        }
        TQGIntegerRectangle t_area = t_union(t_old, l.rect);
        ASSERT_TRUE(Frame(&t_area)) << t_step.what;
        ExpectSameAsDirect(t_step.what);
        EXPECT_TRUE(TQTileCacheFrameCovers(cache, t_area)) << t_step.what;
    }
    // The last frame holds no tiles far from its area: compositing there is
    // refused, and a frame over the whole window draws it right again.
    TQGIntegerRectangle t_corner = {200, 160, 30, 30};
    EXPECT_FALSE(TQTileCacheFrameCovers(cache, t_corner));
    EXPECT_FALSE(TQTileCacheComposite(cache, window.get(), t_corner));
    ASSERT_TRUE(Frame());
    ExpectSameAsDirect("the whole window after area frames");
}

TEST_F(TileCacheOracle, FrameAfterFrame)
{
    Start(32, 32u << 20, 230, 190);
    Card();
    ASSERT_TRUE(Frame());
    ExpectSameAsDirect("first frame");
    EXPECT_GT(TQTileCacheGetBytesUsed(cache), 0u);

    ASSERT_TRUE(Frame());
    ExpectSameAsDirect("unchanged");

    // Moving a sprite leaves its content alone.
    uint32_t t_bytes = TQTileCacheGetBytesUsed(cache);
    layers[0].rect.x += 17, layers[0].rect.y -= 9;
    ASSERT_TRUE(Frame());
    ExpectSameAsDirect("sprite moved");
    EXPECT_EQ(TQTileCacheGetBytesUsed(cache), t_bytes);

    // A static control changes colour: its run's tiles are dropped.
    layers[1].colour = 0xff10f0f0;
    TQTileCacheUpdateScenery(cache, layers[1].id, layers[1].rect);
    ASSERT_TRUE(Frame());
    ExpectSameAsDirect("scenery changed");

    // A static control moves: both places redraw.
    TQGIntegerRectangle t_old = layers[3].rect;
    layers[3].rect.x += 40;
    TQTileCacheReshapeScenery(cache, layers[3].id, t_old, layers[3].rect);
    ASSERT_TRUE(Frame());
    ExpectSameAsDirect("scenery moved");

    // A sprite's content changes.
    layers[2].colour = 0x30003030;
    TQTileCacheUpdateSprite(cache, layers[2].id, TQGIntegerRectangle{0, 0, layers[2].rect.width, layers[2].rect.height});
    layers[2].ink = 39;  // blendMultiply
    layers[2].opacity = 128;
    ASSERT_TRUE(Frame());
    ExpectSameAsDirect("sprite content, ink and opacity");

    // Scrolling the content reuses the tiles that stay in view.
    layers[2].scroll = 20;
    TQTileCacheScrollSprite(cache, layers[2].id, 0, -20);
    ASSERT_TRUE(Frame());
    ExpectSameAsDirect("scrolled");

    Hide(0);
    Hide(1);
    ASSERT_TRUE(Frame());
    ExpectSameAsDirect("hidden");
    layers[0].visible = layers[1].visible = true;
    ASSERT_TRUE(Frame());
    ExpectSameAsDirect("shown again");

    // An ink past the table composites as source over.
    layers[0].ink = 200;
    TQTileCacheRemoveSprite(cache, layers[0].id);
    layers[0].id = 0;
    ASSERT_TRUE(Frame());
    ExpectSameAsDirect("ink beyond the table");

    // Compacting drops what this frame did not use; the next frame still
    // matches.
    TQTileCacheCompact(cache);
    ASSERT_TRUE(Frame());
    ExpectSameAsDirect("compacted");
}

TEST_F(TileCacheOracle, ATinyBudgetFallsBackToDirectDrawing)
{
    Start(16, 6 * 16 * 16 * 4, 230, 190);
    Card();
    bool t_any_direct = false;
    for (int i = 0; i < 4; i++)
    {
        layers[0].rect.x += 5;
        t_any_direct = !Frame() || t_any_direct;
        ExpectSameAsDirect("tiny budget");
        EXPECT_LE(TQTileCacheGetBytesUsed(cache), 6u * 16 * 16 * 4);
    }
    EXPECT_TRUE(t_any_direct);
}

TEST_F(TileCacheOracle, EvictionsKeepTheWindowRight)
{
    // Room for a frame, not for two: each frame evicts the last one's tiles.
    Start(16, 300 * 16 * 16 * 4, 230, 190);
    Card();
    for (int i = 0; i < 6; i++)
    {
        for (TestLayer &l : layers)
            if (!l.opaque)
            {
                l.colour ^= 0x00101010;
                if (l.sprite)
                    TQTileCacheUpdateSprite(cache, l.id, TQGIntegerRectangle{0, 0, l.rect.width, l.rect.height});
                else
                    TQTileCacheUpdateScenery(cache, l.id, l.rect);
            }
        (void)Frame();
        ExpectSameAsDirect("evicting");
    }
}

TEST_F(TileCacheOracle, AViewportOver256TilesIsDrawnDirectly)
{
    Start(16, 32u << 20, 16 * 257, 40);
    layers.push_back(TestLayer{true, {30, 5, 60, 30}, 0x80402010, 7, 255, false});
    layers.push_back(TestLayer{false, {0, 0, 16 * 257, 40}, 0xffe0e0e0, 3, 255, true});
    EXPECT_FALSE(TQTileCacheIsValid(cache));
    EXPECT_FALSE(Frame());
    ExpectSameAsDirect("wide");
    // Back within 256 tiles the cache works again.
    window = std::make_unique<PixelSurface>(16 * 256, 40);
    layers[1].rect.width = 16 * 256;
    TQTileCacheSetViewport(cache, TQGIntegerRectangle{0, 0, 16 * 256, 40});
    EXPECT_TRUE(Frame());
    ExpectSameAsDirect("256 tiles");
}

TEST(TileCache, ViewportsKeepTheCellsWhollyInside)
{
    TQTileCache *t_cache = nullptr;
    ASSERT_TRUE(TQTileCacheCreate(32, 32u << 20, t_cache));
    ASSERT_TRUE(TQTileCacheSetCompositorType(t_cache, kTQTileCacheCompositorSoftware));
    TQTileCacheSetViewport(t_cache, TQGIntegerRectangle{0, 0, 100, 100});
    TestLayer t_back{false, {0, 0, 200, 200}, 0xffe0e0e0, 3, 255, true};
    auto t_frame = [&]() {
        TQTileCacheBeginFrame(t_cache);
        TQTileCacheLayer t_layer = {t_back.id, t_back.rect, true, t_back.rect, 255, 3, DrawLayer, &t_back};
        TQTileCacheRenderScenery(t_cache, t_layer);
        t_back.id = t_layer.id;
        TQTileCacheEndFrame(t_cache);
    };
    t_frame();
    uint32_t t_16 = TQTileCacheGetBytesUsed(t_cache);
    TQTileCacheSetViewport(t_cache, TQGIntegerRectangle{0, 0, 100, 100});  // the same: nothing happens
    TQTileCacheSetViewport(t_cache, TQGIntegerRectangle{0, 0, 200, 200});
    TQTileCacheBeginFrame(t_cache);  // the dropped tiles go now
    EXPECT_LT(TQTileCacheGetBytesUsed(t_cache), t_16);
    TQTileCacheEndFrame(t_cache);
    EXPECT_TRUE(TQTileCacheIsValid(t_cache));
    // The next frame covers the new viewport, and so does its picture.
    t_frame();
    TQGImageRef t_image = nullptr;
    ASSERT_TRUE(TQTileCacheSnapshot(t_cache, TQGIntegerRectangle{150, 150, 10, 10}, 10, 10, t_image));
    uint32_t t_pixel = 0;
    EXPECT_TRUE(TQGImageGetPixel(t_image, 5, 5, t_pixel));
    EXPECT_EQ(t_pixel, 0xffe0e0e0u);
    TQGImageRelease(t_image);
    TQTileCacheDestroy(t_cache);
}

}  // namespace

namespace
{

// A snapshot is the frame's pixels, composed from the cached tiles without
// drawing any layer again; what the frame does not cover is transparent.
TEST_F(TileCacheOracle, ASnapshotIsTheFramesPixelsFromTheCachedTiles)
{
    Start(32, 32u << 20, 230, 190);
    Card();
    ASSERT_TRUE(Frame());
    uint32_t t_bytes = TQTileCacheGetBytesUsed(cache);
    const TQGIntegerRectangle t_cases[] = {{0, 0, 230, 190}, {37, 21, 101, 77}, {200, 170, 60, 40}};
    for (const TQGIntegerRectangle &t_rect : t_cases)
    {
        SCOPED_TRACE(t_rect.x);
        TQGImageRef t_image = nullptr;
        ASSERT_TRUE(TQTileCacheSnapshot(cache, t_rect, uint32_t(t_rect.width), uint32_t(t_rect.height), t_image));
        TQGRaster t_raster;
        ASSERT_TRUE(TQGImageGetRaster(t_image, t_raster));
        size_t t_differences = 0;
        for (int32_t y = 0; y < t_rect.height; y++)
            for (int32_t x = 0; x < t_rect.width; x++)
            {
                uint32_t t_got = reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(t_raster.pixels) +
                                                                    size_t(y) * t_raster.stride)[x];
                int32_t t_wx = t_rect.x + x, t_wy = t_rect.y + y;
                uint32_t t_want = t_wx < window->width && t_wy < window->height
                                      ? window->pixels[size_t(t_wy) * window->width + size_t(t_wx)]
                                      : 0;
                t_differences += t_got != t_want;
            }
        EXPECT_EQ(t_differences, 0u);
        TQGImageRelease(t_image);
    }
    // Nothing was rendered for it.
    EXPECT_EQ(TQTileCacheGetBytesUsed(cache), t_bytes);

    // Refused: another size, an empty rectangle, inside a frame, an invalid
    // cache.
    TQGImageRef t_image = nullptr;
    EXPECT_FALSE(TQTileCacheSnapshot(cache, TQGIntegerRectangle{0, 0, 20, 20}, 40, 40, t_image));
    EXPECT_FALSE(TQTileCacheSnapshot(cache, TQGIntegerRectangle{0, 0, 0, 20}, 0, 20, t_image));
    TQTileCacheBeginFrame(cache);
    EXPECT_FALSE(TQTileCacheSnapshot(cache, TQGIntegerRectangle{0, 0, 20, 20}, 20, 20, t_image));
    TQTileCacheEndFrame(cache);
    TQTileCacheDeactivate(cache);
    EXPECT_FALSE(TQTileCacheSnapshot(cache, TQGIntegerRectangle{0, 0, 20, 20}, 20, 20, t_image));
    EXPECT_EQ(t_image, nullptr);
}

// A tile that differs from its first pixel only at its very last one is
// neither of one colour nor, when that pixel is clear, opaque: what lies
// behind shows through there.
struct OddLastPixel
{
    uint32_t colour;
    uint32_t odd;  // 0: left clear
};

bool DrawOddLastPixel(void *context, TQGContext *target, const TQGIntegerRectangle &)
{
    const OddLastPixel &t_layer = *static_cast<const OddLastPixel *>(context);
    Fill(target, 0, 0, 32, 31, t_layer.colour);
    Fill(target, 0, 31, 31, 1, t_layer.colour);
    if (t_layer.odd != 0)
        Fill(target, 31, 31, 1, 1, t_layer.odd);
    return true;
}

TEST_F(TileCacheOracle, OnlyTheLastPixelOfATileDiffers)
{
    const uint32_t t_behind = 0xff0000a0;
    const OddLastPixel t_cases[] = {{0xffc03000, 0}, {0xffc03000, 0xff00c000}};
    for (const OddLastPixel &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.odd);
        Start(32, 32u << 20, 32, 32);
        layers.clear();
        layers.push_back(TestLayer{true, {0, 0, 32, 32}, t_behind, 3, 255, true});
        OddLastPixel t_front = t_case;
        TQTileCacheLayer t_scenery = {0, {0, 0, 32, 32}, false, {0, 0, 32, 32}, 255, 3, DrawOddLastPixel, &t_front};
        TQTileCacheBeginFrame(cache);
        TQTileCacheRenderScenery(cache, t_scenery);
        TQTileCacheLayer t_sprite = {0, layers[0].rect, true, layers[0].rect, 255, 3, DrawLayer, &layers[0]};
        TQTileCacheRenderSprite(cache, t_sprite);
        TQTileCacheEndFrame(cache);
        ASSERT_TRUE(TQTileCacheComposite(cache, window.get(), TQGIntegerRectangle{0, 0, 32, 32}));
        EXPECT_EQ(window->pixels[0], t_case.colour);
        EXPECT_EQ(window->pixels[32 * 32 - 1], t_case.odd != 0 ? t_case.odd : t_behind);
        TQTileCacheDestroy(cache);
        cache = nullptr;
    }
}

}  // namespace
