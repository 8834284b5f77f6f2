// Properties of a range of a field's text: the walks over paragraphs and
// runs, "mixed" when they differ, the setters that split runs at the
// range's ends, and the relayout and redraw after them.
#include "engine/objects/field/field-range-properties.h"

#include "engine/objects/field/field-html.h"
#include "engine/objects/field/field-rtf.h"
#include "engine/objects/field/field.h"
#include "engine/objects/field/line.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/object/object-properties.h"
#include "engine/objects/object/property-entries.h"
#include "engine/render/text-style.h"
#include "engine/script/exec-context.h"
#include "engine/script/property-ids.h"
#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

// ---- the update protocol ----

TQParagraph *TQField::paragraphAtIndex(TQParagraph *paragraphs, int32_t &x_start, int32_t &x_end, uint32_t *r_number)
{
    // Turns field offsets into offsets within one paragraph. With paragraphs of 5 and 3 units,
    // start 7 and end 9 lose 6 for the first paragraph, its 5 units and its break, and come back
    // as 1 and 3 with paragraph number 2. The paragraphs form a ring, so coming back to the first
    // one is the sign that the text has run out.
    uint32_t t_number = 1;
    TQParagraph *t_paragraph = paragraphs;
    // Only the start is raised to 0. The end keeps the value the caller gave, so a range that
    // began below 0 still ends where it was meant to.
    if (x_start < 0)
        x_start = 0;
    // The extra unit is the paragraph's break. An offset equal to the length therefore still
    // belongs to this paragraph, as the place after its last unit, and only the offset after that
    // moves on.
    while (x_start >= t_paragraph->getLength() + 1)
    {
        int32_t t_step = t_paragraph->getLength() + 1;
        x_start -= t_step;
        // INT32_MAX stands for "to the end of the text" and must stay as it is. Subtracting from
        // it would turn it into an ordinary offset, which the walks built on this method would
        // then count down and stop at.
        x_end = x_end == INT32_MAX ? x_end : x_end - t_step;
        t_paragraph = t_paragraph->nextParagraph();
        t_number++;
        if (t_paragraph == paragraphs)
        {
            // Beyond the text: the empty range at its end.
            t_paragraph = paragraphs->prevParagraph();
            // The count was raised before the ring was seen to close, so it goes back by one to
            // match the last paragraph.
            t_number--;
            x_start = x_end = t_paragraph->getLength();
            break;
        }
    }
    if (r_number != nullptr)
        *r_number = t_number;
    return t_paragraph;
}

// Opens the update that endRangeUpdate closes. It records the scroll position and selection before
// anything changes, then returns the paragraph holding the start, with both offsets rewritten to
// be relative to that paragraph. A null result means there is no text for the card, and the
// setters here then report an error without calling endRangeUpdate.
TQParagraph *TQField::beginRangeUpdate(TQFieldRangeUpdate &r_update, bool full, uint32_t card_id, int32_t &x_start,
                                       int32_t &x_end)
{
    // The record is reset first, so the early return below leaves it inactive whatever the caller
    // passed in.
    r_update = TQFieldRangeUpdate{};
    r_update.v_scroll = getVScroll();
    r_update.h_scroll = getHScroll();
    r_update.redraw = getRect();
    r_update.full = full;
    r_update.field = this;
    TQParagraph *t_paragraphs = resolveParagraphs(card_id);
    if (t_paragraphs == nullptr)
        return nullptr;
    // Layout and redraw matter only when the field is open and the text being changed is the one
    // it shows. For another card's text active stays false and endRangeUpdate does nothing.
    r_update.active = getOpenCount() != 0 && t_paragraphs == getParagraphs();
    // The selection is saved only for a full update, because that is the branch of endRangeUpdate
    // which sets it again.
    if (r_update.active && full && TQFieldGetActive() == this)
    {
        r_update.had_focus = true;
        r_update.selection_start = getSelectionStart();
        r_update.selection_end = getSelectionEnd();
    }
    // The index can be used only when it was built for exactly this ring. Other text, or an index
    // that no longer describes the paragraphs, takes the linear walk, which gives the same
    // results.
    if (t_paragraphs != m_paragraphs || !m_index.describes(m_paragraphs))
        return paragraphAtIndex(t_paragraphs, x_start, x_end);
    // The kept index finds the paragraph without a walk from the start.
    x_start = std::max(x_start, 0);
    // This branch has to match paragraphAtIndex case by case: negative starts are raised to 0, a
    // start beyond the text gives the empty range at the end of the last paragraph, and an end of
    // INT32_MAX is left alone.
    uint32_t t_at = m_index.find(x_start);
    if (t_at >= m_index.count())
    {
        // Beyond the text: the empty range at its end.
        TQParagraph *t_last = m_index.at(m_index.count() - 1);
        x_start = x_end = t_last->getLength();
        return t_last;
    }
    int32_t t_start = m_index.startOf(t_at);
    x_start -= t_start;
    if (x_end != INT32_MAX)
        x_end -= t_start;
    return m_index.at(t_at);
}

// Lays out one changed paragraph if that is due now. With now false this happens only for an open
// paragraph that needs layout in an update that is not full; in a full update the work is left to
// layoutAll in endRangeUpdate. With now true an open paragraph is laid out in either kind of
// update.
void TQField::paragraphChanged(TQParagraph *paragraph, TQFieldRangeUpdate &x_update, bool now)
{
    if (!now && !(paragraph->getNeedsLayout() && !x_update.full && paragraph->isOpen()))
        return;
    // The now flag skips the test above, so closed paragraphs have to be turned away here before
    // any layout is tried.
    if (!paragraph->isOpen())
        return;
    // The line count has to be read before layout replaces the lines; comparing it with the count
    // afterwards shows whether the paragraph grew or shrank by whole lines.
    uint32_t t_lines = paragraph->getLineCount();
    paragraph->layout(x_update.full);
    if (paragraph->getLineCount() != t_lines)
        x_update.height_changed = true;
}

// Closes the update that beginRangeUpdate opened. Layout comes first, because scroll offsets,
// scrollbars and the selection all have to be worked out against the new lines.
void TQField::endRangeUpdate(TQFieldRangeUpdate &x_update)
{
    if (!x_update.active)
        return;
    layoutAll(x_update.full);
    // A full layout can move the scroll position, so it is brought back by the difference between
    // the saved and the present offset. With 120 saved and 100 now, the field scrolls by 20. The
    // scrollbars are updated after that, so that they show the restored position.
    if (x_update.full)
    {
        (void)hScrollBy(x_update.h_scroll - getHScroll(), false);
        (void)vScrollBy(x_update.v_scroll - getVScroll(), false);
        updateScrollbars();
        // Focus is tested again as well as the saved flag, so a field that is no longer the active
        // one does not take a selection back.
        if (x_update.had_focus && TQFieldGetActive() == this)
            setSelection(x_update.selection_start, x_update.selection_end, false);
    }
    else
        cancelSelectionTracking();
    // Every change redraws the whole field: the band of the changed
    // paragraphs is not tracked.
    layerRedrawAll();
    // A full update has already dealt with the selection above. The lighter one leaves the
    // selection where it was and only has to bring the caret back, and only in the field that has
    // the focus.
    if (!x_update.full && TQFieldGetActive() == this)
        showCaret(false, false);
}

namespace
{

// The cast is unchecked: these getters and setters must be reached only with a field as the target
// object.
TQField *FieldOf(const TQPropertyTarget &target)
{
    return static_cast<TQField *>(target.object);
}

bool IsFailed(const TQExecContext &ctxt)
{
    return ctxt.isFailed();
}

// The run at an offset: the one holding it, the next one at its end.
TQTextBlock *RunAt(TQParagraph *paragraph, int32_t offset)
{
    return paragraph->getBlockAtIndex(offset, false, false);
}

// Runs form a ring too. This turns the step from the last run back to the first into null, so
// loops over one paragraph can end on a plain null test.
TQTextBlock *NextRun(TQParagraph *paragraph, TQTextBlock *run)
{
    TQTextBlock *t_next = run->nextBlock();
    return t_next == paragraph->getBlocks() ? nullptr : t_next;
}

// ---- reading ----

// Calls visit on every run the range covers, in text order, until it
// answers false. The first paragraph starts at the run at start, later ones
// at their first run; runs of length 0 are passed over there when asked.
template <typename Visit>
void ForEachRun(TQField *field, uint32_t card_id, int32_t start, int32_t end, bool skip_empty, Visit visit)
{
    // The card's text is looked up for each walk. With no text, visit is never called and the
    // caller keeps the values it started with.
    TQParagraph *t_ring = field->resolveParagraphs(card_id);
    if (t_ring == nullptr)
        return;
    TQParagraph *t_paragraph = TQField::paragraphAtIndex(t_ring, start, end);
    TQParagraph *t_first = t_paragraph;
    bool t_first_paragraph = true;
    for (;;)
    {
        // After the first paragraph the walk begins at offset 0, since start was only relative to
        // the paragraph that paragraphAtIndex found.
        TQTextBlock *t_run = t_first_paragraph ? RunAt(t_paragraph, start) : RunAt(t_paragraph, 0);
        if (t_run == nullptr)
            return;
        // Only leading empty runs are passed over, and never the last one, so an empty paragraph
        // still offers its single run and takes part in the comparison.
        while (skip_empty && t_run->getSize() == 0 && NextRun(t_paragraph, t_run) != nullptr)
            t_run = NextRun(t_paragraph, t_run);
        // The first run is visited without looking at end. An empty range, such as a caret
        // position, therefore still reports the attributes of the run it stands in.
        if (!visit(t_run))
            return;
        for (t_run = NextRun(t_paragraph, t_run); t_run != nullptr && t_run->getIndex() < end;
             t_run = NextRun(t_paragraph, t_run))
            if (!visit(t_run))
                return;
        // End is made relative to the next paragraph. With a first paragraph of 5 units and a
        // range from 2 to 6, end becomes 0 and the walk stops, because the second paragraph begins
        // at 6 and the range holds none of it. INT32_MAX is left alone, so an open range goes on
        // until the ring closes.
        if (end != INT32_MAX)
            end -= t_paragraph->getLength() + 1;
        t_paragraph = t_paragraph->nextParagraph();
        if (end <= 0 || t_paragraph == t_ring || t_paragraph == t_first)
            return;
        t_first_paragraph = false;
    }
}

// The paragraphs a getter looks at: those that begin before end.
template <typename Visit>
void ForEachParagraph(TQField *field, uint32_t card_id, int32_t start, int32_t end, Visit visit)
{
    // Uses the same end arithmetic as ForEachRun, so that reading paragraphs and reading runs
    // cover the same paragraphs for one range. SetParagraphs is wider by one boundary case.
    TQParagraph *t_ring = field->resolveParagraphs(card_id);
    if (t_ring == nullptr)
        return;
    TQParagraph *t_paragraph = TQField::paragraphAtIndex(t_ring, start, end);
    for (;;)
    {
        // The paragraph holding the start is visited before end is tested, so an empty range still
        // reads one paragraph.
        if (!visit(t_paragraph))
            return;
        if (end != INT32_MAX)
            end -= t_paragraph->getLength() + 1;
        t_paragraph = t_paragraph->nextParagraph();
        if (end <= 0 || t_paragraph == t_ring)
            return;
    }
}

// An optional value: present or not.
template <typename T>
struct Maybe
{
    // While present is false, value is only the default of its type and must not be taken for a
    // result; a size of 0 and no size at all are different answers.
    bool present = false;
    T value{};

