// A stack's step on the message path and the input it passes to its current
// card: timers, focus, the pointer, and the keys that go to the next card.
#include "engine/objects/stack/stack.h"

#include "engine/objects/button/button.h"
#include "engine/objects/card/card-data.h"
#include "engine/objects/card/card.h"
#include "engine/objects/control/selection-list.h"
#include "engine/objects/image/image-object.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/messages/mode-hooks.h"
#include "engine/objects/messages/undo-list.h"
#include "engine/objects/object/externals-seam.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/stack/stack-list.h"
#include "engine/objects/stack/stack-support.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/script-state.h"
#include "engine/script/error-list.h"

using namespace tq_stack_support;

namespace
{

// The tool that lets scripts see the pointer and keys.
constexpr uint32_t kToolSelect = 24;
// Look and feel in which control-key shortcuts are not the stack's.
constexpr uint16_t kLookAndFeelMotif = 2;

// The card gives the keyboard back to the control that had it, or to the
// first that takes it.
void CardFocusIn(TQObject *card)
{
    // Anything but a card is passed over, as focusIn is called on the card type.
    if (card->getType() == kTQObjectTypeCard)
        static_cast<TQCard *>(card)->focusIn();
}

void CardFocusOut(TQObject *card)
{
    card->focusOut();
}

bool CardKeyDown(TQObject *card, TQStringRef text, uint32_t key)
{
    return card->keyDown(text, key);
}

bool CardKeyUp(TQObject *card, TQStringRef text, uint32_t key)
{
    return card->keyUp(text, key);
}

// The edit keys act on the image being painted when there is one, else on
// the selected objects.
bool CopyFromKeyboard()
{
    TQImage *t_image = TQImageGetEdited();
    return t_image != nullptr ? t_image->copyImage() : g_selection_list.copyFromKeyboard();
}

bool CutFromKeyboard()
{
    TQImage *t_image = TQImageGetEdited();
    return t_image != nullptr ? t_image->cutImage() : g_selection_list.cutFromKeyboard();
}

bool DeleteFromKeyboard()
{
    TQImage *t_image = TQImageGetEdited();
    return t_image != nullptr ? t_image->clearImage() : g_selection_list.deleteFromKeyboard();
}

// The paste keys paste into the top stack, objects only under the pointer
// tool.
bool PasteFromKeyboard()
{
    // The top stack becomes the default stack before the paste and stays so afterwards, whether or
    // not the paste succeeds.
    if (g_top_stack != nullptr)
        TQObjectHandleAssign(g_default_stack, g_top_stack);
    TQObject *t_last = nullptr;
    return g_dispatch != nullptr && g_dispatch->paste(t_last, false);
}

}  // namespace

// ---- message path ----

