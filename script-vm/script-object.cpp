// Modules, instances, the loaded-module list and reading byte code.

#include "script-vm/script-object.h"

#include "script-vm/pickle.h"
#include "script-vm/script-vm.h"

#include "foundation/array.h"
#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/name.h"

namespace
{

// Loads byte code into reference counted modules, answers questions about their exports and makes
// instances of them. Bytes become a stream, the four-byte header is checked, and the record is
// unpickled, checked and linked into the list that starts here. The list holds no references; a
// module leaves it when its last reference goes. An instance retains its module, while the
// module's pointer to its shared instance and a handler value's pointer to its instance are not
// retained, which avoids cycles. Constant, handler, event and property queries and instance
// creation answer false until the module is flagged usable.
TQScriptModule *s_loaded_modules = nullptr;

// Sets just the two header fields. The destroy functions read others that may never have been set,
// such as handler_count and builtin_finalizer, so they depend on the allocation being zeroed.
bool CreateObject(uint32_t kind, size_t size, void *&r_object)
{
    if (!TQMemoryNew(size, r_object))
        return false;
    TQScriptObject *t_header = static_cast<TQScriptObject *>(r_object);
    // The first reference belongs to whoever asked for the object.
    t_header->references = 1;
    t_header->kind = kind;
    return true;
}

// Walks the links rather than the modules, so the head needs no special case: with A, B, C in the
// list, removing B writes C into A's next. A module refused while loading was never linked, and
// the search then ends without a change.
void Unlink(TQScriptModule *module)
{
    for (TQScriptModule **t_link = &s_loaded_modules; *t_link != nullptr; t_link = &(*t_link)->next)
        if (*t_link == module)
        {
            *t_link = module->next;
            break;
        }
    module->next = nullptr;
}

// Runs when the last reference goes and also for a module whose loading failed halfway, which is
// why types and definitions are tested for null.
void DestroyModule(TQScriptModule *module)
{
    // The finalizer comes first, while the record and the dependency instances are still there for
    // it to use. A module refused during loading has no hooks yet.
    if (module->builtin_finalizer != nullptr)
        module->builtin_finalizer();
    for (uint32_t i = 0; i < module->record.dependency_count; i++)
    {
        // This may destroy the instance, which then releases its own module, so one release can
        // run down a whole chain of dependencies.
        TQScriptReleaseInstance(module->record.dependencies[i].instance);
        module->record.dependencies[i].instance = nullptr;
    }
    for (uint32_t i = 0; i < module->record.type_count; i++)
        if (module->record.types[i] != nullptr)
        {
            // Type infos and foreign handler classes are released one by one while the record's
            // arrays still exist; TQPickleRelease below takes the record apart.
            TQValueRelease(module->record.types[i]->typeinfo);
            module->record.types[i]->typeinfo = nullptr;
        }
    for (uint32_t i = 0; i < module->record.definition_count; i++)
    {
        TQScriptDefinition *t_definition = module->record.definitions[i];
        if (t_definition != nullptr && t_definition->kind == kTQScriptDefinitionKindForeignHandler)
            TQValueRelease(reinterpret_cast<TQScriptForeignHandlerDefinition *>(t_definition)->java_class);
    }
    // Has to happen before the record is released, because TQScriptLookupModule compares the
    // record name of each module it passes in the list.
    Unlink(module);
    TQValueRelease(module->library_cache);
    TQPickleRelease(&kTQScriptModuleRecordDescription, &module->record);
    TQMemoryDelete(module);
}

// Also cleans up an instance whose slot array could not be allocated. The module must outlive
// nearly all of this, as it supplies the slot count and the shared pointer.
void DestroyInstance(TQScriptInstance *instance)
{
    TQScriptModule *t_module = instance->module;
    // Slots are null when the module has no variables or their allocation failed.
    if (instance->slots != nullptr)
        for (uint32_t i = 0; i < t_module->module_variable_count; i++)
            TQValueRelease(instance->slots[i]);
    TQMemoryDeallocate(instance->slots);
    for (uindex_t i = 0; i < instance->handler_count; i++)
    {
        // A value that outlives the instance must not reach it.
        static_cast<void **>(TQHandlerGetContext(instance->handlers[i].handler))[0] = nullptr;
        TQValueRelease(instance->handlers[i].handler);
    }
    TQMemoryDeallocate(instance->handlers);
    // The module's pointer is not a reference, so it has to be cleared here; otherwise the next
    // TQScriptCreateInstanceOfModule would retain a freed object.
    if (t_module->shared_instance == instance)
        t_module->shared_instance = nullptr;
    TQMemoryDelete(instance);
    // Comes last because it may destroy the module, which is read above.
    TQScriptReleaseModule(t_module);
}

// Goes by the effective kind, so an external definition is listed under the kind its import record
// gives. It needs no usable flag, since the export indexes were checked on loading.
bool ListExportsOfKind(TQScriptModuleRef module, uint32_t kind, TQProperListRef &r_names)
{
    TQValueHolder<TQProperListObj> t_list;
    if (!TQProperListCreateMutable(t_list.Ref()))
        return false;
    for (uint32_t i = 0; i < module->record.exported_definition_count; i++)
    {
        const TQScriptExportedDefinition &t_export = module->record.exported_definitions[i];
        if (TQScriptModuleGetEffectiveKind(module, module->record.definitions[t_export.index]) != kind)
            continue;
        if (!TQProperListPushElementOntoBack(t_list.Get(), t_export.name))
            return false;
    }
    // The holder releases the mutable list on return; the caller gets its own result from the
    // copy.
    return TQProperListCopy(t_list.Get(), r_names);
}

// Handler values of instances: the context holds the instance (not retained;
// cleared when the instance goes) and the definition.
struct HandlerContext
{
    // Must stay the first field: DestroyInstance clears it through index 0 of the context, seen as
    // an array of pointers.
    TQScriptInstance *instance;
    TQScriptDefinition *definition;
};

// A handler value can outlive its instance. The null left by DestroyInstance turns such a call
// into an error instead of a use of freed memory.
bool HandlerInvoke(void *context, TQValueRef *arguments, uindex_t argument_count, TQValueRef &r_result)
{
    HandlerContext *t_context = static_cast<HandlerContext *>(context);
    if (t_context->instance == nullptr)
        return TQErrorThrowGeneric(TQSTR("handler value of a destroyed instance"));
    return TQScriptCallHandlerDefinitionOfInstance(t_context->instance, t_context->definition, arguments,
                                                   argument_count, r_result);
}

// Gives, for a handler run in module a.b, "a.b.run()". Once the instance is gone the module can't
// be reached either, hence the plain text.
bool HandlerDescribe(void *context, TQStringRef &r_description)
{
    HandlerContext *t_context = static_cast<HandlerContext *>(context);
    if (t_context->instance == nullptr)
        return TQStringFormat(r_description, "<handler>");
    TQScriptModule *t_module = t_context->instance->module;
    return TQStringFormat(r_description, "%@.%@()", t_module->record.name,
                          TQScriptModuleGetDefinitionName(t_module, t_context->definition));
}

bool HandlerQuery(void *, uint32_t, void *&)
{
    return false;
}

// The address of this table also serves as the mark by which TQScriptIsScriptHandlerValue knows
// the handler values made here.
const TQHandlerCallbacks kHandlerCallbacks = {
    sizeof(HandlerContext), nullptr, HandlerInvoke, HandlerDescribe, HandlerQuery,
};

}  // namespace

