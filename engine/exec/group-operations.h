// The operations behind group, ungroup, place and remove of groups. Each
// takes the running context first; failures are recorded there and change
// nothing.
#pragma once

#include "engine/objects/control/selection-list.h"
#include "engine/objects/object/chunk-objects.h"
#include "engine/script/exec-context.h"

#include <cstdint>

class TQCard;
class TQGroup;
class TQObject;

// The objects (all on one card) become the children of a group: the last
// one ungrouped, else a copy of the template group. "it" gets its long id.
void TQInterfaceExecGroupObjects(TQExecContext &ctxt, const TQObjectPart *objects, uindex_t count);
void TQInterfaceExecUngroupObject(TQExecContext &ctxt, TQGroup *group);
void TQInterfaceExecPlaceGroupOnCard(TQExecContext &ctxt, TQGroup *group, TQCard *card);
void TQInterfaceExecRemoveGroupFromCard(TQExecContext &ctxt, TQGroup *group, uint32_t part, TQCard *card);
// The selected controls into a group, whose long id goes into "it" ("it"
// is emptied when nothing was grouped); a failed check fails the statement.
void TQInterfaceExecGroupSelection(TQExecContext &ctxt);
// The first selected object, a group, is ungrouped;
// kTQExecErrorUngroupNotAGroup otherwise.
void TQInterfaceExecUngroupSelection(TQExecContext &ctxt);

// Undoes the last recorded action (a second undo redoes it).
void TQInterfaceExecUndo(TQExecContext &ctxt);
// The top stack, when there is one, is loaded again from its file.
void TQInterfaceExecRevert(TQExecContext &ctxt);
// kTQExecErrorRevertNotStack for an object that is not a stack.
void TQInterfaceExecRevertStack(TQExecContext &ctxt, TQObject *object);
