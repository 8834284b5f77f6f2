// A native layer's state machine, seen through a platform layer that only
// writes down what it is asked to do, on objects built in code.

#include "engine/objects/control/native-layer.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/stack/stack-list.h"
#include "engine/objects/stack/stack-platform.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/ui-driver.h"
#include "engine/script/exec-context.h"
#include "tests/engine/objects/card-fixture.h"

#include <string>

namespace
{

std::string RectText(const TQRectangle &rect)
{
    return std::to_string(rect.x) + "," + std::to_string(rect.y) + "," + std::to_string(rect.width) + "," +
           std::to_string(rect.height);
}

// The log shared by the fake layers and the driver below. Each entry ends with a space, so the
// expected strings do too. It is global because the factory creates the layers out of the tests'
// reach.
std::string s_calls;
int s_destroyed = 0;

// Only the platform hooks are replaced. Attachment, visibility, deferred geometry and the choice
// of when to call a hook stay in TQNativeLayer, so the log shows the base class's decisions.
class FakeLayer : public TQNativeLayer
{
public:
    explicit FakeLayer(void *view) : m_view(view) {}
    ~FakeLayer() override { s_destroyed++; }

    bool getNativeView(void *&r_view) override
    {
        r_view = m_view;
        return true;
    }
    // Both this switch and the base class must agree. The base agrees from the start, so setting
    // m_can_render alone makes a layer drawable, and setCanRenderToContext(false) withdraws it on
    // the base side.
    bool getCanRenderToContext() override { return m_can_render && TQNativeLayer::getCanRenderToContext(); }

