#include "engine/exec/object-text.h"

#include "engine/objects/image-object.h"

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

void TQInterfaceExecPutIntoObjectText(TQExecContext &ctxt, TQStringRef text, uint32_t mode,
                                      const TQObjectTextRange &range)
{
    if (TQImagePutContent(ctxt, range.object, range.chunk_type, mode, text))
        return;
    ctxt.throwError(kTQExecErrorObjectText);
}

void TQInterfaceExecPutValueIntoObjectText(TQExecContext &ctxt, TQValueRef value, uint32_t mode,
                                           const TQObjectTextRange &range)
{
    if (TQImagePutContent(ctxt, range.object, range.chunk_type, mode, value))
        return;
    ctxt.throwError(kTQExecErrorObjectText);
}
