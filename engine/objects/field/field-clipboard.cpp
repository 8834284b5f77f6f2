// Field text to and from the system clipboard and the primary selection.
// Styled text travels as a pickled field content, from which the clipboard
// makes RTF, HTML and plain text for other programs; what other programs
// offer comes back through the readers of those forms.

#include "engine/objects/field/field-clipboard.h"
#include "engine/objects/field/field-html.h"
#include "engine/objects/field/field-rtf.h"
#include "engine/objects/field/field-text.h"
#include "engine/objects/field/field.h"

#include "engine/objects/card/card-data.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/storage/object-pickle.h"
#include "engine/runtime/clipboard.h"
#include "engine/script/exec-context.h"
#include "foundation/data.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

#include <climits>
#include <new>

namespace
{

bool PutText(TQClipboard *clipboard, TQStringRef text)
{
    if (clipboard == nullptr)
        return false;
    // The guard holds the lock over both the clearing and the adding, and lets go on return.
    // Clearing comes first so that no form of the old contents stays beside the new text; the old
    // contents are gone even if the adding fails.
    TQClipboardLock t_lock(*clipboard);
    clipboard->clear();
    return clipboard->addText(text);
}

// Only the styled form is put on the clipboard; the converters below derive the other forms from
// it.
bool PutStyled(TQDataRef styled)
{
    TQClipboard *t_clipboard = TQClipboardGetSystem();
    if (t_clipboard == nullptr)
        return false;
    TQClipboardLock t_lock(*t_clipboard);
    t_clipboard->clear();
    return t_clipboard->addStyledText(styled);
}

bool CopyText(TQClipboard *clipboard, TQStringRef &r_text)
{
    if (clipboard == nullptr)
        return false;
    TQClipboardLock t_lock(*clipboard);
    // The test and the copy run under one lock, so both look at the same contents.
    return clipboard->hasText() && clipboard->copyAsText(r_text);
}

bool Editable(TQField *field)
{
    // Cut and the middle-click paste ask for this alone; TQFieldPasteText and
    // TQFieldPasteParagraphs go through TakesPaste.
    return field != nullptr && field->getParagraphs() != nullptr && (field->getFlags() & kTQFieldFlagLockText) == 0;
}

// A paste also needs a stack that may be changed.
bool TakesPaste(TQField *field)
{
    TQStack *t_stack = field != nullptr ? field->getStackObject() : nullptr;
    // A field without a stack is not refused.
    return Editable(field) && (t_stack == nullptr || !t_stack->getCantModify());
}

// The field whose stack lends fonts and colours to text that belongs to no
// field; one of the engine's own when the templates are not made.
TQField *TemplateField()
{
    if (g_template_field != nullptr)
        return g_template_field;
    // Made on the first call that needs it and kept from then on. It can be null when the
    // allocation fails.
    static TQField *s_field = new (std::nothrow) TQField;
    return s_field;
}

// ---- conversions of styled-text data ----

bool PickleAndFree(TQParagraph *ring, TQDataRef &r_styled)
{
    // A null ring is how the readers below report that they made nothing of their input.
    if (ring == nullptr)
        return false;
    // Pickling gives the ring back, so it is freed here once, whether or not the pickling worked.
    bool t_done = TQFieldPickleParagraphs(ring, nullptr, r_styled);
    TQParagraphFreeRing(ring);
    return t_done;
}

bool RtfToStyled(TQDataRef rtf, TQDataRef &r_styled)
{
    // The reader insists on an error slot, but the value goes no further: a failure shows as a
    // null ring.
    int32_t t_error = 0;
    return PickleAndFree(
        TQFieldBuildParagraphsFromRtfBytes(TemplateField(), TQDataGetBytePtr(rtf), TQDataGetLength(rtf), t_error),
        r_styled);
}

bool HtmlToStyled(TQStringRef html, TQDataRef &r_styled)
{
    return PickleAndFree(TQFieldImportHTML(TemplateField(), html), r_styled);
}

bool ArrayToStyled(TQArrayRef array, TQDataRef &r_styled)
{
    // The builder needs an execution context and the converter is given none, so an empty one
    // serves for the call.
    TQExecContext t_ctxt;
    return PickleAndFree(TQFieldBuildParagraphsFromStyledText(t_ctxt, TemplateField(), array), r_styled);
}

bool TextToStyled(TQStringRef text, TQDataRef &r_styled)
{
    return PickleAndFree(TQFieldBuildParagraphsFromText(TemplateField(), text), r_styled);
}

// The styled data's paragraphs, freed when the holder goes.
class StyledRing
{
public:
    // The ring can be null when the data is not one field content, so each user tests get() before
    // exporting.
    explicit StyledRing(TQDataRef styled) : m_ring(TQFieldUnpickleParagraphs(styled, TemplateField())) {}
    ~StyledRing() { TQParagraphFreeRing(m_ring); }
    // Two holders of one ring would free it twice, so copying is ruled out.
    StyledRing(const StyledRing &) = delete;
    StyledRing &operator=(const StyledRing &) = delete;
    TQParagraph *get() const { return m_ring; }

private:
    TQParagraph *m_ring;
};

bool StyledToText(TQDataRef styled, TQStringRef &r_text)
{
    StyledRing t_ring(styled);
    // The range 0 to INT32_MAX stands for the whole text, here and in the exports below.
    return t_ring.get() != nullptr && TQParagraphsExportText(t_ring.get(), 0, INT32_MAX, r_text);
}

bool StyledToHtml(TQDataRef styled, TQStringRef &r_html)
{
    StyledRing t_ring(styled);
    TQValueHolder<TQDataObj> t_bytes;
    // The exporter delivers bytes. Decoding them as ISO 8859-1 turns each byte into the one
    // character with the same value, so nothing is lost or merged on the way to a string.
    return t_ring.get() != nullptr &&
           TQFieldExportHTML(TemplateField(), t_ring.get(), 0, INT32_MAX, false, t_bytes.Ref()) &&
           TQStringDecode(t_bytes.Get(), kTQStringEncodingISO8859_1, false, r_html);
}

bool StyledToRtf(TQDataRef styled, TQDataRef &r_rtf)
{
    StyledRing t_ring(styled);
    TQValueHolder<TQStringObj> t_rtf;
    // The reverse of the HTML case: the exporter delivers a string, and the clipboard's RTF form
    // is bytes.
    return t_ring.get() != nullptr && TQFieldExportRTF(TemplateField(), t_ring.get(), 0, INT32_MAX, t_rtf.Ref()) &&
           TQStringEncode(t_rtf.Get(), kTQStringEncodingISO8859_1, false, r_rtf);
}

bool StyledToArray(TQDataRef styled, TQArrayRef &r_array)
{
    StyledRing t_ring(styled);
    return t_ring.get() != nullptr && TQParagraphsExportStyledText(t_ring.get(), 0, INT32_MAX, false, false, r_array);
}

}  // namespace

