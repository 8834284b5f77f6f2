// A stack's view: full-screen modes fitting the stack to a display, the
// scale factor, reshaping by the platform, black bars and the compositor
// settings.

#include "tests/engine/objects/card-fixture.h"

#include "engine/objects/stack/stack-platform.h"
#include "engine/render/graphics-context.h"
#include "engine/render/redraw.h"
#include "engine/render/tile-cache.h"
#include "foundation/memory.h"
#include "graphics/context.h"

#include <cmath>
#include <memory>
#include <vector>

namespace
{

// One display of 1000 x 500.
class OneDisplayDriver : public TQUIDriver
{
public:
    // The bool argument is ignored, so the one display comes back whichever value is passed. On a
    // failed allocation r_count is left as it was.
    bool getDisplayList(bool, TQDisplay *&r_displays, uindex_t &r_count) override
    {
        if (!TQMemoryAllocate(sizeof(TQDisplay), r_displays))
            return false;
        // Both rectangles are the same 1000 x 500, so the fitted sizes in these tests don't depend
        // on which of the two the stack uses.
        r_displays[0] = TQDisplay{0, TQRectangle{0, 0, 1000, 500}, TQRectangle{0, 0, 1000, 500}, 1};
        r_count = 1;
        return true;
    }
};

// Holds just the scales and offsets that differ between the cases. The other two terms, b and c,
// must be 0 for every mode and are checked in the loop.
struct Transform
{
    float a, d, tx, ty;
};

TEST(StackView, FullScreenModesFitA400By300StackTo1000By500)
{
    const struct
    {
        int32_t mode;
        float width, height;
        Transform expected;
    } t_cases[] = {
        {1, 400, 300, {1, 1, 0, 0}},
        {2, 400, 300, {2.5f, 5.0f / 3, 0, 0}},
        {3, 400, 300, {5.0f / 3, 5.0f / 3, 500 - 200 * 5.0f / 3, 0}},
        {4, 400, 300, {2.5f, 2.5f, 0, -125}},
        {5, 400, 300, {1, 1, 300, 100}},
        {6, 400, 300, {5.0f / 3, 5.0f / 3, 500 - 200 * 5.0f / 3, 0}},
        // Odd differences truncate the half.
        {5, 401, 301, {1, 1, 299, 99}},
        {0, 401, 301, {1, 1, 0, 0}},
    };
    // With 401 x 301 the differences are 599 and 199, whose halves 299.5 and 99.5 must come out as
    // 299 and 99. Mode 0 must give the identity, without centring.
    for (const auto &t_case : t_cases)
    {
        TQGAffineTransform t_view = TQStack::computeViewTransform(t_case.mode, t_case.width, t_case.height, 1000, 500);
        // 5/3 has no exact float value, so scales and offsets are compared with a tolerance. The
        // offsets get a wider one, because an error in the scale is multiplied by half the stack's
        // width.
        EXPECT_NEAR(t_view.a, t_case.expected.a, 1e-4) << t_case.mode;
        EXPECT_NEAR(t_view.d, t_case.expected.d, 1e-4) << t_case.mode;
        EXPECT_NEAR(t_view.tx, t_case.expected.tx, 1e-3) << t_case.mode;
        EXPECT_NEAR(t_view.ty, t_case.expected.ty, 1e-3) << t_case.mode;
        EXPECT_EQ(t_view.b, 0);
        EXPECT_EQ(t_view.c, 0);
    }
    // Checks the table's own expression for the letterbox offset, not the engine: 200 * 5/3 is
    // 333.33, which leaves 166.67.
    EXPECT_NEAR(500 - 200 * 5.0f / 3, 166.67f, 0.01f);
}

// Names are matched without regard to case, in both directions. The mode numbers are the ones the
// other tests pass to setFullscreenMode.
TEST(StackView, FullScreenModeNamesAndTileSizes)
{
    const struct
    {
        const char *name;
        int32_t mode;
    } t_cases[] = {{"", 1}, {"exactfit", 2}, {"LETTERBOX", 3}, {"noBorder", 4}, {"noscale", 5}, {"showAll", 6}};
    for (const auto &t_case : t_cases)
    {
        // Starts at 0, which no case expects, so a parse that reports success without storing a
        // mode still fails the test.
        int32_t t_mode = 0;
        TQStringRef t_name = MakeString(t_case.name);
        EXPECT_TRUE(TQStackParseFullscreenMode(t_name, t_mode)) << t_case.name;
        TQValueRelease(t_name);
        EXPECT_EQ(t_mode, t_case.mode);
        EXPECT_STRCASEEQ(TQStackGetFullscreenModeName(t_case.mode), t_case.name);
    }
    int32_t t_mode = 0;
    EXPECT_FALSE(TQStackParseFullscreenMode(TQSTR("stretch"), t_mode));
    // 7 is one past the last named mode and must give a null name, so a caller has to check before
    // using the result as a string.
    EXPECT_EQ(TQStackGetFullscreenModeName(7), nullptr);
    for (uint32_t t_size : {16u, 32u, 64u, 128u, 256u})
        EXPECT_TRUE(TQStackIsValidTileSize(t_size)) << t_size;
    // 8 and 512 are powers of two just outside the accepted range of 16 to 256; 48 and 100 lie
    // inside it but are not powers of two.
    for (uint32_t t_size : {0u, 8u, 48u, 512u, 100u})
        EXPECT_FALSE(TQStackIsValidTileSize(t_size)) << t_size;
}

class StackViewFixture : public CardFixture
{
protected:
    void SetUp() override
    {
        CardFixture::SetUp();
        driver = std::make_unique<OneDisplayDriver>();
        // The global only borrows the driver; the fixture's unique_ptr owns it. It has to be set
        // before a test asks for a full-screen fit, since the 1000 x 500 display comes from here.
        g_ui_driver = driver.get();
        g_ui_driver->clearDisplays();
    }
    // The global is set back to null while the driver still exists, so no later test can reach a
    // destroyed driver through it. The base fixture is then torn down without a driver in place.
    void TearDown() override
    {
        g_ui_driver->clearDisplays();
        g_ui_driver = nullptr;
        CardFixture::TearDown();
    }

