/*
 * Tests gradient paints at two levels: directly on the colour table and the shading context, and
 * through Cairo by reading back drawn pixels. A colour ramp becomes a paint; the context set up
 * from it steps fixed-point u and v across pixels, turns them into a gradient position and looks
 * up a colour. One gradient unit is 65535 in that arithmetic, and divisions drop their remainder,
 * so many expected values sit just below the ideal fraction. Each test releases the paint it
 * makes, after the contexts and canvases have finished using it.
 */
#include "graphics/gradient-shader.h"

#include "foundation/memory.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

const TQGAffineTransform kIdentity = {1, 0, 0, 1, 0, 0};
constexpr uint32_t kBlack = 0xff000000;
constexpr uint32_t kWhite = 0xffffffff;

// Builds the ramp and then the paint, and answers null if either step fails. The count comes from
// colors alone, so positions must be just as long. The caller owns the result and ends it with
// TQGPaintRelease.
TQGGeneralizedGradientPaint *MakePaint(int32_t function, std::vector<float> positions, std::vector<uint32_t> colors,
                                       const TQGAffineTransform &transform, int32_t filter = 0, bool mirror = false,
                                       bool wrap = false, int32_t repeats = 0)
{
    TQGColorRamp *t_ramp = nullptr;
    if (!TQGColorRampCreate(positions.data(), colors.data(), uindex_t(colors.size()), t_ramp))
        return nullptr;
    TQGPaint *t_paint = nullptr;
    bool t_made = TQGGeneralizedGradientCreate(function, t_ramp, mirror, wrap, repeats, transform, filter, t_paint);
    // The local reference goes whether or not the paint was made, so a paint has to keep the ramp
    // alive by itself.
    t_ramp->Release();
    return t_made ? static_cast<TQGGeneralizedGradientPaint *>(t_paint) : nullptr;
}

// Draws the paint over (x, y, w, h) of a surface filled with `fill` under
// the device matrix and answers the pixels.
class Canvas
{
public:
    Canvas(int width, int height, uint32_t fill = 0)
        : m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height))
    {
        m_cr = cairo_create(m_surface);
        // SOURCE replaces the pixels including their alpha, so the canvas holds exactly the fill
        // colour. Later drawing uses OVER, so a transparent source leaves that colour visible.
        cairo_set_operator(m_cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgba(m_cr, ((fill >> 16) & 0xff) / 255.0, ((fill >> 8) & 0xff) / 255.0, (fill & 0xff) / 255.0,
                              (fill >> 24) / 255.0);
        cairo_paint(m_cr);
        cairo_set_operator(m_cr, CAIRO_OPERATOR_OVER);
    }
    ~Canvas()
    {
        cairo_destroy(m_cr);
        cairo_surface_destroy(m_surface);
    }
    // The shaded device area is the whole canvas unless given.
    void Fill(const TQGPaint &paint, double x, double y, double w, double h, const TQGAffineTransform &device = kIdentity,
              TQGIntegerRectangle area = {0, 0, 0, 0})
    {
        // A width of zero stands for an area that was not given.
        if (area.width == 0)
            area = {0, 0, cairo_image_surface_get_width(m_surface), cairo_image_surface_get_height(m_surface)};
        cairo_save(m_cr);
        cairo_matrix_t t_matrix = TQGAffineTransformToCairoMatrix(device);
        // The matrix has to be set before the source, because Cairo ties a pattern to the matrix
        // in force when cairo_set_source is called. It also moves the rectangle drawn below.
        cairo_set_matrix(m_cr, &t_matrix);
        TQGRenderPaint t_render;
        ASSERT_TRUE(paint.Apply(t_render, device, area));
        cairo_set_source(m_cr, t_render.pattern);
        // Cairo took its own reference to the pattern in cairo_set_source, so the render paint can
        // let go before the fill.
        TQGRenderPaintReset(t_render);
        cairo_rectangle(m_cr, x, y, w, h);
        cairo_fill(m_cr);
        // Brings back the earlier matrix and source, so one Fill does not affect the next.
        cairo_restore(m_cr);
        ASSERT_EQ(CAIRO_STATUS_SUCCESS, cairo_status(m_cr));
    }
    uint32_t At(int x, int y)
    {
        // Cairo requires a flush before the pixels of a surface are read directly.
        cairo_surface_flush(m_surface);
        const unsigned char *t_data = cairo_image_surface_get_data(m_surface);
        // The stride counts bytes, so the row is found on the byte pointer and only then indexed
        // as 32-bit ARGB pixels.
        return reinterpret_cast<const uint32_t *>(t_data + y * cairo_image_surface_get_stride(m_surface))[x];
    }

private:
    cairo_surface_t *m_surface;
    cairo_t *m_cr;
};

