// What the web runtime reports for one browser, turned into the browser's
// events: loads of frames, the page process's answers and calls of script
// handlers, popups folded into the owner, credentials, the trimmed context
// menu and the user agent.

#include "browser/cef-browser.h"

#include "browser/browser-library.h"
#include "browser/browser-values.h"

#include "foundation/memory.h"

#include <cstring>

namespace
{

// The event's strings as UTF-8 for the call's duration; an event whose
// strings cannot be converted is not raised.
class Utf8Text
{
public:
    // The conversion happens once, here. Callers test ok() before they use text(), because a
    // failed conversion leaves no usable string.
    explicit Utf8Text(const CefString &p_text) { m_ok = TQCefStringCopyAsUTF8(p_text, m_text); }
    // The copy dies with the object, so a pointer from text() must not be kept by an event handler
    // after the call returns.
    ~Utf8Text() { TQBrowserCStringFree(m_text); }
    Utf8Text(const Utf8Text &) = delete;
    Utf8Text &operator=(const Utf8Text &) = delete;
    bool ok() const { return m_ok; }
    const char *text() const { return m_text; }

private:
    char *m_text = nullptr;
    bool m_ok = false;
};

// The scheme of a URL in lower case, or empty when it has none.
std::string SchemeOf(const std::string &p_url)
{
    size_t t_colon = p_url.find(':');
    // A colon in first place leaves no name in front of it, so ":80" counts as having no scheme,
    // the same as a text without a colon.
    if (t_colon == std::string::npos || t_colon == 0)
        return std::string();
    std::string t_scheme = p_url.substr(0, t_colon);
    for (char &c : t_scheme)
    {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' ||
              c == '.'))
            return std::string();
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return t_scheme;
}

// The position in this table is the scheme code handed to platformGetAuthCredentials, so "digest"
// is passed as 1. Reordering or inserting entries changes what the platform code receives.
const char *const kAuthSchemes[] = {"basic", "digest", "ntlm", "negotiate", "spdyproxy"};

// The owner for one callback: the engine thread may release it meanwhile,
// so the callback holds a reference of its own until it returns.
class OwnerHold
{
public:
    // Nothing is held when the client is detached or the owner is already on its last way out;
    // callers must test the hold before using the arrow operator, which does not check for null.
    explicit OwnerHold(TQCefBrowserClient &p_client) : m_owner(p_client.acquireOwner()) {}
    ~OwnerHold()
    {
        // This may drop the last reference if the engine let go of the owner during the callback,
        // so the owner must not be touched after the hold ends.
        if (m_owner != nullptr)
            m_owner->release();
    }
    OwnerHold(const OwnerHold &) = delete;
    OwnerHold &operator=(const OwnerHold &) = delete;
    explicit operator bool() const { return m_owner != nullptr; }
    TQCefBrowserBase *operator->() const { return m_owner; }

private:
    TQCefBrowserBase *m_owner;
};

}  // namespace

TQCefBrowserClient::TQCefBrowserClient(TQCefBrowserBase *p_owner) : m_owner(p_owner)
{
}

TQCefBrowserClient::~TQCefBrowserClient() = default;

void TQCefBrowserClient::detach()
{
    // Taking the lock makes this wait for an acquireOwner in progress. That call either gets its
    // reference before the pointer is cleared, or finds null afterwards.
    std::lock_guard<std::mutex> t_guard(m_lock);
    m_owner = nullptr;
}

TQCefBrowserBase *TQCefBrowserClient::acquireOwner()
{
    std::lock_guard<std::mutex> t_guard(m_lock);
    // The test and the retain happen under one lock, so detach cannot come between them. An owner
    // whose count has already reached zero cannot be revived: retainIfAlive refuses and the caller
    // gets null.
    if (m_owner == nullptr || !m_owner->retainIfAlive())
        return nullptr;
    return m_owner;
}

// Only a snapshot: it tells whether detach has run so far and takes no reference. The load
// callbacks use it between two events while an OwnerHold keeps the owner alive.
bool TQCefBrowserClient::attached() const
{
    std::lock_guard<std::mutex> t_guard(m_lock);
    return m_owner != nullptr;
}

void TQCefBrowserClient::setUrlState(const CefString &p_url, TQCefUrlState p_state)
{
    std::lock_guard<std::mutex> t_guard(m_lock);
    // A later state for the same URL replaces the earlier one. The entry stays until OnLoadEnd
    // takes it out for that URL.
    m_url_states[p_url] = p_state;
}

