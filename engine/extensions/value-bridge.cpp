#include "engine/extensions/value-bridge.h"

#include "engine/extensions/loaded-extensions.h"
#include "engine/runtime/exec-errors.h"
#include "engine/runtime/number-format.h"
#include "engine/script/exec-context.h"
#include "engine/script/handler-call.h"
#include "engine/script/parameter.h"
#include "engine/script/variable.h"
#include "script-vm/script-vm.h"

#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/foreign.h"
#include "foundation/name.h"
#include "foundation/number-text.h"
#include "foundation/number.h"
#include "foundation/record.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"
#include "foundation/text-utilities.h"
#include "foundation/typeinfo.h"

#include <deque>
#include <vector>

namespace
{

// A public handler of a loaded library, found once when the list changes
// rather than by name on every call.
struct LibraryParameter
{
    TQHandlerParameterMode mode;
    // Resolved once; a type that does not resolve is resolved (and fails) at
    // each call instead.
    bool resolved;
    TQResolvedTypeInfo type;
};

struct LibraryHandler
{
    TQLoadedExtension *entry;
    TQScriptDefinition *definition;
    // Null when the module gives no handler type: the call fails.
    TQTypeInfoRef type;
    std::vector<LibraryParameter> parameters;
};

bool ConvertToResolvedType(TQExecContext &ctxt, const TQResolvedTypeInfo &target, TQValueRef &x_value,
                           bool &r_convertible);

// Handler name (caseless) to its record in s_handlers, as a foreign pointer.
TQArrayRef s_handler_map = nullptr;
std::deque<LibraryHandler> s_handlers;

// Puts a new reference into the slot, releasing the old one.
void Replace(TQValueRef &x_slot, TQValueRef value)
{
    TQValueRelease(x_slot);
    x_slot = value;
}

bool NamesToStrings(TQValueRef value, TQValueRef &r_value);

bool ArrayNamesToStrings(TQArrayRef array, TQValueRef &r_value)
{
    TQArrayRef t_copy = nullptr;
    uindex_t t_cursor = 0;
    TQNameRef t_key;
    TQValueRef t_element;
    while (TQArrayIterate(array, t_cursor, t_key, t_element))
    {
        TQValueRef t_converted = nullptr;
        if (!NamesToStrings(t_element, t_converted))
        {
            if (t_copy != nullptr)
                TQValueRelease(t_copy);
            return false;
        }
        if (t_converted != t_element && t_copy == nullptr && !TQArrayMutableCopy(array, t_copy))
        {
            TQValueRelease(t_converted);
            return false;
        }
        bool t_stored = t_copy == nullptr || TQArrayStoreValue(t_copy, true, t_key, t_converted);
        TQValueRelease(t_converted);
        if (!t_stored)
        {
            TQValueRelease(t_copy);
            return false;
        }
    }
    if (t_copy == nullptr)
    {
        r_value = TQValueRetain(array);
        return true;
    }
    TQArrayRef t_frozen = nullptr;
    if (!TQArrayCopyAndRelease(t_copy, t_frozen))
        return false;
    r_value = t_frozen;
    return true;
}

// A new reference: names become their strings, also inside arrays.
bool NamesToStrings(TQValueRef value, TQValueRef &r_value)
{
    switch (TQValueGetTypeCode(value))
    {
    case kTQValueTypeCodeName:
        r_value = TQValueRetain(TQNameGetString(static_cast<TQNameRef>(value)));
        return true;
    case kTQValueTypeCodeArray:
        return ArrayNamesToStrings(static_cast<TQArrayRef>(value), r_value);
    default:
        r_value = TQValueRetain(value);
        return true;
    }
}

// The value as text, as the String type takes it; a null result without a
// pending error is not convertible.
bool TextOf(TQExecContext &ctxt, TQValueRef value, TQStringRef &r_text)
{
    r_text = nullptr;
    switch (TQValueGetTypeCode(value))
    {
    case kTQValueTypeCodeString:
        r_text = TQValueRetain(static_cast<TQStringRef>(value));
        return true;
    case kTQValueTypeCodeName:
        r_text = TQValueRetain(TQNameGetString(static_cast<TQNameRef>(value)));
        return true;
    case kTQValueTypeCodeData:
        return TQStringDecode(static_cast<TQDataRef>(value), kTQStringEncodingNative, false, r_text);
    case kTQValueTypeCodeBoolean:
        r_text = TQValueRetain(TQSTR(value == kTQTrue ? "true" : "false"));
        return true;
    case kTQValueTypeCodeNumber:
    {
        TQNumberRef t_number = static_cast<TQNumberRef>(value);
        if (TQNumberIsInteger(t_number))
        {
            int32_t t_integer = TQNumberFetchAsInteger(t_number);
            if (!TQStringFormat(r_text, "%d", t_integer))
                return false;
            TQStringSetNumericValue(r_text, double(t_integer));
            return true;
        }
        return TQRealFormat(TQNumberFetchAsReal(t_number), ctxt.number_format, r_text);
    }
    case kTQValueTypeCodeNull:
    case kTQValueTypeCodeArray:
        r_text = TQValueRetain(kTQEmptyString);
        return true;
    default:
        return true;
    }
}

// The value as an array for the Array, List and record types: an array with
// its names made strings, or the empty array for a value with a text form.
// Null without a pending error: not convertible.
bool ArrayOf(TQExecContext &ctxt, TQValueRef value, TQArrayRef &r_array)
{
    r_array = nullptr;
    if (TQValueGetTypeCode(value) == kTQValueTypeCodeArray)
    {
        TQValueRef t_converted = nullptr;
        if (!ArrayNamesToStrings(static_cast<TQArrayRef>(value), t_converted))
            return false;
        r_array = static_cast<TQArrayRef>(t_converted);
        return true;
    }
    TQStringRef t_text = nullptr;
    if (!TextOf(ctxt, value, t_text))
        return false;
    if (t_text == nullptr)
        return true;
    TQValueRelease(t_text);
    r_array = TQValueRetain(kTQEmptyArray);
    return true;
}

bool ConvertText(TQExecContext &ctxt, TQValueRef &x_value, bool &r_convertible)
{
    TQStringRef t_text = nullptr;
    if (!TextOf(ctxt, x_value, t_text))
        return false;
    r_convertible = t_text != nullptr;
    if (t_text != nullptr)
        Replace(x_value, t_text);
    return true;
}

bool ConvertBoolean(TQExecContext &ctxt, bool optional, TQValueRef &x_value, bool &r_convertible)
{
    if (TQValueGetTypeCode(x_value) == kTQValueTypeCodeBoolean)
        return r_convertible = true;
    if (!ConvertText(ctxt, x_value, r_convertible) || !r_convertible)
        return !TQErrorIsPending();
    TQStringRef t_text = static_cast<TQStringRef>(x_value);
    if (optional && TQStringIsEmpty(t_text))
        Replace(x_value, TQValueRetain(kTQNull));
    else if (TQStringIsEqualToCString(t_text, "true", kTQStringCompareCaseless))
        Replace(x_value, TQValueRetain(kTQTrue));
    else if (TQStringIsEqualToCString(t_text, "false", kTQStringCompareCaseless))
        Replace(x_value, TQValueRetain(kTQFalse));
    else
        r_convertible = false;
    return true;
}

bool ConvertNumber(TQExecContext &ctxt, bool optional, TQValueRef &x_value, bool &r_convertible)
{
    if (TQValueGetTypeCode(x_value) == kTQValueTypeCodeNumber)
        return r_convertible = true;
    if (!ConvertText(ctxt, x_value, r_convertible) || !r_convertible)
        return !TQErrorIsPending();
    TQStringRef t_text = static_cast<TQStringRef>(x_value);
    if (optional && TQStringIsEmpty(t_text))
    {
        Replace(x_value, TQValueRetain(kTQNull));
        return true;
    }
    double t_real = 0;
    if (!TQTypeConvertStringToReal(t_text, t_real, ctxt.getConvertOctals()))
    {
        r_convertible = false;
        return !TQErrorIsPending();
    }
    TQNumberRef t_number = nullptr;
    if (!TQNumberCreateWithReal(t_real, t_number))
        return false;
    Replace(x_value, t_number);
    return true;
}

bool ConvertData(TQExecContext &ctxt, TQValueRef &x_value, bool &r_convertible)
{
    if (TQValueGetTypeCode(x_value) == kTQValueTypeCodeData)
        return r_convertible = true;
    if (!ConvertText(ctxt, x_value, r_convertible) || !r_convertible)
        return !TQErrorIsPending();
    TQDataRef t_data = nullptr;
    if (!TQDataConvertStringToData(static_cast<TQStringRef>(x_value), t_data))
        return false;
    Replace(x_value, t_data);
    return true;
}

bool ConvertArray(TQExecContext &ctxt, TQValueRef &x_value, bool &r_convertible)
{
    TQArrayRef t_array = nullptr;
    if (!ArrayOf(ctxt, x_value, t_array))
        return false;
    r_convertible = t_array != nullptr;
    if (t_array != nullptr)
        Replace(x_value, t_array);
    return true;
}

bool ConvertList(TQExecContext &ctxt, TQValueRef &x_value, bool &r_convertible)
{
    if (TQValueGetTypeCode(x_value) == kTQValueTypeCodeProperList)
        return r_convertible = true;
    if (!ConvertArray(ctxt, x_value, r_convertible) || !r_convertible)
        return !TQErrorIsPending();
    TQArrayRef t_array = static_cast<TQArrayRef>(x_value);
    if (TQArrayIsEmpty(t_array))
    {
        Replace(x_value, TQValueRetain(kTQEmptyProperList));
        return true;
    }
    // A count of elements under the keys 1 to the count is a sequence; the
    // conversion tells, so the keys are not read twice.
    TQProperListRef t_list = nullptr;
    if (!TQArrayConvertToProperList(t_array, t_list))
        return false;
    if (t_list == nullptr)
    {
        r_convertible = false;
        return true;
    }
    Replace(x_value, t_list);
    return true;
}

bool ConvertRecord(TQExecContext &ctxt, TQTypeInfoRef record_type, TQValueRef &x_value, bool &r_convertible)
{
    TQArrayRef t_array = nullptr;
    if (!ArrayOf(ctxt, x_value, t_array))
        return false;
    r_convertible = false;
    if (t_array == nullptr)
        return true;
    TQValueHolder<TQArrayObj> t_held;
    t_held.Set(t_array);
    uindex_t t_count = TQRecordTypeInfoGetFieldCount(record_type);
    if (TQArrayGetCount(t_array) != t_count)
        return true;
    TQRecordRef t_record = nullptr;
    if (!TQRecordCreateMutable(record_type, t_record))
        return false;
    TQValueHolder<TQRecordObj> t_made;
    t_made.Set(t_record);
    for (uindex_t i = 0; i < t_count; i++)
    {
        TQValueRef t_field = nullptr;
        if (!TQArrayFetchValue(t_array, false, TQRecordTypeInfoGetFieldName(record_type, i), t_field))
            return true;
        TQValueRef t_slot = TQValueRetain(t_field);
        bool t_field_convertible = false;
        bool t_ok = TQExtensionConvertToType(ctxt, TQRecordTypeInfoGetFieldType(record_type, i), t_slot,
                                             t_field_convertible);
        t_ok = t_ok && (!t_field_convertible ||
                        TQRecordStoreValue(t_record, TQRecordTypeInfoGetFieldName(record_type, i), t_slot));
        TQValueRelease(t_slot);
        if (!t_ok)
            return false;
        if (!t_field_convertible)
            return true;
    }
    TQRecordRef t_frozen = nullptr;
    if (!TQRecordCopyAndRelease(t_made.Get(), t_frozen))
    {
        t_made.Ref() = nullptr;
        return false;
    }
    t_made.Ref() = nullptr;
    Replace(x_value, t_frozen);
    r_convertible = true;
    return true;
}

bool ConvertForeign(TQExecContext &ctxt, const TQResolvedTypeInfo &target, TQValueRef &x_value, bool &r_convertible)
{
    TQTypeInfoRef t_value_type = TQValueGetTypeInfo(x_value);
    if (t_value_type == target.type || (target.named_type != nullptr && t_value_type == target.named_type))
        return r_convertible = true;
    const TQForeignTypeDescriptor *t_descriptor = TQForeignTypeInfoGetDescriptor(target.type);
    r_convertible = false;
    if (t_descriptor == nullptr || t_descriptor->bridge_type == nullptr || t_descriptor->bridge_type == kTQNullTypeInfo)
        return true;
    if (!TQExtensionConvertToType(ctxt, t_descriptor->bridge_type, x_value, r_convertible) || !r_convertible)
        return !TQErrorIsPending();
    TQForeignValueRef t_exported = nullptr;
    if (!TQForeignValueExport(target.named_type != nullptr ? target.named_type : target.type, x_value, t_exported))
    {
        if (!TQErrorIsPending())
            r_convertible = false;
        return !TQErrorIsPending();
    }
    Replace(x_value, t_exported);
    return true;
}

bool ThrowUnrepresentable()
{
    return TQErrorThrowGeneric(TQSTR("unrepresentable value"));
}

// The slot takes the array built in its place, frozen; a failed build is
// dropped and the slot keeps its value.
bool ReplaceWithFrozen(TQValueRef &x_value, TQArrayRef built, bool built_ok)
{
    if (!built_ok)
    {
        TQValueRelease(built);
        return false;
    }
    TQArrayRef t_frozen = nullptr;
    if (!TQArrayCopyAndRelease(built, t_frozen))
        return false;
    Replace(x_value, t_frozen);
    return true;
}

bool MakeArrayScriptValue(TQValueRef &x_value)
{
    TQArrayRef t_array = static_cast<TQArrayRef>(x_value);
    TQArrayRef t_copy = nullptr;
    uindex_t t_cursor = 0;
    TQNameRef t_key;
    TQValueRef t_element;
    bool t_ok = true;
    while (t_ok && TQArrayIterate(t_array, t_cursor, t_key, t_element))
    {
        TQValueRef t_slot = TQValueRetain(t_element);
        t_ok = TQExtensionMakeScriptValue(t_slot);
        if (t_ok && t_slot != t_element)
        {
            // Keys are kept exactly as they are.
            if (t_copy == nullptr)
                t_ok = TQArrayMutableCopy(t_array, t_copy);
            t_ok = t_ok && TQArrayStoreValue(t_copy, true, t_key, t_slot);
        }
        TQValueRelease(t_slot);
    }
    if (t_copy == nullptr)
        return t_ok;
    return ReplaceWithFrozen(x_value, t_copy, t_ok);
}

bool MakeListScriptValue(TQValueRef &x_value)
{
    TQProperListRef t_list = static_cast<TQProperListRef>(x_value);
    TQArrayRef t_array = nullptr;
    if (!TQArrayCreateMutable(t_array))
        return false;
    bool t_ok = true;
    uindex_t t_count = TQProperListGetLength(t_list);
    for (uindex_t i = 0; t_ok && i < t_count; i++)
    {
        TQValueRef t_slot = TQValueRetain(TQProperListFetchElementAtIndex(t_list, i));
        t_ok = TQExtensionMakeScriptValue(t_slot) && TQArrayStoreValueAtIndex(t_array, index_t(i + 1), t_slot);
        TQValueRelease(t_slot);
    }
    return ReplaceWithFrozen(x_value, t_array, t_ok);
}

bool MakeRecordScriptValue(TQValueRef &x_value)
{
    TQRecordRef t_record = static_cast<TQRecordRef>(x_value);
    TQArrayRef t_array = nullptr;
    if (!TQArrayCreateMutable(t_array))
        return false;
    bool t_ok = true;
    uindex_t t_cursor = 0;
    TQNameRef t_field;
    TQValueRef t_element;
    while (t_ok && TQRecordIterate(t_record, t_cursor, t_field, t_element))
    {
        TQValueRef t_slot = TQValueRetain(t_element);
        t_ok = TQExtensionMakeScriptValue(t_slot) && TQArrayStoreValue(t_array, false, t_field, t_slot);
        TQValueRelease(t_slot);
    }
    return ReplaceWithFrozen(x_value, t_array, t_ok);
}

bool MakeForeignScriptValue(TQValueRef &x_value)
{
    TQResolvedTypeInfo t_resolved;
    if (!TQTypeInfoResolve(TQValueGetTypeInfo(x_value), t_resolved))
        return false;
    const TQForeignTypeDescriptor *t_descriptor = TQForeignTypeInfoGetDescriptor(t_resolved.type);
    if (t_descriptor == nullptr || t_descriptor->bridge_type == nullptr ||
        t_descriptor->bridge_type == kTQNullTypeInfo || t_descriptor->import_value == nullptr)
        return ThrowUnrepresentable();
    TQValueRef t_imported = nullptr;
    if (!t_descriptor->import_value(t_descriptor, TQForeignValueGetContentsPtr(x_value), false, t_imported))
    {
        if (!TQErrorIsPending())
            ThrowUnrepresentable();
        return false;
    }
    Replace(x_value, t_imported);
    return TQExtensionMakeScriptValue(x_value);
}

// The library handler that answers each name; rebuilt when the list
// changed, newest entry first so that the last loaded wins.
bool RebuildHandlerMap()
{
    TQArrayRef t_map = nullptr;
    if (!TQArrayCreateMutable(t_map))
        return false;
    std::deque<LibraryHandler> t_handlers;
    bool t_ok = true;
    for (TQLoadedExtension *t_entry = TQExtensionListFirst(); t_ok && t_entry != nullptr; t_entry = t_entry->next)
    {
        if (t_entry->module == nullptr || !TQScriptIsModuleALibrary(t_entry->module))
            continue;
        TQProperListRef t_names = nullptr;
        if (!TQScriptListHandlerNamesOfModule(t_entry->module, t_names))
        {
            t_ok = false;
            break;
        }
        uindex_t t_count = TQProperListGetLength(t_names);
        for (uindex_t i = 0; t_ok && i < t_count; i++)
        {
            TQNameRef t_name = static_cast<TQNameRef>(TQProperListFetchElementAtIndex(t_names, i));
            TQValueRef t_existing = nullptr;
            if (TQArrayFetchValue(t_map, false, t_name, t_existing))
                continue;
            LibraryHandler t_handler = {t_entry, nullptr, nullptr, {}};
            t_handler.definition =
                TQScriptModuleLookupExport(t_entry->module, t_name, kTQScriptDefinitionKindHandler);
            if (!TQScriptQueryHandlerOfModule(t_entry->module, t_name, t_handler.type))
                t_handler.type = nullptr;
            uindex_t t_parameter_count =
                t_handler.type != nullptr ? TQHandlerTypeInfoGetParameterCount(t_handler.type) : 0;
            for (uindex_t p = 0; p < t_parameter_count; p++)
            {
                LibraryParameter t_parameter = {TQHandlerTypeInfoGetParameterMode(t_handler.type, p), false, {}};
                t_parameter.resolved =
                    TQTypeInfoResolve(TQHandlerTypeInfoGetParameterType(t_handler.type, p), t_parameter.type);
                if (!t_parameter.resolved)
                {
                    TQErrorRef t_error = nullptr;
                    if (TQErrorCatch(t_error))
                        TQValueRelease(t_error);
                }
                t_handler.parameters.push_back(t_parameter);
            }
            t_handlers.push_back(std::move(t_handler));
            LibraryHandler *t_record = &t_handlers.back();
            TQForeignValueRef t_pointer = nullptr;
            t_ok = TQForeignValueCreate(kTQPointerTypeInfo, &t_record, t_pointer) &&
                   TQArrayStoreValue(t_map, false, t_name, t_pointer);
            if (t_pointer != nullptr)
                TQValueRelease(t_pointer);
        }
        TQValueRelease(t_names);
    }
    if (!t_ok)
    {
        TQValueRelease(t_map);
        return false;
    }
    if (s_handler_map != nullptr)
        TQValueRelease(s_handler_map);
    s_handler_map = t_map;
    s_handlers.swap(t_handlers);
    TQExtensionListClearChanged();
    return true;
}

const LibraryHandler *FindLibraryHandler(TQNameRef name)
{
    TQValueRef t_pointer = nullptr;
    if (s_handler_map == nullptr || !TQArrayFetchValue(s_handler_map, false, name, t_pointer))
        return nullptr;
    return *static_cast<LibraryHandler **>(TQForeignValueGetContentsPtr(t_pointer));
}

// The handler's arguments, one slot per parameter, released in every case;
// the usual few need no allocation.
struct Arguments
{
    TQValueRef few[4] = {};
    std::vector<TQValueRef> many;
    TQValueRef *slots = few;
    uindex_t count = 0;

