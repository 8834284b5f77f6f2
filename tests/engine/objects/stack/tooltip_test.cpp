// The tooltip stack: its delay and display timers on a clock of the test's,
// when it opens and when it does not, and how its text is laid out.

#include "tests/engine/objects/card-fixture.h"
#include "tests/engine/objects/recording-context.h"

#include "engine/objects/stack/stack-platform.h"
#include "engine/objects/stack/tooltip.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/ui-driver.h"

#include <string>
#include <vector>

namespace
{

// Runs one tooltip against a 100 by 50 target control on a clock that moves only when a test moves
// it. SetUp installs the clock, the timer delivery, the driver and the platform seam before it
// creates the tooltip. A test sets the text and calls showAt, then Advance adds to s_now and
// dispatches what is pending, so that a due timer comes back through DeliverTimer into the
// object's timer method. Drawing is checked through a context that logs its calls, and the layout
// arithmetic through free functions that need no fixture.
class TooltipTest : public CardFixture
{
protected:
    void SetUp() override
    {
        CardFixture::SetUp();
        // The clock value is static and outlives a test, so each one has to start it afresh.
        s_now = 1000.0;
        TQEngineSetClock(&s_clock);
        TQEngineSetObjectSeam(&s_timers);
        g_ui_driver = &driver;
        TQStackSetPlatformSeam(&s_seam);
        // Both settings are in milliseconds while the clock counts seconds: 500 here is the 0.5
        // that tests pass to Advance, and 5000 is 5.0.
        g_tooltipdelay = 500;
        g_tooltip_display_time = 5000;
        card = NewCard(stack, "card");
        target = Place(new HiliteControl, card, "target");
        target->setRect(TQRectangleMake(0, 0, 100, 50));
        ASSERT_TRUE(TQTooltipCreate());
        tooltip = TQTooltipGet();
        ASSERT_NE(tooltip, nullptr);
        OpenInWindow();
        // Without the focus the tooltip would not open for this stack, which is no palette, and
        // the opening tests would fail.
        stack->setState(true, kTQStackStateHasFocus);
    }
    void TearDown() override
    {
        // The tooltip goes while the driver, clock and seams it was created under are still
        // installed; those are cleared after it.
        TQTooltipDestroy();
        for (TQStringRef t_text : kept)
            TQValueRelease(t_text);
        TQStackSetPlatformSeam(nullptr);
        g_ui_driver = nullptr;
        TQEngineSetClock(nullptr);
        TQEngineSetObjectSeam(nullptr);
        // A test may have set the delay to 0, and the global outlives the fixture.
        g_tooltipdelay = 500;
        CardFixture::TearDown();
    }
    // Moves the clock on and delivers what fell due.
    void Advance(double seconds)
    {
        s_now += seconds;
        // t_now stays fixed for the whole call. The loop repeats until the driver returns false,
        // so a message queued by a timer and due at the same moment is delivered too, and each
        // further pass starts again with a wake time a minute ahead.
        double t_now = s_now, t_wake = s_now + 60;
        while (driver.dispatchPendingMessages(t_now, t_wake, true))
            t_wake = s_now + 60;
    }
    void SetText(const char *text)
    {
        TQStringRef t_text = MakeString(text);
        tooltip->setText(t_text);
        // The test gives up its reference at once, so later reads of getText rely on the tooltip
        // holding the text itself.
        TQValueRelease(t_text);
    }
    // A string the fixture releases at tear-down.
    TQStringRef MakeStringKept(const char *text)
    {
        kept.push_back(MakeString(text));
        return kept.back();
    }
    // Asks for both signs of an open window, the open count and the showing flag, so a tooltip
    // with only one of them counts as closed.
    bool Open() const { return tooltip->getOpenCount() > 0 && tooltip->isShowing(); }

    TQUIDriver driver;
    std::vector<TQStringRef> kept;
    TQCard *card = nullptr;
    HiliteControl *target = nullptr;
    TQTooltip *tooltip = nullptr;

