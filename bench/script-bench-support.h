// Whole-process script benchmarks: a workload runs as `runvane -ui <script>`
// beside `tclsh <script>` doing the same work. A script that fails to run (a
// missing command, an error) ends without quitting or with another status:
// the benchmark then reports an error instead of a time.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <spawn.h>
#include <string>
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

// Runs the program on the script, its output sent nowhere; its exit status,
// or -1 when it did not run or died. timeout(1) ends a run after five
// minutes (an error leaves a headless stack open and the program waiting),
// so the wait here blocks and the time is the process's own.
inline int Run(const char *program, const char *option, const std::string &script)
{
    posix_spawn_file_actions_t t_actions;
    posix_spawn_file_actions_init(&t_actions);
    posix_spawn_file_actions_addopen(&t_actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&t_actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string t_timeout = "timeout", t_limit = "300", t_program = program,
                t_option = option != nullptr ? option : "", t_script = script;
    std::vector<char *> t_arguments = {t_timeout.data(), t_limit.data(), t_program.data()};
    if (option != nullptr)
        t_arguments.push_back(t_option.data());
    t_arguments.push_back(t_script.data());
    t_arguments.push_back(nullptr);
    pid_t t_pid;
    int t_error = posix_spawnp(&t_pid, "timeout", &t_actions, nullptr, t_arguments.data(), environ);
    posix_spawn_file_actions_destroy(&t_actions);
    if (t_error != 0)
        return -1;
    int t_status = 0;
    if (waitpid(t_pid, &t_status, 0) != t_pid)
        return -1;
    return WIFEXITED(t_status) ? WEXITSTATUS(t_status) : -1;
}

inline void RunWorkload(benchmark::State &state, const Workload &workload, bool tcl)
{
    std::string t_script;
    if (tcl)
        t_script = WriteFile(std::string(workload.name) + ".tcl", std::string(workload.tcl) + "exit 0\n");
    else
        t_script = WriteFile(std::string(workload.name) + ".kwxs", std::string("on startUp\n") + workload.runvane_body +
                                                                        "  quit 0\nend startUp\n" +
                                                                        workload.runvane_handlers);
    for (auto _ : state)
    {
        int t_status = tcl ? Run("tclsh", nullptr, t_script) : Run(RUNVANE_PROGRAM, "-ui", t_script);
        if (t_status != 0)
        {
            state.SkipWithError(tcl ? "tclsh did not finish the script" : "runvane did not finish the script");
            break;
        }
    }
}

// Each workload and its Tcl twin, once each (a run is seconds long).
template <size_t N> void RegisterWorkloads(const Workload (&workloads)[N])
{
    for (const Workload &t_workload : workloads)
    {
        benchmark::RegisterBenchmark((std::string("Runvane/") + t_workload.name).c_str(),
                                     [&t_workload](benchmark::State &state) { RunWorkload(state, t_workload, false); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1);
        benchmark::RegisterBenchmark((std::string("Tcl/") + t_workload.name).c_str(),
                                     [&t_workload](benchmark::State &state) { RunWorkload(state, t_workload, true); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1);
    }
}

}  // namespace bench
