// A call through a handler value's closure (argument import, invoke, result
// export) against a direct call of a C function doing the same arithmetic.
#include "bench/bench-support.h"
#include "foundation/foreign.h"
#include "foundation/handler.h"

#include <cstdlib>

namespace
{

// Compares calling 2 * a + b through a function pointer made by a handler with calling this
// function through an ordinary one. BM_HandlerClosureCall describes the signature, wraps InvokeAdd
// in a handler and times the pointer it gets back; BM_DirectCall times the same loop on this
// function, which must not be inlined or there would be no call to time.
extern "C" __attribute__((noinline)) int32_t DirectAdd(int32_t a, double b)
{
    return int32_t(2 * a + b);
}

// Relies on the signature given below for two numeric arguments, since it neither checks the count
// nor the types. For 20 and 1.75 it makes the real 41.75 and hands it to the caller to own; false
// reports that the number could not be created.
bool InvokeAdd(void *, TQValueRef *arguments, uindex_t, TQValueRef &r_result)
{
    double t_value = 2 * TQNumberFetchAsReal(static_cast<TQNumberRef>(arguments[0])) +
                     TQNumberFetchAsReal(static_cast<TQNumberRef>(arguments[1]));
    TQNumberRef t_number;
    if (!TQNumberCreateWithReal(t_value, t_number))
        return false;
    r_result = t_number;
    return true;
}

const TQHandlerCallbacks kCallbacks = {0, nullptr, InvokeAdd, nullptr, nullptr};

using AddFunction = int32_t (*)(int32_t, double);

void BM_HandlerClosureCall(benchmark::State &state)
{
    TQHandlerTypeFieldInfo t_parameters[] = {{kTQSInt32TypeInfo, kTQHandlerParameterModeIn},
                                             {kTQDoubleTypeInfo, kTQHandlerParameterModeIn}};
    TQTypeInfoRef t_type;
    TQHandlerRef t_handler;
    void *t_function;
    // Each step needs the one before it, and the chain stops at the first failure.
    if (!TQHandlerTypeInfoCreate(t_parameters, 2, kTQSInt32TypeInfo, t_type) ||
        !TQHandlerCreate(t_type, &kCallbacks, nullptr, t_handler) || !TQHandlerGetFunctionPtr(t_handler, t_function))
        abort();
    // The cast is valid only while AddFunction matches the parameter and return types listed
    // above.
    AddFunction t_add = reinterpret_cast<AddFunction>(t_function);
    int32_t t_a = 20;
    double t_b = 1.75;
    for (auto _ : state)
    {
        // Hides the inputs from the optimizer, so the call cannot be moved out of the loop.
        benchmark::DoNotOptimize(t_a);
        benchmark::DoNotOptimize(t_b);
        benchmark::DoNotOptimize(t_add(t_a, t_b));
    }
    // Released after the last call, because the function pointer came from this handler.
    TQValueRelease(t_handler);
    TQValueRelease(t_type);
}
BENCHMARK(BM_HandlerClosureCall);

void BM_DirectCall(benchmark::State &state)
{
    AddFunction t_add = DirectAdd;
    // Hides which function the pointer holds, so the compiler must make an indirect call here too.
    benchmark::DoNotOptimize(t_add);
    int32_t t_a = 20;
    double t_b = 1.75;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(t_a);
        benchmark::DoNotOptimize(t_b);
        benchmark::DoNotOptimize(t_add(t_a, t_b));
    }
}
BENCHMARK(BM_DirectCall);

}  // namespace
