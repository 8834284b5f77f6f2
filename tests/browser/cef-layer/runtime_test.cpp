// The runtime with its real page process on a private X server: loads,
// scripts, handlers, popups, errors and the process's end. Each wait is
// bounded; together they stay well inside the tests' 30-second limit.
#include "browser/cef-layer/cef-wrapper.h"
#include "browser/cef-layer/runtime.h"
#include "tests/support/temp_folder.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <dlfcn.h>
#include <fstream>
#include <fcntl.h>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// One object acts as client and as all its handlers, and each event becomes a line of text in log.
// Tests compare these lines whole, so changing the wording of an entry changes what they wait for.
class RecordingClient : public CefClient,
                        public CefLifeSpanHandler,
                        public CefLoadHandler,
                        public CefRequestHandler,
                        public CefContextMenuHandler
{
public:
    CefRefPtr<CefContextMenuHandler> GetContextMenuHandler() override { return this; }
    // Notes the position and whether the menu offers Reload, and only then clears the model. An
    // emptied model makes CEF show no menu, so none is left open on the test's display.
    void OnBeforeContextMenu(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefContextMenuParams> p_params,
                             CefRefPtr<CefMenuModel> p_model) override
    {
        std::string t_entry = "menu at " + std::to_string(p_params->GetXCoord()) + "," +
                              std::to_string(p_params->GetYCoord());
        for (size_t i = 0; i < p_model->GetCount(); i++)
            if (p_model->GetCommandIdAt(i) == MENU_ID_RELOAD)
                t_entry += " with reload";
        log.push_back(t_entry);
        p_model->Clear();
    }
    CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
    CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }
    CefRefPtr<CefRequestHandler> GetRequestHandler() override { return this; }

    // Keeps a reference to a popup so that a test can still question it after it has closed.
    void OnAfterCreated(CefRefPtr<CefBrowser> p_browser) override
    {
        log.push_back(std::string(p_browser->IsPopup() ? "popup created" : "created"));
        if (p_browser->IsPopup())
            popup = p_browser;
    }
    void OnBeforeClose(CefRefPtr<CefBrowser> p_browser) override
    {
        log.push_back(std::string(p_browser->IsPopup() ? "popup closed" : "closed"));
    }
    // Returning false lets the popup go ahead, which is what leads to the later "popup created"
    // and "popup browse" entries.
    bool OnBeforePopup(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, const CefString &p_url, const CefString &,
                       cef_window_open_disposition_t, bool, const CefPopupFeatures &, CefWindowInfo &,
                       CefRefPtr<CefClient> &, CefBrowserSettings &, bool *) override
    {
        log.push_back("popup " + p_url.ToString());
        return false;
    }
    // Returning false lets the navigation continue. A popup is closed right here, as soon as its
    // URL is known, which produces the "popup closed" entry the popup test waits for.
    bool OnBeforeBrowse(CefRefPtr<CefBrowser> p_browser, CefRefPtr<CefFrame>, CefRefPtr<CefRequest> p_request, bool,
                        bool) override
    {
        log.push_back(std::string(p_browser->IsPopup() ? "popup browse " : "browse ") + p_request->GetURL().ToString());
        if (p_browser->IsPopup())
            p_browser->GetHost()->CloseBrowser(true);
        return false;
    }
    void OnLoadStart(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> p_frame, cef_transition_type_t) override
    {
        log.push_back("start " + p_frame->GetURL().ToString());
    }
    // The "end" line with the exact URL is what load and most navigation tests wait for.
    void OnLoadEnd(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> p_frame, int) override
    {
        log.push_back("end " + p_frame->GetURL().ToString());
    }
    void OnLoadError(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, cef_errorcode_t p_code, const CefString &,
                     const CefString &p_url) override
    {
        log.push_back("error " + std::to_string(p_code) + " " + p_url.ToString());
    }
    bool GetAuthCredentials(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, bool p_proxy, const CefString &p_host, int,
                            const CefString &p_realm, const CefString &p_scheme,
                            CefRefPtr<CefAuthCallback> p_callback) override
    {
        log.push_back("auth " + std::string(p_proxy ? "proxy " : "") + p_host.ToString() + " " + p_realm.ToString() +
                      " " + p_scheme.ToString());
        // A server that rejects the password asks again each time. Once the log has grown past 40
        // entries the request is refused, so a wrong password ends in a failed test and not in an
        // endless exchange.
        if (log.size() > 40)
            return false;
        // The credentials are given during the call itself, and the true below tells CEF that the
        // callback is used.
        p_callback->Continue(CefString("anna"), CefString(password));
        return true;
    }
    std::string password = "geheim";
    void OnRenderProcessTerminated(CefRefPtr<CefBrowser>, cef_termination_status_t p_status) override
    {
        log.push_back("terminated " + std::to_string(p_status));
    }
    // Messages are only ever appended. evaluate relies on this when it remembers a position in the
    // list and looks only beyond it.
    bool OnProcessMessageReceived(CefRefPtr<CefBrowser>, CefProcessId, CefRefPtr<CefProcessMessage> p_message) override
    {
        messages.push_back(p_message);
        return true;
    }

    // Compares whole entries, so "end X" does not match an entry for a longer URL such as "end
    // X?again".
    bool logged(const std::string &p_entry) const
    {
        for (const std::string &t_entry : log)
            if (t_entry == p_entry)
                return true;
        return false;
    }

    std::vector<std::string> log;
    std::vector<CefRefPtr<CefProcessMessage>> messages;
    CefRefPtr<CefBrowser> popup;
    IMPLEMENT_REFCOUNTING(RecordingClient);
};

