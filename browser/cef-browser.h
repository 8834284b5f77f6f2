// The browser over the web runtime: the windowing-independent browser, its
// client (the object the runtime calls back for one browser), the record
// through which the page process answers, the application object, and the
// process-wide state of the runtime's start, pump and users.
#pragma once

#include "browser/browser.h"
#include "browser/cef-layer/cef-wrapper.h"

#include <map>
#include <mutex>

// The four process messages between the browser and its page process.
extern const char *const kTQCefMessageExecuteScript;
extern const char *const kTQCefMessageSetJsHandlerList;
extern const char *const kTQCefMessageResult;
extern const char *const kTQCefMessageJsHandler;

enum TQCefUrlState : int32_t
{
    kTQCefUrlStateNone = 0,
    kTQCefUrlStateRequested = 1,
    kTQCefUrlStateInternal = 2,
    kTQCefUrlStateUserGesture = 3,
};

// The answer of the page process (or of a source visit). A waiting request
// also ends when the page process goes or the deadline passes; only one
// request waits at a time.
struct TQCefScriptResult
{
    std::atomic<bool> available{false};
    bool success = false;
    int32_t value_type = 0;  // VTYPE_INT or VTYPE_STRING
    CefString string_value;
    int32_t integer_value = 0;
    std::atomic<bool> outstanding{false};
    std::atomic<bool> process_gone{false};
    bool expired = false;
    // Requests to the page process that stopped waiting before their answer
    // came: the page answers each once and in order, so that many answers
    // still due belong to none of the later requests.
    std::atomic<uint32_t> abandoned{0};
};

struct TQCefLoadError
{
    CefString failed_url;
    CefString error_text;
    int32_t error_code = 0;
};

// Process-wide state of the runtime (reset when a factory is made). The
// count changes on the runtime's thread too (a browser made or closed).
extern bool s_cef_initialized;
extern bool s_cef_pump_installed;
extern std::atomic<uint32_t> s_cef_browser_count;
// The runtime runs on a thread of its own and needs no step from the run loop.
extern const bool kTQCefRuntimeHasOwnThread;

// One step of the runtime's work, as a run-loop action.
void TQCefPump(void *p_context);
// Loads the library and starts the runtime once; true when it is running.
[[nodiscard]] bool TQCefStartRuntime();
// Stops what TQCefStartRuntime started.
void TQCefStopRuntime();
// Whether the page processes of this program want the high-DPI switch.
bool TQCefPlatformUseHiDPI();

// The runtime's users: the pump runs while there are any.
void TQCefAddUser();
void TQCefRemoveUser();

// A waiting request whose deadline has passed ends (called from the pump).
void TQCefExpireWaits();

// A UTF-8 copy (TQMemoryDeallocate frees it); false when out of memory.
[[nodiscard]] bool TQCefStringCopyAsUTF8(const CefString &p_string, char *&r_utf8);

class TQCefBrowserClient;

class TQCefBrowserBase : public TQBrowserBase
{
public:
    TQCefBrowserBase();
    ~TQCefBrowserBase() override;
    void destroy() override;

    // Makes the client and the runtime's browser; true when the runtime
    // reported the browser as created during the call.
    bool createCefBrowser();

    void *getNativeLayer() override;
    bool getRect(TQBrowserRect &r_rect) override;
    bool setRect(const TQBrowserRect &p_rect) override;
    bool getBoolProperty(TQBrowserProperty p_property, bool &r_value) override;
    bool setBoolProperty(TQBrowserProperty p_property, bool p_value) override;
    bool getStringProperty(TQBrowserProperty p_property, char *&r_value) override;
    bool setStringProperty(TQBrowserProperty p_property, const char *p_value) override;
    bool getIntegerProperty(TQBrowserProperty p_property, int32_t &r_value) override;
    bool setIntegerProperty(TQBrowserProperty p_property, int32_t p_value) override;
    bool goBack() override;
    bool goForward() override;
    bool goToURL(const char *p_url) override;
    bool loadHTMLText(const char *p_html, const char *p_base_url) override;
    bool stopLoading() override;
    bool reload() override;
    bool evaluateJavaScript(const char *p_script, char *&r_result) override;

