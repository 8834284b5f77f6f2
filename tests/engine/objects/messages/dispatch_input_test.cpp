// The root object's choice of who gets the wheel, the backdrop's clicks,
// the application's activation, a lost selection and the input method's
// text, whichever desktop reports them.

#include "tests/engine/objects/card-fixture.h"

#include "engine/objects/field/field.h"
#include "engine/runtime/globals.h"

#include <string>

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
