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
