// The Windows browser over its page model: the runtime calls back on its own
// thread, and the events and page handler calls reach the browser's handlers
// on the engine thread, in order, only when the engine's pump runs; a script
// run in the page waits for its answer; a browser released while the runtime
// is still calling it back goes without a crash.

#include "browser/browser-library.h"
#include "browser/browser-values.h"
#include "browser/browser.h"
#include "browser/cef-browser.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace
{

// An auto-reset event shared by PumpOnce, which waits on it, and BreakWait, which sets it. The
// first SetUp creates it and later tests in the same process reuse it.
HANDLE s_wake = nullptr;

// The engine's wait: the thread's messages are dispatched, and a break from
// another thread ends it.
bool PumpOnce()
{
    (void)MsgWaitForMultipleObjects(1, &s_wake, FALSE, 50, QS_ALLINPUT);
    // The wait's result is dropped because the queue is drained whatever ended the wait. The 50 ms
    // limit gives control back to pumpUntil even when nothing arrives, so its deadline is still
    // checked.
    MSG t_message;
    // The queue is emptied, not read once: the wait reports new input, so messages already seen
    // but left behind would not end the next wait.
    while (PeekMessageW(&t_message, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&t_message);
        DispatchMessageW(&t_message);
    }
    return true;
}

void BreakWait()
{
    // The event stays set until a wait takes it, so a break that comes between two waits is not
    // lost. Several breaks before one wait count as one.
    SetEvent(s_wake);
}

struct Event
{
    int32_t type;
    int32_t state;
    std::string url;
    std::string error;
    DWORD thread;
};

struct Call
{
    std::string handler;
    std::vector<std::string> arguments;
    DWORD thread;
};

// The lists have no lock. They rely on both handlers running on the engine thread, which the tests
// check through the recorded thread ids.
struct Heard
{
    std::vector<Event> events;
    std::vector<Call> calls;
};

// The context is the fixture's m_heard. A null address or error is kept as an empty text, since a
// std::string cannot be built from a null pointer.
void OnNavigation(void *p_context, TQBrowserRef, int32_t p_type, int32_t p_state, bool, const char *p_url,
                  const char *p_error)
{
    static_cast<Heard *>(p_context)->events.push_back(
        {p_type, p_state, p_url != nullptr ? p_url : "", p_error != nullptr ? p_error : "", GetCurrentThreadId()});
}

// Flattens the parameters to texts so that a test can compare them with one vector: 'hello', 42,
// true and a nested list become "hello", "42", "true" and "list".
void OnJavaScript(void *p_context, TQBrowserRef, const char *p_handler, TQBrowserListRef p_parameters)
{
    Call t_call{p_handler, {}, GetCurrentThreadId()};
    uint32_t t_size = 0;
    (void)TQBrowserListGetSize(p_parameters, t_size);
    for (uint32_t i = 0; i < t_size; i++)
    {
        // Starts as no type, so an argument of a type not handled below still adds an empty text
        // and the arguments after it keep their positions.
        TQBrowserValueType t_type = kTQBrowserValueTypeNone;
        (void)TQBrowserListGetType(p_parameters, i, t_type);
        std::string t_text;
        if (t_type == kTQBrowserValueTypeUTF8String)
        {
            char *t_string = nullptr;
            if (TQBrowserListGetUTF8String(p_parameters, i, t_string))
                t_text = t_string;
            TQBrowserCStringFree(t_string);
        }
        else if (t_type == kTQBrowserValueTypeInteger)
        {
            int32_t t_number = 0;
            (void)TQBrowserListGetInteger(p_parameters, i, t_number);
            t_text = std::to_string(t_number);
        }
        else if (t_type == kTQBrowserValueTypeBoolean)
        {
            bool t_flag = false;
            (void)TQBrowserListGetBoolean(p_parameters, i, t_flag);
            t_text = t_flag ? "true" : "false";
        }
        else if (t_type == kTQBrowserValueTypeList)
            t_text = "list";
        t_call.arguments.push_back(t_text);
    }
    static_cast<Heard *>(p_context)->calls.push_back(t_call);
}

// Gives each test a hidden parent window and a browser in it whose handlers write to m_heard. A
// test drives the browser, then pumps until the events it waits for have been recorded; nothing
// arrives while it does not pump.
class WindowsCefBrowser : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (s_wake == nullptr)
            s_wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        // The wait functions go in before the browser is made, so that a wait during its creation
        // already has them.
        TQBrowserLibrarySetWaitFunction(PumpOnce);
        TQBrowserLibrarySetBreakWaitFunction(BreakWait);
        // Registering the class again in a later test of the same process fails because the name
        // is taken. That result is dropped, as the first registration still serves
        // CreateWindowExW.
        WNDCLASSW t_class = {};
        t_class.lpfnWndProc = DefWindowProcW;
        t_class.hInstance = GetModuleHandleW(nullptr);
        t_class.lpszClassName = L"BrowserTestParent";
        (void)RegisterClassW(&t_class);
        m_parent = CreateWindowExW(0, L"BrowserTestParent", L"parent", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0,
                                   400, 300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(m_parent, nullptr);
        // Read before the browser is created, so that release can tell when this fixture's browser
        // has gone by the count coming back to this value.
        m_baseline = s_cef_browser_count.load();
        TQBrowserFactoryRef t_factory = nullptr;
        ASSERT_TRUE(TQBrowserFactoryGet("default", t_factory));
        ASSERT_TRUE(TQBrowserFactoryCreateBrowser(t_factory, nullptr, m_parent, m_browser));
        ASSERT_TRUE(TQBrowserSetNavigationHandler(m_browser, OnNavigation, &m_heard));
        ASSERT_TRUE(TQBrowserSetJavaScriptHandler(m_browser, OnJavaScript, &m_heard));
    }
    void TearDown() override
    {
        // The browser is null when SetUp stopped early or the test has already released it. It has
        // to go before the parent, because destroying a window destroys its children too.
        if (m_browser != nullptr)
            release();
        DestroyWindow(m_parent);
    }

    // Lets the browser go and pumps until the runtime has closed it.
    void release()
    {
        TQBrowserRelease(m_browser);
        // Cleared before the wait, so that TearDown does not release the browser a second time if
        // the wait below times out.
        m_browser = nullptr;
        ASSERT_TRUE(pumpUntil([&] { return s_cef_browser_count.load() == m_baseline; }));
    }

    template <typename Condition> bool pumpUntil(Condition p_done)
    {
        // Ten seconds is the limit for a condition that is not met. The condition is tested before
        // each pump, so one that already holds returns without waiting.
        ULONGLONG t_deadline = GetTickCount64() + 10000;
        while (!p_done())
        {
            if (GetTickCount64() > t_deadline)
                return false;
            PumpOnce();
        }
        return true;
    }

    std::string evaluate(const char *p_script, bool &r_done)
    {
        char *t_result = nullptr;
        // An empty text can mean a failed script or an empty answer, so callers need r_done to
        // tell the two apart.
        r_done = TQBrowserEvaluateJavaScript(m_browser, p_script, t_result);
        std::string t_text = t_result != nullptr ? t_result : "";
        TQBrowserCStringFree(t_result);
        return t_text;
    }

    HWND m_parent = nullptr;
    TQBrowserRef m_browser = nullptr;
    // The browser holds this object's address as its handler context, so the browser must be
    // released before the fixture is destroyed.
    Heard m_heard;
    uint32_t m_baseline = 0;
};

