#include "engine/exec/field-selection.h"

#include "engine/objects/field/field.h"
#include "engine/objects/object/chunk-objects.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/event-queue.h"
#include "foundation/error.h"
#include "foundation/string.h"

namespace
{

constexpr uint32_t kPrepositionAfter = 1;
constexpr uint32_t kPrepositionBefore = 4;

TQField *OpenField(TQObject *object)
{
    if (object == nullptr || object->getType() != kTQObjectTypeField || object->getOpenCount() == 0)
        return nullptr;
    return static_cast<TQField *>(object);
}

// The 1-based paragraphs holding start and, until end, the last one.
void LinesOfRange(TQField *field, int32_t start, int32_t end, uint32_t &r_first, uint32_t &r_last)
{
    r_first = r_last = 1;
    TQParagraph *t_ring = field->getParagraphs();
    if (t_ring == nullptr)
        return;
    int32_t t_total = 0;
    uint32_t t_number = 0;
    TQParagraph *t_paragraph = t_ring;
    bool t_first_found = false;
    do
    {
        t_number++;
        t_total += t_paragraph->getLength() + 1;
        if (!t_first_found && t_total > start)
        {
            r_first = t_number;
            t_first_found = true;
        }
        if (t_first_found)
        {
            r_last = t_number;
            if (t_total >= end)
                return;
        }
        t_paragraph = t_paragraph->nextParagraph();
    } while (t_paragraph != t_ring);
}

}  // namespace

void TQInterfaceExecSelectTextOfField(TQExecContext &ctxt, uint32_t preposition, const TQObjectTextRange &range)
{
    (void)ctxt;
    TQField *t_field = OpenField(range.object);
    if (t_field == nullptr)
        return;
    int32_t t_start = int32_t(range.start), t_end = int32_t(range.end);
    if (preposition == kPrepositionBefore)
        t_end = t_start;
    else if (preposition == kPrepositionAfter)
        t_start = t_end;
    (void)t_field->selectTextRange(t_start, t_end, true, true);
}

void TQInterfaceExecSelectAllTextOfField(TQExecContext &ctxt, TQObject *field, uint32_t part_id)
{
    (void)ctxt;
    (void)part_id;
    TQField *t_field = OpenField(field);
    if (t_field != nullptr)
        (void)t_field->selectTextRange(0, INT32_MAX, true, true);
}

namespace
{

// "card field" where the stack takes HyperCard's addressing and the field
// lies on the card itself.
const char *FieldWord(TQField *field)
{
    TQObject *t_owner = field->getOwner();
    TQStack *t_stack = field->getStackObject();
    bool t_card = t_owner != nullptr && t_owner->getType() == kTQObjectTypeCard && t_stack != nullptr &&
                  t_stack->getLegacyAddressing();
    return t_card ? "card field" : "field";
}

// The chunk, lines, location or field of [start, end) of the shown text.
void DescribeRange(TQExecContext &ctxt, TQField *field, int32_t start, int32_t end, TQFieldSelectionForm form,
                   TQStringRef &r_result)
{
    bool t_made = false;
    if (form == TQFieldSelectionForm::kLoc)
    {
        TQRectangle t_caret = field->getCaretRect(start);
        t_made = TQStringFormat(r_result, "%d,%d", int(t_caret.x), int(t_caret.y + t_caret.height));
    }
    else
    {
        uint32_t t_number = 0;
        if (!field->getUIntProperty(ctxt, 0, kTQPropertyNumber, false, t_number))
            return;
        const char *t_word = FieldWord(field);
        if (form == TQFieldSelectionForm::kField)
            t_made = TQStringFormat(r_result, "%s %u", t_word, t_number);
        else if (form == TQFieldSelectionForm::kChunk)
        {
            int32_t t_from = start, t_to = end;
            field->indicesToCharRange(0, t_from, t_to);
            t_made = TQStringFormat(r_result, "char %d to %d of %s %u", int(t_from + 1), int(t_to), t_word, t_number);
        }
        else
        {
            uint32_t t_first = 1, t_last = 1;
            LinesOfRange(field, start, end, t_first, t_last);
            t_made = t_first == t_last
                         ? TQStringFormat(r_result, "line %u of %s %u", t_first, t_word, t_number)
                         : TQStringFormat(r_result, "line %u to %u of %s %u", t_first, t_last, t_word, t_number);
        }
    }
    if (!t_made)
        ctxt.status = kTQExecStatusError;
}

// The range's text, or any other form of it.
void DescribeOrCopy(TQExecContext &ctxt, TQField *field, int32_t start, int32_t end, TQFieldSelectionForm form,
                    TQStringRef &r_result)
{
    if (form != TQFieldSelectionForm::kText)
        return DescribeRange(ctxt, field, start, end, form, r_result);
    if (!TQFieldExportText(field, 0, start, end, r_result))
    {
        TQErrorReset();
        ctxt.status = kTQExecStatusError;
    }
}

}  // namespace

