// The Java bridge: a Java virtual machine started in the process through the
// JNI invocation interface of "libjvm.so", Java methods and fields called for
// foreign handlers, Java object values and the conversions of strings and data.
// JNI references and ids travel as opaque pointers.
#pragma once

#include "foundation/data.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "foundation/typeinfo.h"

// How a binding reaches its member; the numbers are the binding string's.
enum TQJavaCallType : uint32_t
{
    kTQJavaCallTypeInstance = 0,
    kTQJavaCallTypeStatic = 1,
    kTQJavaCallTypeNonVirtual = 2,
    kTQJavaCallTypeConstructor = 3,
    kTQJavaCallTypeInterface = 4,
    kTQJavaCallTypeGetField = 5,
    kTQJavaCallTypeSetField = 6,
    kTQJavaCallTypeGetStaticField = 7,
    kTQJavaCallTypeSetStaticField = 8,
};

// The first character of a JNI type signature.
enum TQJavaValueKind : uint32_t
{
    kTQJavaValueKindNone = 0,
    kTQJavaValueKindVoid = 1,
    kTQJavaValueKindBoolean = 2,
    kTQJavaValueKindByte = 3,
    kTQJavaValueKindChar = 4,
    kTQJavaValueKindShort = 5,
    kTQJavaValueKindInt = 6,
    kTQJavaValueKindLong = 7,
    kTQJavaValueKindFloat = 8,
    kTQJavaValueKindDouble = 9,
    kTQJavaValueKindArray = 10,
    kTQJavaValueKindObject = 11,
};

// "com.kestrix.java.JavaObject": null until TQJavaCreateJavaObjectTypeInfo.
extern TQTypeInfoRef kTQJavaObjectTypeInfo;

extern TQTypeInfoRef kTQJavaNativeMethodIdErrorTypeInfo;
extern TQTypeInfoRef kTQJavaNativeMethodCallErrorTypeInfo;
extern TQTypeInfoRef kTQJavaBindingStringSignatureErrorTypeInfo;
extern TQTypeInfoRef kTQJavaCouldNotInitialiseJREErrorTypeInfo;
extern TQTypeInfoRef kTQJavaJRENotSupportedErrorTypeInfo;
extern TQTypeInfoRef kTQJavaInterfaceCallbackSignatureErrorTypeInfo;

// Starts the virtual machine once; a failed start is tried again next time.
[[nodiscard]] bool TQJavaVMInitialize();
void TQJavaVMFinalize();

TQTypeInfoRef TQJavaGetObjectTypeInfo();
[[nodiscard]] bool TQJavaCreateJavaObjectTypeInfo();

// A new value holding a new global reference to the object (null: Java null).
[[nodiscard]] bool TQJavaObjectCreate(void *object, TQValueRef &r_value);
// The global reference the value holds, lent.
void *TQJavaObjectGetObject(TQValueRef value);

// Whether a binding's JNI signature fits the handler type; a misfit throws
// the binding-string error.
[[nodiscard]] bool TQJavaCheckSignature(TQTypeInfoRef handler_type, TQStringRef arguments, TQStringRef result,
                                        TQJavaCallType call_type);
// The method or field id of the member, or null with an error pending.
void *TQJavaGetMethodId(TQNameRef class_name, TQStringRef member, TQStringRef arguments, TQStringRef result,
                        TQJavaCallType call_type);
// Calls the member with one argument pointer per handler parameter and
// stores the result as the handler's return type wants it.
[[nodiscard]] bool TQJavaCallJNIMethod(TQNameRef class_name, void *id, TQJavaCallType call_type,
                                       TQTypeInfoRef handler_type, void *result, void **arguments);

[[nodiscard]] bool TQJavaConvertJStringToStringRef(TQValueRef object, TQStringRef &r_string);
[[nodiscard]] bool TQJavaConvertStringRefToJString(TQStringRef string, TQValueRef &r_object);
[[nodiscard]] bool TQJavaConvertJByteArrayToDataRef(TQValueRef object, TQDataRef &r_data);
// Empty or null data gives a value holding Java null.
[[nodiscard]] bool TQJavaConvertDataRefToJByteArray(TQDataRef data, TQValueRef &r_object);
[[nodiscard]] bool TQJavaGetJObjectClassName(TQValueRef object, TQStringRef &r_name);
