/*
 * Checks paints from creation to pixels: colours, blend modes, gradients, patterns, dashes and
 * stippled masks. A paint is created, applied into a TQGRenderPaint for a matrix and an area, set
 * as a Cairo source, drawn on a small image surface and compared with values worked out by hand.
 * Creation and drawing are separate steps, and several gradients that can be created are refused
 * only when applied. Paints, ramps and dashes are reference counted, so each test releases what it
 * creates, while a render paint is emptied with its reset call. Only the last test needs the
 * library initialised.
 */
#include "graphics/paint.h"

#include "graphics/gradient-shader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{

const TQGAffineTransform kIdentity = {1, 0, 0, 1, 0, 0};
// Passed to Apply by the tests that look at its result or at the render paint and draw nothing.
const TQGIntegerRectangle kNoArea = {0, 0, 0, 0};

// An ARGB32 image surface of known pixels, freed with the test.
class Surface
{
public:
    // Cairo must be told about direct writes: flush before touching the pixels, mark dirty after,
    // or it may go on using stale contents.
    Surface(int width, int height, uint32_t fill = 0) : m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height))
    {
        cairo_surface_flush(m_surface);
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++)
                Row(y)[x] = fill;
        cairo_surface_mark_dirty(m_surface);
        m_cr = cairo_create(m_surface);
    }
    // The context holds its own reference to the surface, so the pixels are freed only once both
    // are gone.
    ~Surface()
    {
        cairo_destroy(m_cr);
        cairo_surface_destroy(m_surface);
    }
    // The stride is in bytes and may exceed width × 4, so the row is found on the byte pointer
    // before the cast.
    uint32_t *Row(int y)
    {
        return reinterpret_cast<uint32_t *>(cairo_image_surface_get_data(m_surface) + y * cairo_image_surface_get_stride(m_surface));
    }
    // The flush makes pending drawing land in memory before it is read.
    uint32_t At(int x, int y)
    {
        cairo_surface_flush(m_surface);
        return Row(y)[x];
    }
    cairo_t *cr() { return m_cr; }

private:
    cairo_surface_t *m_surface;
    cairo_t *m_cr;
};

// Fills (x, y, w, h) with the paint as a context will: the paint applied for
// Cairo's present matrix, its remaining alpha applied through a clip.
void FillWith(cairo_t *cr, const TQGPaint &paint, double x, double y, double w, double h)
{
    TQGRenderPaint t_render;
    cairo_matrix_t t_matrix;
    cairo_get_matrix(cr, &t_matrix);
    cairo_surface_t *t_target = cairo_get_target(cr);
    // The area handed to Apply is the whole target in device pixels, whatever rectangle is filled.
    TQGIntegerRectangle t_area = {0, 0, cairo_image_surface_get_width(t_target), cairo_image_surface_get_height(t_target)};
    // A refused paint ends this helper only; the caller goes on and its pixel checks then fail
    // too.
    ASSERT_TRUE(paint.Apply(t_render, TQGAffineTransformFromCairoMatrix(t_matrix), t_area));
    double t_alpha = TQGRenderPaintSetSource(t_render, cr);
    // A plain fill takes no alpha, so the rectangle becomes a clip and the paint goes through it
    // with t_alpha. The save and restore keep that clip from narrowing later drawing.
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, t_alpha);
    cairo_restore(cr);
    // The context keeps its own reference to the source pattern, so the render paint can let go of
    // its one here.
    TQGRenderPaintReset(t_render);
}

// Channels are compared one by one, so a rounding step in one never hides in or spills into
// another: with tolerance 1, 0xff80007f and 0xff7f0080 count as near.
void ExpectNear(uint32_t expected, uint32_t actual, int tolerance)
{
    for (int t_shift = 0; t_shift < 32; t_shift += 8)
    {
        int t_e = int((expected >> t_shift) & 0xff);
        int t_a = int((actual >> t_shift) & 0xff);
        EXPECT_LE(std::abs(t_e - t_a), tolerance) << std::hex << "expected 0x" << expected << " got 0x" << actual;
    }
}

