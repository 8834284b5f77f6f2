// Plus darker, drawn by hand since Cairo has no such operator: colours add
// their shortfall from full (white leaves the backdrop alone, two mid greys
// make a dark one), under the clip and the coverage, as the blend mode of a
// layer effect and as the blend mode a layer is composited with.
#include "graphics/context.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

class PlusDarker : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TQGraphicsInitialize());
        ASSERT_TRUE(TQGContextCreate(8, 8, true, context));
    }
    void TearDown() override
    {
        TQGContextRelease(context);
        TQGraphicsFinalize();
    }
    uint32_t At(uint32_t x, uint32_t y) const
    {
        const uint8_t *t_row =
            static_cast<const uint8_t *>(TQGContextGetPixels(context)) + size_t(y) * TQGContextGetStride(context);
        uint32_t t_pixel;
        memcpy(&t_pixel, t_row + size_t(x) * 4, 4);
        return t_pixel;
    }
    void Fill(TQGRectangle rect, float red, float green, float blue, float alpha, int32_t mode)
    {
        TQGContextSetBlendMode(context, mode);
        TQGContextSetFillRGBAColor(context, red, green, blue, alpha);
        TQGContextAddRectangle(context, rect);
        ASSERT_TRUE(TQGContextFill(context));
    }

    TQGContext *context = nullptr;
};

TEST_F(PlusDarker, ShortfallsFromWhiteAdd)
{
    struct Case
    {
        float backdrop[4];
        float source[4];
        uint32_t result;
    };
    const Case kCases[] = {
        // 0x7f + 0xbf - 0xff = 0x3f, where plus would saturate to white.
        {{0.5f, 0.5f, 0.5f, 1}, {0.75f, 0.75f, 0.75f, 1}, 0xff3f3f3fu},
        {{0.5f, 0.25f, 1, 1}, {1, 1, 1, 1}, 0xff7f3fffu},
        {{0.5f, 0.25f, 1, 1}, {0, 0, 0, 1}, 0xff000000u},
        {{0.5f, 0.5f, 0.5f, 1}, {1, 0, 1, 1}, 0xff7f007fu},
        // Over nothing the source shows as it is.
        {{0, 0, 0, 0}, {1, 0, 0, 1}, 0xffff0000u},
        // A half-transparent white source darkens nothing but adds alpha.
        {{0, 0, 0, 0}, {1, 1, 1, 0.5f}, 0x7f7f7f7fu},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << t_case.result);
        TQGContextRelease(context);
        ASSERT_TRUE(TQGContextCreate(8, 8, true, context));
        Fill({0, 0, 8, 8}, t_case.backdrop[0], t_case.backdrop[1], t_case.backdrop[2], t_case.backdrop[3],
             kTQGBlendModeCopy);
        uint32_t t_before = At(0, 0);
        Fill({2, 2, 4, 4}, t_case.source[0], t_case.source[1], t_case.source[2], t_case.source[3],
             kTQGBlendModePlusDarker);
        EXPECT_EQ(At(3, 3), t_case.result);
        EXPECT_EQ(At(1, 1), t_before);
        EXPECT_EQ(At(6, 6), t_before);
    }
}

TEST_F(PlusDarker, OnlyTheClipAndTheCoverageChange)
{
    Fill({0, 0, 8, 8}, 0.5f, 0.5f, 0.5f, 1, kTQGBlendModeSourceOver);
    ASSERT_TRUE(TQGContextSave(context));
    TQGContextClipToRect(context, {0, 0, 4, 8});
    Fill({0, 0, 8, 8}, 0.75f, 0.75f, 0.75f, 1, kTQGBlendModePlusDarker);
    TQGContextRestore(context);
    EXPECT_EQ(At(3, 3), 0xff3f3f3fu);
    EXPECT_EQ(At(4, 3), 0xff7f7f7fu);

    // Black over half a white pixel leaves it half dark.
    Fill({0, 0, 8, 8}, 1, 1, 1, 1, kTQGBlendModeCopy);
    TQGContextSetShouldAntialias(context, true);
    Fill({0, 0, 4.5f, 8}, 0, 0, 0, 1, kTQGBlendModePlusDarker);
    EXPECT_EQ(At(3, 3), 0xff000000u);
    uint32_t t_edge = At(4, 3);
    EXPECT_EQ(t_edge >> 24, 0xffu);
    EXPECT_GE(t_edge & 0xff, 0x7eu);
    EXPECT_LE(t_edge & 0xff, 0x81u);
    EXPECT_EQ(At(5, 3), 0xffffffffu);
}

