// The desktop driver's event side: the pending ring, the wait and dispatch by
// event type, the pointer state read back by scripts, keys and the abort key.

#include "platform/linux/gdk-driver.h"

#include "engine/exec/global-settings.h"
#include "engine/objects/messages/deletion-pool.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/object/object.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/notify.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/run-loop.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/system-interface.h"
#include "foundation/list.h"
#include "platform/linux/gdk-driver-keys.h"
#include "platform/linux/glib-loader.h"
#include "platform/linux/posix-system.h"
#include "platform/linux/stack-window.h"
#include "platform/linux/x-selection.h"

#include <new>

namespace
{

TQWindowId AsId(GdkWindow *window)
{
    return reinterpret_cast<TQWindowId>(window);
}

int16_t Truncate16(double value)
{
    return int16_t(int32_t(value));
}

bool IsAbortKey(const GdkEventKey &key)
{
    return (key.state & GDK_CONTROL_MASK) != 0 && (key.keyval == 0x2E || key.keyval == 0xFF6B);
}

bool IsAbortPress(GdkEvent *event, void *)
{
    return event->type == GDK_KEY_PRESS && IsAbortKey(event->key);
}

}  // namespace

// ---- the ring ----

void TQGdkUIDriver::appendEvent(GdkEvent *event)
{
    if (event == nullptr)
        return;
    TQGdkEventNode *t_node = new (std::nothrow) TQGdkEventNode(event);
    if (t_node == nullptr)
    {
        g_gdk.gdk_event_free(event);
        return;
    }
    t_node->appendToList(m_pending);
}

uindex_t TQGdkUIDriver::pendingEventCount() const
{
    if (m_pending == nullptr)
        return 0;
    uindex_t t_count = 0;
    const TQDLList *t_node = m_pending;
    do
    {
        t_count++;
        t_node = t_node->next();
    } while (t_node != m_pending);
    return t_count;
}

void TQGdkUIDriver::fetchPendingEvents(bool may_block)
{
    if (m_display == nullptr)
        return;
    while (g_glib.g_main_context_iteration(nullptr, may_block ? TRUE : FALSE))
        may_block = false;
    // Events GDK read but handed to nobody yet.
    GdkEvent *t_event;
    while ((t_event = g_gdk.gdk_event_get()) != nullptr)
        appendEvent(t_event);
}

bool TQGdkUIDriver::takeMatchingEvent(TQGdkEventPredicate predicate, GdkEvent *&r_event, void *context,
                                      bool may_block)
{
    fetchPendingEvents(may_block);
    if (m_pending == nullptr)
        return false;
    TQGdkEventNode *t_node = m_pending;
    do
    {
        if (predicate(t_node->event(), context))
        {
            t_node->removeFromList(m_pending);
            r_event = t_node->take();
            delete t_node;
            return true;
        }
        t_node = t_node->nextNode();
    } while (t_node != m_pending);
    return false;
}

TQGdkEventNode *TQGdkFindNewerMotion(TQGdkEventNode *ring)
{
    if (ring == nullptr)
        return nullptr;
    TQGdkEventNode *t_node = ring;
    do
    {
        int32_t t_type = int32_t(t_node->event()->type);
        if (t_type == GDK_MOTION_NOTIFY)
            return t_node;
        if (!TQGdkMotionMayPass(t_type))
            return nullptr;
        t_node = t_node->nextNode();
    } while (t_node != ring);
    return nullptr;
}

bool TQGdkUIDriver::isTripleClick() const
{
    return g_triple_click;
}

bool TQGdkUIDriver::isDebugWindow(GdkWindow *) const
{
    // The debugger evaluates in no stack window until stacks have windows.
    return false;
}

// ---- pointer state ----

void TQGdkUIDriver::updateModifiersAndButtons(uint32_t state, uint32_t key, uint32_t button, bool release)
{
    g_button_mask = TQGdkButtonsFromState(state, button, release);
    if (key >= 0xFFE1 && key <= 0xFFEE)
        g_modifier_state = queryModifiers();
    else
        g_modifier_state = TQGdkModifiersFromState(state);
}

uint16_t TQGdkUIDriver::queryModifiers()
{
    if (m_display == nullptr)
        return uint16_t(g_modifier_state);
    gint t_x, t_y;
    GdkModifierType t_state = GdkModifierType(0);
    g_gdk.gdk_display_get_pointer(m_display, nullptr, &t_x, &t_y, &t_state);
    return TQGdkPointerModifiersFromState(uint32_t(t_state));
}

