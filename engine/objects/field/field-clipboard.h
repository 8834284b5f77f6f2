// A field's text through the clipboards: cut and copy put the selected text
// on the system clipboard as styled text (which the clipboard offers as RTF,
// HTML and plain text too), paste takes the best form the clipboard holds,
// and the primary selection holds the selected text as plain text for a
// middle click to paste.
#pragma once

#include "foundation/value.h"

#include <cstdint>

class TQClipboard;
class TQField;
class TQObject;
class TQParagraph;
struct TQClipboardConverters;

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
// The system clipboard's text over the selection, with its styles when it
// has any; false when it holds no text or the field takes none.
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

// ---- styled-text data: a field content of paragraphs, pickled ----

// The ring pickled as it is; it stays the caller's (its paragraphs given
// back to owner).
[[nodiscard]] bool TQFieldPickleParagraphs(TQParagraph *ring, TQObject *owner, TQDataRef &r_styled);
// [start, end) of the card's text as styled-text data.
[[nodiscard]] bool TQFieldPickleRange(TQField *field, uint32_t card_id, int32_t start, int32_t end,
                                      TQDataRef &r_styled);
// The paragraphs of styled-text data, owned by the field; null when the
// data holds anything but one field content, or no paragraph.
TQParagraph *TQFieldUnpickleParagraphs(TQDataRef styled, TQField *field);
// The clipboard's text as paragraphs for the field, in the clipboard's
// order of preference: styled-text data, RTF, HTML, plain text. Null when it
// holds no text. The caller locks the clipboard.
TQParagraph *TQFieldCopyClipboardParagraphs(TQClipboard &clipboard, TQField *field);
// The ring (taken) over the selection as a user's edit that undo takes
// back; the caret ends after it. False, the ring freed, when the field takes
// no text: locked, closed, on a stack that cannot be modified, or no ring.
[[nodiscard]] bool TQFieldPasteParagraphs(TQField *field, TQParagraph *ring);

// The clipboard's conversions between styled-text data and RTF, HTML, plain
// text and styled-text arrays (through the template field) are filled in.
void TQFieldFillClipboardConverters(TQClipboardConverters &x_converters);
