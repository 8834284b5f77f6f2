// The extension-language virtual machine beside tclsh 8.6: a loop of
// 10,000,000 steps and a recursive fib(25). Until foreign calls exist, the
// byte code does its arithmetic through foundation handler values kept in
// module variables (invoke indirect), so each step is two indirect calls and
// two jumps; tclsh runs the same work in one child process that times itself,
// so its start-up is not counted.
#include "bench/bench-support.h"
#include "script-vm/script-vm.h"
#include "tools/module-writer/module-builder.h"

#include "foundation/error.h"
#include "foundation/handler.h"
#include "foundation/number.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{

using kxwriter::Code;
using kxwriter::ModuleBuilder;
using kxwriter::Operand;

// Builds a module in memory, times its Loop and Fib handlers, and times the same work in tclsh.
// Module() creates one shared BenchModule, whose constructor writes and loads the byte code and
// calls Setup; that must come first, because Loop and Fib fetch their operators from the module
// variables Setup fills. The timed loops then go through Call, which wraps the argument and
// unwraps the result. On the Tcl side RunTclBenchmark passes a script to RunTcl and reports the
// time the script printed. Both sides compare the result with the constants here.
constexpr int32_t kSteps = 10000000;
constexpr int32_t kFibArgument = 25;
// Must change with kFibArgument. It counts from fib(0) = 0 and fib(1) = 1, the values the n < 2
// branch returns.
constexpr int32_t kFibResult = 75025;

// The three operators as foundation handler values; the context names one.
enum class Operator : uint32_t
{
    Add,
    Subtract,
    Less,
};

// The invoke callback shared by the three operators. On success r_result carries a reference for
// the caller to release; with a count other than two it returns false and sets no result.
bool InvokeOperator(void *context, TQValueRef *arguments, uindex_t count, TQValueRef &r_result)
{
    if (count != 2)
        return false;
    // The parameters are declared as any type and the casts check nothing, so callers must pass
    // numbers.
    double t_left = TQNumberFetchAsReal(static_cast<TQNumberRef>(arguments[0]));
    double t_right = TQNumberFetchAsReal(static_cast<TQNumberRef>(arguments[1]));
    switch (*static_cast<Operator *>(context))
    {
    case Operator::Less:
        // The boolean constants are shared, so one is retained to let the caller release it just
        // like a new number.
        r_result = TQValueRetain(t_left < t_right ? kTQTrue : kTQFalse);
        return true;
    case Operator::Add:
    case Operator::Subtract:
    {
        double t_value = *static_cast<Operator *>(context) == Operator::Add ? t_left + t_right : t_left - t_right;
        TQNumberRef t_number = nullptr;
        // A double holds every int32_t exactly, so the way through double loses nothing as long as
        // the result fits in 32 bits; the values here stay at or below 10,000,000.
        if (!TQNumberCreateWithInteger(int32_t(t_value), t_number))
            return false;
        r_result = t_number;
        return true;
    }
    }
    // Reached only when the context matches none of the enumerators.
    return false;
}

// The size is that of the context InvokeOperator reads, one Operator.
const TQHandlerCallbacks kOperatorCallbacks = {sizeof(Operator), nullptr, InvokeOperator, nullptr, nullptr};

// Wraps an operator as a handler with two in parameters and a result, all of any type. The caller
// owns the handler.
TQHandlerRef MakeOperator(Operator op)
{
    TQHandlerTypeFieldInfo t_parameters[] = {{kTQAnyTypeInfo, kTQHandlerParameterModeIn},
                                             {kTQAnyTypeInfo, kTQHandlerParameterModeIn}};
    TQTypeInfoRef t_type = nullptr;
    TQHandlerRef t_handler = nullptr;
    if (!TQHandlerTypeInfoCreate(t_parameters, 2, kTQAnyTypeInfo, t_type) ||
        !TQHandlerCreate(t_type, &kOperatorCallbacks, &op, t_handler))
        abort();
    TQValueRelease(t_type);
    return t_handler;
}

