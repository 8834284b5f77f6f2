// The owner of an object as scripts see it.
#pragma once

#include "foundation/value.h"

#include <cstdint>

class TQExecContext;
class TQObject;

// The owner's name (as its name property gives it); empty for an object
// without owner (a main stack).
void TQEngineEvalOwner(TQExecContext &ctxt, TQObject *object, uint32_t part, TQStringRef &r_result);
