/*
 * Implements the tree of script widgets that lives inside a widget object. Each node is a custom
 * value whose body is either a root, bound to the host object, or a child, bound weakly to its
 * parent, and a parent's list keeps its children alive. Placing, opening, closing, timers and
 * painting reach the script as handler calls on the node's instance. Host, coordinates and redraws
 * are found by climbing the owners, so a child in an unplaced subtree has no host and requests for
 * it do nothing. List order is paint order, and hit testing runs through it backwards.
 */
#include "engine/extensions/widget-tree.h"

#include "engine/extensions/canvas/canvas-fonts.h"
#include "engine/extensions/canvas/canvas-object.h"
#include "engine/extensions/engine-module.h"
#include "engine/extensions/widget-event-manager.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/widget/widget.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/ui-driver.h"
#include "script-vm/script-vm.h"

#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <algorithm>
#include <cmath>
#include <new>

// Null until TQWidgetTypesEnsure has made the type; while it is null, TQWidgetIsWidget answers
// false for everything.
TQTypeInfoRef kTQWidgetTypeInfo = nullptr;

namespace {

// OnTimer runs only while this tool is in effect; under another one the firing is deferred.
constexpr uint32_t kBrowseTool = 1;

// Holds one reference to the host's handle and reads frame, disabled state and font from the host
// at each call, so there is no copy to keep in step. The host may go first: getHost then gives
// null and each getter has an answer for that.
class Root final : public TQWidgetBase
{
public:
    // Takes over the caller's reference, which the destructor releases; MakeWidget therefore
    // passes a retained handle.
    explicit Root(TQObjectHandle *host) : m_host(host) {}
    ~Root() override
    {
        if (m_host != nullptr)
            m_host->release();
    }
    bool isRoot() const override { return true; }
    TQWidget *getHost() const override
    {
        return m_host != nullptr ? static_cast<TQWidget *>(m_host->get()) : nullptr;
    }
    TQValueRef getOwner() const override { return nullptr; }
    TQGRectangle getFrame() const override
    {
        TQWidget *t_host = getHost();
        // With no host the frame is empty, and TQWidgetHitTest finds no point inside it.
        if (t_host == nullptr)
            return {0, 0, 0, 0};
        const TQRectangle &t_rect = t_host->getRect();
        return {float(t_rect.x), float(t_rect.y), float(t_rect.width), float(t_rect.height)};
    }
    bool getDisabled() const override
    {
        TQWidget *t_host = getHost();
        return t_host != nullptr && (t_host->getFlags() & kTQObjectFlagDisabled) != 0;
    }
    // True with a null font means that there is none to report; false means that the canvas font
    // could not be made.
    bool getFont(TQValueRef &r_font) const override
    {
        TQWidget *t_host = getHost();
        r_font = nullptr;
        if (t_host == nullptr)
            return true;
        TQFont *t_font = nullptr;
        t_host->copyFont(t_font);
        if (t_font == nullptr)
            return true;
        bool t_made = TQCanvasFontCreateWithFont(t_font, r_font);
        TQFontRelease(t_font);
        return t_made;
    }

private:
    TQObjectHandle *m_host;
};

// Keeps its own frame and disabled state, but finds the host by asking its owner, and so on up to
// the root. Unplaced, it has neither owner nor host.
class Child final : public TQWidgetBase
{
public:
    bool isRoot() const override { return false; }
    TQWidget *getHost() const override { return m_owner != nullptr ? TQWidgetGet(m_owner).getHost() : nullptr; }
    TQValueRef getOwner() const override { return m_owner; }
    TQGRectangle getFrame() const override { return m_frame; }
    bool getDisabled() const override { return m_disabled; }
    bool getFont(TQValueRef &r_font) const override
    {
        r_font = nullptr;
        return true;
    }

