// The paragraph index: where each paragraph of a ring starts in the ring's
// text.
#include "engine/objects/field/paragraph-index.h"

#include "engine/objects/field/paragraph.h"

#include <algorithm>
#include <climits>

// Keeps a count beside the value, so that one entry can leave without a scan of the rest: adding
// 5, 7 and 7 gives value 7, count 2, and only the removal of the second 7 loses the maximum.
void TQParagraphIndex::Maximum::add(int32_t x)
{
    // Extents are taken as at least 0: a maximum of 0 needs no count.
    if (x > value)
    {
        value = x;
        count = 1;
    }
    else if (x == value && value > 0)
        count++;
}

bool TQParagraphIndex::Maximum::remove(int32_t x)
{
    // A maximum of 0 is the floor and cannot be lost, and an entry below the maximum never counted
    // towards it.
    if (value == 0 || x < value)
        return true;
    // On loss the old value stays in place with a count of 0, so the caller has to remember that
    // it no longer holds.
    if (x > value || --count == 0)
        return false;
    return true;
}

bool TQParagraphIndex::describes(const TQParagraph *ring) const
{
    // Compares only the ring and two counters, whatever the ring's length. A link changed in an
    // unrelated ring fails this too; revalidate() then finds out whether this ring was touched.
    return ring != nullptr && ring == m_ring && m_link_changes == TQDLList::linkChanges() &&
           m_text_changes == TQParagraph::textChanges();
}

bool TQParagraphIndex::revalidate(TQParagraph *ring)
{
    // Link changes are left out, being the case to be settled here. A text change is refused
    // outright, as equal lengths could hide it from the walk below.
    if (ring == nullptr || ring != m_ring || m_text_changes != TQParagraph::textChanges())
        return false;
    size_t i = 0;
    TQParagraph *t_paragraph = ring;
    do
    {
        // The size is tested first, so a ring that has grown ends the walk before anything past
        // the arrays is read.
        if (i >= m_paragraphs.size() || m_paragraphs[i] != t_paragraph || m_lengths[i] != t_paragraph->getLength())
            return false;
        i++;
        t_paragraph = t_paragraph->nextParagraph();
    } while (t_paragraph != ring);
    // Catches a ring that has shrunk: three entries and a walk of two leave i at 2.
    if (i != m_paragraphs.size())
        return false;
    key();
    return true;
}

bool TQParagraphIndex::holdsMeasure(uint32_t index) const
{
    const TQParagraph *t_paragraph = m_paragraphs[index];
    // A paragraph may have been laid out again since it was measured and so no longer ask for
    // layout; the stamp kept by setExtents() tells that case apart.
    return m_has_extents[index] && !t_paragraph->getNeedsLayout() && t_paragraph->getLayoutStamp() == m_stamps[index];
}

bool TQParagraphIndex::sync(TQParagraph *ring)
{
    // Returning here keeps the measures; past this point every one of them is dropped with the old
    // entries.
    if (describes(ring))
        return true;
    clear();
    if (ring == nullptr)
        return false;
    TQParagraph *t_paragraph = ring;
    // Starts at -1 because each paragraph adds its length and one break, though no break follows
    // the last: lengths 3 and 5 give -1 + 4 + 6 = 9.
    int64_t t_total = -1;
    do
    {
        m_paragraphs.push_back(t_paragraph);
        m_lengths.push_back(t_paragraph->getLength());
        t_total += m_lengths.back() + 1;
        t_paragraph = t_paragraph->nextParagraph();
    } while (t_paragraph != ring);
    // The sum is taken in 64 bits and capped, so a huge text cannot wrap to a negative total.
    m_total_units = int32_t(std::min<int64_t>(t_total, INT32_MAX));
    m_starts.assign(m_paragraphs.size(), 0);
    m_extents.assign(m_paragraphs.size(), TQParagraphExtents{});
    m_has_extents.assign(m_paragraphs.size(), false);
    m_stamps.assign(m_paragraphs.size(), 0);
    m_height_tree_valid = false;
    m_unmeasured = count();
    m_ring = ring;
    key();
    return true;
}