// Position 0.5 becomes 32767, as 32767.5 is cut off. A slope is 0xFF000000 divided by the distance
// to the next entry, so that distance times slope, shifted right by 24, gives a weight from 0 to
// 255. The empty segment and the last entry have no distance to divide by and hold 0xFF00.
TEST(GradientTest, ColourTableHoldsPositionsAndSlopes)
{
    TQGColorRamp *t_ramp = nullptr;
    const float kPositions[] = {0.0f, 0.5f, 0.5f, 1.0f};
    const uint32_t kColors[] = {kBlack, 0xffff0000, 0xff0000ff, kWhite};
    ASSERT_TRUE(TQGColorRampCreate(kPositions, kColors, 4, t_ramp));
    TQGGradientTableEntry *t_table = nullptr;
    ASSERT_TRUE(TQGGradientTableCreate(*t_ramp, t_table));
    // The table is read after the ramp is released, so its entries must not depend on the ramp.
    // The table belongs to the test, which frees it at the end.
    t_ramp->Release();

    const TQGGradientTableEntry kExpected[] = {
        {0, kBlack, kBlack, 0xFF000000u / 32767},
        {32767, 0xffff0000, 0xffff0000, 0xFF00},  // an empty segment: a hard edge
        {32767, 0xff0000ff, 0xff0000ff, 0xFF000000u / 32768},
        {65535, kWhite, kWhite, 0xFF00},
    };
    for (int i = 0; i < 4; i++)
    {
        EXPECT_EQ(kExpected[i].position, t_table[i].position) << i;
        EXPECT_EQ(kExpected[i].output_color, t_table[i].output_color) << i;
        EXPECT_EQ(kExpected[i].slope, t_table[i].slope) << i;
    }
    TQMemoryFreeArray(t_table);
}

TEST(GradientTest, ColourAtInterpolatesWithinTheSegment)
{
    TQGGeneralizedGradientPaint *t_paint = MakePaint(0, {0.0f, 1.0f}, {kBlack, kWhite}, kIdentity);
    ASSERT_NE(nullptr, t_paint);
    TQGGeneralizedGradientContext t_context;
    ASSERT_TRUE(t_context.Setup(*t_paint, kIdentity));
    // A segment over the full unit gives 0xFF000000 / 65535 = 0xFF00.
    EXPECT_EQ(0xFF00u, t_context.table[0].slope);
    // The same variable goes into each lookup, and the last case steps back from 900000 to 16384,
    // so lookups must not rely on rising positions.
    uindex_t t_segment = 0;
    struct Case
    {
        int64_t t;
        uint32_t color;
    };
    // Halfway, 32768 · 0xFF00 >> 24 is 127, or 0x7f; a quarter gives 63, or 0x3f. Positions
    // outside the unit take the nearest end colour.
    const Case kCases[] = {
        {-5, kBlack}, {0, kBlack}, {32768, 0xff7f7f7f}, {65535, kWhite}, {900000, kWhite}, {16384, 0xff3f3f3f},
    };
    for (const Case &t_case : kCases)
        EXPECT_EQ(t_case.color, t_context.ColorAt(t_case.t, t_segment)) << t_case.t;
    TQGPaintRelease(t_paint);
}

