// The control table, parented by the object table: margins, tooltip, layer
// mode and clip, and the bitmap effects.
#pragma once

#include "engine/objects/object/property-types.h"

#include <cstdint>

constexpr uint32_t kTQControlPropertyCount = 20;
extern const TQPropertyInfo kTQControlPropertyEntries[kTQControlPropertyCount];
extern const TQPropertyTable kTQControlPropertyTable;

// One margin for all four sides, or left, top, right, bottom.
extern const TQCustomPropertyType kTQInterfaceMarginsType;
extern const TQEnumPropertyType kTQInterfaceLayerModeType;

class TQControl;
class TQExecContext;

// The scrolling properties of fields and groups store nothing themselves.
// An open control scrolls by the difference with redraw and brings its
// scrollbars up to date; false (and the context's status an error) when the
// scroll's message failed. A closed control is not changed.
bool TQControlSetHScroll(TQExecContext &ctxt, TQControl *control, int32_t old_offset, int32_t new_offset);
bool TQControlSetVScroll(TQExecContext &ctxt, TQControl *control, int32_t old_offset, int32_t new_offset);
// With the control's scrollbar flag set, a copy of the template scrollbar
// goes into the place (owned by the control, no traversal, its threeD and
// disabled bits, refusing messages) and, when open, sets the width; with it
// clear, the scrollbar in the place is deleted.
bool TQControlSetHScrollbar(TQExecContext &ctxt, TQControl *control, TQControl *&x_scrollbar, uint16_t &x_width);
bool TQControlSetVScrollbar(TQExecContext &ctxt, TQControl *control, TQControl *&x_scrollbar, uint16_t &x_width);
void TQControlSetScrollbarWidth(TQControl *control, uint16_t &x_width, uint16_t width);
