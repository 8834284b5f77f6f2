#include "engine/extensions/loaded-extensions.h"

#include "engine/objects/messages/dispatch.h"
#include "engine/runtime/file-services.h"
#include "engine/runtime/native-code.h"
#include "engine/runtime/secure-mode.h"
#include "engine/script/exec-context.h"
#include "engine/script/variable.h"
#include "script-vm/script-vm.h"

#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <new>

namespace
{

TQLoadedExtension *s_extensions = nullptr;
bool s_changed = false;

// Messages reach scripts only through the result; loads at start-up have
// no context, so the result variable is set directly.
void SetResult(TQStringRef text)
{
    if (TQresult != nullptr && !TQresult->setValue(text))
    {
        TQErrorRef t_error;
        if (TQErrorCatch(t_error))
            TQValueRelease(t_error);
    }
}

void SetResult(const char *text)
{
    SetResult(TQSTR(text));
}

// The pending error's message, or the text when none is pending; the error
// is caught.
TQStringRef CatchMessage(const char *otherwise)
{
    TQErrorRef t_error;
    if (!TQErrorCatch(t_error))
        return TQValueRetain(TQSTR(otherwise));
    TQStringRef t_message = TQValueRetain(TQErrorGetMessage(t_error));
    TQValueRelease(t_error);
    return t_message;
}

void CatchIntoResult(const char *otherwise)
{
    TQStringRef t_message = CatchMessage(otherwise);
    SetResult(t_message);
    TQValueRelease(t_message);
}

// A listed built-in widget module takes its module when first asked for.
TQLoadedExtension *FindEntry(TQScriptModuleRef module)
{
    for (TQLoadedExtension *t_entry = s_extensions; t_entry != nullptr; t_entry = t_entry->next)
    {
        if (t_entry->module == nullptr && TQNameIsEqualToCaseless(t_entry->name, TQScriptGetNameOfModule(module)))
            t_entry->module = TQScriptRetainModule(module);
        if (t_entry->module == module)
            return t_entry;
    }
    return nullptr;
}

void FreeEntry(TQLoadedExtension *entry)
{
    if (entry->instance != nullptr)
        TQScriptReleaseInstance(entry->instance);
    if (entry->module != nullptr)
        TQScriptReleaseModule(entry->module);
    TQValueRelease(entry->name);
    if (entry->resource_path != nullptr)
        TQValueRelease(entry->resource_path);
    delete entry;
}

// A built-in widget module listed by name; its module is read on first use.
bool ListBuiltinWidget(TQNameRef name)
{
    TQLoadedExtension *t_entry = new (std::nothrow) TQLoadedExtension;
    if (t_entry == nullptr)
        return false;
    t_entry->next = s_extensions;
    t_entry->name = TQValueRetain(name);
    t_entry->resource_path = nullptr;
    t_entry->module = nullptr;
    t_entry->instance = nullptr;
    s_extensions = t_entry;
    s_changed = true;
    return true;
}

// Built-in modules are read on their first lookup: only a library, known by
// the head of its byte code, is read here; a widget module is only listed.
bool LoadBuiltinModules()
{
    for (TQScriptBuiltinModuleDescriptor *t_descriptor = TQScriptGetBuiltinModules(); t_descriptor != nullptr;
         t_descriptor = t_descriptor->link)
    {
        uint32_t t_kind = 0;
        TQNameRef t_name = nullptr;
        if (!TQScriptReadModuleHeadFromBytes(t_descriptor->byte_code, t_descriptor->byte_code_length, t_kind, t_name))
            return false;
        TQScriptModuleRef t_module = nullptr;
        bool t_ok = true;
        if (t_kind == kTQScriptModuleKindWidget)
            t_ok = ListBuiltinWidget(t_name);
        else if (t_kind == kTQScriptModuleKindLibrary)
            t_ok = TQScriptLookupModule(t_name, t_module) && TQExtensionLoadBuiltin(t_module);
        TQValueRelease(t_name);
        if (!t_ok)
            return false;
    }
    return true;
}

// Whether the deployed library mapping names the library.
bool IsMapped(TQStringRef name)
{
    if (g_dispatch == nullptr)
        return false;
    TQNameRef t_key = nullptr;
    if (!TQNameCreate(name, t_key))
    {
        TQErrorRef t_error;
        if (TQErrorCatch(t_error))
            TQValueRelease(t_error);
        return false;
    }
    TQStringRef t_mapped = g_dispatch->fetchLibraryMapping(t_key);
    TQValueRelease(t_key);
    return t_mapped != nullptr && !TQStringIsEmpty(t_mapped);
}

}  // namespace

