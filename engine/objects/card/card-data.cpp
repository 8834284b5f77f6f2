// The small structures that hang off cards: a control's per-card data, the
// recently visited cards and the pushed cards.
#include "engine/objects/card/card-data.h"

#include "engine/objects/card/card.h"
#include "engine/objects/field/paragraph.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/stackfile-stream.h"
#include "engine/script/exec-context.h"
#include "engine/script/property-ids.h"
#include "foundation/list.h"
#include "foundation/string.h"

#include <cstring>
#include <new>

// Keeps a control's per-card records and two lists of visited cards. A record's m_data holds
// either a small number (a hilite) or, when bit 31 of m_id is set, an owned text pointer; that
// text becomes a ring of paragraphs when getParagraphs first needs it. Records travel to and from
// a stack file through save and load, singly or as a ring. The visited and pushed lists hold card
// handles, not cards, so an entry can outlive its card and callers must expect a null card. The
// visited history is a ring whose head is the current position and whose next links lead to older
// visits.
TQCardHistory g_recent_cards;
TQCardHandleEntry *g_pushed_cards = nullptr;

// ---- per-card data ----

TQCardData::TQCardData(const TQCardData &source) : TQDLList(source), m_id(source.m_id)
{
    m_paragraphs = TQParagraphCopyRing(source.m_paragraphs);
    const char *t_raw = source.getRawText();
    if (t_raw == nullptr)
    {
        // A hilite is copied as a plain number. A record marked as text but holding none gets 0,
        // so the copy never shares a pointer with its source.
        m_data = source.isRawText() ? 0 : source.m_data;
        return;
    }
    size_t t_length = std::strlen(t_raw) + 1;
    char *t_copy = new (std::nothrow) char[t_length];
    if (t_copy == nullptr)
    {
        // Without its text the copy must lose the text mark, or m_data would later be read and
        // freed as a pointer.
        m_id &= 0x7FFFFFFF;
        return;
    }
    std::memcpy(t_copy, t_raw, t_length);
    m_data = reinterpret_cast<uintptr_t>(t_copy);
}

TQCardData::~TQCardData()
{
    // The mark is tested first because an unmarked m_data is a number, not memory to free.
    if (isRawText() && m_data > 1)
        delete[] reinterpret_cast<char *>(m_data);
    TQParagraphFreeRing(m_paragraphs);
}

// Ends because removeFromList moves x_ring on and leaves it null after the last paragraph; the
// caller's pointer is therefore null afterwards.
void TQParagraphFreeRing(TQParagraph *&x_ring)
{
    while (x_ring != nullptr)
    {
        TQParagraph *t_paragraph = x_ring;
        t_paragraph->removeFromList(x_ring);
        delete t_paragraph;
    }
}

// Null means either an empty source or a failed allocation; a partly made copy is freed, so the
// result is the whole ring or nothing.
TQParagraph *TQParagraphCopyRing(const TQParagraph *ring)
{
    if (ring == nullptr)
        return nullptr;
    TQParagraph *t_copy = nullptr;
    const TQParagraph *t_paragraph = ring;
    do
    {
        TQParagraph *t_new = new (std::nothrow) TQParagraph(*t_paragraph);
        if (t_new == nullptr)
        {
            TQParagraphFreeRing(t_copy);
            return nullptr;
        }
        t_new->appendToList(t_copy);
        t_paragraph = t_paragraph->nextParagraph();
    } while (t_paragraph != ring);
    return t_copy;
}