void TQParagraphIndex::clear()
{
    m_ring = nullptr;
    m_paragraphs.clear();
    m_lengths.clear();
    m_total_units = 0;
    m_starts.clear();
    m_extents.clear();
    m_has_extents.clear();
    m_stamps.clear();
    m_height_tree.clear();
    m_height_tree_valid = false;
    m_negative_heights = 0;
    m_starts_valid = m_unbroken = 0;
    m_unmeasured = 0;
    m_widths_pending = 0;
    m_maxima_lost = false;
    m_height_sum = 0;
    m_width = m_ascent = m_descent = Maximum{};
}

void TQParagraphIndex::key()
{
    m_link_changes = TQDLList::linkChanges();
    m_text_changes = TQParagraph::textChanges();
}

void TQParagraphIndex::rekey()
{
    // Nothing is compared here: the caller vouches for the paragraphs and their lengths. An
    // emptied index has no ring to vouch for.
    if (m_ring != nullptr)
        key();
}

int32_t TQParagraphIndex::startOf(uint32_t index)
{
    if (m_starts_valid == 0)
    {
        m_starts[0] = 0;
        m_starts_valid = 1;
    }
    // Carries on from the last known start, so repeated calls do not sum again. Lengths 3, 5 and 2
    // give starts 0, 4 and 10. The index must be below count().
    for (; m_starts_valid <= index; m_starts_valid++)
        m_starts[m_starts_valid] =
            m_starts[m_starts_valid - 1] + m_lengths[m_starts_valid - 1] + 1;
    return m_starts[index];
}

uint32_t TQParagraphIndex::find(int32_t offset)
{
    uint32_t t_count = count();
    if (t_count == 0)
        return 0;
    (void)startOf(0);
    // Known starts are bisected; beyond them the search walks on and extends them, so a later
    // search of the same stretch bisects too.
    uint32_t t_last_known = m_starts_valid - 1;
    if (offset <= m_starts[t_last_known] + m_lengths[t_last_known])
    {
        // The first known paragraph whose end reaches the offset.
        uint32_t t_low = 0, t_high = t_last_known;
        while (t_low < t_high)
        {
            uint32_t t_middle = t_low + (t_high - t_low) / 2;
            // An offset on a paragraph's end belongs to that paragraph. With starts 0 and 4 and
            // lengths 3 and 5, offset 3 finds the first and offset 4 the second.
            if (m_starts[t_middle] + m_lengths[t_middle] >= offset)
                t_high = t_middle;
            else
                t_low = t_middle + 1;
        }
        return t_low;
    }
    for (uint32_t i = t_last_known + 1; i < t_count; i++)
        if (startOf(i) + m_lengths[i] >= offset)
            return i;
    return t_count;
}

void TQParagraphIndex::dropMeasure(uint32_t index)
{
    if (!m_has_extents[index])
        return;
    const TQParagraphExtents &t_old = m_extents[index];
    m_height_sum -= t_old.height;
    addHeight(index, -t_old.height);
    if (t_old.height < 0)
        m_negative_heights--;
    bool t_kept = true;
    // A pending width was never added to the maximum, so only the pending count gives it back.
    if (t_old.width == kTQParagraphWidthPending)
        m_widths_pending--;
    else
        t_kept = m_width.remove(t_old.width);
    // remove() stands left of the && so that it runs even when an earlier maximum was lost;
    // otherwise the counts would drift from the extents held.
    t_kept = m_ascent.remove(t_old.ascent) && t_kept;
    t_kept = m_descent.remove(t_old.descent) && t_kept;
    if (!t_kept)
        m_maxima_lost = true;
    m_has_extents[index] = false;
    m_unmeasured++;
}

