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


// ---- Files ----
void TQFilesEvalDriverNames(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQFilesEvalDrives(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQFilesEvalAliasReference(TQExecContext &ctxt, TQStringRef, TQStringRef &)
{
    NotBuilt(ctxt, 13);
}

void TQFilesEvalLongFilePath(TQExecContext &ctxt, TQStringRef, TQStringRef &)
{
    NotBuilt(ctxt, 295);
}

void TQFilesEvalShortFilePath(TQExecContext &ctxt, TQStringRef, TQStringRef &)
{
    NotBuilt(ctxt, 542);
}

void TQFilesEvalSpecialFolderPath(TQExecContext &ctxt, TQStringRef, TQStringRef &)
{
    NotBuilt(ctxt, 553);
}

void TQFilesEvalDeleteRegistry(TQExecContext &ctxt, TQStringRef, bool &)
{
    NotBuilt(ctxt, 537);
}

void TQFilesEvalListRegistry(TQExecContext &ctxt, TQStringRef, TQStringRef &)
{
    NotBuilt(ctxt, 537);
}



// ---- Interface ----
void TQInterfaceEvalCapsLockKey(TQExecContext &ctxt, TQNameRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalClickChar(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalClickCharChunk(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalClickChunk(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalClickField(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalClickH(TQExecContext &ctxt, int32_t &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalClickLine(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalClickLoc(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalClickStack(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalClickText(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalClickV(TQExecContext &ctxt, int32_t &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalColorNames(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalCommandKey(TQExecContext &ctxt, TQNameRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalControlKey(TQExecContext &ctxt, TQNameRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalFocusedObject(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalFoundChunk(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalFoundField(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalFoundLine(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalFoundLoc(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalFoundText(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalKeysDown(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalMainStacks(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalMouseChar(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalMouseCharChunk(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalMouseChunk(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalMouseClick(TQExecContext &ctxt, bool &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalMouseColor(TQExecContext &ctxt, TQColor &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalMouseControl(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalMouseH(TQExecContext &ctxt, int32_t &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalMouseLine(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalMouseLoc(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalMouseStack(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalMouseText(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalMouseV(TQExecContext &ctxt, int32_t &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalMovingControls(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalOptionKey(TQExecContext &ctxt, TQNameRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalScreenColors(TQExecContext &ctxt, double &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalScreenDepth(TQExecContext &ctxt, int32_t &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalScreenLoc(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalScreenName(TQExecContext &ctxt, TQNameRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalSelectedField(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalSelectedImage(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalSelectedObject(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalShiftKey(TQExecContext &ctxt, TQNameRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalStacks(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalWaitDepth(TQExecContext &ctxt, int32_t &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalEventCapsLockKey(TQExecContext &ctxt, TQNameRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalEventCommandKey(TQExecContext &ctxt, TQNameRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalEventControlKey(TQExecContext &ctxt, TQNameRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalEventOptionKey(TQExecContext &ctxt, TQNameRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalEventShiftKey(TQExecContext &ctxt, TQNameRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceExecFlushEvents(TQExecContext &ctxt, TQNameRef, TQStringRef &)
{
    NotBuilt(ctxt, 212);
}

void TQInterfaceEvalGlobalLoc(TQExecContext &ctxt, TQPoint, TQPoint &)
{
    NotBuilt(ctxt, 225);
}

void TQInterfaceEvalLocalLoc(TQExecContext &ctxt, TQPoint, TQPoint &)
{
    NotBuilt(ctxt, 290);
}


// ---- Multimedia ----
void TQEvalMovie(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQEvalQtEffects(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQEvalQtVersion(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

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


// ---- Network ----
void TQEvalCachedUrls(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQEvalDnsServers(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQEvalHostName(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQEvalOpenSockets(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQEvalHostAddress(TQExecContext &ctxt, TQNameRef, TQStringRef &)
{
    NotBuilt(ctxt, 247);
}

void TQEvalHostAddressToName(TQExecContext &ctxt, TQStringRef, TQStringRef &)
{
    NotBuilt(ctxt, 248);
}

void TQEvalPeerAddress(TQExecContext &ctxt, TQNameRef, TQStringRef &)
{
    NotBuilt(ctxt, 247);
}

void TQEvalUrlStatus(TQExecContext &ctxt, TQStringRef, TQStringRef &)
{
    NotBuilt(ctxt, 616);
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


// ---- Text ----
void TQTextEvalFontLanguage(TQExecContext &ctxt, TQStringRef, TQNameRef &)
{
    NotBuilt(ctxt, 908);
}

void TQTextEvalFontSizes(TQExecContext &ctxt, TQStringRef, TQStringRef &)
{
    NotBuilt(ctxt, 215);
}

// ---- Filters ----
void TQFiltersEvalUniEncodeWithLanguage(TQExecContext &ctxt, TQNameRef, TQDataRef, TQDataRef &)
{
    NotBuilt(ctxt, 611);
}

void TQFiltersEvalUniDecodeWithLanguage(TQExecContext &ctxt, TQNameRef, TQDataRef, TQDataRef &)
{
    NotBuilt(ctxt, 609);
}

// ---- Interface: selection, mouse, screens, measures of objects ----
void TQInterfaceEvalSelectedChunk(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalSelectedChunkOf(TQExecContext &ctxt, TQObject *, uint32_t, TQStringRef &)
{
    NotBuilt(ctxt, 525);
}

void TQInterfaceEvalSelectedLine(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalSelectedLineOf(TQExecContext &ctxt, TQObject *, uint32_t, TQStringRef &)
{
    NotBuilt(ctxt, 525);
}

void TQInterfaceEvalSelectedLoc(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalSelectedLocOf(TQExecContext &ctxt, TQObject *, uint32_t, TQStringRef &)
{
    NotBuilt(ctxt, 525);
}

void TQInterfaceEvalSelectedText(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalSelectedTextOf(TQExecContext &ctxt, TQObject *, uint32_t, TQStringRef &)
{
    NotBuilt(ctxt, 525);
}

void TQInterfaceEvalTopStackAt(TQExecContext &ctxt, uint32_t, TQStringRef &)
{
    NotBuilt(ctxt, 598);
}

void TQInterfaceEvalScreenRect(TQExecContext &ctxt, bool, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalMouse(TQExecContext &ctxt, uint32_t, TQNameRef &)
{
    NotBuilt(ctxt, 323);
}

// ---- Files: resource forks ----
void TQFilesEvalCopyResource(TQExecContext &ctxt, TQStringRef, TQStringRef, TQStringRef, TQStringRef, TQStringRef &)
{
    NotBuilt(ctxt, 509);
}

void TQFilesEvalCopyResourceWithNewId(TQExecContext &ctxt, TQStringRef, TQStringRef, TQStringRef, TQStringRef,
                                      TQStringRef, TQStringRef &)
{
    NotBuilt(ctxt, 509);
}

void TQFilesEvalDeleteResource(TQExecContext &ctxt, TQStringRef, TQStringRef, TQStringRef, TQStringRef &)
{
    NotBuilt(ctxt, 509);
}

void TQFilesEvalGetResource(TQExecContext &ctxt, TQStringRef, TQStringRef, TQStringRef, TQStringRef &)
{
    NotBuilt(ctxt, 509);
}

void TQFilesEvalGetResources(TQExecContext &ctxt, TQStringRef, TQStringRef &)
{
    NotBuilt(ctxt, 509);
}

void TQFilesEvalGetResourcesOfType(TQExecContext &ctxt, TQStringRef, TQStringRef, TQStringRef &)
{
    NotBuilt(ctxt, 509);
}

void TQFilesEvalSetResource(TQExecContext &ctxt, TQStringRef, TQStringRef, TQStringRef, TQStringRef, TQStringRef,
                            TQStringRef, TQStringRef &)
{
    NotBuilt(ctxt, 509);
}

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

void TQInterfaceEvalWithin(TQExecContext &ctxt, TQObject *, uint32_t, TQPoint, bool &)
{
    NotBuilt(ctxt, 628);
}

void TQInterfaceEvalIntersectBounds(TQExecContext &ctxt, TQObject *, uint32_t, TQObject *, uint32_t, bool &)
{
    NotBuilt(ctxt, 267);
}

void TQInterfaceEvalIntersect(TQExecContext &ctxt, TQObject *, uint32_t, TQObject *, uint32_t, TQStringRef, bool &)
{
    NotBuilt(ctxt, 747);
}

// ---- System ----
void TQSystemEvalMciSendString(TQExecContext &ctxt, TQStringRef, TQStringRef &)
{
    NotBuilt(ctxt, 307);
}

void TQSystemEvalHostNameToAddress(TQExecContext &ctxt, TQStringRef, TQNameRef, TQStringRef &)
{
    NotBuilt(ctxt, 250);
}

void TQSystemEvalHttpProxyForUrl(TQExecContext &ctxt, TQStringRef, TQStringRef, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQSystemEvalHttpProxyForUrlWithScript(TQExecContext &ctxt, TQStringRef, TQStringRef, TQStringRef, TQStringRef &)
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

// ---- Files: registry ----
void TQFilesEvalSetRegistry(TQExecContext &ctxt, TQStringRef, TQStringRef, bool &)
{
    NotBuilt(ctxt, 537);
}

void TQFilesEvalSetRegistryWithType(TQExecContext &ctxt, TQStringRef, TQStringRef, TQStringRef, bool &)
{
    NotBuilt(ctxt, 537);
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

void TQFilesEvalQueryRegistry(TQExecContext &ctxt, TQStringRef, TQValueRef &)
{
    NotBuilt(ctxt, 468);
}

void TQFilesEvalQueryRegistryWithType(TQExecContext &ctxt, TQStringRef, TQValueRef &, TQStringRef &)
{
    NotBuilt(ctxt, 468);
}
