// The group's property table: behaviour flags, label, scrolling, bounding
// rectangle, background and sharing state, radio-button state and the lists
// of its cards and controls. Its parent is the control table.
#pragma once

#include "engine/objects/object/property-types.h"

extern const TQPropertyTable kTQGroupPropertyTable;
