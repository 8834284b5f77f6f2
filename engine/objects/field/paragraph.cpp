// A paragraph of a field's text: its characters, style runs, lines and
// record.
#include "engine/objects/field/paragraph.h"

#include "engine/runtime/file-handles.h"
#include "engine/runtime/stackfile-stream.h"
#include "foundation/string.h"

#include <algorithm>
#include <new>
#include <vector>

namespace
{

// Only line feed and U+2029 end a paragraph here, so a carriage return stays in the text as an
// ordinary character.
bool IsParagraphBreak(char16_t unit)
{
    return unit == 0x000A || unit == 0x2029;
}

// True when each unit fits in one byte, which holds for empty text too. save() uses it to pick one
// or two bytes per character in old formats.
bool IsNative(const std::u16string &text)
{
    for (char16_t t_unit : text)
        if (t_unit > 0xFF)
            return false;
    return true;
}

}  // namespace

// Static, so one set of counters serves all paragraphs; a change in one paragraph moves the same
// count as a change in another.
uint64_t TQParagraph::s_text_changes = 0;
uint64_t TQParagraph::s_layout_changes = 0;
uint64_t TQParagraph::s_selection_marks = 0;

TQParagraph::TQParagraph() = default;

// Takes over the text, runs and attributes. The source's open count, lines, focus and selection
// are not carried over, so an open paragraph's copy has to be opened on its own.
TQParagraph::TQParagraph(const TQParagraph &source) : TQDLList(source), m_parent(source.m_parent), m_text(source.m_text)
{
    if (source.m_blocks != nullptr)
    {
        TQTextBlock *t_block = source.m_blocks;
        do
        {
            TQTextBlock *t_copy = new (std::nothrow) TQTextBlock(*t_block);
            // A half-copied run list would not cover the text, so all runs are dropped. A null
            // m_blocks is a valid state: the text stays whole and a later call such as getLength()
            // gives it one plain run.
            if (t_copy == nullptr)
            {
                deleteAllBlocks();
                break;
            }
            // The copied run has to refer to the paragraph that now owns it, not to the source.
            t_copy->setParagraph(this);
            t_copy->appendToList(m_blocks);
            t_block = t_block->nextBlock();
        } while (t_block != source.m_blocks);
    }
    copyAttributes(source);
}

TQParagraph::~TQParagraph()
{
    // Another paragraph may take this one's place in memory: what was built
    // from the texts of rings no longer holds.
    textChanged();
    if (m_open_count != 0)
    {
        // Forcing the count to one makes the next close() do its full work, however many opens are
        // still outstanding.
        m_open_count = 1;
        close();
    }
    deleteAllBlocks();
    deleteLines();
    freeAttributes();
}

// ---- links ----

void TQParagraph::open(TQFontRef font_context)
{
    // Opens are counted and only the first one does the work, so the font context passed to a
    // nested open is ignored.
    if (m_open_count++ != 0)
        return;
    m_state = 0;
    m_font_context = font_context;
    if (m_blocks == nullptr)
    {
        // resetBlocks() makes its run through newBlock(), which opens it because the count is
        // already above zero and m_font_context is set. Going on to the loop below would open that
        // run a second time.
        resetBlocks();
        return;
    }
    TQTextBlock *t_block = m_blocks;
    do
    {
        t_block->open(font_context);
        t_block = t_block->nextBlock();
    } while (t_block != m_blocks);
}

void TQParagraph::close()
{
    // A close without a matching open is ignored, so the count cannot drop below zero.
    if (m_open_count == 0)
        return;
    if (--m_open_count != 0)
        return;
    // Runs that editing split apart but left with equal style are joined again before the rest are
    // closed.
    mergeBlocks();
    deleteLines();
    markForLayout();
    // The selection goes with the last close, while m_focused_index keeps its value.
    m_start_index = m_end_index = m_original_index = kTQParagraphNoIndex;
    if (m_blocks != nullptr)
    {
        TQTextBlock *t_block = m_blocks;
        do
        {
            t_block->close();
            t_block = t_block->nextBlock();
        } while (t_block != m_blocks);
    }
    m_font_context = nullptr;
}

// Stores the new context even when there are no runs, so that runs made later use it. Layout is
// marked only if at least one run reports a changed font, and the loop does not stop at the first
// one because each run has to refresh.
bool TQParagraph::refreshFonts(TQFontRef font_context)
{
    m_font_context = font_context;
    bool t_changed = false;
    if (m_blocks == nullptr)
        return false;
    TQTextBlock *t_block = m_blocks;
    do
    {
        if (t_block->refreshFont(font_context))
            t_changed = true;
        t_block = t_block->nextBlock();
    } while (t_block != m_blocks);
    if (t_changed)
        markForLayout();
    return t_changed;
}


// ---- text ----

