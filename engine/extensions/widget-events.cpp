// The widget event manager over the real tree: hosts are widget objects on
// cards, widgets are widget values, events are handlers of their module
// instances.
#include "engine/extensions/widget-events.h"

#include "engine/extensions/widget-event-manager.h"
#include "engine/extensions/widget-natives.h"
#include "engine/extensions/widget-tree.h"
#include "engine/objects/control/control.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/stack/tooltip.h"
#include "engine/objects/widget/widget.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/globals.h"
#include "script-vm/script-object.h"
#include "script-vm/script-vm.h"

#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <new>

namespace
{

// In the order of TQWidgetTouchPhase, from start at 0 to cancel at 3, though handlesTouches only
// asks whether one of them is exported, so there the order does not matter.
const char *const kTouchHandlers[] = {"OnTouchStart", "OnTouchMove", "OnTouchFinish", "OnTouchCancel"};

// Asks the module for the handler's definition and runs nothing. A widget without an instance
// exports nothing, so callers need not check for an instance first.
bool Exports(TQValueRef widget, TQNameRef name)
{
    TQScriptInstanceRef t_instance = TQWidgetGet(widget).instance;
    if (t_instance == nullptr)
        return false;
    TQTypeInfoRef t_type = nullptr;
    return TQScriptQueryHandlerOfModule(TQScriptGetModuleOfInstance(t_instance), name, t_type);
}

uint32_t ToolOf(TQWidget *host)
{
    // The stack is asked about this host in particular; a host without a stack object answers from
    // its own getStackTool instead.
    TQStack *t_stack = host->getStackObject();
    return t_stack != nullptr ? t_stack->getEffectiveTool(host) : host->getStackTool();
}

// Keeps no state of its own: each call goes on to the host object or to the widget behind the
// value, so a single instance serves every host. The manager holds it by reference, so it has to
// outlive the manager.
class Tree : public TQWidgetEventTree
{
public:
    TQValueRef getRoot(TQWidget *host) override { return host->getWidgetRoot(); }
    TQWidget *getHost(TQValueRef widget) override { return TQWidgetGet(widget).getHost(); }
    TQValueRef getOwner(TQValueRef widget) override { return TQWidgetGet(widget).getOwner(); }
    TQValueRef hitTest(TQWidget *host, float x, float y) override
    {
        // A host without a root and a hit test that answers false both give null; t_found is used
        // only after the test has answered true.
        TQValueRef t_root = host->getWidgetRoot();
        TQValueRef t_found = nullptr;
        if (t_root == nullptr || !TQWidgetHitTest(t_root, x, y, t_found))
            return nullptr;
        return t_found;
    }
    bool sendEvent(TQValueRef widget, TQNameRef name, TQValueRef *arguments, uindex_t count, bool &r_pass) override
    {
        return TQWidgetSendEvent(widget, name, arguments, count, r_pass);
    }
    bool handlesTouches(TQValueRef widget) override
    {
        for (const char *t_name : kTouchHandlers)
            if (Exports(widget, TQNAME(t_name)))
                return true;
        return false;
    }
    bool isRunMode(TQWidget *host) override
    {
        // Under the help tool isRunMode is true while isBrowseTool is false; under a tool that is
        // neither browse nor help both are false.
        uint32_t t_tool = ToolOf(host);
        return t_tool == kTQToolBrowse || t_tool == kTQWidgetHelpTool;
    }
    bool isBrowseTool(TQWidget *host) override { return ToolOf(host) == kTQToolBrowse; }
    bool isOnSelectionHandle(TQWidget *host, float x, float y) override
    {
        // The selected bit comes first, so an unselected host is never asked for its handles. The
        // casts cut the fraction towards zero, 10.7 becoming 10 and -0.5 becoming 0, and need
        // coordinates within the int16_t range.
        return (host->getState() & kTQObjectStateSelected) != 0 && host->handleAtPoint(int16_t(x), int16_t(y)) != 0;
    }
    uint32_t getEventTime() override { return g_event_time; }
    void setPressed(TQWidget *host, bool pressed) override { host->setState(pressed, kTQControlStatePressed); }
    void pointerGained(TQWidget *host) override { host->mouseEnter(); }
    void pointerLost(TQWidget *host) override
    {
        // The mouse control may be another object by now, or none. Without the comparison, a host
        // losing the pointer would release a control that it does not hold.
        if (g_mouse_control != nullptr && g_mouse_control->get() == host)
            host->releaseMouseControl();
    }
    void showTooltip(TQWidget *host) override
    {
        if (TQTooltip *t_tooltip = TQTooltipGet())
            t_tooltip->setText(host->getTooltip());
    }
    bool controlMouseDown(TQWidget *host, uint16_t button, bool double_press) override
    {
        return host->controlMouseDown(button, double_press);
    }
    bool controlMouseUp(TQWidget *host, uint16_t button, bool released_outside, bool double_release) override
    {
        return host->controlMouseUp(button, released_outside, double_release);
    }
    void open(TQValueRef root) override { (void)TQWidgetOpen(root); }
    void close(TQValueRef root) override { (void)TQWidgetClose(root); }
    void toolChanged(TQValueRef root, uint32_t tool) override { TQWidgetToolChanged(root, tool); }
    void visibilityChanged(TQValueRef root, bool visible) override
    {
        // The two boolean constants are borrowed here, neither retained nor released. The null
        // result pointer means the handler's answer is not wanted, and its failure does not reach
        // the manager.
        TQValueRef t_visible = visible ? kTQTrue : kTQFalse;
        (void)TQWidgetCallHandler(root, TQNAME("OnVisibilityChanged"), &t_visible, 1, nullptr);
    }
    void fireTimer(TQValueRef widget) override { (void)TQWidgetFireTimer(widget); }
};

Tree *s_tree = nullptr;

// The manager's entry points for the widget objects; a widget object
// reaches them only while the manager exists.
TQWidgetEventManager &Manager()
{
    return *TQWidgetGetEventManager();
}

// Filled by position, so the entries must stay in the order of the fields of
// TQWidgetEventOperations. Several share a signature, mouseDown and mouseDoubleDown for one, and
// swapping those would still compile. The lambdas capture nothing and look the manager up at each
// call, so the table itself never holds a stale pointer.
const TQWidgetEventOperations kEventOperations = {
    [](TQWidget *host, int16_t x, int16_t y) { return Manager().mouseMove(host, x, y); },
    [](TQWidget *host, uint16_t button) { return Manager().mouseDown(host, button); },
    [](TQWidget *host, uint16_t button) { return Manager().mouseDoubleDown(host, button); },
    [](TQWidget *host, uint16_t button, bool outside) { return Manager().mouseUp(host, button, outside); },
    [](TQWidget *host, uint16_t button) { return Manager().mouseDoubleUp(host, button); },
    [](TQWidget *host) { Manager().hostLeft(host); },
    [](TQWidget *host, TQStringRef text, uint32_t key) { return Manager().keyDown(host, text, key); },
    [](TQWidget *host, TQStringRef text, uint32_t key) { return Manager().keyUp(host, text, key); },
    [](TQWidget *host, TQStringRef text, uint32_t key) { return Manager().keyPress(host, text, key); },
    [](TQWidget *host, TQStringRef text, uint32_t key) { return Manager().keyRelease(host, text, key); },
    [](TQWidget *host, uint32_t tool) { Manager().hostOpened(host, tool); },
    [](TQWidget *host) { Manager().hostClosing(host); },
    [](TQWidget *host, bool visible) { Manager().hostVisibilityChanged(host, visible); },
    [](TQWidget *host, uint32_t tool) { Manager().toolChanged(host, tool); },
};

}  // namespace

