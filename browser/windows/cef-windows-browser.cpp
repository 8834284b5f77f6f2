// The Windows browser's message window, its posted records, and the
// operations on the runtime's browser window.

#include "browser/windows/cef-windows-browser.h"

#include "browser/browser-library.h"
#include "browser/browser-values.h"

#include <new>

namespace
{

const char kMessageWindowClass[] = "TQCEFWIN32MSGWINDOW";

LRESULT CALLBACK TQCefWindowsMessageWindowProc(HWND p_window, UINT p_message, WPARAM p_wparam, LPARAM p_lparam);

HINSTANCE ThisModule()
{
    HMODULE t_module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&TQCefWindowsMessageWindowProc), &t_module);
    return t_module;
}

HWND CreateMessageWindow(TQCefWindowsBrowser *p_browser)
{
    WNDCLASSA t_class = {};
    t_class.lpfnWndProc = TQCefWindowsMessageWindowProc;
    t_class.hInstance = ThisModule();
    t_class.lpszClassName = kMessageWindowClass;
    // A second registration fails harmlessly; the window does not depend on it.
    (void)RegisterClassA(&t_class);
    HWND t_window = CreateWindowExA(0, kMessageWindowClass, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    ThisModule(), nullptr);
    if (t_window != nullptr)
        SetWindowLongPtrA(t_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(p_browser));
    return t_window;
}

LRESULT CALLBACK TQCefWindowsMessageWindowProc(HWND p_window, UINT p_message, WPARAM p_wparam, LPARAM p_lparam)
{
    TQCefWindowsBrowser *t_browser =
        reinterpret_cast<TQCefWindowsBrowser *>(GetWindowLongPtrA(p_window, GWLP_USERDATA));
    switch (p_message)
    {
    case kTQCefWindowsEventMessage:
    case kTQCefWindowsScriptCallMessage:
        // A browser on its way out hears nothing more.
        if (t_browser != nullptr && t_browser->retainIfAlive())
        {
            t_browser->deliver(p_message, p_wparam);
            t_browser->release();
        }
        TQCefWindowsFreeRecord(p_message, p_wparam);
        break;
    case kTQCefWindowsDestroyMessage:
        if (t_browser != nullptr)
            t_browser->destroy();
        return 0;
    default:
        break;
    }
    return DefWindowProcA(p_window, p_message, p_wparam, p_lparam);
}

}  // namespace

void TQCefWindowsFreeRecord(UINT p_message, WPARAM p_record)
{
    if (p_record == 0)
        return;
    if (p_message == kTQCefWindowsEventMessage)
    {
        TQCefWindowsEventMessage *t_event = reinterpret_cast<TQCefWindowsEventMessage *>(p_record);
        TQBrowserCStringFree(t_event->url);
        TQBrowserCStringFree(t_event->error);
        TQBrowserDeallocate(t_event);
    }
    else if (p_message == kTQCefWindowsScriptCallMessage)
    {
        TQCefWindowsScriptCallMessage *t_call = reinterpret_cast<TQCefWindowsScriptCallMessage *>(p_record);
        TQBrowserCStringFree(t_call->handler);
        TQBrowserListRelease(t_call->arguments);
        TQBrowserDeallocate(t_call);
    }
}

bool TQCefWindowsBrowserCreate(void *p_parent_view, TQCefWindowsBrowser *&r_browser)
{
    TQCefWindowsBrowser *t_browser = new (std::nothrow) TQCefWindowsBrowser(static_cast<HWND>(p_parent_view));
    if (t_browser == nullptr)
        return false;
    r_browser = t_browser;
    return true;
}

TQCefWindowsBrowser::TQCefWindowsBrowser(HWND p_parent_window)
    : m_parent_window(p_parent_window), m_engine_thread(GetCurrentThreadId())
{
    // Creation goes on without it; posting then fails.
    m_message_window = CreateMessageWindow(this);
}

TQCefWindowsBrowser::~TQCefWindowsBrowser()
{
    HWND t_window = m_message_window;
    m_message_window = nullptr;
    if (t_window == nullptr)
        return;
    SetWindowLongPtrA(t_window, GWLP_USERDATA, 0);
    if (GetCurrentThreadId() != m_engine_thread)
    {
        // Only its own thread can destroy it; the records queued meanwhile
        // are freed as they arrive.
        PostMessageA(t_window, WM_CLOSE, 0, 0);
        return;
    }
    MSG t_message;
    while (PeekMessageA(&t_message, t_window, kTQCefWindowsEventMessage, kTQCefWindowsScriptCallMessage, PM_REMOVE))
        TQCefWindowsFreeRecord(t_message.message, t_message.wParam);
    DestroyWindow(t_window);
}