    // In the parent's coordinates: TQWidgetMapPointToHost adds up these origins on its way to the
    // root.
    TQGRectangle m_frame = {0, 0, 0, 0};
    // Weak: the owner keeps the child alive through its list.
    TQValueRef m_owner = nullptr;
    bool m_disabled = false;
};

// Both kinds share one type and are built in the same custom body, so the body must fit the
// larger.
constexpr size_t kBodySize = sizeof(Root) > sizeof(Child) ? sizeof(Root) : sizeof(Child);

// An unchecked cast: nothing may be read or written through the result until the widget is known
// not to be a root. Members of a children list qualify, because TQWidgetPlace refuses roots.
Child &ChildOf(TQValueRef widget)
{
    return static_cast<Child &>(TQWidgetGet(widget));
}

bool HostIsOpen(TQWidget *host)
{
    return host != nullptr && host->getOpenCount() != 0;
}

// The order matters: TQWidgetDestroy still uses the body, for OnDestroy and the timer, and only
// then may the destructor end it. The destructor is virtual, so a root also gives up its handle.
void DestroyValue(TQValueRef value)
{
    TQWidgetDestroy(value);
    TQWidgetGet(value).~TQWidgetBase();
}

// A copy is the same widget with one more reference, or with the caller's own reference passed on
// when release is set.
bool CopyValue(TQValueRef value, bool release, TQValueRef &r_copy)
{
    r_copy = release ? value : TQValueRetain(value);
    return true;
}

bool EqualValues(TQValueRef value, TQValueRef other)
{
    return value == other;
}

// Must agree with EqualValues, which compares identity: equal values are one pointer and so hash
// alike.
uint32_t HashValue(TQValueRef value)
{
    return TQHashPointer(value);
}

bool DescribeValue(TQValueRef, TQStringRef &r_description)
{
    return TQStringCreateWithCString("<widget>", r_description);
}

const TQValueCustomCallbacks kWidgetCallbacks = {
    kTQValueCustomFlagIsUnique, DestroyValue, CopyValue, EqualValues, HashValue, DescribeValue, nullptr, nullptr};

void DropPendingError()
{
    TQErrorRef t_error = nullptr;
    if (TQErrorCatch(t_error))
        TQValueRelease(t_error);
}

// A failure of a handler without a host has no one to tell.
void ReportOrDrop(TQWidget *host)
{
    if (host != nullptr)
        TQWidgetReportError(host);
    else
        DropPendingError();
}

// The message that fires the widget's timer, if one is queued.
void CancelPendingTimer(TQValueRef widget)
{
    TQWidgetBase &t_widget = TQWidgetGet(widget);
    TQWidget *t_host = t_widget.getHost();
    // The queue is only touched for an open host, but both flags are cleared in any case.
    if ((t_widget.flags & kTQWidgetFlagTimerPending) != 0 && HostIsOpen(t_host) && g_ui_driver != nullptr)
        g_ui_driver->cancelMessageFor(t_host->getHandle(), TQNAME("internal"), widget);
    t_widget.flags &= uint8_t(~(kTQWidgetFlagTimerPending | kTQWidgetFlagTimerDeferred));
}

// A host makes a root, null makes a child. On success the caller owns the new reference; on
// failure r_widget is left untouched.
bool MakeWidget(TQWidget *host, TQNameRef kind, TQValueRef &r_widget)
{
    if (!TQWidgetTypesEnsure())
        return false;
    TQValueRef t_value = nullptr;
    // Tested before the value exists: releasing a value runs the body's destructor, and the body
    // is not constructed until further down.
    if (host != nullptr && host->getHandle() == nullptr)
        return TQErrorThrowOutOfMemory();
    if (!TQValueCreateCustom(kTQWidgetTypeInfo, kBodySize, t_value))
        return false;
    void *t_body = TQValueGetCustomBody(t_value);
    if (host != nullptr)
        new (t_body) Root(host->getHandle()->retain());
    else
        new (t_body) Child();
    TQWidgetBase &t_widget = TQWidgetGet(t_value);

    TQScriptModuleRef t_module = nullptr;
    if (!TQScriptLookupModule(kind, t_module))
    {
        TQErrorThrowGenericWithMessage(TQSTR("unknown module '%{module}'"), "module", static_cast<TQValueRef>(kind),
                                       static_cast<const char *>(nullptr));
        TQValueRelease(t_value);
        return false;
    }
    if (!TQScriptEnsureModuleIsUsable(t_module) || !TQScriptCreateInstanceOfModule(t_module, t_widget.instance))
    {
        TQValueRelease(t_value);
        return false;
    }
    // Links the instance back to its value before OnCreate, the first handler to run, is called.
    TQScriptSetInstanceHostPointer(t_widget.instance, t_value);
    if (!TQWidgetCallBlocked(t_value, TQNAME("OnCreate"), nullptr, 0, nullptr))
    {
        // Reported or dropped already; "OnDestroy" must not follow a failed
        // "OnCreate".
        TQScriptReleaseInstance(t_widget.instance);
        // A null instance makes TQWidgetDestroy return at once when the value goes, and that is
        // what keeps OnDestroy from running.
        t_widget.instance = nullptr;
        TQValueRelease(t_value);
        return false;
    }
    r_widget = t_value;
    return true;
}

// Every widget of the tree, parent before children.
template <typename Visit> void WalkTree(TQValueRef widget, Visit &visit)
{
    // The children are walked in place, without a copy, so visit must not add or remove any.
    visit(widget);
    TQProperListRef t_children = TQWidgetGet(widget).children;
    if (t_children == nullptr)
        return;
    for (uindex_t i = 0; i < TQProperListGetLength(t_children); i++)
        WalkTree(TQProperListFetchElementAtIndex(t_children, i), visit);
}

// Looks at direct children only, by identity; r_index is left unchanged when the child is not
// found.
bool IndexOfChild(TQValueRef parent, TQValueRef child, uindex_t &r_index)
{
    TQProperListRef t_children = TQWidgetGet(parent).children;
    if (t_children == nullptr)
        return false;
    for (uindex_t i = 0; i < TQProperListGetLength(t_children); i++)
        if (TQProperListFetchElementAtIndex(t_children, i) == child)
        {
            r_index = i;
            return true;
        }
    return false;
}

// Clamped before the cast, since converting a double outside the target's range is undefined:
// 40000 gives 32767.
int16_t ClampCoordinate(double value)
{
    return int16_t(std::clamp(value, -32768.0, 32767.0));
}

// A negative size becomes 0, and 70000 becomes 65535.
uint16_t ClampSize(double value)
{
    return uint16_t(std::clamp(value, 0.0, 65535.0));
}

}  // namespace

