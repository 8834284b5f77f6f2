// The paragraphs of one ring in order, where each starts in the ring's text
// and, once laid out, what each measures: kept between uses, so that a line
// number or a text offset finds its paragraph without a walk from the start,
// and an edit measures only the paragraphs it touched.
//
// The index describes its ring while no link of any ring and no paragraph's
// text changed since it was built, or since its owner, having made a change
// itself and told the index what it was, said it holds again. Starts and tops
// are summed lazily: an edit leaves those before it and recomputes the rest
// when they are asked for.
#pragma once

#include <cstdint>
#include <vector>

class TQParagraph;

// The width of a paragraph whose lines wait to be measured.
constexpr int32_t kTQParagraphWidthPending = -1;

struct TQParagraphExtents
{
    int32_t height = 0;
    int32_t width = 0;
    int32_t ascent = 0;
    int32_t descent = 0;
};

class TQParagraphIndex
{
public:
    bool describes(const TQParagraph *ring) const;
    // Whether the index still describes the ring although links changed
    // somewhere: the same paragraphs in the same order, no text changed.
    // It then describes it as it is now.
    bool revalidate(TQParagraph *ring);
    // Rebuilt from the ring unless it describes it already; false, the index
    // empty, for no ring.
    bool sync(TQParagraph *ring);
    void clear();

    uint32_t count() const { return uint32_t(m_paragraphs.size()); }
    TQParagraph *at(uint32_t index) const { return m_paragraphs[index]; }
    // Code units before the paragraph, each break counting one.
    int32_t startOf(uint32_t index);
    // The first paragraph ending at or after the offset; count() when the
    // offset lies beyond the text.
    uint32_t find(int32_t offset);
    int32_t totalUnits() const { return m_total_units; }
    int32_t lengthOf(uint32_t index) const { return m_lengths[index]; }
    // Whether no paragraph up to the index holds a line feed, as a text
    // loaded or imported whole might: only then are the lines of the
    // text its paragraphs.
    bool unbrokenThrough(uint32_t index);

    // Paragraphs [first, first + removed) gave way to `added` paragraphs
    // (each at least 1), the first of which is the one at first still (an edit joins into and
    // splits from it), the rest following it in the ring. The index then
    // describes the ring again; the new ones are unmeasured.
    void replaced(uint32_t first, uint32_t removed, uint32_t added);
    // After a change that kept the paragraphs and their texts (layout), or
    // one the index was told of: it describes the ring as it is now.
    void rekey();

    // ---- measures ----
    // Whether every paragraph's extents were taken and the maxima hold.
    bool isMeasured() const { return m_unmeasured == 0 && !m_maxima_lost; }
    // Every paragraph unmeasured, for a full measure.
    void forgetMeasures();
    void setExtents(uint32_t index, const TQParagraphExtents &extents);
    const TQParagraphExtents &getExtents(uint32_t index) const { return m_extents[index]; }
    // Whether the paragraph's extents were taken and it changed no layout
    // since.
    bool holdsMeasure(uint32_t index) const;
    int32_t totalHeight() const { return int32_t(m_height_sum); }
    // The widest of the widths measured.
    int32_t widest() const { return m_width.value; }
    bool hasPendingWidths() const { return m_widths_pending != 0; }
    bool isWidthPending(uint32_t index) const
    {
        return m_has_extents[index] && m_extents[index].width == kTQParagraphWidthPending;
    }
    // The measured width of a paragraph whose width was pending.
    void resolveWidth(uint32_t index, int32_t width);
    int32_t tallestAscent() const { return m_ascent.value; }
    int32_t deepestDescent() const { return m_descent.value; }
    // The heights of the paragraphs before it, in O(log n).
    int32_t topOf(uint32_t index);
    // The first paragraph whose bottom (its top plus its height) reaches y,
    // in O(log n); count() when none does.
    uint32_t findBottomReaching(int64_t y);
    // Lost maxima found again from the kept extents, once all are measured.
    void settleMaxima();

private:
    // A maximum and how many paragraphs reach it: when the last of them
    // shrinks the maximum is lost until the next full measure.
    struct Maximum
    {
        int32_t value = 0;
        uint32_t count = 0;
        void add(int32_t x);
        // False when the maximum is lost.
        bool remove(int32_t x);
    };
    void key();
    void dropMeasure(uint32_t index);
    // The height the sums count for a paragraph: 0 until it is measured.
    int32_t countedHeight(uint32_t index) const { return m_has_extents[index] ? m_extents[index].height : 0; }
    void addHeight(uint32_t index, int32_t delta);
    void buildHeightTree();

    const TQParagraph *m_ring = nullptr;
    uint64_t m_link_changes = 0;
    uint64_t m_text_changes = 0;
    std::vector<TQParagraph *> m_paragraphs;
    // Each paragraph's length when the index was told of it.
    std::vector<int32_t> m_lengths;
    int32_t m_total_units = 0;
    std::vector<int32_t> m_starts;
    // starts [0, m_starts_valid) hold.
    uint32_t m_starts_valid = 0;
    std::vector<TQParagraphExtents> m_extents;
    std::vector<bool> m_has_extents;
    // Each paragraph's layout stamp when its extents were taken.
    std::vector<uint64_t> m_stamps;
    // Running sums of the counted heights (a Fenwick tree, 1-based), built
    // when first asked for and kept through measures; a change of which
    // paragraphs there are builds it again.
    std::vector<int64_t> m_height_tree;
    bool m_height_tree_valid = false;
    uint32_t m_negative_heights = 0;
    uint32_t m_unbroken = 0;
    uint32_t m_unmeasured = 0;
    uint32_t m_widths_pending = 0;
    bool m_maxima_lost = false;
    int64_t m_height_sum = 0;
    Maximum m_width, m_ascent, m_descent;
};
