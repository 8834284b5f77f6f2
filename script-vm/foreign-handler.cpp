// Binding and calling foreign handlers. Nothing binds yet: both bindings and
// the call fail with the binding error, so calls and fetches of foreign
// handlers fail until native calls exist.

#include "script-vm/script-vm.h"

#include "foundation/error.h"

namespace
{

bool ThrowNotBound(TQScriptInstanceRef instance, TQScriptDefinition *definition)
{
    TQScriptModule *t_module = instance->module;
    return TQErrorCreateAndThrow(kTQScriptForeignHandlerBindingErrorTypeInfo, "module",
                                 static_cast<TQValueRef>(t_module->record.name), "handler",
                                 static_cast<TQValueRef>(TQScriptModuleGetDefinitionName(t_module, definition)),
                                 static_cast<const char *>(nullptr));
}

}  // namespace

bool TQScriptBindForeignHandler(TQScriptInstanceRef instance, TQScriptDefinition *definition)
{
    return ThrowNotBound(instance, definition);
}

bool TQScriptTryBindForeignHandler(TQScriptInstanceRef instance, TQScriptDefinition *definition, bool &r_bound)
{
    r_bound = false;
    return ThrowNotBound(instance, definition);
}

bool TQScriptCallForeignHandler(TQScriptInstanceRef instance, TQScriptDefinition *definition, TQValueRef *,
                                uindex_t, TQValueRef &r_result)
{
    r_result = nullptr;
    return TQScriptBindForeignHandler(instance, definition) && ThrowNotBound(instance, definition);
}
