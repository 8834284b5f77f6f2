// The browser over the web runtime, apart from its window: properties mapped
// onto the runtime's calls and onto scripts run in the page, and the waits
// for the page process's answers.

#include "browser/cef-browser.h"

#include "browser/browser-library.h"

#include "foundation/memory.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>

const char *const kTQCefMessageExecuteScript = "cefbrowser_request_execute_script";
const char *const kTQCefMessageSetJsHandlerList = "cebrowser_request_set_js_handler_list";
const char *const kTQCefMessageResult = "cefbrowser_result";
const char *const kTQCefMessageJsHandler = "cefbrowser_js_handler";

namespace
{

const char kInitialUrl[] = "data:text/html;charset=utf-8,";
// Names no real server: the text loaded as a property comes from here.
const char kPlaceholderBaseUrl[] = "http://runvane-html-text.invalid/";
const char kEmptyDocument[] = "<html><head></head><body></body></html>";

// A page process that does not answer within this long is taken as gone.
constexpr std::chrono::seconds kAnswerDeadline{20};

// The one request waiting for the page process, if any, and its deadline.
TQCefScriptResult *s_waiting = nullptr;
std::chrono::steady_clock::time_point s_deadline;

bool Copy(const char *p_text, char *&r_copy)
{
    return TQBrowserCStringClone(p_text != nullptr ? p_text : "", r_copy);
}

char *CopyOrNull(const char *p_text)
{
    char *t_copy = nullptr;
    return Copy(p_text, t_copy) ? t_copy : nullptr;
}

}  // namespace

bool TQCefStringCopyAsUTF8(const CefString &p_string, char *&r_utf8)
{
    cef_string_utf8_t t_utf8 = {};
    if (!cefstrings::UTF16ToUTF8(p_string.c_str(), p_string.length(), &t_utf8))
        return false;
    bool t_done = TQBrowserCStringClone(t_utf8.str, r_utf8);
    cefstrings::ClearUTF8(&t_utf8);
    return t_done;
}

void TQCefExpireWaits()
{
    if (s_waiting != nullptr && std::chrono::steady_clock::now() >= s_deadline)
    {
        s_waiting->expired = true;
        TQBrowserRunloopBreakWait();
    }
}

TQCefBrowserBase::TQCefBrowserBase()
{
    TQCefAddUser();
    m_js_handler_list = CefListValue::Create();
}

TQCefBrowserBase::~TQCefBrowserBase()
{
    TQCefRemoveUser();
    TQBrowserCStringFree(m_js_handlers);
}

void TQCefBrowserBase::destroy()
{
    if (m_cef_browser != nullptr)
        m_cef_browser->GetHost()->CloseBrowser(true);
    if (m_client != nullptr)
        m_client->detach();
    TQBrowserCStringFree(m_js_handlers);
    m_js_handlers = nullptr;
    m_cef_browser = nullptr;
    m_client = nullptr;
    TQBrowserRefCounted::destroy();
}

bool TQCefBrowserBase::createCefBrowser()
{
    TQCefBrowserClient *t_client = new (std::nothrow) TQCefBrowserClient(this);
    if (t_client == nullptr)
        return false;
    m_client = t_client;
    CefWindowInfo t_info;
    platformConfigureWindow(t_info);
    CefBrowserSettings t_settings;
    CefString t_url(kInitialUrl);
    m_client->setUrlState(t_url, kTQCefUrlStateInternal);
    CefRefPtr<CefBrowser> t_created =
        CefBrowserHost::CreateBrowserSync(t_info, m_client.get(), t_url, t_settings, nullptr);
    t_created = nullptr;
    if (m_cef_browser != nullptr)
        return true;
    // The runtime may still hold the client: it must not reach this browser,
    // which its caller deletes.
    m_client->detach();
    m_client = nullptr;
    return false;
}