bool TQParagraph::copyText(TQStringRef &r_text) const
{
    // Passes the UTF-16 units on unchanged. On success the caller must release r_text, as save()
    // does.
    return TQStringCreateWithChars(reinterpret_cast<const unichar_t *>(m_text.data()), uindex_t(m_text.size()),
                                   r_text);
}

// Counts UTF-16 units, not characters. It is not const because it also gives a paragraph without
// runs its first one, which copyRange() relies on before it splits.
int32_t TQParagraph::getLength()
{
    if (m_blocks == nullptr)
        resetBlocks();
    return int32_t(m_text.size());
}

// Cuts text beyond kTQParagraphMaxLength and replaces the runs with a single plain one, so earlier
// styling is lost. Use setTextKeepingRuns() to keep it.
void TQParagraph::setText(const std::u16string &text)
{
    textChanged();
    m_text = text;
    if (m_text.size() > size_t(kTQParagraphMaxLength))
        m_text.resize(size_t(kTQParagraphMaxLength));
    resetBlocks();
}

// Puts the added text in a run of its own and returns that run, so that it can be styled without
// touching the text before it. With "abc" in one run, appending "de" gives a second run at 3 with
// size 2.
TQTextBlock *TQParagraph::appendText(std::u16string_view text)
{
    if (m_blocks == nullptr)
        resetBlocks();
    TQTextBlock *t_block = m_blocks->prevBlock();
    // An empty last run is reused, so that appending to an empty paragraph does not leave an empty
    // run in front.
    if (t_block->getSize() != 0)
    {
        TQTextBlock *t_new = newBlock();
        if (t_new == nullptr)
            return nullptr;
        t_new->appendToList(m_blocks);
        t_block = t_new;
    }
    int64_t t_old = int64_t(m_text.size());
    // Only as much text as still fits under the maximum is taken; the rest is dropped without an
    // error, and the run's size tells how much went in.
    int64_t t_count = std::min<int64_t>(int64_t(text.size()), kTQParagraphMaxLength - t_old);
    textChanged();
    m_text.append(text.substr(0, size_t(t_count)));
    t_block->setRange(int32_t(t_old), int32_t(t_count));
    markChanged();
    return t_block;
}

// Only the last run is stretched or shortened to the new end; with runs 0..3 and 3..5, a text of 9
// units makes the last one 3..9. Earlier runs keep their ranges, so the change has to lie within
// the last run.
void TQParagraph::setTextKeepingRuns(const std::u16string &text)
{
    if (m_blocks == nullptr)
        resetBlocks();
    textChanged();
    m_text = text;
    TQTextBlock *t_last = m_blocks->prevBlock();
    int32_t t_size = int32_t(m_text.size()) - t_last->getIndex();
    t_last->setRange(t_last->getIndex(), std::max(t_size, 0));
    markChanged();
}

// ---- runs ----

TQTextBlock *TQParagraph::newBlock()
{
    // The new run is not linked yet and has no range set: the caller does both. It is opened here
    // if the paragraph is open, so that the paragraph's later close() finds it in the same state
    // as its neighbours.
    TQTextBlock *t_block = new (std::nothrow) TQTextBlock;
    if (t_block == nullptr)
        return nullptr;
    t_block->setParagraph(this);
    if (m_open_count != 0)
        t_block->open(m_font_context);
    return t_block;
}

void TQParagraph::deleteAllBlocks()
{
    // removeFromList() moves m_blocks on to the next run and sets it to null with the last one,
    // which ends the loop.
    while (m_blocks != nullptr)
    {
        TQTextBlock *t_block = m_blocks;
        t_block->removeFromList(m_blocks);
        delete t_block;
    }
    markChanged();
}

// Leaves one plain run over the whole text, the fallback wherever runs are absent or do not fit
// the text. If memory runs out m_blocks stays null, which is why several callers test it again
// afterwards.
void TQParagraph::resetBlocks()
{
    deleteLines();
    deleteAllBlocks();
    m_blocks = newBlock();
    if (m_blocks != nullptr)
        m_blocks->setRange(0, int32_t(m_text.size()));
    markChanged();
}

// Removes runs of size zero, starting at the given run or at the first, but leaves at least one
// run even if it is empty, since an empty paragraph still needs one to carry its style.
bool TQParagraph::deleteEmptyBlocks(TQTextBlock *from)
{
    if (m_blocks == nullptr || m_blocks->next() == m_blocks)
        return false;
    bool t_deleted = false;
    TQTextBlock *t_block = from != nullptr ? from : m_blocks;
    for (;;)
    {
        // The successor and the end of the round are read before the run may be deleted, as
        // neither can be read from it afterwards.
        TQTextBlock *t_next = t_block->nextBlock();
        bool t_last = t_next == m_blocks;
        if (t_block->getSize() == 0 && m_blocks->next() != m_blocks)
        {
            t_block->removeFromList(m_blocks);
            delete t_block;
            t_deleted = true;
        }
        if (t_last || m_blocks == nullptr)
            break;
        t_block = t_next;
    }
    if (t_deleted)
        markChanged();
    return t_deleted;
}

