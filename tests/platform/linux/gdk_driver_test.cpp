// The desktop driver on a private X server: real input from xdotool into a
// test window, through the pending ring, to a root object that records every
// window entry point it is handed.

#include <gtest/gtest.h>

#include "engine/objects/messages/dispatch.h"
#include "engine/objects/object/interface-values.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/script-state.h"
#include "engine/script/variable.h"
#include "foundation/list.h"
#include "foundation/string.h"
#include "platform/linux/glib-loader.h"
#include "platform/linux/posix-system.h"
#include "tests/platform/linux/system-test-support.h"
#include "tests/support/xvfb.h"
// Last: Xlib's macros.
#include "platform/linux/gdk-driver.h"

#include <fontconfig/fontconfig.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <string>
#include <vector>

namespace
{

// Drives the desktop driver end to end and checks what reaches the engine's side. The fixture puts
// a recording object in place of the global dispatch, opens the driver on its own server and shows
// a window; xdotool then makes input, the driver's dispatch loop turns it into calls, and the
// tests compare the recorded texts. Tests of the ring itself append made-up events instead and see
// what is left after a call. Input arrives with a delay, so tests loop with a deadline rather than
// expect it at once. The font test needs neither server nor window.
class RecordingDispatch : public TQDispatch
{
public:
    // In order of arrival, as a kind and a number such as "down 1". Tests clear it between steps
    // so that counts start afresh.
    std::vector<std::string> calls;

    void windowMouseDown(TQWindowId, uint16_t button) override { record("down", button); }
    void windowMouseUp(TQWindowId, uint16_t button) override { record("up", button); }
    void windowMouseDoubleDown(TQWindowId, uint16_t button) override
    {
        // The triple flag is global and read at the moment of the call; a double press that
        // wrongly carried it would get another text and fail the comparison.
        record(g_triple_click ? "double down (triple)" : "double down", button);
    }
    void windowMouseDoubleUp(TQWindowId, uint16_t button) override { record("double up", button); }
    void windowDragStart(TQWindowId) override { calls.push_back("drag"); }
    bool windowKeyDown(TQWindowId, TQStringRef, uint32_t key) override
    {
        record("key down", key);
        return true;
    }
    void windowKeyUp(TQWindowId, TQStringRef, uint32_t key) override { record("key up", key); }
    // Moves, crossings and focus are not what these tests count.

