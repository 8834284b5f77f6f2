// Reads outside bytes as extension-language byte code, makes the module
// usable and runs every exported handler that takes no arguments under a step
// budget: crafted modules are refused or run, never crash, and leave nothing
// loaded behind.
#include "fuzz/fuzz-support.h"

#include "script-vm/script-vm.h"

using fuzz::Check;

namespace
{

void RunParameterlessHandlers(TQScriptModuleRef module)
{
    TQScriptInstanceRef t_instance = nullptr;
    if (!TQScriptCreateInstanceOfModule(module, t_instance))
        return;
    for (uint32_t i = 0; i < module->record.exported_definition_count; i++)
    {
        TQScriptDefinition *t_definition = module->record.definitions[module->record.exported_definitions[i].index];
        if (t_definition->kind != kTQScriptDefinitionKindHandler)
            continue;
        const TQScriptHandlerType *t_type = TQScriptModuleGetHandlerType(module, t_definition);
        if (t_type == nullptr || t_type->parameter_count != 0)
            continue;
        TQScriptSetStepBudget(20000);
        TQValueRef t_result = nullptr;
        if (TQScriptCallHandlerDefinitionOfInstance(t_instance, t_definition, nullptr, 0, t_result))
            TQValueRelease(t_result);
        TQErrorReset();
    }
    TQScriptSetStepBudget(0);
    TQScriptReleaseInstance(t_instance);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("module_fuzz", size, 1u << 16))
        return 0;
    static const bool s_types = TQScriptCreateErrorTypes();
    Check(s_types, "error types not made");

    TQScriptModuleRef t_module = nullptr;
    if (TQScriptCreateModuleFromBytes(data, uindex_t(size), t_module))
    {
        TQNameRef t_name = TQValueRetain(TQScriptGetNameOfModule(t_module));
        TQProperListRef t_names = nullptr;
        if (TQScriptListHandlerNamesOfModule(t_module, t_names))
            TQValueRelease(t_names);
        TQStreamRef t_interface = nullptr;
        Check(TQMemoryOutputStreamCreate(t_interface), "stream not made");
        if (!TQScriptWriteInterfaceOfModule(t_interface, t_module))
            TQErrorReset();
        TQValueRelease(t_interface);
        if (TQScriptEnsureModuleIsUsable(t_module))
            RunParameterlessHandlers(t_module);
        TQErrorReset();
        TQScriptReleaseModule(t_module);
        TQScriptModuleRef t_left = nullptr;
        Check(!TQScriptLookupModule(t_name, t_left), "module still loaded after its release");
        TQValueRelease(t_name);
    }
    TQErrorReset();
    return fuzz::Finish();
}
