// Paint values of the canvas module: solid paints, patterns, gradient stops
// and gradients through their natives (ramp checks, stop insertion, layout
// points, type names), and paints drawn through a graphics context, every
// gradient kind with mirror, wrap and repeats checked pixel by pixel
// against the gradient's own definition.
#include "engine/extensions/canvas/canvas-paints.h"

#include "tests/engine/extensions/canvas_test_support.h"

#include "foundation/data.h"
#include "foundation/string.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace
{

using canvastest::TakeError;
using stacktest::Describe;
using stacktest::Text;

// Every value a helper makes goes through Keep, so tests can nest these makers in one expression
// without releasing anything by hand. Keep hands back the same value, and a slot changed by a
// setter is passed to it once the changes are done.
class CanvasPaints : public canvastest::CanvasTest
{
protected:
    void SetUp() override { ASSERT_TRUE(TQGraphicsInitialize()); }
    // The base class goes first, while the graphics library is still initialised; finalising comes
    // last.
    void TearDown() override
    {
        CanvasTest::TearDown();
        TQGraphicsFinalize();
    }
    TQValueRef Color(float red, float green, float blue, float alpha = 1)
    {
        TQValueRef t_color = nullptr;
        TQCanvasColorMakeRGBA(red, green, blue, alpha, &t_color);
        return Keep(t_color);
    }
    TQValueRef Stop(float offset, TQValueRef color)
    {
        TQValueRef t_stop = nullptr;
        TQCanvasGradientStopMake(offset, color, &t_stop);
        return Keep(t_stop);
    }
    // Makes one stop per offset, coloured (offset, 0, 1 - offset), and leaves the offsets
    // unchecked. Bad ramps can therefore be built here and be refused only when a gradient takes
    // them.
    TQProperListRef Ramp(const std::vector<float> &offsets)
    {
        std::vector<TQValueRef> t_stops;
        for (float t_offset : offsets)
            t_stops.push_back(Stop(t_offset, Color(t_offset, 0, 1 - t_offset)));
        return ListOf(t_stops);
    }
    // Returns null when the ramp is refused. The error then stays pending, so the caller has to
    // collect it with TakeError.
    TQValueRef Gradient(int32_t type, TQProperListRef ramp)
    {
        TQValueRef t_gradient = nullptr;
        TQCanvasGradientMakeWithRamp(type, ramp, &t_gradient);
        return t_gradient != nullptr ? Keep(t_gradient) : nullptr;
    }
    TQValueRef Transform(float a, float b, float c, float d, float tx, float ty)
    {
        TQValueRef t_transform = nullptr;
        TQCanvasTransformMakeWithMatrixValues(a, b, c, d, tx, ty, &t_transform);
        return Keep(t_transform);
    }
    // The order matches the arguments of Transform, so a matrix can be compared with the six
    // numbers that built it.
    std::vector<double> MatrixOf(TQValueRef transform)
    {
        TQGAffineTransform m = TQCanvasTransformGetAffineTransform(transform);
        return {m.a, m.b, m.c, m.d, m.tx, m.ty};
    }
    std::vector<float> OffsetsOf(TQValueRef gradient)
    {
        TQProperListRef t_ramp = nullptr;
        TQCanvasGradientGetRamp(gradient, &t_ramp);
        Keep(t_ramp);
        std::vector<float> t_offsets;
        for (uindex_t i = 0; i < TQProperListGetLength(t_ramp); i++)
        {
            float t_offset = 0;
            TQCanvasGradientStopGetOffset(TQProperListFetchElementAtIndex(t_ramp, i), &t_offset);
            t_offsets.push_back(t_offset);
        }
        return t_offsets;
    }
    // Takes four bytes per pixel, alpha first, row by row from the top: {255, 0, 0, 0} is one
    // opaque black pixel, and a 2 x 2 image needs 16 bytes.
    TQValueRef Image(int32_t width, int32_t height, const std::vector<uint8_t> &argb)
    {
        TQDataRef t_data = nullptr;
        EXPECT_TRUE(TQDataCreateWithBytes(argb.data(), uindex_t(argb.size()), t_data));
        TQValueRef t_image = nullptr;
        TQCanvasImageMakeWithPixels(width, height, static_cast<TQDataRef>(Keep(t_data)), &t_image);
        return Keep(t_image);
    }
    // Fills a size x size transparent context with the paint; its pixels, or none
    // when the paint could not be realised.
    std::vector<uint32_t> Draw(TQValueRef paint, int32_t size, int32_t filter = 0)
    {
        // The context draws straight into this vector, with rows of size * 4 bytes, so the vector
        // must neither move nor be resized before the context is released.
        std::vector<uint32_t> t_pixels(size_t(size) * size, 0);
        TQGContext *t_context = nullptr;
        EXPECT_TRUE(TQGContextCreateWithPixels(size, size, size * 4, t_pixels.data(), true, t_context));
        TQGPaint *t_paint = nullptr;
        // An empty vector marks a paint that could not be realised. It can't be confused with a
        // picture left transparent, which still has size * size pixels.
        if (!TQCanvasPaintRealize(paint, t_context, filter, t_paint))
        {
            TQGContextRelease(t_context);
            return {};
        }
        TQCanvasPaintApplyToContext(t_context, t_paint, false);
        // Our reference goes before the fill, so the fill relies on the context having kept the
        // paint for itself.
        TQGPaintRelease(t_paint);
        EXPECT_TRUE(TQGContextAddRectangle(t_context, {0, 0, float(size), float(size)}));
        EXPECT_TRUE(TQGContextFill(t_context));
        EXPECT_TRUE(TQGContextIsValid(t_context));
        TQGContextRelease(t_context);
        return t_pixels;
    }
};

TEST_F(CanvasPaints, SolidPaintsHoldTheirColour)
{
    TQValueRef t_red = Color(1, 0, 0);
    TQValueRef t_paint = nullptr, t_same = nullptr, t_color = nullptr;
    TQCanvasSolidPaintMakeWithColor(t_red, &t_paint);
    TQCanvasSolidPaintMakeWithColor(Color(1, 0, 0), &t_same);
    // This compares pointers: two paints made separately from equal colours must be one and the
    // same value. Other tests lean on the same property when they compare stops and gradients with
    // EXPECT_EQ.
    EXPECT_EQ(Keep(t_paint), Keep(t_same));
    EXPECT_EQ(TQValueGetTypeInfo(t_paint), TQCanvasSolidPaintTypeInfo());
    EXPECT_TRUE(TQTypeInfoConforms(TQValueGetTypeInfo(t_paint), TQCanvasPaintTypeInfo()));
    EXPECT_EQ(Describe(t_paint), "<solid paint: <color: 1, 0, 0>>");
    TQCanvasSolidPaintGetColor(t_paint, &t_color);
    EXPECT_EQ(Keep(t_color), t_red);
    // Setters replace the value held in the slot they are given. The slot therefore needs a
    // reference of its own, and t_paint keeps its red while the slot turns blue.
    TQValueRef t_slot = TQValueRetain(t_paint);
    TQCanvasSolidPaintSetColor(Color(0, 0, 1, 0.5f), &t_slot);
    EXPECT_EQ(Describe(Keep(t_slot)), "<solid paint: <color: 0, 0, 1, 0.5>>");

    std::vector<uint32_t> t_pixels = Draw(t_slot, 4);
    ASSERT_EQ(t_pixels.size(), 16u);
    // Half blue, premultiplied.
    EXPECT_EQ(t_pixels[5] & 0x00FFFF00u, 0u);
    // 0.5 * 255 is 127.5, and the tolerance of 1 lets either rounding, 127 or 128, pass. Alpha
    // sits in the top byte of the pixel word and blue in the lowest.
    EXPECT_NEAR(double(t_pixels[5] >> 24), 127.5, 1);
    EXPECT_NEAR(double(t_pixels[5] & 0xFF), 127.5, 1);
}

TEST_F(CanvasPaints, PatternTransformsComposeInThePatternsOwnSpace)
{
    TQValueRef t_image = Image(1, 1, {255, 0, 0, 0});
    struct Case
    {
        const char *name;
        std::function<void(TQValueRef *)> make;
        std::vector<double> matrix;
    };
    // Each maker has to arrive at the matrix {a, b, c, d, tx, ty} given beside it. A list of one
    // number scales both axes, so {4} gives 4 and 4, and a turn of 90 degrees sends (1, 0) to (0,
    // 1).
    const Case kCases[] = {
        {"plain", [&](TQValueRef *r) { TQCanvasPatternMakeWithImage(t_image, r); }, {1, 0, 0, 1, 0, 0}},
        {"transformed",
         [&](TQValueRef *r) { TQCanvasPatternMakeWithTransformedImage(t_image, Transform(1, 2, 3, 4, 5, 6), r); },
         {1, 2, 3, 4, 5, 6}},
        {"scaled", [&](TQValueRef *r) { TQCanvasPatternMakeWithScaledImage(t_image, 2, 3, r); }, {2, 0, 0, 3, 0, 0}},
        {"scaled list", [&](TQValueRef *r) { TQCanvasPatternMakeWithImageScaledWithList(t_image, List({4}), r); },
         {4, 0, 0, 4, 0, 0}},
        {"rotated", [&](TQValueRef *r) { TQCanvasPatternMakeWithRotatedImage(t_image, 90, r); }, {0, 1, -1, 0, 0, 0}},
        {"translated", [&](TQValueRef *r) { TQCanvasPatternMakeWithTranslatedImage(t_image, 10, 0, r); },
         {1, 0, 0, 1, 10, 0}},
        {"translated list",
         [&](TQValueRef *r) { TQCanvasPatternMakeWithImageTranslatedWithList(t_image, List({10, 0}), r); },
         {1, 0, 0, 1, 10, 0}},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.name);
        TQValueRef t_pattern = nullptr;
        t_case.make(&t_pattern);
        ASSERT_NE(Keep(t_pattern), nullptr) << TakeError();
        TQValueRef t_transform = nullptr, t_got_image = nullptr;
        TQCanvasPatternGetTransform(t_pattern, &t_transform);
        TQCanvasPatternGetImage(t_pattern, &t_got_image);
        EXPECT_EQ(Keep(t_got_image), t_image);
        std::vector<double> t_matrix = MatrixOf(Keep(t_transform));
        for (size_t i = 0; i < 6; i++)
            EXPECT_NEAR(t_matrix[i], t_case.matrix[i], 1e-6);
    }

    // Rotating a translated pattern turns the image about its own origin,
    // then moves it.
    TQValueRef t_slot = nullptr;
    TQCanvasPatternMakeWithTranslatedImage(t_image, 10, 0, &t_slot);
    TQCanvasPatternRotate(&t_slot, 90);
    TQValueRef t_transform = nullptr;
    TQCanvasPatternGetTransform(Keep(t_slot), &t_transform);
    std::vector<double> t_matrix = MatrixOf(Keep(t_transform));
    // The later operation acts on the image first: (1, 0) is turned to (0, 1) and then moved to
    // (10, 1). In the opposite order the offset itself would be turned, giving 0, 10 in the last
    // two places.
    const double kRotatedThenMoved[] = {0, 1, -1, 0, 10, 0};
    for (size_t i = 0; i < 6; i++)
        EXPECT_NEAR(t_matrix[i], kRotatedThenMoved[i], 1e-6);
    EXPECT_EQ(Describe(t_slot), "<pattern: <image 1x1>>");

    // Operations, setters, and list errors that change nothing.
    TQValueRef t_pattern = TQValueRetain(t_slot);
    TQCanvasPatternSetTransform(Transform(1, 0, 0, 1, 0, 0), &t_pattern);
    TQCanvasPatternScale(&t_pattern, 2, 2);
    TQCanvasPatternTranslate(&t_pattern, 1, 1);
    TQCanvasPatternScaleWithList(&t_pattern, List({1, 3}));
    TQCanvasPatternTranslateWithList(&t_pattern, List({0, 1}));
    TQCanvasPatternTransform(&t_pattern, Transform(1, 0, 0, 1, 5, 0));
    TQCanvasPatternGetTransform(Keep(t_pattern), &t_transform);
    t_matrix = MatrixOf(Keep(t_transform));
    // Step by step from the identity: scaling gives 2, 2; the move by (1, 1) is doubled to (2, 2);
    // scaling by (1, 3) makes the scales 2, 6; the move by (0, 1) adds 6 to ty, giving 8; the last
    // transform adds 5 * 2 to tx, giving 12.
    const double kComposed[] = {2, 0, 0, 6, 12, 8};
    for (size_t i = 0; i < 6; i++)
        EXPECT_NEAR(t_matrix[i], kComposed[i], 1e-6);
    // The reference in t_pattern already belongs to Keep, so the refused calls below must leave
    // the slot holding exactly this pointer.
    TQValueRef t_before = t_pattern;
    TQCanvasPatternScaleWithList(&t_pattern, List({1, 2, 3}));
    EXPECT_EQ(TakeError(), "Scale parameter must be a list of 1 or 2 numbers.");
    TQCanvasPatternTranslateWithList(&t_pattern, List({1}));
    EXPECT_EQ(TakeError(), "Translation parameter must be a list of 2 numbers.");
    EXPECT_EQ(t_pattern, t_before);
    TQValueRef t_other = Image(1, 1, {255, 0, 255, 0});
    TQValueRef t_replaced = TQValueRetain(t_pattern);
    TQCanvasPatternSetImage(t_other, &t_replaced);
    TQValueRef t_got = nullptr;
    TQCanvasPatternGetImage(Keep(t_replaced), &t_got);
    EXPECT_EQ(Keep(t_got), t_other);
}

