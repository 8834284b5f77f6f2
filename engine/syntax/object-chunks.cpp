/*
 * Resolves object references without letting a failed lookup surface as a script error, both for
 * chunks already parsed and for references given as text. The text route parses a temporary chunk
 * and resolves it in a copied or new context, while the chunk route uses the caller's context and
 * puts its status back. Both raise the shared TQErrorLockCount around the work, so each raise has
 * to be matched by a lowering on the way out.
 */
#include "engine/syntax/object-chunks.h"

#include "engine/objects/object/object.h"
#include "engine/runtime/object-text.h"
#include "engine/runtime/script-state.h"
#include "engine/script/exec-context.h"
#include "engine/script/lexer.h"
#include "engine/syntax/chunk.h"

#include <new>

namespace
{

void ResolveIn(TQExecContext &ctxt, TQStringRef text, bool strict, TQObjectTextTarget &r_target)
{
    // From here there is no early return, because the lock count, the chunk and the lexer are all
    // put right at the end. In strict mode, text left over after the reference leaves parsed true
    // and object null, so parsed alone does not mean an object was found.
    TQErrorLockCount++;
    TQScriptLexer t_lexer;
    TQChunk *t_chunk = t_lexer.initWithString(text) ? new (std::nothrow) TQChunk(kTQChunkKindObject) : nullptr;
    r_target.parsed = t_chunk != nullptr && t_chunk->parse(t_lexer, false) == 1;
    TQSymbolType t_type;
    // Only a reference that parsed, wholly when strict, names an object.
    if (r_target.parsed && (!strict || t_lexer.next(t_type) != kTQLexToken))
    {
        TQObjectPart t_found;
        t_chunk->getObject(ctxt, t_found, true);
        if (!ctxt.isFailed() && t_found.object != nullptr)
        {
            r_target.object = t_found.object;
            r_target.handle = t_found.object->getHandle();
            r_target.part_id = t_found.part_id;
        }
    }
    TQErrorLockCount--;
    delete t_chunk;
    t_lexer.finalize();
}

bool ResolveObjectText(TQExecContext *context, TQStringRef text, bool strict, TQObjectTextTarget &r_target)
{
    r_target = TQObjectTextTarget{};
    if (context != nullptr)
    {
        // Resolving works on a copy, so a failed status lands there and the caller's context needs
        // no restoring.
        TQExecContext t_ctxt(*context);
        ResolveIn(t_ctxt, text, strict, r_target);
    }
    else
    {
        TQExecContext t_ctxt;
        ResolveIn(t_ctxt, text, strict, r_target);
    }
    return r_target.object != nullptr;
}

}  // namespace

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

void TQSyntaxInstallObjectText()
{
    // The seam is handed over by address, so it is static and outlives this call.
    static const TQObjectTextSeam s_seam = {ResolveObjectText};
    TQObjectTextSetSeam(&s_seam);
}