bool TQCefBrowserBase::hostWindow(cef_window_handle_t &r_window)
{
    if (m_cef_browser == nullptr)
        return false;
    CefRefPtr<CefBrowserHost> t_host = m_cef_browser->GetHost();
    cef_window_handle_t t_window = t_host != nullptr ? t_host->GetWindowHandle() : 0;
    if (t_window == 0)
        return false;
    r_window = t_window;
    return true;
}

void *TQCefBrowserBase::getNativeLayer()
{
    cef_window_handle_t t_window = 0;
    if (!platformGetWindow(t_window))
        return nullptr;
    return reinterpret_cast<void *>(uintptr_t(t_window));
}

bool TQCefBrowserBase::getRect(TQBrowserRect &r_rect)
{
    return platformGetNativeRect(r_rect);
}

bool TQCefBrowserBase::setRect(const TQBrowserRect &p_rect)
{
    return platformSetNativeRect(p_rect);
}

bool TQCefBrowserBase::getBoolProperty(TQBrowserProperty p_property, bool &r_value)
{
    switch (p_property)
    {
    case kTQBrowserPropertyVerticalScrollbarEnabled:
        r_value = getVerticalScrollbarEnabled();
        break;
    case kTQBrowserPropertyHorizontalScrollbarEnabled:
        r_value = getHorizontalScrollbarEnabled();
        break;
    case kTQBrowserPropertyAllowNewWindows:
        r_value = getAllowNewWindows();
        break;
    case kTQBrowserPropertyEnableContextMenu:
        r_value = getEnableContextMenu();
        break;
    case kTQBrowserPropertyAllowUserInteraction:
        r_value = getAllowUserInteraction();
        break;
    case kTQBrowserPropertyIsSecure:
        r_value = getIsSecure();
        break;
    default:
        break;
    }
    return true;
}

bool TQCefBrowserBase::setBoolProperty(TQBrowserProperty p_property, bool p_value)
{
    switch (p_property)
    {
    case kTQBrowserPropertyVerticalScrollbarEnabled:
        (void)setVerticalScrollbarEnabled(p_value);
        break;
    case kTQBrowserPropertyHorizontalScrollbarEnabled:
        (void)setHorizontalScrollbarEnabled(p_value);
        break;
    case kTQBrowserPropertyAllowNewWindows:
        (void)setAllowNewWindows(p_value);
        break;
    case kTQBrowserPropertyEnableContextMenu:
        (void)setEnableContextMenu(p_value);
        break;
    case kTQBrowserPropertyAllowUserInteraction:
        (void)setAllowUserInteraction(p_value);
        break;
    default:
        break;
    }
    return true;
}

bool TQCefBrowserBase::getStringProperty(TQBrowserProperty p_property, char *&r_value)
{
    switch (p_property)
    {
    case kTQBrowserPropertyUrl:
        r_value = getURL();
        return true;
    case kTQBrowserPropertyHtmlText:
        r_value = getHTMLText();
        return true;
    case kTQBrowserPropertyUserAgent:
        r_value = getUserAgent();
        return true;
    case kTQBrowserPropertyJavaScriptHandlers:
    {
        char *t_handlers = getJavaScriptHandlers();
        if (t_handlers == nullptr)
            return false;
        r_value = t_handlers;
        return true;
    }
    default:
        return true;
    }
}

bool TQCefBrowserBase::setStringProperty(TQBrowserProperty p_property, const char *p_value)
{
    switch (p_property)
    {
    case kTQBrowserPropertyHtmlText:
        (void)setHTMLText(p_value);
        return true;
    case kTQBrowserPropertyUserAgent:
        (void)setUserAgent(p_value);
        return true;
    case kTQBrowserPropertyJavaScriptHandlers:
        return setJavaScriptHandlers(p_value);
    default:
        return true;
    }
}

bool TQCefBrowserBase::getIntegerProperty(TQBrowserProperty, int32_t &)
{
    return true;
}

bool TQCefBrowserBase::setIntegerProperty(TQBrowserProperty, int32_t)
{
    return true;
}

bool TQCefBrowserBase::goBack()
{
    if (m_cef_browser == nullptr)
        return false;
    m_cef_browser->GoBack();
    return true;
}

