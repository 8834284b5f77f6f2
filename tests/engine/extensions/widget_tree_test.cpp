// Widget values without a card: child widgets of a probe module that logs
// the handlers the tree sends it into a shared log module, placing and
// unplacing, the open and close walks, hit tests and coordinates,
// annotations, and the widget module's natives and their checks.

#include "engine/extensions/widget-natives.h"
#include "engine/extensions/widget-popup.h"
#include "engine/extensions/widget-tree.h"
#include "engine/objects/widget/widget.h"

#if defined(_WIN32)
#include "platform/windows/entry.h"
#else
#include "platform/linux/entry.h"
#endif
#include "script-vm/script-vm.h"
#include "tests/engine/objects/stack_fixture.h"
#include "tools/module-writer/source.h"

#include "foundation/array.h"
#include "foundation/error.h"

#include <functional>
#include <string>
#include <vector>

namespace
{

using stacktest::Text;

using stacktest::TakeError;

// One instance for every user: the log the probes write to.
const char kLogSource[] = R"(module test.widget.log
use __builtin__
use com.kestrix.string
import handler TQStringEvalConcatenateWithSpace from com.kestrix.string
private variable sLog as String
handler Append(in pText as String) returns nothing
  local tLog as String
  fetch tLog, sLog
  invoke TQStringEvalConcatenateWithSpace, %2, tLog, pText, tLog
  store tLog, sLog
  return
end handler
handler Reset() returns nothing
  assignconstant %0, ""
  store %0, sLog
  return
end handler
handler Take() returns String
  local tLog as String
  fetch tLog, sLog
  assignconstant %1, ""
  store %1, sLog
  return tLog
end handler
)";

const char kProbeSource[] = R"(module test.widget.probe kind widget
use __builtin__
use com.kestrix.foreign
use com.kestrix.string
use com.kestrix.widget
use test.widget.log
import type Float32 from com.kestrix.foreign
import type Widget from com.kestrix.widget
import handler Append from test.widget.log
import handler TQStringEvalConcatenate from com.kestrix.string
import handler TQWidgetGetMyWidth from com.kestrix.widget
import handler TQWidgetGetWidthOfWidget from com.kestrix.widget
import handler TQWidgetSetWidthOfWidget from com.kestrix.widget
private variable sName as String
handler Name(in pName as String) returns nothing
  store pName, sName
  return
end handler
private handler Tell(in pEvent as String) returns nothing
  local tName as String
  local tText as String
  fetch tName, sName
  invoke TQStringEvalConcatenate, %3, pEvent, tName, tText
  invoke Append, %3, tText
  return
end handler
handler OnOpen() returns nothing
  assignconstant %0, "open:"
  invoke Tell, %1, %0
  return
end handler
handler OnAttach() returns nothing
  assignconstant %0, "attach:"
  invoke Tell, %1, %0
  return
end handler
handler OnDetach() returns nothing
  assignconstant %0, "detach:"
  invoke Tell, %1, %0
  return
end handler
handler OnClose() returns nothing
  assignconstant %0, "close:"
  invoke Tell, %1, %0
  return
end handler
handler OnDestroy() returns nothing
  assignconstant %0, "destroy:"
  invoke Tell, %1, %0
  return
end handler
handler OnGeometryChanged() returns nothing
  assignconstant %0, "geometry:"
  invoke Tell, %1, %0
  return
end handler
handler MyWidth() returns Number
  local tWidth as Number
  invoke TQWidgetGetMyWidth, %1, tWidth
  return tWidth
end handler
handler WidthOf(in pWidget as Widget) returns Number
  local tWidth as Float32
  invoke TQWidgetGetWidthOfWidget, %2, pWidget, tWidth
  return tWidth
end handler
handler SetWidthOf(in pWidget as Widget, in pWidth as Float32) returns nothing
  invoke TQWidgetSetWidthOfWidget, %2, pWidth, pWidget
  return
end handler
)";

TQValueRef NewNumber(double number)
{
    TQNumberRef t_number = nullptr;
    EXPECT_TRUE(TQNumberCreateWithReal(number, t_number));
    return t_number;
}

// Released before the machine shuts down, so that the next suite can load
// them again.
std::vector<TQScriptModuleRef> s_modules;

