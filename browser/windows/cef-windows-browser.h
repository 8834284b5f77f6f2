// The browser on Windows. The runtime calls back on its own UI thread, so
// load events and page handler calls are posted to a message-only window of
// the browser, made on the engine thread, whose procedure hands them to the
// browser's handlers when the engine's message pump delivers them.
#pragma once

#include "browser/cef-browser.h"

#include <windows.h>
#include <string>
// The runtime's frame has a LoadString of its own.
#undef LoadString

// The posted records (wParam; lParam 0). Allocated and freed through the
// browser layer's hooks; their strings are the layer's copies.
struct TQCefWindowsEventMessage
{
    int32_t event_type;  // TQBrowserNavigationEventType
    int32_t state;       // TQBrowserNavigationState
    bool in_frame;
    char *url;
    char *error;
};

struct TQCefWindowsScriptCallMessage
{
    char *handler;
    TQBrowserListRef arguments;
};

constexpr UINT kTQCefWindowsEventMessage = WM_USER;
constexpr UINT kTQCefWindowsScriptCallMessage = WM_USER + 1;
// The last reference went on the runtime's thread: the engine thread
// finishes the browser.
constexpr UINT kTQCefWindowsDestroyMessage = WM_USER + 2;

class TQCefWindowsBrowser : public TQCefBrowserBase
{
public:
    explicit TQCefWindowsBrowser(HWND p_parent_window);
    ~TQCefWindowsBrowser() override;
    void destroy() override;

    void onNavigationBegin(bool p_in_frame, const char *p_url) override;
    void onNavigationComplete(bool p_in_frame, const char *p_url) override;
    void onNavigationFailed(bool p_in_frame, const char *p_url, const char *p_error) override;
    void onDocumentLoadBegin(bool p_in_frame, const char *p_url) override;
    void onDocumentLoadComplete(bool p_in_frame, const char *p_url) override;
    void onDocumentLoadFailed(bool p_in_frame, const char *p_url, const char *p_error) override;
    void onNavigationRequestUnhandled(bool p_in_frame, const char *p_url) override;
    void onJavaScriptCall(const char *p_handler, TQBrowserListRef p_parameters) override;

    void platformConfigureWindow(CefWindowInfo &x_info) override;
    bool platformGetNativeRect(TQBrowserRect &r_rect) override;
    bool platformSetNativeRect(const TQBrowserRect &p_rect) override;
    bool platformGetWindow(cef_window_handle_t &r_window) override;
    bool platformGetAuthCredentials(bool p_is_proxy, const CefString &p_url, const CefString &p_realm,
                                    int32_t p_scheme, CefString &r_user, CefString &r_password) override;
    bool platformGetAllowUserInteraction(bool &r_value) override;
    bool platformSetAllowUserInteraction(bool p_value) override;
    bool platformSetVisible(bool p_visible);
    bool platformGetVisible(bool &r_visible);
    bool platformGetParentWindow(uint32_t &r_window);

    HWND messageWindow() const { return m_message_window; }
    // The posted messages' delivery, on the engine thread.
    void deliver(UINT p_message, WPARAM p_record);

private:
    [[nodiscard]] bool postEvent(int32_t p_type, int32_t p_state, bool p_in_frame, const char *p_url,
                                 const char *p_error);

    HWND m_parent_window;
    HWND m_message_window = nullptr;
    DWORD m_engine_thread;
};

// The credentials prompt's texts for a challenge from the URL's server with
// the realm and the scheme's code (0 basic, 1 digest, 2 ntlm, 3 negotiate,
// 4 spdyproxy); false for an empty URL or one without a server.
struct TQCefWindowsAuthTexts
{
    std::string title;
    std::string message;
    std::string realm;
    std::string security;
    std::string user_label;
    std::string password_label;
    std::string log_in;
    std::string cancel;
};
[[nodiscard]] bool TQCefWindowsBuildAuthTexts(const std::string &p_url, const std::string &p_realm, int32_t p_scheme,
                                              TQCefWindowsAuthTexts &r_texts);

// The records' own freeing, for those never delivered.
void TQCefWindowsFreeRecord(UINT p_message, WPARAM p_record);

[[nodiscard]] bool TQCefWindowsBrowserCreate(void *p_parent_view, TQCefWindowsBrowser *&r_browser);
