/*
 * Exercises the global script state: what full and partial resets clear, what a save and restore
 * carry over, how inserted scripts are offered a message, how a playing clip ends, and how tool
 * and object names match. The state lives in globals, so the base fixture resets it before and
 * after each of its tests. Objects and stacks are bare addresses in one small array, from which
 * helpers recover an index. Two derived fixtures install a logging message handler or a logging
 * seam, and their tests compare the logs with the expected order.
 */
#include "engine/runtime/script-state.h"

#include "engine/runtime/object-handle.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Objects are opaque here: any distinct addresses serve.
char s_object_storage[4];
// The pointer is an identity and must not be dereferenced. n has to stay within 0 to 3, the size
// of the storage.
TQObject *Object(int n)
{
    return reinterpret_cast<TQObject *>(&s_object_storage[n]);
}

// The tests compare what get() returns, not the handle pointers themselves.
TQObjectHandle *Handle(int n)
{
    return TQObjectHandle::create(Object(n));
}

// An empty slot reads as a null object, so callers can compare without testing the slot first.
TQObject *HeldObject(int i)
{
    return g_held_handles[i] != nullptr ? g_held_handles[i]->get() : nullptr;
}

// Takes the pointer by reference so that the global itself becomes null; otherwise a second
// cleanup would release the same handle twice. Null is accepted.
void Release(TQObjectHandle *&x_handle)
{
    if (x_handle != nullptr)
        x_handle->release();
    x_handle = nullptr;
}

class ScriptStateTest : public ::testing::Test
{
protected:
    // Clearing on both sides means a test neither inherits globals from an earlier one nor leaves
    // its own behind.
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    static void Clear()
    {
        // Has to come before the reset: while the cursor is locked, even a full reset keeps
        // g_script_cursor.
        g_lockcursor = false;
        g_lockmenus = false;
        g_selection_redraw = false;
        // The reset leaves the second slot alone, so it is released by hand here.
        Release(g_held_handles[1]);
        TQEngineResetScriptState(true);
    }

    // Every field set away from its reset value.
    static void Disturb()
    {
        g_screen_lock_count = 3;
        TQErrorLockCount = 2;
        g_busy = true;
        // ResetClearsWhatEachKindPromises calls Disturb twice, and the partial reset in between
        // keeps the cursor, so the old handle must be released before it is overwritten.
        Release(g_script_cursor);
        g_script_cursor = Handle(3);
        g_lockmessages = true;
        g_lockrecent = true;
        g_lockerrordialogs = true;
        g_lockmenus = true;
        g_moves_locked = true;
        g_interrupt_requested = true;
        g_dragspeed = 40;
        g_quitting = true;
        for (int i = 0; i < 3; ++i)
        {
            // The same applies to the second slot, which still holds its handle after either kind
            // of reset.
            Release(g_held_handles[i]);
            g_held_handles[i] = Handle(i);
        }
        g_handle_alive = true;
        g_clipboard_lock_count = 2;
        g_selection_redraw = true;
    }
};

// Runs each kind of reset on disturbed state and checks each field in both directions. "busy" has
// partial false, so after a partial reset is_reset() must be false, and a reset that clears too
// much fails just like one that clears too little.
TEST_F(ScriptStateTest, ResetClearsWhatEachKindPromises)
{
    struct Field
    {
        const char *name;
        // A lambda without captures, so it reads the global when called and not when the table is
        // built.
        bool (*is_reset)();
        bool partial;  // a partial reset clears it too
    };
    const Field t_fields[] = {
        {"error lock count", [] { return TQErrorLockCount == 0; }, true},
        {"lockmessages", [] { return !g_lockmessages; }, true},
        {"lockrecent", [] { return !g_lockrecent; }, true},
        {"lockerrordialogs", [] { return !g_lockerrordialogs; }, true},
        {"moves locked", [] { return !g_moves_locked; }, true},
        {"interrupt requested", [] { return !g_interrupt_requested; }, true},
        {"dragspeed", [] { return g_dragspeed == 0; }, true},
        {"quitting", [] { return !g_quitting; }, true},
        {"handle alive", [] { return !g_handle_alive; }, true},
        {"first held", [] { return g_held_handles[0] == nullptr; }, true},
        {"third held", [] { return g_held_handles[2] == nullptr; }, true},
        {"clipboard locks", [] { return g_clipboard_lock_count == 0; }, true},
        {"screen lock count", [] { return g_screen_lock_count == 0; }, false},
        {"busy", [] { return !g_busy; }, false},
        {"script cursor", [] { return g_script_cursor == nullptr; }, false},
        {"lockmenus", [] { return !g_lockmenus; }, false},
        {"selection redraw", [] { return !g_selection_redraw; }, false},
    };
    for (bool t_full : {false, true})
    {
        // Disturbing again on each pass keeps the full reset from passing on fields the partial
        // one had already cleared.
        Disturb();
        TQEngineResetScriptState(t_full);
        for (const Field &t_field : t_fields)
        {
            SCOPED_TRACE(t_field.name);
            EXPECT_EQ(t_field.is_reset(), t_full || t_field.partial) << (t_full ? "full" : "partial");
        }
        // The second held object belongs to the layers that set it.
        EXPECT_EQ(HeldObject(1), Object(1));
    }
}