bool AddModule(const char *source)
{
    kxwriter::ModuleSource t_source;
    std::string t_message;
    if (!kxwriter::ReadModuleSourceText(source, t_source, t_message))
    {
        ADD_FAILURE() << t_message;
        return false;
    }
    kxwriter::Bytes t_bytes = t_source.builder->Write();
        TQScriptModuleRef t_module = nullptr;
    if (!TQScriptCreateModuleFromBytes(t_bytes.data(), uindex_t(t_bytes.size()), t_module))
        return false;
    s_modules.push_back(t_module);
    return true;
}

class WidgetTree : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(TQPlatformBuiltinModulesRegistered());
        ASSERT_TRUE(TQSInitialize());
        ASSERT_TRUE(TQScriptInitialize()) << TakeError();
        TQScriptModuleRef t_module = nullptr;
        ASSERT_TRUE(TQScriptLookupModule(TQNAME("com.kestrix.widget"), t_module)) << TakeError();
        ASSERT_TRUE(TQScriptEnsureModuleIsUsable(t_module)) << TakeError();
        ASSERT_TRUE(AddModule(kLogSource)) << TakeError();
        ASSERT_TRUE(AddModule(kProbeSource)) << TakeError();
        // Held so that the log lives from test to test.
        TQScriptModuleRef t_log = nullptr;
        ASSERT_TRUE(TQScriptLookupModule(TQNAME("test.widget.log"), t_log));
        ASSERT_TRUE(TQScriptEnsureModuleIsUsable(t_log)) << TakeError();
        ASSERT_TRUE(TQScriptCreateInstanceOfModule(t_log, s_log)) << TakeError();
        ASSERT_EQ(Call(s_log, "Reset"), "");
        TQWidgetHostInitialize();
    }
    static void TearDownTestSuite()
    {
        TQWidgetHostFinalize();
        TQScriptReleaseInstance(s_log);
        s_log = nullptr;
        for (TQScriptModuleRef t_module : s_modules)
            TQScriptReleaseModule(t_module);
        s_modules.clear();
        TQScriptFinalize();
    }
protected:
    void SetUp() override { (void)Log(); }
    void TearDown() override
    {
        for (TQValueRef t_value : m_values)
            TQValueRelease(t_value);
        EXPECT_EQ(TakeError(), "");
    }

public:
    // Calls a handler of the module by name; the result as text.
    static std::string Call(TQScriptInstanceRef instance, const char *handler, std::vector<TQValueRef> arguments = {})
    {
        TQValueRef t_result = nullptr;
        bool t_called = TQScriptCallHandlerOfInstance(instance, TQNAME(handler), arguments.data(),
                                                      uindex_t(arguments.size()), t_result);
        for (TQValueRef t_argument : arguments)
            TQValueRelease(t_argument);
        if (!t_called)
            return "error: " + TakeError();
        std::string t_text = Text(t_result);
        TQValueRelease(t_result);
        return t_text;
    }
    // What the probes logged since the last look, without the leading space.
    static std::string Log()
    {
        std::string t_log = Call(s_log, "Take");
        return t_log.empty() || t_log[0] != ' ' ? t_log : t_log.substr(1);
    }

protected:
    // A named child probe kept until the test ends.
    TQValueRef Probe(const char *name)
    {
        TQValueRef t_widget = nullptr;
        EXPECT_TRUE(TQWidgetCreateChild(TQNAME("test.widget.probe"), t_widget)) << TakeError();
        if (t_widget == nullptr)
            return nullptr;
        m_values.push_back(t_widget);
        EXPECT_EQ(Call(TQWidgetGet(t_widget).instance, "Name", {TQValueRetain(TQSTR(name))}), "");
        return t_widget;
    }
    static std::vector<TQValueRef> Children(TQValueRef widget)
    {
        TQProperListRef t_list = nullptr;
        EXPECT_TRUE(TQWidgetCopyChildren(widget, t_list));
        std::vector<TQValueRef> t_children;
        for (uindex_t i = 0; i < TQProperListGetLength(t_list); i++)
            t_children.push_back(TQProperListFetchElementAtIndex(t_list, i));
        TQValueRelease(t_list);
        return t_children;
    }

    static inline TQScriptInstanceRef s_log = nullptr;
    std::vector<TQValueRef> m_values;
};

