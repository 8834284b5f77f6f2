// The browser layer's exported functions, factory table, handler wrappers
// and run-loop actions, over a browser that records what reaches it.

#include "browser/browser-factories.h"
#include "browser/browser-library.h"
#include "browser/browser-natives.h"
#include "browser/browser.h"

#include "engine/runtime/globals.h"
#include "engine/runtime/ui-driver.h"
#include "foundation/memory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

int g_destroyed = 0;

// Counts its destruction in g_destroyed and otherwise gives fixed answers: property and rectangle
// calls fail, navigation calls succeed. Events and handler storage come from the base class, which
// is the part under test.
class RecordingBrowser : public TQBrowserBase
{
public:
    ~RecordingBrowser() override { g_destroyed++; }
    void *getNativeLayer() override { return nullptr; }
    bool getRect(TQBrowserRect &) override { return false; }
    bool setRect(const TQBrowserRect &) override { return false; }
    bool getBoolProperty(TQBrowserProperty, bool &) override { return false; }
    bool setBoolProperty(TQBrowserProperty, bool) override { return false; }
    bool getStringProperty(TQBrowserProperty, char *&) override { return false; }
    bool setStringProperty(TQBrowserProperty, const char *) override { return false; }
    bool getIntegerProperty(TQBrowserProperty, int32_t &) override { return false; }
    bool setIntegerProperty(TQBrowserProperty, int32_t) override { return false; }
    bool goBack() override { return true; }
    bool goForward() override { return true; }
    bool goToURL(const char *) override { return true; }
    bool loadHTMLText(const char *, const char *) override { return true; }
    bool stopLoading() override { return true; }
    bool reload() override { return true; }
    bool evaluateJavaScript(const char *, char *&) override { return false; }
};

// Covers the exports for null browsers, requests and factories. The calls run while the table is
// being built, so the loop afterwards only reads stored results and can name the export that
// answered wrongly.
TEST(BrowserExports, ANullBrowserAnswersFalseAndDoesNothing)
{
    // These starting values are compared again at the end, to show that a failed getter leaves its
    // output argument untouched.
    TQBrowserRect t_rect = {1, 2, 3, 4};
    bool t_bool = true;
    char *t_text = nullptr;
    int32_t t_integer = 7;
    TQBrowserRef t_none = nullptr;
    const std::vector<std::pair<const char *, bool>> kCases = {
        {"GetRect", TQBrowserGetRect(t_none, t_rect)},
        {"SetRect", TQBrowserSetRect(t_none, t_rect)},
        {"GetBoolProperty", TQBrowserGetBoolProperty(t_none, kTQBrowserPropertyIsSecure, t_bool)},
        {"SetBoolProperty", TQBrowserSetBoolProperty(t_none, kTQBrowserPropertyAllowNewWindows, true)},
        {"GetStringProperty", TQBrowserGetStringProperty(t_none, kTQBrowserPropertyUrl, t_text)},
        {"SetStringProperty", TQBrowserSetStringProperty(t_none, kTQBrowserPropertyHtmlText, "x")},
        {"GetIntegerProperty", TQBrowserGetIntegerProperty(t_none, kTQBrowserPropertyUrl, t_integer)},
        {"SetIntegerProperty", TQBrowserSetIntegerProperty(t_none, kTQBrowserPropertyUrl, 1)},
        {"GoBack", TQBrowserGoBack(t_none)},
        {"GoForward", TQBrowserGoForward(t_none)},
        {"GoToURL", TQBrowserGoToURL(t_none, "http://a.invalid/")},
        {"LoadHTMLText", TQBrowserLoadHTMLText(t_none, "<p>", "http://a.invalid/")},
        {"StopLoading", TQBrowserStopLoading(t_none)},
        {"Reload", TQBrowserReload(t_none)},
        {"EvaluateJavaScript", TQBrowserEvaluateJavaScript(t_none, "6*7", t_text)},
        {"SetNavigationRequestHandler", TQBrowserSetNavigationRequestHandler(t_none, nullptr, nullptr)},
        {"SetNavigationHandler", TQBrowserSetNavigationHandler(t_none, nullptr, nullptr)},
        {"SetJavaScriptHandler", TQBrowserSetJavaScriptHandler(t_none, nullptr, nullptr)},
        {"SetProgressHandler", TQBrowserSetProgressHandler(t_none, nullptr, nullptr)},
        {"FactoryCreateBrowser", TQBrowserFactoryCreateBrowser(nullptr, nullptr, nullptr, t_none)},
        {"NavigationRequestGetURL", TQBrowserNavigationRequestGetURL(nullptr, t_text)},
        {"NavigationRequestIsFrame", TQBrowserNavigationRequestIsFrame(nullptr, t_bool)},
        {"NavigationRequestContinue", TQBrowserNavigationRequestContinue(nullptr)},
        {"NavigationRequestCancel", TQBrowserNavigationRequestCancel(nullptr)},
    };
    for (const auto &t_case : kCases)
        EXPECT_FALSE(t_case.second) << t_case.first;
    // Functions returning a pointer answer null for null. The two releases return nothing, so
    // getting past them is the whole check.
    EXPECT_EQ(TQBrowserGetNativeLayer(nullptr), nullptr);
    EXPECT_EQ(TQBrowserRetain(nullptr), nullptr);
    TQBrowserRelease(nullptr);
    EXPECT_EQ(TQBrowserNavigationRequestRetain(nullptr), nullptr);
    TQBrowserNavigationRequestRelease(nullptr);
    EXPECT_EQ(t_rect.left, 1);
    EXPECT_TRUE(t_bool);
    EXPECT_EQ(t_text, nullptr);
    EXPECT_EQ(t_integer, 7);
}

