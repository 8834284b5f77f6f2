// The Java bridge over the JNI invocation interface.

#include "foundation/java.h"

#include "foundation/array.h"
#include "foundation/error.h"
#include "foundation/foreign.h"
#include "foundation/handler.h"
#include "foundation/memory.h"
#include "foundation/number.h"
#include "foundation/properlist.h"
#include "foundation/string-encoding.h"
#include "foundation/system.h"
#include "foundation/value-private.h"

#include <jni.h>

#include <cstdlib>
#include <cstring>

TQTypeInfoRef kTQJavaObjectTypeInfo = nullptr;
TQTypeInfoRef kTQJavaNativeMethodIdErrorTypeInfo = nullptr;
TQTypeInfoRef kTQJavaNativeMethodCallErrorTypeInfo = nullptr;
TQTypeInfoRef kTQJavaBindingStringSignatureErrorTypeInfo = nullptr;
TQTypeInfoRef kTQJavaCouldNotInitialiseJREErrorTypeInfo = nullptr;
TQTypeInfoRef kTQJavaJRENotSupportedErrorTypeInfo = nullptr;
TQTypeInfoRef kTQJavaInterfaceCallbackSignatureErrorTypeInfo = nullptr;

namespace
{

typedef jint(JNICALL *GetDefaultArgsFunction)(void *);
typedef jint(JNICALL *CreateVMFunction)(JavaVM **, void **, void *);

bool s_library_loaded = false;
TQSLibraryRef s_library = nullptr;
GetDefaultArgsFunction s_get_default_args = nullptr;
CreateVMFunction s_create_vm = nullptr;
bool s_vm_started = false;
JavaVM *s_vm = nullptr;
JNIEnv *s_env = nullptr;
bool s_dispatch_registered = false;

const char kProxyClass[] = "com/pelorin/android/KXEInvocationHandler";

bool Throw(TQTypeInfoRef type)
{
    return TQErrorCreateAndThrow(type, static_cast<const char *>(nullptr));
}

// Every use of JNI goes through the environment of the calling thread.
void Attach()
{
    void *t_env = nullptr;
    s_vm->AttachCurrentThread(&t_env, nullptr);
    s_env = static_cast<JNIEnv *>(t_env);
}

bool CheckStarted()
{
    if (s_vm_started)
        return true;
    return Throw(kTQJavaJRENotSupportedErrorTypeInfo);
}

// A pending Java exception is cleared (its detail is lost) and reported.
bool ExceptionCleared(TQTypeInfoRef type)
{
    if (!s_env->ExceptionCheck())
        return true;
    s_env->ExceptionClear();
    return Throw(type);
}

bool CString(TQStringRef string, char *&r_text)
{
    return TQStringConvertToCString(string, r_text);
}

jclass FindClassNamed(const char *name)
{
    return s_env->FindClass(name);
}

// Dotted names become JNI's slashed ones.
jclass FindClass(TQNameRef class_name)
{
    char *t_name = nullptr;
    if (!CString(TQNameGetString(class_name), t_name))
        return nullptr;
    for (char *p = t_name; *p != '\0'; p++)
        if (*p == '.')
            *p = '/';
    jclass t_class = FindClassNamed(t_name);
    TQMemoryDeallocate(t_name);
    return t_class;
}

void DeleteLocal(jobject object)
{
    if (object != nullptr)
        s_env->DeleteLocalRef(object);
}

////////////////////////////////////////////////////////////////////////////////
// Java object values

inline jobject &StoredObject(TQValueRef value)
{
    return *static_cast<jobject *>(TQValueGetCustomBody(value));
}

void ObjectDestroy(TQValueRef value)
{
    jobject t_object = StoredObject(value);
    if (t_object == nullptr || !s_vm_started)
        return;
    Attach();
    s_env->DeleteGlobalRef(t_object);
}

bool ObjectCopy(TQValueRef value, bool release, TQValueRef &r_copy)
{
    r_copy = release ? value : TQValueRetain(value);
    return true;
}

bool ObjectIsEqualTo(TQValueRef value, TQValueRef other)
{
    return value == other || StoredObject(value) == StoredObject(other);
}

uint32_t ObjectHash(TQValueRef value)
{
    jobject t_object = StoredObject(value);
    return TQHashBytes(&t_object, sizeof(t_object));
}

bool ObjectDescribe(TQValueRef value, TQStringRef &r_description)
{
    if (!s_vm_started)
        return false;
    TQStringRef t_name = nullptr;
    if (!TQJavaGetJObjectClassName(value, t_name))
        return false;
    bool t_success = TQStringFormat(r_description, "<java: %@ - address: %p>", t_name, static_cast<void *>(StoredObject(value)));
    TQValueRelease(t_name);
    return t_success;
}

const TQValueCustomCallbacks kObjectCallbacks = {
    0, ObjectDestroy, ObjectCopy, ObjectIsEqualTo, ObjectHash, ObjectDescribe, nullptr, nullptr,
};

bool IsJavaObjectType(TQTypeInfoRef type)
{
    if (kTQJavaObjectTypeInfo == nullptr || type == nullptr)
        return false;
    return type == kTQJavaObjectTypeInfo || TQTypeInfoConforms(type, kTQJavaObjectTypeInfo);
}

////////////////////////////////////////////////////////////////////////////////
// Kinds

TQJavaValueKind KindOfCharacter(char c)
{
    static const char kCharacters[] = "VZBCSIJFD[L";
    for (uint32_t i = 0; kCharacters[i] != '\0'; i++)
        if (kCharacters[i] == c)
            return TQJavaValueKind(i + 1);
    return kTQJavaValueKindNone;
}

// The foreign type infos of the kinds 1 to 9; char has none.
TQTypeInfoRef TypeOfKind(TQJavaValueKind kind)
{
    switch (kind)
    {
    case kTQJavaValueKindVoid:
        return kTQNullTypeInfo;
    case kTQJavaValueKindBoolean:
        return kTQBoolTypeInfo;
    case kTQJavaValueKindByte:
        return kTQSInt8TypeInfo;
    case kTQJavaValueKindShort:
        return kTQSInt16TypeInfo;
    case kTQJavaValueKindInt:
        return kTQSInt32TypeInfo;
    case kTQJavaValueKindLong:
        return kTQSInt64TypeInfo;
    case kTQJavaValueKindFloat:
        return kTQFloatTypeInfo;
    case kTQJavaValueKindDouble:
        return kTQDoubleTypeInfo;
    default:
        return nullptr;
    }
}

// Handler types arrive as named types of the modules: the foreign type they
// stand for decides.
TQJavaValueKind KindOfType(TQTypeInfoRef type)
{
    TQTypeInfoRef t_type = type;
    TQResolvedTypeInfo t_resolved;
    if (type != nullptr && TQTypeInfoResolve(type, t_resolved) && !t_resolved.is_optional)
        t_type = t_resolved.type;
    for (uint32_t k = kTQJavaValueKindVoid; k <= kTQJavaValueKindDouble; k++)
    {
        TQTypeInfoRef t_kind_type = TypeOfKind(TQJavaValueKind(k));
        if (t_kind_type != nullptr && (t_kind_type == type || t_kind_type == t_type))
            return TQJavaValueKind(k);
    }
    if (IsJavaObjectType(type))
        return kTQJavaValueKindObject;
    return kTQJavaValueKindNone;
}

size_t WidthOfKind(TQJavaValueKind kind)
{
    switch (kind)
    {
    case kTQJavaValueKindBoolean:
    case kTQJavaValueKindByte:
        return 1;
    case kTQJavaValueKindChar:
    case kTQJavaValueKindShort:
        return 2;
    case kTQJavaValueKindInt:
    case kTQJavaValueKindFloat:
        return 4;
    case kTQJavaValueKindLong:
    case kTQJavaValueKindDouble:
        return 8;
    default:
        return 0;
    }
}

bool IsObjectKind(TQJavaValueKind kind)
{
    return kind == kTQJavaValueKindArray || kind == kTQJavaValueKindObject;
}

////////////////////////////////////////////////////////////////////////////////
// Signature check

// The number of handler parameters before the first one with a signature
// entry, and the number the call type needs at least (target, new value).
uindex_t FirstSignedParameter(TQJavaCallType call_type)
{
    switch (call_type)
    {
    case kTQJavaCallTypeStatic:
    case kTQJavaCallTypeConstructor:
    case kTQJavaCallTypeInterface:
    case kTQJavaCallTypeGetStaticField:
    case kTQJavaCallTypeSetStaticField:
        return 0;
    default:
        return 1;
    }
}

uindex_t RequiredParameters(TQJavaCallType call_type)
{
    switch (call_type)
    {
    case kTQJavaCallTypeInstance:
    case kTQJavaCallTypeNonVirtual:
    case kTQJavaCallTypeGetField:
    case kTQJavaCallTypeSetStaticField:
        return 1;
    case kTQJavaCallTypeSetField:
        return 2;
    default:
        return 0;
    }
}

// Reads one entry of a JNI argument list at x_offset: its kind, or none.
TQJavaValueKind ReadEntry(const char *text, size_t length, size_t &x_offset)
{
    size_t t_at = x_offset;
    bool t_array = false;
    while (t_at < length && text[t_at] == '[')
    {
        t_array = true;
        t_at++;
    }
    if (t_at >= length)
        return kTQJavaValueKindNone;
    TQJavaValueKind t_kind = KindOfCharacter(text[t_at]);
    if (t_kind == kTQJavaValueKindNone)
        return t_kind;
    if (t_kind == kTQJavaValueKindObject)
    {
        const void *t_end = memchr(text + t_at, ';', length - t_at);
        if (t_end == nullptr)
            return kTQJavaValueKindNone;
        t_at = size_t(static_cast<const char *>(t_end) - text);
    }
    x_offset = t_at + 1;
    return t_array ? kTQJavaValueKindArray : t_kind;
}

bool SignatureFits(TQTypeInfoRef handler_type, const char *arguments, const char *result, TQJavaCallType call_type)
{
    if (TQHandlerTypeInfoIsVariadic(handler_type))
        return false;
    if (call_type == kTQJavaCallTypeInterface)
        return true;
    uindex_t t_count = TQHandlerTypeInfoGetParameterCount(handler_type);
    // A binding whose handler lacks the target or the new value would make
    // the call read slots that are not there.
    if (t_count < RequiredParameters(call_type))
        return false;
    size_t t_length = strlen(arguments);
    const char *t_entries = t_length > 1 ? arguments + 1 : arguments;
    t_length = t_length > 1 ? t_length - 2 : 0;
    size_t t_offset = 0;
    for (uindex_t i = FirstSignedParameter(call_type); i < t_count; i++)
    {
        if (t_offset >= t_length)
            return false;
        TQJavaValueKind t_entry = ReadEntry(t_entries, t_length, t_offset);
        if (t_entry == kTQJavaValueKindNone)
            return false;
        TQJavaValueKind t_parameter = KindOfType(TQHandlerTypeInfoGetParameterType(handler_type, i));
        if (t_parameter == kTQJavaValueKindNone)
            return false;
        if (t_entry != t_parameter && !(t_entry == kTQJavaValueKindArray && t_parameter == kTQJavaValueKindObject))
            return false;
    }
    // Entries the handler has no parameters for would be read from nowhere.
    if (t_offset < t_length)
        return false;

    TQTypeInfoRef t_return = TQHandlerTypeInfoGetReturnType(handler_type);
    if (call_type == kTQJavaCallTypeConstructor)
        return IsJavaObjectType(t_return);
    if (call_type == kTQJavaCallTypeSetField || call_type == kTQJavaCallTypeSetStaticField)
        return KindOfType(t_return) == kTQJavaValueKindVoid;
    TQJavaValueKind t_kind = KindOfCharacter(result[0]);
    if (IsObjectKind(t_kind))
        return IsJavaObjectType(t_return);
    TQTypeInfoRef t_wanted = TypeOfKind(t_kind);
    return t_wanted != nullptr && KindOfType(t_return) == t_kind;
}

////////////////////////////////////////////////////////////////////////////////
// Starting

bool LoadLibrary()
{
    TQStringRef t_path = nullptr;
    if (!TQStringCreateWithCString("libjvm.so", t_path))
        return false;
    TQSLibraryRef t_library = nullptr;
    bool t_success = TQSLibraryCreateWithPath(t_path, t_library);
    TQValueRelease(t_path);
    if (!t_success)
        return false;
    s_get_default_args = reinterpret_cast<GetDefaultArgsFunction>(
        TQSLibraryLookupSymbol(t_library, TQSTR("JNI_GetDefaultJavaVMInitArgs")));
    s_create_vm = reinterpret_cast<CreateVMFunction>(TQSLibraryLookupSymbol(t_library, TQSTR("JNI_CreateJavaVM")));
    if (s_get_default_args == nullptr || s_create_vm == nullptr)
    {
        TQValueRelease(t_library);
        return false;
    }
    s_library = t_library;
    s_library_loaded = true;
    return true;
}

bool StartVM()
{
    JavaVMInitArgs t_arguments;
    memset(&t_arguments, 0, sizeof(t_arguments));
    t_arguments.version = JNI_VERSION_1_6;
    s_get_default_args(&t_arguments);

    static const char kPrefix[] = "-Djava.class.path=";
    char t_option_text[4096];
    const char *t_class_path = getenv("CLASSPATH");
    if (t_class_path == nullptr || strlen(t_class_path) + sizeof(kPrefix) - 1 > sizeof(t_option_text) - 1)
        t_class_path = "/usr/lib/java";
    snprintf(t_option_text, sizeof(t_option_text), "%s%s", kPrefix, t_class_path);

    JavaVMOption t_option;
    memset(&t_option, 0, sizeof(t_option));
    t_option.optionString = t_option_text;
    t_arguments.version = JNI_VERSION_1_6;
    t_arguments.nOptions = 1;
    t_arguments.options = &t_option;
    t_arguments.ignoreUnrecognized = JNI_FALSE;
    void *t_env = nullptr;
    JavaVM *t_vm = nullptr;
    if (s_create_vm(&t_vm, &t_env, &t_arguments) != JNI_OK)
        return false;
    s_vm = t_vm;
    s_env = static_cast<JNIEnv *>(t_env);
    return true;
}

////////////////////////////////////////////////////////////////////////////////
// Calls

jvalue ReadSlot(TQJavaValueKind kind, const void *argument)
{
    jvalue t_slot;
    memset(&t_slot, 0, sizeof(t_slot));
    if (IsObjectKind(kind))
    {
        TQValueRef t_value = argument != nullptr ? *static_cast<const TQValueRef *>(argument) : nullptr;
        t_slot.l = t_value != nullptr && TQValueGetTypeInfo(t_value) != kTQNullTypeInfo && IsJavaObjectType(TQValueGetTypeInfo(t_value))
                       ? StoredObject(t_value)
                       : nullptr;
    }
    else
        memcpy(&t_slot, argument, WidthOfKind(kind));
    return t_slot;
}

bool StoreObject(jobject object, void *result)
{
    TQValueRef t_value = nullptr;
    bool t_success = object == nullptr || TQJavaObjectCreate(object, t_value);
    DeleteLocal(object);
    if (t_success)
        *static_cast<TQValueRef *>(result) = t_value;
    return t_success;
}

// The JNI type names of the value kinds with their jvalue members; the
// families below pick their member by kind (Call<Type>MethodA, Get<Type>Field
// ...), objects and arrays taking the Object member.
#define RUNVANE_JAVA_KINDS(X)                                                                            \
    X(Boolean, z, kTQJavaValueKindBoolean)                                                              \
    X(Byte, b, kTQJavaValueKindByte)                                                                    \
    X(Char, c, kTQJavaValueKindChar)                                                                    \
    X(Short, s, kTQJavaValueKindShort)                                                                  \
    X(Int, i, kTQJavaValueKindInt)                                                                      \
    X(Long, j, kTQJavaValueKindLong)                                                                    \
    X(Float, f, kTQJavaValueKindFloat)                                                                  \
    X(Double, d, kTQJavaValueKindDouble)

// t_value.<member> = <prefix><Type><suffix>(...); a void field refuses the call.
#define RUNVANE_JAVA_GET_CASE(type, member, kind)                                                        \
    case kind:                                                                                          \
        t_value.member = RUNVANE_JAVA_FUNCTION(type)(RUNVANE_JAVA_ARGUMENTS);                          \
        break;
#define RUNVANE_JAVA_GET()                                                                               \
    switch (t_kind)                                                                                     \
    {                                                                                                   \
        RUNVANE_JAVA_KINDS(RUNVANE_JAVA_GET_CASE)                                                       \
    case kTQJavaValueKindVoid:                                                                          \
        t_success = false;                                                                              \
        break;                                                                                          \
    default:                                                                                            \
        t_value.l = RUNVANE_JAVA_FUNCTION(Object)(RUNVANE_JAVA_ARGUMENTS);                             \
        break;                                                                                          \
    }

// <prefix><Type>Field(target, id, slot.<member>).
#define RUNVANE_JAVA_SET_CASE(type, member, kind)                                                        \
    case kind:                                                                                          \
        RUNVANE_JAVA_FUNCTION(type)(RUNVANE_JAVA_ARGUMENTS, t_new.member);                             \
        break;
#define RUNVANE_JAVA_SET()                                                                               \
    switch (t_kind)                                                                                     \
    {                                                                                                   \
        RUNVANE_JAVA_KINDS(RUNVANE_JAVA_SET_CASE)                                                       \
    default:                                                                                            \
        RUNVANE_JAVA_FUNCTION(Object)(RUNVANE_JAVA_ARGUMENTS, t_new.l);                                \
        break;                                                                                          \
    }

bool CreateProxy(TQNameRef interface_name, jmethodID get_proxy, void *result, void **arguments);

bool Call(TQNameRef class_name, void *id, TQJavaCallType call_type, TQTypeInfoRef handler_type, void *result,
          void **arguments)
{
    TQJavaValueKind t_return_kind = KindOfType(TQHandlerTypeInfoGetReturnType(handler_type));
    if (t_return_kind == kTQJavaValueKindNone)
        return false;
    uindex_t t_count = TQHandlerTypeInfoGetParameterCount(handler_type);
    if (call_type == kTQJavaCallTypeInterface)
    {
        if (t_count != 1)
            return false;
        return CreateProxy(class_name, static_cast<jmethodID>(id), result, arguments);
    }
    if (t_count < RequiredParameters(call_type))
        return false;

    jvalue *t_slots = nullptr;
    if (!TQMemoryAllocateZeroedArray(t_count + 1, sizeof(jvalue), reinterpret_cast<void *&>(t_slots)))
        return false;
    for (uindex_t i = 0; i < t_count; i++)
    {
        TQJavaValueKind t_kind = KindOfType(TQHandlerTypeInfoGetParameterType(handler_type, i));
        if (t_kind == kTQJavaValueKindNone)
        {
            TQMemoryDeallocate(t_slots);
            return false;
        }
        t_slots[i] = ReadSlot(t_kind, arguments[i]);
    }

    // A handler that Java calls back may fail: its error stays pending.
    TQErrorRef t_pending = TQErrorPeek();
    jclass t_class = nullptr;
    bool t_success = true;
    if (call_type == kTQJavaCallTypeStatic || call_type == kTQJavaCallTypeNonVirtual ||
        call_type == kTQJavaCallTypeConstructor || call_type == kTQJavaCallTypeGetStaticField ||
        call_type == kTQJavaCallTypeSetStaticField)
    {
        t_class = FindClass(class_name);
        t_success = t_class != nullptr;
    }

    jobject t_target = t_slots[0].l;
    const jvalue *t_rest = t_slots + 1;
    jvalue t_value, t_new;
    memset(&t_value, 0, sizeof(t_value));
    memset(&t_new, 0, sizeof(t_new));
    bool t_object_result = IsObjectKind(t_return_kind);
    jmethodID t_method = static_cast<jmethodID>(id);
    jfieldID t_field = static_cast<jfieldID>(id);
    if (t_success)
    {
        TQJavaValueKind t_kind = t_return_kind;
        switch (call_type)
        {
        case kTQJavaCallTypeInstance:
#define RUNVANE_JAVA_FUNCTION(type) s_env->Call##type##MethodA
#define RUNVANE_JAVA_ARGUMENTS t_target, t_method, t_rest
            if (t_kind == kTQJavaValueKindVoid)
                s_env->CallVoidMethodA(RUNVANE_JAVA_ARGUMENTS);
            else
                RUNVANE_JAVA_GET()
            break;
#undef RUNVANE_JAVA_FUNCTION
#undef RUNVANE_JAVA_ARGUMENTS
        case kTQJavaCallTypeStatic:
#define RUNVANE_JAVA_FUNCTION(type) s_env->CallStatic##type##MethodA
#define RUNVANE_JAVA_ARGUMENTS t_class, t_method, t_slots
            if (t_kind == kTQJavaValueKindVoid)
                s_env->CallStaticVoidMethodA(RUNVANE_JAVA_ARGUMENTS);
            else
                RUNVANE_JAVA_GET()
            break;
#undef RUNVANE_JAVA_FUNCTION
#undef RUNVANE_JAVA_ARGUMENTS
        case kTQJavaCallTypeNonVirtual:
#define RUNVANE_JAVA_FUNCTION(type) s_env->CallNonvirtual##type##MethodA
#define RUNVANE_JAVA_ARGUMENTS t_target, t_class, t_method, t_rest
            if (t_kind == kTQJavaValueKindVoid)
                s_env->CallNonvirtualVoidMethodA(RUNVANE_JAVA_ARGUMENTS);
            else
                RUNVANE_JAVA_GET()
            break;
#undef RUNVANE_JAVA_FUNCTION
#undef RUNVANE_JAVA_ARGUMENTS
        case kTQJavaCallTypeConstructor:
            t_value.l = s_env->NewObjectA(t_class, t_method, t_slots);
            t_object_result = true;
            break;
        case kTQJavaCallTypeGetField:
#define RUNVANE_JAVA_FUNCTION(type) s_env->Get##type##Field
#define RUNVANE_JAVA_ARGUMENTS t_target, t_field
            RUNVANE_JAVA_GET()
            break;
        case kTQJavaCallTypeSetField:
            t_kind = KindOfType(TQHandlerTypeInfoGetParameterType(handler_type, 1));
            t_new = t_slots[1];
#undef RUNVANE_JAVA_FUNCTION
#define RUNVANE_JAVA_FUNCTION(type) s_env->Set##type##Field
            RUNVANE_JAVA_SET()
            t_return_kind = kTQJavaValueKindVoid;
            break;
#undef RUNVANE_JAVA_FUNCTION
#undef RUNVANE_JAVA_ARGUMENTS
        case kTQJavaCallTypeGetStaticField:
#define RUNVANE_JAVA_FUNCTION(type) s_env->GetStatic##type##Field
#define RUNVANE_JAVA_ARGUMENTS t_class, t_field
            RUNVANE_JAVA_GET()
            break;
        case kTQJavaCallTypeSetStaticField:
            t_kind = KindOfType(TQHandlerTypeInfoGetParameterType(handler_type, 0));
            t_new = t_slots[0];
#undef RUNVANE_JAVA_FUNCTION
#define RUNVANE_JAVA_FUNCTION(type) s_env->SetStatic##type##Field
            RUNVANE_JAVA_SET()
            t_return_kind = kTQJavaValueKindVoid;
            break;
#undef RUNVANE_JAVA_FUNCTION
#undef RUNVANE_JAVA_ARGUMENTS
        default:
            t_success = false;
            break;
        }
    }
    TQMemoryDeallocate(t_slots);
    DeleteLocal(t_class);

    bool t_thrown = t_success && s_env->ExceptionCheck();
    bool t_callback_failed = t_success && TQErrorPeek() != t_pending;
    if (t_thrown || t_callback_failed)
    {
        // A result made while Java threw or a handler failed means nothing.
        if (t_object_result)
            DeleteLocal(t_value.l);
        t_object_result = false;
        t_return_kind = kTQJavaValueKindVoid;
        t_success = !t_callback_failed;
    }
    if (t_success && t_object_result)
    {
        if (call_type == kTQJavaCallTypeConstructor)
        {
            TQValueRef t_object = nullptr;
            t_success = TQJavaObjectCreate(t_value.l, t_object);
            DeleteLocal(t_value.l);
            if (t_success)
                *static_cast<TQValueRef *>(result) = t_object;
        }
        else
            t_success = StoreObject(t_value.l, result);
    }
    else if (t_success && t_return_kind != kTQJavaValueKindVoid)
        memcpy(result, &t_value, WidthOfKind(t_return_kind));
    return ExceptionCleared(kTQJavaNativeMethodCallErrorTypeInfo) && t_success;
}

////////////////////////////////////////////////////////////////////////////////
// Interface proxies

bool StringFromJString(jstring string, TQStringRef &r_string)
{
    jsize t_length = s_env->GetStringLength(string);
    const jchar *t_chars = s_env->GetStringChars(string, nullptr);
    if (t_chars == nullptr)
        return false;
    bool t_success = TQStringCreateWithChars(reinterpret_cast<const unichar_t *>(t_chars), uindex_t(t_length), r_string);
    s_env->ReleaseStringChars(string, t_chars);
    return t_success;
}

bool CallbackError(const char *message, const char *key, TQValueRef value)
{
    return TQErrorCreateAndThrowWithMessage(kTQJavaInterfaceCallbackSignatureErrorTypeInfo, TQSTR(message), key, value,
                                            static_cast<const char *>(nullptr));
}

struct Reflection
{
    jclass method_class;
    jmethodID get_name;
    jmethodID get_parameter_types;
    jmethodID get_return_type;
    jobject void_type;
};

bool CheckHandler(const Reflection &reflection, TQValueRef handler, jobject method)
{
    if (TQValueGetTypeCode(handler) != kTQValueTypeCodeHandler)
        return CallbackError("Callback handler %{handler} parameters must conform to JObject type", "handler", handler);
    TQTypeInfoRef t_type = TQHandlerGetType(static_cast<TQHandlerRef>(handler));
    uindex_t t_count = TQHandlerTypeInfoGetParameterCount(t_type);
    for (uindex_t i = 0; i < t_count; i++)
    {
        if (KindOfType(TQHandlerTypeInfoGetParameterType(t_type, i)) != kTQJavaValueKindObject)
            return CallbackError("Callback handler %{handler} parameters must conform to JObject type", "handler",
                                 handler);
    }
    jobjectArray t_parameters =
        static_cast<jobjectArray>(s_env->CallObjectMethod(method, reflection.get_parameter_types));
    jsize t_expected = t_parameters != nullptr ? s_env->GetArrayLength(t_parameters) : 0;
    DeleteLocal(t_parameters);
    if (uindex_t(t_expected) != t_count)
    {
        TQNumberRef t_number = nullptr;
        if (!TQNumberCreateWithInteger(int32_t(t_expected), t_number))
            return false;
        bool t_result = TQErrorCreateAndThrowWithMessage(
            kTQJavaInterfaceCallbackSignatureErrorTypeInfo,
            TQSTR("Wrong number of parameters for callback handler %{handler}: expected %{number}"), "handler", handler,
            "number", static_cast<TQValueRef>(t_number), static_cast<const char *>(nullptr));
        TQValueRelease(t_number);
        return t_result;
    }
    jobject t_return = s_env->CallObjectMethod(method, reflection.get_return_type);
    bool t_void = s_env->IsSameObject(t_return, reflection.void_type);
    DeleteLocal(t_return);
    TQJavaValueKind t_kind = KindOfType(TQHandlerTypeInfoGetReturnType(t_type));
    if (t_void ? t_kind != kTQJavaValueKindVoid : t_kind != kTQJavaValueKindObject)
        return CallbackError("Mismatched return parameter for callback handler %{handler}", "handler", handler);
    return true;
}

bool CheckHandlers(TQValueRef handlers, jobjectArray methods, const Reflection &reflection)
{
    jsize t_count = s_env->GetArrayLength(methods);
    if (t_count == 0)
        return CallbackError("Target interface has no callback methods", nullptr, nullptr);
    if (TQValueGetTypeCode(handlers) == kTQValueTypeCodeHandler)
    {
        if (t_count != 1)
            return CallbackError("Ambiguous callback assignment - target interface has multiple callback methods",
                                 nullptr, nullptr);
        jobject t_method = s_env->GetObjectArrayElement(methods, 0);
        bool t_fits = CheckHandler(reflection, handlers, t_method);
        DeleteLocal(t_method);
        return t_fits;
    }
    if (TQValueGetTypeCode(handlers) != kTQValueTypeCodeArray)
        return false;

    TQStringRef *t_names = nullptr;
    if (!TQMemoryAllocateZeroedArray(uindex_t(t_count), sizeof(TQStringRef), reinterpret_cast<void *&>(t_names)))
        return false;
    bool t_success = true;
    for (jsize i = 0; t_success && i < t_count; i++)
    {
        jobject t_method = s_env->GetObjectArrayElement(methods, i);
        jstring t_name = static_cast<jstring>(s_env->CallObjectMethod(t_method, reflection.get_name));
        t_success = t_name != nullptr && StringFromJString(t_name, t_names[i]);
        DeleteLocal(t_name);
        DeleteLocal(t_method);
    }
    uindex_t t_cursor = 0;
    TQNameRef t_key = nullptr;
    TQValueRef t_handler = nullptr;
    while (t_success && TQArrayIterate(static_cast<TQArrayRef>(handlers), t_cursor, t_key, t_handler))
    {
        jsize t_found = -1;
        for (jsize i = 0; t_found < 0 && i < t_count; i++)
            if (TQStringIsEqualTo(t_names[i], TQNameGetString(t_key), kTQStringCompareCaselessNormalized))
                t_found = i;
        if (t_found < 0)
        {
            t_success = CallbackError("No callback method with name %{name}", "name", t_key);
            break;
        }
        jobject t_method = s_env->GetObjectArrayElement(methods, t_found);
        t_success = CheckHandler(reflection, t_handler, t_method);
        DeleteLocal(t_method);
    }
    for (jsize i = 0; i < t_count; i++)
        TQValueRelease(t_names[i]);
    TQMemoryDeallocate(t_names);
    return t_success;
}

jobject JNICALL Dispatch(JNIEnv *, jclass, jlong handlers, jstring method, jobjectArray arguments);

bool RegisterDispatch(jclass proxy_class)
{
    if (s_dispatch_registered)
        return true;
    JNINativeMethod t_method;
    t_method.name = const_cast<char *>("dispatch");
    t_method.signature = const_cast<char *>("(JLjava/lang/String;[Ljava/lang/Object;)Ljava/lang/Object;");
    t_method.fnPtr = reinterpret_cast<void *>(Dispatch);
    if (s_env->RegisterNatives(proxy_class, &t_method, 1) != JNI_OK)
        return false;
    s_dispatch_registered = true;
    return true;
}

bool CreateProxy(TQNameRef interface_name, jmethodID get_proxy, void *result, void **arguments)
{
    TQValueRef t_handlers = arguments[0] != nullptr ? *static_cast<TQValueRef *>(arguments[0]) : nullptr;
    if (t_handlers == nullptr)
        return false;
    Reflection t_reflection = {};
    jclass t_interface = FindClass(interface_name);
    jclass t_class_class = FindClassNamed("java/lang/Class");
    t_reflection.method_class = FindClassNamed("java/lang/reflect/Method");
    jclass t_void_class = FindClassNamed("java/lang/Void");
    bool t_success = t_interface != nullptr && t_class_class != nullptr && t_reflection.method_class != nullptr &&
                     t_void_class != nullptr;
    jobjectArray t_methods = nullptr;
    if (t_success)
    {
        jmethodID t_get_methods = s_env->GetMethodID(t_class_class, "getMethods", "()[Ljava/lang/reflect/Method;");
        t_reflection.get_name = s_env->GetMethodID(t_reflection.method_class, "getName", "()Ljava/lang/String;");
        t_reflection.get_parameter_types =
            s_env->GetMethodID(t_reflection.method_class, "getParameterTypes", "()[Ljava/lang/Class;");
        t_reflection.get_return_type =
            s_env->GetMethodID(t_reflection.method_class, "getReturnType", "()Ljava/lang/Class;");
        jfieldID t_type_field = s_env->GetStaticFieldID(t_void_class, "TYPE", "Ljava/lang/Class;");
        t_success = t_get_methods != nullptr && t_reflection.get_name != nullptr &&
                    t_reflection.get_parameter_types != nullptr && t_reflection.get_return_type != nullptr &&
                    t_type_field != nullptr;
        if (t_success)
        {
            t_reflection.void_type = s_env->GetStaticObjectField(t_void_class, t_type_field);
            t_methods = static_cast<jobjectArray>(s_env->CallObjectMethod(t_interface, t_get_methods));
            t_success = t_methods != nullptr;
        }
    }
    if (t_success)
        t_success = CheckHandlers(t_handlers, t_methods, t_reflection);
    DeleteLocal(t_methods);
    DeleteLocal(t_reflection.void_type);
    DeleteLocal(t_void_class);
    DeleteLocal(t_reflection.method_class);
    DeleteLocal(t_class_class);

    if (t_success)
    {
        jclass t_proxy_class = FindClassNamed(kProxyClass);
        t_success = t_proxy_class != nullptr && RegisterDispatch(t_proxy_class);
        if (t_success)
        {
            // Java may call the proxy as long as the process lives.
            TQValueRetain(t_handlers);
            jobject t_proxy = s_env->CallStaticObjectMethod(t_proxy_class, get_proxy, t_interface,
                                                            jlong(reinterpret_cast<intptr_t>(t_handlers)));
            if (s_env->ExceptionCheck())
                DeleteLocal(t_proxy);
            else
                t_success = StoreObject(t_proxy, result);
        }
        DeleteLocal(t_proxy_class);
    }
    DeleteLocal(t_interface);
    return ExceptionCleared(kTQJavaNativeMethodCallErrorTypeInfo) && t_success;
}

jobject JNICALL Dispatch(JNIEnv *, jclass, jlong handlers, jstring method, jobjectArray arguments)
{
    Attach();
    TQValueRef t_handlers = reinterpret_cast<TQValueRef>(intptr_t(handlers));
    TQStringRef t_method = nullptr;
    if (method == nullptr || !StringFromJString(method, t_method))
        return nullptr;

    TQValueRef t_handler = nullptr;
    if (TQValueGetTypeCode(t_handlers) == kTQValueTypeCodeArray)
    {
        TQNameRef t_name = nullptr;
        TQValueRef t_found = nullptr;
        if (TQNameCreate(t_method, t_name) &&
            TQArrayFetchValue(static_cast<TQArrayRef>(t_handlers), false, t_name, t_found) && t_found != nullptr &&
            TQValueGetTypeCode(t_found) == kTQValueTypeCodeHandler)
            t_handler = t_found;
        TQValueRelease(t_name);
    }
    else
        t_handler = t_handlers;
    if (t_handler == nullptr)
    {
        TQErrorThrowGenericWithMessage(TQSTR("callback handler not found for listener method %{method}"), "method",
                                       static_cast<TQValueRef>(t_method), static_cast<const char *>(nullptr));
        TQValueRelease(t_method);
        return nullptr;
    }
    TQValueRelease(t_method);

    TQProperListRef t_list = nullptr;
    if (!TQProperListCreateMutable(t_list))
        return nullptr;
    jsize t_count = arguments != nullptr ? s_env->GetArrayLength(arguments) : 0;
    bool t_success = true;
    for (jsize i = 0; t_success && i < t_count; i++)
    {
        jobject t_element = s_env->GetObjectArrayElement(arguments, i);
        TQValueRef t_value = nullptr;
        if (t_element == nullptr)
            t_value = TQValueRetain(kTQNull);
        else
            t_success = TQJavaObjectCreate(t_element, t_value);
        DeleteLocal(t_element);
        if (t_success)
        {
            t_success = TQProperListPushElementOntoBack(t_list, t_value);
            TQValueRelease(t_value);
        }
    }
    if (!t_success)
    {
        TQValueRelease(t_list);
        return nullptr;
    }

    JNIEnv *t_saved = s_env;
    TQValueRef t_result = nullptr;
    TQErrorRef t_error = TQHandlerTryToExternalInvokeWithList(static_cast<TQHandlerRef>(t_handler), t_list, t_result);
    s_env = t_saved;
    TQValueRelease(t_list);
    jobject t_object = nullptr;
    if (t_result != nullptr && t_result != kTQNull && IsJavaObjectType(TQValueGetTypeInfo(t_result)))
        t_object = StoredObject(t_result);
    jobject t_local = t_object != nullptr ? s_env->NewLocalRef(t_object) : nullptr;
    TQValueRelease(t_result);
    if (t_error != nullptr)
    {
        TQErrorThrow(t_error);
        TQValueRelease(t_error);
    }
    return t_local;
}

////////////////////////////////////////////////////////////////////////////////
// Error types

struct ErrorRow
{
    const char *name;
    const char *message;
    TQTypeInfoRef *slot;
};

const ErrorRow kErrorRows[] = {
    {"kestrix.java.NativeMethodIdError", "JNI exception thrown when getting native method id",
     &kTQJavaNativeMethodIdErrorTypeInfo},
    {"kestrix.java.NativeMethodCallError", "JNI exception thrown when calling native method",
     &kTQJavaNativeMethodCallErrorTypeInfo},
    {"kestrix.java.BindingStringSignatureError",
     "Java binding string does not match foreign handler signature or signature not supported",
     &kTQJavaBindingStringSignatureErrorTypeInfo},
    {"kestrix.java.CouldNotInitialiseJREError", "Could not initialise Java Runtime Environment",
     &kTQJavaCouldNotInitialiseJREErrorTypeInfo},
    {"kestrix.java.JRENotSupported", "Java Runtime Environment no supported with current configuration",
     &kTQJavaJRENotSupportedErrorTypeInfo},
    {"kestrix.java.InterfaceCallbackSignatureError", "", &kTQJavaInterfaceCallbackSignatureErrorTypeInfo},
};

}  // namespace

