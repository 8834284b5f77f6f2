// The popup command with a button: the button's menu pops up at the pointer
// or at a point of the stack under it.
#pragma once

#include "engine/runtime/geometry.h"
#include "engine/script/exec-context.h"

class TQButton;

// kTQExecErrorPopupNotAButton without a stack under the pointer; a button without a menu
// pops up nothing.
void TQInterfaceExecPopupButton(TQExecContext &ctxt, TQButton *button, const TQPoint *at);
