// A child window of the test's own shown through a control's native layer
// in a window under wine: the control lies half outside its group, so the
// window shows only inside the group's part of the card, and hides under
// the pointer tool.

#include "engine/objects/control/native-layer.h"
#include "engine/render/graphics-context.h"
#include "platform/windows/win32-native-layer.h"
#include "platform/windows/win32-ui-driver.h"
#include "tests/support/native-layer-scene.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace
{

constexpr COLORREF kViewColour = RGB(0, 255, 0);

// The view paints its client area green, on the screen and when printed.
LRESULT CALLBACK ViewProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_PRINTCLIENT)
    {
        RECT t_client;
        GetClientRect(window, &t_client);
        HBRUSH t_brush = CreateSolidBrush(RGB(0, 255, 0));
        FillRect(reinterpret_cast<HDC>(wparam), &t_client, t_brush);
        DeleteObject(t_brush);
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

// A window class painted in one colour by its background brush.
const wchar_t *ColourClass(const wchar_t *name, COLORREF colour, WNDPROC procedure = DefWindowProcW)
{
    WNDCLASSW t_class = {};
    t_class.lpfnWndProc = procedure;
    t_class.hInstance = GetModuleHandleW(nullptr);
    t_class.hbrBackground = CreateSolidBrush(colour);
    t_class.lpszClassName = name;
    RegisterClassW(&t_class);
    return name;
}

class WindowsNativeLayer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_scene.startEngine();
        if (HasFatalFailure())
            return;
        TQNativeLayerSetFactory(TQWin32NativeLayerCreate);
        // Stack windows are the desktop driver's.
        m_saved_driver = g_ui_driver;
        g_ui_driver = &m_driver;
        ASSERT_TRUE(m_driver.open());

        // The stack's window: white, 300 by 200 at the screen's origin, no
        // frame.
        m_window = CreateWindowExW(WS_EX_TOPMOST, ColourClass(L"TestStackWindow", RGB(255, 255, 255)), L"stack",
                                   WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 300, 200, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(m_window, nullptr);
        m_view = CreateWindowExW(0, ColourClass(L"TestView", kViewColour, ViewProc), L"view", WS_CHILD, 0, 0, 60, 40, m_window,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(m_view, nullptr);

        m_scene.openObjects(reinterpret_cast<TQWindowId>(m_window));
        m_control = m_scene.control;
    }

    void TearDown() override
    {
        m_scene.closeObjects();
        if (m_view != nullptr)
            DestroyWindow(m_view);
        if (m_window != nullptr)
            DestroyWindow(m_window);
        TQNativeLayerSetFactory(nullptr);
        if (g_ui_driver == &m_driver)
            (void)m_driver.close(true);
        g_ui_driver = m_saved_driver;
        m_scene.stopEngine();
    }

    // The window's client pixel, after the windows have painted.
    static uint32_t Pixel(HWND window, int x, int y)
    {
        POINT t_point = {x, y};
        ClientToScreen(window, &t_point);
        HDC t_screen = GetDC(nullptr);
        COLORREF t_colour = GetPixel(t_screen, t_point.x, t_point.y);
        ReleaseDC(nullptr, t_screen);
        return t_colour;
    }

    // Paints what waits until the pixel is the view's (or not); 10 s at
    // most.
    bool AwaitView(int x, int y, bool shown)
    {
        ULONGLONG t_deadline = GetTickCount64() + 10000;
        while (GetTickCount64() < t_deadline)
        {
            MSG t_message;
            while (PeekMessageW(&t_message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&t_message);
            RedrawWindow(m_window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            if ((Pixel(m_window, x, y) == kViewColour) == shown)
                return true;
            Sleep(10);
        }
        return false;
    }

    native_layer_scene::Scene m_scene;
    TQWin32UIDriver m_driver;
    TQUIDriver *m_saved_driver = nullptr;
    HWND m_window = nullptr;
    HWND m_view = nullptr;
    native_layer_scene::Plain *m_control = nullptr;
};

TEST_F(WindowsNativeLayer, TheViewIsClippedToItsGroupInAContainerOfItsOwn)
{
    ASSERT_TRUE(m_control->setNativeLayer(m_view));
    auto *t_layer = dynamic_cast<TQWin32NativeLayer *>(m_control->getNativeLayer());
    ASSERT_NE(t_layer, nullptr);
    EXPECT_TRUE(t_layer->isAttached());
    HWND t_container = t_layer->getContainerWindow();
    ASSERT_NE(t_container, nullptr);
    wchar_t t_class[32] = {};
    GetClassNameW(t_container, t_class, 32);
    EXPECT_STREQ(t_class, L"KXCONTAINER");
    EXPECT_EQ(GetParent(t_container), m_window);
    EXPECT_EQ(GetParent(m_view), t_container);
    // The container is the overlap; the view keeps the control's size.
    RECT t_rect = {};
    GetWindowRect(t_container, &t_rect);
    MapWindowPoints(nullptr, m_window, reinterpret_cast<POINT *>(&t_rect), 2);
    EXPECT_EQ(t_rect.left, 120);
    EXPECT_EQ(t_rect.top, 60);
    EXPECT_EQ(t_rect.right - t_rect.left, 30);
    EXPECT_EQ(t_rect.bottom - t_rect.top, 40);
    GetClientRect(m_view, &t_rect);
    EXPECT_EQ(t_rect.right, 60);

    // Inside the control and the group: the view's colour.
    ASSERT_TRUE(AwaitView(130, 70, true));
    EXPECT_EQ(Pixel(m_window, 145, 95), kViewColour);
    // Inside the control, beyond the group: clipped away.
    EXPECT_NE(Pixel(m_window, 160, 70), kViewColour);
    // Inside the group, beside the control: the stack window.
    EXPECT_NE(Pixel(m_window, 110, 70), kViewColour);
    void *t_view = nullptr;
    ASSERT_TRUE(m_control->getNativeView(t_view));
    EXPECT_EQ(t_view, m_view);
}

TEST_F(WindowsNativeLayer, ThePointerToolHidesTheViewAndClosingDetachesIt)
{
    ASSERT_TRUE(m_control->setNativeLayer(m_view));
    ASSERT_TRUE(AwaitView(130, 70, true));
    g_tool = 16;
    m_control->toolChanged(16);
    EXPECT_FALSE(IsWindowVisible(m_view));
    EXPECT_TRUE(AwaitView(130, 70, false));
    g_tool = kTQToolBrowse;
    m_control->toolChanged(kTQToolBrowse);
    EXPECT_TRUE(AwaitView(130, 70, true));

    // Closed: hidden and let go of; open again: shown in the same container.
    HWND t_container = static_cast<TQWin32NativeLayer *>(m_control->getNativeLayer())->getContainerWindow();
    m_control->detachNativeLayer();
    EXPECT_NE(GetParent(m_view), t_container);
    EXPECT_TRUE(AwaitView(130, 70, false));
    m_control->attachNativeLayer();
    EXPECT_EQ(GetParent(m_view), t_container);
    EXPECT_TRUE(AwaitView(130, 70, true));
}

TEST_F(WindowsNativeLayer, ASnapshotOfTheViewIsDrawnIntoAContext)
{
    ASSERT_TRUE(m_control->setNativeLayer(m_view));
    ASSERT_TRUE(AwaitView(130, 70, true));
    TQNativeLayer *t_layer = m_control->getNativeLayer();
    // The whole view, also the part its viewport hides, from the context's
    // origin.
    static uint32_t s_pixels[80 * 50] = {};
    {
        TQGraphicsContext t_context(80, 50, 80 * 4, s_pixels, true);
        ASSERT_TRUE(t_layer->onPaint(&t_context));
    }
    EXPECT_EQ(s_pixels[10 * 80 + 5], 0xFF00FF00u);
    EXPECT_EQ(s_pixels[30 * 80 + 55], 0xFF00FF00u);
    EXPECT_EQ(s_pixels[45 * 80 + 70], 0u);
}

}  // namespace
