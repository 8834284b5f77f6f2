// The undo records of typing: what a deletion took, what typing put in and
// what it replaced, and undoing each so that undoing again redoes it.

#include "engine/objects/field/field.h"

#include "engine/objects/card/card-data.h"
#include "engine/objects/messages/undo-list.h"
#include "foundation/string.h"

#include <algorithm>
#include <new>

namespace
{

constexpr uint32_t kKindDeleted = 4;
constexpr uint32_t kKindReinserted = 5;
constexpr uint32_t kKindTyped = 6;
constexpr uint32_t kKindMoved = 7;

// Characters of a saved ring: its lengths and one per break between them.
int32_t CountRing(TQParagraph *ring)
{
    return TQFieldCountUnits(ring);
}

TQParagraph *CopyRing(TQParagraph *ring)
{
    TQParagraph *t_copy = nullptr;
    bool t_failed = false;
    TQFieldForEachParagraph(ring, [&t_copy, &t_failed](TQParagraph *p) {
        TQParagraph *t_paragraph = t_failed ? nullptr : new (std::nothrow) TQParagraph(*p);
        if (t_paragraph == nullptr)
            t_failed = true;
        else
            t_paragraph->appendToList(t_copy);
    });
    if (t_failed)
        TQParagraphFreeRing(t_copy);
    return t_copy;
}

}  // namespace

TQParagraph *TQParagraphsCopyRange(TQParagraph *ring, int32_t start, int32_t end)
{
    if (ring == nullptr || start >= end)
        return nullptr;
    TQParagraph *t_copy = nullptr;
    int32_t t_offset = 0;
    bool t_failed = false;
    TQParagraph *t_paragraph = ring;
    do
    {
        int32_t t_length = t_paragraph->getLength();
        // Every paragraph that the range touches, an empty piece of it
        // when only the break before or after it is inside.
        if (start <= t_offset + t_length && end >= t_offset)
        {
            TQParagraph *t_piece = t_paragraph->copyRange(start - t_offset, end - t_offset);
            if (t_piece == nullptr)
            {
                t_failed = true;
                break;
            }
            t_piece->appendToList(t_copy);
        }
        t_offset += t_length + 1;
        t_paragraph = t_paragraph->nextParagraph();
    } while (t_paragraph != ring && t_offset <= end);
    if (t_failed)
        TQParagraphFreeRing(t_copy);
    return t_copy;
}

TQParagraph *TQField::copyRangeParagraphs(int32_t start, int32_t end)
{
    return TQParagraphsCopyRange(m_paragraphs, start, end);
}

void TQField::recordDeletion(int32_t start, int32_t end)
{
    recordDeletedParagraphs(start, copyRangeParagraphs(start, end));
}

void TQField::recordDeletedParagraphs(int32_t start, TQParagraph *removed)
{
    g_undo_list.clear();
    // Without the text to give back the deletion cannot be undone.
    if (removed == nullptr)
        return;
    TQUndoRecord *t_record = new (std::nothrow) TQUndoRecord;
    if (t_record == nullptr)
    {
        TQParagraphFreeRing(removed);
        return;
    }
    t_record->kind = kKindDeleted;
    t_record->start = start;
    t_record->paragraphs = removed;
    g_undo_list.recordAction(this, t_record);
}

void TQField::recordReplacement(int32_t start, int32_t count, TQParagraph *replaced)
{
    g_undo_list.clear();
    TQUndoRecord *t_record = new (std::nothrow) TQUndoRecord;
    if (t_record == nullptr)
    {
        TQParagraphFreeRing(replaced);
        return;
    }
    t_record->kind = kKindTyped;
    t_record->start = start;
    t_record->count = count;
    t_record->paragraphs = replaced;
    g_undo_list.recordAction(this, t_record);
}

void TQField::dropUndo()
{
    TQUndoEntry *t_newest = g_undo_list.getLastEntry();
    if (t_newest != nullptr && t_newest->getObject() == this)
        g_undo_list.clear();
}

void TQField::recordTyping(int32_t start, int32_t count)
{
    TQUndoEntry *t_newest = g_undo_list.getLastEntry();
    TQUndoRecord *t_last = t_newest != nullptr && t_newest->getObject() == this ? t_newest->getRecord() : nullptr;
    if (t_last != nullptr && (t_last->kind == kKindDeleted || t_last->kind == kKindTyped) &&
        t_last->start + t_last->count == start)
    {
        // The deleted text stays as what the typing replaced.
        if (t_last->kind == kKindDeleted)
            t_last->count = 0;
        t_last->kind = kKindTyped;
        t_last->count += count;
        return;
    }
    g_undo_list.clear();
    TQUndoRecord *t_record = new (std::nothrow) TQUndoRecord;
    if (t_record == nullptr)
        return;
    t_record->kind = kKindTyped;
    t_record->start = start;
    t_record->count = count;
    g_undo_list.recordAction(this, t_record);
}

namespace
{

// The ring goes in at the offset of the shown text and is selected; the
// field owns it then. False when it could not go in.
bool InsertAt(TQField *field, TQParagraph *ring, int32_t at)
{
    int32_t t_count = CountRing(ring);
    if (!field->replaceParagraphs(ring, 0, at, at, true))
        return false;
    field->setSelection(at, at + t_count, false);
    return true;
}

}  // namespace

void TQField::undo(TQUndoRecord *record)
{
    if (record->kind < kKindDeleted || record->kind > kKindMoved)
    {
        TQControl::undo(record);
        return;
    }
    if (getOpenCount() == 0 || m_paragraphs == nullptr)
        return;
    switch (record->kind)
    {
    case kKindDeleted:
    {
        TQParagraph *t_copy = CopyRing(record->paragraphs);
        if (t_copy != nullptr && InsertAt(this, t_copy, record->start))
            record->kind = kKindReinserted;
        break;
    }
    case kKindReinserted:
        if (deleteTextRange(0, record->start, record->start + CountRing(record->paragraphs), kTQEmptyString, true,
                            kTQParagraphDeleteKeepStyle))
            record->kind = kKindDeleted;
        break;
    case kKindTyped:
    case kKindMoved:
    {
        // What is there now is kept, so that undoing again puts it back.
        int32_t t_total = TQFieldCountUnits(m_paragraphs);
        int32_t t_end = std::min(record->start + record->count, t_total);
        TQParagraph *t_now = copyRangeParagraphs(record->start, t_end);
        if (t_end > record->start && t_now == nullptr)
            break;
        if (!deleteTextRange(0, record->start, t_end, kTQEmptyString, true, kTQParagraphDeleteKeepStyle))
        {
            TQParagraphFreeRing(t_now);
            break;
        }
        int32_t t_at = record->kind == kKindMoved ? record->old_start : record->start;
        TQParagraph *t_saved = record->paragraphs;
        record->paragraphs = nullptr;
        record->count = 0;
        if (t_saved != nullptr)
        {
            int32_t t_count = CountRing(t_saved);
            if (InsertAt(this, t_saved, t_at))
                record->count = t_count;
        }
        else
            setSelection(t_at, t_at, false);
        if (record->kind == kKindMoved)
            std::swap(record->start, record->old_start);
        record->paragraphs = t_now;
        break;
    }
    default:
        break;
    }
    setState(true, kTQFieldStateUserEdited);
    // The field undone in takes the focus, keeping the selection made.
    if ((getState() & kTQObjectStateFocused) == 0)
        (void)selectTextRange(m_sel_start, m_sel_end, true, true);
    showCaret(true, true);
    notifyTextChanged();
}
