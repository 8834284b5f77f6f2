// The widget event manager's state machine, driven by a scripted tree: each
// widget is a rectangle in card coordinates with the handlers it answers and
// what they return; every call is logged.
#include "engine/extensions/widget-event-manager.h"

#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/string-encoding.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{

struct HostTag
{
    int unused;
};

class ScriptedTree : public TQWidgetEventTree
{
public:
    struct Node
    {
        std::string label;
        TQValueRef owner = nullptr;
        TQWidget *host = nullptr;
        float left = 0, top = 0, right = 0, bottom = 0;
        // Handler name -> whether it passes the event on (all do at first).
        // Missing: no handler.
        std::map<std::string, bool> handlers;
        std::string failing;
        bool touches = false;
    };

    TQWidget *addHost()
    {
        m_tags.push_back(new HostTag());
        return reinterpret_cast<TQWidget *>(m_tags.back());
    }

    ~ScriptedTree() override
    {
        for (HostTag *t_tag : m_tags)
            delete t_tag;
    }

    // Children are hit in reverse order of adding: later ones are on top.
    TQValueRef add(const char *label, TQValueRef owner, TQWidget *host, float left, float top, float right,
                   float bottom)
    {
        TQValueRef t_widget = TQNAME(label);
        Node &t_node = m_nodes[t_widget];
        t_node.label = label;
        t_node.owner = owner;
        t_node.host = host;
        t_node.left = left;
        t_node.top = top;
        t_node.right = right;
        t_node.bottom = bottom;
        if (owner == nullptr)
            m_roots[host] = t_widget;
        else
            m_children[owner].push_back(t_widget);
        for (const char *t_name : {"OnMouseEnter", "OnMouseLeave", "OnMouseMove", "OnMouseDown", "OnMouseUp",
                                   "OnClick", "OnMouseCancel", "OnMouseScroll", "OnTouchStart", "OnTouchMove",
                                   "OnTouchFinish", "OnTouchCancel"})
            t_node.handlers[t_name] = true;
        return t_widget;
    }

    Node &node(TQValueRef widget) { return m_nodes[widget]; }

    // Takes the child out of its owner, as unplacing does before it tells
    // the manager.
    void detach(TQValueRef child)
    {
        Node &t_node = m_nodes[child];
        std::vector<TQValueRef> &t_siblings = m_children[t_node.owner];
        for (size_t i = 0; i < t_siblings.size(); i++)
            if (t_siblings[i] == child)
                t_siblings.erase(t_siblings.begin() + long(i));
        t_node.owner = nullptr;
        t_node.host = nullptr;
    }

    std::vector<std::string> take()
    {
        std::vector<std::string> t_log;
        t_log.swap(log);
        return t_log;
    }

    TQValueRef getRoot(TQWidget *host) override
    {
        auto t_found = m_roots.find(host);
        return t_found == m_roots.end() ? nullptr : t_found->second;
    }
    TQWidget *getHost(TQValueRef widget) override { return m_nodes[widget].host; }
    TQValueRef getOwner(TQValueRef widget) override { return m_nodes[widget].owner; }
    TQValueRef hitTest(TQWidget *host, float x, float y) override
    {
        TQValueRef t_root = getRoot(host);
        return t_root == nullptr ? nullptr : hit(t_root, x, y);
    }
    bool sendEvent(TQValueRef widget, TQNameRef name, TQValueRef *arguments, uindex_t count, bool &r_pass) override
    {
        Node &t_node = m_nodes[widget];
        std::string t_name = Text(name);
        auto t_handler = t_node.handlers.find(t_name);
        r_pass = true;
        if (t_handler == t_node.handlers.end())
            return true;
        std::string t_entry = t_name + " " + t_node.label;
        for (uindex_t i = 0; i < count; i++)
            t_entry += " " + (TQValueGetTypeCode(arguments[i]) == kTQValueTypeCodeString
                                  ? Text(static_cast<TQStringRef>(arguments[i]))
                                  : std::to_string(TQNumberFetchAsInteger(static_cast<TQNumberRef>(arguments[i]))));
        if (record_targets)
        {
            TQValueRef t_target = manager->getEventTarget();
            t_entry += t_target == nullptr ? " <none>" : t_target == kTQNull ? " <own>" : " <" + m_nodes[t_target].label + ">";
        }
        log.push_back(t_entry);
        if (on_event)
            on_event(t_name, widget);
        if (t_node.failing == t_name)
            return false;
        r_pass = t_handler->second;
        return true;
    }
    bool handlesTouches(TQValueRef widget) override { return m_nodes[widget].touches; }

