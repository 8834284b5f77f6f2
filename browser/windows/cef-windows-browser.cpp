// The Windows browser's message window, its posted records, and the
// operations on the runtime's browser window.

#include "browser/windows/cef-windows-browser.h"

#include "browser/browser-library.h"
#include "browser/browser-values.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace
{

// Carries the runtime's notifications to the thread that created the browser and works the
// runtime's window for it. Each notification becomes a heap record posted to a hidden message
// window; its procedure hands the record to deliver, which calls the base class, and then frees
// it. Teardown travels the same way. The remaining methods translate rectangles, visibility and
// input state into window calls. For sign-in, a modal dialog is built in memory and run over the
// parent window.
const char kMessageWindowClass[] = "TQCEFWIN32MSGWINDOW";

LRESULT CALLBACK TQCefWindowsMessageWindowProc(HWND p_window, UINT p_message, WPARAM p_wparam, LPARAM p_lparam);

HINSTANCE ThisModule()
{
    HMODULE t_module = nullptr;
    // The address of a function in this code finds the module that holds it, which need not be the
    // program itself. The reference count stays unchanged, so there is no handle to give back.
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
    // HWND_MESSAGE makes a window that is not shown and just receives messages.
    HWND t_window = CreateWindowExA(0, kMessageWindowClass, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    ThisModule(), nullptr);
    // The pointer is set after creation, so messages sent while the window is being made find null
    // and go to the default handling.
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
        // The record is freed whether or not it was delivered, since the post handed its ownership
        // to this window.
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

// The message number tells the record's type, as WPARAM carries none. Zero and other message
// numbers are ignored. Everything the record owns goes with it: its strings, and for a script call
// its hold on the argument list.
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

// The creating thread becomes the engine thread. It owns the message window, so the window's
// procedure runs there, and it has to pump messages for events to arrive.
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
    // Cutting the link first means that a message handled from now on finds no browser, and its
    // record is only freed.
    SetWindowLongPtrA(t_window, GWLP_USERDATA, 0);
    if (GetCurrentThreadId() != m_engine_thread)
    {
        // Only its own thread can destroy it; the records queued meanwhile
        // are freed as they arrive.
        PostMessageA(t_window, WM_CLOSE, 0, 0);
        return;
    }
    MSG t_message;
    // Destroying a window discards its queued messages, and the records they point to would leak.
    // They are taken out and freed first.
    while (PeekMessageA(&t_message, t_window, kTQCefWindowsEventMessage, kTQCefWindowsScriptCallMessage, PM_REMOVE))
        TQCefWindowsFreeRecord(t_message.message, t_message.wParam);
    DestroyWindow(t_window);
}

// May be called on either thread. From another one it posts a message, and the window procedure
// calls this method again on the engine thread, where the first test fails and the base class does
// the work. Without a message window, or if the post fails, the teardown runs on the calling
// thread.
void TQCefWindowsBrowser::destroy()
{
    // Tearing down the runtime's browser and the message window belongs to
    // the engine thread; the runtime's thread hands it over.
    if (GetCurrentThreadId() != m_engine_thread && m_message_window != nullptr &&
        PostMessageA(m_message_window, kTQCefWindowsDestroyMessage, 0, 0))
        return;
    TQCefBrowserBase::destroy();
}

// Copies its texts because the caller's pointers need not last until the message is handled. After
// a successful post the record belongs to the window; on each failure it is freed here and the
// event is lost.
bool TQCefWindowsBrowser::postEvent(int32_t p_type, int32_t p_state, bool p_in_frame, const char *p_url,
                                    const char *p_error)
{
    void *t_block = nullptr;
    if (!TQBrowserAllocate(sizeof(TQCefWindowsEventMessage), t_block))
        return false;
    TQCefWindowsEventMessage *t_event = static_cast<TQCefWindowsEventMessage *>(t_block);
    *t_event = {};
    // The record was cleared first, so after a failure halfway FreeRecord meets null and not stray
    // pointers. A null p_error is left null, as only failures carry an error text.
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

// This and the following notifications pack their kind and state into a record instead of acting
// at once. The result is ignored: there is no one to tell when an event can't be posted.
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
        // The block alone is released here, because the argument list has not been retained yet.
        TQBrowserDeallocate(t_call);
        return;
    }
    // The list is held, not the caller's reference to it, until FreeRecord releases it after
    // delivery or after a failed post.
    t_call->arguments = TQBrowserListRetain(p_parameters);
    if (m_message_window == nullptr ||
        !PostMessageA(m_message_window, kTQCefWindowsScriptCallMessage, reinterpret_cast<WPARAM>(t_call), 0))
        TQCefWindowsFreeRecord(kTQCefWindowsScriptCallMessage, reinterpret_cast<WPARAM>(t_call));
}

