// The pointer state of GDK events: modifier and button words and click
// counting over the X server's 32-bit time.

#include <gtest/gtest.h>

#include "platform/linux/gdk-driver-pointer.h"
#include "platform/linux/gdk-driver.h"
// Last: Xlib's macros.
#include "platform/linux/desktop-libraries.h"

#include <string>
#include <vector>

namespace
{

// Checks the driver's pure pointer functions with tables of made-up inputs, so no X server is
// needed. The tables cover the words made from a GDK state, the single, double or triple verdict
// on a press, and the key codes of wheel turns. Click counting carries its state from press to
// press, so those rows are sequences and their order matters. The last part fills a real event
// ring, drains it the way the driver does and compares a written log of the result, which shows
// both the order of events and the button word after each one.
TEST(GdkPointer, ModifierAndButtonWordsOfAState)
{
    struct Case
    {
        uint32_t state;
        uint16_t modifiers;
        // The same state put through the pointer query; the row with mod3 to mod5 is where the two
        // words differ.
        uint16_t pointer_modifiers;
    } const t_cases[] = {
        {0, 0, 0},
        {GDK_SHIFT_MASK, 0x01, 0x01},
        {GDK_LOCK_MASK, 0x80, 0x80},
        {GDK_CONTROL_MASK | GDK_MOD1_MASK, 0x06, 0x06},
        {GDK_MOD2_MASK, 0x08, 0x08},
        // The pointer query knows nothing beyond mod2.
        {GDK_MOD3_MASK | GDK_MOD4_MASK | GDK_MOD5_MASK, 0x70, 0},
        // Buttons are not modifiers.
        {GDK_BUTTON1_MASK | GDK_SHIFT_MASK, 0x01, 0x01},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.state);
        EXPECT_EQ(TQGdkModifiersFromState(t_case.state), t_case.modifiers);
        EXPECT_EQ(TQGdkPointerModifiersFromState(t_case.state), t_case.pointer_modifiers);
    }

    // Button n sets bit n - 1: buttons 1 and 3 give 0x01 + 0x04 = 0x05. The shift bit in the next
    // check adds nothing to the word.
    EXPECT_EQ(TQGdkButtonsFromState(GDK_BUTTON1_MASK | GDK_BUTTON3_MASK, 0, false), 0x05);
    EXPECT_EQ(TQGdkButtonsFromState(GDK_BUTTON5_MASK | GDK_SHIFT_MASK, 0, false), 0x10);
    // The event's own button: pressed, or released (its state still has it).
    EXPECT_EQ(TQGdkButtonsFromState(0, 2, false), 0x02);
    // X reports the state from before the event, so a release still carries its own button: 0x03
    // less the 0x02 of button 2 leaves 0x01.
    EXPECT_EQ(TQGdkButtonsFromState(GDK_BUTTON1_MASK | GDK_BUTTON2_MASK, 2, true), 0x01);
    // A button number too large for the word adds no bit.
    EXPECT_EQ(TQGdkButtonsFromState(0, 200, false), 0);
}

