/*
 * Turns a host's pointer, button, wheel, key, touch and timer input into handler calls on the
 * widgets of its tree. Pointer moves choose the focus widget, the first button pressed makes that
 * widget the capture, and the capture then hears moves and releases until the last button is up;
 * touches share one target of their own. Input events reach handlers through walkUp, which offers
 * them to a widget and then to its owners. One manager can serve several hosts, so mouse focus and
 * capture are checked against the calling host. Handlers may change the tree or call back in here,
 * which is why the slots and many local widgets hold references.
 */
#include "engine/extensions/widget-event-manager.h"

#include "foundation/number.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{

TQWidgetEventManager *s_manager = nullptr;

// A widget kept alive across handler calls that may unplace it.
class Held
{
public:
    explicit Held(TQValueRef value) : m_value(value != nullptr ? TQValueRetain(value) : nullptr) {}
    ~Held()
    {
        if (m_value != nullptr)
            TQValueRelease(m_value);
    }
    // Copying is barred because two copies would both release the single reference taken.
    Held(const Held &) = delete;
    Held &operator=(const Held &) = delete;
    TQValueRef get() const { return m_value; }
    void reset(TQValueRef value)
    {
        // Retaining the new value first means that a reset to the value already held cannot drop
        // its last reference.
        if (value != nullptr)
            TQValueRetain(value);
        if (m_value != nullptr)
            TQValueRelease(m_value);
        m_value = value;
    }

private:
    TQValueRef m_value;
};

int16_t Truncated(float value)
{
    // The negated comparison also catches NaN, because converting NaN or an out-of-range float to
    // an integer is undefined. So 120.7 gives 120, -3.9 gives -3 and FLT_MAX gives 32767.
    if (!(value > -32768.0f))
        return -32768;
    if (value > 32767.0f)
        return 32767;
    return int16_t(value);
}

uint32_t ButtonBit(uint16_t button)
{
    // Shifting a 32-bit value by 32 or more is undefined, so such buttons yield no bit. Button 3
    // gives 8.
    return button < 32 ? uint32_t(1) << button : 0;
}

TQNameRef TouchHandler(uint32_t phase)
{
    switch (phase)
    {
    case kTQWidgetTouchStart:
        return TQNAME("OnTouchStart");
    case kTQWidgetTouchMove:
        return TQNAME("OnTouchMove");
    case kTQWidgetTouchFinish:
        return TQNAME("OnTouchFinish");
    default:
        return TQNAME("OnTouchCancel");
    }
}

} // namespace

TQWidgetEventManager *TQWidgetGetEventManager()
{
    return s_manager;
}

// Nothing is retained or deleted here: the caller owns the manager and must clear this pointer
// before the manager goes away.
void TQWidgetSetEventManager(TQWidgetEventManager *manager)
{
    s_manager = manager;
}

TQWidgetEventManager::TQWidgetEventManager(TQWidgetEventTree &tree, uint16_t double_click_time,
                                           float double_click_distance)
    : m_tree(tree), m_mouse_x(FLT_MIN), m_mouse_y(FLT_MAX), m_click_x(FLT_MIN), m_click_y(FLT_MAX),
      m_double_click_time(double_click_time), m_double_click_distance(double_click_distance)
{
}

TQWidgetEventManager::~TQWidgetEventManager()
{
    // These three slots own references. The event target and the removed-widget fields are
    // borrowed pointers, so they are not released.
    setSlot(m_mouse_focus, nullptr);
    setSlot(m_capture, nullptr);
    setSlot(m_touch_target, nullptr);
}

// ---- helpers ----

void TQWidgetEventManager::setSlot(TQValueRef &x_slot, TQValueRef value)
{
    if (value != nullptr)
        TQValueRetain(value);
    // The slot already has its new value when the old one is released, so code run by that release
    // cannot find a dangling pointer in it.
    TQValueRef t_old = x_slot;
    x_slot = value;
    if (t_old != nullptr)
        TQValueRelease(t_old);
}

