// Byte code reaching the built-in modules' natives through the native table:
// one handler per argument convention (in, out, inout, a returned value, an
// optional result), and a failing native that leaves its inout target as it
// was.

#include "platform/linux/entry.h"
#include "script-vm/script-vm.h"
#include "tools/module-writer/source.h"

#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/string-encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Compiles one small module from source text and calls its handlers by name, so that each call
// runs byte code which invokes a native of the arithmetic module. The suite loads the module and
// makes one instance, which the call tests share through Call. Arguments travel in a vector of
// owned references: a handler writes an inout value back into its slot, and the test releases the
// slots and the result. In the byte code the first operand after a native's name receives its
// return value. Parameters and locals take the lowest registers, so Plus uses %2 for the sum and
// %3 for the empty result.
const char kSource[] = R"(module test.native.calls
use com.kestrix.arithmetic
use com.kestrix.foreign
use __builtin__
import handler TQArithmeticExecAddIntegerToInteger from com.kestrix.arithmetic
import handler TQArithmeticExecDivideIntegerByInteger from com.kestrix.arithmetic
import handler TQArithmeticEvalNumberPlusNumber from com.kestrix.arithmetic
import handler TQArithmeticEvalIntegerIsLessThanInteger from com.kestrix.arithmetic
import handler TQArithmeticExecFormatNumberAsString from com.kestrix.arithmetic
import handler TQArithmeticExecParseStringAsNumber from com.kestrix.arithmetic
handler AddInteger(in pValue as Number, inout xTarget as Number) returns nothing
  invoke TQArithmeticExecAddIntegerToInteger, %2, pValue, xTarget
  return
end handler
handler DivideInteger(inout xTarget as Number, in pValue as Number) returns nothing
  invoke TQArithmeticExecDivideIntegerByInteger, %2, xTarget, pValue
  return
end handler
handler Plus(in pLeft as Number, in pRight as Number) returns Number
  invoke TQArithmeticEvalNumberPlusNumber, %3, pLeft, pRight, %2
  return %2
end handler
handler Less(in pLeft as Number, in pRight as Number) returns Boolean
  local Result as Boolean
  invoke TQArithmeticEvalIntegerIsLessThanInteger, %3, pLeft, pRight, Result
  return Result
end handler
handler Format(in pNumber as Number) returns String
  invoke TQArithmeticExecFormatNumberAsString, %1, pNumber
  return %1
end handler
handler Parse(in pText as String) returns optional Number
  invoke TQArithmeticExecParseStringAsNumber, %1, pText
  return %1
end handler
)";

// Gives "?" for a null string or a failed conversion, so that a wrong result shows up as a failed
// comparison instead of a null dereference. The converted buffer belongs to this function and is
// freed once it has been copied.
std::string Text(TQStringRef string)
{
    char *t_utf8 = nullptr;
    if (string == nullptr || !TQStringConvertToUTF8String(string, t_utf8))
        return "?";
    std::string t_text(t_utf8);
    TQMemoryDeallocate(t_utf8);
    return t_text;
}

// The caller owns the returned reference; the tests put it in an argument vector and let Release
// drop it. The check is an EXPECT because a fatal ASSERT can be used only in functions that return
// void.
TQNumberRef Integer(int32_t value)
{
    TQNumberRef t_number = nullptr;
    EXPECT_TRUE(TQNumberCreateWithInteger(value, t_number));
    return t_number;
}

