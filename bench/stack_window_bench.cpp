// Stack windows under a private X server.
//
// Full redraws: the program opens a 1024×768 stack (a card colour and 40
// buttons) and redraws all of it 300 times, one update pass per step, timing
// itself (the same steps without the change take 0.3 ms in all); beside it
// Cairo paints an ARGB32 image of that size into a window of that size, as
// many times, in this process.
//
// Dissolve: frames of a dissolve at 800×600 taken through the stack
// window's surface (lock, compose the two pictures, paint into the window,
// sync), as a visual effect draws them; beside it a loop painting the start
// picture and then the end one with cairo_paint_with_alpha into a window of
// that size, synced as often.
#include "bench/bench-support.h"
#include "bench/redraw-report.h"
#include "bench/script-bench-support.h"

#include "engine/objects/stack/stack-effects.h"
#include "engine/objects/stack/stack-platform.h"
#include "engine/objects/stack/stack.h"
#include "engine/render/regions.h"
#include "engine/runtime/globals.h"
#include "graphics/image.h"
#include "platform/linux/glib-loader.h"
#include "tests/support/piped-child.h"
#include "tests/support/xvfb.h"
// Last: Xlib's macros.
#include "platform/linux/gdk-driver.h"
#include "platform/linux/stack-window-library.h"
#include "platform/linux/stack-window.h"

#include <cairo.h>

#include <cstdio>
#include <memory>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace
{

constexpr int kRedraws = 300;

// One server and one open driver for the whole program; the stack seam is
// the platform's, as the program installs it.
struct Desktop
{
    Desktop()
    {
        server = std::make_unique<testsupport::XvfbServer>(24, 1280, 1024);
        if (!server->running())
            return;
        TQGLibLoad();
        if (!driver.open())
            return;
        g_ui_driver = &driver;
        TQStackSetPlatformSeam(&TQLinuxStackPlatformSeam());
        ready = TQStackWindowLibraryBind();
    }
    std::unique_ptr<testsupport::XvfbServer> server;
    TQGdkUIDriver driver;
    bool ready = false;
};

Desktop &TheDesktop()
{
    static Desktop s_desktop;
    return s_desktop;
}

// A plain shown window of the size for the baselines, mapped and exposed
// once before the loop.
GdkWindow *BaselineWindow(int width, int height)
{
    GdkWindowAttr t_attributes = {};
    t_attributes.width = width;
    t_attributes.height = height;
    t_attributes.wclass = GDK_INPUT_OUTPUT;
    t_attributes.window_type = GDK_WINDOW_TOPLEVEL;
    t_attributes.override_redirect = TRUE;
    GdkWindow *t_window = g_gdk.gdk_window_new(nullptr, &t_attributes, GDK_WA_NOREDIR);
    if (t_window != nullptr)
    {
        g_gdk.gdk_window_show(t_window);
        g_gdk.gdk_display_sync(TheDesktop().driver.getDisplay());
    }
    return t_window;
}

// An ARGB32 picture filled with one opaque colour and a lighter band, so
// that no painter can take it as a single colour.
cairo_surface_t *Picture(int width, int height, double red, double green, double blue)
{
    cairo_surface_t *t_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t *t_cairo = cairo_create(t_surface);
    cairo_set_source_rgb(t_cairo, red, green, blue);
    cairo_paint(t_cairo);
    cairo_set_source_rgba(t_cairo, 1, 1, 1, 0.5);
    cairo_rectangle(t_cairo, width / 4, height / 4, width / 2, height / 2);
    cairo_fill(t_cairo);
    cairo_destroy(t_cairo);
    cairo_surface_flush(t_surface);
    return t_surface;
}

// ---- full redraws ----

// The stack and its script: each "step" changes the card colour, which
// marks the whole window, and asks for the next step once the update pass
// has painted it.
const char kMaker[] = R"(on startUp
  create stack "Redraw"
  set the rect of stack "Redraw" to 0,0,1024,768
  set the backColor of card 1 of stack "Redraw" to "40,90,160"
  repeat with i = 1 to 40
    create button ("B" & i) in card 1 of stack "Redraw"
    put (i mod 8) * 120 + 10 & "," & (i div 8) * 40 + 10 & "," & (i mod 8) * 120 + 120 & "," & (i div 8) * 40 + 40 into tRect
    set the rect of button ("B" & i) of card 1 of stack "Redraw" to tRect
  end repeat
  set the script of stack "Redraw" to url ("file:@SCRIPT@")
  save stack "Redraw" as "@STACK@"
  put "saved"
  quit 0
end startUp
)";

