// Carets over runs: the x of a position, the position at an x, and the
// neighbouring runs a caret moves into, logically and visually.
#include "engine/objects/field/line-segment.h"
#include "engine/objects/field/paragraph.h"
#include "engine/objects/field/text-block.h"
#include "engine/objects/image/image-object.h"
#include "foundation/string-chars.h"

#include <algorithm>

namespace
{

// Below the combining marks every unit is a character of its own (CR LF is
// left to the foundation's rule).
constexpr char16_t kFirstClusterUnit = 0x0300;

bool IsSimpleBoundary(const std::u16string &text, size_t at)
{
    return text[at] < kFirstClusterUnit && (at + 1 >= text.size() || text[at + 1] < kFirstClusterUnit) &&
           !(text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n');
}

}  // namespace

int32_t TQParagraph::nextCharacter(int32_t index) const
{
    int32_t t_length = int32_t(m_text.size());
    if (index < 0)
        return 0;
    if (index >= t_length)
        return t_length;
    if (IsSimpleBoundary(m_text, size_t(index)))
        return index + 1;
    TQStringRef t_string = nullptr;
    if (!copyText(t_string))
        return index + 1;
    index_t t_next = TQStringFindNextGraphemeBoundary(t_string, uindex_t(index));
    TQValueRelease(t_string);
    return t_next < 0 || t_next > t_length ? t_length : int32_t(t_next);
}

int32_t TQParagraph::previousCharacter(int32_t index) const
{
    int32_t t_length = int32_t(m_text.size());
    if (index <= 0)
        return 0;
    if (index > t_length)
        index = t_length;
    if (index >= 2 && IsSimpleBoundary(m_text, size_t(index - 1)) && m_text[size_t(index - 2)] < kFirstClusterUnit &&
        !(m_text[size_t(index - 2)] == u'\r' && m_text[size_t(index - 1)] == u'\n'))
        return index - 1;
    if (index == 1 && m_text[0] < kFirstClusterUnit)
        return 0;
    TQStringRef t_string = nullptr;
    if (!copyText(t_string))
        return index - 1;
    index_t t_previous = TQStringFindPreviousGraphemeBoundary(t_string, uindex_t(index));
    TQValueRelease(t_string);
    return t_previous < 0 ? 0 : int32_t(t_previous);
}

float TQTextBlock::getCursorX(int32_t position)
{
    int32_t r = position - m_index;
    bool t_rtl = (m_level & 1) != 0;
    float t_width = measureWidth();
    // Right-to-left runs are placed by their right ends.
    float t_left = t_rtl ? m_x - t_width : m_x;
    if (m_size == 0)
        return m_x;
    if (r >= m_size)
    {
        r = m_size;
        const TQLineSegment *t_segment = static_cast<const TQLineSegment *>(m_segment);
        const std::u16string &t_text = m_paragraph->getText();
        size_t t_before = size_t(m_index + r - 1);
        // After a tab that ends the segment: its right edge.
        if (t_segment != nullptr && t_segment->getLastBlock() == this && t_before < t_text.size() &&
            t_text[t_before] == 0x0009)
            return float(t_segment->getRight()) - const_cast<TQLineSegment *>(t_segment)->getContentLeft();
    }
    if (r <= 0)
        return t_rtl ? t_left + t_width : t_left;
    float t_advance = measureRange(m_index, r);
    return t_rtl ? t_left + t_width - t_advance : t_left + t_advance;
}

int32_t TQTextBlock::getIndexAtX(float x, bool containing, bool last_on_line, bool forward)
{
    if (m_paragraph == nullptr)
        return m_index;
    bool t_rtl = (m_level & 1) != 0;
    float t_width = measureWidth();
    float f = x - (t_rtl ? m_x - t_width : m_x);
    if (TQImage *t_image = getImage())
        return containing || f < float(t_image->getRect().width) / 2 ? m_index : m_index + 1;
    int32_t t_end = getEnd();
    // The x of a position relative to the run's left edge.
    auto t_x_of = [&](int32_t position) {
        float t_advance = position <= m_index ? 0.0f : measureRange(m_index, position - m_index);
        return t_rtl ? t_width - t_advance : t_advance;
    };
    int32_t p = m_index;
    float h = t_rtl ? t_width : 0;
    while (p < t_end)
    {
        int32_t m = std::min(m_paragraph->nextCharacter(p), t_end);
        if (m <= p)
            break;
        float v = t_x_of(m);
        float t_threshold = containing || h == v ? v : (h + v) / 2;
        if (t_rtl ? f >= t_threshold : f < t_threshold)
        {
            // Positions that share one x (around zero-width characters).
            if (forward)
                while (p < t_end)
                {
                    int32_t t_next = std::min(m_paragraph->nextCharacter(p), t_end);
                    if (t_next <= p || t_x_of(t_next) != t_x_of(p))
                        break;
                    p = t_next;
                }
            else
                while (p > m_index)
                {
                    int32_t t_previous = std::max(m_paragraph->previousCharacter(p), m_index);
                    if (t_previous >= p || t_x_of(t_previous) != t_x_of(p))
                        break;
                    p = t_previous;
                }
            return p;
        }
        p = m;
        h = v;
    }
    // Past a wrap the caret stays on this line, before its last character.
    if (last_on_line && t_end < int32_t(m_paragraph->getText().size()))
        return std::max(m_paragraph->previousCharacter(t_end), m_index);
    return t_end;
}

TQTextBlock *TQTextBlock::previousCursorRun(int32_t &x_position)
{
    if (x_position <= 0 || m_paragraph == nullptr || m_paragraph->getBlocks() == nullptr)
        return nullptr;
    TQTextBlock *t_first = m_paragraph->getBlocks();
    TQTextBlock *t_start = this;
    if (x_position == m_index)
    {
        while (t_start != t_first && (t_start == this || t_start->m_size == 0))
            t_start = t_start->prevBlock();
        if (t_start->m_size == 0)
            return nullptr;
    }
    const std::u16string &t_text = m_paragraph->getText();
    int32_t t_step = x_position >= 2 && size_t(x_position) <= t_text.size() &&
                             t_text[size_t(x_position - 1)] >= 0xDC00 && t_text[size_t(x_position - 1)] < 0xE000 &&
                             t_text[size_t(x_position - 2)] >= 0xD800 && t_text[size_t(x_position - 2)] < 0xDC00
                         ? 2
                         : 1;
    x_position -= t_step;
    for (TQTextBlock *t_block = t_start;; t_block = t_block->prevBlock())
    {
        if (t_block->m_size != 0 && t_block->m_index <= x_position)
            return t_block;
        if (t_block == t_first)
            return nullptr;
    }
}

TQTextBlock *TQTextBlock::nextCursorRun(int32_t &x_position)
{
    if (m_paragraph == nullptr || m_paragraph->getBlocks() == nullptr)
        return nullptr;
    TQTextBlock *t_last = m_paragraph->getBlocks()->prevBlock();
    TQTextBlock *t_start = this;
    if (x_position == getEnd())
    {
        if (this == t_last)
            return nullptr;
        t_start = nextBlock();
        while (t_start != t_last && t_start->m_size == 0)
            t_start = t_start->nextBlock();
    }
    x_position = m_paragraph->nextCharacter(x_position);
    for (TQTextBlock *t_block = t_start;; t_block = t_block->nextBlock())
    {
        if (t_block->m_size != 0 && t_block->getEnd() > x_position)
            return t_block;
        if (t_block == t_last)
            return nullptr;
    }
}

TQTextBlock *TQTextBlock::nextVisualRun()
{
    TQLineSegment *t_segment = static_cast<TQLineSegment *>(m_segment);
    if (t_segment == nullptr || m_paragraph == nullptr)
        return nullptr;
    for (TQTextBlock *t_block = t_segment->getFirstBlock(); t_block != nullptr; t_block = t_block->nextBlock())
    {
        if (t_block->m_size != 0 && t_block->m_visual_index == m_visual_index + 1)
            return t_block;
        if (t_block == t_segment->getLastBlock())
            break;
    }
    TQLineSegment *t_segments = m_paragraph->getSegments();
    if (t_segments == nullptr || t_segment == t_segments->prevSegment())
        return nullptr;
    TQTextBlock *t_leftmost = t_segment->nextSegment()->getFirstVisualBlock();
    return t_leftmost != nullptr && t_leftmost->m_size != 0 ? t_leftmost : nullptr;
}

TQTextBlock *TQTextBlock::previousVisualRun()
{
    TQLineSegment *t_segment = static_cast<TQLineSegment *>(m_segment);
    if (t_segment == nullptr || m_paragraph == nullptr)
        return nullptr;
    for (TQTextBlock *t_block = t_segment->getFirstBlock(); t_block != nullptr; t_block = t_block->nextBlock())
    {
        if (t_block->m_visual_index + 1 == m_visual_index)
            return t_block;
        if (t_block == t_segment->getLastBlock())
            break;
    }
    if (t_segment == m_paragraph->getSegments())
        return nullptr;
    return t_segment->prevSegment()->getLastVisualBlock();
}