TEST_F(CanvasPaints, PatternsTileTheirImageUnderTheirTransform)
{
    // Red, green / blue, white, each image pixel 4 device pixels wide.
    TQValueRef t_image = Image(2, 2, {255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255});
    TQValueRef t_pattern = nullptr;
    TQCanvasPatternMakeWithScaledImage(t_image, 4, 4, &t_pattern);
    std::vector<uint32_t> t_pixels = Draw(Keep(t_pattern), 16, 0);
    ASSERT_EQ(t_pixels.size(), 256u);
    struct Probe
    {
        int x, y;
        uint32_t pixel;
    };
    // One tile is 2 * 4 = 8 pixels wide, so x = 9 falls in the second tile at 1 and is red again,
    // and (14, 14) matches (6, 6). The probes stay off the borders of the 4-pixel blocks, where
    // neighbouring colours meet.
    const Probe kProbes[] = {{1, 1, 0xFFFF0000}, {5, 2, 0xFF00FF00}, {2, 6, 0xFF0000FF},
                             {6, 6, 0xFFFFFFFF}, {9, 1, 0xFFFF0000}, {14, 14, 0xFFFFFFFF}};
    for (const Probe &t_probe : kProbes)
        EXPECT_EQ(t_pixels[size_t(t_probe.y) * 16 + t_probe.x], t_probe.pixel) << t_probe.x << "," << t_probe.y;
}

