// Snapshots of cards and controls: the region lands in the bitmap at the
// scale and size asked for, and a closed control is drawn as if open.

#include "tests/engine/objects/card-fixture.h"

#include "engine/objects/image/formats/image-bitmap.h"
#include "engine/objects/object/object-images.h"
#include "engine/render/bitmap-effects.h"

namespace
{

// The stride counts bytes and a pixel is a uint32_t, so stride / 4 is the step from one row to the
// next even where rows are padded. Nothing checks x and y against the bitmap, so callers have to
// stay inside it. 0xFFFF0000 is opaque red.
bool IsRed(const TQImageBitmap *bitmap, uint32_t x, uint32_t y)
{
    return bitmap->pixels[y * (bitmap->stride / 4) + x] == 0xFFFF0000u;
}

class ObjectSnapshot : public CardFixture
{
protected:
    void SetUp() override
    {
        // NewCard needs the stack, which comes from the base class, so the base SetUp runs first.
        CardFixture::SetUp();
        card = NewCard(stack, "card");
        card->setRect(TQRectangleMake(0, 0, 100, 100));
        box = Place(new RedFillControl, card, "box");
        box->setRect(TQRectangleMake(20, 20, 10, 10));
        box->setFlag(true, kTQObjectFlagVisible);
    }
    TQCard *card = nullptr;
    RedFillControl *box = nullptr;
};

TEST_F(ObjectSnapshot, TheRegionLandsInTheBitmapAtItsScaleAndSize)
{
    struct Case
    {
        const char *name;
        float scale;
        bool with_size;
        TQPoint size;
        uint32_t side;     // the bitmap is square
        uint32_t red_end;  // the first column and row past the red box
    };
    // The region is 20 wide and the box fills its first 10, so red_end is half of side in each
    // row. For SqueezedAndDoubled the size 10 times the scale 2 gives side 20, and the box takes
    // 10 * (10 / 20) * 2 = 10 of it.
    const Case t_cases[] = {
        {"AsIs", 1.0f, false, {0, 0}, 20, 10},
        {"Doubled", 2.0f, false, {0, 0}, 40, 20},
        {"Squeezed", 1.0f, true, {10, 10}, 10, 5},
        {"SqueezedAndDoubled", 2.0f, true, {10, 10}, 20, 10},
    };
    // The region starts at the box, away from the card's corner.
    TQRectangle t_rect = TQRectangleMake(20, 20, 20, 20);
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        TQImageBitmap *t_bitmap = card->snapshot(&t_rect, t_case.with_size ? &t_case.size : nullptr, t_case.scale,
                                                 false);
        ASSERT_NE(t_bitmap, nullptr);
        EXPECT_EQ(t_bitmap->width, t_case.side);
        EXPECT_EQ(t_bitmap->height, t_case.side);
        // The three pixels pin the box along the diagonal: red at its first and last pixel, not
        // red one step further. A box one pixel too large or too small fails.
        EXPECT_TRUE(IsRed(t_bitmap, 0, 0));
        EXPECT_TRUE(IsRed(t_bitmap, t_case.red_end - 1, t_case.red_end - 1));
        EXPECT_FALSE(IsRed(t_bitmap, t_case.red_end, t_case.red_end));
        TQImageBitmapDestroy(t_bitmap);
    }
}

TEST_F(ObjectSnapshot, AClosedControlWithoutOwnerIsDrawnOnTheDefaultCardAndLeftAsItWas)
{
    // It is never opened or given an owner here, so a missing owner and an open count of 0 after
    // the call show that the snapshot undid its own preparations.
    RedFillControl t_loose;
    t_loose.setRect(TQRectangleMake(0, 0, 8, 4));
    TQImageBitmap *t_bitmap = t_loose.snapshot(nullptr, nullptr, 1.0f, false);
    ASSERT_NE(t_bitmap, nullptr);
    EXPECT_EQ(t_bitmap->width, 8u);
    EXPECT_EQ(t_bitmap->height, 4u);
    EXPECT_TRUE(IsRed(t_bitmap, 7, 3));
    // The open count is 0 before and after, so only this flag shows that the control was open
    // while it was drawn.
    EXPECT_TRUE(t_loose.open_when_drawn);
    EXPECT_EQ(t_loose.getOpenCount(), 0u);
    EXPECT_EQ(t_loose.getOwner(), nullptr);
    EXPECT_EQ(card->getOpenCount(), 0u);
    TQImageBitmapDestroy(t_bitmap);
    // Stacks have no snapshot.
    EXPECT_EQ(stack->snapshot(nullptr, nullptr, 1.0f, false), nullptr);
}

TEST_F(ObjectSnapshot, WithEffectsTheRegionTakesInWhatTheEffectsPaint)
{
    TQBitmapEffects t_effects = {};
    // The kind is both the bit in kinds and the index in effects, so the two have to name the same
    // effect.
    t_effects.kinds = 1u << kTQBitmapEffectDropShadow;
    t_effects.effects[kTQBitmapEffectDropShadow] = TQBitmapEffects::makeDefault(kTQBitmapEffectDropShadow);
    ASSERT_TRUE(TQBitmapEffects::assign(box->bitmapEffectsSlot(), &t_effects));
    TQRectangle t_painted = TQBitmapEffects::computeClip(box->getBitmapEffects(), box->getRect());
    // If the shadow painted nothing outside the box, both passes below would expect the same size
    // and prove nothing.
    ASSERT_GT(t_painted.width, box->getRect().width);

    for (bool t_with_effects : {false, true})
    {
        TQImageBitmap *t_bitmap = box->snapshot(nullptr, nullptr, 1.0f, t_with_effects);
        ASSERT_NE(t_bitmap, nullptr);
        EXPECT_EQ(t_bitmap->width, t_with_effects ? t_painted.width : box->getRect().width);
        EXPECT_EQ(t_bitmap->height, t_with_effects ? t_painted.height : box->getRect().height);
        // The box itself lands where its rectangle lies in the region.
        uint32_t t_x = uint32_t(box->getRect().x - (t_with_effects ? t_painted.x : box->getRect().x));
        uint32_t t_y = uint32_t(box->getRect().y - (t_with_effects ? t_painted.y : box->getRect().y));
        EXPECT_TRUE(IsRed(t_bitmap, t_x + 1, t_y + 1));
        TQImageBitmapDestroy(t_bitmap);
    }
}

}  // namespace