TQCefUrlState TQCefBrowserClient::urlState(const CefString &p_url) const
{
    std::lock_guard<std::mutex> t_guard(m_lock);
    auto t_found = m_url_states.find(p_url);
    // A URL that was never recorded, or whose load has already ended, reads as kTQCefUrlStateNone.
    return t_found != m_url_states.end() ? t_found->second : kTQCefUrlStateNone;
}

bool TQCefBrowserClient::claimAnswer()
{
    uint32_t t_due = m_result.abandoned.load();
    // Takes one off the count without letting it pass below zero, even if abandonRequest adds to
    // it at the same moment; a failed exchange reloads t_due and tries again. With two abandoned
    // requests, the first two answers lower the count from 2 to 1 to 0 and are refused, and the
    // third finds 0 and is accepted.
    while (t_due != 0 && !m_result.abandoned.compare_exchange_weak(t_due, t_due - 1))
    {
    }
    return t_due == 0;
}

// Handles the two messages that come from the page process. A result carries a success flag at 0
// and the value at 1; a handler call carries the handler's name at 0 and its parameter list at 1.
// True means the message was consumed, false that its name is not known here.
bool TQCefBrowserClient::OnProcessMessageReceived(CefRefPtr<CefBrowser>, CefProcessId,
                                                  CefRefPtr<CefProcessMessage> p_message)
{
    if (p_message == nullptr)
        return false;
    CefString t_name = p_message->GetName();
    CefRefPtr<CefListValue> t_arguments = p_message->GetArgumentList();
    if (t_name == CefString(kTQCefMessageResult))
    {
        // This must come before the record is touched: a late answer to a request that gave up
        // would otherwise be taken for the answer of the one now waiting.
        if (!claimAnswer())
            return true;
        CefValueType t_type = t_arguments != nullptr ? t_arguments->GetType(1) : VTYPE_INVALID;
        if (t_type == VTYPE_INT || t_type == VTYPE_STRING)
        {
            // An earlier answer still in the record is withdrawn first, and its string cleared, so
            // an integer answer does not leave old text behind.
            if (m_result.available.load(std::memory_order_acquire))
            {
                m_result.available.store(false, std::memory_order_release);
                m_result.string_value.clear();
            }
            m_result.success = t_arguments->GetBool(0);
            m_result.value_type = t_type;
            if (t_type == VTYPE_INT)
                m_result.integer_value = t_arguments->GetInt(1);
            else
                m_result.string_value = t_arguments->GetString(1);
            // The flag is set last and with release order: whoever sees it true with an acquire
            // load also sees the fields written above.
            m_result.available.store(true, std::memory_order_release);
        }
        else if (m_result.outstanding)
        {
            // Anything else answers nothing: the request fails rather than
            // waiting for an answer that will not come.
            m_result.success = false;
            m_result.value_type = 0;
            m_result.available.store(true, std::memory_order_release);
        }
        // The waiting request sleeps in the run loop, so it has to be woken to look at the record
        // again.
        TQBrowserRunloopBreakWait();
        return true;
    }
    if (t_name == CefString(kTQCefMessageJsHandler))
    {
        OwnerHold t_owner(*this);
        // The message is still consumed when there is nobody to tell, hence true and not false.
        if (!t_owner || t_arguments == nullptr)
            return true;
        Utf8Text t_handler(t_arguments->GetString(0));
        TQBrowserListRef t_parameters = nullptr;
        // The handler is called only when its name and all of its parameters convert. A failed
        // conversion leaves t_parameters null with nothing to release, so the release sits inside
        // the branch.
        if (t_handler.ok() && TQCefListToBrowserList(t_arguments->GetList(1), t_parameters))
        {
            t_owner->onJavaScriptCall(t_handler.text(), t_parameters);
            TQBrowserListRelease(t_parameters);
        }
        return true;
    }
    return false;
}

// The first browser reported is the owner's own; its identifier is what the load callbacks compare
// with. Popups share this client, because OnBeforePopup leaves the client argument alone, and they
// arrive here later.
void TQCefBrowserClient::OnAfterCreated(CefRefPtr<CefBrowser> p_browser)
{
    if (m_browser_id == 0)
    {
        // The identifier is kept even when the owner is already gone, so that a later browser is
        // still recognised as a popup.
        m_browser_id = p_browser->GetIdentifier();
        OwnerHold t_owner(*this);
        if (t_owner)
            t_owner->setCefBrowser(p_browser);
    }
    else
        m_popup_id = p_browser->GetIdentifier();
    // Counted for popups and for detached clients too, because OnBeforeClose takes one user off
    // for each browser without asking which it was.
    TQCefAddUser();
}

