// The tests of "is a color", "is a point", "is a rect" and "is within".
#pragma once

#include "engine/runtime/geometry.h"
#include "foundation/value.h"

class TQExecContext;

void TQEngineEvalIsColor(TQExecContext &ctxt, TQValueRef value, bool &r_result);
void TQEngineEvalIsNotColor(TQExecContext &ctxt, TQValueRef value, bool &r_result);
void TQEngineEvalIsPoint(TQExecContext &ctxt, TQValueRef value, bool &r_result);
void TQEngineEvalIsNotPoint(TQExecContext &ctxt, TQValueRef value, bool &r_result);
void TQEngineEvalIsRectangle(TQExecContext &ctxt, TQValueRef value, bool &r_result);
void TQEngineEvalIsNotRectangle(TQExecContext &ctxt, TQValueRef value, bool &r_result);
// Left and top edges inside, right and bottom edges outside.
void TQEngineEvalIsWithin(TQExecContext &ctxt, TQPoint point, TQRectangle rectangle, bool &r_result);
void TQEngineEvalIsNotWithin(TQExecContext &ctxt, TQPoint point, TQRectangle rectangle, bool &r_result);
