// Drawing on small off-screen canvases through the natives, checked by
// pixel probes or against the same drawing made through the graphics
// library directly: paints of every kind, strokes, transforms, clips,
// layers and their effects, images and text.
#include "tests/engine/extensions/canvas-fixture.h"

#include "engine/extensions/canvas/canvas-effects.h"
#include "engine/extensions/canvas/canvas-fonts.h"
#include "engine/extensions/canvas/canvas-images.h"
#include "engine/extensions/canvas/canvas-paths.h"
#include "engine/extensions/canvas/canvas-transforms.h"

#include "foundation/data.h"
#include "graphics/path.h"

#include <cstring>

namespace
{

using canvastest::CanvasFixture;
using canvastest::Near;
using canvastest::Rgb;
using canvastest::TakeError;

// Makes a small canvas, sets paint, stroke, transform or clip on it, draws, and then judges the
// result from the pixels read back; two tests of alignment arithmetic need no canvas. Settings
// stay on a canvas and affect what is drawn after them, so the order of calls inside a test
// matters, and tests that loop over a table make a new canvas for each row. Values received from
// the natives are handed to the fixture's Keep, while paths, paints and contexts of the graphics
// library are released by hand. Antialiasing is turned off in several tests so that a probe close
// to an edge reads either the full colour or the background.
const Rgb kBlack = {0, 0, 0};
const Rgb kRed = {255, 0, 0};
const Rgb kGreen = {0, 255, 0};
const Rgb kBlue = {0, 0, 255};
const Rgb kWhite = {255, 255, 255};

class CanvasDrawing : public CanvasFixture
{
protected:
    // An image of opaque ARGB words, through the pixels native.
    TQValueRef Image(int32_t width, int32_t height, const std::vector<uint32_t> &words)
    {
        // The words are split from the highest byte down, so 0xffff0000 becomes ff, ff, 00, 00
        // (alpha, red, green, blue) whatever the byte order of the machine.
        std::vector<uint8_t> t_bytes;
        for (uint32_t t_word : words)
            for (int t_shift : {24, 16, 8, 0})
                t_bytes.push_back(uint8_t(t_word >> t_shift));
        TQDataRef t_data = nullptr;
        EXPECT_TRUE(TQDataCreateWithBytes(t_bytes.data(), uindex_t(t_bytes.size()), t_data));
        TQValueRef t_image = nullptr;
        TQCanvasImageMakeWithPixels(width, height, static_cast<TQDataRef>(Keep(t_data)), &t_image);
        // This expectation does not stop the test: a failed make is reported with its pending
        // error and the null image is still returned to the caller.
        EXPECT_NE(t_image, nullptr) << TakeError();
        return Keep(t_image);
    }
    // Wraps a library path in a canvas value. The builder is a plain function pointer, so a lambda
    // passed here cannot capture anything and has to write its numbers out.
    TQValueRef Path(void (*build)(TQGPathRef))
    {
        TQGPathRef t_path = nullptr;
        EXPECT_TRUE(TQGPathCreateMutable(t_path));
        build(t_path);
        TQValueRef t_value = nullptr;
        EXPECT_TRUE(TQCanvasPathCreateWithPath(t_path, t_value));
        // The reference from the create call ends here; callers only see the canvas value, which
        // has gone to Keep.
        TQGPathRelease(t_path);
        return Keep(t_value);
    }
    TQValueRef Effect(const TQCanvasEffectRecord &record)
    {
        TQValueRef t_effect = nullptr;
        EXPECT_TRUE(TQCanvasEffectCreate(record, t_effect));
        return Keep(t_effect);
    }
    // Adds one segment to the canvas's current path and strokes that path. Segments left there by
    // earlier calls would be stroked as well, so call it with the path empty.
    void StrokeLine(TQValueRef canvas, TQGPoint from, TQGPoint to)
    {
        TQCanvasMoveTo(Point(from.x, from.y), canvas);
        TQCanvasLineTo(Point(to.x, to.y), canvas);
        TQCanvasStroke(canvas);
    }
    // Reads only the red channel, which suits red or white drawn on black. Blue or green drawing
    // counts as off here and needs a comparison of the whole colour instead.
    static bool On(TQValueRef canvas, int x, int y) { return Pixel(canvas, x, y).red > 128; }
    // Every pixel of two canvases of one size, their differences counted.
    static int Differences(TQValueRef canvas, TQGContext *other, int width, int height)
    {
        // Only the canvas side is looked up; the other context is passed in directly, so a canvas
        // can be compared with a bare library context as well as with another canvas.
        TQGContext *t_context = TQCanvasGetContext(canvas);
        int t_count = 0;
        for (int y = 0; y < height; y++)
        {
            // Rows are found by stride in bytes before the cast to words, because a row may take
            // more room than width times four. Each side uses its own stride.
            const uint8_t *a = static_cast<const uint8_t *>(TQGContextGetPixels(t_context)) +
                               size_t(y) * TQGContextGetStride(t_context);
            const uint8_t *b =
                static_cast<const uint8_t *>(TQGContextGetPixels(other)) + size_t(y) * TQGContextGetStride(other);
            // The mask drops the top byte of each word, so only the three lower bytes are
            // compared. A pixel adds one to the count however many of its channels differ.
            for (int x = 0; x < width; x++)
                t_count += (reinterpret_cast<const uint32_t *>(a)[x] & 0xffffff) !=
                           (reinterpret_cast<const uint32_t *>(b)[x] & 0xffffff);
        }
        return t_count;
    }
};

TEST_F(CanvasDrawing, SolidFillsAndStrokesUseTheCurrentPaint)
{
    TQValueRef t_canvas = NewCanvas(20, 20);
    SetColor(t_canvas, 1, 0, 0);
    // The rectangle covers columns and rows 2 to 7, so (4, 4) lies well inside it and (9, 4) to
    // its right.
    FillRect(t_canvas, 2, 2, 6, 6);
    EXPECT_EQ(Pixel(t_canvas, 4, 4), kRed);
    EXPECT_EQ(Pixel(t_canvas, 9, 4), kBlack);
    SetColor(t_canvas, 0, 1, 0);
    // A width of 4 about y = 15 covers rows 13 to 16 completely. The probes take the first and the
    // last of them, which must be pure green even with antialiasing on, and row 11 beyond them.
    TQCanvasSetStrokeWidth(4, t_canvas);
    StrokeLine(t_canvas, {0, 15}, {20, 15});
    EXPECT_EQ(Pixel(t_canvas, 10, 13), kGreen);
    EXPECT_EQ(Pixel(t_canvas, 10, 16), kGreen);
    EXPECT_EQ(Pixel(t_canvas, 10, 11), kBlack);
    // The fill consumed its path: the stroke drew only the line.
    EXPECT_EQ(Pixel(t_canvas, 2, 2), kRed);
}

TEST_F(CanvasDrawing, StippledSolidPaintsCoverEveryOtherPixel)
{
    TQValueRef t_canvas = NewCanvas(4, 4);
    SetColor(t_canvas, 1, 0, 0);
    TQCanvasSetStippled(true, t_canvas);
    FillRect(t_canvas, 0, 0, 4, 4);
    int t_red = 0;
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 4; x++)
        {
            // The expression x ^ 1 pairs column 0 with 1 and 2 with 3. The sixteen pixels form
            // eight such pairs that must differ, so a total of eight red pixels means exactly one
            // in each pair, without fixing which one.
            t_red += Pixel(t_canvas, x, y) == kRed;
            EXPECT_NE(Pixel(t_canvas, x, y), Pixel(t_canvas, x ^ 1, y)) << x << ", " << y;
        }
    EXPECT_EQ(t_red, 8);
}

