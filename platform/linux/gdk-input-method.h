// What the GTK input method's signals do: composed text for the active
// field, through the dispatch. Free of GTK so that tests can play an input
// method's part.
#pragma once

#include <cstdint>

// Committed text (UTF-8).
void TQGdkInputMethodCommit(const char *text);
void TQGdkInputMethodPreeditStart();
// The preedit text (UTF-8) replaces the composed text; the cursor is in
// characters from the preedit's start.
void TQGdkInputMethodPreeditChanged(const char *text, int32_t cursor);
void TQGdkInputMethodPreeditEnd();
