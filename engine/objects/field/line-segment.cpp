// A line segment: the part of a laid-out line between two tab stops.
#include "engine/objects/field/line-segment.h"

#include "engine/objects/field/field.h"
#include "engine/objects/field/line.h"
#include "engine/render/draw-context.h"
#include "engine/objects/field/paragraph.h"
#include "engine/objects/field/text-block.h"
#include "foundation/unicode.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <memory>

namespace
{

// A null line, or a line without a paragraph, counts as having no grid, so segments that aren't
// attached yet can still ask.
bool GridOf(const TQLine *line)
{
    return line != nullptr && line->getParagraph() != nullptr && line->getParagraph()->getVGrid();
}

// An index outside the text answers false, so callers may probe the position just past the end.
bool IsSpaceAt(const std::u16string &text, int32_t at)
{
    return at >= 0 && size_t(at) < text.size() && TQUnicodeIsWhitespace(text[size_t(at)]);
}

}  // namespace

// Takes over the run of segments from first to last inclusive and points them back at this line.
// last must be reachable from first through nextSegment(), since meeting it is what ends the walk.
// A null first leaves the line with no blocks and zeroed metrics.
void TQLine::setSegments(TQLineSegment *first, TQLineSegment *last)
{
    m_first_segment = first;
    m_last_segment = last;
    m_first_block = first != nullptr ? first->getFirstBlock() : nullptr;
    m_last_block = last != nullptr ? last->getLastBlock() : nullptr;
    m_ascent = m_descent = m_leading = 0;
    // The old width is saved for repainting before the next statement clears it; a negative width
    // is stored as 0.
    m_repaint_width = std::max(m_width, 0.0f);
    m_width = 0;
    if (first == nullptr)
        return;
    for (TQLineSegment *t_segment = first;; t_segment = t_segment->nextSegment())
    {
        t_segment->setLine(this);
        if (t_segment == last)
            break;
    }
}

TQLineSegment::TQLineSegment(TQLine *line) : m_line(line)
{
    // The paragraph's padding becomes the inset only under a grid; otherwise m_inset keeps its
    // initial value.
    if (GridOf(line))
        m_inset = line->getParagraph()->getPadding();
}

// Adopts the blocks from first to last inclusive and makes this segment their owner. last must
// follow first in the block list, or the walk won't end where intended.
void TQLineSegment::setBlocks(TQTextBlock *first, TQTextBlock *last)
{
    m_first_block = first;
    m_last_block = last;
    // Zero means "not measured", so the next getWidth() adds up the new blocks.
    m_width = 0;
    if (first == nullptr)
        return;
    for (TQTextBlock *t_block = first;; t_block = t_block->nextBlock())
    {
        t_block->setSegment(this);
        if (t_block == last)
            break;
    }
}

// The line settles its width before m_right is read, so callers get the edge as it stands after
// that.
int16_t TQLineSegment::getRight() const
{
    if (m_line != nullptr)
        m_line->settleWidth();
    return m_right;
}

// Sums the block widths on first use and caches the total. Code that changes the block range has
// to reset m_width to 0, as setBlocks() and fit() do. A segment whose blocks add up to 0 is simply
// measured again next time.
float TQLineSegment::getWidth()
{
    if (m_width == 0 && m_first_block != nullptr)
    {
        float t_width = 0;
        for (TQTextBlock *t_block = m_first_block;; t_block = t_block->nextBlock())
        {
            t_width += t_block->measureWidth();
            if (t_block == m_last_block)
                break;
        }
        m_width = t_width;
    }
    return m_width;
}

// Finds where the content starts horizontally, from the segment's edges, inset, measured width and
// alignment. draw() adds this to the block positions that reorder() stores.
float TQLineSegment::getContentLeft()
{
    float L = m_left, R = getRight(), p = m_inset, w = getWidth();
    bool t_grid = GridOf(m_line);
    switch (m_alignment)
    {
        case kTQLineSegmentAlignLeft:
        case kTQLineSegmentAlignJustify:
            return L + p;
        case kTQLineSegmentAlignCenter:
            // With L=0, R=100 and w=40 the content starts at 30. If w=120 the formula gives -10;
            // under a grid with p=5 that is held at 5, so wide content overflows to the right
            // only.
            return t_grid ? std::max(L + p, L + (R - L - w) / 2) : L + (R - L - w) / 2;
        case kTQLineSegmentAlignRight:
            return t_grid ? std::max(R - p - w, L + p) : R - w;
        default:
            return 0;
    }
}

