#include "graphics/context.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{

class ContextTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(TQGraphicsInitialize()); }
    void TearDown() override { TQGraphicsFinalize(); }
};

uint32_t Pixel(TQGContext *context, uint32_t x, uint32_t y)
{
    const uint8_t *t_row = static_cast<const uint8_t *>(TQGContextGetPixels(context)) + size_t(y) * TQGContextGetStride(context);
    uint32_t t_pixel;
    memcpy(&t_pixel, t_row + size_t(x) * 4, 4);
    return t_pixel;
}

void FillRect(TQGContext *context, TQGRectangle rect)
{
    TQGContextAddRectangle(context, rect);
    TQGContextFill(context);
}

TEST_F(ContextTest, NewContextHasTheDefaultState)
{
    TQGContext *t_context = nullptr;
    ASSERT_TRUE(TQGContextCreate(8, 6, true, t_context));
    EXPECT_TRUE(TQGContextIsValid(t_context));
    EXPECT_FALSE(TQGContextIsOpaque(t_context));
    EXPECT_EQ(8u, TQGContextGetWidth(t_context));
    EXPECT_EQ(6u, TQGContextGetHeight(t_context));
    for (uint32_t y = 0; y < 6; y++)
        for (uint32_t x = 0; x < 8; x++)
            ASSERT_EQ(0u, Pixel(t_context, x, y));

    const TQGContextState *t_state = t_context->state;
    EXPECT_EQ(1.0f, t_state->opacity);
    EXPECT_EQ(kTQGBlendModeSourceOver, t_state->blend_mode);
    EXPECT_FALSE(t_state->antialias);
    EXPECT_EQ(TQGraphicsGetDefaultFillPaint(), t_state->fill_paint);
    EXPECT_EQ(nullptr, t_state->stroke_paint);
    EXPECT_EQ(0.0f, t_state->stroke_width);
    EXPECT_EQ(kTQGJoinStyleBevel, t_state->join_style);
    EXPECT_EQ(kTQGCapStyleButt, t_state->cap_style);
    EXPECT_EQ(nullptr, t_state->dashes);
    EXPECT_EQ(kTQGFillRuleNonZero, t_state->fill_rule);
    EXPECT_EQ(nullptr, t_state->next);
    EXPECT_EQ(nullptr, t_context->layer->next);

    // The default paint is black.
    FillRect(t_context, TQGRectangle{1, 1, 2, 2});
    EXPECT_EQ(0xff000000u, Pixel(t_context, 1, 1));
    TQGContextRelease(t_context);

    ASSERT_TRUE(TQGContextCreate(4, 4, false, t_context));
    EXPECT_TRUE(TQGContextIsOpaque(t_context));
    TQGContextRelease(t_context);
}

TEST_F(ContextTest, RestoreWithoutSaveInvalidatesForGood)
{
    TQGContext *t_context = nullptr;
    ASSERT_TRUE(TQGContextCreate(4, 4, true, t_context));
    EXPECT_FALSE(TQGContextRestore(t_context));
    EXPECT_FALSE(TQGContextIsValid(t_context));

    // Everything after does nothing.
    EXPECT_FALSE(TQGContextSave(t_context));
    TQGContextSetOpacity(t_context, 0.5f);
    EXPECT_EQ(1.0f, t_context->state->opacity);
    EXPECT_FALSE(TQGContextAddRectangle(t_context, TQGRectangle{0, 0, 4, 4}));
    EXPECT_FALSE(TQGContextFill(t_context));
    EXPECT_EQ(0u, Pixel(t_context, 1, 1));
    TQGContextRelease(t_context);

    // Null is ignored everywhere it may be.
    EXPECT_FALSE(TQGContextIsValid(nullptr));
    EXPECT_EQ(nullptr, TQGContextRetain(nullptr));
    TQGContextRelease(nullptr);
    EXPECT_FALSE(TQGContextSave(nullptr));
}