void TQCefBrowserClient::OnBeforeClose(CefRefPtr<CefBrowser> p_browser)
{
    {
        // The inner block ends the hold before the user is removed. If that was the owner's last
        // reference, its teardown runs while this browser still counts as a user of the runtime.
        OwnerHold t_owner(*this);
        if (t_owner)
            t_owner->onCefBrowserClosed(p_browser);
    }
    TQCefRemoveUser();
}

bool TQCefBrowserClient::OnBeforePopup(CefRefPtr<CefBrowser> p_browser, CefRefPtr<CefFrame> p_frame,
                                       const CefString &, const CefString &, cef_window_open_disposition_t, bool,
                                       const CefPopupFeatures &, CefWindowInfo &x_window_info,
                                       CefRefPtr<CefClient> &, CefBrowserSettings &, bool *)
{
    OwnerHold t_owner(*this);
    // True cancels the popup: without an owner there is no browser to take over its page.
    if (!t_owner)
        return true;
    // The opener's scheme decides which popup URLs may become the owner's
    // page (see OnBeforeBrowse).
    m_popup_opener_url = p_frame != nullptr ? p_frame->GetURL() : CefString();
    // The popup is let through, but windowless and with an empty rectangle, so nothing appears on
    // screen. It lives just long enough for OnBeforeBrowse to learn which URL it wants.
    x_window_info.x = x_window_info.y = x_window_info.width = x_window_info.height = 0;
    x_window_info.window = 0;
    x_window_info.SetAsWindowless(p_browser->GetHost()->GetWindowHandle());
    return false;
}

bool TQCefBrowserClient::OnDragEnter(CefRefPtr<CefBrowser>, CefRefPtr<CefDragData>, cef_drag_operations_mask_t)
{
    // True refuses the drag, so content dragged onto the browser does not replace the page.
    return true;
}

bool TQCefBrowserClient::OnBeforeBrowse(CefRefPtr<CefBrowser> p_browser, CefRefPtr<CefFrame>,
                                        CefRefPtr<CefRequest> p_request, bool p_user_gesture, bool)
{
    OwnerHold t_owner(*this);
    // True cancels the navigation once there is no owner to report it to.
    if (!t_owner)
        return true;
    CefString t_url = p_request->GetURL();
    if (p_browser->GetIdentifier() == m_popup_id)
    {
        // A popup's page becomes the owner's only for the web's own schemes
        // (or the opener's): a page must not make the embedding browser open
        // local files or other schemes.
        Utf8Text t_text(t_url);
        std::string t_scheme = t_text.ok() ? SchemeOf(t_text.text()) : std::string();
        std::string t_opener = SchemeOf(m_popup_opener_url.ToString());
        // The scheme must be non-empty before it is compared with the opener's, since an opener
        // without a scheme also yields the empty string and the two would match. A popup to
        // "file:" opened from an "https:" page goes nowhere; opened from a "file:" page it loads
        // in the owner.
        if (t_text.ok() && !t_scheme.empty() && (t_scheme == "http" || t_scheme == "https" || t_scheme == t_opener))
            (void)t_owner->goToURL(t_text.text());
        // The popup is closed whether or not its URL was accepted. The forced close keeps the page
        // from holding it open with an unload prompt.
        p_browser->GetHost()->CloseBrowser(true);
        return false;
    }
    if (p_user_gesture)
        setUrlState(t_url, kTQCefUrlStateUserGesture);
    return false;
}

