// Stack windows of the Windows program under wine: the window styles of the
// modes, a blend level through a layered window, a window shape as the
// window's region and the stack's minimum size as the window's.

#include <gtest/gtest.h>

#include <string>

#include <windows.h>

#include "tests/platform/windows/desktop/desktop-run.h"
#include "tests/support/stack-scripts.h"

namespace
{

using namespace windows_desktop;
using stack_scripts::kAnnounceLine;

const char kRect[] = "  set the rect of stack \"Quiz\" to 100,100,300,200\n";

LONG_PTR StyleOf(HWND window)
{
    return GetWindowLongPtrW(window, GWL_STYLE);
}

LONG_PTR ExStyleOf(HWND window)
{
    return GetWindowLongPtrW(window, GWL_EXSTYLE);
}

// A substack of "Quiz" that announces its mode and window when it opens.
std::string Substack(const std::string &name)
{
    return "  create stack \"" + name + "\"\n  set the mainStack of stack \"" + name +
           "\" to \"Quiz\"\n  set the resizable of stack \"" + name + "\" to false\n  set the script of stack \"" +
           name + "\" to " +
           stack_scripts::ScriptExpression("on openStack\n  write \"" + name +
                                           " \" & the mode of this stack & \" \" & the windowId of this stack & "
                                           "return to stdout\nend openStack\n") +
           "\n";
}

TEST(WindowsStackWindows, EachModeGetsItsWindowStyle)
{
    std::string t_file = MakeStack(std::string(kRect) + "  set the resizable of stack \"Quiz\" to false\n" +
                                       Substack("Tools") + Substack("Finder"),
                                   std::string("on openStack\n") + kAnnounceLine +
                                       "  palette stack \"Tools\"\n"
                                       "  modeless stack \"Finder\"\n"
                                       "end openStack\n");
    DesktopRun t_run(t_file);
    HWND t_main = t_run.awaitWindow();
    ASSERT_NE(t_main, nullptr) << t_run.errors();
    HWND t_tools = t_run.awaitWindow("Tools 4 ");
    ASSERT_NE(t_tools, nullptr) << t_run.errors();
    HWND t_finder = t_run.awaitWindow("Finder 3 ");
    ASSERT_NE(t_finder, nullptr) << t_run.errors();

    // A fixed-size document window: caption, system menu and minimize box,
    // no sizing frame or maximize box, not a tool window.
    EXPECT_EQ(StyleOf(t_main) & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX), WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
    EXPECT_EQ(StyleOf(t_main) & (WS_THICKFRAME | WS_MAXIMIZEBOX | WS_POPUP), 0);
    EXPECT_EQ(ExStyleOf(t_main) & (WS_EX_TOOLWINDOW | WS_EX_LAYERED), 0);
    // The palette is a tool window; the modeless stack a dialog-framed
    // popup tool window.
    EXPECT_NE(ExStyleOf(t_tools) & WS_EX_TOOLWINDOW, 0);
    EXPECT_EQ(StyleOf(t_tools) & WS_POPUP, 0);
    EXPECT_EQ(StyleOf(t_finder) & (WS_POPUP | WS_DLGFRAME), WS_POPUP | WS_DLGFRAME);
    EXPECT_NE(ExStyleOf(t_finder) & WS_EX_TOOLWINDOW, 0);
    // The client area is the stack's rectangle, whatever frame is around it.
    RECT t_client{};
    GetClientRect(t_main, &t_client);
    EXPECT_EQ(t_client.right, 200);
    EXPECT_EQ(t_client.bottom, 100);
}

TEST(WindowsStackWindows, ABlendLevelMakesTheWindowLayeredUntilItIsOpaqueAgain)
{
    std::string t_file = MakeStack(std::string(kRect) + "  set the blendLevel of stack \"Quiz\" to 50\n",
                                   std::string("on openStack\n") + kAnnounceLine +
                                       "end openStack\n"
                                       "on mouseUp\n"
                                       "  set the blendLevel of this stack to 0\n"
                                       "  write \"opaque\" & return to stdout\n"
                                       "end mouseUp\n");
    DesktopRun t_run(t_file);
    HWND t_window = t_run.awaitWindow();
    ASSERT_NE(t_window, nullptr) << t_run.errors();
    ASSERT_NE(ExStyleOf(t_window) & WS_EX_LAYERED, 0);
    BYTE t_alpha = 0;
    DWORD t_flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(t_window, nullptr, &t_alpha, &t_flags));
    EXPECT_EQ(t_alpha, 127);
    EXPECT_NE(t_flags & LWA_ALPHA, 0u);
    BringToFront(t_window);
    ClickAt(t_window, 30, 20);
    ASSERT_EQ(t_run.awaitLine("opaque"), "");
    EXPECT_EQ(ExStyleOf(t_window) & WS_EX_LAYERED, 0);
}

