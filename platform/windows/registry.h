// Registry entries for scripts: paths of a root name, key path and value name
// separated by backslashes. Outcomes a script should see come back as error
// texts ("bad key", "can't find key" ...); a false answer is an internal
// failure (memory, a value of the wrong kind). A Windows error code is left
// in errno where a script may ask for it.
#pragma once

#include "foundation/foundation.h"

// The registry type named (caseless); 1 ("string") for null or an unknown name.
uint32_t TQWin32RegistryTypeFromName(TQStringRef name);
// The first name of the type; false and "" for a type without one.
bool TQWin32RegistryTypeName(uint32_t type, TQStringRef &r_name);

#if defined(_WIN32)

// The value at the path: text for string types, bytes for the others. A value
// of no bytes answers nothing (both outs null).
[[nodiscard]] bool TQWin32RegistryQuery(TQStringRef path, TQValueRef &r_value, TQStringRef &r_type_name,
                                        TQStringRef &r_error);
// Writes a string (types 1, 2, 6, 7) or data (other types) value; an empty
// value deletes the value name.
[[nodiscard]] bool TQWin32RegistrySet(TQStringRef path, TQValueRef value, uint32_t type, TQStringRef &r_error);
// Deletes the key with everything below it.
[[nodiscard]] bool TQWin32RegistryDelete(TQStringRef path, TQStringRef &r_error);
// The key's subkey names, one a line.
[[nodiscard]] bool TQWin32RegistryList(TQStringRef path, TQStringRef &r_list, TQStringRef &r_error);
// A colour of the control panel ("r g b"), read as scripts read the
// registry, as the engine's colour text "r,g,b"; null when it is absent,
// empty or not text.
[[nodiscard]] TQStringRef TQWin32ReadRegistryColourText(const char *path);

#endif
