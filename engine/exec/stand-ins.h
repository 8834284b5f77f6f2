// Operations of built-in functions whose subsystems are not built yet. Each
// fails through the context and produces nothing: one with a parameter
// records that parameter's execution error code, one without leaves the
// status failed for its caller to report. The subsystem that builds an
// operation replaces its line here.
#pragma once

#include "engine/exec/files.h"
#include "engine/runtime/ui-driver.h"
#include "foundation/value.h"

#include <cstdint>

class TQExecContext;

// ---- Files ----
void TQFilesEvalDriverNames(TQExecContext &ctxt, TQStringRef &r_result);
void TQFilesEvalDrives(TQExecContext &ctxt, TQStringRef &r_result);
void TQFilesEvalAliasReference(TQExecContext &ctxt, TQStringRef parameter, TQStringRef &r_result);
void TQFilesEvalLongFilePath(TQExecContext &ctxt, TQStringRef parameter, TQStringRef &r_result);
void TQFilesEvalShortFilePath(TQExecContext &ctxt, TQStringRef parameter, TQStringRef &r_result);
void TQFilesEvalSpecialFolderPath(TQExecContext &ctxt, TQStringRef parameter, TQStringRef &r_result);
void TQFilesEvalDeleteRegistry(TQExecContext &ctxt, TQStringRef parameter, bool &r_result);
void TQFilesEvalListRegistry(TQExecContext &ctxt, TQStringRef parameter, TQStringRef &r_result);