// The cursor lock works both ways: showing the busy cursor leaves g_busy false and hiding it
// leaves g_busy true. A full reset still clears g_busy under the lock but keeps the script cursor
// until the lock is lifted.
TEST_F(ScriptStateTest, LockedCursorSurvivesTheResetAndRefusesTheBusyCursor)
{
    g_lockcursor = true;
    // SetUp's full reset left this null, so no handle is lost by the assignment.
    g_script_cursor = Handle(3);
    TQCursorShowBusy(nullptr, true);
    EXPECT_FALSE(g_busy);
    // Set by hand because the locked call above refused to set it.
    g_busy = true;
    TQCursorHideBusy(nullptr, false);
    EXPECT_TRUE(g_busy);
    TQEngineResetScriptState(true);
    ASSERT_NE(g_script_cursor, nullptr);
    EXPECT_EQ(g_script_cursor->get(), Object(3));
    EXPECT_FALSE(g_busy);

    g_lockcursor = false;
    TQEngineResetScriptState(true);
    EXPECT_EQ(g_script_cursor, nullptr);
    TQCursorShowBusy(nullptr, true);
    EXPECT_TRUE(g_busy);
    TQCursorHideBusy(nullptr, false);
    EXPECT_FALSE(g_busy);
}

// Saves disturbed state, wipes it, then restores it. Saving is not a pure read: g_busy is false
// right after it, yet the restore brings back true, so the record holds the value from before the
// save.
TEST_F(ScriptStateTest, SaveAndRestoreRoundTripEverySavedField)
{
    Disturb();
    // The second held object is deleted before the save.
    g_held_handles[1]->clear();
    TQScriptState t_saved;
    TQScriptStateSave(t_saved);
    EXPECT_FALSE(g_busy);
    // The record is compared with objects, not handles; an object already deleted is saved as
    // null.
    EXPECT_EQ(t_saved.held_third, Object(2));
    EXPECT_EQ(t_saved.held_second, nullptr);
    EXPECT_EQ(t_saved.held_first, Object(0));

    // Wipes the fields first, so the values expected below can only come from the restore.
    TQEngineResetScriptState(true);
    // Occupies the first slot with another object, so the restore has to replace a handle and not
    // just fill an empty slot.
    g_held_handles[0] = Handle(3);
    TQScriptStateRestore(t_saved);

    EXPECT_EQ(g_screen_lock_count, 3);
    EXPECT_EQ(TQErrorLockCount, 2);
    EXPECT_TRUE(g_busy);
    EXPECT_TRUE(g_lockmessages);
    EXPECT_TRUE(g_lockrecent);
    EXPECT_TRUE(g_lockerrordialogs);
    EXPECT_TRUE(g_moves_locked);
    EXPECT_TRUE(g_interrupt_requested);
    EXPECT_EQ(g_dragspeed, 40);
    EXPECT_TRUE(g_quitting);
    EXPECT_EQ(HeldObject(0), Object(0));
    // A saved null object comes back as an empty slot, not as a handle without an object.
    EXPECT_EQ(g_held_handles[1], nullptr);
    EXPECT_EQ(HeldObject(2), Object(2));
    // Not part of the saved record.
    EXPECT_FALSE(g_lockmenus);
    EXPECT_EQ(g_clipboard_lock_count, 0);
}

// Covers the two ways a message lock ends: a nested message gives back the saved outer value,
// while a full reset drops the lock outright.
TEST_F(ScriptStateTest, PendingMessageSeesTheOuterLockRestored)
{
    // A handler locks messages inside a pending message...
    g_lockmessages = false;
    TQScriptState t_outer;
    TQScriptStateSave(t_outer);
    TQEngineResetScriptState(false);
    g_lockmessages = true;
    TQScriptStateRestore(t_outer);
    EXPECT_FALSE(g_lockmessages);

    // ...and one that locks them in an event leaves the next event unlocked.
    g_lockmessages = true;
    TQEngineResetScriptState(true);
    EXPECT_FALSE(g_lockmessages);
}