// Two answers at once: the return value tells whether the handler failed, r_pass whether the event
// may go on. A handler that gives false makes this return true with r_pass false, and a missing
// handler makes both true.
bool TQWidgetSendEvent(TQValueRef widget, TQNameRef name, TQValueRef *arguments, uindex_t count, bool &r_pass)
{
    // Set before the first exit so that a missing handler lets the event through. It also stays
    // true after a failure, so callers must look at the return value before trusting it.
    r_pass = true;
    if (!Exports(widget, name))
        return true;
    TQValueRef t_result = nullptr;
    if (!TQWidgetCallHandler(widget, name, arguments, count, &t_result))
    {
        // Without a host nobody has heard of the failure: it goes no further.
        if (TQWidgetGet(widget).getHost() == nullptr)
        {
            // The caught error is owned here and has to be released. With a host the error is left
            // alone.
            TQErrorRef t_error = nullptr;
            if (TQErrorCatch(t_error))
                TQValueRelease(t_error);
        }
        return false;
    }
    // Compared by identity with the one true constant: a handler that returns nothing, or some
    // other value, has kept the event.
    r_pass = t_result == kTQTrue;
    TQValueRelease(t_result);
    return true;
}

bool TQWidgetCallHandlerWithList(TQValueRef widget, TQNameRef name, TQProperListRef arguments)
{
    uindex_t t_count = arguments != nullptr ? TQProperListGetLength(arguments) : 0;
    TQValueRef *t_arguments = nullptr;
    if (t_count != 0)
    {
        // Handler calls take a plain array, so the list is copied into one. Each element is
        // retained for the length of the call, so a handler that causes the list to be released
        // cannot free an argument still in use. An empty or null list skips the allocation and
        // passes a null array with count 0.
        t_arguments = new (std::nothrow) TQValueRef[t_count];
        if (t_arguments == nullptr)
            return TQErrorThrowOutOfMemory();
        for (uindex_t i = 0; i < t_count; i++)
            t_arguments[i] = TQValueRetain(TQProperListFetchElementAtIndex(arguments, i));
    }
    bool t_success = TQWidgetCallHandler(widget, name, t_arguments, t_count, nullptr);
    for (uindex_t i = 0; i < t_count; i++)
        TQValueRelease(t_arguments[i]);
    delete[] t_arguments;
    return t_success;
}