    std::unique_ptr<OneDisplayDriver> driver;
};

// The stack's own rectangle stays 400 x 300 while the window takes the display's 1000 x 500. The
// view transform, a scale of 5/3 and an offset of 166.67, links the two.
TEST_F(StackViewFixture, LetterboxShowsTheStackCentredAndKeepsItsRectangle)
{
    stack->setRect(TQRectangleMake(100, 100, 400, 300));
    stack->setStackFlag(true, kTQStackFlag2Fullscreen);
    // The mode is set after the flag, and the geometry is read only once both are in place.
    stack->setFullscreenMode(3);

    EXPECT_EQ(stack->getRect().width, 400);
    EXPECT_EQ(stack->getRect().height, 300);
    TQRectangle t_window = stack->getWindowRect();
    EXPECT_EQ(t_window.x, 0);
    EXPECT_EQ(t_window.width, 1000);
    EXPECT_EQ(t_window.height, 500);
    // The bars fall outside the view.
    TQRectangle t_view = stack->getViewRect();
    EXPECT_EQ(t_view.x, 0);
    EXPECT_EQ(t_view.width, 400);
    EXPECT_EQ(t_view.height, 300);
    TQPoint t_corner = stack->stackToWindowPoint(TQPoint{0, 0});
    // The corner lands at 166.67 and the fraction is dropped.
    EXPECT_EQ(t_corner.x, 166);
    EXPECT_EQ(t_corner.y, 0);
    TQPoint t_centre = stack->windowToStackPoint(TQPoint{501, 251});
    // The way back divides by the scale: (501 - 166.67) / 1.667 = 200.6 and 251 / 1.667 = 150.6,
    // both cut to the whole number.
    EXPECT_EQ(t_centre.x, 200);
    EXPECT_EQ(t_centre.y, 150);
    // The card maps through the same view as the stack.
    TQPoint t_card = stack->cardPointToWindowPoint(TQPoint{399, 299});
    // 399 * 1.667 + 166.67 = 831.67 and 299 * 1.667 = 498.33, again cut down.
    EXPECT_EQ(t_card.x, 831);
    EXPECT_EQ(t_card.y, 498);

    // showAll: the card covers the whole window.
    stack->setFullscreenMode(6);
    // Its integer bound, which float rounding may widen by a pixel.
    EXPECT_NEAR(stack->getViewRect().x, -100, 1);
    // At the same 5/3 scale the window is 1000 / 1.667 = 600 stack units wide, 200 more than the
    // stack. Half of that lies on each side, hence a left edge at -100.
    EXPECT_NEAR(stack->getViewRect().width, 600, 2);
    EXPECT_EQ(stack->getCardRect().width, 600);

    // Out of full screen the window is the stack again.
    stack->setStackFlag(false, kTQStackFlag2Fullscreen);
    stack->setFullscreenMode(3);
    // Mode 3 is still set here, but without the full-screen flag it has no effect on the window.
    EXPECT_EQ(stack->getWindowRect().x, 100);
    EXPECT_EQ(stack->getWindowRect().width, 400);
    EXPECT_EQ(stack->getCardRect().width, 400);
    // Window points count from the window's own corner, not the screen's: the stack sits at x =
    // 100, yet its point 10 maps to 10.
    EXPECT_EQ(stack->stackToWindowPoint(TQPoint{10, 10}).x, 10);
}

// The position is scaled as well as the size: 100 * 1.5 = 150, 400 * 1.5 = 600 and 300 * 1.5 =
// 450. getRect must go on reporting the unscaled values.
TEST_F(StackViewFixture, TheScaleFactorScalesTheWindowButNotTheStack)
{
    stack->setRect(TQRectangleMake(100, 100, 400, 300));
    stack->setScaleFactor(1.5);
    TQRectangle t_window = stack->getWindowRect();
    EXPECT_EQ(t_window.x, 150);
    EXPECT_EQ(t_window.y, 150);
    EXPECT_EQ(t_window.width, 600);
    EXPECT_EQ(t_window.height, 450);
    TQRectangle t_rect = stack->getRect();
    EXPECT_EQ(t_rect.x, 100);
    EXPECT_EQ(t_rect.width, 400);
    EXPECT_EQ(t_rect.height, 300);
    EXPECT_FLOAT_EQ(stack->getViewTransform().a, 1.5f);
    EXPECT_EQ(stack->cardPointToWindowPoint(TQPoint{100, 100}).x, 150);
    EXPECT_EQ(stack->getCardRect().width, 400);

    // A stack read from a file keeps its rectangle.
    TQStack *t_read = NewStack("Read");
    // The qualified call goes to the base class and skips the stack's own setRect, so only the
    // plain rectangle is stored. Setting the scale must then start from that rectangle: 300 stays
    // 300 and the window becomes 600.
    t_read->TQObject::setRect(TQRectangleMake(10, 20, 300, 200));
    t_read->setScaleFactor(2);
    EXPECT_EQ(t_read->getRect().x, 10);
    EXPECT_EQ(t_read->getRect().width, 300);
    EXPECT_EQ(t_read->getWindowRect().width, 600);

    // A copy sees the stack through the same view.
    {
        // The block ends the copy's life before the checks on the original go on. The copy takes
        // over the view but must not have a tile cache.
        TQStack t_copy(*stack);
        EXPECT_FLOAT_EQ(t_copy.getViewTransform().a, 1.5f);
        EXPECT_EQ(t_copy.getWindowRect().width, 600);
        EXPECT_FALSE(t_copy.hasTileCache());
    }

    // The same factor again changes nothing.
    TQGAffineTransform t_before = stack->getViewTransform();
    stack->setScaleFactor(1.5);
    EXPECT_EQ(stack->getViewTransform().a, t_before.a);
    // If the factor were applied on top of the earlier one, the width would be 900.
    EXPECT_EQ(stack->getWindowRect().width, 600);
}

// The platform moved or resized the window.
TQRectangle s_platform_window{};
// Plays the platform's answer to where the window is now. A test sets s_platform_window first and
// then calls windowReshaped, which reads it through the seam.
TQRectangle GetWindowRect(TQStack *)
{
    return s_platform_window;
}

// A reshape runs the view backwards: the window's rectangle is divided by the scale to give the
// stack its own.
TEST_F(StackViewFixture, AReshapedWindowGivesTheStackItsRectangle)
{
    TQStackPlatformSeam t_seam{};
    t_seam.get_window_rect = GetWindowRect;
    TQStackSetPlatformSeam(&t_seam);
    TQCard *t_card = NewCard(stack, "card");
    stack->setRect(TQRectangleMake(100, 100, 400, 300));
    stack->setScaleFactor(2);

    // Moved only: the size stays.
    s_platform_window = TQRectangleMake(300, 220, 800, 600);
    stack->windowReshaped(false);
    EXPECT_EQ(stack->getRect().x, 150);
    EXPECT_EQ(stack->getRect().y, 110);
    EXPECT_EQ(stack->getRect().width, 400);
    // The requested rectangle has to follow the move too, not just the current one.
    EXPECT_EQ(stack->getRequestedRect().x, 150);

    // Resized: the new size through the view, and the card takes it.
    s_platform_window = TQRectangleMake(300, 220, 1000, 500);
    stack->windowReshaped(false);
    EXPECT_EQ(stack->getRect().width, 500);
    EXPECT_EQ(stack->getRect().height, 250);
    EXPECT_EQ(stack->getViewRect().width, 500);
    EXPECT_EQ(t_card->getRect().width, 500);
    EXPECT_EQ(t_card->getRect().height, 250);
    // The seam is a local whose address was handed over, so it is taken out before it goes out of
    // scope.
    TQStackSetPlatformSeam(nullptr);
}

// The rectangles the platform was given.
std::vector<TQRectangle> s_window_rects;
// Returns the rectangle unchanged, as a platform would that grants exactly what was asked.
TQRectangle SetWindowRect(TQStack *, const TQRectangle &rect)
{
    s_window_rects.push_back(rect);
    return rect;
}

// While the screen is locked a geometry change is only marked as pending. applyPendingGeometry
// then hands the platform the final rectangle in a single call.
TEST_F(StackViewFixture, AScreenLockHoldsTheWindowRectangleBackUntilTheUpdate)
{
    TQStackPlatformSeam t_seam{};
    t_seam.set_window_rect = SetWindowRect;
    TQStackSetPlatformSeam(&t_seam);
    // The list is static and outlives a test, so it is emptied before calls are counted.
    s_window_rects.clear();
    (void)NewCard(stack, "card");
    stack->setRect(TQRectangleMake(100, 100, 400, 300));
    stack->setFlag(true, kTQObjectFlagVisible);
    ASSERT_TRUE(stack->openHeadless());
    // A made-up id gives the stack a window to send rectangles to. It is set back to 0 before the
    // close at the end.
    stack->setWindow(0x77);

    TQRedrawLockScreen();
    stack->setScaleFactor(2);
    EXPECT_TRUE(stack->isGeometryPending());
    EXPECT_TRUE(s_window_rects.empty());
    TQRedrawUnlockScreen();
    stack->applyPendingGeometry();
    EXPECT_FALSE(stack->isGeometryPending());
    // Exactly one call: nothing reached the platform during the lock, and the change is not sent
    // twice after it. 400 * 2 = 800 and 300 * 2 = 600.
    ASSERT_EQ(s_window_rects.size(), 1u);
    EXPECT_EQ(s_window_rects[0].width, 800);
    EXPECT_EQ(s_window_rects[0].height, 600);

    // Unlocked, the window takes it at once.
    stack->setScaleFactor(1);
    EXPECT_FALSE(stack->isGeometryPending());
    ASSERT_EQ(s_window_rects.size(), 2u);
    EXPECT_EQ(s_window_rects[1].width, 400);

    // A scaled stack given a rectangle: its window takes it through the
    // view.
    stack->setScaleFactor(2);
    stack->setRect(TQRectangleMake(100, 100, 300, 200));
    EXPECT_EQ(stack->getRect().width, 300);
    EXPECT_EQ(stack->getRect().height, 200);
    ASSERT_FALSE(s_window_rects.empty());
    // The caller's 300 x 200 is in stack units; the platform gets 600 x 400. Only the latest call
    // is looked at, so the number of calls is left open.
    EXPECT_EQ(s_window_rects.back().width, 600);
    EXPECT_EQ(s_window_rects.back().height, 400);

    stack->setWindow(0);
    stack->close();
    TQStackSetPlatformSeam(nullptr);
}

// The fill runs from -200 to 600 in stack units, which the view maps to about -167 to 1167. It
// would cover the whole window if drawing were not clipped to the content.
TEST_F(StackViewFixture, LetterboxBarsAreBlackAndTheCardIsNotDrawnThere)
{
    TQCard *t_card = NewCard(stack, "card");
    RedFillControl *t_fill = Place(new RedFillControl, t_card, "fill");
    t_fill->setFlag(true, kTQObjectFlagVisible);
    stack->setRect(TQRectangleMake(0, 0, 400, 300));
    // Wider than the stack: a card drawing beyond it would show in the bars.
    t_fill->setRect(TQRectangleMake(-200, 0, 800, 300));
    stack->setStackFlag(true, kTQStackFlag2Fullscreen);
    stack->setFullscreenMode(3);

    PixelSurface t_window(1000, 500);
    // Green is neither the bars' colour nor the fill's, so a black or red pixel can only come from
    // the drawing.
    std::fill(t_window.pixels.begin(), t_window.pixels.end(), 0xff00ff00u);
    TQGContext *t_context = nullptr;
    // 4000 is the length of a row in bytes: 1000 pixels of 4 bytes each.
    ASSERT_TRUE(TQGContextCreateWithPixels(1000, 500, 4000, t_window.pixels.data(), true, t_context));
    stack->renderView(t_context, TQRectangleMake(0, 0, 1000, 500));
    TQGContextRelease(t_context);

    auto t_pixel = [&](int x, int y) { return t_window.pixels[size_t(y) * 1000 + size_t(x)] & 0xffffffu; };
    // The content spans 166.67 to 833.33, so 160 and 840 lie just inside the bars, and 170 and 830
    // just inside the content.
    for (int t_x : {0, 100, 160, 840, 999})
        EXPECT_EQ(t_pixel(t_x, 250), 0u) << t_x;
    for (int t_x : {170, 500, 830})
        EXPECT_EQ(t_pixel(t_x, 250), 0xff0000u) << t_x;

    // Out of full screen nothing is painted black.
    stack->setStackFlag(false, kTQStackFlag2Fullscreen);
    stack->setFullscreenMode(3);
    // The surface still holds the black bars of the first drawing, which would spoil the check
    // that nothing is painted black now.
    std::fill(t_window.pixels.begin(), t_window.pixels.end(), 0xff00ff00u);
    ASSERT_TRUE(TQGContextCreateWithPixels(1000, 500, 4000, t_window.pixels.data(), true, t_context));
    stack->renderView(t_context, TQRectangleMake(0, 0, 1000, 500));
    TQGContextRelease(t_context);
    EXPECT_EQ(t_pixel(100, 100), 0xff0000u);
    // x = 700 is beyond the fill's right edge at 600, so the colour there is left open; it just
    // must not be black.
    EXPECT_NE(t_pixel(700, 100), 0u);
}

TEST_F(StackViewFixture, CompositorSettingsLiveOnTheTileCache)
{
    EXPECT_FALSE(stack->hasTileCache());
    EXPECT_EQ(stack->getCompositorType(), 0);
    // Without a cache the sizes wait for nothing.
    stack->setCompositorTileSize(64);
    stack->setCompositorCacheLimit(1000);
    // Settings made without a cache are dropped, not kept for later: the 64 set above does not
    // show up once a cache exists, which starts at 32.
    EXPECT_EQ(stack->getCompositorTileSize(), 0u);

    stack->setAcceleratedRendering(true);
    EXPECT_TRUE(stack->hasTileCache());
    EXPECT_EQ(stack->getCompositorType(), kTQTileCacheCompositorSoftware);
    // The default limit depends on how the cache came about: 32 MiB through
    // setAcceleratedRendering, but 4 MiB through setCompositorType further down.
    EXPECT_EQ(stack->getCompositorCacheLimit(), 33554432u);
    EXPECT_EQ(stack->getCompositorTileSize(), 32u);
    stack->setCompositorTileSize(64);
    // 48 is not a valid tile size, so it is ignored and the 64 before it stays.
    stack->setCompositorTileSize(48);
    EXPECT_EQ(stack->getCompositorTileSize(), 64u);
    stack->setCompositorCacheLimit(1 << 20);
    EXPECT_EQ(stack->getCompositorCacheLimit(), 1u << 20);
    // On again keeps the cache as it is.
    stack->setAcceleratedRendering(true);
    EXPECT_EQ(stack->getCompositorTileSize(), 64u);

    // Type 0 drops the cache and its settings with it; the next cache begins with defaults again,
    // not with 64 and 1 MiB.
    stack->setCompositorType(0);
    EXPECT_FALSE(stack->hasTileCache());
    stack->setCompositorType(kTQTileCacheCompositorSoftware);
    EXPECT_EQ(stack->getCompositorCacheLimit(), 4194304u);
    EXPECT_EQ(stack->getCompositorTileSize(), 32u);
    stack->setAcceleratedRendering(false);
    EXPECT_FALSE(stack->hasTileCache());
    EXPECT_EQ(stack->getCompositorCacheLimit(), 0u);
}

}  // namespace

