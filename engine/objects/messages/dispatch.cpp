/*
 * Keeps the root object that stands above the stacks. It owns three circular rings of stacks
 * (main, menu and transient), searches them by name, id or window, and deletes what is left in
 * them at the end. A message that reaches handle() is offered to the stacks in use, the back
 * scripts, the externals and the extension libraries, in that order, until one keeps it. Window
 * events go to the open popup menu if there is one, otherwise to the stack that has the window.
 * create() also hooks this code into the runtime's seams, and destroy() unhooks it, so the two
 * must be paired.
 */
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/button/button.h"
#include "engine/objects/media/audio-clip.h"
#include "engine/objects/media/player.h"
#include "engine/objects/object/externals-seam.h"
#include "engine/objects/storage/stack-files.h"

#include "engine/objects/messages/mode-hooks.h"
#include "engine/objects/stack/stack-list.h"
#include "engine/objects/stack/stack.h"
#include "engine/render/font-table.h"
#include "engine/render/render-platform.h"
#include "engine/runtime/debugger.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/exec-errors.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/native-code.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/run-loop.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/system-interface.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/extension-hooks.h"
#include "engine/script/handler.h"
#include "engine/script/property-ids.h"
#include "engine/script/variable.h"
#include "foundation/array.h"
#include "foundation/list.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/string.h"

#include <initializer_list>
#include <new>

// create() does not set this pointer. destroy() compares itself with it to decide whether the
// rings must be emptied ahead of the destructor.
TQDispatch *g_dispatch = nullptr;

// Raised by appendStack() and removeStack() when the main ring changes. Changes to the menu and
// transient rings leave it alone.
bool g_stack_list_changed = false;