TEST_F(CanvasDrawing, PathsAreFilledStrokedAndBuiltSegmentBySegment)
{
    TQValueRef t_canvas = NewCanvas(20, 20);
    TQCanvasSetAntialias(false, t_canvas);
    SetColor(t_canvas, 1, 1, 1);
    TQCanvasFillPath(Path([](TQGPathRef p) { TQGPathAddRectangle(p, {0, 0, 5, 5}); }), t_canvas);
    EXPECT_EQ(Pixel(t_canvas, 2, 2), kWhite);
    // A triangle by move, line, curve and close, filled even-odd with a
    // square inside it left open.
    TQCanvasMoveTo(Point(10, 0), t_canvas);
    // Each control point lies on the straight line between the ends of its curve, so the curves
    // draw as straight edges: down x = 20 to (20, 20), then back along the diagonal to (10, 10).
    TQCanvasLineTo(Point(20, 0), t_canvas);
    TQCanvasCurveThroughPoint(Point(20, 10), Point(20, 20), t_canvas);
    TQCanvasCurveThroughPoints(Point(17, 17), Point(13, 13), Point(10, 10), t_canvas);
    // Closing returns to (10, 0) and finishes this outline before the square is appended. Both
    // outlines are then in one path, which the single fill below treats together.
    TQCanvasClosePath(t_canvas);
    TQCanvasAddPath(Path([](TQGPathRef p) { TQGPathAddRectangle(p, {16, 2, 2, 2}); }), t_canvas);
    // Going right from (16, 2) crosses the square's edge at x = 18 and the outer edge at x = 20.
    // Two crossings are even, so the square is a hole; from (18, 8) there is one crossing and the
    // pixel is filled.
    TQCanvasSetFillRuleAsString(TQSTR("even odd"), t_canvas);
    TQCanvasFill(t_canvas);
    EXPECT_EQ(Pixel(t_canvas, 18, 8), kWhite);
    EXPECT_EQ(Pixel(t_canvas, 16, 2), kBlack);
    // Below the diagonal, where y is greater than x, and so outside the outline.
    EXPECT_EQ(Pixel(t_canvas, 12, 18), kBlack);
    SetColor(t_canvas, 0, 0, 1);
    // A width of 2 about y = 15 covers rows 14 and 15.
    TQCanvasSetStrokeWidth(2, t_canvas);
    TQCanvasStrokePath(Path([](TQGPathRef p) { TQGPathAddLine(p, {0, 15}, {8, 15}); }), t_canvas);
    EXPECT_EQ(Pixel(t_canvas, 4, 15), kBlue);
}

