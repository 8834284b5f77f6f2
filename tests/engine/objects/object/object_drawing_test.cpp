// The shared drawing helpers, drawn through a graphics context into pixels.

#include "tests/engine/objects/stack_fixture.h"

#include "engine/objects/object/interface-values.h"
#include "engine/render/graphics-context.h"

#include <algorithm>
#include <vector>

namespace
{

using stacktest::StackFixture;

class ObjectDrawing : public StackFixture
{
protected:
    void SetUp() override
    {
        StackFixture::SetUp();
        stack = MainStack("S");
        card = AddCard(stack, "C");
        pixels.assign(size_t(kSide) * kSide, 0xffffffff);
        context = new TQGraphicsContext(kSide, kSide, kSide * 4, pixels.data(), true);
    }
    void TearDown() override
    {
        delete context;
        StackFixture::TearDown();
    }
    // Ends the drawing so that the pixels can be read.
    void Finish()
    {
        delete context;
        context = nullptr;
    }
    uint32_t At(int x, int y) const { return pixels[size_t(y) * kSide + size_t(x)]; }
    // The drawn (non-white) pixels' count and bounds.
    size_t Drawn(TQRectangle &r_bounds) const
    {
        int x0 = kSide, y0 = kSide, x1 = -1, y1 = -1;
        size_t t_count = 0;
        for (int y = 0; y < kSide; y++)
            for (int x = 0; x < kSide; x++)
                if (At(x, y) != 0xffffffff)
                {
                    t_count++;
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
        r_bounds = t_count == 0 ? TQRectangle{0, 0, 0, 0}
                                : TQRectangle{int16_t(x0), int16_t(y0), uint16_t(x1 - x0 + 1), uint16_t(y1 - y0 + 1)};
        return t_count;
    }

    static constexpr int kSide = 160;
    TQStack *stack = nullptr;
    stacktest::Card *card = nullptr;
    std::vector<uint32_t> pixels;
    TQGraphicsContext *context = nullptr;
};

TEST_F(ObjectDrawing, DropShadowFillsTwoStripsInTheShadowColour)
{
    card->drawDropShadow(context, TQRectangle{10, 10, 100, 50}, 4);
    Finish();
    TQRectangle t_bounds;
    // {14, 56, 96, 4} and {106, 14, 4, 46}
    EXPECT_EQ(Drawn(t_bounds), size_t(96 * 4 + 4 * 46 - 4 * 4));
    EXPECT_EQ(t_bounds.x, 14);
    EXPECT_EQ(t_bounds.y, 14);
    EXPECT_EQ(t_bounds.width, 96);
    EXPECT_EQ(t_bounds.height, 46);
    EXPECT_EQ(At(14, 56), 0xff000000u);
    EXPECT_EQ(At(109, 14), 0xff000000u);
    EXPECT_EQ(At(14, 55), 0xffffffffu);
}

TEST_F(ObjectDrawing, BevelWidthsShrinkToHalfTheHeight)
{
    g_lookandfeel = 2;
    TQObjectColor t_red = {0xffff, 0, 0};
    ASSERT_TRUE(card->setColor(4, t_red, nullptr));  // top
    const struct
    {
        TQRectangle rect;
        uint16_t width;
        size_t drawn;
    } t_cases[] = {
        {{10, 10, 20, 3}, 2, 20 + 20 + 2},  // a border one pixel wide, not two
        {{10, 10, 20, 1}, 1, 0},
        {{10, 10, 20, 20}, 0, 0},
    };
    for (const auto &t_case : t_cases)
    {
        pixels.assign(pixels.size(), 0xffffffff);
        delete context;
        context = new TQGraphicsContext(kSide, kSide, kSide * 4, pixels.data(), true);
        card->draw3DBorder(context, t_case.rect, 1, t_case.width);
        Finish();
        TQRectangle t_bounds;
        EXPECT_EQ(Drawn(t_bounds), t_case.drawn) << t_case.rect.height << " " << t_case.width;
    }
    // The raised border's top edge is the top colour; lowered swaps it with
    // the bottom.
    pixels.assign(pixels.size(), 0xffffffff);
    context = new TQGraphicsContext(kSide, kSide, kSide * 4, pixels.data(), true);
    card->draw3DBorder(context, TQRectangle{10, 10, 40, 40}, 1, 3);
    card->draw3DBorder(context, TQRectangle{60, 10, 40, 40}, 2, 3);
    Finish();
    EXPECT_EQ(At(20, 11), 0xffff0000u);
    EXPECT_EQ(At(70, 11), 0xff000000u);
    EXPECT_EQ(At(70, 48), 0xffff0000u);
}

TEST_F(ObjectDrawing, SelectedSwapsTheBevelRoles)
{
    TQObjectColor t_green = {0, 0xffff, 0};
    ASSERT_TRUE(card->setColor(5, t_green, nullptr));  // bottom
    card->setDrawColor(context, 4, true, false, false);
    context->fillRect(TQRectangle{0, 0, 5, 5}, false);
    Finish();
    EXPECT_EQ(At(2, 2), 0xff00ff00u);
}

}  // namespace
