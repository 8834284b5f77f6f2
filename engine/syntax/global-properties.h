// The properties of the script language read and set without an object.
#pragma once

#include "engine/objects/object/property-types.h"

#include <cstdint>

constexpr uint32_t kTQGlobalPropertyCount = 265;

extern const TQPropertyInfo kTQGlobalPropertyTable[kTQGlobalPropertyCount];

// The first row with the id whose keyed form is the one asked for and which
// either serves both forms or the effective form asked for; null when none.
const TQPropertyInfo *TQGlobalPropertyFind(uint32_t property_id, bool effective, bool is_array);
