// The operations behind "enable", "disable", "hilite" and "unhilite" of
// objects and of menu items (lines of a button's text), and "select" of a
// button's text.
#pragma once

#include "engine/exec/object-text.h"
#include "engine/objects/object/chunk-objects.h"
#include "engine/runtime/geometry.h"
#include "engine/script/exec-context.h"
#include "foundation/string.h"

#include <cstdint>

class TQObject;

void TQInterfaceExecEnableObject(TQExecContext &ctxt, TQObject *object, uint32_t part_id);
void TQInterfaceExecDisableObject(TQExecContext &ctxt, TQObject *object, uint32_t part_id);
void TQInterfaceExecHiliteObject(TQExecContext &ctxt, TQObject *object, uint32_t part_id);
void TQInterfaceExecUnhiliteObject(TQExecContext &ctxt, TQObject *object, uint32_t part_id);

// The menu item is the line of the button's text that starts at the range's
// start: a leading "(" disables it, and the letter after "!" marks it.
void TQInterfaceExecEnableMenuItem(TQExecContext &ctxt, const TQObjectTextRange &range);
void TQInterfaceExecDisableMenuItem(TQExecContext &ctxt, const TQObjectTextRange &range);
void TQInterfaceExecHiliteMenuItem(TQExecContext &ctxt, const TQObjectTextRange &range);
void TQInterfaceExecUnhiliteMenuItem(TQExecContext &ctxt, const TQObjectTextRange &range);

// Picks the first menu item; in an open combo box selects its entry field's
// text.
void TQInterfaceExecSelectAllTextOfButton(TQExecContext &ctxt, TQObject *button, uint32_t part_id);
// Picks the menu item whose line holds the range's start.
void TQInterfaceExecSelectTextOfButton(TQExecContext &ctxt, uint32_t preposition, const TQObjectTextRange &range);

// "control n" (its layer) of the control at the point of the default
// stack's current card; empty over the card itself.
void TQInterfaceEvalControlAtLoc(TQExecContext &ctxt, TQPoint point, TQStringRef &r_result);
// The long id of the control under a point of the screen, the card's over
// empty card space; empty outside every stack window.
void TQInterfaceEvalControlAtScreenLoc(TQExecContext &ctxt, TQPoint point, TQStringRef &r_result);

// The hilited button of a radio family on the default stack's current card
// (or among its background buttons), or on the card or stack given.
void TQInterfaceEvalSelectedButton(TQExecContext &ctxt, bool background, int32_t family, TQStringRef &r_result);
void TQInterfaceEvalSelectedButtonOfObject(TQExecContext &ctxt, bool background, int32_t family, TQObject *object,
                                           uint32_t part, TQStringRef &r_result);

// Clears the selection of objects.
void TQInterfaceExecSelectEmpty(TQExecContext &ctxt);
// The objects become the selection, in order; a closed one records
// kTQExecErrorSelectClosedField and is passed over.
void TQInterfaceExecSelectObjects(TQExecContext &ctxt, const TQObjectPart *objects, uint32_t count);
// These copy and cut the focused field's selected text, else the edited
// image's selection, else the selected objects; with nothing selected they
// fail only when an error was recorded.
void TQInterfaceExecCopySelection(TQExecContext &ctxt);
void TQInterfaceExecCutSelection(TQExecContext &ctxt);