    bool m_can_render = false;

protected:
    void doAttach() override { s_calls += "attach "; }
    void doDetach() override { s_calls += "detach "; }
    // Returns false to report that nothing was drawn; onPaint() passes this on, which is why the
    // tests expect false even when the hook was called.
    bool doPaint(TQDrawContext *) override
    {
        s_calls += "paint ";
        return false;
    }
    void doSetVisible(bool show) override { s_calls += show ? "show " : "hide "; }
    void doSetGeometry(const TQRectangle &rect) override { s_calls += "rect " + RectText(rect) + " "; }
    void doSetViewportGeometry(const TQRectangle &rect) override { s_calls += "viewport " + RectText(rect) + " "; }
    void doRelayer() override { s_calls += "relayer "; }

private:
    void *m_view;
};

// The factory the objects call from setNativeLayer(). The layer belongs to the object that asked
// for it, and s_destroyed shows when that object lets it go.
TQNativeLayer *MakeFake(TQObject *, void *view)
{
    return new FakeLayer(view);
}

// Reading empties the log, so each check sees only the calls made since the one before. A test
// that skips a check must clear the log itself.
std::string TakeCalls()
{
    std::string t_calls = s_calls;
    s_calls.clear();
    return t_calls;
}

TEST(NativeLayer, GeometryWaitsWhileTheLayerIsHidden)
{
    FakeLayer t_layer(nullptr);
    // Fresh: detached, hidden, deferring.
    EXPECT_FALSE(t_layer.isAttached());
    EXPECT_TRUE(t_layer.isGeometryDeferred());
    s_calls.clear();
    t_layer.onGeometryChanged(TQRectangleMake(10, 20, 30, 40));
    t_layer.onViewportGeometryChanged(TQRectangleMake(0, 0, 25, 25));
    // Replaces the 10,20 rectangle stored before it. Only the latest value is kept, so the earlier
    // one never reaches the platform.
    t_layer.onGeometryChanged(TQRectangleMake(11, 21, 31, 41));
    EXPECT_EQ(TakeCalls(), "");

    // Without an owner the browse tool is in effect; showing applies the
    // latest stored values, viewport first.
    t_layer.onToolChanged(kTQToolBrowse);
    EXPECT_EQ(TakeCalls(), "");
    t_layer.onVisibilityChanged(true);
    EXPECT_EQ(TakeCalls(), "viewport 0,0,25,25 rect 11,21,31,41 show ");
    EXPECT_FALSE(t_layer.isGeometryDeferred());
    EXPECT_EQ(RectText(t_layer.getRect()), "11,21,31,41");

    // Shown: changes apply at once; the same visibility again does nothing.
    t_layer.onGeometryChanged(TQRectangleMake(1, 2, 3, 4));
    t_layer.onVisibilityChanged(true);
    t_layer.onRefreshGeometry();
    // The first rectangle comes from the change and the second from onRefreshGeometry(). The
    // repeated visibility adds nothing, and a refresh does not send the viewport again.
    EXPECT_EQ(TakeCalls(), "rect 1,2,3,4 rect 1,2,3,4 ");

    // Hidden again: deferring starts from the current values.
    t_layer.onVisibilityChanged(false);
    t_layer.onGeometryChanged(TQRectangleMake(5, 6, 7, 8));
    EXPECT_EQ(TakeCalls(), "hide ");
    t_layer.onVisibilityChanged(true);
    // The viewport has not changed since the last showing but is sent anyway: leaving the deferred
    // state applies both stored values.
    EXPECT_EQ(TakeCalls(), "viewport 0,0,25,25 rect 5,6,7,8 show ");

    // Everything above ran on a detached layer: showing and geometry do not depend on being
    // attached.
    t_layer.onOpen();
    EXPECT_TRUE(t_layer.isAttached());
    t_layer.onLayerChanged();
    t_layer.onClose();
    EXPECT_FALSE(t_layer.isAttached());
    EXPECT_EQ(TakeCalls(), "attach relayer detach ");
}

TEST(NativeLayer, ALayerDrawnIntoContextsKeepsItsGeometryCurrent)
{
    FakeLayer t_layer(nullptr);
    t_layer.m_can_render = true;
    s_calls.clear();
    t_layer.onGeometryChanged(TQRectangleMake(1, 1, 9, 9));
    // Painting brings the stored geometry in before drawing.
    EXPECT_FALSE(t_layer.onPaint(nullptr));
    // The viewport was never set, so its initial zeros are sent along with the rectangle.
    EXPECT_EQ(TakeCalls(), "viewport 0,0,0,0 rect 1,1,9,9 paint ");
    // Still hidden, yet changes apply at once now.
    t_layer.onGeometryChanged(TQRectangleMake(2, 2, 9, 9));
    EXPECT_EQ(TakeCalls(), "rect 2,2,9,9 ");

    // A layer that cannot be drawn paints without touching its geometry,
    // and hidden it starts deferring when it loses the ability.
    t_layer.m_can_render = false;
    t_layer.onViewportGeometryChanged(TQRectangleMake(0, 0, 5, 5));
    // Switching m_can_render off told the layer nothing, so the viewport change just before was
    // still applied at once. This call makes it look at its state again: it sends "hide", although
    // it was never shown, and starts deferring.
    t_layer.setCanRenderToContext(false);
    EXPECT_EQ(TakeCalls(), "viewport 0,0,5,5 hide ");
    EXPECT_TRUE(t_layer.isGeometryDeferred());
    t_layer.onGeometryChanged(TQRectangleMake(3, 3, 9, 9));
    EXPECT_FALSE(t_layer.onPaint(nullptr));
    // The rectangle 3,3,9,9 stays stored: a layer that cannot be drawn into a context does not
    // bring its geometry in when painting.
    EXPECT_EQ(TakeCalls(), "paint ");
}

// Puts the fake factory in place and makes the card current, so that calls on the stack reach the
// card's controls. The stack stays closed; tests that need attached layers open it themselves.
class NativeLayerObjects : public CardFixture
{
protected:
    void SetUp() override
    {
        CardFixture::SetUp();
        TQNativeLayerSetFactory(MakeFake);
        card = NewCard(stack, "c1");
        ASSERT_TRUE(stack->setCurrentCard(card, false, false));
        s_calls.clear();
        s_destroyed = 0;
        // Layers read this global whenever they decide whether to show, so every test starts from
        // the browse tool and the earlier value is put back afterwards.
        m_saved_tool = g_tool;
        g_tool = kTQToolBrowse;
    }
    void TearDown() override
    {
        g_tool = m_saved_tool;
        TQNativeLayerSetFactory(nullptr);
        // Emptied before the base class takes the stack down, so no entry made by this test
        // outlives it.
        g_open_stacks.clear();
        CardFixture::TearDown();
    }
    HiliteControl *Control(TQRectangle rect, const char *tag)
    {
        HiliteControl *t_control = Place(new HiliteControl, card, tag);
        t_control->setRect(rect);
        return t_control;
    }