TEST_F(CanvasDrawing, TransformsApplyInTheCurrentUserSpace)
{
    // One row of the table. The rectangle is given in user space, after the transform, while the
    // pixels expected on and off are in canvas pixels.
    struct Case
    {
        const char *name;
        // The fixture comes in as an argument because a lambda stored in a function pointer cannot
        // capture it.
        void (*transform)(CanvasDrawing &, TQValueRef);
        TQGRectangle rect;
        std::vector<std::pair<int, int>> on, off;
    };
    const Case kCases[] = {
        {"translate (10, 0) then scale 2: (1, 0) lands at (12, 0)",
         [](CanvasDrawing &, TQValueRef c) {
             // Later calls act inside the space set up by earlier ones: x = 1 is first doubled to
             // 2, then moved by 10 to 12. In the other order it would land at (1 + 10) * 2 = 22,
             // off the canvas. The half-unit rectangle becomes exactly one pixel.
             TQCanvasTranslate(10, 0, c);
             TQCanvasScale(2, 2, c);
         },
         {1, 0, 0.5f, 0.5f},
         {{12, 0}},
         {{11, 0}, {13, 0}, {12, 1}}},
        {"the list forms",
         [](CanvasDrawing &f, TQValueRef c) {
             // The same move and scale as above, given as lists. The scale list has a single
             // number, which is accepted just as a list of two is.
             TQCanvasTranslateWithList(f.List({10, 0}), c);
             TQCanvasScaleWithList(f.List({2}), c);
         },
         {1, 0, 0.5f, 0.5f},
         {{12, 0}},
         {{11, 0}, {13, 0}}},
        {"rotate 90 about the origin after moving it",
         [](CanvasDrawing &, TQValueRef c) {
             // Once the origin is at (20, 0), a quarter turn points user x down and user y left,
             // so (x, y) lands at (20 - y, x). The 5 by 2 rectangle therefore covers columns 18
             // and 19 and rows 0 to 4.
             TQCanvasTranslate(20, 0, c);
             TQCanvasRotate(90, c);
         },
         {0, 0, 5, 2},
         {{19, 3}, {18, 1}},
         {{15, 1}, {19, 6}}},
        {"a transform value",
         [](CanvasDrawing &f, TQValueRef c) {
             TQValueRef t_transform = nullptr;
             // The six numbers are a, b, c, d and the translation: x becomes x + 4 and y becomes
             // 3y + 1. The unit square covers column 4, rows 1 to 3.
             EXPECT_TRUE(TQCanvasTransformCreateWithAffineTransform({1, 0, 0, 3, 4, 1}, t_transform));
             TQCanvasTransform(f.Keep(t_transform), c);
         },
         {0, 0, 1, 1},
         {{4, 1}, {4, 3}},
         {{4, 0}, {4, 4}, {5, 2}}},
        {"bad lists change nothing",
         [](CanvasDrawing &f, TQValueRef c) {
             // Each error is taken straight after its call, so that each message is matched to the
             // list that caused it. The unit square drawn afterwards must still cover just pixel
             // (0, 0).
             TQCanvasTranslateWithList(f.List({10}), c);
             EXPECT_EQ(TakeError(), "Translation parameter must be a list of 2 numbers.");
             TQCanvasScaleWithList(f.List({2, 2, 2}), c);
             EXPECT_EQ(TakeError(), "Scale parameter must be a list of 1 or 2 numbers.");
         },
         {0, 0, 1, 1},
         {{0, 0}},
         {{1, 0}, {0, 1}}},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.name);
        // Transforms add up on a canvas, so a canvas shared between rows would carry the earlier
        // ones along.
        TQValueRef t_canvas = NewCanvas(20, 20);
        TQCanvasSetAntialias(false, t_canvas);
        SetColor(t_canvas, 1, 0, 0);
        t_case.transform(*this, t_canvas);
        FillRect(t_canvas, t_case.rect.x, t_case.rect.y, t_case.rect.width, t_case.rect.height);
        for (auto [x, y] : t_case.on)
            EXPECT_TRUE(On(t_canvas, x, y)) << x << ", " << y;
        for (auto [x, y] : t_case.off)
            EXPECT_FALSE(On(t_canvas, x, y)) << x << ", " << y;
    }
}

TEST_F(CanvasDrawing, PatternsRepeatTheirImageUnderTheirTransform)
{
    // One red pixel and one blue, so the tile repeats every two columns and an error of one pixel
    // in its position swaps the colours.
    TQValueRef t_image = Image(2, 1, {0xffff0000, 0xff0000ff});
    TQValueRef t_canvas = NewCanvas(8, 2);
    TQValueRef t_pattern = nullptr;
    TQCanvasPatternMakeWithImage(t_image, &t_pattern);
    TQCanvasSetPaint(Keep(t_pattern), t_canvas);
    FillRect(t_canvas, 0, 0, 8, 1);
    for (int x = 0; x < 8; x++)
        EXPECT_EQ(Pixel(t_canvas, x, 0), x % 2 == 0 ? kRed : kBlue) << x;

    // Scaled by 2 and sampled without smoothing: pairs of pixels.
    TQValueRef t_scaled = nullptr;
    // Each image pixel now covers two canvas pixels: columns 0 and 1 are red, 2 and 3 blue, and so
    // on, which is what x / 2 tests.
    TQCanvasPatternMakeWithScaledImage(t_image, 2, 2, &t_scaled);
    TQCanvasSetPaint(Keep(t_scaled), t_canvas);
    // Smoothing could mix red and blue where two image pixels meet, and the exact comparisons
    // below would fail.
    TQCanvasSetImageResizeQualityAsString(TQSTR("none"), t_canvas);
    FillRect(t_canvas, 0, 1, 8, 1);
    for (int x = 0; x < 8; x++)
        EXPECT_EQ(Pixel(t_canvas, x, 1), (x / 2) % 2 == 0 ? kRed : kBlue) << x;

    // The canvas's own scale chooses the image again.
    TQCanvasScale(0.5f, 1, t_canvas);
    // The scale must mark the paint for renewal, since what was prepared for the old scale no
    // longer fits. This is looked at before the next fill.
    EXPECT_NE(TQCanvasGetState(t_canvas).dirty & kTQCanvasDirtyPaint, 0);
    // The canvas scale of 0.5 and the pattern's scale of 2 multiply to 1, so single columns
    // alternate again. Sixteen user units are needed to cover the eight columns.
    FillRect(t_canvas, 0, 0, 16, 1);
    for (int x = 0; x < 8; x++)
        EXPECT_EQ(Pixel(t_canvas, x, 0), x % 2 == 0 ? kRed : kBlue) << x;
}

