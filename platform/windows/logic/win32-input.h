// The window procedure's and the pointer operations' decisions that need no
// Windows call: double clicks, repeat counts, the wheel, the relaunch request's
// arguments, the standard cursors, window bounds and display numbering.
#pragma once

#include "engine/runtime/geometry.h"

#include <cstddef>
#include <cstdint>

// ---- clicks ----

// What the procedure remembers between presses.
struct TQWin32ClickState
{
    // Windows sent a double-click message; its release is a double-up.
    bool double_click_pending = false;
    // The last release was a double-up, at this message time.
    bool last_up_was_double = false;
    uint32_t double_up_time = 0;
    // The last plain press came soon and close enough after a double-up.
    bool last_click_was_double = false;
};

// A plain press at the message time, `offset` from the last click position:
// whether it follows the last double-up within `interval` milliseconds (the
// message clock wraps) and less than `delta` away in x and in y. Records the
// answer and forgets the double-up.
void TQWin32PlainPress(TQWin32ClickState &x_state, uint32_t time, TQPoint offset, uint32_t interval, uint32_t delta);

// A release: true when it ends a double click (recording it as the last
// double-up), false for a plain one.
bool TQWin32Release(TQWin32ClickState &x_state, uint32_t time);

// ---- keys and the wheel ----

// The repeat count of a key message's lParam.
inline uint32_t TQWin32RepeatCount(uint64_t lparam)
{
    return uint32_t(lparam & 0xFFFF);
}

// A character message's lParam with its repeat count one lower: the copy kept
// for the repeats still to come.
uint64_t TQWin32LowerRepeatCount(uint64_t lparam);

// The pseudo key a wheel message stands for: towards the user (a negative
// delta in the high 16 bits of wParam) 0xFF1C vertically, 0xFF1E
// horizontally; away 0xFF1D, 0xFF1F.
uint32_t TQWin32WheelKey(bool horizontal, uint64_t wparam);

// Whether a key-down is one of the abort keys while Control is held:
// Control+Break (VK_CANCEL) or Control+period.
bool TQWin32IsAbortKey(uint32_t virtual_key, uint32_t key_code, bool control);

// ---- the relaunch request ----

// The next argument of a relaunch request's UTF-16 text from `x_offset`:
// white space separates arguments, double quotes enclose one (the quotes
// left out, an unclosed one running to the end), empty ones are skipped.
// False when no argument is left.
bool TQWin32NextRelaunchArgument(const char16_t *text, size_t length, size_t &x_offset, size_t &r_start,
                                 size_t &r_length);

// ---- cursors, bounds and displays ----

// The system cursor resource standing for an engine cursor id (0-28), or 0
// for none (id 0 hides the pointer).
uint32_t TQWin32SystemCursorOf(uint32_t cursor_id);

// The rectangle moved inside the bound (its size kept): the left edge not
// left of the bound's, the right not past it unless that would cross the
// left; the top not above the bound's top (16 lower for a title bar), the
// bottom likewise.
TQRectangle TQWin32BoundRect(TQRectangle rect, TQRectangle bound, bool title);

// Numbers the displays in enumeration order: the primary 0, the others from
// 1 up.
struct TQWin32DisplayNumbering
{
    uint32_t next = 1;
};

// The index of the next monitor enumerated; false when it is not below
// `count` (a monitor added since they were counted), so it is not written.
bool TQWin32NextDisplayIndex(TQWin32DisplayNumbering &x_numbering, bool primary, uint32_t count,
                             uint32_t &r_index);

// Device pixels per logical unit of a DPI pair.
float TQWin32PixelScaleOfDpi(uint32_t x, uint32_t y);

// ---- taking a click from the queue ----

// Of the messages (mouse message numbers, oldest first), the first press of
// the button (0 any, 1 left, 2 middle, 3 right; double clicks are presses) and
// the first release after it that matches (any release for button 0). False
// without a press; a press without its release sets r_release to `count`.
// r_physical is the pressed button's bit (left 1, middle 2, right 4).
bool TQWin32FindClick(const uint32_t *messages, size_t count, uint16_t button, size_t &r_press, size_t &r_release,
                      uint32_t &r_physical);

// ---- fonts and colour ----

// The engine's legacy charset of a Windows font character set (SHIFTJIS_CHARSET
// 128 is Japanese, 2), 0 for one the engine has none for.
uint32_t TQWin32EngineCharsetOfWindowsCharset(uint32_t windows_charset);

// The matrix taking linear RGB of the primaries' chromaticities to CIE XYZ,
// scaled so that white has Y = 1; its columns are the primaries' XYZ. False
// when the chromaticities describe no space (a y of 0, primaries on a line).
bool TQWin32RgbToXyz(double white_x, double white_y, double red_x, double red_y, double green_x, double green_y,
                     double blue_x, double blue_y, double (&r_matrix)[3][3]);
