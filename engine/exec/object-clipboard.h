// The operations behind "delete" of objects, "copy" / "cut" of objects to a
// destination card, group or stack or to the system clipboard, and "paste"
// of objects from it.
#pragma once

#include "engine/objects/object/chunk-objects.h"

#include <cstdint>

class TQExecContext;
class TQObject;

// In order; the first refusal records kTQExecErrorCannotDeleteObject and stops (earlier ones stay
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

// The objects pickled onto the system clipboard (no pickle:
// kTQExecErrorOutOfMemory; the
// clipboard refusing: "unable to write to clipboard" in the result). Cut then
// deletes them as TQInterfaceExecDeleteObjects does.
void TQInterfaceExecCopyObjectsToClipboard(TQExecContext &ctxt, const TQObjectPart *objects, uint32_t count);
void TQInterfaceExecCutObjectsToClipboard(TQExecContext &ctxt, const TQObjectPart *objects, uint32_t count);

// The clipboard's text into the focused field, or its objects (unpickled all
// or nothing) onto the default stack, whatever the tool: "it" gets the long
// id of the last object pasted; nothing pasted puts "can't paste (empty
// clipboard or locked destination)" into the result.
void TQInterfaceExecPaste(TQExecContext &ctxt);
