// Binding foreign handlers to native code and calling them: C functions of
// shared libraries through libffi, and the shims of the built-in modules'
// native table.

#include "script-vm/foreign-binding.h"
#include "script-vm/script-vm.h"

#include "foundation/array.h"
#include "foundation/error.h"
#include "foundation/foreign.h"
#include "foundation/handler.h"
#include "foundation/java.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/number-text.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

#include <ffi.h>

#include <cstring>

namespace
{

// The 32-bit program calls C with the System V convention whatever the
// binding's word says; elsewhere the platform's default.
#if defined(__i386__)
constexpr uint32_t kCallAbi = FFI_SYSV;
#else
constexpr uint32_t kCallAbi = FFI_DEFAULT_ABI;
#endif

bool Fail(const char *reason)
{
    return TQErrorThrowGeneric(TQSTR(reason));
}

// Splits at the first occurrence of c: the part before and the part after;
// without c the whole text comes before and nothing after.
bool Split(std::string_view text, char c, std::string_view &r_before, std::string_view &r_after)
{
    size_t t_at = text.find(c);
    if (t_at == std::string_view::npos)
    {
        r_before = text;
        r_after = {};
        return false;
    }
    r_before = text.substr(0, t_at);
    r_after = text.substr(t_at + 1);
    return true;
}

bool EqualCaseless(std::string_view left, std::string_view right)
{
    if (left.size() != right.size())
        return false;
    for (size_t i = 0; i < left.size(); i++)
    {
        char a = left[i], b = right[i];
        if (a >= 'A' && a <= 'Z')
            a = char(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = char(b - 'A' + 'a');
        if (a != b)
            return false;
    }
    return true;
}

bool IsConventionWord(std::string_view word)
{
    static const char *const kWords[] = {"default", "sysv",  "stdcall", "thiscall",
                                         "fastcall", "cdecl", "pascal",  "register"};
    for (const char *t_word : kWords)
        if (EqualCaseless(word, t_word))
            return true;
    return false;
}

bool ParseThread(std::string_view word, uint32_t &r_affinity)
{
    if (word.empty())
        r_affinity = 0;
    else if (EqualCaseless(word, "ui"))
        r_affinity = 1;
    else
        return Fail("unknown thread affinity specified in binding string");
    return true;
}

bool ParseC(std::string_view rest, TQScriptForeignBinding &x_binding)
{
    std::string_view t_before, t_after;
    if (Split(rest, '>', t_before, t_after))
    {
        x_binding.library = t_before;
        rest = t_after;
    }
    if (Split(rest, '!', t_before, t_after))
    {
        x_binding.function = t_before;
        rest = t_after;
    }
    std::string_view t_thread;
    Split(rest, '?', x_binding.convention, t_thread);
    if (x_binding.function.empty() && !x_binding.convention.empty())
    {
        x_binding.function = x_binding.convention;
        x_binding.convention = {};
    }
    if (!x_binding.convention.empty() && !IsConventionWord(x_binding.convention))
        return Fail("unknown calling convention");
    if (x_binding.function.empty())
        return Fail("no function specified in binding string");
    return ParseThread(t_thread, x_binding.thread_affinity);
}

bool ParseObjC(std::string_view rest, TQScriptForeignBinding &x_binding)
{
    std::string_view t_before, t_after;
    if (Split(rest, '>', t_before, t_after))
    {
        x_binding.library = t_before;
        rest = t_after;
    }
    if (Split(rest, '.', t_before, t_after))
    {
        x_binding.class_name = t_before;
        rest = t_after;
    }
    std::string_view t_method, t_thread;
    Split(rest, '?', t_method, t_thread);
    if (!t_method.empty() && (t_method.front() == '+' || t_method.front() == '-'))
    {
        x_binding.class_method = t_method.front() == '+';
        t_method.remove_prefix(1);
    }
    // A sign alone names no method.
    if (t_method.empty())
        return Fail("no function specified in binding string");
    x_binding.function = t_method;
    return ParseThread(t_thread, x_binding.thread_affinity);
}

bool ParseJava(std::string_view rest, TQScriptForeignBinding &x_binding)
{
    std::string_view t_before, t_after;
    if (Split(rest, '>', t_before, t_after))
    {
        x_binding.class_name = t_before;
        rest = t_after;
    }
    std::string_view t_prefix;
    if (Split(rest, '.', t_before, t_after))
    {
        t_prefix = t_before;
        rest = t_after;
    }
    std::string_view t_function, t_call, t_thread;
    if (Split(rest, '!', t_function, t_after))
        Split(t_after, '?', t_call, t_thread);
    else
        Split(rest, '?', t_function, t_thread);

    size_t t_open = t_function.find('(');
    size_t t_close = t_open == std::string_view::npos ? t_open : t_function.find(')', t_open);
    if (t_close != std::string_view::npos)
    {
        x_binding.function = t_function.substr(0, t_open);
        x_binding.argument_signature = t_function.substr(t_open, t_close - t_open + 1);
        x_binding.return_signature = t_function.substr(t_close + 1);
    }
    else
        x_binding.function = t_function;
    if (!ParseThread(t_thread, x_binding.thread_affinity))
        return false;

    bool t_static = EqualCaseless(t_call, "static");
    if (x_binding.function == "new")
        x_binding.call_kind = kTQScriptJavaCallConstructor;
    else if (x_binding.function == "interface")
        x_binding.call_kind = kTQScriptJavaCallInterface;
    else if (t_prefix == "get")
        x_binding.call_kind = t_static ? kTQScriptJavaCallGetStaticField : kTQScriptJavaCallGetField;
    else if (t_prefix == "set")
        x_binding.call_kind = t_static ? kTQScriptJavaCallSetStaticField : kTQScriptJavaCallSetField;
    else if (t_static)
        x_binding.call_kind = kTQScriptJavaCallStatic;
    else if (EqualCaseless(t_call, "nonvirtual"))
        x_binding.call_kind = kTQScriptJavaCallNonVirtual;
    else if (t_call.empty() || EqualCaseless(t_call, "instance"))
        x_binding.call_kind = kTQScriptJavaCallInstance;
    else
        return Fail("unknown calling convention");
    return true;
}

TQScriptModule *ModuleOf(TQScriptInstanceRef instance)
{
    return instance->module;
}

bool ThrowBindingError(TQScriptModule *module, TQScriptDefinition *definition)
{
    return TQErrorCreateAndThrow(kTQScriptForeignHandlerBindingErrorTypeInfo, "module",
                                 static_cast<TQValueRef>(module->record.name), "handler",
                                 static_cast<TQValueRef>(TQScriptModuleGetDefinitionName(module, definition)),
                                 static_cast<const char *>(nullptr));
}

TQNameRef ParameterName(TQScriptModule *module, const TQScriptForeignHandlerDefinition *definition, uindex_t index)
{
    const TQScriptHandlerType *t_type =
        reinterpret_cast<const TQScriptHandlerType *>(module->record.types[definition->type]);
    return index < t_type->parameter_name_count ? t_type->parameter_names[index] : kTQEmptyName;
}

TQTypeInfoRef HandlerTypeOf(TQScriptModule *module, const TQScriptForeignHandlerDefinition *definition)
{
    return TQScriptModuleGetTypeInfo(module, definition->type);
}

// Plain ASCII names become native strings, which every system conversion
// takes; anything else is read as UTF-8.
bool CreateString(std::string_view text, TQStringRef &r_string)
{
    bool t_ascii = true;
    for (char c : text)
        t_ascii = t_ascii && static_cast<unsigned char>(c) < 0x80;
    if (t_ascii)
        return TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(text.data()), uindex_t(text.size()),
                                             r_string);
    return TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(text.data()), uindex_t(text.size()),
                                   kTQStringEncodingUTF8, false, r_string);
}

