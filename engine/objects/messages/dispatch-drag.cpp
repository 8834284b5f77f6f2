// The engine's side of drag and drop: the drag that starts in one of its
// windows and runs in the UI driver's loop, the messages and the default
// text actions while a drag (from anywhere) crosses, leaves or drops on one
// of its windows, and what happens to the source when it is over.

#include "engine/objects/messages/dispatch.h"

#include "engine/objects/card/card.h"
#include "engine/objects/control/control.h"
#include "engine/objects/field/field-drag.h"
#include "engine/objects/field/field.h"
#include "engine/objects/image/formats/image-bitmap.h"
#include "engine/objects/image/image-cursors.h"
#include "engine/objects/image/image-object.h"
#include "engine/objects/messages/mode-hooks.h"
#include "engine/objects/stack/stack.h"
#include "engine/render/redraw.h"
#include "engine/runtime/clipboard.h"
#include "engine/runtime/drag-state.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/ui-driver.h"
#include "foundation/string.h"

// Runs a drag from both ends, with g_drag_state.drop_action and the handle to the drop target
// shared between them. windowDragStart stays in the driver's dragDrop call for the whole drag,
// while windowDragEnter, windowDragMove and then windowDragLeave or windowDrop serve the window
// under the pointer. finishDragDrop can therefore run twice for one drag: from windowDrop to
// deliver the drop, and from windowDragStart once the loop is over, to tell a source whose drag
// came to nothing. m_drop_handled keeps the source from being told twice. Handlers may delete
// objects, so handles are asked again after messages.
TQObjectHandle *g_drop_target = nullptr;

namespace
{

// While this is null, a drag that starts in a widget is refused and the drag board is cleared.
TQWidgetDragStartFunction s_widget_drag_start = nullptr;

bool IsWidget(const TQObject *object)
{
    return object != nullptr && object->getType() == kTQObjectTypeWidget;
}

// The picture a script chose to show under the pointer while the drag runs:
// an image of that id where the drag began, else in the open stacks. Null
// when none is chosen or none is found.
TQImageBitmap *DragImageBitmap(TQObject *start)
{
    const uint32_t t_id = g_drag_state.image_id;
    if (t_id == 0)
        return nullptr;
    TQObject *t_found = start->findImageById(t_id);
    // An object of that id that is not an image does not count, and the search goes on in the open
    // stacks.
    TQImage *t_image = t_found != nullptr && t_found->getType() == kTQObjectTypeImage ? static_cast<TQImage *>(t_found)
                                                                                     : TQImageFindInOpenStacks(t_id);
    // The caller owns the copy; windowDragStart destroys it once the driver's loop has returned.
    TQImageBitmap *t_bitmap = nullptr;
    if (t_image == nullptr || !t_image->copyRenderedBitmap(t_bitmap))
        return nullptr;
    return t_bitmap;
}

TQObject *Live(TQObjectHandle *handle)
{
    return handle != nullptr ? handle->get() : nullptr;
}

void SetMouseStack(TQStack *stack)
{
    if (g_mouse_stack == stack)
        return;
    // The new stack is retained before the old one is released, and the early return above keeps
    // the counts unchanged when nothing changes.
    if (stack != nullptr)
        TQEventGetStackSeam().retain_stack(stack);
    if (g_mouse_stack != nullptr)
        TQEventGetStackSeam().release_stack(g_mouse_stack);
    g_mouse_stack = stack;
}

bool Handled(TQMessageStatus status)
{
    return status == kTQMessageStatusHandled;
}

// "dragEnd" to the source; a field that took drops meanwhile stops.
TQMessageStatus SendDragEnd(TQObject *source)
{
    // Tracking ends before the message goes out, so a "dragEnd" handler already finds it stopped.
    TQField *t_field = TQFieldFromObject(source);
    if (t_field != nullptr)
        TQFieldEndDropTracking(t_field);
    return TQObjectSendMessage(source, kTQDragEndName, nullptr, true, false, false);
}

}  // namespace

void TQDispatchSetWidgetDragStart(TQWidgetDragStartFunction function)
{
    s_widget_drag_start = function;
}