    TQCard *card = nullptr;

private:
    uint32_t m_saved_tool = 0;
};

// Makes a distinguishable fake handle out of a number. FakeLayer only stores it and gives it back,
// so it is never dereferenced there.
void *View(uintptr_t id)
{
    return reinterpret_cast<void *>(id);
}

TEST_F(NativeLayerObjects, AnObjectSetsUpItsLayerAndFollowsItsStack)
{
    HiliteControl *t_control = Control(TQRectangleMake(10, 20, 100, 50), "b");
    ASSERT_TRUE(stack->openHeadless());
    s_calls.clear();

    ASSERT_TRUE(t_control->setNativeLayer(View(0x400001)));
    // Attached while open; outside a group nothing clips; shown under the
    // browse tool with the rectangle applied.
    EXPECT_EQ(TakeCalls(), "attach viewport -32768,-32768,65535,65535 rect 10,20,100,50 show ");
    void *t_view = nullptr;
    ASSERT_TRUE(t_control->getNativeView(t_view));
    EXPECT_EQ(t_view, View(0x400001));

    // Another view replaces the layer.
    ASSERT_TRUE(t_control->setNativeLayer(View(0x400002)));
    // The old layer is destroyed when the new one takes its place; an object holds one layer at a
    // time.
    EXPECT_EQ(s_destroyed, 1);
    ASSERT_TRUE(t_control->getNativeView(t_view));
    EXPECT_EQ(t_view, View(0x400002));
    s_calls.clear();

    // The notifications reach it; a hidden owner hides it.
    t_control->geometryChanged(TQRectangleMake(0, 0, 8, 8));
    t_control->visibilityChanged(false);
    t_control->geometryChanged(TQRectangleMake(1, 1, 8, 8));
    t_control->layerOrderChanged();
    // The second rectangle is missing because it arrived while hidden and was only stored.
    // Relayering is not deferred and gets through even then.
    EXPECT_EQ(TakeCalls(), "rect 0,0,8,8 hide relayer ");
    t_control->visibilityChanged(true);
    EXPECT_EQ(TakeCalls(), "viewport -32768,-32768,65535,65535 rect 1,1,8,8 show ");

    // Closing the stack detaches it; reopening attaches it again.
    stack->close();
    // Closing only detaches, without hiding. The layer keeps its visibility and geometry, which is
    // why reopening sends nothing but "attach".
    EXPECT_EQ(TakeCalls(), "detach ");
    EXPECT_FALSE(t_control->getNativeLayer()->isAttached());
    ASSERT_TRUE(stack->openHeadless());
    EXPECT_EQ(TakeCalls(), "attach ");

    // No view removes the layer.
    ASSERT_TRUE(t_control->setNativeLayer(nullptr));
    EXPECT_EQ(s_destroyed, 2);
    EXPECT_EQ(t_control->getNativeLayer(), nullptr);
    EXPECT_FALSE(t_control->getNativeView(t_view));
}

TEST_F(NativeLayerObjects, WithoutAPlatformNoLayerIsMade)
{
    HiliteControl *t_control = Control(TQRectangleMake(0, 0, 10, 10), "b");
    // Taken away after the control was made, since only setNativeLayer() needs the factory.
    // Without one it must fail and leave the control with no layer.
    TQNativeLayerSetFactory(nullptr);
    EXPECT_FALSE(t_control->setNativeLayer(View(7)));
    EXPECT_EQ(t_control->getNativeLayer(), nullptr);
    // Notifications without a layer are harmless.
    t_control->toolChanged(1);
    t_control->geometryChanged(TQRectangleMake(0, 0, 1, 1));
}

TEST_F(NativeLayerObjects, OnlyBrowseAndHelpToolsShowTheView)
{
    HiliteControl *t_control = Control(TQRectangleMake(0, 0, 10, 10), "b");
    ASSERT_TRUE(t_control->setNativeLayer(View(7)));
    TQNativeLayer *t_layer = t_control->getNativeLayer();
    struct Case
    {
        uint32_t tool;
        bool shown;
    } const t_cases[] = {{kTQToolBrowse, true}, {16, false}, {10, true}, {4, false}, {26, false}};
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.tool);
        // The layer looks at this global and ignores the argument of toolChanged(), so it has to
        // be set before the notification is sent.
        g_tool = t_case.tool;
        // The tool passed is not the one that counts.
        t_control->toolChanged(kTQToolBrowse);
        EXPECT_EQ(t_layer->getToolAllows(), t_case.shown);
    }
    s_calls.clear();
    g_tool = 16;
    t_control->toolChanged(16);
    // The loop ended on tool 26, which had already hidden the view, so going to another tool that
    // hides it calls nothing.
    EXPECT_EQ(TakeCalls(), "");
    g_tool = kTQToolBrowse;
    t_control->toolChanged(16);
    // Shown although 16 was passed. There is no "attach" because this test never opens the stack.
    EXPECT_EQ(TakeCalls(), "viewport -32768,-32768,65535,65535 rect 0,0,10,10 show ");
}