// The module must not be null, unlike in the release and the count below.
TQScriptModuleRef TQScriptRetainModule(TQScriptModuleRef module)
{
    module->header.references++;
    return module;
}

void TQScriptReleaseModule(TQScriptModuleRef module)
{
    if (module == nullptr)
        return;
    if (--module->header.references == 0)
        DestroyModule(module);
}

uint32_t TQScriptGetRetainCountOfModule(TQScriptModuleRef module)
{
    return module != nullptr ? module->header.references : 0;
}

// The module comes back without a new reference, so a caller that keeps it must retain it. False
// means either that the name is unknown or that loading a built-in module failed; a pending error
// tells the two apart.
bool TQScriptLookupModule(TQNameRef name, TQScriptModuleRef &r_module)
{
    for (TQScriptModule *t_module = s_loaded_modules; t_module != nullptr; t_module = t_module->next)
        if (TQNameIsEqualToCaseless(t_module->record.name, name))
        {
            r_module = t_module;
            return true;
        }
    return TQScriptLoadBuiltinModuleNamed(name, r_module);
}

TQNameRef TQScriptGetNameOfModule(TQScriptModuleRef module)
{
    return module->record.name;
}

bool TQScriptIsModuleALibrary(TQScriptModuleRef module)
{
    return module->record.module_kind == kTQScriptModuleKindLibrary;
}