    static Maybe of(T v) { return Maybe{true, v}; }
};

// Reads every item of the walk and compares each with the first; true
// (mixed) at the first difference.
template <typename T, typename Walk, typename Read, typename Same>
bool Common(Walk walk, Read read, Same same, T &r_value)
{
    // The first item gives the value and the later ones are only compared with it. After a mixed
    // result r_value still holds the first item's value, so callers have to test the returned flag
    // first. If the walk visits nothing, r_value is untouched and the result is not mixed.
    bool t_have = false;
    bool t_mixed = false;
    walk([&](auto *item) {
        T t_value = read(item);
        if (!t_have)
        {
            r_value = t_value;
            t_have = true;
            return true;
        }
        if (!same(r_value, t_value))
        {
            // Returning false from the visitor ends the whole walk, so a long range costs no more
            // reads once two items differ.
            t_mixed = true;
            return false;
        }
        return true;
    });
    return t_mixed;
}

// Optional rule: no value equals only no value.
template <typename T>
bool SameOptional(const Maybe<T> &a, const Maybe<T> &b)
{
    // The value is compared only when both sides have one, so default values left in absent ones
    // cannot make a difference.
    return a.present == b.present && (!a.present || a.value == b.value);
}

template <typename T>
auto RunWalk(const TQPropertyTarget &target, bool skip_empty = true)
{
    // The returned walk holds the target by reference and must be run while that target is alive.
    // The getters do so by handing it straight to Common.
    return [&target, skip_empty](auto visit) {
        ForEachRun(FieldOf(target), target.part_id, target.start, target.end, skip_empty,
                   [&](TQTextBlock *run) { return visit(run); });
    };
}

auto ParagraphWalk(const TQPropertyTarget &target)
{
    // Works like RunWalk, with paragraphs as the items, so the same Common can compare either
    // kind. It too refers to the target and must not outlive it.
    return [&target](auto visit) {
        ForEachParagraph(FieldOf(target), target.part_id, target.start, target.end,
                         [&](TQParagraph *paragraph) { return visit(paragraph); });
    };
}

// ---- setting ----

// A run changed: its font follows from its attributes while it is shown.
void Reopen(TQParagraph *paragraph, TQTextBlock *run)
{
    // The font depends on the paragraph's font context, so it is refreshed only while the
    // paragraph is open. The callers need not test for that themselves.
    if (paragraph->isOpen())
        (void)run->refreshFont(paragraph->getFontContext());
}

void MarkRunsChanged(TQParagraph *paragraph)
{
    // The state bit is added to those already set rather than replacing them, and layout is asked
    // for because the lines were built from the runs as they were before the split.
    paragraph->setState(uint8_t(paragraph->getState() | kTQParagraphStateRunsChanged));
    paragraph->setNeedsLayout(true);
}

// Applies set to the runs of [start, end) of one paragraph, split at both
// ends first; false when set stopped (an error). r_split tells whether runs
// were split.
template <typename Set>
bool SetRunsOfParagraph(TQParagraph *paragraph, int32_t start, int32_t end, bool &r_split, Set set)
{
    // Cleared before any return, so the caller can read it even when the walk fails at its first
    // step.
    r_split = false;
    int32_t t_length = paragraph->getLength();
    // An end past the paragraph, INT32_MAX included, is cut to the paragraph's length; the break
    // is not part of a run.
    int32_t t_end = std::min(end, t_length);
    // The merge comes before the lookup, so the walk never holds on to a run found before the runs
    // were rearranged.
    paragraph->mergeBlocks();
    TQTextBlock *t_run = RunAt(paragraph, start);
    if (t_run == nullptr)
        return false;
    for (;;)
    {
        // Take one run over 0 to 10 and a range from 3 to 6. The split at 3 returns the part from
        // 3 to 10, which becomes the current run; the split at 6 then cuts it to 3 to 6, and only
        // that part is given to set. Without the two splits the attribute would spread over the
        // whole run.
        if (t_run->getIndex() < start)
        {
            TQTextBlock *t_copy = t_run->split(start);
            if (t_copy == nullptr)
                return false;
            t_run = t_copy;
            r_split = true;
        }
        // Here the current run stays the first part and the result of the split is only tested for
        // failure. With start equal to end this still cuts and sets one run, so callers that want
        // nothing done for an empty range must test for it themselves.
        if (t_end < t_run->getEnd())
        {
            if (t_run->split(t_end) == nullptr)
                return false;
            r_split = true;
        }
        if (!set(t_run))
            return false;
        // When set has removed the run's last attribute, no presence bit is left in the flags, and
        // the attribute record goes with it.
        if ((t_run->getFlags() & kTQTextBlockAttributeMask) == 0)
            t_run->clearAttributes();
        // Done after set, because the font follows from the attributes just written.
        Reopen(paragraph, t_run);
        // Stops on reaching either limit before stepping on, so a run that begins exactly at the
        // end of the range is not touched.
        if (t_run->getEnd() >= t_end || t_run->getEnd() >= t_length)
            break;
        t_run = NextRun(paragraph, t_run);
        if (t_run == nullptr)
            break;
    }
    // Setting attributes on whole runs leaves the run boundaries as they were. Only a split makes
    // this function itself ask for layout, which is what colour setters rely on.
    if (r_split)
        MarkRunsChanged(paragraph);
    return true;
}

// The character-level setter walk over the range. Colour setters mark a
// paragraph for layout only when runs were split, and redraw the whole
// field afterwards.
template <typename Set>
void SetRuns(TQExecContext &ctxt, const TQPropertyTarget &target, bool full, bool colour, Set set)
{
    TQField *t_field = FieldOf(target);
    // A field with shared text keeps its character attributes under card 0, so whatever card the
    // target names, the walk changes that one text. TQFieldSetFlaggedRanges makes the same choice
    // and the two have to agree.
    uint32_t t_card = (t_field->getFlags() & kTQFieldFlagSharedText) != 0 ? 0 : target.part_id;
    // The range is copied because beginRangeUpdate and the loop rewrite both offsets as they go,
    // while the target is const and may be used again by the caller.
    int32_t t_start = target.start, t_end = target.end;
    TQFieldRangeUpdate t_update;
    TQParagraph *t_paragraph = t_field->beginRangeUpdate(t_update, full, t_card, t_start, t_end);
    if (t_paragraph == nullptr)
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    // The walk never comes round to the text's first paragraph again.
    TQParagraph *t_ring = t_field->resolveParagraphs(t_card);
    for (;;)
    {
        t_paragraph->setParent(t_field);
        bool t_split = false;
        bool t_ok = SetRunsOfParagraph(t_paragraph, t_start, t_end, t_split, set);
        // Size, font, style and mark setters want a layout even if no run was split. A colour
        // leaves the widths of the text alone, so it relies on the split mark from
        // SetRunsOfParagraph.
        if (!colour)
            t_paragraph->setNeedsLayout(true);
        // Called with now false, so in a full update nothing is laid out here and layoutAll does
        // it once at the end, however many paragraphs the range covers.
        t_field->paragraphChanged(t_paragraph, t_update, false);
        // A failure leaves the loop but not the function: endRangeUpdate still runs, so the
        // paragraphs changed so far are laid out and redrawn.
        if (!t_ok || IsFailed(ctxt))
            break;
        // Later paragraphs are set from their beginning: start is never greater than the length of
        // the paragraph it lies in, so taking off length plus break always brings it to 0 here.
        t_start = std::max(0, t_start - (t_paragraph->getLength() + 1));
        if (t_end != INT32_MAX)
            t_end -= t_paragraph->getLength() + 1;
        t_paragraph = t_paragraph->nextParagraph();
        // An end below 1 means the next paragraph begins at or after the end of the range, and
        // none of its runs are set.
        if (t_paragraph == t_ring || t_end < 1)
            break;
    }
    t_field->endRangeUpdate(t_update);
    // endRangeUpdate redraws only the text on show; this call follows it for colours whether or
    // not the update was active.
    if (colour)
        t_field->redrawIfOpenControl();
}

// The paragraph-level setter walk: a paragraph that begins exactly at end
// is changed too.
template <typename Set>
void SetParagraphs(TQExecContext &ctxt, const TQPropertyTarget &target, bool full, Set set)
{
    TQField *t_field = FieldOf(target);
    int32_t t_start = target.start, t_end = target.end;
    TQFieldRangeUpdate t_update;
    TQParagraph *t_paragraph = t_field->beginRangeUpdate(t_update, full, target.part_id, t_start, t_end);
    if (t_paragraph == nullptr)
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    TQParagraph *t_ring = t_field->resolveParagraphs(target.part_id);
    for (;;)
    {
        // Runs are merged before the attribute is written, as in SetRunsOfParagraph. No run is
        // split in this walk, since the attribute belongs to the whole paragraph.
        t_paragraph->mergeBlocks();
        set(t_paragraph);
        if (IsFailed(ctxt))
            break;
        // Has to follow set: a writer that clears the last attribute may leave an empty record,
        // which is dropped so that the paragraph counts again as one with no attributes of its
        // own.
        t_paragraph->freeAttributesIfEmpty();
        t_paragraph->setNeedsLayout(true);
        // Passing isOpen as now lays an open paragraph out at once, even in a full update, unlike
        // the run setters, which wait for the end.
        t_field->paragraphChanged(t_paragraph, t_update, t_paragraph->isOpen());
        if (t_end != INT32_MAX)
            t_end -= t_paragraph->getLength() + 1;
        t_paragraph = t_paragraph->nextParagraph();
        // The test is below 0, not below 1. With a first paragraph of 5 units and a range from 0
        // to 6, end becomes 0 after the first paragraph and the second is changed as well, where
        // SetRuns would have stopped.
        if (t_end < 0 || t_paragraph == t_ring)
            break;
    }
    t_field->endRangeUpdate(t_update);
}

// ---- natives ----

void PutString(void *r_native, TQStringRef text)
{
    *static_cast<TQStringRef *>(r_native) = static_cast<TQStringRef>(TQValueRetain(text));
}

// Null and empty text both succeed with a null name, which the setters pass on to mean "no value".
// False means that the name could not be created. A name that comes back belongs to the caller,
// who has to release it.
bool NameFromText(TQStringRef text, TQNameRef &r_name)
{
    r_name = nullptr;
    if (text == nullptr || TQStringGetLength(text) == 0)
        return true;
    return TQNameCreate(text, r_name);
}

// Stored texts: equal texts are the same, case and all; null is none.
bool SameText(TQStringRef a, TQStringRef b)
{
    // Also settles the case of two nulls, so the next test only has to find a single one.
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr)
        return false;
    return TQStringIsEqualTo(a, b, kTQStringCompareExact);
}

// The string is borrowed from the name and is not retained here; PutString takes a reference when
// the text goes out to the caller.
TQStringRef TextOf(TQNameRef name)
{
    return name != nullptr ? TQNameGetString(name) : nullptr;
}

void OutOfMemory(TQExecContext &ctxt)
{
    // The foundation's pending error is cleared before the failure is passed on through the
    // context's status, so that the failure is carried in one place only.
    TQErrorReset();
    ctxt.status = kTQExecStatusError;
}

// Mixed getters deliver the flag, then the value into x_native, which
// becomes null for "no value".
template <typename T>
void Deliver(bool mixed, const Maybe<T> &value, bool &r_mixed, void *&x_native)
{
    // On a mixed result x_native is left alone and the receiver goes by the flag. Otherwise
    // x_native comes in pointing at the caller's storage, and is either filled or, as it is a
    // reference to the pointer, set to null.
    r_mixed = mixed;
    if (mixed)
        return;
    if (!value.present)
        x_native = nullptr;
    else
        *static_cast<T *>(x_native) = value.value;
}

// ---- character level: font, size, style, shift ----

Maybe<TQNameRef> RunFont(TQTextBlock *run)
{
    // A run that claims a font but gives a null name counts as one without, so later code can use
    // a present value without testing it.
    TQNameRef t_name = nullptr;
    return run->getTextFont(t_name) && t_name != nullptr ? Maybe<TQNameRef>::of(t_name) : Maybe<TQNameRef>{};
}