TEST_F(CanvasPaints, GradientStopsAreNotRangeChecked)
{
    TQValueRef t_blue = Color(0, 0, 1);
    TQValueRef t_stop = Stop(1.5f, Color(1, 0, 0));
    float t_offset = 0;
    TQCanvasGradientStopGetOffset(t_stop, &t_offset);
    EXPECT_EQ(t_offset, 1.5f);
    EXPECT_EQ(Describe(t_stop), "<gradient stop 1.5: <color: 1, 0, 0>>");
    TQValueRef t_slot = TQValueRetain(t_stop);
    // A negative offset is stored just as 1.5 was. Only a gradient that takes the stop into its
    // ramp looks at the range.
    TQCanvasGradientStopSetOffset(-2, &t_slot);
    TQCanvasGradientStopSetColor(t_blue, &t_slot);
    Keep(t_slot);
    TQValueRef t_color = nullptr;
    TQCanvasGradientStopGetColor(t_slot, &t_color);
    EXPECT_EQ(Keep(t_color), t_blue);
    // A stop reached through setters is the same value as one made outright from the same offset
    // and colour, and a difference in alpha alone is enough to make it another value.
    EXPECT_EQ(t_slot, Stop(-2, Color(0, 0, 1)));
    EXPECT_NE(t_slot, Stop(-2, Color(0, 0, 1, 0.5f)));
}