// A 200 x 100 image clear on its left half and opaque on its right gives
// the window the region of its right half.
TEST(WindowsStackWindows, AnImageWithTransparencyShapesTheWindow)
{
    std::string t_file = MakeStack(std::string(kRect) +
                                       stack_scripts::HalfClearShape(false),
                                   std::string("on openStack\n") + kAnnounceLine + "end openStack\n");
    DesktopRun t_run(t_file);
    HWND t_window = t_run.awaitWindow();
    ASSERT_NE(t_window, nullptr) << t_run.errors();
    HRGN t_region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(t_window, t_region), ERROR);
    // The region is in the frame's coordinates.
    RECT t_frame{};
    GetWindowRect(t_window, &t_frame);
    POINT t_client = ScreenPoint(t_window, 0, 0);
    int t_dx = t_client.x - t_frame.left, t_dy = t_client.y - t_frame.top;
    EXPECT_TRUE(PtInRegion(t_region, t_dx + 150, t_dy + 50));
    EXPECT_TRUE(PtInRegion(t_region, t_dx + 100, t_dy + 99));
    EXPECT_FALSE(PtInRegion(t_region, t_dx + 99, t_dy + 50));
    EXPECT_FALSE(PtInRegion(t_region, t_dx + 10, t_dy + 10));
    DeleteObject(t_region);
}

// The same image with one half-clear pixel is a per-pixel mask: the window
// is drawn as a frameless layered window from the card, opaque where the
// mask is.
TEST(WindowsStackWindows, AnImageWithPartialAlphaDrawsTheWindowThroughItsMask)
{
    std::string t_file = MakeStack(std::string(kRect) +
                                       "  set the backColor of card 1 of stack \"Quiz\" to \"255,0,0\"\n" +
                                       stack_scripts::HalfClearShape(true) +
                                       "  set the visible of image \"Mask\" to false\n",
                                   std::string("on openStack\n") + kAnnounceLine + "end openStack\n");
    DesktopRun t_run(t_file);
    HWND t_window = t_run.awaitWindow();
    ASSERT_NE(t_window, nullptr) << t_run.errors();
    EXPECT_NE(ExStyleOf(t_window) & WS_EX_LAYERED, 0);
    EXPECT_NE(StyleOf(t_window) & WS_POPUP, 0);
    EXPECT_EQ(StyleOf(t_window) & WS_CAPTION, 0);
    EXPECT_EQ(AwaitPixel(t_run, t_window, 150, 50, 0xFF0000), 0xFF0000u);
    EXPECT_NE(ScreenPixel(ScreenPoint(t_window, 50, 50)), 0xFF0000u);
}

