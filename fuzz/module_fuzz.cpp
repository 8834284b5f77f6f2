// Reads outside bytes as extension-language byte code, makes the module
// usable and runs every exported handler that takes no arguments under a step
// budget: crafted modules are refused or run, never crash, and leave nothing
// loaded behind.
#include "fuzz/fuzz-support.h"
#include "fuzz/module-fuzz.h"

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

    fuzz::ReadModule(data, size, RunParameterlessHandlers);
    return fuzz::Finish();
}
