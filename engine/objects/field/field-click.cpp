// The text at the last click in a field: a character, a word or a line,
// for the script functions that describe what was clicked; and the link a
// press in a locked field took, shown pressed until the release.
#include "engine/objects/field/field.h"
#include "engine/objects/field/text-block.h"

#include "engine/runtime/event-queue.h"
#include "engine/runtime/predefined-names.h"
#include "foundation/error.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <algorithm>
#include <cstdlib>

// Uses the position of the last click that the globals hold. The three flags and the result mean
// the same as for locateCharAtPoint.
bool TQField::locateCharAtClick(bool whole_line, bool word, bool include_break, int32_t &r_start, int32_t &r_end)
{
    return locateCharAtPoint(g_click_x, g_click_y, whole_line, word, include_break, r_start, r_end);
}

// Finds the range under a point in steps: a closed field, one without paragraphs, or a point below
// the text gives false with an empty range. A whole line counts as found even when it is empty, a
// word only when its range is not empty. A single character needs a further check of its box, and
// when that fails the range keeps what hitTestPoint left, so callers must go by the result.
bool TQField::locateCharAtPoint(int32_t x, int32_t y, bool whole_line, bool word, bool include_break,
                                int32_t &r_start, int32_t &r_end)
{
    r_start = r_end = 0;
    if (getOpenCount() == 0 || m_paragraphs == nullptr)
        return false;
    // Below the last line nothing is hit.
    int32_t t_total = TQFieldCountUnits(m_paragraphs);
    // The caret after the last unit stands on the last line, so its bottom edge is the bottom of
    // the text.
    TQRectangle t_last = getCaretRect(t_total);
    if (y >= t_last.y + t_last.height)
        return false;
    hitTestPoint(x, y, whole_line, word, include_break, r_start, r_end);
    if (whole_line || word)
        return whole_line || r_start < r_end;
    // The character whose box holds x: the boundary found may lie after it.
    int32_t t_at = r_start;
    // For example, a point in the right half of character 4 may give boundary 5. The caret at 5
    // lies right of x, so the index steps back to 4 and the range becomes 4 to 5.
    if (t_at > 0 && getCaretRect(t_at).x > x)
        t_at--;
    TQRectangle t_here = getCaretRect(t_at);
    TQRectangle t_next = getCaretRect(t_at + 1);
    // Two neighbouring caret positions on different lines enclose no box on this line: the point
    // lies past the line's last character.
    if (t_at >= t_total || t_next.y != t_here.y)
        return false;
    r_start = t_at;
    r_end = t_at + 1;
    return true;
}

// ---- the clicked link ----

namespace
{

constexpr uint16_t kStyleLinkBit = 0x4000;

// The link a press in a locked field took: its range of the shown text
// and where it shows. One at a time, as there is one pointer.
struct TQFieldClickedLink
{
    TQField *field = nullptr;
    int32_t start = 0;
    int32_t end = 0;
    TQRectangle rect{0, 0, 0, 0};
    bool pressed = false;
};
// A null field means no link is held. The pointer is not retained, so TQFieldForgetClickedLink has
// to drop it before the field goes.
TQFieldClickedLink s_link;

bool IsLinkRun(const TQTextBlock &block)
{
    uint16_t t_style = 0;
    return block.getTextStyle(t_style) && (t_style & kStyleLinkBit) != 0;
}

}  // namespace