TEST_F(ContextTest, SaveAndRestoreBringBackEveryField)
{
    TQGContext *t_context = nullptr;
    ASSERT_TRUE(TQGContextCreate(4, 4, true, t_context));
    TQGPaint *t_black = t_context->state->fill_paint;
    int32_t t_references = t_black->GetReferences();

    ASSERT_TRUE(TQGContextSave(t_context));
    // The paint is shared, not copied.
    EXPECT_EQ(t_black, t_context->state->fill_paint);
    EXPECT_EQ(t_references + 1, t_black->GetReferences());
    TQGContextSetFillRGBAColor(t_context, 1, 0, 0, 1);
    TQGContextSetStrokeRGBAColor(t_context, 0, 1, 0, 1);
    TQGContextSetStrokeWidth(t_context, 3);
    TQGContextSetBlendMode(t_context, kTQGBlendModeMultiply);
    ASSERT_TRUE(TQGContextSetStrokeDashes(t_context, 1, std::vector<float>{2, 3}.data(), 2));
    EXPECT_EQ(t_references, t_black->GetReferences());

    ASSERT_TRUE(TQGContextRestore(t_context));
    EXPECT_TRUE(TQGContextIsValid(t_context));
    EXPECT_EQ(t_black, t_context->state->fill_paint);
    EXPECT_EQ(nullptr, t_context->state->stroke_paint);
    EXPECT_EQ(nullptr, t_context->state->dashes);
    EXPECT_EQ(0.0f, t_context->state->stroke_width);
    EXPECT_EQ(kTQGBlendModeSourceOver, t_context->state->blend_mode);
    TQGContextRelease(t_context);
}

TEST_F(ContextTest, ResetCTMReturnsToTheTransformOfTheSave)
{
    TQGContext *t_context = nullptr;
    ASSERT_TRUE(TQGContextCreate(4, 4, true, t_context));
    TQGContextScaleCTM(t_context, 2, 3);
    ASSERT_TRUE(TQGContextSave(t_context));
    TQGContextTranslateCTM(t_context, 5, 7);
    TQGAffineTransform t_moved = TQGContextGetDeviceTransform(t_context);
    EXPECT_EQ(10.0f, t_moved.tx);
    EXPECT_EQ(21.0f, t_moved.ty);

    TQGContextResetCTM(t_context);
    TQGAffineTransform t_reset = TQGContextGetDeviceTransform(t_context);
    EXPECT_EQ(2.0f, t_reset.a);
    EXPECT_EQ(3.0f, t_reset.d);
    EXPECT_EQ(0.0f, t_reset.tx);
    EXPECT_EQ(0.0f, t_reset.ty);

    ASSERT_TRUE(TQGContextRestore(t_context));
    TQGContextResetCTM(t_context);
    EXPECT_EQ(1.0f, TQGContextGetDeviceTransform(t_context).a);
    TQGContextRelease(t_context);
}