// Creates the type at the first call and merely confirms it afterwards; MakeWidget calls it before
// each creation.
bool TQWidgetTypesEnsure()
{
    if (kTQWidgetTypeInfo != nullptr)
        return true;
    return TQNamedCustomTypeInfoCreate(TQNAME("com.kestrix.widget.Widget"), kTQNullTypeInfo, &kWidgetCallbacks,
                                       kTQWidgetTypeInfo);
}

void TQWidgetTypesFinalize()
{
    if (kTQWidgetTypeInfo != nullptr)
        TQValueRelease(kTQWidgetTypeInfo);
    // Reset so that a later TQWidgetTypesEnsure makes the type anew instead of using the released
    // one.
    kTQWidgetTypeInfo = nullptr;
}

TQTypeInfoRef TQWidgetTypeInfo()
{
    return kTQWidgetTypeInfo;
}

bool TQWidgetIsWidget(TQValueRef value)
{
    return value != nullptr && kTQWidgetTypeInfo != nullptr && TQValueGetTypeInfo(value) == kTQWidgetTypeInfo;
}

// The value must be a widget; nothing is checked here. The body is read directly as TQWidgetBase,
// which relies on that base sitting at the start of both Root and Child: another base put ahead of
// it would break each access.
TQWidgetBase &TQWidgetGet(TQValueRef widget)
{
    return *std::launder(static_cast<TQWidgetBase *>(TQValueGetCustomBody(widget)));
}

// The host must not be null, or MakeWidget would make a child instead.
bool TQWidgetCreateRoot(TQWidget *host, TQNameRef kind, TQValueRef &r_widget)
{
    return MakeWidget(host, kind, r_widget);
}

bool TQWidgetCreateChild(TQNameRef kind, TQValueRef &r_widget)
{
    return MakeWidget(nullptr, kind, r_widget);
}

