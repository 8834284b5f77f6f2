// The built-in modules' natives reached from byte code beside C++ calling the
// same natives directly: a million integer additions, list appends, a million
// libffi calls of the C library's pow (bound in the program itself) beside
// direct calls, and sorting 100,000 strings with the sort native beside
// std::stable_sort.
//
// List appends are 20,000, not a million: an inout list is copied on every
// change so that a failing native leaves it as it was, which makes appends
// quadratic in the list's length (the direct calls pay the same).
#include "bench/bench-support.h"

#include "platform/linux/entry.h"
#include "platform/linux/seams.h"
#include "script-vm/natives.h"
#include "script-vm/script-vm.h"
#include "tools/module-writer/source.h"

#include "foundation/foreign.h"
#include "foundation/name.h"
#include "foundation/system.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

// Rounds of the counting loop, in byte code and in C++. The total ends equal to this number, which
// is how BM_ByteCodeIntegerAdditions checks its result.
constexpr int kAdditions = 1000000;
constexpr int kAppends = 20000;
constexpr int kPowCalls = 1000000;
constexpr int kStrings = 100000;

// Both handlers test before the first round, so a count of 0 returns 0 or an empty list. The
// operand after each native's name is not one of the native's own arguments; those follow in the
// order the C++ calls below use. Add names five variables and Append six, so %5 and %6 are the
// first numbers past them, counting from 0: a new local means raising that number. BM_LibffiPow
// and CallWithCount find the handlers by the names written here.
const char kSource[] = R"(module bench.natives
use com.kestrix.arithmetic
use com.kestrix.list
use com.kestrix.foreign
use __builtin__
import type Float64 from com.kestrix.foreign
import handler TQArithmeticExecAddIntegerToInteger from com.kestrix.arithmetic
import handler TQArithmeticEvalIntegerIsLessThanInteger from com.kestrix.arithmetic
import handler TQListExecPushSingleElementOnto from com.kestrix.list
foreign handler Pow(in pX as Float64, in pY as Float64) returns Float64 binds to "pow"
handler Add(in pCount as Number) returns Number
  local Total as Number
  local Index as Number
  local More as Boolean
  local One as Number
  assignconstant Total, 0
  assignconstant Index, 0
  assignconstant One, 1
label top
  invoke TQArithmeticEvalIntegerIsLessThanInteger, %5, Index, pCount, More
  jumpiffalse More, done
  invoke TQArithmeticExecAddIntegerToInteger, %5, One, Total
  invoke TQArithmeticExecAddIntegerToInteger, %5, One, Index
  jump top
label done
  return Total
end handler
handler Append(in pCount as Number) returns List
  local Items as List
  local Index as Number
  local More as Boolean
  local One as Number
  local Back as Boolean
  assignlist Items
  assignconstant Index, 0
  assignconstant One, 1
  assignconstant Back, false
label top
  invoke TQArithmeticEvalIntegerIsLessThanInteger, %6, Index, pCount, More
  jumpiffalse More, done
  invoke TQListExecPushSingleElementOnto, %6, Index, Back, Items
  invoke TQArithmeticExecAddIntegerToInteger, %6, One, Index
  jump top
label done
  return Items
end handler
)";

// Set by Instance() and kept for the rest of the process, so the benchmarks share one loaded
// module.
TQScriptInstanceRef s_instance = nullptr;

// The byte code, written from source and made usable once.
TQScriptInstanceRef Instance()
{
    if (s_instance != nullptr)
        return s_instance;
    // The seams are registered before anything is initialized. The chain below runs left to right
    // and stops at the first failure, so the script engine starts only once the foundation is up
    // and the built-in modules are registered.
    TQPlatformRegisterSeams();
    if (!TQSInitialize() || !TQPlatformBuiltinModulesRegistered() || !TQScriptInitialize())
        return nullptr;
    kxwriter::ModuleSource t_source;
    std::string t_message;
    // A mistake in kSource shows up here: the reader's message goes to stderr, and callers see a
    // null instance.
    bool t_read = kxwriter::ReadModuleSourceText(kSource, t_source, t_message);
    if (!t_read)
    {
        fprintf(stderr, "%s\n", t_message.c_str());
        return nullptr;
    }
    kxwriter::Bytes t_bytes = t_source.builder->Write();
    TQScriptModuleRef t_module = nullptr;
    // The order matters: the module is created from its bytes, then made usable, and only then
    // instantiated.
    if (!TQScriptCreateModuleFromBytes(t_bytes.data(), uindex_t(t_bytes.size()), t_module) ||
        !TQScriptEnsureModuleIsUsable(t_module) || !TQScriptCreateInstanceOfModule(t_module, s_instance))
        return nullptr;
    // Gives up this function's own reference. BM_LibffiPow still reaches the module through the
    // instance afterwards.
    TQScriptReleaseModule(t_module);
    return s_instance;
}

