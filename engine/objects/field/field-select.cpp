// What a field has selected and where its caret stands: offsets over the
// shown text mapped to points and back, the one caret of the engine and its
// blink, mouse selection (press, drag, words, lines, shift-extend), the
// hilited lines of list fields, and caret moves by the key actions.

#include "engine/objects/field/field-clipboard.h"
#include "engine/objects/field/field-drag.h"
#include "engine/objects/field/field-keys.h"
#include "engine/objects/field/field.h"
#include "engine/objects/field/line.h"

#include "engine/objects/control/control-look.h"
#include "engine/objects/messages/mode-hooks.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/ui-driver.h"
#include "engine/script/property-ids.h"
#include "foundation/string.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cwctype>

namespace
{

constexpr uint32_t kToolFieldCreate = 8;
constexpr uint32_t kFlagAutoArm = 0x80000000u;
constexpr uint32_t kFlagMultipleHilites = 0x1000000;
constexpr uint32_t kFlagNoncontiguousHilites = 0x2000000;
// The sense is negative: while this is set, startMouseSelection, trackSelection and
// finishMouseSelection return without doing anything.
constexpr uint32_t kFlagAutoHiliteOff = 0x10000000;
constexpr uint32_t kFlagToggleHilites = 0x20000000;
constexpr uint16_t kRoleForeground = 0;
constexpr uint8_t kInkSrcCopy = 3;
constexpr uint8_t kInkSrcXor = 6;
constexpr uint8_t kInkBlendExclusion = 49;
constexpr uint32_t kModifierShift = 0x1;
constexpr uint32_t kModifierControl = 0x2;
// Milliseconds between the auto-scroll steps of a drag beyond the text.
constexpr uint32_t kSelectionTrackingInterval = 20;

// The one caret of the engine, in card coordinates of its field.
struct TQFieldCaretState
{
    // Null while no caret is up. Hiding the caret resets this together with visible, so the off
    // phase of a blink looks the same as having no caret at all.
    TQField *field = nullptr;
    bool visible = false;
    TQRectangle rect{0, 0, 0, 0};
    // The column that the line up and line down actions (33 and 34) aim for. Those two moves leave
    // it alone, so the caret returns to its column after passing through a short line.
    int32_t goal_x = 0;
    // Of the running mouse selection.
    bool extend = false;
    bool word = false;
    bool paragraph = false;
    // False during a toggling press in a list, where hilites are added and removed one by one;
    // finishMouseSelection sets it back to true.
    bool select_mode = true;
};
TQFieldCaretState s_caret;

// Rounds up to whole pixels, so a height of 13.2 steps by 14. Hit testing and caret placement both
// step through lines with this, which keeps a click and the caret it sets on the same line.
int32_t LineStep(const TQLine *line, int32_t fixed_height)
{
    return fixed_height != 0 ? fixed_height : int32_t(std::ceil(line->getHeight()));
}

// Judges one UTF-16 unit at a time. The 0x7F bound also keeps the argument of isalnum in the range
// that function accepts. Of the ASCII punctuation just the underscore joins a word.
bool IsWordChar(char16_t unit)
{
    return unit > 0x7F ? std::iswalnum(wint_t(unit)) != 0 || std::iswalpha(wint_t(unit)) != 0
                       : std::isalnum(int(unit)) != 0 || unit == u'_';
}

// The line of the paragraph that holds the index: the first it lies before
// the end of, else the last; its top below the paragraph's top.
TQLine *LineOfIndex(TQParagraph &paragraph, int32_t index, int32_t fixed_height, int32_t &r_top)
{
    // The paragraph must have been laid out: the loop reads the first line without a null test, so
    // callers check getLines() first.
    TQLine *t_lines = paragraph.getLines();
    r_top = paragraph.getTopInset();
    TQLine *t_line = t_lines;
    for (;;)
    {
        int32_t t_start = 0, t_count = 0;
        t_line->getRange(t_start, t_count);
        if (index < t_start + t_count || t_line->nextLine() == t_lines)
            return t_line;
        r_top += LineStep(t_line, fixed_height);
        t_line = t_line->nextLine();
    }
}

// The index nearest to x (from the text origin) on the line at y (from the
// paragraph's top). A wrapped line's caret stops before its last character.
int32_t IndexAtPoint(TQParagraph &paragraph, int32_t x, int32_t y, int32_t fixed_height)
{
    TQLine *t_lines = paragraph.getLines();
    if (t_lines == nullptr)
        return 0;
    int32_t t_top = paragraph.getTopInset();
    TQLine *t_line = t_lines;
    // The last line is never stepped past, so a y below the paragraph lands on it, and a y above
    // the paragraph stays on the first.
    while (t_line->nextLine() != t_lines && y >= t_top + LineStep(t_line, fixed_height))
    {
        t_top += LineStep(t_line, fixed_height);
        t_line = t_line->nextLine();
    }
    int32_t t_start = 0, t_count = 0;
    t_line->getRange(t_start, t_count);
    int32_t t_limit = t_start + t_count;
    if (t_line->nextLine() != t_lines && t_count > 0)
        t_limit = std::max(t_start, paragraph.previousCharacter(t_limit));
    float t_x = float(x - paragraph.getLineOrigin(*t_line));
    int32_t t_best = t_start;
    float t_best_distance = INFINITY;
    // Measures each caret position on the line instead of stopping once the distance grows, so it
    // doesn't depend on x rising with the index. On a tie the earlier index stays.
    for (int32_t i = t_start;; i = paragraph.nextCharacter(i))
    {
        float t_distance = std::fabs(paragraph.getXOfIndex(*t_line, i) - t_x);
        if (t_distance < t_best_distance)
        {
            t_best_distance = t_distance;
            t_best = i;
        }
        // Tested after measuring, so the limit itself is a candidate, and an empty line still
        // yields its start.
        if (i >= t_limit)
            break;
    }
    return t_best;
}

// The word around an index: a run of letters and digits, or of one other
// character.
void WordAround(const std::u16string &text, int32_t index, int32_t &r_start, int32_t &r_end)
{
    int32_t t_length = int32_t(text.size());
    if (t_length == 0)
    {
        r_start = r_end = 0;
        return;
    }
    // An index at the text's end is taken as its last character. In "ab, cd" index 1 gives 0 to 2,
    // the comma at 2 gives 2 to 3, and index 6 gives 4 to 6.
    int32_t t_at = std::clamp(index, 0, t_length - 1);
    if (index == t_length && t_at > 0 && !IsWordChar(text[size_t(t_at)]))
        t_at = t_length - 1;
    if (!IsWordChar(text[size_t(t_at)]))
    {
        r_start = t_at;
        r_end = t_at + 1;
        return;
    }
    r_start = r_end = t_at;
    while (r_start > 0 && IsWordChar(text[size_t(r_start - 1)]))
        r_start--;
    while (r_end < t_length && IsWordChar(text[size_t(r_end)]))
        r_end++;
}

TQStack *StackOf(TQField *field)
{
    return field->getStackObject();
}


}  // namespace

// Each paragraph counts its length and one break, and the last break is taken off again: "abc" and
// "de" give 4 + 3 - 1 = 6. An empty ring and a single empty paragraph both give 0.
int32_t TQFieldCountUnits(TQParagraph *ring)
{
    int32_t t_count = 0;
    TQFieldForEachParagraph(ring, [&t_count](TQParagraph *p) { t_count += p->getLength() + 1; });
    return t_count > 0 ? t_count - 1 : 0;
}

TQField *TQFieldGetCaretField()
{
    return s_caret.visible ? s_caret.field : nullptr;
}

// ---- offsets and points ----