// The canvas hands a gradient to the graphics library whole: each kind with
// each tiling draws exactly what the library draws from the same numbers.
TEST_F(CanvasDrawing, GradientsOfEveryKindAndTilingDrawAsTheLibraryDrawsThem)
{
    const float kOffsets[] = {0, 0.4f, 1};
    const uint32_t kColors[] = {0xffff0000, 0xff00ff00, 0xff0000ff};
    // Sloped and of unequal lengths: the origin goes to (16, 14), one unit of x to (28, 17) and
    // one unit of y to (14, 24). Swapped axes or a lost coefficient would therefore change the
    // picture.
    const TQGAffineTransform kLayout = {12, 3, -2, 10, 16, 14};
    struct Tiling
    {
        const char *name;
        uint8_t flags;
        int32_t repeats;
    };
    // These cover each flag alone and both together, with and without repeats. Each row is run for
    // each gradient kind.
    const Tiling kTilings[] = {
        {"plain", 0, 1},
        {"mirror", kTQCanvasGradientFlagMirror, 2},
        {"wrap", kTQCanvasGradientFlagWrap, 1},
        {"repeat 3", 0, 3},
        {"mirror and wrap, repeat 3", kTQCanvasGradientFlagMirror | kTQCanvasGradientFlagWrap, 3},
    };
    std::vector<TQValueRef> t_stops;
    for (int i = 0; i < 3; i++)
    {
        TQValueRef t_stop = nullptr;
        // The comparisons with i give 1 for one channel and 0 for the others, so the three stops
        // are red, green and blue in the order of kColors. The two lists must agree, because one
        // feeds the canvas and the other the library.
        ASSERT_TRUE(TQCanvasGradientStopCreate(kOffsets[i], Color(i == 0, i == 1, i == 2), t_stop));
        t_stops.push_back(Keep(t_stop));
    }
    TQProperListRef t_ramp = nullptr;
    ASSERT_TRUE(TQProperListCreate(t_stops.data(), 3, t_ramp));
    Keep(t_ramp);
    TQValueRef t_layout = nullptr;
    ASSERT_TRUE(TQCanvasTransformCreateWithAffineTransform(kLayout, t_layout));
    Keep(t_layout);
    // Walks the kinds by number, so it relies on their values being consecutive from the first
    // named here to the last. A kind added beyond that last one is not covered until the bound
    // moves.
    for (int32_t t_type = kTQCanvasGradientTypeLinear; t_type <= kTQCanvasGradientTypeSqrtXY; t_type++)
        for (const Tiling &t_tiling : kTilings)
        {
            SCOPED_TRACE(std::to_string(t_type) + " " + t_tiling.name);
            TQValueRef t_gradient = nullptr;
            // The canvas side gets its tiling as one set of flags, its stops as a list and its
            // layout as a transform value.
            ASSERT_TRUE(TQCanvasGradientCreate({t_type, t_ramp, t_tiling.flags, t_tiling.repeats, t_layout, 0},
                                               t_gradient));
            TQValueRef t_canvas = NewCanvas(32, 32);
            TQCanvasSetPaint(Keep(t_gradient), t_canvas);
            FillRect(t_canvas, 0, 0, 32, 32);

            TQGContext *t_direct = nullptr;
            TQGPaint *t_paint = nullptr;
            ASSERT_TRUE(TQGContextCreate(32, 32, false, t_direct));
            // The library side gets the same numbers in its own form: the flags become two
            // booleans, and offsets and colours are separate arrays. Its trailing 0 matches the
            // last field of the record above.
            ASSERT_TRUE(TQGGradientCreate(t_type, kOffsets, kColors, 3,
                                          (t_tiling.flags & kTQCanvasGradientFlagMirror) != 0,
                                          (t_tiling.flags & kTQCanvasGradientFlagWrap) != 0, t_tiling.repeats,
                                          kLayout, 0, t_paint));
            TQGContextSetFillPaint(t_direct, t_paint);
            // Released before the fill that uses it, so from here on the paint lives by the
            // context's hold on it.
            TQGPaintRelease(t_paint);
            (void)TQGContextAddRectangle(t_direct, {0, 0, 32, 32});
            (void)TQGContextFill(t_direct);
            // No tolerance is given: rounding has to agree in each of the 1024 pixels.
            EXPECT_EQ(Differences(t_canvas, t_direct, 32, 32), 0);
            // Not black: the gradient was drawn at all.
            Rgb t_centre = Pixel(t_canvas, 20, 18);
            // Two blank canvases would also show no differences, so the sum of the channels has to
            // pass 100 out of a possible 765.
            EXPECT_GT(t_centre.red + t_centre.green + t_centre.blue, 100) << t_centre;
            TQGContextRelease(t_direct);
        }
}

TEST_F(CanvasDrawing, ALinearGradientRunsFromItsFirstPointToItsSecond)
{
    TQValueRef t_stop_red = nullptr, t_stop_blue = nullptr, t_gradient = nullptr;
    ASSERT_TRUE(TQCanvasGradientStopCreate(0, Color(1, 0, 0), t_stop_red));
    ASSERT_TRUE(TQCanvasGradientStopCreate(1, Color(0, 0, 1), t_stop_blue));
    // A ramp without stops is refused with an error. It is tried first and its error taken, so
    // that a message reported further down belongs to the valid ramp.
    TQCanvasGradientMakeWithRamp(kTQCanvasGradientTypeLinear, List({}), &t_gradient);
    EXPECT_EQ(TakeError(), "Gradient ramps must have at least one stop.");
    TQValueRef t_stops[] = {Keep(t_stop_red), Keep(t_stop_blue)};
    TQProperListRef t_ramp = nullptr;
    ASSERT_TRUE(TQProperListCreate(t_stops, 2, t_ramp));
    TQCanvasGradientMakeWithRamp(kTQCanvasGradientTypeLinear, static_cast<TQProperListRef>(Keep(t_ramp)),
                                 &t_gradient);
    ASSERT_NE(t_gradient, nullptr) << TakeError();
    // The setter receives the address of the slot and can put another value there, so the gradient
    // goes to Keep only after this last change.
    TQCanvasGradientSetTo(Point(100, 0), &t_gradient);
    Keep(t_gradient);
    TQValueRef t_canvas = NewCanvas(100, 4);
    TQCanvasSetPaint(t_gradient, t_canvas);
    FillRect(t_canvas, 0, 0, 100, 4);
    // Pixels are sampled at their centres: column 0 lies at 0.5 of 100, about 254 red and 1 blue,
    // column 50 just past the middle, and column 99 at 99.5. The tolerance of 6 takes in these
    // offsets and the rounding.
    EXPECT_TRUE(Near(Pixel(t_canvas, 0, 1), kRed, 6)) << Pixel(t_canvas, 0, 1);
    EXPECT_TRUE(Near(Pixel(t_canvas, 50, 1), {127, 0, 127}, 6)) << Pixel(t_canvas, 50, 1);
    EXPECT_TRUE(Near(Pixel(t_canvas, 99, 1), kBlue, 6)) << Pixel(t_canvas, 99, 1);
}