TEST(PaintTest, ColourPackingTruncatesAndClamps)
{
    struct Case
    {
        float red, green, blue, alpha;
        uint32_t packed;
    };
    // Each channel is clamped to 0 to 1, multiplied by 255 and cut: 0.999 gives 254 (0xfe), 0.25
    // gives 63 (0x3f) and 0.002 gives 0. NaN counts as 0. The colour is not premultiplied, as the
    // red of 0xfe beside an alpha of 0x3f shows.
    const Case kCases[] = {
        {1.0f, 0.5f, 0.0f, 1.0f, 0xffff7f00},
        {NAN, -0.5f, 2.0f, 0.0f, 0x00ff00ff},
        {0.999f, 0.002f, 0.5f, 0.25f, 0x3ffe007f},
    };
    for (const Case &t_case : kCases)
        EXPECT_EQ(t_case.packed, TQGColorPack(t_case.red, t_case.green, t_case.blue, t_case.alpha));

    TQGPaint *t_paint = nullptr;
    ASSERT_TRUE(TQGPaintCreateWithColor(1.0f, 0.5f, 0.0f, 1.0f, t_paint));
    auto *t_solid = dynamic_cast<TQGSolidPaint *>(t_paint);
    ASSERT_NE(nullptr, t_solid);
    EXPECT_EQ(0xffff7f00u, t_solid->GetColor());
    TQGPaintRelease(t_paint);

    // A pointer that is not null beforehand proves that the call writes null itself: having no
    // paint is a success, not a failure.
    t_paint = reinterpret_cast<TQGPaint *>(1);
    EXPECT_TRUE(TQGPaintCreateWithNone(t_paint));
    EXPECT_EQ(nullptr, t_paint);
    TQGPaintRelease(nullptr);
    EXPECT_EQ(nullptr, TQGPaintRetain(nullptr));
}

TEST(PaintTest, BlendModesMapToCairoOperators)
{
    EXPECT_EQ(CAIRO_OPERATOR_CLEAR, TQGBlendModeToCairoOperator(kTQGBlendModeClear));
    // Several modes share an operator: copy draws as source-over, and both plus modes add.
    EXPECT_EQ(CAIRO_OPERATOR_OVER, TQGBlendModeToCairoOperator(kTQGBlendModeCopy));
    EXPECT_EQ(CAIRO_OPERATOR_ADD, TQGBlendModeToCairoOperator(kTQGBlendModePlusDarker));
    EXPECT_EQ(CAIRO_OPERATOR_ADD, TQGBlendModeToCairoOperator(kTQGBlendModePlusLighter));
    EXPECT_EQ(CAIRO_OPERATOR_SOFT_LIGHT, TQGBlendModeToCairoOperator(kTQGBlendModeSoftLight));
    EXPECT_EQ(CAIRO_OPERATOR_HARD_LIGHT, TQGBlendModeToCairoOperator(kTQGBlendModeHardLight));
    EXPECT_EQ(CAIRO_OPERATOR_HSL_LUMINOSITY, TQGBlendModeToCairoOperator(kTQGBlendModeLuminosity));
    // Legacy inks and anything out of range draw as source-over.
    EXPECT_EQ(CAIRO_OPERATOR_OVER, TQGBlendModeToCairoOperator(40));
    EXPECT_EQ(CAIRO_OPERATOR_OVER, TQGBlendModeToCairoOperator(28));
    EXPECT_EQ(CAIRO_OPERATOR_OVER, TQGBlendModeToCairoOperator(uint32_t(-1)));
}

// The unbounded classification must match what Cairo really does: draw a
// one-pixel rectangle with each mode and see whether a pixel outside it moved.
TEST(PaintTest, UnboundedModesAreExactlyThoseThatTouchUncoveredPixels)
{
    for (uint32_t t_mode = 0; t_mode <= 53; t_mode++)
    {
        // The rectangle covers pixel 0 alone. Pixel 2 is read because it lies clear of the
        // rectangle's edge, so a change there can only come from an operator that works outside
        // the shape.
        Surface t_surface(3, 1, 0x800000ff);
        cairo_t *cr = t_surface.cr();
        cairo_set_operator(cr, TQGBlendModeToCairoOperator(t_mode));
        cairo_set_source_rgba(cr, 1.0, 0.0, 0.0, 0.5);
        cairo_rectangle(cr, 0, 0, 1, 1);
        cairo_fill(cr);
        bool t_outside_changed = t_surface.At(2, 0) != 0x800000ff;
        EXPECT_EQ(TQGBlendModeIsUnbounded(t_mode), t_outside_changed) << "mode " << t_mode;
    }
}

TEST(PaintTest, BlendModesOnKnownColours)
{
    // Half-transparent red over opaque blue, premultiplied: source-over gives
    // (128 + 0, 0, 0 + 255 · 127 / 255) and alpha 255.
    struct Case
    {
        uint32_t mode;
        uint32_t expected;
    };
    // The backdrop is opaque, which settles most rows. Destination-out keeps 127 / 255 of it;
    // multiply has no channel in common with red, so only the uncovered share of blue, 127,
    // remains; adding gives red 128 and holds alpha at 255.
    const Case kCases[] = {
        {kTQGBlendModeSourceOver, 0xff80007f},
        {kTQGBlendModeCopy, 0xff80007f},
        {kTQGBlendModeClear, 0x00000000},
        {kTQGBlendModeDestinationOver, 0xff0000ff},
        {kTQGBlendModeDestinationOut, 0x7f00007f},
        {kTQGBlendModeMultiply, 0xff00007f},
        {kTQGBlendModePlusLighter, 0xff8000ff},
    };
    for (const Case &t_case : kCases)
    {
        Surface t_surface(1, 1, 0xff0000ff);
        cairo_t *cr = t_surface.cr();
        cairo_set_operator(cr, TQGBlendModeToCairoOperator(t_case.mode));
        // An alpha of 128 / 255 is exactly 0x80 in eight bits, so the expected values carry no
        // rounding from the source.
        cairo_set_source_rgba(cr, 1.0, 0.0, 0.0, 128.0 / 255.0);
        cairo_paint(cr);
        ExpectNear(t_case.expected, t_surface.At(0, 0), 1);
    }
}

