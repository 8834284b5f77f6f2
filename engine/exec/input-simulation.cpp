#include "engine/exec/input-simulation.h"

#include "engine/exec/global-settings.h"
#include "engine/objects/card/card.h"
#include "engine/objects/control/control.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/script-state.h"
#include "foundation/string.h"

#include <cmath>

bool g_simulating_input = false;
bool g_simulating_drag = false;

namespace
{

constexpr double kClickHold = 0.2;
// State bits of a polygon still being drawn: a graphic's, an image's under
// the polygon tool.
constexpr uint32_t kGraphicStateDrawingPolygon = 0x2000;
constexpr uint32_t kImageStateDrawingPolygon = 0x20000;
constexpr uint32_t kToolPolygon = 17;

uint32_t ButtonBit(uint16_t button)
{
    return button >= 1 && button <= 32 ? 1u << (button - 1) : 0;
}

// A stack kept by handle across handlers that may delete it.
class StackHold
{
public:
    explicit StackHold(TQStack *stack)
        : m_handle(stack != nullptr && stack->getHandle() != nullptr ? stack->getHandle()->retain() : nullptr)
    {
    }
    ~StackHold()
    {
        if (m_handle != nullptr)
            m_handle->release();
    }
    StackHold(const StackHold &) = delete;
    StackHold &operator=(const StackHold &) = delete;
    TQStack *get() const
    {
        TQObject *t_object = m_handle != nullptr && m_handle->isValid() ? m_handle->get() : nullptr;
        return t_object != nullptr && t_object->getType() == kTQObjectTypeStack ? static_cast<TQStack *>(t_object)
                                                                                : nullptr;
    }
    bool held() const { return m_handle != nullptr; }

private:
    TQObjectHandle *m_handle;
};

// The pointer, buttons and modifiers as the user left them; put back when
// the simulation ends, however it ends.
class SavedInput
{
public:
    explicit SavedInput(bool with_pointer)
        : m_modifiers(g_modifier_state), m_buttons(g_button_mask), m_x(g_mouse_x), m_y(g_mouse_y),
          m_stack(with_pointer ? g_mouse_stack : nullptr), m_with_pointer(with_pointer)
    {
        g_simulating_input = true;
    }
    ~SavedInput()
    {
        g_modifier_state = m_modifiers;
        g_button_mask = m_buttons;
        g_simulating_input = false;
    }
    SavedInput(const SavedInput &) = delete;
    SavedInput &operator=(const SavedInput &) = delete;
    void restoreButtons()
    {
        g_modifier_state = m_modifiers;
        g_button_mask = m_buttons;
    }
    // The pointer goes back where it was; with a move, the stack there
    // hears it move back when it is still open.
    void restorePointer(bool with_move)
    {
        if (!m_with_pointer || !m_stack.held())
            return;
        TQStack *t_stack = m_stack.get();
        if (t_stack == nullptr || t_stack->getEffectiveMode() == kTQWindowModeClosed)
            return;
        g_mouse_x = m_x;
        g_mouse_y = m_y;
        g_mouse_stack = t_stack;
        if (with_move && g_dispatch != nullptr)
            g_dispatch->mouseMoveInStack(t_stack, m_x, m_y);
    }

private:
    uint32_t m_modifiers;
    uint32_t m_buttons;
    int16_t m_x;
    int16_t m_y;
    StackHold m_stack;
    bool m_with_pointer;
};

void PointerTo(TQStack *stack, TQPoint window_point)
{
    g_mouse_x = window_point.x;
    g_mouse_y = window_point.y;
    g_mouse_stack = stack;
    if (g_dispatch != nullptr)
        g_dispatch->mouseMoveInStack(stack, window_point.x, window_point.y);
}

// Waits without dispatching; true when the wait was interrupted.
bool Pause(double seconds)
{
    if (g_ui_driver == nullptr || seconds <= 0)
        return false;
    return g_ui_driver->wait(seconds, false, false);
}

void SyncWindow(TQStack *stack)
{
    if (g_ui_driver != nullptr && stack != nullptr && stack->hasWindow())
        g_ui_driver->sync(stack->getWindow());
}

// A polygon being drawn ends with a simulated click as with a double click.
void EndPolygonUnderPointer(TQStack *stack)
{
    TQObject *t_card = stack != nullptr ? stack->getCurrentCard() : nullptr;
    if (t_card == nullptr || t_card->getType() != kTQObjectTypeCard)
        return;
    TQControl *t_control = static_cast<TQCard *>(t_card)->getMouseFocusedControl();
    if (t_control == nullptr)
        return;
    uint32_t t_state = t_control->getState();
    bool t_graphic = t_control->getType() == kTQObjectTypeGraphic && (t_state & kGraphicStateDrawingPolygon) != 0;
    bool t_image = t_control->getType() == kTQObjectTypeImage && (t_state & kImageStateDrawingPolygon) != 0 &&
                   stack->getEffectiveTool(t_control) == kToolPolygon;
    if (t_graphic || t_image)
        (void)t_control->mouseDoubleUp(1);
}

}  // namespace

