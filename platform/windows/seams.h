// The Windows layer's side of the seams through which the layers below it
// reach it: the engine's system interface and the foundation's text
// conversion. The desktop's seams (UI driver, theme, clipboard, native
// layers, dialogs, sound, players) have no Windows form yet and stay
// uninstalled, so the engine refuses what needs them and says why.
#pragma once

// Registers every seam; the entry calls it before anything starts.
void TQPlatformRegisterSeams();
