// The key each typed character becomes.
#include "engine/exec/input-simulation.h"

#include <gtest/gtest.h>

namespace
{

TEST(InputSimulation, TypedCharactersBecomeKeys)
{
    struct Case
    {
        uint32_t code_point;
        uint32_t key;
        bool has_text;
    } const kCases[] = {
        {'a', 'a', true},
        {' ', ' ', true},
        // A line feed types Return; other control characters their key
        // symbols, without text.
        {10, 0xFF0D, false},
        {9, 0xFF09, false},
        {8, 0xFF08, false},
        {27, 0xFF1B, false},
        {0, 0xFF00, false},
        {255, 0xFFFF, false},
        {254, 254, true},
        {0xE9, 0xE9, true},
        {0x416, 0x1000416, true},
        {0x1F600, 0x101F600, true},
    };
    for (const Case &t_case : kCases)
    {
        bool t_has_text = !t_case.has_text;
        EXPECT_EQ(TQTypedKeyCode(t_case.code_point, t_has_text), t_case.key) << t_case.code_point;
        EXPECT_EQ(t_has_text, t_case.has_text) << t_case.code_point;
    }
}

}  // namespace
