/*
 * Checks the arithmetic of bitmap effects: how far they reach outside an object, which part of the
 * object a clip needs, and how a record is packed into bytes and read back. A record is a word of
 * kind bits plus an array of effects, where bit n switches on effects[n]. An entry whose bit is
 * clear is ignored, so tests can leave old values in it.
 */
#include "engine/render/bitmap-effects.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// The kinds 1 | 16 = 17 switch on entries 0 and 4, the two that are filled in here.
TQBitmapEffects WithShadowAndOverlay()
{
    TQBitmapEffects t_record{};
    t_record.kinds = 1 | 16;
    t_record.effects[kTQBitmapEffectDropShadow] = TQBitmapEffects::makeDefault(kTQBitmapEffectDropShadow);
    t_record.effects[kTQBitmapEffectColorOverlay] = TQBitmapEffects::makeDefault(kTQBitmapEffectColorOverlay);
    t_record.effects[kTQBitmapEffectColorOverlay].color = 0x80ff0000;
    t_record.effects[kTQBitmapEffectColorOverlay].blend_mode = 6;
    return t_record;
}

bool SameRect(TQRectangle a, TQRectangle b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

TEST(BitmapEffects, ClipGrowsByShadowAndGlow)
{
    TQBitmapEffects t_record{};
    t_record.kinds = 1;
    t_record.effects[0] = TQBitmapEffects::makeDefault(0);
    t_record.effects[0].distance = 10;
    t_record.effects[0].angle = 90;
    t_record.effects[0].size = 4;
    // The shadow falls 10 down and blurs by 4. Sideways that gives -4 and 100 + 8 = 108. Its top
    // would be 0 + 10 - 4 = 6, so the object's own top at 0 counts; its bottom is 50 + 10 + 4 =
    // 64.
    EXPECT_TRUE(SameRect(TQBitmapEffects::computeClip(&t_record, TQRectangle{0, 0, 100, 50}),
                         TQRectangle{-4, 0, 108, 64}));
    EXPECT_FALSE(TQBitmapEffects::fitsBounds(&t_record));

    // Inner effects and spreads leave the rectangle as it is.
    t_record.kinds = 2 | 8 | 16;
    t_record.effects[3] = TQBitmapEffects::makeDefault(3);
    t_record.effects[3].spread = 200;
    // The drop shadow is still in effects[0], but bit 1 is now clear, so it adds nothing.
    EXPECT_TRUE(SameRect(TQBitmapEffects::computeClip(&t_record, TQRectangle{0, 0, 100, 50}),
                         TQRectangle{0, 0, 100, 50}));
    EXPECT_TRUE(TQBitmapEffects::fitsBounds(&t_record));
    EXPECT_TRUE(TQBitmapEffects::fitsBounds(nullptr));

    t_record.kinds = 4;
    t_record.effects[2] = TQBitmapEffects::makeDefault(2);
    // The default outer glow reaches 5 out on each side: 10 - 5 = 5 and 20 + 10 = 30.
    EXPECT_TRUE(SameRect(TQBitmapEffects::computeClip(&t_record, TQRectangle{10, 10, 20, 20}),
                         TQRectangle{5, 5, 30, 30}));
}

TEST(BitmapEffects, SourceClipReachesBackAlongTheShadow)
{
    TQBitmapEffects t_record{};
    t_record.kinds = 1;
    t_record.effects[0] = TQBitmapEffects::makeDefault(0);
    t_record.effects[0].distance = 10;
    t_record.effects[0].angle = 0;
    t_record.effects[0].size = 2;
    // A clip right of the object needs the object's right edge.
    TQRectangle t_source =
        TQBitmapEffects::computeSourceClip(&t_record, TQRectangle{0, 0, 100, 100}, TQRectangle{100, 0, 10, 10});
    // Taken back by the shadow's 10, the clip's 100 to 110 becomes 90 to 100. The blur of 2 widens
    // it to 88 to 102, and the object's edge cuts it at 100, which leaves 12. Downwards, -2 to 12
    // is cut to 0 to 12.
    EXPECT_TRUE(SameRect(t_source, TQRectangle{88, 0, 12, 12}));
}

TEST(BitmapEffects, SavedBlockRoundTrips)
{
    TQBitmapEffects t_record = WithShadowAndOverlay();
    // 19 = 2 for the length, 2 for the kinds, 10 for the shadow and 5 for the overlay.
    ASSERT_EQ(TQBitmapEffects::computeSavedSize(&t_record), 19u);
    std::vector<uint8_t> t_bytes(19);
    TQBitmapEffects::pack(t_record, t_bytes.data());
    EXPECT_EQ(t_bytes[0], 0);
    // The length word has its high byte first and counts itself.
    EXPECT_EQ(t_bytes[1], 19);
    EXPECT_EQ(t_bytes[2], 0);
    EXPECT_EQ(t_bytes[3], 17);
    // Drop shadow: colour word, then blend 0, filter 3, size 5, spread 0,
    // angle 60; distance 5 and knockout.
    const std::vector<uint8_t> t_shadow = {0xbf, 0, 0, 0, 0x06, 0x0a, 0x00, 0x3c, 0x00, 0x0b};
    EXPECT_EQ(std::vector<uint8_t>(t_bytes.begin() + 4, t_bytes.begin() + 14), t_shadow);
    // The blend mode 6 sits in the upper four bits of the last byte: 0x60.
    const std::vector<uint8_t> t_overlay = {0x80, 0xff, 0, 0, 0x60};
    EXPECT_EQ(std::vector<uint8_t>(t_bytes.begin() + 14, t_bytes.end()), t_overlay);

    TQBitmapEffects t_loaded{};
    // unpack starts after the length word, hence + 2 and 19 - 2 = 17.
    ASSERT_TRUE(TQBitmapEffects::unpack(t_bytes.data() + 2, 17, t_loaded));
    std::vector<uint8_t> t_again(19);
    TQBitmapEffects::pack(t_loaded, t_again.data());
    EXPECT_EQ(t_again, t_bytes);
}

TEST(BitmapEffects, GlowKeepsRangeAndSource)
{
    TQBitmapEffects t_record{};
    t_record.kinds = 4 | 8;
    t_record.effects[2] = TQBitmapEffects::makeDefault(2);
    t_record.effects[3] = TQBitmapEffects::makeDefault(3);
    // A glow uses the angle field for two things: the low eight bits are the range, here 77, and
    // bit 0x100 is the source.
    t_record.effects[3].angle = uint16_t(0x100 | 77);
    std::vector<uint8_t> t_bytes(TQBitmapEffects::computeSavedSize(&t_record));
    ASSERT_EQ(t_bytes.size(), 20u);
    TQBitmapEffects::pack(t_record, t_bytes.data());
    TQBitmapEffects t_loaded{};
    ASSERT_TRUE(TQBitmapEffects::unpack(t_bytes.data() + 2, uint32_t(t_bytes.size() - 2), t_loaded));
    EXPECT_EQ(TQBitmapEffectGetRange(t_loaded.effects[2]), 255);
    EXPECT_EQ(TQBitmapEffectGetSource(t_loaded.effects[2]), 0);
    EXPECT_EQ(TQBitmapEffectGetRange(t_loaded.effects[3]), 77);
    EXPECT_EQ(TQBitmapEffectGetSource(t_loaded.effects[3]), 1);
}

TEST(BitmapEffects, ShortBlockFailsAndLongBlockSkips)
{
    TQBitmapEffects t_record = WithShadowAndOverlay();
    std::vector<uint8_t> t_bytes(19);
    TQBitmapEffects::pack(t_record, t_bytes.data());
    TQBitmapEffects t_loaded{};
    // The kinds need 15 bytes after the kinds word; 14 are there.
    EXPECT_FALSE(TQBitmapEffects::unpack(t_bytes.data() + 2, 16, t_loaded));
    // One byte cannot even hold the kinds word.
    EXPECT_FALSE(TQBitmapEffects::unpack(t_bytes.data() + 2, 1, t_loaded));
    // Three bytes follow the last known effect: 19 + 3 - 2 = 20. They must be passed over without
    // disturbing the overlay.
    t_bytes.insert(t_bytes.end(), {1, 2, 3});
    ASSERT_TRUE(TQBitmapEffects::unpack(t_bytes.data() + 2, 20, t_loaded));
    EXPECT_EQ(t_loaded.effects[4].color, 0x80ff0000u);
}

// Mode 15 maps to 15 + 12 = 27. The same step would take 8 to 20 and 9 to 21, but these two are
// exchanged.
TEST(BitmapEffects, BlendModesCrossAtEightAndNine)
{
    EXPECT_EQ(TQBitmapEffectGetGraphicsBlendMode(0), 2);
    EXPECT_EQ(TQBitmapEffectGetGraphicsBlendMode(8), 21);
    EXPECT_EQ(TQBitmapEffectGetGraphicsBlendMode(9), 20);
    EXPECT_EQ(TQBitmapEffectGetGraphicsBlendMode(15), 27);
}

} // namespace
