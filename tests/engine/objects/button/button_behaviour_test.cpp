// Buttons under the pointer and the keys, reached through the card as the
// window delivers them: hilite tracking per style and look, the mouse
// messages, keyboard activation with its pressed look.

#include "tests/engine/objects/card-fixture.h"

#include "engine/objects/button/button.h"
#include "engine/objects/control/control-look.h"
#include "engine/objects/stack/stack-accelerators.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/ui-driver.h"

namespace
{

class ButtonBehaviourTest : public CardFixture
{
protected:
    void SetUp() override
    {
        CardFixture::SetUp();
        card = NewCard(stack, "card");
    }
    void TearDown() override
    {
        g_lookandfeel = kTQLookAndFeelMotif;
        g_button_mask = 0;
        g_modifier_state = 0;
        CardFixture::TearDown();
    }

    // A button at (100, 100, 80, 24) of the style, open on the card.
    TQButton *NewButton(const char *tag, int32_t style, int16_t left = 100)
    {
        TQButton *t_button = Place(new TQButton, card, tag);
        t_button->setName(TQNAME(tag));
        t_button->setStyle(style);
        t_button->setRect(TQRectangleMake(left, 100, 80, 24));
        t_button->setFlag(true, kTQObjectFlagVisible);
        return t_button;
    }
    void Open() { OpenInWindow(); }

    // The pointer as the window gives it to the card.
    void MoveTo(int16_t x, int16_t y) { (void)card->mouseMove(x, y); }
    void Press(uint16_t button = 1)
    {
        g_button_mask |= 1u << (button - 1);
        (void)card->mouseDown(button);
    }
    void Release(uint16_t button = 1)
    {
        g_button_mask = 0;
        (void)card->mouseUp(button, false);
    }
    static bool Hilited(TQButton *button) { return (button->getState() & kTQButtonStateHilited) != 0; }
    bool Heard(const std::string &step) const { return log.find(step + "|") != std::string::npos; }

