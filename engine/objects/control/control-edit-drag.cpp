// The press and release of the edit tools on a control: the press selects
// it and starts moving the selection or, on a selection handle, resizing
// the control; the release ends the drag with "moveControl" or
// "resizeControl". Also the creation drag and the grab command.

#include "engine/objects/control/control-look.h"
#include "engine/objects/control/control.h"
#include "engine/objects/control/selection-list.h"
#include "engine/objects/image/paint-settings.h"
#include "engine/objects/messages/undo-list.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/predefined-names.h"
#include "engine/script/exec-context.h"
#include "engine/script/property-ids.h"

#include <algorithm>
#include <new>

namespace
{

// Turns a press on a control into a move, a resize, a creation or a grab, and follows it to the
// release. The control's state bits carry the gesture: startEditDrag sets edge bits from the
// handle that was hit or the moving bit, editDragMove picks its branch by them, and endEditDrag
// clears them and sends the closing messages. Pointer offsets and the starting ratio live in
// file-wide variables, so one gesture runs at a time. Script handlers run along the way and may
// delete the control, so an object handle is held across some of the messages and checked
// afterwards.
constexpr uint32_t kModifierShift = 0x1;
constexpr uint32_t kModifierControl = 0x2;
constexpr uint32_t kModifierOption = 0x4;
// The four edge bits (0xF00) together with 0x80 and 0x04, so that one setState call clears them
// all.
constexpr uint32_t kStateEndsWithDrag = 0xF84;
constexpr uint32_t kEdgeLeft = 0x100;
constexpr uint32_t kEdgeRight = 0x200;
constexpr uint32_t kEdgeTop = 0x400;
constexpr uint32_t kEdgeBottom = 0x800;
constexpr int16_t kHandleSize = 8;

// Handles 0-7: the three of the top row, the middle two, the bottom row.
constexpr uint32_t kHandleEdges[8] = {
    kEdgeLeft | kEdgeTop,    kEdgeTop,    kEdgeRight | kEdgeTop,    kEdgeLeft,
    kEdgeRight,              kEdgeLeft | kEdgeBottom, kEdgeBottom, kEdgeRight | kEdgeBottom,
};

// For a grab, the pointer less the rectangle's origin; for a resize, the
// pointer's distance inside the grabbed edges at the press.
int16_t s_grab_offset_x = 0;
// A resize and a grab share this pair: a handle hit or a new grab overwrites what the gesture
// before it stored.
int16_t s_grab_offset_y = 0;
// Height over width when the resize started, which Shift keeps.
double s_resize_ratio = 1.0;

int16_t Snap(int32_t value)
{
    int16_t t_value = int16_t(value);
    TQGridSnapCoordinate(&t_value);
    return t_value;
}

// One direction of a resize: the edges it may drag and where they are.
struct ResizeAxis
{
    int32_t start;
    int32_t length;
    uint32_t low_edge;
    uint32_t high_edge;
    // Keeps the edge from jumping to the pointer on the first move, by the distance the press was
    // inside it.
    int16_t offset;

    // The dragged edge to the snapped pointer; the low edge stops at the high.
    void drag(uint32_t state, int16_t pointer)
    {
        if ((state & low_edge) != 0)
        {
            int32_t t_end = start + length;
            // With start 100, length 50 and offset 2, a pointer at 122 gives start 120, if the
            // grid leaves it there, and length 30. A pointer at 170 gives 168, which is held at
            // the end, 150, with length 0.
            start = std::min<int32_t>(Snap(pointer - offset), t_end);
            length = t_end - start;
        }
        else if ((state & high_edge) != 0)
            length = std::max<int32_t>(Snap(pointer + offset) - start, 0);
    }
    // A new length keeps the edge opposite the dragged one.
    void resize(uint32_t state, int32_t new_length)
    {
        // Start 100 and length 50 cut to 30 moves the start to 120, so the end stays at 150. On an
        // axis with no dragged edge the start stays put.
        if ((state & low_edge) != 0)
            start += length - new_length;
        length = new_length;
    }
    // The pointer passed the edge opposite the dragged one.
    bool crossed(uint32_t state, int16_t pointer) const
    {
        // Judged by the raw pointer, because drag has already stopped the edge itself at zero
        // length.
        return ((state & high_edge) != 0 && pointer < start) || ((state & low_edge) != 0 && pointer > start + length);
    }
    // The edge opposite the dragged one moves outward by as much.
    void centre(int32_t old_start, int32_t old_length)
    {
        // An unmoved start is taken as a drag of the high edge. From 100 and 50, a high edge drawn
        // out to length 60 gives d = 10, start 90 and length 70; a low edge drawn out to start 90
        // and length 60 ends the same. Pulling inward past the middle makes the length negative,
        // which resizeToPoint clamps to 0.
        if (start == old_start)
        {
            int32_t d = length - old_length;
            start = old_start - d;
            length = old_length + 2 * d;
        }
        else
            length += old_start - start;
    }
};

// The change kinds the update machinery hears of drags.
constexpr uint8_t kChangeResizing = 2;
constexpr uint8_t kChangeResized = 4;

// Dragging with the copy modifier alone moves copies and leaves the
// originals: Option on a Macintosh look, Control elsewhere.
bool DuplicatesOnDrag()
{
    uint32_t t_wanted = TQLookIsMacintosh(TQThemeGetCurrent()) ? kModifierOption : kModifierControl;
    // All three modifiers are compared, so a second one held down turns copying off: Option is 4,
    // but Option with Shift is 5.
    return (g_modifier_state & (kModifierShift | kModifierControl | kModifierOption)) == t_wanted;
}

}  // namespace

