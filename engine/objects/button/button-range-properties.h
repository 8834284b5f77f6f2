// A button's lines as menu items: checking, unchecking, disabling and
// enabling one, for the menu-item commands and for the button's rows of a
// line's hilite, disabled and enabled.
#pragma once

#include "engine/objects/object/property-table.h"
#include "foundation/value.h"

#include <cstdint>

class TQExecContext;
class TQObject;

enum class TQMenuItemChange
{
    kEnable,
    kDisable,
    kHilite,
    kUnhilite,
};

// Changes the line of the object's text that starts at line_start: a "("
// before it disables it; the mark letter after it ("n"/"c", "u"/"r")
// checks it. A line past the text changes nothing.
void TQButtonChangeMenuItem(TQExecContext &ctxt, TQObject *object, uint32_t part_id, uindex_t line_start,
                            TQMenuItemChange change);

// Parent of the button's own table; its parent is the control's.
extern const TQPropertyTable kTQButtonRangePropertyTable;
