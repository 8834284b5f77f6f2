// The client's owner when the web runtime calls back from a thread of its
// own: a callback in flight keeps the owner alive although the engine thread
// lets it go, and once the owner is gone no callback reaches it.

#include "browser/cef-browser.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <random>
#include <thread>

namespace
{

class FakeFrame : public CefFrame
{
public:
    bool IsValid() override { return true; }
    void Undo() override {}
    void Redo() override {}
    void Cut() override {}
    void Copy() override {}
    void Paste() override {}
    void Delete() override {}
    void SelectAll() override {}
    void GetSource(CefRefPtr<CefStringVisitor>) override {}
    void GetText(CefRefPtr<CefStringVisitor>) override {}
    void LoadURL(const CefString &) override {}
    void LoadString(const CefString &, const CefString &) override {}
    void ExecuteJavaScript(const CefString &, const CefString &, int) override {}
    bool IsMain() override { return true; }
    bool IsFocused() override { return true; }
    CefString GetName() override { return CefString(); }
    int64 GetIdentifier() override { return 1; }
    CefRefPtr<CefFrame> GetParent() override { return nullptr; }
    CefString GetURL() override { return CefString("http://example.invalid/page.html"); }
    CefRefPtr<CefBrowser> GetBrowser() override { return nullptr; }

private:
    IMPLEMENT_REFCOUNTING(FakeFrame);
};

class FakeBrowser : public CefBrowser, public CefBrowserHost
{
public:
    CefRefPtr<CefBrowserHost> GetHost() override { return this; }
    bool CanGoBack() override { return false; }
    void GoBack() override {}
    bool CanGoForward() override { return false; }
    void GoForward() override {}
    bool IsLoading() override { return false; }
    void Reload() override {}
    void ReloadIgnoreCache() override {}
    void StopLoad() override {}
    int GetIdentifier() override { return 7; }
    bool IsSame(CefRefPtr<CefBrowser> p_other) override { return p_other.get() == this; }
    bool IsPopup() override { return false; }
    bool HasDocument() override { return true; }
    CefRefPtr<CefFrame> GetMainFrame() override { return m_frame; }
    CefRefPtr<CefFrame> GetFocusedFrame() override { return m_frame; }
    CefRefPtr<CefFrame> GetFrame(int64) override { return m_frame; }
    size_t GetFrameCount() override { return 1; }
    bool SendProcessMessage(CefProcessId, CefRefPtr<CefProcessMessage>) override { return false; }
    CefRefPtr<CefBrowser> GetBrowser() override { return this; }
    void CloseBrowser(bool) override {}
    cef_window_handle_t GetWindowHandle() override { return 0; }
    cef_window_handle_t GetOpenerWindowHandle() override { return 0; }
    CefRefPtr<CefClient> GetClient() override { return nullptr; }
    CefRefPtr<CefNavigationEntry> GetVisibleNavigationEntry() override { return nullptr; }
    void SetFocus(bool) override {}
    void WasResized() override {}
    void WasHidden(bool) override {}

    CefRefPtr<FakeFrame> m_frame = new FakeFrame;

private:
    IMPLEMENT_REFCOUNTING(FakeBrowser);
};

constexpr uint32_t kAlive = 0x600dcafe;

std::atomic<int> s_destroyed{0};
std::atomic<int> s_calls_after_death{0};

// An owner that records its death and notices calls that reach it dead.
class Owner : public TQCefBrowserBase
{
public:
    ~Owner() override
    {
        m_canary = 0;
        s_destroyed++;
    }
    void adopt(CefRefPtr<TQCefBrowserClient> p_client) { m_client = p_client; }

    void platformConfigureWindow(CefWindowInfo &) override {}
    bool platformGetNativeRect(TQBrowserRect &) override { return false; }
    bool platformSetNativeRect(const TQBrowserRect &) override { return false; }
    bool platformGetWindow(cef_window_handle_t &) override { return false; }
    bool platformGetAuthCredentials(bool, const CefString &, const CefString &, int32_t, CefString &,
                                    CefString &) override
    {
        return false;
    }
    bool platformGetAllowUserInteraction(bool &) override { return false; }
    bool platformSetAllowUserInteraction(bool) override { return false; }

