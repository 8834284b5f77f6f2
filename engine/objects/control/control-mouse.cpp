// The pointer behaviour every control shares: the one mouse control with its
// enter and leave messages, and whether a move is claimed.

#include "engine/objects/control/control.h"
#include "engine/objects/field/field-drag.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/stack/tooltip.h"
#include "engine/runtime/drag-state.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/predefined-names.h"

namespace
{

// Keeps g_mouse_control, a retained handle on the control the pointer is in, and turns pointer
// movement into messages for it. mouseEnter has the previous holder release itself, sends the
// enter message and then stores the new handle; releaseMouseControl empties it and sends the leave
// message. mouseMove records the position, sends the move message and answers whether the control
// claims the pointer. While Dragging is true, the drag helpers send drag messages instead and keep
// g_drop_target and g_drag_state in step.
constexpr uint32_t kToolPointer = 16;

bool IsCreationTool(uint32_t tool)
{
    return tool == 4 || tool == 8 || tool == 9 || tool == 11 || tool == 21 || tool == 22;
}

bool IsBrowseSetTool(uint32_t tool)
{
    return tool == kTQToolBrowse || tool == 10 || tool == kToolPointer;
}

bool IsMouseControl(const TQControl *control)
{
    return g_mouse_control != nullptr && g_mouse_control->get() == control;
}

// While a drag crosses the engine's windows the pointer messages are the
// drag's.
bool Dragging()
{
    return g_dispatch != nullptr && g_dispatch->isDragTarget();
}

// A drag entered the control: it becomes the drop target, and a field that
// takes text shows where it would go unless "dragEnter" was handled.
void EnterDrag(TQControl *control)
{
    g_drag_state.drop_action = 0;
    TQObjectHandleAssign(g_drop_target, control);
    TQMessageStatus t_status = TQObjectSendMessage(control, kTQDragEnterName, nullptr, true, false, false);
    if (t_status != kTQMessageStatusHandled)
        (void)TQFieldBeginDropTracking(TQFieldFromObject(control));
}

void LeaveDrag(TQObjectHandle *handle)
{
    if (handle->isValid())
    {
        TQField *t_field = TQFieldFromObject(handle->get());
        if (t_field != nullptr)
            TQFieldEndDropTracking(t_field);
        (void)TQObjectSendMessage(handle->get(), kTQDragLeaveName, nullptr, true, false, false);
    }
    // Cleared after dragLeave has gone out, so a drop action set by the handler does not last;
    // this runs even if the control is already gone.
    g_drag_state.drop_action = 0;
    TQGlobalReleaseHandle(g_drop_target);
}

}  // namespace

bool TQControlIsEngineDragging()
{
    return Dragging();
}

void TQControl::mouseEnter()
{
    if (IsMouseControl(this))
        return;
    if (g_mouse_control != nullptr)
    {
        TQObject *t_old = g_mouse_control->get();
        if (t_old != nullptr && t_old->isControl())
            static_cast<TQControl *>(t_old)->releaseMouseControl();
        else if (g_mouse_control != nullptr)
        {
            // Reached when the handle leads to no object or to one that is not a control; the
            // reference is dropped without a leave message.
            g_mouse_control->release();
            g_mouse_control = nullptr;
        }
    }
    // A handle taken first: the message may delete the control.
    TQObjectHandle *t_handle = getHandle() != nullptr ? getHandle()->retain() : nullptr;
    if (Dragging())
        EnterDrag(this);
    else
        (void)TQObjectSendMessage(this, kTQMouseEnterName, nullptr, true, false, false);
    if (t_handle == nullptr)
        return;
    // The enter message deleted this control, so no member may be touched from here on; just the
    // local reference is given back.
    if (!t_handle->isValid())
    {
        t_handle->release();
        return;
    }
    TQTooltip *t_tooltip = TQTooltipGet();
    if (t_tooltip != nullptr && getStackObject() != nullptr && getStackTool() == kTQToolBrowse)
        t_tooltip->setText(getTooltip());
    if (wantsPointerTimer())
        armIdleTimer();
    // The enter handler may have led to another handle being stored here; without this release its
    // reference would be lost.
    if (g_mouse_control != nullptr)
        g_mouse_control->release();
    // The reference retained before the message passes to the global, and releaseMouseControl
    // gives it back later.
    g_mouse_control = t_handle;
}

void TQControl::releaseMouseControl()
{
    // The global is emptied before any message is sent, so a nested call from the leave handler
    // finds null and sends nothing twice.
    TQObjectHandle *t_handle = g_mouse_control;
    g_mouse_control = nullptr;
    if (t_handle == nullptr)
        return;
    if (Dragging())
        LeaveDrag(t_handle);
    else if (t_handle->isValid())
        (void)TQObjectSendMessage(t_handle->get(), kTQMouseLeaveName, nullptr, true, false, false);
    t_handle->release();
}

void TQControl::mouseLeave()
{
    if (IsMouseControl(this))
    {
        if ((getState() & kTQControlStatePressed) != 0)
        {
            (void)mouseMove(getLastMouseX(), getLastMouseY());
            setState(false, kTQControlStatePressed | kTQControlStateGrabbed);
            (void)TQObjectSendMessageWithString(this, kTQMouseReleaseName, TQSTR("1"));
        }
        else
            releaseMouseControl();
    }
    TQRectangle t_rect = getRect();
    // Puts the last position just outside the rectangle: a control at 20,30 remembers 19,29, so
    // the idle timer's hit test no longer finds the pointer inside.
    setLastMouse(int16_t(t_rect.x - 1), int16_t(t_rect.y - 1));
}

bool TQControl::mouseMove(int16_t x, int16_t y)
{
    if ((getState() & kTQObjectStateMenuOpen) != 0)
        return TQObject::mouseMove(x, y);
    uint32_t t_tool = getStackTool();
    if (!isShown())
        return false;
    if ((getFlags() & kTQObjectFlagDisabled) != 0 && t_tool == kTQToolBrowse)
        return false;
    if (editDragMove(x, y))
        return true;
    setLastMouse(x, y);
    bool t_inside = hitTest(TQRectangleMake(x, y, 1, 1));
    bool t_pressed = (getState() & kTQControlStatePressed) != 0;
    bool t_selected = (getState() & kTQObjectStateSelected) != 0;
    // Selection handles can lie outside the control's own shape, so a miss is tried again against
    // the larger effective rectangle.
    bool t_on_handle = !t_inside && t_selected && TQRectangleContainsPoint(getEffectiveRect(), x, y) &&
                       handleAtPoint(x, y) != 0;
    if ((t_inside || t_on_handle || t_pressed) && (IsMouseControl(this) || t_tool == kToolPointer))
    {
        (void)TQObjectSendMessageWithTwoIntegers(this, Dragging() ? kTQDragMoveName : kTQMouseMoveName, x, y);
        if (Dragging())
            TQFieldTrackDrop(TQFieldFromObject(this));
    }
    // A creation tool claims the move over a selected control or during a press; over an
    // unselected, unpressed control the answer is false.
    if (IsCreationTool(t_tool))
        return (t_inside || t_on_handle) && t_selected ? true : t_pressed;
    if (IsBrowseSetTool(t_tool))
        return t_pressed || t_inside || t_on_handle;
    return false;
}