namespace
{

// A paragraph of the shown text with its offset and its top in text
// coordinates (the top margin less the scroll at the first).
struct TQParagraphPlace
{
    TQParagraph *paragraph = nullptr;
    int32_t offset = 0;
    int32_t top = 0;
    // Counts from 1, as the line numbers of setLineHilited and isLineHilited do.
    uint32_t number = 1;
};

// Walks from the first paragraph until the one the test accepts (given the
// place so far and the paragraph's height), else to the last.
template <typename Test>
TQParagraphPlace WalkTo(TQParagraph *ring, int32_t top, int32_t fixed_height, Test accepts)
{
    // A null ring comes back as a place without a paragraph, so callers that can meet one must
    // test for it before using the result.
    TQParagraphPlace t_place{ring, 0, top, 1};
    if (ring == nullptr)
        return t_place;
    for (TQParagraph *t_paragraph = ring;;)
    {
        t_place.paragraph = t_paragraph;
        int32_t t_height = t_paragraph->getHeight(fixed_height);
        TQParagraph *t_next = t_paragraph->nextParagraph();
        // Tested before the sums move on, so the place returned holds the offset and top of the
        // accepted paragraph itself. When the test accepts none, the last paragraph is the answer.
        if (accepts(t_place, t_height) || t_next == ring)
            return t_place;
        t_place.offset += t_paragraph->getLength() + 1;
        t_place.top += t_height;
        t_place.number++;
        t_paragraph = t_next;
    }
}

// The place of paragraph i from the index's sums.
TQParagraphPlace PlaceAt(TQParagraphIndex &index, int32_t top, uint32_t i)
{
    // Needs a nonempty index: with a count of 0 the unsigned subtraction would wrap and the clamp
    // would do nothing. Both callers test the count first.
    i = std::min(i, index.count() - 1);
    return TQParagraphPlace{index.at(i), index.startOf(i), top + index.topOf(i), i + 1};
}

// The paragraph holding the offset; the last one for an offset beyond. An
// index that holds for the ring finds it without a walk.
TQParagraphPlace PlaceOfOffset(TQParagraph *ring, int32_t top, int32_t fixed_height, int32_t offset,
                               TQParagraphIndex *index)
{
    if (index != nullptr && ring != nullptr && index->count() != 0)
        return PlaceAt(*index, top, index->find(offset));
    return WalkTo(ring, top, fixed_height, [offset](const TQParagraphPlace &place, int32_t) {
        // The end is included, since the caret can stand before a paragraph's break: with "abc"
        // and "de", offset 3 is in the first paragraph and 4 in the second.
        return offset <= place.offset + place.paragraph->getLength();
    });
}

// The paragraph at a text y; the first above all, the last below.
TQParagraphPlace PlaceOfY(TQParagraph *ring, int32_t top, int32_t fixed_height, int32_t y, TQParagraphIndex *index)
{
    // The 1 added turns the walk's strict test, y before the bottom, into one for a bottom that
    // reaches y + 1, so both ways pick the same paragraph. The 64-bit type keeps the subtraction
    // from overflowing.
    if (index != nullptr && ring != nullptr && index->count() != 0)
        return PlaceAt(*index, top, index->findBottomReaching(int64_t(y) - top + 1));
    return WalkTo(ring, top, fixed_height,
                  [y](const TQParagraphPlace &place, int32_t height) { return y < place.top + height; });
}

// The paragraph's own caret command from index; where it runs into the
// paragraph's end (start) the caret goes on at the next one's start (the
// previous one's end), and the command is taken up there unless it was a
// single character's. The offset of the caret reached.
int32_t MoveThroughParagraphs(TQParagraph *ring, TQParagraph *paragraph, int32_t offset, int32_t index,
                              uint32_t action)
{
    paragraph->setFocusedIndex(uint32_t(index));
    // The result is the action still left to do when the paragraph could not finish it, and its
    // code tells in which direction to go on. At the first or last paragraph of the ring nothing
    // is carried over, and the caret stays where this call put it.
    uint32_t t_left = paragraph->moveFocus(action, false);
    bool t_forward = t_left == 29 || t_left == 31 || t_left == 32 || t_left == 44;
    bool t_backward = t_left == 24 || t_left == 26 || t_left == 27 || t_left == 40;
    if (t_forward && paragraph->nextParagraph() != ring)
    {
        offset += paragraph->getLength() + 1;
        paragraph = paragraph->nextParagraph();
        paragraph->setFocusedIndex(0);
        // For action 29 crossing the break was already the one step: from the end of "abc" at
        // offset 3 the caret goes to 4 and no further. The other actions still have to find their
        // target in the new paragraph.
        if (t_left != 29)
            (void)paragraph->moveFocus(action, false);
    }
    else if (t_backward && paragraph != ring)
    {
        // Steps back first, because the offset must drop by the length of the paragraph entered,
        // not of the one left.
        paragraph = paragraph->prevParagraph();
        offset -= paragraph->getLength() + 1;
        paragraph->setFocusedIndex(uint32_t(paragraph->getLength()));
        if (t_left != 24)
            (void)paragraph->moveFocus(action, false);
    }
    return offset + std::min<int32_t>(int32_t(paragraph->getFocusedIndex()), paragraph->getLength());
}

}  // namespace

// Gives the offsets for a point on the card: an empty range at the nearest caret position, or the
// bounds of the word or the paragraph there. Points outside the text count as the nearest
// paragraph, and a field without paragraphs gives 0 and 0.
void TQField::hitTestPoint(int32_t x, int32_t y, bool whole_line, bool word, bool include_break, int32_t &r_start,
                           int32_t &r_end)
{
    r_start = r_end = 0;
    if (m_paragraphs == nullptr)
        return;
    // The tops and lines used below are valid just after layout, so this has to come before the
    // lookup.
    layoutAll(false);
    TQParagraphPlace t_place = PlaceOfY(m_paragraphs, m_top_y, m_fixed_height, y - getTextOriginY(), heldIndex());
    TQParagraph *t_paragraph = t_place.paragraph;
    int32_t t_length = t_paragraph->getLength();
    bool t_last = t_paragraph->nextParagraph() == m_paragraphs;
    // In a list a word hit takes the whole line, because lists hilite by line. The break is added
    // for ordinary fields alone, and not after the last paragraph, which has none.
    if (whole_line || (word && isListField()))
    {
        r_start = t_place.offset;
        r_end = r_start + t_length + (include_break && !t_last && !isListField() ? 1 : 0);
        return;
    }
    // The paragraph's top already contains the scroll through m_top_y, so taking it and the origin
    // off y leaves a distance from the paragraph's own top.
    int32_t t_index = IndexAtPoint(*t_paragraph, x - getTextOriginX(), y - getTextOriginY() - t_place.top,
                                   m_fixed_height);
    if (word)
    {
        int32_t t_from = 0, t_to = 0;
        WordAround(t_paragraph->getText(), t_index, t_from, t_to);
        r_start = t_place.offset + t_from;
        r_end = t_place.offset + t_to;
        return;
    }
    r_start = r_end = t_place.offset + t_index;
}

int32_t TQField::offsetAtPoint(int32_t x, int32_t y)
{
    int32_t t_start = 0, t_end = 0;
    hitTestPoint(x, y, false, false, false, t_start, t_end);
    return t_start;
}

namespace
{

// Pins the box to 16-bit coordinates. A plain cast would wrap, so a caret at 40000 would turn up
// at -25536; clamped to 32767 it stays below. The height is kept at 1 or more so that the result
// is never empty in that direction.
TQRectangle ClampedRect(const TQRectangle32 &box)
{
    return TQRectangleMake(int16_t(std::clamp(box.left, -32768, 32767)), int16_t(std::clamp(box.top, -32768, 32767)),
                           uint16_t(std::clamp(box.width, 0, 65535)), uint16_t(std::clamp(box.height, 1, 32767)));
}

}  // namespace

// Keeps 32-bit coordinates, unlike getCaretRect, so that showCaret can work out the true scroll
// distance to a caret far down a long text.
TQRectangle32 TQField::getCaretBox(int32_t offset)
{
    if (m_paragraphs == nullptr)
        return TQRectangle32{0, 0, 0, 0};
    layoutAll(false);
    TQParagraphPlace t_place = PlaceOfOffset(m_paragraphs, m_top_y, m_fixed_height, offset, heldIndex());
    TQParagraph *t_paragraph = t_place.paragraph;
    // An offset past the text ends up at the end of the last paragraph, and a negative one at the
    // start of the first.
    int32_t t_index = std::clamp(offset - t_place.offset, 0, t_paragraph->getLength());
    int32_t t_y = getTextOriginY() + t_place.top;
    int32_t t_x = getTextOriginX();
    int32_t t_height = m_fixed_height != 0 ? m_fixed_height : getEffectiveTextHeight();
    // A paragraph without lines keeps the defaults set above: the text origin as x and the field's
    // text height as the caret's height.
    if (t_paragraph->getLines() != nullptr)
    {
        int32_t t_line_top = 0;
        TQLine *t_line = LineOfIndex(*t_paragraph, t_index, m_fixed_height, t_line_top);
        t_y += t_line_top;
        t_x += t_paragraph->getLineOrigin(*t_line) + int32_t(std::lround(t_paragraph->getXOfIndex(*t_line, t_index)));
        t_height = LineStep(t_line, m_fixed_height);
    }
    return TQRectangle32{t_x, t_y, 1, std::max(t_height, 1)};
}

TQRectangle TQField::getCaretRect(int32_t offset)
{
    if (m_paragraphs == nullptr)
        return TQRectangle{0, 0, 0, 0};
    return ClampedRect(getCaretBox(offset));
}

// ---- the caret ----

void TQField::cancelSelectionTracking()
{
    // Takes the caret down if it is this field's, and does nothing to another field's. The goal
    // column and the flags of a running mouse selection stay, which lets a drag hide the caret at
    // each step and show it again.
    if (s_caret.field != this)
        return;
    bool t_was_visible = s_caret.visible;
    // Cleared before the redraw is asked for, so that drawCaret finds no caret to paint. The
    // rectangle is kept, as the redraw needs it to know what to wipe.
    s_caret.visible = false;
    s_caret.field = nullptr;
    if (t_was_visible && getOpenCount() != 0)
        redrawTextRect(TQRectangleInset(s_caret.rect, -1));
}

TQRectangle32 TQField::getCaretOutlineBox()
{
    settleDeferredLayout();
    TQRectangle t_area = getTextRect();
    if (isListField())
    {
        // The focused line's outline, edge to edge of the text area.
        TQParagraphPlace t_place = PlaceOfOffset(m_paragraphs, m_top_y, m_fixed_height, m_sel_start, heldIndex());
        bool t_win95 = g_lookandfeel == kTQLookAndFeelWindows95;
        int32_t t_grow = t_win95 ? 1 : 2;
        int32_t t_inset = t_win95 ? 2 : 1;
        int32_t t_top = getTextOriginY() + t_place.top - t_grow;
        int32_t t_height = t_place.paragraph->getHeight(m_fixed_height) + 2 * t_grow;
        return TQRectangle32{t_area.x + t_inset, t_top, std::max(int32_t(t_area.width) - 2 * t_inset, 0),
                             std::max(t_height, 1)};
    }
    // One pixel above and below the line; a drag's caret stands where the
    // text would go.
    TQRectangle32 t_box = getCaretBox(TQFieldIsDropTarget(this) ? TQFieldDropCaretOffset() : getCaretOffset());
    t_box.top -= 1;
    t_box.height += 2;
    return t_box;
}

TQRectangle TQField::getCaretOutline()
{
    return ClampedRect(getCaretOutlineBox());
}

