// The X11 calls of the browser's window, made through the engine's X11
// library, which the platform binds at run time and hands over here at
// start-up. Without it every window operation fails.
#pragma once

#include <cstdint>

struct TQCefX11Seam
{
    // X window ids and the display connection (an opaque pointer).
    bool (*get_geometry)(void *display, unsigned long window, int32_t &r_x, int32_t &r_y, uint32_t &r_width,
                         uint32_t &r_height);
    void (*move_resize)(void *display, unsigned long window, int32_t x, int32_t y, uint32_t width, uint32_t height);
    void (*map)(void *display, unsigned long window);
    void (*unmap)(void *display, unsigned long window);
    // Whether the window's map state is not IsUnmapped; false when it cannot
    // be read.
    bool (*get_mapped)(void *display, unsigned long window, bool &r_mapped);
};

void TQCefSetX11Seam(const TQCefX11Seam *seam);
const TQCefX11Seam *TQCefGetX11Seam();
