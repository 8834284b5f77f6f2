#include "engine/objects/stack/stack-list.h"
#include "engine/objects/stack/stack-platform.h"

#include "engine/objects/messages/dispatch.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/stack/window-mode.h"
#include "engine/render/redraw.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/ui-driver.h"
#include "engine/script/exec-context.h"
#include "foundation/list.h"

#include <initializer_list>
#include <new>

TQStackList g_open_stacks(true);
TQStackList g_stacks_to_destroy(false);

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

void TQStackList::computeTopStack()
{
    if (!m_ordering)
        return;
    g_top_stack = nullptr;
    if (m_stacks == nullptr)
        return;
    for (uint32_t t_mode = kTQWindowModeToplevel; t_mode <= kTQWindowModeCentered; t_mode++)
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
    while (m_stacks != nullptr)
    {
        TQStackListEntry *t_entry = m_stacks;
        t_entry->removeFromList(m_stacks);
        delete t_entry;
    }
    if (m_ordering)
        g_top_stack = nullptr;
}

void TQStackList::refreshFonts()
{
    forEach([](TQStack *stack) {
        if (stack->getOpenCount() != 0)
            stack->refreshScaledFonts();
        return true;
    });
}

void TQStackList::recreateWindows()
{
    forEach([](TQStack *stack) {
        if (stack->getOpenCount() != 0 && stack->hasWindow())
            stack->recreateWindow();
        return true;
    });
}

void TQStackList::installColormaps()
{
    forEach([](TQStack *stack) {
        if (stack->hasWindow() && g_ui_driver != nullptr)
            g_ui_driver->installColormap(stack->getWindow());
        return true;
    });
}

bool TQStackList::forEach(bool (*visit)(TQStack *stack))
{
    TQStackListEntry *t_entry = m_stacks;
    if (t_entry == nullptr)
        return true;
    do
    {
        TQStackListEntry *t_next = t_entry->nextEntry();
        if (!visit(t_entry->getStack()))
            return false;
        t_entry = t_next;
    } while (t_entry != m_stacks);
    return true;
}

namespace
{

bool IsShown(const TQStack *stack)
{
    return (stack->getFlags() & kTQObjectFlagVisible) != 0;
}

bool HasOpenWindow(const TQStack *stack)
{
    return stack->hasWindow() && stack->getOpenCount() != 0;
}

}  // namespace

TQWindowId TQStackList::raisePalettes(TQStack *stack)
{
    if (m_stacks == nullptr || !g_raisepalettes ||
        (stack != nullptr && stack->getWindowMode() > kTQWindowModeModeless))
        return 0;

    // The document stack: the given one, else the first document stack from
    // the front, then from the back towards the front.
    TQStack *t_document = stack;
    if (t_document == nullptr)
    {
        TQStackListEntry *t_entry = m_stacks;
        do
        {
            if (t_entry->getStack()->getWindowMode() <= kTQWindowModeModeless)
            {
                t_document = t_entry->getStack();
                break;
            }
            t_entry = static_cast<TQStackListEntry *>(t_entry == m_stacks ? m_stacks->prev() : t_entry->prev());
        } while (t_entry != m_stacks);
    }

    // From the back to the front, each floating stack goes to the front, so
    // that they end up in front in their former order. The entry that was
    // at the front comes last.
    // A palette stays above the document window through the window
    // manager: transient for it. The one at the front too, or a palette
    // that has just opened would fall behind the document once that is
    // brought forward.
    auto t_keep_above = [t_document](TQStack *palette) {
        if (palette->getWindowMode() == kTQWindowModePalette && t_document != nullptr && palette->hasWindow() &&
            t_document->hasWindow())
        {
            TQPlatformSetTransientFor(palette->getWindow(), t_document->getWindow());
            g_ui_driver->raiseWindow(palette->getWindow());
        }
    };
    TQStackListEntry *t_front = m_stacks;
    TQStackListEntry *t_lowest = nullptr;
    TQStackListEntry *t_entry = static_cast<TQStackListEntry *>(t_front->prev());
    while (t_entry != t_front)
    {
        TQStackListEntry *t_before = static_cast<TQStackListEntry *>(t_entry->prev());
        TQStack *t_stack = t_entry->getStack();
        if (IsShown(t_stack) && t_stack->getWindowMode() > kTQWindowModeModeless)
        {
            t_keep_above(t_stack);
            t_entry->moveToHead(m_stacks);
            if (t_lowest == nullptr)
                t_lowest = t_entry;
        }
        t_entry = t_before;
    }
    bool t_front_palette =
        IsShown(t_front->getStack()) && t_front->getStack()->getWindowMode() == kTQWindowModePalette;
    if (t_front_palette)
    {
        t_keep_above(t_front->getStack());
        t_front->moveToHead(m_stacks);
    }
    if (t_lowest == nullptr && t_front_palette)
        t_lowest = t_front;
    computeTopStack();
    return t_lowest != nullptr ? t_lowest->getStack()->getWindow() : 0;
}