// Returns the message status when the script took the press or the control is gone, and 0 when the
// edit tool handled it. start_drag is false for a creation, which then gets neither an undo record
// nor a move.
int TQControl::startEditDrag(bool start_drag)
{
    // The handle outlives the control, so after the message it can tell whether a script deleted
    // it; no member may be touched before that check.
    TQObjectHandle *t_handle = getHandle() != nullptr ? getHandle()->retain() : nullptr;
    int t_status = int(TQObjectSendMessageWithString(this, kTQMouseDownName, TQSTR("1")));
    bool t_gone = t_handle != nullptr && !t_handle->isValid();
    if (t_handle != nullptr)
        t_handle->release();
    if (t_gone)
        return t_status;
    // A handled message ends the press here, unless the script left by exiting all handlers; then
    // the flag is cleared and the selection goes ahead.
    if (t_status == kTQMessageStatusHandled && !TQExitAllFlag)
        return t_status;
    TQExitAllFlag = false;

    if (TQStack *t_stack = getStackObject())
        t_stack->setKeyboardFocus(nullptr);
    focusOut();

    uint32_t t_edges = handleAtPoint(getLastMouseX(), getLastMouseY());
    setState(true, t_edges);
    bool t_shift = (g_modifier_state & kModifierShift) != 0;
    if (g_selection_list.isSelected(this))
    {
        // Shift on a selected control deselects it, but not on a handle, where Shift means keeping
        // the proportions.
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
        // Takes back the edge bits set above; otherwise the control would go on resizing with no
        // button down.
        setState(false, kStateEndsWithDrag);
        return 0;
    }
    if (start_drag && t_edges != 0)
    {
        TQRectangle t_rect = getRect();
        g_undo_list.clear();
        // If the allocation fails the resize still goes ahead, without an undo record.
        if (TQUndoRecord *t_record = new (std::nothrow) TQUndoRecord)
        {
            t_record->kind = kTQUndoResize;
            t_record->rect = t_rect;
            g_undo_list.recordAction(this, t_record);
        }
        // A control 200 wide and 100 high gives 0.5; a zero width gives 1 instead of a division by
        // zero.
        s_resize_ratio = t_rect.width != 0 ? double(t_rect.height) / t_rect.width : 1.0;
    }
    else if (start_drag)
    {
        setState(true, kTQControlStateMoving);
        g_selection_list.setDragStart(getLastMouseX(), getLastMouseY(), DuplicatesOnDrag());
    }
    if (t_edges != 0)
        notifyChange(kChangeResizing);
    return 0;
}

