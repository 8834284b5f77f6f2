// The intersect function: whether two objects overlap on the screen, by
// their rectangles or at an alpha threshold.
#pragma once

#include "foundation/value.h"

#include <cstdint>

class TQExecContext;
class TQObject;

void TQInterfaceEvalIntersectBounds(TQExecContext &ctxt, TQObject *first, uint32_t first_part, TQObject *second,
                                    uint32_t second_part, bool &r_result);
// The threshold is a number, or "bounds" (0), "pixels" (1) or "opaque
// pixels" (255). The pixel forms of objects that only drawing can shape
// fail until the drawing contexts exist.
void TQInterfaceEvalIntersect(TQExecContext &ctxt, TQObject *first, uint32_t first_part, TQObject *second,
                              uint32_t second_part, TQStringRef threshold, bool &r_result);