void TQFieldDescribeRange(TQExecContext &ctxt, TQField *field, int32_t start, int32_t end, TQFieldSelectionForm form,
                          TQStringRef &r_result)
{
    r_result = nullptr;
    DescribeRange(ctxt, field, start, end, form, r_result);
}

void TQFieldDescribeSelection(TQExecContext &ctxt, TQField *field, TQFieldSelectionForm form, TQStringRef &r_result)
{
    r_result = nullptr;
    int32_t t_start = 0, t_end = 0;
    if (field == nullptr || field->getOpenCount() == 0 ||
        (form != TQFieldSelectionForm::kField && !field->getSelectedRange(false, t_start, t_end, false, false)))
    {
        r_result = TQValueRetain(kTQEmptyString);
        return;
    }
    if (form != TQFieldSelectionForm::kText)
        return DescribeRange(ctxt, field, t_start, t_end, form, r_result);
    if (!field->copySelectedText(r_result))
        ctxt.status = kTQExecStatusError;
}

void TQFieldDescribeFound(TQExecContext &ctxt, TQFieldSelectionForm form, TQStringRef &r_result)
{
    r_result = nullptr;
    TQField *t_field = TQFieldGetFound();
    int32_t t_start = 0, t_end = 0;
    // The found field is kept for a closed field too; only the forms that
    // describe its text need it open.
    bool t_closed = t_field != nullptr && t_field->getOpenCount() == 0 && form != TQFieldSelectionForm::kField;
    if (t_field == nullptr || t_closed || !t_field->getFoundRange(false, false, t_start, t_end))
    {
        r_result = TQValueRetain(kTQEmptyString);
        return;
    }
    DescribeOrCopy(ctxt, t_field, t_start, t_end, form, r_result);
}

namespace
{

// The unit of the field's text at the point (card coordinates), or the field
// itself; empty without a field or where no text is.
void DescribeAtPoint(TQExecContext &ctxt, TQField *field, int32_t x, int32_t y, TQFieldClickUnit unit,
                     TQFieldSelectionForm form, TQStringRef &r_result)
{
    r_result = nullptr;
    int32_t t_start = 0, t_end = 0;
    if (field == nullptr ||
        (form != TQFieldSelectionForm::kField &&
         !field->locateCharAtPoint(x, y, unit == TQFieldClickUnit::kLine, unit == TQFieldClickUnit::kWord, false,
                                   t_start, t_end)))
    {
        r_result = TQValueRetain(kTQEmptyString);
        return;
    }
    DescribeOrCopy(ctxt, field, t_start, t_end, form, r_result);
}

}  // namespace

void TQFieldDescribeClick(TQExecContext &ctxt, TQFieldClickUnit unit, TQFieldSelectionForm form,
                          TQStringRef &r_result)
{
    DescribeAtPoint(ctxt, TQFieldGetClicked(), g_click_x, g_click_y, unit, form, r_result);
}

void TQFieldDescribeMouse(TQExecContext &ctxt, TQFieldClickUnit unit, TQFieldSelectionForm form,
                          TQStringRef &r_result)
{
    TQControl *t_control = TQGetMouseControl();
    TQField *t_field = t_control != nullptr && t_control->getType() == kTQObjectTypeField
                           ? static_cast<TQField *>(t_control)
                           : nullptr;
    DescribeAtPoint(ctxt, t_field, g_mouse_x, g_mouse_y, unit, form, r_result);
}

void TQInterfaceExecFind(TQExecContext &ctxt, uint32_t mode, TQStringRef text, TQObject *field)
{
    if (TQStringGetLength(text) == 0)
    {
        TQField *t_found = TQFieldGetFound();
        if (t_found != nullptr)
            t_found->clearFoundText();
        TQResultSetCString(ctxt, "not found");
        return;
    }
    TQStack *t_stack = TQStackGetDefault();
    if (t_stack == nullptr)
    {
        TQResultSetCString(ctxt, "not found");
        return;
    }
    t_stack->findText(ctxt, mode, text, field);
}