TEST_F(CanvasDrawing, DashesAndTheirPhase)
{
    TQValueRef t_canvas = NewCanvas(24, 8);
    TQCanvasSetAntialias(false, t_canvas);
    SetColor(t_canvas, 1, 1, 1);
    TQCanvasSetStrokeWidth(2, t_canvas);
    // Four on, four off: columns 0 to 3 are drawn, 4 to 7 left out, 8 to 11 drawn, and so on.
    TQCanvasSetDashes(List({4, 4}), t_canvas);
    StrokeLine(t_canvas, {0, 2}, {24, 2});
    // A phase of 4 starts the line one dash further into the pattern, at a gap, so the second line
    // is the reverse of the first. With a width of 2 the lines cover rows 1 and 2 and rows 5 and
    // 6, and do not touch.
    TQCanvasSetDashPhase(4, t_canvas);
    StrokeLine(t_canvas, {0, 6}, {24, 6});
    // The columns lie inside the dashes, not at their ends: 1 and 2 in the dash 0 to 3, and 4
    // further on 5 and 6 in the gap. How an end is rounded therefore does not matter.
    for (int x : {1, 2, 9, 10, 17, 18})
    {
        EXPECT_TRUE(On(t_canvas, x, 2)) << x;
        EXPECT_FALSE(On(t_canvas, x + 4, 2)) << x;
        EXPECT_FALSE(On(t_canvas, x, 6)) << x;
        EXPECT_TRUE(On(t_canvas, x + 4, 6)) << x;
    }
    // An empty list draws solid again.
    TQCanvasSetDashes(List({}), t_canvas);
    // A new colour tells this line apart from the white dashes already on its row.
    SetColor(t_canvas, 0, 0, 1);
    StrokeLine(t_canvas, {0, 2}, {24, 2});
    EXPECT_EQ(Pixel(t_canvas, 5, 2), kBlue);
}

TEST_F(CanvasDrawing, CapsAndJoins)
{
    struct Case
    {
        const char *cap, *join;
        float miter_limit;
        // What each probe must read, in the order (2, 9), (2, 7), (17, 17), (16, 17). Distances
        // run from the pixel's centre: (2, 9) is about 2.55 from the line's end and (2, 7) about
        // 3.54, so a round cap of radius 3 holds only the first. At the join the distances are
        // 3.54 for (17, 17) and 2.92 for (16, 17).
        bool cap_beside, cap_corner, join_corner, join_inside;
    };
    // A line of width 6 ends at x = 5: (2, 9) lies beside its end, (2, 7)
    // at the corner of a square cap, outside a round one. The corner of a
    // right-angled path meets its miter at (17, 17); a round join reaches
    // (16, 17), a bevel neither.
    const Case kCases[] = {
        {"butt", "bevel", 10, false, false, false, false},
        {"square", "miter", 10, true, true, true, true},
        {"round", "round", 10, true, false, false, true},
        // Past its limit a miter is drawn as a bevel.
        {"butt", "miter", 1, false, false, false, false},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(std::string(t_case.cap) + " " + t_case.join);
        TQValueRef t_canvas = NewCanvas(24, 24);
        TQCanvasSetAntialias(false, t_canvas);
        SetColor(t_canvas, 1, 1, 1);
        TQCanvasSetStrokeWidth(6, t_canvas);
        TQCanvasSetCapStyleAsString(TQSTR(t_case.cap), t_canvas);
        TQCanvasSetJoinStyleAsString(TQSTR(t_case.join), t_canvas);
        // At a right angle the miter is about 1.41 times as long as the line is wide. That is
        // within a limit of 10 and beyond a limit of 1.
        TQCanvasSetMiterLimit(t_case.miter_limit, t_canvas);
        StrokeLine(t_canvas, {5, 10}, {9, 10});
        EXPECT_EQ(On(t_canvas, 2, 9), t_case.cap_beside);
        EXPECT_EQ(On(t_canvas, 2, 7), t_case.cap_corner);
        // One path of two segments, so that (15, 15) is a join. Two separate lines would meet
        // there with caps instead.
        TQCanvasMoveTo(Point(5, 15), t_canvas);
        TQCanvasLineTo(Point(15, 15), t_canvas);
        TQCanvasLineTo(Point(15, 2), t_canvas);
        TQCanvasStroke(t_canvas);
        EXPECT_EQ(On(t_canvas, 17, 17), t_case.join_corner);
        EXPECT_EQ(On(t_canvas, 16, 17), t_case.join_inside);
    }
}

TEST_F(CanvasDrawing, ClipsToRectanglesAndPathsUntilRestored)
{
    TQValueRef t_canvas = NewCanvas(20, 20);
    // The state is saved before the clips are set, because restoring it is how this test removes
    // them.
    TQCanvasSaveState(t_canvas);
    TQCanvasClipToRect(Rect(5, 5, 10, 10), t_canvas);
    // Clips intersect. The rectangle allows columns 5 to 14 and the path columns 0 to 9, which
    // leaves 5 to 9. Pixel (12, 7) is inside the first alone and (2, 2) inside the second alone,
    // so both stay black.
    TQCanvasClipToPath(Path([](TQGPathRef p) { TQGPathAddRectangle(p, {0, 0, 10, 20}); }), t_canvas);
    SetColor(t_canvas, 1, 0, 0);
    FillRect(t_canvas, 0, 0, 20, 20);
    EXPECT_EQ(Pixel(t_canvas, 7, 7), kRed);
    EXPECT_EQ(Pixel(t_canvas, 12, 7), kBlack);
    EXPECT_EQ(Pixel(t_canvas, 2, 2), kBlack);
    TQCanvasRestoreState(t_canvas);
    SetColor(t_canvas, 0, 0, 1);
    FillRect(t_canvas, 0, 0, 3, 3);
    EXPECT_EQ(Pixel(t_canvas, 2, 2), kBlue);
}

