// Instructions, calls, frames and the run-time errors.

#include "tests/script-vm/vm-test-support.h"

#include "foundation/array.h"
#include "foundation/foreign.h"
#include "foundation/handler.h"
#include "foundation/number.h"
#include "foundation/properlist.h"

#include <gtest/gtest.h>

#include <functional>

namespace vmtest
{
namespace
{

// The builtin types every case module starts with, in this order.
struct Types
{
    // These are the indexes that AddTypes produces by adding its bindings in the same order. They
    // hold only if AddTypes runs before any other type is added; a binding put in between shifts
    // every index after it.
    uint32_t any = 0, number = 1, string = 2, boolean = 3, cbool = 4, nothing = 5;
};

void AddTypes(ModuleBuilder &builder)
{
    // The indexes that ForeignType returns are dropped, because Types already spells them out.
    for (const char *t_binding : {"TQAnyTypeInfo", "TQNumberTypeInfo", "TQStringTypeInfo", "TQBooleanTypeInfo",
                                  "TQForeignCBoolTypeInfo", "TQNullTypeInfo"})
        builder.ForeignType(t_binding);
}

TQValueRef Number(int32_t value)
{
    TQNumberRef t_number = nullptr;
    EXPECT_TRUE(TQNumberCreateWithInteger(value, t_number));
    return t_number;
}

// TQSTR gives a shared constant, so it is retained here. That way String, like Number and CBool,
// returns a reference its caller has to release or pass on.
TQValueRef String(const char *text)
{
    return TQValueRetain(TQSTR(text));
}

// Makes a foreign value around the byte, which is a different thing from kTQTrue and kTQFalse. The
// cases use it to check that conditions and typed registers accept both forms.
TQValueRef CBool(uint8_t value)
{
    TQForeignValueRef t_value = nullptr;
    EXPECT_TRUE(TQForeignValueCreate(kTQCBoolTypeInfo, &value, t_value));
    return t_value;
}

// Uses up the references passed in: each element is released once the list exists, so
// List({Number(1)}) leaves the caller with the list alone to release.
TQValueRef List(std::initializer_list<TQValueRef> elements)
{
    TQProperListRef t_list = nullptr;
    EXPECT_TRUE(TQProperListCreate(elements.begin(), uindex_t(elements.size()), t_list));
    for (TQValueRef t_element : elements)
        TQValueRelease(t_element);
    return t_list;
}

// A foundation handler value of type (out any) returns any that leaves 7 in
// its argument and returns "r", or fails without an error when told to.
bool SevenInvoke(void *context, TQValueRef *arguments, uindex_t count, TQValueRef &r_result)
{
    // The context is the bool that SevenHandler supplied. Returning false here without raising an
    // error is deliberate, as one case checks how the interpreter reports exactly that.
    if (*static_cast<bool *>(context))
        return false;
    if (count == 1)
    {
        // The argument array owns its references, so the old value is released before the slot is
        // overwritten.
        TQValueRelease(arguments[0]);
        arguments[0] = Number(7);
    }
    r_result = String("r");
    return true;
}
// The first entry is the size of the context and has to match the type SevenInvoke casts it to.
const TQHandlerCallbacks kSevenCallbacks = {sizeof(bool), nullptr, SevenInvoke, nullptr, nullptr};

TQValueRef SevenHandler(bool fail)
{
    TQHandlerTypeFieldInfo t_parameters[] = {{TQAnyTypeInfo(), kTQHandlerParameterModeOut}};
    TQTypeInfoRef t_type = nullptr;
    EXPECT_TRUE(TQHandlerTypeInfoCreate(t_parameters, 1, TQAnyTypeInfo(), t_type));
    TQHandlerRef t_handler = nullptr;
    EXPECT_TRUE(TQHandlerCreate(t_type, &kSevenCallbacks, &fail, t_handler));
    TQValueRelease(t_type);
    return t_handler;
}

// One row of the table in InstructionsAndBranches. A row owns a reference to each argument and to
// the expected value, and the loop there releases them, so every row needs references of its own.
struct Case
{
    const char *what;
    std::function<void(ModuleBuilder &, const Types &)> build;  // exports "run"
    std::vector<TQValueRef> arguments;
    TQValueRef expected;          // null when the call fails
    std::string message = "";     // the failure's message, or its start
};

// Marks a number as a jump label, so that To(1) is not read as register 1.
Operand To(int label)
{
    return Operand::To(label);
}

// Every Run builds a module with the same name, test.case. A test that calls Run more than once
// therefore calls ReleaseLoaded in between.
class InterpreterTest : public VmTest
{
protected:
    // Builds the case's module, makes it usable and calls "run".
    bool Run(const std::function<void(ModuleBuilder &, const Types &)> &build, std::vector<TQValueRef> &x_arguments,
             TQValueRef &r_result)
    {
        // The name is part of the messages the cases expect, such as "in test.case.run".
        ModuleBuilder t_builder("test.case");
        AddTypes(t_builder);
        // The default Types match the builder only because AddTypes ran on it just before.
        build(t_builder, Types());
        TQScriptModuleRef t_module = Load(t_builder.Write());
        EXPECT_NE(t_module, nullptr);
        // A function that returns a value cannot use the ASSERT macros, so a failed load is
        // recorded by EXPECT and then left by hand.
        if (t_module == nullptr)
            return false;
        EXPECT_TRUE(TQScriptEnsureModuleIsUsable(t_module)) << TakeMessage();
        TQScriptInstanceRef t_instance = nullptr;
        EXPECT_TRUE(TQScriptCreateInstanceOfModule(t_module, t_instance));
        // Out and inout arguments are replaced inside x_arguments, and the caller goes on owning
        // whatever the vector holds. After a failure the error stays pending for the caller to
        // read.
        bool t_success = TQScriptCallHandlerOfInstance(t_instance, TQNAME("run"), x_arguments.data(),
                                                       uindex_t(x_arguments.size()), r_result);
        TQScriptReleaseInstance(t_instance);
        return t_success;
    }
};

// One handler "run" of the signature, with its body.
void Runner(ModuleBuilder &b, std::vector<Parameter> parameters, uint32_t returns, const Code &code,
            std::vector<uint32_t> locals = {}, std::vector<const char *> names = {})
{
    // Registers are numbered parameters first, then locals, then temporaries. With one parameter
    // and one local, register 0 is the parameter, 1 the local and 2 the first temporary. A local
    // has a type that stores are checked against, and a name that shows up in messages; a
    // temporary has neither.
    b.Export("run", b.Handler(b.HandlerType(std::move(parameters), returns), "run", code, std::move(locals),
                              std::move(names)));
}

constexpr uint32_t kIn = kTQHandlerParameterModeIn;
constexpr uint32_t kOut = kTQHandlerParameterModeOut;
constexpr uint32_t kInOut = kTQHandlerParameterModeInOut;

// Branches on the argument: "yes" when the test holds, else "no".
void Branch(ModuleBuilder &b, const Types &t, uint32_t opcode)
{
    uint32_t t_yes = b.Value(String("yes"));
    uint32_t t_no = b.Value(String("no"));
    // The two constants swap places with the opcode, so that "yes" always means the condition was
    // true. JumpIfFalse falls through on true and finds "yes" first; JumpIfTrue jumps on true and
    // finds "yes" at label 1.
    Runner(b, {{kIn, t.any, "b"}}, t.any,
           Code()
               .Op(opcode, {0, To(1)})
               .Op(kTQScriptOpcodeAssignConstant, {1, opcode == kTQScriptOpcodeJumpIfFalse ? t_yes : t_no})
               .Op(kTQScriptOpcodeReturn, {1})
               .Label(1)
               .Op(kTQScriptOpcodeAssignConstant, {1, opcode == kTQScriptOpcodeJumpIfFalse ? t_no : t_yes})
               .Op(kTQScriptOpcodeReturn, {1}));
}

// Makes a group of two handlers that differ only in their parameter type, and a "run" that passes
// its argument to the group. The string that comes back tells which of the two was picked.
void Group(ModuleBuilder &b, const Types &t, uint32_t first, uint32_t second)
{
    uint32_t t_one = b.Value(String("first"));
    uint32_t t_two = b.Value(String("second"));
    uint32_t t_a = b.Handler(b.HandlerType({{kIn, first, "x"}}, t.any), "a",
                             Code().Op(kTQScriptOpcodeAssignConstant, {1, t_one}).Op(kTQScriptOpcodeReturn, {1}));
    uint32_t t_b = b.Handler(b.HandlerType({{kIn, second, "x"}}, t.any), "b",
                             Code().Op(kTQScriptOpcodeAssignConstant, {1, t_two}).Op(kTQScriptOpcodeReturn, {1}));
    uint32_t t_group = b.Group({t_a, t_b}, "g");
    // Invoke takes the definition to call, then the register for the result, then the argument
    // registers. Here the group gets register 0 and answers in register 1.
    Runner(b, {{kIn, t.any, "v"}}, t.any,
           Code().Op(kTQScriptOpcodeInvoke, {t_group, 1, 0}).Op(kTQScriptOpcodeReturn, {1}));
}

TEST_F(InterpreterTest, InstructionsAndBranches)
{
    const Case t_cases[] = {
        {"assign constant",
         [](ModuleBuilder &b, const Types &t) {
             // In the operands of AssignConstant the first number is the destination register and
             // the second the index of a module value.
             uint32_t k = b.Value(Number(42));
             Runner(b, {}, t.number, Code().Op(kTQScriptOpcodeAssignConstant, {0, k}).Op(kTQScriptOpcodeReturn, {0}));
         },
         {},
         Number(42)},
        {"jump if false on false", [](ModuleBuilder &b, const Types &t) { Branch(b, t, kTQScriptOpcodeJumpIfFalse); },
         {TQValueRetain(kTQFalse)}, String("no")},
        {"jump if false on true", [](ModuleBuilder &b, const Types &t) { Branch(b, t, kTQScriptOpcodeJumpIfFalse); },
         {TQValueRetain(kTQTrue)}, String("yes")},
        {"jump if false on a C bool 0", [](ModuleBuilder &b, const Types &t) { Branch(b, t, kTQScriptOpcodeJumpIfFalse); },
         {CBool(0)}, String("no")},
        {"jump if true on a C bool 1", [](ModuleBuilder &b, const Types &t) { Branch(b, t, kTQScriptOpcodeJumpIfTrue); },
         {CBool(1)}, String("yes")},
        {"jump if true on false", [](ModuleBuilder &b, const Types &t) { Branch(b, t, kTQScriptOpcodeJumpIfTrue); },
         {TQValueRetain(kTQFalse)}, String("no")},
        {"jump if false on the number 0",
         [](ModuleBuilder &b, const Types &t) { Branch(b, t, kTQScriptOpcodeJumpIfFalse); }, {Number(0)}, nullptr,
         "Value is not a boolean"},
        {"a loop that jumps back",
         [](ModuleBuilder &b, const Types &t) {
             // Register 0 arrives true, so the first test falls through, the false in register 1
             // is copied over it and the code jumps back to label 0. The second test then jumps to
             // label 1, which makes one backward jump in all.
             uint32_t t_false = b.Value(TQValueRetain(kTQFalse));
             uint32_t t_done = b.Value(String("done"));
             Runner(b, {{kIn, t.any, "b"}}, t.any,
                    Code()
                        .Op(kTQScriptOpcodeAssignConstant, {1, t_false})
                        .Label(0)
                        .Op(kTQScriptOpcodeJumpIfFalse, {0, To(1)})
                        .Op(kTQScriptOpcodeAssign, {0, 1})
                        .Op(kTQScriptOpcodeJump, {To(0)})
                        .Label(1)
                        .Op(kTQScriptOpcodeAssignConstant, {2, t_done})
                        .Op(kTQScriptOpcodeReturn, {2}));
         },
         {TQValueRetain(kTQTrue)}, String("done")},
        {"assign list",
         [](ModuleBuilder &b, const Types &t) {
             // The destination comes first and the elements follow in operand order. Registers 1
             // and 0 hold "x" and 1, so the list is "x", 1 and not the order of the parameters.
             Runner(b, {{kIn, t.any, "a"}, {kIn, t.any, "b"}}, t.any,
                    Code().Op(kTQScriptOpcodeAssignList, {2, 1, 0}).Op(kTQScriptOpcodeReturn, {2}));
         },
         {Number(1), String("x")}, List({String("x"), Number(1)})},
        {"assign array with only a destination",
         [](ModuleBuilder &b, const Types &t) {
             // With no key and value pairs after the destination, the result is the empty array
             // and not an error.
             Runner(b, {}, t.any, Code().Op(kTQScriptOpcodeAssignArray, {0}).Op(kTQScriptOpcodeReturn, {0}));
         },
         {}, TQValueRetain(kTQEmptyArray)},
        {"assign array with a name for a key",
         [](ModuleBuilder &b, const Types &t) {
             // The key must be a string, and a name does not pass for one. Register 0 serves as
             // both key and value, since the call fails before the value matters.
             uint32_t k = b.Value(TQValueRetain(TQNAME("key")));
             Runner(b, {}, t.any,
                    Code()
                        .Op(kTQScriptOpcodeAssignConstant, {0, k})
                        .Op(kTQScriptOpcodeAssignArray, {1, 0, 0})
                        .Op(kTQScriptOpcodeReturn, {1}));
         },
         {}, nullptr, "Value is not a string"},
        {"reset of a temporary",
         [](ModuleBuilder &b, const Types &t) {
             // A temporary has no type to take a default from, so Reset leaves it unassigned and
             // Return fails. The two spaces after "variable" in the message surround its empty
             // name and have to stay.
             uint32_t k = b.Value(Number(1));
             Runner(b, {}, t.any,
                    Code()
                        .Op(kTQScriptOpcodeAssignConstant, {0, k})
                        .Op(kTQScriptOpcodeReset, {0})
                        .Op(kTQScriptOpcodeReturn, {0}));
         },
         {}, nullptr, "Variables must be assigned before being used - variable  in test.case.run"},
        {"reset of a typed local",
         [](ModuleBuilder &b, const Types &t) {
             // A typed local is reset to the default of its type, which is 0 for a number. The
             // next case leaves out the Reset and fails, so a local does not start with that
             // default.
             Runner(b, {}, t.number, Code().Op(kTQScriptOpcodeReset, {0}).Op(kTQScriptOpcodeReturn, {0}), {t.number},
                    {"total"});
         },
         {}, Number(0)},
        {"an unassigned local",
         [](ModuleBuilder &b, const Types &t) {
             Runner(b, {}, t.number, Code().Op(kTQScriptOpcodeReturn, {0}), {t.number}, {"total"});
         },
         {}, nullptr, "Variables must be assigned before being used - variable total in test.case.run"},
        {"a store of the wrong type into a local",
         [](ModuleBuilder &b, const Types &t) {
             // Register 0 is a typed local here, so the store itself is refused. In the next case
             // the same register is a temporary, takes the text, and the check on return fails
             // instead.
             uint32_t k = b.Value(String("text"));
             Runner(b, {}, t.number, Code().Op(kTQScriptOpcodeAssignConstant, {0, k}).Op(kTQScriptOpcodeReturn, {0}),
                    {t.number}, {"total"});
         },
         {}, nullptr, "Value is not of correct type for assignment to variable - expected type "},
        {"a return of the wrong type",
         [](ModuleBuilder &b, const Types &t) {
             uint32_t k = b.Value(String("text"));
             Runner(b, {}, t.number, Code().Op(kTQScriptOpcodeAssignConstant, {0, k}).Op(kTQScriptOpcodeReturn, {0}));
         },
         {}, nullptr, "Value is not of correct type for return - expected type "},
        {"too many arguments",
         [](ModuleBuilder &b, const Types &t) { Runner(b, {}, t.any, Code().Op(kTQScriptOpcodeReturn)); },
         {Number(1)}, nullptr, "Wrong number of arguments passed to handler test.case.run"},
        {"an argument of the wrong type",
         [](ModuleBuilder &b, const Types &t) {
             Runner(b, {{kIn, t.number, "x"}}, t.any, Code().Op(kTQScriptOpcodeReturn));
         },
         {String("text")}, nullptr, "Value is not of correct type for passing as argument - expected type "},
        {"a call with an out argument",
         [](ModuleBuilder &b, const Types &t) {
             // Register 0 of the callee is its out parameter x, and register 0 of the caller is
             // the local n. The 5 goes into x and reaches n when the callee returns. n has no
             // value before the call, which an out argument allows; register 1 takes the unused
             // result.
             uint32_t k = b.Value(Number(5));
             uint32_t t_callee = b.Handler(
                 b.HandlerType({{kOut, t.number, "x"}}, t.nothing), "setfive",
                 Code().Op(kTQScriptOpcodeAssignConstant, {0, k}).Op(kTQScriptOpcodeReturn));
             Runner(b, {}, t.number,
                    Code().Op(kTQScriptOpcodeInvoke, {t_callee, 1, 0}).Op(kTQScriptOpcodeReturn, {0}), {t.number},
                    {"n"});
         },
         {}, Number(5)},
        {"an out parameter never assigned",
         [](ModuleBuilder &b, const Types &t) {
             // The blame falls on the callee: the message names x in setnone, not the caller's n,
             // which would have received the value.
             uint32_t t_callee =
                 b.Handler(b.HandlerType({{kOut, t.number, "x"}}, t.nothing), "setnone", Code().Op(kTQScriptOpcodeReturn));
             Runner(b, {}, t.number, Code().Op(kTQScriptOpcodeInvoke, {t_callee, 1, 0}).Op(kTQScriptOpcodeReturn, {0}),
                    {t.number}, {"n"});
         },
         {}, nullptr, "Variables must be assigned before being used - variable x in test.case.setnone"},
        {"a group picks the exact type", [](ModuleBuilder &b, const Types &t) { Group(b, t, t.number, t.any); },
         {Number(3)}, String("first")},
        {"a group picks what conforms", [](ModuleBuilder &b, const Types &t) { Group(b, t, t.number, t.any); },
         {String("s")}, String("second")},
        {"a group of two equals", [](ModuleBuilder &b, const Types &t) { Group(b, t, t.any, t.any); }, {Number(3)},
         nullptr, "No matching handler for arguments with types ("},
        {"invoke indirect of a script handler",
         [](ModuleBuilder &b, const Types &t) {
             // Fetching a handler definition puts a handler value in the register. InvokeIndirect
             // then takes the register of that value, the register for the result and any argument
             // registers.
             uint32_t k = b.Value(String("called"));
             uint32_t t_callee = b.Handler(b.HandlerType({}, t.any), "callee",
                                           Code().Op(kTQScriptOpcodeAssignConstant, {0, k}).Op(kTQScriptOpcodeReturn, {0}));
             Runner(b, {}, t.any,
                    Code()
                        .Op(kTQScriptOpcodeFetch, {0, t_callee})
                        .Op(kTQScriptOpcodeInvokeIndirect, {0, 1})
                        .Op(kTQScriptOpcodeReturn, {1}));
         },
         {}, String("called")},
        {"invoke indirect of a foundation handler with an out argument",
         [](ModuleBuilder &b, const Types &t) {
             // Register 1 starts at 0, so a 7 in the list can only have come back through the out
             // argument. Register 2 receives "r", and the list in register 3 shows both at once.
             uint32_t k = b.Value(Number(0));
             Runner(b, {{kIn, t.any, "f"}}, t.any,
                    Code()
                        .Op(kTQScriptOpcodeAssignConstant, {1, k})
                        .Op(kTQScriptOpcodeInvokeIndirect, {0, 2, 1})
                        .Op(kTQScriptOpcodeAssignList, {3, 1, 2})
                        .Op(kTQScriptOpcodeReturn, {3}));
         },
         {SevenHandler(false)}, List({Number(7), String("r")})},
        {"invoke indirect of a handler failing without an error",
         [](ModuleBuilder &b, const Types &t) {
             // The handler returns false and raises nothing. The interpreter still has to leave an
             // error behind, or the caller would see a failure with no cause.
             uint32_t k = b.Value(Number(0));
             Runner(b, {{kIn, t.any, "f"}}, t.any,
                    Code()
                        .Op(kTQScriptOpcodeAssignConstant, {1, k})
                        .Op(kTQScriptOpcodeInvokeIndirect, {0, 2, 1})
                        .Op(kTQScriptOpcodeReturn, {2}));
         },
         {SevenHandler(true)}, nullptr, "error propagated without error object"},
        {"invoke indirect of a number",
         [](ModuleBuilder &b, const Types &t) {
             Runner(b, {{kIn, t.any, "f"}}, t.any,
                    Code().Op(kTQScriptOpcodeInvokeIndirect, {0, 1}).Op(kTQScriptOpcodeReturn, {1}));
         },
         {Number(1)}, nullptr, "Value is not a handler"},
        {"store and fetch of a module variable",
         [](ModuleBuilder &b, const Types &t) {
             // Store names the source register before the variable, while Fetch names the
             // destination register first. The value is read back into register 1, so the 9 has to
             // pass through the variable.
             uint32_t k = b.Value(Number(9));
             uint32_t v = b.Variable(t.number, "v");
             Runner(b, {}, t.any,
                    Code()
                        .Op(kTQScriptOpcodeAssignConstant, {0, k})
                        .Op(kTQScriptOpcodeStore, {0, v})
                        .Op(kTQScriptOpcodeFetch, {1, v})
                        .Op(kTQScriptOpcodeReturn, {1}));
         },
         {}, Number(9)},
        {"a store of the wrong type into a module variable",
         [](ModuleBuilder &b, const Types &t) {
             // The temporary in register 0 accepts the text; the type of v is checked by Store.
             uint32_t k = b.Value(String("nine"));
             uint32_t v = b.Variable(t.number, "v");
             Runner(b, {}, t.any,
                    Code().Op(kTQScriptOpcodeAssignConstant, {0, k}).Op(kTQScriptOpcodeStore, {0, v}).Op(kTQScriptOpcodeReturn));
         },
         {}, nullptr, "Value is not of correct type for assignment to variable - expected type "},
        {"a fetch of an unassigned module variable",
         [](ModuleBuilder &b, const Types &t) {
             // A variable of handler type has no value until something is stored in it, so the
             // fetch fails.
             uint32_t v = b.Variable(b.HandlerType({}, t.any), "v");
             Runner(b, {}, t.any, Code().Op(kTQScriptOpcodeFetch, {0, v}).Op(kTQScriptOpcodeReturn, {0}));
         },
         {}, nullptr, "Variables must be assigned before being used - variable v in test.case."},
        {"a call of a foreign handler whose library does not load",
         [](ModuleBuilder &b, const Types &t) {
             // The binding names the library before ">" and the function after it. Run expects the
             // module to load and become usable all the same, so the missing library may come to
             // light only when the handler is called.
             uint32_t f = b.ForeignHandler(b.HandlerType({}, t.any, true), "libnot-there.so>f", "native");
             Runner(b, {}, t.any, Code().Op(kTQScriptOpcodeInvoke, {f, 0}).Op(kTQScriptOpcodeReturn, {0}));
         },
         {}, nullptr, "unable to load foreign library"},
        {"a call of a foreign handler of an unknown language",
         [](ModuleBuilder &b, const Types &t) {
             // The part before the colon is the language. As with a missing library, a bad one
             // must not keep the module from becoming usable.
             uint32_t f = b.ForeignHandler(b.HandlerType({}, t.any, true), "cobol:f", "native");
             Runner(b, {}, t.any, Code().Op(kTQScriptOpcodeInvoke, {f, 0}).Op(kTQScriptOpcodeReturn, {0}));
         },
         {}, nullptr, "unknown language"},
        {"a numeric binding in a module without a native table names a C function",
         [](ModuleBuilder &b, const Types &t) {
             // Without a native table the 0 is looked up as a function name, and the library has
             // none called that.
             uint32_t f = b.ForeignHandler(b.HandlerType({}, t.any, true), VMTEST_MATH_LIBRARY ">0", "native");
             Runner(b, {}, t.any, Code().Op(kTQScriptOpcodeInvoke, {f, 0}).Op(kTQScriptOpcodeReturn, {0}));
         },
         {}, nullptr, "Unable to bind foreign handler test.case.native"},
        {"a boolean passed as a C bool and returned as anything",
         [](ModuleBuilder &b, const Types &t) {
             // The boolean goes into a register of C bool type and is returned as any type, and
             // what comes out has to equal kTQTrue.
             Runner(b, {{kIn, t.cbool, "flag"}}, t.any, Code().Op(kTQScriptOpcodeReturn, {0}));
         },
         {TQValueRetain(kTQTrue)}, TQValueRetain(kTQTrue)},
        {"a C bool stored in a boolean local",
         [](ModuleBuilder &b, const Types &t) {
             // The parameter is register 0 and the local register 1, so Assign has to turn a C
             // bool into a boolean for the store to pass the type check.
             Runner(b, {{kIn, t.cbool, "flag"}}, t.boolean,
                    Code().Op(kTQScriptOpcodeAssign, {1, 0}).Op(kTQScriptOpcodeReturn, {1}), {t.boolean}, {"b"});
         },
         {CBool(0)}, TQValueRetain(kTQFalse)},
        {"a fetch of a foreign handler that cannot bind is nothing",
         [](ModuleBuilder &b, const Types &t) {
             // Here the library is present and the function is not. A fetch gives kTQNull for
             // that, where a call would fail, so a script can ask whether a function exists. The
             // handler returns nothing as its type so that kTQNull passes the check on return.
             uint32_t f = b.ForeignHandler(b.HandlerType({}, t.any, true), VMTEST_MATH_LIBRARY ">no_such_function", "native");
             Runner(b, {}, t.nothing, Code().Op(kTQScriptOpcodeFetch, {0, f}).Op(kTQScriptOpcodeReturn, {0}));
         },
         {}, TQValueRetain(kTQNull)},
        {"a fetch of a foreign handler of an unknown language fails",
         [](ModuleBuilder &b, const Types &t) {
             // An unknown language is not treated like a missing function: even a fetch fails.
             uint32_t f = b.ForeignHandler(b.HandlerType({}, t.any, true), "cobol:f", "native");
             Runner(b, {}, t.any, Code().Op(kTQScriptOpcodeFetch, {0, f}).Op(kTQScriptOpcodeReturn, {0}));
         },
         {}, nullptr, "unknown language"},
    };
    for (const Case &t_case : t_cases)
    {
        // Run may replace entries of the vector it gets, so it works on a copy. The references go
        // with the copy and are released from it below; releasing those in the row as well would
        // drop them twice.
        std::vector<TQValueRef> t_arguments = t_case.arguments;
        TQValueRef t_result = nullptr;
        bool t_success = Run(t_case.build, t_arguments, t_result);
        if (t_case.expected != nullptr)
        {
            EXPECT_TRUE(t_success) << t_case.what << ": " << TakeMessage();
            if (t_success)
            {
                EXPECT_TRUE(TQValueIsEqualTo(t_result, t_case.expected)) << t_case.what;
            }
        }
        else
        {
            EXPECT_FALSE(t_success) << t_case.what;
            // Only as much of the message as the row gives is compared, because some messages go
            // on with a type that the table does not spell out. A failing row should always give a
            // message, since an empty one matches anything.
            EXPECT_EQ(TakeMessage().substr(0, t_case.message.size()), t_case.message) << t_case.what;
        }
        TQValueRelease(t_result);
        TQValueRelease(t_case.expected);
        for (TQValueRef t_argument : t_arguments)
            TQValueRelease(t_argument);
        // The next row loads another module called test.case, so this one has to go first.
        ReleaseLoaded();
    }
}

TEST_F(InterpreterTest, ArraysMatchKeysCaselessly)
{
    std::vector<TQValueRef> t_arguments = {Number(1), Number(2)};
    TQValueRef t_result = nullptr;
    ASSERT_TRUE(Run(
        [](ModuleBuilder &b, const Types &t) {
            uint32_t t_first = b.Value(String("Key"));
            uint32_t t_second = b.Value(String("KEY"));
            // After the destination, AssignArray takes pairs of key register and value register.
            // Register 2, "Key", goes with the argument 1 and register 3, "KEY", with 2. The keys
            // differ only in case, so the second pair overwrites the first and one entry with the
            // value 2 remains.
            Runner(b, {{kIn, t.any, "a"}, {kIn, t.any, "b"}}, t.any,
                   Code()
                       .Op(kTQScriptOpcodeAssignConstant, {2, t_first})
                       .Op(kTQScriptOpcodeAssignConstant, {3, t_second})
                       .Op(kTQScriptOpcodeAssignArray, {4, 2, 0, 3, 1})
                       .Op(kTQScriptOpcodeReturn, {4}));
        },
        t_arguments, t_result))
        << TakeMessage();
    TQArrayRef t_array = static_cast<TQArrayRef>(t_result);
    EXPECT_EQ(TQArrayGetCount(t_array), 1u);
    EXPECT_FALSE(TQArrayIsMutable(t_array));
    TQValueRef t_value = nullptr;
    // The false asks for a lookup that ignores case, and "key" is a third spelling. The array
    // keeps ownership of t_value, so it is compared before t_result is released.
    ASSERT_TRUE(TQArrayFetchValue(t_array, false, TQNAME("key"), t_value));
    EXPECT_TRUE(TQValueIsEqualTo(t_value, t_arguments[1]));
    TQValueRelease(t_result);
    for (TQValueRef t_argument : t_arguments)
        TQValueRelease(t_argument);
}

TEST_F(InterpreterTest, OutermostOutAndInOutArgumentsAreReplaced)
{
    std::vector<TQValueRef> t_arguments = {Number(1), Number(2)};
    TQValueRef t_result = nullptr;
    ASSERT_TRUE(Run(
        [](ModuleBuilder &b, const Types &t) {
            uint32_t k = b.Value(String("new"));
            // Register 0 takes "new" whatever it was given. Register 1 arrives as 2, is wrapped in
            // a list in the temporary register 2 and is written back, which shows that an inout
            // argument is both read and replaced.
            Runner(b, {{kOut, t.any, "a"}, {kInOut, t.any, "b"}}, t.nothing,
                   Code()
                       .Op(kTQScriptOpcodeAssignConstant, {0, k})
                       .Op(kTQScriptOpcodeAssignList, {2, 1})
                       .Op(kTQScriptOpcodeAssign, {1, 2})
                       .Op(kTQScriptOpcodeReturn));
        },
        t_arguments, t_result))
        << TakeMessage();
    // A Return without an operand still produces a result, kTQNull itself, so the pointers can be
    // compared.
    EXPECT_EQ(t_result, kTQNull);
    // The vector now holds the new values in place of 1 and 2, and the loop at the end releases
    // those.
    EXPECT_TRUE(TQValueIsEqualTo(t_arguments[0], TQSTR("new")));
    TQValueRef t_expected = List({Number(2)});
    EXPECT_TRUE(TQValueIsEqualTo(t_arguments[1], t_expected));
    TQValueRelease(t_expected);
    TQValueRelease(t_result);
    for (TQValueRef t_argument : t_arguments)
        TQValueRelease(t_argument);
}

TEST_F(InterpreterTest, AnErrorThreeCallsDeepHasThreeLevels)
{
    ModuleBuilder b("test.deep");
    AddTypes(b);
    Types t;
    uint32_t t_type = b.HandlerType({}, t.any);
    // Position gives the row for code from an address onwards. Calling it with the current code
    // size just before a handler is added gives that handler a row of its own: 1 for inner, 10 for
    // middle and 20 for outer.
    b.Position(0, "deep.kx", 1);
    // Register 0 is never assigned, so this Return raises the error that then passes through
    // middle and outer.
    uint32_t t_inner = b.Handler(t_type, "inner", Code().Op(kTQScriptOpcodeReturn, {0}));
    b.Position(b.CodeSize(), "deep.kx", 10);
    uint32_t t_middle = b.Handler(t_type, "middle", Code().Op(kTQScriptOpcodeInvoke, {t_inner, 0}).Op(kTQScriptOpcodeReturn));
    b.Position(b.CodeSize(), "deep.kx", 20);
    b.Export("outer", b.Handler(t_type, "outer", Code().Op(kTQScriptOpcodeInvoke, {t_middle, 0}).Op(kTQScriptOpcodeReturn)));
    TQScriptModuleRef t_module = Load(b.Write());
    ASSERT_NE(t_module, nullptr);
    ASSERT_TRUE(TQScriptEnsureModuleIsUsable(t_module)) << TakeMessage();
    TQScriptInstanceRef t_instance = nullptr;
    ASSERT_TRUE(TQScriptCreateInstanceOfModule(t_module, t_instance));
    TQValueRef t_result = nullptr;
    EXPECT_FALSE(TQScriptCallHandlerOfInstance(t_instance, TQNAME("outer"), nullptr, 0, t_result));
    TQErrorRef t_error = nullptr;
    ASSERT_TRUE(TQErrorCatch(t_error));
    EXPECT_EQ(TQErrorGetType(t_error), kTQScriptVariableUsedBeforeAssignedErrorTypeInfo);
    // The loop below reads three levels by index, so the test stops here if the depth is
    // different.
    ASSERT_EQ(TQErrorGetDepth(t_error), 3u);
    // Level 0 is where the error was raised, and the callers follow outwards.
    const uindex_t t_rows[] = {1, 10, 20};
    for (uindex_t i = 0; i < 3; i++)
    {
        EXPECT_EQ(TQErrorGetRowAtLevel(t_error, i), t_rows[i]);
        EXPECT_EQ(TQErrorGetColumnAtLevel(t_error, i), 1u);
        EXPECT_EQ(TQErrorGetTargetAtLevel(t_error, i), TQNAME("deep.kx"));
    }
    TQValueRelease(t_error);
    TQScriptReleaseInstance(t_instance);
}

TEST_F(InterpreterTest, EndlessRecursionStaysOffTheMachineStack)
{
    // The recursion never ends by itself, so the step budget has to stop it. The frames are small
    // enough for the budget to run out before the bound on live registers, which the second half
    // of the test is about.
    TQScriptSetStepBudget(300000);
    std::vector<TQValueRef> t_arguments;
    TQValueRef t_result = nullptr;
    EXPECT_FALSE(Run(
        [](ModuleBuilder &b, const Types &t) {
            // "run" calls itself before anything else.
            uint32_t t_self = 0;
            // The index is needed before the handler exists. It is 0 because "run" is the first
            // definition in the module. The Return is never reached, so every step goes one call
            // deeper.
            Runner(b, {}, t.any, Code().Op(kTQScriptOpcodeInvoke, {t_self, 0}).Op(kTQScriptOpcodeReturn, {0}));
        },
        t_arguments, t_result));
    EXPECT_EQ(TakeMessage(), "step budget exhausted");
    ReleaseLoaded();

    // Wide frames reach the bound on live registers long before memory ends.
    TQScriptSetStepBudget(0);
    // The budget was set to 0 so that it does not end this run; the expected message has to be the
    // one about nesting.
    EXPECT_FALSE(Run(
        [](ModuleBuilder &b, const Types &t) {
            // The Assign never runs. Its operand 60000 makes every frame at least 60001 registers
            // wide, so a hundred nested calls already hold more than six million.
            Runner(b, {}, t.any,
                   Code()
                       .Op(kTQScriptOpcodeInvoke, {0, 0})
                       .Op(kTQScriptOpcodeAssign, {60000, 0})
                       .Op(kTQScriptOpcodeReturn, {0}));
        },
        t_arguments, t_result));
    EXPECT_EQ(TakeMessage(), "handler calls nested too deeply");
}

TEST_F(InterpreterTest, ModuleVariablesOfAnImportAreShared)
{
    ModuleBuilder t_library("test.store");
    AddTypes(t_library);
    Types t;
    // The library's first and only variable, so it sits in slot 0, which the end of the test reads
    // directly.
    t_library.Export("shared", t_library.Variable(t.number, "shared"));
    // The library has to be available before the user module is loaded, because that module
    // depends on it.
    Push(t_library.Write());

    ModuleBuilder t_user("test.user");
    AddTypes(t_user);
    uint32_t t_dependency = t_user.Dependency("test.store");
    // Import names the variable by dependency, kind and name, and External turns that into a
    // definition that Store and Fetch can use like one of the module's own.
    uint32_t t_shared = t_user.External(t_user.Import(t_dependency, kTQScriptDefinitionKindVariable, "shared"), "shared");
    uint32_t k = t_user.Value(Number(11));
    t_user.Export("set", t_user.Handler(t_user.HandlerType({}, t.nothing), "set",
                                        Code()
                                            .Op(kTQScriptOpcodeAssignConstant, {0, k})
                                            .Op(kTQScriptOpcodeStore, {0, t_shared})
                                            .Op(kTQScriptOpcodeReturn)));
    t_user.Export("get", t_user.Handler(t_user.HandlerType({}, t.any), "get",
                                        Code().Op(kTQScriptOpcodeFetch, {0, t_shared}).Op(kTQScriptOpcodeReturn, {0})));
    TQScriptModuleRef t_module = Load(t_user.Write());
    ASSERT_NE(t_module, nullptr);
    ASSERT_TRUE(TQScriptEnsureModuleIsUsable(t_module)) << TakeMessage();
    TQScriptInstanceRef t_instance = nullptr;
    ASSERT_TRUE(TQScriptCreateInstanceOfModule(t_module, t_instance));
    TQValueRef t_result = nullptr;
    ASSERT_TRUE(TQScriptCallHandlerOfInstance(t_instance, TQNAME("set"), nullptr, 0, t_result)) << TakeMessage();
    TQValueRelease(t_result);
    TQScriptInstanceRef t_library_instance = nullptr;
    // This instance is created after "set" and before "get" on purpose. If creating it gave the
    // library fresh variables, "get" would no longer return 11.
    ASSERT_TRUE(TQScriptCreateInstanceOfModule(Loaded(0), t_library_instance));
    ASSERT_TRUE(TQScriptCallHandlerOfInstance(t_instance, TQNAME("get"), nullptr, 0, t_result)) << TakeMessage();
    TQValueRef t_eleven = Number(11);
    EXPECT_TRUE(TQValueIsEqualTo(t_result, t_eleven));
    TQValueRelease(t_eleven);
    TQValueRelease(t_result);
    // Compares the pointers in the two slots, not just equal numbers: the new instance and the one
    // the user module reaches through its only dependency must hold the same value.
    EXPECT_EQ(t_library_instance->slots[0], t_instance->module->record.dependencies[0].instance->slots[0]);
    TQScriptReleaseInstance(t_library_instance);
    TQScriptReleaseInstance(t_instance);
}

}  // namespace
}  // namespace vmtest