TEST(BrowserExports, TheLastReleaseDestroysOnceAndAStrayReleaseNothing)
{
    // Other tests destroy browsers too, so the counter is cleared before counting from here.
    g_destroyed = 0;
    RecordingBrowser *t_browser = new RecordingBrowser;
    // A new browser starts with one reference. The retain makes two, the first release leaves one
    // and destroys nothing, and the second reaches zero and destroys it.
    EXPECT_EQ(TQBrowserRetain(t_browser), t_browser);
    TQBrowserRelease(t_browser);
    EXPECT_EQ(g_destroyed, 0);
    TQBrowserRelease(t_browser);
    EXPECT_EQ(g_destroyed, 1);

    // An object at zero (as inside its destruction) ignores a release.
    struct Zero : TQBrowserRefCounted
    {
        int destroys = 0;
        // Overriding destroy to count keeps this stack object alive at zero, so a further release
        // can be tried on it and the count read.
        void destroy() override { destroys++; }
    } t_zero;
    t_zero.release();
    EXPECT_EQ(t_zero.destroys, 1);
    t_zero.release();
    EXPECT_EQ(t_zero.destroys, 1);
}

// One call of the navigation callback, with the strings copied so that they can be compared after
// the callback returns.
struct Event
{
    int32_t type;
    int32_t state;
    bool is_frame;
    std::string url;
    // Kept apart from the text, because a null error and an empty one would otherwise look the
    // same.
    bool has_error;
    std::string error;
};

// Takes the context as the vector to append to, so each test chooses where its events go, and that
// vector must live as long as the handler is installed.
void RecordEvent(void *p_context, TQBrowserRef, int32_t p_type, int32_t p_state, bool p_is_frame, const char *p_url,
                 const char *p_error)
{
    // The error is tested for null first, since a std::string may not be built from a null
    // pointer.
    static_cast<std::vector<Event> *>(p_context)->push_back(
        {p_type, p_state, p_is_frame, p_url, p_error != nullptr, p_error != nullptr ? p_error : ""});
}