TEST_F(CanvasDrawing, LayersUndoTheirStateAndEndOnlyWhatWasBegun)
{
    TQValueRef t_canvas = NewCanvas(10, 10);
    // No layer is open yet. The call must leave the canvas usable, which the drawing that follows
    // shows.
    TQCanvasEndLayer(t_canvas);
    SetColor(t_canvas, 0, 1, 0);
    TQCanvasBeginLayer(t_canvas);
    SetColor(t_canvas, 1, 0, 0);
    FillRect(t_canvas, 0, 0, 2, 2);
    TQCanvasEndLayer(t_canvas);
    // The colour is not set again here: ending the layer brought back the green chosen before it
    // began.
    FillRect(t_canvas, 5, 5, 2, 2);
    EXPECT_EQ(Pixel(t_canvas, 1, 1), kRed);
    EXPECT_EQ(Pixel(t_canvas, 6, 6), kGreen);
    // The index of the current state is back at 0, the outermost one, so nothing is left on the
    // stack.
    EXPECT_EQ(TQCanvasGetState(t_canvas).current, 0u);

    // A save left open inside a layer ends with it; a restore inside a layer
    // cannot reach the state from before the layer.
    TQCanvasBeginLayer(t_canvas);
    SetColor(t_canvas, 1, 0, 0);
    // The save inside the layer is deliberately not restored. Ending the layer has to drop both
    // states, and the next fill must be green, neither the red of the layer nor the blue set after
    // the save.
    TQCanvasSaveState(t_canvas);
    SetColor(t_canvas, 0, 0, 1);
    TQCanvasEndLayer(t_canvas);
    EXPECT_EQ(TQCanvasGetState(t_canvas).current, 0u);
    FillRect(t_canvas, 0, 5, 2, 2);
    EXPECT_EQ(Pixel(t_canvas, 1, 6), kGreen);
    TQCanvasBeginLayer(t_canvas);
    SetColor(t_canvas, 1, 1, 1);
    // Nothing was saved inside this layer, so the restore has no effect and white remains the
    // colour.
    TQCanvasRestoreState(t_canvas);
    FillRect(t_canvas, 5, 0, 2, 2);
    TQCanvasEndLayer(t_canvas);
    EXPECT_EQ(Pixel(t_canvas, 6, 1), kWhite);
    EXPECT_EQ(TQCanvasGetState(t_canvas).current, 0u);
    FillRect(t_canvas, 8, 8, 2, 2);
    EXPECT_EQ(Pixel(t_canvas, 9, 9), kGreen);
}

TEST_F(CanvasDrawing, OpacityAndBlendModesCompositeEachDrawing)
{
    TQValueRef t_canvas = NewCanvas(10, 10);
    SetColor(t_canvas, 1, 0, 0);
    FillRect(t_canvas, 0, 0, 10, 10);
    TQCanvasSetOpacity(0.5f, t_canvas);
    SetColor(t_canvas, 0, 0, 1);
    FillRect(t_canvas, 0, 0, 5, 5);
    // Half blue over opaque red leaves half of each, 127.5, and the tolerance of 2 allows for
    // rounding either way.
    EXPECT_TRUE(Near(Pixel(t_canvas, 2, 2), {128, 0, 128}, 2)) << Pixel(t_canvas, 2, 2);
    // Full opacity again, otherwise the blends below would be mixed half and half with the red
    // beneath.
    TQCanvasSetOpacity(1, t_canvas);
    TQCanvasSetBlendModeAsString(TQSTR("screen"), t_canvas);
    SetColor(t_canvas, 0, 1, 0);
    FillRect(t_canvas, 5, 5, 5, 5);
    // Screen computes 1 - (1 - a)(1 - b) for each channel. Green over red keeps both at full
    // strength, which gives yellow.
    EXPECT_EQ(Pixel(t_canvas, 7, 7), (Rgb{255, 255, 0}));
    TQCanvasSetBlendModeAsString(TQSTR("multiply"), t_canvas);
    FillRect(t_canvas, 5, 0, 5, 5);
    // Multiply leaves nothing, because red and green have no channel in common. The lower left
    // quarter, drawn on only once, is still red.
    EXPECT_EQ(Pixel(t_canvas, 7, 2), kBlack);
    EXPECT_EQ(Pixel(t_canvas, 2, 7), kRed);
}

