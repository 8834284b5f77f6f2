// A stack's coordinate maps: scroll, scale and the 16-bit clamps.

#include "tests/engine/objects/stack_fixture.h"

namespace
{

using stacktest::StackFixture;

TEST(StackCoordinates, PointsTruncateTowardZeroAndClamp)
{
    const struct
    {
        float dx;
        int16_t x;
    } t_cases[] = {
        {40000.7f, 32767}, {-0.9f, 0}, {-40000.0f, -32768}, {10.9f, 10}, {-10.9f, -10},
    };
    for (const auto &t_case : t_cases)
    {
        TQPoint t_point = TQStack::MapPoint(TQGAffineTransformMakeTranslation(t_case.dx, 0), TQPoint{0, 0});
        EXPECT_EQ(t_point.x, t_case.x) << t_case.dx;
    }
    TQRectangle t_rect = TQStack::MapRect(TQGAffineTransformMakeScale(1000, 1000), TQRectangle{-50, 10, 100, 2});
    EXPECT_EQ(t_rect.x, -32768);
    EXPECT_EQ(t_rect.y, 10000);
    EXPECT_EQ(t_rect.width, 65535);
    EXPECT_EQ(t_rect.height, 2000);
}

TEST_F(StackFixture, ScrollMovesTheCardUpInTheWindow)
{
    TQStack *t_stack = MainStack("S");
    t_stack->setRect(TQRectangle{100, 100, 400, 300});
    t_stack->setScroll(20);
    TQPoint t_window = t_stack->cardPointToWindowPoint(TQPoint{0, 20});
    EXPECT_EQ(t_window.x, 0);
    EXPECT_EQ(t_window.y, 0);
    TQPoint t_card = t_stack->windowPointToCardPoint(TQPoint{5, 0});
    EXPECT_EQ(t_card.x, 5);
    EXPECT_EQ(t_card.y, 20);
    TQRectangle t_rect = t_stack->getCardRect();
    EXPECT_EQ(t_rect.x, 0);
    EXPECT_EQ(t_rect.y, 0);
    EXPECT_EQ(t_rect.width, 400);
    EXPECT_EQ(t_rect.height, 320);
    EXPECT_FLOAT_EQ(t_stack->getMaxDeviceScale(), 1);
    TQGAffineTransform t_device = t_stack->getDeviceTransform();
    EXPECT_FLOAT_EQ(t_device.ty, -20);
}

// Scaled, the window lies at the scaled place and shows the card scaled: a
// rectangle reaches the screen through the scroll, the scale and the
// window's position, and comes back the same way.
TEST_F(StackFixture, ScreenRectanglesGoThroughTheScaledView)
{
    TQStack *t_stack = MainStack("S");
    t_stack->setRect(TQRectangle{100, 100, 200, 100});
    t_stack->setScaleFactor(2);
    t_stack->setScroll(5);
    TQRectangle t_global = t_stack->cardRectToGlobalRect(TQRectangle{10, 15, 20, 20});
    EXPECT_EQ(t_global.x, 220);
    EXPECT_EQ(t_global.y, 220);
    EXPECT_EQ(t_global.width, 40);
    EXPECT_EQ(t_global.height, 40);
    // A part of a pixel rounds outwards.
    TQRectangle t_card = t_stack->globalRectToCardRect(TQRectangle{221, 221, 40, 40});
    EXPECT_EQ(t_card.x, 10);
    EXPECT_EQ(t_card.y, 15);
    EXPECT_EQ(t_card.width, 21);
    EXPECT_EQ(t_card.height, 21);
}

}  // namespace
