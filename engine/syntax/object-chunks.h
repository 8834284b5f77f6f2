// Object chunks asked about rather than used: whether one names an object,
// and object references read from text, which this floor answers for the
// floors below it.
#pragma once

class TQChunk;
class TQExecContext;

// Whether the chunk names an object, resolved with every error suppressed:
// nothing is recorded and the context's status is left as it was.
void TQInterfaceEvalThereIsAnObject(TQExecContext &ctxt, TQChunk &chunk, bool &r_result);
void TQInterfaceEvalThereIsNotAnObject(TQExecContext &ctxt, TQChunk &chunk, bool &r_result);

// Installs the object-text reader (engine/runtime/object-text.h).
void TQSyntaxInstallObjectText();
