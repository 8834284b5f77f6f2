// Scrollbars without a display: the clamped position and its messages, keys,
// presses that repeat on a fake clock, thumb drags, geometry and records.

#include "tests/engine/objects/card-fixture.h"

#include "engine/objects/object/interface-values.h"
#include "engine/objects/object/object-record.h"
#include "engine/objects/scrollbar/scrollbar.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/stackfile-stream.h"
#include "tests/engine/objects/recording-context.h"

#include <cmath>
#include <memory>
#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;

// A mouse whose button stays down, and a clock the test moves.
class HeldDriver : public TQUIDriver
{
public:
    bool getMouseButtonState(uint16_t, bool &r_aborted) override
    {
        r_aborted = false;
        return true;
    }
};

double s_now = 100.0;

class ScrollbarFixture : public CardFixture
{
protected:
    void SetUp() override
    {
        CardFixture::SetUp();
        TQStreamByteSwap = true;
        TQSaveOrigin = {0, 0};
        TQScrollbar::resetTracking();
        static const TQEngineClock s_clock = {[](void *) { return s_now; }, [](void *, double) { return false; },
                                              nullptr};
        TQEngineSetClock(&s_clock);
        g_ui_driver = &driver;
        card = NewCard(stack, "card");
    }
    void TearDown() override
    {
        g_ui_driver = nullptr;
        TQEngineSetClock(nullptr);
        TQStreamByteSwap = false;
        TQScrollbar::resetTracking();
        CardFixture::TearDown();
    }

    // An open scrollbar on the card, 20 wide and 200 high at 0,0.
    TQScrollbar *OpenScrollbar(TQRectangle rect = TQRectangleMake(0, 0, 20, 200))
    {
        TQScrollbar *t_scrollbar = Place(new TQScrollbar, card, "s");
        t_scrollbar->setRect(rect);
        OpenInWindow();
        EXPECT_NE(t_scrollbar->getOpenCount(), 0u);
        t_scrollbar->setRect(rect);
        log.clear();
        return t_scrollbar;
    }

    // The due times of the scrollbar's pending "internal2", relative to now.
    std::vector<double> RepeatsDue()
    {
        std::vector<double> t_due;
        for (uindex_t i = 0; i < driver.getPendingMessageCount(); i++)
        {
            const TQPendingMessage &t_message = driver.getPendingMessage(i);
            if (NativeText(TQNameGetString(t_message.message)) == "internal2")
                t_due.push_back(std::round((t_message.due_time - s_now) * 1000));
        }
        return t_due;
    }

    static Bytes Save(TQScrollbar &scrollbar, uint32_t version)
    {
        TQMemoryFileHandle t_handle;
        EXPECT_EQ(scrollbar.saveRecord(&t_handle, nullptr, false, version), 0u);
        const uint8_t *t_bytes = static_cast<const uint8_t *>(t_handle.getNativeHandle());
        return Bytes(t_bytes, t_bytes + t_handle.getSize());
    }

    HeldDriver driver;
    TQCard *card = nullptr;
};

TEST_F(ScrollbarFixture, NewScrollbarDefaults)
{
    TQScrollbar t_scrollbar;
    EXPECT_EQ(t_scrollbar.getThumbPosition(), 0.0);
    EXPECT_EQ(t_scrollbar.getThumbSize(), 8192.0);
    EXPECT_EQ(t_scrollbar.getLineIncrement(), 512.0);
    EXPECT_EQ(t_scrollbar.getPageIncrement(), 8192.0);
    EXPECT_EQ(t_scrollbar.getStartValue(), 0.0);
    EXPECT_EQ(t_scrollbar.getEndValue(), 65535.0);
    EXPECT_EQ(t_scrollbar.getStyle(), kTQScrollbarStyleScrollbar);
    EXPECT_EQ(t_scrollbar.getRect().width, 20);
    EXPECT_EQ(t_scrollbar.getRect().height, 20);
    EXPECT_FALSE(t_scrollbar.isHorizontal());
}