void TQField::showCaret(bool scroll, bool remember_goal)
{
    settleDeferredLayout();
    if (getOpenCount() == 0 || m_paragraphs == nullptr)
        return;
    // Brings the selection offsets into the range of the present text, which the caret box
    // computed next depends on.
    applySelection();
    TQRectangle32 t_box = getCaretOutlineBox();
    TQRectangle t_rect = ClampedRect(t_box);
    if (remember_goal)
        s_caret.goal_x = t_rect.x;
    TQRectangle t_area = getTextRect();
    bool t_list = isListField();
    if (scroll)
    {
        // The lowest top at which the whole box still fits. With an area at y 10 of height 100 and
        // a box of 18 that is 92, so a top of 120 scrolls by 28. A top of 4 scrolls by -7 and ends
        // at 11, one pixel inside the area.
        int32_t t_top = t_box.top, t_bottom_limit = t_area.y + t_area.height - t_box.height;
        int32_t t_dy = 0;
        if (t_top > t_bottom_limit)
            t_dy = t_top - t_bottom_limit;
        else if (t_top <= t_area.y)
            t_dy = t_top - t_area.y - 1;
        int32_t t_dx = 0;
        // A list's outline spans the text area, so its x says nothing about whether the text
        // should move sideways.
        if (!t_list)
        {
            int32_t t_left = t_area.x + getLeftMargin() - 2;
            int32_t t_right = t_area.x + t_area.width - getRightMargin();
            if (t_rect.x < t_left)
                t_dx = t_rect.x - t_left;
            else if (t_rect.x > t_right)
                t_dx = t_rect.x - t_right;
            else if (m_h_scroll > 0 && getTextWidth() + getLeftMargin() + getRightMargin() < t_area.width)
                t_dx = -m_h_scroll;
        }
        bool t_moved = false;
        // The scroll methods return true when nothing moved, hence the negation. The call stands
        // first in the expression so that an earlier true can't skip it.
        if (t_dy != 0)
            t_moved = !vScrollBy(t_dy, true) || t_moved;
        if (t_dx != 0)
            t_moved = !hScrollBy(t_dx, true) || t_moved;
        // The scrollbars have to follow the text, and the caret's rectangle was measured before
        // the move, so it is taken again.
        if (t_moved)
        {
            updateScrollbars();
            t_rect = getCaretOutline();
        }
    }
    uint32_t t_flags = getFlags();
    const bool t_drop = TQFieldIsDropTarget(this);
    // Needs the focus or a drag over the field. Lists then qualify at once; other fields must be
    // unlocked, and under the Macintosh look a selected range hides the caret unless a drag is on.
    // Scrolling is done by now, so it happens for a locked field too.
    bool t_shows = ((getState() & kTQObjectStateFocused) != 0 || t_drop) &&
                   (t_list || ((t_flags & kTQFieldFlagLockText) == 0 &&
                               (t_drop || !(m_sel_start != m_sel_end && TQLookIsMacintosh(TQThemeGetCurrent())))));
    TQRectangle t_clipped = TQRectangleIntersect(t_rect, t_area);
    if (!t_shows || t_clipped.width == 0 || t_clipped.height == 0)
    {
        cancelSelectionTracking();
        return;
    }
    // There is one caret for the whole engine, so another field's is taken down before this one
    // claims it. A caret of this field needs its old place redrawn before the rectangle is
    // overwritten.
    if (s_caret.field != nullptr && s_caret.field != this)
        s_caret.field->cancelSelectionTracking();
    else if (s_caret.field == this && s_caret.visible)
        redrawTextRect(TQRectangleInset(s_caret.rect, -1));
    s_caret.field = this;
    s_caret.visible = true;
    s_caret.rect = t_rect;
    redrawTextRect(TQRectangleInset(t_rect, -1));
}

void TQField::drawCaret(TQDrawContext *context, const TQRectangle &dirty)
{
    if (s_caret.field != this || !s_caret.visible)
        return;
    TQRectangle t_rect = s_caret.rect;
    // Grown by a pixel like the rectangles that showCaret and cancelSelectionTracking redraw, so
    // the test agrees with what they marked as dirty.
    if (TQRectangleIntersect(TQRectangleInset(t_rect, -1), dirty).width == 0)
        return;
    if (isListField())
    {
        drawLineOutline(context, t_rect);
        return;
    }
    // Elsewhere white in exclusion ink inverts what lies beneath, so the caret shows on light and
    // dark backgrounds alike. A display list context gets a plain black line instead.
    bool t_layers = context->getType() != kTQDrawContextTypeDisplayList;
    if (t_layers)
    {
        context->beginLayer(false);
        context->setInk(kInkBlendExclusion);
        context->setForeground(context->getWhite());
    }
    else
        context->setForeground(context->getBlack());
    context->setFillStyle(kTQFillSolid, nullptr, 0, 0);
    context->setLineAttributes(1, kTQLineStyleSolid, kTQCapButt, kTQJoinBevel);
    // The rectangle holds a pixel above and below the line's band; the
    // caret keeps a pixel inside the band at each end.
    context->drawLine(t_rect.x, int16_t(t_rect.y + 2), t_rect.x, int16_t(t_rect.y + t_rect.height - 3));
    // From here the line width, the layer, the ink and the colour are put back, because the same
    // context goes on to draw other things.
    context->setLineAttributes(0, kTQLineStyleSolid, kTQCapButt, kTQJoinBevel);
    if (t_layers)
    {
        context->endLayer();
        context->setInk(kInkSrcCopy);
    }
    setDrawColor(context, kRoleForeground, false, false, false);
}

void TQField::drawLineOutline(TQDrawContext *context, const TQRectangle &rect)
{
    // Nothing to frame on an empty line, under the Macintosh look, or in a
    // combo box's list, whose button shows the pick.
    TQParagraphPlace t_place = PlaceOfOffset(m_paragraphs, m_top_y, m_fixed_height, m_sel_start, heldIndex());
    // The place has no paragraph when the field has no text, so the null test must come before the
    // length is read.
    if (t_place.paragraph == nullptr || t_place.paragraph->getLength() == 0 ||
        TQLookIsMacintosh(TQThemeGetCurrent()) || (getState() & kTQFieldStateTakesKeys) != 0)
        return;
    setDrawColor(context, kRoleForeground, false, false, false);
    if (g_lookandfeel == kTQLookAndFeelWindows95)
    {
        // A dotted frame that inverts what it crosses.
        static const uint8_t kDots[] = {1, 1};
        // Xor with white flips each pixel the dots cross, which keeps the frame visible over the
        // hilite colour as well as the background.
        context->setInk(kInkSrcXor);
        context->setForeground(context->getWhite());
        context->setBackground(context->getBlack());
        context->setDashes(0, kDots, 2);
        context->setLineAttributes(0, kTQLineStyleDashed, kTQCapButt, kTQJoinBevel);
        context->drawRect(rect, false);
        context->setLineAttributes(0, kTQLineStyleSolid, kTQCapButt, kTQJoinBevel);
        context->setInk(kInkSrcCopy);
        setDrawColor(context, kRoleForeground, false, false, false);
        return;
    }
    context->drawRect(rect, false);
}

// ---- the selection ----

void TQField::applySelection()
{
    // Set to unknown before the early returns, so a list, a range or a failed sync can't leave an
    // old value in place that claims no paragraph is marked.
    m_selection_marks_seen = kTQFieldMarksUnknown;
    if (m_paragraphs == nullptr || !m_index.sync(m_paragraphs))
        return;
    int32_t t_total = m_index.totalUnits();
    // The start is clamped first and then serves as the lower bound of the end, which guarantees
    // start <= end for the rest of the method.
    m_sel_start = std::clamp(m_sel_start, 0, t_total);
    m_sel_end = std::clamp(m_sel_end, m_sel_start, t_total);
    // A list keeps its hilited lines in the same paragraph marks that the walk below rewrites, so
    // going on would wipe them.
    if (isListField())
        return;
    int32_t t_caret = getCaretOffset();
    int32_t t_offset = 0, t_top = m_top_y;
    bool t_first_seen = false;
    TQFieldForEachParagraph(m_paragraphs, [&](TQParagraph *p) {
        int32_t t_length = p->getLength();
        int32_t t_end_of = t_offset + t_length;
        uint8_t t_state =
            uint8_t(p->getState() & ~(kTQParagraphStateSelectedFromStart | kTQParagraphStateSelectedToEnd));
        // A range from 2 to 5 over "abc" and "de" marks 2 to 3 in the first, going on to its end,
        // and 0 to 1 in the second, going on from its start. A range starting right at a
        // paragraph's end still counts there, as it takes the break.
        if (m_sel_start < m_sel_end && m_sel_start <= t_end_of && m_sel_end > t_offset)
        {
            int32_t t_from = std::max(m_sel_start - t_offset, 0);
            int32_t t_to = std::min(m_sel_end - t_offset, t_length);
            if (m_sel_start < t_offset)
                t_state |= kTQParagraphStateSelectedFromStart;
            if (m_sel_end > t_end_of)
                t_state |= kTQParagraphStateSelectedToEnd;
            p->setSelection(t_from, t_to);
            // Just the first marked paragraph sets this top. Without a range the old value stays.
            if (!t_first_seen)
                m_first_selected_y = t_top;
            t_first_seen = true;
        }
        else
            p->setSelection(kTQParagraphNoIndex, kTQParagraphNoIndex);
        p->setState(t_state);
        // Each break takes an offset of its own, so the bounds of two paragraphs never overlap and
        // exactly one of them holds the caret.
        if (t_caret >= t_offset && t_caret <= t_end_of)
        {
            p->setFocusedIndex(uint32_t(t_caret - t_offset));
            m_focused_y = t_top;
        }
        t_offset = t_end_of + 1;
        // Tops are read only at the caret's and the first selected
        // paragraph: past both, no height need be summed.
        if (t_caret >= t_offset || (m_sel_start < m_sel_end && !t_first_seen))
            t_top += p->getHeight(m_fixed_height);
    });
    // A caret leaves no paragraph marked.
    if (m_sel_start == m_sel_end)
        m_selection_marks_seen = TQParagraph::selectionMarks();
}

