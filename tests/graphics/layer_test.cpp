/*
 * Draws small shapes into a 16 × 16 context and reads single pixels back to pin down how layers
 * behave: when one is opened, where it sits, and what reaches the context when it ends. The
 * fixture brings the library up before the context and takes them down in reverse. A test begins a
 * layer, plain or with effects, fills rectangles, ends it and compares premultiplied 0xAARRGGBB
 * values. The tests also look at the context's own layer and state records, so they depend on its
 * internals as well as on its functions.
 */
#include "graphics/context.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

class LayerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TQGraphicsInitialize());
        ASSERT_TRUE(TQGContextCreate(16, 16, true, context));
    }
    void TearDown() override
    {
        TQGContextRelease(context);
        TQGraphicsFinalize();
    }

    // The stride is in bytes, so the row is found on a byte pointer, and memcpy reads the pixel
    // without an alignment or aliasing assumption. There is no bounds check: x and y must stay
    // below 16.
    uint32_t At(uint32_t x, uint32_t y) const
    {
        const uint8_t *t_row = static_cast<const uint8_t *>(TQGContextGetPixels(context)) + size_t(y) * TQGContextGetStride(context);
        uint32_t t_pixel;
        memcpy(&t_pixel, t_row + size_t(x) * 4, 4);
        return t_pixel;
    }

    // A failed ASSERT leaves only this helper; the calling test carries on with the pixels as they
    // are.
    void Fill(TQGRectangle rect)
    {
        TQGContextAddRectangle(context, rect);
        ASSERT_TRUE(TQGContextFill(context));
    }

    // context->layer is the innermost layer and next leads outwards. The record at the bottom is
    // there from the start, so a layer is open only when there is a next.
    bool HasLayer() const { return context->layer->next != nullptr; }

    TQGContext *context = nullptr;
};

// Zeroing clears every has_ flag, so a test switches on just the effect it is about.
TQGBitmapEffects NoEffects()
{
    TQGBitmapEffects t_effects;
    memset(&t_effects, 0, sizeof t_effects);
    return t_effects;
}

TEST_F(LayerTest, PlainDrawingOpensNoLayer)
{
    // With a default state there is nothing to composite, so the call only raises nesting on the
    // current record. The count lets the matching end call know that there is no layer to close.
    TQGContextBeginLayer(context, false);
    EXPECT_FALSE(HasLayer());
    EXPECT_EQ(1, context->layer->nesting);
    Fill(TQGRectangle{0, 0, 1, 1});
    EXPECT_EQ(0xff000000u, At(0, 0));
    TQGContextEndLayer(context);
    EXPECT_EQ(0, context->layer->nesting);

    // An empty clip only counts the call too.
    TQGContextClipToRect(context, TQGRectangle{3, 3, 0, 0});
    // Passing true opens a layer even for a default state, as later tests rely on, but a clip of
    // no size leaves nothing to draw into.
    TQGContextBeginLayer(context, true);
    EXPECT_FALSE(HasLayer());
    EXPECT_EQ(1, context->layer->nesting);
    TQGContextEndLayer(context);
    EXPECT_EQ(0, context->layer->nesting);
    EXPECT_TRUE(TQGContextIsValid(context));
}

TEST_F(LayerTest, LayerCompositesWithTheOpacityOfItsState)
{
    TQGContextSetOpacity(context, 0.5f);
    TQGContextBeginLayer(context, false);
    ASSERT_TRUE(HasLayer());
    // Inside, drawing is plain.
    EXPECT_EQ(1.0f, context->state->opacity);
    TQGContextSetFillRGBAColor(context, 1, 0, 0, 1);
    Fill(TQGRectangle{0, 0, 4, 4});
    Fill(TQGRectangle{2, 2, 4, 4});
    // Nothing reaches the context's pixels while the layer is open.
    EXPECT_EQ(0u, At(1, 1));
    TQGContextEndLayer(context);
    EXPECT_FALSE(HasLayer());
    // 255 × 0.5 truncated, once even where the two squares overlap.
    EXPECT_EQ(0x7f7f0000u, At(1, 1));
    EXPECT_EQ(0x7f7f0000u, At(3, 3));
    EXPECT_EQ(0u, At(8, 8));
    // Ending the layer brings back the state from before it, opacity included.
    EXPECT_EQ(0.5f, context->state->opacity);
}

