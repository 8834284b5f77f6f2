// The pointer as the window procedure and the driver's pointer operations
// share it: the capture, the click bookkeeping and the leave check, and the
// driver's cursor record.
#pragma once
#if defined(_WIN32)

#include "platform/windows/logic/win32-input.h"

#include <windows.h>

#include <cstdint>

class TQWin32UIDriver;
struct TQPixelScalePlatform;

// A cursor made or chosen by the driver: 0 none (the pointer hidden), 1 a
// system cursor by resource id, 2 a cursor handle the record owns.
struct TQCursor
{
    uint32_t kind;
    uintptr_t value;
};
using TQWin32Cursor = TQCursor;

struct TQWin32PointerState
{
    // The window holding the capture while a button is down, and the button.
    HWND capture_window = nullptr;
    uint16_t capture_button = 0;
    TQWin32ClickState clicks;
    // Below the caret of the field composing, in its window (logical units),
    // for the input method's candidate lists.
    TQPoint candidates = {0, 0};
    bool candidates_known = false;
};

// The process's one record; main thread only.
TQWin32PointerState &TQWin32Pointer();

// Starts the one-shot check whether the pointer left the stack under it,
// unless it runs already.
void TQWin32StartLeaveTimer(TQWin32UIDriver *driver);

// The hidden window's WM_APP: the leave timer fired. Restarts it while the
// pointer stays over the mouse stack's window, else that stack is left.
void TQWin32CheckPointerLeft(TQWin32UIDriver *driver, bool from_timer_message);

// Pixel scaling as the process's DPI awareness allows it: on when the
// program's manifest declares it DPI-aware and Windows agrees, at the
// system DPI.
const TQPixelScalePlatform &TQWin32PixelScalePlatform();

#endif