TEST_F(CanvasPaints, RampsAreCheckedWhenAGradientIsMade)
{
    const char *kRange = "Gradient stop offset must be between 0 and 1.";
    const char *kOrder = "Gradient stops must be provided in order of increasing offset.";
    const char *kEmpty = "Gradient ramps must have at least one stop.";
    struct Case
    {
        std::vector<float> offsets;
        const char *error;
    };
    // The cases also pin down which error wins. In {0, 1, -0.1} the last stop breaks both rules
    // and the range is reported; in {1, 0.5, 2} the order error at 0.5 comes before the range
    // error at 2, so the first bad stop decides. Equal neighbours such as 0.2, 0.2 are in order.
    const Case kCases[] = {
        {{0.5f, 0.2f}, kOrder}, {{0.2f, 0.2f}, ""}, {{1.5f}, kRange},    {{0, 1, -0.1f}, kRange},
        {{0, 0.5f, 1}, ""},     {{}, kEmpty},       {{1, 0.5f, 2}, kOrder},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.error);
        TQValueRef t_gradient = Gradient(kTQCanvasGradientTypeLinear, Ramp(t_case.offsets));
        EXPECT_EQ(TakeError(), t_case.error);
        // A gradient must come back exactly when no error is expected, so a refusal can't leave a
        // half-made value behind.
        EXPECT_EQ(t_gradient != nullptr, *t_case.error == '\0');
    }
    // A ramp with something other than stops is refused, and says so.
    TQValueRef t_gradient = Gradient(kTQCanvasGradientTypeRadial, ListOf({Stop(0, Color(1, 0, 0)), Color(0, 1, 0)}));
    EXPECT_EQ(t_gradient, nullptr);
    EXPECT_EQ(TakeError(), "gradient ramp elements must be gradient stops");

    // On an existing gradient an empty ramp is accepted; a bad one is not.
    TQValueRef t_slot = TQValueRetain(Gradient(kTQCanvasGradientTypeLinear, Ramp({0, 1})));
    Keep(t_slot);
    TQValueRef t_before = t_slot;
    TQCanvasGradientSetRamp(Ramp({0.5f, 0.1f}), &t_slot);
    EXPECT_EQ(TakeError(), kOrder);
    EXPECT_EQ(t_slot, t_before);
    // Making a gradient from no stops is refused above, yet setting an empty ramp works. Gradients
    // without stops can therefore exist, and code that reads a ramp can't count on a first
    // element.
    TQValueRef t_emptied = TQValueRetain(t_slot);
    TQCanvasGradientSetRamp(Ramp({}), &t_emptied);
    EXPECT_TRUE(OffsetsOf(Keep(t_emptied)).empty());
    // ... and draws nothing.
    EXPECT_TRUE(Draw(t_emptied, 4).empty());
}

