// What the GTK input method's signals do: composed text for the active
// field. Free of GTK so that tests can play an input method's part.
#pragma once

#include <cstdint>

// Committed text (UTF-8): one code unit arrives as a key press in the
// field's window (characters outside the native set with 0x1000000 added
// to the code), longer text is typed into the field at once. Either ends a
// running composition first, its text replaced by the committed one.
void TQGdkInputMethodCommit(const char *text);
void TQGdkInputMethodPreeditStart();
// The preedit text (UTF-8) replaces the composed text; the cursor is in
// characters from the preedit's start.
void TQGdkInputMethodPreeditChanged(const char *text, int32_t cursor);
void TQGdkInputMethodPreeditEnd();
