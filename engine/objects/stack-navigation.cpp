// The card operations of a stack that step, sort and mark its cards, and the
// headless open in a window mode.
#include "engine/objects/card-data.h"
#include "engine/objects/card.h"
#include "engine/objects/dispatch.h"
#include "engine/objects/group.h"
#include "engine/objects/object-ref.h"
#include "engine/objects/stack-list.h"
#include "engine/objects/stack.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/ui-driver.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "foundation/string.h"

#include <algorithm>
#include <cstdio>
#include <cfloat>
#include <vector>

namespace
{

// An execution error: card flipping was interrupted.
constexpr uint16_t kExecErrorShowCardsAborted = 488;
// The sort types and the direction that sortCards tells apart. Any other type compares as text
// under the script's case setting, and any other direction sorts ascending.
constexpr uint32_t kSortBinary = 8;
constexpr uint32_t kSortNumeric = 9;
constexpr uint32_t kSortDateTime = 11;
constexpr uint32_t kSortDescending = 13;

TQObject *NextCard(TQObject *card)
{
    return static_cast<TQObject *>(card->next());
}

// One card with its evaluated key. The text holds a reference that sortCards releases at its end;
// the number matters for numeric and date sorts and stays 0.0 otherwise.
struct SortKey
{
    TQObject *card;
    TQStringRef text;
    double number;
};

// Makes the stack the default stack while it works.
class DefaultStackScope
{
public:
    // The old handle is retained before the assignment replaces it, so that it outlives the scope
    // and can be put back.
    explicit DefaultStackScope(TQStack *stack) : m_saved(g_default_stack != nullptr ? g_default_stack->retain() : nullptr)
    {
        TQObjectHandleAssign(g_default_stack, stack);
    }
    ~DefaultStackScope()
    {
        // Drops the reference held by whatever is the default now, then passes m_saved's own
        // reference to the global. That is why m_saved is not released separately.
        if (g_default_stack != nullptr)
            g_default_stack->release();
        g_default_stack = m_saved;
    }
    // A copy would give back the single reference in m_saved twice.
    DefaultStackScope(const DefaultStackScope &) = delete;
    DefaultStackScope &operator=(const DefaultStackScope &) = delete;

private:
    TQObjectHandle *m_saved;
};

}  // namespace

uint32_t TQStack::countCards() const
{
    uint32_t t_count = 0;
    TQObject *t_card = getCards();
    if (t_card != nullptr)
        do
        {
            t_count++;
            t_card = NextCard(t_card);
        } while (t_card != getCards());
    return t_count;
}

// Steps forward round the ring from the card after the current one, wrapping as often as count
// asks. With three cards, card 1 current and a count of 5, it shows 2, 3, 1, 2, 3.
void TQStack::showCards(TQExecContext &ctxt, uint32_t count)
{
    if (count == 0 || m_current_card == nullptr)
        return;
    bool t_marked_only = (getState() & kTQStackStateMarkedOnly) != 0;
    // The state is down while the loop runs, which tests the marks itself, and is restored after
    // it. Both breaks reach that restore; a return from inside the loop would leave the state
    // lost.
    setState(false, kTQStackStateMarkedOnly);
    TQObject *t_card = m_current_card;
    uint32_t t_shown = 0;
    uint32_t t_passed = 0;
    uint32_t t_total = countCards();
    while (t_shown < count)
    {
        if (g_ui_driver != nullptr && g_ui_driver->abortKeyPressed())
        {
            ctxt.throwError(kExecErrorShowCardsAborted);
            break;
        }
        t_card = NextCard(t_card);
        // A round without one card that passes would never end.
        if (++t_passed > t_total && t_shown == 0)
            break;
        if (t_marked_only && !static_cast<TQCard *>(t_card)->getMark())
            continue;
        // A closing stack still counts the card as shown, so the loop ends as usual, but the
        // current card no longer changes.
        if ((getState() & kTQStackStateClosing) == 0)
            (void)setCurrentCard(t_card, true, false);
        t_shown++;
    }
    if (t_marked_only)
        setState(true, kTQStackStateMarkedOnly);
}

