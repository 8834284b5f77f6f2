// A foreign X window embedded into a window through a control's native layer
// on a private X server: a small client process opens a green window and
// tells its id; the control lies half outside its group, so the window shows
// only inside the group's view, and hides under the pointer tool.

#include "engine/boot/engine-life.h"
#include "engine/objects/card/card.h"
#include "engine/objects/control/control.h"
#include "engine/objects/control/native-layer.h"
#include "engine/objects/group/group.h"
#include "engine/objects/messages/deletion-pool.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/predefined-names.h"
#include "engine/script/error-list.h"
#include "platform/linux/posix-system.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <string>
#include <unistd.h>

// Xlib's macros would break the test framework's names: the desktop last.
#include "platform/linux/desktop-libraries.h"
#include "platform/linux/gdk-driver.h"
#include "platform/linux/glib-loader.h"
#include "platform/linux/native-layer-x11.h"
#include "tests/support/foreign-x-window.h"

namespace
{

constexpr unsigned long kClientPixel = 0x00FF00;

class NativeLayerX11 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.running()) << m_server.error();
        // The engine's interrupt alarm has no handler here.
        m_saved_alarm = signal(SIGALRM, SIG_IGN);
        m_client_id = m_client.start(60, 40, kClientPixel);
        ASSERT_NE(m_client_id, 0u);

        ASSERT_TRUE(TQPredefinedNamesCreate());
        TQEngineInitializeGlobals();
        ASSERT_TRUE(TQErrorListCreate(TQExecErrors));
        ASSERT_TRUE(TQErrorListCreate(TQParseErrors));
        ASSERT_TRUE(TQDeletionPoolInitialize());
        m_root = TQDispatch::create();
        ASSERT_NE(m_root, nullptr);
        m_saved_dispatch = g_dispatch;
        g_dispatch = m_root;
        m_saved_tool = g_tool;
        g_tool = kTQToolBrowse;

        TQGLibLoad();
        if (g_system_interface == nullptr)
            g_system_interface = new TQPosixSystemInterface;
        m_saved_driver = g_ui_driver;
        g_ui_driver = &m_driver;
        ASSERT_TRUE(m_driver.open());
        if (!g_desktop_features.gtk)
            GTEST_SKIP() << "no GTK";

        GdkWindowAttr t_attributes = {};
        t_attributes.width = 300;
        t_attributes.height = 200;
        t_attributes.wclass = GDK_INPUT_OUTPUT;
        t_attributes.window_type = GDK_WINDOW_TOPLEVEL;
        t_attributes.event_mask = GDK_EXPOSURE_MASK;
        // No window manager: the window stays at the screen's origin.
        t_attributes.override_redirect = TRUE;
        m_window = g_gdk.gdk_window_new(nullptr, &t_attributes, GDK_WA_NOREDIR);
        ASSERT_NE(m_window, nullptr);
        g_gdk.gdk_window_show(m_window);

        // A stack open in that window, a card, a group at (50, 50) 100 by
        // 80 and in it a control that reaches 30 pixels beyond its right.
        m_stack = new TQStack;
        m_stack->setOwner(m_root);
        m_root->appendStack(m_stack);
        m_card = new TQCard;
        m_card->setId(m_stack->allocateObjectId());
        m_card->setRect(TQRectangleMake(0, 0, 300, 200));
        m_stack->addCard(m_card);
        ASSERT_TRUE(m_stack->setCurrentCard(m_card, false, false));
        m_group = new TQGroup;
        m_group->setOwner(m_card);
        m_group->setId(m_stack->allocateObjectId());
        m_stack->appendControl(m_group);
        m_card->addObject(m_group);
        m_group->setRect(TQRectangleMake(50, 50, 100, 80));
        m_group->setFlag(false, kTQObjectFlagShowBorder);
        m_group->setFlag(true, kTQControlFlagLockLocation);
        m_control = new Plain;
        m_control->setId(m_stack->allocateObjectId());
        m_group->appendChild(m_control);
        m_control->setRect(TQRectangleMake(120, 60, 60, 40));
        m_stack->setWindow(reinterpret_cast<TQWindowId>(m_window));
        m_stack->TQObject::open();
        m_card->TQObject::open();
        m_group->TQObject::open();
        m_control->TQObject::open();
    }

    void TearDown() override
    {
        if (m_control != nullptr)
            (void)m_control->setNativeLayer(nullptr);
        if (m_stack != nullptr)
        {
            m_control->TQObject::close();
            m_group->TQObject::close();
            m_card->TQObject::close();
            m_stack->TQObject::close();
            m_stack->setWindow(0);
            m_root->removeStack(m_stack);
            delete m_stack;
        }
        if (m_window != nullptr)
            g_gdk.gdk_window_destroy(m_window);
        if (g_ui_driver == &m_driver)
            (void)m_driver.close(true);
        g_ui_driver = m_saved_driver;
        if (m_root != nullptr)
        {
            TQDeletionPoolDrain();
            m_root->destroy();
            TQDeletionPoolFinalize();
        }
        g_dispatch = m_saved_dispatch;
        g_tool = m_saved_tool;
        TQErrorListDelete(TQParseErrors);
        TQParseErrors = nullptr;
        TQErrorListDelete(TQExecErrors);
        TQExecErrors = nullptr;
        TQEngineInitializeGlobals();
        TQPredefinedNamesRelease();
        // Messages sent in the test armed the interval alarm; disarm it before
        // its signal kills the process again.
        if (g_system_interface != nullptr)
            g_system_interface->alarm(0.0);
        signal(SIGALRM, m_saved_alarm);
        m_client.stop();
    }

    class Plain : public TQControl
    {
    public:
        int32_t getType() const override { return kTQObjectTypeButton; }
        const char *getTypeName() const override { return "button"; }
    };

    // The screen's pixel at (x, y) as 0xRRGGBB.
    uint32_t Pixel(int x, int y)
    {
        GdkScreen *t_screen = g_gdk.gdk_display_get_default_screen(m_driver.getDisplay());
        GdkPixbuf *t_pixbuf = g_gdk.gdk_pixbuf_get_from_drawable(
            nullptr, g_gdk.gdk_screen_get_root_window(t_screen), g_gdk.gdk_screen_get_system_colormap(t_screen), x,
            y, 0, 0, 1, 1);
        if (t_pixbuf == nullptr)
            return 0xFFFFFFFF;
        const guchar *t_bytes = g_gdk_pixbuf.gdk_pixbuf_get_pixels(t_pixbuf);
        uint32_t t_pixel = uint32_t(t_bytes[0]) << 16 | uint32_t(t_bytes[1]) << 8 | t_bytes[2];
        g_gobject.g_object_unref(t_pixbuf);
        return t_pixel;
    }

    // Runs GTK and the server until the pixel turns out as asked; 10 s at
    // most.
    bool AwaitPixel(int x, int y, bool green)
    {
        auto t_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        Display *t_display = g_gdk.gdk_x11_display_get_xdisplay(m_driver.getDisplay());
        while (std::chrono::steady_clock::now() < t_deadline)
        {
            while (g_glib.g_main_context_iteration(nullptr, FALSE))
            {
            }
            m_driver.flushEvents(0);
            g_x11.XSync(t_display, False);
            if ((Pixel(x, y) == kClientPixel) == green)
                return true;
            struct pollfd t_fd = {g_x11.XConnectionNumber(t_display), POLLIN, 0};
            (void)poll(&t_fd, 1, 100);
        }
        return false;
    }

    void *View() const { return reinterpret_cast<void *>(uintptr_t(m_client_id)); }

    testsupport::XvfbServer m_server{24, 640, 480};
    testsupport::ForeignXWindow m_client;
    sighandler_t m_saved_alarm = SIG_DFL;
    uint32_t m_client_id = 0;
    TQDispatch *m_root = nullptr;
    TQDispatch *m_saved_dispatch = nullptr;
    TQUIDriver *m_saved_driver = nullptr;
    uint32_t m_saved_tool = 0;
    TQGdkUIDriver m_driver;
    GdkWindow *m_window = nullptr;
    TQStack *m_stack = nullptr;
    TQCard *m_card = nullptr;
    TQGroup *m_group = nullptr;
    Plain *m_control = nullptr;
};

