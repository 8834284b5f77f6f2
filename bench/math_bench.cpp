// The math operations on 1,000,000 values beside the C library's own
// functions, and the sum, median and standard deviation of 1,000,000 values
// beside std::accumulate, std::nth_element and a two-pass deviation.
#include "engine/exec/math.h"
#include "engine/script/exec-context.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

namespace
{

// Input length for the whole file. It has to stay even: BM_NthElement averages the two middle
// values, which gives the median only for an even count.
constexpr int kCount = 1000000;

// The fixed seed makes repeated runs draw the same values. The lower bound of 0.001 keeps the
// input above zero, where ln and sqrt are defined.
std::vector<double> Values()
{
    std::mt19937 t_generator(7);
    std::uniform_real_distribution<double> t_spread(0.001, 1000.0);
    std::vector<double> t_values(kCount);
    for (double &t_value : t_values)
        t_value = t_spread(t_generator);
    return t_values;
}

// Built on the first call and shared by reference after that, so engine and library functions see
// identical numbers. It is const: a benchmark that needs a mutable buffer takes a copy.
const std::vector<double> &Input()
{
    static const std::vector<double> s_values = Values();
    return s_values;
}

using Unary = void (*)(TQExecContext &, double, double &);

// The operation is a template argument, so each registration gets its own instantiation with the
// callee known at compile time, not a pointer read at run time.
template <Unary Operation> void BM_Engine(benchmark::State &state)
{
    TQExecContext t_ctxt;
    for (auto _ : state)
    {
        double t_sum = 0;
        for (double t_value : Input())
        {
            // Reset for each value, so an operation that returns without writing its result adds 0
            // instead of an earlier value.
            double t_result = 0;
            Operation(t_ctxt, t_value, t_result);
            t_sum += t_result;
        }
        // The sum depends on every result; handing it over here keeps the compiler from dropping
        // the calls as unused.
        benchmark::DoNotOptimize(t_sum);
    }
    // One context serves all rounds and is looked at once, after timing, so the check costs the
    // measured loop nothing.
    if (t_ctxt.isFailed())
        state.SkipWithError("an operation failed");
}

template <double (*Function)(double)> void BM_Libm(benchmark::State &state)
{
    for (auto _ : state)
    {
        double t_sum = 0;
        for (double t_value : Input())
            t_sum += Function(t_value);
        benchmark::DoNotOptimize(t_sum);
    }
}

// Fixes the digit count at 2 so that the call has the Unary shape BM_Engine takes.
void RoundToTwo(TQExecContext &ctxt, double x, double &r_result)
{
    TQEvalRoundToDigits(ctxt, x, 2, r_result);
}

// With the second argument fixed at 1 the result is the arctangent of x; LibmAtan2One fixes the
// same argument.
void Atan2One(TQExecContext &ctxt, double x, double &r_result)
{
    TQEvalAtan2(ctxt, x, 1, r_result);
}

// Scales, rounds halves away from zero and scales back: 2.346 becomes 234.6, then 235, then 2.35.
double LibmRoundToTwo(double x)
{
    return std::round(x * 100) / 100;
}

double LibmAtan2One(double x)
{
    return std::atan2(x, 1);
}

// std::sin is overloaded; this wrapper and those below settle on the double version and give
// BM_Libm a plain function to take as its argument.
double LibmSin(double x)
{
    return std::sin(x);
}

double LibmSqrt(double x)
{
    return std::sqrt(x);
}

double LibmLog(double x)
{
    return std::log(x);
}

// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
double LibmNearbyInt(double x)
{
    return std::nearbyint(x);
}

double LibmAbs(double x)
{
    return std::fabs(x);
}

BENCHMARK(BM_Engine<TQEvalSin>)->Name("Engine/sin")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libm<LibmSin>)->Name("Libm/sin")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine<TQEvalSqrt>)->Name("Engine/sqrt")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libm<LibmSqrt>)->Name("Libm/sqrt")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine<TQEvalLn>)->Name("Engine/ln")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libm<LibmLog>)->Name("Libm/log")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine<RoundToTwo>)->Name("Engine/round2")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libm<LibmRoundToTwo>)->Name("Libm/round2")->Unit(benchmark::kMillisecond);
// Half to even: the C library's nearbyint in its default rounding mode.
BENCHMARK(BM_Engine<TQEvalStatRound>)->Name("Engine/statRound")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libm<LibmNearbyInt>)->Name("Libm/nearbyint")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine<TQEvalAbs>)->Name("Engine/abs")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libm<LibmAbs>)->Name("Libm/fabs")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine<Atan2One>)->Name("Engine/atan2")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libm<LibmAtan2One>)->Name("Libm/atan2")->Unit(benchmark::kMillisecond);

