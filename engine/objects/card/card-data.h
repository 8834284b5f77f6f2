// Three small structures that hang off cards: a control's per-card data
// record, the engine's list of recently visited cards and the pushed cards.
#pragma once

#include "engine/runtime/dllist.h"
#include "engine/runtime/object-handle.h"
#include "foundation/value.h"

#include <cstdint>

class TQCard;
class TQExecContext;
class TQFileHandle;
class TQObject;
class TQParagraph;
class TQStack;

// The per-card state of a control whose contents differ between cards: a
// button's hilite, a field's text. Card id 0 means shared by all cards.
class TQCardData : public TQDLList
{
public:
    explicit TQCardData(uint32_t id) : m_id(id) {}
    // Hilites, raw text and paragraphs are copied.
    TQCardData(const TQCardData &source);
    TQCardData &operator=(const TQCardData &) = delete;
    ~TQCardData() override;

    TQCardData *nextData() const { return static_cast<TQCardData *>(next()); }
    uint32_t getId() const { return m_id & 0x7FFFFFFF; }
    // Keeps the raw-text bit.
    void setId(uint32_t id) { m_id = (m_id & 0x80000000u) | (id & 0x7FFFFFFF); }
    bool isRawText() const { return (m_id & 0x80000000u) != 0; }
    bool getHilite() const { return m_data != 0; }
    void setHilite(bool on) { m_data = on ? 1 : 0; }
    // Takes over a raw text buffer (native characters, new[]), marking the
    // record as legacy text. Paragraphs are made from it once fields exist.
    void setRawText(char *text);
    const char *getRawText() const { return isRawText() && m_data > 1 ? reinterpret_cast<const char *>(m_data) : nullptr; }

    // ---- a field's text ----
    // The ring of paragraphs, split at line feeds from raw text on first
    // use; an empty record gets one empty paragraph. Null only when memory
    // runs out.
    TQParagraph *getParagraphs();
    // Takes the ring over (null: none), dropping raw text.
    void setParagraphs(TQParagraph *paragraphs);
    // The ring, now the caller's; the record holds none.
    TQParagraph *takeParagraphs();
    bool hasParagraphs() const { return m_paragraphs != nullptr; }
    // A field's per-card scroll records keep the vertical scroll instead.
    int32_t getScroll() const { return int32_t(uint32_t(m_data)); }
    void setScroll(int32_t scroll) { m_data = uintptr_t(uint32_t(scroll)); }

    // ---- the stored form, inside its control's record ----
    // The owner's tag (9 a button's, 11 a field's), the card id (written as
    // 0 for a single card, the raw-text bit kept), then a button's hilite or
    // a field's raw text or paragraph records. Statuses 0 success, 2 error,
    // 3 end of the data.
    [[nodiscard]] uint32_t save(TQFileHandle *handle, uint8_t tag, bool single_card, uint32_t version) const;
    // What follows the tag, which the owner has read. A field's paragraph
    // records run up to the first other byte, which is put back.
    [[nodiscard]] uint32_t load(TQFileHandle *handle, uint8_t tag, uint32_t version);

private:
    uint32_t m_id;
    // 0 or 1 for a hilite, a scroll, else a pointer to raw text.
    uintptr_t m_data = 0;
    TQParagraph *m_paragraphs = nullptr;
};

// The ring's records as their control stores them; with a card id only
// that card's record, under id 0 (a pickled card).
[[nodiscard]] uint32_t TQCardDataSaveRing(const TQCardData *ring, uint8_t tag, uint32_t card_id, TQFileHandle *handle,
                                         uint32_t version);
// Reads one record after its tag (which the owner has read) and appends it
// to the ring; nothing is appended on failure.
[[nodiscard]] uint32_t TQCardDataLoadIntoRing(TQFileHandle *handle, uint8_t tag, uint32_t version,
                                             TQCardData *&x_ring);
// Frees a ring of paragraphs.
void TQParagraphFreeRing(TQParagraph *&x_ring);
// A copy of a ring of paragraphs, or null.
TQParagraph *TQParagraphCopyRing(const TQParagraph *ring);

// Frees every record of the ring.
void TQCardDataFreeRing(TQCardData *&x_ring);
// A copy of the whole ring, or null (empty or out of memory).
TQCardData *TQCardDataCopyRing(const TQCardData *ring);

// An entry of the recent and pushed card lists.
class TQCardHandleEntry : public TQDLList
{
public:
    explicit TQCardHandleEntry(TQObjectHandle *card) : m_card(card != nullptr ? card->retain() : nullptr) {}
    TQCardHandleEntry(const TQCardHandleEntry &) = delete;
    TQCardHandleEntry &operator=(const TQCardHandleEntry &) = delete;
    ~TQCardHandleEntry() override
    {
        if (m_card != nullptr)
            m_card->release();
    }

    TQCardHandleEntry *nextEntry() const { return static_cast<TQCardHandleEntry *>(next()); }
    TQCardHandleEntry *prevEntry() const { return static_cast<TQCardHandleEntry *>(prev()); }
    // Null once the card is gone.
    TQCard *getCard() const;

private:
    TQObjectHandle *m_card;
};

constexpr uint16_t kTQCardHistoryLimit = 32;

// The most recently visited cards, newest first: the head's next is older,
// the head's previous wraps to the oldest.
class TQCardHistory
{
public:
    TQCardHistory() = default;
    TQCardHistory(const TQCardHistory &) = delete;
    TQCardHistory &operator=(const TQCardHistory &) = delete;
    ~TQCardHistory() { clear(); }

    void clear();
    void addCard(TQCard *card);
    // The card's entries and those of vanished cards; null: only the latter.
    void removeCard(TQCard *card);
    void removeStack(TQStack *stack);
    void trim();
    // Steps from the newest without moving: negative to older, positive to
    // newer (wrapping). Null on an empty list or a vanished card.
    TQCard *getCard(int32_t steps) const;
    // Moves the head by the steps and goes to its card, opening its stack
    // in its own mode as the default stack. False on an empty list.
    bool go(int32_t steps);
    // The remembered (oldest) entry, or the one after it (the newest).
    bool goRemembered(bool at_remembered);
    // The recent cards of the stack (or all) as lines: short names for 218,
    // else long ids.
    bool list(TQExecContext &ctxt, TQStack *stack, uint32_t name_property, TQStringRef &r_text) const;
    uint16_t getCount() const { return m_count; }

private:
    // Unlinks and frees one entry, keeping head and remembered valid.
    void removeEntry(TQCardHandleEntry *entry);
    void removeWhere(bool (*matches)(TQCardHandleEntry *, const void *), const void *context);

    TQCardHandleEntry *m_head = nullptr;
    TQCardHandleEntry *m_remembered = nullptr;
    uint16_t m_count = 0;
};

// The engine's recent cards.
extern TQCardHistory g_recent_cards;

// The pushed cards, newest first.
extern TQCardHandleEntry *g_pushed_cards;
void TQPushedCardsPush(TQCardHandleEntry *&x_list, TQCard *card);
// The newest pushed card (null when gone); an empty list answers the current
// card of the dispatch's first stack and changes nothing.
TQCard *TQPushedCardsPop(TQCardHandleEntry *&x_list);
void TQPushedCardsClear(TQCardHandleEntry *&x_list);

// Walks a ring of records; the body may not unlink the current one.
#define TQ_FOR_EACH_CARD_DATA(ring, var)                                                                     \
    for (TQCardData *var = (ring), *var##_first = (ring); var != nullptr;                                     \
         var = var->nextData() == var##_first ? nullptr : var->nextData())