bool TQCefBrowserBase::goForward()
{
    if (m_cef_browser == nullptr)
        return false;
    m_cef_browser->GoForward();
    return true;
}

bool TQCefBrowserBase::stopLoading()
{
    if (m_cef_browser == nullptr)
        return false;
    m_cef_browser->StopLoad();
    return true;
}

bool TQCefBrowserBase::reload()
{
    if (m_cef_browser == nullptr)
        return false;
    m_cef_browser->Reload();
    return true;
}

bool TQCefBrowserBase::goToURL(const char *p_url)
{
    if (m_cef_browser == nullptr || p_url == nullptr)
        return false;
    CefString t_url;
    if (!t_url.FromString(p_url, std::strlen(p_url)))
        return false;
    m_client->setUrlState(t_url, kTQCefUrlStateRequested);
    m_cef_browser->GetMainFrame()->LoadURL(t_url);
    return true;
}

bool TQCefBrowserBase::loadHTMLText(const char *p_html, const char *p_base_url)
{
    const char *t_html = p_html != nullptr && *p_html != '\0' ? p_html : kEmptyDocument;
    const char *t_base_url = p_base_url != nullptr ? p_base_url : "";
    CefString t_text, t_base;
    if (!t_text.FromString(t_html, std::strlen(t_html)) || !t_base.FromString(t_base_url, std::strlen(t_base_url)))
        return false;
    if (m_cef_browser == nullptr)
        return false;
    m_client->setUrlState(t_base, kTQCefUrlStateInternal);
    m_cef_browser->GetMainFrame()->LoadString(t_text, t_base);
    return true;
}

bool TQCefBrowserBase::waitForResult()
{
    TQCefScriptResult &t_result = m_client->result();
    s_waiting = &t_result;
    s_deadline = std::chrono::steady_clock::now() + kAnswerDeadline;
    // The client (and its record) must outlive the wait even if this browser
    // is released by a script that runs meanwhile.
    CefRefPtr<TQCefBrowserClient> t_client = m_client;
    // A runtime on its own thread has no run-loop step to end the wait at
    // its deadline: the wait checks it itself.
    while (!t_result.available.load(std::memory_order_acquire) && !t_result.process_gone && !t_result.expired &&
           TQBrowserRunloopWait())
        TQCefExpireWaits();
    s_waiting = nullptr;
    t_result.outstanding = false;
    return t_result.available.load(std::memory_order_acquire);
}

bool TQCefBrowserBase::sendAndWait(CefRefPtr<CefProcessMessage> p_message)
{
    TQCefScriptResult &t_result = m_client->result();
    // One request at a time: a nested one would clear the outer's record.
    if (t_result.outstanding || t_result.process_gone)
        return false;
    t_result.available.store(false, std::memory_order_release);
    t_result.string_value.clear();
    t_result.expired = false;
    // Marked before sending: a runtime on another thread may answer at once.
    t_result.outstanding = true;
    if (p_message == nullptr || !m_cef_browser->SendProcessMessage(PID_RENDERER, p_message))
    {
        t_result.outstanding = false;
        return false;
    }
    if (waitForResult())
        return true;
    if (!t_result.process_gone)
        m_client->abandonRequest();
    return false;
}

bool TQCefBrowserBase::executeScript(const CefString &p_script, CefString &r_result)
{
    if (m_cef_browser == nullptr || m_client == nullptr)
        return false;
    CefRefPtr<CefProcessMessage> t_message = CefProcessMessage::Create(kTQCefMessageExecuteScript);
    if (t_message == nullptr)
        return false;
    t_message->GetArgumentList()->SetString(0, p_script);
    if (!sendAndWait(t_message))
        return false;
    const TQCefScriptResult &t_result = m_client->result();
    if (!t_result.success)
        return false;
    if (t_result.value_type == VTYPE_STRING)
    {
        r_result = t_result.string_value;
        return true;
    }
    if (t_result.value_type == VTYPE_INT)
    {
        char t_text[16];
        std::snprintf(t_text, sizeof(t_text), "%d", int(t_result.integer_value));
        r_result = t_text;
        return true;
    }
    return false;
}