// ---- Front and back scripts ----

struct Offer
{
    TQObject *object;
    bool alive;
};
// Offers in call order. The flag is noted at the moment of the call because the walk puts
// g_handle_alive back before it returns.
std::vector<Offer> s_offers;
// Object n answers s_answers[n].
uint32_t s_answers[4];

// Stands in for a script: logs the offer, then looks up its answer by the object's distance from
// the start of the storage. Object(2) lies two bytes in and gets s_answers[2], so only pointers
// made by Object may reach it.
uint32_t AnswerByObject(TQObject *object, uint32_t, TQNameRef, TQParameter *)
{
    s_offers.push_back({object, g_handle_alive});
    return s_answers[reinterpret_cast<char *>(object) - s_object_storage];
}

class InsertedScriptTest : public ScriptStateTest
{
protected:
    void SetUp() override
    {
        ScriptStateTest::SetUp();
        s_offers.clear();
        TQScriptStateSetObjectHandler(AnswerByObject);
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: first the handler, then the rings, and the base
        // fixture last.
        TQScriptStateSetObjectHandler(nullptr);
        EmptyRings();
        ScriptStateTest::TearDown();
    }
    // Marks each entry in both rings and then sweeps once. Marking leaves entries linked, so
    // next() still works during the walk. The rings are circular, hence the do loop that ends on
    // meeting the head again; a single entry is its own next and is visited once.
    static void EmptyRings()
    {
        for (TQInsertedScript *t_ring : {g_front_scripts, g_back_scripts})
        {
            TQInsertedScript *t_entry = t_ring;
            if (t_entry != nullptr)
                do
                {
                    t_entry->markRemoved();
                    t_entry = t_entry->next();
                } while (t_entry != t_ring);
        }
        TQEngineRemoveMarkedScripts();
    }
    // The ring head is passed by reference so that appending can update it. The entry is not
    // deleted by the tests: marking it and calling TQEngineRemoveMarkedScripts destroys it, after
    // which the returned pointer is dead.
    static TQInsertedScript *Insert(TQInsertedScript *&x_ring, int n)
    {
        TQInsertedScript *t_entry = new TQInsertedScript(Handle(n));
        t_entry->appendToList(x_ring);
        return t_entry;
    }
    // Lists objects in ring order without looking at marks, so a marked entry still counts until
    // the sweep.
    static std::vector<TQObject *> Ring(TQInsertedScript *ring)
    {
        std::vector<TQObject *> t_objects;
        TQInsertedScript *t_entry = ring;
        if (t_entry != nullptr)
            do
            {
                t_objects.push_back(t_entry->getHandle()->get());
                t_entry = t_entry->next();
            } while (t_entry != ring);
        return t_objects;
    }
};

// Answers 10 and 8 let the walk continue, while 1 and 0 end it and become the status. With 8 then
// 10 the result is 8, so a later 10 does not hide an earlier pass. With 10, 1, 8 the result is 1
// after two offers and the third script is never asked.
TEST_F(InsertedScriptTest, FrontScriptsCombineTheirAnswers)
{
    struct Case
    {
        const char *name;
        std::vector<uint32_t> answers;
        uint32_t status;
        // How many scripts were reached, which is fewer than were inserted when an answer stops
        // the walk.
        size_t offered;
    };
    const Case t_cases[] = {
        {"none", {}, 10, 0},
        {"passed then not handled", {8, 10}, 8, 2},
        {"not handled twice", {10, 10}, 10, 2},
        {"handled stops the walk", {10, 1, 8}, 1, 2},
        {"an error stops the walk", {0, 8}, 0, 1},
    };
    TQNameRef t_message = TQNAME("mouseUp");
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        s_offers.clear();
        for (size_t i = 0; i < t_case.answers.size(); ++i)
        {
            // Answer i belongs to object i, inserted at the same position, so each list reads in
            // walk order. A case can have at most four answers.
            s_answers[i] = t_case.answers[i];
            Insert(g_front_scripts, int(i));
        }
        EXPECT_EQ(TQFrontScriptsHandleMessage(1, t_message, nullptr), t_case.status);
        EXPECT_EQ(s_offers.size(), t_case.offered);
        for (size_t i = 0; i < s_offers.size(); ++i)
            EXPECT_EQ(s_offers[i].object, Object(int(i)));
        // Without this the next case would also walk the scripts of this one.
        EmptyRings();
    }
}