bool TQScriptIsModuleAWidget(TQScriptModuleRef module)
{
    return module->record.module_kind == kTQScriptModuleKindWidget;
}

// The native table is kept as a pointer, so it must stay valid as long as the module uses it.
void TQScriptSetBuiltinHooksOfModule(TQScriptModuleRef module, TQScriptBuiltinModuleInitializer initializer,
                                     TQScriptBuiltinModuleFinalizer finalizer, const TQScriptNativeShim *natives,
                                     uint32_t native_count)
{
    module->builtin_initializer = initializer;
    module->builtin_finalizer = finalizer;
    module->native_table = natives;
    module->native_count = native_count;
}

bool TQScriptListDependencyNamesOfModule(TQScriptModuleRef module, TQProperListRef &r_names)
{
    TQValueHolder<TQProperListObj> t_list;
    if (!TQProperListCreateMutable(t_list.Ref()))
        return false;
    for (uint32_t i = 0; i < module->record.dependency_count; i++)
        if (!TQProperListPushElementOntoBack(t_list.Get(), module->record.dependencies[i].name))
            return false;
    return TQProperListCopy(t_list.Get(), r_names);
}

bool TQScriptListConstantNamesOfModule(TQScriptModuleRef module, TQProperListRef &r_names)
{
    return ListExportsOfKind(module, kTQScriptDefinitionKindConstant, r_names);
}

bool TQScriptListPropertyNamesOfModule(TQScriptModuleRef module, TQProperListRef &r_names)
{
    return ListExportsOfKind(module, kTQScriptDefinitionKindProperty, r_names);
}

bool TQScriptListEventNamesOfModule(TQScriptModuleRef module, TQProperListRef &r_names)
{
    return ListExportsOfKind(module, kTQScriptDefinitionKindEvent, r_names);
}

bool TQScriptListHandlerNamesOfModule(TQScriptModuleRef module, TQProperListRef &r_names)
{
    return ListExportsOfKind(module, kTQScriptDefinitionKindHandler, r_names);
}

// The value is not retained for the caller; it still belongs to the module's value array.
bool TQScriptQueryConstantOfModule(TQScriptModuleRef module, TQNameRef name, TQValueRef &r_value)
{
    if ((module->flags & kTQScriptModuleFlagUsable) == 0)
        return false;
    TQScriptDefinition *t_definition = TQScriptModuleLookupExport(module, name, kTQScriptDefinitionKindConstant);
    // The second test is not redundant. The lookup matches the effective kind and can return an
    // external definition standing for a constant, which has another layout and must not be cast.
    // The handler, event and property queries below do the same.
    if (t_definition == nullptr || t_definition->kind != kTQScriptDefinitionKindConstant)
        return false;
    r_value = module->record.values[reinterpret_cast<TQScriptConstantDefinition *>(t_definition)->value];
    return true;
}

bool TQScriptQueryHandlerOfModule(TQScriptModuleRef module, TQNameRef name, TQTypeInfoRef &r_type)
{
    if ((module->flags & kTQScriptModuleFlagUsable) == 0)
        return false;
    TQScriptDefinition *t_definition = TQScriptModuleLookupExport(module, name, kTQScriptDefinitionKindHandler);
    if (t_definition == nullptr || t_definition->kind != kTQScriptDefinitionKindHandler)
        return false;
    r_type = TQScriptModuleGetTypeInfo(module, reinterpret_cast<TQScriptHandlerDefinition *>(t_definition)->type);
    // A handler whose type info is null counts as not found, so a true result comes with a type.
    return r_type != nullptr;
}