// Can be called ahead of the last release: the instance is null afterwards, so the second call,
// from DestroyValue, returns at once. The children are let go before OnDestroy runs, while the
// annotations last until after it.
void TQWidgetDestroy(TQValueRef widget)
{
    TQWidgetBase &t_widget = TQWidgetGet(widget);
    if (t_widget.instance == nullptr)
        return;
    t_widget.flags |= kTQWidgetFlagDestroying;
    CancelPendingTimer(widget);
    if (t_widget.children != nullptr)
    {
        // A child that is referenced elsewhere outlives the list, and its weak owner must not be
        // left pointing at a destroyed parent.
        for (uindex_t i = 0; i < TQProperListGetLength(t_widget.children); i++)
            ChildOf(TQProperListFetchElementAtIndex(t_widget.children, i)).m_owner = nullptr;
        TQValueRelease(t_widget.children);
        t_widget.children = nullptr;
    }
    // Nothing can be reported for a value that is going away.
    TQEngineBlockScriptAccess();
    TQValueRef t_result = nullptr;
    if (TQScriptCallHandlerOfInstanceIfFound(t_widget.instance, TQNAME("OnDestroy"), nullptr, 0, t_result))
        TQValueRelease(t_result);
    else
        DropPendingError();
    TQEngineUnblockScriptAccess();
    TQScriptReleaseInstance(t_widget.instance);
    t_widget.instance = nullptr;
    if (t_widget.annotations != nullptr)
        TQValueRelease(t_widget.annotations);
    t_widget.annotations = nullptr;
}

// Places a new child, or moves one that is already in this parent. With a relative, flag puts the
// child just before it in the list, otherwise just after. Without one, flag means the start of the
// list, painted first and so lowest, otherwise the end, on top.
bool TQWidgetPlace(TQValueRef parent, TQValueRef child, TQValueRef relative, bool flag)
{
    TQWidgetBase &t_parent = TQWidgetGet(parent);
    Child &t_child = ChildOf(child);
    if (TQWidgetGet(child).isRoot())
        return TQErrorThrowGeneric(TQSTR("Widget is already placed inside another widget"));
    if (t_parent.children == nullptr && !TQProperListCreateMutable(t_parent.children))
        return false;
    // An index into the list as it stands now, before a moved child is taken out.
    uindex_t t_target = 0;
    if (relative != nullptr)
    {
        if (!IndexOfChild(parent, relative, t_target))
            return TQErrorThrowGeneric(TQSTR("Relative widget is not a child of this widget"));
        if (!flag)
            t_target += 1;
    }
    else
        t_target = flag ? 0 : TQProperListGetLength(t_parent.children);
    bool t_was_placed = t_child.m_owner != nullptr;
    if (t_was_placed)
    {
        if (t_child.m_owner != parent)
            return TQErrorThrowGeneric(TQSTR("Widget is already placed inside another widget"));
        // Moving a widget next to itself changes nothing, so no handler runs and nothing is
        // redrawn.
        if (child == relative)
            return true;
        uindex_t t_old = 0;
        if (IndexOfChild(parent, child, t_old))
        {
            // The list holds a reference that must outlive the move.
            TQValueRetain(child);
            bool t_removed = TQProperListRemoveElement(t_parent.children, t_old);
            if (!t_removed)
            {
                TQValueRelease(child);
                return false;
            }
            // Taking the child out shifts the later elements down by one. In A, B, C, moving A
            // after C gives target 3; A leaves index 0, the target becomes 2, and the result is B,
            // C, A.
            if (t_old < t_target)
                t_target -= 1;
            bool t_inserted = TQProperListInsertElement(t_parent.children, child, t_target);
            TQValueRelease(child);
            if (!t_inserted)
            {
                // Lost from the list: it is no longer placed.
                t_child.m_owner = nullptr;
                return false;
            }
        }
    }
    else
    {
        // Refuses a child that is the parent or one of its ancestors. That would close a loop, and
        // the climbs along the owners would never end.
        if (child == parent || TQWidgetIsDescendant(child, parent))
            return TQErrorThrowGeneric(TQSTR("Widget is already placed inside another widget"));
        if (!TQProperListInsertElement(t_parent.children, child, t_target))
            return false;
        // Set only once the list holds the child, and before the opening below, which needs the
        // owner to find the host.
        t_child.m_owner = parent;
    }
    if (HostIsOpen(t_parent.getHost()))
        TQWidgetOpen(child);
    if (TQWidgetEventManager *t_manager = TQWidgetGetEventManager())
        t_manager->widgetPlaced(child);
    TQWidgetRedraw(child);
    return true;
}

