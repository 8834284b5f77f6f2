// Commands that serve the editing environment.
#pragma once

#include "foundation/value.h"

class TQExecContext;
class TQObject;

// Sends "editScript" with the object's long id and the position (null is
// empty) to the current card of the object's stack, even while messages are
// locked; the lock is restored afterwards.
void TQExecEditScriptOf(TQExecContext &ctxt, TQObject *object, TQStringRef position);