TEST(WindowsStackWindows, TheWindowIsNeverSmallerThanTheStacksMinimum)
{
    std::string t_file = MakeStack(std::string(kRect) + "  set the resizable of stack \"Quiz\" to true\n"
                                                        "  set the minWidth of stack \"Quiz\" to 150\n"
                                                        "  set the minHeight of stack \"Quiz\" to 80\n",
                                   std::string("on openStack\n") + kAnnounceLine +
                                       "end openStack\n"
                                       "on resizeStack pNewWidth, pNewHeight\n"
                                       "  write \"resized \" & pNewWidth,pNewHeight & return to stdout\n"
                                       "end resizeStack\n");
    DesktopRun t_run(t_file);
    HWND t_window = t_run.awaitWindow();
    ASSERT_NE(t_window, nullptr) << t_run.errors();
    ASSERT_NE(StyleOf(t_window) & WS_THICKFRAME, 0);
    MINMAXINFO t_info{};
    SendMessageW(t_window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&t_info));
    RECT t_frame{}, t_client{};
    GetWindowRect(t_window, &t_frame);
    GetClientRect(t_window, &t_client);
    int t_extra_width = (t_frame.right - t_frame.left) - t_client.right;
    int t_extra_height = (t_frame.bottom - t_frame.top) - t_client.bottom;
    EXPECT_EQ(t_info.ptMinTrackSize.x, 150 + t_extra_width);
    EXPECT_EQ(t_info.ptMinTrackSize.y, 80 + t_extra_height);
    // Asked for less, the window keeps the minimum.
    SetWindowPos(t_window, nullptr, 0, 0, 20, 20, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(t_run.awaitLine("resized "), "150,80");
}

// A window of the test's own, which takes the activation away from the
// program.
class OtherWindow
{
public:
    OtherWindow()
    {
        m_window = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600, 400, 200, 100,
                                   nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    ~OtherWindow() { DestroyWindow(m_window); }
    HWND get() const { return m_window; }

private:
    HWND m_window;
};

// With hidePalettes on, a palette goes while another program is active and
// comes back, without taking the activation, when the program is active
// again; an invisible palette stays hidden.
TEST(WindowsStackWindows, PalettesHideWhileAnotherProgramIsActive)
{
    std::string t_file = MakeStack(std::string(kRect) + Substack("Tools") + Substack("Hidden") +
                                       "  set the visible of stack \"Hidden\" to false\n",
                                   std::string("on openStack\n") + kAnnounceLine +
                                       "  set the hidePalettes to true\n"
                                       "  palette stack \"Tools\"\n"
                                       "  palette stack \"Hidden\"\n"
                                       "  write \"ready\" & return to stdout\n"
                                       "end openStack\n"
                                       "on suspend\n"
                                       "  write \"suspended\" & return to stdout\n"
                                       "end suspend\n"
                                       "on resume\n"
                                       "  write \"resumed\" & return to stdout\n"
                                       "end resume\n");
    DesktopRun t_run(t_file);
    HWND t_main = t_run.awaitWindow();
    ASSERT_NE(t_main, nullptr) << t_run.errors();
    HWND t_tools = t_run.awaitWindow("Tools 4 ");
    ASSERT_NE(t_tools, nullptr) << t_run.errors();
    HWND t_hidden = t_run.awaitWindow("Hidden 4 ");
    ASSERT_NE(t_hidden, nullptr) << t_run.errors();
    ASSERT_EQ(t_run.awaitLine("ready"), "");
    BringToFront(t_main);
    EXPECT_TRUE(IsWindowVisible(t_tools));
    EXPECT_FALSE(IsWindowVisible(t_hidden));

    OtherWindow t_other;
    BringToFront(t_other.get());
    ASSERT_EQ(t_run.awaitLine("suspended"), "");
    EXPECT_FALSE(IsWindowVisible(t_tools));
    EXPECT_FALSE(IsWindowVisible(t_hidden));

    BringToFront(t_main);
    ASSERT_EQ(t_run.awaitLine("resumed"), "");
    EXPECT_TRUE(IsWindowVisible(t_tools));
    EXPECT_FALSE(IsWindowVisible(t_hidden));
    EXPECT_NE(GetForegroundWindow(), t_tools);
}

}  // namespace