    Arguments() = default;
    Arguments(const Arguments &) = delete;
    Arguments &operator=(const Arguments &) = delete;
    ~Arguments()
    {
        for (uindex_t i = 0; i < count; i++)
            if (slots[i] != nullptr)
                TQValueRelease(slots[i]);
    }
    void Prepare(uindex_t slot_count)
    {
        if (slot_count > sizeof(few) / sizeof(few[0]))
        {
            many.assign(slot_count, nullptr);
            slots = many.data();
        }
        count = slot_count;
    }
};

// Step 4 of the call: the script's parameters converted in order; false with
// the error recorded.
bool BindArguments(TQExecContext &ctxt, const LibraryHandler &handler, TQParameter *first, Arguments &x_arguments)
{
    uindex_t t_count = uindex_t(handler.parameters.size());
    x_arguments.Prepare(t_count);
    TQParameter *t_parameter = first;
    for (uindex_t i = 0; i < t_count; i++, t_parameter = t_parameter->next)
    {
        if (t_parameter == nullptr)
        {
            ctxt.throwError(kTQExecErrorLibraryHandlerTooFewParameters);
            return false;
        }
        const LibraryParameter &t_formal = handler.parameters[i];
        if (t_formal.mode == kTQHandlerParameterModeOut)
            continue;
        TQValueRef &t_slot = x_arguments.slots[i];
        if (!TQParameterCopyValue(*t_parameter, ctxt, t_slot))
        {
            ctxt.throwError(kTQExecErrorLibraryHandlerBadArgument);
            return false;
        }
        bool t_convertible = false;
        bool t_converted =
            t_formal.resolved
                ? ConvertToResolvedType(ctxt, t_formal.type, t_slot, t_convertible)
                : TQExtensionConvertToType(ctxt, TQHandlerTypeInfoGetParameterType(handler.type, i), t_slot,
                                           t_convertible);
        if (!t_converted)
        {
            ctxt.throwError(kTQExecErrorLibraryHandlerBadArgument);
            return false;
        }
        if (!t_convertible)
        {
            TQErrorThrowGeneric(TQSTR("cannot convert value"));
            ctxt.throwError(kTQExecErrorLibraryHandlerBadArgument);
            return false;
        }
    }
    if (t_parameter != nullptr)
    {
        ctxt.throwError(kTQExecErrorLibraryHandlerTooManyParameters);
        return false;
    }
    return true;
}

// Step 6: out and inout values go back into the script's variables.
bool DeliverOutValues(TQExecContext &ctxt, const LibraryHandler &handler, TQParameter *first,
                      Arguments &x_arguments)
{
    TQParameter *t_parameter = first;
    for (uindex_t i = 0; i < x_arguments.count; i++, t_parameter = t_parameter->next)
    {
        if (handler.parameters[i].mode == kTQHandlerParameterModeIn)
            continue;
        TQValueRef &t_slot = x_arguments.slots[i];
        if (t_slot == nullptr)
            t_slot = TQValueRetain(kTQNull);
        TQContainer *t_container = t_parameter->getContainer();
        if (t_container == nullptr)
        {
            // Kept as the parameter's evaluated value, where no script sees it.
            t_parameter->setValue(t_slot);
            continue;
        }
        if (!TQExtensionMakeScriptValue(t_slot) || !t_container->set(ctxt, t_slot, 0))
            return false;
    }
    return true;
}

uint32_t CallLibraryHandler(TQExecContext &ctxt, TQNameRef name, TQParameter *first)
{
    if (TQExtensionListChanged() && !RebuildHandlerMap())
        return TQExtensionCatchErrorIntoContext(ctxt);
    const LibraryHandler *t_handler = FindLibraryHandler(name);
    if (t_handler == nullptr)
        return kTQExecStatusNotHandled;
    Arguments t_arguments;
    TQValueRef t_result = nullptr;
    bool t_ok = t_handler->type != nullptr && t_handler->definition != nullptr &&
                BindArguments(ctxt, *t_handler, first, t_arguments) &&
                TQScriptCallHandlerDefinitionOfInstance(t_handler->entry->instance, t_handler->definition,
                                                        t_arguments.slots, t_arguments.count, t_result) &&
                DeliverOutValues(ctxt, *t_handler, first, t_arguments);
    if (t_ok && t_result == nullptr)
        t_result = TQValueRetain(kTQNull);
    t_ok = t_ok && TQExtensionMakeScriptValue(t_result);
    if (t_ok && TQresult != nullptr)
        t_ok = TQresult->setValue(t_result);
    if (t_result != nullptr)
        TQValueRelease(t_result);
    if (t_ok)
        return kTQExecStatusNormal;
    if (ctxt.status == kTQExecStatusError || ctxt.status == kTQExecStatusNotHandled ||
        ctxt.status == kTQExecStatusHandlerNotFound)
    {
        TQErrorRef t_error;
        if (TQErrorCatch(t_error))
            TQValueRelease(t_error);
        return kTQExecStatusError;
    }
    return TQExtensionCatchErrorIntoContext(ctxt);
}

bool ConvertToResolvedType(TQExecContext &ctxt, const TQResolvedTypeInfo &target, TQValueRef &x_value,
                           bool &r_convertible)
{
    r_convertible = false;
    switch (TQTypeInfoGetKind(target.type))
    {
    case kTQTypeInfoKindAny:
    {
        TQValueRef t_converted = nullptr;
        if (!NamesToStrings(x_value, t_converted))
            return false;
        Replace(x_value, t_converted);
        r_convertible = true;
        return true;
    }
    case kTQValueTypeCodeBoolean:
        return ConvertBoolean(ctxt, target.is_optional, x_value, r_convertible);
    case kTQValueTypeCodeNumber:
        return ConvertNumber(ctxt, target.is_optional, x_value, r_convertible);
    case kTQValueTypeCodeString:
        return ConvertText(ctxt, x_value, r_convertible);
    case kTQValueTypeCodeData:
        return ConvertData(ctxt, x_value, r_convertible);
    case kTQValueTypeCodeArray:
        return ConvertArray(ctxt, x_value, r_convertible);
    case kTQValueTypeCodeProperList:
        return ConvertList(ctxt, x_value, r_convertible);
    case kTQTypeInfoKindRecord:
    {
        TQTypeInfoRef t_value_type = TQValueGetTypeInfo(x_value);
        if (TQValueGetTypeCode(x_value) == kTQValueTypeCodeRecord &&
            (t_value_type == target.type || t_value_type == target.named_type))
            return r_convertible = true;
        return ConvertRecord(ctxt, target.named_type != nullptr ? target.named_type : target.type, x_value,
                             r_convertible);
    }
    case kTQTypeInfoKindForeign:
        return ConvertForeign(ctxt, target, x_value, r_convertible);
    default:
        return true;
    }
}

}  // namespace

