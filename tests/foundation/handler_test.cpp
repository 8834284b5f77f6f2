// Handler values: invocation, descriptions, identity, and native callers
// reaching a handler through its closure.

#include "foundation/foreign.h"
#include "foundation/handler.h"
#include "tests/foundation/test-support.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{

using tq_test::Describe;
using tq_test::ExpectValueCopyIsSame;
using tq_test::ToStd;

// Each test handler runs a plain function kept in its context.
using InvokeFunction = bool (*)(TQValueRef *arguments, uindex_t count, TQValueRef &r_result);

struct TestContext
{
    InvokeFunction function;
};

bool InvokeTest(void *context, TQValueRef *arguments, uindex_t count, TQValueRef &r_result)
{
    return static_cast<TestContext *>(context)->function(arguments, count, r_result);
}

bool DescribeTest(void *, TQStringRef &r_description)
{
    return TQStringCreateWithCString("test.handler()", r_description);
}

const TQHandlerCallbacks kCallbacks = {sizeof(TestContext), nullptr, InvokeTest, nullptr, nullptr};
const TQHandlerCallbacks kDescribedCallbacks = {sizeof(TestContext), nullptr, InvokeTest, DescribeTest, nullptr};

// What the last invocation received (retained) and how often handlers ran.
std::vector<TQValueRef> s_received;
int s_invocations = 0;

void ForgetReceived()
{
    for (TQValueRef t_value : s_received)
        TQValueRelease(t_value);
    s_received.clear();
}

bool Record(TQValueRef *arguments, uindex_t count, TQValueRef &r_result)
{
    s_invocations++;
    ForgetReceived();
    for (uindex_t i = 0; i < count; i++)
        s_received.push_back(TQValueRetain(arguments[i]));
    r_result = TQValueRetain(kTQNull);
    return true;
}

class HandlerTest : public tq_test::ClearErrorTest
{
protected:
    void SetUp() override
    {
        ClearErrorTest::SetUp();
        s_invocations = 0;
    }

    void TearDown() override
    {
        ForgetReceived();
        for (TQValueRef t_value : m_owned)
            TQValueRelease(t_value);
        TQErrorReset();
    }

    // A handler type of (type, mode) pairs and a return type; kept until the
    // test ends.
    TQTypeInfoRef Type(std::vector<TQHandlerTypeFieldInfo> parameters, TQTypeInfoRef return_type)
    {
        TQTypeInfoRef t_type = nullptr;
        EXPECT_TRUE(TQHandlerTypeInfoCreate(parameters.data(), index_t(parameters.size()), return_type, t_type));
        m_owned.push_back(t_type);
        return t_type;
    }

    TQHandlerRef Handler(TQTypeInfoRef type, InvokeFunction function,
                         const TQHandlerCallbacks *callbacks = &kCallbacks)
    {
        TestContext t_context = {function};
        TQHandlerRef t_handler = nullptr;
        EXPECT_TRUE(TQHandlerCreate(type, callbacks, &t_context, t_handler));
        m_owned.push_back(t_handler);
        return t_handler;
    }

    template <typename F>
    F FunctionOf(TQHandlerRef handler)
    {
        void *t_function = nullptr;
        EXPECT_TRUE(TQHandlerGetFunctionPtr(handler, t_function));
        return reinterpret_cast<F>(t_function);
    }

    static std::string PendingMessage()
    {
        if (!TQErrorIsPending())
            return "<none>";
        return ToStd(TQErrorGetMessage(TQErrorPeek()));
    }

    std::vector<TQValueRef> m_owned;
};

////////////////////////////////////////////////////////////////////////////////
// Native callers

