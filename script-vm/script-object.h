// Modules and instances of the extension-language virtual machine: reference
// counted objects, the list of loaded modules, reading byte code, making a
// module usable and validating its byte code.
#pragma once

#include "script-vm/builtin-module.h"
#include "script-vm/module-record.h"

#include "foundation/handler.h"
#include "foundation/properlist.h"
#include "foundation/stream.h"

enum TQScriptObjectKind : uint32_t
{
    kTQScriptObjectKindModule = 2,
    kTQScriptObjectKindInstance = 3,
};

struct TQScriptObject
{
    uint32_t references;
    uint32_t kind;
};

constexpr uint32_t kTQScriptModuleFlagUsable = 1;
constexpr uint32_t kTQScriptModuleFlagBeingMadeUsable = 2;

struct TQScriptModule
{
    TQScriptObject header;
    TQScriptModuleRecord record;
    uint32_t flags;
    uint32_t module_variable_count;
    TQScriptInstance *shared_instance;  // not owned
    TQScriptModule *next;
    TQScriptBuiltinModuleInitializer builtin_initializer;
    TQScriptBuiltinModuleFinalizer builtin_finalizer;
    const TQScriptNativeShim *native_table;
    uint32_t native_count;
    TQArrayRef library_cache;
};

struct TQScriptHandlerCacheEntry
{
    TQScriptDefinition *definition;
    TQHandlerRef handler;
};

struct TQScriptInstance
{
    TQScriptObject header;
    TQScriptModule *module;  // owned
    TQValueRef *slots;  // module variable count of them; null is unassigned
    TQScriptHandlerCacheEntry *handlers;  // sorted by definition
    uindex_t handler_count;
    void *host_pointer;
};

typedef TQScriptInstance *TQScriptInstanceRef;

// Modules.
TQScriptModuleRef TQScriptRetainModule(TQScriptModuleRef module);
void TQScriptReleaseModule(TQScriptModuleRef module);
uint32_t TQScriptGetRetainCountOfModule(TQScriptModuleRef module);
// Finds a loaded module by name (caseless). A built-in module not read yet is
// read and made usable here, on its first lookup; false with the reading
// error pending if its image is damaged.
[[nodiscard]] bool TQScriptLookupModule(TQNameRef name, TQScriptModuleRef &r_module);
TQNameRef TQScriptGetNameOfModule(TQScriptModuleRef module);
[[nodiscard]] bool TQScriptIsModuleALibrary(TQScriptModuleRef module);
[[nodiscard]] bool TQScriptIsModuleAWidget(TQScriptModuleRef module);
void TQScriptSetBuiltinHooksOfModule(TQScriptModuleRef module, TQScriptBuiltinModuleInitializer initializer,
                                     TQScriptBuiltinModuleFinalizer finalizer, const TQScriptNativeShim *natives,
                                     uint32_t native_count);

[[nodiscard]] bool TQScriptListDependencyNamesOfModule(TQScriptModuleRef module, TQProperListRef &r_names);
[[nodiscard]] bool TQScriptListConstantNamesOfModule(TQScriptModuleRef module, TQProperListRef &r_names);
[[nodiscard]] bool TQScriptListPropertyNamesOfModule(TQScriptModuleRef module, TQProperListRef &r_names);
[[nodiscard]] bool TQScriptListEventNamesOfModule(TQScriptModuleRef module, TQProperListRef &r_names);
[[nodiscard]] bool TQScriptListHandlerNamesOfModule(TQScriptModuleRef module, TQProperListRef &r_names);
[[nodiscard]] bool TQScriptQueryConstantOfModule(TQScriptModuleRef module, TQNameRef name, TQValueRef &r_value);
[[nodiscard]] bool TQScriptQueryHandlerOfModule(TQScriptModuleRef module, TQNameRef name, TQTypeInfoRef &r_type);
[[nodiscard]] bool TQScriptQueryEventOfModule(TQScriptModuleRef module, TQNameRef name, TQTypeInfoRef &r_type);
// Either type may come back null: no getter, no setter.
[[nodiscard]] bool TQScriptQueryPropertyOfModule(TQScriptModuleRef module, TQNameRef name, TQTypeInfoRef &r_getter,
                                                 TQTypeInfoRef &r_setter);
[[nodiscard]] bool TQScriptListHandlerParameterNamesOfModule(TQScriptModuleRef module, TQNameRef handler,
                                                             TQProperListRef &r_names);

