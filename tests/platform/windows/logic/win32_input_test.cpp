#include <gtest/gtest.h>

#include "platform/windows/logic/win32-input.h"

#include <string>
#include <vector>

namespace
{

TEST(Win32Input, APlainPressSoonAndCloseAfterADoubleUpCountsAsDouble)
{
    struct Case
    {
        uint32_t after;
        TQPoint offset;
        bool doubled;
    };
    // "doubleclickinterval" 250 and "doubleclickdelta" 4.
    const Case kCases[] = {
        {200, {3, -3}, true},
        {300, {3, 3}, false},
        {200, {4, 0}, false},
        {200, {0, -4}, false},
        {250, {0, 0}, false},
    };
    for (const Case &t_case : kCases)
    {
        TQWin32ClickState t_state;
        t_state.double_click_pending = true;
        ASSERT_TRUE(TQWin32Release(t_state, 0xFFFFFF00u));
        EXPECT_FALSE(t_state.double_click_pending);
        TQWin32PlainPress(t_state, 0xFFFFFF00u + t_case.after, t_case.offset, 250, 4);
        EXPECT_EQ(t_state.last_click_was_double, t_case.doubled) << t_case.after << " ms";
        // Only the press right after the double-up may count.
        TQWin32PlainPress(t_state, 0xFFFFFF00u + t_case.after + 1, {0, 0}, 250, 4);
        EXPECT_FALSE(t_state.last_click_was_double);
    }
    TQWin32ClickState t_plain;
    EXPECT_FALSE(TQWin32Release(t_plain, 10));
    TQWin32PlainPress(t_plain, 20, {0, 0}, 250, 4);
    EXPECT_FALSE(t_plain.last_click_was_double);
}

TEST(Win32Input, RepeatCountsWheelKeysAndAbortKeys)
{
    EXPECT_EQ(TQWin32LowerRepeatCount(0x001E0003), 0x001E0002u);
    // The 64-bit lParam keeps its high bits.
    EXPECT_EQ(TQWin32LowerRepeatCount(0xFFFFFFFFC01E0001ull), 0xFFFFFFFFC01E0000ull);
    EXPECT_EQ(TQWin32RepeatCount(0xC01E0003), 3u);

    EXPECT_EQ(TQWin32WheelKey(false, uint64_t(uint16_t(-120)) << 16), 0xFF1Cu);
    EXPECT_EQ(TQWin32WheelKey(false, uint64_t(120) << 16), 0xFF1Du);
    EXPECT_EQ(TQWin32WheelKey(true, (uint64_t(uint16_t(-120)) << 16) | 0x8), 0xFF1Eu);
    EXPECT_EQ(TQWin32WheelKey(true, uint64_t(120) << 16), 0xFF1Fu);

    EXPECT_TRUE(TQWin32IsAbortKey(0x03, 0, true));
    EXPECT_TRUE(TQWin32IsAbortKey(0xBE, 0x2E, true));
    EXPECT_FALSE(TQWin32IsAbortKey(0xBE, 0x2E, false));
    EXPECT_FALSE(TQWin32IsAbortKey(0x41, 0x61, true));
}

std::vector<std::u16string> Split(const std::u16string &text)
{
    std::vector<std::u16string> t_arguments;
    size_t t_offset = 0, t_start = 0, t_length = 0;
    while (TQWin32NextRelaunchArgument(text.data(), text.size(), t_offset, t_start, t_length))
        t_arguments.push_back(text.substr(t_start, t_length));
    return t_arguments;
}

TEST(Win32Input, RelaunchArgumentsSplitAtSpaceAndKeepQuotedSpaces)
{
    using Words = std::vector<std::u16string>;
    EXPECT_EQ(Split(u"C:/app/runvane.exe  \"my stack.kwx\"\t-x"),
              (Words{u"C:/app/runvane.exe", u"my stack.kwx", u"-x"}));
    EXPECT_EQ(Split(u"a \"\" b"), (Words{u"a", u"b"}));
    EXPECT_EQ(Split(u"  \u3000 "), Words{});
    // An unclosed quote runs to the end.
    EXPECT_EQ(Split(u"one \"two three"), (Words{u"one", u"two three"}));
    EXPECT_EQ(Split(u"x\"y z"), (Words{u"x\"y", u"z"}));
}

TEST(Win32Input, StandardCursorsByEngineId)
{
    struct Case
    {
        uint32_t id;
        uint32_t system;
    };
    const Case kCases[] = {{0, 0},      {1, 32512},  {6, 32514},  {7, 32515},  {9, 32513},  {13, 32515},
                           {14, 32514}, {15, 32651}, {16, 32514}, {23, 32514}, {24, 32512}, {28, 32640},
                           {29, 0}};
    for (const Case &t_case : kCases)
        EXPECT_EQ(TQWin32SystemCursorOf(t_case.id), t_case.system) << t_case.id;
}

TEST(Win32Input, BoundRectMovesWindowsInsideWithoutResizing)
{
    const TQRectangle kBound = {0, 0, 800, 600};
    struct Case
    {
        TQRectangle rect;
        bool title;
        int16_t x, y;
    };
    const Case kCases[] = {
        {{-20, -30, 200, 100}, true, 0, 16},
        {{-20, -30, 200, 100}, false, 0, 0},
        {{700, 550, 200, 100}, true, 600, 500},
        {{10, 20, 200, 100}, true, 10, 20},
        // Larger than the bound: pinned to its left and top.
        {{-5, 100, 1000, 700}, true, 0, 16},
    };
    for (const Case &t_case : kCases)
    {
        TQRectangle t_moved = TQWin32BoundRect(t_case.rect, kBound, t_case.title);
        EXPECT_EQ(t_moved.x, t_case.x) << t_case.rect.x << "," << t_case.rect.y;
        EXPECT_EQ(t_moved.y, t_case.y) << t_case.rect.x << "," << t_case.rect.y;
        EXPECT_EQ(t_moved.width, t_case.rect.width);
        EXPECT_EQ(t_moved.height, t_case.rect.height);
    }
}

TEST(Win32Input, ThePrimaryDisplayIsFirstAndLateMonitorsAreLeftOut)
{
    TQWin32DisplayNumbering t_numbering;
    uint32_t t_index = 99;
    ASSERT_TRUE(TQWin32NextDisplayIndex(t_numbering, false, 2, t_index));
    EXPECT_EQ(t_index, 1u);
    ASSERT_TRUE(TQWin32NextDisplayIndex(t_numbering, true, 2, t_index));
    EXPECT_EQ(t_index, 0u);
    // A third monitor, plugged in after the two were counted.
    t_index = 99;
    EXPECT_FALSE(TQWin32NextDisplayIndex(t_numbering, false, 2, t_index));
    EXPECT_EQ(t_index, 99u);

    EXPECT_FLOAT_EQ(TQWin32PixelScaleOfDpi(96, 96), 1.0f);
    EXPECT_FLOAT_EQ(TQWin32PixelScaleOfDpi(120, 144), 1.5f);
}

TEST(Win32Input, AClickIsAPressAndItsLaterRelease)
{
    const uint32_t kMove = 0x0200, kLeftDown = 0x0201, kLeftUp = 0x0202, kRightDown = 0x0204, kRightUp = 0x0205,
                   kLeftDouble = 0x0203;
    struct Case
    {
        std::vector<uint32_t> messages;
        uint16_t button;
        bool found;
        size_t press, release;
        uint32_t physical;
    };
    const Case kCases[] = {
        {{kMove, kLeftDown, kMove, kLeftUp}, 1, true, 1, 3, 1},
        {{kRightDown, kLeftUp, kRightUp}, 3, true, 0, 2, 4},
        // Any button: any release after the press ends it.
        {{kRightDown, kLeftUp, kRightUp}, 0, true, 0, 1, 4},
        {{kLeftDouble, kLeftUp}, 1, true, 0, 1, 1},
        {{kLeftUp, kLeftDown}, 1, true, 1, 2, 1},
        {{kLeftDown, kLeftUp}, 3, false, 0, 0, 0},
        {{kMove}, 0, false, 0, 0, 0},
    };
    for (const Case &t_case : kCases)
    {
        size_t t_press = 0, t_release = 0;
        uint32_t t_physical = 0;
        bool t_found = TQWin32FindClick(t_case.messages.data(), t_case.messages.size(), t_case.button, t_press,
                                        t_release, t_physical);
        ASSERT_EQ(t_found, t_case.found) << t_case.messages.size() << " messages, button " << t_case.button;
        if (!t_found)
            continue;
        EXPECT_EQ(t_press, t_case.press);
        EXPECT_EQ(t_release, t_case.release);
        EXPECT_EQ(t_physical, t_case.physical);
    }
}

}  // namespace

