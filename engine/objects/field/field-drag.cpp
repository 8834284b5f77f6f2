// A field's part in drag and drop: its selected text dragged out and text
// dropped in.
#include "engine/objects/field/field-drag.h"

#include "engine/objects/card/card-data.h"
#include "engine/objects/field/field-clipboard.h"
#include "engine/objects/field/field.h"
#include "engine/objects/field/paragraph.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/messages/undo-list.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/clipboard.h"
#include "engine/runtime/drag-state.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/ui-driver.h"
#include "engine/script/statement.h"
#include "foundation/data.h"
#include "foundation/string.h"

#include <new>

namespace
{

constexpr uint32_t kStateScrollbarTracked = 0xC000;
constexpr uint32_t kUndoMoved = 7;
constexpr uint32_t kUndoTyped = 6;

// The field whose selected text the drag carries, and that text's range as
// the drag began (the selection may change while it runs).
struct DraggedText
{
    TQObjectHandle *field = nullptr;
    int32_t start = 0;
    int32_t end = 0;
};
DraggedText s_dragged;
// Where the caret of the drag over a field stands.
int32_t s_drop_caret = 0;

constexpr uint32_t kCursorArrow = 1;
constexpr uint32_t kCursorIBeam = 9;

// From another program the text is copied unless Option asks for the drag's
// own choice; from the engine it moves unless Control copies.
void ChooseDropAction()
{
    const bool t_from_engine = g_dispatch != nullptr && g_dispatch->isDragSource();
    const bool t_copy = t_from_engine ? (g_modifier_state & kTQModifierControl) != 0
                                      : (g_modifier_state & kTQModifierOption) == 0;
    g_drag_state.drop_action = t_copy ? 2 : 2 - int32_t(g_drag_state.allowed_actions & 1);
}

bool Editable(const TQField *field)
{
    return (field->getFlags() & kTQFieldFlagLockText) == 0 && field->getParagraphs() != nullptr;
}

// The selected text onto the drag board: styled from a text field (the
// board offers it as RTF, HTML and plain text too), plain from a list.
bool PutSelectionOnBoard(TQField *field, TQClipboard &board)
{
    if (!field->isListField())
    {
        TQValueHolder<TQDataObj> t_styled;
        const int32_t t_start = field->getSelectionStart(), t_end = field->getSelectionEnd();
        return t_start < t_end && TQFieldPickleRange(field, 0, t_start, t_end, t_styled.Ref()) &&
               board.addStyledText(t_styled.Get());
    }
    TQValueHolder<TQStringObj> t_text;
    return field->copySelectedText(t_text.Ref()) && !TQStringIsEmpty(t_text.Get()) && board.addText(t_text.Get());
}

}  // namespace

TQField *TQFieldFromObject(TQObject *object)
{
    return object != nullptr && object->getType() == kTQObjectTypeField ? static_cast<TQField *>(object) : nullptr;
}

bool TQFieldIsDropTarget(const TQField *field)
{
    return field != nullptr && (field->getState() & kTQFieldStateDropTarget) != 0;
}

bool TQFieldIsDraggingText(const TQField *field)
{
    return field != nullptr && s_dragged.field != nullptr && s_dragged.field->get() == field;
}

void TQFieldGetDraggedRange(const TQField *field, int32_t &r_start, int32_t &r_end)
{
    r_start = r_end = 0;
    if (TQFieldIsDraggingText(field))
    {
        r_start = s_dragged.start;
        r_end = s_dragged.end;
    }
}

void TQField::dragStart()
{
    if ((getState() & kStateScrollbarTracked) != 0)
        return;
    const bool t_pending = (getState() & kTQFieldStatePendingDrag) != 0;
    if ((getFlags() & kTQFieldFlagLockText) == 0 && !t_pending)
        return;
    TQObjectHandle *t_keep = getHandle() != nullptr ? getHandle()->retain() : nullptr;
    TQMessageStatus t_status = TQObjectSendMessage(this, kTQDragStartName, nullptr, true, false, false);
    if (t_keep == nullptr || !t_keep->isValid())
    {
        if (t_keep != nullptr)
            t_keep->release();
        return;
    }
    TQObjectHandleAssign(g_drag_source, this);
    TQClipboard *t_board = TQClipboardGetDragBoard();
    if (t_status != kTQMessageStatusHandled && t_pending && t_board != nullptr)
    {
        t_board->clear();
        if (PutSelectionOnBoard(this, *t_board))
        {
            g_drag_state.allowed_actions = 1 | 2;
            TQGlobalReleaseHandle(s_dragged.field);
            s_dragged.field = t_keep->retain();
            s_dragged.start = getSelectionStart();
            s_dragged.end = getSelectionEnd();
        }
        else
            g_drag_state.allowed_actions = 0;
    }
    t_keep->release();
}

void TQFieldEndTextDrag(TQField *field)
{
    if (field != nullptr)
        field->setState(false, kTQFieldStatePendingDrag);
    if (field == nullptr || TQFieldIsDraggingText(field))
        TQGlobalReleaseHandle(s_dragged.field);
}

bool TQFieldBeginDropTracking(TQField *field)
{
    TQClipboard *t_board = TQClipboardGetDragBoard();
    if (field == nullptr || !Editable(field) || t_board == nullptr || !t_board->hasText())
        return false;
    field->setState(false, kTQControlStatePressed);
    field->setState(true, kTQFieldStateDropTarget);
    g_drag_state.drop_action = 2;
    TQFieldTrackDrop(field);
    // Held beyond the text, the pointer scrolls it.
    if (g_ui_driver != nullptr)
        (void)g_ui_driver->addTimer(field->getHandle(), kTQInternal2Name, g_syncrate > 0 ? g_syncrate : 1);
    return true;
}