// Turns a record back into the call it was made from, now on the thread of the message window. The
// record stays the caller's to free.
void TQCefWindowsBrowser::deliver(UINT p_message, WPARAM p_record)
{
    if (p_message == kTQCefWindowsScriptCallMessage)
    {
        TQCefWindowsScriptCallMessage *t_call = reinterpret_cast<TQCefWindowsScriptCallMessage *>(p_record);
        // The base class is named explicitly here and below. The method of the same name in this
        // class would post the record again, without end.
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
    // Unhandled exists only for navigation, so a document load with this state is dropped.
    case kTQBrowserNavigationStateUnhandled:
        if (t_navigate)
            TQBrowserBase::onNavigationRequestUnhandled(t_event->in_frame, t_event->url);
        break;
    default:
        break;
    }
}

// The window starts as a single pixel in the parent's corner and gets its real place from
// platformSetNativeRect.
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
    return hostWindow(r_window);
}

namespace
{

// Null while the browser has no host window, which the methods below report as false.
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
    // GetWindowRect answers in screen coordinates, but a child window is placed in those of its
    // parent. The rectangle is converted as two points, so that what is read here can be passed
    // back to platformSetNativeRect.
    MapWindowPoints(nullptr, m_parent_window, reinterpret_cast<POINT *>(&t_rect), 2);
    r_rect = {int32_t(t_rect.left), int32_t(t_rect.top), int32_t(t_rect.right), int32_t(t_rect.bottom)};
    return true;
}

bool TQCefWindowsBrowser::platformSetNativeRect(const TQBrowserRect &p_rect)
{
    HWND t_window = WindowOf(*this);
    // The rectangle holds edges, while MoveWindow wants a size: left 10 and right 110 make a width
    // of 100. FALSE leaves out the immediate repaint.
    return t_window != nullptr &&
           MoveWindow(t_window, p_rect.left, p_rect.top, p_rect.right - p_rect.left, p_rect.bottom - p_rect.top,
                      FALSE);
}

bool TQCefWindowsBrowser::platformSetVisible(bool p_visible)
{
    HWND t_window = WindowOf(*this);
    if (t_window == nullptr)
        return false;
    // ShowWindow returns the earlier visibility and not success, so its result can't serve as the
    // answer.
    ShowWindow(t_window, p_visible ? SW_SHOW : SW_HIDE);
    return true;
}