TEST(GradientTest, OptionsFoldRepeatAndWrap)
{
    struct Case
    {
        bool mirror;
        bool wrap;
        int32_t repeats;
        int64_t c;
        int64_t t;
    };
    // Wrapping keeps the low 16 bits first, and repeats multiply after that: 70000 wraps to 4464,
    // and three repeats make it 13392. Without wrap, 30000 · 3 = 90000 folds to 24464; with mirror
    // that lies in the second, reversed copy and becomes 65535 - 24464 = 41071. Unwrapped input
    // outside the unit is not folded, and its sign decides which end colour follows.
    const Case kCases[] = {
        // Repeats without mirror.
        {false, false, 3, 10000, 30000},
        {false, false, 3, 30000, 24464},
        {false, false, 3, 70000, 70000},  // beyond the end: the last colour
        {false, false, 3, -5, -5},
        {false, true, 0, 70000, 4464},
        {false, true, 3, 70000, 13392},
        // Mirror: forwards, backwards, forwards.
        {true, false, 3, 30000, 41071},
        {true, false, 3, 70000, 70000},
        {true, false, 2, 70000, -70000},  // ended backwards: the first colour
        {true, false, 0, 70000, 70000},   // a single copy ends forwards
        {true, false, 1, 30000, 30000},
        {true, true, 1, 70000, 61071},
        {true, true, 1, -1, 0},
        {true, true, 2, 40000, 0xFFFF - (80000 & 0xFFFF)},
    };
    for (const Case &t_case : kCases)
    {
        TQGGeneralizedGradientContext t_context;
        // The folding is tested without Setup, from flags and repeats alone.
        t_context.flags = uint8_t((t_case.mirror ? kTQGGradientFlagMirror : 0) | (t_case.wrap ? kTQGGradientFlagWrap : 0));
        t_context.repeats = t_case.repeats;
        EXPECT_EQ(t_case.t, t_context.ApplyOptions(t_case.c))
            << "mirror " << t_case.mirror << " wrap " << t_case.wrap << " repeats " << t_case.repeats << " c " << t_case.c;
    }
}

// A gradient unit of 100 pixels: u = 655 · X + 327 at pixel X, so the
// weight, and with black to white each channel, is (u · 0xFF00) >> 24.
TEST(GradientTest, LinearKindDrawsExactPixels)
{
    // The step is 65535 / 100, cut to 655, and 327 is half a step, which samples at the pixel
    // centre. At pixel 50, u is 33077 and the weight 128, or 0x80; at pixel 100, u is 65827, past
    // the end, so the last colour applies.
    TQGGeneralizedGradientPaint *t_paint = MakePaint(0, {0.0f, 1.0f}, {kBlack, kWhite}, {100, 0, 0, 1, 0, 0});
    ASSERT_NE(nullptr, t_paint);
    Canvas t_canvas(110, 2);
    t_canvas.Fill(*t_paint, 0, 0, 110, 1);
    EXPECT_EQ(0xff010101u, t_canvas.At(0, 0));
    EXPECT_EQ(0xff808080u, t_canvas.At(50, 0));
    EXPECT_EQ(0xfffdfdfdu, t_canvas.At(99, 0));
    EXPECT_EQ(kWhite, t_canvas.At(100, 0));

    // Only part of the row, and the second row under a device translation:
    // the same gradient positions, moved; only the area is shaded.
    t_canvas.Fill(*t_paint, 40, 1, 70, 1, {1, 0, 0, 1, 10, 0}, {45, 1, 65, 1});
    // Pixel 49 is inside the shaded area but left of the rectangle, which starts at 40 + 10 = 50,
    // so it keeps the empty background. Pixels 60 and 109 match 50 and 99 of the first row.
    EXPECT_EQ(0u, t_canvas.At(49, 1));
    EXPECT_EQ(0xff808080u, t_canvas.At(60, 1));
    EXPECT_EQ(0xfffdfdfdu, t_canvas.At(109, 1));
    TQGPaintRelease(t_paint);
}