TEST_F(ScrollbarFixture, PositionsAreClampedIntoTheRange)
{
    struct Case
    {
        double start, end, size, asked, stored;
    };
    const Case t_cases[] = {
        {0, 65535, 8192, 70000, 57343},
        {0, 65535, 8192, -3, 0},
        {10000, 0, 8192, 20000, 10000},
        {10000, 0, 8192, -10, 8192},
        {0, 100, 10, 95, 90},
        {0, 100, 10, -5, 0},
        {100, 0, 10, 5, 10},
    };
    TQScrollbar *t_scrollbar = OpenScrollbar();
    for (const Case &t_case : t_cases)
    {
        t_scrollbar->setEmbeddedValues(0, t_case.size, 1, t_case.end);
        TQExecContext t_ctxt;
        TQStringRef t_start = nullptr;
        ASSERT_TRUE(TQStringFormat(t_start, "%g", t_case.start));
        ASSERT_TRUE(t_scrollbar->setRangeText(t_ctxt, false, t_start));
        TQValueRelease(t_start);
        t_scrollbar->setThumbPosition(t_case.asked, "scrollbarDrag");
        EXPECT_EQ(t_scrollbar->getThumbPosition(), t_case.stored) << t_case.start << ".." << t_case.end << " "
                                                                   << t_case.asked;
    }
}

// A passed or unhandled message is followed by scrollbarDrag; an unchanged
// position sends nothing.
TEST_F(ScrollbarFixture, MessagesAndTheirFollowUp)
{
    TQScrollbar *t_scrollbar = OpenScrollbar();
    t_scrollbar->setThumbPosition(70000, "scrollbarDrag");
    EXPECT_EQ(log, "s:scrollbarDrag|card:scrollbarDrag|stack:scrollbarDrag|");
    log.clear();
    t_scrollbar->setThumbPosition(70000, "scrollbarDrag");
    EXPECT_EQ(log, "");
    answer = [](const std::string &tag, const std::string &) {
        return tag == "s" ? kTQMessageStatusHandled : kTQMessageStatusNotHandled;
    };
    t_scrollbar->setThumbPosition(100, "scrollbarLineInc");
    EXPECT_EQ(log, "s:scrollbarLineInc|");
    answer = nullptr;
    log.clear();
    t_scrollbar->setThumbPosition(200, "scrollbarLineInc");
    EXPECT_EQ(log, "s:scrollbarLineInc|card:scrollbarLineInc|stack:scrollbarLineInc|s:scrollbarDrag|"
                   "card:scrollbarDrag|stack:scrollbarDrag|");
}

TEST_F(ScrollbarFixture, ThumbSizeSetsBothIncrements)
{
    TQScrollbar t_scrollbar;
    t_scrollbar.setThumbSizeProperty(1000);
    EXPECT_EQ(t_scrollbar.getPageIncrement(), 1000.0);
    EXPECT_EQ(t_scrollbar.getLineIncrement(), 62.5);
    TQExecContext t_ctxt;
    ASSERT_TRUE(t_scrollbar.setRangeText(t_ctxt, false, TQSTR("100")));
    ASSERT_TRUE(t_scrollbar.setRangeText(t_ctxt, true, TQSTR("0")));
    t_scrollbar.setLineIncrementProperty(5);
    EXPECT_EQ(t_scrollbar.getLineIncrement(), -5.0);
    EXPECT_FALSE(t_scrollbar.setRangeText(t_ctxt, true, TQSTR("abc")));
    EXPECT_EQ(t_scrollbar.getEndValue(), 0.0);
}

TEST_F(ScrollbarFixture, KeysMoveByTheirStepAndEndWithMouseUp)
{
    struct Case
    {
        uint32_t key;
        double expected;
        const char *message;
    };
    const Case t_cases[] = {
        {0xFF54, 1512, "scrollbarLineInc"}, {0xFF52, 488, "scrollbarLineDec"},
        {0xFF56, 9192, "scrollbarPageInc"}, {0xFF55, 0, "scrollbarPageDec"},
        {0xFF57, 57343, "scrollbarEnd"},     {0xFF50, 0, "scrollbarBeginning"},
    };
    TQScrollbar *t_scrollbar = OpenScrollbar();
    for (const Case &t_case : t_cases)
    {
        t_scrollbar->setThumbPositionSilently(1000);
        log.clear();
        EXPECT_TRUE(t_scrollbar->keyDown(kTQEmptyString, t_case.key));
        EXPECT_EQ(t_scrollbar->getThumbPosition(), t_case.expected) << t_case.message;
        EXPECT_NE(log.find(std::string("s:") + t_case.message + "|"), std::string::npos) << log;
        EXPECT_NE(log.find("s:mouseUp|"), std::string::npos) << log;
    }
    EXPECT_FALSE(t_scrollbar->keyDown(kTQEmptyString, 'a'));
}

