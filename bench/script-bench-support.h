// Whole-process script benchmarks: a workload runs as `runvane -ui <script>`
// beside `tclsh <script>` doing the same work, one after the other in the same
// benchmark. Times are processor time (user and system), which a busy machine
// disturbs less than the clock: the benchmark's is runvane's; the counters
// give tclsh's, the ratio of the two and each process's peak memory (max
// RSS). A script that fails to run (a missing command, an error) ends without
// quitting or with another status: the benchmark then reports an error
// instead of a time.
// RUNVANE_BENCH_PROGRAM in the environment names another program to time (the
// i386 build, say) instead of the one built beside the benchmark.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace bench
{

struct Workload
{
    const char *name;
    // The body of a "startUp" handler, then handlers of the script.
    const char *runvane_body;
    const char *runvane_handlers;
    const char *tcl;
};

inline std::string &Folder()
{
    static std::string s_folder;
    if (s_folder.empty())
    {
        char t_template[] = "/tmp/runvane-script-bench-XXXXXX";
        if (mkdtemp(t_template) == nullptr)
            abort();
        s_folder = t_template;
        std::atexit([] { std::filesystem::remove_all(Folder()); });
    }
    return s_folder;
}

inline std::string WriteFile(const std::string &name, const std::string &text)
{
    std::string t_path = Folder() + "/" + name;
    FILE *t_file = fopen(t_path.c_str(), "w");
    if (t_file == nullptr || fwrite(text.data(), 1, text.size(), t_file) != text.size() || fclose(t_file) != 0)
        abort();
    return t_path;
}

struct Outcome
{
    // The exit status, or -1 when the program did not run or died.
    int status = -1;
    double seconds = 0;
    double peak_megabytes = 0;
};

// Runs the program on the script, its output sent nowhere. timeout(1) ends a
// run after five minutes (an error leaves a headless stack open and the
// program waiting), so the wait here blocks.
inline Outcome Run(const char *program, const char *option, const std::string &script)
{
    Outcome t_outcome;
    // time(1) reports the program's peak memory: a process spawned from here
    // would count this one's peak as its own from the start.
    std::string t_peak_file = Folder() + "/peak";
    posix_spawn_file_actions_t t_actions;
    posix_spawn_file_actions_init(&t_actions);
    posix_spawn_file_actions_addopen(&t_actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&t_actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string t_timeout = "timeout", t_limit = "300", t_time = "/usr/bin/time", t_format = "-f", t_m = "%M",
                t_output = "-o", t_program = program, t_option = option != nullptr ? option : "", t_script = script;
    std::vector<char *> t_arguments = {t_timeout.data(), t_limit.data(), t_time.data(),      t_format.data(),
                                       t_m.data(),       t_output.data(), t_peak_file.data(), t_program.data()};
    if (option != nullptr)
        t_arguments.push_back(t_option.data());
    t_arguments.push_back(t_script.data());
    t_arguments.push_back(nullptr);
    pid_t t_pid;
    int t_error = posix_spawnp(&t_pid, "timeout", &t_actions, nullptr, t_arguments.data(), environ);
    posix_spawn_file_actions_destroy(&t_actions);
    if (t_error != 0)
        return t_outcome;
    int t_status = 0;
    struct rusage t_usage = {};
    if (wait4(t_pid, &t_status, 0, &t_usage) != t_pid)
        return t_outcome;
    // The processor time of timeout and what it waited for: the program's,
    // to the microsecond.
    t_outcome.seconds = double(t_usage.ru_utime.tv_sec + t_usage.ru_stime.tv_sec) +
                        double(t_usage.ru_utime.tv_usec + t_usage.ru_stime.tv_usec) / 1e6;
    // In kilobytes; time(1) writes its own complaint first when the program
    // failed, so the number is the last line.
    if (FILE *t_file = fopen(t_peak_file.c_str(), "r"))
    {
        char t_line[256];
        long t_kilobytes = 0;
        while (fgets(t_line, sizeof t_line, t_file) != nullptr)
            t_kilobytes = strtol(t_line, nullptr, 10);
        fclose(t_file);
        t_outcome.peak_megabytes = double(t_kilobytes) / 1024.0;
    }
    t_outcome.status = WIFEXITED(t_status) ? WEXITSTATUS(t_status) : -1;
    return t_outcome;
}

inline const char *Program()
{
    const char *t_program = getenv("RUNVANE_BENCH_PROGRAM");
    return t_program != nullptr && *t_program != '\0' ? t_program : RUNVANE_PROGRAM;
}

inline void RunWorkload(benchmark::State &state, const Workload &workload)
{
    std::string t_tcl = WriteFile(std::string(workload.name) + ".tcl", std::string(workload.tcl) + "exit 0\n");
    std::string t_runvane = WriteFile(std::string(workload.name) + ".kwxs",
                                      std::string("on startUp\n") + workload.runvane_body + "  quit 0\nend startUp\n" +
                                          workload.runvane_handlers);
    for (auto _ : state)
    {
        Outcome t_ours = Run(Program(), "-ui", t_runvane);
        Outcome t_theirs = Run("tclsh", nullptr, t_tcl);
        if (t_ours.status != 0 || t_theirs.status != 0)
        {
            state.SkipWithError(t_ours.status != 0 ? "runvane did not finish the script"
                                                   : "tclsh did not finish the script");
            break;
        }
        state.SetIterationTime(t_ours.seconds);
        state.counters["tclsh_ms"] = t_theirs.seconds * 1000.0;
        state.counters["ratio"] = t_theirs.seconds > 0 ? t_ours.seconds / t_theirs.seconds : 0;
        state.counters["rss_MB"] = t_ours.peak_megabytes;
        state.counters["tclsh_rss_MB"] = t_theirs.peak_megabytes;
    }
}

// Each workload beside its Tcl twin, once (a run is seconds long).
template <size_t N> void RegisterWorkloads(const Workload (&workloads)[N])
{
    for (const Workload &t_workload : workloads)
        benchmark::RegisterBenchmark(t_workload.name,
                                     [&t_workload](benchmark::State &state) { RunWorkload(state, t_workload); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
}

}  // namespace bench