////////////////////////////////////////////////////////////////////////////////

bool TQJavaVMInitialize()
{
    if (s_vm_started)
        return true;
    // A library that cannot be opened is tried again by the next attempt;
    // its own reason gives way to the bridge's.
    if (!s_library_loaded && !LoadLibrary())
    {
        TQErrorReset();
        return Throw(kTQJavaCouldNotInitialiseJREErrorTypeInfo);
    }
    s_vm_started = StartVM();
    if (!s_vm_started)
        return Throw(kTQJavaCouldNotInitialiseJREErrorTypeInfo);
    return true;
}

void TQJavaVMFinalize()
{
    if (s_vm == nullptr)
        return;
    s_vm->DestroyJavaVM();
    s_vm = nullptr;
    s_env = nullptr;
    s_vm_started = false;
}

TQTypeInfoRef TQJavaGetObjectTypeInfo()
{
    return kTQJavaObjectTypeInfo;
}

bool TQJavaCreateJavaObjectTypeInfo()
{
    if (kTQJavaObjectTypeInfo != nullptr)
        return true;
    TQNameRef t_name = nullptr;
    if (!TQNameCreateWithNativeChars(reinterpret_cast<const char_t *>("com.kestrix.java.JavaObject"), 27, t_name))
        return false;
    bool t_success = TQNamedCustomTypeInfoCreate(t_name, kTQNullTypeInfo, &kObjectCallbacks, kTQJavaObjectTypeInfo);
    TQValueRelease(t_name);
    return t_success;
}