    bool isRunMode(TQWidget *) override { return run_mode; }
    bool isBrowseTool(TQWidget *) override { return run_mode; }
    bool isOnSelectionHandle(TQWidget *, float, float) override { return false; }
    uint32_t getEventTime() override { return time; }
    void setPressed(TQWidget *, bool pressed) override { host_pressed = pressed; }
    void pointerGained(TQWidget *host) override { mouse_control = host; }
    void pointerLost(TQWidget *host) override
    {
        if (mouse_control == host)
            mouse_control = nullptr;
    }
    void showTooltip(TQWidget *) override {}
    bool controlMouseDown(TQWidget *, uint16_t, bool) override
    {
        log.push_back("control mouseDown");
        return true;
    }
    bool controlMouseUp(TQWidget *, uint16_t, bool, bool) override
    {
        log.push_back("control mouseUp");
        return true;
    }
    void open(TQValueRef root) override { log.push_back("open " + m_nodes[root].label); }
    void close(TQValueRef root) override { log.push_back("close " + m_nodes[root].label); }
    void toolChanged(TQValueRef root, uint32_t tool) override
    {
        log.push_back("tool " + m_nodes[root].label + " " + std::to_string(tool));
    }
    void visibilityChanged(TQValueRef root, bool visible) override
    {
        log.push_back(std::string(visible ? "shown " : "hidden ") + m_nodes[root].label);
    }
    void fireTimer(TQValueRef widget) override { log.push_back("timer " + m_nodes[widget].label); }

    std::vector<std::string> log;
    TQWidgetEventManager *manager = nullptr;
    std::function<void(const std::string &, TQValueRef)> on_event;
    bool record_targets = false;
    bool run_mode = true;
    bool host_pressed = false;
    TQWidget *mouse_control = nullptr;
    uint32_t time = 1000;

private:
    static std::string Text(TQNameRef name) { return Text(TQNameGetString(name)); }
    static std::string Text(TQStringRef string)
    {
        char *t_text = nullptr;
        std::string t_result;
        if (TQStringConvertToCString(string, t_text))
            t_result = t_text;
        TQMemoryDeallocate(t_text);
        return t_result;
    }

    TQValueRef hit(TQValueRef widget, float x, float y)
    {
        Node &t_node = m_nodes[widget];
        if (x < t_node.left || x >= t_node.right || y < t_node.top || y >= t_node.bottom)
            return nullptr;
        std::vector<TQValueRef> &t_children = m_children[widget];
        for (size_t i = t_children.size(); i > 0; i--)
            if (TQValueRef t_found = hit(t_children[i - 1], x, y))
                return t_found;
        return widget;
    }

    std::map<TQValueRef, Node> m_nodes;
    std::map<TQWidget *, TQValueRef> m_roots;
    std::map<TQValueRef, std::vector<TQValueRef>> m_children;
    std::vector<HostTag *> m_tags;
};

using Log = std::vector<std::string>;

// A host whose root covers (0,0)-(100,100) and holds two children side by
// side: left (10,10)-(40,40) and right (60,10)-(90,40).
class WidgetEventManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host = tree.addHost();
        root = tree.add("root", nullptr, host, 0, 0, 100, 100);
        left = tree.add("left", root, host, 10, 10, 40, 40);
        right = tree.add("right", root, host, 60, 10, 90, 40);
        manager = new TQWidgetEventManager(tree, 250, 4);
        tree.manager = manager;
    }
    void TearDown() override { delete manager; }

    void click(int16_t x, int16_t y, uint32_t time)
    {
        tree.time = time;
        manager->mouseMove(host, x, y);
        manager->mouseDown(host, 1);
        manager->mouseUp(host, 1, false);
    }

    ScriptedTree tree;
    TQWidget *host = nullptr;
    TQValueRef root = nullptr;
    TQValueRef left = nullptr;
    TQValueRef right = nullptr;
    TQWidgetEventManager *manager = nullptr;
};