TEST_F(WidgetTree, ValuesAreSharedNeverCopied)
{
    TQValueRef t_widget = Probe("p");
    EXPECT_EQ(stacktest::Describe(t_widget), "<widget>");
    TQValueRef t_copy = nullptr;
    ASSERT_TRUE(TQValueCopy(t_widget, t_copy));
    EXPECT_EQ(t_copy, t_widget);
    TQValueRelease(t_copy);
    EXPECT_FALSE(TQWidgetGet(t_widget).isRoot());
    EXPECT_EQ(TQWidgetGet(t_widget).getHost(), nullptr);
}

TEST_F(WidgetTree, TheLastReferenceDestroysAndFreesTheChildren)
{
    TQValueRef a = Probe("a");
    TQValueRef p = nullptr;
    ASSERT_TRUE(TQWidgetCreateChild(TQNAME("test.widget.probe"), p));
    EXPECT_EQ(Call(TQWidgetGet(p).instance, "Name", {TQValueRetain(TQSTR("p"))}), "");
    ASSERT_TRUE(TQWidgetPlace(p, a, nullptr, false));
    TQValueRelease(p);
    EXPECT_EQ(Log(), "destroy:p");
    EXPECT_EQ(TQWidgetGet(a).getOwner(), nullptr);
    EXPECT_TRUE(TQWidgetPlace(Probe("q"), a, nullptr, false)) << TakeError();
}

TEST_F(WidgetTree, AnUnknownKindIsRefused)
{
    TQValueRef t_widget = nullptr;
    EXPECT_FALSE(TQWidgetCreateChild(TQNAME("no.such.kind"), t_widget));
    EXPECT_EQ(t_widget, nullptr);
    EXPECT_EQ(TakeError(), "unknown module 'no.such.kind'");
}

TEST_F(WidgetTree, PlacingOrdersTheChildren)
{
    TQValueRef p = Probe("p"), a = Probe("a"), b = Probe("b"), c = Probe("c");
    ASSERT_TRUE(TQWidgetPlace(p, a, nullptr, false));
    ASSERT_TRUE(TQWidgetPlace(p, b, nullptr, false));
    ASSERT_TRUE(TQWidgetPlace(p, c, nullptr, true));
    EXPECT_EQ(Children(p), (std::vector<TQValueRef>{c, a, b}));
    EXPECT_EQ(TQWidgetGet(a).getOwner(), p);

    struct Move
    {
        TQValueRef child, relative;
        bool flag;
        std::vector<TQValueRef> order;
    };
    const Move t_moves[] = {
        {c, c, false, {c, a, b}},  // relative to itself: nothing
        {c, nullptr, false, {a, b, c}},  // on top
        {c, nullptr, true, {c, a, b}},  // at the bottom
        {c, b, false, {a, b, c}},  // above b
        {a, c, true, {b, a, c}},  // below c
        {c, b, true, {c, b, a}},  // below b
    };
    for (const Move &t_move : t_moves)
    {
        ASSERT_TRUE(TQWidgetPlace(p, t_move.child, t_move.relative, t_move.flag)) << TakeError();
        EXPECT_EQ(Children(p), t_move.order);
    }

    TQValueRef q = Probe("q");
    EXPECT_FALSE(TQWidgetPlace(q, a, nullptr, false));
    EXPECT_EQ(TakeError(), "Widget is already placed inside another widget");
    EXPECT_FALSE(TQWidgetPlace(p, q, Probe("stranger"), false));
    EXPECT_EQ(TakeError(), "Relative widget is not a child of this widget");
    // A widget cannot hold its own ancestor.
    EXPECT_FALSE(TQWidgetPlace(a, p, nullptr, false));
    EXPECT_EQ(TakeError(), "Widget is already placed inside another widget");
    EXPECT_TRUE(Children(q).empty());
}

TEST_F(WidgetTree, UnplacingTestsMembershipFirst)
{
    TQValueRef p = Probe("p"), a = Probe("a"), q = Probe("q"), b = Probe("b");
    ASSERT_TRUE(TQWidgetPlace(p, a, nullptr, false));
    ASSERT_TRUE(TQWidgetPlace(q, b, nullptr, false));
    ASSERT_TRUE(TQWidgetOpen(q));
    (void)Log();
    // b belongs to q: p may not take it, and b is neither closed nor moved.
    EXPECT_FALSE(TQWidgetUnplace(p, b));
    EXPECT_EQ(TakeError(), "Widget is not a child of this widget");
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(TQWidgetGet(b).getOwner(), q);

    ASSERT_TRUE(TQWidgetUnplace(p, a)) << TakeError();
    EXPECT_TRUE(Children(p).empty());
    EXPECT_EQ(TQWidgetGet(a).getOwner(), nullptr);
    // Unplaced, it can go elsewhere.
    EXPECT_TRUE(TQWidgetPlace(q, a, nullptr, false));
}