// Receives the page source, which arrives later through the message loop. visited tells an empty
// source from one that has not come yet, so a test must pump the loop until it is set.
class SourceVisitor : public CefStringVisitor
{
public:
    void Visit(const CefString &p_text) override
    {
        text = p_text.ToString();
        visited = true;
    }
    bool visited = false;
    std::string text;
    IMPLEMENT_REFCOUNTING(SourceVisitor);
};

// Gives each test its own X server, folder, started runtime and browser, so nothing logged or
// loaded in one test reaches another.
class CefRuntime : public ::testing::Test
{
protected:
    // The order matters: the display must be up before the runtime starts, and the runtime must
    // run before a browser can be created. A fatal failure at any step skips the test body, but
    // googletest still calls TearDown.
    void SetUp() override
    {
        ASSERT_TRUE(m_server.running()) << m_server.error();
        ASSERT_FALSE(m_folder.path.empty());
        m_page = m_folder.path + "/page.html";
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the page is complete on disk before anything loads it. The plain green background is
        // what the pixel test looks for.
        std::ofstream(m_page) << "<html><head><title>Seite</title></head><body style='background:#00ff00'>"
                                 "<p id='marker'>runvane page</p></body></html>";
        CefSettings t_settings;
        CefString(&t_settings.browser_subprocess_path) = RUNVANE_CEF_PROCESS;
        ASSERT_EQ(cef_initialize(nullptr, &t_settings, nullptr, nullptr), 1);
        m_client = new RecordingClient();
        CefWindowInfo t_window;
        t_window.width = 200, t_window.height = 100;
        CefBrowserSettings t_browser_settings;
        CefString t_blank("data:text/html;charset=utf-8,");
        // The C function returns a reference that already belongs to the caller. Adopt takes it
        // over without counting again; an ordinary assignment would add one that nobody releases.
        m_browser = CefRefPtr<CefBrowser>::Adopt(cef_browser_host_create_browser_sync(
            &t_window, m_client.get(), t_blank.GetStruct(), &t_browser_settings, nullptr));
        ASSERT_NE(m_browser, nullptr);
    }
    void TearDown() override
    {
        // Null when SetUp stopped before the browser existed. Closing and then dropping the last
        // fixture reference has to come before cef_shutdown, since the browser belongs to the
        // running runtime.
        if (m_browser != nullptr)
            m_browser->GetHost()->CloseBrowser(true);
        m_browser = nullptr;
        cef_shutdown();
    }

