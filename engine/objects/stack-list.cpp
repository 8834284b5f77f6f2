/*
 * Keeps stacks in a ring of entries, one entry for each stack, and lets callers number, reorder,
 * query and tear them down. A list with m_ordering set moves a stack to the head when it is added
 * or brought up, then derives g_top_stack from the ring. The list owns its entries, not the
 * stacks: dropping an entry leaves the stack alone unless destroyAll hands it to g_dispatch.
 * TQStackCheckDestroy ties the two global lists together by moving a closed main stack from
 * g_open_stacks to g_stacks_to_destroy.
 */
#include "engine/objects/stack-list.h"

#include "engine/objects/dispatch.h"
#include "engine/objects/stack.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/script-state.h"
#include "engine/script/exec-context.h"
#include "foundation/list.h"

#include <new>

TQStackList g_open_stacks(true);
TQStackList g_stacks_to_destroy(false);

// Walks the ring once from the head. The empty case is tested first because the loop reads an
// entry before it checks whether it has come round.
TQStackListEntry *TQStackList::find(const TQStack *stack) const
{
    TQStackListEntry *t_entry = m_stacks;
    if (t_entry != nullptr)
        do
        {
            if (t_entry->getStack() == stack)
                return t_entry;
            t_entry = t_entry->nextEntry();
        } while (t_entry != m_stacks);
    return nullptr;
}

bool TQStackList::contains(const TQStack *stack) const
{
    return stack != nullptr && find(stack) != nullptr;
}

uint32_t TQStackList::getCount() const
{
    uint32_t t_count = 0;
    TQStackListEntry *t_entry = m_stacks;
    if (t_entry != nullptr)
        do
        {
            t_count++;
            t_entry = t_entry->nextEntry();
        } while (t_entry != m_stacks);
    return t_count;
}

// Ranks by mode first and by ring position second: each mode from 1 to 15 gets its own pass, and
// the first stack in that mode that is not being deleted wins. With modes 3, 1, 1 from the head,
// the second stack is chosen. A stack in mode 0 or above 15 is not considered, and g_top_stack
// stays null when nothing qualifies.
void TQStackList::computeTopStack()
{
    if (!m_ordering)
        return;
    g_top_stack = nullptr;
    if (m_stacks == nullptr)
        return;
    for (uint32_t t_mode = 1; t_mode <= 15; t_mode++)
    {
        TQStackListEntry *t_entry = m_stacks;
        do
        {
            TQStack *t_stack = t_entry->getStack();
            if (t_stack->getEffectiveMode() == t_mode && (t_stack->getState() & kTQStackStateBeingDeleted) == 0)
            {
                g_top_stack = t_stack;
                return;
            }
            t_entry = t_entry->nextEntry();
        } while (t_entry != m_stacks);
    }
}

// A stack that is already listed gets no second entry, though an ordering list still brings it to
// the head. When the entry can't be allocated the list stays as it was.
void TQStackList::add(TQStack *stack)
{
    if (stack == nullptr)
        return;
    TQStackListEntry *t_entry = find(stack);
    if (t_entry == nullptr)
    {
        t_entry = new (std::nothrow) TQStackListEntry(stack);
        if (t_entry == nullptr)
            return;
        t_entry->appendToList(m_stacks);
    }
    if (m_ordering)
    {
        // The move must come before computeTopStack, which takes the first match within a mode.
        t_entry->moveToHead(m_stacks);
        computeTopStack();
    }
}

void TQStackList::remove(TQStack *stack)
{
    TQStackListEntry *t_entry = find(stack);
    if (t_entry == nullptr)
        return;
    t_entry->removeFromList(m_stacks);
    delete t_entry;
    m_changed = true;
    if (m_ordering)
        computeTopStack();
}

void TQStackList::bringToTop(TQStack *stack)
{
    if (!m_ordering || m_stacks == nullptr)
        return;
    TQStackListEntry *t_entry = find(stack);
    if (t_entry == nullptr)
        return;
    t_entry->moveToHead(m_stacks);
    computeTopStack();
}

// Counts from 1 at the head; 0 gives the first entry too, as the loop does not run. With three
// entries, n = 4 steps three times, lands on the head again and returns null. Menu and transient
// stacks keep their place in the count but yield null.
TQStack *TQStackList::getNth(uint16_t n) const
{
    TQStackListEntry *t_entry = m_stacks;
    if (t_entry == nullptr)
        return nullptr;
    for (uint16_t i = 1; i < n; i++)
    {
        t_entry = t_entry->nextEntry();
        if (t_entry == m_stacks)
            return nullptr;
    }
    TQStack *t_stack = t_entry->getStack();
    if (g_dispatch != nullptr && (g_dispatch->isMenuStack(t_stack) || g_dispatch->isTransientStack(t_stack)))
        return nullptr;
    return t_stack;
}

