// Paragraph layout: the attributes layout reads (own, else the field's),
// the lines a paragraph breaks into, and the extents measured over them.
#include "engine/objects/field/field.h"
#include "engine/objects/field/line-segment.h"
#include "engine/objects/field/line.h"
#include "engine/objects/field/paragraph.h"
#include "engine/objects/field/text-block.h"
#include "foundation/bidi.h"
#include "foundation/memory.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

namespace
{

// The first unit that can change the direction of text: Hebrew.
constexpr char16_t kFirstRightToLeftUnit = 0x0590;

// Shared by all fields: while one field runs its steps after a layout, another laid out by them
// skips its own.
bool s_laying_out_all = false;

}  // namespace

// ---- the field's layout width ----

int32_t TQField::getTextAreaWidth() const
{
    int32_t t_width = getRect().width;
    // The border costs twice its width less 4, so a border of 2 costs nothing and one of 5 costs
    // 6.
    if (getBorderWidth() != 0)
        t_width -= 2 * int32_t(getBorderWidth()) - 4;
    if ((getFlags() & kTQObjectFlagShadow) != 0)
        t_width -= getShadowOffset();
    // An existing scrollbar counts with its real width; until there is one, the field's set width
    // is reserved.
    if ((getFlags() & kTQFieldFlagVScrollbar) != 0)
        t_width -= m_v_scrollbar != nullptr ? int32_t(m_v_scrollbar->getRect().width) : m_scrollbar_width;
    // A width out of range becomes 0 and is not clamped to the nearest limit; getLayoutWidth()
    // then raises it to 1.
    return t_width >= 1 && t_width <= 65534 ? t_width : 0;
}

int32_t TQField::getLayoutWidth() const
{
    // Margins wider than the text area would give a negative width; line breaking needs at least
    // 1.
    return std::max(getTextAreaWidth() - getLeftMargin() - getRightMargin(), 1);
}

int32_t TQField::getTextAreaHeight() const
{
    // Both borders come off in full here, unlike in the width.
    int32_t t_height = getRect().height - 2 * int32_t(getBorderWidth());
    if ((getFlags() & kTQObjectFlagShadow) != 0)
        t_height -= getShadowOffset();
    if ((getFlags() & kTQFieldFlagHScrollbar) != 0)
        t_height -= m_h_scrollbar != nullptr ? int32_t(m_h_scrollbar->getRect().height) : m_scrollbar_width;
    return t_height >= 1 && t_height <= 65534 ? t_height : 0;
}

namespace
{

uint64_t DeviceKey(const TQGAffineTransform &transform)
{
    // Only a to d enter the key, so a change to any other part of the transform keeps the
    // measures.
    uint64_t t_key = 1469598103934665603ull;
    for (float t_value : {transform.a, transform.b, transform.c, transform.d})
    {
        uint32_t t_bits;
        // The bits are hashed and not the value, so 0.0 and -0.0 give different keys; the cost is
        // one full measure.
        memcpy(&t_bits, &t_value, sizeof t_bits);
        t_key = (t_key ^ t_bits) * 1099511628211ull;
    }
    return t_key;
}

TQParagraphExtents MeasureParagraph(const TQParagraph &paragraph, int32_t fixed_line_height)
{
    TQParagraphExtents t_extents;
    // A width not yet measured stays so until the field's width is asked for.
    if (paragraph.hasPendingWidth())
    {
        paragraph.getLineExtents(t_extents.ascent, t_extents.descent);
        t_extents.width = kTQParagraphWidthPending;
    }
    else
        paragraph.getMaxExtents(t_extents.width, t_extents.ascent, t_extents.descent);
    // Reads the lines as they are, so the paragraph has to be laid out first. A fixed height of 0
    // means that each line counts its own.
    t_extents.height = paragraph.getHeight(fixed_line_height);
    return t_extents;
}

}  // namespace

uint64_t TQField::layoutInputs()
{
    // Everything of the field's own that paragraphs read while they are
    // laid out and measured.
    uint64_t t_hash = 1469598103934665603ull;
    // Multiplying after every value makes the order count: the same two margins swapped give
    // another hash.
    auto t_mix = [&t_hash](uint64_t value) { t_hash = (t_hash ^ value) * 1099511628211ull; };
    t_mix(getRect().width);
    t_mix(getFlags());
    t_mix(getBorderWidth());
    t_mix(uint64_t(int64_t(getShadowOffset())));
    t_mix(uint64_t(int64_t(getLeftMargin())));
    t_mix(uint64_t(int64_t(getRightMargin())));
    t_mix(uint64_t(int64_t(getTopMargin())));
    t_mix(uint64_t(int64_t(getBottomMargin())));
    t_mix(uint64_t(int64_t(m_scrollbar_width)));
    // 0x10000 marks a field without a scrollbar object, for which the set width mixed in above is
    // what counts.
    t_mix(m_v_scrollbar != nullptr ? m_v_scrollbar->getRect().width : 0x10000u);
    t_mix(uint64_t(int64_t(m_first_indent)));
    t_mix(uint64_t(int64_t(m_text_direction)));
    t_mix(uint64_t(int64_t(getEffectiveTextHeight())));
    // The font enters by its address, so this notices another font object but not a change inside
    // the same one.
    t_mix(uint64_t(reinterpret_cast<uintptr_t>(getFont())));
    // The count goes in before the stops, so a longer list differs even where its first stops
    // agree.
    t_mix(m_tab_stop_count);
    for (uint16_t i = 0; m_tab_stops != nullptr && i < m_tab_stop_count; i++)
        t_mix(m_tab_stops[i]);
    t_mix(m_tab_align_count);
    for (uint16_t i = 0; m_tab_aligns != nullptr && i < m_tab_align_count; i++)
        t_mix(uint64_t(int64_t(m_tab_aligns[i])));
    return t_hash;
}

