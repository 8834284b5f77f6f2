// The trainer's start-up, from the program's start to its first painted
// window, each run a whole process, each program's runs on a private X
// server of their own: the deliverable, which carries the trainer in its
// capsule, beside the plain program opening the same main stack from its
// file, and beside wish 8.6 opening a window of the same size with a title
// and eight buttons laid out as the trainer's first card lays out its own.
//
// The window counts as painted when rows spread over it show what the
// settled window shows there: each program's rows are taken once from a run
// left to settle (a second unchanged, not one colour throughout). This
// process finds and reads the window through its own X connection, polling
// without pause. The counters give the medians' ratios: to wish's, and the
// deliverable's to the stack file's.
#include "bench/script-bench-support.h"
#include "bench/trainer-bench-support.h"
#include "tests/support/xvfb.h"

#include <benchmark/benchmark.h>
// Last: Xlib's macros.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

using bench::Clock;
using bench::SecondsSince;

constexpr int kProbeRowCount = 8;
constexpr int kRuns = 10;
constexpr double kRunLimitSeconds = 60;

const char kTrainerTitle[] = "Kopfrechentrainer";
const char kWishTitle[] = "Kopfrechentrainer (Tk)";

// The trainer's first card in Tk: 640 x 480, a large title, the four
// operations in a row and four more buttons below them.
const char kWishScript[] = R"tcl(wm title . "Kopfrechentrainer (Tk)"
wm geometry . 640x480+100+100
. configure -background "#eef2f7"
label .titel -text "Kopfrechentrainer" -font {Helvetica 28} -background "#eef2f7"
place .titel -x 20 -y 24 -width 600 -height 48
set n 0
foreach rechenart {Addition Subtraktion Multiplikation Division} {
  button .b$n -text $rechenart
  place .b$n -x [expr {60 + $n * 135}] -y 120 -width 120 -height 50
  incr n
}
foreach {name x y} {Zahlenjagd 60 200 Ergebnisse 330 200 {Ergebnisse drucken} 60 270 Beenden 330 270} {
  button .b$n -text $name
  place .b$n -x $x -y $y -width 255 -height 50
  incr n
}
)tcl";

// A window that goes away under a request is no failure here: the next poll
// looks again.
int IgnoreXErrors(Display *, XErrorEvent *)
{
    return 0;
}

// The shown top-level window of that title, or 0.
Window WindowTitled(Display *display, const std::string &title)
{
    Window t_root, t_parent, *t_children = nullptr;
    unsigned int t_count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &t_root, &t_parent, &t_children, &t_count) == 0)
        return 0;
    Window t_found = 0;
    for (unsigned int i = 0; i < t_count && t_found == 0; i++)
    {
        XWindowAttributes t_attributes;
        if (XGetWindowAttributes(display, t_children[i], &t_attributes) == 0 ||
            t_attributes.map_state != IsViewable)
            continue;
        char *t_name = nullptr;
        if (XFetchName(display, t_children[i], &t_name) != 0 && t_name != nullptr)
        {
            if (title == t_name)
                t_found = t_children[i];
            XFree(t_name);
        }
    }
    if (t_children != nullptr)
        XFree(t_children);
    return t_found;
}

// The probe rows of the window, pixel by pixel; empty when it cannot be read.
std::vector<unsigned long> ProbeRows(Display *display, Window window)
{
    XWindowAttributes t_attributes;
    if (XGetWindowAttributes(display, window, &t_attributes) == 0 || t_attributes.width <= 0 ||
        t_attributes.height <= kProbeRowCount)
        return {};
    std::vector<unsigned long> t_pixels;
    for (int i = 1; i <= kProbeRowCount; i++)
    {
        int t_row = t_attributes.height * i / (kProbeRowCount + 1);
        XImage *t_image = XGetImage(display, window, 0, t_row, unsigned(t_attributes.width), 1, AllPlanes, ZPixmap);
        if (t_image == nullptr)
            return {};
        for (int x = 0; x < t_attributes.width; x++)
            t_pixels.push_back(XGetPixel(t_image, x, 0));
        XDestroyImage(t_image);
    }
    return t_pixels;
}

bool Uniform(const std::vector<unsigned long> &pixels)
{
    return std::all_of(pixels.begin(), pixels.end(), [&](unsigned long pixel) { return pixel == pixels.front(); });
}