    virtual char *getHTMLText();
    virtual bool setHTMLText(const char *p_html);
    virtual bool getVerticalScrollbarEnabled();
    virtual bool setVerticalScrollbarEnabled(bool p_enabled);
    virtual bool getHorizontalScrollbarEnabled();
    virtual bool setHorizontalScrollbarEnabled(bool p_enabled);
    virtual char *getUserAgent();
    virtual bool setUserAgent(const char *p_user_agent);
    virtual bool getAllowNewWindows();
    virtual bool setAllowNewWindows(bool p_allow);
    virtual bool getEnableContextMenu();
    virtual bool setEnableContextMenu(bool p_enable);
    virtual char *getURL();
    virtual bool getIsSecure();
    virtual bool getAllowUserInteraction();
    virtual bool setAllowUserInteraction(bool p_allow);
    virtual bool setJavaScriptHandlers(const char *p_handlers);
    // A copy of the handler list (the empty string when none); null when out
    // of memory.
    virtual char *getJavaScriptHandlers();

    virtual void platformConfigureWindow(CefWindowInfo &x_info) = 0;
    virtual bool platformGetNativeRect(TQBrowserRect &r_rect) = 0;
    virtual bool platformSetNativeRect(const TQBrowserRect &p_rect) = 0;
    virtual bool platformGetWindow(cef_window_handle_t &r_window) = 0;
    virtual bool platformGetAuthCredentials(bool p_is_proxy, const CefString &p_url, const CefString &p_realm,
                                            int32_t p_scheme, CefString &r_user, CefString &r_password) = 0;
    virtual bool platformGetAllowUserInteraction(bool &r_value) = 0;
    virtual bool platformSetAllowUserInteraction(bool p_value) = 0;

    // Keeps the first browser the runtime reports; later ones are ignored.
    virtual void setCefBrowser(CefRefPtr<CefBrowser> p_browser);
    virtual void onCefBrowserClosed(CefRefPtr<CefBrowser> p_browser);

    // Sends the handler list to the page process again (a page starts).
    void sendJavaScriptHandlerList();
    CefString userAgent() const;
    CefRefPtr<CefBrowser> cefBrowser() const { return m_cef_browser; }
    TQCefBrowserClient *client() const { return m_client.get(); }

    // Runs a script in the page and waits for its value as text (an
    // integer in decimal); false when it failed, the page process went, the
    // wait passed its deadline or another request is waiting.
    bool executeScript(const CefString &p_script, CefString &r_result);

protected:
    // The runtime's window of the browser; false when there is no browser or
    // no window.
    bool hostWindow(cef_window_handle_t &r_window);

    CefRefPtr<CefBrowser> m_cef_browser;
    CefRefPtr<TQCefBrowserClient> m_client;

private:
    // Sends the message to the page process and waits for the answer in the
    // client's record; false when the send failed or the wait ended without
    // an answer.
    bool sendAndWait(CefRefPtr<CefProcessMessage> p_message);
    bool waitForResult();

    // The user agent and the handler list are read from the runtime's thread.
    mutable std::mutex m_page_state_lock;
    CefString m_user_agent;
    char *m_js_handlers = nullptr;
    CefRefPtr<CefListValue> m_js_handler_list;
    std::atomic<bool> m_enable_context_menu{true};
    bool m_allow_new_windows = false;
};

