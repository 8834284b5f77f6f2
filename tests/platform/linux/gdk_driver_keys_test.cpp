// Key codes and key texts of GDK key events, without a display.

#include <gtest/gtest.h>

#include "platform/linux/gdk-driver-keys.h"
// Last: Xlib's macros.
#include "platform/linux/desktop-libraries.h"

#include <vector>

namespace
{

TEST(GdkKeys, TranslationOfSymbolsAndHardwareCodes)
{
    struct Case
    {
        uint32_t symbol;
        uint32_t hardware_code;
        uint32_t key;
    } const t_cases[] = {
        {0xFF8D, 104, 65421},         // keypad Enter arrives unchanged
        {0xFF63, 118, 0xFF63},        // Insert
        {0x1004FF63, 118, 0xFF63},    // Insert as a vendor reports it
        {0x1000FF72, 118, 0xFF63},
        {0xFF65, 0, 0x1004FF65},      // Undo
        {0xFFCB, 0, 0x1004FF65},      // F14
        {0xFE20, 23, 0xFF09},         // ISO left tab
        {0x1000FF74, 23, 0xFF09},
        {0xFFD1, 0, 0x1004FF03},      // F20
        {0x1005FF75, 0, 0x1004FF03},
        {0x1004FFFF, 0, 0xFFFF},
        {0x61, 38, 0x61},             // printable keys keep their symbol
        {0x20AC, 26, 0x20AC},
        {0, 116, 0xFF6D},             // no symbol: known by hardware code
        {0, 117, 0xFF67},
        {0, 115, 0xFF6C},
        {0, 100, 0},
        {0xFF6D, 116, 0xFF6D},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << t_case.symbol << " code " << std::dec
                                        << t_case.hardware_code);
        EXPECT_EQ(TQGdkTranslateKey(t_case.symbol, t_case.hardware_code), t_case.key);
    }
}

TEST(GdkKeys, KeyTextIsTheCharacterOfTheUntranslatedSymbol)
{
    TQDesktopBindRequired();
    struct Case
    {
        uint32_t symbol;
        std::vector<unichar_t> text;
    } const t_cases[] = {
        {0x61, {0x61}},
        {0x41, {0x41}},
        {0x20AC, {0x20AC}},              // EuroSign
        {0x100263A, {0x263A}},           // a Unicode key symbol
        {0x101D11E, {0xD834, 0xDD1E}},   // beyond the basic plane: two units
        {0xFFE1, {}},                    // Shift_L has no character
        {0xFFB1, {0x31}},                // keypad 1
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << t_case.symbol);
        TQStringRef t_text = nullptr;
        ASSERT_TRUE(TQGdkKeyText(t_case.symbol, t_text));
        std::vector<unichar_t> t_chars;
        for (uindex_t i = 0; i < TQStringGetLength(t_text); i++)
            t_chars.push_back(TQStringGetCharAtIndex(t_text, i));
        EXPECT_EQ(t_chars, t_case.text);
        TQValueRelease(t_text);
    }
}

}  // namespace
