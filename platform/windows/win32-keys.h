// What the window procedure remembers between key messages, shared with the
// key translation and the driver's keyboard operations.
#pragma once
#if defined(_WIN32)

#include "platform/windows/logic/win32-key-table.h"

#include <windows.h>

#include <cstdint>

struct TQWin32KeyboardState
{
    TQWin32AltGrTracker altgr;
    // A dead key began a character that its next key completes.
    bool dead_key_pending = false;
    // Alt alone was down at the last key: the menu bar's access keys get it.
    bool alt_only = false;
    // The code of the last key down and the character it typed (0 none):
    // its release carries the character as its text.
    uint32_t last_key_code = 0;
    uint32_t last_character = 0;
    // The first half of a character beyond U+FFFF, which Windows sends as
    // two character messages.
    char16_t high_surrogate = 0;
};

// The process's one record; main thread only.
TQWin32KeyboardState &TQWin32Keyboard();

// The engine's modifier word of Shift, Control and Alt as the reader tells
// them (GetKeyState: as of the message being handled; GetAsyncKeyState: now)
// and Caps Lock toggled.
uint16_t TQWin32ModifiersFromKeys(SHORT(WINAPI *key_state)(int));

#endif