    void record(const char *what, uint32_t value)
    {
        std::string t_call = std::string(what) + " " + std::to_string(value);
        // Compares the whole name, so "key down" is not marked even while the flag is set.
        if (std::string(what) == "down" && g_triple_click)
            t_call += " (triple)";
        calls.push_back(t_call);
    }
    // The calls of one kind prefix.
    std::vector<std::string> matching(const std::string &prefix) const
    {
        // Compares from the start of the text, so "up 1" finds neither "double up 1" nor "key up
        // 65".
        std::vector<std::string> t_found;
        for (const std::string &t_call : calls)
            if (t_call.compare(0, prefix.size(), prefix) == 0)
                t_found.push_back(t_call);
        return t_found;
    }
};

// Returns after the command has ended, so xdotool has made its whole sequence before the test
// begins to dispatch. A nonzero exit counts as failure.
bool RunCommand(const std::string &command)
{
    return std::system(command.c_str()) == 0;
}

// Each test gets its own server, driver and 200 x 200 window at the screen's origin, so xdotool's
// screen positions are window positions too.
class GdkDriverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.running()) << m_server.error();
        TQGLibLoad();
        // The click tests rely on these limits: presses 100 ms apart are within 250 ms, those 300
        // ms apart are not.
        g_doubleclickinterval = 250;
        g_doubleclickdelta = 4;
        g_allowinterrupts = true;
        if (g_system_interface == nullptr)
            g_system_interface = new TQPosixSystemInterface;
        // Kept for TearDown, since the recording object dies with the fixture and the global must
        // not go on pointing at it.
        m_previous_dispatch = g_dispatch;
        g_dispatch = &m_dispatch;
        ASSERT_TRUE(m_driver.open());

        GdkWindowAttr t_attributes = {};
        t_attributes.x = 0;
        t_attributes.y = 0;
        t_attributes.width = 200;
        t_attributes.height = 200;
        t_attributes.wclass = GDK_INPUT_OUTPUT;
        t_attributes.window_type = GDK_WINDOW_TOPLEVEL;
        // With the hint mask GDK would hold back motions until asked for the next one, and the
        // drag test needs them to arrive by themselves.
        t_attributes.event_mask = GDK_ALL_EVENTS_MASK & ~GDK_POINTER_MOTION_HINT_MASK;
        // No window manager: the window stays where it is put.
        t_attributes.override_redirect = TRUE;
        // GDK reads position and override_redirect only when the matching flags are passed. A null
        // parent means the root window.
        m_window = g_gdk.gdk_window_new(nullptr, &t_attributes, GDK_WA_X | GDK_WA_Y | GDK_WA_NOREDIR);
        ASSERT_NE(m_window, nullptr);
        g_gdk.gdk_window_show(m_window);
        // Shown once its first expose is queued.
        GdkEvent *t_expose = nullptr;
        ASSERT_TRUE(awaitEvent([](GdkEvent *e, void *) { return e->type == GDK_EXPOSE; }, t_expose));
        // An event taken out of the ring belongs to the caller, who frees it or appends it again.
        g_gdk.gdk_event_free(t_expose);
        // Drops what else showing the window has queued, so tests start from an empty ring.
        m_driver.flushEvents(0);
        g_triple_click = false;
    }

    void TearDown() override
    {
        // TearDown runs even when an assertion in SetUp failed, so there may be no window yet. It
        // has to go before the driver closes the display it lives on.
        if (m_window != nullptr)
            g_gdk.gdk_window_destroy(m_window);
        (void)m_driver.close(true);
        g_dispatch = m_previous_dispatch;
    }

    std::string xdotool(const std::string &arguments) const
    {
        // Redirecting the output hides xdotool's messages but keeps its exit status for
        // RunCommand.
        return "xdotool " + arguments + " >/dev/null 2>&1";
    }

    // Waits on the X connection until the predicate's event is queued;
    // 10 s at most.
    bool awaitEvent(TQGdkEventPredicate predicate, GdkEvent *&r_event, void *context = nullptr)
    {
        auto t_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < t_deadline)
        {
            // Looks before waiting, as the event may already be in the ring.
            if (m_driver.takeMatchingEvent(predicate, r_event, context, false))
                return true;
            waitForInput();
        }
        return false;
    }

    // Dispatches until the dispatch has recorded the count of calls with the
    // prefix; 10 s at most.
    bool dispatchUntil(const std::string &prefix, size_t count)
    {
        auto t_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < t_deadline)
        {
            // Fresh for each round; these tests judge by the recorded calls, not by the driver's
            // flags.
            bool t_aborted = false, t_clicked = false;
            (void)m_driver.dispatchEvents(true, false, t_aborted, t_clicked);
            // At least the count: one round may dispatch several events, so the number can pass it
            // in one step.
            if (m_dispatch.matching(prefix).size() >= count)
                return true;
            waitForInput();
        }
        return false;
    }

    void waitForInput()
    {
        // Xlib buffers requests, and without the flush the poll could wait for answers to
        // something the server has not been sent.
        g_gdk.gdk_display_flush(m_driver.getDisplay());
        // Waits 100 ms at most and ignores the result. Events that Xlib has already read from the
        // socket do not wake the poll, so the callers have to come round and look again.
        struct pollfd t_fd = {g_x11.XConnectionNumber(g_gdk.gdk_x11_display_get_xdisplay(m_driver.getDisplay())),
                              POLLIN, 0};
        (void)poll(&t_fd, 1, 100);
    }

    // Declared before the driver, so it is built first and destroyed last: the server outlives its
    // client.
    testsupport::XvfbServer m_server{24, 640, 480};
    RecordingDispatch m_dispatch;
    TQDispatch *m_previous_dispatch = nullptr;
    TQGdkUIDriver m_driver;
    GdkWindow *m_window = nullptr;
};

