#pragma once

#include "engine/runtime/geometry.h"

#include "foundation/foundation.h"

class TQExecContext;

// Shows a widget of the kind as a popup at the point of the running
// object's card, or at the pointer without one, and waits for it. Its value
// goes into `it` with an empty result; without one, "Cancel" and an empty
// `it`. kTQExecErrorPopupNotAButton without the object (or the stack under
// the pointer) to place it by.
void TQInterfaceExecPopupWidget(TQExecContext &ctxt, TQNameRef kind, const TQPoint *at, TQArrayRef properties);
