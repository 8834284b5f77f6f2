// The Windows layer's side of the seams through which the layers below it
// reach it: the engine's system interface, its platform table (the name
// resolver, and a UI driver that refuses to open until the windowed program),
// the foundation's text conversion and the clipboards over OLE. The other
// desktop seams (theme, native layers, dialogs, sound, players) have no
// Windows form yet and stay uninstalled, so the engine refuses what needs them and says why.
#pragma once

// Registers every seam; the entry calls it before anything starts.
void TQPlatformRegisterSeams();
