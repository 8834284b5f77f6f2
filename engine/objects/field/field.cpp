// The field: construction, copies, card text, fonts, layout and its record.
#include "engine/objects/field/field.h"

#include "engine/objects/card/card-data.h"
#include "engine/objects/card/card.h"
#include "engine/objects/image/image-object.h"
#include "engine/objects/object/object-record.h"
#include "engine/objects/object/object-stream.h"
#include "engine/objects/scrollbar/scrollbar.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/stackfile-stream.h"
#include "engine/script/exec-context.h"
#include "engine/script/property-ids.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <algorithm>
#include <climits>
#include <new>
#include <string>
#include <vector>

// Keeps a field's text as a ring of TQCardData records, one per card id, with id 0 for text shared
// by cards, and moves one record's paragraphs in and out of view as cards change. While the field
// is open, the record at the head of m_card_texts is the one on screen and m_paragraphs points at
// its paragraphs; storeShownParagraphs writes that pointer back before code reads the ring. open
// picks the record, lays it out and restores the scroll kept in the separate m_card_scrolls ring,
// and close undoes this. A card change may open the field a second time before the first close, so
// m_saved_paragraphs holds the outgoing text in between. Saving and loading walk the same data in
// one fixed order, and the functions at the end turn tab stops and alignments into lists of text
// and back.
TQField *g_template_field = nullptr;

namespace
{

// Used for all four margins of a new field; loadRecord replaces them with the stored ones.
constexpr int16_t kFieldMargin = 8;
constexpr int16_t kFocusBorderWidth = 2;
constexpr uint32_t kFieldInitialFlags = 0x22000;
// State bits, one per scrollbar. While a bit is set the field still points at the scrollbar but
// does not open, close or delete it.
constexpr uint32_t kStateVScrollbarNotOwn = 0x400000;
constexpr uint32_t kStateHScrollbarNotOwn = 0x800000;

// Retained object handles, not plain pointers, so reading one goes through Get, which answers null
// when there is no field behind it. The last close of a field clears those that point at it.
TQObjectHandle *s_active_field = nullptr;
TQObjectHandle *s_found_field = nullptr;
TQObjectHandle *s_clicked_field = nullptr;

// Puts a new handle in the slot, or null for a null field. The slot owns one reference, which it
// gives up here.
void Assign(TQObjectHandle *&x_slot, TQField *field)
{
    // Retain before release: when the same field is set again both handles are one, and releasing
    // first could drop its last reference.
    TQObjectHandle *t_new = field != nullptr && field->getHandle() != nullptr ? field->getHandle()->retain() : nullptr;
    if (x_slot != nullptr)
        x_slot->release();
    x_slot = t_new;
}

// Reads a slot back as a field. An empty slot, a handle with no object and an object of another
// type all give null, and the type test must come before the cast.
TQField *Get(TQObjectHandle *slot)
{
    TQObject *t_object = slot != nullptr ? slot->get() : nullptr;
    return t_object != nullptr && t_object->getType() == kTQObjectTypeField ? static_cast<TQField *>(t_object) : nullptr;
}

// Empties the slot if it holds this field and leaves it alone if another field has taken it since.
void ClearIfThis(TQObjectHandle *&x_slot, TQField *field)
{
    if (Get(x_slot) == field)
        Assign(x_slot, nullptr);
}

// Whether the card holds the field, or the outermost group that holds it.
bool CardShows(TQStack *stack, uint32_t card_id, TQObject *field)
{
    TQObject *t_card = stack != nullptr ? stack->getCardById(card_id) : nullptr;
    if (t_card == nullptr || t_card->getType() != kTQObjectTypeCard)
        return false;
    // A card lists its top-level controls, so climb through the owners until one is not a group.
    // For a field in group 5 inside group 3 on a card, the id looked up is 3.
    TQObject *t_top = field;
    while (t_top->getOwner() != nullptr && t_top->getOwner()->getType() == kTQObjectTypeGroup)
        t_top = t_top->getOwner();
    return static_cast<TQCard *>(t_card)->hasControlId(t_top->getId());
}

}  // namespace

TQField *TQFieldGetActive()
{
    return Get(s_active_field);
}

TQField *TQFieldGetFound()
{
    return Get(s_found_field);
}

TQField *TQFieldGetClicked()
{
    return Get(s_clicked_field);
}

void TQFieldSetActive(TQField *field)
{
    Assign(s_active_field, field);
}

void TQFieldSetFound(TQField *field)
{
    Assign(s_found_field, field);
}

void TQFieldSetClicked(TQField *field)
{
    Assign(s_clicked_field, field);
}

// ---- life cycle ----

TQField::TQField() : m_scrollbar_width(int16_t(g_default_scrollbar_width)), m_label(TQValueRetain(kTQEmptyString))
{
    // The field starts with these flags before anything else is set; loadRecord and the property
    // setters change them later.
    setFlag(true, kFieldInitialFlags);
    TQControl::setMargins(TQControlMargins{true, kFieldMargin, kFieldMargin, kFieldMargin, kFieldMargin});
}

// Copies the stored texts, settings and scrollbars of the source. It reads the source's record
// ring and not its m_paragraphs, so clone writes the shown paragraphs back first.
TQField::TQField(const TQField &source)
    : TQControl(source), m_first_indent(source.m_first_indent), m_scrollbar_width(source.m_scrollbar_width),
      m_label(TQValueRetain(source.m_label)), m_text_direction(source.m_text_direction),
      m_cursor_movement(source.m_cursor_movement), m_keyboard_types(source.m_keyboard_types)
{
    // Both setters free the current array before copying, so these members must already hold their
    // initial null values here. The copy gets arrays of its own, and the tab stop flag is set
    // again from the count.
    setTabStops(source.m_tab_stops, source.m_tab_stop_count);
    setTabAligns(source.m_tab_aligns, source.m_tab_align_count);
    m_card_texts = TQCardDataCopyRing(source.m_card_texts);
    // Copied paragraphs must name this field as parent, not the source. Records without paragraphs
    // are passed over, and hasParagraphs is asked first for that reason.
    TQ_FOR_EACH_CARD_DATA(m_card_texts, t_record)
    {
        TQFieldForEachParagraph(t_record->hasParagraphs() ? t_record->getParagraphs() : nullptr,
                         [this](TQParagraph *p) { p->setParent(this); });
    }
    // Runs once for the horizontal scrollbar and once for the vertical. A scrollbar that cannot be
    // cloned is left out and the copy still goes ahead.
    for (bool t_vertical : {false, true})
    {
        TQControl *t_source = t_vertical ? source.m_v_scrollbar : source.m_h_scrollbar;
        TQControl *t_copy = t_source != nullptr ? t_source->clone(false, kTQCreationPlaceAsIs, false) : nullptr;
        if (t_copy == nullptr)
            continue;
        // The scrollbar takes these three looks from the field, so a copy is drawn and disabled in
        // step with its field.
        for (uint32_t t_flag : {kTQObjectFlagThreeD, kTQObjectFlagOpaque, kTQObjectFlagDisabled})
            t_copy->setFlag((getFlags() & t_flag) != 0, t_flag);
        adoptScrollbar(t_copy, t_vertical);
    }
    // Scrollbars that were not the source's own are this field's.
    setState(false, 0x10 | kStateVScrollbarNotOwn | kStateHScrollbarNotOwn);
    // The copy starts unscrolled, with its text directly below the top margin.
    m_top_y = m_focused_y = m_first_selected_y = getTopMargin();
}

// Closes first, then frees. close puts the shown paragraphs back into the head record, so that
// freeing the ring covers them too.
TQField::~TQField()
{
    TQFieldForgetClickedLink(this);
    // close lowers the count by one, so a field opened twice by a card change needs two rounds.
    while (getOpenCount() != 0)
        close();
    TQCardDataFreeRing(m_card_texts);
    TQ_FOR_EACH_CARD_DATA(m_card_scrolls, t_record)
    {
        t_record->setScroll(0);
    }
    TQCardDataFreeRing(m_card_scrolls);
    for (bool t_vertical : {false, true})
    {
        TQControl *t_scrollbar = t_vertical ? m_v_scrollbar : m_h_scrollbar;
        if (t_scrollbar == nullptr)
            continue;
        // Cleared for both kinds of scrollbar: one that is not the field's own outlives it and
        // would otherwise keep pointing at a deleted field.
        if (t_scrollbar->getType() == kTQObjectTypeScrollbar)
            static_cast<TQScrollbar *>(t_scrollbar)->setEmbeddingOwner(nullptr);
        if ((getState() & (t_vertical ? kStateVScrollbarNotOwn : kStateHScrollbarNotOwn)) == 0)
            delete t_scrollbar;
    }
    m_v_scrollbar = m_h_scrollbar = nullptr;
    delete[] m_tab_stops;
    delete[] m_tab_aligns;
    TQValueRelease(m_label);
}