bool TQJavaObjectCreate(void *object, TQValueRef &r_value)
{
    if (kTQJavaObjectTypeInfo == nullptr)
        return TQErrorThrowGeneric(TQSTR("the Java object type does not exist yet"));
    // Without a running virtual machine no global reference can be made.
    if (object != nullptr && !CheckStarted())
        return false;
    TQValueRef t_value = nullptr;
    if (!TQValueCreateCustom(kTQJavaObjectTypeInfo, sizeof(jobject), t_value))
        return false;
    jobject t_global = nullptr;
    if (object != nullptr)
    {
        Attach();
        t_global = s_env->NewGlobalRef(static_cast<jobject>(object));
    }
    StoredObject(t_value) = t_global;
    r_value = t_value;
    return true;
}

void *TQJavaObjectGetObject(TQValueRef value)
{
    return StoredObject(value);
}

bool TQJavaCheckSignature(TQTypeInfoRef handler_type, TQStringRef arguments, TQStringRef result, TQJavaCallType call_type)
{
    char *t_arguments = nullptr;
    char *t_result = nullptr;
    if (!CString(arguments, t_arguments))
        return false;
    if (!CString(result, t_result))
    {
        TQMemoryDeallocate(t_arguments);
        return false;
    }
    bool t_fits = SignatureFits(handler_type, t_arguments, t_result, call_type);
    TQMemoryDeallocate(t_arguments);
    TQMemoryDeallocate(t_result);
    if (!t_fits)
        return Throw(kTQJavaBindingStringSignatureErrorTypeInfo);
    return true;
}