// caret_at_start refers to the order in which the offsets are given: setSelection(9, 4, false)
// stores 4 to 9 with the caret at 4. An empty range has no sides, so the flag is dropped for it.
void TQField::setSelection(int32_t start, int32_t end, bool caret_at_start)
{
    if (end < start)
    {
        std::swap(start, end);
        caret_at_start = !caret_at_start;
    }
    bool t_changed = start != m_sel_start || end != m_sel_end;
    bool t_had_range = m_sel_start != m_sel_end;
    m_sel_start = start;
    m_sel_end = end;
    m_caret_at_start = caret_at_start && start != end;
    applySelection();
    // Moving a bare caret needs no redraw of the text, since showCaret repaints its small
    // rectangle. A redraw is due when there was a range, when there is one now, or in a list.
    if (getOpenCount() != 0 && t_changed && (t_had_range || start != end || isListField()))
        redrawTextRect(getTextRect());
}

// True when there is a selection to speak of, which in an ordinary field includes a bare caret
// with equal offsets. In a list a gap between hilited lines ends the range, so later hilites are
// left out.
bool TQField::getSelectedRange(bool whole_lines, int32_t &r_start, int32_t &r_end, bool ignore_owner,
                               bool in_characters)
{
    settleDeferredLayout();
    r_start = r_end = 0;
    if (m_paragraphs == nullptr)
        return false;
    if (isListField())
    {
        // The first run of hilited lines, without its last break.
        int32_t t_offset = 0;
        bool t_found = false, t_done = false;
        TQFieldForEachParagraph(m_paragraphs, [&](TQParagraph *p) {
            int32_t t_length = p->getLength();
            // An empty line that is hilited runs from 0 to 0, and one that is not has
            // kTQParagraphNoIndex, so the test tells them apart even at length 0.
            bool t_hilited = p->getStartIndex() == 0 && p->getEndIndex() == t_length;
            if (!t_done && t_hilited)
            {
                if (!t_found)
                    r_start = t_offset;
                t_found = true;
                r_end = t_offset + t_length;
            }
            else if (t_found)
                t_done = true;
            t_offset += t_length + 1;
        });
        if (!t_found)
            return false;
    }
    else
    {
        // Without ignore_owner a field that isn't the active one reports no selection, even though
        // its offsets may still hold a range.
        if (!ignore_owner && TQFieldGetActive() != this)
            return false;
        r_start = m_sel_start;
        r_end = m_sel_end;
        if (whole_lines)
        {
            TQParagraphPlace t_first = PlaceOfOffset(m_paragraphs, m_top_y, m_fixed_height, r_start, heldIndex());
            // Widens both ends to whole paragraphs and takes the last one's break when it has one.
            // Over "abc" and "de", a range from 1 to 2 becomes 0 to 4.
            TQParagraphPlace t_last = PlaceOfOffset(m_paragraphs, m_top_y, m_fixed_height, r_end, heldIndex());
            r_start = t_first.offset;
            r_end = t_last.offset + t_last.paragraph->getLength() +
                    (t_last.paragraph->nextParagraph() != m_paragraphs ? 1 : 0);
        }
    }
    if (in_characters)
        indicesToCharRange(0, r_start, r_end);
    return true;
}

bool TQField::copySelectedText(TQStringRef &r_text)
{
    r_text = nullptr;
    if (isListField())
    {
        std::u16string t_text;
        bool t_any = false;
        TQFieldForEachParagraph(m_paragraphs, [&](TQParagraph *p) {
            // Takes in each hilited line, also past a gap, unlike getSelectedRange, which stops at
            // the first run.
            if (p->getStartIndex() == 0 && p->getEndIndex() == p->getLength())
            {
                if (t_any)
                    t_text += u'\n';
                t_text += p->getText();
                t_any = true;
            }
        });
        return TQStringCreateWithChars(reinterpret_cast<const unichar_t *>(t_text.data()), t_text.size(), r_text);
    }
    int32_t t_start = 0, t_end = 0;
    // Having nothing selected is not a failure: the result is an empty string.
    if (!getSelectedRange(false, t_start, t_end, false, false) || t_start == t_end)
        return TQStringCreateWithChars(nullptr, 0, r_text);
    return TQFieldExportText(this, 0, t_start, t_end, r_text);
}

// Returns true on each path, also when nothing was selected because the field is closed, can't
// take the focus or has no text. The result therefore doesn't tell whether the range was set.
bool TQField::selectTextRange(int32_t start, int32_t end, bool take_focus, bool redraw)
{
    settleDeferredLayout();
    if (getOpenCount() == 0 || (getFlags() & kTQObjectFlagTraversalOn) == 0 || m_paragraphs == nullptr)
        return true;
    TQField *t_other = TQFieldGetActive();
    if (t_other != nullptr && t_other != this)
    {
        if (take_focus && (getState() & kTQObjectStateFocused) == 0)
            t_other->focusOut();
        t_other->unfocusText(true, false);
    }
    if (!take_focus || (getState() & kTQObjectStateFocused) != 0)
        TQFieldSetActive(this);
    else
    {
        TQStack *t_stack = StackOf(this);
        if (t_stack != nullptr)
            t_stack->setKeyboardFocus(this);
        // Giving the focus runs focusIn, which sends messages to scripts. If the field still lacks
        // the focus afterwards, the selection is left as it is.
        if ((getState() & kTQObjectStateFocused) == 0)
            return true;
    }
    cancelSelectionTracking();
    if (isListField())
    {
        (void)unhiliteAll();
        TQParagraphPlace t_first = PlaceOfOffset(m_paragraphs, m_top_y, m_fixed_height, start, heldIndex());
        TQParagraphPlace t_last =
            PlaceOfOffset(m_paragraphs, m_top_y, m_fixed_height, std::max(start, end - 1), heldIndex());
        for (uint32_t t_line = t_first.number; t_line <= t_last.number; t_line++)
            setLineHilited(t_line, true);
        // A list's hilites live in its paragraphs; these two offsets just mark the line that
        // carries the outline.
        m_sel_start = t_first.offset;
        m_sel_end = t_first.offset;
    }
    else
    {
        m_sel_start = start;
        m_sel_end = std::max(start, end);
        m_caret_at_start = false;
        applySelection();
    }
    if (take_focus || redraw)
    {
        redrawTextRect(getTextRect());
        if (take_focus)
            finishMouseSelection();
        showCaret(true, true);
    }
    return true;
}

void TQField::unfocusText(bool drop_owner, bool clear_primary)
{
    // Has to come first: finishMouseSelection publishes the primary selection and may make this
    // field active again, which the steps below would otherwise have undone too early.
    if ((getState() & kTQFieldStateMouseSelecting) != 0)
        finishMouseSelection();
    // The composition ends with the input method reset; what the reset
    // leaves composed stays as typed.
    (void)stopComposition(false, true);
    if (clear_primary && TQFieldGetActive() == this)
        TQFieldClearOwnedPrimary();
    if (drop_owner || (TQFieldGetActive() == this && (getState() & kTQObjectStateFocused) == 0))
    {
        if (TQFieldGetActive() == this)
            TQFieldSetActive(nullptr);
    }
    // An ordinary field that loses the text focus collapses its range to the caret. A list keeps
    // its hilited lines.
    if (!isListField() && m_sel_start != m_sel_end)
    {
        int32_t t_caret = getCaretOffset();
        setSelection(t_caret, t_caret, false);
    }
}

void TQField::resetSelection()
{
    cancelSelectionTracking();
    if (m_paragraphs == nullptr)
        return;
    int32_t t_total = TQFieldCountUnits(m_paragraphs);
    // An end beyond the text makes the whole range meaningless, so it collapses instead of being
    // cut: 5 to 12 in a text of 8 units becomes 5 to 5.
    if (m_sel_end > t_total)
        m_sel_start = m_sel_end = std::min(m_sel_start, t_total);
    applySelection();
}

// ---- list fields ----

uint32_t TQField::countLines()
{
    uint32_t t_count = 0;
    TQFieldForEachParagraph(m_paragraphs, [&t_count](TQParagraph *) { t_count++; });
    return t_count;
}

// False for a number outside the text, including 0, because no paragraph then matches the count.
bool TQField::isLineHilited(uint32_t line)
{
    uint32_t t_number = 0;
    bool t_hilited = false;
    TQFieldForEachParagraph(m_paragraphs, [&](TQParagraph *p) {
        if (++t_number == line)
            t_hilited = p->getStartIndex() == 0 && p->getEndIndex() == p->getLength();
    });
    return t_hilited;
}

// Changes just the paragraph's marks. Redrawing and moving the outlined line are left to the
// caller, and a number outside the text does nothing.
void TQField::setLineHilited(uint32_t line, bool on)
{
    uint32_t t_number = 0;
    TQFieldForEachParagraph(m_paragraphs, [&](TQParagraph *p) {
        if (++t_number == line)
        {
            if (on)
                p->setSelection(0, p->getLength());
            else
                p->setSelection(kTQParagraphNoIndex, kTQParagraphNoIndex);
        }
    });
}

