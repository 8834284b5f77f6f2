#include "engine/runtime/event-queue.h"

#include "engine/runtime/object-handle.h"
#include "engine/runtime/debugger.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/notify.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/ui-driver.h"
#include "foundation/memory.h"
#include "foundation/string.h"

#include <cstring>

TQEvent *g_event_queue_head = nullptr;
TQEvent *g_event_queue_tail = nullptr;

TQStack *g_mouse_stack = nullptr;
TQStack *g_click_stack = nullptr;
uint32_t g_button_mask = 0;
uint32_t g_click_count = 0;
bool g_triple_click = false;
uint32_t g_last_release_time = 0;
uint32_t g_event_time = 0;
uint32_t g_modifier_state = 0;
int16_t g_mouse_x = 0;
int16_t g_mouse_y = 0;
int16_t g_click_x = 0;
int16_t g_click_y = 0;

namespace
{

// Key codes a wheel turns into.
constexpr uint32_t kKeyWheelDown = 0xFF1C;
constexpr uint32_t kKeyWheelUp = 0xFF1D;
constexpr uint32_t kKeyWheelLeft = 0xFF1E;
constexpr uint32_t kKeyWheelRight = 0xFF1F;

// ---- Stand-ins until the object layer installs its seam ----
// Handles are the objects themselves, so there is nothing to retain and
// nothing that could have gone.

void NoStackReference(TQStack *) {}
bool StackIsNotNull(TQStack *stack)
{
    return stack != nullptr;
}
void NoObjectReference(TQObject *) {}
bool ObjectIsNotNull(TQObject *object)
{
    return object != nullptr;
}
TQStack *NoGrabbingMenu()
{
    return nullptr;
}
uint32_t MouseDownMessageNotHandled(TQObject *)
{
    return kTQMessageStatusNotHandled;
}
uint32_t MenuPickNotHandled(TQObject *, TQStringRef)
{
    return kTQMessageStatusNotHandled;
}
void IgnoreReshape(TQStack *, float) {}
void IgnoreStack(TQStack *) {}
void IgnorePoint(TQStack *, int16_t, int16_t) {}
void MapOneToOne(TQStack *, int32_t x, int32_t y, int16_t &r_x, int16_t &r_y)
{
    r_x = static_cast<int16_t>(x);
    r_y = static_cast<int16_t>(y);
}
void IgnoreButton(TQStack *, uint32_t) {}
void IgnoreFocus(TQStack *, bool) {}
void IgnoreKey(TQStack *, TQStringRef, uint32_t) {}
void IgnoreComposition(bool, uint32_t, const unichar_t *, uint32_t) {}

const TQEventStackSeam kStandInSeam = {
    NoStackReference,
    NoStackReference,
    StackIsNotNull,
    NoObjectReference,
    NoObjectReference,
    ObjectIsNotNull,
    NoGrabbingMenu,
    MouseDownMessageNotHandled,
    MenuPickNotHandled,
    IgnoreReshape,
    IgnoreStack,
    IgnoreStack,
    IgnorePoint,
    MapOneToOne,
    IgnoreButton,
    IgnoreButton,
    IgnoreButton,
    IgnoreButton,
    IgnoreButton,
    IgnoreButton,
    IgnoreFocus,
    IgnoreKey,
    IgnoreKey,
    IgnoreComposition,
};

TQEventStackSeam s_seam = kStandInSeam;
bool s_seam_installed = false;

// No event holds a reference on a null stack or object.
void StackRetain(TQStack *stack)
{
    if (stack != nullptr)
        s_seam.retain_stack(stack);
}
void StackRelease(TQStack *stack)
{
    if (stack != nullptr)
        s_seam.release_stack(stack);
}
bool StackIsAlive(TQStack *stack)
{
    return stack != nullptr && s_seam.stack_is_alive(stack);
}
void ObjectRetain(TQObject *object)
{
    if (object != nullptr)
        s_seam.retain_object(object);
}
void ObjectRelease(TQObject *object)
{
    if (object != nullptr)
        s_seam.release_object(object);
}
bool ObjectIsAlive(TQObject *object)
{
    return object != nullptr && s_seam.object_is_alive(object);
}

// Messages to the default stack's card go through the runtime's object seam.
TQMessageStatus SendToDefaultCard(TQNameRef message)
{
    return TQEngineGetObjectSeam().send(nullptr, message, nullptr);
}

// A running debugger wait ends and the handler under the debugger stops.
void DebuggerStop()
{
    if (g_debug_object != nullptr)
    {
        g_debug_object->release();
        g_debug_object = nullptr;
    }
    g_debug_continue = true;
    g_debug_abort = true;
}

// Before engine open there is no driver; its base wake is the notification
// queue's.
void WakeWait()
{
    if (g_ui_driver != nullptr)
        g_ui_driver->wake();
    else
        TQNotifyWake();
}

// ---- Queue ----

bool IsMouseEvent(int32_t type)
{
    return type >= kTQEventTypeMouseFocus && type <= kTQEventTypeMousePosition;
}

bool HasStack(int32_t type)
{
    return type >= kTQEventTypeWindowReshape && type <= kTQEventTypeImeCompose;
}

// The stack of a type 6 to 13 event. Every such payload begins with its
// stack, or with the time and then the stack.
TQStack *EventStack(const TQEvent *event)
{
    switch (event->type)
    {
        case kTQEventTypeWindowReshape:
            return event->reshape.stack;
        case kTQEventTypeMouseFocus:
            return event->mouse_focus.stack;
        case kTQEventTypeMousePress:
            return event->mouse_press.stack;
        case kTQEventTypeMouseWheel:
            return event->mouse_wheel.stack;
        case kTQEventTypeMousePosition:
            return event->mouse_position.stack;
        case kTQEventTypeKeyFocus:
            return event->key_focus.stack;
        case kTQEventTypeKeyPress:
            return event->key_press.stack;
        case kTQEventTypeImeCompose:
            return event->ime_compose.stack;
        default:
            return nullptr;
    }
}

bool NewEvent(int32_t type, TQEvent *&r_event)
{
    if (!TQMemoryNew(sizeof(TQEvent), r_event))
        return false;
    r_event->type = type;
    return true;
}

void Append(TQEvent *event)
{
    event->next = nullptr;
    if (g_event_queue_tail != nullptr)
        g_event_queue_tail->next = event;
    else
        g_event_queue_head = event;
    g_event_queue_tail = event;
}

void AppendAndWake(TQEvent *event)
{
    Append(event);
    WakeWait();
}

// Unlinks event, whose predecessor is previous (null at the head).
void Unlink(TQEvent *previous, TQEvent *event)
{
    if (previous != nullptr)
        previous->next = event->next;
    else
        g_event_queue_head = event->next;
    if (g_event_queue_tail == event)
        g_event_queue_tail = previous;
    event->next = nullptr;
}

TQEvent *TakeHead()
{
    TQEvent *t_event = g_event_queue_head;
    if (t_event != nullptr)
        Unlink(nullptr, t_event);
    return t_event;
}

// Unlinks and destroys every event the predicate picks, keeping the order of
// the others.
template <typename Pick>
void RemoveWhere(Pick pick)
{
    TQEvent *t_previous = nullptr;
    TQEvent *t_event = g_event_queue_head;
    while (t_event != nullptr)
    {
        TQEvent *t_next = t_event->next;
        if (pick(t_event))
        {
            Unlink(t_previous, t_event);
            TQEventDestroy(t_event);
        }
        else
            t_previous = t_event;
        t_event = t_next;
    }
}

bool PostStackEvent(TQEvent *event, TQStack *stack)
{
    StackRetain(stack);
    AppendAndWake(event);
    return true;
}

// ---- Dispatch ----

void DispatchShutdownRequest()
{
    TQMessageStatus t_status = SendToDefaultCard(kTQShutDownRequestName);
    if (t_status != kTQMessageStatusPassed && t_status != kTQMessageStatusNotHandled)
        return;
    SendToDefaultCard(kTQShutDownName);
    g_quit = true;
    g_quitting = true;
    DebuggerStop();
}

void SetMouseStack(TQStack *stack)
{
    if (stack != nullptr)
        StackRetain(stack);
    if (g_mouse_stack != nullptr)
        StackRelease(g_mouse_stack);
    g_mouse_stack = stack;
}

void SetClickStack(TQStack *stack)
{
    if (stack != nullptr)
        StackRetain(stack);
    if (g_click_stack != nullptr)
        StackRelease(g_click_stack);
    g_click_stack = stack;
}

void DispatchMouseFocus(const TQEvent *event, TQStack *grab)
{
    TQStack *t_stack = event->mouse_focus.stack;
    if (event->mouse_focus.entered)
    {
        if (t_stack != g_mouse_stack)
        {
            SetMouseStack(t_stack);
            s_seam.enter(t_stack);
        }
        TQStack *t_target = grab != nullptr ? grab : g_mouse_stack;
        if (t_target != nullptr)
            s_seam.mouse_move(t_target, g_mouse_x, g_mouse_y);
    }
    else if (t_stack == g_mouse_stack && t_stack != nullptr)
    {
        s_seam.mouse_leave(t_stack);
        SetMouseStack(nullptr);
    }
}

uint16_t Distance(int16_t a, int16_t b)
{
    int32_t t_difference = int32_t(a) - int32_t(b);
    return static_cast<uint16_t>(t_difference < 0 ? -t_difference : t_difference);
}

void DispatchMousePress(const TQEvent *event, TQStack *grab)
{
    const auto &t_press = event->mouse_press;
    if (grab == nullptr && t_press.stack != g_mouse_stack)
        return;

    const uint32_t t_bit = t_press.button < 32 ? 1u << t_press.button : 0;
    if (t_press.state == kTQMousePressPressed)
    {
        g_button_mask |= t_bit;
        if (t_press.time - g_last_release_time < g_doubleclickinterval &&
            Distance(g_click_x, g_mouse_x) < g_doubleclickdelta && Distance(g_click_y, g_mouse_y) < g_doubleclickdelta)
            g_click_count += 1;
        else
            g_click_count = 0;
        g_click_x = g_mouse_x;
        g_click_y = g_mouse_y;
    }
    else
    {
        g_button_mask &= ~t_bit;
        g_last_release_time = t_press.time;
    }
    g_event_time = t_press.time;
    g_modifier_state = t_press.modifiers;
    SetClickStack(g_mouse_stack);

    TQStack *t_target = grab != nullptr ? grab : g_click_stack;
    if (t_target == nullptr)
        return;
    const uint32_t t_button = t_press.button + 1;
    switch (t_press.state)
    {
        case kTQMousePressPressed:
            if (g_click_count == 2)
                g_triple_click = true;
            if (g_click_count == 1)
                s_seam.double_mouse_down(t_target, t_button);
            else
                s_seam.mouse_down(t_target, t_button);
            break;
        case kTQMousePressReleased:
            if (g_click_count == 1)
                s_seam.double_mouse_up(t_target, t_button);
            else
                s_seam.mouse_up(t_target, t_button);
            break;
        case kTQMousePressReleasedElsewhere:
        {
            g_click_count = 0;
            g_triple_click = false;
            bool t_old_lock = g_lockmessages;
            g_lockmessages = true;
            s_seam.mouse_up(t_target, t_button);
            g_lockmessages = t_old_lock;
            s_seam.mouse_release(t_target, t_button);
            break;
        }
        default:
            break;
    }
}

void DispatchMouseWheel(const TQEvent *event)
{
    const auto &t_wheel = event->mouse_wheel;
    if (t_wheel.stack != g_mouse_stack || t_wheel.stack == nullptr)
        return;
    g_event_time = t_wheel.time;
    g_modifier_state = t_wheel.modifiers;
    if (t_wheel.second_steps != 0)
        s_seam.wheel_key_down(t_wheel.stack, t_wheel.second_steps < 0 ? kKeyWheelDown : kKeyWheelUp);
    if (t_wheel.first_steps != 0)
        s_seam.wheel_key_down(t_wheel.stack, t_wheel.first_steps < 0 ? kKeyWheelLeft : kKeyWheelRight);
}

void DispatchMousePosition(const TQEvent *event, TQStack *grab)
{
    const auto &t_position = event->mouse_position;
    if (grab == nullptr && t_position.stack != g_mouse_stack)
        return;
    g_event_time = t_position.time;
    g_modifier_state = t_position.modifiers;
    if (g_mouse_stack != nullptr)
        s_seam.map_window_to_card(g_mouse_stack, t_position.x, t_position.y, g_mouse_x, g_mouse_y);
    TQStack *t_target = grab != nullptr ? grab : g_mouse_stack;
    if (t_target != nullptr)
        s_seam.mouse_move(t_target, g_mouse_x, g_mouse_y);
}

void DispatchKeyPress(const TQEvent *event, TQStack *grab)
{
    const auto &t_key = event->key_press;
    TQStack *t_target = grab != nullptr ? grab : t_key.stack;
    g_modifier_state = t_key.modifiers;

    unichar_t t_units[2];
    uindex_t t_count = 0;
    if (t_key.code_point > 0xFFFF)
    {
        t_units[0] = static_cast<unichar_t>((t_key.code_point >> 10) + 0xD7C0);
        t_units[1] = static_cast<unichar_t>((t_key.code_point & 0x3FF) + 0xDC00);
        t_count = 2;
    }
    else if (t_key.code_point != 0)
    {
        t_units[0] = static_cast<unichar_t>(t_key.code_point);
        t_count = 1;
    }
    TQStringRef t_text;
    if (!TQStringCreateWithChars(t_units, t_count, t_text))
        return;
    if (t_target != nullptr)
    {
        if (t_key.state == kTQKeyPressDown || t_key.state == kTQKeyPressDownUp)
            s_seam.key_down(t_target, t_text, t_key.key_code);
        if (t_key.state == kTQKeyPressUp || t_key.state == kTQKeyPressDownUp)
            s_seam.key_up(t_target, t_text, t_key.key_code);
    }
    TQValueRelease(t_text);
}

// Runs one event taken off the queue; true when the event object of a custom
// event was consumed.
bool Dispatch(TQEvent *event)
{
    TQStack *t_grab = s_seam.grabbing_menu();
    switch (event->type)
    {
        case kTQEventTypeCallback:
            event->callback.function(event->callback.context, true);
            break;
        case kTQEventTypeShutdownRequest:
            DispatchShutdownRequest();
            break;
        case kTQEventTypeSuspend:
            SendToDefaultCard(kTQSuspendName);
            break;
        case kTQEventTypeResume:
            SendToDefaultCard(kTQResumeName);
            break;
        case kTQEventTypeMouseDownMessage:
            if (ObjectIsAlive(event->mouse_down.object))
                s_seam.send_mouse_down_message(event->mouse_down.object);
            break;
        case kTQEventTypeMenuPick:
            if (ObjectIsAlive(event->menu_pick.object))
                s_seam.send_menu_pick(event->menu_pick.object, event->menu_pick.item);
            break;
        case kTQEventTypeWindowReshape:
            if (StackIsAlive(event->reshape.stack))
                s_seam.set_backing_scale_and_reshape(event->reshape.stack, event->reshape.scale);
            break;
        case kTQEventTypeMouseFocus:
            DispatchMouseFocus(event, t_grab);
            break;
        case kTQEventTypeMousePress:
            DispatchMousePress(event, t_grab);
            break;
        case kTQEventTypeMouseWheel:
            DispatchMouseWheel(event);
            break;
        case kTQEventTypeMousePosition:
            DispatchMousePosition(event, t_grab);
            break;
        case kTQEventTypeKeyFocus:
            if (StackIsAlive(event->key_focus.stack))
                s_seam.key_focus(event->key_focus.stack, event->key_focus.focused);
            break;
        case kTQEventTypeKeyPress:
            DispatchKeyPress(event, t_grab);
            break;
        case kTQEventTypeImeCompose:
            s_seam.compose(event->ime_compose.enabled, event->ime_compose.offset, event->ime_compose.text,
                               event->ime_compose.length);
            break;
        case kTQEventTypeCustom:
            event->custom.object->dispatch();
            event->custom.object->destroy();
            return true;
        default:
            break;
    }
    return false;
}

}  // namespace

