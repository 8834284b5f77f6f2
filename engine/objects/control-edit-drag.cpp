// The press and release of the edit tools on a control: the press selects
// it and starts moving the selection or, on a selection handle, resizing
// the control; the release ends the drag with "moveControl" or
// "resizeControl". Also the creation drag and the grab command.

#include "engine/objects/control-look.h"
#include "engine/objects/control.h"
#include "engine/objects/group.h"
#include "engine/objects/paint-settings.h"
#include "engine/objects/selection-list.h"
#include "engine/objects/undo-list.h"
#include "engine/objects/stack.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/globals.h"
#include "engine/script/exec-context.h"

#include <algorithm>
#include <new>

namespace
{

// Runs a pointer drag on a control as a small state machine kept in the control's state bits. The
// press sends "mouseDown", settles the selection and sets either edge bits or the moving bit; each
// pointer move reads those bits to choose between grab, move and resize; the release clears them
// and sends the closing messages. The offsets and the ratio taken at the press are file-level
// variables shared by all controls, so only one drag can run at a time. Script handlers run in
// between and may delete the control, which is why object handles are held across messages.
constexpr uint32_t kModifierShift = 0x1;
constexpr uint32_t kModifierControl = 0x2;
constexpr uint32_t kModifierOption = 0x4;
// Covers the four edge bits, 0xF00 together, along with two lower bits, so one setState call drops
// them at the end of a drag.
constexpr uint32_t kStateEndsWithDrag = 0xF84;
constexpr uint32_t kEdgeLeft = 0x100;
constexpr uint32_t kEdgeRight = 0x200;
constexpr uint32_t kEdgeTop = 0x400;
constexpr uint32_t kEdgeBottom = 0x800;
constexpr int16_t kHandleSize = 8;

// Handles 0-7: the three of the top row, the middle two, the bottom row.
constexpr uint32_t kHandleEdges[8] = {kEdgeLeft | kEdgeTop,  kEdgeTop,    kEdgeRight | kEdgeTop,    kEdgeLeft,
                                      kEdgeRight,            kEdgeLeft | kEdgeBottom, kEdgeBottom, kEdgeRight | kEdgeBottom};

// For a grab, the pointer less the rectangle's origin; for a resize, the
// pointer's distance inside the grabbed edges at the press.
int16_t s_grab_offset_x = 0;
// Both offsets are written by hitHandle and by startGrab, and whichever ran last decides what they
// mean.
int16_t s_grab_offset_y = 0;
// Height over width when the resize started, which Shift keeps.
double s_resize_ratio = 1.0;

// The grid call works in place on a 16-bit value, so the wider sum is narrowed first.
int16_t Snap(int32_t value)
{
    int16_t t_value = int16_t(value);
    TQGridSnapCoordinate(&t_value);
    return t_value;
}

// Has the owning group compute its child bounds again after a child changed size; a control with
// another kind of owner, or none, is left alone.
void UpdateOwnerGroupBounds(TQControl *control)
{
    TQObject *t_owner = control->getOwner();
    if (t_owner != nullptr && t_owner->getType() == kTQObjectTypeGroup)
        (void)static_cast<TQGroup *>(t_owner)->computeChildBounds(false);
}

// Dragging with the copy modifier alone moves copies and leaves the
// originals: Option on a Macintosh look, Control elsewhere.
bool DuplicatesOnDrag()
{
    uint32_t t_wanted = TQLookIsMacintosh(TQThemeGetCurrent()) ? kModifierOption : kModifierControl;
    // All three modifiers are masked and compared for equality, so an extra key rules copying out:
    // Shift with Option gives 5, which is not 4.
    return (g_modifier_state & (kModifierShift | kModifierControl | kModifierOption)) == t_wanted;
}

}  // namespace

