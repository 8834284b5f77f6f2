// Input-method composition in a field: the composed text lives in the text
// itself, replaced by each new version the input method offers, never
// recorded for undo and never reported as a change until the composition
// ends in typed text.

#include "engine/objects/field/field-composition.h"

#include "engine/objects/messages/mode-hooks.h"
#include "engine/runtime/object-handle.h"
#include "foundation/string.h"

#include <algorithm>

namespace
{

struct Composition
{
    // The composing field, retained; null when no composition runs.
    TQObjectHandle *field = nullptr;
    int32_t start = 0;
    int32_t length = 0;
    int32_t caret = 0;
    int32_t clause_start = 0;
    int32_t clause_end = 0;
};
Composition s_composition;

void Clear()
{
    if (s_composition.field != nullptr)
        s_composition.field->release();
    s_composition = Composition{};
}

// The composed text of the field replaced by the text; false when the field
// shows none of it.
bool ReplaceComposed(TQField *field, TQStringRef text)
{
    int32_t t_start = s_composition.start;
    if (!field->deleteTextRange(0, t_start, t_start + s_composition.length, text, true,
                                kTQParagraphDeleteKeepStyle))
        return false;
    field->setState(true, kTQFieldStateUserEdited);
    s_composition.length = int32_t(TQStringGetLength(text));
    s_composition.caret = 0;
    return true;
}

}  // namespace

TQField *TQFieldGetComposingField()
{
    if (s_composition.field == nullptr)
        return nullptr;
    TQObject *t_object = s_composition.field->get();
    if (t_object == nullptr)
    {
        // The field went while composing.
        Clear();
        return nullptr;
    }
    return static_cast<TQField *>(t_object);
}

void TQFieldBeginComposition()
{
    if (TQFieldGetComposingField() != nullptr)
        return;
    TQField *t_field = TQFieldGetActive();
    if (t_field == nullptr || t_field->getHandle() == nullptr)
        return;
    s_composition.field = t_field->getHandle()->retain();
    s_composition.start = t_field->getCaretOffset();
    s_composition.length = 0;
    s_composition.caret = 0;
}

void TQFieldSetCompositionCursor(int32_t offset)
{
    TQField *t_field = TQFieldGetComposingField();
    if (t_field == nullptr)
        return;
    s_composition.caret = std::clamp(offset, 0, s_composition.length);
    int32_t t_caret = s_composition.start + s_composition.caret;
    t_field->setSelection(t_caret, t_caret, false);
    t_field->showCaret(true, false);
}

void TQFieldSetCompositionClause(int32_t start, int32_t end)
{
    s_composition.clause_start = start;
    s_composition.clause_end = end;
}

bool TQFieldGetComposition(int32_t &r_start, int32_t &r_end)
{
    if (TQFieldGetComposingField() == nullptr)
        return false;
    r_start = s_composition.start;
    r_end = s_composition.start + s_composition.length;
    return true;
}

void TQFieldClearComposedText()
{
    TQField *t_field = TQFieldGetComposingField();
    if (t_field == nullptr || s_composition.length == 0)
        return;
    (void)ReplaceComposed(t_field, kTQEmptyString);
}

bool TQField::insertComposedText(TQStringRef text)
{
    if (TQFieldGetComposingField() != this)
        return false;
    // A selection gives way to the composition as it would to typing.
    if (s_composition.length == 0)
    {
        if (m_sel_start != m_sel_end)
            (void)deleteSelection(false);
        s_composition.start = getCaretOffset();
    }
    (void)ReplaceComposed(this, text);
    return true;
}

bool TQField::stopComposition(bool discard, bool sync)
{
    if (TQFieldGetComposingField() != this)
        return sync;
    if (sync)
    {
        // The input method may end the composition itself as it resets.
        TQModeSetImePosition(this, false, 0, 0);
        if (TQFieldGetComposingField() != this)
            return true;
    }
    if (discard && s_composition.length != 0)
        (void)ReplaceComposed(this, kTQEmptyString);
    Clear();
    showCaret(false, false);
    return true;
}

bool TQField::getCompositionCaretRect(TQRectangle &r_rect, int32_t offset)
{
    if (TQFieldGetComposingField() != this || offset > s_composition.length)
        return false;
    if (offset < 0)
        offset = s_composition.caret;
    r_rect = getCaretRect(s_composition.length != 0 ? s_composition.start + offset : getCaretOffset());
    return true;
}
