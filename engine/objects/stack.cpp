/*
 * Holds a stack's cards and top-level controls in two rings, together with its file name, flag
 * word and behaviour resolution. Adding, removing and moving cards all relink the ring headed by
 * m_cards, and adding or removing also keeps m_current_card on a linked card, or null when none is
 * left. The lookups walk these rings from the head. What is still linked when the stack dies is
 * deleted with it, whereas an unlinked card or control is left to the caller.
 */
#include "engine/objects/stack.h"

#include "engine/objects/card-data.h"
#include "engine/objects/card.h"
#include "engine/objects/group.h"
#include "engine/runtime/predefined-names.h"

#include "engine/runtime/globals.h"

// The file name starts as a retained empty string, so setFileName and the destructor can release
// it without a null check.
TQStack::TQStack() : m_file_name(TQValueRetain(kTQEmptyString))
{
}

TQStack::~TQStack()
{
    // The stack owns its cards and controls.
    while (m_cards != nullptr)
    {
        TQCard *t_card = m_cards;
        // Unlinking moves m_cards to the next card, or to null after the last, so the head never
        // points at the card about to be deleted.
        t_card->removeFromList(m_cards);
        delete t_card;
    }
    m_current_card = nullptr;
    while (m_controls != nullptr)
    {
        TQControl *t_control = m_controls;
        t_control->removeFromList(m_controls);
        delete t_control;
    }
    TQValueRelease(m_file_name);
}

uint32_t TQStack::getEffectiveTool(TQObject *object) const
{
    (void)object;
    return g_tool;
}

TQStringRef TQStack::copyScriptForParsing(TQObject *object) const
{
    return TQValueRetain(object->getScript());
}

void TQStack::setFileName(TQStringRef name)
{
    // The new name is retained before the old one is released. In the reverse order, setting the
    // name already held could free it before it is kept.
    TQStringRef t_old = m_file_name;
    m_file_name = TQValueRetain(name);
    TQValueRelease(t_old);
}

bool TQStack::setStackFlag(bool on, uint32_t bits)
{
    // Works on all the given bits at once: flags 0x2 with bits 0x6 turned on become 0x6 and report
    // a change, and the same call again returns false.
    uint32_t t_new = on ? m_stack_flags | bits : m_stack_flags & ~bits;
    if (t_new == m_stack_flags)
        return false;
    m_stack_flags = t_new;
    return true;
}

namespace
{

class ResolveVisitor : public TQObjectVisitor
{
public:
    bool onObject(TQObject *object) override { return object->resolveBehavior(); }
};

}  // namespace

bool TQStack::resolveBehaviors()
{
    // The stack first, then what its visit reaches: cards, controls and
    // substacks as the stack comes to hold them.
    ResolveVisitor t_visitor;
    return visit(0, 0, &t_visitor);
}

// ---- cards and controls ----

void TQStack::addCard(TQCard *card)
{
    card->setOwner(this);
    if (m_cards == nullptr)
    {
        card->appendToList(m_cards);
        m_current_card = card;
    }
    else
    {
        // Without a current card the new one follows the last, which is the head's predecessor in
        // the ring.
        TQCard *t_after = m_current_card != nullptr ? m_current_card : static_cast<TQCard *>(m_cards->prev());
        TQDLList *t_next = t_after->next();
        // When the neighbour is the head, the new card belongs at the end, and appending puts it
        // there with the first card still first. Otherwise it is spliced in: with A, B, C and B
        // current, the new card lands between B and C.
        if (t_next == m_cards)
            card->appendToList(m_cards);
        else
            card->spliceBefore(t_next);
        // Going to the new card opens it once stacks have windows.
        m_current_card = card;
    }
    (void)TQObjectSendMessage(card, kTQNewCardName, nullptr, true, false, false);
}

void TQStack::removeCard(TQCard *card)
{
    // The successor must be read while the card is still linked. A card that is its own successor
    // is the last one, so the current card becomes null.
    if (m_current_card == card)
        m_current_card = card->next() != card ? static_cast<TQCard *>(card->next()) : nullptr;
    card->removeFromList(m_cards);
    g_recent_cards.removeCard(card);
}

// The position counts in the ring without the card, which is unlinked first. Moving A to position
// 3 in A, B, C, D leaves B, C, D; t_after steps once to C, and the result is B, C, A, D. The
// current card does not change.
void TQStack::moveCardToPosition(TQCard *card, uint32_t position)
{
    card->removeFromList(m_cards);
    if (position <= 1 || m_cards == nullptr)
    {
        card->prependToList(m_cards);
        return;
    }
    TQCard *t_after = m_cards;
    for (uint32_t i = 2; i < position && t_after->next() != m_cards; i++)
        t_after = static_cast<TQCard *>(t_after->next());
    if (t_after->next() == m_cards)
        card->appendToList(m_cards);
    else
        card->spliceBefore(t_after->next());
}

uint32_t TQStack::getCardNumber(TQCard *card) const
{
    uint32_t t_number = 0;
    if (m_cards == nullptr)
        return 0;
    TQCard *t_card = m_cards;
    do
    {
        t_number++;
        if (t_card == card)
            return t_number;
        t_card = static_cast<TQCard *>(t_card->next());
    } while (t_card != m_cards);
    return 0;
}

TQCard *TQStack::findCardById(uint32_t id) const
{
    if (m_cards == nullptr)
        return nullptr;
    TQCard *t_card = m_cards;
    do
    {
        if (t_card->getId() == id)
            return t_card;
        t_card = static_cast<TQCard *>(t_card->next());
    } while (t_card != m_cards);
    return nullptr;
}

// Links the control and nothing more: unlike addCard, it sets no owner and sends no message.
void TQStack::appendControl(TQControl *control)
{
    control->appendToList(m_controls);
}

void TQStack::removeControl(TQControl *control)
{
    // Only a control of this ring may be unlinked through its head.
    TQ_FOR_EACH_CHILD(m_controls, t_control)
    if (t_control == control)
    {
        control->removeFromList(m_controls);
        return;
    }
}

TQControl *TQStack::findControlById(int32_t type, uint32_t id, bool deep) const
{
    if (id == 0)
        return nullptr;
    TQ_FOR_EACH_CHILD(m_controls, t_control)
    {
        // In a deep search a group looks through its own contents; every other control, and a
        // group in a shallow search, is checked by findById.
        TQControl *t_found = deep && t_control->getType() == kTQObjectTypeGroup
                                 ? static_cast<TQGroup *>(t_control)->findDeepById(type, id)
                                 : t_control->findById(type, id, false);
        if (t_found != nullptr)
            return t_found;
    }
    return nullptr;
}

// Covers controls at any depth, but not cards, which findCardById looks up.
TQObject *TQStack::findObjectById(int32_t type, uint32_t id) const
{
    return findControlById(type, id, true);
}