bool TQExtensionConvertToType(TQExecContext &ctxt, TQTypeInfoRef type, TQValueRef &x_value, bool &r_convertible)
{
    r_convertible = false;
    TQResolvedTypeInfo t_target;
    if (!TQTypeInfoResolve(type, t_target))
        return false;
    return ConvertToResolvedType(ctxt, t_target, x_value, r_convertible);
}

bool TQExtensionConvertToTypeOrThrow(TQExecContext &ctxt, TQTypeInfoRef type, TQValueRef &x_value)
{
    bool t_convertible = false;
    if (!TQExtensionConvertToType(ctxt, type, x_value, t_convertible))
        return false;
    return t_convertible || TQErrorThrowGeneric(TQSTR("cannot convert value"));
}

bool TQExtensionMakeScriptValue(TQValueRef &x_value)
{
    switch (TQValueGetTypeCode(x_value))
    {
    case kTQValueTypeCodeNull:
    case kTQValueTypeCodeBoolean:
    case kTQValueTypeCodeNumber:
    case kTQValueTypeCodeName:
    case kTQValueTypeCodeString:
    case kTQValueTypeCodeData:
        return true;
    case kTQValueTypeCodeArray:
        return MakeArrayScriptValue(x_value);
    case kTQValueTypeCodeProperList:
        return MakeListScriptValue(x_value);
    case kTQValueTypeCodeRecord:
        return MakeRecordScriptValue(x_value);
    case kTQValueTypeCodeForeignValue:
        return MakeForeignScriptValue(x_value);
    default:
        return ThrowUnrepresentable();
    }
}