void TQEventSetMouseStack(TQStack *stack)
{
    SetMouseStack(stack);
}

void TQEventSetStackSeam(const TQEventStackSeam *seam)
{
    s_seam = seam != nullptr ? *seam : kStandInSeam;
    s_seam_installed = seam != nullptr;
}

bool TQEventStackSeamIsInstalled()
{
    return s_seam_installed;
}

const TQEventStackSeam &TQEventGetStackSeam()
{
    return s_seam;
}

// ---- Posting ----

bool TQEventQueuePostCallback(TQEventCallback function, void *context)
{
    TQEvent *t_event;
    if (!NewEvent(kTQEventTypeCallback, t_event))
        return false;
    t_event->callback.function = function;
    t_event->callback.context = context;
    AppendAndWake(t_event);
    return true;
}

bool TQEventQueuePostShutdownRequest()
{
    TQEvent *t_event;
    if (!NewEvent(kTQEventTypeShutdownRequest, t_event))
        return false;
    AppendAndWake(t_event);
    return true;
}

bool TQEventQueuePostSuspend()
{
    TQEvent *t_event;
    if (!NewEvent(kTQEventTypeSuspend, t_event))
        return false;
    AppendAndWake(t_event);
    return true;
}

bool TQEventQueuePostResume()
{
    TQEvent *t_event;
    if (!NewEvent(kTQEventTypeResume, t_event))
        return false;
    AppendAndWake(t_event);
    return true;
}