    // Runs the message loop until the condition holds; false after the limit.
    // A condition outside the pipe (the screen) is looked at every step.
    bool runUntil(const std::function<bool()> &p_condition, int p_limit_ms = 15000, int p_step_ms = 15000)
    {
        // A steady clock keeps the limit right even if the system time is changed during the run.
        auto t_deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(p_limit_ms);
        for (;;)
        {
            // Callbacks run inside this call, so it comes before the condition. The condition in
            // turn is tested before the deadline, so an event that arrives in the last round still
            // counts.
            cef_do_message_loop_work();
            if (p_condition())
                return true;
            // The sleep is the shorter of the time left and the step. With the defaults it lasts
            // until work arrives or the limit is reached; with a step of 100 the condition is
            // checked at least about ten times a second. Less than a millisecond left rounds down
            // to 0 and ends the loop.
            auto t_left = std::chrono::duration_cast<std::chrono::milliseconds>(t_deadline - std::chrono::steady_clock::now());
            if (t_left.count() <= 0)
                return false;
            (void)ceflayer::WaitForWork(static_cast<int>(std::min<long long>(t_left.count(), p_step_ms)));
        }
    }

    // Expects a URL whose "end" entry is not in the log yet. An earlier load of the same URL would
    // satisfy the wait at once, so tests add a query such as "?2" or clear the log.
    void load(const std::string &p_url)
    {
        m_browser->GetMainFrame()->LoadURL(CefString(p_url));
        ASSERT_TRUE(runUntil([&] { return m_client->logged("end " + p_url); })) << joined();
    }

    // Runs the script in the page and waits for its one answer.
    CefRefPtr<CefListValue> evaluate(const std::string &p_script)
    {
        CefRefPtr<CefProcessMessage> t_request = ceflayer_new_message("cefbrowser_request_execute_script");
        t_request->GetArgumentList()->SetString(0, CefString(p_script));
        // Taken before sending, so that answers to earlier scripts are never mistaken for this
        // one. Scripts therefore have to be run one after another.
        size_t t_before = m_client->messages.size();
        EXPECT_TRUE(m_browser->SendProcessMessage(PID_RENDERER, t_request));
        CefRefPtr<CefProcessMessage> t_answer;
        // Skips messages with other names, such as handler calls the script itself causes, and
        // stops at the first result.
        auto t_answered = [&] {
            for (size_t i = t_before; i < m_client->messages.size() && t_answer == nullptr; i++)
                if (m_client->messages[i]->GetName().ToString() == "cefbrowser_result")
                    t_answer = m_client->messages[i];
            return t_answer != nullptr;
        };
        // No answer within the limit gives null, which callers check before reading. Otherwise
        // argument 0 of the list says whether the script succeeded and argument 1 holds its value.
        if (!runUntil(t_answered))
            return nullptr;
        return t_answer->GetArgumentList();
    }

    // Like browser creation, the C call returns a reference that the caller owns, so it is adopted
    // and not counted again.
    static CefRefPtr<CefProcessMessage> ceflayer_new_message(const char *p_name)
    {
        CefString t_name(p_name);
        return CefRefPtr<CefProcessMessage>::Adopt(cef_process_message_create(t_name.GetStruct()));
    }

    // Added to failure messages so that a wait that timed out shows which events did arrive.
    std::string joined() const
    {
        std::string t_text;
        for (const std::string &t_entry : m_client->log)
            t_text += t_entry + "\n";
        return t_text;
    }

    // Members are destroyed in reverse order, so the references to browser and client go first and
    // the folder and the X server last.
    testsupport::XvfbServer m_server;
    testsupport::TempFolder m_folder{"cef-runtime"};
    std::string m_page;
    CefRefPtr<RecordingClient> m_client;
    CefRefPtr<CefBrowser> m_browser;
};

// There is no waiting here: the entry must already be in the log when the creating call returns,
// because callers of the synchronous function use the browser straight away.
TEST_F(CefRuntime, CreationReportsTheBrowserAndItsWindowDuringTheCall)
{
    ASSERT_FALSE(m_client->log.empty());
    EXPECT_EQ(m_client->log.front(), "created");
    EXPECT_NE(m_browser->GetHost()->GetWindowHandle(), 0u);
    EXPECT_NE(ceflayer::ProcessOf(m_browser), 0);
}