TEST_F(WidgetEventManagerTest, FocusFollowsThePointerWithEnterLeaveAndMovesToEveryAncestor)
{
    EXPECT_TRUE(manager->mouseMove(host, 20, 20));
    EXPECT_EQ(tree.take(), (Log{"OnMouseEnter left", "OnMouseEnter root", "OnMouseMove left", "OnMouseMove root"}));
    EXPECT_EQ(tree.mouse_control, host);

    // The same point again is no move.
    EXPECT_TRUE(manager->mouseMove(host, 20, 20));
    EXPECT_TRUE(tree.take().empty());

    EXPECT_TRUE(manager->mouseMove(host, 70, 20));
    EXPECT_EQ(tree.take(), (Log{"OnMouseLeave left", "OnMouseLeave root", "OnMouseEnter right", "OnMouseEnter root",
                                "OnMouseMove right", "OnMouseMove root"}));
    EXPECT_EQ(manager->getMouseFocus(), right);

    // Off the widget object: the focus goes and the host is no longer the
    // mouse control.
    EXPECT_FALSE(manager->mouseMove(host, 200, 200));
    EXPECT_EQ(tree.take(), (Log{"OnMouseLeave right", "OnMouseLeave root"}));
    EXPECT_EQ(manager->getMouseFocus(), nullptr);
    EXPECT_EQ(tree.mouse_control, nullptr);
}

TEST_F(WidgetEventManagerTest, APassOnEventReachesTheParentOnlyWhileHandlersReturnTrue)
{
    struct Case
    {
        const char *what;
        bool has_handler;
        bool passes;
        Log expected;
    } cases[] = {
        {"returns true", true, true, {"OnMouseDown left", "OnMouseDown root"}},
        {"returns false", true, false, {"OnMouseDown left"}},
        {"has no handler", false, false, {"OnMouseDown root"}},
    };
    for (const Case &t_case : cases)
    {
        SCOPED_TRACE(t_case.what);
        tree.node(left).handlers.erase("OnMouseDown");
        if (t_case.has_handler)
            tree.node(left).handlers["OnMouseDown"] = t_case.passes;
        manager->mouseMove(host, 20, 20);
        tree.take();
        tree.time += 1000;
        EXPECT_TRUE(manager->mouseDown(host, 1));
        Log t_log = tree.take();
        EXPECT_EQ(t_log, t_case.expected);
        manager->mouseUp(host, 1, false);
        tree.take();
    }
}

TEST_F(WidgetEventManagerTest, AFailingHandlerCountsAsPassedOn)
{
    tree.node(left).failing = "OnMouseDown";
    manager->mouseMove(host, 20, 20);
    tree.take();
    manager->mouseDown(host, 1);
    EXPECT_EQ(tree.take(), (Log{"OnMouseDown left", "OnMouseDown root"}));
}

TEST_F(WidgetEventManagerTest, NotificationsReachEveryAncestorWhateverTheChildAnswers)
{
    tree.node(left).handlers["OnMouseMove"] = false;
    tree.node(root).handlers["OnMouseMove"] = false;
    manager->mouseMove(host, 20, 20);
    tree.take();
    manager->mouseMove(host, 21, 20);
    EXPECT_EQ(tree.take(), (Log{"OnMouseMove left", "OnMouseMove root"}));
}

TEST_F(WidgetEventManagerTest, TheEventTargetIsNothingForTheWidgetAndTheChildForAnAncestor)
{
    tree.node(left).handlers["OnMouseDown"] = true;
    tree.record_targets = true;
    manager->mouseMove(host, 20, 20);
    tree.take();
    manager->mouseDown(host, 1);
    EXPECT_EQ(tree.take(), (Log{"OnMouseDown left <own>", "OnMouseDown root <left>"}));
    EXPECT_EQ(manager->getEventTarget(), nullptr);
}

