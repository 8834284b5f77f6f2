// The page model's runtime: one UI thread that owns every browser's state
// and page window and makes every client callback; the engine thread's calls
// become tasks for it. Creation and shut-down wait for it while answering
// the messages it sends to the engine's windows.

#include "browser/windows/cef-page-model.h"

#include "browser/cef-browser.h"
#include "browser/cef-layer/objects.h"
#include "browser/cef-layer/values.h"
#include "browser/windows/cef-page-script.h"

#include <windows.h>
// The runtime's frame has a LoadString of its own.
#undef LoadString

#include <climits>
#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// Stands in for the CEF library: an engine that asks for CEF functions by name gets ones that keep
// a simple model of a page instead of rendering it. Calls from other threads are queued as tasks,
// and a single UI thread runs them in order, changes the page and calls the client's handlers. A
// load asks the client, fetches markup, records history, runs the page's scripts and reports the
// end. Script calls and results return to the client as process messages. Initialization must come
// before browsers are created, and shut-down closes those left before the thread ends.
const char16_t kTQCefPageModelNotice[] = u"no web engine";

namespace cefpagemodel
{
namespace
{

const wchar_t kPageWindowClass[] = L"TQCefPageModelWindow";

class Browser;

// State shared by the entry points and the UI thread. The lock covers the task queue, the stopping
// flag and the thread handle that Post tests before it queues anything. The browser list has no
// lock, because tasks on the UI thread are what read and change it.
struct Runtime
{
    std::mutex lock;
    std::deque<std::function<void()>> tasks;
    HANDLE wake = nullptr;
    HANDLE thread = nullptr;
    DWORD thread_id = 0;
    bool stopping = false;
    bool initialized = false;
    CefRefPtr<CefApp> application;
    // The UI thread's.
    std::vector<CefRefPtr<Browser>> browsers;
    std::atomic<int> next_identifier{1};
};

Runtime &TheRuntime()
{
    // Allocated once and not deleted, so no static destructor can take the lock or the queue away
    // while another thread or a late call still uses them.
    static Runtime *s_runtime = new Runtime();
    return *s_runtime;
}

bool OnUiThread()
{
    return GetCurrentThreadId() == TheRuntime().thread_id;
}

// Queues a task without waiting for it. It returns false when the UI thread does not exist or is
// stopping, and the task is then dropped. True means queued, not run. The event is set after the
// lock is released, so the woken thread does not run straight into a held lock.
bool Post(std::function<void()> p_task)
{
    Runtime &t_runtime = TheRuntime();
    {
        std::lock_guard<std::mutex> t_guard(t_runtime.lock);
        if (t_runtime.thread == nullptr || t_runtime.stopping)
            return false;
        t_runtime.tasks.push_back(std::move(p_task));
    }
    SetEvent(t_runtime.wake);
    return true;
}

// Waits for the handle while handling what other threads send to this
// thread's windows (a child window made or destroyed on the UI thread
// notifies its parent).
bool WaitAnsweringSentMessages(HANDLE p_handle)
{
    for (;;)
    {
        // QS_SENDMESSAGE wakes the wait for messages sent from other threads, not for posted
        // input. WAIT_OBJECT_0 means the handle is signalled, and one more means a sent message is
        // pending. Any other result is a failed wait.
        DWORD t_result = MsgWaitForMultipleObjects(1, &p_handle, FALSE, INFINITE, QS_SENDMESSAGE);
        if (t_result == WAIT_OBJECT_0)
            return true;
        if (t_result != WAIT_OBJECT_0 + 1)
            return false;
        // Peeking is what delivers pending sent messages to the window procedures. PM_NOREMOVE
        // with the send-message filter leaves the posted messages queued for the caller's own
        // message loop.
        MSG t_message;
        (void)PeekMessageW(&t_message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

// Runs the task on the UI thread and returns when it has run; false when
// the runtime is not running.
bool RunOnUiThread(const std::function<void()> &p_task)
{
    // A task that needs the UI thread while already on it has to run at once: queued, it would
    // wait for a thread that is itself waiting here.
    if (OnUiThread())
    {
        p_task();
        return true;
    }
    // The task reaches into the caller's frame: once posted, it either runs
    // while the caller waits or, when the wait fails first, never.
    struct Handoff
    {
        std::mutex lock;
        bool started = false;
        bool cancelled = false;
        HANDLE done = nullptr;
        ~Handoff()
        {
            if (done != nullptr)
                CloseHandle(done);
        }
    };
    // Shared between this frame and the queued lambda, so the event and the flags outlive
    // whichever of them finishes first. The caller's task is captured by reference, which is why
    // the flags must settle whether it may still be touched.
    std::shared_ptr<Handoff> t_handoff = std::make_shared<Handoff>();
    t_handoff->done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (t_handoff->done == nullptr)
        return false;
    bool t_posted = Post([&p_task, t_handoff] {
        {
            // Started and cancelled are decided under the same lock, so one side wins: either the
            // task has begun and the caller must stay, or it is cancelled and the lambda returns
            // without touching the caller's frame. The lock is released before the task runs, as
            // the task may take long.
            std::lock_guard<std::mutex> t_guard(t_handoff->lock);
            if (t_handoff->cancelled)
                return;
            t_handoff->started = true;
        }
        p_task();
        SetEvent(t_handoff->done);
    });
    if (!t_posted)
        return false;
    if (WaitAnsweringSentMessages(t_handoff->done))
        return true;
    {
        // Reached when the wait itself failed, not when the task did. If the task has not begun,
        // marking it cancelled lets this frame go. Otherwise the plain wait below keeps the frame
        // alive until the task is done.
        std::lock_guard<std::mutex> t_guard(t_handoff->lock);
        if (!t_handoff->started)
        {
            t_handoff->cancelled = true;
            return false;
        }
    }
    // Already running: it may not outlive this frame.
    return WaitForSingleObject(t_handoff->done, INFINITE) == WAIT_OBJECT_0;
}

// The loop of the UI thread: run the queued tasks, dispatch the window messages, then sleep until
// the wake event or new input. The page windows are created here, so their messages arrive in this
// thread's queue and are handled between batches of tasks.
DWORD WINAPI UiThreadMain(void *)
{
    Runtime &t_runtime = TheRuntime();
    for (;;)
    {
        std::deque<std::function<void()>> t_tasks;
        bool t_stopping = false;
        {
            std::lock_guard<std::mutex> t_guard(t_runtime.lock);
            // The whole batch is taken at once and run without the lock, since a task may itself
            // post. What it posts lands in the emptied queue and runs in a later round, so tasks
            // keep the order in which they were posted.
            t_tasks.swap(t_runtime.tasks);
            t_stopping = t_runtime.stopping;
        }
        for (std::function<void()> &t_task : t_tasks)
            t_task();
        MSG t_message;
        // The queue has to be emptied before sleeping, because MsgWaitForMultipleObjects does not
        // wake for messages that an earlier peek has already seen and left there.
        while (PeekMessageW(&t_message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&t_message);
            DispatchMessageW(&t_message);
        }
        if (t_stopping && t_tasks.empty())
            break;
        (void)MsgWaitForMultipleObjects(1, &t_runtime.wake, FALSE, INFINITE, QS_ALLINPUT);
    }
    return 0;
}

// Converts in two passes, the first to measure and the second to fill. The length is passed
// explicitly, so no terminator is counted and the result has exactly the converted size. Empty
// input returns early because the API treats a length of zero as an error. A failed conversion
// gives an empty string.
std::wstring Wide(const std::string &p_utf8)
{
    if (p_utf8.empty())
        return std::wstring();
    int t_length = MultiByteToWideChar(CP_UTF8, 0, p_utf8.data(), int(p_utf8.size()), nullptr, 0);
    std::wstring t_wide(size_t(t_length > 0 ? t_length : 0), L'\0');
    if (t_length > 0)
        MultiByteToWideChar(CP_UTF8, 0, p_utf8.data(), int(p_utf8.size()), t_wide.data(), t_length);
    return t_wide;
}

std::string Utf8(const wchar_t *p_wide, size_t p_length)
{
    if (p_length == 0)
        return std::string();
    int t_length = WideCharToMultiByte(CP_UTF8, 0, p_wide, int(p_length), nullptr, 0, nullptr, nullptr);
    std::string t_text(size_t(t_length > 0 ? t_length : 0), '\0');
    if (t_length > 0)
        WideCharToMultiByte(CP_UTF8, 0, p_wide, int(p_length), t_text.data(), t_length, nullptr, nullptr);
    return t_text;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Turns %XX into the byte it names: "%41" gives 4 * 16 + 1 = 65, the letter A. A percent sign
// without two hex digits after it stays as it is, so "100%" and "%4" come out unchanged. The
// result is raw bytes, with no check that they form UTF-8.
std::string PercentDecoded(const std::string &p_text)
{
    std::string t_text;
    for (size_t i = 0; i < p_text.size(); i++)
    {
        int t_high = -1, t_low = -1;
        if (p_text[i] == '%' && i + 2 < p_text.size() && (t_high = HexDigit(p_text[i + 1])) >= 0 &&
            (t_low = HexDigit(p_text[i + 2])) >= 0)
        {
            t_text.push_back(char(t_high * 16 + t_low));
            i += 2;
        }
        else
            t_text.push_back(p_text[i]);
    }
    return t_text;
}

// Appends the decoded bytes to r_bytes, collecting six bits per character and giving out a byte
// whenever eight are there. "TQ==" gives 19 and 16, so the bits are 19 * 64 + 16 = 1232. Shifted
// right by the 4 left over, that is 77, the letter M. Decoding ends at the first '='. A character
// outside the alphabet, white space included, makes it return false with the earlier bytes already
// appended.
bool Base64Decoded(const std::string &p_text, std::string &r_bytes)
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    uint32_t t_bits = 0;
    int t_count = 0;
    for (char c : p_text)
    {
        if (c == '=')
            break;
        // strchr also finds the terminator of the alphabet, so a zero byte would count as a digit
        // of value 64 if it were not excluded first.
        const char *t_found = c != '\0' ? std::strchr(kAlphabet, c) : nullptr;
        if (t_found == nullptr)
            return false;
        // Old bits run off the top of the 32-bit value, which does no harm: at most 6 are pending
        // before this line and 12 after it, and the mask below picks out a single byte.
        t_bits = (t_bits << 6) | uint32_t(t_found - kAlphabet);
        t_count += 6;
        if (t_count >= 8)
        {
            t_count -= 8;
            r_bytes.push_back(char((t_bits >> t_count) & 0xFF));
        }
    }
    return true;
}

std::string SchemeOf(const std::string &p_url)
{
    size_t t_colon = p_url.find(':');
    if (t_colon == std::string::npos)
        return std::string();
    std::string t_scheme = p_url.substr(0, t_colon);
    for (char &c : t_scheme)
        c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    return t_scheme;
}

// Appends the file's bytes to r_bytes and returns false when the file can't be opened or a read
// fails. What was read before a failure stays in r_bytes. The leading :: on the inner call picks
// the Win32 function, which this one hides.
bool ReadFile(const std::string &p_path, std::string &r_bytes)
{
    HANDLE t_file = CreateFileW(Wide(p_path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (t_file == INVALID_HANDLE_VALUE)
        return false;
    char t_buffer[4096];
    DWORD t_read = 0;
    bool t_done = true;
    for (;;)
    {
        if (!::ReadFile(t_file, t_buffer, sizeof(t_buffer), &t_read, nullptr))
        {
            t_done = false;
            break;
        }
        // A successful read of zero bytes marks the end of the file.
        if (t_read == 0)
            break;
        r_bytes.append(t_buffer, t_read);
    }
    CloseHandle(t_file);
    return t_done;
}

// What a URL holds: its markup, or the error the load fails with.
struct Fetched
{
    std::string markup;
    cef_errorcode_t error = ERR_NONE;
    std::string error_text;
};

// Finds the markup for a URL by its scheme, reading local files synchronously on the calling
// thread. Failures come back in the error field and are not reported here. load treats an unknown
// scheme differently from the other errors: it leaves the current page in place, while the others
// replace it with an empty one.
Fetched Fetch(const std::string &p_url)
{
    Fetched t_fetched;
    std::string t_scheme = SchemeOf(p_url);
    // Any about: URL is an empty page that loads without error.
    if (t_scheme == "about")
        return t_fetched;
    if (t_scheme == "data")
    {
        size_t t_comma = p_url.find(',');
        if (t_comma == std::string::npos)
        {
            t_fetched.error = ERR_INVALID_URL;
            t_fetched.error_text = "invalid URL";
            return t_fetched;
        }
        // Five is the length of "data:". In "data:text/html,Hi" the comma is at index 14, so the
        // header is the 9 characters "text/html" and the data is "Hi". Later commas belong to the
        // data, since the first one ends the header.
        std::string t_header = p_url.substr(5, t_comma - 5);
        // Percent decoding comes before base64, so padding written as %3D is back to '=' when the
        // base64 decoder looks for it.
        std::string t_data = PercentDecoded(p_url.substr(t_comma + 1));
        if (t_header.size() >= 7 && t_header.compare(t_header.size() - 7, 7, ";base64") == 0)
        {
            std::string t_bytes;
            if (!Base64Decoded(t_data, t_bytes))
            {
                t_fetched.error = ERR_INVALID_URL;
                t_fetched.error_text = "invalid URL";
            }
            t_fetched.markup = t_bytes;
        }
        else
            t_fetched.markup = t_data;
        return t_fetched;
    }
    if (t_scheme == "file")
    {
        std::string t_path = PercentDecoded(p_url.substr(5));
        if (t_path.rfind("//", 0) == 0)
        {
            t_path = t_path.substr(2);
            // file:///C:/... names a drive; file://host/share a share.
            if (!t_path.empty() && t_path[0] == '/')
                t_path = t_path.substr(t_path.size() > 2 && t_path[2] == ':' ? 1 : 0);
            else if (!(t_path.size() > 1 && t_path[1] == ':'))
                t_path = "//" + t_path;
        }
        size_t t_query = t_path.find_first_of("?#");
        if (t_query != std::string::npos)
            t_path.resize(t_query);
        if (!ReadFile(t_path, t_fetched.markup))
        {
            t_fetched.error = ERR_FILE_NOT_FOUND;
            t_fetched.error_text = "file not found";
        }
        return t_fetched;
    }
    if (t_scheme == "http" || t_scheme == "https")
    {
        // No network here: there is no web engine to load it with.
        t_fetched.error = ERR_FAILED;
        t_fetched.error_text = "no web engine";
        return t_fetched;
    }
    t_fetched.error = ERR_UNKNOWN_URL_SCHEME;
    t_fetched.error_text = "unknown URL scheme";
    return t_fetched;
}

class Frame;

// One object serves as both the browser and its host, so GetHost and GetBrowser return the same
// instance. Three kinds of state live here: m_lock covers the closed flag, window, URL and title
// that any thread may ask for; the two atomics publish the history flags; the page and its history
// belong to the UI thread and have no lock.
class Browser : public CefBrowser, public CefBrowserHost
{
public:
    Browser(int p_identifier, CefRefPtr<CefClient> p_client);
    ~Browser() override;

    // CefBrowser: called from any thread; what changes the page is a task.
    CefRefPtr<CefBrowserHost> GetHost() override { return this; }
    // Reads the flag that loadingState last published, so navigation still waiting in the queue
    // does not show yet.
    bool CanGoBack() override { return m_can_go_back.load(); }
    void GoBack() override { (void)post([](Browser &b) { b.step(-1); }); }
    bool CanGoForward() override { return m_can_go_forward.load(); }
    void GoForward() override { (void)post([](Browser &b) { b.step(1); }); }
    bool IsLoading() override { return false; }
    // An offset of zero loads the current history entry again without recording a new one. With no
    // history yet, nothing happens.
    void Reload() override { (void)post([](Browser &b) { b.step(0); }); }
    void ReloadIgnoreCache() override { Reload(); }
    void StopLoad() override {}
    int GetIdentifier() override { return m_identifier; }
    bool IsSame(CefRefPtr<CefBrowser> p_other) override
    {
        return p_other != nullptr && p_other->GetIdentifier() == m_identifier;
    }
    bool IsPopup() override { return false; }
    bool HasDocument() override { return !url().empty(); }
    CefRefPtr<CefFrame> GetMainFrame() override;
    CefRefPtr<CefFrame> GetFocusedFrame() override { return GetMainFrame(); }
    CefRefPtr<CefFrame> GetFrame(int64 p_identifier) override;
    size_t GetFrameCount() override { return 1; }
    bool SendProcessMessage(CefProcessId p_target, CefRefPtr<CefProcessMessage> p_message) override;

    // CefBrowserHost
    CefRefPtr<CefBrowser> GetBrowser() override { return this; }
    void CloseBrowser(bool p_force) override;
    cef_window_handle_t GetWindowHandle() override
    {
        // The handle reads as zero from the moment the browser is marked closed, even if the
        // window itself is still waiting to be destroyed on the UI thread.
        std::lock_guard<std::mutex> t_guard(m_lock);
        return m_closed ? 0 : reinterpret_cast<cef_window_handle_t>(m_window);
    }
    cef_window_handle_t GetOpenerWindowHandle() override { return 0; }
    CefRefPtr<CefClient> GetClient() override { return m_client; }
    CefRefPtr<CefNavigationEntry> GetVisibleNavigationEntry() override;
    void SetFocus(bool) override {}
    void WasResized() override {}
    void WasHidden(bool) override {}

    // For the frame.
    std::string url()
    {
        std::lock_guard<std::mutex> t_guard(m_lock);
        return m_url;
    }
    // Queues work on this browser for the UI thread. The closed flag is tested when posting and
    // again when the task runs, because a close may come in between, and the task is then skipped.
    // The captured reference keeps the browser alive while it is queued. True means only that the
    // task was queued.
    bool post(std::function<void(Browser &)> p_task)
    {
        CefRefPtr<Browser> t_self = this;
        return !closed() && Post([t_self, p_task] {
                   if (!t_self->closed())
                       p_task(*t_self);
               });
    }
    bool closed()
    {
        std::lock_guard<std::mutex> t_guard(m_lock);
        return m_closed;
    }

    // The UI thread's.
    void makeWindow(const cef_window_info_t &p_info);
    void load(const std::string &p_url, const std::string *p_markup, bool p_record);
    void evaluate(const std::string &p_script, bool p_answer);
    void source(CefRefPtr<CefStringVisitor> p_visitor, bool p_text);
    void close();

private:
    void step(int p_offset);
    void fromPage(const char *p_name, CefRefPtr<CefListValue> p_arguments);
    void renderer(CefRefPtr<CefProcessMessage> p_message);
    void loadingState(bool p_loading);

    int m_identifier;
    CefRefPtr<CefClient> m_client;
    // A raw pointer with a reference taken by hand in the constructor and given back in the
    // destructor. The frame's own pointer back is not counted, since two counted references would
    // keep both objects alive for good.
    Frame *m_frame = nullptr;

    std::mutex m_lock;
    bool m_closed = false;
    HWND m_window = nullptr;
    std::string m_url;
    std::string m_title;

    std::atomic<bool> m_can_go_back{false};
    std::atomic<bool> m_can_go_forward{false};
    // Used on the UI thread without a lock. The URL and title that other threads ask for are
    // copied into m_url and m_title under m_lock.
    PageState m_page;
    // Each page's URL and, for a page loaded as text, its text.
    std::vector<std::pair<std::string, std::optional<std::string>>> m_history;
    // Index of the current entry, meaningful only when the history is not empty.
    size_t m_history_index = 0;

    IMPLEMENT_REFCOUNTING(Browser);
};

// The main frame, the only one.
class Frame : public CefFrame
{
public:
    explicit Frame(Browser *p_browser) : m_browser(p_browser) {}
    // Called from the browser's destructor. A client may hold the frame longer than the browser;
    // from then on it reports itself invalid, has an empty URL and ignores loads and scripts.
    void detach() { m_browser = nullptr; }

    bool IsValid() override { return m_browser != nullptr && !m_browser->closed(); }
    void Undo() override {}
    void Redo() override {}
    void Cut() override {}
    void Copy() override {}
    void Paste() override {}
    void Delete() override {}
    void SelectAll() override {}
    void GetSource(CefRefPtr<CefStringVisitor> p_visitor) override { visit(p_visitor, false); }
    void GetText(CefRefPtr<CefStringVisitor> p_visitor) override { visit(p_visitor, true); }
    void LoadURL(const CefString &p_url) override
    {
        std::string t_url = p_url.ToString();
        if (m_browser != nullptr)
            (void)m_browser->post([t_url](Browser &b) { b.load(t_url, nullptr, true); });
    }
    void LoadString(const CefString &p_markup, const CefString &p_url) override
    {
        std::string t_markup = p_markup.ToString(), t_url = p_url.ToString();
        // A page given as text needs a URL for its history entry and for the callbacks, so an
        // empty one is replaced. The text is loaded as given and nothing is fetched from the URL.
        if (t_url.empty())
            t_url = "about:blank";
        if (m_browser != nullptr)
            (void)m_browser->post([t_markup, t_url](Browser &b) { b.load(t_url, &t_markup, true); });
    }
    void ExecuteJavaScript(const CefString &p_code, const CefString &, int) override
    {
        std::string t_code = p_code.ToString();
        if (m_browser != nullptr)
            (void)m_browser->post([t_code](Browser &b) { b.evaluate(t_code, false); });
    }
    bool IsMain() override { return true; }
    bool IsFocused() override { return true; }
    CefString GetName() override { return CefString(); }
    int64 GetIdentifier() override { return 1; }
    CefRefPtr<CefFrame> GetParent() override { return nullptr; }
    CefString GetURL() override { return m_browser != nullptr ? CefString(m_browser->url()) : CefString(); }
    CefRefPtr<CefBrowser> GetBrowser() override { return m_browser; }

private:
    void visit(CefRefPtr<CefStringVisitor> p_visitor, bool p_text)
    {
        if (m_browser != nullptr && p_visitor != nullptr)
            (void)m_browser->post([p_visitor, p_text](Browser &b) { b.source(p_visitor, p_text); });
    }

    Browser *m_browser;
    IMPLEMENT_REFCOUNTING(Frame);
};

Browser::Browser(int p_identifier, CefRefPtr<CefClient> p_client) : m_identifier(p_identifier), m_client(p_client)
{
    m_frame = new Frame(this);
    m_frame->AddRef();
}

Browser::~Browser()
{
    m_frame->detach();
    m_frame->Release();
}

CefRefPtr<CefFrame> Browser::GetMainFrame()
{
    return m_frame;
}

CefRefPtr<CefFrame> Browser::GetFrame(int64 p_identifier)
{
    // 1 is the identifier the main frame reports for itself; any other value finds no frame.
    return p_identifier == 1 ? CefRefPtr<CefFrame>(m_frame) : nullptr;
}

CefRefPtr<CefNavigationEntry> Browser::GetVisibleNavigationEntry()
{
    // Returns null until a page has been loaded. URL and title are read under one lock, so the
    // entry does not pair the URL of one page with the title of another.
    std::lock_guard<std::mutex> t_guard(m_lock);
    if (m_url.empty())
        return nullptr;
    return new ceflayer::NavigationEntry(m_url, m_title, false, 200);
}

bool Browser::SendProcessMessage(CefProcessId p_target, CefRefPtr<CefProcessMessage> p_message)
{
    if (p_target != PID_RENDERER || p_message == nullptr)
        return false;
    // The page's copy: the sender may change its message once this returns.
    CefRefPtr<CefProcessMessage> t_copy = p_message->Copy();
    return t_copy != nullptr && post([t_copy](Browser &b) { b.renderer(t_copy); });
}

// The flag is set at once on the calling thread, so queued tasks are skipped from here on, and a
// second call returns early instead of closing twice. The force argument makes no difference, as
// the client is not asked.
void Browser::CloseBrowser(bool)
{
    {
        std::lock_guard<std::mutex> t_guard(m_lock);
        if (m_closed)
            return;
        m_closed = true;
    }
    CefRefPtr<Browser> t_self = this;
    // The close goes through the plain Post and not the member post, which would drop it because
    // the browser is already marked closed.
    if (OnUiThread())
        close();
    else
        (void)Post([t_self] { t_self->close(); });
}

// Where the page would be: white, and the notice in its middle.
void PaintNotice(HWND p_window, HDC p_dc)
{
    RECT t_rect;
    GetClientRect(p_window, &t_rect);
    FillRect(p_dc, &t_rect, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(p_dc, TRANSPARENT);
    SetTextColor(p_dc, RGB(0, 0, 0));
    HGDIOBJ t_old = SelectObject(p_dc, GetStockObject(DEFAULT_GUI_FONT));
    // The cast works because wchar_t is 16 bits wide on Windows, the same as char16_t. DT_NOPREFIX
    // keeps an ampersand from being drawn as an underline.
    DrawTextW(p_dc, reinterpret_cast<const wchar_t *>(kTQCefPageModelNotice), -1, &t_rect,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The earlier font goes back in, since the device context belongs to the caller. The brush and
    // font are stock objects and need no deletion.
    SelectObject(p_dc, t_old);
}

LRESULT CALLBACK PageWindowProc(HWND p_window, UINT p_message, WPARAM p_wparam, LPARAM p_lparam)
{
    switch (p_message)
    {
    case WM_ERASEBKGND:
        // Claims the background is erased, because PaintNotice fills the whole client area anyway.
        // Erasing first would only add flicker.
        return 1;
    case WM_PAINT:
    {
        PAINTSTRUCT t_paint;
        // BeginPaint also marks the area as painted; without it, Windows would keep sending
        // WM_PAINT.
        HDC t_dc = BeginPaint(p_window, &t_paint);
        PaintNotice(p_window, t_dc);
        EndPaint(p_window, &t_paint);
        return 0;
    }
    // Sent when something asks the window to draw into a device context of its own, which comes in
    // wParam. It gets the same picture as the screen.
    case WM_PRINTCLIENT:
        PaintNotice(p_window, reinterpret_cast<HDC>(p_wparam));
        return 0;
    default:
        return DefWindowProcW(p_window, p_message, p_wparam, p_lparam);
    }
}

// Finds the module by an address inside it, so the window class is registered for the DLL that
// holds this code if it is built into one, and not for the program. The reference count is left
// unchanged, so there is nothing to release.
HINSTANCE ThisModule()
{
    HMODULE t_module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&PageWindowProc), &t_module);
    return t_module;
}

// Has to run on the UI thread, because a window's messages go to the thread that created it.
// Without a parent there is no window, and the browser works with a null handle, as it also does
// when creation fails.
void Browser::makeWindow(const cef_window_info_t &p_info)
{
    if (p_info.parent_window == 0)
        return;
    WNDCLASSW t_class = {};
    t_class.lpfnWndProc = PageWindowProc;
    t_class.hInstance = ThisModule();
    t_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    t_class.lpszClassName = kPageWindowClass;
    // A second registration fails harmlessly.
    (void)RegisterClassW(&t_class);
    HWND t_window = CreateWindowExW(p_info.ex_style, kPageWindowClass, L"", p_info.style != 0 ? p_info.style : WS_CHILD,
                                    p_info.x, p_info.y, p_info.width, p_info.height,
                                    reinterpret_cast<HWND>(p_info.parent_window), nullptr, ThisModule(), nullptr);
    // The lock is taken after the window exists, not around its creation. Creating a child
    // notifies the parent's thread, which may ask this browser for its window handle while it
    // answers.
    std::lock_guard<std::mutex> t_guard(m_lock);
    m_window = t_window;
}

// The UI thread's half of closing: it destroys the window, takes the browser off the list and then
// tells the client. DestroyWindow works only on the thread that made the window. It is called
// outside the lock, because the parent's thread may need that lock while it handles the
// notification.
void Browser::close()
{
    HWND t_window = nullptr;
    {
        std::lock_guard<std::mutex> t_guard(m_lock);
        t_window = m_window;
        m_window = nullptr;
    }
    if (t_window != nullptr)
        DestroyWindow(t_window);
    // The list may hold one of the last references, so this one keeps the object alive through the
    // erase and the client callback.
    CefRefPtr<Browser> t_self = this;
    std::vector<CefRefPtr<Browser>> &t_browsers = TheRuntime().browsers;
    for (auto t_browser = t_browsers.begin(); t_browser != t_browsers.end(); ++t_browser)
        if (t_browser->get() == this)
        {
            t_browsers.erase(t_browser);
            break;
        }
    if (m_client != nullptr)
        if (CefRefPtr<CefLifeSpanHandler> t_handler = m_client->GetLifeSpanHandler())
            t_handler->OnBeforeClose(this);
}

// Publishes the history flags before telling the client, so a handler that asks CanGoBack gets the
// same answer as its arguments. With three entries and index 1, both are true; at index 2, going
// forward is not, as 2 + 1 < 3 fails. An empty history makes both false.
void Browser::loadingState(bool p_loading)
{
    m_can_go_back = m_history_index > 0;
    m_can_go_forward = m_history_index + 1 < m_history.size();
    if (m_client != nullptr)
        if (CefRefPtr<CefLoadHandler> t_load = m_client->GetLoadHandler())
            t_load->OnLoadingStateChange(this, p_loading, m_can_go_back.load(), m_can_go_forward.load());
}

// Runs one whole navigation on the UI thread. With p_markup the page is that text and p_url just
// names it; otherwise the URL is fetched. p_record adds a history entry, which step turns off
// because it moves among existing ones. Loads that a handler asks for meanwhile are queued and
// follow after this one.
void Browser::load(const std::string &p_url, const std::string *p_markup, bool p_record)
{
    CefRefPtr<Browser> t_self = this;
    CefRefPtr<CefRequestHandler> t_requests = m_client != nullptr ? m_client->GetRequestHandler() : nullptr;
    CefRefPtr<CefLoadHandler> t_load = m_client != nullptr ? m_client->GetLoadHandler() : nullptr;
    if (t_requests != nullptr)
    {
        CefRefPtr<ceflayer::Request> t_request = new ceflayer::Request(p_url, TT_EXPLICIT);
        // The client may refuse the load in either call, by returning true from the first or
        // RV_CANCEL from the second. It may also close the browser inside them, hence the closed
        // test after each. Nothing has changed yet at this point, so the old page stays.
        if (t_requests->OnBeforeBrowse(this, m_frame, t_request.get(), false, false) || closed() ||
            t_requests->OnBeforeResourceLoad(this, m_frame, t_request.get(), new ceflayer::RequestCallback()) == RV_CANCEL ||
            closed())
            return;
    }
    Fetched t_fetched;
    if (p_markup != nullptr)
        t_fetched.markup = *p_markup;
    else
        t_fetched = Fetch(p_url);
    if (t_fetched.error == ERR_UNKNOWN_URL_SCHEME)
    {
        if (t_load != nullptr)
            t_load->OnLoadError(this, m_frame, t_fetched.error, CefString(t_fetched.error_text), CefString(p_url));
        return;
    }
    if (p_record)
    {
        // Loading a new page after going back drops the entries ahead. With A, B and C and the
        // index at A, loading D leaves A and D with the index at 1.
        if (!m_history.empty())
            m_history.resize(m_history_index + 1);
        m_history.emplace_back(p_url, p_markup != nullptr ? std::optional<std::string>(*p_markup) : std::nullopt);
        m_history_index = m_history.size() - 1;
    }
    loadingState(true);
    bool t_failed = t_fetched.error != ERR_NONE;
    // A failed load becomes a page with its URL but no title or markup. The handler names are
    // carried over, so the list the client sent once still holds for the next page.
    m_page = PageState{p_url, t_failed ? std::string() : PageTitle(t_fetched.markup), t_failed ? std::string() : t_fetched.markup,
                       {}, m_page.handlers};
    {
        std::lock_guard<std::mutex> t_guard(m_lock);
        m_url = p_url;
        m_title = m_page.title;
    }
    if (t_load != nullptr)
    {
        if (t_failed)
            t_load->OnLoadError(this, m_frame, t_fetched.error, CefString(t_fetched.error_text), CefString(p_url));
        t_load->OnLoadStart(this, m_frame, TT_EXPLICIT);
    }
    // Scripts run between the start and end callbacks. Their results are not sent, but a handler
    // they call does reach the client, which may close the browser, so this is asked again before
    // each script.
    if (!t_failed)
        for (const std::string &t_script : PageScripts(m_page.markup))
            if (!closed())
                evaluate(t_script, false);
    if (t_load != nullptr && !closed())
        t_load->OnLoadEnd(this, m_frame, t_failed ? 0 : 200);
    if (!closed())
        loadingState(false);
    // The window is fetched again under the lock, because a callback above may have closed the
    // browser and set it to null.
    HWND t_window = nullptr;
    {
        std::lock_guard<std::mutex> t_guard(m_lock);
        t_window = m_window;
    }
    if (t_window != nullptr)
        InvalidateRect(t_window, nullptr, FALSE);
}

void Browser::step(int p_offset)
{
    if (m_history.empty())
        return;
    // Moving past either end does nothing. Zero passes both tests, which is how Reload reaches the
    // current entry.
    if ((p_offset < 0 && m_history_index == 0) || (p_offset > 0 && m_history_index + 1 >= m_history.size()))
        return;
    m_history_index = size_t(ptrdiff_t(m_history_index) + p_offset);
    // A copy, since load gets a pointer to the text in it. A pointer into m_history would depend
    // on the history staying put while load runs.
    std::pair<std::string, std::optional<std::string>> t_entry = m_history[m_history_index];
    load(t_entry.first, t_entry.second ? &*t_entry.second : nullptr, false);
}

// A message from the page's side to the client, as the page process would
// send it.
void Browser::fromPage(const char *p_name, CefRefPtr<CefListValue> p_arguments)
{
    if (m_client != nullptr && p_arguments != nullptr)
        (void)m_client->OnProcessMessageReceived(this, PID_RENDERER,
                                                 ceflayer::NewProcessMessage(CefString(p_name), p_arguments));
}

CefRefPtr<CefListValue> ListOf(const std::vector<ScriptValue> &p_values);

// Stores one script value in a list, recursing through ListOf for arrays. Kinds without a case of
// their own become null.
bool SetElement(CefRefPtr<CefListValue> x_list, size_t p_index, const ScriptValue &p_value)
{
    switch (p_value.kind)
    {
    case ScriptValue::kBool:
        return x_list->SetBool(p_index, p_value.boolean);
    case ScriptValue::kNumber:
        // Whole numbers that fit go in as int and the rest as double: 3 is an int, while 2.5 and
        // 3000000000 are doubles. NaN is unequal to itself, so it takes the double path too. The
        // range is tested before the cast because converting an out-of-range double to int is
        // undefined.
        if (p_value.number == std::floor(p_value.number) && p_value.number >= INT_MIN && p_value.number <= INT_MAX)
            return x_list->SetInt(p_index, int(p_value.number));
        return x_list->SetDouble(p_index, p_value.number);
    case ScriptValue::kString:
        return x_list->SetString(p_index, CefString(p_value.text));
    case ScriptValue::kArray:
        return x_list->SetList(p_index, ListOf(p_value.items));
    default:
        return x_list->SetNull(p_index);
    }
}

CefRefPtr<CefListValue> ListOf(const std::vector<ScriptValue> &p_values)
{
    CefRefPtr<CefListValue> t_list = ceflayer::NewList();
    for (size_t i = 0; i < p_values.size(); i++)
        (void)SetElement(t_list, i, p_values[i]);
    return t_list;
}

// Runs a script against the page on the UI thread. Each handler the script calls reaches the
// client during the run, as a message holding the handler's name and the list of its arguments.
// With p_answer a result message follows: a success flag, then the value or the error text. Page
// scripts and ExecuteJavaScript ask for no answer.
void Browser::evaluate(const std::string &p_script, bool p_answer)
{
    CefRefPtr<Browser> t_self = this;
    ScriptValue t_value;
    std::string t_error;
    bool t_success = RunScript(
        p_script, m_page,
        [this](const std::string &p_handler, const std::vector<ScriptValue> &p_arguments) {
            CefRefPtr<CefListValue> t_call = ceflayer::NewList();
            t_call->SetString(0, CefString(p_handler));
            t_call->SetList(1, ListOf(p_arguments));
            fromPage(kTQCefMessageJsHandler, t_call);
        },
        t_value, t_error);
    {
        // The script may have changed the title, so the copy that other threads read is renewed
        // even when the script failed.
        std::lock_guard<std::mutex> t_guard(m_lock);
        m_title = m_page.title;
    }
    // A handler called from the script may have closed the browser, and a closed one sends no
    // answer.
    if (!p_answer || closed())
        return;
    CefRefPtr<CefListValue> t_answer = ceflayer::NewList();
    t_answer->SetBool(0, t_success);
    if (!t_success)
        t_answer->SetString(1, CefString(t_error));
    else if (t_value.kind == ScriptValue::kNumber && t_value.number == std::floor(t_value.number) &&
             t_value.number >= INT_MIN && t_value.number <= INT_MAX)
        t_answer->SetInt(1, int(t_value.number));
    else if (t_value.kind == ScriptValue::kUndefined || t_value.kind == ScriptValue::kNull)
        t_answer->SetString(1, CefString());
    else
        t_answer->SetString(1, CefString(ScriptValueText(t_value)));
    fromPage(kTQCefMessageResult, t_answer);
}

// Hands the visitor the markup, or the markup without its tags: "<b>Hi</b> you" gives "Hi you".
// The visitor is called on the UI thread, after the loads queued before the request.
void Browser::source(CefRefPtr<CefStringVisitor> p_visitor, bool p_text)
{
    if (!p_text)
    {
        p_visitor->Visit(CefString(m_page.markup));
        return;
    }
    std::string t_text;
    bool t_in_tag = false;
    for (char c : m_page.markup)
    {
        if (c == '<')
            t_in_tag = true;
        else if (c == '>')
            t_in_tag = false;
        else if (!t_in_tag)
            t_text.push_back(c);
    }
    p_visitor->Visit(CefString(t_text));
}

// Plays the page process for messages from the client. One message replaces the list of handler
// names, the other runs a script and has its result sent back. Other names are ignored.
void Browser::renderer(CefRefPtr<CefProcessMessage> p_message)
{
    std::string t_name = p_message->GetName().ToString();
    CefRefPtr<CefListValue> t_arguments = p_message->GetArgumentList();
    if (t_name == kTQCefMessageSetJsHandlerList)
    {
        CefRefPtr<CefListValue> t_names = t_arguments != nullptr ? t_arguments->GetList(0) : nullptr;
        // The old names go first, so a message without a list leaves no handlers. Entries that are
        // not strings, or are empty, are skipped.
        m_page.handlers.clear();
        for (size_t i = 0; t_names != nullptr && i < t_names->GetSize(); i++)
            if (t_names->GetType(i) == VTYPE_STRING && !t_names->GetString(i).empty())
                m_page.handlers.push_back(t_names->GetString(i).ToString());
    }
    else if (t_name == kTQCefMessageExecuteScript)
        evaluate(t_arguments != nullptr ? t_arguments->GetString(0).ToString() : std::string(), true);
}

std::string PathOf(const cef_string_t *p_path)
{
    return CefString(p_path).ToString();
}

// Deletes a file, or a directory with everything in it. A path that is already gone counts as
// success, so something that vanishes during the walk does not fail it. False means that something
// could not be removed.
bool RemoveTree(const std::wstring &p_path)
{
    DWORD t_attributes = GetFileAttributesW(p_path.c_str());
    if (t_attributes == INVALID_FILE_ATTRIBUTES)
        return GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND;
    // A directory that is a reparse point, such as a junction, is removed as a link. Walking into
    // it would delete the files of the directory it points to.
    if ((t_attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 || (t_attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return (t_attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? RemoveDirectoryW(p_path.c_str()) != 0
                                                              : DeleteFileW(p_path.c_str()) != 0;
    WIN32_FIND_DATAW t_found;
    HANDLE t_find = FindFirstFileW((p_path + L"\\*").c_str(), &t_found);
    bool t_done = true;
    if (t_find != INVALID_HANDLE_VALUE)
    {
        do
        {
            std::wstring t_name = t_found.cFileName;
            // The recursive call stands before t_done, so the other entries are still removed
            // after one has failed. The other way round, the first failure would short-circuit the
            // rest.
            if (t_name != L"." && t_name != L"..")
                t_done = RemoveTree(p_path + L"\\" + t_name) && t_done;
        } while (FindNextFileW(t_find, &t_found));
        FindClose(t_find);
    }
    return RemoveDirectoryW(p_path.c_str()) != 0 && t_done;
}

// ---- the entry points ----

int cef_execute_process(const cef_main_args_t *, CefApp *, void *)
{
    // The page runs in this program: every caller is the browser.
    return -1;
}

// Returns 1 once the UI thread runs and the application has been told, and 0 when it is already
// initialized, the settings ask for another kind of message loop, or the event or thread can't be
// made. A failure leaves no handle open.
int cef_initialize(const cef_main_args_t *, const cef_settings_t *p_settings, CefApp *p_application, void *)
{
    Runtime &t_runtime = TheRuntime();
    // The page model runs its own UI thread and knows no other loop.
    if (t_runtime.initialized || p_settings == nullptr || p_settings->multi_threaded_message_loop == 0)
        return 0;
    CefRefPtr<ceflayer::CommandLine> t_command_line =
        new ceflayer::CommandLine(PathOf(&p_settings->browser_subprocess_path));
    if (p_application != nullptr)
        p_application->OnBeforeCommandLineProcessing(CefString(), t_command_line.get());
    // An auto-reset event: a wake set while the UI thread is busy is kept until its next wait,
    // which then returns at once.
    t_runtime.wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (t_runtime.wake == nullptr)
        return 0;
    t_runtime.stopping = false;
    // Created suspended so that thread_id is stored before the thread runs; OnUiThread compares
    // against it.
    t_runtime.thread = CreateThread(nullptr, 0, UiThreadMain, nullptr, CREATE_SUSPENDED, &t_runtime.thread_id);
    if (t_runtime.thread == nullptr)
    {
        CloseHandle(t_runtime.wake);
        t_runtime.wake = nullptr;
        return 0;
    }
    ResumeThread(t_runtime.thread);
    t_runtime.application = p_application;
    t_runtime.initialized = true;
    if (p_application != nullptr)
        if (CefRefPtr<CefBrowserProcessHandler> t_handler = p_application->GetBrowserProcessHandler())
            (void)RunOnUiThread([t_handler] { t_handler->OnContextInitialized(); });
    return 1;
}

void cef_do_message_loop_work()
{
    // The UI thread does the work.
}

// The order matters: the browsers are closed while the thread still takes tasks, then the thread
// is told to stop and waited for, and only then are its handles closed. The function does nothing
// when the runtime is not initialized.
void cef_shutdown()
{
    Runtime &t_runtime = TheRuntime();
    if (!t_runtime.initialized)
        return;
    (void)RunOnUiThread([&t_runtime] {
        // A copy of the list, because CloseBrowser on this thread runs close at once, which erases
        // the browser from the original while the loop goes on.
        std::vector<CefRefPtr<Browser>> t_browsers = t_runtime.browsers;
        for (CefRefPtr<Browser> &t_browser : t_browsers)
            t_browser->CloseBrowser(true);
        t_runtime.browsers.clear();
    });
    {
        std::lock_guard<std::mutex> t_guard(t_runtime.lock);
        t_runtime.stopping = true;
    }
    SetEvent(t_runtime.wake);
    (void)WaitAnsweringSentMessages(t_runtime.thread);
    CloseHandle(t_runtime.thread);
    CloseHandle(t_runtime.wake);
    {
        std::lock_guard<std::mutex> t_guard(t_runtime.lock);
        // With no thread recorded, Post refuses tasks, so a browser the client still holds can no
        // longer queue anything. Clearing the queue drops the references its tasks held.
        t_runtime.thread = nullptr;
        t_runtime.wake = nullptr;
        t_runtime.thread_id = 0;
        t_runtime.tasks.clear();
    }
    t_runtime.application = nullptr;
    t_runtime.initialized = false;
}

// Creates the window and calls OnAfterCreated on the UI thread before it returns. The first load
// is only queued, so it starts after that callback. Returns null without a client, before
// initialization, or when the task could not be run.
CefBrowser *cef_browser_host_create_browser_sync(const cef_window_info_t *p_window_info, CefClient *p_client,
                                                 const cef_string_t *p_url, const cef_browser_settings_t *,
                                                 CefRequestContext *)
{
    Runtime &t_runtime = TheRuntime();
    if (!t_runtime.initialized || p_client == nullptr)
        return nullptr;
    CefRefPtr<Browser> t_browser = new Browser(t_runtime.next_identifier++, p_client);
    cef_window_info_t t_info = p_window_info != nullptr ? *p_window_info : cef_window_info_t{};
    std::string t_url = CefString(p_url).ToString();
    // Capturing the locals by reference works because RunOnUiThread returns either after the task
    // has run or when it no longer can.
    bool t_ran = RunOnUiThread([&] {
        t_browser->makeWindow(t_info);
        t_runtime.browsers.push_back(t_browser);
        if (CefRefPtr<CefLifeSpanHandler> t_handler = p_client->GetLifeSpanHandler())
            t_handler->OnAfterCreated(t_browser.get());
    });
    if (!t_ran)
        return nullptr;
    if (!t_url.empty())
        t_browser->GetMainFrame()->LoadURL(CefString(t_url));
    // The result is a raw pointer, so a reference is added for the caller to take over. Without
    // it, the pointer would rely on the runtime's list, which lets go when the browser closes.
    t_browser->AddRef();
    return t_browser.get();
}

CefProcessMessage *cef_process_message_create(const cef_string_t *p_name)
{
    CefRefPtr<CefProcessMessage> t_message = ceflayer::NewProcessMessage(CefString(p_name));
    // The local smart pointer drops its reference on return, so this one goes to the caller and
    // keeps the object alive. The creators below do the same.
    t_message->AddRef();
    return t_message.get();
}

CefListValue *cef_list_value_create()
{
    CefRefPtr<CefListValue> t_list = ceflayer::NewList();
    t_list->AddRef();
    return t_list.get();
}

CefDictionaryValue *cef_dictionary_value_create()
{
    CefRefPtr<CefDictionaryValue> t_dictionary = ceflayer::NewDictionary();
    t_dictionary->AddRef();
    return t_dictionary.get();
}

CefMenuModel *cef_menu_model_create()
{
    CefRefPtr<CefMenuModel> t_model = ceflayer::NewMenuModel();
    t_model->AddRef();
    return t_model.get();
}

// Makes a new directory in the user's temporary folder and writes its path to r_path. Creating the
// directory is itself the test that the name is free, so two programs can't both get the same one.
int cef_create_new_temp_directory(const cef_string_t *p_prefix, cef_string_t *r_path)
{
    if (r_path == nullptr)
        return 0;
    wchar_t t_folder[MAX_PATH + 1];
    DWORD t_length = GetTempPathW(MAX_PATH + 1, t_folder);
    // A result larger than the buffer is the size that would be needed, and the buffer then holds
    // no usable path.
    if (t_length == 0 || t_length > MAX_PATH)
        return 0;
    std::wstring t_prefix = Wide(CefString(p_prefix).ToString());
    static std::atomic<uint32_t> s_serial{0};
    for (int t_try = 0; t_try < 100; t_try++)
    {
        wchar_t t_suffix[32];
        // Joins the process id and the tick count plus a counter. Process 1234 at tick 5000 with
        // the counter at 0 gives "1234_5000"; a second call in the same tick gives "1234_5001".
        swprintf(t_suffix, 32, L"%lu_%lu", static_cast<unsigned long>(GetCurrentProcessId()),
                 static_cast<unsigned long>(GetTickCount() + s_serial++));
        std::wstring t_path = std::wstring(t_folder, t_length) + t_prefix + t_suffix;
        if (CreateDirectoryW(t_path.c_str(), nullptr))
        {
            std::string t_utf8 = Utf8(t_path.data(), t_path.size());
            return cefstrings::UTF8ToUTF16(t_utf8.data(), t_utf8.size(), r_path) ? 1 : 0;
        }
        // Only a taken name is worth another try with the next number. Any other error would come
        // back each time.
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            return 0;
    }
    return 0;
}

int cef_directory_exists(const cef_string_t *p_path)
{
    DWORD t_attributes = GetFileAttributesW(Wide(PathOf(p_path)).c_str());
    return t_attributes != INVALID_FILE_ATTRIBUTES && (t_attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? 1 : 0;
}

// An empty path is refused. A path whose attributes can't be read counts as already gone and
// returns 1. Without p_recursive, a directory is removed only if it is empty.
int cef_delete_file(const cef_string_t *p_path, int p_recursive)
{
    std::wstring t_path = Wide(PathOf(p_path));
    if (t_path.empty())
        return 0;
    DWORD t_attributes = GetFileAttributesW(t_path.c_str());
    if (t_attributes == INVALID_FILE_ATTRIBUTES)
        return 1;
    if ((t_attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return DeleteFileW(t_path.c_str()) ? 1 : 0;
    return (p_recursive != 0 ? RemoveTree(t_path) : RemoveDirectoryW(t_path.c_str()) != 0) ? 1 : 0;
}

const char *cef_api_hash(int)
{
    // The same hash for any argument, as one API version is modelled.
    return TQ_CEF_API_HASH;
}

int cef_string_utf8_to_utf16(const char *p_source, size_t p_length, cef_string_utf16_t *r_output)
{
    return cefstrings::UTF8ToUTF16(p_source, p_length, r_output) ? 1 : 0;
}

int cef_string_utf16_to_utf8(const char16_t *p_source, size_t p_length, cef_string_utf8_t *r_output)
{
    return cefstrings::UTF16ToUTF8(p_source, p_length, r_output) ? 1 : 0;
}

int cef_string_wide_to_utf16(const wchar_t *p_source, size_t p_length, cef_string_utf16_t *r_output)
{
    return cefstrings::WideToUTF16(p_source, p_length, r_output) ? 1 : 0;
}

int cef_string_utf16_set(const char16_t *p_source, size_t p_length, cef_string_utf16_t *r_output, int p_copy)
{
    return cefstrings::SetUTF16(p_source, p_length, r_output, p_copy != 0) ? 1 : 0;
}

int cef_string_utf16_cmp(const cef_string_utf16_t *a, const cef_string_utf16_t *b)
{
    return cefstrings::CompareUTF16(a, b);
}

void cef_string_utf16_clear(cef_string_utf16_t *p_string)
{
    cefstrings::ClearUTF16(p_string);
}

void cef_string_utf8_clear(cef_string_utf8_t *p_string)
{
    cefstrings::ClearUTF8(p_string);
}

}  // namespace
}  // namespace cefpagemodel

// Finds an entry point by its exact name, and returns null for a null or unknown name. The
// functions above are local to this source file, so the pointers given out here are how other code
// reaches them.
void *TQCefPageModelLookup(void *, const char *p_name)
{
    if (p_name == nullptr)
        return nullptr;
// Expands to one comparison for each function in TQ_CEF_FUNCTIONS, the list that decides what can
// be found. A name added there needs a function of the same name in the namespace above, or this
// does not compile.
#define TQ_CEF_LOOKUP_ENTRY(name, result, parameters)                                                                  \
    if (std::strcmp(p_name, #name) == 0)                                                                               \
        return reinterpret_cast<void *>(&cefpagemodel::name);
    TQ_CEF_FUNCTIONS(TQ_CEF_LOOKUP_ENTRY)
#undef TQ_CEF_LOOKUP_ENTRY
    return nullptr;
}