TEST_F(HandlerTest, NativeCallerConvertsArgumentsAndResult)
{
    // result = 2 * a + b, exported into a 32-bit signed integer (truncated).
    TQTypeInfoRef t_type = Type(
        {{kTQSInt32TypeInfo, kTQHandlerParameterModeIn}, {kTQDoubleTypeInfo, kTQHandlerParameterModeIn}},
        kTQSInt32TypeInfo);
    TQHandlerRef t_handler = Handler(t_type, [](TQValueRef *arguments, uindex_t count, TQValueRef &r_result) {
        if (count != 2 || TQValueGetTypeCode(arguments[0]) != kTQValueTypeCodeNumber ||
            TQValueGetTypeCode(arguments[1]) != kTQValueTypeCodeNumber)
            return false;
        double t_value = 2 * TQNumberFetchAsReal(static_cast<TQNumberRef>(arguments[0])) +
                         TQNumberFetchAsReal(static_cast<TQNumberRef>(arguments[1]));
        TQNumberRef t_number;
        if (!TQNumberCreateWithReal(t_value, t_number))
            return false;
        r_result = t_number;
        return true;
    });
    auto t_function = FunctionOf<int32_t (*)(int32_t, double)>(t_handler);
    ASSERT_NE(t_function, nullptr);

    struct Case
    {
        int32_t a;
        double b;
        int32_t expected;
    };
    const Case kCases[] = {{20, 1.75, 41}, {-7, 0.5, -13}, {0, 0.0, 0}, {1000000, -0.25, 1999999}};
    for (const Case &t_case : kCases)
    {
        EXPECT_EQ(t_function(t_case.a, t_case.b), t_case.expected) << t_case.a << ", " << t_case.b;
        EXPECT_FALSE(TQErrorIsPending());
    }
}

TEST_F(HandlerTest, NativeCallerWithNarrowTypes)
{
    // A uint16 argument arrives as a number; a negative sint8 result comes back
    // with its sign.
    TQTypeInfoRef t_type = Type({{kTQUInt16TypeInfo, kTQHandlerParameterModeIn}}, kTQSInt8TypeInfo);
    TQHandlerRef t_handler = Handler(t_type, [](TQValueRef *arguments, uindex_t, TQValueRef &r_result) {
        TQNumberRef t_number;
        if (!TQNumberCreateWithInteger(-int32_t(TQNumberFetchAsInteger(static_cast<TQNumberRef>(arguments[0]))),
                                       t_number))
            return false;
        r_result = t_number;
        return true;
    });
    auto t_function = FunctionOf<int8_t (*)(uint16_t)>(t_handler);
    EXPECT_EQ(t_function(3), -3);
    EXPECT_EQ(t_function(128), -128);
}

TEST_F(HandlerTest, NativeCallerPassesValueReferences)
{
    // Non-foreign types travel as value references; the caller owns the result.
    TQTypeInfoRef t_type = Type({{kTQStringTypeInfo, kTQHandlerParameterModeIn}}, kTQStringTypeInfo);
    TQHandlerRef t_handler = Handler(t_type, [](TQValueRef *arguments, uindex_t, TQValueRef &r_result) {
        TQStringRef t_string;
        if (!TQStringFormat(t_string, "<%@>", arguments[0]))
            return false;
        r_result = t_string;
        return true;
    });
    auto t_function = FunctionOf<TQValueRef (*)(TQValueRef)>(t_handler);
    TQStringRef t_argument = tq_test::MakeString("abc");
    uint32_t t_count = TQValueGetRetainCount(t_argument);
    TQValueRef t_result = t_function(t_argument);
    ASSERT_NE(t_result, nullptr);
    EXPECT_EQ(ToStd(static_cast<TQStringRef>(t_result)), "<abc>");
    EXPECT_EQ(TQValueGetRetainCount(t_result), 1u);
    EXPECT_EQ(TQValueGetRetainCount(t_argument), t_count);
    TQValueRelease(t_result);
    TQValueRelease(t_argument);
}

