// Foreign handlers bound to Java members and called through the virtual
// machine, and the natives of "com.kestrix.java", against a real Java virtual
// machine (the test classes on CLASSPATH).

#include "script-vm/natives.h"

#include "tests/script-vm/vm-test-support.h"

#include "foundation/foreign.h"
#include "foundation/java.h"
#include "foundation/name.h"
#include "foundation/number.h"

#include <cstring>
#include <string>

namespace
{

using vmtest::Parameter;
using vmtest::Text;

// Each declaration below passes its parameters in this mode; what a Java member gives back arrives
// only as the handler's result.
constexpr uint32_t kIn = kTQHandlerParameterModeIn;

// The null row ends the table. The first row carries the binding name that AddTypes uses for Java
// objects, so the two spellings have to agree.
const TQScriptTypeFunctionEntry kJavaTypes[] = {
    {"TQJavaObjectTypeInfo", TQJavaObjectTypeInfo, nullptr},
    {nullptr, nullptr, nullptr},
};

// These are indexes into the module's types, so their order must match the bindings in AddTypes:
// kS32 is 1 because TQForeignSInt32TypeInfo is added second. Reordering one side alone would give
// the declarations wrong types.
enum Type : uint32_t
{
    kNothing,
    kS32,
    kJObject,
};

std::string ErrorName(TQErrorRef error)
{
    return Text(TQNameGetString(TQNamedTypeInfoGetName(TQErrorGetType(error))));
}

// Catching takes the pending error away, so a call made afterwards starts without one. With
// nothing pending the result is an empty string, which makes a comparison with an expected name
// fail instead of reading a null error.
std::string TakeErrorName()
{
    TQErrorRef t_error = nullptr;
    if (!TQErrorCatch(t_error))
        return "";
    // The name is copied into a std::string first, because the error is released on the next line.
    std::string t_name = ErrorName(t_error);
    TQValueRelease(t_error);
    return t_name;
}

// The caller owns the new number and has to release it; the tests do so through the argument list.
TQNumberRef Integer(int32_t value)
{
    TQNumberRef t_number = nullptr;
    EXPECT_TRUE(TQNumberCreateWithInteger(value, t_number));
    return t_number;
}

// Java ints come back as foreign values, not as numbers, so the four bytes are copied out of the
// contents. Only the type code is checked, so the caller must know the value holds an int32_t.
// Null and other kinds give -1, a result no test here expects.
int32_t AsInteger(TQValueRef value)
{
    if (value == nullptr || TQValueGetTypeCode(value) != kTQValueTypeCodeForeignValue)
        return -1;
    int32_t t_integer = -1;
    memcpy(&t_integer, TQForeignValueGetContentsPtr(static_cast<TQForeignValueRef>(value)), sizeof(t_integer));
    return t_integer;
}

void AddTypes(vmtest::ModuleBuilder &b)
{
    for (const char *t_binding : {"TQNullTypeInfo", "TQForeignSInt32TypeInfo", "TQJavaObjectTypeInfo"})
        b.ForeignType(t_binding);
}

class JavaCallTest : public vmtest::ForeignHandlerTest
{
protected:
    // Runs once, before the first test of the suite, because the tests need the Java module ready
    // before they bind anything.
    static void SetUpTestSuite() { ASSERT_TRUE(TQJavaModuleInitialize()); }

    void SetUp() override
    {
        ForeignHandlerTest::SetUp();
        // Registered before a test calls Make, so that the Java object type can be resolved when
        // the module is put to use.
        TQScriptRegisterTypeFunctions(kJavaTypes);
    }

