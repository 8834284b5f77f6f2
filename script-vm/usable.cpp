// Making a module usable: dependencies found and made usable, imports bound,
// the built-in initialiser run, type infos built and the byte code validated.

#include "script-vm/script-object.h"

#include "foundation/error.h"
#include "foundation/foreign.h"
#include "foundation/name.h"
#include "foundation/memory.h"
#include "foundation/number-text.h"
#include "foundation/string-encoding.h"

#include <cstring>

namespace
{

// The foundation's own type functions that modules may bind by symbol name.
// Nothing else in the program can be reached through a binding string.
const TQScriptTypeFunctionEntry kFoundationTypeFunctions[] = {
    {"TQAnyTypeInfo", TQAnyTypeInfo, nullptr},
    {"TQNullTypeInfo", TQNullTypeInfo, nullptr},
    {"TQBooleanTypeInfo", TQBooleanTypeInfo, nullptr},
    {"TQNumberTypeInfo", TQNumberTypeInfo, nullptr},
    {"TQStringTypeInfo", TQStringTypeInfo, nullptr},
    {"TQNameTypeInfo", TQNameTypeInfo, nullptr},
    {"TQDataTypeInfo", TQDataTypeInfo, nullptr},
    {"TQArrayTypeInfo", TQArrayTypeInfo, nullptr},
    {"TQListTypeInfo", TQListTypeInfo, nullptr},
    {"TQSetTypeInfo", TQSetTypeInfo, nullptr},
    {"TQProperListTypeInfo", TQProperListTypeInfo, nullptr},
    {"TQStreamTypeInfo", TQStreamTypeInfo, nullptr},
    {"TQAggregateTypeInfo", nullptr, TQAggregateTypeInfo},
    {"TQForeignUInt32TypeInfo", TQForeignUInt32TypeInfo, nullptr},
    {"TQForeignSInt32TypeInfo", TQForeignSInt32TypeInfo, nullptr},
    {"TQForeignDoubleTypeInfo", TQForeignDoubleTypeInfo, nullptr},
    {"TQForeignBoolTypeInfo", TQForeignBoolTypeInfo, nullptr},
    {"TQForeignFloatTypeInfo", TQForeignFloatTypeInfo, nullptr},
    {"TQForeignUInt8TypeInfo", TQForeignUInt8TypeInfo, nullptr},
    {"TQForeignSInt8TypeInfo", TQForeignSInt8TypeInfo, nullptr},
    {"TQForeignUInt16TypeInfo", TQForeignUInt16TypeInfo, nullptr},
    {"TQForeignSInt16TypeInfo", TQForeignSInt16TypeInfo, nullptr},
    {"TQForeignUInt64TypeInfo", TQForeignUInt64TypeInfo, nullptr},
    {"TQForeignSInt64TypeInfo", TQForeignSInt64TypeInfo, nullptr},
    {"TQForeignUIntSizeTypeInfo", TQForeignUIntSizeTypeInfo, nullptr},
    {"TQForeignSIntSizeTypeInfo", TQForeignSIntSizeTypeInfo, nullptr},
    {"TQForeignUIntPtrTypeInfo", TQForeignUIntPtrTypeInfo, nullptr},
    {"TQForeignSIntPtrTypeInfo", TQForeignSIntPtrTypeInfo, nullptr},
    {"TQForeignPointerTypeInfo", TQForeignPointerTypeInfo, nullptr},
    {"TQForeignNaturalUIntTypeInfo", TQForeignNaturalUIntTypeInfo, nullptr},
    {"TQForeignNaturalSIntTypeInfo", TQForeignNaturalSIntTypeInfo, nullptr},
    {"TQForeignNaturalFloatTypeInfo", TQForeignNaturalFloatTypeInfo, nullptr},
    {"TQForeignCBoolTypeInfo", TQForeignCBoolTypeInfo, nullptr},
    {"TQForeignCUCharTypeInfo", TQForeignCUCharTypeInfo, nullptr},
    {"TQForeignCSCharTypeInfo", TQForeignCSCharTypeInfo, nullptr},
    {"TQForeignCCharTypeInfo", TQForeignCCharTypeInfo, nullptr},
    {"TQForeignCUShortTypeInfo", TQForeignCUShortTypeInfo, nullptr},
    {"TQForeignCSShortTypeInfo", TQForeignCSShortTypeInfo, nullptr},
    {"TQForeignCUIntTypeInfo", TQForeignCUIntTypeInfo, nullptr},
    {"TQForeignCSIntTypeInfo", TQForeignCSIntTypeInfo, nullptr},
    {"TQForeignCULongTypeInfo", TQForeignCULongTypeInfo, nullptr},
    {"TQForeignCSLongTypeInfo", TQForeignCSLongTypeInfo, nullptr},
    {"TQForeignCULongLongTypeInfo", TQForeignCULongLongTypeInfo, nullptr},
    {"TQForeignCSLongLongTypeInfo", TQForeignCSLongLongTypeInfo, nullptr},
    {"TQForeignUIntTypeInfo", TQForeignUIntTypeInfo, nullptr},
    {"TQForeignSIntTypeInfo", TQForeignSIntTypeInfo, nullptr},
    {nullptr, nullptr, nullptr},
};

// The foundation's table takes the first slot, so seven more tables can be registered before the
// array is full.
constexpr uint32_t kMaxTypeTables = 8;
// Holds pointers to the tables, not copies, so a registered table must stay in place for as long
// as modules may be made usable.
const TQScriptTypeFunctionEntry *s_type_tables[kMaxTypeTables] = {kFoundationTypeFunctions};
uint32_t s_type_table_count = 1;

// Looks a symbol up by exact bytes and explicit length, because a caller may pass just the part of
// a binding before its colon, which has no terminator of its own. Tables are searched in the order
// they were registered, so a later table cannot replace a foundation entry of the same name.
const TQScriptTypeFunctionEntry *FindTypeFunction(const char *symbol, size_t length)
{
    // Each table is walked until an entry with a null symbol; a table without that last entry
    // would be read past its end.
    for (uint32_t t_table = 0; t_table < s_type_table_count; t_table++)
        for (const TQScriptTypeFunctionEntry *t_entry = s_type_tables[t_table]; t_entry->symbol != nullptr; t_entry++)
            if (strlen(t_entry->symbol) == length && memcmp(t_entry->symbol, symbol, length) == 0)
                return t_entry;
    return nullptr;
}

// Throws an error whose message is filled from key and value pairs, the module's name always being
// the first. Pairs must be given from the front without gaps, since a null key ends the list.
// Callers return the result directly as their own failure.
bool ThrowNotUsable(TQScriptModule *module, const char *message, const char *key1 = nullptr,
                    TQValueRef value1 = nullptr, const char *key2 = nullptr, TQValueRef value2 = nullptr,
                    const char *key3 = nullptr, TQValueRef value3 = nullptr, const char *key4 = nullptr,
                    TQValueRef value4 = nullptr)
{
    // The last argument is cast because a bare nullptr in a variable argument list would not say
    // that a character pointer is meant as the end marker.
    return TQErrorThrowGenericWithMessage(TQSTR(message), "name", static_cast<TQValueRef>(module->record.name), key1,
                                          value1, key2, value2, key3, value3, key4, value4,
                                          static_cast<const char *>(nullptr));
}

bool ThrowMalformed(TQScriptModule *module)
{
    return ThrowNotUsable(module, "%{name} is not valid - malformed bytecode");
}

// Stores a new reference, releasing what the slot held.
template <typename T>
void Replace(T *&x_slot, T *value)
{
    TQValueRelease(x_slot);
    x_slot = value;
}

// Handles one dependency from lookup to instance: the target is found and made usable, then the
// imports that name this dependency are bound to the target's definitions, and finally an instance
// of the target is stored. Imports bound before a failure keep their values; the next attempt
// overwrites them.
bool ResolveDependency(TQScriptModule *module, uint32_t index)
{
    TQScriptDependency &t_dependency = module->record.dependencies[index];
    TQScriptModuleRef t_target = nullptr;
    if (!TQScriptLookupModule(t_dependency.name, t_target))
    {
        // A damaged built-in image has said so already.
        if (TQErrorIsPending())
            return false;
        return ThrowNotUsable(module, "%{name} not usable - dependent module not found %{dependency}", "dependency",
                              t_dependency.name);
    }
    if (t_target->record.module_kind == kTQScriptModuleKindWidget)
        return ThrowNotUsable(module, "%{name} not usable - depends on widget module %{dependency}", "dependency",
                              t_dependency.name);
    // Must come before the imports are bound: a re-export is followed through the target's own
    // import records, which are filled in only while the target is made usable. This call recurses
    // through the whole dependency graph.
    if (!TQScriptEnsureModuleIsUsable(t_target))
        return false;

    for (uint32_t i = 0; i < module->record.imported_definition_count; i++)
    {
        TQScriptImportedDefinition &t_import = module->record.imported_definitions[i];
        // The import list is shared by all dependencies, so each call picks out its own part. With
        // index 1, an import whose module field is 0 or 2 is left to another call.
        if (t_import.module != index)
            continue;
        TQScriptDefinition *t_found = TQScriptModuleLookupExport(t_target, t_import.name, 0);
        if (t_found == nullptr)
            return ThrowNotUsable(module, "%{name} not usable - %{dependency}.%{definition} not found", "dependency",
                                  t_dependency.name, "definition", t_import.name);
        TQScriptModule *t_resolved_module = t_target;
        if (t_found->kind == kTQScriptDefinitionKindExternal)
        {
            // A re-export: take what the dependency's own import found.
            const TQScriptImportedDefinition &t_inner =
                t_target->record.imported_definitions[reinterpret_cast<TQScriptExternalDefinition *>(t_found)->index];
            // One step is enough however long the chain is. If A imports from B what B re-exports
            // from C, and C has it from D, then C's record already points at D, B copied that, and
            // A now copies it from B.
            t_resolved_module = t_inner.resolved_module;
            t_found = t_inner.resolved_definition;
        }
        // Checked a second time because the re-export branch may have replaced the definition with
        // an import record that holds nothing.
        if (t_found == nullptr)
            return ThrowNotUsable(module, "%{name} not usable - %{dependency}.%{definition} not found", "dependency",
                                  t_dependency.name, "definition", t_import.name);
        uint32_t t_actual = t_found->kind;
        // The kinds must be equal, with one exception in one direction: an import that expects a
        // handler also accepts a foreign handler. An import that expects a foreign handler does
        // not accept an ordinary one.
        bool t_matches = t_actual == t_import.kind || (t_import.kind == kTQScriptDefinitionKindHandler &&
                                                       t_actual == kTQScriptDefinitionKindForeignHandler);
        if (!t_matches)
            return ThrowNotUsable(module,
                                  "%{name} not usable - %{dependency}.%{definition} expected to be %{expected}, but is "
                                  "%{actual}",
                                  "dependency", t_dependency.name, "definition", t_import.name, "expected",
                                  TQSTR(TQScriptDefinitionKindName(t_import.kind)), "actual",
                                  TQSTR(TQScriptDefinitionKindName(t_actual)));
        t_import.resolved_module = t_resolved_module;
        t_import.resolved_definition = t_found;
    }

    TQScriptInstanceRef t_instance = nullptr;
    if (!TQScriptCreateInstanceOfModule(t_target, t_instance))
    {
        // A failure without a pending error gets a generic one, so that the caller who sees false
        // also finds a reason. The same pattern follows the initialiser and the foreign type
        // functions below.
        if (!TQErrorIsPending())
            TQErrorThrowGeneric(TQSTR("dependent module has no instance"));
        return false;
    }
    // An earlier attempt that failed at a later step may have left an instance here. The new one
    // is already in hand, so a failed creation leaves the old one in place.
    TQScriptReleaseInstance(t_dependency.instance);
    t_dependency.instance = t_instance;
    return true;
}

// The type info of an earlier type record.
bool EarlierType(TQScriptModule *module, uint32_t current, uint32_t index, TQTypeInfoRef &r_type)
{
    // A type record may use only those before it, so that building them in
    // order never meets one that is not built yet, nor a cycle.
    if (index >= current || module->record.types[index]->typeinfo == nullptr)
        return ThrowMalformed(module);
    // Handed out without a new reference: the type record still owns it. The builders below
    // therefore never release what they get here, and retain nothing on its account.
    r_type = module->record.types[index]->typeinfo;
    return true;
}

// Gives a type record that points at a definition its type info, as a reference the caller owns.
// An imported definition takes the type its own module built; a local one becomes an unnamed
// alias, a named alias or a bound named type, depending on whether it is exported and what lies
// under it.
bool BuildDefinedType(TQScriptModule *module, uint32_t current, const TQScriptDefinedType *type,
                      TQTypeInfoRef &r_type)
{
    TQScriptDefinition *t_definition = module->record.definitions[type->index];
    if (t_definition->kind == kTQScriptDefinitionKindExternal)
    {
        const TQScriptImportedDefinition &t_import =
            module->record.imported_definitions[reinterpret_cast<TQScriptExternalDefinition *>(t_definition)->index];
        TQScriptModule *t_other = t_import.resolved_module;
        if (t_other == nullptr || t_import.resolved_definition == nullptr ||
            t_import.resolved_definition->kind != kTQScriptDefinitionKindType)
            return ThrowMalformed(module);
        // The type record that names the definition in its own module, else
        // the definition's own type.
        for (uint32_t i = 0; i < t_other->record.type_count; i++)
        {
            const TQScriptType *t_candidate = t_other->record.types[i];
            // Definitions are compared by address, not by name. The matching record is preferred
            // because its type info was built by this function in the other module and so carries
            // the alias or named type, whereas the definition's own type field leads just to the
            // underlying type.
            if (t_candidate->kind == kTQScriptTypeKindDefined && t_candidate->typeinfo != nullptr &&
                t_other->record.definitions[reinterpret_cast<const TQScriptDefinedType *>(t_candidate)->index] ==
                    t_import.resolved_definition)
            {
                // Retained because the other module's record keeps its own reference, while this
                // module's record will release the one it is given.
                r_type = TQValueRetain(t_candidate->typeinfo);
                return true;
            }
        }
        TQTypeInfoRef t_own = TQScriptModuleGetTypeInfo(
            t_other, reinterpret_cast<TQScriptTypeDefinition *>(t_import.resolved_definition)->type);
        if (t_own == nullptr)
            return ThrowMalformed(module);
        r_type = TQValueRetain(t_own);
        return true;
    }
    if (t_definition->kind != kTQScriptDefinitionKindType)
        return ThrowMalformed(module);

    TQTypeInfoRef t_underlying = nullptr;
    if (!EarlierType(module, current, reinterpret_cast<TQScriptTypeDefinition *>(t_definition)->type, t_underlying))
        return false;
    TQNameRef t_exported = nullptr;
    // The first export entry that points at this definition supplies the name; the loop stops
    // there, so further exports of the same definition do not change it.
    for (uint32_t i = 0; i < module->record.exported_definition_count && t_exported == nullptr; i++)
        if (module->record.exported_definitions[i].index == type->index)
            t_exported = module->record.exported_definitions[i].name;
    // Without an export there is no public name to qualify, so the alias gets the empty name.
    if (t_exported == nullptr)
        return TQAliasTypeInfoCreate(kTQEmptyName, t_underlying, r_type);

    TQStringRef t_qualified_string = nullptr;
    // The module name keeps types of different modules apart: a type exported as Point from a
    // module called shapes becomes shapes.Point.
    if (!TQStringFormat(t_qualified_string, "%@.%@", module->record.name, t_exported))
        return false;
    TQValueHolder<TQNameObj> t_qualified;
    if (!TQNameCreateAndRelease(t_qualified_string, t_qualified.Ref()))
        return false;
    // Underlying types of these three sorts are wrapped in an alias under the qualified name; the
    // rest go on to be bound to a named type.
    if (TQTypeInfoIsAlias(t_underlying) || TQTypeInfoIsNamed(t_underlying) || TQTypeInfoIsOptional(t_underlying))
        return TQAliasTypeInfoCreate(t_qualified.Get(), t_underlying, r_type);

    TQValueHolder<TQTypeInfoObj> t_named;
    if (!TQNamedTypeInfoCreate(t_qualified.Get(), t_named.Ref()))
        return false;
    // A module loaded again after its release finds its named type bound to
    // what the earlier copy made.
    if (TQNamedTypeInfoIsBound(t_named.Get()))
    {
        // If the name is already bound to this very type info, both this step and the bind below
        // are skipped. If it is bound to a different one, it is unbound here and then bound afresh
        // by the next check.
        if (TQNamedTypeInfoGetBoundTypeInfo(t_named.Get()) != t_underlying && !TQNamedTypeInfoUnbind(t_named.Get()))
            return false;
    }
    if (!TQNamedTypeInfoIsBound(t_named.Get()) && !TQNamedTypeInfoBind(t_named.Get(), t_underlying))
        return false;
    // Take passes the holder's reference to the caller; on the failing paths above, the holder
    // drops it instead.
    r_type = t_named.Take();
    return true;
}

// Reads the binding in one of three ways, tried in this order: text with a colon is a constructor
// symbol and its argument, a number is an index into the module's native table if it has one, and
// anything else is the symbol of a plain type function.
bool BuildForeignType(TQScriptModule *module, const TQScriptForeignType *type, TQTypeInfoRef &r_type)
{
    TQStringRef t_binding = type->binding != nullptr ? type->binding : kTQEmptyString;
    char *t_text = nullptr;
    uindex_t t_length = 0;
    if (!TQStringConvertToUTF8(t_binding, t_text, t_length))
        return false;
    // Frees the converted text when the function returns, whichever of the many exits below is
    // taken.
    struct Freer
    {
        char *text;
        ~Freer() { TQMemoryDeallocate(text); }
    } t_freer = {t_text};

    // Searches for the first colon, so any later colons belong to the argument. For
    // TQAggregateTypeInfo:ii the length is 22 and the symbol length 19, which leaves 22 - 19 - 1 =
    // 2 bytes of argument.
    const char *t_colon = static_cast<const char *>(memchr(t_text, ':', t_length));
    if (t_colon != nullptr)
    {
        size_t t_symbol_length = size_t(t_colon - t_text);
        const TQScriptTypeFunctionEntry *t_entry = FindTypeFunction(t_text, t_symbol_length);
        // An entry that has just a plain function is refused here, since it has no way to take an
        // argument.
        if (t_entry == nullptr || t_entry->constructor == nullptr)
        {
            TQValueHolder<TQStringObj> t_symbol;
            if (!TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(t_text), uindex_t(t_symbol_length),
                                         kTQStringEncodingUTF8, false, t_symbol.Ref()))
                return false;
            return ThrowNotUsable(module, "%{name} not usable - unable to resolve foreign type constructor '%{type}'",
                                  "type", t_symbol.Get());
        }
        TQValueHolder<TQStringObj> t_argument;
        if (!TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(t_colon + 1),
                                     uindex_t(t_length - t_symbol_length - 1), kTQStringEncodingUTF8, false,
                                     t_argument.Ref()))
            return false;
        // The constructor may have thrown an error that says more; the general message is used
        // just when it has not. That message shows the whole binding, while the unknown symbol
        // above is shown without its argument.
        if (!t_entry->constructor(t_argument.Get(), r_type))
        {
            if (!TQErrorIsPending())
                ThrowNotUsable(module, "%{name} not usable - unable to resolve foreign type constructor '%{type}'",
                               "type", t_binding);
            return false;
        }
        return true;
    }

    int32_t t_index = 0;
    // Numeric text counts as an index only in a module with a native table. In a module without
    // one it goes on to the symbol lookup.
    if (module->native_table != nullptr && TQTypeConvertStringToLongInteger(t_binding, t_index))
    {
        // An index outside the table is an empty entry.
        if (t_index < 0 || uint32_t(t_index) >= module->native_count || module->native_table[t_index] == nullptr)
            return ThrowNotUsable(module, "%{name} not usable - unable to resolve foreign type '%{type}'", "type",
                                  t_binding);
        TQTypeInfoRef t_type = nullptr;
        // The native function delivers its type info through the first pointer. The variable
        // starts as null so that a function that writes nothing is noticed just below.
        module->native_table[t_index](&t_type, nullptr);
        if (t_type == nullptr)
        {
            if (!TQErrorIsPending())
                ThrowNotUsable(module, "%{name} not usable - unable to resolve foreign type '%{type}'", "type",
                               t_binding);
            return false;
        }
        // Stored without a retain, so the reference the native function delivered becomes the
        // record's own. The symbol path at the end retains, because there the type function's
        // result is treated as borrowed.
        r_type = t_type;
        return true;
    }

    const TQScriptTypeFunctionEntry *t_entry = FindTypeFunction(t_text, t_length);
    // An entry with just a constructor, such as TQAggregateTypeInfo, cannot be used without a
    // colon and argument. A type function that returns null is reported the same way.
    if (t_entry == nullptr || t_entry->function == nullptr || t_entry->function() == nullptr)
        return ThrowNotUsable(module, "%{name} not usable - unable to resolve foreign type '%{type}'", "type",
                              t_binding);
    r_type = TQValueRetain(t_entry->function());
    return true;
}