TEST_F(CanvasPaints, AStopGoesAfterThoseOfItsOffset)
{
    TQValueRef t_gradient = TQValueRetain(Gradient(kTQCanvasGradientTypeLinear, Ramp({0, 0.5f, 1})));
    TQValueRef t_new = Stop(0.5f, Color(0, 1, 0));
    TQCanvasGradientAddStop(t_new, &t_gradient);
    Keep(t_gradient);
    EXPECT_EQ(OffsetsOf(t_gradient), (std::vector<float>{0, 0.5f, 0.5f, 1}));
    TQProperListRef t_ramp = nullptr;
    TQCanvasGradientGetRamp(t_gradient, &t_ramp);
    // The offsets alone can't tell the two stops at 0.5 apart, so the stop itself is looked up:
    // index 1 holds the old one and index 2 must hold the new one.
    EXPECT_EQ(TQProperListFetchElementAtIndex(static_cast<TQProperListRef>(Keep(t_ramp)), 2), t_new);
    TQValueRef t_slot = TQValueRetain(t_gradient);
    TQCanvasGradientAddStop(Stop(0, Color(0, 0, 0)), &t_slot);
    EXPECT_EQ(OffsetsOf(Keep(t_slot)), (std::vector<float>{0, 0, 0.5f, 0.5f, 1}));
    TQValueRef t_before = t_slot;
    // Stop accepts 1.5, so it is the insertion that has to check the range and leave the gradient
    // as it was.
    TQCanvasGradientAddStop(Stop(1.5f, Color(0, 0, 0)), &t_slot);
    EXPECT_EQ(TakeError(), "Gradient stop offset must be between 0 and 1.");
    EXPECT_EQ(t_slot, t_before);
}

TEST_F(CanvasPaints, GradientFieldsAndLayoutPoints)
{
    TQValueRef t_gradient = Gradient(kTQCanvasGradientTypeLinear, Ramp({0, 1}));
    ASSERT_NE(t_gradient, nullptr);
    EXPECT_EQ(Describe(t_gradient), "<gradient linear: 2 stops>");
    auto t_point = [&](void (*get)(TQValueRef, TQValueRef *), TQValueRef gradient) {
        TQValueRef t_value = nullptr;
        get(gradient, &t_value);
        return Describe(Keep(t_value));
    };
    // The three points are where the transform sends (0, 0), (1, 0) and (0, 1); with the identity
    // they come back unchanged.
    EXPECT_EQ(t_point(TQCanvasGradientGetFrom, t_gradient), "(0, 0)");
    EXPECT_EQ(t_point(TQCanvasGradientGetTo, t_gradient), "(1, 0)");
    EXPECT_EQ(t_point(TQCanvasGradientGetVia, t_gradient), "(0, 1)");

    TQValueRef t_slot = TQValueRetain(t_gradient);
    TQValueRef t_to = nullptr, t_from = nullptr, t_transform = nullptr;
    TQCanvasPointMake(100, 0, &t_to);
    TQCanvasGradientSetTo(Keep(t_to), &t_slot);
    TQCanvasGradientGetTransform(Keep(t_slot), &t_transform);
    // The first two numbers are to minus from, the next two via minus from, and the last two are
    // from itself. Moving only the end point to (100, 0) thus changes nothing but the first
    // number.
    EXPECT_EQ(MatrixOf(Keep(t_transform)), (std::vector<double>{100, 0, 0, 1, 0, 0}));
    TQCanvasPointMake(10, 20, &t_from);
    TQValueRef t_moved_from = TQValueRetain(t_slot);
    TQCanvasGradientSetFrom(Keep(t_from), &t_moved_from);
    // Moving the start must leave the other two points in place, so the whole matrix has to be
    // worked out again: to minus from becomes (90, -20) and via minus from (-10, -19). Changing
    // the translation alone would drag all three points along.
    EXPECT_EQ(t_point(TQCanvasGradientGetTo, Keep(t_moved_from)), "(100, 0)");
    EXPECT_EQ(t_point(TQCanvasGradientGetVia, t_moved_from), "(0, 1)");
    EXPECT_EQ(t_point(TQCanvasGradientGetFrom, t_moved_from), "(10, 20)");

    TQValueRef t_flags = TQValueRetain(t_gradient);
    // The flag starts as true and the repeat count as 0, the opposite of what is expected, so a
    // getter that writes nothing fails the test.
    bool t_flag = true;
    int32_t t_repeat = 0;
    TQCanvasGradientGetMirror(t_flags, &t_flag);
    EXPECT_FALSE(t_flag);
    TQCanvasGradientGetRepeat(t_flags, &t_repeat);
    EXPECT_EQ(t_repeat, 1);
    TQCanvasGradientSetMirror(true, &t_flags);
    TQCanvasGradientSetWrap(true, &t_flags);
    // A negative count is stored as given, neither clamped nor refused.
    TQCanvasGradientSetRepeat(-3, &t_flags);
    Keep(t_flags);
    TQCanvasGradientGetMirror(t_flags, &t_flag);
    EXPECT_TRUE(t_flag);
    TQCanvasGradientGetWrap(t_flags, &t_flag);
    EXPECT_TRUE(t_flag);
    TQCanvasGradientGetRepeat(t_flags, &t_repeat);
    EXPECT_EQ(t_repeat, -3);
    EXPECT_EQ(TQCanvasGradientGetRecord(t_flags).flags, kTQCanvasGradientFlagMirror | kTQCanvasGradientFlagWrap);
    TQValueRef t_back = TQValueRetain(t_flags);
    TQCanvasGradientSetWrap(false, &t_back);
    TQCanvasGradientSetMirror(false, &t_back);
    TQCanvasGradientSetRepeat(1, &t_back);
    // Undoing each change leads back to the very same value, so the setters may leave no trace of
    // the options having been on.
    EXPECT_EQ(Keep(t_back), t_gradient);

    // Operations concatenate in the gradient's own space.
    TQValueRef t_moved = TQValueRetain(t_gradient);
    TQCanvasGradientScale(&t_moved, 10, 10);
    TQCanvasGradientTranslateWithList(&t_moved, List({1, 2}));
    TQCanvasGradientRotate(&t_moved, 90);
    TQCanvasGradientScaleWithList(&t_moved, List({2}));
    TQCanvasGradientTranslate(&t_moved, 0, 0);
    TQCanvasGradientTransform(&t_moved, Transform(1, 0, 0, 1, 0, 0));
    TQCanvasGradientGetTransform(Keep(t_moved), &t_transform);
    std::vector<double> t_matrix = MatrixOf(Keep(t_transform));
    // Scaling by 10 gives 10, 0, 0, 10; the move by (1, 2) becomes (10, 20); the quarter turn
    // gives 0, 10, -10, 0; doubling gives 0, 20, -20, 0 and leaves the offset alone. The last two
    // operations are identities.
    const double kExpected[] = {0, 20, -20, 0, 10, 20};
    for (size_t i = 0; i < 6; i++)
        EXPECT_NEAR(t_matrix[i], kExpected[i], 1e-5);
    TQValueRef t_unchanged = t_moved;
    TQCanvasGradientScaleWithList(&t_moved, List({}));
    EXPECT_EQ(TakeError(), "Scale parameter must be a list of 1 or 2 numbers.");
    TQCanvasGradientTranslateWithList(&t_moved, List({1, 2, 3}));
    EXPECT_EQ(TakeError(), "Translation parameter must be a list of 2 numbers.");
    EXPECT_EQ(t_moved, t_unchanged);
}