// The module's cached library of that name, opened on first use. False with
// nothing pending when it does not open.
bool LoadLibrary(TQScriptModule *module, TQStringRef name, TQSLibraryRef &r_library)
{
    if (TQStringIsEmpty(name))
    {
        r_library = TQScriptGetOwnLibrary();
        if (r_library == nullptr)
            return false;
        TQValueRetain(r_library);
        return true;
    }
    TQValueHolder<TQNameObj> t_key;
    if (!TQNameCreate(name, t_key.Ref()))
        return false;
    if (module->library_cache == nullptr && !TQArrayCreateMutable(module->library_cache))
        return false;
    TQValueRef t_cached = nullptr;
    if (TQArrayFetchValue(module->library_cache, true, t_key.Get(), t_cached))
    {
        r_library = static_cast<TQSLibraryRef>(TQValueRetain(t_cached));
        return true;
    }
    TQSLibraryRef t_library = nullptr;
    TQScriptLoadLibraryCallback t_loader = TQScriptGetLoadLibraryCallback();
    bool t_loaded = t_loader != nullptr ? t_loader(module, name, t_library) : TQSLibraryCreateWithPath(name, t_library);
    if (!t_loaded || t_library == nullptr)
    {
        TQErrorReset();
        return false;
    }
    if (!TQArrayStoreValue(module->library_cache, true, t_key.Get(), t_library))
    {
        TQValueRelease(t_library);
        return false;
    }
    r_library = t_library;
    return true;
}