// Mirrors getContentLeft(). Under a grid the result never passes R - p: with L=0, R=100, p=5 and
// w=120, left-aligned content ends at 95 instead of 125.
float TQLineSegment::getContentRight()
{
    float L = m_left, R = getRight(), p = m_inset, w = getWidth();
    bool t_grid = GridOf(m_line);
    switch (m_alignment)
    {
        case kTQLineSegmentAlignLeft:
        case kTQLineSegmentAlignJustify:
            return t_grid ? std::min(R - p, L + p + w) : L + p + w;
        case kTQLineSegmentAlignCenter:
            return t_grid ? std::min(R - p, R - (R - L - w) / 2) : R - (R - L - w) / 2;
        case kTQLineSegmentAlignRight:
            return R - p;
        default:
            return 0;
    }
}

// Puts the blocks in display order by their bidirectional levels, then gives them a visual index
// and an x relative to the content's left. The linked list keeps its logical order; only the
// indexes, positions and the first and last visual blocks change.
void TQLineSegment::reorder()
{
    if (m_first_block == nullptr)
        return;
    if (m_first_block == m_last_block)
    {
        // One run has nothing to reorder.
        bool t_right_to_left = (m_first_block->getLevel() & 1) != 0;
        m_first_block->setVisualIndex(0);
        // An odd level means right to left, and such a run stores its right end as x: a 40 wide
        // run gets 40, where a left-to-right one gets 0.
        m_first_block->setX(t_right_to_left ? m_first_block->measureWidth() : 0.0f);
        m_first_visual_block = m_last_visual_block = m_first_block;
        return;
    }
    size_t t_count = 0;
    for (TQTextBlock *t_block = m_first_block;; t_block = t_block->nextBlock())
    {
        t_count++;
        if (t_block == m_last_block)
            break;
    }
    // If the array can't be allocated, the earlier visual order and positions stay as they were.
    std::unique_ptr<TQTextBlock *[]> t_array(new (std::nothrow) TQTextBlock *[t_count]);
    if (t_array == nullptr)
        return;
    TQTextBlock **t_blocks = t_array.get();
    t_count = 0;
    for (TQTextBlock *t_block = m_first_block;; t_block = t_block->nextBlock())
    {
        t_blocks[t_count++] = t_block;
        if (t_block == m_last_block)
            break;
    }
    uint8_t t_highest = 0;
    uint8_t t_lowest = 0xFF;
    for (size_t i = 0; i < t_count; i++)
    {
        TQTextBlock *t_block = t_blocks[i];
        t_highest = std::max(t_highest, t_block->getLevel());
        t_lowest = std::min(t_lowest, t_block->getLevel());
    }
    // Reversal stops at the lowest odd level. If all runs are at level 0, this makes the lowest 1
    // and the highest 0, so the loop below does nothing.
    if ((t_lowest & 1) == 0)
        t_lowest++;
    // From the highest level down, reverse each stretch of runs at that level or above. Runs A B C
    // D E at levels 0 1 2 1 0: level 2 reverses C alone, level 1 turns B C D into D C B, giving A
    // D C B E.
    for (int32_t k = t_highest; k >= int32_t(t_lowest); k--)
    {
        size_t i = 0;
        while (i < t_count)
        {
            if (t_blocks[i]->getLevel() < k)
            {
                i++;
                continue;
            }
            size_t j = i;
            while (j < t_count && t_blocks[j]->getLevel() >= k)
                j++;
            std::reverse(t_blocks + i, t_blocks + j);
            i = j;
        }
    }
    float x = 0;
    for (size_t i = 0; i < t_count; i++)
    {
        TQTextBlock *t_block = t_blocks[i];
        // Only the runs after it need a run's width, or its own right end.
        bool t_needed = (t_block->getLevel() & 1) != 0 || i + 1 < t_count;
        float t_width = t_needed ? t_block->measureWidth() : 0.0f;
        t_block->setVisualIndex(uint16_t(i));
        // Widths 10, 20 and 5 at levels 0, 1, 0 give x values 0, 30 and 30: the middle run spans
        // 10 to 30 and is stored by its right end.
        t_block->setX((t_block->getLevel() & 1) != 0 ? x + t_width : x);
        x += t_width;
    }
    m_first_visual_block = t_blocks[0];
    m_last_visual_block = t_blocks[t_count - 1];
}