// Handles the press. Returns the message status when the script took the press or the control is
// gone, and 0 otherwise. With start_drag false the selection and edge bits are still set up, but
// no undo record, ratio or move start is made; beginCreateDrag uses it that way.
int TQControl::startEditDrag(bool start_drag)
{
    // The handle outlives the control, so it can tell after the message whether the handler
    // deleted it. A control without a handle counts as still there.
    TQObjectHandle *t_handle = getHandle() != nullptr ? getHandle()->retain() : nullptr;
    int t_status = int(TQObjectSendMessageWithString(this, kTQMouseDownName, TQSTR("1")));
    bool t_gone = t_handle != nullptr && !t_handle->isValid();
    if (t_handle != nullptr)
        t_handle->release();
    // From here on members may be touched only because the control is known to exist.
    if (t_gone)
        return t_status;
    // A handler that took "mouseDown" keeps the tool from acting, unless it ended through an exit
    // to top; that flag is then cleared and the press goes on.
    if (t_status == kTQMessageStatusHandled && !TQExitAllFlag)
        return t_status;
    TQExitAllFlag = false;

    if (TQStack *t_stack = getStackObject())
        t_stack->setKeyboardFocus(nullptr);
    focusOut();

    // Besides returning the edges, this stores the grab offsets that resizeToPoint needs later.
    uint32_t t_edges = handleAtPoint(getLastMouseX(), getLastMouseY());
    setState(true, t_edges);
    bool t_shift = (g_modifier_state & kModifierShift) != 0;
    if (g_selection_list.isSelected(this))
    {
        // Shift on the body of a selected control takes it out of the selection. On a handle it
        // does not, because there Shift means keeping the proportions.
        if (t_shift && t_edges == 0)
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
        // No release will follow to end the drag, so the edge bits just set are dropped here.
        setState(false, kStateEndsWithDrag);
        return 0;
    }
    if (start_drag && t_edges != 0)
    {
        TQRectangle t_rect = getRect();
        // The list is emptied before the old rectangle is recorded. If the record cannot be
        // allocated, the resize still goes ahead, just without undo.
        g_undo_list.clear();
        if (TQUndoRecord *t_record = new (std::nothrow) TQUndoRecord)
        {
            t_record->kind = kTQUndoResize;
            t_record->rect = t_rect;
            g_undo_list.recordAction(this, t_record);
        }
        // A control of zero width has no ratio, so 1.0 stands in and avoids a division by zero.
        s_resize_ratio = t_rect.width != 0 ? double(t_rect.height) / t_rect.width : 1.0;
    }
    else if (start_drag)
    {
        setState(true, kTQControlStateMoving);
        g_selection_list.setDragStart(getLastMouseX(), getLastMouseY(), DuplicatesOnDrag());
    }
    return 0;
}

// Gives the 8 by 8 square of a handle, centred on its corner or on the middle of its side. For x
// 10 and width 100, the left squares start at 6, the middle ones at 10 + 46 = 56 and the right
// ones at 106.
TQRectangle TQControl::handleSquare(const TQRectangle &rect, uint32_t handle)
{
    constexpr int16_t h = kHandleSize / 2;
    int32_t t_x, t_y;
    switch (handle)
    {
    case 0: case 3: case 5: t_x = rect.x - h; break;
    case 1: case 6: t_x = rect.x + ((int32_t(rect.width) - kHandleSize) >> 1); break;
    // Handles 2, 4 and 7 on the right side.
    default: t_x = rect.x + rect.width - h; break;
    }
    switch (handle)
    {
    case 0: case 1: case 2: t_y = rect.y - h; break;
    case 3: case 4: t_y = rect.y + ((int32_t(rect.height) - kHandleSize) >> 1); break;
    // Handles 5, 6 and 7 on the bottom row.
    default: t_y = rect.y + rect.height - h; break;
    }
    return TQRectangleMake(int16_t(t_x), int16_t(t_y), kHandleSize, kHandleSize);
}

// A control that cannot be moved reports no handle, so a press near its corner counts as a press
// on its body.
uint32_t TQControl::handleAtPoint(int16_t x, int16_t y)
{
    return canMove() ? hitHandle(x, y) : 0;
}

// Returns the edge bits of the handle under the point, or 0. A hit also stores how far inside the
// grabbed edges the pointer is, so that the edge does not jump to the pointer on the first move. A
// middle handle sets one offset only and leaves the other as it was.
uint32_t TQControl::hitHandle(int16_t x, int16_t y)
{
    TQRectangle t_rect = getRect();
    // From the bottom-right down, so that on a small control it wins.
    for (int32_t i = 7; i >= 0; i--)
    {
        if (!TQRectangleContainsPoint(TQRectangleInset(handleSquare(t_rect, uint32_t(i)), -1), x, y))
            continue;
        uint32_t t_edges = kHandleEdges[i];
        if ((t_edges & kEdgeTop) != 0)
            s_grab_offset_y = int16_t(y - t_rect.y);
        else if ((t_edges & kEdgeBottom) != 0)
            s_grab_offset_y = int16_t(t_rect.y + t_rect.height - y);
        if ((t_edges & kEdgeLeft) != 0)
            s_grab_offset_x = int16_t(x - t_rect.x);
        else if ((t_edges & kEdgeRight) != 0)
            s_grab_offset_x = int16_t(t_rect.x + t_rect.width - x);
        return t_edges;
    }
    return 0;
}

