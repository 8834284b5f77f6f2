// Native externals: shared libraries with the fixed entry-point interface
// that add commands and functions to scripts.
#pragma once

#include "foundation/value.h"

class TQExternalList;

// Loads the external by name or path and adds its handlers to the list.
// Stand-in until externals are built: loads nothing and fails.
[[nodiscard]] bool TQExternalListAdd(TQExternalList *list, TQStringRef name_or_path);

// Makes the capsule's external records load through TQExternalListAdd.
void TQExternalsInstallCapsuleLoader();