bool TQEventQueuePostMouseDownMessage(TQObject *object)
{
    TQEvent *t_event;
    if (!NewEvent(kTQEventTypeMouseDownMessage, t_event))
        return false;
    ObjectRetain(object);
    t_event->mouse_down.object = object;
    AppendAndWake(t_event);
    return true;
}

bool TQEventQueuePostMenuPick(TQObject *object, TQStringRef item)
{
    TQEvent *t_event;
    if (!NewEvent(kTQEventTypeMenuPick, t_event))
        return false;
    if (!TQStringCopy(item, t_event->menu_pick.item))
    {
        TQMemoryDelete(t_event);
        return false;
    }
    ObjectRetain(object);
    t_event->menu_pick.object = object;
    AppendAndWake(t_event);
    return true;
}

bool TQEventQueuePostWindowReshape(TQStack *stack, float backing_scale)
{
    TQEvent *t_event;
    if (!NewEvent(kTQEventTypeWindowReshape, t_event))
        return false;
    RemoveWhere([stack](const TQEvent *e) {
        return e->type == kTQEventTypeWindowReshape && e->reshape.stack == stack;
    });
    t_event->reshape.stack = stack;
    t_event->reshape.scale = backing_scale;
    return PostStackEvent(t_event, stack);
}

bool TQEventQueuePostMouseFocus(TQStack *stack, uint32_t time, bool entered)
{
    TQEvent *t_event;
    if (!NewEvent(kTQEventTypeMouseFocus, t_event))
        return false;
    t_event->mouse_focus.time = time;
    t_event->mouse_focus.stack = stack;
    t_event->mouse_focus.entered = entered;
    return PostStackEvent(t_event, stack);
}

