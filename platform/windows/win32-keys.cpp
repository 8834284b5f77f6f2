// Key messages to engine key codes, and the keys held down now.
#if defined(_WIN32)

#include "platform/windows/win32-keys.h"

#include "engine/runtime/event-queue.h"
#include "foundation/list.h"
#include "platform/windows/win32-ui-driver.h"

TQWin32KeyboardState &TQWin32Keyboard()
{
    static TQWin32KeyboardState s_keyboard;
    return s_keyboard;
}

uint16_t TQWin32ModifiersFromKeys(SHORT(WINAPI *key_state)(int))
{
    uint16_t t_modifiers = 0;
    if (key_state(VK_SHIFT) < 0)
        t_modifiers |= kTQWin32ModifierShift;
    if (key_state(VK_CONTROL) < 0)
        t_modifiers |= kTQWin32ModifierControl;
    if (key_state(VK_MENU) < 0)
        t_modifiers |= kTQWin32ModifierAlt;
    // Toggled, which only the queue's state tells.
    if ((GetKeyState(VK_CAPITAL) & 1) != 0)
        t_modifiers |= kTQWin32ModifierCapsLock;
    return t_modifiers;
}

uint32_t TQWin32TranslateKey(TQWin32UIDriver *, WPARAM virtual_key, LPARAM lparam)
{
    // A stored message replays with the modifiers it came with.
    uint16_t t_modifiers =
        TQWin32CurrentPumpState().live ? TQWin32ModifiersFromKeys(GetKeyState) : uint16_t(g_modifier_state);
    uint32_t t_code = TQWin32TranslateKeyCode(TQWin32Keyboard().altgr, uint32_t(virtual_key), uint64_t(lparam),
                                              t_modifiers, (t_modifiers & kTQWin32ModifierCapsLock) != 0);
    g_modifier_state = t_modifiers;
    return t_code;
}

bool TQWin32UIDriver::getKeysDown(TQListRef &r_keys)
{
    TQListRef t_list;
    if (!TQListCreateMutableWithDelimiterChar(',', t_list))
        return false;
    BYTE t_state[256];
    if (GetKeyboardState(t_state))
    {
        uint16_t t_modifiers = queryModifiers();
        uint32_t t_codes[256];
        size_t t_count = TQWin32KeysDownFromState(t_state, (t_modifiers & kTQWin32ModifierShift) != 0,
                                                  (t_modifiers & kTQWin32ModifierCapsLock) != 0, t_codes, 256);
        for (size_t i = 0; i < t_count; i++)
            if (!TQListAppendFormat(t_list, "%u", unsigned(t_codes[i])))
            {
                TQValueRelease(t_list);
                return false;
            }
    }
    return TQListCopyAndRelease(t_list, r_keys);
}

#endif
