// Closing and deleting a stack: what it sends, the substacks that go with
// it, and the references the engine holds to it.
#include "engine/objects/stack/stack.h"

#include "engine/objects/card/card.h"
#include "engine/objects/messages/behaviors.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/stack/stack-list.h"
#include "engine/objects/stack/stack-platform.h"
#include "engine/objects/stack/stack-support.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/exec-errors.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/script-state.h"

#include <initializer_list>

using namespace tq_stack_support;

namespace
{

// "closeControl" to each of the card's own controls.
void CardCloseControls(TQObject *card)
{
    // A stack may have no current card, so null is accepted and nothing is sent.
    if (card != nullptr)
        (void)static_cast<TQCard *>(card)->closeCardGroups();
}

// "closeControl" to the controls of each background, then
// "closeBackground" with the group's id.
void CardCloseBackgrounds(TQObject *card)
{
    // Null stands where setCurrentCard passes the card it is going to: no card follows this one.
    if (card != nullptr)
        (void)static_cast<TQCard *>(card)->closeBackgrounds(nullptr);
}

}  // namespace

// ---- closing, deleting ----

void TQStack::close()
{
    // A second close of a closed stack does nothing, so callers need not test first.
    if (getOpenCount() == 0)
        return;
    // Raised for the whole close; both exits below lower it again.
    g_screen_lock_count++;
    // A menu that was scrolled or cut down in height gets its full size back before it closes.
    // With an offset of 40 it is scrolled by -40, then the height and both height limits return to
    // the stored full height.
    if ((m_menu_byte & kTQStackMenuScrolling) != 0 && m_menu_full_height != 0 &&
        (m_menu_full_height != getRect().height || m_menu_scroll_offset != 0))
    {
        scrollMenuBy(-int32_t(m_menu_scroll_offset), false);
        TQRectangle t_rect = getRect();
        t_rect.height = m_menu_full_height;
        // The base version is named outright, so an override in the stack is not run.
        TQObject::setRect(t_rect);
        m_max_height = m_menu_full_height;
        m_min_height = m_menu_full_height;
    }
    if ((getState() & kTQStackStateClosing) != 0)
    {
        setState(false, kTQStackStateClosing);
        g_screen_lock_count--;
        return;
    }
    endBackgroundEditing();
    // Set before the messages go out. While it is set, gotoCardIfAllowed changes nothing, addCard
    // leaves the current card alone and removeCard works without setCurrentCard.
    setState(true, kTQStackStateClosing);

    // The card is told from the inside out, controls, card, backgrounds and then stack, while it
    // is still open; its own close comes afterwards.
    CardCloseControls(m_current_card);
    (void)SendPlain(m_current_card, kTQCloseCardName);
    CardCloseBackgrounds(m_current_card);
    (void)SendPlain(m_current_card, kTQCloseStackName);

    setState(false, kTQStackStateSuspended);
    if (m_current_card != nullptr)
        m_current_card->close();

    // The engine's references to the playing, pointed at, clicked and focused stack are let go
    // here if they name this one, so they do not outlast the close.
    if (HandleDesignates(g_playing_clip_stack, this))
        ReleaseHandle(g_playing_clip_stack);
    setIconified(false);
    ReleaseEventStack(g_mouse_stack, this);
    ReleaseEventStack(g_click_stack, this);
    if (HandleDesignates(g_focused_stack, this))
        ReleaseHandle(g_focused_stack);

    // An adopted window is neither hidden nor destroyed by the stack.
    if (m_window != 0 && (getState() & kTQStackStateAdoptedWindow) == 0 && g_ui_driver != nullptr)
    {
        TQPlatformHideStackWindow(this);
        // This reads the mode the stack was shown in, so it has to come before the mode is set to
        // closed below.
        if (m_window_mode == kTQWindowModeModal || m_window_mode == kTQWindowModeSheet)
            g_ui_driver->wake();
        g_ui_driver->flush(m_window);
        // The window is otherwise kept, hidden, for the next open. The first stack of the
        // dispatcher keeps its window even with the flag set.
        if ((getFlags() & kTQStackFlagDestroyWindow) != 0 && !(g_dispatch != nullptr && g_dispatch->getStacks() == this))
        {
            destroyWindow();
            // The title and the moved state belonged to the window just destroyed and must not be
            // carried over to a new one.
            AssignString(m_applied_title, kTQEmptyString);
            setState(false, kTQStackStateMoved);
        }
    }
    m_window_mode = kTQWindowModeClosed;
    // Substacks keep their main stack held through an open count of their
    // own, so the base close only does its last-close work when the stack
    // is truly closed.
    TQObject::close();
    // A main stack still held open for its substacks stays in the list of open stacks.
    if (getOpenCount() == 0)
        g_open_stacks.remove(this);
    setState(false, kTQStackStateSyncingRect | kTQStackStateClosing | kTQStackStateHasFocus);
    g_screen_lock_count--;
}

