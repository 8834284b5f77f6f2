/*
 * Checks the engine's event queue from posting to dispatch: order, merging of repeated events,
 * payloads, removal, click counting and the calls made on stacks and objects. A test posts events,
 * looks at the linked list from g_event_queue_head or dispatches it one event at a time, and then
 * compares globals or a log of calls. The queue, the mouse state and the callbacks' logs are all
 * global, so the fixtures reset them and table tests empty the queue between cases. The later
 * tests install a recording stack seam, which also counts references, so that an event's hold on
 * its stack or object can be followed until it is given back.
 */
#include "engine/runtime/event-queue.h"

#include "engine/boot/engine-life.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/debugger.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/script-state.h"
#include "foundation/string.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{

// Stacks are opaque to the queue: any distinct addresses serve.
char s_stack_storage[2];
// The pointers are compared and handed on, and must not be dereferenced, since one byte lies
// behind each.
TQStack *const A = reinterpret_cast<TQStack *>(&s_stack_storage[0]);
TQStack *const B = reinterpret_cast<TQStack *>(&s_stack_storage[1]);

// Gives each test an empty queue and a mouse that has no stack, no button down and no click
// history.
class EventQueueTest : public ::testing::Test
{
protected:
    void SetUp() override { Clear(); }
    void TearDown() override
    {
        // Finalizing releases what a test left queued. Clear then initialises the queue again, as
        // the next user expects to find it.
        TQEventQueueFinalize();
        Clear();
    }
    // Sets the stack globals straight to null without releasing them through a seam, which matters
    // to tests that count references.
    static void Clear()
    {
        TQEventQueueInitialize();
        g_mouse_stack = nullptr;
        g_click_stack = nullptr;
        g_button_mask = 0;
        g_click_count = 0;
        g_triple_click = false;
        g_last_release_time = 0;
        g_modifier_state = 0;
        g_mouse_x = g_mouse_y = g_click_x = g_click_y = 0;
        // The program's settings: "doubleclickinterval", "doubleclickdelta"...
        TQEngineInitializeGlobals();
        g_quitting = false;
    }
};

// The queued events from head to tail. The pointers are borrowed from the queue and become invalid
// once their events are dispatched, filtered out or finalized.
std::vector<TQEvent *> Queued()
{
    std::vector<TQEvent *> t_events;
    for (TQEvent *t_event = g_event_queue_head; t_event != nullptr; t_event = t_event->next)
        t_events.push_back(t_event);
    return t_events;
}

// ---- Order ----

std::vector<int> s_calls;
// The sign records how the callback ended: context 7 gives 7 when it was dispatched and -7 when
// its event was thrown away. Contexts therefore start at 1, as zero has no sign.
void Record(void *context, bool dispatched)
{
    s_calls.push_back(dispatched ? int(reinterpret_cast<uintptr_t>(context)) : -int(reinterpret_cast<uintptr_t>(context)));
}
// Packs a small number into the context pointer; Record unpacks it again.
void *Context(int n)
{
    return reinterpret_cast<void *>(uintptr_t(n));
}

// Logs its calls in order. destroy() does not free anything, so a test can keep the event on its
// own stack, but the log must outlive the event.
class RecordingCustomEvent : public TQCustomEvent
{
public:
    explicit RecordingCustomEvent(std::vector<std::string> &log) : m_log(log) {}
    void destroy() override { m_log.push_back("destroy"); }
    void dispatch() override { m_log.push_back("dispatch"); }

private:
    std::vector<std::string> &m_log;
};

TEST_F(EventQueueTest, DispatchesFirstInFirstOut)
{
    s_calls.clear();
    EXPECT_FALSE(TQEventQueueDispatchOne());
    ASSERT_TRUE(TQEventQueuePostCallback(Record, Context(1)));
    // An event of another kind in between: it adds to the number dispatched but leaves no entry in
    // s_calls.
    ASSERT_TRUE(TQEventQueuePostKeyFocus(A, true));
    ASSERT_TRUE(TQEventQueuePostCallback(Record, Context(2)));
    ASSERT_TRUE(TQEventQueuePostCallback(Record, Context(3)));
    int t_dispatched = 0;
    while (TQEventQueueDispatchOne())
        t_dispatched += 1;
    EXPECT_EQ(t_dispatched, 4);
    EXPECT_EQ(s_calls, (std::vector<int>{1, 2, 3}));
    // Both ends must be reset. With a stale tail the next post would be linked behind an event
    // that no longer exists and would not be found from the head.
    EXPECT_EQ(g_event_queue_head, nullptr);
    EXPECT_EQ(g_event_queue_tail, nullptr);
    // The queue still works after running dry.
    ASSERT_TRUE(TQEventQueuePostCallback(Record, Context(4)));
    EXPECT_TRUE(TQEventQueueDispatchOne());
    EXPECT_EQ(s_calls.back(), 4);
}

TEST_F(EventQueueTest, CustomFirstJumpsTheQueueAndIsDestroyedOnceAfterDispatch)
{
    s_calls.clear();
    std::vector<std::string> t_log;
    RecordingCustomEvent t_custom(t_log);
    ASSERT_TRUE(TQEventQueuePostCallback(Record, Context(1)));
    // Posted second but dispatched first, which the still empty s_calls confirms.
    ASSERT_TRUE(TQEventQueuePostCustomFirst(&t_custom));
    ASSERT_TRUE(TQEventQueueDispatchOne());
    EXPECT_EQ(t_log, (std::vector<std::string>{"dispatch", "destroy"}));
    EXPECT_TRUE(s_calls.empty());
    ASSERT_TRUE(TQEventQueueDispatchOne());
    EXPECT_EQ(s_calls, (std::vector<int>{1}));
    // The callback was the tail before the custom event was put in front of it, and taking it out
    // must clear the tail.
    EXPECT_EQ(g_event_queue_tail, nullptr);
}