// Collects the parameter modes and types in a temporary array for the create call. Ordinary and
// foreign handler types share one record layout and differ here just in which create function is
// called.
bool BuildHandlerType(TQScriptModule *module, uint32_t current, const TQScriptHandlerType *type,
                      TQTypeInfoRef &r_type)
{
    TQHandlerTypeFieldInfo *t_parameters = nullptr;
    // With no parameters nothing is allocated and the array stays null, with a count of 0 passed
    // on.
    if (type->parameter_count != 0 && !TQMemoryAllocateZeroedArray(type->parameter_count, t_parameters))
        return false;
    bool t_success = true;
    for (uint32_t i = 0; t_success && i < type->parameter_count; i++)
    {
        t_parameters[i].mode = TQHandlerParameterMode(type->parameters[i].mode);
        t_success = EarlierType(module, current, type->parameters[i].type, t_parameters[i].type);
    }
    TQTypeInfoRef t_return = nullptr;
    if (t_success)
        t_success = EarlierType(module, current, type->return_type, t_return);
    if (t_success)
        t_success = type->kind == kTQScriptTypeKindForeignHandler
                        ? TQForeignHandlerTypeInfoCreate(t_parameters, index_t(type->parameter_count), t_return, r_type)
                        : TQHandlerTypeInfoCreate(t_parameters, index_t(type->parameter_count), t_return, r_type);
    // Reached on success and failure alike. Only the array is freed, because the type infos in it
    // are borrowed from earlier records.
    TQMemoryFreeArray(t_parameters);
    return t_success;
}

