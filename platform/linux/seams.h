// The Linux layer's side of the seams through which the layers below it reach
// it: the engine's system interface, UI driver and name resolution, its font
// table and theme, the foundation's text conversion.
#pragma once

class TQUIDriver;

// Registers every seam; the entry calls it before anything starts.
void TQPlatformRegisterSeams();

// The desktop UI driver, not yet opened; null with the reason in the result.
[[nodiscard]] TQUIDriver *TQLinuxUIDriverCreate();
