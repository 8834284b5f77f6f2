// The root object: it owns the open top-level stacks and the stacks the
// engine makes for itself, answers the properties nothing closer sets, and
// ends every message path.
#pragma once

#include "engine/objects/object/object.h"
#include "engine/runtime/ui-driver.h"
#include "foundation/value.h"

#include <cstdint>

class TQFileHandle;
class TQFontTable;
struct TQPlatformFont;
class TQStack;
class TQField;
class TQControl;

// The value of one of the properties every object finally inherits.
struct TQDispatchDefault
{
    uint32_t property;
    // 0 a number, 1 a text.
    uint8_t kind;
    uint32_t number;
    const char *text;
};

class TQDispatch : public TQObject
{
public:
    // Null when out of memory.
    [[nodiscard]] static TQDispatch *create();
    // Finishes set-up once the UI driver exists.
    void open() override;
    // Closes every stack it owns.
    void close() override;
    // Deletes the stacks left in its rings, then itself.
    void destroy();

    const char *getTypeName() const override { return "dispatch"; }
    bool visitSelf(TQObjectVisitor *visitor) override { return visitor->onObject(this); }
    // The end of the message path.
    TQMessageStatus handle(uint32_t kind, TQNameRef message, TQParameter *parameters, TQObject *pass_from) override;
    // True when asked with true, else the command-line-script flag, else
    // bit 14 of the flag word.
    bool queryFlag(bool flag) const;

    // Runs the deployed start-up with the script arguments (the first names
    // the stack file to run when no capsule is present). 0 on success;
    // otherwise the reason is in "TQresult".
    uint32_t startup(const TQStringRef *script_arguments, uindex_t count);

    // ---- stacks ----
    void appendStack(TQStack *stack);
    void removeStack(TQStack *stack);
    TQStack *getStacks() const { return m_stacks; }
    // Every top-level stack whose read saw behaviour references resolves
    // them, in ring order; the pending flag stays set.
    void resolvePendingBehaviours();
    bool isTopLevelStack(const TQObject *object) const;
    void addMenuStack(TQStack *stack);
    void removeMenuStack(TQStack *stack);
    void appendTransientStack(TQStack *stack);
    void removeTransientStack(TQStack *stack);
    bool isTransientStack(const TQObject *object) const;
    bool isMenuStack(const TQObject *object) const;
    // The stack (or substack) whose window it is; never any while stacks
    // have no windows.
    TQStack *findStackOfWindow(TQWindowId window);
    // The open stack whose window the system knows by this id (`the windowId`).
    TQStack *findStackWithWindowId(uintptr_t id);
    // Among the open stacks and their substacks, then the stacks their
    // stack-file lists name, then stack files on the search path.
    TQStack *findStackByName(TQStringRef name);
    TQStack *findStackInStacks(TQStringRef name);
    // The short names of the top-level stacks, one per line.
    [[nodiscard]] bool listStackNames(TQStringRef &r_names);
    // Takes the stack (and with substacks, them first) out of every list
    // and destroys it, messages locked.
    void destroyStack(TQStack *stack, bool with_substacks);
    // Whether any stack the dispatch owns is open.
    bool hasOpenStacks() const;
    // Applies the operation to every top-level stack in ring order; false
    // at the first that answers false, true otherwise (also with none).
    bool forEachStackFamily(bool (*operation)(TQStack *stack, void *context), void *context);