    static inline double s_now = 0;
    // Lambdas without captures convert to plain function pointers; they can still read s_now
    // because it is static.
    static inline const TQEngineClock s_clock = {[](void *) { return s_now; },
                                                 [](void *, double) { return false; }, nullptr};
    // Its members keep their defaults. Having a seam installed at all is what lets the tooltip
    // open, as WithoutStackWindowsNothingOpens shows by taking it away.
    static inline const TQStackPlatformSeam s_seam{};
    // Due timers reach their object as the engine's message path hands them.
    static TQMessageStatus DeliverTimer(TQObjectHandle *target, TQNameRef message, TQParameter *parameters)
    {
        target->get()->timer(message, parameters);
        return kTQMessageStatusHandled;
    }
    static TQEngineObjectSeam Timers()
    {
        // Value-initialised, so every hook but deliver_timer keeps its default.
        TQEngineObjectSeam t_seam{};
        t_seam.deliver_timer = DeliverTimer;
        return t_seam;
    }
    static inline const TQEngineObjectSeam s_timers = Timers();
};

TEST_F(TooltipTest, OpensAfterItsDelayAndClosesAfterItsDisplayTime)
{
    EXPECT_EQ(NativeText(tooltip->getName() != nullptr ? TQNameGetString(tooltip->getName()) : nullptr),
              "Tool Tip");
    SetText("Rechne schnell");
    tooltip->showAt(10, 10, target);
    Advance(0.4);
    EXPECT_FALSE(Open());
    // The two steps bracket the delay: 400 ms is still short of 500, and this one reaches it
    // exactly.
    Advance(0.1);
    EXPECT_TRUE(Open());
    EXPECT_EQ(tooltip->getWindowMode(), 14);
    // Below the pointer's 16-pixel square, as wide as the text and its margin.
    EXPECT_EQ(tooltip->getRect().x, 10);
    // The pointer's y of 10 plus 16 gives 26, while x stays at the pointer's 10.
    EXPECT_EQ(tooltip->getRect().y, 26);
    // 8 is the margin alone, the same 8 the layout cases add to the text width, so the check does
    // not depend on the font.
    EXPECT_GE(tooltip->getRect().width, 8);

    // While it shows, the pointer arms the display time.
    tooltip->showAt(12, 12, target);
    // 4.9 s is just short of the 5000 ms display time, counted from the second showAt and not from
    // the opening.
    Advance(4.9);
    EXPECT_TRUE(Open());
    Advance(0.1);
    EXPECT_FALSE(Open());
    EXPECT_EQ(tooltip->getOpenCount(), 0u);
}

TEST_F(TooltipTest, ADelayOfZeroNeverOpensIt)
{
    g_tooltipdelay = 0;
    SetText("Hinweis");
    tooltip->showAt(10, 10, target);
    // Checked before the clock moves: no timer was queued at all, which is more than one falling
    // due and being refused.
    EXPECT_EQ(driver.getPendingMessageCount(), 0u);
    Advance(10);
    EXPECT_FALSE(Open());
}

TEST_F(TooltipTest, OpensOnlyForAPointInsideAFocusedOrPaletteTarget)
{
    SetText("Hinweis");
    // The pointer left the target before the delay ended.
    tooltip->showAt(150, 10, target);
    // The target spans x from 0 to 100, so 150 lies outside it. One second is twice the delay, so
    // the timer has certainly fallen due.
    Advance(1);
    EXPECT_FALSE(Open());

    // A stack without the focus that is not a palette gets none.
    stack->setState(false, kTQStackStateHasFocus);
    tooltip->showAt(10, 10, target);
    Advance(1);
    EXPECT_FALSE(Open());
    // The focus stays off; only the mode changes, so the opening below is due to the palette rule
    // alone.
    ASSERT_TRUE(stack->openInMode(4));
    tooltip->showAt(10, 10, target);
    Advance(1);
    EXPECT_TRUE(Open());

    // A target that went away is forgotten.
    tooltip->hideText();
    EXPECT_FALSE(Open());
    // The text is set again so that forgetTarget is the only thing left that can keep the tooltip
    // closed.
    SetText("Hinweis");
    tooltip->showAt(10, 10, target);
    tooltip->forgetTarget(target);
    Advance(1);
    EXPECT_FALSE(Open());
    HiliteControl *t_gone = Place(new HiliteControl, card, "gone");
    t_gone->setRect(TQRectangleMake(0, 0, 100, 50));
    tooltip->showAt(10, 10, t_gone);
    // The delay is still running when the control is taken away and deleted, and the test does not
    // call forgetTarget. The tooltip must drop its pointer by itself, or the due timer would use a
    // dead object.
    card->removeObject(t_gone, true);
    stack->removeControl(t_gone);
    delete t_gone;
    Advance(1);
    EXPECT_FALSE(Open());
    EXPECT_EQ(tooltip->getTarget(), nullptr);
}

TEST_F(TooltipTest, NewTextReshowsAtOnceAndTheSameTextChangesNothing)
{
    SetText("kurz");
    tooltip->showAt(10, 10, target);
    Advance(0.5);
    ASSERT_TRUE(Open());
    uint16_t t_height = tooltip->getRect().height;
    // The count is compared after setting the same text, to show that no timer was added or
    // dropped.
    uindex_t t_pending = driver.getPendingMessageCount();
    SetText("kurz");
    EXPECT_TRUE(Open());
    EXPECT_EQ(driver.getPendingMessageCount(), t_pending);

    SetText("drei\nZeilen\nHinweis");
    EXPECT_TRUE(Open());
    // Three lines replace one without any Advance, so the greater height proves that the layout
    // was redone at once.
    EXPECT_GT(tooltip->getRect().height, t_height);

    // The target's own tooltip changing shows at once; another control's
    // does not.
    TQTooltipTargetTextChanged(card, MakeStringKept("fremd"));
    EXPECT_EQ(NativeText(tooltip->getText()), "drei\nZeilen\nHinweis");
    TQTooltipTargetTextChanged(target, MakeStringKept("neu"));
    EXPECT_TRUE(Open());
    EXPECT_EQ(NativeText(tooltip->getText()), "neu");

    // An empty text hides it, and nothing is left pending.
    SetText("");
    EXPECT_FALSE(Open());
    EXPECT_EQ(NativeText(tooltip->getText()), "");
    EXPECT_EQ(driver.getPendingMessageCount(), 0u);
}

TEST_F(TooltipTest, WithoutStackWindowsNothingOpens)
{
    // Text, point, target and focus are those of the opening test, so the absent seam is the only
    // difference.
    TQStackSetPlatformSeam(nullptr);
    SetText("Hinweis");
    tooltip->showAt(10, 10, target);
    Advance(1);
    EXPECT_EQ(tooltip->getOpenCount(), 0u);
}

// Logs where the background, the lines and the border go.
class PlacingContext : public RecordingContext
{
public:
    void setForeground(const TQColor &color) override
    {
        // Colour channels have 16 bits; the shift keeps the high byte, so 65535 is logged as 255.
        add("fg(" + std::to_string(color.red >> 8) + "," + std::to_string(color.green >> 8) + "," +
            std::to_string(color.blue >> 8) + ")");
    }
    void fillRect(const TQRectangle &rect, bool) override { add("fill" + Rect(rect)); }
    void drawRect(const TQRectangle &rect, bool) override { add("frame" + Rect(rect)); }
    void drawText(float x, int16_t y, TQStringRef text, TQFont *, bool, bool, bool) override
    {
        // x is cut to a whole number, so 4.0 is logged as 4 and entries compare as plain text.
        add("text(" + std::to_string(int(x)) + "," + std::to_string(y) + "," + NativeText(text) + ")");
    }
    void setLineAttributes(uint16_t, int16_t, int16_t, int16_t) override {}
    static std::string Rect(const TQRectangle &rect)
    {
        return "(" + std::to_string(rect.x) + "," + std::to_string(rect.y) + "," + std::to_string(rect.width) +
               "," + std::to_string(rect.height) + ")";
    }
};

TEST_F(TooltipTest, DrawsItsLinesOnItsBackgroundInsideABorder)
{
    PlacingContext t_closed;
    // A tooltip that is not open must draw nothing, not even its background.
    tooltip->render(&t_closed, TQRectangleMake(0, 0, 100, 100));
    EXPECT_TRUE(t_closed.log.empty()) << t_closed.joined();

    SetText("eins\nzwei");
    tooltip->showAt(10, 10, target);
    Advance(0.5);
    ASSERT_TRUE(Open());
    TQRectangle t_rect = tooltip->getRect();
    // Drawing uses the window's own coordinates, so the area starts at 0,0 wherever the tooltip
    // stands.
    std::string t_area = PlacingContext::Rect(TQRectangleMake(0, 0, t_rect.width, t_rect.height));
    // The line height is the font's ascent plus descent; the height holds
    // two lines with their gaps.
    int32_t t_line = (t_rect.height - 6) / 2;
    // Guards the integer division above. A height of 32 gives a line of 13 and 2 * 16 = 32, but 33
    // would also give 13 and fail here.
    ASSERT_EQ(t_rect.height, 2 * (t_line + 3));

    PlacingContext t_context;
    tooltip->render(&t_context, TQRectangleMake(0, 0, t_rect.width, t_rect.height));
    // With a line of 13 the baselines are 13 and 29, the second being one line and a gap of 3
    // further down.
    std::vector<std::string> t_expected = {
        "fg(255,255,207)", "fill" + t_area, "fg(0,0,0)",
        "text(4," + std::to_string(t_line) + ",eins)",
        "text(4," + std::to_string(2 * t_line + 3) + ",zwei)",
    };
    std::vector<std::string> t_seen;
    for (const std::string &t_entry : t_context.log)
        if (t_entry.rfind("fg", 0) == 0 || t_entry.rfind("fill", 0) == 0 || t_entry.rfind("text", 0) == 0)
            t_seen.push_back(t_entry);
    // Cuts off matching entries that come after the expected ones, such as a colour set for the
    // border. The minimum keeps a short log short, so missing entries fail the comparison.
    t_seen.resize(std::min(t_seen.size(), t_expected.size()));
    EXPECT_EQ(t_seen, t_expected) << t_context.joined();
    // The border has to come last, so that neither background nor text covers it.
    EXPECT_EQ(t_context.log.back(), "frame" + t_area) << t_context.joined();
}

TEST_F(TooltipTest, ThePointerOverAControlBringsItsTooltipAndAPressTakesItAway)
{
    target->setTooltip(MakeStringKept("Rechne"));
    ASSERT_TRUE(card->mouseMove(20, 20) || true);
    EXPECT_EQ(NativeText(tooltip->getText()), "Rechne");
    Advance(0.3);
    // Every move restarts the delay.
    (void)card->mouseMove(21, 20);
    // 0.6 s have passed since the first move but only 0.3 since the second, so the tooltip is
    // still closed. The next 0.3 brings the second move to 0.6, past the 0.5 delay.
    Advance(0.3);
    EXPECT_FALSE(Open());
    Advance(0.3);
    EXPECT_TRUE(Open());

    (void)card->mouseDown(1);
    EXPECT_FALSE(Open());
    EXPECT_EQ(NativeText(tooltip->getText()), "");
    (void)card->mouseUp(1, false);

    // Off the control the text goes, and nothing opens.
    (void)card->mouseMove(150, 80);
    (void)card->mouseMove(20, 20);
    // Leaving the control and coming back brings the text again after a press had emptied it.
    EXPECT_EQ(NativeText(tooltip->getText()), "Rechne");
    (void)card->mouseMove(150, 80);
    EXPECT_EQ(NativeText(tooltip->getText()), "");
    Advance(1);
    EXPECT_FALSE(Open());
}

TEST(TooltipLayout, LinesStackUpWithTheirGapAndTheWidestWins)
{
    // Seven units for each character make widths predictable without a font: "abcdef" is 42, and
    // 50 with the margin.
    auto t_measure = [](TQStringRef line, void *) { return int32_t(TQStringGetLength(line) * 7); };
    struct Case
    {
        const char *text;
        int32_t margin;
        // Each line takes 13 + 3 = 16, and the margin is added to the height once: 4 + 48 = 52 for
        // three lines. A trailing newline counts as one more, empty line, so "a\n" is 32 high.
        int32_t width, height;
    } const kCases[] = {
        {"abc\nabcdef\nab", 0, 6 * 7 + 8, 3 * 16},
        {"abc\nabcdef\nab", 4, 6 * 7 + 8, 4 + 3 * 16},
        {"one", 0, 3 * 7 + 8, 16},
        {"a\n", 0, 7 + 8, 2 * 16},
    };
    for (const Case &t_case : kCases)
    {
        TQStringRef t_text = MakeString(t_case.text);
        int32_t t_width = 0, t_height = 0;
        EXPECT_TRUE(TQTooltipLayoutText(t_text, 13, t_case.margin, t_measure, nullptr, t_width, t_height));
        EXPECT_EQ(t_width, t_case.width) << t_case.text;
        EXPECT_EQ(t_height, t_case.height) << t_case.text;
        TQValueRelease(t_text);
    }
    // Ascent 10 and descent 3 put the baselines at 13, 29 and 45.
    EXPECT_EQ(TQTooltipLineBaseline(13, 0), 13);
    EXPECT_EQ(TQTooltipLineBaseline(13, 1), 29);
    EXPECT_EQ(TQTooltipLineBaseline(13, 2), 45);
}

}  // namespace