TEST_F(NativeLayerObjects, MovesVisibilityAndToolChangesReachTheViewThroughTheStack)
{
    HiliteControl *t_control = Control(TQRectangleMake(0, 0, 10, 10), "b");
    ASSERT_TRUE(stack->openHeadless());
    ASSERT_TRUE(t_control->setNativeLayer(View(7)));
    s_calls.clear();

    // A move as the rect property makes it.
    t_control->layerSetRect(TQRectangleMake(5, 6, 20, 30), false);
    // A visible layer gets the new rectangle at once, and the viewport is not repeated because no
    // group's clip changed.
    EXPECT_EQ(TakeCalls(), "rect 5,6,20,30 ");

    // The visible property.
    TQExecContext t_ctxt;
    t_control->setVisibleProperty(t_ctxt, 0, false);
    EXPECT_EQ(TakeCalls(), "hide ");
    t_control->setVisibleProperty(t_ctxt, 0, true);
    EXPECT_EQ(TakeCalls(), "viewport -32768,-32768,65535,65535 rect 5,6,20,30 show ");

    // A new tool told to the stack reaches the card's controls.
    g_tool = 16;
    stack->toolChanged(16);
    EXPECT_EQ(TakeCalls(), "hide ");
    g_tool = kTQToolBrowse;
    stack->toolChanged(kTQToolBrowse);
    EXPECT_EQ(TakeCalls(), "viewport -32768,-32768,65535,65535 rect 5,6,20,30 show ");

    // Relayering and refreshes through the stack.
    stack->layerOrderChanged();
    stack->transformChanged();
    // The two calls give one entry each: the new order relayers, and the changed transform only
    // applies the current rectangle again.
    EXPECT_EQ(TakeCalls(), "relayer rect 5,6,20,30 ");
    stack->close();
}

TEST_F(NativeLayerObjects, AScaledStackAppliesItsViewsGeometryAgain)
{
    HiliteControl *t_control = Control(TQRectangleMake(5, 6, 20, 30), "b");
    ASSERT_TRUE(stack->openHeadless());
    ASSERT_TRUE(t_control->setNativeLayer(View(12)));
    s_calls.clear();
    stack->setScaleFactor(2);
    // The numbers are the same as before scaling: the layer receives unscaled coordinates, and the
    // repeated call is what gives a platform view the chance to follow the new scale.
    EXPECT_EQ(TakeCalls(), "rect 5,6,20,30 ");
    // The same scale again changes no view.
    stack->setScaleFactor(2);
    EXPECT_EQ(TakeCalls(), "");
    stack->close();
}

// The counter goes up with every call, the first window being 0x301, so a window made again never
// has its old id. The test of the open stacks relies on that to see the replacement.
bool MakeWindow(TQStack *stack)
{
    static TQWindowId s_window = 0x300;
    stack->setWindow(++s_window);
    return true;
}

void DropWindow(TQStack *stack)
{
    stack->setWindow(0);
}

// Answers with the stack's own rectangle, so making a window never changes the stack's size or
// moves its views.
TQRectangle KeepRect(TQStack *stack)
{
    return stack->getRect();
}