cef_return_value_t TQCefBrowserClient::OnBeforeResourceLoad(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>,
                                                            CefRefPtr<CefRequest> p_request,
                                                            CefRefPtr<CefRequestCallback>)
{
    OwnerHold t_owner(*this);
    if (!t_owner)
        return RV_CANCEL;
    CefString t_url = p_request->GetURL();
    // Pages marked internal pass through unchanged: they get no replaced user agent and do not
    // become the last request URL.
    if (urlState(t_url) == kTQCefUrlStateInternal)
        return RV_CONTINUE;
    // Remembered for GetAuthCredentials, which passes it to the platform code as the URL that asks
    // for credentials.
    m_last_request_url = t_url;
    CefString t_user_agent = t_owner->userAgent();
    if (!t_user_agent.empty())
    {
        CefRequest::HeaderMap t_headers;
        p_request->GetHeaderMap(t_headers);
        CefString t_name("User-Agent");
        // The header map may hold several entries under one name, so existing ones are erased
        // before the new one goes in; adding alone would leave two user agents. With no user agent
        // set on the owner, the runtime's own header stays.
        for (auto t_entry = t_headers.begin(); t_entry != t_headers.end();)
            t_entry = t_entry->first == t_name ? t_headers.erase(t_entry) : std::next(t_entry);
        t_headers.emplace(t_name, t_user_agent);
        p_request->SetHeaderMap(t_headers);
    }
    return RV_CONTINUE;
}

bool TQCefBrowserClient::GetAuthCredentials(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, bool p_is_proxy,
                                            const CefString &, int, const CefString &p_realm,
                                            const CefString &p_scheme, CefRefPtr<CefAuthCallback> p_callback)
{
    OwnerHold t_owner(*this);
    if (!t_owner)
        return false;
    int32_t t_code = -1;
    std::string t_scheme = p_scheme.ToString();
    for (int32_t i = 0; i < int32_t(std::size(kAuthSchemes)); i++)
        if (t_scheme == kAuthSchemes[i])
            t_code = i;
    // A scheme outside the table is declined before the platform is asked. False ends the
    // authentication request without credentials.
    if (t_code < 0)
        return false;
    CefString t_user, t_password;
    bool t_answered =
        t_owner->platformGetAuthCredentials(p_is_proxy, m_last_request_url, p_realm, t_code, t_user, t_password);
    // An empty user name or password counts as no answer, even if the platform code reported
    // success.
    if (!t_answered || t_user.empty() || t_password.empty())
        return false;
    p_callback->Continue(t_user, t_password);
    return true;
}

void TQCefBrowserClient::OnRenderProcessTerminated(CefRefPtr<CefBrowser>, cef_termination_status_t)
{
    // No answer can come now: a waiting request ends, and later ones fail.
    m_result.process_gone = true;
    // The process that owed these answers is gone. A count left at 1 would make claimAnswer
    // swallow the first real answer of the next page process.
    m_result.abandoned = 0;
    TQBrowserRunloopBreakWait();
}

void TQCefBrowserClient::OnLoadStart(CefRefPtr<CefBrowser> p_browser, CefRefPtr<CefFrame> p_frame,
                                     cef_transition_type_t)
{
    // A popup's own loads (its blank start) are not the owner's page.
    if (p_browser->GetIdentifier() != m_browser_id)
        return;
    OwnerHold t_owner(*this);
    if (!t_owner)
        return;
    // Sent before the checks below, so the page process also gets the list for internal pages,
    // subframes and error pages, for which no event may follow.
    t_owner->sendJavaScriptHandlerList();
    bool t_main = p_frame->IsMain();
    // An entry left by OnLoadError means that this start belongs to the error page shown for the
    // failed load. It raises no begin events and leaves the main frame's URL state alone; the
    // failure itself is reported by OnLoadEnd.
    auto t_error = m_load_errors.find(p_frame->GetIdentifier());
    bool t_has_error = t_error != m_load_errors.end();
    CefString t_url = t_has_error ? t_error->second.failed_url : p_frame->GetURL();
    TQCefUrlState t_state = urlState(t_url);
    if (t_main && !t_has_error)
        m_main_frame_url_state = t_state;
    if (t_main && t_state == kTQCefUrlStateInternal)
        return;
    if (t_has_error)
        return;
    Utf8Text t_text(t_url);
    if (!t_text.ok())
        return;
    if (t_main)
        t_owner->onNavigationBegin(false, t_text.text());
    // The handler of the first event may have detached the client, so this is asked again before
    // the second. A subframe raises only the document event, with true as its first argument.
    if (attached())
        t_owner->onDocumentLoadBegin(!t_main, t_text.text());
}