TEST_F(CefRuntime, LoadsALocalPageAndEvaluatesScriptsInIt)
{
    std::string t_url = "file://" + m_page;
    load(t_url);
    // Asked, started, ended, in that order.
    std::vector<std::string> t_expected = {"browse " + t_url, "start " + t_url, "end " + t_url};
    // Each search starts at the previous hit, so the three entries must appear in this order,
    // while other entries may lie between them.
    auto t_at = m_client->log.begin();
    for (const std::string &t_entry : t_expected)
    {
        t_at = std::find(t_at, m_client->log.end(), t_entry);
        ASSERT_NE(t_at, m_client->log.end()) << t_entry << " in\n" << joined();
    }
    EXPECT_EQ(m_browser->GetMainFrame()->GetURL().ToString(), t_url);

    CefRefPtr<CefListValue> t_number = evaluate("6*7");
    ASSERT_NE(t_number, nullptr);
    EXPECT_TRUE(t_number->GetBool(0));
    // A whole number arrives as an integer, not as text; the cases below show what happens to
    // other results.
    ASSERT_EQ(t_number->GetType(1), VTYPE_INT);
    EXPECT_EQ(t_number->GetInt(1), 42);

    struct Case
    {
        const char *script;
        bool success;
        const char *text;
    };
    // In these cases the value arrives as a string: 1.5 becomes "1.5" and undefined becomes empty
    // text. For the thrown error only the failure flag and the type are checked, since a null text
    // skips the comparison of the wording.
    for (const Case &t_case : {Case{"document.getElementById('marker').textContent", true, "runvane page"},
                               Case{"''", true, ""}, Case{"1.5", true, "1.5"}, Case{"undefined", true, ""},
                               Case{"throw new Error('no')", false, nullptr}})
    {
        CefRefPtr<CefListValue> t_answer = evaluate(t_case.script);
        ASSERT_NE(t_answer, nullptr) << t_case.script;
        EXPECT_EQ(t_answer->GetBool(0), t_case.success) << t_case.script;
        EXPECT_EQ(t_answer->GetType(1), VTYPE_STRING) << t_case.script;
        if (t_case.text != nullptr)
        {
            EXPECT_EQ(t_answer->GetString(1).ToString(), t_case.text) << t_case.script;
        }
    }

    CefRefPtr<SourceVisitor> t_visitor = new SourceVisitor();
    m_browser->GetMainFrame()->GetSource(t_visitor.get());
    ASSERT_TRUE(runUntil([&] { return t_visitor->visited; }));
    // The single quotes matter. A document written out again from its elements would have double
    // quotes around the attribute, so finding this text shows that the source is the page as it
    // was loaded.
    EXPECT_NE(t_visitor->text.find("<p id='marker'>runvane page</p>"), std::string::npos) << t_visitor->text;
}