// Wraps the count in a number, calls the named handler with it and returns the result, which the
// caller has to release. If the byte code does not load, the benchmark is marked as skipped and
// null comes back, so callers test for null before reading the result.
TQValueRef CallWithCount(benchmark::State &state, const char *handler, int count)
{
    TQScriptInstanceRef t_instance = Instance();
    TQNumberRef t_count = nullptr;
    if (t_instance == nullptr || !TQNumberCreateWithInteger(count, t_count))
    {
        state.SkipWithError("the byte code does not load");
        return nullptr;
    }
    TQValueRef t_arguments[] = {t_count};
    TQValueRef t_result = nullptr;
    if (!TQScriptCallHandlerOfInstance(t_instance, TQNAME(handler), t_arguments, 1, t_result))
        state.SkipWithError("the handler failed");
    TQValueRelease(t_count);
    return t_result;
}

void BM_ByteCodeIntegerAdditions(benchmark::State &state)
{
    for (auto _ : state)
    {
        // The wrapping of the count and the handler call are timed too, but happen once per
        // million rounds.
        TQValueRef t_total = CallWithCount(state, "Add", kAdditions);
        if (t_total == nullptr || TQNumberFetchAsInteger(static_cast<TQNumberRef>(t_total)) != kAdditions)
            state.SkipWithError("wrong total");
        TQValueRelease(t_total);
    }
}
BENCHMARK(BM_ByteCodeIntegerAdditions)->Unit(benchmark::kMillisecond);

// The same natives the byte code calls, two additions and a comparison a
// round.
void BM_DirectIntegerAdditions(benchmark::State &state)
{
    for (auto _ : state)
    {
        int32_t t_total = 0, t_index = 0;
        bool t_more = true;
        // Same shape as the Add handler: compare, leave, add to the total, add to the index. The
        // last comparison fails, so 1,000,000 rounds make 1,000,001 comparisons.
        for (;;)
        {
            TQArithmeticEvalIntegerIsLessThanInteger(t_index, kAdditions, &t_more);
            if (!t_more)
                break;
            TQArithmeticExecAddIntegerToInteger(1, &t_total);
            TQArithmeticExecAddIntegerToInteger(1, &t_index);
        }
        benchmark::DoNotOptimize(t_total);
    }
}
BENCHMARK(BM_DirectIntegerAdditions)->Unit(benchmark::kMillisecond);

void BM_ByteCodeListAppends(benchmark::State &state)
{
    for (auto _ : state)
    {
        TQValueRef t_list = CallWithCount(state, "Append", kAppends);
        // Append pushes one element per round, so the length tells whether the loop ran in full.
        if (t_list == nullptr || TQProperListGetLength(static_cast<TQProperListRef>(t_list)) != kAppends)
            state.SkipWithError("wrong length");
        TQValueRelease(t_list);
    }
}
BENCHMARK(BM_ByteCodeListAppends)->Unit(benchmark::kMillisecond);

void BM_DirectListAppends(benchmark::State &state)
{
    for (auto _ : state)
    {
        // The empty list is a shared constant. Retaining it gives this loop a reference of its
        // own, which the native can replace through the pointer and which is released at the end
        // of the round.
        TQProperListRef t_list = static_cast<TQProperListRef>(TQValueRetain(kTQEmptyProperList));
        for (int i = 0; i < kAppends; i++)
        {
            TQNumberRef t_number = nullptr;
            if (!TQNumberCreateWithInteger(i, t_number))
                abort();
            // As the list is copied on each change, the copies grow from 0 to 19,999 elements,
            // 199,990,000 in all. That is why kAppends is small.
            TQListExecPushSingleElementOnto(t_number, false, &t_list);
            // Drops only the reference made in this round; the list still holds the number.
            TQValueRelease(t_number);
        }
        benchmark::DoNotOptimize(t_list);
        TQValueRelease(t_list);
    }
}
BENCHMARK(BM_DirectListAppends)->Unit(benchmark::kMillisecond);

