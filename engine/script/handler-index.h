// Which handler names the handler lists alive hold, kind by kind: a message
// whose name no list holds cannot be handled by any script, so its sender
// may skip walking the message path.
#pragma once

#include "engine/script/handler.h"
#include "foundation/name.h"

// Whether some handler list holds a handler of the kind and name (caseless;
// private handlers count too).
[[nodiscard]] bool TQHandlerIndexHas(TQHandlerKind kind, TQNameRef name);
// Whether a command of the name could be taken by some script: a message
// handler, or a before or after handler of the name.
[[nodiscard]] bool TQHandlerIndexHasCommand(TQNameRef name);
// Kept by the handler lists as they gain and lose handlers.
void TQHandlerIndexAdd(TQHandlerKind kind, TQNameRef name);
void TQHandlerIndexRemove(TQHandlerKind kind, TQNameRef name);
