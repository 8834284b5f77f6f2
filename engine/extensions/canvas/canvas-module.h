// The canvas module's start and end: every family's types, errors and
// constants.
#pragma once

bool TQCanvasModuleInitialize();
void TQCanvasModuleFinalize();
