// The engine's own first-in first-out queue of input and control events.
// Platform layers, externals and extension code post; the UI driver's wait
// takes one event per pass and dispatches it on the main thread. Main thread
// only, no lock: other threads go through the notification queue.
#pragma once

#include "foundation/value.h"

#include <cstdint>

class TQObject;
class TQStack;

// The callback of a type 0 event: dispatched is false when the event is
// thrown away (engine close) instead of dispatched.
typedef void (*TQEventCallback)(void *context, bool dispatched);

// An instance of the engine module's custom-event class. Destroy frees the
// object; dispatch does its work (the queue destroys it afterwards).
class TQCustomEvent
{
public:
    virtual ~TQCustomEvent() {}
    virtual void destroy() = 0;
    virtual void dispatch() = 0;
};

enum TQEventType : int32_t
{
    kTQEventTypeCallback = 0,
    kTQEventTypeShutdownRequest = 1,
    kTQEventTypeSuspend = 2,
    kTQEventTypeResume = 3,
    kTQEventTypeMouseDownMessage = 4,
    kTQEventTypeMenuPick = 5,
    kTQEventTypeWindowReshape = 6,
    kTQEventTypeMouseFocus = 7,
    kTQEventTypeMousePress = 8,
    kTQEventTypeMouseWheel = 9,
    kTQEventTypeMousePosition = 10,
    kTQEventTypeKeyFocus = 11,
    kTQEventTypeKeyPress = 12,
    kTQEventTypeImeCompose = 13,
    kTQEventTypeCustom = 20,
};

// Mouse press states.
enum : uint32_t
{
    kTQMousePressReleased = 0,
    kTQMousePressPressed = 1,
    kTQMousePressReleasedElsewhere = 2,
};

// Key press states.
enum : uint32_t
{
    kTQKeyPressDown = 0,
    kTQKeyPressUp = 1,
    kTQKeyPressDownUp = 2,
};

// Until the object layer gives stacks and objects their weak handles, an
// event holds the stack or object itself.
typedef TQStack *TQEventStackHandle;
typedef TQObject *TQEventObjectHandle;

// How the dispatch reaches stacks, objects and the active field. The object
// layer installs its own. Until it does, the stand-ins hold no references,
// take every non-null stack or object for alive, know no grabbing popup menu,
// map window coordinates one to one onto the card, and deliver nothing: the
// message senders answer not handled, every other operation does nothing.
struct TQEventStackSeam
{
    // The reference an event (or the mouse or click stack) holds.
    void (*retain_stack)(TQStack *stack);
    void (*release_stack)(TQStack *stack);
    bool (*stack_is_alive)(TQStack *stack);
    void (*retain_object)(TQObject *object);
    void (*release_object)(TQObject *object);
    bool (*object_is_alive)(TQObject *object);

    // The popup menu that holds the pointer grab, or null; it takes mouse
    // and key events in place of their stacks.
    TQStack *(*grabbing_menu)();

    // "mouseDown" with one empty parameter; "menuPick" with the item text.
    // Each answers a message status (TQMessageStatus).
    uint32_t (*send_mouse_down_message)(TQObject *object);
    uint32_t (*send_menu_pick)(TQObject *object, TQStringRef item);

    // The stack's own operations (buttons count from 1; key codes are the
    // engine's).
    void (*set_backing_scale_and_reshape)(TQStack *stack, float scale);
    // Updates the stack's cursor and sends "mouseEnter" to its current card.
    void (*enter)(TQStack *stack);
    void (*mouse_leave)(TQStack *stack);
    void (*mouse_move)(TQStack *stack, int16_t x, int16_t y);
    void (*map_window_to_card)(TQStack *stack, int32_t x, int32_t y, int16_t &r_x, int16_t &r_y);
    void (*mouse_down)(TQStack *stack, uint32_t button);
    void (*double_mouse_down)(TQStack *stack, uint32_t button);
    void (*mouse_up)(TQStack *stack, uint32_t button);
    void (*double_mouse_up)(TQStack *stack, uint32_t button);
    // "mouseRelease" with the button.
    void (*mouse_release)(TQStack *stack, uint32_t button);
    // A wheel turn as a key-down to the control under the mouse on the
    // stack's current card, else to that card.
    void (*wheel_key_down)(TQStack *stack, uint32_t key_code);
    void (*key_focus)(TQStack *stack, bool focused);
    void (*key_down)(TQStack *stack, TQStringRef text, uint32_t key_code);
    void (*key_up)(TQStack *stack, TQStringRef text, uint32_t key_code);

    // An input-method composition for the field with the keyboard focus.
    void (*compose)(bool enabled, uint32_t offset, const unichar_t *text, uint32_t length);
};

// A null seam restores the stand-ins.
void TQEventSetStackSeam(const TQEventStackSeam *seam);
[[nodiscard]] bool TQEventStackSeamIsInstalled();
const TQEventStackSeam &TQEventGetStackSeam();