TEST_F(InsertedScriptTest, MarkedScriptsAreSkippedAndDestroyedAfterwards)
{
    // With 10 from each script no answer ends the walk, so a missing offer can only be due to the
    // mark.
    s_answers[0] = s_answers[1] = s_answers[2] = 10;
    Insert(g_front_scripts, 0);
    TQInsertedScript *t_marked = Insert(g_front_scripts, 1);
    Insert(g_front_scripts, 2);
    // Object 1 sits in both rings; a mark belongs to the entry, so each ring's entry is marked
    // separately.
    TQInsertedScript *t_back = Insert(g_back_scripts, 1);
    Insert(g_back_scripts, 3);

    // The third held object decides what the front scripts are told.
    g_held_handles[2] = Handle(2);
    // Starts false, so the true logged during the walk must have been set by the walk, and the
    // false afterwards shows it was put back.
    g_handle_alive = false;
    t_marked->markRemoved();
    EXPECT_EQ(TQFrontScriptsHandleMessage(1, TQNAME("idle"), nullptr), 10u);
    ASSERT_EQ(s_offers.size(), 2u);
    EXPECT_EQ(s_offers[0].object, Object(0));
    EXPECT_EQ(s_offers[1].object, Object(2));
    EXPECT_TRUE(s_offers[0].alive);
    EXPECT_FALSE(g_handle_alive);

    // The slot still holds a handle but its object is gone, which is enough for the scripts to be
    // told false.
    g_held_handles[2]->clear();
    s_offers.clear();
    EXPECT_EQ(TQFrontScriptsHandleMessage(1, TQNAME("idle"), nullptr), 10u);
    ASSERT_FALSE(s_offers.empty());
    EXPECT_FALSE(s_offers[0].alive);

    // Walking skips the marked entry but does not unlink it; the ring still has three entries.
    EXPECT_EQ(Ring(g_front_scripts).size(), 3u);
    t_back->markRemoved();
    // One call sweeps both rings.
    TQEngineRemoveMarkedScripts();
    EXPECT_EQ(Ring(g_front_scripts), (std::vector<TQObject *>{Object(0), Object(2)}));
    EXPECT_EQ(Ring(g_back_scripts), (std::vector<TQObject *>{Object(3)}));
}

// ---- The playing clip ----

TEST_F(ScriptStateTest, AFinishedClipGivesUpItsHandles)
{
    // Nothing is playing yet: a poll must accept null handles.
    TQAudioClipPollPlaying();
    g_playing_clip = Handle(0);
    g_playing_clip_stack = Handle(1);
    TQAudioClipPollPlaying();
    EXPECT_EQ(g_playing_clip, nullptr);
    EXPECT_EQ(g_playing_clip_stack, nullptr);

    g_playing_clip = Handle(0);
    // The clip is deleted while its handle is still held; stopping must drop the handle all the
    // same.
    g_playing_clip->clear();
    TQAudioClipStopPlaying();
    EXPECT_EQ(g_playing_clip, nullptr);
}

// ---- The seam to the layers above ----

std::vector<std::string> s_calls;
// What the recorded clip_step answers; while it is true a poll keeps the clip's handle.
bool s_clip_playing = false;
// What the recorded clip_is_temporary answers; true makes the stopped clip get deleted.
bool s_clip_temporary = false;

// Gives an address its index in the storage as text, "none" for null and "?" for a foreign
// pointer.
std::string Tag(const void *p)
{
    for (int i = 0; i < 4; i++)
        if (p == &s_object_storage[i])
            return std::to_string(i);
    return p == nullptr ? "none" : "?";
}

// Shares its storage with Object, so Stack(1) and Object(1) both carry the tag "1".
TQStack *Stack(int n)
{
    return reinterpret_cast<TQStack *>(&s_object_storage[n]);
}

