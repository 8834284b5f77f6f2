// The Java bridge against a real virtual machine: the test classes come from
// tests/foundation-java/classes on CLASSPATH.

#include "foundation/java.h"
#include "tests/foundation/test-support.h"

#include <csignal>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

using tq_test::ToStd;

// The type name of the pending error, which is cleared; "" when none.
std::string TakeErrorName()
{
    TQErrorRef t_error = nullptr;
    if (!TQErrorCatch(t_error))
        return "";
    std::string t_name = ToStd(TQNameGetString(TQNamedTypeInfoGetName(TQErrorGetType(t_error))));
    TQValueRelease(t_error);
    return t_name;
}

// Like TakeErrorName, this uses up the pending error, so a test that needs both name and message
// of one error has to catch it itself.
std::string TakeErrorMessage()
{
    TQErrorRef t_error = nullptr;
    if (!TQErrorCatch(t_error))
        return "";
    std::string t_message = ToStd(TQErrorGetMessage(t_error));
    TQValueRelease(t_error);
    return t_message;
}

// A foreign handler type of in parameters.
TQTypeInfoRef HandlerType(std::vector<TQTypeInfoRef> parameters, TQTypeInfoRef result)
{
    std::vector<TQHandlerTypeFieldInfo> t_fields;
    for (TQTypeInfoRef t_type : parameters)
        t_fields.push_back({t_type, kTQHandlerParameterModeIn});
    TQTypeInfoRef t_type = nullptr;
    // The caller owns the returned type and releases it.
    EXPECT_TRUE(TQForeignHandlerTypeInfoCreate(t_fields.data(), index_t(t_fields.size()), result, t_type));
    return t_type;
}

// The check compares type descriptions only, so the Java object type is enough and this fixture
// starts no virtual machine.
class JavaSignatureTest : public tq_test::NoPendingErrorTest
{
protected:
    void SetUp() override { ASSERT_TRUE(TQJavaCreateJavaObjectTypeInfo()); }
};