TEST_F(LayerTest, LayerReplaysTheClipAndKeepsPositions)
{
    TQGContextClipToRect(context, TQGRectangle{4, 4, 8, 8});
    TQGContextTranslateCTM(context, 1, 1);
    TQGContextBeginLayer(context, true);
    ASSERT_TRUE(HasLayer());
    // The layer's bitmap starts at the corner of the clip, not at the context's corner.
    EXPECT_EQ(4, context->layer->origin_x);
    EXPECT_EQ(4, context->layer->origin_y);

    // Translating inside the layer moves from where the layer began.
    TQGContextTranslateCTM(context, 2, 0);
    // The translations add up to (3, 1), so this square covers x 3 to 6 and y 1 to 4. The clip
    // starts at (4, 4), which leaves three pixels of row 4.
    Fill(TQGRectangle{0, 0, 4, 4});
    // Moved by (3, 1) this bar spans x -7 to 32 on rows 9 and 10, and the clip cuts it to columns
    // 4 to 11.
    Fill(TQGRectangle{-10, 8, 40, 2});
    // Restoring below the layer's first state keeps it.
    EXPECT_TRUE(TQGContextRestore(context));
    EXPECT_TRUE(TQGContextIsValid(context));
    TQGContextEndLayer(context);
    EXPECT_TRUE(TQGContextIsValid(context));

    // Drawing the whole context as text shows a misplaced shape at a glance; a '?' marks a pixel
    // that is neither clear nor opaque black.
    std::string t_rows;
    for (uint32_t y = 0; y < 16; y++)
    {
        for (uint32_t x = 0; x < 16; x++)
            t_rows += At(x, y) == 0xff000000u ? '#' : At(x, y) == 0 ? '.' : '?';
        t_rows += '\n';
    }
    EXPECT_EQ("................\n"
              "................\n"
              "................\n"
              "................\n"
              "....###.........\n"
              "................\n"
              "................\n"
              "................\n"
              "................\n"
              "....########....\n"
              "....########....\n"
              "................\n"
              "................\n"
              "................\n"
              "................\n"
              "................\n",
              t_rows);
}

TEST_F(LayerTest, DropShadowIsPlacedByTheTruncatedOffset)
{
    TQGBitmapEffects t_effects = NoEffects();
    t_effects.has_drop_shadow = true;
    // The offset 3.7 is cut to 3, so the shadow of columns 4 to 7 covers 7 to 10. Rounding to 4
    // would colour column 11 and fail below.
    t_effects.drop_shadow = TQGShadowEffect{0xffff0000u, kTQGBlendModeSourceOver, 0.0f, 0.0f, 3.7f, 0.0f, false};
    TQGContextBeginLayerWithEffects(context, TQGRectangle{4, 4, 4, 4}, t_effects);
    ASSERT_TRUE(HasLayer());
    Fill(TQGRectangle{4, 4, 4, 4});
    TQGContextEndLayer(context);
    EXPECT_EQ(0u, At(3, 5));
    // Column 7 lies under both, and the content is drawn over its shadow.
    EXPECT_EQ(0xff000000u, At(7, 5));
    EXPECT_EQ(0xffff0000u, At(8, 5));
    EXPECT_EQ(0xffff0000u, At(10, 5));
    EXPECT_EQ(0u, At(11, 5));
    EXPECT_EQ(0u, At(9, 8));
}