bool TQWidgetUnplace(TQValueRef parent, TQValueRef child)
{
    // Membership first: a widget that is not ours must not be closed.
    uindex_t t_index = 0;
    if (!IndexOfChild(parent, child, t_index))
        return TQErrorThrowGeneric(TQSTR("Widget is not a child of this widget"));
    // Closed while still placed: without its owner the child has no host, and neither the native
    // layer nor a queued timer could be reached.
    if (HostIsOpen(TQWidgetGet(parent).getHost()))
        TQWidgetClose(child);
    TQProperListRef t_children = TQWidgetGet(parent).children;
    // The close may have run handlers that moved the child.
    if (!IndexOfChild(parent, child, t_index))
        return TQErrorThrowGeneric(TQSTR("Widget is not a child of this widget"));
    // The list's reference may be the last one, and the child is still used after its removal.
    TQValueRetain(child);
    if (!TQProperListRemoveElement(t_children, t_index))
    {
        TQValueRelease(child);
        return false;
    }
    // Must come before the owner is cleared, because the redraw climbs through it to the root.
    TQWidgetRedraw(child);
    ChildOf(child).m_owner = nullptr;
    if (TQWidgetEventManager *t_manager = TQWidgetGetEventManager())
        t_manager->widgetRemoved(child, parent);
    TQValueRelease(child);
    return true;
}

// The caller owns the reference it gets in either case; a widget that never had children gives the
// shared empty list.
bool TQWidgetCopyChildren(TQValueRef widget, TQProperListRef &r_children)
{
    TQProperListRef t_children = TQWidgetGet(widget).children;
    if (t_children == nullptr)
    {
        r_children = static_cast<TQProperListRef>(TQValueRetain(kTQEmptyProperList));
        return true;
    }
    return TQProperListCopy(t_children, r_children);
}

// A widget counts as its own descendant, since the climb starts at the widget itself.
bool TQWidgetIsDescendant(TQValueRef ancestor, TQValueRef widget)
{
    for (TQValueRef t_widget = widget; t_widget != nullptr; t_widget = TQWidgetGet(t_widget).getOwner())
        if (t_widget == ancestor)
            return true;
    return false;
}

bool TQWidgetSetFrame(TQValueRef child, float x, float y, float width, float height)
{
    if (TQWidgetGet(child).isRoot())
        return TQErrorThrowGeneric(TQSTR("A root widget takes its geometry from its widget object"));
    TQGRectangle &t_frame = ChildOf(child).m_frame;
    if (t_frame.x == x && t_frame.y == y && t_frame.width == width && t_frame.height == height)
        return true;
    // Stored before the handler is called, so that OnGeometryChanged already sees the new frame.
    // Setting an equal frame calls nothing.
    t_frame = {x, y, width, height};
    return TQWidgetCallHandler(child, TQNAME("OnGeometryChanged"), nullptr, 0, nullptr);
}

bool TQWidgetSetDisabled(TQValueRef child, bool disabled)
{
    if (TQWidgetGet(child).isRoot())
        return TQErrorThrowGeneric(TQSTR("A root widget takes its disabled state from its widget object"));
    Child &t_child = ChildOf(child);
    if (t_child.m_disabled == disabled)
        return true;
    t_child.m_disabled = disabled;
    return TQWidgetNotifyTree(child, TQNAME("OnParentPropertyChanged"));
}