void TQInterfaceExecClick(TQExecContext &ctxt, uint16_t button, TQPoint point, uint32_t modifiers)
{
    TQStack *t_default = TQStackGetDefault();
    if (t_default == nullptr || t_default->getEffectiveMode() == kTQWindowModeClosed || !t_default->hasWindow() ||
        g_dispatch == nullptr)
    {
        ctxt.throwError(kTQExecErrorClickNoWindow);
        return;
    }
    StackHold t_stack(t_default);
    TQPoint t_at = t_default->cardPointToWindowPoint(point);
    SavedInput t_saved(true);
    g_modifier_state = modifiers;
    g_button_mask |= ButtonBit(button);
    PointerTo(t_default, t_at);
    if (TQStack *t_live = t_stack.get())
        g_dispatch->mouseDownOnObject(t_live, button);
    SyncWindow(t_stack.get());
    bool t_aborted = Pause(kClickHold);

    g_click_x = t_at.x;
    g_click_y = t_at.y;
    g_click_stack = t_stack.get();
    g_modifier_state = modifiers;
    g_button_mask &= ~ButtonBit(button);
    if (TQStack *t_live = t_stack.get())
    {
        g_dispatch->mouseUpOnObject(t_live, button);
        EndPolygonUnderPointer(t_stack.get());
    }
    t_saved.restoreButtons();
    t_saved.restorePointer(true);
    if (t_aborted)
        ctxt.throwError(kTQExecErrorClickAborted);
}

void TQInterfaceExecDrag(TQExecContext &ctxt, uint16_t button, TQPoint from, TQPoint to, uint32_t modifiers)
{
    TQStack *t_default = TQStackGetDefault();
    if (t_default == nullptr || g_dispatch == nullptr)
        return;
    StackHold t_stack(t_default);
    SavedInput t_saved(true);
    from = t_default->cardPointToWindowPoint(from);
    to = t_default->cardPointToWindowPoint(to);
    g_modifier_state = modifiers;
    g_button_mask |= ButtonBit(button);
    PointerTo(t_default, from);
    if (TQStack *t_live = t_stack.get())
        g_dispatch->mouseDownOnObject(t_live, button);

    bool t_aborted = false;
    if (g_dragspeed == 0)
    {
        if (TQStack *t_live = t_stack.get())
            PointerTo(t_live, to);
    }
    else
    {
        SyncWindow(t_stack.get());
        double t_dx = double(to.x) - double(from.x);
        double t_dy = double(to.y) - double(from.y);
        double t_duration = std::sqrt(t_dx * t_dx + t_dy * t_dy) / double(g_dragspeed);
        double t_start = TQEngineClockNow();
        g_simulating_drag = true;
        TQPoint t_at = from;
        while (t_at.x != to.x || t_at.y != to.y)
        {
            if (g_ui_driver != nullptr && g_ui_driver->wait(g_syncrate / 1000.0, false, true))
            {
                t_aborted = true;
                break;
            }
            double t_elapsed = TQEngineClockNow() - t_start;
            TQPoint t_next = to;
            if (t_elapsed < t_duration)
            {
                double t_part = t_elapsed / t_duration;
                t_next.x = int16_t(from.x + int32_t(t_dx * t_part));
                t_next.y = int16_t(from.y + int32_t(t_dy * t_part));
            }
            // Without a driver no time passes: the drag ends where it goes.
            if (g_ui_driver == nullptr)
                t_next = to;
            if (t_next.x == t_at.x && t_next.y == t_at.y)
                continue;
            t_at = t_next;
            TQStack *t_live = t_stack.get();
            if (t_live == nullptr)
                break;
            PointerTo(t_live, t_at);
        }
        g_simulating_drag = false;
    }
    g_button_mask &= ~ButtonBit(button);
    if (TQStack *t_live = t_stack.get())
        g_dispatch->mouseUpOnObject(t_live, button);
    t_saved.restoreButtons();
    t_saved.restorePointer(false);
    if (t_aborted)
        ctxt.throwError(kTQExecErrorDragAborted);
}

