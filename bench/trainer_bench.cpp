// The trainer under a private X server.
//
// Start-up: the deliverable, which carries the trainer in its capsule, from
// its start to its first drawn card, beside the plain program opening the
// same main stack from its file. The card counts as drawn when two rows of
// the window (through the title and through the operation buttons of
// "Start") show what a settled window shows there; each program's rows are
// taken once from a run left to settle. This process finds and reads the
// window through its own X connection, polling without pause.
//
// Redraws: the program opens the main stack on the number hunt (25 buttons,
// three fields, one more button) and redraws the whole card 300 times, one
// update pass per step, timing itself; beside it Cairo and Pango draw 25
// labelled rounded rectangles on a card colour into a window of the card's
// size, as many times, each frame synced.
#include "bench/redraw-report.h"
#include "bench/script-bench-support.h"
#include "tests/support/piped-child.h"
#include "tests/support/xvfb.h"

#include <gdk/gdk.h>
#include <pango/pangocairo.h>
// Last: Xlib's macros.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

constexpr int kCardWidth = 640, kCardHeight = 480;
constexpr int kRedraws = 300;
// The rows of "Start" that tell it drawn: the title, the operation buttons.
constexpr int kProbeRows[] = {48, 145};
constexpr double kRunLimitSeconds = 60;

std::string BuildFolder()
{
    std::string t_program = RUNVANE_PROGRAM;
    return t_program.substr(0, t_program.rfind('/'));
}

std::string DeliverablePath()
{
    return BuildFolder() + "/app/runvane";
}

std::string TrainerStackPath()
{
    return BuildFolder() + "/project/Kopfrechentrainer.kwx";
}

// A window that goes away under a request is no failure here: the next poll
// looks again.
int IgnoreXErrors(Display *, XErrorEvent *)
{
    return 0;
}

// One server for the whole program, with this process's connections to it:
// Xlib to look at the program's windows, GDK for the baseline.
struct Desktop
{
    Desktop()
    {
        server = std::make_unique<testsupport::XvfbServer>(24, 1024, 768);
        if (!server->running())
            return;
        display = XOpenDisplay(server->display().c_str());
        if (display == nullptr)
            return;
        XSetErrorHandler(IgnoreXErrors);
        gdk_init(nullptr, nullptr);
        ready = gdk_display_get_default() != nullptr;
    }
    std::unique_ptr<testsupport::XvfbServer> server;
    Display *display = nullptr;
    bool ready = false;
};

Desktop &TheDesktop()
{
    static Desktop s_desktop;
    return s_desktop;
}

// ---- start-up ----

// The shown top-level window with the trainer's title, or 0.
Window TrainerWindow(Display *display)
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
            t_attributes.map_state != IsViewable || t_attributes.width != kCardWidth)
            continue;
        char *t_name = nullptr;
        if (XFetchName(display, t_children[i], &t_name) != 0 && t_name != nullptr)
        {
            if (std::string(t_name) == "Kopfrechentrainer")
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
    std::vector<unsigned long> t_pixels;
    for (int t_row : kProbeRows)
    {
        XImage *t_image = XGetImage(display, window, 0, t_row, kCardWidth, 1, AllPlanes, ZPixmap);
        if (t_image == nullptr)
            return {};
        for (int x = 0; x < kCardWidth; x++)
            t_pixels.push_back(XGetPixel(t_image, x, 0));
        XDestroyImage(t_image);
    }
    return t_pixels;
}