// One run of a program: started, watched until its window is painted,
// killed. With `settled` empty the run waits until the rows have stayed the
// same for a second and answers them there; otherwise until they equal
// `settled`. The seconds from the start to the window painted; negative
// when that did not happen within the limit.
double RunToPaintedWindow(Display *display, const std::vector<std::string> &arguments, const std::string &title,
                          std::vector<unsigned long> &settled)
{
    Clock::time_point t_start = Clock::now();
    bench::PipedProgram t_program(arguments);
    if (!t_program.started())
        return -1;
    Window t_window = 0;
    std::vector<unsigned long> t_last;
    Clock::time_point t_last_change = t_start;
    while (SecondsSince(t_start) < kRunLimitSeconds)
    {
        if (t_window == 0)
        {
            t_window = WindowTitled(display, title);
            continue;
        }
        std::vector<unsigned long> t_rows = ProbeRows(display, t_window);
        if (t_rows.empty())
        {
            t_window = 0;
            continue;
        }
        if (!settled.empty())
        {
            if (t_rows == settled)
                return SecondsSince(t_start);
            continue;
        }
        if (t_rows != t_last)
        {
            t_last = t_rows;
            t_last_change = Clock::now();
        }
        else if (!Uniform(t_rows) && SecondsSince(t_last_change) >= 1)
        {
            settled = t_rows;
            return SecondsSince(t_start);
        }
    }
    return -1;
}

// The medians measured so far, for the later benchmarks' ratios.
double s_wish_median = 0;
double s_stack_file_median = 0;

// The median start-up in seconds, 0 when none was measured.
double MeasureStartUp(benchmark::State &state, const std::vector<std::string> &arguments, const std::string &title)
{
    // A server of this benchmark's own, which the program finds in DISPLAY.
    testsupport::XvfbServer t_server(24, 1024, 768);
    Display *t_display = t_server.running() ? XOpenDisplay(t_server.display().c_str()) : nullptr;
    if (t_display == nullptr)
    {
        state.SkipWithError("no X server");
        return 0;
    }
    XSetErrorHandler(IgnoreXErrors);
    std::vector<unsigned long> t_settled;
    std::vector<double> t_times;
    if (RunToPaintedWindow(t_display, arguments, title, t_settled) < 0)
        state.SkipWithError("the window did not settle");
    else
        for (auto _ : state)
        {
            double t_seconds = RunToPaintedWindow(t_display, arguments, title, t_settled);
            if (t_seconds < 0)
            {
                state.SkipWithError("the window was not painted");
                break;
            }
            state.SetIterationTime(t_seconds);
            t_times.push_back(t_seconds);
        }
    XCloseDisplay(t_display);
    if (t_times.empty())
        return 0;
    std::sort(t_times.begin(), t_times.end());
    double t_median = t_times[t_times.size() / 2];
    state.counters["median_ms"] = t_median * 1000;
    if (s_wish_median > 0)
        state.counters["vs_wish"] = t_median / s_wish_median;
    return t_median;
}

// In this order, so each later one has its ratios to those before.
void BM_BaselineWishStartUp(benchmark::State &state)
{
    std::string t_script = bench::WriteFile("startup.tcl", kWishScript);
    s_wish_median = MeasureStartUp(state, {"wish8.6", t_script}, kWishTitle);
}
BENCHMARK(BM_BaselineWishStartUp)->UseManualTime()->Iterations(kRuns)->Unit(benchmark::kMillisecond);

void BM_TrainerStartUpFromStackFile(benchmark::State &state)
{
    s_stack_file_median = MeasureStartUp(state, {RUNVANE_PROGRAM, bench::TrainerStackPath()}, kTrainerTitle);
}
BENCHMARK(BM_TrainerStartUpFromStackFile)->UseManualTime()->Iterations(kRuns)->Unit(benchmark::kMillisecond);

void BM_TrainerStartUpFromCapsule(benchmark::State &state)
{
    double t_median = MeasureStartUp(state, {bench::DeliverablePath()}, kTrainerTitle);
    if (t_median > 0 && s_stack_file_median > 0)
        state.counters["vs_stack_file"] = t_median / s_stack_file_median;
}
BENCHMARK(BM_TrainerStartUpFromCapsule)->UseManualTime()->Iterations(kRuns)->Unit(benchmark::kMillisecond);

}  // namespace