TEST_F(WidgetTree, OpenAndCloseWalkTheTree)
{
    TQValueRef p = Probe("p"), a = Probe("a"), a1 = Probe("a1"), b = Probe("b");
    ASSERT_TRUE(TQWidgetPlace(p, a, nullptr, false));
    ASSERT_TRUE(TQWidgetPlace(a, a1, nullptr, false));
    ASSERT_TRUE(TQWidgetPlace(p, b, nullptr, false));
    (void)Log();
    EXPECT_TRUE(TQWidgetOpen(p));
    EXPECT_EQ(Log(), "open:p open:a open:a1 open:b attach:p");
    EXPECT_TRUE(TQWidgetClose(p));
    EXPECT_EQ(Log(), "detach:p detach:b close:b detach:a detach:a1 close:a1 close:a close:p");
}

TEST_F(WidgetTree, HitTestsAndCoordinates)
{
    TQValueRef p = Probe("p"), a = Probe("a"), b = Probe("b");
    ASSERT_TRUE(TQWidgetSetFrame(p, 10, 10, 100, 100));
    ASSERT_TRUE(TQWidgetSetFrame(a, 20, 20, 30, 30));
    ASSERT_TRUE(TQWidgetSetFrame(b, 40, 40, 30, 30));
    ASSERT_TRUE(TQWidgetPlace(p, a, nullptr, false));
    ASSERT_TRUE(TQWidgetPlace(p, b, nullptr, false));
    EXPECT_EQ(Log(), "geometry:p geometry:a geometry:b");
    // Points in p's owner coordinates; left and top edges are inside, right
    // and bottom outside; the topmost child wins.
    struct Hit
    {
        float x, y;
        TQValueRef found;
    };
    const Hit t_hits[] = {
        {30, 30, a}, {59, 59, b}, {55, 35, a}, {60, 35, p}, {10, 10, p}, {109, 109, p}, {110, 50, nullptr},
        {50, 110, nullptr}, {9, 50, nullptr},
    };
    for (const Hit &t_hit : t_hits)
    {
        TQValueRef t_found = nullptr;
        EXPECT_TRUE(TQWidgetHitTest(p, t_hit.x, t_hit.y, t_found));
        EXPECT_EQ(t_found, t_hit.found) << t_hit.x << ", " << t_hit.y;
    }
    TQGPoint t_point = TQWidgetMapPointToHost(a, 1, 2);
    EXPECT_EQ(t_point.x, 31);
    EXPECT_EQ(t_point.y, 32);
    t_point = TQWidgetMapPointFromHost(a, 31, 32);
    EXPECT_EQ(t_point.x, 1);
    EXPECT_EQ(t_point.y, 2);
    // An unchanged frame sends nothing.
    ASSERT_TRUE(TQWidgetSetFrame(a, 20, 20, 30, 30));
    EXPECT_EQ(Log(), "");
}

TEST_F(WidgetTree, AnnotationsAreCaseSensitive)
{
    TQValueRef p = Probe("p");
    TQValueRef t_value = nullptr;
    TQWidgetGetAnnotationOfWidget(TQSTR("tag"), p, &t_value);
    ASSERT_NE(t_value, nullptr);
    EXPECT_EQ(t_value, kTQNull);
    TQValueRelease(t_value);
    TQWidgetSetAnnotationOfWidget(TQSTR("yes"), TQSTR("tag"), p);
    TQWidgetSetAnnotationOfWidget(TQSTR("no"), TQSTR("Tag"), p);
    for (auto [t_name, t_expected] : {std::pair{"tag", "yes"}, std::pair{"Tag", "no"}})
    {
        t_value = nullptr;
        TQWidgetGetAnnotationOfWidget(TQSTR(t_name), p, &t_value);
        EXPECT_EQ(Text(t_value), t_expected);
        TQValueRelease(t_value);
    }
    EXPECT_EQ(TakeError(), "");
}