bool TQWidgetPostToParent(TQStringRef event, TQProperListRef arguments)
{
    // The sender is whichever widget is running a handler now, which is why a post from outside
    // widget handlers is an error, while a post from a widget without an owner succeeds and does
    // nothing. For the event "Changed" the owner's "OnChanged" is called.
    TQValueRef t_current = TQWidgetGetCurrent();
    if (t_current == nullptr)
        return TQErrorCreateAndThrow(kTQWidgetNoCurrentWidgetErrorTypeInfo, nullptr);
    TQValueRef t_owner = TQWidgetGet(t_current).getOwner();
    if (t_owner == nullptr)
        return true;
    TQStringRef t_text = nullptr;
    TQNameRef t_name = nullptr;
    if (!TQStringFormat(t_text, "On%@", event) || !TQNameCreateAndRelease(t_text, t_name))
        return false;
    // The parent's handler may unplace either of them.
    TQValueRetain(t_owner);
    // The current widget is needed for as long as it stands as the event target, so its reference
    // is given back only after the old target has been restored.
    TQValueRetain(t_current);
    TQWidgetEventManager *t_manager = TQWidgetGetEventManager();
    TQValueRef t_saved = t_manager != nullptr ? t_manager->exchangeEventTarget(t_current) : nullptr;
    // The parent's failure is reported on its host; the post itself went.
    (void)TQWidgetCallHandlerWithList(t_owner, t_name, arguments);
    // Posts can nest inside an event walk or inside another post. Putting the saved target back
    // lets the outer handler see its own target again once this call returns. Without a manager
    // there is no target to exchange, but the handler is still called.
    if (t_manager != nullptr)
        (void)t_manager->exchangeEventTarget(t_saved);
    TQValueRelease(t_name);
    TQValueRelease(t_current);
    TQValueRelease(t_owner);
    return true;
}

void TQWidgetEventsInitialize()
{
    // A second call changes nothing: the existing manager stays, with the limits it was made with.
    if (TQWidgetGetEventManager() != nullptr)
        return;
    s_tree = new (std::nothrow) Tree();
    TQWidgetEventManager *t_manager =
        s_tree != nullptr ? new (std::nothrow)
                                TQWidgetEventManager(*s_tree, uint16_t(g_doubleclickinterval), float(g_doubleclickdelta))
                          : nullptr;
    // Reached when either allocation failed. The tree is dropped too and no operations are
    // installed, so no host can reach Manager() while there is no manager.
    if (t_manager == nullptr)
    {
        delete s_tree;
        s_tree = nullptr;
        return;
    }
    TQWidgetSetEventManager(t_manager);
    TQWidgetSetEventOperations(&kEventOperations);
}

void TQWidgetEventsFinalize()
{
    // The order matters. The operations go first, because Manager() dereferences its pointer
    // unchecked; the tree goes last, because the manager refers to it until its own end.
    TQWidgetSetEventOperations(nullptr);
    delete TQWidgetGetEventManager();
    TQWidgetSetEventManager(nullptr);
    delete s_tree;
    s_tree = nullptr;
}