TEST(PaintTest, RampsNeedStops)
{
    // A ramp needs at least one stop and an array of colours. Positions may be null, as a later
    // test shows.
    const float kPositions[] = {0.0f};
    const uint32_t kColors[] = {0xff000000};
    TQGColorRamp *t_ramp = nullptr;
    EXPECT_FALSE(TQGColorRampCreate(kPositions, kColors, 0, t_ramp));
    EXPECT_FALSE(TQGColorRampCreate(kPositions, nullptr, 1, t_ramp));
    TQGPaint *t_paint = nullptr;
    // With no stops a gradient is refused for either function, 0 or 4.
    EXPECT_FALSE(TQGGradientCreate(0, kPositions, kColors, 0, false, false, 0, kIdentity, 0, t_paint));
    EXPECT_FALSE(TQGGradientCreate(4, kPositions, kColors, 0, false, false, 0, kIdentity, 0, t_paint));

    // Four floats make one stop, packed with the same cut as a single colour: 0.5 becomes 0x7f.
    const float kFloatColors[] = {1.0f, 0.5f, 0.0f, 1.0f};
    ASSERT_TRUE(TQGColorRampCreateWithFloatColors(kPositions, kFloatColors, 1, t_ramp));
    EXPECT_EQ(0xffff7f00u, t_ramp->GetColors()[0]);
    t_ramp->Release();
}

TEST(PaintTest, GradientsHoldTheirRamp)
{
    const float kPositions[] = {0.0f, 1.0f};
    const uint32_t kColors[] = {0xffff0000, 0xff0000ff};
    TQGColorRamp *t_ramp = nullptr;
    ASSERT_TRUE(TQGColorRampCreate(kPositions, kColors, 2, t_ramp));
    TQGPaint *t_paint = nullptr;
    ASSERT_TRUE(TQGRadialGradientCreate(0, 0, 5, t_ramp, kTQGGradientTileModeClamp, kIdentity, t_paint));
    // One reference belongs to this test and one to the paint.
    EXPECT_EQ(2, t_ramp->GetReferences());
    // Retaining the paint raises the paint's own count and leaves the ramp's alone; the ramp loses
    // a reference only when the last one to the paint goes.
    TQGPaintRetain(t_paint);
    TQGPaintRelease(t_paint);
    EXPECT_EQ(2, t_ramp->GetReferences());
    TQGPaintRelease(t_paint);
    EXPECT_EQ(1, t_ramp->GetReferences());
    t_ramp->Release();
}

struct ExpectedStop
{
    float position;
    uint32_t color;
};

void ExpectRamp(const TQGColorRamp &ramp, const std::vector<ExpectedStop> &stops)
{
    // The sizes must agree before the loop, which indexes the ramp by the expected count.
    ASSERT_EQ(stops.size(), ramp.GetCount());
    for (size_t i = 0; i < stops.size(); i++)
    {
        // Positions such as 1 / 3 are not exact in float, so they get a tolerance; colours must
        // match to the bit.
        EXPECT_NEAR(stops[i].position, ramp.GetPositions()[i], 1e-6) << "stop " << i;
        EXPECT_EQ(stops[i].color, ramp.GetColors()[i]) << "stop " << i;
    }
}

constexpr uint32_t kRed = 0xffff0000;
constexpr uint32_t kBlue = 0xff0000ff;

