#include "engine/exec/field-clipboard.h"

#include "engine/objects/field/field-clipboard.h"
#include "engine/objects/field/field.h"
#include "foundation/string.h"

namespace
{

void CopyOrCut(TQExecContext &ctxt, const TQObjectTextRange &range, bool cut)
{
    if (range.object == nullptr || range.object->getType() != kTQObjectTypeField)
    {
        ctxt.throwError(kTQExecErrorNoTextHolder);
        return;
    }
    TQField *t_field = static_cast<TQField *>(range.object);
    int32_t t_start = int32_t(range.start), t_end = int32_t(range.end);
    bool t_done = cut ? TQFieldCutRange(t_field, range.part_id, t_start, t_end)
                      : TQFieldCopyRange(t_field, range.part_id, t_start, t_end);
    if (!t_done)
        TQResultSetCString(ctxt, "unable to write to clipboard");
}

// The field holding the text focus, or null.
TQField *FocusedField()
{
    TQField *t_field = TQFieldGetActive();
    if (t_field == nullptr || (t_field->getState() & kTQObjectStateFocused) == 0)
        return nullptr;
    return t_field;
}

}  // namespace

void TQInterfaceExecCopyTextOfField(TQExecContext &ctxt, const TQObjectTextRange &range)
{
    CopyOrCut(ctxt, range, false);
}

void TQInterfaceExecCutTextOfField(TQExecContext &ctxt, const TQObjectTextRange &range)
{
    CopyOrCut(ctxt, range, true);
}

bool TQInterfaceCopySelectedTextOfFocusedField(bool cut)
{
    TQField *t_field = FocusedField();
    if (t_field == nullptr || t_field->getSelectionStart() == t_field->getSelectionEnd())
        return false;
    (void)(cut ? TQFieldCutSelection(t_field) : TQFieldCopySelection(t_field));
    return true;
}

bool TQInterfaceDeleteSelectedTextOfFocusedField()
{
    TQField *t_field = FocusedField();
    if (t_field == nullptr)
        return false;
    (void)t_field->deleteSelection(false);
    return true;
}