// Refuses if the stack, or anything under it, may not go now, and changes nothing but the error
// list. The ask argument matters just for the stack's own kTQStackFlagCantDelete: substacks are
// checked with false, so their flag does not stop the deletion of their main stack.
bool TQStack::checkDeletable(bool ask)
{
    bool t_ok = getOwner() != nullptr && getScriptDepth() == 0 &&
                !(ask && (getFlags() & kTQStackFlagCantDelete) != 0) &&
                !(g_dispatch != nullptr && g_dispatch->getStacks() == this) && m_editing == nullptr &&
                !(g_dispatch != nullptr && g_dispatch->getActivePopup() == this);
    if (!t_ok)
    {
        TQStringRef t_long_name = nullptr;
        // The fallback is retained so that the single release below is right for both outcomes.
        if (!getNameProperty(kTQPropertyLongName, false, t_long_name))
            t_long_name = TQValueRetain(kTQEmptyString);
        if (TQExecErrors != nullptr)
            TQExecErrors->addWithValue(kTQExecErrorObjectNotDeletable, 0, 0, t_long_name);
        TQValueRelease(t_long_name);
        return false;
    }
    // The base check answers for the menu being tracked; cards and controls
    // take the base check until their classes have their own.
    if (!TQObject::checkDeletable())
        return false;
    // Each ring is walked once from its head back to the head; an empty one has no head and is
    // skipped.
    for (TQObject *t_ring : {m_cards, m_controls})
    {
        TQObject *t_object = t_ring;
        if (t_object != nullptr)
            do
            {
                if (!t_object->checkDeletable())
                    return false;
                t_object = Next(t_object);
            } while (t_object != t_ring);
    }
    TQStack *t_substack = m_substacks;
    if (t_substack != nullptr)
        do
        {
            // The call recurses, so substacks at any depth are covered.
            if (!t_substack->checkDeletable(false))
                return false;
            t_substack = NextStack(t_substack);
        } while (t_substack != m_substacks);
    return true;
}

namespace
{

// Deletes the substacks depth first; false at the first that refuses.
bool DeleteSubstacks(TQStack *stack)
{
    // The head is read anew on each pass, because a deleted substack takes itself out of the ring
    // in unlinkFromOwner.
    while (stack->getSubstacks() != nullptr)
    {
        TQStack *t_substack = stack->getSubstacks();
        // The whole tree was checked beforehand, but deleting sends messages whose handlers can
        // change things, so each substack is checked again. Substacks deleted before a refusal
        // stay deleted.
        if (!t_substack->checkDeletable(false) || !DeleteSubstacks(t_substack))
            return false;
        // deleteObject(false) checks again and then deletes it alone.
        if (!t_substack->deleteObject(false))
            return false;
    }
    return true;
}

}  // namespace

bool TQStack::deleteObject(bool ask)
{
    if (!checkDeletable(ask) || !DeleteSubstacks(this))
        return false;
    deleteStack();
    return true;
}