TEST_F(CanvasDrawing, LayersWithEachEffect)
{
    struct Case
    {
        const char *name;
        // Filled by position: type, blend mode, colour, size, spread, distance, angle, knockout,
        // source. A distance of 4 at angle 0 moves a shadow 4 pixels to the right.
        TQCanvasEffectRecord effect;
        bool effect_only;
        // Inside the square, just outside its right edge, far outside.
        Rgb inside, beside;
    };
    // A red square (6, 6)-(14, 14) on black, each effect white and sharp but
    // the glow within, which is soft at the edge.
    const Case kCases[] = {
        {"colour overlay", {kTQCanvasEffectTypeColorOverlay, kTQGBlendModeSourceOver, nullptr, 0, 0, 0, 0, false, 0},
         false, kWhite, kBlack},
        {"outer shadow to the right",
         {kTQCanvasEffectTypeOuterShadow, kTQGBlendModeSourceOver, nullptr, 0, 0, 4, 0, true, 0}, false, kRed,
         kWhite},
        {"outer shadow alone",
         {kTQCanvasEffectTypeOuterShadow, kTQGBlendModeSourceOver, nullptr, 0, 0, 4, 0, false, 0}, true, kBlack,
         kWhite},
        {"outer glow", {kTQCanvasEffectTypeOuterGlow, kTQGBlendModeSourceOver, nullptr, 3, 1, 0, 0, false, 0}, false,
         kRed, kWhite},
        {"inner shadow from the left",
         {kTQCanvasEffectTypeInnerShadow, kTQGBlendModeSourceOver, nullptr, 0, 0, 4, 0, false, 0}, false, kWhite,
         kBlack},
        {"inner glow from the edge",
         {kTQCanvasEffectTypeInnerGlow, kTQGBlendModeSourceOver, nullptr, 3, 0, 0, 0, false, kTQCanvasEffectSourceEdge},
         false, {255, 110, 110}, kBlack},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.name);
        TQCanvasEffectRecord t_record = t_case.effect;
        // The table leaves the colour null because it has to be a canvas value, so white is put
        // into a copy of the record.
        t_record.color = Color(1, 1, 1);
        TQValueRef t_canvas = NewCanvas(20, 20);
        TQCanvasSetAntialias(false, t_canvas);
        // An effect-only layer leaves out the square itself. Its shadow covers columns 10 to 17,
        // so (6, 10) to the left of it stays black.
        if (t_case.effect_only)
            TQCanvasBeginEffectOnlyLayerWithEffect(Effect(t_record), t_canvas);
        else
            TQCanvasBeginLayerWithEffect(Effect(t_record), t_canvas);
        SetColor(t_canvas, 1, 0, 0);
        FillRect(t_canvas, 6, 6, 8, 8);
        // The layer and its effect reach the canvas when the layer ends, so the probes have to
        // come after this.
        TQCanvasEndLayer(t_canvas);
        // Where the effects reach: the left edge inside, two pixels right of
        // the right edge outside; the far corner never.
        EXPECT_TRUE(Near(Pixel(t_canvas, 6, 10), t_case.inside, 40)) << Pixel(t_canvas, 6, 10);
        // The square ends at x = 14, so this is the second column outside it. The wide tolerance
        // is there for the soft inner glow and is shared by the sharp effects.
        EXPECT_TRUE(Near(Pixel(t_canvas, 15, 10), t_case.beside, 40)) << Pixel(t_canvas, 15, 10);
        EXPECT_EQ(Pixel(t_canvas, 0, 0), kBlack);
        EXPECT_EQ(TQCanvasGetState(t_canvas).current, 0u);
    }
}

TEST_F(CanvasDrawing, ImagesDrawnWholeOrInPartIntoARectangle)
{
    // The words run row by row from the top: red and green, then blue and white.
    TQValueRef t_image = Image(2, 2, {0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff});
    TQValueRef t_canvas = NewCanvas(12, 8);
    TQCanvasSetImageResizeQualityAsString(TQSTR("none"), t_canvas);
    // Each image pixel becomes a block of 4 by 4, and each probe lies inside one block.
    TQCanvasDrawImage(t_image, Rect(0, 0, 8, 8), t_canvas);
    EXPECT_EQ(Pixel(t_canvas, 1, 1), kRed);
    EXPECT_EQ(Pixel(t_canvas, 6, 1), kGreen);
    EXPECT_EQ(Pixel(t_canvas, 1, 6), kBlue);
    EXPECT_EQ(Pixel(t_canvas, 6, 6), kWhite);
    // The source rectangle picks out the green pixel at (1, 0). It is stretched over columns 8 to
    // 11 and rows 0 to 3, whose opposite corners are probed.
    TQCanvasDrawRectOfImage(Rect(1, 0, 1, 1), t_image, Rect(8, 0, 4, 4), t_canvas);
    EXPECT_EQ(Pixel(t_canvas, 8, 0), kGreen);
    EXPECT_EQ(Pixel(t_canvas, 11, 3), kGreen);
    EXPECT_EQ(Pixel(t_canvas, 10, 6), kBlack);
}

TEST_F(CanvasDrawing, AnImageThatCannotBeDecodedIsNotDrawn)
{
    const uint8_t kNotAnImage[] = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    TQImageRep *t_rep = nullptr;
    // Making the representation succeeds even for bytes that are no image. The failure comes at
    // drawing, when the geometry is needed.
    ASSERT_TRUE(TQImageRepCreateWithEncodedData(kNotAnImage, sizeof(kNotAnImage), t_rep));
    TQValueRef t_image = nullptr;
    ASSERT_TRUE(TQCanvasImageCreateWithImageRep(t_rep, t_image));
    TQImageRepRelease(t_rep);
    TQValueRef t_canvas = NewCanvas(8, 4);
    TQCanvasDrawImage(Keep(t_image), Rect(0, 0, 4, 4), t_canvas);
    EXPECT_EQ(TakeError(), "Unable to get image geometry.");

    // As a pattern it paints nothing, not the paint before it.
    SetColor(t_canvas, 1, 0, 0);
    // Red goes on the left half first, so that it is the current paint when the pattern replaces
    // it. Had it stayed in force, the right half would turn red too.
    FillRect(t_canvas, 0, 0, 4, 4);
    TQValueRef t_pattern = nullptr;
    TQCanvasPatternMakeWithImage(t_image, &t_pattern);
    TQCanvasSetPaint(Keep(t_pattern), t_canvas);
    FillRect(t_canvas, 4, 0, 4, 4);
    EXPECT_EQ(Pixel(t_canvas, 1, 1), kRed);
    EXPECT_EQ(Pixel(t_canvas, 6, 1), kBlack);
    // Clears an error the pattern may have left; its text is not part of this test.
    TakeError();
}

TEST_F(CanvasDrawing, AlignmentPacksBothAxes)
{
    // Each axis is shifted from -1..1 to 0..2, and the vertical one is multiplied by 4: (0, 0)
    // gives 1 + 4 = 5, (1, 1) gives 2 + 8 = 10 and (-1, 1) gives 0 + 8 = 8.
    const struct
    {
        int32_t horizontal, vertical, alignment;
    } kCases[] = {{-1, -1, 0}, {1, 1, 10}, {0, 0, 5}, {1, -1, 2}, {-1, 1, 8}};
    for (const auto &t_case : kCases)
    {
        // Starts at a value no row expects, so a call that writes nothing cannot pass for the 0 of
        // the first row.
        int32_t t_alignment = -1;
        TQCanvasAlignmentEvaluate(t_case.horizontal, t_case.vertical, &t_alignment);
        EXPECT_EQ(t_alignment, t_case.alignment) << t_case.horizontal << ", " << t_case.vertical;
    }
}

