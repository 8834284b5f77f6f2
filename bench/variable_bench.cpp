// Variable access: storing and reading x and x[i] for 100,000 keys, through
// references parsed once inside a running handler, beside tclsh 8.6 doing the
// same work as a whole process (start-up included) in the same run.
#include "bench/bench-support.h"

#include "engine/runtime/globals.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/handler.h"
#include "engine/script/lexer.h"
#include "engine/script/variable.h"
#include "engine/syntax/syntax-factories.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Times 100,000 rounds of storing and reading a loop variable, a plain variable and an array
// element, in the engine and in a tclsh child that is given this process's environment. The engine
// side prepares its references and handler once; each iteration then enters the handler with
// beginRun, works in a new context and leaves with endRun. The Tcl side writes its script to a
// temporary file once and starts tclsh on it in each iteration.
extern char **environ;

namespace
{

// Words find their node classes as in the engine, before any benchmark runs.
[[maybe_unused]] const bool s_factories = (TQSyntaxInstallFactories(), true);

// The Tcl script spells this number out as 100000, so the two must change together.
constexpr int kKeys = 100000;

// Parses the text with the handler attached to the lexer and returns the variable at the root of
// the expression. It aborts when the parse fails or the root is not a variable; the caller deletes
// the result.
TQVariableReference *ParseReference(TQHandlerList &list, TQScriptHandler &handler, const char *text)
{
    TQStringRef t_text = bench::MakeString(text);
    TQScriptLexer t_lexer;
    TQExpression *t_root = nullptr;
    if (!t_lexer.initWithObject(nullptr, &list, t_text))
        abort();
    t_lexer.setHandler(&handler);
    if (t_lexer.parseExpression(false, true, t_root) == 0 || t_root->getRootVariable() == nullptr)
        abort();
    t_lexer.finalize();
    TQValueRelease(t_text);
    return t_root->getRootVariable();
}

void Read(TQExecContext &ctxt, TQVariableReference *reference)
{
    TQExecValue t_value = TQExecValueMakeNone();
    reference->eval(ctxt, t_value);
    benchmark::DoNotOptimize(t_value.payload.bits);
    TQExecValueFree(t_value);
}

void BM_RunvaneVariableAccess(benchmark::State &state)
{
    // The error lists are globals, so a list that already exists is kept.
    if ((TQParseErrors == nullptr && !TQErrorListCreate(TQParseErrors)) ||
        (TQExecErrors == nullptr && !TQErrorListCreate(TQExecErrors)))
        abort();
    TQHandlerList t_list;
    TQScriptHandler t_handler(&t_list, kTQHandlerKindCommand, bench::MakeName("bench"));
    if (!t_handler.finishHeader())
        abort();
    TQVariableReference *t_i = ParseReference(t_list, t_handler, "i");
    TQVariableReference *t_x = ParseReference(t_list, t_handler, "x");
    TQVariableReference *t_xi = ParseReference(t_list, t_handler, "x2[i]");
    for (auto _ : state)
    {
        // Carries the state from beginRun to the matching endRun.
        TQHandlerRunState t_saved;
        if (!t_handler.beginRun(nullptr, 0, t_saved))
            abort();
        TQExecContext t_ctxt;
        t_ctxt.initForHandler(nullptr, &t_list, &t_handler, nullptr);
        // Repeated in each iteration because the context is new, and done before the first store
        // or read.
        t_i->dropOwnName(t_ctxt);
        t_x->dropOwnName(t_ctxt);
        t_xi->dropOwnName(t_ctxt);
        for (int i = 1; i <= kKeys; i++)
        {
            TQExecValue t_number;
            t_number.payload.bits = 0;
            t_number.payload.real = i;
            t_number.type = kTQExecTypeDouble;
            if (!t_i->giveValue(t_ctxt, t_number, kTQVariableModeInto))
                abort();
            TQExecValue t_value = TQExecValueMakeNone();
            t_i->eval(t_ctxt, t_value);
            // The two stores below need a value each: t_value is given to x and not freed here
            // afterwards, so the copy for x2[i] is made first.
            TQExecValue t_copy;
            if (!TQExecValueCopy(t_value, t_copy))
                abort();
            if (!t_x->giveValue(t_ctxt, t_value, kTQVariableModeInto))
                abort();
            Read(t_ctxt, t_x);
            // The index is the i stored at the top of this pass: when i is 7, the value 7 goes to
            // x2[7].
            if (!t_xi->giveValue(t_ctxt, t_copy, kTQVariableModeInto))
                abort();
            Read(t_ctxt, t_xi);
        }
        t_handler.endRun(t_saved);
    }
    // One item is one pass of the inner loop: a store to and a read of i, x and x2[i].
    state.SetItemsProcessed(int64_t(state.iterations()) * kKeys);
    delete t_i;
    delete t_x;
    delete t_xi;
}
BENCHMARK(BM_RunvaneVariableAccess)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same loop as a Tcl script run by tclsh from start to exit.
void BM_TclshVariableAccess(benchmark::State &state)
{
    // A writable array, since mkstemp puts the real name over the six X characters.
    char t_path[] = "/tmp/runvane-variable-bench-XXXXXX";
    int t_fd = mkstemp(t_path);
    if (t_fd < 0)
    {
        state.SkipWithError("no temporary file");
        return;
    }
    const char t_script[] = "for {set i 1} {$i <= 100000} {incr i} {\n"
                            "    set x $i; set y $x\n"
                            "    set x2($i) $i; set y $x2($i)\n"
                            "}\n";
    // The - 1 leaves out the string's terminating zero. A short write counts as failure and is
    // reported from inside the loop below.
    bool t_written = write(t_fd, t_script, sizeof(t_script) - 1) == ssize_t(sizeof(t_script) - 1);
    close(t_fd);
    char t_name[] = "tclsh8.6";
    char *const t_arguments[] = {t_name, t_path, nullptr};
    for (auto _ : state)
    {
        pid_t t_pid;
        int t_status = 0;
        // The order matters: nothing is started without a complete script, and waitpid needs the
        // process id that a successful spawn sets. Only a normal exit with status 0 passes.
        if (!t_written || posix_spawnp(&t_pid, t_name, nullptr, nullptr, t_arguments, environ) != 0 ||
            waitpid(t_pid, &t_status, 0) != t_pid || !WIFEXITED(t_status) || WEXITSTATUS(t_status) != 0)
        {
            state.SkipWithError("tclsh8.6 did not run the script");
            break;
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kKeys);
    // Also reached after a failed run, since the loop is left with break.
    unlink(t_path);
}
// Wall time: the work happens in the child.
BENCHMARK(BM_TclshVariableAccess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