bool TQScriptQueryEventOfModule(TQScriptModuleRef module, TQNameRef name, TQTypeInfoRef &r_type)
{
    if ((module->flags & kTQScriptModuleFlagUsable) == 0)
        return false;
    TQScriptDefinition *t_definition = TQScriptModuleLookupExport(module, name, kTQScriptDefinitionKindEvent);
    if (t_definition == nullptr || t_definition->kind != kTQScriptDefinitionKindEvent)
        return false;
    r_type = TQScriptModuleGetTypeInfo(module, reinterpret_cast<TQScriptEventDefinition *>(t_definition)->type);
    return r_type != nullptr;
}

namespace
{

// The type a property's getter gives or its setter takes.
TQTypeInfoRef AccessorType(TQScriptModuleRef module, uint32_t accessor, bool getter)
{
    // Accessors count from one, with zero for none: accessor 3 is definitions[2].
    if (accessor == 0)
        return nullptr;
    const TQScriptDefinition *t_definition = module->record.definitions[accessor - 1];
    // A variable used directly as accessor has one type for both reading and writing.
    if (t_definition->kind == kTQScriptDefinitionKindVariable)
        return TQScriptModuleGetTypeInfo(module, reinterpret_cast<const TQScriptVariableDefinition *>(t_definition)->type);
    const TQScriptHandlerType *t_type = TQScriptModuleGetHandlerType(module, t_definition);
    if (t_type == nullptr)
        return nullptr;
    if (getter)
        return TQScriptModuleGetTypeInfo(module, t_type->return_type);
    // A setter takes the new value as its first parameter; without parameters there is no type to
    // give.
    return t_type->parameter_count != 0 ? TQScriptModuleGetTypeInfo(module, t_type->parameters[0].type) : nullptr;
}

}  // namespace

bool TQScriptQueryPropertyOfModule(TQScriptModuleRef module, TQNameRef name, TQTypeInfoRef &r_getter,
                                   TQTypeInfoRef &r_setter)
{
    if ((module->flags & kTQScriptModuleFlagUsable) == 0)
        return false;
    TQScriptDefinition *t_definition = TQScriptModuleLookupExport(module, name, kTQScriptDefinitionKindProperty);
    if (t_definition == nullptr || t_definition->kind != kTQScriptDefinitionKindProperty)
        return false;
    const TQScriptPropertyDefinition *t_property = reinterpret_cast<TQScriptPropertyDefinition *>(t_definition);
    r_getter = AccessorType(module, t_property->getter, true);
    r_setter = AccessorType(module, t_property->setter, false);
    return true;
}

// No second kind test is needed here, since TQScriptModuleGetHandlerType returns null for an
// external definition.
bool TQScriptListHandlerParameterNamesOfModule(TQScriptModuleRef module, TQNameRef handler, TQProperListRef &r_names)
{
    if ((module->flags & kTQScriptModuleFlagUsable) == 0)
        return false;
    TQScriptDefinition *t_definition = TQScriptModuleLookupExport(module, handler, kTQScriptDefinitionKindHandler);
    if (t_definition == nullptr)
        return false;
    const TQScriptHandlerType *t_type = TQScriptModuleGetHandlerType(module, t_definition);
    if (t_type == nullptr)
        return false;
    TQValueHolder<TQProperListObj> t_list;
    if (!TQProperListCreateMutable(t_list.Ref()))
        return false;
    for (uint32_t i = 0; i < t_type->parameter_count; i++)
    {
        // Missing names become empty ones so that positions match the parameters: three parameters
        // with two names give a list of three, the last empty.
        TQNameRef t_name = i < t_type->parameter_name_count ? t_type->parameter_names[i] : kTQEmptyName;
        if (!TQProperListPushElementOntoBack(t_list.Get(), t_name))
            return false;
    }
    return TQProperListCopy(t_list.Get(), r_names);
}

