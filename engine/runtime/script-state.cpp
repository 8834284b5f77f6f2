#include "engine/runtime/script-state.h"

#include "engine/runtime/clipboard.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/ui-driver.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <cstring>

uint16_t g_screen_lock_count = 0;
int32_t TQErrorLockCount = 0;
bool g_busy = false;
TQObjectHandle *g_script_cursor = nullptr;
bool g_lockcursor = false;
bool g_lockmessages = false;
bool g_lockrecent = false;
bool g_lockerrordialogs = false;
bool g_lockmenus = false;
bool g_moves_locked = false;
bool g_interrupt_requested = false;
uint16_t g_dragspeed = 0;
bool g_quitting = false;
TQObjectHandle *g_held_handles[3] = {nullptr, nullptr, nullptr};
bool g_handle_alive = false;
int32_t g_clipboard_lock_count = 0;
bool g_selection_redraw = false;
TQStack *g_top_stack = nullptr;

TQInsertedScript *g_front_scripts = nullptr;
TQInsertedScript *g_back_scripts = nullptr;

TQObjectHandle *g_playing_clip = nullptr;
TQObjectHandle *g_playing_clip_stack = nullptr;

// The position of a name is its tool code, so the order must not change. TQToolFindByName reads
// three characters of each name without a length test, so no name may be shorter than that.
const char *const kTQToolNames[kTQToolCount] = {
    "undefined", "browse", "brush", "bucket", "button", "curve", "dropper", "eraser", "field", "graphic",
    "help", "image", "lasso", "line", "oval", "pencil", "pointer", "polygon", "rectangle", "regular polygon",
    "rounded rectangle", "scrollbar", "player", "browser", "select", "spray", "text",
};

namespace
{

constexpr uint32_t kStatusPassed = 8;
constexpr uint32_t kStatusNotHandled = 10;

// ---- Stand-ins until the layers above install the seam ----

void NoCursor(TQStack *, bool) {}
TQStack *NoDefaultStack()
{
    return nullptr;
}
void NoSelection() {}
void NoClipboard() {}
// Answering false makes TQAudioClipPollPlaying release the clip at its first step.
bool ClipFinished(TQObject *)
{
    return false;
}
void NoClip(TQObject *) {}
bool ClipNotTemporary(TQObject *)
{
    return false;
}
void NoPlayStopped(TQObject *, TQObject *) {}
const char *NoScriptWord(uint32_t)
{
    return nullptr;
}

// Filled by position, so the order must follow the struct. NoClip stands in for both clip_stop and
// clip_delete.
const TQScriptStateSeam kStandInSeam = {
    NoCursor, NoDefaultStack, NoSelection,      NoClipboard, ClipFinished,
    NoClip,   ClipNotTemporary, NoPlayStopped, NoClip,      NoScriptWord,
};

TQScriptStateSeam s_seam = kStandInSeam;
bool s_seam_installed = false;

// The redraw layer wakes the main loop when the lock ends with an update
// pending.
void SetScreenLockCount(uint16_t count)
{
    g_screen_lock_count = count;
    if (count == 0 && (g_pending_actions & kTQPendingActionWindowUpdates) != 0 && g_ui_driver != nullptr)
        g_ui_driver->wake();
}

// The global is set even when there is no UI driver, so TQScriptStateSave still records the right
// value.
void SetMovesLocked(bool locked)
{
    g_moves_locked = locked;
    if (g_ui_driver != nullptr)
        g_ui_driver->setLockMoves(locked);
}

// Lifts one level of the lock. The count drops before it is tested, so with two locks held the
// first call leaves 1 and stays quiet, and the second reaches 0 and reports the unlock.
void ClipboardUnlock()
{
    TQClipboardGetSystem()->unlock();
    g_clipboard_lock_count -= 1;
    if (g_clipboard_lock_count == 0)
        s_seam.clipboard_unlocked();
}

uint32_t DefaultObjectHandler(TQObject *, uint32_t, TQNameRef, TQParameter *)
{
    return kStatusNotHandled;
}

TQScriptObjectHandler s_object_handler = DefaultObjectHandler;

// ---- Handles ----

void ReleaseHandle(TQObjectHandle *&x_handle)
{
    if (x_handle != nullptr)
        x_handle->release();
    // Clearing the slot makes a second release of it do nothing.
    x_handle = nullptr;
}

TQObject *HandleObject(const TQObjectHandle *handle)
{
    return handle != nullptr ? handle->get() : nullptr;
}

// A handle on the saved object; the object layer will hand out the object's
// own handle here.
void RestoreHandle(TQObjectHandle *&x_handle, TQObject *object)
{
    // The old handle goes first even when the object is null, so a null object leaves the slot
    // empty.
    ReleaseHandle(x_handle);
    if (object != nullptr)
        x_handle = TQObjectHandle::create(object);
}

void ResetCursorOf(TQStack *stack, bool flag)
{
    if (stack == nullptr)
        stack = g_top_stack != nullptr ? g_top_stack : s_seam.default_stack();
    if (stack != nullptr)
        s_seam.reset_cursor(stack, flag);
}

void RemoveMarked(TQInsertedScript *&x_ring)
{
    if (x_ring == nullptr)
        return;
    // Unmarked entries are moved to a new ring in order; marked ones go.
    TQInsertedScript *t_kept = nullptr;
    while (x_ring != nullptr)
    {
        // Each turn takes the head off the ring, which moves x_ring on and makes it null after the
        // last entry, ending the loop. An entry is unlinked before it is deleted, so the ring
        // never points at a destroyed one. From A, B (marked), C the new ring is A, C.
        TQInsertedScript *t_entry = x_ring;
        t_entry->removeFromList(x_ring);
        if (t_entry->isRemoved())
            delete t_entry;
        else
            t_entry->appendToList(t_kept);
    }
    x_ring = t_kept;
}

}  // namespace

