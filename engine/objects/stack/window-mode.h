// The modes a stack's window opens in. The numbers are what scripts and
// stack files see (the mode property, `go … in mode`), so they never change.
#pragma once

#include <cstdint>

enum TQWindowMode : int32_t
{
    kTQWindowModeClosed = 0,
    kTQWindowModeToplevel = 1,
    // A toplevel stack that cannot be modified.
    kTQWindowModeToplevelLocked = 2,
    kTQWindowModeModeless = 3,
    kTQWindowModePalette = 4,
    kTQWindowModeModal = 5,
    kTQWindowModeSheet = 6,
    kTQWindowModePulldown = 7,
    kTQWindowModePopup = 8,
    kTQWindowModeOption = 9,
    kTQWindowModeCascade = 10,
    kTQWindowModeComboList = 11,
    // Reported by the mode property only, for an iconified open stack.
    kTQWindowModeIconic = 12,
    kTQWindowModeDrawer = 13,
    kTQWindowModeTooltip = 14,
    // Opened as modal, centred.
    kTQWindowModeCentered = 15,
    // Asked for: the stack's own default mode.
    kTQWindowModeDefault = 16,
};