TEST_F(JavaSignatureTest, ChecksTheSignatureAgainstTheHandlerType)
{
    // Read in the test body because the type is created in SetUp; a member initialiser of this
    // fixture would run before that.
    TQTypeInfoRef J = TQJavaGetObjectTypeInfo();
    TQTypeInfoRef I = kTQSInt32TypeInfo;
    TQTypeInfoRef N = kTQNullTypeInfo;
    // For instance methods and fields the first parameter is the target object, which the
    // signature leaves out: {J, J} against "(Ljava/lang/String;)" is a target plus one argument.
    // Static calls and constructors have no target, so {I} fits "(I)". A constructor has "V" as
    // its signature but must return an object. Types have to match in width and in sign: a 64-bit
    // or an unsigned 32-bit integer does not fit "I". A class name without its closing semicolon
    // is refused.
    const struct
    {
        std::vector<TQTypeInfoRef> parameters;
        TQTypeInfoRef result;
        const char *arguments;
        const char *return_signature;
        TQJavaCallType call_type;
        bool fits;
    } kRows[] = {
        {{I}, I, "(I)", "I", kTQJavaCallTypeStatic, true},
        {{kTQSInt64TypeInfo}, I, "(I)", "I", kTQJavaCallTypeStatic, false},
        {{J, J}, N, "(Ljava/lang/String;)", "V", kTQJavaCallTypeInstance, true},
        {{J, J}, I, "(Ljava/lang/String;)", "V", kTQJavaCallTypeInstance, false},
        {{J, J}, J, "([B)", "[B", kTQJavaCallTypeNonVirtual, true},
        {{J, J}, N, "(Ljava/lang/String)", "V", kTQJavaCallTypeInstance, false},
        {{kTQSInt16TypeInfo}, N, "(C)", "V", kTQJavaCallTypeStatic, false},
        {{kTQUInt32TypeInfo}, N, "(I)", "V", kTQJavaCallTypeStatic, false},
        {{I}, J, "(I)", "V", kTQJavaCallTypeConstructor, true},
        {{I}, I, "(I)", "I", kTQJavaCallTypeConstructor, false},
        {{J, I}, N, "(I)", "V", kTQJavaCallTypeSetField, true},
        {{J, I}, I, "(I)", "I", kTQJavaCallTypeSetField, false},
        {{J}, I, "()", "I", kTQJavaCallTypeGetField, true},
        {{}, kTQDoubleTypeInfo, "()", "D", kTQJavaCallTypeGetStaticField, true},
        {{I}, N, "(I)", "V", kTQJavaCallTypeSetStaticField, true},
        {{I, I}, kTQBoolTypeInfo, "(I)", "Z", kTQJavaCallTypeInterface, true},
        // More entries than parameters: the call would read slots that are
        // not there.
        {{I}, I, "(II)", "I", kTQJavaCallTypeStatic, false},
        {{J}, I, "(I)", "I", kTQJavaCallTypeInstance, false},
        // No target, no new value.
        {{}, I, "()", "I", kTQJavaCallTypeInstance, false},
        {{}, I, "()", "I", kTQJavaCallTypeGetField, false},
        {{J}, N, "()", "V", kTQJavaCallTypeSetField, false},
        {{}, N, "()", "V", kTQJavaCallTypeSetStaticField, false},
    };
    int t_row = 0;
    for (const auto &t_case : kRows)
    {
        TQTypeInfoRef t_type = HandlerType(t_case.parameters, t_case.result);
        bool t_fits = TQJavaCheckSignature(t_type, TQSTR(t_case.arguments), TQSTR(t_case.return_signature),
                                           t_case.call_type);
        // The row number is needed in the message because several rows share the same argument
        // text.
        EXPECT_EQ(t_fits, t_case.fits) << "row " << t_row << " " << t_case.arguments;
        // A refusal must leave exactly this error, and a fit must leave none. Taking the error
        // also clears it for the next row.
        EXPECT_EQ(TakeErrorName(), t_case.fits ? "" : "kestrix.java.BindingStringSignatureError") << "row " << t_row;
        TQValueRelease(t_type);
        t_row++;
    }
}

// Stands for the engine's fatal-signal handler, which is in place before any
// Java runs: the virtual machine's own faults must never reach it.
void FatalSignal(int)
{
    static const char kText[] = "a fault reached the engine's handler\n";
    (void)!write(2, kText, sizeof(kText) - 1);
    // Only async-signal-safe calls such as write and _exit may be used here. Returning would run
    // the faulting instruction again, so the process ends at once, with a status that makes the
    // run count as failed.
    _exit(3);
}

// The virtual machine starts once for the whole program.
class JavaTest : public tq_test::NoPendingErrorTest
{
protected:
    static void SetUpTestSuite()
    {
        struct sigaction t_action = {};
        t_action.sa_handler = FatalSignal;
        sigemptyset(&t_action.sa_mask);
        // The machine must find this handler already in place when it starts. It then installs its
        // own SIGSEGV handler, which it needs for null checks in Java code, and a sigaction after
        // that would replace it.
        ASSERT_EQ(sigaction(SIGSEGV, &t_action, nullptr), 0);
        ASSERT_TRUE(TQSInitialize());
        ASSERT_TRUE(TQJavaCreateJavaObjectTypeInfo());
        // The error name is taken only when the start fails, since the streamed message is not
        // evaluated otherwise.
        ASSERT_TRUE(TQJavaVMInitialize()) << TakeErrorName();
    }