// ---- Interface ----
void TQInterfaceEvalCapsLockKey(TQExecContext &ctxt, TQNameRef &r_result);
void TQInterfaceEvalClickChar(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalClickCharChunk(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalClickChunk(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalClickField(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalClickH(TQExecContext &ctxt, int32_t &r_result);
void TQInterfaceEvalClickLine(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalClickLoc(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalClickStack(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalClickText(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalClickV(TQExecContext &ctxt, int32_t &r_result);
void TQInterfaceEvalColorNames(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalCommandKey(TQExecContext &ctxt, TQNameRef &r_result);
void TQInterfaceEvalControlKey(TQExecContext &ctxt, TQNameRef &r_result);
void TQInterfaceEvalFocusedObject(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalFoundChunk(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalFoundField(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalFoundLine(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalFoundLoc(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalFoundText(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalKeysDown(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalMainStacks(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalMouseChar(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalMouseCharChunk(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalMouseChunk(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalMouseClick(TQExecContext &ctxt, bool &r_result);
void TQInterfaceEvalMouseColor(TQExecContext &ctxt, TQColor &r_result);
void TQInterfaceEvalMouseControl(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalMouseH(TQExecContext &ctxt, int32_t &r_result);
void TQInterfaceEvalMouseLine(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalMouseLoc(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalMouseStack(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalMouseText(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalMouseV(TQExecContext &ctxt, int32_t &r_result);
void TQInterfaceEvalMovingControls(TQExecContext &ctxt, TQStringRef &r_result);
// Built in card-navigation.cpp; declared here for the function table.
void TQInterfaceEvalOpenStacks(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalOptionKey(TQExecContext &ctxt, TQNameRef &r_result);
void TQInterfaceEvalScreenColors(TQExecContext &ctxt, double &r_result);
void TQInterfaceEvalScreenDepth(TQExecContext &ctxt, int32_t &r_result);
void TQInterfaceEvalScreenLoc(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalScreenName(TQExecContext &ctxt, TQNameRef &r_result);
void TQInterfaceEvalSelectedField(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalSelectedImage(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalSelectedObject(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalShiftKey(TQExecContext &ctxt, TQNameRef &r_result);
void TQInterfaceEvalStacks(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalWaitDepth(TQExecContext &ctxt, int32_t &r_result);
void TQInterfaceEvalEventCapsLockKey(TQExecContext &ctxt, TQNameRef &r_result);
void TQInterfaceEvalEventCommandKey(TQExecContext &ctxt, TQNameRef &r_result);
void TQInterfaceEvalEventControlKey(TQExecContext &ctxt, TQNameRef &r_result);
void TQInterfaceEvalEventOptionKey(TQExecContext &ctxt, TQNameRef &r_result);
void TQInterfaceEvalEventShiftKey(TQExecContext &ctxt, TQNameRef &r_result);
void TQInterfaceExecFlushEvents(TQExecContext &ctxt, TQNameRef parameter, TQStringRef &r_result);
void TQInterfaceEvalGlobalLoc(TQExecContext &ctxt, TQPoint parameter, TQPoint &r_result);
void TQInterfaceEvalLocalLoc(TQExecContext &ctxt, TQPoint parameter, TQPoint &r_result);

// ---- Multimedia ----
void TQEvalMovie(TQExecContext &ctxt, TQStringRef &r_result);
void TQEvalQtEffects(TQExecContext &ctxt, TQStringRef &r_result);
void TQEvalQtVersion(TQExecContext &ctxt, TQStringRef &r_result);
void TQEvalRecordCompressionTypes(TQExecContext &ctxt, TQStringRef &r_result);
void TQEvalRecordFormats(TQExecContext &ctxt, TQStringRef &r_result);
void TQEvalRecordLoudness(TQExecContext &ctxt, int32_t &r_result);
void TQMultimediaEvalSound(TQExecContext &ctxt, TQStringRef &r_result);

// ---- Network ----
void TQEvalCachedUrls(TQExecContext &ctxt, TQStringRef &r_result);
void TQEvalDnsServers(TQExecContext &ctxt, TQStringRef &r_result);
void TQEvalHostName(TQExecContext &ctxt, TQStringRef &r_result);
void TQEvalOpenSockets(TQExecContext &ctxt, TQStringRef &r_result);
void TQEvalHostAddress(TQExecContext &ctxt, TQNameRef parameter, TQStringRef &r_result);
void TQEvalHostAddressToName(TQExecContext &ctxt, TQStringRef parameter, TQStringRef &r_result);
void TQEvalPeerAddress(TQExecContext &ctxt, TQNameRef parameter, TQStringRef &r_result);
void TQEvalUrlStatus(TQExecContext &ctxt, TQStringRef parameter, TQStringRef &r_result);

// ---- Pasteboard ----
void TQEvalClipboard(TQExecContext &ctxt, TQNameRef &r_result);
void TQPasteboardEvalDragDestination(TQExecContext &ctxt, TQStringRef &r_result);
void TQPasteboardEvalDragSource(TQExecContext &ctxt, TQStringRef &r_result);
void TQPasteboardEvalDropChunk(TQExecContext &ctxt, TQStringRef &r_result);

// ---- Text ----
void TQTextEvalFontLanguage(TQExecContext &ctxt, TQStringRef parameter, TQNameRef &r_result);
void TQTextEvalFontSizes(TQExecContext &ctxt, TQStringRef parameter, TQStringRef &r_result);

// ---- Filters ----
// The language-tagged forms of uniEncode and uniDecode.
void TQFiltersEvalUniEncodeWithLanguage(TQExecContext &ctxt, TQNameRef language, TQDataRef data, TQDataRef &r_result);
void TQFiltersEvalUniDecodeWithLanguage(TQExecContext &ctxt, TQNameRef language, TQDataRef data, TQDataRef &r_result);

// ---- Interface: selection, mouse, screens, measures of objects ----
class TQObject;
void TQInterfaceEvalSelectedChunk(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalSelectedChunkOf(TQExecContext &ctxt, TQObject *object, uint32_t part, TQStringRef &r_result);
void TQInterfaceEvalSelectedLine(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalSelectedLineOf(TQExecContext &ctxt, TQObject *object, uint32_t part, TQStringRef &r_result);
void TQInterfaceEvalSelectedLoc(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalSelectedLocOf(TQExecContext &ctxt, TQObject *object, uint32_t part, TQStringRef &r_result);
void TQInterfaceEvalSelectedText(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalSelectedTextOf(TQExecContext &ctxt, TQObject *object, uint32_t part, TQStringRef &r_result);
void TQInterfaceEvalTopStackAt(TQExecContext &ctxt, uint32_t index, TQStringRef &r_result);
void TQInterfaceEvalScreenRect(TQExecContext &ctxt, bool plural, TQStringRef &r_result);
void TQInterfaceEvalMouse(TQExecContext &ctxt, uint32_t button, TQNameRef &r_result);

// ---- Files: resource forks ----
void TQFilesEvalCopyResource(TQExecContext &ctxt, TQStringRef source, TQStringRef destination, TQStringRef type,
                             TQStringRef name, TQStringRef &r_result);
void TQFilesEvalCopyResourceWithNewId(TQExecContext &ctxt, TQStringRef source, TQStringRef destination,
                                      TQStringRef type, TQStringRef name, TQStringRef new_id, TQStringRef &r_result);
void TQFilesEvalDeleteResource(TQExecContext &ctxt, TQStringRef file, TQStringRef type, TQStringRef name,
                               TQStringRef &r_result);
void TQFilesEvalGetResource(TQExecContext &ctxt, TQStringRef file, TQStringRef type, TQStringRef name,
                            TQStringRef &r_result);
void TQFilesEvalGetResources(TQExecContext &ctxt, TQStringRef file, TQStringRef &r_result);
void TQFilesEvalGetResourcesOfType(TQExecContext &ctxt, TQStringRef file, TQStringRef type, TQStringRef &r_result);
void TQFilesEvalSetResource(TQExecContext &ctxt, TQStringRef file, TQStringRef type, TQStringRef id,
                            TQStringRef name, TQStringRef flags, TQStringRef value, TQStringRef &r_result);

// ---- Interface: keys of the transfer arrays, geometry of objects ----
void TQInterfaceEvalKeysOfClipboardData(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalKeysOfDragData(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalKeysOfRawClipboardData(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalKeysOfRawDragData(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalKeysOfFullClipboardData(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalKeysOfFullDragData(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalWithin(TQExecContext &ctxt, TQObject *object, uint32_t part, TQPoint point, bool &r_result);
void TQInterfaceEvalIntersectBounds(TQExecContext &ctxt, TQObject *first, uint32_t first_part, TQObject *second,
                                    uint32_t second_part, bool &r_result);
void TQInterfaceEvalIntersect(TQExecContext &ctxt, TQObject *first, uint32_t first_part, TQObject *second,
                              uint32_t second_part, TQStringRef threshold, bool &r_result);

// ---- System ----
void TQSystemEvalMciSendString(TQExecContext &ctxt, TQStringRef command, TQStringRef &r_result);
void TQSystemEvalHostNameToAddress(TQExecContext &ctxt, TQStringRef host, TQNameRef message, TQStringRef &r_result);
void TQSystemEvalHttpProxyForUrl(TQExecContext &ctxt, TQStringRef url, TQStringRef host, TQStringRef &r_result);
void TQSystemEvalHttpProxyForUrlWithScript(TQExecContext &ctxt, TQStringRef url, TQStringRef host,
                                           TQStringRef script, TQStringRef &r_result);

// ---- Interface: controls at a point; fonts ----
void TQInterfaceEvalControlAtLoc(TQExecContext &ctxt, TQPoint point, TQStringRef &r_result);
void TQInterfaceEvalControlAtScreenLoc(TQExecContext &ctxt, TQPoint point, TQStringRef &r_result);
void TQInterfaceEvalFontNames(TQExecContext &ctxt, TQStringRef type, TQStringRef &r_result);
void TQInterfaceEvalFontStyles(TQExecContext &ctxt, TQStringRef font, uint32_t size, TQStringRef &r_result);

// ---- Files: registry ----
void TQFilesEvalSetRegistry(TQExecContext &ctxt, TQStringRef key, TQStringRef value, bool &r_result);
void TQFilesEvalSetRegistryWithType(TQExecContext &ctxt, TQStringRef key, TQStringRef value, TQStringRef type,
                                    bool &r_result);

// ---- Interface: measures of text, radio families ----
void TQInterfaceEvalMeasureText(TQExecContext &ctxt, TQObject *object, uint32_t part, TQStringRef text,
                                TQStringRef mode, bool unicode, TQStringRef &r_result);
void TQInterfaceEvalSelectedButton(TQExecContext &ctxt, bool background, int32_t family, TQStringRef &r_result);
void TQInterfaceEvalSelectedButtonOfObject(TQExecContext &ctxt, bool background, int32_t family, TQObject *object,
                                           uint32_t part, TQStringRef &r_result);
void TQFilesEvalQueryRegistry(TQExecContext &ctxt, TQStringRef key, TQValueRef &r_value);
void TQFilesEvalQueryRegistryWithType(TQExecContext &ctxt, TQStringRef key, TQValueRef &r_value, TQStringRef &r_type);