bool SameFont(const Maybe<TQNameRef> &a, const Maybe<TQNameRef> &b)
{
    // Font names are compared without regard to case, so runs set to "Body" and "body" are not
    // mixed. Linked texts and metadata go through SameText, where case does count.
    return a.present == b.present && (!a.present || TQNameIsEqualToCaseless(a.value, b.value));
}

template <bool kEffective>
void GetTextFont(TQExecContext &ctxt, const TQPropertyTarget &target, bool &r_mixed, void *&x_native, uindex_t &)
{
    Maybe<TQNameRef> t_font;
    // The comparison is made on the runs' own fonts. The field's font is filled in afterwards, and
    // only when no run has one, so a range where some runs have a font and others have none is
    // mixed in both forms.
    bool t_mixed = Common(RunWalk<TQNameRef>(target), RunFont, SameFont, t_font);
    if (IsFailed(ctxt))
        return;
    r_mixed = t_mixed;
    if (t_mixed)
        return;
    TQNameRef t_name = t_font.present ? t_font.value : nullptr;
    if (kEffective && t_name == nullptr)
        t_name = FieldOf(target)->getEffectiveTextFont();
    if (t_name == nullptr)
        x_native = nullptr;
    else
        PutString(x_native, TQNameGetString(t_name));
}

void SetTextFont(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    // Null native and empty text both end as a null name, which takes the font off the runs.
    TQNameRef t_name = nullptr;
    if (!NameFromText(native != nullptr ? *static_cast<const TQStringRef *>(native) : nullptr, t_name))
    {
        OutOfMemory(ctxt);
        return;
    }
    SetRuns(ctxt, target, true, false, [&](TQTextBlock *run) {
        run->setTextFont(t_name);
        return true;
    });
    // The name is released only after the walk, because the lambda hands the same reference to
    // every run.
    if (t_name != nullptr)
        TQValueRelease(t_name);
}

// Sizes and shifts: runs with a value and runs without differ; the
// effective form of runs without reads the field's size, or no shift (a
// shift of 0 is never kept, so nothing is compared with it).
template <typename T, bool (TQTextBlock::*kGet)(T &) const>
Maybe<T> RunNumber(TQTextBlock *run)
{
    // The value starts at 0 in case the getter leaves it alone, and is used only when the getter
    // reports one.
    T t_value = 0;
    return (run->*kGet)(t_value) ? Maybe<T>::of(t_value) : Maybe<T>{};
}

uint16_t FieldTextSize(TQField *field)
{
    // Wraps the field's method as a plain function so that it can be a template argument of
    // GetRunNumber, next to NoShift.
    return field->getEffectiveTextSize();
}

int16_t NoShift(TQField *)
{
    return 0;
}

template <typename T, bool (TQTextBlock::*kGet)(T &) const, T (*kInherited)(TQField *), bool kEffective>
void GetRunNumber(TQExecContext &ctxt, const TQPropertyTarget &target, bool &r_mixed, void *&x_native, uindex_t &)
{
    Maybe<T> t_value;
    bool t_mixed = Common(RunWalk<T>(target), RunNumber<T, kGet>, SameOptional<T>, t_value);
    if (IsFailed(ctxt))
        return;
    // The inherited number comes in only after the comparison. A mixed range may pass through here
    // too, but Deliver then drops the value and sends only the flag.
    if (kEffective && !t_value.present)
        t_value = Maybe<T>::of(kInherited(FieldOf(target)));
    Deliver(t_mixed, t_value, r_mixed, x_native);
}

template <typename T, void (TQTextBlock::*kSet)(T)>
void SetRunNumber(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    // The pointer is read inside the walk, so it has to stay valid until SetRuns returns. Null is
    // written as 0, the same number setRunSizeOfRange uses for no size.
    const T *t_value = static_cast<const T *>(native);
    SetRuns(ctxt, target, true, false, [&](TQTextBlock *run) {
        (run->*kSet)(t_value != nullptr ? *t_value : T(0));
        return true;
    });
}

Maybe<uint16_t> RunStyle(TQTextBlock *run)
{
    uint16_t t_style = 0;
    // A style word of 0 counts as no style, in line with the setters, which never keep a 0.
    return run->getTextStyle(t_style) && t_style != 0 ? Maybe<uint16_t>::of(t_style) : Maybe<uint16_t>{};
}

// Plain: runs without a style of their own differ from runs with one.
// Effective: those read as the field's style.
template <bool kEffective>
void GetTextStyle(TQExecContext &ctxt, const TQPropertyTarget &target, bool &r_mixed, void *&x_native, uindex_t &)
{
    // Unlike fonts and sizes, the field's style is put in for unstyled runs before the comparison.
    // In the effective form a run whose own style equals the field's is therefore not mixed with a
    // run that has none.
    uint16_t t_inherited = kEffective ? TQTextStyleOrPlain(FieldOf(target)->getEffectiveTextStyle()) : 0;
    auto t_read = [&](TQTextBlock *run) {
        Maybe<uint16_t> t_style = RunStyle(run);
        return kEffective && !t_style.present ? Maybe<uint16_t>::of(t_inherited) : t_style;
    };
    Maybe<uint16_t> t_style;
    bool t_mixed = Common(RunWalk<uint16_t>(target), t_read, SameOptional<uint16_t>, t_style);
    if (IsFailed(ctxt))
        return;
    r_mixed = t_mixed;
    // This getter never answers with a null value: a range without styles of its own reads as
    // style word 0.
    if (!t_mixed)
        *static_cast<uint16_t *>(x_native) = t_style.present ? t_style.value : 0;
}

void SetTextStyle(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    uint16_t t_style = native != nullptr ? *static_cast<const uint16_t *>(native) : 0;
    SetRuns(ctxt, target, false, false, [&](TQTextBlock *run) {
        run->setTextStyle(t_style);
        return true;
    });
}

bool StyleIndexOf(TQExecContext &ctxt, const TQPropertyTarget &target, TQTextStyleIndex &r_index)
{
    // The target's index carries the name of the style that was asked for. A missing or unknown
    // name fails here, before any run is read or changed.
    if (target.index != nullptr && TQTextStyleFromName(TQNameGetString(target.index), r_index))
        return true;
    ctxt.status = kTQExecStatusError;
    return false;
}

// One style of the range, as true, false, "mixed" or (plain, with no run
// styled) empty; empty runs at the start count too.
template <bool kEffective>
void GetKeyedTextStyle(TQExecContext &ctxt, const TQPropertyTarget &target, bool &r_mixed, void *&x_native,
                       uindex_t &)
{
    TQTextStyleIndex t_index;
    if (!StyleIndexOf(ctxt, target, t_index))
        return;
    // Worked out once before the walk, since it is the same for every run that has no style of its
    // own.
    bool t_inherited = TQTextStyleTest(FieldOf(target)->getEffectiveTextStyle(), t_index);
    auto t_read = [&](TQTextBlock *run) {
        Maybe<uint16_t> t_style = RunStyle(run);
        if (!t_style.present)
            return kEffective ? Maybe<bool>::of(t_inherited) : Maybe<bool>{};
        return Maybe<bool>::of(TQTextStyleTest(t_style.value, t_index));
    };
    Maybe<bool> t_on;
    // The false asks ForEachRun to keep leading empty runs, which the other run getters pass over.
    bool t_mixed = Common(RunWalk<bool>(target, false), t_read, SameOptional<bool>, t_on);
    if (IsFailed(ctxt))
        return;
    Deliver(t_mixed, t_on, r_mixed, x_native);
}

void SetKeyedTextStyle(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    TQTextStyleIndex t_index;
    if (!StyleIndexOf(ctxt, target, t_index))
        return;
    bool t_on = native != nullptr && *static_cast<const bool *>(native);
    // The whole style word is replaced on each run, so an unstyled run must start from the
    // field's. With a bold field, turning italic on for such a run gives bold and italic; starting
    // from 0 would lose the bold.
    uint16_t t_field_style = TQTextStyleOrPlain(FieldOf(target)->getEffectiveTextStyle());
    SetRuns(ctxt, target, false, false, [&](TQTextBlock *run) {
        uint16_t t_style = 0;
        if (!run->getTextStyle(t_style) || t_style == 0)
            t_style = t_field_style;
        // Changes the one style in the local copy and leaves the others in the word as they were,
        // so a run that was already underlined stays underlined.
        TQTextStyleChange(t_style, t_index, t_on);
        // The run keeps a style of its own even when it matches the field's
        // (a style word of 0 is never kept).
        run->setTextStyle(t_style);
        return true;
    });
}

// ---- character level: colours ----

Maybe<TQTextColor> RunColor(TQTextBlock *run, bool background)
{
    const TQTextColor *t_color = nullptr;
    bool t_has = background ? run->getBackgroundColor(t_color) : run->getForegroundColor(t_color);
    // The colour is copied out, so the result does not depend on the run's storage while the walk
    // goes on.
    return t_has && t_color != nullptr ? Maybe<TQTextColor>::of(*t_color) : Maybe<TQTextColor>{};
}

