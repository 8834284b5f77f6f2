#include "engine/render/graphics-context.h"

#include "engine/render/bitmap-effects.h"
#include "engine/render/fixed-path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

constexpr uint32_t kWhite = 0xffffffff;
constexpr uint32_t kBlack = 0xff000000;

// A white opaque canvas drawn in black, plain (not smooth) unless asked.
struct Canvas
{
    explicit Canvas(int32_t size = 32) : size(size), pixels(size_t(size) * size, kWhite) {}

    std::unique_ptr<TQGraphicsContext> context()
    {
        auto t_context = std::make_unique<TQGraphicsContext>(size, size, size * 4, pixels.data(), false);
        t_context->setQuality(0);
        t_context->setInk(3);
        t_context->setOpacity(255);
        t_context->setForeground(TQColor{0, 0, 0});
        return t_context;
    }

    uint32_t at(int32_t x, int32_t y) const { return pixels[size_t(y) * size + x]; }

    // The pixels that are no longer white.
    std::vector<std::pair<int32_t, int32_t>> marked() const
    {
        std::vector<std::pair<int32_t, int32_t>> t_marked;
        for (int32_t y = 0; y < size; y++)
            for (int32_t x = 0; x < size; x++)
                if (at(x, y) != kWhite)
                    t_marked.emplace_back(x, y);
        return t_marked;
    }

    int32_t size;
    std::vector<uint32_t> pixels;
};

std::vector<std::pair<int32_t, int32_t>> RectPixels(int32_t x, int32_t y, int32_t w, int32_t h, bool edge_only)
{
    std::vector<std::pair<int32_t, int32_t>> t_pixels;
    for (int32_t j = y; j < y + h; j++)
        for (int32_t i = x; i < x + w; i++)
            if (!edge_only || i == x || j == y || i == x + w - 1 || j == y + h - 1)
                t_pixels.emplace_back(i, j);
    return t_pixels;
}

TEST(GraphicsContext, HairlineRectBlackensItsEdgePixels)
{
    Canvas t_canvas;
    {
        auto t_context = t_canvas.context();
        t_context->setLineAttributes(0, kTQLineStyleSolid, kTQCapButt, kTQJoinMiter);
        t_context->drawRect(TQRectangle{10, 10, 5, 5}, false);
    }
    auto t_marked = t_canvas.marked();
    EXPECT_EQ(t_marked.size(), 16u);
    EXPECT_EQ(t_marked, RectPixels(10, 10, 5, 5, true));
    for (auto [x, y] : t_marked)
        EXPECT_EQ(t_canvas.at(x, y), kBlack) << x << "," << y;
}

struct ShapeCase
{
    const char *name;
    void (*draw)(TQGraphicsContext &context);
    std::vector<std::pair<int32_t, int32_t>> expected;
};

