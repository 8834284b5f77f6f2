// The run-time error types of the virtual machine.

#include "script-vm/script-vm.h"

#include "foundation/error.h"
#include "foundation/name.h"

// Keeps the machine's run-time error types in global slots that start out null and are filled from
// one table. Each table entry pairs the address of a slot with the name and message of its type.
// TQScriptCreateErrorTypes walks the table to fill the slots and TQScriptReleaseErrorTypes walks
// the same table to empty them. Code that throws one of these errors needs the creation to have
// succeeded first, as a slot is null before that and again after the release.
TQTypeInfoRef kTQScriptVariableUsedBeforeAssignedErrorTypeInfo = nullptr;
TQTypeInfoRef kTQScriptReturnValueTypeErrorTypeInfo = nullptr;
TQTypeInfoRef kTQScriptVariableValueTypeErrorTypeInfo = nullptr;
TQTypeInfoRef kTQScriptArgumentValueTypeErrorTypeInfo = nullptr;
TQTypeInfoRef kTQScriptNotABooleanValueErrorTypeInfo = nullptr;
TQTypeInfoRef kTQScriptNotAStringValueErrorTypeInfo = nullptr;
TQTypeInfoRef kTQScriptWrongNumberOfArgumentsErrorTypeInfo = nullptr;
TQTypeInfoRef kTQScriptForeignHandlerBindingErrorTypeInfo = nullptr;
TQTypeInfoRef kTQScriptPolymorphicHandlerBindingErrorTypeInfo = nullptr;
TQTypeInfoRef kTQScriptNoMatchingHandlerErrorTypeInfo = nullptr;
TQTypeInfoRef kTQScriptCannotSetReadOnlyPropertyErrorTypeInfo = nullptr;
TQTypeInfoRef kTQScriptPropertyUsedBeforeAssignedErrorTypeInfo = nullptr;
TQTypeInfoRef kTQScriptPropertyValueTypeErrorTypeInfo = nullptr;
TQTypeInfoRef kTQScriptNotAHandlerValueErrorTypeInfo = nullptr;
TQTypeInfoRef kTQScriptHandlerNotFoundErrorTypeInfo = nullptr;
TQTypeInfoRef kTQScriptPropertyNotFoundErrorTypeInfo = nullptr;

namespace
{

struct ErrorType
{
    // Points at the global itself, not at its value, so the constant table can be used to write
    // the slot.
    TQTypeInfoRef *slot;
    const char *name;
    // The %{...} markers are part of the stored text; nothing here fills them in.
    const char *message;
};

// In their order of creation.
const ErrorType kErrorTypes[] = {
    {&kTQScriptVariableUsedBeforeAssignedErrorTypeInfo, "kestrix.lang.VariableUsedBeforeAssignedError",
     "Variables must be assigned before being used - variable %{variable} in %{module}.%{handler}"},
    {&kTQScriptReturnValueTypeErrorTypeInfo, "kestrix.lang.ReturnValueTypeError",
     "Value is not of correct type for return - expected type %{type} when returning from %{module}.%{handler}"},
    {&kTQScriptVariableValueTypeErrorTypeInfo, "kestrix.lang.VariableValueTypeError",
     "Value is not of correct type for assignment to variable - expected type %{type} for assigning to variable "
     "%{variable} in %{module}.%{handler}"},
    {&kTQScriptArgumentValueTypeErrorTypeInfo, "kestrix.lang.ArgumentValueTypeError",
     "Value is not of correct type for passing as argument - expected type %{type} for passing to parameter "
     "%{parameter} of %{module}.%{handler}"},
    {&kTQScriptNotABooleanValueErrorTypeInfo, "kestrix.lang.NotABooleanValueError", "Value is not a boolean"},
    {&kTQScriptNotAStringValueErrorTypeInfo, "kestrix.lang.NotAStringValueError", "Value is not a string"},
    {&kTQScriptWrongNumberOfArgumentsErrorTypeInfo, "kestrix.lang.WrongNumberOfArgumentsError",
     "Wrong number of arguments passed to handler %{module}.%{handler}"},
    {&kTQScriptForeignHandlerBindingErrorTypeInfo, "kestrix.lang.ForeignHandlerBindingError",
     "Unable to bind foreign handler %{module}.%{handler}"},
    {&kTQScriptPolymorphicHandlerBindingErrorTypeInfo, "kestrix.lang.PolymorphicHandlerBindingError",
     "Unable to bind appropriate handler"},
    {&kTQScriptNoMatchingHandlerErrorTypeInfo, "kestrix.lang.NoMatchingHandlerError",
     "No matching handler for arguments with types (%{types}) - possible handlers (%{handlers})"},
    {&kTQScriptCannotSetReadOnlyPropertyErrorTypeInfo, "kestrix.lang.CannotSetReadOnlyPropertyError",
     "Cannot set read-only property %{module}.%{property}"},
    {&kTQScriptPropertyUsedBeforeAssignedErrorTypeInfo, "kestrix.lang.PropertyUsedBeforeAssignedError",
     "Properties must be set before begin used - property %{module}.%{property}"},
    {&kTQScriptPropertyValueTypeErrorTypeInfo, "kestrix.lang.PropertyValueTypeError",
     "Value is not of correct type for setting property - expected type %{type} for setting property "
     "%{module}.%{property}"},
    {&kTQScriptNotAHandlerValueErrorTypeInfo, "kestrix.lang.NotAHandlerValueError", "Value is not a handler"},
    {&kTQScriptHandlerNotFoundErrorTypeInfo, "kestrix.lang.HandlerNotFoundError",
     "No handler %{handler} in module %{module}"},
    {&kTQScriptPropertyNotFoundErrorTypeInfo, "kestrix.lang.PropertyNotFoundError",
     "No property %{property} in module %{module}"},
};

}  // namespace

// Stops at the first type that can't be created and leaves the earlier ones in their slots, so
// after a failure they still need TQScriptReleaseErrorTypes or another attempt.
bool TQScriptCreateErrorTypes()
{
    for (const ErrorType &t_type : kErrorTypes)
    {
        // A filled slot is kept, so a second call neither leaks nor replaces a type. If the fourth
        // creation failed, the next call skips three entries and goes on with the fourth.
        if (*t_type.slot != nullptr)
            continue;
        // The slot is passed as the result, so no separate step stores the new type. All of them
        // share the domain "runtime".
        if (!TQNamedErrorTypeInfoCreate(TQNAME(t_type.name), TQNAME("runtime"), TQSTR(t_type.message), *t_type.slot))
            return false;
    }
    return true;
}

// Drops the reference each slot holds; type infos copied out of the globals without a retain must
// not be used after this.
void TQScriptReleaseErrorTypes()
{
    for (const ErrorType &t_type : kErrorTypes)
    {
        // Clearing the slot afterwards matters as much as the release: creation skips slots that
        // are not null and would otherwise keep a dead pointer.
        TQValueRelease(*t_type.slot);
        *t_type.slot = nullptr;
    }
}