bool Uniform(const std::vector<unsigned long> &pixels)
{
    for (unsigned long t_pixel : pixels)
        if (t_pixel != pixels.front())
            return false;
    return true;
}

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// One run of a program: started, watched until its card is drawn, killed.
// With `settled` empty the run waits until the rows have stayed the same
// for a second and answers them there; otherwise until they equal
// `settled`. The seconds from the start to the card drawn; negative when
// that did not happen within the limit.
double RunToFirstCard(const std::vector<std::string> &arguments, std::vector<unsigned long> &settled)
{
    Display *t_display = TheDesktop().display;
    int t_out = -1;
    Clock::time_point t_start = Clock::now();
    pid_t t_pid = testsupport::StartWithPipedOutput(arguments, t_out);
    if (t_pid < 0)
        return -1;
    double t_seconds = -1;
    Window t_window = 0;
    std::vector<unsigned long> t_last;
    Clock::time_point t_last_change = t_start;
    while (SecondsSince(t_start) < kRunLimitSeconds)
    {
        if (t_window == 0)
        {
            t_window = TrainerWindow(t_display);
            continue;
        }
        std::vector<unsigned long> t_rows = ProbeRows(t_display, t_window);
        if (t_rows.empty())
        {
            t_window = 0;
            continue;
        }
        if (!settled.empty())
        {
            if (t_rows == settled)
            {
                t_seconds = SecondsSince(t_start);
                break;
            }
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
            t_seconds = SecondsSince(t_start);
            break;
        }
    }
    kill(t_pid, SIGKILL);
    int t_status;
    waitpid(t_pid, &t_status, 0);
    close(t_out);
    return t_seconds;
}

void MeasureStartUp(benchmark::State &state, const std::vector<std::string> &arguments)
{
    if (!TheDesktop().ready)
    {
        state.SkipWithError("no X server or no GDK");
        return;
    }
    std::vector<unsigned long> t_settled;
    if (RunToFirstCard(arguments, t_settled) < 0)
    {
        state.SkipWithError("the trainer's card did not settle");
        return;
    }
    for (auto _ : state)
    {
        double t_seconds = RunToFirstCard(arguments, t_settled);
        if (t_seconds < 0)
        {
            state.SkipWithError("the trainer's card was not drawn");
            return;
        }
        state.SetIterationTime(t_seconds);
    }
}

void BM_TrainerStartUpFromCapsule(benchmark::State &state)
{
    MeasureStartUp(state, {DeliverablePath()});
}
BENCHMARK(BM_TrainerStartUpFromCapsule)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_TrainerStartUpFromStackFile(benchmark::State &state)
{
    MeasureStartUp(state, {RUNVANE_PROGRAM, TrainerStackPath()});
}
BENCHMARK(BM_TrainerStartUpFromStackFile)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// ---- redraws of the number hunt ----

// A script-only stack run by the program with the desktop: it opens the
// trainer on the number hunt, then each "step" changes the card colour,
// which marks the whole window, and asks for the next step once the update
// pass has painted it.
const char kRedrawScript[] = R"(script "Redraw"
local sSteps, sStart
on openStack
  send "begin" to me in 10 milliseconds
end openStack
on begin
  go stack "@STACK@"
  go card "Zahlenjagd" of stack "Kopfrechentrainer"
  put 0 into sSteps
  send "step" to me in 0 milliseconds
end begin
on step
  if sSteps = 0 then put the milliseconds into sStart
  if sSteps = @REDRAWS@ then
    write "redraws " & sSteps & " ms " & (the milliseconds - sStart) & return to stdout
    quit 0
  end if
  add 1 to sSteps
  if sSteps mod 2 = 0 then
    set the backColor of card "Zahlenjagd" of stack "Kopfrechentrainer" to "230,230,240"
  else
    set the backColor of card "Zahlenjagd" of stack "Kopfrechentrainer" to "240,230,230"
  end if
  send "step" to me in 0 milliseconds
end step
)";

