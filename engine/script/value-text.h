// Values as hint text for the error lists.
#pragma once

#include "foundation/value.h"

// Booleans as "true"/"false"; numbers by the default number format; names,
// strings and native data as their text; null and arrays as the empty text.
// False for every other kind (no text at all) and when out of memory.
bool TQConvertValueToString(TQValueRef value, TQStringRef &r_string);