    // ---- stack files ----
    // Readers: 0 with the stack, or 2 with the reason in the result.
    uint32_t readStackFile(TQStringRef file_name, TQStringRef stack_name, TQFileHandle *handle, TQStack *&r_stack);
    uint32_t readStackFromMemory(TQStringRef file_name, TQStringRef stack_name, TQFileHandle *handle,
                                 TQStack *&r_stack);
    // A plain script as the only stack, named "kwxScript".
    uint32_t readCommandLineScript(TQFileHandle *handle, TQStack *&r_stack);
    uint32_t readCapsuleMainStack(TQFileHandle *handle, TQStack *&r_stack);
    uint32_t readCapsuleStack(TQStringRef file_name, TQStringRef stack_name, TQFileHandle *handle, TQStack *parent,
                              TQStack *&r_stack, const char *&r_message);
    // The stack to use: the new one now in the ring, or an open one of the
    // same name (the new one deleted), or none.
    TQStack *addLoadedStack(TQStringRef file_name, TQStack *stack);
    // 0 without a stack when the text is no script-only stack.
    uint32_t readScriptOnlyStack(TQStringRef file_name, TQFileHandle *handle, TQStack *parent, TQStack *&r_stack,
                                 const char *&r_message);
    uint32_t readCapsuleScriptOnlyMainStack(TQFileHandle *handle, uint32_t length, TQStack *&r_stack);
    uint32_t readCapsuleScriptOnlyStack(TQStringRef file_name, TQFileHandle *handle, uint32_t length,
                                        TQStack *parent, TQStack *&r_stack);
    uint32_t saveStack(TQStack *stack, TQStringRef path, int32_t version);
    uint32_t writeStackFile(TQStack *stack, TQStringRef path, uint32_t version);
    uint32_t saveScriptOnlyStack(TQStack *stack, TQStringRef path);
    // Finds the file by the name, on the search path, and reads it.
    uint32_t loadStackFile(TQStringRef name, TQStack *&r_stack);
    // "startUp" to the default stack's current card.
    void sendStartUp();
    // "key:value"; the value is empty without a colon.
    [[nodiscard]] bool addLibraryMapping(TQStringRef text);

    // ---- objects ----
    TQObject *findObjectById(int32_t type, uint32_t id);
    TQObject *findObjectByName(int32_t type, TQStringRef name);
    // A video clip being played is a player of the play command that bears
    // its name; children that ended are collected first. Null when none.
    TQObject *findPlayingVideoClip(TQStringRef name);

    // ---- paste (dispatch-paste.cpp) ----
    // The clipboard's text typed into the focused field, else its objects
    // pasted onto the default stack, which then hold the selection: only
    // under the pointer tool unless any tool will do. r_last is the last
    // object that found an owner. False when nothing was pasted.
    [[nodiscard]] bool paste(TQObject *&r_last, bool any_tool);

    // ---- popup menus and drags ----
    void setActivePopupMenu(TQObject *object);
    void clearActivePopupMenu();
    void closeActivePopup();
    TQObject *getActivePopup() const;
    bool isDragSource() const { return m_drag_source; }
    bool isDragTarget() const { return m_drag_target; }

    // ---- window events ----
    // The platform driver's entry points: each finds the stack of the window
    // and hands it the event; an open popup menu takes mouse and key events
    // first. Without a stack they do nothing unless said otherwise.
    virtual void windowCloseRequest(TQWindowId window);
    virtual void windowFocusIn(TQWindowId window);
    virtual void windowFocusOut(TQWindowId window);
    virtual void windowMouseEnter(TQWindowId window);
    virtual void windowMouseLeave(TQWindowId window);
    // Window coordinates; without a stack the popup gets them unmapped.
    virtual void windowMouseMove(TQWindowId window, int16_t x, int16_t y);
    virtual void windowMouseDown(TQWindowId window, uint16_t button);
    virtual void windowMouseUp(TQWindowId window, uint16_t button);
    virtual void windowMouseDoubleDown(TQWindowId window, uint16_t button);
    virtual void windowMouseDoubleUp(TQWindowId window, uint16_t button);
    // True when the key was taken.
    virtual bool windowKeyDown(TQWindowId window, TQStringRef text, uint32_t key);
    virtual void windowKeyUp(TQWindowId window, TQStringRef text, uint32_t key);
    virtual void windowReshape(TQWindowId window);
    // The desktop made the window an icon (iconic) or restored it.
    virtual void windowIconicChanged(TQWindowId window, bool iconic);
    // The wheel as the scroll key it stands for (dispatch-input.cpp): an
    // open popup menu takes it, else the control under the pointer on the
    // window's card, else that card.
    virtual void windowMouseWheel(TQWindowId window, uint32_t key);
    // Presses and releases on the backdrop, for the default stack's card.
    virtual void backdropMouseDown(uint16_t button);
    virtual void backdropMouseUp(uint16_t button);
    // The application became active or inactive among the desktop's
    // programs: "resume" or "suspend" for the default stack's card, and
    // with hidePalettes on the palettes shown or hidden.
    virtual void applicationActivated(bool active);
    // Another program took a selection the engine owned: the active field
    // lets its selection go.
    virtual void selectionLost();
    // The backdrop was shown, hidden or given new colours: the windows of
    // the open stacks up to palettes are kept over it, and the palettes
    // raised again.
    void backdropChanged();