TEST(GradientTest, RowsMoveTheAccumulatorsByRowSteps)
{
    // This matrix is a quarter turn with a scale of 100: u follows y and v follows -x. A step down
    // therefore changes u by 655, while a step right leaves it alone.
    TQGGeneralizedGradientPaint *t_paint = MakePaint(0, {0.0f, 1.0f}, {kBlack, kWhite}, {0, 100, -100, 0, 0, 0});
    ASSERT_NE(nullptr, t_paint);
    TQGGeneralizedGradientContext t_context;
    ASSERT_TRUE(t_context.Setup(*t_paint, kIdentity));
    EXPECT_EQ(0, t_context.du_dx);
    EXPECT_EQ(655, t_context.du_dy);
    EXPECT_EQ(-655, t_context.dv_dx);

    uint32_t t_span[8];
    t_context.ShadeSpan(0, 0, t_span, 4);
    int64_t t_row_u = t_context.row_u;
    // A second span on the same row must leave the row accumulator as it is.
    t_context.ShadeSpan(4, 0, t_span, 4);
    EXPECT_EQ(t_row_u, t_context.row_u);
    // Going from row 0 to row 3 skips rows, so three row steps are added at once, 1965 in all.
    t_context.ShadeSpan(0, 3, t_span, 8);
    EXPECT_EQ(t_row_u + 3 * 655, t_context.row_u);
    EXPECT_EQ(3, t_context.last_y);
    TQGPaintRelease(t_paint);
}

TEST(GradientTest, FilterGrowsItsScratchAndSupersamples)
{
    // A hard edge at the middle of a 9-pixel unit falls inside pixel 4.
    const TQGAffineTransform kScale = {9, 0, 0, 1, 0, 0};
    TQGGeneralizedGradientPaint *t_filtered = MakePaint(0, {0.5f, 0.5f}, {kBlack, kWhite}, kScale, 1);
    TQGGeneralizedGradientPaint *t_plain = MakePaint(0, {0.5f, 0.5f}, {kBlack, kWhite}, kScale, 0);
    ASSERT_NE(nullptr, t_filtered);
    ASSERT_NE(nullptr, t_plain);

    TQGGeneralizedGradientContext t_context;
    ASSERT_TRUE(t_context.Setup(*t_filtered, kIdentity));
    std::vector<uint32_t> t_span(100);
    t_context.ShadeSpan(0, 0, t_span.data(), 10);
    // Filtering takes two samples per pixel across, so 10 pixels need 20 entries. The wider span
    // then makes the buffer grow to 200.
    EXPECT_EQ(20u, t_context.scratch_capacity);
    t_context.ShadeSpan(0, 0, t_span.data(), 100);
    EXPECT_EQ(200u, t_context.scratch_capacity);

    Canvas t_canvas(9, 2);
    t_canvas.Fill(*t_filtered, 0, 0, 9, 1);
    t_canvas.Fill(*t_plain, 0, 1, 9, 1);
    // The edge at 0.5 · 9 = 4.5 splits the samples of pixel 4 evenly, and half of 255 is cut to
    // 0x7f. The plain paint takes one sample there, u = 4 · 7281 + 3640 = 32764, just short of the
    // edge at 32767, so it stays black.
    EXPECT_EQ(0xff7f7f7fu, t_canvas.At(4, 0));
    EXPECT_EQ(kBlack, t_canvas.At(4, 1));
    EXPECT_EQ(kWhite, t_canvas.At(5, 0));
    EXPECT_EQ(kWhite, t_canvas.At(5, 1));
    EXPECT_EQ(kBlack, t_canvas.At(3, 0));
    TQGPaintRelease(t_filtered);
    TQGPaintRelease(t_plain);
}

