#include "platform/linux/seams.h"

#include "engine/runtime/globals.h"
#include "engine/script/variable.h"

TQUIDriver *TQLinuxUIDriverCreate()
{
    // The desktop driver does not exist yet: there is no driver to open, and
    // start-up says why instead of failing without a reason.
    // Best effort: only a message.
    if (TQresult != nullptr)
        (void)TQresult->setCString("no desktop user interface in this build (start with -u)");
    return nullptr;
}
