#include "engine/objects/sort-stand-ins.h"

bool TQStackSortCards(TQExecContext &, TQStack *, uint32_t, uint32_t, TQExpression *, bool)
{
    return false;
}

bool TQFieldSort(TQExecContext &, TQObject *, uint32_t, uint32_t, uint32_t, uint32_t, TQExpression *)
{
    return false;
}
