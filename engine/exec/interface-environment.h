// Built-in functions that report on the engine's surroundings: memory, the
// display's visual class and vendor, and whether a text is a number.
#pragma once

#include "foundation/value.h"

#include <cstdint>

class TQExecContext;

// Whether a block of that many bytes can be had right now; never fails.
void TQEvalHasMemory(TQExecContext &ctxt, uint32_t bytes, bool &r_result);
void TQEvalHeapSpace(TQExecContext &ctxt, int32_t &r_result);
void TQEvalStackSpace(TQExecContext &ctxt, int32_t &r_result);
void TQEvalIsNumber(TQExecContext &ctxt, TQStringRef text, bool &r_result);
void TQEvalMenus(TQExecContext &ctxt, TQStringRef &r_result);
void TQEvalScreenType(TQExecContext &ctxt, TQNameRef &r_result);
void TQEvalScreenVendor(TQExecContext &ctxt, TQNameRef &r_result);
// The name of the button whose menu was shown last, empty when none was or
// it is gone.
void TQEvalMenuButton(TQExecContext &ctxt, TQStringRef &r_result);
class TQObject;
// The object's formatted height, as its own property reads it.
void TQEvalTextHeightSum(TQExecContext &ctxt, TQObject *object, uint32_t part, int32_t &r_result);
