// Screen-level windows of the Windows driver: showing and hiding stack
// windows, the backdrop behind them, the task bar, screen snapshots and the
// status icon in the notification area.

#if defined(_WIN32)

#include "platform/windows/win32-ui-driver.h"

#include "engine/exec/global-settings.h"
#include "engine/objects/image/formats/image-bitmap.h"
#include "engine/objects/image/image-cursors.h"
#include "engine/objects/image/image-object.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/object/object.h"
#include "engine/objects/stack/stack-list.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/message-parameters.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/predefined-names.h"
#include "foundation/memory.h"
#include "foundation/string-encoding.h"
#include "platform/windows/win32-gdi-bitmaps.h"
#include "platform/windows/windows-version.h"

#include <shellapi.h>

#include <cstring>
#include <new>

namespace
{

HWND AsWindow(TQWindowId window)
{
    return reinterpret_cast<HWND>(window);
}

RECT RectOf(const TQRectangle &rect)
{
    return RECT{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
}

}  // namespace

// ---- stack windows ----

void TQWin32UIDriver::showWindow(TQWindowId window)
{
    if (window == 0)
        return;
    TQStack *t_stack = TQWin32FindStackByWindow(AsWindow(window));
    int t_command = SW_SHOW;
    if (t_stack != nullptr && (t_stack->getState() & kTQStackStateIconic) != 0)
        t_command = SW_SHOWMINIMIZED;
    else if (IsIconic(AsWindow(window)))
        t_command = SW_RESTORE;
    ShowWindow(AsWindow(window), t_command);
}

namespace
{

TQStack *OwnerOf(TQStack *stack)
{
    TQStack *t_main = stack->getMainStack();
    return t_main != stack ? t_main : nullptr;
}

// The stack whose owner chain reaches an open stack with a window that is
// modal or the top stack: the one to activate when a modal window goes.
TQStack *StackToActivateAfter(TQStack *leaving)
{
    TQStack *t_owner = OwnerOf(leaving);
    if (t_owner != nullptr && t_owner->hasWindow() && t_owner->getWindowMode() != kTQWindowModeClosed)
        return t_owner;
    TQStack *t_top = g_open_stacks.getNth(1);
    for (uint16_t i = 1;; i++)
    {
        TQStack *t_entry = g_open_stacks.getNth(i);
        if (t_entry == nullptr || (i > 1 && t_entry == g_open_stacks.getNth(1)))
            break;
        if (t_entry == leaving)
            continue;
        for (TQStack *t_link = t_entry; t_link != nullptr; t_link = OwnerOf(t_link))
            if (t_link->hasWindow() && t_link->getWindowMode() != kTQWindowModeClosed &&
                (t_link->getWindowMode() == kTQWindowModeModal || t_link == t_top))
                return t_entry;
    }
    return nullptr;
}

}  // namespace

void TQWin32UIDriver::hideWindow(TQWindowId window)
{
    if (window == 0)
        return;
    HWND t_window = AsWindow(window);
    TQStack *t_stack = TQWin32FindStackByWindow(t_window);
    TQStack *t_next = nullptr;
    if (t_stack != nullptr &&
        (t_stack->getWindowMode() == kTQWindowModeSheet || t_stack->getWindowMode() == kTQWindowModeModal))
        t_next = StackToActivateAfter(t_stack);
    if (t_next != nullptr && GetActiveWindow() == t_window)
    {
        // One batch, so that no other program's window comes to the front
        // between the hiding and the activation.
        HDWP t_batch = BeginDeferWindowPos(2);
        if (t_batch != nullptr)
            t_batch = DeferWindowPos(t_batch, t_window, nullptr, 0, 0, 0, 0,
                                     SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
        if (t_batch != nullptr)
            t_batch = DeferWindowPos(t_batch, AsWindow(t_next->getWindow()), GetWindow(t_window, GW_HWNDPREV), 0, 0,
                                     0, 0, SWP_NOMOVE | SWP_NOSIZE);
        if (t_batch != nullptr && EndDeferWindowPos(t_batch))
            return;
    }
    ShowWindow(t_window, SW_HIDE);
}

// ---- the backdrop ----

void TQWin32UIDriver::enableBackdrop(bool kind)
{
    bool &t_flag = kind ? m_backdrop_for_mode : m_backdrop_for_setting;
    if (t_flag)
        return;
    t_flag = true;
    if (m_backdrop_window != nullptr)
        DestroyWindow(m_backdrop_window);
    m_backdrop_window = nullptr;

    const TQDisplay *t_displays = nullptr;
    if (getDisplays(false, t_displays) == 0)
        return;
    TQRectangle t_area = t_displays[0].workarea;
    if (m_task_bar_hidden)
    {
        showTaskBar();
        m_task_bar_hidden = false;
        t_area = t_displays[0].viewport;
    }
    // An auto-hiding task bar stays within reach.
    else if (t_area.height == t_displays[0].viewport.height && t_area.height > 2)
        t_area.height = uint16_t(t_area.height - 2);
    m_backdrop_rect = TQRectangle{0, 0, t_area.width, t_area.height};
    m_backdrop_pixel_scale = t_displays[0].pixel_scale;
    TQRectangle t_screen = logicalToScreenRect(m_backdrop_rect);
    m_backdrop_window = CreateWindowExA(WS_EX_LEFT, "TQBackdropWinClass", "", WS_POPUP, t_screen.x, t_screen.y,
                                        t_screen.width, t_screen.height, m_hidden_window, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
    if (m_backdrop_window == nullptr)
        return;
    InvalidateRect(m_backdrop_window, nullptr, TRUE);
    // Behind the stacks' windows, which it would otherwise cover.
    SetWindowPos(m_backdrop_window, HWND_BOTTOM, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
}

void TQWin32UIDriver::disableBackdrop(bool kind)
{
    bool &t_flag = kind ? m_backdrop_for_mode : m_backdrop_for_setting;
    if (!t_flag)
        return;
    t_flag = false;
    if (m_backdrop_window == nullptr)
        return;
    if (isBackdropShown())
        InvalidateRect(m_backdrop_window, nullptr, TRUE);
    else
        ShowWindow(m_backdrop_window, SW_HIDE);
}

void TQWin32UIDriver::configureBackdrop(TQColor colour, TQImageBitmap *pattern, bool)
{
    // The caller keeps its bitmap: the backdrop paints from a copy.
    TQImageBitmap *t_copy = nullptr;
    if (pattern != nullptr && !TQImageBitmapCreateWithPixels(pattern->pixels, pattern->stride, pattern->width,
                                                              pattern->height, t_copy))
        t_copy = nullptr;
    if (m_backdrop_pattern != nullptr)
        TQImageBitmapDestroy(m_backdrop_pattern);
    m_backdrop_pattern = t_copy;
    m_backdrop_colour = colour;
    if (isBackdropShown() && m_backdrop_window != nullptr)
        InvalidateRect(m_backdrop_window, nullptr, TRUE);
}

namespace
{

// The bitmap at (x, y) of the context, as top-down 32-bit pixels.
void DrawBitmap(HDC dc, const TQImageBitmap *bitmap, int x, int y)
{
    BITMAPINFO t_info = {};
    t_info.bmiHeader.biSize = sizeof t_info.bmiHeader;
    t_info.bmiHeader.biWidth = LONG(bitmap->stride / 4);
    t_info.bmiHeader.biHeight = -LONG(bitmap->height);
    t_info.bmiHeader.biPlanes = 1;
    t_info.bmiHeader.biBitCount = 32;
    t_info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, x, y, bitmap->width, bitmap->height, 0, 0, 0, bitmap->height, bitmap->pixels, &t_info,
                      DIB_RGB_COLORS);
}

void PaintBackdrop(TQWin32UIDriver &driver, HWND window, HDC dc)
{
    RECT t_client;
    GetClientRect(window, &t_client);
    if (driver.m_backdrop_pattern != nullptr && driver.m_backdrop_pattern->width > 0 &&
        driver.m_backdrop_pattern->height > 0)
    {
        int t_step_x = int(driver.m_backdrop_pattern->width), t_step_y = int(driver.m_backdrop_pattern->height);
        for (int y = 0; y < t_client.bottom; y += t_step_y)
            for (int x = 0; x < t_client.right; x += t_step_x)
                DrawBitmap(dc, driver.m_backdrop_pattern, x, y);
    }
    else
    {
        HBRUSH t_brush = CreateSolidBrush(RGB(driver.m_backdrop_colour.red >> 8, driver.m_backdrop_colour.green >> 8,
                                              driver.m_backdrop_colour.blue >> 8));
        FillRect(dc, &t_client, t_brush);
        DeleteObject(t_brush);
    }
    if (driver.m_backdrop_for_mode && driver.m_backdrop_image != nullptr)
    {
        TQRectangle t_rect = driver.logicalToScreenRect(driver.m_backdrop_rect);
        DrawBitmap(dc, driver.m_backdrop_image, 0,
                   int(t_rect.height) - 32 - int(driver.m_backdrop_image->height));
    }
}

TQObject *DefaultCard()
{
    TQStack *t_stack = g_default_stack != nullptr ? static_cast<TQStack *>(g_default_stack->get()) : nullptr;
    return t_stack != nullptr ? t_stack->getCurrentCard() : nullptr;
}

// The message to the current card of the default stack, with a parameter
// when one is given.
void SendToDefaultCard(TQNameRef message, const char *parameter)
{
    TQObject *t_card = DefaultCard();
    if (t_card == nullptr)
        return;
    if (parameter == nullptr)
    {
        (void)TQObjectSendMessage(t_card, message, nullptr, true, false, false);
        return;
    }
    TQStringRef t_value = nullptr;
    if (TQStringCreateWithCString(parameter, t_value))
        (void)TQObjectSendMessageWithString(t_card, message, t_value);
    TQValueRelease(t_value);
}

}  // namespace

LRESULT CALLBACK TQWin32BackdropWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    TQWin32UIDriver *t_driver = TQWin32Driver();
    switch (message)
    {
    case WM_ERASEBKGND:
        if (t_driver != nullptr)
            PaintBackdrop(*t_driver, window, reinterpret_cast<HDC>(wparam));
        return 1;
    case WM_WINDOWPOSCHANGING:
    {
        // Activating the backdrop must not bring it over the stacks.
        WINDOWPOS *t_position = reinterpret_cast<WINDOWPOS *>(lparam);
        if ((t_position->flags & SWP_NOZORDER) == 0)
            t_position->hwndInsertAfter = HWND_BOTTOM;
        return DefWindowProcA(window, message, wparam, lparam);
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    {
        bool t_down = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
        bool t_left = message == WM_LBUTTONDOWN || message == WM_LBUTTONUP;
        if (t_down)
        {
            TQStack *t_top = g_open_stacks.getNth(1);
            if (t_top != nullptr && t_top->hasWindow() && IsWindowVisible(AsWindow(t_top->getWindow())))
                SetActiveWindow(AsWindow(t_top->getWindow()));
        }
        if (g_dispatch != nullptr)
        {
            if (t_down)
                g_dispatch->backdropMouseDown(t_left ? 1 : 2);
            else
                g_dispatch->backdropMouseUp(t_left ? 1 : 2);
        }
        return 0;
    }
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}

void TQWin32UIDriver::hideBackdropWhileInactive(bool inactive)
{
    if (!g_hidebackdrop || !isBackdropShown() || m_backdrop_window == nullptr)
        return;
    bool t_visible = IsWindowVisible(m_backdrop_window) != FALSE;
    if (inactive && t_visible)
        ShowWindow(m_backdrop_window, SW_HIDE);
    else if (!inactive && !t_visible)
        SetWindowPos(m_backdrop_window, HWND_BOTTOM, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TQWin32UIDriver::refreshDisplays(bool announce, bool refresh_fonts)
{
    refreshScreenMetrics();
    bool t_changed = false;
    TQUIDriver::refreshDisplays(t_changed);
    if (t_changed && isBackdropShown() && m_backdrop_window != nullptr)
    {
        const TQDisplay *t_displays = nullptr;
        if (getDisplays(false, t_displays) > 0)
        {
            TQRectangle t_area = logicalToScreenRect(t_displays[0].workarea);
            SetWindowPos(m_backdrop_window, nullptr, t_area.x, t_area.y, t_area.width, t_area.height,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    if (refresh_fonts)
        g_open_stacks.refreshFonts();
    if (announce && t_changed)
        if (TQObject *t_card = DefaultCard())
            (void)postMessage(t_card->getHandle(), kTQDesktopChangedName, nullptr, nullptr);
}

// ---- the task bar ----

namespace
{

void ShowOrHideTaskBar(bool show)
{
    UINT t_flags = (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW) | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
    HWND t_bar = FindWindowA("Shell_traywnd", "");
    if (t_bar != nullptr)
        SetWindowPos(t_bar, nullptr, 0, 0, 0, 0, t_flags);
    if (TQWin32VersionWord() > 0x5FFFF)
    {
        HWND t_start = FindWindowExA(nullptr, nullptr, "Button", "Start");
        if (t_start != nullptr)
        {
            SetWindowPos(t_start, nullptr, 0, 0, 0, 0, t_flags);
            if (show)
            {
                InvalidateRect(t_start, nullptr, TRUE);
                UpdateWindow(t_start);
            }
        }
    }
}

}  // namespace

void TQWin32UIDriver::hideTaskBar()
{
    if (m_task_bar_hidden && !isBackdropShown())
        return;
    m_task_bar_hidden = true;
    ShowOrHideTaskBar(false);
    refreshDisplays(false, false);
}

void TQWin32UIDriver::showTaskBar()
{
    if (!m_task_bar_hidden && !isBackdropShown())
        return;
    m_task_bar_hidden = false;
    ShowOrHideTaskBar(true);
    refreshDisplays(false, false);
}

// ---- snapshots ----

namespace
{

struct SnapshotState
{
    HDC source;
    POINT offset;
    POINT start;
    RECT selected;
    RECT drawn;
    bool dragging;
    bool done;
    bool cancelled;
};

SnapshotState s_snapshot = {};

void InvertRectangle(const RECT &rect)
{
    Rectangle(s_snapshot.source, rect.left, rect.top, rect.right, rect.bottom);
}

RECT Normalised(POINT a, POINT b)
{
    return RECT{a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.x < b.x ? b.x : a.x, a.y < b.y ? b.y : a.y};
}

}  // namespace

RECT TQWin32SnapshotSelection(POINT start, POINT end)
{
    RECT t_rect = Normalised(start, end);
    if (t_rect.right - t_rect.left <= 3 && t_rect.bottom - t_rect.top <= 3)
        return RECT{0, 0, 0, 0};
    return t_rect;
}

LRESULT CALLBACK TQWin32SnapshotWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    POINT t_point = {short(LOWORD(lparam)) + s_snapshot.offset.x, short(HIWORD(lparam)) + s_snapshot.offset.y};
    switch (message)
    {
    case WM_SETCURSOR:
        SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32515)));
        return TRUE;
    case WM_LBUTTONDOWN:
        s_snapshot.start = t_point;
        s_snapshot.drawn = RECT{t_point.x, t_point.y, t_point.x, t_point.y};
        InvertRectangle(s_snapshot.drawn);
        s_snapshot.dragging = true;
        return 0;
    case WM_MOUSEMOVE:
        if (s_snapshot.dragging)
        {
            InvertRectangle(s_snapshot.drawn);
            s_snapshot.drawn = Normalised(s_snapshot.start, t_point);
            InvertRectangle(s_snapshot.drawn);
        }
        return 0;
    case WM_LBUTTONUP:
        if (s_snapshot.dragging)
        {
            InvertRectangle(s_snapshot.drawn);
            s_snapshot.dragging = false;
            s_snapshot.selected = TQWin32SnapshotSelection(s_snapshot.start, t_point);
            s_snapshot.done = true;
        }
        return 0;
    case WM_KEYDOWN:
        if (wparam == VK_ESCAPE)
        {
            if (s_snapshot.dragging)
                InvertRectangle(s_snapshot.drawn);
            s_snapshot.dragging = false;
            s_snapshot.cancelled = true;
            s_snapshot.done = true;
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

TQImageBitmap *TQWin32UIDriver::snapshot(TQRectangle rect, TQWindowId window)
{
    handlePendingExposes();
    const TQDisplay *t_displays = nullptr;
    uindex_t t_count = getDisplays(false, t_displays);
    if (t_count == 0)
        return nullptr;
    RECT t_area = RectOf(logicalToScreenRect(t_displays[0].viewport));
    for (uindex_t i = 1; i < t_count; i++)
    {
        RECT t_other = RectOf(logicalToScreenRect(t_displays[i].viewport));
        UnionRect(&t_area, &t_area, &t_other);
    }

    bool t_interactive = window == 0 && rect.x == -32768;
    HWND t_snapshot_window = CreateWindowExA(WS_EX_TRANSPARENT | WS_EX_TOPMOST, "TQSnapshotWinClass", "", WS_POPUP,
                                             t_area.left, t_area.top, t_area.right - t_area.left,
                                             t_area.bottom - t_area.top, m_hidden_window, nullptr,
                                             GetModuleHandleW(nullptr), nullptr);
    if (t_snapshot_window == nullptr)
        return nullptr;
    // The pixels always come from the screen: a window's own context holds
    // its own pixels, not those under it, wherever windows are not
    // composited. The window is shown only while the user drags out the
    // area, and never covers what is copied.
    if (t_interactive)
        SetWindowPos(t_snapshot_window, HWND_TOPMOST, t_area.left, t_area.top, t_area.right - t_area.left,
                     t_area.bottom - t_area.top, SWP_DEFERERASE | SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOREDRAW);
    s_snapshot = SnapshotState{};
    s_snapshot.source = GetDC(nullptr);
    s_snapshot.offset = POINT{t_area.left, t_area.top};

    RECT t_capture = {0, 0, 0, 0};
    bool t_found = true;
    if (window != 0)
    {
        if (rect.x == -32768)
            rect.x = rect.y = 0;
        RECT t_client;
        GetClientRect(AsWindow(window), &t_client);
        POINT t_origin = {0, 0};
        ClientToScreen(AsWindow(window), &t_origin);
        if (rect.width != 0 && rect.height != 0)
            t_capture = RECT{t_origin.x + rect.x, t_origin.y + rect.y, t_origin.x + rect.x + rect.width,
                             t_origin.y + rect.y + rect.height};
        else
            t_capture = RECT{t_origin.x, t_origin.y, t_origin.x + t_client.right, t_origin.y + t_client.bottom};
    }
    else if (t_interactive)
    {
        SetFocus(t_snapshot_window);
        SetROP2(s_snapshot.source, R2_NOT);
        SelectObject(s_snapshot.source, GetStockObject(NULL_BRUSH));
        MSG t_message;
        while (!s_snapshot.done && GetMessageW(&t_message, nullptr, 0, 0) > 0)
        {
            TranslateMessage(&t_message);
            DispatchMessageW(&t_message);
        }
        t_capture = s_snapshot.selected;
    }
    else if (rect.width == 0 || rect.height == 0)
    {
        TQPoint t_point = logicalToScreenPoint(TQPoint{rect.x, rect.y});
        HWND t_under = WindowFromPoint(POINT{t_point.x, t_point.y});
        if (t_under == nullptr)
            t_found = false;
        else
        {
            RECT t_client;
            GetClientRect(t_under, &t_client);
            POINT t_origin = {0, 0};
            ClientToScreen(t_under, &t_origin);
            t_capture = RECT{t_origin.x, t_origin.y, t_origin.x + t_client.right, t_origin.y + t_client.bottom};
        }
    }
    else
        t_capture = RectOf(logicalToScreenRect(rect));

    HBITMAP t_dib = nullptr;
    void *t_pixels = nullptr;
    int32_t t_width = 0, t_height = 0;
    if (t_found && !s_snapshot.cancelled)
    {
        RECT t_clipped;
        if (!IntersectRect(&t_clipped, &t_capture, &t_area))
            t_clipped = RECT{0, 0, 0, 0};
        t_width = t_clipped.right - t_clipped.left;
        t_height = t_clipped.bottom - t_clipped.top;
        if (t_width > 0 && t_height > 0 &&
            TQWin32CreateDIBSection32(m_destination_dc, t_width, t_height, t_dib, t_pixels))
        {
            HGDIOBJ t_previous = SelectObject(m_destination_dc, t_dib);
            StretchBlt(m_destination_dc, 0, 0, t_width, t_height, s_snapshot.source, t_clipped.left, t_clipped.top,
                       t_width, t_height, SRCCOPY | CAPTUREBLT);
            SelectObject(m_destination_dc, t_previous);
        }
    }

    SetWindowPos(t_snapshot_window, nullptr, 0, 0, 0, 0,
                 SWP_DEFERERASE | SWP_HIDEWINDOW | SWP_NOREDRAW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER |
                     SWP_NOACTIVATE);
    ReleaseDC(nullptr, s_snapshot.source);
    DestroyWindow(t_snapshot_window);
    if (t_dib == nullptr)
        return nullptr;

    TQImageBitmap *t_bitmap = nullptr;
    if (TQImageBitmapCreate(uint32_t(t_width), uint32_t(t_height), t_bitmap))
    {
        GdiFlush();
        const uint32_t *t_source = static_cast<const uint32_t *>(t_pixels);
        for (int32_t y = 0; y < t_height; y++)
        {
            uint32_t *t_row = reinterpret_cast<uint32_t *>(reinterpret_cast<uint8_t *>(t_bitmap->pixels) +
                                                           size_t(y) * t_bitmap->stride);
            for (int32_t x = 0; x < t_width; x++)
                t_row[x] = t_source[size_t(y) * size_t(t_width) + size_t(x)] | 0xFF000000u;
        }
        t_bitmap->hasTransparency = false;
        t_bitmap->hasPartialAlpha = false;
    }
    DeleteObject(t_dib);
    return t_bitmap;
}

// ---- the status icon ----

namespace
{

// One item of the status menu's text.
struct StatusMenuItem
{
    wchar_t *data;
    bool disabled;
    bool separator;
    uint32_t depth;
};

void FreeMenuData(HMENU menu)
{
    if (menu == nullptr)
        return;
    int t_count = GetMenuItemCount(menu);
    for (int i = 0; i < t_count; i++)
    {
        MENUITEMINFOW t_info = {};
        t_info.cbSize = sizeof t_info;
        t_info.fMask = MIIM_DATA | MIIM_SUBMENU;
        if (GetMenuItemInfoW(menu, UINT(i), TRUE, &t_info))
        {
            TQMemoryFreeArray(reinterpret_cast<void *>(t_info.dwItemData));
            FreeMenuData(t_info.hSubMenu);
        }
    }
}

wchar_t *WideOf(const unichar_t *chars, uindex_t count)
{
    wchar_t *t_copy = nullptr;
    if (!TQMemoryAllocateZeroedArray(count + 1, t_copy))
        return nullptr;
    memcpy(t_copy, chars, count * sizeof(wchar_t));
    t_copy[count] = 0;
    return t_copy;
}

}  // namespace

bool TQWin32BuildStatusMenu(TQStringRef text, HMENU &r_menu)
{
    uindex_t t_length = TQStringGetLength(text);
    const unichar_t *t_chars = TQStringGetCharPtr(text);
    HMENU t_menus[32] = {CreatePopupMenu()};
    uint32_t t_depths[32] = {0};
    uint32_t t_level = 0;
    UINT t_id = 0;
    HMENU t_last_item_menu = nullptr;
    UINT t_last_item_position = 0;
    uint32_t t_last_depth = 0;
    if (t_menus[0] == nullptr)
        return false;
    for (uindex_t t_start = 0; t_start < t_length;)
    {
        uindex_t t_end = t_start;
        while (t_end < t_length && t_chars[t_end] != '\n')
            t_end++;
        if (t_end == t_start)
        {
            t_start = t_end + 1;
            continue;
        }
        uindex_t t_at = t_start;
        uint32_t t_depth = 0;
        while (t_at < t_end && t_chars[t_at] == '\t')
            t_at++, t_depth++;
        uindex_t t_bar = t_at;
        while (t_bar < t_end && t_chars[t_bar] != '|')
            t_bar++;
        uindex_t t_label_length = t_bar - t_at;
        const unichar_t *t_label = t_chars + t_at;
        const unichar_t *t_name = t_bar < t_end ? t_chars + t_bar + 1 : nullptr;
        uindex_t t_name_length = t_bar < t_end ? t_end - t_bar - 1 : 0;
        t_start = t_end + 1;

        // A deeper item opens the previous item's submenu.
        if (t_id > 0 && t_depth > t_last_depth && t_level + 1 < 32 && t_last_item_menu != nullptr)
        {
            HMENU t_sub = CreatePopupMenu();
            MENUITEMINFOW t_info = {};
            t_info.cbSize = sizeof t_info;
            t_info.fMask = MIIM_SUBMENU;
            t_info.hSubMenu = t_sub;
            SetMenuItemInfoW(t_last_item_menu, t_last_item_position, TRUE, &t_info);
            t_level++;
            t_menus[t_level] = t_sub;
            t_depths[t_level] = t_depth;
        }
        while (t_level > 0 && t_depth < t_depths[t_level])
            t_level--;

        wchar_t *t_text = WideOf(t_label, t_label_length);
        wchar_t *t_data = t_name_length > 0 ? WideOf(t_name, t_name_length) : WideOf(t_label, t_label_length);
        MENUITEMINFOW t_info = {};
        t_info.cbSize = sizeof t_info;
        t_info.fMask = MIIM_STATE | MIIM_ID | MIIM_DATA | MIIM_TYPE;
        t_info.wID = ++t_id;
        t_info.dwItemData = reinterpret_cast<ULONG_PTR>(t_data);
        bool t_separator = t_label_length == 1 && t_label[0] == '-';
        t_info.fType = t_separator ? MFT_SEPARATOR : MFT_STRING;
        t_info.dwTypeData = t_separator ? nullptr : t_text;
        bool t_disabled = t_label_length >= 1 && t_label[0] == '(' && !(t_label_length >= 2 && t_label[1] == '(');
        t_info.fState = t_disabled ? MFS_DISABLED | MFS_GRAYED : 0;
        UINT t_position = UINT(GetMenuItemCount(t_menus[t_level]));
        InsertMenuItemW(t_menus[t_level], t_position, TRUE, &t_info);
        TQMemoryFreeArray(t_text);
        t_last_item_menu = t_menus[t_level];
        t_last_item_position = t_position;
        t_last_depth = t_depth;
    }
    r_menu = t_menus[0];
    return true;
}

bool TQWin32StatusMenuPath(HMENU menu, UINT id, TQStringRef &r_path)
{
    int t_count = GetMenuItemCount(menu);
    for (int i = 0; i < t_count; i++)
    {
        MENUITEMINFOW t_info = {};
        t_info.cbSize = sizeof t_info;
        t_info.fMask = MIIM_DATA | MIIM_SUBMENU | MIIM_ID;
        if (!GetMenuItemInfoW(menu, UINT(i), TRUE, &t_info))
            continue;
        const unichar_t *t_data = reinterpret_cast<const unichar_t *>(t_info.dwItemData);
        if (t_info.wID == id)
            return TQStringCreateWithWString(t_data != nullptr ? t_data : u"", r_path);
        TQStringRef t_rest = nullptr;
        if (t_info.hSubMenu != nullptr && TQWin32StatusMenuPath(t_info.hSubMenu, id, t_rest))
        {
            TQStringRef t_head = nullptr;
            bool t_made = TQStringCreateWithWString(t_data != nullptr ? t_data : u"", t_head) &&
                          TQStringCreateWithStringsAndSeparator(r_path, '|', t_head, t_rest);
            TQValueRelease(t_head);
            TQValueRelease(t_rest);
            return t_made;
        }
    }
    return false;
}

void TQWin32UIDriver::configureStatusIcon(uint32_t icon_id, TQStringRef menu, TQStringRef tooltip)
{
    NOTIFYICONDATAW t_data = {};
    t_data.cbSize = sizeof t_data;
    t_data.hWnd = m_hidden_window;
    t_data.uID = 1;

    HICON t_icon = nullptr;
    if (icon_id != 0)
    {
        TQImage *t_image = TQImageFindInOpenStacks(icon_id);
        TQImageBitmap *t_bitmap = nullptr;
        if (t_image != nullptr && t_image->copyRenderedBitmap(t_bitmap))
        {
            if (!createIconFromImage(t_bitmap, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), false, 0, 0,
                                     t_icon))
                t_icon = nullptr;
            TQImageBitmapDestroy(t_bitmap);
        }
    }
    if (m_status_icon_menu != nullptr)
    {
        FreeMenuData(m_status_icon_menu);
        DestroyMenu(m_status_icon_menu);
        m_status_icon_menu = nullptr;
    }
    if (t_icon == nullptr)
    {
        Shell_NotifyIconW(NIM_DELETE, &t_data);
        m_status_icon_shown = false;
        return;
    }
    t_data.uFlags = NIF_TIP | NIF_ICON | NIF_MESSAGE;
    t_data.uCallbackMessage = kTQWin32StatusIconMessage;
    t_data.hIcon = t_icon;
    if (tooltip != nullptr)
    {
        uindex_t t_length = TQStringGetLength(tooltip);
        if (t_length > 127)
            t_length = 127;
        (void)TQStringGetChars(tooltip, TQRange{0, t_length}, reinterpret_cast<unichar_t *>(t_data.szTip));
        t_data.szTip[t_length] = 0;
    }
    Shell_NotifyIconW(m_status_icon_shown ? NIM_MODIFY : NIM_ADD, &t_data);
    DestroyIcon(t_icon);
    if (menu != nullptr && !TQStringIsEmpty(menu) && !TQWin32BuildStatusMenu(menu, m_status_icon_menu))
        m_status_icon_menu = nullptr;
    m_status_icon_shown = true;
}

void TQWin32UIDriver::handleStatusIconMessage(HWND window, LPARAM event)
{
    switch (UINT(event))
    {
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case NIN_BALLOONUSERCLICK:
        if (m_status_icon_double_click)
            m_status_icon_double_click = false;
        else
            SendToDefaultCard(kTQStatusIconClickName, event == WM_LBUTTONUP ? "1" : event == WM_RBUTTONUP ? "2" : "3");
        break;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        m_status_icon_double_click = true;
        SendToDefaultCard(kTQStatusIconDoubleClickName,
                          event == WM_LBUTTONDBLCLK ? "1" : event == WM_RBUTTONDBLCLK ? "2" : "3");
        break;
    case WM_RBUTTONDOWN:
    {
        if (m_status_icon_menu == nullptr)
            break;
        SendToDefaultCard(kTQStatusIconMenuOpeningName, nullptr);
        POINT t_point = {0, 0};
        GetCursorPos(&t_point);
        SetForegroundWindow(window);
        PostMessageW(window, WM_NULL, 0, 0);
        UINT t_chosen = UINT(TrackPopupMenu(m_status_icon_menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON,
                                            t_point.x, t_point.y, 0, window, nullptr));
        TQStringRef t_path = nullptr;
        char *t_text = nullptr;
        if (t_chosen != 0 && TQWin32StatusMenuPath(m_status_icon_menu, t_chosen, t_path) &&
            TQStringConvertToCString(t_path, t_text))
            SendToDefaultCard(kTQStatusIconMenuPickName, t_text);
        TQMemoryDeallocate(t_text);
        TQValueRelease(t_path);
        break;
    }
    default:
        break;
    }
}

#endif