TEST(PaintTest, GradientCreateExpandsMirrorAndRepeats)
{
    const float kPositions[] = {0.0f, 1.0f};
    const uint32_t kColors[] = {kRed, kBlue};
    const TQGAffineTransform kScale = {100, 0, 0, 100, 0, 0};

    // Mirror with three repeats: forward, backward, forward.
    TQGPaint *t_paint = nullptr;
    // The three flags and counts after the stop count are mirror, wrap and repeats.
    ASSERT_TRUE(TQGGradientCreate(kTQGGradientFunctionLinear, kPositions, kColors, 2, true, false, 3, kScale, 0, t_paint));
    auto *t_linear = dynamic_cast<TQGLinearGradientPaint *>(t_paint);
    ASSERT_NE(nullptr, t_linear);
    // Each copy takes a third of the ramp, and the middle one runs from blue back to red. Joints
    // hold two stops at the same position, one from each neighbour.
    ExpectRamp(*t_linear->GetRamp(), {{0, kRed}, {1 / 3.0f, kBlue}, {1 / 3.0f, kBlue}, {2 / 3.0f, kRed}, {2 / 3.0f, kRed}, {1, kBlue}});
    EXPECT_EQ(kTQGGradientTileModeClamp, t_linear->GetTile());
    // The gradient itself runs over a length of 1; its size comes from the transform, here a scale
    // of 100.
    EXPECT_EQ(1.0f, t_linear->GetEnd().x);
    EXPECT_EQ(100.0f, t_linear->GetTransform().a);
    TQGPaintRelease(t_paint);

    // Wrap and mirror: one forward-backward pair over 2 / repeats, repeated.
    ASSERT_TRUE(TQGGradientCreate(kTQGGradientFunctionRadial, kPositions, kColors, 2, true, true, 4, kScale, 0, t_paint));
    auto *t_radial = dynamic_cast<TQGRadialGradientPaint *>(t_paint);
    ASSERT_NE(nullptr, t_radial);
    ExpectRamp(*t_radial->GetRamp(), {{0, kRed}, {0.5f, kBlue}, {0.5f, kBlue}, {1, kRed}});
    // With four repeats the pair covers 2 / 4 = 0.5 of the unit radius, and the repeat tile mode
    // supplies the second pair.
    EXPECT_EQ(0.5f, t_radial->GetRadius());
    EXPECT_EQ(kTQGGradientTileModeRepeat, t_radial->GetTile());
    TQGPaintRelease(t_paint);

    // The conical kind ignores wrap's pairing: still three copies.
    ASSERT_TRUE(TQGGradientCreate(kTQGGradientFunctionConical, kPositions, kColors, 2, true, true, 3, kScale, 0, t_paint));
    auto *t_sweep = dynamic_cast<TQGSweepGradientPaint *>(t_paint);
    ASSERT_NE(nullptr, t_sweep);
    // Three copies of two stops make six.
    EXPECT_EQ(6u, t_sweep->GetRamp()->GetCount());
    TQGPaintRelease(t_paint);

    // Neither mirror nor repeats: the ramp as given.
    ASSERT_TRUE(TQGGradientCreate(kTQGGradientFunctionLinear, kPositions, kColors, 2, false, true, 0, kScale, 0, t_paint));
    t_linear = dynamic_cast<TQGLinearGradientPaint *>(t_paint);
    ASSERT_NE(nullptr, t_linear);
    ExpectRamp(*t_linear->GetRamp(), {{0, kRed}, {1, kBlue}});
    TQGPaintRelease(t_paint);
}

TEST(PaintTest, GradientCreateChoosesTheGeneralizedShader)
{
    const float kPositions[] = {0.0f, 1.0f};
    const uint32_t kColors[] = {kRed, kBlue};
    struct Case
    {
        int32_t function;
        int32_t filter;
    };
    // The function and filter of each case: functions 3 and 6 take this paint even with filter 0,
    // while functions 0 and 2 take it once the filter is not 0.
    const Case kCases[] = {{3, 0}, {6, 0}, {0, 1}, {2, 3}};
    for (const Case &t_case : kCases)
    {
        TQGPaint *t_paint = nullptr;
        ASSERT_TRUE(TQGGradientCreate(t_case.function, kPositions, kColors, 2, true, false, 3, kIdentity, t_case.filter, t_paint));
        auto *t_general = dynamic_cast<TQGGeneralizedGradientPaint *>(t_paint);
        ASSERT_NE(nullptr, t_general);
        EXPECT_EQ(t_case.function, t_general->GetFunction());
        EXPECT_EQ(3, t_general->GetRepeats());
        EXPECT_TRUE(t_general->GetMirror());
        // Not expanded: the shader evaluates mirror and repeats itself.
        EXPECT_EQ(2u, t_general->GetRamp()->GetCount());
        TQGPaintRelease(t_paint);
    }

    // Function -1 succeeds with no paint at all, so a caller has to look at the pointer as well as
    // the result.
    TQGPaint *t_paint = reinterpret_cast<TQGPaint *>(1);
    EXPECT_TRUE(TQGGradientCreate(-1, kPositions, kColors, 2, false, false, 0, kIdentity, 0, t_paint));
    EXPECT_EQ(nullptr, t_paint);
}

// The pixel centre x + 0.5 maps to t = x / 100 on a gradient from 0.5 to 100.5.
TEST(PaintTest, LinearGradientHitsStopsAtTheirOffsets)
{
    const float kPositions[] = {0.0f, 0.2f, 1.0f};
    const uint32_t kColors[] = {kRed, 0xff00ff00, kBlue};
    TQGColorRamp *t_ramp = nullptr;
    ASSERT_TRUE(TQGColorRampCreate(kPositions, kColors, 3, t_ramp));
    TQGPaint *t_paint = nullptr;
    ASSERT_TRUE(TQGLinearGradientCreate(0.5f, 0, 100.5f, 0, t_ramp, kTQGGradientTileModeClamp, kIdentity, t_paint));
    // The paint holds its own reference, so the ramp stays alive for the drawing below.
    t_ramp->Release();

    // The surface is wider than the gradient, so pixel 101 lies past the end, at t = 1.01, and
    // shows the clamped last stop.
    Surface t_surface(102, 1);
    FillWith(t_surface.cr(), *t_paint, 0, 0, 102, 1);
    ExpectNear(kRed, t_surface.At(0, 0), 1);
    // Pixel 20 has its centre at 20.5, which gives t = 0.2, exactly the middle stop.
    ExpectNear(0xff00ff00, t_surface.At(20, 0), 1);
    ExpectNear(kBlue, t_surface.At(100, 0), 1);
    ExpectNear(kBlue, t_surface.At(101, 0), 0);
    // Halfway between red and green.
    ExpectNear(0xff808000, t_surface.At(10, 0), 2);
    TQGPaintRelease(t_paint);
}

