// An arithmetic loop of + * div mod, 1,000,000 rounds, beside tclsh 8.6 doing
// the same rounds as a whole process. Until the program runs script files and
// loops, the runvane side parses the expression once and evaluates it a
// million times in-process over literal operands (variables are not part of
// it yet); tclsh pays its start-up and its variable access on top.
#include "bench/bench-support.h"
#include "engine/script/exec-context.h"
#include "engine/script/expression.h"
#include "engine/script/lexer.h"
#include "engine/syntax/syntax-factories.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace
{

// Words find their node classes as in the engine, before any benchmark runs.
[[maybe_unused]] const bool s_factories = (TQSyntaxInstallFactories(), true);

constexpr int kRounds = 1000000;

void BM_RunvaneArithmeticLoop(benchmark::State &state)
{
    TQStringRef t_text = bench::MakeString("((((123457 + 3) * 5) div 3) mod 7) + 1");
    TQScriptLexer t_lexer;
    TQExpression *t_root = nullptr;
    if (!t_lexer.initWithString(t_text) || t_lexer.parseExpression(false, false, t_root) != 1)
    {
        state.SkipWithError("the expression does not parse");
        delete t_root;
        t_lexer.finalize();
        TQValueRelease(t_text);
        return;
    }
    t_lexer.finalize();
    TQExecContext t_ctxt;
    double t_sum = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < kRounds; i++)
        {
            TQExecValue t_value = TQExecValueMakeNone();
            t_root->eval(t_ctxt, t_value);
            t_sum += t_value.payload.real;
        }
    }
    if (t_ctxt.isFailed() || t_sum != double(state.iterations()) * kRounds * 2)
        state.SkipWithError("wrong result");
    delete t_root;
    TQValueRelease(t_text);
}
BENCHMARK(BM_RunvaneArithmeticLoop)->Unit(benchmark::kMillisecond);

const char kTclScript[] =
    "set s 0\n"
    "for {set i 0} {$i < 1000000} {incr i} {\n"
    "    incr s [expr {((((123457 + 3) * 5) / 3) % 7) + 1}]\n"
    "}\n"
    "if {$s != 2000000} { exit 1 }\n";

// The script in a temporary file for the whole run, removed at exit; empty
// when it cannot be written.
struct ScriptFile
{
    ScriptFile()
    {
        char t_path[] = "/tmp/arithmetic_bench_XXXXXX";
        int t_fd = mkstemp(t_path);
        if (t_fd < 0)
            return;
        bool t_written = write(t_fd, kTclScript, sizeof(kTclScript) - 1) == ssize_t(sizeof(kTclScript) - 1);
        close(t_fd);
        path = t_path;
        if (!t_written)
            path.clear();
    }
    ~ScriptFile()
    {
        if (!path.empty())
            unlink(path.c_str());
    }
    std::string path;
};

std::string TclScriptPath()
{
    static ScriptFile s_file;
    return s_file.path;
}

int Run(const char *program, char *const arguments[])
{
    pid_t t_pid;
    if (posix_spawnp(&t_pid, program, nullptr, nullptr, arguments, environ) != 0)
        return -1;
    int t_status = 0;
    if (waitpid(t_pid, &t_status, 0) != t_pid || !WIFEXITED(t_status))
        return -1;
    return WEXITSTATUS(t_status);
}

void BM_TclshArithmeticLoop(benchmark::State &state)
{
    std::string t_path = TclScriptPath();
    if (t_path.empty())
    {
        state.SkipWithError("the script could not be written");
        return;
    }
    char t_name[] = "tclsh8.6";
    char *const t_arguments[] = {t_name, t_path.data(), nullptr};
    for (auto _ : state)
    {
        if (Run("tclsh8.6", t_arguments) != 0)
        {
            state.SkipWithError("tclsh8.6 failed (tools/install-deps installs tcl8.6)");
            break;
        }
    }
}
BENCHMARK(BM_TclshArithmeticLoop)->Unit(benchmark::kMillisecond);

}  // namespace