const char kStackScript[] = R"(local sSteps, sStart
on openStack
  put 0 into sSteps
  send "step" to me in 0 milliseconds
end openStack
on step
  if sSteps = 0 then put the milliseconds into sStart
  if sSteps = @REDRAWS@ then
    write "redraws " & sSteps & " ms " & (the milliseconds - sStart) & return to stdout
    quit 0
  end if
  add 1 to sSteps
  if sSteps mod 2 = 0 then
    set the backColor of card 1 of this stack to "40,90,160"
  else
    set the backColor of card 1 of this stack to "160,90,40"
  end if
  send "step" to me in 0 milliseconds
end step
)";

// The stack file, made once by a -u run; empty when that failed.
const std::string &RedrawStack()
{
    static std::string s_stack;
    if (!s_stack.empty())
        return s_stack;
    std::string t_stack = bench::Folder() + "/redraw.kwx";
    std::string t_script = bench::WriteFile(
        "redraw-stack.kwxs", bench::Substitute(kStackScript, "@REDRAWS@", std::to_string(kRedraws)));
    std::string t_maker = bench::WriteFile(
        "redraw-maker.kwxs", bench::Substitute(bench::Substitute(kMaker, "@SCRIPT@", t_script), "@STACK@", t_stack));
    bench::Outcome t_outcome = bench::Run(bench::Program(), "-u", t_maker);
    if (t_outcome.status == 0)
        s_stack = t_stack;
    return s_stack;
}