// The caller owns the new number.
TQNumberRef MakeNumber(int32_t value)
{
    TQNumberRef t_number = nullptr;
    if (!TQNumberCreateWithInteger(value, t_number))
        abort();
    return t_number;
}

// Registers beyond the parameter are temporaries.
enum Register : uint32_t
{
    // Loop and Fib receive their argument in register 0. Setup has three parameters in registers 0
    // to 2 and uses plain numbers instead of these names.
    kN = 0,
    kAdd = 1,
    kSub,
    kLess,
    kI,
    kOne,
    kTwo,
    kCondition,
    kLeft,
    kRight,
    kFibLeft,
    kFibRight,
    kResult,
};

// The module: Setup stores the operators, Loop counts to its argument, Fib
// recurses.
struct BenchModule
{
    BenchModule()
    {
        ModuleBuilder b("bench.vm");
        // Each type takes three steps: a foreign type by its symbol name, a definition that names
        // it in the module, and the type index that variables and signatures use.
        uint32_t t_any = b.DefinedType(b.TypeDefinition(b.ForeignType("TQAnyTypeInfo"), "any"));
        uint32_t t_number = b.DefinedType(b.TypeDefinition(b.ForeignType("TQNumberTypeInfo"), "Number"));
        uint32_t t_nothing = b.DefinedType(b.TypeDefinition(b.ForeignType("TQNullTypeInfo"), "undefined"));
        uint32_t t_add = b.Variable(t_any, "AddOperator");
        uint32_t t_sub = b.Variable(t_any, "SubtractOperator");
        uint32_t t_less = b.Variable(t_any, "LessOperator");
        // These are indices into the module, not numbers; the AssignConstant instructions below
        // take them as second operand.
        uint32_t t_zero = b.Value(MakeNumber(0));
        uint32_t t_one = b.Value(MakeNumber(1));
        uint32_t t_two = b.Value(MakeNumber(2));

        // The parameter order sets the registers, so the stores below and the t_operators array
        // must both keep add, subtract, less.
        uint32_t t_setup_type = b.HandlerType(
            {{0, t_any, "pAdd"}, {0, t_any, "pSubtract"}, {0, t_any, "pLess"}}, t_nothing);
        b.Export("Setup", b.Handler(t_setup_type, "Setup",
                                    Code()
                                        .Op(kTQScriptOpcodeStore, {0, t_add})
                                        .Op(kTQScriptOpcodeStore, {1, t_sub})
                                        .Op(kTQScriptOpcodeStore, {2, t_less})
                                        .Op(kTQScriptOpcodeReturn)));

        // Loop and Fib share this signature, which is what lets Call serve both.
        uint32_t t_counted = b.HandlerType({{0, t_number, "pCount"}}, t_number);
        enum
        {
            kTop,
            kDone,
        };
        // InvokeIndirect takes the handler's register, the result's register and then the
        // arguments. For an argument of 2, kI goes 0, 1, 2: the test holds for 0 and 1, fails for
        // 2, and 2 is returned. An argument of zero or less returns 0 without a step.
        uint32_t t_loop = b.Handler(t_counted, "Loop",
                                   Code()
                                       .Op(kTQScriptOpcodeFetch, {kAdd, t_add})
                                       .Op(kTQScriptOpcodeFetch, {kLess, t_less})
                                       .Op(kTQScriptOpcodeAssignConstant, {kI, t_zero})
                                       .Op(kTQScriptOpcodeAssignConstant, {kOne, t_one})
                                       .Label(kTop)
                                       .Op(kTQScriptOpcodeInvokeIndirect, {kLess, kCondition, kI, kN})
                                       .Op(kTQScriptOpcodeJumpIfFalse, {kCondition, Operand::To(kDone)})
                                       .Op(kTQScriptOpcodeInvokeIndirect, {kAdd, kI, kI, kOne})
                                       .Op(kTQScriptOpcodeJump, {Operand::To(kTop)})
                                       .Label(kDone)
                                       .Op(kTQScriptOpcodeReturn, {kI}));
        b.Export("Loop", t_loop);

        // Fib calls itself: it is the next definition.
        uint32_t t_fib_index = t_loop + 1;
        enum
        {
            kRecurse,
        };
        // The calls below use t_fib_index before this definition exists, so no other definition
        // may be placed between Loop and Fib. For 3, kLeft is 2 and kRight is 1; the calls return
        // 1 and 1, and the sum is 2. The add and subtract operators and the constant one are
        // loaded only past kRecurse, so the n < 2 case skips them.
        b.Export("Fib", b.Handler(t_counted, "Fib",
                                  Code()
                                      .Op(kTQScriptOpcodeFetch, {kLess, t_less})
                                      .Op(kTQScriptOpcodeAssignConstant, {kTwo, t_two})
                                      .Op(kTQScriptOpcodeInvokeIndirect, {kLess, kCondition, kN, kTwo})
                                      .Op(kTQScriptOpcodeJumpIfFalse, {kCondition, Operand::To(kRecurse)})
                                      .Op(kTQScriptOpcodeReturn, {kN})
                                      .Label(kRecurse)
                                      .Op(kTQScriptOpcodeFetch, {kAdd, t_add})
                                      .Op(kTQScriptOpcodeFetch, {kSub, t_sub})
                                      .Op(kTQScriptOpcodeAssignConstant, {kOne, t_one})
                                      .Op(kTQScriptOpcodeInvokeIndirect, {kSub, kLeft, kN, kOne})
                                      .Op(kTQScriptOpcodeInvoke, {t_fib_index, kFibLeft, kLeft})
                                      .Op(kTQScriptOpcodeInvokeIndirect, {kSub, kRight, kN, kTwo})
                                      .Op(kTQScriptOpcodeInvoke, {t_fib_index, kFibRight, kRight})
                                      .Op(kTQScriptOpcodeInvokeIndirect, {kAdd, kResult, kFibLeft, kFibRight})
                                      .Op(kTQScriptOpcodeReturn, {kResult})));

        kxwriter::Bytes t_bytes = b.Write();
        // The order is needed: bytes become a module, the module is made usable, and only then is
        // an instance created. The chain stops at the first failure.
        if (!TQScriptCreateErrorTypes() ||
            !TQScriptCreateModuleFromBytes(t_bytes.data(), uindex_t(t_bytes.size()), module) ||
            !TQScriptEnsureModuleIsUsable(module) || !TQScriptCreateInstanceOfModule(module, instance))
        {
            fprintf(stderr, "the benchmark module does not load\n");
            abort();
        }
        TQValueRef t_operators[] = {MakeOperator(Operator::Add), MakeOperator(Operator::Subtract),
                                    MakeOperator(Operator::Less)};
        TQValueRef t_result = nullptr;
        if (!TQScriptCallHandlerOfInstance(instance, TQNAME("Setup"), t_operators, 3, t_result))
            abort();
        TQValueRelease(t_result);
        // Setup has stored the operators in the module variables by now, so these local references
        // can go.
        for (TQValueRef t_operator : t_operators)
            TQValueRelease(t_operator);
    }

