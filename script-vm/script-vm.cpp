// The virtual machine's start-up and shut-down.

#include "script-vm/script-vm.h"

#include "foundation/error.h"

namespace
{

// The program itself, where foreign bindings without a library look.
TQSLibraryRef s_own_library = nullptr;
TQScriptLoadLibraryCallback s_load_library = nullptr;
TQScriptDiskAccessCheck s_disk_access = nullptr;

}  // namespace

TQSLibraryRef TQScriptGetOwnLibrary()
{
    return s_own_library;
}

void TQScriptSetLoadLibraryCallback(TQScriptLoadLibraryCallback callback)
{
    s_load_library = callback;
}

void TQScriptSetDiskAccessCheck(TQScriptDiskAccessCheck check)
{
    s_disk_access = check;
}

bool TQScriptCanAccessDisk()
{
    return s_disk_access == nullptr || s_disk_access();
}

TQScriptLoadLibraryCallback TQScriptGetLoadLibraryCallback()
{
    return s_load_library;
}

bool TQScriptInitialize()
{
    if (s_own_library == nullptr &&
        !TQSLibraryCreateWithAddress(reinterpret_cast<void *>(&TQScriptInitialize), s_own_library))
        return false;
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
    s_load_library = nullptr;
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
    TQValueRelease(s_own_library);
    s_own_library = nullptr;
}

bool TQScriptForEachBuiltinModule(TQScriptForEachBuiltinModuleCallback callback, void *context)
{
    for (TQScriptBuiltinModuleDescriptor *t_descriptor = TQScriptGetBuiltinModules(); t_descriptor != nullptr;
         t_descriptor = t_descriptor->link)
        if (t_descriptor->module != nullptr && !callback(context, t_descriptor->module))
            return false;
    return true;
}