// Returns how many lines were hilited before, so that startMouseSelection can skip the redraw when
// there were none.
uint32_t TQField::unhiliteAll()
{
    uint32_t t_count = 0;
    TQFieldForEachParagraph(m_paragraphs, [&t_count](TQParagraph *p) {
        if (p->getStartIndex() == 0 && p->getEndIndex() == p->getLength())
            t_count++;
        p->setSelection(kTQParagraphNoIndex, kTQParagraphNoIndex);
    });
    return t_count;
}

void TQField::setHilitedLines(const int32_t *lines, uint32_t count, bool scroll)
{
    settleDeferredLayout();
    if (!isListField() || m_paragraphs == nullptr)
        return;
    // The last line's place needs every line above it measured.
    layoutAll(false);
    uint32_t t_number = 0, t_last = 0;
    TQFieldForEachParagraph(m_paragraphs, [&](TQParagraph *p) {
        ++t_number;
        // Looks each paragraph's number up in the given list, so the numbers may come in any
        // order, repeat or lie outside the text.
        if (std::find(lines, lines + count, int32_t(t_number)) != lines + count)
        {
            p->setSelection(0, p->getLength());
            t_last = t_number;
        }
        else
            p->setSelection(kTQParagraphNoIndex, kTQParagraphNoIndex);
    });
    // No number matched: the hilites are gone by now, and the outlined line stays where it was.
    if (t_last == 0)
        return;
    TQParagraphPlace t_place = WalkTo(m_paragraphs, m_top_y, m_fixed_height,
                                      [t_last](const TQParagraphPlace &place, int32_t) { return place.number == t_last; });
    m_sel_start = m_sel_end = t_place.offset;
    m_focused_y = t_place.top;
    // Another field's caret keeps the goal column it had.
    showCaret(scroll, s_caret.field == this);
}

// With nothing hilited the answer is the total number of lines, not 0, so a caller can't tell that
// case from a hilite on the last line.
uint32_t TQField::countToFirstHilite()
{
    uint32_t t_first = getHilitedMenuLine();
    return t_first != 0 ? t_first : countLines();
}

// ---- mouse selection ----

void TQField::startMouseSelection(int32_t x, int32_t y, bool double_click)
{
    settleDeferredLayout();
    if ((getFlags() & kFlagAutoHiliteOff) != 0 || m_paragraphs == nullptr)
        return;
    cancelSelectionTracking();
    // Set before the hit test, which uses the word and paragraph flags to decide how much a press
    // takes.
    s_caret.word = double_click;
    s_caret.paragraph = g_triple_click;
    TQField *t_other = TQFieldGetActive();
    if (t_other != nullptr && t_other != this)
        t_other->unfocusText(true, true);
    uint32_t t_flags = getFlags();
    bool t_list = isListField();
    bool t_shift = (g_modifier_state & kModifierShift) != 0;
    int32_t t_hit_start = 0, t_hit_end = 0;
    hitTestPoint(x, y, s_caret.paragraph || t_list, s_caret.word, !t_list, t_hit_start, t_hit_end);
    // Shift extends in ordinary fields and in lists that allow several hilites. In other lists it
    // is ignored and the press starts anew.
    if (t_shift && !(t_list && (t_flags & kFlagMultipleHilites) == 0))
    {
        s_caret.extend = true;
        if (!t_list)
        {
            // The end away from the point stays; the other follows it.
            int32_t t_anchor_start = m_sel_start, t_anchor_end = m_sel_end;
            // With 5 to 10 selected, a press at 3 keeps 10 and one at 12 keeps 5. Inside the range
            // the end away from the caret stays: 5 normally, 10 when the caret is at the start.
            if (t_hit_start < m_sel_start)
                t_anchor_start = t_anchor_end = m_sel_end;
            else if (t_hit_start > m_sel_end || !m_caret_at_start)
                t_anchor_start = t_anchor_end = m_sel_start;
            else
                t_anchor_start = t_anchor_end = m_sel_end;
            m_anchor_start = t_anchor_start;
            m_anchor_end = t_anchor_end;
        }
    }
    else
    {
        s_caret.extend = false;
        if (t_list)
        {
            // In this mode existing hilites are kept, so the clearing of the other branch is
            // skipped and extendSelectionToPoint adds or removes the pressed line.
            if (((g_modifier_state & kModifierControl) != 0 && (t_flags & kFlagNoncontiguousHilites) != 0) ||
                (t_flags & kFlagToggleHilites) != 0)
                s_caret.select_mode = false;
            else if (unhiliteAll() > 0)
                redrawTextRect(getTextRect());
        }
        else
        {
            if (!s_caret.paragraph && TQFieldGetActive() == this && (t_flags & kTQFieldFlagLockText) == 0 &&
                m_sel_start != m_sel_end && !double_click)
            {
                int32_t t_at = offsetAtPoint(x, y);
                // A press on selected text may be the start of a drag, so the selection is kept
                // and no mouse selection begins. If no drag follows, mouseUp uses the pending
                // state to place the caret. The end is exclusive: with 4 to 9 selected, a hit at 9
                // starts a new selection.
                if (t_at >= m_sel_start && t_at < m_sel_end)
                {
                    setState(true, kTQFieldStatePendingDrag);
                    return;
                }
            }
            unfocusText(true, true);
        }
        m_anchor_start = t_hit_start;
        m_anchor_end = t_hit_end;
    }
    // Must be set before extendSelectionToPoint runs, because its toggling branch removes a hilite
    // just while this state is on.
    setState(true, kTQFieldStateMouseSelecting);
    // A list's anchor is a line number: the pressed one, or while shift
    // extends the one pressed before.
    if (t_list && !s_caret.extend)
        m_anchor_start = m_anchor_end =
            PlaceOfY(m_paragraphs, m_top_y, m_fixed_height, y - getTextOriginY(), heldIndex()).number;
    extendSelectionToPoint(x, y);
    if ((t_flags & kTQObjectFlagTraversalOn) != 0)
        TQFieldSetActive(this);
    // A locked field that is no list stops here, without a caret and without the timer that
    // scrolls for a pointer held outside the text.
    if ((t_flags & kTQFieldFlagLockText) != 0 && !t_list)
        return;
    showCaret(true, (t_flags & kTQFieldFlagLockText) == 0);
    if (g_ui_driver != nullptr)
        (void)g_ui_driver->addTimer(getHandle(), kTQInternal2Name, kSelectionTrackingInterval);
}

void TQField::extendSelectionToPoint(int32_t x, int32_t y)
{
    settleDeferredLayout();
    if (m_paragraphs == nullptr)
        return;
    if (isListField())
    {
        uint32_t t_line = PlaceOfY(m_paragraphs, m_top_y, m_fixed_height, y - getTextOriginY(), heldIndex()).number;
        uint32_t t_flags = getFlags();
        bool t_multiple = (t_flags & kFlagMultipleHilites) != 0;
        if (!s_caret.select_mode)
        {
            // A toggling click: a hilited line goes, another one comes.
            if (s_caret.extend && t_multiple)
            {
                uint32_t t_from = std::min(uint32_t(m_anchor_start), t_line);
                uint32_t t_to = std::max(uint32_t(m_anchor_start), t_line);
                for (uint32_t i = t_from; i <= t_to; i++)
                    setLineHilited(i, true);
            }
            else if (t_line == uint32_t(m_anchor_start) && isLineHilited(t_line) &&
                     (getState() & kTQFieldStateMouseSelecting) != 0 && !s_caret.extend)
            {
                setLineHilited(t_line, false);
                // No line has this number, so the rest of the drag matches neither test of this
                // branch and can't hilite the line again.
                m_anchor_start = -1;
            }
            else if (t_line == uint32_t(m_anchor_start))
            {
                if (!t_multiple && (t_flags & kFlagNoncontiguousHilites) == 0)
                    (void)unhiliteAll();
                setLineHilited(t_line, true);
            }
        }
        else
        {
            (void)unhiliteAll();
            if (s_caret.extend && t_multiple)
            {
                uint32_t t_from = std::min(uint32_t(m_anchor_start), t_line);
                uint32_t t_to = std::max(uint32_t(m_anchor_start), t_line);
                for (uint32_t i = t_from; i <= t_to; i++)
                    setLineHilited(i, true);
            }
            else
            {
                setLineHilited(t_line, true);
                // The anchor follows the pointer while nothing is extended, so a later shift press
                // extends from the line last reached and not from the one first pressed.
                m_anchor_start = int32_t(t_line);
            }
        }
        TQParagraphPlace t_place = PlaceOfY(m_paragraphs, m_top_y, m_fixed_height, y - getTextOriginY(), heldIndex());
        m_sel_start = m_sel_end = t_place.offset;
        m_focused_y = t_place.top;
        redrawTextRect(getTextRect());
        return;
    }
    int32_t t_start = 0, t_end = 0;
    // The anchor is a range, not a point, so the pressed word stays selected whichever way the
    // drag goes. With the word 4 to 7 pressed, reaching a word at 0 to 3 selects 0 to 7, and one
    // at 8 to 12 selects 4 to 12.
    hitTestPoint(x, y, s_caret.paragraph, s_caret.word, true, t_start, t_end);
    // The range from the pressed word or line to the one at the point.
    if (t_start < m_anchor_start)
        setSelection(t_start, m_anchor_end, true);
    else
        setSelection(m_anchor_start, std::max(t_end, m_anchor_end), false);
}

void TQField::trackSelection(int32_t x, int32_t y)
{
    if ((getFlags() & kFlagAutoHiliteOff) != 0)
        return;
    cancelSelectionTracking();
    if (!(isListField() && (getFlags() & kFlagMultipleHilites) == 0) && !isListField())
        s_caret.extend = true;
    extendSelectionToPoint(x, y);
    // Asks for scrolling, which is what moves the text along when the pointer is beyond it. The
    // goal column is remembered, so line moves by key start from where the drag ended.
    showCaret(true, true);
}

