// A stack window framed by a window manager on a private X server: the frame
// rectangle encloses the window with the manager's decorations, and while
// the screen is locked it is the stack's new rectangle grown by the frame.
#include <gtest/gtest.h>

#include "engine/objects/stack/stack-platform.h"
#include "engine/objects/stack/stack.h"
#include "engine/render/redraw.h"
#include "engine/runtime/globals.h"
#include "platform/linux/glib-loader.h"
#include "tests/support/window-manager.h"
#include "tests/support/xvfb.h"
// Last: Xlib's macros.
#include "platform/linux/gdk-driver.h"
#include "platform/linux/stack-window.h"

#include <ctime>

namespace
{

class StackWindowFrame : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.running()) << m_server.error();
        ASSERT_TRUE(m_manager.ready()) << "openbox did not start";
        TQGLibLoad();
        ASSERT_TRUE(m_driver.open());
        m_saved_driver = g_ui_driver;
        g_ui_driver = &m_driver;
        TQStackSetPlatformSeam(&TQLinuxStackPlatformSeam());
    }

    void TearDown() override
    {
        TQPlatformDestroyStackWindow(&m_stack);
        TQStackSetPlatformSeam(nullptr);
        g_ui_driver = m_saved_driver;
    }

    testsupport::XvfbServer m_server{24, 1024, 768};
    testsupport::WindowManager m_manager{m_server.display()};
    TQGdkUIDriver m_driver;
    TQUIDriver *m_saved_driver = nullptr;
    TQStack m_stack;
};

TEST_F(StackWindowFrame, FrameEnclosesTheWindowWithTheManagersDecorations)
{
    m_stack.setRect(TQRectangle{100, 100, 200, 100});
    ASSERT_TRUE(TQPlatformCreateStackWindow(&m_stack));
    m_driver.showWindow(m_stack.getWindow());
    // Framed once the manager has taken the window (until then the frame
    // is the window itself, and while it reparents the two disagree): a
    // title bar above, borders (if any) around.
    auto t_framed = [](const TQRectangle &window, const TQRectangle &frame) {
        return frame.y < window.y && frame.x <= window.x &&
               frame.x + frame.width >= window.x + window.width &&
               frame.y + frame.height >= window.y + window.height;
    };
    TQRectangle t_window{}, t_frame{};
    for (time_t t_deadline = time(nullptr) + 30; time(nullptr) < t_deadline;)
    {
        t_window = TQPlatformGetWindowRect(&m_stack);
        t_frame = TQPlatformGetWindowFrameRect(&m_stack);
        if (t_framed(t_window, t_frame))
            break;
    }
    ASSERT_TRUE(t_framed(t_window, t_frame)) << "never framed: window " << t_window.x << "," << t_window.y
                                             << " frame " << t_frame.x << "," << t_frame.y;
    EXPECT_EQ(t_window.width, 200);
    EXPECT_EQ(t_window.height, 100);

    // Under a lock the window still has its old rectangle: the answer is the
    // stack's rectangle with the same frame around it.
    TQRectangle t_moved{300, 250, 240, 120};
    m_stack.setRect(t_moved);
    TQRedrawLockScreen();
    TQRectangle t_locked = TQPlatformGetWindowFrameRect(&m_stack);
    TQRedrawUnlockScreen();
    EXPECT_EQ(t_locked.x, t_moved.x - (t_window.x - t_frame.x));
    EXPECT_EQ(t_locked.y, t_moved.y - (t_window.y - t_frame.y));
    EXPECT_EQ(t_locked.width, t_moved.width + (t_frame.width - t_window.width));
    EXPECT_EQ(t_locked.height, t_moved.height + (t_frame.height - t_window.height));
}

}  // namespace