// ---- styled-text data ----

bool TQFieldPickleParagraphs(TQParagraph *ring, TQObject *owner, TQDataRef &r_styled)
{
    // The content is a short-lived wrapper, needed because pickling works on objects and a bare
    // ring is none.
    TQFieldContent *t_content = new (std::nothrow) TQFieldContent;
    if (t_content == nullptr)
        return false;
    t_content->setParagraphs(ring);
    bool t_done = TQObjectPickleSingle(t_content, 0, r_styled);
    (void)t_content->takeParagraphs(owner);
    // The ring was taken out again just before, whether or not the pickling worked, so deleting
    // the wrapper leaves the caller's paragraphs alone.
    delete t_content;
    return t_done;
}

bool TQFieldPickleRange(TQField *field, uint32_t card_id, int32_t start, int32_t end, TQDataRef &r_styled)
{
    // An empty range is refused here; TQFieldCopyRange deals with it before calling.
    if (field == nullptr || start < 0 || end <= start)
        return false;
    // Works on a copy of the range, which PickleAndFree frees, so the field's own paragraphs are
    // not touched.
    return PickleAndFree(TQParagraphsCopyRange(field->getCardParagraphs(card_id), start, end), r_styled);
}

TQParagraph *TQFieldUnpickleParagraphs(TQDataRef styled, TQField *field)
{
    // The result is a ring of objects, which the test below relies on: an object that is its own
    // next is the only one.
    TQObject *t_objects = TQObjectUnpickle(styled, field != nullptr ? field->getStackObject() : nullptr);
    if (t_objects == nullptr)
        return nullptr;
    TQFieldContent *t_content = dynamic_cast<TQFieldContent *>(t_objects);
    TQParagraph *t_ring = nullptr;
    // Anything beside the one content is no styled text.
    if (t_content != nullptr && t_objects->next() == t_objects)
        t_ring = t_content->takeParagraphs(field);
    // Frees all that was unpickled, on a mismatch too. A ring already taken out of its content is
    // not part of that and passes to the caller.
    TQObjectPickleFreeObjects(t_objects);
    return t_ring;
}

