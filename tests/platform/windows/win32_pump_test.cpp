// What the Windows driver's pump and screens reckon without a display:
// message times, which stored messages a flush drops, the interactive
// snapshot's selection and the status icon's menu.

#include <gtest/gtest.h>

#include <windows.h>

#include "foundation/foundation.h"
#include "platform/windows/win32-ui-driver.h"

#include <string>

namespace
{

TEST(Win32Pump, MessageTimesBecomeEngineTimesAcrossTheTickWrap)
{
    struct Case
    {
        const char *what;
        uint32_t tick_now;
        uint32_t message_time;
        double expected;
    } const kCases[] = {
        {"a second ago", 50000, 49000, 99.0},
        {"now", 50000, 50000, 100.0},
        {"before the count wrapped", 500, 0xFFFFFE0Cu, 99.0},
        // Stamped after the tick was read: now, not 49 days ago.
        {"a moment ahead", 50000, 50020, 100.0},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.what);
        EXPECT_DOUBLE_EQ(TQWin32MessageTimeToEngineTime(100.0, t_case.tick_now, t_case.message_time),
                         t_case.expected);
    }
}

TEST(Win32Pump, EachFlushKindDropsItsOwnMessages)
{
    const UINT kMessages[] = {WM_LBUTTONDOWN, WM_RBUTTONDBLCLK, WM_MBUTTONDOWN, WM_LBUTTONUP, WM_MBUTTONUP,
                              WM_KEYDOWN,     WM_CHAR,          WM_KEYUP,       WM_SETFOCUS,  WM_NULL,
                              WM_MOUSEMOVE};
    struct Case
    {
        uint32_t kind;
        const char *dropped;  // one letter a message above: d dropped, k kept
    } const kCases[] = {
        {0, "ddddddddddd"}, {1, "dddkkkkkkkk"}, {2, "kkkddkkkkkk"}, {3, "kkkkkddkkkk"},
        {4, "kkkkkkkdkkk"}, {5, "kkkkkkkkkdk"}, {7, "kkkkkkkkdkk"}, {12, "kkkkkkkkkkk"},
    };
    for (const Case &t_case : kCases)
    {
        std::string t_seen;
        for (UINT t_message : kMessages)
            t_seen += TQWin32FlushKindMatches(t_case.kind, t_message) ? 'd' : 'k';
        EXPECT_EQ(t_seen, t_case.dropped) << "kind " << t_case.kind;
    }
}

TEST(Win32Screens, ASnapshotSelectionOfAtMostThreeByThreeIsEmpty)
{
    RECT t_small = TQWin32SnapshotSelection(POINT{10, 10}, POINT{13, 13});
    EXPECT_TRUE(IsRectEmpty(&t_small));
    // Dragged up and to the left: normalised.
    RECT t_large = TQWin32SnapshotSelection(POINT{14, 14}, POINT{10, 10});
    EXPECT_EQ(t_large.left, 10);
    EXPECT_EQ(t_large.top, 10);
    EXPECT_EQ(t_large.right, 14);
    EXPECT_EQ(t_large.bottom, 14);
}

TEST(StatusMenu, NestsByTabsAndPicksByTheNamePath)
{
    TQStringRef t_text = nullptr;
    ASSERT_TRUE(TQStringCreateWithCString("A|first\n\tB|second\n\t-\n\t(C", t_text));
    HMENU t_menu = nullptr;
    ASSERT_TRUE(TQWin32BuildStatusMenu(t_text, t_menu));
    TQValueRelease(t_text);
    ASSERT_EQ(GetMenuItemCount(t_menu), 1);
    HMENU t_sub = GetSubMenu(t_menu, 0);
    ASSERT_NE(t_sub, nullptr);
    ASSERT_EQ(GetMenuItemCount(t_sub), 3);

    MENUITEMINFOW t_info = {};
    t_info.cbSize = sizeof t_info;
    t_info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID;
    ASSERT_TRUE(GetMenuItemInfoW(t_sub, 1, TRUE, &t_info));
    EXPECT_NE(t_info.fType & MFT_SEPARATOR, 0u);
    ASSERT_TRUE(GetMenuItemInfoW(t_sub, 2, TRUE, &t_info));
    EXPECT_NE(t_info.fState & MFS_DISABLED, 0u);
    wchar_t t_label[16] = {};
    GetMenuStringW(t_sub, 2, t_label, 16, MF_BYPOSITION);
    EXPECT_STREQ(t_label, L"(C");

    // B is the second item in text order.
    TQStringRef t_path = nullptr;
    ASSERT_TRUE(TQWin32StatusMenuPath(t_menu, 2, t_path));
    char *t_path_text = nullptr;
    ASSERT_TRUE(TQStringConvertToCString(t_path, t_path_text));
    EXPECT_STREQ(t_path_text, "first|second");
    TQMemoryDeallocate(t_path_text);
    TQValueRelease(t_path);
    DestroyMenu(t_menu);
}

}  // namespace