// Closes what OnLoadStart opened: the document event comes first and the navigation event follows
// for the main frame only. A recorded load error turns both into their failed forms, with the URL
// that failed rather than the error page's.
void TQCefBrowserClient::OnLoadEnd(CefRefPtr<CefBrowser> p_browser, CefRefPtr<CefFrame> p_frame, int)
{
    if (p_browser->GetIdentifier() != m_browser_id)
        return;
    OwnerHold t_owner(*this);
    if (!t_owner)
        return;
    bool t_main = p_frame->IsMain();
    auto t_error = m_load_errors.find(p_frame->GetIdentifier());
    bool t_failed = t_error != m_load_errors.end();
    CefString t_url, t_error_text;
    if (t_failed)
    {
        t_url = t_error->second.failed_url;
        t_error_text = t_error->second.error_text;
        // Removed here so that the frame's next load starts without an error. The strings were
        // copied out above because the erase destroys the entry.
        m_load_errors.erase(t_error);
    }
    else
        t_url = p_frame->GetURL();
    TQCefUrlState t_state = kTQCefUrlStateNone;
    {
        // Looking up and erasing share one lock, so no new state can slip in between and be lost.
        // urlState cannot be called here, as it takes the same non-recursive mutex. The state thus
        // serves one load: a second load of the URL starts from none unless it is set again.
        std::lock_guard<std::mutex> t_guard(m_lock);
        auto t_found = m_url_states.find(t_url);
        if (t_found != m_url_states.end())
        {
            t_state = t_found->second;
            m_url_states.erase(t_found);
        }
    }
    if (t_main && t_state == kTQCefUrlStateInternal)
        return;
    Utf8Text t_text(t_url);
    if (!t_text.ok())
        return;
    // The owner's handlers may let it go between the pair; it is held, but
    // once detached it hears nothing more.
    if (!t_failed)
    {
        t_owner->onDocumentLoadComplete(!t_main, t_text.text());
        if (t_main && attached())
            t_owner->onNavigationComplete(false, t_text.text());
    }
    else
    {
        Utf8Text t_message(t_error_text);
        if (t_message.ok())
        {
            t_owner->onDocumentLoadFailed(!t_main, t_text.text(), t_message.text());
            if (t_main && attached())
                t_owner->onNavigationFailed(false, t_text.text(), t_message.text());
        }
    }
}

// Mostly records: the error is kept under the frame's identifier, and OnLoadEnd raises the failed
// events from it.
void TQCefBrowserClient::OnLoadError(CefRefPtr<CefBrowser> p_browser, CefRefPtr<CefFrame> p_frame,
                                     cef_errorcode_t p_code, const CefString &p_text, const CefString &p_failed_url)
{
    if (p_browser->GetIdentifier() != m_browser_id)
        return;
    // A scheme the runtime does not know is offered to the owner at once as an unhandled request.
    // No error is stored, so OnLoadEnd does not report this as a failed load.
    if (p_code == ERR_UNKNOWN_URL_SCHEME)
    {
        OwnerHold t_owner(*this);
        if (!t_owner)
            return;
        Utf8Text t_text(p_failed_url);
        if (t_text.ok())
            t_owner->onNavigationRequestUnhandled(!p_frame->IsMain(), t_text.text());
        return;
    }
    // An aborted load, such as one stopped or replaced by another navigation, is not recorded as
    // an error.
    if (p_code == ERR_ABORTED)
        return;
    // A frame has at most one entry; a second error before its load ends overwrites the first.
    TQCefLoadError &t_error = m_load_errors[p_frame->GetIdentifier()];
    t_error.failed_url = p_failed_url;
    t_error.error_text = p_text;
    t_error.error_code = p_code;
}

void TQCefBrowserClient::OnBeforeContextMenu(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>,
                                             CefRefPtr<CefContextMenuParams>, CefRefPtr<CefMenuModel> p_model)
{
    OwnerHold t_owner(*this);
    if (!t_owner || p_model == nullptr)
        return;
    if (!t_owner->getEnableContextMenu())
    {
        // An emptied model makes the runtime show no menu at all.
        p_model->Clear();
        return;
    }
    FilterContextMenu(p_model);
}