// A press on the increment arrow steps at once, again after the repeat
// delay, then at the repeat rate, until the release.
TEST_F(ScrollbarFixture, ArrowPressRepeatsAfterTheDelayThenAtTheRate)
{
    TQScrollbar *t_scrollbar = OpenScrollbar();
    t_scrollbar->setLastMouse(10, 195);
    ASSERT_TRUE(t_scrollbar->mouseDown(1));
    EXPECT_EQ(TQScrollbar::getTrackingMode(), kTQScrollbarTrackLineInc);
    EXPECT_EQ(t_scrollbar->getThumbPosition(), 512.0);
    EXPECT_EQ(RepeatsDue(), std::vector<double>{250});
    s_now += 0.25;
    t_scrollbar->timer(TQNAME("internal2"), nullptr);
    EXPECT_EQ(t_scrollbar->getThumbPosition(), 1024.0);
    EXPECT_EQ(RepeatsDue(), std::vector<double>{50});
    s_now += 0.05;
    t_scrollbar->timer(TQNAME("internal2"), nullptr);
    EXPECT_EQ(t_scrollbar->getThumbPosition(), 1536.0);
    log.clear();
    ASSERT_TRUE(t_scrollbar->mouseUp(1, false));
    EXPECT_EQ(TQScrollbar::getTrackingMode(), kTQScrollbarTrackNone);
    EXPECT_EQ(log.rfind("s:mouseUp|", 0), 0u) << log;
    t_scrollbar->timer(TQNAME("internal2"), nullptr);
    EXPECT_EQ(t_scrollbar->getThumbPosition(), 1536.0);
}

// Dragging the thumb by the whole travel reaches the end; half of it about
// the middle.
TEST_F(ScrollbarFixture, ThumbDragFollowsThePointer)
{
    TQScrollbar *t_scrollbar = OpenScrollbar();
    TQRectangle t_thumb = t_scrollbar->getThumbRect(0);
    t_scrollbar->setLastMouse(10, int16_t(t_thumb.y + t_thumb.height / 2));
    ASSERT_TRUE(t_scrollbar->mouseDown(1));
    EXPECT_NE(t_scrollbar->getState() & kTQScrollbarStateDragging, 0u);
    ASSERT_TRUE(t_scrollbar->mouseMove(10, 1000));
    EXPECT_EQ(t_scrollbar->getThumbPosition(), 57343.0);
    ASSERT_TRUE(t_scrollbar->mouseMove(10, int16_t(t_thumb.y + t_thumb.height / 2)));
    EXPECT_EQ(t_scrollbar->getThumbPosition(), 0.0);
    ASSERT_TRUE(t_scrollbar->mouseUp(1, false));
    EXPECT_EQ(t_scrollbar->getState() & kTQScrollbarStateDragging, 0u);
}

TEST_F(ScrollbarFixture, ProportionalThumbGeometry)
{
    TQScrollbar t_scrollbar;
    t_scrollbar.setRect(TQRectangleMake(0, 0, 20, 200));
    // Inside the border of 2 the bar is 16 thick and 196 long: the travel is
    // 196 - 32 + 1, and the thumb covers an eighth of it after the arrow.
    TQRectangle t_thumb = t_scrollbar.getThumbRect(0);
    EXPECT_EQ(t_thumb.y, 2 + 16);
    EXPECT_EQ(t_thumb.height, 165 * 8192 / 65535);
    // Too short a scrollbar has no thumb.
    t_scrollbar.setRect(TQRectangleMake(0, 0, 20, 60));
    EXPECT_EQ(t_scrollbar.getThumbRect(0).height, 0);
}