bool TQGdkUIDriver::getMouseButtonState(uint16_t button, bool &r_aborted)
{
    // Buttons 1 to 5 by number; 0 asks for any of them.
    double t_now = TQEngineClockNow();
    if (t_now - m_last_button_poll < 0.009 && wait(0.009, false, false))
    {
        r_aborted = true;
        return false;
    }
    m_last_button_poll = TQEngineClockNow();
    r_aborted = false;
    if (m_display == nullptr || button > 5)
        return false;
    gint t_x, t_y;
    GdkModifierType t_state = GdkModifierType(0);
    g_gdk.gdk_display_get_pointer(m_display, nullptr, &t_x, &t_y, &t_state);
    uint32_t t_mask = button == 0 ? 0x1Fu << 8 : 1u << (8 + button - 1);
    return (uint32_t(t_state) & t_mask) != 0;
}

bool TQGdkUIDriver::getMouseClick(uint16_t button, bool &r_abort)
{
    r_abort = false;
    fetchPendingEvents(false);
    if (m_pending == nullptr)
        return false;
    TQGdkEventNode *t_press = nullptr;
    TQGdkEventNode *t_node = m_pending;
    do
    {
        GdkEvent *t_event = t_node->event();
        if (t_event->type == GDK_BUTTON_PRESS && (button == 0 || t_event->button.button == button))
        {
            t_press = t_node;
            break;
        }
        t_node = t_node->nextNode();
    } while (t_node != m_pending);
    if (t_press == nullptr)
        return false;
    const GdkEventButton &t_down = t_press->event()->button;
    updateModifiersAndButtons(t_down.state, 0, t_down.button, false);
    if (g_dispatch != nullptr)
        g_dispatch->mouseClickTaken(TQPoint{Truncate16(t_down.x), Truncate16(t_down.y)});
    for (t_node = t_press->nextNode(); t_node != m_pending; t_node = t_node->nextNode())
    {
        GdkEvent *t_event = t_node->event();
        if (t_event->type == GDK_BUTTON_RELEASE && (button == 0 || t_event->button.button == t_down.button))
        {
            updateModifiersAndButtons(t_event->button.state, 0, t_event->button.button, true);
            t_node->removeFromList(m_pending);
            delete t_node;
            t_press->removeFromList(m_pending);
            delete t_press;
            return true;
        }
    }
    return false;
}

// ---- dispatch ----

void TQGdkUIDriver::handleMotion(GdkEvent *event, bool &x_handled)
{
    // Only the newest motion before the next press, release, key or crossing
    // counts.
    fetchPendingEvents(false);
    while (TQGdkEventNode *t_newer = TQGdkFindNewerMotion(m_pending))
    {
        t_newer->removeFromList(m_pending);
        g_gdk.gdk_event_free(event);
        event = t_newer->take();
        delete t_newer;
    }
    const GdkEventMotion &t_motion = event->motion;
    updateModifiersAndButtons(t_motion.state, 0, 0, false);
    if (t_motion.is_hint)
        g_gdk.gdk_event_request_motions(&t_motion);
    TQPoint t_position = g_dispatch->windowPointerMoved(
        AsId(t_motion.window), TQPoint{Truncate16(t_motion.x), Truncate16(t_motion.y)},
        TQPoint{Truncate16(t_motion.x_root), Truncate16(t_motion.y_root)});
    if (!isDebugWindow(t_motion.window))
    {
        m_last_event_time = t_motion.time;
        g_event_time = t_motion.time;
        g_dispatch->windowMouseMove(AsId(t_motion.window), t_position.x, t_position.y);
    }
    g_gdk.gdk_event_free(event);
    x_handled = true;
}