TEST_F(NativeLayerX11, TheEmbeddedWindowIsClippedToItsGroup)
{
    ASSERT_TRUE(m_control->setNativeLayer(View()));
    auto *t_layer = dynamic_cast<TQX11NativeLayer *>(m_control->getNativeLayer());
    ASSERT_NE(t_layer, nullptr);
    EXPECT_TRUE(t_layer->isAttached());
    // The container is the overlap; the socket keeps the control's size.
    TQRectangle t_container = t_layer->getContainerRect();
    EXPECT_EQ(t_container.x, 120);
    EXPECT_EQ(t_container.y, 60);
    EXPECT_EQ(t_container.width, 30);
    EXPECT_EQ(t_container.height, 40);

    // Inside the control and the group: the client's colour.
    ASSERT_TRUE(AwaitPixel(130, 70, true));
    EXPECT_EQ(Pixel(145, 95), kClientPixel);
    // Inside the control, beyond the group: clipped away.
    EXPECT_NE(Pixel(160, 70), kClientPixel);
    EXPECT_NE(Pixel(175, 95), kClientPixel);
    // Inside the group, beside the control: the stack window.
    EXPECT_NE(Pixel(110, 70), kClientPixel);
    EXPECT_NE(Pixel(130, 105), kClientPixel);
    void *t_view = nullptr;
    ASSERT_TRUE(m_control->getNativeView(t_view));
    EXPECT_EQ(t_view, View());
}

TEST_F(NativeLayerX11, ThePointerToolHidesTheViewAndClosingDetachesIt)
{
    ASSERT_TRUE(m_control->setNativeLayer(View()));
    ASSERT_TRUE(AwaitPixel(130, 70, true));
    g_tool = 16;
    m_control->toolChanged(16);
    EXPECT_TRUE(AwaitPixel(130, 70, false));
    g_tool = kTQToolBrowse;
    m_control->toolChanged(kTQToolBrowse);
    EXPECT_TRUE(AwaitPixel(130, 70, true));

    // Closed: hidden; open again: shown without embedding a second time.
    m_control->detachNativeLayer();
    EXPECT_TRUE(AwaitPixel(130, 70, false));
    m_control->attachNativeLayer();
    EXPECT_TRUE(AwaitPixel(130, 70, true));
}

}  // namespace