// What a failure in binding does: tolerant binding turns the soft ones into
// "not bound".
enum class Outcome
{
    Bound,
    NotBound,
    Failed,
};

Outcome BindC(TQScriptModule *module, TQScriptDefinition *definition, const TQScriptForeignBinding &binding)
{
    TQScriptForeignHandlerDefinition *t_definition = reinterpret_cast<TQScriptForeignHandlerDefinition *>(definition);
    TQValueHolder<TQStringObj> t_library_name;
    TQValueHolder<TQStringObj> t_function_name;
    if (!CreateString(binding.library, t_library_name.Ref()) || !CreateString(binding.function, t_function_name.Ref()))
        return Outcome::Failed;
    TQSLibraryRef t_library = nullptr;
    if (!LoadLibrary(module, t_library_name.Get(), t_library))
    {
        if (!TQErrorIsPending())
            Fail("unable to load foreign library");
        return Outcome::NotBound;
    }
    void *t_function = TQSLibraryLookupSymbol(t_library, t_function_name.Get());
    TQValueRelease(t_library);
    if (t_function == nullptr)
    {
        ThrowBindingError(module, definition);
        return Outcome::NotBound;
    }
    TQTypeInfoRef t_type = HandlerTypeOf(module, t_definition);
    ffi_cif *t_cif = nullptr;
    if (!TQHandlerTypeInfoIsVariadic(t_type) && !TQHandlerTypeInfoGetLayoutType(t_type, kCallAbi, t_cif))
        return Outcome::Failed;
    t_definition->function = t_function;
    t_definition->call_interface = t_cif;
    return Outcome::Bound;
}

Outcome BindJava(TQScriptModule *module, TQScriptDefinition *definition, const TQScriptForeignBinding &binding)
{
    TQScriptForeignHandlerDefinition *t_definition = reinterpret_cast<TQScriptForeignHandlerDefinition *>(definition);
    TQValueHolder<TQStringObj> t_class_text;
    TQValueHolder<TQStringObj> t_member;
    TQValueHolder<TQStringObj> t_arguments;
    TQValueHolder<TQStringObj> t_result;
    TQNameRef t_class = nullptr;
    if (!CreateString(binding.class_name, t_class_text.Ref()) || !CreateString(binding.function, t_member.Ref()) ||
        !CreateString(binding.argument_signature, t_arguments.Ref()) ||
        !CreateString(binding.return_signature, t_result.Ref()) || !TQNameCreate(t_class_text.Get(), t_class))
        return Outcome::Failed;
    TQJavaCallType t_call_type = TQJavaCallType(binding.call_kind);
    if (!TQJavaCheckSignature(HandlerTypeOf(module, t_definition), t_arguments.Get(), t_result.Get(), t_call_type) ||
        !TQJavaVMInitialize())
    {
        TQValueRelease(t_class);
        return Outcome::NotBound;
    }
    void *t_id = TQJavaGetMethodId(t_class, t_member.Get(), t_arguments.Get(), t_result.Get(), t_call_type);
    if (t_id == nullptr)
    {
        TQValueRelease(t_class);
        TQErrorReset();
        ThrowBindingError(module, definition);
        return Outcome::NotBound;
    }
    TQValueRelease(t_definition->java_class);
    t_definition->java_class = t_class;
    t_definition->java_call_type = t_call_type;
    t_definition->function = t_id;
    return Outcome::Bound;
}

