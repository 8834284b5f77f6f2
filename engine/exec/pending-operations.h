// Operations of subsystems not built yet. The commands that call them parse
// and evaluate their operands in full; each of these records the code it is
// given (the command's own) and fails, so the script stops with an ordinary
// execution error until the subsystem lands and replaces its entries here.
#pragma once

#include "engine/script/exec-context.h"

#include <cstdint>

#define TQ_PENDING_OPERATION(Name) void Name(TQExecContext &ctxt, uint16_t code);
#include "engine/exec/pending-operations.def"
#undef TQ_PENDING_OPERATION