// Folds each run into the one before it when their styles match. The position stays on the grown
// run after a merge, so runs of sizes 2, 3 and 4 with equal style become 5 and then 9. The first
// run is never the one removed.
void TQParagraph::mergeBlocks()
{
    if (m_blocks == nullptr)
        return;
    bool t_merged = false;
    TQTextBlock *t_block = m_blocks;
    while (t_block->next() != m_blocks)
    {
        TQTextBlock *t_next = t_block->nextBlock();
        if (!t_block->sameStyle(*t_next, false))
        {
            t_block = t_next;
            continue;
        }
        t_block->setRange(t_block->getIndex(), t_block->getSize() + t_next->getSize());
        t_next->removeFromList(m_blocks);
        delete t_next;
        t_merged = true;
    }
    if (t_merged)
        markChanged();
}

// Finds the run for a position, with two rules for a position between runs. A lookup takes the run
// after it, while an insertion takes the run before it, so that typed text continues the style to
// its left.
TQTextBlock *TQParagraph::getBlockAtIndex(int32_t index, bool for_insertion, bool prefer_before)
{
    if (m_blocks == nullptr)
        resetBlocks();
    if (m_blocks == nullptr)
        return nullptr;
    TQTextBlock *t_last = m_blocks->prevBlock();
    if (!for_insertion)
    {
        if (index == kTQParagraphNoIndex)
            index = 0;
        TQTextBlock *t_block = m_blocks;
        do
        {
            if (t_block->getIndex() <= index && index <= t_block->getEnd())
            {
                // With runs 0..3 and 3..5, index 3 gives the second run, or the first if
                // prefer_before and m_caret_affinity are both set. Index 5 gives the last run, as
                // does an index beyond the text.
                if (index < t_block->getEnd() || (prefer_before && m_caret_affinity) || t_block == t_last)
                    return t_block;
                return t_block->nextBlock();
            }
            t_block = t_block->nextBlock();
        } while (t_block != m_blocks);
        return t_last;
    }

    TQTextBlock *t_found = nullptr;
    TQTextBlock *t_block = m_blocks;
    do
    {
        // A run also claims its end position, unless the next run is empty. An empty run at the
        // point holds a style meant for typing: with 0..3, 3..3 and 3..5, inserting at 3 picks the
        // middle run, such as the one deleteRange() leaves.
        if (t_block->getIndex() <= index &&
            (index < t_block->getEnd() ||
             (index == t_block->getEnd() && (t_block == t_last || t_block->nextBlock()->getSize() != 0))))
        {
            t_found = t_block;
            break;
        }
        t_block = t_block->nextBlock();
    } while (t_block != m_blocks);
    if (t_found == nullptr)
        t_found = t_last;
    if (!t_found->isImageRun())
        return t_found;

    // Typed text never goes into an image.
    bool t_at_start = index == t_found->getIndex();
    if (t_at_start && t_found != m_blocks)
        return t_found->prevBlock();
    if (!t_at_start && t_found != t_last)
        return t_found->nextBlock();
    // The image is the first or last run, with no neighbour on the needed side. A copy without the
    // image keeps its other style and takes the text; if it cannot be made, the image run itself
    // is returned.
    TQTextBlock *t_plain = new (std::nothrow) TQTextBlock(*t_found);
    if (t_plain == nullptr)
        return t_found;
    t_plain->setImageSource(nullptr);
    t_plain->setRange(t_at_start ? t_found->getIndex() : t_found->getEnd(), 0);
    if (m_open_count != 0)
        t_plain->open(m_font_context);
    if (t_at_start)
    {
        // Splicing before the first run does not move the head of the ring, so m_blocks is set by
        // hand. At the other end, splicing before the head puts the run last.
        t_plain->spliceBefore(t_found);
        m_blocks = t_plain;
    }
    else
        t_plain->spliceBefore(m_blocks);
    return t_plain;
}

// Makes a run boundary at the position and returns the run that begins there; in a run 0..5,
// position 2 divides it into 0..2 and 2..5. At the end of the text, where normally no run begins,
// the result is null.
TQTextBlock *TQParagraph::splitBlockAt(int32_t at)
{
    if (m_blocks == nullptr)
        resetBlocks();
    TQTextBlock *t_block = m_blocks;
    do
    {
        if (t_block->getIndex() == at)
            return t_block;
        if (t_block->getIndex() < at && at < t_block->getEnd())
            return t_block->split(at);
        t_block = t_block->nextBlock();
    } while (t_block != m_blocks);
    return nullptr;
}

