// Keyboard accelerators and mnemonics of buttons: the open-stacks list's two
// tables, a stack's own mnemonic table, and the buttons' side of keeping
// their entries.

#include "engine/objects/stack/stack-accelerators.h"

#include "engine/objects/button/button.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/stack/stack-list.h"
#include "engine/objects/stack/stack.h"
#include "engine/render/redraw.h"
#include "engine/runtime/c-text.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/predefined-names.h"
#include "foundation/string.h"

#include <cwctype>
#include <new>

// Grows the array by exactly one and swaps it in once the copy is complete, so a failed allocation
// leaves the table unchanged. Each append moves the entries to new storage: a reference obtained
// from at() does not survive it.
template <typename Entry>
bool TQKeyTable<Entry>::append(const Entry &entry)
{
    // The count is 16 bits wide; one more entry after 65535 would wrap it to 0.
    if (m_count == UINT16_MAX)
        return false;
    Entry *t_entries = new (std::nothrow) Entry[m_count + 1];
    if (t_entries == nullptr)
        return false;
    for (uint16_t i = 0; i < m_count; i++)
        t_entries[i] = m_entries[i];
    t_entries[m_count] = entry;
    delete[] m_entries;
    m_entries = t_entries;
    m_count++;
    return true;
}

// Closes the gap by shifting later entries down, which keeps their order; the lookups depend on
// that, as they take the first match. An index past the end is ignored.
template <typename Entry>
void TQKeyTable<Entry>::removeAt(uint16_t index)
{
    if (index >= m_count)
        return;
    for (uint16_t i = index; i + 1 < m_count; i++)
        m_entries[i] = m_entries[i + 1];
    m_count--;
    if (m_count == 0)
        clear();
}

// The member bodies live in this source file, so other files link against these instantiations. A
// further entry type needs its own line here.
template class TQKeyTable<TQAcceleratorEntry>;
template class TQKeyTable<TQMnemonicEntry>;

// ---- a stack's mnemonics ----

bool TQStackMnemonics::add(TQObject *object, uint32_t key)
{
    // The key is folded here and again in find, so a mnemonic matches in either case.
    return m_table.append(TQMnemonicEntry{TQKeysymFoldCase(key), object});
}

namespace
{

// Removes one entry at most and stops, so an object that was added twice needs two calls.
void RemoveFirstMnemonicOf(TQKeyTable<TQMnemonicEntry> &x_table, const TQObject *object)
{
    for (uint16_t i = 0; i < x_table.getCount(); i++)
        if (x_table.at(i).object == object)
        {
            x_table.removeAt(i);
            return;
        }
}

}  // namespace

void TQStackMnemonics::remove(TQObject *object)
{
    RemoveFirstMnemonicOf(m_table, object);
}

namespace
{

// Shown (with every group above it) and enabled.
bool CanTakeMnemonic(TQObject *object)
{
    if ((object->getFlags() & kTQObjectFlagDisabled) != 0)
        return false;
    // The climb ends at the first owner that is not a control, so the visibility of a card or
    // stack plays no part. The disabled flag is tested on the object alone, not on the groups
    // above it.
    for (TQObject *t_object = object; t_object != nullptr && t_object->isControl(); t_object = t_object->getOwner())
        if ((t_object->getFlags() & kTQObjectFlagVisible) == 0)
            return false;
    return true;
}

}  // namespace

// An entry whose object is hidden or disabled is passed over rather than ending the search, so a
// later object with the same key can still answer. Among usable ones the earliest added wins.
TQObject *TQStackMnemonics::find(uint32_t key) const
{
    uint32_t t_key = TQKeysymFoldCase(key);
    for (uint16_t i = 0; i < m_table.getCount(); i++)
        if (m_table.at(i).key == t_key && CanTakeMnemonic(m_table.at(i).object))
            return m_table.at(i).object;
    return nullptr;
}

bool TQStack::addMnemonic(TQObject *object, uint32_t key)
{
    return m_mnemonics.add(object, key);
}

void TQStack::removeMnemonic(TQObject *object)
{
    m_mnemonics.remove(object);
}

TQObject *TQStack::findMnemonic(uint32_t key) const
{
    return m_mnemonics.find(key);
}

// ---- matching ----

uint32_t TQAcceleratorModifierMask(uint32_t folded_key)
{
    uint32_t t_char = 0;
    bool t_is_char = false;
    if (folded_key < 127)
    {
        t_char = folded_key;
        t_is_char = true;
    }
    else if (folded_key >= 0x1000000 && folded_key <= 0x1FFFFFF)
    {
        // Keeps the low 21 bits, which drops the 0x1000000 marker: 0x10000E9 becomes 0xE9.
        t_char = folded_key & 0x1FFFFF;
        t_is_char = true;
    }
    // Shift counts for lower-case letters and for keys that are no character. For other characters
    // Shift may be needed just to type them, so it is left out: 'a' is compared on Shift, Control
    // and Option, '+' on Control and Option.
    if (t_is_char && t_char != 0 && !std::iswlower(wint_t(t_char)))
        return kTQModifierControl | kTQModifierOption;
    return kTQModifierShift | kTQModifierControl | kTQModifierOption;
}