void TQGdkUIDriver::handlePress(GdkEvent *event, bool &x_handled, bool &x_clicked)
{
    GdkWindow *t_window = event->any.window;
    double t_x, t_y;
    uint32_t t_time;
    if (event->type == GDK_SCROLL)
    {
        updateModifiersAndButtons(event->scroll.state, 0, 0, false);
        t_x = event->scroll.x;
        t_y = event->scroll.y;
        t_time = event->scroll.time;
    }
    else
    {
        updateModifiersAndButtons(event->button.state, 0, event->button.button, false);
        t_x = event->button.x;
        t_y = event->button.y;
        t_time = event->button.time;
    }
    TQPoint t_position = {Truncate16(t_x), Truncate16(t_y)};
    TQPoint t_previous = g_dispatch->windowPointerPressed(AsId(t_window), t_position);
    x_handled = true;
    if (isDebugWindow(t_window))
        return;
    m_last_event_time = t_time;
    g_event_time = t_time;

    if (event->type == GDK_SCROLL)
    {
        if (uint32_t t_key = TQGdkScrollKey(uint32_t(event->scroll.direction)))
            g_dispatch->windowMouseWheel(AsId(t_window), t_key);
        return;
    }

    uint16_t t_button = uint16_t(event->button.button);
    if (t_window != nullptr && t_window == m_backdrop_window)
    {
        g_dispatch->backdropMouseDown(t_button);
        return;
    }
    switch (TQGdkClassifyPress(m_clicks, t_time, t_position, t_previous, uint16_t(g_doubleclickinterval),
                               g_doubleclickdelta))
    {
    case TQGdkPress::kTriple:
        g_triple_click = true;
        x_clicked = true;
        g_dispatch->windowMouseDown(AsId(t_window), t_button);
        break;
    case TQGdkPress::kDouble:
        // A double click after a triple one starts a new count.
        g_triple_click = false;
        x_clicked = true;
        g_dispatch->windowMouseDoubleDown(AsId(t_window), t_button);
        break;
    case TQGdkPress::kSingle:
        g_triple_click = false;
        g_dispatch->windowMouseMove(AsId(t_window), t_position.x, t_position.y);
        g_dispatch->windowMouseDown(AsId(t_window), t_button);
        break;
    }
}

void TQGdkUIDriver::handleRelease(GdkEvent *event, bool &x_handled, bool &x_clicked)
{
    const GdkEventButton &t_up = event->button;
    g_dispatch->windowPointerReleased();
    updateModifiersAndButtons(t_up.state, 0, t_up.button, true);
    x_handled = true;
    x_clicked = true;
    if (t_up.window != nullptr && t_up.window == m_backdrop_window)
    {
        g_dispatch->backdropMouseUp(uint16_t(t_up.button));
        return;
    }
    if (isDebugWindow(t_up.window))
        return;
    m_last_event_time = t_up.time;
    g_event_time = t_up.time;
    if (m_clicks.double_click_pending)
        g_dispatch->windowMouseDoubleUp(AsId(t_up.window), uint16_t(t_up.button));
    else
        g_dispatch->windowMouseUp(AsId(t_up.window), uint16_t(t_up.button));
}

void TQGdkUIDriver::handleKey(GdkEvent *event, bool &x_handled, bool &x_aborted)
{
    const GdkEventKey &t_key_event = event->key;
    uint32_t t_key = TQGdkTranslateKey(t_key_event.keyval, t_key_event.hardware_keycode);
    updateModifiersAndButtons(t_key_event.state, t_key, 0, false);
    bool t_press = event->type == GDK_KEY_PRESS;
    if (t_press && (g_modifier_state & 0x02) != 0 && (t_key == 0x2E || t_key == 0xFF6B))
    {
        if (TQDispatchAbortKeyPressed())
            x_aborted = true;
    }
    x_handled = true;
    if (isDebugWindow(t_key_event.window))
        return;
    m_last_event_time = t_key_event.time;
    g_event_time = t_key_event.time;
    // The input method composes for the field with the focus; what it takes
    // comes back through its signals.
    if (m_input_method != nullptr && g_dispatch->hasInputMethodClient() &&
        g_gtk.gtk_im_context_filter_keypress(m_input_method, &event->key))
        return;
    TQStringRef t_text;
    if (!TQGdkKeyText(t_key_event.keyval, t_text))
        return;
    if (t_press)
        (void)g_dispatch->windowKeyDown(AsId(t_key_event.window), t_text, t_key);
    else
        g_dispatch->windowKeyUp(AsId(t_key_event.window), t_text, t_key);
    TQValueRelease(t_text);
}

void TQGdkUIDriver::constrainToStackLimits(TQStack *stack, const GdkEventConfigure &configure)
{
    GdkGeometry t_limits = {};
    t_limits.min_width = stack->getMinWidth();
    t_limits.min_height = stack->getMinHeight();
    t_limits.max_width = stack->getMaxWidth();
    t_limits.max_height = stack->getMaxHeight();
    gint t_width = configure.width, t_height = configure.height;
    g_gdk.gdk_window_constrain_size(&t_limits, GdkWindowHints(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE), configure.width,
                                    configure.height, &t_width, &t_height);
    if (t_width == configure.width && t_height == configure.height)
        return;
    g_gdk.gdk_window_unmaximize(configure.window);
    g_gdk.gdk_window_resize(configure.window, t_width, t_height);
}

