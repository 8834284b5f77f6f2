// Binding foreign handlers. Nothing binds yet: the strict binding fails as an
// unbound handler, the tolerant one reports "not bound", so calls fail and
// fetches yield nothing until native calls exist.

#include "script-vm/script-vm.h"

#include "foundation/error.h"

bool TQScriptBindForeignHandler(TQScriptInstanceRef instance, TQScriptDefinition *definition)
{
    TQScriptModule *t_module = instance->module;
    return TQErrorCreateAndThrow(kTQScriptForeignHandlerBindingErrorTypeInfo, "module",
                                 static_cast<TQValueRef>(t_module->record.name), "handler",
                                 static_cast<TQValueRef>(TQScriptModuleGetDefinitionName(t_module, definition)),
                                 static_cast<const char *>(nullptr));
}

bool TQScriptTryBindForeignHandler(TQScriptInstanceRef, TQScriptDefinition *, bool &r_bound)
{
    r_bound = false;
    return true;
}