TEST_F(CefRuntime, HandlerNamesBecomePageFunctionsThatPostTheirArguments)
{
    load("file://" + m_page);
    CefRefPtr<CefProcessMessage> t_set = ceflayer_new_message("cebrowser_request_set_js_handler_list");
    CefRefPtr<CefListValue> t_names = CefRefPtr<CefListValue>::Adopt(cef_list_value_create());
    t_names->SetString(0, CefString("greet"));
    t_names->SetString(1, CefString("other"));
    // The names travel as one list inside argument 0, not as separate arguments.
    t_set->GetArgumentList()->SetList(0, t_names);
    ASSERT_TRUE(m_browser->SendProcessMessage(PID_RENDERER, t_set));

    // One script checks both names: greet is called, and the result is the value of the last
    // expression, the type of other.
    CefRefPtr<CefListValue> t_answer = evaluate("greet(7, 'sieben', [true, 2.5], {k: 'v'}); typeof other");
    ASSERT_NE(t_answer, nullptr);
    EXPECT_EQ(t_answer->GetString(1).ToString(), "function");
    // The handler call is a message of its own besides the script's result, so having the result
    // does not mean that the call has arrived.
    ASSERT_TRUE(runUntil([&] {
        for (const auto &t_message : m_client->messages)
            if (t_message->GetName().ToString() == "cefbrowser_js_handler")
                return true;
        return false;
    }));
    CefRefPtr<CefProcessMessage> t_call;
    for (const auto &t_message : m_client->messages)
        if (t_message->GetName().ToString() == "cefbrowser_js_handler")
            t_call = t_message;
    // Argument 0 is the handler's name and argument 1 the list of values passed to it. They keep
    // their types: 7 stays an integer, the array becomes a nested list and the object a
    // dictionary.
    CefRefPtr<CefListValue> t_arguments = t_call->GetArgumentList();
    EXPECT_EQ(t_arguments->GetString(0).ToString(), "greet");
    CefRefPtr<CefListValue> t_values = t_arguments->GetList(1);
    ASSERT_NE(t_values, nullptr);
    ASSERT_EQ(t_values->GetSize(), 4u);
    EXPECT_EQ(t_values->GetInt(0), 7);
    EXPECT_EQ(t_values->GetString(1).ToString(), "sieben");
    ASSERT_EQ(t_values->GetType(2), VTYPE_LIST);
    EXPECT_TRUE(t_values->GetList(2)->GetBool(0));
    EXPECT_EQ(t_values->GetList(2)->GetDouble(1), 2.5);
    ASSERT_EQ(t_values->GetType(3), VTYPE_DICTIONARY);
    EXPECT_EQ(t_values->GetDictionary(3)->GetString(CefString("k")).ToString(), "v");

    // The functions come back with the next page.
    load("file://" + m_page + "?again");
    // The list of names was sent only once, before the first script, so it must have been kept and
    // applied again to the new page.
    t_answer = evaluate("typeof greet");
    ASSERT_NE(t_answer, nullptr);
    EXPECT_EQ(t_answer->GetString(1).ToString(), "function");
}

TEST_F(CefRuntime, APopupIsAWindowlessBrowserThatCarriesItsURLToTheClient)
{
    load("file://" + m_page);
    // The trailing 1 gives the script a plain number as its result in place of the window object
    // that open returns.
    CefRefPtr<CefListValue> t_answer = evaluate("window.open('file:///etc/hostname'); 1");
    ASSERT_NE(t_answer, nullptr);
    // This is the last event of the popup's life, so once it is logged the earlier ones can be
    // checked without more waiting.
    ASSERT_TRUE(runUntil([&] { return m_client->logged("popup closed"); })) << joined();
    EXPECT_TRUE(m_client->logged("popup file:///etc/hostname")) << joined();
    EXPECT_TRUE(m_client->logged("popup browse file:///etc/hostname")) << joined();
    ASSERT_NE(m_client->popup, nullptr);
    // A popup exists only to carry its URL: it has no window of its own, and it refuses messages
    // because no page stands behind it.
    EXPECT_EQ(m_client->popup->GetHost()->GetWindowHandle(), 0u);
    EXPECT_FALSE(m_client->popup->SendProcessMessage(PID_RENDERER, ceflayer_new_message("x")));
    // The owner itself went nowhere.
    EXPECT_EQ(m_browser->GetMainFrame()->GetURL().ToString(), "file://" + m_page);
}

// The colour of one pixel of a window, as "r,g,b" (0-255), or empty.
std::string PixelOf(unsigned long p_window, int p_x, int p_y)
{
    // Has the import tool cut a single pixel out of the window and print it as text. Error output
    // is dropped, so a window that cannot be read leads to an empty result, which the caller
    // simply tries again.
    std::string t_command = "import -silent -window " + std::to_string(p_window) + " -crop 1x1+" + std::to_string(p_x) +
                            "+" + std::to_string(p_y) + " -depth 8 txt:- 2>/dev/null";
    FILE *t_output = popen(t_command.c_str(), "r");
    if (t_output == nullptr)
        return std::string();
    std::string t_text;
    char t_buffer[512];
    while (fgets(t_buffer, sizeof t_buffer, t_output) != nullptr)
        t_text += t_buffer;
    pclose(t_output);
    // "0,0: (0,255,0)  #00FF00  lime"
    size_t t_open = t_text.find(": (");
    // The closing bracket is searched from the opening one onwards. If there is no opening one the
    // search starts at 0, and the next check returns an empty string.
    size_t t_close = t_text.find(')', t_open == std::string::npos ? 0 : t_open);
    if (t_open == std::string::npos || t_close == std::string::npos)
        return std::string();
    // In the sample line ": (" is at 3 and ")" at 13, so this takes 13 - 3 - 3 = 7 characters from
    // position 6: "0,255,0".
    return t_text.substr(t_open + 3, t_close - t_open - 3);
}

