// How the host calls a widget's handlers: the current widget kept by the
// virtual machine's host hooks, script-object access blocked for life-cycle
// and paint handlers, and failures reported on the widget object.
#include "engine/extensions/engine-module.h"
#include "engine/extensions/widget-tree.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/widget/widget.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/message-parameters.h"
#include "engine/runtime/object-handle.h"
#include "script-vm/script-vm.h"

#include "foundation/error.h"
#include "foundation/name.h"

namespace {

// Retained while its handler runs, so that the value outlives its last
// other holder letting go inside the handler.
TQValueRef s_current = nullptr;

uintptr_t HookBefore(TQScriptInstanceRef, void *host_pointer)
{
    TQValueRef t_widget = static_cast<TQValueRef>(host_pointer);
    TQValueRef t_previous = s_current;
    if ((TQWidgetGet(t_widget).flags & kTQWidgetFlagDestroying) == 0)
        TQValueRetain(t_widget);
    s_current = t_widget;
    if (TQWidget *t_host = TQWidgetGet(t_widget).getHost())
        t_host->lockScript();
    return reinterpret_cast<uintptr_t>(t_previous);
}

void HookAfter(TQScriptInstanceRef, void *host_pointer, uintptr_t word)
{
    TQValueRef t_widget = static_cast<TQValueRef>(host_pointer);
    if (TQWidget *t_host = TQWidgetGet(t_widget).getHost())
        t_host->unlockScript();
    s_current = reinterpret_cast<TQValueRef>(word);
    if ((TQWidgetGet(t_widget).flags & kTQWidgetFlagDestroying) == 0)
        TQValueRelease(t_widget);
}

bool Call(TQValueRef widget, TQNameRef name, TQValueRef *arguments, uindex_t count, TQValueRef *r_result)
{
    TQScriptInstanceRef t_instance = TQWidgetGet(widget).instance;
    if (t_instance == nullptr)
    {
        if (r_result != nullptr)
            *r_result = TQValueRetain(kTQNull);
        return true;
    }
    TQValueRef t_result = nullptr;
    if (!TQScriptCallHandlerOfInstanceIfFound(t_instance, name, arguments, count, t_result))
        return false;
    if (t_result == nullptr)
        t_result = TQValueRetain(kTQNull);
    if (r_result != nullptr)
        *r_result = t_result;
    else
        TQValueRelease(t_result);
    return true;
}

// The card point is the root's owner coordinates; the widget object wants
// its own reference.
bool HitTestFromCard(TQValueRef root, float x, float y, TQValueRef &r_found)
{
    TQValueRef t_found = nullptr;
    if (!TQWidgetHitTest(root, x, y, t_found))
        return false;
    r_found = t_found != nullptr ? TQValueRetain(t_found) : nullptr;
    return true;
}

// A message queued for a widget that has since left the tree is stale.
void FireTimer(TQValueRef root, TQParameter *parameters)
{
    TQValueRef t_widget = parameters != nullptr ? parameters->getValue() : nullptr;
    if (TQWidgetIsWidget(t_widget) && TQWidgetIsDescendant(root, t_widget))
        TQWidgetFireTimer(t_widget);
}

TQScriptInstanceRef InstanceOf(TQValueRef widget)
{
    return TQWidgetGet(widget).instance;
}

const TQWidgetTreeOperations kTreeOperations = {
    TQWidgetCreateRoot, TQWidgetCallBlocked, TQWidgetCallHandler, TQWidgetNotifyTree,
    TQWidgetOpen,       TQWidgetClose,       FireTimer,           TQWidgetToolChanged,
    InstanceOf,         TQWidgetDraw,        HitTestFromCard,
};

}  // namespace

TQValueRef TQWidgetGetCurrent()
{
    return s_current;
}

bool TQWidgetCallBlocked(TQValueRef widget, TQNameRef name, TQValueRef *arguments, uindex_t count,
                         TQValueRef *r_result)
{
    TQEngineBlockScriptAccess();
    bool t_success = Call(widget, name, arguments, count, r_result);
    TQEngineUnblockScriptAccess();
    if (t_success)
        return true;
    if (TQWidget *t_host = TQWidgetGet(widget).getHost())
        TQWidgetReportError(t_host);
    else
    {
        TQErrorRef t_error = nullptr;
        if (TQErrorCatch(t_error))
            TQValueRelease(t_error);
    }
    return false;
}

bool TQWidgetCallHandler(TQValueRef widget, TQNameRef name, TQValueRef *arguments, uindex_t count,
                         TQValueRef *r_result)
{
    TQWidget *t_host = TQWidgetGet(widget).getHost();
    if (t_host == nullptr)
        return Call(widget, name, arguments, count, r_result);
    // The handler's engine calls without a stack address the host's.
    TQObjectHandle *t_saved = g_default_stack != nullptr ? g_default_stack->retain() : nullptr;
    TQObject *t_stack = t_host->getStackObject();
    if (t_stack != nullptr)
        TQObjectHandleAssign(g_default_stack, t_stack);
    bool t_success;
    {
        // Scripts the handler reaches see the widget object as the target.
        TQTargetScope t_target(t_host->getHandle());
        t_success = Call(widget, name, arguments, count, r_result);
    }
    // Unless the handler chose another default stack, the old one returns,
    // if it still exists.
    if (t_stack != nullptr && g_default_stack != nullptr && g_default_stack->get() == t_stack &&
        (t_saved == nullptr || t_saved->isValid()))
        TQObjectHandleAssign(g_default_stack, t_saved != nullptr ? t_saved->get() : nullptr);
    if (t_saved != nullptr)
        t_saved->release();
    if (!t_success)
        TQWidgetReportError(t_host);
    return t_success;
}

bool TQWidgetNotifyTree(TQValueRef widget, TQNameRef name)
{
    bool t_success = TQWidgetCallHandler(widget, name, nullptr, 0, nullptr);
    if (!t_success && TQWidgetGet(widget).getHost() == nullptr)
    {
        // Nobody to report to; the walk goes on.
        TQErrorRef t_error = nullptr;
        if (TQErrorCatch(t_error))
            TQValueRelease(t_error);
    }
    TQProperListRef t_children = TQWidgetGet(widget).children;
    if (t_children != nullptr)
        for (uindex_t i = 0; i < TQProperListGetLength(t_children); i++)
            if (!TQWidgetNotifyTree(TQProperListFetchElementAtIndex(t_children, i), name))
                t_success = false;
    return t_success;
}

void TQWidgetHostInitialize()
{
    TQScriptSetHostHooks(HookBefore, HookAfter);
    TQWidgetSetTreeOperations(&kTreeOperations);
}

void TQWidgetHostFinalize()
{
    TQWidgetSetTreeOperations(nullptr);
    TQScriptSetHostHooks(nullptr, nullptr);
}