// Adds each frame's origin up to and including the root's, so the result is in the coordinates of
// the host's own rectangle. With a child at 10,5 in a root at 100,50, the point 1,2 becomes
// 111,57.
TQGPoint TQWidgetMapPointToHost(TQValueRef widget, float x, float y)
{
    for (TQValueRef t_widget = widget; t_widget != nullptr; t_widget = TQWidgetGet(t_widget).getOwner())
    {
        TQGRectangle t_frame = TQWidgetGet(t_widget).getFrame();
        x += t_frame.x;
        y += t_frame.y;
    }
    return {x, y};
}

// The inverse: there are only offsets, so mapping 0,0 gives the whole shift. For that same child
// it is 110,55, and 111,57 becomes 1,2 again.
TQGPoint TQWidgetMapPointFromHost(TQValueRef widget, float x, float y)
{
    TQGPoint t_origin = TQWidgetMapPointToHost(widget, 0, 0);
    return {x - t_origin.x, y - t_origin.y};
}

// The first handler failure ends the opening, and the native layer is then not attached.
bool TQWidgetOpen(TQValueRef widget)
{
    if (!TQWidgetNotifyTree(widget, TQNAME("OnOpen")))
        return false;
    if (!TQWidgetCallHandler(widget, TQNAME("OnAttach"), nullptr, 0, nullptr))
        return false;
    TQWidget *t_host = TQWidgetGet(widget).getHost();
    if (t_host != nullptr && t_host->getNativeLayer() != nullptr)
        t_host->attachNativeLayer();
    return true;
}

// Detaches first, then closes the children from last to first, and sends the widget's own OnClose
// after theirs. A failing OnDetach ends the close there; a failure in a child or in OnClose is
// remembered while the rest goes on.
bool TQWidgetClose(TQValueRef widget)
{
    TQWidgetBase &t_widget = TQWidgetGet(widget);
    TQWidget *t_host = t_widget.getHost();
    if (t_host != nullptr && t_host->getNativeLayer() != nullptr)
        t_host->detachNativeLayer();
    if (!TQWidgetCallHandler(widget, TQNAME("OnDetach"), nullptr, 0, nullptr))
        return false;
    bool t_success = true;
    if (t_widget.children != nullptr)
        for (uindex_t i = TQProperListGetLength(t_widget.children); i > 0; i--)
            if (!TQWidgetClose(TQProperListFetchElementAtIndex(t_widget.children, i - 1)))
                t_success = false;
    if (!TQWidgetCallHandler(widget, TQNAME("OnClose"), nullptr, 0, nullptr))
        t_success = false;
    // Comes last so that a timer scheduled by one of the handlers above is dropped too.
    CancelPendingTimer(widget);
    return t_success;
}

// Does nothing, without an error, when the host is not open. The firing comes back as an
// "internal" message to the host that carries the widget.
void TQWidgetScheduleTimer(TQValueRef widget, double seconds)
{
    TQWidgetBase &t_widget = TQWidgetGet(widget);
    TQWidget *t_host = t_widget.getHost();
    if (!HostIsOpen(t_host) || g_ui_driver == nullptr)
        return;
    // A negative or absurd delay fires as soon as it can.
    double t_milliseconds = seconds * 1000;
    // 0.25 seconds gives 250 and -1 gives 0. A NaN fails the comparison and gives 0 as well.
    // Values too large for 32 bits are capped, at about 49.7 days, before the cast.
    uint32_t t_delay = t_milliseconds > 0 ? uint32_t(std::min(t_milliseconds, 4294967295.0)) : 0;
    if (!g_ui_driver->sendMessageAfter(t_host->getHandle(), widget, TQNAME("internal"), t_delay))
        return;
    t_widget.flags = uint8_t((t_widget.flags | kTQWidgetFlagTimerPending) & ~kTQWidgetFlagTimerDeferred);
}

void TQWidgetCancelTimer(TQValueRef widget)
{
    if ((TQWidgetGet(widget).flags & kTQWidgetFlagTimerPending) != 0 && HostIsOpen(TQWidgetGet(widget).getHost()))
        CancelPendingTimer(widget);
}