// Expects the stream to stand just after the container header. On success the caller owns the
// single reference; on each failure the new module is destroyed and r_module stays unset.
bool TQScriptAddLoadedModule(TQStreamRef stream, TQScriptModuleRef &r_module)
{
    void *t_object = nullptr;
    if (!CreateObject(kTQScriptObjectKindModule, sizeof(TQScriptModule), t_object))
        return false;
    TQScriptModule *t_module = static_cast<TQScriptModule *>(t_object);
    if (!TQPickleRead(stream, &kTQScriptModuleRecordDescription, &t_module->record))
    {
        DestroyModule(t_module);
        // An error raised by the reader is more exact than the general one, so it is kept.
        if (!TQErrorIsPending())
            TQErrorThrowGeneric(TQSTR("error reading module"));
        return false;
    }
    // A constant read as a type info whose contents are not kept is nothing.
    for (uint32_t i = 0; i < t_module->record.value_count; i++)
        if (t_module->record.values[i] == nullptr)
            t_module->record.values[i] = TQValueRetain(kTQNull);
    // Indexes that lead outside their arrays are refused here, so that even a
    // module that never becomes usable can be listed safely.
    if (!TQScriptModuleRecordIsWellFormed(t_module->record))
    {
        DestroyModule(t_module);
        return TQErrorThrowGeneric(TQSTR("error reading module"));
    }
    // Tests for presence only. As the lookup also loads built-in modules on demand, a module can't
    // take the name of a built-in one even if that has not been used yet.
    TQScriptModuleRef t_existing = nullptr;
    if (TQScriptLookupModule(t_module->record.name, t_existing))
    {
        DestroyModule(t_module);
        return TQErrorThrowGeneric(TQSTR("module already loaded"));
    }
    // The lookup also returns false when a built-in module of this name could not be read. Without
    // this test the new module would be linked with that error still pending.
    if (TQErrorIsPending())
    {
        DestroyModule(t_module);
        return false;
    }
    // Linking is the last step, so lookups never meet a module that may still be refused. New
    // modules go to the front.
    t_module->next = s_loaded_modules;
    s_loaded_modules = t_module;
    r_module = t_module;
    return true;
}

namespace
{

// Consumes the four bytes, leaving the stream at the start of the pickled record.
bool ReadContainerHeader(TQStreamRef stream)
{
    uint8_t t_header[4];
    if (!TQStreamRead(stream, t_header, 4))
    {
        if (!TQErrorIsPending())
            TQErrorThrowGeneric(TQSTR("error reading module"));
        return false;
    }
    if (t_header[0] != 'K' || t_header[1] != 'X')
        return TQErrorThrowGeneric(TQSTR("not a module"));
    if (t_header[2] != 2 || t_header[3] != 0)
        return TQErrorThrowGeneric(TQSTR("module format not supported"));
    return true;
}

}  // namespace

// The order matters: the record can be read only once the header has been consumed, and a bad
// header stops before a module is allocated.
bool TQScriptReadModuleFromStream(TQStreamRef stream, TQScriptModuleRef &r_module)
{
    return ReadContainerHeader(stream) && TQScriptAddLoadedModule(stream, r_module);
}

bool TQScriptReadModuleNameFromBytes(const uint8_t *bytes, uindex_t length, TQNameRef &r_name)
{
    uint32_t t_kind = 0;
    return TQScriptReadModuleHeadFromBytes(bytes, length, t_kind, r_name);
}

bool TQScriptReadModuleHeadFromBytes(const uint8_t *bytes, uindex_t length, uint32_t &r_kind, TQNameRef &r_name)
{
    TQValueHolder<TQStreamObj> t_stream;
    if (!TQMemoryInputStreamCreate(bytes, length, t_stream.Ref()) || !ReadContainerHeader(t_stream.Get()))
        return false;
    // Zeroed because the head description covers a part of the record and the release after a
    // failed read must not meet stray pointers.
    TQScriptModuleRecord t_head = {};
    // A head that reads well but carries no name is refused too, so success always gives a name.
    if (!TQPickleRead(t_stream.Get(), &kTQScriptModuleHeadDescription, &t_head) || t_head.name == nullptr)
    {
        TQPickleRelease(&kTQScriptModuleHeadDescription, &t_head);
        if (!TQErrorIsPending())
            TQErrorThrowGeneric(TQSTR("error reading module"));
        return false;
    }
    r_kind = t_head.module_kind;
    // The head is not released on success, so its reference to the name passes to the caller.
    r_name = t_head.name;
    return true;
}