    TQCard *card = nullptr;
};

TEST_F(ButtonBehaviourTest, APushButtonFollowsThePointerWhilePressed)
{
    TQButton *b = NewButton("b", kTQButtonStyleStandard);
    Open();
    MoveTo(120, 110);
    EXPECT_TRUE(Heard("b:mouseEnter")) << log;
    log.clear();
    Press();
    EXPECT_TRUE(Heard("b:mouseDown")) << log;
    EXPECT_TRUE(Hilited(b));
    // Out: the hilite goes; back in: it returns.
    MoveTo(20, 20);
    EXPECT_FALSE(Hilited(b));
    MoveTo(130, 110);
    EXPECT_TRUE(Hilited(b));
    log.clear();
    Release();
    EXPECT_TRUE(Heard("b:mouseUp")) << log;
    EXPECT_FALSE(Heard("b:mouseRelease")) << log;
    EXPECT_FALSE(Hilited(b));
    EXPECT_NE(b->getState() & kTQButtonStateVisited, 0u);

    // Released outside: "mouseRelease", and no hilite left.
    MoveTo(130, 110);
    Press();
    MoveTo(20, 20);
    log.clear();
    Release();
    EXPECT_TRUE(Heard("b:mouseRelease")) << log;
    EXPECT_FALSE(Heard("b:mouseUp")) << log;
    EXPECT_FALSE(Hilited(b));
    // The card sees the release go by, and the pointer is its own again.
    log.clear();
    MoveTo(25, 25);
    EXPECT_TRUE(Heard("b:mouseLeave")) << log;
    EXPECT_TRUE(Heard("card:mouseMove")) << log;
}

TEST_F(ButtonBehaviourTest, CheckBoxesAndRadioButtonsPerLook)
{
    struct Case
    {
        uint16_t look;
        int32_t style;
        bool hilited_before;
        bool release_inside;
        bool after_press;  // the hilite while pressed, inside
        bool after;        // the hilite after the release
    } const kCases[] = {
        // Motif: the mark changes on the press.
        {kTQLookAndFeelMotif, kTQButtonStyleCheckbox, false, true, true, true},
        {kTQLookAndFeelMotif, kTQButtonStyleCheckbox, true, true, false, false},
        {kTQLookAndFeelMotif, kTQButtonStyleCheckbox, false, false, true, false},
        // Windows 95: only a release inside changes it.
        {kTQLookAndFeelWindows95, kTQButtonStyleCheckbox, false, true, false, true},
        {kTQLookAndFeelWindows95, kTQButtonStyleCheckbox, true, true, true, false},
        {kTQLookAndFeelWindows95, kTQButtonStyleCheckbox, false, false, false, false},
        // A hilited radio button stays hilited through it all.
        {kTQLookAndFeelMotif, kTQButtonStyleRadio, true, true, true, true},
        {kTQLookAndFeelMotif, kTQButtonStyleRadio, true, false, true, true},
        {kTQLookAndFeelWindows95, kTQButtonStyleRadio, true, false, true, true},
        {kTQLookAndFeelWindows95, kTQButtonStyleRadio, false, true, false, true},
        {kTQLookAndFeelMotif, kTQButtonStyleRadio, false, true, true, true},
    };
    TQButton *b = NewButton("b", kTQButtonStyleCheckbox);
    Open();
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(testing::Message() << "look " << t_case.look << " style " << t_case.style << " from "
                                        << t_case.hilited_before << " inside " << t_case.release_inside);
        g_lookandfeel = t_case.look;
        b->setStyle(t_case.style);
        (void)b->setCardHilite(0, t_case.hilited_before ? 1 : 0);
        MoveTo(120, 110);
        Press();
        EXPECT_EQ(Hilited(b), t_case.after_press);
        // Out and back in, then where the release happens.
        MoveTo(10, 10);
        MoveTo(120, 110);
        if (!t_case.release_inside)
            MoveTo(10, 10);
        log.clear();
        Release();
        EXPECT_EQ(Hilited(b), t_case.after);
        EXPECT_EQ(b->getCardHilite(0), t_case.after ? 1 : 0);
        EXPECT_TRUE(Heard(t_case.release_inside ? "b:mouseUp" : "b:mouseRelease")) << log;
        MoveTo(10, 10);
    }
}

TEST_F(ButtonBehaviourTest, ARadioButtonTakesTheHiliteFromItsFamily)
{
    TQButton *a = NewButton("a", kTQButtonStyleRadio, 10);
    TQButton *b = NewButton("b", kTQButtonStyleRadio, 200);
    a->setFamily(1);
    b->setFamily(1);
    Open();
    (void)a->setCardHilite(0, 1);
    MoveTo(210, 110);
    Press();
    Release();
    EXPECT_TRUE(Hilited(b));
    EXPECT_FALSE(Hilited(a));
}

TEST_F(ButtonBehaviourTest, OtherMouseButtonsOnlySendTheirMessages)
{
    TQButton *b = NewButton("b", kTQButtonStyleStandard);
    Open();
    MoveTo(120, 110);
    log.clear();
    Press(3);
    EXPECT_FALSE(Hilited(b));
    Release(3);
    EXPECT_FALSE(Hilited(b));
    EXPECT_TRUE(Heard("b:mouseDown")) << log;
    EXPECT_TRUE(Heard("b:mouseUp")) << log;
}

TEST_F(ButtonBehaviourTest, AnEmptyCardHearsThePointerItself)
{
    Open();
    log.clear();
    MoveTo(30, 40);
    EXPECT_TRUE(Heard("card:mouseMove")) << log;
    Press();
    Release();
    EXPECT_TRUE(Heard("card:mouseDown")) << log;
    EXPECT_TRUE(Heard("card:mouseUp")) << log;
}

// A clock that moves on by every wait and remembers how long it slept.
struct FakeClock
{
    double now = 50.0;
    double slept = 0.0;
};

double FakeNow(void *context)
{
    return static_cast<FakeClock *>(context)->now;
}