// Gives null when memory runs out. Without place the copy is handed back unplaced, and putting it
// somewhere is up to the caller.
TQControl *TQField::clone(bool place, uint32_t creation_code, bool hidden)
{
    // The copy constructor copies the record ring, so text still held in m_paragraphs must be in
    // the ring by then.
    if (getOpenCount() != 0)
        storeShownParagraphs();
    TQField *t_copy = new (std::nothrow) TQField(*this);
    if (t_copy == nullptr)
        return nullptr;
    if (place)
        t_copy->placeNew(creation_code, hidden);
    return t_copy;
}

// Makes the scrollbar part of the field and stores it in the member for its direction. It does not
// free a scrollbar already there, so that member should be empty. The not-own bits stay as they
// are; with them clear, the destructor deletes what was adopted.
void TQField::adoptScrollbar(TQControl *scrollbar, bool vertical)
{
    scrollbar->setOwner(this);
    // Its tools and keys are the field's; its redraws go through the field.
    scrollbar->setState(true, kTQObjectStateRefuseMessages);
    if (scrollbar->getType() == kTQObjectTypeScrollbar)
    {
        TQScrollbar *t_scrollbar = static_cast<TQScrollbar *>(scrollbar);
        t_scrollbar->setEmbedded(true);
        t_scrollbar->setEmbeddingOwner(this);
    }
    (vertical ? m_v_scrollbar : m_h_scrollbar) = scrollbar;
}

// Forgets a scrollbar without deleting or closing it. The not-own bit goes with it, so that a
// scrollbar adopted later counts as the field's own. Null, or a scrollbar of another field,
// changes nothing.
void TQField::detachScrollbar(TQControl *scrollbar)
{
    if (scrollbar == nullptr)
        return;
    if (scrollbar == m_h_scrollbar)
    {
        m_h_scrollbar = nullptr;
        setState(false, kStateHScrollbarNotOwn);
    }
    if (scrollbar == m_v_scrollbar)
    {
        m_v_scrollbar = nullptr;
        setState(false, kStateVScrollbarNotOwn);
    }
}

// Visits the paragraphs of the stored texts and stops with false as soon as the visitor refuses.
bool TQField::visitChildren(uint32_t options, uint32_t part, TQObjectVisitor *visitor)
{
    if (getOpenCount() != 0)
        storeShownParagraphs();
    bool t_shared = (getFlags() & kTQFieldFlagSharedText) != 0;
    TQ_FOR_EACH_CARD_DATA(m_card_texts, t_record)
    {
        // A shared field visits just record 0, whatever part says. Otherwise part 0 takes in the
        // texts of all cards, and part 12 just the record with id 12.
        if (t_shared ? t_record->getId() != 0 : part != 0 && t_record->getId() != part)
            continue;
        if (!TQParagraphVisitRing(t_record->getParagraphs(), options, part, visitor))
            return false;
    }
    return true;
}

// The first match wins. A class set on the field itself comes first, then list behavior, then
// locked text without an opaque background. A locked but opaque field that is no list gets 7.
uint32_t TQField::getThemeClass() const
{
    uint32_t t_own = TQControl::getThemeClass();
    if (t_own != 0)
        return t_own;
    uint32_t t_flags = getFlags();
    if ((t_flags & kTQFieldFlagListBehavior) != 0)
        return 8;
    if ((t_flags & kTQFieldFlagLockText) != 0 && (t_flags & kTQObjectFlagOpaque) == 0)
        return 6;
    return 7;
}

// Reduces the ring to its head record, filed under the current card, or under 0 when the text is
// shared. With records 12, 7 and 9 and 12 at the head, 7 and 9 are freed.
void TQField::keepCurrentCardData()
{
    // Not while a nested open holds a second card's paragraphs.
    if (m_saved_paragraphs != nullptr)
        return;
    if (getOpenCount() != 0)
        storeShownParagraphs();
    TQCardData *t_kept = m_card_texts;
    if (t_kept == nullptr)
        return;
    // Taken out of the ring before the rest is freed, or the kept text would be freed along with
    // the others.
    t_kept->removeFromList(m_card_texts);
    TQCardDataFreeRing(m_card_texts);
    m_card_texts = nullptr;
    t_kept->setId((getFlags() & kTQFieldFlagSharedText) != 0 ? 0 : currentCardId());
    t_kept->prependToList(m_card_texts);
    TQFieldForEachParagraph(t_kept->getParagraphs(), [this](TQParagraph *p) { p->setParent(this); });
    if (getOpenCount() != 0)
    {
        resetSelection();
        layoutAll(true);
    }
}

// Tells the shown paragraphs about the image and answers whether one of them used it. Layout and
// redraw wait until the whole ring has been walked, so they run once however many paragraphs
// changed. A closed field has no m_paragraphs and answers false.
bool TQField::imageSourceChanged(TQObject *image, bool drop)
{
    bool t_any = false;
    TQFieldForEachParagraph(m_paragraphs, [&](TQParagraph *p) {
        if (p->detachImage(image, drop))
            t_any = true;
    });
    if (t_any && getOpenCount() != 0)
    {
        layoutAll(true);
        layerRedrawAll();
    }
    return t_any;
}

bool TQField::imageChanged(TQImage *image, bool deleting)
{
    // Kept in a variable so that both checks run. Joined in one expression with the patterns
    // first, a change there would skip the paragraphs.
    bool t_patterned = imagePatternsChanged(image, deleting);
    return imageSourceChanged(image, deleting) || t_patterned;
}

// ---- settings ----

void TQField::setTabStops(const uint16_t *stops, uint16_t count)
{
    // The old array goes first, so stops must not point into m_tab_stops. The caller keeps its own
    // array. A zero count, a null array or a failed allocation leaves the field without tab stops.
    delete[] m_tab_stops;
    m_tab_stops = nullptr;
    m_tab_stop_count = 0;
    if (count != 0 && stops != nullptr)
    {
        m_tab_stops = new (std::nothrow) uint16_t[count];
        if (m_tab_stops != nullptr)
        {
            std::copy(stops, stops + count, m_tab_stops);
            m_tab_stop_count = count;
        }
    }
    // The flag follows the count because saveRecord writes, and loadRecord reads, the table of
    // stops only when the flag is set. If the two disagreed, the rest of the record would be read
    // from the wrong place.
    setFlag(m_tab_stop_count != 0, kTQFieldFlagTabStops);
}

// Copies the codes, as setTabStops does the stops, so codes must not point into m_tab_aligns and
// stays the caller's to free. No flag goes with them: the count alone decides whether
// saveExtendedData writes them.
void TQField::setTabAligns(const int32_t *codes, uint16_t count)
{
    delete[] m_tab_aligns;
    m_tab_aligns = nullptr;
    m_tab_align_count = 0;
    if (count == 0 || codes == nullptr)
        return;
    m_tab_aligns = new (std::nothrow) int32_t[count];
    if (m_tab_aligns == nullptr)
        return;
    std::copy(codes, codes + count, m_tab_aligns);
    m_tab_align_count = count;
}

// Works the style out from flags, in order of precedence. A vertical scrollbar gives 0 whatever
// else is set, and an opaque field with both shadow and border gives 3, as the shadow is tested
// first.
uint32_t TQField::getStyle() const
{
    uint32_t t_flags = getFlags();
    if ((t_flags & kTQFieldFlagVScrollbar) != 0)
        return 0;
    if ((t_flags & kTQObjectFlagOpaque) == 0)
        return 2;
    if ((t_flags & kTQObjectFlagShadow) != 0)
        return 3;
    if ((t_flags & kTQObjectFlagShowBorder) != 0)
        return 1;
    return 4;
}

