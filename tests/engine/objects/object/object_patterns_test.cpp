// An object holds the patterns of its pattern ids from the cache while it is
// open, and only then.
#include "tests/engine/objects/card-fixture.h"

#include "engine/render/pattern.h"

namespace
{

class PatternSource : public HiliteControl
{
public:
    PatternSource() : HiliteControl(kTQObjectTypeImage) {}
    bool createPattern(TQPattern *&r_pattern) override
    {
        uint32_t t_pixel = 0xff0000ff;
        return TQPatternCreateWithImage(TQGRaster{0, 1, 1, 4, &t_pixel}, 1.0f, 0, r_pattern);
    }
};

class ObjectPatterns : public CardFixture
{
protected:
    void SetUp() override
    {
        CardFixture::SetUp();
        card = NewCard(stack, "card");
        image = Place(new PatternSource, card, "pattern image");
        image->setId(2300);
        button = Place(new HiliteControl, card, "button");
    }
    TQPattern *Held(uint16_t index)
    {
        uint16_t t_slot;
        if (!button->getPatternSlot(index, t_slot))
            return nullptr;
        TQObjectColor t_color;
        void *t_pattern = nullptr;
        int16_t x, y;
        (void)button->getColorOrPattern(index, false, t_color, t_pattern, x, y, button, false);
        return static_cast<TQPattern *>(t_pattern);
    }

    TQCard *card = nullptr;
    PatternSource *image = nullptr;
    HiliteControl *button = nullptr;
};

TEST_F(ObjectPatterns, LiveOnlyWhileOpen)
{
    ASSERT_TRUE(button->setPatternFromString(1, TQSTR("2300")));
    EXPECT_EQ(Held(1), nullptr);  // closed: the id alone

    button->open();
    TQPattern *t_pattern = Held(1);
    ASSERT_NE(t_pattern, nullptr);
    EXPECT_EQ(TQPatternCacheGetUseCount(t_pattern), 1u);

    // Setting it again while open swaps the reference, not the count.
    ASSERT_TRUE(button->setPatternFromString(1, TQSTR("2300")));
    EXPECT_EQ(TQPatternCacheGetUseCount(Held(1)), 1u);
    // Another index shares the cached pattern.
    ASSERT_TRUE(button->setPatternFromString(2, TQSTR("2300")));
    EXPECT_EQ(Held(2), Held(1));
    EXPECT_EQ(TQPatternCacheGetUseCount(Held(1)), 2u);
    // Emptying one gives its reference back.
    ASSERT_TRUE(button->setPatternFromString(2, kTQEmptyString));
    EXPECT_EQ(TQPatternCacheGetUseCount(Held(1)), 1u);

    uint32_t t_nodes = TQPatternCacheGetCount();
    button->close();
    EXPECT_EQ(Held(1), nullptr);
    EXPECT_EQ(TQPatternCacheGetCount(), t_nodes - 1);
}

}  // namespace