// Stops are interpolated unpremultiplied: halfway from opaque red to
// transparent blue the blue channel is present, not 0.
TEST(PaintTest, GradientsInterpolateUnpremultiplied)
{
    const float kPositions[] = {0.0f, 1.0f};
    const uint32_t kColors[] = {kRed, 0x000000ff};
    TQGColorRamp *t_ramp = nullptr;
    ASSERT_TRUE(TQGColorRampCreate(kPositions, kColors, 2, t_ramp));
    TQGPaint *t_paint = nullptr;
    // The centre of pixel 1 is 1.5, halfway between 0.5 and 2.5.
    ASSERT_TRUE(TQGLinearGradientCreate(0.5f, 0, 2.5f, 0, t_ramp, kTQGGradientTileModeClamp, kIdentity, t_paint));
    Surface t_surface(3, 1);
    FillWith(t_surface.cr(), *t_paint, 0, 0, 3, 1);
    // Unpremultiplied (127.5, 0, 127.5) at alpha 127.5, then premultiplied.
    ExpectNear(0x80400040, t_surface.At(1, 0), 1);
    TQGPaintRelease(t_paint);

    // The sweep gradient is ours: its interpolation must agree.
    EXPECT_EQ(0x80400040u, TQGColorRampEvaluate(*t_ramp, 0.5));
    // Positions outside 0 to 1 take the nearest end stop. The last one comes back as 0 because the
    // result is premultiplied and its alpha is 0, even though its blue is 0xff.
    EXPECT_EQ(0xffff0000u, TQGColorRampEvaluate(*t_ramp, -1.0));
    EXPECT_EQ(0x00000000u, TQGColorRampEvaluate(*t_ramp, 2.0));
    t_ramp->Release();
}

TEST(PaintTest, TileModesRepeatAndMirror)
{
    const float kPositions[] = {0.0f, 1.0f};
    const uint32_t kColors[] = {0xff000000, 0xffffffff};
    TQGColorRamp *t_ramp = nullptr;
    ASSERT_TRUE(TQGColorRampCreate(kPositions, kColors, 2, t_ramp));
    struct Case
    {
        int32_t tile;
        uint32_t pixel_12;
    };
    // Gradient from 0 to 10: pixel 12 (centre 12.5) is t = 1.25.
    const Case kCases[] = {
        {kTQGGradientTileModeClamp, 0xffffffff},
        {kTQGGradientTileModeRepeat, 0xff404040},
        {kTQGGradientTileModeMirror, 0xffbfbfbf},
        {7, 0xffffffff},
    };
    for (const Case &t_case : kCases)
    {
        TQGPaint *t_paint = nullptr;
        ASSERT_TRUE(TQGLinearGradientCreate(0, 0, 10, 0, t_ramp, t_case.tile, kIdentity, t_paint));
        Surface t_surface(20, 1);
        FillWith(t_surface.cr(), *t_paint, 0, 0, 20, 1);
        ExpectNear(t_case.pixel_12, t_surface.At(12, 0), 1);
        TQGPaintRelease(t_paint);
    }
    t_ramp->Release();
}