    // Looks the member up and calls it; the result storage is the caller's.
    bool Invoke(const char *class_name, const char *member, const char *arguments, const char *result,
                TQJavaCallType call_type, std::vector<TQTypeInfoRef> parameters, TQTypeInfoRef result_type,
                void *r_result, std::vector<void *> argument_pointers)
    {
        // Check, lookup and call run in that order, each only if the one before succeeded, so a
        // signature that does not fit never reaches the machine. The error of the first failing
        // step stays pending for the test to read. Each argument pointer is the address of the
        // argument's storage, for an object the address of the TQValueRef variable, with the
        // target first where there is one.
        TQTypeInfoRef t_type = HandlerType(parameters, result_type);
        bool t_success = TQJavaCheckSignature(t_type, TQSTR(arguments), TQSTR(result), call_type);
        void *t_id = t_success ? TQJavaGetMethodId(TQNAME(class_name), TQSTR(member), TQSTR(arguments),
                                                   TQSTR(result), call_type)
                               : nullptr;
        // The null test keeps the error of a failed lookup as the result instead of going on to
        // the call.
        t_success = t_id != nullptr && TQJavaCallJNIMethod(TQNAME(class_name), t_id, call_type, t_type, r_result,
                                                            argument_pointers.data());
        TQValueRelease(t_type);
        return t_success;
    }

    // The caller owns the Java string object and releases it.
    static TQValueRef JString(const char *text)
    {
        TQValueRef t_object = nullptr;
        EXPECT_TRUE(TQJavaConvertStringRefToJString(TQSTR(text), t_object));
        return t_object;
    }

    static std::string Text(TQValueRef object)
    {
        TQStringRef t_string = nullptr;
        // A marker instead of "" keeps a value that is not a string apart from an empty Java
        // string.
        if (!TQJavaConvertJStringToStringRef(object, t_string))
            return "<none>";
        std::string t_text = ToStd(t_string);
        TQValueRelease(t_string);
        return t_text;
    }

    // Fixture members are initialised when a test object is constructed, which is after
    // SetUpTestSuite has created this type.
    TQTypeInfoRef J = TQJavaGetObjectTypeInfo();
    TQTypeInfoRef I = kTQSInt32TypeInfo;
    TQTypeInfoRef N = kTQNullTypeInfo;
};

TEST_F(JavaTest, StartsOnceAndCallsAStaticIntMethod)
{
    // The suite set-up has already started the machine, so this is a repeated start, and it has to
    // report success.
    EXPECT_TRUE(TQJavaVMInitialize());
    int32_t t_value = 21, t_result = 0;
    ASSERT_TRUE(Invoke("runvanetest.Fixture", "twice", "(I)", "I", kTQJavaCallTypeStatic, {I}, I, &t_result,
                       {&t_value}));
    EXPECT_EQ(t_result, 42);
}

TEST_F(JavaTest, PassesEveryPrimitiveWidth)
{
    // The values are chosen to expose a wrong width: a negative byte, a short that does not fit in
    // a byte and a long that does not fit in 32 bits.
    int8_t t_byte = -3;
    int16_t t_short = 300;
    int64_t t_long = int64_t(1) << 40;
    double t_double = 2.5;
    float t_float = 4.0f;
    bool t_bool = false;
    int64_t t_result = 0;
    ASSERT_TRUE(Invoke("runvanetest.Fixture", "mix", "(BSJDFZ)", "J", kTQJavaCallTypeStatic,
                       {kTQSInt8TypeInfo, kTQSInt16TypeInfo, kTQSInt64TypeInfo, kTQDoubleTypeInfo, kTQFloatTypeInfo,
                        kTQBoolTypeInfo},
                       kTQSInt64TypeInfo, &t_result, {&t_byte, &t_short, &t_long, &t_double, &t_float, &t_bool}));
    // The expected value is -1099511628079, which is also beyond 32 bits, so the result has to
    // come back at full width with its sign.
    EXPECT_EQ(t_result, -((int64_t(1) << 40) + 303));
}

