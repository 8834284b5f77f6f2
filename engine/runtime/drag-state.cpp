#include "engine/runtime/drag-state.h"

TQDragState g_drag_state;