// Turning sharing off just clears the flag; the text stays in record 0. Turning it on needs a
// record 0, so one is found or made from the card's own text before the flag is set.
void TQField::setSharedText(bool on)
{
    if (!on)
    {
        setFlag(false, kTQFieldFlagSharedText);
        return;
    }
    if ((getFlags() & kTQFieldFlagSharedText) != 0)
        return;
    bool t_has_shared = false;
    TQ_FOR_EACH_CARD_DATA(m_card_texts, t_record)
    {
        if (t_record->getId() == 0)
            t_has_shared = true;
    }
    if (!t_has_shared)
    {
        // There is no shared text yet, so the current card's becomes it by changing its id to 0.
        // An open field has that record at the head; a closed one has to look it up. The flag must
        // still be off here, or findCardText would search for id 0 and find nothing.
        TQCardData *t_record = getOpenCount() != 0 ? m_card_texts : findCardText(m_card_texts, currentCardId(), false);
        if (t_record != nullptr)
        {
            t_record->setId(0);
            t_record->moveToHead(m_card_texts);
        }
    }
    else if (getOpenCount() != 0 && m_card_texts != nullptr && m_card_texts->getId() != 0)
    {
        // The shared text takes the place of the card's on screen.
        closeParagraphs(m_paragraphs);
        TQCardData *t_shared = nullptr;
        TQ_FOR_EACH_CARD_DATA(m_card_texts, t_record)
        {
            if (t_record->getId() == 0)
                t_shared = t_record;
        }
        // The loop above found a record with id 0, so t_shared is not null. It moves to the head
        // because that is where the rest of the class expects the shown record.
        t_shared->moveToHead(m_card_texts);
        m_paragraphs = t_shared->getParagraphs();
        attachParagraphs(m_paragraphs);
    }
    setFlag(true, kTQFieldFlagSharedText);
    if (getOpenCount() != 0)
        layerRedrawAll();
}

// Sends textChanged to the field's script and signals the text property. The state bit is set
// while the handler runs, so a handler that itself changes the text does not set off another
// message.
void TQField::notifyTextChanged()
{
    if ((getState() & kTQFieldStateSendingTextChanged) != 0)
        return;
    signalPropertyChanged(kTQPropertyText);
    setState(true, kTQFieldStateSendingTextChanged);
    TQNameRef t_message = nullptr;
    // 11 is the length of the name in characters. If the name cannot be made, the message is left
    // out and the state bit is still cleared below.
    if (TQNameCreateWithNativeChars(reinterpret_cast<const char_t *>("textChanged"), 11, t_message))
    {
        (void)TQObjectSendMessage(this, t_message, nullptr, true, false, false);
        TQValueRelease(t_message);
    }
    setState(false, kTQFieldStateSendingTextChanged);
}

// ---- per-card texts ----

TQStack *TQField::getFieldStack()
{
    return getStackObject();
}

// Gives 0 when the field has no stack or the stack no current card. 0 is also the id of the shared
// record.
uint32_t TQField::currentCardId()
{
    TQStack *t_stack = getFieldStack();
    TQObject *t_card = t_stack != nullptr ? t_stack->getCurrentCard() : nullptr;
    return t_card != nullptr ? t_card->getId() : 0;
}

// Searches either ring, m_card_texts or m_card_scrolls, for a card's record. When sharing is on,
// every id leads to record 0. Gives null if there is none and create is false, or if memory runs
// out.
TQCardData *TQField::findCardText(TQCardData *&x_ring, uint32_t card_id, bool create)
{
    if ((getFlags() & kTQFieldFlagSharedText) != 0)
        card_id = 0;
    TQ_FOR_EACH_CARD_DATA(x_ring, t_record)
    {
        if (t_record->getId() == card_id)
            return t_record;
    }
    if (!create)
        return nullptr;
    // A new record goes to the end, so that the head of the ring, which is the shown record in an
    // open field, keeps its place.
    TQCardData *t_record = new (std::nothrow) TQCardData(card_id);
    if (t_record != nullptr)
        t_record->appendToList(x_ring);
    return t_record;
}

// Gives the paragraphs this field as parent and opens them with its font. closeParagraphs is the
// counterpart and leaves the parent set.
void TQField::attachParagraphs(TQParagraph *paragraphs)
{
    TQFieldForEachParagraph(paragraphs, [this](TQParagraph *p) {
        p->setParent(this);
        p->open(getFont());
    });
}

void TQField::closeParagraphs(TQParagraph *paragraphs)
{
    TQFieldForEachParagraph(paragraphs, [](TQParagraph *p) { p->close(); });
}

// Writes m_paragraphs back into the head record, which relies on the head being the shown one.
// Does nothing if the record already holds that ring, or if nothing is shown.
void TQField::storeShownParagraphs()
{
    if (m_card_texts == nullptr || m_paragraphs == nullptr)
        return;
    if (m_card_texts->hasParagraphs() && m_card_texts->getParagraphs() == m_paragraphs)
        return;
    (void)m_card_texts->takeParagraphs();
    m_card_texts->setParagraphs(m_paragraphs);
}

// A record is created only for a scroll other than 0, so cards left at the top take no space. An
// existing record is still brought back to 0; without that, the old scroll would return on the
// next open.
void TQField::storeScroll(uint32_t card_id)
{
    TQCardData *t_record = findCardText(m_card_scrolls, card_id, m_v_scroll != 0);
    if (t_record != nullptr)
        t_record->setScroll(m_v_scroll);
}

// Gives the paragraphs of a card, with 0 meaning the current card. If that text is on screen the
// answer is m_paragraphs itself, since the record may not have the latest pointer. The ring stays
// the field's, and callers must not free it.
TQParagraph *TQField::getCardParagraphs(uint32_t card_id)
{
    bool t_open = getOpenCount() != 0;
    if ((getFlags() & kTQFieldFlagSharedText) != 0)
    {
        if (t_open && m_paragraphs != nullptr)
            return m_paragraphs;
        card_id = 0;
    }
    else
    {
        if (t_open && card_id == 0 && m_paragraphs != nullptr)
            return m_paragraphs;
        if (card_id == 0)
            card_id = currentCardId();
        if (t_open && m_card_texts != nullptr && m_card_texts->getId() == card_id && m_paragraphs != nullptr)
            return m_paragraphs;
    }
    // Asking for a card that has no text yet adds a record for it, so this call can lengthen the
    // ring. Null comes back if the record cannot be made.
    TQCardData *t_record = findCardText(m_card_texts, card_id, true);
    if (t_record == nullptr)
        return nullptr;
    TQParagraph *t_paragraphs = t_record->getParagraphs();
    TQFieldForEachParagraph(t_paragraphs, [this](TQParagraph *p) { p->setParent(this); });
    return t_paragraphs;
}

// Hands the caller a record to own. With keep it is a copy and the field is unchanged; without
// keep it is the field's record itself, taken out of the ring. A card without text gives an empty
// record, and null means out of memory.
TQCardData *TQField::getCardData(uint32_t card_id, bool keep)
{
    if ((getFlags() & kTQFieldFlagSharedText) != 0)
        card_id = 0;
    TQCardData *t_record = findCardText(m_card_texts, card_id, false);
    if (keep)
    {
        if (t_record == nullptr)
            return new (std::nothrow) TQCardData(card_id);
        // The shown text must be in the record before it is copied, or the copy could hold an
        // outdated paragraph pointer.
        if (getOpenCount() != 0 && t_record == m_card_texts)
            storeShownParagraphs();
        return new (std::nothrow) TQCardData(*t_record);
    }
    // Shared text is not taken away for the sake of one card: with id 0 the caller gets an empty
    // record and the field keeps its own.
    if (t_record == nullptr || card_id == 0)
        return new (std::nothrow) TQCardData(card_id);
    // The record leaves the field while it is on screen, so its paragraphs are closed and
    // m_paragraphs cleared. Otherwise the field would go on using text it no longer owns.
    if (getOpenCount() != 0 && t_record == m_card_texts && m_paragraphs != nullptr)
    {
        closeParagraphs(m_paragraphs);
        m_paragraphs = nullptr;
    }
    t_record->removeFromList(m_card_texts);
    return t_record;
}

