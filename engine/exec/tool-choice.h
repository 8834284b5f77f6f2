// The current tool and the resets of the authoring side: cursors and the
// template objects that "create" copies.
#pragma once

#include "engine/script/exec-context.h"

#include <cstdint>

// By code (a tool number above 0), else by a name whose first three
// characters are those of a tool's; kTQExecErrorNoSuchTool for anything
// else.
void TQInterfaceExecChooseTool(TQExecContext &ctxt, TQStringRef name, uint32_t code);
void TQInterfaceExecResetCursors(TQExecContext &ctxt);
// The template of a reset word (4 audio clip to 15 video clip) becomes a
// fresh default object.
void TQInterfaceExecResetTemplate(TQExecContext &ctxt, uint32_t kind);
