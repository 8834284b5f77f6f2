// Hands the graphic edit tools the interface settings they read: the slices
// that constrained lines turn by and the selection handle colour.
#pragma once

void TQExecInstallGraphicEditSettings();
void TQExecRemoveGraphicEditSettings();