Outcome Bind(TQScriptInstanceRef instance, TQScriptDefinition *definition)
{
    TQScriptForeignHandlerDefinition *t_definition = reinterpret_cast<TQScriptForeignHandlerDefinition *>(definition);
    if (t_definition->binding_state != 0)
        return Outcome::Bound;
    TQScriptModule *t_module = ModuleOf(instance);

    int32_t t_index = 0;
    if (t_module->native_table != nullptr && TQTypeConvertStringToLongInteger(t_definition->binding, t_index))
    {
        // Byte code chooses the index: one outside the table would call
        // whatever lies beyond it.
        if (t_index < 0 || uint32_t(t_index) >= t_module->native_count ||
            t_module->native_table[t_index] == nullptr)
        {
            ThrowBindingError(t_module, definition);
            return Outcome::Failed;
        }
        t_definition->function = reinterpret_cast<void *>(t_module->native_table[t_index]);
        t_definition->binding_state = kTQScriptForeignLanguageBuiltin;
        return Outcome::Bound;
    }

    char *t_text = nullptr;
    if (!TQStringConvertToUTF8String(t_definition->binding, t_text))
        return Outcome::Failed;
    TQScriptForeignBinding t_binding;
    Outcome t_outcome = Outcome::Failed;
    if (TQScriptParseForeignBinding(t_text, t_binding))
    {
        switch (t_binding.language)
        {
        case kTQScriptForeignLanguageC:
            t_outcome = BindC(t_module, definition, t_binding);
            break;
        case kTQScriptForeignLanguageObjC:
            Fail("objc binding not supported on this platform");
            t_outcome = Outcome::NotBound;
            break;
        case kTQScriptForeignLanguageJava:
            t_outcome = BindJava(t_module, definition, t_binding);
            break;
        case kTQScriptForeignLanguageBuiltin:
            ThrowBindingError(t_module, definition);
            break;
        default:
            Fail("unknown language");
            break;
        }
    }
    TQMemoryDeallocate(t_text);
    if (t_outcome == Outcome::Bound)
    {
        t_definition->binding_state = t_binding.language;
        t_definition->thread_affinity = t_binding.thread_affinity;
    }
    return t_outcome;
}

// One argument's native storage.
struct Argument
{
    void *storage;
    ffi_type *layout;
    TQTypeInfoRef type;  // the resolved type (named where there is one)
    const TQForeignTypeDescriptor *descriptor;  // foreign types only
    bool is_value_cell;  // a cell holding a value reference
    bool live;  // the storage holds something to release
};

constexpr uint32_t kMaxArguments = 32;
constexpr size_t kStorageSize = 4096;

struct ArgumentBlock
{
    Argument arguments[kMaxArguments + 1];  // the last for the return value
    void *pointers[kMaxArguments];
    void *cells[kMaxArguments];  // out and inout parameters pass these
    ffi_type *layouts[kMaxArguments];
    alignas(16) uint8_t storage[kStorageSize];
    size_t used;
    uint32_t count;
};

bool Carve(ArgumentBlock &x_block, size_t size, void *&r_storage)
{
    size_t t_align = size >= 16 ? 16 : size >= 8 ? 8 : size >= 4 ? 4 : size >= 2 ? 2 : 1;
    size_t t_start = (x_block.used + t_align - 1) & ~(t_align - 1);
    if (t_start + size > kStorageSize)
        return TQErrorThrowOutOfMemory();
    r_storage = x_block.storage + t_start;
    memset(r_storage, 0, size);
    x_block.used = t_start + size;
    return true;
}