TEST(PaintTest, UndrawableGradientsAreRefused)
{
    const uint32_t kColors[] = {kRed, kBlue};
    TQGColorRamp *t_ramp = nullptr;
    // Without positions the stops are spread evenly, so the second of two stands at 1.
    ASSERT_TRUE(TQGColorRampCreate(nullptr, kColors, 2, t_ramp));
    EXPECT_EQ(1.0f, t_ramp->GetPositions()[1]);
    TQGRenderPaint t_render;
    TQGPaint *t_paint = nullptr;

    // Creation accepts a radius of 0, and Apply is what turns it down. Code that draws must
    // therefore check Apply's result.
    ASSERT_TRUE(TQGRadialGradientCreate(0, 0, 0, t_ramp, 0, kIdentity, t_paint));
    EXPECT_FALSE(t_paint->Apply(t_render, kIdentity, kNoArea));
    TQGPaintRelease(t_paint);

    // The first circle's radius of -1 is what makes this one undrawable.
    ASSERT_TRUE(TQGTwoPointConicalGradientCreate(0, 0, -1, 5, 5, 3, t_ramp, 0, kIdentity, t_paint));
    EXPECT_FALSE(t_paint->Apply(t_render, kIdentity, kNoArea));
    TQGPaintRelease(t_paint);

    // The determinant is 1 × 4 - 2 × 2 = 0, so the matrix has no inverse and device pixels cannot
    // be mapped back onto the gradient.
    const TQGAffineTransform kSingular = {1, 2, 2, 4, 0, 0};
    ASSERT_TRUE(TQGLinearGradientCreate(0, 0, 1, 0, t_ramp, 0, kSingular, t_paint));
    EXPECT_FALSE(t_paint->Apply(t_render, kIdentity, kNoArea));
    TQGPaintRelease(t_paint);

    // Beyond pixman's fixed-point range Cairo would fail the drawing for
    // good: such gradients are refused at set-up instead.
    for (const TQGAffineTransform &t_far :
         {TQGAffineTransform{5, 0, 0, 5, 2e7f, 0}, TQGAffineTransform{4, 0, 0, -1.5e-5f, 5, 5}})
    {
        // Cairo maps device points to the pattern, so the inverse counts. The first matrix inverts
        // to an offset of -2e7 / 5 = -4,000,000 and the second to a scale of about 66,667, while
        // 16.16 fixed point ends just below 32,768.
        ASSERT_TRUE(TQGLinearGradientCreate(0, 0, 1, 0, t_ramp, 0, t_far, t_paint));
        EXPECT_FALSE(t_paint->Apply(t_render, kIdentity, kNoArea));
        TQGPaintRelease(t_paint);
    }
    // Large numbers alone are no reason to refuse: with the device scale of 2 the inverse has a
    // scale of 1 / 600 and offsets of only a few units.
    const TQGAffineTransform kLarge = {300, 0, 0, 300, 1000, 2000};
    ASSERT_TRUE(TQGLinearGradientCreate(0, 0, 1, 0, t_ramp, 0, kLarge, t_paint));
    EXPECT_TRUE(t_paint->Apply(t_render, TQGAffineTransform{2, 0, 0, 2, 0, 0}, kNoArea));
    TQGPaintRelease(t_paint);
    // The last Apply succeeded and left a pattern in the render paint, which the reset frees and
    // sets to null.
    TQGRenderPaintReset(t_render);

    EXPECT_EQ(nullptr, t_render.pattern);
    t_ramp->Release();
}

TEST(PaintTest, SweepGradientTurnsClockwiseFromTheXAxis)
{
    const float kPositions[] = {0.0f, 1.0f};
    const uint32_t kColors[] = {0xff000000, 0xffffffff};
    TQGColorRamp *t_ramp = nullptr;
    ASSERT_TRUE(TQGColorRampCreate(kPositions, kColors, 2, t_ramp));
    TQGPaint *t_paint = nullptr;
    // Centre (0, 0) moved to the device point (20.5, 20.5) by the device matrix.
    ASSERT_TRUE(TQGSweepGradientCreate(0, 0, t_ramp, 0, kIdentity, t_paint));
    t_ramp->Release();

    Surface t_surface(41, 41);
    // The translation goes into Cairo's matrix, which FillWith reads and hands to Apply, so this
    // also tests that the paint follows the device matrix.
    cairo_translate(t_surface.cr(), 20.5, 20.5);
    FillWith(t_surface.cr(), *t_paint, -20.5, -20.5, 41, 41);
    // A quarter turn below the centre (y grows downwards), half a turn to its
    // left, three quarters above.
    EXPECT_EQ(0xff404040u, t_surface.At(20, 40));
    // Half of 255 is 127.5, which rounds to 0x80; the quarter and three-quarter turns give 63.75
    // and 191.25, hence 0x40 and 0xbf.
    EXPECT_EQ(0xff808080u, t_surface.At(0, 20));
    EXPECT_EQ(0xffbfbfbfu, t_surface.At(20, 0));
    // On the x axis the first and last stops meet. An angle of exactly 0 must take the first one,
    // black, and not white.
    EXPECT_EQ(0xff000000u, t_surface.At(40, 20));
    TQGPaintRelease(t_paint);
}

TEST(PaintTest, RenderPaintAlphaScalesPatterns)
{
    TQGRenderPaint t_render;
    // Without a pattern the colour carries its own alpha into the source, so nothing remains to
    // apply and the result is 1. With a pattern the source cannot carry it, and 0x80 comes back as
    // 128 / 255 for the caller to use.
    t_render.color = 0x80123456;
    Surface t_surface(1, 1);
    EXPECT_EQ(1.0, TQGRenderPaintSetSource(t_render, t_surface.cr()));
    // The render paint now owns this pattern, and its reset both destroys it and puts the colour
    // back to opaque black.
    t_render.pattern = cairo_pattern_create_rgb(1, 0, 0);
    EXPECT_NEAR(128.0 / 255.0, TQGRenderPaintSetSource(t_render, t_surface.cr()), 1e-9);
    TQGRenderPaintReset(t_render);
    EXPECT_EQ(nullptr, t_render.pattern);
    EXPECT_EQ(0xff000000u, t_render.color);
}