void TQField::finishMouseSelection()
{
    settleDeferredLayout();
    if ((getFlags() & kFlagAutoHiliteOff) != 0 || m_paragraphs == nullptr)
        return;
    setState(false, kTQFieldStateMouseSelecting);
    // Copied because the next line resets the flag, while the step for the line break still has to
    // know.
    bool t_paragraph = s_caret.paragraph;
    s_caret.extend = s_caret.word = s_caret.paragraph = false;
    s_caret.select_mode = true;
    if (!isListField() && t_paragraph && m_sel_end < TQFieldCountUnits(m_paragraphs))
    {
        // A triple click takes the line's break too.
        TQParagraphPlace t_last = PlaceOfOffset(m_paragraphs, m_top_y, m_fixed_height, m_sel_end, heldIndex());
        if (m_sel_end == t_last.offset + t_last.paragraph->getLength())
            setSelection(m_sel_start, m_sel_end + 1, m_caret_at_start);
    }
    // Comes after the range may have grown by the break, so that what is published matches what is
    // selected.
    TQFieldPublishPrimary(this);
    if ((getFlags() & kTQObjectFlagTraversalOn) != 0)
        TQFieldSetActive(this);
}

// ---- caret moves ----

void TQField::notifySelectionChanged()
{
    signalPropertyChanged(kTQPropertyHilitedLines);
    (void)TQObjectSendMessage(this, kTQSelectionChangedName, nullptr, true, false, false);
}

void TQField::moveCaret(uint32_t action)
{
    if (m_paragraphs == nullptr)
        return;
    layoutAll(false);
    if (isListField())
    {
        // In a list the moves go by whole lines and stop at the first and last one, without
        // wrapping round. An action with no meaning here returns before a hilite is touched.
        uint32_t t_count = countLines();
        uint32_t t_current = PlaceOfOffset(m_paragraphs, m_top_y, m_fixed_height, m_sel_start, heldIndex()).number;
        uint32_t t_target = t_current;
        switch (action)
        {
        case 23:
        case 33:
            t_target = t_current > 1 ? t_current - 1 : 1;
            break;
        case 28:
        case 34:
            t_target = std::min(t_current + 1, t_count);
            break;
        case 37:
        case 42:
            t_target = 1;
            break;
        case 38:
        case 46:
            t_target = t_count;
            break;
        default:
            return;
        }
        // With shift held in a list of several hilites the old ones stay and the target line is
        // added. Otherwise the hilite moves.
        if ((g_modifier_state & kModifierShift) == 0 || (getFlags() & kFlagMultipleHilites) == 0)
            (void)unhiliteAll();
        setLineHilited(t_target, true);
        int32_t t_offset = 0;
        uint32_t t_number = 0;
        TQFieldForEachParagraph(m_paragraphs, [&](TQParagraph *p) {
            if (++t_number < t_target)
                t_offset += p->getLength() + 1;
        });
        m_sel_start = m_sel_end = t_offset;
        redrawTextRect(getTextRect());
        // The outline goes with the line, scrolled into view.
        showCaret(true, false);
        notifySelectionChanged();
        return;
    }
    bool t_shift = (g_modifier_state & kModifierShift) != 0;
    int32_t t_total = TQFieldCountUnits(m_paragraphs);
    int32_t t_caret = getCaretOffset();
    // The end that stays while shift extends.
    int32_t t_anchor = m_caret_at_start ? m_sel_end : m_sel_start;
    bool t_remember = true;
    int32_t t_target = t_caret;
    TQParagraphPlace t_place = PlaceOfOffset(m_paragraphs, m_top_y, m_fixed_height, t_caret, heldIndex());
    TQParagraph *t_paragraph = t_place.paragraph;
    int32_t t_index = t_caret - t_place.offset;
    TQRectangle t_rect = getCaretRect(t_caret);
    auto AtPoint = [this](int32_t x, int32_t y) { return offsetAtPoint(x, y); };
    // With a range selected, an unshifted step only drops the selection and puts the caret at its
    // near edge: from 3 to 8, action 24 goes to 3 and action 29 to 8, not to 2 or 9.
    if (!t_shift && m_sel_start != m_sel_end && (action == 23 || action == 24 || action == 28 || action == 29))
        t_target = action == 23 || action == 24 ? m_sel_start : m_sel_end;
    else
        switch (action)
        {
        case 23:
        case 24:
        case 25:
        case 26:
        case 27:
        case 28:
        case 29:
        case 30:
        case 31:
        case 32:
        case 40:
        case 44:
            t_target = MoveThroughParagraphs(m_paragraphs, t_paragraph, t_place.offset, t_index, action);
            break;
        case 33:
            // Aims 4 pixels above the caret's line at the goal column, which falls into the line
            // before. Above the top of the text the caret stays put; without that test the hit
            // test would answer with the nearest place on the first line.
            t_target = AtPoint(s_caret.goal_x, t_rect.y - 4);
            if (t_rect.y - 4 < getTextOriginY() + m_top_y)
                t_target = t_caret;
            t_remember = false;
            break;
        case 34:
            t_target = AtPoint(s_caret.goal_x, t_rect.y + t_rect.height + 4);
            // The text's bottom on the card, scroll included through m_top_y. Reaching it means
            // the caret is on the last line already.
            if (t_rect.y + t_rect.height + 4 >= getTextOriginY() + m_top_y + m_text_height)
                t_target = t_caret;
            t_remember = false;
            break;
        case 35:
        case 36:
        {
            // A page is one line less than the visible height, so a line of the old view stays in
            // sight, and it is at least 1 so that a very low field still moves.
            int32_t t_page = std::max(getTextRect().height - getEffectiveTextHeight(), 1);
            t_target = AtPoint(t_rect.x, t_rect.y + (action == 35 ? -t_page : t_page));
            break;
        }
        case 37:
        case 39:
            // An x far outside makes the nearest caret position the line's edge. At the right edge
            // of a wrapped line that is before its last character, as IndexAtPoint sets the limit.
            t_target = AtPoint(-32768, t_rect.y + 1);
            break;
        case 38:
        case 43:
            t_target = AtPoint(32767, t_rect.y + 1);
            break;
        case 42:
            t_target = 0;
            break;
        case 46:
            t_target = t_total;
            break;
        // Leaves before the caret or the selection has been touched, so an unknown action has no
        // effect.
        default:
            return;
        }
    cancelSelectionTracking();
    if (t_shift)
        setSelection(t_anchor, t_target, t_target < t_anchor);
    else
        setSelection(t_target, t_target, false);
    if (TQFieldGetActive() != this && (getFlags() & kTQObjectFlagTraversalOn) != 0)
        TQFieldSetActive(this);
    showCaret(true, t_remember);
    setState(false, kTQFieldStateMouseSelecting);
    notifySelectionChanged();
}

void TQField::scrollByAction(uint32_t action)
{
    settleDeferredLayout();
    // Actions 49 and 50 scroll vertically, 51 and 52 horizontally, and those from 53 on
    // vertically. Shift swaps the axis of the first four, after the test for the scrollbar, which
    // goes by the action's own axis.
    bool t_vertical = action == 49 || action == 50 || action >= 53;
    if ((action == 49 || action == 50) && m_v_scrollbar == nullptr)
        return;
    if ((action == 51 || action == 52) && m_h_scrollbar == nullptr)
        return;
    if (action <= 52 && (g_modifier_state & kModifierShift) != 0)
        t_vertical = !t_vertical;
    TQRectangle t_area = getTextRect();
    int32_t t_extent = t_vertical ? t_area.height : t_area.width;
    // Fifteen percent of the visible extent, rounded down: 60 pixels for an area of 400. An extent
    // outside the range gives no step.
    int32_t t_step = t_extent >= 1 && t_extent <= 65534 ? t_extent * 15 / 100 : 0;
    int32_t t_page = std::max(int32_t(t_area.height) - getEffectiveTextHeight(), 0);
    switch (action)
    {
    case 49:
    case 52:
        t_step = -t_step;
        break;
    case 53:
        t_step = -m_v_scroll;
        break;
    case 54:
        t_step = -t_page;
        break;
    case 55:
        // More than the distance to the end, since the visible height isn't taken off; vScrollBy
        // clamps it to the last position.
        t_step = m_text_height - m_v_scroll;
        break;
    case 56:
        t_step = t_page;
        break;
    default:
        break;
    }
    if (t_vertical)
        (void)vScrollBy(t_step, true);
    else
        (void)hScrollBy(t_step, true);
    updateScrollbars();
}

void TQField::focusByAction(uint32_t action)
{
    TQStack *t_stack = StackOf(this);
    TQObject *t_card = t_stack != nullptr ? t_stack->getCurrentCard() : nullptr;
    if (t_card == nullptr)
        return;
    if (action == 17 || action == 19)
        (void)t_card->focusNext(action == 17);
    else
        (void)t_card->focusPrevious(action == 18);
}

// ---- focus ----

void TQField::select()
{
    // The text focus is given up before the field is selected as an object.
    if (TQFieldGetActive() == this)
        unfocusText(true, false);
    TQControl::select();
}

