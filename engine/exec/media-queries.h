// The media functions with answers of their own on Linux: the movies
// playing, the movie player's version and its effects, and the recorder's
// lists and loudness.
#pragma once

#include "foundation/string.h"

class TQExecContext;

// The names of the players made for video clips, newest first, one a line;
// "done" when none plays.
void TQEvalMovie(TQExecContext &ctxt, TQStringRef &r_result);
// No movie effects on Linux: empty.
void TQEvalQtEffects(TQExecContext &ctxt, TQStringRef &r_result);
// "2.0" on Linux.
void TQEvalQtVersion(TQExecContext &ctxt, TQStringRef &r_result);
// Nothing is recorded on Linux: empty lists, loudness 0, and "not
// supported" in the result.
void TQEvalRecordCompressionTypes(TQExecContext &ctxt, TQStringRef &r_result);
void TQEvalRecordFormats(TQExecContext &ctxt, TQStringRef &r_result);
void TQEvalRecordLoudness(TQExecContext &ctxt, int32_t &r_result);
