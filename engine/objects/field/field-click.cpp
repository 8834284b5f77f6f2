// The text at the last click in a field: a character, a word or a line,
// for the script functions that describe what was clicked.
#include "engine/objects/field/field.h"

#include "engine/runtime/event-queue.h"

bool TQField::locateCharAtClick(bool whole_line, bool word, bool include_break, int32_t &r_start, int32_t &r_end)
{
    r_start = r_end = 0;
    if (getOpenCount() == 0 || m_paragraphs == nullptr)
        return false;
    int32_t x = g_click_x, y = g_click_y;
    // Below the last line nothing is hit.
    int32_t t_total = TQFieldCountUnits(m_paragraphs);
    TQRectangle t_last = getCaretRect(t_total);
    if (y >= t_last.y + t_last.height)
        return false;
    hitTestPoint(x, y, whole_line, word, include_break, r_start, r_end);
    if (whole_line || word)
        return whole_line || r_start < r_end;
    // The character whose box holds x: the boundary found may lie after it.
    int32_t t_at = r_start;
    if (t_at > 0 && getCaretRect(t_at).x > x)
        t_at--;
    TQRectangle t_here = getCaretRect(t_at);
    TQRectangle t_next = getCaretRect(t_at + 1);
    if (t_at >= t_total || t_next.y != t_here.y)
        return false;
    r_start = t_at;
    r_end = t_at + 1;
    return true;
}
