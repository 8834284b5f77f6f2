// Changes to a field's text: typing at the caret, the delete keys, Return
// and Tab, the key actions that are not caret moves, and the replacement of
// a range that script chunks and every edit end in.

#include "engine/objects/field/field-keys.h"
#include "engine/objects/field/field.h"

#include "engine/objects/card/card-data.h"
#include "engine/objects/messages/undo-list.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/predefined-names.h"
#include "engine/script/property-ids.h"
#include "foundation/string.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace
{

constexpr uint32_t kModifierShift = 0x1;

// The text's code units with every CR made a line feed.
std::u16string UnitsOf(TQStringRef text)
{
    uindex_t t_count = text != nullptr ? TQStringGetLength(text) : 0;
    std::u16string t_chars(t_count, u'\0');
    if (t_count != 0)
        TQStringGetChars(text, TQRangeMake(0, t_count), reinterpret_cast<unichar_t *>(t_chars.data()));
    for (char16_t &t_unit : t_chars)
        if (t_unit == u'\r')
            t_unit = u'\n';
    return t_chars;
}

}  // namespace

bool TQField::replaceUnits(TQParagraph *ring, int32_t start, int32_t end, const std::u16string &units, uint32_t mode,
                          uint32_t &r_first, uint32_t &r_count)
{
    if (start < 0 || end < start || !m_index.sync(ring))
        return false;
    uint32_t t_first = m_index.find(start), t_last = m_index.find(end);
    if (t_last >= m_index.count())
        return false;
    TQParagraph *t_from = m_index.at(t_first), *t_to = m_index.at(t_last);
    int32_t t_from_index = start - m_index.startOf(t_first), t_to_index = end - m_index.startOf(t_last);
    // What follows the range (the ring's head after the last paragraph).
    TQParagraph *t_after = t_to->nextParagraph();
    if (t_from == t_to)
        t_from->deleteRange(t_from_index, t_to_index, mode);
    else
    {
        t_from->deleteRange(t_from_index, t_from->getLength(), mode);
        t_to->deleteRange(0, t_to_index, kTQParagraphDeleteClean);
        while (t_from->nextParagraph() != t_to)
            delete t_from->nextParagraph();
        if (!t_from->join(true))
            return false;
    }
    t_from->setFocusedIndex(uint32_t(t_from_index));
    if (!units.empty())
        (void)t_from->insertText(units);
    t_from->deleteEmptyBlocks(nullptr);
    uint32_t t_count = 1;
    for (TQParagraph *t_paragraph = t_from->nextParagraph(); t_paragraph != t_after && t_paragraph != t_from;
         t_paragraph = t_paragraph->nextParagraph())
        t_count++;
    m_index.replaced(t_first, t_last - t_first + 1, t_count);
    // Paragraphs made while shown take the field's font.
    bool t_shown = getOpenCount() != 0 && ring == m_paragraphs;
    for (uint32_t i = t_first; i < t_first + t_count; i++)
    {
        TQParagraph *t_paragraph = m_index.at(i);
        t_paragraph->setParent(this);
        if (t_shown && !t_paragraph->isOpen())
            t_paragraph->open(getFont());
    }
    r_first = t_first;
    r_count = t_count;
    return true;
}

void TQField::layoutAndSelectEdited(bool laid_out, bool marks_clear, uint32_t first, uint32_t count)
{
    // Only the edited paragraphs changed when what was laid out and
    // selected held before the edit (and the index followed it).
    laid_out = laid_out && m_index.describes(m_paragraphs) && m_layout_inputs == layoutInputs();
    if (laid_out)
        layoutEdited(first, count);
    else
        layoutAll(false);
    if (!laid_out || !marks_clear || m_sel_start != m_sel_end || !layoutHolds())
    {
        applySelection();
        return;
    }
    // No paragraph outside the edited ones carries selection marks: those
    // lose theirs and the caret's paragraph takes the caret.
    for (uint32_t i = first; i < first + count; i++)
    {
        TQParagraph *t_paragraph = m_index.at(i);
        t_paragraph->setSelection(kTQParagraphNoIndex, kTQParagraphNoIndex);
        t_paragraph->setState(
            uint8_t(t_paragraph->getState() & ~(kTQParagraphStateSelectedFromStart | kTQParagraphStateSelectedToEnd)));
    }
    m_sel_start = m_sel_end = std::clamp(m_sel_start, 0, m_index.totalUnits());
    uint32_t t_caret = m_index.find(m_sel_start);
    m_index.at(t_caret)->setFocusedIndex(uint32_t(m_sel_start - m_index.startOf(t_caret)));
    m_focused_y = m_top_y + m_index.topOf(t_caret);
    m_selection_marks_seen = TQParagraph::selectionMarks();
}

