// The engine's support for extension modules and widgets, as engine open and
// close see it.
#pragma once

// Installs what the lower layers reach through seams (the path data reader
// of vector paths). False when the canvas error types cannot be made.
[[nodiscard]] bool TQExtensionSupportInitialize();
void TQExtensionSupportFinalize();
