#include "script-vm/script-vm.h"

#include "script-vm/builtin-module.h"

bool TQScriptInitialize()
{
    // A registered module would have to be loaded from its byte code, which
    // nothing here can do yet.
    return TQScriptGetBuiltinModules() == nullptr;
}

void TQScriptFinalize()
{
}