TQMessageStatus TQStack::handle(uint32_t kind, TQNameRef message, TQParameter *parameters, TQObject *pass_from)
{
    // A closed stack that names externals gets its window before it handles a message. The startUp
    // message doesn't bring this about, nor does any message to a stack that is being deleted. A
    // failure is ignored and the message goes on.
    if (getOpenCount() == 0 && m_window == 0 && (getState() & kTQStackStateBeingDeleted) == 0 &&
        !TQStringIsEmpty(m_externals) && !TQNameIsEqualToCaseless(message, kTQStartUpName))
        (void)ensureWindow();

    TQMessageStatus t_status;
    TQObject *t_dynamic = g_dynamic_path_object != nullptr ? g_dynamic_path_object->get() : nullptr;
    if (TQDynamicPathFlag && t_dynamic != nullptr && t_dynamic->getOwner() != this)
    {
        if (pass_from != nullptr)
        {
            // The flag is cleared before the call, because a stack further along that path would
            // otherwise take this branch again and send the message back to the same object.
            TQDynamicPathFlag = false;
            t_status = t_dynamic->handle(kind, message, parameters, this);
        }
        else
            t_status = handleExternals(kind, message, parameters);
    }
    else
    {
        t_status = handleSelf(kind, message, parameters);
        if (t_status == kTQMessageStatusPassed || t_status == kTQMessageStatusNotHandled)
        {
            TQMessageStatus t_external_status = handleExternals(kind, message, parameters);
            // An external that doesn't know the message leaves the script's answer alone, so
            // "passed" is not lost to "not handled".
            if (t_external_status != kTQMessageStatusNotHandled)
                t_status = t_external_status;
        }
        bool t_open = t_status == kTQMessageStatusPassed || t_status == kTQMessageStatusNotHandled;
        TQObject *t_owner = getOwner();
        if (pass_from != nullptr && t_open && t_owner != nullptr)
        {
            TQObject *t_next = t_owner;
            // When the main stack isn't home, a top-level stack steps over the first of the
            // dispatcher's stacks and goes on to that stack's owner, which may be null and then
            // ends the path.
            if (!TQModeMainStackIsHome() && g_dispatch != nullptr && t_owner == g_dispatch->getStacks() &&
                g_dispatch->isTopLevelStack(this))
                t_next = t_owner->getOwner();
            if (t_next != nullptr)
            {
                TQMessageStatus t_next_status = t_next->handle(kind, message, parameters, this);
                // If this stack passed the message and nobody further on handled it, the result
                // stays "passed", which tells the caller that a handler did run. In all other
                // cases the later answer replaces this one.
                if (!(t_next_status == kTQMessageStatusNotHandled && t_status == kTQMessageStatusPassed))
                    t_status = t_next_status;
            }
        }
    }
    // The error returns through every stack on the path. The innermost one records itself here,
    // and the outer ones find a valid object and leave it, so the record names where the error
    // arose.
    if (t_status == kTQMessageStatusError && (TQErrorObject == nullptr || !TQErrorObject->isValid()))
    {
        if (TQErrorObject != nullptr)
            TQErrorObject->release();
        TQErrorObject = getHandle() != nullptr ? getHandle()->retain() : nullptr;
    }
    return t_status;
}

TQMessageStatus TQStack::handleExternals(uint32_t kind, TQNameRef message, TQParameter *parameters)
{
    const TQExternalsSeam *t_externals = TQObjectsGetExternalsSeam();
    if (m_external_list == nullptr || t_externals == nullptr)
        return kTQMessageStatusNotHandled;
    return t_externals->handle(m_external_list, this, kind, message, parameters);
}

// An external's idle callback counts as a handler of "idle": it runs even
// when the stack's script has none.
bool TQStack::handlesIdle()
{
    return m_idle_callback != nullptr || handlesMessage(kTQIdleName);
}

void TQStack::timer(TQNameRef message, TQParameter *parameters)
{
    if (TQNameIsEqualToCaseless(message, kTQIdleName))
    {
        // Returning here without a new timer ends the stack's idle messages; focusIn starts them
        // again.
        if (getOpenCount() == 0 || (getState() & kTQStackStateHasFocus) == 0 || !handlesIdle() ||
            getEffectiveTool(this) != kTQToolBrowse)
            return;
        if (m_idle_callback != nullptr)
            m_idle_callback(this);
        if (TQObjectSendMessage(this, kTQIdleName, parameters, true, false, false) == kTQMessageStatusError)
            reportExecutionError();
        // The next idle is queued after the callback and the script have run, so a slow handler
        // delays the following one instead of letting them pile up. An error is reported but
        // doesn't stop the chain.
        if (g_ui_driver != nullptr && getHandle() != nullptr)
            (void)g_ui_driver->addTimer(getHandle(), kTQIdleName, g_idlerate);
        return;
    }
    // This message comes from trackMenuScrollZone directly for the first step and from the timer
    // that stepMenuScroll sets for the others.
    if (TQNameIsEqualToCaseless(message, kTQInternalName))
    {
        // The pointer rests in a scroll zone of a cut menu.
        (void)stepMenuScroll();
        return;
    }
    TQObject::timer(message, parameters);
}