bool TQCefBrowserBase::evaluateJavaScript(const char *p_script, char *&r_result)
{
    if (p_script == nullptr)
        return false;
    CefString t_script;
    if (!t_script.FromString(p_script, std::strlen(p_script)))
        return false;
    CefString t_value;
    if (!executeScript(t_script, t_value))
        return false;
    return TQCefStringCopyAsUTF8(t_value, r_result);
}

char *TQCefBrowserBase::getHTMLText()
{
    if (m_cef_browser == nullptr || m_client == nullptr)
        return nullptr;
    TQCefScriptResult &t_result = m_client->result();
    if (t_result.outstanding || t_result.process_gone)
        return nullptr;
    t_result.available.store(false, std::memory_order_release);
    t_result.string_value.clear();
    t_result.expired = false;
    TQStringVisitor *t_visitor = new (std::nothrow) TQStringVisitor(m_client);
    if (t_visitor == nullptr)
        return nullptr;
    t_result.outstanding = true;
    m_cef_browser->GetMainFrame()->GetSource(t_visitor);
    if (!waitForResult() || !t_result.success)
        return nullptr;
    char *t_text = nullptr;
    if (t_result.value_type == VTYPE_INT)
    {
        char t_number[16];
        std::snprintf(t_number, sizeof(t_number), "%d", int(t_result.integer_value));
        return CopyOrNull(t_number);
    }
    return TQCefStringCopyAsUTF8(t_result.string_value, t_text) ? t_text : nullptr;
}

bool TQCefBrowserBase::setHTMLText(const char *p_html)
{
    return loadHTMLText(p_html, kPlaceholderBaseUrl);
}

namespace
{

bool ScrollbarEnabled(TQCefBrowserBase &x_browser, const char *p_style)
{
    CefString t_value;
    if (!x_browser.executeScript(p_style, t_value))
        return false;
    return t_value.ToString() != "hidden";
}

bool SetScrollbar(TQCefBrowserBase &x_browser, const char *p_style, bool p_enabled)
{
    std::string t_script = std::string(p_style) + " = " + (p_enabled ? "\"\"" : "\"hidden\"");
    CefString t_ignored;
    (void)x_browser.executeScript(t_script, t_ignored);
    return true;
}

}  // namespace

bool TQCefBrowserBase::getVerticalScrollbarEnabled()
{
    return ScrollbarEnabled(*this, "document.body.style.overflowY");
}

bool TQCefBrowserBase::setVerticalScrollbarEnabled(bool p_enabled)
{
    return SetScrollbar(*this, "document.body.style.overflowY", p_enabled);
}

bool TQCefBrowserBase::getHorizontalScrollbarEnabled()
{
    return ScrollbarEnabled(*this, "document.body.style.overflowX");
}

bool TQCefBrowserBase::setHorizontalScrollbarEnabled(bool p_enabled)
{
    return SetScrollbar(*this, "document.body.style.overflowX", p_enabled);
}

CefString TQCefBrowserBase::userAgent() const
{
    std::lock_guard<std::mutex> t_guard(m_page_state_lock);
    return m_user_agent;
}

char *TQCefBrowserBase::getUserAgent()
{
    char *t_text = nullptr;
    return TQCefStringCopyAsUTF8(userAgent(), t_text) ? t_text : nullptr;
}

bool TQCefBrowserBase::setUserAgent(const char *p_user_agent)
{
    const char *t_text = p_user_agent != nullptr ? p_user_agent : "";
    CefString t_user_agent;
    if (!t_user_agent.FromString(t_text, std::strlen(t_text)))
        return false;
    std::lock_guard<std::mutex> t_guard(m_page_state_lock);
    m_user_agent = t_user_agent;
    return true;
}

bool TQCefBrowserBase::getAllowNewWindows()
{
    return m_allow_new_windows;
}

