/*
 * Expands each listed entry into a function that throws the code it is handed.
 */
#include "engine/exec/pending-operations.h"

#define TQ_PENDING_OPERATION(Name)                                                                                  \
    void Name(TQExecContext &ctxt, uint16_t code) { ctxt.throwError(code); }
#include "engine/exec/pending-operations.def"
#undef TQ_PENDING_OPERATION
