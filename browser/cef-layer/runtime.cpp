// The runtime: one page process a browser, started with a stream socket as
// its fd 3, and the message-loop step that reads every pipe and calls the
// clients back. Popups have no process: the page process only reports that
// a page asked for one, and the popup browser made for it carries the URL
// to its client's OnBeforeBrowse.
#include "browser/cef-layer/runtime.h"

#include "browser/cef-layer/channel.h"
#include "browser/cef-layer/objects.h"
#include "browser/cef-layer/values.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <ftw.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Exports the C entry points a client program calls and keeps one Browser object for each page or
// popup behind them. cef_initialize has to succeed first: it stores the page program's path and
// switches in the shared Runtime, from which each creation builds its command line. A new browser
// must report its window before it is listed, announced to the client and sent its first URL.
// After that, calls on Browser and Frame go out as messages, and cef_do_message_loop_work brings
// the answers and events in through service() and dispatch(). Process ids pass from a browser to
// Runtime::exited, where Reap or cef_shutdown collects them. No lock guards this state, so the
// calls belong on one thread.
extern char **environ;

// C linkage keeps the plain function name in the symbol table, and default visibility exports it
// even when the library is built with hidden symbols.
#define TQ_CEF_EXPORT extern "C" __attribute__((visibility("default")))

