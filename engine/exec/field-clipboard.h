// "cut" and "copy" of a range of a field's text, the paste of text into the
// focused field, and "delete" of its selected text.
#pragma once

#include "engine/exec/object-text.h"
#include "engine/script/exec-context.h"

// The range's plain text onto the system clipboard (cut then deletes it);
// the clipboard refusing puts "unable to write to clipboard" into the
// result and leaves the text.
void TQInterfaceExecCopyTextOfField(TQExecContext &ctxt, const TQObjectTextRange &range);
void TQInterfaceExecCutTextOfField(TQExecContext &ctxt, const TQObjectTextRange &range);

// When a field with the focus has text selected, that text is copied (cut:
// and deleted): true. False leaves the copy or cut to selected objects.
[[nodiscard]] bool TQInterfaceCopySelectedTextOfFocusedField(bool cut);

// When a field that takes text has the focus and the system clipboard holds
// text, it is typed over the field's selection: true. False leaves the paste
// to objects.
[[nodiscard]] bool TQInterfacePasteTextIntoFocusedField();

// When a field has the text focus it deletes its selected text (nothing
// when none is selected): true. False leaves "delete" to selected objects.
[[nodiscard]] bool TQInterfaceDeleteSelectedTextOfFocusedField();