TEST_F(JavaTest, ConstructsAndUsesMethodsAndFields)
{
    int32_t t_start = 5;
    TQValueRef t_object = nullptr;
    // The member name for a constructor is "new". Its signature says "V", yet the new object is
    // stored in the result.
    ASSERT_TRUE(Invoke("runvanetest.Fixture", "new", "(I)", "V", kTQJavaCallTypeConstructor, {I}, J, &t_object,
                       {&t_start}));
    ASSERT_NE(t_object, nullptr);
    EXPECT_NE(TQJavaObjectGetObject(t_object), nullptr);

    // The object starts at 5, so adding 3 makes the method return 8, and the field read below must
    // see the same 8.
    int32_t t_amount = 3, t_count = 0;
    ASSERT_TRUE(Invoke("runvanetest.Fixture", "add", "(I)", "I", kTQJavaCallTypeInstance, {J, I}, I, &t_count,
                       {&t_object, &t_amount}));
    EXPECT_EQ(t_count, 8);

    int32_t t_field = 0;
    ASSERT_TRUE(Invoke("runvanetest.Fixture", "count", "()", "I", kTQJavaCallTypeGetField, {J}, I, &t_field,
                       {&t_object}));
    EXPECT_EQ(t_field, 8);
    // Reading a field puts its type in the return signature, "()" and "I"; writing puts it in the
    // arguments, "(I)" and "V". A write has no result, so the result storage may be null.
    int32_t t_new = 40;
    ASSERT_TRUE(Invoke("runvanetest.Fixture", "count", "(I)", "V", kTQJavaCallTypeSetField, {J, I}, N, nullptr,
                       {&t_object, &t_new}));
    ASSERT_TRUE(Invoke("runvanetest.Fixture", "count", "()", "I", kTQJavaCallTypeGetField, {J}, I, &t_field,
                       {&t_object}));
    EXPECT_EQ(t_field, 40);

    TQValueRef t_label = JString("changed");
    ASSERT_TRUE(Invoke("runvanetest.Fixture", "label", "(Ljava/lang/String;)", "V", kTQJavaCallTypeSetStaticField,
                       {J}, N, nullptr, {&t_label}));
    TQValueRef t_read = nullptr;
    ASSERT_TRUE(Invoke("runvanetest.Fixture", "label", "()", "Ljava/lang/String;", kTQJavaCallTypeGetStaticField, {},
                       J, &t_read, {}));
    EXPECT_EQ(Text(t_read), "changed");
    // Reading the field back gives a new wrapper value, not the one that was stored, although the
    // text is the same.
    EXPECT_NE(t_read, t_label);
    EXPECT_TRUE(TQValueIsEqualTo(t_read, t_read));

    TQStringRef t_class = nullptr;
    ASSERT_TRUE(TQJavaGetJObjectClassName(t_object, t_class));
    EXPECT_EQ(ToStd(t_class), "runvanetest.Fixture");
    TQValueRelease(t_class);
    // The address differs from run to run, so only the start of the description is compared; rfind
    // with position 0 matches just there.
    EXPECT_EQ(tq_test::Describe(t_object).rfind("<java: runvanetest.Fixture - address: ", 0), 0u);

    TQValueRelease(t_read);
    TQValueRelease(t_label);
    TQValueRelease(t_object);
}

TEST_F(JavaTest, CallsAStringMethod)
{
    TQValueRef t_object = nullptr;
    ASSERT_TRUE(Invoke("runvanetest.Fixture", "new", "()", "V", kTQJavaCallTypeConstructor, {}, J, &t_object, {}));
    // The two escaped bytes are one non-ASCII letter in UTF-8. It passes into Java and back, so a
    // wrong conversion in either direction changes the result.
    TQValueRef t_name = JString("w\xc3\xb6rld");
    TQValueRef t_result = nullptr;
    ASSERT_TRUE(Invoke("runvanetest.Fixture", "greet", "(Ljava/lang/String;)", "Ljava/lang/String;",
                       kTQJavaCallTypeInstance, {J, J}, J, &t_result, {&t_object, &t_name}));
    EXPECT_EQ(Text(t_result), "hello w\xc3\xb6rld");
    TQValueRelease(t_result);
    TQValueRelease(t_name);
    TQValueRelease(t_object);
}