// Works out the new rectangle from the current one and the pointer. The order matters: first the
// dragged edges, then the Shift or Option constraint, then crossing, then centring, and last the
// clamping to 16 bits.
void TQControl::resizeToPoint(int16_t x, int16_t y)
{
    const TQRectangle t_before = getRect();
    int32_t t_left = t_before.x, t_top = t_before.y, t_width = t_before.width, t_height = t_before.height;
    uint32_t t_state = getState();
    if ((t_state & kEdgeLeft) != 0)
    {
        int32_t t_right = t_left + t_width;
        // The snapped edge may not pass the fixed right edge, so the width stops at 0 instead of
        // going negative; the other three edges are held the same way.
        t_left = std::min<int32_t>(Snap(x - s_grab_offset_x), t_right);
        t_width = t_right - t_left;
    }
    else if ((t_state & kEdgeRight) != 0)
        t_width = std::max<int32_t>(Snap(x + s_grab_offset_x) - t_left, 0);
    if ((t_state & kEdgeTop) != 0)
    {
        int32_t t_bottom = t_top + t_height;
        t_top = std::min<int32_t>(Snap(y - s_grab_offset_y), t_bottom);
        t_height = t_bottom - t_top;
    }
    else if ((t_state & kEdgeBottom) != 0)
        t_height = std::max<int32_t>(Snap(y + s_grab_offset_y) - t_top, 0);

    if ((g_modifier_state & kModifierShift) != 0)
    {
        double t_divisor = t_width != 0 ? t_width : 1;
        // The side that is too long for the ratio is cut back. With ratio 0.5 and 100 by 40, 0.4
        // is below 0.5 and the width becomes 80; with 100 by 60 the height becomes 50. A ratio of
        // 0, from a control of zero height, must not reach the division.
        if (t_height / t_divisor <= s_resize_ratio && s_resize_ratio != 0)
        {
            int32_t t_new = int32_t(t_height / s_resize_ratio);
            // When the left edge is the dragged one, the origin takes up the difference so that
            // the right edge stays put; the top edge is treated likewise.
            if ((t_state & kEdgeLeft) != 0)
                t_left += t_width - t_new;
            t_width = t_new;
        }
        else
        {
            int32_t t_new = int32_t(t_width * s_resize_ratio);
            if ((t_state & kEdgeTop) != 0)
                t_top += t_height - t_new;
            t_height = t_new;
        }
    }
    else if ((g_modifier_state & kModifierOption) != 0)
    {
        // Option without Shift makes a square of the shorter side.
        if (t_height > t_width)
        {
            if ((t_state & kEdgeTop) != 0)
                t_top += t_height - t_width;
            t_height = t_width;
        }
        else
        {
            if ((t_state & kEdgeLeft) != 0)
                t_left += t_width - t_height;
            t_width = t_height;
        }
    }
    setLastMouse(x, y);

    // Crossing the opposite edge turns the drag into one of that edge.
    if ((t_state & kEdgeRight) != 0 && x < t_left)
    {
        // The edge bits are swapped so that the next move drags the other edge, and the flip is
        // called once for each crossing.
        setState(false, kEdgeRight);
        setState(true, kEdgeLeft);
        flipHorizontally();
    }
    else if ((t_state & kEdgeLeft) != 0 && x > t_left + t_width)
    {
        setState(false, kEdgeLeft);
        setState(true, kEdgeRight);
        flipHorizontally();
    }
    if ((t_state & kEdgeBottom) != 0 && y < t_top)
    {
        setState(false, kEdgeBottom);
        setState(true, kEdgeTop);
        flipVertically();
    }
    else if ((t_state & kEdgeTop) != 0 && y > t_top + t_height)
    {
        setState(false, kEdgeTop);
        setState(true, kEdgeBottom);
        flipVertically();
    }

    if (g_paint.centered)
    {
        // The opposite edge moves outward by as much as the dragged one.
        if (t_left == t_before.x)
        {
            // A right edge moved from width 50 to 60 at x 100 gives d = 10, so x becomes 90 and
            // the width 70. If the left edge moved instead, only its travel is added to the width.
            int32_t d = t_width - int32_t(t_before.width);
            t_left = t_before.x - d;
            t_width = int32_t(t_before.width) + 2 * d;
        }
        else
            t_width += t_before.x - t_left;
        if (t_top == t_before.y)
        {
            int32_t d = t_height - int32_t(t_before.height);
            t_top = t_before.y - d;
            t_height = int32_t(t_before.height) + 2 * d;
        }
        else
            t_height += t_before.y - t_top;
    }
    TQRectangle t_rect = TQRectangleMake(int16_t(t_left), int16_t(t_top), uint16_t(std::clamp<int32_t>(t_width, 0, 65535)),
                                         uint16_t(std::clamp<int32_t>(t_height, 0, 65535)));
    // An unchanged rectangle, common while snapping to a grid, causes neither a redraw nor a new
    // group computation.
    if (t_rect.x == t_before.x && t_rect.y == t_before.y && t_rect.width == t_before.width &&
        t_rect.height == t_before.height)
        return;
    layerSetRect(t_rect, true);
    UpdateOwnerGroupBounds(this);
}