// Raises seven events and checks the numbers given to the callback. Type 0 is navigation and 1 is
// document load; state 0 is begin, 1 complete, 2 failed and 3 unhandled. A failed document load in
// a frame thus arrives as type 1, state 2, with its error text.
TEST(BrowserExports, EventsReachTheCallbackWithTheirTypeAndState)
{
    RecordingBrowser *t_browser = new RecordingBrowser;
    std::vector<Event> t_events;
    ASSERT_TRUE(TQBrowserSetNavigationHandler(t_browser, RecordEvent, &t_events));
    // Each event has its own URL, u0 to u6, so a swapped or lost event shows up in the comparison.
    t_browser->onNavigationBegin(false, "u0");
    t_browser->onNavigationComplete(false, "u1");
    t_browser->onNavigationFailed(false, "u2", "e2");
    t_browser->onDocumentLoadBegin(true, "u3");
    t_browser->onDocumentLoadComplete(true, "u4");
    t_browser->onDocumentLoadFailed(true, "u5", "e5");
    t_browser->onNavigationRequestUnhandled(false, "u6");
    const Event kExpected[] = {
        {0, 0, false, "u0", false, ""}, {0, 1, false, "u1", false, ""}, {0, 2, false, "u2", true, "e2"},
        {1, 0, true, "u3", false, ""},  {1, 1, true, "u4", false, ""},  {1, 2, true, "u5", true, "e5"},
        {0, 3, false, "u6", false, ""},
    };
    // Stops the test on a wrong count, so the loop cannot index past the expected table.
    ASSERT_EQ(t_events.size(), std::size(kExpected));
    for (size_t i = 0; i < t_events.size(); i++)
    {
        EXPECT_EQ(t_events[i].type, kExpected[i].type) << i;
        EXPECT_EQ(t_events[i].state, kExpected[i].state) << i;
        EXPECT_EQ(t_events[i].is_frame, kExpected[i].is_frame) << i;
        EXPECT_EQ(t_events[i].url, kExpected[i].url) << i;
        EXPECT_EQ(t_events[i].has_error, kExpected[i].has_error) << i;
        EXPECT_EQ(t_events[i].error, kExpected[i].error) << i;
    }
    TQBrowserRelease(t_browser);
}

// Setting a handler replaces the function and context together: event "a" reaches only the second
// vector. Clearing succeeds as well, and event "b" then leaves that vector at one entry.
TEST(BrowserExports, AHandlerInstalledTwiceReplacesTheFirstAndNullClears)
{
    RecordingBrowser *t_browser = new RecordingBrowser;
    std::vector<Event> t_first, t_second;
    ASSERT_TRUE(TQBrowserSetNavigationHandler(t_browser, RecordEvent, &t_first));
    ASSERT_TRUE(TQBrowserSetNavigationHandler(t_browser, RecordEvent, &t_second));
    t_browser->onNavigationBegin(false, "a");
    EXPECT_TRUE(t_first.empty());
    EXPECT_EQ(t_second.size(), 1u);
    EXPECT_TRUE(TQBrowserSetNavigationHandler(t_browser, nullptr, nullptr));
    t_browser->onNavigationBegin(false, "b");
    EXPECT_EQ(t_second.size(), 1u);
    // Without a navigation-request handler a request is refused.
    struct Request : TQBrowserNavigationRequestBase
    {
        Request() : TQBrowserNavigationRequestBase("http://x.invalid/", true, kTQBrowserNavigationTypeReload) {}
        void proceed() override {}
        void cancel() override {}
    };
    TQBrowserNavigationRequestBase *t_request = new Request;
    // The refusal leaves the test's own reference in place: the request is still read below and
    // released at the end.
    EXPECT_FALSE(t_browser->onNavigationRequest(t_request));
    char *t_url = nullptr;
    ASSERT_TRUE(TQBrowserNavigationRequestGetURL(t_request, t_url));
    EXPECT_STREQ(t_url, "http://x.invalid/");
    // The URL is handed out as memory that the caller must free with TQMemoryDeallocate.
    TQMemoryDeallocate(t_url);
    // Both outputs start at values other than the expected ones, so the checks fail if a getter
    // returns true without writing.
    TQBrowserNavigationType t_type = kTQBrowserNavigationTypeOther;
    bool t_is_frame = false;
    EXPECT_TRUE(TQBrowserNavigationRequestGetNavigationType(t_request, t_type));
    EXPECT_TRUE(TQBrowserNavigationRequestIsFrame(t_request, t_is_frame));
    EXPECT_EQ(t_type, kTQBrowserNavigationTypeReload);
    EXPECT_TRUE(t_is_frame);
    TQBrowserNavigationRequestRelease(t_request);
    TQBrowserRelease(t_browser);
}