TQParagraph *TQFieldCopyClipboardParagraphs(TQClipboard &clipboard, TQField *field)
{
    TQValueHolder<TQDataObj> t_styled;
    // Styled data that cannot be copied or yields no paragraphs is no failure yet: the plain text
    // below is tried next.
    if (clipboard.copyAsStyledText(t_styled.Ref()))
        if (TQParagraph *t_ring = TQFieldUnpickleParagraphs(t_styled.Get(), field))
            return t_ring;
    TQValueHolder<TQStringObj> t_text;
    if (!clipboard.copyAsText(t_text.Ref()))
        return nullptr;
    return TQFieldBuildParagraphsFromText(field, t_text.Get());
}

// Replaces the selection, records the step for undo, then moves the caret and reports the change.
// With 4 to 9 selected and a ring of 3 units, the undo record gets start 4, count 3 and the 5 old
// units, and the caret ends at 7.
bool TQFieldPasteParagraphs(TQField *field, TQParagraph *ring)
{
    if (ring == nullptr || !TakesPaste(field) || field->getOpenCount() == 0)
    {
        // The ring belongs to this function from the call on, so a refusal has to free it too.
        TQParagraphFreeRing(ring);
        return false;
    }
    int32_t t_start = field->getSelectionStart(), t_end = field->getSelectionEnd();
    field->cancelSelectionTracking();
    // Copied before the replacement, as afterwards the old text is no longer in the field to be
    // recorded.
    TQParagraph *t_replaced = TQParagraphsCopyRange(field->getParagraphs(), t_start, t_end);
    // Counted while the ring still stands alone; after the replacement it is part of the field's
    // text.
    int32_t t_count = TQFieldCountUnits(ring);
    // A paste into an empty paragraph takes the pasted paragraph's
    // alignment, indents and list style with its text.
    if (!field->replaceParagraphs(ring, 0, t_start, t_end, false))
    {
        // Nothing was replaced, so the copy meant for the undo record is not needed.
        TQParagraphFreeRing(t_replaced);
        return false;
    }
    field->recordReplacement(t_start, t_count, t_replaced);
    field->setState(true, kTQFieldStateUserEdited);
    field->setSelection(t_start + t_count, t_start + t_count, false);
    field->showCaret(true, true);
    field->notifyTextChanged();
    return true;
}

void TQFieldFillClipboardConverters(TQClipboardConverters &x_converters)
{
    // Each converter answers false when its input cannot be read or its output cannot be made.
    x_converters.rtf_to_styled_text = RtfToStyled;
    x_converters.html_to_styled_text = HtmlToStyled;
    x_converters.styled_array_to_styled_text = ArrayToStyled;
    x_converters.text_to_styled_text = TextToStyled;
    x_converters.styled_text_to_text = StyledToText;
    x_converters.styled_text_to_html = StyledToHtml;
    x_converters.styled_text_to_rtf = StyledToRtf;
    x_converters.styled_text_to_styled_array = StyledToArray;
}

// ---- cut, copy and paste ----