void TQDispatch::forgetDrag()
{
    // Besides the handles of a running drag, this drops the last source, target and field, which
    // the end of a drag leaves in place for scripts.
    TQGlobalReleaseHandle(m_drag_from);
    TQGlobalReleaseHandle(m_drop_field);
    TQGlobalReleaseHandle(g_drop_target);
    TQGlobalReleaseHandle(g_drag_source);
    TQGlobalReleaseHandle(m_last_drag_source);
    TQGlobalReleaseHandle(m_last_drop_target);
    TQGlobalReleaseHandle(m_last_drop_field);
    TQFieldEndTextDrag(nullptr);
}

TQObject *TQDispatch::getLastDragSource() const
{
    return Live(m_last_drag_source);
}

TQObject *TQDispatch::getLastDropTarget() const
{
    return Live(m_last_drop_target);
}

TQField *TQDispatch::getLastDropField(int32_t &r_index) const
{
    TQField *t_field = TQFieldFromObject(Live(m_last_drop_field));
    // The index means nothing without its field, so it becomes -1 when the last drop hit no field
    // or that field is gone.
    r_index = t_field != nullptr ? m_last_drop_index : -1;
    return t_field;
}

void TQDispatch::windowDragStart(TQWindowId window)
{
    // m_drag_source stays set while the driver's loop runs, so a pointer move handled inside that
    // loop cannot start a second drag.
    if (!TQModeUsesLocalWindows() || m_drag_source)
        return;
    TQStack *t_stack = findStackOfWindow(window);
    if (t_stack != nullptr)
        t_stack->dragStart();
    // The board and the source are looked at only after dragStart has returned, so what they hold
    // by then decides whether there is a drag.
    TQClipboard *t_board = TQClipboardGetDragBoard();
    TQObject *t_start = Live(g_drag_source);
    // A widget's drag needs the widget layer to let go of the pointer.
    const bool t_refused = IsWidget(t_start) && s_widget_drag_start == nullptr;
    if (t_board != nullptr && !t_board->isEmpty() && t_start != nullptr && !t_refused)
    {
        m_drag_source = true;
        // Reset for each drag, or finishDragDrop would take the source as already told and send no
        // "dragEnd".
        m_drop_handled = false;
        TQImageBitmap *t_image = DragImageBitmap(t_start);
        TQObjectHandleAssign(m_drag_from, t_start);
        TQObjectHandleAssign(m_last_drag_source, t_start);
        // The press that began the drag is over for the source and its card.
        if (IsWidget(t_start))
            s_widget_drag_start(static_cast<TQControl *>(t_start));
        else if (t_start->isControl())
            static_cast<TQControl *>(t_start)->mouseLeave();
        TQStack *t_source_stack = t_start->getStackObject();
        if (t_source_stack != nullptr)
        {
            if (TQCard *t_card = static_cast<TQCard *>(t_source_stack->getCurrentCard()))
                t_card->setMousePressed(false);
            t_source_stack->resetCursor(true);
            t_source_stack->mouseLeave();
        }
        // The board stays locked until the loop is over, the source has been told and the data has
        // been cleared.
        t_board->lock(true);
        TQPoint t_offset = g_drag_state.image_offset;
        // Without a driver the action is 0, which finishDragDrop treats like a drag that was
        // dropped nowhere.
        uint32_t t_action =
            g_ui_driver != nullptr ? g_ui_driver->dragDrop(window, g_drag_state.allowed_actions, t_image, &t_offset) : 0;
        TQImageBitmapDestroy(t_image);
        // finishDragDrop reads the action from the drag state, so the driver's result must be
        // stored before the call.
        g_drag_state.drop_action = int32_t(t_action);
        finishDragDrop(true);
        t_board->clear();
        t_board->unlock();
    }
    else if (t_board != nullptr)
        t_board->clear();
    // Reached by refused drags as well, so a source noted for a drag that never ran does not
    // linger into the next press.
    TQGlobalReleaseHandle(m_drag_from);
    TQGlobalReleaseHandle(g_drop_target);
    TQGlobalReleaseHandle(m_drop_field);
    TQGlobalReleaseHandle(g_drag_source);
    // A field's text that no drag carried is not dragged any more.
    TQFieldEndTextDrag(nullptr);
    m_drag_source = false;
}