void TQParagraph::setBlockLevels(int32_t from, int32_t to, uint8_t level)
{
    if (from >= to)
        return;
    // Cutting at both ends first means the level lands on the range alone: a run 0..10 with range
    // 3..7 becomes 0..3, 3..7 and 7..10, and only the middle one changes.
    splitBlockAt(from);
    splitBlockAt(to);
    TQTextBlock *t_block = m_blocks;
    do
    {
        // The last test leaves out an empty run sitting exactly at the end of the range.
        if (t_block->getIndex() >= from && t_block->getEnd() <= to && t_block->getIndex() < to)
            t_block->setLevel(level);
        t_block = t_block->nextBlock();
    } while (t_block != m_blocks);
    markChanged();
}

// ---- editing ----

void TQParagraph::insertPlain(const char16_t *chars, int32_t count)
{
    // Inserts at m_focused_index without looking for paragraph breaks, which insertText() has
    // already cut out. Text over the maximum length is dropped, and a focus beyond the end is
    // pulled back to it.
    int32_t t_length = int32_t(m_text.size());
    count = std::min(count, kTQParagraphMaxLength - t_length);
    if (m_focused_index > uint32_t(t_length))
        m_focused_index = uint32_t(t_length);
    TQTextBlock *t_block = getBlockAtIndex(int32_t(m_focused_index), true, false);
    if (count <= 0 || t_block == nullptr)
        return;
    textChanged();
    m_text.insert(size_t(m_focused_index), chars, size_t(count));
    // The run at the point grows and those after it shift. With runs 0..3 and 3..5 and the focus
    // at 3, two characters give 0..5 and 5..7 and move the focus to 5.
    t_block->moveRange(0, count);
    for (TQTextBlock *t_later = t_block->nextBlock(); t_later != m_blocks; t_later = t_later->nextBlock())
        t_later->moveRange(count, 0);
    m_focused_index += uint32_t(count);
    markForLayout();
}

// Inserts the text at the focus and splits at each break, going on in the new paragraph. "a\nb"
// puts "a" here and "b" at the start of the next one. Returns true if a split happened, in which
// case the caret is no longer in this paragraph.
bool TQParagraph::insertText(const std::u16string &text)
{
    TQParagraph *t_current = this;
    bool t_split = false;
    size_t t_from = 0;
    for (;;)
    {
        size_t t_break = t_from;
        while (t_break < text.size() && !IsParagraphBreak(text[t_break]))
            t_break++;
        t_current->insertPlain(text.data() + t_from, int32_t(t_break - t_from));
        if (t_break == text.size())
            break;
        t_current->markForLayout();
        TQParagraph *t_new = t_current->splitAtFocus();
        // If the split fails, the text after this break is not inserted, but the caret is still
        // placed below.
        if (t_new == nullptr)
            break;
        t_current = t_new;
        t_split = true;
        t_from = t_break + 1;
    }
    int32_t t_caret = int32_t(t_current->m_focused_index);
    t_current->m_start_index = t_current->m_end_index = t_current->m_original_index = t_caret;
    s_selection_marks++;
    if (t_split)
    {
        // The caret has moved to the last new paragraph, so this one must not keep a selection or
        // focus of its own.
        m_start_index = m_end_index = m_original_index = kTQParagraphNoIndex;
        m_focused_index = 0;
    }
    m_state &= ~kTQParagraphStateRunsChanged;
    return t_split;
}