TEST_F(JavaTest, RoundTripsByteArrays)
{
    // The byte 0xff is -1 in Java, where bytes are signed, and has to return as 0xff.
    TQDataRef t_data = tq_test::MakeData(std::string("\x01\x02\xff", 3));
    TQValueRef t_array = nullptr;
    ASSERT_TRUE(TQJavaConvertDataRefToJByteArray(t_data, t_array));
    TQValueRef t_reversed = nullptr;
    ASSERT_TRUE(Invoke("runvanetest.Fixture", "reversed", "([B)", "[B", kTQJavaCallTypeStatic, {J}, J, &t_reversed,
                       {&t_array}));
    TQDataRef t_back = nullptr;
    ASSERT_TRUE(TQJavaConvertJByteArrayToDataRef(t_reversed, t_back));
    EXPECT_EQ(tq_test::BytesOf(t_back), std::string("\xff\x02\x01", 3));

    // Empty data is Java null, which converts back to nothing.
    TQValueRef t_null = nullptr;
    ASSERT_TRUE(TQJavaConvertDataRefToJByteArray(kTQEmptyData, t_null));
    // The conversion gives a value all the same: the wrapper exists and the Java reference inside
    // it is null.
    EXPECT_EQ(TQJavaObjectGetObject(t_null), nullptr);
    TQDataRef t_none = nullptr;
    EXPECT_FALSE(TQJavaConvertJByteArrayToDataRef(t_null, t_none));
    // The conversion back returns false without an error, so a caller cannot treat the false
    // result as proof of a pending error.
    EXPECT_FALSE(TQErrorIsPending());

    TQValueRelease(t_none);
    TQValueRelease(t_null);
    TQValueRelease(t_back);
    TQValueRelease(t_reversed);
    TQValueRelease(t_array);
    TQValueRelease(t_data);
}

TEST_F(JavaTest, ANullResultStoresNoValue)
{
    // Starts as a non-null value, so the null afterwards shows that the call has written to the
    // storage. Success with a null result is valid and is not a failure.
    TQValueRef t_result = kTQTrue;
    ASSERT_TRUE(Invoke("runvanetest.Fixture", "nothing", "()", "Ljava/lang/Object;", kTQJavaCallTypeStatic, {}, J,
                       &t_result, {}));
    EXPECT_EQ(t_result, nullptr);
}

TEST_F(JavaTest, AJavaExceptionBecomesTheCallErrorAndTheNextCallWorks)
{
    int32_t t_value = 1, t_result = 0;
    EXPECT_FALSE(Invoke("runvanetest.Fixture", "fail", "(I)", "I", kTQJavaCallTypeStatic, {I}, I, &t_result,
                        {&t_value}));
    EXPECT_EQ(TakeErrorName(), "kestrix.java.NativeMethodCallError");

    // A null target is found by the virtual machine's own SIGSEGV handler.
    TQValueRef t_null = nullptr;
    // A wrapper around Java null, which passes the signature check as an object and causes trouble
    // only inside the Java method.
    ASSERT_TRUE(TQJavaObjectCreate(nullptr, t_null));
    EXPECT_FALSE(Invoke("runvanetest.Fixture", "length", "(Ljava/lang/String;)", "I", kTQJavaCallTypeStatic, {J}, I,
                        &t_result, {&t_null}));
    EXPECT_EQ(TakeErrorName(), "kestrix.java.NativeMethodCallError");
    TQValueRelease(t_null);

    // JNI allows hardly any call while an exception is pending, so this succeeds only if the two
    // failures above have cleared theirs. It doubles 1 to 2.
    ASSERT_TRUE(Invoke("runvanetest.Fixture", "twice", "(I)", "I", kTQJavaCallTypeStatic, {I}, I, &t_result,
                       {&t_value}));
    EXPECT_EQ(t_result, 2);
}