bool SameChannels(const TQTextColor &a, const TQTextColor &b)
{
    // Compares all 16 bits of each channel; run colours are not cut to 8 bits as the paragraph
    // colours are.
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// The field's own effective colour, name and all.
void FieldColor(TQExecContext &ctxt, TQField *field, bool background, TQNamedColor &r_color)
{
    // The colour is made valid before the lookup, so the early return leaves something the caller
    // can free. Once the getter has run, the caller owns the name inside it and has to release it
    // with TQNamedColorFree.
    TQNamedColorInit(r_color);
    // The field's colour is read through its property table, so a run with no colour reports what
    // the property itself would give, including a colour name, which the channels alone would
    // lose.
    const TQPropertyInfo *t_entry = TQObjectFindProperty(field,
                                                         background ? kTQPropertyBackColor : kTQPropertyForeColor,
                                                         true, false);
    if (t_entry == nullptr || t_entry->getter.none == nullptr)
        return;
    TQPropertyTarget t_target{field, 0, nullptr};
    t_entry->getter.local(ctxt, t_target, &r_color);
}

// Runs keep channels only; without a colour of its own a run reads as the
// empty name, or in the effective form as the field's colour.
template <bool kBackground, bool kEffective>
void GetRunColor(TQExecContext &ctxt, const TQPropertyTarget &target, bool &r_mixed, void *&x_native, uindex_t &)
{
    TQNamedColor t_inherited;
    TQNamedColorInit(t_inherited);
    if (kEffective)
        FieldColor(ctxt, FieldOf(target), kBackground, t_inherited);
    if (IsFailed(ctxt))
        return;
    auto t_read = [](TQTextBlock *run) { return RunColor(run, kBackground); };
    // No colour stands for the inherited one, which differs from every
    // run colour when it carries a name.
    auto t_same = [&](const Maybe<TQTextColor> &a, const Maybe<TQTextColor> &b) {
        if (a.present && b.present)
            return SameChannels(a.value, b.value);
        if (!a.present && !b.present)
            return true;
        // One run has a colour and the other has none. In the plain form that is a difference. In
        // the effective form a nameless inherited colour can still match on channels: field 255,
        // 0, 0 and run 255, 0, 0 are the same.
        if (!kEffective || t_inherited.name != nullptr)
            return false;
        // Either side may be the one without a colour, as the first run of the range decides what
        // later ones are compared with.
        const TQTextColor &t_set = a.present ? a.value : b.value;
        return t_set.red == t_inherited.red && t_set.green == t_inherited.green && t_set.blue == t_inherited.blue;
    };
    Maybe<TQTextColor> t_color;
    bool t_mixed = Common(RunWalk<TQTextColor>(target), t_read, t_same, t_color);
    if (IsFailed(ctxt))
    {
        TQNamedColorFree(t_inherited);
        return;
    }
    r_mixed = t_mixed;
    // The inherited colour has one owner on each path from here: it is freed when it is not the
    // answer, and handed over whole when no run has a colour in the effective form. Freeing it
    // after that handover would leave the receiver with a released name.
    TQNamedColor &r_color = *static_cast<TQNamedColor *>(x_native);
    if (t_mixed)
        TQNamedColorFree(t_inherited);
    else if (t_color.present)
    {
        TQNamedColorFree(t_inherited);
        // A null name marks a colour given by its channels. The empty string as a name, used
        // further down, marks the absence of a colour, so the two must not be swapped.
        r_color = TQNamedColor{nullptr, t_color.value.red, t_color.value.green, t_color.value.blue};
    }
    else if (kEffective)
        r_color = t_inherited;
    else
        r_color = TQNamedColor{static_cast<TQStringRef>(TQValueRetain(kTQEmptyString)), 0, 0, 0};
}

template <bool kBackground>
void SetRunColor(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    const TQNamedColor *t_value = static_cast<const TQNamedColor *>(native);
    // Only the channels go to the runs, so a colour set by name is read back by its numbers. A
    // null pointer takes the colour off and is kept apart from black, which has the same channels
    // as this starting value.
    TQTextColor t_color{0, 0, 0};
    if (t_value != nullptr)
        t_color = TQTextColor{t_value->red, t_value->green, t_value->blue};
    const TQTextColor *t_set = t_value != nullptr ? &t_color : nullptr;
    SetRuns(ctxt, target, false, true, [&](TQTextBlock *run) {
        if (kBackground)
            run->setBackgroundColor(t_set);
        else
            run->setForegroundColor(t_set);
        return true;
    });
}

// ---- character level: texts and marks ----

enum class RunText
{
    kLink,
    kImage,
    kMetadata,
};

TQStringRef RunTextOf(TQTextBlock *run, RunText which)
{
    switch (which)
    {
    case RunText::kLink:
        return TextOf(run->getLinkText());
    case RunText::kImage:
        return TextOf(run->getImageSource());
    case RunText::kMetadata:
        // Metadata counts only while the run's flag is set; the flag, not the pointer, tells
        // whether there is any.
        return run->getFlag(kTQTextBlockFlagMetadata) ? run->getMetadata() : nullptr;
    }
    return nullptr;
}

// The runs' common text; empty when they differ or have none.
template <RunText kWhich>
void GetRunText(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    TQStringRef t_text = nullptr;
    // The texts compared here are borrowed from the runs, and only the one delivered is retained
    // by PutString.
    bool t_mixed = Common(RunWalk<TQStringRef>(target), [](TQTextBlock *run) { return RunTextOf(run, kWhich); },
                          SameText, t_text);
    if (IsFailed(ctxt))
        return;
    // There is no mixed flag in this kind of row, so a range whose texts differ and a range
    // without text give the same empty string. It is retained like any other, so the receiver
    // releases the result in both cases.
    PutString(r_native, !t_mixed && t_text != nullptr ? t_text : kTQEmptyString);
}

template <RunText kWhich>
void SetRunText(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    // SetRuns would still cut and set one run for an empty range. For an image source that must
    // not happen, so it leaves before that.
    if (kWhich == RunText::kImage && target.start >= target.end)
        return;
    TQNameRef t_text = nullptr;
    // Unlike the font setter this one reads through native without a null test, so it must be
    // given a pointer; empty text is the way to remove the value.
    if (!NameFromText(*static_cast<const TQStringRef *>(native), t_text))
    {
        OutOfMemory(ctxt);
        return;
    }
    // Only an image source asks for a full update, since an image can change the size of what is
    // laid out; link text and metadata take the lighter one.
    SetRuns(ctxt, target, kWhich == RunText::kImage, false, [&](TQTextBlock *run) {
        if (kWhich == RunText::kLink)
            run->setLinkText(t_text);
        else if (kWhich == RunText::kImage)
            run->setImageSource(t_text);
        else
            run->setMetadata(t_text);
        return true;
    });
    if (t_text != nullptr)
        TQValueRelease(t_text);
}

// All runs visited; a range whose runs disagree reads false.
void GetVisited(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    // The flag follows the last run visited, and the walk ends at the first unvisited one, so true
    // is left only if none failed. A field without text for the card also reads true.
    bool t_all = true;
    ForEachRun(FieldOf(target), target.part_id, target.start, target.end, true, [&](TQTextBlock *run) {
        t_all = run->getFlag(kTQTextBlockFlagLinkVisited);
        return t_all;
    });
    if (!IsFailed(ctxt))
        *static_cast<bool *>(r_native) = t_all;
}

template <uint32_t kMark>
void SetMark(TQExecContext &ctxt, const TQPropertyTarget &target, bool on)
{
    // Marks go through the ordinary run setter, so marking part of a run splits it, and the
    // paragraph is laid out again even though the mark is only a flag.
    SetRuns(ctxt, target, false, false, [&](TQTextBlock *run) {
        run->setFlag(kMark, on);
        return true;
    });
}

void SetVisited(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    SetMark<kTQTextBlockFlagLinkVisited>(ctxt, target, *static_cast<const bool *>(native));
}

void GetFlagged(TQExecContext &ctxt, const TQPropertyTarget &target, bool &r_mixed, void *&x_native, uindex_t &)
{
    bool t_flagged = false;
    bool t_mixed = Common(
        RunWalk<bool>(target), [](TQTextBlock *run) { return run->getFlag(kTQTextBlockFlagFlagged); },
        [](bool a, bool b) { return a == b; }, t_flagged);
    if (IsFailed(ctxt))
        return;
    // Every run is either flagged or not, so the value is always present and x_native never
    // becomes null here.
    Deliver(t_mixed, Maybe<bool>::of(t_flagged), r_mixed, x_native);
}

void SetFlagged(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    SetMark<kTQTextBlockFlagFlagged>(ctxt, target, *static_cast<const bool *>(native));
}

// ---- paragraph level ----

using ParagraphAttributes = TQParagraphAttributes;

const ParagraphAttributes &AttributesOf(const TQParagraph *paragraph)
{
    // One shared empty record stands in for paragraphs that have none, so readers can look at any
    // attribute without a null test. It is const and shared by all callers.
    static const ParagraphAttributes s_none;
    return paragraph->getAttributes() != nullptr ? *paragraph->getAttributes() : s_none;
}

template <typename T>
Maybe<T> OwnIf(const TQParagraph *paragraph, uint32_t bit, T value)
{
    // The value has been worked out by the caller before the presence bit is tested, so it has to
    // be readable even when the attribute is unset. AttributesOf makes that possible.
    return paragraph->hasAttribute(bit) ? Maybe<T>::of(value) : Maybe<T>{};
}

// The paragraph's own value of an attribute with a presence bit, its
// effective value, and a setter that clears the attribute for no value.
template <typename T, uint32_t kBit, auto kGet>
Maybe<T> OwnOf(TQParagraph *p)
{
    // The getter may answer with an inherited value for an unset attribute; the presence bit keeps
    // that from being passed off as the paragraph's own.
    return OwnIf<T>(p, kBit, T((p->*kGet)()));
}

template <typename T, auto kGet>
Maybe<T> EffectiveOf(TQParagraph *p)
{
    // Always present, so paragraphs are compared by the value in force: one with its own 10 and
    // one that gets 10 from the field are not mixed.
    return Maybe<T>::of(T((p->*kGet)()));
}

template <typename T, uint32_t kBit, auto kSet>
void WriteOrClear(TQParagraph *p, const T *v)
{
    if (v == nullptr)
        p->clearAttribute(kBit);
    else
        (p->*kSet)(*v);
}

// One getter for every paragraph attribute: the plain form compares the
// paragraphs' own values (optional rule), the effective form theirs with
// the field's filled in.
template <typename T, Maybe<T> (*kRead)(TQParagraph *)>
void GetParagraph(TQExecContext &ctxt, const TQPropertyTarget &target, bool &r_mixed, void *&x_native, uindex_t &)
{
    Maybe<T> t_value;
    bool t_mixed = Common(ParagraphWalk(target), kRead, SameOptional<T>, t_value);
    if (IsFailed(ctxt))
        return;
    Deliver(t_mixed, t_value, r_mixed, x_native);
}

template <typename T, void (*kWrite)(TQParagraph *, const T *), bool kFull>
void SetParagraph(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    // Null is passed on to the writer, and each writer decides what no value means: most clear the
    // attribute, while list style and hidden fall back to 0 and false.
    const T *t_value = static_cast<const T *>(native);
    SetParagraphs(ctxt, target, kFull, [&](TQParagraph *paragraph) { kWrite(paragraph, t_value); });
}

Maybe<int32_t> OwnTextAlign(TQParagraph *p)
{
    // The property's code is the stored number times 512, so a stored 2 reads as 1024.
    // WriteTextAlign undoes it: 1024 / 512 is 2, and the mask keeps the result within two bits.
    return OwnIf<int32_t>(p, kTQParagraphAttrTextAlign, int32_t(p->getOwnTextAlign()) * 512);
}
Maybe<int32_t> EffectiveTextAlign(TQParagraph *p)
{
    return Maybe<int32_t>::of(int32_t(p->getTextAlign()) * 512);
}
void WriteTextAlign(TQParagraph *p, const int32_t *v)
{
    if (v == nullptr)
        p->clearAttribute(kTQParagraphAttrTextAlign);
    else
        p->setTextAlign(uint8_t((*v / 512) & 3));
}

Maybe<int32_t> ListStyleOf(TQParagraph *p)
{
    // The stored number is itself the code in kListStyleNames, so no conversion is needed and 0 is
    // an ordinary value, not an absent one.
    return Maybe<int32_t>::of(p->getListStyle());
}
void WriteListStyle(TQParagraph *p, const int32_t *v)
{
    // Only the low four bits are kept, and no value means style 0.
    p->setListStyle(uint8_t(v != nullptr ? *v & 0xF : 0));
}

Maybe<uint16_t> OwnListDepth(TQParagraph *p)
{
    // Depth counts from 0 in the paragraph and from 1 in the property, so a stored 0 reads as 1. A
    // paragraph outside a list has no depth at all, which differs from depth 1.
    return p->isList() ? Maybe<uint16_t>::of(uint16_t(p->getListDepth() + 1)) : Maybe<uint16_t>{};
}

// A depth outside 1 to 16 fails before any paragraph changes.
void SetListDepth(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    const uint16_t *t_depth = static_cast<const uint16_t *>(native);
    // No value leaves the range as it is, where most paragraph setters would clear the attribute.
    if (t_depth == nullptr)
        return;
    if (*t_depth < 1 || *t_depth > 16)
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    SetParagraphs(ctxt, target, true, [&](TQParagraph *p) { p->setListDepth(uint8_t(*t_depth)); });
}

Maybe<int16_t> OwnListIndent(TQParagraph *p)
{
    // List indent and first indent share one stored number and differ by presence bit and sign. A
    // stored -20 reads as a list indent of 20.
    return OwnIf<int16_t>(p, kTQParagraphAttrListIndent, int16_t(std::abs(AttributesOf(p).firstIndent)));
}
void WriteListIndent(TQParagraph *p, const int16_t *v)
{
    if (v != nullptr)
        p->setListIndent(*v);
    else if (p->hasAttribute(kTQParagraphAttrFirstIndent))
        p->setFirstIndent(0);
    else
        p->clearAttribute(kTQParagraphAttrListIndent);
}

void WriteListIndex(TQParagraph *p, const uint16_t *v)
{
    if (v == nullptr)
        p->clearAttribute(kTQParagraphAttrListIndex);
    else
        p->setListIndex(std::clamp<uint16_t>(*v, 1, 65535));
}

Maybe<int16_t> OwnFirstIndent(TQParagraph *p)
{
    // For a paragraph outside a list with the vertical grid on, a first indent that is set reads
    // as 0, whatever number is stored. It is still reported as present.
    bool t_grid_line = !p->isList() && p->getVGrid();
    return OwnIf<int16_t>(p, kTQParagraphAttrFirstIndent, t_grid_line ? int16_t(0) : AttributesOf(p).firstIndent);
}

// Attributes stored in pairs by the paragraph: setting one keeps the
// other's value and presence.
template <uint32_t kBit>
void WritePaired(TQParagraph *p, const int16_t *v)
{
    if (v == nullptr)
    {
        p->clearAttribute(kBit);
        return;
    }
    constexpr bool kLeftRight = kBit == kTQParagraphAttrLeftIndent || kBit == kTQParagraphAttrRightIndent;
    constexpr uint32_t kOther = kBit == kTQParagraphAttrLeftIndent    ? kTQParagraphAttrRightIndent
                                : kBit == kTQParagraphAttrRightIndent ? kTQParagraphAttrLeftIndent
                                : kBit == kTQParagraphAttrSpaceAbove  ? kTQParagraphAttrSpaceBelow
                                                                      : kTQParagraphAttrSpaceAbove;
    // Take a paragraph without a right indent of its own while 30 is in force from the field.
    // Setting left to 10 calls setIndents with 10 and 30, which would fix the 30 in the paragraph.
    // Remembering that right was unset lets the last step clear it, so the paragraph goes on
    // following the field.
    bool t_had_other = p->hasAttribute(kOther);
    if (kLeftRight)
        kBit == kTQParagraphAttrLeftIndent ? p->setIndents(*v, p->getRightIndent())
                                           : p->setIndents(p->getLeftIndent(), *v);
    else
        kBit == kTQParagraphAttrSpaceAbove ? p->setSpacing(*v, p->getSpaceBelow())
                                           : p->setSpacing(p->getSpaceAbove(), *v);
    // Has to come after the pair has been written, since writing is what would set the other
    // attribute's bit.
    if (!t_had_other)
        p->clearAttribute(kOther);
}

template <uint32_t kBit>
void WritePairedUnsigned(TQParagraph *p, const uint16_t *v)
{
    // The paragraph setters take signed 16-bit numbers, so a spacing of 40000 is cut to 32767; a
    // plain cast would make it negative.
    int16_t t_value = v != nullptr ? int16_t(std::min<uint16_t>(*v, 32767)) : 0;
    WritePaired<kBit>(p, v != nullptr ? &t_value : nullptr);
}


void WriteBorderWidth(TQParagraph *p, const uint8_t *v)
{
    if (v == nullptr)
    {
        p->clearAttribute(kTQParagraphAttrBorderWidth);
        return;
    }
    // Width and colour are written by one call, so the same care is needed as in WritePaired: the
    // colour goes in unchanged, and if it was not the paragraph's own before, its bit is cleared
    // again.
    bool t_had_colour = p->hasAttribute(kTQParagraphAttrBorderColor);
    p->setBorder(*v, AttributesOf(p).borderColor);
    if (!t_had_colour)
        p->clearAttribute(kTQParagraphAttrBorderColor);
}


// These bits hold the values of the two grids within the flags word. The kTQParagraphAttr
// constants tell whether a grid is set at all, so a grid can be present and off.
constexpr uint32_t kBitVGrid = 0x40000000u;
constexpr uint32_t kBitHGrid = 0x80000000u;

Maybe<bool> OwnHGrid(TQParagraph *p)
{
    return OwnIf<bool>(p, kTQParagraphAttrHGrid, (AttributesOf(p).flags & kBitHGrid) != 0);
}
Maybe<bool> OwnVGrid(TQParagraph *p)
{
    // A list paragraph reads its own vertical grid as off, even with the bit stored, as long as
    // the attribute is present.
    return OwnIf<bool>(p, kTQParagraphAttrVGrid, !p->isList() && (AttributesOf(p).flags & kBitVGrid) != 0);
}
Maybe<bool> OwnDontWrap(TQParagraph *p)
{
    return OwnIf<bool>(p, kTQParagraphAttrDontWrap, p->getDontWrap());
}

template <bool kVisible>
Maybe<bool> HiddenOf(TQParagraph *p)
{
    // One stored flag serves two opposite properties. For a hidden paragraph, invisible is true !=
    // false, which is true, and visible is true != true, which is false.
    return Maybe<bool>::of(p->getHidden() != kVisible);
}
template <bool kVisible>
void WriteHidden(TQParagraph *p, const bool *v)
{
    // Setting visible to false gives false != true, so the paragraph is hidden. No value means
    // shown for both properties.
    p->setHidden(v != nullptr && *v != kVisible);
}

// Colours keep 8 bits a channel: red in the low byte, 255 on top.
uint32_t PackColor(const TQNamedColor &color)
{
    // Only the high byte of each 16-bit channel is kept: a red of 0x1234 is stored as 0x12.
    return uint32_t(color.red >> 8) | uint32_t(color.green >> 8) << 8 | uint32_t(color.blue >> 8) << 16 | 0xFF000000u;
}

template <uint32_t kBit>
void GetParagraphColor(TQExecContext &ctxt, const TQPropertyTarget &target, bool &r_mixed, void *&x_native,
                       uindex_t &)
{
    auto t_read = [](TQParagraph *p) {
        // Reads the stored colour directly and drops the top byte, so only the three channels are
        // compared. The plain and the effective rows share this getter, so an unset paragraph
        // colour reads as the empty name in both.
        uint32_t t_pixel = kBit == kTQParagraphAttrBackgroundColor ? AttributesOf(p).backgroundColor
                                                                   : AttributesOf(p).borderColor;
        return OwnIf<uint32_t>(p, kBit, t_pixel & 0xFFFFFF);
    };
    Maybe<uint32_t> t_pixel;
    bool t_mixed = Common(ParagraphWalk(target), t_read, SameOptional<uint32_t>, t_pixel);
    if (IsFailed(ctxt))
        return;
    r_mixed = t_mixed;
    if (t_mixed)
        return;
    TQNamedColor &r_color = *static_cast<TQNamedColor *>(x_native);
    if (!t_pixel.present)
        r_color = TQNamedColor{static_cast<TQStringRef>(TQValueRetain(kTQEmptyString)), 0, 0, 0};
    else
        r_color = TQNamedColor{nullptr, uint16_t((t_pixel.value & 0xFF) * 257),
                               uint16_t(((t_pixel.value >> 8) & 0xFF) * 257),
                               uint16_t(((t_pixel.value >> 16) & 0xFF) * 257)};
}

void SetBackgroundColor(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    const TQNamedColor *t_color = static_cast<const TQNamedColor *>(native);
    // A background colour does not move any text, so the lighter update is enough. The border
    // colour setter asks for a full one.
    SetParagraphs(ctxt, target, false, [&](TQParagraph *p) {
        if (t_color == nullptr)
            p->clearAttribute(kTQParagraphAttrBackgroundColor);
        else
            p->setBackgroundColor(PackColor(*t_color));
    });
    FieldOf(target)->redrawIfOpenControl();
}

void SetBorderColor(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    const TQNamedColor *t_color = static_cast<const TQNamedColor *>(native);
    SetParagraphs(ctxt, target, true, [&](TQParagraph *p) {
        if (t_color == nullptr)
        {
            p->clearAttribute(kTQParagraphAttrBorderColor);
            return;
        }
        // The border is written as a pair here too: the width in force goes in with the new
        // colour, and its bit is cleared afterwards if the paragraph had no width of its own, so
        // that it still follows the field.
        bool t_had_width = p->hasAttribute(kTQParagraphAttrBorderWidth);
        p->setBorder(p->getBorderWidth(), PackColor(*t_color));
        if (!t_had_width)
            p->clearAttribute(kTQParagraphAttrBorderWidth);
    });
}

// Tab stops and widths as lists; the plain form an empty list when unset.
template <bool kWidths, bool kEffective>
void GetParagraphTabs(TQExecContext &ctxt, const TQPropertyTarget &target, bool &r_mixed, void *&x_native,
                      uindex_t &r_count)
{
    // Each list is copied into a vector, so two paragraphs can be compared by content. In the
    // effective form getTabStops supplies the stops in force, and the grid flag it reports plays
    // no part in the result.
    auto t_read = [](TQParagraph *p) {
        std::vector<int32_t> t_list;
        const uint16_t *t_stops = nullptr;
        uint16_t t_count = 0;
        bool t_grid = false;
        if (kEffective)
            p->getTabStops(t_stops, t_count, t_grid);
        else if (p->hasAttribute(kTQParagraphAttrTabStops))
        {
            t_stops = AttributesOf(p).tabStops;
            t_count = AttributesOf(p).tabStopCount;
        }
        // Widths are the gaps between stops: 50, 120, 200 become 50, 70, 80, and the first is
        // measured from 0. The subtraction is done in 32 bits, so it cannot wrap as 16-bit stops
        // would.
        for (uint16_t i = 0; i < t_count; i++)
            t_list.push_back(kWidths && i > 0 ? int32_t(t_stops[i]) - t_stops[i - 1] : int32_t(t_stops[i]));
        return t_list;
    };
    std::vector<int32_t> t_list;
    bool t_mixed = Common(ParagraphWalk(target), t_read,
                          [](const std::vector<int32_t> &a, const std::vector<int32_t> &b) { return a == b; },
                          t_list);
    if (IsFailed(ctxt))
        return;
    r_mixed = t_mixed;
    // Null and a count of 0 are put in place before the return, so mixed and empty results never
    // leave a pointer or count from the caller's side in view.
    x_native = nullptr;
    r_count = 0;
    if (t_mixed || t_list.empty())
        return;
    // The array is made with TQMemoryAllocate and passes to the receiver through x_native, who has
    // to free it the same way.
    int32_t *t_array = nullptr;
    if (!TQMemoryAllocate(sizeof(int32_t) * t_list.size(), t_array))
    {
        OutOfMemory(ctxt);
        return;
    }
    std::copy(t_list.begin(), t_list.end(), t_array);
    x_native = t_array;
    r_count = uindex_t(t_list.size());
}

template <bool kWidths>
void SetParagraphTabs(TQExecContext &ctxt, const TQPropertyTarget &target, uindex_t count, const void *array)
{
    const int32_t *t_numbers = static_cast<const int32_t *>(array);
    std::vector<uint32_t> t_values;
    for (uindex_t i = 0; i < count; i++)
    {
        // Every number is tested before the first paragraph changes, so a negative one in the
        // middle of the list leaves the text as it was.
        if (t_numbers[i] < 0)
        {
            ctxt.throwError(kTQExecErrorNumberOutOfRange);
            return;
        }
        t_values.push_back(uint32_t(t_numbers[i]));
    }
    uint16_t *t_stops = nullptr;
    uindex_t t_count = 0;
    // Widths and positions both become positions here, so paragraphs store one form and the widths
    // getter works the gaps out again.
    if (!TQInterfaceMakeTabStops(ctxt, kWidths, t_values.data(), uindex_t(t_values.size()), t_stops, t_count))
        return;
    SetParagraphs(ctxt, target, true,
                  [&](TQParagraph *p) { p->setTabStops(t_stops, uint16_t(std::min<uindex_t>(t_count, 0xFFFF))); });
    // The stops are freed once the walk is over, which works only as long as setTabStops takes its
    // own copy. The count was cut to 65535 for each call, because the paragraph keeps it in 16
    // bits.
    if (t_stops != nullptr)
        TQMemoryDeallocate(t_stops);
}

template <bool kEffective>
void GetParagraphTabAlign(TQExecContext &ctxt, const TQPropertyTarget &target, bool &r_mixed, void *&x_native,
                          uindex_t &)
{
    auto t_read = [](TQParagraph *p) {
        const int32_t *t_codes = nullptr;
        uint16_t t_count = 0;
        if (kEffective)
            p->getTabAlignments(t_codes, t_count);
        else if (p->hasAttribute(kTQParagraphAttrTabAlign))
        {
            t_codes = AttributesOf(p).tabAlign;
            t_count = AttributesOf(p).tabAlignCount;
        }
        // A null pointer is given a length of 0 whatever the count says, so an unset attribute
        // becomes an empty list instead of a read through null.
        return std::vector<int32_t>(t_codes, t_codes + (t_codes != nullptr ? t_count : 0));
    };
    std::vector<int32_t> t_list;
    bool t_mixed = Common(ParagraphWalk(target), t_read,
                          [](const std::vector<int32_t> &a, const std::vector<int32_t> &b) { return a == b; },
                          t_list);
    if (IsFailed(ctxt))
        return;
    r_mixed = t_mixed;
    if (t_mixed)
        return;
    // Made with new[], unlike the tab stops, so it has to be freed with delete[]. The count that
    // goes out follows the pointer: null codes always come with a count of 0.
    int32_t *t_codes = t_list.empty() ? nullptr : new (std::nothrow) int32_t[t_list.size()];
    if (t_codes != nullptr)
        std::copy(t_list.begin(), t_list.end(), t_codes);
    *static_cast<TQFieldTabAlignments *>(x_native) =
        TQFieldTabAlignments{t_codes, t_codes != nullptr ? uint32_t(t_list.size()) : 0};
}

void SetParagraphTabAlign(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    // No value clears the attribute. A list goes to each paragraph with its count cut to 65535,
    // the most the 16-bit argument can carry.
    const TQFieldTabAlignments *t_aligns = static_cast<const TQFieldTabAlignments *>(native);
    SetParagraphs(ctxt, target, true, [&](TQParagraph *p) {
        if (t_aligns == nullptr)
            p->clearAttribute(kTQParagraphAttrTabAlign);
        else
            p->setTabAlign(t_aligns->codes, uint16_t(std::min<uint32_t>(t_aligns->count, 0xFFFF)));
    });
}

void GetParagraphMetadata(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    TQStringRef t_text = nullptr;
    // The attribute bit is tested first, so a paragraph without metadata gives null. SameText
    // takes null as different from any text, so a range where only some paragraphs have metadata
    // reads as empty.
    bool t_mixed = Common(
        ParagraphWalk(target),
        [](TQParagraph *p) { return p->hasAttribute(kTQParagraphAttrMetadata) ? TextOf(p->getMetadata()) : nullptr; },
        SameText, t_text);
    if (IsFailed(ctxt))
        return;
    PutString(r_native, !t_mixed && t_text != nullptr ? t_text : kTQEmptyString);
}

void SetParagraphMetadata(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    // Empty text becomes a null name, handed to each paragraph to remove its metadata. As in the
    // run setters, the name is kept until the walk has ended.
    TQNameRef t_text = nullptr;
    if (!NameFromText(*static_cast<const TQStringRef *>(native), t_text))
    {
        OutOfMemory(ctxt);
        return;
    }
    SetParagraphs(ctxt, target, false, [&](TQParagraph *p) { p->setMetadata(t_text); });
    if (t_text != nullptr)
        TQValueRelease(t_text);
}

// ---- text forms ----

void SetRangeText(TQExecContext &ctxt, const TQPropertyTarget &target, TQStringRef text)
{
    // A negative start is raised to 0 before the text is replaced. replaceText does its own
    // update, so the begin and end calls of the attribute setters are not used here.
    if (!FieldOf(target)->replaceText(target.part_id, std::max(target.start, 0), target.end, text))
        ctxt.status = kTQExecStatusError;
}

void SetText(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    SetRangeText(ctxt, target, *static_cast<const TQStringRef *>(native));
}

void SetUnicodeText(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    TQDataRef t_data = *static_cast<const TQDataRef *>(native);
    TQStringRef t_text = nullptr;
    // UTF-16 units are two bytes, so an odd length cannot be valid and is turned away before
    // decoding. In both failures there is no decoded string, and the release at the end is reached
    // only after success.
    if ((TQDataGetLength(t_data) & 1) != 0 || !TQStringDecode(t_data, kTQStringEncodingUTF16, false, t_text))
    {
        OutOfMemory(ctxt);
        return;
    }
    SetRangeText(ctxt, target, t_text);
    TQValueRelease(t_text);
}

// Builds the paragraphs with the import flag set, then puts them in
// place of the range.
template <typename Build>
void ReplaceWithImport(TQExecContext &ctxt, const TQPropertyTarget &target, Build build)
{
    TQField *t_field = FieldOf(target);
    // An import that runs inside another leaves the outer one's mark.
    bool t_outer = (t_field->getState() & kTQFieldStateImporting) != 0;
    t_field->setState(true, kTQFieldStateImporting);
    TQParagraph *t_ring = build(t_field);
    t_field->setState(t_outer, kTQFieldStateImporting);
    // The flag is already restored when the paragraphs go in. If the build gave nothing, the
    // replacement is not tried and the existing text stays.
    if (t_ring == nullptr ||
        !t_field->replaceParagraphs(t_ring, target.part_id, std::max(target.start, 0), target.end, false))
        ctxt.status = kTQExecStatusError;
}

void SetHtml(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    // HTML is refused while the field is importing, with a message in the result and no error
    // status. RTF and styled text have no such test and may run inside another import.
    if ((FieldOf(target)->getState() & kTQFieldStateImporting) != 0)
    {
        TQResultSetCString(ctxt, "can't set HTMLtext while images are loading");
        return;
    }
    TQValueRef t_value = *static_cast<const TQValueRef *>(native);
    ReplaceWithImport(ctxt, target,
                      [&](TQField *field) { return TQFieldBuildParagraphsFromHtmlValue(ctxt, field, t_value); });
}

void SetRtf(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    // Filled by the builder through the reference in the lambda. It is reported after the
    // replacement, and only if nothing has failed yet, so that an earlier error is not covered by
    // this one.
    int32_t t_error = 0;
    ReplaceWithImport(ctxt, target, [&](TQField *field) {
        return TQFieldBuildParagraphsFromRtf(field, *static_cast<const TQStringRef *>(native), t_error);
    });
    if (t_error != 0 && !IsFailed(ctxt))
        TQFieldReportRtfError(ctxt, t_error);
}

// An array becomes paragraphs; anything else deletes the range.
void SetStyled(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    TQArrayRef t_array = *static_cast<const TQArrayRef *>(native);
    ReplaceWithImport(ctxt, target, [&](TQField *field) {
        TQParagraph *t_ring = t_array != nullptr ? TQFieldBuildParagraphsFromStyledText(ctxt, field, t_array) : nullptr;
        // Deleting is done by putting a paragraph built from empty text in place of the range,
        // because ReplaceWithImport takes a null ring for a failure.
        return t_ring != nullptr ? t_ring : TQFieldBuildParagraphsFromText(field, kTQEmptyString);
    });
}

// ---- measures ----

void GetCharIndex(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<uint32_t *>(r_native) =
        FieldOf(target)->countCharsInRange(target.part_id, 0, std::max(target.start, 0)) + 1;
}

void GetLineIndex(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    TQParagraph *t_ring = FieldOf(target)->resolveParagraphs(target.part_id);
    if (t_ring == nullptr)
    {
        OutOfMemory(ctxt);
        return;
    }
    // Copies, because paragraphAtIndex rewrites both offsets. The number it gives counts
    // paragraphs from 1, not the lines they wrap into; a start beyond the text gives the number of
    // the last paragraph.
    int32_t t_start = target.start, t_end = target.end;
    uint32_t t_number = 1;
    (void)TQField::paragraphAtIndex(t_ring, t_start, t_end, &t_number);
    *static_cast<uint32_t *>(r_native) = t_number;
}

// The range as laid out, in card coordinates: the top of the line holding
// start, the bottom of the line holding end, the smallest left and largest
// right of the lines between. All 0 while the field is closed.
TQRectangle32 RangeBox(const TQPropertyTarget &target)
{
    TQField *t_field = FieldOf(target);
    TQRectangle32 t_box{0, 0, 0, 0};
    TQParagraph *t_ring = t_field->getParagraphs();
    // Positions exist only for the text on show, so another card's text gives the zero box even
    // while the field is open.
    if (t_field->getOpenCount() == 0 || t_ring == nullptr || t_field->resolveParagraphs(target.part_id) != t_ring)
        return t_box;
    int32_t t_total = TQFieldCountUnits(t_ring);
    // The start is limited first and then serves as the lower limit for the end, so a reversed
    // range becomes an empty one. An end of INT32_MAX becomes the length of the text.
    int32_t t_start = std::clamp(target.start, 0, t_total);
    int32_t t_end = std::clamp(target.end, t_start, t_total);
    TQRectangle t_first = t_field->getCaretRect(t_start);
    TQRectangle t_last = t_field->getCaretRect(t_end);
    // The two begin the wrong way round, so left is still greater than right at the end if no line
    // was touched, and the box then keeps a left and width of 0.
    float t_left = 1e30f, t_right = -1e30f;
    int32_t t_offset = 0;
    int32_t t_origin = t_field->getTextOriginX();
    TQFieldForEachParagraph(t_ring, [&](TQParagraph *p) {
        int32_t t_length = p->getLength();
        int32_t t_from = t_start - t_offset, t_to = t_end - t_offset;
        // The offset moves on before the early return below, or one skipped paragraph would shift
        // the ranges of all that follow it.
        t_offset += t_length + 1;
        if (t_to < 0 || t_from > t_length || p->getLines() == nullptr)
            return;
        TQLine *t_lines = p->getLines();
        TQLine *t_line = t_lines;
        do
        {
            int32_t t_line_start = 0, t_line_length = 0;
            t_line->getRange(t_line_start, t_line_length);
            // The part of the range within this line, in paragraph offsets. For a range from 0 to
            // 5 and a line that begins at 5, both come out as 5, so the line still counts, with no
            // width. That is also how an empty range gets its position.
            int32_t t_a = std::max(t_from, t_line_start), t_b = std::min(t_to, t_line_start + t_line_length);
            if (t_a <= t_b)
            {
                float t_base = float(t_origin + p->getLineOrigin(*t_line));
                t_left = std::min(t_left, t_base + p->getXOfIndex(*t_line, t_a));
                t_right = std::max(t_right, t_base + p->getXOfIndex(*t_line, t_b));
            }
            t_line = t_line->nextLine();
        } while (t_line != t_lines);
    });
    t_box.top = t_first.y;
    // Runs from the top of the first caret to the bottom of the last, so it includes the full
    // height of the last line. It is not allowed to become negative.
    t_box.height = std::max<int32_t>(0, t_last.y + t_last.height - t_first.y);
    if (t_left <= t_right)
    {
        t_box.left = int32_t(std::floor(t_left));
        t_box.width = int32_t(std::ceil(t_right - t_left));
    }
    return t_box;
}

// One getter serves the four parts: the member pointer picks the number out of a freshly computed
// box, so each of these properties costs a whole RangeBox.
template <int32_t TQRectangle32::*kPart>
void GetFormatted(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<int32_t *>(r_native) = RangeBox(target).*kPart;
}

void GetFormattedRect(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<TQRectangle32 *>(r_native) = RangeBox(target);
}

// ---- rows ----

using tq_property_entries::Counted;
using tq_property_entries::Entry;

// Written to a row's chunk by Range. Character rows act on runs and text, line rows on whole
// paragraphs, and one property can have rows at both levels.
enum : uint32_t
{
    kCharacters = 1,
    kLines = 2,
};

// Takes the row by value and stamps its level on the copy, so the general Entry and Mixed builders
// need not know about ranges.
TQPropertyInfo Range(uint32_t level, TQPropertyInfo info)
{
    info.chunk = level;
    return info;
}

// A property with an inherited form has two rows, both with has_effective 1 and told apart by
// effective 0 or 1. is_array marks rows that need an index, such as a single text style. A null
// setter makes the row read only.
TQPropertyInfo Mixed(uint32_t level, uint32_t id, uint32_t type, TQPropertyGetMixed get, TQPropertySetPlain set,
                     const void *type_info = nullptr, uint8_t effective = 0, uint8_t has_effective = 0,
                     uint8_t is_array = 0)
{
    return Range(level, tq_property_entries::Mixed(id, type, get, set, type_info, effective, has_effective, is_array));
}

TQPropertyInfo MixedList(uint32_t id, TQPropertyGetMixed get, TQPropertySetCounted set, uint8_t effective)
{
    // The setter for lists takes a count and an array, so the row is first built without one and
    // the counted setter is put in afterwards. An effective row passes null and stays without a
    // setter.
    TQPropertyInfo t_info = Mixed(kLines, id, kTQPropertyTypeMixedItemsOfLong, get, nullptr, nullptr, effective, 1);
    t_info.setter.counted = set;
    return t_info;
}

// The plain and the effective row of a paragraph attribute.
#define TQ_PARAGRAPH_ROWS(id, plain_code, effective_code, T, ET, own, effective, write)                            \
    Mixed(kLines, id, plain_code, GetParagraph<T, own>, SetParagraph<T, write, true>, nullptr, 0, 1),               \
        Mixed(kLines, id, effective_code, GetParagraph<ET, effective>, nullptr, nullptr, 1, 1)

// The second number of each entry is the code stored in the paragraph, which ListStyleOf returns
// and WriteListStyle takes, so changing a code changes the meaning of existing paragraphs.
constexpr TQEnumPropertyTypeEntry kListStyleNames[] = {
    {"", 0, 0},           {"disc", 1, 0},        {"circle", 2, 0},      {"square", 3, 0},
    {"decimal", 4, 0},    {"lower latin", 5, 0}, {"upper latin", 6, 0}, {"lower roman", 7, 0},
    {"upper roman", 8, 0}, {"skip", 9, 0}};
// The 10 has to match the number of names above and must be raised when one is added.
const TQEnumPropertyType kListStyleType = {"Interface.ListStyle", 10, kListStyleNames};

// Named so that the plain and the effective row in the table differ by one argument only; the
// effective form falls back to FieldTextSize.
template <bool kEffective>
constexpr TQPropertyGetMixed TextSize = GetRunNumber<uint16_t, &TQTextBlock::getTextSize, FieldTextSize, kEffective>;
// The effective form falls back to NoShift, so a range without a shift reads as 0 there and as no
// value in the plain form.
template <bool kEffective>
constexpr TQPropertyGetMixed TextShift = GetRunNumber<int16_t, &TQTextBlock::getTextShift, NoShift, kEffective>;

// The getters for the text forms come from here. The table below calls it while it is being
// initialised, so the rows must already be usable at that time.
const TQFieldTextFormRows &Forms()
{
    return TQFieldGetTextFormRows();
}

constexpr uint32_t kText = kTQPropertyTypeString;
constexpr uint32_t kData = kTQPropertyTypeBinaryString;

// An id alone does not pick a row. Text style has four: the plain and effective word, and the
// plain and effective single style. Background colour and metadata appear at both levels, with
// different getters. Level, effective and is_array have to be set correctly, or two rows can no
// longer be told apart.
const TQPropertyInfo kRangeEntries[] = {
    // Character ranges: text forms and measures.
    Range(kCharacters, Entry(kTQPropertyText, kText, Forms().text, SetText)),
    Range(kCharacters, Entry(kTQPropertyUnicodeText, kData, Forms().unicode_text, SetUnicodeText)),
    Range(kCharacters, Entry(kTQPropertyPlainText, kText, Forms().plain_text)),
    Range(kCharacters, Entry(kTQPropertyUnicodePlainText, kData, Forms().unicode_plain_text)),
    Range(kCharacters, Entry(kTQPropertyFormattedText, kText, Forms().formatted_text)),
    Range(kCharacters, Entry(kTQPropertyUnicodeFormattedText, kData, Forms().unicode_formatted_text)),
    Range(kCharacters, Entry(kTQPropertyRtfText, kText, Forms().rtf_text, SetRtf)),
    Range(kCharacters, Entry(kTQPropertyHtmlText, kTQPropertyTypeAny, Forms().html_text, SetHtml, nullptr, 0, 1)),
    Range(kCharacters,
          Entry(kTQPropertyHtmlText, kTQPropertyTypeAny, Forms().effective_html_text, nullptr, nullptr, 1, 1)),
    Range(kCharacters,
          Entry(kTQPropertyStyledText, kTQPropertyTypeArray, Forms().styled_text, SetStyled, nullptr, 0, 1)),
    Range(kCharacters,
          Entry(kTQPropertyStyledText, kTQPropertyTypeArray, Forms().effective_styled_text, nullptr, nullptr, 1, 1)),
    Range(kCharacters, Entry(kTQPropertyFormattedStyledText, kTQPropertyTypeArray, Forms().formatted_styled_text,
                             nullptr, nullptr, 0, 1)),
    Range(kCharacters, Entry(kTQPropertyFormattedStyledText, kTQPropertyTypeArray,
                             Forms().effective_formatted_styled_text, nullptr, nullptr, 1, 1)),
    Range(kCharacters, Entry(kTQPropertyCharIndex, kTQPropertyTypeUInt32, GetCharIndex)),
    Range(kCharacters, Entry(kTQPropertyLineIndex, kTQPropertyTypeUInt32, GetLineIndex)),
    Range(kCharacters, Entry(kTQPropertyFormattedTop, kTQPropertyTypeInt32, GetFormatted<&TQRectangle32::top>)),
    Range(kCharacters, Entry(kTQPropertyFormattedLeft, kTQPropertyTypeInt32, GetFormatted<&TQRectangle32::left>)),
    Range(kCharacters, Entry(kTQPropertyFormattedWidth, kTQPropertyTypeInt32, GetFormatted<&TQRectangle32::width>)),
    Range(kCharacters, Entry(kTQPropertyFormattedHeight, kTQPropertyTypeInt32, GetFormatted<&TQRectangle32::height>)),
    Range(kCharacters, Entry(kTQPropertyFormattedRect, kTQPropertyTypeRectangle32, GetFormattedRect)),
    // Character ranges: run attributes and marks.
    Range(kCharacters, Entry(kTQPropertyLinkText, kText, GetRunText<RunText::kLink>, SetRunText<RunText::kLink>)),
    Range(kCharacters, Entry(kTQPropertyImageSource, kText, GetRunText<RunText::kImage>, SetRunText<RunText::kImage>)),
    Range(kCharacters,
          Entry(kTQPropertyMetadata, kText, GetRunText<RunText::kMetadata>, SetRunText<RunText::kMetadata>)),
    Range(kCharacters, Entry(kTQPropertyVisited, kTQPropertyTypeBool, GetVisited, SetVisited)),
    Range(kCharacters, Entry(kTQPropertyEncoding, kTQPropertyTypeEnum, Forms().encoding, nullptr,
                             &kTQInterfaceEncodingType)),
    Mixed(kCharacters, kTQPropertyFlagged, kTQPropertyTypeMixedBool, GetFlagged, SetFlagged),
    Range(kCharacters, Entry(kTQPropertyFlaggedRanges, kTQPropertyTypeCustom, Forms().flagged_ranges,
                             Forms().set_flagged_ranges, Forms().field_ranges_type)),
    Mixed(kCharacters, kTQPropertyForeColor, kTQPropertyTypeMixedCustom, GetRunColor<false, false>, SetRunColor<false>,
          &kTQInterfaceNamedColorType, 0, 1),
    Mixed(kCharacters, kTQPropertyForeColor, kTQPropertyTypeMixedCustom, GetRunColor<false, true>, nullptr,
          &kTQInterfaceNamedColorType, 1, 1),
    Mixed(kCharacters, kTQPropertyBackColor, kTQPropertyTypeMixedCustom, GetRunColor<true, false>, SetRunColor<true>,
          &kTQInterfaceNamedColorType, 0, 1),
    Mixed(kCharacters, kTQPropertyBackColor, kTQPropertyTypeMixedCustom, GetRunColor<true, true>, nullptr,
          &kTQInterfaceNamedColorType, 1, 1),
    Mixed(kCharacters, kTQPropertyTextFont, kTQPropertyTypeMixedOptionalString, GetTextFont<false>, SetTextFont,
          nullptr, 0, 1),
    Mixed(kCharacters, kTQPropertyTextFont, kTQPropertyTypeMixedOptionalString, GetTextFont<true>, nullptr, nullptr,
          1, 1),
    Mixed(kCharacters, kTQPropertyTextSize, kTQPropertyTypeMixedOptionalUInt16, TextSize<false>,
          SetRunNumber<uint16_t, &TQTextBlock::setTextSize>, nullptr, 0, 1),
    Mixed(kCharacters, kTQPropertyTextSize, kTQPropertyTypeMixedUInt16, TextSize<true>, nullptr, nullptr, 1, 1),
    Mixed(kCharacters, kTQPropertyTextStyle, kTQPropertyTypeMixedCustom, GetTextStyle<false>, SetTextStyle,
          &kTQInterfaceTextStyleType, 0, 1),
    Mixed(kCharacters, kTQPropertyTextStyle, kTQPropertyTypeMixedCustom, GetTextStyle<true>, nullptr,
          &kTQInterfaceTextStyleType, 1, 1),
    Mixed(kCharacters, kTQPropertyTextShift, kTQPropertyTypeMixedOptionalInt16, TextShift<false>,
          SetRunNumber<int16_t, &TQTextBlock::setTextShift>, nullptr, 0, 1),
    Mixed(kCharacters, kTQPropertyTextShift, kTQPropertyTypeMixedInt16, TextShift<true>, nullptr, nullptr, 1, 1),
    Mixed(kCharacters, kTQPropertyTextStyle, kTQPropertyTypeMixedOptionalBool, GetKeyedTextStyle<false>,
          SetKeyedTextStyle, nullptr, 0, 1, 1),
    Mixed(kCharacters, kTQPropertyTextStyle, kTQPropertyTypeMixedBool, GetKeyedTextStyle<true>, nullptr, nullptr, 1,
          1, 1),

    // Line ranges.
    Range(kLines, Entry(kTQPropertyMetadata, kText, GetParagraphMetadata, SetParagraphMetadata)),
    Mixed(kLines, kTQPropertyListStyle, kTQPropertyTypeMixedEnum, GetParagraph<int32_t, ListStyleOf>,
          SetParagraph<int32_t, WriteListStyle, true>, &kListStyleType),
    Mixed(kLines, kTQPropertyListDepth, kTQPropertyTypeMixedOptionalUInt16, GetParagraph<uint16_t, OwnListDepth>,
          SetListDepth),
    Mixed(kLines, kTQPropertyListIndent, kTQPropertyTypeMixedOptionalInt16, GetParagraph<int16_t, OwnListIndent>,
          SetParagraph<int16_t, WriteListIndent, true>),
    TQ_PARAGRAPH_ROWS(kTQPropertyListIndex, kTQPropertyTypeMixedOptionalUInt16, kTQPropertyTypeMixedUInt16, uint16_t,
                      uint16_t, (OwnOf<uint16_t, kTQParagraphAttrListIndex, &TQParagraph::getListIndex>),
                      (EffectiveOf<uint16_t, &TQParagraph::getListIndex>), WriteListIndex),
    TQ_PARAGRAPH_ROWS(kTQPropertyFirstIndent, kTQPropertyTypeMixedOptionalInt16, kTQPropertyTypeMixedInt16, int16_t,
                      int16_t, OwnFirstIndent, (EffectiveOf<int16_t, &TQParagraph::getFirstIndent>),
                      (WriteOrClear<int16_t, kTQParagraphAttrFirstIndent, &TQParagraph::setFirstIndent>)),
    TQ_PARAGRAPH_ROWS(kTQPropertyLeftIndent, kTQPropertyTypeMixedOptionalInt16, kTQPropertyTypeMixedInt16, int16_t,
                      int16_t, (OwnOf<int16_t, kTQParagraphAttrLeftIndent, &TQParagraph::getLeftIndent>),
                      (EffectiveOf<int16_t, &TQParagraph::getLeftIndent>), WritePaired<kTQParagraphAttrLeftIndent>),
    TQ_PARAGRAPH_ROWS(kTQPropertyRightIndent, kTQPropertyTypeMixedOptionalInt16, kTQPropertyTypeMixedInt16, int16_t,
                      int16_t, (OwnOf<int16_t, kTQParagraphAttrRightIndent, &TQParagraph::getRightIndent>),
                      (EffectiveOf<int16_t, &TQParagraph::getRightIndent>), WritePaired<kTQParagraphAttrRightIndent>),
    Mixed(kLines, kTQPropertyTextAlign, kTQPropertyTypeMixedOptionalEnum, GetParagraph<int32_t, OwnTextAlign>,
          SetParagraph<int32_t, WriteTextAlign, true>, &kTQInterfaceTextAlignType, 0, 1),
    Mixed(kLines, kTQPropertyTextAlign, kTQPropertyTypeMixedEnum, GetParagraph<int32_t, EffectiveTextAlign>, nullptr,
          &kTQInterfaceTextAlignType, 1, 1),
    TQ_PARAGRAPH_ROWS(kTQPropertySpaceAbove, kTQPropertyTypeMixedOptionalUInt16, kTQPropertyTypeMixedUInt16, uint16_t,
                      uint16_t, (OwnOf<uint16_t, kTQParagraphAttrSpaceAbove, &TQParagraph::getSpaceAbove>),
                      (EffectiveOf<uint16_t, &TQParagraph::getSpaceAbove>), WritePairedUnsigned<kTQParagraphAttrSpaceAbove>),
    TQ_PARAGRAPH_ROWS(kTQPropertySpaceBelow, kTQPropertyTypeMixedOptionalUInt16, kTQPropertyTypeMixedUInt16, uint16_t,
                      uint16_t, (OwnOf<uint16_t, kTQParagraphAttrSpaceBelow, &TQParagraph::getSpaceBelow>),
                      (EffectiveOf<uint16_t, &TQParagraph::getSpaceBelow>), WritePairedUnsigned<kTQParagraphAttrSpaceBelow>),
    MixedList(kTQPropertyTabStops, GetParagraphTabs<false, false>, SetParagraphTabs<false>, 0),
    MixedList(kTQPropertyTabStops, GetParagraphTabs<false, true>, nullptr, 1),
    Mixed(kLines, kTQPropertyTabAlign, kTQPropertyTypeMixedCustom, GetParagraphTabAlign<false>, SetParagraphTabAlign,
          Forms().tab_alignments_type, 0, 1),
    Mixed(kLines, kTQPropertyTabAlign, kTQPropertyTypeMixedCustom, GetParagraphTabAlign<true>, nullptr,
          Forms().tab_alignments_type, 1, 1),
    TQ_PARAGRAPH_ROWS(kTQPropertyBorderWidth, kTQPropertyTypeMixedOptionalUInt8, kTQPropertyTypeMixedUInt, uint8_t,
                      uint32_t, (OwnOf<uint8_t, kTQParagraphAttrBorderWidth, &TQParagraph::getBorderWidth>),
                      (EffectiveOf<uint32_t, &TQParagraph::getBorderWidth>), WriteBorderWidth),
    Mixed(kLines, kTQPropertyBackColor, kTQPropertyTypeMixedCustom, GetParagraphColor<kTQParagraphAttrBackgroundColor>,
          SetBackgroundColor, &kTQInterfaceNamedColorType, 0, 1),
    Mixed(kLines, kTQPropertyBackColor, kTQPropertyTypeMixedCustom, GetParagraphColor<kTQParagraphAttrBackgroundColor>,
          nullptr, &kTQInterfaceNamedColorType, 1, 1),
    Mixed(kLines, kTQPropertyBorderColor, kTQPropertyTypeMixedCustom, GetParagraphColor<kTQParagraphAttrBorderColor>,
          SetBorderColor, &kTQInterfaceNamedColorType, 0, 1),
    Mixed(kLines, kTQPropertyBorderColor, kTQPropertyTypeMixedCustom, GetParagraphColor<kTQParagraphAttrBorderColor>,
          nullptr, &kTQInterfaceNamedColorType, 1, 1),
    TQ_PARAGRAPH_ROWS(kTQPropertyHGrid, kTQPropertyTypeMixedOptionalBool, kTQPropertyTypeMixedBool, bool, bool,
                      OwnHGrid, (EffectiveOf<bool, &TQParagraph::getHGrid>),
                      (WriteOrClear<bool, kTQParagraphAttrHGrid, &TQParagraph::setHGrid>)),
    TQ_PARAGRAPH_ROWS(kTQPropertyVGrid, kTQPropertyTypeMixedOptionalBool, kTQPropertyTypeMixedBool, bool, bool,
                      OwnVGrid, (EffectiveOf<bool, &TQParagraph::getVGrid>),
                      (WriteOrClear<bool, kTQParagraphAttrVGrid, &TQParagraph::setVGrid>)),
    TQ_PARAGRAPH_ROWS(kTQPropertyDontWrap, kTQPropertyTypeMixedOptionalBool, kTQPropertyTypeMixedBool, bool, bool,
                      OwnDontWrap, (EffectiveOf<bool, &TQParagraph::getDontWrap>), (WriteOrClear<bool, kTQParagraphAttrDontWrap, &TQParagraph::setDontWrap>)),
    TQ_PARAGRAPH_ROWS(kTQPropertyPadding, kTQPropertyTypeMixedOptionalUInt8, kTQPropertyTypeMixedUInt, uint8_t,
                      uint32_t, (OwnOf<uint8_t, kTQParagraphAttrPadding, &TQParagraph::getPadding>),
                      (EffectiveOf<uint32_t, &TQParagraph::getPadding>),
                      (WriteOrClear<uint8_t, kTQParagraphAttrPadding, &TQParagraph::setPadding>)),
    MixedList(kTQPropertyTabWidths, GetParagraphTabs<true, false>, SetParagraphTabs<true>, 0),
    MixedList(kTQPropertyTabWidths, GetParagraphTabs<true, true>, nullptr, 1),
    Mixed(kLines, kTQPropertyInvisible, kTQPropertyTypeMixedBool, GetParagraph<bool, HiddenOf<false>>,
          SetParagraph<bool, WriteHidden<false>, true>),
    Mixed(kLines, kTQPropertyVisible, kTQPropertyTypeMixedBool, GetParagraph<bool, HiddenOf<true>>,
          SetParagraph<bool, WriteHidden<true>, true>),
};

#undef TQ_PARAGRAPH_ROWS

// Adding or removing a row breaks the build until this number is changed too. Each
// TQ_PARAGRAPH_ROWS counts as two.
static_assert(sizeof(kRangeEntries) / sizeof(kRangeEntries[0]) == 81);

}  // namespace