TEST_F(NativeLayerObjects, AWindowMadeAgainTakesTheViewsAlong)
{
    // The braces leave the functions not assigned here null. The stack code is given the address
    // of this local, so it must be reset before the test ends.
    TQStackPlatformSeam t_seam{};
    t_seam.create_window = MakeWindow;
    t_seam.destroy_window = DropWindow;
    t_seam.get_window_rect = KeepRect;
    TQStackSetPlatformSeam(&t_seam);
    HiliteControl *t_control = Control(TQRectangleMake(0, 0, 10, 10), "b");
    ASSERT_TRUE(stack->openHeadless());
    ASSERT_TRUE(t_control->setNativeLayer(View(7)));
    s_calls.clear();
    // A window made for an open stack takes the views attached already
    // once only.
    ASSERT_TRUE(stack->ensureWindow());
    EXPECT_EQ(TakeCalls(), "");
    stack->recreateWindow();
    EXPECT_EQ(TakeCalls(), "detach attach ");
    EXPECT_TRUE(t_control->getNativeLayer()->isAttached());
    stack->destroyWindow();
    EXPECT_EQ(TakeCalls(), "detach ");
    stack->close();
    // Destroying the window has already detached the view, so closing must not detach it a second
    // time.
    EXPECT_EQ(TakeCalls(), "");
    TQStackSetPlatformSeam(nullptr);
}

// Writes into the same log as the layers, so one check covers which window was named and that no
// view was disturbed.
class ColormapDriver : public TQUIDriver
{
public:
    void installColormap(TQWindowId window) override { s_calls += "colormap " + std::to_string(window) + " "; }
};

// The open stacks refresh their fonts, take new windows and install their
// colormaps as a list; the views inside go along.
TEST_F(NativeLayerObjects, TheOpenStacksRefreshFontsAndRemakeWindowsTogether)
{
    TQStackPlatformSeam t_seam{};
    t_seam.create_window = MakeWindow;
    t_seam.destroy_window = DropWindow;
    t_seam.get_window_rect = KeepRect;
    TQStackSetPlatformSeam(&t_seam);
    HiliteControl *t_control = Control(TQRectangleMake(0, 0, 10, 10), "b");
    ASSERT_TRUE(stack->openHeadless());
    ASSERT_TRUE(t_control->setNativeLayer(View(7)));
    ASSERT_TRUE(stack->ensureWindow());
    s_calls.clear();

    // The views read the tool again: under the pointer tool they hide.
    g_tool = 16;
    // No toolChanged() is sent: the font refresh alone makes the layers read g_tool again.
    g_open_stacks.refreshFonts();
    EXPECT_EQ(TakeCalls(), "hide ");
    g_tool = kTQToolBrowse;
    g_open_stacks.refreshFonts();
    EXPECT_EQ(TakeCalls(), "viewport -32768,-32768,65535,65535 rect 0,0,10,10 show ");

    TQWindowId t_old = stack->getWindow();
    g_open_stacks.recreateWindows();
    EXPECT_EQ(TakeCalls(), "detach attach ");
    EXPECT_NE(stack->getWindow(), t_old);

    ColormapDriver t_driver;
    // The driver is a local, so the global is put back right after the one call that needs it.
    TQUIDriver *t_saved = g_ui_driver;
    g_ui_driver = &t_driver;
    g_open_stacks.installColormaps();
    g_ui_driver = t_saved;
    EXPECT_EQ(TakeCalls(), "colormap " + std::to_string(stack->getWindow()) + " ");
    stack->destroyWindow();
    stack->close();
    TQStackSetPlatformSeam(nullptr);
}

TEST_F(NativeLayerObjects, AGroupClipsItsChildrensViews)
{
    TQGroup *t_group = Background(card, "g");
    t_group->setRect(TQRectangleMake(50, 50, 100, 80));
    // Without a border the clip is the group's whole rectangle, which keeps the expected viewport
    // equal to 50,50,100,80.
    t_group->setFlag(false, kTQObjectFlagShowBorder);
    // A locked group keeps its rectangle instead of fitting its children.
    t_group->setFlag(true, kTQControlFlagLockLocation);
    HiliteControl *t_child = new HiliteControl;
    t_child->setId(stack->allocateObjectId());
    t_group->appendChild(t_child);
    t_child->setRect(TQRectangleMake(120, 60, 60, 40));
    ASSERT_TRUE(t_child->setNativeLayer(View(9)));
    // The child reaches from x 120 to 180, past the group's right edge at 150. Its rectangle is
    // still sent whole; the clipping is carried by the viewport alone.
    EXPECT_EQ(TakeCalls(), "viewport 50,50,100,80 rect 120,60,60,40 show ");
    // A hidden group hides its children's views.
    t_group->setFlag(false, kTQObjectFlagVisible);
    HiliteControl *t_second = new HiliteControl;
    t_second->setId(stack->allocateObjectId());
    // Added after the group was hidden, so its layer has to find the hidden parent by itself when
    // it is set up, not through a notification.
    t_group->appendChild(t_second);
    ASSERT_TRUE(t_second->setNativeLayer(View(10)));
    EXPECT_FALSE(t_second->getNativeLayer()->isVisible());
}

