// The browser layer's library entry points, as the engine's browser glue
// calls them.
#pragma once

// Starts the browser library; the web runtime itself starts on first use.
[[nodiscard]] bool TQBrowserLibraryInitialize();
// Stops it.
void TQBrowserLibraryFinalize();