// Takes the first record out of x_records and makes it this card's text, replacing the one there.
// The field owns the record from then on, and x_records keeps the rest.
void TQField::setCardData(TQCardData *&x_records, uint32_t card_id)
{
    if (x_records == nullptr)
        return;
    TQCardData *t_record = x_records;
    t_record->removeFromList(x_records);
    if ((getFlags() & kTQFieldFlagSharedText) != 0)
    {
        // In a shared field getCardData hands out records with id 0 while the shared text stays
        // where it was, so one coming back is dropped. A record with a card's id replaces the
        // shared text.
        if (t_record->getId() == 0)
        {
            delete t_record;
            return;
        }
        card_id = 0;
    }
    bool t_open = getOpenCount() != 0;
    // Must happen before the old record is deleted below, since m_paragraphs may point at the text
    // it holds.
    if (t_open && m_paragraphs != nullptr)
    {
        closeParagraphs(m_paragraphs);
        m_paragraphs = nullptr;
    }
    TQCardData *t_existing = findCardText(m_card_texts, card_id, false);
    if (t_existing != nullptr)
    {
        t_existing->removeFromList(m_card_texts);
        delete t_existing;
    }
    t_record->setId(card_id);
    // Put at the head, because the lines below show its paragraphs and the head has to be the
    // shown record.
    t_record->prependToList(m_card_texts);
    if (t_open)
    {
        m_paragraphs = t_record->getParagraphs();
        attachParagraphs(m_paragraphs);
        layerRedrawAll();
    }
}

// Drops texts of cards that no longer show the field, and all per-card texts when the text is
// shared. Record 0 stays. The field should be in its stack when this runs, as CardShows answers
// false without one.
void TQField::tidyCardData()
{
    TQStack *t_stack = getFieldStack();
    bool t_shared = (getFlags() & kTQFieldFlagSharedText) != 0;
    TQCardData *t_record = m_card_texts;
    while (t_record != nullptr)
    {
        // Read before the record may be deleted. Coming round to the head again means the end of
        // the ring.
        TQCardData *t_next = t_record->nextData() == m_card_texts ? nullptr : t_record->nextData();
        bool t_drop = t_record->getId() != 0 && (t_shared || !CardShows(t_stack, t_record->getId(), this));
        // The head record of an open field is on screen and is kept even if its card no longer
        // counts.
        if (t_drop && !(getOpenCount() != 0 && t_record == m_card_texts))
        {
            t_record->removeFromList(m_card_texts);
            delete t_record;
        }
        t_record = t_next;
    }
}

// ---- open and close ----

void TQField::open()
{
    // Opens the field for the current card. On a card change this can run while the previous
    // card's text is still open, in which case that text is set aside for close to finish. The
    // base open may reset this state bit, so its value is read first and put back afterwards.
    bool t_kept = (getState() & kTQFieldStateNestedOpenKept) != 0;
    TQControl::open();
    if (t_kept)
        setState(true, kTQFieldStateNestedOpenKept);
    if (m_h_scrollbar != nullptr && (getState() & kStateHScrollbarNotOwn) == 0)
        m_h_scrollbar->open();
    if (m_v_scrollbar != nullptr && (getState() & kStateVScrollbarNotOwn) == 0)
        m_v_scrollbar->open();

    if (getOpenCount() == 1)
    {
        m_saved_paragraphs = nullptr;
        // Placed against the metrics of the text last shown: no scroll
        // they clamp is news to scripts.
        bool t_refusing = (getState() & kTQObjectStateRefuseMessages) != 0;
        setState(true, kTQObjectStateRefuseMessages);
        layoutScrollbars();
        setState(t_refusing, kTQObjectStateRefuseMessages);
    }
    else
    {
        // A second open: the outgoing card's text stays open and is remembered here, and the next
        // close will close it.
        m_saved_paragraphs = m_paragraphs;
        m_saved_card_text = m_card_texts;
        // The head is still the outgoing card's record at this point. Once moveToHead has run
        // below, its id would be the new card's and the scroll would be filed under the wrong
        // card.
        if ((getFlags() & kTQFieldFlagVScrollbar) != 0 && m_card_texts != nullptr)
            storeScroll(m_card_texts->getId());
        if (TQFieldGetFound() == this)
            TQFieldSetFound(nullptr);
    }

    uint32_t t_id = (getFlags() & kTQFieldFlagSharedText) != 0 ? 0 : currentCardId();
    TQCardData *t_record = findCardText(m_card_texts, t_id, true);
    if (t_record == nullptr)
        return;
    // From here on the head is the shown record, which storeShownParagraphs, storeScroll and close
    // all depend on.
    t_record->moveToHead(m_card_texts);
    m_paragraphs = t_record->getParagraphs();
    // Both cards show the same text, as with shared text, so nothing needs opening and scroll and
    // layout stand. The saved pointer is cleared, or the coming close would close paragraphs that
    // are still on screen.
    if (m_paragraphs != nullptr && m_paragraphs == m_saved_paragraphs)
    {
        m_saved_paragraphs = nullptr;
        m_saved_card_text = nullptr;
        return;
    }
    attachParagraphs(m_paragraphs);
    // The card's own scroll is in place before the layout clamps it.
    m_v_scroll = 0;
    if ((getFlags() & kTQFieldFlagVScrollbar) != 0)
    {
        TQCardData *t_scroll = findCardText(m_card_scrolls, t_id, false);
        if (t_scroll != nullptr)
            m_v_scroll = t_scroll->getScroll();
    }
    // The text begins above the margin by the amount scrolled: with a top margin of 8 and a scroll
    // of 40, the first line starts at -32.
    m_top_y = m_focused_y = m_first_selected_y = getTopMargin() - m_v_scroll;
    layoutAll(false);
    updateScrollbars(false);
}

// Undoes one open. After a card change the first close ends just the outgoing text and the field
// stays open; the last one puts text and scroll back into their records. A call on a closed field
// does nothing.
void TQField::close()
{
    if (getOpenCount() == 0)
        return;
    TQControl::close();
    // The text being closed is the outgoing card's, not m_paragraphs, which already belongs to the
    // new card.
    if (m_saved_paragraphs != nullptr)
    {
        closeParagraphs(m_saved_paragraphs);
        m_saved_paragraphs = nullptr;
        m_saved_card_text = nullptr;
        if (getOpenCount() != 0)
        {
            // open raised the scrollbars' counts along with the field's. Comparing the counts
            // keeps them level and avoids closing a scrollbar that was not opened the second time.
            if (m_h_scrollbar != nullptr && (getState() & kStateHScrollbarNotOwn) == 0 &&
                m_h_scrollbar->getOpenCount() > getOpenCount())
                m_h_scrollbar->close();
            if (m_v_scrollbar != nullptr && (getState() & kStateVScrollbarNotOwn) == 0 &&
                m_v_scrollbar->getOpenCount() > getOpenCount())
                m_v_scrollbar->close();
            return;
        }
    }
    if (getOpenCount() != 0)
        return;
    cancelSelectionTracking();
    if ((getState() & kTQFieldStateCursorSet) != 0)
    {
        setState(false, kTQFieldStateCursorSet);
        TQStack *t_stack = getStackObject();
        if (t_stack != nullptr)
            t_stack->endIBeamCursor();
    }
    // A closed field must not remain the active, found or clicked one. If another field has taken
    // a slot, that slot is left as it is.
    ClearIfThis(s_clicked_field, this);
    ClearIfThis(s_active_field, this);
    ClearIfThis(s_found_field, this);
    closeParagraphs(m_paragraphs);
    // Has to come before m_paragraphs is cleared, since with a null pointer it stores nothing and
    // later edits to the ring's start would be lost.
    storeShownParagraphs();
    if ((getFlags() & kTQFieldFlagVScrollbar) != 0 && m_card_texts != nullptr)
        storeScroll(m_card_texts->getId());
    m_paragraphs = nullptr;
    if (m_h_scrollbar != nullptr && (getState() & kStateHScrollbarNotOwn) == 0 && m_h_scrollbar->getOpenCount() != 0)
        m_h_scrollbar->close();
    if (m_v_scrollbar != nullptr && (getState() & kStateVScrollbarNotOwn) == 0 && m_v_scrollbar->getOpenCount() != 0)
        m_v_scrollbar->close();
}

// Passes the font change on to the shown paragraphs and answers whether something changed. Texts
// of other cards are not touched here; attachParagraphs gives them the current font when they are
// shown.
bool TQField::updateFont(TQFont *font, bool changed)
{
    bool t_changed = TQControl::updateFont(font, changed);
    bool t_any = false;
    TQFieldForEachParagraph(m_paragraphs, [this, &t_any](TQParagraph *p) {
        // Called for each paragraph even after one has changed, so that all of them get the new
        // font before the single layout below.
        if (p->refreshFonts(getFont()))
            t_any = true;
    });
    // Text in a new font takes new room.
    if ((t_changed || t_any) && getOpenCount() != 0)
        layoutAll(true);
    return t_changed || t_any;
}

// ---- text ----

