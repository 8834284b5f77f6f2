// Scrollbars under a theme that draws them: the widget the theme is asked
// for, the parts it reports under the pointer, its thumb rectangle and its
// drawing in place of the looks' painters; and a press taking the focus.

#include "tests/engine/objects/card-fixture.h"

#include "engine/objects/control/control-look.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/scrollbar/scrollbar.h"
#include "engine/render/render-platform.h"
#include "engine/render/theme-widget.h"
#include "engine/render/theme.h"
#include "platform/linux/font-table.h"
#include "tests/engine/objects/recording-context.h"

#include <string>
#include <vector>

namespace
{

// A theme that draws scrollbars (24) only. Its parts along a vertical bar
// 200 high: start arrow 0-19, track 20-179 with the thumb at 50-89, end
// arrow 180-199.
class ScrollbarTheme : public TQTheme
{
public:
    // Static because the theme is made inside the loader through CreateScrollbarTheme, so a test
    // has no pointer to the instance.
    static inline std::vector<TQThemeWidgetInfo> drawn;
    // Holds the data of the latest thumb query. Unlike the drawn list it is not reset between
    // tests, so read it only after a getThumbRect call.
    static inline TQThemeScrollbarData last_data{};

    bool load() override { return true; }
    uint16_t getThemeId() override { return kTQThemeIdGtk; }
    // One value for every metric. For the spin arrow limit it gives 20 - 5 = 15, cut to 10, so a
    // bar 9 thick is too thin and one 12 thick is not.
    uint16_t getMetric(uint32_t) override { return 20; }
    // Support does not decide the type: the type test still expects 19, 44 and 49, which this
    // theme does not support.
    bool isWidgetSupported(uint32_t type) override { return type == 24; }
    void getWidgetRect(const TQThemeWidgetInfo &info, int32_t query, const TQRectangle &bounds,
                       TQRectangle &r_rect) override
    {
        // For other queries or parts the rectangle stays as the caller left it.
        if (query == 10 && info.part == kTQThemePartThumb)
        {
            // Copied by value, as the pointer in the info need not outlive this call.
            last_data = *static_cast<const TQThemeScrollbarData *>(info.data);
            r_rect = TQRectangleMake(bounds.x, int16_t(bounds.y + 50), bounds.width, 40);
        }
    }
    int32_t getWidgetPartAt(const TQThemeWidgetInfo &, int16_t, int16_t y, const TQRectangle &bounds) override
    {
        // The offset is taken from the top of the bar, and x plays no role. Both arrows are ruled
        // out first, so below 50 means 20-49 and from 90 on means 90-179; an offset of 70 falls
        // through to the thumb.
        int32_t t_at = y - bounds.y;
        if (t_at < 20)
            return kTQThemePartStartArrow;
        if (t_at >= 180)
            return kTQThemePartEndArrow;
        if (t_at < 50)
            return kTQThemePartTrackBefore;
        if (t_at >= 90)
            return kTQThemePartTrackAfter;
        return kTQThemePartThumb;
    }
    bool drawWidget(TQDrawContext *, const TQThemeWidgetInfo &info, const TQRectangle &) override
    {
        drawn.push_back(info);
        // True tells the scrollbar that the widget is drawn, which keeps the looks' painters from
        // running.
        return true;
    }
};

TQTheme *CreateScrollbarTheme()
{
    return new ScrollbarTheme;
}

class ScrollbarThemeTest : public CardFixture
{
protected:
    void SetUp() override
    {
        CardFixture::SetUp();
        // Tracking is static state shared by all scrollbars, so a press left over from another
        // test would carry into this one.
        TQScrollbar::resetTracking();
        card = NewCard(stack, "card");
        ScrollbarTheme::drawn.clear();
    }
    void TearDown() override
    {
        // Also runs for tests that loaded no theme or dropped it themselves, so it has to work
        // with none loaded.
        TQThemeDropCurrent();
        TQRenderSetPlatformSeam(nullptr);
        TQScrollbar::resetTracking();
        CardFixture::TearDown();
    }
    void UseTheme()
    {
        // Static because the seam is passed by address and has to outlive this call.
        static const TQRenderPlatformSeam kSeam = {TQLinuxFontTableCreate, CreateScrollbarTheme};
        TQRenderSetPlatformSeam(&kSeam);
        uint16_t t_family;
        // A failed assertion here leaves only this helper, not the test that called it.
        ASSERT_TRUE(TQThemeLoadCurrent(t_family));
    }
    TQScrollbar *OpenScrollbar(TQRectangle rect)
    {
        TQScrollbar *t_scrollbar = Place(new TQScrollbar, card, "s");
        t_scrollbar->setRect(rect);
        t_scrollbar->setFlag(true, kTQObjectFlagVisible);
        OpenInWindow();
        // Set again so that the test starts from exactly this rectangle, whatever opening did to
        // it.
        t_scrollbar->setRect(rect);
        log.clear();
        return t_scrollbar;
    }
    // The closing bar keeps a step from matching a longer message name that starts the same way.
    bool Heard(const std::string &step) const { return log.find(step + "|") != std::string::npos; }