// Passes a pointer move to the running drag and tells whether there was one. A grab comes before a
// move and a move before a resize, so a grab started by a script wins over the tool's drag.
bool TQControl::editDragMove(int16_t x, int16_t y)
{
    uint32_t t_state = getState();
    if ((t_state & kTQControlStateGrabbed) != 0)
    {
        setLastMouse(x, y);
        TQRectangle t_rect = getRect();
        int16_t t_left = int16_t(x - s_grab_offset_x), t_top = int16_t(y - s_grab_offset_y);
        if (t_left != t_rect.x || t_top != t_rect.y)
        {
            // Only the origin changes, and unlike a resize it is not snapped to the grid.
            t_rect.x = t_left;
            t_rect.y = t_top;
            layerSetRect(t_rect, true);
        }
    }
    else if ((t_state & kTQControlStateMoving) != 0)
    {
        setLastMouse(x, y);
        g_selection_list.continueDrag(x, y);
    }
    else if ((t_state & kTQControlStateResizing) != 0)
        resizeToPoint(x, y);
    else
        return false;
    (void)TQObjectSendMessageWithTwoIntegers(this, kTQMouseMoveName, x, y);
    return true;
}

// Starts a new control as a square of g_control_size_unit at the snapped point, then presses it as
// if by its bottom-right handle.
void TQControl::beginCreateDrag(int16_t x, int16_t y)
{
    TQGridSnapCoordinate(&x);
    TQGridSnapCoordinate(&y);
    int16_t u = int16_t(g_control_size_unit);
    layerSetRect(TQRectangleMake(x, y, uint16_t(u), uint16_t(u)), true);
    setState(true, kTQControlStateCreating | kTQControlStatePressed);
    // The last pixel inside the square lies within handle 7, the first one tested, so the press
    // yields the right and bottom edges. With x 40 and a unit of 8 this is 47, and the stored
    // offset is 1.
    setLastMouse(int16_t(x + u - 1), int16_t(y + u - 1));
    (void)startEditDrag(false);
    (void)mouseMove(x, y);
}

// Needs the control to be pressed already; otherwise nothing happens. The offset is taken from the
// last known pointer position, which keeps the control from jumping.
void TQControl::startGrab()
{
    if ((getState() & kTQControlStatePressed) == 0)
        return;
    setState(true, kTQControlStateGrabbed);
    TQRectangle t_rect = getRect();
    s_grab_offset_x = int16_t(getLastMouseX() - t_rect.x);
    s_grab_offset_y = int16_t(getLastMouseY() - t_rect.y);
}

// The message goes last because its handler may delete the control.
void TQControl::endGrab(uint16_t button)
{
    setState(false, kTQControlStateGrabbed);
    layerRedrawAll();
    (void)TQObjectSendMessageWithInteger(this, kTQMouseUpName, button);
}

// A release during a grab ends here; any other goes to the base class. The pressed bit is cleared
// before endGrab sends "mouseUp", so the handler sees a control that is no longer down.
bool TQControl::mouseUp(uint16_t button, bool release)
{
    if ((getState() & kTQControlStateGrabbed) == 0)
        return TQObject::mouseUp(button, release);
    setState(false, kTQControlStatePressed);
    endGrab(button);
    return true;
}

void TQControl::endEditDrag(bool send_mouse_message, bool released)
{
    // The old bits are kept because the next line clears the ones that decide which messages to
    // send. Clearing first also means that the handlers run with the drag already over.
    uint32_t t_old = getState();
    setState(false, kStateEndsWithDrag);
    // The handlers may delete the control.
    TQObjectHandle *t_handle = getHandle() != nullptr ? getHandle()->retain() : nullptr;
    // "moveControl" goes out only if endDrag returns true.
    if ((t_old & kTQControlStateMoving) != 0 && g_selection_list.endDrag())
        (void)TQObjectSendMessage(this, kTQMoveControlName, nullptr, true, false, false);
    // A control being created gets its creation messages instead of "resizeControl", even though
    // it was sized by its handle. Validity is tested again, since the "moveControl" handler may
    // have deleted it.
    if ((t_old & kTQControlStateCreating) != 0)
    {
        if (t_handle == nullptr || t_handle->isValid())
            sendNewMessages();
    }
    else if ((t_old & kTQControlStateResizing) != 0 && (t_handle == nullptr || t_handle->isValid()))
        (void)TQObjectSendMessage(this, kTQResizeControlName, nullptr, true, false, false);
    bool t_gone = t_handle != nullptr && !t_handle->isValid();
    if (t_handle != nullptr)
        t_handle->release();
    if (t_gone)
        return;
    layerRedrawAll();
    if (send_mouse_message)
        (void)TQObjectSendMessageWithString(this, released ? kTQMouseReleaseName : kTQMouseUpName, TQSTR("1"));
}