// Holds the module and instance in statics, since the suite-level set-up has no fixture object to
// keep them in. The module source declares no variables, so a handler call leaves nothing behind
// in the instance for the next test.
class BuiltinNativeCalls : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(TQPlatformBuiltinModulesRegistered());
        ASSERT_TRUE(TQScriptInitialize());
        // The steps from here depend on each other: the text becomes a builder, the builder writes
        // bytes, the bytes make a module, and the module has to be usable before an instance is
        // made of it.
        kxwriter::ModuleSource t_source;
        std::string t_message;
        bool t_read = kxwriter::ReadModuleSourceText(kSource, t_source, t_message);
        ASSERT_TRUE(t_read) << t_message;
        kxwriter::Bytes t_bytes = t_source.builder->Write();
        ASSERT_TRUE(TQScriptCreateModuleFromBytes(t_bytes.data(), uindex_t(t_bytes.size()), s_module));
        // Message() is evaluated only when the assertion fails, so the pending error is left alone
        // on the passing path.
        ASSERT_TRUE(TQScriptEnsureModuleIsUsable(s_module)) << Message();
        ASSERT_TRUE(TQScriptCreateInstanceOfModule(s_module, s_instance));
    }
    static void TearDownTestSuite()
    {
        // The instance goes before the module it was made from, and both go before the script
        // library is shut down.
        TQScriptReleaseInstance(s_instance);
        TQScriptReleaseModule(s_module);
        s_instance = nullptr;
        s_module = nullptr;
        TQScriptFinalize();
    }

    // Turns the pending error into text, or gives an empty string when there is none. The caught
    // error is a reference owned here, so it is released after its message has been copied.
    static std::string Message()
    {
        TQErrorRef t_error = nullptr;
        if (!TQErrorCatch(t_error))
            return "";
        std::string t_message = Text(TQErrorGetMessage(t_error));
        TQValueRelease(t_error);
        return t_message;
    }

    // Calls a handler of the test module; the arguments are the caller's.
    static bool Call(const char *handler, std::vector<TQValueRef> &x_arguments, TQValueRef &r_result)
    {
        // The tests reuse one result variable after releasing its value, so it is cleared here to
        // keep a stale pointer from outliving the next call.
        r_result = nullptr;
        // The vector's own storage is passed, not a copy. That is how an inout value comes back:
        // after the call the test reads it from the same slot.
        return TQScriptCallHandlerOfInstance(s_instance, TQNAME(handler), x_arguments.data(),
                                             uindex_t(x_arguments.size()), r_result);
    }

    // Drops whatever the slots hold now, which after an inout call may be a new value in place of
    // the one passed in. The vector still holds the old pointers afterwards, so it has to be
    // filled again before another call.
    static void Release(std::vector<TQValueRef> &x_values)
    {
        for (TQValueRef t_value : x_values)
            TQValueRelease(t_value);
    }

    static TQScriptModuleRef s_module;
    static TQScriptInstanceRef s_instance;
};

TQScriptModuleRef BuiltinNativeCalls::s_module = nullptr;
TQScriptInstanceRef BuiltinNativeCalls::s_instance = nullptr;

TEST_F(BuiltinNativeCalls, InoutTargetChangesOnlyOnSuccess)
{
    // The target is the second parameter, so 2 is added to the 40 in slot 1 and that slot then
    // reads 42.
    std::vector<TQValueRef> t_arguments = {Integer(2), Integer(40)};
    TQValueRef t_result = nullptr;
    ASSERT_TRUE(Call("AddInteger", t_arguments, t_result)) << Message();
    // A handler that returns nothing still hands back a result, which is released like any other.
    TQValueRelease(t_result);
    EXPECT_EQ(TQNumberFetchAsInteger(static_cast<TQNumberRef>(t_arguments[1])), 42);
    Release(t_arguments);

    // One more than INT32_MAX does not fit in 32 bits, so the native fails and slot 1 must still
    // hold INT32_MAX.
    t_arguments = {Integer(1), Integer(INT32_MAX)};
    EXPECT_FALSE(Call("AddInteger", t_arguments, t_result));
    EXPECT_EQ(Message(), "integer overflow");
    EXPECT_EQ(TQNumberFetchAsInteger(static_cast<TQNumberRef>(t_arguments[1])), INT32_MAX);
    Release(t_arguments);

    // DivideInteger takes its target first, so here the slot to look at is 0: dividing 7 by 0
    // fails and leaves the 7.
    t_arguments = {Integer(7), Integer(0)};
    EXPECT_FALSE(Call("DivideInteger", t_arguments, t_result));
    EXPECT_EQ(Message(), "division by zero");
    EXPECT_EQ(TQNumberFetchAsInteger(static_cast<TQNumberRef>(t_arguments[0])), 7);
    Release(t_arguments);
}

