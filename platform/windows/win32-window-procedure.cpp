// The one window procedure of the engine's windows: Windows messages become
// the dispatch's window events, stored for later while the engine does not
// dispatch, with the capture, click and key bookkeeping they need.
#if defined(_WIN32)

#include "engine/exec/global-settings.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/object/object.h"
#include "engine/objects/stack/stack-list.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/stack/window-mode.h"
#include "engine/render/theme.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/message-parameters.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/system-interface.h"
#include "engine/script/variable.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"
#include "platform/windows/instance-relay.h"
#include "platform/windows/logic/win32-input.h"
#include "platform/windows/win32-keys.h"
#include "platform/windows/win32-palettes.h"
#include "platform/windows/win32-pointer.h"
#include "platform/windows/win32-stack-window.h"
#include "platform/windows/win32-ui-driver.h"

#include <imm.h>

#include <cstdlib>
#include <cstring>

namespace
{

constexpr uint32_t kEscapeKey = 0xFF1B;
// The theme id of the Windows look.
constexpr uint16_t kNativeThemeId = 6;

// The application is among the active programs (it starts so).
bool s_application_active = true;

TQWindowId IdOf(HWND window)
{
    return reinterpret_cast<TQWindowId>(window);
}

bool IsIconified(const TQStack *stack)
{
    return (stack->getState() & kTQStackStateIconic) != 0;
}

HWND HandleOf(TQStack *stack)
{
    return stack != nullptr && stack->hasWindow() ? reinterpret_cast<HWND>(stack->getWindow()) : nullptr;
}

// The stack the pointer is over, while it lives.
TQStack *MouseStack()
{
    const TQEventStackSeam &t_seam = TQEventGetStackSeam();
    if (g_mouse_stack == nullptr || t_seam.stack_is_alive == nullptr || !t_seam.stack_is_alive(g_mouse_stack))
        return nullptr;
    return g_mouse_stack;
}

LRESULT Default(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return IsWindowUnicode(window) ? DefWindowProcW(window, message, wparam, lparam)
                                   : DefWindowProcA(window, message, wparam, lparam);
}

void MarkHandled(TQWin32PumpState &x_pump)
{
    x_pump.handled = 1;
}

void MarkBoth(TQWin32PumpState &x_pump)
{
    x_pump.text_handled = 1;
    x_pump.handled = 1;
}

LRESULT Store(TQWin32UIDriver *driver, HWND window, UINT message, WPARAM wparam, LPARAM lparam, uint32_t key_code)
{
    driver->queueNativeMessage(window, message, wparam, lparam, key_code);
    return 0;
}

// A string of one character (a surrogate pair above U+FFFF); the empty
// string for none or when it cannot be made.
TQStringRef CharacterText(uint32_t character)
{
    TQStringRef t_text = nullptr;
    unichar_t t_units[2];
    uindex_t t_count = 0;
    if (character > 0xFFFF)
    {
        t_units[t_count++] = unichar_t(0xD800 + ((character - 0x10000) >> 10));
        t_units[t_count++] = unichar_t(0xDC00 + ((character - 0x10000) & 0x3FF));
    }
    else if (character != 0)
        t_units[t_count++] = unichar_t(character);
    if (t_count == 0 || !TQStringCreateWithChars(t_units, t_count, t_text))
        return TQValueRetain(kTQEmptyString);
    return t_text;
}

// Escape typed while messages are locked: how a cancelled grab ends a
// drag or a popup that waits for it.
void SendLockedEscape(TQWindowId window)
{
    bool t_locked = g_lockmessages;
    g_lockmessages = true;
    TQStringRef t_escape = CharacterText(0x1B);
    (void)g_dispatch->windowKeyDown(window, t_escape, kEscapeKey);
    g_dispatch->windowKeyUp(window, t_escape, kEscapeKey);
    TQValueRelease(t_escape);
    g_lockmessages = t_locked;
}

// ---- the pointer ----

void NoteMouseStack(TQStack *previous, HWND window)
{
    if (!g_dispatch->windowPointerEntered(IdOf(window)))
        return;
    TQStack *t_now = MouseStack();
    if (t_now == previous)
        return;
    if (HWND t_old = HandleOf(previous))
        g_dispatch->windowMouseLeave(IdOf(t_old));
    g_dispatch->windowMouseEnter(IdOf(window));
}

LRESULT PointerMoved(TQWin32UIDriver *driver, TQWin32PumpState &x_pump, HWND window, UINT message, WPARAM wparam,
                     LPARAM lparam, TQPoint point)
{
    TQStack *t_previous = MouseStack();
    bool t_client = message == WM_MOUSEMOVE;
    bool t_same = point.x == g_mouse_x && point.y == g_mouse_y &&
                  (!t_client || t_previous == TQWin32FindStackByWindow(window));
    if (t_same)
        return t_client ? 0 : Default(window, message, wparam, lparam);
    if (!x_pump.dispatching)
    {
        if (t_client)
            return Store(driver, window, message, wparam, lparam, 0);
        return Default(window, message, wparam, lparam);
    }
    if (t_client)
    {
        if (TQWin32FindStackByWindow(window) != nullptr)
            NoteMouseStack(t_previous, window);
        POINT t_screen = {LONG(int16_t(LOWORD(lparam))), LONG(int16_t(HIWORD(lparam)))};
        ClientToScreen(window, &t_screen);
        TQPoint t_screen_point = driver->screenToLogicalPoint(TQPoint{int16_t(t_screen.x), int16_t(t_screen.y)});
        TQPoint t_position = g_dispatch->windowPointerMoved(IdOf(window), point, t_screen_point);
        g_dispatch->windowMouseMove(IdOf(window), t_position.x, t_position.y);
        MarkHandled(x_pump);
        return 0;
    }
    // Over the frame: the pointer left the card.
    if (HWND t_old = HandleOf(t_previous))
    {
        g_dispatch->windowMouseLeave(IdOf(t_old));
        g_dispatch->windowPointerLeft();
    }
    MarkHandled(x_pump);
    return Default(window, message, wparam, lparam);
}

uint16_t ButtonOfMessage(UINT message)
{
    switch (message)
    {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
        return 1;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        return 2;
    default:
        return 3;
    }
}

LRESULT Button(TQWin32UIDriver *driver, TQWin32PumpState &x_pump, HWND window, UINT message, WPARAM wparam,
               LPARAM lparam, TQPoint point)
{
    TQWin32PointerState &t_pointer = TQWin32Pointer();
    uint16_t t_button = ButtonOfMessage(message);
    bool t_up = message == WM_LBUTTONUP || message == WM_MBUTTONUP || message == WM_RBUTTONUP;
    bool t_double = message == WM_LBUTTONDBLCLK || message == WM_MBUTTONDBLCLK || message == WM_RBUTTONDBLCLK;
    uint32_t t_bit = 1u << (t_button - 1);
    if (t_up)
    {
        if (x_pump.live && !driver->m_pointer_grabbed)
            ReleaseCapture();
        t_pointer.capture_window = nullptr;
        t_pointer.capture_button = 0;
        g_button_mask &= ~t_bit;
    }
    else
    {
        if (x_pump.live && !driver->m_pointer_grabbed)
            SetCapture(window);
        t_pointer.capture_window = window;
        t_pointer.capture_button = t_button;
        g_button_mask |= t_bit;
        if (t_double)
            t_pointer.clicks.double_click_pending = true;
    }
    if (!x_pump.dispatching)
        return Store(driver, window, message, wparam, lparam, 0);
    if (t_up)
    {
        g_dispatch->windowPointerReleased();
        if (TQWin32Release(t_pointer.clicks, g_event_time))
            g_dispatch->windowMouseDoubleUp(IdOf(window), t_button);
        else
            g_dispatch->windowMouseUp(IdOf(window), t_button);
        MarkBoth(x_pump);
        return 0;
    }
    TQPoint t_previous = g_dispatch->windowPointerPressed(IdOf(window), point);
    if (t_pointer.clicks.double_click_pending)
    {
        g_dispatch->windowMouseDoubleDown(IdOf(window), t_button);
        MarkBoth(x_pump);
        return 0;
    }
    TQWin32PlainPress(t_pointer.clicks, g_event_time,
                      TQPoint{int16_t(point.x - t_previous.x), int16_t(point.y - t_previous.y)},
                      g_doubleclickinterval, g_doubleclickdelta);
    driver->m_last_click_was_double = t_pointer.clicks.last_click_was_double;
    g_dispatch->windowMouseMove(IdOf(window), point.x, point.y);
    g_dispatch->windowMouseDown(IdOf(window), t_button);
    MarkBoth(x_pump);
    return 0;
}

LRESULT Wheel(UINT message, WPARAM wparam)
{
    TQStack *t_stack = MouseStack();
    HWND t_window = HandleOf(t_stack);
    if (t_window != nullptr)
        g_dispatch->windowMouseWheel(IdOf(t_window), TQWin32WheelKey(message == WM_MOUSEHWHEEL, uint64_t(wparam)));
    return 0;
}

LRESULT SetCursorMessage(TQWin32UIDriver *driver, TQWin32PumpState &x_pump, HWND window, UINT message,
                         WPARAM wparam, LPARAM lparam)
{
    if (x_pump.live && !driver->m_pointer_grabbed && LOWORD(lparam) != HTCLIENT)
        return Default(window, message, wparam, lparam);
    TQStack *t_previous = MouseStack();
    TQStack *t_stack = TQWin32FindStackByWindow(window);
    TQEventSetMouseStack(t_stack);
    if (t_stack != nullptr)
    {
        t_stack->resetCursor(true);
        TQWin32StartLeaveTimer(driver);
    }
    if (t_stack == t_previous)
        return 0;
    if (HWND t_old = HandleOf(t_previous))
        g_dispatch->windowMouseLeave(IdOf(t_old));
    if (t_stack != nullptr)
        g_dispatch->windowMouseEnter(IdOf(window));
    return 0;
}

// ---- keys ----

// The key code the pump translated the message's key to, when the pump took
// a key message; otherwise the key is translated here. Never both: the
// AltGr sequence must see each key once.
bool PumpTranslated(const TQWin32PumpState &pump)
{
    return pump.key_transition != 2;
}

uint32_t KeyCodeOf(TQWin32UIDriver *driver, const TQWin32PumpState &pump, WPARAM wparam, LPARAM lparam)
{
    return PumpTranslated(pump) ? pump.key_code : TQWin32TranslateKey(driver, wparam, lparam);
}

LRESULT KeyDown(TQWin32UIDriver *driver, TQWin32PumpState &x_pump, HWND window, UINT message, WPARAM wparam,
                LPARAM lparam)
{
    if (wparam == VK_CONTROL)
        return 0;
    TQWin32KeyboardState &t_keys = TQWin32Keyboard();
    uint32_t t_code = KeyCodeOf(driver, x_pump, wparam, lparam);
    t_keys.dead_key_pending = false;
    t_keys.last_character = 0;
    t_keys.last_key_code = t_code;
    if (TQWin32IsAbortKey(uint32_t(wparam), t_code, (g_modifier_state & kTQWin32ModifierControl) != 0) &&
        TQDispatchAbortKeyPressed())
        x_pump.abort = 1;
    if (!x_pump.dispatching)
        return Store(driver, window, message, wparam, lparam, t_code);
    if (t_keys.alt_only)
        return 0;
    // A held key arrives as one message with a repeat count: each repeat is
    // a press and a release, except that the first press of a key that was
    // up waits for its real release.
    uint32_t t_count = TQWin32RepeatCount(uint64_t(lparam));
    bool t_was_down = (uint64_t(lparam) & (1u << 30)) != 0;
    if (t_count == 0)
    {
        MarkBoth(x_pump);
        return 0;
    }
    for (;;)
    {
        t_count--;
        bool t_taken = g_dispatch->windowKeyDown(IdOf(window), kTQEmptyString, t_code);
        if (!t_taken && message == WM_SYSKEYDOWN)
            (void)Default(window, WM_SYSKEYDOWN, wparam, lparam);
        if (t_count == 0 && !t_was_down && !t_keys.dead_key_pending)
            break;
        g_dispatch->windowKeyUp(IdOf(window), kTQEmptyString, t_code);
        if (t_count == 0)
            break;
    }
    MarkBoth(x_pump);
    return 0;
}

LRESULT KeyUp(TQWin32UIDriver *driver, TQWin32PumpState &x_pump, HWND window, UINT message, WPARAM wparam,
              LPARAM lparam)
{
    TQWin32KeyboardState &t_keys = TQWin32Keyboard();
    if (PumpTranslated(x_pump) && x_pump.key_code != 0 && t_keys.dead_key_pending && message == WM_KEYUP)
        return 0;
    uint32_t t_code = KeyCodeOf(driver, x_pump, wparam, lparam);
    uint32_t t_character = 0;
    if (t_keys.last_key_code == t_code && t_keys.last_character != 0)
        t_character = t_keys.last_character;
    else
    {
        t_keys.last_character = 0;
        t_keys.last_key_code = t_code;
    }
    if (!x_pump.dispatching)
        return Store(driver, window, message, wparam, lparam, 0);
    t_keys.alt_only = g_modifier_state == kTQWin32ModifierAlt;
    if (!t_keys.alt_only)
    {
        TQStringRef t_text = CharacterText(t_character);
        g_dispatch->windowKeyUp(IdOf(window), t_text, t_code);
        TQValueRelease(t_text);
    }
    MarkBoth(x_pump);
    return 0;
}

// The character of a character message: the UTF-16 unit of a Unicode
// window, else the byte (or an input method's two bytes) in the input code
// page. 0 when it cannot be read.
uint32_t CharacterOfMessage(TQWin32UIDriver *driver, HWND window, UINT message, WPARAM wparam)
{
    if (IsWindowUnicode(window))
        return uint32_t(wparam & 0xFFFF);
    char t_bytes[2];
    int t_length = 0;
    if (message == WM_IME_CHAR && (wparam & 0xFF00) != 0)
        t_bytes[t_length++] = char((wparam >> 8) & 0xFF);
    t_bytes[t_length++] = char(wparam & 0xFF);
    wchar_t t_unit = 0;
    UINT t_code_page = driver->m_input_code_page != 0 ? driver->m_input_code_page : CP_ACP;
    if (MultiByteToWideChar(t_code_page, 0, t_bytes, t_length, &t_unit, 1) != 1)
        return 0;
    return uint32_t(t_unit);
}

LRESULT Character(TQWin32UIDriver *driver, TQWin32PumpState &x_pump, HWND window, UINT message, WPARAM wparam,
                  LPARAM lparam)
{
    if (!x_pump.dispatching)
        return Store(driver, window, message, wparam, lparam, 0);
    uint32_t t_count = TQWin32RepeatCount(uint64_t(lparam));
    if (t_count > 1)
    {
        driver->queueNativeMessage(window, message, wparam, LPARAM(TQWin32LowerRepeatCount(uint64_t(lparam))), 0);
        lparam = LPARAM((uint64_t(lparam) & ~uint64_t(0xFFFF)) | 1);
    }
    TQWin32KeyboardState &t_keys = TQWin32Keyboard();
    uint32_t t_code = !PumpTranslated(x_pump) && t_keys.dead_key_pending ? uint32_t(wparam)
                                                                          : KeyCodeOf(driver, x_pump, wparam, lparam);

    uint32_t t_character = CharacterOfMessage(driver, window, message, wparam);
    // A character beyond U+FFFF comes as two halves: the first waits for the
    // second.
    if (t_character >= 0xD800 && t_character < 0xDC00)
    {
        t_keys.high_surrogate = char16_t(t_character);
        return 0;
    }
    if (t_character >= 0xDC00 && t_character < 0xE000 && t_keys.high_surrogate != 0)
        t_character = 0x10000 + ((uint32_t(t_keys.high_surrogate) - 0xD800) << 10) + (t_character - 0xDC00);
    t_keys.high_surrogate = 0;

    // AltGr arrives as Control and Alt together; the character is typed
    // without them.
    const uint16_t kBoth = kTQWin32ModifierControl | kTQWin32ModifierAlt;
    if ((g_modifier_state & kBoth) == kBoth)
        g_modifier_state = 0;

    bool t_control = t_character < 0x20 || (t_character >= 0x7F && t_character < 0xA0);
    t_keys.last_key_code = t_code;
    t_keys.last_character = t_control ? 0 : t_character;
    if (!t_control)
        t_code = t_character > 0xFF ? t_character + 0x1000000 : t_character;

    TQStringRef t_text = CharacterText(t_character);
    bool t_from_live_release =
        x_pump.live && x_pump.key_transition == 1 && !t_keys.dead_key_pending && !t_keys.alt_only;
    LRESULT t_answer = 0;
    if (!t_from_live_release)
    {
        t_keys.alt_only = g_modifier_state == kTQWin32ModifierAlt;
        bool t_taken = !t_keys.alt_only && g_dispatch->windowKeyDown(IdOf(window), t_text, t_code);
        if (t_keys.alt_only || (!t_taken && message == WM_SYSCHAR))
            t_answer = Default(window, message, wparam, lparam);
    }
    if (x_pump.key_transition == 1 || t_keys.dead_key_pending)
        g_dispatch->windowKeyUp(IdOf(window), t_text, t_code);
    TQValueRelease(t_text);
    MarkBoth(x_pump);
    t_keys.alt_only = false;
    return t_answer;
}

// The input method's text, whole (result) or in progress (composition).
bool CompositionText(HIMC context, DWORD which, TQStringRef &r_text)
{
    LONG t_bytes = ImmGetCompositionStringW(context, which, nullptr, 0);
    if (t_bytes <= 0)
    {
        r_text = TQValueRetain(kTQEmptyString);
        return true;
    }
    uindex_t t_count = uindex_t(t_bytes) / 2;
    unichar_t *t_units = static_cast<unichar_t *>(malloc(size_t(t_count) * sizeof(unichar_t)));
    if (t_units == nullptr)
        return false;
    LONG t_read = ImmGetCompositionStringW(context, which, t_units, DWORD(t_count * 2));
    bool t_made = t_read >= 0 && TQStringCreateWithChars(t_units, uindex_t(t_read) / 2, r_text);
    free(t_units);
    return t_made;
}

LRESULT Composition(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (!g_allowinlineinput || !g_dispatch->hasInputMethodClient())
        return Default(window, message, wparam, lparam);
    HIMC t_context = ImmGetContext(window);
    if (t_context == nullptr)
        return 0;
    LONG t_caret = ImmGetCompositionStringW(t_context, GCS_CURSORPOS, nullptr, 0);
    TQStringRef t_text = nullptr;
    if ((lparam & GCS_RESULTSTR) != 0 && CompositionText(t_context, GCS_RESULTSTR, t_text))
    {
        g_dispatch->inputMethodCommit(t_text);
        TQValueRelease(t_text);
    }
    if ((lparam & GCS_COMPSTR) != 0 && CompositionText(t_context, GCS_COMPSTR, t_text))
    {
        g_dispatch->inputMethodCompose(t_text, uindex_t(t_caret > 0 ? t_caret : 0));
        TQValueRelease(t_text);
    }
    ImmReleaseContext(window, t_context);
    return 0;
}

// ---- the window and the application ----

LRESULT Moved(TQWin32PumpState &x_pump, HWND window)
{
    TQStack *t_stack = TQWin32FindStackByWindow(window);
    if (IsIconic(window))
    {
        if (t_stack != nullptr && !IsIconified(t_stack))
            g_dispatch->windowIconicChanged(IdOf(window), true);
        return 0;
    }
    if (!TQWin32StackWindowIsBeingMoved(window))
        g_dispatch->windowReshape(IdOf(window));
    MarkHandled(x_pump);
    return 0;
}

LRESULT Sized(TQWin32PumpState &x_pump, HWND window, WPARAM wparam)
{
    TQStack *t_stack = TQWin32FindStackByWindow(window);
    if (t_stack == nullptr)
        return 0;
    if (wparam == SIZE_MINIMIZED)
    {
        g_dispatch->windowIconicChanged(IdOf(window), true);
        MarkHandled(x_pump);
        return 0;
    }
    if (IsIconified(t_stack))
    {
        (void)g_open_stacks.raisePalettes(t_stack);
        g_dispatch->windowReshape(IdOf(window));
        g_dispatch->windowIconicChanged(IdOf(window), false);
        SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER);
        MarkHandled(x_pump);
        return 0;
    }
    if (!TQWin32StackWindowIsBeingMoved(window))
        g_dispatch->windowReshape(IdOf(window));
    MarkHandled(x_pump);
    return 0;
}

