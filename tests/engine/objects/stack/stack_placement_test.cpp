// Where a stack opened in a window mode goes.

#include "engine/objects/stack/stack-placement.h"

#include <gtest/gtest.h>

namespace
{

TQStackPlacement Placement(int32_t mode, TQRectangle stack, TQRectangle given)
{
    TQStackPlacement t_placement{};
    t_placement.stack = stack;
    t_placement.given = given;
    t_placement.mode = mode;
    t_placement.work_top = 0;
    t_placement.work_height = 768;
    return t_placement;
}

void ExpectRect(const TQRectangle &actual, int x, int y, int width, int height)
{
    EXPECT_EQ(actual.x, x);
    EXPECT_EQ(actual.y, y);
    EXPECT_EQ(actual.width, width);
    EXPECT_EQ(actual.height, height);
}

TEST(StackPlacement, DialogsCentreOnTheGivenRectangle)
{
    for (int32_t t_mode : {5, 6, 15})
    {
        SCOPED_TRACE(t_mode);
        ExpectRect(TQStackPlaceForMode(Placement(t_mode, {0, 0, 200, 100}, {100, 100, 600, 400})), 300, 250, 200,
                   100);
    }
    // Toplevel stacks stay as stored.
    ExpectRect(TQStackPlaceForMode(Placement(1, {7, 9, 200, 100}, {100, 100, 600, 400})), 7, 9, 200, 100);
}

TEST(StackPlacement, PulldownGoesBelowItsButtonUnlessThereIsNoRoom)
{
    // Room below the button.
    ExpectRect(TQStackPlaceForMode(Placement(7, {0, 0, 120, 300}, {50, 100, 80, 20})), 50, 120, 120, 300);
    // Too tall for the space below on a 768-pixel display: above.
    ExpectRect(TQStackPlaceForMode(Placement(7, {0, 0, 120, 300}, {50, 600, 80, 20})), 50, 300, 120, 300);
    // No room above either: below after all.
    ExpectRect(TQStackPlaceForMode(Placement(11, {0, 0, 120, 700}, {50, 300, 80, 20})), 50, 320, 120, 700);
}

TEST(StackPlacement, PopupAtTheMouseOrExactlyOnTheRectangle)
{
    TQStackPlacement t_placement = Placement(8, {0, 0, 100, 80}, {10, 20, 30, 40});
    t_placement.mouse = {333, 222};
    ExpectRect(TQStackPlaceForMode(t_placement), 333, 222, 100, 80);
    t_placement.position = 1;
    ExpectRect(TQStackPlaceForMode(t_placement), 10, 20, 30, 40);
}

TEST(StackPlacement, CascadeBesideItsItem)
{
    ExpectRect(TQStackPlaceForMode(Placement(10, {0, 0, 100, 80}, {200, 50, 120, 20})), 316, 46, 100, 80);
}

TEST(StackPlacement, DrawersAreCutToTheirParent)
{
    TQStackPlacement t_placement = Placement(13, {0, 0, 500, 300}, {100, 100, 400, 200});
    t_placement.has_parent = true;
    t_placement.parent_width = 400;
    t_placement.parent_height = 200;
    t_placement.position = 8;
    ExpectRect(TQStackPlaceForMode(t_placement), 100, 325, 400, 300);
    t_placement.position = 7;
    ExpectRect(TQStackPlaceForMode(t_placement), 100, -225, 400, 300);
    t_placement.position = 5;
    ExpectRect(TQStackPlaceForMode(t_placement), 518, 100, 500, 200);
    t_placement.position = 0;
    ExpectRect(TQStackPlaceForMode(t_placement), -418, 100, 500, 200);
    // Without a parent nothing moves.
    t_placement.has_parent = false;
    ExpectRect(TQStackPlaceForMode(t_placement), 0, 0, 500, 300);
}

TEST(StackMenuFit, MenusStayOnTheWorkingArea)
{
    const TQRectangle kScreen = {0, 0, 1024, 768};
    struct Case
    {
        const char *what;
        int32_t mode;
        TQRectangle menu;
        TQRectangle given;
        bool scrolling;
        TQRectangle fitted;
        bool limited;
    } const t_cases[] = {
        {"popup past the bottom goes up", 8, {100, 700, 80, 200}, {0, 0, 0, 0}, false, {100, 560, 80, 200}, false},
        {"popup taller than the area is cut", 8, {100, 100, 80, 900}, {0, 0, 0, 0}, false, {100, 8, 80, 752}, false},
        {"scrolling popup keeps the cut height", 8, {100, 100, 80, 900}, {0, 0, 0, 0}, true, {100, 8, 80, 752}, true},
        {"popup past the right edge comes in", 8, {1000, 100, 80, 100}, {0, 0, 0, 0}, false, {936, 100, 80, 100}, false},
        {"pulldown of an upper button starts below it", 7, {50, 120, 120, 700}, {50, 100, 80, 20}, false,
         {50, 120, 120, 640}, false},
        {"pulldown of a lower button ends above it", 7, {50, 5, 120, 590}, {50, 600, 80, 20}, true,
         {50, 10, 120, 590}, true},
        {"pulldown of an upper button is cut at the area's bottom", 7, {50, 5, 120, 600}, {50, 300, 80, 20}, false,
         {50, 320, 120, 288}, false},
        {"pulldown with no room above ends at the button", 7, {50, 5, 120, 600}, {50, 500, 80, 20}, false,
         {50, 8, 120, 492}, false},
        {"cascade past the right edge opens to the left", 10, {1016, 96, 100, 50}, {900, 100, 120, 20}, false,
         {804, 96, 100, 50}, false},
        {"menu inside the area stays", 7, {50, 120, 120, 100}, {50, 100, 80, 20}, false, {50, 120, 120, 100}, false},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        TQMenuFit t_fit = TQStackFitMenu(t_case.menu, t_case.given, t_case.mode, kScreen, t_case.scrolling);
        ExpectRect(t_fit.rect, t_case.fitted.x, t_case.fitted.y, t_case.fitted.width, t_case.fitted.height);
        EXPECT_EQ(t_fit.limit_height, t_case.limited);
    }
}

}  // namespace