bool TQStackList::copyProperty(TQExecContext &ctxt, uint32_t property_id, TQStringRef &r_lines) const
{
    TQListRef t_list = nullptr;
    if (!TQListCreateMutableWithDelimiterChar('\n', t_list))
        return false;
    bool t_ok = true;
    TQStackListEntry *t_entry = m_stacks;
    if (t_entry != nullptr)
        do
        {
            TQStack *t_stack = t_entry->getStack();
            // Advanced before the skip test, because continue jumps to the loop condition: without
            // the step a skipped stack would be visited for ever, or end the walk at once if it
            // were the head.
            t_entry = t_entry->nextEntry();
            if (g_dispatch != nullptr && (g_dispatch->isMenuStack(t_stack) || g_dispatch->isTransientStack(t_stack)))
                continue;
            TQStringRef t_text = nullptr;
            if (property_id >= kTQPropertyName && property_id <= kTQPropertyLongId)
                t_ok = t_stack->getNameProperty(property_id, false, t_text);
            else
                t_ok = t_stack->getStringProperty(ctxt, 0, property_id, false, t_text);
            t_ok = t_ok && TQListAppend(t_list, t_text);
            if (t_text != nullptr)
                TQValueRelease(t_text);
        } while (t_ok && t_entry != m_stacks);
    // A successful copy has released the list as well, so the release below belongs to the failure
    // path.
    if (t_ok && TQListCopyAsStringAndRelease(t_list, r_lines))
        return true;
    TQValueRelease(t_list);
    return false;
}

void TQStackList::destroyAll()
{
    bool t_lockmessages = g_lockmessages;
    g_lockmessages = true;
    TQErrorLockCount++;
    while (m_stacks != nullptr)
    {
        // The entry is unlinked and freed before destroyStack runs, and the head is read afresh
        // each round, so the loop holds no entry across that call. A stack with a nonzero open
        // count leaves the list without being destroyed.
        TQStackListEntry *t_entry = m_stacks;
        TQStack *t_stack = t_entry->getStack();
        t_entry->removeFromList(m_stacks);
        delete t_entry;
        if (g_dispatch != nullptr && t_stack->getOpenCount() == 0)
            g_dispatch->destroyStack(t_stack, true);
    }
    TQErrorLockCount--;
    g_lockmessages = t_lockmessages;
}

void TQStackList::closeAll()
{
    while (m_stacks != nullptr)
    {
        TQStack *t_stack = m_stacks->getStack();
        t_stack->close();
        // A stack that stays open after its close leaves the list anyway, so
        // that the loop ends.
        remove(t_stack);
    }
}

void TQStackList::clear()
{
    // Unlinking the head moves m_stacks on and leaves it null after the last entry, which ends the
    // loop. The stacks are neither closed nor destroyed.
    while (m_stacks != nullptr)
    {
        TQStackListEntry *t_entry = m_stacks;
        t_entry->removeFromList(m_stacks);
        delete t_entry;
    }
    if (m_ordering)
        g_top_stack = nullptr;
}

namespace
{

// Searches the whole tree below the stack, so an open substack at any depth counts.
bool AnyOpen(TQStack *stack)
{
    if (stack->getOpenCount() != 0)
        return true;
    TQStack *t_sub = stack->getSubstacks();
    if (t_sub != nullptr)
        do
        {
            if (AnyOpen(t_sub))
                return true;
            t_sub = static_cast<TQStack *>(t_sub->next());
        } while (t_sub != stack->getSubstacks());
    return false;
}

}  // namespace

// Accepts any stack of a family but decides for its main stack, which must have nothing open in
// its tree, must not be the one g_dispatch returns from getStacks, and must carry the destroy
// flag. Nothing is deleted here: the stack waits in the second list, where a repeated call finds
// it already present.
void TQStackCheckDestroy(TQStack *stack)
{
    if (stack == nullptr)
        return;
    TQStack *t_main = stack->getMainStack();
    if (t_main == nullptr || AnyOpen(t_main) || (g_dispatch != nullptr && g_dispatch->getStacks() == t_main) ||
        (t_main->getFlags() & kTQStackFlagDestroyStack) == 0)
        return;
    g_open_stacks.remove(t_main);
    g_stacks_to_destroy.add(t_main);
}
