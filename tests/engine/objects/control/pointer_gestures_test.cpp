// Window events reaching the stack under the window: double clicks, the
// pointer entering, drag starts, the close request and the accelerator
// modifier; and the double-click answers of cards and controls by tool.

#include "tests/engine/objects/card-fixture.h"

#include "engine/objects/object/interface-values.h"
#include "engine/objects/stack/stack-list.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/script-state.h"

#include <functional>

namespace
{

constexpr TQWindowId kWindow = 0x4711;
constexpr TQWindowId kOtherWindow = 0x4712;
constexpr uint32_t kToolEraser = 7;
constexpr uint32_t kToolPointer = 16;
constexpr uint32_t kToolButton = 4;

class PointerGestureTest : public CardFixture
{
protected:
    void SetUp() override
    {
        CardFixture::SetUp();
        card = NewCard(stack, "card");
        OpenInWindow();
        stack->setWindow(kWindow);
        // Handled where it lands, so the log shows who got it first.
        answer = [](const std::string &, const std::string &) { return kTQMessageStatusHandled; };
        log.clear();
    }
    void TearDown() override
    {
        stack->setWindow(0);
        g_tool = kTQToolBrowse;
        g_modifier_state = 0;
        g_button_mask = 0;
        g_screen_lock_count = 0;
        TQObjectHandleAssign(g_drag_source, nullptr);
        CardFixture::TearDown();
    }

