// Importing a legacy card stack as a new stack, which then opens.
#pragma once

#include "foundation/foundation.h"

class TQExecContext;

// Errors kTQExecErrorImportCannotOpen (the file cannot be opened) and
// kTQExecErrorImportCannotDecode (it cannot be imported).
void TQInterfaceExecImportStack(TQExecContext &ctxt, TQStringRef path);