class TQCefBrowserClient : public CefClient,
                           public CefLifeSpanHandler,
                           public CefRequestHandler,
                           public CefLoadHandler,
                           public CefContextMenuHandler,
                           public CefDragHandler
{
public:
    explicit TQCefBrowserClient(TQCefBrowserBase *p_owner);
    ~TQCefBrowserClient() override;

    // After this no callback reaches the owner; one that already holds it
    // keeps it alive until it returns.
    void detach();
    // The owner with a reference the caller releases; null once detached or
    // when its last reference has gone.
    TQCefBrowserBase *acquireOwner();
    TQCefScriptResult &result() { return m_result; }
    // The request sent to the page process waits no longer: its answer, when
    // it comes, is dropped.
    void abandonRequest() { m_result.abandoned.fetch_add(1); }
    // Whether an answer from the page process belongs to the request now
    // waiting: false for one still owed to a request that gave up.
    bool claimAnswer();
    void setUrlState(const CefString &p_url, TQCefUrlState p_state);
    TQCefUrlState urlState(const CefString &p_url) const;
    TQCefUrlState mainFrameUrlState() const { return m_main_frame_url_state; }

    CefRefPtr<CefContextMenuHandler> GetContextMenuHandler() override { return this; }
    CefRefPtr<CefDragHandler> GetDragHandler() override { return this; }
    CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
    CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }
    CefRefPtr<CefRequestHandler> GetRequestHandler() override { return this; }
    bool OnProcessMessageReceived(CefRefPtr<CefBrowser> p_browser, CefProcessId p_source,
                                  CefRefPtr<CefProcessMessage> p_message) override;

    void OnAfterCreated(CefRefPtr<CefBrowser> p_browser) override;
    void OnBeforeClose(CefRefPtr<CefBrowser> p_browser) override;
    bool OnBeforePopup(CefRefPtr<CefBrowser> p_browser, CefRefPtr<CefFrame> p_frame, const CefString &p_target_url,
                       const CefString &p_target_frame_name, cef_window_open_disposition_t p_disposition,
                       bool p_user_gesture, const CefPopupFeatures &p_features, CefWindowInfo &x_window_info,
                       CefRefPtr<CefClient> &x_client, CefBrowserSettings &x_settings,
                       bool *x_no_javascript_access) override;
    bool OnDragEnter(CefRefPtr<CefBrowser> p_browser, CefRefPtr<CefDragData> p_data,
                     cef_drag_operations_mask_t p_mask) override;
    bool OnBeforeBrowse(CefRefPtr<CefBrowser> p_browser, CefRefPtr<CefFrame> p_frame, CefRefPtr<CefRequest> p_request,
                        bool p_user_gesture, bool p_is_redirect) override;
    cef_return_value_t OnBeforeResourceLoad(CefRefPtr<CefBrowser> p_browser, CefRefPtr<CefFrame> p_frame,
                                            CefRefPtr<CefRequest> p_request,
                                            CefRefPtr<CefRequestCallback> p_callback) override;
    bool GetAuthCredentials(CefRefPtr<CefBrowser> p_browser, CefRefPtr<CefFrame> p_frame, bool p_is_proxy,
                            const CefString &p_host, int p_port, const CefString &p_realm, const CefString &p_scheme,
                            CefRefPtr<CefAuthCallback> p_callback) override;
    void OnRenderProcessTerminated(CefRefPtr<CefBrowser> p_browser, cef_termination_status_t p_status) override;
    void OnLoadStart(CefRefPtr<CefBrowser> p_browser, CefRefPtr<CefFrame> p_frame,
                     cef_transition_type_t p_transition) override;
    void OnLoadEnd(CefRefPtr<CefBrowser> p_browser, CefRefPtr<CefFrame> p_frame, int p_status) override;
    void OnLoadError(CefRefPtr<CefBrowser> p_browser, CefRefPtr<CefFrame> p_frame, cef_errorcode_t p_code,
                     const CefString &p_text, const CefString &p_failed_url) override;
    void OnBeforeContextMenu(CefRefPtr<CefBrowser> p_browser, CefRefPtr<CefFrame> p_frame,
                             CefRefPtr<CefContextMenuParams> p_params, CefRefPtr<CefMenuModel> p_model) override;

    // The menu left when the context menu is enabled: editing and spelling
    // commands, separators between them, submenus that keep something.
    static void FilterContextMenu(CefRefPtr<CefMenuModel> x_model);

private:
    bool attached() const;

    int32_t m_browser_id = 0;
    int32_t m_popup_id = 0;
    // The engine thread detaches the owner and records URL states while the
    // runtime's thread calls back: both under this lock.
    mutable std::mutex m_lock;
    TQCefBrowserBase *m_owner;
    TQCefScriptResult m_result;
    std::map<int64, TQCefLoadError> m_load_errors;
    std::map<CefString, TQCefUrlState> m_url_states;
    CefString m_last_request_url;
    CefString m_popup_opener_url;
    std::atomic<TQCefUrlState> m_main_frame_url_state{kTQCefUrlStateNone};

    IMPLEMENT_REFCOUNTING(TQCefBrowserClient);
};

// Delivers a frame's source into a result record; keeps the client (whose
// record it is) alive while it exists.
class TQStringVisitor : public CefStringVisitor
{
public:
    explicit TQStringVisitor(CefRefPtr<TQCefBrowserClient> p_client) : m_client(p_client) {}
    void Visit(const CefString &p_string) override;

private:
    CefRefPtr<TQCefBrowserClient> m_client;
    IMPLEMENT_REFCOUNTING(TQStringVisitor);
};

class TQCefBrowserApp : public CefApp, public CefBrowserProcessHandler
{
public:
    void OnBeforeCommandLineProcessing(const CefString &p_process_type,
                                       CefRefPtr<CefCommandLine> p_command_line) override;
    CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() override { return this; }
    void OnBeforeChildProcessLaunch(CefRefPtr<CefCommandLine> p_command_line) override;

private:
    IMPLEMENT_REFCOUNTING(TQCefBrowserApp);
};

// Converts a runtime list (or dictionary) value into the layer's own; false
// for a null, binary or invalid element anywhere in it.
[[nodiscard]] bool TQCefListToBrowserList(CefRefPtr<CefListValue> p_list, TQBrowserListRef &r_list);
[[nodiscard]] bool TQCefDictionaryToBrowserDictionary(CefRefPtr<CefDictionaryValue> p_dictionary,
                                                      TQBrowserDictionaryRef &r_dictionary);
