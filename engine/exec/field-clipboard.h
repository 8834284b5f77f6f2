// "cut" and "copy" of a range of a field's text, and "delete" of the focused
// field's selected text (paste is the root object's).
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

// When a field has the text focus it deletes its selected text (nothing
// when none is selected): true. False leaves "delete" to selected objects.
[[nodiscard]] bool TQInterfaceDeleteSelectedTextOfFocusedField();