// Closes the stack, tells it and its watchers, drops the window and then the references. The
// caller has already made the checks and deleted the substacks.
void TQStack::deleteStack()
{
    if (g_ui_driver != nullptr)
        g_ui_driver->ungrabPointer();
    if (g_dispatch != nullptr)
        g_dispatch->clearActivePopupMenu();
    // Set before close() so that code run by its messages can see the deletion under way.
    setState(true, kTQStackStateBeingDeleted);
    if (getOpenCount() > 0)
    {
        // Makes close() destroy the window instead of just hiding it.
        setFlag(true, kTQStackFlagDestroyWindow);
        close();
    }
    (void)SendPlain(m_current_card != nullptr ? m_current_card : m_cards, kTQDeleteStackName);
    notifyWindowCallbacks(kTQStackWindowDeleting);
    // Catches a window that close() did not destroy, such as the hidden one of a stack closed
    // earlier.
    if (m_window != 0 && (getState() & kTQStackStateAdoptedWindow) == 0)
        TQPlatformDestroyStackWindow(this);
    // The references go first, so the engine's lists and handles are cleared by the time deletion
    // is scheduled.
    removeReferences();
    scheduleDeletion(false);
}

// A stack is held either by one of the dispatcher's lists or by its main stack; the first that
// matches lets it go.
void TQStack::unlinkFromOwner()
{
    if (g_dispatch != nullptr && g_dispatch->isTopLevelStack(this))
    {
        g_dispatch->removeStack(this);
        return;
    }
    if (g_dispatch != nullptr && g_dispatch->isTransientStack(this))
    {
        g_dispatch->removeTransientStack(this);
        return;
    }
    if (g_dispatch != nullptr && g_dispatch->isMenuStack(this))
    {
        g_dispatch->removeMenuStack(this);
        return;
    }
    TQObject *t_owner = getOwner();
    if (t_owner == nullptr || t_owner->getType() != kTQObjectTypeStack)
        return;
    TQStack *t_main = static_cast<TQStack *>(t_owner);
    bool t_had = t_main->m_substacks != nullptr;
    t_main->removeSubstack(this);
    // When the last substack leaves, the main stack gives up the open count it held for them. The
    // result of setStackFlag gates the close, so a main stack without the hold is not closed.
    if (t_had && t_main->m_substacks == nullptr && t_main->setStackFlag(false, kTQStackFlag2HeldForSubstacks))
        t_main->close();
}

void TQStack::releaseBehaviorRecords()
{
    if ((getStackFlags() & kTQStackFlag2BehaviorSource) == 0)
        return;
    // The flag is cleared after the unbinding; a stack without it returns above and never reaches
    // the registry.
    TQBehaviorRegistryUnbindStack(this);
    (void)setStackFlag(false, kTQStackFlag2BehaviorSource);
}

// The order matters, as each reference falls back on the one before it. If this stack is both the
// chosen and the current default while T is on top, the chosen one becomes T and then the default
// becomes T. If it is also the top stack, all three end up empty.
void TQStack::clearEngineHandles()
{
    if (g_top_stack == this)
        g_top_stack = nullptr;
    if (HandleDesignates(g_chosen_default_stack, this))
        TQObjectHandleAssign(g_chosen_default_stack, g_top_stack);
    if (HandleDesignates(g_default_stack, this))
    {
        TQObject *t_chosen = g_chosen_default_stack != nullptr ? g_chosen_default_stack->get() : nullptr;
        TQObjectHandleAssign(g_default_stack, t_chosen);
    }
    if (HandleDesignates(g_focused_stack, this))
        ReleaseHandle(g_focused_stack);
}

// The contents drop their references before the stack does, and the base class comes last.
// Substacks are not visited, because deleteObject has deleted them by now.
void TQStack::removeReferences()
{
    for (TQObject *t_ring : {m_controls, m_audio_clips, m_video_clips, m_cards})
    {
        TQObject *t_object = t_ring;
        if (t_object != nullptr)
            do
            {
                t_object->removeReferences();
                t_object = Next(t_object);
            } while (t_object != t_ring);
    }
    unlinkFromOwner();
    clearEngineHandles();
    // The buttons showing the stack as their menu are told it goes once
    // they have menus.
    releaseBehaviorRecords();
    TQStacksInUseRemove(this);
    TQEventQueueRemoveObjectEvents(this);
    TQObject::removeReferences();
}
