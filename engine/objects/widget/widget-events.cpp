// Mouse and key routing of widget objects: under the browse tool, with an
// instance, everything goes to the widget event manager; under the edit
// tools the object behaves as a control.
#include "engine/objects/widget/widget-events.h"

#include "engine/objects/messages/dispatch.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/widget/widget.h"
#include "engine/runtime/predefined-names.h"

#include "foundation/name.h"

namespace
{

const TQWidgetEventOperations *s_events = nullptr;

bool Forwarding(const TQWidget *widget)
{
    return s_events != nullptr && widget->getWidgetRoot() != nullptr;
}

bool DragInProgress()
{
    return g_dispatch != nullptr && g_dispatch->isDragTarget();
}

void SendToRoot(TQWidget *widget, const char *handler, TQValueRef argument)
{
    const TQWidgetTreeOperations *t_tree = TQWidgetGetTreeOperations();
    TQValueRef t_root = widget != nullptr ? widget->getWidgetRoot() : nullptr;
    if (t_tree == nullptr || t_root == nullptr)
        return;
    // A failure has been reported on the widget object by the call.
    (void)t_tree->call_handler(t_root, TQNAME(handler), argument != nullptr ? &argument : nullptr,
                               argument != nullptr ? 1 : 0, nullptr);
}

}  // namespace

void TQWidgetSetEventOperations(const TQWidgetEventOperations *operations)
{
    s_events = operations;
}

bool TQWidget::mouseMove(int16_t x, int16_t y)
{
    if ((getState() & kTQObjectStateMenuOpen) != 0)
        return TQControl::mouseMove(x, y);
    if (!isShown())
        return false;
    uint32_t t_tool = getStackTool();
    if ((getFlags() & kTQObjectFlagDisabled) != 0 && t_tool == kTQToolBrowse)
        return false;
    if (t_tool != kTQToolBrowse || DragInProgress() || !Forwarding(this))
        return TQControl::mouseMove(x, y);
    setLastMouse(x, y);
    return s_events->mouse_move(this, x, y);
}

void TQWidget::mouseLeave()
{
    if (getStackTool() == kTQToolBrowse && !DragInProgress() && Forwarding(this))
        s_events->host_left(this);
    else
        TQControl::mouseLeave();
}

bool TQWidget::mouseDown(uint16_t button)
{
    if ((getState() & kTQObjectStateMenuOpen) != 0)
        return TQObject::mouseDown(button);
    uint32_t t_tool = getStackTool();
    if (t_tool == kTQToolBrowse && Forwarding(this))
        return s_events->mouse_down(this, button, false);
    if (t_tool == kTQToolPointer)
    {
        if ((getState() & kTQControlStatePressed) != 0)
            return false;
        setState(true, kTQControlStatePressed);
        if (button == 1)
        {
            (void)startEditDrag(true);
            return true;
        }
    }
    (void)TQObjectSendMessageWithInteger(this, kTQMouseDownName, button);
    return true;
}

bool TQWidget::mouseUp(uint16_t button, bool release)
{
    if ((getState() & kTQObjectStateMenuOpen) != 0)
        return TQObject::mouseUp(button, release);
    uint32_t t_tool = getStackTool();
    if (t_tool == kTQToolBrowse && Forwarding(this))
        return s_events->mouse_up(this, button, release, false);
    if (t_tool == kTQToolPointer)
    {
        if ((getState() & kTQControlStatePressed) == 0)
            return false;
        setState(false, kTQControlStatePressed);
        if (button == 1)
            endEditDrag(true, release);
        return true;
    }
    return TQControl::mouseUp(button, release);
}

bool TQWidget::mouseDoubleDown(uint16_t button)
{
    return Forwarding(this) && s_events->mouse_down(this, button, true);
}

bool TQWidget::mouseDoubleUp(uint16_t button)
{
    return Forwarding(this) && s_events->mouse_up(this, button, false, true);
}

bool TQWidget::keyDown(TQStringRef text, uint32_t key)
{
    if (getStackTool() == kTQToolBrowse && Forwarding(this) && s_events->key_down(this, text, key))
        return true;
    return TQControl::keyDown(text, key);
}

bool TQWidget::keyUp(TQStringRef text, uint32_t key)
{
    return TQControl::keyUp(text, key);
}

// ---- commands aimed at a widget ----

void TQWidgetExecGoBack(TQExecContext &, TQWidget *widget)
{
    SendToRoot(widget, "OnGoBack", nullptr);
}

void TQWidgetExecGoForward(TQExecContext &, TQWidget *widget)
{
    SendToRoot(widget, "OnGoForward", nullptr);
}

void TQWidgetExecLaunchUrl(TQExecContext &, TQStringRef url, TQWidget *widget)
{
    SendToRoot(widget, "OnLaunchUrl", url);
}

void TQWidgetExecDo(TQExecContext &, TQStringRef script, TQWidget *widget)
{
    SendToRoot(widget, "OnDo", script);
}