uint32_t TQTypedKeyCode(uint32_t code_point, bool &r_has_text)
{
    r_has_text = code_point >= 32 && code_point != 255;
    if (code_point == 10)
        return 0xFF0D;
    if (code_point < 32 || code_point == 255)
        return 0xFF00 + code_point;
    if (code_point < 256)
        return code_point;
    return code_point + 0x1000000;
}

void TQInterfaceExecType(TQExecContext &ctxt, TQStringRef text, uint32_t modifiers)
{
    TQStack *t_default = TQStackGetDefault();
    if (t_default == nullptr)
        return;
    StackHold t_stack(t_default);
    SavedInput t_saved(false);
    g_modifier_state = modifiers;
    t_default->focusIn();
    double t_deadline = TQEngineClockNow();
    uindex_t t_length = TQStringGetLength(text);
    for (uindex_t i = 0; i < t_length;)
    {
        TQStack *t_live = t_stack.get();
        if (t_live == nullptr)
            break;
        codepoint_t t_code = TQStringGetCodepointAtIndex(text, i);
        uindex_t t_units = t_code > 0xFFFF ? 2 : 1;
        bool t_has_text = false;
        uint32_t t_key = TQTypedKeyCode(t_code, t_has_text);
        TQStringRef t_char = nullptr;
        if (!t_has_text)
            t_char = TQValueRetain(kTQEmptyString);
        else if (!TQStringCopySubstring(text, TQRange{i, t_units}, t_char))
        {
            ctxt.status = kTQExecStatusError;
            break;
        }
        (void)t_live->keyDown(t_char, t_key);
        if (TQStack *t_after = t_stack.get())
            (void)t_after->keyUp(t_char, t_key);
        TQValueRelease(t_char);
        i += t_units;
        t_deadline += g_typingrate / 1000.0;
        if (Pause(t_deadline - TQEngineClockNow()))
        {
            ctxt.throwError(kTQExecErrorTypeAborted);
            break;
        }
    }
}

void TQInterfaceExecFocusOnObject(TQExecContext &ctxt, TQObject *object)
{
    if (object == nullptr || (object->getFlags() & kTQObjectFlagTraversalOn) == 0)
    {
        ctxt.throwError(kTQExecErrorFocusNotAControl);
        return;
    }
    if (TQStack *t_stack = object->getStackObject())
        t_stack->setKeyboardFocus(object);
}

void TQInterfaceExecFocusOnNothing(TQExecContext &)
{
    TQObject *t_stack = g_focused_stack != nullptr && g_focused_stack->isValid() ? g_focused_stack->get() : nullptr;
    if (t_stack == nullptr || t_stack->getType() != kTQObjectTypeStack)
        t_stack = TQStackGetDefault();
    TQObject *t_card = t_stack != nullptr ? static_cast<TQStack *>(t_stack)->getCurrentCard() : nullptr;
    if (t_card != nullptr)
        t_card->focusOut();
}