// The values are stored as a share of the range in 16 bits; a thumb larger
// than the range or a descending range must neither wrap nor go negative.
TEST_F(ScrollbarFixture, RecordValuesAreScaledAndClamped)
{
    struct Case
    {
        const char *start, *end;
        double position, size, line, page;
        uint16_t stored[4];
    };
    const Case t_cases[] = {
        {"0", "100", 50, 10, 0.625, 10, {32767, 6553, 409, 6553}},
        {"0", "100", 0, 10, 0.625, 8192, {0, 6553, 409, 65535}},
        {"100", "0", 90, 10, -0.625, -10, {6553, 6553, 409, 6553}},
    };
    for (const Case &t_case : t_cases)
    {
        TQScrollbar t_scrollbar;
        t_scrollbar.setOwner(stack);
        TQExecContext t_ctxt;
        ASSERT_TRUE(t_scrollbar.setRangeText(t_ctxt, false, TQSTR(t_case.start)));
        ASSERT_TRUE(t_scrollbar.setRangeText(t_ctxt, true, TQSTR(t_case.end)));
        t_scrollbar.setThumbSizeProperty(t_case.size);
        t_scrollbar.setThumbPositionSilently(t_case.position);
        t_scrollbar.setLineIncrementProperty(t_case.line);
        t_scrollbar.setPageIncrementProperty(t_case.page);
        Bytes t_bytes = Save(t_scrollbar, 8100);
        // The four values follow the base record, before the range texts.
        TQScrollbar t_plain;
        t_plain.setOwner(stack);
        TQMemoryFileHandle t_handle(t_bytes.data() + 1, uint32_t(t_bytes.size() - 1));
        ASSERT_EQ(t_plain.TQObject::loadRecord(&t_handle, 8100), 0u);
        for (uint16_t t_expected : t_case.stored)
        {
            uint16_t t_value = 0;
            ASSERT_EQ(TQFileHandleReadUInt16(t_value, &t_handle), 0u);
            EXPECT_EQ(t_value, t_expected) << t_case.start << ".." << t_case.end;
        }
        TQScrollbar t_read;
        t_read.setOwner(stack);
        TQMemoryFileHandle t_again(t_bytes.data() + 1, uint32_t(t_bytes.size() - 1));
        ASSERT_EQ(t_read.loadRecord(&t_again, 8100), 0u);
        EXPECT_NEAR(t_read.getThumbPosition(), t_case.position, 0.01);
        EXPECT_NEAR(t_read.getThumbSize(), t_case.size, 0.01);
        EXPECT_NEAR(t_read.getLineIncrement(), t_case.line, 0.01);
    }
}

size_t Count(const RecordingContext &context, const std::string &call)
{
    size_t t_count = 0;
    for (const std::string &t_entry : context.log)
        t_count += t_entry == call ? 1 : 0;
    return t_count;
}

// A progress bar fills blocks of two thirds of its height, 2 apart, up to
// the position: an area 100 wide and 14 high at 50 of 0..100 takes blocks at
// 0, 11, 22, 33 and 44 beside its track.
TEST_F(ScrollbarFixture, ProgressFillsBlocksUpToThePosition)
{
    TQScrollbar t_scrollbar;
    t_scrollbar.setOwner(stack);
    t_scrollbar.setRect(TQRectangleMake(0, 0, 106, 20));
    t_scrollbar.setStyle(kTQScrollbarStyleProgress);
    TQExecContext t_ctxt;
    ASSERT_TRUE(t_scrollbar.setRangeText(t_ctxt, true, TQSTR("100")));
    t_scrollbar.setThumbPositionSilently(50);
    RecordingContext t_context;
    t_scrollbar.draw(&t_context, t_scrollbar.getRect(), true, false);
    EXPECT_EQ(Count(t_context, "fillRect"), 1u + 5u) << t_context.joined();
    EXPECT_EQ(Count(t_context, "fillPolygon3"), 0u);
}

