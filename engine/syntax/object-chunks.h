// Object chunks asked about rather than used: whether one names an object.
#pragma once

class TQChunk;
class TQExecContext;

// Whether the chunk names an object, resolved with every error suppressed:
// nothing is recorded and the context's status is left as it was.
void TQInterfaceEvalThereIsAnObject(TQExecContext &ctxt, TQChunk &chunk, bool &r_result);
void TQInterfaceEvalThereIsNotAnObject(TQExecContext &ctxt, TQChunk &chunk, bool &r_result);
