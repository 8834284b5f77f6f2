// Text edited in place, a piece at a time: a variable's text while scripts
// put into its lines and items. The units sit in a buffer with a gap at the
// last edit, so edits that move on through the text cost the size of each
// change and the distance moved, never the text after it. For up to two
// delimiter units the text keeps where each occurrence is, those before the
// gap counted from the start and those after it from the end, so an edit at
// the gap moves neither and the n-th line or item is found at once.
//
// An editable text is not a string: nothing reads its units but these
// functions, and TQEditableTextCopyString makes the whole text one string
// when something needs it so. Reference counted; one holder edits it.
#pragma once

#include "foundation/string.h"

typedef struct TQEditableText *TQEditableTextRef;

[[nodiscard]] bool TQEditableTextCreateWithString(TQStringRef string, TQEditableTextRef &r_text);
TQEditableTextRef TQEditableTextRetain(TQEditableTextRef text);
void TQEditableTextRelease(TQEditableTextRef text);
// Whether a holder other than the caller's one reference holds it.
[[nodiscard]] bool TQEditableTextIsShared(TQEditableTextRef text);

uindex_t TQEditableTextGetLength(TQEditableTextRef text);

// Replaces the range (clamped to the text) with the string; a failure (out
// of memory, pending) leaves the text as it was.
[[nodiscard]] bool TQEditableTextReplace(TQEditableTextRef text, TQRange range, TQStringRef replacement);

// The range (clamped) as a new immutable string.
[[nodiscard]] bool TQEditableTextCopySubstring(TQEditableTextRef text, TQRange range, TQStringRef &r_string);
// The whole text as a new immutable string.
[[nodiscard]] bool TQEditableTextCopyString(TQEditableTextRef text, TQStringRef &r_string);

// The offset of the n-th occurrence (counting from 0) of the unit in the
// text, or false with r_offset the number of occurrences; as
// TQStringFindNthUnit for a unit up to 0x40 over the whole text.
[[nodiscard]] bool TQEditableTextFindNthUnit(TQEditableTextRef text, unichar_t unit, uindex_t n, uindex_t &r_offset);
// Occurrences n and n + extra (counting from 0) of the unit within the range
// (clamped), as TQStringFindUnitPair finds them: how many of the two there
// are (0, 1 or 2), with their offsets; with none, r_first is the number of
// occurrences in the range. The whole text is looked up in its offsets, a
// part of it walked.
uindex_t TQEditableTextFindUnitPair(TQEditableTextRef text, unichar_t unit, TQRange range, uindex_t n, uindex_t extra,
                                    uindex_t &r_first, uindex_t &r_second);
