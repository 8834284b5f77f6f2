// Start-up to exit of the Windows program under wine on a script that only
// quits, beside a C++ hello world under wine: the ratio is the cost that is
// the program's own, not wine's. Runs the programs of the Windows build
// (RUNVANE_WIN64_BUILD, else build/win64 of the source tree) in that build's
// wine prefix, with one persistent wineserver as its tests have.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "process-support.h"

namespace
{

std::string BuildFolder()
{
    const char *t_build = getenv("RUNVANE_WIN64_BUILD");
    return t_build != nullptr ? t_build : std::string(RUNVANE_SOURCE_DIR) + "/build/win64";
}

int RunQuietly(const std::vector<std::string> &words)
{
    return bench::RunQuietly(words, false);
}

// The prefix and its server, made once for every benchmark here.
bool StartWine()
{
    static bool s_started = [] {
        std::string t_prefix = BuildFolder() + "/wineprefix";
        setenv("WINEPREFIX", t_prefix.c_str(), 1);
        setenv("WINEDEBUG", "-all", 1);
        setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
        struct stat t_info;
        if (stat((t_prefix + "/system.reg").c_str(), &t_info) != 0 && RunQuietly({"wineboot", "-i"}) != 0)
            return false;
        RunQuietly({"wineserver", "-p"});
        RunQuietly({"wineboot"});
        atexit([] { RunQuietly({"wineserver", "-k"}); });
        return true;
    }();
    return s_started;
}

void RunUnderWine(benchmark::State &state, const std::vector<std::string> &words, int status)
{
    if (!StartWine())
    {
        state.SkipWithError("no wine prefix");
        return;
    }
    std::vector<std::string> t_command = {"wine"};
    t_command.insert(t_command.end(), words.begin(), words.end());
    for (auto _ : state)
        if (RunQuietly(t_command) != status)
        {
            state.SkipWithError("the program did not end as it should");
            break;
        }
}

void BM_RunvaneExeQuittingScript(benchmark::State &state)
{
    std::string t_script = BuildFolder() + "/bench-quit.kwxs";
    FILE *t_file = fopen(t_script.c_str(), "w");
    if (t_file == nullptr)
    {
        state.SkipWithError("cannot write the script");
        return;
    }
    fputs("on startUp\n  quit 0\nend startUp\n", t_file);
    fclose(t_file);
    RunUnderWine(state, {BuildFolder() + "/runvane.exe", "-ui", "Z:" + t_script}, 0);
    unlink(t_script.c_str());
}
BENCHMARK(BM_RunvaneExeQuittingScript)->Unit(benchmark::kMillisecond);

void BM_BaselineHelloWorldExe(benchmark::State &state)
{
    RunUnderWine(state, {BuildFolder() + "/win64_hello.exe"}, 0);
}
BENCHMARK(BM_BaselineHelloWorldExe)->Unit(benchmark::kMillisecond);

}  // namespace
