// A laid-out line of a paragraph: its runs, measures and segments.
#include "engine/objects/field/line.h"

#include "engine/objects/field/field.h"
#include "engine/objects/field/line-segment.h"
#include "engine/objects/field/paragraph.h"
#include "engine/objects/field/tab-stops.h"
#include "engine/objects/field/text-block.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace
{

// Cuts a line's runs into segments at tabs, sets the segments on tab stops and works out how wide
// the line is and how much of it to repaint. setBlocks gives the line its runs and builds the
// segments; fit then aligns, wraps and places them, and hands back a new line for text that did
// not fit. A line of one plain left-aligned segment leaves fit with its width pending, and
// settleWidth has it measured when a caller needs it. Ascent, descent and leading are zeroed by
// setBlocks and only grow after that.
constexpr char16_t kTab = 0x0009;

// Calls the action for every segment of the line, first to last.
template <typename Action>
void ForEachSegment(TQLineSegment *first, TQLineSegment *last, Action action)
{
    if (first == nullptr)
        return;
    for (TQLineSegment *t_segment = first;; t_segment = t_segment->nextSegment())
    {
        action(t_segment);
        if (t_segment == last)
            break;
    }
}

// Positions of a line are 16-bit; stops far out saturate rather than wrap.
int16_t ToPosition(float value)
{
    return int16_t(std::clamp(value, -32768.0f, 32767.0f));
}

int32_t ToInteger(float value)
{
    return int32_t(std::clamp(value, -1.0e9f, 1.0e9f));
}

bool EndsWithTab(const TQTextBlock *block)
{
    // An empty run must be turned away here: t_end - 1 would point at the character before it, or
    // below zero at the start of the text.
    if (block == nullptr || block->getSize() == 0 || block->getParagraph() == nullptr)
        return false;
    const std::u16string &t_text = block->getParagraph()->getText();
    size_t t_end = size_t(block->getEnd());
    return t_end <= t_text.size() && t_text[t_end - 1] == kTab;
}

bool IsRightToLeftField(const TQParagraph *paragraph)
{
    const TQField *t_field = paragraph != nullptr ? paragraph->getField() : nullptr;
    return t_field != nullptr && t_field->getTextDirection() == 1;
}

}  // namespace

void TQLine::setBlocks(TQTextBlock *first, bool skip_segment_layout)
{
    m_first_block = first;
    m_last_block = first != nullptr && m_paragraph != nullptr && m_paragraph->getBlocks() != nullptr
                       ? m_paragraph->getBlocks()->prevBlock()
                       : first;
    float t_old_width = m_width;
    m_width = 0;
    buildSegments();
    if (!skip_segment_layout)
        ForEachSegment(m_first_segment, m_last_segment, [](TQLineSegment *segment) { segment->reorder(); });
    // The old width stays as the repaint width, so the area of the previous text counts as changed
    // until fit sets it afresh.
    m_repaint_width = std::max(t_old_width, 0.0f);
    m_ascent = m_descent = m_leading = 0;
}

void TQLine::buildSegments()
{
    m_first_segment = m_last_segment = nullptr;
    if (m_first_block == nullptr || m_paragraph == nullptr)
        return;
    const std::u16string &t_text = m_paragraph->getText();
    auto t_add = [this](TQTextBlock *first, TQTextBlock *last) {
        TQLineSegment *t_segment = new (std::nothrow) TQLineSegment(this);
        if (t_segment == nullptr)
            return false;
        t_segment->setBlocks(first, last);
        m_paragraph->addSegment(t_segment);
        if (m_first_segment == nullptr)
            m_first_segment = t_segment;
        m_last_segment = t_segment;
        return true;
    };

    TQTextBlock *t_start = m_first_block;
    TQTextBlock *t_block = m_first_block;
    for (;;)
    {
        size_t t_end = std::min(size_t(t_block->getEnd()), t_text.size());
        size_t t_tab = size_t(t_block->getIndex());
        while (t_tab < t_end && t_text[t_tab] != kTab)
            t_tab++;
        if (t_tab < t_end)
        {
            // A tab ends a segment: what follows it in the run, or the empty
            // run after a final tab, starts the next one.
            bool t_last = t_block == m_last_block;
            if (t_tab + 1 < t_end || t_last)
            {
                // For the run "a\tb" the tab is at 1, so the split at 2 leaves "a\t" here and "b"
                // for the next segment; for a last run "a\t" the split at 2 gives an empty run.
                TQTextBlock *t_tail = t_block->split(int32_t(t_tab + 1));
                if (t_tail == nullptr)
                    break;
                // The tail is now the end of the line; without this the walk would end at the tab
                // and leave the tail out.
                if (t_last)
                    m_last_block = t_tail;
            }
            if (!t_add(t_start, t_block))
                return;
            t_start = t_block == m_last_block ? nullptr : t_block->nextBlock();
            if (t_start == nullptr)
                return;
            t_block = t_start;
            continue;
        }
        if (t_block == m_last_block)
            break;
        t_block = t_block->nextBlock();
    }
    t_add(t_start, m_last_block);
}

