// Foreign handlers bound to C functions and called through libffi: a library
// the project builds (each integer width, doubles, C strings, out and inout
// parameters, variadic calls) and libm's pow; binding failures; the library
// cache and its loader.

#include "script-vm/builtin-natives.h"

#include "tests/script-vm/vm-test-support.h"

#include "foundation/foreign.h"
#include "foundation/name.h"
#include "foundation/number.h"

#include <cmath>
#include <string>

namespace
{

using vmtest::Parameter;
using vmtest::Text;
using vmtest::VmTest;

// Declares handlers bound to C functions, calls them by name with ordinary values, and checks what
// comes back. Make builds a module from declarations whose types are indices of the Type enum;
// Call converts the arguments, runs the function and writes out and inout values back into the
// argument vector. Results may be foreign values, so the checks read them through Bridged or
// AsReal. The test owns the arguments and the results and releases both. Later tests cover failed
// bindings, a call from bytecode and how often a library is opened.
constexpr uint32_t kIn = kTQHandlerParameterModeIn;
constexpr uint32_t kOut = kTQHandlerParameterModeOut;
constexpr uint32_t kInOut = kTQHandlerParameterModeInOut;
constexpr uint32_t kVariadic = kTQHandlerParameterModeVariadic;

// Lets a module's foreign type name reach the C string type; the row of nulls ends the table.
const TQScriptTypeFunctionEntry kStringTypes[] = {
    {"TQNativeCStringTypeInfo", TQNativeCStringTypeInfo, nullptr},
    {nullptr, nullptr, nullptr},
};

// Type indices of the test module, in the order AddTypes declares them.
enum Type : uint32_t
{
    kAny,
    kNumber,
    kString,
    kNothing,
    kS8,
    kU8,
    kS16,
    kU16,
    kS32,
    kU32,
    kS64,
    kU64,
    kDouble,
    kSize,
    kCString,
    kFloat,
    kCBool,
    kBoolean,
};

// A type's index is its place in this list, so the list and the Type enum must change together.
// TQForeignSInt32TypeInfo is the ninth name and kS32 is 8; a name put in before it would make each
// later constant mean its neighbour.
void AddTypes(vmtest::ModuleBuilder &b)
{
    for (const char *t_binding :
         {"TQAnyTypeInfo", "TQNumberTypeInfo", "TQStringTypeInfo", "TQNullTypeInfo", "TQForeignSInt8TypeInfo",
          "TQForeignUInt8TypeInfo", "TQForeignSInt16TypeInfo", "TQForeignUInt16TypeInfo", "TQForeignSInt32TypeInfo",
          "TQForeignUInt32TypeInfo", "TQForeignSInt64TypeInfo", "TQForeignUInt64TypeInfo", "TQForeignDoubleTypeInfo",
          "TQForeignUIntSizeTypeInfo", "TQNativeCStringTypeInfo", "TQForeignFloatTypeInfo",
          "TQForeignCBoolTypeInfo", "TQBooleanTypeInfo"})
        b.ForeignType(t_binding);
}

// Joins the fixture library's path and the function with '>', the form of a C binding without a
// language prefix.
std::string Fixture(const char *function)
{
    return std::string(RUNVANE_FOREIGN_FIXTURE) + ">" + function;
}

// The caller owns the number; the tests mostly put it into an argument vector that Release empties
// of its references.
TQNumberRef Real(double value)
{
    TQNumberRef t_number = nullptr;
    EXPECT_TRUE(TQNumberCreateWithReal(value, t_number));
    return t_number;
}

// A foreign value of the type made from a number.
TQValueRef Foreign(TQTypeInfoRef type, double value)
{
    TQValueHolder<TQNumberObj> t_number;
    t_number.Set(Real(value));
    TQForeignValueRef t_value = nullptr;
    EXPECT_TRUE(TQForeignValueExport(type, t_number.Get(), t_value));
    return t_value;
}

// A result as the ordinary value it bridges to.
TQValueRef Bridged(TQValueRef value)
{
    // A value that is not foreign is retained before it is returned, so the caller releases the
    // result in each case. A null counts as kTQNull.
    if (value == nullptr || TQValueGetTypeCode(value) != kTQValueTypeCodeForeignValue)
        return TQValueRetain(value != nullptr ? value : kTQNull);
    // The descriptor is taken from the resolved type and not from the type the value reports.
    TQResolvedTypeInfo t_resolved;
    EXPECT_TRUE(TQTypeInfoResolve(TQValueGetTypeInfo(value), t_resolved));
    const TQForeignTypeDescriptor *t_descriptor = TQForeignTypeInfoGetDescriptor(t_resolved.type);
    TQValueRef t_bridged = nullptr;
    if (!t_descriptor->import_value(t_descriptor, TQForeignValueGetContentsPtr(value), false, t_bridged))
    {
        // The test is marked as failed but still gets a real value, so callers need no null check.
        ADD_FAILURE() << "import: " << VmTest::TakeMessage();
        return TQValueRetain(kTQNull);
    }
    return t_bridged;
}

double AsReal(TQValueRef value)
{
    TQValueRef t_bridged = Bridged(value);
    // NAN equals nothing, itself included, so a result that is not a number fails any EXPECT_EQ
    // instead of matching by chance.
    double t_real = TQValueGetTypeCode(t_bridged) == kTQValueTypeCodeNumber
                        ? TQNumberFetchAsReal(static_cast<TQNumberRef>(t_bridged))
                        : NAN;
    TQValueRelease(t_bridged);
    return t_real;
}

// Adds the foreign module and the C string type to the base fixture. The base is torn down first,
// while the foreign types still exist, and the foreign module is finalized last.
class ForeignCallTest : public vmtest::ForeignHandlerTest
{
protected:
    void SetUp() override
    {
        ForeignHandlerTest::SetUp();
        ASSERT_TRUE(TQForeignModuleInitialize());
        TQScriptRegisterTypeFunctions(kStringTypes);
    }
    void TearDown() override
    {
        ForeignHandlerTest::TearDown();
        // Takes out a loader that a test has set, so that it does not serve the tests that follow.
        TQScriptSetLoadLibraryCallback(nullptr);
        TQForeignModuleFinalize();
    }

