// Opening a stack in a window mode for the window-mode commands: toplevel,
// modeless, palette and modal; sheets and drawers against a parent; stacks
// popped up as menus. Each takes the running context first; failures are
// recorded there. The forms by name find the stack from the running
// object's stack and leave "can't find stack" in an empty result when none
// is found.
#pragma once

#include "engine/runtime/geometry.h"
#include "engine/script/exec-context.h"

#include <cstdint>

class TQStack;

// Modes 1, 3, 4 and 5.
void TQInterfaceExecOpenStack(TQExecContext &ctxt, TQStack *stack, int32_t mode);
void TQInterfaceExecOpenStackByName(TQExecContext &ctxt, TQStringRef name, int32_t mode);
// Mode 6 against the named parent, the default stack with this_stack, else
// the default (or top) stack.
void TQInterfaceExecSheetStack(TQExecContext &ctxt, TQStack *stack, TQStringRef parent, bool this_stack);
void TQInterfaceExecSheetStackByName(TQExecContext &ctxt, TQStringRef name, TQStringRef parent, bool this_stack);
// Mode 13 on a side of the parent (position 5 right, 6 left, 7 top, 8
// bottom), aligned as the alignment says.
void TQInterfaceExecDrawerStack(TQExecContext &ctxt, TQStack *stack, TQStringRef parent, bool this_stack,
                                int32_t position, int32_t alignment);
void TQInterfaceExecDrawerStackByName(TQExecContext &ctxt, TQStringRef name, TQStringRef parent, bool this_stack,
                                      int32_t position, int32_t alignment);
void TQInterfaceExecOpenStackInMode(TQExecContext &ctxt, TQStack *stack, TQStringRef parent, bool this_stack,
                                    int32_t position, int32_t alignment, int32_t mode);
// Menu modes 7, 8 and 9 against the running object; a point (window
// coordinates of the running stack) places a popup there.
void TQInterfaceExecPopupStack(TQExecContext &ctxt, TQStack *stack, const TQPoint *at, int32_t mode);
void TQInterfaceExecPopupStackByName(TQExecContext &ctxt, TQStringRef name, const TQPoint *at, int32_t mode);

// A drawer's position and alignment from the command's words: position
// "right" 5, "left" 6, "top" 7, "bottom" 8, else 0; alignment none 3,
// "right" 5, "bottom" 10, "top" 6, "left" 1, else 3. Without an alignment
// text the location splits at its first comma.
void TQDrawerPlacementFromWords(TQStringRef location, TQStringRef alignment, int32_t &r_position,
                                int32_t &r_alignment);