bool TQExtensionsInitialize()
{
    TQExtensionsFinalize();
    TQScriptSetLoadLibraryCallback(TQExtensionLoadLibraryForModule);
    return LoadBuiltinModules();
}

void TQExtensionsFinalize()
{
    while (s_extensions != nullptr)
    {
        TQLoadedExtension *t_entry = s_extensions;
        s_extensions = t_entry->next;
        FreeEntry(t_entry);
    }
    s_changed = true;
    if (TQScriptGetLoadLibraryCallback() == TQExtensionLoadLibraryForModule)
        TQScriptSetLoadLibraryCallback(nullptr);
}

bool TQExtensionLoad(TQScriptModuleRef module)
{
    if (!TQScriptEnsureModuleIsUsable(module))
    {
        CatchIntoResult("module is not usable");
        return false;
    }
    TQScriptInstanceRef t_instance = nullptr;
    if (TQScriptIsModuleALibrary(module) && !TQScriptCreateInstanceOfModule(module, t_instance))
    {
        TQErrorRef t_error;
        if (TQErrorCatch(t_error))
            TQValueRelease(t_error);
        SetResult("could not instantiate module");
        return false;
    }
    TQLoadedExtension *t_entry = new (std::nothrow) TQLoadedExtension;
    if (t_entry == nullptr)
    {
        if (t_instance != nullptr)
            TQScriptReleaseInstance(t_instance);
        SetResult("out of memory");
        return false;
    }
    t_entry->next = s_extensions;
    t_entry->name = TQValueRetain(TQScriptGetNameOfModule(module));
    t_entry->resource_path = nullptr;
    t_entry->module = TQScriptRetainModule(module);
    t_entry->instance = t_instance;
    s_extensions = t_entry;
    s_changed = true;
    return true;
}

bool TQExtensionLoadBuiltin(TQScriptModuleRef module)
{
    if (!TQScriptIsModuleALibrary(module) && !TQScriptIsModuleAWidget(module))
        return true;
    return TQExtensionLoad(module);
}

bool TQExtensionLoadModuleSet(const TQScriptModuleArray &modules, TQStringRef resource_path, TQStringRef &r_message)
{
    r_message = nullptr;
    if (modules.count == 0)
    {
        r_message = CatchMessage("failed to load module");
        return false;
    }
    TQScriptModuleRef t_main = modules.modules[0];
    TQStringRef t_main_name = TQNameGetString(TQScriptGetNameOfModule(t_main));
    TQValueHolder<TQStringObj> t_prefix;
    if (!TQStringFormat(t_prefix.Ref(), "%@.", t_main_name))
    {
        r_message = CatchMessage("out of memory");
        return false;
    }
    for (uindex_t i = 1; i < modules.count; i++)
    {
        TQStringRef t_name = TQNameGetString(TQScriptGetNameOfModule(modules.modules[i]));
        if (TQStringBeginsWith(t_name, t_prefix.Get(), kTQStringCompareCaseless))
            continue;
        if (TQErrorIsPending())
            r_message = CatchMessage("");
        else if (!TQStringFormat(r_message, "failed to load modules: support modules' names did not begin with '%@'",
                                 t_main_name))
            r_message = CatchMessage("out of memory");
        return false;
    }
    if (!TQExtensionLoad(t_main))
        return false;
    if (resource_path != nullptr && FindEntry(t_main) != nullptr && !TQExtensionSetResourcePath(t_main, resource_path))
    {
        r_message = CatchMessage("could not resolve resource path");
        return false;
    }
    return true;
}

void TQExtensionLoadFromData(TQExecContext &, TQDataRef data, TQStringRef resource_path)
{
    if (!TQSecurityCanLoadExtensions())
    {
        SetResult("no permission to load module");
        return;
    }
    TQScriptModuleArray t_modules;
    if (!TQScriptCreateModulesFromBytes(TQDataGetBytePtr(data), TQDataGetLength(data), t_modules))
    {
        CatchIntoResult("failed to load module");
        return;
    }
    TQStringRef t_message = nullptr;
    if (!TQExtensionLoadModuleSet(t_modules, resource_path, t_message) && t_message != nullptr)
        SetResult(t_message);
    if (t_message != nullptr)
        TQValueRelease(t_message);
}