    TQScriptModuleRef Make(const char *name, const std::vector<Declaration> &declarations)
    {
        return MakeWith(name, AddTypes, declarations);
    }
};

TEST_F(ForeignCallTest, EachIntegerWidthAndDoubles)
{
    struct Case
    {
        const char *function;
        uint32_t type;
        double argument, expected;
    };
    // The values show up a wrong width or sign. Inverting 1 gives 254 only in eight unsigned bits;
    // in sixteen it gives 65534. 300 does not fit eight bits, and 1099511627776 (2 to the 40th)
    // does not fit thirty-two. Halving 8589934592 gives 2 to the 32nd, one more than a uint32 can
    // hold. As doubles all of these are exact, so they can be compared with EXPECT_EQ.
    const Case kCases[] = {
        {"fx_negate_s8", kS8, 5, -5},
        {"fx_invert_u8", kU8, 1, 254},
        {"fx_negate_s16", kS16, 300, -300},
        {"fx_invert_u16", kU16, 1, 65534},
        {"fx_negate_s32", kS32, -7, 7},
        {"fx_invert_u32", kU32, 0, 4294967295.0},
        {"fx_negate_s64", kS64, 1099511627776.0, -1099511627776.0},
        {"fx_halve_u64", kU64, 8589934592.0, 4294967296.0},
    };
    std::vector<Declaration> t_declarations;
    for (const Case &t_case : kCases)
        t_declarations.push_back({t_case.function, {{kIn, t_case.type, "v"}}, t_case.type, Fixture(t_case.function)});
    t_declarations.push_back({"fx_scale", {{kIn, kDouble, "v"}, {kIn, kDouble, "f"}}, kDouble, Fixture("fx_scale")});
    t_declarations.push_back({"pow", {{kIn, kDouble, "x"}, {kIn, kDouble, "y"}}, kDouble, VMTEST_MATH_LIBRARY ">pow"});
    Make("test.widths", t_declarations);

    for (const Case &t_case : kCases)
    {
        // The argument is a plain number; the call converts it to the declared width.
        std::vector<TQValueRef> t_arguments = {Real(t_case.argument)};
        TQValueRef t_result = nullptr;
        ASSERT_TRUE(Call(t_case.function, t_arguments, t_result)) << t_case.function << ": " << TakeMessage();
        EXPECT_EQ(AsReal(t_result), t_case.expected) << t_case.function;
        TQValueRelease(t_result);
        Release(t_arguments);
    }
    // 1.5 times 4 is 6; cutting the first argument to an integer would give 4.
    std::vector<TQValueRef> t_arguments = {Real(1.5), Real(4)};
    TQValueRef t_result = nullptr;
    ASSERT_TRUE(Call("fx_scale", t_arguments, t_result)) << TakeMessage();
    EXPECT_EQ(AsReal(t_result), 6.0);
    TQValueRelease(t_result);
    Release(t_arguments);
    t_arguments = {Real(2), Real(10)};
    ASSERT_TRUE(Call("pow", t_arguments, t_result)) << TakeMessage();
    EXPECT_EQ(AsReal(t_result), 1024.0);
    TQValueRelease(t_result);
    Release(t_arguments);
}

TEST_F(ForeignCallTest, StringsOutAndInoutParameters)
{
    Make("test.strings",
         {{"fx_length", {{kIn, kCString, "text"}}, kSize, Fixture("fx_length")},
          {"fx_upper", {{kIn, kCString, "text"}}, kCString, Fixture("fx_upper")},
          {"fx_divide",
           {{kIn, kS32, "a"}, {kIn, kS32, "b"}, {kOut, kS32, "q"}, {kOut, kS32, "r"}},
           kNothing,
           Fixture("fx_divide")},
          {"fx_double_in_place", {{kInOut, kDouble, "v"}}, kNothing, Fixture("fx_double_in_place")}});

    // The constant is retained because Release later drops one reference for each entry of the
    // vector.
    std::vector<TQValueRef> t_arguments = {TQValueRetain(TQSTR("hello"))};
    TQValueRef t_result = nullptr;
    ASSERT_TRUE(Call("fx_length", t_arguments, t_result)) << TakeMessage();
    EXPECT_EQ(AsReal(t_result), 5.0);
    TQValueRelease(t_result);
    // The same vector serves a second call: an in argument stays with the caller and is not used
    // up.
    ASSERT_TRUE(Call("fx_upper", t_arguments, t_result)) << TakeMessage();
    TQValueRef t_text = Bridged(t_result);
    EXPECT_EQ(Text(static_cast<TQStringRef>(t_text)), "HELLO");
    TQValueRelease(t_text);
    TQValueRelease(t_result);
    Release(t_arguments);

    // Out parameters need a slot in the vector but no value, so they start as null. The call fills
    // them: 17 divided by 5 leaves 3 in the third slot and 2 in the fourth. Release then frees
    // them with the inputs.
    t_arguments = {Real(17), Real(5), nullptr, nullptr};
    ASSERT_TRUE(Call("fx_divide", t_arguments, t_result)) << TakeMessage();
    EXPECT_EQ(AsReal(t_arguments[2]), 3.0);
    EXPECT_EQ(AsReal(t_arguments[3]), 2.0);
    TQValueRelease(t_result);
    Release(t_arguments);

    // For an inout parameter the entry itself is replaced: 2.5 goes in and 5 is read back from the
    // same slot.
    t_arguments = {Real(2.5)};
    ASSERT_TRUE(Call("fx_double_in_place", t_arguments, t_result)) << TakeMessage();
    EXPECT_EQ(AsReal(t_arguments[0]), 5.0);
    TQValueRelease(t_result);
    Release(t_arguments);

    // A string where an int32 goes names the parameter.
    t_arguments = {TQValueRetain(TQSTR("x")), Real(1), nullptr, nullptr};
    EXPECT_FALSE(Call("fx_divide", t_arguments, t_result));
    std::string t_message = TakeMessage();
    // Only the part that names the parameter and the handler is required, not the full wording.
    EXPECT_NE(t_message.find("parameter a of test.strings.fx_divide"), std::string::npos) << t_message;
    Release(t_arguments);
}

TEST_F(ForeignCallTest, VariadicArgumentsArePromoted)
{
    Make("test.variadic",
         {{"fx_sum", {{kIn, kS32, "count"}, {kVariadic, kAny, "rest"}}, kS32, Fixture("fx_sum")},
          {"fx_sum_reals", {{kIn, kS32, "count"}, {kVariadic, kAny, "rest"}}, kDouble, Fixture("fx_sum_reals")}});
    // Variadic arguments have no declared type of their own, so the type of each value decides how
    // it is passed. They are made as int32 foreign values here, while the fixed count can be a
    // plain number. The sum is 1 + 2 + 39 = 42.
    std::vector<TQValueRef> t_arguments = {Real(3), Foreign(kTQSInt32TypeInfo, 1), Foreign(kTQSInt32TypeInfo, 2),
                                           Foreign(kTQSInt32TypeInfo, 39)};
    TQValueRef t_result = nullptr;
    ASSERT_TRUE(Call("fx_sum", t_arguments, t_result)) << TakeMessage();
    EXPECT_EQ(AsReal(t_result), 42.0);
    TQValueRelease(t_result);
    Release(t_arguments);

    // Floats travel as doubles.
    t_arguments = {Real(2), Foreign(kTQFloatTypeInfo, 1.5), Foreign(kTQFloatTypeInfo, 2.25)};
    // C promotes a float passed through an ellipsis to double, and the callee reads it as one. 1.5
    // and 2.25 are exact in both types, so the sum is exactly 3.75.
    ASSERT_TRUE(Call("fx_sum_reals", t_arguments, t_result)) << TakeMessage();
    EXPECT_EQ(AsReal(t_result), 3.75);
    TQValueRelease(t_result);
    Release(t_arguments);

    // Fewer than the fixed parameters.
    t_arguments = {};
    // The vector is empty, so even the fixed count is lacking; the call fails with an error that
    // names the handler.
    EXPECT_FALSE(Call("fx_sum", t_arguments, t_result));
    EXPECT_NE(TakeMessage().find("test.variadic.fx_sum"), std::string::npos);
}

TEST_F(ForeignCallTest, BindingFailures)
{
    std::vector<Parameter> t_none;
    // None of these bindings can be used, yet the module is made without complaint: a binding is
    // tried when its handler is first called.
    Make("test.failures", {{"missing", t_none, kNothing, Fixture("fx_no_such_function")},
                           {"nolibrary", t_none, kNothing, "libno-such-library.so.9>f"},
                           {"objc", t_none, kNothing, "objc:Foundation>NSString.+stringWithString:"},
                           {"convention", t_none, kNothing, "c:bar!nosuch"}});
    struct Case
    {
        const char *handler;
        const char *message;
    };
    const Case kCases[] = {
        {"missing", "Unable to bind foreign handler test.failures.missing"},
        {"nolibrary", "unable to load foreign library"},
        {"objc", "objc binding not supported on this platform"},
        {"convention", "unknown calling convention"},
    };
    for (const Case &t_case : kCases)
    {
        std::vector<TQValueRef> t_arguments;
        TQValueRef t_result = nullptr;
        EXPECT_FALSE(Call(t_case.handler, t_arguments, t_result)) << t_case.handler;
        // The message is taken before the second call, so the next check sees the error of that
        // call and not this one.
        EXPECT_EQ(TakeMessage(), t_case.message);
        // Strict binding that failed leaves the handler unbound: it fails the
        // same way again.
        EXPECT_FALSE(Call(t_case.handler, t_arguments, t_result)) << t_case.handler;
        EXPECT_EQ(TakeMessage(), t_case.message);
    }

    // Tolerant binding reports the soft failures as "not bound".
    TQScriptModuleRef t_module = Loaded(0);
    for (const char *t_handler : {"missing", "nolibrary", "objc"})
    {
        // Starts as true so that the check below proves the call has written false.
        bool t_bound = true;
        // Success here means only that the attempt raised no error; whether the handler can be
        // called is told by t_bound alone.
        EXPECT_TRUE(TQScriptTryBindForeignHandler(
            m_instance, TQScriptModuleLookupExport(t_module, TQNAME(t_handler), 0), t_bound))
            << t_handler;
        EXPECT_FALSE(t_bound);
        EXPECT_FALSE(TQErrorIsPending());
    }
    bool t_bound = true;
    // A calling convention that cannot be parsed is an error in the binding string itself, so even
    // the tolerant form fails and leaves its message.
    EXPECT_FALSE(TQScriptTryBindForeignHandler(
        m_instance, TQScriptModuleLookupExport(t_module, TQNAME("convention"), 0), t_bound));
    EXPECT_EQ(TakeMessage(), "unknown calling convention");
}

TEST_F(ForeignCallTest, UndefinedOutValuesAndCBools)
{
    Make("test.undefined", {{"fx_maybe_text", {{kIn, kS32, "give"}, {kOut, kCString, "text"}}, kNothing,
                             Fixture("fx_maybe_text")},
                            {"fx_is_even", {{kIn, kS32, "v"}}, kCBool, Fixture("fx_is_even")}});
    // A string the callee leaves null comes back as nothing.
    std::vector<TQValueRef> t_arguments = {Real(0), nullptr};
    TQValueRef t_result = nullptr;
    ASSERT_TRUE(Call("fx_maybe_text", t_arguments, t_result)) << TakeMessage();
    // Compared by address with the kTQNull constant: the slot holds nothing itself, not a foreign
    // value around a null pointer.
    EXPECT_EQ(t_arguments[1], kTQNull);
    TQValueRelease(t_result);
    Release(t_arguments);
    t_arguments = {Real(1), nullptr};
    ASSERT_TRUE(Call("fx_maybe_text", t_arguments, t_result)) << TakeMessage();
    // Bridged hands out a reference of its own, so the text is released here and the foreign value
    // in the slot by Release.
    TQValueRef t_text = Bridged(t_arguments[1]);
    EXPECT_EQ(Text(static_cast<TQStringRef>(t_text)), "given");
    TQValueRelease(t_text);
    TQValueRelease(t_result);
    Release(t_arguments);

    // A C bool result bridges to a boolean.
    t_arguments = {Real(4)};
    ASSERT_TRUE(Call("fx_is_even", t_arguments, t_result)) << TakeMessage();
    TQValueRef t_even = Bridged(t_result);
    // The bridged value must be the shared kTQTrue object, not merely something equal to it.
    EXPECT_EQ(t_even, kTQTrue);
    TQValueRelease(t_even);
    TQValueRelease(t_result);
    Release(t_arguments);
}

TEST_F(ForeignCallTest, ByteCodeCallsAVariadicFunction)
{
    // run(count, a, b) invokes fx_sum with its three registers; a and b are
    // int32 registers, so they pass as int32 (a register of type any would
    // hold their bridged numbers).
    vmtest::ModuleBuilder t_builder("test.bytecode");
    AddTypes(t_builder);
    // The returned index is the first operand of the invoke instruction below.
    uint32_t t_sum = t_builder.ForeignHandler(
        t_builder.HandlerType({{kIn, kS32, "count"}, {kVariadic, kAny, "rest"}}, kS32, true),
        Fixture("fx_sum").c_str(), "fx_sum");
    // The three parameters take registers 0 to 2, so the result goes to register 3. The invoke
    // operands are the handler, the result register 3 and then the argument registers 0, 1 and 2;
    // the return hands back register 3.
    t_builder.Export("run", t_builder.Handler(t_builder.HandlerType({{kIn, kAny, "count"}, {kIn, kS32, "a"},
                                                                     {kIn, kS32, "b"}},
                                                                    kAny),
                                              "run",
                                              vmtest::Code()
                                                  .Op(kTQScriptOpcodeInvoke, {t_sum, 3, 0, 1, 2})
                                                  .Op(kTQScriptOpcodeReturn, {3})));
    TQScriptModuleRef t_module = Load(t_builder.Write());
    ASSERT_NE(t_module, nullptr);
    // The module is made usable before an instance is created from it.
    ASSERT_TRUE(TQScriptEnsureModuleIsUsable(t_module)) << TakeMessage();
    ASSERT_TRUE(TQScriptCreateInstanceOfModule(t_module, m_instance));
    // Three plain numbers go in; a and b become int32 on entry to run. With a count of 2 the
    // callee adds 40 and 2.
    std::vector<TQValueRef> t_arguments = {Real(2), Real(40), Real(2)};
    TQValueRef t_result = nullptr;
    ASSERT_TRUE(TQScriptCallHandlerOfInstance(m_instance, TQNAME("run"), t_arguments.data(), 3, t_result))
        << TakeMessage();
    EXPECT_EQ(AsReal(t_result), 42.0);
    TQValueRelease(t_result);
    Release(t_arguments);
}

TEST_F(ForeignCallTest, TooManyArgumentsExhaustTheBlock)
{
    // The library function takes one argument, but the declaration asks for 33, more than the
    // space for one call's arguments holds. The call has to fail before the function is entered.
    std::vector<Parameter> t_parameters(33, Parameter{kIn, kS32, "v"});
    Make("test.many", {{"many", t_parameters, kNothing, Fixture("fx_negate_s32")}});
    std::vector<TQValueRef> t_arguments;
    for (int i = 0; i < 33; i++)
        t_arguments.push_back(Real(i));
    TQValueRef t_result = nullptr;
    EXPECT_FALSE(Call("many", t_arguments, t_result));
    TQErrorRef t_error = nullptr;
    ASSERT_TRUE(TQErrorCatch(t_error));
    // The error is told by its type, so the test does not depend on its message.
    EXPECT_EQ(TQErrorGetType(t_error), kTQOutOfMemoryErrorTypeInfo);
    TQValueRelease(t_error);
    Release(t_arguments);
}

// The loader callback has no parameter for the test's own data, so the count lives outside the
// fixture.
uint32_t s_loads = 0;

// Counts the request and then opens the library by its name as given, so the calls in the test
// really run.
bool CountingLoader(TQScriptModuleRef, TQStringRef name, TQSLibraryRef &r_library)
{
    s_loads++;
    return TQSLibraryCreateWithPath(name, r_library);
}

TEST_F(ForeignCallTest, EachModuleOpensALibraryOnce)
{
    // Reset here because the count would otherwise carry over when the tests are repeated in one
    // process.
    s_loads = 0;
    // Set before the first call, since binding a handler is what loads its library.
    TQScriptSetLoadLibraryCallback(CountingLoader);
    std::vector<Declaration> t_declarations = {
        {"fx_negate_s32", {{kIn, kS32, "v"}}, kS32, Fixture("fx_negate_s32")},
        {"fx_invert_u32", {{kIn, kU32, "v"}}, kU32, Fixture("fx_invert_u32")},
    };
    for (const char *t_module : {"test.cache.one", "test.cache.two"})
    {
        Make(t_module, t_declarations);
        for (const Declaration &t_declaration : t_declarations)
        {
            std::vector<TQValueRef> t_arguments = {Real(1)};
            TQValueRef t_result = nullptr;
            EXPECT_TRUE(Call(t_declaration.name, t_arguments, t_result)) << TakeMessage();
            TQValueRelease(t_result);
            Release(t_arguments);
        }
    }
    // Two modules with two handlers each share one library. One load per module gives 2; a load
    // per handler would give 4, and one cache for the whole process 1.
    EXPECT_EQ(s_loads, 2u);
}

}  // namespace
