// The trainer's redraws under a private X server (its start-up and its
// clock have benchmarks of their own).
//
// Redraws: the program opens the main stack on the number hunt (25 buttons,
// three fields, one more button) and redraws the whole card 300 times, one
// update pass per step, timing itself; beside it Cairo and Pango draw 25
// labelled rounded rectangles on a card colour into a window of the card's
// size, as many times, each frame synced.
#include "bench/redraw-report.h"
#include "bench/script-bench-support.h"
#include "bench/trainer-bench-support.h"
#include "tests/support/xvfb.h"

#include <gdk/gdk.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <memory>
#include <string>

namespace
{

using bench::TrainerStackPath;

constexpr int kCardWidth = 640, kCardHeight = 480;
constexpr int kRedraws = 300;

// One server for the whole program, and GDK's connection to it for the
// baseline.
struct Desktop
{
    Desktop()
    {
        server = std::make_unique<testsupport::XvfbServer>(24, 1024, 768);
        if (!server->running())
            return;
        gdk_init(nullptr, nullptr);
        ready = gdk_display_get_default() != nullptr;
    }
    std::unique_ptr<testsupport::XvfbServer> server;
    bool ready = false;
};

Desktop &TheDesktop()
{
    static Desktop s_desktop;
    return s_desktop;
}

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
