/*
 * Checks how a native layer is split into a container clipped to its group's viewport and a view
 * placed relative to that container. Both tests hand a view, a viewport and a transform to one
 * placement function. The second repeats the left-clipped case of the first under a transform, so
 * its numbers follow from those.
 */
#include <gtest/gtest.h>

#include "platform/windows/logic/win32-native-layer-logic.h"

namespace
{

TEST(Win32NativeLayerPlacement, TheContainerIsTheViewInsideItsViewport)
{
    // A view half outside its group's viewport to the right.
    TQWin32LayerPlacement t_placement = TQWin32PlaceNativeLayer({120, 60, 60, 40}, {50, 50, 100, 80},
                                                                TQGAffineTransformMakeIdentity());
    // The viewport ends at 50 + 100 = 150, which leaves 150 - 120 = 30 of the view's width of 60.
    EXPECT_EQ(t_placement.container.x, 120);
    EXPECT_EQ(t_placement.container.y, 60);
    EXPECT_EQ(t_placement.container.width, 30);
    EXPECT_EQ(t_placement.container.height, 40);
    EXPECT_EQ(t_placement.view.x, 0);
    EXPECT_EQ(t_placement.view.width, 60);
    // Starting left of the viewport the view keeps its offset inside.
    t_placement = TQWin32PlaceNativeLayer({30, 60, 60, 40}, {50, 50, 100, 80}, TQGAffineTransformMakeIdentity());
    EXPECT_EQ(t_placement.container.x, 50);
    EXPECT_EQ(t_placement.container.width, 40);
    EXPECT_EQ(t_placement.view.x, -20);
    EXPECT_EQ(t_placement.view.y, 0);
}

TEST(Win32NativeLayerPlacement, TheStacksViewTransformPlacesBoth)
{
    // Concat applies its second argument first, so the clipped left edge 50 becomes 50 * 2 + 10 =
    // 110 and the top 60 becomes 60 * 2 + 5 = 125.
    TQGAffineTransform t_transform =
        TQGAffineTransformConcat(TQGAffineTransformMakeTranslation(10, 5), TQGAffineTransformMakeScale(2, 2));
    TQWin32LayerPlacement t_placement = TQWin32PlaceNativeLayer({30, 60, 60, 40}, {50, 50, 100, 80}, t_transform);
    EXPECT_EQ(t_placement.container.x, 110);
    EXPECT_EQ(t_placement.container.y, 125);
    EXPECT_EQ(t_placement.container.width, 80);
    EXPECT_EQ(t_placement.container.height, 80);
    // An offset inside the container takes the scale but not the translation: -20 * 2 = -40.
    EXPECT_EQ(t_placement.view.x, -40);
    EXPECT_EQ(t_placement.view.width, 120);
}

}  // namespace