// ---- Reset, save and restore ----

void TQEngineResetScriptState(bool full)
{
    if (full)
    {
        // With neither a busy cursor nor a script cursor there is nothing to undo, and the stack
        // is not asked to choose again.
        if (g_busy || g_script_cursor != nullptr)
        {
            // A cursor chosen by a script outlives the reset while g_lockcursor is set.
            if (!g_lockcursor)
                ReleaseHandle(g_script_cursor);
            // Cleared before the cursor is reset, because the stack picks the busy cursor for as
            // long as this flag is set.
            g_busy = false;
            ResetCursorOf(nullptr, false);
        }
        // Going through the setter matters here: if window updates are pending, dropping the lock
        // wakes the UI driver.
        SetScreenLockCount(0);
        if (g_lockmenus)
        {
            if (g_ui_driver != nullptr)
                g_ui_driver->updateMenuBar();
            g_lockmenus = false;
        }
        if (g_selection_redraw)
        {
            // Cleared before the redraw, so a request made during it is kept for the next full
            // reset.
            g_selection_redraw = false;
            s_seam.redraw_selection();
        }
    }

    // From here on the work is common to full and partial resets. A partial one therefore leaves
    // the screen lock, the cursor, the menu lock and the selection flag alone.
    TQErrorLockCount = 0;
    g_lockrecent = false;
    g_lockmessages = false;
    g_lockerrordialogs = false;
    SetMovesLocked(false);
    g_interrupt_requested = false;
    g_dragspeed = 0;
    g_handle_alive = false;
    g_quitting = false;
    ReleaseHandle(g_held_handles[0]);
    ReleaseHandle(g_held_handles[2]);
    // ClipboardUnlock lowers the count by one each time, so however many locks were left behind,
    // clipboard_unlocked runs once, at the last of them. With no lock held it does not run.
    while (g_clipboard_lock_count > 0)
        ClipboardUnlock();
}

void TQScriptStateSave(TQScriptState &r_state)
{
    r_state.screen_lock_count = g_screen_lock_count;
    r_state.error_lock_count = TQErrorLockCount;
    r_state.busy = g_busy;
    r_state.lockerrordialogs = g_lockerrordialogs;
    r_state.lockmessages = g_lockmessages;
    r_state.moves_locked = g_moves_locked;
    r_state.lockrecent = g_lockrecent;
    r_state.interrupt_requested = g_interrupt_requested;
    r_state.dragspeed = g_dragspeed;
    r_state.held_third = HandleObject(g_held_handles[2]);
    r_state.held_second = HandleObject(g_held_handles[1]);
    r_state.held_first = HandleObject(g_held_handles[0]);
    r_state.quitting = g_quitting;
    // Cleared only after it was copied above, so the nested code starts without the busy state
    // while the record keeps the old value. The cursor itself is not chosen again here.
    g_busy = false;
}