bool TQField::copyText(uint32_t card_id, TQStringRef &r_text)
{
    // Exports from offset 0 up to the largest offset, which takes in the whole text of the card.
    return TQFieldExportText(this, card_id, 0, INT32_MAX, r_text);
}

bool TQField::getLineRange(uint32_t card_id, int32_t first, int32_t last, int32_t &r_start, int32_t &r_end)
{
    if (first < 1 || last < first || !m_index.sync(getCardParagraphs(card_id)))
        return false;
    uint32_t t_count = m_index.count();
    uint32_t t_last = uint32_t(last) - 1;
    if (t_last >= t_count || (t_last + 1 == t_count && m_index.at(t_last)->getLength() == 0) ||
        !m_index.unbrokenThrough(t_last))
        return false;
    r_start = m_index.startOf(uint32_t(first) - 1);
    r_end = m_index.startOf(t_last) + m_index.at(t_last)->getLength();
    return true;
}

// Joins the lines with a newline between them and none at the end. getLineRange has just brought
// m_index up to date for this card, and the loop relies on that.
bool TQField::copyLineText(uint32_t card_id, int32_t first, int32_t last, TQStringRef &r_text)
{
    int32_t t_start = 0, t_end = 0;
    if (!getLineRange(card_id, first, last, t_start, t_end))
        return false;
    std::u16string t_text;
    t_text.reserve(size_t(t_end - t_start));
    for (uint32_t i = uint32_t(first) - 1; i < uint32_t(last); i++)
    {
        if (i >= uint32_t(first))
            t_text.push_back(u'\n');
        t_text.append(m_index.at(i)->getText());
    }
    return TQStringCreateWithChars(reinterpret_cast<const unichar_t *>(t_text.data()), uindex_t(t_text.size()),
                                   r_text);
}

// Builds new paragraphs and passes them on to setCardParagraphs, which owns them from then on.
// Fails if they cannot be built.
bool TQField::setPlainText(uint32_t card_id, TQStringRef text)
{
    TQParagraph *t_ring = TQFieldBuildParagraphsFromText(this, text);
    return t_ring != nullptr && setCardParagraphs(t_ring, card_id);
}

// Replaces the text of a card, with 0 meaning the current one. The field takes over the ring in
// every case and frees it if no record can be made, so the caller must not use it after a false.
bool TQField::setCardParagraphs(TQParagraph *ring, uint32_t card_id)
{
    clearFoundText();
    // The test for null matters: a closed field has a null m_paragraphs, and two nulls being equal
    // would pass for shown text.
    bool t_shown = getCardParagraphs(card_id) == m_paragraphs && m_paragraphs != nullptr;
    if (t_shown)
    {
        // Undo data, selection and found text refer to the paragraphs being replaced, so they go
        // along with them.
        dropUndo();
        closeParagraphs(m_paragraphs);
        m_paragraphs = ring;
        if (m_card_texts != nullptr)
            m_card_texts->setParagraphs(ring);
        attachParagraphs(ring);
        resetSelection();
        layerRedrawAll();
        return true;
    }
    if ((getFlags() & kTQFieldFlagSharedText) != 0)
        card_id = 0;
    else if (card_id == 0)
        card_id = currentCardId();
    TQCardData *t_record = findCardText(m_card_texts, card_id, true);
    if (t_record == nullptr)
    {
        TQParagraphFreeRing(ring);
        return false;
    }
    t_record->setParagraphs(ring);
    return true;
}

// ---- offsets ----

uint32_t TQField::countCharsInRange(uint32_t card_id, int32_t start, int32_t end)
{
    // Counts characters between two offsets in code units, start included and end not. A surrogate
    // pair counts once and each paragraph break counts once. With paragraphs "ab" and "c", the
    // range 1 to 4 holds "b", the break and "c", so the answer is 3.
    uint32_t t_count = 0;
    int32_t t_offset = 0;
    TQFieldForEachParagraph(getCardParagraphs(card_id), [&](TQParagraph *p) {
        const std::u16string &t_text = p->getText();
        int32_t t_length = int32_t(t_text.size());
        // Runs one step past the text, i equal to t_length, to count the paragraph break.
        for (int32_t i = 0; i <= t_length; i++)
        {
            int32_t t_at = t_offset + i;
            // Leaves just this paragraph. The walk goes on, but later paragraphs start beyond end
            // and stop at once.
            if (t_at >= end)
                break;
            if (t_at < start)
                continue;
            // A trail surrogate belongs to the character before it.
            if (i < t_length && t_text[size_t(i)] >= 0xDC00 && t_text[size_t(i)] < 0xE000 && i > 0 &&
                t_text[size_t(i - 1)] >= 0xD800 && t_text[size_t(i - 1)] < 0xDC00)
                continue;
            t_count++;
        }
        t_offset += t_length + 1;
    });
    return t_count;
}

// Changes a range of code units into a range of characters, in place. If the text is a surrogate
// pair followed by "b", the range 2 to 3 becomes 1 to 2.
void TQField::indicesToCharRange(uint32_t card_id, int32_t &x_start, int32_t &x_end)
{
    int32_t t_start = int32_t(countCharsInRange(card_id, 0, x_start));
    // Worked out before x_start is overwritten, because it still needs the old start in code
    // units.
    x_end = t_start + int32_t(countCharsInRange(card_id, x_start, x_end));
    x_start = t_start;
}

// The way back from indicesToCharRange: takes a start and a count in characters and gives offsets
// in code units. For a surrogate pair followed by "b", start 1 and count 1 give 2 to 3.
void TQField::charRangeToIndices(uint32_t card_id, int32_t &r_start, int32_t &r_end, int32_t char_start,
                                 int32_t char_count)
{
    // Walks code units, counting characters, until each target is met.
    int32_t t_chars = 0;
    int32_t t_offset = 0;
    bool t_have_start = false, t_have_end = false;
    int32_t t_end_char = char_start + char_count;
    int32_t t_total = 0;
    TQFieldForEachParagraph(getCardParagraphs(card_id), [&](TQParagraph *p) {
        const std::u16string &t_text = p->getText();
        int32_t t_length = int32_t(t_text.size());
        for (int32_t i = 0; i <= t_length; i++)
        {
            if (i < t_length && i > 0 && t_text[size_t(i)] >= 0xDC00 && t_text[size_t(i)] < 0xE000 &&
                t_text[size_t(i - 1)] >= 0xD800 && t_text[size_t(i - 1)] < 0xDC00)
                continue;
            // t_chars is the number of characters before this place. Start and end are tested
            // apart, so with a count of 0 both are met at the same place.
            if (!t_have_start && t_chars == char_start)
            {
                r_start = t_offset + i;
                t_have_start = true;
            }
            if (!t_have_end && t_chars == t_end_char)
            {
                r_end = t_offset + i;
                t_have_end = true;
            }
            t_chars++;
        }
        t_offset += t_length + 1;
        // The last paragraph's break is left off, so this ends as the offset just after the last
        // character.
        t_total = t_offset - 1;
    });
    // A target beyond the text is set to its end. An empty ring never reaches the walk, and both
    // results become 0.
    if (!t_have_start)
        r_start = std::max(t_total, 0);
    if (!t_have_end)
        r_end = std::max(t_total, 0);
}

// ---- records ----

uint32_t TQField::minimumSaveVersion() const
{
    // The highest version that the base class or a paragraph on some card asks for. Records
    // without paragraphs add nothing.
    uint32_t t_version = TQControl::minimumSaveVersion();
    TQ_FOR_EACH_CARD_DATA(m_card_texts, t_record)
    {
        if (!t_record->hasParagraphs())
            continue;
        TQFieldForEachParagraph(t_record->getParagraphs(),
                         [&](TQParagraph *p) { t_version = std::max(t_version, p->getMinimumSaveVersion()); });
    }
    return t_version;
}