TEST_F(EventQueueTest, FinalizeTellsCallbacksAndDestroysCustomEvents)
{
    s_calls.clear();
    std::vector<std::string> t_log;
    RecordingCustomEvent t_custom(t_log);
    const unichar_t t_text[] = {u'a', u'b'};
    ASSERT_TRUE(TQEventQueuePostCallback(Record, Context(7)));
    ASSERT_TRUE(TQEventQueuePostCustom(&t_custom));
    // An event that owns a copy of its text, so finalizing also runs over one with memory of its
    // own.
    ASSERT_TRUE(TQEventQueuePostImeCompose(A, true, 0, t_text, 2));
    TQEventQueueFinalize();
    // The callback is still called, with false, so that its owner can clean up. The custom event
    // is destroyed without being dispatched.
    EXPECT_EQ(s_calls, (std::vector<int>{-7}));
    EXPECT_EQ(t_log, (std::vector<std::string>{"destroy"}));
    EXPECT_EQ(g_event_queue_head, nullptr);
    EXPECT_EQ(g_event_queue_tail, nullptr);
}

// ---- Coalescing ----

struct Posted
{
    // The kind of event, which also tells Post and Describe what value means.
    int32_t type;
    TQStack *stack;
    int32_t value;  // reshape: the scale; position: x
};

bool operator==(const Posted &a, const Posted &b)
{
    return a.type == b.type && a.stack == b.stack && a.value == b.value;
}

// GoogleTest finds this by argument type and uses it to print readable events when a comparison
// fails.
void PrintTo(const Posted &p, std::ostream *os)
{
    *os << "{type " << p.type << ", stack " << (p.stack == A ? "A" : p.stack == B ? "B" : "?") << ", " << p.value
        << "}";
}

// Reduces an event to the fields the coalescing tables compare. Kinds without a value give 0, and
// kinds not listed give a null stack too. The scale is cut to an integer, so the tables use whole
// scales.
Posted Describe(const TQEvent *event)
{
    switch (event->type)
    {
        case kTQEventTypeWindowReshape:
            return {event->type, event->reshape.stack, int32_t(event->reshape.scale)};
        case kTQEventTypeMousePosition:
            return {event->type, event->mouse_position.stack, event->mouse_position.x};
        case kTQEventTypeMouseFocus:
            return {event->type, event->mouse_focus.stack, 0};
        case kTQEventTypeMousePress:
            return {event->type, event->mouse_press.stack, 0};
        case kTQEventTypeMouseWheel:
            return {event->type, event->mouse_wheel.stack, 0};
        case kTQEventTypeKeyPress:
            return {event->type, event->key_press.stack, 0};
        default:
            return {event->type, nullptr, 0};
    }
}

// The counterpart of Describe: posts the event that an entry stands for. A position uses its value
// for both x and y. A type that is not listed posts a shut-down request.
bool Post(const Posted &p)
{
    switch (p.type)
    {
        case kTQEventTypeWindowReshape:
            return TQEventQueuePostWindowReshape(p.stack, float(p.value));
        case kTQEventTypeMousePosition:
            return TQEventQueuePostMousePosition(p.stack, 0, 0, p.value, p.value);
        case kTQEventTypeMouseFocus:
            return TQEventQueuePostMouseFocus(p.stack, 0, true);
        case kTQEventTypeMousePress:
            return TQEventQueuePostMousePress(p.stack, 0, 0, kTQMousePressPressed, 0);
        case kTQEventTypeMouseWheel:
            return TQEventQueuePostMouseWheel(p.stack, 0, 0, 1, 0);
        case kTQEventTypeKeyPress:
            return TQEventQueuePostKeyPress(p.stack, 0, 'a', 'a', kTQKeyPressDown);
        default:
            return TQEventQueuePostShutdownRequest();
    }
}

// One-letter names for the event types keep each table entry below short enough to read as a
// sequence.
constexpr int32_t R = kTQEventTypeWindowReshape;
constexpr int32_t P = kTQEventTypeMousePosition;
constexpr int32_t F = kTQEventTypeMouseFocus;
constexpr int32_t M = kTQEventTypeMousePress;
constexpr int32_t W = kTQEventTypeMouseWheel;
constexpr int32_t K = kTQEventTypeKeyPress;

// The events to post and what must remain in the queue afterwards, both in queue order.
struct CoalesceCase
{
    const char *name;
    std::vector<Posted> posts;
    std::vector<Posted> expected;
};

TEST_F(EventQueueTest, CoalescesReshapesAndPositionsOfOneStack)
{
    // An older reshape of the same stack is dropped wherever it stands, and the newer one goes to
    // the end. An older position is dropped too, unless a press, wheel or focus event of the same
    // stack came after it, because that event depends on where the pointer was. In the last case
    // the second reshape removes the first, and the second position then removes the first across
    // it.
    const CoalesceCase t_cases[] = {
        {"two reshapes keep the newer", {{R, A, 1}, {R, A, 2}}, {{R, A, 2}}},
        {"an older reshape goes from anywhere",
         {{R, A, 1}, {R, B, 1}, {K, A, 0}, {R, A, 2}},
         {{R, B, 1}, {K, A, 0}, {R, A, 2}}},
        {"reshapes of two stacks stay", {{R, A, 1}, {R, B, 2}}, {{R, A, 1}, {R, B, 2}}},
        {"two positions keep the newer", {{P, A, 1}, {P, A, 2}}, {{P, A, 2}}},
        {"a press between positions keeps both", {{P, A, 1}, {M, A, 0}, {P, A, 2}}, {{P, A, 1}, {M, A, 0}, {P, A, 2}}},
        {"a wheel between positions keeps both", {{P, A, 1}, {W, A, 0}, {P, A, 2}}, {{P, A, 1}, {W, A, 0}, {P, A, 2}}},
        {"a focus between positions keeps both", {{P, A, 1}, {F, A, 0}, {P, A, 2}}, {{P, A, 1}, {F, A, 0}, {P, A, 2}}},
        {"another stack's mouse event does not count", {{P, A, 1}, {M, B, 0}, {P, A, 2}}, {{M, B, 0}, {P, A, 2}}},
        {"a key press is no mouse event", {{P, A, 1}, {K, A, 0}, {P, A, 2}}, {{K, A, 0}, {P, A, 2}}},
        {"positions of two stacks stay", {{P, A, 1}, {P, B, 2}}, {{P, A, 1}, {P, B, 2}}},
        {"a reshape never merges with a position", {{R, A, 1}, {P, A, 1}, {R, A, 2}, {P, A, 2}}, {{R, A, 2}, {P, A, 2}}},
    };
    for (const CoalesceCase &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        for (const Posted &t_post : t_case.posts)
            ASSERT_TRUE(Post(t_post));
        std::vector<Posted> t_queued;
        for (TQEvent *t_event : Queued())
            t_queued.push_back(Describe(t_event));
        EXPECT_EQ(t_queued, t_case.expected);
        // Merging can take out the event that was the tail, as with two reshapes in a row, so the
        // tail must be the last event that is really linked.
        EXPECT_EQ(g_event_queue_tail, Queued().back());
        // Empties the queue, as the next case compares its whole content.
        TQEventQueueFinalize();
    }
}

