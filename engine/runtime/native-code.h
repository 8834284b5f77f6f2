// Loading native libraries and their symbols. One routine decides which file
// a library name stands for: "./name" is looked up in the library mapping and
// placed in the application folder, any other relative name with a folder in
// it is placed there too (never in the current folder), and a name without an
// extension gets the system's suffix (".so", ".dll"). Bare names are left to
// the system loader's search.
//
// Nothing here reports: null means "not loaded" or "not found", and no pending
// error is left behind.
#pragma once

#include "foundation/system.h"
#include "foundation/value.h"

// A new reference (release with TQEngineReleaseLibrary) or null.
[[nodiscard]] TQSLibraryRef TQEngineLoadNativeLibrary(TQStringRef name);
// From a UTF-8 name; when that fails, "./" and the name are tried, so a
// library missing from the system search is looked for beside the program.
[[nodiscard]] TQSLibraryRef TQEngineLoadNativeLibraryWithCString(const char *name);
void *TQEngineLookupLibrarySymbol(TQSLibraryRef library, TQStringRef symbol);
void *TQEngineLookupLibrarySymbolWithCString(TQSLibraryRef library, const char *symbol);
// Null is allowed.
void TQEngineReleaseLibrary(TQSLibraryRef library);
// The library's file path in native form as a UTF-8 C string the caller frees
// with TQMemoryDeallocate; null on failure.
[[nodiscard]] char *TQEngineCopyLibraryPathUTF8(TQSLibraryRef library);

// The library mapping ("kwxlibrarymapping"): library names to paths; a name
// counts as mapped only when its value is a non-empty string. The dispatch
// object hands its own (mutable) mapping here. The array is retained; null
// clears it.
void TQEngineSetLibraryMapping(TQArrayRef mapping);
// Not retained; null when none.
TQArrayRef TQEngineGetLibraryMapping();