// While a removed widget is being dealt with, its walks still go through the
// owner it just left.
TQValueRef TQWidgetEventManager::ownerOf(TQValueRef widget)
{
    // A current owner wins: a widget that a handler places again during its own removal is
    // followed through its new owner, and the former owner only stands in when there is none.
    TQValueRef t_owner = m_tree.getOwner(widget);
    if (t_owner == nullptr && widget == m_removed)
        return m_removed_owner;
    return t_owner;
}

TQWidget *TQWidgetEventManager::hostOf(TQValueRef widget)
{
    TQWidget *t_host = m_tree.getHost(widget);
    // Descendants of the removed widget count too, since their owner links still lead up to it;
    // the host is then asked of the former owner.
    if (t_host == nullptr && m_removed != nullptr && m_removed_owner != nullptr && isInside(widget, m_removed))
        t_host = m_tree.getHost(m_removed_owner);
    return t_host;
}

bool TQWidgetEventManager::belongsTo(TQValueRef widget, TQWidget *host)
{
    // An empty slot belongs to no host, so callers can pass m_capture or m_mouse_focus without a
    // null check.
    return widget != nullptr && hostOf(widget) == host;
}

// A widget counts as inside itself, so the removal and cancel checks also match when the slot
// holds the very widget in question.
bool TQWidgetEventManager::isInside(TQValueRef widget, TQValueRef ancestor)
{
    for (TQValueRef t_widget = widget; t_widget != nullptr; t_widget = ownerOf(t_widget))
        if (t_widget == ancestor)
            return true;
    return false;
}

// Neither pointer is retained. The caller gets the old target back in order to restore it, and
// must keep the new one alive while it is set.
TQValueRef TQWidgetEventManager::exchangeEventTarget(TQValueRef target)
{
    TQValueRef t_old = m_event_target;
    m_event_target = target;
    return t_old;
}

// True means that a handler kept the event and the walk stopped there; false means that it passed
// the last owner, or that the widget was null.
bool TQWidgetEventManager::passOn(TQValueRef widget, TQNameRef name, TQValueRef *arguments, uindex_t count)
{
    return walkUp(widget, name, arguments, count, true);
}

void TQWidgetEventManager::notifyAncestors(TQValueRef widget, TQNameRef name)
{
    walkUp(widget, name, nullptr, 0, false);
}

// The event target tells a handler which widget passed the event up to it. For a button in a group
// in a root, the button's handler sees kTQNull, the group's sees the button and the root's sees
// the group. With until_kept false, the whole chain is told whatever the handlers answer.
bool TQWidgetEventManager::walkUp(TQValueRef widget, TQNameRef name, TQValueRef *arguments, uindex_t count,
                                  bool until_kept)
{
    TQValueRef t_saved = m_event_target;
    Held t_widget(widget);
    Held t_from(kTQNull);
    bool t_kept = false;
    while (t_widget.get() != nullptr)
    {
        m_event_target = t_from.get();
        bool t_pass = false;
        // A failing handler has been reported; the event goes on as if passed.
        if (!m_tree.sendEvent(t_widget.get(), name, arguments, count, t_pass))
            t_pass = true;
        if (until_kept && !t_pass)
        {
            t_kept = true;
            break;
        }
        t_from.reset(t_widget.get());
        // The owner is read only after the handler has run, so a handler that moves its widget
        // sends the event on through the new owner. The two Held values keep both the widget and
        // the event target alive meanwhile.
        t_widget.reset(ownerOf(t_widget.get()));
    }
    // Restoring the saved target lets a walk started inside a handler end without disturbing the
    // walk around it.
    m_event_target = t_saved;
    return t_kept;
}

void TQWidgetEventManager::enter(TQValueRef widget)
{
    // The host is told before the handlers run, so pointerGained comes before the first
    // OnMouseEnter; leave mirrors this with pointerLost last.
    TQWidget *t_host = hostOf(widget);
    if (t_host != nullptr)
        m_tree.pointerGained(t_host);
    notifyAncestors(widget, TQNAME("OnMouseEnter"));
}