// Callbacks that act append a line to s_calls, while plain queries such as default_stack answer
// silently, so the expected lists show effects in order. clip_step does both. The lambdas capture
// nothing and take their answers from file-level variables.
TQScriptStateSeam RecordingSeam()
{
    TQScriptStateSeam t_seam;
    t_seam.reset_cursor = [](TQStack *stack, bool flag) {
        s_calls.push_back("cursor " + Tag(stack) + (flag ? " flag" : ""));
    };
    // Differs from the stacks the tests pass or set as top, so "cursor 3" always means the default
    // was used.
    t_seam.default_stack = [] { return Stack(3); };
    t_seam.redraw_selection = [] { s_calls.push_back("redraw selection"); };
    t_seam.clipboard_unlocked = [] { s_calls.push_back("clipboard unlocked"); };
    t_seam.clip_step = [](TQObject *clip) {
        s_calls.push_back("step " + Tag(clip));
        return s_clip_playing;
    };
    t_seam.clip_stop = [](TQObject *clip) { s_calls.push_back("stop " + Tag(clip)); };
    t_seam.clip_is_temporary = [](TQObject *) { return s_clip_temporary; };
    t_seam.clip_send_play_stopped = [](TQObject *stack, TQObject *clip) {
        s_calls.push_back("playStopped " + Tag(stack) + " " + Tag(clip));
    };
    t_seam.clip_delete = [](TQObject *clip) { s_calls.push_back("delete " + Tag(clip)); };
    t_seam.object_type_script_word = [](uint32_t type) -> const char * { return type == 1 ? "button" : "field"; };
    return t_seam;
}

class ScriptStateSeamTest : public ScriptStateTest
{
protected:
    void SetUp() override
    {
        // The base reset runs before the recorders are installed, so it leaves no entries in
        // s_calls.
        ScriptStateTest::SetUp();
        s_calls.clear();
        s_clip_playing = false;
        s_clip_temporary = false;
        TQScriptStateSeam t_seam = RecordingSeam();
        TQScriptStateSetSeam(&t_seam);
    }
    void TearDown() override
    {
        // Removed before the base TearDown, whose reset would otherwise call into the recorders.
        TQScriptStateSetSeam(nullptr);
        // The base cleanup does not cover this global.
        g_top_stack = nullptr;
        ScriptStateTest::TearDown();
    }
};

TEST_F(ScriptStateSeamTest, CursorsSelectionAndClipboardReachTheSeam)
{
    // The given stack, else the top stack, else the default stack.
    TQCursorShowBusy(Stack(0), true);
    // Neither a stack nor a top stack is given, so this lands on the default stack, 3.
    TQCursorHideBusy(nullptr, false);
    g_top_stack = Stack(1);
    TQCursorShowBusy(nullptr, true);
    EXPECT_EQ(s_calls, (std::vector<std::string>{"cursor 0 flag", "cursor 3", "cursor 1 flag"}));

    // A full reset puts the cursor back, redraws the selection and lifts the
    // clipboard locks, telling the clipboard once they are all gone.
    s_calls.clear();
    g_top_stack = nullptr;
    g_busy = true;
    g_selection_redraw = true;
    // Three locks but one expected notice: it goes out when the count reaches zero, not per lock.
    g_clipboard_lock_count = 3;
    TQEngineResetScriptState(true);
    EXPECT_EQ(s_calls, (std::vector<std::string>{"cursor 3", "redraw selection", "clipboard unlocked"}));

    // A partial one only lifts the clipboard locks.
    s_calls.clear();
    // Raised so that a partial reset that touched the cursor or the selection would show up in the
    // log.
    g_busy = true;
    g_selection_redraw = true;
    g_clipboard_lock_count = 1;
    TQEngineResetScriptState(false);
    // The count is already zero this time, so no second notice may follow.
    TQEngineResetScriptState(false);
    EXPECT_EQ(s_calls, (std::vector<std::string>{"clipboard unlocked"}));
}

TEST_F(ScriptStateSeamTest, PlayingClipIsSteppedStoppedAndReported)
{
    g_playing_clip = Handle(0);
    g_playing_clip_stack = Handle(1);
    s_clip_playing = true;
    TQAudioClipPollPlaying();
    EXPECT_NE(g_playing_clip, nullptr);
    // Finished: the stack hears of it; a clip of its own stays.
    s_clip_playing = false;
    TQAudioClipPollPlaying();
    EXPECT_EQ(g_playing_clip, nullptr);
    EXPECT_EQ(g_playing_clip_stack, nullptr);
    // Two polls give two steps, but the stack is told once, when the step first answers false.
    EXPECT_EQ(s_calls, (std::vector<std::string>{"step 0", "step 0", "playStopped 1 0"}));

    // A clip made only for playing is deleted once stopped.
    s_calls.clear();
    s_clip_temporary = true;
    g_playing_clip = Handle(2);
    g_playing_clip_stack = Handle(1);
    TQAudioClipStopPlaying();
    // The order matters: the stack hears of the clip before the clip is deleted. An explicit stop
    // does not step the clip first.
    EXPECT_EQ(s_calls, (std::vector<std::string>{"stop 2", "playStopped 1 2", "delete 2"}));
}