void TQParagraphIndex::replaced(uint32_t first, uint32_t removed, uint32_t added)
{
    // The entry at first has to survive the edit. Where none can, the index is emptied and the
    // next sync() builds it again.
    if (removed == 0 || added == 0 || first >= count())
    {
        clear();
        return;
    }
    uint32_t t_end = std::min(first + removed, count());
    // The total keeps its missing last break through the exchange: joining lengths 3 and 5 into 8
    // turns 9 into 9 - 4 - 6 + 9 = 8.
    int64_t t_total = m_total_units;
    for (uint32_t i = first; i < t_end; i++)
    {
        // Has to come before the entries are erased, while the index still reaches the old extents
        // that must leave the sums.
        dropMeasure(i);
        t_total -= m_lengths[i] + 1;
    }
    // The first entry stays for the paragraph at first; the others go and
    // the new ones come after it.
    uint32_t t_kept = t_end > first ? 1 : 0;
    uint32_t t_gone = t_end - first - t_kept;
    auto t_from = std::ptrdiff_t(first + t_kept);
    m_paragraphs.erase(m_paragraphs.begin() + t_from, m_paragraphs.begin() + t_from + t_gone);
    m_lengths.erase(m_lengths.begin() + t_from, m_lengths.begin() + t_from + t_gone);
    m_starts.erase(m_starts.begin() + t_from, m_starts.begin() + t_from + t_gone);
    m_extents.erase(m_extents.begin() + t_from, m_extents.begin() + t_from + t_gone);
    m_has_extents.erase(m_has_extents.begin() + t_from, m_has_extents.begin() + t_from + t_gone);
    m_stamps.erase(m_stamps.begin() + t_from, m_stamps.begin() + t_from + t_gone);
    // Each entry that went counts as unmeasured by now, through dropMeasure() or from before, so
    // it leaves that count as well.
    m_unmeasured -= t_gone;
    uint32_t t_new = added > t_kept ? added - t_kept : 0;
    if (t_new != 0)
    {
        std::vector<TQParagraph *> t_paragraphs;
        TQParagraph *t_paragraph = m_paragraphs[first];
        for (uint32_t i = 0; i < t_new; i++)
        {
            // The new paragraphs are read from the ring, so they must be linked behind the first
            // one before this call.
            t_paragraph = t_paragraph->nextParagraph();
            t_paragraphs.push_back(t_paragraph);
        }
        m_paragraphs.insert(m_paragraphs.begin() + t_from, t_paragraphs.begin(), t_paragraphs.end());
        m_lengths.insert(m_lengths.begin() + t_from, t_new, 0);
        m_starts.insert(m_starts.begin() + t_from, t_new, 0);
        m_extents.insert(m_extents.begin() + t_from, t_new, TQParagraphExtents{});
        m_has_extents.insert(m_has_extents.begin() + t_from, t_new, false);
        m_stamps.insert(m_stamps.begin() + t_from, t_new, 0);
        m_unmeasured += t_new;
    }
    for (uint32_t i = first; i < first + t_kept + t_new; i++)
    {
        // The first paragraph's length is read again as well, since the edit changed its text.
        m_lengths[i] = m_paragraphs[i]->getLength();
        t_total += m_lengths[i] + 1;
    }
    m_total_units = int32_t(std::clamp<int64_t>(t_total, 0, INT32_MAX));
    // The start at first depends only on the paragraphs before it and still holds; those after it
    // do not.
    m_starts_valid = std::min(m_starts_valid, first + 1);
    m_height_tree_valid = false;
    // The paragraph at first has new text, so the search for line feeds resumes with it.
    m_unbroken = std::min(m_unbroken, first);
    m_ring = m_paragraphs.empty() ? nullptr : m_paragraphs[0];
    key();
}

void TQParagraphIndex::forgetMeasures()
{
    // Old extents and stamps stay in their arrays; the cleared flag makes holdsMeasure() and
    // countedHeight() pass over them.
    std::fill(m_has_extents.begin(), m_has_extents.end(), false);
    m_unmeasured = count();
    m_widths_pending = 0;
    m_maxima_lost = false;
    m_height_sum = 0;
    m_width = m_ascent = m_descent = Maximum{};
    m_height_tree_valid = false;
    m_negative_heights = 0;
}

void TQParagraphIndex::setExtents(uint32_t index, const TQParagraphExtents &extents)
{
    // Takes out any earlier measure first, which also keeps the unmeasured count right: a second
    // measure raises it by one here and lowers it again below.
    dropMeasure(index);
    m_extents[index] = extents;
    m_has_extents[index] = true;
    m_stamps[index] = m_paragraphs[index]->getLayoutStamp();
    m_unmeasured--;
    m_height_sum += extents.height;
    addHeight(index, extents.height);
    if (extents.height < 0)
        m_negative_heights++;
    if (extents.width == kTQParagraphWidthPending)
        m_widths_pending++;
    else
        m_width.add(extents.width);
    m_ascent.add(extents.ascent);
    m_descent.add(extents.descent);
}