// Edits the model in place, in one pass, calling itself for submenus. Copy, separator, Print,
// separator, Paste becomes Copy, separator, Paste: Print goes, and the second separator then
// directly follows a kept one and goes too.
void TQCefBrowserClient::FilterContextMenu(CefRefPtr<CefMenuModel> x_model)
{
    cef_menu_item_type_t t_last_kept = MENUITEMTYPE_NONE;
    size_t t_index = 0;
    while (t_index < x_model->GetCount())
    {
        cef_menu_item_type_t t_type = x_model->GetTypeAt(t_index);
        bool t_keep = false;
        switch (t_type)
        {
        case MENUITEMTYPE_COMMAND:
        case MENUITEMTYPE_CHECK:
        case MENUITEMTYPE_RADIO:
        {
            int t_command = x_model->GetCommandIdAt(t_index);
            // Both tests rely on the runtime numbering its editing and spelling commands in
            // unbroken ranges. A command identifier outside them is removed, including any the
            // runtime may add elsewhere.
            t_keep = (t_command >= MENU_ID_UNDO && t_command <= MENU_ID_SELECT_ALL) ||
                     (t_command >= MENU_ID_SPELLCHECK_SUGGESTION_0 && t_command <= MENU_ID_ADD_TO_DICTIONARY);
            break;
        }
        case MENUITEMTYPE_SEPARATOR:
            t_keep = t_last_kept != MENUITEMTYPE_SEPARATOR;
            break;
        case MENUITEMTYPE_SUBMENU:
        {
            CefRefPtr<CefMenuModel> t_submenu = x_model->GetSubMenuAt(t_index);
            // The submenu is filtered before it is counted, so one whose items were all removed
            // disappears with them.
            if (t_submenu != nullptr)
                FilterContextMenu(t_submenu);
            t_keep = t_submenu != nullptr && t_submenu->GetCount() > 0;
            break;
        }
        default:
            break;
        }
        if (t_keep)
        {
            // The index moves on only past a kept item. Removing one shifts the next item into the
            // same position, which must then be looked at.
            t_last_kept = t_type;
            t_index++;
        }
        else
            x_model->RemoveAt(t_index);
    }
    // No two kept separators are neighbours, so taking off one is enough to clear the end of the
    // menu.
    if (t_last_kept == MENUITEMTYPE_SEPARATOR && x_model->GetCount() > 0)
        x_model->RemoveAt(x_model->GetCount() - 1);
}

// Puts a page's source into the same record that script answers use, always as a successful
// string, so the waiting code reads both in one way.
void TQStringVisitor::Visit(const CefString &p_string)
{
    TQCefScriptResult &t_result = m_client->result();
    if (t_result.available.load(std::memory_order_acquire))
    {
        t_result.available.store(false, std::memory_order_release);
        t_result.string_value.clear();
    }
    t_result.success = true;
    t_result.string_value = p_string;
    t_result.value_type = VTYPE_STRING;
    // Set after the fields, as in OnProcessMessageReceived, so a reader that sees the flag also
    // sees the string.
    t_result.available.store(true, std::memory_order_release);
    // The waiting request would otherwise sleep until some other event.
    TQBrowserRunloopBreakWait();
}

void TQCefBrowserApp::OnBeforeCommandLineProcessing(const CefString &, CefRefPtr<CefCommandLine> p_command_line)
{
    if (p_command_line != nullptr)
        p_command_line->AppendSwitch("enable-media-stream");
}

void TQCefBrowserApp::OnBeforeChildProcessLaunch(CefRefPtr<CefCommandLine> p_command_line)
{
    // The choice is made in this process and travels to the page process as a switch on its
    // command line.
    if (p_command_line != nullptr && TQCefPlatformUseHiDPI())
        p_command_line->AppendSwitch("kx-enable-hi-dpi");
}