// ---- Payloads ----

struct PayloadCase
{
    const char *name;
    // Posts the event and returns whether that worked; check then looks at the one event that was
    // queued.
    std::function<bool()> post;
    std::function<void(const TQEvent &)> check;
};

TEST_F(EventQueueTest, EachPostQueuesItsPayload)
{
    // Three units, of which the composition case posts two. Its lambda holds the array by
    // reference and changes it after posting.
    unichar_t t_text[] = {0x3042, 0x3044, 0x3046};
    // An object is as opaque as a stack here, so the same storage can serve; just the address is
    // compared.
    TQObject *const t_object = reinterpret_cast<TQObject *>(&s_stack_storage[1]);
    const PayloadCase t_cases[] = {
        {"callback", [] { return TQEventQueuePostCallback(Record, Context(5)); },
         [](const TQEvent &e) {
             EXPECT_EQ(e.type, kTQEventTypeCallback);
             EXPECT_EQ(e.callback.function, &Record);
             EXPECT_EQ(e.callback.context, Context(5));
         }},
        {"shut-down request", [] { return TQEventQueuePostShutdownRequest(); },
         [](const TQEvent &e) { EXPECT_EQ(e.type, kTQEventTypeShutdownRequest); }},
        {"suspend", [] { return TQEventQueuePostSuspend(); },
         [](const TQEvent &e) { EXPECT_EQ(e.type, kTQEventTypeSuspend); }},
        {"resume", [] { return TQEventQueuePostResume(); },
         [](const TQEvent &e) { EXPECT_EQ(e.type, kTQEventTypeResume); }},
        {"mouse-down message", [&] { return TQEventQueuePostMouseDownMessage(t_object); },
         [&](const TQEvent &e) {
             EXPECT_EQ(e.type, kTQEventTypeMouseDownMessage);
             EXPECT_EQ(e.mouse_down.object, t_object);
         }},
        {"window reshape", [] { return TQEventQueuePostWindowReshape(A, 1.5f); },
         [](const TQEvent &e) {
             EXPECT_EQ(e.type, kTQEventTypeWindowReshape);
             EXPECT_EQ(e.reshape.stack, A);
             EXPECT_EQ(e.reshape.scale, 1.5f);
         }},
        {"mouse focus", [] { return TQEventQueuePostMouseFocus(B, 1234, false); },
         [](const TQEvent &e) {
             EXPECT_EQ(e.type, kTQEventTypeMouseFocus);
             EXPECT_EQ(e.mouse_focus.time, 1234u);
             EXPECT_EQ(e.mouse_focus.stack, B);
             EXPECT_FALSE(e.mouse_focus.entered);
         }},
        {"mouse press", [] { return TQEventQueuePostMousePress(A, 99, 0x11, kTQMousePressReleasedElsewhere, 2); },
         [](const TQEvent &e) {
             EXPECT_EQ(e.type, kTQEventTypeMousePress);
             EXPECT_EQ(e.mouse_press.time, 99u);
             EXPECT_EQ(e.mouse_press.stack, A);
             EXPECT_EQ(e.mouse_press.modifiers, 0x11u);
             EXPECT_EQ(e.mouse_press.state, kTQMousePressReleasedElsewhere);
             EXPECT_EQ(e.mouse_press.button, 2u);
         }},
        {"mouse wheel", [] { return TQEventQueuePostMouseWheel(A, 7, 4, -3, 5); },
         [](const TQEvent &e) {
             EXPECT_EQ(e.type, kTQEventTypeMouseWheel);
             EXPECT_EQ(e.mouse_wheel.time, 7u);
             EXPECT_EQ(e.mouse_wheel.stack, A);
             EXPECT_EQ(e.mouse_wheel.modifiers, 4u);
             EXPECT_EQ(e.mouse_wheel.first_steps, -3);
             EXPECT_EQ(e.mouse_wheel.second_steps, 5);
         }},
        {"mouse position", [] { return TQEventQueuePostMousePosition(B, 0xFFFFFFF0u, 2, -10, 300); },
         [](const TQEvent &e) {
             EXPECT_EQ(e.type, kTQEventTypeMousePosition);
             // A time close to the top of the unsigned 32-bit range must come back unchanged, as
             // must the negative x below.
             EXPECT_EQ(e.mouse_position.time, 0xFFFFFFF0u);
             EXPECT_EQ(e.mouse_position.stack, B);
             EXPECT_EQ(e.mouse_position.modifiers, 2u);
             EXPECT_EQ(e.mouse_position.x, -10);
             EXPECT_EQ(e.mouse_position.y, 300);
         }},
        {"key focus", [] { return TQEventQueuePostKeyFocus(A, true); },
         [](const TQEvent &e) {
             EXPECT_EQ(e.type, kTQEventTypeKeyFocus);
             EXPECT_EQ(e.key_focus.stack, A);
             EXPECT_TRUE(e.key_focus.focused);
         }},
        {"key press: code point before key code in the call, after it in the event",
         [] { return TQEventQueuePostKeyPress(B, 8, 0x1F600, 0xFF0D, kTQKeyPressDownUp); },
         [](const TQEvent &e) {
             EXPECT_EQ(e.type, kTQEventTypeKeyPress);
             EXPECT_EQ(e.key_press.stack, B);
             EXPECT_EQ(e.key_press.modifiers, 8u);
             EXPECT_EQ(e.key_press.key_code, 0xFF0Du);
             EXPECT_EQ(e.key_press.code_point, 0x1F600u);
             EXPECT_EQ(e.key_press.state, kTQKeyPressDownUp);
         }},
        {"input-method composition copies its text",
         [&] {
             bool t_posted = TQEventQueuePostImeCompose(A, true, 4, t_text, 2);
             // Overwrites the caller's buffer after the post. A queue that had kept the pointer
             // would show x in the first unit.
             t_text[0] = u'x';
             return t_posted;
         },
         [&](const TQEvent &e) {
             EXPECT_EQ(e.type, kTQEventTypeImeCompose);
             EXPECT_EQ(e.ime_compose.stack, A);
             EXPECT_TRUE(e.ime_compose.enabled);
             EXPECT_EQ(e.ime_compose.offset, 4u);
             ASSERT_EQ(e.ime_compose.length, 2u);
             EXPECT_NE(e.ime_compose.text, t_text);
             EXPECT_EQ(e.ime_compose.text[0], 0x3042);
             EXPECT_EQ(e.ime_compose.text[1], 0x3044);
         }},
        {"empty composition", [] { return TQEventQueuePostImeCompose(A, false, 0, nullptr, 0); },
         [](const TQEvent &e) {
             EXPECT_EQ(e.type, kTQEventTypeImeCompose);
             EXPECT_FALSE(e.ime_compose.enabled);
             EXPECT_EQ(e.ime_compose.length, 0u);
         }},
    };
    for (const PayloadCase &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        ASSERT_TRUE(t_case.post());
        std::vector<TQEvent *> t_queued = Queued();
        // Exactly one event, so a post that queued something extra would fail here.
        ASSERT_EQ(t_queued.size(), 1u);
        t_case.check(*t_queued[0]);
        TQEventQueueFinalize();
    }
}