// Arrows at both ends; outside the Motif look a thumb that covers the whole
// range is not drawn.
TEST_F(ScrollbarFixture, ScrollbarDrawsArrowsAndAThumbUnlessFull)
{
    uint16_t t_look = g_lookandfeel;
    g_lookandfeel = 5;
    TQScrollbar t_scrollbar;
    t_scrollbar.setOwner(stack);
    t_scrollbar.setRect(TQRectangleMake(0, 0, 20, 200));
    RecordingContext t_context;
    t_scrollbar.draw(&t_context, t_scrollbar.getRect(), true, false);
    EXPECT_EQ(Count(t_context, "fillPolygon3"), 2u) << t_context.joined();
    size_t t_with_thumb = Count(t_context, "fillRect");
    t_scrollbar.setThumbSizeProperty(65535);
    RecordingContext t_full;
    t_scrollbar.draw(&t_full, t_scrollbar.getRect(), true, false);
    EXPECT_EQ(Count(t_full, "fillRect"), t_with_thumb - 1) << t_full.joined();
    EXPECT_FALSE(t_scrollbar.isHorizontal());
    EXPECT_EQ(t_scrollbar.getFlags() & kTQScrollbarFlagOrientation, 0u);
    t_scrollbar.setRect(TQRectangleMake(0, 0, 100, 16));
    RecordingContext t_wide;
    t_scrollbar.draw(&t_wide, t_scrollbar.getRect(), true, false);
    EXPECT_EQ(t_scrollbar.getFlags() & kTQScrollbarFlagOrientation, 1u);
    g_lookandfeel = t_look;
}

}  // namespace

namespace
{

// A mouse whose button is already up when the press is handled.
class ReleasedDriver : public TQUIDriver
{
public:
    bool getMouseButtonState(uint16_t, bool &r_aborted) override
    {
        r_aborted = false;
        return false;
    }
};

// The repeat is a due timer of the driver: it reaches the scrollbar's own
// timer operation, not its script.
TEST_F(ScrollbarFixture, TheRepeatArrivesThroughTheDriversTimers)
{
    TQObjectLayerInstallSeams();
    TQScrollbar *t_scrollbar = OpenScrollbar();
    t_scrollbar->setLastMouse(10, 195);
    ASSERT_TRUE(t_scrollbar->mouseDown(1));
    EXPECT_EQ(t_scrollbar->getThumbPosition(), 512.0);
    s_now += 0.25;
    double t_now = s_now, t_wake = s_now + 60;
    EXPECT_TRUE(driver.dispatchPendingMessages(t_now, t_wake, true));
    EXPECT_EQ(t_scrollbar->getThumbPosition(), 1024.0);
    EXPECT_EQ(RepeatsDue(), std::vector<double>{50});
    ASSERT_TRUE(t_scrollbar->mouseUp(1, false));
    TQObjectLayerRemoveSeams();
}

// A click handled after its button came up still moves by its one step;
// only the repeat that follows sees the button up and ends the press.
TEST_F(ScrollbarFixture, AQuickClickStillStepsOnce)
{
    ReleasedDriver t_released;
    g_ui_driver = &t_released;
    TQScrollbar *t_scrollbar = OpenScrollbar();
    g_ui_driver = &t_released;
    struct Case
    {
        int16_t y;
        double position;
    };
    // The lower arrow, then the track below the thumb (a page less a line).
    const Case t_cases[] = {{195, 512.0}, {150, 512.0 + 8192 - 512}};
    for (const Case &t_case : t_cases)
    {
        t_scrollbar->setLastMouse(10, t_case.y);
        ASSERT_TRUE(t_scrollbar->mouseDown(1));
        EXPECT_EQ(t_scrollbar->getThumbPosition(), t_case.position) << t_case.y;
        t_scrollbar->timer(TQNAME("internal2"), nullptr);
        EXPECT_EQ(TQScrollbar::getTrackingMode(), kTQScrollbarTrackNone);
        EXPECT_EQ(t_scrollbar->getState() & kTQScrollbarStatePressed, 0u);
    }
    g_ui_driver = &driver;
}

}  // namespace