void TQStack::focusIn()
{
    if (!isActive())
        return;
    g_open_stacks.bringToTop(this);
    TQObjectHandleAssign(g_focused_stack, this);
    // Cards join the recent list from top-level windows alone, and not while the menu byte marks
    // the stack as locked or its background is being edited.
    if ((m_window_mode == kTQWindowModeToplevel || m_window_mode == kTQWindowModeToplevelLocked) &&
        (m_menu_byte & kTQStackMenuLockedToplevel) == 0 &&
        !isEditingBackground() && m_current_card != nullptr && m_current_card->getType() == kTQObjectTypeCard)
        g_recent_cards.addCard(static_cast<TQCard *>(m_current_card));
    if ((getState() & kTQStackStateSuspended) != 0)
    {
        (void)SendPlain(m_current_card, kTQResumeStackName);
        // The resume handler may have moved the focus to another stack. In that case the suspended
        // state stays set, and the next focusIn sends the message again.
        if (!HandleDesignates(g_focused_stack, this))
            return;
        setState(false, kTQStackStateSuspended);
    }
    // A stack that already has the focus stops here, or each further call would start another
    // chain of idle timers.
    if ((getState() & kTQStackStateHasFocus) != 0)
        return;
    setState(true, kTQStackStateHasFocus);
    if (getEffectiveTool(this) == kTQToolBrowse && m_current_card != nullptr)
        CardFocusIn(m_current_card);
    if (g_ui_driver == nullptr)
        return;
    if (handlesIdle() && getHandle() != nullptr)
        (void)g_ui_driver->addTimer(getHandle(), kTQIdleName, g_idlerate);
    // The card gets idle timers of its own, apart from the stack's, as either may handle idle
    // without the other.
    if (m_current_card != nullptr && m_current_card->handlesMessage(kTQIdleName) &&
        m_current_card->getHandle() != nullptr)
        (void)g_ui_driver->addTimer(m_current_card->getHandle(), kTQIdleName, g_idlerate);
}

void TQStack::focusOut()
{
    if ((getState() & kTQStackStateHasFocus) == 0)
        return;
    if (HandleDesignates(g_focused_stack, this))
        ReleaseHandle(g_focused_stack);
    // The focus state is cleared before the suspend message goes out, so a focusOut caused by its
    // handler returns at once instead of sending it twice.
    setState(false, kTQStackStateHasFocus);
    if (getOpenCount() == 0)
        return;
    (void)SendPlain(m_current_card, kTQSuspendStackName);
    // The handler may have given the focus back to this stack; it is then neither marked as
    // suspended nor its card made to lose the focus.
    if (HandleDesignates(g_focused_stack, this))
        return;
    // This mark is what makes the next focusIn send the resume message, so suspend and resume come
    // in pairs.
    setState(true, kTQStackStateSuspended);
    if (m_current_card != nullptr)
        CardFocusOut(m_current_card);
}

void TQStack::mouseLeave()
{
    // The record of the stack under the pointer is given up first, even when there is no card to
    // tell.
    ReleaseEventStack(g_mouse_stack, this);
    if (m_current_card != nullptr && getEffectiveTool(this) != kToolSelect)
        CardMouseLeave(m_current_card);
}

bool TQStack::mouseMove(int16_t x, int16_t y)
{
    if (!isActive())
        return false;
    // The window cursor comes with windows. In a scroll zone of a cut menu
    // no item lies under the pointer.
    if (m_current_card != nullptr && trackMenuScrollZone(x, y))
    {
        (void)m_current_card->mouseMove(-32767, -32767);
        return true;
    }
    return m_current_card != nullptr && m_current_card->mouseMove(x, y);
}

bool TQStack::mouseDown(uint16_t button)
{
    if (!isActive())
        return false;
    return m_current_card != nullptr && m_current_card->mouseDown(button);
}

bool TQStack::mouseUp(uint16_t button, bool release)
{
    if (!isActive() || m_current_card == nullptr)
        return false;
    bool t_handled = m_current_card->mouseUp(button, release);
    // The release may have run scripts that closed the stack or changed its card, so both are
    // tested again. The card then gets the pointer's present place, which lets it catch up with
    // what now lies under the pointer.
    if (isActive() && m_window_mode <= kTQWindowModeSheet && g_mouse_stack == this && m_current_card != nullptr)
        (void)m_current_card->mouseMove(g_mouse_x, g_mouse_y);
    return t_handled;
}

bool TQStack::keyUp(TQStringRef text, uint32_t key)
{
    if (!isActive() || m_current_card == nullptr)
        return false;
    return CardKeyUp(m_current_card, text, key);
}