namespace
{

// ---- the stacks in use ----

TQObjectHandle **s_in_use = nullptr;
// The exact length of s_in_use, which is reallocated for each addition. Each entry holds a
// retained handle rather than a stack pointer, so a stack that has been deleted reads as null
// instead of dangling.
uindex_t s_in_use_count = 0;

// ---- the inherited defaults ----

// Colour channels of the driver's black, white and background grey, as
// 0xRRGGBB from their high bytes.
constexpr uint32_t kBlackPixel = 0x000000;
constexpr uint32_t kWhitePixel = 0xFFFFFF;
constexpr uint32_t kGreyPixel = 0xC0C0C0;

// The second member selects the value: 1 means the text is used, 0 means the number. The text size
// entry therefore yields the number 14 and the text font entry the string "Helvetica".
// getDefaultColorName() repeats the colour names of this table, so a change to one of them must be
// made in both places.
const TQDispatchDefault kDefaults[] = {
    {kTQPropertyTextFont, 1, 0, "Helvetica"},
    {kTQPropertyTextSize, 0, 14, nullptr},
    {kTQPropertyTextAlign, 0, 0, nullptr},  // left
    {kTQPropertyTextStyle, 0, 85, nullptr},  // plain
    {kTQPropertyTextHeight, 0, 18, nullptr},
    {kTQPropertyForegroundPixel, 0, kBlackPixel, nullptr},
    {kTQPropertyBackgroundPixel, 0, kGreyPixel, nullptr},
    {kTQPropertyHilitePixel, 0, kBlackPixel, nullptr},
    {kTQPropertyFourthPixel, 0, kBlackPixel, nullptr},
    {kTQPropertyTopPixel, 0, kWhitePixel, nullptr},
    {kTQPropertyBottomPixel, 0, kBlackPixel, nullptr},
    {kTQPropertyShadowPixel, 0, kBlackPixel, nullptr},
    {kTQPropertyFocusPixel, 0, kBlackPixel, nullptr},
    {kTQPropertyForeColor, 1, 0, "black"},
    {kTQPropertyBackColor, 1, 0, "white"},
    {kTQPropertyHiliteColor, 1, 0, "white"},
    {kTQPropertyBorderColor, 1, 0, "black"},
    {kTQPropertyTopColor, 1, 0, "black"},
    {kTQPropertyBottomColor, 1, 0, "black"},
    {kTQPropertyShadowColor, 1, 0, "black"},
    {kTQPropertyFocusColor, 1, 0, "black"},
    {kTQPropertyForegroundPattern, 0, 0, nullptr},
    {kTQPropertyBackgroundPattern, 0, 0, nullptr},
    {kTQPropertyHilitePattern, 0, 0, nullptr},
    {kTQPropertyBorderPattern, 0, 0, nullptr},
    {kTQPropertyTopPattern, 0, 0, nullptr},
    {kTQPropertyBottomPattern, 0, 0, nullptr},
    {kTQPropertyShadowPattern, 0, 0, nullptr},
    {kTQPropertyFocusPattern, 0, 0, nullptr},
};

// Indexed by handler kind, so kind 2 gives "function". The order must follow the numbering of the
// kinds; handle() uses "private" for a kind of 7 or more.
const char *const kHandlerKindWords[] = {"message", "message", "function", "getprop", "setprop", "before", "after"};

// The rings are circular: the last stack's next is the first, and a lone stack's next is itself.
// That is why the walks test for an empty ring first and then use do-while, stopping when they are
// back at the start; a plain while with that test would end before its first step.
TQStack *NextStack(TQStack *stack)
{
    return static_cast<TQStack *>(stack->next());
}

bool IsPassedOrNotHandled(TQMessageStatus status)
{
    return status == kTQMessageStatusPassed || status == kTQMessageStatusNotHandled;
}

// Takes the ring by reference because removeFromList() moves the head on as each stack leaves, and
// the loop ends when the head becomes null. A stack is unlinked before it is deleted, so its
// destructor runs with the ring no longer leading to it.
void DeleteStackRing(TQStack *&x_ring)
{
    while (x_ring != nullptr)
    {
        TQStack *t_stack = x_ring;
        t_stack->removeFromList(x_ring);
        delete t_stack;
    }
}

// True when the stack or one of its direct substacks has an open count above zero. A closed main
// stack with an open substack therefore counts as open.
bool StackTreeIsOpen(TQStack *stack)
{
    if (stack->getOpenCount() > 0)
        return true;
    TQStack *t_substack = stack->getSubstacks();
    if (t_substack != nullptr)
        do
        {
            if (t_substack->getOpenCount() > 0)
                return true;
            t_substack = NextStack(t_substack);
        } while (t_substack != stack->getSubstacks());
    return false;
}

// The first stack of the ring or of a stack's substacks that matches.
template <typename Matches> TQStack *FindStackIn(TQStack *ring, Matches matches)
{
    // A stack is tested before its substacks, and those before the next stack of the ring. With A
    // (substacks A1, A2) followed by B, the order is A, A1, A2, B, and the first match wins. An
    // empty ring gives null.
    TQStack *t_stack = ring;
    if (t_stack != nullptr)
        do
        {
            if (matches(t_stack))
                return t_stack;
            TQStack *t_substack = t_stack->getSubstacks();
            if (t_substack != nullptr)
                do
                {
                    if (matches(t_substack))
                        return t_substack;
                    t_substack = NextStack(t_substack);
                } while (t_substack != t_stack->getSubstacks());
            t_stack = NextStack(t_stack);
        } while (t_stack != ring);
    return nullptr;
}

// ---- seams: the runtime reaches real stacks ----

TQEngineObjectSeam s_previous_object_seam;
// The s_previous_ copies hold what was installed before, both to restore it in RemoveSeams() and
// to fall back on for object types that ScriptWord() does not know. The other three are the
// versions installed while the dispatch lives.
TQEventStackSeam s_previous_event_seam;
TQScriptStateSeam s_previous_state_seam;
TQEngineObjectSeam s_object_seam;
TQEventStackSeam s_event_seam;
TQScriptStateSeam s_state_seam;
bool s_seams_installed = false;

// The main loop goes on while the open-stack list holds a stack; a stack
// merely held open (a main stack of an open substack, a new stack not yet
// shown) does not count.
bool HasOpenStacks()
{
    return !g_open_stacks.isEmpty();
}

void StackEnter(TQStack *stack)
{
    stack->resetCursorAndEnter();
}

void StackResetCursor(TQStack *stack, bool force)
{
    stack->resetCursor(force);
}

void StackMouseLeave(TQStack *stack)
{
    stack->mouseLeave();
}

void StackMouseMove(TQStack *stack, int16_t x, int16_t y)
{
    (void)stack->mouseMove(x, y);
}

void StackMouseDown(TQStack *stack, uint32_t button)
{
    (void)stack->mouseDown(uint16_t(button));
}

void StackMouseUp(TQStack *stack, uint32_t button)
{
    (void)stack->mouseUp(uint16_t(button), false);
}

void StackKeyFocus(TQStack *stack, bool focused)
{
    if (focused)
        stack->focusIn();
    else
        stack->focusOut();
}

void StackKeyDown(TQStack *stack, TQStringRef text, uint32_t key)
{
    (void)stack->keyDown(text, key);
}

void StackKeyUp(TQStack *stack, TQStringRef text, uint32_t key)
{
    (void)stack->keyUp(text, key);
}

// The words scripts put before the names of stacks and cards; the control
// classes add theirs.
const char *ScriptWord(uint32_t type)
{
    if (type == uint32_t(kTQObjectTypeStack))
        return "stack";
    if (type == uint32_t(kTQObjectTypeCard))
        return "card";
    // Relies on InstallSeams() having filled the saved seam before this function can be reached
    // through the new one.
    return s_previous_state_seam.object_type_script_word(type);
}

// Each new seam starts as a copy of the one in place, so the entries that are not replaced below
// keep their earlier behaviour.
void InstallSeams()
{
    // A second installation would save this code's own seam as the previous one, and ScriptWord()
    // would then call itself without end for a type other than stack or card.
    if (s_seams_installed)
        return;
    s_seams_installed = true;
    s_previous_object_seam = TQEngineGetObjectSeam();
    s_previous_event_seam = TQEventGetStackSeam();
    s_previous_state_seam = TQScriptStateGetSeam();

    s_object_seam = s_previous_object_seam;
    s_object_seam.has_open_stacks = HasOpenStacks;
    TQEngineSetObjectSeam(&s_object_seam);

    s_event_seam = s_previous_event_seam;
    s_event_seam.enter = StackEnter;
    s_event_seam.mouse_leave = StackMouseLeave;
    s_event_seam.mouse_move = StackMouseMove;
    s_event_seam.mouse_down = StackMouseDown;
    s_event_seam.mouse_up = StackMouseUp;
    s_event_seam.key_focus = StackKeyFocus;
    s_event_seam.key_down = StackKeyDown;
    s_event_seam.key_up = StackKeyUp;
    TQEventSetStackSeam(&s_event_seam);

    s_state_seam = s_previous_state_seam;
    s_state_seam.default_stack = TQStackGetDefault;
    s_state_seam.reset_cursor = StackResetCursor;
    s_state_seam.object_type_script_word = ScriptWord;
    TQAudioClipFillStateSeam(s_state_seam);
    TQScriptStateSetSeam(&s_state_seam);
}

// Puts the saved seams back and clears the flag, so a dispatch created later can install them
// afresh. Does nothing when they are not installed.
void RemoveSeams()
{
    if (!s_seams_installed)
        return;
    s_seams_installed = false;
    TQEngineSetObjectSeam(&s_previous_object_seam);
    TQEventSetStackSeam(&s_previous_event_seam);
    TQScriptStateSetSeam(&s_previous_state_seam);
}

}  // namespace