TEST_F(HandlerTest, NativeCallerPointerAndUnsignedArguments)
{
    TQTypeInfoRef t_type = Type(
        {{kTQPointerTypeInfo, kTQHandlerParameterModeIn}, {kTQUInt32TypeInfo, kTQHandlerParameterModeIn}},
        kTQNullTypeInfo);
    TQHandlerRef t_handler = Handler(t_type, Record);
    auto t_function = FunctionOf<void (*)(void *, uint32_t)>(t_handler);

    t_function(nullptr, 7);
    ASSERT_EQ(s_received.size(), 2u);
    EXPECT_EQ(s_received[0], kTQNull);
    ASSERT_EQ(TQValueGetTypeCode(s_received[1]), kTQValueTypeCodeNumber);
    EXPECT_EQ(TQNumberFetchAsUnsignedInteger(static_cast<TQNumberRef>(s_received[1])), 7u);

    int t_target = 0;
    t_function(&t_target, 4294967295u);
    ASSERT_EQ(s_received.size(), 2u);
    ASSERT_EQ(TQValueGetTypeCode(s_received[0]), kTQValueTypeCodeForeignValue);
    EXPECT_EQ(TQValueGetTypeInfo(s_received[0]), kTQPointerTypeInfo);
    void *t_pointer;
    memcpy(&t_pointer, TQForeignValueGetContentsPtr(s_received[0]), sizeof(t_pointer));
    EXPECT_EQ(t_pointer, &t_target);
    EXPECT_EQ(TQNumberFetchAsReal(static_cast<TQNumberRef>(s_received[1])), 4294967295.0);
    EXPECT_FALSE(TQErrorIsPending());
}

TEST_F(HandlerTest, FunctionPointerIsMadeOnce)
{
    TQHandlerRef t_handler = Handler(Type({}, kTQNullTypeInfo), Record);
    void *t_first = nullptr;
    void *t_second = nullptr;
    void *t_other_abi = nullptr;
    ASSERT_TRUE(TQHandlerGetFunctionPtr(t_handler, t_first));
    ASSERT_TRUE(TQHandlerGetFunctionPtr(t_handler, t_second));
    ASSERT_TRUE(TQHandlerGetFunctionPtrWithAbi(t_handler, 7, t_other_abi));
    EXPECT_EQ(t_first, t_second);
    EXPECT_EQ(t_first, t_other_abi);
    reinterpret_cast<void (*)()>(t_first)();
    EXPECT_EQ(s_invocations, 1);
}

TEST_F(HandlerTest, ClosureRefusesOutParameters)
{
    TQTypeInfoRef t_type = Type(
        {{kTQSInt32TypeInfo, kTQHandlerParameterModeIn}, {kTQSInt32TypeInfo, kTQHandlerParameterModeOut}},
        kTQNullTypeInfo);
    auto t_function = FunctionOf<void (*)(int32_t, int32_t *)>(Handler(t_type, Record));
    int32_t t_storage = 5;
    t_function(1, &t_storage);
    EXPECT_EQ(s_invocations, 0);
    EXPECT_EQ(t_storage, 5);
    EXPECT_EQ(PendingMessage(), "closures only support in arguments");
    EXPECT_EQ(TQErrorGetType(TQErrorPeek()), kTQUnimplementedErrorTypeInfo);
}

TEST_F(HandlerTest, ClosureRefusesMoreThanSixteenParameters)
{
    std::vector<TQHandlerTypeFieldInfo> t_parameters(17, {kTQSInt32TypeInfo, kTQHandlerParameterModeIn});
    TQHandlerRef t_handler = Handler(Type(t_parameters, kTQSInt32TypeInfo), Record);
    using Function17 = int32_t (*)(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                   int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t);
    auto t_function = FunctionOf<Function17>(t_handler);
    ASSERT_NE(t_function, nullptr);
    t_function(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17);
    EXPECT_EQ(s_invocations, 0);
    EXPECT_EQ(PendingMessage(), "closures only supported for handlers with at most 16 parameters");
}

TEST_F(HandlerTest, ClosureFailureLeavesTheErrorPending)
{
    TQTypeInfoRef t_type = Type({{kTQSInt32TypeInfo, kTQHandlerParameterModeIn}}, kTQSInt32TypeInfo);
    auto t_function = FunctionOf<int32_t (*)(int32_t)>(
        Handler(t_type, [](TQValueRef *, uindex_t, TQValueRef &) { return TQErrorThrowGeneric(TQSTR("boom")); }));
    t_function(1);
    ASSERT_TRUE(TQErrorIsPending());
    EXPECT_EQ(TQErrorGetType(TQErrorPeek()), kTQGenericErrorTypeInfo);
}