// The card has the first say; the stack acts on a key its card didn't take. After that come the
// edit and arrow keys, the default button, the control shortcuts and last the mnemonics. True
// means the key was used.
bool TQStack::keyDown(TQStringRef text, uint32_t key)
{
    if (!isActive())
        return false;
    if (m_current_card != nullptr && CardKeyDown(m_current_card, text, key))
        return true;
    bool t_option = (g_modifier_state & kTQModifierOption) != 0;
    bool t_control = (g_modifier_state & kTQModifierControl) != 0;
    switch (key)
    {
    case kTQKeyUndo:
        return g_undo_list.undo();
    case kTQKeyBackSpace:
        return t_option ? g_undo_list.undo() : DeleteFromKeyboard();
    case kTQKeyDelete:
        // Option is tested before shift, so with both held Delete undoes instead of cutting.
        if (t_option)
            return g_undo_list.undo();
        return (g_modifier_state & kTQModifierShift) != 0 ? CutFromKeyboard() : DeleteFromKeyboard();
    case kTQKeyInsert:
        if ((g_modifier_state & kTQModifierShift) != 0)
            return PasteFromKeyboard();
        // Insert alone copies the selected objects, with control the image's selection too.
        return t_control ? CopyFromKeyboard() : g_selection_list.copyFromKeyboard();
    case kTQKeyCopy:
        return CopyFromKeyboard();
    case kTQKeyCut:
        return CutFromKeyboard();
    case kTQKeyPaste:
        return PasteFromKeyboard();
    case kTQKeyLeft:
    case kTQKeyRight:
    {
        // Windows with a mode above sheet don't change cards by arrow keys; the key is reported as
        // unused.
        if (m_window_mode > kTQWindowModeSheet || !g_navigationarrows)
            return false;
        // Left alone goes to the previous card and control-Left to the first; Right and
        // control-Right go to the next and the last.
        uint32_t t_kind = key == kTQKeyLeft ? (t_control ? kKindFirst : kKindPrevious)
                                            : (t_control ? kKindLast : kKindNext);
        TQObject *t_card = findCard(t_kind, nullptr, kTQObjectTypeCard);
        return t_card != nullptr && gotoCardIfAllowed(t_card, true, false);
    }
    case kTQKeyUp:
    case kTQKeyDown:
        if (m_window_mode > kTQWindowModeSheet || !g_navigationarrows)
            return false;
        if (t_control)
            (void)g_recent_cards.goRemembered(key == kTQKeyUp);
        else
            (void)g_recent_cards.go(key == kTQKeyUp ? -1 : 1);
        // The key counts as used even when the recent cards led nowhere, unlike Left and Right,
        // which report whether the card could be changed.
        return true;
    default:
        break;
    }
    // Return and Enter activate the card's default button; keys reach the
    // mnemonics of buttons through the mnemonic table.
    if ((key == kTQKeyReturn || key == kTQKeyEnter) && !t_control && !t_option && m_current_card != nullptr &&
        m_current_card->getType() == kTQObjectTypeCard)
    {
        TQCard *t_card = static_cast<TQCard *>(m_current_card);
        // The button that is the default at present goes before the one designated as such. With
        // neither, or with something that is no button, the key falls through to the mnemonics.
        TQObject *t_default = t_card->getCurrentDefaultButton();
        if (t_default == nullptr)
            t_default = t_card->getDesignatedDefaultButton();
        if (t_default != nullptr && t_default->getType() == kTQObjectTypeButton)
            return static_cast<TQButton *>(t_default)->activate(0);
    }
    if (g_lookandfeel != kLookAndFeelMotif && t_control)
        switch (key)
        {
        // Both cases are listed because shift or caps lock changes the key's value. Under Motif
        // these keys skip the switch and can still be mnemonics.
        case 'c':
        case 'C':
            return CopyFromKeyboard();
        case 'x':
        case 'X':
            return CutFromKeyboard();
        case 'z':
        case 'Z':
            return g_undo_list.undo();
        case 'v':
        case 'V':
            return PasteFromKeyboard();
        default:
            break;
        }
    // The mnemonic's button is told the key, while a default button was activated with 0. A key
    // that finds no button here is reported as unused.
    TQObject *t_mnemonic = m_mnemonics.find(key);
    return t_mnemonic != nullptr && t_mnemonic->getType() == kTQObjectTypeButton &&
           static_cast<TQButton *>(t_mnemonic)->activate(key);
}