// ---- stacks in use ----

bool TQStacksInUseAdd(TQStack *stack)
{
    // The larger array is filled completely before the old one is deleted, so a failed allocation
    // or a stack without a handle returns false with the list unchanged. A stack that is already
    // in the list is not looked for, so adding it twice gives it two entries.
    TQObjectHandle **t_grown = new (std::nothrow) TQObjectHandle *[s_in_use_count + 1];
    if (t_grown == nullptr || stack->getHandle() == nullptr)
    {
        delete[] t_grown;
        return false;
    }
    for (uindex_t i = 0; i < s_in_use_count; i++)
        t_grown[i] = s_in_use[i];
    // The new entry goes last, which makes it the first that handle() asks. The retain is balanced
    // by a release in TQStacksInUseRemove() or TQStacksInUseClear().
    t_grown[s_in_use_count++] = stack->getHandle()->retain();
    delete[] s_in_use;
    s_in_use = t_grown;
    return true;
}

// Drops each entry of the stack, not just the first, and closes the gaps so the rest keep their
// order.
void TQStacksInUseRemove(TQStack *stack)
{
    for (uindex_t i = 0; i < s_in_use_count; i++)
    {
        TQObject *t_object = s_in_use[i]->get();
        if (t_object != stack && t_object != nullptr)
            continue;
        // A gone entry is dropped too, whichever stack it was.
        s_in_use[i]->release();
        for (uindex_t j = i + 1; j < s_in_use_count; j++)
            s_in_use[j - 1] = s_in_use[j];
        s_in_use_count--;
        // The entry after the removed one has moved into this slot, so the index steps back to
        // look at it. At index 0 the unsigned value wraps round and the loop's increment brings it
        // back to 0.
        i--;
    }
    if (s_in_use_count == 0)
    {
        delete[] s_in_use;
        s_in_use = nullptr;
    }
}

uindex_t TQStacksInUseCount()
{
    return s_in_use_count;
}

// Null means either that the index is past the end or that the stack at it has been deleted, so a
// caller walking the list must skip nulls rather than stop at the first one.
TQStack *TQStacksInUseAt(uindex_t index)
{
    if (index >= s_in_use_count)
        return nullptr;
    TQObject *t_object = s_in_use[index]->get();
    return t_object != nullptr ? static_cast<TQStack *>(t_object) : nullptr;
}

void TQStacksInUseClear()
{
    for (uindex_t i = 0; i < s_in_use_count; i++)
        s_in_use[i]->release();
    delete[] s_in_use;
    s_in_use = nullptr;
    s_in_use_count = 0;
}

// ---- life ----

TQDispatch::TQDispatch()
{
    setName(TQNAME("dispatch"));
    // Clears all the flag bits, so the dispatch starts with none of an object's usual flags set.
    setFlag(false, ~0u);
    // Libraries loaded by "./" names find their mapped paths here.
    if (TQArrayCreateMutable(m_library_mappings))
        TQEngineSetLibraryMapping(m_library_mappings);
}

// The rings go first, while the fonts and the other members that the stacks' destructors might
// reach still exist. After destroy() on the global dispatch they are already empty and these calls
// do nothing.
TQDispatch::~TQDispatch()
{
    DeleteStackRing(m_stacks);
    DeleteStackRing(m_menu_stacks);
    DeleteStackRing(m_transient_stacks);
    discardFonts();
    if (m_active_popup != nullptr)
        m_active_popup->release();
    // The drag ends with the objects.
    forgetDrag();
    if (m_startup_folder != nullptr)
        TQValueRelease(m_startup_folder);
    if (m_program_folder != nullptr)
        TQValueRelease(m_program_folder);
    // The engine's pointer is cleared only if it still refers to this object's array, so a mapping
    // set by someone else survives. It has to happen before the release below, or the engine would
    // be left with an array given up here.
    if (m_library_mappings != nullptr && TQEngineGetLibraryMapping() == m_library_mappings)
        TQEngineSetLibraryMapping(nullptr);
    if (m_library_mappings != nullptr)
        TQValueRelease(m_library_mappings);
}

// Returns null when either the object or its library mapping array cannot be made. The constructor
// cannot report the second failure itself, so it is recognised here by the null member. The seams
// are installed only after both have succeeded, so a failure leaves the runtime as it was.
TQDispatch *TQDispatch::create()
{
    TQDispatch *t_dispatch = new (std::nothrow) TQDispatch;
    if (t_dispatch == nullptr)
        return nullptr;
    if (t_dispatch->m_library_mappings == nullptr)
    {
        delete t_dispatch;
        return nullptr;
    }
    InstallSeams();
    return t_dispatch;
}

void TQDispatch::open()
{
}

void TQDispatch::close()
{
    for (TQStack *t_ring : {m_stacks, m_menu_stacks, m_transient_stacks})
    {
        TQStack *t_stack = t_ring;
        if (t_stack != nullptr)
            do
            {
                // A stack can be open more than once, so it is closed until its count reaches
                // zero. With a count of 2, close() is called twice.
                while (t_stack->getOpenCount() > 0)
                    t_stack->close();
                t_stack = NextStack(t_stack);
            } while (t_stack != t_ring);
    }
}