// Adds the fonts used by the runs of a ring to the font table. It carries on after a failure, so
// the other fonts are still added, and reports false at the end.
bool TQParagraphsAddRunFontsToTable(TQParagraph *ring)
{
    bool t_ok = true;
    // One entry a font: an entry a run would make saving quadratic in the
    // runs and overflow the table's 16-bit indices in a long styled text.
    struct Font
    {
        TQNameRef name;
        uint16_t size;
        uint16_t style;
    };
    std::vector<Font> t_added;
    TQFieldForEachParagraph(ring, [&](TQParagraph *p) {
        TQTextBlock *t_first = p->getBlocks();
        if (t_first == nullptr)
            return;
        TQTextBlock *t_block = t_first;
        do
        {
            if (t_block->hasFontAttributes())
            {
                TQNameRef t_name;
                uint16_t t_size, t_style;
                t_block->getEffectiveFontAttributes(t_name, t_size, t_style);
                // A null name is taken as the empty name, so that the comparison below and the
                // table get a real name.
                if (t_name == nullptr)
                    t_name = kTQEmptyName;
                bool t_known = false;
                // Size, style and name must all agree for a font to count as known, and case in
                // the name does not matter. A thousand runs in two fonts lead to two additions.
                for (const Font &t_font : t_added)
                    t_known = t_known || (t_font.size == t_size && t_font.style == t_style &&
                                          TQNameIsEqualToCaseless(t_font.name, t_name));
                if (!t_known)
                {
                    t_added.push_back({t_name, t_size, t_style});
                    if (!TQFontTableAdd(t_name, t_style, t_size, true))
                        t_ok = false;
                }
            }
            t_block = t_block->nextBlock();
        } while (t_block != t_first);
    });
    return t_ok;
}

// Covers the texts of all cards, not just the one shown. The known fonts are collected per ring,
// so a font used on two cards is passed to the table twice.
bool TQField::addRunFontsToTable()
{
    bool t_ok = true;
    TQ_FOR_EACH_CARD_DATA(m_card_texts, t_record)
    {
        if (t_record->hasParagraphs() && !TQParagraphsAddRunFontsToTable(t_record->getParagraphs()))
            t_ok = false;
    }
    return t_ok;
}