void ActivateApplication(TQWin32UIDriver *driver, bool active)
{
    if (active == s_application_active)
        return;
    s_application_active = active;
    TQWin32SetPalettesForActivation(!active);
    driver->hideBackdropWhileInactive(!active);
    g_dispatch->applicationActivated(active);
    // A task bar the driver hid comes back while another program is active.
    if (!active && driver->m_task_bar_hidden)
    {
        driver->showTaskBar();
        driver->m_task_bar_hidden = true;
    }
    else if (active && driver->m_task_bar_hidden)
    {
        driver->m_task_bar_hidden = false;
        driver->hideTaskBar();
    }
}

// The window of an open stack that takes part in the ordering: shown, not
// an icon and not kept on top by Windows; null otherwise.
HWND OrderedWindow(TQStack *stack)
{
    HWND t_window = HandleOf(stack);
    if (t_window == nullptr || IsIconified(stack) || !IsWindowVisible(t_window) ||
        (GetWindowLongPtrW(t_window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0)
        return nullptr;
    return t_window;
}

// A stack window about to move in the z-order: the engine's windows are
// kept in the order of the open stacks (palettes in front), with the
// backdrop behind them. Windows of no stack (popups, menus) are left to
// Windows: ordered behind the stacks they would vanish under them.
void KeepStackOrder(TQWin32UIDriver *driver, HWND window, WINDOWPOS *position)
{
    TQStack *t_stack = TQWin32FindStackByWindow(window);
    if (t_stack == nullptr || position == nullptr || (t_stack->getState() & kTQStackStateAdoptedWindow) != 0)
        return;
    const UINT kBoth = SWP_NOZORDER | SWP_NOOWNERZORDER;
    if ((position->flags & kBoth) == kBoth || (position->flags & SWP_HIDEWINDOW) != 0)
        return;
    const UINT kPlace = SWP_NOSENDCHANGING | SWP_NOMOVE | SWP_NOSIZE;
    HWND t_after = (position->flags & SWP_NOZORDER) != 0 ? nullptr : position->hwndInsertAfter;
    bool t_owner_order = (position->flags & SWP_NOOWNERZORDER) == 0;
    if (t_owner_order)
    {
        g_open_stacks.bringToTop(t_stack);
        t_after = nullptr;
    }
    uint32_t t_count = g_open_stacks.getCount();
    uint32_t t_index = 1;
    for (; t_index <= t_count; t_index++)
    {
        TQStack *t_other = g_open_stacks.getNth(uint16_t(t_index));
        if (t_other == t_stack)
            break;
        HWND t_window = OrderedWindow(t_other);
        if (t_window == nullptr)
            continue;
        if (t_owner_order)
            SetWindowPos(t_window, t_after, 0, 0, 0, 0, kPlace | SWP_NOACTIVATE);
        t_after = t_window;
    }
    if (!driver->isBackdropShown())
    {
        SetWindowPos(window, t_after, 0, 0, 0, 0, kPlace | SWP_NOOWNERZORDER | SWP_NOACTIVATE);
        position->flags |= SWP_NOZORDER;
        return;
    }
    for (; t_index <= t_count; t_index++)
    {
        TQStack *t_other = g_open_stacks.getNth(uint16_t(t_index));
        HWND t_window = OrderedWindow(t_other);
        if (t_window == nullptr)
            continue;
        UINT t_owner = t_other == t_stack ? (position->flags & SWP_NOOWNERZORDER) : SWP_NOOWNERZORDER;
        SetWindowPos(t_window, t_after, 0, 0, 0, 0, kPlace | t_owner);
        t_after = t_window;
    }
    if (driver->m_backdrop_window != nullptr && IsWindowVisible(driver->m_backdrop_window))
        SetWindowPos(driver->m_backdrop_window, t_after, 0, 0, 0, 0, kPlace | SWP_NOOWNERZORDER | SWP_NOACTIVATE);
    position->flags |= kBoth;
}

// A second copy of the program asks this one to open what it was given.
LRESULT Relaunch(WPARAM wparam, LPARAM lparam)
{
    const COPYDATASTRUCT *t_data = reinterpret_cast<const COPYDATASTRUCT *>(lparam);
    if (t_data == nullptr || !TQWin32RelayAcceptsCopyData(reinterpret_cast<HWND>(wparam), t_data))
        return 0;
    TQresult->clear();
    // Paths come with Windows's separators; scripts see slashes.
    size_t t_length = t_data->cbData / 2;
    char16_t *t_units = static_cast<char16_t *>(malloc((t_length > 0 ? t_length : 1) * sizeof(char16_t)));
    if (t_units == nullptr)
        return 0;
    memcpy(t_units, t_data->lpData, t_length * sizeof(char16_t));
    for (size_t i = 0; i < t_length; i++)
        if (t_units[i] == u'\\')
            t_units[i] = u'/';

    TQParameter *t_first = nullptr;
    TQParameter **t_tail = &t_first;
    size_t t_offset = 0, t_start = 0, t_count = 0;
    bool t_made = true;
    while (t_made && TQWin32NextRelaunchArgument(t_units, t_length, t_offset, t_start, t_count))
    {
        TQStringRef t_argument = nullptr;
        TQParameter *t_parameter = nullptr;
        t_made = TQStringCreateWithChars(reinterpret_cast<const unichar_t *>(t_units + t_start), uindex_t(t_count),
                                         t_argument) &&
                 TQParameterCreate(t_argument, t_parameter);
        TQValueRelease(t_argument);
        if (t_made)
        {
            *t_tail = t_parameter;
            t_tail = &t_parameter->next;
        }
    }
    free(t_units);

    LRESULT t_answer = 0;
    TQStack *t_target = g_dispatch->getStacks();
    if (t_made && t_target != nullptr &&
        TQObjectSendMessage(t_target, kTQRelaunchName, t_first, true, false, false) == kTQMessageStatusHandled)
    {
        TQValueRef t_result = TQresult->getValue();
        bool t_background = t_result != nullptr && TQValueGetTypeCode(t_result) == kTQValueTypeCodeString &&
                            TQStringIsEqualToCString(static_cast<TQStringRef>(t_result), "background",
                                                     kTQStringCompareCaseless);
        TQStack *t_default = g_default_stack != nullptr ? static_cast<TQStack *>(g_default_stack->get()) : nullptr;
        HWND t_window = HandleOf(t_default);
        t_answer = t_background || t_window == nullptr ? 1 : reinterpret_cast<LRESULT>(t_window);
    }
    TQParameterFreeChain(t_first);
    TQresult->clear();
    return t_answer;
}

}  // namespace

LRESULT CALLBACK TQWin32WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    TQWin32UIDriver *t_driver = TQWin32Driver();
    if (t_driver == nullptr || g_dispatch == nullptr)
        return Default(window, message, wparam, lparam);
    TQWin32PumpState &t_pump = TQWin32CurrentPumpState();
    TQPoint t_point =
        t_driver->screenToLogicalPoint(TQPoint{int16_t(LOWORD(uint64_t(lparam))), int16_t(HIWORD(uint64_t(lparam)))});

    switch (message)
    {
    case WM_MOVE:
        return Moved(t_pump, window);
    case WM_SIZE:
        return Sized(t_pump, window, wparam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        if (!t_pump.dispatching)
            return Store(t_driver, window, message, wparam, lparam, 0);
        if (message == WM_SETFOCUS)
            g_dispatch->windowFocusIn(IdOf(window));
        else
            g_dispatch->windowFocusOut(IdOf(window));
        MarkHandled(t_pump);
        return 0;
    case WM_PAINT:
        if (TQStack *t_stack = TQWin32FindStackByWindow(window))
        {
            TQWin32StackPaintWindow(t_stack);
            return 0;
        }
        return Default(window, message, wparam, lparam);
    case WM_CLOSE:
        g_dispatch->windowCloseRequest(IdOf(window));
        MarkHandled(t_pump);
        return 0;
    case WM_ERASEBKGND:
        // The paint covers the whole update; erasing first would flicker.
        return 0;
    case WM_SYSCOLORCHANGE:
    case WM_THEMECHANGED:
        // The native look draws from the system's colours and visual style:
        // read again, and every open stack drawn with them.
        if (window == t_driver->m_hidden_window)
            if (TQTheme *t_theme = TQThemeGetCurrent(); t_theme != nullptr && t_theme->getThemeId() == kNativeThemeId)
            {
                t_theme->unload();
                if (t_theme->load())
                    (void)g_open_stacks.forEach([](TQStack *stack) {
                        stack->dirtyAll();
                        return true;
                    });
            }
        return Default(window, message, wparam, lparam);
    case WM_SETTINGCHANGE:
    case WM_DISPLAYCHANGE:
        if (window == t_driver->m_hidden_window)
            t_driver->refreshDisplays(true, true);
        return Default(window, message, wparam, lparam);
    case WM_ACTIVATEAPP:
        ActivateApplication(t_driver, wparam != 0);
        return 0;
    case WM_CANCELMODE:
        if (t_driver->m_pointer_grabbed)
        {
            SendLockedEscape(IdOf(window));
            MarkHandled(t_pump);
            t_driver->m_pointer_grabbed = false;
            g_mouse_x = -1;
            g_mouse_y = -1;
            g_dispatch->windowMouseMove(IdOf(window), -1, -1);
        }
        return 0;
    case WM_SETCURSOR:
        return SetCursorMessage(t_driver, t_pump, window, message, wparam, lparam);
    case WM_GETMINMAXINFO:
        if (TQStack *t_stack = TQWin32FindStackByWindow(window))
        {
            TQWin32StackFillMinMaxInfo(t_stack, reinterpret_cast<MINMAXINFO *>(lparam));
            return 0;
        }
        return Default(window, message, wparam, lparam);
    case WM_WINDOWPOSCHANGING:
        KeepStackOrder(t_driver, window, reinterpret_cast<WINDOWPOS *>(lparam));
        // Windows's own handling asks for the size limits.
        return Default(window, message, wparam, lparam);
    case WM_COPYDATA:
        return Relaunch(wparam, lparam);
    case WM_INPUTLANGCHANGE:
    {
        char t_number[8] = {};
        if (GetLocaleInfoA(MAKELCID(LOWORD(lparam), SORT_DEFAULT), LOCALE_IDEFAULTANSICODEPAGE, t_number,
                           sizeof t_number) > 0)
            t_driver->m_input_code_page = uint32_t(strtoul(t_number, nullptr, 10));
        t_driver->m_ansi_code_page = GetACP();
        return Default(window, message, wparam, lparam);
    }
    case WM_NCACTIVATE:
    {
        // A palette's caption stays active while the application is.
        TQStack *t_stack = TQWin32FindStackByWindow(window);
        if (g_activatepalettes && wparam == 0 && s_application_active && t_stack != nullptr &&
            t_stack->getWindowMode() == kTQWindowModePalette)
            wparam = 1;
        return Default(window, message, wparam, lparam);
    }
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
        return PointerMoved(t_driver, t_pump, window, message, wparam, lparam, t_point);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        return KeyDown(t_driver, t_pump, window, message, wparam, lparam);
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return KeyUp(t_driver, t_pump, window, message, wparam, lparam);
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_IME_CHAR:
        return Character(t_driver, t_pump, window, message, wparam, lparam);
    case WM_DEADCHAR:
    case WM_SYSDEADCHAR:
        TQWin32Keyboard().dead_key_pending = true;
        return 0;
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_ENDCOMPOSITION:
        if (g_allowinlineinput)
        {
            if (message == WM_IME_ENDCOMPOSITION && g_dispatch->hasInputMethodClient())
                g_dispatch->inputMethodEndComposition();
            return 0;
        }
        return Default(window, message, wparam, lparam);
    case WM_IME_COMPOSITION:
        return Composition(window, message, wparam, lparam);
    case WM_IME_NOTIFY:
        if (wparam == IMN_OPENCANDIDATE && g_dispatch->hasInputMethodClient() && TQWin32Pointer().candidates_known &&
            (ImmGetProperty(GetKeyboardLayout(0), IGP_PROPERTY) & IME_PROP_AT_CARET) != 0)
            if (HIMC t_context = ImmGetContext(window))
            {
                TQPoint t_at = t_driver->logicalToScreenPoint(TQWin32Pointer().candidates);
                for (DWORD t_list = 0; t_list < 4; t_list++)
                {
                    CANDIDATEFORM t_form = {t_list, CFS_CANDIDATEPOS, {t_at.x, t_at.y}, {0, 0, 0, 0}};
                    ImmSetCandidateWindow(t_context, &t_form);
                }
                ImmReleaseContext(window, t_context);
            }
        if (wparam == IMN_SETOPENSTATUS)
            if (HIMC t_context = ImmGetContext(window))
            {
                COMPOSITIONFORM t_form = {CFS_DEFAULT, {0, 0}, {0, 0, 0, 0}};
                ImmSetCompositionWindow(t_context, &t_form);
                ImmReleaseContext(window, t_context);
            }
        return Default(window, message, wparam, lparam);
    case WM_TIMER:
        MarkHandled(t_pump);
        TQWin32CheckPointerLeft(t_driver, false);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        return Button(t_driver, t_pump, window, message, wparam, lparam, t_point);
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        return Wheel(message, wparam);
    case WM_CAPTURECHANGED:
    {
        TQWin32PointerState &t_pointer = TQWin32Pointer();
        if (t_pump.live && t_driver->m_pointer_grabbed)
        {
            if (TQWin32FindStackByWindow(window) != nullptr)
            {
                if (t_pointer.capture_button != 0)
                    g_dispatch->windowMouseUp(IdOf(window), t_pointer.capture_button);
                SendLockedEscape(IdOf(window));
                g_dispatch->windowMouseLeave(IdOf(window));
            }
            t_driver->m_pointer_grabbed = false;
            MarkHandled(t_pump);
        }
        t_pointer.capture_window = nullptr;
        return 0;
    }
    case WM_POWERBROADCAST:
        if (g_system_interface != nullptr)
            if (auto *t_services = static_cast<TQWindowsServiceInterface *>(
                    g_system_interface->queryInterface(kTQSystemWindowsServicesId)))
                t_services->resetTime();
        return 1;
    case kTQWin32StatusIconMessage:
        if (window == t_driver->m_hidden_window)
        {
            t_driver->handleStatusIconMessage(window, lparam);
            return 0;
        }
        return Default(window, message, wparam, lparam);
    case WM_APP:
        if (window == t_driver->m_hidden_window)
        {
            TQWin32CheckPointerLeft(t_driver, true);
            MarkHandled(t_pump);
            return 0;
        }
        return Default(window, message, wparam, lparam);
    default:
        return Default(window, message, wparam, lparam);
    }
}

#endif