void TQScriptStateRestore(const TQScriptState &state)
{
    g_busy = state.busy;
    // Restoring a count of 0 while window updates are pending wakes the UI driver, which a plain
    // assignment would not do.
    SetScreenLockCount(state.screen_lock_count);
    TQErrorLockCount = state.error_lock_count;
    // Whatever the nested code left in a slot is released before a handle on the saved object is
    // made.
    RestoreHandle(g_held_handles[2], state.held_third);
    RestoreHandle(g_held_handles[1], state.held_second);
    RestoreHandle(g_held_handles[0], state.held_first);
    g_lockerrordialogs = state.lockerrordialogs;
    g_lockmessages = state.lockmessages;
    g_lockrecent = state.lockrecent;
    // Uses the setter so that the UI driver's flag follows the global.
    SetMovesLocked(state.moves_locked);
    g_dragspeed = state.dragspeed;
    g_interrupt_requested = state.interrupt_requested;
    g_quitting = state.quitting;
}

void TQCursorShowBusy(TQStack *stack, bool flag)
{
    if (g_lockcursor)
        return;
    // Set before the reset, since the stack reads this flag when it chooses the cursor.
    g_busy = true;
    ResetCursorOf(stack, flag);
}

void TQCursorHideBusy(TQStack *stack, bool flag)
{
    if (g_lockcursor)
        return;
    g_busy = false;
    ResetCursorOf(stack, flag);
}

// ---- Front and back scripts ----

TQInsertedScript::~TQInsertedScript()
{
    if (m_handle != nullptr)
        m_handle->release();
}

void TQScriptStateSetSeam(const TQScriptStateSeam *seam)
{
    s_seam = seam != nullptr ? *seam : kStandInSeam;
    s_seam_installed = seam != nullptr;
}

bool TQScriptStateSeamIsInstalled()
{
    return s_seam_installed;
}

const TQScriptStateSeam &TQScriptStateGetSeam()
{
    return s_seam;
}

void TQScriptStateSetObjectHandler(TQScriptObjectHandler handler)
{
    s_object_handler = handler != nullptr ? handler : DefaultObjectHandler;
}

uint32_t TQFrontScriptsHandleMessage(uint32_t kind, TQNameRef message, TQParameter *parameters)
{
    if (g_front_scripts == nullptr)
        return kStatusNotHandled;

    // Remembers a pass while the walk goes on. Answers of 10, 8, 10 give 8, while 10, 8, 3 return
    // 3 at once and any later scripts are not asked.
    bool t_passed = false;
    TQInsertedScript *t_entry = g_front_scripts;
    do
    {
        // A marked entry is skipped but stays linked, so the walk can still step on from it.
        if (!t_entry->isRemoved())
        {
            // The flag describes the handler about to run. It is worked out again for each script,
            // because an earlier one may have changed the third held handle, and the old value is
            // put back before any return so that a nested call leaves the outer one's flag intact.
            bool t_old_alive = g_handle_alive;
            g_handle_alive = g_held_handles[2] != nullptr && g_held_handles[2]->isValid();
            uint32_t t_status = s_object_handler(HandleObject(t_entry->getHandle()), kind, message, parameters);
            g_handle_alive = t_old_alive;
            if (t_status != kStatusPassed && t_status != kStatusNotHandled)
                return t_status;
            if (t_status == kStatusPassed)
                t_passed = true;
        }
        // Handlers may insert scripts: the walk ends at the head as it is now.
        t_entry = t_entry->next();
    } while (g_front_scripts != nullptr && t_entry != g_front_scripts);

    return t_passed ? kStatusPassed : kStatusNotHandled;
}

void TQEngineRemoveMarkedScripts()
{
    RemoveMarked(g_back_scripts);
    RemoveMarked(g_front_scripts);
}

// ---- The clip playing in the background ----