// ---- the factory table ----

int g_made = 0;

// Makes a RecordingBrowser when given a parent and fails when not, which lets the test see both
// results come back through the export.
class CountedFactory : public TQBrowserFactory
{
public:
    bool createBrowser(void *, void *p_parent, TQBrowser *&r_browser) override
    {
        if (p_parent == nullptr)
            return false;
        // The new browser's first reference passes to the caller, who has to release it.
        r_browser = new RecordingBrowser;
        return true;
    }
};

// Counts the factories built, so the test can tell a reused instance from a new one.
bool MakeFactory(TQBrowserFactory *&r_factory)
{
    g_made++;
    r_factory = new CountedFactory;
    return true;
}

bool FailFactory(TQBrowserFactory *&)
{
    return false;
}

// Looks up entries by name and by default, then checks reuse and finalizing. An entry holds a
// name, an instance and a maker function, and a null name ends the table.
TEST(BrowserFactories, NamesAndDefaultsFindTheirEntryIgnoringCase)
{
    // The two unusable entries stand before the good one on purpose: a default lookup has to pass
    // over a maker that fails and an entry that has none, and land on CEF.
    TQBrowserFactoryEntry t_table[] = {
        {"Broken", nullptr, FailFactory},
        {"None", nullptr, nullptr},
        {"CEF", nullptr, MakeFactory},
        {nullptr, nullptr, nullptr},
    };
    g_made = 0;
    struct Case
    {
        const char *id;
        bool found;
    };
    // Asking by name does not fall through to another entry: "none" and "broken" are present in
    // the table but yield nothing, just like the unknown "webkit".
    const Case kCases[] = {{nullptr, true}, {"", true},      {"default", true}, {"DeFaUlT", true},
                           {"cef", true},   {"CEF", true},   {"webkit", false}, {"none", false},
                           {"broken", false}};
    TQBrowserFactory *t_first = nullptr;
    for (const Case &t_case : kCases)
    {
        TQBrowserFactory *t_factory = nullptr;
        EXPECT_EQ(TQBrowserFactoriesGet(t_table, t_case.id, t_factory), t_case.found)
            << (t_case.id != nullptr ? t_case.id : "(null)");
        if (!t_case.found)
            continue;
        // The first factory found becomes the reference, and later successful lookups must return
        // the same pointer.
        if (t_first == nullptr)
            t_first = t_factory;
        EXPECT_EQ(t_factory, t_first);
    }
    // Six successful lookups built one factory, so the instance is kept in the table.
    EXPECT_EQ(g_made, 1);

    TQBrowserRef t_browser = nullptr;
    EXPECT_FALSE(TQBrowserFactoryCreateBrowser(t_first, nullptr, nullptr, t_browser));
    // The table's address serves merely as a non-null parent; CountedFactory does not look at what
    // it points to.
    ASSERT_TRUE(TQBrowserFactoryCreateBrowser(t_first, nullptr, &t_table, t_browser));
    TQBrowserRelease(t_browser);

    TQBrowserFactoriesFinalize(t_table);
    // A second finalize must do no harm, as the first one left the instance null.
    TQBrowserFactoriesFinalize(t_table);
    EXPECT_EQ(t_table[2].instance, nullptr);
    TQBrowserFactory *t_again = nullptr;
    ASSERT_TRUE(TQBrowserFactoriesGet(t_table, "cef", t_again));
    // A lookup after finalizing builds a new factory, which brings the count from 1 to 2.
    EXPECT_EQ(g_made, 2);
    TQBrowserFactoriesFinalize(t_table);

    // With only the end marker in the table, even a default lookup fails.
    TQBrowserFactoryEntry t_empty[] = {{nullptr, nullptr, nullptr}};
    EXPECT_FALSE(TQBrowserFactoriesGet(t_empty, nullptr, t_again));
}

// ---- run-loop actions ----

struct Tally
{
    // Actions in one test share this log, so it shows their order relative to each other.
    std::vector<std::string> *log;
    const char *name;
    bool remove_self = false;
};