bool TQField::layoutHolds()
{
    // The plain comparisons come first; the hash over all the field's values is computed only when
    // they hold.
    return m_paragraphs != nullptr && m_index.describes(m_paragraphs) && m_index.isMeasured() &&
           m_layout_changes_seen == TQParagraph::layoutChanges() && m_layout_inputs == layoutInputs();
}

bool TQField::measureParagraphs(uint32_t from, uint32_t to, bool force, int32_t fixed_line_height)
{
    bool t_laid_out = false;
    for (uint32_t i = from; i < to; i++)
    {
        TQParagraph *t_paragraph = m_index.at(i);
        // Has to be read before layout(), which clears the flag.
        if (t_paragraph->getNeedsLayout())
            t_laid_out = true;
        t_paragraph->layout(force);
        // Measured even if layout() had nothing to do, because a neighbour's change can alter this
        // paragraph's insets without altering its lines.
        m_index.setExtents(i, MeasureParagraph(*t_paragraph, fixed_line_height));
    }
    return t_laid_out;
}

bool TQField::takeLayoutTotals(int32_t line_height, int32_t old_width, bool relaid)
{
    // Has to be read before the flag is set anew below, or the test for measuring the width out
    // would compare it with itself.
    bool t_old_exact = m_text_width_exact;
    // When the tallest or widest paragraph shrank, the maxima were lost; they are found again
    // before they are read.
    m_index.settleMaxima();
    int32_t t_descent = m_index.deepestDescent();
    m_max_descent = uint16_t(std::clamp(t_descent, 0, 0xFFFF));
    m_max_ascent = uint16_t(std::clamp(m_index.tallestAscent(), 0, 0xFFFF));
    m_text_width = std::max(m_index.widest(), 0);
    m_fixed_height = 0;
    if ((getFlags() & kTQFieldFlagFixedLineHeight) != 0)
    {
        // In a fixed line the measured descent stays and the ascent takes the rest: line height 16
        // and descent 4 give ascent 12.
        m_max_ascent = uint16_t(std::clamp(line_height - t_descent, 0, 0xFFFF));
        m_fixed_height = uint16_t(line_height);
    }
    // With widths pending, m_text_width is only the widest of those known so far.
    m_text_width_exact = !m_index.hasPendingWidths();
    int32_t t_height = m_index.totalHeight();
    bool t_height_changed = t_height != m_text_height;
    m_text_height = t_height;
    // Laying out made lines (links) and may have joined runs, but left the
    // paragraphs and their texts as they were.
    m_index.rekey();
    // Taken after the layout, which itself calls noteLayoutChange(): a value from before it would
    // make layoutHolds() fail at once.
    m_layout_changes_seen = TQParagraph::layoutChanges();
    m_layout_inputs = layoutInputs();
    // Only a width that may have changed alone is measured out: a relayout
    // or a new height counts as a change anyway.
    if (!t_height_changed && !relaid && t_old_exact && !m_text_width_exact)
        settleTextWidth();
    // An inexact width is compared as it stands, so a change of width may also show only once the
    // pending ones are resolved.
    return t_height_changed || m_text_width != old_width;
}

void TQField::settleTextWidth()
{
    if (m_text_width_exact)
        return;
    // If only links elsewhere changed, revalidate() restores the index and the pending widths can
    // be resolved without a layout.
    if (!m_index.describes(m_paragraphs) && !m_index.revalidate(m_paragraphs))
    {
        // Widths are taken from the shown paragraphs as laid out now.
        if (getOpenCount() == 0)
            return;
        layoutAll(false);
        // That layout may have settled the width itself, or found no paragraphs at all, so both
        // conditions are tested again.
        if (m_text_width_exact || !m_index.describes(m_paragraphs))
            return;
    }
    for (uint32_t i = 0; i < m_index.count(); i++)
        if (m_index.isWidthPending(i))
            m_index.resolveWidth(i, m_index.at(i)->getWidth());
    m_text_width = std::max(m_index.widest(), 0);
    m_text_width_exact = true;
}

int32_t TQField::getTextWidth()
{
    // Asking for the width may lay the field out, if the index no longer describes its paragraphs.
    settleTextWidth();
    return m_text_width;
}

