#include "engine/runtime/globals.h"

TQUIDriver *TQUIDriverCreate()
{
    // The desktop driver does not exist yet: there is no driver to open.
    return nullptr;
}