void TQCefWindowsBrowser::destroy()
{
    // Tearing down the runtime's browser and the message window belongs to
    // the engine thread; the runtime's thread hands it over.
    if (GetCurrentThreadId() != m_engine_thread && m_message_window != nullptr &&
        PostMessageA(m_message_window, kTQCefWindowsDestroyMessage, 0, 0))
        return;
    TQCefBrowserBase::destroy();
}

bool TQCefWindowsBrowser::postEvent(int32_t p_type, int32_t p_state, bool p_in_frame, const char *p_url,
                                    const char *p_error)
{
    void *t_block = nullptr;
    if (!TQBrowserAllocate(sizeof(TQCefWindowsEventMessage), t_block))
        return false;
    TQCefWindowsEventMessage *t_event = static_cast<TQCefWindowsEventMessage *>(t_block);
    *t_event = {};
    if (!TQBrowserCStringClone(p_url, t_event->url) ||
        (p_error != nullptr && !TQBrowserCStringClone(p_error, t_event->error)))
    {
        TQCefWindowsFreeRecord(kTQCefWindowsEventMessage, reinterpret_cast<WPARAM>(t_event));
        return false;
    }
    t_event->event_type = p_type;
    t_event->state = p_state;
    t_event->in_frame = p_in_frame;
    if (m_message_window == nullptr ||
        !PostMessageA(m_message_window, kTQCefWindowsEventMessage, reinterpret_cast<WPARAM>(t_event), 0))
    {
        TQCefWindowsFreeRecord(kTQCefWindowsEventMessage, reinterpret_cast<WPARAM>(t_event));
        return false;
    }
    return true;
}

void TQCefWindowsBrowser::onNavigationBegin(bool p_in_frame, const char *p_url)
{
    (void)postEvent(kTQBrowserNavigationEventTypeNavigate, kTQBrowserNavigationStateBegin, p_in_frame, p_url, nullptr);
}

void TQCefWindowsBrowser::onNavigationComplete(bool p_in_frame, const char *p_url)
{
    (void)postEvent(kTQBrowserNavigationEventTypeNavigate, kTQBrowserNavigationStateComplete, p_in_frame, p_url,
                    nullptr);
}

void TQCefWindowsBrowser::onNavigationFailed(bool p_in_frame, const char *p_url, const char *p_error)
{
    (void)postEvent(kTQBrowserNavigationEventTypeNavigate, kTQBrowserNavigationStateFailed, p_in_frame, p_url,
                    p_error);
}

void TQCefWindowsBrowser::onDocumentLoadBegin(bool p_in_frame, const char *p_url)
{
    (void)postEvent(kTQBrowserNavigationEventTypeDocumentLoad, kTQBrowserNavigationStateBegin, p_in_frame, p_url,
                    nullptr);
}

void TQCefWindowsBrowser::onDocumentLoadComplete(bool p_in_frame, const char *p_url)
{
    (void)postEvent(kTQBrowserNavigationEventTypeDocumentLoad, kTQBrowserNavigationStateComplete, p_in_frame, p_url,
                    nullptr);
}

void TQCefWindowsBrowser::onDocumentLoadFailed(bool p_in_frame, const char *p_url, const char *p_error)
{
    (void)postEvent(kTQBrowserNavigationEventTypeDocumentLoad, kTQBrowserNavigationStateFailed, p_in_frame, p_url,
                    p_error);
}

void TQCefWindowsBrowser::onNavigationRequestUnhandled(bool p_in_frame, const char *p_url)
{
    (void)postEvent(kTQBrowserNavigationEventTypeNavigate, kTQBrowserNavigationStateUnhandled, p_in_frame, p_url,
                    nullptr);
}

void TQCefWindowsBrowser::onJavaScriptCall(const char *p_handler, TQBrowserListRef p_parameters)
{
    void *t_block = nullptr;
    if (!TQBrowserAllocate(sizeof(TQCefWindowsScriptCallMessage), t_block))
        return;
    TQCefWindowsScriptCallMessage *t_call = static_cast<TQCefWindowsScriptCallMessage *>(t_block);
    *t_call = {};
    if (!TQBrowserCStringClone(p_handler, t_call->handler))
    {
        TQBrowserDeallocate(t_call);
        return;
    }
    t_call->arguments = TQBrowserListRetain(p_parameters);
    if (m_message_window == nullptr ||
        !PostMessageA(m_message_window, kTQCefWindowsScriptCallMessage, reinterpret_cast<WPARAM>(t_call), 0))
        TQCefWindowsFreeRecord(kTQCefWindowsScriptCallMessage, reinterpret_cast<WPARAM>(t_call));
}