bool TQWidgetFireTimer(TQValueRef widget)
{
    TQWidgetBase &t_widget = TQWidgetGet(widget);
    // Cleared before OnTimer runs, so that the flag set by a handler that schedules the next timer
    // is kept.
    t_widget.flags &= uint8_t(~kTQWidgetFlagTimerPending);
    TQWidget *t_host = t_widget.getHost();
    TQStack *t_stack = t_host != nullptr ? t_host->getStackObject() : nullptr;
    // The stack decides which tool holds for this host; without a stack the global tool counts.
    uint32_t t_tool = t_stack != nullptr ? t_stack->getEffectiveTool(t_host) : g_tool;
    if (t_tool == kBrowseTool)
        return TQWidgetCallHandler(widget, TQNAME("OnTimer"), nullptr, 0, nullptr);
    // TQWidgetToolChanged looks for this mark and queues the firing again when the browse tool
    // returns.
    t_widget.flags |= kTQWidgetFlagTimerDeferred;
    return true;
}

void TQWidgetToolChanged(TQValueRef widget, uint32_t tool)
{
    if (tool != kBrowseTool)
    {
        TQWidgetNotifyTree(widget, TQNAME("OnStartEditing"));
        return;
    }
    // Queues a deferred firing again with no delay instead of calling OnTimer here, where the
    // handler could change the lists that WalkTree is going through.
    auto t_repost = [](TQValueRef p_widget) {
        TQWidgetBase &t_widget = TQWidgetGet(p_widget);
        if ((t_widget.flags & kTQWidgetFlagTimerDeferred) == 0)
            return;
        t_widget.flags &= uint8_t(~kTQWidgetFlagTimerDeferred);
        TQWidget *t_host = t_widget.getHost();
        if (t_host != nullptr && g_ui_driver != nullptr &&
            g_ui_driver->sendMessageAfter(t_host->getHandle(), p_widget, TQNAME("internal"), 0))
            t_widget.flags |= kTQWidgetFlagTimerPending;
    };
    WalkTree(widget, t_repost);
}

// The caller gets a new reference. A name that was never set gives the null value, just like one
// that was set to null.
bool TQWidgetGetAnnotation(TQValueRef widget, TQNameRef name, TQValueRef &r_value)
{
    TQArrayRef t_annotations = TQWidgetGet(widget).annotations;
    TQValueRef t_value = nullptr;
    if (t_annotations != nullptr && TQArrayFetchValue(t_annotations, true, name, t_value))
        r_value = TQValueRetain(t_value);
    else
        r_value = TQValueRetain(kTQNull);
    return true;
}

bool TQWidgetSetAnnotation(TQValueRef widget, TQNameRef name, TQValueRef value)
{
    TQWidgetBase &t_widget = TQWidgetGet(widget);
    if (t_widget.annotations == nullptr && !TQArrayCreateMutable(t_widget.annotations))
        return false;
    // A null pointer is stored as the null value; the name is not removed.
    return TQArrayStoreValue(t_widget.annotations, true, name, value != nullptr ? value : kTQNull);
}

// Paints the widget, then its children in list order on top of it, clipped to its frame. A failure
// is passed on in the result but does not stop the siblings. After the save there must be no early
// return, or the context and the current canvas would stay changed for the caller.
bool TQWidgetDraw(TQValueRef widget, TQGContext *context)
{
    TQValueRef t_previous = nullptr;
    TQValueRef t_canvas = nullptr;
    if (!TQCanvasBeginCurrent(context, t_previous, t_canvas))
    {
        ReportOrDrop(TQWidgetGet(widget).getHost());
        return false;
    }
    TQWidgetBase &t_widget = TQWidgetGet(widget);
    TQWidget *t_host = t_widget.getHost();
    TQGRectangle t_frame = t_widget.getFrame();
    TQGContextSave(context);
    // The frame is in the parent's coordinates, so the clip must precede the translation: for a
    // frame at 10,5 it would otherwise start at 20,10.
    TQGContextClipToRect(context, t_frame);
    TQGContextTranslateCTM(context, t_frame.x, t_frame.y);
    bool t_success = true;
    if (t_host != nullptr && t_host->getNativeLayer() != nullptr)
    {
        // The layer's own view shows the widget; nothing is painted here.
    }
    else
    {
        TQEngineBlockScriptAccess();
        TQValueRef t_result = nullptr;
        t_success = TQScriptCallHandlerOfInstanceIfFound(t_widget.instance, TQNAME("OnPaint"), nullptr, 0, t_result);
        // Must happen whether or not OnPaint succeeded, and comes before the children, which block
        // for themselves.
        TQEngineUnblockScriptAccess();
        if (t_success)
            TQValueRelease(t_result);
        else
            ReportOrDrop(t_host);
        if (t_widget.children != nullptr)
            for (uindex_t i = 0; i < TQProperListGetLength(t_widget.children); i++)
                if (!TQWidgetDraw(TQProperListFetchElementAtIndex(t_widget.children, i), context))
                    t_success = false;
    }
    TQGContextRestore(context);
    TQCanvasEndCurrent(t_previous);
    return t_success;
}