TEST_F(JavaTest, AMissingMemberOrClassIsTheIdError)
{
    const struct
    {
        const char *class_name;
        const char *member;
    } kRows[] = {{"runvanetest.Fixture", "absent"}, {"runvanetest.Absent", "twice"}};
    // A missing member and a missing class are reported with the same error, so its name alone
    // does not tell which one it was.
    for (const auto &t_row : kRows)
    {
        EXPECT_EQ(TQJavaGetMethodId(TQNAME(t_row.class_name), TQSTR(t_row.member), TQSTR("(I)"), TQSTR("I"),
                                    kTQJavaCallTypeStatic),
                  nullptr);
        EXPECT_EQ(TakeErrorName(), "kestrix.java.NativeMethodIdError") << t_row.class_name;
    }
    // A null id fails quietly.
    TQTypeInfoRef t_type = HandlerType({}, kTQNullTypeInfo);
    EXPECT_FALSE(TQJavaCallJNIMethod(TQNAME("runvanetest.Fixture"), nullptr, kTQJavaCallTypeStatic, t_type, nullptr,
                                     nullptr));
    EXPECT_FALSE(TQErrorIsPending());
    TQValueRelease(t_type);
}

////////////////////////////////////////////////////////////////////////////////
// Interface proxies

// A handler whose invocation runs a C function of the test.
typedef bool (*Body)(TQValueRef *arguments, uindex_t count, TQValueRef &r_result);

// The context is the handler's own storage, which holds the bytes of the function pointer given to
// MakeHandler. They are copied out with memcpy because the storage is untyped.
bool InvokeBody(void *context, TQValueRef *arguments, uindex_t count, TQValueRef &r_result)
{
    Body t_body;
    memcpy(&t_body, context, sizeof(t_body));
    return t_body(arguments, count, r_result);
}

// The first field is the number of bytes of context to keep, here one function pointer. That needs
// no clean-up, so the remaining callbacks stay null.
const TQHandlerCallbacks kBodyCallbacks = {sizeof(Body), nullptr, InvokeBody, nullptr, nullptr};

// Builds an ordinary handler type, unlike HandlerType, which makes foreign ones: these handlers
// are called from Java, not the other way round. The caller owns the handler.
TQHandlerRef MakeHandler(std::vector<TQTypeInfoRef> parameters, TQTypeInfoRef result, Body body)
{
    std::vector<TQHandlerTypeFieldInfo> t_fields;
    for (TQTypeInfoRef t_type : parameters)
        t_fields.push_back({t_type, kTQHandlerParameterModeIn});
    TQTypeInfoRef t_type = nullptr;
    EXPECT_TRUE(TQHandlerTypeInfoCreate(t_fields.data(), index_t(t_fields.size()), result, t_type));
    TQHandlerRef t_handler = nullptr;
    EXPECT_TRUE(TQHandlerCreate(t_type, &kBodyCallbacks, &body, t_handler));
    TQValueRelease(t_type);
    return t_handler;
}

// What the handler bodies received, in call order. It is global because the bodies are plain
// functions and cannot reach the fixture; SetUp empties it.
std::vector<std::string> s_calls;

// Answers the Java string it is given with an exclamation mark.
bool Exclaim(TQValueRef *arguments, uindex_t count, TQValueRef &r_result)
{
    TQStringRef t_text = nullptr;
    if (count != 1 || !TQJavaConvertJStringToStringRef(arguments[0], t_text))
        return false;
    s_calls.push_back(ToStd(t_text));
    TQStringRef t_answer = nullptr;
    // The && matters: the answer is converted only once it has been formatted. "ping" becomes
    // "ping!" and goes back as a Java string.
    bool t_success = TQStringFormat(t_answer, "%@!", t_text) && TQJavaConvertStringRefToJString(t_answer, r_result);
    TQValueRelease(t_answer);
    TQValueRelease(t_text);
    return t_success;
}

