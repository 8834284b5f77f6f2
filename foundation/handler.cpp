// Handler values and their native closures.

#include "foundation/handler.h"

#include "foundation/error.h"
#include "foundation/foreign.h"
#include "foundation/memory.h"
#include "foundation/properlist.h"
#include "foundation/string.h"
#include "foundation/value-private.h"

#include <cstring>

namespace
{

struct TQHandlerRecord : TQHandlerObj
{
    TQTypeInfoRef type;  // the value core reads it as the value's type info
    const TQHandlerCallbacks *callbacks;
    ffi_closure *closure;
    void *function;
    // The context bytes follow at kContextOffset.
};

constexpr size_t kContextAlignment = 8;
constexpr size_t kContextOffset = (sizeof(TQHandlerRecord) + kContextAlignment - 1) & ~(kContextAlignment - 1);

// Closures pass their arguments in a fixed array.
constexpr uindex_t kMaxClosureParameters = 16;

inline TQHandlerRecord *RecordOf(TQHandlerRef handler)
{
    return static_cast<TQHandlerRecord *>(handler);
}

void HandlerDestroy(TQValueRef value)
{
    TQHandlerRecord *t_record = static_cast<TQHandlerRecord *>(value);
    if (t_record->closure != nullptr)
        ffi_closure_free(t_record->closure);
    TQValueRelease(t_record->type);
}

bool HandlerIsEqualTo(TQValueRef value, TQValueRef other)
{
    return value == other;
}

uint32_t HandlerHash(TQValueRef value)
{
    return TQHashPointer(value);
}

bool HandlerDescribe(TQValueRef value, TQStringRef &r_description)
{
    TQHandlerRecord *t_record = static_cast<TQHandlerRecord *>(value);
    if (t_record->callbacks->describe == nullptr)
        return TQStringCopy(TQSTR("<handler>"), r_description);
    return t_record->callbacks->describe(TQHandlerGetContext(t_record), r_description);
}

TQErrorRef CatchPending()
{
    TQErrorRef t_error = nullptr;
    if (!TQErrorCatch(t_error))
        return nullptr;
    return t_error;
}

TQErrorRef TryToInvokeWithList(bool (*invoke)(TQHandlerRef, TQValueRef *, uindex_t, TQValueRef &),
                               TQHandlerRef handler, TQProperListRef &x_arguments, TQValueRef &r_result)
{
    uindex_t t_count = TQProperListGetLength(x_arguments);
    TQValueRef *t_arguments = nullptr;
    if (t_count != 0 && !TQMemoryAllocate(size_t(t_count) * sizeof(TQValueRef), t_arguments))
    {
        r_result = nullptr;
        return CatchPending();
    }
    for (uindex_t i = 0; i < t_count; i++)
        t_arguments[i] = TQValueRetain(TQProperListFetchElementAtIndex(x_arguments, i));

    TQValueRef t_result = nullptr;
    TQProperListRef t_list = nullptr;
    if (invoke(handler, t_arguments, t_count, t_result) &&
        TQProperListCreateAdoptingElements(t_arguments, t_count, t_list))
    {
        TQValueRelease(x_arguments);
        x_arguments = t_list;
        r_result = t_result;
        return nullptr;
    }

    if (t_result != nullptr)
        TQValueRelease(t_result);
    for (uindex_t i = 0; i < t_count; i++)
        if (t_arguments[i] != nullptr)
            TQValueRelease(t_arguments[i]);
    TQMemoryDeallocate(t_arguments);
    r_result = nullptr;
    return CatchPending();
}

////////////////////////////////////////////////////////////////////////////////
// Closure entry

// Turns the native argument at address into a value for a parameter of the
// given resolved type.
bool ImportClosureArgument(const TQResolvedTypeInfo &resolved, void *address, TQValueRef &r_value)
{
    if (!TQTypeInfoIsForeign(resolved.type))
    {
        r_value = TQValueRetain(*static_cast<TQValueRef *>(address));
        return true;
    }
    const TQForeignTypeDescriptor *t_descriptor = TQForeignTypeInfoGetDescriptor(resolved.type);
    if (t_descriptor->is_defined != nullptr && !t_descriptor->is_defined(address))
    {
        r_value = TQValueRetain(kTQNull);
        return true;
    }
    if (t_descriptor->bridge_type == nullptr || t_descriptor->bridge_type == kTQNullTypeInfo)
    {
        TQForeignValueRef t_value;
        if (!TQForeignValueCreate(resolved.named_type != nullptr ? resolved.named_type : resolved.type, address,
                                  t_value))
            return false;
        r_value = t_value;
        return true;
    }
    return t_descriptor->import_value(t_descriptor, address, false, r_value);
}

// Writes a foreign result into libffi's result slot, which holds a whole
// ffi_arg for integral types narrower than that.
void ExportClosureResult(TQTypeInfoRef type, TQValueRef result, void *slot)
{
    const TQForeignTypeDescriptor *t_descriptor = TQForeignTypeInfoGetDescriptor(type);
    // Left to the caller's slot for types without an export (the pointer type).
    if (t_descriptor->export_value == nullptr)
        return;
    ffi_type *t_layout = TQForeignTypeInfoGetLayoutType(type);
    if (t_layout->type == FFI_TYPE_STRUCT || t_layout->size >= sizeof(ffi_arg))
    {
        (void)t_descriptor->export_value(t_descriptor, result, false, slot);
        return;
    }
    // Narrow scalars: export into a buffer and widen by signedness.
    alignas(8) uint8_t t_buffer[sizeof(ffi_arg)] = {};
    if (!t_descriptor->export_value(t_descriptor, result, false, t_buffer))
        return;
    ffi_arg t_word;
    switch (t_layout->type)
    {
    case FFI_TYPE_SINT8:
        t_word = ffi_arg(ffi_sarg(*reinterpret_cast<int8_t *>(t_buffer)));
        break;
    case FFI_TYPE_UINT8:
        t_word = *t_buffer;
        break;
    case FFI_TYPE_SINT16:
        t_word = ffi_arg(ffi_sarg(*reinterpret_cast<int16_t *>(t_buffer)));
        break;
    case FFI_TYPE_UINT16:
        t_word = *reinterpret_cast<uint16_t *>(t_buffer);
        break;
    case FFI_TYPE_SINT32:
        t_word = ffi_arg(ffi_sarg(*reinterpret_cast<int32_t *>(t_buffer)));
        break;
    case FFI_TYPE_UINT32:
        t_word = *reinterpret_cast<uint32_t *>(t_buffer);
        break;
    default:
        // float and the like: the bytes as they are.
        std::memcpy(slot, t_buffer, t_layout->size);
        return;
    }
    std::memcpy(slot, &t_word, sizeof(t_word));
}

void ClosureEntry(ffi_cif *, void *result, void **arguments, void *user_data)
{
    TQHandlerRecord *t_handler = static_cast<TQHandlerRecord *>(user_data);
    TQTypeInfoRef t_type = t_handler->type;
    uindex_t t_count = TQHandlerTypeInfoGetParameterCount(t_type);
    if (t_count > kMaxClosureParameters)
    {
        TQErrorThrowUnimplemented(TQSTR("closures only supported for handlers with at most 16 parameters"));
        return;
    }

    TQResolvedTypeInfo t_return;
    if (!TQHandlerTypeInfoResolveType(TQHandlerTypeInfoGetReturnType(t_type), t_return))
        return;

    TQValueRef t_arguments[kMaxClosureParameters];
    uindex_t t_made = 0;
    TQValueRef t_result = nullptr;
    bool t_success = true;
    for (; t_made < t_count; t_made++)
    {
        if (TQHandlerTypeInfoGetParameterMode(t_type, t_made) != kTQHandlerParameterModeIn)
        {
            t_success = TQErrorThrowUnimplemented(TQSTR("closures only support in arguments"));
            break;
        }
        TQTypeInfoRef t_parameter_type = TQHandlerTypeInfoGetParameterType(t_type, t_made);
        TQResolvedTypeInfo t_resolved;
        t_success = TQHandlerTypeInfoResolveType(t_parameter_type, t_resolved) &&
                    ImportClosureArgument(t_resolved, arguments[t_made], t_arguments[t_made]);
        if (!t_success)
            break;
    }

    if (t_success)
        t_success = TQHandlerInvoke(t_handler, t_arguments, t_count, t_result);

    if (t_success && t_return.named_type != kTQNullTypeInfo)
    {
        if (!TQTypeInfoIsForeign(t_return.type))
        {
            // The native caller takes over the reference.
            *static_cast<TQValueRef *>(result) = t_result;
            t_result = nullptr;
        }
        else
            ExportClosureResult(t_return.type, t_result, result);
    }

    if (t_result != nullptr)
        TQValueRelease(t_result);
    for (uindex_t i = 0; i < t_made; i++)
        TQValueRelease(t_arguments[i]);
}

}  // namespace