TEST_F(EventQueueTest, MenuPickKeepsAnImmutableCopyOfTheItem)
{
    TQStringRef t_item;
    // The string is mutable and is extended after the post, as a caller might go on using its
    // buffer.
    ASSERT_TRUE(TQStringCreateMutable(0, t_item));
    ASSERT_TRUE(TQStringAppendNativeChars(t_item, reinterpret_cast<const char_t *>("Open"), 4));
    ASSERT_TRUE(TQEventQueuePostMenuPick(nullptr, t_item));
    ASSERT_TRUE(TQStringAppendNativeChars(t_item, reinterpret_cast<const char_t *>("..."), 3));
    // The test gives up its reference, so the queued event has to hold the item by itself.
    TQValueRelease(t_item);
    ASSERT_EQ(Queued().size(), 1u);
    // Still the text at the time of the post, not "Open...".
    EXPECT_TRUE(TQStringIsEqualToCString(g_event_queue_head->menu_pick.item, "Open", kTQStringCompareExact));
}

// ---- Removal ----

bool KeepOddContexts(void *, TQEvent *event)
{
    return event->type == kTQEventTypeCallback && (reinterpret_cast<uintptr_t>(event->callback.context) & 1) != 0;
}

TEST_F(EventQueueTest, FilterKeepsChosenEventsInOrder)
{
    for (int i = 1; i <= 5; ++i)
        ASSERT_TRUE(TQEventQueuePostCallback(Record, Context(i)));
    // Put last so that the filter removes the tail and has to set it back to the callback with
    // context 5.
    ASSERT_TRUE(TQEventQueuePostResume());
    TQEventQueueFilter(KeepOddContexts, nullptr);
    std::vector<uintptr_t> t_left;
    for (TQEvent *t_event : Queued())
        t_left.push_back(reinterpret_cast<uintptr_t>(t_event->callback.context));
    EXPECT_EQ(t_left, (std::vector<uintptr_t>{1, 3, 5}));
    EXPECT_EQ(g_event_queue_tail, Queued().back());
}

TEST_F(EventQueueTest, DeletingAStackRemovesItsEventsOnly)
{
    ASSERT_TRUE(Post({P, A, 1}));
    ASSERT_TRUE(Post({R, B, 1}));
    ASSERT_TRUE(Post({M, A, 0}));
    // Has no stack, so removing A's events must leave it in place.
    ASSERT_TRUE(TQEventQueuePostSuspend());
    ASSERT_TRUE(Post({K, B, 0}));
    // The last event belongs to A, so the tail has to move back to B's key press.
    ASSERT_TRUE(Post({K, A, 0}));
    TQEventQueueRemoveObjectEvents(A);
    std::vector<Posted> t_queued;
    for (TQEvent *t_event : Queued())
        t_queued.push_back(Describe(t_event));
    EXPECT_EQ(t_queued, (std::vector<Posted>{{R, B, 1}, {kTQEventTypeSuspend, nullptr, 0}, {K, B, 0}}));
    EXPECT_EQ(g_event_queue_tail, Queued().back());
}

// ---- Consuming a click ----

TEST_F(EventQueueTest, ConsumeClickSwallowsMouseEventsUpToTheRelease)
{
    // Set by hand, as no focus event is dispatched in this test.
    g_mouse_stack = A;
    ASSERT_TRUE(TQEventQueuePostMousePosition(A, 0, 0, 5, 6));
    ASSERT_TRUE(TQEventQueuePostMousePress(A, 0, 0, kTQMousePressPressed, 0));
    ASSERT_TRUE(TQEventQueuePostKeyPress(A, 0, 'a', 'a', kTQKeyPressDown));
    ASSERT_TRUE(TQEventQueuePostMousePosition(A, 0, 0, 7, 8));
    ASSERT_TRUE(TQEventQueuePostMousePress(A, 0, 0x40, kTQMousePressReleased, 0));
    ASSERT_TRUE(TQEventQueuePostMousePosition(A, 0, 0, 9, 9));

    // The argument counts buttons from one, while the posted events count from zero: 1 finds the
    // press of button 0 and 2 finds none. Without a match the queue keeps its 6 events.
    EXPECT_FALSE(TQEventQueueConsumeClick(2));
    EXPECT_EQ(Queued().size(), 6u);

    EXPECT_TRUE(TQEventQueueConsumeClick(1));
    std::vector<Posted> t_queued;
    for (TQEvent *t_event : Queued())
        t_queued.push_back(Describe(t_event));
    // The two positions up to the release, the press and the release itself are gone. The key
    // press between them survives, as does the position that came after the release.
    EXPECT_EQ(t_queued, (std::vector<Posted>{{K, A, 0}, {P, A, 9}}));
    // Taken from the release, the last event that was consumed.
    EXPECT_EQ(g_modifier_state, 0x40u);
    EXPECT_EQ(g_click_stack, A);
    // The click is placed where the pointer was at the press, at 5,6, and not at 7,8, where it had
    // moved to before the release.
    EXPECT_EQ(g_click_x, 5);
    EXPECT_EQ(g_click_y, 6);

    // The click was taken out of the queue, so it cannot be consumed twice.
    EXPECT_FALSE(TQEventQueueConsumeClick(0));
}

