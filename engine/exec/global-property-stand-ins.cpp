// Global property accessors of layers the engine does not hold yet: each
// fails reading with kTQExecErrorGlobalNotReadable, so a script never sees a value that nothing keeps.

#include "engine/exec/global-property-accessors.h"

#include "engine/script/exec-context.h"

namespace
{

void NotReadable(TQExecContext &ctxt)
{
    ctxt.throwError(kTQExecErrorGlobalNotReadable);
}

}  // namespace

void TQEngineGetLoadedExtensions(TQExecContext &ctxt, TQProperListRef &)
{
    NotReadable(ctxt);
}