// A foreign handler type travels as a C function pointer, not a value.
bool IsFunctionPointer(TQTypeInfoRef type)
{
    return TQTypeInfoIsHandler(type) && TQHandlerTypeInfoIsForeign(type);
}

TQTypeInfoRef TypeOf(const TQResolvedTypeInfo &resolved)
{
    return resolved.named_type != nullptr ? resolved.named_type : resolved.type;
}

// Storage for one argument of the resolved type; libffi widens small return
// values to a whole register, so the result gets at least that much.
bool Prepare(ArgumentBlock &x_block, const TQResolvedTypeInfo &resolved, bool is_return, Argument &r_argument)
{
    r_argument = {};
    r_argument.type = TypeOf(resolved);
    size_t t_size = sizeof(void *);
    if (TQTypeInfoIsForeign(resolved.type))
    {
        r_argument.descriptor = TQForeignTypeInfoGetDescriptor(resolved.type);
        r_argument.layout = TQForeignTypeInfoGetLayoutType(resolved.type);
        t_size = r_argument.descriptor->size;
    }
    else
    {
        r_argument.layout = &ffi_type_pointer;
        r_argument.is_value_cell = !IsFunctionPointer(resolved.type);
    }
    if (is_return && t_size < sizeof(ffi_arg))
        t_size = sizeof(ffi_arg);
    return Carve(x_block, t_size == 0 ? 1 : t_size, r_argument.storage);
}

void Release(Argument &x_argument)
{
    if (!x_argument.live)
        return;
    x_argument.live = false;
    if (x_argument.descriptor != nullptr)
    {
        if (x_argument.descriptor->finalize != nullptr)
            x_argument.descriptor->finalize(x_argument.storage);
    }
    else if (x_argument.is_value_cell)
        TQValueRelease(*static_cast<TQValueRef *>(x_argument.storage));
}

bool DescriptorFailed()
{
    if (!TQErrorIsPending())
        Fail("foreign value operation failed");
    return false;
}

bool BridgeTypeIsNull(const TQForeignTypeDescriptor *descriptor)
{
    return descriptor->bridge_type == nullptr || descriptor->bridge_type == kTQNullTypeInfo;
}

bool ImportContents(TQValueRef value, const TQForeignTypeDescriptor *descriptor, TQValueRef &r_value)
{
    if (descriptor->import_value == nullptr ||
        !descriptor->import_value(descriptor, TQForeignValueGetContentsPtr(value), false, r_value))
        return DescriptorFailed();
    return true;
}

}  // namespace

bool TQScriptParseForeignBinding(std::string_view text, TQScriptForeignBinding &r_binding)
{
    r_binding = {};
    if (text == "<builtin>")
    {
        r_binding.language = kTQScriptForeignLanguageBuiltin;
        return true;
    }
    std::string_view t_language, t_rest;
    if (!Split(text, ':', t_language, t_rest))
    {
        t_rest = text;
        t_language = {};
    }
    if (t_language.empty() || t_language == "c")
    {
        r_binding.language = kTQScriptForeignLanguageC;
        return ParseC(t_rest, r_binding);
    }
    if (t_language == "objc")
    {
        r_binding.language = kTQScriptForeignLanguageObjC;
        return ParseObjC(t_rest, r_binding);
    }
    if (t_language == "java")
    {
        r_binding.language = kTQScriptForeignLanguageJava;
        return ParseJava(t_rest, r_binding);
    }
    r_binding.language = kTQScriptForeignLanguageUnknown;
    return true;
}

bool TQScriptBindForeignHandler(TQScriptInstanceRef instance, TQScriptDefinition *definition)
{
    return Bind(instance, definition) == Outcome::Bound;
}

bool TQScriptTryBindForeignHandler(TQScriptInstanceRef instance, TQScriptDefinition *definition, bool &r_bound)
{
    Outcome t_outcome = Bind(instance, definition);
    r_bound = t_outcome == Outcome::Bound;
    if (t_outcome != Outcome::NotBound)
        return t_outcome == Outcome::Bound;
    TQErrorReset();
    return true;
}