namespace
{

TQStack *StackOfWindow(TQWindowId window)
{
    return window != 0 && g_dispatch != nullptr ? g_dispatch->findStackOfWindow(window) : nullptr;
}

// The window the stack is attached to, while that stack is open.
TQWindowId AttachedWindow(TQStack *stack)
{
    TQStack *t_parent = stack->getAttachedStack();
    return t_parent != nullptr && HasOpenWindow(t_parent) ? t_parent->getWindow() : 0;
}

// Whether the chain of attached windows from one stack leads to the other.
bool LeadsTo(TQStack *from, TQStack *to)
{
    // A chain that comes back on itself ends when it has passed every open
    // stack.
    uint32_t t_steps = g_open_stacks.getCount();
    for (TQStack *t_link = StackOfWindow(AttachedWindow(from)); t_link != nullptr && t_steps-- != 0;
         t_link = StackOfWindow(AttachedWindow(t_link)))
        if (t_link == to)
            return true;
    return false;
}

// A sheet blocks the windows it hangs from. A shown modal stack blocks every
// stack behind it, and so does a window attached to one; but the modal stack
// and the windows hanging from it are one dialog, whose parts never block
// each other.
bool Blocks(TQStack *front, TQStack *stack)
{
    if (!IsShown(front) || !front->hasWindow())
        return false;
    if (front->getWindowMode() == kTQWindowModeSheet && LeadsTo(front, stack))
        return true;
    TQStack *t_modal = front;
    if (t_modal->getWindowMode() != kTQWindowModeModal)
        t_modal = StackOfWindow(AttachedWindow(front));
    if (t_modal == nullptr || t_modal->getWindowMode() != kTQWindowModeModal)
        return false;
    return stack != t_modal && !LeadsTo(stack, t_modal);
}

}  // namespace

void TQStackList::updateModality(TQWindowId window, bool ignore)
{
    TQStack *t_owner = StackOfWindow(window);
    TQStackListEntry *t_entry = m_stacks;
    if (t_entry == nullptr)
        return;
    TQStack *t_left = nullptr;
    do
    {
        TQStack *t_stack = t_entry->getStack();
        if (IsShown(t_stack) && HasOpenWindow(t_stack))
        {
            bool t_blocked = false;
            for (TQStackListEntry *t_front = t_entry; t_front != m_stacks && !t_blocked;)
            {
                t_front = static_cast<TQStackListEntry *>(t_front->prev());
                TQStack *t_other = t_front->getStack();
                if (!(ignore && t_other == t_owner))
                    t_blocked = Blocks(t_other, t_stack);
            }
            bool t_changed = t_stack->setStackFlag(t_blocked, kTQStackFlag2Blocked);
            TQPlatformSetWindowInputEnabled(t_stack, !t_blocked);
            if (t_changed && t_blocked && g_mouse_stack == t_stack)
                t_left = t_stack;
        }
        t_entry = t_entry->nextEntry();
    } while (t_entry != m_stacks);
    // A blocked window hears the pointer no more: as far as its controls
    // know, the pointer has left, so no hover look stays. Its messages may
    // change the list, hence only now.
    if (t_left != nullptr)
        t_left->mouseLeave();
}

void TQStackList::setPalettesHidden(bool hidden)
{
    TQStackListEntry *t_entry = m_stacks;
    if (t_entry == nullptr || !g_hidepalettes || g_ui_driver == nullptr)
        return;
    do
    {
        TQStack *t_stack = t_entry->getStack();
        if (t_stack->getWindowMode() == kTQWindowModePalette && IsShown(t_stack) && t_stack->hasWindow())
        {
            if (hidden)
                g_ui_driver->hideWindow(t_stack->getWindow());
            else
                g_ui_driver->showWindow(t_stack->getWindow());
        }
        t_entry = t_entry->nextEntry();
    } while (t_entry != m_stacks);
}

void TQStackList::rescheduleIdle()
{
    TQStackListEntry *t_entry = m_stacks;
    if (t_entry == nullptr || g_ui_driver == nullptr)
        return;
    do
    {
        TQStack *t_stack = t_entry->getStack();
        for (TQObject *t_object : {static_cast<TQObject *>(t_stack), t_stack->getCurrentCard()})
            if (t_object != nullptr && t_object->getHandle() != nullptr)
            {
                g_ui_driver->cancelMessage(t_object->getHandle(), kTQIdleName, nullptr);
                (void)g_ui_driver->addTimer(t_object->getHandle(), kTQIdleName, g_idlerate);
            }
        t_entry = t_entry->nextEntry();
    } while (t_entry != m_stacks);
}

namespace
{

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
