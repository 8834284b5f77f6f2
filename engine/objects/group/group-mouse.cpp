// A group's share of the pointer: the child under the mouse keeps the
// moves, presses and releases, a pressed child keeps the mouse until the
// release, the group's own scrollbars track their presses, and a group with
// radioBehavior keeps one radio button hilited.
#include "engine/objects/button/button.h"
#include "engine/objects/card/card.h"
#include "engine/objects/group/group.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/object/interface-values.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/predefined-names.h"

#include <initializer_list>

namespace
{

constexpr uint32_t kToolHelp = 10;
constexpr uint32_t kToolPointer = 16;
// While this bit is set, moves, presses and releases go directly to TQObject, past the children
// and past TQControl.
constexpr uint32_t kStateOwnGrab = 0x80000000u;
constexpr uint32_t kStateTrackingHScrollbar = 0x4000;
constexpr uint32_t kStateTrackingVScrollbar = 0x8000;
constexpr uint32_t kStateTrackingScrollbar = kStateTrackingHScrollbar | kStateTrackingVScrollbar;
// The press and both scrollbar bits end together when the group loses the mouse, so no drag is
// left half open.
constexpr uint32_t kStateFocusLost = kTQControlStatePressed | kStateTrackingScrollbar;

TQCard *CurrentCardOf(TQControl *control)
{
    return static_cast<TQCard *>(control->getStackCurrentCard());
}

// applyRadioBehavior relies on this test before its static_cast to a button.
bool IsRadioButton(TQControl *control)
{
    return TQControlAsButton(control) != nullptr && (control->getFlags() & kTQButtonKindMask) == kTQButtonKindRadio;
}

// The engine-wide "selectGroupedControls", owned by the execution layer.
const bool *s_select_grouped_controls = nullptr;

// Without a card the hilite is read and written under id 0.
uint32_t CardIdOf(TQCard *card)
{
    return card != nullptr ? card->getId() : 0;
}

}  // namespace

// Accepts null, so callers can pass the mouse child without checking it.
TQButton *TQControlAsButton(TQControl *control)
{
    if (control == nullptr || control->getType() != kTQObjectTypeButton)
        return nullptr;
    return dynamic_cast<TQButton *>(control);
}

// Keeps the address and not the value: later changes to the setting take effect at once, and the
// bool has to outlive its use here. Passing null brings back the default, which is true.
void TQGroupSetSettings(const bool *select_grouped_controls)
{
    s_select_grouped_controls = select_grouped_controls;
}

bool TQGroupEngineSelectsGroupedControls()
{
    return s_select_grouped_controls == nullptr || *s_select_grouped_controls;
}

// ---- the mouse-focused child ----

void TQGroup::dropMouseFocus(bool leave)
{
    // The child is forgotten before it is told, so a handler run by mouseLeave already sees a
    // group without a mouse child. The pressed flag is left to the caller.
    TQControl *t_child = getMouseFocusedChild();
    TQObjectHandleAssign(m_mouse_focused_child, nullptr);
    if (leave && t_child != nullptr)
        t_child->mouseLeave();
}

// The silent counterpart of dropMouseFocus: no child gets a mouseLeave, but the press and any
// scrollbar tracking end too. Groups nested further down are not touched.
void TQGroup::clearMouseFocus()
{
    TQObjectHandleAssign(m_mouse_focused_child, nullptr);
    m_mouse_pressed_in_child = false;
    setState(false, kStateFocusLost);
}