void TQField::layoutAll(bool force)
{
    // Nothing changed since the last layout: nothing to lay out, and click
    // positions, scrollbars and the caret still hold.
    if (!force && layoutHolds())
        return;
    int32_t t_line_height = getEffectiveTextHeight();
    // Kept from before the layout, so that the new total can be compared with it.
    int32_t t_old_width = m_text_width;
    bool t_changed = force;
    // Measures kept from the last layout of the same paragraphs under the
    // same field values hold for every paragraph that changed no layout.
    uint64_t t_device = DeviceKey(getStackDeviceTransform());
    // Has to be decided before sync(), which would build the index anew and lose the measures. A
    // successful revalidate() also makes sync() return at once.
    bool t_kept = !force && m_paragraphs != nullptr && m_index.count() != 0 &&
                  (m_index.describes(m_paragraphs) || m_index.revalidate(m_paragraphs)) &&
                  m_layout_inputs == layoutInputs() && m_measured_device == t_device;
    // Noted on every pass, so that the next one compares with the device these measures were taken
    // for.
    m_measured_device = t_device;
    if (m_index.sync(m_paragraphs))
    {
        int32_t t_fixed = (getFlags() & kTQFieldFlagFixedLineHeight) != 0 ? t_line_height : 0;
        if (!t_kept)
        {
            // Clears sums and maxima in one go; otherwise each setExtents() would take its old
            // entry out singly and could lose a maximum on the way.
            m_index.forgetMeasures();
            if (measureParagraphs(0, m_index.count(), force, t_fixed))
                t_changed = true;
        }
        // No paragraph anywhere changed its layout since every measure was
        // last seen to hold: they all still do.
        else if (!m_index.isMeasured() || m_measures_held != TQParagraph::layoutChanges())
        {
            // A changed paragraph measures its neighbours again too: the
            // grid lines and insets they share.
            uint32_t t_count = m_index.count();
            for (uint32_t i = 0; i < t_count;)
            {
                if (m_index.holdsMeasure(i))
                {
                    i++;
                    continue;
                }
                uint32_t t_end = i + 1;
                // Changed paragraphs next to each other are taken as one run. If 4 and 5 of ten
                // changed, t_end is 6 and paragraphs 3 to 6 are measured.
                while (t_end < t_count && !m_index.holdsMeasure(t_end))
                    t_end++;
                uint32_t t_from = i > 0 ? i - 1 : 0;
                uint32_t t_to = std::min(t_end + 1, t_count);
                if (measureParagraphs(t_from, t_to, false, t_fixed))
                    t_changed = true;
                // The paragraph after the run has just been measured too, so the walk goes on
                // behind it.
                i = t_to;
            }
        }
        // Taken after measuring, as the layouts above moved the counter themselves.
        m_measures_held = TQParagraph::layoutChanges();
        if (takeLayoutTotals(t_line_height, t_old_width, t_changed))
            t_changed = true;
    }
    else
    {
        // An emptied field counts as changed only if it had an extent before, or if the layout was
        // forced.
        t_changed = t_changed || m_text_height != 0 || m_text_width != 0;
        m_text_height = 0;
        m_text_width = m_max_ascent = m_max_descent = m_fixed_height = 0;
        m_text_width_exact = true;
        if ((getFlags() & kTQFieldFlagFixedLineHeight) != 0)
        {
            // No text means no descent to leave room for, so the ascent gets the whole line
            // height.
            m_max_ascent = uint16_t(std::clamp(t_line_height, 0, 0xFFFF));
            m_fixed_height = uint16_t(t_line_height);
        }
    }
    if (m_layout_deferred)
    {
        // Cleared before the selection is applied, so that a layout started from there does not
        // apply it a second time.
        m_layout_deferred = false;
        applySelection();
    }
    if (t_changed)
        layoutChanged();
}

void TQField::layoutEdited(uint32_t first, uint32_t count)
{
    // Works on the index as it stands, without sync(), so the index must have been told of the
    // edit, as through replaced(), beforehand.
    int32_t t_line_height = getEffectiveTextHeight();
    int32_t t_fixed = (getFlags() & kTQFieldFlagFixedLineHeight) != 0 ? t_line_height : 0;
    // The neighbours measure again too: the grid lines and insets they
    // share, and which is first and last, may have changed.
    uint32_t t_from = first > 0 ? first - 1 : 0;
    // The end is exclusive: an edit of 2 paragraphs at 5 measures 4 to 7, with both ends cut to
    // the paragraphs there are.
    uint32_t t_to = std::min(first + count + 1, m_index.count());
    int32_t t_old_width = m_text_width;
    bool t_changed = measureParagraphs(t_from, t_to, false, t_fixed);
    // These totals also call rekey(), so the next layoutAll() finds that the layout holds.
    if (takeLayoutTotals(t_line_height, t_old_width, t_changed))
        t_changed = true;
    if (t_changed)
        layoutChanged();
}

void TQField::layoutChanged()
{
    // The caret and scrollbar steps lay out again (the caret rectangle asks
    // for layout): they run once, outermost.
    if (s_laying_out_all)
        return;
    s_laying_out_all = true;
    updateScrollbars(false);
    // Click positions belong to the old lines, so this field gives up being the clicked one.
    if (TQFieldGetClicked() == this)
        TQFieldSetClicked(nullptr);
    if (TQFieldGetCaretField() == this)
        showCaret(false, false);
    s_laying_out_all = false;
}

void TQField::layoutIfOpen(bool force)
{
    // A closed field is left alone; the width and height queries return 0 for it as well.
    if (getOpenCount() != 0)
        layoutAll(force);
}

int32_t TQField::getFormattedWidth()
{
    if (getOpenCount() == 0)
        return 0;
    layoutAll(false);
    // Rectangle less text area is what border, shadow and scrollbar take. Text 150, rectangle 200,
    // area 180 and margins of 8 give 150 + 20 + 16 = 186.
    int32_t t_width = getTextWidth() + getRect().width - getTextAreaWidth() + getLeftMargin() + getRightMargin();
    // The difference above includes the scrollbar; for wrapped text its width is taken out again.
    if ((getFlags() & kTQFieldFlagVScrollbar) != 0 && (getFlags() & kTQFieldFlagDontWrap) == 0)
        t_width -= m_v_scrollbar != nullptr ? int32_t(m_v_scrollbar->getRect().width) : m_scrollbar_width;
    return t_width;
}

int32_t TQField::getFormattedHeight()
{
    if (getOpenCount() == 0)
        return 0;
    layoutAll(false);
    // As for the width, rectangle less text area stands for what surrounds the text, and the
    // margins are added to it.
    return m_text_height - 12 + getRect().height + getTopMargin() + getBottomMargin() - getTextAreaHeight();
}

// ---- effective attributes ----

uint8_t TQParagraph::getTextAlign() const
{
    if (hasOwnTextAlign())
        return getOwnTextAlign();
    const TQField *t_field = getField();
    // The geometry below centres for 1 and sets to the right for 2; every other value, and 0 for
    // no field, stays at the left.
    return t_field != nullptr ? uint8_t((t_field->getFlags() & kTQFieldFlagAlignMask) >> 9) : 0;
}

bool TQParagraph::getHGrid() const
{
    // The attribute's presence is tested apart from its value, so a paragraph can switch the grid
    // off where the field has it on.
    if (hasAttribute(kTQParagraphAttrHGrid))
        return (m_attributes->flags & 0x80000000u) != 0;
    const TQField *t_field = getField();
    return t_field != nullptr && (t_field->getFlags() & kTQFieldFlagHGrid) != 0;
}