void BM_TrainerNumberHuntRedraws(benchmark::State &state)
{
    if (!TheDesktop().ready)
    {
        state.SkipWithError("no X server or no GDK");
        return;
    }
    std::string t_script = bench::WriteFile(
        "redraw.kwxs",
        bench::Substitute(bench::Substitute(kRedrawScript, "@STACK@", TrainerStackPath()), "@REDRAWS@", std::to_string(kRedraws)));
    for (auto _ : state)
    {
        double t_ms = bench::RunRedrawReport({RUNVANE_PROGRAM, t_script}, kRedraws);
        if (t_ms < 0)
        {
            state.SkipWithError("the program reported no redraws");
            return;
        }
        state.SetIterationTime(t_ms / 1000.0);
    }
    state.counters["frames"] =
        benchmark::Counter(double(kRedraws) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TrainerNumberHuntRedraws)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void RoundedRectangle(cairo_t *cairo, double x, double y, double width, double height, double radius)
{
    cairo_new_sub_path(cairo);
    cairo_arc(cairo, x + width - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cairo, x + width - radius, y + height - radius, radius, 0, M_PI / 2);
    cairo_arc(cairo, x + radius, y + height - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cairo, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cairo);
}

// The number hunt's grid as the trainer lays it out: 5 x 5 buttons of
// 74 x 48 from 120,110, 82 across and 56 down.
void DrawHuntFrame(GdkWindow *window, PangoFontDescription *font, int frame)
{
    cairo_t *t_cairo = gdk_cairo_create(window);
    if (frame % 2 == 0)
        cairo_set_source_rgb(t_cairo, 230 / 255.0, 230 / 255.0, 240 / 255.0);
    else
        cairo_set_source_rgb(t_cairo, 240 / 255.0, 230 / 255.0, 230 / 255.0);
    cairo_paint(t_cairo);
    PangoLayout *t_layout = pango_cairo_create_layout(t_cairo);
    pango_layout_set_font_description(t_layout, font);
    cairo_set_line_width(t_cairo, 1);
    for (int i = 0; i < 25; i++)
    {
        double x = 120 + (i % 5) * 82 + 0.5, y = 110 + (i / 5) * 56 + 0.5;
        RoundedRectangle(t_cairo, x, y, 73, 47, 6);
        cairo_set_source_rgb(t_cairo, 0.93, 0.93, 0.93);
        cairo_fill_preserve(t_cairo);
        cairo_set_source_rgb(t_cairo, 0.4, 0.4, 0.4);
        cairo_stroke(t_cairo);
        std::string t_label = std::to_string(i + 1);
        pango_layout_set_text(t_layout, t_label.c_str(), int(t_label.size()));
        int t_width, t_height;
        pango_layout_get_pixel_size(t_layout, &t_width, &t_height);
        cairo_set_source_rgb(t_cairo, 0, 0, 0);
        cairo_move_to(t_cairo, x + (73 - t_width) / 2, y + (47 - t_height) / 2);
        pango_cairo_show_layout(t_cairo, t_layout);
    }
    g_object_unref(t_layout);
    cairo_destroy(t_cairo);
    gdk_display_sync(gdk_display_get_default());
}

void BM_CairoLabelledRoundedRectangles(benchmark::State &state)
{
    if (!TheDesktop().ready)
    {
        state.SkipWithError("no X server or no GDK");
        return;
    }
    GdkWindowAttr t_attributes = {};
    t_attributes.width = kCardWidth;
    t_attributes.height = kCardHeight;
    t_attributes.wclass = GDK_INPUT_OUTPUT;
    t_attributes.window_type = GDK_WINDOW_TOPLEVEL;
    t_attributes.override_redirect = TRUE;
    GdkWindow *t_window = gdk_window_new(nullptr, &t_attributes, GDK_WA_NOREDIR);
    if (t_window == nullptr)
    {
        state.SkipWithError("no window");
        return;
    }
    gdk_window_show(t_window);
    gdk_display_sync(gdk_display_get_default());
    PangoFontDescription *t_font = pango_font_description_from_string("DejaVu Sans 12");
    int t_frames = 0;
    for (auto _ : state)
        for (int i = 0; i < kRedraws; i++)
            DrawHuntFrame(t_window, t_font, t_frames++);
    state.counters["frames"] = benchmark::Counter(double(t_frames), benchmark::Counter::kIsRate);
    pango_font_description_free(t_font);
    gdk_window_destroy(t_window);
}
BENCHMARK(BM_CairoLabelledRoundedRectangles)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