bool TQCefWindowsBrowser::platformGetVisible(bool &r_visible)
{
    HWND t_window = WindowOf(*this);
    if (t_window == nullptr)
        return false;
    // Windows counts the parents in as well: a shown window inside a hidden parent reads as not
    // visible.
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

// Takes the host and port out of the URL and words the dialog. All refusals come before the first
// text is set, so r_texts is untouched when the answer is false.
bool TQCefWindowsBuildAuthTexts(const std::string &p_url, const std::string &p_realm, int32_t p_scheme,
                                TQCefWindowsAuthTexts &r_texts)
{
    size_t t_separator = p_url.find("://");
    if (p_url.empty() || t_separator == std::string::npos || t_separator == 0)
        return false;
    std::string t_scheme = p_url.substr(0, t_separator);
    // Schemes are caseless, so HTTPS has to match https further down.
    for (char &c : t_scheme)
        c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    std::string t_authority = p_url.substr(t_separator + 3);
    // The authority ends at the first slash, question mark or hash: u@host:8443/a leaves
    // u@host:8443.
    t_authority = t_authority.substr(0, t_authority.find_first_of("/?#"));
    // What precedes the last @ is user information and is kept out of the message, leaving
    // host:8443.
    size_t t_at = t_authority.rfind('@');
    if (t_at != std::string::npos)
        t_authority = t_authority.substr(t_at + 1);
    std::string t_host = t_authority;
    unsigned long t_port = 0;
    size_t t_colon = t_authority.rfind(':');
    // A colon inside brackets belongs to the host. In [a::b] a bracket follows the last colon, so
    // there is no port; in [a::b]:81 none follows, and 81 is the port.
    if (t_colon != std::string::npos && t_authority.find(']', t_colon) == std::string::npos)
    {
        t_host = t_authority.substr(0, t_colon);
        std::string t_digits = t_authority.substr(t_colon + 1);
        // Five digits at most keep stoul within its range, so it can't throw. 99999 passes this
        // test and is refused by the next one. A colon with nothing after it is refused too.
        if (t_digits.empty() || t_digits.size() > 5 || t_digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        t_port = std::stoul(t_digits);
        if (t_port > 65535)
            return false;
    }
    if (t_host.empty())
        return false;
    bool t_secure = t_scheme == "https" || p_scheme == 1 || p_scheme == 2 || p_scheme == 3;
    r_texts.title = "Authentication Required";
    r_texts.message = "To view this page, you must log into this area on " + t_host;
    // Zero stands for no port given, and the host is then shown alone.
    if (t_port != 0)
        r_texts.message += ":" + std::to_string(t_port);
    r_texts.realm = p_realm.empty() ? "(unknown)" : p_realm;
    r_texts.security = t_secure ? "Your password will be sent securely." : "Your password will be sent unencrypted.";
    r_texts.user_label = "Username:";
    r_texts.password_label = "Password:";
    r_texts.log_in = "Log In";
    r_texts.cancel = "Cancel";
    return true;
}

namespace
{

constexpr int kMessageControl = 1000;
constexpr int kRealmControl = 1001;
constexpr int kSecurityControl = 1002;
constexpr int kUserControl = 1003;
constexpr int kPasswordControl = 1004;
constexpr int kUserLabelControl = 1005;
constexpr int kPasswordLabelControl = 1006;
// The longest entry in characters, without the closing zero.
constexpr int kMaxEntry = 255;

// Shared between platformGetAuthCredentials and the dialog procedure. It lives on the caller's
// stack, which works because the dialog is modal and ends before the caller goes on.
struct AuthDialogParameters
{
    HWND owner;
    const TQCefWindowsAuthTexts *texts;
    std::u16string user;
    std::u16string password;
    // 1 after the log-in button and 0 otherwise, which is also the starting value.
    uint8_t outcome;
};

std::wstring Wide(const std::string &p_utf8)
{
    CefString t_text(p_utf8);
    // The cast relies on wchar_t having 16 bits, as it has on Windows. The explicit length keeps
    // the copy from stopping at an embedded zero.
    return std::wstring(reinterpret_cast<const wchar_t *>(t_text.c_str()), t_text.length());
}

// The dialog's template, made in memory: caption, three lines of text, the
// two labelled fields and the two buttons.
class DialogTemplate
{
public:
    // p_items has to equal the number of item calls that follow, because Windows reads that many
    // items from the memory.
    void header(uint16_t p_items, int16_t p_width, int16_t p_height)
    {
        DLGTEMPLATE t_header = {};
        t_header.style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
        t_header.cdit = p_items;
        t_header.cx = p_width;
        t_header.cy = p_height;
        add(&t_header, sizeof t_header);
        word(0);  // no menu
        word(0);  // the dialog class
        word(0);  // the caption is set later
        // DS_SETFONT makes Windows expect a point size and a typeface name here; leaving them out
        // would shift everything that follows.
        word(8);
        text(L"MS Shell Dlg");
    }
    void item(uint16_t p_class, const wchar_t *p_text, int p_id, DWORD p_style, int16_t x, int16_t y, int16_t cx,
              int16_t cy)
    {
        // Each item must start on a four-byte boundary. The header with its font takes 52 bytes
        // and needs no padding; an item with empty text takes 26 more, so the next one starts at
        // 80 instead of 78.
        align(4);
        DLGITEMTEMPLATE t_item = {};
        t_item.style = p_style | WS_CHILD | WS_VISIBLE;
        t_item.x = x, t_item.y = y, t_item.cx = cx, t_item.cy = cy;
        t_item.id = WORD(p_id);
        add(&t_item, sizeof t_item);
        // This mark says that a number for a predefined window class follows, not a class name.
        word(0xFFFF);
        word(p_class);
        text(p_text);
        // The item has no creation data.
        word(0);
    }
    const DLGTEMPLATE *get() const { return reinterpret_cast<const DLGTEMPLATE *>(m_words.data()); }

private:
    void add(const void *p_bytes, size_t p_size)
    {
        size_t t_at = m_words.size();
        // Sizes are rounded up to full words, so a structure with an odd size still fits.
        m_words.resize(t_at + (p_size + 1) / 2);
        std::memcpy(m_words.data() + t_at, p_bytes, p_size);
    }
    void word(uint16_t p_word) { m_words.push_back(p_word); }
    void text(const wchar_t *p_text)
    {
        for (; *p_text != 0; p_text++)
            m_words.push_back(uint16_t(*p_text));
        m_words.push_back(0);
    }
    void align(size_t p_bytes)
    {
        while ((m_words.size() * 2) % p_bytes != 0)
            m_words.push_back(0);
    }
    std::vector<uint16_t> m_words;
};

bool ReadEntry(HWND p_dialog, int p_control, std::u16string &r_text)
{
    wchar_t t_buffer[kMaxEntry + 1] = {};
    // The size passed includes the closing zero. A longer entry is cut to kMaxEntry characters,
    // and an empty one returns 0.
    int t_length = GetDlgItemTextW(p_dialog, p_control, t_buffer, kMaxEntry + 1);
    r_text.assign(reinterpret_cast<const char16_t *>(t_buffer), size_t(t_length > 0 ? t_length : 0));
    return true;
}

INT_PTR CALLBACK TQCefWindowsAuthDialogProc(HWND p_dialog, UINT p_message, WPARAM p_wparam, LPARAM p_lparam)
{
    if (p_message == WM_INITDIALOG)
    {
        AuthDialogParameters *t_parameters = reinterpret_cast<AuthDialogParameters *>(p_lparam);
        // Later messages don't carry the parameters, so the pointer is kept with the dialog for
        // WM_COMMAND.
        SetWindowLongPtrW(p_dialog, DWLP_USER, p_lparam);
        const TQCefWindowsAuthTexts &t_texts = *t_parameters->texts;
        SetWindowTextW(p_dialog, Wide(t_texts.title).c_str());
        SetDlgItemTextW(p_dialog, kMessageControl, Wide(t_texts.message).c_str());
        SetDlgItemTextW(p_dialog, kRealmControl, Wide(t_texts.realm).c_str());
        SetDlgItemTextW(p_dialog, kSecurityControl, Wide(t_texts.security).c_str());
        SetDlgItemTextW(p_dialog, kUserLabelControl, Wide(t_texts.user_label).c_str());
        SetDlgItemTextW(p_dialog, kPasswordLabelControl, Wide(t_texts.password_label).c_str());
        SetDlgItemTextW(p_dialog, IDOK, Wide(t_texts.log_in).c_str());
        SetDlgItemTextW(p_dialog, IDCANCEL, Wide(t_texts.cancel).c_str());
        RECT t_owner, t_own;
        if (t_parameters->owner != nullptr && GetWindowRect(t_parameters->owner, &t_owner) &&
            GetWindowRect(p_dialog, &t_own))
        {
            int t_width = t_own.right - t_own.left, t_height = t_own.bottom - t_own.top;
            // Centres the dialog on its owner: with owner edges 100 and 900 and a width of 300,
            // the left edge is 500 - 150 = 350. Both rectangles are in screen coordinates, which a
            // popup window is placed in.
            MoveWindow(p_dialog, (t_owner.left + t_owner.right) / 2 - t_width / 2,
                       (t_owner.top + t_owner.bottom) / 2 - t_height / 2, t_width, t_height, TRUE);
        }
        return TRUE;
    }
    if (p_message == WM_COMMAND)
    {
        AuthDialogParameters *t_parameters =
            reinterpret_cast<AuthDialogParameters *>(GetWindowLongPtrW(p_dialog, DWLP_USER));
        // Controls can send commands before WM_INITDIALOG has stored the pointer.
        if (t_parameters == nullptr)
            return TRUE;
        if (LOWORD(p_wparam) == IDOK)
        {
            bool t_stored = ReadEntry(p_dialog, kUserControl, t_parameters->user) &&
                            ReadEntry(p_dialog, kPasswordControl, t_parameters->password);
            t_parameters->outcome = t_stored ? 1 : 0;
            EndDialog(p_dialog, t_stored ? 1 : 0);
        }
        else if (LOWORD(p_wparam) == IDCANCEL)
        {
            t_parameters->user.clear();
            t_parameters->password.clear();
            t_parameters->outcome = 0;
            // Cancelling also ends with 1, so the result of the dialog does not tell the two
            // buttons apart; outcome does.
            EndDialog(p_dialog, 1);
        }
        return TRUE;
    }
    return FALSE;
}

}  // namespace

// Blocks the calling thread until the dialog is closed. The two output strings are written only
// after a log-in, and a URL that yields no host shows no dialog at all.
bool TQCefWindowsBrowser::platformGetAuthCredentials(bool, const CefString &p_url, const CefString &p_realm,
                                                     int32_t p_scheme, CefString &r_user, CefString &r_password)
{
    TQCefWindowsAuthTexts t_texts;
    if (!TQCefWindowsBuildAuthTexts(p_url.ToString(), p_realm.ToString(), p_scheme, t_texts))
        return false;
    DialogTemplate t_template;
    // Nine items, matching the nine calls below. Sizes and places are in dialog units, which scale
    // with the font. The texts stay empty because the dialog procedure sets them.
    t_template.header(9, 260, 126);
    t_template.item(0x0082, L"", kMessageControl, SS_LEFT, 8, 8, 244, 16);
    t_template.item(0x0082, L"", kRealmControl, SS_LEFT, 8, 26, 244, 10);
    t_template.item(0x0082, L"", kSecurityControl, SS_LEFT, 8, 40, 244, 10);
    t_template.item(0x0082, L"", kUserLabelControl, SS_LEFT, 8, 58, 60, 10);
    // Each field comes right after its label, and the tab order follows the order of these calls.
    t_template.item(0x0081, L"", kUserControl, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 72, 56, 180, 12);
    t_template.item(0x0082, L"", kPasswordLabelControl, SS_LEFT, 8, 76, 60, 10);
    t_template.item(0x0081, L"", kPasswordControl, ES_AUTOHSCROLL | ES_PASSWORD | WS_BORDER | WS_TABSTOP, 72, 74,
                    180, 12);
    t_template.item(0x0080, L"", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 138, 104, 54, 14);
    t_template.item(0x0080, L"", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 198, 104, 54, 14);
    AuthDialogParameters t_parameters{m_parent_window, &t_texts, {}, {}, 0};
    INT_PTR t_result = DialogBoxIndirectParamW(ThisModule(), t_template.get(), m_parent_window,
                                               TQCefWindowsAuthDialogProc, reinterpret_cast<LPARAM>(&t_parameters));
    // -1 means that the dialog could not be made. Starting outcome at 0 covers the other cases in
    // which no button was pressed.
    bool t_logged_in = t_result != -1 && t_parameters.outcome == 1;
    if (t_logged_in)
    {
        r_user = t_parameters.user;
        r_password = t_parameters.password;
    }
    // The dialog's copies go with it.
    std::fill(t_parameters.password.begin(), t_parameters.password.end(), u'\0');
    return t_logged_in;
}

bool TQCefWindowsBrowser::platformGetParentWindow(uint32_t &r_window)
{
    // Window handles have 32 significant bits even in 64-bit programs, so the narrowing loses
    // nothing.
    r_window = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(m_parent_window));
    return true;
}