    TQCard *card = nullptr;
};

TEST_F(PointerGestureTest, WindowEventsReachTheCardOfTheStackUnderTheWindow)
{
    struct Case
    {
        const char *name;
        std::function<void(TQDispatch *)> deliver;
        const char *seen;
    } const t_cases[] = {
        {"double down", [](TQDispatch *d) { d->windowMouseDoubleDown(kWindow, 1); }, "card:mouseDoubleDown|"},
        {"double up", [](TQDispatch *d) { d->windowMouseDoubleUp(kWindow, 1); }, "card:mouseDoubleUp|"},
        {"right double down", [](TQDispatch *d) { d->windowMouseDoubleDown(kWindow, 3); }, "card:mouseDoubleDown|"},
        {"right double up", [](TQDispatch *d) { d->windowMouseDoubleUp(kWindow, 3); }, "card:mouseDoubleUp|"},
        // Buttons beyond the third say nothing.
        {"fourth button", [](TQDispatch *d) { d->windowMouseDoubleDown(kWindow, 4); }, ""},
        {"enter", [](TQDispatch *d) { d->windowMouseEnter(kWindow); }, "card:mouseEnter|"},
        // A window no stack owns reaches nobody.
        {"other window", [](TQDispatch *d) { d->windowMouseDoubleDown(kOtherWindow, 1); }, ""},
        {"other enter", [](TQDispatch *d) { d->windowMouseEnter(kOtherWindow); }, ""},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        log.clear();
        t_case.deliver(root);
        EXPECT_EQ(log, t_case.seen);
    }
}

TEST_F(PointerGestureTest, DoubleClicksOnTheCardFollowTheTool)
{
    struct Case
    {
        uint32_t tool;
        uint16_t button;
        const char *down;
        const char *up;
    } const t_cases[] = {
        {kTQToolBrowse, 1, "card:mouseDoubleDown|", "card:mouseDoubleUp|"},
        // The pointer double-clicks the card itself: the release is its
        // "mouseDoubleUp" too.
        {kToolPointer, 1, "card:mouseDoubleDown|", "card:mouseDoubleUp|"},
        {kToolButton, 1, "", ""},
        {kToolEraser, 1, "", ""},
        {kToolEraser, 2, "card:mouseDoubleDown|", "card:mouseDoubleUp|"},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(testing::Message() << "tool " << t_case.tool << " button " << t_case.button);
        g_tool = t_case.tool;
        log.clear();
        EXPECT_TRUE(card->mouseDoubleDown(t_case.button));
        EXPECT_EQ(log, t_case.down);
        log.clear();
        EXPECT_TRUE(card->mouseDoubleUp(t_case.button));
        EXPECT_EQ(log, t_case.up);
    }
}

TEST_F(PointerGestureTest, ControlsAnswerDoubleClicksByTool)
{
    HiliteControl *t_control = Place(new HiliteControl, card, "b");
    struct Case
    {
        uint32_t tool;
        uint16_t button;
        bool taken;
        const char *seen;
    } const t_cases[] = {
        {kTQToolBrowse, 1, true, "b:mouseDoubleDown|b:mouseDoubleUp|"},
        {kToolButton, 1, true, "b:mouseDoubleDown|b:mouseDoubleUp|"},
        // The eraser leaves button 1 to others and says nothing.
        {kToolEraser, 1, false, ""},
        {kToolEraser, 3, true, "b:mouseDoubleDown|b:mouseDoubleUp|"},
        // Other buttons are taken silently.
        {kTQToolBrowse, 5, true, ""},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(testing::Message() << "tool " << t_case.tool << " button " << t_case.button);
        g_tool = t_case.tool;
        log.clear();
        EXPECT_EQ(t_control->mouseDoubleDown(t_case.button), t_case.taken);
        EXPECT_EQ(t_control->mouseDoubleUp(t_case.button), t_case.taken);
        EXPECT_EQ(log, t_case.seen);
    }
}

TEST_F(PointerGestureTest, ADragStartNeedsAPressedCardAndIsForgottenWithoutData)
{
    // The card was not pressed: it says nothing.
    root->windowDragStart(kWindow);
    EXPECT_EQ(log, "");

    // A stack that is not open hears it itself; with nothing put on the drag
    // board no drag runs and the source is forgotten.
    TQStack *t_closed = NewStack("Closed", "closed");
    t_closed->setWindow(kOtherWindow);
    root->windowDragStart(kOtherWindow);
    EXPECT_EQ(log, "closed:dragStart|");
    EXPECT_FALSE(root->isDragSource());
    EXPECT_TRUE(g_drag_source == nullptr || g_drag_source->get() == nullptr);
    t_closed->setWindow(0);
}

TEST_F(PointerGestureTest, TheAcceleratorModifierRedrawsOpenStacksOnPressAndRelease)
{
    stack->update();
    g_modifier_state = 0x02;
    (void)root->windowKeyDown(kWindow, kTQEmptyString, 0xFFE3);
    EXPECT_TRUE(Redrawn());
    // Held: the next key does not redraw again.
    (void)root->windowKeyDown(kWindow, kTQEmptyString, 'a');
    EXPECT_FALSE(Redrawn());
    g_modifier_state = 0;
    root->windowKeyUp(kWindow, kTQEmptyString, 0xFFE3);
    EXPECT_TRUE(Redrawn());
    // Up and the flag clear: nothing.
    root->windowKeyUp(kWindow, kTQEmptyString, 'a');
    EXPECT_FALSE(Redrawn());
}

TEST_F(PointerGestureTest, AReshapedWindowEndsTheScreenLock)
{
    // A window no stack owns changes nothing.
    g_screen_lock_count = 3;
    root->windowReshape(kOtherWindow);
    EXPECT_EQ(g_screen_lock_count, 3);
    root->windowReshape(kWindow);
    EXPECT_EQ(g_screen_lock_count, 0);
}

TEST_F(PointerGestureTest, AClosedStackSetToDestroyIsQueuedAfterAPassedCloseRequest)
{
    // The first main stack never goes: a second one does.
    TQStack *t_second = NewStack("Second", "second");
    TQCard *t_card = NewCard(t_second, "second card");
    (void)t_card;
    t_second->setRect(TQRectangleMake(0, 0, 100, 100));
    t_second->setFlag(true, kTQObjectFlagVisible);
    t_second->setFlag(true, kTQStackFlagDestroyStack);
    ASSERT_TRUE(t_second->openHeadless());
    t_second->setWindow(kOtherWindow);
    log.clear();

    // Handled: it stays.
    root->windowCloseRequest(kOtherWindow);
    EXPECT_EQ(log, "second card:closeStackRequest|");
    EXPECT_NE(t_second->getOpenCount(), 0u);
    EXPECT_FALSE(g_stacks_to_destroy.contains(t_second));

    answer = [](const std::string &, const std::string &) { return kTQMessageStatusPassed; };
    root->windowCloseRequest(kOtherWindow);
    EXPECT_EQ(t_second->getOpenCount(), 0u);
    EXPECT_TRUE(g_stacks_to_destroy.contains(t_second));
    g_stacks_to_destroy.remove(t_second);
    t_second->setWindow(0);
}

}  // namespace