TEST_F(HandlerTest, UnboundParameterTypeFailsTheFunctionPointer)
{
    TQNameRef t_name = tq_test::MakeName("test.handler.Unbound");
    TQTypeInfoRef t_named = nullptr;
    ASSERT_TRUE(TQNamedTypeInfoCreate(t_name, t_named));
    TQValueRelease(t_name);
    m_owned.push_back(t_named);

    TQHandlerRef t_handler = Handler(Type({{t_named, kTQHandlerParameterModeIn}}, kTQNullTypeInfo), Record);
    void *t_function = nullptr;
    EXPECT_FALSE(TQHandlerGetFunctionPtr(t_handler, t_function));
    ASSERT_TRUE(TQErrorIsPending());
    EXPECT_EQ(TQErrorGetType(TQErrorPeek()), kTQUnboundTypeErrorTypeInfo);
    TQErrorReset();

    // Binding it later lets the layout be built.
    ASSERT_TRUE(TQNamedTypeInfoBind(t_named, kTQNumberTypeInfo));
    EXPECT_TRUE(TQHandlerGetFunctionPtr(t_handler, t_function));
    EXPECT_TRUE(TQNamedTypeInfoUnbind(t_named));
}

TEST_F(HandlerTest, CallInterfacesAreCachedPerConvention)
{
    TQTypeInfoRef t_type = Type({{kTQSInt32TypeInfo, kTQHandlerParameterModeIn},
                                 {kTQSInt32TypeInfo, kTQHandlerParameterModeInOut},
                                 {kTQStringTypeInfo, kTQHandlerParameterModeIn}},
                                kTQNullTypeInfo);
    ffi_cif *t_default = nullptr;
    ffi_cif *t_again = nullptr;
    ASSERT_TRUE(TQHandlerTypeInfoGetLayoutType(t_type, FFI_DEFAULT_ABI, t_default));
    ASSERT_TRUE(TQHandlerTypeInfoGetLayoutType(t_type, FFI_DEFAULT_ABI, t_again));
    EXPECT_EQ(t_default, t_again);
    EXPECT_EQ(t_default->abi, FFI_DEFAULT_ABI);
    ASSERT_EQ(t_default->nargs, 3u);
    EXPECT_EQ(t_default->rtype, &ffi_type_void);
    EXPECT_EQ(t_default->arg_types[0], &ffi_type_sint32);
    EXPECT_EQ(t_default->arg_types[1], &ffi_type_pointer);  // inout: the storage's address
    EXPECT_EQ(t_default->arg_types[2], &ffi_type_pointer);  // a value reference

#if defined(__x86_64__)
    const ffi_abi kOther = FFI_WIN64;
#else
    const ffi_abi kOther = FFI_STDCALL;
#endif
    ffi_cif *t_other = nullptr;
    ASSERT_TRUE(TQHandlerTypeInfoGetLayoutType(t_type, kOther, t_other));
    EXPECT_NE(t_other, t_default);
    EXPECT_EQ(t_other->abi, kOther);

    // An unknown convention is libffi's failure.
    ffi_cif *t_bad = nullptr;
    EXPECT_FALSE(TQHandlerTypeInfoGetLayoutType(t_type, 1000, t_bad));
    EXPECT_EQ(PendingMessage(), "unexpected libffi failure");
}

////////////////////////////////////////////////////////////////////////////////
// Invocation with argument arrays and lists

// (in a, out b, inout c): b = 2 * a, c = c + 1, result true.
bool Doubler(TQValueRef *arguments, uindex_t count, TQValueRef &r_result)
{
    if (count != 3)
        return false;
    TQNumberRef t_b, t_c;
    if (!TQNumberCreateWithInteger(2 * TQNumberFetchAsInteger(static_cast<TQNumberRef>(arguments[0])), t_b))
        return false;
    if (!TQNumberCreateWithInteger(TQNumberFetchAsInteger(static_cast<TQNumberRef>(arguments[2])) + 1, t_c))
    {
        TQValueRelease(t_b);
        return false;
    }
    TQValueRelease(arguments[1]);
    arguments[1] = t_b;
    TQValueRelease(arguments[2]);
    arguments[2] = t_c;
    r_result = TQValueRetain(kTQTrue);
    return true;
}