bool TQParagraph::getDontWrap() const
{
    // Comes before the paragraph's own setting, which therefore cannot turn wrapping on under a
    // vertical grid.
    if (getVGrid())
        return true;
    if (hasAttribute(kTQParagraphAttrDontWrap))
        return (m_attributes->switches & 1) != 0;
    const TQField *t_field = getField();
    return t_field != nullptr && (t_field->getFlags() & kTQFieldFlagDontWrap) != 0;
}

uint8_t TQParagraph::getEffectivePadding() const
{
    if (hasAttribute(kTQParagraphAttrPadding))
        return m_attributes->padding;
    // A paragraph with its own vertical grid setting, on or off, takes no padding from the field.
    if (hasAttribute(kTQParagraphAttrVGrid))
        return 0;
    const TQField *t_field = getField();
    if (t_field == nullptr || (t_field->getFlags() & kTQFieldFlagVGrid) == 0)
        return 0;
    // Under the field's grid the padding follows its left margin: 8 gives 5, and 3 or less gives
    // 0.
    return uint8_t(std::clamp<int32_t>(t_field->getLeftMargin() - 3, 0, 0xFF));
}

int16_t TQParagraph::getFirstIndent() const
{
    // A vertical grid sets aside even the paragraph's own first indent; lists keep theirs.
    if (!isList() && getVGrid())
        return 0;
    if (hasAttribute(kTQParagraphAttrFirstIndent))
        return m_attributes->firstIndent;
    const TQField *t_field = getField();
    return t_field != nullptr ? t_field->getFirstIndent() : 0;
}

int32_t TQParagraph::getListIndent() const
{
    // A list indent is stored in firstIndent and its sign is dropped here. Widening to 32 bits
    // first gives -32768 a positive counterpart.
    if (hasAttribute(kTQParagraphAttrListIndent))
        return std::abs(int32_t(m_attributes->firstIndent));
    TQField *t_field = getField();
    return t_field != nullptr ? 8 * t_field->getSpaceWidth() : 0;
}

int32_t TQParagraph::getLabelIndent() const
{
    // Only a negative first indent makes room for the label: -20 gives 20, while a positive one
    // gives 0.
    if (hasAttribute(kTQParagraphAttrFirstIndent))
        return m_attributes->firstIndent <= 0 ? -int32_t(m_attributes->firstIndent) : 0;
    return getListIndent();
}

void TQParagraph::getTabAlignments(const int32_t *&r_codes, uint16_t &r_count) const
{
    if (hasAttribute(kTQParagraphAttrTabAlign))
    {
        r_codes = m_attributes->tabAlign;
        // A null array reports a count of 0, so a loop over the count never reads through it.
        r_count = m_attributes->tabAlign != nullptr ? m_attributes->tabAlignCount : 0;
        return;
    }
    const TQField *t_field = getField();
    r_codes = t_field != nullptr ? t_field->getTabAligns() : nullptr;
    r_count = t_field != nullptr && r_codes != nullptr ? t_field->getTabAlignCount() : 0;
}

int32_t TQParagraph::getLeftInset() const
{
    int32_t t_indent;
    int32_t t_left = getLeftIndent();
    if (isList() && getListStyle() != kTQListStyleNone)
    {
        // An own first indent replaces the indent by depth, and only a negative one moves the
        // paragraph. Otherwise each level adds one list indent.
        if (hasAttribute(kTQParagraphAttrFirstIndent))
            t_indent = std::min<int32_t>(m_attributes->firstIndent, 0) + t_left;
        else
            t_indent = getListIndent() * int32_t(getListDepth()) + t_left;
    }
    else if (getVGrid())
        t_indent = t_left;
    else
        t_indent = std::min(t_left + getFirstIndent(), t_left);
    // Takes the leftmost edge of any line. Left indent 30 and first indent -10 give 20; a first
    // indent of 10 leaves 30, since getLineOffset() moves the first line.
    return t_indent + getBorderWidth() + getEffectivePadding();
}

int32_t TQParagraph::getRightInset() const
{
    return getRightIndent() + getBorderWidth() + getEffectivePadding();
}

// The width for the later lines comes out first and the first line's second; callers must keep to
// that order.
void TQParagraph::getLineWidths(int32_t &r_other, int32_t &r_first) const
{
    const TQField *t_field = getField();
    int32_t t_width = (t_field != nullptr ? t_field->getLayoutWidth() : 1) - getLeftInset() - getRightInset();
    // Text beside a label starts at the same place in every line, so all of them lose the label's
    // room.
    if (isList() && getListStyle() != kTQListStyleNone)
        r_first = r_other = t_width - getLabelIndent();
    else if (getVGrid())
        r_first = r_other = t_width;
    else
    {
        int32_t t_indent = getFirstIndent();
        // From a width of 100, an indent of 20 gives 80 and then 100. An indent of -20 gives 100
        // and then 80, as the left inset already starts at the outdent.
        r_first = t_width - std::max(t_indent, 0);
        r_other = t_width + std::min(t_indent, 0);
    }
    r_first = std::max(r_first, 1);
    r_other = std::max(r_other, 1);
}

bool TQParagraph::isFirstInField() const
{
    const TQField *t_field = getField();
    // The paragraphs form a ring in which a lone one is its own neighbour. Otherwise the field's
    // head shows where the ring begins.
    return prevParagraph() == this || t_field == nullptr || t_field->getParagraphs() == this;
}

bool TQParagraph::isLastInField() const
{
    const TQField *t_field = getField();
    return nextParagraph() == this || t_field == nullptr || t_field->getParagraphs() == nextParagraph();
}