// Works like BuildHandlerType: field names and types are borrowed from the module's record, and
// the array lives just until the type info is created.
bool BuildRecordType(TQScriptModule *module, uint32_t current, const TQScriptRecordType *type, TQTypeInfoRef &r_type)
{
    TQRecordTypeFieldInfo *t_fields = nullptr;
    if (type->field_count != 0 && !TQMemoryAllocateZeroedArray(type->field_count, t_fields))
        return false;
    bool t_success = true;
    for (uint32_t i = 0; t_success && i < type->field_count; i++)
    {
        t_fields[i].name = type->fields[i].name;
        t_success = EarlierType(module, current, type->fields[i].type, t_fields[i].type);
    }
    if (t_success)
        t_success = TQRecordTypeInfoCreate(t_fields, index_t(type->field_count), r_type);
    TQMemoryFreeArray(t_fields);
    return t_success;
}

// Builds the type info for one record and stores it there. Nothing is stored on failure, so a
// record's type info is set only once its builder has succeeded.
bool BuildType(TQScriptModule *module, uint32_t index)
{
    TQScriptType *t_type = module->record.types[index];
    TQTypeInfoRef t_result = nullptr;
    bool t_success = 0;
    switch (t_type->kind)
    {
    case kTQScriptTypeKindDefined:
        t_success = BuildDefinedType(module, index, reinterpret_cast<TQScriptDefinedType *>(t_type), t_result);
        break;
    case kTQScriptTypeKindForeign:
        t_success = BuildForeignType(module, reinterpret_cast<TQScriptForeignType *>(t_type), t_result);
        break;
    case kTQScriptTypeKindOptional:
    {
        TQTypeInfoRef t_base = nullptr;
        t_success = EarlierType(module, index, reinterpret_cast<TQScriptOptionalType *>(t_type)->type, t_base) &&
                    TQOptionalTypeInfoCreate(t_base, t_result);
        break;
    }
    case kTQScriptTypeKindHandler:
    case kTQScriptTypeKindForeignHandler:
        t_success = BuildHandlerType(module, index, reinterpret_cast<TQScriptHandlerType *>(t_type), t_result);
        break;
    case kTQScriptTypeKindRecord:
        t_success = BuildRecordType(module, index, reinterpret_cast<TQScriptRecordType *>(t_type), t_result);
        break;
    // The kind comes from the module's record, so a value that matches no case is reported as
    // malformed byte code.
    default:
        t_success = ThrowMalformed(module);
        break;
    }
    if (!t_success)
        return false;
    // The record takes over the reference the builder produced, which is why each builder must
    // give back one it owns and not a borrowed pointer.
    Replace(t_type->typeinfo, t_result);
    return true;
}