TEST_F(WidgetTree, NativesNeedACurrentWidget)
{
    TQValueRef t_value = nullptr;
    TQNumberRef t_number = nullptr;
    TQStringRef t_string = nullptr;
    TQProperListRef t_list = nullptr;
    bool t_flag = false;
    float t_float = 0;
    void *t_pointer = nullptr;
    const std::vector<std::pair<const char *, std::function<void()>>> t_natives = {
        {"RedrawAll", [] { TQWidgetExecRedrawAll(); }},
        {"ScheduleTimerIn", [] { TQWidgetExecScheduleTimerIn(1); }},
        {"CancelTimer", [] { TQWidgetExecCancelTimer(); }},
        {"TriggerAll", [] { TQWidgetExecTriggerAll(); }},
        {"MyScriptObject", [&] { TQWidgetGetMyScriptObject(&t_value); }},
        {"MyName", [&] { TQWidgetGetMyName(&t_string); }},
        {"MyRectangle", [&] { TQWidgetGetMyRectangle(&t_value); }},
        {"MyBounds", [&] { TQWidgetGetMyBounds(&t_value); }},
        {"MyWidth", [&] { TQWidgetGetMyWidth(&t_number); }},
        {"MyFont", [&] { TQWidgetGetMyFont(&t_value); }},
        {"MyEnabled", [&] { TQWidgetGetMyEnabled(&t_flag); }},
        {"MyPaint", [&] { TQWidgetGetMyPaint(0, &t_value); }},
        {"MyPixelScale", [&] { TQWidgetGetMyPixelScale(&t_float); }},
        {"ThisWidget", [&] { TQWidgetEvalThisWidget(&t_value); }},
        {"MyChildren", [&] { TQWidgetEvalMyChildren(&t_list); }},
        {"UnplaceWidget", [&] { TQWidgetExecUnplaceWidget(m_values.back()); }},
        {"PlaceWidget", [&] { TQWidgetExecPlaceWidget(m_values.back()); }},
        {"MyNativeLayer", [&] { TQWidgetGetMyNativeLayer(&t_pointer); }},
        {"MyStackNativeDisplay", [&] { TQWidgetGetMyStackNativeDisplay(&t_pointer); }},
        {"PopupMenu", [&] { t_string = TQWidgetExecPopupMenuAtLocation(TQSTR("a"), nullptr); }},
    };
    Probe("child");
    for (const auto &[t_name, t_call] : t_natives)
    {
        t_call();
        EXPECT_EQ(TakeError(), "No current widget.") << t_name;
    }
    EXPECT_EQ(t_value, nullptr);
    EXPECT_EQ(t_number, nullptr);
    EXPECT_EQ(t_string, nullptr);
    EXPECT_EQ(t_list, nullptr);
}

TEST_F(WidgetTree, TheOwnerCheckAdmitsOwnChildrenOnly)
{
    TQValueRef p = Probe("p"), a = Probe("a"), a1 = Probe("a1");
    ASSERT_TRUE(TQWidgetSetFrame(a, 10, 0, 100, 20));
    ASSERT_TRUE(TQWidgetPlace(p, a, nullptr, false));
    ASSERT_TRUE(TQWidgetPlace(a, a1, nullptr, false));
    (void)Log();
    TQScriptInstanceRef t_parent = TQWidgetGet(p).instance;
    // The new width keeps the centre.
    EXPECT_EQ(Call(t_parent, "SetWidthOf", {TQValueRetain(a), NewNumber(50)}), "");
    TQGRectangle t_frame = TQWidgetGet(a).getFrame();
    EXPECT_EQ(t_frame.x, 35);
    EXPECT_EQ(t_frame.width, 50);
    EXPECT_EQ(Log(), "geometry:a");
    EXPECT_EQ(Call(t_parent, "WidthOf", {TQValueRetain(a)}), "50");
    EXPECT_EQ(Call(TQWidgetGet(a).instance, "MyWidth"), "50");
    // A grandchild is not p's to touch; an unplaced widget is anyone's.
    EXPECT_EQ(Call(t_parent, "WidthOf", {TQValueRetain(a1)}), "error: No current widget.");
    TQValueRef t_loose = Probe("loose");
    EXPECT_EQ(Call(t_parent, "WidthOf", {TQValueRetain(t_loose)}), "0");
}

TEST_F(WidgetTree, ATimerWithoutAnOpenHostIsDropped)
{
    TQValueRef p = Probe("p");
    TQWidgetScheduleTimer(p, 0.5);
    EXPECT_EQ(TQWidgetGet(p).flags, 0);
}