bool TQField::focusIn()
{
    if (getOpenCount() == 0 || (getState() & kTQObjectStateFocused) != 0 ||
        (getFlags() & kTQObjectFlagTraversalOn) == 0)
        return false;
    (void)focusBorderWidth();
    setState(true, kTQObjectStateFocused);
    // Starts each stay in the field as unedited; focusOut later picks its message by this state.
    setState(false, kTQFieldStateUserEdited);
    TQField *t_other = TQFieldGetActive();
    if (t_other != nullptr && t_other != this)
        t_other->unfocusText(true, false);
    TQFieldSetActive(this);
    layerRedrawAll();
    uint32_t t_flags = getFlags();
    bool t_locked = (t_flags & kTQFieldFlagLockText) != 0;
    if (isListField())
    {
        showCaret(false, false);
        (void)TQObjectSendMessage(this, kTQFocusInName, nullptr, true, false, false);
    }
    else
    {
        if (g_ui_driver != nullptr)
        {
            // Cancels a timer that may still be waiting before adding one, since two of them would
            // toggle the caret twice as often.
            g_ui_driver->cancelMessage(getHandle(), kTQInternalName, nullptr);
            (void)g_ui_driver->addTimer(getHandle(), kTQInternalName, *TQFieldGetInputSettings().blink_rate);
        }
        // Skipped while a mouse press brings the focus, because the press sets its own selection;
        // otherwise the auto-tab flag selects the whole text.
        if ((getState() & kTQFieldStateFocusingPress) == 0 && (t_flags & kTQFieldFlagAutoTab) != 0)
            setSelection(0, TQFieldCountUnits(m_paragraphs), false);
        (void)TQObjectSendMessage(this, t_locked ? kTQFocusInName : kTQOpenFieldName, nullptr, true, false, false);
        // The message just sent may have run a script that moved the focus elsewhere, so the state
        // is read again before the caret is shown.
        if ((getState() & kTQObjectStateFocused) != 0)
            showCaret(true, true);
    }
    if (!t_locked)
        TQModeSetImeActive(StackOf(this), true);
    return true;
}

void TQField::focusOut()
{
    if ((getState() & kTQObjectStateFocused) == 0)
        return;
    TQStack *t_stack = StackOf(this);
    if (t_stack != nullptr && (getState() & kTQFieldStateCursorSet) != 0)
    {
        // The bit records that beginIBeamCursor was called. Ending the cursor just when it is set
        // keeps the two calls paired across focusOut, mouseMove and mouseLeave.
        setState(false, kTQFieldStateCursorSet);
        t_stack->endIBeamCursor();
    }
    TQModeSetImeActive(t_stack, false);
    setState(false, kTQObjectStateFocused);
    layerRedrawAll();
    if (isListField())
    {
        if (TQFieldGetActive() == this)
            TQFieldSetActive(nullptr);
        cancelSelectionTracking();
        (void)TQObjectSendMessage(this, kTQFocusOutName, nullptr, true, false, false);
        return;
    }
    if (g_ui_driver != nullptr)
        g_ui_driver->cancelMessage(getHandle(), kTQInternalName, nullptr);
    cancelSelectionTracking();
    // An unlocked field sends one of two messages, depending on whether the user edited the text
    // during this focus; a locked one sends the same focus message as a list.
    TQNameRef t_message = kTQExitFieldName;
    if ((getFlags() & kTQFieldFlagLockText) != 0)
        t_message = kTQFocusOutName;
    else if ((getState() & kTQFieldStateUserEdited) != 0)
        t_message = kTQCloseFieldName;
    setState(false, kTQFieldStateUserEdited);
    (void)TQObjectSendMessage(this, t_message, nullptr, true, false, false);
    // Looks at the focus again, as the handler may have given it back. A field with a range stays
    // the active one, so that getSelectedRange still reports its selection after the focus has
    // gone.
    if ((getState() & kTQObjectStateFocused) == 0 && TQFieldGetActive() == this && m_sel_start == m_sel_end)
        TQFieldSetActive(nullptr);
}

// ---- timers ----

void TQField::timer(TQNameRef message, TQParameter *parameters)
{
    if (TQNameIsEqualToCaseless(message, kTQInternalName))
    {
        // Returns without adding a new timer, which is how the blinking ends once the field is
        // closed or loses the focus.
        if (getOpenCount() == 0 || (getState() & kTQObjectStateFocused) == 0)
            return;
        // A drag's caret does not blink; the blinking goes on after it.
        if (!TQFieldIsDropTarget(this))
        {
            // Each tick flips the caret. Showing it without scrolling matters: a blink must not
            // pull the text back to the caret after the user has scrolled away.
            if (s_caret.field == this && s_caret.visible)
                cancelSelectionTracking();
            else
                showCaret(false, false);
        }
        if (g_ui_driver != nullptr)
            (void)g_ui_driver->addTimer(getHandle(), kTQInternalName, *TQFieldGetInputSettings().blink_rate);
        return;
    }
    if (TQNameIsEqualToCaseless(message, kTQInternal2Name))
    {
        const bool t_selecting = (getState() & kTQFieldStateMouseSelecting) != 0;
        const bool t_drop = TQFieldIsDropTarget(this);
        // The repeating timer stops by itself here once neither a selection nor a drag is going
        // on.
        if (getOpenCount() == 0 || (!t_selecting && !t_drop))
            return;
        // Beyond the text the selection or the drag's caret follows the
        // pointer, which scrolls the text.
        int32_t x = getLastMouseX(), y = getLastMouseY();
        // Inside the text the pointer's own moves drive the selection. Outside, a pointer held
        // still sends none, so each tick repeats the step and the text keeps scrolling.
        if (!TQRectangleContainsPoint(getTextRect(), int16_t(x), int16_t(y)))
        {
            if (t_selecting)
                trackSelection(x, y);
            else
                showDropCaret();
        }
        if (g_ui_driver != nullptr)
            (void)g_ui_driver->addTimer(getHandle(), kTQInternal2Name, kSelectionTrackingInterval);
        return;
    }
    TQControl::timer(message, parameters);
}

// ---- the pointer ----

namespace
{

// Holds for no paragraphs at all and for a single empty one. Two empty paragraphs count as text,
// because there is a break to select.
bool ShowsNoText(TQParagraph *ring)
{
    return ring == nullptr || (ring->nextParagraph() == ring && ring->getLength() == 0);
}

}  // namespace

namespace
{

// A list that hilites the line under the pointer with the button up, as a
// menu does.
bool IsMenuList(const TQField *field)
{
    uint32_t t_flags = field->getFlags();
    // Comparing the masked flags with the full set demands all three at once; a plain test for
    // nonzero would accept any one of them.
    return (t_flags & (kFlagAutoArm | kTQFieldFlagListBehavior | kTQFieldFlagLockText)) ==
           (kFlagAutoArm | kTQFieldFlagListBehavior | kTQFieldFlagLockText);
}

}  // namespace

void TQField::hiliteLineAtPoint(int32_t x, int32_t y)
{
    settleDeferredLayout();
    if (m_paragraphs == nullptr || !TQRectangleContainsPoint(getTextRect(), int16_t(x), int16_t(y)))
        return;
    TQParagraphPlace t_place = PlaceOfY(m_paragraphs, m_top_y, m_fixed_height, y - getTextOriginY(), heldIndex());
    // A pointer moving within the same line changes nothing and needs no redraw. The offset is
    // compared as well, so a hilited line that doesn't carry the outline is still taken up.
    if (isLineHilited(t_place.number) && m_sel_start == t_place.offset)
        return;
    (void)unhiliteAll();
    setLineHilited(t_place.number, true);
    m_sel_start = m_sel_end = t_place.offset;
    m_focused_y = t_place.top;
    redrawTextRect(getTextRect());
}

bool TQField::mouseMove(int16_t x, int16_t y)
{
    settleDeferredLayout();
    if ((getState() & kTQObjectStateMenuOpen) != 0)
        return TQObject::mouseMove(x, y);
    if (scrollbarMouseMove(x, y))
        return true;
    // Compares with the last position still stored from the move before, so it must come before
    // that is updated.
    if (IsMenuList(this) && (x != getLastMouseX() || y != getLastMouseY()))
        hiliteLineAtPoint(x, y);
    if ((getState() & kTQFieldStateMouseSelecting) != 0)
    {
        // Worked out before setLastMouse overwrites the old position, or it would always be false.
        bool t_moved = x != getLastMouseX() || y != getLastMouseY();
        setLastMouse(x, y);
        if (t_moved)
            trackSelection(x, y);
        // An unlocked field is done here. A locked one goes on, since the drag may also leave the
        // link that was pressed.
        if ((getFlags() & kTQFieldFlagLockText) == 0)
            return true;
    }
    bool t_claimed = TQControl::mouseMove(x, y);
    if ((getFlags() & kTQFieldFlagLockText) != 0)
        trackClickedLink(x, y);
    else if (getStackTool() == kTQToolBrowse)
    {
        TQStack *t_stack = StackOf(this);
        bool t_inside = TQRectangleContainsPoint(getTextRect(), x, y);
        // The state bit keeps beginIBeamCursor from being called again at each move within the
        // text.
        if (t_inside && (getState() & kTQFieldStateCursorSet) == 0 && t_stack != nullptr)
        {
            setState(true, kTQFieldStateCursorSet);
            t_stack->beginIBeamCursor();
        }
        if (t_inside && m_sel_start != m_sel_end && TQFieldGetActive() == this)
            updateDragCursor();
        else if (!t_inside && (getState() & kTQFieldStateCursorSet) != 0)
        {
            setState(false, kTQFieldStateCursorSet);
            if (t_stack != nullptr)
                t_stack->endIBeamCursor();
        }
    }
    return t_claimed;
}

void TQField::mouseLeave()
{
    if ((getState() & kTQFieldStateCursorSet) != 0)
    {
        TQStack *t_stack = StackOf(this);
        if (t_stack != nullptr)
            t_stack->endIBeamCursor();
    }
    if (hasClickedLink())
        (void)releaseClickedLink(false);
    // The mask includes 0x4000 and 0x8000, the two scrollbar tracking bits, so a bar pressed
    // before the pointer left is no longer followed.
    setState(false, 0x1E000);
    TQControl::mouseLeave();
}

