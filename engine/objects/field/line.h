// A laid-out line of a paragraph: a stretch of its runs and of its tab
// segments, with the line's metrics, width and repaint extent.
#pragma once

#include "engine/runtime/dllist.h"

#include <cstdint>

class TQDrawContext;
class TQLineSegment;
class TQParagraph;
class TQTextBlock;

class TQLine : public TQDLList
{
public:
    explicit TQLine(TQParagraph *paragraph) : m_paragraph(paragraph) {}
    // The settings of the line, without its runs, segments or measures.
    TQLine(const TQLine &source) : TQDLList(source), m_paragraph(source.m_paragraph) {}
    TQLine &operator=(const TQLine &) = delete;

    TQLine *nextLine() const { return static_cast<TQLine *>(next()); }
    TQLine *prevLine() const { return static_cast<TQLine *>(prev()); }

    TQParagraph *getParagraph() const { return m_paragraph; }
    TQTextBlock *getFirstBlock() const { return m_first_block; }
    TQTextBlock *getLastBlock() const { return m_last_block; }
    void setLastBlock(TQTextBlock *block) { m_last_block = block; }
    TQLineSegment *getFirstSegment() const { return m_first_segment; }
    TQLineSegment *getLastSegment() const { return m_last_segment; }
    void setLastSegment(TQLineSegment *segment) { m_last_segment = segment; }

    // The line covers the runs from first to the paragraph's last, cut into
    // segments at tabs; unless skipped, each segment is placed.
    void setBlocks(TQTextBlock *first, bool skip_segment_layout);
    // The line covers the segments from first to last, which it owns.
    void setSegments(TQLineSegment *first, TQLineSegment *last);
    // Cuts the line's runs into segments after each tab.
    void buildSegments();
    // Places the segments at their tab stops, wrapping at max_width when
    // asked; the line made for the text that did not fit, or null.
    TQLine *fit(bool wrap, int32_t max_width);
    TQLine *fitNoWrap() { return fit(false, 0); }
    TQLine *fitWrap(int32_t width) { return fit(true, width); }
    void updateMetrics(const TQTextBlock &block);

    // Start and length of the text the line covers.
    void getRange(int32_t &r_start, int32_t &r_length) const;
    float getWidth() const
    {
        settleWidth();
        return m_width;
    }
    int32_t getWidthCeil() const;
    void setWidth(uint16_t width)
    {
        m_width = width;
        m_width_pending = false;
    }
    // Whether the width waits to be measured: a line of one left-aligned
    // segment needs no width to be laid out, and most lines of a long text
    // are never shown.
    bool isWidthPending() const { return m_width_pending; }
    // The width (and the segment's extent) measured when it was left.
    void settleWidth() const
    {
        if (m_width_pending)
            measurePendingWidth();
    }
    float getAscent() const { return m_ascent; }
    float getDescent() const { return m_descent; }
    float getLeading() const { return m_leading; }
    float getHeight() const { return m_ascent + m_descent + m_leading; }
    int16_t getAlignOffset() const { return m_align_offset; }

    // Repaint tracking: 0 means unchanged since the field last drew it.
    int32_t getRepaintWidth() const;
    void clearRepaint()
    {
        m_repaint_width = 0;
        m_repaint_pending = false;
    }
    void markRepaint();
    void mergeRepaint(const TQLine &old_line);

    // Each segment's runs on the baseline from x, [from, to) selected.
    void draw(TQDrawContext *context, int16_t x, int16_t baseline, int32_t from, int32_t to, uint16_t default_style);

private:
    void measurePendingWidth() const;

    TQParagraph *m_paragraph = nullptr;
    TQTextBlock *m_first_block = nullptr;
    TQTextBlock *m_last_block = nullptr;
    TQLineSegment *m_first_segment = nullptr;
    TQLineSegment *m_last_segment = nullptr;
    mutable float m_width = 0;
    mutable float m_repaint_width = 0;
    float m_ascent = 0;
    float m_descent = 0;
    float m_leading = 0;
    int16_t m_align_offset = 0;
    mutable bool m_width_pending = false;
    // The repaint width is the width, once measured.
    mutable bool m_repaint_pending = false;
};