TEST_F(WidgetEventManagerTest, TheCaptureHearsLeaveAndEnterAndKeepsTheRelease)
{
    manager->mouseMove(host, 20, 20);
    manager->mouseDown(host, 1);
    EXPECT_EQ(manager->getCapture(), left);
    EXPECT_TRUE(tree.host_pressed);
    tree.take();

    // Over the other child: only the capture hears it, and it leaves.
    EXPECT_TRUE(manager->mouseMove(host, 70, 20));
    EXPECT_EQ(tree.take(), (Log{"OnMouseLeave left", "OnMouseLeave root", "OnMouseMove left", "OnMouseMove root"}));
    // Still off it: moves only.
    EXPECT_TRUE(manager->mouseMove(host, 50, 50));
    EXPECT_EQ(tree.take(), (Log{"OnMouseMove left", "OnMouseMove root"}));
    EXPECT_TRUE(manager->mouseMove(host, 30, 30));
    EXPECT_EQ(tree.take(), (Log{"OnMouseEnter left", "OnMouseEnter root", "OnMouseMove left", "OnMouseMove root"}));

    // The release goes to the capture wherever the pointer is in the host.
    manager->mouseMove(host, 70, 20);
    tree.take();
    EXPECT_TRUE(manager->mouseUp(host, 1, false));
    EXPECT_EQ(tree.take(), (Log{"OnMouseUp left", "OnMouseUp root", "OnClick left", "OnClick root"}));
    EXPECT_EQ(manager->getCapture(), nullptr);
    EXPECT_FALSE(tree.host_pressed);
    EXPECT_EQ(manager->getClickButton(), 0u);
}

TEST_F(WidgetEventManagerTest, CancelPathsSendMouseCancelAndNoClick)
{
    struct Case
    {
        const char *what;
        void (*end)(TQWidgetEventManager &, TQWidget *);
        Log expected;
    } cases[] = {
        {"released outside", [](TQWidgetEventManager &m, TQWidget *h) { EXPECT_TRUE(m.mouseUp(h, 1, true)); },
         {"OnMouseCancel left", "OnMouseCancel root"}},
        {"host left", [](TQWidgetEventManager &m, TQWidget *h) { m.hostLeft(h); },
         {"OnMouseCancel left", "OnMouseCancel root", "OnMouseLeave left", "OnMouseLeave root"}},
        {"host closing", [](TQWidgetEventManager &m, TQWidget *h) { m.hostClosing(h); },
         {"OnMouseCancel left", "OnMouseCancel root", "OnMouseLeave left", "OnMouseLeave root", "close root"}},
    };
    for (const Case &t_case : cases)
    {
        SCOPED_TRACE(t_case.what);
        manager->mouseMove(host, 200, 200);
        manager->mouseMove(host, 20, 20);
        manager->mouseDown(host, 1);
        tree.take();
        t_case.end(*manager, host);
        EXPECT_EQ(tree.take(), t_case.expected);
        EXPECT_EQ(manager->getCapture(), nullptr);
        EXPECT_FALSE(tree.host_pressed);
        // A later release is not this host's business any more.
        EXPECT_FALSE(manager->mouseUp(host, 1, false));
        EXPECT_TRUE(tree.take().empty());
    }
}

TEST_F(WidgetEventManagerTest, ASecondButtonSendsNothingAndTheLastReleaseClicks)
{
    manager->mouseMove(host, 20, 20);
    tree.take();
    manager->mouseDown(host, 1);
    EXPECT_EQ(tree.take(), (Log{"OnMouseDown left", "OnMouseDown root"}));
    EXPECT_TRUE(manager->mouseDown(host, 3));
    EXPECT_TRUE(manager->mouseDown(host, 3));
    EXPECT_TRUE(manager->mouseUp(host, 1, false));
    EXPECT_TRUE(tree.take().empty());
    EXPECT_EQ(manager->getClickButton(), 1u);
    EXPECT_TRUE(manager->mouseUp(host, 3, false));
    EXPECT_EQ(tree.take(), (Log{"OnMouseUp left", "OnMouseUp root", "OnClick left", "OnClick root"}));
}