bool TQField::deleteTextRange(uint32_t card_id, int32_t start, int32_t end, TQStringRef text, bool keep_undo,
                              uint32_t mode)
{
    if (!keep_undo)
        dropUndo();
    setState(false, kTQFieldStateUserEdited);
    clearFoundText();
    TQParagraph *t_first = getCardParagraphs(card_id);
    if (t_first == nullptr || !m_index.sync(t_first))
        return false;
    if (end == INT32_MAX)
        end = m_index.totalUnits();
    bool t_shown = getOpenCount() != 0 && t_first == m_paragraphs;
    if (t_shown)
        cancelSelectionTracking();
    bool t_laid_out = t_shown && layoutHolds();
    bool t_marks_clear = t_laid_out && selectionMarksClear();
    std::u16string t_units = UnitsOf(text);
    uint32_t t_edited = 0, t_count = 0;
    if (!replaceUnits(t_first, start, end, t_units, mode, t_edited, t_count))
        return false;
    signalPropertyChanged(kTQPropertyText);
    if (!t_shown)
        return true;
    int32_t t_caret = start + int32_t(t_units.size());
    m_sel_start = m_sel_end = t_caret;
    m_caret_at_start = false;
    // Text not laid out before waits until it is drawn or measured, unless
    // a caret or a scrollbar shows it now.
    if (!t_laid_out && TQFieldGetCaretField() != this && (getState() & kTQObjectStateFocused) == 0 &&
        m_h_scrollbar == nullptr && m_v_scrollbar == nullptr)
    {
        m_layout_deferred = true;
        if (TQFieldGetClicked() == this)
            TQFieldSetClicked(nullptr);
        layerRedrawAll();
        return true;
    }
    layoutAndSelectEdited(t_laid_out, t_marks_clear, t_edited, t_count);
    updateScrollbars();
    layerRedrawAll();
    if (TQFieldGetCaretField() == nullptr && (getState() & kTQObjectStateFocused) != 0)
        showCaret(false, false);
    return true;
}

bool TQField::replaceText(uint32_t card_id, int32_t start, int32_t end, TQStringRef text)
{
    return deleteTextRange(card_id, start, end, text, false, kTQParagraphDeleteKeepStyle);
}

bool TQField::replaceParagraphs(TQParagraph *ring, uint32_t card_id, int32_t start, int32_t end, bool keep_styles)
{
    if (ring == nullptr)
        return false;
    if (start == INT32_MIN && end == INT32_MIN)
        return setCardParagraphs(ring, card_id);
    if (!deleteTextRange(card_id, start, end, kTQEmptyString, false, kTQParagraphDeleteKeepStyle))
    {
        TQParagraphFreeRing(ring);
        return false;
    }
    TQParagraph *t_text = getCardParagraphs(card_id);
    TQParagraph *t_paragraph = t_text;
    int32_t t_index = start;
    while (t_index > t_paragraph->getLength() && t_paragraph->nextParagraph() != t_text)
    {
        t_index -= t_paragraph->getLength() + 1;
        t_paragraph = t_paragraph->nextParagraph();
    }
    TQParagraph *t_second = t_paragraph->split(t_index);
    if (t_second == nullptr)
    {
        TQParagraphFreeRing(ring);
        return false;
    }
    TQParagraph *t_last = ring->prevParagraph();
    bool t_single = t_last == ring;
    t_last->spliceBefore(t_second);
    (void)t_paragraph->join(keep_styles);
    (void)(t_single ? t_paragraph : t_last)->join(true);
    bool t_shown = getOpenCount() != 0 && t_text == m_paragraphs;
    TQFieldForEachParagraph(t_text, [this, t_shown](TQParagraph *p) {
        p->setParent(this);
        if (t_shown && !p->isOpen())
            p->open(getFont());
    });
    if (t_shown)
    {
        resetSelection();
        layoutAll(true);
        updateScrollbars();
        layerRedrawAll();
    }
    return true;
}