    // ---- the pointer's place (dispatch-input.cpp) ----
    // The pointer entered a window: it is over the window's stack, or over
    // none. True when the window has a stack, to be told (windowMouseEnter,
    // then a move).
    bool windowPointerEntered(TQWindowId window);
    // The pointer left a window: it is over no stack.
    void windowPointerLeft();
    // A move over a window, at a position in it and at one on the screen.
    // Over a window of no stack (a grab's, a menu's) the pointer is still
    // over the stack it last entered, in that stack's window coordinates.
    // Notes where the pointer is and starts a drag (windowDragStart) once
    // the press has moved far enough; answers the position windowMouseMove
    // then takes.
    TQPoint windowPointerMoved(TQWindowId window, TQPoint position, TQPoint screen_position);
    // A press or a wheel turn in a window: the pointer and the click are
    // over its stack at the position, and the press may start a drag of its
    // own. Answers the click position before, which the desktop counts
    // double clicks against.
    TQPoint windowPointerPressed(TQWindowId window, TQPoint position);
    // A release: nothing drags until the next press.
    void windowPointerReleased();
    // A press the mouseClick function took from the queue: only the click's
    // position follows it.
    void mouseClickTaken(TQPoint position);

    // ---- the input method (dispatch-input.cpp) ----
    // It composes for the active field, when there is one; its candidates
    // belong to that field's window (0 without a window).
    bool hasInputMethodClient() const;
    TQWindowId getInputMethodWindow() const;
    // Committed text: a single code unit arrives as a key press in the
    // field's window (characters outside the native set with 0x1000000
    // added to the key), longer text is typed into the field at once.
    // Either ends a running composition first, its text replaced.
    virtual void inputMethodCommit(TQStringRef text);
    virtual void inputMethodBeginComposition();
    // The composed text replaces the one before; the caret is in code units
    // from its start. The input method's candidates go below it.
    virtual void inputMethodCompose(TQStringRef text, uindex_t caret);
    // The composition ends without a commit: its text goes.
    virtual void inputMethodEndComposition();
    virtual void windowDragStart(TQWindowId window);
    // A drag (the engine's or another program's) over a window
    // (dispatch-drag.cpp): the moves answer the drop action the objects
    // under the pointer chose (0 none, 1 move, 2 copy, 4 link), as does the
    // drop.
    virtual void windowDragEnter(TQWindowId window);
    virtual uint32_t windowDragMove(TQWindowId window, int16_t x, int16_t y);
    virtual void windowDragLeave(TQWindowId window);
    virtual uint32_t windowDrop(TQWindowId window);
    // The end of a drop: "dragDrop" to the target, the text dropped into a
    // field unless a handler took it, "dragEnd" to the source, and dragged
    // text that moved taken from its field. From the source (the drag loop
    // is over) only a drop nobody took is told.
    void finishDragDrop(bool from_source);
    // What the last drop left: where the drag began, the object that took
    // the drop, and the field and offset its text went to (null, -1 when
    // none or gone).
    TQObject *getLastDragSource() const;
    TQObject *getLastDropTarget() const;
    TQField *getLastDropField(int32_t &r_index) const;
    // The same events for a stack or object given directly (simulated input).
    void mouseMoveInStack(TQStack *stack, int16_t x, int16_t y);
    void mouseDownOnObject(TQObject *object, uint16_t button);
    void mouseUpOnObject(TQObject *object, uint16_t button);