    void onNavigationBegin(bool, const char *) override
    {
        if (m_on_begin)
            m_on_begin();
        check();
    }
    void onDocumentLoadBegin(bool, const char *) override { check(); }
    void onDocumentLoadComplete(bool, const char *) override { check(); }
    void onNavigationComplete(bool, const char *) override { check(); }

    std::function<void()> m_on_begin;
    volatile uint32_t m_canary = kAlive;

private:
    void check()
    {
        if (m_canary != kAlive)
            s_calls_after_death++;
    }
};

struct Pair
{
    Owner *owner;
    CefRefPtr<TQCefBrowserClient> client;
    CefRefPtr<FakeBrowser> browser;
};

Pair MakePair()
{
    Pair t_pair;
    t_pair.owner = new Owner;
    t_pair.client = new TQCefBrowserClient(t_pair.owner);
    t_pair.owner->adopt(t_pair.client);
    t_pair.browser = new FakeBrowser;
    t_pair.client->OnAfterCreated(t_pair.browser.get());
    return t_pair;
}

void Load(Pair &x_pair)
{
    x_pair.client->OnLoadStart(x_pair.browser.get(), x_pair.browser->m_frame.get(), TT_EXPLICIT);
    x_pair.client->OnLoadEnd(x_pair.browser.get(), x_pair.browser->m_frame.get(), 200);
}

class CefClientOwner : public ::testing::Test
{
protected:
    // The runtime itself is not needed: a user held here keeps the first
    // browser from starting it.
    void SetUp() override
    {
        s_cef_browser_count++;
        s_destroyed = 0;
        s_calls_after_death = 0;
    }
    void TearDown() override { s_cef_browser_count--; }
};

TEST_F(CefClientOwner, AnOwnerReleasedDuringACallbackLivesUntilTheCallbackReturns)
{
    Pair t_pair = MakePair();
    std::mutex t_lock;
    std::condition_variable t_changed;
    bool t_entered = false, t_released = false;
    uint32_t t_canary_seen = 0;
    Owner *t_owner = t_pair.owner;
    t_owner->m_on_begin = [&] {
        std::unique_lock<std::mutex> t_guard(t_lock);
        t_entered = true;
        t_changed.notify_all();
        t_changed.wait(t_guard, [&] { return t_released; });
        t_canary_seen = t_owner->m_canary;
    };
    std::thread t_runtime([&] { Load(t_pair); });
    {
        std::unique_lock<std::mutex> t_guard(t_lock);
        t_changed.wait(t_guard, [&] { return t_entered; });
    }
    // The engine thread lets the browser go while the callback runs.
    t_owner->release();
    EXPECT_EQ(s_destroyed.load(), 0);
    {
        std::lock_guard<std::mutex> t_guard(t_lock);
        t_released = true;
        t_changed.notify_all();
    }
    t_runtime.join();
    EXPECT_EQ(t_canary_seen, kAlive);
    EXPECT_EQ(s_destroyed.load(), 1);
    EXPECT_EQ(s_calls_after_death.load(), 0);
}

TEST_F(CefClientOwner, CallbacksAfterTheOwnerWentReachNothing)
{
    Pair t_pair = MakePair();
    t_pair.owner->release();
    ASSERT_EQ(s_destroyed.load(), 1);
    Load(t_pair);
    t_pair.client->OnBeforeClose(t_pair.browser.get());
    EXPECT_EQ(s_calls_after_death.load(), 0);
}

// Callbacks keep coming from the runtime's thread while the engine thread
// releases the owner at any moment: it is destroyed exactly once and never
// called dead.
TEST_F(CefClientOwner, OwnersReleasedUnderAStreamOfCallbacksDieOnceAndAreNeverCalledDead)
{
    constexpr int kRounds = 200;
    std::mt19937 t_random(42);
    for (int i = 0; i < kRounds; i++)
    {
        Pair t_pair = MakePair();
        std::atomic<bool> t_stop{false};
        std::atomic<int> t_loads{0};
        std::thread t_runtime([&] {
            while (!t_stop.load())
            {
                Load(t_pair);
                t_loads++;
            }
        });
        int t_wait = int(t_random() % 20);
        while (t_loads.load() < t_wait)
            std::this_thread::yield();
        t_pair.owner->release();
        t_stop = true;
        t_runtime.join();
    }
    EXPECT_EQ(s_destroyed.load(), kRounds);
    EXPECT_EQ(s_calls_after_death.load(), 0);
}

}  // namespace