void TQDispatch::destroy()
{
    if (g_dispatch == this)
    {
        // The stacks' destructors look their rings up through the global.
        DeleteStackRing(m_stacks);
        DeleteStackRing(m_menu_stacks);
        DeleteStackRing(m_transient_stacks);
    }
    // The handles of the stacks in use are given up after the rings are emptied and before the
    // object goes. The last statement deletes this object, so the caller must not use its pointer
    // afterwards.
    TQStacksInUseClear();
    RemoveSeams();
    delete this;
}

// A true argument is returned as it is. A false one still becomes true when a command line script
// runs or when bit 0x4000 of the object's flags is set.
bool TQDispatch::queryFlag(bool flag) const
{
    return flag || g_command_line_script || (getFlags() & 0x4000) != 0;
}

uint32_t TQDispatch::startup(const TQStringRef *script_arguments, uindex_t count)
{
    return TQDeployedStartup(this, script_arguments, count);
}

// ---- rings ----

bool TQDispatch::findInRing(TQStack *ring, const TQObject *object) const
{
    TQStack *t_stack = ring;
    if (t_stack != nullptr)
        do
        {
            if (t_stack == object)
                return true;
            t_stack = NextStack(t_stack);
        } while (t_stack != ring);
    return false;
}

void TQDispatch::appendStack(TQStack *stack)
{
    stack->appendToList(m_stacks);
    g_stack_list_changed = true;
}

// Membership is checked first, so the call does nothing for a stack of another ring or of none.
// destroyStack() depends on this when it tries all three removals in turn. The stack is only
// unlinked here; the caller still has to delete it or put it elsewhere.
void TQDispatch::removeStack(TQStack *stack)
{
    if (!findInRing(m_stacks, stack))
        return;
    stack->removeFromList(m_stacks);
    g_stack_list_changed = true;
}

bool TQDispatch::isTopLevelStack(const TQObject *object) const
{
    return findInRing(m_stacks, object);
}

void TQDispatch::addMenuStack(TQStack *stack)
{
    stack->appendToList(m_menu_stacks);
}

void TQDispatch::removeMenuStack(TQStack *stack)
{
    if (findInRing(m_menu_stacks, stack))
        stack->removeFromList(m_menu_stacks);
}

bool TQDispatch::isMenuStack(const TQObject *object) const
{
    return findInRing(m_menu_stacks, object);
}

void TQDispatch::appendTransientStack(TQStack *stack)
{
    stack->appendToList(m_transient_stacks);
}

void TQDispatch::removeTransientStack(TQStack *stack)
{
    if (findInRing(m_transient_stacks, stack))
        stack->removeFromList(m_transient_stacks);
}

bool TQDispatch::isTransientStack(const TQObject *object) const
{
    return findInRing(m_transient_stacks, object);
}

TQStack *TQDispatch::findStackOfWindow(TQWindowId window)
{
    // Zero stands for no window. Without this test it would match the first stack whose own window
    // value is 0.
    if (window == 0)
        return nullptr;
    for (TQStack *t_ring : {m_stacks, m_menu_stacks, m_transient_stacks})
    {
        TQStack *t_found = FindStackIn(t_ring, [window](TQStack *stack) { return stack->getWindow() == window; });
        if (t_found != nullptr)
            return t_found;
    }
    return nullptr;
}

// Matches the id the driver reports for a stack, whereas findStackOfWindow() compares the window
// value kept by the stack. The driver is asked only about stacks that have a window.
TQStack *TQDispatch::findStackWithWindowId(uintptr_t id)
{
    if (id == 0 || g_ui_driver == nullptr)
        return nullptr;
    for (TQStack *t_ring : {m_stacks, m_menu_stacks, m_transient_stacks})
    {
        TQStack *t_found = FindStackIn(t_ring, [id](TQStack *stack) {
            return stack->hasWindow() && g_ui_driver->getStackWindowId(stack) == id;
        });
        if (t_found != nullptr)
            return t_found;
    }
    return nullptr;
}

// Searches the main ring alone; menu and transient stacks are not found by name here. Each stack
// answers for itself and its substacks before the next is asked.
TQStack *TQDispatch::findStackInStacks(TQStringRef name)
{
    TQStack *t_stack = m_stacks;
    if (t_stack != nullptr)
        do
        {
            TQStack *t_found = t_stack->findSubstackOrSelf(name);
            if (t_found != nullptr)
                return t_found;
            t_stack = NextStack(t_stack);
        } while (t_stack != m_stacks);
    return nullptr;
}

// One short name per line for the stacks of the main ring, without their substacks. The first
// failure ends the walk and gives false; the list is released on both outcomes. An empty ring is
// not a failure.
bool TQDispatch::listStackNames(TQStringRef &r_names)
{
    TQListRef t_list = nullptr;
    if (!TQListCreateMutableWithDelimiterChar('\n', t_list))
        return false;
    bool t_ok = true;
    TQStack *t_stack = m_stacks;
    if (t_stack != nullptr)
        do
        {
            TQStringRef t_name = nullptr;
            t_ok = t_stack->getNameProperty(kTQPropertyShortName, false, t_name) &&
                   TQListAppend(t_list, t_name);
            if (t_name != nullptr)
                TQValueRelease(t_name);
            t_stack = NextStack(t_stack);
        } while (t_ok && t_stack != m_stacks);
    t_ok = t_ok && TQListCopyAsString(t_list, r_names);
    TQValueRelease(t_list);
    return t_ok;
}