// Builds a new list of the same length, converting nested lists and dictionaries by recursion. On
// success the caller owns the result and releases it; on failure r_list is not written.
bool TQCefListToBrowserList(CefRefPtr<CefListValue> p_list, TQBrowserListRef &r_list)
{
    if (p_list == nullptr)
        return false;
    size_t t_size = p_list->GetSize();
    TQBrowserListRef t_list = nullptr;
    // The size is checked before it is narrowed to 32 bits; otherwise a larger list would be cut
    // short silently.
    if (t_size > UINT32_MAX || !TQBrowserListCreate(t_list, uint32_t(t_size)))
        return false;
    for (uint32_t i = 0; i < t_size; i++)
    {
        bool t_done = false;
        switch (p_list->GetType(i))
        {
        case VTYPE_BOOL:
            t_done = TQBrowserListSetBoolean(t_list, i, p_list->GetBool(i));
            break;
        case VTYPE_INT:
            t_done = TQBrowserListSetInteger(t_list, i, p_list->GetInt(i));
            break;
        case VTYPE_DOUBLE:
            t_done = TQBrowserListSetDouble(t_list, i, p_list->GetDouble(i));
            break;
        case VTYPE_STRING:
        {
            Utf8Text t_text(p_list->GetString(i));
            t_done = t_text.ok() && TQBrowserListSetUTF8String(t_list, i, t_text.text());
            break;
        }
        case VTYPE_DICTIONARY:
        {
            TQBrowserDictionaryRef t_inner = nullptr;
            t_done = TQCefDictionaryToBrowserDictionary(p_list->GetDictionary(i), t_inner) &&
                     TQBrowserListSetDictionary(t_list, i, t_inner);
            // The inner value is released here on success and failure alike; this function never
            // hands its own reference to the outer list.
            TQBrowserDictionaryRelease(t_inner);
            break;
        }
        case VTYPE_LIST:
        {
            TQBrowserListRef t_inner = nullptr;
            t_done = TQCefListToBrowserList(p_list->GetList(i), t_inner) && TQBrowserListSetList(t_list, i, t_inner);
            TQBrowserListRelease(t_inner);
            break;
        }
        // Null, binary and invalid elements end here with t_done still false, which fails the
        // whole conversion.
        default:
            break;
        }
        if (!t_done)
        {
            // One bad element discards the list with everything already set in it, so callers
            // never see a partly filled list.
            TQBrowserListRelease(t_list);
            return false;
        }
    }
    r_list = t_list;
    return true;
}

// The counterpart of TQCefListToBrowserList for keyed values, with the same ownership:
// r_dictionary is written only on success, and the caller then releases it.
bool TQCefDictionaryToBrowserDictionary(CefRefPtr<CefDictionaryValue> p_dictionary,
                                        TQBrowserDictionaryRef &r_dictionary)
{
    CefDictionaryValue::KeyList t_keys;
    if (p_dictionary == nullptr || !p_dictionary->GetKeys(t_keys) || t_keys.size() > UINT32_MAX)
        return false;
    TQBrowserDictionaryRef t_dictionary = nullptr;
    if (!TQBrowserDictionaryCreate(t_dictionary, uint32_t(t_keys.size())))
        return false;
    for (const CefString &t_key : t_keys)
    {
        Utf8Text t_name(t_key);
        bool t_done = t_name.ok();
        // A key that could not be converted is sent to the default branch as an invalid type, so
        // its name is never used.
        switch (t_done ? p_dictionary->GetType(t_key) : VTYPE_INVALID)
        {
        case VTYPE_BOOL:
            t_done = TQBrowserDictionarySetBoolean(t_dictionary, t_name.text(), p_dictionary->GetBool(t_key));
            break;
        case VTYPE_INT:
            t_done = TQBrowserDictionarySetInteger(t_dictionary, t_name.text(), p_dictionary->GetInt(t_key));
            break;
        case VTYPE_DOUBLE:
            t_done = TQBrowserDictionarySetDouble(t_dictionary, t_name.text(), p_dictionary->GetDouble(t_key));
            break;
        case VTYPE_STRING:
        {
            Utf8Text t_text(p_dictionary->GetString(t_key));
            t_done = t_text.ok() && TQBrowserDictionarySetUTF8String(t_dictionary, t_name.text(), t_text.text());
            break;
        }
        case VTYPE_DICTIONARY:
        {
            TQBrowserDictionaryRef t_inner = nullptr;
            t_done = TQCefDictionaryToBrowserDictionary(p_dictionary->GetDictionary(t_key), t_inner) &&
                     TQBrowserDictionarySetDictionary(t_dictionary, t_name.text(), t_inner);
            TQBrowserDictionaryRelease(t_inner);
            break;
        }
        case VTYPE_LIST:
        {
            TQBrowserListRef t_inner = nullptr;
            t_done = TQCefListToBrowserList(p_dictionary->GetList(t_key), t_inner) &&
                     TQBrowserDictionarySetList(t_dictionary, t_name.text(), t_inner);
            TQBrowserListRelease(t_inner);
            break;
        }
        default:
            // Needed here, unlike in the list version: t_done is already true from the converted
            // key, and an unsupported value would otherwise pass as stored.
            t_done = false;
            break;
        }
        if (!t_done)
        {
            TQBrowserDictionaryRelease(t_dictionary);
            return false;
        }
    }
    r_dictionary = t_dictionary;
    return true;
}
