// The module record's description tree and its cross-reference check.

#include "script-vm/module-record.h"

#include <cstddef>

// The records are plain structs; offsetof gives their slots.
#define FIELD(kind, type, member) {kind, #member, uint32_t(offsetof(type, member)), 0, nullptr}
#define ARRAY(kind, type, member, count, nested) \
    {kind, #member, uint32_t(offsetof(type, member)), uint32_t(offsetof(type, count)), nested}
#define END {kTQPickleFieldKindEnd, nullptr, 0, 0, nullptr}

namespace
{

const TQPickleField kDependencyFields[] = {
    FIELD(kTQPickleFieldKindName, TQScriptDependency, name),
    FIELD(kTQPickleFieldKindUInt, TQScriptDependency, version),
    END,
};
const TQPickleDescription kDependency = {sizeof(TQScriptDependency), kDependencyFields};

const TQPickleField kExportedFields[] = {
    FIELD(kTQPickleFieldKindName, TQScriptExportedDefinition, name),
    FIELD(kTQPickleFieldKindUInt, TQScriptExportedDefinition, index),
    END,
};
const TQPickleDescription kExported = {sizeof(TQScriptExportedDefinition), kExportedFields};

const TQPickleField kImportedFields[] = {
    FIELD(kTQPickleFieldKindUInt, TQScriptImportedDefinition, module),
    FIELD(kTQPickleFieldKindEnum, TQScriptImportedDefinition, kind),
    FIELD(kTQPickleFieldKindName, TQScriptImportedDefinition, name),
    END,
};
const TQPickleDescription kImported = {sizeof(TQScriptImportedDefinition), kImportedFields};

const TQPickleField kPositionFields[] = {
    FIELD(kTQPickleFieldKindUInt, TQScriptPosition, address),
    FIELD(kTQPickleFieldKindUInt, TQScriptPosition, file),
    FIELD(kTQPickleFieldKindUInt, TQScriptPosition, line),
    END,
};
const TQPickleDescription kPosition = {sizeof(TQScriptPosition), kPositionFields};

// Types.
const TQPickleField kDefinedTypeFields[] = {
    FIELD(kTQPickleFieldKindUInt, TQScriptDefinedType, index),
    END,
};
const TQPickleDescription kDefinedType = {sizeof(TQScriptDefinedType), kDefinedTypeFields};

const TQPickleField kForeignTypeFields[] = {
    FIELD(kTQPickleFieldKindString, TQScriptForeignType, binding),
    END,
};
const TQPickleDescription kForeignType = {sizeof(TQScriptForeignType), kForeignTypeFields};

const TQPickleField kOptionalTypeFields[] = {
    FIELD(kTQPickleFieldKindUInt, TQScriptOptionalType, type),
    END,
};
const TQPickleDescription kOptionalType = {sizeof(TQScriptOptionalType), kOptionalTypeFields};

const TQPickleField kParameterFields[] = {
    FIELD(kTQPickleFieldKindEnum, TQScriptHandlerTypeParameter, mode),
    FIELD(kTQPickleFieldKindUInt, TQScriptHandlerTypeParameter, type),
    END,
};
const TQPickleDescription kParameter = {sizeof(TQScriptHandlerTypeParameter), kParameterFields};

const TQPickleField kHandlerTypeFields[] = {
    ARRAY(kTQPickleFieldKindRecordArray, TQScriptHandlerType, parameters, parameter_count, &kParameter),
    FIELD(kTQPickleFieldKindUInt, TQScriptHandlerType, return_type),
    ARRAY(kTQPickleFieldKindNameArray, TQScriptHandlerType, parameter_names, parameter_name_count, nullptr),
    END,
};
const TQPickleDescription kHandlerType = {sizeof(TQScriptHandlerType), kHandlerTypeFields};

const TQPickleField kRecordFieldFields[] = {
    FIELD(kTQPickleFieldKindName, TQScriptRecordTypeField, name),
    FIELD(kTQPickleFieldKindUInt, TQScriptRecordTypeField, type),
    END,
};
const TQPickleDescription kRecordField = {sizeof(TQScriptRecordTypeField), kRecordFieldFields};

const TQPickleField kRecordTypeFields[] = {
    ARRAY(kTQPickleFieldKindRecordArray, TQScriptRecordType, fields, field_count, &kRecordField),
    END,
};
const TQPickleDescription kRecordType = {sizeof(TQScriptRecordType), kRecordTypeFields};

const TQPickleCase kTypeCases[] = {
    {kTQScriptTypeKindDefined, &kDefinedType},   {kTQScriptTypeKindForeign, &kForeignType},
    {kTQScriptTypeKindOptional, &kOptionalType}, {kTQScriptTypeKindHandler, &kHandlerType},
    {kTQScriptTypeKindRecord, &kRecordType},     {kTQScriptTypeKindForeignHandler, &kHandlerType},
    {-1, nullptr},
};
const TQPickleVariant kTypes = {uint32_t(offsetof(TQScriptType, kind)), kTypeCases};

// Definitions.
const TQPickleField kExternalFields[] = {
    FIELD(kTQPickleFieldKindUInt, TQScriptExternalDefinition, index),
    END,
};
const TQPickleDescription kExternal = {sizeof(TQScriptExternalDefinition), kExternalFields};

const TQPickleField kTypeDefinitionFields[] = {
    FIELD(kTQPickleFieldKindUInt, TQScriptTypeDefinition, type),
    END,
};
const TQPickleDescription kTypeDefinition = {sizeof(TQScriptTypeDefinition), kTypeDefinitionFields};

const TQPickleField kConstantFields[] = {
    FIELD(kTQPickleFieldKindUInt, TQScriptConstantDefinition, value),
    END,
};
const TQPickleDescription kConstant = {sizeof(TQScriptConstantDefinition), kConstantFields};

const TQPickleField kVariableFields[] = {
    FIELD(kTQPickleFieldKindUInt, TQScriptVariableDefinition, type),
    END,
};
const TQPickleDescription kVariable = {sizeof(TQScriptVariableDefinition), kVariableFields};

const TQPickleField kHandlerFields[] = {
    FIELD(kTQPickleFieldKindUInt, TQScriptHandlerDefinition, type),
    ARRAY(kTQPickleFieldKindUIntArray, TQScriptHandlerDefinition, local_types, local_type_count, nullptr),
    ARRAY(kTQPickleFieldKindNameArray, TQScriptHandlerDefinition, local_names, local_name_count, nullptr),
    FIELD(kTQPickleFieldKindUInt, TQScriptHandlerDefinition, start_address),
    FIELD(kTQPickleFieldKindUInt, TQScriptHandlerDefinition, finish_address),
    FIELD(kTQPickleFieldKindEnum, TQScriptHandlerDefinition, attributes),
    END,
};
const TQPickleDescription kHandler = {sizeof(TQScriptHandlerDefinition), kHandlerFields};

const TQPickleField kForeignHandlerFields[] = {
    FIELD(kTQPickleFieldKindUInt, TQScriptForeignHandlerDefinition, type),
    FIELD(kTQPickleFieldKindString, TQScriptForeignHandlerDefinition, binding),
    END,
};
const TQPickleDescription kForeignHandler = {sizeof(TQScriptForeignHandlerDefinition), kForeignHandlerFields};

const TQPickleField kPropertyFields[] = {
    FIELD(kTQPickleFieldKindUInt, TQScriptPropertyDefinition, getter),
    FIELD(kTQPickleFieldKindUInt, TQScriptPropertyDefinition, setter),
    END,
};
const TQPickleDescription kProperty = {sizeof(TQScriptPropertyDefinition), kPropertyFields};

const TQPickleField kEventFields[] = {
    FIELD(kTQPickleFieldKindUInt, TQScriptEventDefinition, type),
    END,
};
const TQPickleDescription kEvent = {sizeof(TQScriptEventDefinition), kEventFields};

const TQPickleField kSyntaxMethodFields[] = {
    FIELD(kTQPickleFieldKindUInt, TQScriptSyntaxMethod, handler),
    ARRAY(kTQPickleFieldKindUIntArray, TQScriptSyntaxMethod, arguments, argument_count, nullptr),
    END,
};
const TQPickleDescription kSyntaxMethod = {sizeof(TQScriptSyntaxMethod), kSyntaxMethodFields};

const TQPickleField kSyntaxFields[] = {
    FIELD(kTQPickleFieldKindUInt, TQScriptSyntaxDefinition, variable_count),
    ARRAY(kTQPickleFieldKindRecordArray, TQScriptSyntaxDefinition, methods, method_count, &kSyntaxMethod),
    END,
};
const TQPickleDescription kSyntax = {sizeof(TQScriptSyntaxDefinition), kSyntaxFields};

const TQPickleField kGroupFields[] = {
    ARRAY(kTQPickleFieldKindUIntArray, TQScriptGroupDefinition, handlers, handler_count, nullptr),
    END,
};
const TQPickleDescription kGroup = {sizeof(TQScriptGroupDefinition), kGroupFields};

const TQPickleCase kDefinitionCases[] = {
    {kTQScriptDefinitionKindExternal, &kExternal},
    {kTQScriptDefinitionKindType, &kTypeDefinition},
    {kTQScriptDefinitionKindConstant, &kConstant},
    {kTQScriptDefinitionKindVariable, &kVariable},
    {kTQScriptDefinitionKindHandler, &kHandler},
    {kTQScriptDefinitionKindForeignHandler, &kForeignHandler},
    {kTQScriptDefinitionKindProperty, &kProperty},
    {kTQScriptDefinitionKindEvent, &kEvent},
    {kTQScriptDefinitionKindSyntax, &kSyntax},
    {kTQScriptDefinitionKindGroup, &kGroup},
    {-1, nullptr},
};
const TQPickleVariant kDefinitions = {uint32_t(offsetof(TQScriptDefinition, kind)), kDefinitionCases};

const TQPickleField kModuleFields[] = {
    FIELD(kTQPickleFieldKindEnum, TQScriptModuleRecord, module_kind),
    FIELD(kTQPickleFieldKindName, TQScriptModuleRecord, name),
    ARRAY(kTQPickleFieldKindRecordArray, TQScriptModuleRecord, dependencies, dependency_count, &kDependency),
    ARRAY(kTQPickleFieldKindValueArray, TQScriptModuleRecord, values, value_count, nullptr),
    ARRAY(kTQPickleFieldKindVariantArray, TQScriptModuleRecord, types, type_count, &kTypes),
    ARRAY(kTQPickleFieldKindRecordArray, TQScriptModuleRecord, exported_definitions, exported_definition_count,
          &kExported),
    ARRAY(kTQPickleFieldKindRecordArray, TQScriptModuleRecord, imported_definitions, imported_definition_count,
          &kImported),
    ARRAY(kTQPickleFieldKindVariantArray, TQScriptModuleRecord, definitions, definition_count, &kDefinitions),
    ARRAY(kTQPickleFieldKindBytes, TQScriptModuleRecord, bytecode, bytecode_size, nullptr),
    ARRAY(kTQPickleFieldKindNameArray, TQScriptModuleRecord, definition_names, definition_name_count, nullptr),
    ARRAY(kTQPickleFieldKindNameArray, TQScriptModuleRecord, source_files, source_file_count, nullptr),
    ARRAY(kTQPickleFieldKindRecordArray, TQScriptModuleRecord, positions, position_count, &kPosition),
    END,
};

bool TypeIndexIsValid(const TQScriptModuleRecord &record, uint32_t index)
{
    return index < record.type_count;
}

bool TypeIsWellFormed(const TQScriptModuleRecord &record, const TQScriptType *type)
{
    switch (type->kind)
    {
    case kTQScriptTypeKindDefined:
        return reinterpret_cast<const TQScriptDefinedType *>(type)->index < record.definition_count;
    case kTQScriptTypeKindForeign:
        return true;
    case kTQScriptTypeKindOptional:
        return TypeIndexIsValid(record, reinterpret_cast<const TQScriptOptionalType *>(type)->type);
    case kTQScriptTypeKindHandler:
    case kTQScriptTypeKindForeignHandler:
    {
        const TQScriptHandlerType *t_type = reinterpret_cast<const TQScriptHandlerType *>(type);
        if (!TypeIndexIsValid(record, t_type->return_type))
            return false;
        if (t_type->parameter_name_count != 0 && t_type->parameter_name_count != t_type->parameter_count)
            return false;
        for (uint32_t i = 0; i < t_type->parameter_count; i++)
            if (t_type->parameters[i].mode > kTQHandlerParameterModeVariadic ||
                !TypeIndexIsValid(record, t_type->parameters[i].type))
                return false;
        return true;
    }
    case kTQScriptTypeKindRecord:
    {
        const TQScriptRecordType *t_type = reinterpret_cast<const TQScriptRecordType *>(type);
        for (uint32_t i = 0; i < t_type->field_count; i++)
            if (!TypeIndexIsValid(record, t_type->fields[i].type))
                return false;
        return true;
    }
    default:
        return false;
    }
}

bool DefinitionIsWellFormed(const TQScriptModuleRecord &record, const TQScriptDefinition *definition)
{
    switch (definition->kind)
    {
    case kTQScriptDefinitionKindExternal:
        return reinterpret_cast<const TQScriptExternalDefinition *>(definition)->index <
               record.imported_definition_count;
    case kTQScriptDefinitionKindType:
        return TypeIndexIsValid(record, reinterpret_cast<const TQScriptTypeDefinition *>(definition)->type);
    case kTQScriptDefinitionKindConstant:
        return reinterpret_cast<const TQScriptConstantDefinition *>(definition)->value < record.value_count;
    case kTQScriptDefinitionKindVariable:
        return TypeIndexIsValid(record, reinterpret_cast<const TQScriptVariableDefinition *>(definition)->type);
    case kTQScriptDefinitionKindHandler:
    {
        const TQScriptHandlerDefinition *t_handler = reinterpret_cast<const TQScriptHandlerDefinition *>(definition);
        if (!TypeIndexIsValid(record, t_handler->type))
            return false;
        for (uint32_t i = 0; i < t_handler->local_type_count; i++)
            if (!TypeIndexIsValid(record, t_handler->local_types[i]))
                return false;
        if (t_handler->local_name_count != 0 && t_handler->local_name_count != t_handler->local_type_count)
            return false;
        return t_handler->start_address <= t_handler->finish_address &&
               t_handler->finish_address <= record.bytecode_size;
    }
    case kTQScriptDefinitionKindForeignHandler:
        return TypeIndexIsValid(record,
                                reinterpret_cast<const TQScriptForeignHandlerDefinition *>(definition)->type);
    case kTQScriptDefinitionKindProperty:
    {
        const TQScriptPropertyDefinition *t_property =
            reinterpret_cast<const TQScriptPropertyDefinition *>(definition);
        return t_property->getter <= record.definition_count && t_property->setter <= record.definition_count;
    }
    case kTQScriptDefinitionKindEvent:
        return TypeIndexIsValid(record, reinterpret_cast<const TQScriptEventDefinition *>(definition)->type);
    case kTQScriptDefinitionKindSyntax:
    {
        const TQScriptSyntaxDefinition *t_syntax = reinterpret_cast<const TQScriptSyntaxDefinition *>(definition);
        for (uint32_t i = 0; i < t_syntax->method_count; i++)
            if (t_syntax->methods[i].handler >= record.definition_count)
                return false;
        return true;
    }
    case kTQScriptDefinitionKindGroup:
    {
        const TQScriptGroupDefinition *t_group = reinterpret_cast<const TQScriptGroupDefinition *>(definition);
        for (uint32_t i = 0; i < t_group->handler_count; i++)
            if (t_group->handlers[i] >= record.definition_count)
                return false;
        return true;
    }
    default:
        return false;
    }
}

}  // namespace

const TQPickleDescription kTQScriptModuleRecordDescription = {sizeof(TQScriptModuleRecord), kModuleFields};

namespace
{

const TQPickleField kModuleHeadFields[] = {
    FIELD(kTQPickleFieldKindEnum, TQScriptModuleRecord, module_kind),
    FIELD(kTQPickleFieldKindName, TQScriptModuleRecord, name),
    END,
};

}  // namespace

const TQPickleDescription kTQScriptModuleHeadDescription = {sizeof(TQScriptModuleRecord), kModuleHeadFields};

bool TQScriptModuleRecordIsWellFormed(const TQScriptModuleRecord &record)
{
    if (record.name == nullptr)
        return false;
    for (uint32_t i = 0; i < record.exported_definition_count; i++)
        if (record.exported_definitions[i].index >= record.definition_count)
            return false;
    for (uint32_t i = 0; i < record.imported_definition_count; i++)
        if (record.imported_definitions[i].module >= record.dependency_count ||
            record.imported_definitions[i].kind > kTQScriptDefinitionKindGroup)
            return false;
    for (uint32_t i = 0; i < record.type_count; i++)
        if (!TypeIsWellFormed(record, record.types[i]))
            return false;
    for (uint32_t i = 0; i < record.definition_count; i++)
        if (!DefinitionIsWellFormed(record, record.definitions[i]))
            return false;
    if (record.definition_name_count != 0 && record.definition_name_count != record.definition_count)
        return false;
    for (uint32_t i = 0; i < record.position_count; i++)
        if (record.positions[i].file >= record.source_file_count ||
            record.positions[i].address > record.bytecode_size)
            return false;
    return true;
}