void TQDispatch::destroyStack(TQStack *stack, bool with_substacks)
{
    // Messages are locked while the stack and its substacks are torn down, and the earlier setting
    // is put back at the end rather than simply cleared, so a caller that had already locked them
    // stays locked.
    bool t_old_lock = g_lockmessages;
    g_lockmessages = true;
    if (with_substacks)
        while (stack->getSubstacks() != nullptr)
        {
            // The head of the substack list is read again on each turn because removeSubstack()
            // changes it. Unlinking comes before deletion so the parent does not keep a pointer to
            // a deleted substack.
            TQStack *t_substack = stack->getSubstacks();
            stack->removeSubstack(t_substack);
            delete t_substack;
        }
    removeStack(stack);
    removeMenuStack(stack);
    removeTransientStack(stack);
    // The order matters: the stack has already left the main ring, so m_stacks cannot be the one
    // being destroyed. With A and B in the ring and A both chosen and default, destroying A makes
    // B the chosen stack, and the default then follows the chosen one to B. When the ring is empty
    // both become null.
    if (g_chosen_default_stack != nullptr && g_chosen_default_stack->get() == stack)
        TQObjectHandleAssign(g_chosen_default_stack, m_stacks);
    if (g_default_stack != nullptr && g_default_stack->get() == stack)
        TQObjectHandleAssign(g_default_stack,
                             g_chosen_default_stack != nullptr ? g_chosen_default_stack->get() : nullptr);
    // The image being edited belongs to image editing, which keeps none yet.
    delete stack;
    g_lockmessages = t_old_lock;
}

// Goes by the open counts of the main ring and its substacks. HasOpenStacks(), which the main loop
// uses, goes by the open-stack list instead, so the two can differ for a stack that is merely held
// open.
bool TQDispatch::hasOpenStacks() const
{
    TQStack *t_stack = m_stacks;
    if (t_stack != nullptr)
        do
        {
            if (StackTreeIsOpen(t_stack))
                return true;
            t_stack = NextStack(t_stack);
        } while (t_stack != m_stacks);
    return false;
}

// Calls the operation with each main stack and leaves the substacks to it. A false from the
// operation stops the walk and is returned; an empty ring gives true.
bool TQDispatch::forEachStackFamily(bool (*operation)(TQStack *stack, void *context), void *context)
{
    TQStack *t_stack = m_stacks;
    if (t_stack != nullptr)
        do
        {
            TQStack *t_next = NextStack(t_stack);
            if (!operation(t_stack, context))
                return false;
            t_stack = t_next;
        } while (m_stacks != nullptr && t_stack != m_stacks);
    return true;
}

// ---- externals, fonts, folders and library mappings ----

bool TQDispatch::loadExternal(TQStringRef path)
{
    const TQExternalsSeam *t_externals = TQObjectsGetExternalsSeam();
    return t_externals != nullptr && t_externals->addToRoot(path);
}

// The table is made on first use, and again on the first use after discardFonts(). If it cannot be
// made the result is null and the next call tries again, so callers must test it as lookupFont()
// does.
TQFontTable *TQDispatch::getFontTable()
{
    if (m_font_table == nullptr)
        m_font_table = TQFontTableCreate();
    return m_font_table;
}

TQPlatformFont *TQDispatch::lookupFont(TQNameRef name, uint16_t &x_size, uint16_t style, bool inheritable)
{
    TQFontTable *t_table = getFontTable();
    return t_table != nullptr ? t_table->createFont(name, x_size, style, inheritable) : nullptr;
}

void TQDispatch::discardFonts()
{
    TQFontTable::release(m_font_table);
    m_font_table = nullptr;
}

// The new string is retained before the old one is released, so passing the folder already held
// does not destroy it midway. Null clears the folder.
void TQDispatch::setStartupFolder(TQStringRef folder)
{
    TQStringRef t_old = m_startup_folder;
    m_startup_folder = folder != nullptr ? TQValueRetain(folder) : nullptr;
    if (t_old != nullptr)
        TQValueRelease(t_old);
}

void TQDispatch::setProgramFolder(TQStringRef folder)
{
    TQStringRef t_old = m_program_folder;
    m_program_folder = folder != nullptr ? TQValueRetain(folder) : nullptr;
    if (t_old != nullptr)
        TQValueRelease(t_old);
}

bool TQDispatch::setLibraryMapping(TQNameRef name, TQStringRef value)
{
    return TQArrayStoreValue(m_library_mappings, false, name, value);
}

// Null when there is no mapping for the name or when its value is not a string. The string is not
// retained for the caller here.
TQStringRef TQDispatch::fetchLibraryMapping(TQNameRef name) const
{
    TQValueRef t_value = nullptr;
    if (!TQArrayFetchValue(m_library_mappings, false, name, t_value) ||
        TQValueGetTypeCode(t_value) != kTQValueTypeCodeString)
        return nullptr;
    return static_cast<TQStringRef>(t_value);
}

// ---- objects ----

TQObject *TQDispatch::findObjectById(int32_t type, uint32_t id)
{
    TQStack *t_stack = m_stacks;
    if (t_stack != nullptr)
        do
        {
            TQObject *t_found = t_stack->findObjectByIdInTree(type, id);
            if (t_found != nullptr)
                return t_found;
            t_stack = NextStack(t_stack);
        } while (t_stack != m_stacks);
    return nullptr;
}

void TQDispatch::forgetResetCursors()
{
    TQStack *t_stack = m_stacks;
    if (t_stack != nullptr)
        do
        {
            TQStackForgetStandardCursor(t_stack);
            t_stack = NextStack(t_stack);
        } while (t_stack != m_stacks);
}

