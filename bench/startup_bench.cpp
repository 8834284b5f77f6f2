// Start-up to exit of the whole program with nothing to run, beside starting
// and reaping a process that does nothing, so the ratio shows the engine's own
// start-up and shut-down cost.
#include <benchmark/benchmark.h>

#include "process-support.h"

namespace
{

using bench::RunQuietly;

void BM_RunvaneHeadlessNothingToRun(benchmark::State &state)
{
    for (auto _ : state)
    {
        // Without an application the program reports it and exits with 255.
        if (RunQuietly({RUNVANE_PROGRAM, "-u"}) != 255)
        {
            state.SkipWithError("runvane -u did not end with status 255");
            break;
        }
    }
}
BENCHMARK(BM_RunvaneHeadlessNothingToRun)->Unit(benchmark::kMillisecond);

void BM_BaselineTrue(benchmark::State &state)
{
    for (auto _ : state)
    {
        if (RunQuietly({"/bin/true"}) != 0)
        {
            state.SkipWithError("/bin/true failed");
            break;
        }
    }
}
BENCHMARK(BM_BaselineTrue)->Unit(benchmark::kMillisecond);

}  // namespace
