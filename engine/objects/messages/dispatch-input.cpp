// The root object's entry points for input that is not one window's press,
// move or key: the wheel, the backdrop, the application's activation, a lost
// selection and the input method. Every desktop translates its events into
// these, so the choice of who gets them is made here once.

#include "engine/objects/messages/dispatch.h"

#include "engine/objects/card/card.h"
#include "engine/objects/control/control.h"
#include "engine/objects/field/field-composition.h"
#include "engine/objects/field/field.h"
#include "engine/objects/stack/stack-list.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/predefined-names.h"
#include "foundation/string.h"

namespace
{

// Input method keys of characters outside the native set.
constexpr uint32_t kNonNativeKeyFlag = 0x1000000;

TQObject *DefaultCard()
{
    TQObject *t_stack = g_default_stack != nullptr ? g_default_stack->get() : nullptr;
    return t_stack != nullptr ? static_cast<TQStack *>(t_stack)->getCurrentCard() : nullptr;
}

void SendToDefaultCard(TQNameRef message)
{
    if (TQObject *t_card = DefaultCard())
        (void)TQObjectSendMessage(t_card, message, nullptr, true, false, false);
}

void SendToDefaultCard(TQNameRef message, int32_t number)
{
    if (TQObject *t_card = DefaultCard())
        (void)TQObjectSendMessageWithInteger(t_card, message, number);
}

}  // namespace

void TQDispatch::windowMouseWheel(TQWindowId window, uint32_t key)
{
    // An open popup menu takes the wheel, as it takes the keys.
    if (TQObject *t_popup = getActivePopup())
    {
        (void)t_popup->keyDown(kTQEmptyString, key);
        return;
    }
    TQStack *t_stack = findStackOfWindow(window);
    if (t_stack == nullptr)
        return;
    TQObject *t_target = t_stack->getCurrentCard();
    if (t_target != nullptr && t_target->getType() == kTQObjectTypeCard)
        if (TQControl *t_control = static_cast<TQCard *>(t_target)->getMouseFocusedControl())
            t_target = t_control;
    if (t_target != nullptr)
        (void)t_target->keyDown(kTQEmptyString, key);
}

void TQDispatch::backdropMouseDown(uint16_t button)
{
    SendToDefaultCard(kTQMouseDownInBackdropName, button);
}

void TQDispatch::backdropMouseUp(uint16_t button)
{
    SendToDefaultCard(kTQMouseUpInBackdropName, button);
}

void TQDispatch::applicationActivated(bool active)
{
    SendToDefaultCard(active ? kTQResumeName : kTQSuspendName);
    g_open_stacks.setPalettesHidden(!active);
}

void TQDispatch::selectionLost()
{
    if (TQField *t_field = TQFieldGetActive())
        t_field->unfocusText(false, false);
}

// ---- the input method ----

bool TQDispatch::hasInputMethodClient() const
{
    return TQFieldGetActive() != nullptr;
}

TQWindowId TQDispatch::getInputMethodWindow() const
{
    TQField *t_field = TQFieldGetActive();
    TQStack *t_stack = t_field != nullptr ? t_field->getStackObject() : nullptr;
    return t_stack != nullptr && t_stack->hasWindow() ? t_stack->getWindow() : 0;
}

void TQDispatch::inputMethodCommit(TQStringRef text)
{
    TQField *t_field = TQFieldGetActive();
    if (t_field == nullptr)
        return;
    (void)t_field->stopComposition(true, false);
    if (TQStringGetLength(text) != 1)
    {
        t_field->insertTypedText(text);
        return;
    }
    uint32_t t_key = TQStringGetCharAtIndex(text, 0);
    if (!TQStringCanBeNative(text))
        t_key += kNonNativeKeyFlag;
    if (TQWindowId t_window = getInputMethodWindow())
        (void)windowKeyDown(t_window, text, t_key);
}

void TQDispatch::inputMethodBeginComposition()
{
    TQFieldBeginComposition();
}

void TQDispatch::inputMethodCompose(TQStringRef text, uindex_t caret)
{
    TQField *t_field = TQFieldGetActive();
    if (t_field == nullptr)
        return;
    TQFieldBeginComposition();
    // Typing nothing changes nothing: an emptied composition is taken out.
    if (TQStringIsEmpty(text))
        TQFieldClearComposedText();
    else
        t_field->insertTypedText(text);
    TQFieldSetCompositionCursor(int32_t(caret));
    TQRectangle t_caret;
    if (g_ui_driver != nullptr && t_field->getCompositionCaretRect(t_caret, -1))
        g_ui_driver->setInputMethodPosition(t_caret.x, int16_t(t_caret.y + t_caret.height));
}

void TQDispatch::inputMethodEndComposition()
{
    if (TQField *t_field = TQFieldGetActive())
        (void)t_field->stopComposition(true, false);
}