TQObject *TQDispatch::findObjectByName(int32_t type, TQStringRef name)
{
    TQStack *t_stack = m_stacks;
    if (t_stack != nullptr)
        do
        {
            TQObject *t_found = t_stack->findObjectByNameInTree(type, name);
            if (t_found != nullptr)
                return t_found;
            t_stack = NextStack(t_stack);
        } while (t_stack != m_stacks);
    // An image named by a URL is fetched into a free image once images can
    // hold fetched data.
    return nullptr;
}

TQObject *TQDispatch::findPlayingVideoClip(TQStringRef name)
{
    if (g_system_interface != nullptr)
        g_system_interface->checkProcesses();
    return TQPlayerFindByName(name);
}

// ---- popup menus ----

void TQDispatch::setActivePopupMenu(TQObject *object)
{
    TQObjectHandleAssign(m_active_popup, object);
    // The per-card menu state comes with cards.
}

void TQDispatch::clearActivePopupMenu()
{
    TQObjectHandleAssign(m_active_popup, nullptr);
}

// The handle can outlast the menu object, so the popup is read through getActivePopup(), which
// gives null once the object is gone; the event methods then go back to using the stacks.
void TQDispatch::closeActivePopup()
{
    TQObject *t_popup = getActivePopup();
    if (t_popup != nullptr)
        t_popup->closeMenu(true, true);
}

TQObject *TQDispatch::getActivePopup() const
{
    return m_active_popup != nullptr ? m_active_popup->get() : nullptr;
}

// ---- defaults ----

const TQDispatchDefault *TQDispatch::getDefaults(uindex_t &r_count)
{
    r_count = sizeof(kDefaults) / sizeof(kDefaults[0]);
    return kDefaults;
}

// On success r_value holds a newly created string or number that the caller must release. For
// example, the text height gives the number 18 and the back colour the string "white". A property
// that is not in the table, or a failed creation, gives false and leaves r_value untouched.
bool TQDispatch::getDefaultProperty(uint32_t property, TQValueRef &r_value) const
{
    for (const TQDispatchDefault &t_entry : kDefaults)
    {
        if (t_entry.property != property)
            continue;
        if (t_entry.kind == 1)
        {
            TQStringRef t_text = nullptr;
            if (!TQStringCreateWithCString(t_entry.text, t_text))
                return false;
            r_value = t_text;
            return true;
        }
        TQNumberRef t_number = nullptr;
        if (!TQNumberCreateWithUnsignedInteger(t_entry.number, t_number))
            return false;
        r_value = t_number;
        return true;
    }
    return false;
}

// Gives the same names as the table without creating a string. Other properties get an empty
// string, not null, so the result can be used without a test.
const char *TQDispatch::getDefaultColorName(uint32_t property) const
{
    switch (property)
    {
    case kTQPropertyForeColor:
    case kTQPropertyBorderColor:
    case kTQPropertyTopColor:
    case kTQPropertyBottomColor:
    case kTQPropertyShadowColor:
    case kTQPropertyFocusColor:
        return "black";
    case kTQPropertyBackColor:
    case kTQPropertyHiliteColor:
        return "white";
    default:
        return "";
    }
}

// ---- the end of the message path ----