TEST_F(CanvasDrawing, AlignedTextStartsWhereTheAlignmentPutsIt)
{
    // Text 40 wide, ascent 12, descent 4, in (0, 0, 100, 20).
    const struct
    {
        int32_t horizontal, vertical;
        float x, y;
    } kCases[] = {
        {0, 0, 30, 14}, {-1, -1, 0, 12}, {1, 1, 60, 16}, {1, -1, 60, 12}, {-1, 0, 0, 14},
    };
    for (const auto &t_case : kCases)
    {
        int32_t t_alignment = 0;
        TQCanvasAlignmentEvaluate(t_case.horizontal, t_case.vertical, &t_alignment);
        // Centred, x is (100 - 40) / 2 = 30, and y is half the spare height, (20 - 16) / 2 = 2,
        // plus the ascent, 14. At the bottom y is 20 less the descent, 16. The y is that of the
        // baseline.
        TQGPoint t_origin = TQCanvasAlignedTextOrigin(t_alignment, {0, 0, 100, 20}, 40, 12, 4);
        EXPECT_EQ(t_origin.x, t_case.x) << t_case.horizontal << ", " << t_case.vertical;
        EXPECT_EQ(t_origin.y, t_case.y) << t_case.horizontal << ", " << t_case.vertical;
    }
    // Offsets are whole pixels, truncated toward zero, from the box's origin;
    // alignments outside the three values start at the left and the ascent.
    TQGPoint t_odd = TQCanvasAlignedTextOrigin(5, {10, 10, 41, 21}, 40, 12, 4);
    EXPECT_EQ(t_odd.x, 10);
    EXPECT_EQ(t_odd.y, 24);
    // Text wider than its box starts to the left of it: (30 - 41) / 2 = -5.5, cut toward zero to
    // -5, where rounding down would give -6.
    TQGPoint t_wide = TQCanvasAlignedTextOrigin(5, {0, 0, 30, 10}, 41, 12, 4);
    EXPECT_EQ(t_wide.x, -5);
    // 15 is 3 + 4 * 3, which puts both axes outside 0..2. The origin is then the box's left edge
    // and its top plus the ascent, 4 + 12 = 16.
    TQGPoint t_unknown = TQCanvasAlignedTextOrigin(15, {3, 4, 100, 20}, 40, 12, 4);
    EXPECT_EQ(t_unknown.x, 3);
    EXPECT_EQ(t_unknown.y, 16);
}

TEST_F(CanvasDrawing, TextIsDrawnAndMeasuredInTheCurrentFont)
{
    TQStringRef t_text = TQSTR("Hello");
    TQValueRef t_canvas = NewCanvas(100, 30);
    TQFontRef t_font = TQCanvasFontGetFont(TQCanvasGetProperties(t_canvas).font);
    // Without a platform font there is nothing to measure or draw, so the test is skipped, not
    // failed.
    if (TQFontGetPlatformFont(t_font) == nullptr)
        GTEST_SKIP() << "no platform font";
    SetColor(t_canvas, 1, 1, 1);
    TQValueRef t_bounds = Keep(TQCanvasMeasureText(t_text, t_canvas));
    ASSERT_NE(t_bounds, nullptr);
    TQGRectangle t_rect = TQCanvasRectangleGetRect(t_bounds);
    EXPECT_EQ(t_rect.x, 0);
    // The rectangle is measured from the start of the baseline with y growing downwards, so its
    // top is minus the ascent.
    EXPECT_EQ(t_rect.y, -TQFontGetAscent(t_font));
    EXPECT_EQ(t_rect.height, TQFontGetAscent(t_font) + TQFontGetDescent(t_font));
    EXPECT_GT(t_rect.width, 10);
    TQValueRef t_on_canvas = nullptr;
    TQCanvasFontMeasureTextTypographicBoundsOnCanvas(t_text, t_canvas, &t_on_canvas);
    // Compares references, not numbers: both natives must return the very same rectangle value.
    EXPECT_EQ(Keep(t_on_canvas), t_bounds);
    TQValueRef t_ink = nullptr;
    TQCanvasFontMeasureTextImageBoundsOnCanvas(t_text, t_canvas, &t_ink);
    ASSERT_NE(Keep(t_ink), nullptr);
    // The ink may reach slightly past the advance width, hence the two extra pixels.
    EXPECT_LE(TQCanvasRectangleGetRect(t_ink).width, t_rect.width + 2);

    // Centred in the box: the same pixels as drawing at the origin the
    // alignment computes.
    TQGRectangle t_box = {0, 0, 100, 30};
    TQCanvasFillTextAligned(t_text, 5, Rect(0, 0, 100, 30), t_canvas);
    TQValueRef t_direct = NewCanvas(100, 30);
    SetColor(t_direct, 1, 1, 1);
    TQGPoint t_origin =
        TQCanvasAlignedTextOrigin(5, t_box, TQFontMeasureText(t_font, t_text, TQGAffineTransformMakeIdentity()),
                                  TQFontGetAscent(t_font), TQFontGetDescent(t_font));
    TQCanvasFillText(t_text, Point(t_origin.x, t_origin.y), t_direct);
    // Both canvases have the same size, font and colour, so a difference can only come from where
    // the text was placed.
    EXPECT_EQ(Differences(t_canvas, TQCanvasGetContext(t_direct), 100, 30), 0);
    // Guards against two canvases that agree because both are blank. It also checks that nothing
    // bright lies more than a pixel to the left of the computed origin.
    int t_lit = 0, t_lit_left = 0;
    for (int y = 0; y < 30; y++)
        for (int x = 0; x < 100; x++)
            if (Pixel(t_canvas, x, y).red > 128)
            {
                t_lit++;
                t_lit_left += x < t_origin.x - 1;
            }
    EXPECT_GT(t_lit, 20);
    EXPECT_EQ(t_lit_left, 0);
}

}  // namespace