bool TQField::mouseDown(uint16_t button)
{
    settleDeferredLayout();
    if ((getState() & kTQObjectStateMenuOpen) != 0)
        return TQObject::mouseDown(button);
    // A second button pressed while one is down is refused, so the state of the running press
    // isn't disturbed.
    if ((getState() & kTQControlStatePressed) != 0)
        return false;
    setState(false, kTQFieldStatePendingDrag);
    setState(true, kTQControlStatePressed);
    uint32_t t_tool = getStackTool();
    uint32_t t_flags = getFlags();
    bool t_locked = (t_flags & kTQFieldFlagLockText) != 0;
    bool t_control = (g_modifier_state & kModifierControl) != 0;
    int16_t x = getLastMouseX(), y = getLastMouseY();
    // Scrollbars come before links and text, so a press on a bar neither moves the caret nor gives
    // the field the focus.
    if (t_tool == kTQToolBrowse && scrollbarMouseDown(button))
        return true;
    if (t_tool == kTQToolBrowse && button == 1)
    {
        (void)releaseClickedLink(false);
        TQFieldSetClicked(this);
        // In an unlocked field a plain press must place the caret, so a link there is pressed just
        // with control held.
        bool t_link = (t_locked || t_control) && pressLinkAtClick();
        if (t_link && !isListField())
        {
            (void)TQObjectSendMessageWithString(this, kTQMouseDownName, TQSTR("1"));
            return true;
        }
        if ((t_flags & kTQObjectFlagTraversalOn) != 0 && (getState() & kTQObjectStateFocused) == 0 &&
            (t_flags & kFlagAutoHiliteOff) == 0)
        {
            // Tells focusIn, which runs inside setKeyboardFocus, that a press brings the focus, so
            // that it doesn't select the whole text.
            setState(true, kTQFieldStateFocusingPress);
            TQStack *t_stack = StackOf(this);
            if (t_stack != nullptr)
                t_stack->setKeyboardFocus(this);
            // The field was not given the focus, or a handler took it away again. The press is
            // undone so that the next one isn't refused as a second button.
            if ((getState() & kTQObjectStateFocused) == 0)
            {
                setState(false, kTQControlStatePressed | kTQFieldStateFocusingPress);
                return true;
            }
            // mouseUp clears this bit too, so without it the press may be over already, and
            // starting a selection would leave it running with the button up.
            if ((getState() & kTQFieldStateFocusingPress) == 0)
                return true;
        }
        bool t_below = false;
        // A press under the last line of a list must pick nothing, although PlaceOfY would answer
        // with the last line.
        if (isListField() && m_paragraphs != nullptr)
            t_below = y - getTextOriginY() >= m_top_y + m_text_height;
        if (ShowsNoText(m_paragraphs) || t_below)
        {
            if (t_locked || t_control)
                (void)TQObjectSendMessageWithString(this, kTQMouseDownName, TQSTR("1"));
            return true;
        }
        startMouseSelection(x, y, false);
        if (t_locked || isListField())
            (void)TQObjectSendMessageWithString(this, kTQMouseDownName, TQSTR("1"));
        // In a list a press on a link still hilites the line, but the selection ends at once, so
        // moving on over the other lines doesn't drag the hilite along.
        if (t_link && (getState() & kTQFieldStateMouseSelecting) != 0)
            finishMouseSelection();
        return true;
    }
    if (button == 2 || button == 3)
    {
        // An unlocked field takes the middle button for pasting on release.
        if (button == 2 && t_tool == kTQToolBrowse && !t_locked)
            return true;
        TQFieldSetClicked(this);
        (void)TQObjectSendMessageWithString(this, kTQMouseDownName, button == 2 ? TQSTR("2") : TQSTR("3"));
        return true;
    }
    if (button != 1)
        return true;
    // Nothing happens on the press with this tool; mouseUp answers it.
    if (t_tool == 10)
        return true;
    if (TQFieldGetActive() == this)
        unfocusText(true, false);
    if (t_tool == kTQToolPointer || t_tool == kToolFieldCreate)
    {
        (void)startEditDrag(true);
        return true;
    }
    // No tool claimed the press, so the state goes back. Left set, it would make the field refuse
    // the next press.
    setState(false, kTQControlStatePressed);
    return false;
}

bool TQField::mouseUp(uint16_t button, bool release)
{
    settleDeferredLayout();
    if ((getState() & kTQObjectStateMenuOpen) != 0)
        return TQObject::mouseUp(button, release);
    // A release counts just when the press began in this field.
    if ((getState() & kTQControlStatePressed) == 0)
        return false;
    if ((getState() & kTQControlStateGrabbed) != 0)
        return TQControl::mouseUp(button, release);
    setState(false, kTQControlStatePressed | kTQFieldStateFocusingPress);
    uint32_t t_tool = getStackTool();
    if (t_tool == kTQToolBrowse && scrollbarMouseUp(button, release))
        return true;
    if (t_tool != kTQToolBrowse)
    {
        if (button == 1 && (t_tool == kTQToolPointer || t_tool == kToolFieldCreate))
        {
            endEditDrag(true, release);
            return true;
        }
        if (t_tool == 10 && button == 1)
        {
            handleHelpKey();
            return true;
        }
        return false;
    }
    bool t_locked = (getFlags() & kTQFieldFlagLockText) != 0;
    // Tests the whole field, border and scrollbars included, and not the text rectangle.
    bool t_inside = !release && TQRectangleContainsPoint(getRect(), getLastMouseX(), getLastMouseY());
    if (IsMenuList(this))
    {
        // The line under the pointer is the pick.
        hiliteLineAtPoint(getLastMouseX(), getLastMouseY());
        return true;
    }
    if (button == 1)
    {
        if ((getState() & kTQFieldStatePendingDrag) != 0)
        {
            // No drag came: the press places the caret after all.
            setState(false, kTQFieldStatePendingDrag);
            // Uses the place of the press and not of the release, since the pointer may have moved
            // a little in between.
            int32_t t_at = offsetAtPoint(g_click_x, g_click_y);
            cancelSelectionTracking();
            setSelection(t_at, t_at, false);
            showCaret(true, true);
        }
        if ((getState() & kTQFieldStateMouseSelecting) != 0)
        {
            finishMouseSelection();
            notifySelectionChanged();
        }
        // An unlocked field sends no mouse message for a plain click, as the click belonged to
        // editing the text; control held makes it behave like a locked one here.
        if (!t_locked && (g_modifier_state & kModifierControl) == 0)
            return true;
        bool t_below = isListField() && getLastMouseY() - getTextOriginY() >= m_top_y + m_text_height;
        if (!t_inside || t_below || ShowsNoText(m_paragraphs))
        {
            (void)releaseClickedLink(false);
            (void)TQObjectSendMessageWithString(this, kTQMouseReleaseName, TQSTR("1"));
            return true;
        }
        // A link message that a handler took replaces the mouse-up message. If nobody handled it,
        // the ordinary one follows.
        if (hasClickedLink() && sendLinkClicked() == kTQMessageStatusHandled)
            return true;
        (void)TQObjectSendMessageWithString(this, kTQMouseUpName, TQSTR("1"));
        return true;
    }
    if (button == 2 && !t_locked)
    {
        (void)TQFieldPastePrimary(this, getLastMouseX(), getLastMouseY());
        return true;
    }
    (void)TQObjectSendMessageWithString(this, t_inside ? kTQMouseUpName : kTQMouseReleaseName,
                                        button == 2 ? TQSTR("2") : TQSTR("3"));
    return true;
}

bool TQField::mouseDoubleDown(uint16_t button)
{
    settleDeferredLayout();
    if (button != 1 || getStackTool() != kTQToolBrowse)
        return TQControl::mouseDoubleDown(button);
    TQFieldSetClicked(this);
    uint32_t t_flags = getFlags();
    // In a toggling list the second click of a quick pair counts as a press of its own, so
    // clicking fast goes through the same path as clicking slowly.
    if (isListField() && (t_flags & kFlagToggleHilites) != 0)
        return mouseDown(1);
    if ((t_flags & kTQFieldFlagLockText) == 0 && (g_modifier_state & kModifierControl) == 0 &&
        ((t_flags & kTQObjectFlagTraversalOn) == 0 || TQFieldGetActive() == this))
    {
        // mouseDown isn't called on this path, so the pressed state is set by hand; mouseDoubleUp
        // clears it.
        setState(true, kTQControlStatePressed);
        startMouseSelection(getLastMouseX(), getLastMouseY(), true);
        return true;
    }
    return TQControl::mouseDoubleDown(button);
}

bool TQField::mouseDoubleUp(uint16_t button)
{
    settleDeferredLayout();
    // Ends the selection that mouseDoubleDown started. The pressed state goes first, so that the
    // next press is accepted whatever the selection handlers do.
    if (button == 1 && getStackTool() == kTQToolBrowse && (getState() & kTQFieldStateMouseSelecting) != 0)
    {
        setState(false, kTQControlStatePressed);
        finishMouseSelection();
        notifySelectionChanged();
        return true;
    }
    // The counterpart of the mouseDown call in mouseDoubleDown: that press ends through mouseUp,
    // which also clears its pressed state.
    if (button == 1 && isListField() && (getFlags() & kFlagToggleHilites) != 0)
        return mouseUp(1, false);
    setState(false, kTQControlStatePressed);
    return TQControl::mouseDoubleUp(button);
}