const TQValueKindOps kTQHandlerKindOps = {HandlerDestroy, nullptr, HandlerIsEqualTo, HandlerHash, HandlerDescribe};

bool TQHandlerCreate(TQTypeInfoRef type, const TQHandlerCallbacks *callbacks, const void *context,
                     TQHandlerRef &r_handler)
{
    size_t t_size = kContextOffset + callbacks->context_size;
    if (t_size < kContextOffset)
        return TQErrorThrowOutOfMemory();
    TQValueRef t_value;
    if (!TQValueAllocate(kTQValueTypeCodeHandler, t_size, t_value))
        return false;
    TQHandlerRecord *t_record = static_cast<TQHandlerRecord *>(t_value);
    t_record->type = TQValueRetain(type);
    t_record->callbacks = callbacks;
    t_record->closure = nullptr;
    t_record->function = nullptr;
    if (callbacks->context_size != 0)
        std::memcpy(TQHandlerGetContext(t_record), context, callbacks->context_size);
    r_handler = t_record;
    return true;
}

void *TQHandlerGetContext(TQHandlerRef handler)
{
    return reinterpret_cast<char *>(RecordOf(handler)) + kContextOffset;
}

const TQHandlerCallbacks *TQHandlerGetCallbacks(TQHandlerRef handler)
{
    return RecordOf(handler)->callbacks;
}