bool Record(TQValueRef *arguments, uindex_t count, TQValueRef &r_result)
{
    TQStringRef t_text = nullptr;
    if (count != 1 || !TQJavaConvertJStringToStringRef(arguments[0], t_text))
        return false;
    // The prefix shows which handler was called when two of them write to s_calls.
    s_calls.push_back("first " + ToStd(t_text));
    TQValueRelease(t_text);
    // A method without a result still has to supply a value, the null value, retained so that the
    // receiver gets a reference of its own.
    r_result = TQValueRetain(kTQNull);
    return true;
}

// Used where the proxy is refused, so the tests need its handler type and do not expect this body
// to run.
bool Nothing(TQValueRef *, uindex_t, TQValueRef &r_result)
{
    r_result = TQValueRetain(kTQNull);
    return true;
}

class JavaProxyTest : public JavaTest
{
protected:
    // The proxy of the interface for the handler value, or null.
    TQValueRef Proxy(const char *interface_name, TQValueRef handlers)
    {
        TQValueRef t_proxy = nullptr;
        // An interface request goes through the same path as a call, with "interface" as the
        // member and empty signatures. The one argument is the handler value, either a handler or
        // an array of them. On failure the error stays pending for the test.
        if (!Invoke(interface_name, "interface", "", "", kTQJavaCallTypeInterface, {kTQNullTypeInfo}, J, &t_proxy,
                    {&handlers}))
            return nullptr;
        return t_proxy;
    }

    TQArrayRef Handlers(std::vector<std::pair<const char *, TQValueRef>> entries)
    {
        TQArrayRef t_array = nullptr;
        EXPECT_TRUE(TQArrayCreateMutable(t_array));
        for (auto &t_entry : entries)
        {
            EXPECT_TRUE(TQArrayStoreValue(t_array, false, TQNAME(t_entry.first), t_entry.second));
            // The array keeps its own reference, so the one passed in is given up here. Callers
            // can therefore create handlers right in the list, but must not release them again.
            TQValueRelease(t_entry.second);
        }
        return t_array;
    }

    void SetUp() override { s_calls.clear(); }
};

TEST_F(JavaProxyTest, JavaCallsASingleHandlerBack)
{
    TQHandlerRef t_handler = MakeHandler({J}, J, Exclaim);
    // A bare handler without a name is enough because this interface has a single callback method;
    // with several it would be refused as ambiguous.
    TQValueRef t_proxy = Proxy("runvanetest.Listener", t_handler);
    ASSERT_NE(t_proxy, nullptr) << TakeErrorMessage();

    TQValueRef t_argument = JString("ping");
    TQValueRef t_result = nullptr;
    ASSERT_TRUE(Invoke("runvanetest.Fixture", "fire", "(Lrunvanetest/Listener;Ljava/lang/Object;)",
                       "Ljava/lang/Object;", kTQJavaCallTypeStatic, {J, J}, J, &t_result, {&t_proxy, &t_argument}));
    // The recorded call shows the argument arriving from Java, and the result below shows the
    // answer returning through it.
    EXPECT_EQ(s_calls, std::vector<std::string>{"ping"});
    EXPECT_EQ(Text(t_result), "ping!");

    TQValueRelease(t_result);
    TQValueRelease(t_argument);
    TQValueRelease(t_proxy);
    TQValueRelease(t_handler);
}

