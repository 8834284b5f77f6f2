// The palettes of the open stacks when the application's activation
// changes; the window procedure calls this before the driver reacts.
#pragma once
#if defined(_WIN32)

// Hide: the application was deactivated.
void TQWin32SetPalettesForActivation(bool hide);
// The application's state as the last activation change left it.
bool TQWin32ApplicationIsActive();

#endif