// Removes the characters in from..to and fits the runs, focus and selection to it; a range outside
// the text is ignored. The mode decides which run, if any, may stay empty at the point to style
// what is typed next.
void TQParagraph::deleteRange(int32_t from, int32_t to, uint32_t mode)
{
    if (m_blocks == nullptr)
        resetBlocks();
    if (from < 0 || to < from || to > int32_t(m_text.size()) || m_blocks == nullptr)
        return;
    int32_t t_count = to - from;
    // A focus behind the range moves back by its length, and one inside it falls to its start. The
    // selection then collapses to the focus.
    if (int32_t(m_focused_index) >= to)
        m_focused_index -= uint32_t(t_count);
    else if (int32_t(m_focused_index) > from)
        m_focused_index = uint32_t(from);
    m_start_index = m_end_index = m_original_index = int32_t(m_focused_index);

    // The run that carries the style of text typed at the point next.
    TQTextBlock *t_keep = nullptr;
    // Only a run that starts exactly at the point needs keeping, since one that starts earlier
    // still has characters before the point and survives by itself.
    if (mode == kTQParagraphDeleteKeepStyle && t_count > 0)
    {
        TQTextBlock *t_block = m_blocks;
        do
        {
            if (t_block->getIndex() == from && t_block->getSize() != 0)
            {
                t_block->split(from);
                t_keep = t_block;
                break;
            }
            t_block = t_block->nextBlock();
        } while (t_block != m_blocks);
    }
    else if (mode == kTQParagraphDeletePlain)
    {
        // A plain empty run goes in front of the run that begins at the point, or at the end if
        // none does. getBlockAtIndex() prefers such an empty run when inserting, so the next typed
        // text comes out plain.
        TQTextBlock *t_at = splitBlockAt(from);
        TQTextBlock *t_plain = newBlock();
        if (t_plain != nullptr)
        {
            t_plain->setRange(from, 0);
            if (t_at != nullptr)
            {
                t_plain->spliceBefore(t_at);
                if (t_at == m_blocks)
                    m_blocks = t_plain;
            }
            else
                t_plain->appendToList(m_blocks);
            t_keep = t_plain;
        }
    }

    // Maps old positions to new ones. For the range 3..6, position 2 stays, 4 becomes 3 and 8
    // becomes 5, so a run 1..8 shrinks to 1..5 and a run 4..6 ends up empty at 3.
    auto t_map = [from, to, t_count](int32_t x) { return x <= from ? x : x >= to ? x - t_count : from; };
    TQTextBlock *t_block = m_blocks;
    do
    {
        int32_t t_start = t_map(t_block->getIndex());
        int32_t t_end = t_map(t_block->getEnd());
        if (t_start != t_block->getIndex() || t_end != t_block->getEnd())
            t_block->setRange(t_start, t_end - t_start);
        t_block = t_block->nextBlock();
    } while (t_block != m_blocks);

    textChanged();
    m_text.erase(size_t(from), size_t(t_count));

    // Empty runs from the point on go, but the one left for typing.
    t_block = m_blocks;
    while (m_blocks->next() != m_blocks)
    {
        TQTextBlock *t_next = t_block->nextBlock();
        bool t_last = t_next == m_blocks;
        // Empty runs before the point are left alone, and a deletion of zero length removes none.
        // The loop condition keeps the last remaining run even if it is empty.
        if (t_block != t_keep && t_block->getSize() == 0 && t_block->getIndex() >= from && t_count > 0)
        {
            t_block->removeFromList(m_blocks);
            delete t_block;
        }
        if (t_last)
            break;
        t_block = t_next;
    }
    markChanged();
}

void TQParagraph::deleteSelection()
{
    if (m_start_index != kTQParagraphNoIndex && m_start_index < m_end_index)
    {
        // deleteRange() collapses the selection to the focus, so the focus is put at the start
        // first. The selection is then cleared altogether, also when there was nothing to delete.
        m_focused_index = uint32_t(m_start_index);
        deleteRange(m_start_index, m_end_index, kTQParagraphDeleteClean);
    }
    m_start_index = m_end_index = m_original_index = kTQParagraphNoIndex;
    m_state &= ~(kTQParagraphStateSelectedFromStart | kTQParagraphStateSelectedToEnd);
}

// Moves the text from index on into a new paragraph placed after this one and returns it. Both
// parts keep at least one run, so either may be empty and still have a style.
TQParagraph *TQParagraph::split(int32_t index)
{
    if (m_blocks == nullptr)
        resetBlocks();
    if (index < 0 || index > int32_t(m_text.size()) || m_blocks == nullptr)
        return nullptr;
    TQParagraph *t_new = new (std::nothrow) TQParagraph;
    if (t_new == nullptr)
        return nullptr;
    t_new->m_parent = m_parent;
    t_new->copyAttributes(*this);
    // The new paragraph takes the attributes of this one except its list index.
    t_new->clearAttribute(kTQParagraphAttrListIndex);
    textChanged();
    t_new->m_text = m_text.substr(size_t(index));
    m_text.resize(size_t(index));

    // The run holding the point: the one ending there, the first at 0.
    TQTextBlock *t_holder = m_blocks;
    TQTextBlock *t_last = m_blocks->prevBlock();
    if (index > 0)
    {
        TQTextBlock *t_block = m_blocks;
        do
        {
            if (t_block->getIndex() < index && index <= t_block->getEnd())
            {
                t_holder = t_block;
                break;
            }
            t_block = t_block->nextBlock();
            t_holder = t_last;
        } while (t_block != m_blocks);
    }
    // The holder is divided by copying it. With runs 0..3 and 3..8 and index 5, the holder keeps
    // 3..5 and the copy covers 0..3 of the new text. At index 3 the first run is the holder and
    // the copy is empty, but still carries its style.
    int32_t t_after = std::max(t_holder->getEnd() - index, 0);
    TQTextBlock *t_copy = new (std::nothrow) TQTextBlock(*t_holder);
    if (t_copy == nullptr)
    {
        delete t_new;
        return nullptr;
    }
    t_copy->setParagraph(t_new);
    t_copy->setRange(0, t_after);
    t_new->m_blocks = t_copy;
    t_holder->setRange(t_holder->getIndex(), index - t_holder->getIndex());
    while (t_holder->next() != m_blocks)
    {
        TQTextBlock *t_moved = t_holder->nextBlock();
        t_moved->removeFromList(m_blocks);
        t_moved->setParagraph(t_new);
        t_moved->setRange(t_moved->getIndex() - index, t_moved->getSize());
        // Moved runs arrive closed because t_new->open() below opens all runs of the new
        // paragraph; one still open would be opened twice.
        if (t_moved->isOpen())
            t_moved->close();
        t_moved->appendToList(t_new->m_blocks);
    }

    // A focus exactly at the split goes along to position 0 of the new paragraph, which is where
    // insertText() continues.
    if (m_focused_index >= uint32_t(index))
    {
        t_new->m_focused_index = m_focused_index - uint32_t(index);
        m_focused_index = 0;
    }
    // Has to come after the runs are linked, since open() only reaches runs already in the list.
    if (m_open_count != 0)
        t_new->open(m_font_context);
    // Paragraphs form a ring, so putting the new one before the next paragraph places it right
    // after this one, even when this one was alone.
    t_new->spliceBefore(nextParagraph());
    deleteLines();
    markChanged();
    t_new->markChanged();
    return t_new;
}