bool FakeWait(void *context, double seconds)
{
    FakeClock *t_clock = static_cast<FakeClock *>(context);
    t_clock->now += seconds;
    t_clock->slept += seconds;
    return false;
}

class ButtonKeysTest : public ButtonBehaviourTest
{
protected:
    void SetUp() override
    {
        ButtonBehaviourTest::SetUp();
        clock_ = {FakeNow, FakeWait, &fake};
        TQEngineSetClock(&clock_);
        g_ui_driver = &driver;
    }
    void TearDown() override
    {
        g_ui_driver = nullptr;
        TQEngineSetClock(nullptr);
        ButtonBehaviourTest::TearDown();
    }
    // The key given to the card, which hands it to the focused control.
    bool Key(uint32_t key, const char *text)
    {
        log.clear();
        return card->keyDown(TQSTR(text), key);
    }

    FakeClock fake;
    TQEngineClock clock_{};
    TQUIDriver driver;
};

TEST_F(ButtonKeysTest, SpaceOnAFocusedPushButtonShowsThePressedLookForAFifthOfASecond)
{
    TQButton *b = NewButton("b", kTQButtonStyleStandard);
    Open();
    card->focusFirstControl(b);
    ASSERT_NE(b->getState() & kTQObjectStateFocused, 0u);
    bool t_hilited_while_waiting = false;
    TQRunloopAction *t_action = nullptr;
    struct Probe
    {
        TQButton *button;
        bool *seen;
    } t_probe = {b, &t_hilited_while_waiting};
    ASSERT_TRUE(driver.addRunloopAction(
        [](void *context) {
            Probe *t_probe = static_cast<Probe *>(context);
            *t_probe->seen = *t_probe->seen || (t_probe->button->getState() & kTQButtonStateHilited) != 0;
        },
        &t_probe, t_action));

    EXPECT_TRUE(Key(kTQKeySpace, " "));
    EXPECT_TRUE(Heard("b:mouseUp")) << log;
    EXPECT_TRUE(t_hilited_while_waiting);
    EXPECT_NEAR(fake.slept, 0.2, 1e-9);
    EXPECT_FALSE(Hilited(b));
    driver.removeRunloopAction(t_action);
}

TEST_F(ButtonKeysTest, KeysThatActivateAndKeysThatDoNot)
{
    struct Case
    {
        int32_t style;
        uint32_t key;
        const char *text;
        uint32_t modifiers;
        bool focused;  // armed by the focus
        bool taken;
        bool hilited_after;
    } const kCases[] = {
        {kTQButtonStyleCheckbox, kTQKeySpace, " ", 0, true, true, true},
        {kTQButtonStyleCheckbox, kTQKeyReturn, "", 0, true, true, true},
        {kTQButtonStyleRadio, kTQKeySpace, " ", 0, true, true, true},
        // Alt held: the key is not the button's.
        {kTQButtonStyleCheckbox, kTQKeySpace, " ", kTQModifierOption, true, false, false},
        // The wheel reaches the button as a key it does not take.
        {kTQButtonStyleCheckbox, 0xFF1C, "", 0, true, false, false},
    };
    TQButton *b = NewButton("b", kTQButtonStyleCheckbox);
    Open();
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(testing::Message() << "style " << t_case.style << " key " << t_case.key);
        b->setStyle(t_case.style);
        (void)b->setCardHilite(0, 0);
        card->focusFirstControl(b);
        g_modifier_state = t_case.modifiers;
        EXPECT_EQ(Key(t_case.key, t_case.text), t_case.taken);
        g_modifier_state = 0;
        EXPECT_EQ(Heard("b:mouseUp"), t_case.taken) << log;
        EXPECT_EQ(Hilited(b), t_case.hilited_after);
    }
    // Return on a button neither armed nor the default is not the button's.
    b->setStyle(kTQButtonStyleStandard);
    b->setState(false, kTQButtonStateArmed);
    EXPECT_FALSE(b->keyDown(TQSTR(""), kTQKeyReturn));
}

