// Events between widgets: a widget's own event handed to its module (with
// the pass-on answer), a child's post to its parent, and the engine's widget
// event manager made over the real widget tree.
#pragma once

#include "foundation/foundation.h"
#include "foundation/properlist.h"
#include "foundation/value.h"

// The handler when the widget's module exports one; r_pass is whether it gave
// the true value, and true when there is no such handler. False when the
// handler failed (reported on the host).
bool TQWidgetSendEvent(TQValueRef widget, TQNameRef name, TQValueRef *arguments, uindex_t count, bool &r_pass);
// The handler call with the list's elements as arguments, result unused.
bool TQWidgetCallHandlerWithList(TQValueRef widget, TQNameRef name, TQProperListRef arguments);
// "On" + the event to the current widget's owner, the current widget as the
// event target. Nothing for a child that is not placed; false with "No
// current widget." outside widget handlers.
[[nodiscard]] bool TQWidgetPostToParent(TQStringRef event, TQProperListRef arguments);

// The manager at the engine's open, with the double-click limits of that
// moment; gone at its close.
void TQWidgetEventsInitialize();
void TQWidgetEventsFinalize();