void TQGdkUIDriver::handleFocus(GdkEvent *event, bool &x_handled)
{
    const GdkEventFocus &t_focus = event->focus_change;
    x_handled = true;
    if (t_focus.in)
    {
        if (!m_application_active)
        {
            m_application_active = true;
            // A backdrop hidden when the focus went stays hidden.
            backdropSuspendHook(true);
            g_dispatch->applicationActivated(true);
        }
        if (!isDebugWindow(t_focus.window))
            g_dispatch->windowFocusIn(AsId(t_focus.window));
        return;
    }
    if (m_application_active)
    {
        Display *t_x = g_gdk.gdk_x11_display_get_xdisplay(m_display);
        Window t_focused = 0;
        int t_revert;
        g_x11.XGetInputFocus(t_x, &t_focused, &t_revert);
        GdkWindow *t_window =
            t_focused != 0 ? g_gdk.gdk_x11_window_lookup_for_display(m_display, t_focused) : nullptr;
        // Another application has the focus when it is none of ours.
        if (t_window == nullptr)
        {
            m_application_active = false;
            backdropSuspendHook(true);
            g_dispatch->applicationActivated(false);
        }
    }
    if (!isDebugWindow(t_focus.window))
        g_dispatch->windowFocusOut(AsId(t_focus.window));
}

bool TQGdkUIDriver::dispatchEvents(bool dispatch, bool, bool &x_aborted, bool &x_clicked)
{
    bool t_handled = false;
    for (;;)
    {
        fetchPendingEvents(false);
        if (!dispatch || m_pending == nullptr || g_dispatch == nullptr)
            return t_handled;
        TQGdkEventNode *t_head = m_pending;
        t_head->removeFromList(m_pending);
        GdkEvent *t_event = t_head->take();
        delete t_head;

        switch (t_event->type)
        {
        case GDK_DELETE:
            g_dispatch->windowCloseRequest(AsId(t_event->any.window));
            t_handled = true;
            break;
        case GDK_MOTION_NOTIFY:
            handleMotion(t_event, t_handled);
            t_event = nullptr;
            break;
        case GDK_BUTTON_PRESS:
        case GDK_SCROLL:
            handlePress(t_event, t_handled, x_clicked);
            break;
        case GDK_BUTTON_RELEASE:
            handleRelease(t_event, t_handled, x_clicked);
            break;
        case GDK_KEY_PRESS:
        case GDK_KEY_RELEASE:
            handleKey(t_event, t_handled, x_aborted);
            break;
        case GDK_ENTER_NOTIFY:
            if (g_dispatch->windowPointerEntered(AsId(t_event->crossing.window)) &&
                !isDebugWindow(t_event->crossing.window))
            {
                g_dispatch->windowMouseEnter(AsId(t_event->crossing.window));
                g_dispatch->windowMouseMove(AsId(t_event->crossing.window), Truncate16(t_event->crossing.x),
                                            Truncate16(t_event->crossing.y));
            }
            t_handled = true;
            break;
        case GDK_LEAVE_NOTIFY:
            g_dispatch->windowPointerLeft();
            if (!isDebugWindow(t_event->crossing.window))
                g_dispatch->windowMouseLeave(AsId(t_event->crossing.window));
            t_handled = true;
            break;
        case GDK_FOCUS_CHANGE:
            handleFocus(t_event, t_handled);
            break;
        case GDK_CONFIGURE:
            if (TQStack *t_stack = g_dispatch->findStackOfWindow(AsId(t_event->configure.window)))
            {
                constrainToStackLimits(t_stack, t_event->configure);
                g_dispatch->windowReshape(AsId(t_event->configure.window));
            }
            break;
        case GDK_EXPOSE:
        case GDK_DAMAGE:
            // Back at the tail, to be painted with every other pending one.
            appendEvent(t_event);
            t_event = nullptr;
            handlePendingExposes();
            break;
        case GDK_SELECTION_REQUEST:
            t_handled = TQGdkClipboardHandleSelectionEvent(t_event);
            break;
        case GDK_SELECTION_CLEAR:
            t_handled = TQGdkClipboardHandleSelectionEvent(t_event);
            // A clear not of the engine's own making: another program took
            // the selection.
            if (t_event->selection.time != m_last_event_time)
                g_dispatch->selectionLost();
            break;
        case GDK_DRAG_ENTER:
        case GDK_DRAG_LEAVE:
        case GDK_DRAG_MOTION:
        case GDK_DROP_START:
            handleDropTargetEvent(t_event);
            t_handled = true;
            break;
        case GDK_WINDOW_STATE:
            m_last_event_time = g_event_time;
            TQLinuxStackWindowStateChanged(t_event);
            t_handled = true;
            break;
        default:
            break;
        }
        if (t_event != nullptr)
            g_gdk.gdk_event_free(t_event);
        g_gdk.gdk_display_flush(m_display);
    }
}

