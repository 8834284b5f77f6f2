// The operations behind "delete" of objects and "copy" / "cut" of objects
// to a destination card, group or stack. Copying to the system clipboard
// comes with the clipboard subsystem: until then those forms fail.
#pragma once

#include "engine/objects/chunk-objects.h"

#include <cstdint>

class TQExecContext;
class TQObject;

// Execution errors of deleting, copying and cutting objects.
constexpr uint16_t kTQExecErrorCantDeleteObject = 76;
constexpr uint16_t kTQExecErrorBadCopyDestination = 124;
constexpr uint16_t kTQExecErrorCantCopyObject = 126;

// In order; the first refusal records 76 and stops (earlier ones stay
// deleted). Deleted objects wait in the current deletion-pool frame.
void TQInterfaceExecDeleteObjects(TQExecContext &ctxt, const TQObjectPart *objects, uint32_t count);

// What is selected; nothing can be yet, so it fails only when the error
// list already holds an error.
void TQInterfaceExecDeleteSelection(TQExecContext &ctxt);
void TQInterfaceExecCopyObjectsToContainer(TQExecContext &ctxt, const TQObjectPart *objects, uint32_t count,
                                           TQObject *destination, uint32_t destination_part);
void TQInterfaceExecCutObjectsToContainer(TQExecContext &ctxt, const TQObjectPart *objects, uint32_t count,
                                          TQObject *destination, uint32_t destination_part);
void TQInterfaceExecCopyOrCutObjects(TQExecContext &ctxt, const TQObjectPart *objects, uint32_t count,
                                     TQObject *destination, uint32_t destination_part, bool cut);

// Stand-ins until the system clipboard exists: they fail without a code.
void TQInterfaceExecCopyObjectsToClipboard(TQExecContext &ctxt, const TQObjectPart *objects, uint32_t count);
void TQInterfaceExecCutObjectsToClipboard(TQExecContext &ctxt, const TQObjectPart *objects, uint32_t count);
