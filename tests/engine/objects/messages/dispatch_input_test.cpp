// The root object's choice of who gets the wheel, the backdrop's clicks,
// the application's activation, a lost selection and the input method's
// text, whichever desktop reports them; where the pointer and the click
// are, when a press starts a drag, what the abort key does and which
// windows stay over the backdrop.

#include "tests/engine/objects/card-fixture.h"

#include "engine/objects/field/field.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/stack/stack-list.h"
#include "engine/objects/stack/stack-platform.h"
#include "engine/objects/stack/window-mode.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/script-state.h"

#include <string>
#include <vector>

namespace
{

// A popup menu that writes down the keys it is handed.
class KeyPopup : public TQObject
{
public:
    std::string seen;
    const char *getTypeName() const override { return "popup"; }
    bool keyDown(TQStringRef, uint32_t key) override
    {
        seen += std::to_string(key) + "|";
        return true;
    }
};

// A control that takes the keys it is handed, writing them down in the log
// as a card's handler would.
class KeyControl : public HiliteControl
{
public:
    explicit KeyControl(std::string &log) : m_log(log) {}
    bool keyDown(TQStringRef, uint32_t) override
    {
        m_log += "control:key|";
        return true;
    }

private:
    std::string &m_log;
};

class DispatchInput : public CardFixture
{
protected:
    void SetUp() override
    {
        CardFixture::SetUp();
        card = NewCard(stack, "card");
        control = Place(new KeyControl(log), card, "control");
        control->setRect(TQRectangleMake(10, 10, 50, 20));
        control->setFlag(true, kTQObjectFlagVisible);
        OpenInWindow();
        stack->setWindow(kWindow);
        // Handled where it first arrives.
        answer = [](const std::string &, const std::string &) { return kTQMessageStatusHandled; };
    }
    void TearDown() override
    {
        stack->setWindow(0);
        stack->close();
        CardFixture::TearDown();
    }

    static constexpr TQWindowId kWindow = 0x51;
    static constexpr uint32_t kWheelUp = 0xFF1D;
    TQCard *card = nullptr;
    KeyControl *control = nullptr;
};

TEST_F(DispatchInput, TheWheelGoesToThePopupElseTheControlUnderThePointerElseTheCard)
{
    // Over the card only.
    root->windowMouseMove(kWindow, 200, 200);
    log.clear();
    root->windowMouseWheel(kWindow, kWheelUp);
    EXPECT_EQ(log, "card:rawKeyDown|");

    // Over the control.
    root->windowMouseMove(kWindow, 20, 15);
    log.clear();
    root->windowMouseWheel(kWindow, kWheelUp);
    EXPECT_EQ(log, "control:key|");

    // A window no stack owns reaches nothing.
    log.clear();
    root->windowMouseWheel(0x77, kWheelUp);
    EXPECT_EQ(log, "");

    // An open popup takes it from any window.
    KeyPopup t_popup;
    root->setActivePopupMenu(&t_popup);
    root->windowMouseWheel(kWindow, kWheelUp);
    root->windowMouseWheel(0x77, kWheelUp);
    root->clearActivePopupMenu();
    EXPECT_EQ(t_popup.seen, "65309|65309|");
    EXPECT_EQ(log, "");
}

TEST_F(DispatchInput, BackdropClicksAndActivationReachTheDefaultStacksCard)
{
    log.clear();
    root->backdropMouseDown(3);
    root->backdropMouseUp(3);
    root->applicationActivated(false);
    root->applicationActivated(true);
    EXPECT_EQ(log, "card:mouseDownInBackdrop|card:mouseUpInBackdrop|card:suspend|card:resume|");

    // Without a default stack they go nowhere.
    g_default_stack->release();
    g_default_stack = nullptr;
    log.clear();
    root->backdropMouseDown(1);
    root->applicationActivated(false);
    EXPECT_EQ(log, "");
}

// The input method works for the active field, in that field's window; a
// lost selection lets the field go.
TEST_F(DispatchInput, TheActiveFieldIsTheInputMethodsAndLosesItsSelection)
{
    EXPECT_FALSE(root->hasInputMethodClient());
    EXPECT_EQ(root->getInputMethodWindow(), TQWindowId(0));
    TQField *t_field = Place(new TQField, card, "field");
    TQFieldSetActive(t_field);
    EXPECT_TRUE(root->hasInputMethodClient());
    EXPECT_EQ(root->getInputMethodWindow(), kWindow);
    stack->setWindow(0);
    EXPECT_EQ(root->getInputMethodWindow(), TQWindowId(0));
    stack->setWindow(kWindow);

    root->selectionLost();
    EXPECT_EQ(TQFieldGetActive(), nullptr);
    EXPECT_FALSE(root->hasInputMethodClient());
    // Nothing to let go.
    root->selectionLost();
}

}  // namespace