TEST_F(EventQueueTest, ConsumeClickWithoutAReleaseChangesNothing)
{
    g_modifier_state = 3;
    // This release comes before the press and so does not complete it; the order in the queue
    // counts.
    ASSERT_TRUE(TQEventQueuePostMousePress(A, 0, 0, kTQMousePressReleased, 0));
    ASSERT_TRUE(TQEventQueuePostMousePress(A, 0, 9, kTQMousePressPressed, 0));
    EXPECT_FALSE(TQEventQueueConsumeClick(0));
    EXPECT_EQ(Queued().size(), 2u);
    // Had the press been handled before the missing release was noticed, this would be 9.
    EXPECT_EQ(g_modifier_state, 3u);
}

// ---- Dispatch ----

TEST_F(EventQueueTest, ClickCountFollowsTheDoubleClickIntervalAndDelta)
{
    // The pointer has to enter the stack first, because presses on a stack that is not the mouse
    // stack are ignored.
    ASSERT_TRUE(TQEventQueuePostMouseFocus(A, 0, true));
    ASSERT_TRUE(TQEventQueueDispatchOne());
    ASSERT_EQ(g_mouse_stack, A);

    // One press or release and the state expected after it. The steps build on each other, so
    // their order and times matter.
    struct Step
    {
        uint32_t time;
        uint32_t state;
        int32_t x;  // a position event moves the pointer first when >= 0
        uint32_t count;
        bool triple;
    };
    // A press 50 after the last release continues the series, and the pointer may have moved 3
    // pixels. The press at 1500 comes 250 after the release and starts again at 0. The one at 1520
    // comes just 10 after a release but 17 pixels from the last click, so distance alone resets
    // it. The triple flag outlasts these resets and falls at the release elsewhere.
    const Step t_steps[] = {
        {1000, kTQMousePressPressed, -1, 0, false},
        {1050, kTQMousePressReleased, -1, 0, false},
        {1100, kTQMousePressPressed, -1, 1, false},  // double
        {1150, kTQMousePressReleased, -1, 1, false},
        {1200, kTQMousePressPressed, 3, 2, true},  // triple: 3 pixels away
        {1250, kTQMousePressReleased, -1, 2, true},
        {1500, kTQMousePressPressed, -1, 0, true},  // too late
        {1510, kTQMousePressReleased, -1, 0, true},
        {1520, kTQMousePressPressed, 20, 0, true},  // too far
        {1530, kTQMousePressReleasedElsewhere, -1, 0, false},
    };
    for (const Step &t_step : t_steps)
    {
        SCOPED_TRACE(t_step.time);
        if (t_step.x >= 0)
        {
            // The press carries no position of its own, so the pointer is moved by an event that
            // is dispatched before it.
            ASSERT_TRUE(TQEventQueuePostMousePosition(A, t_step.time, 0, t_step.x, 0));
            ASSERT_TRUE(TQEventQueueDispatchOne());
        }
        ASSERT_TRUE(TQEventQueuePostMousePress(A, t_step.time, 6, t_step.state, 1));
        ASSERT_TRUE(TQEventQueueDispatchOne());
        EXPECT_EQ(g_click_count, t_step.count);
        EXPECT_EQ(g_triple_click, t_step.triple);
        // The mask has one bit for each button: button 1 gives 2 while it is down, and either kind
        // of release clears it.
        EXPECT_EQ(g_button_mask, t_step.state == kTQMousePressPressed ? 2u : 0u);
        EXPECT_EQ(g_event_time, t_step.time);
        EXPECT_EQ(g_modifier_state, 6u);
        EXPECT_EQ(g_click_stack, A);
    }

    // Leaving clears the mouse stack; a press on a stack the pointer is not
    // over is ignored.
    ASSERT_TRUE(TQEventQueuePostMouseFocus(A, 0, false));
    ASSERT_TRUE(TQEventQueueDispatchOne());
    EXPECT_EQ(g_mouse_stack, nullptr);
    ASSERT_TRUE(TQEventQueuePostMousePress(A, 2000, 0, kTQMousePressPressed, 0));
    ASSERT_TRUE(TQEventQueueDispatchOne());
    EXPECT_EQ(g_button_mask, 0u);
    // The ignored press at 2000 did not even set the event time, which stays at that of the last
    // step.
    EXPECT_EQ(g_event_time, 1530u);
}

// Names are compared by pointer, which works because the test expects the predefined name objects
// themselves.
std::vector<TQNameRef> s_sent;
TQMessageStatus s_answer;
// Answers each message as the current case demands. A null target stands for the default card, and
// these messages must go there.
TQMessageStatus RecordSend(TQObjectHandle *target, TQNameRef message, TQParameter *)
{
    EXPECT_EQ(target, nullptr);
    s_sent.push_back(message);
    return s_answer;
}

