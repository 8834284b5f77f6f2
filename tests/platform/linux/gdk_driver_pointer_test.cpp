// The pointer state of GDK events: modifier and button words, click counting
// over the X server's 32-bit time, and where a drag starts.

#include <gtest/gtest.h>

#include "platform/linux/gdk-driver-pointer.h"
// Last: Xlib's macros.
#include "platform/linux/desktop-libraries.h"

#include <vector>

namespace
{

TEST(GdkPointer, ModifierAndButtonWordsOfAState)
{
    struct Case
    {
        uint32_t state;
        uint16_t modifiers;
        uint16_t pointer_modifiers;
    } const t_cases[] = {
        {0, 0, 0},
        {GDK_SHIFT_MASK, 0x01, 0x01},
        {GDK_LOCK_MASK, 0x80, 0x80},
        {GDK_CONTROL_MASK | GDK_MOD1_MASK, 0x06, 0x06},
        {GDK_MOD2_MASK, 0x08, 0x08},
        // The pointer query knows nothing beyond mod2.
        {GDK_MOD3_MASK | GDK_MOD4_MASK | GDK_MOD5_MASK, 0x70, 0},
        // Buttons are not modifiers.
        {GDK_BUTTON1_MASK | GDK_SHIFT_MASK, 0x01, 0x01},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.state);
        EXPECT_EQ(TQGdkModifiersFromState(t_case.state), t_case.modifiers);
        EXPECT_EQ(TQGdkPointerModifiersFromState(t_case.state), t_case.pointer_modifiers);
    }

    EXPECT_EQ(TQGdkButtonsFromState(GDK_BUTTON1_MASK | GDK_BUTTON3_MASK, 0, false), 0x05);
    EXPECT_EQ(TQGdkButtonsFromState(GDK_BUTTON5_MASK | GDK_SHIFT_MASK, 0, false), 0x10);
    // The event's own button: pressed, or released (its state still has it).
    EXPECT_EQ(TQGdkButtonsFromState(0, 2, false), 0x02);
    EXPECT_EQ(TQGdkButtonsFromState(GDK_BUTTON1_MASK | GDK_BUTTON2_MASK, 2, true), 0x01);
    EXPECT_EQ(TQGdkButtonsFromState(0, 200, false), 0);
}

TEST(GdkPointer, PressesCountAsDoubleAndTripleClicks)
{
    const TQPoint t_here = {100, 100};
    struct Press
    {
        uint32_t time;
        TQPoint position;
        TQGdkPress kind;
    };
    struct Case
    {
        const char *what;
        uint32_t first_time;
        std::vector<Press> presses;  // after a first press at (100, 100)
    } const t_cases[] = {
        {"100 ms apart", 5000, {{5100, t_here, TQGdkPress::kDouble}}},
        {"300 ms apart", 5000, {{5300, t_here, TQGdkPress::kSingle}}},
        {"three then a fourth", 5000,
         {{5100, t_here, TQGdkPress::kDouble},
          {5200, t_here, TQGdkPress::kTriple},
          {5300, t_here, TQGdkPress::kDouble}}},
        {"three, the last too late", 5000, {{5100, t_here, TQGdkPress::kDouble}, {5400, t_here, TQGdkPress::kSingle}}},
        {"3 pixels away", 5000, {{5100, {103, 97}, TQGdkPress::kDouble}}},
        {"4 pixels away", 5000, {{5100, {104, 100}, TQGdkPress::kSingle}}},
        // 16-bit intervals would make this 100 ms.
        {"65.636 s later", 5000, {{5000 + 65536 + 100, t_here, TQGdkPress::kSingle}}},
        {"across the wrap of the server time", 0xFFFFFFC0u, {{0x10, t_here, TQGdkPress::kDouble}}},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        TQGdkClickState t_state;
        // The first press is far from the click before it.
        EXPECT_EQ(TQGdkClassifyPress(t_state, t_case.first_time, t_here, TQPoint{0, 0}, 250, 4),
                  TQGdkPress::kSingle);
        TQPoint t_previous = t_here;
        for (const Press &t_press : t_case.presses)
        {
            EXPECT_EQ(TQGdkClassifyPress(t_state, t_press.time, t_press.position, t_previous, 250, 4), t_press.kind)
                << t_press.time;
            t_previous = t_press.position;
        }
    }
}

TEST(GdkPointer, DragStartsBeyondFourPixelsWithAButtonHeld)
{
    const TQPoint t_click = {50, 50};
    EXPECT_FALSE(TQGdkMotionStartsDrag(false, 0x01, {54, 46}, t_click));
    EXPECT_TRUE(TQGdkMotionStartsDrag(false, 0x01, {55, 50}, t_click));
    EXPECT_TRUE(TQGdkMotionStartsDrag(false, 0x04, {50, 45}, t_click));
    EXPECT_FALSE(TQGdkMotionStartsDrag(false, 0, {80, 80}, t_click));
    // One start per drag.
    EXPECT_FALSE(TQGdkMotionStartsDrag(true, 0x01, {80, 80}, t_click));
}

}  // namespace

namespace
{

TEST(GdkPointer, WheelTurnsArriveAsPseudoKeys)
{
    EXPECT_EQ(TQGdkScrollKey(GDK_SCROLL_UP), 0xFF1Du);
    EXPECT_EQ(TQGdkScrollKey(GDK_SCROLL_DOWN), 0xFF1Cu);
    EXPECT_EQ(TQGdkScrollKey(GDK_SCROLL_LEFT), 0xFF1Fu);
    EXPECT_EQ(TQGdkScrollKey(GDK_SCROLL_RIGHT), 0xFF1Eu);
    EXPECT_EQ(TQGdkScrollKey(4), 0u);
}

}  // namespace