// Works in two phases: one walk evaluates a key for every card, then the keys are sorted and the
// ring is relinked in their order. The ring is not touched before all keys are there, so a key
// that fails to evaluate leaves the cards in place.
void TQStack::sortCards(TQExecContext &ctxt, uint32_t direction, uint32_t type, TQExpression *key, bool marked_only)
{
    if (m_cards == nullptr)
        return;
    endBackgroundEditing();
    DefaultStackScope t_scope(this);
    std::vector<SortKey> t_keys;
    TQObject *t_current = m_current_card;
    // The walk starts at the current card, and the stable sort keeps ties in walk order. With
    // cards A, B, C, equal keys and C current, the ring then begins C, A, B.
    TQObject *t_card = m_current_card != nullptr ? m_current_card : m_cards;
    TQObject *t_first = t_card;
    bool t_ok = true;
    do
    {
        SortKey t_key{t_card, nullptr, 0.0};
        if (marked_only && !static_cast<TQCard *>(t_card)->getMark())
        {
            t_key.number = DBL_MAX;
            t_key.text = TQValueRetain(kTQEmptyString);
        }
        else
        {
            // The key sees the card as the current card, without messages.
            // Without a key every card's is empty: the order stays.
            m_current_card = t_card;
            if (key != nullptr)
                t_ok = ctxt.evalAsString(key, 0, t_key.text);
            else
                t_key.text = TQValueRetain(kTQEmptyString);
            // Restored before the failure check, so that the break below can't leave the card
            // under evaluation as the current one.
            m_current_card = t_current;
            if (!t_ok)
                break;
            if (type == kSortDateTime)
            {
                // Dates compare as their seconds; what reads as no date
                // sorts after the dates.
                TQValueRef t_seconds = nullptr;
                bool t_date = ctxt.convertDateTime(t_key.text, 0, 0, 5, 0, t_seconds) &&
                              ctxt.convertToReal(t_seconds, t_key.number);
                if (t_seconds != nullptr)
                    TQValueRelease(t_seconds);
                if (!t_date)
                {
                    // A key that doesn't convert is no error of the sort, so the status goes back
                    // to normal for the next evaluation.
                    ctxt.status = kTQExecStatusNormal;
                    t_key.number = DBL_MAX;
                }
            }
            else if (type == kSortNumeric)
            {
                if (!ctxt.convertToReal(t_key.text, t_key.number))
                {
                    // Keys that are no number sort after the numbers.
                    ctxt.status = kTQExecStatusNormal;
                    t_key.number = DBL_MAX;
                }
            }
        }
        t_keys.push_back(t_key);
        t_card = NextCard(t_card);
    } while (t_card != t_first);

    if (t_ok)
    {
        // A binary sort compares exactly whatever the script's case setting is. Numeric and date
        // sorts don't use this option.
        TQStringCompareOption t_option = type == kSortBinary        ? kTQStringCompareExact
                                         : ctxt.getCaseSensitive() ? kTQStringCompareExact
                                                                   : kTQStringCompareCaseless;
        bool t_numeric = type == kSortNumeric || type == kSortDateTime;
        bool t_descending = direction == kSortDescending;
        // Both directions compare strictly, as std::stable_sort requires: with equal keys neither
        // card comes before the other. Using >= for the descending case would break that contract.
        std::stable_sort(t_keys.begin(), t_keys.end(), [&](const SortKey &a, const SortKey &b) {
            if (t_numeric)
                return t_descending ? a.number > b.number : a.number < b.number;
            // An unmarked card's empty text still sorts last.
            if (marked_only)
            {
                // Tested ahead of the direction, so a descending text sort keeps unmarked cards at
                // the end as well. When the two marks differ, a comes first exactly if b is the
                // unmarked one.
                bool t_a_last = !static_cast<TQCard *>(a.card)->getMark();
                bool t_b_last = !static_cast<TQCard *>(b.card)->getMark();
                if (t_a_last != t_b_last)
                    return t_b_last;
            }
            int32_t t_order = TQStringCompareTo(a.text, b.text, t_option);
            return t_descending ? t_order > 0 : t_order < 0;
        });
        // All cards are unlinked before the first is appended. That empties m_cards, and the
        // appends then rebuild the ring in key order with the lowest-placed key's card as the
        // head.
        for (SortKey &t_key : t_keys)
            t_key.card->removeFromList(m_cards);
        for (SortKey &t_key : t_keys)
            t_key.card->appendToList(m_cards);
        // The first card of the new order becomes current, not the one that was current before the
        // sort.
        if ((getState() & kTQStackStateClosing) == 0)
            (void)setCurrentCard(m_cards, true, false);
        setState(true, kTQStackStateTitleStale);
    }
    // Runs after a failed evaluation too, to release the texts gathered up to that point.
    for (SortKey &t_key : t_keys)
        TQValueRelease(t_key.text);
}

