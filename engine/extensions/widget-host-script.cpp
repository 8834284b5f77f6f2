// What crosses between scripts and a widget's module instance: the module's
// properties and keyed element handlers read and set from scripts, states
// exported and imported as script values, and handler failures reported as
// execution errors of the widget object.
#include "engine/extensions/widget-host-script.h"

#include "engine/extensions/value-bridge.h"
#include "engine/objects/widget/widget.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/exec-value.h"
#include "foundation/error.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "foundation/typeinfo.h"
#include "script-vm/script-vm.h"

namespace
{

// Null when no tree operations are installed or the widget has no root. A result that is not null
// therefore proves both, and GetProperty and SetProperty rely on that when they later use the
// operations and the root without checking again.
TQScriptInstanceRef InstanceOf(TQWidget *widget)
{
    const TQWidgetTreeOperations *t_tree = TQWidgetGetTreeOperations();
    if (t_tree == nullptr || widget->getWidgetRoot() == nullptr)
        return nullptr;
    return t_tree->get_instance(widget->getWidgetRoot());
}

// "GetHiliteOfElement" for the property "hilite".
bool ElementHandlerName(bool getter, TQNameRef property, TQNameRef &r_name)
{
    // The formatted text is used up by TQNameCreateAndRelease; the name in r_name belongs to the
    // caller, who releases it on every path.
    TQStringRef t_text = nullptr;
    if (!TQStringFormat(t_text, "%s%@Of%@", getter ? "Get" : "Set", TQNameGetString(property), TQSTR("Element")))
        return false;
    return TQNameCreateAndRelease(t_text, r_name);
}

// The nth parameter's type of a handler type; null when there is none.
TQTypeInfoRef ParameterType(TQTypeInfoRef handler, uindex_t index, uindex_t expected_count)
{
    // A type that is not a handler, or one with a different number of parameters, gives null just
    // as a missing one does. The index must be below expected_count, since only the count is
    // checked.
    TQResolvedTypeInfo t_resolved;
    if (!TQTypeInfoResolve(handler, t_resolved) || !TQTypeInfoIsHandler(t_resolved.type))
        return nullptr;
    if (TQHandlerTypeInfoGetParameterCount(t_resolved.type) != expected_count)
        return nullptr;
    return TQHandlerTypeInfoGetParameterType(t_resolved.type, index);
}

// The execution error a failed conversion into the type adds after the
// extension error itself.
uint16_t ConversionErrorCode(TQTypeInfoRef type)
{
    // The type is resolved first and the result compared by identity. 0 means no second error is
    // added, which is the answer for types outside this list and for a null or unresolvable one.
    TQResolvedTypeInfo t_resolved;
    if (type == nullptr || !TQTypeInfoResolve(type, t_resolved))
        return 0;
    TQTypeInfoRef t_type = t_resolved.type;
    if (t_type == kTQBooleanTypeInfo)
        return 452;
    if (t_type == kTQNumberTypeInfo)
        return 453;
    if (t_type == kTQStringTypeInfo || t_type == kTQNameTypeInfo)
        return 849;
    if (t_type == kTQArrayTypeInfo || t_type == kTQProperListTypeInfo)
        return 857;
    if (t_type == kTQDataTypeInfo)
        return 910;
    return 0;
}

// Moves the pending extension error into the context and marks it failed. It always gives false,
// so callers can return it directly or write "t_ok || FailWithPendingError(ctxt)", where it runs
// only on failure.
bool FailWithPendingError(TQExecContext &ctxt)
{
    (void)TQExtensionCatchErrorIntoContext(ctxt);
    ctxt.status = kTQExecStatusError;
    return false;
}

// Turns a script value into one of the given type; a null type means no conversion. On success the
// caller owns r_value; on failure r_value is left untouched.
bool ConvertIn(TQExecContext &ctxt, TQTypeInfoRef type, TQExecValue &x_value, TQValueRef &r_value)
{
    TQValueRef t_value = nullptr;
    if (!TQExecValueMakeValue(x_value.type, x_value.payload, t_value))
        return FailWithPendingError(ctxt);
    // The script value is used up from here on, even when the conversion below fails, so the
    // caller cannot try it again.
    TQExecValueFree(x_value);
    if (type != nullptr && !TQExtensionConvertToTypeOrThrow(ctxt, type, t_value))
    {
        TQValueRelease(t_value);
        (void)FailWithPendingError(ctxt);
        // The extension error is caught into the context first, so that this more general error
        // follows it. For a number parameter given text that is no number, the extension's error
        // comes first and then 453.
        uint16_t t_code = ConversionErrorCode(type);
        if (t_code != 0)
            ctxt.throwError(t_code);
        return false;
    }
    r_value = t_value;
    return true;
}

// Takes over the caller's reference to value: it ends up in r_value or is released on failure. A
// null pointer, as from a handler without a result, is delivered as the null value, retained so
// that both cases are owned alike.
bool DeliverOut(TQExecContext &ctxt, TQValueRef value, TQExecValue &r_value)
{
    TQValueRef t_value = value != nullptr ? value : TQValueRetain(kTQNull);
    if (!TQExtensionMakeScriptValue(t_value))
    {
        TQValueRelease(t_value);
        return FailWithPendingError(ctxt);
    }
    TQExecValueSetValueRef(r_value, t_value);
    return true;
}

// There are three outcomes: true with r_found false when the module does not offer the property,
// true with r_found true and a value, and false with the error in the context. Without an index
// the module's property is read; with one, a getter handler is called with the index as its
// argument.
bool GetProperty(TQExecContext &ctxt, TQWidget *widget, TQNameRef name, TQNameRef index, bool &r_found,
                 TQExecValue &r_value)
{
    r_found = false;
    TQScriptInstanceRef t_instance = InstanceOf(widget);
    if (t_instance == nullptr)
        return true;
    TQScriptModuleRef t_module = TQScriptGetModuleOfInstance(t_instance);
    if (index == nullptr)
    {
        // A property that can only be set has no getter type and counts as not found, rather than
        // as an error.
        TQTypeInfoRef t_getter = nullptr, t_setter = nullptr;
        if (!TQScriptQueryPropertyOfModule(t_module, name, t_getter, t_setter) || t_getter == nullptr)
            return true;
        r_found = true;
        TQValueRef t_value = nullptr;
        if (!TQScriptGetPropertyOfInstance(t_instance, name, t_value))
            return FailWithPendingError(ctxt);
        return DeliverOut(ctxt, t_value, r_value);
    }
    TQNameRef t_handler = nullptr;
    if (!ElementHandlerName(true, name, t_handler))
        return FailWithPendingError(ctxt);
    TQTypeInfoRef t_type = nullptr;
    // The handler must take exactly one parameter, the index. One of the same name with another
    // count is treated as absent.
    bool t_exists = TQScriptQueryHandlerOfModule(t_module, t_handler, t_type) && ParameterType(t_type, 0, 1) != nullptr;
    if (!t_exists)
    {
        TQValueRelease(t_handler);
        return true;
    }
    r_found = true;
    // Borrowed from the index name and so not released, unlike t_handler, which is released
    // straight after the call to cover success and failure alike.
    TQValueRef t_key = TQNameGetString(index);
    TQValueRef t_result = nullptr;
    bool t_ok = TQWidgetGetTreeOperations()->call_blocked(widget->getWidgetRoot(), t_handler, &t_key, 1, &t_result);
    TQValueRelease(t_handler);
    if (!t_ok)
        return FailWithPendingError(ctxt);
    return DeliverOut(ctxt, t_result, r_value);
}

// Reports through r_found and the return value as GetProperty does. While r_found stays false
// x_value has not been touched; once it is true, the value may have been used up.
bool SetProperty(TQExecContext &ctxt, TQWidget *widget, TQNameRef name, TQNameRef index, bool &r_found,
                 TQExecValue &x_value)
{
    r_found = false;
    TQScriptInstanceRef t_instance = InstanceOf(widget);
    if (t_instance == nullptr)
        return true;
    TQScriptModuleRef t_module = TQScriptGetModuleOfInstance(t_instance);
    if (index == nullptr)
    {
        TQTypeInfoRef t_getter = nullptr, t_setter = nullptr;
        if (!TQScriptQueryPropertyOfModule(t_module, name, t_getter, t_setter) || t_setter == nullptr)
            return true;
        // Set before the conversion, so that a value of the wrong type is reported as an error of
        // this property and not as a missing property.
        r_found = true;
        TQValueRef t_value = nullptr;
        if (!ConvertIn(ctxt, t_setter, x_value, t_value))
            return false;
        bool t_ok = TQScriptSetPropertyOfInstance(t_instance, name, t_value);
        TQValueRelease(t_value);
        return t_ok || FailWithPendingError(ctxt);
    }
    TQNameRef t_handler = nullptr;
    if (!ElementHandlerName(false, name, t_handler))
        return FailWithPendingError(ctxt);
    TQTypeInfoRef t_type = nullptr;
    // The setter takes the index and then the value, so exactly two parameters are required, and
    // the type of the second, at position 1, is what the script value is converted to.
    TQTypeInfoRef t_value_type = TQScriptQueryHandlerOfModule(t_module, t_handler, t_type)
                                     ? ParameterType(t_type, 1, 2)
                                     : nullptr;
    if (t_value_type == nullptr)
    {
        TQValueRelease(t_handler);
        return true;
    }
    r_found = true;
    // Only the second slot is owned: ConvertIn fills it and it is released after the call. The
    // first is borrowed from the index name.
    TQValueRef t_arguments[2] = {TQNameGetString(index), nullptr};
    if (!ConvertIn(ctxt, t_value_type, x_value, t_arguments[1]))
    {
        TQValueRelease(t_handler);
        return false;
    }
    bool t_ok = TQWidgetGetTreeOperations()->call_blocked(widget->getWidgetRoot(), t_handler, t_arguments, 2, nullptr);
    TQValueRelease(t_arguments[1]);
    TQValueRelease(t_handler);
    return t_ok || FailWithPendingError(ctxt);
}

bool ToScript(TQExecContext &ctxt, TQValueRef value, TQValueRef &r_script_value)
{
    // The conversion may replace the value it is given, so it works on a reference of its own and
    // the caller's stays as it was.
    TQValueRef t_value = TQValueRetain(value);
    if (!TQExtensionMakeScriptValue(t_value))
    {
        TQValueRelease(t_value);
        return FailWithPendingError(ctxt);
    }
    r_script_value = t_value;
    return true;
}

bool FromScript(TQExecContext &ctxt, TQValueRef script_value, TQValueRef &r_value)
{
    (void)ctxt;
    // Script arrays, strings, numbers and booleans are values extension code
    // reads as they are.
    r_value = TQValueRetain(script_value);
    return true;
}

void ReportError(TQObject *object)
{
    // Without a pending error nothing is reported, and the last error object stays in place.
    if (!TQErrorIsPending())
        return;
    TQExecContext t_ctxt;
    t_ctxt.object = object->getHandle();
    (void)TQExtensionCatchErrorIntoContext(t_ctxt);
    // The global holds a reference of its own to the object's handle, so the previous one is
    // released before it is replaced. It is set before the report, and is null for an object
    // without a handle.
    if (TQErrorObject != nullptr)
        TQErrorObject->release();
    TQErrorObject = object->getHandle() != nullptr ? object->getHandle()->retain() : nullptr;
    object->reportExecutionError();
}

// Filled by position: the order must match the fields of TQWidgetScriptOperations. The table is
// static, so the pointer handed out below stays valid until it is withdrawn.
const TQWidgetScriptOperations kScriptOperations = {GetProperty, SetProperty, ToScript, FromScript, ReportError};

}  // namespace

void TQWidgetHostScriptInitialize()
{
    TQWidgetSetScriptOperations(&kScriptOperations);
}

void TQWidgetHostScriptFinalize()
{
    TQWidgetSetScriptOperations(nullptr);
}