TEST_F(WindowsCefBrowser, ALoadsEventsArriveInOrderOnTheEngineThreadWhenThePumpRuns)
{
    const char t_url[] = "data:text/html,<title>Greeting</title><p>hello</p>";
    ASSERT_TRUE(TQBrowserGoToURL(m_browser, t_url));
    // Posted, not called: nothing is heard before the pump runs.
    EXPECT_TRUE(m_heard.events.empty());
    ASSERT_TRUE(pumpUntil([&] { return m_heard.events.size() >= 4; }));
    // Pairs of type and state in the order expected: the two events of type 1 fall between the two
    // of type 0. The wait accepts four or more, and the exact count afterwards catches an extra
    // event.
    const int32_t t_expected[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    ASSERT_EQ(m_heard.events.size(), 4u);
    for (size_t i = 0; i < 4; i++)
    {
        EXPECT_EQ(m_heard.events[i].type, t_expected[i][0]) << i;
        EXPECT_EQ(m_heard.events[i].state, t_expected[i][1]) << i;
        EXPECT_EQ(m_heard.events[i].url, t_url) << i;
        EXPECT_EQ(m_heard.events[i].error, "") << i;
        EXPECT_EQ(m_heard.events[i].thread, GetCurrentThreadId()) << i;
    }
    bool t_done = false;
    EXPECT_EQ(evaluate("document.title", t_done), "Greeting");
    EXPECT_TRUE(t_done);
    char *t_current = nullptr;
    ASSERT_TRUE(TQBrowserGetStringProperty(m_browser, kTQBrowserPropertyUrl, t_current));
    EXPECT_STREQ(t_current, t_url);
    TQBrowserCStringFree(t_current);
}

TEST_F(WindowsCefBrowser, AFailedLoadCarriesItsErrorAndAnUnknownSchemeIsUnhandled)
{
    const char t_missing[] = "file:///C:/nowhere/missing.html";
    // Both requests are made before any pumping. The failed load accounts for the first two
    // events, type 1 before type 0, and the unhandled address for the third.
    ASSERT_TRUE(TQBrowserGoToURL(m_browser, t_missing));
    ASSERT_TRUE(TQBrowserGoToURL(m_browser, "mailto:someone@example.invalid"));
    ASSERT_TRUE(pumpUntil([&] { return m_heard.events.size() >= 3; }));
    ASSERT_EQ(m_heard.events.size(), 3u);
    EXPECT_EQ(m_heard.events[0].type, 1);
    EXPECT_EQ(m_heard.events[0].state, 2);
    EXPECT_EQ(m_heard.events[0].error, "file not found");
    EXPECT_EQ(m_heard.events[1].type, 0);
    EXPECT_EQ(m_heard.events[1].state, 2);
    EXPECT_EQ(m_heard.events[1].url, t_missing);
    EXPECT_EQ(m_heard.events[1].error, "file not found");
    EXPECT_EQ(m_heard.events[2].type, 0);
    EXPECT_EQ(m_heard.events[2].state, 3);
    EXPECT_EQ(m_heard.events[2].url, "mailto:someone@example.invalid");
}

// Each evaluation returns only once its answer came from the runtime's thread.
TEST_F(WindowsCefBrowser, AScriptWaitsForItsAnswer)
{
    ASSERT_TRUE(TQBrowserLoadHTMLText(m_browser, "<title>T</title><p id='p'>made here</p>", "about:blank"));
    // The cases run in turn on one page. "undefined" and "nothing()" both answer with an empty
    // text, and only the done flag separates the script that ran from the one that failed.
    const struct
    {
        const char *script;
        bool done;
        const char *answer;
    } t_cases[] = {
        {"6*7", true, "42"},
        {"'a' + 1 + 2", true, "a12"},
        {"1/4", true, "0.25"},
        {"document.title = 'New'; document.title", true, "New"},
        {"document.getElementById('p').textContent", true, "made here"},
        {"undefined", true, ""},
        {"nothing()", false, ""},
        {"6 *", false, ""},
    };
    for (const auto &t_case : t_cases)
    {
        bool t_done = false;
        std::string t_answer = evaluate(t_case.script, t_done);
        EXPECT_EQ(t_done, t_case.done) << t_case.script;
        EXPECT_EQ(t_answer, t_case.answer) << t_case.script;
    }
}

TEST_F(WindowsCefBrowser, APagesHandlerCallReachesTheJavaScriptHandlerWithItsArguments)
{
    // Names are separated by line ends. They are set before the load because the page calls
    // other() while it is loading.
    ASSERT_TRUE(TQBrowserSetStringProperty(m_browser, kTQBrowserPropertyJavaScriptHandlers, "greet\nother"));
    ASSERT_TRUE(TQBrowserLoadHTMLText(m_browser, "<script>other('loaded')</script>", "about:blank"));
    bool t_done = false;
    // The closing 1 gives the evaluation a known answer, whatever greet itself returns.
    EXPECT_EQ(evaluate("greet('hello', 42, true, [1, 'x']); 1", t_done), "1");
    EXPECT_TRUE(t_done);
    // The script's answer does not show that the handler calls have been delivered, so they are
    // pumped for separately.
    ASSERT_TRUE(pumpUntil([&] { return m_heard.calls.size() >= 2; }));
    ASSERT_EQ(m_heard.calls.size(), 2u);
    EXPECT_EQ(m_heard.calls[0].handler, "other");
    EXPECT_EQ(m_heard.calls[0].arguments, std::vector<std::string>({"loaded"}));
    EXPECT_EQ(m_heard.calls[1].handler, "greet");
    EXPECT_EQ(m_heard.calls[1].arguments, std::vector<std::string>({"hello", "42", "true", "list"}));
    EXPECT_EQ(m_heard.calls[1].thread, GetCurrentThreadId());
    // A name not in the list is no handler.
    EXPECT_EQ(evaluate("unlisted(1)", t_done), "");
    EXPECT_FALSE(t_done);
}

TEST_F(WindowsCefBrowser, TheBrowserWindowIsPlacedInItsParent)
{
    void *t_layer = TQBrowserGetNativeLayer(m_browser);
    ASSERT_NE(t_layer, nullptr);
    HWND t_window = static_cast<HWND>(t_layer);
    EXPECT_EQ(GetParent(t_window), m_parent);
    ASSERT_TRUE(TQBrowserSetRect(m_browser, {10, 20, 310, 220}));
    TQBrowserRect t_rect = {};
    ASSERT_TRUE(TQBrowserGetRect(m_browser, t_rect));
    EXPECT_EQ(t_rect.left, 10);
    EXPECT_EQ(t_rect.top, 20);
    EXPECT_EQ(t_rect.right, 310);
    EXPECT_EQ(t_rect.bottom, 220);
    ASSERT_TRUE(TQBrowserSetBoolProperty(m_browser, kTQBrowserPropertyAllowUserInteraction, false));
    // Starts as the opposite of the expected value, so a getter that wrote nothing would be
    // noticed.
    bool t_allowed = true;
    ASSERT_TRUE(TQBrowserGetBoolProperty(m_browser, kTQBrowserPropertyAllowUserInteraction, t_allowed));
    EXPECT_FALSE(t_allowed);
    EXPECT_FALSE(IsWindowEnabled(t_window));
}

// The runtime's thread is still calling the browser back (a page calling its
// handler over and over) when the engine lets the browser go: the browser
// goes once the last callback let go of it, on the engine thread.
TEST_F(WindowsCefBrowser, ABrowserReleasedWhileItsCallbacksRunGoesWithoutACrash)
{
    std::string t_page;
    for (int i = 0; i < 300; i++)
        t_page += "<script>greet(" + std::to_string(i) + ")</script>";
    for (int t_round = 0; t_round < 20; t_round++)
    {
        // The first round uses the fixture's browser. Later rounds make their own, since release
        // has cleared m_browser, and m_baseline still fits because it was read before any of them.
        if (m_browser == nullptr)
        {
            TQBrowserFactoryRef t_factory = nullptr;
            ASSERT_TRUE(TQBrowserFactoryGet("default", t_factory));
            ASSERT_TRUE(TQBrowserFactoryCreateBrowser(t_factory, nullptr, m_parent, m_browser));
            ASSERT_TRUE(TQBrowserSetJavaScriptHandler(m_browser, OnJavaScript, &m_heard));
        }
        ASSERT_TRUE(TQBrowserSetStringProperty(m_browser, kTQBrowserPropertyJavaScriptHandlers, "greet"));
        ASSERT_TRUE(TQBrowserLoadHTMLText(m_browser, t_page.c_str(), "about:blank"));
        // Let the page start calling, then let the browser go under it.
        ULONGLONG t_deadline = GetTickCount64() + 10000;
        // The calls pile up over the rounds, so a new one shows as growth past this size. Running
        // out of time is not a failure here: the round still goes on to release the browser.
        size_t t_before = m_heard.calls.size();
        while (m_heard.calls.size() == t_before && GetTickCount64() < t_deadline)
            PumpOnce();
        release();
        // A fatal assertion inside release returns from release alone, so the test has to look for
        // it and stop by itself.
        if (HasFatalFailure())
            return;
    }
    EXPECT_GT(m_heard.calls.size(), 0u);
}

}  // namespace
