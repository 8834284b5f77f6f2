#include "engine/extensions/externals.h"

bool TQExternalListAdd(TQExternalList *, TQStringRef)
{
    return false;
}