TEST_F(EventQueueTest, ShutdownRequestQuitsUnlessTheCardKeepsIt)
{
    // The names must exist before messages are sent, as the expected lists below are built from
    // them.
    ASSERT_TRUE(TQPredefinedNamesCreate());
    TQEngineObjectSeam t_seam = TQEngineGetObjectSeam();
    t_seam.send = RecordSend;
    TQEngineSetObjectSeam(&t_seam);
    // Its address serves as the object under the debugger.
    char t_debugged = 0;

    // The request counts as refused when a handler took it or failed in it. A message that was
    // passed on is treated like one without a handler, so the program quits.
    const struct
    {
        TQMessageStatus answer;
        bool quits;
    } t_cases[] = {
        {kTQMessageStatusNotHandled, true},
        {kTQMessageStatusPassed, true},
        {kTQMessageStatusHandled, false},
        {kTQMessageStatusError, false},
    };
    for (const auto &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.answer);
        s_sent.clear();
        s_answer = t_case.answer;
        g_quit = g_quitting = false;
        g_debug_continue = g_debug_abort = false;
        // A new handle for each case, because quitting clears the global and its hold on the
        // handle.
        g_debug_object = TQObjectHandle::create(reinterpret_cast<TQObject *>(&t_debugged));
        ASSERT_NE(g_debug_object, nullptr);
        ASSERT_TRUE(TQEventQueuePostShutdownRequest());
        ASSERT_TRUE(TQEventQueueDispatchOne());
        EXPECT_EQ(g_quit, t_case.quits);
        EXPECT_EQ(g_quitting, t_case.quits);
        // Quitting ends a debugger wait and stops the handler under it.
        EXPECT_EQ(g_debug_continue, t_case.quits);
        EXPECT_EQ(g_debug_abort, t_case.quits);
        EXPECT_EQ(g_debug_object == nullptr, t_case.quits);
        // When the program stays, the debug object is still held and the test has to release it.
        if (g_debug_object != nullptr)
            g_debug_object->release();
        g_debug_object = nullptr;
        std::vector<TQNameRef> t_expected{kTQShutDownRequestName};
        // The second message announces that the program is ending, so it is sent just when the
        // request was not refused.
        if (t_case.quits)
            t_expected.push_back(kTQShutDownName);
        EXPECT_EQ(s_sent, t_expected);
    }

    s_sent.clear();
    ASSERT_TRUE(TQEventQueuePostSuspend());
    ASSERT_TRUE(TQEventQueuePostResume());
    while (TQEventQueueDispatchOne())
    {
    }
    EXPECT_EQ(s_sent, (std::vector<TQNameRef>{kTQSuspendName, kTQResumeName}));

    g_debug_continue = g_debug_abort = false;
    // The default seam comes back so that later tests do not reach RecordSend, and the names are
    // released after that.
    TQEngineSetObjectSeam(nullptr);
    TQPredefinedNamesRelease();
}

// ---- The seam to stacks and objects ----

// What a registered seam was asked to do, and the references it holds.
struct SeamLog
{
    std::vector<std::string> calls;
    // The net count for each address: a retain adds one and a release takes one away, so a release
    // too many shows up as a negative number.
    std::map<const void *, int> references;
    // Addresses that the seam reports as no longer alive, which lets a test delete a stack on
    // paper.
    std::set<const void *> gone;
    // The stack that grabbing_menu returns; null means that no menu grabs the input.
    TQStack *grab = nullptr;
};
// Points at the running fixture's log, since the seam's functions have no context argument to
// carry it.
SeamLog *s_log = nullptr;

char s_object_storage;
TQObject *const O = reinterpret_cast<TQObject *>(&s_object_storage);

std::string Tag(const void *p)
{
    return p == A ? "A" : p == B ? "B" : p == O ? "O" : "?";
}

// Writes a string as the hexadecimal values of its UTF-16 units, which makes surrogate pairs
// visible: U+1F600 becomes "D83D DE00".
std::string Units(TQStringRef text)
{
    std::string t_units;
    for (uindex_t i = 0; i < TQStringGetLength(text); i++)
    {
        // Room for a space, four digits and the closing zero.
        char t_unit[8];
        snprintf(t_unit, sizeof(t_unit), "%s%04X", i == 0 ? "" : " ", unsigned(TQStringGetCharAtIndex(text, i)));
        t_units += t_unit;
    }
    return t_units;
}

void Log(const std::string &call)
{
    s_log->calls.push_back(call);
}

// Builds a seam whose entries write one line per call to s_log. The lambdas capture nothing, so
// they can be stored as plain function pointers, and s_log must be set before one is called.
// Retain and release just change the counts and leave no line, so the expected call lists stay
// free of them.
TQEventStackSeam RecordingSeam()
{
    TQEventStackSeam t_seam;
    t_seam.retain_stack = [](TQStack *s) { s_log->references[s]++; };
    t_seam.release_stack = [](TQStack *s) { s_log->references[s]--; };
    t_seam.stack_is_alive = [](TQStack *s) { return s_log->gone.count(s) == 0; };
    t_seam.retain_object = [](TQObject *o) { s_log->references[o]++; };
    t_seam.release_object = [](TQObject *o) { s_log->references[o]--; };
    t_seam.object_is_alive = [](TQObject *o) { return s_log->gone.count(o) == 0; };
    t_seam.grabbing_menu = [] { return s_log->grab; };
    t_seam.send_mouse_down_message = [](TQObject *o) -> uint32_t {
        Log("mouseDownMessage " + Tag(o));
        return kTQMessageStatusHandled;
    };
    t_seam.send_menu_pick = [](TQObject *o, TQStringRef item) -> uint32_t {
        Log("menuPick " + Tag(o) + " " + Units(item));
        return kTQMessageStatusHandled;
    };
    t_seam.set_backing_scale_and_reshape = [](TQStack *s, float scale) {
        // Ten times the scale as an integer, so that 1.5 reads as 15 and no rounding enters the
        // text.
        Log("reshape " + Tag(s) + " " + std::to_string(int(scale * 10)));
    };
    t_seam.enter = [](TQStack *s) { Log("enter " + Tag(s)); };
    t_seam.mouse_leave = [](TQStack *s) { Log("leave " + Tag(s)); };
    t_seam.mouse_move = [](TQStack *s, int16_t x, int16_t y) {
        Log("move " + Tag(s) + " " + std::to_string(x) + "," + std::to_string(y));
    };
    // Doubled, so that the dispatch is seen to use the mapped point.
    t_seam.map_window_to_card = [](TQStack *s, int32_t x, int32_t y, int16_t &r_x, int16_t &r_y) {
        Log("map " + Tag(s) + " " + std::to_string(x) + "," + std::to_string(y));
        r_x = int16_t(2 * x);
        r_y = int16_t(2 * y);
    };
    t_seam.mouse_down = [](TQStack *s, uint32_t b) { Log("mouseDown " + Tag(s) + " " + std::to_string(b)); };
    t_seam.double_mouse_down = [](TQStack *s, uint32_t b) {
        Log("doubleMouseDown " + Tag(s) + " " + std::to_string(b));
    };
    t_seam.mouse_up = [](TQStack *s, uint32_t b) {
        // The suffix shows whether messages were locked during the call itself, which could not be
        // seen once the dispatch has returned.
        Log("mouseUp " + Tag(s) + " " + std::to_string(b) + (g_lockmessages ? " locked" : ""));
    };
    t_seam.double_mouse_up = [](TQStack *s, uint32_t b) {
        Log("doubleMouseUp " + Tag(s) + " " + std::to_string(b));
    };
    t_seam.mouse_release = [](TQStack *s, uint32_t b) {
        Log("mouseRelease " + Tag(s) + " " + std::to_string(b) + (g_lockmessages ? " locked" : ""));
    };
    t_seam.wheel_key_down = [](TQStack *s, uint32_t k) {
        char t_key[8];
        snprintf(t_key, sizeof(t_key), "%X", k);
        Log("wheel " + Tag(s) + " " + t_key);
    };
    t_seam.key_focus = [](TQStack *s, bool f) { Log("focus " + Tag(s) + (f ? " in" : " out")); };
    t_seam.key_down = [](TQStack *s, TQStringRef t, uint32_t k) {
        Log("keyDown " + Tag(s) + " [" + Units(t) + "] " + std::to_string(k));
    };
    t_seam.key_up = [](TQStack *s, TQStringRef t, uint32_t k) {
        Log("keyUp " + Tag(s) + " [" + Units(t) + "] " + std::to_string(k));
    };
    t_seam.compose = [](bool enabled, uint32_t offset, const unichar_t *text, uint32_t length) {
        // Each unit is narrowed to one char, which is enough for the plain letters the tests
        // compose.
        Log("compose " + std::to_string(enabled) + " " + std::to_string(offset) + " " +
            std::string(text, text + length));
    };
    return t_seam;
}

