// Whether the pointer rests on an object that was just hidden, shown, moved
// or resized: the card then hears a move at the pointer so that enter and
// leave messages follow without the pointer moving.

#include "engine/objects/card/card.h"
#include "engine/objects/control/control.h"
#include "engine/objects/group/group.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/event-queue.h"

namespace
{

TQStack *StackUnderPointer()
{
    TQStack *t_stack = g_mouse_stack;
    if (t_stack == nullptr || TQEventGetStackSeam().stack_is_alive == nullptr ||
        !TQEventGetStackSeam().stack_is_alive(t_stack))
        return nullptr;
    return t_stack;
}

// The object is the control the card's pointer is on, or a group holding it.
bool HoldsMouseFocus(TQObject *object, TQCard *card)
{
    for (TQObject *t_control = card->getMouseFocusedControl(); t_control != nullptr && t_control != card;
         t_control = t_control->getOwner())
        if (t_control == object)
            return true;
    return false;
}

}  // namespace

bool TQObjectPointerOn(TQObject *object, const TQRectangle &rect)
{
    TQStack *t_stack = StackUnderPointer();
    if (t_stack == nullptr || object->getStackObject() != t_stack)
        return false;
    TQPoint t_point = t_stack->windowPointToCardPoint(TQPoint{g_mouse_x, g_mouse_y});
    return t_point.x >= rect.x && t_point.y >= rect.y && t_point.x < rect.x + int32_t(rect.width) &&
           t_point.y < rect.y + int32_t(rect.height);
}

bool TQObject::isUnderMouse(bool focus_lost, bool refit_group)
{
    TQStack *t_stack = StackUnderPointer();
    TQObject *t_current = t_stack != nullptr ? t_stack->getCurrentCard() : nullptr;
    TQCard *t_card =
        t_current != nullptr && t_current->getType() == kTQObjectTypeCard ? static_cast<TQCard *>(t_current) : nullptr;
    TQPoint t_point{};
    bool t_under = false;
    if (m_open_count != 0 && t_card != nullptr && getStackObject() == t_stack)
    {
        t_point = t_stack->windowPointToCardPoint(TQPoint{g_mouse_x, g_mouse_y});
        if ((getFlags() & kTQObjectFlagVisible) != 0)
            t_under = TQObjectPointerOn(this, m_rect);
        else
            t_under = HoldsMouseFocus(this, t_card);
    }
    if (focus_lost)
    {
        if ((m_state & kTQObjectStateFocused) != 0)
            if (TQStack *t_own = getStackObject(); t_own != nullptr && t_own->getCurrentCard() != nullptr)
                t_own->getCurrentCard()->focusOut();
        if (isControl())
            setState(false, kTQControlStateGrabbed);
    }
    if (refit_group && isControl())
        TQGroupChildRectChanged(static_cast<TQControl *>(this));
    return t_under && t_card->mouseMove(t_point.x, t_point.y);
}