// Makes child the mouse child and tells the old one that the pointer left. Repeating it for the
// same child does nothing, so enter and leave are sent only on a change.
bool TQGroup::takeMouseChild(TQControl *child, int16_t x, int16_t y)
{
    TQControl *t_current = getMouseFocusedChild();
    if (t_current == child)
        return true;
    TQObjectHandleAssign(m_mouse_focused_child, child);
    if (t_current != nullptr)
        t_current->mouseLeave();
    // A nested group gets no mouseEnter here, as it chooses a mouse child of its own while
    // handling the move.
    if (child->getType() == kTQObjectTypeGroup)
        return true;
    bool t_external_drag = g_dispatch != nullptr && g_dispatch->isDragTarget();
    // A widget tracks the pointer itself.
    if (!t_external_drag && child->getType() == kTQObjectTypeWidget)
        return true;
    // The handler for mouseEnter may delete the child. The retained handle outlives it and shows
    // whether the child can still be called; without a handle, the move is not repeated.
    TQObjectHandle *t_handle = child->getHandle() != nullptr ? child->getHandle()->retain() : nullptr;
    child->mouseEnter();
    if (t_handle != nullptr)
    {
        // The child's first move came before it was entered, so it gets the same position once
        // more now that it is the mouse child.
        if (t_handle->isValid())
            (void)child->mouseMove(x, y);
        t_handle->release();
    }
    return true;
}

// Goes from the topmost child down and stops at the first taker. The shallow search offers each
// child the move; the deep one looks only for selected children with a handle under the point, in
// nested groups as well.
bool TQGroup::findMouseChild(int16_t x, int16_t y, bool deep)
{
    if (m_children == nullptr)
        return false;
    TQControl *t_child = static_cast<TQControl *>(m_children->prev());
    for (;;)
    {
        // A handler run by the move may reorder the ring; the step back is
        // taken before it runs.
        TQControl *t_below = t_child == m_children ? nullptr : static_cast<TQControl *>(t_child->prev());
        bool t_taken = false;
        if (deep)
        {
            if (t_child->getType() == kTQObjectTypeGroup &&
                static_cast<TQGroup *>(t_child)->findMouseChild(x, y, true))
            {
                // Each level records its child on the way back, which leaves a chain of mouse
                // children from this group down to the one that was found.
                TQObjectHandleAssign(m_mouse_focused_child, t_child);
                return true;
            }
            // A selected child's handle under the point takes it before
            // whatever lies over it.
            if ((t_child->getState() & kTQObjectStateSelected) != 0 && t_child->handleAtPoint(x, y) != 0)
            {
                (void)t_child->mouseMove(x, y);
                t_taken = true;
            }
        }
        else
            t_taken = t_child->mouseMove(x, y);
        if (t_taken)
            return takeMouseChild(t_child, x, y);
        // The child that had the mouse no longer wants it. A nested group still holding a mouse
        // child is cleared silently; otherwise the child gets its mouseLeave. The search then goes
        // on below it.
        if (!deep && t_child == getMouseFocusedChild())
        {
            if (t_child->getType() == kTQObjectTypeGroup &&
                static_cast<TQGroup *>(t_child)->getMouseFocusedChild() != nullptr)
            {
                static_cast<TQGroup *>(t_child)->clearMouseFocus();
                dropMouseFocus(false);
            }
            else
                dropMouseFocus(true);
        }
        if (t_below == nullptr)
            break;
        t_child = t_below;
    }
    return false;
}

// ---- the group's own scrollbars ----

TQControl *TQGroup::trackedScrollbar() const
{
    // The two bits are set by scrollbarMouseDown, one per press, and stay until the release or the
    // loss of the mouse.
    if ((getState() & kStateTrackingHScrollbar) != 0)
        return m_h_scrollbar;
    if ((getState() & kStateTrackingVScrollbar) != 0)
        return m_v_scrollbar;
    return nullptr;
}

// Where the two scrollbars overlap, the vertical one wins.
TQControl *TQGroup::scrollbarAtPoint(int16_t x, int16_t y) const
{
    for (TQControl *t_scrollbar : {m_v_scrollbar, m_h_scrollbar})
        if (t_scrollbar != nullptr && t_scrollbar->isShown() &&
            TQRectangleContainsPoint(t_scrollbar->getRect(), x, y))
            return t_scrollbar;
    return nullptr;
}