void TQWidgetEventManager::leave(TQValueRef widget)
{
    // Looked up before the handlers run, because one of them may detach the widget and its host
    // could then no longer be found.
    TQWidget *t_host = hostOf(widget);
    notifyAncestors(widget, TQNAME("OnMouseLeave"));
    if (t_host != nullptr)
        m_tree.pointerLost(t_host);
}

// ---- the pointer ----

bool TQWidgetEventManager::mouseMove(TQWidget *host, int16_t x, int16_t y)
{
    if (!m_tree.isRunMode(host))
        return false;
    float t_x = float(x);
    float t_y = float(y);
    Held t_target(m_tree.hitTest(host, t_x, t_y));
    // A selection handle may lie where the hit test finds no widget; the pointer then counts as
    // over the root.
    if (t_target.get() == nullptr && m_tree.isOnSelectionHandle(host, t_x, t_y))
        t_target.reset(m_tree.getRoot(host));
    // The pointer is over nothing of this host while another host has the focus or the capture.
    // Leaving before the position is stored keeps this host from disturbing the other's state.
    if (t_target.get() == nullptr &&
        ((m_mouse_focus != nullptr && !belongsTo(m_mouse_focus, host)) ||
         (m_capture != nullptr && !belongsTo(m_capture, host))))
        return false;

    // A repeated position still updates focus but sends no OnMouseMove, which lets
    // reevaluatePointer replay the last point after a change in the tree.
    bool t_moved = t_x != m_mouse_x || t_y != m_mouse_y;
    m_mouse_x = t_x;
    m_mouse_y = t_y;

    if (m_capture != nullptr)
    {
        Held t_capture(m_capture);
        if (t_target.get() != m_mouse_focus)
        {
            // Only the capture hears whether the pointer is over it: passing
            // between other widgets tells it nothing new.
            bool t_was_over = m_mouse_focus == t_capture.get();
            bool t_is_over = t_target.get() == t_capture.get();
            // The focus goes on following the pointer during a capture, even to null, so that the
            // next move can tell whether the pointer crossed the capture's edge.
            setSlot(m_mouse_focus, t_target.get());
            if (t_is_over && !t_was_over)
                enter(t_capture.get());
            else if (t_was_over && !t_is_over)
                leave(t_capture.get());
        }
        if (t_moved)
            notifyAncestors(t_capture.get(), TQNAME("OnMouseMove"));
        return true;
    }

    if (t_target.get() == nullptr)
    {
        // No host is needed here: a focus belonging to another host has already caused a return
        // above.
        focusLeft(nullptr);
        return false;
    }

    if (t_target.get() != m_mouse_focus)
    {
        Held t_old(m_mouse_focus);
        // The focus changes before any handler runs, so a nested call sees the new widget; t_old
        // keeps the previous one alive for its leave. Old leaves before new enters, and owners
        // common to both hear both events.
        setSlot(m_mouse_focus, t_target.get());
        if (t_old.get() != nullptr)
            leave(t_old.get());
        enter(t_target.get());
        if (m_tree.isBrowseTool(host))
            m_tree.showTooltip(host);
    }
    // The enter and leave handlers may have emptied or changed the focus, so the slot is read
    // again instead of using t_target.
    if (t_moved && m_mouse_focus != nullptr)
        notifyAncestors(m_mouse_focus, TQNAME("OnMouseMove"));
    return true;
}

void TQWidgetEventManager::focusLeft(TQWidget *host)
{
    // A null host means whichever host has the focus; otherwise the focus is dropped only if it is
    // that host's.
    if (m_mouse_focus == nullptr || (host != nullptr && !belongsTo(m_mouse_focus, host)))
        return;
    Held t_focus(m_mouse_focus);
    setSlot(m_mouse_focus, nullptr);
    leave(t_focus.get());
}

bool TQWidgetEventManager::mouseDown(TQWidget *host, uint16_t button)
{
    return pressed(host, button, false);
}

bool TQWidgetEventManager::mouseDoubleDown(TQWidget *host, uint16_t button)
{
    return pressed(host, button, true);
}