TEST_F(HandlerTest, InvokeReturnsOutAndInOutArgumentsInTheArray)
{
    TQTypeInfoRef t_type = Type({{kTQNumberTypeInfo, kTQHandlerParameterModeIn},
                                 {kTQNumberTypeInfo, kTQHandlerParameterModeOut},
                                 {kTQNumberTypeInfo, kTQHandlerParameterModeInOut}},
                                kTQBooleanTypeInfo);
    TQHandlerRef t_handler = Handler(t_type, Doubler);
    TQValueRef t_arguments[3] = {tq_test::MakeNumber(21), TQValueRetain(kTQNull), tq_test::MakeNumber(5)};
    TQValueRef t_result = nullptr;
    ASSERT_TRUE(TQHandlerInvoke(t_handler, t_arguments, 3, t_result));
    EXPECT_EQ(t_result, kTQTrue);
    EXPECT_EQ(TQNumberFetchAsInteger(static_cast<TQNumberRef>(t_arguments[0])), 21);
    EXPECT_EQ(TQNumberFetchAsInteger(static_cast<TQNumberRef>(t_arguments[1])), 42);
    EXPECT_EQ(TQNumberFetchAsInteger(static_cast<TQNumberRef>(t_arguments[2])), 6);
    TQValueRelease(t_result);
    for (TQValueRef t_argument : t_arguments)
        TQValueRelease(t_argument);
}

TEST_F(HandlerTest, InvokeWithListReplacesTheList)
{
    TQTypeInfoRef t_type = Type({{kTQNumberTypeInfo, kTQHandlerParameterModeIn},
                                 {kTQNumberTypeInfo, kTQHandlerParameterModeOut},
                                 {kTQNumberTypeInfo, kTQHandlerParameterModeInOut}},
                                kTQBooleanTypeInfo);
    TQHandlerRef t_handler = Handler(t_type, Doubler);
    TQValueRef t_elements[3] = {tq_test::MakeNumber(4), kTQNull, tq_test::MakeNumber(9)};
    TQProperListRef t_list = nullptr;
    ASSERT_TRUE(TQProperListCreate(t_elements, 3, t_list));
    TQValueRelease(t_elements[0]);
    TQValueRelease(t_elements[2]);

    TQProperListRef t_original = TQValueRetain(t_list);
    TQValueRef t_result = nullptr;
    EXPECT_EQ(TQHandlerTryToInvokeWithList(t_handler, t_list, t_result), nullptr);
    EXPECT_EQ(t_result, kTQTrue);
    ASSERT_NE(t_list, t_original);
    EXPECT_EQ(TQValueGetRetainCount(t_original), 1u);  // the caller's reference was released
    ASSERT_EQ(TQProperListGetLength(t_list), 3u);
    EXPECT_EQ(TQNumberFetchAsInteger(static_cast<TQNumberRef>(TQProperListFetchElementAtIndex(t_list, 1))), 8);
    EXPECT_EQ(TQNumberFetchAsInteger(static_cast<TQNumberRef>(TQProperListFetchElementAtIndex(t_list, 2))), 10);
    // The original list is untouched.
    EXPECT_EQ(TQProperListFetchElementAtIndex(t_original, 1), kTQNull);
    TQValueRelease(t_result);
    TQValueRelease(t_list);
    TQValueRelease(t_original);
}