// ---- the wait ----

bool TQGdkUIDriver::wait(double duration, bool dispatch, bool any_event)
{
    if (m_display == nullptr)
        return TQUIDriver::wait(duration, dispatch, any_event);

    TQDeletionPoolPush(dispatch);
    g_wait_depth++;
    double t_now = TQEngineClockNow();
    double t_deadline = t_now + (duration > 0.0 ? duration : 0.0);
    bool t_aborted = false;

    for (;;)
    {
        runRunloopActions();
        double t_wake_time = t_deadline;
        bool t_sent = dispatchPendingMessages(t_now, t_wake_time, dispatch);
        dispatchUserSignals();
        TQAudioClipPollPlaying();

        bool t_clicked = false;
        bool t_handled = TQNotifyDispatch(dispatch);
        if (!t_handled && dispatch)
            t_handled = TQEventQueueDispatchOne();
        if (!t_handled)
            t_handled = dispatchEvents(dispatch, any_event, t_aborted, t_clicked);
        if (!t_handled)
            t_handled = t_sent;

        if (t_handled && any_event)
            break;
        if (t_aborted)
            break;
        if (g_quit)
        {
            t_aborted = true;
            break;
        }
        if ((g_pending_actions & 1) != 0)
            TQEngineDoPendingActions(1);

        bool t_input = false;
        if (t_deadline > t_now)
        {
            double t_remaining = t_deadline - t_now;
            if (t_wake_time < t_deadline && t_wake_time > t_now)
                t_remaining = t_wake_time - t_now;
            if (hasRunloopActions() && t_remaining > 0.01)
                t_remaining = 0.01;
            g_gdk.gdk_display_sync(m_display);
            int t_descriptor = g_x11.XConnectionNumber(g_gdk.gdk_x11_display_get_xdisplay(m_display));
            double t_sleep = t_sent ? 0.0 : t_remaining;
            t_input = g_system_interface != nullptr ? g_system_interface->waitForEvent(t_sleep, t_descriptor)
                                                    : TQEngineClockWaitForEvent(t_sleep);
        }
        t_now = TQEngineClockNow();
        if (t_deadline <= t_now)
            break;
        if (any_event && t_input)
            break;
    }

    if (g_quit)
        t_aborted = true;
    g_wait_depth--;
    if ((g_pending_actions & 1) != 0)
        TQEngineDoPendingActions(1);
    TQDeletionPoolPop(dispatch);
    return t_aborted;
}

void TQGdkUIDriver::flushEvents(uint32_t mask)
{
    fetchPendingEvents(false);
    static const GdkEventType kTypes[10] = {GDK_NOTHING,     GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE, GDK_KEY_PRESS,
                                            GDK_KEY_RELEASE, GDK_DESTROY,      GDK_DESTROY,        GDK_FOCUS_CHANGE,
                                            GDK_DESTROY,     GDK_DESTROY};
    if (mask > 9 || m_pending == nullptr)
        return;
    TQGdkEventNode *t_node = m_pending;
    TQGdkEventNode *t_last = static_cast<TQGdkEventNode *>(m_pending->prev());
    for (;;)
    {
        TQGdkEventNode *t_next = t_node->nextNode();
        bool t_at_end = t_node == t_last;
        if (mask == 0 || t_node->event()->type == kTypes[mask])
        {
            t_node->removeFromList(m_pending);
            delete t_node;
        }
        if (t_at_end || m_pending == nullptr)
            break;
        t_node = t_next;
    }
}

