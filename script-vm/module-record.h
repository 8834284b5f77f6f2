// The module record: what a byte-code module holds, in the form the pickle
// reader fills and the pickle writer writes. Every array is a block pointer
// followed by its 32-bit count.
#pragma once

#include "script-vm/pickle.h"

#include "foundation/typeinfo.h"

#include <cstdint>

struct TQScriptInstance;
struct TQScriptModule;

enum TQScriptModuleKind : uint32_t
{
    kTQScriptModuleKindPlain = 0,
    kTQScriptModuleKindLibrary = 2,
    kTQScriptModuleKindWidget = 3,
};

enum TQScriptTypeKind : uint32_t
{
    kTQScriptTypeKindDefined = 0,
    kTQScriptTypeKindForeign = 1,
    kTQScriptTypeKindOptional = 2,
    kTQScriptTypeKindHandler = 3,
    kTQScriptTypeKindRecord = 4,
    kTQScriptTypeKindForeignHandler = 5,
};

enum TQScriptDefinitionKind : uint32_t
{
    kTQScriptDefinitionKindExternal = 1,
    kTQScriptDefinitionKindType = 2,
    kTQScriptDefinitionKindConstant = 3,
    kTQScriptDefinitionKindVariable = 4,
    kTQScriptDefinitionKindHandler = 5,
    kTQScriptDefinitionKindForeignHandler = 6,
    kTQScriptDefinitionKindProperty = 7,
    kTQScriptDefinitionKindEvent = 8,
    kTQScriptDefinitionKindSyntax = 9,
    kTQScriptDefinitionKindGroup = 10,
};

struct TQScriptDependency
{
    TQNameRef name;
    uint32_t version;  // carried, never compared
    TQScriptInstance *instance;  // owned; set when the module is made usable
};

struct TQScriptExportedDefinition
{
    TQNameRef name;
    uint32_t index;
};

struct TQScriptImportedDefinition
{
    uint32_t module;  // into the dependencies
    uint32_t kind;
    TQNameRef name;
    TQScriptModule *resolved_module;  // not owned
    struct TQScriptDefinition *resolved_definition;
};

struct TQScriptPosition
{
    uint32_t address;
    uint32_t file;
    uint32_t line;
};

// Type records. Each variant begins with its kind and the type info made of
// it when the module becomes usable (owned).
struct TQScriptType
{
    uint32_t kind;
    TQTypeInfoRef typeinfo;
};

struct TQScriptDefinedType
{
    uint32_t kind;
    TQTypeInfoRef typeinfo;
    uint32_t index;  // into the definitions
};

struct TQScriptForeignType
{
    uint32_t kind;
    TQTypeInfoRef typeinfo;
    TQStringRef binding;
};

struct TQScriptOptionalType
{
    uint32_t kind;
    TQTypeInfoRef typeinfo;
    uint32_t type;
};

struct TQScriptHandlerTypeParameter
{
    uint32_t mode;
    uint32_t type;
};

struct TQScriptHandlerType  // also the foreign handler type
{
    uint32_t kind;
    TQTypeInfoRef typeinfo;
    TQScriptHandlerTypeParameter *parameters;
    uint32_t parameter_count;
    uint32_t return_type;
    TQNameRef *parameter_names;
    uint32_t parameter_name_count;
};

struct TQScriptRecordTypeField
{
    TQNameRef name;
    uint32_t type;
};

struct TQScriptRecordType
{
    uint32_t kind;
    TQTypeInfoRef typeinfo;
    TQScriptRecordTypeField *fields;
    uint32_t field_count;
};

// Definition records; each variant begins with its kind.
struct TQScriptDefinition
{
    uint32_t kind;
};

struct TQScriptExternalDefinition
{
    uint32_t kind;
    uint32_t index;  // into the imported definitions
};

struct TQScriptTypeDefinition
{
    uint32_t kind;
    uint32_t type;
};

struct TQScriptConstantDefinition
{
    uint32_t kind;
    uint32_t value;  // into the values
};

struct TQScriptVariableDefinition
{
    uint32_t kind;
    uint32_t type;
    uint32_t slot_index;  // numbered by validation
};

struct TQScriptHandlerDefinition
{
    uint32_t kind;
    uint32_t type;
    uint32_t *local_types;
    uint32_t local_type_count;
    TQNameRef *local_names;
    uint32_t local_name_count;
    uint32_t start_address;
    uint32_t finish_address;
    uint32_t attributes;  // bit 0: unsafe
    uint32_t register_count;  // found by validation
};

struct TQScriptForeignHandlerDefinition
{
    uint32_t kind;
    uint32_t type;
    TQStringRef binding;
    // Binding state: 0 unbound, else the language bound (1 C, 2 native
    // table, 4 Java); a failed binding stays 0 so the next call tries again.
    uint32_t binding_state;
    uint32_t thread_affinity;
    void *function;
    // The call description of a non-variadic C function, owned by the
    // handler type info.
    void *call_interface;
    // Java: the class (owned) and how the member is reached; function holds
    // the member's id.
    TQNameRef java_class;
    uint32_t java_call_type;
};

struct TQScriptPropertyDefinition
{
    uint32_t kind;
    uint32_t getter;  // one-based definition indexes, 0 for none
    uint32_t setter;
};

struct TQScriptEventDefinition
{
    uint32_t kind;
    uint32_t type;
};

struct TQScriptSyntaxMethod
{
    uint32_t handler;
    uint32_t *arguments;
    uint32_t argument_count;
};

struct TQScriptSyntaxDefinition
{
    uint32_t kind;
    uint32_t variable_count;
    TQScriptSyntaxMethod *methods;
    uint32_t method_count;
};

struct TQScriptGroupDefinition
{
    uint32_t kind;
    uint32_t *handlers;  // definition indexes
    uint32_t handler_count;
};

struct TQScriptModuleRecord
{
    uint32_t module_kind;
    TQNameRef name;
    TQScriptDependency *dependencies;
    uint32_t dependency_count;
    TQValueRef *values;
    uint32_t value_count;
    TQScriptType **types;
    uint32_t type_count;
    TQScriptExportedDefinition *exported_definitions;
    uint32_t exported_definition_count;
    TQScriptImportedDefinition *imported_definitions;
    uint32_t imported_definition_count;
    TQScriptDefinition **definitions;
    uint32_t definition_count;
    uint8_t *bytecode;
    uint32_t bytecode_size;
    TQNameRef *definition_names;
    uint32_t definition_name_count;
    TQNameRef *source_files;
    uint32_t source_file_count;
    TQScriptPosition *positions;
    uint32_t position_count;
};

extern const TQPickleDescription kTQScriptModuleRecordDescription;
// The kind and the name alone: the start of every module record, enough to
// know a module without reading the rest.
extern const TQPickleDescription kTQScriptModuleHeadDescription;

// Whether every index of the record lies inside the array it names, and every
// handler's range inside the byte code, so that listing and reading a module
// never need to check again.
[[nodiscard]] bool TQScriptModuleRecordIsWellFormed(const TQScriptModuleRecord &record);