TEST_F(PlusDarker, AColourOverlayDarkensTheLayer)
{
    Fill({0, 0, 8, 8}, 1, 1, 1, 1, kTQGBlendModeSourceOver);
    TQGContextSetBlendMode(context, kTQGBlendModeSourceOver);
    TQGBitmapEffects t_effects;
    memset(&t_effects, 0, sizeof t_effects);
    t_effects.has_color_overlay = true;
    t_effects.color_overlay = TQGColorEffect{0xffbfbfbfu, kTQGBlendModePlusDarker};
    TQGContextBeginLayerWithEffects(context, {2, 2, 4, 4}, t_effects);
    Fill({2, 2, 4, 4}, 0.5f, 0.5f, 0.5f, 1, kTQGBlendModeSourceOver);
    TQGContextEndLayer(context);
    EXPECT_EQ(At(3, 3), 0xff3f3f3fu);
    EXPECT_EQ(At(1, 1), 0xffffffffu);

    // At half opacity the effects go through a group clipped to part of
    // the canvas, which the backdrop is read from.
    Fill({0, 0, 8, 8}, 1, 1, 1, 1, kTQGBlendModeSourceOver);
    TQGContextSetBlendMode(context, kTQGBlendModeSourceOver);
    TQGContextClipToRect(context, {3, 3, 3, 3});
    TQGContextSetOpacity(context, 0.5f);
    TQGContextBeginLayerWithEffects(context, {2, 2, 4, 4}, t_effects);
    Fill({2, 2, 4, 4}, 0.5f, 0.5f, 0.5f, 1, kTQGBlendModeSourceOver);
    TQGContextEndLayer(context);
    uint32_t t_blended = At(4, 4);
    EXPECT_EQ(t_blended >> 24, 0xffu);
    EXPECT_GE(t_blended & 0xff, 0x9du);
    EXPECT_LE(t_blended & 0xff, 0xa0u);
    EXPECT_EQ(At(2, 2), 0xffffffffu);
}

TEST_F(PlusDarker, LayersCompositeByIt)
{
    for (bool t_effects_layer : {false, true})
    {
        SCOPED_TRACE(t_effects_layer ? "with effects" : "plain");
        TQGContextRelease(context);
        ASSERT_TRUE(TQGContextCreate(8, 8, true, context));
        Fill({0, 0, 8, 8}, 0.5f, 0.5f, 0.5f, 1, kTQGBlendModeSourceOver);
        TQGContextSetBlendMode(context, kTQGBlendModePlusDarker);
        if (t_effects_layer)
        {
            // The overlay paints the layer's shape light grey.
            TQGBitmapEffects t_effects;
            memset(&t_effects, 0, sizeof t_effects);
            t_effects.has_color_overlay = true;
            t_effects.color_overlay = TQGColorEffect{0xffbfbfbfu, kTQGBlendModeSourceOver};
            TQGContextBeginLayerWithEffects(context, {2, 2, 4, 4}, t_effects);
        }
        else
            TQGContextBeginLayer(context, false);
        ASSERT_NE(context->layer->next, nullptr);
        // Inside, drawing is plain.
        Fill({2, 2, 4, 4}, 0.75f, 0.75f, 0.75f, 1, kTQGBlendModeSourceOver);
        TQGContextEndLayer(context);
        EXPECT_EQ(At(3, 3), 0xff3f3f3fu);
        EXPECT_EQ(At(1, 1), 0xff7f7f7fu);
    }
}

}  // namespace
