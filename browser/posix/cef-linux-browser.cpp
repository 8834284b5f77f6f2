// The browser's X11 operations on the page's window.

#include "browser/posix/cef-linux-browser.h"

#include "browser/posix/cef-x11-seam.h"

#include <new>

namespace
{

const TQCefX11Seam *s_x11 = nullptr;

}  // namespace

void TQCefSetX11Seam(const TQCefX11Seam *seam)
{
    s_x11 = seam;
}

const TQCefX11Seam *TQCefGetX11Seam()
{
    return s_x11;
}

bool TQCefPlatformUseHiDPI()
{
    return false;
}

TQCefLinuxBrowser::TQCefLinuxBrowser(void *p_display, unsigned long p_parent_window)
    : m_display(p_display), m_parent_window(p_parent_window)
{
}

bool TQCefLinuxBrowserCreate(void *p_display, void *p_parent_view, TQCefLinuxBrowser *&r_browser)
{
    TQCefLinuxBrowser *t_browser =
        new (std::nothrow) TQCefLinuxBrowser(p_display, static_cast<unsigned long>(reinterpret_cast<uintptr_t>(p_parent_view)));
    if (t_browser == nullptr)
        return false;
    r_browser = t_browser;
    return true;
}

void TQCefLinuxBrowser::platformConfigureWindow(CefWindowInfo &)
{
}

bool TQCefLinuxBrowser::platformGetWindow(cef_window_handle_t &r_window)
{
    return hostWindow(r_window);
}

bool TQCefLinuxBrowser::platformGetNativeRect(TQBrowserRect &r_rect)
{
    cef_window_handle_t t_window = 0;
    if (!platformGetWindow(t_window) || s_x11 == nullptr)
        return false;
    int32_t t_x = 0, t_y = 0;
    uint32_t t_width = 0, t_height = 0;
    if (!s_x11->get_geometry(m_display, t_window, t_x, t_y, t_width, t_height))
        return false;
    r_rect = {t_x, t_y, t_x + int32_t(t_width), t_y + int32_t(t_height)};
    return true;
}

bool TQCefLinuxBrowser::platformSetNativeRect(const TQBrowserRect &p_rect)
{
    cef_window_handle_t t_window = 0;
    if (!platformGetWindow(t_window) || s_x11 == nullptr)
        return false;
    int32_t t_width = p_rect.right - p_rect.left;
    int32_t t_height = p_rect.bottom - p_rect.top;
    // X refuses a window of no size.
    s_x11->move_resize(m_display, t_window, p_rect.left, p_rect.top, uint32_t(t_width > 0 ? t_width : 1),
                       uint32_t(t_height > 0 ? t_height : 1));
    return true;
}

bool TQCefLinuxBrowser::platformGetAuthCredentials(bool, const CefString &, const CefString &, int32_t, CefString &,
                                                   CefString &)
{
    return false;
}

bool TQCefLinuxBrowser::platformGetAllowUserInteraction(bool &r_value)
{
    r_value = true;
    return true;
}

bool TQCefLinuxBrowser::platformSetAllowUserInteraction(bool)
{
    return true;
}

bool TQCefLinuxBrowser::platformSetVisible(bool p_visible)
{
    cef_window_handle_t t_window = 0;
    if (!platformGetWindow(t_window) || s_x11 == nullptr)
        return false;
    if (p_visible)
        s_x11->map(m_display, t_window);
    else
        s_x11->unmap(m_display, t_window);
    return true;
}

bool TQCefLinuxBrowser::platformGetVisible(bool &r_visible)
{
    cef_window_handle_t t_window = 0;
    if (!platformGetWindow(t_window) || s_x11 == nullptr)
        return false;
    return s_x11->get_mapped(m_display, t_window, r_visible);
}

bool TQCefLinuxBrowser::platformGetParentWindow(unsigned long &r_window)
{
    r_window = m_parent_window;
    return true;
}
