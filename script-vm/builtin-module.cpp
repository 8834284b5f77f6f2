// The list of built-in module descriptors.

#include "script-vm/builtin-module.h"

namespace
{

// Constant-initialised, so registrations from other static initialisers never
// see it unset whatever the order of initialisation.
TQScriptBuiltinModuleDescriptor *s_builtin_modules = nullptr;

bool IsRegistered(const TQScriptBuiltinModuleDescriptor *descriptor)
{
    // A set link marks every entry but the oldest, whose link is null: walk
    // the list so that registering that one again cannot make a cycle.
    if (descriptor->link != nullptr)
        return true;
    for (const TQScriptBuiltinModuleDescriptor *t_entry = s_builtin_modules; t_entry != nullptr;
         t_entry = t_entry->link)
        if (t_entry == descriptor)
            return true;
    return false;
}

}  // namespace

void TQScriptRegisterBuiltinModule(TQScriptBuiltinModuleDescriptor *descriptor)
{
    if (IsRegistered(descriptor))
        return;
    descriptor->link = s_builtin_modules;
    s_builtin_modules = descriptor;
}

TQScriptBuiltinModuleDescriptor *TQScriptGetBuiltinModules()
{
    return s_builtin_modules;
}
