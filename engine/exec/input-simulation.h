// The operations behind "click", "drag", "type" and "focus": input a script
// simulates in the default stack, fed to the stack's own event operations
// with the engine's pointer, button and modifier state set to the
// simulated values meanwhile and put back after.
#pragma once

#include "engine/runtime/geometry.h"
#include "engine/script/exec-context.h"
#include "foundation/string.h"

#include <cstdint>

class TQObject;

// Set while one of these operations feeds events: the pointer, button and
// modifier state the engine answers with come from the script.
extern bool g_simulating_input;
// Set while a simulated drag moves in steps.
extern bool g_simulating_drag;

// Mouse button, point in card coordinates, modifier keys: moved to, pressed
// and, 0.2 s later, released.
void TQInterfaceExecClick(TQExecContext &ctxt, uint16_t button, TQPoint point, uint32_t modifiers);
// Pressed at the start, moved to the end and released there; with a
// dragSpeed (pixels per second) the moves come every syncRate
// milliseconds, else at once.
void TQInterfaceExecDrag(TQExecContext &ctxt, uint16_t button, TQPoint from, TQPoint to, uint32_t modifiers);
// Each character as a key down and up to the default stack, typingRate
// milliseconds apart.
void TQInterfaceExecType(TQExecContext &ctxt, TQStringRef text, uint32_t modifiers);
void TQInterfaceExecFocusOnObject(TQExecContext &ctxt, TQObject *object);
void TQInterfaceExecFocusOnNothing(TQExecContext &ctxt);

// The key code and text of one typed character (code point): Return for a
// line feed, the key symbols 0xFF00 + c for control characters and 255,
// 0x1000000 + c beyond Latin-1. The text is empty for control characters.
uint32_t TQTypedKeyCode(uint32_t code_point, bool &r_has_text);