TQMessageStatus TQDispatch::handle(uint32_t kind, TQNameRef message, TQParameter *parameters, TQObject *pass_from)
{
    (void)pass_from;
    if (TQEngineRecursionLimitExceeded())
    {
        if (TQExecErrors != nullptr)
            TQExecErrors->addCode(kTQExecErrorRecursionTooDeep, 0, 0);
        if (TQErrorObject != nullptr)
            TQErrorObject->release();
        // The error is attributed to the first main stack, since the dispatch does not name
        // itself. The old handle is released first and replaced by a retained one, or by null when
        // there is no stack.
        TQErrorObject = m_stacks != nullptr && m_stacks->getHandle() != nullptr ? m_stacks->getHandle()->retain()
                                                                               : nullptr;
        return kTQMessageStatusError;
    }

    bool t_passed = false;
    // The stack added last is asked first: with three in use the indices are 2, 1 and 0. Counting
    // i down to 1 and using i - 1 keeps the unsigned index from going below zero. If a handler
    // shortens the list during the walk, an index past the new end reads as null and is skipped.
    for (uindex_t i = TQStacksInUseCount(); i > 0; i--)
    {
        TQStack *t_stack = TQStacksInUseAt(i - 1);
        if (t_stack == nullptr)
            continue;
        TQMessageStatus t_status = t_stack->handle(kind, message, parameters, nullptr);
        if (!IsPassedOrNotHandled(t_status))
            return t_status;
        // Remembers that someone handled the message and passed it on. The final answer is then
        // "passed" even if all those asked later did not handle it.
        t_passed = t_passed || t_status == kTQMessageStatusPassed;
    }

    TQInsertedScript *t_entry = g_back_scripts;
    if (t_entry != nullptr)
        do
        {
            TQObject *t_object = t_entry->getHandle() != nullptr ? t_entry->getHandle()->get() : nullptr;
            // A back script marked as removed, or one whose object is gone, stays in the ring for
            // the walk but is not asked.
            if (!t_entry->isRemoved() && t_object != nullptr)
            {
                TQMessageStatus t_status = t_object->handle(kind, message, parameters, nullptr);
                if (!IsPassedOrNotHandled(t_status))
                    return t_status;
                t_passed = t_passed || t_status == kTQMessageStatusPassed;
            }
            t_entry = t_entry->next();
        } while (t_entry != g_back_scripts);

    const TQExternalsSeam *t_externals = TQObjectsGetExternalsSeam();
    TQExternalList *t_root_list = t_externals != nullptr ? t_externals->root() : nullptr;
    if (t_root_list != nullptr)
    {
        TQMessageStatus t_status = t_externals->handle(t_root_list, this, kind, message, parameters);
        if (!IsPassedOrNotHandled(t_status))
            return t_status;
        t_passed = t_passed || t_status == kTQMessageStatusPassed;
    }

    // The public handlers of the loaded extension libraries come last.
    const TQExtensionHooks *t_hooks = TQExecGetExtensionHooks();
    // Libraries are offered commands and functions only. A normal status ends the search as
    // handled, "not handled" falls through to the final answer, and another status becomes an
    // error.
    if (t_hooks != nullptr && (kind == kTQHandlerKindCommand || kind == kTQHandlerKindFunction))
    {
        uint32_t t_library_status = t_hooks->callLibraryHandler(message, parameters);
        if (t_library_status == kTQExecStatusNormal)
            return kTQMessageStatusHandled;
        if (t_library_status != kTQExecStatusNotHandled)
            return kTQMessageStatusError;
    }

    TQMessageStatus t_status = t_passed ? kTQMessageStatusPassed : kTQMessageStatusNotHandled;
    // With message reporting on, a message that nobody took is reported to the target, provided
    // the target still exists. A message that was passed by someone is not reported.
    if (TQMessageMessages && t_status != kTQMessageStatusPassed && TQTarget.isValid())
    {
        TQObject *t_target = TQTarget.get();
        const char *t_word = kind < sizeof(kHandlerKindWords) / sizeof(kHandlerKindWords[0]) ? kHandlerKindWords[kind]
                                                                                            : "private";
        TQStringRef t_kind = nullptr;
        if (TQStringCreateWithCString(t_word, t_kind))
        {
            // Reporting is off during the send; otherwise an unhandled report would itself be
            // reported, and so on without end.
            TQMessageMessages = false;
            TQValueRef t_saved = nullptr;
            if (TQresult != nullptr && TQresult->getValue() != nullptr)
                t_saved = TQValueRetain(TQresult->getValue());
            (void)TQObjectSendMessageWithTwoStrings(t_target, kTQMessageNotHandledName, t_kind,
                                                    TQNameGetString(message));
            // The report's handler may change the result, so the value retained before the send is
            // put back, or the result is cleared if there was none. The script that sent the
            // original message thus does not notice the report.
            if (TQresult != nullptr)
            {
                if (t_saved != nullptr)
                    (void)TQresult->setValue(t_saved);
                else
                    TQresult->clear();
            }
            if (t_saved != nullptr)
                TQValueRelease(t_saved);
            TQMessageMessages = true;
            TQValueRelease(t_kind);
        }
    }
    return t_status;
}

void TQDispatch::resolvePendingBehaviours()
{
    TQStack *t_stack = m_stacks;
    if (t_stack == nullptr)
        return;
    do
    {
        // A failure leaves that stack's objects without their chains; the
        // others still resolve.
        if ((t_stack->getStackFlags() & kTQStackFlag2BehaviorsPending) != 0)
            (void)t_stack->resolveBehaviors();
        t_stack = static_cast<TQStack *>(t_stack->next());
    } while (t_stack != m_stacks);
}

// ---- window events ----

namespace
{

// Bit 2 of the modifier word: the accelerator modifier.
bool AcceleratorDown()
{
    return (g_modifier_state & 0x02) != 0;
}

// Accelerator underlines show while the modifier is down: every open stack
// draws again.
void RedrawOpenStacks()
{
    (void)g_open_stacks.forEach([](TQStack *stack) {
        stack->dirtyAll();
        return true;
    });
}

}  // namespace

void TQDispatch::windowCloseRequest(TQWindowId window)
{
    // A window that belongs to no stack is ignored, here and in the other window events.
    TQStack *t_stack = findStackOfWindow(window);
    if (t_stack == nullptr)
        return;
    TQObject *t_card = t_stack->getCurrentCard();
    TQMessageStatus t_status = kTQMessageStatusNotHandled;
    if (t_card != nullptr)
    {
        TQNameRef t_message;
        // The 17 is the length of the name in characters and must change with it.
        if (TQNameCreateWithNativeChars(reinterpret_cast<const char_t *>("closeStackRequest"), 17, t_message))
        {
            t_status = TQObjectSendMessage(t_card, t_message, nullptr, true, false, false);
            TQValueRelease(t_message);
        }
    }
    // A card that handles the message without passing it keeps the stack open, and so does an
    // error in its handler. With no current card, or if the name cannot be made, the status is
    // still "not handled" and the stack closes.
    if (t_status == kTQMessageStatusPassed || t_status == kTQMessageStatusNotHandled)
    {
        t_stack->focusOut();
        t_stack->close();
        // Comes last because the stack may be destroyed by it; the pointer must not be used after
        // this call.
        TQStackCheckDestroy(t_stack);
    }
}

void TQDispatch::windowFocusIn(TQWindowId window)
{
    TQStack *t_stack = findStackOfWindow(window);
    if (t_stack != nullptr)
        t_stack->focusIn();
}

void TQDispatch::windowFocusOut(TQWindowId window)
{
    TQStack *t_stack = findStackOfWindow(window);
    if (t_stack != nullptr)
        t_stack->focusOut();
}

void TQDispatch::windowMouseEnter(TQWindowId window)
{
    TQStack *t_stack = findStackOfWindow(window);
    if (t_stack != nullptr)
        t_stack->resetCursorAndEnter();
}