void TQDispatch::windowDragEnter(TQWindowId window)
{
    m_drag_target = true;
    // Forgetting the last point makes the first move in this window count, even at the place where
    // the previous drag stopped.
    m_drag_point_known = false;
    // What the drag carries is read now, before any "dragEnter" asks.
    if (TQClipboard *t_board = TQClipboardGetDragBoard())
        (void)t_board->pullUpdates();
    TQStack *t_stack = findStackOfWindow(window);
    if (g_mouse_stack != nullptr && g_mouse_stack != t_stack)
        g_mouse_stack->mouseLeave();
    SetMouseStack(t_stack);
}

uint32_t TQDispatch::windowDragMove(TQWindowId window, int16_t x, int16_t y)
{
    TQStack *t_stack = findStackOfWindow(window);
    if (t_stack == nullptr)
        return 0;
    TQPoint t_point = t_stack->windowPointToCardPoint(TQPoint{x, y});
    uint16_t t_modifiers = uint16_t(g_modifier_state);
    // A repeated move gets the remembered answer and sends nothing. Two moves at 10,20 with the
    // same modifiers do the work once; a changed modifier at 10,20 does it again.
    if (m_drag_point_known && t_point.x == m_drag_point.x && t_point.y == m_drag_point.y &&
        t_modifiers == m_drag_modifiers)
        return uint32_t(g_drag_state.drop_action);
    m_drag_point_known = true;
    m_drag_point = t_point;
    m_drag_modifiers = t_modifiers;
    // The card takes the drop until a control under the pointer does.
    TQObject *t_card = t_stack->getCurrentCard();
    if (Live(g_drop_target) == nullptr && t_card != nullptr)
    {
        // The action is cleared and the target set before "dragEnter" is sent, so an action the
        // handler chooses survives and is what this method returns.
        g_drag_state.drop_action = 0;
        TQObjectHandleAssign(g_drop_target, t_card);
        (void)TQObjectSendMessage(t_card, kTQDragEnterName, nullptr, true, false, false);
    }
    (void)t_stack->mouseMove(t_point.x, t_point.y);
    // Read after mouseMove, so that a choice made while the move was handled is already in the
    // answer.
    return uint32_t(g_drag_state.drop_action);
}

void TQDispatch::windowDragLeave(TQWindowId window)
{
    TQStack *t_stack = findStackOfWindow(window);
    // The stack is told only if the pointer is still recorded as being in it, and before the drop
    // target is let go.
    if (t_stack != nullptr && g_mouse_stack == t_stack)
        t_stack->mouseLeave();
    SetMouseStack(nullptr);
    TQGlobalReleaseHandle(g_drop_target);
    g_drag_state.drop_action = 0;
    // Only what another program offered goes: the engine's own drag keeps
    // its data.
    if (TQClipboard *t_board = TQClipboardGetDragBoard())
        t_board->releaseExternalData();
    m_drag_target = false;
}

uint32_t TQDispatch::windowDrop(TQWindowId window)
{
    // Taken before the messages go out, so the driver gets the action the drop began with,
    // whatever handlers do to the drag state. With 0 there is no "dragDrop" at all.
    uint32_t t_action = uint32_t(g_drag_state.drop_action);
    if (t_action != 0)
        finishDragDrop(false);
    TQStack *t_stack = findStackOfWindow(window);
    SetMouseStack(t_stack);
    // The engine's own drag clears its board when its loop ends.
    if (!m_drag_source)
        if (TQClipboard *t_board = TQClipboardGetDragBoard())
            t_board->clear();
    m_drag_target = false;
    return t_action;
}