bool TQField::reorderParagraphs(uint32_t card_id, const uint32_t *order, uint32_t count)
{
    TQParagraph *t_text = getCardParagraphs(card_id);
    bool t_shown = getOpenCount() != 0 && t_text == m_paragraphs && t_text != nullptr;
    if ((getFlags() & kTQFieldFlagSharedText) != 0)
        card_id = 0;
    else if (card_id == 0 || t_shown)
        card_id = t_shown && m_card_texts != nullptr ? m_card_texts->getId() : currentCardId();
    TQCardData *t_record = findCardText(m_card_texts, card_id, false);
    std::vector<TQParagraph *> t_paragraphs;
    TQFieldForEachParagraph(t_text, [&t_paragraphs](TQParagraph *p) { t_paragraphs.push_back(p); });
    if (t_record == nullptr || t_record->getParagraphs() != t_text || count == 0 || count > t_paragraphs.size())
        return false;
    std::vector<bool> t_seen(count, false);
    for (uint32_t i = 0; i < count; i++)
    {
        if (order[i] >= count || t_seen[order[i]])
            return false;
        t_seen[order[i]] = true;
    }
    // The record lets go of the ring while it is relinked; the rest follow
    // the sorted ones in their own order.
    t_text = t_record->takeParagraphs();
    TQParagraph *t_sorted = nullptr;
    for (uint32_t i = 0; i < count; i++)
    {
        t_paragraphs[order[i]]->removeFromList(t_text);
        t_paragraphs[order[i]]->appendToList(t_sorted);
    }
    if (t_text != nullptr)
        t_text->appendToList(t_sorted);
    t_record->setParagraphs(t_sorted);
    if (t_shown)
    {
        m_paragraphs = t_sorted;
        resetSelection();
        layoutAll(true);
        layerRedrawAll();
    }
    return true;
}

// ---- typing ----

namespace
{

// After a user's edit of the shown text: laid out, the caret at the offset
// and shown, "textChanged" sent.
void FinishUserEdit(TQField *field, int32_t caret)
{
    field->setState(true, kTQFieldStateUserEdited);
    field->layoutAll(false);
    field->updateScrollbars();
    field->setSelection(caret, caret, false);
    field->redrawTextRect(field->getTextRect());
    field->showCaret(true, true);
    field->notifyTextChanged();
}

}  // namespace

void TQField::userReplace(int32_t start, int32_t end, const std::u16string &units)
{
    cancelSelectionTracking();
    bool t_laid_out = getOpenCount() != 0 && layoutHolds();
    bool t_marks_clear = t_laid_out && selectionMarksClear();
    if (start != end)
        recordDeletion(start, end);
    uint32_t t_first = 0, t_count = 0;
    if (!replaceUnits(m_paragraphs, start, end, units, kTQParagraphDeleteKeepStyle, t_first, t_count))
        return;
    if (!units.empty())
        recordTyping(start, int32_t(units.size()));
    // As FinishUserEdit, with only the edited paragraphs laid out and
    // selected when layout and marks held before.
    setState(true, kTQFieldStateUserEdited);
    m_sel_start = m_sel_end = start + int32_t(units.size());
    m_caret_at_start = false;
    layoutAndSelectEdited(t_laid_out, t_marks_clear, t_first, t_count);
    updateScrollbars();
    redrawTextRect(getTextRect());
    showCaret(true, true);
    notifyTextChanged();
}

void TQField::insertTypedText(TQStringRef text)
{
    if (TQStringIsEmpty(text) || m_paragraphs == nullptr || insertComposedText(text))
        return;
    userReplace(m_sel_start, m_sel_end, UnitsOf(text));
}

void TQField::typeString(TQStringRef text)
{
    if (TQStringIsEmpty(text) || m_paragraphs == nullptr)
        return;
    if (TQFieldGetActive() == this)
    {
        int32_t t_caret = getCaretOffset();
        cancelSelectionTracking();
        setSelection(t_caret, t_caret, false);
    }
    std::u16string t_units = UnitsOf(text);
    // A short string goes key by key, so that scripts may take each; a long
    // one (a paste of much text) goes in whole.
    constexpr size_t kMostKeyed = 31;
    size_t t_count = 0;
    for (size_t i = 0; i < t_units.size(); i++)
        if (!(t_units[i] >= 0xDC00 && t_units[i] < 0xE000 && i > 0 && t_units[i - 1] >= 0xD800 &&
              t_units[i - 1] < 0xDC00))
            t_count++;
    if (t_count <= kMostKeyed)
    {
        std::u16string t_kept;
        for (size_t i = 0; i < t_units.size();)
        {
            size_t t_size = t_units[i] >= 0xD800 && t_units[i] < 0xDC00 && i + 1 < t_units.size() ? 2 : 1;
            TQStringRef t_key = nullptr;
            if (!TQStringCreateWithChars(reinterpret_cast<const unichar_t *>(t_units.data() + i), uindex_t(t_size),
                                         t_key))
                return;
            if (TQObjectSendMessageWithString(this, kTQKeyDownName, t_key) != kTQMessageStatusHandled)
                t_kept.append(t_units, i, t_size);
            (void)TQObjectSendMessageWithString(this, kTQKeyUpName, t_key);
            TQValueRelease(t_key);
            i += t_size;
        }
        t_units = std::move(t_kept);
    }
    if (t_units.empty() || getOpenCount() == 0 || m_paragraphs == nullptr)
        return;
    int32_t t_caret = std::min(getCaretOffset(), TQFieldCountUnits(m_paragraphs));
    userReplace(t_caret, t_caret, t_units);
}