namespace
{

TEST(PointerDrag, AMoveStartsADragBeyondFourPixelsWithAButtonHeld)
{
    const TQPoint t_click = {50, 50};
    struct Case
    {
        bool started;
        uint16_t buttons;
        TQPoint position;
        bool starts;
    } const t_cases[] = {
        {false, 0x01, {54, 46}, false},
        {false, 0x01, {55, 50}, true},
        {false, 0x04, {50, 45}, true},
        {false, 0x01, {44, 50}, true},
        {false, 0, {80, 80}, false},
        // One start per drag.
        {true, 0x01, {80, 80}, false},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(testing::Message() << t_case.started << " " << t_case.buttons << " " << t_case.position.x << ","
                                        << t_case.position.y);
        EXPECT_EQ(TQPointerMoveStartsDrag(t_case.started, t_case.buttons, t_case.position, t_click), t_case.starts);
    }
}

// A desktop whose windows are all at one place on the screen, or one that
// cannot say where they are.
class OriginDriver : public TQUIDriver
{
public:
    bool knows = true;
    std::vector<TQWindowId> kept;
    bool getWindowOrigin(TQWindowId, TQPoint &r_origin) override
    {
        r_origin = {100, 50};
        return knows;
    }
    void keepOverBackdrop(TQWindowId window) override { kept.push_back(window); }
};

class DispatchPointer : public DispatchInput
{
protected:
    void SetUp() override
    {
        DispatchInput::SetUp();
        m_saved_driver = g_ui_driver;
        g_ui_driver = &driver;
    }
    void TearDown() override
    {
        g_button_mask = 0;
        TQEventSetMouseStack(nullptr);
        TQEventSetClickStack(nullptr);
        g_ui_driver = m_saved_driver;
        DispatchInput::TearDown();
    }