// A push button shows its pressed look for a moment; deletions waiting run
// before that wait.
TEST_F(ButtonKeysTest, ActivatingAPushButtonRunsPendingDeletionsFirst)
{
    TQButton *b = NewButton("b", kTQButtonStyleStandard);
    Open();
    g_pending_actions |= kTQPendingActionDeletedObjects;
    log.clear();
    EXPECT_TRUE(b->activate(0));
    EXPECT_EQ(g_pending_actions & kTQPendingActionDeletedObjects, 0u);
    EXPECT_TRUE(Heard("b:mouseUp")) << log;
    EXPECT_FALSE(Hilited(b));
}

TEST_F(ButtonKeysTest, AcceleratorsActivateTheButton)
{
    TQButton *b = NewButton("b", kTQButtonStyleCheckbox);
    Open();
    log.clear();
    EXPECT_TRUE(b->activate('k'));
    EXPECT_TRUE(Hilited(b));
    EXPECT_TRUE(Heard("b:mouseUp")) << log;
    // A disabled button takes the key and does nothing.
    b->setFlag(true, kTQObjectFlagDisabled);
    log.clear();
    EXPECT_TRUE(b->activate('k'));
    EXPECT_TRUE(Hilited(b));
    EXPECT_FALSE(Heard("b:mouseUp")) << log;
}

}  // namespace

namespace
{

TEST_F(ButtonKeysTest, ReturnInTheStackActivatesTheDefaultButton)
{
    TQButton *a = NewButton("a", kTQButtonStyleCheckbox, 10);
    TQButton *b = NewButton("b", kTQButtonStyleCheckbox, 200);
    Open();
    // The designated default answers while the card has no current one.
    card->setDesignatedDefaultButton(a);
    log.clear();
    EXPECT_TRUE(stack->keyDown(TQSTR(""), kTQKeyReturn));
    EXPECT_TRUE(Heard("a:mouseUp")) << log;
    EXPECT_TRUE(Hilited(a));
    card->setCurrentDefaultButton(b);
    log.clear();
    EXPECT_TRUE(stack->keyDown(TQSTR(""), kTQKeyEnter));
    EXPECT_TRUE(Heard("b:mouseUp")) << log;
    EXPECT_FALSE(Heard("a:mouseUp")) << log;
    // With Control held the key is not the default button's.
    g_modifier_state = kTQModifierControl;
    log.clear();
    (void)stack->keyDown(TQSTR(""), kTQKeyReturn);
    EXPECT_FALSE(Heard("b:mouseUp")) << log;
    card->setCurrentDefaultButton(nullptr);
    card->setDesignatedDefaultButton(nullptr);
}

}  // namespace

namespace
{

// A button shown, hidden or moved under the pointer that rests there hears
// the pointer come and go without it moving.
TEST_F(ButtonBehaviourTest, ShownHiddenAndMovedUnderTheRestingPointer)
{
    TQButton *b = NewButton("b", kTQButtonStyleStandard);
    b->setFlag(false, kTQObjectFlagVisible);
    Open();
    MoveTo(120, 110);
    g_mouse_stack = stack;
    g_mouse_x = 120;
    g_mouse_y = 110;
    TQExecContext t_context;
    log.clear();
    b->setVisibleProperty(t_context, 0, true);
    EXPECT_TRUE(Heard("b:mouseEnter")) << log;
    log.clear();
    b->setVisibleProperty(t_context, 0, false);
    EXPECT_TRUE(Heard("b:mouseLeave")) << log;

    b->setVisibleProperty(t_context, 0, true);
    b->setRectProperty(t_context, TQRectangleMake(200, 200, 80, 24));
    MoveTo(120, 110);
    log.clear();
    // Moving while the pointer stays off it says nothing; coming under it
    // enters.
    b->setRectProperty(t_context, TQRectangleMake(210, 200, 80, 24));
    EXPECT_EQ(log, "");
    b->setRectProperty(t_context, TQRectangleMake(100, 100, 80, 24));
    EXPECT_TRUE(Heard("b:mouseEnter")) << log;
    g_mouse_stack = nullptr;
}

}  // namespace