bool TQEventQueuePostMousePress(TQStack *stack, uint32_t time, uint32_t modifiers, uint32_t state, uint32_t button)
{
    TQEvent *t_event;
    if (!NewEvent(kTQEventTypeMousePress, t_event))
        return false;
    t_event->mouse_press.time = time;
    t_event->mouse_press.stack = stack;
    t_event->mouse_press.modifiers = modifiers;
    t_event->mouse_press.state = state;
    t_event->mouse_press.button = button;
    return PostStackEvent(t_event, stack);
}

bool TQEventQueuePostMouseWheel(TQStack *stack, uint32_t time, uint32_t modifiers, int32_t first_steps,
                                int32_t second_steps)
{
    TQEvent *t_event;
    if (!NewEvent(kTQEventTypeMouseWheel, t_event))
        return false;
    t_event->mouse_wheel.time = time;
    t_event->mouse_wheel.stack = stack;
    t_event->mouse_wheel.modifiers = modifiers;
    t_event->mouse_wheel.first_steps = first_steps;
    t_event->mouse_wheel.second_steps = second_steps;
    return PostStackEvent(t_event, stack);
}

bool TQEventQueuePostMousePosition(TQStack *stack, uint32_t time, uint32_t modifiers, int32_t x, int32_t y)
{
    TQEvent *t_event;
    if (!NewEvent(kTQEventTypeMousePosition, t_event))
        return false;

    // Only a position that nothing else of the stack's pointer followed may
    // be replaced: the order of presses and moves must survive.
    TQEvent *t_newest = nullptr;
    TQEvent *t_newest_previous = nullptr;
    TQEvent *t_previous = nullptr;
    for (TQEvent *t_queued = g_event_queue_head; t_queued != nullptr; t_queued = t_queued->next)
    {
        if (IsMouseEvent(t_queued->type) && EventStack(t_queued) == stack)
        {
            t_newest = t_queued;
            t_newest_previous = t_previous;
        }
        t_previous = t_queued;
    }
    if (t_newest != nullptr && t_newest->type == kTQEventTypeMousePosition)
    {
        Unlink(t_newest_previous, t_newest);
        TQEventDestroy(t_newest);
    }

    t_event->mouse_position.time = time;
    t_event->mouse_position.stack = stack;
    t_event->mouse_position.modifiers = modifiers;
    t_event->mouse_position.x = x;
    t_event->mouse_position.y = y;
    return PostStackEvent(t_event, stack);
}