TEST(PaintTest, DashesBecomeCairoIntervals)
{
    // An odd number of lengths swaps on and off at each pass, so the three are written out twice
    // to give a full period of 3 + 1 + 2 + 3 + 1 + 2 = 12.
    const float kOdd[] = {3, 1, 2};
    TQGDashes *t_dashes = nullptr;
    ASSERT_TRUE(TQGDashesCreate(-1.0f, kOdd, 3, t_dashes));
    EXPECT_EQ(1, t_dashes->references);
    // Retain returns the same pointer, and the release that follows leaves one reference.
    EXPECT_EQ(t_dashes, TQGDashesRetain(t_dashes));
    TQGDashesRelease(t_dashes);

    TQGDashEffect t_effect;
    ASSERT_TRUE(TQGDashesToCairoEffect(t_dashes, t_effect));
    ASSERT_EQ(6u, t_effect.count);
    const double kExpected[] = {3, 1, 2, 3, 1, 2};
    for (uindex_t i = 0; i < 6; i++)
        EXPECT_EQ(kExpected[i], t_effect.intervals[i]);
    // A negative phase counts back from the end of the 12-unit period.
    EXPECT_EQ(11.0, t_effect.offset);
    TQGDashesRelease(t_dashes);

    // Unusable lengths leave the effect as it was.
    const float kNegative[] = {3, -1};
    // Creation takes any lengths, and only the conversion checks them. The count of 6 afterwards
    // is left over from the first conversion.
    ASSERT_TRUE(TQGDashesCreate(0.0f, kNegative, 2, t_dashes));
    EXPECT_FALSE(TQGDashesToCairoEffect(t_dashes, t_effect));
    EXPECT_EQ(6u, t_effect.count);
    TQGDashesRelease(t_dashes);
    // Lengths that add up to 0 give no period to repeat, so they are refused as well.
    const float kZero[] = {0, 0};
    ASSERT_TRUE(TQGDashesCreate(0.0f, kZero, 2, t_dashes));
    EXPECT_FALSE(TQGDashesToCairoEffect(t_dashes, t_effect));
    TQGDashesRelease(t_dashes);

    const float kLong[] = {4, 2};
    // The period is 6, and a phase of 13 comes down to 13 - 2 × 6 = 1.
    ASSERT_TRUE(TQGDashesCreate(13.0f, kLong, 2, t_dashes));
    ASSERT_TRUE(TQGDashesToCairoEffect(t_dashes, t_effect));
    EXPECT_EQ(1.0, t_effect.offset);
    // Drawn: from offset 1 the line is on for 3, off for 2, on for 4.
    Surface t_surface(10, 1);
    cairo_t *cr = t_surface.cr();
    TQGDashEffectApply(t_effect, cr);
    // A Cairo context stays in error once a dash is rejected and ignores later drawing, so the
    // status is checked before the stroke.
    EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_status(cr));
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1);
    // A line of width 1 along y = 0.5 fills the pixel row exactly, so there is no partial coverage
    // and pixels are either black or clear.
    cairo_move_to(cr, 0, 0.5);
    cairo_line_to(cr, 10, 0.5);
    cairo_stroke(cr);
    const uint32_t kLine[] = {1, 1, 1, 0, 0, 1, 1, 1, 1, 0};
    for (int x = 0; x < 10; x++)
        EXPECT_EQ(kLine[x] ? 0xff000000u : 0u, t_surface.At(x, 0)) << "x " << x;
    TQGDashesRelease(t_dashes);

    // No lengths: a solid line.
    ASSERT_TRUE(TQGDashesCreate(5.0f, nullptr, 0, t_dashes));
    // The effect still holds the earlier intervals; converting dashes without lengths has to empty
    // it, not leave it alone.
    ASSERT_TRUE(TQGDashesToCairoEffect(t_dashes, t_effect));
    EXPECT_EQ(0u, t_effect.count);
    EXPECT_EQ(nullptr, t_effect.intervals);
    TQGDashesRelease(t_dashes);
    TQGDashesRelease(nullptr);
    TQGDashEffectClear(t_effect);
}