// The order of the steps matters: imported types can be looked up only after the dependencies are
// resolved, and the initialiser runs before BuildForeignType calls any function of the native
// table.
bool MakeUsable(TQScriptModule *module)
{
    for (uint32_t i = 0; i < module->record.dependency_count; i++)
        if (!ResolveDependency(module, i))
            return false;
    if (module->builtin_initializer != nullptr && !module->builtin_initializer())
    {
        if (!TQErrorIsPending())
            TQErrorThrowGeneric(TQSTR("module initialization failed"));
        return false;
    }
    // Earlier attempts may have left type infos that later records used.
    for (uint32_t i = 0; i < module->record.type_count; i++)
        Replace(module->record.types[i]->typeinfo, static_cast<TQTypeInfoRef>(nullptr));
    // Goes in index order because EarlierType accepts only lower indexes. With all slots emptied
    // first, a type info found there was built in this attempt.
    for (uint32_t i = 0; i < module->record.type_count; i++)
        if (!BuildType(module, i))
            return false;
    // Comes last, when the imports are bound and each type record has its type info.
    return TQScriptValidateModule(module);
}

}  // namespace

// Adds a table for FindTypeFunction to search. Registering the same table again changes nothing,
// and once all eight slots are in use a further table is not added. A table must be registered
// before the modules that bind to its symbols are made usable.
void TQScriptRegisterTypeFunctions(const TQScriptTypeFunctionEntry *table)
{
    for (uint32_t i = 0; i < s_type_table_count; i++)
        if (s_type_tables[i] == table)
            return;
    if (s_type_table_count < kMaxTypeTables)
        s_type_tables[s_type_table_count++] = table;
}