void TQExtensionLoadFromFile(TQExecContext &ctxt, TQStringRef path, TQStringRef resource_path)
{
    if (TQresult != nullptr)
        TQresult->clear();
    TQValueHolder<TQStringObj> t_resolved;
    if (!TQSystemResolvePath(path, t_resolved.Ref()))
    {
        CatchIntoResult("can't open file");
        return;
    }
    TQValueHolder<TQDataObj> t_data;
    if (!TQFileLoadBinary(t_resolved.Get(), t_data.Ref()))
        return;
    TQExtensionLoadFromData(ctxt, t_data.Get(), resource_path);
}

void TQExtensionUnload(TQExecContext &ctxt, TQStringRef name)
{
    TQNameRef t_name = nullptr;
    if (!TQNameCreate(name, t_name))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    TQLoadedExtension **t_link = &s_extensions;
    while (*t_link != nullptr && !TQNameIsEqualToCaseless((*t_link)->name, t_name))
        t_link = &(*t_link)->next;
    TQValueRelease(t_name);
    TQLoadedExtension *t_entry = *t_link;
    if (t_entry == nullptr)
    {
        SetResult("module not loaded");
        return;
    }
    // Only the list (and a library's own instance) may still hold it.
    uint32_t t_expected = t_entry->module != nullptr && TQScriptIsModuleALibrary(t_entry->module) ? 2 : 1;
    if (t_entry->module != nullptr && TQScriptGetRetainCountOfModule(t_entry->module) != t_expected)
    {
        SetResult("module in use");
        return;
    }
    *t_link = t_entry->next;
    s_changed = true;
    FreeEntry(t_entry);
}

bool TQExtensionListLoaded(TQExecContext &ctxt, TQProperListRef &r_names)
{
    TQProperListRef t_list = nullptr;
    bool t_ok = TQProperListCreateMutable(t_list);
    for (TQLoadedExtension *t_entry = s_extensions; t_ok && t_entry != nullptr; t_entry = t_entry->next)
        t_ok = TQProperListPushElementOntoBack(t_list, TQNameGetString(t_entry->name));
    t_ok = t_ok && TQProperListCopyAndRelease(t_list, r_names);
    if (!t_ok)
    {
        if (t_list != nullptr)
            TQValueRelease(t_list);
        ctxt.status = kTQExecStatusError;
    }
    return t_ok;
}

bool TQExtensionSetResourcePath(TQScriptModuleRef module, TQStringRef path)
{
    TQLoadedExtension *t_entry = FindEntry(module);
    if (t_entry == nullptr)
        return TQErrorThrowGeneric(TQSTR("module not loaded"));
    TQStringRef t_resolved = nullptr;
    if (!TQSystemResolvePath(path, t_resolved))
        return false;
    if (t_entry->resource_path != nullptr)
        TQValueRelease(t_entry->resource_path);
    t_entry->resource_path = t_resolved;
    return true;
}

bool TQExtensionGetResourcePath(TQScriptModuleRef module, TQStringRef &r_path)
{
    TQLoadedExtension *t_entry = FindEntry(module);
    if (t_entry == nullptr)
        return TQErrorThrowGeneric(TQSTR("module not loaded"));
    r_path = TQValueRetain(t_entry->resource_path != nullptr ? t_entry->resource_path : kTQEmptyString);
    return true;
}

bool TQExtensionLoadLibraryForModule(TQScriptModuleRef module, TQStringRef name, TQSLibraryRef &r_library)
{
    TQValueHolder<TQStringObj> t_candidate, t_path;
    if (!TQStringFormat(t_candidate.Ref(), "%@/%@", TQNameGetString(TQScriptGetNameOfModule(module)), name))
        return false;
    bool t_ok;
    if (IsMapped(t_candidate.Get()))
        t_ok = TQStringFormat(t_path.Ref(), "./%@", t_candidate.Get());
    else if (IsMapped(name))
        t_ok = TQStringFormat(t_path.Ref(), "./%@", name);
    else
        t_ok = TQStringCopy(name, t_path.Ref());
    if (!t_ok)
        return false;
    r_library = TQEngineLoadNativeLibrary(t_path.Get());
    return r_library != nullptr;
}

TQLoadedExtension *TQExtensionListFirst()
{
    return s_extensions;
}

bool TQExtensionListChanged()
{
    return s_changed;
}

void TQExtensionListClearChanged()
{
    s_changed = false;
}