// Presses are judged with an interval of 250 ms and a distance of 4 pixels, the last two arguments
// of each call. The distance must stay below 4 and is taken per axis: (103, 97) is 3 away on both
// and still counts, though the diagonal is over 4. Time differences are modulo 2^32: from
// 0xFFFFFFC0 to 0x10 is 0x50, or 80 ms. After a triple the next close press is a double again.
TEST(GdkPointer, PressesCountAsDoubleAndTripleClicks)
{
    const TQPoint t_here = {100, 100};
    struct Press
    {
        uint32_t time;
        TQPoint position;
        TQGdkPress kind;
    };
    struct Case
    {
        const char *what;
        uint32_t first_time;
        std::vector<Press> presses;  // after a first press at (100, 100)
    } const t_cases[] = {
        {"100 ms apart", 5000, {{5100, t_here, TQGdkPress::kDouble}}},
        {"300 ms apart", 5000, {{5300, t_here, TQGdkPress::kSingle}}},
        {"three then a fourth", 5000,
         {{5100, t_here, TQGdkPress::kDouble},
          {5200, t_here, TQGdkPress::kTriple},
          {5300, t_here, TQGdkPress::kDouble}}},
        {"three, the last too late", 5000, {{5100, t_here, TQGdkPress::kDouble}, {5400, t_here, TQGdkPress::kSingle}}},
        {"3 pixels away", 5000, {{5100, {103, 97}, TQGdkPress::kDouble}}},
        {"4 pixels away", 5000, {{5100, {104, 100}, TQGdkPress::kSingle}}},
        // 16-bit intervals would make this 100 ms.
        {"65.636 s later", 5000, {{5000 + 65536 + 100, t_here, TQGdkPress::kSingle}}},
        {"across the wrap of the server time", 0xFFFFFFC0u, {{0x10, t_here, TQGdkPress::kDouble}}},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        // Fresh for every row, since the count and time of earlier presses live in it.
        TQGdkClickState t_state;
        // The first press is far from the click before it.
        EXPECT_EQ(TQGdkClassifyPress(t_state, t_case.first_time, t_here, TQPoint{0, 0}, 250, 4),
                  TQGdkPress::kSingle);
        // The classifier is handed the last press position by its caller, so the loop has to move
        // it along after each press.
        TQPoint t_previous = t_here;
        for (const Press &t_press : t_case.presses)
        {
            EXPECT_EQ(TQGdkClassifyPress(t_state, t_press.time, t_press.position, t_previous, 250, 4), t_press.kind)
                << t_press.time;
            t_previous = t_press.position;
        }
    }
}

}  // namespace

namespace
{

// Each of the four directions has its own code; 4, one past GDK_SCROLL_RIGHT, gives 0 for no key.
TEST(GdkPointer, WheelTurnsArriveAsPseudoKeys)
{
    EXPECT_EQ(TQGdkScrollKey(GDK_SCROLL_UP), 0xFF1Du);
    EXPECT_EQ(TQGdkScrollKey(GDK_SCROLL_DOWN), 0xFF1Cu);
    EXPECT_EQ(TQGdkScrollKey(GDK_SCROLL_LEFT), 0xFF1Fu);
    EXPECT_EQ(TQGdkScrollKey(GDK_SCROLL_RIGHT), 0xFF1Eu);
    EXPECT_EQ(TQGdkScrollKey(4), 0u);
}

}  // namespace