TQLine *TQLine::fit(bool wrap, int32_t max_width)
{
    m_width = 0;
    m_width_pending = m_repaint_pending = false;
    if (m_first_segment == nullptr || m_paragraph == nullptr)
        return nullptr;
    // The stops are found only for a line that needs them.
    bool t_grid = m_paragraph->getVGrid();
    const uint16_t *t_stops = nullptr;
    uint16_t t_stop_count = 0;
    bool t_have_stops = false;
    auto t_next_stop = [&](uint32_t column, int32_t x) {
        if (!t_have_stops)
        {
            bool t_stops_grid = false;
            m_paragraph->getTabStops(t_stops, t_stop_count, t_stops_grid);
            t_have_stops = true;
        }
        return TQNextTabStop(t_stops, t_stop_count, t_grid, column, x);
    };
    const int32_t *t_aligns = nullptr;
    uint16_t t_align_count = 0;
    m_paragraph->getTabAlignments(t_aligns, t_align_count);
    bool t_rtl = IsRightToLeftField(m_paragraph);

    TQLine *t_new_line = nullptr;
    float t_left = 0;
    uint32_t i = 0;
    for (TQLineSegment *t_segment = m_first_segment;; t_segment = t_segment->nextSegment(), i++)
    {
        // The last code given serves all further columns: with three codes the fifth segment (i =
        // 4) takes the code at index 2. Without codes the field's direction decides.
        uint8_t t_alignment = t_rtl ? kTQLineSegmentAlignRight : kTQLineSegmentAlignLeft;
        if (t_align_count != 0)
            t_alignment = uint8_t(t_aligns[std::min<uint32_t>(i, t_align_count - 1u)]);
        t_segment->setAlignment(t_alignment);
        if (wrap)
        {
            // The room is what the columns before have left: a width of 300 with t_left at 120
            // gives this segment 180.
            t_new_line = t_segment->fit(float(max_width) - t_left);
            // The whole segment went on to the next line.
            if (t_segment->getLine() != this)
                break;
        }
        bool t_last = t_segment == m_last_segment;
        // One left-aligned column is as wide as its content, which is
        // measured when first asked for.
        if (i == 0 && t_last && !t_grid && !t_rtl && t_alignment == kTQLineSegmentAlignLeft &&
            !EndsWithTab(t_segment->getLastBlock()) &&
            (!wrap || m_paragraph->getTextAlign() == kTQLineSegmentAlignLeft))
        {
            // The zero extent holds until measurePendingWidth sets the real one; the loop ends
            // here before anything is added to m_width.
            t_segment->setExtent(0, 0);
            m_width_pending = true;
            break;
        }
        float t_content = t_segment->getWidth();
        // Content 40.2 wide in a column at 72 ends at 41 + 72 = 113, and the column runs to the
        // next stop for that position.
        int32_t t_end = ToInteger(std::ceil(t_content) + t_left);
        float t_right = float(t_next_stop(i + 1, t_end));
        // The last column is as wide as its content unless a tab or an
        // alignment towards the far edge needs the whole column.
        if (!t_grid && t_last && !EndsWithTab(t_segment->getLastBlock()) &&
            t_alignment != (t_rtl ? kTQLineSegmentAlignLeft : kTQLineSegmentAlignRight))
            t_right = t_left + t_content;
        m_width += t_right - t_left;
        t_segment->setExtent(ToPosition(t_left), ToPosition(std::ceil(t_right)));
        if (t_new_line != nullptr || t_last)
            break;
        t_left = float(t_next_stop(i + 1, ToInteger(std::ceil(t_left + t_content))));
    }

    if (t_rtl)
        ForEachSegment(m_first_segment, m_last_segment, [this](TQLineSegment *segment) {
            float t_left = segment->getLeft(), t_right = segment->getRight();
            segment->setExtent(ToPosition(m_width - t_right), ToPosition(m_width - t_left));
        });

    // Only wrapped text outside a grid is moved within max_width: a line of 200 in 300 gets 50
    // when centred and 100 at the right. A line wider than max_width gets a negative offset.
    m_align_offset = 0;
    if (wrap && !t_grid)
    {
        uint8_t t_align = m_paragraph->getTextAlign();
        if (t_align == kTQLineSegmentAlignCenter)
            m_align_offset = ToPosition((float(max_width) - m_width) * 0.5f);
        else if (t_align == kTQLineSegmentAlignRight)
            m_align_offset = ToPosition(float(max_width) - m_width);
    }

    // The whole line is to be repainted; when its width is pending, the repaint width follows once
    // it is measured.
    m_repaint_width = m_width;
    m_repaint_pending = m_width_pending;
    // Order and metrics come last, when wrapping has settled which runs stay, so a tall run that
    // moved to the next line does not raise this one.
    ForEachSegment(m_first_segment, m_last_segment, [this](TQLineSegment *segment) {
        segment->reorder();
        for (TQTextBlock *t_block = segment->getFirstBlock(); t_block != nullptr; t_block = t_block->nextBlock())
        {
            updateMetrics(*t_block);
            if (t_block == segment->getLastBlock())
                break;
        }
    });
    return t_new_line;
}

