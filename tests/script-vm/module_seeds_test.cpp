// The fuzz target's seed modules: each loads and runs here. With
// RUNVANE_WRITE_MODULE_SEEDS set to a folder they are also written there.

#include "tests/script-vm/vm-test-support.h"

#include "foundation/number.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace vmtest
{
namespace
{

// One module, as bytes, with the outcome expected of it.
struct Seed
{
    const char *name;
    Bytes bytes;
    // False both for bytes that Load refuses and for modules that load but fail validation.
    bool usable;
    // Compared only for usable seeds. The default suits those that never finish by themselves,
    // such as the endless loop.
    bool returns = false;  // its "run" returns within the step budget
};

// The order fixes the type indexes: kAny, kNumber and kNothing are the positions of the first
// three bindings and must change along with this list.
void AddTypes(ModuleBuilder &b)
{
    for (const char *t_binding : {"TQAnyTypeInfo", "TQNumberTypeInfo", "TQNullTypeInfo", "TQForeignCBoolTypeInfo"})
        b.ForeignType(t_binding);
}
constexpr uint32_t kAny = 0, kNumber = 1, kNothing = 2;

Operand To(int label)
{
    return Operand::To(label);
}

// The body passes one value through many kinds of instruction. "out" sets register 0 to true; the
// group gets it and has to pick "any", as true is not a number. The result goes through the
// variable's store and, by a fetched handler, an indirect call into register 4. Register 6 becomes
// an array with true under "key", and register 7 the returned list of that array and two trues.
Bytes Calls()
{
    ModuleBuilder b("seed.calls");
    AddTypes(b);
    uint32_t k = b.Value(TQValueRetain(kTQTrue));
    uint32_t t_text = b.Value(TQValueRetain(TQSTR("key")));
    uint32_t t_out = b.Handler(b.HandlerType({{kTQHandlerParameterModeOut, kAny, "x"}}, kNothing), "out",
                               Code().Op(kTQScriptOpcodeAssignConstant, {0, k}).Op(kTQScriptOpcodeReturn));
    uint32_t t_any = b.Handler(b.HandlerType({{kTQHandlerParameterModeIn, kAny, "x"}}, kAny), "any",
                               Code().Op(kTQScriptOpcodeReturn, {0}));
    uint32_t t_number = b.Handler(b.HandlerType({{kTQHandlerParameterModeIn, kNumber, "x"}}, kAny), "number",
                                  Code().Op(kTQScriptOpcodeReturn, {0}));
    uint32_t t_group = b.Group({t_number, t_any}, "pick");
    uint32_t t_variable = b.Variable(kAny, "v");
    b.Export("v", t_variable);
    b.Export("p", b.Property(t_variable + 1, t_variable + 1, "p"));
    b.Position(0, "seed.kx", 3);
    b.Export("run", b.Handler(b.HandlerType({}, kAny), "run",
                              Code()
                                  .Op(kTQScriptOpcodeInvoke, {t_out, 1, 0})
                                  .Op(kTQScriptOpcodeInvoke, {t_group, 2, 0})
                                  .Op(kTQScriptOpcodeStore, {2, t_variable})
                                  .Op(kTQScriptOpcodeFetch, {3, t_any})
                                  .Op(kTQScriptOpcodeInvokeIndirect, {3, 4, 2})
                                  .Op(kTQScriptOpcodeAssignConstant, {5, t_text})
                                  .Op(kTQScriptOpcodeAssignArray, {6, 5, 4})
                                  .Op(kTQScriptOpcodeAssignList, {7, 6, 4, 2})
                                  .Op(kTQScriptOpcodeReset, {0, 1})
                                  .Op(kTQScriptOpcodeReturn, {7})));
    return b.Write();
}

// Register 0 is false and never changes, so the jump to label 1 is not taken and the other jump
// goes back to label 0 for ever. The module is valid, and only the step budget ends the run.
Bytes Loop()
{
    ModuleBuilder b("seed.loop");
    AddTypes(b);
    uint32_t t_false = b.Value(TQValueRetain(kTQFalse));
    b.Export("run", b.Handler(b.HandlerType({}, kAny), "run",
                              Code()
                                  .Op(kTQScriptOpcodeAssignConstant, {0, t_false})
                                  .Label(0)
                                  .Op(kTQScriptOpcodeJumpIfTrue, {0, To(1)})
                                  .Op(kTQScriptOpcodeJump, {To(0)})
                                  .Label(1)
                                  .Op(kTQScriptOpcodeReturn, {0})));
    return b.Write();
}

// The handler is the first definition added, so invoking definition 0 calls itself again without
// end. The run must come back as a failed call and not bring the process down.
Bytes Recursion()
{
    ModuleBuilder b("seed.recursion");
    AddTypes(b);
    b.Export("run", b.Handler(b.HandlerType({}, kAny), "run",
                              Code().Op(kTQScriptOpcodeInvoke, {0, 0}).Op(kTQScriptOpcodeReturn, {0})));
    return b.Write();
}

// Wraps raw instructions in an otherwise sound module, so that the body alone decides whether
// validation accepts it.
Bytes Body(const char *name, Bytes body)
{
    ModuleBuilder b(name);
    AddTypes(b);
    b.Value(TQValueRetain(kTQNull));
    b.Export("run", b.Handler(b.HandlerType({}, kAny), "run", Code::Raw(std::move(body))));
    return b.Write();
}

// The raw bodies use the encoding that the module reader's tests cover. The last seed invokes
// itself and afterwards names register 60000 (96 + 84 * 128 + 3 * 16384). That assignment is never
// reached, but it still makes each nested call need 60001 registers.
std::vector<Seed> Seeds()
{
    return {
        {"calls", Calls(), true, true},
        {"loop", Loop(), true},
        {"recursion", Recursion(), true},
        {"version-3", {'K', 'X', 3, 0}, false},
        {"not-a-module", {'X', 'Y', 2, 0}, false},
        {"seventeen-operands", Body("seed.f3", {0xF3, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x05}),
         false},
        {"trailing-jump", Body("seed.trailing", {0x05, 0x10, 0x00}), false},
        {"jump-into-operands", Body("seed.into", {0x24, 0xE8, 0x07, 0x00, 0x10, 0x05, 0x05}), false},
        {"register-70000", Body("seed.wide", {0x24, 0xF0, 0xA2, 0x04, 0x00, 0x05}), false},
        {"wide-recursion", Body("seed.deep", {0x26, 0x00, 0x00, 0x24, 0xE0, 0xD4, 0x03, 0x00, 0x05}), true},
    };
}

using ModuleSeedsTest = VmTest;

TEST_F(ModuleSeedsTest, SeedsLoadAndRunAsExpected)
{
    const char *t_folder = getenv("RUNVANE_WRITE_MODULE_SEEDS");
    for (const Seed &t_seed : Seeds())
    {
        if (t_folder != nullptr)
        {
            std::string t_path = std::string(t_folder) + "/" + t_seed.name;
            FILE *t_file = fopen(t_path.c_str(), "wb");
            // The folder must already exist, since fopen does not create it; the test stops here
            // if the file cannot be opened.
            ASSERT_NE(t_file, nullptr) << t_path;
            fwrite(t_seed.bytes.data(), 1, t_seed.bytes.size(), t_file);
            fclose(t_file);
        }
        TQScriptModuleRef t_module = Load(t_seed.bytes);
        // A seed that Load refuses gives null, which must not reach the second call.
        bool t_usable = t_module != nullptr && TQScriptEnsureModuleIsUsable(t_module);
        EXPECT_EQ(t_usable, t_seed.usable) << t_seed.name << ": " << TakeMessage();
        if (t_usable)
        {
            TQScriptInstanceRef t_instance = nullptr;
            ASSERT_TRUE(TQScriptCreateInstanceOfModule(t_module, t_instance));
            // Without a budget the loop seed would hang the test. It is set back to 0 after the
            // call, so that it does not carry over to the next seed.
            TQScriptSetStepBudget(20000);
            TQValueRef t_result = nullptr;
            bool t_returned = TQScriptCallHandlerOfInstance(t_instance, TQNAME("run"), nullptr, 0, t_result);
            EXPECT_EQ(t_returned, t_seed.returns) << t_seed.name << ": " << TakeMessage();
            TQValueRelease(t_result);
            TQScriptSetStepBudget(0);
            // Drops the error of a run that was expected to fail, before the instance is released.
            TakeMessage();
            TQScriptReleaseInstance(t_instance);
        }
        // Refused seeds still have an error pending here, as a message is only taken above when an
        // expectation fails.
        TQErrorReset();
        ReleaseLoaded();
    }
}

}  // namespace
}  // namespace vmtest
