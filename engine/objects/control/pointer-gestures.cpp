// Gestures the pointer makes beyond a plain press: the second press and
// release of a double click and the start of a drag, from the window down to
// the card and the control under the pointer.

#include "engine/objects/card/card.h"
#include "engine/objects/control/control.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/object/object-ref.h"
#include "engine/objects/object/object.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/predefined-names.h"

namespace
{

constexpr uint32_t kToolButton = 4;
constexpr uint32_t kToolField = 8;
constexpr uint32_t kToolGraphic = 9;
constexpr uint32_t kToolImage = 11;
constexpr uint32_t kToolPointer = 16;
constexpr uint32_t kToolScrollbar = 21;
constexpr uint32_t kToolPlayer = 22;
// Bit 2 of the modifier word: Alt.
constexpr uint32_t kModifierAlt = 0x04;


// The tools under which a control answers clicks as itself (creation tools
// and the pointer edit it; browse runs it).
bool IsControlTool(uint32_t tool)
{
    switch (tool)
    {
    case kToolButton:
    case kToolField:
    case kToolGraphic:
    case kToolImage:
    case kToolPointer:
    case kToolScrollbar:
    case kToolPlayer:
        return true;
    default:
        return false;
    }
}

void SendButton(TQObject *target, TQNameRef message, uint16_t button)
{
    (void)TQObjectSendMessageWithInteger(target, message, int32_t(button));
}

TQControl *FocusedControl(TQObjectRef *entry)
{
    TQObject *t_object = entry != nullptr ? entry->getObject() : nullptr;
    return t_object != nullptr && t_object->isControl() ? static_cast<TQControl *>(t_object) : nullptr;
}

}  // namespace

bool TQObject::mouseDoubleDown(uint16_t button)
{
    (void)button;
    return false;
}

bool TQObject::mouseDoubleUp(uint16_t button)
{
    (void)button;
    return false;
}

bool TQStack::mouseDoubleDown(uint16_t button)
{
    if (!isActive())
        return false;
    return m_current_card != nullptr && m_current_card->mouseDoubleDown(button);
}

bool TQStack::mouseDoubleUp(uint16_t button)
{
    if (!isActive())
        return false;
    return m_current_card != nullptr && m_current_card->mouseDoubleUp(button);
}

bool TQCard::mouseDoubleDown(uint16_t button)
{
    uint32_t t_tool = getStackTool();
    if (TQControl *t_control = FocusedControl(m_mouse_focus))
    {
        m_mouse_pressed = 1;
        if (!t_control->mouseDoubleDown(button) && t_tool == kTQToolBrowse)
            SendButton(this, kTQMouseDoubleDownName, 1);
        // Released while the handlers ran: the release is delivered now (the
        // button word has bit n - 1 for button n).
        if (button >= 1 && button <= 16 && (g_button_mask & (1u << (button - 1))) == 0 && !mouseDoubleUp(button))
            (void)t_control->mouseDoubleUp(button);
        return true;
    }
    if (button == 1)
    {
        if (t_tool == kTQToolBrowse || t_tool == kToolPointer)
            SendButton(this, kTQMouseDoubleDownName, 1);
    }
    else if (button == 2 || button == 3)
        SendButton(this, kTQMouseDoubleDownName, button);
    return true;
}

bool TQCard::mouseDoubleUp(uint16_t button)
{
    if (TQControl *t_control = FocusedControl(m_mouse_focus))
    {
        m_mouse_pressed = 0;
        (void)t_control->mouseDoubleUp(button);
        return true;
    }
    if (button == 2 || button == 3)
    {
        SendButton(this, kTQMouseDoubleUpName, button);
        return true;
    }
    if (button != 1)
        return true;
    uint32_t t_tool = getStackTool();
    if (t_tool == kTQToolBrowse)
        SendButton(this, kTQMouseDoubleUpName, 1);
    else if (t_tool == kToolPointer)
    {
        if (TQStack *t_stack = getStackObject())
            t_stack->setKeyboardFocus(this);
        if ((g_modifier_state & kModifierAlt) != 0)
            sendEditScript(nullptr);
        else
            SendButton(this, kTQMouseDoubleUpName, 1);
    }
    return true;
}

namespace
{

// Button 1 only under the browse tool and the tools that work on controls;
// buttons 2 and 3 always; others are taken silently.
bool ControlDoubleClick(TQControl *control, TQNameRef message, uint16_t button)
{
    if (button == 1)
    {
        uint32_t t_tool = control->getStackTool();
        if (t_tool != kTQToolBrowse && !IsControlTool(t_tool))
            return false;
    }
    if (button >= 1 && button <= 3)
        SendButton(control, message, button);
    return true;
}

}  // namespace

bool TQControl::mouseDoubleDown(uint16_t button)
{
    return ControlDoubleClick(this, kTQMouseDoubleDownName, button);
}

bool TQControl::mouseDoubleUp(uint16_t button)
{
    // The second press of a double click may have started an edit drag.
    if (button == 1 && IsControlTool(getStackTool()))
        endEditDrag(false, false);
    return ControlDoubleClick(this, kTQMouseDoubleUpName, button);
}

void TQStack::dragStart()
{
    if (getOpenCount() == 0)
    {
        TQObject::dragStart();
        return;
    }
    if (m_current_card != nullptr)
        m_current_card->dragStart();
}

void TQCard::dragStart()
{
    if (m_mouse_pressed == 0 || getStackTool() != kTQToolBrowse)
        return;
    if (TQControl *t_control = FocusedControl(m_mouse_focus))
        t_control->dragStart();
    else
        TQObject::dragStart();
}