    TQCard *card = nullptr;
};

TEST_F(ScrollbarThemeTest, TheWidgetTypeFollowsStyleAndShape)
{
    UseTheme();
    TQScrollbar *s = OpenScrollbar(TQRectangleMake(0, 0, 20, 200));
    struct Case
    {
        int32_t style;
        TQRectangle rect;
        uint32_t type;
    };
    // Thinner than the GTK theme's metric 11 (20 here) less 5, at most 10: spin
    // arrows.
    const Case t_cases[] = {
        {kTQScrollbarStyleScrollbar, TQRectangleMake(0, 0, 20, 200), 24},
        {kTQScrollbarStyleScrollbar, TQRectangleMake(0, 0, 200, 20), 24},
        {kTQScrollbarStyleScrollbar, TQRectangleMake(0, 0, 20, 40), 19},
        {kTQScrollbarStyleScrollbar, TQRectangleMake(0, 0, 200, 12), 24},
        {kTQScrollbarStyleScrollbar, TQRectangleMake(0, 0, 200, 9), 19},
        {kTQScrollbarStyleScale, TQRectangleMake(0, 0, 200, 20), 49},
        {kTQScrollbarStyleProgress, TQRectangleMake(0, 0, 200, 20), 44},
    };
    // One scrollbar serves all cases, so each sets both style and rectangle. The 20 by 40 bar is
    // as thick as the 20 by 200 one; its shorter length alone turns 24 into 19.
    for (const Case &t_case : t_cases)
    {
        s->setStyle(t_case.style);
        s->setRect(t_case.rect);
        EXPECT_EQ(s->getThemeWidgetType(), t_case.type) << t_case.rect.width << "x" << t_case.rect.height;
    }
}

TEST_F(ScrollbarThemeTest, ThemedPressesFollowTheThemesPartsAndItDrawsThePressedPart)
{
    UseTheme();
    TQScrollbar *s = OpenScrollbar(TQRectangleMake(0, 0, 20, 200));
    // Position 1000 lies inside 0..5000, away from both ends, so steps in either direction can
    // change it. An unchanged position would send no message.
    s->setEmbeddedValues(1000, 100, 10, 5000);
    struct Case
    {
        int16_t y;
        uint32_t part;
        const char *message;
    };
    // Each y falls in another of the theme's parts. These parts are fixed, so the steps of earlier
    // cases do not shift them.
    const Case t_cases[] = {{5, kTQThemePartStartArrow, "s:scrollbarLineDec"},
                            {190, kTQThemePartEndArrow, "s:scrollbarLineInc"},
                            {30, kTQThemePartTrackBefore, "s:scrollbarPageDec"},
                            {150, kTQThemePartTrackAfter, "s:scrollbarPageInc"}};
    for (const Case &t_case : t_cases)
    {
        log.clear();
        // mouseDown takes only the button, so the place of the press has to be set beforehand.
        s->setLastMouse(10, t_case.y);
        ASSERT_TRUE(s->mouseDown(1));
        EXPECT_TRUE(Heard(t_case.message)) << t_case.y << " " << log;
        RecordingContext t_context;
        // Emptied after the press so that the count below covers this one draw, made while the
        // button is still held.
        ScrollbarTheme::drawn.clear();
        s->draw(&t_context, s->getRect(), false, false);
        // Must stop the test on failure, because the next line reads the first element.
        ASSERT_EQ(ScrollbarTheme::drawn.size(), 1u);
        const TQThemeWidgetInfo &t_info = ScrollbarTheme::drawn[0];
        EXPECT_EQ(t_info.part, t_case.part) << t_case.y;
        EXPECT_NE(t_info.state & kTQThemeStatePressed, 0u);
        EXPECT_NE(t_info.attributes & kTQThemeAttributeVertical, 0u);
        // The theme draws the whole widget: no painter of the looks runs.
        EXPECT_EQ(t_context.joined(), "beginLayer endLayer");
        (void)s->mouseUp(1, false);
    }
    // On the thumb a press starts a drag; the part drawn is the thumb.
    s->setLastMouse(10, 70);
    // At y 70 the press lies within the theme's thumb, 50-89.
    ASSERT_TRUE(s->mouseDown(1));
    EXPECT_NE(s->getState() & kTQScrollbarStateDragging, 0u);
    TQThemeWidgetInfo t_info{};
    s->getWidgetInfo(t_info);
    EXPECT_EQ(t_info.part, kTQThemePartThumb);
    (void)s->mouseUp(1, false);
    EXPECT_EQ(s->getState() & kTQScrollbarStateDragging, 0u);
}

TEST_F(ScrollbarThemeTest, TheThemeGivesTheThumbRectangleForAPosition)
{
    UseTheme();
    // The bar starts at y 20, so the thumb is expected at 20 + 50 = 70; a rectangle that ignored
    // the origin would show.
    TQScrollbar *s = OpenScrollbar(TQRectangleMake(10, 20, 20, 200));
    s->setEmbeddedValues(1000, 100, 10, 5000);
    // The position asked for differs from the current 1000, so finding 2500 in the theme's data
    // shows that the argument was passed on.
    TQRectangle t_thumb = s->getThumbRect(2500);
    EXPECT_EQ(t_thumb.y, 70);
    EXPECT_EQ(t_thumb.height, 40);
    EXPECT_EQ(ScrollbarTheme::last_data.thumbPosition, 2500);
    EXPECT_EQ(ScrollbarTheme::last_data.endValue, 5000);
    EXPECT_EQ(ScrollbarTheme::last_data.thumbSize, 100);

    // Without the theme the scrollbar's own geometry answers.
    TQThemeDropCurrent();
    TQRectangle t_own = s->getThumbRect(2500);
    // Only the pair is ruled out, as either value alone might coincide with the theme's.
    EXPECT_FALSE(t_own.y == 70 && t_own.height == 40);
}

TEST_F(ScrollbarThemeTest, APressGivesATraversableScrollbarTheFocus)
{
    struct Case
    {
        bool traversal;
        uint16_t look;
        bool focused;
    };
    // The Macintosh look without a theme never focuses a scrollbar.
    const Case t_cases[] = {{true, kTQLookAndFeelMotif, true},
                            {false, kTQLookAndFeelMotif, false},
                            {true, kTQLookAndFeelMacintosh, false}};
    // The look is global, so it is saved here and put back at the end for the tests that follow.
    uint16_t t_look = g_lookandfeel;
    TQScrollbar *s = OpenScrollbar(TQRectangleMake(0, 0, 20, 200));
    for (const Case &t_case : t_cases)
    {
        g_lookandfeel = t_case.look;
        // The first case leaves the scrollbar focused while the next expects it unfocused, so the
        // focus is set anew before each press.
        card->focusFirstControl(nullptr);
        s->setFlag(t_case.traversal, kTQObjectFlagTraversalOn);
        s->setLastMouse(10, 150);
        ASSERT_TRUE(s->mouseDown(1));
        // Checked before the release, so it is the press itself that has to give the focus.
        EXPECT_EQ((s->getState() & kTQObjectStateFocused) != 0, t_case.focused)
            << t_case.traversal << " look " << t_case.look;
        (void)s->mouseUp(1, false);
    }
    g_lookandfeel = t_look;
}

}  // namespace
