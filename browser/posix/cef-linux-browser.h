// The browser on X11: the page's own X window, asked of the runtime anew for
// every window operation.
#pragma once

#include "browser/cef-browser.h"

class TQCefLinuxBrowser : public TQCefBrowserBase
{
public:
    TQCefLinuxBrowser(void *p_display, unsigned long p_parent_window);

    void platformConfigureWindow(CefWindowInfo &x_info) override;
    bool platformGetNativeRect(TQBrowserRect &r_rect) override;
    bool platformSetNativeRect(const TQBrowserRect &p_rect) override;
    bool platformGetWindow(cef_window_handle_t &r_window) override;
    bool platformGetAuthCredentials(bool p_is_proxy, const CefString &p_url, const CefString &p_realm,
                                    int32_t p_scheme, CefString &r_user, CefString &r_password) override;
    bool platformGetAllowUserInteraction(bool &r_value) override;
    bool platformSetAllowUserInteraction(bool p_value) override;

    virtual bool platformSetVisible(bool p_visible);
    virtual bool platformGetVisible(bool &r_visible);
    virtual bool platformGetParentWindow(unsigned long &r_window);

private:
    void *m_display;
    unsigned long m_parent_window;
};

[[nodiscard]] bool TQCefLinuxBrowserCreate(void *p_display, void *p_parent_view, TQCefLinuxBrowser *&r_browser);
