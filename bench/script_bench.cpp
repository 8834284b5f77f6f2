// Script speed as whole processes: each workload runs as `runvane -ui
// <script>` beside `tclsh <script>` doing the same work, and each program's
// start-up alone is measured in the same run, so the difference is the work.
// A script that fails to run (a missing command, an error) ends without
// quitting or with another status: the benchmark then reports an error
// instead of a time.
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

namespace
{

struct Workload
{
    const char *name;
    // The body of a "startUp" handler, then handlers of the script.
    const char *runvane_body;
    const char *runvane_handlers;
    const char *tcl;
};

// A megabyte of text: 100,000 lines (or items) of ten bytes each.
#define KWX_MAKE_LINES                                                                                        \
    "  repeat 100000 times\n"                                                                                 \
    "    put \"abcdefghi\" & return after t\n"                                                                \
    "  end repeat\n"
#define KWX_MAKE_ITEMS                                                                                        \
    "  repeat 100000 times\n"                                                                                 \
    "    put \"abcdefghi,\" after t\n"                                                                        \
    "  end repeat\n"
#define TCL_MAKE_LINES "set t [string repeat \"abcdefghi\\n\" 100000]\n"
#define TCL_MAKE_ITEMS "set t [string repeat \"abcdefghi,\" 100000]\n"

const Workload kWorkloads[] = {
    {"Nothing", "", "", ""},
    {"Fib25", "  put fib(25) into r\n",
     "function fib n\n  if n < 2 then return n\n  return fib(n - 1) + fib(n - 2)\nend fib\n",
     "proc fib n { if {$n < 2} { return $n }; return [expr {[fib [expr {$n - 1}]] + [fib [expr {$n - 2}]]}] }\n"
     "set r [fib 25]\n"},
    {"CommandCalls1M", "  repeat with i = 1 to 1000000\n    noop\n  end repeat\n", "on noop\nend noop\n",
     "proc noop {} {}\nfor {set i 1} {$i <= 1000000} {incr i} { noop }\n"},
    {"SendPing1M", "  repeat with i = 1 to 1000000\n    send \"ping\" to this card\n  end repeat\n",
     "on ping\nend ping\n", "proc ping {} {}\nfor {set i 1} {$i <= 1000000} {incr i} { ping }\n"},
    {"TwoParameterCalls1M", "  repeat with i = 1 to 1000000\n    twoParams i, 2\n  end repeat\n",
     "on twoParams a, b\nend twoParams\n",
     "proc twoParams {a b} {}\nfor {set i 1} {$i <= 1000000} {incr i} { twoParams $i 2 }\n"},
    {"PutsReadBack1M", "  repeat with i = 1 to 1000000\n    put i into x\n    put x into y\n  end repeat\n", "",
     "for {set i 1} {$i <= 1000000} {incr i} { set x $i; set y $x }\n"},
    {"Do100K", "  repeat with i = 1 to 100000\n    do \"put 1 into z\"\n  end repeat\n", "",
     "for {set i 1} {$i <= 100000} {incr i} { eval {set z 1} }\n"},
    {"ForEachLine1MB",
     KWX_MAKE_LINES "  put 0 into n\n  repeat for each line l in t\n    add the length of l to n\n  end repeat\n", "",
     TCL_MAKE_LINES "set n 0\nforeach l [split $t \"\\n\"] { incr n [string length $l] }\n"},
    {"ForEachItem1MB",
     KWX_MAKE_ITEMS "  put 0 into n\n  repeat for each item l in t\n    add the length of l to n\n  end repeat\n", "",
     TCL_MAKE_ITEMS "set n 0\nforeach l [split $t ,] { incr n [string length $l] }\n"},
    {"ItemOfEach10K",
     "  repeat 10000 times\n    put \"abcdefghi,\" after t\n  end repeat\n"
     "  repeat with i = 1 to 10000\n    put item i of t into x\n  end repeat\n",
     "",
     "set t [string repeat \"abcdefghi,\" 10000]\n"
     "for {set i 0} {$i < 10000} {incr i} { set x [lindex [split $t ,] $i] }\n"},
    {"OffsetContains1MB",
     KWX_MAKE_LINES "  repeat 100 times\n    put offset(\"zz\", t) into o\n    put t contains \"zz\" into c\n"
                    "  end repeat\n",
     "",
     TCL_MAKE_LINES "for {set i 0} {$i < 100} {incr i} { set o [string first zz $t]; set c [expr {$o >= 0}] }\n"},
    {"Properties1M",
     "  repeat with i = 1 to 1000000\n    set the cX of this card to i\n    put the cX of this card into y\n"
     "    set the textSize of this card to 12\n    put the textSize of this card into y\n"
     "    put the itemDelimiter into d\n  end repeat\n",
     "",
     "for {set i 1} {$i <= 1000000} {incr i} { set a(cX) $i; set y $a(cX); set a(ts) 12; set y $a(ts); "
     "set d $a(cX) }\n"},
};

std::string &Folder()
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

std::string WriteFile(const std::string &name, const std::string &text)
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
int Run(const char *program, const char *option, const std::string &script)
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

void RunWorkload(benchmark::State &state, const Workload &workload, bool tcl)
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

void RegisterAll()
{
    for (const Workload &t_workload : kWorkloads)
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

[[maybe_unused]] const bool s_registered = (RegisterAll(), true);

}  // namespace