// Reading byte code: "KX" 2 0 and one pickled module record.
[[nodiscard]] bool TQScriptReadModuleFromStream(TQStreamRef stream, TQScriptModuleRef &r_module);
[[nodiscard]] bool TQScriptAddLoadedModule(TQStreamRef stream, TQScriptModuleRef &r_module);
[[nodiscard]] bool TQScriptCreateModuleFromBytes(const uint8_t *bytes, uindex_t length, TQScriptModuleRef &r_module);
// The name of the module in the byte code, read from its header and the start
// of its record; nothing is loaded.
[[nodiscard]] bool TQScriptReadModuleNameFromBytes(const uint8_t *bytes, uindex_t length, TQNameRef &r_name);
// The same with the module's kind.
[[nodiscard]] bool TQScriptReadModuleHeadFromBytes(const uint8_t *bytes, uindex_t length, uint32_t &r_kind,
                                                   TQNameRef &r_name);
// Modules read one after another; the array owns them, also those read
// before a failure.
struct TQScriptModuleArray
{
    TQScriptModuleRef *modules = nullptr;
    uindex_t count = 0;
    ~TQScriptModuleArray();
};
[[nodiscard]] bool TQScriptCreateModulesFromStream(TQStreamRef stream, TQScriptModuleArray &x_modules);
[[nodiscard]] bool TQScriptCreateModulesFromBytes(const uint8_t *bytes, uindex_t length,
                                                  TQScriptModuleArray &x_modules);

// Usability and validation.
[[nodiscard]] bool TQScriptEnsureModuleIsUsable(TQScriptModuleRef module);
[[nodiscard]] bool TQScriptValidateModule(TQScriptModuleRef module);
const char *TQScriptDefinitionKindName(uint32_t kind);

// A foreign type function of the program, found by the symbol name that a
// module's foreign type binding gives. The constructor form gets the text
// after the ":".
typedef TQTypeInfoRef (*TQScriptTypeFunction)();
typedef bool (*TQScriptTypeConstructor)(TQStringRef argument, TQTypeInfoRef &r_type);
struct TQScriptTypeFunctionEntry
{
    const char *symbol;
    TQScriptTypeFunction function;  // one of the two is set
    TQScriptTypeConstructor constructor;
};
// Adds a table (ended by a null symbol) to the ones searched; the table must
// outlive the virtual machine. The foundation's own types are always there.
void TQScriptRegisterTypeFunctions(const TQScriptTypeFunctionEntry *table);

// Instances.
[[nodiscard]] bool TQScriptCreateInstanceOfModule(TQScriptModuleRef module, TQScriptInstanceRef &r_instance);
TQScriptInstanceRef TQScriptRetainInstance(TQScriptInstanceRef instance);
void TQScriptReleaseInstance(TQScriptInstanceRef instance);
TQScriptModuleRef TQScriptGetModuleOfInstance(TQScriptInstanceRef instance);
void TQScriptSetInstanceHostPointer(TQScriptInstanceRef instance, void *pointer);
void *TQScriptGetInstanceHostPointer(TQScriptInstanceRef instance);
[[nodiscard]] bool TQScriptInstanceFetchHandlerValue(TQScriptInstanceRef instance, TQScriptDefinition *definition,
                                                     TQHandlerRef &r_value);
[[nodiscard]] bool TQScriptIsScriptHandlerValue(TQValueRef value);
void TQScriptGetHandlerValueContext(TQValueRef value, TQScriptInstanceRef &r_instance,
                                    TQScriptDefinition *&r_definition);

// Definition helpers used across the machine.
TQScriptDefinition *TQScriptModuleGetDefinition(TQScriptModuleRef module, uint32_t index);
TQNameRef TQScriptModuleGetDefinitionName(TQScriptModuleRef module, const TQScriptDefinition *definition);
TQTypeInfoRef TQScriptModuleGetTypeInfo(TQScriptModuleRef module, uint32_t type);
// Looks up an exported definition caselessly in exported order; kind 0 is any.
TQScriptDefinition *TQScriptModuleLookupExport(TQScriptModuleRef module, TQNameRef name, uint32_t kind);
// The kind an external definition stands for (its import record's), else the
// definition's own kind.
uint32_t TQScriptModuleGetEffectiveKind(TQScriptModuleRef module, const TQScriptDefinition *definition);

// The handler type record of a handler or foreign handler definition.
const TQScriptHandlerType *TQScriptModuleGetHandlerType(TQScriptModuleRef module,
                                                        const TQScriptDefinition *definition);