// Names the control table as its first member and takes the row count from the array itself, so
// the count cannot drift from the rows.
const TQPropertyTable kTQFieldRangePropertyTable = {&kTQControlPropertyTable,
                                                    uint32_t(sizeof(kRangeEntries) / sizeof(kRangeEntries[0])),
                                                    kRangeEntries};

// ---- flagged ranges ----

void TQFieldSetFlaggedRanges(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    // The ranges are pairs of first and last character, counted from 1 at the start of the target
    // range and with both ends included.
    const TQFieldRanges &t_ranges = *static_cast<const TQFieldRanges *>(native);
    // All marks in the range are taken off first, so that afterwards only the listed pairs are
    // flagged.
    SetMark<kTQTextBlockFlagFlagged>(ctxt, target, false);
    TQField *t_field = FieldOf(target);
    // Must be the same card that SetRuns picks, or the characters would be counted in one text and
    // the marks set in another.
    uint32_t t_card = (t_field->getFlags() & kTQFieldFlagSharedText) != 0 ? 0 : target.part_id;
    // Pairs count characters while targets use text offsets. The characters before the range are
    // added to each pair, so that it can be turned into offsets for the whole field.
    int32_t t_before = int32_t(t_field->countCharsInRange(t_card, 0, std::max(target.start, 0)));
    for (uint32_t i = 0; i < t_ranges.count && !IsFailed(ctxt); i++)
    {
        // A first below 1 is raised to 1, so a pair cannot reach back before the range. A pair
        // that is empty after that is passed over.
        int32_t t_first = std::max(t_ranges.pairs[2 * i], 1);
        int32_t t_last = t_ranges.pairs[2 * i + 1];
        if (t_last < t_first)
            continue;
        TQPropertyTarget t_pair = target;
        // With 10 characters before the range, the pair 3 and 5 asks for 3 characters after the
        // first 12. The call writes the matching offsets into the copied target, whose other
        // members stay as they were.
        t_field->charRangeToIndices(t_card, t_pair.start, t_pair.end, t_before + t_first - 1, t_last - t_first + 1);
        // A pair may name characters beyond the range, so its end is cut to the range's own.
        t_pair.end = std::min(t_pair.end, target.end);
        // The test matters, because SetRuns cuts and sets a run even for an empty range and would
        // flag something that holds no characters.
        if (t_pair.start < t_pair.end)
            SetMark<kTQTextBlockFlagFlagged>(ctxt, t_pair, true);
    }
}