bool TQGroup::scrollbarMouseMove(int16_t x, int16_t y)
{
    // A scrollbar being dragged keeps the moves wherever the pointer goes; the position matters
    // only when none is tracked.
    TQControl *t_scrollbar = trackedScrollbar();
    if (t_scrollbar == nullptr)
        t_scrollbar = scrollbarAtPoint(x, y);
    if (t_scrollbar == nullptr)
        return false;
    // A dragged thumb moves the offsets through readScrollbars.
    (void)t_scrollbar->mouseMove(x, y);
    (void)TQObjectSendMessageWithTwoIntegers(this, kTQMouseMoveName, x, y);
    return true;
}

bool TQGroup::scrollbarMouseDown(uint16_t button)
{
    // A press carries no position, so the one stored by the last move decides which scrollbar is
    // hit. It is passed on to the scrollbar for the same reason.
    TQControl *t_scrollbar = scrollbarAtPoint(getLastMouseX(), getLastMouseY());
    if (t_scrollbar == nullptr)
        return false;
    setState(true, t_scrollbar == m_h_scrollbar ? kStateTrackingHScrollbar : kStateTrackingVScrollbar);
    t_scrollbar->setLastMouse(getLastMouseX(), getLastMouseY());
    (void)t_scrollbar->mouseDown(button);
    return true;
}

bool TQGroup::scrollbarMouseUp(uint16_t button, bool release)
{
    TQControl *t_scrollbar = trackedScrollbar();
    if (t_scrollbar == nullptr)
        return false;
    // Tracking ends before the scrollbar is called, so a handler run by the release finds the
    // group no longer dragging.
    setState(false, kStateTrackingScrollbar);
    (void)t_scrollbar->mouseUp(button, release);
    return true;
}

// ---- events ----

bool TQGroup::mouseMove(int16_t x, int16_t y)
{
    if (!isShown())
        return false;
    uint32_t t_tool = getStackTool(g_tool);
    // A disabled group ignores the pointer only while browsing; with other tools it can still be
    // worked on.
    if ((getFlags() & kTQObjectFlagDisabled) != 0 && t_tool == kTQToolBrowse)
        return false;
    if ((getState() & kStateOwnGrab) != 0)
        return TQObject::mouseMove(x, y);
    if ((getState() & (kTQControlStateMoving | kTQControlStateResizing | kTQControlStateGrabbed)) != 0)
        return TQControl::mouseMove(x, y);
    // The presses, releases and radio logic below all read this position, so it has to be stored
    // before any child or scrollbar is asked.
    setLastMouse(x, y);
    if (t_tool != kTQToolBrowse && t_tool != kToolHelp && t_tool != kToolPointer)
        return TQControl::mouseMove(x, y);

    if (m_mouse_pressed_in_child)
    {
        TQControl *t_child = getMouseFocusedChild();
        // A pressed child keeps the mouse, also outside the group's others.
        if (t_child != nullptr && t_child->mouseMove(x, y))
            return true;
    }
    // The pressed child is gone or refused the move. The press is given up and the pointer is
    // looked up afresh.
    m_mouse_pressed_in_child = false;
    // The scrollbars come before the children, so a child reaching under one does not get the
    // move.
    if (scrollbarMouseMove(x, y))
    {
        dropMouseFocus(true);
        return true;
    }
    if (!TQControl::mouseMove(x, y))
    {
        dropMouseFocus(true);
        return false;
    }
    if (findMouseChild(x, y, false))
        return true;
    // With no child under the pointer the move is refused, unless the group itself is selected.
    return (getState() & kTQObjectStateSelected) != 0;
}

void TQGroup::mouseLeave()
{
    m_mouse_pressed_in_child = false;
    TQControl *t_child = getMouseFocusedChild();
    // Forgotten before anything is sent, as in dropMouseFocus. Either the child hears of the leave
    // or the group gets the message, not both.
    TQObjectHandleAssign(m_mouse_focused_child, nullptr);
    if (t_child != nullptr)
    {
        setState(false, kTQControlStateGrabbed);
        t_child->mouseLeave();
    }
    else
        (void)TQObjectSendMessage(this, kTQMouseLeaveName, nullptr, true, false, false);
    setState(false, kStateFocusLost);
}

