/*
 * Draws through TQGraphicsContext into plain memory and checks the pixels that result, or reads
 * back the state the context keeps. The pixel tests share one path: a Canvas owns a white buffer
 * and hands out a context that writes into it, the context is destroyed, and only then are pixels
 * compared. Other tests wrap an engine context they created themselves and release it after the
 * wrapper is gone. The text drawer is process-wide, so the text test installs its own and removes
 * it again.
 */
#include "engine/render/graphics-context.h"

#include "engine/render/bitmap-effects.h"
#include "engine/render/fixed-path.h"
#include "engine/render/pattern.h"
#include "foundation/string.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

// Pixels are 32-bit words with alpha in the top byte, then red, green and blue: the blue text
// background further down reads back as 0xff0000ff.
constexpr uint32_t kWhite = 0xffffffff;
constexpr uint32_t kBlack = 0xff000000;

// A white opaque canvas drawn in black, plain (not smooth) unless asked.
struct Canvas
{
    // One factor is widened to size_t first, so the product is not computed in 32 bits. The
    // default canvas holds 32 * 32 = 1024 pixels.
    explicit Canvas(int32_t size = 32) : size(size), pixels(size_t(size) * size, kWhite) {}

    std::unique_ptr<TQGraphicsContext> context()
    {
        // Rows are size * 4 bytes apart and the context draws straight into the vector's storage,
        // so the Canvas must outlive the context and the vector must not be resized in between.
        auto t_context = std::make_unique<TQGraphicsContext>(size, size, size * 4, pixels.data(), false);
        // These settings together make a fully covered pixel come out as exactly kBlack, which is
        // what lets tests compare whole words instead of ranges.
        t_context->setQuality(0);
        t_context->setInk(3);
        t_context->setOpacity(255);
        t_context->setForeground(TQColor{0, 0, 0});
        return t_context;
    }

    // Both coordinates must lie in 0 to size - 1; nothing here checks them.
    uint32_t at(int32_t x, int32_t y) const { return pixels[size_t(y) * size + x]; }

    // The pixels that are no longer white.
    std::vector<std::pair<int32_t, int32_t>> marked() const
    {
        // Pixels are collected row by row, left to right. RectPixels uses the same order, so the
        // two lists compare with == without sorting. A pixel painted white counts as untouched.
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

// The ranges are half-open: x 10 with width 5 gives columns 10 to 14. With edge_only a pixel is
// kept if it lies in the first or last row or column, so a 5 x 5 rectangle gives 25 - 9 = 16
// pixels.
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
        // Width 0 still draws a line one pixel thick. The far edges land on column and row 14, not
        // 15, so the outline covers the same 5 x 5 block a fill would.
        t_context->setLineAttributes(0, kTQLineStyleSolid, kTQCapButt, kTQJoinMiter);
        t_context->drawRect(TQRectangle{10, 10, 5, 5}, false);
    }
    auto t_marked = t_canvas.marked();
    EXPECT_EQ(t_marked.size(), 16u);
    EXPECT_EQ(t_marked, RectPixels(10, 10, 5, 5, true));
    for (auto [x, y] : t_marked)
        EXPECT_EQ(t_canvas.at(x, y), kBlack) << x << "," << y;
}

// The draw member is a plain function pointer, so the lambdas in the table must not capture
// anything.
struct ShapeCase
{
    const char *name;
    void (*draw)(TQGraphicsContext &context);
    std::vector<std::pair<int32_t, int32_t>> expected;
};

