// The drift of the trainer's exercise clock over a minute, beside wish 8.6
// ticking a label the same way (`after 1000` from each tick), each a whole
// process on a private X server.
//
// A script-only stack opens the trainer's main stack on the exercise card
// "Addition Stufe 1", whose clock starts as the card opens, and prints the
// text of its field "Zeit" each time it changes, looking every 5 ms; the wish
// script looks at its label the same way. This process stamps each line with
// its own clock. The drift is how late the clock shows 60 seconds after the
// card opened, per second: its counter "drift_ms_per_s" (positive: the clock
// falls behind), the time itself the minute the clock took.
#include "bench/redraw-report.h"
#include "bench/script-bench-support.h"
#include "bench/trainer-bench-support.h"
#include "tests/support/xvfb.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace
{

using bench::Clock;

constexpr int kSeconds = 60;

const char kHarnessScript[] = R"(script "Uhr"
local sLast
on openStack
  send "begin" to me in 10 milliseconds
end openStack
on begin
  go stack "@STACK@"
  if there is not a card "Addition Stufe 1" of stack "Kopfrechentrainer" then
    write "no exercise card" & return to stdout
    exit begin
  end if
  go card "Addition Stufe 1" of stack "Kopfrechentrainer"
  write "opened" & return to stdout
  put empty into sLast
  look
end begin
on look
  put field "Zeit" of card "Addition Stufe 1" of stack "Kopfrechentrainer" into tZeit
  if tZeit is not sLast then
    put tZeit into sLast
    write "zeit" && tZeit & return to stdout
  end if
  send "look" to me in 5 milliseconds
end look
)";

const char kWishScript[] = R"tcl(wm title . "Uhr"
label .zeit -text 00:00 -font {Helvetica 18}
pack .zeit
set sekunden 0
set letzte ""
proc ticken {} {
  global sekunden
  incr sekunden
  .zeit configure -text [format %02d:%02d [expr {$sekunden / 60}] [expr {$sekunden % 60}]]
  after 1000 ticken
}
proc schauen {} {
  global letzte
  set zeit [.zeit cget -text]
  if {$zeit ne $letzte} {
    set letzte $zeit
    puts "zeit $zeit"
    flush stdout
  }
  after 5 schauen
}
puts opened
flush stdout
after 1000 ticken
schauen
)tcl";

// The seconds a clock text shows: "mm:ss", "h:mm:ss" or plain seconds, with
// any words around the numbers; -1 when it shows none.
int ShownSeconds(const std::string &text)
{
    int t_seconds = -1, t_number = -1;
    for (char c : text + ' ')
    {
        if (c >= '0' && c <= '9')
            t_number = (t_number < 0 ? 0 : t_number * 10) + (c - '0');
        else if (c == ':' && t_number >= 0)
        {
            t_seconds = (t_seconds < 0 ? 0 : t_seconds) * 60 + t_number;
            t_number = -1;
        }
        else if (t_number >= 0)
        {
            t_seconds = (t_seconds < 0 ? 0 : t_seconds) * 60 + t_number;
            break;
        }
    }
    return t_seconds;
}

// Runs the program until its clock shows the seconds: how long after it
// said "opened" that happened, in seconds; negative (and an error on the
// state) when it did not.
double SecondsToClockMinute(benchmark::State &state, const std::vector<std::string> &arguments)
{
    bench::PipedProgram t_program(arguments);
    Clock::time_point t_deadline = Clock::now() + std::chrono::seconds(kSeconds + 30);
    Clock::time_point t_opened{};
    bool t_was_opened = false;
    std::string t_line;
    while (t_program.nextLine(t_deadline, t_line))
    {
        if (t_line == "opened")
        {
            t_opened = Clock::now();
            t_was_opened = true;
        }
        else if (t_was_opened && t_line.compare(0, 5, "zeit ") == 0 && ShownSeconds(t_line.substr(5)) >= kSeconds)
            return std::chrono::duration<double>(Clock::now() - t_opened).count();
        else if (t_line == "no exercise card")
            break;
    }
    state.SkipWithError(t_was_opened ? "the clock did not reach a minute" : "the exercise card did not open");
    return -1;
}

void MeasureDrift(benchmark::State &state, const std::vector<std::string> &arguments)
{
    testsupport::XvfbServer t_server(24, 1024, 768);
    if (!t_server.running())
    {
        state.SkipWithError("no X server");
        return;
    }
    for (auto _ : state)
    {
        double t_seconds = SecondsToClockMinute(state, arguments);
        if (t_seconds < 0)
            break;
        state.SetIterationTime(t_seconds);
        state.counters["drift_ms_per_s"] = (t_seconds - kSeconds) * 1000 / kSeconds;
    }
}

void BM_TrainerExerciseClockMinute(benchmark::State &state)
{
    std::string t_harness =
        bench::WriteFile("clock.kwxs", bench::Substitute(kHarnessScript, "@STACK@", bench::TrainerStackPath()));
    MeasureDrift(state, {RUNVANE_PROGRAM, t_harness});
}
BENCHMARK(BM_TrainerExerciseClockMinute)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BaselineWishAfterClockMinute(benchmark::State &state)
{
    MeasureDrift(state, {"wish8.6", bench::WriteFile("clock.tcl", kWishScript)});
}
BENCHMARK(BM_BaselineWishAfterClockMinute)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