void *TQJavaGetMethodId(TQNameRef class_name, TQStringRef member, TQStringRef arguments, TQStringRef result,
                        TQJavaCallType call_type)
{
    if (!CheckStarted())
        return nullptr;
    char *t_member = nullptr;
    char *t_arguments = nullptr;
    char *t_result = nullptr;
    char *t_signature = nullptr;
    void *t_id = nullptr;
    bool t_texts = CString(member, t_member) && CString(arguments, t_arguments) && CString(result, t_result);
    if (t_texts)
    {
        size_t t_length = strlen(t_arguments) + strlen(t_result) + 2;
        t_texts = TQMemoryAllocate(t_length, reinterpret_cast<void *&>(t_signature));
        if (t_texts)
            snprintf(t_signature, t_length, "%s%s", t_arguments,
                     call_type == kTQJavaCallTypeConstructor ? "V" : t_result);
    }
    if (t_texts)
    {
        Attach();
        jclass t_class = FindClass(class_name);
        if (t_class != nullptr)
        {
            // The field signature of a setter is its one argument entry.
            size_t t_inner = strlen(t_arguments);
            char *t_field = t_arguments;
            if (t_inner >= 2)
            {
                t_arguments[t_inner - 1] = '\0';
                t_field = t_arguments + 1;
            }
            switch (call_type)
            {
            case kTQJavaCallTypeInstance:
            case kTQJavaCallTypeNonVirtual:
                t_id = s_env->GetMethodID(t_class, t_member, t_signature);
                break;
            case kTQJavaCallTypeStatic:
                t_id = s_env->GetStaticMethodID(t_class, t_member, t_signature);
                break;
            case kTQJavaCallTypeConstructor:
                t_id = s_env->GetMethodID(t_class, "<init>", t_signature);
                break;
            case kTQJavaCallTypeInterface:
            {
                jclass t_proxy_class = FindClassNamed(kProxyClass);
                if (t_proxy_class != nullptr)
                {
                    t_id = s_env->GetStaticMethodID(t_proxy_class, "getProxy",
                                                    "(Ljava/lang/Class;J)Ljava/lang/Object;");
                    DeleteLocal(t_proxy_class);
                }
                break;
            }
            case kTQJavaCallTypeGetField:
                t_id = s_env->GetFieldID(t_class, t_member, t_result);
                break;
            case kTQJavaCallTypeGetStaticField:
                t_id = s_env->GetStaticFieldID(t_class, t_member, t_result);
                break;
            case kTQJavaCallTypeSetField:
                t_id = s_env->GetFieldID(t_class, t_member, t_field);
                break;
            case kTQJavaCallTypeSetStaticField:
                t_id = s_env->GetStaticFieldID(t_class, t_member, t_field);
                break;
            }
        }
        if (!ExceptionCleared(kTQJavaNativeMethodIdErrorTypeInfo))
            t_id = nullptr;
        DeleteLocal(t_class);
    }
    TQMemoryDeallocate(t_member);
    TQMemoryDeallocate(t_arguments);
    TQMemoryDeallocate(t_result);
    TQMemoryDeallocate(t_signature);
    return t_id;
}

