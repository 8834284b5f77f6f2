/*
 * These tests drive the base UI driver through its public calls and compare the answers with fixed
 * expectations. The fixture-based ones share one driver and a record of its sleeps, so they can
 * judge waiting by the lengths asked for. The display tests use a small subclass instead, which
 * serves a screen list the test edits and counts how often it is asked. Output variables are often
 * seeded with wrong values first, so an expectation passes only if the call really wrote its
 * result.
 */
#include "driver_fixture.h"

#include "engine/runtime/null-printer.h"
#include "foundation/memory.h"

#include <memory>

namespace
{

using UIDriverTest = DriverFixture;

TEST_F(UIDriverTest, HeadlessScreenIsOnePixelWithoutDepth)
{
    EXPECT_EQ(driver->getWidth(), 1);
    EXPECT_EQ(driver->getHeight(), 1);
    EXPECT_EQ(driver->getWidthMM(), 1);
    EXPECT_EQ(driver->getHeightMM(), 1);
    EXPECT_EQ(driver->getDepth(), 0);
    EXPECT_EQ(driver->getPixelBits(), 32u);

    TQRectangle t_rect = {5, 5, 5, 5};
    EXPECT_TRUE(driver->getWindowGeometry(7, t_rect));
    EXPECT_EQ(t_rect.x, 0);
    EXPECT_EQ(t_rect.y, 0);
    EXPECT_EQ(t_rect.width, 32);
    EXPECT_EQ(t_rect.height, 32);

    int16_t t_x = 9, t_y = 9;
    driver->queryMouse(t_x, t_y);
    EXPECT_EQ(t_x, 0);
    EXPECT_EQ(t_y, 0);

    // A non-null pointer that is never dereferenced. It shows that the failing call resets both
    // outputs, not merely that it returns false.
    TQDisplay *t_displays = reinterpret_cast<TQDisplay *>(&t_x);
    uindex_t t_count = 9;
    EXPECT_FALSE(driver->getDisplayList(false, t_displays, t_count));
    EXPECT_EQ(t_displays, nullptr);
    EXPECT_EQ(t_count, 0u);
}

// Adding the same callback and context again yields the same handle and raises a count. The pair
// runs once per pass, not twice, and stays registered until it has been removed as often as it was
// added.
TEST_F(UIDriverTest, RunloopActionIsCountedPerRegistration)
{
    // Static because a lambda without captures, as a plain function pointer needs, can reach only
    // static storage. It is reset by hand since the value would survive a repeated run in one
    // process.
    static int s_calls = 0;
    s_calls = 0;
    auto t_callback = [](void *) { s_calls++; };
    int t_context = 0;

    TQRunloopAction *t_first, *t_second;
    ASSERT_TRUE(driver->addRunloopAction(t_callback, &t_context, t_first));
    ASSERT_TRUE(driver->addRunloopAction(t_callback, &t_context, t_second));
    EXPECT_EQ(t_first, t_second);

    driver->runRunloopActions();
    EXPECT_EQ(s_calls, 1);

    driver->removeRunloopAction(t_first);
    EXPECT_TRUE(driver->hasRunloopActions());
    // Even a wait of zero length gives the remaining registration one run, taking the count from 1
    // to 2.
    driver->wait(0.0, false, false);
    EXPECT_EQ(s_calls, 2);

    driver->removeRunloopAction(t_first);
    EXPECT_FALSE(driver->hasRunloopActions());
    driver->removeRunloopAction(nullptr);
}

TEST_F(UIDriverTest, WaitsWakeEveryHundredthForRunloopActions)
{
    static int s_calls = 0;
    s_calls = 0;
    auto t_callback = [](void *) { s_calls++; };
    TQRunloopAction *t_action;
    ASSERT_TRUE(driver->addRunloopAction(t_callback, nullptr, t_action));
    driver->wait(0.05, false, false);
    EXPECT_GE(s_calls, 5);
    ASSERT_FALSE(sleeps.empty());
    // With an action registered, the 0.05 second wait is cut into sleeps of at most 0.01, which
    // gives the five or more calls expected above. The small margin absorbs floating-point
    // rounding in the remaining time.
    for (double t_sleep : sleeps)
        EXPECT_LE(t_sleep, 0.01 + 1e-9);
    driver->removeRunloopAction(t_action);
    // Without actions one sleep covers the wait.
    sleeps.clear();
    driver->wait(0.05, false, false);
    EXPECT_EQ(sleeps.size(), 1u);
}

// The first action unregisters itself in the middle of the pass, and the second must still be
// reached. A walk that relied on the removed entry would skip or crash here.
TEST_F(UIDriverTest, RunloopActionMayRemoveItselfWhileRunning)
{
    struct Context
    {
        TQUIDriver *driver;
        TQRunloopAction *self;
        int calls;
    };
    auto t_callback = [](void *context) {
        Context *t_context = static_cast<Context *>(context);
        t_context->calls++;
        t_context->driver->removeRunloopAction(t_context->self);
    };
    Context t_one = {driver, nullptr, 0};
    Context t_two = {driver, nullptr, 0};
    // The handle is written straight into the context, so it is in place before the callback first
    // uses it to remove itself.
    ASSERT_TRUE(driver->addRunloopAction(t_callback, &t_one, t_one.self));
    ASSERT_TRUE(driver->addRunloopAction(t_callback, &t_two, t_two.self));

    driver->runRunloopActions();
    EXPECT_EQ(t_one.calls, 1);
    EXPECT_EQ(t_two.calls, 1);
    EXPECT_FALSE(driver->hasRunloopActions());
}

TEST_F(UIDriverTest, PaletteEntries)
{
    struct Case
    {
        uint32_t index;
        TQColor colour;
    };
    // The cube starts at index 10 with six levels per channel, 0x3333 apart. One red step is 10 +
    // 1 = 11, one green step 10 + 6 = 16, one blue step 10 + 36 = 46, and the last entry is 10 +
    // 215 = 225. Indexes above 255 give black.
    const Case kCases[] = {
        {0, {0, 0, 0}},
        {1, {0, 0, 0x8080}},
        {4, {0x8080, 0, 0}},
        {9, {0xF0F0, 0xCACA, 0xA6A6}},
        // The colour cube: red fastest, then green, then blue.
        {11, {0x3333, 0, 0}},
        {16, {0, 0x3333, 0}},
        {46, {0, 0, 0x3333}},
        {225, {0xFFFF, 0xFFFF, 0xFFFF}},
        // The grey ramp.
        {226, {0x1010, 0x1010, 0x1010}},
        {245, {0xF4F4, 0xF4F4, 0xF4F4}},
        {246, {0xF0F0, 0xF6F6, 0xFFFF}},
        {252, {0xFFFF, 0, 0}},
        {255, {0xFFFF, 0xFFFF, 0xFFFF}},
        {256, {0, 0, 0}},
        {100000, {0, 0, 0}},
    };
    for (const Case &t_case : kCases)
    {
        TQColor t_colour = driver->getPaletteEntry(t_case.index);
        EXPECT_EQ(t_colour.red, t_case.colour.red) << t_case.index;
        EXPECT_EQ(t_colour.green, t_case.colour.green) << t_case.index;
        EXPECT_EQ(t_colour.blue, t_case.colour.blue) << t_case.index;
    }
}

TEST_F(UIDriverTest, BeepSoundAcceptsOnlyInternalOrSystem)
{
    TQStringRef t_sound;
    ASSERT_TRUE(driver->getBeepSound(t_sound));
    EXPECT_EQ(NativeText(t_sound), "system");
    TQValueRelease(t_sound);

    EXPECT_TRUE(driver->setBeepSound(TQSTR("INTERNAL")));
    // A refused name leaves the earlier choice in force. The accepted one was given in capitals
    // and is read back in lower case.
    EXPECT_FALSE(driver->setBeepSound(TQSTR("loud")));
    ASSERT_TRUE(driver->getBeepSound(t_sound));
    EXPECT_EQ(NativeText(t_sound), "internal");
    TQValueRelease(t_sound);
}

TEST_F(UIDriverTest, ModalLoopsAreAbortedNewestFirst)
{
    static std::string s_order;
    s_order.clear();
    auto t_callback = [](TQUIDriver *, void *context) { s_order += *static_cast<const char *>(context); };
    // The driver works on these very objects, as the fired flags read back below show, so both
    // must be popped before they go out of scope.
    TQModalLoopHook t_outer = {t_callback, const_cast<char *>("o"), nullptr, false};
    TQModalLoopHook t_inner = {t_callback, const_cast<char *>("i"), nullptr, false};
    driver->pushModalLoopHook(t_outer);
    driver->pushModalLoopHook(t_inner);

    driver->abortModalLoops();
    EXPECT_EQ(s_order, "io");
    EXPECT_TRUE(t_outer.fired);
    EXPECT_TRUE(t_inner.fired);

    driver->popModalLoopHook();
    driver->popModalLoopHook();
    driver->abortModalLoops();
    EXPECT_EQ(s_order, "io");
}

TEST_F(UIDriverTest, NullPrinterHasNoDevice)
{
    std::unique_ptr<TQPrinter> t_printer(driver->createPrinter());
    ASSERT_NE(t_printer, nullptr);
    // Page settings live in the base class and work without a device.
    EXPECT_EQ(t_printer->m_paper_width, 612);
    EXPECT_STREQ(t_printer->getPrinterName(), "");
    EXPECT_FALSE(t_printer->doSetPrinterName("lp"));
    EXPECT_EQ(t_printer->doPrinterSetup(false, 0), kTQPrinterDialogResultError);
    EXPECT_EQ(t_printer->doPageSetup(false, 0), kTQPrinterDialogResultError);
    TQPrinterDevice *t_device = nullptr;
    EXPECT_EQ(t_printer->createDevice("job", t_device), kTQPrinterResultDeviceError);
    EXPECT_EQ(t_device, nullptr);
    // Pointing the variable at itself is just a handy non-null value, so the null check afterwards
    // proves that the call cleared it.
    void *t_bytes = &t_bytes;
    uindex_t t_length = 1;
    t_printer->getPrinterSettings(t_bytes, t_length);
    EXPECT_EQ(t_bytes, nullptr);
    EXPECT_EQ(t_length, 0u);
}

// A driver whose screens the test sets.
class ScreensDriver : public TQUIDriver
{
public:
    std::vector<TQDisplay> screens;
    bool cacheable = true;
    // Counts requests, including those that fail for lack of screens, so an unchanged count means
    // the answer came from the cache.
    int fills = 0;
    bool last_effective = false;