namespace
{

TEST(Win32Input, SrgbPrimariesGiveTheKnownXyzMatrix)
{
    double t_matrix[3][3];
    ASSERT_TRUE(TQWin32RgbToXyz(0.3127, 0.3290, 0.64, 0.33, 0.30, 0.60, 0.15, 0.06, t_matrix));
    const double kExpected[3][3] = {
        {0.4124, 0.3576, 0.1805}, {0.2126, 0.7152, 0.0722}, {0.0193, 0.1192, 0.9505}};
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            EXPECT_NEAR(t_matrix[r][c], kExpected[r][c], 0.0005) << r << "," << c;
    // Primaries on one line span no space; a y of 0 is no chromaticity.
    EXPECT_FALSE(TQWin32RgbToXyz(0.3127, 0.3290, 0.2, 0.2, 0.3, 0.3, 0.4, 0.4, t_matrix));
    EXPECT_FALSE(TQWin32RgbToXyz(0.3127, 0.0, 0.64, 0.33, 0.30, 0.60, 0.15, 0.06, t_matrix));

    EXPECT_EQ(TQWin32EngineCharsetOfWindowsCharset(128), 2u);
    EXPECT_EQ(TQWin32EngineCharsetOfWindowsCharset(204), 7u);
    EXPECT_EQ(TQWin32EngineCharsetOfWindowsCharset(77), 0u);
}

}  // namespace
