// Keyboard accelerators and mnemonics: the tables the open-stacks list keeps
// for every open button that has one, and the per-stack mnemonic table.
// Entries hold plain pointers; a button takes its entries out when it
// closes or goes away.
#pragma once

#include <cstdint>

class TQButton;
class TQObject;
class TQStack;

struct TQAcceleratorEntry
{
    uint32_t key;
    // 1 shift, 2 control, 4 alt; kept 16 bits wide.
    uint16_t modifiers;
    TQButton *button;
    // The stack the button belonged to when the entry was made.
    TQStack *stack;
};

struct TQMnemonicEntry
{
    uint32_t key;
    TQObject *object;
};

// An array grown one entry at a time, in insertion order, whose count is
// 16 bits: an append beyond 65535 entries fails.
template <typename Entry>
class TQKeyTable
{
public:
    TQKeyTable() = default;
    TQKeyTable(const TQKeyTable &) = delete;
    TQKeyTable &operator=(const TQKeyTable &) = delete;
    ~TQKeyTable() { delete[] m_entries; }

    uint16_t getCount() const { return m_count; }
    Entry &at(uint16_t index) { return m_entries[index]; }
    const Entry &at(uint16_t index) const { return m_entries[index]; }
    [[nodiscard]] bool append(const Entry &entry);
    // Later entries move up; the order stays.
    void removeAt(uint16_t index);
    void clear()
    {
        delete[] m_entries;
        m_entries = nullptr;
        m_count = 0;
    }

private:
    Entry *m_entries = nullptr;
    uint16_t m_count = 0;
};

extern template class TQKeyTable<TQAcceleratorEntry>;
extern template class TQKeyTable<TQMnemonicEntry>;

// A stack's mnemonics: {folded key, object}.
class TQStackMnemonics
{
public:
    // The key is folded for matching.
    [[nodiscard]] bool add(TQObject *object, uint32_t key);
    // The first entry of the object; nothing when it has none.
    void remove(TQObject *object);
    // The first usable entry: shown (with the groups above it) and enabled.
    TQObject *find(uint32_t key) const;
    uint16_t getCount() const { return m_table.getCount(); }

private:
    TQKeyTable<TQMnemonicEntry> m_table;
};

// The mask of modifier bits an accelerator compares for the folded key:
// shift is passed over for characters that are not lower-case letters.
uint32_t TQAcceleratorModifierMask(uint32_t folded_key);