TEST_F(LayerTest, GlowOfADotIsSymmetricUnderAMirror)
{
    TQGBitmapEffects t_effects = NoEffects();
    t_effects.has_outer_glow = true;
    t_effects.hide_content = true;
    t_effects.outer_glow = TQGGlowEffect{0xff0000ffu, kTQGBlendModeSourceOver, 4.0f, 0.0f, false};
    // Mirrored: the blur vector comes out negative.
    TQGContextTranslateCTM(context, 16, 0);
    // Together the two calls map x to 16 - x, so the dot from 7 to 8 covers 8 to 9 on the device.
    TQGContextScaleCTM(context, -1, 1);
    TQGContextBeginLayerWithEffects(context, TQGRectangle{7, 7, 1, 1}, t_effects);
    ASSERT_TRUE(HasLayer());
    Fill(TQGRectangle{7, 7, 1, 1});
    TQGContextEndLayer(context);
    // The dot lands on device pixel 8.
    uint32_t t_centre = At(8, 7) >> 24;
    EXPECT_GT(t_centre, 0u);
    for (uint32_t d = 1; d < 4; d++)
    {
        EXPECT_EQ(At(8 - d, 7), At(8 + d, 7)) << d;
        EXPECT_EQ(At(8, 7 - d), At(8, 7 + d)) << d;
        EXPECT_GT(At(8 + d, 7) >> 24, 0u) << d;
        EXPECT_LE(At(8 + d, 7) >> 24, t_centre) << d;
    }
}

TEST_F(LayerTest, InnerGlowFromEdgesOrCentre)
{
    for (bool t_edge : {true, false})
    {
        // Each pass needs blank pixels, so the fixture's context is replaced; TearDown releases
        // the last one.
        TQGContextRelease(context);
        ASSERT_TRUE(TQGContextCreate(16, 16, true, context));
        TQGBitmapEffects t_effects = NoEffects();
        t_effects.has_inner_glow = true;
        t_effects.hide_content = true;
        t_effects.inner_glow = TQGGlowEffect{0xffff0000u, kTQGBlendModeSourceOver, 3.0f, 0.0f, t_edge};
        TQGContextBeginLayerWithEffects(context, TQGRectangle{2, 2, 12, 12}, t_effects);
        Fill(TQGRectangle{2, 2, 12, 12});
        TQGContextEndLayer(context);
        // Column 2 is the first one inside the shape and column 8 is near its middle. A glow from
        // the edge is stronger at the first, a glow from the centre at the second.
        uint32_t t_border = At(2, 8) >> 24, t_middle = At(8, 8) >> 24;
        if (t_edge)
            EXPECT_GT(t_border, t_middle);
        else
            EXPECT_LT(t_border, t_middle);
        // Column 1 is just outside the shape, where an inner glow must leave no trace.
        EXPECT_EQ(0u, At(1, 8));
    }
}

TEST_F(LayerTest, ColourOverlayTakesTheShapesAlpha)
{
    TQGBitmapEffects t_effects = NoEffects();
    t_effects.has_color_overlay = true;
    t_effects.hide_content = true;
    t_effects.color_overlay = TQGColorEffect{0xff0000ffu, kTQGBlendModeSourceOver};
    TQGContextBeginLayerWithEffects(context, TQGRectangle{0, 0, 4, 4}, t_effects);
    // The content is hidden, so its black never shows; only its alpha, 0.5 × 255 cut to 127,
    // shapes the overlay.
    TQGContextSetFillRGBAColor(context, 0, 0, 0, 0.5f);
    Fill(TQGRectangle{0, 0, 4, 4});
    TQGContextEndLayer(context);
    // Alpha 127 × (255 + 1) >> 8.
    EXPECT_EQ(0x7f00007fu, At(1, 1));
    EXPECT_EQ(0u, At(5, 5));
}

TEST_F(LayerTest, ReleasingWithOpenLayersFreesThem)
{
    TQGContextBeginLayer(context, true);
    // A saved state between the two layers makes the release unwind states as well as layers.
    TQGContextSave(context);
    TQGContextBeginLayer(context, true);
    EXPECT_NE(nullptr, context->layer->next->next);
    // Freed by the fixture without compositing.
}

}  // namespace