void BM_StackFullRedraws(benchmark::State &state)
{
    if (!TheDesktop().ready)
    {
        state.SkipWithError("no X server or no GDK");
        return;
    }
    const std::string &t_stack = RedrawStack();
    if (t_stack.empty())
    {
        state.SkipWithError("the stack could not be made");
        return;
    }
    for (auto _ : state)
    {
        double t_ms = bench::RunRedrawReport({bench::Program(), t_stack}, kRedraws);
        if (t_ms < 0)
        {
            state.SkipWithError("the program reported no redraws");
            return;
        }
        state.SetIterationTime(t_ms / 1000.0);
    }
    state.counters["redraws"] =
        benchmark::Counter(double(kRedraws) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StackFullRedraws)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_CairoFullPaint(benchmark::State &state)
{
    Desktop &t_desktop = TheDesktop();
    GdkWindow *t_window = t_desktop.ready ? BaselineWindow(1024, 768) : nullptr;
    if (t_window == nullptr)
    {
        state.SkipWithError("no X server or no GDK");
        return;
    }
    cairo_surface_t *t_pictures[2] = {Picture(1024, 768, 0.16, 0.35, 0.63), Picture(1024, 768, 0.63, 0.35, 0.16)};
    for (auto _ : state)
        for (int i = 0; i < kRedraws; i++)
        {
            cairo_t *t_cairo = g_gdk.gdk_cairo_create(t_window);
            cairo_set_source_surface(t_cairo, t_pictures[i & 1], 0, 0);
            cairo_paint(t_cairo);
            cairo_destroy(t_cairo);
            g_gdk.gdk_display_sync(t_desktop.driver.getDisplay());
        }
    state.counters["redraws"] =
        benchmark::Counter(double(kRedraws) * double(state.iterations()), benchmark::Counter::kIsRate);
    cairo_surface_destroy(t_pictures[0]);
    cairo_surface_destroy(t_pictures[1]);
    g_gdk.gdk_window_destroy(t_window);
}
BENCHMARK(BM_CairoFullPaint)->UseRealTime()->Unit(benchmark::kMillisecond);

// ---- dissolve ----

constexpr int kEffectWidth = 800, kEffectHeight = 600;
constexpr uint32_t kDissolveDuration = 1332;

bool PictureImage(cairo_surface_t *surface, TQGImageRef &r_image)
{
    TQGRaster t_raster{kTQGRasterFormatPremultiplied, uint32_t(cairo_image_surface_get_width(surface)),
                       uint32_t(cairo_image_surface_get_height(surface)),
                       uint32_t(cairo_image_surface_get_stride(surface)), cairo_image_surface_get_data(surface)};
    return TQGImageCreateWithRasterCopy(t_raster, r_image);
}

void DrawFrame(TQStackSurface *surface, TQRegionRef, void *context)
{
    (void)TQStackDrawEffectFrame(surface, *static_cast<TQStackEffectFrame *>(context));
}

void BM_StackDissolveFrames(benchmark::State &state)
{
    Desktop &t_desktop = TheDesktop();
    if (!t_desktop.ready)
    {
        state.SkipWithError("no X server or no GDK");
        return;
    }
    TQStack t_stack;
    t_stack.setRect(TQRectangle{0, 0, kEffectWidth, kEffectHeight});
    if (!TQPlatformCreateStackWindow(&t_stack))
    {
        state.SkipWithError("no stack window");
        return;
    }
    t_desktop.driver.showWindow(t_stack.getWindow());
    g_gdk.gdk_display_sync(t_desktop.driver.getDisplay());

    cairo_surface_t *t_start_surface = Picture(kEffectWidth, kEffectHeight, 0.16, 0.35, 0.63);
    cairo_surface_t *t_end_surface = Picture(kEffectWidth, kEffectHeight, 0.63, 0.35, 0.16);
    TQGImageRef t_start = nullptr, t_end = nullptr;
    TQRegionRef t_region = nullptr;
    if (PictureImage(t_start_surface, t_start) && PictureImage(t_end_surface, t_end) && TQRegionCreate(t_region))
    {
        TQRegionAddRect(t_region, TQRectangle{0, 0, kEffectWidth, kEffectHeight});
        TQVisualEffect t_effect{};
        t_effect.kind = kTQEffectDissolve;
        t_effect.speed = kTQEffectNormal;
        TQStackEffectFrame t_frame{t_start, t_end, &t_effect, 0, 0, kEffectWidth, kEffectHeight,
                                   0,       kDissolveDuration};
        uint32_t t_frames = 0;
        for (auto _ : state)
        {
            // A frame somewhere along the effect, never the last (which
            // shows the end picture alone).
            t_frame.elapsed = 1 + (t_frames * 7) % (kDissolveDuration - 1);
            TQPlatformUpdateStackWithCallback(&t_stack, t_region, DrawFrame, &t_frame);
            t_desktop.driver.sync(t_stack.getWindow());
            t_frames++;
        }
        state.counters["frames"] = benchmark::Counter(double(t_frames), benchmark::Counter::kIsRate);
    }
    else
        state.SkipWithError("no pictures");
    if (t_region != nullptr)
        TQRegionDestroy(t_region);
    if (t_start != nullptr)
        TQGImageRelease(t_start);
    if (t_end != nullptr)
        TQGImageRelease(t_end);
    cairo_surface_destroy(t_start_surface);
    cairo_surface_destroy(t_end_surface);
    TQPlatformDestroyStackWindow(&t_stack);
}
BENCHMARK(BM_StackDissolveFrames)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_CairoPaintWithAlphaFrames(benchmark::State &state)
{
    Desktop &t_desktop = TheDesktop();
    GdkWindow *t_window = t_desktop.ready ? BaselineWindow(kEffectWidth, kEffectHeight) : nullptr;
    if (t_window == nullptr)
    {
        state.SkipWithError("no X server or no GDK");
        return;
    }
    cairo_surface_t *t_start = Picture(kEffectWidth, kEffectHeight, 0.16, 0.35, 0.63);
    cairo_surface_t *t_end = Picture(kEffectWidth, kEffectHeight, 0.63, 0.35, 0.16);
    uint32_t t_frames = 0;
    for (auto _ : state)
    {
        double t_alpha = double(1 + (t_frames * 7) % (kDissolveDuration - 1)) / kDissolveDuration;
        cairo_t *t_cairo = g_gdk.gdk_cairo_create(t_window);
        cairo_set_source_surface(t_cairo, t_start, 0, 0);
        cairo_paint(t_cairo);
        cairo_set_source_surface(t_cairo, t_end, 0, 0);
        cairo_paint_with_alpha(t_cairo, t_alpha);
        cairo_destroy(t_cairo);
        g_gdk.gdk_display_sync(t_desktop.driver.getDisplay());
        t_frames++;
    }
    state.counters["frames"] = benchmark::Counter(double(t_frames), benchmark::Counter::kIsRate);
    cairo_surface_destroy(t_start);
    cairo_surface_destroy(t_end);
    g_gdk.gdk_window_destroy(t_window);
}
BENCHMARK(BM_CairoPaintWithAlphaFrames)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