    // ---- externals, fonts, folders and library mappings ----
    // Adds the external library to the engine-wide externals.
    [[nodiscard]] bool loadExternal(TQStringRef path);
    // The platform's font table, made on first use; null when the platform
    // has none.
    TQFontTable *getFontTable();
    // The platform font for the request from the font table; null without
    // one.
    TQPlatformFont *lookupFont(TQNameRef name, uint16_t &x_size, uint16_t style, bool inheritable);
    // Destroys the font table and every platform font in it; the next lookup
    // makes a new one.
    void discardFonts();
    // The standard cursor table is being rebuilt: every top-level stack
    // forgets the standard cursor it set, so that the next choice sets the
    // new one. The script's cursors are ids and stay.
    void forgetResetCursors();
    void setStartupFolder(TQStringRef folder);
    void setProgramFolder(TQStringRef folder);
    TQStringRef getStartupFolder() const { return m_startup_folder; }
    TQStringRef getProgramFolder() const { return m_program_folder; }
    // Caseless keys.
    [[nodiscard]] bool setLibraryMapping(TQNameRef name, TQStringRef value);
    // Borrowed; null when the name has no mapping.
    TQStringRef fetchLibraryMapping(TQNameRef name) const;

    // ---- inherited defaults ----
    // The value nothing closer sets, by property id; false for a property
    // that is not one of them.
    [[nodiscard]] bool getDefaultProperty(uint32_t property, TQValueRef &r_value) const;
    // "black", "white" or empty by colour property id.
    const char *getDefaultColorName(uint32_t property) const;
    static const TQDispatchDefault *getDefaults(uindex_t &r_count);

    TQDispatch();
    ~TQDispatch() override;

private:
    bool findInRing(TQStack *ring, const TQObject *object) const;

    TQStack *m_stacks = nullptr;
    TQObjectHandle *m_active_popup = nullptr;
    TQStack *m_menu_stacks = nullptr;
    TQFontTable *m_font_table = nullptr;
    TQStringRef m_startup_folder = nullptr;
    TQStringRef m_program_folder = nullptr;
    void forgetDrag();

    bool m_drag_source = false;
    bool m_drag_target = false;
    bool m_drop_handled = false;
    // The object told "dragEnd", and the field taking the dropped text.
    TQObjectHandle *m_drag_from = nullptr;
    TQObjectHandle *m_drop_field = nullptr;
    TQObjectHandle *m_last_drag_source = nullptr;
    TQObjectHandle *m_last_drop_target = nullptr;
    TQObjectHandle *m_last_drop_field = nullptr;
    int32_t m_last_drop_index = -1;
    // The last drag move, in card coordinates, and the modifiers then.
    bool m_drag_point_known = false;
    TQPoint m_drag_point = {0, 0};
    uint16_t m_drag_modifiers = 0;
    // The accelerator modifier was down at the last key press.
    bool m_key_modifier = false;
    // The press held now has started its drag.
    bool m_press_dragged = false;
    TQStack *m_transient_stacks = nullptr;
    TQArrayRef m_library_mappings = nullptr;
};

// Stacks a script started using, most recent last; each held by its handle.
// The message path offers them a message from the last to the first.
bool TQStacksInUseAdd(TQStack *stack);
void TQStacksInUseRemove(TQStack *stack);
uindex_t TQStacksInUseCount();
TQStack *TQStacksInUseAt(uindex_t index);
void TQStacksInUseClear();
// Set when the ring of top-level stacks changed.
extern bool g_stack_list_changed;

// The object under the pointer that a drop goes to ("dragDrop").
extern TQObjectHandle *g_drop_target;

// The widget layer's part when one of its widgets starts a drag: the widget
// lets go of the pointer. Registered by that layer at start-up; without it a
// widget's drag is refused.
using TQWidgetDragStartFunction = void (*)(TQControl *widget);
void TQDispatchSetWidgetDragStart(TQWidgetDragStartFunction function);

// Whether a move starts a drag: none started since the press, a button
// held and the pointer more than 4 pixels from the click in x or y.
[[nodiscard]] bool TQPointerMoveStartsDrag(bool drag_started, uint16_t buttons, TQPoint position, TQPoint click);

// The abort key (control-period) went down: true when it interrupts the
// running handlers now, as "allowInterrupts" on and a default stack that is
// not cantAbort let it; otherwise the interrupt is only requested
// (g_interrupt_requested), for when they let it.
[[nodiscard]] bool TQDispatchAbortKeyPressed();

// The root object; it exists from engine open to close.
extern TQDispatch *g_dispatch;