TEST_F(CanvasPaints, GradientTypesByNameInAnyCase)
{
    TQValueRef t_gradient = Gradient(kTQCanvasGradientTypeLinear, Ramp({0, 1}));
    // The position of a name is its type number, so the order here must follow the numbering of
    // the kinds. The mixed case is deliberate, as the lookup has to ignore it.
    const char *const kNames[] = {"linear", "RADIAL", "Conical", "diamond", "Spiral", "XY", "sqrtXY"};
    for (int32_t t_type = 0; t_type < 7; t_type++)
    {
        TQValueRef t_slot = TQValueRetain(t_gradient);
        TQStringRef t_given = nullptr;
        ASSERT_TRUE(TQStringCreateWithCString(kNames[t_type], t_given));
        TQCanvasGradientSetTypeAsString(static_cast<TQStringRef>(Keep(t_given)), &t_slot);
        EXPECT_EQ(TQCanvasGradientGetRecord(Keep(t_slot)).type, t_type) << kNames[t_type];
        TQStringRef t_name = nullptr;
        TQCanvasGradientGetTypeAsString(t_slot, &t_name);
        EXPECT_TRUE(TQStringIsEqualToCString(static_cast<TQStringRef>(Keep(t_name)), kNames[t_type],
                                             kTQStringCompareCaseless));
    }
    // No retain is needed here, because an unknown name must leave the slot untouched.
    TQValueRef t_slot = t_gradient;
    TQCanvasGradientSetTypeAsString(TQSTR("conic"), &t_slot);
    EXPECT_EQ(TakeError(), "Unrecognised gradient type.");
    EXPECT_EQ(t_slot, t_gradient);

    // A number without a name is kept and named by nothing.
    int32_t t_evaluated = 0;
    TQCanvasGradientEvaluateType(9, &t_evaluated);
    EXPECT_EQ(t_evaluated, 9);
    TQValueRef t_unnamed = Gradient(9, Ramp({0}));
    ASSERT_NE(t_unnamed, nullptr) << TakeError();
    TQStringRef t_name = nullptr;
    TQCanvasGradientGetTypeAsString(t_unnamed, &t_name);
    // An unnamed type gives a null name without raising an error, so callers have to check the
    // name itself.
    EXPECT_EQ(t_name, nullptr);
    EXPECT_FALSE(TQErrorIsPending());
}

// ---- gradients drawn ----

struct Rgb
{
    // Channels run from 0 to 255 and stay unrounded, so that small changes of colour between
    // nearby points can be measured.
    double red, green, blue;
};