// Widens the clicked character to the whole link around it. The outputs are written only once a
// link run is found; each failure before that leaves them as they were.
bool TQField::getClickedLink(TQRectangle &r_rect, int32_t &r_start, int32_t &r_end)
{
    int32_t t_start = 0, t_end = 0;
    if (!locateCharAtClick(false, false, false, t_start, t_end))
        return false;
    int32_t t_from = t_start, t_to = t_end;
    TQParagraph *t_paragraph = paragraphAtIndex(m_paragraphs, t_from, t_to);
    if (t_paragraph == nullptr)
        return false;
    // paragraphAtIndex has turned t_from into an offset inside the paragraph, so the difference is
    // where the paragraph starts. With character 25 in a paragraph starting at 20, t_from is 5 and
    // t_offset 20; a link at 3 to 9 there becomes 23 to 29 in the field.
    int32_t t_offset = t_start - t_from;
    TQTextBlock *t_run = t_paragraph->getBlockAtIndex(t_from, false, false);
    if (t_run == nullptr || !IsLinkRun(*t_run))
        return false;
    int32_t t_link_start = 0, t_link_end = 0;
    (void)t_paragraph->getLinkStart(t_run, t_link_start);
    (void)t_paragraph->getLinkEnd(t_run, t_link_end);
    r_start = t_offset + t_link_start;
    r_end = t_offset + t_link_end;
    TQRectangle t_first = getCaretRect(r_start), t_last = getCaretRect(r_end);
    // The end caret can lie left of the start caret, hence the minimum and the absolute value.
    // Carets at 40 and 100 give x 40 and width 61.
    if (t_first.y == t_last.y)
        r_rect = TQRectangle{int16_t(std::min(t_first.x, t_last.x)), t_first.y,
                             uint16_t(std::abs(t_last.x - t_first.x) + 1), t_first.height};
    else
    {
        // A link over several lines: the lines it runs over, edge to edge.
        TQRectangle t_area = getTextRect();
        r_rect = TQRectangle{t_area.x, t_first.y, t_area.width, uint16_t(t_last.y + t_last.height - t_first.y)};
    }
    return true;
}

// Sets the pressed look on the runs of the paragraph that holds start. The visited flag is only
// ever set here, so passing false leaves an earlier visit marked.
void TQField::markLink(int32_t start, int32_t end, bool pressed, bool visited)
{
    int32_t t_from = start, t_to = end;
    TQParagraph *t_paragraph = paragraphAtIndex(m_paragraphs, t_from, t_to);
    if (t_paragraph == nullptr || t_paragraph->getBlocks() == nullptr)
        return;
    TQTextBlock *t_first = t_paragraph->getBlocks();
    TQTextBlock *t_run = t_first;
    do
    {
        // Runs that merely touch the range stay out. For a link at 3 to 9, a run ending at 3 and
        // one starting at 9 are skipped, while runs 3 to 6 and 6 to 9 are both marked.
        if (t_run->getIndex() < t_to && t_run->getEnd() > t_from)
        {
            t_run->setLinkHilite(pressed);
            if (visited)
                t_run->setFlag(kTQTextBlockFlagLinkVisited, true);
        }
        // The blocks form a ring, so the walk ends on coming back to the first one, not at a null.
        t_run = t_run->nextBlock();
    } while (t_run != t_first);
}

bool TQField::pressLinkAtClick()
{
    // A link still held from an earlier press is let go first, unvisited, because s_link has room
    // for one and is about to be overwritten.
    releaseClickedLink(false);
    TQRectangle t_rect{0, 0, 0, 0};
    int32_t t_start = 0, t_end = 0;
    if (!getClickedLink(t_rect, t_start, t_end))
        return false;
    // Stored before the redraw, since redrawLink takes its area from s_link.
    s_link = TQFieldClickedLink{this, t_start, t_end, t_rect, true};
    markLink(t_start, t_end, true, false);
    redrawLink();
    return true;
}

// Drops the held link without touching its runs or drawing anything. A link held by another field
// stays.
void TQFieldForgetClickedLink(TQField *field)
{
    if (s_link.field == field)
        s_link = TQFieldClickedLink{};
}

bool TQField::hasClickedLink() const
{
    // The link counts only while this field is also still the clicked one.
    return s_link.field == this && TQFieldGetClicked() == this;
}

void TQField::redrawLink()
{
    // A button's menu field is drawn by its button as a whole.
    TQObject *t_owner = getOwner();
    if (t_owner != nullptr && t_owner->getType() == kTQObjectTypeButton)
        redrawTextRect(getRect());
    else
        redrawTextRect(s_link.rect);
}

