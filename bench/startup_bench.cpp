// Start-up to exit of the whole program with nothing to run, beside starting
// and reaping a process that does nothing and tclsh with an empty script, so
// the ratios show the engine's own start-up and shut-down cost and where it
// stands beside its peer. RUNVANE_BENCH_PROGRAM names another program to time
// (the i386 build, say); each run's peak memory is in the script benchmarks'
// "Nothing" workload.
#include <benchmark/benchmark.h>

#include "process-support.h"
#include "script-bench-support.h"

#include <cstdio>

namespace
{

using bench::Program;
using bench::RunQuietly;

void BM_RunvaneHeadlessNothingToRun(benchmark::State &state)
{
    for (auto _ : state)
    {
        // Without an application the program reports it and exits with 255.
        if (RunQuietly({Program(), "-u"}) != 255)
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

void BM_BaselineTclshEmptyScript(benchmark::State &state)
{
    char t_path[] = "/tmp/runvane-startup-bench-XXXXXX";
    int t_file = mkstemp(t_path);
    if (t_file < 0)
    {
        state.SkipWithError("no script file");
        return;
    }
    close(t_file);
    for (auto _ : state)
    {
        if (RunQuietly({"tclsh", t_path}) != 0)
        {
            state.SkipWithError("tclsh failed");
            break;
        }
    }
    std::remove(t_path);
}
BENCHMARK(BM_BaselineTclshEmptyScript)->Unit(benchmark::kMillisecond);

}  // namespace