// Cuts the segment so that its content fits in available, and returns a new line holding what
// moves on, or null when nothing moves or an allocation or split fails. It runs in stages: find a
// break, widen it over white space, let a vertical tab override it, turn it into a block boundary,
// then divide the segments.
TQLine *TQLineSegment::fit(float available)
{
    if (m_first_block == nullptr || m_line == nullptr || m_first_block->getParagraph() == nullptr)
        return nullptr;
    const std::u16string &t_text = m_first_block->getParagraph()->getText();

    // The last place the content may break, walking the runs in order.
    TQTextBlock *t_break_block = nullptr;
    int32_t t_break = 0;
    TQTextBlock *t_visited = m_first_block;
    float x = 0;
    for (TQTextBlock *t_block = m_first_block;; t_block = t_block->nextBlock())
    {
        t_visited = t_block;
        t_block->clearWidth();
        int32_t t_index = 0;
        bool t_opportunity = false;
        // The room left is clamped at 0 once earlier runs have used it up. t_index comes back as
        // the place reached in this run, and t_opportunity tells whether breaking there is
        // allowed.
        bool t_fits = t_block->fitWidth(std::max(0.0f, available - x), t_index, t_opportunity);
        bool t_stop = false;
        if (t_fits)
        {
            // A later fitting run replaces the earlier candidate, so the break ends up as far
            // along as possible. An empty run has no index to advance, so it counts only if it
            // offers an opportunity.
            if (t_index > t_block->getIndex() || (t_block->getSize() == 0 && t_opportunity))
            {
                t_break_block = t_block;
                t_break = t_index;
            }
        }
        else if (t_index > t_block->getIndex())
        {
            // Part of this run fits. Without a proper opportunity here, an earlier break wins; if
            // there is none, the run is cut where the room ends.
            if (t_opportunity || t_break_block == nullptr)
            {
                t_break_block = t_block;
                t_break = t_index;
            }
            t_stop = true;
        }
        else
            t_stop = t_break_block != nullptr;
        if (t_stop || t_block == m_last_block)
            break;
        x += t_block->measureWidth();
    }
    // No candidate was found, so the walk reached the last block: keep everything up to its end.
    if (t_break_block == nullptr)
    {
        t_break_block = t_visited;
        t_break = t_visited->getEnd();
    }

    // White space after the break stays on this line, across runs too.
    for (;;)
    {
        // For runs "foo " (0 to 4) and "  bar" (4 to 9) with a break at 3, this moves to 4, the
        // code below steps into the second run, and the next pass stops at 6, so the new line
        // starts with "bar".
        while (t_break < t_break_block->getEnd() && IsSpaceAt(t_text, t_break))
            t_break++;
        if (t_break < t_break_block->getEnd() || t_break_block == m_last_block)
            break;
        TQTextBlock *t_next = t_break_block->nextBlock();
        while (t_next != m_last_block && t_next->getSize() == 0)
            t_next = t_next->nextBlock();
        if (t_next->getSize() == 0 || !IsSpaceAt(t_text, t_next->getIndex()))
            break;
        t_break_block = t_next;
        t_break = t_next->getIndex();
    }

    // A vertical tab at or before the break ends the line right after it.
    bool t_forced = false;
    for (TQTextBlock *t_block = m_first_block;; t_block = t_block->nextBlock())
    {
        int32_t t_position = 0;
        // t_position is just past the tab, so a tab sitting exactly at the break still counts: tab
        // at 5, break at 5, and the break becomes 6. The first tab found wins.
        if (t_block->findLineBreak(t_position) && t_position - 1 <= t_break)
        {
            t_break_block = t_block;
            t_break = t_position;
            t_forced = true;
            break;
        }
        if (t_block == t_break_block || t_block == m_last_block)
            break;
    }

    // The break as "after this run".
    if (t_break > t_break_block->getIndex() && t_break < t_break_block->getEnd())
    {
        // For a run from 10 to 15, a break at 12 splits it, a break at 15 leaves it whole, and a
        // break at 10 selects the run before it.
        TQTextBlock *t_tail = t_break_block->split(t_break);
        if (t_tail == nullptr)
            return nullptr;
        // The tail still belongs to this segment for now, so the range has to grow to include it.
        if (t_break_block == m_last_block)
            m_last_block = t_tail;
        t_tail->setSegment(this);
        m_width = 0;
    }
    else if (t_break <= t_break_block->getIndex() && t_break_block != m_first_block && t_break_block->getSize() != 0)
        t_break_block = t_break_block->prevBlock();

    TQLineSegment *t_overflow = nullptr;
    TQLineSegment *t_kept = this;
    if (t_break_block == m_last_block)
    {
        bool t_line_last = m_line->getLastSegment() == nullptr || m_line->getLastSegment() == this;
        if (t_forced && !t_line_last)
            t_overflow = nextSegment();
        else
        {
            // The whole segment moves only if it is too wide and follows a segment ending in a
            // tab. One that opens its line stays put, since a new line would give it no
            // predecessor to leave behind.
            TQLineSegment *t_before = prevSegment();
            bool t_after_tab = m_line->getFirstSegment() != nullptr && m_line->getFirstSegment() != this &&
                               t_before != this && t_before->getLastBlock() != nullptr &&
                               t_before->getLastBlock()->getSize() != 0 &&
                               t_text[size_t(t_before->getLastBlock()->getEnd() - 1)] == 0x0009;
            if (!t_after_tab || getWidth() <= available)
                return nullptr;
            t_overflow = this;
            t_kept = t_before;
        }
    }
    else
    {
        TQLineSegment *t_rest = new (std::nothrow) TQLineSegment(m_line);
        if (t_rest == nullptr)
            return nullptr;
        t_rest->m_inset = m_inset;
        t_rest->m_alignment = m_alignment;
        t_rest->m_further = m_further;
        // Must come before m_last_block is shortened below, because the rest runs up to the old
        // last block.
        t_rest->setBlocks(t_break_block->nextBlock(), m_last_block);
        t_rest->spliceBefore(nextSegment());
        m_last_block = t_break_block;
        m_width = 0;
        // Keep the line's end on the new segment, so that the range handed to the new line further
        // down includes it.
        if (m_line->getLastSegment() == this || m_line->getLastSegment() == nullptr)
            m_line->setLastSegment(t_rest);
        t_overflow = t_rest;
    }

    // When this whole segment moves on, the new line becomes its owner: the
    // line it leaves is kept aside first.
    TQLine *t_line = m_line;
    TQLine *t_new_line = new (std::nothrow) TQLine(*t_line);
    if (t_new_line == nullptr)
        return nullptr;
    // Read the old end before it is overwritten: segments after the overflow move to the new line
    // along with it.
    TQLineSegment *t_last = t_line->getLastSegment() != nullptr ? t_line->getLastSegment() : t_overflow;
    t_new_line->setSegments(t_overflow, t_last);
    // Only the end of the old line changes; its first segment and first block stay.
    t_line->setLastSegment(t_kept);
    t_line->setLastBlock(t_kept->getLastBlock());
    return t_new_line;
}

