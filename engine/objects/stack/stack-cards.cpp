// A stack's cards: adding, removing and moving them, and going to one.
#include "engine/objects/stack/stack.h"

#include "engine/objects/card/card-data.h"
#include "engine/objects/card/card.h"
#include "engine/objects/stack/stack-support.h"
#include "engine/render/redraw.h"
#include "engine/render/visual-effect-queue.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/script-state.h"

#include <new>

using namespace tq_stack_support;

namespace tq_stack_support
{

// A copy of the engine's template card (a plain card before engine open
// makes one) with an id of the stack.
TQObject *CardCreateFromTemplate(TQStack *stack)
{
    // Both allocations are nothrow, so running out of memory gives null here, and the callers
    // below test for it and go on without a card.
    TQCard *t_card = g_template_card != nullptr ? new (std::nothrow) TQCard(*g_template_card)
                                                : new (std::nothrow) TQCard;
    if (t_card == nullptr)
        return nullptr;
    // The id is set after the copy, so the new card goes by a number of this stack whatever the
    // copy brought with it.
    t_card->setId(stack->allocateObjectId());
    return t_card;
}

void CardMouseLeave(TQObject *card)
{
    // The type check guards the cast; an object of another type is passed over.
    if (card->getType() == kTQObjectTypeCard)
        static_cast<TQCard *>(card)->mouseLeave();
}

}  // namespace tq_stack_support

// ---- cards ----

void TQStack::becomePrivate(TQNameRef name)
{
    setName(name);
    setState(true, kTQObjectStateRefuseMessages);
    if (TQObject *t_card = CardCreateFromTemplate(this))
    {
        // The card gets the flag before addCard, because addCard ends by sending kTQNewCardName to
        // it.
        t_card->setState(true, kTQObjectStateRefuseMessages);
        addCard(t_card);
    }
}

void TQStack::addCard(TQObject *card)
{
    card->setOwner(this);
    // The first card becomes current by plain assignment, so none of the close and open steps of
    // setCurrentCard run for it.
    if (m_cards == nullptr)
    {
        card->appendToList(m_cards);
        m_current_card = card;
    }
    else
    {
        // The card goes in after the current one, or after the last when none is current. With A B
        // C and B current it lands before C. With C current it is spliced before A, which is the
        // end of the ring, since m_cards still points to A.
        TQObject *t_after = m_current_card != nullptr ? m_current_card : Prev(m_cards);
        card->spliceBefore(t_after->next());
        if ((getState() & kTQStackStateClosing) == 0)
            (void)setCurrentCard(card, true, false);
    }
    (void)SendPlain(card, kTQNewCardName);
}

// Adds at the end of the ring without sending a message or changing a current card that is already
// set.
void TQStack::appendCard(TQObject *card)
{
    card->setOwner(this);
    card->appendToList(m_cards);
    if (m_current_card == nullptr)
        m_current_card = card;
}

// A stack being closed picks its next card by assignment. Otherwise the change goes through
// setCurrentCard, whose handlers may themselves choose another card, so m_current_card is tested
// again after each such call.
void TQStack::removeCard(TQObject *card)
{
    if ((getState() & kTQStackStateClosing) != 0)
    {
        // In a ring of one the card is its own neighbour, so this comparison tells whether another
        // card is left.
        if (m_current_card == card)
            m_current_card = Next(card) != card ? Next(card) : nullptr;
        card->close();
        card->removeFromList(m_cards);
        // A ring that has become empty is given a fresh card, so the stack keeps one unless the
        // allocation fails.
        if (m_cards == nullptr)
        {
            TQObject *t_new = CardCreateFromTemplate(this);
            if (t_new != nullptr)
            {
                t_new->appendToList(m_cards);
                m_current_card = t_new;
            }
        }
    }
    else
    {
        if (m_current_card == card && Next(card) != card)
            (void)setCurrentCard(Next(card), true, false);
        // The card is still current if it was the only one or if the change above did not go
        // through. The replacement is then linked in before the old card leaves the ring.
        if (m_current_card == card)
        {
            TQObject *t_new = CardCreateFromTemplate(this);
            if (t_new != nullptr)
            {
                t_new->appendToList(m_cards);
                (void)setCurrentCard(t_new, true, false);
            }
            // Without a template card the stack is left without a current
            // card rather than with a removed one.
            if (m_current_card == card)
                m_current_card = Next(card) != card ? Next(card) : nullptr;
        }
        // Unlinking waits until here because the steps above find the neighbour through the card's
        // own links.
        card->removeFromList(m_cards);
        setState(true, kTQStackStateTitleStale);
    }
    // Done on both paths, so the list of recent cards does not keep a card that has left the
    // stack.
    g_recent_cards.removeCard(static_cast<TQCard *>(card));
}

