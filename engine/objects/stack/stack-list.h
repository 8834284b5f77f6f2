// The engine's two lists of stacks: the open stacks in window order (front
// first), which decide the top stack and what scripts list as the open
// stacks, and the stacks waiting to be destroyed between events.
#pragma once

#include "engine/objects/stack/stack-accelerators.h"
#include "engine/runtime/dllist.h"
#include "engine/runtime/ui-driver.h"
#include "foundation/value.h"

#include <cstdint>

class TQExecContext;
class TQStack;

class TQStackListEntry : public TQDLList
{
public:
    explicit TQStackListEntry(TQStack *stack) : m_stack(stack) {}
    TQStack *getStack() const { return m_stack; }
    TQStackListEntry *nextEntry() const { return static_cast<TQStackListEntry *>(next()); }

private:
    TQStack *m_stack;
};

class TQStackList
{
public:
    // ordering: the list keeps the engine's top stack (the open stacks).
    explicit TQStackList(bool ordering) : m_ordering(ordering) {}
    TQStackList(const TQStackList &) = delete;
    TQStackList &operator=(const TQStackList &) = delete;
    ~TQStackList() { clear(); }

    // At the end; with ordering, moved to the front. A stack already in the
    // list is not added twice.
    void add(TQStack *stack);
    void remove(TQStack *stack);
    void bringToTop(TQStack *stack);
    bool isEmpty() const { return m_stacks == nullptr; }
    bool contains(const TQStack *stack) const;
    // 1-based from the front (0 is the front too); none past the end, and
    // none for a stack used as a menu or a transient one.
    TQStack *getNth(uint16_t n) const;
    // One line per open stack, front first, of the property (name forms by
    // their name property); menu and transient stacks are passed over.
    [[nodiscard]] bool copyProperty(TQExecContext &ctxt, uint32_t property_id, TQStringRef &r_lines) const;
    // The destroy list's purge, between events: every stack that agrees to
    // go is destroyed, messages and errors locked.
    void destroyAll();
    // Engine close: closes the front stack until none is left.
    void closeAll();
    void clear();
    bool hasChanged() const { return m_changed; }
    // Moves the visible floating stacks (modes above 3) in front of the
    // document stacks, keeping their order; palettes are made transient for
    // the document stack's window and raised. Nothing when raisePalettes is
    // off or the given stack floats itself. The window of the lowest
    // floating stack moved, or 0.
    TQWindowId raisePalettes(TQStack *stack);
    // After a window is shown (ignore false) or before it is hidden (ignore
    // true): every shown stack behind a modal one is blocked.
    void updateModality(TQWindowId window, bool ignore);
    // With hidePalettes on, the shown palettes' windows go while the
    // application is inactive and come back when it is active again.
    void setPalettesHidden(bool hidden);
    // Every open stack and its current card get a fresh "idle" timer.
    void rescheduleIdle();
    // A press on a card reports its stack's window as activated; the
    // desktop activates windows itself, so nothing is kept here.
    void noteActivatedWindow(TQWindowId window) { (void)window; }
    // The platform fonts changed: every open stack computes its objects'
    // fonts again and redraws.
    void refreshFonts();
    // Every open stack with a window takes a new one; every stack's window
    // gets its colormap installed.
    void recreateWindows();
    void installColormaps();
    // Front first; the visit may not add or remove stacks. False from the
    // visit stops the walk and is answered.
    bool forEach(bool (*visit)(TQStack *stack));
    uint32_t getCount() const;
    // ---- keyboard accelerators and mnemonics (stack-accelerators.cpp) ----
    [[nodiscard]] bool addAccelerator(TQButton *button, TQStack *stack, uint32_t key, uint16_t modifiers);
    // With a stack the first entry of the button and stack, else all the
    // button's entries.
    void removeAccelerator(TQButton *button, TQStack *stack);
    // The first entry of the button takes them; without one an entry for
    // the button's stack is appended.
    [[nodiscard]] bool setAccelerator(TQButton *button, uint32_t key, uint16_t modifiers);
    // Every entry made for the stack (it is going away).
    void removeAcceleratorsOfStack(TQStack *stack);
    [[nodiscard]] bool addMnemonic(TQButton *button, uint32_t key);
    void removeMnemonic(TQButton *button);
    // The frontmost open stack's earliest button with the key.
    TQButton *findMnemonic(uint32_t key) const;
    // The key goes to the menu bar's accelerators first, then to those of
    // any open stack; true when a button was activated.
    bool handleAccelerator(uint32_t key);
    const TQKeyTable<TQAcceleratorEntry> &getAccelerators() const { return m_accelerators; }

private:
    TQStackListEntry *find(const TQStack *stack) const;
    // The frontmost stack of the lowest effective mode, not being destroyed.
    void computeTopStack();

    TQStackListEntry *m_stacks = nullptr;
    bool m_changed = false;
    bool m_ordering;
    TQKeyTable<TQAcceleratorEntry> m_accelerators;
    TQKeyTable<TQMnemonicEntry> m_mnemonics;
};

extern TQStackList g_open_stacks;
extern TQStackList g_stacks_to_destroy;

// A closed stack whose main stack has destroyStack set, is not the home
// stack, and has no substack open leaves the open list and waits to be
// destroyed.
void TQStackCheckDestroy(TQStack *stack);