bool TQJavaCallJNIMethod(TQNameRef class_name, void *id, TQJavaCallType call_type, TQTypeInfoRef handler_type,
                         void *result, void **arguments)
{
    if (!CheckStarted())
        return false;
    if (id == nullptr)
        return false;
    Attach();
    return Call(class_name, id, call_type, handler_type, result, arguments);
}

bool TQJavaConvertJStringToStringRef(TQValueRef object, TQStringRef &r_string)
{
    if (!CheckStarted())
        return false;
    jobject t_object = StoredObject(object);
    if (t_object == nullptr)
        return false;
    Attach();
    return StringFromJString(static_cast<jstring>(t_object), r_string);
}

bool TQJavaConvertStringRefToJString(TQStringRef string, TQValueRef &r_object)
{
    if (!CheckStarted())
        return false;
    uindex_t t_length = TQStringGetLength(string);
    unichar_t *t_chars = nullptr;
    if (!TQMemoryAllocate((t_length + 1) * sizeof(unichar_t), reinterpret_cast<void *&>(t_chars)))
        return false;
    TQStringGetChars(string, TQRange{0, t_length}, t_chars);
    Attach();
    jstring t_string = s_env->NewString(reinterpret_cast<const jchar *>(t_chars), jsize(t_length));
    TQMemoryDeallocate(t_chars);
    if (t_string == nullptr)
    {
        s_env->ExceptionClear();
        return false;
    }
    bool t_success = TQJavaObjectCreate(t_string, r_object);
    DeleteLocal(t_string);
    return t_success;
}