void TQGroup::dragStart()
{
    // A drag needs a press that a child accepted. Scrollbar drags and editing tools are left out,
    // since they move things by other means.
    if (!m_mouse_pressed_in_child || (getState() & kStateTrackingScrollbar) != 0 || getStackTool(g_tool) != kTQToolBrowse)
        return;
    TQControl *t_child = getMouseFocusedChild();
    if (t_child != nullptr)
        t_child->dragStart();
    else
        TQObject::dragStart();
}

// With the pointer tool the group acts as one piece unless there is a child under the mouse and
// both settings, the engine-wide one and the group's own, allow selecting inside. A single false
// among the three is enough.
bool TQGroup::handledAsOneObject(uint32_t tool)
{
    bool t_engine_wide = TQGroupEngineSelectsGroupedControls();
    return tool == kToolPointer &&
           (getMouseFocusedChild() == nullptr || !t_engine_wide || !getSelectGroupedControls());
}

bool TQGroup::mouseDown(uint16_t button)
{
    if ((getState() & kStateOwnGrab) != 0)
        return TQObject::mouseDown(button);
    uint32_t t_tool = getStackTool(g_tool);
    // Scrollbars react to presses only while browsing; with another tool the press goes on to the
    // group or its child.
    if (t_tool == kTQToolBrowse && scrollbarMouseDown(button))
        return true;
    if (handledAsOneObject(t_tool))
    {
        if (button != 1)
        {
            (void)TQObjectSendMessageWithInteger(this, kTQMouseDownName, button);
            return true;
        }
        // mouseUp looks for this bit before it ends the edit drag, so a release without a matching
        // press ends nothing.
        setState(true, kTQControlStatePressed);
        (void)startEditDrag(true);
        return true;
    }
    return pressChild(button, false);
}

// Both flags are set before the child is called, because its handlers may ask about the press, as
// getHilitedButton does. They are taken back if the child refuses.
bool TQGroup::pressChild(uint16_t button, bool double_click)
{
    TQControl *t_child = getMouseFocusedChild();
    if (t_child == nullptr)
        return false;
    m_mouse_pressed_in_child = true;
    setState(true, kTQControlStatePressed);
    if (double_click ? t_child->mouseDoubleDown(button) : t_child->mouseDown(button))
        return true;
    m_mouse_pressed_in_child = false;
    setState(false, kTQControlStatePressed);
    return false;
}

bool TQGroup::mouseUp(uint16_t button, bool release)
{
    if ((getState() & kStateOwnGrab) != 0)
        return TQObject::mouseUp(button, release);
    // A grab is finished by the mouse child: it first gets the last position as a move, then the
    // release, so it lets go at the right place.
    if ((getState() & kTQControlStateGrabbed) != 0)
    {
        m_mouse_pressed_in_child = false;
        setState(false, kTQControlStateGrabbed | kTQControlStatePressed);
        TQControl *t_child = getMouseFocusedChild();
        if (t_child == nullptr)
            return false;
        (void)t_child->mouseMove(getLastMouseX(), getLastMouseY());
        return t_child->mouseUp(button, release);
    }
    if (scrollbarMouseUp(button, release))
        return true;
    uint32_t t_tool = getStackTool(g_tool);
    if (handledAsOneObject(t_tool))
    {
        if (button != 1)
        {
            (void)TQObjectSendMessageWithInteger(this, release ? kTQMouseReleaseName : kTQMouseUpName, button);
            return true;
        }
        if ((getState() & kTQControlStatePressed) == 0)
            return false;
        setState(false, kTQControlStatePressed);
        endEditDrag(true, release);
        return true;
    }

    setState(false, kTQControlStatePressed);
    TQControl *t_child = getMouseFocusedChild();
    // Set for the duration of the release, so that a forward focus request from its handlers
    // returns to this child. It is cleared again on the only path out below.
    m_key_target_child = t_child;
    TQCard *t_card = CurrentCardOf(this);
    // Runs before the child's release while its pressed bit can still be seen: a button about to
    // be hilited turns the others off before its handlers run.
    if (t_tool != kToolPointer && button == 1)
        applyRadioBehavior(t_card, t_child);
    m_mouse_pressed_in_child = false;
    // The release may delete the child; the handle says whether it is there.
    TQObjectHandle *t_handle = t_child != nullptr && t_child->getHandle() != nullptr ? t_child->getHandle()->retain()
                                                                                     : nullptr;
    bool t_taken = t_child != nullptr && t_child->mouseUp(button, release);
    bool t_alive = t_handle != nullptr && t_handle->isValid();
    if (t_handle != nullptr)
        t_handle->release();
    m_key_target_child = nullptr;
    if (!t_taken)
        return false;
    if (t_tool == kToolPointer)
        return true;
    // A second pass catches a hilite that came about during the release. It needs the handle,
    // because t_child may be gone by now.
    if (t_alive && button == 1)
        applyRadioBehavior(t_card, t_child);
    return true;
}