// A null condition applies the mark to every card. When the condition fails to evaluate, the walk
// stops there, and cards already visited keep the mark they were given.
void TQStack::markCardsWhere(TQExecContext &ctxt, TQExpression *condition, bool mark)
{
    if (m_cards == nullptr)
        return;
    TQObject *t_current = m_current_card;
    TQObject *t_card = m_cards;
    do
    {
        bool t_holds = true;
        if (condition != nullptr)
        {
            // The condition is evaluated with this card as the current one. The real current card
            // is put back right after, before the early return can be taken.
            m_current_card = t_card;
            bool t_ok = ctxt.evalAsBoolean(condition, 0, t_holds);
            m_current_card = t_current;
            if (!t_ok)
                return;
        }
        if (t_holds)
            static_cast<TQCard *>(t_card)->setMark(mark);
        t_card = NextCard(t_card);
    } while (t_card != m_cards);
}

// Modes 0 and 16 leave the choice to the stack: its hinted mode, else the mode it last had, else 2
// when it can't be modified and 1 when it can. Mode 16 with no hint and a last mode of 3 gives 3.
bool TQStack::openInMode(int32_t mode)
{
    if (mode == 0 || mode == 16)
    {
        int32_t t_hinted = getHintedMode();
        if (t_hinted != 0)
            mode = t_hinted;
        else if (m_window_mode != 0)
            mode = m_window_mode;
        else
            mode = getCantModify() ? 2 : 1;
    }
    // Stored before the open, since openHeadless is given no mode, and kept as the fallback for a
    // later 0 or 16.
    m_window_mode = mode;
    if (getOpenCount() == 0)
        return openHeadless();
    // Open without having been shown (a new stack's open, or held for its
    // substacks): being gone to shows it, so it joins the front.
    g_open_stacks.add(this);
    return true;
}

// Dissolves a group that lies directly on the current card. It returns false with nothing changed
// when there is no current card, the object is no group, or the card has no entry for it.
bool TQStack::ungroup(TQObject *object)
{
    TQCard *t_card = static_cast<TQCard *>(m_current_card);
    if (t_card == nullptr || object == nullptr || object->getType() != kTQObjectTypeGroup)
        return false;
    TQGroup *t_group = static_cast<TQGroup *>(object);
    TQObjectRef *t_entry = t_card->findObjectEntry(t_group);
    if (t_entry == nullptr)
        return false;
    // The children go where the group was in the layer order.
    TQControl *t_anchor = t_entry->nextRef() != t_card->getObjects()
                              ? static_cast<TQControl *>(t_entry->nextRef()->getObject())
                              : nullptr;
    // The group's entry may go only now that t_anchor has been read from its neighbour. If that
    // neighbour was the head of the ring, the group came last and the anchor is null.
    t_card->removeControlEntry(t_group);
    TQControl *t_children = t_group->getFirstChild();
    // The group lets go of its children first, leaving t_children as the head of their ring; each
    // unlink in the loop moves that head on until it is null.
    t_group->setChildren(nullptr);
    while (t_children != nullptr)
    {
        TQControl *t_child = t_children;
        t_child->removeFromList(t_children);
        // A child whose id already belongs to another object of the same type gets a fresh one
        // before it enters the cache. The same id on an object of a different type is left alone.
        TQObject *t_same = findInIdCache(t_child->getId());
        if (t_same != nullptr && t_same != t_child && t_same->getType() == t_child->getType())
        {
            fprintf(stderr, "ERROR: found duplicate id %u\n", t_child->getId());
            t_child->setId(allocateObjectId());
        }
        if (!t_child->isInIdCache())
            addToIdCache(t_child);
        // Every child goes before the same anchor, which keeps their order: for A, group(x, y), B
        // the card ends up with A, x, y, B.
        t_card->insertControlBefore(t_child, t_anchor);
    }
    // The emptied group is not deleted here; the stack becomes its owner.
    t_group->setOwner(this);
    return true;
}
