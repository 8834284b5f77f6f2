// Library handlers of a loaded extension module as scripts call them, as
// whole processes beside tclsh: 1,000,000 calls beside as many calls of a
// script handler and of a Tcl proc, with no argument and with one, and a
// 10,000-element array sent to a library handler and back 100 times beside
// Tcl's array-to-list round trip.
#include "bench/bench-support.h"
#include "script-bench-support.h"

#include "tools/module-writer/source.h"

#include <string>

namespace
{

using bench::Workload;

const char kLibrary[] = R"(module com.runvane.bench.calls kind library
handler LibNoop() returns nothing
  return
end handler
handler LibTake(in pValue as any) returns nothing
  return
end handler
handler LibEchoList(in pValue as List) returns List
  return pValue
end handler
)";

// The module file's path; the writer runs before the first workload, not
// while the program's statics (the writer's among them) are still being made.
const std::string &LibraryPath()
{
    static const std::string s_path = bench::Folder() + "/calls.kx";
    return s_path;
}

void WriteLibrary()
{
    static const bool s_written = [] {
        kxwriter::ModuleSource t_source;
        std::string t_message;
        if (!kxwriter::ReadModuleSourceText(kLibrary, t_source, t_message))
        {
            fprintf(stderr, "%s\n", t_message.c_str());
            abort();
        }
        kxwriter::Bytes t_bytes = t_source.builder->Write();
        return !bench::WriteFile("calls.kx", std::string(t_bytes.begin(), t_bytes.end())).empty();
    }();
    (void)s_written;
}

const std::string s_load = "  load extension from file \"" + LibraryPath() + "\"\n  if the result is not empty then quit 1\n";

#define TCL_MAIN(body) "proc main {} {\n" body "}\nmain\n"
#define TCL_NOOP_CALLS "proc noop {} {}\n" TCL_MAIN("for {set i 1} {$i <= 1000000} {incr i} { noop }\n")
#define TCL_TAKE_CALLS "proc take {v} {}\n" TCL_MAIN("for {set i 1} {$i <= 1000000} {incr i} { take $i }\n")
#define KWX_MAKE_SEQUENCE "  repeat with i = 1 to 10000\n    put i into t[i]\n  end repeat\n"

const std::string s_library_calls = s_load + "  repeat with i = 1 to 1000000\n    LibNoop\n  end repeat\n";
const std::string s_library_take = s_load + "  repeat with i = 1 to 1000000\n    LibTake i\n  end repeat\n";
const std::string s_round_trips = s_load + KWX_MAKE_SEQUENCE
    "  repeat 100 times\n    put LibEchoList(t) into u\n  end repeat\n"
    "  if u[10000] is not 10000 then quit 1\n";

const Workload kWorkloads[] = {
    {"LibraryHandlerCalls1M", s_library_calls.c_str(), "", TCL_NOOP_CALLS},
    {"ScriptHandlerCalls1M", "  repeat with i = 1 to 1000000\n    scriptNoop\n  end repeat\n",
     "on scriptNoop\nend scriptNoop\n", TCL_NOOP_CALLS},
    {"LibraryHandlerCallsOneArgument1M", s_library_take.c_str(), "", TCL_TAKE_CALLS},
    {"ScriptHandlerCallsOneArgument1M", "  repeat with i = 1 to 1000000\n    scriptTake i\n  end repeat\n",
     "on scriptTake v\nend scriptTake\n", TCL_TAKE_CALLS},
    {"ArrayToLibraryAndBack10Kx100", s_round_trips.c_str(), "",
     TCL_MAIN("for {set i 1} {$i <= 10000} {incr i} { set t($i) $i }\n"
              "for {set i 0} {$i < 100} {incr i} { array unset u; array set u [array get t] }\n"
              "if {$u(10000) != 10000} { exit 1 }\n")},
};

[[maybe_unused]] const bool s_registered = [] {
    for (const Workload &t_workload : kWorkloads)
        benchmark::RegisterBenchmark(t_workload.name,
                                     [&t_workload](benchmark::State &state) {
                                         WriteLibrary();
                                         bench::RunWorkload(state, t_workload);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
    return true;
}();

}  // namespace