// Takes in the text and runs of the next paragraph and deletes it. Returns false with nothing
// changed if this paragraph is alone in its ring or the joined text would be too long.
bool TQParagraph::join(bool keep_own_attributes)
{
    TQParagraph *t_next = nextParagraph();
    if (t_next == this)
        return false;
    if (int64_t(m_text.size()) + 1 + int64_t(t_next->m_text.size()) > kTQParagraphMaxJoinedLength)
        return false;
    // An empty paragraph has no look of its own to defend, so it takes the attributes of the text
    // that moves in, unless told to keep its own.
    if (m_text.empty() && !keep_own_attributes)
        copyAttributes(*t_next);
    if (m_blocks == nullptr)
        resetBlocks();
    if (t_next->m_blocks == nullptr)
        t_next->resetBlocks();
    int32_t t_old = int32_t(m_text.size());
    // The focus goes to the seam, where the old text ends.
    m_focused_index = uint32_t(t_old);
    textChanged();
    m_text += t_next->m_text;
    while (t_next->m_blocks != nullptr)
    {
        TQTextBlock *t_moved = t_next->m_blocks;
        t_moved->removeFromList(t_next->m_blocks);
        // Fonts follow this paragraph's opens.
        while (t_moved->isOpen())
            t_moved->close();
        t_moved->setParagraph(this);
        // Ranges shift by the old length: behind 5 characters, a run 0..4 becomes 5..9.
        t_moved->setRange(t_moved->getIndex() + t_old, t_moved->getSize());
        if (m_open_count != 0)
            t_moved->open(m_font_context);
        t_moved->appendToList(m_blocks);
    }
    // Deleted only after its runs have moved, because the destructor deletes the runs it still
    // holds.
    delete t_next;
    deleteEmptyBlocks(nullptr);
    deleteLines();
    markChanged();
    return true;
}

// Works on a full copy and cuts it down, so this paragraph is not touched; the caller owns the
// result. Limits are clamped to the text, and a start beyond the end gives an empty copy.
TQParagraph *TQParagraph::copyRange(int32_t from, int32_t to) const
{
    TQParagraph *t_copy = new (std::nothrow) TQParagraph(*this);
    if (t_copy == nullptr)
        return nullptr;
    int32_t t_length = t_copy->getLength();
    to = std::clamp(to, 0, t_length);
    from = std::clamp(from, 0, to);
    // The tail goes first, while positions still match the original. For "abcdefg" with 2..5, this
    // drops "fg" and the next split leaves "cde".
    if (to < t_length)
        delete t_copy->split(to);
    if (from > 0)
    {
        // split() clears the list index, so a copy that starts inside the paragraph has none,
        // while one that starts at 0 keeps it.
        TQParagraph *t_tail = t_copy->split(from);
        delete t_copy;
        t_copy = t_tail;
    }
    return t_copy;
}

// The highest version any run asks for, but at least 2400. Attributes are not considered.
uint32_t TQParagraph::getMinimumSaveVersion() const
{
    uint32_t t_version = 2400;
    if (m_blocks == nullptr)
        return t_version;
    const TQTextBlock *t_block = m_blocks;
    do
    {
        t_version = std::max(t_version, t_block->getMinimumSaveVersion());
        t_block = t_block->nextBlock();
    } while (t_block != m_blocks);
    return t_version;
}

// ---- record ----

