// Reading another program's TARGETS reply as GDK hands it over; kept apart
// from the GDK headers so that outside bytes can be tried on it alone.
#pragma once

#include "foundation/value.h"

#include <cstdint>

// Each target in order, as the atom's value, without the empty ones. Format
// 32 holds GdkAtom values (pointer-sized: GDK has converted the X atoms) and
// GDK counts one byte more than the atoms it holds, which the division by the
// element size drops; formats 8 and 16 hold bytes and shorts. Nothing for a
// reply that is not of type ATOM or has another format. The count of targets
// given.
typedef void (*TQGdkTargetCallback)(void *context, uintptr_t target);
uindex_t TQGdkParseTargets(const uint8_t *bytes, uindex_t length, bool atom_type, int32_t format,
                           TQGdkTargetCallback callback, void *context);