// The full sequence of presses and releases is compared, so a missing, extra or misplaced call
// fails the row.
TEST_F(GdkDriverTest, ClicksAreCountedByInterval)
{
    struct Case
    {
        const char *clicks;
        std::vector<std::string> presses;
    } const t_cases[] = {
        {"click --repeat 2 --delay 100 1", {"down 1", "up 1", "double down 1", "double up 1"}},
        {"click --repeat 2 --delay 300 1", {"down 1", "up 1", "down 1", "up 1"}},
        // The third close press is a plain press flagged as the third; the
        // fourth starts a new double click.
        {"click --repeat 4 --delay 100 1",
         {"down 1", "up 1", "double down 1", "double up 1", "down 1 (triple)", "up 1", "double down 1",
          "double up 1"}},
    };
    // Moves on by 40 per row: 60, 100 and 140, each far over the 4-pixel limit and still inside
    // the window.
    int t_x = 20;
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.clicks);
        m_dispatch.calls.clear();
        // Far from the previous case's clicks, and later than any interval.
        t_x += 40;
        ASSERT_TRUE(RunCommand(xdotool("mousemove " + std::to_string(t_x) + " 50 sleep 0.3 " + t_case.clicks)));
        size_t t_expected = t_case.presses.size();
        // Keeps button calls of both kinds, double ones included, and leaves out keys and drags,
        // which dispatchUntil's single prefix could not do.
        auto t_buttons = [&] {
            std::vector<std::string> t_found;
            for (const std::string &t_call : m_dispatch.calls)
                if (t_call.find("down") != std::string::npos || t_call.find("up") != std::string::npos)
                    if (t_call.find("key") == std::string::npos)
                        t_found.push_back(t_call);
            return t_found;
        };
        auto t_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (t_buttons().size() < t_expected && std::chrono::steady_clock::now() < t_deadline)
        {
            bool t_aborted = false, t_clicked = false;
            (void)m_driver.dispatchEvents(true, false, t_aborted, t_clicked);
            waitForInput();
        }
        EXPECT_EQ(t_buttons(), t_case.presses);
    }
}

TEST_F(GdkDriverTest, DragStartsOnceAfterMoreThanFourPixels)
{
    // 53 is within four pixels of the press at 50, 55 is past them. The later moves go further
    // still and must not start a second drag.
    ASSERT_TRUE(RunCommand(xdotool("mousemove 50 50 mousedown 1 mousemove 53 50 mousemove 55 50 mousemove 70 50 "
                            "mousemove 90 60 mouseup 1")));
    // The release comes last, so once it is recorded no further drag can follow from this press
    // and the count is final.
    ASSERT_TRUE(dispatchUntil("up 1", 1));
    EXPECT_EQ(m_dispatch.matching("drag").size(), 1u);
    // A new press starts counting again.
    m_dispatch.calls.clear();
    ASSERT_TRUE(RunCommand(xdotool("mousemove 150 150 sleep 0.3 mousedown 1 mousemove 160 150 mouseup 1")));
    ASSERT_TRUE(dispatchUntil("up 1", 1));
    EXPECT_EQ(m_dispatch.matching("drag").size(), 1u);
}

TEST_F(GdkDriverTest, HeldKeysAreListedAsTheirSymbols)
{
    // With shift held the key gives the symbol of a capital A, 65. It is pressed after shift, so
    // both keys are down once it has been dispatched.
    ASSERT_TRUE(RunCommand(xdotool("mousemove 100 100 keydown shift+a")));
    ASSERT_TRUE(dispatchUntil("key down 65", 1)) << ::testing::PrintToString(m_dispatch.calls);
    TQListRef t_keys = nullptr;
    ASSERT_TRUE(m_driver.getKeysDown(t_keys));
    TQStringRef t_text = nullptr;
    ASSERT_TRUE(TQListCopyAsStringAndRelease(t_keys, t_text));
    // 65505 is the symbol of the left shift key, 0xFFE1.
    EXPECT_EQ(tq_sysif_test::Take(t_text), "65,65505");
    ASSERT_TRUE(RunCommand(xdotool("keyup shift+a")));
    // Waits for both releases by prefix, so it does not matter which key comes up first.
    ASSERT_TRUE(dispatchUntil("key up", 2));
}

TEST_F(GdkDriverTest, ControlPeriodEndsTheWaitWithTrue)
{
    ASSERT_TRUE(RunCommand(xdotool("mousemove 100 100 key ctrl+period")));
    // The wait returns as soon as the key is dispatched, long before 20 s.
    auto t_start = std::chrono::steady_clock::now();
    // The key is already made when the wait starts, so the wait has to find it by dispatching. Its
    // result tells an interrupted wait from one that ran out.
    EXPECT_TRUE(m_driver.wait(20.0, true, false));
    EXPECT_LT(std::chrono::steady_clock::now() - t_start, std::chrono::seconds(15));
    // 46 is the symbol of the period. The key that ends the wait is still handed to the dispatch,
    // once.
    EXPECT_EQ(m_dispatch.matching("key down 46").size(), 1u);
}