bool TQScriptExportArgument(TQValueRef value, const TQResolvedTypeInfo &type, void *storage, bool &r_conforms)
{
    r_conforms = true;
    bool t_foreign = TQTypeInfoIsForeign(type.type);
    const TQForeignTypeDescriptor *t_descriptor = t_foreign ? TQForeignTypeInfoGetDescriptor(type.type) : nullptr;
    if (value == nullptr)
    {
        if (t_descriptor != nullptr && t_descriptor->initialize != nullptr)
            return t_descriptor->initialize(storage) || DescriptorFailed();
        if (t_descriptor != nullptr)
            memset(storage, 0, t_descriptor->size);
        else
            *static_cast<void **>(storage) = nullptr;
        return true;
    }

    TQResolvedTypeInfo t_source;
    if (!TQTypeInfoResolve(TQValueGetTypeInfo(value), t_source))
        return false;
    if (!TQResolvedTypeInfoConforms(t_source, type))
    {
        r_conforms = false;
        return true;
    }
    bool t_value_foreign = TQValueGetTypeCode(value) == kTQValueTypeCodeForeignValue;
    const TQForeignTypeDescriptor *t_value_descriptor =
        t_value_foreign ? TQForeignTypeInfoGetDescriptor(t_source.type) : nullptr;

    if (!t_foreign)
    {
        TQValueRef &t_cell = *static_cast<TQValueRef *>(storage);
        if (t_value_foreign)
        {
            if (t_value_descriptor == nullptr || BridgeTypeIsNull(t_value_descriptor) || t_source.type == type.type)
                t_cell = TQValueRetain(value);
            else
                return ImportContents(value, t_value_descriptor, t_cell);
            return true;
        }
        if (IsFunctionPointer(type.type))
        {
            void *&t_function = *static_cast<void **>(storage);
            t_function = nullptr;
            if (value == kTQNull)
                return true;
            return TQHandlerGetFunctionPtr(static_cast<TQHandlerRef>(value), t_function);
        }
        t_cell = value == kTQNull ? nullptr : TQValueRetain(value);
        return true;
    }

    if (t_value_foreign && t_value_descriptor == t_descriptor)
        return t_descriptor->copy(t_descriptor, TQForeignValueGetContentsPtr(value), storage) || DescriptorFailed();
    if (t_value_foreign)
    {
        TQValueRef t_bridged = nullptr;
        if (!ImportContents(value, t_value_descriptor, t_bridged))
            return false;
        bool t_done = t_descriptor->export_value != nullptr &&
                      t_descriptor->export_value(t_descriptor, t_bridged, false, storage);
        TQValueRelease(t_bridged);
        return t_done || DescriptorFailed();
    }
    if (value == kTQNull)
        return t_descriptor->initialize == nullptr || t_descriptor->initialize(storage) || DescriptorFailed();
    return (t_descriptor->export_value != nullptr && t_descriptor->export_value(t_descriptor, value, false, storage)) ||
           DescriptorFailed();
}

bool TQScriptImportResult(const TQResolvedTypeInfo &type, void *storage, bool &r_taken, TQValueRef &r_value)
{
    r_taken = false;
    if (TQTypeInfoIsForeign(type.type))
    {
        const TQForeignTypeDescriptor *t_descriptor = TQForeignTypeInfoGetDescriptor(type.type);
        if (t_descriptor->is_defined != nullptr && !t_descriptor->is_defined(storage))
        {
            r_value = TQValueRetain(kTQNull);
            return true;
        }
        TQForeignValueRef t_value = nullptr;
        if (!TQForeignValueCreateAndRelease(TypeOf(type), storage, t_value))
            return false;
        r_taken = true;
        r_value = t_value;
        return true;
    }
    TQValueRef t_cell = IsFunctionPointer(type.type) ? nullptr : *static_cast<TQValueRef *>(storage);
    if (type.named_type != kTQNullTypeInfo && type.type != kTQNullTypeInfo && t_cell != nullptr)
    {
        r_taken = true;
        r_value = t_cell;
        return true;
    }
    r_value = TQValueRetain(kTQNull);
    return true;
}

