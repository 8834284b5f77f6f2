// The virtual machine's start-up and shut-down.

#include "script-vm/script-vm.h"

#include "foundation/error.h"

bool TQScriptInitialize()
{
    for (TQScriptBuiltinModuleDescriptor *t_descriptor = TQScriptGetBuiltinModules(); t_descriptor != nullptr;
         t_descriptor = t_descriptor->link)
    {
        if (t_descriptor->module != nullptr)
            continue;
        TQScriptModuleRef t_module = nullptr;
        if (!TQScriptCreateModuleFromBytes(t_descriptor->byte_code, t_descriptor->byte_code_length, t_module))
            return false;
        TQScriptSetBuiltinHooksOfModule(t_module, t_descriptor->initializer, t_descriptor->finalizer,
                                        t_descriptor->native_table, t_descriptor->native_count);
        t_descriptor->module = t_module;
    }
    if (!TQScriptCreateErrorTypes())
        return false;
    // A module that cannot be made usable stays so; the others go on.
    for (TQScriptBuiltinModuleDescriptor *t_descriptor = TQScriptGetBuiltinModules(); t_descriptor != nullptr;
         t_descriptor = t_descriptor->link)
        if (!TQScriptEnsureModuleIsUsable(t_descriptor->module))
            TQErrorReset();
    return true;
}

void TQScriptFinalize()
{
    for (TQScriptBuiltinModuleDescriptor *t_descriptor = TQScriptGetBuiltinModules(); t_descriptor != nullptr;
         t_descriptor = t_descriptor->link)
    {
        TQScriptReleaseModule(t_descriptor->module);
        t_descriptor->module = nullptr;
    }
    TQScriptReleaseErrorTypes();
}

bool TQScriptForEachBuiltinModule(TQScriptForEachBuiltinModuleCallback callback, void *context)
{
    for (TQScriptBuiltinModuleDescriptor *t_descriptor = TQScriptGetBuiltinModules(); t_descriptor != nullptr;
         t_descriptor = t_descriptor->link)
        if (t_descriptor->module != nullptr && !callback(context, t_descriptor->module))
            return false;
    return true;
}