TEST(GraphicsContext, InsetsAndShapes)
{
    const ShapeCase t_cases[] = {
        {"fill, not inside, fills the rectangle",
         [](TQGraphicsContext &c) { c.fillRect(TQRectangle{10, 10, 5, 5}, false); }, RectPixels(10, 10, 5, 5, false)},
        {"width 3 inside keeps the stroke within",
         [](TQGraphicsContext &c) {
             c.setLineAttributes(3, kTQLineStyleSolid, kTQCapButt, kTQJoinMiter);
             c.setMiterLimit(10.0);
             c.drawRect(TQRectangle{10, 10, 5, 5}, true);
         },
         RectPixels(10, 10, 5, 5, false)},
        {"width 2 inside fill shrinks by a stroke",
         [](TQGraphicsContext &c) {
             c.setLineAttributes(2, kTQLineStyleSolid, kTQCapButt, kTQJoinMiter);
             c.fillRect(TQRectangle{10, 10, 6, 6}, true);
         },
         RectPixels(11, 11, 4, 4, false)},
        {"fillRects fills each", [](TQGraphicsContext &c) {
             const TQRectangle t_rects[] = {{0, 0, 2, 1}, {5, 5, 1, 1}};
             c.fillRects(t_rects, 2);
         },
         {{0, 0}, {1, 0}, {5, 5}}},
        {"an arc of angle 0 draws nothing",
         [](TQGraphicsContext &c) { c.drawArc(TQRectangle{4, 4, 20, 20}, 0, 0, false); }, {}},
        {"a zero-width arc draws nothing",
         [](TQGraphicsContext &c) { c.fillArc(TQRectangle{4, 4, 0, 20}, 0, 360, false); }, {}},
        {"a horizontal line on the pixel row", [](TQGraphicsContext &c) { c.drawLine(2, 3, 6, 3); },
         {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
    };
    for (const ShapeCase &t_case : t_cases)
    {
        Canvas t_canvas;
        {
            auto t_context = t_canvas.context();
            t_case.draw(*t_context);
        }
        EXPECT_EQ(t_canvas.marked(), t_case.expected) << t_case.name;
    }
}

TEST(GraphicsContext, FilledArcsAndRoundRects)
{
    Canvas t_canvas;
    {
        auto t_context = t_canvas.context();
        // A quarter pie from 0 to 90: the top-right quarter of the circle.
        t_context->fillArc(TQRectangle{0, 0, 32, 32}, 0, 90, false);
    }
    EXPECT_EQ(t_canvas.at(24, 8), kBlack);
    EXPECT_EQ(t_canvas.at(8, 8), kWhite);
    EXPECT_EQ(t_canvas.at(24, 24), kWhite);
    EXPECT_EQ(t_canvas.at(31, 0), kWhite);

    Canvas t_round;
    {
        auto t_context = t_round.context();
        // A diameter beyond the rectangle: radii clamp to half of each side.
        t_context->fillRoundRect(TQRectangle{0, 0, 32, 16}, 100, false);
    }
    EXPECT_EQ(t_round.at(16, 8), kBlack);
    EXPECT_EQ(t_round.at(0, 0), kWhite);
    EXPECT_EQ(t_round.at(31, 15), kWhite);
    EXPECT_EQ(t_round.at(16, 20), kWhite);
}

// The opacity applies to the layer the drawing is composited through.
TEST(GraphicsContext, OpacityZeroChangesNothing)
{
    Canvas t_canvas;
    {
        auto t_context = t_canvas.context();
        t_context->setOpacity(0);
        t_context->beginLayer(false);
        t_context->fillRect(TQRectangle{0, 0, 32, 32}, false);
        t_context->endLayer();
    }
    EXPECT_TRUE(t_canvas.marked().empty());
}

TEST(GraphicsContext, InksBeyondTheTableAreKept)
{
    Canvas t_canvas;
    auto t_context = t_canvas.context();
    t_context->setInk(60);
    EXPECT_EQ(t_context->getInk(), 60);
    t_context->fillRect(TQRectangle{0, 0, 1, 1}, false);
    t_context.reset();
    EXPECT_EQ(t_canvas.at(0, 0), kBlack);
}

TEST(GraphicsContext, ClipsAreWidenedAndClamped)
{
    TQGContext *t_gcontext = nullptr;
    ASSERT_TRUE(TQGContextCreate(8, 8, true, t_gcontext));
    TQGContextScaleCTM(t_gcontext, 1.5f, 1.5f);
    {
        TQGraphicsContext t_context(t_gcontext);
        t_context.setClip(TQRectangle{1, 1, 1, 1});
        TQGRectangle t_clip = TQGContextGetClipBounds(t_gcontext);
        EXPECT_NEAR(t_clip.x, 2.0f / 3.0f, 1e-4);
        EXPECT_NEAR(t_clip.width, 4.0f / 3.0f, 1e-4);
    }
    TQGContextRelease(t_gcontext);

    Canvas t_canvas;
    auto t_context = t_canvas.context();
    t_context->clipToRect(TQRectangle{4, 5, 6, 7});
    TQRectangle t_bounds = t_context->getClip();
    EXPECT_EQ(t_bounds.x, 4);
    EXPECT_EQ(t_bounds.height, 7);
    // Far out of engine range: the clip reads back clamped.
    t_context->clearOrigin();
    TQGContextTranslateCTM(t_context->getGContext(), -50000.0f, -50000.0f);
    t_bounds = t_context->getClip();
    EXPECT_EQ(t_bounds.x, 32767);
    EXPECT_EQ(t_bounds.y, 32767);
}

TEST(GraphicsContext, FixedPathsConvertToHalfPixels)
{
    // A cubic keeps its stored order: control, control, end.
    const uint8_t t_commands[] = {kTQFixedPathMoveTo, kTQFixedPathCubicTo, kTQFixedPathEnd};
    const int32_t t_points[] = {0, 0, 256, 0, 512, 384, 1000, -3};
    TQFixedPath *t_path = TQFixedPathCreateWithData(t_commands, 3, t_points, 4);
    ASSERT_NE(t_path, nullptr);
    TQGPathRef t_converted = nullptr;
    ASSERT_TRUE(TQGraphicsContextConvertPath(t_path, t_converted));
    struct Seen
    {
        std::vector<TQGPoint> points;
    } t_seen;
    ASSERT_TRUE(TQGPathIterate(
        t_converted,
        [](void *context, TQGPathCommand, const TQGPoint *points, uint32_t count) {
            for (uint32_t i = 0; i < count; i++)
                static_cast<Seen *>(context)->points.push_back(points[i]);
            return true;
        },
        &t_seen));
    ASSERT_EQ(t_seen.points.size(), 4u);
    EXPECT_EQ(t_seen.points[1].x, 1.0f);
    EXPECT_EQ(t_seen.points[2].y, 1.5f);
    // 1000 / 256 rounded down to a half pixel; -3 to -0.5.
    EXPECT_EQ(t_seen.points[3].x, 3.5f);
    EXPECT_EQ(t_seen.points[3].y, -0.5f);
    TQGPathRelease(t_converted);
    TQFixedPathRelease(t_path);
}

TEST(GraphicsContext, NinePartCornersKeepTheirSize)
{
    // 30 x 30: red corners, green edges, blue centre, centre rectangle (10, 10, 10, 10).
    std::vector<uint32_t> t_source(30 * 30);
    for (int y = 0; y < 30; y++)
        for (int x = 0; x < 30; x++)
        {
            bool t_mid_x = x >= 10 && x < 20, t_mid_y = y >= 10 && y < 20;
            t_source[y * 30 + x] = t_mid_x && t_mid_y ? 0xff0000ff : (t_mid_x || t_mid_y ? 0xff00ff00 : 0xffff0000);
        }
    TQGImageRef t_image = nullptr;
    ASSERT_TRUE(TQGImageCreateWithRasterCopy(TQGRaster{1, 30, 30, 120, t_source.data()}, t_image));
    TQImageDescriptor t_descriptor{};
    t_descriptor.flags = kTQImageDescriptorHasTransform | kTQImageDescriptorHasCentre;
    t_descriptor.transform = TQGAffineTransformMakeScale(2, 2);
    t_descriptor.centre = TQGRectangle{10, 10, 10, 10};
    t_descriptor.image = t_image;
    Canvas t_canvas(64);
    {
        auto t_context = t_canvas.context();
        t_context->drawImage(t_descriptor, 0, 0, 60, 60, 0, 0);
    }
    TQGImageRelease(t_image);
    EXPECT_EQ(t_canvas.at(5, 5), 0xffff0000u);
    EXPECT_EQ(t_canvas.at(9, 9), 0xffff0000u);
    EXPECT_EQ(t_canvas.at(12, 5), 0xff00ff00u);
    EXPECT_EQ(t_canvas.at(5, 45), 0xff00ff00u);
    EXPECT_EQ(t_canvas.at(30, 30), 0xff0000ffu);
    EXPECT_EQ(t_canvas.at(55, 55), 0xffff0000u);
    EXPECT_EQ(t_canvas.at(50, 55), 0xffff0000u);
    EXPECT_EQ(t_canvas.at(61, 61), kWhite);
}

TEST(GraphicsContext, EffectsLayerDrawsTheShadow)
{
    TQBitmapEffects t_effects{};
    t_effects.kinds = 1;
    t_effects.effects[0] = TQBitmapEffects::makeDefault(0);
    t_effects.effects[0].color = 0xff000000;
    t_effects.effects[0].size = 0;
    t_effects.effects[0].distance = 8;
    t_effects.effects[0].angle = 0;
    Canvas t_canvas;
    {
        auto t_context = t_canvas.context();
        t_context->setForeground(TQColor{0xffff, 0, 0});
        ASSERT_TRUE(t_context->beginLayerWithEffects(t_effects, TQRectangle{4, 4, 8, 8}));
        t_context->fillRect(TQRectangle{4, 4, 8, 8}, false);
        t_context->endLayer();
    }
    EXPECT_EQ(t_canvas.at(6, 6), 0xffff0000u);
    // The shadow shows right of the shape.
    EXPECT_EQ(t_canvas.at(16, 6), kBlack);
    EXPECT_EQ(t_canvas.at(24, 6), kWhite);
}

} // namespace