void TQDispatch::finishDragDrop(bool from_source)
{
    TQObject *t_source = Live(m_drag_from);
    TQObject *t_target = Live(g_drop_target);
    const int32_t t_action = g_drag_state.drop_action;
    // A drag from elsewhere has no source here and goes on to the drop. For the engine's own drag,
    // no target in its windows or an action of 0 means only "dragEnd" is due.
    if (!m_drop_handled && t_source != nullptr && (t_target == nullptr || t_action == 0))
    {
        m_drop_handled = true;
        (void)SendDragEnd(t_source);
        if (TQField *t_field = TQFieldFromObject(Live(m_drag_from)))
            TQFieldEndTextDrag(t_field);
        return;
    }
    // Once the loop is over only the case above was left to do; a drop on one of the engine's
    // windows was delivered from windowDrop.
    if (from_source)
        return;

    TQField *t_drop_field = TQFieldFromObject(t_target);
    // A field that is not taking drops still gets "dragDrop" as the target, but no text is put
    // into it.
    if (t_drop_field != nullptr && !TQFieldIsDropTarget(t_drop_field))
        t_drop_field = nullptr;
    TQObjectHandleAssign(m_drop_field, t_drop_field);
    int32_t t_index = t_drop_field != nullptr ? TQFieldDropIndex(t_drop_field) : 0;
    // Scripts ask about the drop after it is over.
    TQObjectHandleAssign(m_last_drag_source, t_source);
    TQObjectHandleAssign(m_last_drop_target, t_target);
    TQObjectHandleAssign(m_last_drop_field, t_drop_field);
    m_last_drop_index = t_index;

    TQField *t_source_field = TQFieldFromObject(t_source);
    const bool t_text_drag = t_source_field != nullptr && TQFieldIsDraggingText(t_source_field);
    int32_t t_start = 0, t_end = 0;
    // The range is noted before any message, because the removal at the end needs it after
    // handlers have run.
    if (t_text_drag)
        TQFieldGetDraggedRange(t_source_field, t_start, t_end);

    if (t_text_drag && t_drop_field == t_source_field)
    {
        // Within its own field the text moves or is copied; nothing is
        // taken from the source afterwards.
        TQObjectHandle *t_keep = t_source_field->getHandle() != nullptr ? t_source_field->getHandle()->retain() : nullptr;
        // The end is exclusive: with 5 to 9 dragged, a drop at 5 to 8 lies inside and changes
        // nothing, while one at 9 is carried out.
        bool t_inside = t_index >= t_start && t_index < t_end;
        TQMessageStatus t_status = TQObjectSendMessage(t_source_field, kTQDragDropName, nullptr, true, false, false);
        if (!t_inside && !Handled(t_status) && t_keep != nullptr && t_keep->isValid())
        {
            TQRedrawLockScreen();
            // Action 1 moves the text; with other actions the original stays and the text is
            // inserted at the drop.
            if (t_action == 1)
                (void)TQFieldMoveSelectedText(t_source_field, t_index);
            else
                (void)TQFieldInsertDropped(t_source_field, t_index);
            TQFieldEndDropTracking(t_source_field);
            TQRedrawUnlockScreen();
        }
        if (t_keep != nullptr && t_keep->isValid())
        {
            // Set before "dragEnd" goes out, so the call that follows the driver's loop does not
            // send it again.
            m_drop_handled = true;
            (void)SendDragEnd(t_source_field);
            if (t_keep->isValid())
                TQFieldEndTextDrag(t_source_field);
        }
        if (t_keep != nullptr)
            t_keep->release();
        return;
    }

    TQMessageStatus t_status =
        t_target != nullptr ? TQObjectSendMessage(t_target, kTQDragDropName, nullptr, true, false, false)
                            : kTQMessageStatusNotHandled;
    // The handler may have deleted the field, so it is taken from the handle again and not from
    // t_drop_field.
    TQField *t_field = TQFieldFromObject(Live(m_drop_field));
    if (t_field != nullptr)
    {
        if (!Handled(t_status))
        {
            TQRedrawLockScreen();
            (void)TQFieldInsertDropped(t_field, t_index);
            TQRedrawUnlockScreen();
        }
        if ((t_field = TQFieldFromObject(Live(m_drop_field))) != nullptr)
            TQFieldEndDropTracking(t_field);
    }

    // A drag that came from another program ends here, as there is no source to tell or to take
    // text from.
    t_source = Live(m_drag_from);
    if (t_source == nullptr)
        return;
    m_drop_handled = true;
    t_status = SendDragEnd(t_source);
    t_source_field = TQFieldFromObject(Live(m_drag_from));
    // The source loses its text only for action 1 and only if "dragEnd" was not handled; a handler
    // that takes the message keeps the text in place.
    if (!Handled(t_status) && t_text_drag && t_source_field != nullptr && t_action == 1)
    {
        TQRedrawLockScreen();
        (void)TQFieldDeleteDraggedRange(t_source_field, t_start, t_end);
        TQRedrawUnlockScreen();
    }
    if (t_source_field != nullptr)
        TQFieldEndTextDrag(t_source_field);
}
