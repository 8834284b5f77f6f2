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
void TQTextEvalFontLanguage(TQExecContext &ctxt, TQStringRef, TQNameRef &)
{
    NotBuilt(ctxt, 908);
}

void TQTextEvalFontSizes(TQExecContext &ctxt, TQStringRef, TQStringRef &)
{
    NotBuilt(ctxt, 215);
}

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

// ---- Interface: controls at a point; fonts ----
void TQInterfaceEvalControlAtLoc(TQExecContext &ctxt, TQPoint, TQStringRef &)
{
    NotBuilt(ctxt, 777);
}

void TQInterfaceEvalControlAtScreenLoc(TQExecContext &ctxt, TQPoint, TQStringRef &)
{
    NotBuilt(ctxt, 777);
}

void TQInterfaceEvalFontNames(TQExecContext &ctxt, TQStringRef, TQStringRef &)
{
    NotBuilt(ctxt, 214);
}

void TQInterfaceEvalFontStyles(TQExecContext &ctxt, TQStringRef, uint32_t, TQStringRef &)
{
    NotBuilt(ctxt, 217);
}

// ---- Interface: measures of text, radio families ----
void TQInterfaceEvalMeasureText(TQExecContext &ctxt, TQObject *, uint32_t, TQStringRef, TQStringRef, bool,
                                TQStringRef &)
{
    NotBuilt(ctxt, 797);
}

void TQInterfaceEvalSelectedButton(TQExecContext &ctxt, bool, int32_t, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalSelectedButtonOfObject(TQExecContext &ctxt, bool, int32_t, TQObject *, uint32_t, TQStringRef &)
{
    NotBuilt(ctxt, 527);
}
