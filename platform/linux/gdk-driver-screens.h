// Working areas of the desktop driver's displays from the window manager's
// root-window properties. X hands format-32 property items as C longs (8
// bytes on 64-bit hosts); the values come from other clients and are checked
// before use.
#pragma once

#include "engine/runtime/ui-driver.h"

// The working area _NET_WORKAREA's four items (x, y, width, height) give a
// display: their overlap with its viewport. Items that leave nothing of the
// viewport are malformed and give the viewport itself.
TQRectangle TQGdkWorkareaFromProperty(const long *items, TQRectangle viewport);

// Narrows the working areas of the displays a client's strut reaches: the
// twelve items of its _NET_WM_STRUT_PARTIAL, on a screen of the given size.
// Only the first non-zero of the left, right, top and bottom thicknesses
// counts; a thickness outside the screen, or a band that ends before it
// starts or outside the screen, reaches nothing.
void TQGdkApplyStrut(const long *items, int32_t screen_width, int32_t screen_height, TQDisplay *x_displays,
                     uindex_t display_count);

// Moves a window rectangle, never resizing it, to lie within its bounds: the
// engine's screen rectangle for window modes below 5 (documents), else the
// whole screen. With a title bar the top stays 16 pixels below the bounds'
// top. A rectangle larger than its bounds ends at their right and bottom.
void TQGdkBoundRect(TQRectangle &x_rect, bool title, uint32_t window_mode, TQRectangle screen_rect,
                    int32_t screen_width, int32_t screen_height);
