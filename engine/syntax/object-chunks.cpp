#include "engine/syntax/object-chunks.h"

#include "engine/runtime/script-state.h"
#include "engine/script/exec-context.h"
#include "engine/syntax/chunk.h"

void TQInterfaceEvalThereIsAnObject(TQExecContext &ctxt, TQChunk &chunk, bool &r_result)
{
    TQExecStatus t_status = ctxt.status;
    TQErrorLockCount += 1;
    TQObjectPart t_object;
    chunk.getObject(ctxt, t_object, true);
    TQErrorLockCount -= 1;
    ctxt.status = t_status;
    r_result = t_object.object != nullptr;
}

void TQInterfaceEvalThereIsNotAnObject(TQExecContext &ctxt, TQChunk &chunk, bool &r_result)
{
    TQInterfaceEvalThereIsAnObject(ctxt, chunk, r_result);
    r_result = !r_result;
}
