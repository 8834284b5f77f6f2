// Handler values: callable values made of a handler type, a callbacks table
// owned by their creator and context bytes the callbacks interpret. A handler
// value can also become a plain C function pointer through a libffi closure.
#pragma once

#include "foundation/typeinfo.h"

#include <ffi.h>

struct TQHandlerCallbacks
{
    // Bytes of context each value carries, copied in at creation.
    uint32_t context_size;
    // Releases what the context refers to; for the creator's use only (the
    // value's destruction does not call it).
    void (*release)(void *context);
    // Out and inout arguments come back by replacing entries of the array
    // (releasing the old value).
    bool (*invoke)(void *context, TQValueRef *arguments, uindex_t argument_count, TQValueRef &r_result);
    // May be null: the value then describes as "<handler>".
    bool (*describe)(void *context, TQStringRef &r_description);
    // For the creator's use only.
    bool (*query)(void *context, uint32_t what, void *&r_word);
};

// The table must outlive every value made with it.
[[nodiscard]] bool TQHandlerCreate(TQTypeInfoRef type, const TQHandlerCallbacks *callbacks, const void *context,
                     TQHandlerRef &r_handler);
void *TQHandlerGetContext(TQHandlerRef handler);
const TQHandlerCallbacks *TQHandlerGetCallbacks(TQHandlerRef handler);
TQTypeInfoRef TQHandlerGetType(TQHandlerRef handler);

[[nodiscard]] bool TQHandlerInvoke(TQHandlerRef handler, TQValueRef *arguments, uindex_t argument_count, TQValueRef &r_result);
[[nodiscard]] bool TQHandlerExternalInvoke(TQHandlerRef handler, TQValueRef *arguments, uindex_t argument_count,
                             TQValueRef &r_result);

// Invokes with the elements of x_arguments; on success x_arguments is replaced
// by a new list holding the arguments as the handler left them (the caller owns
// it) and null is returned. On failure r_result is null and the pending error,
// if any, is handed back instead of staying pending.
[[nodiscard]] TQErrorRef TQHandlerTryToInvokeWithList(TQHandlerRef handler, TQProperListRef &x_arguments, TQValueRef &r_result);
[[nodiscard]] TQErrorRef TQHandlerTryToExternalInvokeWithList(TQHandlerRef handler, TQProperListRef &x_arguments,
                                                TQValueRef &r_result);

// One closure per value, made on first request and freed with the value; the
// calling convention is not used (closures always use the default one).
[[nodiscard]] bool TQHandlerGetFunctionPtrWithAbi(TQHandlerRef handler, uint32_t abi, void *&r_function);
[[nodiscard]] bool TQHandlerGetFunctionPtr(TQHandlerRef handler, void *&r_function);

// The libffi call interface of a handler type for a calling convention
// (a libffi ABI number), prepared on first use and kept in the type info.
[[nodiscard]] bool TQHandlerTypeInfoGetLayoutType(TQTypeInfoRef type, uint32_t abi, ffi_cif *&r_cif);

// Resolves a parameter or return type as TQTypeInfoResolve does, except that an
// unbound named type on the way throws the unbound-type error of that type.
[[nodiscard]] bool TQHandlerTypeInfoResolveType(TQTypeInfoRef type, TQResolvedTypeInfo &r_resolved);