bool TQParagraph::sharesTopLine() const
{
    // The first paragraph has to be ruled out before its neighbour is read: in the ring that
    // neighbour is the last paragraph.
    if (getSpaceAbove() != 0 || isFirstInField())
        return false;
    const TQParagraph *t_previous = prevParagraph();
    return t_previous->getSpaceBelow() == 0 && t_previous->getBorderWidth() == getBorderWidth() &&
           t_previous->getHGrid();
}

bool TQParagraph::sharesBottomLine() const
{
    if (getSpaceBelow() != 0 || isLastInField())
        return false;
    const TQParagraph *t_next = nextParagraph();
    const TQField *t_field = getField();
    // While the field's own horizontal grid is on, the bottom line is not shared, however well the
    // next paragraph matches.
    return t_next->getSpaceAbove() == 0 && t_next->getBorderWidth() == getBorderWidth() && t_next->getHGrid() &&
           (t_field == nullptr || (t_field->getFlags() & kTQFieldFlagHGrid) == 0);
}

namespace
{

// The width of a grid line the paragraph does not share.
int32_t MinimumLineWidth(const TQParagraph &paragraph)
{
    const TQField *t_field = paragraph.getField();
    bool t_fixed = t_field != nullptr && (t_field->getFlags() & kTQFieldFlagFixedLineHeight) != 0;
    int32_t t_border = paragraph.getBorderWidth();
    // A grid line is at least 1 wide so that it shows without a border; with fixed line heights
    // the border width counts as it is, even 0.
    return t_fixed || t_border > 1 ? t_border : 1;
}

}  // namespace

int32_t TQParagraph::getTopLineWidth() const
{
    if (!getHGrid())
        return getBorderWidth();
    if (!sharesTopLine())
        return MinimumLineWidth(*this);
    const TQField *t_field = getField();
    // A shared line takes 1 from the paragraph's height, or nothing with fixed line heights, where
    // it must not push the lines off their grid.
    return t_field != nullptr && (t_field->getFlags() & kTQFieldFlagFixedLineHeight) != 0 ? 0 : 1;
}

int32_t TQParagraph::getBottomLineWidth() const
{
    if (!getHGrid())
        return getBorderWidth();
    // A shared bottom line takes no room here, leaving it to the paragraph below.
    return sharesBottomLine() ? 0 : MinimumLineWidth(*this);
}

int32_t TQParagraph::getTopInset() const
{
    // Vertical insets use getPadding(), while the left and right ones use getEffectivePadding(),
    // which may come from the field's margin.
    return getSpaceAbove() + getTopLineWidth() + getPadding();
}

int32_t TQParagraph::getBottomInset() const
{
    return getBottomLineWidth() + getSpaceBelow() + getPadding();
}

// ---- lines and segments ----

void TQParagraph::addSegment(TQLineSegment *segment)
{
    segment->appendToList(m_segments);
}

void TQParagraph::deleteSegments()
{
    while (m_segments != nullptr)
    {
        TQLineSegment *t_segment = m_segments;
        // Taking the segment out of the ring moves m_segments on, so the loop ends and the ring
        // never holds a deleted segment.
        t_segment->removeFromList(m_segments);
        delete t_segment;
    }
}

void TQParagraph::deleteLines()
{
    while (m_lines != nullptr)
    {
        TQLine *t_line = m_lines;
        t_line->removeFromList(m_lines);
        delete t_line;
    }
    // Segments are kept in a ring of the paragraph's own, so deleting the lines does not free
    // them.
    deleteSegments();
}

uint32_t TQParagraph::getLineCount() const
{
    uint32_t t_count = 0;
    if (m_lines != nullptr)
        for (const TQLine *t_line = m_lines;; t_line = t_line->nextLine())
        {
            t_count++;
            // The lines form a ring without a null end; the walk ends when the next one is the
            // head again.
            if (t_line->nextLine() == m_lines)
                break;
        }
    return t_count;
}

// ---- layout ----

void TQParagraph::computeBlockLevels()
{
    if (m_blocks == nullptr)
        return;
    const TQField *t_field = getField();
    int32_t t_direction = t_field != nullptr ? t_field->getTextDirection() : -1;
    // Anything but 0 or 1, and a paragraph without a field, passes on as -1, which fixes no base
    // direction.
    int32_t t_base = t_direction == 0 ? 0 : t_direction == 1 ? 1 : -1;
    // Text before Hebrew in the code charts is left to right throughout.
    if (t_base != 1 && std::all_of(m_text.begin(), m_text.end(),
                                   [](char16_t unit) { return unit < kFirstRightToLeftUnit; }))
    {
        // A base of 1 does not come this way, since even plain Latin text gets other levels inside
        // it. Empty text does, unless the base is 1.
        TQTextBlock *t_block = m_blocks;
        do
        {
            t_block->setLevel(0);
            t_block = t_block->nextBlock();
        } while (t_block != m_blocks);
        return;
    }
    TQStringRef t_string = nullptr;
    if (!copyText(t_string))
        return;
    uint8_t *t_levels = nullptr;
    uindex_t t_count = 0;
    bool t_resolved = TQBidiResolveLevels(t_string, t_base, t_levels, t_count);
    TQValueRelease(t_string);
    if (!t_resolved)
        return;
    uindex_t t_from = 0;
    // Runs one step past the end to close the last run: levels 0 0 1 1 0 set [0, 2), [2, 4) and
    // [4, 5). The end is tested first, so no level beyond the array is read.
    for (uindex_t i = 1; i <= t_count; i++)
        if (i == t_count || t_levels[i] != t_levels[t_from])
        {
            setBlockLevels(int32_t(t_from), int32_t(i), t_levels[t_from]);
            t_from = i;
        }
    // Empty text yields no runs, so the single block takes its level from the base.
    if (t_count == 0)
        m_blocks->setLevel(t_base == 1 ? 1 : 0);
    TQMemoryFreeArray(t_levels);
}