namespace ceflayer
{
namespace
{

class Browser;

struct Runtime
{
    bool initialized = false;
    std::string subprocess;
    // Name and value pairs left after the application edited the command line in cef_initialize;
    // they are replayed for every page process.
    std::vector<std::pair<std::string, std::string>> switches;
    CefRefPtr<CefApp> application;
    // Each entry holds a counted reference. CloseBrowser takes a browser out, while terminated()
    // leaves it listed until the client closes it.
    std::vector<CefRefPtr<Browser>> browsers;
    // Pages and popups draw from the same counter, and a page that fails to report its window
    // still uses up its number. Shutdown does not reset it, so an identifier is not handed out
    // again after a restart.
    int next_identifier = 1;
    // Page processes that ended their pipe but were not yet reaped.
    std::vector<pid_t> exited;
};

// The object is made on first use and not deleted, so no static destructor takes it away from a
// Browser that is released late and still has to record its process id.
Runtime &TheRuntime()
{
    static Runtime *s_runtime = new Runtime();
    return *s_runtime;
}

// Collects ended processes without blocking. waitpid gives 0 for one still running, which stays
// for the next call; a reaped process and an error such as "not our child" both remove the entry.
void Reap()
{
    std::vector<pid_t> &t_exited = TheRuntime().exited;
    for (size_t i = 0; i < t_exited.size();)
    {
        pid_t t_result = waitpid(t_exited[i], nullptr, WNOHANG);
        // The index moves on only past an entry that stays, since erasing shifts the next one into
        // place. With 101 running and 102 ended, i goes from 0 to 1, 102 is erased, and the loop
        // stops at size 1.
        if (t_result == 0)
            i++;
        else
            t_exited.erase(t_exited.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

cefchannel::Message MakeMessage(uint8_t p_kind, std::vector<cefchannel::Value> p_args = {})
{
    cefchannel::Message t_message;
    t_message.kind = p_kind;
    t_message.args = std::move(p_args);
    return t_message;
}

// Copies arguments 1 to 6 of a kContextMenu message, so the client may keep the object after the
// callback. A missing or wrongly typed argument becomes 0, false or an empty string. The request
// id at 0 and the items at 7 are handled by contextMenu().
class ContextMenuParams : public CefContextMenuParams
{
public:
    explicit ContextMenuParams(const cefchannel::Message &p_message)
        : m_x(p_message.intAt(1)), m_y(p_message.intAt(2)), m_link(p_message.stringAt(3)),
          m_page(p_message.stringAt(4)), m_selection(p_message.stringAt(5)), m_editable(p_message.boolAt(6))
    {
    }
    int GetXCoord() override { return m_x; }
    int GetYCoord() override { return m_y; }
    CefString GetLinkUrl() override { return m_link; }
    CefString GetPageUrl() override { return m_page; }
    CefString GetSelectionText() override { return m_selection; }
    bool IsEditable() override { return m_editable; }

private:
    int m_x, m_y;
    CefString m_link, m_page, m_selection;
    bool m_editable;
    IMPLEMENT_REFCOUNTING(ContextMenuParams);
};

class DragData : public CefDragData
{
public:
    explicit DragData(const cefchannel::Message &p_message)
        : m_link(p_message.boolAt(1)), m_url(p_message.stringAt(2)), m_text(p_message.stringAt(3))
    {
    }
    bool IsLink() override { return m_link; }
    // A link takes precedence: dragging a link with text gives IsLink true and IsFragment false,
    // although GetFragmentText still returns the text. Text without a link is a fragment.
    bool IsFragment() override { return !m_link && !m_text.empty(); }
    bool IsFile() override { return false; }
    CefString GetLinkURL() override { return m_url; }
    CefString GetFragmentText() override { return m_text; }

private:
    bool m_link;
    CefString m_url, m_text;
    IMPLEMENT_REFCOUNTING(DragData);
};

class Frame;

// One object serves as both browser and host, with a single reference count, so GetHost and
// GetBrowser return the same instance. It ends in two separate ways: m_closed means the client is
// done with it, m_terminated means the pipe has ended while the client still holds an open
// browser.
class Browser : public CefBrowser, public CefBrowserHost
{
public:
    Browser(int p_identifier, CefRefPtr<CefClient> p_client, pid_t p_pid, int p_descriptor,
            cef_window_handle_t p_window, bool p_popup, cef_window_handle_t p_opener);
    ~Browser() override;

    // CefBrowser
    CefRefPtr<CefBrowserHost> GetHost() override { return this; }
    bool CanGoBack() override { return m_can_go_back; }
    void GoBack() override { send(MakeMessage(cefchannel::kGoBack)); }
    bool CanGoForward() override { return m_can_go_forward; }
    void GoForward() override { send(MakeMessage(cefchannel::kGoForward)); }
    bool IsLoading() override { return m_loading; }
    void Reload() override { send(MakeMessage(cefchannel::kReload, {cefchannel::Value::Bool(false)})); }
    void ReloadIgnoreCache() override { send(MakeMessage(cefchannel::kReload, {cefchannel::Value::Bool(true)})); }
    void StopLoad() override { send(MakeMessage(cefchannel::kStop)); }
    int GetIdentifier() override { return m_identifier; }
    bool IsSame(CefRefPtr<CefBrowser> p_other) override
    {
        return p_other != nullptr && p_other->GetIdentifier() == m_identifier;
    }
    bool IsPopup() override { return m_popup; }
    // Turns true as soon as a load starts or a popup is announced, before any content has arrived.
    bool HasDocument() override { return !m_url.empty(); }
    CefRefPtr<CefFrame> GetMainFrame() override;
    CefRefPtr<CefFrame> GetFocusedFrame() override { return GetMainFrame(); }
    CefRefPtr<CefFrame> GetFrame(int64 p_identifier) override;
    size_t GetFrameCount() override { return 1; }
    bool SendProcessMessage(CefProcessId p_target, CefRefPtr<CefProcessMessage> p_message) override;

    // CefBrowserHost
    CefRefPtr<CefBrowser> GetBrowser() override { return this; }
    void CloseBrowser(bool p_force) override;
    // Reads as 0 after closing, so the client is not given the id of a window whose page process
    // has been told to go. Popups are created with 0.
    cef_window_handle_t GetWindowHandle() override { return m_closed ? 0 : m_window; }
    cef_window_handle_t GetOpenerWindowHandle() override { return m_opener; }
    CefRefPtr<CefClient> GetClient() override { return m_client; }
    CefRefPtr<CefNavigationEntry> GetVisibleNavigationEntry() override;
    void SetFocus(bool p_focus) override { send(MakeMessage(cefchannel::kFocus, {cefchannel::Value::Bool(p_focus)})); }
    void WasResized() override {}
    void WasHidden(bool) override {}

    // For the frame.
    bool send(const cefchannel::Message &p_message) { return !m_closed && m_channel.send(p_message); }
    const std::string &url() const { return m_url; }
    // The number goes out with the kGetSource request and comes back in kSource, which is how an
    // answer finds its visitor. Numbers start at 1 and count separately in each browser.
    int32_t addVisitor(CefRefPtr<CefStringVisitor> p_visitor)
    {
        int32_t t_id = m_next_request++;
        m_visitors[t_id] = p_visitor;
        return t_id;
    }
    // Used when the request could not be sent, as no answer will come to release the visitor.
    void dropVisitor(int32_t p_id) { m_visitors.erase(p_id); }

    // Reads the pipe and handles every whole message; handles the process's end.
    void service();
    // Waits for the page process to report its window; false when it ends or
    // the time runs out first.
    bool awaitWindow(int p_milliseconds);
    // Ends the process of a browser that never came up.
    void abandon();
    bool closed() const { return m_closed; }
    // Gives -1 once the pipe is finished, and for a popup, whose channel was made with -1.
    // WaitForWork leaves such browsers out of its poll.
    int descriptor() const { return m_closed || m_terminated ? -1 : m_channel.descriptor(); }
    pid_t pid() const { return m_pid; }
    // A popup's first navigation: its URL goes to the client's OnBeforeBrowse.
    void announcePopup(const std::string &p_url, bool p_user_gesture);

private:
    void dispatch(const cefchannel::Message &p_message);
    void terminated();
    void beforeBrowse(const cefchannel::Message &p_message);
    void popup(const cefchannel::Message &p_message);
    void authRequest(const cefchannel::Message &p_message);
    void contextMenu(const cefchannel::Message &p_message);
    void dragEnter(const cefchannel::Message &p_message);

    int m_identifier;
    CefRefPtr<CefClient> m_client;
    // Above zero only while this object is responsible for the process. Whoever reaps it or queues
    // it in Runtime::exited sets this to 0, so the same id is not signalled or waited for twice.
    // Popups start with 0.
    pid_t m_pid;
    cefchannel::Channel m_channel;
    cef_window_handle_t m_window;
    bool m_popup;
    cef_window_handle_t m_opener;
    bool m_closed = false;
    bool m_terminated = false;
    bool m_loading = false;
    bool m_can_go_back = false;
    bool m_can_go_forward = false;
    // Follows load start and load end, or the announced popup URL. The m_entry fields change
    // separately, when a kEntry message arrives, so the two URLs can differ for a while.
    std::string m_url;
    std::string m_entry_url;
    std::string m_entry_title;
    bool m_entry_secure = false;
    int m_entry_status = 0;
    // A raw pointer with one reference taken by hand in the constructor and given back in the
    // destructor, so it is valid for the browser's whole life.
    Frame *m_frame = nullptr;
    int32_t m_next_request = 1;
    std::map<int32_t, CefRefPtr<CefStringVisitor>> m_visitors;

    IMPLEMENT_REFCOUNTING(Browser);
};

// The main frame; the only one this runtime reports (the page process sees
// no sub-frame loads).
class Frame : public CefFrame
{
public:
    explicit Frame(Browser *p_browser) : m_browser(p_browser) {}
    // Called from the browser's destructor. A frame the client still holds then turns inert:
    // commands do nothing, GetURL is empty and GetBrowser returns null.
    void detach() { m_browser = nullptr; }

    // A browser whose page process has ended but which is not closed still counts as valid here.
    bool IsValid() override { return m_browser != nullptr && !m_browser->closed(); }
    void Undo() override { edit("Undo"); }
    void Redo() override { edit("Redo"); }
    void Cut() override { edit("Cut"); }
    void Copy() override { edit("Copy"); }
    void Paste() override { edit("Paste"); }
    void Delete() override { edit("Delete"); }
    void SelectAll() override { edit("SelectAll"); }
    void GetSource(CefRefPtr<CefStringVisitor> p_visitor) override { visit(p_visitor, false); }
    void GetText(CefRefPtr<CefStringVisitor> p_visitor) override { visit(p_visitor, true); }
    void LoadURL(const CefString &p_url) override
    {
        if (m_browser != nullptr)
            m_browser->send(MakeMessage(cefchannel::kLoadURL, {cefchannel::Value::String(p_url.ToString())}));
    }
    void LoadString(const CefString &p_html, const CefString &p_url) override
    {
        if (m_browser != nullptr)
            m_browser->send(MakeMessage(cefchannel::kLoadString, {cefchannel::Value::String(p_html.ToString()),
                                                                  cefchannel::Value::String(p_url.ToString())}));
    }
    // The script's source URL and start line are dropped; only the text is sent, and no result
    // comes back.
    void ExecuteJavaScript(const CefString &p_code, const CefString &, int) override
    {
        if (m_browser != nullptr)
            m_browser->send(MakeMessage(cefchannel::kRunScript, {cefchannel::Value::String(p_code.ToString())}));
    }
    bool IsMain() override { return true; }
    bool IsFocused() override { return true; }
    CefString GetName() override { return CefString(); }
    // Has to match the number Browser::GetFrame accepts, or looking a frame up by its own
    // identifier would fail.
    int64 GetIdentifier() override { return 1; }
    CefRefPtr<CefFrame> GetParent() override { return nullptr; }
    CefString GetURL() override { return m_browser != nullptr ? CefString(m_browser->url()) : CefString(); }
    CefRefPtr<CefBrowser> GetBrowser() override { return m_browser; }

private:
    void edit(const char *p_command)
    {
        if (m_browser != nullptr)
            m_browser->send(MakeMessage(cefchannel::kEditCommand, {cefchannel::Value::String(p_command)}));
    }
    // The visitor is stored first because the request needs its number. The first call in a
    // browser sends {1, false} for source or {1, true} for text, and dispatch() calls the visitor
    // when kSource returns with 1. If the send fails, the visitor is released without being
    // called.
    void visit(CefRefPtr<CefStringVisitor> p_visitor, bool p_text)
    {
        if (m_browser == nullptr || p_visitor == nullptr)
            return;
        int32_t t_id = m_browser->addVisitor(p_visitor);
        if (!m_browser->send(MakeMessage(cefchannel::kGetSource,
                                         {cefchannel::Value::Int(t_id), cefchannel::Value::Bool(p_text)})))
            m_browser->dropVisitor(t_id);
    }

    // Not counted on purpose: the browser holds a reference to its frame, so a counted pointer
    // back would form a cycle and neither would be freed.
    Browser *m_browser;
    IMPLEMENT_REFCOUNTING(Frame);
};

// Answers the page process's authentication request once; a callback
// dropped unanswered refuses.
class AuthCallback : public CefAuthCallback
{
public:
    // Holds a counted reference to the browser until the question is answered, so a client may
    // keep the callback and answer from a later loop step.
    AuthCallback(CefRefPtr<Browser> p_browser, int32_t p_id) : m_browser(p_browser), m_id(p_id) {}
    ~AuthCallback() override { Cancel(); }
    void Continue(const CefString &p_user, const CefString &p_password) override
    {
        answer(true, p_user.ToString(), p_password.ToString());
    }
    void Cancel() override { answer(false, std::string(), std::string()); }

private:
    // The first answer wins. It clears m_browser, so a later Continue or Cancel, including the one
    // from the destructor, returns at once and sends nothing.
    void answer(bool p_proceed, const std::string &p_user, const std::string &p_password)
    {
        if (m_browser == nullptr)
            return;
        m_browser->send(MakeMessage(cefchannel::kAuthAnswer,
                                    {cefchannel::Value::Int(m_id), cefchannel::Value::Bool(p_proceed),
                                     cefchannel::Value::String(p_user), cefchannel::Value::String(p_password)}));
        // Also gives up the reference, so a callback the client keeps after answering does not
        // hold the browser in memory.
        m_browser = nullptr;
    }

    CefRefPtr<Browser> m_browser;
    int32_t m_id;
    IMPLEMENT_REFCOUNTING(AuthCallback);
};

// Takes over the process id and the descriptor, which the channel then owns. Popups pass 0 and -1.
Browser::Browser(int p_identifier, CefRefPtr<CefClient> p_client, pid_t p_pid, int p_descriptor,
                 cef_window_handle_t p_window, bool p_popup, cef_window_handle_t p_opener)
    : m_identifier(p_identifier), m_client(p_client), m_pid(p_pid), m_channel(p_descriptor), m_window(p_window),
      m_popup(p_popup), m_opener(p_opener)
{
    // The frame stores the plain pointer, so nothing touches the browser's own reference count
    // while it is still under construction.
    m_frame = new Frame(this);
    m_frame->AddRef();
}

Browser::~Browser()
{
    // Must come before Release, because a client may hold its own reference to the frame and would
    // otherwise be left with a dangling browser pointer.
    m_frame->detach();
    m_frame->Release();
    m_channel.close();
    // Reached with a process only if the last reference went without CloseBrowser, terminated() or
    // abandon() having run. The test also matters for kill itself, since process id 0 would signal
    // the caller's whole process group.
    if (m_pid > 0)
    {
        kill(m_pid, SIGTERM);
        TheRuntime().exited.push_back(m_pid);
    }
}

CefRefPtr<CefFrame> Browser::GetMainFrame()
{
    return m_frame;
}

CefRefPtr<CefFrame> Browser::GetFrame(int64 p_identifier)
{
    return p_identifier == 1 ? CefRefPtr<CefFrame>(m_frame) : nullptr;
}

// Accepts messages for the renderer side only. False also comes back for a null message, a closed
// browser or a failed send.
bool Browser::SendProcessMessage(CefProcessId p_target, CefRefPtr<CefProcessMessage> p_message)
{
    if (p_target != PID_RENDERER || p_message == nullptr)
        return false;
    return send(MakeMessage(cefchannel::kToPage, {cefchannel::Value::String(p_message->GetName().ToString()),
                                                 ListToChannel(p_message->GetArgumentList())}));
}

CefRefPtr<CefNavigationEntry> Browser::GetVisibleNavigationEntry()
{
    // Stays null until a kEntry message with a URL has arrived, even if a load has already started
    // and GetURL on the frame has a value.
    if (m_entry_url.empty())
        return nullptr;
    return new NavigationEntry(m_entry_url, m_entry_title, m_entry_secure, m_entry_status);
}

// The force flag is ignored and a second call does nothing. The order matters: the close message
// needs the open pipe, the state is settled next, and the client hears of it last.
void Browser::CloseBrowser(bool)
{
    if (m_closed)
        return;
    // Erasing the list entry below may drop the last other reference; this one keeps the object
    // alive until the client callback has returned.
    CefRefPtr<Browser> t_self = this;
    (void)m_channel.send(MakeMessage(cefchannel::kClose));
    // Set before any client code runs, so a nested CloseBrowser returns at once and send()
    // refuses.
    m_closed = true;
    m_channel.close();
    // Visitors still waiting are released without a Visit call.
    m_visitors.clear();
    // The process ends when it sees its pipe close; reaped from the loop.
    if (m_pid > 0)
        TheRuntime().exited.push_back(m_pid);
    m_pid = 0;
    std::vector<CefRefPtr<Browser>> &t_browsers = TheRuntime().browsers;
    for (auto t_browser = t_browsers.begin(); t_browser != t_browsers.end(); ++t_browser)
        if (t_browser->get() == this)
        {
            t_browsers.erase(t_browser);
            break;
        }
    // By now the browser has left the list, so ProcessOf returns 0 for it inside OnBeforeClose.
    if (m_client != nullptr)
        if (CefRefPtr<CefLifeSpanHandler> t_handler = m_client->GetLifeSpanHandler())
            t_handler->OnBeforeClose(this);
}

// Looks for a buffered message before waiting, as one read may already have brought the whole
// frame. It runs before the browser is listed, so service() does not compete for the same input.
bool Browser::awaitWindow(int p_milliseconds)
{
    cefchannel::Message t_message;
    while (!m_channel.next(t_message))
        if (!m_channel.wait(p_milliseconds))
            return false;
    // The window report has to be the first message; any other kind makes the creation fail.
    if (t_message.kind != cefchannel::kCreated)
        return false;
    // An id such as 3000000000 is above the 32-bit signed limit of 2147483647 but exact in a
    // double. A missing or wrongly typed argument gives 0 and so a failure.
    m_window = static_cast<cef_window_handle_t>(t_message.doubleAt(0));
    return m_window != 0;
}

// For a browser the client has not been told about, so OnBeforeClose is not called. The wait may
// block because SIGKILL cannot be caught or ignored, and clearing m_pid keeps the destructor from
// signalling the process again.
void Browser::abandon()
{
    m_closed = true;
    m_channel.close();
    if (m_pid > 0)
    {
        kill(m_pid, SIGKILL);
        (void)waitpid(m_pid, nullptr, 0);
        m_pid = 0;
    }
}

void Browser::service()
{
    if (m_closed)
        return;
    // A callback may close this browser and release every other reference while the loop is still
    // using its members.
    CefRefPtr<Browser> t_self = this;
    // The result is kept and acted on after the loop, so messages the page process wrote just
    // before it ended still reach the client ahead of the termination notice.
    bool t_alive = m_channel.pump();
    cefchannel::Message t_message;
    // m_closed is tested before each message because any dispatch can run client code that closes
    // the browser; what is left in the buffer is then dropped.
    while (!m_closed && m_channel.next(t_message))
        dispatch(t_message);
    // The channel can also be broken by a malformed stream found in next(), even though the pump
    // went well.
    if (!m_closed && (!t_alive || !m_channel.open()))
        terminated();
}

// Runs its body once. The browser stays in the runtime's list, so later loop steps reach it again
// and the flag stops a second notice.
void Browser::terminated()
{
    if (m_terminated)
        return;
    m_terminated = true;
    m_channel.close();
    m_visitors.clear();
    // Stands unless a signal ended the process. SIGKILL becomes TS_PROCESS_WAS_KILLED and another
    // signal such as SIGSEGV becomes TS_PROCESS_CRASHED, while an ordinary exit, even with code 0,
    // keeps this value.
    cef_termination_status_t t_status = TS_ABNORMAL_TERMINATION;
    if (m_pid > 0)
    {
        int t_wait = 0;
        // Must not block, since the pipe can end shortly before the process does. A result of 0
        // means it is still running, so the id goes to Reap and the status stays abnormal.
        pid_t t_result = waitpid(m_pid, &t_wait, WNOHANG);
        if (t_result == m_pid)
        {
            if (WIFSIGNALED(t_wait))
                t_status = WTERMSIG(t_wait) == SIGKILL ? TS_PROCESS_WAS_KILLED : TS_PROCESS_CRASHED;
        }
        else if (t_result == 0)
            TheRuntime().exited.push_back(m_pid);
        m_pid = 0;
    }
    if (m_client != nullptr)
        if (CefRefPtr<CefRequestHandler> t_handler = m_client->GetRequestHandler())
            t_handler->OnRenderProcessTerminated(this, t_status);
}

// Turns one message into stored state and client callbacks. State is updated before the callback,
// so a client that asks the browser from inside it sees the new values. Unknown kinds are ignored,
// and arguments of the wrong type fall back to the defaults of the Message accessors.
void Browser::dispatch(const cefchannel::Message &p_message)
{
    CefRefPtr<CefLoadHandler> t_load = m_client != nullptr ? m_client->GetLoadHandler() : nullptr;
    switch (p_message.kind)
    {
    case cefchannel::kLoadStart:
        m_url = p_message.stringAt(0);
        m_loading = true;
        if (t_load != nullptr)
            t_load->OnLoadStart(this, m_frame, static_cast<cef_transition_type_t>(p_message.intAt(1)));
        break;
    // Does not clear m_loading; that waits for the kLoadingState message, which also brings the
    // back and forward flags.
    case cefchannel::kLoadEnd:
        m_url = p_message.stringAt(0);
        if (t_load != nullptr)
            t_load->OnLoadEnd(this, m_frame, p_message.intAt(1));
        break;
    case cefchannel::kLoadError:
        if (t_load != nullptr)
            t_load->OnLoadError(this, m_frame, static_cast<cef_errorcode_t>(p_message.intAt(0, ERR_FAILED)),
                                CefString(p_message.stringAt(1)), CefString(p_message.stringAt(2)));
        break;
    case cefchannel::kLoadingState:
        m_loading = p_message.boolAt(0);
        m_can_go_back = p_message.boolAt(1);
        m_can_go_forward = p_message.boolAt(2);
        if (t_load != nullptr)
            t_load->OnLoadingStateChange(this, m_loading, m_can_go_back, m_can_go_forward);
        break;
    // Stored without telling the client, which picks it up when it next calls
    // GetVisibleNavigationEntry.
    case cefchannel::kEntry:
        m_entry_url = p_message.stringAt(0);
        m_entry_title = p_message.stringAt(1);
        m_entry_secure = p_message.boolAt(2);
        m_entry_status = p_message.intAt(3);
        break;
    case cefchannel::kBeforeBrowse:
        beforeBrowse(p_message);
        break;
    case cefchannel::kPopup:
        popup(p_message);
        break;
    case cefchannel::kFromPage: {
        // The second argument must be a list. If it is missing, of another type or cannot be
        // converted, the whole message is dropped.
        const cefchannel::Value *t_arguments = p_message.listAt(1);
        CefRefPtr<CefListValue> t_list = t_arguments != nullptr ? ListFromChannel(*t_arguments) : nullptr;
        if (t_list != nullptr && m_client != nullptr)
            (void)m_client->OnProcessMessageReceived(
                this, PID_RENDERER, NewProcessMessage(CefString(p_message.stringAt(0)), t_list));
        break;
    }
    case cefchannel::kSource: {
        // An unknown number is skipped, for example a repeated answer to a request already served.
        auto t_found = m_visitors.find(p_message.intAt(0));
        if (t_found == m_visitors.end())
            break;
        CefRefPtr<CefStringVisitor> t_visitor = t_found->second;
        // Removed before the call because Visit may request another source or close the browser,
        // both of which change the map. The local reference keeps the visitor alive meanwhile.
        m_visitors.erase(t_found);
        t_visitor->Visit(CefString(p_message.stringAt(1)));
        break;
    }
    case cefchannel::kAuthRequest:
        authRequest(p_message);
        break;
    case cefchannel::kContextMenu:
        contextMenu(p_message);
        break;
    case cefchannel::kDragEnter:
        dragEnter(p_message);
        break;
    default:
        break;
    }
}

// Asks the client about a navigation and sends the verdict under the same request id. Without a
// request handler the answer is to allow it with an empty user agent. For id 7, a client that sets
// User-Agent to "Test" and lets the load go on produces {7, true, "Test"}.
void Browser::beforeBrowse(const cefchannel::Message &p_message)
{
    int32_t t_id = p_message.intAt(0);
    std::string t_url = p_message.stringAt(1);
    bool t_user_gesture = p_message.boolAt(2);
    bool t_redirect = p_message.boolAt(3);
    // Both callbacks get this one object, so a header set in either is found afterwards. The
    // counted reference keeps it alive until the header has been read.
    CefRefPtr<Request> t_request = new Request(t_url, p_message.intAt(4));
    bool t_allow = true;
    std::string t_user_agent;
    CefRefPtr<CefRequestHandler> t_handler = m_client != nullptr ? m_client->GetRequestHandler() : nullptr;
    if (t_handler != nullptr)
    {
        // True means the client stops the navigation, and the second question is then skipped. It
        // is also skipped if the first callback closed the browser. From OnBeforeResourceLoad only
        // RV_CANCEL refuses.
        if (t_handler->OnBeforeBrowse(this, m_frame, t_request.get(), t_user_gesture, t_redirect))
            t_allow = false;
        else if (!m_closed &&
                 t_handler->OnBeforeResourceLoad(this, m_frame, t_request.get(), new RequestCallback()) == RV_CANCEL)
            t_allow = false;
        t_user_agent = t_request->userAgent();
    }
    // If a callback closed the browser, send() returns false and nothing goes out.
    send(MakeMessage(cefchannel::kNavigationAnswer, {cefchannel::Value::Int(t_id), cefchannel::Value::Bool(t_allow),
                                                     cefchannel::Value::String(t_user_agent)}));
}

void Browser::announcePopup(const std::string &p_url, bool p_user_gesture)
{
    // Set before the callback, so the popup's main frame already reports this URL when the client
    // asks.
    m_url = p_url;
    CefRefPtr<CefRequestHandler> t_handler = m_client != nullptr ? m_client->GetRequestHandler() : nullptr;
    // OnAfterCreated ran just before and may have closed the popup, hence the test. The result is
    // ignored because there is no page process whose navigation could be stopped.
    if (t_handler != nullptr && !m_closed)
        (void)t_handler->OnBeforeBrowse(this, m_frame, new Request(p_url, TT_LINK), p_user_gesture, false);
}

// The client can stop the popup by returning true from OnBeforePopup. Otherwise a browser object
// is made, listed, announced with OnAfterCreated and finally given its URL, in that order.
void Browser::popup(const cefchannel::Message &p_message)
{
    std::string t_url = p_message.stringAt(0);
    bool t_user_gesture = p_message.boolAt(2);
    CefRefPtr<CefLifeSpanHandler> t_handler = m_client != nullptr ? m_client->GetLifeSpanHandler() : nullptr;
    // Starts as the opener's client and is passed by reference, so the handler can put another in
    // its place. Setting it to null means no popup is made.
    CefRefPtr<CefClient> t_client = m_client;
    if (t_handler != nullptr)
    {
        // These objects only satisfy the callback's signature; changes the client makes to them
        // are not used afterwards.
        CefPopupFeatures t_features;
        CefWindowInfo t_window_info;
        CefBrowserSettings t_settings;
        bool t_no_script_access = false;
        if (t_handler->OnBeforePopup(this, m_frame, CefString(t_url), CefString(p_message.stringAt(1)),
                                     WOD_NEW_FOREGROUND_TAB, t_user_gesture, t_features, t_window_info, t_client,
                                     t_settings, &t_no_script_access))
            return;
    }
    if (t_client == nullptr)
        return;
    Runtime &t_runtime = TheRuntime();
    CefRefPtr<Browser> t_popup = new Browser(t_runtime.next_identifier++, t_client, 0, -1, 0, true, m_window);
    // Listed before OnAfterCreated, so a client that closes the popup inside that callback finds
    // it in the list and it is removed properly.
    t_runtime.browsers.push_back(t_popup);
    if (CefRefPtr<CefLifeSpanHandler> t_life = t_client->GetLifeSpanHandler())
        t_life->OnAfterCreated(t_popup.get());
    t_popup->announcePopup(t_url, t_user_gesture);
}

void Browser::authRequest(const cefchannel::Message &p_message)
{
    int32_t t_id = p_message.intAt(0);
    // Returning true from GetAuthCredentials leaves the answer to the client, now or later. With
    // no handler, or on false, the request is refused here; if the client had already called
    // Continue, this Cancel has no effect.
    CefRefPtr<CefAuthCallback> t_callback = new AuthCallback(this, t_id);
    CefRefPtr<CefRequestHandler> t_handler = m_client != nullptr ? m_client->GetRequestHandler() : nullptr;
    if (t_handler == nullptr ||
        !t_handler->GetAuthCredentials(this, m_frame, p_message.boolAt(1), CefString(p_message.stringAt(2)),
                                       p_message.intAt(3), CefString(p_message.stringAt(4)),
                                       CefString(p_message.stringAt(5)), t_callback))
        t_callback->Cancel();
}

// The client edits the page's own menu in place, and the whole model is sent back as the answer.
// An answer goes out without a handler too, holding what was read from the message.
void Browser::contextMenu(const cefchannel::Message &p_message)
{
    CefRefPtr<CefMenuModel> t_model = NewMenuModel();
    // Needed because args is indexed directly here, unlike the accessors, which tolerate a short
    // message.
    if (p_message.args.size() > 7)
        (void)MenuFromChannel(p_message.args[7], t_model);
    CefRefPtr<CefContextMenuHandler> t_handler = m_client != nullptr ? m_client->GetContextMenuHandler() : nullptr;
    if (t_handler != nullptr)
    {
        CefRefPtr<CefContextMenuParams> t_params = new ContextMenuParams(p_message);
        t_handler->OnBeforeContextMenu(this, m_frame, t_params, t_model);
    }
    send(MakeMessage(cefchannel::kMenuAnswer, {cefchannel::Value::Int(p_message.intAt(0)), MenuToChannel(t_model)}));
}

void Browser::dragEnter(const cefchannel::Message &p_message)
{
    // Without a drag handler the drag is let through. True from OnDragEnter cancels it.
    bool t_cancel = false;
    CefRefPtr<CefDragHandler> t_handler = m_client != nullptr ? m_client->GetDragHandler() : nullptr;
    if (t_handler != nullptr)
        t_cancel = t_handler->OnDragEnter(this, new DragData(p_message),
                                          static_cast<cef_drag_operations_mask_t>(p_message.intAt(4)));
    send(MakeMessage(cefchannel::kDragAnswer, {cefchannel::Value::Int(p_message.intAt(0)), cefchannel::Value::Bool(t_cancel)}));
}

// Starts the page process with the other end of a socket pair as fd 3.
bool StartPageProcess(const std::vector<std::string> &p_argv, pid_t &r_pid, int &r_descriptor)
{
    int t_pair[2];
    // End 0 stays here and end 1 goes to the child. Close-on-exec on both keeps them out of other
    // programs this process starts; only the copy made on fd 3 survives the exec.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, t_pair) != 0)
        return false;
    // Keep both ends clear of fd 3, so that dup2 in the child really copies
    // (and so drops close-on-exec).
    for (int &t_end : t_pair)
        if (t_end <= 3)
        {
            // Takes the lowest free number from 10 up. A pair of 3 and 4 becomes 10 and 4. A
            // failed copy leaves -1, which the check below catches.
            int t_moved = fcntl(t_end, F_DUPFD_CLOEXEC, 10);
            close(t_end);
            t_end = t_moved;
        }
    if (t_pair[0] < 0 || t_pair[1] < 0)
    {
        // One end may be valid while the other is -1, so each is tested before closing.
        for (int t_end : t_pair)
            if (t_end >= 0)
                close(t_end);
        return false;
    }
    std::vector<char *> t_argv;
    // The pointers refer to the strings in p_argv, which must stay unchanged until posix_spawn
    // returns. The cast only satisfies the function's signature.
    for (const std::string &t_argument : p_argv)
        t_argv.push_back(const_cast<char *>(t_argument.c_str()));
    t_argv.push_back(nullptr);

    posix_spawn_file_actions_t t_actions;
    posix_spawnattr_t t_attributes;
    posix_spawn_file_actions_init(&t_actions);
    posix_spawn_file_actions_adddup2(&t_actions, t_pair[1], 3);
    posix_spawnattr_init(&t_attributes);
    // Blocked and ignored signals are inherited across an exec. The empty mask and the default
    // actions keep the host program's choices, such as ignoring SIGPIPE, from reaching the page
    // process.
    sigset_t t_none, t_defaults;
    sigemptyset(&t_none);
    sigemptyset(&t_defaults);
    for (int t_signal : {SIGPIPE, SIGCHLD, SIGTERM, SIGINT, SIGHUP, SIGALRM, SIGUSR1, SIGUSR2})
        sigaddset(&t_defaults, t_signal);
    posix_spawnattr_setsigmask(&t_attributes, &t_none);
    posix_spawnattr_setsigdefault(&t_attributes, &t_defaults);
    // The mask and defaults set above take effect only with these flags.
    posix_spawnattr_setflags(&t_attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t t_pid = 0;
    int t_error = posix_spawn(&t_pid, t_argv[0], &t_actions, &t_attributes, t_argv.data(), environ);
    posix_spawn_file_actions_destroy(&t_actions);
    posix_spawnattr_destroy(&t_attributes);
    // The child has its own copy. If this one stayed open, the socket would not report end of file
    // when the page process dies, and service() would not notice.
    close(t_pair[1]);
    // posix_spawn returns the error number itself. The out parameters are written on success only.
    if (t_error != 0)
    {
        close(t_pair[0]);
        return false;
    }
    r_pid = t_pid;
    r_descriptor = t_pair[0];
    return true;
}

bool RemoveTree(const char *p_path)
{
    // FTW_DEPTH visits a directory after its contents, so it is empty when removed, and FTW_PHYS
    // removes symbolic links instead of following them. The first failure stops the walk, and what
    // was deleted before it stays deleted. The walk keeps at most 16 descriptors open.
    return nftw(
               p_path,
               [](const char *p_file, const struct stat *, int, struct FTW *) { return remove(p_file) == 0 ? 0 : -1; },
               16, FTW_DEPTH | FTW_PHYS) == 0;
}

} // namespace

// Only tells whether something is ready; reading is left to cef_do_message_loop_work. With no open
// pipe it returns false at once without waiting. A pipe that hangs up also counts as ready, since
// poll reports that unasked.
bool WaitForWork(int p_milliseconds)
{
    std::vector<pollfd> t_polls;
    for (const CefRefPtr<Browser> &t_browser : TheRuntime().browsers)
        if (t_browser->descriptor() >= 0)
            t_polls.push_back(pollfd{t_browser->descriptor(), POLLIN, 0});
    if (t_polls.empty())
        return false;
    return poll(t_polls.data(), t_polls.size(), p_milliseconds) > 0;
}

// Looks among the listed browsers by identifier. Returns 0 for null, a closed browser, a popup, or
// a page whose process has ended.
int ProcessOf(CefRefPtr<CefBrowser> p_browser)
{
    for (const CefRefPtr<Browser> &t_browser : TheRuntime().browsers)
        if (p_browser != nullptr && t_browser->GetIdentifier() == p_browser->GetIdentifier())
            return t_browser->pid();
    return 0;
}

} // namespace ceflayer

using namespace ceflayer;

TQ_CEF_EXPORT int cef_execute_process(const cef_main_args_t *, CefApp *, void *)
{
    // Pages run in a program of their own, so every caller is the browser.
    return -1;
}

// Returns 1 on success. It gives 0 if already initialized, without settings, or if the page
// program's path is empty or not executable, and in those cases the runtime state is left
// unchanged.
TQ_CEF_EXPORT int cef_initialize(const cef_main_args_t *, const cef_settings_t *p_settings, CefApp *p_application,
                                 void *)
{
    Runtime &t_runtime = TheRuntime();
    if (t_runtime.initialized || p_settings == nullptr)
        return 0;
    std::string t_subprocess = CefString(&p_settings->browser_subprocess_path).ToString();
    if (t_subprocess.empty() || access(t_subprocess.c_str(), X_OK) != 0)
        return 0;
    CefRefPtr<CommandLine> t_command_line = new CommandLine(t_subprocess);
    if (p_application != nullptr)
        p_application->OnBeforeCommandLineProcessing(CefString(), t_command_line.get());
    t_runtime.subprocess = t_subprocess;
    t_runtime.switches = t_command_line->switches();
    t_runtime.application = p_application;
    // Set before OnContextInitialized, so the application can already create browsers from inside
    // that callback.
    t_runtime.initialized = true;
    if (p_application != nullptr)
        if (CefRefPtr<CefBrowserProcessHandler> t_handler = p_application->GetBrowserProcessHandler())
            t_handler->OnContextInitialized();
    return 1;
}

TQ_CEF_EXPORT void cef_do_message_loop_work()
{
    Runtime &t_runtime = TheRuntime();
    // A callback may close browsers or make new ones: walk a copy.
    std::vector<CefRefPtr<Browser>> t_browsers = t_runtime.browsers;
    // A popup made during this walk is not in the copy and waits for the next step. A browser
    // closed during it is still held by the copy, and its service() returns immediately.
    for (CefRefPtr<Browser> &t_browser : t_browsers)
        t_browser->service();
    // Comes last, so a process queued during this step can be collected in the same step.
    Reap();
}

TQ_CEF_EXPORT void cef_shutdown()
{
    Runtime &t_runtime = TheRuntime();
    // A copy is needed because CloseBrowser erases from the runtime's own list.
    std::vector<CefRefPtr<Browser>> t_browsers = t_runtime.browsers;
    for (CefRefPtr<Browser> &t_browser : t_browsers)
        t_browser->CloseBrowser(true);
    // Releases the references before the loop below, so a destructor that queues a process id does
    // so before the list is walked.
    t_browsers.clear();
    t_runtime.browsers.clear();
    // The processes were told to go and their pipes closed; wait for them.
    for (pid_t t_pid : t_runtime.exited)
    {
        // Helps along a process that has not reacted to its closed pipe, since the wait after it
        // has no time limit.
        kill(t_pid, SIGTERM);
        (void)waitpid(t_pid, nullptr, 0);
    }
    t_runtime.exited.clear();
    t_runtime.application = nullptr;
    t_runtime.switches.clear();
    t_runtime.initialized = false;
}

// Blocks until the page process has reported its window or failed to. Returns null if the runtime
// is not initialized, the client is null, the process does not start or the window does not come
// up.
TQ_CEF_EXPORT CefBrowser *cef_browser_host_create_browser_sync(const cef_window_info_t *p_window_info,
                                                               CefClient *p_client, const cef_string_t *p_url,
                                                               const cef_browser_settings_t *, CefRequestContext *)
{
    Runtime &t_runtime = TheRuntime();
    if (!t_runtime.initialized || p_client == nullptr)
        return nullptr;
    // Built afresh for each process, so what OnBeforeChildProcessLaunch changes affects this
    // launch only.
    CefRefPtr<CommandLine> t_command_line = new CommandLine(t_runtime.subprocess);
    for (const auto &t_switch : t_runtime.switches)
        t_command_line->AppendSwitchWithValue(CefString(t_switch.first), CefString(t_switch.second));
    if (p_window_info != nullptr)
    {
        auto t_number = [&](const char *p_name, unsigned long p_value) {
            t_command_line->AppendSwitchWithValue(CefString(p_name), CefString(std::to_string(p_value)));
        };
        if (p_window_info->parent_window != 0)
            t_number("parent-window", p_window_info->parent_window);
        // Clamped before the cast, because a negative int would turn into a huge unsigned number.
        // An x of -20 is passed as 0, and a width of 0 as 1.
        t_number("x", static_cast<unsigned long>(p_window_info->x < 0 ? 0 : p_window_info->x));
        t_number("y", static_cast<unsigned long>(p_window_info->y < 0 ? 0 : p_window_info->y));
        t_number("width", static_cast<unsigned long>(p_window_info->width < 1 ? 1 : p_window_info->width));
        t_number("height", static_cast<unsigned long>(p_window_info->height < 1 ? 1 : p_window_info->height));
    }
    if (t_runtime.application != nullptr)
        if (CefRefPtr<CefBrowserProcessHandler> t_handler = t_runtime.application->GetBrowserProcessHandler())
            t_handler->OnBeforeChildProcessLaunch(t_command_line.get());

    pid_t t_pid = 0;
    int t_descriptor = -1;
    if (!StartPageProcess(t_command_line->argv(), t_pid, t_descriptor))
        return nullptr;
    CefRefPtr<Browser> t_browser = new Browser(t_runtime.next_identifier++, p_client, t_pid, t_descriptor, 0, false, 0);
    if (!t_browser->awaitWindow(kCreateLimitMs))
    {
        t_browser->abandon();
        return nullptr;
    }
    // Listed only after the window is known but before OnAfterCreated, so ProcessOf works inside
    // the callback and closing there removes the entry.
    t_runtime.browsers.push_back(t_browser);
    if (CefRefPtr<CefLifeSpanHandler> t_handler = p_client->GetLifeSpanHandler())
        t_handler->OnAfterCreated(t_browser.get());
    std::string t_url = CefString(p_url).ToString();
    // The client may have closed the browser in OnAfterCreated. An empty URL sends no load at all.
    if (!t_url.empty() && !t_browser->closed())
        t_browser->GetMainFrame()->LoadURL(CefString(t_url));
    // The returned raw pointer carries a reference for the caller, separate from the one in the
    // runtime's list, so the object outlives a later CloseBrowser until the caller releases it.
    t_browser->AddRef();
    return t_browser.get();
}

TQ_CEF_EXPORT CefProcessMessage *cef_process_message_create(const cef_string_t *p_name)
{
    CefRefPtr<CefProcessMessage> t_message = NewProcessMessage(CefString(p_name));
    // The smart pointer drops its reference on return, which would delete the object; this extra
    // one goes to the caller. The list, dictionary and menu creators below do the same.
    t_message->AddRef();
    return t_message.get();
}

TQ_CEF_EXPORT CefListValue *cef_list_value_create()
{
    CefRefPtr<CefListValue> t_list = NewList();
    t_list->AddRef();
    return t_list.get();
}

TQ_CEF_EXPORT CefDictionaryValue *cef_dictionary_value_create()
{
    CefRefPtr<CefDictionaryValue> t_dictionary = NewDictionary();
    t_dictionary->AddRef();
    return t_dictionary.get();
}

TQ_CEF_EXPORT CefMenuModel *cef_menu_model_create()
{
    CefRefPtr<CefMenuModel> t_model = NewMenuModel();
    t_model->AddRef();
    return t_model.get();
}

TQ_CEF_EXPORT int cef_create_new_temp_directory(const cef_string_t *p_prefix, cef_string_t *r_path)
{
    if (r_path == nullptr)
        return 0;
    const char *t_folder = getenv("TMPDIR");
    std::string t_template = std::string(t_folder != nullptr && *t_folder != 0 ? t_folder : "/tmp") + "/" +
                             CefString(p_prefix).ToString() + "XXXXXX";
    // mkdtemp overwrites the six X characters in place, so it needs a writable, zero-terminated
    // buffer. With TMPDIR unset and the prefix "page", the template is /tmp/pageXXXXXX.
    std::vector<char> t_buffer(t_template.begin(), t_template.end());
    t_buffer.push_back(0);
    if (mkdtemp(t_buffer.data()) == nullptr)
        return 0;
    return cefstrings::UTF8ToUTF16(t_buffer.data(), std::strlen(t_buffer.data()), r_path) ? 1 : 0;
}

TQ_CEF_EXPORT int cef_directory_exists(const cef_string_t *p_path)
{
    struct stat t_status;
    // stat follows symbolic links, so a link to a directory counts as one. Any failure, including
    // a missing path, gives 0.
    return stat(CefString(p_path).ToString().c_str(), &t_status) == 0 && S_ISDIR(t_status.st_mode) ? 1 : 0;
}

TQ_CEF_EXPORT int cef_delete_file(const cef_string_t *p_path, int p_recursive)
{
    std::string t_path = CefString(p_path).ToString();
    if (t_path.empty())
        return 0;
    struct stat t_status;
    // lstat looks at a link itself, so the unlink below removes the link and not its target. A
    // path that does not exist counts as deleted; other errors, such as a denied permission, give
    // 0.
    if (lstat(t_path.c_str(), &t_status) != 0)
        return errno == ENOENT ? 1 : 0;
    // Without the recursive flag a directory goes only if it is empty, because rmdir refuses any
    // other.
    if (S_ISDIR(t_status.st_mode))
        return (p_recursive != 0 ? RemoveTree(t_path.c_str()) : rmdir(t_path.c_str()) == 0) ? 1 : 0;
    return unlink(t_path.c_str()) == 0 ? 1 : 0;
}

TQ_CEF_EXPORT const char *cef_api_hash(int)
{
    return TQ_CEF_API_HASH;
}

// The conversions from here on hand their arguments straight to cefstrings and turn its result
// into the 1 or 0 of the C interface.
TQ_CEF_EXPORT int cef_string_utf8_to_utf16(const char *p_source, size_t p_length, cef_string_utf16_t *r_output)
{
    return cefstrings::UTF8ToUTF16(p_source, p_length, r_output) ? 1 : 0;
}

TQ_CEF_EXPORT int cef_string_utf16_to_utf8(const char16_t *p_source, size_t p_length, cef_string_utf8_t *r_output)
{
    return cefstrings::UTF16ToUTF8(p_source, p_length, r_output) ? 1 : 0;
}

TQ_CEF_EXPORT int cef_string_wide_to_utf16(const wchar_t *p_source, size_t p_length, cef_string_utf16_t *r_output)
{
    return cefstrings::WideToUTF16(p_source, p_length, r_output) ? 1 : 0;
}

// Any non-zero p_copy counts as true when passed on.
TQ_CEF_EXPORT int cef_string_utf16_set(const char16_t *p_source, size_t p_length, cef_string_utf16_t *r_output,
                                       int p_copy)
{
    return cefstrings::SetUTF16(p_source, p_length, r_output, p_copy != 0) ? 1 : 0;
}

TQ_CEF_EXPORT int cef_string_utf16_cmp(const cef_string_utf16_t *a, const cef_string_utf16_t *b)
{
    return cefstrings::CompareUTF16(a, b);
}

TQ_CEF_EXPORT void cef_string_utf16_clear(cef_string_utf16_t *p_string)
{
    cefstrings::ClearUTF16(p_string);
}

TQ_CEF_EXPORT void cef_string_utf8_clear(cef_string_utf8_t *p_string)
{
    cefstrings::ClearUTF8(p_string);
}
