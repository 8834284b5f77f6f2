// Natives of "com.kestrix.java": Java strings, byte arrays and objects over the
// foundation's Java bridge. The converting natives start the bridge first and
// report a failed conversion with their own error type.

#include "script-vm/natives.h"

#include "foundation/java.h"
#include "foundation/name.h"

namespace
{

// Converts between script values and Java strings, byte arrays and objects, with an error type for
// each kind of failure. TQJavaModuleInitialize must fill the error slots before a native throws
// from them, and TQJavaModuleFinalize empties them again. A converting native starts Java, checks
// that an incoming value is a Java object, then calls the bridge; if the check or the call fails,
// it throws its own error. Wrapping and unwrapping a pointer do not start Java.
TQTypeInfoRef s_convert_from_string_error = nullptr;
TQTypeInfoRef s_convert_to_string_error = nullptr;
TQTypeInfoRef s_convert_from_data_error = nullptr;
TQTypeInfoRef s_convert_to_data_error = nullptr;
TQTypeInfoRef s_fetch_class_name_error = nullptr;
TQTypeInfoRef s_create_object_error = nullptr;

struct ErrorRow
{
    const char *name;
    const char *message;
    // Points at the static variable that receives the type info, so that one loop can fill the
    // slots and another release them.
    TQTypeInfoRef *slot;
};

const ErrorRow kErrorRows[] = {
    {"com.kestrix.java.ConvertFromStringError", "Could not convert String to Java string",
     &s_convert_from_string_error},
    {"com.kestrix.java.ConvertToStringError", "Could not convert Java string to String", &s_convert_to_string_error},
    {"com.kestrix.java.ConvertFromDataError", "Could not convert Data to Java byte array",
     &s_convert_from_data_error},
    {"com.kestrix.java.ConvertToDataError", "Could not convert Java byte array to Data", &s_convert_to_data_error},
    {"com.kestrix.java.FetchJavaClassNameError", "Could not get Java object class name", &s_fetch_class_name_error},
    {"com.kestrix.java.CreateJObjectError", "Could not create JObject from Pointer", &s_create_object_error},
};

bool Started()
{
    if (TQJavaVMInitialize())
        return true;
    // Whatever error the failed start left is dropped, so the script sees this one message.
    TQErrorReset();
    return TQNativeThrow("could not initialize java");
}

// The bridge's own reason, if any, gives way to the native's error.
void ThrowOwn(TQTypeInfoRef type)
{
    TQErrorReset();
    TQErrorRef t_error = nullptr;
    if (TQErrorCreate(type, nullptr, t_error))
        TQErrorThrow(t_error);
    TQValueRelease(t_error);
}

// Holds a Java object only when the value is one.
bool IsJavaObject(TQValueRef value)
{
    // Without the Java object type info no value can count as a Java object, so its absence is
    // tested before the conformance check uses it.
    return value != nullptr && TQJavaGetObjectTypeInfo() != nullptr &&
           TQTypeInfoConforms(TQValueGetTypeInfo(value), TQJavaGetObjectTypeInfo());
}

}  // namespace

bool TQJavaModuleInitialize()
{
    for (const ErrorRow &t_row : kErrorRows)
        if (!TQNamedErrorTypeInfoCreate(TQNAME(t_row.name), TQNAME("java"), TQSTR(t_row.message), *t_row.slot))
        {
            // Undoes the rows already made. Slots not reached yet are still null when they go to
            // the release.
            TQJavaModuleFinalize();
            return false;
        }
    if (!TQJavaCreateJavaObjectTypeInfo())
    {
        TQJavaModuleFinalize();
        return false;
    }
    return true;
}

// Each slot is set to null after its release, so a second call does not release the same type info
// twice.
void TQJavaModuleFinalize()
{
    for (const ErrorRow &t_row : kErrorRows)
    {
        TQValueRelease(*t_row.slot);
        *t_row.slot = nullptr;
    }
}

TQTypeInfoRef TQJavaObjectTypeInfo()
{
    return TQJavaGetObjectTypeInfo();
}

void TQJavaStringFromJString(TQValueRef p_string, TQStringRef *r_string)
{
    // The type test comes first, so the bridge is never handed a null or a value that is not a
    // Java object. Both count as a failed conversion.
    if (Started() && !(IsJavaObject(p_string) && TQJavaConvertJStringToStringRef(p_string, *r_string)))
        ThrowOwn(s_convert_to_string_error);
}

void TQJavaStringToJString(TQStringRef p_string, TQValueRef *r_string)
{
    if (Started() && !TQJavaConvertStringRefToJString(p_string, *r_string))
        ThrowOwn(s_convert_from_string_error);
}

void TQJavaDataFromJByteArray(TQValueRef p_byte_array, TQDataRef *r_data)
{
    if (Started() && !(IsJavaObject(p_byte_array) && TQJavaConvertJByteArrayToDataRef(p_byte_array, *r_data)))
        ThrowOwn(s_convert_to_data_error);
}

void TQJavaDataToJByteArray(TQDataRef p_data, TQValueRef *r_byte_array)
{
    if (Started() && !TQJavaConvertDataRefToJByteArray(p_data, *r_byte_array))
        ThrowOwn(s_convert_from_data_error);
}

void TQJavaGetClassName(TQValueRef p_object, TQStringRef *r_name)
{
    if (Started() && !(IsJavaObject(p_object) && TQJavaGetJObjectClassName(p_object, *r_name)))
        ThrowOwn(s_fetch_class_name_error);
}

// Raises no error: a value that is not a Java object simply gives a null pointer.
void TQJavaUnwrapJObject(TQValueRef p_object, void **r_pointer)
{
    *r_pointer = IsJavaObject(p_object) ? TQJavaObjectGetObject(p_object) : nullptr;
}

void TQJavaWrapJObject(void *p_pointer, TQValueRef *r_object)
{
    if (!TQJavaObjectCreate(p_pointer, *r_object))
        ThrowOwn(s_create_object_error);
}