void TQParagraphIndex::resolveWidth(uint32_t index, int32_t width)
{
    if (!isWidthPending(index) || width == kTQParagraphWidthPending)
        return;
    m_extents[index].width = width;
    m_widths_pending--;
    m_width.add(width);
}

void TQParagraphIndex::addHeight(uint32_t index, int32_t delta)
{
    // Without a valid tree there is nothing to adjust, as the next build reads the extents
    // themselves.
    if (!m_height_tree_valid || delta == 0)
        return;
    size_t t_size = m_height_tree.size();
    // k & (~k + 1) is the lowest set bit of k. For index 4 among 8 paragraphs the change goes into
    // entries 5, 6 and 8, the ones whose sums cover it.
    for (size_t k = size_t(index) + 1; k < t_size; k += k & (~k + 1))
        m_height_tree[k] += delta;
}

void TQParagraphIndex::buildHeightTree()
{
    size_t t_count = m_paragraphs.size();
    m_height_tree.assign(t_count + 1, 0);
    for (size_t k = 1; k <= t_count; k++)
    {
        // One pass is enough: every entry adding to k has a lower number, so k is complete when it
        // is passed on to its parent.
        m_height_tree[k] += countedHeight(uint32_t(k - 1));
        size_t t_parent = k + (k & (~k + 1));
        if (t_parent <= t_count)
            m_height_tree[t_parent] += m_height_tree[k];
    }
    m_height_tree_valid = true;
}

int32_t TQParagraphIndex::topOf(uint32_t index)
{
    if (!m_height_tree_valid)
        buildHeightTree();
    int64_t t_sum = 0;
    // Clearing the lowest set bit steps through disjoint stretches: for index 7, entries 7, 6 and
    // 4 sum the heights of paragraphs 0 to 6.
    for (size_t k = std::min<size_t>(index, m_paragraphs.size()); k > 0; k &= k - 1)
        t_sum += m_height_tree[k];
    return int32_t(std::clamp<int64_t>(t_sum, INT32_MIN, INT32_MAX));
}

uint32_t TQParagraphIndex::findBottomReaching(int64_t y)
{
    if (!m_height_tree_valid)
        buildHeightTree();
    size_t t_count = m_paragraphs.size();
    if (m_negative_heights != 0)
    {
        // Sums that fall as well as rise cannot be searched: walk them.
        int64_t t_bottom = 0;
        for (uint32_t i = 0; i < t_count; i++)
            if ((t_bottom += countedHeight(i)) >= y)
                return i;
        return uint32_t(t_count);
    }
    // The most paragraphs whose bottoms all stay short of y.
    size_t t_step = 1;
    while (t_step * 2 <= t_count)
        t_step *= 2;
    size_t t_position = 0;
    int64_t t_left = y;
    // Skips a stretch only if its sum stays below what is left of y. Heights 10, 20, 30 with y 30
    // stop at position 1, whose bottom is exactly 30; y 31 gives 2.
    for (; t_step != 0; t_step /= 2)
        if (t_position + t_step <= t_count && m_height_tree[t_position + t_step] < t_left)
        {
            t_position += t_step;
            t_left -= m_height_tree[t_position];
        }
    return uint32_t(t_position);
}

bool TQParagraphIndex::unbrokenThrough(uint32_t index)
{
    // Stops at the first paragraph holding a line feed and stays there, so later calls look again
    // at that one only. An index past the end gives false.
    for (; m_unbroken <= index && m_unbroken < count(); m_unbroken++)
    {
        const std::u16string &t_text = m_paragraphs[m_unbroken]->getText();
        if (std::find(t_text.begin(), t_text.end(), u'\n') != t_text.end())
            return false;
    }
    return m_unbroken > index;
}

void TQParagraphIndex::settleMaxima()
{
    // Waits until everything is measured, because an unmeasured entry may still hold old extents
    // that would enter the maxima.
    if (!m_maxima_lost || m_unmeasured != 0)
        return;
    m_width = m_ascent = m_descent = Maximum{};
    for (const TQParagraphExtents &t_extents : m_extents)
    {
        if (t_extents.width != kTQParagraphWidthPending)
            m_width.add(t_extents.width);
        m_ascent.add(t_extents.ascent);
        m_descent.add(t_extents.descent);
    }
    m_maxima_lost = false;
}