    // Calls a handler by name with one integer and returns its integer result. A failed call
    // returns -1, which neither benchmark expects, so it shows up as a wrong result; a handler
    // that can properly return -1 would need another signal. The argument is released on both
    // paths.
    int32_t Call(const char *handler, int32_t argument)
    {
        TQValueRef t_arguments[] = {MakeNumber(argument)};
        TQValueRef t_result = nullptr;
        if (!TQScriptCallHandlerOfInstance(instance, TQNAME(handler), t_arguments, 1, t_result))
        {
            // Clears the failed call's error so that it is not left pending.
            TQErrorReset();
            TQValueRelease(t_arguments[0]);
            return -1;
        }
        // The cast relies on the handler's declared number result, so Call does not suit Setup.
        int32_t t_value = TQNumberFetchAsInteger(static_cast<TQNumberRef>(t_result));
        TQValueRelease(t_result);
        TQValueRelease(t_arguments[0]);
        return t_value;
    }

    TQScriptModuleRef module = nullptr;
    TQScriptInstanceRef instance = nullptr;
};

// The module is built on the first call and shared by both benchmarks, which call this before
// their timed loops, so building and loading are not measured.
BenchModule &Module()
{
    static BenchModule s_module;
    return s_module;
}

void BM_VmLoop(benchmark::State &state)
{
    BenchModule &t_module = Module();
    for (auto _ : state)
        if (t_module.Call("Loop", kSteps) != kSteps)
        {
            state.SkipWithError("wrong result");
            break;
        }
}
// Three iterations are fixed here and for the Tcl loop alike; each one already runs 10,000,000
// steps.
BENCHMARK(BM_VmLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_VmFib25(benchmark::State &state)
{
    BenchModule &t_module = Module();
    for (auto _ : state)
        if (t_module.Call("Fib", kFibArgument) != kFibResult)
        {
            state.SkipWithError("wrong result");
            break;
        }
}
BENCHMARK(BM_VmFib25)->Unit(benchmark::kMillisecond)->Iterations(5);

// Runs one Tcl script in tclsh 8.6; the script prints the microseconds its
// work took. Negative when tclsh fails.
double RunTcl(const std::string &script)
{
    char t_path[] = "/tmp/vm_bench_XXXXXX";
    int t_fd = mkstemp(t_path);
    if (t_fd < 0)
        return -1;
    bool t_written = write(t_fd, script.data(), script.size()) == ssize_t(script.size());
    close(t_fd);
    // Starts negative so that a failed write or popen ends in the failure value without further
    // code.
    double t_micros = -1;
    if (t_written)
    {
        std::string t_command = std::string("tclsh8.6 ") + t_path;
        FILE *t_pipe = popen(t_command.c_str(), "r");
        if (t_pipe != nullptr)
        {
            // A script that finds a wrong result exits before printing, so there is no number to
            // read.
            if (fscanf(t_pipe, "%lf", &t_micros) != 1)
                t_micros = -1;
            // pclose waits for tclsh and returns its exit status, so a printed number counts only
            // after a clean exit.
            if (pclose(t_pipe) != 0)
                t_micros = -1;
        }
    }
    unlink(t_path);
    return t_micros;
}

void RunTclBenchmark(benchmark::State &state, const std::string &script)
{
    for (auto _ : state)
    {
        double t_micros = RunTcl(script);
        if (t_micros < 0)
        {
            state.SkipWithError("tclsh8.6 failed (tools/install-deps installs tcl8.6)");
            break;
        }
        // Converts microseconds to seconds: 250,000 becomes 0.25. UseManualTime in the
        // registrations makes this the reported time, leaving out the temporary file and the start
        // of tclsh.
        state.SetIterationTime(t_micros / 1e6);
    }
}

// Tcl's time command returns text such as "512 microseconds per iteration", and lindex 0 keeps the
// 512 that RunTcl reads. The step count is put in twice, as the argument and as the expected
// result.
void BM_TclshLoop(benchmark::State &state)
{
    RunTclBenchmark(state, "proc loop {n} {\n"
                           "    set i 0\n"
                           "    while {$i < $n} { set i [expr {$i + 1}] }\n"
                           "    return $i\n"
                           "}\n"
                           "set t [lindex [time {set r [loop " +
                               std::to_string(kSteps) +
                               "]} 1] 0]\n"
                               "if {$r != " +
                               std::to_string(kSteps) + "} { exit 1 }\nputs $t\n");
}
BENCHMARK(BM_TclshLoop)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// Recurses like the module's Fib, with the same n < 2 case, so both sides make the same number of
// calls.
void BM_TclshFib25(benchmark::State &state)
{
    RunTclBenchmark(state, "proc fib {n} {\n"
                           "    if {$n < 2} { return $n }\n"
                           "    return [expr {[fib [expr {$n - 1}]] + [fib [expr {$n - 2}]]}]\n"
                           "}\n"
                           "set t [lindex [time {set r [fib " +
                               std::to_string(kFibArgument) +
                               "]} 1] 0]\n"
                               "if {$r != " +
                               std::to_string(kFibResult) + "} { exit 1 }\nputs $t\n");
}
BENCHMARK(BM_TclshFib25)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
