// The language core's side of the runtime's outcome seam
// (engine/runtime/script-outcome.h): the result variables, the execution
// error list and the context's conversions.
#pragma once

// Installs the core's table; called when the engine opens, and by test
// set-ups that check what runtime services tell a script.
void TQScriptInstallOutcomeSeam();
