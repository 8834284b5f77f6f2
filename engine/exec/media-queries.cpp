#include "engine/exec/media-queries.h"

#include "engine/script/exec-context.h"

// Players come with their class: no video clip can play yet, so none is
// listed.
void TQEvalMovie(TQExecContext &, TQStringRef &r_result)
{
    r_result = TQValueRetain(TQSTR("done"));
}

void TQEvalQtEffects(TQExecContext &, TQStringRef &r_result)
{
    r_result = TQValueRetain(kTQEmptyString);
}

void TQEvalQtVersion(TQExecContext &, TQStringRef &r_result)
{
    r_result = TQValueRetain(TQSTR("2.0"));
}
