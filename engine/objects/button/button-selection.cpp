// The chosen item of an option menu (or any menu button) as the selection
// functions describe it: its characters and line in the menu text, and its
// text.

#include "engine/objects/button/button.h"
#include "engine/script/exec-context.h"
#include "engine/script/property-ids.h"
#include "foundation/string.h"

namespace
{

// The button's number among the card's buttons.
bool ButtonNumber(TQExecContext &ctxt, TQButton *button, int32_t &r_number)
{
    return button->getIntProperty(ctxt, 0, kTQPropertyNumber, false, r_number);
}

}  // namespace

bool TQButton::getSelectedChunk(TQExecContext &ctxt, TQStringRef &r_result)
{
    TQStringRef t_text = getMenuText();
    uindex_t t_length = TQStringGetLength(t_text);
    uindex_t t_start = 0;
    for (uint32_t t_line = 1; t_line < m_menu_history && t_start <= t_length; t_line++)
    {
        uindex_t t_break;
        if (!TQStringFirstIndexOfChar(t_text, '\n', t_start, kTQStringCompareExact, t_break))
        {
            t_start = t_length + 1;
            break;
        }
        t_start = t_break + 1;
    }
    if (t_start > t_length)
        t_start = t_length;
    uindex_t t_end;
    if (!TQStringFirstIndexOfChar(t_text, '\n', t_start, kTQStringCompareExact, t_end))
        t_end = t_length;
    int32_t t_number = 0;
    if (!ButtonNumber(ctxt, this, t_number))
        return false;
    // 1-based first and last characters; an empty line ends before it starts.
    return TQStringFormat(r_result, "char %d to %d of button %d", int32_t(t_start + 1), int32_t(t_end), t_number);
}

bool TQButton::getSelectedLine(TQExecContext &ctxt, TQStringRef &r_result)
{
    int32_t t_number = 0;
    if (!ButtonNumber(ctxt, this, t_number))
        return false;
    return TQStringFormat(r_result, "line %d of button %d", int32_t(m_menu_history), t_number);
}

bool TQButton::getSelectedText(TQStringRef &r_result)
{
    if (m_entry_field != nullptr)
    {
        takeLabelFromEntryField();
        r_result = TQValueRetain(m_label);
        return true;
    }
    r_result = copyMenuLine(m_menu_history);
    return r_result != nullptr;
}
