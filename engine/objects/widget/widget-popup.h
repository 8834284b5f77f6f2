// Showing a widget as a popup belongs to the widget tree above this layer;
// the "popup widget" command reaches it through the runner installed at
// start-up.
#pragma once

#include "engine/runtime/geometry.h"

#include "foundation/foundation.h"

class TQExecContext;

// Shows a widget of the kind at the screen point with the properties set,
// waits until it is dismissed and hands back its result (a new reference,
// the null value when it gave none). False when it could not be shown, the
// failure recorded in the context.
using TQWidgetPopupRunner = bool (*)(TQExecContext &ctxt, TQNameRef kind, TQPoint location, TQArrayRef properties,
                                     TQValueRef &r_result);

// Null removes it.
void TQWidgetSetPopupRunner(TQWidgetPopupRunner runner);
// Null while none is installed.
TQWidgetPopupRunner TQWidgetGetPopupRunner();