TEST_F(WidgetEventManagerTest, ClicksCountWithin250MillisecondsAnd4Pixels)
{
    struct Press
    {
        int16_t x, y;
        uint32_t time;
        uint32_t count;
    } presses[] = {
        {20, 20, 1000, 1}, {20, 20, 1250, 2}, {24, 16, 1400, 3}, {24, 16, 1651, 1},
        {24, 16, 1700, 2}, {29, 16, 1800, 1}, {29, 16, 1900, 2},
    };
    for (const Press &t_press : presses)
    {
        SCOPED_TRACE(t_press.time);
        click(t_press.x, t_press.y, t_press.time);
        EXPECT_EQ(manager->getClickCount(), t_press.count);
        EXPECT_EQ(manager->getClickX(), float(t_press.x));
        EXPECT_EQ(manager->getClickY(), float(t_press.y));
    }
    // A double press counts as a press.
    tree.time = 2000;
    manager->mouseDoubleDown(host, 1);
    EXPECT_EQ(manager->getClickCount(), 3u);
    manager->mouseDoubleUp(host, 1);
    EXPECT_EQ(manager->getCapture(), nullptr);
}

TEST_F(WidgetEventManagerTest, WheelKeysScrollTheWidgetUnderThePointerAndLeaveTheKeyToScripts)
{
    tree.node(left).handlers["OnMouseScroll"] = false;
    manager->mouseMove(host, 20, 20);
    tree.take();
    struct Case
    {
        uint32_t key;
        const char *expected;
    } cases[] = {
        {65308, "OnMouseScroll left 0 1"},
        {65309, "OnMouseScroll left 0 -1"},
        {65310, "OnMouseScroll left 1 0"},
        {65311, "OnMouseScroll left -1 0"},
    };
    for (const Case &t_case : cases)
    {
        EXPECT_FALSE(manager->keyDown(host, nullptr, t_case.key));
        EXPECT_EQ(tree.take(), (Log{t_case.expected}));
    }
    EXPECT_FALSE(manager->keyDown(host, nullptr, 'a'));
    EXPECT_TRUE(tree.take().empty());
}

TEST_F(WidgetEventManagerTest, AFocusedHostsKeysGoToTheRootWhichKeepsThemUnlessItPasses)
{
    // The pointer over a child changes nothing: keys are the root's.
    manager->mouseMove(host, 20, 20);
    tree.take();
    tree.node(root).handlers["OnKeyPress"] = false;
    EXPECT_TRUE(manager->keyPress(host, TQSTR("a"), 97));
    EXPECT_EQ(tree.take(), (Log{"OnKeyPress root a 97"}));
    tree.node(root).handlers["OnKeyPress"] = true;
    EXPECT_FALSE(manager->keyPress(host, TQSTR("a"), 97));
    EXPECT_EQ(tree.take(), (Log{"OnKeyPress root a 97"}));
    // No handler, a wheel key (the pointer's), or outside run mode: not
    // kept, nothing sent.
    EXPECT_FALSE(manager->keyRelease(host, TQSTR("a"), 97));
    EXPECT_FALSE(manager->keyPress(host, kTQEmptyString, 65308));
    tree.run_mode = false;
    EXPECT_FALSE(manager->keyPress(host, TQSTR("a"), 97));
    EXPECT_TRUE(tree.take().empty());
}

TEST_F(WidgetEventManagerTest, RemovingTheWidgetUnderThePointerMovesTheFocusToWhatIsBelow)
{
    manager->mouseMove(host, 20, 20);
    tree.take();
    tree.detach(left);
    manager->widgetRemoved(left, root);
    EXPECT_EQ(tree.take(), (Log{"OnMouseLeave left", "OnMouseLeave root", "OnMouseEnter root"}));
    EXPECT_EQ(manager->getMouseFocus(), root);
}

TEST_F(WidgetEventManagerTest, RemovingTheCaptureCancelsThroughItsFormerAncestors)
{
    manager->mouseMove(host, 20, 20);
    manager->mouseDown(host, 1);
    tree.take();
    tree.detach(left);
    manager->widgetRemoved(left, root);
    EXPECT_EQ(tree.take(),
              (Log{"OnMouseLeave left", "OnMouseLeave root", "OnMouseCancel left", "OnMouseCancel root"}));
    EXPECT_EQ(manager->getCapture(), nullptr);
    EXPECT_FALSE(manager->mouseUp(host, 1, false));
}

TEST_F(WidgetEventManagerTest, PlacingAWidgetUnderThePointerTakesTheFocus)
{
    manager->mouseMove(host, 50, 70);
    tree.take();
    TQValueRef t_below = tree.add("below", root, host, 40, 60, 60, 80);
    manager->widgetPlaced(t_below);
    EXPECT_EQ(tree.take(), (Log{"OnMouseLeave root", "OnMouseEnter below", "OnMouseEnter root"}));
}

