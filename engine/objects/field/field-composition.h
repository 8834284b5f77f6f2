// Text composed by the platform's input method: one composition at a time,
// in the active field, shown in the text (underlined) while the user builds
// it and replaced or thrown away when the input method ends it.
#pragma once

#include "engine/objects/field/field.h"

#include <cstdint>

// Starts a composition in the active field unless one runs; nothing without
// an active field.
void TQFieldBeginComposition();
// The caret inside the composed text (0 is its start); the field's caret
// goes there.
void TQFieldSetCompositionCursor(int32_t offset);
// The clause the input method works on, relative to the composed text.
void TQFieldSetCompositionClause(int32_t start, int32_t end);
// The composed text's range in the composing field's text; false when no
// composition runs.
bool TQFieldGetComposition(int32_t &r_start, int32_t &r_end);
// The field composing now, or null.
TQField *TQFieldGetComposingField();
// Deletes the composed text (a user's edit), keeping the composition.
void TQFieldClearComposedText();