// A name of the form word, then quoted text, matches when the word fits the type and the text fits
// the name regardless of case. The seam calls type 1 "button", so "field" fails for type 1 even
// though the quoted name agrees.
TEST_F(ScriptStateSeamTest, TypeWordsComeFromTheSeam)
{
    EXPECT_TRUE(TQObjectNameMatches(TQSTR("button \"OK\""), 1, TQNAME("ok")));
    EXPECT_FALSE(TQObjectNameMatches(TQSTR("field \"OK\""), 1, TQNAME("ok")));
    EXPECT_TRUE(TQObjectNameMatches(TQSTR("field \"OK\""), 2, TQNAME("ok")));
}

TEST_F(ScriptStateSeamTest, NullRestoresTheStandIns)
{
    // A copy, not a reference: after the seam is replaced it still holds the recorders to compare
    // against.
    const TQScriptStateSeam t_recording = TQScriptStateGetSeam();
    TQScriptStateSetSeam(nullptr);
    const TQScriptStateSeam &t_seam = TQScriptStateGetSeam();
    EXPECT_NE(t_seam.default_stack, t_recording.default_stack);

    // They claim nothing: no default stack, no clip playing or temporary, no
    // type word.
    EXPECT_EQ(t_seam.default_stack(), nullptr);
    EXPECT_FALSE(t_seam.clip_step(Object(0)));
    EXPECT_FALSE(t_seam.clip_is_temporary(Object(0)));
    EXPECT_EQ(t_seam.object_type_script_word(1), nullptr);
    // The same name matched with the recording seam; without a type word it cannot.
    EXPECT_FALSE(TQObjectNameMatches(TQSTR("button \"OK\""), 1, TQNAME("ok")));

    g_busy = true;
    g_selection_redraw = true;
    g_clipboard_lock_count = 1;
    TQEngineResetScriptState(true);
    g_playing_clip = Handle(0);
    g_playing_clip_stack = Handle(1);
    TQAudioClipPollPlaying();
    EXPECT_EQ(g_playing_clip, nullptr);
    EXPECT_TRUE(s_calls.empty());
}

// ---- Tools ----

TEST(ToolNameTest, FirstThreeCharactersChooseTheFirstMatchingTool)
{
    struct Case
    {
        const char *name;
        bool found;
        uint32_t code;
    };
    const Case t_cases[] = {
        {"brow", true, 1},     {"browse", true, 1},  {"browser", true, 1}, {"BROWSE", false, 0},
        {"br", false, 0},      {"", false, 0},       {"rec", true, 18},    {"reg", true, 19},
        {"rou", true, 20},     {"text", true, 26},   {"pol", true, 17},    {"xyz", false, 0},
        {"poi", true, 16},     {"sel", true, 24},    {"undefined", true, 0},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        TQStringRef t_name;
        ASSERT_TRUE(TQStringCreateWithCString(t_case.name, t_name));
        // A value no case expects, so "undefined", whose code is 0, passes only if the function
        // really wrote it.
        uint32_t t_code = 99;
        EXPECT_EQ(TQToolFindByName(t_name, t_code), t_case.found);
        if (t_case.found)
        {
            EXPECT_EQ(t_code, t_case.code);
        }
        TQValueRelease(t_name);
    }
    // This entry exists at 23, yet looking up its own name gives 1.
    EXPECT_STREQ(kTQToolNames[23], "browser");
    EXPECT_STREQ(kTQToolNames[kTQToolCount - 1], "text");
}

// ---- Object names ----

TEST(ObjectNameTest, PlainNamesMatchCaselessly)
{
    struct Case
    {
        const char *name;
        const char *object_name;
        bool matches;
    };
    const Case t_cases[] = {
        {"OK", "ok", true},
        {"OK", "OKAY", false},
        {"", "ok", false},
        {"ok", "", false},
        {"\"ok\"", "ok", false},  // no type word before the quote
        {"button \"cancel\"", "ok", false},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        TQStringRef t_name;
        ASSERT_TRUE(TQStringCreateWithCString(t_case.name, t_name));
        EXPECT_EQ(TQObjectNameMatches(t_name, 0, TQNAME(t_case.object_name)), t_case.matches);
        TQValueRelease(t_name);
    }
}

}  // namespace