void TQField::trackClickedLink(int16_t x, int16_t y)
{
    if (!hasClickedLink())
        return;
    bool t_inside = TQRectangleContainsPoint(s_link.rect, x, y);
    // Only crossing the edge of the link changes the runs and redraws. Outside it the link loses
    // its pressed look but stays held, so moving back in shows it pressed again.
    if (t_inside == s_link.pressed)
        return;
    s_link.pressed = t_inside;
    markLink(s_link.start, s_link.end, t_inside, false);
    redrawLink();
}

// Empties s_link whichever field held it, but answers true, and marks a visit, only for a link of
// this field. Another field's link just loses its pressed look, provided that field is still the
// clicked one.
bool TQField::releaseClickedLink(bool visit)
{
    if (s_link.field == nullptr)
        return false;
    TQField *t_field = s_link.field;
    // Has to be asked before s_link is emptied, as the answer depends on it.
    bool t_ours = hasClickedLink();
    if (t_ours || TQFieldGetClicked() == t_field)
    {
        t_field->markLink(s_link.start, s_link.end, false, visit && t_ours);
        t_field->redrawLink();
    }
    s_link = TQFieldClickedLink{};
    return t_ours;
}

// Range and link text are read first because the release empties s_link. The message goes out
// last, so its handler runs with no link held.
TQMessageStatus TQField::sendLinkClicked()
{
    int32_t t_start = s_link.start, t_end = s_link.end;
    int32_t t_from = t_start, t_to = t_end;
    TQParagraph *t_paragraph = paragraphAtIndex(m_paragraphs, t_from, t_to);
    TQTextBlock *t_run = t_paragraph != nullptr ? t_paragraph->getBlockAtIndex(t_from, false, false) : nullptr;
    TQNameRef t_link = t_run != nullptr ? t_run->getLinkText() : nullptr;
    if (!releaseClickedLink(true))
        return kTQMessageStatusNotHandled;
    TQStringRef t_text = nullptr;
    // The run's own link text wins; without one the shown text of the link is sent. The retain
    // gives both branches a reference that the single release below balances.
    if (t_link != nullptr && !TQStringIsEmpty(TQNameGetString(t_link)))
        t_text = TQValueRetain(TQNameGetString(t_link));
    else if (!TQFieldExportText(this, 0, t_start, t_end, t_text))
    {
        TQErrorReset();
        return kTQMessageStatusError;
    }
    TQMessageStatus t_status = TQObjectSendMessageWithString(this, kTQLinkClickedName, t_text);
    TQValueRelease(t_text);
    return t_status;
}

bool TQFieldGetChunkFunctionRange(TQField *field, uint32_t function_id, int32_t &r_start, int32_t &r_end)
{
    r_start = r_end = 0;
    // These four ids read the click position; the other ids of their group read the pointer. So 34
    // gives the word at the click, 140 the line under the pointer, and 27 the character at the
    // click.
    bool t_click = function_id == 27 || function_id == 28 || function_id == 31 || function_id == 34;
    switch (function_id)
    {
    case 79:
    case 83:
        return field->getFoundRange(false, false, r_start, r_end);
    case 81:
        return field->getFoundRange(true, false, r_start, r_end);
    case 194:
    case 199:
        return field->getSelectedRange(false, r_start, r_end, false, false);
    case 197:
        return field->getSelectedRange(true, r_start, r_end, false, false);
    case 27:
    case 28:
    case 31:
    case 34:
    case 134:
    case 135:
    case 140:
    case 143:
    {
        // The character, word or line under the last click or the pointer.
        bool t_line = function_id == 31 || function_id == 140;
        bool t_word = function_id == 28 || function_id == 34 || function_id == 135 || function_id == 143;
        return field->locateCharAtPoint(t_click ? g_click_x : g_mouse_x, t_click ? g_click_y : g_mouse_y, t_line,
                                        t_word, false, r_start, r_end);
    }
    default:
        return false;
    }
}