TEST(GraphicsContext, InsetsAndShapes)
{
    // Expected pixels are listed in the row-by-row order of Canvas::marked. The horizontal line
    // runs from x 2 to x 6 and marks 2 to 5: the end point's own pixel is not drawn.
    const ShapeCase t_cases[] = {
        {"fill, not inside, fills the rectangle",
         [](TQGraphicsContext &c) { c.fillRect(TQRectangle{10, 10, 5, 5}, false); }, RectPixels(10, 10, 5, 5, false)},
        {"width 3 inside keeps the stroke within",
         [](TQGraphicsContext &c) {
             // A stroke of width 3 kept inside runs along a path 1.5 in from each side, from 11.5
             // to 13.5, and so covers 10 to 15. On a 5 x 5 rectangle the opposite strokes overlap
             // and no hole remains, which is why all 25 pixels are expected.
             c.setLineAttributes(3, kTQLineStyleSolid, kTQCapButt, kTQJoinMiter);
             c.setMiterLimit(10.0);
             c.drawRect(TQRectangle{10, 10, 5, 5}, true);
         },
         RectPixels(10, 10, 5, 5, false)},
        {"width 2 inside fill shrinks by a stroke",
         [](TQGraphicsContext &c) {
             // The fill gives up half the stroke width on each side: 6 - 2 = 4 pixels wide,
             // starting at 10 + 1 = 11.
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
        // Each case gets a new white canvas, so marks from one case cannot show up in the next.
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
    // The circle has its centre at (16, 16) and radius 16, with y growing downwards. (24, 8) is up
    // and to the right, inside the pie; (8, 8) and (24, 24) lie in other quarters; (31, 0) is in
    // the right quarter but about 22 from the centre, so outside the circle.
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
    // The radii become 16 and 8, which turns the shape into a full ellipse. Its centre is filled
    // and the rectangle's corners stay white. (16, 20) lies below the 16 rows of the rectangle.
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
        // The opacity is set before the layer begins. The black fill covers the whole canvas, so
        // if the layer were composited with any visible strength, marked() would not be empty.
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
    // Ink 60 has to read back unchanged, and drawing with it still has to work: the fill comes out
    // in the plain foreground colour.
    t_context->setInk(60);
    EXPECT_EQ(t_context->getInk(), 60);
    t_context->fillRect(TQRectangle{0, 0, 1, 1}, false);
    // The context is destroyed here by hand, since it shares a scope with the pixel check below.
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
        // Scaled by 1.5, the rectangle spans 1.5 to 3 in device pixels and is widened outwards to
        // 1 to 3. Read back in user space that is 1 / 1.5 = 2/3 to 2, so the width is 4/3 instead
        // of 1.
        t_context.setClip(TQRectangle{1, 1, 1, 1});
        TQGRectangle t_clip = TQGContextGetClipBounds(t_gcontext);
        EXPECT_NEAR(t_clip.x, 2.0f / 3.0f, 1e-4);
        EXPECT_NEAR(t_clip.width, 4.0f / 3.0f, 1e-4);
    }
    // The wrapper did not take over the test's reference, so it is given back here, once the
    // wrapper's scope has ended.
    TQGContextRelease(t_gcontext);

    Canvas t_canvas;
    auto t_context = t_canvas.context();
    t_context->clipToRect(TQRectangle{4, 5, 6, 7});
    TQRectangle t_bounds = t_context->getClip();
    EXPECT_EQ(t_bounds.x, 4);
    EXPECT_EQ(t_bounds.height, 7);
    // Far out of engine range: the clip reads back clamped.
    t_context->clearOrigin();
    // Moving user space by -50000 puts the clip's corner near (50000, 50000) in user coordinates,
    // beyond what a signed 16-bit field can hold. It must stop at 32767 and not wrap to a negative
    // number.
    TQGContextTranslateCTM(t_context->getGContext(), -50000.0f, -50000.0f);
    t_bounds = t_context->getClip();
    EXPECT_EQ(t_bounds.x, 32767);
    EXPECT_EQ(t_bounds.y, 32767);
}

TEST(GraphicsContext, FixedPathsConvertToHalfPixels)
{
    // A cubic keeps its stored order: control, control, end.
    const uint8_t t_commands[] = {kTQFixedPathMoveTo, kTQFixedPathCubicTo, kTQFixedPathEnd};
    // Coordinates are x, y pairs in 1/256 of a pixel. The move takes one pair, the cubic three and
    // the end none, which accounts for the count of 4 passed below.
    const int32_t t_points[] = {0, 0, 256, 0, 512, 384, 1000, -3};
    TQFixedPath *t_path = TQFixedPathCreateWithData(t_commands, 3, t_points, 4);
    ASSERT_NE(t_path, nullptr);
    TQGPathRef t_converted = nullptr;
    ASSERT_TRUE(TQGraphicsContextConvertPath(t_path, t_converted));
    struct Seen
    {
        std::vector<TQGPoint> points;
    } t_seen;
    // The callback is a plain function pointer and cannot capture, so the point list travels
    // through the void pointer. Points are gathered across all commands: 1 from the move and 3
    // from the cubic.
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
    // 384 / 256 = 1.5 is already a half pixel, so it passes through unrounded.
    EXPECT_EQ(t_seen.points[2].y, 1.5f);
    // 1000 / 256 rounded down to a half pixel; -3 to -0.5.
    EXPECT_EQ(t_seen.points[3].x, 3.5f);
    // The negative value shows that rounding goes down and not towards zero: -3 / 256 is about
    // -0.012, which truncation would turn into 0.
    EXPECT_EQ(t_seen.points[3].y, -0.5f);
    TQGPathRelease(t_converted);
    TQFixedPathRelease(t_path);
}

TEST(GraphicsContext, NinePartCornersKeepTheirSize)
{
    // 30 x 30: red corners, green edges, blue centre, centre rectangle (10, 10, 10, 10).
    std::vector<uint32_t> t_source(30 * 30);
    // Rows and columns 10 to 19 form the middle bands. Both bands together give blue, just one
    // gives green and neither gives red, so the colour of a drawn pixel tells which of the nine
    // parts it came from.
    for (int y = 0; y < 30; y++)
        for (int x = 0; x < 30; x++)
        {
            bool t_mid_x = x >= 10 && x < 20, t_mid_y = y >= 10 && y < 20;
            t_source[y * 30 + x] = t_mid_x && t_mid_y ? 0xff0000ff : (t_mid_x || t_mid_y ? 0xff00ff00 : 0xffff0000);
        }
    TQGImageRef t_image = nullptr;
    // Rows are 30 * 4 = 120 bytes apart.
    ASSERT_TRUE(TQGImageCreateWithRasterCopy(TQGRaster{1, 30, 30, 120, t_source.data()}, t_image));
    TQImageDescriptor t_descriptor{};
    t_descriptor.flags = kTQImageDescriptorHasTransform | kTQImageDescriptorHasCentre;
    // The 30 x 30 image is drawn at 60 x 60. With a centre rectangle the extra 30 pixels go to the
    // middle bands, 10 to 40 each, while the corners stay 10 x 10.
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
    // (9, 9) is the last pixel of the top-left corner. (12, 5) separates the two behaviours: plain
    // scaling would stretch the red corner to 20 pixels and leave it red, while here it already
    // belongs to the green edge.
    EXPECT_EQ(t_canvas.at(9, 9), 0xffff0000u);
    EXPECT_EQ(t_canvas.at(12, 5), 0xff00ff00u);
    EXPECT_EQ(t_canvas.at(5, 45), 0xff00ff00u);
    EXPECT_EQ(t_canvas.at(30, 30), 0xff0000ffu);
    EXPECT_EQ(t_canvas.at(55, 55), 0xffff0000u);
    // The right-hand corners begin at 60 - 10 = 50, so this is the first red column after the
    // green edge.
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
    // A distance of 8 at angle 0 moves the shadow straight to the right. The shape covers columns
    // 4 to 11 and its shadow 12 to 19, so the two lie side by side.
    t_effects.effects[0].distance = 8;
    t_effects.effects[0].angle = 0;
    Canvas t_canvas;
    {
        auto t_context = t_canvas.context();
        t_context->setForeground(TQColor{0xffff, 0, 0});
        // The rectangle passed here bounds the shape alone; the shadow still has to appear outside
        // it.
        ASSERT_TRUE(t_context->beginLayerWithEffects(t_effects, TQRectangle{4, 4, 8, 8}));
        t_context->fillRect(TQRectangle{4, 4, 8, 8}, false);
        // The fill is collected in the layer, and the shadow reaches the canvas together with it
        // when the layer ends.
        t_context->endLayer();
    }
    // Column 6 lies in the shape, 16 in the shadow and 24 beyond both.
    EXPECT_EQ(t_canvas.at(6, 6), 0xffff0000u);
    // The shadow shows right of the shape.
    EXPECT_EQ(t_canvas.at(16, 6), kBlack);
    EXPECT_EQ(t_canvas.at(24, 6), kWhite);
}

} // namespace

namespace
{

// Pixels the library cannot address make no context: every operation then
// does nothing.
TEST(GraphicsContext, WithoutPixelsNothingIsDrawn)
{
    uint32_t t_pixel = kWhite;
    // Four pixels need 16 bytes a row, so a stride of 2 cannot describe them and no engine context
    // is made. The setters, drawing calls and queries below must all cope with the null context.
    TQGraphicsContext t_context(4, 4, 2, &t_pixel, false);
    EXPECT_EQ(t_context.getGContext(), nullptr);
    t_context.setForeground(TQColor{0, 0, 0});
    t_context.fillRect(TQRectangle{0, 0, 4, 4}, false);
    t_context.drawRect(TQRectangle{0, 0, 4, 4}, false);
    t_context.setClip(TQRectangle{0, 0, 1, 1});
    // Even after setClip the clip reads back empty, because there is no context to hold it.
    EXPECT_EQ(t_context.getClip().width, 0);
    TQGContext *t_locked = nullptr;
    EXPECT_FALSE(t_context.lockGContext(t_locked));
    EXPECT_EQ(t_pixel, kWhite);
}

} // namespace

namespace
{

TEST(GraphicsContext, DashesDotsAndImageOffsets)
{
    Canvas t_canvas;
    {
        auto t_context = t_canvas.context();
        // Dashes stored while solid take effect with the dashed style.
        const uint8_t t_dashes[] = {2, 2};
        // The pattern is 2 on, 2 off, starting at offset 0: columns 0 and 1 are drawn, 2 and 3
        // skipped, and 4 begins the next dash.
        t_context->setDashes(0, t_dashes, 2);
        t_context->setLineAttributes(1, kTQLineStyleDashed, kTQCapButt, kTQJoinMiter);
        t_context->drawLine(0, 0, 8, 0);
        // One point is a dot on the pixel's centre.
        const TQPoint t_dot = {20, 20};
        // The style goes back to solid so that the dash pattern plays no part in the dot.
        t_context->setLineAttributes(1, kTQLineStyleSolid, kTQCapButt, kTQJoinMiter);
        t_context->drawLines(&t_dot, 1, false);
    }
    EXPECT_EQ(t_canvas.at(0, 0), kBlack);
    EXPECT_EQ(t_canvas.at(1, 0), kBlack);
    EXPECT_EQ(t_canvas.at(2, 0), kWhite);
    EXPECT_EQ(t_canvas.at(3, 0), kWhite);
    EXPECT_EQ(t_canvas.at(4, 0), kBlack);
    EXPECT_NE(t_canvas.at(20, 20), kWhite);
    EXPECT_EQ(t_canvas.at(22, 20), kWhite);

    // Source (2, 2) of a 4 x 4 black image lands on (10, 10), bounded by the
    // 2 x 2 destination; without a source offset nothing is bounded.
    std::vector<uint32_t> t_source(16, kBlack);
    TQGImageRef t_image = nullptr;
    ASSERT_TRUE(TQGImageCreateWithRasterCopy(TQGRaster{0, 4, 4, 16, t_source.data()}, t_image));
    TQImageDescriptor t_descriptor{};
    t_descriptor.image = t_image;
    Canvas t_images;
    {
        auto t_context = t_images.context();
        // With a source offset the 1 x 1 size limits the drawing to the single pixel (10, 10). The
        // second call has offset (0, 0), and there the same size does not limit it: all 4 x 4
        // pixels land on 20 to 23 in both directions. That gives the total of 1 + 16.
        t_context->drawImage(t_descriptor, 2, 2, 1, 1, 10, 10);
        t_context->drawImage(t_descriptor, 0, 0, 1, 1, 20, 20);
    }
    TQGImageRelease(t_image);
    EXPECT_EQ(t_images.marked().size(), 1u + 16u);
    EXPECT_EQ(t_images.at(10, 10), kBlack);
    EXPECT_EQ(t_images.at(23, 23), kBlack);
}

TEST(GraphicsContext, GradientsAndTheSmoothLock)
{
    // Kinds 3 and 1 are both linear; an empty ramp keeps the paint.
    TQGradientRampEntry t_ramp[2] = {{0, 0xff000000}, {65535, 0xffffffff}};
    // The ramp runs from black at x 0 to white at x 32. The struct is not const because the loop
    // rewrites its kind and reuses the rest.
    TQGradientFill t_gradient = {3, 1, 2, {0, 0}, {32, 0}, {0, 32}, t_ramp};
    for (uint8_t t_kind : {uint8_t(3), uint8_t(1)})
    {
        Canvas t_canvas;
        {
            auto t_context = t_canvas.context();
            t_gradient.kind = t_kind;
            t_context->setGradient(&t_gradient);
            t_context->fillRect(TQRectangle{0, 0, 32, 4}, false);
        }
        // The low byte follows x: pixel 1 has its centre at 1.5, giving about 1.5 / 32 * 255 = 12,
        // and pixel 30 about 243. The bounds 0x20 and 0xe0 leave room for rounding.
        EXPECT_LT(t_canvas.at(1, 1) & 0xff, 0x20u) << int(t_kind);
        EXPECT_GT(t_canvas.at(30, 1) & 0xff, 0xe0u) << int(t_kind);
    }
    Canvas t_kept;
    {
        auto t_context = t_kept.context();
        // Only the entry count differs from the gradient above: 0 instead of 2. The black
        // foreground set by context() must therefore survive setGradient.
        TQGradientFill t_empty = {3, 1, 0, {0, 0}, {32, 0}, {0, 32}, t_ramp};
        t_context->setGradient(&t_empty);
        t_context->fillRect(TQRectangle{0, 0, 1, 1}, false);
    }
    EXPECT_EQ(t_kept.at(0, 0), kBlack);

    // A fractional device transform keeps smoothing on whatever is asked.
    Canvas t_smooth;
    TQGContext *t_gcontext = nullptr;
    ASSERT_TRUE(TQGContextCreateWithPixels(32, 32, 128, t_smooth.pixels.data(), false, t_gcontext));
    // Half a pixel to the right, the fill covers 4.5 to 8.5 in device space, so columns 4 and 8
    // are half covered. Without smoothing column 4 would be either white or black.
    TQGContextTranslateCTM(t_gcontext, 0.5f, 0.0f);
    {
        TQGraphicsContext t_context(t_gcontext);
        t_context.setQuality(0);
        t_context.setForeground(TQColor{0, 0, 0});
        t_context.fillRect(TQRectangle{4, 4, 4, 4}, false);
    }
    TQGContextRelease(t_gcontext);
    // Half-covered edge pixels are grey.
    uint32_t t_edge = t_smooth.at(4, 5);
    EXPECT_NE(t_edge, kWhite);
    EXPECT_NE(t_edge, kBlack);
}

// Text comes through the font code's drawer; opaque text first fills its box.
struct DrawnText
{
    float x = 0;
    int16_t y = 0;
    uint32_t length = 0;
};
// The drawer consists of plain function pointers, so what the last draw call received is kept in a
// file-level variable.
DrawnText s_drawn;

// Each glyph is 2.5 wide whatever the font, so a null font will do. The drawing entry records its
// arguments and paints nothing, which means that any changed pixel comes from the background box.
const TQGraphicsContextTextDrawer kTestDrawer = {
    [](TQFont *, TQStringRef, uint32_t, uint32_t length, const TQGAffineTransform &) { return 2.5f * length; },
    [](TQFont *) { return 6.7f; },
    [](TQFont *) { return 2.2f; },
    [](TQGContext *, float x, int16_t y, TQStringRef, uint32_t, uint32_t length, TQFont *, bool, bool) {
        s_drawn = DrawnText{x, y, length};
    },
};

TEST(GraphicsContext, OpaqueTextFillsItsBox)
{
    TQGraphicsContextSetTextDrawer(&kTestDrawer);
    Canvas t_canvas;
    {
        auto t_context = t_canvas.context();
        t_context->setBackground(TQColor{0, 0, 0xffff});
        // The x of 3.6 goes down to 3, the width is 4 * 2.5 = 10, and 6.7 and 2.2 count as 6 and
        // 2. The box thus starts at row 10 - 6 = 4 and is 8 rows high.
        t_context->drawText(3.6f, 10, TQSTR("abcd"), nullptr, true, false, false);
    }
    // Removed before the checks, so the drawer is gone however they turn out.
    TQGraphicsContextSetTextDrawer(nullptr);
    EXPECT_EQ(s_drawn.length, 4u);
    EXPECT_EQ(s_drawn.y, 10);
    // The box: x 3, from the baseline up 6, 10 wide, 6 + 2 high.
    EXPECT_EQ(t_canvas.marked(), RectPixels(3, 4, 10, 8, false));
    EXPECT_EQ(t_canvas.at(3, 4), 0xff0000ffu);
}

} // namespace

namespace
{

TEST(GraphicsContext, FillStylesKeepOnlyTiledPatterns)
{
    uint32_t t_pixel = 0xff00ff00;
    TQPattern *t_pattern = nullptr;
    ASSERT_TRUE(TQPatternCreateWithImage(TQGRaster{0, 1, 1, 4, &t_pixel}, 1.0f, 0, t_pattern));
    Canvas t_canvas;
    {
        auto t_context = t_canvas.context();
        int16_t t_style, t_x, t_y;
        TQPattern *t_kept = nullptr;
        t_context->setFillStyle(kTQFillTiled, t_pattern, 3, 4);
        t_context->getFillStyle(t_style, t_kept, t_x, t_y);
        EXPECT_EQ(t_kept, t_pattern);
        EXPECT_EQ(t_y, 4);
        // One reference is the test's own and one belongs to the context. getFillStyle lent the
        // pattern without adding a third, so t_kept must not be released.
        EXPECT_EQ(t_pattern->references, 2u);
        // This fill has to come before the switch to stippling, because the green pixel checked at
        // the end is painted from the tiled pattern.
        t_context->fillRect(TQRectangle{0, 0, 2, 2}, false);
        // Stippling keeps no pattern and leaves the origin.
        t_context->setFillStyle(kTQFillStippled, t_pattern, 7, 8);
        t_context->getFillStyle(t_style, t_kept, t_x, t_y);
        EXPECT_EQ(t_style, kTQFillStippled);
        EXPECT_EQ(t_kept, nullptr);
        // The origin is still 3 from the tiled style; the 7 passed along with stippling was
        // ignored.
        EXPECT_EQ(t_x, 3);
    }
    // The context has given its reference back, leaving just the one released below.
    EXPECT_EQ(t_pattern->references, 1u);
    EXPECT_EQ(t_canvas.at(1, 1), 0xff00ff00u);
    TQPatternRelease(t_pattern);
}

} // namespace
