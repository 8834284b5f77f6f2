// Scripts in other languages through COM Active Scripting engines: the
// environment that the UI driver's createScriptEnvironment answers, and the
// system interface's alternate-language operations. The engine's host item is
// "__KWEXLAND_HOST__", whose members (the defined functions) are global; a
// script hands its answer back in its global variable "result".
#pragma once
#if defined(_WIN32)

#include "engine/runtime/script-environment.h"
#include "foundation/foundation.h"

// An environment for the scripting engine whose programmatic identifier is the
// language ("jscript", "vbscript" ...), or null when none is installed or it
// cannot be started. The caller ends it with release(). Needs COM initialised
// on the calling thread, which is the only one that may use it.
TQScriptEnvironment *TQWin32ScriptEnvironmentCreate(const char *language);

// Runs the script in a new environment of the language. The text the script
// left in "result" ("True"/"False" for booleans, empty when it set none or
// failed); "alternate language not found" without an engine; "execution error"
// when the script could not be handed over at all.
[[nodiscard]] bool TQWin32DoAlternateLanguage(TQStringRef script, TQStringRef language, TQStringRef &r_result);

// The programmatic identifiers of the installed engines that parse script
// text, one a line; empty when the system's category manager is missing.
[[nodiscard]] bool TQWin32GetAlternateLanguages(TQListRef &r_languages);

#endif