TEST_F(HandlerTest, InvokeWithEmptyList)
{
    TQHandlerRef t_handler = Handler(Type({}, kTQNullTypeInfo), Record);
    TQProperListRef t_list = TQValueRetain(kTQEmptyProperList);
    TQValueRef t_result = nullptr;
    s_received.push_back(TQValueRetain(kTQTrue));  // Record must clear it
    EXPECT_EQ(TQHandlerTryToExternalInvokeWithList(t_handler, t_list, t_result), nullptr);
    EXPECT_EQ(s_invocations, 1);
    EXPECT_TRUE(s_received.empty());
    EXPECT_EQ(TQProperListGetLength(t_list), 0u);
    EXPECT_EQ(t_result, kTQNull);
    TQValueRelease(t_result);
    TQValueRelease(t_list);
}

TEST_F(HandlerTest, InvokeWithListHandsBackTheError)
{
    TQHandlerRef t_throws = Handler(Type({}, kTQNullTypeInfo), [](TQValueRef *, uindex_t, TQValueRef &) {
        return TQErrorThrowGeneric(TQSTR("boom"));
    });
    TQHandlerRef t_silent =
        Handler(Type({}, kTQNullTypeInfo), [](TQValueRef *, uindex_t, TQValueRef &) { return false; });

    TQNumberRef t_one = tq_test::MakeNumber(1);
    TQValueRef t_element = t_one;
    TQProperListRef t_list = nullptr;
    ASSERT_TRUE(TQProperListCreate(&t_element, 1, t_list));
    TQProperListRef t_original = t_list;

    TQValueRef t_result = kTQTrue;
    TQErrorRef t_error = TQHandlerTryToInvokeWithList(t_throws, t_list, t_result);
    ASSERT_NE(t_error, nullptr);
    EXPECT_FALSE(TQErrorIsPending());
    EXPECT_EQ(TQErrorGetType(t_error), kTQGenericErrorTypeInfo);
    EXPECT_EQ(t_result, nullptr);
    EXPECT_EQ(t_list, t_original);
    TQValueRelease(t_error);

    t_result = kTQTrue;
    EXPECT_EQ(TQHandlerTryToInvokeWithList(t_silent, t_list, t_result), nullptr);
    EXPECT_EQ(t_result, nullptr);
    EXPECT_EQ(t_list, t_original);
    // The arguments taken for the call were given back.
    EXPECT_EQ(TQValueGetRetainCount(t_one), 2u);
    TQValueRelease(t_list);
    TQValueRelease(t_one);
}

////////////////////////////////////////////////////////////////////////////////
// Value operations

TEST_F(HandlerTest, CreationCopiesTheContext)
{
    TQTypeInfoRef t_type = Type({}, kTQNullTypeInfo);
    TestContext t_context = {Record};
    TQHandlerRef t_handler = nullptr;
    ASSERT_TRUE(TQHandlerCreate(t_type, &kCallbacks, &t_context, t_handler));
    t_context.function = nullptr;
    EXPECT_EQ(static_cast<TestContext *>(TQHandlerGetContext(t_handler))->function, &Record);
    EXPECT_EQ(TQHandlerGetCallbacks(t_handler), &kCallbacks);
    EXPECT_EQ(TQValueGetTypeCode(t_handler), kTQValueTypeCodeHandler);
    EXPECT_EQ(TQValueGetTypeInfo(t_handler), t_type);
    TQValueRelease(t_handler);
}

TEST_F(HandlerTest, DescriptionComesFromTheTable)
{
    TQTypeInfoRef t_type = Type({}, kTQNullTypeInfo);
    EXPECT_EQ(Describe(Handler(t_type, Record)), "<handler>");
    EXPECT_EQ(Describe(Handler(t_type, Record, &kDescribedCallbacks)), "test.handler()");
}

TEST_F(HandlerTest, EqualityIsIdentity)
{
    TQTypeInfoRef t_type = Type({}, kTQNullTypeInfo);
    TQHandlerRef t_first = Handler(t_type, Record);
    TQHandlerRef t_second = Handler(t_type, Record);
    EXPECT_TRUE(TQValueIsEqualTo(t_first, t_first));
    EXPECT_FALSE(TQValueIsEqualTo(t_first, t_second));
    EXPECT_EQ(TQValueHash(t_first), TQHashPointer(t_first));
    ExpectValueCopyIsSame(t_first);
}

}  // namespace
