// The virtual machine's start-up and shut-down.

#include "script-vm/script-vm.h"

#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/name.h"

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

namespace
{

// The built-in modules by name, in list order. Each is read and made usable
// on its first lookup, so that a run that never uses one pays nothing for it.
struct BuiltinEntry
{
    TQScriptBuiltinModuleDescriptor *descriptor;
    TQNameRef name;
    // While its byte code is read, the duplicate check must not find it.
    bool reading;
};

BuiltinEntry *s_builtins = nullptr;
uindex_t s_builtin_count = 0;

void ReleaseBuiltinNames()
{
    for (uindex_t i = 0; i < s_builtin_count; i++)
        TQValueRelease(s_builtins[i].name);
    TQMemoryDeallocate(s_builtins);
    s_builtins = nullptr;
    s_builtin_count = 0;
}

bool IsNameTaken(const BuiltinEntry *entries, uindex_t count, TQNameRef name)
{
    TQScriptModuleRef t_loaded = nullptr;
    if (TQScriptLookupModule(name, t_loaded))
        return true;
    for (uindex_t i = 0; i < count; i++)
        if (TQNameIsEqualToCaseless(entries[i].name, name))
            return true;
    return false;
}

// Reads every descriptor's module name, so that a damaged header or a name
// given twice still stops start-up.
bool ReadBuiltinNames()
{
    ReleaseBuiltinNames();
    uindex_t t_count = 0;
    for (TQScriptBuiltinModuleDescriptor *t_descriptor = TQScriptGetBuiltinModules(); t_descriptor != nullptr;
         t_descriptor = t_descriptor->link)
        t_count++;
    BuiltinEntry *t_entries = nullptr;
    if (t_count != 0 && !TQMemoryAllocateZeroedArray(t_count, t_entries))
        return false;
    uindex_t t_read = 0;
    bool t_success = true;
    for (TQScriptBuiltinModuleDescriptor *t_descriptor = TQScriptGetBuiltinModules();
         t_success && t_descriptor != nullptr; t_descriptor = t_descriptor->link)
    {
        TQNameRef t_name = nullptr;
        t_success = TQScriptReadModuleNameFromBytes(t_descriptor->byte_code, t_descriptor->byte_code_length, t_name);
        if (!t_success)
            break;
        if (t_descriptor->module == nullptr && IsNameTaken(t_entries, t_read, t_name))
        {
            TQValueRelease(t_name);
            t_success = TQErrorThrowGeneric(TQSTR("module already loaded"));
            break;
        }
        t_entries[t_read++] = BuiltinEntry{t_descriptor, t_name, false};
    }
    s_builtins = t_entries;
    s_builtin_count = t_read;
    if (!t_success)
        ReleaseBuiltinNames();
    return t_success;
}

bool LoadBuiltin(BuiltinEntry &x_entry, TQScriptModuleRef &r_module)
{
    TQScriptBuiltinModuleDescriptor *t_descriptor = x_entry.descriptor;
    if (t_descriptor->module == nullptr)
    {
        TQScriptModuleRef t_module = nullptr;
        x_entry.reading = true;
        bool t_read = TQScriptCreateModuleFromBytes(t_descriptor->byte_code, t_descriptor->byte_code_length, t_module);
        x_entry.reading = false;
        if (!t_read)
            return false;
        TQScriptSetBuiltinHooksOfModule(t_module, t_descriptor->initializer, t_descriptor->finalizer,
                                        t_descriptor->native_table, t_descriptor->native_count);
        t_descriptor->module = t_module;
        // A module that cannot be made usable stays so, as if made usable at
        // start-up; whoever needs it hears why when it tries again.
        bool t_was_pending = TQErrorIsPending();
        if (!TQScriptEnsureModuleIsUsable(t_module) && !t_was_pending)
            TQErrorReset();
    }
    r_module = t_descriptor->module;
    return true;
}

}  // namespace

bool TQScriptLoadBuiltinModuleNamed(TQNameRef name, TQScriptModuleRef &r_module)
{
    for (uindex_t i = 0; i < s_builtin_count; i++)
    {
        BuiltinEntry &t_entry = s_builtins[i];
        if (t_entry.descriptor->module == nullptr && !t_entry.reading &&
            TQNameIsEqualToCaseless(t_entry.name, name))
            return LoadBuiltin(t_entry, r_module);
    }
    return false;
}

bool TQScriptInitialize()
{
    if (s_own_library == nullptr &&
        !TQSLibraryCreateWithAddress(reinterpret_cast<void *>(&TQScriptInitialize), s_own_library))
        return false;
    if (!ReadBuiltinNames() || !TQScriptCreateErrorTypes())
        return false;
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
    ReleaseBuiltinNames();
    TQScriptReleaseErrorTypes();
    TQValueRelease(s_own_library);
    s_own_library = nullptr;
}

bool TQScriptForEachBuiltinModule(TQScriptForEachBuiltinModuleCallback callback, void *context)
{
    for (uindex_t i = 0; i < s_builtin_count; i++)
    {
        TQScriptModuleRef t_module = nullptr;
        if (!LoadBuiltin(s_builtins[i], t_module) || !callback(context, t_module))
            return false;
    }
    return true;
}