bool TQFieldCopySelection(TQField *field)
{
    // A list field gets past this test with equal selection ends, because its hilited lines are
    // not described by them.
    if (field == nullptr || field->getParagraphs() == nullptr ||
        (!field->isListField() && field->getSelectionStart() == field->getSelectionEnd()))
        return false;
    // A list field's hilited lines need not be one range: they go as text.
    if (field->isListField())
    {
        TQValueHolder<TQStringObj> t_text;
        // With no line hilited this returns before PutText, so the clipboard keeps what it held.
        if (!field->copySelectedText(t_text.Ref()) || TQStringIsEmpty(t_text.Get()))
            return false;
        return PutText(TQClipboardGetSystem(), t_text.Get());
    }
    TQValueHolder<TQDataObj> t_styled;
    // The text is pickled before PutStyled clears the clipboard, so a failed pickling does not
    // cost the old contents.
    return TQFieldPickleRange(field, 0, field->getSelectionStart(), field->getSelectionEnd(), t_styled.Ref()) &&
           PutStyled(t_styled.Get());
}

bool TQFieldCutSelection(TQField *field)
{
    // The order matters: a locked field is turned away before the clipboard changes, and the text
    // is deleted only after it was copied.
    if (!Editable(field) || !TQFieldCopySelection(field))
        return false;
    // The result is that of the deletion. If that fails, the clipboard already holds the copied
    // text.
    return field->deleteSelection(false);
}

bool TQFieldCopyRange(TQField *field, uint32_t card_id, int32_t start, int32_t end)
{
    if (field == nullptr || start < 0 || end < start)
        return false;
    TQValueHolder<TQDataObj> t_styled;
    // An empty range empties the clipboard, as copying empty text does.
    if (start == end)
        return PutText(TQClipboardGetSystem(), kTQEmptyString);
    return TQFieldPickleRange(field, card_id, start, end, t_styled.Ref()) && PutStyled(t_styled.Get());
}

bool TQFieldCutRange(TQField *field, uint32_t card_id, int32_t start, int32_t end)
{
    // A failed copy stops here, so text that did not reach the clipboard is not deleted.
    return TQFieldCopyRange(field, card_id, start, end) && field->replaceText(card_id, start, end, kTQEmptyString);
}

bool TQFieldPasteText(TQField *field)
{
    TQClipboard *t_clipboard = TQClipboardGetSystem();
    if (!TakesPaste(field) || t_clipboard == nullptr)
        return false;
    // Held to the end of the paste, so the tests and the copies see the same contents;
    // TQFieldCopyClipboardParagraphs also expects its caller to hold the lock.
    TQClipboardLock t_lock(*t_clipboard);
    if (!t_clipboard->hasText())
        return false;
    if (t_clipboard->hasStyledText())
        return TQFieldPasteParagraphs(field, TQFieldCopyClipboardParagraphs(*t_clipboard, field));
    // Plain text is typed: it takes the style at the caret.
    TQValueHolder<TQStringObj> t_text;
    // Empty text is refused, so a paste of nothing does not delete the selection.
    if (!t_clipboard->copyAsText(t_text.Ref()) || TQStringIsEmpty(t_text.Get()))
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
    // The text is already in hand at this point, so it is not lost if the primary selection
    // changes once the field's selection collapses to the drop point.
    field->cancelSelectionTracking();
    field->setSelection(t_at, t_at, false);
    // Typed as keys, so short text reaches the field's key handlers.
    field->typeString(t_text.Get());
    return true;
}

void TQFieldPublishPrimary(TQField *field)
{
    TQClipboard *t_primary = TQClipboardGetSelection();
    if (field == nullptr || t_primary == nullptr)
        return;
    TQValueHolder<TQStringObj> t_text;
    // A list field is asked for its text directly, while other fields need a range first. Text
    // that turns out empty counts as nothing selected.
    bool t_selected = (field->isListField() || field->getSelectionStart() != field->getSelectionEnd()) &&
                      field->copySelectedText(t_text.Ref()) && !TQStringIsEmpty(t_text.Get());
    if (t_selected)
    {
        (void)PutText(t_primary, t_text.Get());
        return;
    }
    // Otherwise the primary selection would go on offering text that is no longer selected.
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
    // This lock is taken by hand, not through the guard, so no return may come between it and this
    // line.
    t_primary->unlock();
}

bool TQFieldIsClipboardAction(uint32_t action)
{
    // The same three actions that TQFieldClipboardAction handles; the two lists have to change
    // together.
    return action == 12 || action == 14 || action == 15;
}

// True means the action was one of the three, not that it had an effect: action 12 on a locked
// field copies and deletes nothing and still answers true.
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