bool TQEventQueuePostKeyFocus(TQStack *stack, bool focused)
{
    TQEvent *t_event;
    if (!NewEvent(kTQEventTypeKeyFocus, t_event))
        return false;
    t_event->key_focus.stack = stack;
    t_event->key_focus.focused = focused;
    return PostStackEvent(t_event, stack);
}

bool TQEventQueuePostKeyPress(TQStack *stack, uint32_t modifiers, uint32_t code_point, uint32_t key_code,
                              uint32_t state)
{
    TQEvent *t_event;
    if (!NewEvent(kTQEventTypeKeyPress, t_event))
        return false;
    t_event->key_press.stack = stack;
    t_event->key_press.modifiers = modifiers;
    t_event->key_press.key_code = key_code;
    t_event->key_press.code_point = code_point;
    t_event->key_press.state = state;
    return PostStackEvent(t_event, stack);
}

bool TQEventQueuePostImeCompose(TQStack *stack, bool enabled, uint32_t offset, const unichar_t *text,
                                uint32_t length)
{
    TQEvent *t_event;
    if (!NewEvent(kTQEventTypeImeCompose, t_event))
        return false;
    unichar_t *t_text = nullptr;
    if (!TQMemoryAllocateZeroedArray(length, t_text))
    {
        TQMemoryDelete(t_event);
        return false;
    }
    if (length != 0)
        std::memcpy(t_text, text, length * sizeof(unichar_t));
    t_event->ime_compose.stack = stack;
    t_event->ime_compose.enabled = enabled;
    t_event->ime_compose.offset = offset;
    t_event->ime_compose.length = length;
    t_event->ime_compose.text = t_text;
    return PostStackEvent(t_event, stack);
}

