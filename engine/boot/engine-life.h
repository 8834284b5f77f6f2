// The engine's bring-up and tear-down: the one place that knows every floor.
// Initialise reads the command line and the environment, then opens the
// engine: the language core, the object layer, the UI driver and the
// extensions, each installing its seams; close takes them down in reverse.
#pragma once

#include "foundation/value.h"

#include <cstdint>

// What the platform entry hands to TQEngineInitialize. The arrays belong to
// the entry and outlive the engine.
struct TQEngineStartupArgs
{
    int32_t argc;
    // argc strings.
    TQStringRef *argv;
    // Null-terminated.
    TQStringRef *envp;
    // The application folder, or null for the engine path's folder.
    TQStringRef app_folder;
    uint32_t platform_value;
};

// Defaults, names, event queue, paths, locales, the command line, then open.
// False on any failure; option errors print their line on standard error.
[[nodiscard]] bool TQEngineInitialize(const TQEngineStartupArgs &args);
[[nodiscard]] bool TQEngineOpen(int32_t argc, TQStringRef *argv, TQStringRef *envp);
// Returns the exit status; cannot fail. With release_memory false the process
// ends next: the names and globals that only hold memory are left to it.
int32_t TQEngineClose(bool release_memory = true);

// Gives every floor's globals their start values, releasing what one still
// holds; at close, releases them.
void TQEngineInitializeGlobals();
void TQEngineFinalizeGlobals();