bool TQField::deleteSelection(bool force)
{
    if (m_paragraphs == nullptr || (!force && m_sel_start == m_sel_end))
        return false;
    if ((getState() & kTQFieldStateMouseSelecting) != 0)
        finishMouseSelection();
    userReplace(m_sel_start, m_sel_end, std::u16string());
    return true;
}

void TQField::deleteByAction(uint32_t action)
{
    if (m_paragraphs == nullptr)
        return;
    if (m_sel_start != m_sel_end)
    {
        (void)deleteSelection(false);
        return;
    }
    int32_t t_caret = m_sel_start;
    // The caret's paragraph and the caret inside it.
    TQParagraph *t_paragraph = m_paragraphs;
    int32_t t_offset = 0;
    while (t_caret > t_offset + t_paragraph->getLength() && t_paragraph->nextParagraph() != m_paragraphs)
    {
        t_offset += t_paragraph->getLength() + 1;
        t_paragraph = t_paragraph->nextParagraph();
    }
    cancelSelectionTracking();
    (void)t_paragraph->deleteEmptyBlocks(nullptr);
    t_paragraph->setFocusedIndex(uint32_t(t_caret - t_offset));
    TQParagraph *t_removed = nullptr;
    int32_t t_answer = t_paragraph->deleteByKey(action, t_removed);
    // At an end of its paragraph the key takes the break there.
    if (t_answer < 0)
    {
        if (t_paragraph != m_paragraphs)
            userReplace(t_caret - 1, t_caret, std::u16string());
        return;
    }
    if (t_answer > 0)
    {
        if (t_paragraph->nextParagraph() != m_paragraphs)
            userReplace(t_caret, t_caret + 1, std::u16string());
        return;
    }
    if (t_removed == nullptr)
        return;
    int32_t t_at = t_offset + int32_t(t_paragraph->getFocusedIndex());
    recordDeletedParagraphs(t_at, t_removed);
    FinishUserEdit(this, t_at);
}

void TQField::breakLine(uint32_t action)
{
    if (m_paragraphs == nullptr)
        return;
    if ((getFlags() & kTQFieldFlagAutoTab) != 0)
    {
        // On the last line that shows, Return goes on to the next control.
        TQRectangle t_caret = getCaretRect(getCaretOffset());
        TQRectangle t_area = getTextRect();
        if (t_caret.y + 2 * t_caret.height > t_area.y + t_area.height)
        {
            focusByAction(19);
            return;
        }
    }
    userReplace(m_sel_start, m_sel_end, std::u16string(1, u'\n'));
    if (action == 22)
        moveCaret(23);
}

void TQField::tabKey(TQStringRef text)
{
    (void)text;
    if (TQObjectSendMessage(this, kTQTabKeyName, nullptr, true, false, false) == kTQMessageStatusHandled)
        return;
    if ((getFlags() & kTQFieldFlagTabStops) != 0 && (getFlags() & kTQFieldFlagLockText) == 0)
    {
        userReplace(m_sel_start, m_sel_end, std::u16string(1, u'\t'));
        return;
    }
    focusByAction((g_modifier_state & kModifierShift) != 0 ? 20 : 19);
}

bool TQField::doAction(uint32_t action, TQStringRef text)
{
    bool t_locked = (getFlags() & kTQFieldFlagLockText) != 0;
    switch (action)
    {
    case 0:
        return false;
    case 10:
        (void)TQObjectSendMessage(this, kTQHelpName, nullptr, true, false, false);
        return true;
    case 11:
        if (!t_locked)
            (void)g_undo_list.undo();
        return true;
    case 12:
    case 13:
    case 14:
    case 15:
        // Cut, copy and paste are taken through the clipboards before an
        // action gets here; 13 is left to whoever else takes the key.
        return false;
    case 16:
        tabKey(text);
        return true;
    case 17:
    case 18:
    case 19:
    case 20:
        focusByAction(action);
        return true;
    case 21:
    case 22:
        if (!t_locked)
            breakLine(action);
        return true;
    case 47:
    {
        TQRectangle t_caret = getCaretRect(getCaretOffset());
        TQRectangle t_area = getTextRect();
        (void)vScrollBy(t_caret.y - (t_area.y + t_area.height / 2), true);
        updateScrollbars();
        return true;
    }
    case 58:
        cancelSelectionTracking();
        setSelection(0, TQFieldCountUnits(m_paragraphs), false);
        if ((getFlags() & kTQObjectFlagTraversalOn) != 0)
            TQFieldSetActive(this);
        showCaret(false, true);
        return true;
    default:
        break;
    }
    if (action >= 1 && action <= 9)
    {
        if (!t_locked)
            deleteByAction(action);
        return true;
    }
    if (action >= 49 && action <= 56)
    {
        scrollByAction(action);
        return true;
    }
    moveCaret(action);
    return true;
}