// The gradient's own definition: the raw parameter of each kind at gradient
// coordinates (u, v) in units of 65535, the mirror, wrap and repeat options,
// then the colour of the three-stop ramp red (0), green (0.5), blue (1).
int64_t RawParameter(int32_t kind, double u, double v, bool wrap)
{
    // Angles are counted in 1/256 radian, where a full turn is 2 * pi * 256, about 1608.5, cut to
    // 1608. Multiplying by 10433 and shifting right by 8 brings a turn to 65532, close to the full
    // 65535.
    const double kTurn = 1608.0;
    switch (kind)
    {
    case kTQCanvasGradientTypeLinear:
        // Rounding down keeps points just left of the start negative: -0.5 becomes -1, which
        // wrapping then turns into 65535, the far end of the ramp.
        return int64_t(std::floor(u));
    case kTQCanvasGradientTypeRadial:
    {
        double s = u * u + v * v;
        // The limit is 65535 squared. Beyond the unit circle an unwrapped gradient gets one fixed
        // value just past the end, which ApplyOptions treats as outside.
        if (!wrap && s > 4294836225.0)
            return 65536;
        return int64_t(std::sqrt(s) + 0.5);
    }
    case kTQCanvasGradientTypeConical:
    {
        int64_t a = int64_t(std::atan2(v, u) * 256 + 0.5);
        // Negative angles are moved up by a turn, so the value grows from 0 all the way round. A
        // quarter turn is 402 units and gives 16383, a quarter of the ramp.
        return ((a < 0 ? a + int64_t(kTurn) : a) * 10433) >> 8;
    }
    case kTQCanvasGradientTypeDiamond:
        // The larger of the two distances makes the lines of equal colour squares with their sides
        // along the axes.
        return int64_t(std::max(std::fabs(u), std::fabs(v)));
    case kTQCanvasGradientTypeSpiral:
    {
        int64_t a = int64_t(std::atan2(v, u) * 256 + 0.5);
        // The angle is brought to zero or below, so subtracting it always adds to the radius and
        // the remainder is never taken of a negative number. A quarter turn of 402 becomes -1206
        // and adds 49150.
        int64_t a2 = a < 1 ? a : a - int64_t(kTurn);
        return (int64_t(std::sqrt(u * u + v * v) + 0.5) - ((a2 * 10433) >> 8)) % 65535;
    }
    case kTQCanvasGradientTypeXY:
        // Dividing by 65535 brings the product back to ramp units: halfway along both axes gives
        // 16383, a quarter, where the square root below gives 32768, a half.
        return int64_t(std::fabs(u) * std::fabs(v) / 65535);
    default:
        return int64_t(std::sqrt(std::fabs(u) * std::fabs(v)) + 0.5);
    }
}

int64_t Fold(int64_t n)
{
    // Bit 16 is set in every second period, and there the ramp runs backwards: 70000 is 4464 past
    // the first period and gives 61071. Negative numbers work too, as -1 has the bit set and gives
    // 0.
    return (n & 0x10000) != 0 ? 0xFFFF - (n & 0xFFFF) : (n & 0x1FFFF);
}

int64_t ApplyOptions(int64_t c, bool mirror, bool wrap, int64_t g)
{
    if (!mirror)
    {
        int64_t t = wrap ? (c & 0xFFFF) : c;
        // Repeats apply strictly inside the ramp, so without wrapping everything beyond the ends
        // keeps the end colour. With three repeats 30000 becomes 90000, which is 24464 in the
        // second copy.
        if (t >= 1 && t <= 0xFFFE && g >= 2)
            t = (g * t) & 0xFFFF;
        return t;
    }
    if (!wrap)
    {
        // An even number of mirrored repeats ends on the first colour and an odd number on the
        // last. Negating the value makes RampColor clamp it to the first colour, so the outside
        // joins the edge without a jump.
        if (c > 0xFFFE)
            return g % 2 == 0 ? -c : c;
        if (c <= 0 || g < 2)
            return c;
        return Fold(g * c);
    }
    // The parameter isn't cut to 16 bits first, because Fold needs bit 16 to know which periods
    // run backwards.
    return g < 2 ? Fold(c) : Fold(g * c);
}

Rgb RampColor(int64_t t)
{
    // Values outside the ramp, including the negated ones from ApplyOptions, are held at the end
    // colours here. At a quarter of the way red and green are both 127.5.
    double f = std::clamp(double(t) / 65535.0, 0.0, 1.0);
    if (f <= 0.5)
        return {255 * (1 - 2 * f), 255 * 2 * f, 0};
    return {0, 255 * (2 - 2 * f), 255 * (2 * f - 1)};
}

struct GradientCase
{
    int32_t kind;
    bool mirror;
    bool wrap;
    int32_t repeats;
};

std::string Name(const GradientCase &c)
{
    return "kind " + std::to_string(c.kind) + (c.mirror ? " mirror" : "") + (c.wrap ? " wrap" : "") + " repeat " +
           std::to_string(c.repeats);
}

class CanvasGradientDrawing : public CanvasPaints, public ::testing::WithParamInterface<GradientCase>
{
};