void TQLineSegment::draw(TQDrawContext *context, int16_t x, int16_t y, int32_t selection_start, int32_t selection_end,
                         uint16_t default_style)
{
    if (m_first_block == nullptr)
        return;
    // m_right is read directly in the loop, so the line has to be settled beforehand.
    if (m_line != nullptr)
        m_line->settleWidth();
    TQParagraph *t_paragraph = m_first_block->getParagraph();
    TQField *t_field = t_paragraph != nullptr ? t_paragraph->getField() : nullptr;
    float t_origin = getContentLeft() + x;
    // default_style stands unless the block's own style replaces it.
    auto t_style_of = [default_style](const TQTextBlock *block) {
        uint16_t t_style = default_style;
        block->getTextStyle(t_style);
        return t_style;
    };
    // Right-to-left runs are placed by their right ends.
    auto t_left_of = [t_origin](TQTextBlock *block) {
        return t_origin + block->getX() - ((block->getLevel() & 1) != 0 ? block->measureWidth() : 0.0f);
    };

    bool t_flagged = false;
    float t_flag_left = 0, t_flag_right = 0;
    // Draws one dashed line under the flagged runs collected so far, then forgets them. Does
    // nothing when none are pending, so it can be called after every unflagged run.
    auto t_underline_flagged = [&]() {
        if (!t_flagged)
            return;
        uint16_t t_width;
        int16_t t_style, t_cap, t_join;
        context->getLineAttributes(t_width, t_style, t_cap, t_join);
        static const uint8_t kDashes[] = {3, 2};
        context->setForeground(TQColor{0xFF00, 0, 0});
        context->setLineAttributes(1, kTQLineStyleDashed, t_cap, t_join);
        context->setDashes(0, kDashes, 2);
        int16_t t_y = int16_t(y + 1);
        // Rounding outwards covers partly touched pixels: 10.4 to 19.2 is drawn from 10 to 20.
        context->drawLine(int16_t(std::floor(t_flag_left)), t_y, int16_t(std::ceil(t_flag_right)), t_y);
        // The context is shared with the runs drawn next, so solid lines and the field's colour
        // are put back; cap and join were passed through unchanged.
        context->setLineAttributes(0, kTQLineStyleSolid, t_cap, t_join);
        if (t_field != nullptr)
            t_field->setDrawColor(context, 8, false, false, false);
        t_flagged = false;
    };

    for (TQTextBlock *t_block = m_first_block;; t_block = t_block->nextBlock())
    {
        bool t_first = t_block == m_first_block, t_last = t_block == m_last_block;
        uint16_t t_style = t_style_of(t_block);
        // The ends of the segment use 0 instead of a neighbour, as the blocks beyond belong to
        // other segments.
        uint16_t t_before = t_first ? 0 : t_style_of(t_block->prevBlock());
        uint16_t t_after = t_last ? 0 : t_style_of(t_block->nextBlock());
        auto t_has = [](uint16_t style, uint16_t bit) { return (style & bit) != 0; };
        uint32_t t_edges = 0;
        if (t_has(t_style, TQTextBlock::kStyleBox) || t_has(t_style, TQTextBlock::kStyleThreeDBox))
        {
            // A box opens where the previous run lacks the same style and closes where the next
            // one does. For boxed, boxed, plain, the first run gets the start edge and the second
            // the end edge.
            if (t_first || (t_has(t_style, TQTextBlock::kStyleBox) && !t_has(t_before, TQTextBlock::kStyleBox)) ||
                (t_has(t_style, TQTextBlock::kStyleThreeDBox) && !t_has(t_before, TQTextBlock::kStyleThreeDBox)))
                t_edges |= TQTextBlock::kEdgeBoxStart;
            if (t_last || (t_has(t_style, TQTextBlock::kStyleBox) && !t_has(t_after, TQTextBlock::kStyleBox)) ||
                (t_has(t_style, TQTextBlock::kStyleThreeDBox) && !t_has(t_after, TQTextBlock::kStyleThreeDBox)))
                t_edges |= TQTextBlock::kEdgeBoxEnd;
        }
        float t_left = t_left_of(t_block);
        t_block->draw(context, t_left, int16_t(x + m_left), int16_t(x + m_right), y, selection_start, selection_end,
                      default_style, t_edges);
        if (t_block->getFlag(kTQTextBlockFlagFlagged))
        {
            float t_right = t_left + t_block->measureWidth();
            // Runs are visited in logical order, so a right-to-left neighbour may lie to the left;
            // taking the minimum and maximum covers both directions.
            t_flag_left = t_flagged ? std::min(t_flag_left, t_left) : t_left;
            t_flag_right = t_flagged ? std::max(t_flag_right, t_right) : t_right;
            t_flagged = true;
        }
        else
            t_underline_flagged();
        if (t_last)
            break;
    }
    // Flushes flagged runs that reach the end of the segment, where no unflagged run follows to
    // trigger the drawing.
    t_underline_flagged();
}