// Supplies the words for the expected and actual kinds in the import mismatch message. The strings
// are literals, so callers must not free them.
const char *TQScriptDefinitionKindName(uint32_t kind)
{
    switch (kind)
    {
    case kTQScriptDefinitionKindExternal:
        return "external";
    case kTQScriptDefinitionKindType:
        return "type";
    case kTQScriptDefinitionKindConstant:
        return "constant";
    case kTQScriptDefinitionKindVariable:
        return "variable";
    // Both kinds of handler share one word, just as an import that expects a handler may be met by
    // either.
    case kTQScriptDefinitionKindHandler:
    case kTQScriptDefinitionKindForeignHandler:
        return "handler";
    case kTQScriptDefinitionKindProperty:
        return "property";
    case kTQScriptDefinitionKindEvent:
        return "event";
    case kTQScriptDefinitionKindSyntax:
        return "syntax";
    case kTQScriptDefinitionKindGroup:
        return "group";
    default:
        return "unknown";
    }
}

// Entry point for making a module usable, called again for each dependency by ResolveDependency.
// Success is remembered in a flag and costs nothing afterwards; failure is not remembered, so the
// next call runs all the steps again, the built-in initialiser included.
bool TQScriptEnsureModuleIsUsable(TQScriptModuleRef module)
{
    if ((module->flags & kTQScriptModuleFlagUsable) != 0)
        return true;
    // If A depends on B and B on A, the call for B comes back to A while A's flag is still set,
    // and ends here instead of recursing without end. A module that depends on itself is caught
    // the same way.
    if ((module->flags & kTQScriptModuleFlagBeingMadeUsable) != 0)
        return TQErrorThrowGeneric(TQSTR("cyclic module dependency"));
    module->flags |= kTQScriptModuleFlagBeingMadeUsable;
    bool t_success = MakeUsable(module);
    // Cleared on failure too, otherwise the next attempt would be mistaken for a dependency cycle.
    module->flags &= ~kTQScriptModuleFlagBeingMadeUsable;
    if (t_success)
        module->flags |= kTQScriptModuleFlagUsable;
    return t_success;
}