namespace
{

// Goes the whole way through update to a window surface, where the earlier letterbox test calls
// renderView itself.
TEST_F(StackViewFixture, TheWindowOfALetterboxedStackHasBlackBars)
{
    TQCard *t_card = NewCard(stack, "card");
    RedFillControl *t_fill = Place(new RedFillControl, t_card, "fill");
    t_fill->setFlag(true, kTQObjectFlagVisible);
    t_fill->setRect(TQRectangleMake(-200, 0, 800, 300));
    stack->setRect(TQRectangleMake(0, 0, 400, 300));
    stack->setFlag(true, kTQObjectFlagVisible);
    stack->setStackFlag(true, kTQStackFlag2Fullscreen);
    stack->setFullscreenMode(3);
    ASSERT_TRUE(stack->openHeadless());
    // Through the tile cache and, without one, drawn directly.
    for (bool t_cache : {true, false})
    {
        PixelSurface t_window(1000, 500);
        std::fill(t_window.pixels.begin(), t_window.pixels.end(), 0xff00ff00u);
        stack->setWindowSurface(&t_window);
        if (!t_cache)
            stack->setAcceleratedRendering(false);
        // No area is marked dirty here, so the new surface, with the switch in the second pass,
        // must be enough to get the whole window drawn.
        stack->update();
        auto t_pixel = [&](int x, int y) { return t_window.pixels[size_t(y) * 1000 + size_t(x)] & 0xffffffu; };
        for (int t_x : {0, 100, 160, 840, 999})
            EXPECT_EQ(t_pixel(t_x, 250), 0u) << t_x << " " << t_cache;
        for (int t_x : {170, 500, 830})
            EXPECT_EQ(t_pixel(t_x, 250), 0xff0000u) << t_x << " " << t_cache;
        // The surface is local to this pass, so the stack must let go of it before the pass ends.
        stack->setWindowSurface(nullptr);
    }
}

}  // namespace

