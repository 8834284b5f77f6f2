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

// The recorder of the Linux build records nothing: its lists are empty and
// its loudness 0, each with "not supported" in the result.
void TQEvalRecordCompressionTypes(TQExecContext &ctxt, TQStringRef &r_result)
{
    TQResultSetCString(ctxt, "not supported");
    r_result = TQValueRetain(kTQEmptyString);
}

void TQEvalRecordFormats(TQExecContext &ctxt, TQStringRef &r_result)
{
    TQResultSetCString(ctxt, "not supported");
    r_result = TQValueRetain(kTQEmptyString);
}

void TQEvalRecordLoudness(TQExecContext &ctxt, int32_t &r_result)
{
    TQResultSetCString(ctxt, "not supported");
    r_result = 0;
}