// Scrolling the outer group moves the inner one: the views inside follow it
// and are clipped to where it now is.
TEST_F(NativeLayerObjects, ScrollingAGroupMovesTheClipOfTheGroupsInside)
{
    TQGroup *t_outer = Background(card, "outer");
    t_outer->setRect(TQRectangleMake(50, 50, 100, 80));
    TQGroup *t_inner = new TQGroup;
    t_inner->setId(stack->allocateObjectId());
    t_outer->appendChild(t_inner);
    HiliteControl *t_child = new HiliteControl;
    t_child->setId(stack->allocateObjectId());
    t_inner->appendChild(t_child);
    for (TQGroup *t_group : {t_outer, t_inner})
    {
        // Both groups are locked so that neither shrinks to fit its child, and have no border so
        // that the clip is the plain rectangle.
        t_group->setFlag(false, kTQObjectFlagShowBorder);
        t_group->setFlag(true, kTQControlFlagLockLocation);
    }
    t_inner->setRect(TQRectangleMake(60, 60, 60, 40));
    t_child->setRect(TQRectangleMake(70, 70, 20, 20));
    ASSERT_TRUE(t_child->setNativeLayer(View(11)));
    EXPECT_EQ(TakeCalls(), "viewport 60,60,60,40 rect 70,70,20,20 show ");
    // The inner group ends at y 100, well inside the outer one's 130, so the content leaves no
    // distance to scroll; the flag allows the 10 pixels anyway.
    t_outer->setFlag(true, kTQGroupFlagUnboundedVScroll);
    ASSERT_TRUE(t_outer->scrollVertically(10, false));
    // Everything moves up by 10: the child from y 70 to 60, the clip from 60 to 50. The inner
    // group still lies wholly inside the outer one, so the clip keeps its full size.
    EXPECT_EQ(TakeCalls(), "rect 70,60,20,20 viewport 60,50,60,40 ");
}

TEST_F(NativeLayerObjects, EachLayerFindsTheNextLayerAboveIt)
{
    HiliteControl *t_bottom = Control(TQRectangleMake(0, 0, 10, 10), "bottom");
    HiliteControl *t_plain = Control(TQRectangleMake(0, 0, 10, 10), "plain");
    HiliteControl *t_middle = Control(TQRectangleMake(0, 0, 10, 10), "middle");
    HiliteControl *t_top = Control(TQRectangleMake(0, 0, 10, 10), "top");
    ASSERT_TRUE(t_bottom->setNativeLayer(View(1)));
    ASSERT_TRUE(t_middle->setNativeLayer(View(2)));
    ASSERT_TRUE(t_top->setNativeLayer(View(3)));
    (void)t_plain;
    // The control between them has no layer and is skipped. Later placed controls lie higher, so
    // the search goes from bottom to top.
    EXPECT_EQ(t_bottom->getNativeLayer()->findLayerAbove(), t_middle->getNativeLayer());
    EXPECT_EQ(t_middle->getNativeLayer()->findLayerAbove(), t_top->getNativeLayer());
    EXPECT_EQ(t_top->getNativeLayer()->findLayerAbove(), nullptr);

    // Inside a group the group's children count.
    TQGroup *t_group = Background(card, "g");
    HiliteControl *t_a = new HiliteControl;
    HiliteControl *t_b = new HiliteControl;
    t_group->appendChild(t_a);
    t_group->appendChild(t_b);
    ASSERT_TRUE(t_a->setNativeLayer(View(4)));
    ASSERT_TRUE(t_b->setNativeLayer(View(5)));
    EXPECT_EQ(t_a->getNativeLayer()->findLayerAbove(), t_b->getNativeLayer());
    // The search does not leave the group: its last child gets null although the card has layers
    // of its own.
    EXPECT_EQ(t_b->getNativeLayer()->findLayerAbove(), nullptr);
}

}  // namespace