TEST_P(CanvasGradientDrawing, EachKindIsDrawnAsItself)
{
    const GradientCase &t_case = GetParam();
    // The unit square of the gradient is 24 pixels across, from the middle
    // of a 96 x 96 picture.
    const int32_t kSize = 96;
    // With 24 pixels to a unit the picture reaches from -2 to 2 units on both axes, so what
    // happens outside the ramp is seen on all sides.
    const double kUnit = 24, kCentre = 48;
    std::vector<TQValueRef> t_stops = {Stop(0, Color(1, 0, 0)), Stop(0.5f, Color(0, 1, 0)), Stop(1, Color(0, 0, 1))};
    TQValueRef t_gradient = TQValueRetain(Gradient(t_case.kind, ListOf(t_stops)));
    TQCanvasGradientSetMirror(t_case.mirror, &t_gradient);
    TQCanvasGradientSetWrap(t_case.wrap, &t_gradient);
    TQCanvasGradientSetRepeat(t_case.repeats, &t_gradient);
    TQCanvasGradientSetTransform(Transform(float(kUnit), 0, 0, float(kUnit), float(kCentre), float(kCentre)),
                                 &t_gradient);
    std::vector<uint32_t> t_pixels = Draw(Keep(t_gradient), kSize);
    ASSERT_EQ(t_pixels.size(), size_t(kSize) * kSize);

    auto t_expected = [&](double x, double y) {
        // The inverse of the transform set above, in ramp units: x = 60 is half a unit from the
        // centre and gives 32767.5.
        double u = (x - kCentre) / kUnit * 65535, v = (y - kCentre) / kUnit * 65535;
        return RampColor(ApplyOptions(RawParameter(t_case.kind, u, v, t_case.wrap), t_case.mirror, t_case.wrap,
                                      t_case.repeats));
    };
    auto t_distance = [](const Rgb &a, const Rgb &b) {
        return std::max({std::fabs(a.red - b.red), std::fabs(a.green - b.green), std::fabs(a.blue - b.blue)});
    };
    const double kNeighbours[4][2] = {{0.5, 0}, {-0.5, 0}, {0, 0.5}, {0, -0.5}};
    int t_checked = 0, t_wrong = 0;
    std::string t_first_wrong;
    for (int32_t y = 1; y < kSize - 1; y += 2)
        for (int32_t x = 1; x < kSize - 1; x += 2)
        {
            // The definition is sampled at the pixel's centre, hence the added half.
            double t_x = x + 0.5, t_y = y + 0.5;
            Rgb t_want = t_expected(t_x, t_y);
            // Half a pixel away the colour may have moved by its slope; a
            // larger jump is an edge of the pattern, where a pixel may take
            // either side.
            double t_slope = 0;
            for (const auto &t_d : kNeighbours)
                t_slope = std::max(t_slope, t_distance(t_expected(t_x + t_d[0], t_y + t_d[1]), t_want));
            // The limit leaves steep but smooth ramps in: a plain linear one changes by about 10.6
            // over half a pixel, and by 42.5 with four repeats.
            if (t_slope > 60)
                continue;
            uint32_t t_word = t_pixels[size_t(y) * kSize + x];
            Rgb t_got = {double((t_word >> 16) & 0xFF), double((t_word >> 8) & 0xFF), double(t_word & 0xFF)};
            t_checked++;
            // The allowance grows with the local slope, so a small shift in the sampling position
            // passes, while in flat areas a channel may be off by no more than 8. Alpha isn't
            // compared.
            if (t_distance(t_got, t_want) > 8 + t_slope)
            {
                if (t_wrong++ == 0)
                    t_first_wrong = std::to_string(x) + "," + std::to_string(y) + " got " +
                                    std::to_string(int(t_got.red)) + " " + std::to_string(int(t_got.green)) + " " +
                                    std::to_string(int(t_got.blue)) + " want " + std::to_string(int(t_want.red)) +
                                    " " + std::to_string(int(t_want.green)) + " " + std::to_string(int(t_want.blue));
            }
        }
    // Of the 2209 pixels sampled more than 500 must really be compared; otherwise skipping edges
    // could leave a test that passes without checking much.
    EXPECT_GT(t_checked, 500);
    EXPECT_EQ(t_wrong, 0) << t_first_wrong;
}

std::vector<GradientCase> AllGradientCases()
{
    std::vector<GradientCase> t_cases;
    // Seven kinds, four option pairs (bit 0 mirror, bit 1 wrap) and three repeat counts make 84
    // cases. The counts cover no repetition, an odd and an even number, since mirroring treats the
    // last two differently past the end.
    for (int32_t t_kind = 0; t_kind <= 6; t_kind++)
        for (int t_options = 0; t_options < 4; t_options++)
            for (int32_t t_repeats : {1, 3, 4})
                t_cases.push_back({t_kind, (t_options & 1) != 0, (t_options & 2) != 0, t_repeats});
    return t_cases;
}

INSTANTIATE_TEST_SUITE_P(KindsAndOptions, CanvasGradientDrawing, ::testing::ValuesIn(AllGradientCases()),
                         [](const ::testing::TestParamInfo<GradientCase> &info) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique. Name includes all four fields, which keeps the cases
                             // distinct, and its spaces are replaced here.
                             std::string t_name = Name(info.param);
                             for (char &c : t_name)
                                 if (c == ' ')
                                     c = '_';
                             return t_name;
                         });

}  // namespace