bool TQScriptCallForeignHandler(TQScriptInstanceRef instance, TQScriptDefinition *definition, TQValueRef *arguments,
                                uindex_t argument_count, TQValueRef &r_result)
{
    r_result = nullptr;
    if (!TQScriptBindForeignHandler(instance, definition))
        return false;
    TQScriptModule *t_module = ModuleOf(instance);
    TQScriptForeignHandlerDefinition *t_definition = reinterpret_cast<TQScriptForeignHandlerDefinition *>(definition);
    TQTypeInfoRef t_type = HandlerTypeOf(t_module, t_definition);
    uindex_t t_fixed = TQHandlerTypeInfoGetParameterCount(t_type);
    bool t_variadic = TQHandlerTypeInfoIsVariadic(t_type);
    if (t_variadic ? argument_count < t_fixed : argument_count != t_fixed)
        return TQErrorCreateAndThrow(kTQScriptWrongNumberOfArgumentsErrorTypeInfo, "module",
                                     static_cast<TQValueRef>(t_module->record.name), "handler",
                                     static_cast<TQValueRef>(TQScriptModuleGetDefinitionName(t_module, definition)),
                                     static_cast<const char *>(nullptr));

    ArgumentBlock t_block;
    t_block.used = 0;
    t_block.count = 0;
    bool t_success = argument_count <= kMaxArguments || TQErrorThrowOutOfMemory();
    for (uindex_t j = 0; t_success && j < argument_count; j++)
    {
        bool t_is_fixed = j < t_fixed;
        TQHandlerParameterMode t_mode =
            t_is_fixed ? TQHandlerTypeInfoGetParameterMode(t_type, j) : kTQHandlerParameterModeIn;
        // Outside callers may leave an in value out: it is nothing.
        TQValueRef t_value = t_mode == kTQHandlerParameterModeOut ? nullptr
                             : arguments[j] != nullptr                ? arguments[j]
                                                                      : kTQNull;
        TQResolvedTypeInfo t_resolved;
        TQTypeInfoRef t_declared = t_is_fixed ? TQHandlerTypeInfoGetParameterType(t_type, j) : TQValueGetTypeInfo(t_value);
        if (!TQTypeInfoResolve(t_declared, t_resolved))
        {
            t_success = false;
            break;
        }
        // A variadic argument travels as its type's promotion.
        const TQForeignTypeDescriptor *t_own = nullptr;
        if (!t_is_fixed && TQTypeInfoIsForeign(t_resolved.type))
        {
            t_own = TQForeignTypeInfoGetDescriptor(t_resolved.type);
            if (t_own->promote == nullptr || t_own->promoted_type == nullptr || t_own->promoted_type == kTQNullTypeInfo)
                t_own = nullptr;
        }
        Argument &t_argument = t_block.arguments[j];
        if (t_own != nullptr)
        {
            // Exported as its own type into storage big enough for the
            // promoted one, then widened in place.
            TQResolvedTypeInfo t_promoted;
            t_success = TQTypeInfoResolve(t_own->promoted_type, t_promoted) &&
                        Prepare(t_block, t_promoted, false, t_argument);
        }
        else
            t_success = Prepare(t_block, t_resolved, false, t_argument);
        if (!t_success)
            break;
        t_block.count = uint32_t(j + 1);
        bool t_conforms = true;
        t_success = TQScriptExportArgument(t_value, t_resolved, t_argument.storage, t_conforms);
        if (!t_success)
            break;
        if (!t_conforms)
        {
            t_success = TQErrorCreateAndThrow(
                kTQScriptArgumentValueTypeErrorTypeInfo, "module", static_cast<TQValueRef>(t_module->record.name),
                "handler", static_cast<TQValueRef>(TQScriptModuleGetDefinitionName(t_module, definition)), "parameter",
                static_cast<TQValueRef>(ParameterName(t_module, t_definition, j)), "type", static_cast<TQValueRef>(t_declared), "value", t_value,
                static_cast<const char *>(nullptr));
            break;
        }
        t_argument.live = true;
        if (t_own != nullptr)
            t_own->promote(t_argument.storage);
        if (t_mode == kTQHandlerParameterModeIn)
        {
            t_block.pointers[j] = t_argument.storage;
            t_block.layouts[j] = t_argument.layout;
        }
        else
        {
            t_block.cells[j] = t_argument.storage;
            t_block.pointers[j] = &t_block.cells[j];
            t_block.layouts[j] = &ffi_type_pointer;
        }
    }

    Argument &t_return = t_block.arguments[kMaxArguments];
    t_return = {};
    TQResolvedTypeInfo t_return_type = {};
    bool t_has_return = false;
    if (t_success)
    {
        t_success = TQTypeInfoResolve(TQHandlerTypeInfoGetReturnType(t_type), t_return_type);
        t_has_return = t_success && t_return_type.named_type != kTQNullTypeInfo && t_return_type.type != kTQNullTypeInfo;
        if (t_has_return)
            t_success = Prepare(t_block, t_return_type, true, t_return);
    }

    if (t_success)
    {
        void *t_result_storage = t_has_return ? t_return.storage : nullptr;
        if (t_definition->binding_state == kTQScriptForeignLanguageBuiltin)
            reinterpret_cast<TQScriptNativeShim>(t_definition->function)(t_result_storage, t_block.pointers);
        else if (t_definition->binding_state == kTQScriptForeignLanguageJava)
        {
            t_success = TQJavaCallJNIMethod(t_definition->java_class, t_definition->function,
                                            TQJavaCallType(t_definition->java_call_type), t_type, t_result_storage,
                                            t_block.pointers);
            if (!t_success && !TQErrorIsPending())
                Fail("java call failed");
        }
        else
        {
            ffi_cif t_local;
            ffi_cif *t_cif = static_cast<ffi_cif *>(t_definition->call_interface);
            if (t_variadic)
            {
                t_cif = &t_local;
                if (ffi_prep_cif_var(t_cif, ffi_abi(kCallAbi), unsigned(t_fixed), unsigned(argument_count),
                                     t_has_return ? t_return.layout : &ffi_type_void, t_block.layouts) != FFI_OK)
                    t_success = Fail("unexpected libffi failure");
            }
            if (t_success)
            {
                // libffi writes at least a whole register even for a void
                // result of a variadic call.
                ffi_arg t_discard = 0;
                ffi_call(t_cif, FFI_FN(t_definition->function), t_has_return ? t_result_storage : &t_discard,
                         t_block.pointers);
            }
        }
        if (t_success && t_has_return)
            t_return.live = true;
        if (t_success && TQErrorIsPending())
            t_success = false;
    }

    TQValueRef t_result = nullptr;
    if (t_success && t_has_return)
    {
        bool t_taken = false;
        t_success = TQScriptImportResult(t_return_type, t_return.storage, t_taken, t_result);
        if (t_taken)
            t_return.live = false;
    }
    for (uindex_t j = 0; t_success && j < t_fixed; j++)
    {
        if (TQHandlerTypeInfoGetParameterMode(t_type, j) == kTQHandlerParameterModeIn)
            continue;
        TQResolvedTypeInfo t_resolved;
        TQValueRef t_value = nullptr;
        bool t_taken = false;
        t_success = TQTypeInfoResolve(TQHandlerTypeInfoGetParameterType(t_type, j), t_resolved) &&
                    TQScriptImportResult(t_resolved, t_block.arguments[j].storage, t_taken, t_value);
        if (t_taken)
            t_block.arguments[j].live = false;
        if (t_success)
        {
            TQValueRelease(arguments[j]);
            arguments[j] = t_value;
        }
    }

    for (uint32_t j = 0; j < t_block.count; j++)
        Release(t_block.arguments[j]);
    Release(t_return);
    if (!t_success)
    {
        TQValueRelease(t_result);
        return false;
    }
    r_result = t_result != nullptr ? t_result : TQValueRetain(kTQNull);
    return true;
}