TEST_F(WidgetEventManagerTest, AnotherHostsPointerStateIsNotThisHostsBusiness)
{
    TQWidget *t_other = tree.addHost();
    tree.add("other", nullptr, t_other, 200, 0, 300, 100);
    manager->mouseMove(host, 20, 20);
    manager->mouseDown(host, 1);
    tree.take();
    EXPECT_FALSE(manager->mouseMove(t_other, 10, 10));
    EXPECT_FALSE(manager->mouseDown(t_other, 1));
    EXPECT_FALSE(manager->mouseUp(t_other, 1, false));
    EXPECT_TRUE(tree.take().empty());
    EXPECT_EQ(manager->getCapture(), left);
}

TEST_F(WidgetEventManagerTest, OutsideRunModeTheControlBehaves)
{
    tree.run_mode = false;
    EXPECT_FALSE(manager->mouseMove(host, 20, 20));
    EXPECT_TRUE(manager->mouseDown(host, 1));
    EXPECT_TRUE(manager->mouseUp(host, 1, false));
    EXPECT_EQ(tree.take(), (Log{"control mouseDown", "control mouseUp"}));
    EXPECT_EQ(manager->getCapture(), nullptr);
}

TEST_F(WidgetEventManagerTest, HostLifeReachesTheRoot)
{
    tree.run_mode = false;
    manager->hostOpened(host, 3);
    manager->toolChanged(host, 1);
    manager->hostVisibilityChanged(host, false);
    manager->timer(host, TQNAME("internal"), right);
    manager->timer(host, TQNAME("other"), right);
    EXPECT_EQ(tree.take(), (Log{"open root", "tool root 3", "tool root 1", "hidden root", "timer right"}));
}

TEST_F(WidgetEventManagerTest, TouchesGetSequenceNumbersAndAllGoToTheFirstTarget)
{
    tree.node(right).touches = true;
    for (const char *t_name : {"OnTouchStart", "OnTouchMove", "OnTouchFinish", "OnTouchCancel"})
        tree.node(right).handlers[t_name] = false;
    EXPECT_FALSE(manager->touch(host, 7, kTQWidgetTouchStart, 20, 20)); // left has no touch handlers
    EXPECT_TRUE(manager->touch(host, 7, kTQWidgetTouchStart, 70, 20));
    EXPECT_FALSE(manager->touch(host, 7, kTQWidgetTouchStart, 70, 20));
    EXPECT_FALSE(manager->touch(host, 8, kTQWidgetTouchMove, 70, 20));
    EXPECT_TRUE(manager->touch(host, 9, kTQWidgetTouchStart, 20, 20));
    EXPECT_EQ(manager->getActiveTouchSequences(), (std::vector<uint32_t>{1, 2}));
    float t_x = 0, t_y = 0;
    ASSERT_TRUE(manager->getTouchPosition(2, t_x, t_y));
    EXPECT_EQ(t_x, 20);

    uint32_t t_seen = 0;
    tree.on_event = [&](const std::string &, TQValueRef) { t_seen = manager->getCurrentTouchSequence(); };
    EXPECT_TRUE(manager->touch(host, 9, kTQWidgetTouchMove, 25, 20));
    EXPECT_EQ(t_seen, 2u);
    EXPECT_TRUE(manager->touch(host, 7, kTQWidgetTouchFinish, 70, 20));
    EXPECT_EQ(manager->getActiveTouchCount(), 1u);
    EXPECT_EQ(tree.take(), (Log{"OnTouchStart right", "OnTouchStart right", "OnTouchMove right", "OnTouchFinish right"}));

    // Hiding the widget object ends the rest; the next touch starts at 1.
    manager->hostVisibilityChanged(host, false);
    EXPECT_EQ(tree.take(), (Log{"OnTouchCancel right", "hidden root"}));
    EXPECT_EQ(manager->getActiveTouchCount(), 0u);
    EXPECT_TRUE(manager->touch(host, 4, kTQWidgetTouchStart, 70, 20));
    EXPECT_EQ(manager->getActiveTouchSequences(), (std::vector<uint32_t>{1}));
}

} // namespace