TEST_F(CefRuntime, ThePageIsDrawnInItsWindowAndFollowsItsSize)
{
    load("file://" + m_page);
    unsigned long t_window = m_browser->GetHost()->GetWindowHandle();
    // The point lies near the far corner of the 200 by 100 window, so green there means the page
    // fills it. Drawing does not show up as work on the pipe, hence the 100 ms step.
    EXPECT_TRUE(runUntil([&] { return PixelOf(t_window, 190, 90) == "0,255,0"; }, 15000, 100)) << PixelOf(t_window, 190, 90);
    // Resized from outside, as the browser layer resizes it.
    std::string t_resize = "xdotool windowsize " + std::to_string(t_window) + " 320 160";
    ASSERT_EQ(system(t_resize.c_str()), 0);
    // 310,150 lies outside the old area, so it can only turn green once the page has been laid out
    // and drawn at 320 by 160.
    EXPECT_TRUE(runUntil([&] { return PixelOf(t_window, 310, 150) == "0,255,0"; }, 15000, 100)) << PixelOf(t_window, 310, 150);
}

TEST_F(CefRuntime, GoesBackAndForwardThroughTheLoadedPages)
{
    // Two queries on the same file give two history entries with different URLs, so their log
    // lines can be told apart.
    std::string t_first = "file://" + m_page + "?1", t_second = "file://" + m_page + "?2";
    load(t_first);
    load(t_second);
    // Whether the browser can go back is learned through the message loop, so it is polled and not
    // checked once after the load.
    EXPECT_TRUE(runUntil([&] { return m_browser->CanGoBack(); }));
    // "end" for the first page is still in the log from its load. Without clearing, the wait after
    // GoBack would succeed before anything had happened.
    m_client->log.clear();
    m_browser->GoBack();
    ASSERT_TRUE(runUntil([&] { return m_client->logged("end " + t_first); })) << joined();
    EXPECT_TRUE(runUntil([&] { return m_browser->CanGoForward(); }));
    m_browser->GoForward();
    ASSERT_TRUE(runUntil([&] { return m_client->logged("end " + t_second); })) << joined();
    // Needed again because going forward has just logged the same entry that Reload must produce.
    m_client->log.clear();
    m_browser->Reload();
    ASSERT_TRUE(runUntil([&] { return m_client->logged("end " + t_second); })) << joined();
}

TEST_F(CefRuntime, HTMLTextLoadsUnderItsBaseURL)
{
    // Names under .invalid are reserved and never resolve, so the page can only have come from the
    // text handed over and not from the network.
    const std::string t_base = "http://runvane.invalid/";
    m_browser->GetMainFrame()->LoadString(CefString("<html><body><b id='b'>fett</b></body></html>"), CefString(t_base));
    ASSERT_TRUE(runUntil([&] { return m_client->logged("end " + t_base); })) << joined();
    EXPECT_TRUE(m_client->logged("start " + t_base)) << joined();
    CefRefPtr<CefListValue> t_answer = evaluate("document.getElementById('b').textContent");
    ASSERT_NE(t_answer, nullptr);
    EXPECT_EQ(t_answer->GetString(1).ToString(), "fett");
    // Nothing was loaded over a secure connection.
    CefRefPtr<CefNavigationEntry> t_entry = m_browser->GetHost()->GetVisibleNavigationEntry();
    ASSERT_NE(t_entry, nullptr);
    EXPECT_FALSE(t_entry->GetSSLStatus()->IsSecureConnection());
}