// Converts raw text on first use and keeps the ring, which the record still owns. The text splits
// at line feeds: "ab\n\ncd" gives "ab", an empty paragraph and "cd", and "x\n" gives "x" and an
// empty one. No text at all gives one empty paragraph, so null means only that memory ran out.
TQParagraph *TQCardData::getParagraphs()
{
    if (m_paragraphs != nullptr)
        return m_paragraphs;
    const char *t_raw = getRawText();
    const char *t_from = t_raw != nullptr ? t_raw : "";
    for (;;)
    {
        const char *t_end = std::strchr(t_from, '\n');
        size_t t_count = t_end != nullptr ? size_t(t_end - t_from) : std::strlen(t_from);
        std::u16string t_text;
        t_text.reserve(t_count);
        // The step through uint8_t stops sign extension: byte 0xE9 becomes U+00E9, where a signed
        // char would give 0xFFE9.
        for (size_t i = 0; i < t_count; i++)
            t_text.push_back(char16_t(uint8_t(t_from[i])));
        TQParagraph *t_paragraph = new (std::nothrow) TQParagraph;
        if (t_paragraph == nullptr)
        {
            TQParagraphFreeRing(m_paragraphs);
            return nullptr;
        }
        t_paragraph->setText(t_text);
        t_paragraph->appendToList(m_paragraphs);
        if (t_end == nullptr)
            break;
        t_from = t_end + 1;
    }
    // The text goes only now, because t_from points into it during the loop. When an allocation
    // fails earlier, the text is still in place and a later call can try again.
    if (isRawText())
    {
        delete[] reinterpret_cast<char *>(m_data);
        m_data = 0;
        m_id &= 0x7FFFFFFF;
    }
    return m_paragraphs;
}

// Takes ownership of the ring and frees the old ring and text. Passing the ring already held is
// allowed and frees nothing.
void TQCardData::setParagraphs(TQParagraph *paragraphs)
{
    if (isRawText() && m_data > 1)
        delete[] reinterpret_cast<char *>(m_data);
    if (isRawText())
        m_data = 0;
    // The mark is cleared after both tests of isRawText above, which depend on it. A hilite number
    // in m_data is left as it was.
    m_id &= 0x7FFFFFFF;
    if (paragraphs != m_paragraphs)
        TQParagraphFreeRing(m_paragraphs);
    m_paragraphs = paragraphs;
}

// The caller now owns the ring and must free it. Raw text is not converted here, so a record that
// holds only text answers null and keeps it.
TQParagraph *TQCardData::takeParagraphs()
{
    TQParagraph *t_paragraphs = m_paragraphs;
    m_paragraphs = nullptr;
    return t_paragraphs;
}

// Takes ownership of the text, which must come from new char[] because it is released with
// delete[].
void TQCardData::setRawText(char *text)
{
    if (isRawText() && m_data > 1)
        delete[] reinterpret_cast<char *>(m_data);
    m_data = reinterpret_cast<uintptr_t>(text);
    m_id |= 0x80000000u;
}