TEST_F(JavaProxyTest, AnArrayNamesTheHandlerOfEachMethod)
{
    // The keys are matched to method names without regard to case: "FIRST" serves the method
    // first. The result types differ because first returns nothing and second returns an object.
    TQArrayRef t_handlers = Handlers({{"FIRST", MakeHandler({J}, N, Record)}, {"second", MakeHandler({J}, J, Exclaim)}});
    TQValueRef t_proxy = Proxy("runvanetest.Pair", t_handlers);
    ASSERT_NE(t_proxy, nullptr) << TakeErrorMessage();
    TQValueRef t_result = nullptr;
    ASSERT_TRUE(Invoke("runvanetest.Fixture", "firePair", "(Lrunvanetest/Pair;)", "Ljava/lang/String;",
                       kTQJavaCallTypeStatic, {J}, J, &t_result, {&t_proxy}));
    EXPECT_EQ(s_calls, (std::vector<std::string>{"first one", "two"}));
    EXPECT_EQ(Text(t_result), "two!");
    TQValueRelease(t_result);
    TQValueRelease(t_proxy);
    TQValueRelease(t_handlers);
}

TEST_F(JavaProxyTest, AMethodWithoutAHandlerFailsTheCall)
{
    TQArrayRef t_handlers = Handlers({{"first", MakeHandler({J}, N, Record)}});
    TQValueRef t_proxy = Proxy("runvanetest.Pair", t_handlers);
    // An array that leaves a method out is accepted; the gap shows only when Java calls that
    // method.
    ASSERT_NE(t_proxy, nullptr) << TakeErrorMessage();
    TQValueRef t_result = nullptr;
    EXPECT_FALSE(Invoke("runvanetest.Fixture", "firePair", "(Lrunvanetest/Pair;)", "Ljava/lang/String;",
                        kTQJavaCallTypeStatic, {J}, J, &t_result, {&t_proxy}));
    EXPECT_EQ(TakeErrorMessage(), "callback handler not found for listener method second");
    // The failure does not undo earlier callbacks: first had already run when second was found to
    // have no handler.
    EXPECT_EQ(s_calls, std::vector<std::string>{"first one"});
    TQValueRelease(t_result);
    TQValueRelease(t_proxy);
    TQValueRelease(t_handlers);
}

TEST_F(JavaProxyTest, RefusesHandlersThatDoNotFitTheInterface)
{
    const struct
    {
        const char *interface_name;
        // Each row owns one reference, created when the table is built and released at the end of
        // its loop turn.
        TQValueRef handlers;
        const char *message;
    } kRows[] = {
        {"runvanetest.Empty", MakeHandler({J}, J, Nothing), "Target interface has no callback methods"},
        {"runvanetest.Pair", MakeHandler({J}, J, Nothing),
         "Ambiguous callback assignment - target interface has multiple callback methods"},
        {"runvanetest.Pair", Handlers({{"third", MakeHandler({J}, N, Nothing)}}), "No callback method with name third"},
        {"runvanetest.Listener", MakeHandler({I}, J, Nothing),
         "Callback handler <handler> parameters must conform to JObject type"},
        {"runvanetest.Listener", MakeHandler({J, J}, J, Nothing),
         "Wrong number of parameters for callback handler <handler>: expected 1"},
        {"runvanetest.Listener", MakeHandler({J}, N, Nothing), "Mismatched return parameter for callback handler <handler>"},
        {"runvanetest.Pair", Handlers({{"first", MakeHandler({J}, J, Nothing)}}),
         "Mismatched return parameter for callback handler <handler>"},
    };
    for (const auto &t_row : kRows)
    {
        EXPECT_EQ(Proxy(t_row.interface_name, t_row.handlers), nullptr) << t_row.message;
        // Caught by hand because both the type name and the message of the same error are
        // compared.
        TQErrorRef t_error = nullptr;
        ASSERT_TRUE(TQErrorCatch(t_error)) << t_row.message;
        EXPECT_EQ(ToStd(TQNameGetString(TQNamedTypeInfoGetName(TQErrorGetType(t_error)))),
                  "kestrix.java.InterfaceCallbackSignatureError");
        EXPECT_EQ(ToStd(TQErrorGetMessage(t_error)), t_row.message);
        TQValueRelease(t_error);
        TQValueRelease(t_row.handlers);
    }
}

}  // namespace