namespace
{

bool Matches(const TQAcceleratorEntry &entry, uint32_t key, uint32_t mask)
{
    // The exclusive or leaves the modifiers in which the pressed and the registered state differ,
    // and the mask drops those that don't count. A '+' registered with Control thus also matches
    // Control and Shift together.
    return entry.key == key && ((g_modifier_state ^ entry.modifiers) & mask) == 0;
}

}  // namespace

// ---- the open-stacks list's tables ----

bool TQStackList::addAccelerator(TQButton *button, TQStack *stack, uint32_t key, uint16_t modifiers)
{
    // The key is stored as given, while handleAccelerator compares it with a folded key, so
    // callers must pass it folded already.
    return m_accelerators.append(TQAcceleratorEntry{key, modifiers, button, stack});
}

// A null stack removes every entry of the button; a given stack removes the first entry for that
// pair and stops.
void TQStackList::removeAccelerator(TQButton *button, TQStack *stack)
{
    for (uint16_t i = 0; i < m_accelerators.getCount();)
    {
        const TQAcceleratorEntry &t_entry = m_accelerators.at(i);
        if (t_entry.button == button && (stack == nullptr || t_entry.stack == stack))
        {
            // The index stays where it is after a removal, because the next entry has just moved
            // into this slot.
            m_accelerators.removeAt(i);
            if (stack != nullptr)
                return;
        }
        else
            i++;
    }
}

// Rewrites the button's first entry in place, so repeated calls don't pile up duplicates. The
// entry keeps the stack it was added with; a new one takes the button's present stack.
bool TQStackList::setAccelerator(TQButton *button, uint32_t key, uint16_t modifiers)
{
    for (uint16_t i = 0; i < m_accelerators.getCount(); i++)
    {
        TQAcceleratorEntry &t_entry = m_accelerators.at(i);
        if (t_entry.button == button)
        {
            t_entry.key = key;
            t_entry.modifiers = modifiers;
            return true;
        }
    }
    return addAccelerator(button, button->getStackObject(), key, modifiers);
}

void TQStackList::removeAcceleratorsOfStack(TQStack *stack)
{
    // Advances only past entries that stay, since a removal shifts the following one into the
    // current slot.
    for (uint16_t i = 0; i < m_accelerators.getCount();)
        if (m_accelerators.at(i).stack == stack)
            m_accelerators.removeAt(i);
        else
            i++;
}

bool TQStackList::addMnemonic(TQButton *button, uint32_t key)
{
    return m_mnemonics.append(TQMnemonicEntry{key, button});
}

void TQStackList::removeMnemonic(TQButton *button)
{
    RemoveFirstMnemonicOf(m_mnemonics, button);
}

// The outer walk goes over the stacks from the head, so a mnemonic in a stack nearer the front
// wins over one registered earlier. A button whose stack is not listed is never found. Keys are
// compared as given, without folding.
TQButton *TQStackList::findMnemonic(uint32_t key) const
{
    for (TQStackListEntry *t_entry = m_stacks; t_entry != nullptr;)
    {
        for (uint16_t i = 0; i < m_mnemonics.getCount(); i++)
        {
            const TQMnemonicEntry &t_mnemonic = m_mnemonics.at(i);
            if (t_mnemonic.key == key && t_mnemonic.object->getStackObject() == t_entry->getStack())
                return static_cast<TQButton *>(t_mnemonic.object);
        }
        t_entry = t_entry->nextEntry();
        if (t_entry == m_stacks)
            break;
    }
    return nullptr;
}