bool TQParagraph::layout(bool force, bool report_count_change)
{
    if (!force && !m_needs_layout)
        return false;
    // New lines: measures taken from the old ones no longer hold.
    noteLayoutChange();
    // Counting walks all the lines, so it is done only for a caller who wants to know whether the
    // number changed.
    uint32_t t_old_count = report_count_change ? getLineCount() : 0;
    if (m_blocks == nullptr)
        resetBlocks();
    // Runs are joined before their levels split them again: joining after
    // would undo the split, as the style comparison ignores levels.
    mergeBlocks();
    computeBlockLevels();
    // Leaves m_needs_layout set, so the next call tries again.
    if (m_blocks == nullptr)
        return false;
    if (getDontWrap())
        layoutNoWrap();
    else
    {
        int32_t t_other_width = 1, t_width = 1;
        getLineWidths(t_other_width, t_width);
        // The old lines are put aside and not deleted yet, because each new line takes over
        // repaint state from the old one in its place.
        TQLine *t_old_lines = m_lines;
        m_lines = nullptr;
        deleteSegments();
        TQLine *t_line = new (std::nothrow) TQLine(this);
        if (t_line != nullptr)
            t_line->setBlocks(m_blocks, true);
        // Every line must move on through the text; a line that does not
        // (or more lines than the text has units) puts the rest on one line.
        int64_t t_lines_left = int64_t(m_text.size()) + 2;
        bool t_stalled = false;
        while (t_line != nullptr)
        {
            t_line->appendToList(m_lines);
            int32_t t_start = 0, t_length = 0;
            t_line->getRange(t_start, t_length);
            // Capped before the narrowing: a width of 40000 would turn negative as a 16-bit value.
            TQLine *t_next = t_stalled ? t_line->fitNoWrap() : t_line->fitWrap(int16_t(std::min(t_width, 0x7FFF)));
            if (t_next != nullptr)
            {
                int32_t t_next_start = 0, t_next_length = 0;
                t_next->getRange(t_next_start, t_next_length);
                t_lines_left--;
                if (t_stalled && t_next_start <= t_start)
                {
                    // Not even one line for the rest moves on: it stays
                    // unfitted (its segments point at it) and layout ends.
                    t_next->appendToList(m_lines);
                    t_next = nullptr;
                }
                // Ten units of text allow 12 lines. Beyond that, or when the next line starts no
                // further on, the next turn fits without wrapping.
                t_stalled = t_next_start <= t_start || t_lines_left <= 0;
            }
            if (t_old_lines != nullptr)
            {
                // Old and new lines are paired by position, the first with the first, and the old
                // one goes once its state is merged.
                TQLine *t_old = t_old_lines;
                t_old->removeFromList(t_old_lines);
                t_line->mergeRepaint(*t_old);
                delete t_old;
            }
            t_line = t_next;
            // Only the first line has the first width; every later one uses the other.
            t_width = t_other_width;
        }
        // Fewer lines than before leave old ones without a partner, which are freed here.
        while (t_old_lines != nullptr)
        {
            TQLine *t_old = t_old_lines;
            t_old->removeFromList(t_old_lines);
            delete t_old;
        }
    }
    // The lines match the runs again, so markRangeRepaint() may rely on their ranges.
    m_state &= uint8_t(~kTQParagraphStateRunsChanged);
    m_needs_layout = false;
    return report_count_change && getLineCount() != t_old_count;
}

void TQParagraph::layoutNoWrap()
{
    noteLayoutChange();
    if (m_blocks == nullptr)
        resetBlocks();
    if (m_blocks == nullptr)
        return;
    mergeBlocks();
    deleteLines();
    TQLine *t_line = new (std::nothrow) TQLine(this);
    if (t_line == nullptr)
        return;
    t_line->appendToList(m_lines);
    t_line->setBlocks(m_blocks, false);
    t_line->fitNoWrap();
    // A grid width above 0 sets the line's width in place of the width of its text.
    int32_t t_grid_width = getGridWidth();
    if (t_grid_width > 0)
        t_line->setWidth(uint16_t(t_grid_width));
    m_state &= uint8_t(~kTQParagraphStateRunsChanged);
}

// ---- extents ----

int32_t TQParagraph::getHeight(int32_t fixed_line_height) const
{
    // A hidden paragraph takes no height at all, not even for its insets, so those after it close
    // up.
    if (getHidden())
        return 0;
    int32_t t_height = getTopInset() + getBottomInset();
    if (m_lines == nullptr)
        return t_height;
    for (const TQLine *t_line = m_lines;; t_line = t_line->nextLine())
    {
        // Each line is rounded up by itself: two lines of 12.3 take 26, where rounding their sum
        // would give 25.
        t_height += fixed_line_height != 0 ? fixed_line_height : int32_t(std::ceil(t_line->getHeight()));
        if (t_line->nextLine() == m_lines)
            break;
    }
    return t_height;
}

namespace
{

// The widest line with the first indent it is set in by.
int32_t WidestLine(const TQLine *lines, int32_t first_indent)
{
    int32_t t_widest = 0;
    if (lines == nullptr)
        return 0;
    for (const TQLine *t_line = lines;; t_line = t_line->nextLine())
    {
        int32_t t_width = t_line->getWidthCeil();
        // An indent of 20 widens the first line by 20; one of -20 widens all the others by 20, as
        // they are the ones set in.
        if (t_line == lines && first_indent > 0)
            t_width += first_indent;
        else if (t_line != lines && first_indent < 0)
            t_width -= first_indent;
        t_widest = std::max(t_widest, t_width);
        if (t_line->nextLine() == lines)
            break;
    }
    return t_widest;
}

}  // namespace

int32_t TQParagraph::getWidth() const
{
    return WidestLine(m_lines, getFirstIndent()) + getLeftInset() + getRightInset();
}