// Adds the recording seam to the queue fixture, with a new log for each test.
class EventSeamTest : public EventQueueTest
{
protected:
    void SetUp() override
    {
        EventQueueTest::SetUp();
        s_log = &log;
        TQEventStackSeam t_seam = RecordingSeam();
        TQEventSetStackSeam(&t_seam);
    }
    void TearDown() override
    {
        // The base goes first: it finalizes the queue, and the releases that causes still need the
        // recording seam and s_log.
        EventQueueTest::TearDown();
        TQEventSetStackSeam(nullptr);
        s_log = nullptr;
    }

    SeamLog log;
};

// Events to post and the calls that dispatching them must make, in order.
struct SeamCase
{
    const char *name;
    std::function<void()> post;
    std::vector<std::string> calls;
};

TEST_F(EventSeamTest, RegisteredSeamReceivesWhatTheQueueDispatches)
{
    const unichar_t t_composed[] = {u'k', u'a'};
    TQStringRef t_item = TQSTR("Open");
    const SeamCase t_cases[] = {
        {"entering, moving within and leaving a stack",
         [] {
             // Entering also reports a move to the stored pointer position, 0,0 at this point. The
             // position event is mapped first, and the move then uses the mapped point 10,14
             // instead of 5,7.
             TQEventQueuePostMouseFocus(A, 0, true);
             TQEventQueuePostMousePosition(A, 0, 0, 5, 7);
             TQEventQueuePostMouseFocus(A, 0, false);
         },
         {"enter A", "move A 0,0", "map A 5,7", "move A 10,14", "leave A"}},
        {"clicks, a double click, and a release elsewhere with messages locked",
         [] {
             TQEventQueuePostMouseFocus(A, 0, true);
             TQEventQueuePostMousePress(A, 1000, 0, kTQMousePressPressed, 0);
             TQEventQueuePostMousePress(A, 1050, 0, kTQMousePressReleased, 0);
             TQEventQueuePostMousePress(A, 1100, 0, kTQMousePressPressed, 0);
             TQEventQueuePostMousePress(A, 1150, 0, kTQMousePressReleased, 0);
             // Too long after the last release to count as a double click. The event's button 2
             // reaches the seam as 3, one higher, just as button 0 does as 1.
             TQEventQueuePostMousePress(A, 5000, 0, kTQMousePressPressed, 2);
             // A release outside the stack makes two calls: a mouse-up with messages locked, and
             // then a mouse release without the lock.
             TQEventQueuePostMousePress(A, 5050, 0, kTQMousePressReleasedElsewhere, 2);
         },
         {"enter A", "move A 0,0", "mouseDown A 1", "mouseUp A 1", "doubleMouseDown A 1", "doubleMouseUp A 1",
          "mouseDown A 3", "mouseUp A 3 locked", "mouseRelease A 3"}},
        {"a wheel turns into key-downs, the second step count first",
         [] {
             TQEventQueuePostMouseFocus(A, 0, true);
             // A step count sets the direction by its sign, and its size does not matter: 2 and -4
             // each give one key-down. The second count is handled before the first, so 2 comes
             // ahead of -1.
             EXPECT_TRUE(TQEventQueuePostMouseWheel(A, 0, 0, -1, 2));
             EXPECT_TRUE(TQEventQueuePostMouseWheel(A, 0, 0, 3, -4));
         },
         {"enter A", "move A 0,0", "wheel A FF1D", "wheel A FF1E", "wheel A FF1C", "wheel A FF1F"}},
        {"a key press gives its text and key code, down before up",
         [] {
             TQEventQueuePostKeyPress(B, 0, 0x1F600, 65, kTQKeyPressDownUp);
             // Code point 0 stands for no text, so the key-up arrives with an empty string and
             // just its key code.
             TQEventQueuePostKeyPress(B, 0, 0, 0xFF0D, kTQKeyPressUp);
         },
         {"keyDown B [D83D DE00] 65", "keyUp B [D83D DE00] 65", "keyUp B [] 65293"}},
        {"a grabbing menu takes the mouse and the keys",
         [] {
             // Every event below is posted for A. Entering still goes to A, but the move, the
             // press and the key go to the grabbing stack B.
             s_log->grab = B;
             TQEventQueuePostMouseFocus(A, 0, true);
             TQEventQueuePostMousePress(A, 1000, 0, kTQMousePressPressed, 0);
             TQEventQueuePostKeyPress(A, 0, 'x', 120, kTQKeyPressDown);
         },
         {"enter A", "move B 0,0", "mouseDown B 1", "keyDown B [0078] 120"}},
        {"focus, reshape, composition and the object messages",
         [&] {
             TQEventQueuePostKeyFocus(A, true);
             TQEventQueuePostKeyFocus(B, false);
             TQEventQueuePostWindowReshape(B, 1.5f);
             TQEventQueuePostImeCompose(A, true, 3, t_composed, 2);
             EXPECT_TRUE(TQEventQueuePostMouseDownMessage(O));
             EXPECT_TRUE(TQEventQueuePostMenuPick(O, t_item));
         },
         {"focus A in", "focus B out", "reshape B 15", "compose 1 3 ka", "mouseDownMessage O",
          "menuPick O 004F 0070 0065 006E"}},
        {"events of a stack or object that is gone are dropped",
         [] {
             // Marked as gone before the dispatch, which is when it is checked. Posting still
             // succeeds, and the last event shows that dispatching goes on after the dropped ones.
             s_log->gone = {A, O};
             TQEventQueuePostKeyFocus(A, true);
             TQEventQueuePostWindowReshape(A, 2.0f);
             EXPECT_TRUE(TQEventQueuePostMouseDownMessage(O));
             TQEventQueuePostKeyFocus(B, true);
         },
         {"focus B in"}},
    };
    for (const SeamCase &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        // Clear comes before the new log, because the last case may have left references for the
        // mouse and click stacks, which Clear nulls without releasing. They vanish with the old
        // log and do not upset this case's counts.
        Clear();
        log = SeamLog();
        t_case.post();
        while (TQEventQueueDispatchOne())
        {
        }
        EXPECT_EQ(log.calls, t_case.calls);
        // Every reference the queue took is given back; the mouse and click
        // stacks keep theirs.
        for (const void *t_held : {static_cast<const void *>(A), static_cast<const void *>(B),
                                   static_cast<const void *>(O)})
            EXPECT_EQ(log.references[t_held], int(g_mouse_stack == t_held) + int(g_click_stack == t_held))
                << Tag(t_held);
    }
}