// Gives the menu bar the first chance and then goes through the accelerators of all listed stacks.
// If the menu bar's button declines by returning false from activate, the search carries on with
// the general scan.
bool TQStackList::handleAccelerator(uint32_t key)
{
    if (isEmpty())
        return false;
    const uint32_t t_key = TQKeysymFoldCase(key);
    const uint32_t t_mask = TQAcceleratorModifierMask(t_key);

    // The default menu bar is consulted when g_menubar is unset or its object is gone.
    TQObject *t_menubar = g_menubar != nullptr && g_menubar->isValid() ? g_menubar->get() : nullptr;
    if (t_menubar == nullptr && g_defaultmenubar != nullptr && g_defaultmenubar->isValid())
        t_menubar = g_defaultmenubar->get();
    if (t_menubar != nullptr)
    {
        // The message sent below can run script that deletes the menu bar. This handle stays
        // usable even then, and the second scan asks it before touching the owner comparison.
        TQObjectHandle *t_menubar_handle = t_menubar->getHandle()->retain();
        TQRedrawLockScreen();
        TQButton *t_found = nullptr;
        // This first scan merely decides whether the menu bar has a matching entry at all; without
        // one, "mouseDown" is not sent.
        for (uint16_t i = 0; i < m_accelerators.getCount() && t_found == nullptr; i++)
        {
            const TQAcceleratorEntry &t_entry = m_accelerators.at(i);
            if (Matches(t_entry, t_key, t_mask) && t_entry.button->getOwner() == t_menubar)
                t_found = t_entry.button;
        }
        if (t_found != nullptr)
        {
            // The menu bar builds its menus on "mouseDown": the entries may
            // change under it, so the table is scanned afresh.
            (void)TQObjectSendMessageWithString(t_menubar, kTQMouseDownName, kTQEmptyString);
            t_found = nullptr;
            for (uint16_t i = 0; i < m_accelerators.getCount() && t_found == nullptr && t_menubar_handle->isValid();
                 i++)
            {
                const TQAcceleratorEntry &t_entry = m_accelerators.at(i);
                if (Matches(t_entry, t_key, t_mask) && t_entry.button->getOwner() == t_menubar)
                    t_found = t_entry.button;
            }
        }
        t_menubar_handle->release();
        if (t_found != nullptr)
        {
            // Modifiers that didn't count for the match are cleared before the button acts, so a
            // Shift held just to type '+' is not seen by it.
            g_modifier_state &= t_mask;
            // The lock ends before activate, so the button's action runs with the screen unlocked.
            // The branch without a match has its own unlock to keep the calls paired.
            TQRedrawUnlockScreen();
            if (t_found->activate(key))
                return true;
        }
        else
            TQRedrawUnlockScreen();
    }

    for (uint16_t i = 0; i < m_accelerators.getCount(); i++)
    {
        const TQAcceleratorEntry &t_entry = m_accelerators.at(i);
        // An entry counts only while its stack is in this list, and one with a null stack never
        // does. The first match decides: its activate result is returned and later entries are not
        // tried.
        if (Matches(t_entry, t_key, t_mask) && contains(t_entry.stack))
        {
            // Copied out because t_entry refers into the table, which the activation may change.
            TQButton *t_button = t_entry.button;
            g_modifier_state &= t_mask;
            return t_button->activate(key);
        }
    }
    return false;
}

// ---- the buttons' side ----

void TQButton::registerAccelerator()
{
    // A closed button registers nothing. For an open one, a key of 0 withdraws its entries for all
    // stacks, and any other key updates the existing entry or adds one.
    if (getOpenCount() == 0)
        return;
    if (m_accelerator_key == 0)
        g_open_stacks.removeAccelerator(this, nullptr);
    else
        (void)g_open_stacks.setAccelerator(this, m_accelerator_key, m_accelerator_modifiers);
}

void TQButton::registerMnemonic()
{
    if (getOpenCount() == 0 || m_mnemonic == 0 || (getFlags() & kTQObjectFlagDisabled) != 0)
        return;
    TQStringRef t_text = (getFlags() & kTQButtonFlagHasLabel) != 0 ? m_label : nullptr;
    if (t_text == nullptr)
        t_text = TQNameGetString(getName());
    // The mnemonic is a 1-based character position in the label or, without one, the name. For
    // "File", 1 gives "F" and 5 lies past the end, so nothing is registered.
    if (t_text == nullptr || TQStringGetLength(t_text) < m_mnemonic)
        return;
    uint32_t t_key = TQStringGetCharAtIndex(t_text, m_mnemonic - 1);
    TQStack *t_stack = getStackObject();
    if (t_stack != nullptr)
        (void)t_stack->addMnemonic(this, t_key);
    // A button with menu text or a menu name is entered in the open-stacks table too, where
    // TQStackList::findMnemonic looks; other buttons are known to their own stack alone.
    if (!TQStringIsEmpty(m_menu_text) || (m_menu_name != nullptr && !TQStringIsEmpty(TQNameGetString(m_menu_name))))
        (void)g_open_stacks.addMnemonic(this, t_key);
}

void TQButton::unregisterMnemonic()
{
    if (m_mnemonic == 0)
        return;
    // False keeps the accelerators, which are registered independently of the mnemonic.
    forgetKeys(false);
}

// Undoes registerMnemonic in both tables, taking one entry from each; a table without an entry for
// the button stays as it is. With accelerators set, all the button's accelerator entries go as
// well, whatever their stack.
void TQButton::forgetKeys(bool accelerators)
{
    if (TQStack *t_stack = getStackObject())
        t_stack->removeMnemonic(this);
    g_open_stacks.removeMnemonic(this);
    if (accelerators)
        g_open_stacks.removeAccelerator(this, nullptr);
}