uint32_t TQExtensionCallLibraryHandler(TQNameRef name, TQParameter *first)
{
    if (TQCurrentContext != nullptr)
        return CallLibraryHandler(*TQCurrentContext, name, first);
    TQExecContext t_context;
    return CallLibraryHandler(t_context, name, first);
}

uint32_t TQExtensionCatchErrorIntoContext(TQExecContext &ctxt)
{
    TQErrorRef t_error = nullptr;
    if (!TQErrorCatch(t_error))
    {
        ctxt.status = kTQExecStatusError;
        return kTQExecStatusError;
    }
    ctxt.throwError(kTQExecErrorExtensionErrorDomain, TQNameGetString(TQErrorGetDomain(t_error)));
    ctxt.throwError(kTQExecErrorExtensionErrorMessage, TQErrorGetMessage(t_error));
    uindex_t t_depth = TQErrorGetDepth(t_error);
    for (uindex_t i = 0; i < t_depth; i++)
    {
        ctxt.throwError(kTQExecErrorExtensionErrorTarget, TQErrorGetTargetAtLevel(t_error, i));
        ctxt.throwErrorWithNumber(kTQExecErrorExtensionErrorRow, uint32_t(TQErrorGetRowAtLevel(t_error, i)));
        ctxt.throwErrorWithNumber(kTQExecErrorExtensionErrorColumn, uint32_t(TQErrorGetColumnAtLevel(t_error, i)));
    }
    TQValueRelease(t_error);
    ctxt.status = kTQExecStatusError;
    return kTQExecStatusError;
}

void TQExtensionBridgeFinalize()
{
    if (s_handler_map != nullptr)
        TQValueRelease(s_handler_map);
    s_handler_map = nullptr;
    s_handlers.clear();
}