uint32_t TQCardData::save(TQFileHandle *handle, uint8_t tag, bool single_card, uint32_t version) const
{
    // A record saved for one card alone drops its card id but keeps the text mark, since load
    // needs it to know what follows: 0x800003ED is written as 0x80000000, and 0x3ED as 0.
    uint32_t t_id = single_card ? m_id & 0x80000000u : m_id;
    uint32_t t_status = TQFileHandleWriteUInt8(tag, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleWriteUInt32(t_id, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    if (tag == kTQRecordTagButtonCardData)
        return TQFileHandleWriteUInt8(getHilite() ? 1 : 0, handle);
    if (isRawText())
        return TQFileHandleWriteCString(getRawText(), 4, handle);
    if (m_paragraphs == nullptr)
        return kTQStreamStatusSuccess;
    TQParagraph *t_paragraph = m_paragraphs;
    do
    {
        t_status = t_paragraph->save(handle, version);
        t_paragraph = t_paragraph->nextParagraph();
    } while (t_status == kTQStreamStatusSuccess && t_paragraph != m_paragraphs);
    return t_status;
}

// Expects the tag to have been read already. The layout follows from the tag and id: one hilite
// byte for a button, a string when bit 31 of the id is set, else paragraphs until another tag or
// the end.
uint32_t TQCardData::load(TQFileHandle *handle, uint8_t tag, uint32_t version)
{
    uint32_t t_id;
    uint32_t t_status = TQFileHandleReadUInt32(t_id, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    // What the record held before goes.
    if (isRawText() && m_data > 1)
        delete[] reinterpret_cast<char *>(m_data);
    m_id &= 0x7FFFFFFF;
    // Zeroed so that setRawText below, which runs once m_id again carries the text mark, finds no
    // old pointer to free.
    m_data = 0;
    TQParagraphFreeRing(m_paragraphs);
    if (tag == kTQRecordTagButtonCardData)
    {
        uint8_t t_hilite;
        t_status = TQFileHandleReadUInt8(t_hilite, handle);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
        // Bit 31 is masked off so that a hilite of 1 can never be taken for a text pointer.
        m_id = t_id & 0x7FFFFFFF;
        m_data = t_hilite != 0 ? 1 : 0;
        return kTQStreamStatusSuccess;
    }
    if ((t_id & 0x80000000u) != 0)
    {
        char *t_text = nullptr;
        t_status = TQFileHandleReadCString(4, t_text, handle);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
        m_id = t_id;
        setRawText(t_text);
        return kTQStreamStatusSuccess;
    }
    m_id = t_id;
    for (;;)
    {
        // A record may end its stream.
        if (TQFileHandleIsAtEnd(handle))
            return kTQStreamStatusSuccess;
        uint8_t t_next;
        t_status = TQFileHandleReadUInt8(t_next, handle);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
        // Paragraphs have no count in front, so the first foreign tag ends them. Seeking back one
        // byte leaves that tag for whoever reads the next record.
        if (t_next != kTQRecordTagParagraph && t_next != kTQRecordTagParagraphNew)
            return TQFileHandleSeekCurrent(handle, -1);
        TQParagraph *t_paragraph = new (std::nothrow) TQParagraph;
        if (t_paragraph == nullptr)
            return kTQStreamStatusError;
        t_status = t_paragraph->load(handle, version, t_next == kTQRecordTagParagraphNew);
        if (t_status != kTQStreamStatusSuccess)
        {
            delete t_paragraph;
            return t_status;
        }
        t_paragraph->appendToList(m_paragraphs);
    }
}

// With card_id 0 every record is written with its id. With another value only the first matching
// record is written, without its id; no match writes nothing and still succeeds.
uint32_t TQCardDataSaveRing(const TQCardData *ring, uint8_t tag, uint32_t card_id, TQFileHandle *handle,
                            uint32_t version)
{
    TQ_FOR_EACH_CARD_DATA(const_cast<TQCardData *>(ring), t_record)
    {
        if (card_id != 0 && t_record->getId() != card_id)
            continue;
        uint32_t t_status = t_record->save(handle, tag, card_id != 0, version);
        if (t_status != kTQStreamStatusSuccess || card_id != 0)
            return t_status;
    }
    return kTQStreamStatusSuccess;
}

void TQCardDataFreeRing(TQCardData *&x_ring)
{
    while (x_ring != nullptr)
    {
        TQCardData *t_record = x_ring;
        t_record->removeFromList(x_ring);
        delete t_record;
    }
}

// The record joins the ring only after a complete load, so a failure leaves the ring as it was,
// and deleting the record frees any paragraphs already read.
uint32_t TQCardDataLoadIntoRing(TQFileHandle *handle, uint8_t tag, uint32_t version, TQCardData *&x_ring)
{
    TQCardData *t_record = new (std::nothrow) TQCardData(0);
    if (t_record == nullptr)
        return kTQStreamStatusError;
    uint32_t t_status = t_record->load(handle, tag, version);
    if (t_status != kTQStreamStatusSuccess)
    {
        delete t_record;
        return t_status;
    }
    t_record->appendToList(x_ring);
    return kTQStreamStatusSuccess;
}

// As with paragraphs, null stands for both an empty ring and a failed allocation.
TQCardData *TQCardDataCopyRing(const TQCardData *ring)
{
    TQCardData *t_copy = nullptr;
    if (ring == nullptr)
        return nullptr;
    const TQCardData *t_record = ring;
    do
    {
        TQCardData *t_new = new (std::nothrow) TQCardData(*t_record);
        if (t_new == nullptr)
        {
            TQCardDataFreeRing(t_copy);
            return nullptr;
        }
        t_new->appendToList(t_copy);
        t_record = t_record->nextData();
    } while (t_record != ring);
    return t_copy;
}

// ---- entries ----

TQCard *TQCardHandleEntry::getCard() const
{
    // The type is checked before the cast, and a handle whose object is gone gives null.
    TQObject *t_card = m_card != nullptr ? m_card->get() : nullptr;
    return t_card != nullptr && t_card->getType() == kTQObjectTypeCard ? static_cast<TQCard *>(t_card) : nullptr;
}

// ---- recent cards ----

void TQCardHistory::clear()
{
    while (m_head != nullptr)
    {
        TQCardHandleEntry *t_entry = m_head;
        t_entry->removeFromList(m_head);
        delete t_entry;
    }
    m_remembered = nullptr;
    m_count = 0;
}

void TQCardHistory::removeEntry(TQCardHandleEntry *entry)
{
    // Done before the unlinking, while the entry's links still hold. The mark passes to the next
    // older entry, or to null when this was the last one.
    if (entry == m_remembered)
        m_remembered = entry->nextEntry() != entry ? entry->nextEntry() : nullptr;
    entry->removeFromList(m_head);
    delete entry;
    m_count--;
}

void TQCardHistory::removeWhere(bool (*matches)(TQCardHandleEntry *, const void *), const void *context)
{
    if (m_head == nullptr)
        return;
    // Walk from the oldest back to the head, so removals never skip one.
    TQCardHandleEntry *t_entry = m_head->prevEntry();
    for (;;)
    {
        // Settled before the removal, because removing the head moves m_head and a later
        // comparison would miss the end of the walk. The neighbour is read early too, as the entry
        // may be deleted.
        bool t_last = t_entry == m_head;
        TQCardHandleEntry *t_newer = t_entry->prevEntry();
        if (matches(t_entry, context))
            removeEntry(t_entry);
        if (t_last || m_head == nullptr)
            break;
        t_entry = t_newer;
    }
}

// Entries of vanished cards go first, so they never push out live ones. Then entries drop from
// behind the head until the count is within the limit.
void TQCardHistory::trim()
{
    removeWhere([](TQCardHandleEntry *entry, const void *) { return entry->getCard() == nullptr; }, nullptr);
    while (m_count > kTQCardHistoryLimit && m_head != nullptr)
    {
        TQCardHandleEntry *t_oldest = m_head->prevEntry();
        bool t_was_remembered = t_oldest == m_remembered;
        removeEntry(t_oldest);
        if (t_was_remembered)
            m_remembered = m_head;
    }
}

// Trims even when nothing is added, so a null card or locked history still clears dead entries.
// Only a repeat of the head is skipped: visiting A, B, A makes three entries. After go(-1) from C
// in the ring C, B, A, adding D gives D, B, A, C; nothing is cut off, but C is now the first to be
// trimmed.
void TQCardHistory::addCard(TQCard *card)
{
    trim();
    if (card == nullptr || card->getHandle() == nullptr)
        return;
    if (m_head != nullptr && m_head->getCard() == card)
        return;
    if (g_lockrecent)
        return;
    TQCardHandleEntry *t_entry = new (std::nothrow) TQCardHandleEntry(card->getHandle());
    if (t_entry == nullptr)
        return;
    bool t_was_empty = m_head == nullptr;
    t_entry->prependToList(m_head);
    if (t_was_empty)
        m_remembered = t_entry;
    m_count++;
    if (m_count > kTQCardHistoryLimit)
        trim();
}

// A null card removes only the entries whose cards are gone.
void TQCardHistory::removeCard(TQCard *card)
{
    removeWhere(
        [](TQCardHandleEntry *entry, const void *context) {
            TQCard *t_card = entry->getCard();
            return t_card == nullptr || (context != nullptr && t_card == context);
        },
        card);
}

void TQCardHistory::removeStack(TQStack *stack)
{
    removeWhere(
        [](TQCardHandleEntry *entry, const void *context) {
            TQCard *t_card = entry->getCard();
            // The null test matters here: without it, a null stack would match cards that have no
            // owner.
            return t_card == nullptr || (context != nullptr && t_card->getOwner() == context);
        },
        stack);
}

// Negative steps go to older entries, positive to newer, without moving the head. The ring wraps,
// so with three entries -4 gives the same card as -1.
TQCard *TQCardHistory::getCard(int32_t steps) const
{
    if (m_head == nullptr)
        return nullptr;
    TQCardHandleEntry *t_entry = m_head;
    for (int32_t i = steps; i < 0; i++)
        t_entry = t_entry->nextEntry();
    for (int32_t i = steps; i > 0; i--)
        t_entry = t_entry->prevEntry();
    return t_entry->getCard();
}

namespace
{

// A stack imported from a HyperCard stack (the "hcstack" flag).
constexpr uint32_t kHcStackFlag = 0x800000;

// The card becomes current in its stack, which opens in its own mode and
// becomes the default stack.
bool GoToHistoryCard(TQCard *card)
{
    if (card == nullptr)
        return false;
    TQStack *t_stack = card->getStackObject();
    if (t_stack == nullptr)
        return false;
    TQObject *t_default = g_default_stack != nullptr ? g_default_stack->get() : nullptr;
    if (t_default != nullptr && t_default != t_stack && t_default->getType() == kTQObjectTypeStack &&
        (t_default->getFlags() & kHcStackFlag) != 0)
        t_default->close();
    // The stack is opened only when it accepted the card. The default stack is set below in either
    // case.
    bool t_ok = t_stack->gotoCardIfAllowed(card, true, false) && t_stack->openInMode(kTQWindowModeDefault);
    TQObjectHandleAssign(g_default_stack, t_stack);
    return t_ok;
}

}  // namespace

// Moves the head itself, unlike getCard, and it stays moved even when the card is gone or the move
// is refused.
bool TQCardHistory::go(int32_t steps)
{
    if (m_head == nullptr)
        return false;
    for (int32_t i = steps; i < 0; i++)
        m_head = m_head->nextEntry();
    for (int32_t i = steps; i > 0; i--)
        m_head = m_head->prevEntry();
    return GoToHistoryCard(m_head->getCard());
}

bool TQCardHistory::goRemembered(bool at_remembered)
{
    if (m_remembered == nullptr)
        return false;
    // Otherwise the entry just older than the remembered one; in a ring of one that is the same
    // entry.
    m_head = at_remembered ? m_remembered : m_remembered->nextEntry();
    return GoToHistoryCard(m_head->getCard());
}

// Starts at the head, so after go the list begins with the card gone to. A null stack lists all
// cards, and any property other than the short name gives long ids.
bool TQCardHistory::list(TQExecContext &ctxt, TQStack *stack, uint32_t name_property, TQStringRef &r_text) const
{
    TQListRef t_list = nullptr;
    if (!TQListCreateMutableWithDelimiterChar('\n', t_list))
    {
        ctxt.status = kTQExecStatusError;
        return false;
    }
    bool t_ok = true;
    if (m_head != nullptr)
    {
        TQCardHandleEntry *t_entry = m_head;
        do
        {
            TQCard *t_card = t_entry->getCard();
            if (t_card != nullptr && (stack == nullptr || t_card->getOwner() == stack))
            {
                TQStringRef t_name = nullptr;
                uint32_t t_form = name_property == kTQPropertyShortName ? kTQPropertyShortName : kTQPropertyLongId;
                t_ok = t_card->getNameProperty(t_form, false, t_name) && TQListAppend(t_list, t_name);
                if (t_name != nullptr)
                    TQValueRelease(t_name);
            }
            t_entry = t_entry->nextEntry();
        } while (t_ok && t_entry != m_head);
    }
    if (t_ok && TQListCopyAsStringAndRelease(t_list, r_text))
        return true;
    // Reached only while the list is still held, since the successful copy above has already
    // released it.
    TQValueRelease(t_list);
    ctxt.status = kTQExecStatusError;
    return false;
}

// ---- pushed cards ----

void TQPushedCardsPush(TQCardHandleEntry *&x_list, TQCard *card)
{
    if (card == nullptr || card->getHandle() == nullptr)
        return;
    TQCardHandleEntry *t_entry = new (std::nothrow) TQCardHandleEntry(card->getHandle());
    if (t_entry != nullptr)
        t_entry->prependToList(x_list);
}

// Takes the latest push first. An empty list answers the current card of the first open stack,
// while a popped entry whose card is gone answers null and is used up.
TQCard *TQPushedCardsPop(TQCardHandleEntry *&x_list)
{
    if (x_list == nullptr)
    {
        TQStack *t_stack = g_dispatch != nullptr ? g_dispatch->getStacks() : nullptr;
        return t_stack != nullptr ? static_cast<TQCard *>(t_stack->getCurrentCard()) : nullptr;
    }
    TQCardHandleEntry *t_entry = x_list;
    t_entry->removeFromList(x_list);
    // Read before the entry is deleted, because the card is reached through the entry's handle.
    TQCard *t_card = t_entry->getCard();
    delete t_entry;
    return t_card;
}

void TQPushedCardsClear(TQCardHandleEntry *&x_list)
{
    while (x_list != nullptr)
    {
        TQCardHandleEntry *t_entry = x_list;
        t_entry->removeFromList(x_list);
        delete t_entry;
    }
}