bool TQCefBrowserBase::setAllowNewWindows(bool p_allow)
{
    m_allow_new_windows = p_allow;
    return true;
}

bool TQCefBrowserBase::getEnableContextMenu()
{
    return m_enable_context_menu;
}

bool TQCefBrowserBase::setEnableContextMenu(bool p_enable)
{
    m_enable_context_menu = p_enable;
    return true;
}

char *TQCefBrowserBase::getURL()
{
    if (m_client == nullptr || m_cef_browser == nullptr || m_client->mainFrameUrlState() == kTQCefUrlStateInternal)
        return CopyOrNull("");
    char *t_text = nullptr;
    return TQCefStringCopyAsUTF8(m_cef_browser->GetMainFrame()->GetURL(), t_text) ? t_text : nullptr;
}

bool TQCefBrowserBase::getIsSecure()
{
    if (m_cef_browser == nullptr)
        return false;
    CefRefPtr<CefBrowserHost> t_host = m_cef_browser->GetHost();
    CefRefPtr<CefNavigationEntry> t_entry = t_host != nullptr ? t_host->GetVisibleNavigationEntry() : nullptr;
    CefRefPtr<CefSSLStatus> t_status = t_entry != nullptr ? t_entry->GetSSLStatus() : nullptr;
    return t_status != nullptr && t_status->IsSecureConnection();
}

bool TQCefBrowserBase::getAllowUserInteraction()
{
    bool t_value = false;
    return platformGetAllowUserInteraction(t_value) && t_value;
}

bool TQCefBrowserBase::setAllowUserInteraction(bool p_allow)
{
    return platformSetAllowUserInteraction(p_allow);
}

bool TQCefBrowserBase::setJavaScriptHandlers(const char *p_handlers)
{
    char *t_copy = nullptr;
    if (!Copy(p_handlers, t_copy))
        return false;
    CefRefPtr<CefListValue> t_list = CefListValue::Create();
    if (t_list == nullptr)
    {
        TQBrowserCStringFree(t_copy);
        return false;
    }
    if (*t_copy != '\0')
    {
        size_t t_index = 0;
        const char *t_piece = t_copy;
        for (;;)
        {
            const char *t_end = std::strchr(t_piece, '\n');
            size_t t_length = t_end != nullptr ? size_t(t_end - t_piece) : std::strlen(t_piece);
            CefString t_name;
            if (!t_name.FromString(t_piece, t_length) || !t_list->SetString(t_index++, t_name))
            {
                TQBrowserCStringFree(t_copy);
                return false;
            }
            if (t_end == nullptr)
                break;
            t_piece = t_end + 1;
        }
    }
    {
        std::lock_guard<std::mutex> t_guard(m_page_state_lock);
        m_js_handler_list = t_list;
    }
    sendJavaScriptHandlerList();
    TQBrowserCStringFree(m_js_handlers);
    m_js_handlers = t_copy;
    return true;
}

char *TQCefBrowserBase::getJavaScriptHandlers()
{
    return CopyOrNull(m_js_handlers);
}

void TQCefBrowserBase::sendJavaScriptHandlerList()
{
    CefRefPtr<CefListValue> t_list;
    {
        std::lock_guard<std::mutex> t_guard(m_page_state_lock);
        t_list = m_js_handler_list != nullptr ? m_js_handler_list->Copy() : nullptr;
    }
    if (m_cef_browser == nullptr || t_list == nullptr)
        return;
    CefRefPtr<CefProcessMessage> t_message = CefProcessMessage::Create(kTQCefMessageSetJsHandlerList);
    if (t_message == nullptr)
        return;
    t_message->GetArgumentList()->SetList(0, t_list);
    (void)m_cef_browser->SendProcessMessage(PID_RENDERER, t_message);
}

void TQCefBrowserBase::setCefBrowser(CefRefPtr<CefBrowser> p_browser)
{
    if (m_cef_browser == nullptr)
        m_cef_browser = p_browser;
}

void TQCefBrowserBase::onCefBrowserClosed(CefRefPtr<CefBrowser>)
{
}