bool TQEventQueuePostCustom(TQCustomEvent *event)
{
    TQEvent *t_event;
    if (!NewEvent(kTQEventTypeCustom, t_event))
        return false;
    t_event->custom.object = event;
    AppendAndWake(t_event);
    return true;
}

bool TQEventQueuePostCustomFirst(TQCustomEvent *event)
{
    TQEvent *t_event;
    if (!NewEvent(kTQEventTypeCustom, t_event))
        return false;
    t_event->custom.object = event;
    t_event->next = g_event_queue_head;
    g_event_queue_head = t_event;
    if (g_event_queue_tail == nullptr)
        g_event_queue_tail = t_event;
    WakeWait();
    return true;
}

// ---- Life, dispatch and removal ----

void TQEventQueueInitialize()
{
    g_event_queue_head = nullptr;
    g_event_queue_tail = nullptr;
}

void TQEventQueueFinalize()
{
    while (TQEvent *t_event = TakeHead())
    {
        if (t_event->type == kTQEventTypeCallback)
            t_event->callback.function(t_event->callback.context, false);
        TQEventDestroy(t_event);
    }
}

bool TQEventQueueDispatchOne()
{
    TQEvent *t_event = TakeHead();
    if (t_event == nullptr)
        return false;
    if (Dispatch(t_event))
    {
        // The custom event's object destroyed itself.
        TQMemoryDelete(t_event);
        return true;
    }
    TQEventDestroy(t_event);
    return true;
}

