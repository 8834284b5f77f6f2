// Whether one text occurs in another, as the operators "contains", "is in",
// "begins with", "ends with" and "is ascii" ask, and the joins "&" and "&&".
// Comparisons use the context's case and form options; matches must start
// and end on character (grapheme cluster) boundaries.
#pragma once

#include "foundation/value.h"

class TQExecContext;

// Whether the part occurs in the text; false for an empty part.
void TQStringsEvalContains(TQExecContext &ctxt, TQStringRef text, TQStringRef part, bool &r_result);
void TQStringsEvalDoesNotContain(TQExecContext &ctxt, TQStringRef text, TQStringRef part, bool &r_result);
void TQStringsEvalBeginsWith(TQExecContext &ctxt, TQStringRef text, TQStringRef prefix, bool &r_result);
void TQStringsEvalEndsWith(TQExecContext &ctxt, TQStringRef text, TQStringRef suffix, bool &r_result);
// Byte containment; an empty part is never contained.
void TQStringsEvalDataContains(TQExecContext &ctxt, TQDataRef data, TQDataRef part, bool &r_result);
void TQStringsEvalDataDoesNotContain(TQExecContext &ctxt, TQDataRef data, TQDataRef part, bool &r_result);
// Not an array, not empty, and every character below 128.
void TQStringsEvalIsAscii(TQExecContext &ctxt, TQValueRef value, bool &r_result);
void TQStringsEvalIsNotAscii(TQExecContext &ctxt, TQValueRef value, bool &r_result);

// The joins: when the result cannot be made, execution error 1 is recorded
// and the exit to the top is raised.
[[nodiscard]] bool TQStringsEvalConcatenate(TQExecContext &ctxt, TQStringRef left, TQStringRef right,
                                            TQStringRef &r_result);
[[nodiscard]] bool TQStringsEvalConcatenateData(TQExecContext &ctxt, TQDataRef left, TQDataRef right,
                                                TQDataRef &r_result);
[[nodiscard]] bool TQStringsEvalConcatenateWithSpace(TQExecContext &ctxt, TQStringRef left, TQStringRef right,
                                                     TQStringRef &r_result);
[[nodiscard]] bool TQStringsEvalConcatenateWithComma(TQExecContext &ctxt, TQStringRef left, TQStringRef right,
                                                     TQStringRef &r_result);

// The number of characters (grapheme clusters) of the text.
void TQStringsEvalLength(TQExecContext &ctxt, TQStringRef text, int32_t &r_length);