    void Make(const std::vector<Declaration> &declarations) { MakeWith("test.java", AddTypes, declarations); }
};

TEST_F(JavaCallTest, ByteCodeCallsJavaMethodsAndConstructors)
{
    // An instance member takes its object as an extra first parameter that the Java signature
    // leaves out: "add" declares two parameters for (I)I. A constructor is written as new with
    // result V, yet the handler returns the object, and a field is read through get. with empty
    // parentheses.
    Make({{"twice", {{kIn, kS32, "value"}}, kS32, "java:runvanetest.Fixture>twice(I)I!static"},
          {"make", {{kIn, kS32, "start"}}, kJObject, "java:runvanetest.Fixture>new(I)V"},
          {"add", {{kIn, kJObject, "target"}, {kIn, kS32, "value"}}, kS32, "java:runvanetest.Fixture>add(I)I"},
          {"count", {{kIn, kJObject, "target"}}, kS32, "java:runvanetest.Fixture>get.count()I"},
          {"greet", {{kIn, kJObject, "target"}, {kIn, kJObject, "name"}}, kJObject,
           "java:runvanetest.Fixture>greet(Ljava/lang/String;)Ljava/lang/String;"},
          {"fail", {{kIn, kS32, "value"}}, kS32, "java:runvanetest.Fixture>fail(I)I!static"}});

    std::vector<TQValueRef> t_arguments = {Integer(21)};
    TQValueRef t_result = nullptr;
    ASSERT_TRUE(Call("twice", t_arguments, t_result)) << TakeMessage();
    EXPECT_EQ(AsInteger(t_result), 42);
    TQValueRelease(t_result);
    Release(t_arguments);

    t_arguments = {Integer(5)};
    TQValueRef t_object = nullptr;
    ASSERT_TRUE(Call("make", t_arguments, t_object)) << TakeMessage();
    Release(t_arguments);
    ASSERT_TRUE(TQTypeInfoConforms(TQValueGetTypeInfo(t_object), TQJavaGetObjectTypeInfo()));

    // The list gets its own reference to the object, since Release drops one for each argument and
    // t_object is used again until the end of the test. The object started at 5, so adding 3 gives
    // 8, and reading the field afterwards shows that the sum was stored.
    t_arguments = {TQValueRetain(t_object), Integer(3)};
    ASSERT_TRUE(Call("add", t_arguments, t_result)) << TakeMessage();
    EXPECT_EQ(AsInteger(t_result), 8);
    TQValueRelease(t_result);
    Release(t_arguments);

    t_arguments = {TQValueRetain(t_object)};
    ASSERT_TRUE(Call("count", t_arguments, t_result)) << TakeMessage();
    EXPECT_EQ(AsInteger(t_result), 8);
    TQValueRelease(t_result);
    Release(t_arguments);

    // Strings cross through the module's natives.
    TQValueRef t_name = nullptr;
    TQJavaStringToJString(TQSTR("vm"), &t_name);
    ASSERT_NE(t_name, nullptr) << TakeMessage();
    // Unlike the object, t_name is not retained: the list takes over its only reference, and
    // Release ends it.
    t_arguments = {TQValueRetain(t_object), t_name};
    ASSERT_TRUE(Call("greet", t_arguments, t_result)) << TakeMessage();
    TQStringRef t_text = nullptr;
    TQJavaStringFromJString(t_result, &t_text);
    ASSERT_NE(t_text, nullptr) << TakeMessage();
    EXPECT_EQ(Text(t_text), "hello vm");
    TQValueRelease(t_text);
    TQValueRelease(t_result);
    Release(t_arguments);

    // A Java exception fails the call; the process and the next call go on.
    t_arguments = {Integer(1)};
    EXPECT_FALSE(Call("fail", t_arguments, t_result));
    EXPECT_EQ(TakeErrorName(), "kestrix.java.NativeMethodCallError");
    // The failed call's argument is used again, so twice(1) must give 2. This only proves recovery
    // because TakeErrorName has already cleared the error.
    ASSERT_TRUE(Call("twice", t_arguments, t_result)) << TakeMessage();
    EXPECT_EQ(AsInteger(t_result), 2);
    TQValueRelease(t_result);
    Release(t_arguments);
    TQValueRelease(t_object);
}

TEST_F(JavaCallTest, BindingFailures)
{
    // The first two contradict their own signatures: "extra" declares one value for two Java ints,
    // and "notarget" has no parameter for the object an instance method needs. The last two are
    // well formed but name a method or class that does not exist, which gives a different error.
    Make({{"extra", {{kIn, kS32, "value"}}, kS32, "java:runvanetest.Fixture>twice(II)I!static"},
          {"notarget", {}, kS32, "java:runvanetest.Fixture>add(I)I"},
          {"missing", {{kIn, kS32, "value"}}, kS32, "java:runvanetest.Fixture>thrice(I)I!static"},
          {"noclass", {{kIn, kS32, "value"}}, kS32, "java:runvanetest.Nowhere>twice(I)I!static"}});
    const std::pair<const char *, const char *> kCases[] = {
        {"extra", "kestrix.java.BindingStringSignatureError"},
        {"notarget", "kestrix.java.BindingStringSignatureError"},
        {"missing", "kestrix.lang.ForeignHandlerBindingError"},
        {"noclass", "kestrix.lang.ForeignHandlerBindingError"},
    };
    for (const auto &t_case : kCases)
    {
        std::vector<TQValueRef> t_arguments = {Integer(1)};
        // This handler has no parameters, so its call must pass none. Emptying the list also keeps
        // the Release further down from meeting the same value twice.
        if (std::string(t_case.first) == "notarget")
            Release(t_arguments), t_arguments.clear();
        TQValueRef t_result = nullptr;
        EXPECT_FALSE(Call(t_case.first, t_arguments, t_result)) << t_case.first;
        EXPECT_EQ(TakeErrorName(), t_case.second) << t_case.first;
        Release(t_arguments);

        // Tolerant binding leaves it unbound without an error.
        bool t_bound = true;
        // The call itself succeeds; t_bound reports the outcome. It starts as true so that a false
        // afterwards must have been written by the call.
        EXPECT_TRUE(TQScriptTryBindForeignHandler(m_instance, Definition(t_case.first), t_bound)) << t_case.first;
        EXPECT_FALSE(t_bound);
        EXPECT_FALSE(TQErrorIsPending());
    }
}

TEST_F(JavaCallTest, NativesConvertAndWrap)
{
    TQDataRef t_data = nullptr;
    // The bytes cover zero, the largest positive Java byte and the smallest negative one. The
    // length is passed as 3 because the leading zero would end a C string at once.
    ASSERT_TRUE(TQDataCreateWithBytes(reinterpret_cast<const uint8_t *>("\x00\x7f\x80"), 3, t_data));
    TQValueRef t_array = nullptr;
    TQJavaDataToJByteArray(t_data, &t_array);
    ASSERT_NE(t_array, nullptr) << TakeMessage();
    TQDataRef t_back = nullptr;
    TQJavaDataFromJByteArray(t_array, &t_back);
    ASSERT_NE(t_back, nullptr) << TakeMessage();
    EXPECT_TRUE(TQValueIsEqualTo(t_back, t_data));

    TQStringRef t_class = nullptr;
    TQJavaGetClassName(t_array, &t_class);
    ASSERT_NE(t_class, nullptr) << TakeMessage();
    // The Java virtual machine's own name for the class of byte[].
    EXPECT_EQ(Text(t_class), "[B");

    void *t_pointer = nullptr;
    TQJavaUnwrapJObject(t_array, &t_pointer);
    EXPECT_EQ(t_pointer, TQJavaObjectGetObject(t_array));
    TQValueRef t_wrapped = nullptr;
    TQJavaWrapJObject(t_pointer, &t_wrapped);
    ASSERT_NE(t_wrapped, nullptr) << TakeMessage();
    // Only a non-null reference is asked for, since two JNI references to one object may differ as
    // pointers.
    EXPECT_NE(TQJavaObjectGetObject(t_wrapped), nullptr);

    // A value without a string: the native's own error, nothing stored.
    TQStringRef t_none = nullptr;
    TQValueRef t_null = nullptr;
    // Wrapping null still yields a value, one that holds no Java object, and this is what the two
    // conversions below have to refuse.
    TQJavaWrapJObject(nullptr, &t_null);
    ASSERT_NE(t_null, nullptr);
    TQJavaStringFromJString(t_null, &t_none);
    EXPECT_EQ(t_none, nullptr);
    EXPECT_EQ(TakeErrorName(), "com.kestrix.java.ConvertToStringError");
    // t_back still holds the earlier data and is released once below, so the failing conversion
    // must leave it alone.
    TQJavaDataFromJByteArray(t_null, &t_back);
    EXPECT_EQ(TakeErrorName(), "com.kestrix.java.ConvertToDataError");

    TQValueRelease(t_null);
    TQValueRelease(t_wrapped);
    TQValueRelease(t_class);
    TQValueRelease(t_back);
    TQValueRelease(t_array);
    TQValueRelease(t_data);
}

}  // namespace