// Writes the tag, the object part, margins and indent, tab stops, custom properties, texts, and
// then the vertical and the horizontal scrollbar. loadRecord reads in this same order, so a change
// to one needs the same change in the other.
uint32_t TQField::saveRecord(TQFileHandle *handle, TQObject *part, bool force_extended, uint32_t version)
{
    // Extended data is asked for only when saveExtendedData has something of the field's to write,
    // or when the caller insists. -1 means that no text direction is set.
    bool t_extended = force_extended || m_text_direction != -1 || m_tab_align_count != 0 || m_keyboard_types != 0;
    uint32_t t_status = TQFileHandleWriteUInt8(kTQRecordTagField, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQObject::saveRecord(handle, part, t_extended, version);
    // The order is left, right, top, bottom, indent. loadRecord rearranges the four margins for
    // its constructor call.
    const int16_t t_values[5] = {getLeftMargin(), getRightMargin(), getTopMargin(), getBottomMargin(), m_first_indent};
    for (int16_t t_value : t_values)
        if (t_status == kTQStreamStatusSuccess)
            t_status = TQFileHandleWriteInt16(t_value, handle);
    if (t_status == kTQStreamStatusSuccess && (getFlags() & kTQFieldFlagTabStops) != 0)
    {
        t_status = TQFileHandleWriteUInt16(m_tab_stop_count, handle);
        for (uint16_t i = 0; t_status == kTQStreamStatusSuccess && i < m_tab_stop_count; i++)
            t_status = TQFileHandleWriteUInt16(m_tab_stops[i], handle);
    }
    if (t_status == kTQStreamStatusSuccess)
        t_status = saveCustomPropertySets(handle, version);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    // Noted before the new layout further down can change the scroll.
    int32_t t_h_scroll = m_h_scroll, t_v_scroll = m_v_scroll;
    // The ring is what gets written, so the shown text has to be in it first.
    if (getOpenCount() != 0)
        storeShownParagraphs();
    // With shared text just record 0 is saved; texts left over from single cards are not written.
    // Without it, part limits the ring to one card, and 0 stands for no limit.
    if ((getFlags() & kTQFieldFlagSharedText) != 0)
    {
        TQCardData *t_shared = findCardText(m_card_texts, 0, false);
        if (t_shared != nullptr)
            t_status = t_shared->save(handle, kTQRecordTagFieldCardData, false, version);
    }
    else
        t_status = TQCardDataSaveRing(m_card_texts, kTQRecordTagFieldCardData, part != nullptr ? part->getId() : 0,
                                      handle, version);
    if (t_status == kTQStreamStatusSuccess && m_v_scrollbar != nullptr)
        t_status = m_v_scrollbar->saveRecord(handle, part, force_extended, version);
    if (t_status == kTQStreamStatusSuccess && m_h_scrollbar != nullptr)
        t_status = m_h_scrollbar->saveRecord(handle, part, force_extended, version);
    // Writing merged runs: the shown text is laid out again, quietly, at the
    // scroll it had.
    if (getOpenCount() != 0)
    {
        bool t_refusing = (getState() & kTQObjectStateRefuseMessages) != 0;
        // Keeps scripts from being told of scrolling that merely puts things back as they were.
        // The earlier value is restored afterwards, so a field that already refused messages goes
        // on doing so.
        setState(true, kTQObjectStateRefuseMessages);
        layoutAll(false);
        (void)hScrollBy(t_h_scroll - m_h_scroll, false);
        (void)vScrollBy(t_v_scroll - m_v_scroll, false);
        updateScrollbars(false);
        setState(t_refusing, kTQObjectStateRefuseMessages);
    }
    return t_status;
}

// Reads what saveRecord wrote, except the leading tag, which the caller has already consumed. It
// stops at the first tag that is not the field's and steps back over it, leaving the next record
// whole.
uint32_t TQField::loadRecord(TQFileHandle *handle, uint32_t version)
{
    uint32_t t_status = TQObject::loadRecord(handle, version);
    int16_t t_values[5] = {};
    for (int16_t &t_value : t_values)
        if (t_status == kTQStreamStatusSuccess)
            t_status = TQFileHandleReadInt16(t_value, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    // Stored left, right, top, bottom.
    TQControl::setMargins(TQControlMargins{true, t_values[0], t_values[2], t_values[1], t_values[3]});
    m_first_indent = t_values[4];
    // The flag came with the object part read above, so it already tells whether a table of stops
    // follows.
    if ((getFlags() & kTQFieldFlagTabStops) != 0)
    {
        uint16_t t_count = 0;
        t_status = TQFileHandleReadUInt16(t_count, handle);
        // The stops are read into an array of their own and swapped in when complete. If a read
        // fails, the array is freed and the field's own stops stay as they were.
        uint16_t *t_stops = t_count != 0 ? new (std::nothrow) uint16_t[t_count] : nullptr;
        if (t_status == kTQStreamStatusSuccess && t_count != 0 && t_stops == nullptr)
            t_status = kTQStreamStatusError;
        for (uint16_t i = 0; t_status == kTQStreamStatusSuccess && i < t_count; i++)
            t_status = TQFileHandleReadUInt16(t_stops[i], handle);
        if (t_status == kTQStreamStatusSuccess)
        {
            delete[] m_tab_stops;
            m_tab_stops = t_stops;
            m_tab_stop_count = t_count;
        }
        else
            delete[] t_stops;
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
    }
    // Records up to this version get their rectangle drawn in by 2 on each side. A width of 100
    // becomes 96 and one of 3 becomes 0, as the clamp keeps it from wrapping round in 16 bits.
    if (version <= 2000)
    {
        TQRectangle t_rect = getRect();
        t_rect.x = int16_t(t_rect.x + kFocusBorderWidth);
        t_rect.y = int16_t(t_rect.y + kFocusBorderWidth);
        t_rect.width = uint16_t(std::max(int32_t(t_rect.width) - 2 * kFocusBorderWidth, 0));
        t_rect.height = uint16_t(std::max(int32_t(t_rect.height) - 2 * kFocusBorderWidth, 0));
        TQObject::setRect(t_rect);
        if ((getFlags() & kTQFieldFlagListBehavior) != 0)
            setFlag(true, kTQObjectFlagTraversalOn);
    }
    // A grid of vertical lines needs unwrapped text, so the flag is set even when the record lacks
    // it.
    if ((getFlags() & kTQFieldFlagVGrid) != 0)
        setFlag(true, kTQFieldFlagDontWrap);
    t_status = loadCustomPropertySets(handle, version);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;

    for (;;)
    {
        // Running out of data between two records is a normal end.
        if (TQFileHandleIsAtEnd(handle))
            return kTQStreamStatusSuccess;
        uint8_t t_tag;
        t_status = TQFileHandleReadUInt8(t_tag, handle);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
        if (t_tag == kTQRecordTagFieldCardData)
        {
            t_status = TQCardDataLoadIntoRing(handle, kTQRecordTagFieldCardData, version, m_card_texts);
            if (t_status != kTQStreamStatusSuccess)
                return t_status;
            continue;
        }
        // The vertical scrollbar is written first, so the first one read is vertical if the flags
        // call for one that is not there yet. With just the horizontal flag set, the first one is
        // horizontal.
        bool t_vertical = (getFlags() & kTQFieldFlagVScrollbar) != 0 && m_v_scrollbar == nullptr;
        bool t_horizontal = (getFlags() & kTQFieldFlagHScrollbar) != 0 && m_h_scrollbar == nullptr;
        // Also reached by a scrollbar tag when both places are filled or not called for: that
        // record is not the field's. Going back one byte gives the tag to the next reader.
        if (t_tag != kTQRecordTagScrollbar || (!t_vertical && !t_horizontal))
            return TQFileHandleSeekCurrent(handle, -1);
        TQControl *t_scrollbar = nullptr;
        t_status = TQControlCreateForRecordTag(t_tag, t_scrollbar);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
        t_scrollbar->setOwner(this);
        t_status = t_scrollbar->loadRecord(handle, version);
        if (t_status != kTQStreamStatusSuccess)
        {
            // Not adopted yet at this point, so nothing else would free it.
            delete t_scrollbar;
            return t_status;
        }
        t_scrollbar->setFlag((getFlags() & kTQObjectFlagDisabled) != 0, kTQObjectFlagDisabled);
        adoptScrollbar(t_scrollbar, t_vertical);
        // The width comes from the vertical scrollbar whenever there is one. The height of a
        // horizontal one counts only in a field without a vertical one, so the two cannot
        // overwrite each other.
        if (t_vertical)
            m_scrollbar_width = int16_t(t_scrollbar->getRect().width);
        else if ((getFlags() & kTQFieldFlagVScrollbar) == 0)
            m_scrollbar_width = int16_t(t_scrollbar->getRect().height);
    }
}

// Writes the settings that differ from their defaults: a tag with flag bits and the total length,
// then the values in bit order. The length has to match the bytes that follow, because the reader
// uses it to find the end.
uint32_t TQField::saveExtendedData(TQObjectOutputStream &stream, TQObject *part, uint32_t version)
{
    uint32_t t_flags = 0;
    uint32_t t_length = 0;
    if (m_text_direction != -1)
    {
        t_flags |= 1;
        t_length += 1;
    }
    if (m_tab_align_count != 0)
    {
        t_flags |= 2;
        // Two bytes for the count and one for each alignment. With a text direction and three
        // alignments, the flags are 3 and the length is 1 + 5 = 6.
        t_length += 2 + m_tab_align_count;
    }
    if (getKeyboardType() != 0)
    {
        t_flags |= 4;
        t_length += 1;
    }
    if (getReturnKeyType() != 0)
    {
        t_flags |= 8;
        t_length += 1;
    }
    uint32_t t_status = stream.writeTag(t_flags, t_length);
    if (t_status == kTQStreamStatusSuccess && (t_flags & 1) != 0)
        t_status = stream.writeU8(uint8_t(m_text_direction));
    if (t_status == kTQStreamStatusSuccess && (t_flags & 2) != 0)
    {
        t_status = stream.writeU16(m_tab_align_count);
        for (uint16_t i = 0; t_status == kTQStreamStatusSuccess && i < m_tab_align_count; i++)
            t_status = stream.writeU8(uint8_t(m_tab_aligns[i]));
    }
    if (t_status == kTQStreamStatusSuccess && (t_flags & 4) != 0)
        t_status = stream.writeU8(getKeyboardType());
    if (t_status == kTQStreamStatusSuccess && (t_flags & 8) != 0)
        t_status = stream.writeU8(getReturnKeyType());
    // The base class adds its own data behind the field's; loading passes on what remains in the
    // same way.
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQControl::saveExtendedData(stream, part, version);
    return t_status;
}

// Reads what saveExtendedData wrote and leaves the rest to the base class. remaining is the number
// of bytes left; with 0 there is nothing of the field's to read.
uint32_t TQField::loadExtendedDataIfPresent(TQObjectInputStream &stream, uint32_t version, uint32_t remaining)
{
    if (remaining != 0)
    {
        uint32_t t_flags, t_length, t_tag_size;
        uint32_t t_status = stream.readTag(t_flags, t_length, t_tag_size);
        // Added in 64 bits, so that a very large length cannot wrap round and pass the test. It
        // also keeps the subtraction from remaining below from going under 0.
        if (t_status == kTQStreamStatusSuccess && uint64_t(t_length) + t_tag_size > remaining)
            t_status = kTQStreamStatusError;
        // The place from which t_length is counted, just after the tag.
        if (t_status == kTQStreamStatusSuccess)
            t_status = stream.mark();
        if (t_status == kTQStreamStatusSuccess && (t_flags & 1) != 0)
        {
            uint8_t t_direction = 0;
            t_status = stream.readU8(&t_direction);
            m_text_direction = t_direction;
        }
        if (t_status == kTQStreamStatusSuccess && (t_flags & 2) != 0)
        {
            uint16_t t_count = 0;
            t_status = stream.readU16(t_count);
            int32_t *t_codes = t_count != 0 ? new (std::nothrow) int32_t[t_count] : nullptr;
            if (t_status == kTQStreamStatusSuccess && t_count != 0 && t_codes == nullptr)
                t_status = kTQStreamStatusError;
            for (uint16_t i = 0; t_status == kTQStreamStatusSuccess && i < t_count; i++)
            {
                int8_t t_code = 0;
                t_status = stream.readS8(&t_code);
                t_codes[i] = t_code;
            }
            if (t_status == kTQStreamStatusSuccess)
            {
                delete[] m_tab_aligns;
                // Takes over the filled array. If a read fails, the new array is freed instead and
                // the old alignments stay.
                m_tab_aligns = t_codes;
                m_tab_align_count = t_count;
            }
            else
                delete[] t_codes;
        }
        // Start from the present values, so that a value whose bit is clear stays unchanged when
        // both are set together.
        uint8_t t_keyboard = getKeyboardType(), t_return = getReturnKeyType();
        if (t_status == kTQStreamStatusSuccess && (t_flags & 4) != 0)
            t_status = stream.readU8(&t_keyboard);
        if (t_status == kTQStreamStatusSuccess && (t_flags & 8) != 0)
            t_status = stream.readU8(&t_return);
        setKeyboardTypes(t_keyboard, t_return);
        // Moves to the end given by the tag, whatever was read so far. Bytes behind the values
        // read here are passed over, and the base class starts at the right place.
        if (t_status == kTQStreamStatusSuccess)
            t_status = stream.skipFromMark(t_length);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
        remaining -= t_length + t_tag_size;
    }
    return TQControl::loadExtendedDataIfPresent(stream, version, remaining);
}

// ---- field content ----

TQFieldContent::~TQFieldContent()
{
    TQParagraphFreeRing(m_paragraphs);
}

// Takes over the ring and frees the old one. Setting the ring that is already there frees nothing,
// or the content would be left with deleted paragraphs.
void TQFieldContent::setParagraphs(TQParagraph *paragraphs)
{
    if (paragraphs != m_paragraphs)
        TQParagraphFreeRing(m_paragraphs);
    m_paragraphs = paragraphs;
}

// Gives the ring away: the paragraphs get their new parent, and the content forgets them so that
// its destructor does not free them.
TQParagraph *TQFieldContent::takeParagraphs(TQObject *owner)
{
    TQFieldForEachParagraph(m_paragraphs, [owner](TQParagraph *p) { p->setParent(owner); });
    TQParagraph *t_paragraphs = m_paragraphs;
    m_paragraphs = nullptr;
    return t_paragraphs;
}

bool TQFieldContent::visitChildren(uint32_t options, uint32_t part, TQObjectVisitor *visitor)
{
    return TQParagraphVisitRing(m_paragraphs, options, part, visitor);
}

// Writes a tag and then the paragraphs one after another, without a count. loadRecord finds the
// end by meeting a tag that is not a paragraph's. Without paragraphs the tag stands alone.
uint32_t TQFieldContent::saveRecord(TQFileHandle *handle, TQObject *, bool, uint32_t version)
{
    uint32_t t_status = TQFileHandleWriteUInt8(kTQRecordTagFieldContent, handle);
    if (t_status != kTQStreamStatusSuccess || m_paragraphs == nullptr)
        return t_status;
    TQParagraph *t_paragraph = m_paragraphs;
    do
    {
        t_status = t_paragraph->save(handle, version);
        t_paragraph = t_paragraph->nextParagraph();
    } while (t_status == kTQStreamStatusSuccess && t_paragraph != m_paragraphs);
    return t_status;
}

// Gathers the paragraphs in a separate ring and puts it in place once reading has succeeded, so a
// failure leaves the present text untouched. With no paragraphs to read, the content ends up
// empty.
uint32_t TQFieldContent::loadRecord(TQFileHandle *handle, uint32_t version)
{
    TQParagraph *t_read = nullptr;
    for (;;)
    {
        if (TQFileHandleIsAtEnd(handle))
            break;
        uint8_t t_tag;
        uint32_t t_status = TQFileHandleReadUInt8(t_tag, handle);
        if (t_status == kTQStreamStatusSuccess && t_tag != kTQRecordTagParagraph && t_tag != kTQRecordTagParagraphNew)
        {
            // The tag belongs to the record that follows, so it is put back for the next reader.
            t_status = TQFileHandleSeekCurrent(handle, -1);
            if (t_status != kTQStreamStatusSuccess)
            {
                TQParagraphFreeRing(t_read);
                return t_status;
            }
            break;
        }
        TQParagraph *t_paragraph = t_status == kTQStreamStatusSuccess ? new (std::nothrow) TQParagraph : nullptr;
        if (t_status == kTQStreamStatusSuccess && t_paragraph == nullptr)
            t_status = kTQStreamStatusError;
        if (t_status == kTQStreamStatusSuccess)
        {
            TQObject *t_owner = getOwner();
            t_paragraph->setParent(t_owner);
            t_status = t_paragraph->load(handle, version, t_tag == kTQRecordTagParagraphNew);
        }
        if (t_status != kTQStreamStatusSuccess)
        {
            // This paragraph has not joined t_read yet, so it is freed by itself, next to those
            // already read.
            delete t_paragraph;
            TQParagraphFreeRing(t_read);
            return t_status;
        }
        t_paragraph->appendToList(t_read);
    }
    setParagraphs(t_read);
    return kTQStreamStatusSuccess;
}

// ---- tab stops and alignments as text ----

namespace
{

// The comma-separated elements, spaces around each trimmed.
std::vector<std::u16string> SplitAtCommas(TQStringRef text)
{
    // Empty elements are kept, so " 10, 20 ," gives "10", "20" and an empty one. Even an empty
    // text gives one empty element, which callers have to expect.
    uindex_t t_length = TQStringGetLength(text);
    std::u16string t_chars(t_length, u'\0');
    if (t_length != 0)
        TQStringGetChars(text, TQRangeMake(0, t_length), reinterpret_cast<unichar_t *>(t_chars.data()));
    std::vector<std::u16string> t_items;
    size_t t_from = 0;
    for (;;)
    {
        size_t t_comma = t_chars.find(u',', t_from);
        std::u16string t_item = t_chars.substr(t_from, t_comma == std::u16string::npos ? std::u16string::npos
                                                                                        : t_comma - t_from);
        size_t t_first = t_item.find_first_not_of(u" \t");
        size_t t_last = t_item.find_last_not_of(u" \t");
        t_items.push_back(t_first == std::u16string::npos ? std::u16string() : t_item.substr(t_first, t_last - t_first + 1));
        if (t_comma == std::u16string::npos)
            break;
        t_from = t_comma + 1;
    }
    return t_items;
}

}  // namespace

// Reads a list of tab stops into a new array of absolute positions that the caller must free with
// delete[]. For kTQPropertyTabStops the numbers are positions; for another property they are
// widths that add up. Empty text is valid and gives null and 0. Bad input throws an error showing
// the whole text.
bool TQFieldParseTabStops(TQExecContext &ctxt, uint32_t property_id, TQStringRef text, uint16_t *&r_stops,
                          uint16_t &r_count)
{
    r_stops = nullptr;
    r_count = 0;
    if (TQStringGetLength(text) == 0)
        return true;
    std::vector<std::u16string> t_items = SplitAtCommas(text);
    if (t_items.size() > 0xFFFF)
    {
        ctxt.throwError(kTQExecErrorBadTabStops, text);
        return false;
    }
    std::vector<uint16_t> t_stops;
    int64_t t_previous = 0;
    for (size_t i = 0; i < t_items.size(); i++)
    {
        const std::u16string &t_item = t_items[i];
        int64_t t_value = 0;
        // An empty element is refused, and so is one longer than 10 digits, which keeps the sum
        // far inside 64 bits.
        bool t_ok = !t_item.empty() && t_item.size() <= 10;
        for (char16_t t_unit : t_item)
        {
            if (t_unit < u'0' || t_unit > u'9')
            {
                t_ok = false;
                break;
            }
            t_value = t_value * 10 + (t_unit - u'0');
        }
        // Even among positions, a number smaller than the stop before it counts as a distance from
        // that stop. So "50,100,20" gives 50, 100 and 120, and as widths "50,50,20" gives the same
        // stops.
        if (t_ok && i != 0 && (property_id != kTQPropertyTabStops || t_value < t_previous))
            t_value += t_previous;
        // A stop the 16-bit positions cannot hold is refused, not wrapped.
        if (!t_ok || t_value > 0xFFFF)
        {
            ctxt.throwError(kTQExecErrorBadTabStops, text);
            return false;
        }
        t_stops.push_back(uint16_t(t_value));
        t_previous = t_value;
    }
    r_stops = new (std::nothrow) uint16_t[t_stops.size()];
    if (r_stops == nullptr)
        return false;
    std::copy(t_stops.begin(), t_stops.end(), r_stops);
    r_count = uint16_t(t_stops.size());
    return true;
}

// The reverse of TQFieldParseTabStops, for stops in rising order as it makes them. The stops 50,
// 100 and 120 come out as "50,100,120" for kTQPropertyTabStops and as "50,50,20" for the widths.
// No stops give an empty text.
bool TQFieldFormatTabStops(uint32_t property_id, const uint16_t *stops, uint16_t count, TQStringRef &r_text)
{
    std::string t_text;
    uint16_t t_previous = 0;
    for (uint16_t i = 0; i < count; i++)
    {
        if (i != 0)
            t_text.push_back(',');
        uint32_t t_value = property_id == kTQPropertyTabStops ? stops[i] : uint32_t(stops[i] - t_previous);
        t_text += std::to_string(t_value);
        t_previous = stops[i];
    }
    return TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_text.data()), uindex_t(t_text.size()),
                                         r_text);
}

// Reads names of alignments, in upper or lower case, into a new array of codes that the caller
// must free with delete[]. One unknown name makes the whole list fail with null and 0, and so does
// empty text, as it holds one empty element.
bool TQFieldParseAlignmentList(TQStringRef text, int32_t *&r_codes, uint16_t &r_count)
{
    r_codes = nullptr;
    r_count = 0;
    std::vector<std::u16string> t_items = SplitAtCommas(text);
    if (t_items.size() > 0xFFFF)
        return false;
    std::vector<int32_t> t_codes;
    for (const std::u16string &t_item : t_items)
    {
        std::u16string t_lower = t_item;
        for (char16_t &t_unit : t_lower)
            if (t_unit >= u'A' && t_unit <= u'Z')
                t_unit = char16_t(t_unit - u'A' + u'a');
        if (t_lower == u"left")
            t_codes.push_back(0);
        else if (t_lower == u"center")
            t_codes.push_back(1);
        else if (t_lower == u"right")
            t_codes.push_back(2);
        else
            return false;
    }
    r_codes = new (std::nothrow) int32_t[t_codes.size()];
    if (r_codes == nullptr)
        return false;
    std::copy(t_codes.begin(), t_codes.end(), r_codes);
    r_count = uint16_t(t_codes.size());
    return true;
}

// Writes the codes as names, so that 0, 2 becomes "left,right". A code outside the table of names
// fails before it is used as an index, and r_text is then left unset.
bool TQFieldFormatAlignmentList(const int32_t *codes, uint16_t count, TQStringRef &r_text)
{
    static const char *const s_names[] = {"left", "center", "right", "justify"};
    std::string t_text;
    for (uint16_t i = 0; i < count; i++)
    {
        if (codes[i] < 0 || codes[i] > 3)
            return false;
        if (i != 0)
            t_text.push_back(',');
        t_text += s_names[codes[i]];
    }
    return TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_text.data()), uindex_t(t_text.size()),
                                         r_text);
}