    bool canCacheDisplays() override { return cacheable; }
    bool getDisplayList(bool effective, TQDisplay *&r_displays, uindex_t &r_count) override
    {
        fills++;
        last_effective = effective;
        if (screens.empty())
            return false;
        // The caller gets its own allocation, not the vector's storage. Otherwise editing a screen
        // in place would also alter the list handed out earlier, and a refresh could see no
        // change.
        void *t_copy;
        if (!TQMemoryAllocateCopy(screens.data(), sizeof(TQDisplay) * screens.size(), t_copy))
            return false;
        r_displays = static_cast<TQDisplay *>(t_copy);
        r_count = uindex_t(screens.size());
        return true;
    }
};

TQDisplay Screen(uint32_t index, TQRectangle area, float scale = 1.0f)
{
    return TQDisplay{index, area, area, scale};
}

TEST(UIDriverDisplays, CacheIsKeptPerEffectiveFlagWhileTheDriverAllows)
{
    ScreensDriver t_driver;
    t_driver.screens = {Screen(0, {0, 0, 100, 100})};
    const TQDisplay *t_list;

    EXPECT_EQ(t_driver.getDisplays(false, t_list), 1u);
    EXPECT_EQ(t_driver.getDisplays(false, t_list), 1u);
    EXPECT_EQ(t_driver.fills, 1);
    EXPECT_EQ(t_driver.getDisplays(true, t_list), 1u);
    EXPECT_EQ(t_driver.fills, 2);
    EXPECT_TRUE(t_driver.last_effective);

    t_driver.cacheable = false;
    t_driver.getDisplays(true, t_list);
    EXPECT_EQ(t_driver.fills, 3);

    // Starts true so that the unchanged refresh has to write false. After that, a new scale alone
    // counts as a change, and so does an added screen.
    bool t_changed = true;
    t_driver.refreshDisplays(t_changed);
    EXPECT_FALSE(t_changed);
    t_driver.screens[0].pixel_scale = 2.0f;
    t_driver.refreshDisplays(t_changed);
    EXPECT_TRUE(t_changed);
    t_driver.screens.push_back(Screen(1, {100, 0, 100, 100}));
    t_driver.refreshDisplays(t_changed);
    EXPECT_TRUE(t_changed);
    EXPECT_EQ(t_driver.getMaxPixelScale(), 2.0f);

    t_driver.clearDisplays();
    t_driver.screens.clear();
    // With no screens to ask, the scale falls back to 1 and the lookup finds nothing.
    EXPECT_EQ(t_driver.getMaxPixelScale(), 1.0f);
    EXPECT_EQ(t_driver.findDisplayForRect({0, 0, 10, 10}), nullptr);
    t_driver.clearDisplays();
}

TEST(UIDriverDisplays, FindDisplayByLargestOverlapElseNearestCentre)
{
    ScreensDriver t_driver;
    t_driver.cacheable = false;
    t_driver.screens = {Screen(0, {0, 0, 100, 100}), Screen(1, {100, 0, 100, 100}), Screen(2, {0, 100, 100, 100})};

    struct Case
    {
        TQRectangle rect;
        uint32_t display;
    };
    // In the second case the rectangle spans x 90 to 140, so it covers 10 x 20 = 200 on screen 0
    // and 40 x 20 = 800 on screen 1. In the third both overlaps are 200. In the fourth the centre
    // (255, 45) is about 105 from screen 1's centre and 205 from screen 0's.
    const Case kCases[] = {
        {{10, 10, 20, 20}, 0},
        // Mostly on the second screen.
        {{90, 10, 50, 20}, 1},
        // Equal overlap: the first screen wins.
        {{90, 10, 20, 20}, 0},
        // Off every screen: nearest centre.
        {{250, 40, 10, 10}, 1},
        {{-20, 300, 10, 10}, 2},
    };
    for (const Case &t_case : kCases)
    {
        const TQDisplay *t_display = t_driver.findDisplayForRect(t_case.rect);
        ASSERT_NE(t_display, nullptr);
        EXPECT_EQ(t_display->index, t_case.display) << t_case.rect.x << "," << t_case.rect.y;
    }
    t_driver.clearDisplays();
}

}  // namespace
