// The widget object's pointer and keys: in the browse tool they go to the
// widget event manager; the edit tools treat the widget as any control.
#include "engine/objects/widget/widget.h"

#include "engine/objects/object/interface-values.h"
#include "engine/runtime/predefined-names.h"

namespace
{

// Null until operations are installed. Only the pointer is kept, so the table must stay alive for
// as long as it is installed.
const TQWidgetEventOperations *s_events = nullptr;

}  // namespace

void TQWidgetSetEventOperations(const TQWidgetEventOperations *operations)
{
    s_events = operations;
}

const TQWidgetEventOperations *TQWidgetGetEventOperations()
{
    return s_events;
}

// True means an instance exists, a manager is installed and the browse tool is active, so code
// behind this test uses s_events without checking it again.
bool TQWidget::routesToEventManager()
{
    return m_widget != nullptr && s_events != nullptr && getStackTool(g_tool) == kTQToolBrowse;
}

bool TQWidget::routesKeysToWidget()
{
    return routesToEventManager() && (getState() & kTQObjectStateFocused) != 0;
}

// The script hears a key first; what it lets pass goes to a focused widget,
// and what the widget lets pass to the control.
bool TQWidget::keyDown(TQStringRef text, uint32_t key)
{
    // The manager comes before TQObject::keyDown; when it returns true, nothing below runs.
    if (routesToEventManager() && s_events->key_down(this, text, key))
        return true;
    if (TQObject::keyDown(text, key))
        return true;
    // Tested only after the script had its turn, so a change of tool, focus or instance made there
    // already counts.
    if (routesKeysToWidget() && s_events->key_press(this, text, key))
        return true;
    return TQControl::keyDown(text, key);
}

bool TQWidget::keyUp(TQStringRef text, uint32_t key)
{
    // The manager never takes a key-up, but it hears it.
    if (routesToEventManager())
        (void)s_events->key_up(this, text, key);
    if (TQControl::keyUp(text, key))
        return true;
    // The order is the reverse of the key press: here the control goes before the focused widget.
    return routesKeysToWidget() && s_events->key_release(this, text, key);
}

bool TQWidget::mouseMove(int16_t x, int16_t y)
{
    if (!isShown())
        return false;
    uint32_t t_tool = getStackTool(g_tool);
    // Being disabled blocks the pointer only in the browse tool; the edit tools can still work on
    // a disabled widget.
    if ((getFlags() & kTQObjectFlagDisabled) != 0 && t_tool == kTQToolBrowse)
        return false;
    if (t_tool != kTQToolBrowse || TQControlIsEngineDragging())
        return TQControl::mouseMove(x, y);
    // Recorded before the routing test, so the position is up to date even without an instance or
    // a manager.
    setLastMouse(x, y);
    if (!routesToEventManager())
        return false;
    return s_events->mouse_move(this, x, y);
}

void TQWidget::mouseLeave()
{
    if (getStackTool(g_tool) == kTQToolBrowse && !TQControlIsEngineDragging() && routesToEventManager())
    {
        s_events->host_left(this);
        return;
    }
    TQControl::mouseLeave();
}

bool TQWidget::mouseDown(uint16_t button)
{
    // While the control is grabbed, press and release both go to TQControl, so the manager sees
    // neither.
    if ((getState() & kTQControlStateGrabbed) != 0)
        return TQControl::mouseDown(button);
    if (routesToEventManager())
        return s_events->mouse_down(this, button);
    return controlMouseDown(button, false);
}

bool TQWidget::mouseUp(uint16_t button, bool release)
{
    if ((getState() & kTQControlStateGrabbed) != 0)
        return TQControl::mouseUp(button, release);
    if (routesToEventManager())
        return s_events->mouse_up(this, button, release);
    return controlMouseUp(button, release, false);
}

bool TQWidget::mouseDoubleDown(uint16_t button)
{
    // No tool test here, unlike the single press: the manager gets double presses under the edit
    // tools too.
    if (m_widget == nullptr || s_events == nullptr)
        return false;
    return s_events->mouse_double_down(this, button);
}

bool TQWidget::mouseDoubleUp(uint16_t button)
{
    if (m_widget == nullptr || s_events == nullptr)
        return false;
    return s_events->mouse_double_up(this, button);
}

bool TQWidget::controlMouseDown(uint16_t button, bool double_press)
{
    if (double_press)
        return TQControl::mouseDoubleDown(button);
    if (getStackTool(g_tool) == kTQToolPointer)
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

bool TQWidget::controlMouseUp(uint16_t button, bool released_outside, bool double_release)
{
    if (double_release)
        return TQControl::mouseDoubleUp(button);
    // Only a pointer tool press sets the pressed state, so a release under another tool has
    // nothing to undo and is passed on as not handled.
    if (getStackTool(g_tool) != kTQToolPointer || (getState() & kTQControlStatePressed) == 0)
        return false;
    setState(false, kTQControlStatePressed);
    if (button == 1)
        endEditDrag(true, released_outside);
    return true;
}

bool TQWidget::controlKeyDown(TQStringRef text, uint32_t key)
{
    // Names the base version, so a key handed over here does not enter keyDown again and return to
    // the manager.
    return TQControl::keyDown(text, key);
}
