#include <gtest/gtest.h>

#include "platform/windows/logic/win32-key-table.h"

namespace
{

constexpr uint16_t kShift = kTQWin32ModifierShift;
constexpr uint16_t kControl = kTQWin32ModifierControl;
constexpr uint16_t kAlt = kTQWin32ModifierAlt;

// lParam of a key message: repeat count 1 and the key's scan code, with the
// extended bit for the right-hand keys.
constexpr uint64_t kPlainKey = 0x001E0001;
constexpr uint64_t kExtendedKey = 0x011C0001;

TEST(Win32KeyTable, TranslatesKeysByShiftCapsLockAndExtendedBit)
{
    struct Case
    {
        uint32_t virtual_key;
        uint16_t modifiers;
        bool caps_lock;
        uint64_t lparam;
        uint32_t code;
    };
    const Case kCases[] = {
        {0x41, 0, false, kPlainKey, 0x61},
        {0x41, kShift, false, kPlainKey, 0x41},
        {0x41, 0, true, kPlainKey, 0x41},
        // Caps Lock leaves the digits and punctuation unshifted.
        {0x31, 0, true, kPlainKey, 0x31},
        {0xDE, 0, true, kPlainKey, 0x27},
        {0x70, 0, false, kPlainKey, 0xFFBE},
        {0x87, kShift, false, kPlainKey, 0xFFD5},
        {0x0D, 0, false, kPlainKey, 0xFF0D},
        {0x0D, 0, false, kExtendedKey, 0xFF8D},
        {0xDE, 0, false, kPlainKey, 0x27},
        {0xDE, kShift, false, kPlainKey, 0x22},
        {0x32, kShift, false, kPlainKey, 0x40},
        {0x30, kShift, false, kPlainKey, 0x29},
        {0x13, kShift, false, kPlainKey, 0xFF6B},
        {0x2C, 0, false, kPlainKey, 0xFF61},
        {0x2E, 0, false, kExtendedKey, 0xFFFF},
        {0x60, 0, false, kPlainKey, 0xFFB0},
        {0x69, kShift, false, kPlainKey, 0xFF9A},
        {0xBA, kShift, false, kPlainKey, 0x3A},
        {0xDC, 0, false, kPlainKey, 0x5C},
        {0xC0, kShift, false, kPlainKey, 0x7E},
        // Unlisted keys of the table have no code; keys beyond it are their own.
        {0x07, 0, false, kPlainKey, 0},
        {0xDF, 0, false, kPlainKey, 0xDF},
        {0xE5, kShift, false, kPlainKey, 0xE5},
    };
    for (const Case &t_case : kCases)
    {
        TQWin32AltGrTracker t_altgr;
        uint16_t t_modifiers = t_case.modifiers;
        EXPECT_EQ(TQWin32TranslateKeyCode(t_altgr, t_case.virtual_key, t_case.lparam, t_modifiers, t_case.caps_lock),
                  t_case.code)
            << std::hex << t_case.virtual_key << " modifiers " << t_case.modifiers;
        EXPECT_EQ(t_modifiers, t_case.modifiers) << std::hex << t_case.virtual_key;
    }
}

TEST(Win32KeyTable, AltGrRemovesControlAndAltFromTheKeysTypedWithIt)
{
    // AltGr+Q on a German layout: the left Control, the right Alt (extended),
    // then Q with both modifiers down.
    TQWin32AltGrTracker t_altgr;
    uint16_t t_modifiers = kControl;
    TQWin32TranslateKeyCode(t_altgr, 0x11, 0x001D0001, t_modifiers, false);
    t_modifiers = kControl | kAlt;
    TQWin32TranslateKeyCode(t_altgr, 0x12, 0x01380001, t_modifiers, false);
    EXPECT_EQ(t_modifiers, kControl | kAlt);
    t_modifiers = kControl | kAlt;
    EXPECT_EQ(TQWin32TranslateKeyCode(t_altgr, 0x51, 0x00100001, t_modifiers, false), 0x71u);
    EXPECT_EQ(t_modifiers, 0);
    EXPECT_EQ(t_altgr.state, 3);

    // Released: the next key keeps its modifiers and the tracking starts over.
    t_modifiers = kShift;
    EXPECT_EQ(TQWin32TranslateKeyCode(t_altgr, 0x51, 0x00100001, t_modifiers, false), 0x51u);
    EXPECT_EQ(t_modifiers, kShift);
    EXPECT_EQ(t_altgr.state, 0);
}

TEST(Win32KeyTable, ControlAndAltPressedByHandKeepTheirModifiers)
{
    struct Case
    {
        const char *name;
        uint32_t control_key;
        uint64_t control_lparam;
        uint32_t alt_key;
        uint64_t alt_lparam;
    };
    // The right Control is extended; the left Alt is not.
    const Case kCases[] = {
        {"right Control, right Alt", 0x11, 0x011D0001, 0x12, 0x01380001},
        {"left Control, left Alt", 0x11, 0x001D0001, 0x12, 0x00380001},
    };
    for (const Case &t_case : kCases)
    {
        TQWin32AltGrTracker t_altgr;
        uint16_t t_modifiers = kControl;
        TQWin32TranslateKeyCode(t_altgr, t_case.control_key, t_case.control_lparam, t_modifiers, false);
        t_modifiers = kControl | kAlt;
        TQWin32TranslateKeyCode(t_altgr, t_case.alt_key, t_case.alt_lparam, t_modifiers, false);
        t_modifiers = kControl | kAlt;
        EXPECT_EQ(TQWin32TranslateKeyCode(t_altgr, 0x51, 0x00100001, t_modifiers, false), 0x71u) << t_case.name;
        EXPECT_EQ(t_modifiers, kControl | kAlt) << t_case.name;
    }
}

TEST(Win32KeyTable, KeysDownListsTheCodesOfPressedKeysInOrder)
{
    uint8_t t_state[256] = {};
    t_state[0x10] = 0x81;  // Shift, down and toggled
    t_state[0x41] = 0x80;
    t_state[0x07] = 0x80;  // no code: left out
    t_state[0x42] = 0x01;  // toggled only: not down
    t_state[0xF0] = 0x80;
    uint32_t t_codes[8] = {};
    ASSERT_EQ(TQWin32KeysDownFromState(t_state, true, false, t_codes, 8), 3u);
    EXPECT_EQ(t_codes[0], 0xFFE1u);
    EXPECT_EQ(t_codes[1], 0x41u);
    EXPECT_EQ(t_codes[2], 0xF0u);

    // Caps Lock alone shifts the letter.
    t_state[0x10] = 0;
    t_state[0x31] = 0x80;
    ASSERT_EQ(TQWin32KeysDownFromState(t_state, false, true, t_codes, 8), 3u);
    EXPECT_EQ(t_codes[0], 0x31u);
    EXPECT_EQ(t_codes[1], 0x41u);

    // Too small an array still learns the count and is not overrun.
    uint32_t t_one[2] = {0, 0xDEAD};
    EXPECT_EQ(TQWin32KeysDownFromState(t_state, false, false, t_one, 1), 3u);
    EXPECT_EQ(t_one[0], 0x31u);
    EXPECT_EQ(t_one[1], 0xDEADu);
}

}  // namespace
