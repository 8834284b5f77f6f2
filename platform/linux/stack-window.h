// A stack's top-level GDK window: made from the stack's rectangle, hinted,
// decorated and placed as its window style and flags say, shown with the
// right transient parent. The window's pixels are stack-surface.h's.
#pragma once

#include "engine/objects/stack/stack-platform.h"

#include <cstdint>

typedef union _GdkEvent GdkEvent;
typedef struct _GdkDrawable GdkBitmap;
struct TQWindowShapeMask;

// GDK's decorations (border 2, resize handle 4, title 8, menu 16, minimize
// 32, maximize 64) and functions (resize 2, move 4, minimize 8, maximize 16,
// close 32), as the window manager gets them in _MOTIF_WM_HINTS.
struct TQWindowManagerHints
{
    uint32_t decorations;
    uint32_t functions;
};

// The decorations and functions of a window of the style.
TQWindowManagerHints TQStackWindowManagerHints(const TQWindowStyle &style);
// GDK's window type hint for the kind.
int32_t TQStackWindowTypeHint(TQWindowKind kind);
// The GDK opacity of a blend byte: 255 is 1.0, others byte / 255.
double TQStackWindowOpacity(uint8_t level);
// A size of 0 is this many default units (8 pixels) wide and high.
constexpr uint16_t kTQStackWindowDefaultWidth = 16 * 8;
constexpr uint16_t kTQStackWindowDefaultHeight = 8 * 8;

// The window-shape mask as X bitmap rows: (width + 7) / 8 bytes a row, the
// first pixel in the lowest bit, set where the alpha is not 0.
void TQStackWindowShapeBits(const uint8_t *alpha, uint32_t width, uint32_t height, uint32_t stride,
                            uint8_t *r_bits);
// Those rows as an X bitmap that shapes a window; null when none is made.
GdkBitmap *TQStackWindowShapeBitmap(const TQWindowShapeMask &mask);

// The table the stack code reaches its window through.
const TQStackPlatformSeam &TQLinuxStackPlatformSeam();
// A window-state event: a window iconified or restored is told to the
// dispatch.
void TQLinuxStackWindowStateChanged(GdkEvent *event);