TEST(PaintTest, StippleKeepsEveryOtherPixelFromTheMaskCorner)
{
    // A fully covered 3 × 2 mask at (5, 7), with partial coverage in one
    // pixel and a row longer than the mask.
    uint8_t t_pixels[] = {
        255, 1, 255, 99,
        255, 255, 255, 99,
    };
    // The bounds are left 5, top 7, right 8 and bottom 9. Rows are 4 bytes long, so each 99 is
    // padding that must not reach the result.
    TQGMask t_source{t_pixels, 5, 7, 8, 9, 4, kTQGMaskFormatEightBit};
    TQGMask t_result{};
    ASSERT_TRUE(TQGStippleMask(t_source, t_result));
    EXPECT_EQ(5, t_result.left);
    EXPECT_EQ(9, t_result.bottom);
    // Result rows are packed to the mask's width of 3, without the source's padding.
    ASSERT_EQ(3u, t_result.row_bytes);
    // A pixel is kept where its column plus its row, counted from the mask's corner, is odd. The
    // kept pixel of coverage 1 comes out as 255: partial coverage becomes full.
    const uint8_t kExpected[] = {0, 255, 0, 255, 0, 255};
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(kExpected[i], t_result.image[i]) << "byte " << i;
    TQGMaskFreeImage(t_result.image);

    // Without an image only the geometry is worked out, so the bounds and row length are filled in
    // and no memory is handed back.
    t_source.image = nullptr;
    ASSERT_TRUE(TQGStippleMask(t_source, t_result));
    EXPECT_EQ(nullptr, t_result.image);
    EXPECT_EQ(3u, t_result.row_bytes);

    // Only a mask with a byte for each pixel can be stippled here; the one-bit format fails.
    t_source.format = kTQGMaskFormatOneBit;
    EXPECT_FALSE(TQGStippleMask(t_source, t_result));
}

TEST(PaintTest, PatternPaintRepeatsTheImage)
{
    uint32_t t_pixels[] = {0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff};
    TQGRaster t_raster{kTQGRasterFormatPremultiplied, 2, 2, 8, t_pixels};
    TQGImageRef t_image = nullptr;
    ASSERT_TRUE(TQGImageCreateWithRaster(t_raster, t_image));
    TQGPaint *t_paint = nullptr;
    // Offset by one pixel: the pattern starts at (1, 0).
    ASSERT_TRUE(TQGPaintCreateWithPattern(t_image, {1, 0, 0, 1, 1, 0}, kTQGImageFilterNone, t_paint));
    // The paint keeps the image alive by itself, so the test's reference can go before drawing.
    TQGImageRelease(t_image);

    Surface t_surface(4, 2);
    FillWith(t_surface.cr(), *t_paint, 0, 0, 4, 2);
    // The shift by one puts the image's second column in column 0, wrapped round from the left,
    // and its first column in column 1.
    const uint32_t kExpected[2][4] = {
        {0xff00ff00, 0xffff0000, 0xff00ff00, 0xffff0000},
        {0xffffffff, 0xff0000ff, 0xffffffff, 0xff0000ff},
    };
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 4; x++)
            EXPECT_EQ(kExpected[y][x], t_surface.At(x, y)) << x << "," << y;

    // The paint's filter is set for filters 0-3 only.
    TQGRenderPaint t_render;
    // The render paint starts with a different filter, so the check below shows that Apply
    // replaced it with the paint's own.
    t_render.filter = kTQGImageFilterHigh;
    ASSERT_TRUE(t_paint->Apply(t_render, kIdentity, kNoArea));
    EXPECT_EQ(kTQGImageFilterNone, t_render.filter);
    EXPECT_EQ(CAIRO_FILTER_NEAREST, cairo_pattern_get_filter(t_render.pattern));
    TQGPaintRelease(t_paint);

    ASSERT_TRUE(TQGImageCreateWithRaster(t_raster, t_image));
    // Filter 9 is outside 0 to 3, so this paint leaves the render paint's filter alone and the
    // pattern is sampled with whatever is set there.
    ASSERT_TRUE(TQGPaintCreateWithPattern(t_image, kIdentity, 9, t_paint));
    TQGImageRelease(t_image);
    ASSERT_TRUE(t_paint->Apply(t_render, kIdentity, kNoArea));
    // This value is still the one left by the previous paint.
    EXPECT_EQ(kTQGImageFilterNone, t_render.filter);
    // With the low filter set by the caller, the same paint now gives a bilinear pattern.
    t_render.filter = kTQGImageFilterLow;
    ASSERT_TRUE(t_paint->Apply(t_render, kIdentity, kNoArea));
    EXPECT_EQ(CAIRO_FILTER_BILINEAR, cairo_pattern_get_filter(t_render.pattern));
    TQGRenderPaintReset(t_render);
    TQGPaintRelease(t_paint);
}

TEST(PaintTest, LibraryKeepsOneSharedBlackPaint)
{
    ASSERT_TRUE(TQGraphicsInitialize());
    // The count of 1 below shows that the getter adds no reference: the library owns this paint,
    // and a caller must not release it without retaining it first.
    auto *t_paint = dynamic_cast<TQGSolidPaint *>(TQGraphicsGetDefaultFillPaint());
    ASSERT_NE(nullptr, t_paint);
    EXPECT_EQ(0xff000000u, t_paint->GetColor());
    EXPECT_EQ(1, t_paint->GetReferences());
    TQGraphicsFinalize();
    // Finalizing drops the shared paint and clears the pointer, so t_paint must not be used from
    // here on.
    EXPECT_EQ(nullptr, TQGraphicsGetDefaultFillPaint());
}

}  // namespace