TEST_F(GdkDriverTest, AbortKeyPollFindsControlPeriodInTheRing)
{
    struct Case
    {
        // With interrupts allowed the poll answers true and leaves the request flag alone; with
        // them off it answers false and sets the flag instead.
        bool allow_interrupts;
        bool answer;
        bool requested;
    } const t_cases[] = {{true, true, false}, {false, false, true}};
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.allow_interrupts);
        g_allowinterrupts = t_case.allow_interrupts;
        // Set by the driver in the second row and not reset by SetUp, so it is cleared before each
        // row and after the test.
        g_interrupt_requested = false;
        ASSERT_TRUE(RunCommand(xdotool("mousemove 100 100 key ctrl+period")));
        // Polled as the alarm would allow, until the key has arrived and
        // been taken out of the ring.
        bool t_answer = false;
        auto t_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < t_deadline)
        {
            g_posix_engine_state.interrupt_check = 1;
            t_answer = m_driver.abortKeyPressed();
            // Either result ends the loop. Waiting for the answer alone would keep the second row
            // going until the deadline.
            if (t_answer || g_interrupt_requested)
                break;
            waitForInput();
        }
        EXPECT_EQ(t_answer, t_case.answer);
        EXPECT_EQ(g_interrupt_requested, t_case.requested);
        // Without the alarm's leave, the ring is not looked at.
        g_posix_engine_state.interrupt_check = 0;
        EXPECT_FALSE(m_driver.abortKeyPressed());
        // Removes what xdotool's keys have left, such as their releases, before the next row.
        m_driver.flushEvents(0);
    }
    g_allowinterrupts = true;
    g_interrupt_requested = false;
}

// The server may still queue events of the test window (exposes, crossings)
// while these run: the events made here are marked as sent, and only they
// are counted.
GdkEvent *Made(GdkEventType type)
{
    // The caller owns the event until it is appended. send_event is in the part common to all
    // event types, so it can be set through any.
    GdkEvent *t_event = g_gdk.gdk_event_new(type);
    t_event->any.send_event = TRUE;
    return t_event;
}

bool IsMadeHere(GdkEvent *event, void *)
{
    return event->any.send_event == TRUE;
}

// How many events of the kinds made here are queued; they stay queued, in
// their order.
uindex_t MadeHereCount(TQGdkUIDriver &driver)
{
    // Takes them all before putting them back: appending inside the loop would offer the same
    // events again without end. They keep their order but end up behind the server's events.
    std::vector<GdkEvent *> t_events;
    GdkEvent *t_event = nullptr;
    while (driver.takeMatchingEvent(IsMadeHere, t_event, nullptr, false))
        t_events.push_back(t_event);
    for (GdkEvent *t_queued : t_events)
        driver.appendEvent(t_queued);
    return uindex_t(t_events.size());
}

TEST_F(GdkDriverTest, AMouseClickIsAQueuedPressWithItsRelease)
{
    auto t_button = [](GdkEventType type, guint button, double x, double y) {
        GdkEvent *t_event = Made(type);
        t_event->button.button = button;
        t_event->button.x = x;
        t_event->button.y = y;
        return t_event;
    };
    // Starts as true so that the check below proves the call has written it.
    bool t_abort = true;
    // A press whose release has not come yet is no click, and stays queued.
    m_driver.appendEvent(Made(GDK_KEY_PRESS));
    // Fractions show how positions become whole numbers: 30.7 gives 30, cut and not rounded. The
    // click position is set even though no click is found yet.
    m_driver.appendEvent(t_button(GDK_BUTTON_PRESS, 1, 30.7, 40.2));
    EXPECT_FALSE(m_driver.getMouseClick(0, t_abort));
    EXPECT_FALSE(t_abort);
    EXPECT_EQ(MadeHereCount(m_driver), 2u);
    EXPECT_EQ(g_click_x, 30);
    EXPECT_EQ(g_click_y, 40);

    // With it, both go and the key stays.
    m_driver.appendEvent(t_button(GDK_BUTTON_RELEASE, 1, 31, 41));
    EXPECT_TRUE(m_driver.getMouseClick(0, t_abort));
    // The press and its release are gone; what is left is the key press.
    EXPECT_EQ(MadeHereCount(m_driver), 1u);
    EXPECT_EQ(g_button_mask, 0u);
    m_driver.flushEvents(0);
}

