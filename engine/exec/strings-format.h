// The format function: printf-style directives over script values, with
// backslash escapes, and the width of "%s" counted in characters (grapheme
// clusters) rather than code units.
#pragma once

#include "foundation/value.h"

class TQExecContext;

// Consumes values from the front, one per directive (and one per "*");
// leftovers are ignored. A missing or unconvertible value, or a directive
// that is none, records kTQExecErrorFormatBadParameter and makes nothing.
void TQStringsEvalFormat(TQExecContext &ctxt, TQStringRef format, TQValueRef const *values, uindex_t value_count,
                         TQStringRef &r_result);
