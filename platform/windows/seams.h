// The Windows layer's side of the seams through which the layers below it
// reach it: the engine's system interface, its platform table (the name
// resolver, and a UI driver that refuses to open until the windowed program),
// the foundation's text conversion, the clipboards over OLE and their type
// names, the theme and its painter, native layers and the common dialogs.
// The other desktop seams (fonts, sound, players) have no Windows form yet
// and stay uninstalled, so the engine refuses what needs them and says why.
#pragma once

// Registers every seam; the entry calls it before anything starts.
void TQPlatformRegisterSeams();