TEST_F(CefRuntime, TheContextMenuIsTheClientsToTrim)
{
    load("file://" + m_page);
    unsigned long t_window = m_browser->GetHost()->GetWindowHandle();
    // Moves the pointer relative to the window and presses button 3, the right one. The menu must
    // report the same 30,40, that is, coordinates within the page and not on the screen.
    std::string t_click = "xdotool mousemove --window " + std::to_string(t_window) + " 30 40 click 3";
    ASSERT_EQ(system(t_click.c_str()), 0);
    ASSERT_TRUE(runUntil([&] {
        for (const std::string &t_entry : m_client->log)
            if (t_entry.rfind("menu at ", 0) == 0)
                return true;
        return false;
    })) << joined();
    // The wait above accepts any menu entry, so a wrong position or a missing Reload fails here at
    // once, with the log shown, and does not run into the time limit.
    EXPECT_TRUE(m_client->logged("menu at 30,40 with reload")) << joined();
}

TEST_F(CefRuntime, AServersChallengeIsAnsweredByTheClient)
{
    FILE *t_server = popen("python3 " RUNVANE_SOURCE_DIR "/tests/browser/cef-layer/fixtures/auth-server.py", "r");
    ASSERT_NE(t_server, nullptr);
    int t_port = 0, t_pid = 0;
    // The server prints its port and process id when it is ready, and this read blocks until then.
    // The id is needed because popen gives only a stream, not a process that could be signalled.
    ASSERT_EQ(fscanf(t_server, "%d %d", &t_port, &t_pid), 2);
    std::string t_url = "http://127.0.0.1:" + std::to_string(t_port);
    t_url += "/tresor";
    m_browser->GetMainFrame()->LoadURL(CefString(t_url));
    // The outcome is stored and not asserted yet, because a fatal assertion would return from the
    // test with the server still running.
    bool t_loaded = runUntil([&] { return m_client->logged("end " + t_url); });
    CefRefPtr<CefListValue> t_body = t_loaded ? evaluate("document.body.textContent") : nullptr;
    // Has to come before pclose, which waits for the child to end and would otherwise hang on a
    // server that keeps listening.
    kill(t_pid, SIGTERM);
    pclose(t_server);
    ASSERT_TRUE(t_loaded) << joined();
    // Host, realm and scheme as the server announced them; a request from a proxy would have
    // "proxy " before the host.
    EXPECT_TRUE(m_client->logged("auth 127.0.0.1 Tresor basic")) << joined();
    ASSERT_NE(t_body, nullptr);
    EXPECT_EQ(t_body->GetString(1).ToString(), "drin");
}

// -302 is Chromium's code for an unknown URL scheme. Waiting for any error first means that a
// different code fails with the log shown instead of timing out.
TEST_F(CefRuntime, AnUnknownSchemeFailsAsSuch)
{
    m_browser->GetMainFrame()->LoadURL(CefString("nosuchscheme://x"));
    ASSERT_TRUE(runUntil([&] {
        for (const std::string &t_entry : m_client->log)
            if (t_entry.rfind("error ", 0) == 0)
                return true;
        return false;
    })) << joined();
    EXPECT_TRUE(m_client->logged("error -302 nosuchscheme://x")) << joined();
}

TEST_F(CefRuntime, AKilledPageProcessIsReportedAndEndsTheMessages)
{
    load("file://" + m_page);
    ASSERT_EQ(kill(ceflayer::ProcessOf(m_browser), SIGKILL), 0);
    // Either status number is accepted; what matters is that the loss of the process is reported.
    ASSERT_TRUE(runUntil([&] { return m_client->logged("terminated 1") || m_client->logged("terminated 0"); }))
        << joined();
    // With the process gone, sending fails at once instead of queueing a message that nobody will
    // answer.
    EXPECT_FALSE(m_browser->SendProcessMessage(PID_RENDERER, ceflayer_new_message("cefbrowser_request_execute_script")));
    m_browser->GetHost()->CloseBrowser(true);
    // Checked without pumping the loop: closing must report itself during the call even when no
    // page process is left to confirm it.
    EXPECT_TRUE(m_client->logged("closed"));
}