bool TQWidgetEventManager::pressed(TQWidget *host, uint16_t button, bool double_press)
{
    if (!m_tree.isRunMode(host))
        return m_tree.controlMouseDown(host, button, double_press);
    // The press goes to the widget found by the last move, so without such a widget in this host
    // the press is not taken.
    if (!belongsTo(m_mouse_focus, host))
        return false;
    Held t_widget(m_mouse_focus);
    uint32_t t_bit = ButtonBit(button);
    if ((m_pressed_buttons & t_bit) != 0)
        return true;
    // Only the first button of a group takes the capture and becomes the click button. Others
    // pressed meanwhile are recorded in the mask, so that the capture lasts until they are up too,
    // but they send no OnMouseDown.
    if (m_pressed_buttons == 0)
    {
        setSlot(m_capture, t_widget.get());
        m_click_button = button;
    }
    m_pressed_buttons |= t_bit;
    m_tree.setPressed(host, true);
    if (button != m_click_button)
        return true;

    uint32_t t_time = m_tree.getEventTime();
    // Each press is compared with the one before it, not with the first, so the count can run on
    // to 3 and more. With a limit of 250 and the last press at 1000, a press at 1250 still counts
    // and one at 1251 starts again at 1. The 64-bit sum cannot wrap near the top of the 32-bit
    // time.
    if (uint64_t(t_time) > uint64_t(m_click_time) + m_double_click_time)
        m_click_count = 1;
    else if (std::fabs(m_mouse_x - m_click_x) <= m_double_click_distance &&
             std::fabs(m_mouse_y - m_click_y) <= m_double_click_distance)
        m_click_count += 1;
    else
        m_click_count = 1;
    m_click_x = m_mouse_x;
    m_click_y = m_mouse_y;
    m_click_time = t_time;

    passOn(t_widget.get(), TQNAME("OnMouseDown"));
    return true;
}

bool TQWidgetEventManager::mouseUp(TQWidget *host, uint16_t button, bool released_outside)
{
    return released(host, button, released_outside, false);
}

bool TQWidgetEventManager::mouseDoubleUp(TQWidget *host, uint16_t button)
{
    return released(host, button, false, true);
}

bool TQWidgetEventManager::released(TQWidget *host, uint16_t button, bool released_outside, bool double_release)
{
    if (!m_tree.isRunMode(host))
        return m_tree.controlMouseUp(host, button, released_outside, double_release);
    if (!belongsTo(m_capture, host))
        return false;
    if (released_outside)
    {
        // Cancelling ends the whole press, including other buttons still held; their later
        // releases find no capture and are refused.
        cancelCapture(m_capture);
        return true;
    }
    uint32_t t_bit = ButtonBit(button);
    if ((m_pressed_buttons & t_bit) == 0)
        return true;
    // Pressing 1 and then 3 gives the mask 10; releasing 1 leaves 8 and the capture stays;
    // releasing 3 leaves 0 and the press is finished below.
    m_pressed_buttons &= ~t_bit;
    if (m_pressed_buttons != 0)
        return true;

    // The capture slot is emptied before the handlers run, so they can start a new press state;
    // the local hold keeps the widget alive for both events. The result of OnMouseUp is ignored,
    // so keeping it does not hold back OnClick.
    Held t_capture(m_capture);
    setSlot(m_capture, nullptr);
    m_tree.setPressed(host, false);
    passOn(t_capture.get(), TQNAME("OnMouseUp"));
    passOn(t_capture.get(), TQNAME("OnClick"));
    m_click_button = 0;
    return true;
}

void TQWidgetEventManager::cancelCapture(TQValueRef from)
{
    // Callers pass m_capture itself as from, and the slot is cleared below, so both widgets are
    // held first.
    Held t_from(from);
    Held t_capture(m_capture);
    TQWidget *t_host = t_capture.get() != nullptr ? hostOf(t_capture.get()) : nullptr;
    if (t_host == nullptr && from != nullptr)
        t_host = hostOf(from);
    // The press state is cleared even when no host is found, and before OnMouseCancel, so a
    // handler that calls back in finds no press under way.
    m_click_button = 0;
    m_pressed_buttons = 0;
    setSlot(m_capture, nullptr);
    if (t_host == nullptr)
        return;
    m_tree.setPressed(t_host, false);
    if (m_tree.isRunMode(t_host))
        passOn(t_from.get(), TQNAME("OnMouseCancel"));
}