namespace
{

// Two changes far apart redraw two areas, not the rectangle round both: the
// pixels between keep what the window had.
TEST_F(StackViewFixture, TheUpdateRedrawsOnlyTheUpdateRegion)
{
    TQCard *t_card = NewCard(stack, "card");
    RedFillControl *t_fill = Place(new RedFillControl, t_card, "fill");
    t_fill->setFlag(true, kTQObjectFlagVisible);
    t_fill->setRect(TQRectangleMake(0, 0, 400, 300));
    for (bool t_cache : {true, false})
    {
        SCOPED_TRACE(t_cache ? "tile cache" : "direct");
        OpenInWindow();
        if (!t_cache)
        {
            stack->setAcceleratedRendering(false);
            // Draws whatever the switch left to do, so that the update area checked below holds
            // the two rectangles and nothing more.
            stack->update();
        }
        auto t_pixel = [&](int x, int y) { return window->pixels[size_t(y) * 400 + size_t(x)] & 0xffffffu; };
        ASSERT_EQ(t_pixel(200, 150), 0xff0000u);
        std::fill(window->pixels.begin(), window->pixels.end(), 0xff00ff00u);
        stack->dirtyRect(TQRectangleMake(10, 10, 20, 20));
        stack->dirtyRect(TQRectangleMake(300, 200, 20, 20));
        EXPECT_TRUE(stack->isUpdateRegionPending());
        TQGIntegerRectangle t_bounds = stack->getUpdateArea();
        // The bounds run from 10 to 300 + 20 = 320, a width of 310. They also take in (200, 150),
        // which must nevertheless stay green.
        EXPECT_EQ(t_bounds.x, 10);
        EXPECT_EQ(t_bounds.width, 310);
        stack->update();
        EXPECT_EQ(t_pixel(15, 15), 0xff0000u);
        EXPECT_EQ(t_pixel(310, 210), 0xff0000u);
        EXPECT_EQ(t_pixel(200, 150), 0x00ff00u);
        EXPECT_EQ(t_pixel(40, 40), 0x00ff00u);
        // Emptied, not pending: the next update draws nothing.
        EXPECT_FALSE(stack->isUpdateRegionPending());
        EXPECT_EQ(stack->getUpdateArea().width, 0);
        std::fill(window->pixels.begin(), window->pixels.end(), 0xff00ff00u);
        stack->update();
        EXPECT_EQ(t_pixel(15, 15), 0x00ff00u);
        // A redraw of card parts at once leaves the update region alone.
        TQRegionRef t_region = nullptr;
        ASSERT_TRUE(TQRegionCreate(t_region));
        TQRegionSetRect(t_region, TQRectangleMake(100, 100, 5, 5));
        // This waits in the update region while another area is painted at once. Its pixels must
        // stay green and its rectangle must still be pending afterwards.
        stack->dirtyRect(TQRectangleMake(200, 10, 5, 5));
        stack->redrawCardRegion(t_region);
        TQRegionDestroy(t_region);
        EXPECT_EQ(t_pixel(102, 102), 0xff0000u);
        EXPECT_EQ(t_pixel(202, 12), 0x00ff00u);
        EXPECT_EQ(stack->getUpdateArea().x, 200);
        stack->setWindowSurface(nullptr);
        stack->close();
    }
}

// In letterbox the update region takes only what the view shows: a window
// rectangle over a bar adds nothing.
TEST_F(StackViewFixture, AWindowRectangleOutsideTheViewAddsNothing)
{
    TQCard *t_card = NewCard(stack, "card");
    (void)t_card;
    stack->setRect(TQRectangleMake(0, 0, 400, 300));
    stack->setFlag(true, kTQObjectFlagVisible);
    stack->setStackFlag(true, kTQStackFlag2Fullscreen);
    stack->setFullscreenMode(3);
    ASSERT_TRUE(stack->openHeadless());
    PixelSurface t_window(1000, 500);
    stack->setWindowSurface(&t_window);
    // Uses up what opening the stack left to draw; otherwise the region could already be pending
    // before the first rectangle is added.
    stack->update();
    stack->invalidateWindowRect(TQRectangleMake(0, 0, 100, 100));
    EXPECT_FALSE(stack->isUpdateRegionPending());
    stack->invalidateWindowRect(TQRectangleMake(150, 0, 100, 100));
    ASSERT_TRUE(stack->isUpdateRegionPending());
    // From the left edge of the content (166.67) on.
    EXPECT_EQ(stack->getUpdateArea().x, 166);
    EXPECT_EQ(stack->getUpdateArea().width, 84);
    stack->setWindowSurface(nullptr);
}

}  // namespace