void TQLine::updateMetrics(const TQTextBlock &block)
{
    m_ascent = std::max(m_ascent, block.getAscent());
    m_descent = std::max(m_descent, block.getDescent());
    m_leading = std::max(m_leading, block.getLeading());
}

void TQLine::getRange(int32_t &r_start, int32_t &r_length) const
{
    r_start = m_first_block != nullptr ? m_first_block->getIndex() : 0;
    r_length = m_last_block != nullptr ? m_last_block->getEnd() - r_start : 0;
}

void TQLine::measurePendingWidth() const
{
    // Cleared first, so a call that comes back to settleWidth while measuring returns at once
    // instead of recursing.
    m_width_pending = false;
    float t_content = m_first_segment != nullptr ? m_first_segment->getWidth() : 0.0f;
    m_width = t_content;
    if (m_first_segment != nullptr)
        m_first_segment->setExtent(0, ToPosition(std::ceil(t_content)));
    if (m_repaint_pending)
    {
        m_repaint_width = m_width;
        m_repaint_pending = false;
    }
}

int32_t TQLine::getWidthCeil() const
{
    settleWidth();
    return ToInteger(std::ceil(m_width));
}

int32_t TQLine::getRepaintWidth() const
{
    if (m_repaint_pending)
        settleWidth();
    return ToInteger(m_repaint_width);
}

void TQLine::markRepaint()
{
    settleWidth();
    // At least 1, because 0 would mean unchanged and an empty line would not be redrawn.
    m_repaint_width = std::max(m_width, 1.0f);
    m_repaint_pending = false;
}

void TQLine::mergeRepaint(const TQLine &old_line)
{
    // A line whose width was never measured was never drawn: it left no
    // pixels for its successor to cover.
    if (old_line.m_width_pending)
        return;
    settleWidth();
    // A line that shrank from 180 to 120 repaints 180 to cover the old text; equal widths leave
    // the repaint width as it was.
    if (m_width != old_line.m_width)
    {
        m_repaint_width = std::max(m_width, old_line.m_width);
        m_repaint_pending = false;
    }
}
