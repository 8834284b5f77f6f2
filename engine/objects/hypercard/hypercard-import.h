// Importing a legacy card stack as one native stack: the entry the stack-file
// reader and the import command call, and the building from parsed records.
#pragma once

#include "engine/runtime/file-handle.h"

#include <cstdint>

class TQStack;
class TQHyperCardReader;

// Reads the file and builds the stack, which the caller owns; 0, or 2 with no
// stack made. The log ("hcimportstat") keeps its lines either way.
uint32_t TQHyperCardImport(const char *path, TQFileHandle *stream, TQStack *&r_stack);

// The stack of what the reader parsed, consuming its records; null when not
// even the stack could be made.
TQStack *TQHyperCardBuildStack(TQHyperCardReader &x_reader);

// The engine's icon for a built-in icon id of the legacy format (330 for
// those it does not know).
uint32_t TQHyperCardMapIcon(uint32_t id);