void TQParagraph::getMaxExtents(int32_t &r_width, int32_t &r_ascent, int32_t &r_descent) const
{
    // Without lines the width is 0 and leaves out the insets that getWidth() would add.
    r_width = m_lines != nullptr ? getWidth() : 0;
    getLineExtents(r_ascent, r_descent);
}

bool TQParagraph::hasPendingWidth() const
{
    // No lines means nothing to wait for, so the extents are taken at once.
    if (m_lines == nullptr)
        return false;
    for (const TQLine *t_line = m_lines;; t_line = t_line->nextLine())
    {
        if (t_line->isWidthPending())
            return true;
        if (t_line->nextLine() == m_lines)
            return false;
    }
}

void TQParagraph::getLineExtents(int32_t &r_ascent, int32_t &r_descent) const
{
    r_ascent = r_descent = 0;
    if (m_lines == nullptr)
        return;
    for (const TQLine *t_line = m_lines;; t_line = t_line->nextLine())
    {
        // Ascent and leading are added before rounding: 9.4 and 0.4 give 10, where rounding each
        // would give 11.
        r_ascent = std::max(r_ascent, int32_t(std::ceil(t_line->getAscent() + t_line->getLeading())));
        r_descent = std::max(r_descent, int32_t(std::ceil(t_line->getDescent())));
        if (t_line->nextLine() == m_lines)
            break;
    }
}

void TQParagraph::clearRepaint()
{
    if (m_lines == nullptr)
        return;
    for (TQLine *t_line = m_lines;; t_line = t_line->nextLine())
    {
        t_line->clearRepaint();
        if (t_line->nextLine() == m_lines)
            break;
    }
}

void TQParagraph::markRangeRepaint(int32_t from, int32_t to)
{
    // While runs have changed since the last layout, the lines' ranges may not fit the text, so
    // nothing is marked.
    if (m_lines == nullptr || from == kTQParagraphNoIndex || to == kTQParagraphNoIndex ||
        (m_state & kTQParagraphStateRunsChanged) != 0)
        return;
    if (to < from)
        std::swap(from, to);
    // Marks every line from the one holding from to the one holding to. With lines of ten units,
    // 12 to 20 marks the second and third.
    bool t_marking = false;
    for (TQLine *t_line = m_lines;; t_line = t_line->nextLine())
    {
        int32_t t_start = 0, t_length = 0;
        t_line->getRange(t_start, t_length);
        bool t_last = t_line->nextLine() == m_lines;
        // An index beyond the last line counts in the last line.
        if (!t_marking && (from < t_start + t_length || t_last))
            t_marking = true;
        if (t_marking)
            t_line->markRepaint();
        if (t_last || (t_marking && to < t_start + t_length))
            break;
    }
}

// ---- geometry ----

void TQParagraph::computeBoxes(int32_t left, int32_t top, int32_t text_width, int32_t own_width, int32_t height,
                               TQRectangle &r_content, TQRectangle &r_border) const
{
    int32_t t_left_inset = getLeftInset(), t_right_inset = getRightInset();
    // A line that does not wrap can be wider than the field; the boxes then grow with it and are
    // moved further down.
    int32_t t_wide = std::max(text_width, own_width);
    int32_t t_top_line = getTopLineWidth(), t_bottom_line = getBottomLineWidth();
    int32_t t_padding = getPadding();
    int32_t t_above = getSpaceAbove() + t_top_line + t_padding;
    int32_t t_below = t_padding + t_bottom_line + getSpaceBelow();
    int32_t t_x = left + t_left_inset;
    int32_t t_y = top + t_above;
    // The insets come off the wider of the two widths: 300 with insets of 10 on both sides leaves
    // 280 for the content.
    int32_t t_width = t_wide - t_left_inset - t_right_inset;
    int32_t t_height = height - t_above - t_below;

    int32_t t_side = getBorderWidth() + (hasAttribute(kTQParagraphAttrPadding) ? t_padding : getEffectivePadding());
    int32_t t_border_x = t_x - t_side;
    // The border box reaches out from the content by padding and line only, so the space above and
    // below stays outside it.
    int32_t t_border_y = t_y - t_padding - t_top_line;
    int32_t t_border_width = t_width + 2 * t_side;
    int32_t t_border_height = t_height + 2 * t_padding + t_top_line + t_bottom_line;

    // Wider than the field's text: moved by the alignment.
    if (t_wide > text_width)
    {
        uint8_t t_align = getTextAlign();
        // With a text width of 200 and a paragraph 300 wide, centring moves both boxes by -50 and
        // right alignment by -100.
        int32_t t_shift = t_align == 1 ? (text_width - t_wide) / 2 : t_align == 2 ? text_width - t_wide : 0;
        t_x += t_shift;
        t_border_x += t_shift;
    }
    // Sizes are held at 0 before they become unsigned, since insets larger than the box would
    // otherwise wrap to huge values.
    r_content = {int16_t(t_x), int16_t(t_y), uint16_t(std::max(t_width, 0)), uint16_t(std::max(t_height, 0))};
    r_border = {int16_t(t_border_x), int16_t(t_border_y), uint16_t(std::max(t_border_width, 0)),
                uint16_t(std::max(t_border_height, 0))};
}

int32_t TQParagraph::getLineOrigin(const TQLine &line) const
{
    const TQField *t_field = getField();
    int32_t t_text_width = t_field != nullptr ? t_field->getLayoutWidth() : 1;
    TQRectangle t_content, t_border;
    // Only the content's x and width are read, so a height of 0 is enough here.
    computeBoxes(0, 0, t_text_width, getWidth(), 0, t_content, t_border);
    return t_content.x + getLineOffset(t_content.width, line);
}

