#include "script-vm/objc-module.h"

#include "foundation/objc.h"

namespace
{

// Its byte code comes with the compiled module.
TQScriptBuiltinModuleDescriptor s_module_descriptor = {
    nullptr, nullptr, nullptr, 0, TQObjcModuleInitialize, TQObjcModuleFinalize, nullptr, 0,
};

}  // namespace

TQScriptBuiltinModuleDescriptor *TQObjcGetBuiltinModuleDescriptor()
{
    return &s_module_descriptor;
}