void TQEventQueueRemoveObjectEvents(TQStack *stack)
{
    RemoveWhere([stack](const TQEvent *e) {
        if (!HasStack(e->type))
            return false;
        TQStack *t_stack = EventStack(e);
        return t_stack == stack || !StackIsAlive(t_stack);
    });
}

void TQEventQueueFilter(TQEventQueuePredicate predicate, void *context)
{
    RemoveWhere([predicate, context](TQEvent *e) { return !predicate(context, e); });
}

bool TQEventQueueConsumeClick(uint32_t button)
{
    TQEvent *t_position = nullptr;
    TQEvent *t_press = nullptr;
    TQEvent *t_release = nullptr;
    for (TQEvent *t_event = g_event_queue_head; t_event != nullptr; t_event = t_event->next)
    {
        if (t_event->type == kTQEventTypeMousePosition && t_press == nullptr)
            t_position = t_event;
        if (t_event->type != kTQEventTypeMousePress ||
            (button != 0 && t_event->mouse_press.button + 1 != button))
            continue;
        if (t_press == nullptr && t_event->mouse_press.state == kTQMousePressPressed)
            t_press = t_event;
        else if (t_press != nullptr && t_event->mouse_press.state == kTQMousePressReleased)
        {
            t_release = t_event;
            break;
        }
    }
    if (t_release == nullptr)
        return false;

    g_modifier_state = t_release->mouse_press.modifiers;
    SetClickStack(g_mouse_stack);
    if (t_position != nullptr && g_mouse_stack != nullptr)
        s_seam.map_window_to_card(g_mouse_stack, t_position->mouse_position.x, t_position->mouse_position.y, g_click_x,
                             g_click_y);
    else
    {
        g_click_x = g_mouse_x;
        g_click_y = g_mouse_y;
    }

    // Mouse events up to the release go; everything after it stays.
    TQEvent *t_previous = nullptr;
    TQEvent *t_event = g_event_queue_head;
    for (;;)
    {
        TQEvent *t_next = t_event->next;
        bool t_last = t_event == t_release;
        if (IsMouseEvent(t_event->type))
        {
            Unlink(t_previous, t_event);
            TQEventDestroy(t_event);
        }
        else
            t_previous = t_event;
        if (t_last)
            break;
        t_event = t_next;
    }
    return true;
}

void TQEventDestroy(TQEvent *event)
{
    switch (event->type)
    {
        case kTQEventTypeMouseDownMessage:
            ObjectRelease(event->mouse_down.object);
            break;
        case kTQEventTypeMenuPick:
            ObjectRelease(event->menu_pick.object);
            TQValueRelease(event->menu_pick.item);
            break;
        case kTQEventTypeImeCompose:
            TQMemoryFreeArray(event->ime_compose.text);
            StackRelease(event->ime_compose.stack);
            break;
        case kTQEventTypeCustom:
            event->custom.object->destroy();
            break;
        default:
            if (HasStack(event->type))
                StackRelease(EventStack(event));
            break;
    }
    TQMemoryDelete(event);
}
