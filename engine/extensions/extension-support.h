// The engine's support for extension modules and widgets, as engine open and
// close see it.
#pragma once

// Registers the engine's built-in extension modules with the virtual machine.
// There are none yet, so there is nothing that can fail.
[[nodiscard]] bool TQExtensionSupportInitialize();
void TQExtensionSupportFinalize();
