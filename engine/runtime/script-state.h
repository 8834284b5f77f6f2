// The engine-wide state a running script may change (screen and message
// locks, the busy cursor, error suppression, held objects...). It is put
// back after every event, and saved and restored around nested event loops,
// pending messages and debugger evaluations. Also here: the front and back
// script rings, the clip playing in the background, the tool names, and the
// single-token test.
#pragma once

#include "engine/runtime/dllist.h"
#include "foundation/value.h"

#include <cstdint>

class TQObject;
class TQObjectHandle;
class TQStack;
struct TQParameter;

// ---- Seam to the stack, redraw, clipboard and clip layers ----

// What the state needs of layers above the runtime. They install their own;
// until then the stand-ins do nothing and claim nothing: no stack chooses a
// cursor and there is no default stack, no selection is redrawn, no
// clipboard change is pushed, no clip plays (a step reports it finished, so
// it is dropped), no clip is temporary, and no object type has a script word.
struct TQScriptStateSeam
{
    // The stack chooses its cursor for the current tool (the busy cursor while
    // busy) and sets it on its window.
    void (*reset_cursor)(TQStack *stack, bool flag);
    // The default stack, or null.
    TQStack *(*default_stack)();
    // Redraws every selected object.
    void (*redraw_selection)();
    // The last clipboard lock was lifted: changes made meanwhile go to the
    // platform clipboard.
    void (*clipboard_unlocked)();
    // Advances the playing clip; false once it has finished.
    bool (*clip_step)(TQObject *clip);
    void (*clip_stop)(TQObject *clip);
    // Made only for the play command, belonging to no stack.
    bool (*clip_is_temporary)(TQObject *clip);
    // "playStopped" with the clip's name to the stack's current card.
    void (*clip_send_play_stopped)(TQObject *stack, TQObject *clip);
    void (*clip_delete)(TQObject *clip);
    // The word scripts use for the object type ("button", "field"...), or null.
    const char *(*object_type_script_word)(uint32_t type);
};

// A null seam restores the stand-ins.
void TQScriptStateSetSeam(const TQScriptStateSeam *seam);
[[nodiscard]] bool TQScriptStateSeamIsInstalled();
const TQScriptStateSeam &TQScriptStateGetSeam();

// ---- The state (engine globals) ----

// Kept by the redraw layer; the screen is locked while above 0.
extern uint16_t g_screen_lock_count;
// While above 0, uncaught execution errors are not reported.
extern int32_t TQErrorLockCount;
// The busy (watch) cursor is shown.
extern bool g_busy;
// The cursor image a script chose, or null.
extern TQObjectHandle *g_script_cursor;
extern bool g_lockcursor;
extern bool g_lockmessages;
extern bool g_lockrecent;
extern bool g_lockerrordialogs;
extern bool g_lockmenus;
// The UI driver's lock-moves flag, as last set through the state.
extern bool g_moves_locked;
// The abort key was pressed while interrupts could not stop the script.
extern bool g_interrupt_requested;
extern uint16_t g_dragspeed;
// Set by the quit command; no message is delivered while it is set.
extern bool g_quitting;
// Objects the object and execution layers keep for the script in progress;
// each handle is retained while held.
extern TQObjectHandle *g_held_handles[3];
// While a front script runs: whether the third held handle still designates
// an object.
extern bool g_handle_alive;
extern int32_t g_clipboard_lock_count;
// The selection must be redrawn.
extern bool g_selection_redraw;
// The stack at the top, or null.
extern TQStack *g_top_stack;

// A saved copy of the state.
struct TQScriptState
{
    uint16_t screen_lock_count;
    int32_t error_lock_count;
    bool busy;
    bool lockerrordialogs;
    bool lockmessages;
    bool moves_locked;
    bool lockrecent;
    bool interrupt_requested;
    uint16_t dragspeed;
    // The objects of the third, second and first held handle, in that order
    // (null when absent or gone).
    TQObject *held_third;
    TQObject *held_second;
    TQObject *held_first;
    bool quitting;
};

// Puts the state back for the next event. full after main-loop events, modal
// loops and debugger evaluations; partial after each pending message.
void TQEngineResetScriptState(bool full);

// Copies the state into r_state and clears the busy flag.
void TQScriptStateSave(TQScriptState &r_state);
// Puts every saved field back; each held handle becomes a new handle on the
// saved object.
void TQScriptStateRestore(const TQScriptState &state);

// Do nothing while "lockcursor" is set. The stack (else the top stack, else
// the default stack) chooses its cursor again.
void TQCursorShowBusy(TQStack *stack, bool flag);
void TQCursorHideBusy(TQStack *stack, bool flag);

// ---- Front and back scripts ----

// An object inserted into the message path. Entries are only marked removed
// while messages may be walking the ring; the main loop destroys them.
class TQInsertedScript : public TQDLList
{
public:
    // Takes over the handle.
    explicit TQInsertedScript(TQObjectHandle *handle) : m_handle(handle), m_removed(false) {}
    ~TQInsertedScript() override;

    TQInsertedScript *next() const { return static_cast<TQInsertedScript *>(TQDLList::next()); }
    TQObjectHandle *getHandle() const { return m_handle; }
    [[nodiscard]] bool isRemoved() const { return m_removed; }
    void markRemoved() { m_removed = true; }

private:
    TQObjectHandle *m_handle;
    bool m_removed;
};

// The two rings by their heads; null when empty.
extern TQInsertedScript *g_front_scripts;
extern TQInsertedScript *g_back_scripts;

// How a front script's object is offered a message (its message operation);
// returns a message status. The object layer installs its own; until then
// every object answers 10 (not handled). Null restores that default.
typedef uint32_t (*TQScriptObjectHandler)(TQObject *object, uint32_t kind, TQNameRef message,
                                          TQParameter *parameters);
void TQScriptStateSetObjectHandler(TQScriptObjectHandler handler);

// Offers the message to every front script not marked removed, in ring
// order. The first status other than 8 (passed) and 10 (not handled) is
// returned at once; otherwise 8 when some front script passed it, else 10.
[[nodiscard]] uint32_t TQFrontScriptsHandleMessage(uint32_t kind, TQNameRef message, TQParameter *parameters);

// Destroys the marked entries of the back ring, then of the front ring.
void TQEngineRemoveMarkedScripts();

// ---- The clip playing in the background ----

// The playing clip (null when none) and the stack that was the default stack
// when it started (null when none).
extern TQObjectHandle *g_playing_clip;
extern TQObjectHandle *g_playing_clip_stack;

// Advances the playing clip; releases it once it has finished.
void TQAudioClipPollPlaying();
// Stops the playing clip and releases it.
void TQAudioClipStopPlaying();
// Drops the playing clip: tells the recorded stack "playStopped" and deletes
// a clip that was made only for playing.
void TQAudioClipReleasePlaying();

// ---- Tools ----

constexpr uint32_t kTQToolCount = 27;
// Indexed by tool code; 0 is "undefined".
extern const char *const kTQToolNames[kTQToolCount];

// The code of the tool whose name's first three characters (case included)
// are the first three of the given name. False for a name shorter than three
// characters or one that matches no tool.
[[nodiscard]] bool TQToolFindByName(TQStringRef name, uint32_t &r_code);

// ---- Object names ----

// Whether the name designates an object of the type with the given name:
// the two names are equal caselessly, or the name is the type's script word
// followed by the object's name in double quotes. False when either name is
// empty.
[[nodiscard]] bool TQObjectNameMatches(TQStringRef name, uint32_t type, TQNameRef object_name);
