// What the module targets share: byte code read as a module, its interface
// written, and the module handed on once usable; a module refused as unusable
// says why, and a released one is gone from the loaded modules.
#pragma once

#include "fuzz/fuzz-support.h"

#include "script-vm/script-vm.h"

namespace fuzz
{

template <typename Usable>
inline void ReadModule(const uint8_t *data, size_t size, Usable usable)
{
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
            usable(t_module);
        else
            Check(TQErrorIsPending(), "a module refused without an error");
        TQErrorReset();
        TQScriptReleaseModule(t_module);
        TQScriptModuleRef t_left = nullptr;
        Check(!TQScriptLookupModule(t_name, t_left), "module still loaded after its release");
        TQValueRelease(t_name);
    }
    TQErrorReset();
}

}  // namespace fuzz
