// The control table, parented by the object table: margins, tooltip, layer
// mode and clip, and the bitmap effects.
#pragma once

#include "engine/objects/property-types.h"

#include <cstdint>

constexpr uint32_t kTQControlPropertyCount = 20;
extern const TQPropertyInfo kTQControlPropertyEntries[kTQControlPropertyCount];
extern const TQPropertyTable kTQControlPropertyTable;

// One margin for all four sides, or left, top, right, bottom.
extern const TQCustomPropertyType kTQInterfaceMarginsType;
extern const TQEnumPropertyType kTQInterfaceLayerModeType;
