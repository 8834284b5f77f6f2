// What the message path asks of a stack: the tool in force for an object,
// the script text to parse, the legacy addressing flag and its id counter.
// The stack's own life (cards, windows, files) grows here later.
#pragma once

#include "engine/objects/object.h"

// Bits of the stack's second flag word.
// Its objects refer to behaviours that start-up resolves once more.
constexpr uint32_t kTQStackFlagBehaviorsPending = 0x40000;
// One of its objects is the bound behaviour of others.
constexpr uint32_t kTQStackFlagBehaviorSource = 0x800000;

class TQCard;
class TQControl;

class TQStack : public TQObject
{
public:
    TQStack();
    ~TQStack() override;

    int32_t getType() const override { return kTQObjectTypeStack; }
    const char *getTypeName() const override { return "stack"; }
    TQObjectHandle *getStack() override { return getHandle() != nullptr ? getHandle()->retain() : nullptr; }

    // The tool in force for the object: the engine's tool.
    uint32_t getEffectiveTool(TQObject *object) const;
    // The next object id, never reused.
    uint32_t allocateObjectId() { return m_next_id++; }
    // The object's script as the parser reads it (retained).
    TQStringRef copyScriptForParsing(TQObject *object) const;
    bool getLegacyAddressing() const { return m_legacy_addressing; }
    void setLegacyAddressing(bool on) { m_legacy_addressing = on; }
    TQStringRef getFileName() const { return m_file_name; }
    void setFileName(TQStringRef name);

    uint32_t getStackFlags() const { return m_stack_flags; }
    // Sets or clears the bits; false when nothing changed.
    bool setStackFlag(bool on, uint32_t bits);
    // Every object of the stack resolves its behaviour reference; false at
    // the first failure.
    bool resolveBehaviors();

    // ---- cards and controls: the least the card classes need; the stack's
    // own card ring, id cache and lookups replace these ----
    TQCard *getCards() const { return m_cards; }
    TQCard *getCurrentCard() const { return m_current_card; }
    void setCurrentCard(TQCard *card) { m_current_card = card; }
    // The stack owns the card: the first and current card, or linked after
    // the current card; "newCard" is sent to it.
    void addCard(TQCard *card);
    // Unlinks the card (the next one becomes current) and drops it from the
    // recent cards.
    void removeCard(TQCard *card);
    // Position 1 or less makes the card the first; past the end, the last.
    void moveCardToPosition(TQCard *card, uint32_t position);
    // The card's 1-based position; 0 when it is not in the ring.
    uint32_t getCardNumber(TQCard *card) const;
    TQCard *findCardById(uint32_t id) const;
    // The top-level controls.
    TQControl *getControls() const { return m_controls; }
    void appendControl(TQControl *control);
    void removeControl(TQControl *control);
    // The control of the type (49: any) and id among the stack's controls;
    // deep also searches inside groups.
    TQControl *findControlById(int32_t type, uint32_t id, bool deep) const;
    TQObject *findObjectById(int32_t type, uint32_t id) const;
    // Bit 18 of the flag word.
    bool getCantModify() const { return (getFlags() & 0x40000) != 0; }
    bool isEditingBackground() const { return m_editing_background; }
    void setEditingBackground(bool on) { m_editing_background = on; }
    bool getShowInvisibles() const { return m_show_invisibles; }
    void setShowInvisibles(bool on) { m_show_invisibles = on; }
    // 0 while the stack has no window.
    uint32_t getEffectiveMode() const { return 0; }

private:
    TQCard *m_cards = nullptr;
    TQCard *m_current_card = nullptr;
    TQControl *m_controls = nullptr;
    bool m_editing_background = false;
    bool m_show_invisibles = false;
    uint32_t m_next_id = 1002;
    bool m_legacy_addressing = false;
    TQStringRef m_file_name;
    uint32_t m_stack_flags = 0;
};