// 32-bit products of the scale and 65535 would overflow here.
TEST(GradientTest, LargeScalesKeepTheirInverse)
{
    const TQGAffineTransform kCases[] = {{1, 0, 0, 100000, 0, 0}, {1, 0, 0, 1e9f, 0, 0}};
    for (const TQGAffineTransform &t_transform : kCases)
    {
        TQGGeneralizedGradientPaint *t_paint = MakePaint(0, {0.0f, 1.0f}, {kBlack, kWhite}, t_transform);
        ASSERT_NE(nullptr, t_paint);
        TQGGeneralizedGradientContext t_context;
        ASSERT_TRUE(t_context.Setup(*t_paint, kIdentity));
        // The x scale is 1, so du_dx must remain a full unit however large the y scale gets. The y
        // step is below one and is cut to 0.
        EXPECT_EQ(65535, t_context.du_dx);
        EXPECT_EQ(0, t_context.dv_dy);
        Canvas t_canvas(4, 4);
        // No pixel is compared here; the asserts inside Fill check that the paint applies and
        // Cairo reports no error under a large device scale.
        t_canvas.Fill(*t_paint, 0, 0, 4, 4, {3e4f, 0, 0, 3e4f, 0, 0});
        TQGPaintRelease(t_paint);
    }
}

TEST(GradientTest, SingularTransformGivesOneColour)
{
    // The determinant is 0.16, not zero, yet such a small scale is treated as singular. A true
    // radial of radius 0.4 would show the last colour, blue, at these pixel centres; the test
    // wants the first colour, red, on all of them.
    TQGGeneralizedGradientPaint *t_paint = MakePaint(1, {0.0f, 1.0f}, {0xffff0000, 0xff0000ff}, {0.4f, 0, 0, 0.4f, 0, 0});
    ASSERT_NE(nullptr, t_paint);
    Canvas t_canvas(5, 5);
    t_canvas.Fill(*t_paint, 0, 0, 5, 5);
    for (int y = 0; y < 5; y++)
        for (int x = 0; x < 5; x++)
            EXPECT_EQ(0xffff0000u, t_canvas.At(x, y));
    TQGPaintRelease(t_paint);
}

TEST(GradientTest, UnknownKindDrawsNothing)
{
    // An unknown kind still makes a paint that applies without error. The green background shows
    // that it leaves the canvas untouched.
    TQGGeneralizedGradientPaint *t_paint = MakePaint(7, {0.0f, 1.0f}, {kBlack, kWhite}, {10, 0, 0, 10, 0, 0});
    ASSERT_NE(nullptr, t_paint);
    Canvas t_canvas(3, 3, 0xff00ff00);
    t_canvas.Fill(*t_paint, 0, 0, 3, 3);
    EXPECT_EQ(0xff00ff00u, t_canvas.At(1, 1));
    TQGPaintRelease(t_paint);
}

// Centre at device (20, 20), ten pixels a unit: u and v share their
// coefficients, so kinds symmetric in u and v draw symmetric images.
const TQGAffineTransform kCentred = {10, 0, 0, 10, 20, 20};