// Corner squares are centred on the corners, reaching 4 pixels outside the rectangle and 4 inside.
// In the first switch the default covers handles 2, 4 and 7, in the second 5, 6 and 7.
TQRectangle TQControl::handleSquare(const TQRectangle &rect, uint32_t handle)
{
    constexpr int16_t h = kHandleSize / 2;
    int32_t t_x, t_y;
    switch (handle)
    {
    case 0: case 3: case 5: t_x = rect.x - h; break;
    // Width 101 gives 93 >> 1 = 46 from the left. Below 8 the difference is negative and the
    // square sticks out on both sides.
    case 1: case 6: t_x = rect.x + ((int32_t(rect.width) - kHandleSize) >> 1); break;
    default: t_x = rect.x + rect.width - h; break;
    }
    switch (handle)
    {
    case 0: case 1: case 2: t_y = rect.y - h; break;
    case 3: case 4: t_y = rect.y + ((int32_t(rect.height) - kHandleSize) >> 1); break;
    default: t_y = rect.y + rect.height - h; break;
    }
    return TQRectangleMake(int16_t(t_x), int16_t(t_y), kHandleSize, kHandleSize);
}

uint32_t TQControl::handleAtPoint(int16_t x, int16_t y)
{
    return canMove() ? hitHandle(x, y) : 0;
}