namespace
{

// The platform's window update: the region's rectangles painted into the
// test's window pixels, as the desktop's paint does.
PixelSurface *s_reshape_window = nullptr;
void RedrawRegion(TQStack *stack, TQRegionRef region)
{
    // The callback captures nothing, so the stack travels through the context pointer and the
    // target surface through the static s_reshape_window.
    TQRegionForEachRect(
        region,
        [](void *context, const TQRectangle &rect) {
            static_cast<TQStack *>(context)->redrawWindowArea(
                s_reshape_window, TQGIntegerRectangle{rect.x, rect.y, rect.width, rect.height});
        },
        stack);
}

// A window made larger shows the strips it gained and nothing else is
// painted again; smaller or moved, nothing is painted. Only in full screen
// does a reshape redraw the whole window.
TEST_F(StackViewFixture, AResizedWindowRedrawsOnlyWhatItNewlyShows)
{
    TQStackPlatformSeam t_seam{};
    t_seam.get_window_rect = GetWindowRect;
    t_seam.redraw_region = RedrawRegion;
    TQStackSetPlatformSeam(&t_seam);
    TQCard *t_card = NewCard(stack, "card");
    RedFillControl *t_fill = Place(new RedFillControl, t_card, "fill");
    t_fill->setFlag(true, kTQObjectFlagVisible);
    // Larger than each window size in the cases, so a newly shown strip comes out red wherever it
    // lies.
    t_fill->setRect(TQRectangleMake(0, 0, 1000, 500));
    constexpr uint32_t kGreen = 0x00ff00u, kRed = 0xff0000u;
    struct Point
    {
        int x, y;
    };
    struct Case
    {
        const char *what;
        TQRectangle window;
        std::vector<Point> redrawn, kept;
    };
    // The cases build on one another, each starting from the size the one before it left: 400 x
    // 300, then 500 x 350, 450 x 320 and 480 x 320. Reordering them changes which strips are new.
    // In the last one only x from 450 to 479 is new, so 449 stays green.
    const Case t_cases[] = {
        {"wider and taller", TQRectangleMake(0, 0, 500, 350), {{450, 100}, {200, 325}, {499, 349}}, {{200, 150}, {399, 299}}},
        {"smaller", TQRectangleMake(0, 0, 450, 320), {}, {{200, 150}, {420, 100}, {200, 310}}},
        {"moved", TQRectangleMake(30, 40, 450, 320), {}, {{200, 150}, {449, 319}}},
        {"wider only", TQRectangleMake(30, 40, 480, 320), {{460, 10}, {479, 319}}, {{449, 319}, {10, 10}}},
    };
    for (bool t_cache : {true, false})
    {
        SCOPED_TRACE(t_cache ? "tile cache" : "direct");
        PixelSurface t_window(1000, 500);
        s_reshape_window = &t_window;
        // The first pass leaves the stack at another size, so each pass goes back to 400 x 300,
        // which the first case relies on.
        stack->setRect(TQRectangleMake(0, 0, 400, 300));
        stack->setFlag(true, kTQObjectFlagVisible);
        ASSERT_TRUE(stack->openHeadless());
        stack->setWindowSurface(&t_window);
        if (!t_cache)
            stack->setAcceleratedRendering(false);
        stack->setWindow(0x77);
        s_platform_window = TQRectangleMake(0, 0, 400, 300);
        stack->windowReshaped(false);
        // Finishes the opening draw, so that later red pixels come from the reshape being tested.
        stack->update();
        auto t_pixel = [&](Point p) { return t_window.pixels[size_t(p.y) * 1000 + size_t(p.x)] & 0xffffffu; };
        ASSERT_EQ(t_pixel({200, 150}), kRed);
        for (const Case &t_case : t_cases)
        {
            SCOPED_TRACE(t_case.what);
            std::fill(t_window.pixels.begin(), t_window.pixels.end(), 0xff00ff00u);
            s_platform_window = t_case.window;
            stack->windowReshaped(true);
            EXPECT_EQ(t_card->getRect().width, t_case.window.width);
            EXPECT_EQ(t_card->getRect().height, t_case.window.height);
            EXPECT_EQ(stack->getRect().x, t_case.window.x);
            // The strips may already have been painted through the seam. This also flushes
            // anything still pending, so the green points prove that no wider area was marked.
            stack->update();
            for (Point p : t_case.redrawn)
                EXPECT_EQ(t_pixel(p), kRed) << p.x << "," << p.y;
            for (Point p : t_case.kept)
                EXPECT_EQ(t_pixel(p), kGreen) << p.x << "," << p.y;
        }

        // Full screen: the window is fitted to the display again and all of
        // it is drawn.
        stack->setStackFlag(true, kTQStackFlag2Fullscreen);
        stack->setFullscreenMode(1);
        stack->update();
        std::fill(t_window.pixels.begin(), t_window.pixels.end(), 0xff00ff00u);
        s_platform_window = TQRectangleMake(0, 0, 900, 450);
        stack->windowReshaped(true);
        // The platform's 900 x 450 is not taken over; the window goes back to the display's size.
        // (999, 499) below lies outside the reported size and must still be drawn.
        EXPECT_EQ(stack->getWindowRect().width, 1000);
        stack->update();
        for (Point p : {Point{10, 10}, Point{500, 250}, Point{999, 499}})
            EXPECT_EQ(t_pixel(p), kRed) << p.x << "," << p.y;
        stack->setStackFlag(false, kTQStackFlag2Fullscreen);
        stack->setFullscreenMode(1);
        stack->setWindow(0);
        stack->setWindowSurface(nullptr);
        stack->close();
    }
    TQStackSetPlatformSeam(nullptr);
}

}  // namespace

