// A local page's load through the web runtime, from the load request to the
// client's load end, beside a plain WebKitGTK program loading the same page
// (bench/webkit-load-baseline.c, its own times read from its output). Both
// run on one private X server; the ratio of the two is the runtime's cost
// (its pipe, its page process's policy round trip, its message-loop step).
#include "bench/bench-support.h"
#include "browser/cef-layer/cef-wrapper.h"
#include "browser/cef-layer/runtime.h"
#include "tests/support/xvfb.h"

#include <chrono>
#include <fstream>
#include <memory>

namespace
{

struct Page
{
    Page()
    {
        server = std::make_unique<testsupport::XvfbServer>(24, 640, 480);
        if (!server->running())
            abort();
        char t_folder[] = "/tmp/browser-bench-XXXXXX";
        if (mkdtemp(t_folder) == nullptr)
            abort();
        path = std::string(t_folder) + "/page.html";
        std::ofstream t_page(path);
        t_page << "<html><head><title>Bench</title></head><body style='background:#ddeeff'>";
        for (int i = 0; i < 200; i++)
            t_page << "<p>Absatz " << i << " mit etwas Text.</p>";
        t_page << "</body></html>";
        url = "file://" + path;
    }
    std::unique_ptr<testsupport::XvfbServer> server;
    std::string path;
    std::string url;
};

Page &ThePage()
{
    static Page *s_page = new Page();
    return *s_page;
}

class EndCounter : public CefClient, public CefLoadHandler
{
public:
    CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }
    void OnLoadEnd(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, int) override { ends++; }
    int ends = 0;
    IMPLEMENT_REFCOUNTING(EndCounter);
};

bool PumpUntil(EndCounter *p_client, int p_ends)
{
    auto t_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (p_client->ends < p_ends)
    {
        cef_do_message_loop_work();
        if (std::chrono::steady_clock::now() > t_deadline)
            return false;
        if (p_client->ends < p_ends)
            (void)ceflayer::WaitForWork(100);
    }
    return true;
}

void BM_LoadThroughTheRuntime(benchmark::State &state)
{
    Page &t_page = ThePage();
    CefSettings t_settings;
    CefString(&t_settings.browser_subprocess_path) = RUNVANE_CEF_PROCESS;
    if (cef_initialize(nullptr, &t_settings, nullptr, nullptr) != 1)
        return state.SkipWithError("the runtime does not start");
    CefRefPtr<EndCounter> t_client = new EndCounter();
    CefWindowInfo t_window;
    t_window.width = 400, t_window.height = 300;
    CefBrowserSettings t_browser_settings;
    CefString t_blank("data:text/html;charset=utf-8,");
    CefRefPtr<CefBrowser> t_browser = CefRefPtr<CefBrowser>::Adopt(cef_browser_host_create_browser_sync(
        &t_window, t_client.get(), t_blank.GetStruct(), &t_browser_settings, nullptr));
    if (t_browser == nullptr || !PumpUntil(t_client.get(), 1))
        return state.SkipWithError("no browser");
    int t_count = 0;
    for (auto _ : state)
    {
        int t_ends = t_client->ends;
        t_browser->GetMainFrame()->LoadURL(CefString(t_page.url + "?" + std::to_string(++t_count)));
        if (!PumpUntil(t_client.get(), t_ends + 1))
            return state.SkipWithError("the load did not end");
    }
    t_browser->GetHost()->CloseBrowser(true);
    t_browser = nullptr;
    cef_shutdown();
}
BENCHMARK(BM_LoadThroughTheRuntime)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_LoadInPlainWebKit(benchmark::State &state)
{
    Page &t_page = ThePage();
    const int t_loads = 41;
    std::string t_command = std::string(RUNVANE_WEBKIT_BASELINE) + " '" + t_page.url + "' " + std::to_string(t_loads);
    FILE *t_output = popen(t_command.c_str(), "r");
    if (t_output == nullptr)
        return state.SkipWithError("no baseline program");
    std::vector<double> t_times;
    long long t_nanoseconds;
    while (fscanf(t_output, "%lld", &t_nanoseconds) == 1)
        t_times.push_back(static_cast<double>(t_nanoseconds) / 1e9);
    pclose(t_output);
    // The first load also starts WebKit's processes, as the runtime's
    // browser creation did before its loads were timed.
    if (t_times.size() != static_cast<size_t>(t_loads))
        return state.SkipWithError("the baseline did not finish");
    size_t t_next = 1;
    for (auto _ : state)
        state.SetIterationTime(t_times[t_next++]);
}
BENCHMARK(BM_LoadInPlainWebKit)->Unit(benchmark::kMillisecond)->Iterations(40)->UseManualTime();

} // namespace
