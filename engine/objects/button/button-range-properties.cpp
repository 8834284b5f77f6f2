// A button's menu lines as ranges: checking, unchecking, disabling and enabling
// them.
#include "engine/objects/button/button-range-properties.h"

#include "engine/objects/control/control.h"
#include "engine/objects/object/object.h"
#include "engine/objects/object/property-entries.h"
#include "engine/script/exec-context.h"
#include "engine/script/property-ids.h"
#include "foundation/string.h"

#include <algorithm>

namespace
{

// The mark letter's new value, or 0 when the change leaves it.
unichar_t NewMark(unichar_t mark, bool hilite)
{
    if (hilite)
        return mark == 'n' ? 'c' : mark == 'u' ? 'r' : 0;
    return mark == 'c' ? 'n' : mark == 'r' ? 'u' : 0;
}

}  // namespace

void TQButtonChangeMenuItem(TQExecContext &ctxt, TQObject *object, uint32_t part_id, uindex_t line_start,
                            TQMenuItemChange change)
{
    TQObject *t_object = object;
    if (t_object == nullptr)
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    TQStringRef t_text = nullptr;
    if (!t_object->getStringProperty(ctxt, part_id, kTQPropertyText, false, t_text))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    TQStringRef t_mutable = nullptr;
    if (!TQStringMutableCopyAndRelease(t_text, t_mutable))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    const uindex_t t_length = TQStringGetLength(t_mutable);
    const uindex_t t_start = line_start;
    bool t_store = false;
    bool t_ok = true;
    bool t_paren = t_start < t_length && TQStringGetCharAtIndex(t_mutable, t_start) == '(';
    switch (change)
    {
    case TQMenuItemChange::kEnable:
        if (t_paren)
        {
            t_ok = TQStringRemove(t_mutable, TQRange{t_start, 1});
            t_store = true;
        }
        break;
    case TQMenuItemChange::kDisable:
        // Past the end there is no line to disable.
        if (!t_paren && t_start <= t_length)
        {
            t_ok = TQStringInsertChar(t_mutable, t_start, '(');
            t_store = true;
        }
        break;
    case TQMenuItemChange::kHilite:
    case TQMenuItemChange::kUnhilite:
    {
        // A mark position past the text (an empty last line, a lone "(")
        // holds no letter: nothing changes.
        uindex_t t_at = t_start + (t_paren ? 2 : 1);
        if (t_at >= t_length)
            break;
        unichar_t t_mark = NewMark(TQStringGetCharAtIndex(t_mutable, t_at), change == TQMenuItemChange::kHilite);
        if (t_mark != 0)
        {
            t_ok = TQStringRemove(t_mutable, TQRange{t_at, 1}) && TQStringInsertChar(t_mutable, t_at, t_mark);
            t_store = true;
        }
        break;
    }
    }
    if (t_ok && t_store)
        (void)t_object->setStringPropertyTyped(ctxt, part_id, kTQPropertyText, false, t_mutable);
    else if (!t_ok)
        ctxt.status = kTQExecStatusError;
    TQValueRelease(t_mutable);
}

namespace
{

template <TQMenuItemChange kOn, TQMenuItemChange kOff>
void SetMenuItem(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    bool t_on = *static_cast<const bool *>(native);
    TQButtonChangeMenuItem(ctxt, target.object, target.part_id, uindex_t(std::max(target.start, 0)),
                           t_on ? kOn : kOff);
}

TQPropertyInfo LineRow(uint32_t id, TQPropertySetPlain set)
{
    TQPropertyInfo t_info = tq_property_entries::Entry(id, kTQPropertyTypeBool, nullptr, set);
    t_info.chunk = 2;
    return t_info;
}

// Lines are set, never read: the menu text itself tells.
const TQPropertyInfo kButtonRangeEntries[] = {
    LineRow(kTQPropertyHilite, SetMenuItem<TQMenuItemChange::kHilite, TQMenuItemChange::kUnhilite>),
    LineRow(kTQPropertyDisabled, SetMenuItem<TQMenuItemChange::kDisable, TQMenuItemChange::kEnable>),
    LineRow(kTQPropertyEnabled, SetMenuItem<TQMenuItemChange::kEnable, TQMenuItemChange::kDisable>),
};

}  // namespace

const TQPropertyTable kTQButtonRangePropertyTable = {
    &kTQControlPropertyTable, uint32_t(sizeof(kButtonRangeEntries) / sizeof(kButtonRangeEntries[0])),
    kButtonRangeEntries};
