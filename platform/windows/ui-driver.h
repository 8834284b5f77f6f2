// The Windows UI driver. Windows, the pump and the desktop services come
// with the windowed program; until then the driver refuses to open and says
// why, and the program runs scripts only without a user interface (-u, -ui).
#pragma once
#if defined(_WIN32)

class TQUIDriver;

// Null, with the reason in the script's result.
TQUIDriver *TQWin32UIDriverCreate();

#endif