// The function and its context together identify an action, which is how one Step can serve
// several tallies. With remove_self set, it takes its own entry off the list while the pass is
// still running.
void Step(void *p_context)
{
    Tally *t_tally = static_cast<Tally *>(p_context);
    t_tally->log->push_back(t_tally->name);
    if (t_tally->remove_self)
        TQBrowserRemoveRunloopAction(Step, p_context);
}

// Fetches the library's callback and runs it once, as a host loop would. It returns void because
// ASSERT_TRUE needs that, and a failure there leaves this helper, not the calling test.
void RunPass()
{
    TQBrowserRunloopCallback t_callback = nullptr;
    void *t_context = nullptr;
    ASSERT_TRUE(TQBrowserLibraryGetRunloopCallback(t_callback, t_context));
    EXPECT_EQ(t_context, nullptr);
    t_callback(t_context);
}

// Adding a, b and a again gives two entries, with a counted twice. The repeat neither runs a twice
// nor moves it to the front, so the pass logs b, then a.
TEST(BrowserRunloop, ActionsRunNewestFirstAndCountTheirAdditions)
{
    std::vector<std::string> t_log;
    Tally t_a = {&t_log, "a"};
    Tally t_b = {&t_log, "b"};
    ASSERT_TRUE(TQBrowserAddRunloopAction(Step, &t_a));
    ASSERT_TRUE(TQBrowserAddRunloopAction(Step, &t_b));
    ASSERT_TRUE(TQBrowserAddRunloopAction(Step, &t_a));
    RunPass();
    EXPECT_EQ(t_log, (std::vector<std::string>{"b", "a"}));
    // The first removal takes a's count from 2 to 1, so it still runs in the next pass. The second
    // one below drops it.
    TQBrowserRemoveRunloopAction(Step, &t_a);
    t_log.clear();
    RunPass();
    EXPECT_EQ(t_log, (std::vector<std::string>{"b", "a"}));
    TQBrowserRemoveRunloopAction(Step, &t_a);
    TQBrowserRemoveRunloopAction(Step, &t_b);
    // Removing what is not there changes nothing.
    TQBrowserRemoveRunloopAction(Step, &t_b);
    t_log.clear();
    RunPass();
    EXPECT_TRUE(t_log.empty());
}

// The first pass runs "once" and then "stays", the second only "stays". This shows that a pass
// carries on to the next action after the current one removes itself.
TEST(BrowserRunloop, AnActionRemovingItselfRunsOnceAndIsFreedOnTheNextPass)
{
    std::vector<std::string> t_log;
    Tally t_once = {&t_log, "once", true};
    Tally t_stays = {&t_log, "stays"};
    ASSERT_TRUE(TQBrowserAddRunloopAction(Step, &t_stays));
    ASSERT_TRUE(TQBrowserAddRunloopAction(Step, &t_once));
    RunPass();
    RunPass();
    EXPECT_EQ(t_log, (std::vector<std::string>{"once", "stays", "stays"}));
    TQBrowserRemoveRunloopAction(Step, &t_stays);
}

// Context for AddAnother: the shared log and the tally to register while a pass is running.
struct Adder
{
    std::vector<std::string> *log;
    Tally *added;
};

// Registers the new action before removing itself, so the list changes in both ways within one
// call. "added" is logged only if the registration succeeds.
void AddAnother(void *p_context)
{
    Adder *t_adder = static_cast<Adder *>(p_context);
    t_adder->log->push_back("adder");
    if (TQBrowserAddRunloopAction(Step, t_adder->added))
        t_adder->log->push_back("added");
    TQBrowserRemoveRunloopAction(AddAnother, p_context);
}

// New actions go to the front of the list, but the pass under way does not turn back for them: the
// first pass logs adder and added, and late appears in the second.
TEST(BrowserRunloop, AnActionAddedDuringAPassWaitsForTheNext)
{
    std::vector<std::string> t_log;
    Tally t_late = {&t_log, "late"};
    Adder t_adder = {&t_log, &t_late};
    ASSERT_TRUE(TQBrowserAddRunloopAction(AddAnother, &t_adder));
    RunPass();
    EXPECT_EQ(t_log, (std::vector<std::string>{"adder", "added"}));
    RunPass();
    EXPECT_EQ(t_log, (std::vector<std::string>{"adder", "added", "late"}));
    TQBrowserRemoveRunloopAction(Step, &t_late);
}

