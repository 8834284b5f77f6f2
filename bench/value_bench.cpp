// Reference counting and pooled allocation of values against std::shared_ptr.
#include <memory>
#include <string>

#include "bench/bench-support.h"

namespace
{

// Compares sharing and creating engine values with the same work done through std::shared_ptr. The
// first pair keeps one string alive outside the loop, so a pass only raises and lowers its count;
// the second pair makes and drops a number in each pass. DoNotOptimize stops the compiler from
// removing work whose result nothing else uses.
void BM_ValueRetainRelease(benchmark::State &state)
{
    TQStringRef t_string = bench::MakeString("a string held by several owners");
    for (auto _ : state)
    {
        TQStringRef t_copy = TQValueRetain(t_string);
        benchmark::DoNotOptimize(t_copy);
        TQValueRelease(t_copy);
    }
    TQValueRelease(t_string);
}
BENCHMARK(BM_ValueRetainRelease);

void BM_SharedPtrCopyDestroy(benchmark::State &state)
{
    auto t_string = std::make_shared<std::string>("a string held by several owners");
    for (auto _ : state)
    {
        std::shared_ptr<std::string> t_copy = t_string;
        // The release half of this pass is the copy's destructor at the closing brace.
        benchmark::DoNotOptimize(t_copy);
    }
}
BENCHMARK(BM_SharedPtrCopyDestroy);

// Short-lived values come from the kind's pool instead of the allocator.
void BM_NumberCreateRelease(benchmark::State &state)
{
    int32_t t_value = 12345;
    for (auto _ : state)
    {
        TQNumberRef t_number;
        if (!TQNumberCreateWithInteger(t_value, t_number))
        {
            state.SkipWithError("number creation failed");
            // SkipWithError does not leave the loop by itself, and t_number must not be used after
            // a failed creation.
            break;
        }
        benchmark::DoNotOptimize(t_number);
        TQValueRelease(t_number);
    }
}
BENCHMARK(BM_NumberCreateRelease);

void BM_SharedPtrMakeDestroy(benchmark::State &state)
{
    int32_t t_value = 12345;
    for (auto _ : state)
    {
        auto t_number = std::make_shared<int32_t>(t_value);
        benchmark::DoNotOptimize(t_number);
    }
}
BENCHMARK(BM_SharedPtrMakeDestroy);

}  // namespace
