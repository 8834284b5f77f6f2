// The desktop driver's input path under a private X server: 100,000 motion
// and press events put on GDK's queue and taken through the driver (GTK
// first, a copy into the pending ring, motion compression, the press
// classified) to a root object that does nothing with them, beside a
// gdk_event_get loop handing the same events to a handler that does nothing.
// Events come in bursts: one motion and one press, as a click with the
// pointer moving gives them, and 50 at once, as a busy moment does.
#include "bench/bench-support.h"

#include "engine/objects/messages/dispatch.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/script-state.h"
#include "platform/linux/glib-loader.h"
#include "tests/support/xvfb.h"
// Last: Xlib's macros.
#include "platform/linux/gdk-driver.h"

#include <dlfcn.h>

#include <memory>

namespace
{

constexpr int kEvents = 100000;

// Every window entry point is left as it comes: the cost measured is the
// driver's.
class QuietDispatch : public TQDispatch
{
public:
    void windowMouseEnter(TQWindowId) override {}
    void windowMouseLeave(TQWindowId) override {}
    void windowMouseMove(TQWindowId, int16_t, int16_t) override {}
    void windowMouseDown(TQWindowId, uint16_t) override {}
    void windowMouseUp(TQWindowId, uint16_t) override {}
    void windowMouseDoubleDown(TQWindowId, uint16_t) override {}
    void windowMouseDoubleUp(TQWindowId, uint16_t) override {}
    void windowDragStart(TQWindowId) override {}
};

// One server, one open driver and one window for the whole program.
struct Desktop
{
    Desktop()
    {
        server = std::make_unique<testsupport::XvfbServer>(24, 640, 480);
        if (!server->running())
            return;
        TQGLibLoad();
        g_doubleclickinterval = 250;
        g_doubleclickdelta = 4;
        g_dispatch = &dispatch;
        if (!driver.open())
            return;
        GdkWindowAttr t_attributes = {};
        t_attributes.width = 200;
        t_attributes.height = 200;
        t_attributes.wclass = GDK_INPUT_OUTPUT;
        t_attributes.window_type = GDK_WINDOW_TOPLEVEL;
        t_attributes.override_redirect = TRUE;
        window = g_gdk.gdk_window_new(nullptr, &t_attributes, GDK_WA_NOREDIR);
        ready = window != nullptr;
    }
    std::unique_ptr<testsupport::XvfbServer> server;
    QuietDispatch dispatch;
    TQGdkUIDriver driver;
    GdkWindow *window = nullptr;
    bool ready = false;
};

Desktop &TheDesktop()
{
    static Desktop s_desktop;
    return s_desktop;
}

// The events put, alternately motions and presses; each press a second after
// the last, so that every one is a single click.
class EventSource
{
public:
    explicit EventSource(GdkWindow *window)
    {
        // The driver never puts events: bound here from the GDK it loaded.
        m_put = reinterpret_cast<decltype(m_put)>(dlsym(RTLD_DEFAULT, "gdk_event_put"));
        m_motion = g_gdk.gdk_event_new(GDK_MOTION_NOTIFY);
        m_press = g_gdk.gdk_event_new(GDK_BUTTON_PRESS);
        for (GdkEvent *t_event : {m_motion, m_press})
            t_event->any.window = static_cast<GdkWindow *>((g_gobject.g_object_ref)(window));
        m_press->button.button = 1;
    }
    ~EventSource()
    {
        g_gdk.gdk_event_free(m_motion);
        g_gdk.gdk_event_free(m_press);
    }
    EventSource(const EventSource &) = delete;
    EventSource &operator=(const EventSource &) = delete;

    bool ready() const { return m_put != nullptr; }

    void put(int count)
    {
        for (int i = 0; i < count; i++, m_sequence++)
        {
            GdkEvent *t_event = (m_sequence & 1) == 0 ? m_motion : m_press;
            double t_offset = double(m_sequence % 100);
            if (t_event == m_motion)
            {
                t_event->motion.x = 10 + t_offset;
                t_event->motion.y = 20 + t_offset;
                t_event->motion.time = m_sequence * 1000;
            }
            else
            {
                t_event->button.x = 10 + t_offset;
                t_event->button.y = 20 + t_offset;
                t_event->button.time = m_sequence * 1000;
            }
            m_put(t_event);
        }
    }

private:
    decltype(&::gdk_event_put) m_put;
    GdkEvent *m_motion;
    GdkEvent *m_press;
    uint32_t m_sequence = 0;
};

// Puts kEvents events in bursts of the benchmark's argument, each burst
// taken by take(); the rate is in events per second. False, the benchmark
// skipped, without a desktop.
template <typename Take>
bool PutInBursts(benchmark::State &state, Take take)
{
    Desktop &t_desktop = TheDesktop();
    if (!t_desktop.ready)
    {
        state.SkipWithError("no X server or no GDK");
        return false;
    }
    EventSource t_source(t_desktop.window);
    if (!t_source.ready())
    {
        state.SkipWithError("no gdk_event_put");
        return false;
    }
    int t_burst = int(state.range(0));
    for (auto _ : state)
        for (int i = 0; i < kEvents; i += t_burst)
        {
            t_source.put(t_burst);
            take();
        }
    state.counters["events"] = benchmark::Counter(double(kEvents) * double(state.iterations()),
                                                  benchmark::Counter::kIsRate);
    return true;
}

void BM_EventsThroughTheRing(benchmark::State &state)
{
    TQGdkUIDriver &t_driver = TheDesktop().driver;
    bool t_ran = PutInBursts(state, [&t_driver] {
        bool t_aborted = false, t_clicked = false;
        (void)t_driver.dispatchEvents(true, false, t_aborted, t_clicked);
    });
    if (t_ran && t_driver.pendingEventCount() != 0)
        state.SkipWithError("events left in the ring");
}
BENCHMARK(BM_EventsThroughTheRing)->Arg(2)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_GdkEventGetLoop(benchmark::State &state)
{
    int64_t t_handled = 0;
    // Does nothing, but is called as a handler would be.
    void (*volatile t_handler)(GdkEvent *) = [](GdkEvent *event) { benchmark::DoNotOptimize(event->type); };
    bool t_ran = PutInBursts(state, [&t_handled, &t_handler] {
        GdkEvent *t_event;
        while ((t_event = g_gdk.gdk_event_get()) != nullptr)
        {
            t_handler(t_event);
            g_gdk.gdk_event_free(t_event);
            t_handled++;
        }
    });
    if (t_ran && t_handled < int64_t(kEvents) * int64_t(state.iterations()))
        state.SkipWithError("events lost");
}
BENCHMARK(BM_GdkEventGetLoop)->Arg(2)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace
