#include "engine/exec/stand-ins.h"

#include "engine/script/exec-context.h"

namespace
{

void NotBuilt(TQExecContext &ctxt)
{
    ctxt.status = kTQExecStatusError;
}

void NotBuilt(TQExecContext &ctxt, uint16_t code)
{
    ctxt.throwError(code);
}

}  // namespace






// ---- Legacy ----

// ---- Multimedia ----
void TQEvalRecordCompressionTypes(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQEvalRecordFormats(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQEvalRecordLoudness(TQExecContext &ctxt, int32_t &)
{
    NotBuilt(ctxt);
}

void TQMultimediaEvalSound(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}




// ---- Pasteboard ----
void TQEvalClipboard(TQExecContext &ctxt, TQNameRef &)
{
    NotBuilt(ctxt);
}

void TQPasteboardEvalDragDestination(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQPasteboardEvalDragSource(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQPasteboardEvalDropChunk(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}


// ---- Security ----

// ---- Text ----
// ---- Interface: selection, mouse, screens, measures of objects ----
// ---- Interface: keys of the transfer arrays, geometry of objects ----
void TQInterfaceEvalKeysOfClipboardData(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalKeysOfDragData(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalKeysOfRawClipboardData(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalKeysOfRawDragData(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalKeysOfFullClipboardData(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalKeysOfFullDragData(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

// ---- Interface: controls at a point ----
void TQInterfaceEvalControlAtScreenLoc(TQExecContext &ctxt, TQPoint, TQStringRef &)
{
    NotBuilt(ctxt, 777);
}