TEST_F(EventSeamTest, EventsThrownAwayGiveTheirReferencesBack)
{
    ASSERT_TRUE(TQEventQueuePostMousePosition(A, 0, 0, 1, 1));
    ASSERT_TRUE(TQEventQueuePostMousePosition(A, 0, 0, 2, 2));  // replaces the first
    ASSERT_TRUE(TQEventQueuePostWindowReshape(B, 1.0f));
    ASSERT_TRUE(TQEventQueuePostWindowReshape(B, 2.0f));  // replaces the first
    ASSERT_TRUE(TQEventQueuePostKeyPress(B, 0, 'a', 97, kTQKeyPressDown));
    ASSERT_TRUE(TQEventQueuePostMenuPick(O, TQSTR("x")));
    // Two positions were posted but one is queued, so the merge gave the first one's reference
    // back. B counts 2 for its remaining reshape and its key press.
    EXPECT_EQ(log.references[A], 1);
    EXPECT_EQ(log.references[B], 2);
    EXPECT_EQ(log.references[O], 1);

    TQEventQueueRemoveObjectEvents(A);
    // Removing the events of a stack releases its references at once, without waiting for a
    // dispatch.
    EXPECT_EQ(log.references[A], 0);
    TQEventQueueFinalize();
    EXPECT_EQ(log.references[B], 0);
    EXPECT_EQ(log.references[O], 0);
    // The events were discarded, so none of them may have led to a call on a stack or object.
    EXPECT_TRUE(log.calls.empty());
}

TEST_F(EventSeamTest, NullRestoresTheStandIns)
{
    // A copy by value, so it keeps the recording functions after the seam is reset and can be
    // installed again at the end.
    const TQEventStackSeam t_recording = TQEventGetStackSeam();
    TQEventSetStackSeam(nullptr);
    const TQEventStackSeam &t_seam = TQEventGetStackSeam();
    EXPECT_NE(t_seam.enter, t_recording.enter);
    EXPECT_NE(t_seam.retain_stack, t_recording.retain_stack);

    // The stand-ins claim nothing: no grab, no message handled, no reference
    // taken.
    EXPECT_EQ(t_seam.grabbing_menu(), nullptr);
    EXPECT_EQ(t_seam.send_mouse_down_message(O), uint32_t(kTQMessageStatusNotHandled));
    EXPECT_EQ(t_seam.send_menu_pick(O, TQSTR("x")), uint32_t(kTQMessageStatusNotHandled));
    int16_t t_x = 0;
    int16_t t_y = 0;
    // By default the point passes through unchanged, where the recording seam doubles it.
    t_seam.map_window_to_card(A, 12, -3, t_x, t_y);
    EXPECT_EQ(t_x, 12);
    EXPECT_EQ(t_y, -3);

    ASSERT_TRUE(TQEventQueuePostMouseFocus(A, 0, true));
    ASSERT_TRUE(TQEventQueuePostMousePress(A, 1000, 0, kTQMousePressPressed, 0));
    ASSERT_TRUE(TQEventQueuePostKeyPress(A, 0, 'a', 97, kTQKeyPressDown));
    ASSERT_TRUE(TQEventQueuePostMenuPick(O, TQSTR("x")));
    while (TQEventQueueDispatchOne())
    {
    }
    // The recording log is still set, so an event that reached the old seam would show up here.
    EXPECT_TRUE(log.calls.empty());
    EXPECT_TRUE(log.references.empty());
    // The dispatch's own state still follows the events.
    EXPECT_EQ(g_mouse_stack, A);
    // Button 0 is the lowest bit of the mask, and the press counted because the focus event before
    // it had made A the mouse stack.
    EXPECT_EQ(g_button_mask, 1u);

    // Registering again reaches the new seam.
    TQEventSetStackSeam(&t_recording);
    ASSERT_TRUE(TQEventQueuePostKeyFocus(B, true));
    ASSERT_TRUE(TQEventQueueDispatchOne());
    EXPECT_EQ(log.calls, (std::vector<std::string>{"focus B in"}));
}

}  // namespace