// One queued event: the payload of its type, in the order of the fields below.
struct TQEvent
{
    TQEvent *next;
    int32_t type;
    union
    {
        struct
        {
            TQEventCallback function;
            void *context;
        } callback;
        struct
        {
            TQEventObjectHandle object;
        } mouse_down;
        struct
        {
            TQEventObjectHandle object;
            TQStringRef item;
        } menu_pick;
        struct
        {
            TQEventStackHandle stack;
            float scale;
        } reshape;
        struct
        {
            uint32_t time;
            TQEventStackHandle stack;
            bool entered;
        } mouse_focus;
        struct
        {
            uint32_t time;
            TQEventStackHandle stack;
            uint32_t modifiers;
            uint32_t state;
            uint32_t button;
        } mouse_press;
        struct
        {
            uint32_t time;
            TQEventStackHandle stack;
            uint32_t modifiers;
            int32_t first_steps;
            int32_t second_steps;
        } mouse_wheel;
        struct
        {
            uint32_t time;
            TQEventStackHandle stack;
            uint32_t modifiers;
            int32_t x;
            int32_t y;
        } mouse_position;
        struct
        {
            TQEventStackHandle stack;
            bool focused;
        } key_focus;
        struct
        {
            TQEventStackHandle stack;
            uint32_t modifiers;
            uint32_t key_code;
            uint32_t code_point;
            uint32_t state;
        } key_press;
        struct
        {
            TQEventStackHandle stack;
            bool enabled;
            uint32_t offset;
            uint32_t length;
            unichar_t *text;
        } ime_compose;
        struct
        {
            TQCustomEvent *object;
        } custom;
    };
};

// The queue: both null when empty.
extern TQEvent *g_event_queue_head;
extern TQEvent *g_event_queue_tail;

// Pointer and click state that the dispatch keeps and reads. Times are the
// events' millisecond clock; locations are card coordinates.
extern TQStack *g_mouse_stack;  // the stack under the pointer
extern TQStack *g_click_stack;  // the stack of the last click
extern uint32_t g_button_mask;  // bit n: button n is down
extern uint32_t g_click_count;  // 1 after a double click, 2 after a triple
extern bool g_triple_click;
extern uint32_t g_last_release_time;
extern uint32_t g_event_time;
extern uint32_t g_modifier_state;
extern int16_t g_mouse_x;
extern int16_t g_mouse_y;
extern int16_t g_click_x;
extern int16_t g_click_y;
// The stack under the pointer, held by an event reference so that a stack
// deleted meanwhile is still known dead.
void TQEventSetMouseStack(TQStack *stack);

// Every post appends at the tail (except PostCustomFirst) and wakes the UI
// driver's wait. False only when memory runs out; nothing is queued then.
[[nodiscard]] bool TQEventQueuePostCallback(TQEventCallback function, void *context);
[[nodiscard]] bool TQEventQueuePostShutdownRequest();
[[nodiscard]] bool TQEventQueuePostSuspend();
[[nodiscard]] bool TQEventQueuePostResume();
[[nodiscard]] bool TQEventQueuePostMouseDownMessage(TQObject *object);
[[nodiscard]] bool TQEventQueuePostMenuPick(TQObject *object, TQStringRef item);
[[nodiscard]] bool TQEventQueuePostMouseWheel(TQStack *stack, uint32_t time, uint32_t modifiers, int32_t first_steps,
                                int32_t second_steps);
[[nodiscard]] bool TQEventQueuePostCustom(TQCustomEvent *event);
[[nodiscard]] bool TQEventQueuePostCustomFirst(TQCustomEvent *event);

// Exported for externals and extension code.
#define TQ_EVENT_QUEUE_EXPORT __attribute__((visibility("default")))
// Replaces an older reshape event of the same stack.
TQ_EVENT_QUEUE_EXPORT bool TQEventQueuePostWindowReshape(TQStack *stack, float backing_scale);
TQ_EVENT_QUEUE_EXPORT bool TQEventQueuePostMouseFocus(TQStack *stack, uint32_t time, bool entered);
TQ_EVENT_QUEUE_EXPORT bool TQEventQueuePostMousePress(TQStack *stack, uint32_t time, uint32_t modifiers,
                                                      uint32_t state, uint32_t button);
// Replaces an older position event of the same stack when that is the stack's
// newest mouse event.
TQ_EVENT_QUEUE_EXPORT bool TQEventQueuePostMousePosition(TQStack *stack, uint32_t time, uint32_t modifiers,
                                                         int32_t x, int32_t y);
TQ_EVENT_QUEUE_EXPORT bool TQEventQueuePostKeyFocus(TQStack *stack, bool focused);
TQ_EVENT_QUEUE_EXPORT bool TQEventQueuePostKeyPress(TQStack *stack, uint32_t modifiers, uint32_t code_point,
                                                    uint32_t key_code, uint32_t state);
// Copies length UTF-16 units of text.
TQ_EVENT_QUEUE_EXPORT bool TQEventQueuePostImeCompose(TQStack *stack, bool enabled, uint32_t offset,
                                                      const unichar_t *text, uint32_t length);

// Empties the queue without looking at what it held (engine initialisation).
void TQEventQueueInitialize();
// Throws every event away; callbacks learn that they were not dispatched.
void TQEventQueueFinalize();

// Takes the head event off, dispatches and destroys it. False when empty.
[[nodiscard]] bool TQEventQueueDispatchOne();

// Destroys every queued stack event (types 6 to 13) of the stack and of
// stacks that no longer exist. Called when a stack is deleted.
void TQEventQueueRemoveObjectEvents(TQStack *stack);

// Keeps, in order, the events for which the predicate is true.
typedef bool (*TQEventQueuePredicate)(void *context, TQEvent *event);
void TQEventQueueFilter(TQEventQueuePredicate predicate, void *context);

// Swallows the first click (press then release) of the button, 0 for any,
// with every mouse event before it. False, changing nothing, when no whole
// click is queued.
[[nodiscard]] bool TQEventQueueConsumeClick(uint32_t button);

// Releases what the event holds and frees it.
void TQEventDestroy(TQEvent *event);
