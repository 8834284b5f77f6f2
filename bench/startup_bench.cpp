// Start-up to exit of the whole program with nothing to run, beside starting
// and reaping a process that does nothing, so the ratio shows the engine's own
// start-up and shut-down cost.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace
{

// Runs the program with its arguments, its standard error sent nowhere, and
// returns its exit status (-1 when it could not be run).
int RunQuietly(const char *program, char *const arguments[])
{
    posix_spawn_file_actions_t t_actions;
    posix_spawn_file_actions_init(&t_actions);
    posix_spawn_file_actions_addopen(&t_actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t t_pid;
    int t_error = posix_spawn(&t_pid, program, &t_actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&t_actions);
    if (t_error != 0)
        return -1;
    int t_status = 0;
    if (waitpid(t_pid, &t_status, 0) != t_pid || !WIFEXITED(t_status))
        return -1;
    return WEXITSTATUS(t_status);
}

void BM_RunvaneHeadlessNothingToRun(benchmark::State &state)
{
    char t_name[] = "runvane";
    char t_headless[] = "-u";
    char *const t_arguments[] = {t_name, t_headless, nullptr};
    for (auto _ : state)
    {
        // Without an application the program reports it and exits with 255.
        if (RunQuietly(RUNVANE_PROGRAM, t_arguments) != 255)
        {
            state.SkipWithError("runvane -u did not end with status 255");
            break;
        }
    }
}
BENCHMARK(BM_RunvaneHeadlessNothingToRun)->Unit(benchmark::kMillisecond);

void BM_BaselineTrue(benchmark::State &state)
{
    char t_name[] = "true";
    char *const t_arguments[] = {t_name, nullptr};
    for (auto _ : state)
    {
        if (RunQuietly("/bin/true", t_arguments) != 0)
        {
            state.SkipWithError("/bin/true failed");
            break;
        }
    }
}
BENCHMARK(BM_BaselineTrue)->Unit(benchmark::kMillisecond);

}  // namespace