namespace
{

// A fake event source: GDK events in a ring as the driver keeps them, taken
// from the head the way its dispatch does, motions merged with newer ones.
// What the engine would be told, with the button word after each event.
struct FakeEvent
{
    GdkEventType type;
    // Read for motions alone; rows of other kinds leave it 0.
    int x;
    uint32_t state;
    uint32_t button;
};

// Queues the events in order, then drains the ring from its head and writes one phrase for each
// event told. A motion swallowed by a newer one leaves no phrase.
std::string Replay(const std::vector<FakeEvent> &events)
{
    // Sized up front: the nodes are given addresses of these elements, and growing the vector
    // later would move them.
    std::vector<GdkEvent> t_events(events.size());
    TQGdkEventNode *t_ring = nullptr;
    for (size_t i = 0; i < events.size(); i++)
    {
        GdkEvent &t_event = t_events[i];
        t_event = GdkEvent{};
        t_event.type = events[i].type;
        // GdkEvent is a union, so only the members that belong to the type may be filled. Other
        // kinds need no more than their type here.
        if (events[i].type == GDK_MOTION_NOTIFY)
        {
            t_event.motion.x = events[i].x;
            t_event.motion.state = events[i].state;
        }
        else if (events[i].type == GDK_BUTTON_PRESS || events[i].type == GDK_BUTTON_RELEASE)
        {
            t_event.button.state = events[i].state;
            t_event.button.button = events[i].button;
        }
        (new TQGdkEventNode(&t_event))->appendToList(t_ring);
    }
    std::string t_told;
    // Unlinks the node first, then takes the event out of it, and only then deletes it. The ring
    // is passed by reference because removing its head has to move the caller's pointer.
    auto t_take = [](TQGdkEventNode *node, TQGdkEventNode *&x_ring) {
        node->removeFromList(x_ring);
        GdkEvent *t_event = node->take();
        delete node;
        return t_event;
    };
    while (t_ring != nullptr)
    {
        // The node parameter is a copy of the head pointer, so it still names the old head after
        // the ring has moved on.
        GdkEvent *t_event = t_take(t_ring, t_ring);
        switch (t_event->type)
        {
        case GDK_MOTION_NOTIFY:
            // Repeats until no motion is left to merge with, so the newest one is told in the
            // place of the oldest.
            while (TQGdkEventNode *t_newer = TQGdkFindNewerMotion(t_ring))
                t_event = t_take(t_newer, t_ring);
            // A motion has no button of its own, hence the 0; its state alone gives the word.
            t_told += "move " + std::to_string(int(t_event->motion.x)) + " buttons " +
                      std::to_string(TQGdkButtonsFromState(t_event->motion.state, 0, false)) + "; ";
            break;
        case GDK_BUTTON_PRESS:
        case GDK_BUTTON_RELEASE:
        {
            bool t_release = t_event->type == GDK_BUTTON_RELEASE;
            t_told += std::string(t_release ? "release " : "press ") + std::to_string(t_event->button.button) +
                      " buttons " +
                      std::to_string(TQGdkButtonsFromState(t_event->button.state, t_event->button.button, t_release)) +
                      "; ";
            break;
        }
        default:
            t_told += "other; ";
            break;
        }
    }
    return t_told;
}

// xdotool's right-button drag arrives all at once: the moves between the
// press and the release belong to the drag, not before its press.
TEST(GdkPointer, AMotionIsMergedOnlyWithMotionsBeforeTheNextPressReleaseOrKey)
{
    const uint32_t B3 = GDK_BUTTON3_MASK;
    const GdkEventType kMove = GDK_MOTION_NOTIFY, kPress = GDK_BUTTON_PRESS, kRelease = GDK_BUTTON_RELEASE;
    struct Case
    {
        const char *what;
        // Oldest first. As X does it, a press row has a state without its button, and the release
        // row still has it.
        std::vector<FakeEvent> events;
        // For moves across drawing, 10, 20 and 30 become one "move 30" told before both drawing
        // events, as it takes the first motion's place.
        const char *told;
    } const t_cases[] = {
        {"a right-button drag",
         {{kMove, 130, 0, 0}, {kPress, 0, 0, 3}, {kMove, 150, B3, 0}, {kMove, 170, B3, 0}, {kRelease, 0, B3, 3}},
         "move 130 buttons 0; press 3 buttons 4; move 170 buttons 4; release 3 buttons 0; "},
        {"a move after the release stays after it",
         {{kMove, 150, B3, 0}, {kRelease, 0, B3, 3}, {kMove, 190, 0, 0}},
         "move 150 buttons 4; release 3 buttons 0; move 190 buttons 0; "},
        {"moves merge across drawing",
         {{kMove, 10, 0, 0}, {GDK_EXPOSE, 0, 0, 0}, {kMove, 20, 0, 0}, {GDK_CONFIGURE, 0, 0, 0}, {kMove, 30, 0, 0}},
         "move 30 buttons 0; other; other; "},
        {"not across a key or a crossing",
         {{kMove, 10, 0, 0}, {GDK_KEY_PRESS, 0, 0, 0}, {kMove, 20, 0, 0}, {GDK_LEAVE_NOTIFY, 0, 0, 0}, {kMove, 30, 0, 0}},
         "move 10 buttons 0; other; move 20 buttons 0; other; move 30 buttons 0; "},
        {"a left click with a jitter",
         {{kPress, 0, 0, 1}, {kMove, 51, GDK_BUTTON1_MASK, 0}, {kRelease, 0, GDK_BUTTON1_MASK, 1}, {kMove, 52, 0, 0}},
         "press 1 buttons 1; move 51 buttons 1; release 1 buttons 0; move 52 buttons 0; "},
    };
    for (const Case &t_case : t_cases)
        EXPECT_EQ(Replay(t_case.events), t_case.told) << t_case.what;
}

}  // namespace