TEST_F(ContextTest, OpacitiesAreClamped)
{
    struct Case
    {
        float given;
        float stored;
    };
    const Case kCases[] = {{1.5f, 1.0f}, {-0.2f, 0.0f}, {NAN, 1.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {0.0f, 0.0f}};
    TQGContext *t_context = nullptr;
    ASSERT_TRUE(TQGContextCreate(1, 1, true, t_context));
    for (const Case &t_case : kCases)
    {
        TQGContextSetOpacity(t_context, t_case.given);
        TQGContextSetFillOpacity(t_context, t_case.given);
        TQGContextSetStrokeOpacity(t_context, t_case.given);
        EXPECT_EQ(t_case.stored, t_context->state->opacity) << t_case.given;
        EXPECT_EQ(t_case.stored, t_context->state->fill_opacity) << t_case.given;
        EXPECT_EQ(t_case.stored, t_context->state->stroke_opacity) << t_case.given;
    }
    TQGContextRelease(t_context);
}

TEST_F(ContextTest, DashPhaseAndArrayKeepTheOtherPart)
{
    TQGContext *t_context = nullptr;
    ASSERT_TRUE(TQGContextCreate(1, 1, true, t_context));
    TQGContextSetStrokeDashPhase(t_context, 4);
    ASSERT_NE(nullptr, t_context->state->dashes);
    EXPECT_EQ(0u, t_context->state->dashes->count);
    EXPECT_EQ(4.0f, t_context->state->dashes->phase);

    const float kLengths[] = {1, 2, 3};
    TQGContextSetStrokeDashArray(t_context, kLengths, 3);
    ASSERT_EQ(3u, t_context->state->dashes->count);
    EXPECT_EQ(4.0f, t_context->state->dashes->phase);
    EXPECT_EQ(3.0f, t_context->state->dashes->lengths[2]);

    TQGContextSetStrokeDashPhase(t_context, 1);
    ASSERT_EQ(3u, t_context->state->dashes->count);
    EXPECT_EQ(2.0f, t_context->state->dashes->lengths[1]);
    EXPECT_EQ(1.0f, t_context->state->dashes->phase);
    EXPECT_TRUE(TQGContextIsValid(t_context));
    TQGContextRelease(t_context);
}

TEST_F(ContextTest, PaintOnAnInvalidContextKeepsItsCount)
{
    TQGContext *t_context = nullptr;
    ASSERT_TRUE(TQGContextCreate(1, 1, true, t_context));
    TQGPaint *t_paint = nullptr;
    ASSERT_TRUE(TQGPaintCreateWithColor(1, 0, 0, 1, t_paint));

    TQGContextSetFillPaint(t_context, t_paint);
    EXPECT_EQ(2, t_paint->GetReferences());
    TQGContextSetFillNone(t_context);
    EXPECT_EQ(1, t_paint->GetReferences());

    TQGContextRestore(t_context);
    ASSERT_FALSE(TQGContextIsValid(t_context));
    TQGContextSetStrokePaint(t_context, t_paint);
    EXPECT_EQ(1, t_paint->GetReferences());
    EXPECT_EQ(nullptr, t_context->state->stroke_paint);
    TQGPaintRelease(t_paint);
    TQGContextRelease(t_context);
}

TEST_F(ContextTest, CallerPixelsAreDrawnInPlaceUnlessUnpremultiplied)
{
    std::vector<uint32_t> t_pixels(4 * 3, 0x80402010u);
    TQGContext *t_context = nullptr;
    ASSERT_TRUE(TQGContextCreateWithPixels(4, 3, 16, t_pixels.data(), true, t_context));
    EXPECT_EQ(static_cast<void *>(t_pixels.data()), TQGContextGetPixels(t_context));
    FillRect(t_context, TQGRectangle{0, 0, 1, 1});
    TQGContextRelease(t_context);
    EXPECT_EQ(0xff000000u, t_pixels[0]);
    EXPECT_EQ(0x80402010u, t_pixels[1]);

    std::vector<uint32_t> t_straight(4 * 3, 0x80ff0000u);
    TQGRaster t_raster = {kTQGRasterFormatUnpremultiplied, 4, 3, 16, t_straight.data()};
    ASSERT_TRUE(TQGContextCreateWithRaster(t_raster, t_context));
    EXPECT_NE(static_cast<void *>(t_straight.data()), TQGContextGetPixels(t_context));
    // The private copy is premultiplied.
    EXPECT_EQ(0x80800000u, Pixel(t_context, 2, 2));
    FillRect(t_context, TQGRectangle{0, 0, 4, 3});
    EXPECT_EQ(0xff000000u, Pixel(t_context, 2, 2));
    TQGContextRelease(t_context);
    for (uint32_t t_pixel : t_straight)
        ASSERT_EQ(0x80ff0000u, t_pixel);
}

TEST_F(ContextTest, BuildingAPaintThatFailsInvalidates)
{
    TQGContext *t_context = nullptr;
    ASSERT_TRUE(TQGContextCreate(1, 1, true, t_context));
    // A gradient without stops cannot be built.
    TQGContextSetFillGradient(t_context, kTQGGradientFunctionLinear, nullptr, nullptr, 0, false, false, 0,
                              TQGAffineTransformMakeIdentity(), 0);
    EXPECT_FALSE(TQGContextIsValid(t_context));
    TQGContextRelease(t_context);
}

}  // namespace
