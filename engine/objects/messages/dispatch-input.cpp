// The root object's entry points for input that is not one window's press,
// move or key: the pointer's place and the drag a press starts, the abort
// key, the wheel, the backdrop, the application's activation, a lost
// selection and the input method. Every desktop translates its events into
// these, so the choice of who gets them is made here once.

#include "engine/objects/messages/dispatch.h"

#include "engine/objects/card/card.h"
#include "engine/objects/control/control.h"
#include "engine/objects/field/field-composition.h"
#include "engine/objects/field/field.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/stack/stack-list.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/stack/window-mode.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/script-state.h"
#include "foundation/string.h"

#include <cstdlib>

namespace
{

// Input method keys of characters outside the native set.
constexpr uint32_t kNonNativeKeyFlag = 0x1000000;

// How far a held button must move the pointer from the click, in x or y,
// to start a drag.
constexpr int kDragDistance = 4;

TQStack *DefaultStack()
{
    return g_default_stack != nullptr ? static_cast<TQStack *>(g_default_stack->get()) : nullptr;
}

TQObject *DefaultCard()
{
    TQStack *t_stack = DefaultStack();
    return t_stack != nullptr ? t_stack->getCurrentCard() : nullptr;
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

// The window of the stack the pointer last entered, while that stack
// lives; 0 otherwise.
TQWindowId MouseStackWindow()
{
    const TQEventStackSeam &t_events = TQEventGetStackSeam();
    if (g_mouse_stack == nullptr || t_events.stack_is_alive == nullptr || !t_events.stack_is_alive(g_mouse_stack) ||
        !g_mouse_stack->hasWindow())
        return 0;
    return g_mouse_stack->getWindow();
}

}  // namespace

bool TQPointerMoveStartsDrag(bool drag_started, uint16_t buttons, TQPoint position, TQPoint click)
{
    return !drag_started && buttons != 0 &&
           (std::abs(position.x - click.x) > kDragDistance || std::abs(position.y - click.y) > kDragDistance);
}

bool TQDispatchAbortKeyPressed()
{
    TQStack *t_stack = DefaultStack();
    if (g_allowinterrupts && (t_stack == nullptr || (t_stack->getFlags() & kTQStackFlagCantAbort) == 0))
        return true;
    g_interrupt_requested = true;
    return false;
}

// ---- the pointer's place ----

bool TQDispatch::windowPointerEntered(TQWindowId window)
{
    TQStack *t_stack = findStackOfWindow(window);
    TQEventSetMouseStack(t_stack);
    return t_stack != nullptr;
}

void TQDispatch::windowPointerLeft()
{
    TQEventSetMouseStack(nullptr);
}

TQPoint TQDispatch::windowPointerMoved(TQWindowId window, TQPoint position, TQPoint screen_position)
{
    TQPoint t_position = position;
    TQWindowId t_entered = findStackOfWindow(window) == nullptr ? MouseStackWindow() : 0;
    TQPoint t_origin;
    if (t_entered != 0 && g_ui_driver != nullptr && g_ui_driver->getWindowOrigin(t_entered, t_origin))
        t_position = {int16_t(screen_position.x - t_origin.x), int16_t(screen_position.y - t_origin.y)};
    g_mouse_x = t_position.x;
    g_mouse_y = t_position.y;
    if (TQPointerMoveStartsDrag(m_press_dragged, uint16_t(g_button_mask), t_position, TQPoint{g_click_x, g_click_y}))
    {
        m_press_dragged = true;
        windowDragStart(window);
    }
    return t_position;
}

TQPoint TQDispatch::windowPointerPressed(TQWindowId window, TQPoint position)
{
    m_press_dragged = false;
    TQStack *t_stack = findStackOfWindow(window);
    TQEventSetMouseStack(t_stack);
    g_mouse_x = position.x;
    g_mouse_y = position.y;
    TQPoint t_previous = {g_click_x, g_click_y};
    g_click_x = position.x;
    g_click_y = position.y;
    TQEventSetClickStack(t_stack);
    return t_previous;
}

void TQDispatch::windowPointerReleased()
{
    m_press_dragged = false;
}

void TQDispatch::mouseClickTaken(TQPoint position)
{
    g_click_x = position.x;
    g_click_y = position.y;
}

// ---- the wheel, the backdrop, the application, the selection ----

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

void TQDispatch::backdropChanged()
{
    if (g_open_stacks.isEmpty() || g_ui_driver == nullptr)
        return;
    // Only the windows of modes up to palettes belong to the backdrop; the
    // others are left as they are.
    (void)g_open_stacks.forEach([](TQStack *stack) {
        if (stack->hasWindow() && stack->getWindowMode() <= kTQWindowModePalette)
            g_ui_driver->keepOverBackdrop(stack->getWindow());
        return true;
    });
    (void)g_open_stacks.raisePalettes(nullptr);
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