void TQAudioClipPollPlaying()
{
    if (g_playing_clip == nullptr)
        return;
    // The validity test comes first, so clip_step is never given a clip that is gone. A deleted
    // clip is released just like a finished one.
    if (!g_playing_clip->isValid() || !s_seam.clip_step(g_playing_clip->get()))
        TQAudioClipReleasePlaying();
}

void TQAudioClipStopPlaying()
{
    if (g_playing_clip == nullptr)
        return;
    // Only a clip that still exists can be stopped, but the handles are given up in either case.
    if (g_playing_clip->isValid())
        s_seam.clip_stop(g_playing_clip->get());
    TQAudioClipReleasePlaying();
}

void TQAudioClipReleasePlaying()
{
    if (g_playing_clip == nullptr)
        return;
    // A clip deleted meanwhile still gives up its handle and its stack.
    TQObject *t_clip = g_playing_clip->get();
    // Both objects are read before their handles are released, and both slots are empty before any
    // message is sent. A playStopped handler that starts or stops a clip therefore does not meet
    // this one in the globals.
    ReleaseHandle(g_playing_clip);
    TQObject *t_stack = HandleObject(g_playing_clip_stack);
    ReleaseHandle(g_playing_clip_stack);
    if (t_clip == nullptr)
        return;
    if (t_stack != nullptr)
        s_seam.clip_send_play_stopped(t_stack, t_clip);
    // Deletion comes last because the playStopped message carries the clip's name.
    if (s_seam.clip_is_temporary(t_clip))
        s_seam.clip_delete(t_clip);
}

// ---- Tools ----

bool TQToolFindByName(TQStringRef name, uint32_t &r_code)
{
    // Guards the three character reads below.
    if (TQStringGetLength(name) < 3)
        return false;
    for (uint32_t t_code = 0; t_code < kTQToolCount; ++t_code)
    {
        const char *t_tool = kTQToolNames[t_code];
        // The inner loop stops at the first difference. For "button", "bucket" (3) fails at its
        // third letter and "button" (4) matches. The lowest matching code is the one returned.
        bool t_match = true;
        for (uindex_t i = 0; i < 3 && t_match; ++i)
            t_match = TQStringGetCharAtIndex(name, i) == unichar_t(static_cast<unsigned char>(t_tool[i]));
        if (t_match)
        {
            r_code = t_code;
            return true;
        }
    }
    return false;
}

// ---- Object names ----

bool TQObjectNameMatches(TQStringRef name, uint32_t type, TQNameRef object_name)
{
    if (name == nullptr || TQStringIsEmpty(name) || object_name == nullptr || TQNameIsEmpty(object_name))
        return false;
    TQStringRef t_object_name = TQNameGetString(object_name);
    // The plain name is tried first, and then the type does not matter. Only the quoted form below
    // checks it.
    if (TQStringIsEqualTo(name, t_object_name, kTQStringCompareCaseless))
        return true;

    uindex_t t_quote;
    if (!TQStringFirstIndexOfChar(name, '"', 0, kTQStringCompareExact, t_quote))
        return false;
    // For button "OK" the quote is at 7, so the object name must start at 8 and its closing quote
    // must be at 10.
    const uindex_t t_start = t_quote + 1;
    const uindex_t t_length = TQStringGetLength(t_object_name);
    // The length test comes first and demands at least one unit beyond the object name, which
    // keeps the substring and the closing quote inside the string. In the example 11 - 8 = 3 is
    // more than 2.
    if (TQStringGetLength(name) - t_start <= t_length ||
        !TQStringSubstringIsEqualTo(name, TQRangeMake(t_start, t_length), t_object_name, kTQStringCompareCaseless) ||
        TQStringGetCharAtIndex(name, t_start + t_length) != u'"')
        return false;

    const char *t_word = s_seam.object_type_script_word(type);
    if (t_word == nullptr)
        return false;
    const uindex_t t_word_length = uindex_t(std::strlen(t_word));
    // The word must fit before the opening quote, so that the comparison cannot run into the
    // object's name: "button" has 6 letters and the quote is at 7.
    return t_word_length <= t_quote &&
           TQStringSubstringIsEqualToCString(name, TQRangeMake(0, t_word_length), t_word, kTQStringCompareCaseless);
}
