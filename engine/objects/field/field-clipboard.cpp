// Field text to and from the system clipboard and the primary selection.
// Only plain text travels: styled text needs the pickled field content,
// which no clipboard path takes from a field yet.

#include "engine/objects/field/field-clipboard.h"
#include "engine/objects/field/field-text.h"
#include "engine/objects/field/field.h"

#include "engine/runtime/clipboard.h"
#include "foundation/string.h"

namespace
{

bool PutText(TQClipboard *clipboard, TQStringRef text)
{
    if (clipboard == nullptr)
        return false;
    TQClipboardLock t_lock(*clipboard);
    clipboard->clear();
    return clipboard->addText(text);
}

bool CopyText(TQClipboard *clipboard, TQStringRef &r_text)
{
    if (clipboard == nullptr)
        return false;
    TQClipboardLock t_lock(*clipboard);
    return clipboard->hasText() && clipboard->copyAsText(r_text);
}

bool Editable(TQField *field)
{
    return field != nullptr && field->getParagraphs() != nullptr && (field->getFlags() & kTQFieldFlagLockText) == 0;
}

}  // namespace

bool TQFieldCopySelection(TQField *field)
{
    if (field == nullptr || field->getParagraphs() == nullptr ||
        (!field->isListField() && field->getSelectionStart() == field->getSelectionEnd()))
        return false;
    TQValueHolder<TQStringObj> t_text;
    if (!field->copySelectedText(t_text.Ref()) || TQStringIsEmpty(t_text.Get()))
        return false;
    return PutText(TQClipboardGetSystem(), t_text.Get());
}

bool TQFieldCutSelection(TQField *field)
{
    if (!Editable(field) || !TQFieldCopySelection(field))
        return false;
    return field->deleteSelection(false);
}

bool TQFieldCopyRange(TQField *field, uint32_t card_id, int32_t start, int32_t end)
{
    TQValueHolder<TQStringObj> t_text;
    if (field == nullptr || start < 0 || end < start || !TQFieldExportText(field, card_id, start, end, t_text.Ref()))
        return false;
    return PutText(TQClipboardGetSystem(), t_text.Get());
}

bool TQFieldCutRange(TQField *field, uint32_t card_id, int32_t start, int32_t end)
{
    return TQFieldCopyRange(field, card_id, start, end) && field->replaceText(card_id, start, end, kTQEmptyString);
}

bool TQFieldPasteText(TQField *field)
{
    TQValueHolder<TQStringObj> t_text;
    if (!Editable(field) || !CopyText(TQClipboardGetSystem(), t_text.Ref()) || TQStringIsEmpty(t_text.Get()))
        return false;
    field->insertTypedText(t_text.Get());
    return true;
}

bool TQFieldPastePrimary(TQField *field, int32_t x, int32_t y)
{
    TQValueHolder<TQStringObj> t_text;
    if (!Editable(field) || !CopyText(TQClipboardGetSelection(), t_text.Ref()) || TQStringIsEmpty(t_text.Get()))
        return false;
    // The text goes where the button was let go, not over the selection.
    int32_t t_at = field->offsetAtPoint(x, y);
    field->cancelSelectionTracking();
    field->setSelection(t_at, t_at, false);
    field->insertTypedText(t_text.Get());
    return true;
}

void TQFieldPublishPrimary(TQField *field)
{
    TQClipboard *t_primary = TQClipboardGetSelection();
    if (field == nullptr || t_primary == nullptr)
        return;
    TQValueHolder<TQStringObj> t_text;
    bool t_selected = (field->isListField() || field->getSelectionStart() != field->getSelectionEnd()) &&
                      field->copySelectedText(t_text.Ref()) && !TQStringIsEmpty(t_text.Get());
    if (t_selected)
    {
        (void)PutText(t_primary, t_text.Get());
        return;
    }
    TQFieldClearOwnedPrimary();
}

void TQFieldClearOwnedPrimary()
{
    TQClipboard *t_primary = TQClipboardGetSelection();
    if (t_primary == nullptr)
        return;
    // Without a pull: what another program owns is not ours to clear.
    t_primary->lock(true);
    if (t_primary->isOwned() && !t_primary->isEmpty())
        t_primary->clear();
    t_primary->unlock();
}

bool TQFieldIsClipboardAction(uint32_t action)
{
    return action == 12 || action == 14 || action == 15;
}

bool TQFieldClipboardAction(TQField *field, uint32_t action)
{
    switch (action)
    {
    case 12:
        (void)TQFieldCutSelection(field);
        return true;
    case 14:
        (void)TQFieldCopySelection(field);
        return true;
    case 15:
        (void)TQFieldPasteText(field);
        return true;
    default:
        return false;
    }
}
