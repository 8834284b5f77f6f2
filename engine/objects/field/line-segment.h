// The part of a laid-out line between two tab stops: its column, the
// placement and visual order of its runs, and where it breaks.
#pragma once

#include "engine/runtime/dllist.h"

#include <cstdint>

class TQDrawContext;
class TQLine;
class TQTextBlock;

enum TQLineSegmentAlignment : uint8_t
{
    kTQLineSegmentAlignLeft = 0,
    kTQLineSegmentAlignCenter = 1,
    kTQLineSegmentAlignRight = 2,
    kTQLineSegmentAlignJustify = 3,
};

class TQLineSegment : public TQDLList
{
public:
    explicit TQLineSegment(TQLine *line);
    TQLineSegment(const TQLineSegment &) = delete;
    TQLineSegment &operator=(const TQLineSegment &) = delete;

    TQLineSegment *nextSegment() const { return static_cast<TQLineSegment *>(next()); }
    TQLineSegment *prevSegment() const { return static_cast<TQLineSegment *>(prev()); }

    TQLine *getLine() const { return m_line; }
    void setLine(TQLine *line) { m_line = line; }
    TQTextBlock *getFirstBlock() const { return m_first_block; }
    TQTextBlock *getLastBlock() const { return m_last_block; }
    TQTextBlock *getFirstVisualBlock() const { return m_first_visual_block; }
    TQTextBlock *getLastVisualBlock() const { return m_last_visual_block; }
    // Points every run of the range back to this segment.
    void setBlocks(TQTextBlock *first, TQTextBlock *last);

    int16_t getLeft() const { return m_left; }
    // The line's pending width measured first.
    int16_t getRight() const;
    void setExtent(int16_t left, int16_t right)
    {
        m_left = left;
        m_right = right;
    }
    uint16_t getInset() const { return m_inset; }
    uint8_t getAlignment() const { return m_alignment; }
    void setAlignment(uint8_t alignment) { m_alignment = alignment; }

    // The content's width, measured when not known.
    float getWidth();
    void clearWidth() { m_width = 0; }
    float getContentLeft();
    float getContentRight();

    // Visual order of the runs by their levels, and their x positions.
    void reorder();
    // Breaks the segment so its content fits in the width; what does not
    // fit goes to a new line, which is returned (null when all fits).
    TQLine *fit(float available);
    // Draws the runs on the baseline y with the segment's origin at x;
    // neighbouring runs of one box style share a box, and flagged runs get
    // a dashed red line below the baseline.
    void draw(TQDrawContext *context, int16_t x, int16_t y, int32_t selection_start, int32_t selection_end,
              uint16_t default_style);

private:
    TQLine *m_line = nullptr;
    TQTextBlock *m_first_block = nullptr;
    TQTextBlock *m_last_block = nullptr;
    TQTextBlock *m_first_visual_block = nullptr;
    TQTextBlock *m_last_visual_block = nullptr;
    int16_t m_left = 0;
    int16_t m_right = 0;
    int16_t m_line_left = 0;
    int16_t m_line_right = 0;
    float m_width = 0;
    uint16_t m_inset = 0;
    uint8_t m_alignment = kTQLineSegmentAlignLeft;
    uint8_t m_further = 0;
};
