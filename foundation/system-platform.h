#pragma once
// What the system layer's portable core asks of the operating system; each
// platform's file of the layer answers.

#include <cstdio>

#include "foundation/system.h"
#include "foundation/value.h"

// The callbacks of "kestrix.system.Library" values, whose body is the
// platform's module handle.
extern const TQValueCustomCallbacks kTQSLibraryCallbacks;
// A library value over the handle, which it closes when it goes; a failure
// closes the handle at once.
[[nodiscard]] bool TQSPlatformLibraryCreate(void *handle, TQSLibraryRef &r_library);
void *TQSPlatformLibraryHandle(TQSLibraryRef library);
// Lets go of a loaded module: the platform's half of the library type.
void TQSPlatformLibraryClose(void *handle);

// Whether writes to the C stream go to the end of its file.
bool TQSPlatformStreamIsAppend(FILE *file);