namespace
{

// A fill whose colour the test changes and whose drawing it counts.
class CountingFill : public RedFillControl
{
public:
    // Fills its whole rectangle without looking at the area asked for. A partial redraw therefore
    // depends on the context's clip, and each call counts once however small the area.
    void draw(TQDrawContext *context, TQRectangle, bool, bool) override
    {
        context->setForeground(colour);
        context->fillRect(getRect(), false);
        draws++;
    }
    TQColor colour{0xffff, 0, 0};
    int draws = 0;
};

// The effect's first picture is what the window shows: a change still
// waiting for the update pass is drawn to the window first. With a tile
// cache the picture is composed from its tiles, the card not drawn again.
TEST_F(StackViewFixture, TheEffectSnapshotPicturesTheWindowAfterItsPendingRedraws)
{
    TQCard *t_card = NewCard(stack, "card");
    CountingFill *t_fill = Place(new CountingFill, t_card, "fill");
    t_fill->setFlag(true, kTQObjectFlagVisible);
    t_fill->setRect(TQRectangleMake(0, 0, 400, 300));
    for (bool t_cache : {true, false})
    {
        SCOPED_TRACE(t_cache ? "tile cache" : "direct");
        t_fill->colour = TQColor{0xffff, 0, 0};
        OpenInWindow();
        if (!t_cache)
        {
            stack->setAcceleratedRendering(false);
            stack->update();
        }
        auto t_window = [&](int x, int y) { return window->pixels[size_t(y) * 400 + size_t(x)] & 0xffffffu; };
        auto t_snapshot = [&](uint32_t x, uint32_t y) {
            uint32_t t_pixel = 0;
            EXPECT_TRUE(TQGImageGetPixel(stack->getEffectSnapshot(), x, y, t_pixel));
            return t_pixel & 0xffffffu;
        };
        ASSERT_EQ(t_window(200, 150), 0xff0000u);

        // Changing the colour marks nothing by itself. Only the 50 x 50 area reported next may
        // turn blue, so (200, 200) keeps the old red.
        t_fill->colour = TQColor{0, 0, 0xffff};
        t_fill->layerRedrawRect(TQRectangleMake(100, 100, 50, 50));
        ASSERT_EQ(stack->takeEffectSnapshot(stack->getCardRect()), 0u);
        // No update was called, so taking the snapshot must itself have drawn the pending area to
        // the window.
        EXPECT_FALSE(stack->isUpdateRegionPending());
        EXPECT_EQ(t_window(120, 120), 0x0000ffu);
        EXPECT_EQ(t_window(200, 200), 0xff0000u);
        ASSERT_NE(stack->getEffectSnapshot(), nullptr);
        EXPECT_EQ(t_snapshot(120, 120), 0x0000ffu);

        // Nothing waits: the picture is the window's pixels again.
        t_fill->colour = TQColor{0xffff, 0, 0};
        // The colour has changed but no redraw was asked for, so the count and the colour together
        // tell whether the picture came from the tiles or from a new drawing.
        int t_draws = t_fill->draws;
        ASSERT_EQ(stack->takeEffectSnapshot(stack->getCardRect()), 0u);
        ASSERT_NE(stack->getEffectSnapshot(), nullptr);
        EXPECT_EQ(TQGImageGetWidth(stack->getEffectSnapshot()), 400u);
        if (t_cache)
        {
            EXPECT_EQ(t_fill->draws, t_draws);
            // Still blue although the fill is red by now: the tiles keep what was last drawn into
            // them.
            EXPECT_EQ(t_snapshot(120, 120), 0x0000ffu);
            EXPECT_EQ(t_snapshot(200, 200), 0xff0000u);
        }
        else
        {
            // Drawn again, as the card is now.
            EXPECT_GT(t_fill->draws, t_draws);
            EXPECT_EQ(t_snapshot(120, 120), 0xff0000u);
        }
        stack->releaseEffectSnapshot();
        stack->setWindowSurface(nullptr);
        stack->close();
    }
}

}  // namespace
