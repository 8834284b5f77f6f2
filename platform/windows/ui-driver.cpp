/*
 * Answers null and leaves the reason in the script's result.
 */
#if defined(_WIN32)

#include "platform/windows/ui-driver.h"

#include "engine/runtime/script-outcome.h"

TQUIDriver *TQWin32UIDriverCreate()
{
    TQScriptOutcomePutResult("no Windows user interface in this build yet (start with -ui)");
    return nullptr;
}

#endif
