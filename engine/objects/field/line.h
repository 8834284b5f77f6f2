// A laid-out line of a paragraph: a stretch of its runs and of its tab
// segments.
#pragma once

#include "engine/runtime/dllist.h"

#include <cstdint>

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

    TQParagraph *getParagraph() const { return m_paragraph; }
    TQTextBlock *getFirstBlock() const { return m_first_block; }
    TQTextBlock *getLastBlock() const { return m_last_block; }
    void setLastBlock(TQTextBlock *block) { m_last_block = block; }
    TQLineSegment *getFirstSegment() const { return m_first_segment; }
    TQLineSegment *getLastSegment() const { return m_last_segment; }
    void setLastSegment(TQLineSegment *segment) { m_last_segment = segment; }
    float getWidth() const { return m_width; }

    // The line covers the segments from first to last and owns them.
    void setSegments(TQLineSegment *first, TQLineSegment *last);

private:
    TQParagraph *m_paragraph = nullptr;
    TQTextBlock *m_first_block = nullptr;
    TQTextBlock *m_last_block = nullptr;
    TQLineSegment *m_first_segment = nullptr;
    TQLineSegment *m_last_segment = nullptr;
    float m_width = 0;
    float m_repaint_width = 0;
    float m_ascent = 0;
    float m_descent = 0;
    float m_leading = 0;
};