void TQDispatch::windowMouseLeave(TQWindowId window)
{
    TQStack *t_stack = findStackOfWindow(window);
    if (t_stack != nullptr)
        t_stack->mouseLeave();
}

void TQDispatch::windowMouseMove(TQWindowId window, int16_t x, int16_t y)
{
    mouseMoveInStack(findStackOfWindow(window), x, y);
}

void TQDispatch::mouseMoveInStack(TQStack *stack, int16_t x, int16_t y)
{
    // An open popup takes the move in place of the stack under the pointer. Over a stack the point
    // is first converted to card coordinates; with no stack there is nothing to convert with, so
    // the popup gets x and y as they came.
    TQObject *t_popup = getActivePopup();
    if (stack == nullptr)
    {
        if (t_popup != nullptr)
            (void)t_popup->mouseMove(x, y);
        return;
    }
    TQPoint t_point = stack->windowPointToCardPoint(TQPoint{x, y});
    if (t_popup != nullptr)
        (void)t_popup->mouseMove(t_point.x, t_point.y);
    else
        (void)stack->mouseMove(t_point.x, t_point.y);
}

void TQDispatch::windowMouseDown(TQWindowId window, uint16_t button)
{
    mouseDownOnObject(findStackOfWindow(window), button);
}

void TQDispatch::mouseDownOnObject(TQObject *object, uint16_t button)
{
    TQObject *t_popup = getActivePopup();
    if (t_popup != nullptr)
    {
        (void)t_popup->mouseDown(button);
        return;
    }
    // A new press clears the drag target mark unless this program is the source of the drag. A
    // press that goes to a popup returns earlier and leaves the mark as it was.
    if (!m_drag_source)
        m_drag_target = false;
    if (object != nullptr)
        (void)object->mouseDown(button);
}

void TQDispatch::windowMouseUp(TQWindowId window, uint16_t button)
{
    mouseUpOnObject(findStackOfWindow(window), button);
}

void TQDispatch::mouseUpOnObject(TQObject *object, uint16_t button)
{
    TQObject *t_popup = getActivePopup();
    if (t_popup != nullptr)
        (void)t_popup->mouseUp(button, false);
    else if (object != nullptr)
        (void)object->mouseUp(button, false);
}

void TQDispatch::windowMouseDoubleDown(TQWindowId window, uint16_t button)
{
    TQObject *t_popup = getActivePopup();
    // The popup replaces the stack as the target, and the window is looked up only when there is
    // no popup.
    TQObject *t_target = t_popup != nullptr ? t_popup : findStackOfWindow(window);
    if (t_target != nullptr)
        (void)t_target->mouseDoubleDown(button);
}

void TQDispatch::windowMouseDoubleUp(TQWindowId window, uint16_t button)
{
    TQObject *t_popup = getActivePopup();
    TQObject *t_target = t_popup != nullptr ? t_popup : findStackOfWindow(window);
    if (t_target != nullptr)
        (void)t_target->mouseDoubleUp(button);
}

bool TQDispatch::windowKeyDown(TQWindowId window, TQStringRef text, uint32_t key)
{
    // m_key_modifier records whether the underlines are currently drawn, so holding the modifier
    // down redraws the stacks once and not for each repeated key. windowKeyUp() resets it.
    if (AcceleratorDown() && !m_key_modifier)
    {
        m_key_modifier = true;
        RedrawOpenStacks();
    }
    TQObject *t_popup = getActivePopup();
    // The popup's answer is final: a key it refuses is offered neither to the stack nor to the
    // accelerators.
    if (t_popup != nullptr)
        return t_popup->keyDown(text, key);
    TQStack *t_stack = findStackOfWindow(window);
    if (t_stack != nullptr && t_stack->keyDown(text, key))
        return true;
    if (AcceleratorDown())
    {
        // Accelerators are tried only after the stack has refused the key, so a stack that uses
        // the key keeps it from activating a button.
        TQButton *t_button = g_open_stacks.findMnemonic(key);
        if (t_button != nullptr && t_button->activate(key))
            return true;
    }
    return false;
}

void TQDispatch::windowKeyUp(TQWindowId window, TQStringRef text, uint32_t key)
{
    // Done before the popup can take the key and return, so that the underlines disappear on
    // release even while a menu is open.
    if (!AcceleratorDown() && m_key_modifier)
    {
        m_key_modifier = false;
        RedrawOpenStacks();
    }
    TQObject *t_popup = getActivePopup();
    if (t_popup != nullptr)
    {
        (void)t_popup->keyUp(text, key);
        return;
    }
    TQStack *t_stack = findStackOfWindow(window);
    if (t_stack != nullptr)
        (void)t_stack->keyUp(text, key);
}

void TQDispatch::windowIconicChanged(TQWindowId window, bool iconic)
{
    TQStack *t_stack = findStackOfWindow(window);
    if (t_stack == nullptr)
        return;
    if (iconic)
        t_stack->noteIconified();
    else
        t_stack->noteUniconified();
}

void TQDispatch::windowReshape(TQWindowId window)
{
    TQStack *t_stack = findStackOfWindow(window);
    if (t_stack == nullptr)
        return;
    t_stack->windowReshaped(true);
    // Drops all the screen locks at once instead of lowering the count by one, and does so before
    // the pending window updates are run. Those are run only if some are waiting.
    g_screen_lock_count = 0;
    if ((g_pending_actions & kTQPendingActionWindowUpdates) != 0)
        TQEngineDoPendingActions(kTQPendingActionWindowUpdates);
}
