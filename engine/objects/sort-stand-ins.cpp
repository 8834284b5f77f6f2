/*
 * Answers every sort request with false, reading none of its arguments.
 */
#include "engine/objects/sort-stand-ins.h"

bool TQFieldSort(TQExecContext &, TQObject *, uint32_t, uint32_t, uint32_t, uint32_t, TQExpression *)
{
    return false;
}