bool TQGroup::mouseDoubleDown(uint16_t button)
{
    uint32_t t_tool = getStackTool(g_tool);
    if (t_tool == kTQToolBrowse && scrollbarMouseDown(button))
        return true;
    if (handledAsOneObject(t_tool))
    {
        (void)TQObjectSendMessageWithInteger(this, kTQMouseDoubleDownName, button);
        return true;
    }
    // Takes the same path as a single press, so the pressed flags are set and taken back in the
    // same way.
    return pressChild(button, true);
}

bool TQGroup::mouseDoubleUp(uint16_t button)
{
    if (scrollbarMouseUp(button, false))
        return true;
    if (handledAsOneObject(getStackTool(g_tool)))
    {
        (void)TQObjectSendMessageWithInteger(this, kTQMouseDoubleUpName, button);
        return true;
    }
    setState(false, kTQControlStatePressed);
    m_mouse_pressed_in_child = false;
    TQControl *t_child = getMouseFocusedChild();
    // Having no child counts as handled here, whereas mouseUp returns false in that case.
    return t_child == nullptr || t_child->mouseDoubleUp(button);
}

// ---- radio behaviour ----

void TQGroup::applyRadioBehavior(TQCard *card, TQControl *button)
{
    if ((getFlags() & kTQGroupFlagRadioBehavior) == 0 || !IsRadioButton(button))
        return;
    TQButton *t_button = static_cast<TQButton *>(button);
    uint32_t t_card_id = CardIdOf(card);
    bool t_hilited = t_button->getCardHilite(t_card_id) == 1;
    // A button that is not hilited yet counts only while it is pressed with the pointer over it.
    // If the pointer was dragged off before the release, the other buttons keep their state.
    if (!t_hilited && ((button->getState() & kTQControlStatePressed) == 0 ||
                       !TQRectangleContainsPoint(button->getRect(), getLastMouseX(), getLastMouseY())))
        return;
    // Only direct children are visited; radio buttons in a nested group are left to that group. A
    // button is redrawn only when setCardHilite returns true.
    TQ_FOR_EACH_CHILD(m_children, t_child)
    {
        if (t_child == button || !IsRadioButton(t_child))
            continue;
        TQButton *t_other = static_cast<TQButton *>(t_child);
        if (t_other->setCardHilite(t_card_id, 0))
            t_other->redrawIfOpenControl();
    }
}

// Gives the first hilited button in ring order, of whatever kind. A child with a press in progress
// is passed over, so the answer is the button that was hilited besides it, or nullptr if there is
// none.
TQControl *TQGroup::getHilitedButton(TQCard *card)
{
    TQControl *t_pressed = m_mouse_pressed_in_child ? getMouseFocusedChild() : nullptr;
    uint32_t t_card_id = CardIdOf(card);
    TQ_FOR_EACH_CHILD(m_children, t_child)
    {
        TQButton *t_button = TQControlAsButton(t_child);
        if (t_button != nullptr && t_child != t_pressed && t_button->getCardHilite(t_card_id) == 1)
            return t_child;
    }
    return nullptr;
}