    static constexpr TQWindowId kMenuWindow = 0x77;
    OriginDriver driver;
    TQUIDriver *m_saved_driver = nullptr;
};

TEST_F(DispatchPointer, APressPutsThePointerAndTheClickOverTheWindowsStack)
{
    g_click_x = 7;
    g_click_y = 8;
    TQPoint t_previous = root->windowPointerPressed(kWindow, TQPoint{30, 40});
    EXPECT_EQ(t_previous.x, 7);
    EXPECT_EQ(t_previous.y, 8);
    EXPECT_EQ(g_mouse_stack, stack);
    EXPECT_EQ(g_click_stack, stack);
    EXPECT_EQ(g_mouse_x, 30);
    EXPECT_EQ(g_mouse_y, 40);
    EXPECT_EQ(g_click_x, 30);
    EXPECT_EQ(g_click_y, 40);

    // A click the mouseClick function takes moves the click only.
    root->mouseClickTaken(TQPoint{5, 6});
    EXPECT_EQ(g_click_x, 5);
    EXPECT_EQ(g_click_y, 6);
    EXPECT_EQ(g_mouse_x, 30);
    EXPECT_EQ(g_click_stack, stack);

    // A press in a window of no stack is over none.
    (void)root->windowPointerPressed(kMenuWindow, TQPoint{1, 2});
    EXPECT_EQ(g_mouse_stack, nullptr);
    EXPECT_EQ(g_click_stack, nullptr);
}

TEST_F(DispatchPointer, AMoveOverAWindowOfNoStackIsOverTheStackLastEntered)
{
    struct Case
    {
        const char *what;
        TQWindowId window;
        bool entered;
        bool driver_knows;
        TQPoint expected;
    } const t_cases[] = {
        {"the stack's own window", kWindow, true, true, {5, 6}},
        {"a menu's window", kMenuWindow, true, true, {30, 20}},
        {"a menu's window, the origin unknown", kMenuWindow, true, false, {5, 6}},
        {"a menu's window, no stack entered", kMenuWindow, false, true, {5, 6}},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        if (t_case.entered)
            EXPECT_TRUE(root->windowPointerEntered(kWindow));
        else
            root->windowPointerLeft();
        driver.knows = t_case.driver_knows;
        TQPoint t_position = root->windowPointerMoved(t_case.window, TQPoint{5, 6}, TQPoint{130, 70});
        EXPECT_EQ(t_position.x, t_case.expected.x);
        EXPECT_EQ(t_position.y, t_case.expected.y);
        EXPECT_EQ(g_mouse_x, t_case.expected.x);
        EXPECT_EQ(g_mouse_y, t_case.expected.y);
        EXPECT_EQ(g_mouse_stack, t_case.entered ? stack : nullptr);
    }
    // Entering a window of no stack is over none.
    EXPECT_FALSE(root->windowPointerEntered(kMenuWindow));
    EXPECT_EQ(g_mouse_stack, nullptr);
}

TEST_F(DispatchPointer, ADragStartsOncePerPressAfterMoreThanFourPixels)
{
    // A stack that is not open hears the start itself.
    TQStack *t_closed = NewStack("Closed", "closed");
    t_closed->setWindow(kMenuWindow);
    (void)root->windowPointerPressed(kMenuWindow, TQPoint{50, 50});
    g_button_mask = 1;
    std::string t_starts;
    for (TQPoint t_at : {TQPoint{53, 50}, TQPoint{55, 50}, TQPoint{70, 50}, TQPoint{90, 60}})
    {
        log.clear();
        (void)root->windowPointerMoved(kMenuWindow, t_at, t_at);
        t_starts += log + ";";
    }
    EXPECT_EQ(t_starts, ";closed:dragStart|;;;");

    // After the release, only a new press drags again.
    root->windowPointerReleased();
    g_button_mask = 0;
    log.clear();
    (void)root->windowPointerMoved(kMenuWindow, TQPoint{150, 150}, TQPoint{150, 150});
    EXPECT_EQ(log, "");
    (void)root->windowPointerPressed(kMenuWindow, TQPoint{150, 150});
    g_button_mask = 1;
    (void)root->windowPointerMoved(kMenuWindow, TQPoint{160, 150}, TQPoint{160, 150});
    EXPECT_EQ(log, "closed:dragStart|");
    t_closed->setWindow(0);
}

TEST_F(DispatchPointer, TheOpenStacksWindowsAreKeptOverAChangedBackdrop)
{
    // An open stack without a window has nothing to keep.
    TQStack *t_windowless = NewStack("Windowless", "windowless");
    NewCard(t_windowless, "card");
    ASSERT_TRUE(t_windowless->openHeadless());
    root->backdropChanged();
    EXPECT_EQ(driver.kept, (std::vector<TQWindowId>{kWindow}));

    // Nor does a desktop without a driver.
    driver.kept.clear();
    g_ui_driver = nullptr;
    root->backdropChanged();
    g_ui_driver = &driver;
    EXPECT_TRUE(driver.kept.empty());
    t_windowless->close();
}

TEST_F(DispatchPointer, TheAbortKeyInterruptsUnlessInterruptsOrTheDefaultStackForbidIt)
{
    struct Case
    {
        bool allow_interrupts;
        bool cant_abort;
        bool default_stack;
        bool interrupts;
    } const t_cases[] = {
        {true, false, true, true},
        {false, false, true, false},
        {true, true, true, false},
        {false, true, true, false},
        // Without a default stack only allowInterrupts counts.
        {true, true, false, true},
        {false, true, false, false},
    };
    TQObjectHandle *t_default = g_default_stack;
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(testing::Message() << t_case.allow_interrupts << t_case.cant_abort << t_case.default_stack);
        g_allowinterrupts = t_case.allow_interrupts;
        stack->setFlag(t_case.cant_abort, kTQStackFlagCantAbort);
        g_default_stack = t_case.default_stack ? t_default : nullptr;
        g_interrupt_requested = false;
        EXPECT_EQ(TQDispatchAbortKeyPressed(), t_case.interrupts);
        // What does not interrupt now waits as a request.
        EXPECT_EQ(g_interrupt_requested, !t_case.interrupts);
    }
    g_default_stack = t_default;
    g_interrupt_requested = false;
    g_allowinterrupts = true;
}

}  // namespace
