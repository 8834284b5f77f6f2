// The operations behind "create" and "clone": new objects are copies of
// the engine's template objects, so that scripts set defaults once for
// every later create. Each puts the new object's long id into "it".
#pragma once

#include "foundation/value.h"

#include <cstdint>

class TQExecContext;
class TQGroup;
class TQObject;
class TQStack;

// A top-level stack, or with a main stack one of its substacks.
void TQInterfaceExecCreateStack(TQExecContext &ctxt, TQStack *main_stack, TQStringRef name, bool invisible);
// A stack of the group's stack's size holding a copy of the group.
void TQInterfaceExecCreateStackWithGroup(TQExecContext &ctxt, TQGroup *group, TQStringRef name, bool invisible);
void TQInterfaceExecCreateScriptOnlyStack(TQExecContext &ctxt, TQStringRef name);
// After the current card of the stack (or of the default stack).
void TQInterfaceExecCreateCard(TQExecContext &ctxt, TQStringRef name, TQStack *stack, bool invisible);
// A control of the type in the container (a group or card; null: the
// default stack's current card). Classes without a template yet create
// nothing and fail without a code.
void TQInterfaceExecCreateControl(TQExecContext &ctxt, TQStringRef name, int32_t type, TQObject *container,
                                  bool invisible);
void TQInterfaceExecClone(TQExecContext &ctxt, TQObject *object, TQStringRef name, bool invisible);
// A widget of the kind in the container (group, card or null), its instance
// made for the kind; a kind that cannot be made leaves the placeholder.
void TQInterfaceExecCreateWidget(TQExecContext &ctxt, TQStringRef name, TQNameRef kind, TQObject *container,
                                 bool invisible);
// A widget from the array's "$kind" and "$state" (error 873 without them).
void TQInterfaceExecImportWidget(TQExecContext &ctxt, TQArrayRef array, TQObject *container);
// "$kind" and "$state" of a widget; the empty array for any other object.
// Null with the status at error when either cannot be made.
void TQInterfaceExecExportWidgetToArray(TQExecContext &ctxt, TQObject *object, TQArrayRef &r_array);