void TQWidgetEventManager::hostLeft(TQWidget *host)
{
    if (belongsTo(m_capture, host))
        cancelCapture(m_capture);
    focusLeft(host);
}

// ---- keys ----

bool TQWidgetEventManager::keyDown(TQWidget *host, TQStringRef, uint32_t key)
{
    // Wheel input arrives as key codes and goes to the widget under the pointer, not to the root
    // as ordinary keys do in sendKey.
    if (!m_tree.isRunMode(host) || !belongsTo(m_mouse_focus, host))
        return false;
    int32_t t_dx = 0;
    int32_t t_dy = 0;
    switch (key)
    {
    case kTQWidgetWheelDown:
        t_dy = 1;
        break;
    case kTQWidgetWheelUp:
        t_dy = -1;
        break;
    case kTQWidgetWheelLeft:
        t_dx = 1;
        break;
    case kTQWidgetWheelRight:
        t_dx = -1;
        break;
    default:
        return false;
    }
    TQNumberRef t_deltas[2] = {nullptr, nullptr};
    if (TQNumberCreateWithInteger(t_dx, t_deltas[0]) && TQNumberCreateWithInteger(t_dy, t_deltas[1]))
    {
        TQValueRef t_arguments[2] = {t_deltas[0], t_deltas[1]};
        passOn(m_mouse_focus, TQNAME("OnMouseScroll"), t_arguments, 2);
    }
    // The second number may have failed after the first was made, so each is released only if it
    // exists.
    for (TQNumberRef t_delta : t_deltas)
        if (t_delta != nullptr)
            TQValueRelease(t_delta);
    // The answer is false even when a handler kept the scroll.
    return false;
}

bool TQWidgetEventManager::keyUp(TQWidget *, TQStringRef, uint32_t)
{
    return false;
}

bool TQWidgetEventManager::sendKey(TQWidget *host, TQNameRef name, TQStringRef text, uint32_t key)
{
    // The range test relies on the wheel codes being consecutive, from kTQWidgetWheelDown to
    // kTQWidgetWheelRight. They are keyDown's business and never become key events here.
    if (key >= kTQWidgetWheelDown && key <= kTQWidgetWheelRight)
        return false;
    TQValueRef t_root = m_tree.isRunMode(host) ? m_tree.getRoot(host) : nullptr;
    TQNumberRef t_code = nullptr;
    if (t_root == nullptr || !TQNumberCreateWithUnsignedInteger(key, t_code))
        return false;
    // Handlers get a string in any case: null text is replaced by the empty string.
    TQValueRef t_arguments[2] = {text != nullptr ? text : kTQEmptyString, t_code};
    bool t_kept = passOn(t_root, name, t_arguments, 2);
    TQValueRelease(t_code);
    return t_kept;
}

bool TQWidgetEventManager::keyPress(TQWidget *host, TQStringRef text, uint32_t key)
{
    return sendKey(host, TQNAME("OnKeyPress"), text, key);
}

bool TQWidgetEventManager::keyRelease(TQWidget *host, TQStringRef text, uint32_t key)
{
    return sendKey(host, TQNAME("OnKeyRelease"), text, key);
}

// ---- the host's life ----

void TQWidgetEventManager::hostOpened(TQWidget *host, uint32_t current_tool)
{
    TQValueRef t_root = m_tree.getRoot(host);
    if (t_root == nullptr)
        return;
    Held t_held(t_root);
    m_tree.open(t_root);
    // The root is opened before it hears of a tool, and it hears only of one other than the browse
    // tool.
    if (!m_tree.isBrowseTool(host))
        m_tree.toolChanged(t_root, current_tool);
}