// Returns the edge bits, or 0 for a miss. A hit also stores the grab offsets, so this is more than
// a query. A middle handle sets the offset of one axis; the other is left as it was and goes
// unread, since that axis has no edge bit.
uint32_t TQControl::hitHandle(int16_t x, int16_t y)
{
    TQRectangle t_rect = getRect();
    // From the bottom-right down, so that on a small control it wins.
    for (int32_t i = 7; i >= 0; i--)
    {
        // The inset of -1 makes each target 10 pixels square, a little easier to hit than the
        // handle drawn.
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

void TQControl::resizeToPoint(int16_t x, int16_t y)
{
    // The rectangle as the last move left it, not as it was at the press; centring therefore works
    // step by step.
    const TQRectangle t_before = getRect();
    uint32_t t_state = getState();
    ResizeAxis t_x{t_before.x, t_before.width, kEdgeLeft, kEdgeRight, s_grab_offset_x};
    ResizeAxis t_y{t_before.y, t_before.height, kEdgeTop, kEdgeBottom, s_grab_offset_y};
    t_x.drag(t_state, x);
    t_y.drag(t_state, y);

    if ((g_modifier_state & kModifierShift) != 0)
    {
        double t_divisor = t_x.length != 0 ? t_x.length : 1;
        // The side that is too long gives way, so the result fits inside the dragged box. With
        // ratio 0.5, 100 by 40 becomes 80 by 40, and 100 by 80 becomes 100 by 50. A ratio of 0
        // must not reach the division.
        if (t_y.length / t_divisor <= s_resize_ratio && s_resize_ratio != 0)
            t_x.resize(t_state, int32_t(t_y.length / s_resize_ratio));
        else
            t_y.resize(t_state, int32_t(t_x.length * s_resize_ratio));
    }
    else if ((g_modifier_state & kModifierOption) != 0)
    {
        // Option makes a square of the shorter side; with Shift also held, Shift wins.
        if (t_y.length > t_x.length)
            t_y.resize(t_state, t_x.length);
        else
            t_x.resize(t_state, t_y.length);
    }
    setLastMouse(x, y);

    if (t_x.crossed(t_state, x))
    {
        setState(false, t_state & (kEdgeLeft | kEdgeRight));
        // The exclusive or swaps the edge: left, 0x100, becomes right, 0x200, so the next move
        // drags the opposite side. The vertical test below can still use t_state, as its bits are
        // a separate pair.
        setState(true, (t_state & (kEdgeLeft | kEdgeRight)) ^ (kEdgeLeft | kEdgeRight));
        flipHorizontally();
    }
    if (t_y.crossed(t_state, y))
    {
        setState(false, t_state & (kEdgeTop | kEdgeBottom));
        setState(true, (t_state & (kEdgeTop | kEdgeBottom)) ^ (kEdgeTop | kEdgeBottom));
        flipVertically();
    }
    if (g_paint.centered)
    {
        t_x.centre(t_before.x, t_before.width);
        t_y.centre(t_before.y, t_before.height);
    }
    TQRectangle t_rect = TQRectangleMake(int16_t(t_x.start), int16_t(t_y.start),
                                         uint16_t(std::clamp<int32_t>(t_x.length, 0, 65535)),
                                         uint16_t(std::clamp<int32_t>(t_y.length, 0, 65535)));
    // Within one grid step the pointer often changes nothing, and the layer update is then
    // skipped.
    if (t_rect.x == t_before.x && t_rect.y == t_before.y && t_rect.width == t_before.width &&
        t_rect.height == t_before.height)
        return;
    layerSetRect(t_rect, true);
    (void)updateParentGroupBounds();
}

// A grab takes precedence over a move, and a move over a resize. True means a gesture used the
// pointer and "mouseMove" was sent; false leaves it to the caller.
bool TQControl::editDragMove(int16_t x, int16_t y)
{
    uint32_t t_state = getState();
    if ((t_state & kTQControlStateGrabbed) != 0)
    {
        setLastMouse(x, y);
        TQRectangle t_rect = getRect();
        // With a grab offset of 30, a pointer at 140 puts the left edge at 110, without grid
        // snapping.
        int16_t t_left = int16_t(x - s_grab_offset_x), t_top = int16_t(y - s_grab_offset_y);
        if (t_left != t_rect.x || t_top != t_rect.y)
        {
            t_rect.x = t_left;
            t_rect.y = t_top;
            layerSetRect(t_rect, true);
        }
    }
    else if ((t_state & kTQControlStateMoving) != 0)
    {
        setLastMouse(x, y);
        g_selection_list.continueDrag(x, y);
        signalPropertyChanged(kTQPropertyLocation);
    }
    else if ((t_state & kTQControlStateResizing) != 0)
    {
        resizeToPoint(x, y);
        signalPropertyChanged(kTQPropertyRect);
    }
    else
        return false;
    (void)TQObjectSendMessageWithTwoIntegers(this, kTQMouseMoveName, x, y);
    return true;
}

void TQControl::beginCreateDrag(int16_t x, int16_t y)
{
    TQGridSnapCoordinate(&x);
    TQGridSnapCoordinate(&y);
    int16_t u = int16_t(g_control_size_unit);
    layerSetRect(TQRectangleMake(x, y, uint16_t(u), uint16_t(u)), true);
    setState(true, kTQControlStateCreating | kTQControlStatePressed);
    // Puts the pointer on the last pixel of the new square, where the bottom-right handle is
    // found, so the creation goes on as a resize. At x = 40 with a unit of 8 this is 47 and the
    // stored offset is 1. The rectangle must be set first, as the hit test reads it.
    setLastMouse(int16_t(x + u - 1), int16_t(y + u - 1));
    (void)startEditDrag(false);
    (void)mouseMove(x, y);
}

void TQControl::startGrab()
{
    // A grab needs the button to be down on the control, otherwise the call does nothing.
    if ((getState() & kTQControlStatePressed) == 0)
        return;
    setState(true, kTQControlStateGrabbed);
    TQRectangle t_rect = getRect();
    s_grab_offset_x = int16_t(getLastMouseX() - t_rect.x);
    s_grab_offset_y = int16_t(getLastMouseY() - t_rect.y);
}

// The message goes last, since its handler may delete the control.
void TQControl::endGrab(uint16_t button)
{
    setState(false, kTQControlStateGrabbed);
    layerRedrawAll();
    (void)TQObjectSendMessageWithInteger(this, kTQMouseUpName, button);
}

bool TQControl::mouseUp(uint16_t button, bool release)
{
    if ((getState() & kTQControlStateGrabbed) == 0)
        return TQObject::mouseUp(button, release);
    // Cleared before endGrab sends "mouseUp", so the handler sees a control that is no longer
    // pressed.
    setState(false, kTQControlStatePressed);
    endGrab(button);
    return true;
}

void TQControl::endEditDrag(bool send_mouse_message, bool released)
{
    // The decisions below use this copy, because the bits are cleared before any handler runs.
    uint32_t t_old = getState();
    setState(false, kStateEndsWithDrag);
    // The handlers may delete the control.
    TQObjectHandle *t_handle = getHandle() != nullptr ? getHandle()->retain() : nullptr;
    if ((t_old & kTQControlStateMoving) != 0 && g_selection_list.endDrag())
        (void)TQObjectSendMessage(this, kTQMoveControlName, nullptr, true, false, false);
    // A new control gets its creation messages in place of "resizeControl", though it was sized by
    // the same edges. The handle is checked again because the "moveControl" handler may have
    // deleted the control.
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
    // Told before the mouse message, whose handler may delete the control.
    if ((t_old & kTQControlStateResizing) != 0 && (t_old & kTQControlStateCreating) == 0)
        notifyChange(kChangeResized);
    layerRedrawAll();
    if (send_mouse_message)
        (void)TQObjectSendMessageWithString(this, released ? kTQMouseReleaseName : kTQMouseUpName, TQSTR("1"));
}