int32_t TQParagraph::getLineOffset(int32_t available, const TQLine &line) const
{
    int32_t t_extent = available;
    int32_t t_offset = 0;
    if (isList() && getListStyle() != kTQListStyleNone)
    {
        t_offset = getLabelIndent();
        t_extent -= t_offset;
    }
    else if (!getVGrid())
    {
        int32_t t_indent = getFirstIndent();
        // Lines are told apart by address, so the line has to be one of this paragraph's own and
        // not a copy.
        bool t_first = &line == m_lines;
        if (t_indent > 0 && t_first)
        {
            t_offset = t_indent;
            t_extent -= t_indent;
        }
        else if (t_indent < 0 && !t_first)
        {
            t_offset = -t_indent;
            t_extent += t_indent;
        }
    }
    // A wrapped line brings its own alignment offset; only unwrapped lines are aligned below.
    if (!getDontWrap())
        return t_offset + line.getAlignOffset();
    int32_t t_line_width = line.getWidthCeil();
    // A line that fills or overruns the room starts at its indent; any shift for overrunning was
    // made in computeBoxes().
    if (t_line_width >= t_extent)
        return t_offset;
    uint8_t t_align = getTextAlign();
    // In a room of 100, a line of 40 is moved by 30 when centred and by 60 when set to the right.
    if (t_align == 1)
        return t_offset + (t_extent - t_line_width) / 2;
    if (t_align == 2)
        return t_offset + t_extent - t_line_width;
    return t_offset;
}

namespace
{

int32_t FieldTextWidth(const TQField *field)
{
    return field != nullptr ? field->getLayoutWidth() : 1;
}

}  // namespace

void TQParagraph::getAlignOffset(int32_t &r_offset, int32_t &r_width) const
{
    int32_t w = getWidth(), W = FieldTextWidth(getField());
    r_width = w;
    r_offset = 0;
    // Lines that wrap are aligned one by one, so the paragraph as a whole does not move.
    if (!getDontWrap())
        return;
    uint8_t t_align = getTextAlign();
    // Goes negative for a paragraph wider than the text: 260 in 200, set to the right, gives -60.
    r_offset = t_align == 1 ? (W - w) / 2 : t_align == 2 ? W - w : 0;
}

void TQParagraph::getContentOffset(int32_t &r_x, int32_t &r_width) const
{
    int32_t w = getWidth(), W = FieldTextWidth(getField());
    int32_t t_wide = std::max(w, W);
    r_width = t_wide - getLeftInset() - getRightInset();
    r_x = getLeftInset();
    // The same shift as in computeBoxes(); the two have to agree for content and boxes to line up.
    if (t_wide > W)
    {
        uint8_t t_align = getTextAlign();
        r_x += t_align == 1 ? (W - t_wide) / 2 : t_align == 2 ? W - t_wide : 0;
    }
}

void TQParagraph::applyGridWidth(TQRectangle &x_content, TQRectangle &x_border) const
{
    if (isList() || m_lines == nullptr)
        return;
    int32_t t_grid = getGridWidth();
    // A grid width of 0 is a last stop of 1: nothing to narrow to.
    if (t_grid <= 0)
        return;
    // Has to be worked out from the full content width, before that is narrowed to the grid below.
    int32_t t_shift = getLineOffset(x_content.width, *m_lines);
    x_content.x = int16_t(std::clamp(x_content.x + t_shift, -32768, 32767));
    x_border.x = int16_t(std::clamp(x_border.x + t_shift, -32768, 32767));
    // The border keeps its distance around the content: border 210, content 200 and grid 120 give
    // 130. The old content width is needed here, so it is replaced last.
    x_border.width = uint16_t(std::clamp(int32_t(x_border.width) - int32_t(x_content.width) + t_grid, 0, 0xFFFF));
    x_content.width = uint16_t(t_grid);
}

TQRectangle TQParagraph::getRepaintRect(int32_t fixed_line_height) const
{
    TQRectangle t_rect = {0, 0, 0, 0};
    if (m_lines == nullptr)
        return t_rect;
    bool t_any = false;
    int32_t t_left = 0, t_right = 0, t_top = 0, t_bottom = 0, t_raise = 0;
    // Counted from the paragraph's top edge, so the first line lies below the top inset.
    int32_t y = getTopInset();
    for (const TQLine *t_line = m_lines;; t_line = t_line->nextLine())
    {
        int32_t t_natural = int32_t(std::ceil(t_line->getHeight()));
        int32_t t_height = fixed_line_height != 0 ? fixed_line_height : t_natural;
        bool t_last = t_line->nextLine() == m_lines;
        if (t_line->getRepaintWidth() != 0)
        {
            int32_t t_origin = getLineOrigin(*t_line);
            if (!t_any)
            {
                t_left = t_origin;
                t_right = t_origin + t_line->getRepaintWidth();
                // The first line takes the space above the text with it.
                t_top = t_line == m_lines ? 0 : y;
                t_any = true;
            }
            t_left = std::min(t_left, t_origin);
            t_right = std::max(t_right, t_origin + t_line->getRepaintWidth());
            // Set anew by each marked line, so the last of them decides, and unmarked lines in
            // between fall inside the rectangle.
            t_bottom = y + t_height + (t_last ? getBottomInset() : 0);
            // A line taller than the fixed height reaches above its slot: 20 in 16 adds 4, and the
            // sum of these raises the top.
            if (fixed_line_height != 0 && t_natural > fixed_line_height)
                t_raise += t_natural - fixed_line_height;
        }
        y += t_height;
        if (t_last)
            break;
    }
    // With no line marked the result is the empty rectangle, even where the paragraph has lines.
    if (!t_any)
        return t_rect;
    t_top -= t_raise;
    return {int16_t(t_left), int16_t(t_top), uint16_t(std::max(t_right - t_left, 0)),
            uint16_t(std::max(t_bottom - t_top, 0))};
}