// A widget object on a card of an open stack: its root is the tree's top.
class WidgetHost : public stacktest::StackFixture
{
protected:
    static void SetUpTestSuite() { WidgetTree::SetUpTestSuite(); }
    static void TearDownTestSuite() { WidgetTree::TearDownTestSuite(); }
    void SetUp() override
    {
        StackFixture::SetUp();
        (void)WidgetTree::Log();
        main = MainStack("Main");
        card = AddCard(main, "one");
        host = new TQWidget;
        host->setName(TQNAME("switch"));
        host->setOwner(card);
        host->setId(main->allocateObjectId());
        host->setRect({100, 50, 40, 20});
        main->appendControl(host);
        card->addObject(host);
        ASSERT_TRUE(host->createInstance(TQNAME("test.widget.probe"), nullptr)) << TakeError();
        root = host->getWidgetRoot();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(WidgetTree::Call(TQWidgetGet(root).instance, "Name", {TQValueRetain(TQSTR("r"))}), "");
    }
    void TearDown() override
    {
        for (TQValueRef t_value : values)
            TQValueRelease(t_value);
        EXPECT_EQ(TakeError(), "");
        StackFixture::TearDown();
    }
    TQValueRef Probe(const char *name)
    {
        TQValueRef t_widget = nullptr;
        EXPECT_TRUE(TQWidgetCreateChild(TQNAME("test.widget.probe"), t_widget)) << TakeError();
        values.push_back(t_widget);
        EXPECT_EQ(WidgetTree::Call(TQWidgetGet(t_widget).instance, "Name", {TQValueRetain(TQSTR(name))}), "");
        return t_widget;
    }

    TQStack *main = nullptr;
    stacktest::Card *card = nullptr;
    TQWidget *host = nullptr;
    TQValueRef root = nullptr;
    std::vector<TQValueRef> values;
};

TEST_F(WidgetHost, TheRootTakesItsFrameFromTheHost)
{
    TQWidgetBase &t_root = TQWidgetGet(root);
    EXPECT_TRUE(t_root.isRoot());
    EXPECT_EQ(t_root.getHost(), host);
    TQGRectangle t_frame = t_root.getFrame();
    EXPECT_EQ(t_frame.x, 100);
    EXPECT_EQ(t_frame.width, 40);
    TQValueRef a = Probe("a");
    ASSERT_TRUE(TQWidgetSetFrame(a, 5, 5, 10, 10));
    ASSERT_TRUE(TQWidgetPlace(root, a, nullptr, false));
    EXPECT_EQ(TQWidgetGet(a).getHost(), host);
    // Card points reach the child through the root's frame.
    TQValueRef t_found = nullptr;
    ASSERT_TRUE(TQWidgetHitTest(root, 106, 56, t_found));
    EXPECT_EQ(t_found, a);
    TQGPoint t_point = TQWidgetMapPointToHost(a, 0, 0);
    EXPECT_EQ(t_point.x, 105);
    EXPECT_EQ(t_point.y, 55);
    // The root's geometry is the host's to change.
    EXPECT_FALSE(TQWidgetSetFrame(root, 0, 0, 1, 1));
    EXPECT_EQ(TakeError(), "A root widget takes its geometry from its widget object");
}

TEST_F(WidgetHost, UnplacingFromAnOpenHostClosesMembersOnly)
{
    host->open();
    ASSERT_NE(host->getOpenCount(), 0u);
    EXPECT_EQ(WidgetTree::Log(), "open:r attach:r");
    TQValueRef a = Probe("a"), q = Probe("q"), b = Probe("b");
    ASSERT_TRUE(TQWidgetPlace(root, a, nullptr, false));
    EXPECT_EQ(WidgetTree::Log(), "open:a attach:a");
    ASSERT_TRUE(TQWidgetPlace(q, b, nullptr, false));
    // b is not the root's: refused before anything is closed.
    EXPECT_FALSE(TQWidgetUnplace(root, b));
    EXPECT_EQ(TakeError(), "Widget is not a child of this widget");
    EXPECT_EQ(WidgetTree::Log(), "");
    ASSERT_TRUE(TQWidgetUnplace(root, a));
    EXPECT_EQ(WidgetTree::Log(), "detach:a close:a");
    host->close();
    EXPECT_EQ(WidgetTree::Log(), "detach:r close:r");
}

}  // namespace