TEST_F(BuiltinNativeCalls, OutValuesReachTheirRegisters)
{
    // Both handlers take these as in parameters, so one pair of arguments serves the two calls: 1
    // + 2 gives 3.0, and 1 < 2 gives true.
    std::vector<TQValueRef> t_arguments = {Integer(1), Integer(2)};
    TQValueRef t_result = nullptr;
    ASSERT_TRUE(Call("Plus", t_arguments, t_result)) << Message();
    // Checked before the cast below, which would otherwise treat a value of another type as a
    // number.
    ASSERT_EQ(TQValueGetTypeCode(t_result), kTQValueTypeCodeNumber);
    EXPECT_EQ(TQNumberFetchAsReal(static_cast<TQNumberRef>(t_result)), 3.0);
    TQValueRelease(t_result);

    // A C bool out parameter lands in a Boolean local as a boolean.
    ASSERT_TRUE(Call("Less", t_arguments, t_result)) << Message();
    // Compares references, not contents: the result has to be the shared true value itself.
    EXPECT_EQ(t_result, kTQTrue);
    TQValueRelease(t_result);
    Release(t_arguments);
}

TEST_F(BuiltinNativeCalls, ReturnedValuesAndNothing)
{
    TQNumberRef t_real = nullptr;
    ASSERT_TRUE(TQNumberCreateWithReal(1234567.0, t_real));
    // The vector takes over the reference held by t_real, so Release frees the number and t_real
    // needs no release of its own.
    std::vector<TQValueRef> t_arguments = {t_real};
    TQValueRef t_result = nullptr;
    ASSERT_TRUE(Call("Format", t_arguments, t_result)) << Message();
    // The default format keeps six significant digits: 1234567 is rounded to 1.23457 times ten to
    // the sixth.
    EXPECT_EQ(Text(static_cast<TQStringRef>(t_result)), "1.23457e+06");
    TQValueRelease(t_result);
    Release(t_arguments);

    // The extra retain gives the vector a reference of its own to the constant string, which
    // balances the one that Release drops.
    t_arguments = {TQValueRetain(TQSTR("abc"))};
    ASSERT_TRUE(Call("Parse", t_arguments, t_result)) << Message();
    // Text that is no number does not fail the call. The native gives no value, and the optional
    // result arrives as null.
    EXPECT_EQ(t_result, kTQNull);
    TQValueRelease(t_result);
    Release(t_arguments);
}

TEST_F(BuiltinNativeCalls, AnIndexOutsideTheTableIsRefused)
{
    TQScriptModuleRef t_module = nullptr;
    ASSERT_TRUE(TQScriptLookupModule(TQNAME("com.kestrix.arithmetic"), t_module));
    // A zeroed definition on the stack stands in for one from a module, so the bad binding text
    // never touches the real export. Its binding_state starts at 0 and must still be 0 after the
    // refusal.
    TQScriptForeignHandlerDefinition t_definition = {};
    t_definition.kind = kTQScriptDefinitionKindForeignHandler;
    for (const char *t_index : {"822", "-1", "100000"})
    {
        // Take a real definition's type and swap its binding for the bad one.
        TQScriptDefinition *t_real =
            TQScriptModuleLookupExport(t_module, TQNAME("TQArithmeticEvalIntegerPlusInteger"), 0);
        ASSERT_NE(t_real, nullptr);
        // With a genuine handler type in place, the index text is what differs from a definition
        // that binds.
        t_definition.type = reinterpret_cast<TQScriptForeignHandlerDefinition *>(t_real)->type;
        t_definition.binding = TQSTR(t_index);
        EXPECT_FALSE(TQScriptBindForeignHandler(t_module->shared_instance,
                                                reinterpret_cast<TQScriptDefinition *>(&t_definition)))
            << t_index;
        // Reading the message also collects the error of this round before the next index is
        // tried.
        EXPECT_NE(Message().find("Unable to bind foreign handler"), std::string::npos) << t_index;
        EXPECT_EQ(t_definition.binding_state, 0u);
    }
}

}  // namespace