bool TQScriptCreateModuleFromBytes(const uint8_t *bytes, uindex_t length, TQScriptModuleRef &r_module)
{
    TQValueHolder<TQStreamObj> t_stream;
    if (!TQMemoryInputStreamCreate(bytes, length, t_stream.Ref()))
        return false;
    return TQScriptReadModuleFromStream(t_stream.Get(), r_module);
}

// Drops just the array's own references; a module that an instance or another holder has retained
// stays loaded.
TQScriptModuleArray::~TQScriptModuleArray()
{
    for (uindex_t i = 0; i < count; i++)
        TQScriptReleaseModule(modules[i]);
    TQMemoryDeallocate(modules);
}

// Reads at least one module, so an empty stream is an error. The end is tested after each module,
// and bytes left over are taken as the header of the next. On failure the modules read so far stay
// in the array.
bool TQScriptCreateModulesFromStream(TQStreamRef stream, TQScriptModuleArray &x_modules)
{
    for (;;)
    {
        TQScriptModuleRef t_module = nullptr;
        if (!TQScriptReadModuleFromStream(stream, t_module))
            return false;
        TQScriptModuleRef *t_grown = nullptr;
        if (!TQMemoryReallocate(x_modules.modules, sizeof(TQScriptModuleRef) * (x_modules.count + 1), t_grown))
        {
            // The module is not in the array yet, so the array's destructor would not release it.
            TQScriptReleaseModule(t_module);
            return false;
        }
        // The old pointer is replaced only after the reallocation succeeded, and the count grows
        // together with the entry, so the destructor sees a consistent array at each exit.
        x_modules.modules = t_grown;
        x_modules.modules[x_modules.count++] = t_module;
        bool t_finished = false;
        if (!TQStreamIsFinished(stream, t_finished))
            return false;
        if (t_finished)
            return true;
    }
}

bool TQScriptCreateModulesFromBytes(const uint8_t *bytes, uindex_t length, TQScriptModuleArray &x_modules)
{
    TQValueHolder<TQStreamObj> t_stream;
    if (!TQMemoryInputStreamCreate(bytes, length, t_stream.Ref()))
        return false;
    return TQScriptCreateModulesFromStream(t_stream.Get(), x_modules);
}

TQScriptDefinition *TQScriptModuleGetDefinition(TQScriptModuleRef module, uint32_t index)
{
    return index < module->record.definition_count ? module->record.definitions[index] : nullptr;
}

// Finds the position by comparing pointers, so the definition must come from this module. Names
// may be fewer than definitions: with five definitions and three names, the fourth gives the empty
// name.
TQNameRef TQScriptModuleGetDefinitionName(TQScriptModuleRef module, const TQScriptDefinition *definition)
{
    for (uint32_t i = 0; i < module->record.definition_name_count && i < module->record.definition_count; i++)
        if (module->record.definitions[i] == definition)
            return module->record.definition_names[i];
    return kTQEmptyName;
}

TQTypeInfoRef TQScriptModuleGetTypeInfo(TQScriptModuleRef module, uint32_t type)
{
    return type < module->record.type_count ? module->record.types[type]->typeinfo : nullptr;
}

