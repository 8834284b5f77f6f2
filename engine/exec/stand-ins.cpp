#include "engine/exec/stand-ins.h"

#include "engine/script/exec-context.h"

namespace
{

void NotBuilt(TQExecContext &ctxt, uint16_t code)
{
    ctxt.throwError(code);
}

}  // namespace






// ---- Legacy ----





// ---- Pasteboard ----


// ---- Security ----

// ---- Text ----
// ---- Interface: selection, mouse, screens, measures of objects ----
// ---- Interface: keys of the transfer arrays, geometry of objects ----
// ---- Interface: controls at a point ----
void TQInterfaceEvalControlAtScreenLoc(TQExecContext &ctxt, TQPoint, TQStringRef &)
{
    NotBuilt(ctxt, kTQExecErrorControlAtLocBadPoint);
}