void TQGdkUIDriver::handlePendingFocusOut()
{
    if (m_display == nullptr)
        return;
    g_gdk.gdk_display_sync(m_display);
    GdkEvent *t_event;
    if (takeMatchingEvent([](GdkEvent *e, void *) { return e->type == GDK_FOCUS_CHANGE && !e->focus_change.in; },
                          t_event, nullptr, false))
    {
        if (g_dispatch != nullptr)
            g_dispatch->windowFocusOut(AsId(t_event->focus_change.window));
        g_gdk.gdk_event_free(t_event);
    }
}

// ---- keys ----

bool TQGdkUIDriver::abortKeyPressed()
{
    if (g_posix_engine_state.terminal_interrupt != 0)
        return true;
    // At most once per alarm interval: the look costs a round trip.
    if (m_display == nullptr || g_posix_engine_state.interrupt_check == 0)
        return false;
    g_posix_engine_state.interrupt_check = 0;
    TQAudioClipPollPlaying();
    g_gdk.gdk_display_flush(m_display);
    GdkEvent *t_event;
    if (!takeMatchingEvent(IsAbortPress, t_event, nullptr, false))
        return false;
    g_gdk.gdk_event_free(t_event);
    return TQDispatchAbortKeyPressed();
}

bool TQGdkUIDriver::getKeysDown(TQListRef &r_keys)
{
    if (m_display == nullptr)
        return TQUIDriver::getKeysDown(r_keys);
    uint16_t t_modifiers = queryModifiers();
    char t_map[32];
    g_x11.XQueryKeymap(g_gdk.gdk_x11_display_get_xdisplay(m_display), t_map);
    uint32_t t_state = 0;
    if ((t_modifiers & 0x81) != 0)
        t_state |= GDK_SHIFT_MASK;
    static const struct
    {
        uint16_t word;
        uint32_t mask;
    } kMasks[] = {{0x02, GDK_CONTROL_MASK}, {0x04, GDK_MOD1_MASK}, {0x08, GDK_MOD2_MASK},
                  {0x10, GDK_MOD3_MASK},    {0x20, GDK_MOD4_MASK}, {0x40, GDK_MOD5_MASK}};
    for (const auto &t_mask : kMasks)
        if ((t_modifiers & t_mask.word) != 0)
            t_state |= t_mask.mask;

    TQListRef t_list;
    if (!TQListCreateMutableWithDelimiterChar(',', t_list))
        return false;
    GdkKeymap *t_keymap = g_gdk.gdk_keymap_get_default();
    for (uint32_t t_code = 0; t_code < 256; t_code++)
    {
        if ((uint8_t(t_map[t_code / 8]) & (1u << (t_code % 8))) == 0)
            continue;
        guint t_symbol = 0;
        if (!g_gdk.gdk_keymap_translate_keyboard_state(t_keymap, t_code, GdkModifierType(t_state), 0, &t_symbol,
                                                       nullptr, nullptr, nullptr) ||
            (t_symbol != 0 && !TQListAppendFormat(t_list, "%u", unsigned(t_symbol))))
        {
            TQValueRelease(t_list);
            return false;
        }
    }
    return TQListCopyAndRelease(t_list, r_keys);
}

// ---- the input method ----

void TQGdkUIDriver::resetInputMethod(TQWindowId)
{
    if (m_input_method_usable && m_input_method != nullptr)
        g_gtk.gtk_im_context_reset(m_input_method);
}

void TQGdkUIDriver::setInputMethodPosition(int16_t x, int16_t y)
{
    if (!m_input_method_usable || m_input_method == nullptr)
        return;
    GdkRectangle t_location = {x, y, 1, 1};
    g_gtk.gtk_im_context_set_cursor_location(m_input_method, &t_location);
}

void TQGdkUIDriver::activateInputMethod(bool activate)
{
    if (!m_input_method_usable || m_input_method == nullptr)
        return;
    TQWindowId t_window = activate && g_dispatch != nullptr ? g_dispatch->getInputMethodWindow() : 0;
    if (t_window == 0)
    {
        g_gtk.gtk_im_context_focus_out(m_input_method);
        return;
    }
    g_gtk.gtk_im_context_set_client_window(m_input_method, reinterpret_cast<GdkWindow *>(t_window));
    g_gtk.gtk_im_context_focus_in(m_input_method);
    g_gtk.gtk_im_context_set_use_preedit(m_input_method, g_allowinlineinput ? TRUE : FALSE);
}