TQTypeInfoRef TQHandlerGetType(TQHandlerRef handler)
{
    return RecordOf(handler)->type;
}

bool TQHandlerInvoke(TQHandlerRef handler, TQValueRef *arguments, uindex_t argument_count, TQValueRef &r_result)
{
    TQHandlerRecord *t_record = RecordOf(handler);
    return t_record->callbacks->invoke(TQHandlerGetContext(handler), arguments, argument_count, r_result);
}

bool TQHandlerExternalInvoke(TQHandlerRef handler, TQValueRef *arguments, uindex_t argument_count,
                             TQValueRef &r_result)
{
    return TQHandlerInvoke(handler, arguments, argument_count, r_result);
}

TQErrorRef TQHandlerTryToInvokeWithList(TQHandlerRef handler, TQProperListRef &x_arguments, TQValueRef &r_result)
{
    return TryToInvokeWithList(TQHandlerInvoke, handler, x_arguments, r_result);
}

TQErrorRef TQHandlerTryToExternalInvokeWithList(TQHandlerRef handler, TQProperListRef &x_arguments,
                                                TQValueRef &r_result)
{
    return TryToInvokeWithList(TQHandlerExternalInvoke, handler, x_arguments, r_result);
}

bool TQHandlerGetFunctionPtrWithAbi(TQHandlerRef handler, uint32_t, void *&r_function)
{
    TQHandlerRecord *t_record = RecordOf(handler);
    if (t_record->function != nullptr)
    {
        r_function = t_record->function;
        return true;
    }

    ffi_cif *t_cif;
    if (!TQHandlerTypeInfoGetLayoutType(t_record->type, FFI_DEFAULT_ABI, t_cif))
        return false;

    void *t_code;
    ffi_closure *t_closure = static_cast<ffi_closure *>(ffi_closure_alloc(sizeof(ffi_closure), &t_code));
    if (t_closure == nullptr)
        return TQErrorThrowOutOfMemory();
    // The closure lives exactly as long as the value, so it does not retain it.
    if (ffi_prep_closure_loc(t_closure, t_cif, ClosureEntry, t_record, t_code) != FFI_OK)
    {
        ffi_closure_free(t_closure);
        return TQErrorThrowGeneric(TQSTR("unexpected libffi failure"));
    }
    t_record->closure = t_closure;
    t_record->function = t_code;
    r_function = t_code;
    return true;
}

bool TQHandlerGetFunctionPtr(TQHandlerRef handler, void *&r_function)
{
    return TQHandlerGetFunctionPtrWithAbi(handler, 0, r_function);
}