void BM_LibffiPow(benchmark::State &state)
{
    TQScriptInstanceRef t_instance = Instance();
    TQScriptDefinition *t_pow =
        t_instance != nullptr ? TQScriptModuleLookupExport(t_instance->module, TQNAME("Pow"), 0) : nullptr;
    TQNumberRef t_x = nullptr, t_y = nullptr;
    // The same operands as in BM_DirectPow. Each result is about 1.00015, so a round sums to about
    // 1,000,150.
    if (t_pow == nullptr || !TQNumberCreateWithReal(1.0001, t_x) || !TQNumberCreateWithReal(1.5, t_y))
    {
        state.SkipWithError("no foreign handler");
        return;
    }
    for (auto _ : state)
    {
        double t_sum = 0;
        for (int i = 0; i < kPowCalls; i++)
        {
            // Each call gets references of its own, released from the array slots afterwards, so
            // t_x and t_y last through all the calls.
            TQValueRef t_arguments[] = {TQValueRetain(t_x), TQValueRetain(t_y)};
            TQValueRef t_result = nullptr;
            if (!TQScriptCallForeignHandler(t_instance, t_pow, t_arguments, 2, t_result))
            {
                // The pending error is caught and printed first, since abort ends the process
                // without reporting it.
                TQErrorRef t_error = nullptr;
                if (TQErrorCatch(t_error))
                {
                    char *t_text = nullptr;
                    if (TQStringConvertToUTF8String(TQErrorGetMessage(t_error), t_text))
                        fprintf(stderr, "%s\n", t_text);
                }
                abort();
            }
            // The result is a foreign value holding a double. The pointer leads into that value,
            // so it must be read before the release below.
            t_sum += *static_cast<double *>(TQForeignValueGetContentsPtr(t_result));
            TQValueRelease(t_result);
            TQValueRelease(t_arguments[0]);
            TQValueRelease(t_arguments[1]);
        }
        benchmark::DoNotOptimize(t_sum);
    }
    TQValueRelease(t_x);
    TQValueRelease(t_y);
}
BENCHMARK(BM_LibffiPow)->Unit(benchmark::kMillisecond);

void BM_DirectPow(benchmark::State &state)
{
    // Volatile makes the program read both operands for each call; with plain constants the
    // compiler could work out pow once and reuse it.
    volatile double t_x = 1.0001, t_y = 1.5;
    for (auto _ : state)
    {
        double t_sum = 0;
        for (int i = 0; i < kPowCalls; i++)
            t_sum += pow(t_x, t_y);
        benchmark::DoNotOptimize(t_sum);
    }
}
BENCHMARK(BM_DirectPow)->Unit(benchmark::kMillisecond);

// 100,000 strings in a fixed shuffled order.
std::vector<TQStringRef> &Strings()
{
    // Filled on the first call and kept for the whole process. Both sort benchmarks use these
    // references without owning them.
    static std::vector<TQStringRef> s_strings;
    if (s_strings.empty())
    {
        uint32_t t_seed = 12345;
        for (int i = 0; i < kStrings; i++)
        {
            // Unsigned arithmetic wraps at 32 bits, and the fixed seed gives the same sequence
            // each run. The first step yields 3554416254, whose remainder is 405592, so the first
            // string is "item 405592". Remainders can repeat, so equal strings may occur.
            t_seed = t_seed * 1103515245u + 12345u;
            s_strings.push_back(bench::MakeString("item " + std::to_string(t_seed % 1000003u)));
        }
    }
    return s_strings;
}

void BM_SortNative(benchmark::State &state)
{
    std::vector<TQStringRef> &t_strings = Strings();
    for (auto _ : state)
    {
        // The sort changes its list, so each round needs a new one in the original shuffled order;
        // building it is kept out of the time.
        state.PauseTiming();
        TQProperListRef t_list = nullptr;
        // The cast lets the array of string references be read as an array of value references,
        // both being pointers.
        if (!TQProperListCreate(reinterpret_cast<TQValueRef *>(t_strings.data()), uindex_t(t_strings.size()), t_list))
            abort();
        state.ResumeTiming();
        TQSortExecSortListAscendingText(&t_list);
        benchmark::DoNotOptimize(t_list);
        TQValueRelease(t_list);
    }
}
BENCHMARK(BM_SortNative)->Unit(benchmark::kMillisecond);

void BM_StdStableSort(benchmark::State &state)
{
    std::vector<TQStringRef> &t_strings = Strings();
    for (auto _ : state)
    {
        state.PauseTiming();
        // Copies the references, not the strings, and retains nothing: Strings() goes on owning
        // them.
        std::vector<TQStringRef> t_copy = t_strings;
        state.ResumeTiming();
        std::stable_sort(t_copy.begin(), t_copy.end(), [](TQStringRef a, TQStringRef b) {
            // Only a result below zero puts a before b. Equal strings give false both ways, as the
            // ordering requires, and so keep their relative order.
            return TQStringCompareTo(a, b, kTQStringCompareExact) < 0;
        });
        benchmark::DoNotOptimize(t_copy.data());
    }
}
BENCHMARK(BM_StdStableSort)->Unit(benchmark::kMillisecond);

}  // namespace
