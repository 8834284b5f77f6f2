// A stack's top-level window on Windows: one "TQWinClassW" window a stack,
// styled from the stack's mode and decorations, sized with the frame
// Windows adds, made layered for per-pixel alpha or a blend level, and
// painted from the stack's card through a DIB section. The window procedure
// hands paints, size limits and moves here; the stack code reaches the rest
// through the platform seam.
//
// A stack's TQWindowId is its window's HWND.
#pragma once
#if defined(_WIN32)

#include "engine/objects/stack/stack-platform.h"

#include <windows.h>

class TQStack;

// The table the stack code reaches its window through; installed with the
// other seams at start-up.
const TQStackPlatformSeam &TQWin32StackPlatformSeam();

// The stack's window; null without one. Opacity changes may replace the
// window, so the handle is never kept across them.
HWND TQWin32StackWindowHandle(const TQStack *stack);

// The style and extended style of the stack's window as its mode,
// decorations, blend level, shape and flags stand.
void TQWin32StackComputeWindowStyle(TQStack *stack, DWORD &r_style, DWORD &r_ex_style);

// WM_PAINT: the update region rendered from the stack (or the callback of
// an update in progress) into the window. Validates the region even when
// nothing can be drawn.
void TQWin32StackPaintWindow(TQStack *stack);

// WM_GETMINMAXINFO: the frame-grown size limits and the maximised size.
void TQWin32StackFillMinMaxInfo(TQStack *stack, MINMAXINFO *info);

// True while the engine itself moves or sizes the window: the WM_MOVE and
// WM_SIZE that causes must not be fed back as a reshape.
bool TQWin32StackWindowIsBeingMoved(HWND window);

// The stack's window pixels changed under it (a layered window has no
// WM_PAINT): redraws the whole window now.
void TQWin32StackRefreshWindow(TQStack *stack);

#endif