// A name match of the wrong kind doesn't end the search, so a later export of the same name can
// still be found. The result may be an external definition; check its own kind before casting it.
TQScriptDefinition *TQScriptModuleLookupExport(TQScriptModuleRef module, TQNameRef name, uint32_t kind)
{
    for (uint32_t i = 0; i < module->record.exported_definition_count; i++)
    {
        const TQScriptExportedDefinition &t_export = module->record.exported_definitions[i];
        if (!TQNameIsEqualToCaseless(t_export.name, name))
            continue;
        TQScriptDefinition *t_definition = module->record.definitions[t_export.index];
        if (kind == 0 || TQScriptModuleGetEffectiveKind(module, t_definition) == kind)
            return t_definition;
    }
    return nullptr;
}

uint32_t TQScriptModuleGetEffectiveKind(TQScriptModuleRef module, const TQScriptDefinition *definition)
{
    if (definition->kind != kTQScriptDefinitionKindExternal)
        return definition->kind;
    // The index is used without a test here and relies on the check made when the module was
    // loaded.
    uint32_t t_import = reinterpret_cast<const TQScriptExternalDefinition *>(definition)->index;
    return module->record.imported_definitions[t_import].kind;
}

const TQScriptHandlerType *TQScriptModuleGetHandlerType(TQScriptModuleRef module,
                                                        const TQScriptDefinition *definition)
{
    uint32_t t_type = 0;
    if (definition->kind == kTQScriptDefinitionKindHandler)
        t_type = reinterpret_cast<const TQScriptHandlerDefinition *>(definition)->type;
    else if (definition->kind == kTQScriptDefinitionKindForeignHandler)
        t_type = reinterpret_cast<const TQScriptForeignHandlerDefinition *>(definition)->type;
    else
        return nullptr;
    const TQScriptType *t_record = module->record.types[t_type];
    // The kind is tested before the cast because a definition may name a type record of another
    // layout.
    if (t_record->kind != kTQScriptTypeKindHandler && t_record->kind != kTQScriptTypeKindForeignHandler)
        return nullptr;
    return reinterpret_cast<const TQScriptHandlerType *>(t_record);
}

// A widget module gets a new instance on each call; the other kinds share one. Either way the
// caller owns a reference. A module that is not usable gives false with no error raised here.
bool TQScriptCreateInstanceOfModule(TQScriptModuleRef module, TQScriptInstanceRef &r_instance)
{
    if ((module->flags & kTQScriptModuleFlagUsable) == 0)
        return false;
    bool t_shared = module->record.module_kind != kTQScriptModuleKindWidget;
    if (t_shared && module->shared_instance != nullptr)
    {
        r_instance = TQScriptRetainInstance(module->shared_instance);
        return true;
    }
    void *t_object = nullptr;
    if (!CreateObject(kTQScriptObjectKindInstance, sizeof(TQScriptInstance), t_object))
        return false;
    TQScriptInstance *t_instance = static_cast<TQScriptInstance *>(t_object);
    // Done before the slots are allocated, as DestroyInstance on the failure path reads the module
    // and releases it.
    t_instance->module = TQScriptRetainModule(module);
    if (module->module_variable_count != 0 &&
        !TQMemoryAllocateZeroedArray(module->module_variable_count, t_instance->slots))
    {
        DestroyInstance(t_instance);
        return false;
    }
    for (uint32_t i = 0; i < module->record.definition_count; i++)
    {
        const TQScriptDefinition *t_definition = module->record.definitions[i];
        if (t_definition->kind != kTQScriptDefinitionKindVariable)
            continue;
        const TQScriptVariableDefinition *t_variable =
            reinterpret_cast<const TQScriptVariableDefinition *>(t_definition);
        TQValueRef t_default = TQTypeInfoGetDefault(TQScriptModuleGetTypeInfo(module, t_variable->type));
        // A type without a default leaves its slot null, which means unassigned.
        if (t_default != nullptr)
            t_instance->slots[t_variable->slot_index] = TQValueRetain(t_default);
    }
    // Stored without a retain, so the shared instance lives only as long as its outside
    // references. After the last one goes, the next call starts again with default values.
    if (t_shared)
        module->shared_instance = t_instance;
    r_instance = t_instance;
    return true;
}

TQScriptInstanceRef TQScriptRetainInstance(TQScriptInstanceRef instance)
{
    instance->header.references++;
    return instance;
}