void TQCefWindowsBrowser::deliver(UINT p_message, WPARAM p_record)
{
    if (p_message == kTQCefWindowsScriptCallMessage)
    {
        TQCefWindowsScriptCallMessage *t_call = reinterpret_cast<TQCefWindowsScriptCallMessage *>(p_record);
        TQBrowserBase::onJavaScriptCall(t_call->handler, t_call->arguments);
        return;
    }
    TQCefWindowsEventMessage *t_event = reinterpret_cast<TQCefWindowsEventMessage *>(p_record);
    bool t_navigate = t_event->event_type == kTQBrowserNavigationEventTypeNavigate;
    bool t_document = t_event->event_type == kTQBrowserNavigationEventTypeDocumentLoad;
    switch (t_event->state)
    {
    case kTQBrowserNavigationStateBegin:
        if (t_navigate)
            TQBrowserBase::onNavigationBegin(t_event->in_frame, t_event->url);
        else if (t_document)
            TQBrowserBase::onDocumentLoadBegin(t_event->in_frame, t_event->url);
        break;
    case kTQBrowserNavigationStateComplete:
        if (t_navigate)
            TQBrowserBase::onNavigationComplete(t_event->in_frame, t_event->url);
        else if (t_document)
            TQBrowserBase::onDocumentLoadComplete(t_event->in_frame, t_event->url);
        break;
    case kTQBrowserNavigationStateFailed:
        if (t_navigate)
            TQBrowserBase::onNavigationFailed(t_event->in_frame, t_event->url, t_event->error);
        else if (t_document)
            TQBrowserBase::onDocumentLoadFailed(t_event->in_frame, t_event->url, t_event->error);
        break;
    case kTQBrowserNavigationStateUnhandled:
        if (t_navigate)
            TQBrowserBase::onNavigationRequestUnhandled(t_event->in_frame, t_event->url);
        break;
    default:
        break;
    }
}

void TQCefWindowsBrowser::platformConfigureWindow(CefWindowInfo &x_info)
{
    x_info.parent_window = reinterpret_cast<cef_window_handle_t>(m_parent_window);
    x_info.style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP;
    x_info.x = 0;
    x_info.y = 0;
    x_info.width = 1;
    x_info.height = 1;
}

bool TQCefWindowsBrowser::platformGetWindow(cef_window_handle_t &r_window)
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

namespace
{

HWND WindowOf(TQCefWindowsBrowser &x_browser)
{
    cef_window_handle_t t_window = 0;
    return x_browser.platformGetWindow(t_window) ? reinterpret_cast<HWND>(t_window) : nullptr;
}

}  // namespace

bool TQCefWindowsBrowser::platformGetNativeRect(TQBrowserRect &r_rect)
{
    HWND t_window = WindowOf(*this);
    RECT t_rect;
    if (t_window == nullptr || !GetWindowRect(t_window, &t_rect))
        return false;
    MapWindowPoints(nullptr, m_parent_window, reinterpret_cast<POINT *>(&t_rect), 2);
    r_rect = {int32_t(t_rect.left), int32_t(t_rect.top), int32_t(t_rect.right), int32_t(t_rect.bottom)};
    return true;
}

bool TQCefWindowsBrowser::platformSetNativeRect(const TQBrowserRect &p_rect)
{
    HWND t_window = WindowOf(*this);
    return t_window != nullptr &&
           MoveWindow(t_window, p_rect.left, p_rect.top, p_rect.right - p_rect.left, p_rect.bottom - p_rect.top,
                      FALSE);
}

bool TQCefWindowsBrowser::platformSetVisible(bool p_visible)
{
    HWND t_window = WindowOf(*this);
    if (t_window == nullptr)
        return false;
    ShowWindow(t_window, p_visible ? SW_SHOW : SW_HIDE);
    return true;
}

bool TQCefWindowsBrowser::platformGetVisible(bool &r_visible)
{
    HWND t_window = WindowOf(*this);
    if (t_window == nullptr)
        return false;
    r_visible = IsWindowVisible(t_window) == 1;
    return true;
}

bool TQCefWindowsBrowser::platformGetAllowUserInteraction(bool &r_value)
{
    HWND t_window = WindowOf(*this);
    if (t_window == nullptr)
        return false;
    r_value = IsWindowEnabled(t_window) == 1;
    return true;
}

bool TQCefWindowsBrowser::platformSetAllowUserInteraction(bool p_value)
{
    HWND t_window = WindowOf(*this);
    if (t_window == nullptr)
        return false;
    EnableWindow(t_window, p_value ? TRUE : FALSE);
    return true;
}

bool TQCefWindowsBrowser::platformGetAuthCredentials(bool, const CefString &, const CefString &, int32_t,
                                                     CefString &, CefString &)
{
    // No credentials dialog yet: the request is refused.
    return false;
}

bool TQCefWindowsBrowser::platformGetParentWindow(uint32_t &r_window)
{
    r_window = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(m_parent_window));
    return true;
}