uint32_t TQParagraph::save(TQFileHandle *handle, uint32_t version)
{
    // Writes the tag, the text, the attributes and then one record per run, with no end mark:
    // loadRuns() stops at the first tag that is not a run's. Merging first keeps the number of
    // records down.
    mergeBlocks();
    bool t_native = version < 7000 && IsNative(m_text);
    if (version < 7000 && m_blocks == nullptr)
        resetBlocks();
    // Lengths the format cannot hold fail before a byte is written, so the
    // file being replaced stays as it was.
    uint64_t t_scale = t_native ? 1 : 2;
    // The 2-byte prefix holds the byte count plus one.
    if (version < 7000 && uint64_t(m_text.size()) * t_scale >= 0xFFFF)
        return kTQStreamStatusError;
    // Before 8100 run starts and sizes must fit in 16 bits, counted in bytes. A run of 40000
    // two-byte characters needs 80000 and fails here.
    if (version < 8100 && m_blocks != nullptr)
    {
        const TQTextBlock *t_block = m_blocks;
        do
        {
            if (uint64_t(t_block->getIndex()) * t_scale > 0xFFFF || uint64_t(t_block->getSize()) * t_scale > 0xFFFF)
                return kTQStreamStatusError;
            t_block = t_block->nextBlock();
        } while (t_block != m_blocks);
    }

    bool t_with_attributes = version >= 5500 && m_attributes != nullptr;
    // The tag shows whether attributes follow the text, 26 with them and 12 without.
    uint32_t t_status = TQFileHandleWriteUInt8(t_with_attributes ? 26 : 12, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    if (version >= 7000)
    {
        TQStringRef t_text;
        if (!copyText(t_text))
            return kTQStreamStatusError;
        t_status = TQFileHandleWriteString(t_text, true, 0, handle);
        TQValueRelease(t_text);
    }
    else
    {
        std::vector<uint8_t> t_bytes;
        t_bytes.reserve(m_text.size() * t_scale);
        for (char16_t t_unit : m_text)
        {
            // The high byte goes first, the order in which loadLegacyText() puts the pairs
            // together again.
            if (!t_native)
                t_bytes.push_back(uint8_t(t_unit >> 8));
            t_bytes.push_back(uint8_t(t_unit));
        }
        // The extra one counts the zero byte written after the text: "abc" in one-byte form is
        // stored as 4, three characters and 0.
        t_status = TQFileHandleWriteUInt16(uint16_t(t_bytes.size() + 1), handle);
        if (t_status == kTQStreamStatusSuccess && !t_bytes.empty())
            t_status = TQFileHandleWriteBlock(t_bytes.data(), 1, uindex_t(t_bytes.size()), handle);
        if (t_status == kTQStreamStatusSuccess)
            t_status = TQFileHandleWriteUInt8(0, handle);
    }
    if (t_status == kTQStreamStatusSuccess && t_with_attributes)
        t_status = saveAttributes(handle, version);
    // From 7000 on a paragraph without runs is written without run records, and load() accepts
    // that.
    if (t_status != kTQStreamStatusSuccess || m_blocks == nullptr)
        return t_status;
    const TQTextBlock *t_block = m_blocks;
    do
    {
        t_status = t_block->save(handle, version);
        t_block = t_block->nextBlock();
    } while (t_status == kTQStreamStatusSuccess && t_block != m_blocks);
    return t_status;
}

// Appends run records to r_runs until the stream ends or another kind of record begins. Runs read
// before a failure stay in the list.
uint32_t TQParagraph::loadRuns(TQFileHandle *handle, uint32_t version, TQTextBlock *&r_runs)
{
    for (;;)
    {
        // The paragraph may close its stream.
        if (TQFileHandleIsAtEnd(handle))
            return kTQStreamStatusSuccess;
        uint8_t t_tag;
        uint32_t t_status = TQFileHandleReadUInt8(t_tag, handle);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
        // The tag belongs to the next record, so the stream steps back one byte for the caller to
        // read it again.
        if (t_tag != kTQRecordTagTextBlock && t_tag != kTQRecordTagTextBlockExtended)
            return TQFileHandleSeekCurrent(handle, -1);
        TQTextBlock *t_block = new (std::nothrow) TQTextBlock;
        if (t_block == nullptr)
            return kTQStreamStatusError;
        t_block->setParagraph(this);
        t_status = t_block->load(handle, version, t_tag == kTQRecordTagTextBlockExtended);
        if (t_status != kTQStreamStatusSuccess)
        {
            delete t_block;
            return t_status;
        }
        t_block->appendToList(r_runs);
    }
}

uint32_t TQParagraph::load(TQFileHandle *handle, uint32_t version, bool has_attributes)
{
    textChanged();
    if (version < 7000)
        return loadLegacyText(handle, version, has_attributes);
    TQStringRef t_string = nullptr;
    uint32_t t_status = TQFileHandleReadString(true, 0, t_string, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    uindex_t t_length = TQStringGetLength(t_string);
    // Checked before anything is stored, so a text that is too long leaves the old text and runs
    // in place.
    if (t_length > uindex_t(kTQParagraphMaxLength))
    {
        TQValueRelease(t_string);
        return kTQStreamStatusError;
    }
    m_text.resize(t_length);
    TQStringGetChars(t_string, TQRangeMake(0, t_length), reinterpret_cast<unichar_t *>(m_text.data()));
    TQValueRelease(t_string);
    if (has_attributes)
    {
        t_status = loadAttributes(handle, version);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
    }
    deleteAllBlocks();
    t_status = loadRuns(handle, version, m_blocks);
    if (t_status != kTQStreamStatusSuccess || m_blocks == nullptr)
        return t_status;

    // Offsets were stored as UTF-16 bytes. Runs that start beyond the text
    // fail the read, those reaching beyond it are cut, and runs that leave
    // gaps or overlap give way to one plain run.
    int32_t t_text_length = int32_t(m_text.size());
    int32_t t_expected = 0;
    bool t_covers = true;
    TQTextBlock *t_block = m_blocks;
    do
    {
        // Byte offsets become character positions. For a text of 5, stored runs of 0 with size 6
        // and 6 with size 4 become 0..3 and 3..5, which meet without a gap and end at the text's
        // length.
        int32_t t_start = t_block->getIndex() / 2;
        int32_t t_size = t_block->getSize() / 2;
        if (t_start > t_text_length)
            return kTQStreamStatusError;
        t_size = std::min(t_size, t_text_length - t_start);
        t_block->setRange(t_start, t_size);
        if (t_start != t_expected)
            t_covers = false;
        t_expected = t_start + t_size;
        t_block = t_block->nextBlock();
    } while (t_block != m_blocks);
    if (!t_covers || t_expected != t_text_length)
        resetBlocks();
    markForLayout();
    return t_status;
}

// Reads the form used before 7000. The bytes are held back until the runs are read, because each
// run tells whether its part is one-byte or two-byte text.
uint32_t TQParagraph::loadLegacyText(TQFileHandle *handle, uint32_t version, bool has_attributes)
{
    char *t_bytes = nullptr;
    uindex_t t_count = 0;
    uint32_t t_status = TQFileHandleReadCStringBytes(2, true, false, t_bytes, t_count, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    std::vector<uint8_t> t_block_bytes(t_bytes, t_bytes + t_count);
    delete[] t_bytes;
    if (has_attributes)
    {
        t_status = loadAttributes(handle, version);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
    }
    deleteAllBlocks();
    t_status = loadRuns(handle, version, m_blocks);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;

    // Each byte becomes one character, after a charset translation if TQStreamTranslateText is
    // set.
    auto t_append_native = [this](const uint8_t *bytes, size_t count) {
        std::vector<char_t> t_chars(bytes, bytes + count);
        if (TQStreamTranslateText && count != 0)
            TQTextTranslateCharset(t_chars.data(), uindex_t(count));
        for (char_t t_char : t_chars)
            m_text.push_back(char16_t(uint8_t(t_char)));
    };
    m_text.clear();
    // Without runs nothing marks the text as two-byte, so all of it is read as one-byte text under
    // a single plain run.
    if (m_blocks == nullptr)
    {
        t_append_native(t_block_bytes.data(), t_block_bytes.size());
        resetBlocks();
        return kTQStreamStatusSuccess;
    }
    TQTextBlock *t_block = m_blocks;
    do
    {
        // Stored positions count bytes, and the text is built up run by run. A one-byte run of 3
        // followed by a two-byte run at 3 with size 4 lands as 0..3 and 3..5. A start beyond the
        // bytes fails, while a size beyond them is cut.
        size_t t_start = size_t(t_block->getIndex());
        if (t_start > t_block_bytes.size())
        {
            m_text.clear();
            return kTQStreamStatusError;
        }
        size_t t_size = std::min(size_t(t_block->getSize()), t_block_bytes.size() - t_start);
        const uint8_t *t_from = t_block_bytes.data() + t_start;
        int32_t t_landed = int32_t(m_text.size());
        if (t_block->getFlag(kTQTextBlockFlagUnicode))
        {
            for (size_t i = 0; i + 1 < t_size; i += 2)
                m_text.push_back(char16_t((uint16_t(t_from[i]) << 8) | t_from[i + 1]));
            // An odd byte left at the end of a two-byte run becomes a character by itself instead
            // of being lost.
            if ((t_size & 1) != 0)
                m_text.push_back(char16_t(t_from[t_size - 1]));
        }
        else
            t_append_native(t_from, t_size);
        t_block->setRange(t_landed, int32_t(m_text.size()) - t_landed);
        // Set only after the flag has served to choose the decoding; from here on the run's text
        // is held as UTF-16 whatever its stored form was.
        t_block->setFlag(kTQTextBlockFlagUnicode, true);
        t_block = t_block->nextBlock();
    } while (t_block != m_blocks);
    markForLayout();
    return kTQStreamStatusSuccess;
}
