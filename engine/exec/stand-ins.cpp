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

void TQInterfaceEvalMenuObject(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQInterfaceEvalMouseColor(TQExecContext &ctxt, TQColor &)
{
    NotBuilt(ctxt);
}

// ---- Legacy ----
void TQEvalHeapSpace(TQExecContext &ctxt, int32_t &)
{
    NotBuilt(ctxt);
}

void TQEvalMenus(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQEvalScreenType(TQExecContext &ctxt, TQNameRef &)
{
    NotBuilt(ctxt);
}

void TQEvalScreenVendor(TQExecContext &ctxt, TQNameRef &)
{
    NotBuilt(ctxt);
}

void TQEvalStackSpace(TQExecContext &ctxt, int32_t &)
{
    NotBuilt(ctxt);
}

void TQEvalHasMemory(TQExecContext &ctxt, uint32_t, bool &)
{
    NotBuilt(ctxt, 244);
}

void TQEvalIsNumber(TQExecContext &ctxt, TQStringRef, bool &)
{
    NotBuilt(ctxt, 273);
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

// ---- Security ----
void TQSecurityEvalAlternateLanguages(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQSecurityEvalCipherNames(TQExecContext &ctxt, TQStringRef &)
{
    NotBuilt(ctxt);
}

void TQSecurityEvalEncrypt(TQExecContext &ctxt, TQStringRef, TQStringRef &)
{
    NotBuilt(ctxt, 180);
}

void TQSecurityEvalRandomBytes(TQExecContext &ctxt, uint32_t, TQDataRef &)
{
    NotBuilt(ctxt, 717);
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
void TQInterfaceEvalTextHeightSum(TQExecContext &ctxt, TQObject *, uint32_t, int32_t &)
{
    NotBuilt(ctxt, 590);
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