bool TQJavaConvertJByteArrayToDataRef(TQValueRef object, TQDataRef &r_data)
{
    if (!CheckStarted())
        return false;
    jbyteArray t_array = static_cast<jbyteArray>(StoredObject(object));
    if (t_array == nullptr)
        return false;
    Attach();
    jbyte *t_bytes = s_env->GetByteArrayElements(t_array, nullptr);
    if (t_bytes == nullptr)
        return false;
    jsize t_length = s_env->GetArrayLength(t_array);
    bool t_success = TQDataCreateWithBytes(reinterpret_cast<const uint8_t *>(t_bytes), uindex_t(t_length), r_data);
    s_env->ReleaseByteArrayElements(t_array, t_bytes, 0);
    return t_success;
}

bool TQJavaConvertDataRefToJByteArray(TQDataRef data, TQValueRef &r_object)
{
    if (!CheckStarted())
        return false;
    uindex_t t_length = data != nullptr ? TQDataGetLength(data) : 0;
    if (t_length == 0)
        return TQJavaObjectCreate(nullptr, r_object);
    Attach();
    jbyteArray t_array = s_env->NewByteArray(jsize(t_length));
    if (t_array == nullptr)
    {
        s_env->ExceptionClear();
        return false;
    }
    s_env->SetByteArrayRegion(t_array, 0, jsize(t_length), reinterpret_cast<const jbyte *>(TQDataGetBytePtr(data)));
    bool t_success = TQJavaObjectCreate(t_array, r_object);
    DeleteLocal(t_array);
    return t_success;
}