TEST(GradientTest, KindsShapeTheParameter)
{
    const int32_t kSymmetricKinds[] = {kTQGGradientFunctionRadial, kTQGGradientFunctionDiamond, kTQGGradientFunctionXY,
                                       kTQGGradientFunctionSqrtXY};
    for (int32_t t_kind : kSymmetricKinds)
    {
        // Wrap is on so that pixels beyond the first unit still vary; otherwise the corners would
        // compare one flat end colour.
        TQGGeneralizedGradientPaint *t_paint = MakePaint(t_kind, {0.0f, 1.0f}, {kBlack, kWhite}, kCentred, 0, false, true);
        ASSERT_NE(nullptr, t_paint);
        Canvas t_canvas(40, 40);
        t_canvas.Fill(*t_paint, 0, 0, 40, 40);
        for (int i = 0; i < 40; i += 3)
            for (int j = 0; j < 40; j += 7)
                EXPECT_EQ(t_canvas.At(i, j), t_canvas.At(j, i)) << "kind " << t_kind << " at " << i << "," << j;
        TQGPaintRelease(t_paint);
    }

    // Diamond: flat along a column while |v| < |u|; radial is not.
    TQGGeneralizedGradientPaint *t_diamond = MakePaint(3, {0.0f, 1.0f}, {kBlack, kWhite}, kCentred);
    TQGGeneralizedGradientPaint *t_radial = MakePaint(1, {0.0f, 1.0f}, {kBlack, kWhite}, kCentred);
    Canvas t_canvas(40, 80);
    t_canvas.Fill(*t_diamond, 0, 0, 40, 40);
    // The device translation of 40 puts the radial in the lower half, so row 60 here matches row
    // 20 above.
    t_canvas.Fill(*t_radial, 0, 0, 40, 40, {1, 0, 0, 1, 0, 40});
    // At column 24, |u| is 0.45 while |v| is 0.05 and then 0.25, so the larger one, and with it
    // the diamond colour, stays the same. The radius grows between those rows.
    EXPECT_EQ(t_canvas.At(24, 20), t_canvas.At(24, 22));
    EXPECT_NE(t_canvas.At(24, 60), t_canvas.At(24, 62));
    // Radial without wrap: beyond the radius the last colour.
    EXPECT_EQ(kWhite, t_canvas.At(35, 60));
    TQGPaintRelease(t_diamond);
    TQGPaintRelease(t_radial);

    // Conical: the angle grows clockwise from the right (y down).
    TQGGeneralizedGradientPaint *t_conical = MakePaint(2, {0.0f, 1.0f}, {kBlack, kWhite}, kCentred);
    Canvas t_cone(40, 40);
    t_cone.Fill(*t_conical, 0, 0, 40, 40);
    // Black to white gives equal channels, so the low byte is enough. Pixel centres lie half a
    // pixel below the axis, which puts the right-hand sample just after the start of the turn and
    // not at its end.
    uint32_t t_right = t_cone.At(30, 20) & 0xff;
    uint32_t t_below = t_cone.At(20, 30) & 0xff;
    uint32_t t_left = t_cone.At(10, 20) & 0xff;
    uint32_t t_above = t_cone.At(20, 10) & 0xff;
    EXPECT_LT(t_right, t_below);
    EXPECT_LT(t_below, t_left);
    EXPECT_LT(t_left, t_above);
    TQGPaintRelease(t_conical);
}

TEST(GradientTest, ShaderHoldsItsPaintOnce)
{
    TQGGeneralizedGradientPaint *t_paint = MakePaint(5, {0.0f, 1.0f}, {kBlack, kWhite}, kCentred);
    ASSERT_NE(nullptr, t_paint);
    // The paint starts with one reference and the shader adds exactly one, which its release gives
    // back.
    auto *t_shader = new TQGGeneralizedGradientShader(t_paint);
    EXPECT_EQ(2, t_paint->GetReferences());
    t_shader->Release();
    EXPECT_EQ(1, t_paint->GetReferences());

    // Through Cairo, which copies and finishes patterns as it likes.
    {
        Canvas t_canvas(8, 8);
        t_canvas.Fill(*t_paint, 0, 0, 8, 8);
        t_canvas.Fill(*t_paint, 2, 2, 3, 3, {2, 0, 0, 2, 0, 0});
    }
    // The canvas has gone out of scope, so references held through its patterns must be gone too.
    EXPECT_EQ(1, t_paint->GetReferences());
    TQGPaintRelease(t_paint);
}

}  // namespace
