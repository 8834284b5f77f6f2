#include "engine/exec/object-text.h"

// Fields, buttons, images and clips are not built yet, so no object holds
// text to change: every put into an object's text is refused until their
// text properties exist.

void TQInterfaceExecPutIntoField(TQExecContext &ctxt, TQStringRef, uint32_t, const TQObjectTextRange &)
{
    ctxt.throwError(kTQExecErrorFieldReplace);
}

void TQInterfaceExecPutUnicodeIntoField(TQExecContext &ctxt, TQDataRef, uint32_t, const TQObjectTextRange &)
{
    ctxt.throwError(kTQExecErrorFieldReplace);
}

void TQInterfaceExecPutIntoObjectText(TQExecContext &ctxt, TQStringRef, uint32_t, const TQObjectTextRange &)
{
    ctxt.throwError(kTQExecErrorObjectText);
}

void TQInterfaceExecPutValueIntoObjectText(TQExecContext &ctxt, TQValueRef, uint32_t, const TQObjectTextRange &)
{
    ctxt.throwError(kTQExecErrorObjectText);
}