bool TQJavaGetJObjectClassName(TQValueRef object, TQStringRef &r_name)
{
    if (!CheckStarted())
        return false;
    jobject t_object = StoredObject(object);
    if (t_object == nullptr)
        return false;
    Attach();
    jclass t_class = s_env->GetObjectClass(t_object);
    jclass t_class_class = FindClassNamed("java/lang/Class");
    jmethodID t_get_name =
        t_class_class != nullptr ? s_env->GetMethodID(t_class_class, "getName", "()Ljava/lang/String;") : nullptr;
    jstring t_name = t_get_name != nullptr && t_class != nullptr
                         ? static_cast<jstring>(s_env->CallObjectMethod(t_class, t_get_name))
                         : nullptr;
    bool t_success = t_name != nullptr && !s_env->ExceptionCheck() && StringFromJString(t_name, r_name);
    s_env->ExceptionClear();
    DeleteLocal(t_name);
    DeleteLocal(t_class_class);
    DeleteLocal(t_class);
    return t_success;
}

bool TQJavaInitialize()
{
    TQNameRef t_domain = nullptr;
    if (!TQNameCreateWithNativeChars(reinterpret_cast<const char_t *>("java"), 4, t_domain))
        return false;
    bool t_success = true;
    for (const ErrorRow &t_row : kErrorRows)
    {
        TQNameRef t_name = nullptr;
        TQStringRef t_message = nullptr;
        t_success = TQNameCreateWithNativeChars(reinterpret_cast<const char_t *>(t_row.name), uindex_t(strlen(t_row.name)), t_name) &&
                    TQStringCreateWithCString(t_row.message, t_message) &&
                    TQNamedErrorTypeInfoCreate(t_name, t_domain, t_message, *t_row.slot);
        TQValueRelease(t_message);
        TQValueRelease(t_name);
        if (!t_success)
            break;
    }
    TQValueRelease(t_domain);
    return t_success;
}

void TQJavaFinalize()
{
    for (const ErrorRow &t_row : kErrorRows)
    {
        TQValueRelease(*t_row.slot);
        *t_row.slot = nullptr;
    }
    TQValueRelease(kTQJavaObjectTypeInfo);
    kTQJavaObjectTypeInfo = nullptr;
}
