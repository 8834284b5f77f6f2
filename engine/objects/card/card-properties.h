// The card's property table: its own properties, the object properties it
// hides (an entry without accessors: reading or setting fails with 348) and
// the geometry it only lets scripts read. Its parent is the object table.
#pragma once

#include "engine/objects/object/property-types.h"

extern const TQPropertyTable kTQCardPropertyTable;