void TQFieldTrackDrop(TQField *field)
{
    // Beyond the text too: the engine's own drag loop delivers no timers, so
    // there only the pointer's moves scroll.
    if (field != nullptr)
        field->showDropCaret();
}

void TQField::showDropCaret()
{
    if (!TQFieldIsDropTarget(this) || getParagraphs() == nullptr)
        return;
    cancelSelectionTracking();
    s_drop_caret = offsetAtPoint(getLastMouseX(), getLastMouseY());
    showCaret(true, false);
    ChooseDropAction();
}

int32_t TQFieldDropCaretOffset()
{
    return s_drop_caret;
}

void TQField::updateDragCursor()
{
    TQStack *t_stack = getStackObject();
    if (t_stack == nullptr || getParagraphs() == nullptr)
        return;
    const int32_t t_at = offsetAtPoint(getLastMouseX(), getLastMouseY());
    const bool t_over = t_at >= getSelectionStart() && t_at < getSelectionEnd();
    t_stack->setCursor(t_over ? kCursorArrow : kCursorIBeam, false);
}

void TQFieldEndDropTracking(TQField *field)
{
    if (!TQFieldIsDropTarget(field))
        return;
    field->cancelSelectionTracking();
    // The I-beam the pointer asked for over the text is given back.
    if ((field->getState() & kTQFieldStateCursorSet) != 0)
        if (TQStack *t_stack = field->getStackObject())
            t_stack->endIBeamCursor();
    field->setState(false, kTQFieldStateDropTarget | kTQFieldStateCursorSet);
    field->redrawTextRect(field->getTextRect());
    // A focused field shows its own caret again.
    if ((field->getState() & kTQObjectStateFocused) != 0)
        field->showCaret(false, false);
}

int32_t TQFieldDropIndex(TQField *field)
{
    if (field == nullptr)
        return 0;
    // Where the caret shows, though the text scrolled under the pointer
    // since.
    if (TQFieldIsDropTarget(field))
        return s_drop_caret;
    return field->offsetAtPoint(field->getLastMouseX(), field->getLastMouseY());
}

bool TQFieldMoveSelectedText(TQField *field, int32_t index)
{
    if (field == nullptr || !Editable(field))
        return false;
    const int32_t t_start = field->getSelectionStart(), t_end = field->getSelectionEnd();
    if (t_start == t_end || (index >= t_start && index <= t_end))
        return false;
    TQParagraph *t_moved = field->copyRangeParagraphs(t_start, t_end);
    TQParagraph *t_saved = field->copyRangeParagraphs(t_start, t_end);
    TQUndoRecord *t_record = new (std::nothrow) TQUndoRecord;
    if (t_moved == nullptr || t_saved == nullptr || t_record == nullptr)
    {
        TQParagraphFreeRing(t_moved);
        TQParagraphFreeRing(t_saved);
        delete t_record;
        return false;
    }
    const int32_t t_count = TQFieldCountUnits(t_moved);
    field->cancelSelectionTracking();
    if (!field->deleteTextRange(0, t_start, t_end, kTQEmptyString, true, kTQParagraphDeleteKeepStyle))
    {
        TQParagraphFreeRing(t_moved);
        TQParagraphFreeRing(t_saved);
        delete t_record;
        return false;
    }
    // Past the selection the offsets moved back by what was taken out.
    const int32_t t_at = index > t_end ? index - (t_end - t_start) : index;
    if (!field->replaceParagraphs(t_moved, 0, t_at, t_at, true))
    {
        // The text goes back where it was rather than being lost.
        (void)field->replaceParagraphs(t_saved, 0, t_start, t_start, true);
        delete t_record;
        return false;
    }
    g_undo_list.clear();
    t_record->kind = kUndoMoved;
    t_record->start = t_at;
    t_record->old_start = t_start;
    t_record->count = t_count;
    t_record->paragraphs = t_saved;
    g_undo_list.recordAction(field, t_record);
    field->setState(true, kTQFieldStateUserEdited);
    (void)field->selectTextRange(t_at, t_at + t_count, true, true);
    field->redrawTextRect(field->getTextRect());
    field->notifyTextChanged();
    return true;
}

bool TQFieldInsertDropped(TQField *field, int32_t index)
{
    TQClipboard *t_board = TQClipboardGetDragBoard();
    if (field == nullptr || !Editable(field) || t_board == nullptr)
        return false;
    TQClipboardLock t_lock(*t_board);
    if (!t_board->hasText())
        return false;
    field->cancelSelectionTracking();
    field->setSelection(index, index, false);
    if (t_board->hasStyledText())
    {
        if (!TQFieldPasteParagraphs(field, TQFieldCopyClipboardParagraphs(*t_board, field)))
            return false;
    }
    else
    {
        // Plain text is typed: it takes the style at the drop point.
        TQValueHolder<TQStringObj> t_text;
        if (!t_board->copyAsText(t_text.Ref()) || TQStringIsEmpty(t_text.Get()))
            return false;
        field->insertTypedText(t_text.Get());
    }
    TQUndoEntry *t_newest = g_undo_list.getLastEntry();
    if (t_newest != nullptr && t_newest->getObject() == field && t_newest->getRecord()->kind == kUndoTyped)
    {
        const TQUndoRecord *t_record = t_newest->getRecord();
        (void)field->selectTextRange(t_record->start, t_record->start + t_record->count, true, true);
    }
    return true;
}

bool TQFieldDeleteDraggedRange(TQField *field, int32_t start, int32_t end)
{
    if (field == nullptr || !Editable(field) || start >= end)
        return false;
    field->cancelSelectionTracking();
    field->setSelection(start, end, false);
    return field->deleteSelection(false);
}