void TQWidgetEventManager::hostClosing(TQWidget *host)
{
    // Press, focus and touches are ended while the tree is still open, so their cancel and leave
    // handlers run before the close.
    if (belongsTo(m_capture, host))
        cancelCapture(m_capture);
    focusLeft(host);
    TQValueRef t_root = m_tree.getRoot(host);
    if (t_root == nullptr)
        return;
    Held t_held(t_root);
    cancelTouchesInside(t_root);
    m_tree.close(t_root);
}

void TQWidgetEventManager::hostVisibilityChanged(TQWidget *host, bool visible)
{
    TQValueRef t_root = m_tree.getRoot(host);
    if (t_root == nullptr)
        return;
    Held t_held(t_root);
    // Touches are cancelled before the widgets learn that they are hidden.
    if (!visible)
        cancelTouchesInside(t_root);
    m_tree.visibilityChanged(t_root, visible);
}

void TQWidgetEventManager::toolChanged(TQWidget *host, uint32_t tool)
{
    TQValueRef t_root = m_tree.getRoot(host);
    if (t_root != nullptr)
        m_tree.toolChanged(t_root, tool);
}

void TQWidgetEventManager::timer(TQWidget *, TQNameRef message, TQValueRef widget)
{
    // Only the message named internal, in any letter case, carries a widget timer; others are
    // ignored.
    if (widget != nullptr && TQNameIsEqualToCaseless(message, TQNAME("internal")))
        m_tree.fireTimer(widget);
}

// ---- the tree's changes ----

void TQWidgetEventManager::reevaluatePointer(TQWidget *host)
{
    // Stored positions come from 16-bit moves, so truncation gives the same point back and only
    // enter or leave events can result.
    if (host != nullptr)
        (void)mouseMove(host, Truncated(m_mouse_x), Truncated(m_mouse_y));
}

void TQWidgetEventManager::widgetPlaced(TQValueRef widget)
{
    // A widget placed inside the focus widget may now lie under the pointer and take the focus
    // from it.
    if (m_mouse_focus != nullptr && isInside(widget, m_mouse_focus))
        reevaluatePointer(hostOf(widget));
}

void TQWidgetEventManager::widgetRemoved(TQValueRef widget, TQValueRef former_owner)
{
    Held t_widget(widget);
    Held t_owner(former_owner);
    // The previous pair is saved because a handler called below may remove another widget; that
    // inner call restores the outer pair when it ends.
    TQValueRef t_saved_removed = m_removed;
    TQValueRef t_saved_owner = m_removed_owner;
    m_removed = widget;
    m_removed_owner = former_owner;
    // Found only after the removed pair is set, since hostOf then reaches the host through the
    // former owner.
    TQWidget *t_host = hostOf(widget);
    if (m_mouse_focus != nullptr && isInside(m_mouse_focus, widget))
    {
        // The leave goes up the chain the widget was in; the move then finds
        // what is under the pointer now.
        focusLeft(nullptr);
        reevaluatePointer(t_host);
    }
    if (m_capture != nullptr && isInside(m_capture, widget))
        cancelCapture(widget);
    cancelTouchesInside(widget);
    m_removed = t_saved_removed;
    m_removed_owner = t_saved_owner;
}

// ---- touches ----

bool TQWidgetEventManager::chainHandlesTouches(TQValueRef widget)
{
    for (TQValueRef t_widget = widget; t_widget != nullptr; t_widget = ownerOf(t_widget))
        if (m_tree.handlesTouches(t_widget))
            return true;
    return false;
}