int g_waits = 0;
int g_breaks = 0;

// Returns false so that its answer differs from the true given when no wait function is stored.
bool CountWait()
{
    g_waits++;
    return false;
}

void CountBreak()
{
    g_breaks++;
}

// An allocator that fails on each request and leaves the output pointer alone.
bool Refuse(size_t, void *&)
{
    return false;
}

TEST(BrowserRunloop, WaitsGoToTheStoredFunctionsAndAFailedEntryAddsNothing)
{
    TQBrowserLibrarySetWaitFunction(nullptr);
    TQBrowserLibrarySetBreakWaitFunction(nullptr);
    // With no functions stored, a wait reports success and a break does nothing.
    EXPECT_TRUE(TQBrowserRunloopWait());
    TQBrowserRunloopBreakWait();
    TQBrowserLibrarySetWaitFunction(CountWait);
    TQBrowserLibrarySetBreakWaitFunction(CountBreak);
    EXPECT_FALSE(TQBrowserRunloopWait());
    TQBrowserRunloopBreakWait();
    EXPECT_EQ(g_waits, 1);
    EXPECT_EQ(g_breaks, 1);
    TQBrowserLibrarySetWaitFunction(nullptr);
    TQBrowserLibrarySetBreakWaitFunction(nullptr);

    TQBrowserLibrarySetAllocator(Refuse);
    std::vector<std::string> t_log;
    Tally t_a = {&t_log, "a"};
    // The refused allocation must come back as false, with no entry left in the list; the empty
    // log after the next pass confirms it.
    EXPECT_FALSE(TQBrowserAddRunloopAction(Step, &t_a));
    // Null goes in before the pass, so that later tests can add actions again.
    TQBrowserLibrarySetAllocator(nullptr);
    RunPass();
    EXPECT_TRUE(t_log.empty());
}

// ---- the engine glue ----

TEST(BrowserGlue, TheOutermostSetUpAndTearDownOwnTheEngineAction)
{
    TQUIDriver t_driver;
    TQUIDriver *t_saved = g_ui_driver;
    // The glue works on the global driver, so a local one takes its place and its action list can
    // be inspected alone.
    g_ui_driver = &t_driver;

    // Without a set-up, a tear-down removes nothing.
    TQEngineBrowserLibraryTeardownRunloop();
    EXPECT_FALSE(t_driver.hasRunloopActions());

    // Set-ups are counted: two of them need two tear-downs before the engine action goes away.
    ASSERT_TRUE(TQEngineBrowserLibrarySetupRunloop());
    ASSERT_TRUE(TQEngineBrowserLibrarySetupRunloop());
    EXPECT_TRUE(t_driver.hasRunloopActions());
    std::vector<std::string> t_log;
    Tally t_a = {&t_log, "a"};
    ASSERT_TRUE(TQBrowserAddRunloopAction(Step, &t_a));
    // The driver runs the engine action, which in turn runs the browser library's actions, so Step
    // logs once.
    t_driver.runRunloopActions();
    EXPECT_EQ(t_log.size(), 1u);
    // This undoes the inner set-up only, so the next driver pass still reaches Step and the log
    // grows to 2.
    TQEngineBrowserLibraryTeardownRunloop();
    t_driver.runRunloopActions();
    EXPECT_EQ(t_log.size(), 2u);
    TQEngineBrowserLibraryTeardownRunloop();
    EXPECT_FALSE(t_driver.hasRunloopActions());
    // One tear-down too many has to be harmless, just like the one made before any set-up.
    TQEngineBrowserLibraryTeardownRunloop();
    TQBrowserRemoveRunloopAction(Step, &t_a);

    // Leaves no wait functions stored, so nothing from this test's set-up is called afterwards.
    TQBrowserLibrarySetWaitFunction(nullptr);
    TQBrowserLibrarySetBreakWaitFunction(nullptr);
    // Must happen before t_driver goes out of scope, or the global would point to a dead object.
    g_ui_driver = t_saved;
}

}  // namespace
