// The operations behind the functions that report the last click, the mouse,
// the last find, the selection, the screen, the keyboard, the lists of
// stacks and the geometry of objects. They read the engine's event state and
// ask the UI driver; an object they need that is absent gives empty.
#pragma once

#include "engine/objects/object/chunk-objects.h"
#include "engine/runtime/colour.h"
#include "engine/runtime/geometry.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "foundation/value.h"

#include <cstdint>

class TQExecContext;
class TQObject;

// Key-state bits of the driver's modifier word and of an event's.
constexpr uint32_t kTQKeyStateShift = 1;
constexpr uint32_t kTQKeyStateCommand = 2;
constexpr uint32_t kTQKeyStateOption = 4;
constexpr uint32_t kTQKeyStateCapsLock = 128;

// ---- the last click ----
void TQInterfaceEvalClickH(TQExecContext &ctxt, int32_t &r_result);
void TQInterfaceEvalClickV(TQExecContext &ctxt, int32_t &r_result);
void TQInterfaceEvalClickLoc(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalClickChar(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalClickText(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalClickCharChunk(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalClickChunk(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalClickLine(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalClickField(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalClickStack(TQExecContext &ctxt, TQStringRef &r_result);

// ---- the mouse ----
// The driver's pointer position in the default stack's card coordinates.
void TQInterfaceEvalMouseH(TQExecContext &ctxt, int32_t &r_result);
void TQInterfaceEvalMouseV(TQExecContext &ctxt, int32_t &r_result);
void TQInterfaceEvalMouseLoc(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalMouseChar(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalMouseText(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalMouseCharChunk(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalMouseChunk(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalMouseLine(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalMouseControl(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalMouseStack(TQExecContext &ctxt, TQStringRef &r_result);
// "down" or "up"; an interrupted query records kTQExecErrorInterrupted.
void TQInterfaceEvalMouse(TQExecContext &ctxt, uint32_t button, TQNameRef &r_result);
void TQInterfaceEvalMouseClick(TQExecContext &ctxt, bool &r_result);
// The screen pixel under the pointer; black when the screen cannot be read.
void TQInterfaceEvalMouseColor(TQExecContext &ctxt, TQColor &r_result);

// ---- the last find and the selection ----
void TQInterfaceEvalFoundChunk(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalFoundText(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalFoundLine(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalFoundField(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalFoundLoc(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalSelectedChunk(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalSelectedLine(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalSelectedText(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalSelectedLoc(TQExecContext &ctxt, TQStringRef &r_result);
// Fields and buttons answer their own forms; any other object records
// kTQExecErrorSelectionBadObject.
void TQInterfaceEvalSelectedChunkOf(TQExecContext &ctxt, TQObject *object, uint32_t part, TQStringRef &r_result);
void TQInterfaceEvalSelectedLineOf(TQExecContext &ctxt, TQObject *object, uint32_t part, TQStringRef &r_result);
void TQInterfaceEvalSelectedTextOf(TQExecContext &ctxt, TQObject *object, uint32_t part, TQStringRef &r_result);
void TQInterfaceEvalSelectedLocOf(TQExecContext &ctxt, TQObject *object, uint32_t part, TQStringRef &r_result);
void TQInterfaceEvalSelectedField(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalSelectedImage(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalSelectedObject(TQExecContext &ctxt, TQStringRef &r_result);

// ---- the screen ----
void TQInterfaceEvalScreenColors(TQExecContext &ctxt, double &r_result);
void TQInterfaceEvalScreenDepth(TQExecContext &ctxt, int32_t &r_result);
void TQInterfaceEvalScreenName(TQExecContext &ctxt, TQNameRef &r_result);
// Display 0's viewport, or with plural one line per display.
void TQInterfaceEvalScreenRect(TQExecContext &ctxt, bool plural, TQStringRef &r_result);
// The centre of display 0's viewport; "0,0" without displays.
void TQInterfaceEvalScreenLoc(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalColorNames(TQExecContext &ctxt, TQStringRef &r_result);

// ---- the keyboard ----
// "down" or "up" from the driver's modifier word.
void TQInterfaceEvalCapsLockKey(TQExecContext &ctxt, TQNameRef &r_result);
void TQInterfaceEvalCommandKey(TQExecContext &ctxt, TQNameRef &r_result);
void TQInterfaceEvalControlKey(TQExecContext &ctxt, TQNameRef &r_result);
void TQInterfaceEvalOptionKey(TQExecContext &ctxt, TQNameRef &r_result);
void TQInterfaceEvalShiftKey(TQExecContext &ctxt, TQNameRef &r_result);
// The same from the modifier state the current event carried.
void TQInterfaceEvalEventCapsLockKey(TQExecContext &ctxt, TQNameRef &r_result);
void TQInterfaceEvalEventCommandKey(TQExecContext &ctxt, TQNameRef &r_result);
void TQInterfaceEvalEventControlKey(TQExecContext &ctxt, TQNameRef &r_result);
void TQInterfaceEvalEventOptionKey(TQExecContext &ctxt, TQNameRef &r_result);
void TQInterfaceEvalEventShiftKey(TQExecContext &ctxt, TQNameRef &r_result);
void TQInterfaceEvalKeysDown(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalFocusedObject(TQExecContext &ctxt, TQStringRef &r_result);
// Flushes the events of the kind named (caselessly); the value is empty.
void TQInterfaceExecFlushEvents(TQExecContext &ctxt, TQNameRef kind, TQStringRef &r_result);

// ---- stacks and geometry ----
void TQInterfaceEvalMainStacks(TQExecContext &ctxt, TQStringRef &r_result);
// The file name of every open stack, in window order.
void TQInterfaceEvalStacks(TQExecContext &ctxt, TQStringRef &r_result);
// Empty past the end of the open stacks.
void TQInterfaceEvalTopStackAt(TQExecContext &ctxt, uint32_t index, TQStringRef &r_result);
void TQInterfaceEvalMovingControls(TQExecContext &ctxt, TQStringRef &r_result);
void TQInterfaceEvalWaitDepth(TQExecContext &ctxt, int32_t &r_result);
void TQInterfaceEvalGlobalLoc(TQExecContext &ctxt, TQPoint point, TQPoint &r_result);
void TQInterfaceEvalLocalLoc(TQExecContext &ctxt, TQPoint point, TQPoint &r_result);
void TQInterfaceEvalWithin(TQExecContext &ctxt, TQObject *object, uint32_t part, TQPoint point, bool &r_result);
// Whether the text reads as an object reference naming an object that
// exists; nothing is recorded either way.
[[nodiscard]] bool TQInterfaceResolveObjectString(TQExecContext &ctxt, TQStringRef text, TQObjectPart &r_object);