bool TQWidgetEventManager::touch(TQWidget *host, int32_t id, uint32_t phase, float x, float y)
{
    if (!m_tree.isRunMode(host) || phase > kTQWidgetTouchCancel)
        return false;
    // While touches are active, new ones join the existing target without a hit test, wherever
    // they start.
    Held t_target(m_touch_target);
    if (t_target.get() == nullptr && phase == kTQWidgetTouchStart)
        t_target.reset(m_tree.hitTest(host, x, y));
    if (t_target.get() == nullptr)
        return false;
    // Refused before a slot is taken, so a chain without touch handlers leaves no touch recorded.
    if (!chainHandlesTouches(t_target.get()))
        return false;

    size_t t_index = m_touches.size();
    for (size_t i = 0; i < m_touches.size(); i++)
        if (m_touches[i].active && m_touches[i].id == id)
            t_index = i;
    if (t_index < m_touches.size())
    {
        // A start for an id already active is refused, as is a move, finish or cancel for an
        // unknown id further down.
        if (phase == kTQWidgetTouchStart)
            return false;
    }
    else
    {
        if (phase != kTQWidgetTouchStart)
            return false;
        // The first free slot is reused before the list grows. If ids 7 and 9 get sequences 1 and
        // 2, and 7 finishes, id 12 takes slot 0 with sequence 3.
        for (size_t i = 0; i < m_touches.size() && t_index == m_touches.size(); i++)
            if (!m_touches[i].active)
                t_index = i;
        if (t_index == m_touches.size())
            m_touches.push_back(TouchSlot());
        m_touches[t_index].active = true;
        m_touches[t_index].sequence = ++m_touch_sequence;
        m_touches[t_index].id = id;
        m_active_touches += 1;
    }
    m_touches[t_index].x = x;
    m_touches[t_index].y = y;
    if (t_target.get() != m_touch_target)
        setSlot(m_touch_target, t_target.get());
    dispatchTouch(m_touches[t_index], phase);
    return true;
}

void TQWidgetEventManager::dispatchTouch(TouchSlot &slot, uint32_t phase)
{
    // A handler may start touches and grow the slots: keep the index.
    size_t t_index = size_t(&slot - m_touches.data());
    m_current_touch = slot.id;
    passOn(m_touch_target, TouchHandler(phase));
    m_current_touch = 0;
    if (phase != kTQWidgetTouchFinish && phase != kTQWidgetTouchCancel)
        return;
    TouchSlot &t_slot = m_touches[t_index];
    // A handler may already have ended this touch through a nested cancel; counting it down twice
    // would spoil m_active_touches.
    if (!t_slot.active)
        return;
    t_slot.active = false;
    m_active_touches -= 1;
    // The last touch frees the target, so the next start is hit-tested afresh and numbered from 1.
    if (m_active_touches == 0)
    {
        setSlot(m_touch_target, nullptr);
        m_touch_sequence = 0;
    }
}

void TQWidgetEventManager::cancelTouchesInside(TQValueRef widget)
{
    if (m_touch_target == nullptr || !isInside(m_touch_target, widget))
        return;
    // The loop goes by index because handlers may grow the list, and it tests the target at each
    // step because ending the last touch clears it.
    for (size_t i = 0; i < m_touches.size(); i++)
    {
        if (!m_touches[i].active || m_touch_target == nullptr)
            continue;
        TQWidget *t_host = hostOf(m_touch_target);
        if (t_host == nullptr || !m_tree.isRunMode(t_host) || !chainHandlesTouches(m_touch_target))
            continue;
        dispatchTouch(m_touches[i], kTQWidgetTouchCancel);
    }
}

uint32_t TQWidgetEventManager::getCurrentTouchSequence() const
{
    if (m_current_touch == 0)
        return 0;
    for (const TouchSlot &t_slot : m_touches)
        if (t_slot.active && t_slot.id == m_current_touch)
            return t_slot.sequence;
    return 0;
}

// The outputs are written only when an active touch has that sequence; on false they are left as
// they were.
bool TQWidgetEventManager::getTouchPosition(uint32_t sequence, float &r_x, float &r_y) const
{
    for (const TouchSlot &t_slot : m_touches)
        if (t_slot.active && t_slot.sequence == sequence)
        {
            r_x = t_slot.x;
            r_y = t_slot.y;
            return true;
        }
    return false;
}

std::vector<uint32_t> TQWidgetEventManager::getActiveTouchSequences() const
{
    std::vector<uint32_t> t_sequences;
    for (const TouchSlot &t_slot : m_touches)
        if (t_slot.active)
            t_sequences.push_back(t_slot.sequence);
    // Reused slots put the list out of order: in the case of ids 12 and 9 the slots hold 3 and 2,
    // and the result is 2, 3, the order in which the touches began.
    std::sort(t_sequences.begin(), t_sequences.end());
    return t_sequences;
}