// ---- one paragraph's runs, for the importers ----

namespace
{

// Clamps the range to the paragraph (a start beyond it is the empty range
// at its end) and sets each run; the style, font and size setters always
// want a layout, the colour setter only when runs were split.
template <typename Set>
void SetRunsOfOneParagraph(TQParagraph *paragraph, int32_t from, int32_t to, bool colour, Set set)
{
    // Stays outside the update protocol: runs are changed and layout is marked as needed, but
    // nothing is laid out or redrawn here, which is left to the caller.
    int32_t t_length = paragraph->getLength();
    if (from > t_length)
        from = to = t_length;
    else if (to > t_length)
        to = t_length;
    bool t_split = false;
    (void)SetRunsOfParagraph(paragraph, from, to, t_split, [&](TQTextBlock *run) {
        set(run);
        // These setters cannot fail themselves, so the walk is always told to go on; only a failed
        // split ends it early.
        return true;
    });
    // For a colour, SetRunsOfParagraph has already marked the paragraph if it split a run, so
    // nothing is added here.
    if (!colour)
        paragraph->setNeedsLayout(true);
}

}  // namespace

// Offsets are relative to this paragraph, not to the field. A null colour is passed on, just as
// SetRunColor does when the property has no value.
void TQParagraph::setRunColorOfRange(int32_t from, int32_t to, const TQTextColor *color)
{
    SetRunsOfOneParagraph(this, from, to, true, [color](TQTextBlock *run) { run->setForegroundColor(color); });
}

// Replaces the whole style word on each run and does not mix in the field's style as the keyed
// setter does; a word of 0 leaves the runs without a style of their own.
void TQParagraph::setRunStyleOfRange(int32_t from, int32_t to, uint16_t style)
{
    SetRunsOfOneParagraph(this, from, to, false, [style](TQTextBlock *run) { run->setTextStyle(style); });
}

// The name is only borrowed for the call and is not released here, so the caller keeps its own
// reference.
void TQParagraph::setRunFontOfRange(int32_t from, int32_t to, TQNameRef font)
{
    SetRunsOfOneParagraph(this, from, to, false, [font](TQTextBlock *run) { run->setTextFont(font); });
}

// A null size is written as 0, the same way SetRunNumber writes a missing value, so both routes
// take the size off a run alike.
void TQParagraph::setRunSizeOfRange(int32_t from, int32_t to, const uint16_t *size)
{
    SetRunsOfOneParagraph(this, from, to, false,
                          [size](TQTextBlock *run) { run->setTextSize(size != nullptr ? *size : 0); });
}
