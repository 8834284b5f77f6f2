/*
 * Maps virtual keys to engine key codes through a table built at compile time, which nothing
 * changes afterwards. Key messages and keyboard snapshots share the same lookup and the same shift
 * rule, so both report a key alike. Only the message path follows AltGr, through a tracker the
 * caller keeps; it must see key messages in order, since each one moves the tracker on or resets
 * it.
 */
#include "platform/windows/logic/win32-key-table.h"

namespace
{

constexpr uint32_t kVirtualKeyControl = 0x11;
constexpr uint32_t kVirtualKeyMenu = 0x12;

struct KeyPair
{
    uint32_t plain;
    uint32_t shifted;
};

// Engine key codes (X key symbols) by virtual key, plain and shifted.
struct KeyTable
{
    // Keys the constructor does not assign stay {0, 0}, the "no code" answer that
    // TQWin32KeysDownFromState skips.
    KeyPair keys[kTQWin32KeyTableLast + 1] = {};

    constexpr void both(uint32_t key, uint32_t code)
    {
        keys[key] = {code, code};
    }

    constexpr KeyTable()
    {
        both(0x08, 0xFF08);
        both(0x09, 0xFF09);
        keys[0x0C] = {0xFFBD, 0xFFB5};
        both(0x0D, 0xFF0D);
        both(0x10, 0xFFE1);
        both(0x11, 0xFFE3);
        both(0x12, 0xFFE9);
        keys[0x13] = {0xFF13, 0xFF6B};
        both(0x14, 0xFFE5);
        both(0x1B, 0xFF1B);
        both(0x20, 0x20);
        // Consecutive virtual keys from 0x21 to 0x2F, so position matters: 0x25 takes element 4,
        // 0xFF51.
        const uint32_t kNavigation[] = {0xFF55, 0xFF56, 0xFF57, 0xFF50, 0xFF51, 0xFF52, 0xFF53, 0xFF54,
                                        0xFF60, 0xFF61, 0xFF62, 0xFF61, 0xFF63, 0xFFFF, 0xFF6A};
        for (uint32_t i = 0; i < 15; i++)
            both(0x21 + i, kNavigation[i]);
        const char kShiftedDigits[] = ")!@#$%^&*(";
        for (uint32_t i = 0; i < 10; i++)
            keys[0x30 + i] = {'0' + i, uint32_t(kShiftedDigits[i])};
        for (uint32_t i = 0; i < 26; i++)
            keys[0x41 + i] = {'a' + i, 'A' + i};
        both(0x5B, 0xFF6C);
        both(0x5C, 0xFF6D);
        both(0x5D, 0xFF67);
        const uint32_t kKeypadShifted[] = {0xFF9E, 0xFF9C, 0xFF99, 0xFF9B, 0xFF96,
                                           0xFF9D, 0xFF98, 0xFF95, 0xFF97, 0xFF9A};
        for (uint32_t i = 0; i < 10; i++)
            keys[0x60 + i] = {0xFFB0 + i, kKeypadShifted[i]};
        for (uint32_t i = 0; i < 6; i++)
            both(0x6A + i, 0xFFAA + i);
        for (uint32_t i = 0; i < 24; i++)
            both(0x70 + i, 0xFFBE + i);
        both(0x90, 0xFF7F);
        keys[0x91] = {0xFF14, 0xFF20};
        // Each pair is the plain character, then the shifted one: i = 1 fills 0xBB with '=' and
        // '+'.
        const char kPunctuation[] = ";:=+,<-_.>/?`~";
        for (uint32_t i = 0; i < 7; i++)
            keys[0xBA + i] = {uint32_t(kPunctuation[2 * i]), uint32_t(kPunctuation[2 * i + 1])};
        const char kBrackets[] = "[{\\|]}'\"";
        // The last pair lands on 0xDE, which is 222, the table's final slot; a higher key needs
        // kTQWin32KeyTableLast raised first.
        for (uint32_t i = 0; i < 4; i++)
            keys[0xDB + i] = {uint32_t(kBrackets[2 * i]), uint32_t(kBrackets[2 * i + 1])};
    }
};

constexpr KeyTable kKeyTable;

// Caps Lock shifts the letters only: with it on, the digit row still types
// digits.
bool IsShifted(uint32_t virtual_key, bool shift, bool caps_lock)
{
    // Shift and Caps Lock do not cancel: a letter with both takes the shifted column.
    return shift || (caps_lock && virtual_key >= 0x41 && virtual_key <= 0x5A);
}

}  // namespace

uint32_t TQWin32KeyTableLookup(uint32_t virtual_key, bool shifted)
{
    if (virtual_key > kTQWin32KeyTableLast)
        return virtual_key;
    const KeyPair &t_pair = kKeyTable.keys[virtual_key];
    return shifted ? t_pair.shifted : t_pair.plain;
}

uint32_t TQWin32TranslateKeyCode(TQWin32AltGrTracker &x_altgr, uint32_t virtual_key, uint64_t lparam,
                                 uint16_t &x_modifiers, bool caps_lock)
{
    bool t_extended = (lparam & kTQWin32ExtendedKeyBit) != 0;
    // The left Control that Windows sends first is not extended; the right
    // Alt that follows is.
    uint8_t t_next = 0;
    // Left Control, right Alt, then two letters step the state through 1, 2, 3, 3. A different key
    // after the Control puts it back to 0.
    if (x_altgr.state == 0 && virtual_key == kVirtualKeyControl && !t_extended)
        t_next = 1;
    else if (x_altgr.state == 1 && virtual_key == kVirtualKeyMenu && t_extended)
        t_next = 2;
    else if (x_altgr.state >= 2)
        t_next = 3;
    x_altgr.state = t_next;

    if (x_altgr.state == 3)
    {
        const uint16_t kBoth = kTQWin32ModifierControl | kTQWin32ModifierAlt;
        // AltGr's end is noticed here, by a key arriving without both modifiers; that key keeps
        // the modifiers it has. The Control and Alt messages themselves never reach state 3 on the
        // way in, so theirs are not removed.
        if ((x_modifiers & kBoth) == kBoth)
            x_modifiers = uint16_t(x_modifiers & ~kBoth);
        else
            x_altgr.state = 0;
    }

    uint32_t t_code =
        TQWin32KeyTableLookup(virtual_key, IsShifted(virtual_key, (x_modifiers & kTQWin32ModifierShift) != 0, caps_lock));
    // Both Enter keys share virtual key 0x0D, so only the extended bit can single out the
    // keypad's.
    if (t_code == 0xFF0D && t_extended)
        t_code = 0xFF8D;
    return t_code;
}

size_t TQWin32KeysDownFromState(const uint8_t (&state)[256], bool shift, bool caps_lock, uint32_t *r_codes,
                                size_t capacity)
{
    size_t t_count = 0;
    for (uint32_t t_key = 0; t_key < 256; t_key++)
    {
        if ((state[t_key] & 0x80) == 0)
            continue;
        // The left and right variants 0xA0 to 0xA5 have no table entry, so a held Shift is listed
        // once, through 0x10.
        uint32_t t_code = TQWin32KeyTableLookup(t_key, IsShifted(t_key, shift, caps_lock));
        if (t_code == 0)
            continue;
        if (t_count < capacity)
            r_codes[t_count] = t_code;
        // Counted even when there was no room, so a result above `capacity` tells the caller how
        // large a buffer to bring.
        t_count++;
    }
    return t_count;
}