void BM_EngineSum(benchmark::State &state)
{
    // Copied once, before timing, because Input() is const and data() must give a writable pointer
    // here.
    std::vector<double> t_values = Input();
    TQExecContext t_ctxt;
    for (auto _ : state)
    {
        double t_sum = 0;
        TQEvalSum(t_ctxt, t_values.data(), uindex_t(t_values.size()), t_sum);
        benchmark::DoNotOptimize(t_sum);
    }
}
BENCHMARK(BM_EngineSum)->Name("Engine/sum")->Unit(benchmark::kMillisecond);

// The start value 0.0 makes the running total a double; a plain 0 would make it an int and cut off
// the fraction at each step.
void BM_Accumulate(benchmark::State &state)
{
    const std::vector<double> &t_values = Input();
    for (auto _ : state)
        benchmark::DoNotOptimize(std::accumulate(t_values.begin(), t_values.end(), 0.0));
}
BENCHMARK(BM_Accumulate)->Name("Std/accumulate")->Unit(benchmark::kMillisecond);

// The median sorts its list in place: each round works on a fresh copy, and
// the baseline pays the same copy.
void BM_EngineMedian(benchmark::State &state)
{
    TQExecContext t_ctxt;
    for (auto _ : state)
    {
        std::vector<double> t_values = Input();
        double t_median = 0;
        TQEvalMedian(t_ctxt, t_values.data(), uindex_t(t_values.size()), t_median);
        benchmark::DoNotOptimize(t_median);
    }
}
BENCHMARK(BM_EngineMedian)->Name("Engine/median")->Unit(benchmark::kMillisecond);

void BM_NthElement(benchmark::State &state)
{
    for (auto _ : state)
    {
        std::vector<double> t_values = Input();
        size_t t_half = t_values.size() / 2;
        // Puts the value of sorted rank t_half at that index, with nothing larger before it. The
        // other middle value is then the maximum of the front part. For 4, 1, 3, 2 the half is 2,
        // the upper value 3, the lower 2 and the median 2.5.
        std::nth_element(t_values.begin(), t_values.begin() + t_half, t_values.end());
        double t_upper = t_values[t_half];
        double t_lower = *std::max_element(t_values.begin(), t_values.begin() + t_half);
        benchmark::DoNotOptimize((t_lower + t_upper) / 2);
    }
}
BENCHMARK(BM_NthElement)->Name("Std/nth_element")->Unit(benchmark::kMillisecond);

void BM_EngineStdDev(benchmark::State &state)
{
    std::vector<double> t_values = Input();
    TQExecContext t_ctxt;
    for (auto _ : state)
    {
        double t_deviation = 0;
        TQEvalSampleStandardDeviation(t_ctxt, t_values.data(), uindex_t(t_values.size()), t_deviation);
        benchmark::DoNotOptimize(t_deviation);
    }
}
BENCHMARK(BM_EngineStdDev)->Name("Engine/stdDev")->Unit(benchmark::kMillisecond);

// The first pass finds the mean, the second sums squared distances from it. Dividing by the count
// less one gives the sample deviation, as the engine's call is named: 1, 2, 3 has mean 2, squares
// 2 and deviation 1. It needs at least two values.
void BM_TwoPassStdDev(benchmark::State &state)
{
    const std::vector<double> &t_values = Input();
    for (auto _ : state)
    {
        double t_mean = std::accumulate(t_values.begin(), t_values.end(), 0.0) / double(t_values.size());
        double t_squares = 0;
        for (double t_value : t_values)
            t_squares += (t_value - t_mean) * (t_value - t_mean);
        benchmark::DoNotOptimize(std::sqrt(t_squares / double(t_values.size() - 1)));
    }
}
BENCHMARK(BM_TwoPassStdDev)->Name("Std/stdDev")->Unit(benchmark::kMillisecond);

}  // namespace
