// The press and release of the edit tools on a control: the press selects
// it and starts moving the selection, the release ends the move with its
// undo record and "moveControl".

#include "engine/objects/control-look.h"
#include "engine/objects/control.h"
#include "engine/objects/selection-list.h"
#include "engine/objects/stack.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/predefined-names.h"
#include "engine/script/exec-context.h"

namespace
{

constexpr uint32_t kModifierShift = 0x1;
constexpr uint32_t kModifierControl = 0x2;
constexpr uint32_t kModifierOption = 0x4;
constexpr uint32_t kStateEndsWithDrag = 0xF84;

// Dragging with the copy modifier alone moves copies and leaves the
// originals: Option on a Macintosh look, Control elsewhere.
bool DuplicatesOnDrag()
{
    uint32_t t_wanted = TQLookIsMacintosh(TQThemeGetCurrent()) ? kModifierOption : kModifierControl;
    return (g_modifier_state & (kModifierShift | kModifierControl | kModifierOption)) == t_wanted;
}

}  // namespace

int TQControl::startEditDrag(bool start_drag)
{
    TQObjectHandle *t_handle = getHandle() != nullptr ? getHandle()->retain() : nullptr;
    int t_status = int(TQObjectSendMessageWithString(this, kTQMouseDownName, TQSTR("1")));
    bool t_gone = t_handle != nullptr && !t_handle->isValid();
    if (t_handle != nullptr)
        t_handle->release();
    if (t_gone)
        return t_status;
    if (t_status == kTQMessageStatusHandled && !TQExitAllFlag)
        return t_status;
    TQExitAllFlag = false;

    if (TQStack *t_stack = getStackObject())
        t_stack->setKeyboardFocus(nullptr);
    focusOut();

    // Resizing by the handles is not offered yet: every press moves.
    bool t_shift = (g_modifier_state & kModifierShift) != 0;
    if (g_selection_list.isSelected(this))
    {
        if (t_shift)
        {
            g_selection_list.remove(this, true);
            return 0;
        }
        g_selection_list.makeFirst(this);
    }
    else if (t_shift)
        g_selection_list.add(this, true);
    else
        g_selection_list.selectOnly(this);

    // The button came up while "mouseDown" ran.
    if (g_button_mask == 0)
    {
        setState(false, kStateEndsWithDrag);
        return 0;
    }
    if (start_drag)
    {
        setState(true, kTQControlStateMoving);
        g_selection_list.setDragStart(getLastMouseX(), getLastMouseY(), DuplicatesOnDrag());
    }
    return 0;
}

void TQControl::endEditDrag(bool send_mouse_message, bool released)
{
    uint32_t t_old = getState();
    setState(false, kStateEndsWithDrag);
    // The handlers may delete the control.
    TQObjectHandle *t_handle = getHandle() != nullptr ? getHandle()->retain() : nullptr;
    if ((t_old & kTQControlStateMoving) != 0 && g_selection_list.endDrag())
        (void)TQObjectSendMessage(this, kTQMoveControlName, nullptr, true, false, false);
    if ((t_old & kTQControlStateCreating) != 0 && (t_handle == nullptr || t_handle->isValid()))
        sendNewMessages();
    bool t_gone = t_handle != nullptr && !t_handle->isValid();
    if (t_handle != nullptr)
        t_handle->release();
    if (t_gone)
        return;
    layerRedrawAll();
    if (send_mouse_message)
        (void)TQObjectSendMessageWithString(this, released ? kTQMouseReleaseName : kTQMouseUpName, TQSTR("1"));
}