// Takes the point in the coordinates of the widget's frame, that is, the parent's. A miss is a
// success with null found. The widget found is borrowed.
bool TQWidgetHitTest(TQValueRef widget, float x, float y, TQValueRef &r_found)
{
    r_found = nullptr;
    TQWidgetBase &t_widget = TQWidgetGet(widget);
    TQGRectangle t_frame = t_widget.getFrame();
    // The right and bottom edges are outside: with x 10 and width 20, 10 hits and 30 misses. The
    // negated test also makes a NaN miss.
    if (!(x >= t_frame.x && y >= t_frame.y && x < t_frame.x + t_frame.width && y < t_frame.y + t_frame.height))
        return true;
    float t_x = x - t_frame.x;
    float t_y = y - t_frame.y;
    // Last to first, the reverse of painting, so the topmost child wins. Parts of a child outside
    // this frame are never reached, just as they are clipped when painted.
    if (t_widget.children != nullptr)
        for (uindex_t i = TQProperListGetLength(t_widget.children); i > 0; i--)
        {
            TQValueRef t_found = nullptr;
            if (!TQWidgetHitTest(TQProperListFetchElementAtIndex(t_widget.children, i - 1), t_x, t_y, t_found))
                return false;
            if (t_found != nullptr)
            {
                r_found = t_found;
                return true;
            }
        }
    r_found = widget;
    return true;
}

// Marks the root's whole frame, whichever widget of the tree asked. A widget without a root above
// it is ignored.
void TQWidgetRedraw(TQValueRef widget)
{
    TQValueRef t_widget = widget;
    while (!TQWidgetGet(t_widget).isRoot())
    {
        t_widget = TQWidgetGet(t_widget).getOwner();
        if (t_widget == nullptr)
            return;
    }
    TQWidget *t_host = TQWidgetGet(t_widget).getHost();
    if (t_host == nullptr)
        return;
    TQGRectangle t_frame = TQWidgetGet(t_widget).getFrame();
    double t_left = std::floor(t_frame.x);
    double t_top = std::floor(t_frame.y);
    TQRectangle t_rect;
    t_rect.x = ClampCoordinate(t_left);
    t_rect.y = ClampCoordinate(t_top);
    // Rounded outwards, from the floor of the left edge to the ceiling of the right, so that no
    // partly covered pixel is missed: x 10.5 with width 20.2 gives 10 and 21.
    t_rect.width = ClampSize(std::ceil(double(t_frame.x) + t_frame.width) - t_left);
    t_rect.height = ClampSize(std::ceil(double(t_frame.y) + t_frame.height) - t_top);
    t_host->layerRedrawRect(t_rect);
}

// Climbs to the top of the tree and signals its host; in a tree that has not been placed the top
// is a child without a host, and nothing happens.
void TQWidgetSignalChanged(TQValueRef widget)
{
    TQValueRef t_widget = widget;
    while (TQWidgetGet(t_widget).getOwner() != nullptr)
        t_widget = TQWidgetGet(t_widget).getOwner();
    TQWidget *t_host = TQWidgetGet(t_widget).getHost();
    if (t_host != nullptr)
        t_host->signalPropertyChanged(0);
}
