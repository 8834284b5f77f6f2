// A field's text through the clipboards: cut, copy and paste of plain text on
// the system clipboard, and the primary selection that holds the selected
// text and a middle click pastes.
#pragma once

#include "foundation/value.h"

#include <cstdint>

class TQField;

// The selected text onto the system clipboard; false when nothing is
// selected or the clipboard refuses it.
[[nodiscard]] bool TQFieldCopySelection(TQField *field);
// As copy, then the selection is deleted as a user's edit; false when
// nothing was copied (the text stays).
[[nodiscard]] bool TQFieldCutSelection(TQField *field);
// The text of [start, end) on the card (0: the shown one) onto the system
// clipboard; cut then deletes it. False when the text cannot be read or the
// clipboard refuses it (nothing deleted then).
[[nodiscard]] bool TQFieldCopyRange(TQField *field, uint32_t card_id, int32_t start, int32_t end);
[[nodiscard]] bool TQFieldCutRange(TQField *field, uint32_t card_id, int32_t start, int32_t end);
// The system clipboard's text typed over the selection; false when it holds
// no text.
[[nodiscard]] bool TQFieldPasteText(TQField *field);
// The primary selection's text inserted at the field point (x, y).
[[nodiscard]] bool TQFieldPastePrimary(TQField *field, int32_t x, int32_t y);
// After a selection ends: its text becomes the primary selection, or, with
// nothing selected, a primary selection the engine still owns is cleared.
void TQFieldPublishPrimary(TQField *field);
// Clears the primary selection when the engine owns it.
void TQFieldClearOwnedPrimary();
// The key actions 12 (cut), 14 (copy) and 15 (paste); the key is handled.
bool TQFieldClipboardAction(TQField *field, uint32_t action);
bool TQFieldIsClipboardAction(uint32_t action);
