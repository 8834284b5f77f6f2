// The engine key codes of Windows virtual keys, and the AltGr tracking that
// decides which modifiers a key is seen with. Nothing here calls Windows: the
// window procedure reads the keyboard and hands the answers in.
#pragma once

#include <cstddef>
#include <cstdint>

// Bits of the engine's modifier word that the key translation reads.
constexpr uint16_t kTQWin32ModifierShift = 1u << 0;
constexpr uint16_t kTQWin32ModifierControl = 1u << 1;
constexpr uint16_t kTQWin32ModifierAlt = 1u << 2;
constexpr uint16_t kTQWin32ModifierCapsLock = 1u << 7;

// The highest virtual key the table holds; higher keys are their own code.
constexpr uint32_t kTQWin32KeyTableLast = 222;

// The bit of a key message's lParam set for the extended keys (right Control
// and Alt, the keypad's Enter, the cursor block).
constexpr uint64_t kTQWin32ExtendedKeyBit = 0x01000000;

// The engine key code of a virtual key, from the shifted column when
// `shifted`; 0 for a key of the table's range that has none.
uint32_t TQWin32KeyTableLookup(uint32_t virtual_key, bool shifted);

// Where the keyboard is in the sequence AltGr makes: Windows reports AltGr as
// a left Control followed by the right Alt, and the keys typed while it is
// held arrive with both modifiers down. 0 none, 1 a left Control, 2 then the
// right Alt, 3 keys typed while both are held.
struct TQWin32AltGrTracker
{
    uint8_t state = 0;
};

// The engine key code of a key message. `x_modifiers` is the modifier word the
// key is seen with; while AltGr is held, its Control and Alt are removed from
// it. `caps_lock` is whether Caps Lock is on at this key; it shifts letters
// only.
uint32_t TQWin32TranslateKeyCode(TQWin32AltGrTracker &x_altgr, uint32_t virtual_key, uint64_t lparam,
                                 uint16_t &x_modifiers, bool caps_lock);

// The key codes of the keys down in a 256-byte Windows keyboard state (high
// bit: down), in virtual-key order, zeros left out, shifted as the key
// translation shifts them. Writes at most `capacity` codes and answers how
// many there are.
size_t TQWin32KeysDownFromState(const uint8_t (&state)[256], bool shift, bool caps_lock, uint32_t *r_codes,
                                size_t capacity);