TEST_F(GdkDriverTest, FlushingAKindRemovesThoseEventsOnly)
{
    const GdkEventType t_types[] = {GDK_FOCUS_CHANGE, GDK_BUTTON_PRESS, GDK_FOCUS_CHANGE, GDK_KEY_PRESS};
    for (GdkEventType t_type : t_types)
        m_driver.appendEvent(Made(t_type));
    // 7 takes out the focus changes, on either side of the button press; 0, used further down,
    // empties the ring of every kind.
    m_driver.flushEvents(7);
    std::vector<GdkEventType> t_left;
    GdkEvent *t_event = nullptr;
    while (m_driver.takeMatchingEvent(IsMadeHere, t_event, nullptr, false))
    {
        t_left.push_back(t_event->type);
        g_gdk.gdk_event_free(t_event);
    }
    EXPECT_EQ(t_left, (std::vector<GdkEventType>{GDK_BUTTON_PRESS, GDK_KEY_PRESS}));
    m_driver.appendEvent(Made(GDK_KEY_PRESS));
    m_driver.flushEvents(0);
    EXPECT_FALSE(m_driver.takeMatchingEvent(IsMadeHere, t_event, nullptr, false));
}

TEST_F(GdkDriverTest, TakingAMatchingEventLeavesTheOthersInOrder)
{
    // Two presses, to show that one call takes the first match and leaves the second.
    const GdkEventType t_types[] = {GDK_KEY_PRESS, GDK_BUTTON_PRESS, GDK_KEY_RELEASE, GDK_BUTTON_PRESS};
    for (GdkEventType t_type : t_types)
        m_driver.appendEvent(Made(t_type));
    GdkEvent *t_event = nullptr;
    ASSERT_TRUE(m_driver.takeMatchingEvent([](GdkEvent *e, void *) { return e->type == GDK_BUTTON_PRESS; },
                                           t_event, nullptr, false));
    g_gdk.gdk_event_free(t_event);
    // Without a match the call answers false and removes nothing, which the list below confirms.
    EXPECT_FALSE(m_driver.takeMatchingEvent([](GdkEvent *e, void *) { return e->type == GDK_DELETE; }, t_event,
                                            nullptr, false));
    std::vector<GdkEventType> t_left;
    while (m_driver.takeMatchingEvent(IsMadeHere, t_event, nullptr, false))
    {
        t_left.push_back(t_event->type);
        g_gdk.gdk_event_free(t_event);
    }
    EXPECT_EQ(t_left, (std::vector<GdkEventType>{GDK_KEY_PRESS, GDK_KEY_RELEASE, GDK_BUTTON_PRESS}));
}

// Whether fontconfig's current application fonts hold the file.
bool ApplicationFontsHold(const char *path)
{
    // May be null when no application font was added, which the loop condition covers.
    FcFontSet *t_fonts = FcConfigGetFonts(FcConfigGetCurrent(), FcSetApplication);
    for (int i = 0; t_fonts != nullptr && i < t_fonts->nfont; i++)
    {
        // Points into the font's pattern, which keeps ownership, so it is not freed.
        FcChar8 *t_file = nullptr;
        if (FcPatternGetString(t_fonts->fonts[i], FC_FILE, 0, &t_file) == FcResultMatch &&
            std::string(reinterpret_cast<const char *>(t_file)) == path)
            return true;
    }
    return false;
}

// Uses a driver that was never opened, as the fonts go through fontconfig and not the display. The
// handle from loading is what unloading needs.
TEST(GdkDriverFonts, FontFilesJoinAndLeaveTheApplicationsFonts)
{
    const char *t_file = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (access(t_file, R_OK) != 0)
        GTEST_SKIP() << "no " << t_file;
    TQGdkUIDriver t_driver;
    void *t_handle = nullptr;
    TQStringRef t_path = tq_sysif_test::Str(t_file);
    // Not the engine's to add for every program.
    EXPECT_FALSE(t_driver.loadFont(t_path, true, t_handle));
    ASSERT_TRUE(t_driver.loadFont(t_path, false, t_handle));
    EXPECT_TRUE(ApplicationFontsHold(t_file));
    // A refused unload must leave the font and its handle as they were, or the next call would
    // fail.
    EXPECT_FALSE(t_driver.unloadFont(t_path, true, t_handle));
    ASSERT_TRUE(t_driver.unloadFont(t_path, false, t_handle));
    EXPECT_FALSE(ApplicationFontsHold(t_file));
    TQValueRelease(t_path);
}

}  // namespace