// Does without the fixture, whose SetUp would already have started the runtime with a valid
// program.
TEST(CefRuntimeStart, FailsWithoutThePageProgram)
{
    CefSettings t_settings;
    CefString(&t_settings.browser_subprocess_path) = "/nonexistent/libbrowser-cefprocess";
    EXPECT_EQ(cef_initialize(nullptr, &t_settings, nullptr, nullptr), 0);
    CefString t_url("about:blank");
    CefRefPtr<RecordingClient> t_client = new RecordingClient();
    CefWindowInfo t_window;
    CefBrowserSettings t_browser_settings;
    // After the failed start, creation returns null and the client hears nothing, as the empty log
    // below confirms.
    EXPECT_EQ(cef_browser_host_create_browser_sync(&t_window, t_client.get(), t_url.GetStruct(), &t_browser_settings,
                                                   nullptr),
              nullptr);
    EXPECT_TRUE(t_client->log.empty());
}

// The built library, bound by name as the program binds it.
void *Lookup(void *p_library, const char *p_name)
{
    return dlsym(p_library, p_name);
}

TEST(CefLibrary, BindsByNameAndAnswersTheProgramsInterface)
{
    // RTLD_NOW makes unresolved symbols fail here and not at some later call. RTLD_LOCAL keeps the
    // library's functions apart from those of the same name that this test program calls directly.
    void *t_library = dlopen(RUNVANE_CEF_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(t_library, nullptr) << dlerror();
    ASSERT_TRUE(TQCefBindFunctions(Lookup, t_library));
    EXPECT_TRUE(TQCefApiMatches());
    // -1 is CEF's answer in the main process, meaning that the caller should carry on. An unbound
    // table gives -2 instead, as the last test shows.
    EXPECT_EQ(CefExecuteProcess(CefMainArgs(), nullptr, nullptr), -1);
    CefRefPtr<CefListValue> t_list = CefListValue::Create();
    ASSERT_NE(t_list, nullptr);
    // Setting index 2 of an empty list lengthens it to three elements; the skipped ones, 0 and 1,
    // read as null values.
    EXPECT_TRUE(t_list->SetString(2, CefString("drei")));
    EXPECT_EQ(t_list->GetSize(), 3u);
    EXPECT_EQ(t_list->GetType(0), VTYPE_NULL);
    {
        // The inner block ends this object's life before the functions are unbound, as its cleanup
        // may still need them.
        CefScopedTempDir t_folder;
        ASSERT_TRUE(t_folder.CreateUniqueTempDir());
        EXPECT_NE(t_folder.GetPath().ToString().find("/scoped_dir"), std::string::npos);
        EXPECT_TRUE(t_folder.IsValid());
        // Puts a file in the folder, so Delete has to remove contents as well and not just an
        // empty directory.
        std::ofstream(t_folder.GetPath().ToString() + "/inside") << "x";
        std::string t_path = t_folder.GetPath().ToString();
        EXPECT_TRUE(t_folder.Delete());
        CefString t_gone(t_path);
        EXPECT_EQ(g_cef_functions.cef_directory_exists(t_gone.GetStruct()), 0);
    }
    // Unbinding comes before dlclose, because the table's pointers lead into the library. The
    // wrappers then answer null or false and do not call through them.
    TQCefUnbindFunctions();
    EXPECT_EQ(CefListValue::Create(), nullptr);
    EXPECT_FALSE(CefInitialize(CefMainArgs(), CefSettings(), nullptr, nullptr));
    dlclose(t_library);
}

TEST(CefLibrary, AnIncompleteLibraryLeavesTheTableUnbound)
{
    // Finds every name but one. The address handed out is only there to be non-null and is not
    // meant to be called under the other names; a single missing function must be enough to refuse
    // the whole table.
    auto t_partial = [](void *, const char *p_name) -> void * {
        return std::strcmp(p_name, "cef_shutdown") == 0 ? nullptr : reinterpret_cast<void *>(&cef_api_hash);
    };
    EXPECT_FALSE(TQCefBindFunctions(t_partial, nullptr));
    EXPECT_FALSE(g_cef_functions_bound);
    EXPECT_EQ(CefExecuteProcess(CefMainArgs(), nullptr, nullptr), -2);
}

} // namespace