void TQScriptReleaseInstance(TQScriptInstanceRef instance)
{
    if (instance == nullptr)
        return;
    if (--instance->header.references == 0)
        DestroyInstance(instance);
}

TQScriptModuleRef TQScriptGetModuleOfInstance(TQScriptInstanceRef instance)
{
    return instance->module;
}

// The pointer is only stored; destroying the instance doesn't free what it points at.
void TQScriptSetInstanceHostPointer(TQScriptInstanceRef instance, void *pointer)
{
    instance->host_pointer = pointer;
}

void *TQScriptGetInstanceHostPointer(TQScriptInstanceRef instance)
{
    return instance->host_pointer;
}

// Looks in the instance's cache by binary search and creates the value on a miss. The cache owns
// the value and r_value is not retained, so a caller that keeps it past the instance needs its own
// reference.
bool TQScriptInstanceFetchHandlerValue(TQScriptInstanceRef instance, TQScriptDefinition *definition,
                                       TQHandlerRef &r_value)
{
    uindex_t t_low = 0;
    uindex_t t_high = instance->handler_count;
    while (t_low < t_high)
    {
        uindex_t t_middle = t_low + (t_high - t_low) / 2;
        TQScriptDefinition *t_entry = instance->handlers[t_middle].definition;
        if (t_entry == definition)
        {
            r_value = instance->handlers[t_middle].handler;
            return true;
        }
        // Entries are ordered by address. The pointers are compared as integers because C++ leaves
        // the order of pointers to unrelated objects unspecified.
        if (reinterpret_cast<uintptr_t>(t_entry) < reinterpret_cast<uintptr_t>(definition))
            t_low = t_middle + 1;
        else
            t_high = t_middle;
    }
    const TQScriptHandlerType *t_type = TQScriptModuleGetHandlerType(instance->module, definition);
    TQTypeInfoRef t_typeinfo = t_type != nullptr ? t_type->typeinfo : nullptr;
    if (t_typeinfo == nullptr)
        return TQErrorThrowGeneric(TQSTR("handler has no type"));
    // The instance is stored without a retain; since the instance owns its cached values, a retain
    // would keep both alive forever.
    HandlerContext t_context = {instance, definition};
    TQHandlerRef t_handler = nullptr;
    if (!TQHandlerCreate(t_typeinfo, &kHandlerCallbacks, &t_context, t_handler))
        return false;
    TQScriptHandlerCacheEntry *t_entries;
    if (!TQMemoryReallocate(instance->handlers, sizeof(TQScriptHandlerCacheEntry) * (instance->handler_count + 1),
                            t_entries))
    {
        // The new value has no cache entry yet, so nothing else would release it.
        TQValueRelease(t_handler);
        return false;
    }
    // Stored at once, because the old block may no longer exist after the reallocation.
    instance->handlers = t_entries;
    // The search ended with t_low at the place that keeps the order. Moving from the back avoids
    // overwriting: with three entries and t_low 1, entry 2 goes to 3, entry 1 to 2, and the new
    // one into 1.
    for (uindex_t i = instance->handler_count; i > t_low; i--)
        t_entries[i] = t_entries[i - 1];
    t_entries[t_low] = {definition, t_handler};
    instance->handler_count++;
    r_value = t_handler;
    return true;
}

bool TQScriptIsScriptHandlerValue(TQValueRef value)
{
    return TQValueGetTypeCode(value) == kTQValueTypeCodeHandler &&
           TQHandlerGetCallbacks(static_cast<TQHandlerRef>(value)) == &kHandlerCallbacks;
}

// The value must have passed TQScriptIsScriptHandlerValue, as the context is cast unchecked. The
// instance comes back null once it has been destroyed, and neither result is retained.
void TQScriptGetHandlerValueContext(TQValueRef value, TQScriptInstanceRef &r_instance,
                                    TQScriptDefinition *&r_definition)
{
    HandlerContext *t_context = static_cast<HandlerContext *>(TQHandlerGetContext(static_cast<TQHandlerRef>(value)));
    r_instance = t_context->instance;
    r_definition = t_context->definition;
}