// The number counts from 1 in the finished order; 0 is taken as 1, and a number past the end
// appends. The card is unlinked first, so it doesn't count itself: moving A to 3 in A B C D leaves
// B C D, and A goes in after C, giving B C A D.
void TQStack::moveCardToPosition(TQObject *card, uint32_t number)
{
    card->removeFromList(m_cards);
    if (m_cards == nullptr || number <= 1)
        card->prependToList(m_cards);
    else
    {
        // Numbers 0 and 1 were handled above, so the subtraction cannot wrap.
        TQObject *t_after = RingAt(m_cards, number - 2);
        if (t_after == nullptr)
            card->appendToList(m_cards);
        else
            card->spliceBefore(t_after->next());
    }
    setState(true, kTQStackStateTitleStale);
    AssignString(m_applied_title, kTQEmptyString);
    g_pending_actions |= kTQPendingActionWindowUpdates;
}

// The change closes the old card, makes the new one current, sends the pre-open messages with the
// screen locked, plays the effects, then sends the open messages. False means that an open stack
// was given no card, or that a pre-open step failed with the new card still current. A change cut
// short by a handler that went elsewhere counts as done.
bool TQStack::setCurrentCard(TQObject *card, bool add_to_history, bool dynamic_path)
{
    if (m_editing != nullptr && card != m_current_card)
        endBackgroundEditing();
    // A closed stack just notes the card, and no messages go out. This comes before the null test,
    // so a closed stack accepts null and an open one refuses it.
    if (getOpenCount() == 0)
    {
        m_current_card = card;
        return true;
    }
    if (card == nullptr)
        return false;

    // The picture must be taken before the lock below and before a handler can alter the old card;
    // runVisualEffects drops its queue when there is no snapshot.
    if (!TQRedrawIsScreenLocked() && g_visual_effects != nullptr && m_current_card != nullptr)
        (void)takeEffectSnapshot(m_current_card->getRect());
    TQRedrawLockScreen();
    // Kept for the restore after the effects. The early returns before the flag is changed have
    // nothing to put back.
    bool t_old_lockmessages = g_lockmessages;
    TQCard *t_old = static_cast<TQCard *>(m_current_card);
    TQCard *t_new = static_cast<TQCard *>(card);
    // Read now, since closing the old card runs handlers that may change the focus.
    bool t_had_focus = (getState() & kTQStackStateHasFocus) != 0;

    // A handler that goes elsewhere or closes the stack ends this change:
    // the card it went to stands.
    auto t_interrupted = [&]() { return m_current_card != t_old || getOpenCount() == 0; };

    // Going to the card that is already current skips the closing and opening steps but still
    // plays queued effects.
    if (t_new != t_old && t_old != nullptr)
    {
        if (g_mouse_stack == this)
            CardMouseLeave(t_old);
        if (t_had_focus)
            t_old->focusOut();
        (void)t_old->closeCardGroups();
        if (t_interrupted())
        {
            // Each return after the lock has to unlock the screen itself.
            TQRedrawUnlockScreen();
            return true;
        }
        (void)SendPlain(t_old, kTQCloseCardName);
        if (t_interrupted())
        {
            TQRedrawUnlockScreen();
            return true;
        }
        (void)t_old->closeBackgrounds(t_new);
        if (t_interrupted())
        {
            TQRedrawUnlockScreen();
            return true;
        }
    }

    if (t_new != t_old)
    {
        if (dynamic_path && (getFlags() & kTQStackFlagDynamicPaths) != 0)
            TQObjectHandleAssign(g_dynamic_path_object, t_new);
        m_current_card = t_new;
        t_new->open();
        if (t_old != nullptr)
            t_old->close();
        // A card takes the window's size only as it becomes current, whatever
        // size it was left at, and its layers start afresh: ids kept from an
        // earlier visit name other layers now. The whole window shows it once
        // the screen unlocks.
        fitCurrentCard();
        dirtyAll();

        // Each pre-open step may go elsewhere or close the stack.
        auto t_still = [&]() { return m_current_card == t_new && getOpenCount() != 0; };
        bool t_ok = t_new->openBackgrounds(true, t_old) && t_still() &&
                    SendPlain(t_new, kTQPreOpenCardName) != kTQMessageStatusError && t_still() &&
                    t_new->openCardGroups(true) && t_still();
        // The chain stops at the first step that fails. If a handler moved to another card, that
        // card stands and the result is true; if this one is still current, the caller gets false.
        if (!t_ok)
        {
            TQRedrawUnlockScreen();
            if (m_current_card != t_new)
                return true;
            setState(true, kTQStackStateTitleStale);
            return false;
        }
        // Messages stay locked while the screen is released and the effects run, and the old
        // setting returns before the open messages are sent.
        g_lockmessages = true;
        uint32_t t_mode = getEffectiveMode();
        if (t_mode == kTQWindowModeToplevel || t_mode == kTQWindowModeToplevelLocked)
        {
            setState(true, kTQStackStateTitleStale);
            if (add_to_history && (m_menu_byte & kTQStackMenuLockedToplevel) == 0)
                g_recent_cards.addCard(t_new);
        }
    }

    TQRedrawUnlockScreen();
    // Effects play on the card's rectangle once the screen is free; a stack
    // not shown drops them.
    bool t_aborted = false;
    // A lock taken by a caller can still be in force here, and then the queue is emptied unplayed.
    if (!TQRedrawIsScreenLocked())
        runVisualEffects(t_new->getRect(), t_aborted);
    else
        TQVisualEffectsClear();
    g_lockmessages = t_old_lockmessages;
    if (t_new != t_old && !t_aborted)
    {
        auto t_still = [&]() { return m_current_card == t_new && getOpenCount() != 0; };
        (void)(t_new->openBackgrounds(false, t_old) && t_still() &&
               SendPlain(t_new, kTQOpenCardName) != kTQMessageStatusError && t_still() &&
               t_new->openCardGroups(false));
        // The open handlers may have moved on, so focus goes to the new card only if it is still
        // current.
        if (t_had_focus && m_current_card == t_new)
            t_new->focusIn();
    }
    return true;
}

// While the stack is closing the request is ignored yet reported as done, so a handler run by
// close() cannot change the card this way.
bool TQStack::gotoCardIfAllowed(TQObject *card, bool add_to_history, bool dynamic_path)
{
    if ((getState() & kTQStackStateClosing) != 0)
        return true;
    return setCurrentCard(card, add_to_history, dynamic_path);
}

// Counts from 1 along the ring; 0 means the stack has no cards or the card is not among them.
uint32_t TQStack::getCardNumber(const TQObject *card) const
{
    if (m_cards == nullptr)
        return 0;
    uint32_t t_number = 0;
    const TQObject *t_card = m_cards;
    do
    {
        t_number++;
        if (t_card == card)
            return t_number;
        t_card = static_cast<const TQObject *>(t_card->next());
    } while (t_card != m_cards);
    return 0;
}
